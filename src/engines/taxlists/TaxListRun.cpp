// The run of a tax, chart-of-accounts or payee report: the entry the report run calls once per entity step, the
// catalogues, the title lines and heading layouts, the switches of the option words, and the dispatch to the
// family's body.
#include "engines/taxlists/TaxLists.h"

#include <QLocale>
#include <algorithm>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/Hourglass.h"
#include "app/MessageBoxes.h"
#include "app/Progress.h"
#include "app/RunScope.h"
#include "app/TaxCodes.h"
#include "chart/AccountIndexTable.h"
#include "chart/ChartIndexTable.h"
#include "chart/PayeeIndexTable.h"
#include "engines/taxlists/TaxListRun.h"
#include "ledger/LegacyGroups.h"
#include "output/ReportHeadingTexts.h"
#include "platform/NumberFormat.h"
#include "report/RunContext.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/ReportHeading.h"
#include "report/ReportServices.h"

namespace taxlists {

using namespace report;

namespace {

// Runs one step of a tax, chart-of-accounts or payee report. MMS2RunReport picks the family from
// the report group, loads the tables, then settles the name, the switches, the title lines and the
// heading, in that order because the later ones read the earlier. RunFamily then sets up the
// columns if the grid is still empty and calls the family's body. What passes from one step to the
// next is the report memory, cleared when a run's first step finds the grid empty. The title
// tables supply the report names and also decide which tax numbers get a heading layout.
const char* const kTaxTitles[] = {
    nullptr, "Form 1040 Summary", "Schedule A - Itemized Deductions", "Schedule B - Interest and Dividends",
    "Schedule C - Profit or Loss from Business", "Schedule D - Capital Gains and Losses", "Master Income Tax Summary",
    "CCH Tax Schedule D Export", "Form 1040 and Schedules"};

// Indexed by report number, hence the empty entry 0. ChartTitle checks the range 1 to 5 and has to
// be widened along with the table.
const char* const kChartTitles[] = {nullptr,
                                    "Chart of Accounts Report",
                                    "Accounts in Alphabetical Order",
                                    "Accounts in Numerical Order",
                                    "Master Chart of Accounts Report",
                                    "Consolidating Master Chart of Accounts Report"};

// Indexed by report number in the same way; the limit of 20 in PayeeTitle and FillLayouts goes
// with its length.
const char* const kPayeeTitles[] = {nullptr,
                                    "Payees in Alphabetical Order",
                                    "Payees in Numerical Order",
                                    "Payors in Alphabetical Order",
                                    "Payors in Numerical Order",
                                    "Date Order of Periodic Transactions",
                                    "Payees With Automatic Entries",
                                    "Payors With Automatic Entries",
                                    "Set Order of Periodic Transactions",
                                    "Payees & Payors With Automatic Entries",
                                    "Payee & Payor Name & Address Info",
                                    "Payees & Payors in Alphabetical Order",
                                    "Payees & Payors in Numerical Order",
                                    "Payee Name & Address Info",
                                    "Payor Name & Address Info",
                                    "Payee Address Data",
                                    "Payor Address Data",
                                    "Payee & Payor Address Data",
                                    "Payee Name Data",
                                    "Payor Name Data",
                                    "Payee & Payor Name Data"};

// Numbers 1 to 8 come from the table, the scattered higher ones from the switch. An empty result
// means there is no such tax report, and FillLayouts and the name functions depend on that.
QString TaxTitle(int J) {
    if (J >= 1 && J <= 8) return QString::fromLatin1(kTaxTitles[J]);
    switch (J) {
    case 12: return QStringLiteral("Schedule E - Supplemental Income");
    case 13: return QStringLiteral("Schedule F - Farm Income and Expenses");
    case 22: return QStringLiteral("Passive Activity Report");
    case 33: return QStringLiteral("Detail Working Interest Schedule");
    case 34: return QStringLiteral("Working Interest Summary");
    default: return QString();
    }
}

QString ChartTitle(int J) { return J >= 1 && J <= 5 ? QString::fromLatin1(kChartTitles[J]) : QString(); }
QString PayeeTitle(int J) { return J >= 1 && J <= 20 ? QString::fromLatin1(kPayeeTitles[J]) : QString(); }

QString Footnote(const char* subject) {
    return QStringLiteral("Note: ") + QString::fromLatin1(subject) +
           QStringLiteral(" subject to limitations and/or special calculations under the tax laws.");
}

// Heading and footnote layouts of the family's reports, indexed by report number.
void FillLayouts(Family f, QStringList& heading, QStringList& footer, int& footerMode, int J) {
    heading.clear();
    footer.clear();
    // Appends one entry per number, empty ones included, so that position equals report number. 34
    // is the highest number with a title here.
    for (int n = 0; n <= 34; ++n) {
        QString h, ft;
        if (f == Family::Chart) {
            if (n >= 1 && n <= 5) {
                // A layout is a row of three-character numbers: how many lines follow, then their
                // slots in the title lines. This one asks for four lines: slots 1, 2, 3 and 37.
                h = QStringLiteral("  4  1  2  3 37");
                ft = QStringLiteral("  0");
            }
        } else if (f == Family::Payee) {
            // The automatic-entry lists (6, 7, 9) name the month their amounts are for.
            if (n == 6 || n == 7 || n == 9) h = QStringLiteral("  5  1  2  3 37 24");
            else if (n >= 1 && n <= 20) h = QStringLiteral("  4  1  2  3 37");
            else if (n >= 24 && n <= 29) h = QStringLiteral("  0");
        } else if (!TaxTitle(n).isEmpty()) {
            h = QStringLiteral("  4  1  2  3 20");
            // Adds the footnote slot that FillTitleLines fills for the same schedule, such as 17
            // for report 2. Tax reports not listed keep an empty footer.
            switch (n) {
            case 1: ft = QStringLiteral("  1 16"); break;
            case 2: ft = QStringLiteral("  1 17"); break;
            case 4: ft = QStringLiteral("  1 18"); break;
            case 12: ft = QStringLiteral("  1 19"); break;
            case 13: ft = QStringLiteral("  1 21"); break;
            case 22: ft = QStringLiteral("  1 22"); break;
            case 33: ft = QStringLiteral("  1 23"); break;
            default: break;
            }
        }
        heading << h;
        footer << ft;
    }
    footerMode = (f == Family::Payee && J >= 24 && J <= 29) ? 2 : 1;
}

// Reads the options of the tax and chart families into the step; the payee family has no switches
// here. FillTitleLines looks at the basis, so this has to run first.
void DecodeSwitches(Step& s) {
    if (s.family == Family::Tax) {
        auto on = [&](const char* key) { return s.ctx.option(key); };
        TaxSwitches& t = s.t;
        // The option counts its choices from 1 and the basis from 0: choice 4 becomes 3, budgets
        // only. A missing choice of 0 would give -1 and is held at 0.
        t.basis = std::clamp(s.ctx.optionChoice("CalculateUsing") - 1, 0, 3);
        t.headings = on("TaxCodeHeadings");
        t.totals = on("TaxTotals");
        t.accounts = on("Accounts");
        t.scheduleDChart = s.ctx.optionChoice("ScheduleDOrder") == 2;
        t.cents = on("Cents");
        t.accountNumbers = on("AccountNumbers");
        t.keepQualifier = on("AccountQualifier");
        // Comes after the options are read so that it overrides them.
        if (s.JTITLE == 7) {
            // The export layout has neither headings nor totals, at every step of a family run alike.
            t.totals = t.headings = false;
            t.accounts = true;
        }
    } else if (s.family == Family::Chart) {
        auto on = [&](const char* key) { return s.ctx.option(key); };
        ChartSwitches& c = s.c;
        c.groups = on("GroupNames");
        c.categories = on("CategoryNames");
        c.accountNumbers = on("AccountNumbers");
        c.taxCodes = on("TaxCodes");
        c.taxSchedules = on("TaxSchedules");
        c.sections = on("Sections");
        c.actCode = on("MasterActCode");
        c.master = on("MasterColumn");
        c.onlyDifferences = on("OnlyDifferences");
        c.format = on("FormatType");
    }
}

// Fills the numbered slots that the heading and footer layouts refer to, and sets the step's as-of
// month and year. Needs the report name and the decoded switches beforehand.
void FillTitleLines(Step& s) {
    output::LoadReportSetupFlags();
    auto& t = s.titleLines;
    // Empties every slot first, so one that is not set below, such as 24 at period 0, stays empty.
    t.fill(QString());
    t[0] = QStringLiteral(" ");
    t[1] = output::HeadingDateTimeText(79);
    t[2] = output::HeadingEntityFamilyText(39);
    t[3] = s.reportName;
    t[11] = QStringLiteral("WARNING : REPORT TERMINATED PREMATURELY !!") + QString(17, u' ');
    t[12] = QStringLiteral("INFORMATION MAY NOT BE COMPLETE !!") + QString(21, u' ');
    t[13] = QString(76, u'*');
    t[16] = Footnote("Form 1040 items may be");
    t[17] = Footnote("Many itemized deductions are");
    t[18] = Footnote("Business deductions/losses may be");
    t[19] = Footnote("Schedule E items may be");
    t[21] = Footnote("Farm deductions/losses may be");
    t[22] = Footnote("Passive activities are");
    t[23] = Footnote("Working interests are");
    const int P = std::clamp(s.ctx.period, 0, 12);
    int month = 0;
    QString yearText;
    // Period 0 (the starting balances) is dated on the first fiscal month's first day.
    const QString asOf = app::AsOfDateCaption(P >= 1 ? P : 1, P >= 1 ? app::PeriodLastDay(P) : 1, month, yearText);
    // The caption call above also fills in the month and the year text.
    s.asOfMonth = month;
    // Text that is not a number gives 0. ExpiredTaxCodeNote then prints no note, and slot 24
    // leaves the year out.
    s.asOfYear = yearText.trimmed().left(4).toInt();
    t[20] = YearRangeTitle(asOf) + (s.family == Family::Tax && s.t.basis == 3 ? QStringLiteral(" (Budgets Only)") : QString());
    const int firstYear = s.ctx.word(app::kWordFirstYear), lastYear = s.ctx.word(app::kWordLastYear);
    // The amounts of the automatic entries are the balances and budgets of the run's period (the selection window's
    // month): the month they are for, with its year when the run holds one year.
    if (P >= 1 && month >= 1 && month <= 12)
        t[24] = QStringLiteral("Amounts for ") + QLocale::c().monthName(month) +
                (firstYear == lastYear && s.asOfYear > 0 ? QLatin1Char(' ') + QString::number(s.asOfYear)
                                                          : QStringLiteral(" of each year"));
    // A run over several years shows the range, as in "Year: 2001 - 2003"; a single year shows the
    // fiscal year caption.
    t[37] = firstYear != lastYear ? QStringLiteral("Year: ") + QString::number(firstYear) + QStringLiteral(" - ") +
                                        QString::number(lastYear)
                                  : app::FiscalYearCaption(GLOBAL.sCalendar);
}

void RunFamily(Step& s) {
    // The step that finds the grid empty sets up the columns: the report memory starts afresh with it.
    auto firstStep = [&] {
        // A filled grid means an earlier step has already set up the columns, so the memory it
        // left is kept.
        if (!IsGridEmpty()) return false;
        s.memory = ReportMemory();
        return true;
    };
    switch (s.family) {
    case Family::Chart:
        if (firstStep()) SetPropChartReport(s);
        RunChartReport(s);
        break;
    case Family::Payee:
        if (firstStep()) SetPropPayeeReport(s);
        PrintPayeeReport(s);
        break;
    case Family::Tax:
        if (firstStep()) MMS2SetTaxProp(s);
        // Runs before the print, and a nonzero status set here skips the report body.
        // MMS2RunReport then leaves the account and payee columns unset as well.
        MarkUsedCoaLevels(s);
        if (s.status == 0) PrintTaxReport(s);
        break;
    }
}

// The run's own table of titles: a number without one is named by its number, without the name functions' box.
QString CatalogueName(Family f, int J) {
    QString t;
    switch (f) {
    case Family::Tax: t = TaxTitle(J); break;
    case Family::Chart: t = ChartTitle(J); break;
    case Family::Payee: t = PayeeTitle(J); break;
    }
    return t.isEmpty() ? platform::StrNum(J) : t;
}

}  // namespace

// The number the run was started with keeps the run's own name, which may be the user's custom
// title; other numbers take the catalogue's.
QString ReportNameOf(const Step& s, int J) { return J == s.runJTITLE ? s.reportName : CatalogueName(s.family, J); }

// Answers requests for a name from outside the run. An unknown number shows a message box and is
// then returned as text, so the caller gets a usable name either way.
QString TaxReportName(int J) {
    const QString t = TaxTitle(J);
    if (!t.isEmpty()) return t;
    app::PlainBox(QStringLiteral("No Report Name for Tax Report for Jtitle") + platform::StrNum(J));
    return platform::StrNum(J);
}

QString CoaReportName(int J) {
    const QString t = ChartTitle(J);
    if (!t.isEmpty()) return t;
    app::PlainBox(QStringLiteral("No Report Name for COA Report for Jtitle") + platform::StrNum(J));
    return platform::StrNum(J);
}

QString PayeeReportName(int J) {
    const QString t = PayeeTitle(J);
    if (!t.isEmpty()) return t;
    app::PlainBox(QStringLiteral("No Report Name for Payee Report for Jtitle") + platform::StrNum(J));
    return platform::StrNum(J);
}

namespace {

// The report memory of the run (see ReportMemory): the one thing of the engine that outlives a step.
ReportMemory& RunMemoryOfReport() {
    // Built on the first call and kept until the program ends. A new run therefore sees the last
    // run's contents until RunFamily clears them.
    static ReportMemory memory;
    return memory;
}

}  // namespace

// Entry point for all three report groups, called once per entity step. Everything but the report
// memory is set up anew on each call, and the outcome goes back through ctx.status.
void MMS2RunReport(report::RunContext& ctx) {
    const int JTITLE = ctx.JTITLE;
    // Stays empty unless the run has a custom title, and the catalogue name is used then.
    const QString selectionText = ctx.args.custom ? ctx.args.title : QString();
    Step s(ctx, RunMemoryOfReport());
    // Both start from the same number; runJTITLE is what ReportNameOf compares with to recognise
    // the run's own report.
    s.JTITLE = s.runJTITLE = JTITLE;
    GLOBAL.IProgramNo = 3;
    GLOBAL.IChainState = 0;
    app::SetPeriodNames(GLOBAL.sMonthNames);
    // Any group other than 3 and 8 is taken as payee; of the registered groups that is 9.
    s.family = ctx.group == 3 ? Family::Tax : ctx.group == 8 ? Family::Chart : Family::Payee;
    app::SetCumPeriodDays();
    s.entityTitle = app::RunEntityTitle();
    // The tax code table and the chart index are loaded for tax and chart reports; a payee step
    // skips the wait.
    if (s.family != Family::Payee) {
        app::PleaseWaitOn();
        app::FillTaxCodeTable(s.taxCodes);
        ledger::legacy::groups::ResetGroupCache();
        chart::chart_index::LoadCOAIndex();
        app::PleaseWaitOff();
    }
    QStringList headingLayouts, footerLayouts;
    int footerMode = 1;
    FillLayouts(s.family, headingLayouts, footerLayouts, footerMode, JTITLE);
    // Labels 24 to 29 have no catalogue title: they are named by the selection's text, else "Mailing Labels" and
    // their number, so the progress window and the closing label say what ran rather than nothing.
    const bool label = s.family == Family::Payee && JTITLE >= 24 && JTITLE <= 29;
    s.reportName = !selectionText.isEmpty() ? selectionText
                   : label                  ? QStringLiteral("Mailing Labels") + platform::StrNum(JTITLE)
                                            : CatalogueName(s.family, JTITLE);
    // The switches come before the title lines, because the budgets-only remark in slot 20 depends
    // on the basis.
    DecodeSwitches(s);
    FillTitleLines(s);
    app::PleaseWaitOn();
    chart::account_index::LoadAccountIndex();
    chart::payee_index::LoadPayeeIndex();
    app::PleaseWaitOff();
    QStringList parts;
    // Empty lines are copied too. Dropping them would shift the slots that the layouts name by
    // number.
    for (const QString& line : s.titleLines) parts << line;
    BuildReportHeading(s.reportName, parts, headingLayouts);
    BuildReportFooter(footerMode, parts, footerLayouts);
    app::ShowReportProgress(s.entityTitle, s.reportName);
    s.status = 0;
    // Errors are not trapped here: a failure ends the step and reaches the run loop.
    struct Closing {
        // Being a destructor, this also runs when RunFamily leaves by an exception that is caught
        // further up, so the progress window does not stay open.
        ~Closing() {
            app::CloseProgress();
            app::PleaseWaitOff();
        }
    } closing;
    RunFamily(s);
    // The columns are handed over after a step that ended normally; a step with a nonzero status
    // leaves them alone.
    if (s.status == 0) {
        SetAccountColumn(s.col.account);
        SetPayeeColumn(s.col.payee);
    }
    ctx.status = s.status;
}

// Must run before reports of these groups are started or named through the registry. The three
// groups share one engine, which tells them apart by ctx.group, while the report names need a
// function per group.
void RegisterTaxListEngines() {
    report::RegisterEngine(3, MMS2RunReport);
    report::RegisterEngine(8, MMS2RunReport);
    report::RegisterEngine(9, MMS2RunReport);
    report::RegisterReportNames(3, [](int n) { return TaxReportName(n); });
    report::RegisterReportNames(8, [](int n) { return CoaReportName(n); });
    report::RegisterReportNames(9, [](int n) { return PayeeReportName(n); });
}

}  // namespace taxlists
