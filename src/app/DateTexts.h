#pragma once
// Date texts, the packed date word and the checking of typed dates.
//
// Forms: the short date text is 9 characters, "Jan  5 99" (month abbreviation, blank, day right-aligned in two,
// blank, two-digit year); nine blanks stand for no date. Readers take it by position (month 1-3, day 5-6, year =
// the last two characters), so they also read "Jan 05 99" and "Jan 05 1999". Month-day-year texts are written and
// read in month/day/year order ("01/05/99", "12-31-1999").
//
// The date word (DateWord) is a 16-bit date: year code x 512 + month x 32 + day, 0 = no date. Year codes: two-digit
// years 80..99 are 0..19, 00..43 are 20..63, 45..79 are -1..-35; so a word holds 1 January 1945 to 31 December 2043.
// The two-digit year 44 has no code of its own: a date in it packs to 0 (no date) rather than to a 1980 date.
//
// Boxes: routines that work on a text box take any QObject with a "text" property; when it also has the
// "selectedText" property and the selectAll() slot (QLineEdit) the selection is read and set. Logic needs no widgets.
#include <QDate>
#include <QString>
#include <QTime>
#include <cstdint>

class QObject;

namespace app {

// Day, month, two-digit year and short date text of a word. The word 0 gives nine blanks and leaves the numbers as
// they were; a word with day or month 0 (or a month above 12) gives nine blanks and the raw year code.
void UnpackDateWord(int16_t word, int16_t& day, int16_t& month, int16_t& year, QString& text);
QString DateWordText(int16_t word);
// The word's date in a format ("yyyy-mm-dd" for SQL); nine blanks stay nine blanks.
QString FormatDateWord(int16_t word, const QString& format);
// "yyyymmdd" with a four-digit year ("19800000" for 0).
QString DateWordToYMD(int16_t word);

// Reads a short date text (nine blanks or "": day 0, month 0, year 80, word 0). An unknown month reads as January.
void ParseDateText(const QString& text, int16_t& day, int16_t& month, int16_t& year, int16_t& word);
int16_t PackDateWord(int day, int month, int twoDigitYear);
// The word of a date text (any text that reads as a date; other texts are read by position).
int16_t DateToDateWord(const QString& text);
// Day, month and four-digit year of any date text; nine blanks or "" give 0, 0, 1980.
void SplitDateText(const QString& text, int16_t& day, int16_t& month, int16_t& year);
int FourDigitYear(int y);  // 0..39 -> 2000s, 40..99 -> 1900s, 100 and above unchanged
int16_t FiscalYearStartWord();
int16_t FiscalYearEndWord();
// 0: the fiscal year's first day; 1..12: the last day of that period; otherwise 0.
int16_t PeriodEndWord(int p);
QString MMDDYYYYToSlashed(const QString& text);
QString YYMMDDToMonDY(int32_t number);

// The word of a full date: 0 for a null date and for a date outside 1945..2043, which no word holds.
// (app::DateWordToDate turns a word back into a date.)
int16_t DateToDateWord(const QDate& date);

QString MDYToMonDY(const QString& text);
QString MDYToMonDYOrEmpty(const QString& text);
QString MMDDYYToMonDY(const QString& text);
QString MonDYToMDY(const QString& text);
QString PadDateParts(const QString& text);
QString PadDatePartsShortYear(const QString& text);
QString NormalizeShortDate(const QString& text);
QString NormalizeShortDate4(const QString& text);
QString DateTextToMMDDYY(const QString& text);
bool IsDashedDate(const QString& text);
// The user's long date without the weekday ("January 5, 1999" after a leading blank); "" after a box on error.
QString LongDateText(const QString& text);
QString TimeTextNoSeconds(const QTime& time);
// Key-press filter of a box holding a short date text: "+" "." "=" ">" a day on, "," "-" "<" "_" a day back
// ("." "-" "," only in a text that is a date: elsewhere they are typed, as separators of a date being typed),
// Esc dropped, the first letter upper-cased and the next two lower-cased. key becomes 0 when the key is dropped.
void DateBoxKeyFilter(int& key, QObject* box);
// Moves the box's date by days and selects all of it; a text that is no date stays as it is.
void StepDateBox(int days, QObject* box);

// The long date of a short date text (year by FourDigitYear) followed by one blank.
void ShortDateToLongDate(const QString& text, QString& result);

// The short date text of any text that reads as a date; other texts come back unchanged.
QString DateTextToMonDY(const QString& text);
// Checks a typed date and normalises it in place: True for a valid or empty date; False after an "Invalid date:"
// box, the text left as normalised. Three numbers are read in the order of the user's short date form; a year
// outside 1940 to 2039, which the short text cannot carry, is refused.
bool ParseTypedDate(QString& text);
// The most characters a typed-date box takes: the forms the "Invalid date:" box offers and the long ones
// ("January 31, 1996", "31 Jan 1996") fit whole, so a four-digit year is never cut.
inline constexpr int kTypedDateMaxLength = 24;

}  // namespace app
