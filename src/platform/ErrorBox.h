#pragma once
// The error-box convention: a routine runs its statements as steps; when a step fails, one box with Abort, Retry
// and Ignore asks what to do. Retry runs the step again, Ignore goes on with the next step, Abort leaves the
// routine (later steps are skipped). A step marked NoIgnore is one a later step needs; its box offers Ignore but
// an Ignore answer leaves the routine like Abort, so a failure is never carried on as a success.
#include <QString>
#include <exception>
#include <functional>
#include <stdexcept>

namespace platform {

// A trapped run-time error: number and description, as the boxes show them.
class RuntimeError : public std::runtime_error {
public:
    RuntimeError(long number, const QString& description);
    long number() const { return number_; }
    const QString& description() const { return description_; }

private:
    long number_;
    QString description_;
};

// " 91" for 91, "-5" for -5: the signed number text the boxes use.
QString SignedNumberText(long number);
// The usual form: "Error:" + signed number + " " + description + CR LF + context.
QString StandardErrorText(long number, const QString& description, const QString& context);
// The short form: "Error:" + signed number + CR LF + description.
QString ShortErrorText(long number, const QString& description);

// Converts whatever a step threw into a RuntimeError (std::exception -> number 5, "Invalid procedure call").
RuntimeError ToRuntimeError(std::exception_ptr error);

// Thrown out of a step when the user answers Abort while a FailureScope lives: it unwinds to the scope's owner.
class RunAborted : public std::runtime_error {
public:
    RunAborted() : std::runtime_error("run aborted") {}
};

// A run of many routines that stands or falls as a whole (a report run). While a scope lives, every step box
// counts for it: a failed step marks the run incomplete whatever the answer, and Abort leaves the whole run rather
// than only the routine that asked (the step throws RunAborted). Once aborted, steps that fail while the run
// unwinds give up without a box. Scopes nest; the innermost one counts.
class FailureScope {
public:
    FailureScope();
    ~FailureScope();
    FailureScope(const FailureScope&) = delete;
    FailureScope& operator=(const FailureScope&) = delete;
    bool failed() const { return failed_; }
    bool aborted() const { return aborted_; }
    static FailureScope* current();
    // A failure the user chose not to retry outside a step box (a busy database): inside a run it leaves the whole
    // run as Abort does (throws RunAborted), since every later read would meet it again; outside one it only returns.
    static void GiveUpRun();

private:
    friend class StepRunner;
    FailureScope* outer_;
    bool failed_ = false;
    bool aborted_ = false;
};

// True for the exceptions that leave more than a step (the program's end, an aborted run): catch-all handlers
// rethrow them rather than taking them for a failed statement.
bool IsUnwinding(const std::exception_ptr& error);

// Boxes that told the user a failure (each Abort/Retry/Ignore box, the lost connection's box, a busy database not
// waited for): a step that then finds its record set closed (3704: the statement that was to fill it failed) gives
// up without a box of its own, as Abort does, in the routine that met the failure told; its cause was named.
void NoteFailureTold();
long FailuresTold();

class StepRunner {
public:
    enum class Default { Abort, Retry, Ignore };
    // boxText builds the whole box text from the error (usually StandardErrorText with the routine's context).
    // title empty means the program title.
    StepRunner(std::function<QString(const RuntimeError&)> boxText, Default defaultButton = Default::Abort,
               QString title = QString());
    // A runner whose text is the usual form with a fixed context.
    static StepRunner withContext(const QString& context, Default defaultButton = Default::Abort,
                                  QString title = QString());

    enum StepFlag { Normal = 0, NoIgnore = 1 };
    // Runs one step unless the routine was already left. Returns true when the step ran to its end. (A template so
    // that a step that succeeds, nearly every one, costs no more than the call: field reads run thousands of steps.)
    template <typename Statement>
    bool step(Statement&& statement, StepFlag flag = Normal) {
        if (aborted_) return false;
        std::exception_ptr failure;
        try {
            statement();
            return true;
        } catch (...) {
            failure = std::current_exception();
        }
        return failed(failure, std::function<void()>(std::ref(statement)), flag);
    }
    // Called when the routine is left by Abort (hide the hourglass, close progress, ...).
    void onAbort(std::function<void()> cleanup) { onAbort_ = std::move(cleanup); }
    // Called before each error box (switch the hourglass off, show again a grid hidden while it filled, ...).
    void onFailure(std::function<void()> beforeBox) { onFailure_ = std::move(beforeBox); }
    // A Help button on the box, opening this help topic (UiService.h); none by default.
    void setHelpTopic(const QString& topic) { helpTopic_ = topic; }
    // True once the user chose Abort; every later step is skipped.
    bool aborted() const { return aborted_; }
    // The phase letter that longer routines keep ("A", "B", ...); boxText may show it.
    void setPhase(const QString& letter) { phase_ = letter; }
    const QString& phase() const { return phase_; }

private:
    // The box after a failed step, and Retry until the step runs or the user leaves.
    bool failed(std::exception_ptr failure, const std::function<void()>& statement, StepFlag flag);
    std::function<QString(const RuntimeError&)> boxText_;
    Default default_;
    QString title_;
    QString helpTopic_;
    std::function<void()> onAbort_;
    std::function<void()> onFailure_;
    bool aborted_ = false;
    QString phase_;
    long toldAtStart_ = FailuresTold();  // the failures told before the routine began
};

// The answers of the box.
enum class BoxAnswer { Abort, Retry, Ignore };

// One Abort/Retry/Ignore box for a routine whose Retry repeats more than one step (a whole transaction, a
// connection attempt) and which decides itself what Abort and Ignore mean. The text as given, the program title
// unless one is named, the default button; icon is a MsgIcon of UiService.h (none by default); a help topic adds
// a Help button that opens it. A box closed without an answer counts as Abort.
BoxAnswer AskAbortRetryIgnore(const QString& text, StepRunner::Default defaultButton = StepRunner::Default::Abort,
                              const QString& title = QString(), int icon = 0, const QString& helpTopic = QString());

}  // namespace platform
