// The asset-allocation engine's catalogue and options, its run entry and the step it makes for each entity or family
// member: the report memory, the valuation set-up of the investment reports, the heading, the columns of the first
// step and the parts that write the report (AllocationRun.h lists them).
#include "engines/allocation/Allocation.h"

#include <cmath>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/Hourglass.h"
#include "app/MessageBoxes.h"
#include "app/Progress.h"
#include "app/RunScope.h"
#include "chart/AccountIndexTable.h"
#include "chart/ChartIndexTable.h"
#include "engines/allocation/AllocationRun.h"
#include "engines/investments/InvestmentRun.h"
#include "ledger/LegacyGroups.h"
#include "output/ReportHeadingTexts.h"
#include "platform/ErrorBox.h"
#include "platform/NumberFormat.h"
#include "platform/ReportGrid.h"
#include "report/GridPreparation.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/ReportHeading.h"
#include "report/ReportRun.h"
#include "report/RunNotices.h"
#include "report/ReportServices.h"
#include "report/ReportTotals.h"
#include "report/RestartableStep.h"
#include "securities/ReferenceFiles.h"

namespace allocation {

using namespace report;

namespace {

const char* const kNames[] = {
    nullptr,
    "Marketable Security Allocation Data Output",
    "Investment Allocation Data Output",
    "Investment Asset Allocation",
    "Equity Allocation by Sector",
    "Equity Allocation by Industry",
    "Equity Allocation by Style",
    "Combined Investment Asset Allocation",
    "Combined Equity Allocation by Sector",
    "Combined Equity Allocation by Industry",
    "Combined Equity Allocation by Style",
    "Equity Style Box",
    "Combined Equity Style Box",
    "Fixed Income Style Box",
    "Combined Fixed Income Style Box",
    "Fixed Income by Type",
    "Fixed Income by Maturity Date",
    "Fixed Income by Bond Rating",
    "Combined Fixed Income by Type",
    "Combined Fixed Income by Maturity Date",
    "Combined Fixed Income by Bond Rating",
    "Equity Allocation by Country",
    "Combined Equity Allocation by Country",
    "Fixed Income by Country",
    "Combined Fixed Income by Country",
    "Equity Allocation by Region",
    "Combined Equity Allocation by Region",
    "Fixed Income by Region",
    "Combined Fixed Income by Region",
    "Equity Allocation Data Output",
    "Fixed Income Data Output",
    "Fixed Income Projected Cash Flow",
};

const std::vector<int> kBuilt = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};

Options DecodeOptions(const report::RunContext& ctx) {
    auto on = [&](const char* key) { return ctx.option(key); };
    Options o;
    o.symbolSubtotals = on("SymbolSubtotals");
    o.sameSymbol = on("AccountsSameSymbol");
    o.indexes = on("Indexes");
    o.bars = on("PercentageBars");
    o.cents = on("Cents");
    o.change = on("PercentChange");
    o.alwaysBalance = on("AlwaysBalance");
    o.qualifier = on("AccountQualifier");
    o.categoryNames = on("CategoryNames");
    o.categorySubtotals = on("CategorySubtotals");
    o.groupNames = on("GroupNames");
    o.groupTotals = on("GroupTotals");
    o.accountNumbers = on("AccountNumbers");
    o.percentFrom = std::clamp(ctx.optionChoice("PercentFrom"), 1, 5);
    o.cashFlowMode = std::clamp(ctx.optionChoice("CashFlowPeriods"), 1, 4);
    o.decimals = ctx.percentDecimals();
    return o;
}

// A later step of the run (a family's other member) writes under the columns the first step set up and titled:
// the options that say what those columns hold are the run's, whatever the member's own. A member whose own differ
// is named in the run's notice, where the report shows its basis and gain.
void KeepRunColumnOptions(Step& s) {
    const Options& run = s.m.o;
    const bool shown = !IsStyleBox(s.J) && s.J != 31;
    auto note = [&](const QString& option, const QString& own, const QString& runs) {
        if (shown) s.notices << investments::MemberOptionNotice(option, own, runs, s.m.firstEntity);
    };
    if (s.o.percentFrom != run.percentFrom) {
        note(QStringLiteral("Percent From"), investments::PercentFromName(s.o.percentFrom), investments::PercentFromName(run.percentFrom));
        s.o.percentFrom = run.percentFrom;
    }
    if (s.o.change != run.change) {
        auto name = [](bool change) { return change ? QStringLiteral("Change") : QStringLiteral("Appreciation"); };
        note(QStringLiteral("Print Percent"), name(s.o.change), name(run.change));
        s.o.change = run.change;
    }
}

// A later step of a family run whose step finds the grid empty (the steps before it hold nothing the report lists):
// a later member, or a later year of the first member. The run's first step has set up and titled the columns, with
// the first member's options, which are the run's, and has made the projection's buckets of its valuation date,
// which the other members as of that date write into.
bool LaterStepOfTheRun(const Step& s) {
    if (!s.ctx.familyRun || app::IsFirstRunStep() || s.m.J != s.J || s.m.grid != report::ReportGridsCleared())
        return false;
    for (int c = 1; c < Grid().cols(); ++c)
        if (!Grid().text(0, c).isEmpty()) return true;
    return false;
}

// One step: the holdings of the entity, valued, classified and written.
void BuildAllocationReport(Step& s, investments::Run& r, const QString& entity) {
    const int J = s.J;
    // Reference files that fail the version check stop the run as a cancel does: an empty report would pass for a
    // built one, and a family run would ask the same question again for every member.
    if (UsesReference(J) && !securities::CheckMasterSecuritiesVersion()) {
        r.status = -1;
        return;
    }
    if (!investments::LoadInvestmentAccountCache(r)) {
        r.cancelled = true;
        return;
    }
    const Holdings held = ValueHoldings(s, r, entity);
    // A member with a holding to show is told of the columns it stands in; one without shows nothing of them.
    if (!held.picked.empty())
        for (const QString& notice : s.notices) report::AddShownChoiceNotice(notice);
    bool done = true;
    if (IsDataOutput(J)) {
        done = WriteDataOutput(s, r, held);
    } else if (IsStyleBox(J)) {
        done = WriteStyleBoxes(s, held, r.valDate, entity);
    } else {
        done = WriteHoldingLines(s, r.valDate, held);
        // The index rows: every entity of the sector, industry and style reports, the first only of the combined ones.
        if (done && (In(J, {4, 5, 6}) || (In(J, {8, 9, 10}) && s.firstEntity))) WriteIndexRows(s, entity);
    }
    if (!done) r.cancelled = true;
}

void BuildStep(Step& s, investments::Run& r, const QString& ownershipText) {
    // The valuation date and percent base as the investment reports set them, then this group's switches.
    investments::SetValuationDate(r, 4);
    r.o = investments::InvestmentOptions();
    r.o.bCents = s.o.cents;
    r.o.bPercentChange = s.o.change;
    r.o.bAlwaysBalance = s.o.alwaysBalance;
    r.o.bShowQualifier = s.o.qualifier;
    r.o.percentFrom = s.o.percentFrom;
    const int period = std::clamp(s.ctx.period, 1, 12);
    r.IPctFromDays = s.o.percentFrom == 4   ? app::PeriodDaysThrough(3 * ((period + 2) / 3) - 3)
                     : s.o.percentFrom == 3 ? app::PeriodDaysThrough(period - 1)
                                            : 0;
    app::PleaseWaitOn();
    ledger::legacy::groups::ResetGroupCache();
    chart::account_index::LoadAccountIndex();
    chart::chart_index::LoadCOAIndex();
    app::PleaseWaitOff();
    QStringList parts;
    for (const QString& line : r.titleLines) parts << line;
    QStringList layouts, footers;
    // The data outputs carry the mark column's key as their footnote (title line 33).
    for (int n = 0; n <= 31; ++n) {
        layouts << QStringLiteral("  4  1  2  3  4");
        footers << (IsDataOutput(n) ? QStringLiteral("  1 33") : QStringLiteral("  0"));
    }
    BuildReportHeading(r.reportName, parts, layouts);
    BuildReportFooter(1, parts, footers);
    long end = 0;
    int16_t done = 0;
    ledger::legacy::group_index::FindAssetLiabEnd(end, done);
    r.assetLiabEnd = end;
    s.firstEntity = IsGridEmpty() && !LaterStepOfTheRun(s);
    if (s.firstEntity) {
        if (IsStyleBox(s.J)) SetUpStyleBoxColumns(s);
        else if (s.J == 31) SetUpCashFlowColumns(s);
        else if (IsDataOutput(s.J)) SetUpDataOutputColumns(s);
        else SetUpLineColumns(s, r.valDate);
    }
    // The projection's buckets: a year of a range projects from its own month and heads its block with its titles;
    // a family's members as of the same day write into the same columns.
    if (s.J == 31) CashFlowStepBuckets(s, r.valDate);
    // A classified report's whole is the grid's grand total, captioned as the report names it.
    if (!IsStyleBox(s.J) && !IsDataOutput(s.J)) report::KeepGrandTotalCaption(WholeReportCaption(s.J));
    r.weight = PercentTextToFactor(ownershipText);
    BuildAllocationReport(s, r, r.entityTitle);
}

}  // namespace

