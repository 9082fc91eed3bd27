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

// A spreadsheet's XIRR: the annual rate r at which the values, each discounted by (1 + r) to the power of its days
// after the first value's day over 365, add up to zero. Of several such rates the one nearest the guess. Empty
// (the spreadsheet's #NUM!) without a positive and a negative value, with a day before the first one, or when no
// rate above -100 % gives zero.
std::optional<double> Xirr(const std::vector<double>& values, const std::vector<double>& days, double guess = 0.1);

}  // namespace output
