#include "update/UpdateReminder.h"

#include "platform/ProfileStrings.h"

namespace update {

QDate ParseReminderDate(const QString& text) {
    const QString t = text.trimmed();
    for (const char* format : {"yyyy-MM-dd", "M/d/yyyy", "M/d/yy"}) {
        QDate d = QDate::fromString(t, QLatin1String(format));
        if (d.isValid()) {
            if (d.year() < 1940) d = d.addYears(100);  // two-digit years: 40-99 are 1940-1999
            return d;
        }
    }
    return {};
}

bool IsUpdateReminderDue(const QString& settingsFile, const QDate& today) {
    const QString section = QStringLiteral("Software Update");
    const QDate last = ParseReminderDate(
        platform::GetPrivateProfileString(section, QStringLiteral("LastUpdate"), QString(), settingsFile));
    if (!last.isValid()) return false;
    bool ok = false;
    int days = platform::GetPrivateProfileString(section, QStringLiteral("DaysBetween"), QString(), settingsFile)
                   .trimmed().toInt(&ok);
    if (!ok) days = 90;
    return today >= last.addDays(days);
}

}  // namespace update
