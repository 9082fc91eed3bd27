#include "db/SqlConnection.h"
#include "platform/FileReplacement.h"

#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>

#include "app/CommonArea.h"
#include "app/MainSettingsFile.h"
#include "app/MessageBoxes.h"
#include "db/DatabaseNames.h"
#include "db/SqlExecutor.h"
#include "platform/ConnectString.h"
#include "platform/ConnectionLoss.h"
#include "platform/ErrorBox.h"
#include "platform/Folders.h"
#include "platform/ProfileStrings.h"
#include "platform/ProgramEnd.h"
#include "platform/RuntimeErrors.h"
#include "platform/UiService.h"

namespace db {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kSection = QStringLiteral("SQL");
const QString kJetPasswordPart = QStringLiteral(";Jet OLEDB:Database Password=");
// The suite's database password, used unless the settings file names another ([SQL] DBPassword).
const QString kDefaultDBPassword = QStringLiteral("8Rkq#w]Zo-Tb!yPa+Lcv");
const QString kMySqlExample = QStringLiteral(
    "connect=DRIVER={MySQL ODBC 3.51 Driver};Server=localhost;UID=root;PWD=;Database=qx001;Persist Security "
    "Info=False");
const QString kAccessExample =
    QStringLiteral("connect=Provider=Microsoft.Jet.OLEDB.4.0;Data Source=qx001.mdb;Persist Security Info=False");

int plainBox(const QString& text, int buttons = platform::MB_OK, int icon = platform::MB_ICONNONE,
             int defaultButton = platform::MB_DEFBUTTON1, const QString& title = QString()) {
    return app::FlaggedBox(text, buttons | icon | defaultButton, title);
}

// One pair of enclosing double quotes and the blanks around the text removed.
QString stripQuotes(const QString& text) {
    QString t = text.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"'))) t = t.mid(1, t.size() - 2);
    return t;
}

QString readSqlKey(const QString& key, int bufferSize = 1024) {
    return platform::GetPrivateProfileString(kSection, key, QString(), GetSqlIniPath(), bufferSize).trimmed();
}

// The keys that name the database file, in the order the connection reads them ("Data Source=" of the OLE DB
// form, "DBQ=" of the ODBC driver form).
const QStringList kDataSourceKeys = {QStringLiteral("Data Source"), QStringLiteral("DBQ")};

// Where the value of each data-source key stands in the connect text: [start, end), the end at its ";" or at the
// end of the text. Read as the connection reads the text (platform/ConnectString): keys without regard to case or
// the blanks around them, a value in braces or double quotes kept whole, ";" inside it included.
QList<QPair<int, int>> dataSourceValues(const QString& connect) {
    QList<QPair<int, int>> found;
    int i = 0;
    const int n = static_cast<int>(connect.size());
    while (i < n) {
        const int equals = connect.indexOf(QLatin1Char('='), i);
        const int semicolon = connect.indexOf(QLatin1Char(';'), i);
        if (equals < 0 || (semicolon >= 0 && semicolon < equals)) {
            if (semicolon < 0) break;
            i = semicolon + 1;  // a part without a value
            continue;
        }
        const QString key = connect.mid(i, equals - i).trimmed();
        int j = equals + 1;
        while (j < n && connect.at(j).isSpace()) ++j;
        if (j < n && (connect.at(j) == QLatin1Char('{') || connect.at(j) == QLatin1Char('"'))) {
            const QChar closing = connect.at(j) == QLatin1Char('{') ? QLatin1Char('}') : QLatin1Char('"');
            for (++j; j < n; ++j) {
                if (connect.at(j) != closing) continue;
                if (closing == QLatin1Char('}') && j + 1 < n && connect.at(j + 1) == QLatin1Char('}')) {
                    ++j;  // "}}" stands for one brace
                    continue;
                }
                break;
            }
        }
        int end = connect.indexOf(QLatin1Char(';'), std::min(j, n));
        if (end < 0) end = n;
        if (kDataSourceKeys.contains(key, Qt::CaseInsensitive)) found.append({equals + 1, end});
        i = end + 1;
    }
    return found;
}

// A back-end this program does not know ("DBType=FOO") is named in the box the routines that branch on the back-end
// show, once, and the books are opened as ACCESS books (an SQLite file) for the rest of the run, every routine alike.
void settleUnknownDBType() {
    const QString type = GetDBType();
    if (type == QLatin1String("ACCESS") || type == QLatin1String("MYSQL") || type == QLatin1String("MSSQL")) return;
    plainBox(QStringLiteral("DBType:") + type + QStringLiteral(" not valid.") + kCrLf + QStringLiteral("Assume Access."));
    GLOBAL.SQL.SqlSettings.sDBType = QStringLiteral("ACCESS");
}

// The connection text of OpenConnection step 2: the connect string, plus the Jet password part on ACCESS.
QString connectionText(const QString& password) {
    QString text = GetConnectString(false);
    settleUnknownDBType();
    if (GetDBType() == QLatin1String("ACCESS"))
        text += kJetPasswordPart + (password.isEmpty() ? BuiltInDBPassword() : password);
    return text;
}

const QString kStartSqlServerAdvice =
    QStringLiteral("Please start SQL server or correct connection string such as database name or folder for "
                   "database.");

}  // namespace

