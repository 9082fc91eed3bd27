/*
 * Keeps a numbered menu of recently run reports in which the caption text itself is the stored
 * data: an entry is wrapped with its number and shortcut for display and cut out again when it is
 * compared, moved or saved. LoadRecentReports fills the menu from the settings file,
 * AddRecentReport and RemoveRecentCustomReport rearrange it in memory, and SaveRecentReports
 * writes it back. Beside each caption travels a RecentRun, turned to and from one line of text,
 * which decides whether two runs of a title share an item and how they are told apart.
 */
#include "report/RecentReports.h"

#include <QUrl>
#include <vector>

#include "app/CommonArea.h"
#include "app/DateTexts.h"
#include "app/MainSettingsFile.h"
#include "app/PeriodRanges.h"
#include "platform/ProfileStrings.h"

namespace report {

namespace {
// The same number in key and runKey is what pairs an entry with its run in the file.
QString key(int i) { return QStringLiteral("RecentFile") + QString::number(i); }
QString runKey(int i) { return QStringLiteral("RecentRun") + QString::number(i); }

// Pairs are replaced from the left and not rescanned, so "&&&&" becomes "&&" and a lone "&" stays.
QString singleAmpersands(QString text) { return text.replace(QStringLiteral("&&"), QStringLiteral("&")); }

// Moves items from..to-1 down one place (item k+1 gets item k's entry), rebuilding their captions.
void ShiftRecentItemsDown(RecentMenu& menu, int from, int to) {
    // Runs from the bottom up so that each item is read before it is overwritten. Item `to` is
    // written, so `to` may be at most kItems; visibility is not moved and is left to the caller.
    for (int k = to - 1; k >= from; --k) {
        menu.items[static_cast<size_t>(k + 1)].caption =
            RecentItemCaption(k + 1, RecentItemEntry(menu.items[static_cast<size_t>(k)].caption));
        menu.items[static_cast<size_t>(k + 1)].run = menu.items[static_cast<size_t>(k)].run;
    }
}
}  // namespace

namespace {
// The mark of the form with the boxes (the older form starts with the group number).
const QString kRunFormat = QStringLiteral("v2");
// A ";" becomes "%3B" and characters outside ASCII become percent codes, so the result survives
// both the field split and the Latin-1 conversion.
QString encoded(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }
QString decoded(const QString& text) { return QUrl::fromPercentEncoding(text.toLatin1()); }

// The whole numbers at fields[from..from+count): false when one is not a number.
bool readNumbers(const QStringList& fields, int from, int count, std::vector<long>& values) {
    values.clear();
    for (int i = from; i < from + count; ++i) {
        bool ok = false;
        values.push_back(fields[i].trimmed().toLong(&ok));
        // An empty field counts as not a number too; values then holds only the fields read so
        // far, so callers must drop it.
        if (!ok) return false;
    }
    return true;
}

// group, report, custom, choice and the words from values[0..].
bool takeRunNumbers(const std::vector<long>& values, RecentRun& run) {
    // Needs 4 plus the number of words in values. The group and choice are checked before run is
    // touched; the report number is taken unchecked.
    if (values[0] < 1 || values[0] > 12 || values[3] < 0 || values[3] > 2) return false;
    run.group = int(values[0]);
    run.reportNo = int(values[1]);
    run.custom = values[2] != 0;
    run.choice = int(values[3]);
    for (size_t w = 0; w < run.words.size(); ++w) run.words[w] = int(values[4 + w]);
    return true;
}
}  // namespace

QString RecentRunText(const RecentRun& run) {
    // The empty text is what clears the run's key when SaveRecentReports writes an item without a
    // stored run.
    if (!run.stored()) return QString();
    QStringList fields{kRunFormat, QString::number(run.group), QString::number(run.reportNo),
                       QString::number(run.custom ? 1 : 0), QString::number(run.choice)};
    for (int w : run.words) fields << QString::number(w);
    fields << QString::number(run.journalKind) << QString::number(run.journalAccount) << encoded(run.name)
           << encoded(run.account) << encoded(run.payee) << encoded(run.calendar);
    return fields.join(QLatin1Char(';'));
}

bool ParseRecentRun(const QString& text, RecentRun& run) {
    // Emptied first and filled only at the end from `parsed`, so a text rejected halfway leaves no
    // mixture of old and new fields.
    run = {};
    const int words = static_cast<int>(kRecentRunWords.size());
    const QStringList fields = text.split(QLatin1Char(';'));
    std::vector<long> values;
    RecentRun parsed;
    // With 11 words this is 21 fields: the mark, 4 numbers, the words, 2 journal numbers and 3
    // texts. The calendar makes 22.
    const int withoutCalendar = 1 + 4 + words + 2 + 3;
    if ((fields.size() == withoutCalendar || fields.size() == withoutCalendar + 1) && fields[0].trimmed() == kRunFormat) {
        // Reading starts after the mark, so values[0] is the group, values[4] the first word, and
        // with 11 words values[15] and values[16] are the journal kind and account.
        if (!readNumbers(fields, 1, 4 + words + 2, values) || !takeRunNumbers(values, parsed)) return false;
        parsed.journalKind = int(values[size_t(4 + words)]);
        parsed.journalAccount = values[size_t(4 + words + 1)];
        const int texts = 1 + 4 + words + 2;
        parsed.name = decoded(fields[texts]);
        parsed.account = decoded(fields[texts + 1]);
        parsed.payee = decoded(fields[texts + 2]);
        if (fields.size() > withoutCalendar) parsed.calendar = decoded(fields[texts + 3]);
    } else {
        // The older form: the name last and as it stands (it may hold ";").
        if (fields.size() < 4 + words + 1) return false;
        // A text marked "v2" with another number of fields also lands here and fails, because its
        // first field is not a number.
        if (!readNumbers(fields, 0, 4 + words, values) || !takeRunNumbers(values, parsed)) return false;
        parsed.name = fields.mid(4 + words).join(QLatin1Char(';'));
    }
    // Checked for both forms; the older one has no journal kind and passes with 0.
    if (parsed.journalKind < 0 || parsed.journalKind > 13) return false;
    run = parsed;
    return true;
}

void MoveRecentRunMonths(RecentRun& run, const QString& calendar) {
    const QString from = run.calendar.left(36), to = calendar.left(36);
    auto known = [](const QString& months) {
        return months.size() == 36 && months.contains(QLatin1String("Jan")) && months.contains(QLatin1String("Dec"));
    };
    // Both calendars must be 36 characters with "Jan" and "Dec" in them; otherwise a month number
    // cannot be tied to a name, and the run stays as it is.
    if (!known(from) || !known(to) || from == to) return;
    for (size_t w = 0; w < kRecentRunWords.size(); ++w) {
        const int word = kRecentRunWords[w];
        // Only these three words hold months of the fiscal year; the year and date words are left
        // alone.
        if (word != 99 && word != 101 && word != 107) continue;
        const int month = run.words[w];
        if (month < 1 || month > 12) continue;
        // With a year from July, month 6 is "Dec" at offset 15; in a calendar from January "Dec"
        // is at 33, which gives month 12.
        const qsizetype at = to.indexOf(from.mid((month - 1) * 3, 3));
        // The remainder test refuses a match that straddles two neighbouring month names; the word
        // then keeps its number.
        if (at >= 0 && at % 3 == 0) run.words[w] = int(at / 3) + 1;
    }
    // Records the calendar the words now follow, so a second call with the same one does not move
    // them again.
    run.calendar = to;
}

QString RecentListFile() { return QStringLiteral("QXWIN.INI"); }
QString RecentSection() { return QStringLiteral("Report Group:File Menu"); }

QString GroupNameFromCaption(const QString& caption) { return singleAmpersands(caption.mid(3)); }

QString RecentItemCaption(int i, const QString& entry) {
    QString shown;
    for (int k = 0; k < entry.size(); ++k) {
        shown += entry[k];
        // The menu would take a single "&" as a shortcut mark, so "A & B" is stored as "A && B".
        if (entry[k] == QLatin1Char('&') && k + 1 < entry.size()) shown += QLatin1Char('&');
    }
    const QString n = QString::number(i);
    // The frame is 3 characters before the entry and 7 after it, which RecentItemEntry relies on.
    // This holds only while i has one digit.
    return QLatin1Char('&') + n + QLatin1Char(' ') + shown + QLatin1Char('\t') + QStringLiteral("Ctrl+") + n;
}

QString RecentItemEntry(const QString& caption) {
    // The frame alone is 10 characters, so anything shorter than 11 holds no entry. The cut goes
    // by position and does not check that the frame is there.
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
            // Caption and run stay as they were; only visibility tells that the item is not in the
            // list.
            item.visible = false;
        } else {
            item.caption = RecentItemCaption(i, value);
            item.visible = true;
            // The result is not needed: a missing or unreadable run leaves item.run not stored,
            // and the item still shows by its entry.
            ParseRecentRun(app::settings::ReadSuiteIni(RecentSection(), runKey(i)), item.run);
        }
    }
    // Only ever switches the two on; with item 1 hidden they keep the state they had.
    if (menu.items[1].visible) {
        menu.items[0].visible = true;
        menu.clearVisible = true;
    }
}

