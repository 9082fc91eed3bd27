/*
 * Reads dates out of loosely written text and writes dates and times by pattern. DateFromText cuts
 * the text into words and numbers, checks what stands between them, picks the layout by which
 * parts are words, and leaves range and calendar checks to makeDate, where a bad part ends as a
 * null date. FormatDate and FormatTime walk their pattern in runs of one letter, the run length
 * choosing the form. Month and weekday names come from fixed English tables; the named date
 * formats and LongTimeText follow QLocale() instead.
 */
#include "platform/DateValues.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <QVector>

namespace platform {
namespace {

const char* const kMonths[12] = {"january", "february", "march",     "april",   "may",      "june",
                                 "july",    "august",   "september", "october", "november", "december"};
// Monday stands first because QDate::dayOfWeek() counts Monday as 1 and englishWeekday takes entry
// day - 1.
const char* const kWeekdays[7] = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};

// Month 1..12 of a month name or its three-letter abbreviation; 0 when it is none.
int monthOfName(const QString& word) {
    const QString w = word.toLower();
    if (w.size() < 3) return 0;
    for (int i = 0; i < 12; ++i) {
        const QString full = QString::fromLatin1(kMonths[i]);
        // Other abbreviations do not match: "sept" gives 0, which makeDate then turns down as a
        // month.
        if (w == full || w == full.left(3)) return i + 1;
    }
    return 0;
}

bool isWeekdayName(const QString& word) {
    const QString w = word.toLower();
    if (w.size() < 3) return false;
    for (const char* name : kWeekdays) {
        const QString full = QString::fromLatin1(name);
        if (w == full || w == full.left(3)) return true;
    }
    return false;
}

struct Token {
    QString text;
    bool alpha = false;
    bool separated = false;  // separator characters stand before it
};

// One or two digits fall into 1940 to 2039: "39" is 2039, "40" is 1940. Three digits, or more than
// four, give -1, which makeDate refuses because it is below 100.
int yearOf(const QString& digits) {
    const int v = digits.toInt();
    if (digits.size() <= 2) return v < 40 ? 2000 + v : 1900 + v;
    if (digits.size() == 4) return v;
    return -1;
}

// QDate does the calendar check, so February 29 passes only in a leap year.
QDate makeDate(int year, int month, const QString& dayDigits) {
    if (year < 100 || month < 1 || month > 12 || dayDigits.size() > 2) return QDate();
    const QDate d(year, month, dayDigits.toInt());
    return d.isValid() ? d : QDate();
}

// The month must be 1 to 12, as the table is read without a check; FormatDate makes sure of that
// by returning early for an invalid date.
QString englishMonth(int month, bool full) {
    const QString name = QString::fromLatin1(kMonths[month - 1]);
    const QString cased = name.left(1).toUpper() + name.mid(1);
    return full ? cased : cased.left(3);
}

QString englishWeekday(int day, bool full) {
    const QString name = QString::fromLatin1(kWeekdays[day - 1]);
    const QString cased = name.left(1).toUpper() + name.mid(1);
    return full ? cased : cased.left(3);
}

}  // namespace

