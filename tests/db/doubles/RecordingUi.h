#pragma once
// TEMPORARY: a UI service that answers boxes from a list of button names and records each box, until the shared
// scripted UI service is on main.
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "platform/UiService.h"

namespace testdoubles {

class RecordingUi : public platform::UiService {
public:
    struct Shown {
        platform::MessageBoxRequest request;
        int answer;
    };
    std::deque<QString> answers;  // button names; when empty the default button answers
    std::vector<Shown> boxes;
    int processEventsCalls = 0;
    // When set, decides the answer (a button name) and may act while the box is "open".
    std::function<QString(const platform::MessageBoxRequest&)> responder;

    int messageBox(const platform::MessageBoxRequest& r) override {
        const QStringList names = platform::ButtonNames(r.buttons);
        QString name;
        if (responder) {
            name = responder(r);
        } else if (!answers.empty()) {
            name = answers.front();
            answers.pop_front();
        } else {
            const int index = r.defaultButton == platform::MB_DEFBUTTON2 ? 1
                              : r.defaultButton == platform::MB_DEFBUTTON3 ? 2
                                                                            : 0;
            name = names.value(index);
        }
        const int answer = platform::AnswerCode(name);
        boxes.push_back({r, answer});
        return answer;
    }
    void setWaitCursor(bool) override {}
    QString chooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
    void processEvents() override { ++processEventsCalls; }
};

}  // namespace testdoubles
