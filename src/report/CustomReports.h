#pragma once
// Custom reports: built-in reports saved under a title of the user's own, listed per report group in a section
// "Report Group:<group caption>" of the report settings file ("Report<i>" = title, "Report<i>Jtitle" = the
// built-in report number), numbered without gaps from 1. Each has its layout in a section named by its title.
#include <QString>
#include <functional>

namespace report {

// The line above the custom reports in the selection dialog's report list.
inline const QString kCustomReportsSeparator =
    QStringLiteral("-------------------- Custom Reports --------------------");

// The caption of the selection dialog's option button of a report group (1..12); "" for any other number.
QString ReportGroupCaption(int group);
// "Report Group:" and the group's caption from its fourth character on; "" when group < 1.
QString CustomReportSection(int group);
// The report group of the report on the report window (custom reports are added to and deleted from its list).
void SetCurrentReportGroup(int group);
int GetCurrentReportGroup();
// True when the title, trimmed and in capitals, equals a line of the selection dialog's report list (trimmed, in
// capitals), and for a title that is blank.
bool IsExistingReportName(const QString& title);
void AddCustomReportsSeparator();
// Removes the last line of the report list (line 0 excluded) that equals the text.
void RemoveReportListItem(const QString& text);

// File | "Add N&ew Custom Report...": asks for a title, lists it under the report group of the report on screen,
// copies the report's layout section to a section of that title and retitles the report on screen. Needs the Add
// right of that group; without it nothing happens.
void AddCustomReport();
// File | "&Delete Custom Report...": offers the group's custom reports, asks, and removes the one chosen with its
// layout section. Needs the Delete right of the group of the report on screen; without it nothing happens.
void DeleteCustomReport();
// Told after DeleteCustomReport removed a custom report (its group and title): the report window drops the report's
// entries from its recent list, which could no longer run them. Installs the hook and answers the one before.
using CustomReportDeletedHook = std::function<void(int group, const QString& title)>;
CustomReportDeletedHook SetCustomReportDeletedHook(CustomReportDeletedHook hook);

QString ReadCustomReportName(const QString& section, int i);
int ReadCustomReportJtitle(const QString& section, int i);
void WriteCustomReportEntry(const QString& section, int i, const QString& title, int jtitle, int& errorShown);
void DeleteCustomReportEntry(const QString& section, int i, int& errorShown);
// Deletes custom report n: its layout section goes, the later entries move down one place.
void RemoveCustomReport(const QString& section, int n);
// A failed write shows its box once for the series that shares errorShown (one command, one box).
void CopyReportSection(const QString& fromSection, const QString& toSection);
void CopyReportSection(const QString& fromSection, const QString& toSection, int& errorShown);
void DeleteReportSection(const QString& section);
void DeleteReportSection(const QString& section, int& errorShown);

}  // namespace report
