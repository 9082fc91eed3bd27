#include "db/SqlExecutor.h"
#include "db/BooksPagesCheck.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>
#include <dlfcn.h>
#include <type_traits>
#include <utility>

#include "app/CommonArea.h"
#include "app/LogFile.h"
#include "db/SqlConnection.h"
#include "db/WriteTransactions.h"
#include "platform/ConnectString.h"
#include "platform/ConnectionLoss.h"
#include "platform/ErrorBox.h"
#include "platform/Folders.h"
#include "platform/ProgramEnd.h"
#include "platform/ReadCacheScope.h"
#include "platform/SqlWords.h"
#include "platform/UiService.h"
#include "platform/WaitOnServer.h"

namespace db {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The server client library's set-up and release of a thread that uses a connection it did not open, from the
// library Qt's driver has loaded (looked up, not linked: the program does not link the client library itself).
// Nothing where no such library is loaded.
class ClientThread {
public:
    ClientThread() {
        if (const auto begin = calls().begin) begin();
    }
    ~ClientThread() {
        if (const auto end = calls().end) end();
    }
    ClientThread(const ClientThread&) = delete;
    ClientThread& operator=(const ClientThread&) = delete;

private:
    struct Calls {
        char (*begin)() = nullptr;  // the library's my_bool mysql_thread_init(void)
        void (*end)() = nullptr;
    };
    static const Calls& calls() {
        static const Calls found = [] {
            Calls c;
            for (const char* library : {"libmariadb.so.3", "libmysqlclient.so.21", "libmysqlclient.so.18"}) {
                void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
                if (!handle) continue;
                c.begin = reinterpret_cast<char (*)()>(dlsym(handle, "mysql_thread_init"));
                c.end = reinterpret_cast<void (*)()>(dlsym(handle, "mysql_thread_end"));
                dlclose(handle);  // still loaded: the driver holds it
                break;
            }
            return c;
        }();
        return found;
    }
};

// A call that waits on a server (a statement and its rows, a connect): it runs on a thread of its own while the
// windows are drawn, the connection used by that thread alone until it returns. A file database answers at once
// and stays on the program's thread.
// settle takes the call's result on the program's thread as soon as the call has ended, before a statement an event
// asked for meanwhile is sent (platform/WaitOnServer.h).
template <class Call, class Result = std::invoke_result_t<const Call&>>
Result onServer(const platform::SqlDialect& dialect, const Call& call,
                const std::type_identity_t<std::function<void(const Result&)>>& settle = {}) {
    Result result{};
    const std::function<void()> settleResult = [&] {
        if (settle) settle(result);
    };
    if (dialect.backend() != platform::Backend::MySql) {
        result = call();
        settleResult();
        return result;
    }
    platform::RunWhileScreenDrawn(
        [&] {
            // Set up once for the thread the calls run on (it lives as long as the program).
            static thread_local ClientThread thread;
            result = call();
        },
        settleResult);
    return result;
}

// A lost connection that came after the whole wait of `seconds`: the server stopped answering (a server that
// stopped or restarted refuses or drops the connection at once).
bool waitedOut(const QElapsedTimer& waited, int seconds) { return waited.elapsed() >= seconds * 1000LL * 3 / 4; }

// The number a damaged database file shows (the data-access layer's "unrecognized database format").
constexpr long kErrDamaged = 3343;

int plainBox(const QString& text, int buttons = platform::MB_OK, int defaultButton = platform::MB_DEFBUTTON1) {
    platform::MessageBoxRequest request;
    request.text = text;
    request.title = GLOBAL.sTitle;
    request.buttons = buttons;
    request.icon = platform::MB_ICONNONE;
    request.defaultButton = defaultButton;
    return platform::ui().messageBox(request);
}

platform::RecordSetPtr newRecordSet(int lockType) {
    auto rs = std::make_shared<platform::RecordSet>();
    rs->CursorLocation = platform::adUseServer;
    rs->CursorType = platform::adOpenKeyset;
    rs->LockType = lockType;
    return rs;
}

// Restores the trace switch however the quiet call ends.
class TraceOff {
public:
    TraceOff() : saved_(GLOBAL.SQL.bSQLLog) { GLOBAL.SQL.bSQLLog = false; }
    ~TraceOff() { GLOBAL.SQL.bSQLLog = saved_; }

private:
    bool saved_;
};

QString connectionErrorText() {
    return QStringLiteral("The database has an incorrect password.  Please check your connection string: ") + kCrLf +
           platform::MaskConnectSecrets(GetConnectString(false)) + kCrLf + kCrLf +
           QStringLiteral("Please start SQL server or correct connection string such as database name or folder for "
                          "database.");
}

// Opens the program's connection anew (ExecuteDDL, GetPrimaryKeyName). Returns false when the user chose Abort.
bool reopenConnection(const QString& password, const std::function<QString(const platform::RuntimeError&)>& boxText) {
    const QString pass = password.isEmpty() ? BuiltInDBPassword() : password;
    platform::StepRunner runner(boxText);
    runner.step([&] {
        for (;;) {
            const platform::SqlDialect& dialect = CurrentDialect();
            QString text = GetConnectString(false);
            if (GetDBType() == QLatin1String("ACCESS")) text += QStringLiteral(";Jet OLEDB:Database Password=") + pass;
            QSqlDatabase db = GLOBAL.SQL.DBConnection.create(dialect);
            platform::DbFailure failure = ConfigureConnection(db, dialect, text);
            if (failure.number == 0 && !db.open()) failure = dialect.openFailure(db.lastError());
            if (failure.number == 0) {
                for (const QString& statement : dialect.sessionStatements()) QSqlQuery(db).exec(statement);
                return;
            }
            if (failure.number != platform::kErrAuthentication)
                throw platform::RuntimeError(failure.number, failure.description);
            const platform::BoxAnswer answer =
                platform::AskAbortRetryIgnore(connectionErrorText(), platform::StepRunner::Default::Retry,
                                              QStringLiteral("Connection Error"), platform::MB_ICONHAND);
            if (answer == platform::BoxAnswer::Retry) continue;
            if (answer == platform::BoxAnswer::Ignore) return;
            platform::EndProgram(platform::kFailureExitCode);
        }
    });
    return !runner.aborted();
}

}  // namespace

