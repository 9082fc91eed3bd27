// The return engine's run entry, catalogue, options and column layouts, and its registration with the report run.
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
#include "engines/returns/IndexRetrieval.h"
#include "engines/returns/ReturnEngine.h"
#include "engines/returns/TValueFile.h"
#include "ledger/LegacyGroups.h"
#include "output/ReportHeadingTexts.h"
#include "output/ReportOptionWords.h"
#include "platform/ErrorBox.h"
#include "platform/RuntimeErrors.h"
#include "platform/NumberFormat.h"
#include "report/RunContext.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/ReportHeading.h"
#include "report/ReportRun.h"
#include "report/ReportServices.h"
#include "report/SavedReportFiles.h"

namespace returns {

RoiRun& Run() {
    static RoiRun run;
    return run;
}

const CashFlowCalculations& LastRoiCalculations() { return Run().calcs; }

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

RoiOptions DecodeOptions() {
    auto on = [](const char* key) { return output::IsReportOptionOn(10, key); };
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
    const int d = GLOBAL.ICommon[104];
    o.decimals = d;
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

void Header(long col, const char* text) {
    if (col > 0) SetColumnHeader(col, QString::fromLatin1(text));
}

void SummaryColumns(RoiRun& r) {
    RoiColumns& c = r.c;
    long entityCol = 0, o = 0;
    if (r.J == 1 || r.J == 19 || r.J == 20) GetEntityColumn(entityCol, o);
    c.entity = entityCol;
    int i = 0;
    if (r.J == 11 || r.J == 13) {
        c.investment = 1;
        r.namePrefix.clear();
        i = r.J == 11 ? 1 : 0;
    }
    SetColumnCount(o + i + 4);
    SetFixedRowAndColumn();
    c.label = o + i + 1;
    c.month = r.o.monthAmounts ? o + i + 2 : 0;
    c.qtd = r.o.qtdAmounts ? o + i + 3 : 0;
    c.total = r.o.cumulativeAmounts ? o + i + 4 : 0;
    if (c.entity > 0) {
        Header(c.entity, "Entity");
        SetColumnWidth(c.entity, 12);
    }
    if (c.investment > 0 && c.investment != c.label) {
        Header(c.investment, "Investment");
        SetColumnWidth(c.investment, 26);
    }
    SetColumnHeader(c.label, c.investment == c.label ? QStringLiteral("Investment") : QString());
    SetColumnWidth(c.label, 255);
    Header(o + i + 2, "Month");
    Header(o + i + 3, "Qtr-to-Date");
    Header(o + i + 4, "Cumulative");
    for (long col = o + i + 2; col <= o + i + 4; ++col) SetTextColumnRight(col);
    if (!r.o.monthAmounts) HideColumn(o + i + 2);
    if (!r.o.qtdAmounts) HideColumn(o + i + 3);
    if (!r.o.cumulativeAmounts) HideColumn(o + i + 4);
}

void MultiPeriodColumns(RoiRun& r, int periods, int investmentShift) {
    RoiColumns& c = r.c;
    const int i = investmentShift;
    SetColumnCount(periods + i + 2);
    SetFixedRowAndColumn();
    if (c.investment > 0 && i > 0) {
        Header(c.investment, "Investment");
        SetColumnWidth(c.investment, 26);
    }
    c.label = i + 1;
    SetColumnHeader(c.label, c.investment == c.label ? QStringLiteral("Investment") : QString());
    SetColumnWidth(c.label, 255);
    c.firstPeriod = i + 2;
    const long last = periods + i + 2;
    for (long col = c.firstPeriod; col <= last; ++col) SetTextColumnRight(col);
    c.total = r.o.cumulativeAmounts ? last : 0;
    Header(last, "Cumulative");
    if (!r.o.cumulativeAmounts) HideColumn(last);
}

void ConsolidatingColumns(RoiRun& r) {
    const int entities = std::max(app::GetRunEntityCount(), 1);
    MultiPeriodColumns(r, entities, 0);
    r.totalPeriod = entities + 1;
}

void MultiYearColumns(RoiRun& r) {
    RoiColumns& c = r.c;
    int i = 0;
    if (r.J == 17) {
        c.investment = 1;
        i = 1;
    } else if (r.J == 14) {
        c.investment = 1;
        r.namePrefix.clear();
    }
    const int years = std::max(YearFilesInRange(), 1);
    MultiPeriodColumns(r, years, i);
    // Year y (1 = the latest) in column firstPeriod + y - 1, headed by its year until a step names it.
    for (int y = 1; y <= years; ++y)
        SetColumnHeader(c.firstPeriod + y - 1, platform::Format(r.toYear - y + 1, QStringLiteral("####")));
    r.totalPeriod = years + 1;
}

void DetailColumns(RoiRun& r) {
    RoiColumns& c = r.c;
    long entityCol = 0, o = 0;
    GetEntityColumn(entityCol, o);
    c.entity = entityCol;
    SetColumnCount(r.m + o + 8);
    SetFixedRowAndColumn();
    if (c.entity > 0) {
        Header(c.entity, "Entity");
        SetColumnWidth(c.entity, 12);
    }
    c.journal = o + 1;
    c.journalNo = o + 2;
    c.monthNo = o + 3;
    c.id = o + 4;
    c.date = o + 5;
    c.payee = o + 6;
    c.payeeNo = o + 7;
    c.account = o + 8;
    c.accountNo = o + 9;
    c.firstComponent = o + 10;
    Header(c.journal, "Journal");
    SetColumnWidth(c.journal, 255);
    Header(c.journalNo, "#");
    HideColumn(c.journalNo);
    SetTextColumnRight(c.journalNo);
    Header(c.monthNo, "mm");
    HideColumn(c.monthNo);
    SetTextColumnRight(c.monthNo);
    Header(c.id, "ID");
    Header(c.date, "Date");
    SetDateColumn(c.date);
    Header(c.payee, "Payee");
    SetColumnWidth(c.payee, 255);
    Header(c.payeeNo, "#");
    HideColumn(c.payeeNo);
    Header(c.account, "Account");
    SetColumnWidth(c.account, 255);
    Header(c.accountNo, "#");
    HideColumn(c.accountNo);
    const int endC = r.kind == 1 ? sec::kEnd : inv::kEnd;
    for (int comp = 2; comp <= r.m; ++comp) {
        const long col = c.firstComponent + comp - 2;
        SetColumnHeader(col, r.captions[size_t(comp)]);
        FormatAmountColumn(col, true, true, true);
        if (comp == endC) HideColumn(col);
    }
}

void IndexColumns(RoiRun& r) {
    RoiColumns& c = r.c;
    long entityCol = 0, o = 0;
    if (In(r.J, {3, 4, 15, 16})) GetEntityColumn(entityCol, o);
    c.entity = entityCol;
    const bool growth = In(r.J, {3, 8, 15});
    const int n = int(r.indexes.size()) - 1;
    SetColumnCount(o + n + (growth ? 3 : 2));
    SetFixedRowAndColumn();
    if (c.entity > 0) {
        Header(c.entity, "Entity");
        SetColumnWidth(c.entity, 12);
    }
    c.label = c.month = o + 1;
    Header(c.month, "Month Ending");
    SetColumnWidth(c.label, 255);
    c.ret = o + 2;
    Header(c.ret, "Investment Return %");
    SetTextColumnRight(c.ret);
    c.growth = growth ? o + 3 : 0;
    if (growth) {
        Header(c.growth, "Investment Growth");
        SetTextColumnRight(c.growth);
    }
    c.index.assign(size_t(n) + 1, 0);
    c.index[0] = c.ret;
    if (n > 0 && !RoiIndexFileExists() && !r.indexFileAsked) {
        r.indexFileAsked = true;
        if (app::YesNoCancelBox(RoiIndexFileTitle() + QStringLiteral("\r\n") + RoiIndexFilePath() +
                                QStringLiteral("\r\ndoes not exist.\r\nNo indexes will be shown.\r\n\r\n"
                                               "Retrieve latest indexes?")) == 1 &&
            RetrieveIndexes())
            r.indexValues.Clear();
    }
    for (int i = 1; i <= n; ++i) {
        const long col = c.ret + i + (growth ? 1 : 0);
        const QString desc = IndexDescription(r.indexes[size_t(i - 1)]);
        if (desc.trimmed().isEmpty()) {
            HideColumn(col);
            continue;
        }
        c.index[size_t(i)] = col;
        SetColumnHeader(col, desc);
        SetTextColumnRight(col);
    }
}

void AnalysisColumns(RoiRun& r) {
    RoiColumns& c = r.c;
    c.investment = c.label = 1;
    r.namePrefix.clear();
    SetColumnCount(r.m + 6);
    SetFixedRowAndColumn();
    Header(1, "Investment");
    SetColumnWidth(1, 255);
    c.firstComponent = 2;
    c.balanceCheck = 10;
    for (int comp = 1; comp <= r.m; ++comp) {
        const long col = comp < inv::kEnd ? comp + 1 : comp + 2;
        QString heading = r.captions[size_t(comp)];
        if (comp > inv::kEnd) heading = QStringLiteral("All ") + heading;
        SetColumnHeader(col, heading);
    }
    SetColumnHeader(c.balanceCheck, QStringLiteral("Chg in Act Bal"));
    for (long col = 2; col <= 15; ++col) FormatAmountColumn(col, true, r.o.cents, true);
    HideColumn(c.balanceCheck);
    c.month = r.o.monthAmounts ? 16 : 0;
    c.qtd = r.o.qtdAmounts ? 17 : 0;
    c.total = r.o.cumulativeAmounts ? 18 : 0;
    c.annualIrr = 19;
    Header(16, "Month MWR");
    Header(17, "Qtr-to-Date MWR");
    Header(18, "Cumulative MWR");
    Header(19, "Annualized IRR");
    for (long col = 16; col <= 19; ++col) SetTextColumnRight(col);
    if (!r.o.monthAmounts) HideColumn(16);
    if (!r.o.qtdAmounts) HideColumn(17);
    if (!r.o.cumulativeAmounts) HideColumn(18);
    r.componentsSection = false;
}

void CashFlowColumns(RoiRun& r) {
    RoiColumns& c = r.c;
    long entityCol = 0, o = 0;
    GetEntityColumn(entityCol, o);
    c.entity = entityCol;
    SetColumnCount(o + 4);
    SetFixedRowAndColumn();
    if (c.entity > 0) {
        Header(c.entity, "Entity");
        SetColumnWidth(c.entity, 12);
    }
    c.cashDate = o + 1;
    c.cashEvent = o + 2;
    c.cashAmount = o + 3;
    c.cashPercent = o + 4;
    // The caption column of the shared rows (spacers) is the event column.
    c.label = c.cashEvent;
    Header(c.cashDate, "Date");
    SetDateColumn(c.cashDate);
    Header(c.cashEvent, "Cash Flow");
    SetColumnLeft(c.cashEvent);
    Header(c.cashAmount, "Amount");
    FormatAmountColumn(c.cashAmount, true, true, true);
    Header(c.cashPercent, "%");
    SetTextColumnRight(c.cashPercent);
    r.componentsSection = false;
}

void SetupRoiColumns(RoiRun& r) {
    r.c = RoiColumns();
    r.namePrefix.clear();
    r.totalPeriod = 3;
    r.componentsSection = !In(r.J, {13, 14});
    switch (r.J) {
    case 1: case 5: case 11: case 13: SummaryColumns(r); break;
    case 2: case 12: DetailColumns(r); break;
    case 3: case 4: case 8: case 9: case 15: case 16: IndexColumns(r); break;
    case 6: ConsolidatingColumns(r); break;
    case 7: case 14: case 17: MultiYearColumns(r); break;
    case 18: AnalysisColumns(r); break;
    case 19: case 20: CashFlowColumns(r); break;
    default: app::PlainBox(QStringLiteral("invalid JTITLE") + platform::StrNum(r.J)); break;
    }
    FinishColumnSetup(r.c.entity);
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

void RunRoiReport(int reportNo, int& status, const QString& customTitle, const std::array<QString, 13>& ownership) {
    status = 0;
    if (!IsRoiReport(reportNo)) {
        if (reportNo >= 0) app::PlainBox(QStringLiteral("Invalid ZIV Report") + platform::StrNum(reportNo));
        return;
    }
    RoiRun& r = Run();
    if (app::IsFirstRunStep()) r.indexValues.Clear();
    r.J = reportNo;
    r.kind = PerformAssetSecInv(reportNo);
    r.moneyWeighted = true;
    r.cancelled = false;
    GLOBAL.IProgramNo = 4;
    GLOBAL.IChainState = 0;
    app::SetPeriodNames(GLOBAL.sMonthNames);
    r.entityName = app::GetRunEntityName();
    app::SetCumPeriodDays();
    SetComponents(r);
    const auto& w = GLOBAL.ICommon;
    r.fromPeriod = std::clamp<int>(w[99], 1, 12);
    r.fromYear = w[100];
    r.toPeriod = std::clamp<int>(w[101], 1, 12);
    r.toYear = w[102];
    r.fromMonth = MonthNumber(r.fromPeriod, r.fromYear);
    r.toMonth = MonthNumber(r.toPeriod, r.toYear);
    QString rangeText, firstDate, lastDate, firstName, lastName;
    PeriodRangeTexts(r.fromPeriod, r.fromYear, r.toPeriod, r.toYear, rangeText, firstDate, lastDate, firstName,
                     lastName);
    r.rangeText = rangeText;
    r.title = customTitle.isEmpty() ? RoiReportName(reportNo) : customTitle;
    const int keptPeriod = GLOBAL.IPeriod;
    app::ShowReportProgress(r.entityName, r.title + QStringLiteral("\n") + GLOBAL.sAcctQual);
    r.o = DecodeOptions();
    // The benchmark indexes of the run: the user's current indexes, then the risk-free rate.
    QStringList current;
    int count = 0;
    LoadCurrentIndexes(current, count, 10);
    r.indexes.clear();
    for (int i = 0; i < count && i < current.size(); ++i) r.indexes.push_back(current[i]);
    r.indexes.push_back(r.riskFreeSymbol);  // found on the first step, after the index file is in place
    report::OwnershipFactors(ownership, r.factors);
    r.ownership = ownership;
    output::LoadReportSetupFlags();
    platform::StepRunner run([](const platform::RuntimeError& e) {
        return QStringLiteral("Error:") + QLatin1Char(' ') + e.description() + platform::StrNum(e.number()) +
               QStringLiteral(" with ZIV Reports");
    });
    run.step([&] {
        // A year file outside the range is never read: its step only opens or closes a section.
        if (YearFilePlace() != 0) {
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
        if (IsGridEmpty() && app::IsFirstRunStep()) SetupRoiColumns(r);
        if (app::IsFirstRunStep()) {
            r.riskFreeSymbol = FindIndexSeries(kRiskFreeSeries);
            r.riskFreeMissingTold = false;
            r.indexes.back() = r.riskFreeSymbol;
        }
        if (GLOBAL.sAcctQual != r.lastQualifier) {
            r.lastQualifier = GLOBAL.sAcctQual;
            r.namePrefix.clear();
        }
        switch (reportNo) {
        case 2: case 12: RoiDetailReport(); break;
        case 3: case 4: case 8: case 9: case 15: case 16: RoiComparedToIndexes(); break;
        default: RoiSummaryBody(); break;
        }
    });
    SetAccountColumn(r.c.account);
    SetPayeeColumn(r.c.payee);
    app::CloseProgress();
    app::PleaseWaitOff();
    GLOBAL.IPeriod = keptPeriod;
    status = r.cancelled ? -1 : 0;
    if (run.aborted()) status = -1;
}

void RegisterReturnEngine() {
    // File | Save As of a ".tv5" name: the money-weighted cash flows of the last run's total period.
    report::SetTValueWriter([](const QString& fileName) {
        const RoiRun& r = Run();
        return TvSaveFile(r.calcs, std::max(r.calcs.periodCount(), 1), fileName);
    });
    report::RegisterEngine(10, [](report::RunContext& run) {
        int& jtitle = run.JTITLE;
        int& status = run.status;
        const report::EngineArgs& args = run.args;
        RunRoiReport(jtitle, status, args.custom ? args.title : QString(), args.ownership);
    });
    report::RegisterReportNames(10, [](int n) { return RoiReportName(n); });
    report::run::Services().isRoiQualifierReport = IsRoiQualifierReport;
}

}  // namespace returns
