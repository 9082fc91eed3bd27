#include "platform/ui/ReportGridView.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPalette>

#include "platform/NumberFormat.h"

namespace platform {

namespace {
constexpr int kBorderRole = Qt::UserRole + 1;
}

// --- model -----------------------------------------------------------------------------------------------------

ReportGridModel::ReportGridModel(std::shared_ptr<ReportGrid> grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(std::move(grid)) {
    refreshFonts();
    rows_ = std::max(0, grid_->rows() - grid_->fixedRows());
    cols_ = grid_->cols();
    fixed_ = grid_->fixedRows();
    grid_->setObserver(this);
}

void ReportGridModel::refreshFonts() {
    const GridFont& f = grid_->font();
    base_ = QFont(f.name);
    if (f.size > 0) base_.setPointSizeF(f.size);
    base_.setBold(f.bold);
    base_.setItalic(f.italic);
    bold_ = base_;
    bold_.setBold(true);
    underline_ = base_;
    underline_.setUnderline(true);
    boldUnderline_ = bold_;
    boldUnderline_.setUnderline(true);
}

ReportGridModel::~ReportGridModel() {
    if (grid_->observer() == this) grid_->setObserver(nullptr);
}

int ReportGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int ReportGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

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
    if (alignment < 0 || alignment > 8) return Qt::AlignLeft | Qt::AlignVCenter;
    return horizontal[alignment / 3] | vertical[alignment % 3];
}

QVariant ReportGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int r = gridRow(index.row()), c = index.column();
    if (r >= grid_->rows() || c >= grid_->cols()) return {};
    const GridCell& cell = grid_->row(r).cells[c];
    switch (role) {
    case Qt::DisplayRole:
        if (grid_->mergedWithAbove(r, c)) return QString();
        return grid_->displayText(r, c);
    case Qt::TextAlignmentRole: {
        const int a = grid_->alignment(r, c);
        if (a == AlignGeneral) {
            return QVariant::fromValue(ParseRegionalNumber(cell.text) ? (Qt::AlignRight | Qt::AlignVCenter)
                                                                      : (Qt::AlignLeft | Qt::AlignVCenter));
        }
        return QVariant::fromValue(ToQtAlignment(a));
    }
    case Qt::FontRole:
        if (!cell.flags) return {};
        return cell.bold() && cell.underline() ? boldUnderline_ : cell.bold() ? bold_ : underline_;
    case Qt::BackgroundRole:
        return cell.backColor == -1 ? QVariant() : QVariant(ToQColor(cell.backColor));
    case Qt::ForegroundRole:
        return cell.foreColor == -1 ? QVariant() : QVariant(ToQColor(cell.foreColor));
    case kBorderRole:
        return cell.border ? QVariant(static_cast<int>(cell.border)) : QVariant();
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
        for (int r = 0; r < fixed_ && r < grid_->rows(); ++r) lines << grid_->text(r, section);
        return lines.join(QLatin1Char('\n'));
    }
    if (role == Qt::FontRole && fixed_ > 0 && grid_->rows() > 0) {
        const GridCell& cell = grid_->cell(0, section);
        if (cell.bold() || cell.underline())
            return cell.bold() && cell.underline() ? boldUnderline_ : cell.bold() ? bold_ : underline_;
    }
    return {};
}

void ReportGridModel::gridCellsChanged(int firstRow, int firstCol, int lastRow, int lastCol) {
    if (fixed_ != grid_->fixedRows()) return resync();
    if (firstRow < fixed_) Q_EMIT headerDataChanged(Qt::Horizontal, firstCol, lastCol);
    // A change can join or split a merged block with the row below.
    if (grid_->mergeCells()) ++lastRow;
    const int top = std::max(modelRow(firstRow), 0);
    const int bottom = std::min(modelRow(lastRow), rows_ - 1);
    const int right = std::min(lastCol, cols_ - 1);
    if (top <= bottom && firstCol <= right) Q_EMIT dataChanged(index(top, firstCol), index(bottom, right));
}

void ReportGridModel::gridRowsInserted(int first, int count) {
    if (first < fixed_ || fixed_ != grid_->fixedRows()) return resync();
    const int at = modelRow(first);
    beginInsertRows(QModelIndex(), at, at + count - 1);
    rows_ += count;
    endInsertRows();
}

void ReportGridModel::gridRowsRemoved(int first, int count) {
    if (first < fixed_ || fixed_ != grid_->fixedRows()) return resync();
    const int at = modelRow(first);
    beginRemoveRows(QModelIndex(), at, at + count - 1);
    rows_ -= count;
    endRemoveRows();
}