namespace {

// The connection a lost-connection failure was met on (by its name), and the one a transaction was begun on by a
// statement of the executor and not yet ended. Each counts only while it is still the program's connection: a
// connection opened since (a reopen, a reset) has neither.
QString g_lostConnection;
QString g_transactionConnection;
long g_lossesMet = 0;
QString g_lossDescription;  // the driver's words for the last loss, given to the statements that fail on it unsent
bool g_lossBooksGone = false;  // the last loss was the books' database gone from the server
bool g_lossBooksEmpty = false;  // ... the books' database there, without the program's tables
bool g_lossTablesLeft = false;  // ... holding some of them (others missing)
bool g_lossWaitedOut = false;  // the last loss came after the whole wait for the server's answer
bool g_lossConnectWaited = false;  // ... the wait of a new connection's connect (shorter than ServerTimeout)
// The server's own refusal of the last try to open the connection anew (its words and the client's error number),
// empty once a connection is open again or a try met no refusal.
QString g_refusal;
QString g_refusalCode;
long g_damageMet = 0;  // statements that met damaged books

QString currentConnectionName() {
    return GLOBAL.SQL.DBConnection.exists() ? GLOBAL.SQL.DBConnection.database().connectionName() : QString();
}

bool transactionOpen() {
    return InWriteTransaction() || ConnectionTransactionDepth() > 0 ||
           (!g_transactionConnection.isEmpty() && g_transactionConnection == currentConnectionName());
}

enum class TransactionWord { None, Begin, End };

TransactionWord transactionWordOf(const QString& statement) {
    using namespace Qt::Literals::StringLiterals;
    if (platform::SqlBeginsWith(statement, {"BEGIN"_L1}) ||
        platform::SqlBeginsWith(statement, {"START"_L1, "TRANSACTION"_L1}))
        return TransactionWord::Begin;
    if (platform::SqlBeginsWith(statement, {"COMMIT"_L1}) || platform::SqlBeginsWith(statement, {"ROLLBACK"_L1}))
        return TransactionWord::End;
    return TransactionWord::None;
}

// A statement that only reads: run again on a new connection, it does nothing twice.
bool readsOnly(const QString& statement) {
    using namespace Qt::Literals::StringLiterals;
    return platform::SqlBeginsWith(statement, {"SELECT"_L1});
}

// A statement that changes the books' rows or tables (the begin and end of a transaction change nothing themselves).
bool changesBooks(const QString& statement) {
    using namespace Qt::Literals::StringLiterals;
    for (const QLatin1String word : {"INSERT"_L1, "UPDATE"_L1, "DELETE"_L1, "REPLACE"_L1, "CREATE"_L1, "DROP"_L1,
                                     "ALTER"_L1})
        if (platform::SqlBeginsWith(statement, {word})) return true;
    return false;
}

}  // namespace

bool ConnectionLost() { return !g_lostConnection.isEmpty() && g_lostConnection == currentConnectionName(); }

namespace {
// A connection is lost on a server that may answer again: the program's connection is marked lost (opened anew
// before its next statement). booksGone: what was lost is the books' database, no longer on the server.
void noteLoss(const QString& description, bool waitedOutWhole, bool booksGone = false, bool booksEmpty = false,
              bool tablesLeft = false) {
    ++g_lossesMet;
    g_lostConnection = currentConnectionName();
    g_lossDescription = description;
    g_lossBooksGone = booksGone;
    g_lossBooksEmpty = booksEmpty;
    g_lossTablesLeft = booksEmpty && tablesLeft;
    g_lossWaitedOut = waitedOutWhole;
    g_lossConnectWaited = false;
    if (waitedOutWhole) platform::NoteServerSilent();
}
}  // namespace

long ConnectionLossesMet() { return g_lossesMet; }
bool BooksDatabaseGone() { return g_lossBooksGone && ConnectionLost(); }

