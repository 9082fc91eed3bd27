#include "app/RunNotices.h"

#include <QSet>

#include "platform/ReadCacheScope.h"

namespace app {
namespace {

struct Notices {
    QStringList list;
    QSet<QString> seen;  // a notice asked for at every row costs no walk over the list
};

Notices& notices() {
    static Notices n;
    return n;
}

}  // namespace

void AddRunNotice(const QString& text) {
    if (text.isEmpty()) return;  // nothing to tell
    Notices& n = notices();
    if (n.seen.contains(text)) return;
    n.seen.insert(text);
    n.list << text;
}

void ClearRunNotices() {
    notices().list.clear();
    notices().seen.clear();
}

QStringList RunNotices() { return notices().list; }

// A report run is the one holder of a read-cache scope: its number is the run's.
bool InReportRun() { return platform::ReadCacheScope::run() != 0; }

QString QuotedList(const QStringList& texts, int shown) {
    QStringList quoted;
    for (int i = 0; i < texts.size() && i < shown; ++i) quoted << QLatin1Char('"') + texts.at(i) + QLatin1Char('"');
    if (texts.size() > shown) quoted << QStringLiteral("%1 more").arg(texts.size() - shown);
    if (quoted.size() < 2) return quoted.value(0);
    const QString last = quoted.takeLast();
    return quoted.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

}  // namespace app
