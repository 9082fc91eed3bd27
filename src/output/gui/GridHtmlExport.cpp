#include "output/gui/GridHtmlExport.h"

#include <QGuiApplication>
#include <QPalette>
#include <optional>

#include "output/GridExportCells.h"
#include "output/SheetFormulas.h"
#include "platform/FileReplacement.h"
#include "platform/NumberFormat.h"
#include "platform/ReportGrid.h"
#include "platform/RichText.h"

namespace output {

namespace {
constexpr int kTypeBoolean = 11;
const QString kCrLf = QStringLiteral("\r\n");
// The grid's own colours of its heading cells and lines (system colours, as the desktop shows them).
constexpr int32_t kFixedBack = static_cast<int32_t>(0x8000000Fu);       // button face
constexpr int32_t kFixedFore = static_cast<int32_t>(0x80000012u);       // button text
constexpr int32_t kGridLines = 0xC0C0C0;                                 // light grey
constexpr int32_t kFixedGridLines = static_cast<int32_t>(0x80000010u);  // button shadow

// Characters code page 1252 lacks go as character references, so nothing is lost.
QString NonAnsiAsReferences(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch.unicode() < 0x80) {
            out += ch;
            continue;
        }
        if (ToWindows1252(QString(ch)) != "?") {
            out += ch;
            continue;
        }
        char32_t code = ch.unicode();
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(ch, text[++i]);
        out += QStringLiteral("&#%1;").arg(static_cast<uint>(code));
    }
    return out;
}

QColor SystemColourNow(uint32_t index) {
    const QPalette pal = QGuiApplication::palette();
    switch (index) {
    case 0x02:
    case 0x0D: return pal.color(QPalette::Highlight);
    case 0x0E: return pal.color(QPalette::HighlightedText);
    case 0x08: return pal.color(QPalette::Text);
    case 0x12: return pal.color(QPalette::ButtonText);
    case 0x0F: return pal.color(QPalette::Button);
    case 0x10: return pal.color(QPalette::Mid);
    case 0x14:
    case 0x16: return pal.color(QPalette::Light);
    case 0x15: return pal.color(QPalette::Shadow);
    case 0x05: return pal.color(QPalette::Base);
    default: return pal.color(QPalette::Window);
    }
}

QString LeadingBlanksAsSpaces(const QString& text) {
    int blanks = 0;
    while (blanks < text.size() && text[blanks] == QLatin1Char(' ')) ++blanks;
    QString lead;
    for (int i = 0; i < blanks; ++i) lead += QStringLiteral("&nbsp;");
    return lead + text.mid(blanks);
}

QString CellLine(const platform::ReportGrid& grid, int r, int c, long total) {
    const platform::GridCell& cell = grid.cell(r, c);
    const bool fixed = r < grid.fixedRows() || c < grid.fixedCols();
    const auto& col = grid.column(c);
    // The text as the screen shows it: a number of a column with a number format through that format ("97,200"
    // for a stored "97200", "(1,251)" for "-1250.5"), heading rows as they stand.
    // A formula an engine wrote shows the value it gives, as in the text files (output/SheetFormulas.h).
    const std::optional<QString> formulaValue = FormulaCellText(grid, r, c);
    QString shown = formulaValue ? *formulaValue : grid.displayText(r, c);
    while (shown.endsWith(QLatin1Char(' '))) shown.chop(1);
    if (col.dataType == kTypeBoolean && r >= grid.fixedRows()) shown = platform::Val(grid.text(r, c)) != 0 ? "Y" : "";

    QString align;
    switch (grid.alignment(r, c)) {
    case 0: align = QStringLiteral(" VALIGN=\"TOP\""); break;
    case 2: align = QStringLiteral(" VALIGN=\"BOTTOM\""); break;
    case 3: align = QStringLiteral(" ALIGN=\"CENTER\" VALIGN=\"TOP\""); break;
    case 4: align = QStringLiteral(" ALIGN=\"CENTER\""); break;
    case 5: align = QStringLiteral(" ALIGN=\"CENTER\" VALIGN=\"BOTTOM\""); break;
    case 6: align = QStringLiteral(" ALIGN=\"RIGHT\" VALIGN=\"TOP\""); break;
    case 7: align = QStringLiteral(" ALIGN=\"RIGHT\""); break;
    case 8: align = QStringLiteral(" ALIGN=\"RIGHT\" VALIGN=\"BOTTOM\""); break;
    default:
        if (col.dataType == kTypeBoolean) {
            align = QStringLiteral(" ALIGN=\"CENTER\"");
        } else if (col.dataType != platform::TypeDate && IsNumericText(grid.text(r, c))) {
            // A number stored plainly is set right, whatever form its format shows it in.
            align = QStringLiteral(" ALIGN=\"RIGHT\"");
        }
    }
    const QString text = LeadingBlanksAsSpaces(HtmlEscape(shown));

    QString background;
    if (cell.backColor != -1 && cell.backColor != 0) background = " BGCOLOR=" + ColorToHtml(cell.backColor);
    else if (fixed) background = " BGCOLOR=" + ColorToHtml(kFixedBack);
    const QString border = fixed ? " BORDERCOLOR=" + ColorToHtml(kFixedGridLines) : QString();

    QString font;
    if (!cell.fontName.isEmpty() && cell.fontName != grid.font().name)
        font += " FACE=\"" + HtmlEscape(cell.fontName) + "\"";
    if (!text.isEmpty()) {
        if (cell.foreColor != -1 && cell.foreColor != 0) font += " COLOR=" + ColorToHtml(cell.foreColor);
        else if (fixed) font += " COLOR=" + ColorToHtml(kFixedFore);
    }

    // The lines the grid draws under and over the cell (a total's single or double underline) as its borders.
    QString lines;
    if (cell.border == platform::BorderDouble) lines += QStringLiteral("border-bottom:3px double #000000;");
    else if (cell.border != platform::BorderNone) lines += QStringLiteral("border-bottom:1px solid #000000;");
    if (cell.topBorder != platform::BorderNone) lines += QStringLiteral("border-top:1px solid #000000;");
    // The frame lines on the cell's edges, as wide as the grid draws them.
    static const char* const sides[] = {"left", "top", "right", "bottom"};
    for (int e = platform::EdgeLeft; e <= platform::EdgeBottom; ++e)
        if (const int width = cell.edge(e))
            lines += QStringLiteral("border-%1:%2px solid #000000;").arg(QLatin1String(sides[e])).arg(width);
    if (!lines.isEmpty()) lines = QStringLiteral(" STYLE=\"") + lines + QLatin1Char('"');

    const long width = total > 0 ? (static_cast<long>(grid.colWidth(c)) * 100 + total / 2) / total : 0;
    QString line = QStringLiteral("    <td WIDTH=\"%1%\"").arg(width) + background + align + border + lines + ">";
    if (!font.isEmpty()) line += "<font" + font + ">";
    if (cell.bold()) line += QStringLiteral("<b>");
    if (cell.italic()) line += QStringLiteral("<i>");
    if (cell.underline()) line += QStringLiteral("<u>");
    line += text;
    if (cell.bold()) line += QStringLiteral("</b>");
    if (cell.italic()) line += QStringLiteral("</i>");
    if (cell.underline()) line += QStringLiteral("</u>");
    if (!font.isEmpty()) line += QStringLiteral("</font>");
    return line + QStringLiteral("</td>");
}
}  // namespace

