#include "report/RecentReports.h"

#include <vector>

#include "app/MainSettingsFile.h"

namespace report {

namespace {
QString key(int i) { return QStringLiteral("RecentFile") + QString::number(i); }
QString runKey(int i) { return QStringLiteral("RecentRun") + QString::number(i); }

QString singleAmpersands(QString text) { return text.replace(QStringLiteral("&&"), QStringLiteral("&")); }

// Moves items from..to-1 down one place (item k+1 gets item k's entry), rebuilding their captions.
void ShiftRecentItemsDown(RecentMenu& menu, int from, int to) {
    for (int k = to - 1; k >= from; --k) {
        menu.items[static_cast<size_t>(k + 1)].caption =
            RecentItemCaption(k + 1, RecentItemEntry(menu.items[static_cast<size_t>(k)].caption));
        menu.items[static_cast<size_t>(k + 1)].run = menu.items[static_cast<size_t>(k)].run;
    }
}
}  // namespace

QString RecentRunText(const RecentRun& run) {
    if (!run.stored()) return QString();
    QStringList fields{QString::number(run.group), QString::number(run.reportNo), QString::number(run.custom ? 1 : 0),
                       QString::number(run.choice)};
    for (int w : run.words) fields << QString::number(w);
    fields << run.name;  // last: a name may hold ";"
    return fields.join(QLatin1Char(';'));
}

bool ParseRecentRun(const QString& text, RecentRun& run) {
    run = {};
    const int numbers = 4 + static_cast<int>(kRecentRunWords.size());
    const QStringList fields = text.split(QLatin1Char(';'));
    if (fields.size() < numbers + 1) return false;
    std::vector<int> values;
    for (int i = 0; i < numbers; ++i) {
        bool ok = false;
        values.push_back(fields[i].trimmed().toInt(&ok));
        if (!ok) return false;
    }
    if (values[0] < 1 || values[0] > 12 || values[3] < 0 || values[3] > 2) return false;
    RecentRun parsed;
    parsed.group = values[0];
    parsed.reportNo = values[1];
    parsed.custom = values[2] != 0;
    parsed.choice = values[3];
    for (size_t w = 0; w < parsed.words.size(); ++w) parsed.words[w] = values[4 + w];
    parsed.name = fields.mid(numbers).join(QLatin1Char(';'));
    run = parsed;
    return true;
}

QString RecentListFile() { return QStringLiteral("QXWIN.INI"); }
QString RecentSection() { return QStringLiteral("Report Group:File Menu"); }

QString GroupNameFromCaption(const QString& caption) { return singleAmpersands(caption.mid(3)); }

QString RecentItemCaption(int i, const QString& entry) {
    QString shown;
    for (int k = 0; k < entry.size(); ++k) {
        shown += entry[k];
        if (entry[k] == QLatin1Char('&') && k + 1 < entry.size()) shown += QLatin1Char('&');
    }
    const QString n = QString::number(i);
    return QLatin1Char('&') + n + QLatin1Char(' ') + shown + QLatin1Char('\t') + QStringLiteral("Ctrl+") + n;
}

QString RecentItemEntry(const QString& caption) {
    if (caption.size() < 11) return QString();
    return singleAmpersands(caption.mid(3, caption.size() - 10));
}

QStringList RecentMenu::visibleEntries() const {
    QStringList out;
    for (int i = 1; i <= kItems; ++i)
        if (items[static_cast<size_t>(i)].visible) out << RecentItemEntry(items[static_cast<size_t>(i)].caption);
    return out;
}

void LoadRecentReports(RecentMenu& menu) {
    for (int i = 1; i <= kItems; ++i) {
        RecentItem& item = menu.items[static_cast<size_t>(i)];
        const QString value = app::settings::ReadSuiteIni(RecentSection(), key(i));
        if (value.isEmpty()) {
            item.visible = false;
        } else {
            item.caption = RecentItemCaption(i, value);
            item.visible = true;
            ParseRecentRun(app::settings::ReadSuiteIni(RecentSection(), runKey(i)), item.run);
        }
    }
    if (menu.items[1].visible) {
        menu.items[0].visible = true;
        menu.clearVisible = true;
    }
}

void AddRecentReport(RecentMenu& menu, const QString& entry, const RecentRun& run) {
    int shown = 0;
    for (int k = 1; k <= kItems; ++k) {
        const RecentItem& item = menu.items[static_cast<size_t>(k)];
        if (!item.visible) break;
        ++shown;
        if (RecentItemEntry(item.caption).compare(entry, Qt::CaseInsensitive) != 0) continue;
        if (k == 1) {  // already first: the stored letter case stays, the run is the latest
            if (run.stored()) menu.items[1].run = run;
            return;
        }
        ShiftRecentItemsDown(menu, 1, k);
        menu.items[1].caption = RecentItemCaption(1, entry);
        menu.items[1].run = run;
        return;
    }
    if (shown == kItems) {
        ShiftRecentItemsDown(menu, 1, kItems);
    } else {
        if (shown == 0) {
            menu.items[0].visible = true;
            menu.clearVisible = true;
        }
        ShiftRecentItemsDown(menu, 1, shown + 1);
        menu.items[static_cast<size_t>(shown + 1)].visible = true;
    }
    menu.items[1].caption = RecentItemCaption(1, entry);
    menu.items[1].run = run;
    menu.items[1].visible = true;
}

void SaveRecentReports(const RecentMenu& menu) {
    for (int i = 1; i <= kItems; ++i) {
        const RecentItem& item = menu.items[static_cast<size_t>(i)];
        const QString entry = RecentItemEntry(item.caption);
        if (item.visible && !entry.isEmpty()) {
            app::settings::WriteSuiteIni(RecentSection(), key(i), entry);
            app::settings::WriteSuiteIni(RecentSection(), runKey(i), RecentRunText(item.run));
        } else if (!item.visible) {
            app::settings::WriteSuiteIni(RecentSection(), key(i), QString());
            app::settings::WriteSuiteIni(RecentSection(), runKey(i), QString());
        }
    }
}

void ClearRecentReports(RecentMenu& menu) {
    for (RecentItem& item : menu.items) item.visible = false;
    menu.clearVisible = false;
}

bool SplitRecentEntry(const QString& entry, QString& groupName, QString& reportName) {
    const qsizetype at = entry.indexOf(QStringLiteral(": "));
    if (at < 0) return false;
    groupName = entry.left(at);
    reportName = entry.mid(at + 2);
    return true;
}

}  // namespace report
