#pragma once
// The Qt view of the report grid: ReportGridModel adapts a platform::ReportGrid to QAbstractTableModel (data rows
// below the fixed rows; the fixed rows become the column headings), ReportGridView is the table that shows it with
// the grid's widths, heights, hidden rows and columns, fonts, colours, bottom borders and merged blocks.
// Built for large reports: uniform row heights unless the grid has its own, no per-row work on a plain fill, and
// the grid's redraw switch holds back every update until drawing is on again.
//
// The view follows the grid's current cell both ways (no current cell: nothing current in the view). The grid's
// fixed columns and frozen rows stay on screen while the rest scrolls: panes over the view's edges show them
// (ReportGridTable instances sharing the model and the selection). A merged block (MergeCells on, a MergeCol
// column, equal neighbouring texts) is painted as one cell. With the outline bar on, column 0 of every subtotal
// row carries a button that collapses or expands the row's group.
#include <QAbstractTableModel>
#include <QFont>
#include <QStyledItemDelegate>
#include <QTableView>
#include <array>
#include <memory>

#include "platform/ReportGrid.h"

namespace platform {

class ReportGridModel : public QAbstractTableModel, public GridObserver {
    Q_OBJECT
public:
    explicit ReportGridModel(std::shared_ptr<ReportGrid> grid, QObject* parent = nullptr);
    ~ReportGridModel() override;

    ReportGrid& grid() const { return *grid_; }
    const std::shared_ptr<ReportGrid>& gridPtr() const { return grid_; }
    // The grid row shown in model row r, and back.
    int gridRow(int modelRow) const { return modelRow + fixed_; }
    int modelRow(int gridRow) const { return gridRow - fixed_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Colours as the report code stores them: 0xBBGGRR, or a system colour 0x800000nn.
    static QColor ToQColor(int32_t colour);
    static Qt::Alignment ToQtAlignment(int alignment);
    // The grid's own font as a QFont.
    const QFont& baseFont() const { return base_; }

    // True while rows are inserted or removed (the view's own current-cell moves are not the user's then).
    bool changingRows() const { return changingRows_; }

Q_SIGNALS:
    void rowGeometryChanged(int modelRow);  // height or hidden state of one row
    void geometryReset();                   // every row and column size again
    void currentCellChanged();              // the grid's current cell or selection

private:
    void gridCellsChanged(int firstRow, int firstCol, int lastRow, int lastCol) override;
    void gridRowsInserted(int first, int count) override;
    void gridRowsRemoved(int first, int count) override;
    void gridRowFormatChanged(int row) override;
    void gridColumnsChanged() override;
    void gridReset() override;
    void gridCurrentChanged() override;
    void resync();
    void refreshFonts();

    std::shared_ptr<ReportGrid> grid_;
    int rows_ = 0;   // the model's own counts, changed between the begin and end signals
    int cols_ = 0;
    int fixed_ = 0;
    bool changingRows_ = false;
    QFont base_;
    std::array<QFont, 8> cellFonts_;
};

class ReportGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// A table over a ReportGridModel that paints merged blocks as one cell and answers clicks on outline buttons. The
// view and its frozen panes are all of this kind.
class ReportGridTable : public QTableView {
public:
    using QTableView::QTableView;
    ReportGridModel* reportModel() const;
    // The outline button of a model row in viewport coordinates (empty when the row has none).
    QRect outlineButtonRect(int modelRow) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void paintMergedBlocks(const QRegion& region);
};

class ReportGridView : public ReportGridTable {
    Q_OBJECT
public:
    explicit ReportGridView(std::shared_ptr<ReportGrid> grid, QWidget* parent = nullptr);
    ReportGridModel* gridModel() const { return model_; }
    // Shows another grid (a reloaded report).
    void setGrid(std::shared_ptr<ReportGrid> grid);
    static int TwipsToPixels(int twips) { return (twips + 7) / 15; }
    // The panes that keep the fixed columns, the frozen rows and their corner on screen (nullptr when none).
    ReportGridTable* frozenColumnsPane() const { return colPane_; }
    ReportGridTable* frozenRowsPane() const { return rowPane_; }
    ReportGridTable* frozenCornerPane() const { return cornerPane_; }
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    // Shows the current cell whole after its column's width changed: the scroll ranges take the new widths first.
    void scrollToCurrentCell();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

private:
    void syncColumns();
    void syncRows();
    void syncRow(int modelRow);
    void syncCurrent();
    void updateFrozenPanes();
    void layoutFrozenPanes();
    ReportGridTable* makePane(bool withHeader);
    void dropPanes();
    QList<QTableView*> views() const;
    int frozenCols() const;
    int frozenRowCount() const;
    ReportGridModel* model_ = nullptr;
    ReportGridTable* colPane_ = nullptr;
    ReportGridTable* rowPane_ = nullptr;
    ReportGridTable* cornerPane_ = nullptr;
    bool syncingCurrent_ = false;
};

}  // namespace platform
