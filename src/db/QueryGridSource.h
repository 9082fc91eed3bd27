#pragma once
// The rows of a query offered to the report grid as its data source. The rows are copied to the program when the
// query opens (a client-side copy), so painting never goes back to the database; the current record is remembered
// so that reading the cells of one row moves the record set once.
#include <QSqlDatabase>
#include <memory>
#include <unordered_map>

#include "platform/GridDataSource.h"
#include "platform/RecordSet.h"

class QueryGridSource : public platform::GridDataSource {
public:
    // Opens the rows of source (a SELECT statement or a table name) on the connection; replaces any rows held.
    // Without a connection argument the program's connection is used. Throws platform::RuntimeError on failure.
    void OpenRecordset(const QString& source, const QSqlDatabase& connection, const platform::SqlDialect& dialect,
                       int lockType = platform::adLockReadOnly);
    void OpenRecordset(const QString& source, int lockType = platform::adLockReadOnly);

    long GetFieldCount() const override;
    long GetRecordCount() const override;
    QString GetFieldName(long field) const override;
    QString GetData(long field, long record) override;
    // The listings only show the books: an edited cell is never written back (the program must not change them).
    void SetData(long field, long record, const QString& newData) override;

    // The text a cell value shows: NULL empty, numbers in general format, dates in the short date format.
    static QString CellText(const QVariant& value);
    // The texts a listing has shown for the dates stored as "yyyy-mm-dd", by date (up to a few thousand): a column
    // of dates shows each date's text made once.
    using DateTexts = std::unordered_map<qint64, QString>;
    // CellText of the current row's value at a position, read from the record set's cell without a QVariant made
    // of it (nothing there: empty); dates shown are kept in `dates`.
    static QString CellTextAt(const platform::RecordSet& rs, int position, DateTexts& dates);
    // How often the record set was moved to another row (for checks that painting stays cheap).
    long moves() const { return moves_; }

private:
    void moveTo(long record);
    std::unique_ptr<platform::RecordSet> rs_;
    long currentRecord_ = 0;
    long moves_ = 0;
};
