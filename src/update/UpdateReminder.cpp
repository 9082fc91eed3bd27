#include "update/UpdateReminder.h"

#include <QFile>
#include <QFileInfo>

#include "platform/Folders.h"
#include "platform/ProfileStrings.h"

namespace update {
namespace {

const QString kSection = QStringLiteral("Software Update");

}  // namespace

QDate ZeroDate() { return QDate(1899, 12, 30); }

// The date is read in the forms this program and the update window write (year first) and the month-first forms
// of a date typed by hand; any other text counts as no date: a day-first text such as 03/04/2008 cannot be told
// from a month-first one, and a wrong guess would move the reminder by months.
QDate ParseReminderDate(const QString& text) {
    const QString t = text.trimmed();
    for (const char* format : {"yyyy-MM-dd", "yyyy/MM/dd", "yyyy/M/d", "M/d/yyyy", "M/d/yy"}) {
        QDate d = QDate::fromString(t, QLatin1String(format));
        if (d.isValid()) {
            if (d.year() < 1940) d = d.addYears(100);  // two-digit years: 40-99 are 1940-1999
            return d;
        }
    }
    return {};
}

QDate ReadLastUpdate(const QString& settingsFile) {
    const QDate d = ParseReminderDate(
        platform::GetPrivateProfileString(kSection, QStringLiteral("LastUpdate"), QString(), settingsFile));
    return d.isValid() ? d : ZeroDate();
}

int ReadDaysBetween(const QString& settingsFile) {
    bool ok = false;
    const int days = platform::GetPrivateProfileString(kSection, QStringLiteral("DaysBetween"), QString(), settingsFile)
                         .trimmed()
                         .toInt(&ok);
    return ok ? days : 90;
}

QDate NextReminderDate(const QString& settingsFile) {
    const QDate next = ReadLastUpdate(settingsFile).addDays(ReadDaysBetween(settingsFile));
    return next.isValid() ? next : ZeroDate();
}

bool IsUpdateReminderDue(const QString& settingsFile, const QDate& today) {
    const QDate next = NextReminderDate(settingsFile);
    return next > ZeroDate() && today >= next;
}

void DeleteFtpListingFile() {
    const QString path = platform::ProgramFile(QStringLiteral("$$FtpDir.tmp"));
    if (QFileInfo(path).size() > 0) QFile::remove(path);
}

}  // namespace update
