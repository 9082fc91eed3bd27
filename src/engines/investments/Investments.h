#pragma once
// investments: the investment reports of report group 4 for one entity at a time, valued at the as-of month and
// weighted by the entity's ownership in a family run. The run loop calls MMT2RunReport once per entity and year with
// the step's run context (report number, entity, year, period, options by name, chart index); the engine reads the
// books through the table modules and writes through the report grid interface only.
#include <QString>
#include <functional>
#include <vector>

namespace report {
struct RunContext;
}

namespace investments {

// The run entry: one step. run.status comes back 0 when the step is done, -1 when the run was cancelled. A custom
// report's name is run.args.title (run.args.custom); run.args.ownershipText the member's percentage in a family run
// (empty: 100).
void MMT2RunReport(report::RunContext& run);

// The catalogue: 1..12 and 14..28; any other number gives its Str$ text.
QString InvestmentReportName(int JTITLE);
// The reports this engine builds: every number of the catalogue; any other number builds nothing.
bool IsBuiltInvestmentReport(int JTITLE);
std::vector<int> BuiltInvestmentReports();

// Report 7's question for the symbols of a run: the text typed (wildcards, or symbols separated by commas or
// blanks) comes back in symbol, pre-filled with the last one; false for Cancel. A prompt set here (the runner's
// --symbol, tests) answers first; without one the Enter Symbol dialog the windowed program installs at start-up asks
// (pickers::SetEnterSymbolDialog), and where none is installed the UI service's input box. An empty prompt clears it.
using SymbolPrompt = std::function<bool(QString& symbol)>;
void SetSymbolPrompt(SymbolPrompt prompt);
// The symbols of the last run of report 7 (the user's last answer, offered again while the program runs).
QString LastSymbolPattern();

// Registers report group 4 with the report engines.
void RegisterInvestmentEngine();

}  // namespace investments
