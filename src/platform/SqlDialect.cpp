#include "platform/SqlDialect.h"
#include "platform/RuntimeErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {

QString SqlErrorText(const QSqlError& error) {
    QString text = error.databaseText().trimmed();
    if (text.isEmpty()) text = error.driverText().trimmed();
    if (text.isEmpty()) text = error.text().trimmed();
    return text;
}

DbFailure SqlDialect::openFailure(const QSqlError& error) const {
    DbFailure failure;
    failure.description = SqlErrorText(error);
    failure.number = isAuthenticationFailure(error) ? kErrAuthentication : kErrUnspecified;
    return failure;
}

DbFailure SqlDialect::statementFailure(const QSqlError& error) const {
    DbFailure failure;
    failure.description = SqlErrorText(error);
    failure.busy = isBusy(error);
    failure.missingTable = !failure.busy && isMissingTable(error);
    failure.damaged = !failure.busy && isDamaged(error);
    failure.connectionLost = !failure.busy && isConnectionLost(error);
    failure.readOnly = !failure.busy && isReadOnly(error);
    failure.number = failure.busy ? kErrUnspecified : kErrCommand;
    return failure;
}

std::optional<QSqlError> SqlDialect::execute(QSqlQuery& query, const QString& sql) const {
    if (query.exec(sql)) return std::nullopt;
    return query.lastError();
}

namespace {

QString quoted(const QString& name) {
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString unquoted(QString name) {
    name = name.trimmed();
    if (name.size() >= 2 && ((name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']'))) ||
                             (name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"'))) ||
                             (name.startsWith(QLatin1Char('`')) && name.endsWith(QLatin1Char('`')))))
        name = name.mid(1, name.size() - 2);
    return name;
}

// SQLite cannot add a primary key to a table: build the table anew with the constraint and move the rows over,
// all or nothing. A table that already has a key fails, as on the servers.
std::optional<QSqlError> sqliteAddPrimaryKey(QSqlQuery& query, const QString& table, const QString& constraint,
                                             const QStringList& keys) {
    auto fail = [](const QString& text) {
        return std::optional<QSqlError>(QSqlError(text, text, QSqlError::StatementError));
    };
    if (!query.exec(QStringLiteral("PRAGMA table_info(") + quoted(table) + QLatin1Char(')'))) return query.lastError();
    QStringList columnDefs;
    bool any = false;
    while (query.next()) {
        any = true;
        if (query.value(5).toInt() > 0) return fail(QStringLiteral("Multiple primary key defined"));
        QString def = quoted(query.value(1).toString());
        const QString type = query.value(2).toString();
        if (!type.isEmpty()) def += QLatin1Char(' ') + type;
        if (query.value(3).toInt() != 0) def += QStringLiteral(" NOT NULL");
        // The stored default of an expression comes without its parentheses, which it needs.
        if (!query.value(4).isNull()) def += QStringLiteral(" DEFAULT (") + query.value(4).toString() + QLatin1Char(')');
        columnDefs << def;
    }
    if (!any) return fail(QStringLiteral("no such table: ") + table);
    QStringList indexes;
    if (!query.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND "
                                   "tbl_name = ") + QLatin1Char('\'') + QString(table).replace("'", "''") +
                    QLatin1Char('\'')))
        return query.lastError();
    while (query.next()) indexes << query.value(0).toString();
    QStringList keyNames;
    for (const QString& key : keys) keyNames << quoted(unquoted(key));
    const QString rebuilt = table + QStringLiteral("__rebuild");
    const QStringList steps = {
        QStringLiteral("SAVEPOINT add_primary_key"),
        QStringLiteral("CREATE TABLE ") + quoted(rebuilt) + QStringLiteral(" (") + columnDefs.join(QStringLiteral(", ")) +
            QStringLiteral(", CONSTRAINT ") + quoted(constraint) + QStringLiteral(" PRIMARY KEY (") +
            keyNames.join(QStringLiteral(", ")) + QStringLiteral("))"),
        QStringLiteral("INSERT INTO ") + quoted(rebuilt) + QStringLiteral(" SELECT * FROM ") + quoted(table),
        QStringLiteral("DROP TABLE ") + quoted(table),
        QStringLiteral("ALTER TABLE ") + quoted(rebuilt) + QStringLiteral(" RENAME TO ") + quoted(table)};
    QStringList all = steps;
    all << indexes << QStringLiteral("RELEASE add_primary_key");
    for (const QString& step : all) {
        if (!query.exec(step)) {
            const QSqlError error = query.lastError();
            query.exec(QStringLiteral("ROLLBACK TO add_primary_key"));
            query.exec(QStringLiteral("RELEASE add_primary_key"));
            return error;
        }
    }
    return std::nullopt;
}

