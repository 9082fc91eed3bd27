#include "output/CellFormat.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/Hourglass.h"
#include "platform/GridToolkit.h"
#include "platform/NumberFormat.h"
#include "platform/ReportGrid.h"
#include "report/ReportSettingsFile.h"

namespace output {

namespace {
// The alignment a cell shows: general puts a number to the right and a text to the left, as the grid draws it.
AlignChoice AlignmentOf(const platform::ReportGrid& g, int row, int col) {
    const int code = g.alignment(row, col);
    if (code >= 3 && code <= 5) return AlignCenter;
    if (code >= 6 && code <= 8) return AlignRight;
    if (code >= 0 && code <= 2) return AlignLeft;
    return platform::ParseRegionalNumber(g.text(row, col)) ? AlignRight : AlignLeft;
}

int RoundedSize(double points) { return static_cast<int>(std::floor(points + 0.5)); }

// Whether a cell shows a figure: an amount, a number, a percentage or a date. Cut at its column's edge a figure
// reads as another figure ("31,69" for 31,697.20), so a change of format never leaves one cut.
bool ShowsFigure(const platform::ReportGrid& g, int r, int c) {
    QString text = g.displayText(r, c).trimmed();
    if (text.isEmpty()) return false;
    if (r >= g.fixedRows() && g.column(c).dataType == platform::TypeDate) return true;
    if (text.endsWith(QLatin1Char('%'))) text.chop(1);
    return platform::ParseRegionalNumber(text).has_value();
}

// Every cell of the selection, row by row from the current cell towards the selection's end.
template <typename Visit>
void ForSelection(const platform::ReportGrid& g, Visit visit) {
    const int r0 = g.currentRow(), c0 = g.currentCol(), r1 = g.rowSel(), c1 = g.colSel();
    const int rs = r1 >= r0 ? 1 : -1, cs = c1 >= c0 ? 1 : -1;
    for (int r = r0;; r += rs) {
        for (int c = c0;; c += cs) {
            visit(r, c);
            if (c == c1) break;
        }
        if (r == r1) break;
    }
}
}  // namespace

StyleChoice SelectionFormat::style() const {
    if (styleMixed) return StyleNone;
    return bold ? (italic ? StyleBoldItalic : StyleBold) : (italic ? StyleItalic : StyleRegular);
}

SelectionFormat ReadSelectionFormat(const platform::ReportGrid& g, FormatTarget target) {
    SelectionFormat f;
    f.sample = QStringLiteral("AaBbCcYyZz");
    if (g.currentRow() < 0 || g.currentCol() < 0) return f;
    const int row = g.currentRow(), col = g.currentCol();
    const platform::GridCell& cell = g.cell(row, col);
    const platform::GridFont& font = g.font();
    f.fontName = g.cellFontName(row, col);
    f.bold = cell.bold() || font.bold;
    f.italic = cell.italic() || font.italic;
    f.size = RoundedSize(g.cellFontSize(row, col));
    f.underline = cell.underline() ? UnderlineSingle : UnderlineNone;
    f.alignment = AlignmentOf(g, row, col);
    if (!cell.text.isEmpty()) f.sample = g.displayText(row, col);  // as the cell shows it, in its column's format
    bool sizeMixed = false, alignMixed = false, underlineMixed = false;
    // More than one cell to compare: the hourglass while they are read.
    const bool several = g.rowSel() != row || g.colSel() != col;
    if (several) app::PleaseWaitOn();
    ForSelection(g, [&](int r, int c) {
        const platform::GridCell& other = g.cell(r, c);
        if (g.cellFontName(r, c) != g.cellFontName(row, col)) f.fontName.clear();
        if ((other.bold() || font.bold) != f.bold || (other.italic() || font.italic) != f.italic) f.styleMixed = true;
        if (RoundedSize(g.cellFontSize(r, c)) != f.size) sizeMixed = true;
        if (AlignmentOf(g, r, c) != f.alignment) alignMixed = true;
        if (other.underline() != cell.underline()) underlineMixed = true;
    });
    if (several) app::PleaseWaitOff();
    if (sizeMixed) f.size = 0;
    if (alignMixed) f.alignment = AlignAsIs;
    if (underlineMixed) f.underline = UnderlineAsIs;
    f.foreColor = cell.foreColor != -1 ? cell.foreColor : font.foreColor;
    // The heading row shows the heading cells' colour; other cells their own, or the grid's.
    constexpr int32_t kButtonFace = static_cast<int32_t>(0x8000000Fu);
    if (target == TargetHeadingRow) f.backColor = cell.backColor != -1 ? cell.backColor : kButtonFace;
    else f.backColor = cell.backColor != -1 && cell.backColor != 0 ? cell.backColor : font.backColor;
    return f;
}

bool ApplyCellFormat(platform::ReportGrid& g, FormatTarget target, const CellFormatChoice& choice) {
    if (g.currentRow() < 0 || g.currentCol() < 0) return false;
    const platform::GridSelection kept = platform::FlexGetSelection(g);
    const int alignCode = choice.alignment == AlignLeft     ? platform::AlignLeftCenter
                          : choice.alignment == AlignCenter ? platform::AlignCenterTop
                          : choice.alignment == AlignRight  ? platform::AlignRightCenter
                                                            : -1;
    g.setRedraw(false);
    app::PleaseWaitOn();
    // A font, style or size may make a text wider than its column. The cells to show whole afterwards, by column:
    // every figure, and every text that showed whole before (a text the user's narrower column already cut stays
    // cut, as the user left it).
    const bool widthsMayChange = !choice.fontName.isEmpty() || choice.style != StyleNone || choice.size > 0;
    const int firstCol = std::min(g.currentCol(), g.colSel()), lastCol = std::max(g.currentCol(), g.colSel());
    std::vector<std::vector<int>> wholeRows(size_t(lastCol - firstCol + 1));
    if (widthsMayChange) {
        ForSelection(g, [&](int r, int c) {
            if (g.rowHidden(r) || platform::FlexIsColumnHidden(g, c) || g.text(r, c).isEmpty()) return;
            if (ShowsFigure(g, r, c) || platform::FlexCellTextFits(g, r, c))
                wholeRows[size_t(c - firstCol)].push_back(r);
        });
    }
    ForSelection(g, [&](int r, int c) {
        if (!choice.fontName.isEmpty()) g.setFontName(r, c, choice.fontName);
        if (choice.style != StyleNone) {
            g.setBold(r, c, choice.style == StyleBold || choice.style == StyleBoldItalic);
            g.setItalic(r, c, choice.style == StyleItalic || choice.style == StyleBoldItalic);
        }
        // A size equal to the grid font's is stored as "the grid's size", so that a cell formatted only for its
        // colour or style keeps following the body font when that changes. Only an exact match: a grid font of
        // 10.5 points must not turn a chosen 11 into 10.5.
        if (choice.size > 0) g.setFontSize(r, c, double(choice.size) == g.font().size ? 0 : choice.size);
        if (choice.underline != UnderlineAsIs) g.setUnderline(r, c, choice.underline == UnderlineSingle);
        if (choice.backChosen && target != TargetHeadingRow) g.setBackColor(r, c, choice.backColor);
        if (choice.foreChosen) g.setForeColor(r, c, choice.foreColor);
        if (alignCode >= 0) g.setAlignment(r, c, alignCode);
    });
    platform::FlexRestoreSelection(g, kept);
    bool stored = false;
    if (target == TargetCells && platform::FlexIsWholeGridSelected(g)) {
        // The whole grid: its own font becomes the current cell's, which is the report's body font.
        platform::GridFont font = g.font();
        const int row = g.currentRow(), col = g.currentCol();
        font.name = g.cellFontName(row, col);
        font.size = g.cellFontSize(row, col);
        if (choice.style != StyleNone) {
            font.bold = choice.style == StyleBold || choice.style == StyleBoldItalic;
            font.italic = choice.style == StyleItalic || choice.style == StyleBoldItalic;
        }
        if (choice.foreChosen) font.foreColor = choice.foreColor;
        if (choice.backChosen) font.backColor = choice.backColor;
        g.setFont(font);
        ForSelection(g, [&](int r, int c) {
            if (g.cell(r, c).fontName == font.name) g.setFontName(r, c, font.name);
            if (g.cell(r, c).fontSize == static_cast<float>(font.size)) g.setFontSize(r, c, 0);
        });
        stored = true;
    }
    // Columns widen, never narrow, to show those cells whole in their new fonts.
    std::vector<int> widened;
    for (int c = firstCol; c <= lastCol; ++c)
        if (platform::FlexWidenColToRows(g, c, wholeRows[size_t(c - firstCol)])) widened.push_back(c);
    g.setRedraw(true);
    app::PleaseWaitOff();
    if (stored) {
        report::WriteBodyFont();
        // The body font comes back in the next run: a column width the report keeps comes back with it, widened
        // alike. A column without a kept width is fitted to the new font by that run.
        int errorShown = 0;
        for (int c : widened) {
            const QString width = report::ReadReportSetting(QStringLiteral("ColWidth") + g.column(c).key);
            if (!width.trimmed().isEmpty() && platform::Val(width) >= 0) report::WriteColWidths(c, c, errorShown);
        }
    }
    return stored;
}

}  // namespace output
