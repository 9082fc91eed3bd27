/*
 * Shows a report grid in a Qt table and keeps the two in step. Grid changes arrive at the model as
 * observer calls; the model updates its cached counts and emits Qt's signals plus its own geometry
 * and current-cell signals, which the view answers by copying sizes, hidden states, colours and
 * selection. Painting goes the other way: the delegate pulls looks through the model's private
 * roles, and the table then paints merged runs over the result. The frozen panes are further
 * tables on the same model and selection model, so they must be deleted before the model is
 * replaced.
 */
#include "platform/ui/ReportGridView.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QStyle>

#include "platform/NumberFormat.h"

namespace platform {

namespace {
constexpr int kBorderRole = Qt::UserRole + 1;
// A flood bar: the percent of the width in the low byte, 0x100 when the cell gives a colour of its own.
constexpr int kFloodRole = Qt::UserRole + 3;
// Carries the bar's own colour as a QColor; with no value here the delegate falls back to the
// palette's highlight colour.
constexpr int kFloodColorRole = Qt::UserRole + 4;
constexpr int kOutlineRole = Qt::UserRole + 2;  // 1 expanded node, 2 collapsed node
// An odd size gives the box a true middle pixel: 9 / 2 = 4 leaves four pixels on each side of the
// plus and minus strokes.
constexpr int kOutlineButton = 9;               // pixels
}

// --- model -----------------------------------------------------------------------------------------------------

ReportGridModel::ReportGridModel(std::shared_ptr<ReportGrid> grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(std::move(grid)) {
    refreshFonts();
    // A grid with fewer rows than fixed rows counts as having no data rows, never a negative
    // number.
    rows_ = std::max(0, grid_->rows() - grid_->fixedRows());
    cols_ = grid_->cols();
    fixed_ = grid_->fixedRows();
    // Registering comes last, once the fonts and counts that the observer calls rely on are filled
    // in.
    grid_->setObserver(this);
}

// Builds the base font and its eight variants ahead of time, so that data() can hand one out per
// cell without composing it. It has to run again when the grid's font changes, which resync()
// takes care of.
void ReportGridModel::refreshFonts() {
    const GridFont& f = grid_->font();
    base_ = QFont(f.name);
    if (f.size > 0) base_.setPointSizeF(f.size);
    base_.setBold(f.bold);
    base_.setItalic(f.italic);
    // One font for every mix of the cell flags (1 bold, 2 underline, 4 italic) over the grid's.
    for (int flags = 0; flags < 8; ++flags) {
        // The flags value is the array index: 5 is 1 + 4, so entry 5 is bold and italic. Flags
        // only add to the base font; a cell without the bold flag is still bold in a bold grid.
        QFont& font = cellFonts_[size_t(flags)];
        font = base_;
        if (flags & 1) font.setBold(true);
        if (flags & 2) font.setUnderline(true);
        if (flags & 4) font.setItalic(true);
    }
}

ReportGridModel::~ReportGridModel() {
    // Another model may have registered on the same grid in the meantime, as when setGrid() is
    // given the grid already shown: the new model is built before the old one is deleted. Clearing
    // without this test would cut the new model off.
    if (grid_->observer() == this) grid_->setObserver(nullptr);
}

// A table has no child items, so a valid parent has no rows or columns. The cached counts are
// returned, not the grid's, because Qt needs them to change only between the begin and end calls.
int ReportGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int ReportGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

// Plain colours hold red in the lowest byte, so 0x0000FF gives QColor(255, 0, 0). With the top bit
// set the low byte selects a palette colour instead, and an unlisted number gives the Base colour.
// The value -1 would also end there, which is why data() tests for it first.
QColor ReportGridModel::ToQColor(int32_t colour) {
    const uint32_t c = static_cast<uint32_t>(colour);
    if (c & 0x80000000u) {
        const QPalette pal = QApplication::palette();
        switch (c & 0xFF) {
        case 0x02:
        case 0x0D: return pal.color(QPalette::Highlight);
        case 0x0E: return pal.color(QPalette::HighlightedText);
        case 0x08:
        case 0x12: return pal.color(QPalette::WindowText);
        case 0x0F: return pal.color(QPalette::Button);
        default: return pal.color(QPalette::Base);
        }
    }
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

Qt::Alignment ReportGridModel::ToQtAlignment(int alignment) {
    static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    // Values 0 to 8 run down the three vertical places within each horizontal one: 5 gives 5 / 3 =
    // 1, centred, and 5 % 3 = 2, bottom. Anything outside would index past the tables, so it
    // becomes left and vertically centred.
    if (alignment < 0 || alignment > 8) return Qt::AlignLeft | Qt::AlignVCenter;
    return horizontal[alignment / 3] | vertical[alignment % 3];
}

QVariant ReportGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int r = gridRow(index.row()), c = index.column();
    // The grid's live size is tested as well, since the model's cached counts can be behind while
    // a change is being reported.
    if (r >= grid_->rows() || c >= grid_->cols()) return {};
    const GridCellLook& cell = grid_->look(r, c);
    switch (role) {
    case Qt::DisplayRole:
        // Only the first cell of a merged run gives its text; paintMergedBlocks() later draws that
        // text across the run.
        if (grid_->mergedWithAbove(r, c)) return QString();
        return grid_->displayText(r, c);
    case Qt::TextAlignmentRole: {
        const int a = grid_->alignment(r, c);
        if (a == AlignGeneral) {
            // General alignment depends on the content: text that parses as a number goes right,
            // the rest left. The parse uses the cell's raw text, not the display text.
            return QVariant::fromValue(ParseRegionalNumber(grid_->text(r, c)) ? (Qt::AlignRight | Qt::AlignVCenter)
                                                                      : (Qt::AlignLeft | Qt::AlignVCenter));
        }
        return QVariant::fromValue(ToQtAlignment(a));
    }
    case Qt::FontRole: {
        // A cell without font settings of its own returns nothing, so the view's font applies,
        // which syncColumns() keeps equal to the base font. The full copy below is made only for a
        // cell with its own font name or size.
        if (cell.fontName.isEmpty() && cell.fontSize <= 0) {
            if (!(cell.flags & 7)) return {};
            return cellFonts_[size_t(cell.flags & 7)];
        }
        QFont font = cellFonts_[size_t(cell.flags & 7)];
        if (!cell.fontName.isEmpty()) font.setFamily(cell.fontName);
        if (cell.fontSize > 0) font.setPointSizeF(cell.fontSize);
        return font;
    }
    case Qt::BackgroundRole:
        // Here and for the other colours -1 means the cell has none of its own, and the empty
        // value leaves the choice to the view's palette.
        return cell.backColor == -1 ? QVariant() : QVariant(ToQColor(cell.backColor));
    case Qt::ForegroundRole:
        return cell.foreColor == -1 ? QVariant() : QVariant(ToQColor(cell.foreColor));
    // One int carries all the lines, and the delegate takes it apart with the same masks. A border
    // of 2 with a line above and edges of 3 gives 0x30102; a cell with no lines returns no value,
    // so paint() can leave early.
    case kBorderRole:
        // bottom border in the low byte, a line over the cell as 0x100, the frame lines' edges in the third byte
        return cell.border || cell.topBorder || cell.edges
                   ? QVariant(static_cast<int>(cell.border) | (cell.topBorder ? 0x100 : 0) | int(cell.edges) << 16)
                   : QVariant();
    case kFloodRole:
        return cell.floodPercent == 0 ? QVariant() : QVariant(static_cast<int>(cell.floodPercent));
    case kFloodColorRole:
        return cell.floodColor == -1 ? QVariant() : QVariant(ToQColor(cell.floodColor));
    case kOutlineRole:
        // The button exists only in column 0, on subtotal rows, while the outline bar is on. Both
        // the delegate and outlineButtonRect() ask this role, so drawing and clicking agree on
        // which rows have one.
        if (c != 0 || !grid_->outlineBar() || !grid_->row(r).isSubtotal) return {};
        return grid_->row(r).collapsed ? 2 : 1;
    default:
        return {};
    }
}

QVariant ReportGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= grid_->cols()) {
        if (orientation == Qt::Vertical && role == Qt::DisplayRole) return gridRow(section);
        return {};
    }
    if (role == Qt::DisplayRole) {
        QStringList lines;
        // Each fixed row adds one line to the heading, so two fixed rows with "Price" and "Net"
        // give "Price" above "Net". An empty text still takes its line, which keeps the lines
        // level across columns.
        for (int r = 0; r < fixed_ && r < grid_->rows(); ++r) lines << grid_->text(r, section);
        return lines.join(QLatin1Char('\n'));
    }
    if (role == Qt::FontRole && fixed_ > 0 && grid_->rows() > 0) {
        // A heading has a single font, so the flags of grid row 0 decide for all its lines.
        const GridCellLook& cell = grid_->look(0, section);
        if (cell.flags & 7) return cellFonts_[size_t(cell.flags & 7)];
    }
    return {};
}

