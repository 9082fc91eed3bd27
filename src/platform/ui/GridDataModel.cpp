/*
 * Qt views pull headers and cells through this model, which keeps no copy and passes each request
 * on to the data source. Without a source the table is empty.
 */
#include "platform/ui/GridDataModel.h"

namespace platform {

GridDataModel::GridDataModel(GridDataSource* source, QObject* parent) : QAbstractTableModel(parent), source_(source) {}

void GridDataModel::reload() {
    beginResetModel();
    endResetModel();
}

int GridDataModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells in a table have no children, so the count there is 0.
    return parent.isValid() || !source_ ? 0 : static_cast<int>(source_->GetRecordCount());
}

int GridDataModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !source_ ? 0 : static_cast<int>(source_->GetFieldCount());
}

QVariant GridDataModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !source_ || role != Qt::DisplayRole) return {};
    // The source takes the column first, then the row.
    return source_->GetData(index.column(), index.row());
}

QVariant GridDataModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || !source_) return {};
    if (orientation == Qt::Horizontal) return source_->GetFieldName(section);
    return section + 1;
}

}  // namespace platform
