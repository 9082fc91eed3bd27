#pragma once
// The report settings file: one profile-string file per family or entity ("<name>.opt" in the program folder)
// with one section per report, named by the report-name label. It remembers what the user changed in a report's
// layout. Keys with a column number use the column's key; ColTotalBrk, ColTotalAmt and ColSort hold one character
// per column position instead. Each writer takes the caller's errorShown flag, so one command reports a failed
// write once.
#include <QString>

namespace report {

// Full path of the settings file. The name comes from the selection dialog's Family or Entity box; characters a
// file name cannot hold are replaced, so the name never leaves the program folder.
QString ReportSettingsFile();
// Whether a family or entity is chosen (its box holds a name): without one there is no settings file to keep a choice in.
bool ReportSettingsOwnerChosen();
// Whether a section name can be written as it stands (no "]" and no line break); writes to any other are refused.
bool IsWritableSectionName(const QString& section);
void WriteReportSetting(const QString& key, const QString& value, int& errorShown);
void WriteColSortSetting(const QString& value, int& errorShown);
void WriteColTotalAmtSetting(const QString& value, int& errorShown);
void WriteColTotalBrkSetting(const QString& value, int& errorShown);
void WriteColOrderValue(const QString& value, int& errorShown);
void WriteShowTotalsSetting(int flag, int& errorShown);
void WriteShowOnlyTotalLinesSetting(int flag, int& errorShown);
void WriteRowHeight(long height, int& errorShown);
void WriteRow0Height(long height, int& errorShown);
void WriteColWidths(long firstCol, long lastCol, int& errorShown);
void ResetColWidths(long firstCol, long lastCol);
void WriteColName(long col, const QString& text, int& errorShown);
void WriteColOrder(int& errorShown);
// The body font keys from the current cell: its font name, size, bold and italic ("True"/"False") and fore colour;
// its back colour when the fore colour is not 0, else the grid's back colour. One error box at most.
void WriteBodyFont();
void ResetBodyFont();
void ResetRowHeights();
QString ReadShowTotalsSetting();
QString ReadShowOnlyTotalLinesSetting();
// A key of the current report's section ("" when missing).
QString ReadReportSetting(const QString& key);
// A key of the current report's section that holds what no setting can be (a size or width out of range, a column
// order naming a column twice): named in the run's notice under the settings file's name, with `why` (what is used
// instead), so that the report says why it does not look as the file would have it.
void NameDamagedReportSetting(const QString& key, const QString& value, const QString& why);
// The page setup of a report section: print options and margins from the section when it has its own
// Orientation / MarginUnit; otherwise, for a section other than the last one applied, from "PageSetup" of
// QXWIN.INI; for the same section again nothing (changes made in between stay).
void ApplyPageSetup(const QString& section, const QString& file);
void ApplyPrintOptions(const QString& section, const QString& file);
void ApplyPageMargins(const QString& section, const QString& file);
// Move Amounts as the suite's "PageSetup" section of QXWIN.INI holds it (it holds for every report).
int ReadSuiteMoveAmt();
// 1/1440-inch units per margin unit: 1440 inches, 567 centimeters.
long MarginUnitFactor();
QString PaperSizeName(int code);
int PaperSizeCode(const QString& name);

}  // namespace report