QString ColorToHtml(int32_t colour) {
    const uint32_t c = static_cast<uint32_t>(colour);
    const QColor rgb = (c & 0x80000000u) ? SystemColourNow(c & 0xFF) : QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    return QStringLiteral("\"#%1%2%3\"")
        .arg(rgb.red(), 2, 16, QLatin1Char('0'))
        .arg(rgb.green(), 2, 16, QLatin1Char('0'))
        .arg(rgb.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString HtmlEscape(const QString& text) {
    QString out = text;
    out.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return out;
}

// The heading is read as rich text and written as HTML, not by replacing the rich text's control words one by one:
// that way a bold switched off stays off (a replaced "\b0" would read "<strong>0") and words a list does not name
// never reach the page.
QString RtfHeaderToHtml(const QString& rtf) { return platform::RtfToHtml(platform::ParseRtf(rtf)); }

QByteArray GridAsHtml(const platform::ReportGrid& grid, const HtmlPage& page) {
    QString html;
    html += "<html>" + kCrLf + kCrLf + "<head>" + kCrLf;
    html += "<meta HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html;charset=windows-1252\">" + kCrLf;
    html += "<meta NAME=\"GENERATOR\" CONTENT=\"" + page.generator.toHtmlEscaped() + "\">" + kCrLf;
    // A report title such as "Smith & Sons" is text, not markup: escaped, the browser shows it as typed.
    html += "<title>" + HtmlEscape(page.title) + "</title>" + kCrLf;
    html += "</head>" + kCrLf + kCrLf + "<body>" + kCrLf;
    if (!page.headingRtf.isEmpty()) html += RtfHeaderToHtml(page.headingRtf) + kCrLf;

    // Widths are shares of all the columns, hidden ones too. The report grid has no width of its own to set beside
    // them (a window's width is not the report's), and the export reads the cells without moving the user's
    // current cell.
    long total = 0;
    for (int c = 0; c < grid.cols(); ++c) total += grid.colWidth(c);

    // The font tag is closed after the table, so that the page is well formed for any reader.
    html += "<font FACE=\"" + grid.font().name.toHtmlEscaped() + "\" SIZE=\"1\">";
    if (page.centred) html += QStringLiteral("<div align=\"center\"><center>");
    html += kCrLf + "<table BORDER" + (page.gridLines ? QString() : QStringLiteral("=\"0\"")) +
            " CELLSPACING=\"0\" CELLPADDING=\"2\" VALIGN=\"CENTER\" BGCOLOR=" +
            ColorToHtml(grid.font().backColor) + " BORDERCOLOR=" + ColorToHtml(kGridLines) +
            " WIDTH=\"100%\">" + kCrLf;

    for (int r = 0; r < grid.rows(); ++r) {
        if (grid.rowHidden(r) || grid.rowHeight(r) == 0) continue;
        html += "  <tr>" + kCrLf;
        for (int c = 0; c < grid.cols(); ++c) {
            if (grid.column(c).hidden || grid.colWidth(c) == 0) continue;
            html += CellLine(grid, r, c, total) + kCrLf;
        }
        html += "  </tr>" + kCrLf;
    }
    html += "</table>" + kCrLf;
    if (page.centred) html += QStringLiteral("</center></div>");
    html += QStringLiteral("</font>");
    html += kCrLf + "</body>" + kCrLf + "</html>" + kCrLf + kCrLf + kCrLf;
    return ToWindows1252(NonAnsiAsReferences(html));
}

// The page is made apart from its file (GridAsHtml, for the exports that want the bytes) and written here; a file
// that cannot be written raises, so that Save As tells why in its own error box instead of a False with no reason.
void SaveGridAsHtml(const platform::ReportGrid& grid, const QString& path, const HtmlPage& page) {
    platform::WriteWholeFileOrRaise(path, GridAsHtml(grid, page));
}

}  // namespace output