// The columns and key of an SQLite table, as a rebuild needs them.
struct SqliteTableShape {
    struct Column {
        QString name, type, defaultValue;
        bool notNull = false;
        int keyPosition = 0;  // 1.. within the primary key, 0 outside it
    };
    QList<Column> columns;
    QString keyName;          // the constraint's name ("" for an unnamed key)
    bool autoIncrement = false;
    QStringList indexes;      // CREATE INDEX statements to run again
};

std::optional<QSqlError> readSqliteShape(QSqlQuery& query, const QString& table, SqliteTableShape& shape) {
    const QString literal = QLatin1Char('\'') + QString(table).replace("'", "''") + QLatin1Char('\'');
    if (!query.exec(QStringLiteral("PRAGMA table_info(") + quoted(table) + QLatin1Char(')'))) return query.lastError();
    while (query.next()) {
        SqliteTableShape::Column c;
        c.name = query.value(1).toString();
        c.type = query.value(2).toString();
        c.notNull = query.value(3).toInt() != 0;
        if (!query.value(4).isNull()) c.defaultValue = query.value(4).toString();
        c.keyPosition = query.value(5).toInt();
        shape.columns << c;
    }
    if (shape.columns.isEmpty()) {
        const QString text = QStringLiteral("no such table: ") + table;
        return QSqlError(text, text, QSqlError::StatementError);
    }
    if (!query.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ") + literal))
        return query.lastError();
    if (query.next()) {
        const QString sql = query.value(0).toString();
        static const QRegularExpression named(QStringLiteral(R"(CONSTRAINT\s+["`\[]?(\w+)["`\]]?\s+PRIMARY\s+KEY)"),
                                              QRegularExpression::CaseInsensitiveOption);
        const auto match = named.match(sql);
        if (match.hasMatch()) shape.keyName = match.captured(1);
        shape.autoIncrement = sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    }
    if (!query.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND "
                                   "tbl_name = ") + literal))
        return query.lastError();
    while (query.next()) shape.indexes << query.value(0).toString();
    return std::nullopt;
}

