#pragma once
// Pins the program's clock (ORBISK_FIXED_NOW, platform/Clock.h) for one scope and restores what was there.
#include <QByteArray>
#include <QtGlobal>

#include "platform/Clock.h"

class ScopedFixedNow {
public:
    explicit ScopedFixedNow(const char* at)
        : had_(qEnvironmentVariableIsSet(platform::kFixedNowVariable)), old_(qgetenv(platform::kFixedNowVariable)) {
        qputenv(platform::kFixedNowVariable, at);
    }
    ~ScopedFixedNow() {
        if (had_) qputenv(platform::kFixedNowVariable, old_);
        else qunsetenv(platform::kFixedNowVariable);
    }
    ScopedFixedNow(const ScopedFixedNow&) = delete;
    ScopedFixedNow& operator=(const ScopedFixedNow&) = delete;

private:
    bool had_;
    QByteArray old_;
};
