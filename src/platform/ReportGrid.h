#pragma once
// The report grid model: a spreadsheet-like table of cells that the report engines write and every export, print
// and grid tool reads. No widget in it; platform/ui/ReportGridView shows it.
//
// Geometry: rows 0..rows()-1 and columns 0..cols()-1; the first fixedRows() rows and fixedCols() columns are the
// headings. A cell holds its text as written (text()), an optional data value (cellData()) and its own format
// (alignment, bold, underline, colours, the lines under and over it, the frame lines on its edges: its look()).
//
// Storage: a cell costs its text and little more. A row keeps its texts side by side; the looks of its cells only
// once one of them has a look other than the plain one (as an index into the grid's table of distinct looks); the
// data values only of the cells that have one. A text written into a column where the same short text was written
// shortly before shares that text's characters (implicit sharing), so that a column of repeated dates, numbers or
// names holds each of them once. A copy of the grid (copyFrom: the print document's) shares the rows themselves
// until either grid changes one: that grid then copies them first (copy on write), the other keeps them as they
// stood. The columns, the table of looks and the cache of shared texts are each grid's own. The column's number
// format (colFormat) changes only what is shown (displayText()); the numeric value of a cell is read from its text
// (value()).
//
// Subtotals: subtotal() inserts total rows below each group of detail rows (a group is a run of detail rows with
// the same text in the group column, not crossing another subtotal row), a grand total at the end; a subtotal row
// that already stands for the same group is reused, so several columns total into the same rows.
//
// Blocks: a row whose data is kGridRowBlockCaption opens a block that runs to the next such row (a report over
// several year-ends shows each year so, under a caption row that names it). Nothing adds across a block caption:
// subtotal() ends every group at it and gives each block its own grand total, the outline group of a subtotal row
// ends at it, and sorting sorts the rows of each block among themselves, the captions staying where they are. A
// grid without block captions is one block, as before. Right under a caption a block may have a heading line of
// its own (kGridRowBlockHeading): the titles of its columns where they differ from the grid's heading row (a year
// whose date columns are other months). It is shown as written, never formatted as a number, added into a total or
// sorted away from under its caption.
//
// Notifications: an observer hears about cell, row and column changes so that a view stays in step; with
// setRedraw(false) they are held back and one reset is sent when drawing is switched on again.
//
// File format (saveGrid/loadGrid), UTF-8 text, one record per line, fields separated by one blank:
//   ORBISK-GRID 3
//   size <rows> <cols> <fixedRows> <fixedCols>
//   grid <wordWrap 0|1> <mergeCells> <editable> <defaultRowHeight> <defaultColWidth>
//   font <name> <size> <bold 0|1> <italic 0|1> <foreColor> <backColor>
//   col <c> <key> <width> <hidden> <alignment> <dataType> <format> <sort> <merge> <data>
//   row <r> <height> <hidden> <outlineLevel> <isSubtotal> <subtotalGroup> <data>
//   cell <r> <c> <text> <data> <alignment> <flags> <backColor> <foreColor> <border> <fontName> <fontSize>
//        <fontWidth> <topBorder> <floodPercent> <floodColor> <edges>
//   end
// A grid whose cells draw no frame line is written as version 3, without the last field, so that it reads as it
// always did; a grid with frame lines is version 4. Version 1 files (cells without the last six fields) and
// version 2 files (without the flood fields) still load.
// Only columns, rows and cells that differ from the defaults are written. Texts are escaped: "\\" backslash,
// "\s" blank, "\t" TAB, "\n" LF, "\r" CR, "\e" the empty text. Data values: "-" none, "i<integer>", "d<double
// written to read back exactly>", "s<escaped text>". Flags: 1 bold, 2 underline, 4 italic. Colours as decimal numbers (-1 =
// none). Loading checks the header, the version, every count and index, and fails with a RuntimeError naming the
// line; sizes beyond kMaxRows x kMaxCols are refused. Since only what differs from the defaults is written, a
// small file could declare an enormous grid: loading refuses a file above kMaxFileBytes, and a declared size of
// more cells than kMaxLoadCells or than kBaseLoadCells + kCellsPerFileByte for every byte of the file, before it
// allocates anything.
#include <QString>
#include <QVariant>
#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {

// Cell alignments (the values the report code stores).
enum GridAlignment : int {
    AlignLeftTop = 0, AlignLeftCenter = 1, AlignLeftBottom = 2, AlignCenterTop = 3, AlignCenterCenter = 4,
    AlignCenterBottom = 5, AlignRightTop = 6, AlignRightCenter = 7, AlignRightBottom = 8, AlignGeneral = 9
};
// Column data types.
enum GridDataType : int { TypeNone = 0, TypeSingle = 4, TypeDouble = 5, TypeDate = 7, TypeString = 8 };
// Column sort codes.
enum GridSort : int {
    SortNone = 0, SortGenericAscending = 1, SortGenericDescending = 2, SortNumericAscending = 3,
    SortNumericDescending = 4, SortStringNoCaseAscending = 5, SortStringNoCaseDescending = 6,
    SortStringAscending = 7, SortStringDescending = 8
};
// Subtotal functions.
enum GridSubtotal : int { SubtotalClear = 0, SubtotalSum = 2, SubtotalCount = 3, SubtotalAverage = 5,
                          SubtotalMax = 6, SubtotalMin = 7 };
// Bottom borders: single line and the double line.
enum GridBorder : int { BorderNone = 0, BorderSingle = 1, BorderDouble = 100 };
// The four edges of a cell, each of which may carry a frame line (GridCellLook::edges).
enum GridEdge : int { EdgeLeft = 0, EdgeTop = 1, EdgeRight = 2, EdgeBottom = 3 };
// The widest frame line, in pixels (a printed pixel is 15 twips).
inline constexpr int kMaxEdgeWidth = 3;

// The data of a cell whose text is a spreadsheet formula over other cells (written live by the workbook export).
inline constexpr const char* kFormulaCellMark = "formula";
// The row data of a line whose amounts the line below it adds (a security's purchases and sales above the
// security's own line): shown, but no subtotal or grand total adds it again.
inline constexpr int kGridRowPartOfBelow = 5;
// The row data of a block's caption row (see Blocks above).
inline constexpr int kGridRowBlockCaption = 6;
// The row data of a block's own heading line (see Blocks above).
inline constexpr int kGridRowBlockHeading = 10;

// What a cell shows beside its text: alignment, font, colours, borders and flood bar. Cells that look alike share
// one entry of the grid's table of looks; most cells of a report have the plain look (every field at its default)
// and their rows keep no look at all.
struct GridCellLook {
    int8_t alignment = -1;  // -1: the column's alignment
    uint8_t flags = 0;      // 1 bold, 2 underline, 4 italic
    uint8_t border = 0;     // GridBorder of the bottom edge
    uint8_t topBorder = 0;  // GridBorder of the top edge (single line only)
    // The frame lines on the cell's edges (a box drawn round cells, CellBorder): two bits an edge (GridEdge e at
    // bits 2e and 2e + 1), each the line's width in pixels, 0 for none. Unlike the lines under and over a total,
    // which stand a little inside the cell, a frame line runs along the whole edge, so that the lines of
    // neighbouring cells join; a line between two cells is kept on one of them (FlexCellBorder).
    uint8_t edges = 0;
    uint8_t floodPercent = 0;  // a bar from the left edge over this percent of the cell's width, 0 = none
    int16_t fontWidth = 0;  // average character width in points, 0: the width that suits the size
    float fontSize = 0;     // points, 0: the grid's size
    int32_t backColor = -1; // 0xRRGGBB, or a system colour (0x8000000D), -1 = none
    int32_t foreColor = -1;
    int32_t floodColor = -1;   // the bar's colour (0xBBGGRR, or a system colour), -1 = the highlight colour
    QString fontName;       // empty: the grid's font
    bool bold() const { return flags & 1; }
    bool underline() const { return flags & 2; }
    bool italic() const { return flags & 4; }
    int edge(int e) const { return (edges >> (2 * e)) & 3; }
    void setEdge(int e, int width) {
        edges = static_cast<uint8_t>((edges & ~(3 << (2 * e))) | (std::clamp(width, 0, kMaxEdgeWidth) << (2 * e)));
    }
    bool operator==(const GridCellLook&) const = default;
};