void ReportGridModel::gridCellsChanged(int firstRow, int firstCol, int lastRow, int lastCol) {
    // The offset between grid rows and model rows is the fixed row count. Once that differs from
    // the cached one, every row number maps wrongly, and only a full reset is correct.
    if (fixed_ != grid_->fixedRows()) return resync();
    if (firstRow < fixed_) Q_EMIT headerDataChanged(Qt::Horizontal, firstCol, lastCol);
    // A change can join or split a merged block with the row below.
    if (grid_->mergeCells()) ++lastRow;
    // The range is cut to the data rows. With two fixed rows, a change of grid rows 0 to 5 becomes
    // model rows 0 to 3, or 0 to 4 when merging has extended it. A change within the fixed rows
    // alone leaves bottom below top, and no cell signal is sent.
    const int top = std::max(modelRow(firstRow), 0);
    const int bottom = std::min(modelRow(lastRow), rows_ - 1);
    const int right = std::min(lastCol, cols_ - 1);
    if (top <= bottom && firstCol <= right) Q_EMIT dataChanged(index(top, firstCol), index(bottom, right));
}

// With two fixed rows, three rows inserted at grid row 7 become model rows 5 to 7. An insertion
// among the fixed rows changes the headings, so it resets the model instead.
void ReportGridModel::gridRowsInserted(int first, int count) {
    if (first < fixed_ || fixed_ != grid_->fixedRows()) return resync();
    const int at = modelRow(first);
    // While this flag is set, currentChanged() does not write to the grid. It must be cleared
    // before the signal below, which sets the view's current cell again from the grid.
    changingRows_ = true;
    beginInsertRows(QModelIndex(), at, at + count - 1);
    rows_ += count;
    endInsertRows();
    changingRows_ = false;
    Q_EMIT currentCellChanged();
}