namespace {
// The positions in kRecentRunWords of the dates a group's reports read.
std::vector<size_t> DateWordsOfGroup(int group) {
    // These are positions in the array, not the word numbers: 8 stands for word 107, for example.
    // An unknown group gives no positions, so SameRecentRun compares no dates for it.
    switch (group) {
    case 1: case 2: case 3: case 4: case 11: return {8, 9, 10};  // month, from year, to year
    case 5: case 6: case 7: return {0, 1};                        // the date range (else the period range)
    case 10: return {2, 3, 4, 5};                                 // the period range
    case 8: case 9: case 12: return {6, 7};                       // the year range
    default: return {};
    }
}

int Word(const RecentRun& run, size_t at) { return run.words[at]; }

// The text inside a range button's caption's parentheses: "Jun 07 - 07" of "&Month && Year (Jun 07 - 07)...".
QString WithinParentheses(const QString& caption) {
    // Takes the first "(" and the last ")", so parentheses inside the range text stay in it.
    const qsizetype open = caption.indexOf(QLatin1Char('(')), close = caption.lastIndexOf(QLatin1Char(')'));
    return open >= 0 && close > open ? caption.mid(open + 1, close - open - 1).trimmed() : QString();
}

QString PeriodRangeOfRun(const RecentRun& run) {
    // Positions 2 and 4 are the from and to months. Both must be 1 to 12 before the caption is
    // built; words left at 0 give no text.
    if (Word(run, 2) < 1 || Word(run, 2) > 12 || Word(run, 4) < 1 || Word(run, 4) > 12) return QString();
    return WithinParentheses(
        app::PeriodRangeCaption(GLOBAL.sMonthNames, Word(run, 2), Word(run, 3), Word(run, 4), Word(run, 5)));
}

QString DatesOfRun(const RecentRun& run) {
    const QString& names = GLOBAL.sMonthNames;
    switch (run.group) {
    case 1: case 2: case 3: case 4: case 11:
        if (Word(run, 8) < 1 || Word(run, 8) > 12) return QString();
        return singleAmpersands(WithinParentheses(app::MonthYearCaption(names, Word(run, 8), Word(run, 9), Word(run, 10))));
    case 5: case 6: case 7: {
        // Without typed dates the report runs over the period range (a drill-down's months, for one).
        if (Word(run, 0) == 0) return PeriodRangeOfRun(run);
        // The date text is tidied of extra spaces, so equal days compare equal and show once
        // instead of as a range.
        const QString from = app::DateWordText(int16_t(Word(run, 0))).simplified();
        const QString to = app::DateWordText(int16_t(Word(run, 1))).simplified();
        return from == to ? from : from + QStringLiteral(" - ") + to;
    }
    case 10: return PeriodRangeOfRun(run);
    case 8: case 9: case 12:
        if (Word(run, 6) == 0) return QString();
        return Word(run, 6) == Word(run, 7) ? QString::number(Word(run, 6))
                                            : QString::number(Word(run, 6)) + QStringLiteral(" - ") +
                                                  QString::number(Word(run, 7));
    default: return QString();
    }
}
}  // namespace

