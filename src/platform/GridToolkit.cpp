#include "platform/GridToolkit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/ErrorBox.h"
#include "platform/GuiHooks.h"
#include "platform/NumberFormat.h"
#include "platform/ReportGrid.h"
#include "platform/TextWidths.h"
#include "platform/UiService.h"

namespace platform {

namespace {
constexpr int kLowRow = 16;      // rows lower than this count as hidden (twips)
constexpr int kNarrowCol = 15;   // columns this narrow or narrower count as hidden (twips)
constexpr int kHeadingRowHeight = 270;
const QString kCrLf = QStringLiteral("\r\n");

int I(long v) { return static_cast<int>(v); }

int RowKind(const ReportGrid& g, long row) { return static_cast<int>(g.rowData(I(row)).toLongLong()); }

// A typed amount: "$" and "%" dropped, "(x)" read as -x, thousands separators accepted; text gives 0. A sum of a
// selection reads every cell quietly: a text cell among amounts adds nothing and asks nothing.
double CellAmount(const QString& text) {
    QString t = text.trimmed();
    t.remove(QLatin1Char('$')).remove(QLatin1Char('%')).remove(QLatin1Char(','));
    bool negative = false;
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) return 0;
    return negative ? -v : v;
}

void AskCopy(const QString& title, const QString& text, const QString& value) {
    MessageBoxRequest box{text, title, MB_YESNOCANCEL, MB_ICONNONE, MB_DEFBUTTON2};
    if (ui().messageBox(box) == IDYES) TextToClipboard(value);
}

// Totals columns of the total lines: role 1 or 3, else the numeric columns.
// The totals columns: column data 1. A grid without one gets no total lines and hides no single-line subtotal;
// other numeric columns (percentages, prices, quantities) are never ruled off as totals.
std::vector<int> TotalsColumns(const ReportGrid& g) {
    std::vector<int> cols;
    for (int c = 1; c < g.cols(); ++c)
        if (g.column(c).data.toLongLong() == 1) cols.push_back(c);
    return cols;
}

// Twips of one shown text in a cell's font: the grid font through the kept widths (the built-in metrics without a
// screen); a cell's own font measured with that font's metrics where a screen is there, else the grid font scaled.
// The size the text measures are made at; a text in a cell of another size (its own, or the grid's after a change
// of the body font) is as much wider or narrower.
constexpr double kMeasuredPoints = 9.0;

double SizeScale(double points) { return points > 0 ? points / kMeasuredPoints : 1.0; }

double TextTwips(const ReportGrid& g, int r, int c, const QString& text) {
    if (text.isEmpty()) return 0;
    const GridCellLook& cell = g.look(r, c);
    const double scale = SizeScale(g.cellFontSize(r, c));
    if (cell.fontName.isEmpty()) return platform::TextTwips(text, cell.bold()) * scale;
    return platform::TextTwipsInFont(cell.fontName, cell.bold(), text) * scale;
}

// The margins a cell keeps on either side of its text, together (twips).
constexpr double kCellMarginsTwips = 120;

// The width a fitted column has for its widest text: the cell's margins, and a tenth more.
int FittedWidth(double widestTwips) {
    return static_cast<int>(RoundHalfEven((widestTwips + kCellMarginsTwips) * 1.1));
}

// The subtotal repeats the line above in a column. The texts compared are those shown: a detail amount is stored
// as a plain number ("1234.5") and shown through the column's format, while the grid's own subtotal stores its
// formatted text ("1,234.50"); compared as stored, no single-line subtotal would ever match its line.
bool SameTotal(const ReportGrid& g, int above, int row, int col) {
    const QString a = g.displayText(above, col).trimmed(), b = g.displayText(row, col).trimmed();
    if (a == b) return true;
    // A "--" above stands for a zero written ".00" or "0" (not "0.00").
    return a == QLatin1String("--") && (b == QLatin1String(".00") || b == QLatin1String("0"));
}

void SelectionBounds(const ReportGrid& g, int& r1, int& c1, int& r2, int& c2) {
    r1 = std::min(g.currentRow(), g.rowSel());
    r2 = std::max(g.currentRow(), g.rowSel());
    c1 = std::min(g.currentCol(), g.colSel());
    c2 = std::max(g.currentCol(), g.colSel());
}
}  // namespace

// --- clearing ----------------------------------------------------------------------------------------------------

