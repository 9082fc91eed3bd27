/*
 * Fills a step's context from the common area and answers option and chart-selection queries from
 * it. Numbers, names and switches are copied, so later changes in the common area do not reach
 * them; the chart index, grid and settings words are references and do show such changes.
 */
#include "report/RunContext.h"

#include "output/ReportOptionWords.h"
#include "pickers/ChartSelection.h"
#include "report/ReportGridInterface.h"

namespace report {

RunContext RunContext::FromCommonArea(int group, int reportNo) {
    // Initialised by position in the member order of ChartIndex: the type, tax and pass vectors
    // share one element type, so a swapped pair would still compile.
    ChartIndex chart{GLOBAL.lCOAIdxCode, GLOBAL.ICOAIdxType, GLOBAL.lCOAIdxRec,
                     GLOBAL.ICOAIdxTax,  GLOBAL.ICOAIdxPass, GLOBAL.lActIdx};
    RunContext c(chart, Grid(), GLOBAL.ICommon);
    c.group = group;
    c.JTITLE = reportNo;
    c.JPGM = GLOBAL.JPGM;
    c.entityNo = GLOBAL.IEntityNo;
    c.year = GLOBAL.IYear;
    c.period = GLOBAL.IPeriod;
    c.familyRun = GLOBAL.Rpt.optFamily;
    c.entityOrFamilyName = GLOBAL.sEntityOrFamilyName;
    c.accountQualifier = GLOBAL.sAcctQual;
    c.UseCOASelection = GLOBAL.Rpt.UseCOASelection;
    return c;
}

bool RunContext::option(std::string_view key) const { return output::IsReportOptionOn(*words_, group, key); }

bool RunContext::optionOf(int optionGroup, std::string_view key) const {
    return output::IsReportOptionOn(*words_, optionGroup, key);
}

int RunContext::optionChoice(std::string_view groupKey) const {
    return output::ReportOptionChoice(*words_, group, groupKey);
}

int RunContext::percentDecimals() const { return output::ReportPercentDecimals(*words_, group); }

bool RunContext::chartSelectionPasses(long position) const {
    // The switch is tested first, so when it is off the selection is not consulted.
    return !UseCOASelection || pickers::IsChartEntrySelected(position);
}

}  // namespace report