void ReportGridModel::gridRowsRemoved(int first, int count) {
    if (first < fixed_ || fixed_ != grid_->fixedRows()) return resync();
    const int at = modelRow(first);
    // Qt moves the current index by itself when its row is removed. Without the flag that move
    // would be taken for a user's and overwrite the grid's current cell.
    changingRows_ = true;
    beginRemoveRows(QModelIndex(), at, at + count - 1);
    rows_ -= count;
    endRemoveRows();
    changingRows_ = false;
    Q_EMIT currentCellChanged();
}

void ReportGridModel::gridRowFormatChanged(int row) {
    // A fixed row has no model row; its format shows in the heading, so the whole geometry is
    // synchronised.
    if (row < fixed_) {
        Q_EMIT geometryReset();
        return;
    }
    Q_EMIT rowGeometryChanged(modelRow(row));
}

void ReportGridModel::gridColumnsChanged() {
    // A changed column count alters the model's shape and needs a reset. With the same count,
    // fresh headings and sizes are enough, and the view keeps its selection.
    if (grid_->cols() != cols_ || fixed_ != grid_->fixedRows()) return resync();
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
    Q_EMIT geometryReset();
}

void ReportGridModel::gridReset() { resync(); }

void ReportGridModel::gridCurrentChanged() { Q_EMIT currentCellChanged(); }

// Reads fonts and counts afresh inside a model reset. The order of the signals matters: the reset
// clears the view's current cell and selection, geometryReset then restores sizes and hidden
// states, and currentCellChanged finally brings the current cell back.
void ReportGridModel::resync() {
    changingRows_ = true;
    beginResetModel();
    refreshFonts();
    fixed_ = grid_->fixedRows();
    rows_ = std::max(0, grid_->rows() - fixed_);
    cols_ = grid_->cols();
    endResetModel();
    changingRows_ = false;
    Q_EMIT geometryReset();
    Q_EMIT currentCellChanged();
}

// --- delegate --------------------------------------------------------------------------------------------------

void ReportGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The flood bar, as a spreadsheet's data bar: over the cell's background, the whole height of the cell less a
    // pixel above and below, from the left edge over its percent of the cell's width, with the text over it.
    if (const int flood = index.data(kFloodRole).toInt()) {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);  // background, selection
        const QVariant colour = index.data(kFloodColorRole);
        QRect bar = option.rect.adjusted(0, 1, 0, -1);
        // The percent is capped at 100 and the bar is at least one pixel wide. A cell 80 pixels
        // wide at 25 percent gets 80 * 25 / 100 = 20 pixels; at 1 percent the division gives 0 and
        // one pixel is drawn.
        bar.setWidth(std::max(1, option.rect.width() * std::min(flood, 100) / 100));
        painter->fillRect(bar, colour.isValid() ? colour.value<QColor>() : option.palette.color(QPalette::Highlight));
        opt.backgroundBrush = Qt::NoBrush;  // the background is painted already: the text goes over the bar
        opt.features &= ~QStyleOptionViewItem::Alternate;
        // The selection was painted with the background above. Leaving the state set would let the
        // style fill the cell again and hide the bar.
        opt.state &= ~QStyle::State_Selected;
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    } else {
        QStyledItemDelegate::paint(painter, option, index);
    }
    if (const int node = index.data(kOutlineRole).toInt()) {
        painter->save();
        // outlineButtonRect() repeats this placement for mouse clicks, so a change here has to be
        // made there too.
        const QRect box(option.rect.left() + 3, option.rect.center().y() - kOutlineButton / 2, kOutlineButton,
                        kOutlineButton);
        painter->setPen(QPen(option.palette.color(QPalette::Text), 1));
        painter->fillRect(box, option.palette.base());
        // A rectangle drawn with a one-pixel pen covers one pixel more than its size each way, so
        // it is shrunk by one to stay within the nine-pixel box.
        painter->drawRect(box.adjusted(0, 0, -1, -1));
        const int mid = box.top() + kOutlineButton / 2;
        painter->drawLine(box.left() + 2, mid, box.right() - 2, mid);
        // The horizontal stroke alone is a minus, for an expanded node; a collapsed one gets this
        // second stroke, making a plus.
        if (node == 2) painter->drawLine(box.left() + kOutlineButton / 2, box.top() + 2, box.left() + kOutlineButton / 2,
                                         box.bottom() - 2);
        painter->restore();
    }
    const int lines = index.data(kBorderRole).toInt();
    if (!lines) return;
    const int border = lines & 0xFF;
    painter->save();
    painter->setPen(QPen(Qt::black, 1));
    const QRect r = option.rect;
    if (lines & 0x100) painter->drawLine(r.left() + 2, r.top(), r.right() - 2, r.top());
    if (border) painter->drawLine(r.left() + 2, r.bottom(), r.right() - 2, r.bottom());
    // A double border adds a second line two pixels above the first, leaving one blank pixel
    // between them.
    if (border == BorderDouble) painter->drawLine(r.left() + 2, r.bottom() - 2, r.right() - 2, r.bottom() - 2);
    // Frame lines run along the whole edge, inside the cell, as wide as they are.
    GridCellLook frame;
    // The edge bits go back into an empty look so that its own edge() gives each line's width; the
    // delegate need not know how they are packed.
    frame.edges = static_cast<uint8_t>(lines >> 16);
    if (const int w = frame.edge(EdgeLeft)) painter->fillRect(QRect(r.left(), r.top(), w, r.height()), Qt::black);
    if (const int w = frame.edge(EdgeTop)) painter->fillRect(QRect(r.left(), r.top(), r.width(), w), Qt::black);
    // QRect::right() is the last pixel inside the cell, hence the + 1. In a cell from 0 to 49 a
    // line two pixels wide starts at 48 and covers 48 and 49.
    if (const int w = frame.edge(EdgeRight)) painter->fillRect(QRect(r.right() + 1 - w, r.top(), w, r.height()), Qt::black);
    if (const int w = frame.edge(EdgeBottom))
        painter->fillRect(QRect(r.left(), r.bottom() + 1 - w, r.width(), w), Qt::black);
    painter->restore();
}

// --- table: merged blocks and outline buttons ---------------------------------------------------------------------

ReportGridModel* ReportGridTable::reportModel() const { return qobject_cast<ReportGridModel*>(model()); }

QRect ReportGridTable::outlineButtonRect(int modelRow) const {
    ReportGridModel* m = reportModel();
    if (!m || modelRow < 0 || modelRow >= m->rowCount() || m->columnCount() < 1) return {};
    // The model's role says whether the row has a button at all; a hidden row or a hidden first
    // column shows none.
    if (!m->index(modelRow, 0).data(kOutlineRole).toInt() || isRowHidden(modelRow) || isColumnHidden(0)) return {};
    const int top = rowViewportPosition(modelRow), h = rowHeight(modelRow);
    return QRect(columnViewportPosition(0) + 3, top + (h - 1) / 2 - kOutlineButton / 2, kOutlineButton, kOutlineButton);
}

void ReportGridTable::mousePressEvent(QMouseEvent* event) {
    if (ReportGridModel* m = reportModel(); m && event->button() == Qt::LeftButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid() && index.column() == 0 &&
            outlineButtonRect(index.row()).adjusted(-2, -2, 2, 2).contains(event->position().toPoint())) {
            const int r = m->gridRow(index.row());
            // The click ends here and is not passed to the base class, so toggling a group does
            // not also move the current cell or the selection.
            m->grid().setCollapsed(r, !m->grid().isCollapsed(r));
            event->accept();
            return;
        }
    }
    QTableView::mousePressEvent(event);
}

void ReportGridTable::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    paintMergedBlocks(event->region());
}

