/*
 * Reads the update settings from one section of the program's settings file into a plain struct,
 * with a default for several entries that are missing or blank.
 */
#include "update/UpdateSettings.h"

#include "platform/FileReplacement.h"
#include "platform/Folders.h"
#include "platform/ProfileStrings.h"

namespace update {

QString UpdateSettingsFile() { return platform::ProgramFile(QStringLiteral("ob090.ini")); }

UpdateSettings ReadUpdateSettings() {
    const QString file = UpdateSettingsFile();
    const QString section = QStringLiteral("Software Update");
    // An entry of blanks only counts as missing, because the value is trimmed before the test.
    auto read = [&](const char* key, const QString& fallback = QString()) {
        const QString v =
            platform::GetPrivateProfileString(section, QLatin1String(key), QString(), file).trimmed();
        return v.isEmpty() ? fallback : v;
    };
    UpdateSettings s;
    s.updateServer = read("UpdateServer", QStringLiteral("https://update.orbisk.invalid"));
    s.caFile = read("CaFile");
    s.updater = read("Updater");
    s.ftpHost = read("FtpHost", QStringLiteral("ftp.orbisk.invalid"));
    bool ok = false;
    const int port = read("FtpPort").toInt(&ok);
    // Text that is no number, or a port outside 1 to 65535 such as 70000, gives 21.
    s.ftpPort = ok && port > 0 && port < 65536 ? port : 21;
    s.ftpDirectory = read("FtpDirectory", QStringLiteral("/ftp"));
    s.ftpAnonymousPassword = read("FtpAnonymousPassword", QStringLiteral("guest@orbisk.invalid"));
    s.ftpUser = read("FtpUser");
    // Read without the helper, since trimming would change a password that begins or ends with a
    // blank.
    s.ftpPassword = platform::GetPrivateProfileString(section, QStringLiteral("FtpPassword"), QString(), file);
    if (!s.ftpPassword.isEmpty()) platform::KeepFileToOwner(file);  // it holds a password: its owner's alone
    // Missing text or text that is no number converts to 0, which leaves the switch off.
    s.ftpAllowPlainPassword = read("FtpAllowPlainPassword").toInt() > 0;
    s.makerName = read("MakerName", QStringLiteral("Orbisk"));
    s.supportPhone = read("SupportPhone", QStringLiteral("(see the About box)"));
    return s;
}

}  // namespace update
