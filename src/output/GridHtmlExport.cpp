/*
 * Builds a report grid's HTML page as one string and turns it into bytes at the end. GridAsHtml
 * walks the shown rows and columns; CellLine writes each cell's tag with its colours, alignment
 * and width share, and takes the escaped text from CellText. Only the finished page goes through
 * NonAnsiAsReferences and then ToWindows1252, an order that keeps the references from being
 * escaped again. SaveGridAsHtml puts those bytes in a file.
 */
#include "output/GridHtmlExport.h"

#include <QSaveFile>

#include "output/GridExportCells.h"
#include "platform/ReportGrid.h"
#include "platform/RichText.h"

namespace output {

namespace {
constexpr int kTypeBoolean = 11;
const QString kCrLf = QStringLiteral("\r\n");
const QColor kFixedBack(0xF0, 0xF0, 0xF0);
const QColor kGridLine(0xC0, 0xC0, 0xC0);
const QColor kFixedGridLine(0x80, 0x80, 0x80);

// Each channel is padded to two hex digits, so red 5, green 160, blue 255 gives "#05A0FF", with
// the quotes an attribute value needs.
QString HtmlColour(const QColor& c) {
    return QStringLiteral("\"#%1%2%3\"")
        .arg(c.red(), 2, 16, QLatin1Char('0'))
        .arg(c.green(), 2, 16, QLatin1Char('0'))
        .arg(c.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

// Characters code page 1252 lacks go as character references, so nothing is lost.
QString NonAnsiAsReferences(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch.unicode() < 0x80) {
            out += ch;
            continue;
        }
        // ASCII has been dealt with above, so a "?" here can only be the encoder's substitute and
        // not a question mark in the text.
        if (ToWindows1252(QString(ch)) != "?") {
            out += ch;
            continue;
        }
        // A surrogate pair must become one reference for the whole character: 0xD83D followed by
        // 0xDE00 gives the number 128512. Taking the second half also moves i past it.
        char32_t code = ch.unicode();
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(ch, text[++i]);
        out += QStringLiteral("&#%1;").arg(static_cast<uint>(code));
    }
    return out;
}

QString CellText(const platform::ReportGrid& grid, int r, int c) {
    QString text = grid.text(r, c);
    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    const auto& col = grid.column(c);
    // Data rows of a Boolean column show Y for a nonzero value and nothing for zero; the fixed
    // rows keep their heading text.
    if (col.dataType == kTypeBoolean && r >= grid.fixedRows()) text = grid.value(r, c) != 0 ? "Y" : "";
    // The ampersand goes first, or the ones brought in by the next two replacements would be
    // escaped again.
    text.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    text.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    text.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    int blanks = 0;
    while (blanks < text.size() && text[blanks] == QLatin1Char(' ')) ++blanks;
    // HTML collapses ordinary blanks, so leading ones become non-breaking to keep the indent. They
    // are added after the escaping so that their own ampersand survives.
    QString lead;
    for (int i = 0; i < blanks; ++i) lead += QStringLiteral("&nbsp;");
    return lead + text.mid(blanks);
}

QString CellLine(const platform::ReportGrid& grid, int r, int c, long total) {
    const platform::GridCell& cell = grid.cell(r, c);
    const bool fixed = r < grid.fixedRows() || c < grid.fixedCols();
    QString text = CellText(grid, r, c);

    QString background;
    // Both -1 and 0 count as no colour of the cell's own: a fixed cell then takes the grey, and
    // other cells get no attribute and show the table's background.
    if (cell.backColor != -1 && cell.backColor != 0) background = " BGCOLOR=" + HtmlColour(GridColour(cell.backColor));
    else if (fixed) background = " BGCOLOR=" + HtmlColour(kFixedBack);
    const QString border = fixed ? " BORDERCOLOR=" + HtmlColour(kFixedGridLine) : QString();

    QString font;
    if (!text.isEmpty()) {
        if (cell.foreColor != -1 && cell.foreColor != 0) font += " COLOR=" + HtmlColour(GridColour(cell.foreColor));
        else if (fixed) font += " COLOR=" + HtmlColour(QColor(Qt::black));
    }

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
    default: {
        const auto& col = grid.column(c);
        if (col.dataType == kTypeBoolean) {
            align = QStringLiteral(" ALIGN=\"CENTER\"");
        } else if (col.dataType != platform::TypeDate && IsNumericText(grid.text(r, c))) {
            align = QStringLiteral(" ALIGN=\"RIGHT\"");
            // The formatted text replaces what CellText had escaped, so it needs its own escaping
            // here.
            if (col.dataType == platform::TypeDouble && !col.format.isEmpty() && r >= grid.fixedRows())
                text = grid.displayText(r, c).trimmed().toHtmlEscaped();
        }
    }
    }

