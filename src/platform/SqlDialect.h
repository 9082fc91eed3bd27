#pragma once
// One small dialect per back-end: how a connect string becomes a Qt SQL connection, what runs on every new
// session, and how driver errors map to the error numbers the program tests for.
//   ACCESS (and any unknown DBType): an SQLite file (QSQLITE), the file named by "Data Source" or "DBQ";
//   MYSQL: a MariaDB/MySQL server (QMYSQL);  MSSQL: SQL Server through ODBC (QODBC, FreeTDS by default).
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/ConnectString.h"

namespace platform {

enum class Backend { Access, MySql, MsSql };

// Error numbers of the data-access layer (the values the program has always tested for), as signed 32-bit numbers.
inline constexpr long kErrAuthentication = -2147217843;  // 0x80040E4D: login or password refused
inline constexpr long kErrUnspecified = -2147467259;     // 0x80004005: cannot open, or the database is busy
inline constexpr long kErrCommand = -2147217900;         // 0x80040E14: the statement failed
inline constexpr long kErrNotOpen = 3704;                // operation not allowed when the object is closed
inline constexpr long kErrNoCurrentRow = 3021;           // BOF or EOF is true
inline constexpr long kErrNoSuchField = 3265;            // item not found in the collection
inline constexpr long kErrReadOnlyBooks = 3027;          // the books may be read but not written

// What an open or a statement failure means to the program.
struct DbFailure {
    long number = 0;
    QString description;
    bool busy = false;  // another connection holds a lock: worth retrying after a wait
    bool missingTable = false;  // the statement names a table that does not exist
    bool damaged = false;       // the database file is damaged or is no database at all
    bool connectionLost = false;  // the server's end of the connection is gone: only a new connection goes on
    bool readOnly = false;        // the books refuse every write (a read-only file or share, a user who may only read)
    bool noDatabase = false;      // the session has no database, or the one it names is unknown to the server
    bool booksGone = false;       // the books' database is no longer on the server (with connectionLost)
};

class SqlDialect {
public:
    virtual ~SqlDialect() = default;
    // The dialect of a DBType text: "MYSQL", "MSSQL", anything else ACCESS (compared without case).
    static const SqlDialect& forDBType(const QString& dbType);
    static const SqlDialect& of(Backend backend);

    virtual Backend backend() const = 0;
    virtual QString driverName() const = 0;
    // Fills the connection's settings from the connect string. Relative file names are taken in programFolder.
    // Returns a failure when the connection cannot even be tried (e.g. the database file does not exist).
    virtual DbFailure configure(QSqlDatabase& db, const ConnectString& connect, const QString& programFolder) const = 0;
    // How long a connection to a server waits for it before it takes the connection as lost: each read and write of
    // a statement at most `seconds`, the connect at most `seconds` and never more than kConnectWait. Called after
    // configure. Only the server back-ends wait on a network; a file database has nothing to set.
    virtual void setServerWait(QSqlDatabase& db, int seconds) const { (void)db, (void)seconds; }
    static constexpr int kConnectWait = 10;
    // Statements run on every new session, right after the open.
    virtual QStringList sessionStatements() const { return {}; }
    // The failure of an open.
    virtual DbFailure openFailure(const QSqlError& error) const;
    // The failure of a statement (busy errors flagged).
    virtual DbFailure statementFailure(const QSqlError& error) const;
    // Runs one statement on the query's connection. The SQLite dialect carries out the statement shapes SQLite lacks
    // (ALTER TABLE ... ADD CONSTRAINT ... PRIMARY KEY, ... DROP CONSTRAINT <key>, ... ALTER COLUMN <column> <type>,
    // each by rebuilding the table in a savepoint).
    // Returns the error, or nothing when the statement ran.
    virtual std::optional<QSqlError> execute(QSqlQuery& query, const QString& sql) const;
    // A failure that may come of the books' database being gone (a table or the database unknown) is checked on the
    // connection it came from: the database no longer on the server makes it a lost connection that names so. A
    // server's books only; nothing else is changed.
    virtual void checkBooksGone(const QSqlDatabase& db, DbFailure& failure) const { (void)db, (void)failure; }
    // A write the books cannot keep, found before it is sent (nothing when it may be tried): an SQLite file or folder
    // that may no longer be written would leave the journal of a failed write behind, which no later read gets past.
    virtual std::optional<DbFailure> refusesWrites(const QSqlDatabase& db) const {
        (void)db;
        return std::nullopt;
    }
    // The database the connection works in ("default database" in boxes).
    virtual QString defaultDatabase(const QSqlDatabase& db) const { return db.databaseName(); }

protected:
    virtual bool isBusy(const QSqlError& error) const = 0;
    virtual bool isAuthenticationFailure(const QSqlError& error) const = 0;
    virtual bool isMissingTable(const QSqlError& error) const = 0;
    virtual bool isDamaged(const QSqlError&) const { return false; }
    virtual bool isConnectionLost(const QSqlError&) const { return false; }
    virtual bool isReadOnly(const QSqlError&) const { return false; }
};

// The ODBC connection text for an MSSQL connect string: Driver (default FreeTDS), Server (or Data Source/Address),
// Port, Database (or Initial Catalog), UID (or User ID), PWD (or Password), each value quoted as ODBC requires.
QString MssqlOdbcConnectString(const ConnectString& connect);

// A driver error as one text: the driver's own text, else the database's.
QString SqlErrorText(const QSqlError& error);

// What became of the SQLite books file opened last when it is no longer the file it was (deleted, moved or replaced
// while the program had it open): the sentence that says so; "" while it is there, and for the servers' books.
QString GoneBooksText();

}  // namespace platform
