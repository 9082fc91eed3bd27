// The statement run: the entry the report run calls once per entity and year, the period texts and title lines,
// the page heading, and the body that sets up the columns, loads the accounts and hands the report to its builder.
#include "app/AccountClasses.h"
#include "app/CommonArea.h"
#include "app/DateTexts.h"
#include "app/FiscalCalendar.h"
#include "app/Hourglass.h"
#include "app/MainSettingsFile.h"
#include "app/NumberHelpers.h"
#include "app/Progress.h"
#include "app/RunScope.h"
#include "chart/AccountIndexTable.h"
#include "chart/ChartIndexTable.h"
#include "ledger/AccountsTable.h"
#include "output/ReportHeadingTexts.h"
#include "report/ReportRun.h"
#include "report/RunContext.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/ReportHeading.h"
#include "report/ReportServices.h"
#include "platform/NumberFormat.h"
#include "engines/statements/StatementState.h"
#include "engines/statements/Statements.h"

namespace statements {

using namespace report;

namespace {

QString HeadingLayoutOf(int J, bool& known) {
    known = true;
    switch (J) {
    case 4: case 5: case 26: return QStringLiteral("  5  1  2  3 53  5");
    case 6: case 10: case 11: case 13: case 15: case 16: case 17: case 18: case 25: case 31: case 32: case 33:
    case 34: case 35: case 36: case 37: case 38: case 40: case 41: case 42: case 43: case 44: case 46: case 51:
        return QStringLiteral("  4  1  2  3  5");
    case 7: case 8: case 9: case 19: case 20: case 27: case 28: case 45: return QStringLiteral("  4  1  2  3 34");
    case 14: case 47: case 48: case 49: case 50: case 52: return QStringLiteral("  4  1  2  3 41 ");
    default: known = false; return QString();
    }
}

QString Centred78(const QString& text) {
    const int lead = std::max<int>(0, 39 - int(text.size()) / 2);
    return QString(lead, u' ') + text;
}

QString RTrimmed(QString t) {
    while (!t.isEmpty() && t.back().isSpace()) t.chop(1);
    return t;
}

void MMI2PeriodHeadings(EngineState& s) {
    const int p = GLOBAL.IPeriod;
    const QString monthName = p >= 1 ? RTrimmed(app::FiscalMonthName(p)) : QString();
    // The year of the as-of month: months after December in the fiscal order fall in the next calendar year.
    const QString cal = GLOBAL.sCalendar;
    int year = app::FiscalYearNumber();
    const int decPos = int(cal.left(36).indexOf(QStringLiteral("Dec"))) / 3 + 1;
    if (app::IsFiscalCalendar(cal) && p > decPos) ++year;
    s.sPeriodYearText = u' ' + QString::number(year);
    if (s.f.bQuarterly && p >= 1)
        s.titleLines[53] = Centred78(QStringLiteral("1st2nd3rd4th").mid(((p - 1) / 3) * 3, 3) +
                                     QStringLiteral(" Quarter & Year-to-Date"));
    else
        s.titleLines[53] = Centred78(monthName + QStringLiteral(" & Year-to-Date"));
    int month = 0;
    QString yearText = s.sPeriodYearText;
    const int periodForDate = p >= 1 ? p : 1;
    const int day = p >= 1 ? app::PeriodLastDay(p) : 1;
    s.sAsOfLine = app::AsOfDateCaption(periodForDate, day, month, yearText);
    s.sYearAsOfLine = s.sAsOfLine;
    const int J = s.JTITLE;
    // A report that runs for the range's last year only names that year.
    if (!report::run::RunsLastYearOnly(s.ctx.group, J)) s.sAsOfLine = YearRangeTitle(s.sAsOfLine);
    s.sFiscalStartText = app::FiscalMonthAbbrev(1) + QStringLiteral(" 1,") + u' ' +
                         QString::number(app::FiscalYearNumber());
    s.sPeriodEndText = (p >= 1 ? app::FiscalMonthAbbrev(p) : app::FiscalMonthAbbrev(1)) + u' ' +
                       QString::number(day) + u',' + s.sPeriodYearText;
    // The starting-balance line always names the first day of the fiscal year, even while that month is the
    // current one (the period line shows today's date then).
    int m1 = 0;
    QString y1 = u' ' + QString::number(app::FiscalYearNumber());
    const QString firstDay = app::AsOfDateText(1, 1, m1, y1);
    // "As of: " with its blank, as every other as-of line of the program reads.
    QString start = QStringLiteral("As of: ") + app::LongDateText(firstDay).trimmed();
    if (J == 49 || J == 50) start = YearRangeTitle(start);
    s.titleLines[41] = Centred78(start);
}

void ApplyChosenTitle(EngineState& s) {
    const int J = s.JTITLE;
    int cell = 0;
    if (s.IStmtKind == 1) {
        if (J == 4 || J == 6 || J == 8 || J == 10 || J == 15 || J == 19 || J == 20)
            cell = s.ctx.word(app::kWordIncomeTitles);
    } else if (J == 8 || J == 11 || J == 13 || J == 14 || J == 16 || J == 17 || J == 18 || J == 40 || J == 52) {
        cell = s.ctx.word(app::kWordBalanceTitles);
    }
    std::array<QString, 15> titles;
    int count = 0;
    LoadReportTitles(s.IStmtKind, titles, count);
    // A number beyond the usable entries means the normal titles.
    if (cell >= 1 && cell + 1 <= count) s.titleLines[3] = RTrimmed(titles[size_t(cell + 1)]);
}

double DeferredTaxRate() {
    GLOBAL.lActNo = 1;
    GLOBAL.IActMode = 4;
    GLOBAL.IActFirstMth = 0;
    GLOBAL.IActLastMth = 12;
    GLOBAL.dActBud.fill(0);
    ledger::accounts::ReadCurrentAccount();
    // The rate is kept as a positive number in element 2; the credit-sign rule of the equity account does not
    // apply to it.
    return DeferredTaxRateOf(std::abs(GLOBAL.dActBud[2]));
}

}  // namespace

void MMI2RunReport(report::RunContext& ctx) {
    EngineState s(ctx);
    RunStatementStep(s);
}

// The statements read their records through the table modules, whose failures show the step box (Abort, Retry,
// Ignore) inside the report run: Abort ends the run and the report is marked incomplete, never the program; any
// other fault ends the run with the run's own box. The record layer's file-error box is not used here: it offers
// only Retry or leaving the program, which would throw away every other open window for one report.
void RunStatementStep(EngineState& s) {
    const bool firstStep = IsGridEmpty();
    if (firstStep) s.memory = ReportMemory();  // the first step of a report run
    report::RunContext& ctx = s.ctx;
    const int JTITLE = ctx.JTITLE;
    const QString& title = ctx.args.title;
    const bool customReport = ctx.args.custom;
    const std::array<QString, 13>& ownershipTexts = ctx.args.ownership;
    // Only the consolidated statements name the net worth after their first member's books.
    if (!IsMultiEntityReport(JTITLE)) s.sNetWorthLabel.clear();
    s.JTITLE = JTITLE;
    s.highestActNo = chart::account_index::ACTIDXSQLReadCount();
    GLOBAL.IProgramNo = 1;
    const int keptPeriod = GLOBAL.IPeriod;
    app::SetPeriodNames(GLOBAL.sMonthNames);
    s.IStmtKind = ctx.group == 2 ? 2 : 1;
    app::SetCumPeriodDays();
    s.sEntityCell = app::RunEntityTitle();
    for (int i = 0; i <= 13; ++i)
        s.sSectionNames[size_t(i)] = i == 0 ? QStringLiteral(" (default)") : app::SectionLabel(i);
    for (int i = 1; i <= 12; ++i) s.sMonthCaptions[size_t(i)] = RTrimmed(app::FiscalMonthName(i));
    if (JTITLE == 41 && s.IStmtKind == 2) s.dDeferredTaxRate = DeferredTaxRate();
    s.ILastActualPeriod = JTITLE == 28 ? 0 : GLOBAL.IPeriod;
    s.f = ReadStatementOptions(ctx, s.IStmtKind);
    if (firstStep) {
        s.memory.bCents1 = s.f.bCents1;
        s.memory.bCents12 = s.f.bCents12;
    } else {
        s.f.bCents1 = s.memory.bCents1;
        s.f.bCents12 = s.memory.bCents12;
    }
    // The charge and discharge statement keeps the principal and the income apart by the chart's sections, for
    // every member of a family (the column set-up runs for the first member only).
    if (JTITLE == 51 && s.IStmtKind == 2) s.f.bSectionsFromCOA = true;
    MMI2PeriodHeadings(s);
    bool known = true;
    s.headingLayout = HeadingLayoutOf(JTITLE, known);
    if (!known) EngineBox(QStringLiteral("Invalid Jtitle") + platform::StrNum(JTITLE));
    if (JTITLE == 9 || JTITLE == 28) s.f.bLastYear = false;
    if (s.IStmtKind == 2 && (JTITLE == 14 || JTITLE == 47 || JTITLE == 48 || JTITLE == 49 || JTITLE == 50 ||
                             JTITLE == 52))
        GLOBAL.IPeriod = 0;
    app::PleaseWaitOn();
    chart::chart_index::LoadCOAIndex();
    app::PleaseWaitOff();
    // The end of the balance part of the index: the entry before the income class.
    const report::ChartIndex& chart = s.chart();
    const long count = chart.count();
    s.walkEnd = count;
    for (long i = 1; i <= count && size_t(i) < chart.ICOAIdxType.size(); ++i)
        if (chart.ICOAIdxType[size_t(i)] == 1 && chart.lCOAIdxCode[size_t(i)] >= 20000) {
            s.walkEnd = i - 1;
            break;
        }
    GLOBAL.sCurrencySymbol = s.f.bCurrencySymbols ? app::settings::GetCurrencySymbol() : QStringLiteral(" ");
    output::LoadReportSetupFlags();
    s.titleLines[1] = output::HeadingDateTimeText(79);
    s.titleLines[2] = output::HeadingEntityFamilyText(39);
    s.titleLines[5] = s.IStmtKind == 1 ? QStringLiteral("For the Period Ending") + s.sAsOfLine.mid(5) : s.sAsOfLine;
    // The 12-month reports name their year; run over several years (each a block of its own) the range, as the
    // as-of line does.
    const int firstYear = s.ctx.word(app::kWordOverYearsFirstYear);
    const int lastYear = s.ctx.word(app::kWordOverYearsLastYear);
    s.titleLines[34] = firstYear != lastYear && !report::run::RunsLastYearOnly(s.ctx.group, JTITLE)
                           ? app::YearSpanCaption(firstYear, lastYear)
                           : app::FiscalYearCaption(GLOBAL.sCalendar);
    // An income statement's year, shown as a block of the range, is named as its heading names a single year.
    if (s.IStmtKind == 1)
        ctx.yearBlockCaption = s.headingLayout.contains(QLatin1String(" 34"))
                                   ? app::FiscalYearCaption(GLOBAL.sCalendar)
                                   : QStringLiteral("For the Period Ending") + s.sYearAsOfLine.mid(5);
    if (JTITLE == 41) s.titleLines[75] = DeferredTaxLine(s.dDeferredTaxRate);
    s.IRunStatus = 0;
    s.sReportTitle = title;
    s.titleLines[3] = s.sReportTitle;
    if (!customReport) ApplyChosenTitle(s);
    QStringList parts;
    for (const QString& line : s.titleLines) parts << line;
    QStringList layouts = {QString(), s.headingLayout};
    BuildReportHeading(s.sReportTitle, parts, layouts);
    QStringList footerLayouts = {QString(), JTITLE == 41 ? QStringLiteral("  1 75") : QStringLiteral("  0")};
    BuildReportFooter(1, parts, footerLayouts);
    MMI2BuildReport(s, ownershipTexts);
    if (s.IRunStatus == 0) {
        SetAccountColumn(s.c.colAccount);
        SetPayeeColumn(0);
    }
    if (GLOBAL.IPeriod == 0) GLOBAL.IPeriod = keptPeriod;
    ctx.status = s.IRunStatus;
}

void MMI2BuildReport(EngineState& s, const std::array<QString, 13>& ownershipTexts) {
    const int J = s.JTITLE;
    s.b12MonthState = false;
    GLOBAL.IActFirstMth = 0;
    GLOBAL.IActLastMth = 12;
    GLOBAL.IActMode = 3;
    if (IsGridEmpty()) {
        MMI3SetReportProp(s);
        s.bFirstEntity = true;
    } else {
        s.bFirstEntity = false;
        // Later entities write under the columns of the first one; report 46 adds into its month rows.
    }
    const bool multi = IsMultiEntityReport(J);
    if (!multi) {
        app::ShowReportProgress(s.sEntityCell, s.sReportTitle);
    } else if (s.bFirstEntity) {
        app::ShowReportProgress(app::GetRunFamilyName(), s.sReportTitle);
    } else {
        const int i = app::GetRunEntityIdx(), n = std::max(app::GetRunEntityCount(), 1);
        int16_t pct = int16_t(std::lround(double(i) * 100 / n));
        bool abort = false;
        app::UpdateProgress(s.sEntityCell + QStringLiteral("\r\n") + QString::number(i) + QStringLiteral(" of ") +
                                     QString::number(n) + QStringLiteral(" Entities"),
                                 pct, abort);
        if (abort) {
            s.IRunStatus = -1;
            return;
        }
    }
    s.ownTexts = ownershipTexts;
    OwnershipFactors(ownershipTexts, s.own);
    if (!s.bAccountsLoaded) {
        MMI2LoadAccounts(s);
        if (s.IRunStatus != 0) return;
        s.bAccountsLoaded = true;
    }
    const bool income = s.IStmtKind == 1;
    if (J == 8 && !income) {
        PrintBalanceSheet(s, true);
    } else if (J == 45) {
        PrintBalanceSheet(s, true);
    } else if (J == 7 || (J == 8 && income) || J == 9 || J == 19 || J == 20) {
        PrintIncomeStatement(s, true, {});
    } else if (J == 4 || J == 5 || J == 6 || J == 15) {
        PrintIncomeStatement(s, false, {});
    } else if (J == 51) {
        // Beginning balances of the principal at market value, cost and tax basis.
        const std::array<double, 9>& o = s.tot.opening;
        const double own0 = s.own[0];
        (void)own0;
        std::array<double, 3> beginning = {
            o[0] - s.tot.liabEquity[0] + s.tot.equity[0] + o[8],
            o[1] - o[4] + o[6] + o[8],
            o[2] - o[5] + o[7] + o[8],
        };
        const long row = AddRowText(s.c.colEntity, s.sEntityCell);
        SetCellText(s.c.colGroup, row, QStringLiteral("BEGINNING BALANCE"));
        SetCellNumber(s.c.colBalance, row, ParseAmountText(AmountText(s, beginning[0])));
        SetCellNumber(s.c.colBasisOrBudget, row, ParseAmountText(AmountText(s, beginning[1])));
        SetCellNumber(s.c.colTaxBasis, row, ParseAmountText(AmountText(s, beginning[2])));
        SetCellNumber(s.c.colActualYtd, row, 0);
        UnderlineStmtTotal(s);
        AddSpacerRow(s.c.colEntity, s.sEntityCell);
        PrintIncomeStatement(s, false, beginning);
    } else if (J == 13 || J == 14 || J == 16 || J == 17 || J == 18 || (J >= 40 && J <= 44) || J == 46 || J == 52) {
        PrintBalanceSheet(s, false);
    } else if (income && J >= 25 && J <= 28) {
        PrintCashFlow(s);
    } else if (IsSummaryStatement(J)) {
        PrintSummary(s);
    } else {
        EngineBox(QStringLiteral("Undefined Balance Sheet or Income Statement report") + platform::StrNum(J));
    }
    if (!multi) app::CloseProgress();
}

void RegisterStatementEngines() {
    for (int group : {1, 2}) {
        report::RegisterEngine(group, statements::MMI2RunReport);
    }
    report::RegisterReportNames(1, [](int n) { return statements::IncomeReportName(n); });
    report::RegisterReportNames(2, [](int n) { return statements::BalanceReportName(n); });
}

}  // namespace statements
