/*
 * Stores one month per entity and year by building SQL text and running it as steps of a
 * StepRunner, which words the error box. Opening, querying and closing share one module record
 * set, so an operation copies what it needs into local variables before another one touches that
 * set. Migration takes years and active month from Entity and hands them on to the write, which
 * first looks the row up to choose between INSERT and UPDATE. Copy and restore collect their rows
 * first and then insert them under the target entity; restore reads them over a separate backup
 * connection.
 */
#include "families/EntityMonthTable.h"

#include <QStringList>
#include <vector>

#include "app/CommonArea.h"
#include "db/SchemaDdl.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "db/YearList.h"
#include "families/FamilySqlSupport.h"
#include "platform/NumberFormat.h"
#include "platform/UiService.h"

namespace families::entity_month {

using families::Run;
using platform::RecordSetPtr;
using db::GetFieldLong;
using db::GetFieldText;

namespace {

const QString kTable = QStringLiteral("EntityMonth");
const QString kCrLf = QStringLiteral("\r\n");
RecordSetPtr moduleRs;  // the module record set: empty between calls

// QString::number writes plain digits without group separators in any locale, so the result goes
// into SQL unquoted: 2023 gives 2023, not 2,023.
QString num(long n) { return QString::number(n); }

void openRead() { db::OpenTableRead(kTable, moduleRs); }
void closeRead() { db::CloseTableRead(kTable, moduleRs); }
void openUpdate() { db::OpenTableUpdate(kTable, moduleRs); }
void closeUpdate() { db::CloseTableUpdate(kTable, moduleRs); }

// The box of the module: the opening words, the error number, the description, then the ending
// ("for table: EntityMonth" unless the operation names another).
platform::StepRunner runner(const QString& opening, const QString& ending = QStringLiteral("for table: ") + kTable) {
    // Both texts are captured by value because the runner uses them after this function has
    // returned.
    return platform::StepRunner([opening, ending](const platform::RuntimeError& e) {
        return opening + platform::SignedNumberText(e.number()) + kCrLf + e.description() + kCrLf + ending;
    });
}

// One row per element of the year list, each with the active month.
void writeYears(int16_t entityNo, const QString& yearList, int16_t month) {
    // Val takes the leading number of the element as the year. A year that comes twice does no
    // harm: the second write finds the row and sets the same month again.
    for (const QString& element : db::entity::YearListElements(yearList))
        EntityMonthSQLWrite(entityNo, static_cast<int16_t>(platform::Val(element)), month);
}

}  // namespace

QString EntityMonthFieldName(int index) {
    switch (index) {
    case 1: return QStringLiteral("EntityMonth_EntityNo");
    case 2: return QStringLiteral("EntityMonth_Year");
    case 3: return QStringLiteral("EntityMonth_Month");
    default: break;
    }
    // An index outside 1 to 3 does not throw: after the box the caller goes on with an empty name.
    families::OkBox(QStringLiteral("invalid Index") + platform::SignedNumberText(index) +
                     QStringLiteral(" for EntityMonthFieldName$()"));
    return QString();
}

// The table of new books (the schema file's): its key columns not null, as SQLite does not make them by itself.
void EntityMonthSQLCreateTable() {
    db::ExecuteDDL(kTable, db::ddl::BooksTableCreateSql(kTable, db::GetDBType()), QString());
}

void EntityMonthSQLMigrateAll() {
    struct EntityYears {
        int16_t entity;
        QString years;
        int16_t month;
    };
    // The rows are held here because EntityMonthSQLWrite and its lookup reuse moduleRs; writing
    // inside the read loop would replace the record set being walked.
    std::vector<EntityYears> entities;
    auto run = runner(QStringLiteral("SQL Create Table Error"));
    run.step([&] { openRead(); });
    run.step([&] {
        // A step can be run again after an error. Without the clear, entities read before the
        // failure would be in the list twice.
        entities.clear();
        moduleRs = Run(QStringLiteral("SELECT Entity_No,Year_List,Active_Month FROM Entity"));
        for (; moduleRs && !moduleRs->eof(); moduleRs->MoveNext())
            entities.push_back({static_cast<int16_t>(GetFieldLong(QStringLiteral("Entity_No"), moduleRs)),
                                GetFieldText(QStringLiteral("Year_List"), moduleRs),
                                static_cast<int16_t>(GetFieldLong(QStringLiteral("Active_Month"), moduleRs))});
    });
    closeRead();
    // After an abort the list may hold only part of the entities, so none of them is written.
    if (run.aborted()) return;
    // Entity 3 with the years 2022 and 2023 and active month 5 gets the rows (3, 2022, 5) and (3,
    // 2023, 5). A month already stored for such a year is overwritten.
    for (const auto& e : entities) writeYears(e.entity, e.years, e.month);
}

void EntityMonthSQLMigrateEntity(int16_t entityNo) {
    QString years;
    int16_t month = 0;
    bool found = false;
    auto run = runner(QStringLiteral("SQL Create Table Error"));
    run.step([&] { openRead(); });
    run.step([&] {
        moduleRs = Run(QStringLiteral("SELECT Year_List,Active_Month FROM Entity WHERE Entity_No=") + num(entityNo));
        // An entity without an Entity row leaves found false and nothing is written. found is set
        // before the two fields are read, so the test below also asks whether the run was aborted.
        if (moduleRs && !moduleRs->eof()) {
            found = true;
            years = GetFieldText(QStringLiteral("Year_List"), moduleRs);
            month = static_cast<int16_t>(GetFieldLong(QStringLiteral("Active_Month"), moduleRs));
        }
    });
    closeRead();
    if (found && !run.aborted()) writeYears(entityNo, years, month);
}

void EntityMonthSQLWrite(int16_t entityNo, int16_t year, int16_t month) {
    // The lookup comes before openUpdate because it opens, fills and closes the same moduleRs. It
    // runs without a box, and -1 selects the INSERT; a month passed in must therefore not be -1,
    // or the next write would take the row for missing.
    const int16_t stored = EntityMonthSQLGetMonth(entityNo, year, false);
    auto run = runner(QStringLiteral("SQL Write Error: "));
    run.step([&] { openUpdate(); });
    // For entity 3, year 2023 and month 5 this inserts (3,2023,5) when there is no row, else it
    // sets the month to 5 where entity is 3 and year is 2023.
    const QString statement =
        stored == -1
            ? QStringLiteral("INSERT INTO EntityMonth (EntityMonth_EntityNo,EntityMonth_Year,EntityMonth_Month) VALUES (") +
                  num(entityNo) + QStringLiteral(",") + num(year) + QStringLiteral(",") + num(month) + QStringLiteral(")")
            : QStringLiteral("UPDATE EntityMonth SET EntityMonth_Month = ") + num(month) +
                  QStringLiteral(" WHERE EntityMonth_EntityNo=") + num(entityNo) + QStringLiteral(" AND EntityMonth_Year=") +
                  num(year);
    run.step([&] { Run(statement); });
    closeUpdate();
}

// Uses a plain try instead of a StepRunner, so a failed lookup ends here and gives -1, the same as
// no row. The January in the message is not what is returned: callers have to handle -1
// themselves.
int16_t EntityMonthSQLGetMonth(int16_t entityNo, int16_t year, bool showErrors) {
    int16_t month = -1;
    try {
        openRead();
        moduleRs = Run(QStringLiteral("SELECT EntityMonth_Month FROM EntityMonth WHERE EntityMonth_EntityNo=") +
                       num(entityNo) + QStringLiteral(" AND EntityMonth_Year=") + num(year));
        if (moduleRs && !moduleRs->eof())
            month = static_cast<int16_t>(GetFieldLong(QStringLiteral("EntityMonth_Month"), moduleRs));
        closeRead();
    } catch (const platform::RuntimeError& e) {
        // The exception may have skipped the close above. Closing before the box also means the
        // table is not held open while the user reads it.
        closeRead();
        if (showErrors)
            families::OkBox(QStringLiteral("Couldn't fetch last used month, defaulting to January.") + kCrLf + kCrLf +
                             QStringLiteral("Reason for Error: ") + platform::SignedNumberText(e.number()) + kCrLf +
                             e.description() + kCrLf + QStringLiteral("for table: ") + kTable);
    }
    return month;
}

void EntityMonthSQLCopyEntity(int16_t sourceEntityNo, int16_t targetEntityNo) {
    // The box names the source entity, also when it is an insert for the target that failed.
    auto run = runner(QStringLiteral("SQL Copy Entity Error"),
                      QStringLiteral(" in  table ") + kTable + QStringLiteral(" for Entity No:") +
                          platform::SignedNumberText(sourceEntityNo));
    std::vector<std::pair<int, int>> rows;
    run.step([&] { openUpdate(); });
    run.step([&] {
        rows.clear();
        // The fields are fetched by name, so the column order of SELECT * does not matter.
        moduleRs = Run(QStringLiteral("SELECT * FROM EntityMonth WHERE EntityMonth_EntityNo = ") + num(sourceEntityNo));
        for (; moduleRs && !moduleRs->eof(); moduleRs->MoveNext())
            rows.emplace_back(GetFieldLong(QStringLiteral("EntityMonth_Year"), moduleRs),
                              GetFieldLong(QStringLiteral("EntityMonth_Month"), moduleRs));
    });
    // One step per row, so repeating a failed insert does not repeat the earlier ones. These are
    // plain INSERTs with no lookup: the target should have no rows for the copied years. Source 2
    // with (2022, 12) and (2023, 4) gives target 7 the same two pairs.
    for (const auto& row : rows) {
        run.step([&] {
            // Unpacked inside the lambda, since C++17 does not let a lambda capture structured
            // bindings.
            const auto& [year, month] = row;
            Run(QStringLiteral("INSERT INTO EntityMonth (EntityMonth_EntityNo,EntityMonth_Year,EntityMonth_Month) VALUES(") +
                num(targetEntityNo) + QStringLiteral(",") + num(year) + QStringLiteral(",") + num(month) +
                QStringLiteral(")"));
        });
    }
    closeUpdate();
}

void EntityMonthSQLRestore(int16_t targetEntityNo, const QString& backupPath, int16_t sourceEntityNo) {
    auto run = runner(QStringLiteral("SQL RESTORE"), QStringLiteral("for ") + kTable);
    // The month stays a QVariant so that NULL in the backup is kept apart from 0.
    std::vector<std::pair<int, QVariant>> rows;
    // The backup of the books' own kind: the backup file beside SQLite books, the named database on the servers.
    // One that cannot be opened has shown its message; the read below then fails in this operation's box.
    db::DBConnectionHandle backup = db::OpenBackupConnection(backupPath);
    run.step([&] {
        rows.clear();
        if (!backup.isOpen())
            throw platform::RuntimeError(3704, QStringLiteral("Operation is not allowed when the object is closed."));
        // A local record set on the backup's connection, not moduleRs; it goes out of scope with
        // the step, before the backup is closed.
        platform::RecordSet rs;
        // Open returns its failure as a value; it is thrown here so that the runner reports it
        // like any other error.
        if (const auto failure =
                rs.Open(QStringLiteral("SELECT * FROM EntityMonth WHERE  EntityMonth_EntityNo = ") + num(sourceEntityNo),
                        backup.database(), backup.dialect()))
            throw platform::RuntimeError(failure->number, failure->description);
        for (; !rs.eof(); rs.MoveNext())
            rows.emplace_back(rs.Field(QStringLiteral("EntityMonth_Year")).toInt(),
                              rs.Field(QStringLiteral("EntityMonth_Month")));
    }, platform::StepRunner::NoIgnore);
    backup.close();
    // Leaving here means a failed read of the backup has changed nothing in the books.
    if (run.aborted()) return;
    run.step([&] { openUpdate(); });
    // Existing rows of the target are not removed first, so the caller has to clear them before
    // restoring.
    for (const auto& row : rows) {
        run.step([&] {
            const auto& [year, month] = row;
            // A backup row (2021, NULL) for target 7 is written as (7,2021,NULL), while a month of
            // 0 is written as 0.
            Run(QStringLiteral("INSERT INTO EntityMonth (EntityMonth_EntityNo,EntityMonth_Year,EntityMonth_Month) VALUES(") +
                num(targetEntityNo) + QStringLiteral(",") + num(year) + QStringLiteral(",") +
                (month.isNull() ? QStringLiteral("NULL") : num(month.toInt())) + QStringLiteral(")"));
        });
    }
    closeUpdate();
}

void EntityMonthSQLDeleteEntity(int16_t entityNo, const QString& database) {
    auto run = runner(QStringLiteral("SQL Delete Error: "));
    run.step([&] { openUpdate(); });
    run.step([&] {
        // Only the DELETE is qualified with the database; the open and close around it use the
        // bare table name. All years of the entity go, and an entity without rows is no error.
        Run(QStringLiteral("DELETE FROM ") + db::SqlQualifiedName(database, kTable) +
            QStringLiteral(" WHERE EntityMonth_EntityNo = ") + num(entityNo));
    });
    closeUpdate();
}

void EntityMonthSQLBackup(int16_t entityNo, const QString& targetDatabase, const QString& sourceDatabase,
                          bool append) {
    auto run = runner(QStringLiteral("SQL BACKUP"), QStringLiteral("for ") + kTable);
    run.step([&] {
        // The WHERE is added to the end of the copy statement, so CopyTableSql must return text
        // that a WHERE can follow, with no condition or semicolon of its own. Nothing is read
        // back, so moduleRs is not used.
        Run(db::CopyTableSql(kTable, targetDatabase, sourceDatabase, append) +
            QStringLiteral(" WHERE EntityMonth_EntityNo = ") + num(entityNo));
    });
}

}  // namespace families::entity_month