void FlexClearGrid(ReportGrid& g) {
    // Each step names its phase in the error box: a letter, or inside the loops the column or row number and a
    // letter (the text is built only for a box).
    char phase = 'A';
    int phaseNumber = -1;
    const auto boxText = [&](const RuntimeError& e) {
        const QString name = (phaseNumber >= 0 ? SignedNumberText(phaseNumber) : QString()) + QLatin1Char(phase);
        return StandardErrorText(e.number(), e.description(), QStringLiteral("In FlexClearGrid during phase ") + name);
    };
    StepRunner runner(boxText);
    const auto step = [&](char letter, int number, const auto& work) {
        phase = letter;
        phaseNumber = number;
        runner.step(work);
    };
    const bool redraw = g.redraw();
    g.setRedraw(false);
    // The rows the clearing already left as the row loop below would leave them (no subtotal, row data 0, shown):
    // a report grid holds many rows, and one pass over them is enough.
    int clearedRows = 0;
    step('A', -1, [&] {
        // Texts, formats, column and row settings all go; the column widths stay.
        const int cols = g.cols();
        std::vector<int> widths;
        for (int c = 0; c < cols; ++c) widths.push_back(g.column(c).width);
        g.clear(g.rows(), cols, 0);
        clearedRows = g.rows();
        for (int c = 0; c < cols; ++c) g.setColWidth(c, widths[size_t(c)]);
    });
    step('B', -1, [&] { g.setMergeCells(0); });
    step('C', -1, [&] { g.setOutlineBar(0); });
    step('D', -1, [&] {
        if (g.rows() < g.cols()) {
            g.setRows(g.cols());
            phase = 'E';
        }
    });
    phase = 'F';
    for (int c = 1; c < g.cols() && !runner.aborted(); ++c) {
        runner.step([&] { g.setColSort(c, SortNone); });
        step('G', c, [&] { g.setColAlignment(c, AlignGeneral); });
        step('H', c, [&] { g.setColData(c, 0); });
        step('I', c, [&] { g.setColDataType(c, TypeNone); });
        step('J', c, [&] { g.setColFormat(c, QString()); });
        step('K', c, [&] { g.setMergeCol(c, false); });
        step('L', c, [&] { g.setColHidden(c, false); });
    }
    phase = 'M';
    phaseNumber = -1;
    for (int r = std::max(1, clearedRows); r < g.rows() && !runner.aborted(); ++r) {
        runner.step([&] { g.setIsSubtotal(r, false); });
        step('N', r, [&] { g.setRowData(r, 0); });
        step('O', r, [&] { g.setRowHidden(r, false); });
    }
    // An empty grid has no heading row to size.
    step('P', -1, [&] {
        if (g.rows() > 0) g.setRowHeight(0, kHeadingRowHeight);
    });
    // Redraw comes back even after Abort: the grid's views then show the cleared grid.
    phase = 'Q';
    phaseNumber = -1;
    StepRunner last(boxText);
    last.step([&] { g.setRedraw(redraw); });
}

// --- row kinds ---------------------------------------------------------------------------------------------------

void FlexMarkHeadingRow(ReportGrid& g, long row) { g.setRowData(I(row), GridRowHeading); }
void FlexMarkSubtotalRow(ReportGrid& g, long row) {
    g.setIsSubtotal(I(row), true);
    g.setRowData(I(row), GridRowSubtotal);
}
void FlexMarkTotalRow(ReportGrid& g, long row) {
    g.setIsSubtotal(I(row), true);
    g.setRowData(I(row), GridRowTotal);
}
void FlexMarkGroupCaptionRow(ReportGrid& g, long row) { g.setRowData(I(row), GridRowGroupCaption); }
void FlexMarkPartOfBelowRow(ReportGrid& g, long row) {
    static_assert(GridRowPartOfBelow == kGridRowPartOfBelow);
    g.setRowData(I(row), GridRowPartOfBelow);
}
void FlexMarkNotTotalledRow(ReportGrid& g, long row) { g.setRowData(I(row), GridRowNotTotalled); }
void FlexMarkPartOfAboveRow(ReportGrid& g, long row) { g.setRowData(I(row), GridRowPartOfAbove); }
void FlexMarkTotalsSpacerRow(ReportGrid& g, long row) { g.setRowData(I(row), GridRowTotalsSpacer); }
bool FlexIsHeadingRow(const ReportGrid& g, long row) { return RowKind(g, row) == GridRowHeading; }
bool FlexIsSubtotalRow(const ReportGrid& g, long row) { return RowKind(g, row) == GridRowSubtotal; }
bool FlexIsTotalRow(const ReportGrid& g, long row) { return RowKind(g, row) == GridRowTotal; }
bool FlexIsGroupCaptionRow(const ReportGrid& g, long row) { return RowKind(g, row) == GridRowGroupCaption; }
void FlexMarkBlockCaptionRow(ReportGrid& g, long row) {
    static_assert(GridRowBlockCaption == kGridRowBlockCaption);
    g.setRowData(I(row), GridRowBlockCaption);
    for (int c = 1; c < g.cols(); ++c) g.setBold(I(row), c, true);
}
bool FlexIsBlockCaptionRow(const ReportGrid& g, long row) { return RowKind(g, row) == GridRowBlockCaption; }
void FlexMarkBlockHeadingRow(ReportGrid& g, long row) {
    static_assert(GridRowBlockHeading == kGridRowBlockHeading);
    g.setRowData(I(row), GridRowBlockHeading);
    // As the heading row's titles are set (report::SetHeadingCell): centred, each title underlined.
    for (int c = 1; c < g.cols(); ++c) {
        if (g.text(I(row), c).trimmed().isEmpty()) continue;
        g.setAlignment(I(row), c, AlignCenterTop);
        g.setUnderline(I(row), c, true);
    }
}