// One cell whole, as readers take it and forRange changes it: its text, its data value and its look. The grid keeps
// the three apart (texts per row, looks shared, data values only for the cells that have one).
struct GridCell : GridCellLook {
    QString text;
    QVariant data;
    bool operator==(const GridCell&) const = default;
};

// A cell's data value, kept beside the row's texts for the few cells that have one.
struct GridCellData {
    int col = 0;
    QVariant value;
};

// The grid's own font and colours (every cell shows in it; bold and underline are per cell).
struct GridFont {
    QString name = QStringLiteral("Arial");
    double size = 9;          // points
    bool bold = false;
    bool italic = false;
    int32_t foreColor = 0;          // 0xBBGGRR
    int32_t backColor = 0xFFFFFF;
    bool operator==(const GridFont&) const = default;
};

struct GridRow {
    std::vector<QString> texts;     // one a column
    std::vector<uint32_t> looks;    // one a column, indexes of the grid's looks; empty: every cell plain
    std::vector<GridCellData> cellData;  // by column, only cells with a data value
    QVariant data;           // RowData
    int height = -1;         // twips, -1 = default
    int outlineLevel = 0;
    int subtotalGroup = -2;  // group column of a subtotal row (-1 grand total), -2 = none
    bool hidden = false;
    bool isSubtotal = false;
    bool collapsed = false;  // a subtotal row whose outline group is collapsed
};

struct GridColumn {
    QString key;
    QVariant data;           // ColData
    int width = -1;          // twips, -1 = default
    bool hidden = false;
    int alignment = AlignGeneral;
    int dataType = TypeNone;
    QString format;
    int sort = SortNone;
    bool merge = false;
};

class GridObserver {
public:
    virtual ~GridObserver() = default;
    virtual void gridCellsChanged(int firstRow, int firstCol, int lastRow, int lastCol) = 0;
    virtual void gridRowsInserted(int first, int count) = 0;
    virtual void gridRowsRemoved(int first, int count) = 0;
    virtual void gridRowFormatChanged(int row) = 0;     // height, hidden
    virtual void gridColumnsChanged() = 0;              // count, widths, hidden, formats
    virtual void gridReset() = 0;                       // anything (sort, load, redraw back on)
    virtual void gridCurrentChanged() {}                // current cell or selection
};

class ReportGrid {
public:
    static constexpr int kMaxRows = 5'000'000;
    static constexpr int kMaxCols = 4096;
    static constexpr long long kMaxFileBytes = 256LL << 20;
    static constexpr long long kMaxLoadCells = 20'000'000;
    static constexpr long long kBaseLoadCells = 262'144;
    static constexpr long long kCellsPerFileByte = 16;
    static constexpr int kDefaultRowHeight = 240;   // twips
    static constexpr int kDefaultColWidth = 960;    // twips

    ReportGrid();
    ReportGrid(const ReportGrid&) = delete;
    ReportGrid& operator=(const ReportGrid&) = delete;

    // --- geometry
    int rows() const { return static_cast<int>(rows_->size()); }
    int cols() const { return static_cast<int>(cols_.size()); }
    void setRows(int n);
    void setCols(int n);
    int fixedRows() const { return fixedRows_; }
    int fixedCols() const { return fixedCols_; }
    void setFixedRows(int n);
    void setFixedCols(int n);

