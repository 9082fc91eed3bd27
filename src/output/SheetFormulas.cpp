#include "output/SheetFormulas.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

#include "output/WorkbookCells.h"
#include "platform/NumberFormat.h"
#include "platform/ReportGrid.h"

namespace output {

namespace {

// The sum of the discounted values at x = ln(1 + r), and its derivative.
double DiscountedSum(const std::vector<double>& values, const std::vector<double>& years, double x, double* slope) {
    double sum = 0, d = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        const double term = values[i] * std::exp(-x * years[i]);
        sum += term;
        d -= years[i] * term;
    }
    if (slope) *slope = d;
    return sum;
}

int LettersColumn(const QString& letters) {
    int col = 0;
    for (QChar ch : letters) col = col * 26 + (ch.unicode() - u'A' + 1);
    return col;
}

}  // namespace

std::optional<double> Xirr(const std::vector<double>& values, const std::vector<double>& days, double guess) {
    if (values.empty() || values.size() != days.size()) return std::nullopt;
    bool positive = false, negative = false;
    std::vector<double> years(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        if (!std::isfinite(values[i]) || days[i] < days[0]) return std::nullopt;
        positive = positive || values[i] > 0;
        negative = negative || values[i] < 0;
        years[i] = (days[i] - days[0]) / 365.0;
    }
    if (!positive || !negative) return std::nullopt;
    // Every sign change of the sum over x from ln(1e-12) (just above -100 %) to ln(100,001) (10,000,000 %); the
    // root nearest the guess is taken, as a spreadsheet's search from the guess finds it.
    const double lo = std::log(1e-12), hi = std::log(100001.0), start = std::log1p(guess), step = 0.05;
    double bestA = 0, bestB = 0, bestDistance = std::numeric_limits<double>::infinity();
    double a = lo, fa = DiscountedSum(values, years, a, nullptr);
    while (a < hi) {
        const double b = std::min(a + step, hi);
        const double fb = DiscountedSum(values, years, b, nullptr);
        if (fa == 0 || (fa < 0) != (fb < 0)) {
            const double distance = std::min(std::fabs(a - start), std::fabs(b - start));
            if (distance < bestDistance) bestDistance = distance, bestA = a, bestB = b;
        }
        a = b, fa = fb;
    }
    if (!std::isfinite(bestDistance)) return std::nullopt;
    // Newton within the bracket; a step that would leave it is a bisection instead.
    double fLo = DiscountedSum(values, years, bestA, nullptr);
    if (fLo == 0) return std::expm1(bestA);
    double x = (bestA + bestB) / 2;
    for (int i = 0; i < 200 && bestB - bestA > 1e-15; ++i) {
        double slope = 0;
        const double fx = DiscountedSum(values, years, x, &slope);
        if (fx == 0) break;
        if ((fx < 0) == (fLo < 0)) bestA = x, fLo = fx;
        else bestB = x;
        const double next = slope != 0 ? x - fx / slope : (bestA + bestB) / 2;
        x = next > bestA && next < bestB ? next : (bestA + bestB) / 2;
    }
    return std::expm1(x);
}

FormulaResult GridFormulaValue(const platform::ReportGrid& grid, const QString& formula) {
    static const QRegularExpression xirr(QStringLiteral(
        R"(^=XIRR\(([A-Z]{1,3})([0-9]{1,7}):([A-Z]{1,3})([0-9]{1,7}),([A-Z]{1,3})([0-9]{1,7}):([A-Z]{1,3})([0-9]{1,7}),?([^,)]*)\)(?:\*([0-9]+(?:\.[0-9]+)?))?$)"));
    FormulaResult out;
    const QRegularExpressionMatch m = xirr.match(formula.trimmed());
    if (!m.hasMatch()) return out;
    out.known = true;
    const int valueCol = LettersColumn(m.captured(1)), dateCol = LettersColumn(m.captured(5));
    const int first = m.captured(2).toInt() - 1, last = m.captured(4).toInt() - 1;
    const int firstDate = m.captured(6).toInt() - 1, lastDate = m.captured(8).toInt() - 1;
    const auto cellIn = [&grid](int r, int c) { return r >= 0 && c >= 0 && r < grid.rows() && c < grid.cols(); };
    if (m.captured(1) != m.captured(3) || m.captured(5) != m.captured(7) || last - first != lastDate - firstDate ||
        last < first || !cellIn(first, valueCol) || !cellIn(last, valueCol) || !cellIn(firstDate, dateCol) ||
        !cellIn(lastDate, dateCol)) {
        out.error = QStringLiteral("#VALUE!");
        return out;
    }
    double guess = 0.1;
    if (!m.captured(9).trimmed().isEmpty()) {
        const std::optional<double> g = platform::ParseNumberText(m.captured(9));
        if (!g) {
            out.error = QStringLiteral("#VALUE!");
            return out;
        }
        guess = *g;
    }
    std::vector<double> values, days;
    for (int i = 0; i <= last - first; ++i) {
        const SheetCellValue v = WorkbookCellValue(grid, first + i, valueCol, grid.displayText(first + i, valueCol));
        const SheetCellValue d =
            WorkbookCellValue(grid, firstDate + i, dateCol, grid.displayText(firstDate + i, dateCol));
        if (v.kind != SheetCellKind::Number || (d.kind != SheetCellKind::Date && d.kind != SheetCellKind::Number)) {
            out.error = QStringLiteral("#VALUE!");
            return out;
        }
        values.push_back(v.number);
        days.push_back(d.kind == SheetCellKind::Date ? WorkbookSerialDay(d.date) : std::floor(d.number));
    }
    const std::optional<double> rate = Xirr(values, days, guess);
    if (!rate) {
        out.error = QStringLiteral("#NUM!");
        return out;
    }
    out.value = *rate * (m.captured(10).isEmpty() ? 1.0 : m.captured(10).toDouble());
    return out;
}

}  // namespace output