ReportMemory& Memory() {
    static ReportMemory memory;
    return memory;
}

double Share(double part, double whole) { return std::fabs(whole) < 0.5 ? 0 : part / whole; }

// A percent column of shares (fractions) with the decimals of the options, zeros kept: "62.0%".
void PercentColumn(long col, int decimals) {
    FormatPercentColumn(col, false, decimals);
    if (col > 0)
        Grid().setColFormat(int(col), decimals < 1 ? QStringLiteral("0%") : QStringLiteral("0.") + QString(decimals, QLatin1Char('0')) + QStringLiteral("%"));
}

// A percentage bar in a percent cell: percent of the cell's width (a loss shows its size), rounded half to even,
// in the colour of the shaded total rows; nothing when the user turned the bars off.
void PercentBar(const Options& o, long col, long row, double percent) {
    if (!o.bars || col <= 0 || row <= 0) return;
    SetCellFlood(col, row, int(std::nearbyint(std::fabs(percent))), GetShadeTotalColor());
}
void ShareBar(const Options& o, long col, long row, double share) { PercentBar(o, col, row, share * 100.0); }

QString PercentFromBasisHeading(int from) {
    switch (from) {
    case 4: return QStringLiteral("Prev Quarter");
    case 3: return QStringLiteral("Prev Month");
    case 2: return QStringLiteral("Begin of Year");
    case 5: return QStringLiteral("Tax Basis");
    default: return QStringLiteral("Cost Basis");
    }
}

