/*
 * Keeps two related tables, report sets and the reports within them, each described once in a
 * TableSpec that a shared db::TableModule works from. The functions around each module turn typed
 * arguments into key lists and numbered rows, and turn a record set back into typed values. A
 * write first asks whether the key exists and then updates or adds. Rows to be stored take their
 * entity from GLOBAL.IEntityNo, so it must be set before a row is built, while the entity-wide
 * calls take entity numbers as arguments.
 */
#include "db/AutoRptTables.h"

#include "app/CommonArea.h"
#include "db/EntityRowsCopy.h"
#include "db/SqlLiterals.h"

using db::Row;
using db::SqlValue;

namespace {
// A stored number too large for a 16-bit output is the read's error, never a wrapped value.
int16_t narrow(long long value) {
    // Both ends of the 16-bit range pass: 32767 is returned, while 32768 raises error 6 instead of
    // turning into -32768.
    if (value < -32768 || value > 32767) throw platform::RuntimeError(6, QStringLiteral("Overflow"));
    return static_cast<int16_t>(value);
}
}  // namespace

namespace db::auto_rpt_set {

db::TableModule& Module() {
    // The lambda runs once, on the first call, and every later call returns the same object, so
    // the open, read and write functions below all work on one module.
    static db::TableModule module([] {
        db::TableSpec s;
        s.table = QStringLiteral("AutoRptSet");
        s.shortName = QStringLiteral("AutoRptSet");
        // The position in this list, counted from 1, is the column number used in the rest of the
        // namespace: Title is 3 and Print_To is 4. A name inserted in the middle would shift the
        // numbers in the read and in rowOf.
        s.columns = {QStringLiteral("Entity_No"), QStringLiteral("Report_Set"), QStringLiteral("Title"),
                     QStringLiteral("Print_To"), QStringLiteral("File_Name")};
        s.keyColumns = {1, 2};
        s.rowLabel = QStringLiteral("for automatic report set:");
        s.insertListOpen = QStringLiteral("(");
        return s;
    }());
    return module;
}

QString AutoRptSetFieldName(int number) { return Module().FieldName(number); }
void AutoRptSetSQLOpenRead() { Module().OpenRead(); }
void AutoRptSetSQLCloseRead() { Module().CloseRead(); }
void AutoRptSetSQLOpenUpdate() { Module().OpenUpdate(); }
void AutoRptSetSQLCloseUpdate() { Module().CloseUpdate(); }

// The entity is a parameter here, so the clause can be built for an entity other than the one in
// GLOBAL.
QString AutoRptSetSQLWhereKey(long entity, int16_t reportSet) { return Module().WhereKey(entity, {reportSet}); }

bool AutoRptSetSQLRecordExist(int16_t reportSet) { return Module().RecordExist({reportSet}); }

void AutoRptSetSQLRead(int16_t reportSet, QString& title, int16_t& printTo, QString& fileName) {
    // The outputs are assigned only inside the callback, so they keep the caller's values if it
    // does not run. The number is converted first, so an overflow throws before any of the three
    // is changed.
    Module().ReadOne(QStringLiteral("*"), {reportSet}, [&](const db::RecordSetPtr& rs) {
        printTo = narrow(db::GetFieldLong(AutoRptSetFieldName(4), rs));
        fileName = db::GetFieldText(AutoRptSetFieldName(5), rs);
        title = db::GetFieldText(AutoRptSetFieldName(3), rs);
    });
}

namespace {
// The title is stored without white space at either end, tabs and line breaks as well as blanks: it is one line
// of a list, and a pasted title often brings a line break along.
Row rowOf(int16_t reportSet, const QString& title, int16_t printTo, const QString& fileName) {
    // The entity is read from GLOBAL at the moment the row is built. Of the two texts only the
    // title is trimmed, so a title of nothing but blanks is stored empty, while the file name goes
    // in as given.
    return {{1, SqlValue::Int(static_cast<int16_t>(GLOBAL.IEntityNo))},
            {2, SqlValue::Int(reportSet)},
            {3, SqlValue::Text(title.trimmed())},
            {4, SqlValue::Int(printTo)},
            {5, SqlValue::Text(fileName)}};
}
}  // namespace

QString AutoRptSetAddSql(int16_t reportSet, const QString& title, int16_t printTo, const QString& fileName) {
    return Module().InsertSql(rowOf(reportSet, title, printTo, fileName));
}
QString AutoRptSetUpdateSql(int16_t reportSet, const QString& title, int16_t printTo, const QString& fileName) {
    // The same reportSet selects the row and fills its key column, so an update cannot move a row
    // to another set number.
    return Module().UpdateSql({reportSet}, rowOf(reportSet, title, printTo, fileName));
}

void AutoRptSetSQLWrite(int16_t reportSet, const QString& title, int16_t printTo, const QString& fileName) {
    // Set before the table is touched, so the flag stays on even if the check or the write throws.
    GLOBAL.bDataChanged = 1;
    if (AutoRptSetSQLRecordExist(reportSet)) AutoRptSetSQLUpdate(reportSet, title, printTo, fileName);
    else AutoRptSetSQLAdd(reportSet, title, printTo, fileName);
}
void AutoRptSetSQLAdd(int16_t reportSet, const QString& title, int16_t printTo, const QString& fileName) {
    Module().Add(rowOf(reportSet, title, printTo, fileName), reportSet);
}
void AutoRptSetSQLUpdate(int16_t reportSet, const QString& title, int16_t printTo, const QString& fileName) {
    Module().Update({reportSet}, rowOf(reportSet, title, printTo, fileName));
}
// Works through this module alone; the reports of the set are rows of AutoRpt, which has its own
// delete.
void AutoRptSetSQLDelete(int16_t reportSet) { Module().Delete({reportSet}); }
void AutoRptSetSQLDeleteEntity(long entity, const QString& database) { Module().DeleteEntity(entity, database); }
void AutoRptSetSQLDropTable(const QString& database) { Module().DropTable(database); }
void AutoRptSetSQLBackupEntity(long entity, const QString& targetDatabase, const QString& sourceDatabase, bool append) {
    db::BackupEntity(Module(), entity, targetDatabase, sourceDatabase, append);
}
bool AutoRptSetSQLRestoreEntity(long targetEntity, const QString& backupFile, long backupEntity) {
    return db::RestoreEntity(Module(), targetEntity, backupFile, backupEntity);
}
void AutoRptSetSQLCopyEntity(long sourceEntity, long targetEntity) {
    db::CopyEntity(Module(), sourceEntity, targetEntity);
}
void AutoRptSetSQLAddPrimaryKey() { Module().AddPrimaryKey(); }

}  // namespace db::auto_rpt_set