    // Share of the total in whole percent, rounded by adding half the total: 1000 of 3000 gives
    // (100000 + 1500) / 3000 = 33, and 2000 gives 67. A total of 0 gives 0 instead of a division
    // by zero.
    const long width = total > 0 ? (static_cast<long>(grid.colWidth(c)) * 100 + total / 2) / total : 0;
    QString line = QStringLiteral("    <td WIDTH=\"%1%\"").arg(width) + background + align + border + ">";
    if (!font.isEmpty()) line += "<font" + font + ">";
    if (cell.bold()) line += QStringLiteral("<b>");
    if (cell.underline()) line += QStringLiteral("<u>");
    if (cell.italic()) line += QStringLiteral("<i>");
    line += text;
    if (cell.italic()) line += QStringLiteral("</i>");
    if (cell.bold()) line += QStringLiteral("</b>");
    if (cell.underline()) line += QStringLiteral("</u>");
    if (!font.isEmpty()) line += QStringLiteral("</font>");
    return line + QStringLiteral("</td>");
}
}  // namespace

QString RtfHeaderToHtml(const QString& rtf) { return platform::RtfToHtml(platform::ParseRtf(rtf)); }

QByteArray GridAsHtml(const platform::ReportGrid& grid, const HtmlPage& page) {
    QString html;
    html += "<html>" + kCrLf + kCrLf + "<head>" + kCrLf;
    // The charset named here must stay the one ToWindows1252 encodes to, or a browser would
    // misread the bytes from 0x80 up.
    html += "<meta HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html;charset=windows-1252\">" + kCrLf;
    html += "<meta NAME=\"GENERATOR\" CONTENT=\"" + page.generator.toHtmlEscaped() + "\">" + kCrLf;
    html += "<title>" + page.title.toHtmlEscaped() + "</title>" + kCrLf;
    html += "</head>" + kCrLf + kCrLf + "<body>" + kCrLf;
    if (!page.headingRtf.isEmpty()) html += RtfHeaderToHtml(page.headingRtf) + kCrLf;

    long total = 0;
    for (int c = 0; c < grid.cols(); ++c) total += grid.colWidth(c);

    html += "<font FACE=\"" + grid.font().name.toHtmlEscaped() + "\" SIZE=\"1\">";
    if (page.centred) html += QStringLiteral("<div align=\"center\"><center>");
    html += kCrLf + "<table BORDER" + (page.gridLines ? QString() : QStringLiteral("=\"0\"")) +
            " CELLSPACING=\"0\" CELLPADDING=\"2\" VALIGN=\"CENTER\" BGCOLOR=" +
            HtmlColour(GridColour(grid.font().backColor, Qt::white)) + " BORDERCOLOR=" + HtmlColour(kGridLine) +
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
    html += kCrLf + "</body>" + kCrLf + "</html>" + kCrLf + kCrLf + kCrLf;
    return ToWindows1252(NonAnsiAsReferences(html));
}

bool SaveGridAsHtml(const platform::ReportGrid& grid, const QString& path, const HtmlPage& page) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // QSaveFile writes to a temporary file and replaces the target only in commit, which also
    // reports a failed write, so the result of write needs no test of its own.
    file.write(GridAsHtml(grid, page));
    return file.commit();
}

}  // namespace output