bool SameRecentRun(const RecentRun& a, const RecentRun& b) {
    // This makes the comparison loose: one run without details matches two runs that differ from
    // each other, so the order in which items are tried matters to AddRecentReport.
    if (!a.stored() || !b.stored()) return true;
    if (a.group != b.group || a.reportNo != b.reportNo || a.custom != b.custom || a.choice != b.choice) return false;
    if (a.name.compare(b.name, Qt::CaseInsensitive) != 0) return false;
    if (a.journalKind != b.journalKind || a.journalAccount != b.journalAccount) return false;
    if (a.account.compare(b.account, Qt::CaseInsensitive) != 0) return false;
    if (a.payee.compare(b.payee, Qt::CaseInsensitive) != 0) return false;
    // Two runs of group 8, for instance, are compared by positions 6 and 7 only; different month
    // words do not separate them.
    for (size_t at : DateWordsOfGroup(a.group))
        if (a.words[at] != b.words[at]) return false;
    // A transactions report without typed dates reads the period range: two such runs of other months (two
    // drill-downs of one account from other columns or years) are two runs.
    if (a.group >= 5 && a.group <= 7 && a.words[0] == 0)
        for (size_t at : {size_t(2), size_t(3), size_t(4), size_t(5)})
            if (a.words[at] != b.words[at]) return false;
    return true;
}

