#include "chart/IndexTransaction.h"

#include <QSqlQuery>
#include <algorithm>

#include "app/CommonArea.h"
#include "app/SystemServices.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/WriteTransactions.h"
#include "platform/RecordSet.h"
#include "platform/UiService.h"

namespace chart {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The open transactions of every writer on the program's connection (the ledger's join them too).
int& depth() { return db::WriteTransactionDepth(); }

// Leaves the attempt: the frame rolls it back and retries (busy) or ends (abort).
struct BusySignal {
    long number;
    QString description;
};
struct AbortSignal {};

platform::Backend backend() { return db::CurrentDialect().backend(); }

// Transaction statements run on the connection itself: the driver's own transaction calls cannot take the write
// lock at the start on SQLite.
void control(const QString& sql, bool mayFail) {
    db::EnsureConnected();
    platform::ReadCacheScope::forget();
    QSqlQuery query(GLOBAL.SQL.DBConnection.database());
    if (!query.exec(sql) && !mayFail) {
        const auto failure = GLOBAL.SQL.DBConnection.dialect().statementFailure(query.lastError());
        throw StatementError(failure.number, failure.description, failure.busy);
    }
}

QString beginSql() {
    switch (backend()) {
    case platform::Backend::Access: return QStringLiteral("BEGIN IMMEDIATE");
    case platform::Backend::MySql: return QStringLiteral("START TRANSACTION");
    case platform::Backend::MsSql: return QStringLiteral("BEGIN TRANSACTION");
    }
    return QStringLiteral("BEGIN");
}

void traceLine(int lockType, const QString& text) {
    if (GLOBAL.SQL.bSQLLog) db::WriteSqlLog(lockType, text);
}

}  // namespace

bool InChartTransaction() { return depth() > 0; }

RecordSetPtr RunStatement(const QString& sql, int lockType) {
    db::EnsureConnected();
    auto rs = std::make_shared<platform::RecordSet>();
    rs->CursorLocation = platform::adUseServer;
    rs->CursorType = platform::adOpenKeyset;
    rs->LockType = lockType;
    const QString sent = db::SqlEndWithSemicolon(sql);
    const auto failure = rs->Open(sent, GLOBAL.SQL.DBConnection.database(), GLOBAL.SQL.DBConnection.dialect());
    if (failure) throw StatementError(failure->number, failure->description, failure->busy);
    return rs;
}

// ---- IndexTransaction

IndexTransaction::IndexTransaction(TransTexts texts) : texts_(std::move(texts)) {}

bool IndexTransaction::isBusy(const platform::RuntimeError& e) const {
    if (const auto* s = dynamic_cast<const StatementError*>(&e); s && s->busy()) return true;
    return std::find(texts_.busyNumbers.begin(), texts_.busyNumbers.end(), e.number()) != texts_.busyNumbers.end();
}

void IndexTransaction::begin() {
    control(beginSql(), false);
    ++depth();
    trace(QStringLiteral(".BeginTrans ") + texts_.table);
}

void IndexTransaction::commit() {
    --depth();
    try {
        control(QStringLiteral("COMMIT"), false);
    } catch (const StatementError&) {
        control(QStringLiteral("ROLLBACK"), true);
        throw;
    }
    trace(QStringLiteral(".CommitTrans ") + texts_.table);
}

void IndexTransaction::rollback() {
    control(QStringLiteral("ROLLBACK"), true);
    --depth();
    trace(QStringLiteral(".RollbackTrans ") + texts_.table);
}

void IndexTransaction::trace(const QString& text) { traceLine(platform::adLockPessimistic, text); }

RecordSetPtr IndexTransaction::open(const QString& sql) {
    // The trace names the statement, not only its table: the statement holds the table and the rows it locks, which
    // is what a reader of the trace looks for when two writers met.
    trace(QStringLiteral(".Open ") + sql);
    QString locked = sql.trimmed();
    if (backend() == platform::Backend::MySql) locked += QStringLiteral(" FOR UPDATE");
    return RunStatement(locked, platform::adLockPessimistic);
}

void IndexTransaction::exec(const QString& sql) { RunStatement(sql, platform::adLockPessimistic); }

platform::BoxAnswer IndexTransaction::askBox(const platform::RuntimeError& e) const {
    return platform::AskAbortRetryIgnore(texts_.errorTitle + platform::SignedNumberText(e.number()) + kCrLf +
                                         e.description() + kCrLf + texts_.errorContext);
}

bool IndexTransaction::step(const std::function<void()>& fn) {
    for (;;) {
        try {
            fn();
            return true;
        } catch (const platform::RuntimeError& e) {
            trace(QStringLiteral("Error: ") + platform::SignedNumberText(e.number()) + QLatin1Char(' ') + e.description());
            if (isBusy(e)) throw BusySignal{e.number(), e.description()};
            if (askBox(e) == platform::BoxAnswer::Retry) continue;
            // Going on after a failed step would commit a torn index: Ignore leaves like Abort, and the attempt is
            // rolled back.
            throw AbortSignal{};
        }
    }
}

