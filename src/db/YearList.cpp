#include "db/YearList.h"

#include <QHash>
#include <QSet>
#include <QStringTokenizer>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/MessageBoxes.h"
#include "app/RunNotices.h"
#include "db/BooksPagesCheck.h"
#include "db/EntityTable.h"
#include "db/SqlExecutor.h"
#include "platform/ReadCacheScope.h"

namespace db::entity {
namespace {

// The trimmed, non-empty elements of a list in stored order (views into the list: a list of thousands of elements is
// read without a copy of each).
template <typename Visit>
void forEachElement(const QString& yearList, Visit&& visit) {
    for (const QStringView part : QStringTokenizer(yearList, u'|')) {
        const QStringView element = part.trimmed();
        if (!element.isEmpty()) visit(element);
    }
}

bool isYear(QStringView element) {
    if (element.size() < 4 || element.at(0) < u'1' || element.at(0) > u'9') return false;
    for (int i = 1; i < 4; ++i)
        if (element.at(i) < u'0' || element.at(i) > u'9') return false;
    return true;
}

// The notices of an entity's list: none when nothing was passed over.
QStringList damageNotices(int16_t entityNo, const YearListReading& r) {
    QStringList notices;
    if (r.notYears.isEmpty() && r.repeated.isEmpty()) return notices;
    const QString list = QStringLiteral("The year list of \"%1\" holds ").arg(GetEntityName(entityNo).trimmed());
    const bool one = r.notYears.size() == 1;
    if (!r.notYears.isEmpty())
        notices << list + app::QuotedList(r.notYears) +
                       (one ? QStringLiteral(", which is no year: it is passed over.")
                            : QStringLiteral(", which are no years: they are passed over."));
    if (!r.repeated.isEmpty())
        notices << list + app::QuotedList(r.repeated) +
                       (r.repeated.size() == 1 ? QStringLiteral(" more than once: the year counts once.")
                                               : QStringLiteral(" more than once: each year counts once."));
    return notices;
}

// An element that is a year followed by more than a fiscal year's second year ("2008,2007,2006": years joined by
// another sign than "|") reads as its first year alone: the others would be left out without a word.
bool moreThanAYear(const QString& element) {
    if (element.size() == 4) return false;
    if (element.size() == 9 && element.at(4) == u'-' && isYear(element.mid(5))) return false;
    return true;
}

// The whole years from 1000 to 9999 for which the entity's rows of a table are stored, added to years: one read of
// the entity's rows (neither table's key leads with the year, so any read of their years passes over the entity's
// rows once). False when the read fails: that says nothing of the years (the readers of the year meet the failure
// with their own boxes).
bool addStoredYears(int16_t entityNo, const QString& table, QSet<int>& years) {
    platform::RecordSetPtr rs;
    long error = 0;
    ExecuteSQL(QStringLiteral("SELECT DISTINCT Yr FROM ") + table + QStringLiteral(" WHERE Entity_No = ") +
                   QString::number(entityNo) + QStringLiteral(" AND Yr > 999 AND Yr <= 9999"),
               rs, error, true);
    const bool read = error == 0 && rs && rs->isOpen();
    for (; read && !rs->eof(); rs->MoveNext()) {
        if (rs->Field(0).isNull()) continue;
        const double year = rs->Field(0).toDouble();
        // A fraction (2007.5) is no year.
        if (std::isfinite(year) && year == std::floor(year)) years.insert(static_cast<int>(year));
    }
    CloseRecordset(rs);
    return read;
}

// The years of a remembered fact, when it is what a read of the books writes: whole years from 1000 to 9999 (those
// addStoredYears takes), each once and rising, parted by one space. Anything else is no such fact: the books are read
// again.
std::optional<QSet<int>> rememberedYears(const QString& value) {
    QSet<int> years;
    if (value.isEmpty()) return years;
    int last = 0;
    for (const QString& text : value.split(QLatin1Char(' '))) {
        if (text.size() != 4 || !isYear(text)) return std::nullopt;
        const int year = text.toInt();
        if (year <= last) return std::nullopt;
        last = year;
        years.insert(year);
    }
    return years;
}

// The years the entity's transactions or balances are stored for. Reading them passes over every row the entity
// has, which a report of one year would otherwise never read: what was found is remembered for the books file as it
// is (db/BooksPagesCheck.h), so that later runs on unchanged books read nothing for it.
QSet<int> storedYearsOfEntity(int16_t entityNo) {
    const QString stamp = SettledBooksStamp();
    const QString key = QStringLiteral("stored years of entity %1").arg(entityNo);
    QSet<int> years;
    if (const std::optional<QString> remembered = RememberedBooksFact(stamp, key))
        if (const std::optional<QSet<int>> read = rememberedYears(*remembered)) return *read;
    bool transactionsRead = false, balancesRead = false;
    {
        UncheckedBooksReads yearsOnly;  // the years name a notice, never a figure
        transactionsRead = addStoredYears(entityNo, QStringLiteral("Transactions"), years);
        balancesRead = addStoredYears(entityNo, QStringLiteral("Balances"), years);
    }
    if (transactionsRead && balancesRead) {
        QList<int> ordered = years.values();
        std::sort(ordered.begin(), ordered.end());
        QStringList texts;
        for (const int year : ordered) texts << QString::number(year);
        RememberBooksFact(stamp, key, texts.join(QLatin1Char(' ')));
    }
    return years;
}

// The notices of an entity's years that the list leaves out although the books hold their rows: elements that hold
// more than a year, and the years it does not hold (an element lost: "2008||2006", "2008|2006", "2007|2006" for books
// of 2008 too, a list of "9999" alone) whose transactions or balances are stored, wherever in the list they would
// stand.
QStringList leftOutYearNotices(int16_t entityNo, const YearListReading& r) {
    QStringList notices;
    QStringList joined;
    QSet<int> listed;
    for (const QString& element : r.years) {
        listed.insert(ListedYear(element));
        if (moreThanAYear(element)) joined << element;
    }
    const QString list = QStringLiteral("The year list of \"%1\" ").arg(GetEntityName(entityNo).trimmed());
    for (const QString& element : joined)
        notices << list + QStringLiteral("holds \"%1\", which is more than a year: it reads as %2 alone, and the "
                                         "reports leave out the other years it names.")
                              .arg(element.left(40), element.left(4));
    // A list without a year runs nothing at all (the run says the entity has no years).
    if (listed.isEmpty()) return notices;
    QList<int> missing = storedYearsOfEntity(entityNo).subtract(listed).values();
    std::sort(missing.begin(), missing.end());
    QStringList stored;
    for (const int year : missing) stored << QString::number(year);
    if (!stored.isEmpty())
        notices << list + QStringLiteral("leaves out %1, though the books hold %2 transactions or balances: the "
                                         "reports leave %3 out.")
                              .arg(app::QuotedList(stored).remove(QLatin1Char('"')),
                                   stored.size() == 1 ? QStringLiteral("its") : QStringLiteral("their"),
                                   stored.size() == 1 ? QStringLiteral("the year") : QStringLiteral("those years"));
    return notices;
}

}  // namespace

QStringList YearListElements(const QString& yearList) {
    QStringList elements;
    QSet<QString> years;
    forEachElement(yearList, [&](QStringView element) {
        const QString year = element.left(4).toString();
        if (years.contains(year)) return;
        years.insert(year);
        elements << element.toString();
    });
    return elements;
}

int ListedYear(QStringView element) {
    int year = 0;
    for (int i = 0; i < 4 && i < element.size(); ++i) year = year * 10 + (element.at(i).unicode() - u'0');
    return year;
}

YearListReading ReadYearList(const QString& yearList) {
    YearListReading r;
    QSet<QString> strangers;
    // By year (1000 to 9999, the first four characters of an element that is a year): given, and told as repeated.
    std::vector<char> given(10000, 0), told(10000, 0);
    forEachElement(yearList, [&](QStringView element) {
        if (!isYear(element)) {
            const QString stranger = element.toString();
            if (!strangers.contains(stranger)) {
                strangers.insert(stranger);
                r.notYears << stranger;
            }
            return;
        }
        const int year = ListedYear(element);
        if (given[size_t(year)]) {
            if (!told[size_t(year)]) {
                told[size_t(year)] = 1;
                r.repeated << element.left(4).toString();
            }
            return;
        }
        given[size_t(year)] = 1;
        r.years << element.toString();
    });
    return r;
}

const YearListReading& RunYearList(int16_t entityNo) {
    struct Memo {
        quint64 run = 0;
        QHash<int16_t, YearListReading> readings;
    };
    static Memo memo;
    static YearListReading outside;
    const quint64 run = platform::ReadCacheScope::run();
    if (run == 0) {
        QString list;
        GetEntityYearList(entityNo, list);
        outside = ReadYearList(list);
        return outside;
    }
    if (memo.run != run) {
        memo.run = run;
        memo.readings.clear();
    }
    if (const auto found = memo.readings.constFind(entityNo); found != memo.readings.constEnd()) return *found;
    QString list;
    GetEntityYearList(entityNo, list);
    YearListReading reading = ReadYearList(list);
    for (const QString& notice : damageNotices(entityNo, reading)) app::AddRunNotice(notice);
    for (const QString& notice : leftOutYearNotices(entityNo, reading)) app::AddRunNotice(notice);
    return *memo.readings.insert(entityNo, std::move(reading));
}

std::optional<int16_t> YearOfElement(double value, const QString& element) {
    const double year = std::nearbyint(value);
    if (std::isfinite(year) && year >= -32768 && year <= 32767) return static_cast<int16_t>(year);
    app::PlainBox(QStringLiteral("Year invalid in the year list:") + QLatin1Char(' ') + element);
    return std::nullopt;
}

}  // namespace db::entity