// Each run of merged cells is painted again as one cell over the rows it spans: one background, no inner grid
// lines, the text of its first cell placed in the whole block.
void ReportGridTable::paintMergedBlocks(const QRegion& region) {
    ReportGridModel* m = reportModel();
    if (!m || !m->grid().mergeCells() || m->rowCount() == 0) return;
    const ReportGrid& g = m->grid();
    const int height = viewport()->height();
    const int top = rowAt(0);
    if (top < 0) return;
    // rowAt() gives -1 where the rows end above the lower edge of the viewport; the last row is
    // then the limit.
    int bottom = rowAt(height - 1);
    if (bottom < 0) bottom = m->rowCount() - 1;
    const int gridLine = showGrid() ? 1 : 0;
    QPainter painter(viewport());
    painter.setClipRegion(region);
    for (int c = 0; c < m->columnCount() && c < g.cols(); ++c) {
        // Only visible merge columns that touch the region to repaint are walked, so a small
        // update does not scan every column.
        if (!g.column(c).merge || isColumnHidden(c)) continue;
        const int x = columnViewportPosition(c), w = columnWidth(c) - gridLine;
        if (w <= 0 || !region.intersects(QRect(x, 0, w, height))) continue;
        for (int r = top; r <= bottom; ++r) {
            // The run is followed upwards beyond the visible rows, so its text keeps its place
            // when the start is scrolled away. Downwards it stops at the last visible row. With
            // equal texts in rows 3 to 6 and row 5 topmost, the block starts at row 3 and y1 is
            // negative.
            int first = r;
            while (first > 0 && g.mergedWithAbove(m->gridRow(first), c)) --first;
            int last = r;
            while (last < bottom && g.mergedWithAbove(m->gridRow(last + 1), c)) ++last;
            // Continues after the run, so each block is painted once.
            r = last;
            if (last == first) continue;
            const int y1 = rowViewportPosition(first);
            // The last row's grid line is left out of the block, so the line below it stays
            // visible.
            const int y2 = rowViewportPosition(last) + rowHeight(last) - gridLine;
            if (y2 <= y1) continue;
            const QModelIndex index = m->index(first, c);
            QStyleOptionViewItem option;
            initViewItemOption(&option);
            option.rect = QRect(x, y1, w, y2 - y1);
            // The first cell stands for the whole block: its selection and focus state, look and
            // text are used for all the rows.
            if (selectionModel() && selectionModel()->isSelected(index)) option.state |= QStyle::State_Selected;
            if (currentIndex() == index) option.state |= QStyle::State_HasFocus;
            // The single cells were painted already; this fill wipes out their inner grid lines
            // and backgrounds before the delegate draws the block.
            painter.fillRect(option.rect, palette().brush(QPalette::Base));
            itemDelegateForIndex(index)->paint(&painter, option, index);
        }
    }
}

// --- view ------------------------------------------------------------------------------------------------------

ReportGridView::ReportGridView(std::shared_ptr<ReportGrid> grid, QWidget* parent) : ReportGridTable(parent) {
    setItemDelegate(new ReportGridDelegate(this));
    // The hidden header still holds the row heights and hidden states, so it is set up and used
    // like a visible one.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // User resizes reach the frozen panes too.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int size) {
        // Only this view's headers are connected, so resizing the panes here does not come back as
        // another call.
        for (QTableView* v : views())
            if (v != this) v->setColumnWidth(c, size);
        layoutFrozenPanes();
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int r, int, int size) {
        for (QTableView* v : views())
            if (v != this) v->setRowHeight(r, size);
        layoutFrozenPanes();
    });
    setGrid(std::move(grid));
}

void ReportGridView::setGrid(std::shared_ptr<ReportGrid> grid) {
    // The panes use the old model and its selection model, so they go first. The view is then
    // switched to the new model before the old one is deleted, and is never left with a deleted
    // model.
    dropPanes();
    auto* old = model_;
    model_ = new ReportGridModel(std::move(grid), this);
    setModel(model_);
    delete old;
    connect(model_, &ReportGridModel::geometryReset, this, [this] {
        syncColumns();
        syncRows();
        updateFrozenPanes();
    });
    connect(model_, &ReportGridModel::rowGeometryChanged, this, &ReportGridView::syncRow);
    connect(model_, &ReportGridModel::currentCellChanged, this, &ReportGridView::syncCurrent);
    // Inserted rows take the default height; nothing per row to do.
    syncColumns();
    syncRows();
    updateFrozenPanes();
    syncCurrent();
}

