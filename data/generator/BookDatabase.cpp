/*
 * Opens Qt SQL connections for the book generator and rebuilds a target from nothing. A target
 * with a host goes to MariaDB, one without to an SQLite file, and failures surface as BookError.
 * CreateFreshDatabase removes the old books, opens the connection and runs the schema statements
 * on it; BeginFastWrites and EndFastWrites then bracket the bulk filling of an SQLite file.
 */
#include "generator/BookDatabase.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include "db/SchemaDdl.h"

namespace books {

// "db1:3307/books" gives host db1, port 3307 and database books; without a port, 3306 stays. User
// and password keep their defaults until the caller sets them.
BookTarget BookTarget::parseMariaDb(const QString& spec) {
    static const QRegularExpression re(QStringLiteral("^([^:/]+)(?::(\\d+))?/([A-Za-z0-9_]+)$"));
    const auto m = re.match(spec.trimmed());
    if (!m.hasMatch()) throw BookError("MariaDB target must read host[:port]/database, got: " + spec.toStdString());
    BookTarget t;
    t.host = m.captured(1);
    if (m.capturedLength(2) > 0) t.port = m.captured(2).toInt();
    t.database = m.captured(3);
    return t;
}

void Exec(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw BookError(("SQL failed: " + q.lastError().text() + "\n" + sql.left(400)).toStdString());
}

static QSqlDatabase OpenServer(const BookTarget& t, const QString& connectionName, const QString& database) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connectionName);
    db.setHostName(t.host);
    db.setPort(t.port);
    db.setUserName(t.user);
    db.setPassword(t.password);
    if (!database.isEmpty()) db.setDatabaseName(database);
    if (!db.open()) {
        const QString err = db.lastError().text();
        // Qt wants no live handle when a connection is removed, so db is emptied first; the
        // driver's text was copied before that.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw BookError(("cannot reach MariaDB at " + t.host + ":" + QString::number(t.port) + ": " + err).toStdString());
    }
    // A backslash in a text literal is plain text, as everywhere else in the program.
    Exec(db, QStringLiteral("SET SESSION sql_mode = CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES')"));
    return db;
}

QSqlDatabase OpenDatabase(const BookTarget& t, const QString& connectionName) {
    if (t.isMariaDb()) return OpenServer(t, connectionName, t.database);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(t.sqliteFile);
    if (!db.open()) throw BookError(("cannot open " + t.sqliteFile + ": " + db.lastError().text()).toStdString());
    return db;
}

QSqlDatabase CreateFreshDatabase(const BookTarget& t, const QString& connectionName, const QString& schemaDatabase) {
    QSqlDatabase db;
    if (t.isMariaDb()) {
        // The name goes into the DDL as text, not as a bound value, so it is checked here too for
        // targets not built by parseMariaDb.
        static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_]+$"));
        if (!valid.match(t.database).hasMatch()) throw BookError("invalid database name");
        {
            const QString admin = connectionName + QStringLiteral("_admin");
            {
                // No database is named, since the target may not exist yet. The inner scope ends
                // this handle before removeDatabase runs.
                QSqlDatabase a = OpenServer(t, admin, QString());
                Exec(a, QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(t.database));
                Exec(a, QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(t.database));
                a.close();
            }
            QSqlDatabase::removeDatabase(admin);
        }
        db = OpenServer(t, connectionName, t.database);
    } else {
        // SQLite creates the file on opening, so a file that was not there is no error.
        QFile::remove(t.sqliteFile);
        db = OpenDatabase(t, connectionName);
    }
    for (const auto& sql : db::ddl::CreateDatabaseStatements(schemaDatabase, t.dbType())) Exec(db, sql);
    return db;
}

// Call it outside a transaction, and so before MakeSink. Without a journal a failed write cannot
// be rolled back, and the file has to be generated again. The negative cache size counts KiB, here
// 200000.
void BeginFastWrites(QSqlDatabase& db) {
    if (db.driverName() != QLatin1String("QSQLITE")) return;
    Exec(db, QStringLiteral("PRAGMA journal_mode=OFF"));
    Exec(db, QStringLiteral("PRAGMA synchronous=OFF"));
    Exec(db, QStringLiteral("PRAGMA cache_size=-200000"));
}

// Call it after the sink's finish() has committed, as the synchronous setting cannot change inside
// a transaction.
void EndFastWrites(QSqlDatabase& db) {
    if (db.driverName() != QLatin1String("QSQLITE")) return;
    Exec(db, QStringLiteral("PRAGMA synchronous=FULL"));
    Exec(db, QStringLiteral("PRAGMA journal_mode=DELETE"));
}

}  // namespace books