IndexTransaction::Outcome IndexTransaction::run(const std::function<bool()>& body, const std::function<void()>& restart) {
    const QString tail = platform::SignedNumberText(GLOBAL.IEntityNo) + platform::SignedNumberText(texts_.subject);
    int retries = 0;
    for (;;) {
        if (restart) restart();
        bool active = false;
        auto undo = [&] {
            if (active) rollback();
            active = false;
        };
        try {
            try {
                begin();
                active = true;
                if (!body()) {
                    undo();
                    return Outcome::RolledBack;
                }
                active = false;  // a failed COMMIT ends the transaction as well
                commit();
                return Outcome::Committed;
            } catch (const StatementError& e) {
                // A failure of the transaction statements themselves (BEGIN on a locked database, COMMIT).
                trace(QStringLiteral("Error: ") + platform::SignedNumberText(e.number()) + QLatin1Char(' ') +
                      e.description());
                undo();
                if (isBusy(e)) throw BusySignal{e.number(), e.description()};
                // Nothing of the attempt stays: Retry starts it again, Ignore and Abort end the operation.
                if (askBox(e) == platform::BoxAnswer::Retry) continue;
                return Outcome::Aborted;
            }
        } catch (const AbortSignal&) {
            undo();
            return Outcome::Aborted;
        } catch (const BusySignal& busy) {
            undo();
            ++retries;
            if (retries <= 3) {
                trace(platform::SignedNumberText(retries) + QStringLiteral(" Retry ") + texts_.verb + QLatin1Char(' ') +
                      texts_.table + tail);
                WaitBeforeBusyRetry(retries);
                continue;
            }
            trace(QStringLiteral("Abort Retry ") + texts_.verb + QLatin1Char(' ') + texts_.table + tail);
            platform::MessageBoxRequest box;
            box.text = texts_.busyText +
                       (texts_.plainSubject ? QString::number(texts_.subject)
                                            : platform::SignedNumberText(texts_.subject)) +
                       QLatin1Char(')') + kCrLf +
                       QStringLiteral(" Error") + platform::SignedNumberText(busy.number) + kCrLf + busy.description +
                       kCrLf + kCrLf + texts_.retryQuestion;
            box.title = GLOBAL.sTitle;
            box.buttons = platform::MB_YESNO;
            box.icon = platform::MB_ICONNONE;
            box.defaultButton = platform::MB_DEFBUTTON1;
            if (platform::ui().messageBox(box) == platform::IDYES) {
                trace(QStringLiteral("Retry? ") + askedVerb() + QStringLiteral(" - Yes ") + texts_.table + tail);
                retries = 0;
                continue;
            }
            trace(QStringLiteral("Retry? ") + askedVerb() + QStringLiteral(" - No ") + texts_.table + tail);
            return Outcome::GaveUp;
        }
    }
}

// ---- ScopedWrite

ScopedWrite::ScopedWrite() {
    if (depth() > 0) {
        open_ = true;  // joins the outer transaction
        return;
    }
    for (;;) {
        try {
            control(beginSql(), false);
            owner_ = true;
            open_ = true;
            ++depth();
            traceLine(0, QStringLiteral("BeginTrans"));
            return;
        } catch (const StatementError& e) {
            // Without the transaction the writer's statements would each commit on their own and a failure half
            // way would leave them half written: the writer does not start (Retry tries the begin again).
            traceLine(0, QStringLiteral("Error: ") + platform::SignedNumberText(e.number()) + QLatin1Char(' ') +
                             e.description());
            beginError_ = e.number() != 0 ? e.number() : platform::kErrUnspecified;
            if (platform::AskAbortRetryIgnore(QStringLiteral("SQL BeginTrans Error") +
                                              platform::SignedNumberText(e.number()) + kCrLf + e.description()) !=
                platform::BoxAnswer::Retry)
                return;
        }
    }
}

ScopedWrite::~ScopedWrite() { Rollback(); }

bool ScopedWrite::Commit() {
    if (!open_) return false;
    open_ = false;
    if (!owner_) return true;
    owner_ = false;
    --depth();
    try {
        control(QStringLiteral("COMMIT"), false);
    } catch (const StatementError&) {
        control(QStringLiteral("ROLLBACK"), true);
        traceLine(0, QStringLiteral("RollbackTrans"));
        return false;
    }
    traceLine(0, QStringLiteral("CommitTrans"));
    return true;
}

void ScopedWrite::Rollback() {
    if (!open_) return;
    open_ = false;
    if (!owner_) return;
    owner_ = false;
    --depth();
    control(QStringLiteral("ROLLBACK"), true);
    traceLine(0, QStringLiteral("RollbackTrans"));
}

}  // namespace chart