namespace {
// The client's numbers of a connect that found nothing listening: no such socket, no server at the host's port, no
// such host.
bool nothingListening(const QString& code) {
    return code == QLatin1String("2002") || code == QLatin1String("2003") || code == QLatin1String("2005");
}

// The one box of a lost connection (later failures on the books give up without theirs until a new one is open).
// It names what the loss met: the server's own refusal of a new connection (the setting to mend), a wait that ran
// out (a server stopped, or busy with another program's lock), or the connection gone. writeUnanswered: a change
// was sent and its answer never came (it may have been carried out).
void tellConnectionLost(const QString& description, bool writeUnanswered = false) {
    const QString books = GLOBAL.SQL.DBConnection.defaultDatabase();
    const QString settings = kCrLf + QStringLiteral("     ") + GetSqlIniPath();
    if (g_lossBooksGone) {
        platform::TellConnectionLost(
            (g_lossTablesLeft   ? QStringLiteral("The books' database lacks some of the program's tables (")
             : g_lossBooksEmpty ? QStringLiteral("The books' database holds none of the program's tables (")
                                : QStringLiteral("The books' database is gone from the server (")) +
            books + QStringLiteral("):") + kCrLf +
            description + kCrLf + kCrLf +
            QStringLiteral("What this command was reading or saving could not be finished. Restore the database "
                           "from a backup, or name the books' database in the connection settings:") +
            settings);
        return;
    }
    QString text;
    QString consequence = writeUnanswered
                              ? QStringLiteral("What this command was saving may or may not have been saved: the "
                                               "server's answer never came. Once the server answers again, open it "
                                               "again to see which; the next command opens a new connection.")
                              : QStringLiteral("What this command was reading or saving could not be finished. Once "
                                               "the server answers again, the next command opens a new connection.");
    const QString lost = QStringLiteral("Lost connection to the books' server (") + books + QStringLiteral(")");
    if (!g_refusal.isEmpty() && g_refusalCode != QLatin1String("1049")) {
        // What the new connection met is what there is to mend; the old connection's words say nothing more.
        const platform::ConnectString connect(GetConnectString(false));
        const QString server = connect.value({QStringLiteral("Server"), QStringLiteral("Data Source")});
        const QString port = connect.value({QStringLiteral("Port")});
        if (nothingListening(g_refusalCode))
            text = lost + QStringLiteral(", and nothing is listening at ") +
                   (server.isEmpty() ? QStringLiteral("localhost") : server) + QStringLiteral(", port ") +
                   (port.isEmpty() ? QStringLiteral("3306") : port) + QLatin1Char(':') + kCrLf + g_refusal + kCrLf +
                   kCrLf +
                   QStringLiteral("The server is stopped, or it listens at another address or port: start it, or "
                                  "correct Server and Port in the connection settings:");
        else
            text = lost + QStringLiteral(", and the server refuses a new one:") + kCrLf + g_refusal + kCrLf + kCrLf +
                   QStringLiteral("The server does not accept the user name and password of the connection settings: "
                                  "correct Uid and Pwd there, or the user's rights on the server:");
        text += settings + kCrLf + kCrLf;
        if (!writeUnanswered)
            consequence = QStringLiteral("What this command was reading or saving could not be finished. The next "
                                         "command tries to connect again.");
    } else if (g_lossWaitedOut) {
        const int connectWait = std::min(ServerTimeoutSeconds(), platform::SqlDialect::kConnectWait);
        text = lost +
               (g_lossConnectWaited
                    ? QStringLiteral(": a new connection had no answer within ") + QString::number(connectWait) +
                          QStringLiteral(" seconds (ServerTimeout in the connection settings, at most ") +
                          QString::number(platform::SqlDialect::kConnectWait) +
                          QStringLiteral(" seconds for a connect).")
                    : QStringLiteral(": no answer within ") + QString::number(ServerTimeoutSeconds()) +
                          QStringLiteral(" seconds (ServerTimeout in the connection settings).")) +
               kCrLf + (g_lossConnectWaited ? g_lossDescription : description) + kCrLf + kCrLf +
               QStringLiteral("The server may have stopped, or it may be busy with another program's lock on what "
                              "this command reads or writes (a locked table, a change not yet committed).") +
               kCrLf + kCrLf;
    } else {
        text = lost + QLatin1Char(':') + kCrLf + description + kCrLf + kCrLf;
    }
    const QString instead = platform::LossConsequence::words();
    if (platform::TellConnectionLost(text + (instead.isEmpty() ? consequence : instead)) && !instead.isEmpty())
        platform::LossConsequence::NoteTold();
}
}  // namespace
long DamagedBooksMet() { return g_damageMet; }
void NoteDamagedBooks() { ++g_damageMet; }

bool ReopenLostConnection() {
    if (!ConnectionLost()) return GLOBAL.SQL.bDBConnected;
    if (transactionOpen()) return false;
    // A server that stopped answering waits for the user's next command (platform/WaitOnServer.h).
    if (platform::ServerSilent()) return false;
    // Books without the program's tables were told in this command: its later statements meet the same on the
    // connection they have (a new one would only tell it again); the next command opens one.
    if (g_lossBooksEmpty && platform::LossToldInCommand()) return false;
    g_refusal.clear();
    g_refusalCode.clear();
    // One quiet try on a connection of its own: the lost one stays in place until the new one is open, so that a
    // server still away gives the statement the loss's own error.
    const platform::SqlDialect& dialect = CurrentDialect();
    QString text = GetConnectString(false);
    if (GetDBType() == QLatin1String("ACCESS"))
        text += QStringLiteral(";Jet OLEDB:Database Password=") + BuiltInDBPassword();
    DBConnectionHandle fresh;
    QSqlDatabase db = fresh.create(dialect);
    if (ConfigureConnection(db, dialect, text).number != 0) return false;
    QElapsedTimer waited;
    waited.start();
    const bool opened = onServer(dialect, [&] {
        if (!db.open()) return false;
        for (const QString& statement : dialect.sessionStatements())
            if (!QSqlQuery(db).exec(statement)) return false;
        return true;
    });
    if (!opened) {
        const QSqlError refused = db.lastError();
        if (!waitedOut(waited, std::min(ServerTimeoutSeconds(), platform::SqlDialect::kConnectWait)) &&
            refused.type() != QSqlError::NoError) {
            // The server's own answer (a refused password, nothing listening): the box names it, not a loss.
            g_refusal = dialect.openFailure(refused).description;
            g_refusalCode = refused.nativeErrorCode();
        }
        // The connect's whole wait: the handshake of a server that takes connections and answers none (a server
        // that stopped refuses at once). Later statements of the command do not wait for it again, however the loss
        // was met: a connection a restart left dead fails at once, and the server may have stopped answering since.
        if (waitedOut(waited, std::min(ServerTimeoutSeconds(), platform::SqlDialect::kConnectWait))) {
            platform::NoteServerSilent();
            // The box tells the wait that ran out, in the connect's words, not the old connection's loss.
            g_lossWaitedOut = g_lossConnectWaited = true;
            if (refused.type() != QSqlError::NoError) g_lossDescription = dialect.openFailure(refused).description;
        }
        return false;
    }
    GLOBAL.SQL.DBConnection = fresh;
    GLOBAL.SQL.bDBConnected = true;
    g_lostConnection.clear();
    g_refusal.clear();
    g_refusalCode.clear();
    platform::ConnectionRegained();
    platform::ReadCacheScope::forget();  // what was read before may have changed while the server was away
    if (GLOBAL.SQL.bSQLLog) WriteSqlLog(0, QStringLiteral("OpenConnection: ") + text);
    return true;
}

