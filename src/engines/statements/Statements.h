#pragma once
// statements: the financial statements of report groups 1 (income statements, JPGM 60) and 2 (balance sheets,
// JPGM 61) for one entity at a time. The run loop loads the entity's settings and the run scope, then calls
// MMI2RunReport with the step's run context once per entity and year; the engine writes into the report grid
// through the grid interface only and reads the books through the table modules.
#include <QString>
#include <array>
#include <vector>

#include "report/ReportRun.h"

namespace report {
struct RunContext;
}

namespace statements {

// The run entry of groups 1 and 2 (ctx.group is the kind). ctx.status comes back 0 when the step is done, -1 when
// the run was cancelled or failed.
void MMI2RunReport(report::RunContext& ctx);

// Catalogue names; a number outside the catalogue shows a box and gives its Str$ text.
QString IncomeReportName(int JTITLE);
QString BalanceReportName(int JTITLE);
bool IsMultiEntityReport(int JTITLE);
using report::run::IsCashAccountsReport;  // 42..45, the run's own test
// The stored Time Period option of a kind (1 income statements, 2 balance sheets).
bool IsQuarterly(int kind);
QString CompareCaption(bool lastYear, int shortForm);
QString CompareColumnCaption();
// Reports the dispatcher builds, per kind (the offered order of the selection lists, limited to them).
bool IsBuiltStatement(int kind, int JTITLE);
std::vector<int> BuiltStatementNumbers(int kind);

// Selectable report titles: table of the kind (0..14) and its count of usable entries.
void LoadReportTitles(int kind, std::array<QString, 15>& titles, int& count);
void ChangeIncomeReportTitles();
void ChangeBalanceReportTitles();

// Deferred-tax line 75 for a rate (a fraction): "Deferred Tax Rate:        " with the percent from character 20.
QString DeferredTaxLine(double rate);
// The rate from account 1's stored value (element 2): 0.31 when it shows as zero, v / 100 above 1, else v.
double DeferredTaxRateOf(double stored);

// Registers report groups 1 and 2 with the report engines.
void RegisterStatementEngines();
}  // namespace statements