bool SetSqlIniFromCommandLine(const QString& token) {
    if (!token.toUpper().contains(QLatin1String("QXSQLINI"))) return false;
    const QStringList parts = token.split(QLatin1Char('='));
    if (parts.size() < 2 || parts.at(1).isEmpty()) return true;
    SetSqlIniPath(stripQuotes(parts.at(1)));
    return true;
}

void SetSqlIniPath(const QString& path) { GLOBAL.SQL.sSqlIniPath = path; }

QString GetSqlIniPath() {
    QString path = GLOBAL.SQL.sSqlIniPath;
    if (path.isEmpty()) path = QStringLiteral("qxsql.ini");
    // A bare file name lives in the program folder; a path with a folder part is used as written.
    if (!path.contains(QLatin1Char('/')) && !path.contains(QLatin1Char('\\')))
        path = platform::ProgramFile(path);
    if (!QFileInfo(path).isFile()) {
        // A name that is there but no plain file (a pipe, a device, a folder: a link to /dev/zero) is said as such.
        const QString kind = platform::NonRegularFileKind(path);
        plainBox(kind.isEmpty() ? QStringLiteral("Unable to find file ") + path
                                : QStringLiteral("The connection settings file ") + path + QStringLiteral(" is ") +
                                      kind + QStringLiteral(", not a plain file: its settings cannot be read."));
        platform::EndProgram(platform::kFailureExitCode);
    }
    GLOBAL.SQL.sSqlIniPath = path;
    return path;
}

QString SqlIniSwitchArgument() {
    QString path = GLOBAL.SQL.sSqlIniPath;
    if (path.contains(QLatin1Char(' '))) path = QLatin1Char('"') + path + QLatin1Char('"');
    return QStringLiteral(" /qxsqlini=") + path;
}

QString GetConnectString(bool withPassword) {
    QString value = readSqlKey(QStringLiteral("Connect"));
    GLOBAL.SQL.SqlSettings.sConnect = value;
    if (value.isEmpty()) {
        app::StopBox(QStringLiteral("No Connect string") + kCrLf + kCrLf +
                QStringLiteral("Please reinstall or set SQL connection string in ") + GetSqlIniPath() + kCrLf +
                QStringLiteral("such as:") + kCrLf + QStringLiteral("[SQL]") + kCrLf + kMySqlExample + kCrLf +
                QStringLiteral("or for access use:") + kCrLf + kAccessExample);
        platform::QuitProgram(platform::kFailureExitCode);
    }
    if (GLOBAL.SQL.bUseBackupSource && !GLOBAL.SQL.sBackupSource.isEmpty())
        value = ReplaceDataSource(value, platform::OdbcValue(GLOBAL.SQL.sBackupSource));
    if (withPassword) value += kJetPasswordPart + BuiltInDBPassword();
    return value;
}

