// Weak stand-ins for the UI service and the step runner, so that this test program links while their own
// definitions are not in the library; once they are, the library's strong definitions take precedence and this
// file can be deleted.
#include <memory>

#include "RecordingUi.h"
#include "platform/ErrorBox.h"
#include "platform/UiService.h"

namespace platform {

namespace {
std::unique_ptr<UiService>& installed() {
    static std::unique_ptr<UiService> service = std::make_unique<RecordingUi>();
    return service;
}
}  // namespace

__attribute__((weak)) UiService& ui() {
    if (!installed()) installed() = std::make_unique<RecordingUi>();
    return *installed();
}

__attribute__((weak)) std::unique_ptr<UiService> setUi(std::unique_ptr<UiService> service) {
    auto previous = std::move(installed());
    installed() = std::move(service);
    return previous;
}

__attribute__((weak)) RuntimeError::RuntimeError(long number, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number), description_(description) {}

__attribute__((weak)) StepRunner::StepRunner(std::function<QString(const RuntimeError&)> boxText,
                                             Default defaultButton, QString title)
    : boxText_(std::move(boxText)), default_(defaultButton), title_(std::move(title)) {}

__attribute__((weak)) bool StepRunner::step(const std::function<void()>& statement, StepFlag flag) {
    if (aborted_) return false;
    for (;;) {
        try {
            statement();
            return true;
        } catch (const RuntimeError& e) {
            MessageBoxRequest box;
            box.text = boxText_(e);
            box.title = title_;
            box.buttons = MB_ABORTRETRYIGNORE;
            box.defaultButton = default_ == Default::Abort ? MB_DEFBUTTON1
                                : default_ == Default::Retry ? MB_DEFBUTTON2 : MB_DEFBUTTON3;
            const int answer = ui().messageBox(box);
            if (answer == IDRETRY) continue;
            if (answer == IDIGNORE && flag == Normal) return false;
            aborted_ = true;
            if (onAbort_) onAbort_();
            return false;
        }
    }
}

}  // namespace platform