// The view itself comes first in the list. syncColumns() depends on nothing else having set the
// panes, since it copies font, palette and word wrap from the view to them.
QList<QTableView*> ReportGridView::views() const {
    QList<QTableView*> list{const_cast<ReportGridView*>(this)};
    for (ReportGridTable* pane : {colPane_, rowPane_, cornerPane_})
        if (pane) list << pane;
    return list;
}

void ReportGridView::syncColumns() {
    const ReportGrid& g = model_->grid();
    setWordWrap(g.wordWrap());
    // Font and palette are set only when they differ, because each setting makes Qt send change
    // events and lay the table out again.
    if (font() != model_->baseFont()) setFont(model_->baseFont());
    QPalette pal = palette();
    const QColor fore = ReportGridModel::ToQColor(g.font().foreColor);
    const QColor back = ReportGridModel::ToQColor(g.font().backColor);
    if (pal.color(QPalette::Text) != fore || pal.color(QPalette::Base) != back) {
        pal.setColor(QPalette::Text, fore);
        pal.setColor(QPalette::Base, back);
        setPalette(pal);
    }
    for (QTableView* v : views()) {
        if (v != this) {
            v->setWordWrap(wordWrap());
            v->setFont(font());
            v->setPalette(palette());
        }
        // Both counts limit the loop, as the grid may already have a different number of columns
        // than the model has announced.
        for (int c = 0; c < g.cols() && c < model_->columnCount(); ++c) {
            const GridColumn& col = g.column(c);
            v->setColumnHidden(c, col.hidden);
            if (!col.hidden) v->setColumnWidth(c, TwipsToPixels(g.colWidth(c)));
        }
    }
    if (g.rows() > 0 && g.fixedRows() > 0) {
        const int h = TwipsToPixels(g.rowHeight(0));
        // The heading is at least as high as grid row 0, but also high enough for its own text,
        // which can have several lines.
        horizontalHeader()->setMinimumHeight(std::max(h, horizontalHeader()->sizeHint().height()));
    }
}

void ReportGridView::syncRows() {
    const ReportGrid& g = model_->grid();
    for (QTableView* v : views())
        v->verticalHeader()->setDefaultSectionSize(std::max(1, TwipsToPixels(g.defaultRowHeight())));
    // Rows only need one by one attention when the grid has hidden rows or rows of their own height; a view that
    // showed such rows before is brought back to the plain state by the reset that preceded this call.
    if (g.customRowHeightCount() == 0 && g.hiddenRowCount() == 0) return;
    for (int r = 0; r < model_->rowCount(); ++r) syncRow(r);
}

// Applies one grid row's height and hidden state to the view and its panes. It writes only what
// differs, since each change makes a header recompute its layout, and a row of height 0 counts as
// hidden.
void ReportGridView::syncRow(int modelRow) {
    const ReportGrid& g = model_->grid();
    const int r = model_->gridRow(modelRow);
    if (modelRow < 0 || r >= g.rows()) return;
    const GridRow& row = g.row(r);
    const bool hide = row.hidden || row.height == 0;
    const int px = TwipsToPixels(g.rowHeight(r));
    for (QTableView* v : views()) {
        if (v->isRowHidden(modelRow) != hide) v->setRowHidden(modelRow, hide);
        if (!hide && v->rowHeight(modelRow) != px) v->setRowHeight(modelRow, px);
    }
    // Only a frozen row affects the size of the panes.
    if (modelRow < frozenRowCount()) layoutFrozenPanes();
}

// --- current cell ----------------------------------------------------------------------------------------------

void ReportGridView::syncCurrent() {
    // Setting the current index below calls currentChanged(), which would write back to the grid.
    // The shared flag stops that loop in both directions.
    if (syncingCurrent_ || !selectionModel()) return;
    const ReportGrid& g = model_->grid();
    syncingCurrent_ = true;
    // A current cell in the heading rows (a right click on a heading selects its column from there) is shown at
    // the first data row, with the selected block clipped to the data rows.
    const int row = g.currentRow() >= 0 ? std::max(model_->modelRow(g.currentRow()), 0) : -1;
    const int col = g.currentCol();
    // With two fixed rows, a current cell in row 0 and a selection end in row 9 reach the data and
    // show as model rows 0 to 7. If both lie in the fixed rows, nothing is selected.
    const bool reachesData = g.currentRow() >= model_->gridRow(0) || g.rowSel() >= model_->gridRow(0);
    const bool inView = g.currentRow() >= 0 && reachesData && row < model_->rowCount() && col >= 0 &&
                        col < model_->columnCount();
    if (!inView) {
        if (currentIndex().isValid() || selectionModel()->hasSelection()) selectionModel()->clear();
    } else {
        const QModelIndex current = model_->index(row, col);
        // The clamp needs at least one row and one column, which inView has established. The
        // selection's end can lie before the current cell, so the block below is built from the
        // smaller and larger of each pair.
        const int row2 = std::clamp(model_->modelRow(g.rowSel()), 0, model_->rowCount() - 1);
        const int col2 = std::clamp(g.colSel(), 0, model_->columnCount() - 1);
        const QItemSelection block(model_->index(std::min(row, row2), std::min(col, col2)),
                                   model_->index(std::max(row, row2), std::max(col, col2)));
        // NoUpdate moves only the current index; the block is selected separately, so the current
        // cell can be any of its corners.
        if (currentIndex() != current) selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
        if (selectionModel()->selection() != block) selectionModel()->select(block, QItemSelectionModel::ClearAndSelect);
    }
    syncingCurrent_ = false;
}

void ReportGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    ReportGridTable::currentChanged(current, previous);
    // Only moves made in the view go on to the grid: not those made by syncCurrent(), nor those Qt
    // makes while rows change.
    if (syncingCurrent_ || !model_ || model_->changingRows()) return;
    syncingCurrent_ = true;
    if (current.isValid()) model_->grid().setCurrentCell(model_->gridRow(current.row()), current.column());
    else model_->grid().setCurrentCell(-1, -1);
    syncingCurrent_ = false;
}

// --- frozen panes ----------------------------------------------------------------------------------------------

int ReportGridView::frozenCols() const { return std::min(model_->grid().fixedCols(), model_->columnCount()); }
int ReportGridView::frozenRowCount() const { return std::min(model_->grid().frozenRows(), model_->rowCount()); }

ReportGridTable* ReportGridView::makePane(bool withHeader) {
    auto* pane = new ReportGridTable(this);
    pane->setModel(model_);
    // Sharing the selection model makes a click in a pane move the current cell of the main view,
    // whose currentChanged() tells the grid. It must follow setModel(), as Qt requires both to use
    // the same model.
    pane->setSelectionModel(selectionModel());
    pane->setItemDelegate(new ReportGridDelegate(pane));
    // Keyboard focus stays with the main view, so the keys act on the whole table.
    pane->setFocusPolicy(Qt::NoFocus);
    pane->setFrameShape(QFrame::NoFrame);
    pane->verticalHeader()->hide();
    pane->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    pane->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    pane->horizontalHeader()->setDefaultAlignment(horizontalHeader()->defaultAlignment());
    pane->horizontalHeader()->setVisible(withHeader);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->setSelectionMode(selectionMode());
    pane->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pane->setVerticalScrollMode(verticalScrollMode());
    pane->setHorizontalScrollMode(horizontalScrollMode());
    pane->setShowGrid(showGrid());
    pane->setGridStyle(gridStyle());
    pane->show();
    return pane;
}

void ReportGridView::dropPanes() {
    // The loop takes the addresses of the fields so that they become null; views() and
    // layoutFrozenPanes() use null to mean that there is no pane.
    for (ReportGridTable** pane : {&colPane_, &rowPane_, &cornerPane_}) {
        delete *pane;
        *pane = nullptr;
    }
}

// Creates or deletes panes to match the grid's frozen counts. Connections and a full
// synchronisation are needed only after a pane was created; the layout is done each time, because
// the sizes may have changed alone.
void ReportGridView::updateFrozenPanes() {
    const int fc = frozenCols(), fr = frozenRowCount();
    const bool wantCols = fc > 0, wantRows = fr > 0, wantCorner = fc > 0 && fr > 0;
    bool created = false;
    auto ensure = [&](ReportGridTable*& pane, bool want, bool header) {
        if (want && !pane) {
            pane = makePane(header);
            created = true;
        } else if (!want && pane) {
            delete pane;
            pane = nullptr;
        }
    };
    ensure(rowPane_, wantRows, false);
    ensure(colPane_, wantCols, true);
    ensure(cornerPane_, wantCorner, true);
    if (created) {
        // The column pane scrolls up and down with the view, the row pane left and right; neither scrolls the
        // other way, and the corner not at all.
        if (colPane_) {
            // The bars are linked both ways, so scrolling over a pane moves the view too. This
            // ends by itself, since a scroll bar signals only when its value changes.
            connect(verticalScrollBar(), &QScrollBar::valueChanged, colPane_->verticalScrollBar(), &QScrollBar::setValue,
                    Qt::UniqueConnection);
            connect(colPane_->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
                    &QScrollBar::setValue, Qt::UniqueConnection);
        }
        if (rowPane_) {
            connect(horizontalScrollBar(), &QScrollBar::valueChanged, rowPane_->horizontalScrollBar(),
                    &QScrollBar::setValue, Qt::UniqueConnection);
            connect(rowPane_->horizontalScrollBar(), &QScrollBar::valueChanged, horizontalScrollBar(),
                    &QScrollBar::setValue, Qt::UniqueConnection);
        }
        for (ReportGridTable* pane : {colPane_, rowPane_, cornerPane_}) {
            if (!pane) continue;
            QScrollBar* fixedBars[2] = {pane == rowPane_ ? nullptr : pane->horizontalScrollBar(),
                                        pane == colPane_ ? nullptr : pane->verticalScrollBar()};
            // A direction that must stand still is put back to 0 whenever something scrolls it,
            // for example Qt bringing the shared current cell into sight within the pane.
            for (QScrollBar* bar : fixedBars)
                if (bar) connect(bar, &QScrollBar::valueChanged, bar, [bar] { bar->setValue(0); });
        }
        // A new pane starts with Qt's default sizes and nothing hidden, so it needs everything the
        // view already has.
        syncColumns();
        syncRows();
    }
    layoutFrozenPanes();
}