QDate DateFromText(const QString& text) {
    static const QRegularExpression part(QStringLiteral("[A-Za-z]+|[0-9]+"));
    // The gap may also be empty, so parts that touch pass here; the separated flag sorts them out
    // later. Any other character refuses the whole text, such as the ":" of a time after the date.
    static const QRegularExpression gap(QStringLiteral("^[ ,./-]*$"));
    const QString t = text.trimmed();
    if (t.isEmpty()) return QDate();
    QVector<Token> tokens;
    int at = 0;
    auto it = part.globalMatch(t);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString between = t.mid(at, m.capturedStart() - at);
        if (!gap.match(between).hasMatch()) return QDate();
        Token token;
        token.text = m.captured();
        token.alpha = token.text.at(0).isLetter();
        token.separated = !between.isEmpty();
        tokens.append(token);
        at = m.capturedEnd();
    }
    if (!gap.match(t.mid(at)).hasMatch()) return QDate();
    // A fourth part is accepted only as a leading weekday name, and whether that weekday fits the
    // date is not tested.
    if (tokens.size() == 4 && tokens[0].alpha && isWeekdayName(tokens[0].text) && tokens[1].separated)
        tokens.removeFirst();
    if (tokens.size() != 3 || !tokens[1].separated || !tokens[2].separated) return QDate();
    const Token& a = tokens[0];
    const Token& b = tokens[1];
    const Token& c = tokens[2];
    if (c.alpha) return QDate();
    if (a.alpha && !b.alpha) return makeDate(yearOf(c.text), monthOfName(a.text), b.text);
    if (!a.alpha && b.alpha) return makeDate(yearOf(c.text), monthOfName(b.text), a.text);
    if (a.alpha || b.alpha) return QDate();
    // With the year first, a middle part of more than two digits is passed on as month 0, so that
    // makeDate refuses it.
    if (a.text.size() == 4) return makeDate(a.text.toInt(), b.text.size() <= 2 ? b.text.toInt() : 0, c.text);
    if (a.text.size() > 2) return QDate();
    // The month always comes first here: "13/1/99" is a null date and is not tried again as day
    // and month.
    return makeDate(yearOf(c.text), a.text.toInt(), b.text);
}

QString FormatDate(const QDate& date, const QString& format) {
    if (!date.isValid()) return QString();
    const QString named = format.trimmed().toLower();
    if (named == QLatin1String("short date") || named == QLatin1String("general date"))
        return QLocale().toString(date, QLocale::ShortFormat);
    if (named == QLatin1String("long date")) return QLocale().toString(date, QLocale::LongFormat);
    QString out;
    for (int i = 0; i < format.size();) {
        const QChar ch = format.at(i).toLower();
        // A run counts equal letters without regard to case. "mmm dd yyyy" for January 5, 1999
        // splits into "mmm", " ", "dd", " " and "yyyy" and gives "Jan 05 1999".
        int run = 1;
        while (i + run < format.size() && format.at(i + run).toLower() == ch) ++run;
        if (ch == u'd') {
            if (run == 1) out += QString::number(date.day());
            else if (run == 2) out += QString::number(date.day()).rightJustified(2, u'0');
            else out += englishWeekday(date.dayOfWeek(), run >= 4);
        } else if (ch == u'm') {
            if (run == 1) out += QString::number(date.month());
            else if (run == 2) out += QString::number(date.month()).rightJustified(2, u'0');
            else out += englishMonth(date.month(), run >= 4);
        } else if (ch == u'y') {
            if (run == 1) out += QString::number(date.dayOfYear());
            else if (run <= 3) out += QString::number(date.year() % 100).rightJustified(2, u'0');
            else out += QString::number(date.year()).rightJustified(4, u'0');
        } else {
            // Literals are copied from the original format, so they keep their case.
            out += format.mid(i, run);
        }
        i += run;
    }
    return out;
}

QString LongTimeText(const QTime& time) {
    QString pattern = QLocale().timeFormat(QLocale::LongFormat);
    // Qt's long format may end in a time-zone name ("t"); the program's time texts have none.
    pattern.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*$")));
    return QLocale().toString(time, pattern);
}

QString FormatTime(const QTime& time, const QString& format) {
    QString out;
    for (int i = 0; i < format.size();) {
        // Tested before the runs, since otherwise the marker would be copied out as literal text.
        if (format.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            out += time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            i += 5;
            continue;
        }
        const QChar ch = format.at(i).toLower();
        int run = 1;
        while (i + run < format.size() && format.at(i + run).toLower() == ch) ++run;
        auto two = [](int v) { return QString::number(v).rightJustified(2, u'0'); };
        if (ch == u'h') out += run == 1 ? QString::number(time.hour()) : two(time.hour());
        else if (ch == u'n') out += run == 1 ? QString::number(time.minute()) : two(time.minute());
        else if (ch == u's') out += run == 1 ? QString::number(time.second()) : two(time.second());
        else out += format.mid(i, run);
        i += run;
    }
    return out;
}

}  // namespace platform
