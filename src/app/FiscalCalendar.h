#pragma once
// The fiscal calendar shared by the whole program: period names, days per period and their running sums.
// The calendar string is 12 three-letter month abbreviations in fiscal order followed by the 4-digit year of the
// first fiscal period ("AprMayJunJulAugSepOctNovDecJanFebMar2023" = April 2023 to March 2024).
#include <QString>
#include <array>

namespace Sub64180Bas {

// Builds the 144-character month-name table (12 fields of 12 characters, fiscal order) from GLOBAL.sCalendar.
void SetPeriodNames(QString& names);
// Characters 37-40 of GLOBAL.sCalendar as a number; 0 when the string is shorter than 40 characters.
int FiscalYearNumber();
int MonthOrDefault(int month, int defaultMonth);
int ValueInRangeOr(int value, int low, int high, int defaultValue);
void SetValidMonth(int& month);

}  // namespace Sub64180Bas

namespace SetNDayBas {

// GLOBAL.IMonthDaysCum from GLOBAL.IMonthDays (element 0 = 0).
void SetCumPeriodDays();
// Element i of the table moves to slot i + shift (wrapping past 12).
void RotateMonthDays(std::array<int, 13>& table, int shift);

}  // namespace SetNDayBas
