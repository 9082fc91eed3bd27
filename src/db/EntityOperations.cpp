#include "db/EntityOperations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>

#include "app/CommonArea.h"
#include "app/MessageBoxes.h"
#include "app/Progress.h"
#include "chart/AccountIndexTable.h"
#include "chart/ChartGroupsTable.h"
#include "chart/ChartIndexTable.h"
#include "chart/MemoPayeeTable.h"
#include "chart/PayeeAutoEntryTable.h"
#include "chart/PayeeIndexTable.h"
#include "chart/PayeeTable.h"
#include "db/AutoRptTables.h"
#include "db/CheckFormTable.h"
#include "db/DatabaseNames.h"
#include "db/EntityAbbreviation.h"
#include "db/EntityBackup.h"
#include "db/EntityRowsCopy.h"
#include "db/EntityTable.h"
#include "db/SchemaCatalog.h"
#include "db/SchemaDdl.h"
#include "db/SchemaUpgrade.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "db/TCALinkTable.h"
#include "db/WriteTransactions.h"
#include "families/EntityMonthTable.h"
#include "ledger/AccountsTable.h"
#include "ledger/BalancesTable.h"
#include "ledger/DistributionsTable.h"
#include "ledger/MemosTable.h"
#include "ledger/TransactionsTable.h"
#include "platform/ErrorBox.h"
#include "platform/Folders.h"
#include "platform/ProgressWindow.h"

namespace db {
namespace {

using db::TableModule;
using db::TableSpec;

const QString kCrLf = QStringLiteral("\r\n");

bool onAccess() { return db::CurrentDialect().backend() == platform::Backend::Access; }

TableModule makeModule(const QString& table, const QStringList& columns, const QList<int>& key) {
    TableSpec spec;
    spec.table = table;
    spec.shortName = table;
    spec.columns = columns;
    spec.keyColumns = key;
    return TableModule(spec);
}

TableModule& entityMonthModule() {
    static TableModule m = makeModule(QStringLiteral("EntityMonth"),
                                      {QStringLiteral("EntityMonth_EntityNo"), QStringLiteral("EntityMonth_Year"),
                                       QStringLiteral("EntityMonth_Month")},
                                      {1, 2});
    return m;
}

TableModule& entityLockModule() {
    static TableModule m =
        makeModule(QStringLiteral("EntityLock"), {QStringLiteral("Entity_No"), QStringLiteral("Logon")}, {1});
    return m;
}

const std::map<QString, std::function<TableModule&()>>& modules() {
    static const std::map<QString, std::function<TableModule&()>> m = {
        {QStringLiteral("Accounts"), ledger::accounts::Module},
        {QStringLiteral("AccountIdx"), chart::account_index::Module},
        {QStringLiteral("Balances"), ledger::balances::Module},
        {QStringLiteral("COA"), chart::chart_groups::Module},
        {QStringLiteral("COAIdx"), chart::chart_index::Module},
        {QStringLiteral("Payee"), chart::payees::Module},
        {QStringLiteral("PayeeAE"), chart::payee_auto_entries::Module},
        {QStringLiteral("PayeeIdx"), chart::payee_index::Module},
        {QStringLiteral("Transactions"), ledger::transactions::Module},
        {QStringLiteral("Distributions"), ledger::distributions::Module},
        {QStringLiteral("Memos"), ledger::memos::Module},
        {QStringLiteral("MemoPayees"), chart::memo_payees::Module},
        {QStringLiteral("AutoRpt"), db::auto_rpt::Module},
        {QStringLiteral("AutoRptSet"), db::auto_rpt_set::Module},
        {QStringLiteral("Check_Form"), db::check_form::Module},
        {QStringLiteral("TCALink"), db::tca_link::Module},
        {QStringLiteral("EntityMonth"), entityMonthModule},
        {QStringLiteral("EntityLock"), entityLockModule},
        {QStringLiteral("Entity"), db::entity::Module},
    };
    return m;
}

const QStringList kYearly = {QStringLiteral("Balances"), QStringLiteral("Transactions"), QStringLiteral("Distributions"),
                             QStringLiteral("Memos"), QStringLiteral("MemoPayees")};

// The restore order: the copy's tables without TCALink and EntityMonth (restored only when the backup has them).
QStringList restoreTables() {
    QStringList t = EntityTables();
    t.removeAll(QStringLiteral("TCALink"));
    t.removeAll(QStringLiteral("EntityMonth"));
    return t;
}

// ---- the other database of a backup or restore

// Attaches a backup file to the SQLite connection (outside any transaction: SQLite refuses ATTACH inside one) or
// checks a server database by name. The qualified names of SqlQualifiedName then reach its tables.
class OtherDatabase {
public:
    OtherDatabase(const QString& name, bool create) : name_(name) {
        if (name.isEmpty()) return;
        if (onAccess()) {
            path_ = QDir::isAbsolutePath(name) ? name : platform::FileInFolder(platform::ProgramFolder(), name);
            created_ = !QFileInfo::exists(path_);
            if (created_ && !create)
                throw platform::RuntimeError(53, QStringLiteral("File not found: ") + name);
            db::RunStep(QStringLiteral("ATTACH DATABASE ") + db::QuoteSqlText(path_) +
                                    QStringLiteral(" AS ") + alias());
            attached_ = true;
            return;
        }
        if (!db::IsValidDBName(name))
            throw platform::RuntimeError(5, QStringLiteral("Invalid database name: ") + name);
        platform::RecordSetPtr rs;
        db::ExecuteSQLTrapped(
            QStringLiteral("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ") +
                db::QuoteSqlText(name),
            rs);
        const bool exists = rs && rs->RecordCount() > 0;
        if (!exists && !create) throw platform::RuntimeError(1049, QStringLiteral("Unknown database '") + name + "'");
        if (!exists) {
            db::RunStep(QStringLiteral("CREATE DATABASE ") +
                                    db::ddl::QuoteIdentifier(name, db::GetDBType()));
            created_ = true;
        }
    }
    ~OtherDatabase() { detach(); }
    OtherDatabase(const OtherDatabase&) = delete;
    OtherDatabase& operator=(const OtherDatabase&) = delete;

