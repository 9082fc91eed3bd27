/*
 * Converts dates between packed 16-bit words, nine-character texts such as "Jan  5 96", numeric
 * month-day-year texts and the user's own date forms. The nine-character text is the hub: typed
 * input is completed to it, ParseDateText reads it by position, and PackDateWord turns the parts
 * into a word that UnpackDateWord reverses. The fiscal functions and the check of typed dates read
 * the calendar and month lengths in the common area, so these must be filled and agree with each
 * other first. A blank text and the word 0 both stand for no date.
 */
#include "app/DateTexts.h"

#include <QLocale>
#include <QObject>
#include <QRegularExpression>
#include <QVariant>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/KeyHelpers.h"
#include "app/MessageBoxes.h"
#include "platform/DateValues.h"
#include "platform/ErrorBox.h"
#include "platform/NumberFormat.h"
#include "platform/UiService.h"

namespace {
// Month n starts at index 3n-3. The English letters are fixed, so stored texts do not depend on
// the user's locale.
const QString kMonthAbbrevs = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec");
// Nine blanks, as wide as "Jan  5 96", so it serves both as the text for no date and as the
// template monDY writes into.
const QString kBlankDate(9, QLatin1Char(' '));
const QString kCrLf = QStringLiteral("\r\n");

// Positions count from 1 and 0 means not found. The month formulas rely on this: "Mar" is at
// position 7, and 7 / 3 + 1 = 3, while a missing text gives 0 / 3 + 1 = 1.
int inStr(const QString& text, const QString& part) { return text.indexOf(part) + 1; }
int val(const QString& text) { return static_cast<int>(platform::Val(text)); }
QString signedNumber(long n) { return platform::SignedNumberText(n); }

// The double remainder brings negative numbers into 0 to 99 too: 1996 gives "96", 100 gives "00"
// and -1 gives "99".
QString twoDigitText(int n) {
    const int v = ((n % 100) + 100) % 100;
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

QString monthLetters(int month) {
    if (month < 1 || month > 12) return QString();
    return kMonthAbbrevs.mid(3 * month - 3, 3);
}

// The day right-aligned after one blank: "  5", " 15".
QString dayText(int day) {
    const QString t = signedNumber(day);
    return day < 10 ? QLatin1Char(' ') + t : t;
}

// The year after one blank, at least two digits: " 99", " 05"; a four-digit year stays whole (" 1999").
QString yearText(int year) {
    if (year > 9) return signedNumber(year);
    return QStringLiteral(" 0") + QString::number(year);
}

// Month number of the first three characters as the readers take it: not found reads as January.
int monthOfAbbrev(const QString& text) { return inStr(kMonthAbbrevs, text.left(3)) / 3 + 1; }

// Boxes are reached through their property names, so any object with a "text" property will do; a
// null box reads as empty.
QString boxText(QObject* box) { return box != nullptr ? box->property("text").toString() : QString(); }

// An empty box does not count as selected, and neither does an object without a "selectedText"
// property.
bool allSelected(QObject* box) {
    if (box == nullptr) return false;
    const QVariant selected = box->property("selectedText");
    const QString text = boxText(box);
    return selected.isValid() && !text.isEmpty() && selected.toString() == text;
}

void selectAll(QObject* box) {
    if (box != nullptr) QMetaObject::invokeMethod(box, "selectAll");
}

// A typed date. Where the user's short date form writes the day before the month in numbers ("31/01/1996"), a text
// of three numbers is read day first, as the "Invalid date:" box offers it; every other text as the platform reads
// it (month first: "01/31/1996").
QDate typedDateValue(const QString& text) {
    static const QRegularExpression numbers(
        QStringLiteral("^(\\d{1,2})([/.\\- ]+)(\\d{1,2})([/.\\- ]+)(\\d{2}|\\d{4})$"));
    const QRegularExpressionMatch m = numbers.match(text);
    if (m.hasMatch()) {
        const QString form = QLocale().dateFormat(QLocale::ShortFormat);
        // Only the order of the letters in the locale's short form matters: in "dd/MM/yyyy" the d
        // is at 0 and the M at 3, so the day comes first. Forms with month names are left to the
        // platform's reading.
        const int day = static_cast<int>(form.indexOf(QLatin1Char('d')));
        const int month = static_cast<int>(form.indexOf(QLatin1Char('M')));
        // Swapping the first and third captures while the separators stay in place turns
        // "31/01/1996" into "01/31/1996", the month-first order the platform expects.
        if (day >= 0 && month > day && !form.contains(QStringLiteral("MMM")))
            return platform::DateFromText(m.captured(3) + m.captured(2) + m.captured(1) + m.captured(4) +
                                          m.captured(5));
    }
    return platform::DateFromText(text);
}

// dayText yields three characters, so its last two are the padded day: 5 January 1996 becomes "Jan
// 5 96", always nine characters for a valid date.
QString shortDateOf(const QDate& date) {
    return monthLetters(date.month()) + QLatin1Char(' ') + dayText(date.day()).right(2) + QLatin1Char(' ') +
           twoDigitText(date.year());
}
}  // namespace

namespace app {

// Bits 0 to 4 hold the day, bits 5 to 8 the month and the rest a signed year code. The word 8239
// gives day 15, month 1 and code 16, hence "Jan 15 96". For the word 0 only the text is written,
// so callers must give day, month and year a value beforehand.
void UnpackDateWord(int16_t word, int16_t& day, int16_t& month, int16_t& year, QString& text) {
    if (word == 0) {
        text = kBlankDate;
        return;
    }
    const int w = word;
    day = static_cast<int16_t>(w & 31);
    month = static_cast<int16_t>((w >> 5) & 15);
    int code = w >> 9;  // arithmetic shift keeps the sign of the year code
    // Months 13 to 15 are never packed; such a word reads as no date, like a zero day or month.
    if (day == 0 || month == 0 || month > 12) {
        // In this branch the year receives the raw year code, not a two-digit year, so it is
        // meaningful only when the text is not blank.
        year = static_cast<int16_t>(code);
        text = kBlankDate;
        return;
    }
    // Negative codes stand for the years 45 to 79: code -35 becomes 99, then 80 + 99 exceeds 99,
    // and 99 - 20 gives 79. Codes 0 to 19 are 80 to 99, and codes 20 to 63 are 0 to 43.
    if (code < 0) code = 64 - code;
    int yy = code + 80;
    if (yy > 99) yy = code - 20;
    year = static_cast<int16_t>(yy);
    // The texts of the last words read, by day, month and the year's last bit: a register reads the dates of one
    // or two years over and over.
    struct Kept {
        int16_t word = 0;
        QString text;
    };
    thread_local std::array<Kept, 1024> kept;
    // The mask gives 0 to 1023 for negative words as well. Equal days two years apart share a
    // slot, so the stored word must be compared before its text is used; the newer one replaces
    // the older.
    Kept& k = kept[static_cast<size_t>(w & 1023)];
    if (k.word != word || k.text.isEmpty()) {
        k.word = word;
        k.text = monthLetters(month) + dayText(day) + yearText(yy);
    }
    text = k.text;
}

QString DateWordText(int16_t word) {
    int16_t d = 0, m = 0, y = 0;
    QString text;
    UnpackDateWord(word, d, m, y, text);
    return text;
}

// Runs in two steps, each reporting a failure with the word and format in question. A word without
// a date returns the nine blanks and never reaches the formatting step.
QString FormatDateWord(int16_t word, const QString& format) {
    QString result;
    platform::StepRunner run(
        [&](const platform::RuntimeError& e) {
            return QStringLiteral("Error Converting Date:") + kCrLf + signedNumber(word) + kCrLf +
                   QStringLiteral("using format ") + format + kCrLf + QStringLiteral("Error:") +
                   signedNumber(e.number()) + kCrLf + e.description();
        },
        platform::StepRunner::Default::Ignore);
    run.step([&] { result = DateWordText(word); });
    if (result == kBlankDate) return result;
    // Cleared so that a failure in the next step leaves an empty text, not the nine-character one
    // from the first step.
    result.clear();
    run.step([&] {
        const QDate date = app::DateWordToDate(word);
        if (!date.isValid()) throw platform::RuntimeError(13, QStringLiteral("Type mismatch"));
        result = platform::FormatDate(date, format);
    });
    return result;
}

QString DateWordToYMD(int16_t word) {
    int16_t d = 0, m = 0, y = 0;
    const QDate date = app::DateWordToDate(word);
    if (date.isValid()) {
        d = static_cast<int16_t>(date.day());
        m = static_cast<int16_t>(date.month());
        y = static_cast<int16_t>(date.year());
    } else {
        // This route reads the word's text instead. A blank text splits into day 0, month 0 and
        // year 1980, so the result is "19800000", still eight digits.
        app::SplitDateText(DateWordText(word), d, m, y);
    }
    return QString::number(y).rightJustified(4, QLatin1Char('0')) +
           QString::number(m).rightJustified(2, QLatin1Char('0')) +
           QString::number(d).rightJustified(2, QLatin1Char('0'));
}

// Reads by position: month letters at the start, day at index 4, year in the last two characters.
// Other layouts must be converted first. "Jan 15 96" packs to 8239, and blanks give day 0, month 0
// and year 80, which pack to the word 0.
void ParseDateText(const QString& text, int16_t& day, int16_t& month, int16_t& year, int16_t& word) {
    // Any text of blanks is no date, whatever its length: read by position, a short one would give a date made of
    // nothing.
    if (text.trimmed().isEmpty()) {
        day = 0;
        month = 0;
        year = 80;
    } else {
        year = static_cast<int16_t>(val(text.right(2)));
        month = static_cast<int16_t>(monthOfAbbrev(text));
        day = static_cast<int16_t>(val(text.mid(4, 2)));
    }
    word = PackDateWord(day, month, year);
}

// Splits the century so that the year code fits seven signed bits: 80 to 99 become 0 to 19, 0 to
// 43 become 20 to 63, and 45 to 79 become -1 to -35. For 15 January 1996 this is 16 * 512 + 1 * 32
// + 15 = 8239. Day and month are not checked, so a day above 31 would spill into the month bits.
int16_t PackDateWord(int day, int month, int twoDigitYear) {
    const int yy = ((twoDigitYear % 100) + 100) % 100;
    int code;
    if (yy >= 80) code = yy - 80;
    else if (yy <= 43) code = yy + 20;
    else if (yy == 44) return 0;  // code 0 is 1980: a date of the year 44 has no word
    else code = 44 - yy;
    return static_cast<int16_t>(code * 512 + month * 32 + day);
}

int16_t DateToDateWord(const QString& text) {
    const QDate date = platform::DateFromText(text);
    // The month-letters form puts the day at index 4 and the year's digits last, just where
    // ParseDateText looks. A text the platform cannot read is parsed as it stands.
    const QString t = date.isValid() ? platform::FormatDate(date, QStringLiteral("mmm dd yyyy")) : text;
    int16_t d = 0, m = 0, y = 0, word = 0;
    ParseDateText(t, d, m, y, word);
    return word;
}

int16_t DateToDateWord(const QDate& date) {
    // Within 1945 to 2043 each two-digit year occurs once, apart from the missing 44, so no two
    // years share a word.
    if (!date.isValid() || date.year() < 1945 || date.year() > 2043) return 0;
    return PackDateWord(date.day(), date.month(), date.year() % 100);
}

// Unlike ParseDateText, this returns a four-digit year, 1980 for blanks. Reading by position is
// only the fallback for texts the platform does not accept as dates.
void SplitDateText(const QString& text, int16_t& day, int16_t& month, int16_t& year) {
    if (text.trimmed().isEmpty()) {
        day = 0;
        month = 0;
        year = static_cast<int16_t>(FourDigitYear(80));
        return;
    }
    const QDate date = platform::DateFromText(text);
    if (date.isValid()) {
        // The date already carries its century: two-digit years by the same rule as FourDigitYear, and a
        // four-digit year as typed, even in a short text ("1/5/2045" stays in 2045).
        year = static_cast<int16_t>(date.year());
        month = static_cast<int16_t>(date.month());
        day = static_cast<int16_t>(date.day());
        return;
    }
    year = static_cast<int16_t>(FourDigitYear(val(text.right(2))));
    month = static_cast<int16_t>(monthOfAbbrev(text));
    day = static_cast<int16_t>(val(text.mid(4, 2)));
}

// The turn lies between 39 and 40: 39 becomes 2039 and 40 becomes 1940. Numbers from 100 up pass
// unchanged, so a full year may be given.
int FourDigitYear(int y) {
    if (y < 40) return 2000 + y;
    if (y < 100) return 1900 + y;
    return y;
}

namespace {
int16_t wordOf(const QString& text) {
    int16_t d = 0, m = 0, y = 0, word = 0;
    ParseDateText(text, d, m, y, word);
    return word;
}
QString dayField(int days) { return QString::number(days).rightJustified(2, QLatin1Char(' ')); }
}  // namespace

int16_t FiscalYearStartWord() {
    const QString& cal = GLOBAL.sCalendar;
    // For a calendar starting "Jan" and ending "2006" the text is "Jan  1 06", which packs to 26 *
    // 512 + 32 + 1 = 13345.
    return wordOf(cal.left(3) + QStringLiteral("  1 ") + cal.right(2));
}

int16_t FiscalYearEndWord() {
    const QString& cal = GLOBAL.sCalendar;
    // The calendar carries the year of its first month. Unless that month is January, the twelfth
    // month falls in the next year: a July 2006 start ends in June 07, and 99 wraps to 00.
    const QString yy = cal.left(3) == QLatin1String("Jan") ? cal.right(2) : twoDigitText(val(cal.right(2)) + 1);
    return wordOf(cal.mid(33, 3) + QLatin1Char(' ') + dayField(app::PeriodLastDay(12)) + QLatin1Char(' ') + yy);
}

// Period 0, the starting balances, takes the first day of the fiscal year, and a period outside 0
// to 12 gives the word for no date. The month letters come from the calendar in fiscal order, so
// period 1 is the first fiscal month.
int16_t PeriodEndWord(int p) {
    if (p == 0) return FiscalYearStartWord();
    if (p < 1 || p > 12) return 0;
    const QString& cal = GLOBAL.sCalendar;
    return wordOf(cal.mid(3 * p - 3, 3) + QLatin1Char(' ') + dayField(app::PeriodLastDay(p)) + QLatin1Char(' ') +
                  twoDigitText(app::YrCalNormalFromMonth(p)));
}

// Cuts by position and expects eight digits: "01311996" becomes "01/31/1996".
QString MMDDYYYYToSlashed(const QString& text) {
    return text.left(2) + QLatin1Char('/') + text.mid(2, 2) + QLatin1Char('/') + text.right(4);
}

QString YYMMDDToMonDY(int32_t number) {
    const double n = number;
    // Rounding acts like truncation here because a month and day of at most 1231 stay below half
    // of 10000, and a day below half of 100. For 960131 the parts are 96, 1 and 31, giving "Jan 31
    // 96".
    const int y = static_cast<int>(platform::RoundHalfEven(n / 10000));
    const int m = static_cast<int>(platform::RoundHalfEven((n - y * 10000.0) / 100));
    const int d = static_cast<int>(n - y * 10000.0 - 100.0 * m);
    // A month outside 1..12 has no letters: blanks (no date) rather than a text of another month.
    if (m < 1 || m > 12 || d == 0) return kBlankDate;
    return monthLetters(m) + dayText(d) + yearText(y);
}

namespace {
// dayAt is the index of the day: 3 with separators, 2 without. Parts are written over nine blanks,
// so "01/05/1996" gives "Jan  5 96", with the century dropped and the day's leading zero blanked.
// A month outside 1 to 12 becomes January.
QString monDY(const QString& text, int dayAt) {
    int month = val(text.left(2));
    if (month < 1 || month > 12) month = 1;
    QString s = kBlankDate;
    s.replace(0, 3, monthLetters(month));
    QString dayPart = text.mid(dayAt, 2);
    if (dayPart.startsWith(QLatin1Char('0'))) dayPart[0] = QLatin1Char(' ');
    s.replace(4, dayPart.size(), dayPart);
    const QString yearPart = text.right(2);
    s.replace(9 - yearPart.size(), yearPart.size(), yearPart);
    return s;
}

// The order of the list decides, not the position in the text: a slash wins over a dash, and a
// dash over a blank.
QString separatorOf(const QString& text) {
    for (const QString& sep : {QStringLiteral("/"), QStringLiteral("-"), QStringLiteral(" ")})
        if (text.contains(sep)) return sep;
    return QString();
}
}  // namespace

QString MDYToMonDY(const QString& text) { return monDY(text, 3); }

QString MDYToMonDYOrEmpty(const QString& text) { return text.isEmpty() ? QString() : monDY(text, 3); }

QString MMDDYYToMonDY(const QString& text) { return text.isEmpty() ? QString() : monDY(text, 2); }

// Overwrites a template piece by piece: "Jan  5 96" first gives " 1/ 5/96", then the blanks at
// indexes 0 and 3 become zeros, "01/05/96". Parts the text lacks keep their "xx", and unknown
// month letters read as January.
QString MonDYToMDY(const QString& text) {
    QString s = QStringLiteral("xx/xx/xx");
    const QString abbrev = text.left(1).toUpper() + text.mid(1, 2).toLower();
    int month = inStr(kMonthAbbrevs, abbrev) / 3 + 1;
    if (month < 1 || month > 12) month = 1;
    const QString m = signedNumber(month).right(2);
    s.replace(0, 2, m);
    const QString d = text.mid(4, 2);
    s.replace(3, d.size(), d);
    const QString y = text.mid(7, 2);
    s.replace(6, y.size(), y);
    if (s.at(0) == QLatin1Char(' ')) s[0] = QLatin1Char('0');
    if (s.at(3) == QLatin1Char(' ')) s[3] = QLatin1Char('0');
    return s;
}

// Inserts zeros from left to right, since each later test counts on the earlier parts being two
// wide. "1/5/6" becomes "01/5/6", then "01/05/6", and at seven characters the year is filled to
// "01/05/06".
QString PadDateParts(const QString& text) {
    const QString sep = separatorOf(text);
    if (sep.isEmpty()) return text;
    QString t = text;
    int p = inStr(t, sep);
    if (p == 2) {
        t.prepend(QLatin1Char('0'));
        p = 3;
    }
    if (t.indexOf(sep, p) + 1 == 5) t.insert(3, QLatin1Char('0'));
    if (t.size() == 7) t.insert(6, QLatin1Char('0'));
    return t;
}

QString PadDatePartsShortYear(const QString& text) {
    const QString t = PadDateParts(text);
    if (t.size() != 10) return t;
    const QString sep = separatorOf(t);
    // A separator in position 5 means the year comes first, so the century is cut from the front:
    // "1996-01-31" gives "96-01-31". Otherwise it is cut before the last two digits, "01/31/1996"
    // giving "01/31/96".
    if (!sep.isEmpty() && inStr(t, sep) == 5) return t.right(8);
    return t.left(6) + t.right(2);
}

// Expects a month-first text and returns the user's short form with two-digit parts, or an empty
// text when no date can be read.
QString NormalizeShortDate(const QString& text) {
    const QDate date = platform::DateFromText(MDYToMonDY(text));
    if (!date.isValid()) return QString();
    return PadDatePartsShortYear(platform::FormatDate(date, QStringLiteral("Short Date")));
}

QString NormalizeShortDate4(const QString& text) {
    const QDate date = platform::DateFromText(MDYToMonDY(text));
    if (!date.isValid()) return QString();
    QString pattern = QLocale().dateFormat(QLocale::ShortFormat);
    // The test for "yyyy" comes first because replacing "yy" inside it would double the year to
    // eight letters.
    if (!pattern.contains(QLatin1String("yyyy"))) pattern.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return PadDateParts(QLocale().toString(date, pattern));
}

QString DateTextToMMDDYY(const QString& text) {
    const QDate date = platform::DateFromText(text);
    // Six blanks keep the width of "mmddyy" when there is no date.
    if (!date.isValid()) return QString(6, QLatin1Char(' '));
    return platform::FormatDate(date, QStringLiteral("mmddyy"));
}

bool IsDashedDate(const QString& text) {
    const int n = static_cast<int>(text.size());
    // The length test keeps both indexes inside the text. Only dashes third and sixth from the end
    // are checked, so "01-31-96" and "1996-01-31" both pass, whatever the other characters are.
    return n > 6 && text.at(n - 3) == QLatin1Char('-') && text.at(n - 6) == QLatin1Char('-');
}

QString LongDateText(const QString& text) {
    const QDate date = platform::DateFromText(text);
    if (!date.isValid()) {
        platform::MessageBoxRequest box;
        box.text = QStringLiteral("Type mismatch in Format Date with ") + kCrLf + text;
        box.title = GLOBAL.sTitle;
        platform::ui().messageBox(box);
        return QString();
    }
    QString longDate = platform::FormatDate(date, QStringLiteral("Long Date"));
    const QString weekday = QLocale().toString(date, QStringLiteral("dddd"));
    const int at = longDate.indexOf(weekday);
    if (at >= 0 && !weekday.isEmpty()) longDate.remove(at, weekday.size());
    longDate = longDate.trimmed();
    // Removing the weekday from a text like "Wednesday, January 31, 1996" leaves its comma in
    // front, so one leading separator goes as well. Trimming comes first so that a blank cannot
    // hide it.
    if (!longDate.isEmpty() && QStringLiteral(",/-.").contains(longDate.at(0))) longDate.remove(0, 1);
    return longDate;
}

QString TimeTextNoSeconds(const QTime& time) {
    if (!time.isValid()) {
        platform::MessageBoxRequest box;
        box.text = QStringLiteral("Type mismatch in Format Time");
        box.title = GLOBAL.sTitle;
        platform::ui().messageBox(box);
        return QString();
    }
    QString text = platform::LongTimeText(time);
    const QString seconds = platform::FormatTime(time, QStringLiteral(":ss"));
    // The first match may be the minutes, as in "10:15:15", but then minutes and seconds are equal
    // and the remaining text is the same.
    const int at = text.indexOf(seconds);
    if (at >= 0) text.remove(at, seconds.size());
    return text;
}

// The key is changed in place, and 0 means it has been used up. Step keys are swallowed even when
// the box holds no date and nothing moves; backspace (8) and return (13) pass unchanged, and
// escape (27) is dropped.
void DateBoxKeyFilter(int& key, QObject* box) {
    // ".", "-" and "," also separate the parts of typed dates ("31.01.96", "01-31-1996", "Jan 31, 1996"): while the
    // text is not yet a date they are typed as they are, and step only a date.
    if ((key == '.' || key == '-' || key == ',') && !platform::IsDateText(boxText(box))) return;
    switch (key) {
    case 8:
    case 13: return;
    case '+':
    case '.':
    case '=':
    case '>':
        StepDateBox(1, box);
        key = 0;
        return;
    case ',':
    case '-':
    case '<':
    case '_':
        StepDateBox(-1, box);
        key = 0;
        return;
    case 27: key = 0; return;
    default: break;
    }
    const QString text = boxText(box);
    // Shapes month letters while typing, so "jan" arrives as "Jan". A fully selected text counts
    // as empty because the next character replaces it; the case depends on the text's length, not
    // on the cursor.
    if (text.isEmpty() || allSelected(box)) key = app::KeyAsciiUpper(key);
    else if (text.size() == 1 || text.size() == 2) key = app::KeyAsciiLower(key);
}

void StepDateBox(int days, QObject* box) {
    if (box == nullptr) return;
    const QDate date = platform::DateFromText(boxText(box));
    if (!date.isValid()) return;
    const QString mdy = platform::FormatDate(date.addDays(days), QStringLiteral("mm/dd/yyyy"));
    // The stepped date goes through "01/31/96" to reach the box as "Jan 31 96". Selecting it all
    // afterwards lets the next typed character start a new date.
    box->setProperty("text", MDYToMonDY(PadDatePartsShortYear(mdy)));
    selectAll(box);
}

void ShortDateToLongDate(const QString& text, QString& result) {
    QString t = text;
    // A nine-character text gets its full year, "Jan 31 96" becoming "Jan 31 1996", so the century
    // follows FourDigitYear. signedNumber supplies the blank before the year.
    if (t.size() == 9) t = t.left(6) + signedNumber(app::FourDigitYear(val(t.right(2))));
    result = app::LongDateText(t) + QLatin1Char(' ');
}

QString DateTextToMonDY(const QString& text) {
    const QDate date = platform::DateFromText(text);
    if (!date.isValid()) return text;
    return shortDateOf(date);
}

// Takes the typed text and hands back the nine-character form in the same variable. Blank input is
// accepted as no date. Texts the platform cannot read are completed by length below, and the
// result is then checked against the calendar.
bool ParseTypedDate(QString& text) {
    QString t = text.trimmed();
    if (t.isEmpty()) {
        text = kBlankDate;
        return true;
    }
    const auto invalid = [](const QString& shown) {
        app::WarnBox(QStringLiteral("Invalid date:") + kCrLf + QStringLiteral("     ") + shown + kCrLf + kCrLf +
                     QStringLiteral("Enter date such as") + kCrLf + QStringLiteral("Jan 31 96") +
                     QStringLiteral(" or ") + platform::FormatDate(QDate(1996, 1, 31), QStringLiteral("Short Date")));
        return false;
    };
    if (const QDate typed = typedDateValue(t); typed.isValid()) {
        // The date travels as its short text, whose two-digit year stands for 1940 to 2039: a year typed outside
        // them would come back in another century, so it is refused as it was typed rather than changed.
        if (typed.year() < 1940 || typed.year() > 2039) {
            text = t;
            return invalid(t);
        }
        t = shortDateOf(typed);
    } else if (t.size() == 6 && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); })) {
        // Six digits are read month first: "013196" is tried as "01-31-96". If that is no date the
        // digits stay, and the month lookup further down refuses them.
        const QString dashed = t.left(2) + QLatin1Char('-') + t.mid(2, 2) + QLatin1Char('-') + t.mid(4, 2);
        if (platform::IsDateText(dashed)) t = DateTextToMonDY(dashed);
    }
    // The lookup in the calendar is case-sensitive, so "JAN" and "jan" must both become "Jan".
    t = t.left(1).toUpper() + t.mid(1, 2).toLower() + t.mid(3);
    const QString yy = GLOBAL.sCalendar.right(2);
    const QString head = t.left(3);
    // Fills in missing parts, taking the year from the calendar's first year. With 2006, "Jan"
    // becomes "Jan 01 06" and "Jan5" becomes "Jan  5 06", while "Jan3196" carries its own year and
    // becomes "Jan 31 96". One or two letters are only padded and then fail the check.
    switch (t.size()) {
    case 1: t += QString(8, QLatin1Char(' ')); break;
    case 2: t += QString(7, QLatin1Char(' ')); break;
    case 3: t += QStringLiteral(" 01 ") + yy; break;
    case 4: t = head + QStringLiteral("  ") + t.at(3) + QLatin1Char(' ') + yy; break;
    case 5: t = head + QLatin1Char(' ') + t.mid(3, 2) + QLatin1Char(' ') + yy; break;
    case 6:
        if (t.at(3) != QLatin1Char(' ')) t = head + QStringLiteral("  ") + t.at(3) + QLatin1Char(' ') + t.mid(4, 2);
        else t = head + QLatin1Char(' ') + t.mid(4, 2) + QLatin1Char(' ') + yy;
        break;
    case 7: t = head + QLatin1Char(' ') + t.mid(3, 2) + QLatin1Char(' ') + t.mid(5, 2); break;
    case 8: t = head + QLatin1Char(' ') + t.right(5); break;
    default: break;
    }
    // Handed back before the check, so after a refusal the caller holds the completed text that
    // the box shows.
    text = t;
    // Gives the month's place in the fiscal calendar: positions 1, 4 and 7 become 1, 2 and 3, and
    // a text not found gives 0. IMonthDays has the same fiscal order, so the result can index it.
    const int a = (inStr(GLOBAL.sCalendar, t.left(3)) + 2) / 3;
    bool valid = false;
    if (t.size() < 10 && a >= 1 && a <= 12) {
        const int day = val(t.mid(4, 2));
        // February needs its own rule because the table keeps it at 28 days. Dividing the
        // two-digit year by 4 is enough, since 00 stands for 2000, a leap year.
        const int length =
            t.left(3) == QLatin1String("Feb") ? (val(t.mid(7, 2)) % 4 == 0 ? 29 : 28) : GLOBAL.IMonthDays[a];
        // The year 44 has no date word (its code would read back as 1980), so it is refused here.
        valid = day > 0 && day <= length && t.mid(7, 2) != QLatin1String("44");
    }
    if (valid) return true;
    return invalid(t);
}

}  // namespace app