SeparateOpen OpenSeparateConnection(QSqlDatabase& db, const platform::SqlDialect& dialect,
                                    platform::DbFailure& failure) {
    if (dialect.backend() != platform::Backend::MySql)
        return db.open() ? SeparateOpen::Opened : (failure = dialect.openFailure(db.lastError()), SeparateOpen::Failed);
    if (platform::ServerSilent()) {
        tellConnectionLost(g_lossDescription);
        return SeparateOpen::ServerSilent;
    }
    QElapsedTimer waited;
    waited.start();
    if (onServer(dialect, [&] { return db.open(); })) return SeparateOpen::Opened;
    failure = dialect.openFailure(db.lastError());
    if (!waitedOut(waited, std::min(ServerTimeoutSeconds(), platform::SqlDialect::kConnectWait)))
        return SeparateOpen::Failed;
    // The handshake of a server that takes connections and answers none: the program's connection would wait
    // as long, so it is taken as lost too, and the command asks the server nothing more.
    noteLoss(failure.description, true);
    tellConnectionLost(failure.description);
    return SeparateOpen::ServerSilent;
}

void WaitSecondsWithEvents(double seconds) {
    QElapsedTimer timer;
    timer.start();
    const qint64 total = static_cast<qint64>(seconds * 1000.0);
    for (qint64 left = total; left > 0; left = total - timer.elapsed()) {
        platform::ui().processEvents();  // timers of the program (heartbeat, ...) run while it waits
        QThread::msleep(static_cast<unsigned long>(qMin<qint64>(qMax<qint64>(total - timer.elapsed(), 0), 10)));
    }
}