// One place a record: the role, then the captions, separated by the unit separator; places separated by the record
// separator.
namespace {
constexpr QChar kPlaceSeparator(0x1e), kPathSeparator(0x1f);
QString PlaceText(char role, const QStringList& path) {
    return QString(QLatin1Char(role)) + kPathSeparator + path.join(kPathSeparator);
}
}  // namespace

void FlexAddRowGroupPlace(ReportGrid& g, long row, char role, const QStringList& path) {
    if (row < 1 || row >= g.rows() || path.isEmpty()) return;
    const QString place = PlaceText(role, path);
    const QString kept = g.cellData(I(row), 0).toString();
    if (kept.isEmpty()) {
        g.setCellData(I(row), 0, place);
        return;
    }
    for (const QString& p : kept.split(kPlaceSeparator))
        if (p.compare(place, Qt::CaseInsensitive) == 0) return;
    g.setCellData(I(row), 0, kept + kPlaceSeparator + place);
}

std::vector<GridGroupPlace> FlexRowGroupPlaces(const ReportGrid& g, long row) {
    std::vector<GridGroupPlace> places;
    if (row < 1 || row >= g.rows() || g.cols() < 1) return places;
    const QString kept = g.cellData(I(row), 0).toString();
    if (kept.isEmpty()) return places;
    for (const QString& p : kept.split(kPlaceSeparator)) {
        QStringList parts = p.split(kPathSeparator);
        if (parts.size() < 2 || parts[0].size() != 1) continue;
        const char role = parts[0][0].toLatin1();
        if (role != GroupHeading && role != GroupLine && role != GroupTotal) continue;
        parts.removeFirst();
        places.push_back({role, parts});
    }
    return places;
}

// --- selection ---------------------------------------------------------------------------------------------------

GridSelection FlexGetSelection(const ReportGrid& g) {
    return {g.currentRow(), g.currentCol(), g.rowSel(), g.colSel()};
}

void FlexRestoreSelection(ReportGrid& g, const GridSelection& s) {
    if (s.row < 0 || s.col < 0 || g.rows() == 0 || g.cols() == 0) {
        g.setCurrentCell(-1, -1);
        return;
    }
    FlexSetSelection(g, s.row, s.col, s.rowSel < 0 ? s.row : s.rowSel, s.colSel < 0 ? s.col : s.colSel);
}

void FlexSetSelection(ReportGrid& g, long row, long col, long rowSel, long colSel) {
    if (g.rows() == 0 || g.cols() == 0) return;
    auto r = [&](long v) { return static_cast<int>(std::clamp<long>(v, 0, g.rows() - 1)); };
    auto c = [&](long v) { return static_cast<int>(std::clamp<long>(v, 0, g.cols() - 1)); };
    g.select(r(row), c(col), r(rowSel), c(colSel));
}

void FlexSelRowRange(const ReportGrid& g, long& first, long& last) {
    if (g.currentRow() < 0) {
        first = 1;
        last = g.rows() - 1;
        return;
    }
    first = g.currentRow();
    last = g.rowSel() < 0 ? g.currentRow() : g.rowSel();
}

void FlexSelColRange(const ReportGrid& g, long& first, long& last) {
    if (g.currentCol() < 0) {
        first = 1;
        last = g.cols() - 1;
        return;
    }
    first = g.currentCol();
    last = g.colSel() < 0 ? g.currentCol() : g.colSel();
}

bool FlexIsRangeSelected(const ReportGrid& g) {
    if (g.currentRow() < 0 || g.currentCol() < 0) return false;
    return g.rowSel() != g.currentRow() || g.colSel() != g.currentCol();
}

bool FlexIsWholeGridSelected(const ReportGrid& g) {
    if (g.currentRow() < 0 || g.currentCol() < 0) return false;
    return g.currentRow() <= g.fixedRows() && g.currentCol() <= g.fixedCols() && g.rowSel() == g.rows() - 1 &&
           g.colSel() == g.cols() - 1;
}

int FlexFirstOutputCol(const ReportGrid& g) { return g.fixedCols() == 1 ? 1 : 0; }

void FlexSelectAllCells(ReportGrid& g) {
    if (g.rows() < 1 || g.cols() < 1) return;
    const int firstCol = g.fixedCols() == 1 && g.cols() > 1 ? 1 : 0;
    g.select(0, firstCol, g.rows() - 1, g.cols() - 1);
}

long FlexNearestVisibleRow(const ReportGrid& g, long row) {
    if (g.rows() == 0) return 0;
    for (long r = std::max(row, 0L); r < g.rows(); ++r)
        if (!g.rowHidden(I(r))) return r;
    for (long r = std::min<long>(row, g.rows()) - 1; r >= 1; --r)
        if (!g.rowHidden(I(r))) return r;
    return 0;
}