    // --- cells. Readers and writers raise RuntimeError 381 ("Subscript out of range") outside the grid.
    // The cell whole (a copy: text, data and look).
    GridCell cell(int row, int col) const;
    const QString& text(int row, int col) const;
    // The cell's look (a reference into the grid's table of looks, valid until the grid is cleared or loaded).
    const GridCellLook& look(int row, int col) const;
    void setText(int row, int col, const QString& text);
    // The numeric value of the text (regional conversion; 0 when the text is not a number).
    double value(int row, int col) const;
    // What the view shows: numeric text formatted with the column's format; other text as it stands.
    QString displayText(int row, int col) const;
    // What the view would show for the text in a data row of the column (a row kept outside the grid).
    QString displayTextIn(int col, const QString& text) const;
    QVariant cellData(int row, int col) const;
    void setCellData(int row, int col, const QVariant& data);
    // The cell's alignment, or the column's when the cell has none.
    int alignment(int row, int col) const;
    void setAlignment(int row, int col, int alignment);
    void setBold(int row, int col, bool on);
    void setUnderline(int row, int col, bool on);
    void setItalic(int row, int col, bool on);
    void setBackColor(int row, int col, int32_t colour);
    void setForeColor(int row, int col, int32_t colour);
    void setBorder(int row, int col, int border);
    void setTopBorder(int row, int col, int border);
    // The cell's flood bar: percent of its width (cut to 0..100; 0 removes the bar) in the colour.
    void setCellFlood(int row, int col, int percent, int32_t colour);
    // The cell's own font ("" = the grid's), size (0 = the grid's) and width (0 = the size's own); setting the size
    // puts the width back to 0.
    void setFontName(int row, int col, const QString& name);
    void setFontSize(int row, int col, double points);
    void setFontWidth(int row, int col, int width);
    // The font the cell shows in: its own name and size, else the grid's.
    QString cellFontName(int row, int col) const;
    double cellFontSize(int row, int col) const;
    // A format applied to a block (the repeat fill of a selection), both corners included, in either order: each cell
    // is handed over whole and stored back as changed.
    void forRange(int row1, int col1, int row2, int col2, const std::function<void(GridCell&)>& change);
    // The same for a change of the cells' looks alone: the change is made once for each look the block holds, so a
    // long block costs a look-up a cell, and a block already as asked is left as it is (its rows stay shared).
    void forRangeLooks(int row1, int col1, int row2, int col2, const std::function<void(GridCellLook&)>& change);

    // --- rows
    const GridRow& row(int r) const;
    QVariant rowData(int r) const { return row(r).data; }
    void setRowData(int r, const QVariant& data);
    int rowHeight(int r) const;   // twips (hidden rows keep their height)
    void setRowHeight(int r, int twips);  // -1 = default
    bool rowHidden(int r) const { return row(r).hidden; }
    void setRowHidden(int r, bool hidden);
    bool isSubtotal(int r) const { return row(r).isSubtotal; }
    // The row opens a block (its data is kGridRowBlockCaption).
    bool isBlockCaption(int r) const { return row(r).data.toInt() == kGridRowBlockCaption; }
    // The row is a block's own heading line (its data is kGridRowBlockHeading).
    bool isBlockHeading(int r) const {
        // Most rows hold no data word: no conversion for them.
        const QVariant& data = row(r).data;
        return data.isValid() && data.toInt() == kGridRowBlockHeading;
    }
    void setIsSubtotal(int r, bool on);
    int rowOutlineLevel(int r) const { return row(r).outlineLevel; }
    void setRowOutlineLevel(int r, int level);
    // Inserts an empty row at r (r = rows() appends) with the given text in the cells split at TAB.
    void addItem(const QString& item, int r = -1);
    // Inserts whole rows at r (r = rows() appends) in one move of the rows below; each gets a text a column.
    void insertPlainRows(int r, std::vector<GridRow>&& rows);
    void removeItem(int r);
    void removeRows(int first, int count);
    int defaultRowHeight() const { return defaultRowHeight_; }
    void setDefaultRowHeight(int twips);
    int customRowHeightCount() const { return customHeights_; }
    int hiddenRowCount() const { return hiddenRows_; }

    // --- columns
    const GridColumn& column(int c) const;
    void setColKey(int c, const QString& key);
    void setColData(int c, const QVariant& data);
    int colWidth(int c) const;    // twips
    void setColWidth(int c, int twips);  // -1 = default
    void setColHidden(int c, bool hidden);
    void setColAlignment(int c, int alignment);
    void setColDataType(int c, int type);
    void setColFormat(int c, const QString& format);
    void setColSort(int c, int sort);
    void setMergeCol(int c, bool merge);
    int colIndex(const QString& key) const;   // -1 when no column has it
    // Moves column from to position to (the other columns close up).
    void moveColumn(int from, int to);
    int defaultColWidth() const { return defaultColWidth_; }