namespace db::auto_rpt {

db::TableModule& Module() {
    static db::TableModule module([] {
        db::TableSpec s;
        s.table = QStringLiteral("AutoRpt");
        s.shortName = QStringLiteral("AutoRpt");
        s.columns = {QStringLiteral("Entity_No"),   QStringLiteral("Report_Set"),   QStringLiteral("Report_No"),
                     QStringLiteral("Report_Group"), QStringLiteral("Report_Menu"), QStringLiteral("Report_Month"),
                     QStringLiteral("Month_From"),  QStringLiteral("Month_To"),     QStringLiteral("Status"),
                     QStringLiteral("Pay_No"),      QStringLiteral("Account_No"),   QStringLiteral("Qualifier"),
                     QStringLiteral("Exclude")};
        // This order fixes the key lists passed below: report set first, then report number. Both
        // are int16_t, so a swapped pair would compile and address another row; report 7 of set 2
        // is {2, 7}.
        s.keyColumns = {1, 2, 3};
        s.primaryKeyColumns = {1, 3, 2};  // the constraint lists Report_No before Report_Set
        s.rowLabel = QStringLiteral("for automatic report:");
        s.insertListOpen = QStringLiteral("(");
        return s;
    }());
    return module;
}

QString AutoRptFieldName(int number) { return Module().FieldName(number); }
void AutoRptSQLOpenRead() { Module().OpenRead(); }
void AutoRptSQLCloseRead() { Module().CloseRead(); }
void AutoRptSQLOpenUpdate() { Module().OpenUpdate(); }
void AutoRptSQLCloseUpdate() { Module().CloseUpdate(); }

QString AutoRptSQLWhereKey(long entity, int16_t reportSet, int16_t reportNo) {
    return Module().WhereKey(entity, {reportSet, reportNo});
}

bool AutoRptSQLRecordExist(int16_t reportSet, int16_t reportNo) { return Module().RecordExist({reportSet, reportNo}); }

namespace {
// The unnamed entity() serves both row builders; in functions with a parameter called entity, the
// parameter hides it.
SqlValue entity() { return SqlValue::Int(static_cast<int16_t>(GLOBAL.IEntityNo)); }
}  // namespace

void AutoRptSQLRead(AutoRptRow& row) {
    // The row is input and output at once: reportSet and reportNo must be filled in before the
    // call, and the callback fills in the rest.
    Module().ReadOne(QStringLiteral("*"), {row.reportSet, row.reportNo}, [&](const db::RecordSetPtr& rs) {
        // An overflow in any numeric column throws midway, so fields assigned earlier already hold
        // new values. If Month_To does not fit, the fields from reportGroup to monthFrom have been
        // replaced.
        auto num = [&](int column) { return narrow(db::GetFieldLong(AutoRptFieldName(column), rs)); };
        row.reportGroup = num(4);
        row.reportMenu = num(5);
        row.reportMonth = num(6);
        row.monthFrom = num(7);
        row.monthTo = num(8);
        row.payNo = num(10);
        row.accountNo = num(11);
        row.status = num(9);
        // A status outside 0 to 15 is read as 2: 15 stays, 16 and -1 become 2. A value such as
        // 40000 never gets here, because narrow throws first. The row builders make no such check
        // and store the status as given.
        if (row.status < 0 || row.status > 15) row.status = 2;
        row.qualifier = db::GetFieldText(AutoRptFieldName(12), rs);
        row.exclude = db::ParseBoolText(db::GetFieldText(AutoRptFieldName(13), rs));
    });
}

namespace {
// Each value carries its column number, so listing 3 before 2 still pairs each value with its own
// column. A new column needs an entry here, in addRow, in the read and in the spec.
Row updateRow(const AutoRptRow& r) {
    return {{1, entity()},
            {3, SqlValue::Int(r.reportNo)},
            {2, SqlValue::Int(r.reportSet)},
            {4, SqlValue::Int(r.reportGroup)},
            {5, SqlValue::Int(r.reportMenu)},
            {6, SqlValue::Int(r.reportMonth)},
            {7, SqlValue::Int(r.monthFrom)},
            {8, SqlValue::Int(r.monthTo)},
            {10, SqlValue::Int(r.payNo)},
            {11, SqlValue::Int(r.accountNo)},
            {9, SqlValue::Int(r.status)},
            {12, SqlValue::Text(r.qualifier)},
            {13, SqlValue::Bool(r.exclude ? 1 : 0)}};
}
// Holds the same thirteen columns as updateRow, with the report set ahead of the report number;
// Status, column 9, follows column 11 in both.
Row addRow(const AutoRptRow& r) {
    return {{1, entity()},
            {2, SqlValue::Int(r.reportSet)},
            {3, SqlValue::Int(r.reportNo)},
            {4, SqlValue::Int(r.reportGroup)},
            {5, SqlValue::Int(r.reportMenu)},
            {6, SqlValue::Int(r.reportMonth)},
            {7, SqlValue::Int(r.monthFrom)},
            {8, SqlValue::Int(r.monthTo)},
            {10, SqlValue::Int(r.payNo)},
            {11, SqlValue::Int(r.accountNo)},
            {9, SqlValue::Int(r.status)},
            {12, SqlValue::Text(r.qualifier)},
            {13, SqlValue::Bool(r.exclude ? 1 : 0)}};
}
}  // namespace

// Built from the same row that AutoRptSQLAdd hands to the module, so the text and the real insert
// agree on the values.
QString AutoRptAddSql(const AutoRptRow& r) { return Module().InsertSql(addRow(r)); }
QString AutoRptUpdateSql(const AutoRptRow& r) { return Module().UpdateSql({r.reportSet, r.reportNo}, updateRow(r)); }

void AutoRptSQLWrite(const AutoRptRow& row) {
    GLOBAL.bDataChanged = 1;
    // The first write of a set and report number adds the row, and a second write with the same
    // pair updates it.
    if (AutoRptSQLRecordExist(row.reportSet, row.reportNo)) AutoRptSQLUpdate(row);
    else AutoRptSQLAdd(row);
}
void AutoRptSQLAdd(const AutoRptRow& row) { Module().Add(addRow(row), row.reportNo); }
// The key comes from the row itself, so changing reportNo beforehand addresses a different row
// rather than renumbering the old one.
void AutoRptSQLUpdate(const AutoRptRow& row) { Module().Update({row.reportSet, row.reportNo}, updateRow(row)); }
void AutoRptSQLDelete(int16_t reportSet, int16_t reportNo) { Module().Delete({reportSet, reportNo}); }
void AutoRptSQLDeleteEntity(long entity, const QString& database) { Module().DeleteEntity(entity, database); }
void AutoRptSQLDropTable(const QString& database) { Module().DropTable(database); }
void AutoRptSQLBackupEntity(long entity, const QString& targetDatabase, const QString& sourceDatabase, bool append) {
    db::BackupEntity(Module(), entity, targetDatabase, sourceDatabase, append);
}
bool AutoRptSQLRestoreEntity(long targetEntity, const QString& backupFile, long backupEntity) {
    // The result is handed back unchanged and nothing here acts on a false, so the caller has to
    // check it.
    return db::RestoreEntity(Module(), targetEntity, backupFile, backupEntity);
}
void AutoRptSQLCopyEntity(long sourceEntity, long targetEntity) {
    db::CopyEntity(Module(), sourceEntity, targetEntity);
}
// The constraint follows primaryKeyColumns, whose order differs from the key lists used for single
// rows; the same three columns make up both.
void AutoRptSQLAddPrimaryKey() { Module().AddPrimaryKey(); }

}  // namespace db::auto_rpt