// --- hiding, sizes, freezing -------------------------------------------------------------------------------------

bool FlexIsColumnHidden(const ReportGrid& g, long col) {
    return g.column(I(col)).hidden || g.colWidth(I(col)) <= kNarrowCol;
}

bool FlexIsRowHidden(const ReportGrid& g, long row) { return g.rowHidden(I(row)) || g.rowHeight(I(row)) < kLowRow; }

void FlexHideRows(ReportGrid& g, long firstRow, long lastRow, bool hide) {
    long a = std::max(0L, std::min(firstRow, lastRow)), b = std::min<long>(std::max(firstRow, lastRow), g.rows() - 1);
    g.setRedraw(false);
    for (long r = a; r <= b; ++r) {
        if (hide && !FlexIsRowHidden(g, r)) {
            // The hidden mark alone hides the row; its height is kept for when it is shown again.
            g.setRowHidden(I(r), true);
        } else if (!hide && FlexIsRowHidden(g, r)) {
            g.setRowHidden(I(r), false);
            g.setRowHeight(I(r), -1);
        }
    }
    g.setRedraw(true);
}

void FlexHideCols(ReportGrid& g, long firstCol, long lastCol, bool hide) {
    long a = std::max(0L, std::min(firstCol, lastCol)), b = std::min<long>(std::max(firstCol, lastCol), g.cols() - 1);
    g.setRedraw(false);
    for (long c = a; c <= b; ++c) {
        if (hide && !FlexIsColumnHidden(g, c)) {
            g.setColWidth(I(c), 0);
        } else if (!hide && FlexIsColumnHidden(g, c)) {
            if (g.column(I(c)).hidden) g.setColHidden(I(c), false);
            FlexAutoSizeCol(g, c);
        }
    }
    g.setRedraw(true);
}

namespace {
thread_local bool unmeasuredColumns = false;
}

UnmeasuredColumnsScope::UnmeasuredColumnsScope() : previous_(unmeasuredColumns) { unmeasuredColumns = true; }
UnmeasuredColumnsScope::~UnmeasuredColumnsScope() { unmeasuredColumns = previous_; }
bool UnmeasuredColumnsScope::active() { return unmeasuredColumns; }

namespace {

// A number pattern whose texts, within one section, grow wider with the size of the value: digit placeholders,
// separators, percent, brackets, signs, the currency sign and blanks, and no optional digit after the point (those
// drop trailing zeros, so a smaller value may show more digits). Quoted and escaped literals, text patterns and
// named formats are left to the full measure.
bool WidensWithValue(const QString& pattern) {
    bool afterPoint = false;
    for (QChar ch : pattern) {
        switch (ch.unicode()) {
        case u';':
            afterPoint = false;
            break;
        case u'.':
            afterPoint = true;
            break;
        case u'#':
            if (afterPoint) return false;
            break;
        case u'0': case u',': case u'%': case u'(': case u')': case u'$': case u' ': case u'-': case u'+':
            break;
        default:
            return false;
        }
    }
    return true;
}

// The formatted cells of a column whose texts grow with their values, measured by the one value of each kind that
// shows the widest text: the largest of each sign (the pattern's section follows the sign), in plain and in bold.
// Every other value of a kind shows as many digits and separators or fewer, so its text is no wider.
class WidestValues {
public:
    explicit WidestValues(const QString& pattern) : pattern_(pattern) {}
    // Takes a value below 1E+15; false for a value it does not take.
    bool take(double v, bool bold) {
        if (!std::isfinite(v) || std::abs(v) >= 1e15) return false;
        const int kind = v < 0 ? 0 : v > 0 ? 1 : std::signbit(v) ? 2 : 3;
        Slot& s = slots_[bold ? 1 : 0][kind];
        if (!s.used || std::abs(v) > std::abs(s.value)) s = {true, v};
        return true;
    }
    double widest() const {
        double w = 0;
        for (int b = 0; b < 2; ++b)
            for (const Slot& s : slots_[b])
                if (s.used) w = std::max(w, platform::TextTwips(Format(s.value, pattern_), b == 1));
        return w;
    }

private:
    struct Slot {
        bool used = false;
        double value = 0;
    };
    const QString& pattern_;
    Slot slots_[2][4];
};

// What the fitting of one column gathers from the rows: the widest shown text, and for a column measured by its
// widest values those values.
class ColumnFit {
public:
    ColumnFit(const ReportGrid& g, int c)
        : c_(c), column_(g.column(c)), widestValues_(column_.format), fixedRows_(g.fixedRows()),
          gridScale_(SizeScale(g.font().size)) {
        // Numbers in the grid font, measured with the built-in metrics where digits measure alike: by the widest
        // values.
        const NumberSettings& numbers = numberSettings();
        const QString numberCharacters = QString(numbers.thousands) + numbers.decimal + QStringLiteral("%()$ -+");
        byWidestValues_ = !unmeasuredColumns && !column_.format.isEmpty() && MeasuresWithBuiltInMetrics() &&
                          WidensWithValue(column_.format) && BuiltInDigitsMeasureAlike(numberCharacters, false) &&
                          BuiltInDigitsMeasureAlike(numberCharacters, true);
    }
    int column() const { return c_; }