namespace {
// The tables every set of the program's books holds and every command reads first: the entities and their families.
// A read that fails on one of them missing has met books that are not, or no longer, the program's: each statement
// of the command would fail on its own table, so the command meets it as one loss, told once. Another table missing
// (a ledger table among them) is the statement's own failure, told by its routine.
constexpr const char* kProgramTables[] = {"Entity", "Family", "EntityFamily"};

// The table a "no such table" failure names (the server's, the file database's and the ODBC driver's words), or
// an empty text.
QString missingTableOf(const QString& description) {
    const QRegularExpression named(
        QStringLiteral("Table '(?:[^'.]*\\.)?([^'.]+)' doesn't exist|no such table: (?:\\w+\\.)?(\\w+)|"
                       "Invalid object name '(?:[^']*\\.)?([^'.]+)'"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = named.match(description);
    if (!match.hasMatch()) return {};
    for (int group = 1; group <= 3; ++group)
        if (!match.captured(group).isEmpty()) return match.captured(group);
    return {};
}

// A statement failed on a missing table: when that table is one of the program's own, the books are told as books
// without the program's tables (a loss of the command, named once), naming the ones missing. Returns whether any of
// the program's tables is left in the database. Runs on the connection the failure came from.
bool checkProgramTables(const QSqlDatabase& db, const platform::SqlDialect& dialect, platform::DbFailure& failure) {
    const QString table = missingTableOf(failure.description);
    const auto isProgramTable = [&](const QString& name) {
        return std::any_of(std::begin(kProgramTables), std::end(kProgramTables), [&](const char* own) {
            return name.compare(QLatin1String(own), Qt::CaseInsensitive) == 0;
        });
    };
    if (table.isEmpty() || !isProgramTable(table)) return false;
    const QStringList held = db.tables();
    QStringList missing;
    for (const char* own : kProgramTables)
        if (!held.contains(QLatin1String(own), Qt::CaseInsensitive)) missing << QLatin1String(own);
    if (missing.isEmpty()) return false;  // there after all (created since): the statement's own failure
    const QString books = dialect.defaultDatabase(db);
    const QString list = missing.size() == 1 ? missing[0]
                                             : missing.mid(0, missing.size() - 1).join(QStringLiteral(", ")) +
                                                   QStringLiteral(" and ") + missing.last();
    failure.booksGone = true;
    failure.connectionLost = true;
    if (held.isEmpty())
        failure.description = QStringLiteral("The database %1 holds no tables: it was emptied, or created again "
                                             "empty, while the program had it open.")
                                  .arg(books);
    else if (missing.size() == static_cast<qsizetype>(std::size(kProgramTables)))
        failure.description = QStringLiteral("The database %1 holds other tables, but none of the program's (%2): "
                                             "the connection settings name another program's database, or the "
                                             "program's tables were dropped.")
                                  .arg(books, list);
    else
        failure.description =
            QStringLiteral("The database %1 has no %2 %3: %4 dropped while the program had the books open, or the "
                           "connection settings name another database.")
                .arg(books, missing.size() == 1 ? QStringLiteral("table") : QStringLiteral("tables"), list,
                     missing.size() == 1 ? QStringLiteral("it was") : QStringLiteral("they were"));
    return !held.isEmpty() && missing.size() < static_cast<qsizetype>(std::size(kProgramTables));
}

enum class OnFailure { Box, Silent, Throw };
// How a statement is sent and its rows taken: into the record set whole, or (a stream) its first part. The
// connection is handed in: on a server the opener runs on a thread of its own (onServer below).
using Opener = std::function<std::optional<platform::DbFailure>(const QString& sent, const QSqlDatabase& db,
                                                                const platform::SqlDialect& dialect)>;
void executeStatement(const QString& statement, RecordSetPtr& rs, long& errorNumber, OnFailure onFailure,
                      std::optional<platform::DbFailure>* failed = nullptr, const Opener& opener = {});
}  // namespace

QString SqlEndWithSemicolon(const QString& statement) {
    int end = statement.size();
    while (end > 0 && statement.at(end - 1).isSpace()) --end;
    if (end > 0 && statement.at(end - 1) == QLatin1Char(';')) return statement;
    return statement + QLatin1Char(';');
}

void ExecuteSQL(const QString& statement, RecordSetPtr& rs, long& errorNumber, bool silent) {
    executeStatement(statement, rs, errorNumber, silent ? OnFailure::Silent : OnFailure::Box);
}

void ExecuteSQLTrapped(const QString& statement, RecordSetPtr& rs) {
    long errorNumber = 0;
    executeStatement(statement, rs, errorNumber, OnFailure::Throw);
}

StatementParts::StatementParts() = default;
StatementParts::~StatementParts() = default;

void StatementParts::Open(const QString& statement, long partRows) {
    stream_ = std::make_unique<platform::RecordSetStream>();
    RecordSetPtr unused;
    long errorNumber = 0;
    // The first part is read as any statement is run: the trace, the busy retry, a lost connection opened anew.
    try {
        executeStatement(statement, unused, errorNumber, OnFailure::Throw, nullptr,
                         [&](const QString& sent, const QSqlDatabase& db, const platform::SqlDialect& dialect) {
                             return stream_->Open(sent, db, dialect, size_t(std::max(1L, partRows)));
                         });
    } catch (...) {
        stream_.reset();
        throw;
    }
}

platform::RecordSet* StatementParts::part() {
    return stream_ && stream_->part().isOpen() ? &stream_->part() : nullptr;
}

bool StatementParts::more() const { return stream_ && stream_->more(); }

bool StatementParts::Next() {
    if (!more()) return false;
    QElapsedTimer waited;
    waited.start();
    const std::optional<platform::DbFailure> failure = onServer(
        GLOBAL.SQL.DBConnection.dialect(), [&] { return stream_->Next(); },
        [&](const std::optional<platform::DbFailure>& met) {
            if (met && met->connectionLost) noteLoss(met->description, waitedOut(waited, ServerTimeoutSeconds()));
        });
    if (!failure) return stream_->part().isOpen() && !stream_->part().eof();
    stream_.reset();
    // The parts handed out before are the caller's to drop; its box's Retry opens the statement again (on a new
    // connection when this one was lost).
    if (failure->damaged) ++g_damageMet;
    if (GLOBAL.SQL.bSQLLog)
        WriteSqlLog(0, QStringLiteral("SQL Query Error") + platform::SignedNumberText(failure->number) + QLatin1Char(' ') +
                           failure->description);
    if (failure->connectionLost) tellConnectionLost(failure->description);
    throw platform::RuntimeError(failure->number, failure->description);
}

namespace {
void executeStatement(const QString& statement, RecordSetPtr& rs, long& errorNumber, OnFailure onFailure,
                      std::optional<platform::DbFailure>* failed, const Opener& opener) {
    const bool silent = onFailure == OnFailure::Silent;
    int retryCount = 0;
    if (statement.trimmed().isEmpty()) {
        plainBox(QStringLiteral("SQL string was empty"));
        return;
    }
    // With no record set passed in there is no lock type to carry over: read-only fits every such caller.
    const int lockType = rs ? (rs->LockType == platform::adLockUnspecified ? platform::adLockReadOnly : rs->LockType)
                            : platform::adLockReadOnly;
    const QString sent = SqlEndWithSemicolon(statement);
    const TransactionWord word = transactionWordOf(statement);
    // Asked for by an event while another statement waits on the server: the connection and what goes with it
    // (the read cache, a reopen) are that statement's until it ends.
    platform::AwaitServerWork();
    EnsureConnected();

    // One attempt with the busy retry; a failure other than busy is thrown for the box (or swallowed when silent).
    // Each attempt starts from the caller's number: a statement that runs on Retry is no failure to its caller.
    const long callerError = errorNumber;
    // Retry on the error box opens the statement again without a second trace line for it: the trace shows the
    // statement once and then each failure. (The busy retry, which sends it anew, traces every sending.)
    bool boxRetry = false;
    auto attempt = [&] {
        errorNumber = callerError;
        bool reopened = false;
        bool traced = std::exchange(boxRetry, true);
        for (;;) {
            // A connection lost before is opened anew first; while the server is away the statement meets the loss.
            // A server that stopped answering in this command is not sent the statement at all: it would only wait
            // again (the connection may still be open to it, when the silence was met on another connection).
            bool unsent = false;
            if (ConnectionLost()) {
                rs = newRecordSet(lockType);  // nothing of the lost connection is held while it is replaced
                unsent = !ReopenLostConnection() && platform::ServerSilent();
            }
            rs = newRecordSet(lockType);
            WatchStatement(statement);
            if (GLOBAL.SQL.bSQLLog && !traced) WriteSqlLog(rs->LockType, statement);
            traced = false;
            const QSqlDatabase db = GLOBAL.SQL.DBConnection.database();
            const platform::SqlDialect& dialect = GLOBAL.SQL.DBConnection.dialect();
            // A change that stands once the server has it (no transaction open around it), or a COMMIT: sent and
            // its answer lost, it may have been carried out.
            const bool standsAlone =
                (word == TransactionWord::None && changesBooks(statement) && !transactionOpen()) ||
                platform::SqlBeginsWith(statement, {QLatin1String("COMMIT")});
            QElapsedTimer waited;
            waited.start();
            std::optional<platform::DbFailure> failure;
            bool tablesLeft = false;  // books without some of the program's tables: which were left
            // A read outside a transaction that meets one of the program's tables missing is told as books without
            // them. A change keeps its own box: its routine names what was not saved, and a transaction is ended by
            // its own routine.
            const bool checkTables = !silent && readsOnly(statement) && !transactionOpen();
            if (unsent) {
                failure = platform::DbFailure{platform::kErrCommand, g_lossDescription};
                failure->connectionLost = true;
            } else if (changesBooks(statement) && (failure = dialect.refusesWrites(db))) {
                // Refused before it is sent: the books stay as they were and can still be read.
            } else {
                // A lost connection is noted as soon as the statement ends: a statement an event asks for meanwhile
                // is not sent on it then. A server that stopped answering is not asked again in this command: a new
                // connection would wait as long again before the box is shown.
                failure = onServer(
                    dialect,
                    [&] {
                        auto met = opener ? opener(sent, db, dialect) : rs->Open(sent, db, dialect);
                        if (met) dialect.checkBooksGone(db, *met);
                        if (met && checkTables && met->missingTable && !met->booksGone)
                            tablesLeft = checkProgramTables(db, dialect, *met);
                        // Books without tables met by a quiet look (the start's probe, whether a table exists) are
                        // that look's answer, not a loss: the connection stays.
                        if (met && silent && met->booksGone && met->missingTable)
                            met->booksGone = met->connectionLost = false;
                        return met;
                    },
                    [&](const std::optional<platform::DbFailure>& met) {
                        if (met && met->connectionLost)
                            noteLoss(met->description, waitedOut(waited, ServerTimeoutSeconds()), met->booksGone,
                                     met->booksGone && met->missingTable,  // there, without the tables
                                     tablesLeft);
                    });
            }
            if (word == TransactionWord::End) g_transactionConnection.clear();  // tried: over either way
            if (!failure) {
                if (word == TransactionWord::Begin) g_transactionConnection = currentConnectionName();
                return;
            }
            if (failure->connectionLost && unsent) {
                ++g_lossesMet;
            } else if (failure->connectionLost) {
                // Noted as the statement ended (above). A read, or the begin of a transaction, runs again at once on
                // a new connection; any other statement goes to its box (it may have been carried out before the
                // connection went).
                rs = newRecordSet(lockType);  // closed, as after any failure
                if (!reopened && (readsOnly(statement) || word == TransactionWord::Begin) && ReopenLostConnection()) {
                    reopened = true;
                    continue;
                }
            }
            if (failure->busy) {
                if (platform::BusyGivenUp()) {
                    // The user gave up waiting for the lock in this command: no wait and no box again.
                    errorNumber = failure->number;
                    if (failed) *failed = failure;
                    platform::FailureScope::GiveUpRun();
                    return;
                }
                ++retryCount;
                if (retryCount <= 3) {
                    if (GLOBAL.SQL.bSQLLog)
                        WriteSqlLog(0, QString::number(retryCount) + QStringLiteral(" Retry SQL Query ") + statement);
                    platform::ui().processEvents();
                    WaitSecondsWithEvents(retryCount);
                    continue;
                }
                if (GLOBAL.SQL.bSQLLog) WriteSqlLog(0, QStringLiteral("Abort Retry SQL Query ") + statement);
                platform::NoteFailureTold();
                const int answer = plainBox(QStringLiteral("Database is currently busy.") + kCrLf +
                                                QStringLiteral(" Error") + platform::SignedNumberText(failure->number) +
                                                kCrLf + failure->description + kCrLf + MaskSqlSecrets(statement) + kCrLf + kCrLf +
                                                QStringLiteral("Retry? "),
                                            platform::MB_YESNO);
                if (answer == platform::IDYES) {
                    retryCount = 0;
                    continue;
                }
                errorNumber = failure->number;
                if (failed) *failed = failure;
                platform::NoteBusyGivenUp();
                // The statement's rows were not read, and every later statement of a run would wait for the same
                // lock again: a run stops here, incomplete.
                platform::FailureScope::GiveUpRun();
                return;
            }
            // A write the books refuse as read-only has a number of its own: the step boxes tell it once.
            const long number =
                failure->readOnly && !readsOnly(statement) ? platform::kErrReadOnlyBooks : failure->number;
            errorNumber = number;
            if (failed) *failed = failure;
            if (failure->damaged) ++g_damageMet;
            if (GLOBAL.SQL.bSQLLog)
                WriteSqlLog(0, QStringLiteral("SQL Query Error") + platform::SignedNumberText(number) +
                                   QLatin1Char(' ') + failure->description);
            if (failure->connectionLost && !silent) tellConnectionLost(failure->description, standsAlone && !unsent);
            throw platform::RuntimeError(number, failure->description);
        }
    };

    if (onFailure == OnFailure::Throw) {
        attempt();
        // A busy database that the user chose not to retry is a failure of the statement too.
        if (errorNumber != 0)
            throw platform::RuntimeError(errorNumber, QStringLiteral("Database is currently busy."));
        return;
    }
    if (silent) {
        try {
            attempt();
        } catch (const platform::RuntimeError&) {
        }
        return;
    }
    platform::StepRunner runner([&](const platform::RuntimeError& e) {
        return QStringLiteral("SQL Query Error") + platform::SignedNumberText(e.number()) + kCrLf + e.description() +
               kCrLf + kCrLf + MaskSqlSecrets(sent);  // the values of password columns never show
    });
    runner.step(attempt);
}
}  // namespace

void ExecuteSQLQuiet(const QString& statement, RecordSetPtr& rs) {
    TraceOff off;
    long errorNumber = 0;
    ExecuteSQL(statement, rs, errorNumber, false);
}

namespace {

void prepare(const QString& table, RecordSetPtr& rs, int lockType, bool read, const QString& traceName,
             bool withTable) {
    if (read && table == GLOBAL.SQL.sCurrentReadTable && !table.isEmpty()) return;
    platform::StepRunner runner([&](const platform::RuntimeError& e) {
        QString text = QStringLiteral("SQL Open Error") + platform::SignedNumberText(e.number()) + kCrLf +
                       e.description() + kCrLf + QStringLiteral("database:") +
                       GLOBAL.SQL.DBConnection.defaultDatabase();
        if (withTable) text += kCrLf + QStringLiteral("table: ") + table;
        return text;
    });
    if (!runner.step([] { EnsureConnected(); })) {
        if (runner.aborted()) return;
    }
    rs = newRecordSet(lockType);
    if (read) GLOBAL.SQL.sCurrentReadTable = table;
    if (!traceName.isEmpty() && GLOBAL.SQL.bSQLLog)
        WriteSqlLog(rs->LockType, traceName + QStringLiteral(": ") + table + QStringLiteral(" CursorLocation=") +
                                      QString::number(rs->CursorLocation));
}

}  // namespace

void OpenTable(const QString& table, RecordSetPtr& rs) {
    prepare(table, rs, platform::adLockOptimistic, false, QStringLiteral("OpenTable"), true);
}

void OpenTableRead(const QString& table, RecordSetPtr& rs) {
    prepare(table, rs, platform::adLockReadOnly, true, QStringLiteral("OpenTableRead"), true);
}

void OpenTableReadOnly(const QString& table, RecordSetPtr& rs) {
    prepare(table, rs, platform::adLockReadOnly, true, QStringLiteral("OpenTableReadOnly"), true);
}

void OpenTableUpdate(const QString& table, RecordSetPtr& rs) { OpenTable(table, rs); }

void CloseTable(const QString& table, RecordSetPtr& rs) {
    try {
        if (GLOBAL.SQL.bSQLLog) WriteSqlLog(rs ? rs->LockType : 0, QStringLiteral("CloseTable: ") + table);
    } catch (...) {
    }
    if (table == GLOBAL.SQL.sCurrentReadTable) GLOBAL.SQL.sCurrentReadTable.clear();
    if (rs) rs->Close();
    rs.reset();
}

void CloseTableRead(const QString& table, RecordSetPtr& rs) { CloseTable(table, rs); }
void CloseTableReadOnly(const QString& table, RecordSetPtr& rs) { CloseTable(table, rs); }
void CloseTableUpdate(const QString& table, RecordSetPtr& rs) { CloseTable(table, rs); }

void CloseRecordset(RecordSetPtr& rs) {
    if (rs) rs->Close();
    rs.reset();
}

void PrepareReadOnlyRecordset(RecordSetPtr& rs) { prepare(QString(), rs, platform::adLockReadOnly, false, {}, false); }

void ExecuteDDL(const QString& table, const QString& statement, const QString& password) {
    auto boxText = [&](const platform::RuntimeError& e) {
        return QStringLiteral("SQL Create Table Error") + platform::SignedNumberText(e.number()) + kCrLf +
               e.description() + kCrLf + QStringLiteral("for table: ") + table + kCrLf + statement;
    };
    if (!reopenConnection(password, boxText)) return;
    platform::StepRunner runner(boxText);
    runner.step([&] {
        platform::ReadCacheScope::forget();  // rows read before a change of the tables are not the tables' rows
        QSqlQuery query(GLOBAL.SQL.DBConnection.database());
        if (!query.exec(statement)) {
            const auto failure = GLOBAL.SQL.DBConnection.dialect().statementFailure(query.lastError());
            throw platform::RuntimeError(failure.number, failure.description);
        }
    });
}

void GetPrimaryKeyName(const QString& table, QString& keyName, const QString& password) {
    auto boxText = [&](const platform::RuntimeError& e) {
        return QStringLiteral("SQL Get Primary Key Error") + platform::SignedNumberText(e.number()) + kCrLf +
               e.description() + kCrLf + QStringLiteral("for table") + table;
    };
    keyName.clear();
    if (!reopenConnection(password, boxText)) return;
    platform::StepRunner runner(boxText);
    runner.step([&] {
        QSqlDatabase db = GLOBAL.SQL.DBConnection.database();
        const platform::SqlDialect& dialect = GLOBAL.SQL.DBConnection.dialect();
        QSqlQuery query(db);
        bool ok = false;
        switch (dialect.backend()) {
        case platform::Backend::Access:
            // SQLite names a table's key after the table; a declared constraint name is in the table's SQL.
            query.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"));
            query.addBindValue(table);
            ok = query.exec();
            if (ok && query.next()) {
                const QString sql = query.value(0).toString();
                static const QRegularExpression named(QStringLiteral(R"(CONSTRAINT\s+["`\[]?(\w+)["`\]]?\s+PRIMARY\s+KEY)"),
                                                      QRegularExpression::CaseInsensitiveOption);
                static const QRegularExpression bare(QStringLiteral(R"(PRIMARY\s+KEY)"),
                                                     QRegularExpression::CaseInsensitiveOption);
                const auto match = named.match(sql);
                if (match.hasMatch()) keyName = match.captured(1);
                else if (bare.match(sql).hasMatch()) keyName = QStringLiteral("PRIMARY");
            }
            break;
        case platform::Backend::MySql:
            query.prepare(QStringLiteral("SELECT CONSTRAINT_NAME FROM information_schema.TABLE_CONSTRAINTS WHERE "
                                         "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? AND CONSTRAINT_TYPE = "
                                         "'PRIMARY KEY'"));
            query.addBindValue(table);
            ok = query.exec();
            if (ok && query.next()) keyName = query.value(0).toString();
            break;
        case platform::Backend::MsSql:
            query.prepare(QStringLiteral("SELECT CONSTRAINT_NAME FROM INFORMATION_SCHEMA.TABLE_CONSTRAINTS WHERE "
                                         "TABLE_NAME = ? AND CONSTRAINT_TYPE = 'PRIMARY KEY'"));
            query.addBindValue(table);
            ok = query.exec();
            if (ok && query.next()) keyName = query.value(0).toString();
            break;
        }
        if (!ok) {
            const auto failure = dialect.statementFailure(query.lastError());
            throw platform::RuntimeError(failure.number, failure.description);
        }
    });
}

