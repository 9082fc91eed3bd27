#pragma once
// The software-update reminder: the dates live in the program's own settings file (ob090.ini), section
// "Software Update": "LastUpdate" (a date) and "DaysBetween" (a number, 90 when it is not one).
#include <QDate>
#include <QString>

#include "platform/Clock.h"

namespace update {

// True when LastUpdate + DaysBetween lies after day 0 and today is on or after it. A LastUpdate that is not a date
// counts as day 0, so a fresh install is not reminded until a first check stored its date.
bool IsUpdateReminderDue(const QString& settingsFile, const QDate& today = platform::CurrentDate());
// The dates the reminder text accepts: ISO (2026-03-31) and the suite's m/d/yyyy.
QDate ParseReminderDate(const QString& text);

}  // namespace update