QString GetDBType() {
    QString& type = GLOBAL.SQL.SqlSettings.sDBType;
    if (!type.isEmpty()) return type;
    const QString value = readSqlKey(QStringLiteral("DBType"));
    if (value.isEmpty()) {
        app::StopBox(QStringLiteral("No DBType string") + kCrLf + kCrLf +
                QStringLiteral("Please reinstall or set SQL DBType string in ") + GetSqlIniPath() + kCrLf +
                QStringLiteral("such as:") + kCrLf + QStringLiteral("[SQL]") + kCrLf + QStringLiteral("dbtype=access") +
                kCrLf + kCrLf + QStringLiteral("Assuming ") + QStringLiteral("ACCESS"));
        type = QStringLiteral("ACCESS");
    } else {
        type = value.toUpper();
    }
    return type;
}

bool IsValidDBType(const QString& dbType) {
    const QString t = dbType.toUpper();
    return t == QLatin1String("ACCESS") || t == QLatin1String("MYSQL");
}

QString GetDataSource() { return platform::ConnectString(GetConnectString(false)).value(kDataSourceKeys); }

QString ReplaceDataSource(const QString& connect, const QString& path) {
    if (path.isEmpty()) return connect;
    // Every key that names the file gets the value, so that whichever form the connect string uses, the
    // connection opens that file and never the books named before. The value goes in as given (a caller braces
    // a path that holds ";" or the like: platform::OdbcValue).
    QString text = connect;
    const auto values = dataSourceValues(connect);
    for (auto it = values.crbegin(); it != values.crend(); ++it) text.replace(it->first, it->second - it->first, path);
    return text;
}

void SetBackupDataSource(const QString& path) {
    GLOBAL.SQL.bUseBackupSource = true;
    GLOBAL.SQL.sBackupSource = path;
    GLOBAL.SQL.bDBConnected = false;
}

void ClearBackupDataSource() {
    GLOBAL.SQL.bUseBackupSource = false;
    GLOBAL.SQL.bDBConnected = false;
    GetConnectString(false);
}

QString GetAlternateDBPassword(const QString&) { return QString(); }

void ReadSqlLogSettings() {
    GLOBAL.SQL.bSQLLog = app::settings::IniTextToBool(readSqlKey(QStringLiteral("SQLLogON")));
    // Kept as written (file names on this system are case-sensitive); a relative name is in the program folder, not
    // wherever the program was started from.
    QString file = readSqlKey(QStringLiteral("SQLLogFile"));
    if (!file.isEmpty() && QDir::isRelativePath(file)) file = QDir(platform::ProgramFolder()).filePath(file);
    GLOBAL.SQL.sSQLLogFile = file;
}

QString BuiltInDBPassword() {
    return platform::GetPrivateProfileString(kSection, QStringLiteral("DBPassword"), kDefaultDBPassword,
                                             GetSqlIniPath(), 256);
}

const platform::SqlDialect& CurrentDialect() { return platform::SqlDialect::forDBType(GetDBType()); }

int ServerTimeoutSeconds() {
    bool ok = false;
    const int seconds = readSqlKey(QStringLiteral("ServerTimeout")).toInt(&ok);
    return ok && seconds >= 1 ? seconds : kDefaultServerTimeout;
}

platform::DbFailure ConfigureConnection(QSqlDatabase& db, const platform::SqlDialect& dialect, const QString& text) {
    const platform::DbFailure failure = dialect.configure(db, platform::ConnectString(text), platform::ProgramFolder());
    if (failure.number == 0) dialect.setServerWait(db, ServerTimeoutSeconds());
    return failure;
}

void EnsureConnected() {
    if (GLOBAL.SQL.bDBConnected) return;
    ReadSqlLogSettings();
    OpenConnection(GLOBAL.SQL.DBConnection, GLOBAL.SQL.bDBConnected, QString());
}

