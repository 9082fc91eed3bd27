/*
 * Keeps the user's custom reports as numbered entries in a settings file section for each report
 * group, and holds the file, the report on screen and the selection dialog's list in step. The add
 * and delete commands check the user's right, ask, write the file through the entry and section
 * helpers, and then update the dialog's list if it shows the same group. The dialog is reached
 * through callbacks in the common area that may be unset, so each is tested before its call.
 * Reading stops at the first blank title, so the entries of a section must stay numbered without
 * gaps.
 */
#include "report/CustomReports.h"

#include <utility>

#include "app/CommonArea.h"
#include "app/IniFiles.h"
#include "app/MessageBoxes.h"
#include "app/SelectionLists.h"
#include "app/StringHelpers.h"
#include "platform/NumberFormat.h"
#include "platform/UiService.h"
#include "report/ReportGridInterface.h"
#include "report/ReportHeading.h"
#include "report/ReportServices.h"
#include "report/ReportSettingsFile.h"
#include "users/UserProfiles.h"

namespace report {

namespace {
QString Key(int i) { return QStringLiteral("Report%1").arg(i); }
QString JtitleKey(int i) { return QStringLiteral("Report%1Jtitle").arg(i); }
const QString kCrLf = QStringLiteral("\r\n");

// With no callback set the list counts as empty, so the name check finds no built-in title and the
// removal of a line does nothing.
QStringList ListLines() {
    return GLOBAL.Rpt.ReportListLines ? GLOBAL.Rpt.ReportListLines() : QStringList();
}

int ShownReportGroup() { return GLOBAL.Rpt.SelectedReportGroup ? GLOBAL.Rpt.SelectedReportGroup() : 0; }

// The right of the current report group in the given column of the user's rights.
bool GroupRightDenied(long column) {
    const int group = GetCurrentReportGroup();
    // A group outside 1 to 12 is not denied here, so the commands go on and must deal with the
    // lack of a report themselves.
    if (group < 1 || group > 12) return false;
    const int right = GroupRightNumber(group);
    return users::IsFunctionDenied(column, right);  // group 12 asks for 0: the root row answers
}

void TitleRefused(const QString& title, const char* reason) {
    app::InfoBoxPlain(QStringLiteral("Report title:") + kCrLf + title + kCrLf + QLatin1String(reason) + kCrLf +
                              QStringLiteral("Use different name for report."));
}
}  // namespace

// Each caption begins with an access key and a blank, three characters in all, and
// CustomReportSection cuts off exactly these. A caption added here has to keep that shape.
QString ReportGroupCaption(int group) {
    static const char* const captions[] = {
        "&1 Income && Cash Flow", "&2 Balance Sheets",       "&3 Tax Schedules",       "&4 Investments",
        "&5 Transaction Entries", "&6 Trans by Account",     "&7 Trans by Payee/Payor", "&8 Chart of Accounts",
        "&9 Payee or Payor Names", "&0 Return on Investment", "&Z Strandel",            "&X Data Files"};
    return group >= 1 && group <= 12 ? QString::fromLatin1(captions[group - 1]) : QString();
}

QString CustomReportSection(int group) {
    if (group < 1) return QString();
    // Group 2 gives "Report Group:Balance Sheets". The double ampersand of group 1 stays in the
    // section name. As the name is built from the caption, a changed caption would no longer find
    // the entries saved under the old one.
    return QStringLiteral("Report Group:") + ReportGroupCaption(group).mid(3);
}

void SetCurrentReportGroup(int group) { GLOBAL.Rpt.CurrentReportGroup = group; }
int GetCurrentReportGroup() { return GLOBAL.Rpt.CurrentReportGroup; }

bool IsExistingReportName(const QString& title) {
    const QString wanted = title.trimmed().toUpper();
    // A blank title counts as taken, so a caller that refuses existing names refuses blank ones
    // too.
    if (wanted.isEmpty()) return true;
    for (const QString& line : ListLines())
        if (line.trimmed().toUpper() == wanted) return true;
    return false;
}

void AddCustomReportsSeparator() {
    if (GLOBAL.Rpt.AddReportListLine) GLOBAL.Rpt.AddReportListLine(kCustomReportsSeparator);
}

void RemoveReportListItem(const QString& text) {
    const QStringList lines = ListLines();
    // Goes from the end because custom reports are added at the end of the list: if a line further
    // up has the same text, the custom one is the one removed.
    for (int i = static_cast<int>(lines.size()) - 1; i >= 1; --i) {
        if (lines[i] != text) continue;
        if (GLOBAL.Rpt.RemoveReportListLine) GLOBAL.Rpt.RemoveReportListLine(i);
        return;
    }
}

void AddCustomReport() {
    if (GroupRightDenied(users::CurrentUserAddColumn())) return;
    // Without a report on the window there is nothing to add: said before a title is asked for, not after.
    const int group = GetCurrentReportGroup();
    const QString section = CustomReportSection(group);
    if (section.isEmpty()) return app::InfoBoxPlain(QStringLiteral("No new report to add."));
    const QString answer =
        platform::ui().inputBox(QStringLiteral("Enter New Report Title:"), QStringLiteral("Add New Report"), QString());
    if (answer.isEmpty()) return;
    if (IsExistingReportName(answer)) return TitleRefused(answer, "same name as existing report.");
    // The title names a section of the settings file: one that cannot be written as a section is refused.
    if (!IsWritableSectionName(answer)) return TitleRefused(answer, "cannot be used as a report title.");
    // The loop does two jobs: it refuses a title the group already has, case ignored, and it
    // leaves i at the first free number. With entries 1 to 3 in place, i ends at 4.
    int i = 1;
    for (;; ++i) {
        const QString title = ReadCustomReportName(section, i);
        if (title.toUpper() == answer.toUpper()) return TitleRefused(answer, "already exists.");
        if (title.isEmpty()) break;
    }
    // The layout is saved under the title: a title whose section already holds a report's layout (a report of
    // another group, built in or custom) would have it replaced, and deleting either report later would take it.
    // (A custom report of this group with its layout saved was named above.)
    {
        QString saved;
        // Any content in a section of this name is enough to refuse the title.
        app::settings::ReadIniSection(answer, saved, 32767, ReportSettingsFile());
        if (!saved.isEmpty()) return TitleRefused(answer, "same name as existing report.");
    }
    int errorShown = 0;  // one box for the command's writes
    // The entry keeps the number of the built-in report now on screen, which is what a later run
    // of the custom report starts from.
    WriteCustomReportEntry(section, i, answer, GLOBAL.JTITLE, errorShown);
    CopyReportSection(GLOBAL.Rpt.ReportNameLabel, answer, errorShown);
    // The title is the fourth heading part, so a shorter list is filled up with blanks before that
    // place is set.
    QStringList parts = GLOBAL.Rpt.HeadingParts;
    while (parts.size() <= 3) parts << QString();
    parts[3] = answer;
    // The window's caption names the run's family or entity after the title (" - Hollis & Mae Tarrow"): the new
    // title takes the old one's place and the name stays.
    const QString oldCaption = GLOBAL.Rpt.ReportCaption, oldTitle = GLOBAL.Rpt.ReportNameLabel;
    // With the title "Net Worth" and the caption "Net Worth - Smith" the suffix is " - Smith".
    // Both old values are copied before the heading is rebuilt, and a caption of any other form
    // gives no suffix.
    const QString nameSuffix = !oldTitle.isEmpty() && oldCaption.startsWith(oldTitle + QStringLiteral(" - "))
                                   ? oldCaption.mid(oldTitle.size())
                                   : QString();
    BuildReportHeading(answer, parts, GLOBAL.Rpt.HeadingLayouts);
    if (!nameSuffix.isEmpty()) SetReportCaption(GLOBAL.Rpt.ReportCaption + nameSuffix);
    if (GLOBAL.Rpt.FitReportCaption) GLOBAL.Rpt.FitReportCaption();
    if (group == ShownReportGroup()) {
        // The first custom report of a group brings the separator line with it, which must go in
        // before the title so that it stands above it.
        if (i == 1) AddCustomReportsSeparator();
        if (GLOBAL.Rpt.AddReportListLine) GLOBAL.Rpt.AddReportListLine(answer);
    }
}

namespace {
// The hook lives inside the function so that it exists from the first call on, even if it is
// installed while other static objects are still being set up.
CustomReportDeletedHook& DeletedHook() {
    static CustomReportDeletedHook hook;
    return hook;
}
}  // namespace

CustomReportDeletedHook SetCustomReportDeletedHook(CustomReportDeletedHook hook) {
    return std::exchange(DeletedHook(), std::move(hook));
}

void DeleteCustomReport() {
    if (GroupRightDenied(users::CurrentUserDeleteColumn())) return;
    const int group = GetCurrentReportGroup();
    const QString section = CustomReportSection(group);
    // Entry 1 alone tells whether the group has custom reports, because the numbering starts at 1
    // and has no gaps.
    if (ReadCustomReportName(section, 1).isEmpty()) {
        app::InfoBoxPlain(QStringLiteral("No custom reports to delete for") + kCrLf +
                                  app::UnescapeAmpersands(section));
        return;
    }
    QStringList titles;
    for (int i = 1;; ++i) {
        const QString title = ReadCustomReportName(section, i);
        if (title.isEmpty()) break;
        titles << title;
    }
    std::vector<QString> texts{QStringLiteral("Delete Report")};
    // Row 0 is the heading and the titles follow from 1, so the position chosen is also the
    // entry's number in the file, and the title is found one place lower in the list of titles.
    std::vector<int32_t> index{0};
    for (int i = 0; i < titles.size(); ++i) {
        texts.push_back(titles[i]);
        index.push_back(i + 1);
    }
    int16_t width = 0, top = 0, left = 0, bottom = 0;
    const int position = app::ShowListBox(texts, index, static_cast<int32_t>(titles.size()), 1, width, top,
                                                  left, bottom, false, true);
    if (position < 1) return;
    const QString title = titles[position - 1];
    // Only Yes goes on; No and Cancel both leave the report as it is.
    if (app::YesNoCancelBoxDefNoOwnTitle(QStringLiteral("Delete report?") + kCrLf + title,
                                                QStringLiteral("Delete Report")) != platform::IDYES)
        return;
    RemoveCustomReport(section, position);
    // Called before the test of the shown group, so the listener hears of a deletion even when the
    // dialog's list shows another group.
    if (DeletedHook()) DeletedHook()(group, title);
    // The selection dialog's list shows this group's custom reports only when it shows this group.
    if (group != ShownReportGroup()) return;
    RemoveReportListItem(title);
    // The titles were counted before the removal, so 1 means the last custom report has gone and
    // the separator has nothing left below it.
    if (titles.size() == 1) RemoveReportListItem(kCustomReportsSeparator);
}

// Gives the title of entry i, cut at a null character and without trailing blanks. A title that
// comes out empty means the end of the list to the loops here, so an entry of blanks alone would
// hide those after it.
QString ReadCustomReportName(const QString& section, int i) {
    QString buffer;
    app::settings::GetIniString(section, Key(i), buffer, 256, ReportSettingsFile());
    const int nul = static_cast<int>(buffer.indexOf(QChar(0)));
    if (nul >= 0) buffer.truncate(nul);
    while (buffer.endsWith(QLatin1Char(' '))) buffer.chop(1);
    return buffer;
}

int ReadCustomReportJtitle(const QString& section, int i) {
    const QString value = app::settings::ReadIniDefault(section, JtitleKey(i), QString(), ReportSettingsFile());
    return static_cast<int>(platform::Val(value));
}

void WriteCustomReportEntry(const QString& section, int i, const QString& title, int jtitle, int& errorShown) {
    // The title and the report number are written together or, when the section name cannot be
    // written, not at all; in that case errorShown is left as it was.
    if (!IsWritableSectionName(section)) return;
    const QString file = ReportSettingsFile();
    app::settings::WriteIniChecked(section, Key(i), title, file, QString(), errorShown);
    app::settings::WriteIniChecked(section, JtitleKey(i), QString::number(jtitle), file, QString(), errorShown);
}

// Once the title is emptied, ReadCustomReportName answers "" for this number, which makes it the
// end of the list. It closes no gap, so only the last entry may be taken out this way.
void DeleteCustomReportEntry(const QString& section, int i, int& errorShown) {
    const QString file = ReportSettingsFile();
    app::settings::WriteIniChecked(section, Key(i), QString(), file, QString(), errorShown);
    app::settings::WriteIniChecked(section, JtitleKey(i), QString(), file, QString(), errorShown);
}

void RemoveCustomReport(const QString& section, int n) {
    const QString title = ReadCustomReportName(section, n);
    if (title.isEmpty()) return;
    int errorShown = 0;  // one box for the command's writes
    // The layout section is found by the title, so the title is read above, before the move below
    // overwrites it.
    DeleteReportSection(title, errorShown);
    int i = n + 1;
    for (;; ++i) {
        const QString next = ReadCustomReportName(section, i);
        if (next.isEmpty()) break;
        // Each entry is read in full before its own place is overwritten on the next turn.
        // Removing 2 of 4 writes 3 to 2 and 4 to 3, and the loop stops with i at 5.
        WriteCustomReportEntry(section, i - 1, next, ReadCustomReportJtitle(section, i), errorShown);
    }
    // Here i is one past the old last entry, so i - 1 is the place left over: entry 4 in the
    // example above. When the last entry itself is removed the loop moves nothing and i - 1 is n.
    DeleteCustomReportEntry(section, i - 1, errorShown);
}

void CopyReportSection(const QString& fromSection, const QString& toSection) {
    int errorShown = 0;
    CopyReportSection(fromSection, toSection, errorShown);
}

void CopyReportSection(const QString& fromSection, const QString& toSection, int& errorShown) {
    if (!IsWritableSectionName(toSection)) return;
    QString entries;
    const QString file = ReportSettingsFile();
    app::settings::ReadIniSection(fromSection, entries, 32767, file);
    // A source without entries writes nothing, so whatever the target section holds stays as it
    // is.
    if (entries.isEmpty()) return;
    app::settings::WriteIniSectionChecked(toSection, entries, file, QString(), errorShown);
}

void DeleteReportSection(const QString& section) {
    int errorShown = 0;
    DeleteReportSection(section, errorShown);
}

void DeleteReportSection(const QString& section, int& errorShown) {
    app::settings::DeleteIniSection(section, ReportSettingsFile(), QString(), errorShown);
}

}  // namespace report