QString RecentRunSubject(const RecentRun& run) {
    if (!run.stored()) return QString();
    QStringList parts;
    if (!run.name.trimmed().isEmpty()) parts << run.name.trimmed();
    if (!run.account.isEmpty()) parts << run.account;
    if (!run.payee.isEmpty()) parts << run.payee;
    // Empty parts are left out, so no stray commas appear; a run with nothing to tell gives an
    // empty text, and the caption is then shown unchanged.
    if (const QString dates = DatesOfRun(run); !dates.isEmpty()) parts << dates;
    return parts.join(QStringLiteral(", "));
}

QString RecentItemShownText(const RecentMenu& menu, int i) {
    if (i < 1 || i > kItems) return QString();
    const RecentItem& item = menu.items[static_cast<size_t>(i)];
    const QString entry = RecentItemEntry(item.caption);
    bool shared = false;
    for (int k = 1; k <= kItems && !shared; ++k) {
        const RecentItem& other = menu.items[static_cast<size_t>(k)];
        // Hidden items do not count, since their old captions are not on the menu. Letter case is
        // ignored, as in AddRecentReport.
        shared = k != i && other.visible && RecentItemEntry(other.caption).compare(entry, Qt::CaseInsensitive) == 0;
    }
    const QString subject = RecentRunSubject(item.run);
    const qsizetype tab = item.caption.lastIndexOf(QLatin1Char('\t'));
    if (!shared || subject.isEmpty() || tab < 0) return item.caption;
    QString shown = subject;
    // Here a final "&" is doubled as well, because a ")" follows it.
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // The subject goes before the tab so that the shortcut column stays intact. This text is for
    // display only: RecentItemEntry would take the subject as part of the entry.
    return item.caption.left(tab) + QStringLiteral(" (") + shown + QLatin1Char(')') + item.caption.mid(tab);
}