void OpenConnection(DBConnectionHandle& connection, bool& connected, const QString& password) {
    // The connect string is read before the back-end is asked for: a settings file without either names the
    // missing connect string first.
    QString text = connectionText(password);
    const platform::SqlDialect& dialect = CurrentDialect();
    for (;;) {
        QSqlDatabase db = connection.create(dialect);
        std::optional<platform::DbFailure> failure;
        const platform::DbFailure precheck = ConfigureConnection(db, dialect, text);
        if (precheck.number != 0) {
            failure = precheck;
        } else if (&connection != &GLOBAL.SQL.DBConnection) {
            // A connection of its own: a server that stopped answering is told as the loss, not as a refusal.
            platform::DbFailure refused;
            const SeparateOpen opened = OpenSeparateConnection(db, dialect, refused);
            if (opened == SeparateOpen::ServerSilent) return;
            if (opened == SeparateOpen::Failed) failure = refused;
        } else if (!db.open()) {
            failure = dialect.openFailure(db.lastError());
        }
        if (!failure) {
            // Session settings; a failure here is an "Open database error" with the usual three answers.
            bool left = false;
            for (const QString& statement : dialect.sessionStatements()) {
                platform::StepRunner runner(
                    [](const platform::RuntimeError& e) {
                        return QStringLiteral("Open database error: ") + platform::SignedNumberText(e.number()) +
                               kCrLf + e.description();
                    });
                runner.step([&] {
                    QSqlQuery query(db);
                    if (!query.exec(statement)) {
                        const platform::DbFailure f = dialect.statementFailure(query.lastError());
                        throw platform::RuntimeError(f.number, f.description);
                    }
                });
                if (runner.aborted()) {
                    left = true;
                    break;
                }
            }
            if (left) return;  // Abort: the connected flag stays as it was
            break;
        }
        if (failure->number == platform::kErrPathFileAccess) {
            // Books that are no file: one box that says so, and the end (a Retry finds the same folder).
            app::StopBox(failure->description);
            platform::EndProgram(platform::kFailureExitCode);
        }
        // Qt's drivers do not tell "cannot reach the database" from other open failures, so every refusal that is
        // not a login one takes the "Cannot connect" box (with its Ignore) rather than a separate "Open database
        // error" box.
        const bool authentication = failure->number == platform::kErrAuthentication;
        const QString shown = platform::MaskConnectSecrets(GetConnectString(false));
        const QString boxText =
            (authentication ? QStringLiteral("The database has an incorrect password.  Please check your connection "
                                             "string: ")
                            : QStringLiteral("Cannot connect to the database server using connection string: ")) +
            kCrLf + shown + kCrLf + kCrLf + kStartSqlServerAdvice;
        // Its own answers: Abort (and Ignore after a refused password) end the program, so this box does not follow
        // the step convention.
        const platform::BoxAnswer answer =
            platform::AskAbortRetryIgnore(boxText, platform::StepRunner::Default::Retry,
                                          QStringLiteral("Connection Error"), platform::MB_ICONHAND);
        if (answer == platform::BoxAnswer::Retry) {
            text = connectionText(password);  // the settings file is read anew
            continue;
        }
        if (answer == platform::BoxAnswer::Ignore && !authentication) break;  // goes on as if opened; statements will fail
        platform::EndProgram(platform::kFailureExitCode);
    }
    connected = true;
    // The program's connection opened anew (other books, or the same after a reset): a loss told of the one before
    // is no loss of this one.
    if (&connection == &GLOBAL.SQL.DBConnection) platform::ConnectionRegained();
    if (GLOBAL.SQL.bSQLLog) WriteSqlLog(0, QStringLiteral("OpenConnection: ") + text);
    // Security check: SQLite books have no database password (treated as secured), the servers check logins.
    HasDatabasePassword(GetConnectString(false), 0);
}

bool HasDatabasePassword(const QString&, int) {
    // The servers check their own logins; an SQLite book cannot carry a database password, so it is treated as
    // secured and the check always passes.
    return true;
}

void ApplySecuritySettings(const QString&, const QString&) {
    // No database password exists on SQLite books; nothing to apply on any back-end of this system.
}

namespace {
void openSeparate(DBConnectionHandle& connection, platform::RecordSetPtr& rs, int lockType) {
    bool connected = false;
    OpenConnection(connection, connected, QString());
    rs = std::make_shared<platform::RecordSet>();
    rs->CursorLocation = platform::adUseServer;
    rs->CursorType = platform::adOpenKeyset;
    rs->LockType = lockType;
}
}  // namespace

void OpenConnectionReadOnly(DBConnectionHandle& connection, platform::RecordSetPtr& rs) {
    openSeparate(connection, rs, platform::adLockReadOnly);
}

