#pragma once
// The Qt view of the report grid: ReportGridModel adapts a platform::ReportGrid to QAbstractTableModel (data rows
// below the fixed rows; the fixed rows become the column headings), ReportGridView is the table that shows it with
// the grid's widths, heights, hidden rows and columns, fonts, colours, bottom borders and merged blocks.
// Built for large reports: uniform row heights unless the grid has its own, no per-row work on a plain fill, and
// the grid's redraw switch holds back every update until drawing is on again.
#include <QAbstractTableModel>
#include <QFont>
#include <QStyledItemDelegate>
#include <QTableView>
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

Q_SIGNALS:
    void rowGeometryChanged(int modelRow);  // height or hidden state of one row
    void geometryReset();                   // every row and column size again

private:
    void gridCellsChanged(int firstRow, int firstCol, int lastRow, int lastCol) override;
    void gridRowsInserted(int first, int count) override;
    void gridRowsRemoved(int first, int count) override;
    void gridRowFormatChanged(int row) override;
    void gridColumnsChanged() override;
    void gridReset() override;
    void resync();
    void refreshFonts();

    std::shared_ptr<ReportGrid> grid_;
    int rows_ = 0;   // the model's own counts, changed between the begin and end signals
    int cols_ = 0;
    int fixed_ = 0;
    QFont base_, bold_, underline_, boldUnderline_;
};

class ReportGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class ReportGridView : public QTableView {
    Q_OBJECT
public:
    explicit ReportGridView(std::shared_ptr<ReportGrid> grid, QWidget* parent = nullptr);
    ReportGridModel* gridModel() const { return model_; }
    // Shows another grid (a reloaded report).
    void setGrid(std::shared_ptr<ReportGrid> grid);
    static int TwipsToPixels(int twips) { return (twips + 7) / 15; }

private:
    void syncColumns();
    void syncRows();
    void syncRow(int modelRow);
    ReportGridModel* model_ = nullptr;
};

}  // namespace platform
