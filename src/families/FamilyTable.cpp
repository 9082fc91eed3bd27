/*
 * Reads, writes, searches and restructures the Family table, building each statement as text and
 * sending it through the executor. Most functions follow one path: open the table on the shared
 * moduleRs, run the statement in StepRunner steps that turn exceptions into a box, then close the
 * table again. The refresh searches use a private read-only connection instead and leave moduleRs
 * alone. Changes that must hold together, such as naming, full deletion and renumbering, run
 * inside a families::Transaction, which is begun after the table is opened for update and ended
 * before it is closed.
 */
#include "families/FamilyTable.h"

#include <algorithm>

#include "app/CommonArea.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "families/EntityAllocationTable.h"
#include "families/EntityFamilyTable.h"
#include "families/FamilySqlSupport.h"
#include "platform/UiService.h"

namespace families::family {

using families::Run;
using db::GetFieldLong;
using db::GetFieldText;
using db::QuoteSqlText;

namespace {

// Boxes of this module: a single line break before the context.
platform::StepRunner Runner(const QString& title, const QString& context) {
    return families::Runner(title, context, true);
}

const QString kTable = QStringLiteral("Family");
// One record set serves the readers and writers alike, so a function must close it before calling
// another that opens it. FamilySQLSave depends on this: FamilySQLExist has closed its read before
// the update or insert opens the table.
RecordSetPtr moduleRs;  // the module record set: empty between calls

QString num(long n) { return QString::number(n); }
QString forFamily(long n) { return QStringLiteral("for Family:") + platform::SignedNumberText(n); }
// EntityFamily and EntityAllocation use the same key column name, so FamilySQLDeleteFamily applies
// this condition to all three tables.
QString whereKey(int16_t n) { return QStringLiteral("Family_No = ") + num(n); }

void openRead() { db::OpenTableRead(kTable, moduleRs); }
void closeRead() { db::CloseTableRead(kTable, moduleRs); }
void openUpdate() { db::OpenTableUpdate(kTable, moduleRs); }
void closeUpdate() { db::CloseTableUpdate(kTable, moduleRs); }

// The names compared for uniqueness: a name is always stored trimmed.
int32_t countNamed(const QString& trimmed) {
    // The result goes into a local record set because FamilyInsertName and FamilyRename call this
    // while they have moduleRs open for update. The count runs on their connection and so includes
    // the row they have just written but not committed.
    const RecordSetPtr rs = Run(QStringLiteral("SELECT COUNT(Family_Name) FROM Family WHERE Family_Name=") +
                                QuoteSqlText(trimmed));
    return rs && !rs->eof() ? rs->Field(0).toInt() : 0;
}

// Numbers found by a refresh search, on a read-only connection of its own.
std::vector<int16_t> searchOwnConnection(const QString& statement) {
    std::vector<int16_t> found;
    auto run = Runner(QStringLiteral("SQL Get New Family Error: "), QString());
    db::DBConnectionHandle connection;
    RecordSetPtr rs;
    run.step([&] {
        db::OpenConnectionReadOnly(connection, rs);
        // Without a record set there is nothing to call Open on, so the case is raised as an error
        // that the step can show instead of dereferencing null.
        if (!rs) throw platform::RuntimeError(91, QStringLiteral("Object variable or With block variable not set"));
        if (GLOBAL.SQL.bSQLLog) db::WriteSqlLog(rs->LockType, statement);
        // Open hands its failure back as a value; throwing it brings it into the same box handling
        // as the other errors.
        if (const auto failure = rs->Open(statement, connection.database(), connection.dialect()))
            throw platform::RuntimeError(failure->number, failure->description);
        // Only the first column is read, so a statement passed in must select Family_No first.
        for (; !rs->eof(); rs->MoveNext()) found.push_back(static_cast<int16_t>(rs->Field(0).toInt()));
    });
    // The record set is closed before the connection it reads from. Both calls stand outside the
    // step so that they also follow a failed search.
    db::CloseRecordset(rs);
    connection.close();
    return found;
}

QString knownList(const std::vector<int16_t>& known) {
    // JoinNumbers takes int, so the 16-bit numbers are widened into a temporary vector.
    return families::JoinNumbers(std::vector<int>(known.begin(), known.end()));
}

}  // namespace

QString FamilyFieldName(int index) {
    switch (index) {
    case 1: return QStringLiteral("Family_No");
    case 2: return QStringLiteral("Family_Name");
    case 3: return QStringLiteral("Family_Last_Modified");
    default: break;
    }
    // Reached for an index outside 1 to 3, for example 0 or 4; the user sees the box and the
    // caller gets an empty name.
    families::OkBox(QStringLiteral("invalid Index") + platform::SignedNumberText(index) +
                     QStringLiteral(" for FamilyFieldName$()"));
    return QString();
}

// ---- readers

void FamilyListRead(QStringList& names, std::vector<int16_t>& numbers) {
    // Emptied before anything can fail, so a failed read does not leave an earlier call's families
    // in the caller's lists.
    names.clear();
    numbers.clear();
    auto run = Runner(QStringLiteral("SQL Read Error"), QStringLiteral("for All Family"));
    // Opening, querying and walking are separate steps, so Retry repeats just the part that
    // failed. The null test in the loop covers a query that left no record set.
    run.step([&] { openRead(); });
    run.step([&] { moduleRs = Run(QStringLiteral("SELECT Family_Name,Family_No FROM Family")); });
    run.step([&] {
        for (; moduleRs && !moduleRs->eof(); moduleRs->MoveNext()) {
            names << GetFieldText(QStringLiteral("Family_Name"), moduleRs);
            numbers.push_back(static_cast<int16_t>(GetFieldLong(QStringLiteral("Family_No"), moduleRs)));
        }
    });
    closeRead();
}

QStringList FamilyNamesRead() {
    QStringList names;
    auto run = Runner(QStringLiteral("SQL Read Error"), QStringLiteral("for All Family"));
    run.step([&] { openRead(); });
    run.step([&] { moduleRs = Run(QStringLiteral("SELECT Family_Name FROM Family")); });
    run.step([&] {
        for (; moduleRs && !moduleRs->eof(); moduleRs->MoveNext())
            names << GetFieldText(QStringLiteral("Family_Name"), moduleRs);
    });
    closeRead();
    return names;
}

// The descending order puts the latest time in the first row, so that one row gives the time while
// RecordCount gives the number of families. The outputs are reset first and keep those values when
// the table is empty.
int32_t FamilyNewestModified(QDateTime& newest) {
    newest = QDateTime();
    int32_t count = 0;
    const QString statement =
        QStringLiteral("SELECT Family_Last_Modified FROM Family ORDER BY Family_Last_Modified DESC");
    auto run = Runner(QStringLiteral("SQL Family get latest updates "), QString());
    db::DBConnectionHandle connection;
    RecordSetPtr rs;
    run.step([&] {
        db::OpenConnectionReadOnly(connection, rs);
        if (!rs) throw platform::RuntimeError(91, QStringLiteral("Object variable or With block variable not set"));
        if (GLOBAL.SQL.bSQLLog) db::WriteSqlLog(rs->LockType, statement);
        if (const auto failure = rs->Open(statement, connection.database(), connection.dialect()))
            throw platform::RuntimeError(failure->number, failure->description);
        if (!rs->eof()) {
            count = static_cast<int32_t>(rs->RecordCount());
            const QVariant value = rs->Field(0);
            newest = value.toDateTime();
            // SQLite's datetime() yields text rather than a date-time value. If the variant's own
            // conversion does not accept it, the text is parsed by the pattern that function
            // writes.
            if (!newest.isValid())
                newest = QDateTime::fromString(value.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
    });
    db::CloseRecordset(rs);
    connection.close();
    return count;
}

QString FamilyOldestModified(int32_t& count) {
    count = 0;
    QString text;
    auto run = Runner(QStringLiteral("SQL Read Error"), QStringLiteral("for Family Update check"));
    run.step([&] { openRead(); });
    run.step([&] {
        // Ascending order puts the earliest time first. NULL sorts lowest on these back-ends, so a
        // family without a time would come before the dated ones.
        moduleRs = Run(QStringLiteral("SELECT Family_Last_Modified FROM Family ORDER BY Family_Last_Modified"));
    });
    run.step([&] {
        if (moduleRs && !moduleRs->eof()) {
            text = GetFieldText(QStringLiteral("Family_Last_Modified"), moduleRs);
            count = static_cast<int32_t>(moduleRs->RecordCount());
        }
    });
    closeRead();
    return text;
}

// The name is not trimmed here although the writers store it trimmed, so the caller passes it
// without outer blanks. A result of 0 means that no family matched or that the read failed.
int16_t FamilyNoByName(const QString& name) {
    int16_t familyNo = 0;
    auto run = Runner(QStringLiteral("SQL Find Error"), QStringLiteral("for Family:") + name);
    run.step([&] { openRead(); });
    run.step([&] { moduleRs = Run(QStringLiteral("SELECT * FROM Family WHERE Family_Name = ") + QuoteSqlText(name)); });
    run.step([&] {
        if (moduleRs && !moduleRs->eof())
            familyNo = static_cast<int16_t>(GetFieldLong(QStringLiteral("Family_No"), moduleRs));
    });
    closeRead();
    return familyNo;
}

// Searching by name instead of assuming number 1 keeps the answer right if the row carries another
// number.
int16_t AllEntitiesFamilyNo() { return FamilyNoByName(kAllEntitiesFamily); }

void FamilySQLRangeExist(RecordSetPtr& rs, bool& found) {
    auto run = platform::StepRunner([](const platform::RuntimeError& e) {
        return QStringLiteral("SQL Family Range Exist Error") + platform::SignedNumberText(e.number()) +
               QStringLiteral("\r\n") + e.description();
    });
    run.step([&] { db::OpenTableReadOnly(kTable, rs); });
    run.step([&] {
        // The ordered result replaces the record set that the open step left in rs. It stays open
        // for the caller, who walks it with FamilySQLRangeRead and ends with FamilySQLClose.
        rs = Run(QStringLiteral("SELECT * FROM Family ORDER BY Family_No"));
        found = rs && rs->RecordCount() > 0;
    });
}

void FamilySQLRangeRead(RecordSetPtr& rs, int16_t& familyNo, QString& name, bool& found) {
    // Each call returns the current row and then moves on, so the caller simply repeats it until
    // found is false. With families 1 and 4 the calls give 1, then 4, then found = false with
    // number 0 and an empty name.
    if (!rs || rs->eof()) {
        found = false;
        familyNo = 0;
        name.clear();
        return;
    }
    found = true;
    familyNo = static_cast<int16_t>(GetFieldLong(QStringLiteral("Family_No"), rs));
    name = GetFieldText(QStringLiteral("Family_Name"), rs).trimmed();
    rs->MoveNext();
}

void FamilySQLClose(RecordSetPtr& rs) { db::CloseTableReadOnly(kTable, rs); }

QString FamilySQLRead(int16_t familyNo) {
    QString name;
    // There is no runner in this function, so a failing statement is thrown to the caller instead
    // of being shown here.
    openRead();
    moduleRs = Run(QStringLiteral("SELECT * FROM Family WHERE ") + whereKey(familyNo));
    if (moduleRs && !moduleRs->eof()) name = GetFieldText(QStringLiteral("Family_Name"), moduleRs).trimmed();
    closeRead();
    return name;
}

bool FamilySQLExist(int16_t familyNo) {
    bool exists = false;
    auto run = Runner(QStringLiteral("SQL Record Exist Error"), forFamily(familyNo));
    run.step([&] { openRead(); });
    run.step([&] {
        moduleRs = Run(QStringLiteral("SELECT Family_No FROM Family WHERE ") + whereKey(familyNo));
        exists = moduleRs && !moduleRs->eof();
    });
    closeRead();
    return exists;
}

int16_t FamilyMaxNo() {
    openRead();
    moduleRs = Run(QStringLiteral("SELECT MAX(Family_No) FROM Family"));
    // MAX over an empty table still returns one row, holding NULL, which toInt turns into 0.
    const int16_t maxNo = moduleRs && !moduleRs->eof() ? static_cast<int16_t>(moduleRs->Field(0).toInt()) : 0;
    closeRead();
    return maxNo;
}

// With a highest number of 7 this gives 8, and with an empty table 1. The number is only computed,
// not reserved: another call before the insert gives the same one.
int16_t FamilyNextNo() { return static_cast<int16_t>(FamilyMaxNo() + 1); }

// ---- writers

void FamilySQLSave(int16_t familyNo, const QString& name) {
    // The existence check and the write are separate calls with no transaction around them.
    if (FamilySQLExist(familyNo)) FamilySQLUpdate(familyNo, name);
    else FamilySQLAdd(familyNo, name);
}

void FamilySQLUpdate(int16_t familyNo, const QString& name) {
    auto run = Runner(QStringLiteral("SQL Update Error"), forFamily(familyNo));
    run.step([&] { openUpdate(); });
    run.step([&] {
        // Family_Last_Modified is not set here, so FamilyModificationSearch does not notice this
        // change; FamilyRename is the one that stamps the time.
        Run(QStringLiteral("UPDATE Family SET Family_Name=") + QuoteSqlText(name.trimmed()) + QStringLiteral(" WHERE ") +
            whereKey(familyNo));
    });
    closeUpdate();
}

void FamilySQLAdd(int16_t familyNo, const QString& name) {
    auto run = Runner(QStringLiteral("SQL Add Error"), forFamily(familyNo));
    run.step([&] { openUpdate(); });
    run.step([&] {
        // The number is given explicitly instead of being left to the table's counter, and
        // Family_Last_Modified is left to the column's default.
        Run(QStringLiteral("INSERT INTO Family (Family_No,Family_Name) VALUES (") + db::QuoteSqlInt(familyNo) +
            QStringLiteral(", ") + QuoteSqlText(name.trimmed()) + QStringLiteral(")"));
    });
    closeUpdate();
}

void FamilySQLDelete(int16_t familyNo) {
    auto run = Runner(QStringLiteral("SQL Delete Error"), forFamily(familyNo));
    run.step([&] { openUpdate(); });
    // Removes the family row alone. Memberships and ownership rows stay behind;
    // FamilySQLDeleteFamily is the call that takes them along.
    run.step([&] { Run(QStringLiteral("DELETE FROM Family WHERE ") + whereKey(familyNo)); });
    closeUpdate();
}

void FamilySQLDeleteAll(const QString& database) {
    auto run = Runner(QStringLiteral("SQL Delete Error"), QStringLiteral("for All Families"));
    run.step([&] { openUpdate(); });
    run.step([&] {
        // An empty database name means the table of the current connection; otherwise the name is
        // qualified with the given database.
        Run(database.isEmpty() ? QStringLiteral("DELETE FROM Family")
                               : QStringLiteral("DELETE FROM ") + db::SqlQualifiedName(database, kTable));
    });
    closeUpdate();
}

void FamilySQLDropTable(const QString& database) {
    auto run = Runner(QStringLiteral("SQL Delete Error"), QStringLiteral("for Droping Table:") + kTable);
    run.step([&] { openUpdate(); });
    run.step([&] {
        Run(database.isEmpty() ? QStringLiteral("DROP TABLE Family")
                               : QStringLiteral("DROP TABLE ") + db::SqlQualifiedName(database, kTable));
    });
    closeUpdate();
}

void FamilySQLBackup(const QString& targetDatabase, const QString& sourceDatabase, bool append) {
    auto run = Runner(QStringLiteral("SQL BACKUP"), QStringLiteral("for Family"));
    run.step([&] { Run(db::CopyTableSql(kTable, targetDatabase, sourceDatabase, append)); });
}

// Uniqueness is checked after the insert, inside the transaction: if "North" already exists, the
// count is 2 and the new row is rolled back with kFamilyNameTaken. A count of 1 is the new row
// itself. familyNo is written only after a successful commit, so on every other result the
// caller's value stays untouched.
int FamilyInsertName(const QString& name, int16_t& familyNo) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return kFamilyFailed;  // a family always has a name: a blank one is refused unwritten
    int status = kFamilyDone;
    auto run = Runner(QStringLiteral("SQL Add Error"), QStringLiteral("for Family:") + name);
    run.onFailure([&] { status = kFamilyFailed; });
    run.step([&] { openUpdate(); });
    families::Transaction transaction;
    int16_t added = 0;
    int32_t count = 0;
    run.step([&] {
        Run(QStringLiteral("INSERT INTO Family (Family_Name,Family_Last_Modified) VALUES (") + QuoteSqlText(trimmed) +
            QStringLiteral(", ") + families::Now() + QStringLiteral(")"));
    });
    // This has to run on the same connection and before any other insert, because both forms
    // report that connection's latest generated number. Selecting it FROM Family repeats the value
    // once per family, so the first row is enough, and the row just inserted ensures that there is
    // one.
    run.step([&] {
        const QString identity = families::CurrentBackend() == platform::Backend::Access
                                     ? QStringLiteral("SELECT last_insert_rowid() FROM Family")
                                     : QStringLiteral("SELECT @@Identity FROM Family");
        const RecordSetPtr rs = Run(identity);
        if (rs && !rs->eof()) added = static_cast<int16_t>(rs->Field(0).toInt());
    });
    run.step([&] { count = countNamed(trimmed); });
    if (run.aborted() && status == kFamilyDone) status = kFamilyFailed;
    if (status == kFamilyDone && count > 1) status = kFamilyNameTaken;
    if (status == kFamilyDone && transaction.Commit()) familyNo = added;
    else {
        transaction.Rollback();
        // Still kFamilyDone at this point means that the checks passed but Commit returned false.
        if (status == kFamilyDone) status = kFamilyFailed;
    }
    closeUpdate();
    return status;
}

// Works like FamilyInsertName: write first, then count within the transaction. Renaming a family
// to the name it already has gives a count of 1 and succeeds, whereas taking another family's name
// gives 2 and is rolled back.
int FamilyRename(int16_t familyNo, const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return kFamilyFailed;  // a family always has a name: a blank one is refused unwritten
    int status = kFamilyDone;
    auto run = Runner(QStringLiteral("SQL Update Family Name Error"),
                      QStringLiteral("for Family No:") + platform::SignedNumberText(familyNo));
    if (!run.step([&] { openUpdate(); })) return kFamilyFailed;  // Abort and Ignore alike: nothing renamed
    families::Transaction transaction;
    // Registered only now because a failed open has already returned above; from here on a failure
    // must lead to the rollback below.
    run.onFailure([&] { status = kFamilyFailed; });
    int32_t count = 0;
    run.step([&] {
        // The time is stamped along with the name so that FamilyModificationSearch finds the
        // renamed family.
        Run(QStringLiteral("UPDATE Family SET ") + db::SqlAssign(QStringLiteral("Family_Name"), trimmed) +
            QStringLiteral(",Family_Last_Modified=") + families::Now() + QStringLiteral(" WHERE ") + whereKey(familyNo));
    });
    run.step([&] { count = countNamed(trimmed); });
    if (run.aborted()) status = kFamilyFailed;
    if (status == kFamilyDone && count > 1) status = kFamilyNameTaken;
    if (status != kFamilyDone || !transaction.Commit()) {
        transaction.Rollback();
        if (status == kFamilyDone) status = kFamilyFailed;
    }
    closeUpdate();
    return status;
}

void FamilySQLDeleteFamily(int16_t familyNo) {
    auto run = platform::StepRunner([](const platform::RuntimeError& e) {
        return QStringLiteral("Family SQL Delete Error") + platform::SignedNumberText(e.number()) +
               QStringLiteral("\r\n") + e.description();
    });
    run.step([&] { openUpdate(); });
    // The ownership rows go with the family: a later family given the same number must not inherit them.
    const QStringList statements = {
        QStringLiteral("DELETE FROM Family WHERE ") + whereKey(familyNo),
        QStringLiteral("DELETE FROM EntityFamily WHERE ") + whereKey(familyNo),
        QStringLiteral("DELETE FROM EntityAllocation WHERE ") + whereKey(familyNo)};
    // One transaction for the whole removal: a failure rolls it back before the box, Retry starts it afresh (so a
    // retried statement never commits the others' half), Abort and Ignore leave the family as it was.
    run.step(
        [&] {
            // The transaction lives inside the step, so an exception from any statement destroys
            // it, and its destructor rolls back before the runner handles the error.
            families::Transaction transaction;
            // Without a running transaction each DELETE would take effect on its own and a later
            // failure could leave the family half removed, so nothing is run.
            if (!transaction.active())
                throw platform::RuntimeError(platform::kErrCommand, QStringLiteral("Cannot begin a transaction"));
            for (const QString& statement : statements) Run(statement);
            if (!transaction.Commit())
                throw platform::RuntimeError(platform::kErrCommand, QStringLiteral("Cannot commit the transaction"));
        },
        platform::StepRunner::NoIgnore);
    closeUpdate();
}

// ---- refresh searches

std::vector<int16_t> FamilyNewSearch(const std::vector<int16_t>& known) {
    // With no known numbers every family is new, and the NOT IN list would be empty, which MySQL
    // and SQL Server reject. With {1, 2} known and 1, 2, 5 in the table, the result is {5}.
    if (known.empty()) return searchOwnConnection(QStringLiteral("SELECT Family_No FROM Family"));
    return searchOwnConnection(QStringLiteral("SELECT Family_No FROM Family WHERE Family_No NOT IN (") +
                               knownList(known) + QStringLiteral(")"));
}

// Only families the caller already knows are reported; the others belong to FamilyNewSearch. The
// comparison is strict, so a row stamped exactly at since is left out.
std::vector<int16_t> FamilyModificationSearch(const QDateTime& since, const std::vector<int16_t>& known) {
    if (known.empty()) return {};
    return searchOwnConnection(QStringLiteral("SELECT Family_No FROM Family WHERE Family_Last_Modified > ") +
                               db::SqlDateTimeLiteral(since) + QStringLiteral(" AND Family_No IN (") +
                               knownList(known) + QStringLiteral(")"));
}

// Asks which known families still exist and returns the rest: known {1, 2, 5} with 1 and 5 found
// gives {2}. The ORDER BY is required by the binary search below.
std::vector<int16_t> FamilyDeleteSearch(const std::vector<int16_t>& known) {
    if (known.empty()) return {};
    const std::vector<int16_t> found = searchOwnConnection(QStringLiteral("SELECT Family_No FROM Family WHERE Family_No IN (") +
                                                           knownList(known) + QStringLiteral(") ORDER BY Family_No"));
    std::vector<int16_t> missing;
    // Family_No is the primary key, so found has no duplicates and equal sizes mean that nothing
    // is missing. A number repeated in known merely bypasses this shortcut.
    if (found.size() == known.size()) return missing;
    for (int16_t n : known) {
        // The empty test comes first because the upper bound would otherwise be -1.
        if (found.empty() || !db::BinarySearchInt(found, n, 0, static_cast<int>(found.size()) - 1))
            missing.push_back(n);
    }
    return missing;
}

// ---- schema

bool FamilyTableExists(const QString& database) {
    return db::TableExists(database.isEmpty() ? kTable : db::SqlQualifiedName(database, kTable));
}

// On each back-end Family_No counts by itself, which FamilyInsertName relies on when it inserts
// without a number. The time default likewise fills rows that FamilySQLAdd writes without one. SQL
// Server pads char(255) with blanks, which is why FamilySQLRead and FamilySQLRangeRead trim the
// name.
void FamilySQLCreateTable() {
    QString statement;
    switch (families::CurrentBackend()) {
    case platform::Backend::MySql:
        statement = QStringLiteral("CREATE TABLE Family (Family_No integer AUTO_INCREMENT PRIMARY KEY,Family_Name "
                                   "char(255),Family_Last_Modified datetime NOT NULL DEFAULT NOW())");
        break;
    case platform::Backend::MsSql:
        statement = QStringLiteral("CREATE TABLE Family (Family_No int IDENTITY(1,1) PRIMARY KEY,Family_Name "
                                   "char(255),Family_Last_Modified datetime NOT NULL DEFAULT GETDATE())");
        break;
    case platform::Backend::Access:
        // AUTOINCREMENT makes SQLite keep the counter in sqlite_sequence, the row
        // FamilySQLRenumber resets. SQLite accepts an expression as a default only within its own
        // parentheses.
        statement = QStringLiteral("CREATE TABLE Family (Family_No INTEGER PRIMARY KEY AUTOINCREMENT,Family_Name "
                                   "char(255),Family_Last_Modified datetime NOT NULL DEFAULT "
                                   "(datetime('now','localtime')))");
        break;
    }
    db::ExecuteDDL(kTable, statement, QString());
}

void FamilyAddAllEntities() {
    // Family 1 is stored before any entity is attached to it.
    FamilySQLSave(1, kAllEntitiesFamily);
    int32_t highest = 0;
    std::vector<int> existing;
    auto run = Runner(QStringLiteral("SQL Read Error"), QStringLiteral("for All Family"));
    run.step([&] {
        // Cleared inside the step so that a Retry does not append the numbers a second time.
        existing.clear();
        const RecordSetPtr rs = Run(QStringLiteral("SELECT Entity_No FROM Entity ORDER BY Entity_No"));
        for (; rs && !rs->eof(); rs->MoveNext()) existing.push_back(rs->Field(0).toInt());
    });
    // The query is sorted, so the last number is the highest; without entities highest stays 0 and
    // the loop does not run.
    if (!existing.empty()) highest = existing.back();
    // Every entity row up to the highest number (not only up to the row count, which would leave the numbers above
    // it to a later sync and out of the stored order). Each entity goes to the top, so the highest number ends first.
    for (int32_t entity = 1; entity <= highest; ++entity) {
        // Gaps in the numbering are skipped. With entities 1, 2 and 5 the loop runs to 5, passes
        // over 3 and 4, and the stored order ends as 5, 2, 1.
        if (!std::binary_search(existing.begin(), existing.end(), entity)) continue;
        families::entity_family::EntityFamilyInsertEntity(1, static_cast<int16_t>(entity), true);
    }
}

void FamilySQLWidenFamilyName() {
    auto run = Runner(QStringLiteral("SQL Modify Family Name Field"), QStringLiteral("for Family"));
    run.step([&] {
        // Changing the type does not remove blanks that a char column has already padded on SQL
        // Server. FamilySQLTrimFamilyName does that and lasts only once the column is varchar, so
        // it belongs after this step.
        if (families::CurrentBackend() == platform::Backend::MySql)
            Run(families::AlterColumnSql(kTable, QStringLiteral("Family_Name"), QStringLiteral("varchar(255)")));
        else Run(QStringLiteral("ALTER TABLE Family ALTER COLUMN  Family_Name varchar(255) "));
    });
}

void FamilySQLTrimFamilyName() {
    auto run = Runner(QStringLiteral("SQL Trim Family Name Field"), QStringLiteral("for Family"));
    run.step([&] { Run(QStringLiteral("UPDATE Family SET Family_Name = TRIM(Family_Name)")); });
}

void FamilySQLAddLastModified() {
    auto run = Runner(QStringLiteral("SQL Alter Table Error"), QStringLiteral("for table: ") + kTable);
    // The column is added nullable and without a default, because existing rows have no value for
    // it and SQLite refuses a non-constant default in ADD. The second step then gives every row
    // the current time.
    run.step([&] { Run(QStringLiteral("ALTER TABLE Family ADD Family_Last_Modified datetime")); });
    run.step([&] { Run(QStringLiteral("UPDATE Family SET Family_Last_Modified = ") + families::Now()); });
}

void FamilySQLRenumber() {
    if (!FamilyTableExists()) return;
    auto run = platform::StepRunner([](const platform::RuntimeError& e) {
        return QStringLiteral("An Error occured when updating Entity Families") + platform::SignedNumberText(e.number()) +
               QStringLiteral("\r\n") + e.description();
    });
    std::vector<int16_t> oldNumbers;
    QStringList names;
    run.step([&] { openUpdate(); });
    run.step([&] {
        // Both lists restart with the step, so a Retry cannot duplicate families that were already
        // read.
        oldNumbers.clear();
        names.clear();
        moduleRs = Run(QStringLiteral("SELECT Family_No,Family_Name FROM Family ORDER BY Family_No"));
        for (; moduleRs && !moduleRs->eof(); moduleRs->MoveNext()) {
            oldNumbers.push_back(static_cast<int16_t>(GetFieldLong(QStringLiteral("Family_No"), moduleRs)));
            names << GetFieldText(QStringLiteral("Family_Name"), moduleRs);
        }
    });
    // Nothing has been changed yet, so closing the table is all the clean-up needed.
    if (run.aborted()) {
        closeUpdate();
        return;
    }
    // The families, their memberships and their ownership rows change together or not at all. Rows of families
    // that no longer exist go first: a family renumbered onto their number must not take them over.
    bool failed = false;
    // Set after the reading steps so that it covers the changes alone. A failed change stops the
    // renumbering and rolls it back even if the user chose Ignore.
    run.onFailure([&] { failed = true; });
    if (!oldNumbers.empty()) {
        families::Transaction transaction;
        // The order matters: the first two statements compare with the family rows, so they must
        // run before Family is emptied, or they would delete every membership and ownership row.
        QStringList statements = {
            QStringLiteral("DELETE FROM EntityFamily WHERE Family_No NOT IN (SELECT Family_No FROM Family)"),
            QStringLiteral("DELETE FROM EntityAllocation WHERE Family_No NOT IN (SELECT Family_No FROM Family)"),
            QStringLiteral("DELETE FROM Family")};
        // Families return in the order of their old numbers: 2, 5, 9 become 1, 2, 3. The insert
        // names no time, so Family_Last_Modified gets the column's default and not its earlier
        // value.
        for (int i = 0; i < names.size(); ++i)
            statements << QStringLiteral("INSERT INTO Family (Family_No,Family_Name) VALUES(") + num(i + 1) +
                              QStringLiteral(", ") + QuoteSqlText(names.at(i).trimmed()) + QStringLiteral(")");
        for (const QString& statement : statements)
            if (!run.step([&] { Run(statement); })) break;
        // Going upwards keeps the families apart. With 2, 5, 9 the rows of 2 move to 1 first,
        // which frees 2 for those of 5; going downwards would mix the rows of 5 with those still
        // under 2. This relies on the numbers being positive and distinct, so that a new number is
        // never above the old one.
        for (size_t i = 0; i < oldNumbers.size() && !failed && !run.aborted(); ++i) {
            const auto newNo = static_cast<int16_t>(i + 1);
            if (oldNumbers[i] == newNo) continue;
            run.step([&] { families::entity_family::EntityFamilySQLRenumberFamily(oldNumbers[i], newNo); });
            run.step([&] { families::entity_allocation::EntityAllocSQLRenumberFamily(oldNumbers[i], newNo); });
        }
        // The counter is left alone on this path, since the old numbers are back in place.
        if (failed || run.aborted() || !transaction.Commit()) {
            transaction.Rollback();
            closeUpdate();
            return;
        }
    }
    // The counter starts again after the last family.
    run.step([&] {
        // Runs after the commit because ALTER TABLE in MySQL ends an open transaction by itself.
        // MySQL raises the value 1 to the highest number + 1, while the other two take the last
        // number used: with 3 families they store 3 and the next one gets 4.
        switch (families::CurrentBackend()) {
        case platform::Backend::MySql: Run(QStringLiteral("ALTER TABLE Family AUTO_INCREMENT = 1")); break;
        case platform::Backend::MsSql:
            Run(QStringLiteral("DBCC CHECKIDENT ('Family', RESEED, ") + num(static_cast<long>(oldNumbers.size())) +
                QStringLiteral(")"));
            break;
        case platform::Backend::Access: {
            // SQLite keeps the counter in sqlite_sequence only when some table of the file counts with
            // AUTOINCREMENT; without it a new row takes the highest number + 1, so there is nothing to reset.
            const RecordSetPtr counters = Run(QStringLiteral(
                "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'sqlite_sequence'"));
            if (counters && counters->isOpen() && !counters->eof())
                Run(QStringLiteral("UPDATE sqlite_sequence SET seq = ") + num(static_cast<long>(oldNumbers.size())) +
                    QStringLiteral(" WHERE name = 'Family'"));
            break;
        }
        }
    });
    closeUpdate();
}

}  // namespace families::family
