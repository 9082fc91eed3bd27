#pragma once
// returns: the return-on-investment reports of report group 10. The run loop calls RunRoiReport once for every
// year file of every entity of the run (the entity current, its settings loaded, the run scope set); the engine
// gathers the return components of the chosen investment over the date range of settings words 99 to 102 and
// writes its rows on the step that closes the report's scope.
//
// The investment is either every securities and broker cash account (the security reports) or the investment
// accounts whose names carry the current account qualifier (the qualifier reports). Money-weighted returns are the
// Modified Dietz return of each period and the annual rate of its dated cash flows (CashFlowCalculations).
#include <QString>
#include <array>

namespace report {
struct RunContext;
}

namespace returns {

class CashFlowCalculations;

// One step of a run: the report ctx.JTITLE for the step the context hands over. ctx.status comes back 0, or -1 when
// the user cancelled. A custom report's name (ctx.args) replaces the report's title; ctx.args.ownership holds the
// member's 13 monthly percent texts (element 0 = start of the year; empty = 100 %).
void RunRoiReport(report::RunContext& ctx);

// The catalogue. The separators -1 and -2 give their titles; any other number gives its number as text.
QString RoiReportName(int reportNo);
bool IsRoiReport(int reportNo);           // 1..9, 11..20
bool IsRoiQualifierReport(int reportNo);  // 11..18 and 20
// 1 security report, 2 qualifier report; 0 (with a box) for another number.
int PerformAssetSecInv(int reportNo);
// 1 three periods (Month, Qtr-to-Date, Cumulative), 2 several periods and a total; 0 (with a box) otherwise.
int RoiColumnKind(int reportNo);
// Reports 13 and 14 head their return rows with the investment's name and have no components section.
bool isIRR_Report(int reportNo);

// The dated cash flows of the last run's periods (kept after the run for File | Save As of a ".tv5" file).
const CashFlowCalculations& LastRoiCalculations();

// Registers report group 10 with the report engines.
void RegisterReturnEngine();

}  // namespace returns
