/*
 * Reads and changes the Entity table one concern at a time: the abbreviation, the closed months
 * and year, what the stored entities say about sample data, and the table's own columns. Functions
 * wrapped in member() send their statements through the shared record set Module().rs, and a
 * reading step takes its values from there, so no other statement may run between a query and the
 * step that reads it. UpdateEntityAbbrChecked stands apart: it has its own runner and transaction,
 * because it writes first and judges the result afterwards. The column steps look at the table
 * before altering it, so they can run again at a later start.
 */
#include "db/EntityAbbreviation.h"

#include "db/EntityTable.h"
#include "db/EntityTableInternal.h"

#include <QSqlDatabase>
#include <QSqlError>

#include "app/CommonArea.h"
#include "app/MessageBoxes.h"
#include "db/SchemaAlter.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "db/WriteTransactions.h"
#include "platform/ErrorBox.h"
#include "platform/ReadCacheScope.h"
#include "platform/RuntimeErrors.h"

namespace db::entity {
namespace {


const QString kEntity = QStringLiteral("Entity");
const QString kCrLf = QStringLiteral("\r\n");

QString whereKey(int entityNo) { return USRSQLWhereKey(entityNo); }

QString forEntity(int entityNo) { return entityKeyLine(entityNo); }

// Passes the title, the key text and the body on to runMember. The read flag is true for the
// members that select and false for those that change rows or columns, so a new member has to
// choose it by what its statements do.
void member(bool read, const QString& title, const QString& forText,
            const std::function<void(platform::StepRunner&)>& body) {
    runMember(read, title, forText, body);
}

// Runs one statement as a step of its own and leaves its rows in Module().rs. The error number
// stays local here, so code that must react to a refused statement calls ExecuteSQL itself, as
// UpdateEntityAbbrChecked and USRSQLAddClosedYearColumn do.
void run(platform::StepRunner& runner, const QString& sql) {
    runner.step([&] {
        long error = 0;
        db::ExecuteSQL(sql, Module().rs, error, false);
    });
}

// Called at the start of a step that reads Module().rs. A null or closed record set becomes a
// runtime error that the step can report, where the reads after it would otherwise go through a
// null pointer.
void requireRows() {
    if (!Module().rs || !Module().rs->isOpen())
        throw platform::RuntimeError(platform::kErrNotOpen,
                                     QStringLiteral("Operation is not allowed when the object is closed."));
}

// The back-end for the statements that differ; an unknown type is announced and taken as ACCESS.
QString dbType() {
    // The two closed-period column steps use the answer to choose between int on MSSQL and integer
    // elsewhere, so an unknown type ends up with integer.
    const QString type = db::GetDBType();
    if (type == QLatin1String("ACCESS") || type == QLatin1String("MSSQL") || type == QLatin1String("MYSQL")) return type;
    okBox(QStringLiteral("Undefine DB type, assume ACCESS"));
    return QStringLiteral("ACCESS");
}

QString forTableEntity() { return QStringLiteral("for table: ") + kEntity; }

}  // namespace

// Stores the trimmed abbreviation without asking whether another entity has it already.
// UpdateEntityAbbrChecked is the variant that tests for that.
void SetEntityAbbr(int16_t entityNo, const QString& abbreviation) {
    member(false, QStringLiteral("SQL Update Entity Abbr Error"), forEntity(entityNo), [&](platform::StepRunner& r) {
        run(r, QStringLiteral("UPDATE Entity SET ") + db::SqlAssign(QStringLiteral("Entity_Abbr"), abbreviation.trimmed()) +
                   QStringLiteral(" WHERE ") + whereKey(entityNo));
    });
}

// Writes the abbreviation, stamps the related family rows and then counts the holders, all in one
// transaction, so that a duplicate or a failure can be rolled back together with the stamps. If
// entity 3 is given ABC while entity 5 has it, the count is 2, the result 1, and entity 3 gets its
// old abbreviation back. Saving ABC again for its sole holder counts 1 and commits.
uint8_t UpdateEntityAbbrChecked(int16_t entityNo, const QString& abbreviation) {
    uint8_t result = 0;
    const QString abbr = abbreviation.trimmed();
    // The handler sets the failure result while it builds the message, so a reported error also
    // leads to the rollback at the end.
    platform::StepRunner runner([&](const platform::RuntimeError& e) {
        result = 2;
        return QStringLiteral("SQL Update Entity Abbr Error") + platform::SignedNumberText(e.number()) + kCrLf +
               e.description() + kCrLf + forEntity(entityNo);
    });
    // Handle and flag live outside the steps because the closing block needs them: commit and
    // rollback must go to the same connection that began the transaction, and must not run when
    // none was begun.
    QSqlDatabase db;
    bool began = false;
    auto statement = [&](const QString& sql) {
        long error = 0;
        db::ExecuteSQL(sql, Module().rs, error, false);
        // A refused statement inside the transaction fails the whole save.
        if (error != 0) throw platform::RuntimeError(error, QStringLiteral("The statement failed."));
    };
    // Every step is one the later ones need: Ignore leaves like Abort, straight to the rollback below.
    constexpr auto kNeeded = platform::StepRunner::NoIgnore;
    runner.step([&] {
        USRSQLOpenUpdate();
        // The connection is ensured before its handle is taken. Once the transaction is open the
        // connection must stay the same one, as a new connection would know nothing of the
        // uncommitted changes.
        db::EnsureConnected();
        db = GLOBAL.SQL.DBConnection.database();
        // Without a transaction a refused abbreviation could not be taken back: the save fails instead.
        if (!db.transaction()) throw platform::RuntimeError(3003, db.lastError().text());
        // Set as soon as the transaction is open. A failed begin throws before this line, so the
        // closing block then neither lowers the depth nor rolls back.
        began = true;
        ++db::ConnectionTransactionDepth();  // no lost connection is reopened under it
    }, kNeeded);
    // SQL text for the current time, put unquoted into both stamp statements below.
    const QString now = alter::NowSql();
    runner.step([&] {
        statement(QStringLiteral("UPDATE Entity SET ") + db::SqlAssign(QStringLiteral("Entity_Abbr"), abbr) +
                  QStringLiteral(" WHERE ") + whereKey(entityNo));
    }, kNeeded);
    runner.step([&] {
        // The table is looked for first, since a statement on a missing table would fail and take
        // the whole save with it.
        if (db::TableExists(QStringLiteral("EntityFamily")))
            statement(QStringLiteral("UPDATE EntityFamily SET EntityFamily_Last_Updated=") + now +
                      QStringLiteral(" WHERE Entity_No=") + QString::number(entityNo));
    }, kNeeded);
    runner.step([&] {
        // Stamps each family the entity belongs to. The subquery finds them through EntityFamily,
        // so that table has to exist beside Family.
        if (db::TableExists(QStringLiteral("Family")))
            statement(QStringLiteral("UPDATE Family SET Family_Last_Modified=") + now +
                      QStringLiteral(" WHERE Family_No IN ( SELECT Family_No FROM EntityFamily WHERE Entity_No = ") +
                      QString::number(entityNo) + QLatin1Char(')'));
    }, kNeeded);
    runner.step([&] {
        // Runs after the update and on the same connection, so it already sees the new value. The
        // entity's own row is one of those counted, which is why more than one, not more than
        // zero, means that another entity has the abbreviation.
        statement(QStringLiteral("SELECT COUNT(Entity_Abbr) FROM Entity WHERE ") +
                  db::SqlAssign(QStringLiteral("Entity_Abbr"), abbr));
        requireRows();
        if (Module().rs->RecordCount() > 0 && Module().rs->Field(0).toLongLong() > 1) result = 1;
    }, kNeeded);
    // An aborted run counts as failed, whatever result the steps had reached.
    if (runner.aborted()) result = 2;
    if (began) {
        --db::ConnectionTransactionDepth();
        // A failed commit turns the result into 2 and so falls into the rollback below. The two
        // tests must stay in this order.
        if (result == 0 && !db.commit()) result = 2;
        if (result != 0) {
            db.rollback();
            platform::ReadCacheScope::forget();  // rows read inside the transaction are gone with it
        }
    }
    // Outside the began block, so the update access opened in the first step is also closed when
    // no transaction came about.
    USRSQLCloseUpdate();
    return result;
}

// Both columns go into one statement, so months and year cannot end up from different saves. The
// months are stored as passed; NormalizeClosedMonths is applied when GetClosedMonthYear reads
// them.
void SetClosedMonthYear(int16_t entityNo, int16_t closedMonths, int16_t closedYear) {
    member(false, QStringLiteral("SQL Update Closed Month/Year Error"), forEntity(entityNo), [&](platform::StepRunner& r) {
        run(r, QStringLiteral("UPDATE Entity SET ") +
                   db::SqlAssign(QStringLiteral("Opt_Closed_Months"), QString::number(closedMonths)) +
                   QStringLiteral(", ") +
                   db::SqlAssign(QStringLiteral("Opt_Closed_Year"), QString::number(closedYear)) +
                   QStringLiteral(" WHERE ") + whereKey(entityNo));
    });
}

void GetClosedMonthYear(int16_t entityNo, int16_t& closedMonths, int16_t& closedYear) {
    // Cleared before the read, so an entity without a row, or a failed query, leaves 0 and 0
    // rather than the caller's old values.
    closedMonths = 0;
    closedYear = 0;
    member(true, QStringLiteral("SQL Record Read Closed Month/Year Error"), forEntity(entityNo),
           [&](platform::StepRunner& r) {
               run(r, QStringLiteral("SELECT *  FROM Entity WHERE ") + whereKey(entityNo));
               r.step([&] {
                   requireRows();
                   if (Module().rs->RecordCount() == 0) return;
                   // An empty or NULL value is no closed month rather than a failed read.
                   const QString text = db::GetFieldText(QStringLiteral("Opt_Closed_Months"), Module().rs).trimmed();
                   // Text that is not a number also gives 0, because toInt answers 0 when it
                   // cannot convert.
                   closedMonths = NormalizeClosedMonths(static_cast<int16_t>(text.isEmpty() ? 0 : text.toInt()));
                   closedYear = static_cast<int16_t>(db::GetFieldLong(QStringLiteral("Opt_Closed_Year"), Module().rs));
               });
           });
}

// True when the first row with the sample name is not marked deleted. No row, a deleted one and a
// failed read all give false.
bool isSampleDataExist() {
    bool exists = false;
    member(true, QStringLiteral("SQL Error for isSampleDataExist"), QStringLiteral("for USR"), [&](platform::StepRunner& r) {
        run(r, QStringLiteral("SELECT Entity_Name,Deleted FROM Entity WHERE Entity_Name = ") +
                   db::QuoteSqlText(kSampleEntityName));
        r.step([&] {
            requireRows();
            if (Module().rs->eof() || db::GetFieldText(QStringLiteral("Entity_Name"), Module().rs).isEmpty()) return;
            exists = !db::ParseBoolText(db::GetFieldText(QStringLiteral("Deleted"), Module().rs));
        });
    });
    return exists;
}

// Starts at true and turns false at the first entity that is named, not deleted and not the
// sample. With just the sample and one deleted entity stored it stays true, as it does when the
// read fails. Rows with a NULL name do not come back at all, because in SQL a comparison with NULL
// is not true.
bool isShowWelcome() {
    bool show = true;
    member(true, QStringLiteral("SQL Error for isShowWelcome"), QStringLiteral("for USR"), [&](platform::StepRunner& r) {
        run(r, QStringLiteral("SELECT Entity_Name,Deleted FROM Entity WHERE Entity_Name <> ") +
                   db::QuoteSqlText(kSampleEntityName));
        r.step([&] {
            requireRows();
            // Every row is looked at: a nameless entity that happens to come first does not hide the named ones.
            for (; !Module().rs->eof(); Module().rs->MoveNext()) {
                const bool deleted = db::ParseBoolText(db::GetFieldText(QStringLiteral("Deleted"), Module().rs));
                if (!deleted && !db::GetFieldText(QStringLiteral("Entity_Name"), Module().rs).trimmed().isEmpty()) {
                    show = false;
                    return;
                }
            }
        });
    });
    return show;
}

// Takes the first year in the sample entity's year list. An empty list is announced in a box and
// answered with 2008, so the caller gets a year either way.
QString GetSampleDataYear() {
    QString years;
    GetEntityYearList(static_cast<int16_t>(GetEntityNo(kSampleEntityName)), years);
    if (years.isEmpty()) {
        okBox(QStringLiteral("Year for Sample data:") + years + kCrLf + QStringLiteral("is invalid.") +
                                  kCrLf + QStringLiteral("Assume 2008"));
        return QStringLiteral("2008");
    }
    // The first four characters are the first year listed, so a list that begins with 2008 gives
    // 2008 whatever follows it.
    return years.left(4);
}

bool USRSQLTableExists() { return db::TableExists(kEntity); }

// A missing column is left alone, as is one that is varchar(255) already. Any other type is
// altered, so the step does its work once and then finds nothing to do.
void USRSQLWidenEntityAbbr() {
    if (!alter::ColumnExists(kEntity, QStringLiteral("Entity_Abbr")) ||
        alter::HasColumnType(kEntity, QStringLiteral("Entity_Abbr"), QStringLiteral("varchar(255)")))
        return;
    member(false, QStringLiteral("SQL Modify Entity Abbr Field"), QStringLiteral("for USR"), [&](platform::StepRunner& r) {
        r.step([&] { alter::RunAlterColumn(kEntity, QStringLiteral("Entity_Abbr"), QStringLiteral("varchar(255)"), Module().rs); });
    });
}

// Runs its update on each call, with no test before it; repeating it is harmless because trimming
// a trimmed value changes nothing. The two abbreviation saves trim what they write, so this
// concerns values that were stored in another way.
void USRSQLTrimEntityAbbr() {
    member(false, QStringLiteral("SQL Trim Entity Abbr Field"), QStringLiteral("for USR"), [&](platform::StepRunner& r) {
        run(r, QStringLiteral("UPDATE Entity SET Entity_Abbr = TRIM(Entity_Abbr)"));
    });
}

void USRSQLAddClosedYearColumn() {
    if (alter::ColumnExists(kEntity, QStringLiteral("Opt_Closed_Year"))) return;
    const QString type = dbType() == QLatin1String("MSSQL") ? QStringLiteral("int") : QStringLiteral("integer");
    member(false, QStringLiteral("SQL Entity Add Closed Year Field"), QStringLiteral("for USR"), [&](platform::StepRunner& r) {
        // Carries the outcome from the first step to the second. It stays false when a statement
        // throws or leaves an error number, and the update of a column that does not exist is then
        // skipped.
        bool added = false;
        r.step([&] {
            long error = 0;
            for (const QString& sql : alter::AddColumnsSql(kEntity, {{QStringLiteral("Opt_Closed_Year"), type}}))
                db::ExecuteSQL(sql, Module().rs, error, false);
            added = error == 0;
        });
        // The rows are set only once the column is there.
        if (added) run(r, QStringLiteral("UPDATE Entity SET Opt_Closed_Year='0'"));
    });
}

// Changes the type of an existing column and does not create one: without Opt_Closed_Months
// nothing happens.
void USRSQLClosedMonthsToInteger() {
    if (!alter::ColumnExists(kEntity, QStringLiteral("Opt_Closed_Months")) ||
        alter::HasColumnType(kEntity, QStringLiteral("Opt_Closed_Months"), QStringLiteral("integer")))
        return;
    const QString type = dbType() == QLatin1String("MSSQL") ? QStringLiteral("int") : QStringLiteral("integer");
    member(false, QStringLiteral("SQL Modify Closed Months Field"), QStringLiteral("for USR"), [&](platform::StepRunner& r) {
        r.step([&] { alter::RunAlterColumn(kEntity, QStringLiteral("Opt_Closed_Months"), type, Module().rs); });
    });
}

void USRSQLAddLogonUserColumn() {
    if (alter::ColumnExists(kEntity, QStringLiteral("Logon_User"))) return;
    member(false, QStringLiteral("SQL Alter Table (add username column)Error"), forTableEntity(), [&](platform::StepRunner& r) {
        for (const QString& sql : alter::AddColumnsSql(kEntity, {{QStringLiteral("Logon_User"), QStringLiteral("varchar(255)")}}))
            run(r, sql);
    });
}

// Collects just the columns that are absent, so a table that got some of them earlier is
// completed. With Rpt_Opt_Alloc and Rpt_Opt_ROI present, the other three are added. Each statement
// from AddColumnsSql runs as its own step.
void USRSQLAddReportOptionColumns() {
    std::vector<std::pair<QString, QString>> missing;
    for (const char* name : {"Rpt_Opt_Alloc", "Rpt_Opt_Alloc2", "Rpt_Opt_AllocPercentNo", "Rpt_Opt_ROI", "Rpt_Opt_ROIPercentNo"})
        if (!alter::ColumnExists(kEntity, QLatin1String(name))) missing.emplace_back(QLatin1String(name), QStringLiteral("integer"));
    if (missing.empty()) return;
    member(false, QStringLiteral("SQL Alter Table (add Allocation report optioncolumn)Error"), forTableEntity(),
           [&](platform::StepRunner& r) {
               for (const QString& sql : alter::AddColumnsSql(kEntity, missing)) run(r, sql);
           });
}

// Adds the date beside the Deleted flag. isSampleDataExist and isShowWelcome go by the flag and do
// not look at this column.
void USRSQLAddDeletedDateColumn() {
    if (alter::ColumnExists(kEntity, QStringLiteral("Deleted_Date"))) return;
    member(false, QStringLiteral("SQL Add Field"), QStringLiteral("for USR"), [&](platform::StepRunner& r) {
        for (const QString& sql : alter::AddColumnsSql(kEntity, {{QStringLiteral("Deleted_Date"), QStringLiteral("DATE")}}))
            run(r, sql);
    });
}

}  // namespace db::entity
