/*
 * Builds, checks and cleans database names for the back-end in use, and creates, looks for and
 * deletes the databases behind them. The database type steers nearly everything: it picks the
 * forbidden characters, the form of a backup name and whether a database is a local file or an
 * object on a server. Creating one takes either the file path, through a temporary connection of
 * its own, or the server path, through the program's executor. Server names are checked and quoted
 * before they enter a statement, and steps that may fail run inside a step runner that words the
 * error for the user.
 */
#include "db/DatabaseNames.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "app/FileTests.h"
#include "app/StringHelpers.h"
#include "db/SchemaCatalog.h"
#include "db/SchemaDdl.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "platform/ErrorBox.h"
#include "platform/Folders.h"

namespace db {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kAccess = QStringLiteral("ACCESS");
const QString kMySql = QStringLiteral("MYSQL");
const QString kMsSql = QStringLiteral("MSSQL");

bool isValidAgainst(const QString& text, const QString& invalid) {
    // The extension is taken off first, since the dot is itself a forbidden character: "books.mdb"
    // is judged as "books".
    const QString t = StripMdbExtension(text);
    for (const QChar c : invalid) {
        const int at = t.indexOf(c);
        if (at < 0) continue;
        // In "C:\books" the colon stands at index 1 and is let through; in "ab:c" it stands at 2
        // and the text is refused.
        if (c == QLatin1Char(':') && at == 1) continue;  // a drive letter
        return false;
    }
    return true;
}

QString accessPath(const QString& name) {
    // A bare file name is placed in the program folder, not in the process's working directory.
    if (QDir::isAbsolutePath(name)) return name;
    return platform::FileInFolder(platform::ProgramFolder(), name);
}

// A server database name: refused unless valid, then quoted in the back-end's way.
QString serverIdentifier(const QString& name, const QString& dbType) {
    // The empty name needs its own test: it holds no forbidden character, so IsValidDBName accepts
    // it.
    if (name.isEmpty() || !IsValidDBName(name))
        throw platform::RuntimeError(5, QStringLiteral("Invalid database name: ") + name);
    return db::ddl::QuoteIdentifier(name, dbType);
}

// Runs a statement through the executor, whose own box reports a refusal. Returns the error number (0: ran).
long runStatement(const QString& sql) {
    RecordSetPtr rs;
    long error = 0;
    ExecuteSQL(sql, rs, error, false);
    CloseRecordset(rs);
    return error;
}

void createSqliteFile(const QString& path, bool withSchema, platform::StepRunner& runner) {
    if (app::FileExistsWithData(path)) {
        // Thrown inside a step so that the runner reports it like any other failure; the existing
        // file is left untouched.
        runner.step([&] { throw platform::RuntimeError(3204, QStringLiteral("Database already exists.")); });
        return;
    }
    // Qt keeps connections by name, and adding one under a name in use replaces the old one, hence
    // a fresh UUID for each call.
    const QString connection = QStringLiteral("create_db_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        // The inner block makes the connection object, and the queries made from it, go out of
        // scope before removeDatabase, which Qt requires.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        auto exec = [&](const QString& sql) {
            QSqlQuery query(db);
            if (!query.exec(sql))
                throw platform::RuntimeError(platform::kErrCommand, platform::SqlErrorText(query.lastError()));
        };
        bool open = false;
        runner.step([&] {
            if (!db.open()) throw platform::RuntimeError(platform::kErrUnspecified, platform::SqlErrorText(db.lastError()));
            open = true;
        }, platform::StepRunner::NoIgnore);
        if (open) {
            // SQLite writes nothing to a new file until something is created in it, so this table
            // gives the file content even when no schema is wanted.
            runner.step([&] { exec(QStringLiteral("CREATE TABLE Created") + QStringLiteral("(Created CHAR (9));")); });
            if (withSchema) {
                const QStringList statements =
                    db::ddl::CreateDatabaseStatements(db::SchemaCatalog::kBooks, kAccess);
                // One step for each statement, so a failure is reported for the statement that
                // caused it.
                for (const QString& sql : statements) runner.step([&] { exec(sql); });
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
}

// The books' tables inside the named server database, each statement naming it.
QStringList qualifiedSchema(const QString& quotedDatabase, const QString& dbType) {
    // Works by swapping the head of each generated statement: with database D and table T, both
    // quoted, "CREATE TABLE T" becomes "CREATE TABLE D.T" and the rest is kept. Each table comes
    // before its seed rows. A statement that does not begin with the expected head is left out, so
    // the wording here and in the generators must change together.
    QStringList out;
    const auto& catalog = db::SchemaCatalog::instance();
    for (const db::SchemaTable& table : catalog.tables(db::SchemaCatalog::kBooks)) {
        const QString quotedTable = db::ddl::QuoteIdentifier(table.name, dbType);
        const QString qualified = quotedDatabase + QLatin1Char('.') + quotedTable;
        const QString create = db::ddl::CreateTableSql(table, dbType);
        const QString createHead = QStringLiteral("CREATE TABLE ") + quotedTable;
        if (create.startsWith(createHead))
            out << QStringLiteral("CREATE TABLE ") + qualified + create.mid(createHead.size());
        for (const QString& seed : db::ddl::SeedSql(table, dbType)) {
            const QString seedHead = QStringLiteral("INSERT INTO ") + quotedTable;
            if (seed.startsWith(seedHead)) out << QStringLiteral("INSERT INTO ") + qualified + seed.mid(seedHead.size());
        }
    }
    return out;
}

}  // namespace

// The extension stays .mdb although createSqliteFile makes these files with the SQLite driver.
QString DatabaseFileExtension() { return QStringLiteral(".mdb"); }

QString InvalidDBNameChars() {
    const QString type = GetDBType();
    if (type == kMsSql) return QStringLiteral("~!@$%^&*()+-=[]{}|:;'<>?,.");
    if (type == kMySql) return QStringLiteral(" ~!@$%^&*()+-=[]{}|:;'<>?,.");
    // Slashes are forbidden in a file's name here, but not in InvalidDBPathChars, which has to let
    // folders through.
    return QStringLiteral("~!@$%^&*()+-=[]{}/\\|:;'<>?,.");
}

QString InvalidDBPathChars() {
    if (GetDBType() == kMySql) return QStringLiteral(" ~!@$%^&*()+-=[]{}|:;'<>?,.");
    return QStringLiteral("~!@$%^&*()+-=[]{}|:;'<>?,.");
}

bool IsValidDBName(const QString& name) { return isValidAgainst(name, InvalidDBNameChars()); }
bool IsValidDBPath(const QString& path) { return isValidAgainst(path, InvalidDBPathChars()); }

QString CleanDBName(const QString& name) {
    if (IsValidDBName(name)) return name;
    // Blanks become underscores before the stripping, because the MYSQL list holds the blank and
    // would delete it. There "My Books?" ends as "My_Books". A name that is already valid is
    // returned untouched, so under ACCESS "My Books" keeps its blank.
    QString clean = app::ReplaceChar(name, QStringLiteral(" "), QStringLiteral("_"));
    for (const QChar c : InvalidDBNameChars()) clean = app::StripAll(clean, QString(c));
    return clean;
}

QString BackupNamePattern(const QString& entityName) {
    const QString type = CheckedDBType();
    // Must stay in step with the backup names of BackupFileName. Under ACCESS, "Farm" gives
    // "qxbu_Farm_*.mdb"; extracts begin with qxex_ and do not match.
    QString pattern = QStringLiteral("qxbu_") + CleanDBName(entityName) + QStringLiteral("_*");
    if (type == kAccess) pattern += DatabaseFileExtension();
    return pattern;
}

QString BackupFileName(const QString& entityName, int16_t year, bool backup, const QDate& today) {
    const QString type = CheckedDBType();
    const QString prefix = backup ? QStringLiteral("qxbu_") : QStringLiteral("qxex_");
    // Year -1 stands for all years: a backup of "Farm" then begins "qxbu_Farm_allyears_", followed
    // by the day as eight digits.
    const QString yearPart = year == -1 ? QStringLiteral("allyears") : QString::number(year);
    QString name = prefix + CleanDBName(entityName) + QLatin1Char('_') + yearPart + QLatin1Char('_') +
                   today.toString(QStringLiteral("yyyyMMdd"));
    if (type == kAccess) {
        if (!backup) name += QStringLiteral("_extract");
        name += DatabaseFileExtension();
    }
    return name;
}

bool DatabaseExists(const QString& name) {
    const QString type = CheckedDBType();
    // No question is put to a MYSQL server, so false does not mean absent there; CreateDatabaseSql
    // relies on IF NOT EXISTS instead.
    if (type == kMySql) return false;
    if (type == kMsSql) {
        RecordSetPtr rs;
        long error = 0;
        ExecuteSQL(QStringLiteral("SELECT name FROM master.sys.databases WHERE NAME =") + QuoteSqlText(name), rs,
                   error, false);
        // A query that yields no open recordset also counts as not found.
        const bool found = rs && rs->isOpen() && rs->RecordCount() > 0;
        CloseRecordset(rs);
        return found;
    }
    return app::FileExistsWithData(accessPath(name));
}

void CreateDatabaseSql(const QString& name, bool withSchema) {
    platform::StepRunner runner([&](const platform::RuntimeError& e) {
        return QStringLiteral("SQL CREATE DATABASE") + platform::SignedNumberText(e.number()) + kCrLf +
               e.description() + kCrLf + QStringLiteral("for data base: ") + name;
    });
    const QString type = CheckedDBType();
    if (type == kAccess) {
        createSqliteFile(accessPath(name), withSchema, runner);
        return;
    }
    QString quoted;
    // The later statements are built from the quoted name, so a refused name ends the call.
    if (!runner.step([&] { quoted = serverIdentifier(name, type); }, platform::StepRunner::NoIgnore)) return;
    long error = 0;
    if (type == kMsSql) {
        // An existing MSSQL database ends the call before the schema; the MYSQL branch goes on to
        // the schema either way.
        if (DatabaseExists(name)) return;
        runner.step([&] { error = runStatement(QStringLiteral("CREATE DATABASE ") + quoted); });
    } else {
        runner.step([&] { error = runStatement(QStringLiteral("CREATE DATABASE IF NOT EXISTS ") + quoted); });
    }
    // Failure arrives in two ways: as an error number from the executor, or as an exception that
    // the runner has caught. Both are tested, here and after each schema statement, so the first
    // one stops the rest.
    if (!withSchema || runner.aborted() || error != 0) return;
    for (const QString& sql : qualifiedSchema(quoted, type)) {
        runner.step([&] { error = runStatement(sql); });
        if (error != 0 || runner.aborted()) return;
    }
}

void ShowTables(const QString& name) {
    platform::StepRunner runner([&](const platform::RuntimeError& e) {
        return QStringLiteral("SQL SHOW TABLES") + platform::SignedNumberText(e.number()) + kCrLf + e.description() +
               kCrLf + QStringLiteral("for database: ") + name;
    });
    QString sql = QStringLiteral("SHOW TABLES");
    // Without a name the FROM clause is left out and the server lists the connection's current
    // database.
    if (!name.isEmpty()) {
        if (!runner.step([&] { sql += QStringLiteral(" FROM ") + serverIdentifier(name, kMySql); },
                         platform::StepRunner::NoIgnore))
            return;
    }
    RecordSetPtr rs;
    long error = 0;
    runner.step([&] { ExecuteSQL(sql, rs, error, false); });
    CloseRecordset(rs);
}

bool DeleteDBFile(const QString& path) {
    if (path.isEmpty()) return false;
    // The path is used as given, without accessPath, so a relative one is taken from the working
    // directory. False also covers a file that is absent or cannot be removed.
    return QFile::remove(path);
}

}  // namespace db
