#pragma once
// The column pickers behind Data | "&Sort Report...", "&Totals..." and "Show/&Hide Columns", and the report
// setup's "Set Merged &Columns": what each report column starts with in the picker, and the choice written back to
// the report grid and the report's settings.
// One entry per report column 1..Cols-1 (element 0 stands for column 1).
#include <QString>
#include <vector>

namespace output {

enum SortPick : int { SortPickNone = 0, SortPickAscending = 1, SortPickDescending = 2 };
enum TotalsPick : int { TotalsPickNone = 0, TotalsPickBreak = 1, TotalsPickTotal = 2 };

// The picker's heading of report column col: its heading text, or "Column" and the number when that is blank.
QString PickerHeading(long col);

// Sort codes 1 and 3 ascending, 2 and 4 descending, 0 none (any other code: the message "ColSort <code> not known
// for column <col>" and none).
std::vector<int> FillSortGrid();
// Sets every column's sort order; when a column is sorted: totals cleared while Show Totals is ticked, the rows
// sorted, blank rows removed, the totals rebuilt, "ColSort" stored; otherwise an empty "ColSort". The current
// cell and selection come back.
void ApplySort(const std::vector<int>& picks);

// Column data 2 a subtotal break, 1 a total, else none.
std::vector<int> FillTotalsGrid();
// Sets the column roles; with Show Totals asked for and no total column, asks "No columns selected for totals.
// Continue?" and answers False (the dialog stays) unless Yes. Then Show Totals takes the dialog's choice, the
// settings "ShowTotals", "ColTotalBrk" and "ColTotalAmt" are stored, blank rows removed and the totals rebuilt.
bool ApplyTotals(const std::vector<int>& picks, bool showTotals);

// True for a shown column (not hidden and wider than 15 twips).
std::vector<bool> FillShowColsGrid();
// Shows (auto-fitting the hidden ones) or hides each column and stores every column's width.
void ApplyShowCols(const std::vector<bool>& shown);

// True for a column whose equal neighbouring cells merge.
std::vector<bool> FillMergeGrid();
// Sets every column's merge flag; with no column chosen, asks "No columns selected to merge. Continue?" and
// answers False (the dialog stays, the flags set) unless Yes. Then blank rows are removed. The current cell and
// selection come back.
bool ApplyMerge(const std::vector<bool>& merged);

}  // namespace output
