/*
 * Gives a table described by a TableSpec its common operations: testing for, reading, writing and
 * deleting rows by key, and statements on the whole table. SqlValue holds each value as plain
 * text, which is quoted when the statement is built. Keyed operations take the entity from the
 * global area and the other keys from a list that WhereKey makes into a condition. Their steps run
 * on the module's record set, opened and closed around them. RangeExist, ReadNext and CloseRS,
 * called in that order, work on a record set of the caller's, which stays open between calls.
 */
#include "db/TableModule.h"

#include <cmath>

#include "app/CommonArea.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "platform/NumberFormat.h"
#include "platform/UiService.h"

namespace db {
namespace {
const QString kCrLf = QStringLiteral("\r\n");

QString numberText(long value) { return QString::number(value); }
}  // namespace

// ---- SqlValue

SqlValue SqlValue::Int(int16_t value) {
    SqlValue v;
    v.plain_ = QString::number(value);
    return v;
}
SqlValue SqlValue::Long(int32_t value) {
    SqlValue v;
    v.plain_ = QString::number(value);
    return v;
}
SqlValue SqlValue::Double(double value) {
    SqlValue v;
    v.plain_ = GeneralNumberText(value);
    return v;
}
// Takes cents and stores whole units: 12345 becomes 123.45.
SqlValue SqlValue::Money(double cents) { return Double(cents / 100.0); }
SqlValue SqlValue::Text(const QString& value) {
    SqlValue v;
    v.plain_ = value;
    return v;
}
SqlValue SqlValue::Bool(int value) {
    SqlValue v;
    v.plain_ = SqlBool(value);
    return v;
}
SqlValue SqlValue::PackedDate(int16_t dateWord) {
    SqlValue v;
    v.plain_ = SqlPackedDate(dateWord);
    return v;
}
SqlValue SqlValue::Date(const QDate& date) {
    SqlValue v;
    v.plain_ = SqlDateText(date);
    return v;
}

// The kind of value is not remembered, so numbers pass through the same quoting as text. Updates
// hand the plain text to SqlAssign instead.
QString SqlValue::insertLiteral() const { return QuoteSqlText(plain_); }
QString SqlValue::assignmentText() const { return plain_; }

// ---- TableModule

TableModule::TableModule(TableSpec spec) : spec_(std::move(spec)) {
    // A spec without a primary key of its own gets the key columns, so AddPrimaryKey can rely on
    // this list alone.
    if (spec_.primaryKeyColumns.isEmpty()) spec_.primaryKeyColumns = spec_.keyColumns;
}

// The first key column holds the entity; a spec without key columns falls back to its first
// column.
QString TableModule::entityColumn() const { return FieldName(spec_.keyColumns.value(0, spec_.firstColumnNumber)); }

// Column numbers start at firstColumnNumber: if that is 1, number 3 is index 2. A number outside
// the list brings up a box and returns an empty name; nothing is thrown, so the caller carries on.
QString TableModule::FieldName(int number) const {
    const int index = number - spec_.firstColumnNumber;
    if (index >= 0 && index < spec_.columns.size()) return spec_.columns.at(index);
    platform::MessageBoxRequest request;
    request.text = QStringLiteral("invalid Index") + platform::SignedNumberText(number) + QStringLiteral(" for ") +
                   spec_.shortName + QStringLiteral("FieldName$()");
    request.title = GLOBAL.sTitle;
    platform::ui().messageBox(request);
    return QString();
}

// keys holds the values behind the entity, so keys[0] belongs to the second key column. Fewer keys
// than columns make a wider condition: with key columns 1, 2, 3 and keys {5}, column 2 must be 5
// and column 3 is left open. Surplus keys are ignored.
QString TableModule::WhereKey(long entity, const std::vector<long>& keys) const {
    QStringList parts;
    parts << entityColumn() + QStringLiteral(" = ") + numberText(entity);
    for (size_t i = 0; i < keys.size() && static_cast<int>(i) + 1 < spec_.keyColumns.size(); ++i)
        parts << FieldName(spec_.keyColumns.at(static_cast<int>(i) + 1)) + QStringLiteral(" = ") + numberText(keys[i]);
    return parts.join(QStringLiteral(" AND "));
}

void TableModule::OpenRead() { OpenTableRead(spec_.table, rs); }
void TableModule::CloseRead() { CloseTableRead(spec_.table, rs); }
void TableModule::OpenUpdate() { OpenTableUpdate(spec_.table, rs); }
void TableModule::CloseUpdate() { CloseTableUpdate(spec_.table, rs); }

// The box shows the last key given, or the entity when there are no keys.
QString TableModule::keyForText(const std::vector<long>& keys) const {
    return spec_.rowLabel + platform::SignedNumberText(keys.empty() ? GLOBAL.IEntityNo : keys.back());
}

// The frame shared by the operations on the module's record set: open, let body run its steps on
// the same runner, close. Whatever can fail in body belongs inside runner.step, because an
// exception thrown outside a step would skip the close.
void TableModule::member(bool read, const QString& title, const QString& forText,
                         const std::function<void(platform::StepRunner&)>& body) {
    platform::StepRunner runner([&](const platform::RuntimeError& e) {
        QString text = title + platform::SignedNumberText(e.number()) + kCrLf + e.description();
        if (!forText.isEmpty()) text += kCrLf + forText;
        return text;
    });
    runner.step([&] { read ? OpenRead() : OpenUpdate(); });
    body(runner);
    // The exit step runs on every path, Abort included.
    read ? CloseRead() : CloseUpdate();
}

bool TableModule::RecordExist(const std::vector<long>& keys, bool* aborted) {
    bool exists = false;
    if (aborted) *aborted = false;
    // Selects the column of the last key given: two keys give the third key column, no keys the
    // entity column. More keys than the spec has columns for also fall back to the entity column.
    const int lastKey = spec_.keyColumns.value(static_cast<int>(keys.size()), spec_.keyColumns.value(0));
    member(true, QStringLiteral("SQL Record Exist Error"), keyForText(keys), [&](platform::StepRunner& runner) {
        const QString sql = QStringLiteral("SELECT ") + FieldName(lastKey) + QStringLiteral(" FROM ") + spec_.table +
                            QStringLiteral(" WHERE ") + WhereKey(GLOBAL.IEntityNo, keys);
        long error = 0;
        runner.step([&] { ExecuteSQL(sql, rs, error, false); });
        runner.step([&] {
            // A missing record set is raised as an error the step can report, rather than
            // dereferenced on the next line.
            if (!rs) throw platform::RuntimeError(91, QStringLiteral("Object variable or With block variable not set"));
            exists = rs->RecordCount() > 0;
        });
        // A result of false can mean that the row is absent or that the test was given up; this
        // flag tells the two apart, and Write depends on it.
        if (aborted) *aborted = runner.aborted();
    });
    return exists;
}

void TableModule::ReadOne(const QString& selectList, const std::vector<long>& keys,
                          const std::function<void(const RecordSetPtr&)>& fetch, const QString& title) {
    // Both paths below call fetch without looking for a row first, so fetch has to handle an empty
    // result itself.
    const QString sql = QStringLiteral("SELECT ") + selectList + QStringLiteral(" FROM ") + spec_.table +
                        QStringLiteral(" WHERE ") + WhereKey(GLOBAL.IEntityNo, keys);
    long error = 0;
    if (title.isEmpty()) {
        // Nothing trapped: an error goes to the caller, and the next member replaces the record set.
        OpenRead();
        ExecuteSQL(sql, rs, error, false);
        fetch(rs);
        CloseRead();
        return;
    }
    member(true, title, keyForText(keys), [&](platform::StepRunner& runner) {
        runner.step([&] { ExecuteSQL(sql, rs, error, false); });
        runner.step([&] { fetch(rs); });
    });
}

void TableModule::RangeExist(RecordSetPtr& callerRs, const QString& conditions, const QString& orderBy, bool& found,
                             const QString& title) {
    platform::StepRunner runner([&](const platform::RuntimeError& e) {
        return title + platform::SignedNumberText(e.number()) + kCrLf + e.description();
    });
    // The record set is left open on return for ReadNext; the caller ends with CloseRS.
    runner.step([&] { OpenTableReadOnly(spec_.table, callerRs); });
    // conditions is joined on directly behind the entity number, so a condition that is not empty
    // must bring its own leading AND with a space before it.
    QString sql = QStringLiteral("SELECT * FROM ") + spec_.table + QStringLiteral(" WHERE ") + entityColumn() +
                  QStringLiteral(" = ") + numberText(GLOBAL.IEntityNo) + conditions;
    if (!orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + orderBy;
    long error = 0;
    runner.step([&] { ExecuteSQL(sql, callerRs, error, false); });
    bool result = false;
    // found is written only when the count could be read. After a failure it keeps the caller's
    // value, so it should be set before the call.
    if (runner.step([&] {
            if (!callerRs) throw platform::RuntimeError(91, QStringLiteral("Object variable or With block variable not set"));
            result = callerRs->RecordCount() > 0;
        }))
        found = result;
}

bool TableModule::ReadNext(RecordSetPtr& callerRs, const std::function<void(const RecordSetPtr&)>& fetch,
                           long keyForBox) {
    bool found = false;
    platform::StepRunner runner([&](const platform::RuntimeError& e) {
        return QStringLiteral("SQL Read Error") + platform::SignedNumberText(e.number()) + kCrLf + e.description() +
               kCrLf + spec_.rowLabel + platform::SignedNumberText(keyForBox);
    });
    // If the end test itself fails, the method returns false just as it does at the end, so a loop
    // over ReadNext stops instead of repeating.
    bool atEnd = true;
    if (!runner.step([&] {
            if (!callerRs) throw platform::RuntimeError(91, QStringLiteral("Object variable or With block variable not set"));
            atEnd = callerRs->eof();
        }))
        return false;
    if (atEnd) return false;
    // Set before fetching: true says that a row was there, even if the fetch then fails.
    found = true;
    runner.step([&] { fetch(callerRs); });
    // Moves on only after the fetch, so fetch sees the current row and the next call starts on the
    // one after it.
    runner.step([&] { callerRs->MoveNext(); });
    return found;
}

void TableModule::CloseRS(RecordSetPtr& callerRs) { CloseTable(spec_.table, callerRs); }

int32_t TableModule::MaxNo(int column) {
    int32_t result = 0;
    member(true, QStringLiteral("SQL MAX") + spec_.shortName + QStringLiteral("No Error"),
           QStringLiteral("for ") + spec_.shortName + QStringLiteral(" for Entity No:") +
               platform::SignedNumberText(GLOBAL.IEntityNo),
           [&](platform::StepRunner& runner) {
               const QString sql = QStringLiteral("SELECT MAX(") + FieldName(column) + QStringLiteral(") FROM ") +
                                   spec_.table + QStringLiteral(" WHERE ") + entityColumn() + QStringLiteral(" = ") +
                                   numberText(GLOBAL.IEntityNo);
               long error = 0;
               runner.step([&] { ExecuteSQL(sql, rs, error, false); });
               runner.step([&] {
                   if (!rs) throw platform::RuntimeError(91, QStringLiteral("Object variable or With block variable not set"));
                   if (rs->RecordCount() == 0) return;
                   const QVariant value = rs->Field(0);
                   // MAX over no rows still returns one row, holding NULL, so this test is what
                   // gives 0 for an entity without rows.
                   if (value.isNull()) return;
                   const std::optional<double> d = platform::NumberOfValue(value);
                   if (!d) throw platform::RuntimeError(13, QStringLiteral("Type mismatch"));
                   // Rounds to the nearest whole number instead of cutting off, so 6.9999 read as
                   // a double gives 7. An error before this line leaves the result at 0.
                   result = static_cast<int32_t>(std::nearbyint(*d));
               });
           });
    return result;
}

void TableModule::Write(const std::vector<long>& keys, const Row& row) {
    // Set before the write is tried, so it stays 1 even when the write is then aborted.
    GLOBAL.bDataChanged = 1;
    bool aborted = false;
    const bool exists = RecordExist(keys, &aborted);
    if (aborted) return;  // left by Abort: whether to update or add is unknown, so nothing is written
    // The existence test chooses the statement: an UPDATE for a row with these keys, otherwise an
    // INSERT.
    if (exists) Update(keys, row);
    else Add(row, keys.empty() ? GLOBAL.IEntityNo : keys.back());
}

// Writes the columns of row and adds no keys, so for a new record row must hold the entity and the
// other key columns too.
QString TableModule::InsertSql(const Row& row) const {
    QStringList names, values;
    for (const ColumnValue& cv : row) {
        names << FieldName(cv.column);
        values << cv.value.insertLiteral();
    }
    // insertListOpen has to supply the opening parenthesis, as only the closing one is added here.
    // Names and values come from one loop, so their positions agree.
    return QStringLiteral("INSERT INTO ") + spec_.table + spec_.insertListOpen + names.join(QLatin1Char(',')) +
           QStringLiteral(") VALUES (") + values.join(spec_.insertValueSeparator) + QLatin1Char(')');
}

QString TableModule::UpdateSql(const std::vector<long>& keys, const Row& row) const {
    QStringList assignments;
    // The keys go into the condition alone; a key column changes only if row lists it. With a
    // partial key list the same values are set in all rows that match.
    for (const ColumnValue& cv : row) assignments << SqlAssign(FieldName(cv.column), cv.value.assignmentText());
    return QStringLiteral("UPDATE ") + spec_.table + QStringLiteral(" SET ") + assignments.join(QStringLiteral(", ")) +
           QStringLiteral(" WHERE ") + WhereKey(GLOBAL.IEntityNo, keys);
}

void TableModule::Add(const Row& row, long keyForBox) {
    member(false, QStringLiteral("SQL Add Error"), spec_.rowLabel + platform::SignedNumberText(keyForBox),
           [&](platform::StepRunner& runner) {
               const QString sql = InsertSql(row);
               long error = 0;
               runner.step([&] { ExecuteSQL(sql, rs, error, false); });
           });
}

void TableModule::Update(const std::vector<long>& keys, const Row& row) {
    member(false, QStringLiteral("SQL Update Error"), keyForText(keys), [&](platform::StepRunner& runner) {
        const QString sql = UpdateSql(keys, row);
        long error = 0;
        runner.step([&] { ExecuteSQL(sql, rs, error, false); });
    });
}

void TableModule::UpdateColumn(const std::vector<long>& keys, const ColumnValue& value) {
    Update(keys, Row{value});
}

void TableModule::Delete(const std::vector<long>& keys) {
    member(false, QStringLiteral("SQL Delete Error"), keyForText(keys), [&](platform::StepRunner& runner) {
        // An empty key list leaves the entity as the only condition, which deletes all of its rows
        // in this table.
        const QString sql = QStringLiteral("DELETE FROM ") + spec_.table + QStringLiteral(" WHERE ") +
                            WhereKey(GLOBAL.IEntityNo, keys);
        long error = 0;
        runner.step([&] { ExecuteSQL(sql, rs, error, false); });
    });
}

void TableModule::DeleteEntity(long entity, const QString& database) {
    member(false, QStringLiteral("SQL Delete Error"),
           QStringLiteral("for ") + spec_.shortName + QStringLiteral(" for Entity No:") +
               platform::SignedNumberText(entity),
           [&](platform::StepRunner& runner) {
               // The entity comes from the argument, not the global area, and the table may lie in
               // another database, so rows other than the current entity's can be removed.
               const QString sql = QStringLiteral("DELETE FROM ") + SqlQualifiedName(database, spec_.table) +
                                   QStringLiteral(" WHERE ") + entityColumn() + QStringLiteral(" = ") +
                                   numberText(entity);
               long error = 0;
               runner.step([&] { ExecuteSQL(sql, rs, error, false); });
           });
}

void TableModule::DropTable(const QString& database) {
    member(false, QStringLiteral("SQL Delete Error"), QStringLiteral("for Droping Table:") + spec_.table,
           [&](platform::StepRunner& runner) {
               // An empty database name means the bare table name is used.
               const QString sql = QStringLiteral("DROP TABLE ") +
                                   (database.isEmpty() ? spec_.table : SqlQualifiedName(database, spec_.table));
               long error = 0;
               runner.step([&] { ExecuteSQL(sql, rs, error, false); });
           });
}

void TableModule::AddPrimaryKey() {
    member(false, QStringLiteral("SQL ") + spec_.shortName + QStringLiteral(" Add Primary Key Error"),
           QStringLiteral("for table") + spec_.table, [&](platform::StepRunner& runner) {
               QStringList names;
               // The columns enter the key in the order of the spec; EntityNo and Yr give PRIMARY
               // KEY (EntityNo, Yr ).
               for (int column : spec_.primaryKeyColumns) names << FieldName(column);
               const QString sql = QStringLiteral("ALTER TABLE ") + spec_.table +
                                   QStringLiteral(" ADD CONSTRAINT ") + PrimaryKeyName(spec_.table) +
                                   QStringLiteral(" PRIMARY KEY (") +
                                   names.join(QStringLiteral(", ")) + QStringLiteral(" )");
               long error = 0;
               runner.step([&] { ExecuteSQL(sql, rs, error, false); });
           });
}

}  // namespace db
