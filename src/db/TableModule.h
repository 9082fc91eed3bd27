#pragma once
// The shape every table module follows: one table, a numbered column list, a key whose first column is the entity
// number, one module record set that lives only for the length of a member call, and the standard members with
// their SQL text and error boxes. A table module (ledger::accounts, db::auto_rpt, ...) holds one TableModule and names
// its members after its short name (ACTSQLRead -> ReadOne, MAXACTNo -> MaxNo, ...).
#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ErrorBox.h"
#include "platform/RecordSet.h"

namespace db {

using platform::RecordSetPtr;

// A value as a table module writes it: quoted in an INSERT ('7', 'O''Neil', '1', '2009-03-31'), and as the plain
// text of an UPDATE assignment (Col='7'; an empty text becomes Col=NULL).
class SqlValue {
public:
    static SqlValue Int(int16_t value);
    static SqlValue Long(int32_t value);
    static SqlValue Double(double value);
    static SqlValue Money(double cents);  // whole cents in memory, dollars in the table
    static SqlValue Text(const QString& value);
    static SqlValue Bool(int value);      // any non-zero is true
    static SqlValue PackedDate(int16_t dateWord);
    static SqlValue Date(const QDate& date);

    QString insertLiteral() const;
    QString assignmentText() const;

private:
    QString plain_;
};

struct ColumnValue {
    int column;  // the column's number
    SqlValue value;
};
using Row = std::vector<ColumnValue>;

struct TableSpec {
    QString table;                    // as spelled in the database: "Accounts", "AutoRpt"
    QString shortName;                // routine prefix and message name: "ACT", "AutoRpt", "CHK"
    QStringList columns;              // column names in the table's declared order
    int firstColumnNumber = 1;        // number of the first column (the Address table counts from 0)
    QList<int> keyColumns;            // key column numbers; the entity column first
    QList<int> primaryKeyColumns;     // constraint order when it differs from the key order
    QString rowLabel;                 // "for account:", "for automatic report:"
    QString insertListOpen = QStringLiteral(" (");     // "(" right after the table name in some modules
    QString insertValueSeparator = QStringLiteral(", ");
};

class TableModule {
public:
    explicit TableModule(TableSpec spec);
    const TableSpec& spec() const { return spec_; }
    const QString& table() const { return spec_.table; }
    QString entityColumn() const;

    // The column-name function (ACTFieldName$): an unknown number shows "invalid Index n for <short>FieldName$()"
    // and gives "".
    QString FieldName(int number) const;
    // "Entity_No = 2 AND Report_Set = 1 AND Report_No = 7": the entity, then the further key values in key order.
    QString WhereKey(long entity, const std::vector<long>& keys) const;

    void OpenRead();
    void CloseRead();
    void OpenUpdate();
    void CloseUpdate();

    // True when a row of the current entity (IEntityNo) has the key. aborted (when given) tells whether the user
    // left the check by Abort: the answer is then unknown, and a writer must not take it for "no such row".
    bool RecordExist(const std::vector<long>& keys, bool* aborted = nullptr);
    // SELECT <selectList> FROM table WHERE key (current entity); fetch reads the row from the module record set.
    // With an empty title nothing is trapped; with a title ("SQL Read Error") every step is.
    void ReadOne(const QString& selectList, const std::vector<long>& keys,
                 const std::function<void(const RecordSetPtr&)>& fetch, const QString& title = QString());
    // SELECT * FROM table WHERE entity condition + conditions ORDER BY orderBy, into the caller's record set.
    // found is set only when the statement ran (an Abort leaves it as it was).
    void RangeExist(RecordSetPtr& callerRs, const QString& conditions, const QString& orderBy, bool& found,
                    const QString& title);
    // The current row of the caller's record set through fetch, then the next row. False at the end.
    bool ReadNext(RecordSetPtr& callerRs, const std::function<void(const RecordSetPtr&)>& fetch,
                  long keyForBox = 0);
    void CloseRS(RecordSetPtr& callerRs);
    // Highest value of the column for the current entity; 0 when there is none.
    int32_t MaxNo(int column);

    // Write one row: bDataChanged := 1, then UPDATE when the key exists, else INSERT.
    void Write(const std::vector<long>& keys, const Row& row);
    // INSERT INTO table (columns) VALUES (values) — the row lists the columns in the module's order.
    void Add(const Row& row, long keyForBox);
    // UPDATE table SET col='v', ... WHERE key (current entity).
    void Update(const std::vector<long>& keys, const Row& row);
    void UpdateColumn(const std::vector<long>& keys, const ColumnValue& value);
    void Delete(const std::vector<long>& keys);
    void DeleteEntity(long entity, const QString& database);
    void DropTable(const QString& database);
    void AddPrimaryKey();

    // Statement texts, for the members above and for modules that add members of the same build.
    QString InsertSql(const Row& row) const;
    QString UpdateSql(const std::vector<long>& keys, const Row& row) const;

    RecordSetPtr rs;  // the module record set: empty between calls

private:
    // Runs one member: open (read or update), the statements, close on every path. The body gets the runner.
    void member(bool read, const QString& title, const QString& forText,
                const std::function<void(platform::StepRunner&)>& body);
    QString keyForText(const std::vector<long>& keys) const;
    TableSpec spec_;
};

}  // namespace db
