#pragma once
// investments: the investment reports of report group 4 for one entity at a time, valued at the as-of month and
// weighted by the entity's ownership in a family run. The run loop sets IEntityNo, IYear, IPeriod, the entity's
// option words (cells 37 and 114) and the run scope, then calls MMT2RunReport once per entity and year; the engine
// reads the books through the table modules and writes through the report grid interface only.
#include <QString>
#include <functional>
#include <vector>

namespace investments {

// The run entry. status comes back 0 when the step is done, -1 when the run was cancelled. reportName is a custom
// report's name (empty for a built-in report); ownershipText the member's percentage in a family run (empty: 100).
void MMT2RunReport(int JTITLE, int& status, const QString& reportName, const QString& ownershipText);

// The catalogue: 1..12 and 14..28; any other number gives its Str$ text.
QString InvestmentReportName(int JTITLE);
// The reports this engine builds so far; the others are refused with a message and nothing written.
bool IsBuiltInvestmentReport(int JTITLE);
std::vector<int> BuiltInvestmentReports();

// Report 7's question for the symbols of a run: the text typed (wildcards, or symbols separated by commas or
// blanks) comes back in symbol, pre-filled with the last one; false for Cancel. A prompt set here (the runner's
// --symbol, tests) answers first; without one the Enter Symbol dialog the windowed program installs at start-up asks
// (pickers::SetEnterSymbolDialog), and where none is installed the UI service's input box. An empty prompt clears it.
using SymbolPrompt = std::function<bool(QString& symbol)>;
void SetSymbolPrompt(SymbolPrompt prompt);
// The symbols of the last run of report 7 (offered again while the program runs).
QString LastSymbolPattern();

// Registers report group 4 with the report engines.
void RegisterInvestmentEngine();

}  // namespace investments
