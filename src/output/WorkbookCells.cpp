#include "output/WorkbookCells.h"

#include <QLocale>
#include <QRegularExpression>

#include <optional>

#include "platform/NumberFormat.h"
#include "platform/ReportGrid.h"

namespace output {

namespace {

// An amount text and the number format that shows its number as the same text: "1,234.50", "-7.25", "(7.25)",
// ".00", "$1,234", "5.0%", ".0%", "-177.8%".
bool AmountText(const QString& text, double& value, QString& format) {
    static const QRegularExpression amount(
        QStringLiteral(R"(^(-)?(\()?(\$)?((?:\d{1,3}(?:,\d{3})+)|\d+)?(?:\.(\d*))?(%)?(\))?$)"));
    const QRegularExpressionMatch m = amount.match(text);
    if (!m.hasMatch() || (m.captured(4).isEmpty() && m.captured(5).isEmpty())) return false;
    const bool minus = !m.captured(1).isEmpty();
    const bool parens = !m.captured(2).isEmpty();
    const bool dollar = !m.captured(3).isEmpty();
    const bool percent = !m.captured(6).isEmpty();
    if (parens != !m.captured(7).isEmpty() || (minus && parens)) return false;
    const QString digits = m.captured(4);
    const QString decimals = m.captured(5);
    const bool point = m.capturedLength(5) > 0 || text.contains(QLatin1Char('.'));
    if (digits.size() > 15 || decimals.size() > 10) return false;
    if (digits.size() > 1 && digits.startsWith(QLatin1Char('0'))) return false;  // "007": a code, not an amount
    if (point && decimals.isEmpty()) return false;                                // "5.": no format writes that
    const bool grouped = digits.contains(QLatin1Char(','));
    value = QString(digits).remove(QLatin1Char(',')).toDouble() +
            (decimals.isEmpty() ? 0.0 : (QStringLiteral("0.") + decimals).toDouble());
    if (minus || parens) value = -value;
    if (percent) value /= 100;
    // "1234.5" and "42" show as written in the General format; everything else has the format that writes it so.
    if (!grouped && !parens && !dollar && !percent && !digits.isEmpty() &&
        (decimals.isEmpty() || !decimals.endsWith(QLatin1Char('0'))) && QString::number(value, 'g', 15) == text) {
        format.clear();
        return true;
    }
    // A number without a digit before the point (".50", ".0%") keeps it so: "#" writes no digit for a zero.
    QString positive = grouped ? QStringLiteral("#,##0") : digits.isEmpty() ? QStringLiteral("#") : QStringLiteral("0");
    if (!decimals.isEmpty()) positive += QLatin1Char('.') + QString(decimals.size(), QLatin1Char('0'));
    if (dollar) positive.prepend(QLatin1Char('$'));
    if (percent) positive += QLatin1Char('%');
    format = parens ? positive + QStringLiteral(";(") + positive + QLatin1Char(')') : positive;
    return true;
}

// A date as the grid shows it, and the workbook's format that shows it in the same form. Years of two digits are
// 1930 to 2029. Dates before March 1900 have no place in a workbook's calendar and stay texts.
bool DateText(const QString& text, QDate& date, QString& format) {
    struct Shape {
        const char* pattern;  // Qt's form, blanks collapsed to one
        const char* sheet;    // the workbook's form
    };
    static const Shape shapes[] = {
        {"d MMM yyyy", "d mmm yyyy"},   {"MMM d yy", "mmm d yy"},     {"MMM d, yyyy", "mmm d, yyyy"},
        {"MM/dd/yyyy", "mm/dd/yyyy"},   {"MM/dd/yy", "mm/dd/yy"},     {"M/d/yyyy", "m/d/yyyy"},
        {"yyyy-MM-dd", "yyyy-mm-dd"},   {"d MMMM yyyy", "d mmmm yyyy"}, {"MMMM d, yyyy", "mmmm d, yyyy"},
    };
    if (text.size() < 6 || text.size() > 20 || !text.at(0).isLetterOrNumber()) return false;
    const QString plain = text.simplified();
    for (const Shape& shape : shapes) {
        const QString pattern = QString::fromLatin1(shape.pattern);
        QDate d = QLocale::c().toDate(plain, pattern);
        if (!d.isValid()) continue;
        if (!pattern.contains(QLatin1String("yyyy")) && d.year() < 1930) d = d.addYears(100);
        if (d < QDate(1900, 3, 1)) return false;
        date = d;
        format = QString::fromLatin1(shape.sheet);
        // Two-digit days the grid pads ("Jan 01 08") keep their zero.
        if (pattern.startsWith(QLatin1String("MMM d ")) && plain.mid(4, 2).startsWith(QLatin1Char('0')))
            format = QStringLiteral("mmm dd yy");
        return true;
    }
    return false;
}

// A cell the grid shows through its column's number format: the number it shows, and that format in the
// workbook's signs.
bool ColumnNumber(const platform::ReportGrid& grid, int r, int c, double& value, QString& format) {
    const QString& pattern = grid.column(c).format;
    if (pattern.isEmpty()) return false;
    const std::optional<double> number = platform::ParseNumberText(grid.text(r, c));
    if (!number) return false;
    const QString shown = grid.displayText(r, c);
    if (platform::Format(*number, pattern) != shown) return false;
    format = WorkbookNumberFormat(pattern);
    if (format.isEmpty()) return false;
    value = ShownNumber(*number, pattern, shown);
    return true;
}

}  // namespace

QString WorkbookNumberFormat(const QString& pattern) {
    const QString named = pattern.trimmed().toLower();
    if (named == QLatin1String("general number")) return QStringLiteral("General");
    if (named == QLatin1String("currency")) return QStringLiteral("$#,##0.00;($#,##0.00)");
    if (named == QLatin1String("fixed")) return QStringLiteral("0.00");
    if (named == QLatin1String("standard")) return QStringLiteral("#,##0.00");
    if (named == QLatin1String("percent")) return QStringLiteral("0.00%");
    if (pattern.contains(QLatin1Char('@')) || pattern.contains(QLatin1Char('&'))) return QString();
    if (!pattern.contains(QLatin1Char('0')) && !pattern.contains(QLatin1Char('#'))) return QString();
    return pattern;
}

double ShownNumber(double value, const QString& pattern, const QString& shown) {
    // The places the text shows after its decimal point; a percentage shows places of the value times 100.
    const qsizetype point = shown.lastIndexOf(platform::numberSettings().decimal);
    int places = 0;
    if (point >= 0)
        for (qsizetype i = point + 1; i < shown.size() && shown[i].isDigit(); ++i) ++places;
    const double scale = shown.contains(QLatin1Char('%')) ? 100.0 : 1.0;
    const std::optional<double> rounded = platform::ParseNumberText(platform::FixedText(value * scale, places));
    if (!rounded) return value;
    const double candidate = *rounded / scale;
    // A pattern that shows the value otherwise (divided by thousands, or as text) keeps the value as it is.
    return platform::Format(candidate, pattern) == shown ? candidate : value;
}

SheetCellValue WorkbookCellValue(const platform::ReportGrid& grid, int r, int c, const QString& handedText) {
    SheetCellValue out;
    const QVariant data = grid.cellData(r, c);
    const QDate dataDate = grid.column(c).dataType == platform::TypeDate && data.typeId() == QMetaType::QString
                               ? QDate::fromString(data.toString(), Qt::ISODate)
                               : QDate();
    const QString text = handedText.trimmed();
    // A block's own heading line holds titles ("2010"), never amounts.
    const bool heading = r < grid.fixedRows() || grid.isBlockHeading(r);
    if (dataDate.isValid() && dataDate >= QDate(1900, 3, 1)) {
        out.kind = SheetCellKind::Date;
        out.date = dataDate;
        QDate shownDate;
        if (!DateText(text, shownDate, out.format) || shownDate != dataDate) out.format = QStringLiteral("mm/dd/yyyy");
        return out;
    }
    if (text.isEmpty()) return out;  // the grid's blank texts are no value
    if (!heading && ColumnNumber(grid, r, c, out.number, out.format)) {
        out.kind = SheetCellKind::Number;
    } else if (!heading && DateText(text, out.date, out.format)) {
        out.kind = SheetCellKind::Date;
    } else if (!heading && AmountText(text, out.number, out.format)) {
        out.kind = SheetCellKind::Number;
    } else {
        out.kind = SheetCellKind::Text;
        out.text = handedText;
        out.format.clear();
    }
    return out;
}

int WorkbookAlignment(const platform::ReportGrid& grid, int r, int c) {
    const int a = grid.alignment(r, c);
    if (a < 0 || a > 8) return 0;
    return 1 + a / 3;
}

SheetCellLines WorkbookCellLines(const platform::ReportGrid& grid, int r, int c) {
    const platform::GridCellLook& look = grid.look(r, c);
    SheetCellLines lines;
    // The grid draws one line for any width but the double one.
    if (look.border == platform::BorderDouble) lines.bottom = SheetCellLines::Double;
    else if (look.border != platform::BorderNone) lines.bottom = SheetCellLines::Single;
    if (look.topBorder != platform::BorderNone) lines.top = SheetCellLines::Single;
    // A frame line on an edge: a heavy one (wider than a pixel) thick, else thin.
    auto frame = [&look](int edge, SheetCellLines::Line& line) {
        if (const int width = look.edge(edge)) line = width > 1 ? SheetCellLines::Thick : SheetCellLines::Single;
    };
    frame(platform::EdgeLeft, lines.left);
    frame(platform::EdgeTop, lines.top);
    frame(platform::EdgeRight, lines.right);
    frame(platform::EdgeBottom, lines.bottom);
    return lines;
}

double WorkbookSerialDay(const QDate& date) { return double(QDate(1899, 12, 30).daysTo(date)); }

}  // namespace output