// Builds the table anew in the given shape and moves the rows over, all or nothing (the way SQLite changes a key
// or a column type).
std::optional<QSqlError> sqliteRebuild(QSqlQuery& query, const QString& table, const SqliteTableShape& shape) {
    QStringList defs, keyColumns;
    QList<QPair<int, QString>> keyed;
    for (const auto& c : shape.columns)
        if (c.keyPosition > 0) keyed << qMakePair(c.keyPosition, c.name);
    std::sort(keyed.begin(), keyed.end());
    for (const auto& k : keyed) keyColumns << quoted(k.second);
    const bool inlineKey = shape.autoIncrement && keyed.size() == 1;
    QStringList names;
    for (const auto& c : shape.columns) {
        names << quoted(c.name);
        QString def = quoted(c.name);
        if (!c.type.isEmpty()) def += QLatin1Char(' ') + c.type;
        if (inlineKey && c.keyPosition > 0) {
            def += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
        } else {
            if (c.notNull) def += QStringLiteral(" NOT NULL");
            // An expression default (a function call) must stand in parentheses; any default may.
            if (!c.defaultValue.isEmpty())
                def += c.defaultValue.startsWith(QLatin1Char('('))
                           ? QStringLiteral(" DEFAULT ") + c.defaultValue
                           : QStringLiteral(" DEFAULT (") + c.defaultValue + QLatin1Char(')');
        }
        defs << def;
    }
    if (!keyColumns.isEmpty() && !inlineKey) {
        QString key = QStringLiteral("PRIMARY KEY (") + keyColumns.join(QStringLiteral(", ")) + QLatin1Char(')');
        if (!shape.keyName.isEmpty()) key = QStringLiteral("CONSTRAINT ") + quoted(shape.keyName) + QLatin1Char(' ') + key;
        defs << key;
    }
    const QString rebuilt = table + QStringLiteral("__rebuild");
    const QString list = names.join(QStringLiteral(", "));
    QStringList all = {
        QStringLiteral("SAVEPOINT rebuild_table"),
        QStringLiteral("CREATE TABLE ") + quoted(rebuilt) + QStringLiteral(" (") + defs.join(QStringLiteral(", ")) +
            QLatin1Char(')'),
        QStringLiteral("INSERT INTO ") + quoted(rebuilt) + QStringLiteral(" (") + list + QStringLiteral(") SELECT ") +
            list + QStringLiteral(" FROM ") + quoted(table),
        QStringLiteral("DROP TABLE ") + quoted(table),
        QStringLiteral("ALTER TABLE ") + quoted(rebuilt) + QStringLiteral(" RENAME TO ") + quoted(table)};
    all << shape.indexes << QStringLiteral("RELEASE rebuild_table");
    for (const QString& step : all) {
        if (!query.exec(step)) {
            const QSqlError error = query.lastError();
            query.exec(QStringLiteral("ROLLBACK TO rebuild_table"));
            query.exec(QStringLiteral("RELEASE rebuild_table"));
            return error;
        }
    }
    return std::nullopt;
}

// ALTER TABLE t DROP CONSTRAINT name: only a primary key can be dropped this way here.
std::optional<QSqlError> sqliteDropConstraint(QSqlQuery& query, const QString& table, const QString& constraint) {
    SqliteTableShape shape;
    if (auto error = readSqliteShape(query, table, shape)) return error;
    const bool hasKey = std::any_of(shape.columns.begin(), shape.columns.end(),
                                    [](const auto& c) { return c.keyPosition > 0; });
    const bool sameName = shape.keyName.compare(constraint, Qt::CaseInsensitive) == 0 ||
                          (shape.keyName.isEmpty() && constraint.compare(QLatin1String("PRIMARY"), Qt::CaseInsensitive) == 0);
    if (!hasKey || !sameName) {
        const QString text = QStringLiteral("no such constraint: ") + constraint;
        return QSqlError(text, text, QSqlError::StatementError);
    }
    for (auto& c : shape.columns) c.keyPosition = 0;
    shape.keyName.clear();
    shape.autoIncrement = false;
    return sqliteRebuild(query, table, shape);
}

// ALTER TABLE t ALTER COLUMN c type: the column takes the new declared type, rows and key stay.
std::optional<QSqlError> sqliteAlterColumn(QSqlQuery& query, const QString& table, const QString& column,
                                           const QString& type) {
    SqliteTableShape shape;
    if (auto error = readSqliteShape(query, table, shape)) return error;
    bool found = false;
    for (auto& c : shape.columns) {
        if (c.name.compare(column, Qt::CaseInsensitive) != 0) continue;
        c.type = type.trimmed();
        found = true;
    }
    if (!found) {
        const QString text = QStringLiteral("no such column: ") + column;
        return QSqlError(text, text, QSqlError::StatementError);
    }
    return sqliteRebuild(query, table, shape);
}

