#pragma once
// A UI service for tests: records every box and answers from a queue (the box's default button when the queue is
// empty). Installed for the lifetime of a RecordingUiScope.
#include <deque>
#include <memory>
#include <vector>

#include "platform/UiService.h"

class RecordingUi : public platform::UiService {
public:
    std::vector<platform::MessageBoxRequest> boxes;
    std::deque<int> answers;

    int messageBox(const platform::MessageBoxRequest& request) override {
        boxes.push_back(request);
        if (!answers.empty()) {
            const int a = answers.front();
            answers.pop_front();
            return a;
        }
        return defaultAnswer(request);
    }
    void setWaitCursor(bool) override {}
    QString chooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
    void processEvents() override {}
    platform::AlertCheckResult alertCheckBox(const platform::AlertCheckRequest&) override { return {}; }
    int alertThreeButtons(const platform::AlertThreeRequest&) override { return 0; }

    static int defaultAnswer(const platform::MessageBoxRequest& r) {
        using namespace platform;
        static const std::vector<std::vector<int>> buttons = {
            {IDOK}, {IDOK, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE}, {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO},
            {IDRETRY, IDCANCEL}};
        const auto& b = buttons.at(static_cast<size_t>(r.buttons));
        const size_t pick = r.defaultButton == MB_DEFBUTTON3 ? 2 : r.defaultButton == MB_DEFBUTTON2 ? 1 : 0;
        return b[std::min(pick, b.size() - 1)];
    }
};

class RecordingUiScope {
public:
    RecordingUiScope() {
        auto ui = std::make_unique<RecordingUi>();
        ui_ = ui.get();
        previous_ = platform::setUi(std::move(ui));
    }
    ~RecordingUiScope() { platform::setUi(std::move(previous_)); }
    RecordingUi& ui() { return *ui_; }

private:
    RecordingUi* ui_;
    std::unique_ptr<platform::UiService> previous_;
};
