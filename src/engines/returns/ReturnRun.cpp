// The return engine's run entry, catalogue and options, the last report's cash flows and the report memory, and its
// registration with the report run.
#include "engines/returns/Returns.h"

#include <algorithm>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/Hourglass.h"
#include "app/MessageBoxes.h"
#include "app/Progress.h"
#include "app/RunScope.h"
#include "chart/AccountIndexTable.h"
#include "chart/ChartIndexTable.h"
#include "engines/returns/BenchmarkIndexFile.h"
#include "engines/returns/CurrentIndexes.h"
#include "engines/returns/ReturnEngine.h"
#include "engines/returns/TValueFile.h"
#include "ledger/LegacyGroups.h"
#include "output/ReportHeadingTexts.h"
#include "platform/ErrorBox.h"
#include "platform/RuntimeErrors.h"
#include "platform/NumberFormat.h"
#include "report/RunContext.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/ReportHeading.h"
#include "report/ReportRun.h"
#include "report/ReportServices.h"
#include "report/RestartableStep.h"
#include "report/SavedReportFiles.h"

namespace returns {

namespace {

// The report memory of the run (see ReportMemory): what outlives a step.
ReportMemory& Memory() {
    static ReportMemory memory;
    return memory;
}

// The last report's cash flows: the dated cash flows of the last run's periods, set when each step of a run ends
// (so that they are the run's own when it ends, at its last step or where the user stopped it). File | Save As of a
// ".tv5" name writes them after the run.
CashFlowCalculations& LastReportCashFlows() {
    static CashFlowCalculations flows;
    return flows;
}

}  // namespace

const ReportMemory& LastReportMemory() { return Memory(); }

OnceTold& ToldOnce() {
    static OnceTold told;
    return told;
}

const CashFlowCalculations& LastRoiCalculations() { return LastReportCashFlows(); }

namespace {

using namespace report;

bool In(int J, std::initializer_list<int> list) { return std::find(list.begin(), list.end(), J) != list.end(); }

const char* const kTitles[] = {nullptr,
                               "Security Performance Summary",
                               "Security Performance Detail",
                               "Security Growth vs. Indexes",
                               "Security Return vs. Indexes",
                               "Consolidated Security Performance Summary",
                               "Consolidating Security Performance Summary",
                               "Multi-Year Security Performance Summary",
                               "Consolidated Security Growth vs. Indexes",
                               "Consolidated Security Return vs. Indexes",
                               nullptr,
                               "Investment Performance Summary by Qualifier",
                               "Investment Performance Detail by Qualifier",
                               "Investment Return by Qualifier",
                               "Multi-Year Investment Return by Qualifier",
                               "Investment Growth vs. Indexes",
                               "Investment Return vs. Indexes",
                               "Multi-Year Investment Performance Summary by Qualifier",
                               "Investment Performance Analysis by Qualifier",
                               "Security Performance Cash Flow",
                               "Investment Performance Cash Flow by Qualifier"};

// The options of the report options dialog, by the names of its check boxes.
RoiOptions DecodeOptions(const report::RunContext& ctx) {
    auto on = [&ctx](const char* key) { return ctx.option(key); };
    RoiOptions o;
    o.cents = on("Cents");
    o.riskAnalysis = on("RiskAnalysis");
    o.stdDeviation = on("StandardDeviation");
    o.sharpeRatio = on("SharpeRatio");
    o.monthAmounts = on("MonthAmounts");
    o.qtdAmounts = on("QuarterToDateAmounts");
    o.cumulativeAmounts = on("CumulativeAmounts");
    o.timePeriod = on("TimePeriod");
    o.returnRows = on("ReturnOnInvestment");
    o.compounded = on("CompoundedReturn");
    o.distribution = on("AnnualReturns");
    o.monthlyPercent = on("MonthlyPercent");
    o.quarterlyPercent = on("QuarterlyPercent");
    o.zeroReturns = on("ZeroAmountReturns");
    o.decimals = ctx.percentDecimals();
    return o;
}

void SetComponents(RoiRun& r) {
    if (r.kind == 1) {
        r.m = 10;
        r.captions = {QString(), "Beginning Value", "Contributions", "Interest", "Dividends", "Realized Gains",
                      "Unrealized Gains", "Withdrawals(-)", "General Exp(-)", "Mgmt Exp(-)", "Ending Value"};
    } else {
        r.m = 13;
        r.captions = {QString(), "Beginning Value", "Contributions", "Reinvested Income", "Reinvested Gains",
                      "Unrealized Gains", "Capital Withdrawals(-)", "General Exp Withdrawals(-)",
                      "Mgmt Exp Withdrawals(-)", "Ending Value", "Earned Income", "Realized Gains", "General Exp(-)",
                      "Mgmt Exp(-)"};
    }
}

}  // namespace

QString RoiReportName(int reportNo) {
    if (reportNo == -1)
        return QStringLiteral("--------------------") + QStringLiteral(" Time Weighted Returns ") +
               QStringLiteral("--------------------");
    if (reportNo == -2)
        return QStringLiteral("--------------------") + QStringLiteral(" Money Weighted Returns ") +
               QStringLiteral("--------------------");
    if (IsRoiReport(reportNo)) return QString::fromLatin1(kTitles[reportNo]);
    return platform::StrNum(reportNo);
}

bool IsRoiReport(int reportNo) { return reportNo >= 1 && reportNo <= 20 && reportNo != 10; }
bool IsRoiQualifierReport(int reportNo) { return reportNo >= 11 && reportNo <= 20 && reportNo != 19; }

int PerformAssetSecInv(int reportNo) {
    if (!IsRoiReport(reportNo)) {
        app::PlainBox(QStringLiteral("Invalid Report for PerformAssetSecInv") + platform::StrNum(reportNo));
        return 0;
    }
    return IsRoiQualifierReport(reportNo) ? 2 : 1;
}

int RoiColumnKind(int reportNo) {
    if (!IsRoiReport(reportNo)) {
        app::PlainBox(QStringLiteral("Invalid Jtitle for Print ZIV Cols") + platform::StrNum(reportNo));
        return 0;
    }
    return In(reportNo, {1, 2, 5, 11, 12, 13, 18, 19, 20}) ? 1 : 2;
}

bool isIRR_Report(int reportNo) {
    if (!IsRoiReport(reportNo)) {
        app::PlainBox(QStringLiteral("Invalid Report for isIRR_Report") + platform::StrNum(reportNo));
        return false;
    }
    return reportNo == 13 || reportNo == 14;
}

void RunRoiReport(report::RunContext& ctx) {
    ctx.status = 0;
    const int reportNo = ctx.JTITLE;
    if (!IsRoiReport(reportNo)) {
        // The separators of the list are no reports: they run nothing and say nothing.
        if (reportNo != -1 && reportNo != -2)
            app::PlainBox(QStringLiteral("Invalid ZIV Report") + platform::StrNum(reportNo));
        return;
    }
    ReportMemory& memory = Memory();
    RoiRun r(ctx, memory);
    if (app::IsFirstRunStep()) memory.indexValues.Clear();
    r.J = reportNo;
    r.kind = PerformAssetSecInv(reportNo);
    GLOBAL.IProgramNo = 4;
    GLOBAL.IChainState = 0;
    app::SetPeriodNames(GLOBAL.sMonthNames);
    r.entityName = app::GetRunEntityName();
    app::SetCumPeriodDays();
    SetComponents(r);
    r.fromPeriod = std::clamp<int>(ctx.word(app::kWordPeriodStartMonth), 1, 12);
    r.fromYear = ctx.word(app::kWordPeriodStartYear);
    r.toPeriod = std::clamp<int>(ctx.word(app::kWordPeriodEndMonth), 1, 12);
    r.toYear = ctx.word(app::kWordPeriodEndYear);
    r.fromMonth = MonthNumber(r.fromPeriod, r.fromYear);
    r.toMonth = MonthNumber(r.toPeriod, r.toYear);
    QString rangeText, firstDate, lastDate, firstName, lastName;
    PeriodRangeTexts(r.fromPeriod, r.fromYear, r.toPeriod, r.toYear, rangeText, firstDate, lastDate, firstName,
                     lastName);
    r.rangeText = rangeText;
    const QString customTitle = ctx.args.custom ? ctx.args.title : QString();
    r.title = customTitle.isEmpty() ? RoiReportName(reportNo) : customTitle;
    const int keptPeriod = GLOBAL.IPeriod;
    app::ShowReportProgress(r.entityName, r.title + QStringLiteral("\n") + ctx.accountQualifier);
    r.o = DecodeOptions(ctx);
    // The benchmark indexes of the run: the user's current indexes, then the risk-free rate.
    QStringList current;
    int count = 0;
    LoadCurrentIndexes(current, count, 10);
    r.indexes.clear();
    for (int i = 0; i < count && i < current.size(); ++i) r.indexes.push_back(current[i]);
    r.indexes.push_back(memory.riskFreeSymbol);  // found on the first step, after the index file is in place
    report::OwnershipFactors(ctx.args.ownership, r.factors);
    r.ownership = ctx.args.ownership;
    output::LoadReportSetupFlags();
    platform::StepRunner run([](const platform::RuntimeError& e) {
        return RoiErrorText(e, QStringLiteral(" with ZIV Reports"));
    });
    // A Retry after a failure starts the step again from where it began: the grid's rows and the report memory
    // (the run's sums, cash flows and monthly returns) as the step found them.
    report::RunRestartableStep(run, [&] {
        // A year file outside the range is never read: its step only opens or closes a section.
        if (YearFilePlace(r) != 0) {
            app::PleaseWaitOn();
            ledger::legacy::groups::ResetGroupCache();
            chart::account_index::LoadAccountIndex();
            chart::chart_index::LoadCOAIndex();
            app::PleaseWaitOff();
        }
        QStringList parts;
        parts << QStringLiteral(" ") << output::HeadingDateTimeText(79) << output::HeadingEntityFamilyText(39)
              << r.title << r.rangeText;
        QStringList layouts, footers;
        for (int n = 0; n <= 20; ++n) {
            layouts << QStringLiteral("  4  1  2  3  4");
            footers << QStringLiteral("  0");
        }
        BuildReportHeading(r.title, parts, layouts);
        BuildReportFooter(1, parts, footers);
        // The first step of a report run (the grid still empty: a qualifier pass of reports 13 and 14 starts at
        // step 1 again below the rows of the pass before and writes on under its columns) starts the report
        // memory afresh and sets up the columns.
        if (IsGridEmpty() && app::IsFirstRunStep()) {
            memory = ReportMemory();
            SetupRoiColumns(r);
        }
        if (app::IsFirstRunStep()) {
            memory.yearBoundaries.clear();
            if (In(reportNo, {3, 4, 8, 9, 15, 16})) NoteUnreadableIndexFile();
            memory.riskFreeSymbol = FindIndexSeries(kRiskFreeSeries);
            memory.riskFreeMissingTold = false;
            r.indexes.back() = memory.riskFreeSymbol;
        }
        if (ctx.accountQualifier != memory.lastQualifier) {
            memory.lastQualifier = ctx.accountQualifier;
            memory.namePrefix.clear();
        }
        switch (reportNo) {
        case 2: case 12: RoiDetailReport(r); break;
        case 3: case 4: case 8: case 9: case 15: case 16: RoiComparedToIndexes(r); break;
        default: RoiSummaryBody(r); break;
        }
    }, memory, r.actNotInIndexShown);
    LastReportCashFlows() = memory.calcs;
    SetAccountColumn(r.c.account);
    SetPayeeColumn(r.c.payee);
    app::CloseProgress();
    app::PleaseWaitOff();
    GLOBAL.IPeriod = keptPeriod;
    ctx.status = r.cancelled || run.aborted() ? -1 : 0;
}

void RegisterReturnEngine() {
    // File | Save As of a ".tv5" name: the money-weighted cash flows of the last run's total period.
    report::SetTValueWriter([](const QString& fileName) {
        const CashFlowCalculations& flows = LastReportCashFlows();
        return TvSaveFile(flows, std::max(flows.periodCount(), 1), fileName);
    });
    report::RegisterEngine(10, RunRoiReport);
    report::RegisterReportNames(10, [](int n) { return RoiReportName(n); });
    report::run::Services().isRoiQualifierReport = IsRoiQualifierReport;
}

}  // namespace returns
