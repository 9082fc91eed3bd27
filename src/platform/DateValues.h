#pragma once
// The platform's date conversions: which texts read as dates, and date formatting by the format texts the suite's
// code uses ("mmm dd yyyy", "yyyy-mm-dd", "Short Date", ...).
//
// A text reads as a date (case does not matter, blanks around parts are free) when it is
//   - a month name or three-letter abbreviation, a separator, the day and the year: "Jan  5 99", "Jan 05 1999",
//     "January 5, 1999", "Apr  30 2023 "; the day may also come first ("5 January 1999"); a weekday name in front
//     ("Tuesday, January 5, 1999") is passed over;
//   - month, day and year as numbers separated by "/", "-", "." or blanks: "1/5/99", "12-31-1999", "04-15-23";
//   - year, month and day with a four-digit year first: "1999-01-05", "1999/1/5".
// A month-day text without a year, a bare number and an impossible day ("Feb 29 23") are no dates. Two-digit years
// read 00 to 39 as 2000 to 2039 and 40 to 99 as 1940 to 1999.
#include <QDate>
#include <QString>

namespace platform {

// The date of a text, or a null date when the text is no date.
QDate DateFromText(const QString& text);
inline bool IsDateText(const QString& text) { return DateFromText(text).isValid(); }

// Formats a date. Named formats (any case): "Short Date" and "Long Date" follow the user's locale (QLocale()),
// "General Date" is the short date. Otherwise the format is a pattern of d, dd, ddd, dddd, m, mm, mmm, mmmm,
// y (day of year), yy, yyyy and literal characters; names come out in English (the program reads them back).
QString FormatDate(const QDate& date, const QString& format);
// The locale's long time format without its time-zone part ("10:23:45 AM"), and a time by a pattern of h, hh,
// n/nn (minutes), s/ss, AM/PM and literals (":ss" gives ":45").
QString LongTimeText(const QTime& time);
QString FormatTime(const QTime& time, const QString& format);

}  // namespace platform
