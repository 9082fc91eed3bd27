#pragma once
// The scripted UI service, plus a hook that runs while a box is "open" (the user fixing a settings file before
// pressing Retry, another program creating a table).
#include <functional>

#include "platform/ScriptedUiService.h"

namespace dbtest {

class TestUi : public platform::ScriptedUiService {
public:
    std::function<void(const platform::MessageBoxRequest&)> onBox;
    int messageBox(const platform::MessageBoxRequest& request) override {
        if (onBox) onBox(request);
        return ScriptedUiService::messageBox(request);
    }
};

}  // namespace dbtest
