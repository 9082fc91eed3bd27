#pragma once
// The software-update reminder: the dates live in the program's own settings file (ob090.ini), section
// "Software Update": "LastUpdate" (a date) and "DaysBetween" (a number, 90 when it is not one).
#include <QDate>
#include <QString>

#include "platform/Clock.h"

namespace update {

// Day 0 of date values (30 December 1899): what a missing or unreadable LastUpdate counts as.
QDate ZeroDate();
// LastUpdate when it is a date, else day 0.
QDate ReadLastUpdate(const QString& settingsFile);
// DaysBetween when it is a number, else 90.
int ReadDaysBetween(const QString& settingsFile);
// LastUpdate plus DaysBetween days (day 0 when that cannot be computed).
QDate NextReminderDate(const QString& settingsFile);
// True when today is on or after the next reminder date and that date lies after day 0. A missing LastUpdate
// counts as day 0, so the reminder is then due at every start (the sample set-up writes its own day).
bool IsUpdateReminderDue(const QString& settingsFile, const QDate& today = platform::CurrentDate());
// The dates the reminder reads: ISO (2026-03-31), the suite's yyyy/mm/dd (2009/01/15) and m/d/yyyy.
QDate ParseReminderDate(const QString& text);
// Deletes the program folder's FTP listing file ($$FtpDir.tmp) when it holds anything.
void DeleteFtpListingFile();

}  // namespace update