void OpenConnectionUpdate(DBConnectionHandle& connection, platform::RecordSetPtr& rs) {
    openSeparate(connection, rs, platform::adLockOptimistic);
}

namespace {
// The connection text of a backup: the connect string with the backup as its data source (SQLite) or database
// (servers, where the name must be a valid database name). Throws when the backup cannot be named.
QString backupConnectText(const QString& backup) {
    const QString connect = GetConnectString(false);
    if (CurrentDialect().backend() == platform::Backend::Access) {
        const QString path =
            QDir::isAbsolutePath(backup) ? backup : platform::FileInFolder(platform::ProgramFolder(), backup);
        if (!QFileInfo(path).isFile())
            throw platform::RuntimeError(3024, QStringLiteral("Could not find file '") + path + QStringLiteral("'."));
        // A connect string that names its file otherwise (DBQ=) must not leave the books' own file in place. The
        // path is one value, braced where it holds ";" or the like.
        const QString value = platform::OdbcValue(path);
        const QString replaced = ReplaceDataSource(connect, value);
        return replaced == connect ? QStringLiteral("Data Source=") + value : replaced;
    }
    if (backup.isEmpty() || !IsValidDBName(backup))
        throw platform::RuntimeError(platform::kErrUnspecified, QStringLiteral("Invalid database name: ") + backup);
    static const QRegularExpression key(QStringLiteral("(^|;)\\s*(Database|Initial Catalog)\\s*=[^;]*"),
                                        QRegularExpression::CaseInsensitiveOption);
    QString text = connect;
    if (text.contains(key)) text.replace(key, QStringLiteral("\\1\\2=") + backup);
    else text += QStringLiteral(";Database=") + backup;
    return text;
}
}  // namespace

void OpenBackupDatabase(DBConnectionHandle& connection, const QString& backup) {
    const QString text = backupConnectText(backup);
    const platform::SqlDialect& dialect = CurrentDialect();
    QSqlDatabase db = connection.create(dialect);
    platform::DbFailure failure = ConfigureConnection(db, dialect, text);
    if (failure.number == 0 && !db.open()) failure = dialect.openFailure(db.lastError());
    for (const QString& statement : failure.number == 0 ? dialect.sessionStatements() : QStringList()) {
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            failure = dialect.statementFailure(query.lastError());
            break;
        }
    }
    if (failure.number != 0) {
        db = QSqlDatabase();
        connection.close();
        throw platform::RuntimeError(failure.number, failure.description);
    }
}

DBConnectionHandle OpenBackupConnection(const QString& backup) {
    ReadSqlLogSettings();
    for (;;) {
        DBConnectionHandle connection;
        platform::DbFailure failure;
        try {
            OpenBackupDatabase(connection, backup);
        } catch (const platform::RuntimeError& e) {
            failure.number = e.number();
            failure.description = e.description();
        }
        if (failure.number == 0) return connection;
        connection.close();
        if (failure.number == platform::kErrAuthentication) {
            plainBox(QStringLiteral("The backup database has an incorrect password.  Please check your backup."));
            return DBConnectionHandle();
        }
        const platform::BoxAnswer answer =
            platform::AskAbortRetryIgnore(QStringLiteral("SQL Open Backup Error") +
                                          platform::SignedNumberText(failure.number) + kCrLf +
                                          platform::MaskConnectSecrets(failure.description));
        if (answer != platform::BoxAnswer::Retry) return DBConnectionHandle();
    }
}

// The file database here is SQLite, so the engine text names its version ("SQLite 3.45.1"); the servers give none.
QString JetEngineVersionText() {
    if (GetDBType() != QLatin1String("ACCESS")) return QString();
    EnsureConnected();
    QSqlQuery query(GLOBAL.SQL.DBConnection.database());
    if (!query.exec(QStringLiteral("SELECT sqlite_version()")) || !query.next()) return QString();
    return QStringLiteral("SQLite ") + query.value(0).toString();
}

int OpenDatabaseAtStartUp() { return platform::RunUntilEnd([] { EnsureConnected(); }); }

}  // namespace db
