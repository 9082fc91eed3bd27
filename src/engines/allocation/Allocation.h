#pragma once
// allocation: the asset-allocation reports of report group 11. Each holding of the entity is valued at the as-of
// month (as the investment reports value it), classified through the securities reference files (the account's
// description is the security's symbol), and written as a line whose classification columns come first, sorted and
// broken for subtotals; the style boxes sum the holdings into small tables, and report 31 spreads the coupons and
// principal of bonds over date buckets.
#include <QString>
#include <vector>

namespace report {
struct RunContext;
}

namespace allocation {

// The run entry, once per entity or family member and year: the context's report number, custom title and
// ownership of the month. Its status comes back 0, or -1 when the run must stop.
void RunStrandelReport(report::RunContext& ctx);
// The catalogue 1..31; any other number gives its Str$ text.
QString StrandelReportName(int JTITLE);
// The reports this engine builds so far; the others are refused with a message and nothing written.
bool IsBuiltAllocationReport(int JTITLE);
std::vector<int> BuiltAllocationReports();
// Registers report group 11 with the report engines.
void RegisterAllocationEngine();

}  // namespace allocation