// The books file the latest SQLite connection was made to, with the file it was then (device and inode). A file
// deleted, moved or replaced while a connection holds it open is read on from the old file, but SQLite refuses every
// write to it ("attempt to write a readonly database", which reads as a permission problem): such a failure is told
// as what it is.
struct OpenedFile {
    QString path;
    dev_t device = 0;
    ino_t inode = 0;
};
QMutex openedLock;
OpenedFile& openedBooks() {
    static OpenedFile file;
    return file;
}

void rememberOpened(const QString& file) {
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0) return;
    QMutexLocker lock(&openedLock);
    openedBooks() = OpenedFile{file, st.st_dev, st.st_ino};
}

// SQLite's refusal of a write because the file is no longer where it was opened (SQLITE_READONLY_DBMOVED), or any of
// its refusals to write (SQLITE_READONLY and its kinds) when a books file opened is gone.
bool refusedWrite(const QSqlError& error, bool* moved) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    *moved = ok && code == 1032;
    return ok && (code & 0xff) == 8;
}

// What became of the books file opened last when it is no longer the file it was; "" while it is.
QString goneBooksText() {
    QMutexLocker lock(&openedLock);
    const OpenedFile& f = openedBooks();
    struct stat st {};
    if (f.path.isEmpty()) return QString();
    if (::stat(QFile::encodeName(f.path).constData(), &st) != 0)
        return QStringLiteral("The books file %1 is gone: it was deleted or moved while the program had it open.")
            .arg(f.path);
    if (st.st_dev != f.device || st.st_ino != f.inode)
        return QStringLiteral("The books file %1 was replaced by another file while the program had it open: the "
                              "program still holds the file it opened, which is no longer there.")
            .arg(f.path);
    return QString();
}

// A write that failed on the disk (SQLITE_IOERR) because the books file opened last may no longer be written: made
// read-only or immutable while the program had it open.
bool booksFileRefusesWrites(const QSqlError& error) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    if (!ok || (code & 0xff) != 10) return false;
    QMutexLocker lock(&openedLock);
    const QString path = openedBooks().path;
    return !path.isEmpty() && ::access(QFile::encodeName(path).constData(), W_OK) != 0 && errno != ENOENT;
}

QString fileInProgramFolder(const QString& path, const QString& programFolder) {
    if (path.isEmpty() || QDir::isAbsolutePath(path)) return path;
    return QDir(programFolder).filePath(path);
}