void ReportGridModel::gridRowFormatChanged(int row) {
    if (row < fixed_) {
        Q_EMIT geometryReset();
        return;
    }
    Q_EMIT rowGeometryChanged(modelRow(row));
}

void ReportGridModel::gridColumnsChanged() {
    if (grid_->cols() != cols_ || fixed_ != grid_->fixedRows()) return resync();
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
    Q_EMIT geometryReset();
}

void ReportGridModel::gridReset() { resync(); }

void ReportGridModel::resync() {
    beginResetModel();
    refreshFonts();
    fixed_ = grid_->fixedRows();
    rows_ = std::max(0, grid_->rows() - fixed_);
    cols_ = grid_->cols();
    endResetModel();
    Q_EMIT geometryReset();
}

// --- delegate --------------------------------------------------------------------------------------------------

void ReportGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    const int border = index.data(kBorderRole).toInt();
    if (!border) return;
    painter->save();
    painter->setPen(QPen(Qt::black, 1));
    const QRect r = option.rect;
    painter->drawLine(r.left() + 2, r.bottom(), r.right() - 2, r.bottom());
    if (border == BorderDouble) painter->drawLine(r.left() + 2, r.bottom() - 2, r.right() - 2, r.bottom() - 2);
    painter->restore();
}

// --- view ------------------------------------------------------------------------------------------------------

ReportGridView::ReportGridView(std::shared_ptr<ReportGrid> grid, QWidget* parent) : QTableView(parent) {
    setItemDelegate(new ReportGridDelegate(this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setGrid(std::move(grid));
}

void ReportGridView::setGrid(std::shared_ptr<ReportGrid> grid) {
    auto* old = model_;
    model_ = new ReportGridModel(std::move(grid), this);
    setModel(model_);
    delete old;
    connect(model_, &ReportGridModel::geometryReset, this, [this] {
        syncColumns();
        syncRows();
    });
    connect(model_, &ReportGridModel::rowGeometryChanged, this, &ReportGridView::syncRow);
    // Inserted rows take the default height; nothing per row to do.
    syncColumns();
    syncRows();
}

void ReportGridView::syncColumns() {
    const ReportGrid& g = model_->grid();
    setWordWrap(g.wordWrap());
    if (font() != model_->baseFont()) setFont(model_->baseFont());
    QPalette pal = palette();
    const QColor fore = ReportGridModel::ToQColor(g.font().foreColor);
    const QColor back = ReportGridModel::ToQColor(g.font().backColor);
    if (pal.color(QPalette::Text) != fore || pal.color(QPalette::Base) != back) {
        pal.setColor(QPalette::Text, fore);
        pal.setColor(QPalette::Base, back);
        setPalette(pal);
    }
    for (int c = 0; c < g.cols() && c < model_->columnCount(); ++c) {
        const GridColumn& col = g.column(c);
        setColumnHidden(c, col.hidden);
        if (!col.hidden) setColumnWidth(c, TwipsToPixels(g.colWidth(c)));
    }
    if (g.rows() > 0 && g.fixedRows() > 0) {
        const int h = TwipsToPixels(g.rowHeight(0));
        horizontalHeader()->setMinimumHeight(std::max(h, horizontalHeader()->sizeHint().height()));
    }
}

void ReportGridView::syncRows() {
    const ReportGrid& g = model_->grid();
    verticalHeader()->setDefaultSectionSize(std::max(1, TwipsToPixels(g.defaultRowHeight())));
    // Rows only need one by one attention when the grid has hidden rows or rows of their own height; a view that
    // showed such rows before is brought back to the plain state by the reset that preceded this call.
    if (g.customRowHeightCount() == 0 && g.hiddenRowCount() == 0) return;
    for (int r = 0; r < model_->rowCount(); ++r) syncRow(r);
}

void ReportGridView::syncRow(int modelRow) {
    const ReportGrid& g = model_->grid();
    const int r = model_->gridRow(modelRow);
    if (modelRow < 0 || r >= g.rows()) return;
    const GridRow& row = g.row(r);
    const bool hide = row.hidden || row.height == 0;
    if (isRowHidden(modelRow) != hide) setRowHidden(modelRow, hide);
    if (!hide) {
        const int px = TwipsToPixels(g.rowHeight(r));
        if (rowHeight(modelRow) != px) setRowHeight(modelRow, px);
    }
}

}  // namespace platform