    void take(const ReportGrid& g, int r, const QString& text, const GridCellLook& cell) {
        if (text.isEmpty()) return;  // an empty cell shows nothing
        const bool shownAsWritten = r < fixedRows_ || column_.format.isEmpty();
        const bool gridFont = cell.fontName.isEmpty() && cell.fontSize <= 0;
        if (shownAsWritten && gridFont) {
            const QChar* data = text.constData();
            Measured& m = measured_[(reinterpret_cast<quintptr>(data) >> 4) % measured_.size()];
            if (m.data != data || m.size != text.size() || m.bold != cell.bold())
                m = {data, text.size(), cell.bold(), platform::TextTwips(text, cell.bold()) * gridScale_};
            widest_ = std::max(widest_, m.twips);
            return;
        }
        if (byWidestValues_ && gridFont) {
            const std::optional<double> v = ParseRegionalNumber(text);
            if (!v) {
                widest_ = std::max(widest_, platform::TextTwips(text, cell.bold()) * gridScale_);  // shown as written
                return;
            }
            if (widestValues_.take(*v, cell.bold())) return;
        }
        widest_ = std::max(widest_, TextTwips(g, r, c_, g.displayText(r, c_)));
    }

    int width() const {
        double widest = widest_;
        if (byWidestValues_) widest = std::max(widest, widestValues_.widest() * gridScale_);
        return FittedWidth(widest);
    }

private:
    // Cells that hold one shared string (a date, a payee's name, a caption written on many rows) are measured once:
    // while the grid stays as it is, the same characters of a cell's own text are the same text.
    struct Measured {
        const QChar* data = nullptr;
        qsizetype size = 0;
        bool bold = false;
        double twips = 0;
    };
    int c_;
    const GridColumn& column_;
    WidestValues widestValues_;
    int fixedRows_;
    double gridScale_;  // the grid font's size against the size of the measures
    bool byWidestValues_ = false;
    double widest_ = 0;
    std::array<Measured, 64> measured_{};
};

// Fits the columns in one pass over the rows: a row's cells lie side by side, so the pass reads each row once
// rather than once a column.
void FitColumns(ReportGrid& g, int firstCol, int lastCol) {
    std::vector<ColumnFit> fits;
    fits.reserve(size_t(std::max(0, lastCol - firstCol + 1)));
    for (int c = firstCol; c <= lastCol; ++c) fits.emplace_back(g, c);
    constexpr int kAhead = 2;  // the cells of a row this far ahead are asked for before they are read
    for (int r = 0; !unmeasuredColumns && r < g.rows(); ++r) {
        if (r + kAhead < g.rows()) {
            const QString* ahead = g.row(r + kAhead).texts.data();
            for (const ColumnFit& fit : fits) __builtin_prefetch(ahead + fit.column());
        }
        const GridRow& row = g.row(r);
        if (row.hidden) continue;
        for (ColumnFit& fit : fits) {
            const int c = fit.column();
            fit.take(g, r, row.texts[static_cast<size_t>(c)], g.look(r, c));
        }
    }
    for (const ColumnFit& fit : fits) g.setColWidth(fit.column(), fit.width());
}

}  // namespace

void FlexAutoSizeCol(ReportGrid& g, long col) {
    const int c = I(col);
    g.column(c);  // raises outside the grid
    FitColumns(g, c, c);
}

void FlexWidenColToSubtotals(ReportGrid& g, long col) {
    std::vector<int> rows;
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        if (g.isSubtotal(r)) rows.push_back(r);
    FlexWidenColToRows(g, col, rows);
}

bool FlexWidenColToRows(ReportGrid& g, long col, const std::vector<int>& rows) {
    const int c = I(col);
    if (unmeasuredColumns || c < 0 || c >= g.cols() || FlexIsColumnHidden(g, col)) return false;
    double widest = 0;
    for (int r : rows)
        if (r >= 0 && r < g.rows() && !g.rowHidden(r))
            widest = std::max(widest, TextTwips(g, r, c, g.displayText(r, c)));
    if (widest <= 0) return false;
    const int wanted = FittedWidth(widest);
    if (g.colWidth(c) >= wanted) return false;
    g.setColWidth(c, wanted);
    return true;
}

bool FlexCellTextFits(const ReportGrid& g, long row, long col) {
    const int r = I(row), c = I(col);
    return TextTwips(g, r, c, g.displayText(r, c)) + kCellMarginsTwips <= g.colWidth(c);
}

void FlexAutoSizeColRange(ReportGrid& g, long firstCol, long lastCol) {
    const long first = std::max(0L, std::min(firstCol, lastCol));
    const long last = std::min(std::max(firstCol, lastCol), long(g.cols()) - 1);
    if (first <= last) FitColumns(g, I(first), I(last));
}