class SqliteDialect final : public SqlDialect {
public:
    Backend backend() const override { return Backend::Access; }
    QString driverName() const override { return QStringLiteral("QSQLITE"); }
    DbFailure configure(QSqlDatabase& db, const ConnectString& connect, const QString& programFolder) const override {
        const QString file =
            fileInProgramFolder(connect.value({QStringLiteral("Data Source"), QStringLiteral("DBQ")}), programFolder);
        db.setDatabaseName(file);
        // No waiting inside the driver: the executor's own busy retry (1, 2, 3 seconds) decides.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        DbFailure failure;
        // SQLite would create a missing file; a missing database is a failed open, as on every back-end.
        if (!file.isEmpty() && QFileInfo::exists(file) && !QFileInfo(file).isFile()) {
            // A folder (or a pipe, a device) where the books should be: no server to start, no Retry to help.
            failure.number = kErrPathFileAccess;
            failure.description = QStringLiteral("The books %1 are no file (a folder or another thing stands in its "
                                                 "place): they cannot be opened.")
                                      .arg(file);
        } else if (file.isEmpty() || !QFileInfo(file).isFile()) {
            failure.number = kErrUnspecified;
            failure.description = QStringLiteral("Could not find file '%1'.").arg(file);
        } else {
            rememberOpened(file);
        }
        return failure;
    }
    DbFailure statementFailure(const QSqlError& error) const override {
        DbFailure failure = SqlDialect::statementFailure(error);
        bool moved = false;
        if (booksFileRefusesWrites(error)) failure.readOnly = true;
        if (!refusedWrite(error, &moved)) return failure;
        if (const QString gone = goneBooksText(); !gone.isEmpty())
            failure.description = gone;
        else if (moved)
            failure.description = QStringLiteral("The books file is gone: it was deleted or moved while the program "
                                                 "had it open.");
        else
            failure.readOnly = true;  // the file is there and may only be read
        return failure;
    }
    QString defaultDatabase(const QSqlDatabase& db) const override { return db.databaseName(); }
    std::optional<DbFailure> refusesWrites(const QSqlDatabase& db) const override {
        // A write goes to the file and through a journal beside it, which is made and removed in the file's folder.
        // Either refused mid-write leaves the journal behind, hot: every later read must roll it back and cannot.
        const QString file = db.databaseName();
        if (file.isEmpty()) return std::nullopt;
        const auto refused = [](const QString& path) {
            return ::access(QFile::encodeName(path).constData(), W_OK) != 0 && errno != ENOENT;
        };
        DbFailure failure;
        if (refused(file))
            failure.description = QStringLiteral("the books file %1 may not be written").arg(file);
        else if (refused(QFileInfo(file).absolutePath()))
            failure.description =
                QStringLiteral("the folder of the books file %1 may not be written, and a write keeps its journal "
                               "there")
                    .arg(file);
        else
            return std::nullopt;
        failure.number = kErrUnspecified;
        failure.readOnly = true;
        return failure;
    }
    std::optional<QSqlError> execute(QSqlQuery& query, const QString& sql) const override {
        static const QRegularExpression addKey(
            QStringLiteral(R"(^\s*ALTER\s+TABLE\s+(\S+)\s+ADD\s+CONSTRAINT\s+(\S+)\s+PRIMARY\s+KEY\s*\(([^)]*)\)\s*;?\s*$)"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression dropConstraint(
            QStringLiteral(R"(^\s*ALTER\s+TABLE\s+(\S+)\s+DROP\s+CONSTRAINT\s+([^\s;]+)\s*;?\s*$)"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression alterColumn(
            QStringLiteral(R"(^\s*ALTER\s+TABLE\s+(\S+)\s+ALTER\s+COLUMN\s+(\S+)\s+(.*?)\s*;?\s*$)"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        const auto match = addKey.match(sql);
        if (match.hasMatch())
            return sqliteAddPrimaryKey(query, unquoted(match.captured(1)), unquoted(match.captured(2)),
                                       match.captured(3).split(QLatin1Char(','), Qt::SkipEmptyParts));
        const auto drop = dropConstraint.match(sql);
        if (drop.hasMatch()) return sqliteDropConstraint(query, unquoted(drop.captured(1)), unquoted(drop.captured(2)));
        const auto alter = alterColumn.match(sql);
        if (alter.hasMatch())
            return sqliteAlterColumn(query, unquoted(alter.captured(1)), unquoted(alter.captured(2)), alter.captured(3));
        return SqlDialect::execute(query, sql);
    }

protected:
    bool isBusy(const QSqlError& error) const override {
        const QString code = error.nativeErrorCode();
        return code == QLatin1String("5") || code == QLatin1String("6") ||
               error.databaseText().contains(QLatin1String("database is locked"), Qt::CaseInsensitive) ||
               error.databaseText().contains(QLatin1String("database table is locked"), Qt::CaseInsensitive);
    }
    bool isAuthenticationFailure(const QSqlError&) const override { return false; }
    bool isMissingTable(const QSqlError& error) const override {
        return error.databaseText().startsWith(QLatin1String("no such table"), Qt::CaseInsensitive);
    }
    bool isDamaged(const QSqlError& error) const override {
        // SQLITE_CORRUPT, SQLITE_NOTADB
        const QString code = error.nativeErrorCode();
        return code == QLatin1String("11") || code == QLatin1String("26");
    }
};

class MariaDbDialect final : public SqlDialect {
public:
    Backend backend() const override { return Backend::MySql; }
    QString driverName() const override { return QStringLiteral("QMYSQL"); }
    DbFailure configure(QSqlDatabase& db, const ConnectString& connect, const QString&) const override {
        QString host = connect.value({QStringLiteral("Server"), QStringLiteral("Host"), QStringLiteral("Data Source"),
                                      QStringLiteral("Address")});
        if (host.isEmpty()) host = QStringLiteral("localhost");
        db.setHostName(host);
        bool ok = false;
        const int port = connect.value({QStringLiteral("Port")}).toInt(&ok);
        if (ok && port > 0) db.setPort(port);
        db.setDatabaseName(connect.value({QStringLiteral("Database"), QStringLiteral("Initial Catalog")}));
        db.setUserName(connect.value({QStringLiteral("Uid"), QStringLiteral("User ID"), QStringLiteral("User")}));
        db.setPassword(connect.value({QStringLiteral("Pwd"), QStringLiteral("Password")}));
        db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(kConnectWait));
        return {};
    }
    void setServerWait(QSqlDatabase& db, int seconds) const override {
        // Without a read limit a server that stops answering (stopped, frozen, its machine gone without a word)
        // holds a statement for ever; with it the read fails as a lost connection, which the executor handles.
        if (seconds <= 0) return;
        db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%2;"
                                            "MYSQL_OPT_WRITE_TIMEOUT=%2")
                                 .arg(std::min(seconds, kConnectWait))
                                 .arg(seconds));
    }
    QStringList sessionStatements() const override {
        // utf8mb4 for every text; a backslash is plain text in literals, so doubling apostrophes is the whole
        // quoting rule on this back-end too.
        return {QStringLiteral("SET NAMES utf8mb4"),
                QStringLiteral("SET SESSION sql_mode = CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''), "
                               "'NO_BACKSLASH_ESCAPES')")};
    }

protected:
    bool isBusy(const QSqlError& error) const override {
        const QString code = error.nativeErrorCode();
        return code == QLatin1String("1205") || code == QLatin1String("1213");  // lock wait timeout, deadlock
    }
    bool isAuthenticationFailure(const QSqlError& error) const override {
        const QString code = error.nativeErrorCode();
        return code == QLatin1String("1045") || code == QLatin1String("1044") || code == QLatin1String("1698");
    }
    bool isMissingTable(const QSqlError& error) const override {
        return error.nativeErrorCode() == QLatin1String("1146");  // ER_NO_SUCH_TABLE
    }
    bool isReadOnly(const QSqlError& error) const override {
        // The server runs read-only, the table is read-only, the user may not write it, the session only reads.
        static const QStringList codes = {QStringLiteral("1290"), QStringLiteral("1036"), QStringLiteral("1142"),
                                          QStringLiteral("1792")};
        return codes.contains(error.nativeErrorCode());
    }
public:
    DbFailure statementFailure(const QSqlError& error) const override {
        DbFailure failure = SqlDialect::statementFailure(error);
        // No database selected, unknown database.
        const QString code = error.nativeErrorCode();
        failure.noDatabase = code == QLatin1String("1046") || code == QLatin1String("1049");
        return failure;
    }
    void checkBooksGone(const QSqlDatabase& db, DbFailure& failure) const override {
        if (!failure.missingTable && !failure.noDatabase) return;
        const QString name = db.databaseName();
        if (name.isEmpty()) return;
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ?"));
        query.addBindValue(name);
        if (!query.exec() || !query.next()) return;
        if (query.value(0).toLongLong() != 0) {
            // There, but empty (dropped and created again empty, every table dropped): each statement of a command
            // would fail on its own table, so the command meets it as one loss, told once.
            if (!failure.missingTable) return;
            QSqlQuery tables(db);
            tables.prepare(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = ?"));
            tables.addBindValue(name);
            if (!tables.exec() || !tables.next() || tables.value(0).toLongLong() != 0) return;
            // Told as the books gone (one box a command); missingTable kept says they are there, empty.
            failure.booksGone = true;
            failure.connectionLost = true;
            failure.description = QStringLiteral("The database %1 holds no tables: it was emptied, or created again "
                                                 "empty, while the program had it open.")
                                      .arg(name);
            return;
        }
        failure.booksGone = true;
        failure.connectionLost = true;
        failure.missingTable = false;
        failure.description = QStringLiteral("The database %1 is no longer on the server: it was dropped or renamed "
                                             "while the program had it open.")
                                  .arg(name);
    }

protected:
    bool isConnectionLost(const QSqlError& error) const override {
        // Server gone away, lost during a query or at a point, closed by the server for being idle, killed.
        static const QStringList codes = {QStringLiteral("2006"), QStringLiteral("2013"), QStringLiteral("2055"),
                                          QStringLiteral("4031"), QStringLiteral("1927")};
        return codes.contains(error.nativeErrorCode());
    }
};

class MssqlDialect final : public SqlDialect {
public:
    Backend backend() const override { return Backend::MsSql; }
    QString driverName() const override { return QStringLiteral("QODBC"); }
    DbFailure configure(QSqlDatabase& db, const ConnectString& connect, const QString&) const override {
        db.setDatabaseName(MssqlOdbcConnectString(connect));
        return {};
    }
    QString defaultDatabase(const QSqlDatabase& db) const override {
        return ConnectString(db.databaseName()).value({QStringLiteral("Database")});
    }

protected:
    bool isBusy(const QSqlError& error) const override {
        // 1205: chosen as deadlock victim; 1222: lock request time-out; HYT00: timeout expired.
        const QString code = error.nativeErrorCode();
        return code.contains(QLatin1String("1205")) || code.contains(QLatin1String("1222")) ||
               code.contains(QLatin1String("HYT00"));
    }
    bool isAuthenticationFailure(const QSqlError& error) const override {
        const QString code = error.nativeErrorCode();
        return code.contains(QLatin1String("28000")) || code.contains(QLatin1String("18456"));
    }
    bool isMissingTable(const QSqlError& error) const override {
        // 208: invalid object name (SQLSTATE 42S02)
        const QString code = error.nativeErrorCode();
        return code.contains(QLatin1String("42S02")) || code == QLatin1String("208");
    }
};

}  // namespace

QString GoneBooksText() { return goneBooksText(); }

const SqlDialect& SqlDialect::of(Backend backend) {
    static const SqliteDialect sqlite;
    static const MariaDbDialect mariadb;
    static const MssqlDialect mssql;
    switch (backend) {
    case Backend::MySql: return mariadb;
    case Backend::MsSql: return mssql;
    case Backend::Access: break;
    }
    return sqlite;
}

const SqlDialect& SqlDialect::forDBType(const QString& dbType) {
    const QString type = dbType.trimmed().toUpper();
    if (type == QLatin1String("MYSQL")) return of(Backend::MySql);
    if (type == QLatin1String("MSSQL")) return of(Backend::MsSql);
    return of(Backend::Access);
}

QString MssqlOdbcConnectString(const ConnectString& connect) {
    QString driver = connect.value({QStringLiteral("Driver")});
    if (driver.isEmpty()) driver = QStringLiteral("FreeTDS");
    QStringList parts;
    parts << QStringLiteral("DRIVER=") + OdbcValue(driver);
    auto add = [&](const char* key, const QStringList& keys) {
        const QString v = connect.value(keys);
        if (!v.isEmpty()) parts << QLatin1String(key) + QLatin1Char('=') + OdbcValue(v);
    };
    add("SERVER", {QStringLiteral("Server"), QStringLiteral("Data Source"), QStringLiteral("Address")});
    add("PORT", {QStringLiteral("Port")});
    add("DATABASE", {QStringLiteral("Database"), QStringLiteral("Initial Catalog")});
    add("UID", {QStringLiteral("Uid"), QStringLiteral("User ID"), QStringLiteral("User")});
    add("PWD", {QStringLiteral("Pwd"), QStringLiteral("Password")});
    return parts.join(QLatin1Char(';'));
}

}  // namespace platform
