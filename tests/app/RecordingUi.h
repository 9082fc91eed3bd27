#pragma once
// A UI service for tests: answers boxes from a queue (the box's default button when the queue is empty) and records
// every box shown, the beeps and the event rounds.
#include <QList>
#include <deque>
#include <memory>
#include <vector>

#include "platform/UiService.h"

class RecordingUi : public platform::UiService {
public:
    QList<platform::MessageBoxRequest> shown;
    std::vector<platform::MessageBoxRequest> boxes;  // the same boxes, for tests that index a vector
    std::deque<int> answers;
    int beeps = 0;
    int eventRounds = 0;

    int messageBox(const platform::MessageBoxRequest& request) override {
        shown.append(request);
        boxes.push_back(request);
        if (!answers.empty()) {
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return defaultAnswer(request);
    }
    void setWaitCursor(bool) override {}
    QString chooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
    void processEvents() override { ++eventRounds; }
    void beep() override { ++beeps; }
    platform::AlertCheckResult alertCheckBox(const platform::AlertCheckRequest&) override { return {}; }
    int alertThreeButtons(const platform::AlertThreeRequest&) override { return 0; }

    static int defaultAnswer(const platform::MessageBoxRequest& request) {
        const int index = request.defaultButton / 0x100;
        switch (request.buttons) {
        case platform::MB_OKCANCEL: return index == 0 ? platform::IDOK : platform::IDCANCEL;
        case platform::MB_ABORTRETRYIGNORE:
            return index == 0 ? platform::IDABORT : index == 1 ? platform::IDRETRY : platform::IDIGNORE;
        case platform::MB_YESNOCANCEL:
            return index == 0 ? platform::IDYES : index == 1 ? platform::IDNO : platform::IDCANCEL;
        case platform::MB_YESNO: return index == 0 ? platform::IDYES : platform::IDNO;
        case platform::MB_RETRYCANCEL: return index == 0 ? platform::IDRETRY : platform::IDCANCEL;
        default: return platform::IDOK;
        }
    }
};

// Installs a RecordingUi for the lifetime of a test and puts the previous service back afterwards.
class ScopedRecordingUi {
public:
    ScopedRecordingUi() {
        auto service = std::make_unique<RecordingUi>();
        ui_ = service.get();
        previous_ = platform::setUi(std::move(service));
    }
    ~ScopedRecordingUi() { platform::setUi(std::move(previous_)); }
    RecordingUi* operator->() { return ui_; }
    RecordingUi& operator*() { return *ui_; }
    RecordingUi& ui() { return *ui_; }

private:
    RecordingUi* ui_;
    std::unique_ptr<platform::UiService> previous_;
};
using RecordingUiScope = ScopedRecordingUi;
