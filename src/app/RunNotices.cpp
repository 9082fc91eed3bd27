#include "app/RunNotices.h"

#include <QSet>

#include "platform/ReadCacheScope.h"

namespace app {
namespace {

struct Notices {
    QStringList list;
    QStringList sources;  // for each notice of the list: "" for the books, else the file it is on
    QSet<QString> seen;   // a notice asked for at every row costs no walk over the list
};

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

}  // namespace

void AddRunNotice(const QString& text) { add(QString(), text); }

void AddFileRunNotice(const QString& file, const QString& text) { add(file, text); }

void ClearRunNotices() {
    notices().list.clear();
    notices().sources.clear();
    notices().seen.clear();
}

QStringList RunNotices() { return notices().list; }

QStringList BooksRunNotices() { return from(QString()); }

QStringList RunNoticeFiles() {
    QStringList files;
    for (const QString& source : notices().sources)
        if (!source.isEmpty() && !files.contains(source)) files << source;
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