int32_t DayOf(int16_t word) { return word != 0 ? app::DayNumberOfDateWord(word) : 0; }

bool HoldingWritten(size_t before, size_t picked) {
    int16_t pct = int16_t(std::nearbyint(double(before) * 100.0 / double(std::max<size_t>(picked, 1))));
    bool abort = false;
    app::UpdateProgress(QStringLiteral(" ") + QString::number(before) + QStringLiteral(" of ") +
                            QString::number(picked) + QStringLiteral(" Accounts"),
                        pct, abort);
    return abort;
}

QString StrandelReportName(int JTITLE) {
    if (JTITLE >= 1 && JTITLE <= 31) return QString::fromLatin1(kNames[JTITLE]);
    return platform::StrNum(JTITLE);
}

bool IsBuiltAllocationReport(int JTITLE) { return std::find(kBuilt.begin(), kBuilt.end(), JTITLE) != kBuilt.end(); }
std::vector<int> BuiltAllocationReports() { return kBuilt; }

void RunStrandelReport(report::RunContext& ctx) {
    ctx.status = 0;
    GLOBAL.IProgramNo = 4;
    const int JTITLE = ctx.JTITLE;
    if (JTITLE < 1 || JTITLE > 31) {
        // Before anything is shown: no report of that number exists, so there is no progress or column to set. The
        // text names the engine without the old source line number, which means nothing to a user.
        app::PlainBox(QStringLiteral("Invalid JTITLE") + platform::StrNum(JTITLE) + QStringLiteral(" in MMAlloc"));
        return;
    }
    if (!IsBuiltAllocationReport(JTITLE)) {
        app::PlainBox(QStringLiteral("Report") + platform::StrNum(JTITLE) + QStringLiteral(" (") + StrandelReportName(JTITLE) +
                      QStringLiteral(") is not available yet."));
        ctx.status = -1;
        return;
    }
    ReportMemory& m = Memory();
    Step s{ctx, m, JTITLE, DecodeOptions(ctx), false, {}};
    // The first step of a report run (the grid is empty) starts the report memory afresh: a combined style box sums
    // every member of one family run from zero, and no column role of an earlier run is left.
    // A later member of a family run keeps the run's options even where the members before it wrote nothing.
    if (IsGridEmpty() && !LaterStepOfTheRun(s)) {
        m = ReportMemory();
        m.firstEntity = app::GetRunEntityName();
        m.grid = report::ReportGridsCleared();
    } else if (m.J == JTITLE) {
        KeepRunColumnOptions(s);
    }
    m.J = s.J;
    m.o = s.o;
    app::SetPeriodNames(GLOBAL.sMonthNames);
    app::SetCumPeriodDays();
    investments::Run r(ctx);
    r.entityTitle = app::RunEntityTitle();
    // The title lines of the investment reports, but for the note on values calculated from transactions, which no
    // allocation report makes.
    investments::SetInvestmentTitleLines(r);
    r.titleLines[23].clear();
    r.reportName = ctx.args.custom && !ctx.args.title.isEmpty() ? ctx.args.title : StrandelReportName(JTITLE);
    r.titleLines[3] = r.reportName;
    const int keptPeriod = GLOBAL.IPeriod;
    app::ShowReportProgress(r.entityTitle, r.reportName);
    // A failure in the step's record loops shows the step's box (Abort, Retry, Ignore): Abort ends the step and the
    // run, never the program. The record layer's file-error box offers only Retry or leaving the program, which
    // would throw away every other open window for one report that could not be read.
    platform::StepRunner run = platform::StepRunner::withContext(QStringLiteral("Creating ") + r.reportName);
    // A Retry starts the step again from where it began: the grid without the failed try's lines, the report memory
    // (the family's style-box sums among it) and the step's state as they were before it.
    report::RunRestartableStep(run, [&] { BuildStep(s, r, ctx.args.ownershipText); },
                               static_cast<investments::RunState&>(r), m);
    if (run.aborted()) r.status = -1;
    SetAccountColumn(m.name);
    SetPayeeColumn(0);
    app::CloseProgress();
    app::PleaseWaitOff();
    GLOBAL.IPeriod = keptPeriod;
    ctx.status = r.cancelled ? -1 : r.status;
}

void RegisterAllocationEngine() {
    report::RegisterEngine(11, RunStrandelReport);
    report::RegisterReportNames(11, [](int n) { return StrandelReportName(n); });
    report::run::Services().allocReportsAfterShow = AllocReportsAfterShow;
}

}  // namespace allocation
