#include "app/RunNotices.h"

#include <QHash>
#include <QSet>

#include <algorithm>

#include "platform/ReadCacheScope.h"

namespace app {
namespace {

// The years told of in one series of alike notices (AddYearRunNotice).
struct YearSeries {
    QSet<int> years;
    int first = 0, last = 0;
    QStringList texts;  // the notices told each on its own, while the series is short
    QString folded;     // the one notice of the whole series, once it is long
};

struct Notices {
    QStringList list;
    QStringList sources;  // for each notice of the list: "" for the books, else the file it is on
    QSet<QString> seen;   // a notice asked for at every row costs no walk over the list
    QHash<QString, YearSeries> series;
};

// The source of the notices on a family run's members and ownership (no file's name starts with a control character).
const QString kFamilySource = QStringLiteral("\x01family");

Notices& notices() {
    static Notices n;
    return n;
}

void add(const QString& source, const QString& text) {
    if (text.isEmpty()) return;  // nothing to tell
    Notices& n = notices();
    if (n.seen.contains(text)) return;
    n.seen.insert(text);
    n.list << text;
    n.sources << source;
}

QStringList from(const QString& source) {
    const Notices& n = notices();
    QStringList texts;
    for (qsizetype i = 0; i < n.list.size(); ++i)
        if (n.sources.at(i) == source) texts << n.list.at(i);
    return texts;
}

// Puts `text` in the place of the notice `old` (the books' own), or adds it when `old` is not there.
void replaceNotice(const QString& source, const QString& old, const QString& text) {
    Notices& n = notices();
    const qsizetype at = n.list.indexOf(old);
    if (at < 0 || n.seen.contains(text)) return add(source, text);
    n.seen.remove(old);
    n.seen.insert(text);
    n.list[at] = text;
}

void removeNotice(const QString& text) {
    Notices& n = notices();
    const qsizetype at = n.list.indexOf(text);
    if (at < 0) return;
    n.seen.remove(text);
    n.list.removeAt(at);
    n.sources.removeAt(at);
}

// The years of a series at once: each text is made only while the series is short, the folded one once.
void addYearNotices(const QString& source, const QString& series, const QList<int>& years,
                    const std::function<QString(int year)>& text,
                    const std::function<QString(int count, int first, int last)>& folded) {
    YearSeries& s = notices().series[series];
    QList<int> added;
    for (const int year : years) {
        if (s.years.contains(year)) continue;
        s.years.insert(year);
        s.first = s.years.size() == 1 ? year : std::min(s.first, year);
        s.last = s.years.size() == 1 ? year : std::max(s.last, year);
        added << year;
    }
    if (added.isEmpty()) return;
    if (s.years.size() <= kShownYearNotices) {
        for (const int year : added) {
            s.texts << text(year);
            add(source, s.texts.back());
        }
        return;
    }
    const QString whole = folded(static_cast<int>(s.years.size()), s.first, s.last);
    replaceNotice(source, s.folded.isEmpty() ? s.texts.value(0) : s.folded, whole);
    for (qsizetype i = 1; i < s.texts.size(); ++i) removeNotice(s.texts.at(i));
    s.texts.clear();
    s.folded = whole;
}

void addYearNotice(const QString& source, const QString& series, int year, const QString& text,
                   const std::function<QString(int count, int first, int last)>& folded) {
    addYearNotices(source, series, {year}, [&text](int) { return text; }, folded);
}

}  // namespace

void AddYearRunNotice(const QString& series, int year, const QString& text,
                      const std::function<QString(int count, int first, int last)>& folded) {
    addYearNotice(QString(), series, year, text, folded);
}

void AddYearRunNotices(const QString& series, const QList<int>& years, const std::function<QString(int year)>& text,
                       const std::function<QString(int count, int first, int last)>& folded) {
    addYearNotices(QString(), series, years, text, folded);
}

void AddFamilyRunNotice(const QString& text) { add(kFamilySource, text); }

void AddFamilyYearRunNotice(const QString& series, int year, const QString& text,
                            const std::function<QString(int count, int first, int last)>& folded) {
    addYearNotice(kFamilySource, series, year, text, folded);
}

void AddRunNotice(const QString& text) { add(QString(), text); }

void AddFileRunNotice(const QString& file, const QString& text) { add(file, text); }

void ClearRunNotices() {
    notices().list.clear();
    notices().sources.clear();
    notices().seen.clear();
    notices().series.clear();
}

QStringList RunNotices() { return notices().list; }

QStringList BooksRunNotices() { return from(QString()); }

QStringList FamilyRunNotices() { return from(kFamilySource); }

QStringList RunNoticeFiles() {
    QStringList files;
    for (const QString& source : notices().sources)
        if (!source.isEmpty() && source != kFamilySource && !files.contains(source)) files << source;
    return files;
}

QStringList FileRunNotices(const QString& file) { return file.isEmpty() ? QStringList() : from(file); }

// A report run is the one holder of a read-cache scope: its number is the run's.
bool InReportRun() { return platform::ReadCacheScope::run() != 0; }

QString QuotedList(const QStringList& texts, int shown) {
    QStringList quoted;
    for (int i = 0; i < texts.size() && i < shown; ++i) quoted << QLatin1Char('"') + texts.at(i) + QLatin1Char('"');
    if (texts.size() > shown) quoted << QStringLiteral("%1 more").arg(texts.size() - shown);
    return JoinedList(quoted);
}

QString JoinedList(const QStringList& texts) {
    if (texts.size() < 2) return texts.value(0);
    return texts.mid(0, texts.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + texts.last();
}

}  // namespace app