void FlexAutoSizeAllCols(ReportGrid& g) { FlexAutoSizeColRange(g, 0, g.cols() - 1); }

void FlexFreezeRows(ReportGrid& g, long n) { g.setFrozenRows(I(n)); }

void FlexFreezeCols(ReportGrid& g, long n) { g.setFixedCols(I(n + 1)); }

long FlexCentreLeft(const ReportGrid& g, long innerWidth) {
    long widths = 0;
    for (int c = 0; c < g.cols(); ++c)
        if (!g.column(c).hidden) widths += g.colWidth(c);
    const long left = (innerWidth - widths - 510) / 2;
    return left < 1 ? 0 : left;
}

void FlexRemoveBlankRows(ReportGrid& g, long firstRow, long lastRow, long firstCol, long lastCol) {
    long row = std::max(0L, std::min(firstRow, lastRow));
    long last = std::max(firstRow, lastRow);
    const long c1 = std::max(0L, std::min(firstCol, lastCol)), c2 = std::max(firstCol, lastCol);
    while (row <= last && row < g.rows()) {
        bool blank = true;
        for (long c = c1; c <= c2 && c < g.cols() && blank; ++c)
            if (!FlexIsColumnHidden(g, c) && !g.text(I(row), I(c)).trimmed().isEmpty()) blank = false;
        if (blank) {
            g.removeItem(I(row));
            --last;  // the range keeps to the rows it held
        } else {
            ++row;
        }
    }
}

// --- lines and total lines ---------------------------------------------------------------------------------------

void FlexSetBottomBorder(ReportGrid& g, int width) {
    if (g.currentRow() < 0 || g.currentCol() < 0) return;
    const uint8_t border = width == BorderDouble ? BorderDouble : width > 0 ? BorderSingle : BorderNone;
    g.forRange(g.currentRow(), g.currentCol(), g.rowSel(), g.colSel(), [border](GridCell& c) { c.border = border; });
}

void FlexSetTopBorder(ReportGrid& g, int width) {
    if (g.currentRow() < 0 || g.currentCol() < 0) return;
    const uint8_t border = width > 0 ? BorderSingle : BorderNone;
    g.forRange(g.currentRow(), g.currentCol(), g.rowSel(), g.colSel(),
               [border](GridCell& c) { c.topBorder = border; });
}

void FlexSetUnderlineRange(ReportGrid& g, long row, long firstCol, long lastCol, bool on) {
    const uint8_t border = on ? BorderSingle : BorderNone;
    g.forRange(I(row), I(firstCol), I(row), I(lastCol), [border](GridCell& c) { c.border = border; });
}

void FlexSetOverlineRange(ReportGrid& g, long row, long firstCol, long lastCol, bool on) {
    const uint8_t border = on ? BorderSingle : BorderNone;
    g.forRange(I(row), I(firstCol), I(row), I(lastCol), [border](GridCell& c) { c.topBorder = border; });
}

void FlexDoubleUnderline(ReportGrid& g, long rowBelow, long firstCol, long lastCol, bool on) {
    const long row = rowBelow - 1;
    if (row < 0 || row >= g.rows()) return;
    const long a = firstCol < 0 ? 0 : firstCol, b = lastCol < 0 ? g.cols() - 1 : lastCol;
    const long step = a <= b ? 1 : -1;
    for (long c = a;; c += step) {
        if (c > 0 && c < g.cols()) g.setBorder(I(row), I(c), on ? BorderDouble : BorderNone);
        if (c == b) break;
    }
}

void FlexCellBorder(ReportGrid& g, long row1, long col1, long row2, long col2, int left, int top, int right,
                    int bottom, int vertical, int horizontal) {
    if (row1 > row2) std::swap(row1, row2);
    if (col1 > col2) std::swap(col1, col2);
    if (row1 < 0 || col1 < 0 || row2 >= g.rows() || col2 >= g.cols()) return;
    // One edge of the cells r1..r2, c1..c2 gets the width; the facing edge of the cell beyond it (when there is one)
    // is cleared, so that the line between them is drawn once.
    auto edge = [&g](long r1, long c1, long r2, long c2, int e, int width) {
        if (width < 0 || r1 > r2 || c1 > c2) return;
        g.forRange(I(r1), I(c1), I(r2), I(c2), [e, width](GridCell& c) { c.setEdge(e, width); });
        const int facing = (e + 2) % 4;
        const long dr = e == EdgeTop ? -1 : e == EdgeBottom ? 1 : 0, dc = e == EdgeLeft ? -1 : e == EdgeRight ? 1 : 0;
        const long fr1 = std::max(r1 + dr, 0L), fr2 = std::min(r2 + dr, long(g.rows()) - 1);
        const long fc1 = std::max(c1 + dc, 0L), fc2 = std::min(c2 + dc, long(g.cols()) - 1);
        if (fr1 > fr2 || fc1 > fc2) return;
        g.forRange(I(fr1), I(fc1), I(fr2), I(fc2), [facing](GridCell& c) { c.setEdge(facing, 0); });
    };
    edge(row1, col1, row2, col2 - 1, EdgeRight, vertical);
    edge(row1, col1, row2 - 1, col2, EdgeBottom, horizontal);
    edge(row1, col1, row2, col1, EdgeLeft, left);
    edge(row1, col2, row2, col2, EdgeRight, right);
    edge(row1, col1, row1, col2, EdgeTop, top);
    edge(row2, col1, row2, col2, EdgeBottom, bottom);
}

