#pragma once
// What every grid writer shares: which rows and columns are written and the windows-1252 bytes of the text files.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace platform {
class ReportGrid;
}

namespace output {

// 1 when the grid has exactly one fixed column (the row-header column 0 is then left out), otherwise 0.
int FirstExportCol(const platform::ReportGrid& grid);
// A row is hidden when marked so or lower than 16 twips; a column when marked so or at most 15 twips wide.
bool IsRowHidden(const platform::ReportGrid& grid, int row);
bool IsColumnHidden(const platform::ReportGrid& grid, int col);
// The system window colour (&H80000005), which the spreadsheet save gives the grid for its duration.
inline constexpr int32_t kSystemWindowColour = static_cast<int32_t>(0x80000005u);
// Text in code page 1252; characters it lacks become "?".
QByteArray ToWindows1252(const QString& text);
// Whether the text shows an amount (blanks, sign, thousands separators, a decimal point, parentheses or "$" and
// "%" around digits): what the printed page sets right.
bool IsAmountText(const QString& text);
// Whether the trimmed text is made of digits, commas and at most one point, with a sign ("-" or "+") only in first
// place ("$", "%" make it no number); an empty text counts as a number. The HTML page aligns by it.
bool IsNumericText(const QString& text);

}  // namespace output
