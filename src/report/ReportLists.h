#pragma once
// The report-number lists of the selection dialog: per report group the report numbers its list offers, in order.
// Line p of the built-in part of a group's list runs report number p of the group's list. Negative numbers in
// group 10 are heading lines. Groups 1, 2, 10 and 11 differ between a family and an entity run; group 11 also
// depends on which securities reference databases exist.
#include <array>
#include <vector>

namespace report {

std::vector<int> ReportNumberList(int group, bool familyRun, bool masterSecuritiesExist, bool userSecuritiesExist);
// The twelve lists (index 1..12) for the Family or Entity choice of the selection dialog.
void BuildReportLists(bool masterSecuritiesExist, bool userSecuritiesExist);
// Groups 1, 2, 11 and 10 again, after the Family or Entity choice changed.
void RebuildChoiceDependentLists(bool masterSecuritiesExist, bool userSecuritiesExist);
const std::vector<int>& ReportList(int group);

}  // namespace report