void ReportGridView::layoutFrozenPanes() {
    // The corner exists only together with the other two panes. This test also covers calls made
    // before there is a model, as panes are created only after it.
    if (!colPane_ && !rowPane_) return;
    const QRect vp = viewport()->geometry();
    const int header = horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0;
    int width = 0, height = 0;
    for (int c = 0; c < frozenCols(); ++c)
        if (!isColumnHidden(c)) width += columnWidth(c);
    for (int r = 0; r < frozenRowCount(); ++r)
        if (!isRowHidden(r)) height += rowHeight(r);
    // Frozen parts larger than the viewport are cut to it, so the panes do not cover the scroll
    // bars.
    width = std::min(width, vp.width());
    height = std::min(height, vp.height());
    if (rowPane_) {
        rowPane_->setGeometry(vp.x(), vp.y(), vp.width(), height);
        rowPane_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
        // The panes overlap, and the order of the raise() calls puts the corner on top of the
        // column pane and that on top of the row pane.
        rowPane_->raise();
    }
    if (colPane_) {
        colPane_->horizontalHeader()->setFixedHeight(header);
        // This pane has a heading of its own, so it starts one heading height above the viewport.
        // With the viewport at 24 and a heading of 24 pixels it starts at 0, and its rows line up
        // with the view's.
        colPane_->setGeometry(vp.x(), vp.y() - header, width, vp.height() + header);
        colPane_->verticalScrollBar()->setValue(verticalScrollBar()->value());
        colPane_->raise();
    }
    if (cornerPane_) {
        cornerPane_->horizontalHeader()->setFixedHeight(header);
        cornerPane_->setGeometry(vp.x(), vp.y() - header, width, height + header);
        cornerPane_->raise();
    }
}

void ReportGridView::resizeEvent(QResizeEvent* event) {
    ReportGridTable::resizeEvent(event);
    layoutFrozenPanes();
}

void ReportGridView::updateGeometries() {
    ReportGridTable::updateGeometries();
    layoutFrozenPanes();
}

// A cell under a frozen pane is scrolled out from under it; a cell of a frozen part scrolls nothing that way.
void ReportGridView::scrollToCurrentCell() {
    if (!model_) return;
    const ReportGrid& g = model_->grid();
    const QModelIndex index = model_->index(model_->modelRow(g.currentRow()), g.currentCol());
    // A current cell in the fixed rows, or none at all, gives a negative model row and so an
    // invalid index; nothing scrolls.
    if (!index.isValid()) return;
    updateGeometries();
    scrollTo(index);
}

void ReportGridView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!model_) return ReportGridTable::scrollTo(index, hint);
    const int fc = frozenCols(), fr = frozenRowCount();
    // The base class knows nothing of the panes and may scroll for a cell that is always on
    // screen. The old positions are kept so that such a scroll can be undone.
    const int h = horizontalScrollBar()->value(), v = verticalScrollBar()->value();
    ReportGridTable::scrollTo(index, hint);
    if (!index.isValid()) return;
    if (index.column() < fc) {
        horizontalScrollBar()->setValue(h);
    } else if (colPane_) {
        // Scroll values are pixels in this view. With a pane 100 pixels wide and the column at 70,
        // 30 pixels are covered, and scrolling back by 30 puts the column right beside the pane.
        const int hidden = colPane_->width() - columnViewportPosition(index.column());
        if (hidden > 0) horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
    }
    if (index.row() < fr) {
        verticalScrollBar()->setValue(v);
    } else if (rowPane_) {
        const int hidden = rowPane_->height() - rowViewportPosition(index.row());
        if (hidden > 0) verticalScrollBar()->setValue(verticalScrollBar()->value() - hidden);
    }
}

}  // namespace platform