bool TableExists(const QString& table, const DBConnectionHandle* connection) {
    // No rows are read: the statement only has to be prepared against the table.
    const QString statement = QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 1 = 0");
    bool exists = true;
    platform::StepRunner runner([&](const platform::RuntimeError& e) {
        const QString where = connection ? connection->defaultDatabase() : GLOBAL.SQL.DBConnection.defaultDatabase();
        return e.number() == kErrDamaged
                   ? QStringLiteral("The books are damaged: ") + where + kCrLf + e.description() + kCrLf +
                         QStringLiteral("while looking for table ") + table
                   : QStringLiteral("SQL Open Error") + platform::SignedNumberText(e.number()) + kCrLf +
                         e.description() + kCrLf + QStringLiteral("database:") + where + kCrLf +
                         QStringLiteral("table: ") + table;
    });
    // Only "no such table" means the table is missing. A busy database that the user chose not to wait for, a
    // damaged file or any other failure leaves the answer open: the table is taken to exist, so that nothing is
    // created over it (its box has told the user).
    runner.step([&] {
        std::optional<platform::DbFailure> failure;
        if (connection) {
            platform::RecordSet rs;
            failure = rs.Open(statement, connection->database(), connection->dialect());
        } else {
            RecordSetPtr rs;
            long errorNumber = 0;
            EnsureConnected();  // before the trace is switched off: the connection reads the trace settings
            TraceOff untraced;  // a look-up, not a statement of the program
            executeStatement(statement, rs, errorNumber, OnFailure::Silent, &failure);  // with the busy retry
        }
        exists = !failure || !failure->missingTable;
        if (failure && !failure->busy && !failure->missingTable)
            throw platform::RuntimeError(failure->damaged ? kErrDamaged : failure->number, failure->description);
    });
    return exists;
}

