#pragma once
// Saved report files (".qor"): the report grid in the grid's own file format (platform/ReportGrid.h) with three
// label rows appended below the last grid row: "Caption" + the window caption, "Header" + the heading's rich text,
// "Footer" + the footer's rich text. Loading recognises them from the bottom up and removes them again.
#include <QString>

namespace Report {

// Raises RuntimeError on failure (the caller reports it); the label rows never stay in the grid.
void SaveReportFile(const QString& fileName);
// Errors go to an Abort/Retry/Ignore box "While loading Orbisk file:".
void LoadReportFile(const QString& fileName);
// Asks for a file (an empty name opens the dialog), loads it, and fits the grid to the window in any case.
void OpenReportFile(QString& fileName, long helpContext);
// The open dialog; a cancel leaves fileName as it was given.
void AskOpenReportFile(QString& fileName, long helpContext);
// The save dialog for report files; "" when the user cancels.
void AskSaveReportFile(QString& fileName, long helpContext);
// A save dialog with the caller's filter ("Description *.ext|*.ext|..."), default extension and title; answers the
// chosen name ("" on cancel), with the default extension added when the name has none.
QString ShowSaveFileDialog(const QString& filter, const QString& defaultExt, const QString& fileName,
                           const QString& title, long helpContext);

// The Edit, Format and Data menus of the report window enabled.
void EnableReportMenus();

}  // namespace Report
