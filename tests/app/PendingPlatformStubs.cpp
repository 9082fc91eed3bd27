// Stand-ins for platform services whose implementations live on other branches, so these tests link before
// those land. Each block compiles only while its real source file is missing, and every definition is weak, so a
// real one always wins. Delete this file once UiService.cpp, ErrorBox.cpp and ProfileStrings.cpp are in the tree.
#include <exception>
#include <memory>

#include "app/CommonArea.h"
#include "platform/ErrorBox.h"
#include "platform/ProfileStrings.h"
#include "platform/UiService.h"
#include "RecordingUi.h"

#define PENDING_WEAK __attribute__((weak))

namespace platform {

#if !__has_include("platform/UiService.cpp")
namespace {
// Created on first use, so ui() works before a test installs a service and does not depend on the
// order of static initialisation.
std::unique_ptr<UiService>& installed() {
    static std::unique_ptr<UiService> service = std::make_unique<RecordingUi>();
    return service;
}
}  // namespace

PENDING_WEAK UiService& ui() { return *installed(); }

// Returns the previous service, which the caller then owns and can put back later. A null argument
// installs a fresh RecordingUi, so ui() has an object to dereference.
PENDING_WEAK std::unique_ptr<UiService> setUi(std::unique_ptr<UiService> service) {
    if (!service) service = std::make_unique<RecordingUi>();
    std::swap(service, installed());
    return service;
}
#endif

#if !__has_include("platform/ErrorBox.cpp")
PENDING_WEAK RuntimeError::RuntimeError(long number, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number), description_(description) {}

// Nonnegative numbers get a blank in the sign position: 6 becomes " 6", while -2 stays "-2".
PENDING_WEAK QString SignedNumberText(long number) {
    return number < 0 ? QString::number(number) : QLatin1Char(' ') + QString::number(number);
}

PENDING_WEAK QString StandardErrorText(long number, const QString& description, const QString& context) {
    return QStringLiteral("Error:") + SignedNumberText(number) + QLatin1Char(' ') + description +
           QStringLiteral("\r\n") + context;
}

// A RuntimeError keeps its number and description; anything else becomes error 5 and its own text
// is lost. The pointer must not be null.
PENDING_WEAK RuntimeError ToRuntimeError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const RuntimeError& e) {
        return e;
    } catch (...) {
        return RuntimeError(5, QStringLiteral("Invalid procedure call"));
    }
}

PENDING_WEAK StepRunner::StepRunner(std::function<QString(const RuntimeError&)> boxText, Default defaultButton,
                                    QString title)
    : boxText_(std::move(boxText)), default_(defaultButton), title_(std::move(title)) {}

// Returns true only when the statement ran to its end. Retry runs it again from the start, so it
// must tolerate being repeated after a partial run.
PENDING_WEAK bool StepRunner::step(const std::function<void()>& statement, StepFlag flag) {
    // After an abort, later steps are skipped without a box, so a sequence of steps needs no check
    // between them.
    if (aborted_) return false;
    for (;;) {
        try {
            statement();
            return true;
        } catch (...) {
            const RuntimeError error = ToRuntimeError(std::current_exception());
            MessageBoxRequest request;
            request.text = boxText_(error);
            // The common title is read when the error occurs, so a later change to it still shows.
            request.title = title_.isEmpty() ? GLOBAL.sTitle : title_;
            request.buttons = MB_ABORTRETRYIGNORE;
            request.defaultButton = default_ == Default::Abort ? MB_DEFBUTTON1
                                    : default_ == Default::Retry ? MB_DEFBUTTON2
                                                                 : MB_DEFBUTTON3;
            const int answer = ui().messageBox(request);
            if (answer == IDRETRY) continue;
            // Ignore gives up this statement but leaves the runner usable. With NoIgnore it falls
            // through and counts as an abort, as does any other answer.
            if (answer == IDIGNORE && flag != NoIgnore) return false;
            // Set before the callback runs, so a step started from there returns at once.
            aborted_ = true;
            if (onAbort_) onAbort_();
            return false;
        }
    }
}
#endif

#if !__has_include("platform/ProfileStrings.cpp")
// Reads no file: whatever section or key is asked for, the caller's default comes back.
PENDING_WEAK QString GetPrivateProfileString(const QString&, const QString&, const QString& defaultValue,
                                             const QString&, int) {
    return defaultValue;
}
#endif

}  // namespace platform
