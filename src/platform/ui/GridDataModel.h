#pragma once
// A read-only Qt table model over a grid data source: field names as column headers, cell texts as display data.
#include <QAbstractTableModel>

#include "platform/GridDataSource.h"

namespace platform {

class GridDataModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridDataModel(GridDataSource* source, QObject* parent = nullptr);
    // Call after the source was opened again: the grid asks for everything anew.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    GridDataSource* source_;
};

}  // namespace platform
