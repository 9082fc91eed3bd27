// The investment run: the entry the report run calls once per entity and year, the catalogue, the title lines and
// heading lists, the valuation date and the option switches of the step, and the dispatch to the report's body.
#include "engines/investments/Investments.h"

#include <algorithm>

#include "app/CommonArea.h"
#include "app/DateTexts.h"
#include "app/FiscalCalendar.h"
#include "app/Hourglass.h"
#include "app/MessageBoxes.h"
#include "app/Progress.h"
#include "app/RunScope.h"
#include "chart/AccountIndexTable.h"
#include "chart/ChartIndexTable.h"
#include "engines/investments/AfterShow.h"
#include "engines/investments/InvestmentRun.h"
#include "ledger/LegacyGroups.h"
#include "output/ReportHeadingTexts.h"
#include "output/ReportOptionWords.h"
#include "pickers/AccountLookup.h"
#include "platform/ErrorBox.h"
#include "platform/NumberFormat.h"
#include "platform/UiService.h"
#include "report/RunContext.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/ReportHeading.h"
#include "report/ReportRun.h"
#include "report/ReportServices.h"
#include "report/RestartableStep.h"
#include "report/RunNotices.h"

namespace investments {

namespace {

using namespace report;

const char* const kCatalogue[] = {
    nullptr,
    "Long-Term Investment Report",
    "Marketable Securities Analysis",
    "Asset & Liability Information",
    "All Marketable Security Positions",
    "All Marketable Security Data Output",
    "Marketable Security Analysis by Format Type",
    "Holdings for Selected Securities",
    "Bond Portfolio Analysis",
    "Investment Portfolio Analysis",
    "Other Investment Analysis",
    "Other Investment Portfolio Analysis",
    "Private Equity Investment Analysis",
    nullptr,
    "Security Analysis by Symbol",
    "Current Portfolio Evaluation Report",
    "Gain and Loss Security Report",
    "Securities Portfolio Analysis",
    "Employee Stock Options Analysis",
    "Portfolio Activity Report",
    "Combined Security Analysis by Symbol",
    "Combined Security Summary by Format Type",
    "All Investment Data Output",
    "Combined Security Portfolio Summary",
    "Combined Security Portfolio Analysis",
    "Combined Investment Portfolio Summary",
    "Combined Investment Portfolio Analysis",
    "All Asset Data Output",
    "12 Month A/L Info Activity",
};

// The report numbers of the catalogue (every one is built; 13 is no report).
const std::vector<int> kBuilt = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28};

// Report 7's last answer, offered again when the question comes back while the program runs: a remembered answer
// of the user, not a run's state (the run's symbols are in the report memory).
QString gSymbolPattern;
// The answer set for the program's runs (the runner's --symbol, tests): a service installed from outside.
SymbolPrompt gSymbolPrompt;

// The prompt set for the run (the runner's --symbol), else the Enter Symbol dialog the windowed program installs,
// else the UI service's input box (headless runs answer it from their script). A blank answer matches nothing and
// counts as Cancel.
bool AskSymbols(QString& symbol) {
    QString typed = symbol;
    bool ok = false;
    if (gSymbolPrompt) {
        ok = gSymbolPrompt(typed);
    } else if (pickers::HasEnterSymbolDialog()) {
        ok = pickers::AskSecuritySymbol(typed);
    } else {
        typed = platform::ui().inputBox(QStringLiteral("Enter Symbol"), QStringLiteral("Enter Symbol"), symbol);
        ok = true;
    }
    if (!ok || typed.trimmed().isEmpty()) return false;
    symbol = typed.trimmed();
    return true;
}

QString HeadingListOf(int J) { return J == 3 ? QStringLiteral("  4  1  2  3 19") : J == 15 ? QStringLiteral("  4  1  2  3 54") : QStringLiteral("  4  1  2  3  4"); }

QString FooterListOf(int J) {
    switch (J) {
    case 1: case 3: case 18: return QString();
    case 2: case 10: return QStringLiteral("  1 22");
    case 12: return QStringLiteral("  0");
    case 19: return QStringLiteral("  1  0");
    case 28: return QStringLiteral("  1 23");
    default: return QStringLiteral("  1 33");
    }
}

int CalendarMonthOf(const QString& abbreviation) {
    static const QString months = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec");
    const qsizetype at = months.indexOf(abbreviation.left(3), 0, Qt::CaseInsensitive);
    return at < 0 ? 1 : int(at) / 3 + 1;
}

void DecodeOptions(Run& r) {
    auto on = [&r](const char* key) { return r.ctx.option(key); };
    InvestmentOptions& o = r.o;
    o = InvestmentOptions();
    o.bUnrealized = on("Unrealized");
    o.bSoldThisYear = on("SoldThisYear");
    o.bSoldPriorYears = on("SoldPriorYears");
    o.bSymbolSubtotals = on("SymbolSubtotals");
    o.bSameSymbol = on("AccountsSameSymbol") && r.ctx.JTITLE != 12;
    o.bCategoryNames = on("CategoryNames");
    o.bCategorySubtotals = on("CategorySubtotals");
    o.bGroupNames = on("GroupNames");
    o.bGroupTotals = on("GroupTotals");
    o.bSortByName = on("SortCombinedAlphabetical");
    o.bGainLossSubtotals = on("GainLossSubtotals");
    o.bGainLossTotals = on("GainLossTotals");
    o.bAccountNumbers = on("AccountNumbers");
    o.bCents = on("Cents");
    o.bShowQualifier = on("AccountQualifier");
    o.bOnlyDifferences = on("OnlyDifferences");
    o.bPercentChange = on("PercentChange");
    o.bAlwaysBalance = on("AlwaysBalance");
    o.percentFrom = std::clamp(r.ctx.optionChoice("PercentFrom"), 1, 5);
    // Report 28, the 12-month asset and liability information, sets up its columns with symbol subtotals off for
    // the run: its lines are per account, and its month columns have no symbol level.
    if (r.ctx.JTITLE == 28) o.bSymbolSubtotals = false;
    if (r.ctx.JTITLE == 21) {
        o.bGroupNames = o.bGroupTotals = o.bSameSymbol = false;
        o.bCategoryNames = o.bCategorySubtotals = o.bSymbolSubtotals = false;
    }
}

}  // namespace