    // --- grid-wide settings
    const GridFont& font() const { return font_; }
    void setFont(const GridFont& font);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);
    int mergeCells() const { return mergeCells_; }   // 0 never, 1 free
    void setMergeCells(int mode);
    bool editable() const { return editable_; }
    void setEditable(bool on) { editable_ = on; }
    // Rows below the fixed rows that do not scroll (not saved with the grid).
    int frozenRows() const { return frozenRows_; }
    void setFrozenRows(int n);
    bool redraw() const { return redraw_; }
    void setRedraw(bool on);
    // Whether the cell at (row, col) continues the merged block of the cell above (same text, merging on, column
    // marked for merging, data rows only): the view draws one block.
    bool mergedWithAbove(int row, int col) const;
    // The extent of the merged block that holds (row, col): first and last row.
    std::pair<int, int> mergedBlock(int row, int col) const;

    // --- current cell (Row, Col) and the selection's other corner (RowSel, ColSel); -1 = none
    int currentRow() const { return row_; }
    int currentCol() const { return col_; }
    int rowSel() const { return rowSel_; }
    int colSel() const { return colSel_; }
    // The current cell, with the selection reduced to it. -1 in either clears both (no current cell); any other
    // number outside the grid raises RuntimeError 381.
    void setCurrentCell(int row, int col);
    // The current cell (row1, col1) and the selection up to (row2, col2).
    void select(int row1, int col1, int row2, int col2);

    // --- outline: subtotal rows are the nodes. The group of a subtotal row of level L is the run of rows just
    // above it, up to the nearest subtotal row of level L or less (or the fixed rows, or a block caption).
    int outlineBar() const { return outlineBar_; }   // 0 none, else the tree with its buttons in column 0
    void setOutlineBar(int mode);
    bool isCollapsed(int r) const { return row(r).collapsed; }
    // Collapsing hides the rows of the group; expanding shows them again, except the groups of collapsed nodes
    // within it. Rows that are no subtotal row are left alone.
    void setCollapsed(int r, bool collapsed);
    // The first row of the outline group of subtotal row r (r itself when the group is empty).
    int outlineGroupStart(int r) const;

    // --- whole-grid operations
    // Stable multi-key sort of rows row1..row2 by columns col1..col2 from left to right, each by its own sort
    // code (columns without one are no key). Whole rows move.
    void sortByColSort(int row1, int col1, int row2, int col2);
    // Sorts rows row1..row2 by one column with one sort code.
    void sortByColumn(int row1, int row2, int col, int sort);
    // Rows first..first+order.size()-1 rearranged: the row at position first + i becomes the row that stood at
    // order[i]. order must name each row of that range once (RuntimeError 5 otherwise, the grid unchanged).
    void reorderRows(int first, const std::vector<int>& order);
    // Subtotal: function SubtotalClear removes every subtotal row; otherwise totals column totalOn over the
    // detail rows, grouped by groupOn (-1 = grand total, one a block), formatted with format (empty = the column's),
    // caption with %s replaced by the group's text (grand total default "Grand Total").
    void subtotal(int function, int groupOn = -1, int totalOn = -1, const QString& format = QString(),
                  int32_t backColor = -1, int32_t foreColor = -1, bool bold = false,
                  const QString& caption = QString());
    // Everything back to one empty cell grid of the given size (formats, keys, data gone); every row but the first
    // takes rowData as its data (none by default).
    void clear(int rows = 0, int cols = 0, const QVariant& rowData = QVariant());

    // --- file
    void saveGrid(const QString& fileName) const;   // RuntimeError on failure
    void loadGrid(const QString& fileName);         // RuntimeError on failure; the grid unchanged then
    QByteArray serialize() const;
    void deserialize(const QByteArray& bytes);
    // This grid made a copy of another's contents, formats and structure (its observer kept): what deserialize of
    // the other's serialize gives, without the text in between. The rows are shared, not copied: the grid that
    // changes a row first (or inserts, removes or reorders rows) takes a copy of its own then (see Storage).
    void copyFrom(const ReportGrid& other);
    // A readable dump of contents, formats and structure (tests compare dumps).
    QString dump() const;

    void setObserver(GridObserver* observer) { observer_ = observer; }
    GridObserver* observer() const { return observer_; }

