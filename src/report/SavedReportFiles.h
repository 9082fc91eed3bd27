#pragma once
// Saved report files (".qor"): the report grid in the grid's own file format (platform/ReportGrid.h) with three
// label rows appended below the last grid row: "Caption" + the window caption, "Header" + the heading's rich text,
// "Footer" + the footer's rich text. Loading recognises them from the bottom up and removes them again.
#include <QString>
#include <functional>

namespace report {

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

// The report window's File commands for report files.
// The file formats of SaveReportAs, by the end of the file name (case ignored): ".qor" report file, ".htm" or
// ".html" HTML page, ".tv5" TValue file, ".pdf" PDF document, ".xls" the grid's workbook, ".xlsx" the grid as a
// workbook of today's form (with the report's formulas live), anything else text.
enum ReportFileFormat : int { FormatReportFile = 1, FormatHtml, FormatTValue, FormatPdf, FormatXls, FormatText, FormatXlsx };
ReportFileFormat ReportFileFormatOf(const QString& fileName);
// The filter of File | "Save &As...": report files first, the TValue files only for the return-on-investment
// group, "All files" last.
QString SaveAsFilter(bool roiGroup);
// Writes the report in the format its name asks for: a report file here, a PDF through SaveReportPdf, a TValue file
// through the TValue writer, the other formats through the export hook. Raises RuntimeError when that fails (or no
// writer is there for the format); answers false when the writer reported its own failure to the user already
// (the TValue writer's Abort/Retry/Ignore box, or a cancelled period question), true when the file was written.
bool SaveReportAs(const QString& fileName);
// The writer of ".tv5" files (the return-on-investment calculation's cash flows), registered with its engine; it
// answers whether the file was written. It is kept beside the engine registry, outside the common area, so a reset
// of the common area between runs keeps it. An empty function removes it.
using TValueWriter = std::function<bool(const QString& fileName)>;
void SetTValueWriter(TValueWriter writer);
// File | "&Open...": asks "Clear current report and open previously saved report?" (Yes, No, Cancel); on Yes
// asks for the file and opens it (OpenReportFile with an empty name, help context 1).
void OpenReportCommand();
// File | "&Save": saves to the name last chosen in the window's file dialogs at once; without one, Save As.
void SaveReportCommand();
// File | "Save &As..." (and the other save commands with their own extension, filter and title): the save dialog,
// then SaveReportAs. Errors: Abort/Retry/Ignore "sending report to file" and the name.
void SaveReportWithDialog(const QString& defaultExt, const QString& filter, const QString& title);
void SaveReportAsCommand();

}  // namespace report