Run::Run(report::RunContext& context) : ctx(context) { period = context.period; }

void SetInvestmentTitleLines(Run& r) {
    output::LoadReportSetupFlags();
    auto& t = r.titleLines;
    t.fill(QString());
    t[0] = QStringLiteral(" ");
    t[1] = output::HeadingDateTimeText(79);
    t[2] = output::HeadingEntityFamilyText(39);
    t[7] = QString(79, u'-');
    t[11] = QString(17, u' ') + QStringLiteral("WARNING : REPORT TERMINATED PREMATURELY !!");
    t[12] = QString(21, u' ') + QStringLiteral("INFORMATION MAY NOT BE COMPLETE !!");
    t[13] = QString(76, u'*');
    // Report 3 names its year; run over several years (each a block of its own) the range.
    const int firstYear = r.ctx.word(app::kWordOverYearsFirstYear);
    const int lastYear = r.ctx.word(app::kWordOverYearsLastYear);
    t[19] = firstYear != lastYear && !report::run::RunsLastYearOnly(r.ctx.group, r.ctx.JTITLE)
                ? app::YearSpanCaption(firstYear, lastYear)
                : app::FiscalYearCaption(GLOBAL.sCalendar);
    t[22] = QStringLiteral("Gain: *St=Short, *Mt=Mid, *Lt=Long    Balance: B=Balance, P=Price x Qty, S=Sold.");
    t[23] = QStringLiteral("*Value calculated from transactions same as recorded amount.");
    t[33] = QStringLiteral("Market Value: B=Balance, P=Price x Qty, S=Sold.");
}

RunMemory& Memory() {
    static RunMemory memory;
    return memory;
}

QString InvestmentReportName(int JTITLE) {
    if (JTITLE >= 1 && JTITLE <= 28 && kCatalogue[JTITLE] != nullptr) return QString::fromLatin1(kCatalogue[JTITLE]);
    return platform::StrNum(JTITLE);
}

bool IsBuiltInvestmentReport(int JTITLE) { return std::find(kBuilt.begin(), kBuilt.end(), JTITLE) != kBuilt.end(); }
std::vector<int> BuiltInvestmentReports() { return kBuilt; }