int RemoveRecentCustomReport(RecentMenu& menu, int group, const QString& groupName, const QString& title) {
    std::vector<RecentItem> kept;
    int dropped = 0;
    for (int k = 1; k <= kItems; ++k) {
        const RecentItem& item = menu.items[static_cast<size_t>(k)];
        // The list is taken to end at the first hidden item; what follows is leftover captions.
        if (!item.visible) break;
        QString itemGroup, itemReport;
        const bool named = SplitRecentEntry(RecentItemEntry(item.caption), itemGroup, itemReport) &&
                           itemReport.compare(title, Qt::CaseInsensitive) == 0;
        // A stored run decides by group number and the custom flag, so a built-in report of the
        // same title stays. Without a run only the names can be compared.
        const bool ofGroup = item.run.stored() ? item.run.group == group && item.run.custom
                                               : itemGroup.compare(groupName, Qt::CaseInsensitive) == 0;
        if (named && ofGroup) {
            ++dropped;
            continue;
        }
        // Copies are kept, so rewriting the menu below cannot overwrite an item still to be moved.
        kept.push_back(item);
    }
    if (dropped == 0) return 0;
    for (int k = 1; k <= kItems; ++k) {
        RecentItem& item = menu.items[static_cast<size_t>(k)];
        // With items 1 to 4 shown and item 2 dropped, 3 and 4 become 2 and 3 with new numbers in
        // their captions, and item 4 is hidden.
        if (size_t(k) <= kept.size()) {
            item.run = kept[size_t(k - 1)].run;
            item.caption = RecentItemCaption(k, RecentItemEntry(kept[size_t(k - 1)].caption));
            item.visible = true;
        } else {
            item.visible = false;
        }
    }
    if (kept.empty()) menu.items[0].visible = false;
    return dropped;
}

void AddRecentReport(RecentMenu& menu, const QString& entry, const RecentRun& run) {
    int shown = 0;
    for (int k = 1; k <= kItems; ++k) {
        const RecentItem& item = menu.items[static_cast<size_t>(k)];
        if (!item.visible) break;
        ++shown;
        if (RecentItemEntry(item.caption).compare(entry, Qt::CaseInsensitive) != 0) continue;
        // Same title but another run: the search goes on, since a later item may be the matching
        // one.
        if (!SameRecentRun(item.run, run)) continue;
        if (k == 1) {  // already first: the stored letter case stays, the run is the latest
            // A run without details does not wipe out those already stored.
            if (run.stored()) menu.items[1].run = run;
            return;
        }
        // For a match at item 4, items 1 to 3 move to 2 to 4 over the old copy; items from 5 on
        // stay put.
        ShiftRecentItemsDown(menu, 1, k);
        menu.items[1].caption = RecentItemCaption(1, entry);
        menu.items[1].run = run;
        return;
    }
    if (shown == kItems) {
        // Items 1 to 8 move to 2 to 9, and the old ninth is overwritten.
        ShiftRecentItemsDown(menu, 1, kItems);
    } else {
        if (shown == 0) {
            menu.items[0].visible = true;
            menu.clearVisible = true;
        }
        // With three shown, they move to 2 to 4 and item 4 becomes visible. With none shown the
        // shift does nothing and item 1 is the one made visible.
        ShiftRecentItemsDown(menu, 1, shown + 1);
        menu.items[static_cast<size_t>(shown + 1)].visible = true;
    }
    menu.items[1].caption = RecentItemCaption(1, entry);
    menu.items[1].run = run;
    menu.items[1].visible = true;
}

void SaveRecentReports(const RecentMenu& menu) {
    // The list is written whole or not at all: an item's caption never pairs with another item's run.
    platform::SettingsWriteBatch batch;
    for (int i = 1; i <= kItems; ++i) {
        const RecentItem& item = menu.items[static_cast<size_t>(i)];
        const QString entry = RecentItemEntry(item.caption);
        // A shown item whose caption yields no entry meets neither branch, so its two keys are
        // left as they are.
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
    // Covers the separator, item 0, too. Only the model changes; the file follows when
    // SaveRecentReports is called.
    for (RecentItem& item : menu.items) item.visible = false;
    menu.clearVisible = false;
}

bool SplitRecentEntry(const QString& entry, QString& groupName, QString& reportName) {
    // Splits at the first ": ", so a report name may hold another one but a group name may not.
    // Without a match the two outputs are left untouched.
    const qsizetype at = entry.indexOf(QStringLiteral(": "));
    if (at < 0) return false;
    groupName = entry.left(at);
    reportName = entry.mid(at + 2);
    return true;
}

}  // namespace report
