#include "platform/ErrorBox.h"
#include "platform/ConnectionLoss.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/CommonArea.h"
#include "platform/ProgramEnd.h"
#include "platform/SqlDialect.h"
#include "platform/UiService.h"
#include "platform/WaitOnServer.h"

namespace platform {

RuntimeError::RuntimeError(long number, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number), description_(description) {}

QString SignedNumberText(long number) {
    return number < 0 ? QString::number(number) : u' ' + QString::number(number);
}

QString StandardErrorText(long number, const QString& description, const QString& context) {
    return QStringLiteral("Error:") + SignedNumberText(number) + u' ' + description + QStringLiteral("\r\n") +
           context;
}

QString ShortErrorText(long number, const QString& description) {
    return QStringLiteral("Error:") + SignedNumberText(number) + QStringLiteral("\r\n") + description;
}

RuntimeError ToRuntimeError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const RuntimeError& e) {
        return e;
    } catch (...) {
        return RuntimeError(5, QStringLiteral("Invalid procedure call"));
    }
}

namespace {
FailureScope* g_scope = nullptr;
// Whether a lost connection was told: outside every run, and for each live scope, innermost last (scopes live on the
// stack and nest, so a stack beside them keeps their marks).
bool g_lossTold = false;
std::vector<bool> g_scopeLossTold;

// The failures a lost connection leaves behind: the statements' own, an open that fails, and the readers of the
// closed record sets and of rows that never came.
bool IsBooksFailure(long number) {
    return number == kErrCommand || number == kErrUnspecified || number == kErrNotOpen ||
           number == kErrNoCurrentRow || number == kErrNoSuchField || number == 91;
}
}  // namespace

bool ConnectionLossTold() { return g_scopeLossTold.empty() ? g_lossTold : g_scopeLossTold.back(); }

namespace {
int g_background = 0;  // live BackgroundWork scopes
long g_failuresTold = 0;
}  // namespace

void NoteFailureTold() { ++g_failuresTold; }
long FailuresTold() { return g_failuresTold; }

BackgroundWork::BackgroundWork() {
    ++g_background;
    g_scopeLossTold.push_back(ConnectionLossTold());
}
BackgroundWork::~BackgroundWork() {
    --g_background;
    g_scopeLossTold.pop_back();
}

bool TellConnectionLost(const QString& text) {
    if (ConnectionLossTold()) return false;
    if (g_background > 0) {
        g_scopeLossTold.back() = true;  // kept quiet for this work only
        return false;
    }
    g_lossTold = true;
    std::fill(g_scopeLossTold.begin(), g_scopeLossTold.end(), true);
    NoteLossToldInCommand();
    NoteFailureTold();
    MessageBoxRequest box;
    box.text = text;
    box.title = GLOBAL.sTitle;
    box.icon = MB_ICONEXCLAMATION;
    ui().messageBox(box);
    return true;
}

namespace {
bool g_readOnlyTold = false;

void tellBooksReadOnly(const QString& description) {
    g_readOnlyTold = true;
    MessageBoxRequest box;
    box.text = QStringLiteral("The books can be read but not written (") + description +
               QStringLiteral(").\r\n\r\nThe reports run as usual, but what the program would write to the books is "
                              "not kept: report options, families and Ownership %, entity locks and this session's "
                              "row. This is not said again until the program starts anew.");
    box.title = GLOBAL.sTitle;
    box.icon = MB_ICONEXCLAMATION;
    ui().messageBox(box);
}
}  // namespace

bool BooksReadOnlyTold() { return g_readOnlyTold; }
void ForgetBooksReadOnly() { g_readOnlyTold = false; }

namespace {
LossConsequence* g_lossConsequence = nullptr;  // the innermost that lives
}  // namespace

LossConsequence::LossConsequence(const QString& words)
    : words_(words), outer_(std::exchange(g_lossConsequence, this)) {}
LossConsequence::~LossConsequence() { g_lossConsequence = outer_; }
QString LossConsequence::words() { return g_lossConsequence ? g_lossConsequence->words_ : QString(); }
void LossConsequence::NoteTold() {
    if (g_lossConsequence) g_lossConsequence->told_ = true;
}

void ConnectionRegained() {
    ServerAnswers();
    g_lossTold = false;
    std::fill(g_scopeLossTold.begin(), g_scopeLossTold.end(), false);
}

