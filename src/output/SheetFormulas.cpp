/*
 * Evaluates the XIRR formulas held in a report grid, so that a figure can stand where the formula
 * does. A formula's text is matched against one fixed pattern, its two ranges are read cell by
 * cell into parallel lists of amounts and day numbers, and the rate solver gets both. Failures
 * come back as spreadsheet error texts in the result, while text of another form comes back as not
 * known.
 */
#include "output/SheetFormulas.h"

#include <QRegularExpression>

#include <cmath>

#include "output/WorkbookCells.h"
#include "platform/DatedFlowRate.h"
#include "platform/NumberFormat.h"
#include "platform/ReportGrid.h"

namespace output {

namespace {

// Counts in base 26 without a zero digit: "A" is 1, "Z" is 26, "AA" is 1 * 26 + 1 = 27. The result
// is used directly as the grid column, and only capitals A to Z give a right one, which the
// formula pattern ensures.
int LettersColumn(const QString& letters) {
    int col = 0;
    for (QChar ch : letters) col = col * 26 + (ch.unicode() - u'A' + 1);
    return col;
}

}  // namespace

std::optional<double> Xirr(const std::vector<double>& values, const std::vector<double>& days, double guess) {
    // A spreadsheet's own rule: the first value's day is the first day.
    if (days.empty()) return std::nullopt;
    // Days may come in any order after the first. The negated comparison also turns away a NaN
    // day.
    for (double day : days)
        if (!(day >= days.front())) return std::nullopt;
    return platform::DatedFlowRate(values, days, guess);
}

FormulaResult GridFormulaValue(const platform::ReportGrid& grid, const QString& formula) {
    static const QRegularExpression xirr(QStringLiteral(
        R"(^=XIRR\(([A-Z]{1,3})([0-9]{1,7}):([A-Z]{1,3})([0-9]{1,7}),([A-Z]{1,3})([0-9]{1,7}):([A-Z]{1,3})([0-9]{1,7}),?([^,)]*)\)(?:\*([0-9]+(?:\.[0-9]+)?))?$)"));
    FormulaResult out;
    const QRegularExpressionMatch m = xirr.match(formula.trimmed());
    if (!m.hasMatch()) return out;
    // Set before the ranges are checked, so a bad range shows as an error and not as an unknown
    // formula.
    out.known = true;
    const int valueCol = LettersColumn(m.captured(1)), dateCol = LettersColumn(m.captured(5));
    // Sheet rows count from 1 and grid rows from 0: "B2:B5" reads grid rows 1 to 4. A row 0
    // becomes -1, which cellIn refuses.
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
        // One unusable cell fails the whole formula; skipping it would hide a missing flow.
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
    // With "*100" a rate of 0.09 becomes 9.
    out.value = *rate * (m.captured(10).isEmpty() ? 1.0 : m.captured(10).toDouble());
    return out;
}

bool IsFormulaCell(const platform::ReportGrid& grid, int row, int col) {
    if (row < 0 || col < 0 || row >= grid.rows() || col >= grid.cols()) return false;
    // The mark sits in the cell's data and the formula in its text; both are needed, so ordinary
    // text that begins with "=" is not evaluated.
    const QVariant& data = grid.cell(row, col).data;
    return data.typeId() == QMetaType::QString && data.toString() == QLatin1String(platform::kFormulaCellMark) &&
           grid.text(row, col).startsWith(QLatin1Char('='));
}

std::optional<QString> FormulaCellText(const platform::ReportGrid& grid, int row, int col) {
    if (!IsFormulaCell(grid, row, col)) return std::nullopt;
    const QString& formula = grid.text(row, col);
    const FormulaResult result = GridFormulaValue(grid, formula);
    if (result.value) return QString::number(*result.value, 'g', 15);
    if (!result.error.isEmpty()) return result.error;
    return formula;
}

}  // namespace output
