#include "platform/ErrorBox.h"

#include "app/CommonArea.h"
#include "platform/ProgramEnd.h"
#include "platform/UiService.h"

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
}  // namespace

FailureScope::FailureScope() : outer_(g_scope) { g_scope = this; }
FailureScope::~FailureScope() { g_scope = outer_; }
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
        FailureScope* scope = FailureScope::current();
        if (scope) scope->failed_ = true;
        if (scope && scope->aborted_) {  // the run is being left: no more boxes
            aborted_ = true;
            return false;
        }
        const RuntimeError error = ToRuntimeError(failure);
        if (onFailure_) onFailure_();
        const BoxAnswer answer = AskAbortRetryIgnore(
            boxText_ ? boxText_(error) : StandardErrorText(error.number(), error.description(), QString()), default_,
            title_);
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