    void detach() {
        if (!attached_) return;
        attached_ = false;
        try {
            db::RunStep(QStringLiteral("DETACH DATABASE ") + alias());
        } catch (const platform::RuntimeError&) {
        }
    }
    // Removes a database the operation created (after its failure).
    void discardIfCreated() {
        if (!created_) return;
        detach();
        try {
            if (onAccess())
                QFile::remove(path_);
            else
                db::RunStep(QStringLiteral("DROP DATABASE ") +
                                        db::ddl::QuoteIdentifier(name_, db::GetDBType()));
        } catch (const platform::RuntimeError&) {
        }
    }

private:
    // The schema name that SqlQualifiedName writes for the file.
    QString alias() const {
        return db::ddl::QuoteIdentifier(db::StripMdbExtension(name_), QStringLiteral("ACCESS"));
    }
    QString name_;
    QString path_;
    bool created_ = false;
    bool attached_ = false;
};

// ---- one transaction with one box

// Runs body in one transaction of the program's connection. A failure rolls back, then the box: Retry runs the
// whole operation again, Abort and Ignore leave it. prepare runs first on every try (outside the transaction: the
// ATTACH and the DDL), undo after a failed try.
bool allOrNothing(const QString& title, const std::function<void(QString& current)>& body,
                  const std::function<void()>& prepare = {}, const std::function<void()>& undo = {}) {
    QString current;
    bool done = false;
    platform::StepRunner runner([&](const platform::RuntimeError& e) {
        // The whole-backup restore names no table: "SQL RESTORE ALL Error: (n)description".
        if (title.endsWith(QLatin1Char('(')))
            return title + platform::SignedNumberText(e.number()) + QStringLiteral(")") + e.description();
        return title + platform::SignedNumberText(e.number()) + kCrLf + e.description() + kCrLf +
               QStringLiteral("for ") + current;
    });
    runner.step(
        [&] {
            current.clear();
            db::EnsureConnected();
            try {
                if (prepare) prepare();
                QSqlDatabase db = GLOBAL.SQL.DBConnection.database();
                if (!db.transaction())
                    throw platform::RuntimeError(3246, QStringLiteral("Could not begin a transaction: ") +
                                                           db.lastError().text());
                // Counted while open: a connection lost under it is not reopened for the rest of its statements.
                struct Open {
                    Open() { ++db::ConnectionTransactionDepth(); }
                    ~Open() { --db::ConnectionTransactionDepth(); }
                } open;
                try {
                    body(current);
                    if (!db.commit())
                        throw platform::RuntimeError(3246, QStringLiteral("Could not commit: ") + db.lastError().text());
                } catch (...) {
                    db.rollback();
                    throw;
                }
            } catch (...) {
                if (undo) undo();
                throw;
            }
            done = true;
        },
        platform::StepRunner::NoIgnore);
    return done;
}

const QString& shortName(const QString& table) { return EntityTableModule(table).spec().shortName; }

QString dbType() { return db::GetDBType(); }

// CREATE TABLE of the catalog's layout, in the other database.
QString createTableIn(const QString& database, const QString& table) {
    const db::SchemaTable* t = db::SchemaCatalog::instance().table(table);
    if (!t) throw platform::RuntimeError(3078, QStringLiteral("No layout for table ") + table);
    const QString ddl = db::ddl::CreateTableSql(*t, dbType());
    const QString head = QStringLiteral("CREATE TABLE ") + db::ddl::QuoteIdentifier(t->name, dbType());
    if (!ddl.startsWith(head)) throw platform::RuntimeError(3078, QStringLiteral("No layout for table ") + table);
    return QStringLiteral("CREATE TABLE ") + db::SqlQualifiedName(database, t->name) + ddl.mid(head.size());
}

}  // namespace

QStringList EntityTables() {
    return {QStringLiteral("Accounts"),   QStringLiteral("AccountIdx"),    QStringLiteral("Balances"),
            QStringLiteral("COA"),        QStringLiteral("COAIdx"),        QStringLiteral("Payee"),
            QStringLiteral("PayeeAE"),    QStringLiteral("PayeeIdx"),      QStringLiteral("Transactions"),
            QStringLiteral("Distributions"), QStringLiteral("Memos"),      QStringLiteral("MemoPayees"),
            QStringLiteral("AutoRpt"),    QStringLiteral("AutoRptSet"),    QStringLiteral("Check_Form"),
            QStringLiteral("TCALink"),    QStringLiteral("EntityMonth"),   QStringLiteral("Entity")};
}

TableModule& EntityTableModule(const QString& table) {
    const auto it = modules().find(table);
    if (it == modules().end()) throw platform::RuntimeError(3078, QStringLiteral("No table module for ") + table);
    return it->second();
}

namespace {

// The delete order of the two deletes: the tables and, for the one with progress, its percent.
struct DeleteStep {
    QString table;
    int percent;
};

bool deleteEntity(int16_t entityNo, const QString& database, const std::vector<DeleteStep>& steps, bool progress) {
    const QString title = QStringLiteral("SQL Delete Error");
    std::unique_ptr<OtherDatabase> holder;
    if (progress) {
        app::ShowProgress(QStringLiteral("Deleting Entity"), QString(), QStringLiteral("Deleting Entity"));
        // The deletion cannot be cancelled.
        if (platform::ProgressWindow* w = app::CurrentProgressWindow()) w->setCancelVisible(false);
    }
    const bool done = allOrNothing(
        title,
        [&](QString& current) {
            for (const DeleteStep& s : steps) {
                current = shortName(s.table);
                if (progress) {
                    int16_t percent = static_cast<int16_t>(s.percent);
                    bool abort = false;
                    app::UpdateProgress(QString(), percent, abort);
                }
                // The locks are the live database's.
                const QString db = s.table == QStringLiteral("EntityLock") ? QString() : database;
                db::RunStep(db::DeleteEntityRowsSql(EntityTableModule(s.table), entityNo, db));
            }
        },
        [&] { holder = std::make_unique<OtherDatabase>(database, false); },
        [&] { holder.reset(); });
    holder.reset();
    if (progress) {
        if (platform::ProgressWindow* w = app::CurrentProgressWindow()) w->setCancelVisible(true);
        app::CloseProgress();
    }
    return done;
}

}  // namespace

bool DeleteEntityAllTables(int16_t entityNo, const QString& database) {
    static const std::vector<DeleteStep> steps = {
        {"AutoRptSet", 6},  {"AutoRpt", 12},       {"COAIdx", 18},       {"COA", 25},         {"AccountIdx", 31},
        {"Accounts", 37},   {"Balances", 43},      {"PayeeIdx", 50},     {"Payee", 56},       {"PayeeAE", 62},
        {"Transactions", 68}, {"Distributions", 75}, {"Memos", 81},      {"MemoPayees", 87},  {"EntityLock", 93},
        {"EntityMonth", 93}, {"Check_Form", 96},   {"TCALink", 100}};
    return deleteEntity(entityNo, database, steps, true);
}

bool DeleteEntityFromDatabase(int16_t entityNo, const QString& database) {
    static const std::vector<DeleteStep> steps = {
        {"AutoRptSet", 0}, {"AutoRpt", 0},       {"COAIdx", 0}, {"COA", 0},          {"AccountIdx", 0},
        {"Accounts", 0},   {"Balances", 0},      {"PayeeIdx", 0}, {"Payee", 0},      {"PayeeAE", 0},
        {"Transactions", 0}, {"Distributions", 0}, {"Memos", 0}, {"MemoPayees", 0},  {"TCALink", 0},
        {"EntityMonth", 0}, {"Check_Form", 0}};
    return deleteEntity(entityNo, database, steps, false);
}

bool CopyEntityAllTables(int16_t sourceNo, int16_t targetNo, const QString& targetName) {
    // A copy never lands on an entity that is there already.
    if (db::entity::USRSQLRecordExist(targetNo)) {
        app::WarnBox(QStringLiteral("Entity No:") + platform::SignedNumberText(targetNo) +
                             QStringLiteral(" already exists. Nothing was copied."));
        return false;
    }
    return allOrNothing(QStringLiteral("SQL COPY"), [&](QString& current) {
        for (const QString& table : EntityTables()) {
            current = shortName(table);
            QMap<QString, QString> values;
            if (table == QStringLiteral("Entity"))
                values.insert(QStringLiteral("Entity_Name"), db::QuoteSqlText(targetName));
            db::RunStep(db::CopyEntityRowsSql(EntityTableModule(table), QString(), QString(),
                                                                      sourceNo, targetNo, -1, values));
        }
    });
}

namespace {

// A backup database whose table lacks columns of the books (a backup database of an older layout) would take the
// rows without them: the backup would look whole and restore without those values. It is refused, naming them.
void requireTargetLayout(const QString& targetDatabase, const QString& sourceDatabase, const QString& table) {
    const QStringList target = db::TableColumns(targetDatabase, table);
    QStringList missing;
    for (const QString& column : db::TableColumns(sourceDatabase, table))
        if (!target.contains(column, Qt::CaseInsensitive)) missing << column;
    if (missing.isEmpty()) return;
    throw platform::RuntimeError(
        3265, QStringLiteral("The backup database ") + targetDatabase + QStringLiteral(" is of an older layout: its table ") +
                  table + QStringLiteral(" has no column ") + missing.join(QStringLiteral(", ")) +
                  QStringLiteral(". Nothing was backed up; back up into a new backup database."));
}

}  // namespace

// The Entity row is copied here with every other table of the entity, in the one transaction, rather than by
// entity-only backup and restore members of its own: a backup or restore is then whole or nothing, never an entity
// row without its books or books without their row.
bool BackupEntityAllTables(int16_t entityNo, const QString& targetDatabase, const QString& sourceDatabase, int16_t year,
                           bool append) {
    (void)append;  // missing target tables are created either way; rows are always added
    std::unique_ptr<OtherDatabase> target, source;
    QStringList created;
    return allOrNothing(
        QStringLiteral("SQL BACKUP"),
        [&](QString& current) {
            for (const QString& table : EntityTables()) {
                current = shortName(table);
                requireTargetLayout(targetDatabase, sourceDatabase, table);
                const int y = kYearly.contains(table) ? year : -1;
                db::RunStep(db::CopyEntityRowsSql(EntityTableModule(table), targetDatabase,
                                                                          sourceDatabase, entityNo, entityNo, y));
            }
            if (year != -1) {
                current = QStringLiteral("USR");
                db::entity::RunBackupYearUpdate(entityNo, targetDatabase, year);
            }
        },
        [&] {
            created.clear();
            target = std::make_unique<OtherDatabase>(targetDatabase, true);
            source = std::make_unique<OtherDatabase>(sourceDatabase, false);
            // DDL first: on MariaDB it commits by itself.
            for (const QString& table : EntityTables()) {
                if (db::TableExistsIn(targetDatabase, table)) continue;
                db::RunStep(createTableIn(targetDatabase, table));
                created << table;
            }
        },
        [&] {
            for (const QString& table : created) {
                try {
                    db::RunStep(QStringLiteral("DROP TABLE ") +
                                            db::SqlQualifiedName(targetDatabase, table));
                } catch (const platform::RuntimeError&) {
                }
            }
            if (target) target->discardIfCreated();
            target.reset();
            source.reset();
        });
}

bool RestoreEntityAllTables(int16_t entityNo, const QString& entityName, const QString& backupFile) {
    const int32_t backupNo = db::entity::GetEntityNoFromBackup(entityName, backupFile);
    if (backupNo == 0) return false;
    std::unique_ptr<OtherDatabase> backup;
    bool hasTCALink = false, hasEntityMonth = false;
    return allOrNothing(
        QStringLiteral("SQL RESTORE"),
        [&](QString& current) {
            QStringList tables = restoreTables();
            if (hasTCALink) tables << QStringLiteral("TCALink");
            if (hasEntityMonth) tables << QStringLiteral("EntityMonth");
            for (const QString& table : tables) {
                current = shortName(table);
                db::RunStep(db::CopyEntityRowsSql(EntityTableModule(table), QString(),
                                                                          backupFile, backupNo, entityNo));
            }
            if (!hasEntityMonth) {
                current = QStringLiteral("EntityMonth");
                families::entity_month::EntityMonthSQLMigrateEntity(entityNo);
            }
        },
        [&] {
            backup = std::make_unique<OtherDatabase>(backupFile, false);
            hasTCALink = db::TableExistsIn(backupFile, QStringLiteral("TCALink"));
            hasEntityMonth = db::TableExistsIn(backupFile, QStringLiteral("EntityMonth"));
        },
        [&] { backup.reset(); });
}

bool DeleteEntityYearAllTables(int16_t entityNo, int16_t year) {
    return allOrNothing(QStringLiteral("SQL Delete Error"), [&](QString& current) {
        for (const QString& table : kYearly) {
            current = shortName(table);
            db::RunStep(db::DeleteEntityRowsSql(EntityTableModule(table), entityNo, QString(), year));
        }
    });
}

bool RestoreEntityYearAllTables(int16_t entityNo, const QString& entityName, int16_t year, const QString& backupFile) {
    const int32_t backupNo = db::entity::GetEntityNoFromBackup(entityName, backupFile);
    if (backupNo == 0) return false;
    std::unique_ptr<OtherDatabase> backup;
    return allOrNothing(
        QStringLiteral("SQL RESTORE"),
        [&](QString& current) {
            for (const QString& table : kYearly) {
                current = shortName(table);
                db::RunStep(db::CopyEntityRowsSql(EntityTableModule(table), QString(),
                                                                          backupFile, backupNo, entityNo, year));
            }
        },
        [&] { backup = std::make_unique<OtherDatabase>(backupFile, false); }, [&] { backup.reset(); });
}

namespace {

// Brings the scratch copy of a backup file to the books' layout. The program's connection points at the copy only
// while the upgrade runs: on every way out (a refused step, the end of the program) it is pointed back at the live
// books, for the copy is deleted with the restore. A refused step is told in the restore's box: Retry upgrades
// again, Abort leaves the restore (false) with the live books untouched.
bool upgradeBackupCopy(const QString& copy, const QString& backupFile) {
    struct LiveAgain {
        ~LiveAgain() { db::ClearBackupDataSource(); }
    };
    bool valid = true;
    platform::StepRunner runner([](const platform::RuntimeError& e) {
        return QStringLiteral("SQL RESTORE ALL Error: (") + platform::SignedNumberText(e.number()) +
               QStringLiteral(")") + e.description();
    });
    const bool done = runner.step(
        [&] {
            LiveAgain live;
            db::SetBackupDataSource(copy);
            // A file without the Entity table is no backup of these books: the upgrade would take it for lost
            // books and end the program.
            if (!db::entity::USRSQLTableExists()) {
                valid = false;
                return;
            }
            UpgradeDatabase();
        },
        platform::StepRunner::NoIgnore);
    db::EnsureConnected();
    if (!valid) app::WarnBox(QStringLiteral("File ") + backupFile + QStringLiteral(" is not a vaild QX backup file."));
    return done && valid;
}

}  // namespace

bool RestoreAllTables(const QString& backupFile) {
    static const QStringList kTables = {
        "Accounts",   "AccountIdx", "Balances",         "COA",          "COAIdx",           "Payee",
        "PayeeAE",    "PayeeIdx",   "Transactions",     "Distributions", "Memos",           "MemoPayees",
        "AutoRpt",    "AutoRptSet", "Check_Form",       "Entity",       "MCA",              "Address",
        "Family",     "EntityFamily", "EntityAllocation", "AccessFamily", "AccessFamilyEntity",
        "AccessFamilySettings", "AccessFamilyUser"};
    // The user's backup is never changed: the upgrade runs on a copy of it. A backup database on a server is read
    // as it is; the copy below takes the columns both layouts have, so an older layout restores without upgrading.
    QString source = backupFile;
    QTemporaryDir scratch;
    if (onAccess()) {
        const QString path =
            QDir::isAbsolutePath(backupFile) ? backupFile : platform::FileInFolder(platform::ProgramFolder(), backupFile);
        if (!QFileInfo::exists(path)) {
            app::WarnBox(QStringLiteral("File ") + backupFile + QStringLiteral(" is not a vaild QX backup file."));
            return false;
        }
        source = scratch.filePath(QStringLiteral("restore.mdb"));
        if (!QFile::copy(path, source)) {
            app::WarnBox(QStringLiteral("File ") + backupFile + QStringLiteral(" could not be copied for the restore."));
            return false;
        }
        if (!upgradeBackupCopy(source, backupFile)) return false;
    }
    std::unique_ptr<OtherDatabase> backup;
    QStringList tables;
    bool hasEntityMonth = false;
    const bool done = allOrNothing(
        QStringLiteral("SQL RESTORE ALL Error: ("),
        [&](QString& current) {
            for (const QString& table : tables) {
                current = table;
                db::RunStep(QStringLiteral("DELETE FROM ") + db::SqlQualifiedName(QString(), table));
                const QStringList live = db::TableColumns(QString(), table);
                const QStringList saved = db::TableColumns(source, table);
                QStringList columns;
                for (const QString& c : live)
                    if (saved.contains(c, Qt::CaseInsensitive)) columns << db::QuotedColumn(c);
                const QString list = columns.join(QStringLiteral(", "));
                db::RunStep(QStringLiteral("INSERT INTO ") + db::SqlQualifiedName(QString(), table) +
                                        QStringLiteral(" (") + list + QStringLiteral(") SELECT ") + list +
                                        QStringLiteral(" FROM ") + db::SqlQualifiedName(source, table));
            }
            if (!hasEntityMonth) {
                current = QStringLiteral("EntityMonth");
                families::entity_month::EntityMonthSQLMigrateAll();
            }
        },
        [&] {
            backup = std::make_unique<OtherDatabase>(source, false);
            tables.clear();
            QStringList all = kTables;
            all << QStringLiteral("TCALink") << QStringLiteral("EntityMonth");
            // A table either side lacks keeps its live contents.
            for (const QString& t : all)
                if (db::TableExistsIn(QString(), t) && db::TableExistsIn(source, t)) tables << t;
            hasEntityMonth = tables.contains(QStringLiteral("EntityMonth"));
        },
        [&] { backup.reset(); });
    backup.reset();
    return done;
}

}  // namespace db
