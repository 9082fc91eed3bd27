#pragma once
// taxlists: the tax schedules (report group 3), the chart-of-accounts reports (group 8) and the payee and payor
// lists with their mailing labels (group 9). The run loop makes the entity current, loads its option words (cells
// 30 and 52, the payee set range in 47 and 48), then calls MMS2RunReport once per entity step with the step's run
// context; the engine reads the books through the table modules and writes through the report grid interface.
// It traps no errors of its own: a failure ends the step and reaches the run loop.
#include <QString>

namespace report {
struct RunContext;
}

namespace taxlists {

// One entity step of the run context's report (ctx.JTITLE of ctx.group). ctx.status comes back 0, or non-zero when
// the user stopped the run. A custom report (ctx.args.custom) is titled by its list line (ctx.args.title); any
// other keeps the catalogue title.
void MMS2RunReport(report::RunContext& ctx);

// The catalogue titles; any other number shows a box and gives its Str text.
QString TaxReportName(int JTITLE);
QString CoaReportName(int JTITLE);
QString PayeeReportName(int JTITLE);

// The rows of a mailing label (LabelHeight) and the number of labels side by side.
inline constexpr int kLabelHeight = 6;
inline constexpr int kLabelColumns = 3;

// Registers report groups 3, 8 and 9 with the report engines.
void RegisterTaxListEngines();

}  // namespace taxlists