void RefreshConnection() {
    platform::AskServerAgain();  // a server that stopped answering may answer again: it is asked once more
    EnsureConnected();
    TraceOff untraced;  // a look at the connection, not a statement of the program
    RecordSetPtr rs;
    long errorNumber = 0;
    executeStatement(QStringLiteral("SELECT 1"), rs, errorNumber, OnFailure::Silent);
}

BooksProbe ProbeBooks() {
    EnsureConnected();
    BooksProbe probe;
    probe.where = GLOBAL.SQL.DBConnection.defaultDatabase();
    RecordSetPtr rs;
    long errorNumber = 0;
    std::optional<platform::DbFailure> failure;
    executeStatement(QStringLiteral("SELECT COUNT(*) FROM Entity"), rs, errorNumber, OnFailure::Silent, &failure);
    if (!failure) return probe;
    probe.description = failure->description;
    probe.reading = failure->busy           ? BooksReading::Busy
                    : failure->damaged      ? BooksReading::NotADatabase
                    : failure->missingTable ? BooksReading::NoTables
                                            : BooksReading::Failed;
    return probe;
}

QString SqlLogFilePath() {
    if (!GLOBAL.SQL.sSQLLogFile.isEmpty()) return GLOBAL.SQL.sSQLLogFile;
    return app::LogFilePath();
}

void WriteSqlLog(int lockType, const QString& text) {
    try {
        long& seq = GLOBAL.SQL.SqlSettings.lLogSeq;
        if (seq == 0) seq = static_cast<long>(GLOBAL.SQL.iSqlLogSeries) * 10000;
        ++seq;
        // One date form on every machine (the suite's own general date of a United States setting): a trace sent
        // in from another locale reads, sorts and compares as any other.
        const QString line = QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("M/d/yyyy h:mm:ss AP")) +
                             QLatin1Char(',') + platform::SignedNumberText(seq) + QStringLiteral(", ") +
                             platform::SignedNumberText(GLOBAL.IEntityNo) + QStringLiteral(", Locktype=") +
                             platform::SignedNumberText(lockType) + QStringLiteral(", ") +
                             (text.startsWith(QLatin1String("OpenConnection: ")) ? platform::MaskConnectSecrets(text)
                                                                                 : MaskSqlSecrets(text)) +
                             kCrLf;
        QFile file(SqlLogFilePath());
        if (file.open(QIODevice::Append)) file.write(line.toUtf8());
    } catch (...) {
    }
}

void NextSqlLogSeries() { ++GLOBAL.SQL.iSqlLogSeries; }

}  // namespace db