void SetValuationDate(Run& r, int reportNo) {
    const int p = std::clamp(r.period, 1, 12);
    int month = 0;
    QString yearText;
    QString asOf = app::AsOfDateCaption(p, app::PeriodLastDay(p), month, yearText);
    const int J = reportNo;
    // A report that runs for the range's last year only names that year; the others name the range, whose years
    // stand in blocks of their own.
    if (!report::run::RunsLastYearOnly(r.ctx.group, r.ctx.JTITLE)) asOf = YearRangeTitle(asOf);
    r.titleLines[4] = asOf;
    r.IValMonth = month;
    r.sValYear = yearText.trimmed();
    const int year = r.sValYear.toInt();
    r.valDate = QDate(year, std::clamp(month, 1, 12), 1);
    r.valDate = r.valDate.addDays(r.valDate.daysInMonth() - 1);
    r.titleLines[54] = asOf;
    if (J == 15) {
        // The evaluation report values at the entity's last evaluation date, in its fiscal month.
        const QDate eval = GLOBAL.ILastEvalDate != 0 ? app::DateWordToDate(GLOBAL.ILastEvalDate) : QDate();
        if (eval.isValid()) {
            r.valDate = eval;
            r.IValMonth = eval.month();
            r.sValYear = QString::number(eval.year());
            const QString abbreviation = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec").mid(3 * eval.month() - 3, 3);
            const qsizetype at = GLOBAL.sCalendar.left(36).indexOf(abbreviation);
            if (at >= 0) {
                r.period = int(at) / 3 + 1;
                GLOBAL.IPeriod = r.period;  // the lower layers read the month of the step from there
            }
            r.titleLines[54] = QStringLiteral("As of: ") + app::LongDateText(app::DateWordText(GLOBAL.ILastEvalDate)).trimmed() + u' ';
        } else if (report::IsGridEmpty()) {
            app::PlainBox(QStringLiteral("No Evaluation Date.\r\nAssume current month."));
        }
    }
    r.IValDay = app::DayNumberOfDate(r.valDate);
    r.IValDateWord = app::DateToDateWord(r.valDate);
    const QDate fyStart(app::FiscalYearNumber(), CalendarMonthOf(GLOBAL.sCalendar.left(3)), 1);
    r.IFYStartDay = app::DayNumberOfDate(fyStart);
}

QString PercentFromName(int from) {
    switch (from) {
    case 2: return QStringLiteral("Begin of Year");
    case 3: return QStringLiteral("Previous Month");
    case 4: return QStringLiteral("Previous Quarter");
    case 5: return QStringLiteral("Tax Basis");
    default: return QStringLiteral("Cost Basis");
    }
}

QString MemberOptionNotice(const QString& option, const QString& own, const QString& runs, const QString& firstEntity) {
    return app::GetRunEntityName() + QStringLiteral("'s ") + option + QStringLiteral(" \"") + own +
           QStringLiteral("\" is not the run's: its figures stand in the run's columns, the ") + option +
           QStringLiteral(" \"") + runs + QStringLiteral("\" of ") + firstEntity + u'.';
}

void SetInvestmentRunPeriod(Run& r) {
    SetValuationDate(r, r.ctx.JTITLE);
    DecodeOptions(r);
    // A later step of the run (a family's other member) writes under the columns the first step titled: the basis
    // its Percent From names and the percent its Print Percent names are the run's, whatever the member's own.
    if (!IsGridEmpty()) {
        const InvestmentOptions& run = Memory().o;
        if (r.o.percentFrom != run.percentFrom) {
            report::AddShownChoiceNotice(MemberOptionNotice(QStringLiteral("Percent From"), PercentFromName(r.o.percentFrom),
                                                            PercentFromName(run.percentFrom), Memory().firstEntity));
            r.o.percentFrom = run.percentFrom;
        }
        if (r.o.bPercentChange != run.bPercentChange) {
            auto name = [](bool change) { return change ? QStringLiteral("Change") : QStringLiteral("Appreciation"); };
            report::AddShownChoiceNotice(MemberOptionNotice(QStringLiteral("Print Percent"), name(r.o.bPercentChange),
                                                            name(run.bPercentChange), Memory().firstEntity));
            r.o.bPercentChange = run.bPercentChange;
        }
    }
    r.IPctFromDays = 0;
    const int period = std::clamp(r.period, 1, 12);  // report 15 may have moved it
    if (r.o.percentFrom == 4) r.IPctFromDays = app::PeriodDaysThrough(3 * ((period + 2) / 3) - 3);
    else if (r.o.percentFrom == 3) r.IPctFromDays = app::PeriodDaysThrough(period - 1);
}

