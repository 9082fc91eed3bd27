#pragma once
// The program's clock. Every date and time the program prints as "now" (report headings, today's date) comes from
// here, so that a run can be pinned: ORBISK_FIXED_NOW="2026-01-31T09:00:00" (local time, ISO 8601) fixes the moment;
// without it, or with a text that is not such a moment, the system clock answers.
#include <QDate>
#include <QDateTime>
#include <QTime>

namespace platform {

inline constexpr const char* kFixedNowVariable = "ORBISK_FIXED_NOW";

QDateTime CurrentDateTime();
QDate CurrentDate();
QTime CurrentTime();
// True while ORBISK_FIXED_NOW pins the clock: whatever else stamps a "now" (a database's own NOW()) must then
// take this clock's moment instead, so that the program shows one "now" everywhere.
bool ClockIsFixed();

}  // namespace platform