private:
    // The kinds of change of a look that the writers of one attribute make; the grid keeps the looks they lead to.
    enum class LookChange : uint8_t { Alignment, Bold, Underline, Italic, BackColor, ForeColor, Border, TopBorder,
                                      FontWidth };
    void checkCell(int row, int col) const;
    const GridCellLook& lookOf(const GridRow& row, int col) const;
    uint32_t lookIdOf(const GridRow& row, int col) const;
    uint32_t internLook(const GridCellLook& look);
    uint32_t changedLook(uint32_t from, LookChange change, int32_t value);
    void setLookId(GridRow& row, int col, uint32_t id);
    void changeLook(int row, int col, LookChange change, int32_t value);
    void storeCell(GridRow& row, int col, const GridCell& cell);
    void setCellDataIn(GridRow& row, int col, QVariant value);
    QString sharedText(int col, const QString& text);
    void resetLooks();
    GridRow& rowRef(int r);
    // The rows to change: this grid's own, copied first while another grid shares them.
    std::vector<GridRow>& ownRows();
    GridColumn& colRef(int c);
    void checkRow(int r) const;
    void checkCol(int c) const;
    void notifyCells(int r1, int c1, int r2, int c2);
    void notifyRowFormat(int r);
    void notifyColumns();
    void notifyReset();
    void notifyInserted(int first, int count);
    void notifyRemoved(int first, int count);
    void recount();
    int compareRows(const GridRow& a, const GridRow& b, const std::vector<std::pair<int, int>>& keys) const;

    // Never null. Shared with another grid after copyFrom until either changes a row (ownRows); reads never copy.
    // A shared row refers only to looks that both grids' tables held when they began to share, at the same indexes.
    std::shared_ptr<std::vector<GridRow>> rows_ = std::make_shared<std::vector<GridRow>>();
    std::vector<GridColumn> cols_;
    // The distinct looks of the grid's cells; entry 0 is the plain look. A deque, so that a look handed out stays
    // where it is while new ones are added.
    std::deque<GridCellLook> looks_;
    struct LookHash {
        size_t operator()(const GridCellLook& l) const noexcept;
    };
    std::unordered_map<GridCellLook, uint32_t, LookHash> lookIds_;
    // The looks that one change of one attribute led to, by the look it started from (a repeat is not looked up).
    struct LookStep {
        uint32_t from = UINT32_MAX;
        LookChange change = LookChange::Alignment;
        int32_t value = 0;
        uint32_t to = 0;
    };
    std::array<LookStep, 256> lookSteps_{};
    // Per column, the texts written last, by their hash: a text written again shares the kept one's characters.
    static constexpr size_t kSharedTexts = 256;
    static constexpr qsizetype kSharedTextLength = 40;
    std::vector<std::unique_ptr<std::array<QString, kSharedTexts>>> sharedTexts_;
    int fixedRows_ = 1;
    int fixedCols_ = 1;
    bool wordWrap_ = false;
    GridFont font_;
    int mergeCells_ = 0;
    bool editable_ = false;
    int frozenRows_ = 0;
    int row_ = -1, col_ = -1, rowSel_ = -1, colSel_ = -1;
    int outlineBar_ = 0;
    void keepCurrentInside();
    bool redraw_ = true;
    bool pendingReset_ = false;
    int defaultRowHeight_ = kDefaultRowHeight;
    int defaultColWidth_ = kDefaultColWidth;
    int customHeights_ = 0;
    int hiddenRows_ = 0;
    GridObserver* observer_ = nullptr;
};

}  // namespace platform
