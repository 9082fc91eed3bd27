/*
 * Builds and runs the SQL for the ownership percentages of family members, keyed by family,
 * entity, year and month. EntityAllocSQLSave writes one value and chooses between update and
 * insert by looking for the key first; both ways also stamp the membership and the family. To walk
 * through all rows of a member, EntityAllocSQLRangeExist opens a record set that the caller holds,
 * EntityAllocSQLRangeRead takes one row per call, and EntityAllocSQLClose ends it.
 * RolloverAllocation carries the December value of one year into the next and reports the outcome.
 * The schema steps at the end create, drop, key and alter the table.
 */
#include "families/EntityAllocationTable.h"

#include <algorithm>

#include <QStringList>
#include <QVariant>
#include <array>
#include <cmath>
#include <vector>

#include "app/CommonArea.h"
#include "app/RunNotices.h"
#include "db/EntityTable.h"
#include "db/SchemaDdl.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "db/YearList.h"
#include "families/FamilySqlSupport.h"
#include "platform/NumberFormat.h"

namespace families::entity_allocation {

using families::Run;
using families::Runner;
using db::GetFieldLong;
using db::GetFieldText;
using db::QuoteSqlText;

namespace {

const QString kTable = QStringLiteral("EntityAllocation");
// Shared by the methods that call openRead or openUpdate, so each closes it before another may
// open it. EntityAllocSQLSave depends on this: EntityAllocSQLExist has closed the set by the time
// the update or the add opens it.
RecordSetPtr moduleRs;  // the module record set: empty between calls

QString num(long n) { return QString::number(n); }
QString forFamily(long n) { return QStringLiteral("for Family:") + platform::SignedNumberText(n); }

void openRead() { db::OpenTableRead(kTable, moduleRs); }
void closeRead() { db::CloseTableRead(kTable, moduleRs); }
void openUpdate() { db::OpenTableUpdate(kTable, moduleRs); }
void closeUpdate() { db::CloseTableUpdate(kTable, moduleRs); }

// The allocation as text: "" for NULL; a decimal column's trailing zeros (25.5000000000 on a server) dropped.
QString allocationText(const RecordSetPtr& rs) {
    // A value no number holds (an infinity another program wrote) keeps a text that says so ("inf"): written as 0 it
    // would weigh the member's figures silently.
    const QVariant raw = rs->Field(QStringLiteral("Allocation"));
    // This must come before the text is parsed; a NaN takes the same way and comes out as "nan".
    if (raw.typeId() == QMetaType::Double && !std::isfinite(raw.toDouble())) return QString::number(raw.toDouble());
    const QString text = GetFieldText(QStringLiteral("Allocation"), rs).trimmed();
    if (text.isEmpty()) return text;
    const std::optional<double> value = platform::ParseNumberText(text);
    // Text that does not parse as a number is handed on as it stands, so it is not mistaken for 0
    // or for an empty value.
    return value ? db::GeneralNumberText(*value) : text;
}

// Only builds the two statements, membership first and then family. The caller appends them to its
// own write and runs each as a step, so the stamps follow the row they record.
QStringList stamps(int16_t familyNo, int16_t entityNo) {
    return {QStringLiteral("UPDATE EntityFamily SET EntityFamily_Last_Updated=") + families::Now() +
                QStringLiteral(" WHERE Entity_No=") + num(entityNo) + QStringLiteral(" AND Family_No=") + num(familyNo),
            QStringLiteral("UPDATE Family SET Family_Last_Modified=") + families::Now() +
                QStringLiteral(" WHERE Family_No=") + num(familyNo)};
}

}  // namespace

QString EntityAllocFieldName(int index) {
    switch (index) {
    case 1: return QStringLiteral("Family_No");
    case 2: return QStringLiteral("Entity_No");
    case 3: return QStringLiteral("Yr");
    case 4: return QStringLiteral("Mth");
    case 5: return QStringLiteral("Allocation");
    default: break;
    }
    families::OkBox(QStringLiteral("invalid Index") + platform::SignedNumberText(index) +
                     QStringLiteral(" for EntityAllocFieldName$()"));
    // A caller that goes on after the box gets an empty name, which would leave a hole in its SQL;
    // EntityAllocKeyWhere passes only 1 to 4.
    return QString();
}

// Names the same four columns as the primary key, so in a keyed table it matches one row at most.
// The year is compared as text and is therefore quoted, while the other three go in as plain
// numbers.
QString EntityAllocKeyWhere(int16_t familyNo, int16_t entityNo, const QString& year, int16_t month) {
    return EntityAllocFieldName(1) + QStringLiteral(" = ") + num(familyNo) + QStringLiteral(" AND ") +
           EntityAllocFieldName(2) + QStringLiteral(" = ") + num(entityNo) + QStringLiteral(" AND ") +
           EntityAllocFieldName(3) + QStringLiteral(" = ") + QuoteSqlText(year) + QStringLiteral(" AND ") +
           EntityAllocFieldName(4) + QStringLiteral(" = ") + num(month);
}

void EntityAllocSQLReadYear(int16_t familyNo, int16_t entityNo, const QString& year, YearTexts& texts) {
    auto run = Runner(QStringLiteral("SQL Family Range Exist Error"), QString());
    RecordSetPtr rs;
    run.step([&] { db::OpenTableReadOnly(kTable, rs); });
    // Cleared before the query, so that a year without rows, or a failed read, does not show the
    // texts of the member read before.
    for (QString& text : texts) text.clear();
    run.step([&] {
        rs = Run(QStringLiteral("SELECT *  FROM EntityAllocation WHERE Family_No = ") + num(familyNo) +
                 QStringLiteral(" AND Entity_No = ") + num(entityNo) + QStringLiteral(" AND Yr = ") +
                 QuoteSqlText(year) + QStringLiteral(" ORDER BY Yr,Mth"));
        // Declared inside the step, so that if the step runs again it starts with no month seen
        // and does not take its own earlier rows for duplicates.
        std::array<bool, 13> read{};
        for (; rs && !rs->eof(); rs->MoveNext()) {
            const int month = GetFieldLong(QStringLiteral("Mth"), rs);
            // The month is used as an index into 13 places, so a row outside 0 to 12 has to be
            // passed over.
            if (month < 0 || month > 12) continue;
            QString text = allocationText(rs);
            if (!text.isEmpty()) text += QLatin1Char('%');
            // Two rows of one month with other shares (a table that lost its key): the later one would weigh the
            // member's figures without a word. A report run stops there with the box (Abort ends it).
            const auto m = static_cast<size_t>(month);
            // The flag is needed because an empty text may mean either no row yet or a row without
            // a value. The texts are compared after allocationText has dropped trailing zeros, so
            // 25.5 and 25.5000000000 agree, while an empty row and a set one differ. Outside a
            // report run the later row simply replaces the earlier one.
            if (read[m] && texts[m] != text && app::InReportRun())
                throw platform::RuntimeError(
                    457, QStringLiteral("The ownership of entity %1 \"%2\" in family %3 for %4, month %5, is held by "
                                        "two rows of the EntityAllocation table (%6 and %7), where a month has one: "
                                        "the reports would weigh the member's figures by either.")
                             .arg(entityNo)
                             .arg(db::entity::GetEntityName(entityNo).trimmed())
                             .arg(familyNo)
                             .arg(year.trimmed())
                             .arg(month)
                             .arg(texts[m].isEmpty() ? QStringLiteral("none") : texts[m],
                                  text.isEmpty() ? QStringLiteral("none") : text));
            read[m] = true;
            texts[m] = text;
        }
    });
    db::CloseTableReadOnly(kTable, rs);
}

// Leaves the record set open for the caller, placed for EntityAllocSQLRangeRead and sorted by year
// and month. The flag is assigned only inside the step, so give it a value before the call.
void EntityAllocSQLRangeExist(int16_t familyNo, int16_t entityNo, RecordSetPtr& rs, bool& found) {
    auto run = Runner(QStringLiteral("SQL Family Range Exist Error"), QString());
    run.step([&] { db::OpenTableReadOnly(kTable, rs); });
    run.step([&] {
        rs = Run(QStringLiteral("SELECT *  FROM EntityAllocation WHERE Family_No = ") + num(familyNo) +
                 QStringLiteral(" AND Entity_No = ") + num(entityNo) + QStringLiteral(" ORDER BY Yr,Mth"));
        found = rs && rs->RecordCount() > 0;
    });
}

// Call it in a loop until found comes back false. A null record set counts as the end, and at the
// end the other outputs keep the values of the last row.
void EntityAllocSQLRangeRead(RecordSetPtr& rs, int16_t& familyNo, int16_t& entityNo, QString& year, int16_t& month,
                             QString& allocation, bool& found) {
    if (!rs || rs->eof()) {
        found = false;
        return;
    }
    found = true;
    familyNo = static_cast<int16_t>(GetFieldLong(QStringLiteral("Family_No"), rs));
    EntityAllocReadRow(rs, entityNo, year, month, allocation);
    // Moves on only after the row has been copied, so the next call meets the next row or the end.
    rs->MoveNext();
}

// Does not move the record set and does not check for its end: the caller must stand on a row and
// move on itself. The family number is left out and has to be read separately, as
// EntityAllocSQLRangeRead does.
void EntityAllocReadRow(const RecordSetPtr& rs, int16_t& entityNo, QString& year, int16_t& month,
                        QString& allocation) {
    entityNo = static_cast<int16_t>(GetFieldLong(QStringLiteral("Entity_No"), rs));
    year = GetFieldText(QStringLiteral("Yr"), rs).trimmed();
    month = static_cast<int16_t>(GetFieldLong(QStringLiteral("Mth"), rs));
    allocation = allocationText(rs);
}

void EntityAllocSQLClose(RecordSetPtr& rs) { db::CloseTableReadOnly(kTable, rs); }

// Gives the bare number, "25.5", without the percent sign that EntityAllocSQLReadYear adds. A
// missing row and a row without a value both come back as an empty text. No step runner is used
// here, so a failing statement is not handled in this method.
void EntityAllocSQLRead(int16_t familyNo, int16_t entityNo, const QString& year, int16_t month,
                        QString& allocation) {
    allocation.clear();
    openRead();
    moduleRs = Run(QStringLiteral("SELECT *  FROM EntityAllocation WHERE ") +
                   EntityAllocKeyWhere(familyNo, entityNo, year, month));
    if (moduleRs && !moduleRs->eof()) {
        // These only receive the key columns, which the caller already knows.
        int16_t entity = 0, mth = 0;
        QString yr;
        EntityAllocReadRow(moduleRs, entity, yr, mth, allocation);
    }
    closeRead();
}

// Saving an empty text on an existing key keeps the row and takes its value away; it does not
// delete the row.
void EntityAllocSQLSave(int16_t familyNo, int16_t entityNo, const QString& year, int16_t month,
                        const QString& allocation) {
    if (EntityAllocSQLExist(familyNo, entityNo, year, month))
        EntityAllocSQLUpdate(familyNo, entityNo, year, month, allocation);
    else EntityAllocSQLAdd(familyNo, entityNo, year, month, allocation);
}

bool EntityAllocSQLExist(int16_t familyNo, int16_t entityNo, const QString& year, int16_t month) {
    // Stays false when the look-up fails, and EntityAllocSQLSave then takes the way of the insert.
    bool exists = false;
    auto run = Runner(QStringLiteral("SQL Record Exist Error"), forFamily(familyNo));
    run.step([&] { openRead(); });
    run.step([&] {
        moduleRs = Run(QStringLiteral("SELECT Family_No FROM EntityAllocation WHERE ") +
                       EntityAllocKeyWhere(familyNo, entityNo, year, month));
        exists = moduleRs && moduleRs->RecordCount() > 0;
    });
    closeRead();
    return exists;
}

// On a key without a row the UPDATE changes nothing, yet the stamps are still written; make sure
// that the row exists first, as EntityAllocSQLSave does.
void EntityAllocSQLUpdate(int16_t familyNo, int16_t entityNo, const QString& year, int16_t month,
                          const QString& allocation) {
    auto run = Runner(QStringLiteral("SQL Update Error"), forFamily(familyNo));
    run.step([&] { openUpdate(); });
    QStringList statements = {QStringLiteral("UPDATE EntityAllocation SET ") +
                              db::SqlAssign(QStringLiteral("Allocation"), allocation.trimmed()) +
                              QStringLiteral(" WHERE ") + EntityAllocKeyWhere(familyNo, entityNo, year, month)};
    statements << stamps(familyNo, entityNo);
    for (const QString& statement : statements) run.step([&] { Run(statement); });
    closeUpdate();
}

void EntityAllocSQLAdd(int16_t familyNo, int16_t entityNo, const QString& year, int16_t month,
                       const QString& allocation) {
    auto run = Runner(QStringLiteral("SQL Add Error"), forFamily(familyNo));
    run.step([&] { openUpdate(); });
    // Covers the insert, both stamps and the count below, so that a refused row does not leave
    // fresh stamps behind.
    families::Transaction transaction;
    // A blank value is not set, as on an existing key: blanks are no number for the decimal column.
    QStringList statements = {
        QStringLiteral("INSERT INTO EntityAllocation (Family_No,Entity_No,Yr,Mth,Allocation) VALUES (") +
        db::QuoteSqlInt(familyNo) + QStringLiteral(", ") + db::QuoteSqlInt(entityNo) +
        QStringLiteral(", ") + QuoteSqlText(year) + QStringLiteral(", ") + db::QuoteSqlInt(month) +
        QStringLiteral(", ") + (allocation.trimmed().isEmpty() ? QStringLiteral("NULL") : QuoteSqlText(allocation)) +
        QStringLiteral(")")};
    statements << stamps(familyNo, entityNo);
    for (const QString& statement : statements) run.step([&] { Run(statement); });
    // Counts the rows of the key after the insert. 1 is the normal result; 2 means the key was
    // already there, which can happen only in a table without its primary key, and the new row is
    // then taken back.
    int count = 0;
    run.step([&] {
        const RecordSetPtr rs = Run(QStringLiteral("SELECT COUNT(Family_No) FROM EntityAllocation WHERE Family_No = ") +
                                    num(familyNo) + QStringLiteral(" AND Entity_No = ") + num(entityNo) +
                                    QStringLiteral(" AND Yr = ") + QuoteSqlText(year) + QStringLiteral(" AND Mth = ") +
                                    num(month));
        if (rs && !rs->eof()) count = rs->Field(0).toInt();
    });
    // Decided only after all the steps have run, since an abort in any of them must undo the
    // earlier statements too.
    if (run.aborted() || count > 1) transaction.Rollback();
    else transaction.Commit();
    closeUpdate();
}

// Writes no stamps, unlike the add and the update, and a key without a row is simply no deletion.
void EntityAllocSQLDelete(int16_t familyNo, int16_t entityNo, const QString& year, int16_t month) {
    auto run = Runner(QStringLiteral("SQL Delete Error"), forFamily(familyNo));
    run.step([&] { openUpdate(); });
    run.step([&] {
        Run(QStringLiteral("DELETE FROM EntityAllocation WHERE ") + EntityAllocKeyWhere(familyNo, entityNo, year, month));
    });
    closeUpdate();
}

// Removes the rows of every family and keeps the table. An empty database name leaves the table
// name unqualified, so the connection's current database is meant.
void EntityAllocSQLDeleteAll(const QString& database) {
    auto run = Runner(QStringLiteral("SQL Delete Error"), QStringLiteral("for Deleting All in Table:") + kTable);
    run.step([&] { openUpdate(); });
    run.step([&] {
        Run(database.isEmpty() ? QStringLiteral("DELETE FROM EntityAllocation")
                               : QStringLiteral("DELETE FROM ") + db::SqlQualifiedName(database, kTable));
    });
    closeUpdate();
}

void EntityAllocSQLBackup(const QString& targetDatabase, const QString& sourceDatabase, bool append) {
    auto run = Runner(QStringLiteral("SQL BACKUP"), QStringLiteral("for EntityAlloc"));
    run.step([&] { Run(db::CopyTableSql(kTable, targetDatabase, sourceDatabase, append)); });
}

// Checks first and writes last: the year list, then the December before, then which of the 13
// months hold a value, hold an empty row or have no row. Suppose 2008 is filled from a December
// 2007 of 25.5, with months 0 to 3 set, month 4 empty and months 5 to 12 without rows. Without
// overwrite, one UPDATE sets month 4 and eight INSERTs add months 5 to 12, while months 0 to 3
// stay. With overwrite, the UPDATE sets months 0 to 4 and the same eight are inserted.
RolloverOutcome RolloverAllocation(int16_t familyNo, int16_t entityNo, const QString& year, bool overwrite) {
    auto run = Runner(QStringLiteral("SQL Alloc Rollover error"), forFamily(familyNo));
    // The entity's year list, its elements taken as every reader of a year list takes them, blanks around an
    // element passed over: " 2008" is the year 2008. A look-up that fails is no reason to skip the member.
    bool hasYear = false;
    if (!run.step([&] {
            const RecordSetPtr rs =
                Run(QStringLiteral("SELECT Year_List FROM Entity WHERE Entity_No = ") + num(entityNo));
            // The year is looked for as exact text among the elements, so it must be passed
            // without blanks around it.
            hasYear = rs && !rs->eof() && db::entity::YearListElements(rs->Field(0).toString()).contains(year);
        }, platform::StepRunner::NoIgnore))
        return RolloverOutcome::Stopped;
    // Up to here the table is not open for update, so these returns have nothing to close; each
    // return further down closes it first.
    if (!hasYear) return RolloverOutcome::NoYearBooks;
    run.step([&] { openUpdate(); });
    // The year is text, so it is turned into a number for the subtraction and back again: "2008"
    // gives "2007".
    const QString previous = QString::number(static_cast<long>(platform::Val(year)) - 1);
    const QString familyEntity =
        QStringLiteral("Family_No=") + num(familyNo) + QStringLiteral(" AND Entity_No=") + num(entityNo);
    bool found = false;
    double z = 0;
    if (!run.step([&] {
            const RecordSetPtr rs = Run(QStringLiteral("SELECT Allocation FROM EntityAllocation WHERE ") + familyEntity +
                                        QStringLiteral(" AND Yr=") + QuoteSqlText(previous) +
                                        QStringLiteral(" AND Mth = 12"));
            // A December row without a value counts like no row at all, so an unset share is not
            // carried on as 0.
            if (rs && !rs->eof() && !rs->Field(0).isNull()) {
                found = true;
                z = rs->Field(0).toDouble();
            }
        })) {
        // Ignore goes on with a value of 0.
        if (run.aborted()) {
            closeUpdate();
            return RolloverOutcome::Stopped;
        }
        found = true;
        z = 0;
    }
    // The bounds themselves are excluded, but the fractions just inside them pass: -0.5 and 100.5
    // are accepted, -1 and 101 are not. Written as a negated test, it also refuses a NaN, for
    // which every comparison is false.
    if (!found || !(z > -1 && z < 101)) {
        closeUpdate();
        return RolloverOutcome::NoDecember;
    }
    // Both survive the step because the writes below need them: a month with an empty row takes an
    // UPDATE, a month without a row takes an INSERT.
    bool present[13] = {};
    std::vector<int> empty;
    run.step([&] {
        const RecordSetPtr rs = Run(QStringLiteral("SELECT Allocation,Mth FROM EntityAllocation WHERE ") + familyEntity +
                                    QStringLiteral(" AND Yr=") + QuoteSqlText(year));
        // Reset inside the step, as is the list of empty months below, so that if the step runs
        // again nothing is left from a broken-off reading.
        std::fill(std::begin(present), std::end(present), false);
        std::vector<bool> isEmpty(13, false);
        for (; rs && !rs->eof(); rs->MoveNext()) {
            const int month = GetFieldLong(QStringLiteral("Mth"), rs);
            if (month < 0 || month > 12) continue;
            present[month] = true;
            // The month is marked as present as well, which keeps the insert loop from adding a
            // second row for it.
            if (GetFieldText(QStringLiteral("Allocation"), rs).isEmpty()) isEmpty[static_cast<size_t>(month)] = true;
        }
        empty.clear();
        for (int m = 0; m <= 12; ++m)
            if (isEmpty[static_cast<size_t>(m)]) empty.push_back(m);
    }, platform::StepRunner::NoIgnore);
    // After an abort the survey may be incomplete, and writing from it could insert months that
    // already have rows.
    if (run.aborted()) {
        closeUpdate();
        return RolloverOutcome::Stopped;
    }
    // Looks at all 13 places, so a year that lacks only its beginning (month 0) is still filled.
    const bool anyMissing = std::find(std::begin(present), std::end(present), false) != std::end(present);
    if (!overwrite && empty.empty() && !anyMissing) {
        closeUpdate();
        return RolloverOutcome::AlreadySet;
    }
    const QString zText = db::GeneralNumberText(z);
    // Without a month condition this reaches every row the member has in the year. The overwrite
    // uses it as it is; otherwise the list of empty months is added, for example " AND Mth IN
    // (4)", to keep the values already set.
    QString update = QStringLiteral("UPDATE EntityAllocation SET Allocation=") + zText + QStringLiteral(" WHERE ") +
                     familyEntity + QStringLiteral(" AND Yr=") + QuoteSqlText(year);
    // Every write is needed: one passed over (Ignore) leaves the member's part not whole.
    bool whole = true;
    if (overwrite) whole = run.step([&] { Run(update); }, platform::StepRunner::NoIgnore);
    else if (!empty.empty())
        whole = run.step(
            [&] { Run(update + QStringLiteral(" AND Mth IN (") + families::JoinNumbers(empty) + QStringLiteral(")")); },
            platform::StepRunner::NoIgnore);
    // Runs with and without overwrite, since an UPDATE creates no rows and the survey above
    // therefore still holds. It does not start when the update failed, and it ends at the first
    // insert that fails.
    for (int m = 0; m <= 12 && whole; ++m) {
        if (present[m]) continue;
        whole = run.step([&] {
            Run(QStringLiteral("INSERT INTO EntityAllocation(Family_No,Entity_No,Yr,Allocation,Mth) VALUES(") +
                num(familyNo) + QStringLiteral(",") + num(entityNo) + QStringLiteral(",") + QuoteSqlText(year) +
                QStringLiteral(",") + zText + QStringLiteral(",") + num(m) + QStringLiteral(")"));
        }, platform::StepRunner::NoIgnore);
    }
    closeUpdate();
    // Both conditions must hold for Updated. Months written before a failure are not undone here,
    // so the caller has to roll back on Stopped.
    return whole && !run.aborted() ? RolloverOutcome::Updated : RolloverOutcome::Stopped;
}

// Starts from the allocation rows and uses left joins, so a row whose membership is gone is still
// listed. Family and entity are joined through the membership, so their columns are then NULL even
// if both records exist. The text ends with a blank, so a condition or an order can be appended
// directly.
QString EntityAllocListingSQL() {
    return QStringLiteral("SELECT f.*, e.Entity_No, e.Entity_Name, e.Entity_Abbr, a.* FROM ((EntityAllocation a LEFT "
                          "JOIN EntityFamily b ON (a.Family_no=b.Family_No AND a.Entity_No=b.Entity_No)) LEFT JOIN "
                          "Family f On (f.family_No=b.Family_No)) LEFT JOIN Entity e ON (b.Entity_No = e.Entity_No) ");
}

// Changes this table alone and runs without a step runner. With the primary key in place, the
// statement fails if the new family number already has a row for the same entity, year and month.
void EntityAllocSQLRenumberFamily(int16_t oldFamilyNo, int16_t newFamilyNo) {
    Run(QStringLiteral("UPDATE EntityAllocation SET Family_No=") + num(newFamilyNo) +
        QStringLiteral(" WHERE Family_No=") + num(oldFamilyNo));
}

// ---- schema

bool EntityAllocTableExists(const QString& database) {
    return db::TableExists(database.isEmpty() ? kTable : db::SqlQualifiedName(database, kTable));
}

// The table of new books (the schema file's), with its key and its key columns not null: the suite's statement
// left both to a later step, which on SQLite kept the columns open to NULL.
void EntityAllocSQLCreateTable() {
    db::ExecuteDDL(kTable, db::ddl::BooksTableCreateSql(kTable, db::GetDBType()), QString());
}

// Takes the rows along with the table; with an empty database name it drops the one in the
// connection's current database.
void EntityAllocSQLDropTable(const QString& database) {
    auto run = Runner(QStringLiteral("SQL Delete Error"), QStringLiteral("for Droping Table:") + kTable);
    run.step([&] {
        Run(database.isEmpty() ? QStringLiteral("DROP TABLE EntityAllocation")
                               : QStringLiteral("DROP TABLE ") + db::SqlQualifiedName(database, kTable));
    });
}

// The database refuses the key while two rows share family, entity, year and month, so such
// duplicates must be gone before this step.
void EntityAllocSQLAddPrimaryKey() {
    auto run = Runner(QStringLiteral("SQL EntityAlloc Add Primary Key Error"), QStringLiteral("for table") + kTable);
    run.step([&] {
        Run(QStringLiteral("ALTER TABLE EntityAllocation ADD CONSTRAINT ") + db::PrimaryKeyName(kTable) +
            QStringLiteral(" PRIMARY KEY (Family_No, Entity_No, Yr, Mth )"));
    });
}

void EntityAllocSQLAlterAllocation() {
    auto run = Runner(QStringLiteral("SQL Entity Alloc Alter Allocation Error"), QString());
    run.step([&] {
        // MySQL has its own syntax for changing a column's type, hence the separate branch; both
        // lead to the same type. decimal(14,10) leaves four digits before the point and ten after
        // it, so 25.5 may be read back as 25.5000000000, whose zeros allocationText drops.
        if (families::CurrentBackend() == platform::Backend::MySql)
            Run(families::AlterColumnSql(kTable, QStringLiteral("Allocation"), QStringLiteral("decimal(14,10)")));
        else Run(QStringLiteral("ALTER TABLE EntityAllocation ALTER COLUMN Allocation decimal(14,10) "));
    });
}

}  // namespace families::entity_allocation
