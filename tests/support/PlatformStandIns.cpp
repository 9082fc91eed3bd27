// Weak stand-ins for the UI service and the error-box runner, so that logic tests link before the real ones are
// in the tree. The real definitions in orbisk_core override these; delete this file once they are present.
#include "platform/ErrorBox.h"
#include "platform/UiService.h"

#include "app/CommonArea.h"

namespace platform {
namespace {

// Answers each box with its default button and shows nothing, so code under test that asks a
// question goes on as if the user had pressed Enter. installed() starts with one, and setUi() goes
// back to one when it is given null.
class DefaultAnswerUi : public UiService {
public:
    // The last choice in each case is the first button, so a default button the set does not have
    // counts as the first: MB_YESNO with MB_DEFBUTTON3 gives IDYES.
    int messageBox(const MessageBoxRequest& request) override {
        switch (request.buttons) {
        case MB_OKCANCEL: return request.defaultButton == MB_DEFBUTTON2 ? IDCANCEL : IDOK;
        case MB_ABORTRETRYIGNORE:
            return request.defaultButton == MB_DEFBUTTON3 ? IDIGNORE
                   : request.defaultButton == MB_DEFBUTTON2 ? IDRETRY : IDABORT;
        case MB_YESNOCANCEL:
            return request.defaultButton == MB_DEFBUTTON3 ? IDCANCEL
                   : request.defaultButton == MB_DEFBUTTON2 ? IDNO : IDYES;
        case MB_YESNO: return request.defaultButton == MB_DEFBUTTON2 ? IDNO : IDYES;
        case MB_RETRYCANCEL: return request.defaultButton == MB_DEFBUTTON2 ? IDCANCEL : IDRETRY;
        default: return IDOK;
        }
    }
    void setWaitCursor(bool) override {}
    // A null string is what Qt's own file dialogs return on cancel.
    QString chooseOpenFile(const QString&, const QString&, const QString&) override { return QString(); }
    QString chooseSaveFile(const QString&, const QString&, const QString&) override { return QString(); }
    void processEvents() override {}
};

// The static is built at the first call, so the order of static initialisation across files does
// not matter. The reference lets setUi() swap the service in place.
std::unique_ptr<UiService>& installed() {
    static std::unique_ptr<UiService> service = std::make_unique<DefaultAnswerUi>();
    return service;
}

}  // namespace

__attribute__((weak)) UiService& ui() { return *installed(); }

// Gives the old service to the caller, who can put it back later. Null installs a new default,
// since ui() dereferences the pointer without a check.
__attribute__((weak)) std::unique_ptr<UiService> setUi(std::unique_ptr<UiService> service) {
    std::unique_ptr<UiService> old = std::move(installed());
    installed() = service ? std::move(service) : std::make_unique<DefaultAnswerUi>();
    return old;
}

__attribute__((weak)) RuntimeError::RuntimeError(long number, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number), description_(description) {}

__attribute__((weak)) QString SignedNumberText(long number) {
    // A number that is not negative gets a blank where the minus would stand: 5 reads " 5", -5
    // reads "-5". StandardErrorText relies on it for the gap after "Error:".
    return number < 0 ? QString::number(number) : u' ' + QString::number(number);
}

__attribute__((weak)) QString StandardErrorText(long number, const QString& description, const QString& context) {
    return QStringLiteral("Error:") + SignedNumberText(number) + u' ' + description + QStringLiteral("\r\n") + context;
}

__attribute__((weak)) RuntimeError ToRuntimeError(std::exception_ptr error) {
    try {
        // Rethrowing is how the type behind the pointer is found, so the pointer must not be null.
        std::rethrow_exception(error);
    } catch (const RuntimeError& e) {
        return e;
    } catch (...) {
        return RuntimeError(5, QStringLiteral("Invalid procedure call"));
    }
}

__attribute__((weak)) StepRunner::StepRunner(std::function<QString(const RuntimeError&)> boxText,
                                             Default defaultButton, QString title)
    : boxText_(std::move(boxText)), default_(defaultButton), title_(std::move(title)) {}

__attribute__((weak)) StepRunner StepRunner::withContext(const QString& context, Default defaultButton,
                                                         QString title) {
    // The context is captured by value because the runner calls this function long after
    // withContext has returned.
    return StepRunner([context](const RuntimeError& e) { return StandardErrorText(e.number(), e.description(), context); },
                      defaultButton, std::move(title));
}

// Returns true once the statement has run through. Retry runs it again from its start, so a
// statement must bear being repeated after a partial run.
__attribute__((weak)) bool StepRunner::step(const std::function<void()>& statement, StepFlag flag) {
    if (aborted_) return false;
    for (;;) {
        try {
            statement();
            return true;
        } catch (...) {
            const RuntimeError error = ToRuntimeError(std::current_exception());
            MessageBoxRequest request;
            request.text = boxText_(error);
            request.title = title_.isEmpty() ? GLOBAL.sTitle : title_;
            request.buttons = MB_ABORTRETRYIGNORE;
            request.defaultButton = default_ == Default::Retry    ? MB_DEFBUTTON2
                                    : default_ == Default::Ignore ? MB_DEFBUTTON3
                                                                  : MB_DEFBUTTON1;
            const int answer = ui().messageBox(request);
            if (answer == IDRETRY) continue;
            // Ignore gives up this step but leaves the later ones to run. With NoIgnore the same
            // answer falls through to the abort.
            if (answer == IDIGNORE && flag != NoIgnore) return false;
            // Set before the callback, so that a step started from onAbort_ returns at once.
            aborted_ = true;
            if (onAbort_) onAbort_();
            return false;
        }
    }
}

}  // namespace platform
