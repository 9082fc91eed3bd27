#pragma once
// Opening a database for the book generator and creating the catalog's tables in it. The generator and its
// tests talk to Qt SQL directly; the program's own connection layer is not needed to write books.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace books {

struct BookError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Where the books go: an SQLite file (.mdb), or a MariaDB database on a server.
struct BookTarget {
    QString sqliteFile;          // set for SQLite
    QString host;                // set for MariaDB
    int port = 3306;
    QString database;
    QString user = QStringLiteral("root");
    QString password;
    bool isMariaDb() const { return !host.isEmpty(); }
    QString dbType() const { return isMariaDb() ? QStringLiteral("MYSQL") : QStringLiteral("ACCESS"); }
    // "host:port/db" (port optional)
    static BookTarget parseMariaDb(const QString& spec);
};

// Opens a fresh database under a connection name of its own: an SQLite file is replaced, a MariaDB database is
// dropped and created again. Creates every table of the catalog's database (books or a securities file).
QSqlDatabase CreateFreshDatabase(const BookTarget& target, const QString& connectionName,
                                 const QString& schemaDatabase = QStringLiteral("books"));
// Opens an existing database.
QSqlDatabase OpenDatabase(const BookTarget& target, const QString& connectionName);
// Runs one statement, throwing BookError with the statement and the driver's text on failure.
void Exec(QSqlDatabase& db, const QString& sql);
// SQLite only: trade safety for speed while a generator fills a fresh file (restored by EndFastWrites).
void BeginFastWrites(QSqlDatabase& db);
void EndFastWrites(QSqlDatabase& db);

}  // namespace books