void FlexSetRangeUnderline(ReportGrid& g, long row, long firstCol, long lastCol, bool on) {
    g.forRange(I(row), I(firstCol), I(row), I(lastCol), [on](GridCell& c) {
        if (on) c.flags |= 2;
        else c.flags &= static_cast<uint8_t>(~2);
    });
}

void FlexUnderlineTotals(ReportGrid& g, bool on) {
    const std::vector<int> cols = TotalsColumns(g);
    if (cols.empty()) return;
    g.setRedraw(false);
    // A hidden total row draws nothing (its lines would rule off rows the user does not see as totalled), and an
    // empty cell of a totals column gets no line: there is no total under it.
    for (int r = 1; r < g.rows(); ++r) {
        if (!g.isSubtotal(r) && !FlexIsTotalRow(g, r)) continue;
        if (FlexIsRowHidden(g, r)) continue;
        for (int c : cols) {
            if (g.text(r, c).trimmed().isEmpty()) continue;
            if (g.isSubtotal(r) || FlexIsTotalRow(g, r)) g.setBorder(r - 1, c, on ? BorderSingle : 0);
            if (FlexIsTotalRow(g, r)) g.setBorder(r, c, on ? BorderDouble : 0);
        }
    }
    g.setRedraw(true);
}

void FlexRemoveTotalUnderlines(ReportGrid& g) {
    if (g.rows() < 2 || g.cols() < 1) return;
    g.setRedraw(false);
    g.forRange(1, 0, g.rows() - 1, g.cols() - 1, [](GridCell& c) { c.border = BorderNone; });
    g.setRedraw(true);
}

void FlexClearUnderlines(ReportGrid& g) {
    if (g.rows() < 2 || g.cols() < 2) return;
    g.setRedraw(false);
    // A block's own heading line keeps its titles' underlines, as the heading row does.
    for (int r = 1; r < g.rows(); ++r) {
        if (g.isBlockHeading(r)) continue;
        g.forRange(r, 1, r, g.cols() - 1, [](GridCell& c) {
            c.flags &= ~2;
            c.border = BorderNone;
        });
    }
    g.setRedraw(true);
}

void FlexBoldTotals(ReportGrid& g, bool on) {
    if (g.cols() < 2) return;
    for (int r = 1; r < g.rows(); ++r)
        if (g.isSubtotal(r)) g.forRange(r, 1, r, g.cols() - 1, [on](GridCell& c) {
                if (on) c.flags |= 1;
                else c.flags &= ~1;
            });
}

void FlexShadeTotals(ReportGrid& g, bool on, long colour) {
    if (g.cols() < 2) return;
    const int32_t back = on ? static_cast<int32_t>(colour) : -1;
    for (int r = 1; r < g.rows(); ++r)
        if (g.isSubtotal(r)) g.forRange(r, 1, r, g.cols() - 1, [back](GridCell& c) { c.backColor = back; });
}

void FlexRemoveSingleLineSubtotals(ReportGrid& g, bool on) {
    const std::vector<int> totals = TotalsColumns(g);
    if (totals.empty()) return;
    for (int r = 1; r < g.rows(); ++r) {
        if (!g.isSubtotal(r) || FlexIsTotalRow(g, r)) continue;
        const bool same = std::all_of(totals.begin(), totals.end(), [&](int c) { return SameTotal(g, r - 1, r, c); });
        if (!same) continue;
        g.setRowHidden(g.isSubtotal(r - 1) ? r - 1 : r, on);
    }
}

void FlexShowOnlyTotalLines(ReportGrid& g, bool on) {
    for (int r = 1; r < g.rows(); ++r)
        if (!g.isSubtotal(r) && !g.isBlockCaption(r) && !g.isBlockHeading(r)) g.setRowHidden(r, on);
}

long FlexFindSubtotalBelow(const ReportGrid& g, long row) {
    for (long r = std::max(row, 0L); r < g.rows(); ++r)
        if (g.isSubtotal(I(r))) return r;
    return 0;
}

// --- cells and other grids ---------------------------------------------------------------------------------------

long FlexFirstEmptyRow(const ReportGrid& g, long col) {
    for (long r = 1; r < g.rows(); ++r)
        if (g.text(I(r), I(col)).isEmpty()) return r;
    return g.rows();
}

