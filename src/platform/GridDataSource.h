#pragma once
// What a grid asks of its data source: counts, field names and cell texts, and edited cells handed back.
// Fields and records are 0-based.
#include <QString>

namespace platform {

class GridDataSource {
public:
    virtual ~GridDataSource() = default;
    virtual long GetFieldCount() const = 0;
    virtual long GetRecordCount() const = 0;
    virtual QString GetFieldName(long field) const = 0;
    virtual QString GetData(long field, long record) = 0;
    virtual void SetData(long field, long record, const QString& newData) = 0;
};

}  // namespace platform