FailureScope::FailureScope() : outer_(g_scope) {
    g_scope = this;
    // A run starts untold (a command of its own); a scope within a run goes with it. A run begun by the command that
    // told the loss (the window's own reads failed) is that command's: it does not tell it again. A server that went
    // silent in this command is no such mark: the loss may have been told by an earlier command, and this command's
    // reads before the run then failed without a box.
    const bool told = ConnectionLossTold() && LossToldInCommand();
    g_scopeLossTold.push_back((!g_scopeLossTold.empty() && g_scopeLossTold.back()) || told);
}
FailureScope::~FailureScope() {
    g_scope = outer_;
    g_scopeLossTold.pop_back();
}
FailureScope* FailureScope::current() { return g_scope; }
void FailureScope::GiveUpRun() {
    if (!g_scope) return;
    g_scope->failed_ = true;
    g_scope->aborted_ = true;
    throw RunAborted();
}

bool IsUnwinding(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const ProgramEnded&) {
        return true;
    } catch (const RunAborted&) {
        return true;
    } catch (...) {
        return false;
    }
}

StepRunner::StepRunner(std::function<QString(const RuntimeError&)> boxText, Default defaultButton, QString title)
    : boxText_(std::move(boxText)), default_(defaultButton), title_(std::move(title)) {}

StepRunner StepRunner::withContext(const QString& context, Default defaultButton, QString title) {
    return StepRunner(
        [context](const RuntimeError& e) { return StandardErrorText(e.number(), e.description(), context); },
        defaultButton, std::move(title));
}

bool StepRunner::failed(std::exception_ptr failure, const std::function<void()>& statement, StepFlag flag) {
    for (bool first = true;; first = false) {
        if (!first) {
            try {
                statement();
                return true;
            } catch (...) {
                failure = std::current_exception();
            }
        }
        // Ending the program or leaving an aborted run is not a failure of the step.
        if (IsUnwinding(failure)) std::rethrow_exception(failure);
        if (const RuntimeError refused = ToRuntimeError(failure); refused.number() == kErrReadOnlyBooks) {
            // Books that may only be read: told once, the step passed over; a run is no less whole for it.
            if (!g_readOnlyTold) tellBooksReadOnly(refused.description());
            if (flag == NoIgnore) {
                aborted_ = true;
                if (onAbort_) onAbort_();
            }
            return false;
        }
        FailureScope* scope = FailureScope::current();
        if (scope) scope->failed_ = true;
        if (scope && scope->aborted_) {  // the run is being left: no more boxes
            aborted_ = true;
            return false;
        }
        const RuntimeError error = ToRuntimeError(failure);
        // The books' connection is lost and the user was told: the step gives up as Abort, without a box.
        // A record set closed by a failure this routine told already: the routine is left, without a box that
        // would only name the closed record set; a run goes on as the told failure's answer said.
        if (error.number() == kErrNotOpen && FailuresTold() != toldAtStart_) {
            aborted_ = true;
            if (onAbort_) onAbort_();
            return false;
        }
        // So does a step after the user gave up waiting for a busy database in this command: its statement met the
        // lock, or its record set is the one the given-up statement left closed.
        const bool quiet = (ConnectionLossTold() && IsBooksFailure(error.number())) ||
                           (BusyGivenUp() && (error.number() == kErrNotOpen || error.number() == kErrUnspecified));
        if (quiet) {
            aborted_ = true;
            if (onAbort_) onAbort_();
            if (scope) {
                scope->aborted_ = true;
                throw RunAborted();
            }
            return false;
        }
        if (onFailure_) onFailure_();
        const BoxAnswer answer = AskAbortRetryIgnore(
            boxText_ ? boxText_(error) : StandardErrorText(error.number(), error.description(), QString()), default_,
            title_, MB_ICONNONE, helpTopic_);
        if (answer == BoxAnswer::Retry) continue;
        // Ignore on a step that a later step needs would carry the failure on as a success: leave instead.
        if (answer == BoxAnswer::Ignore && flag != NoIgnore) return false;
        aborted_ = true;
        if (onAbort_) onAbort_();
        if (scope) {
            scope->aborted_ = true;
            throw RunAborted();
        }
        return false;
    }
}

BoxAnswer AskAbortRetryIgnore(const QString& text, StepRunner::Default defaultButton, const QString& title,
                              int icon, const QString& helpTopic) {
    NoteFailureTold();
    MessageBoxRequest box;
    box.text = text;
    box.title = title.isEmpty() ? GLOBAL.sTitle : title;
    box.buttons = MB_ABORTRETRYIGNORE;
    box.icon = icon;
    box.helpTopic = helpTopic;
    box.defaultButton = defaultButton == StepRunner::Default::Retry    ? MB_DEFBUTTON2
                        : defaultButton == StepRunner::Default::Ignore ? MB_DEFBUTTON3
                                                                       : MB_DEFBUTTON1;
    const int answer = ui().messageBox(box);
    return answer == IDRETRY ? BoxAnswer::Retry : answer == IDIGNORE ? BoxAnswer::Ignore : BoxAnswer::Abort;
}

}  // namespace platform