void FlexTransposeCopy(const ReportGrid& source, ReportGrid& target) {
    target.setRows(source.cols());
    target.setCols(source.rows());
    for (int r = 0; r < source.rows(); ++r)
        for (int c = 0; c < source.cols(); ++c) target.setText(c, r, source.text(r, c));
}

void FlexCopyColumnFrom(const ReportGrid& source, ReportGrid& target, long sourceCol, long targetCol, long sourceRow,
                        long targetRow) {
    if (target.rows() < source.rows()) target.setRows(source.rows());
    if (target.cols() < targetCol + 1) target.setCols(I(targetCol + 1));
    for (long r = std::max(sourceRow, 0L), t = targetRow; r < source.rows(); ++r, ++t) {
        if (t < 0) continue;
        if (t >= target.rows()) target.setRows(I(t + 1));
        target.setText(I(t), I(targetCol), source.text(I(r), I(sourceCol)));
    }
}

void FlexSwapCells(ReportGrid& g, long row1, long col1, long row2, long col2) {
    const auto inside = [&](long r, long c) { return r >= 0 && r < g.rows() && c >= 0 && c < g.cols(); };
    if (!inside(row1, col1) || !inside(row2, col2)) return;
    const QString first = g.text(I(row1), I(col1));
    g.setText(I(row1), I(col1), g.text(I(row2), I(col2)));
    g.setText(I(row2), I(col2), first);
}

// --- clipboard and sums ------------------------------------------------------------------------------------------

QString FlexSelectionText(const ReportGrid& g, const CopiedCellText& cellText) {
    if (g.currentRow() < 0 || g.currentCol() < 0) return QString();
    int r1, c1, r2, c2;
    SelectionBounds(g, r1, c1, r2, c2);
    QStringList lines;
    for (int r = r1; r <= r2; ++r) {
        QStringList cells;
        for (int c = c1; c <= c2; ++c) cells << (cellText ? cellText(g, r, c) : g.displayText(r, c));
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\r'));
}

void TextToClipboard(const QString& text) {
    if (const auto setText = guiHooks().setClipboardText) setText(text);
}

void FlexCopyToClipboard(const ReportGrid& g, const CopiedCellText& cellText) {
    if (g.currentRow() < 0 || g.currentCol() < 0) return;
    ui().setWaitCursor(true);
    TextToClipboard(FlexSelectionText(g, cellText));
    ui().setWaitCursor(false);
}

void FlexCountVisibleRows(const ReportGrid& g, const QString& title) {
    long first = 0, last = 0;
    FlexSelRowRange(g, first, last);
    long count = 0;
    for (long r = std::min(first, last); r <= std::max(first, last) && r < g.rows(); ++r)
        if (r >= 0 && !g.rowHidden(I(r))) ++count;
    ui().messageBox({title + QStringLiteral(" is ") + Format(count, QStringLiteral("#,###")), title});
}

void SubtotalSelection(const ReportGrid& g) {
    long r1 = 0, r2 = 0, c1 = 0, c2 = 0;
    FlexSelRowRange(g, r1, r2);
    FlexSelColRange(g, c1, c2);
    double sum = 0;
    for (long r = std::min(r1, r2); r <= std::max(r1, r2) && r < g.rows(); ++r) {
        if (r < 0 || g.rowHidden(I(r)) || g.rowHeight(I(r)) <= 0) continue;
        for (long c = std::min(c1, c2); c <= std::max(c1, c2) && c < g.cols(); ++c) {
            if (c < 0 || g.column(I(c)).hidden) continue;
            sum += CellAmount(g.text(I(r), I(c)));
        }
    }
    const QString value = Format(sum, QStringLiteral("#,###.00"));
    AskCopy(QStringLiteral("Subtotal"),
            QStringLiteral("Subtotal is ") + kCrLf + value + kCrLf + kCrLf + QStringLiteral("Copy subtotal to clipboard?"),
            value);
}

void DifferenceOfCells(const ReportGrid& g) {
    if (g.currentRow() < 0 || g.currentCol() < 0) return;
    int top, left, bottom, right;
    SelectionBounds(g, top, left, bottom, right);
    // The amounts of the last column (of a one-column selection: of the last row) are taken from the others.
    double first = 0, second = 0;
    for (int r = top; r <= bottom; ++r) {
        if (g.rowHidden(r) || g.rowHeight(r) <= 0) continue;
        for (int c = left; c <= right; ++c) {
            if (FlexIsColumnHidden(g, c)) continue;
            const double v = CellAmount(g.text(r, c));
            const bool last = left == right ? r == bottom : c == right;
            (last ? second : first) += v;
        }
    }
    const QString fmt = QStringLiteral("#,###.00");
    const QString value = Format(first - second, fmt);
    AskCopy(QStringLiteral("Difference"),
            QStringLiteral("Difference between ") + kCrLf + Format(first, fmt) + QStringLiteral(" and ") + kCrLf +
                Format(second, fmt) + QStringLiteral(" is ") + kCrLf + value + kCrLf + kCrLf +
                QStringLiteral("Copy difference to clipboard?"),
            value);
}

}  // namespace platform
