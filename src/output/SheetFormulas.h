#pragma once
// The value a spreadsheet gives a formula the report grid holds (a cell an engine marked with
// platform::kFormulaCellMark), so that every workbook the program writes carries each formula with its value: a
// spreadsheet program that shows the value stored with a formula (as they do by default for a workbook another
// program wrote) shows the figure one that recalculates shows.
//
// The form the engines write: "=XIRR(<values>,<dates>,[guess])", alone or followed by "*<number>", where <values>
// and <dates> are ranges of one column of the grid in A1 names (grid column 1 is A, the heading row is row 1). The
// cells are read as the workbook holds them (WorkbookCellValue): the numbers the grid shows and the dates' day
// numbers.
#include <QString>
#include <optional>
#include <vector>

namespace platform {
class ReportGrid;
}

namespace output {

struct FormulaResult {
    bool known = false;  // a form of the program's own; otherwise value and error are empty
    std::optional<double> value;
    QString error;  // the error a spreadsheet shows instead of a value ("#NUM!", "#VALUE!")
};
FormulaResult GridFormulaValue(const platform::ReportGrid& grid, const QString& formula);

// Whether the cell is one an engine wrote as a formula (marked platform::kFormulaCellMark, its text begins "=").
bool IsFormulaCell(const platform::ReportGrid& grid, int row, int col);
// What a text file (.csv, .txt, .prn, the HTML page) holds for such a cell: the value the formula gives, with up to
// 15 significant digits and a "." (as a spreadsheet shows it: "9.02570066355139"), or the error it gives
// ("#NUM!"); a formula of no form the program knows stays its text. A spreadsheet opening a text file with its
// settings as installed shows the figure: it would keep a formula's text as text, or, where it evaluates one, find
// the dates of the file as texts ("12/31/2007" is no date to it unless it is told to look for dates). Empty for a
// cell that is no formula.
std::optional<QString> FormulaCellText(const platform::ReportGrid& grid, int row, int col);

// A spreadsheet's XIRR: the annual rate r at which the values, each discounted by (1 + r) to the power of its days
// after the first value's day over 365, add up to zero (platform::DatedFlowRate, the rate the return reports
// print). Of several such rates the one nearest the guess. Empty (the spreadsheet's #NUM!) with a day before the
// first one, or where DatedFlowRate finds no rate: no day's total money in and none money out, or no rate above
// -100 % that gives zero.
std::optional<double> Xirr(const std::vector<double>& values, const std::vector<double>& days, double guess = 0.1);

}  // namespace output
