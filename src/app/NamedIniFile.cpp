#include "app/NamedIniFile.h"

#include "platform/ProfileStrings.h"

namespace app::settings {

QString ReadIniValue(const QString& file, const QString& section, const QString& key) {
    return platform::GetPrivateProfileString(section, key, QString(), file, 1024);
}

int WriteIniValue(const QString& file, const QString& section, const QString& key, const QString& value) {
    // Arguments that fail the check are refused rather than written: the answer tells the caller nothing was saved.
    if (CheckIniArguments(section, key, value)) return 0;
    return platform::WritePrivateProfileString(section, key, value, file) ? 1 : 0;
}

int CheckIniArguments(const QString& section, const QString& key, const QString& value) {
    return (key.size() > 1024 || value.size() > 1024 || section.isEmpty() || key.isEmpty()) ? 1 : 0;
}

}  // namespace app::settings