namespace {

// The body of one step: heading, column set-up on the first step, the report's body.
void MMT2BuildReport(Run& r) {
    SetInvestmentRunPeriod(r);
    app::PleaseWaitOn();
    // Group names and the indexes are read afresh for every step: each member of a family run has its own chart,
    // and the books may have changed since the last run.
    ledger::legacy::groups::ResetGroupCache();
    chart::account_index::LoadAccountIndex();
    chart::chart_index::LoadCOAIndex();
    app::PleaseWaitOff();
    QStringList parts;
    for (const QString& line : r.titleLines) parts << line;
    // The heading and footnote lists of every report, by report number.
    QStringList layouts, footerLayouts;
    for (int n = 0; n <= 28; ++n) {
        layouts << HeadingListOf(n);
        footerLayouts << FooterListOf(n);
    }
    BuildReportHeading(r.reportName, parts, layouts);
    BuildReportFooter(1, parts, footerLayouts);
    long end = 0;
    int16_t done = 0;
    ledger::legacy::group_index::FindAssetLiabEnd(end, done);
    r.assetLiabEnd = end;
    if (IsGridEmpty() && !MMT2SetReportProp(r)) return;
    r.weight = PercentTextToFactor(r.ctx.args.ownershipText);
    Memory().o = r.o;
    if (r.ctx.JTITLE == 1)
        PrintLongTermInvestments(r);
    else if (r.ctx.JTITLE == 3)
        PrintAssetLiabilityInfo(r);
    else
        PrintSecurities(r);
}

}  // namespace

void MMT2RunReport(report::RunContext& ctx) {
    int& status = ctx.status;
    // The chart index is not emptied first: every step loads the entity's index afresh (MMT2BuildReport) and the
    // count the load stores in its first cell bounds every read, so nothing of the previous entity's index is seen.
    status = 0;
    GLOBAL.IProgramNo = 4;
    const int JTITLE = ctx.JTITLE;
    const QString reportName = ctx.args.custom ? ctx.args.title : QString();
    Run r(ctx);
    app::SetPeriodNames(GLOBAL.sMonthNames);
    app::SetCumPeriodDays();
    r.entityTitle = app::RunEntityTitle();
    SetInvestmentTitleLines(r);
    r.headingList = HeadingListOf(JTITLE);
    r.footerList = FooterListOf(JTITLE);
    r.reportName = reportName.isEmpty() ? InvestmentReportName(JTITLE) : reportName;
    r.titleLines[3] = r.reportName;
    // The first step of a report run (the grid is still empty) starts the report memory afresh.
    const bool firstStep = IsGridEmpty();
    if (firstStep) {
        Memory() = RunMemory();
        Memory().firstEntity = app::GetRunEntityName();
    }
    if (JTITLE == 7) {
        // The symbols are asked once a run, on its first step; every step's title carries them.
        if (firstStep) {
            GridRedrawOn();
            QString symbol = gSymbolPattern;
            const bool ok = AskSymbols(symbol);
            GridRedrawOff();
            if (!ok) {
                status = -1;
                return;
            }
            gSymbolPattern = symbol;
            Memory().symbolPattern = symbol;
        }
        r.symbolPattern = Memory().symbolPattern;
        r.reportName = InvestmentReportName(7) + QStringLiteral(" (") + r.symbolPattern + u')';
        r.titleLines[3] = r.reportName;
    }
    app::ShowReportProgress(r.entityTitle, r.reportName);
    // A failure of a step ends the step (and the run) with its box; it never ends the program.
    if (IsBuiltInvestmentReport(JTITLE)) {
        platform::StepRunner run = platform::StepRunner::withContext(QStringLiteral("Creating ") + r.reportName);
        // A Retry starts the step again from its first line: the grid without the failed try's lines, the report
        // memory and the step's state as they were before it.
        report::RunRestartableStep(run, [&] { MMT2BuildReport(r); }, static_cast<RunState&>(r), Memory());
        if (run.aborted()) r.status = -1;
    } else {
        // A number outside the catalogue builds nothing, but the step still ends like any other: the drill-down
        // columns are set and the progress window closes, and the run goes on with status 0.
        app::PlainBox(QStringLiteral("Invalid JTITLE") + platform::StrNum(JTITLE) + QStringLiteral(" in MMT2(140)"));
    }
    SetAccountColumn(Memory().c.security);
    SetPayeeColumn(0);
    app::CloseProgress();
    app::PleaseWaitOff();
    GLOBAL.IPeriod = ctx.period;  // report 15 may have moved it for the lower layers
    status = r.cancelled ? -1 : r.status;
}

void SetSymbolPrompt(SymbolPrompt prompt) { gSymbolPrompt = std::move(prompt); }
QString LastSymbolPattern() { return gSymbolPattern; }

void RegisterInvestmentEngine() {
    report::RegisterEngine(4, MMT2RunReport);
    report::RegisterReportNames(4, [](int n) { return InvestmentReportName(n); });
    report::run::Services().addPercentOfTotalColumn = CombinedSymbolShareAfterShow;
    report::run::Services().addPercentOfTotalRow = AddPercentOfTotalRow;
    report::run::Services().combinedSecInvPortAfterShow = CombinedSecInvPortAfterShow;
    report::run::Services().categoryLinesAfterShow = CategoryLinesAfterShow;
}

}  // namespace investments
