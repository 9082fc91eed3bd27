// The transactions-by-account run: the catalogue, the option words as run flags, the title lines and period texts,
// the column layouts and the hand-over to the trial-balance walk or the account walk.
#include <algorithm>

#include "app/CommonArea.h"
#include "app/DateTexts.h"
#include "app/FiscalCalendar.h"
#include "app/Hourglass.h"
#include "app/MessageBoxes.h"
#include "app/PeriodRanges.h"
#include "app/Progress.h"
#include "app/RunScope.h"
#include "app/StringHelpers.h"
#include "chart/ChartIndexTable.h"
#include "engines/account_transactions/AccountState.h"
#include "engines/account_transactions/AccountTransactions.h"
#include "ledger/AccountDisplayNames.h"
#include "output/ReportHeadingTexts.h"
#include "platform/ErrorBox.h"
#include "platform/NumberFormat.h"
#include "report/RunContext.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/ReportHeading.h"
#include "report/RestartableStep.h"
#include "report/ReportServices.h"

namespace account_transactions {

using namespace report;

// The function-local static outlives a single step, so the members of a family run share the
// column layout and the heading account. RunTransByAccountReport resets it through StartRun when
// it finds the grid empty.
TransByAccountMemory& ReportMemory() {
    static TransByAccountMemory memory;
    return memory;
}

void EngineBox(const QString& text) { app::PlainBox(text); }

// Decides both the column layout in SetupColumns and the footnote in FooterList, so a code added
// here gets the listing form of both. The run's own validity test repeats these ranges and has to
// be kept in step.
bool IsListingReport(int J) { return J == 8 || (J >= 40 && J <= 46) || (J >= 50 && J <= 56); }
bool IsDetailTrialBalance(int J) { return J == 10 || J == 27; }

QString AccountTitle(EngineState& s, const QString& name, long number) {
    return ledger::ActNameWithNo(name, number, s.f.accountNumbers);
}

// The entity title goes into the row as it is made, so callers fill in just the other cells. The
// returned row number is also what they use to reach the line above, as row - 1.
long NewRow(const EngineState& s) { return AddRowText(s.columns.colEntity, s.runTitle); }

namespace {

using app::RTrimmed;

QString Blank(long n) { return platform::StrNum(n); }

// An unknown code clears known and yields an empty name, and the fallback is left to the caller:
// TransByAccountReportName shows a box, while the registered name lookup quietly returns the
// number.
QString CatalogueName(int J, bool& known) {
    known = true;
    switch (J) {
    case 8: return QStringLiteral("Transactions by Account");
    case 9: return QStringLiteral("Summary Trial Balance");
    case 10: return QStringLiteral("Detail Trial Balance");
    case 11: return QStringLiteral("Summary Account Balances");
    case 12: return QStringLiteral("CCH Engagement Trial Balance Export");
    case 17: return QStringLiteral("Transactions for Tax Accounts");
    case 18: return QStringLiteral("Transactions for All Accounts");
    case 27: return QStringLiteral("Detail Trial Balance for Tax Accounts");
    case 40: return QStringLiteral("Transactions for Asset Tax Accounts");
    case 41: return QStringLiteral("Transactions for Liability Tax Accounts");
    case 42: return QStringLiteral("Transactions for Income Tax Accounts");
    case 43: return QStringLiteral("Transactions for Expense Tax Accounts");
    case 44: return QStringLiteral("Transactions for Asset & Liability Tax Accounts");
    case 45: return QStringLiteral("Transactions for Income & Expense Tax Accounts");
    case 46: return QStringLiteral("Transactions for All Tax Accounts");
    case 50: return QStringLiteral("Transactions for Asset Accounts");
    case 51: return QStringLiteral("Transactions for Liability Accounts");
    case 52: return QStringLiteral("Transactions for Income Accounts");
    case 53: return QStringLiteral("Transactions for Expense Accounts");
    case 54: return QStringLiteral("Transactions for Asset & Liability Accounts");
    case 55: return QStringLiteral("Transactions for Income & Expense Accounts");
    case 56: return QStringLiteral("Transactions for All Accounts");
    default: known = false; return QString();
    }
}

// Copies the option words into plain flags once per step, so the walks test s.f instead of looking
// up keys. JTITLE has to be set in the state before this call, because report 12 overrides four of
// the flags.
void DecodeRunFlags(EngineState& s) {
    RunFlags& f = s.f;
    const report::RunContext& ctx = s.ctx;
    auto on = [&ctx](const char* key) { return ctx.option(key); };
    f.payeeSummary = on("Summary");
    f.detailLines = on("TransactionDetail");
    f.sideTotals = on("ChargesDepositsTotal");
    f.balanceLines = on("TransactionsTotal");
    f.payeeNumbers = on("PayeeNumbers");
    f.accountNumbers = on("AccountNumbers");
    f.payeeFor = on("ForFrom");
    f.statusColumn = on("Status");
    f.memoLines = on("Memos");
    f.groupNames = on("TrialGroupNames");
    f.groupTotals = on("TrialGroupTotals");
    f.categoryNames = on("TrialCategoryNames");
    f.categorySubtotals = on("TrialCategorySubtotals");
    if (s.JTITLE == 12) {
        // The export layout is one keyed row per account, for every entity of a run: no group or category lines.
        f.groupNames = f.groupTotals = f.categoryNames = f.categorySubtotals = false;
    }
    f.accountLines = on("TrialAccounts");
    f.zeroAccounts = on("TrialZeroAccounts");
    f.centreClassNames = on("ClassNamesCentered");
    // Both sort codes come from one reading of the option groups; 0 stands for no sort at that
    // level.
    const TransactionSort sort = TransactionSortOf(ctx);
    f.firstSort = sort.first;
    f.secondSort = sort.second;
}

// The calendar year of a fiscal month: months after December in the fiscal order fall in the next year.
using app::TwoDigitYear;
using app::YearOfFiscalMonth;

// Needs fromMonth and toMonth already filled by GetPeriodMonths. It leaves two forms of the period
// in the title lines: slot 22 for the usual heading and slot 32 for the heading of report 12.
void BuildPeriodTexts(EngineState& s) {
    const int from = s.fromMonth, to = s.toMonth;
    s.fromDateText = app::FiscalMonthAbbr(from) + QStringLiteral("  1 ") + TwoDigitYear(YearOfFiscalMonth(from));
    const int days = app::PeriodLastDay(to);
    // The day is padded to three places to line up with the fixed first day in the from text: day
    // 30 gives a blank and 30, day 1 would give two blanks and 1.
    s.toDateText = app::FiscalMonthAbbr(to) + QString::number(days).rightJustified(3, u' ') + u' ' +
                   TwoDigitYear(YearOfFiscalMonth(to));
    QString firstYear, lastYear, firstMonth, lastMonth;
    GetPeriodRangeTexts(firstYear, lastYear, firstMonth, lastMonth);
    if (IsDateRangeReport(s.ctx, s.JTITLE)) {
        s.periodLine = app::DateRangeText();
        s.titleLines[32] = s.periodLine;
    } else {
        s.periodLine = QStringLiteral("From: ") + firstMonth.trimmed() + firstYear + QStringLiteral("  To: ") +
                       lastMonth.trimmed() + lastYear;
        s.titleLines[32] = QStringLiteral("Thru: ") + lastMonth.trimmed() + lastYear;
    }
    s.titleLines[22] = s.periodLine;
}

void AmountColumn(long col, const QString& heading) {
    // A role of 0 means the layout has no such column, so nothing is set up for it.
    if (col <= 0) return;
    SetColumnHeader(col, heading);
    FormatAmountColumn(col, true, true, true);
}

// k is the last column taken before the layout starts, so positions are offsets from it: with k =
// 1 the ID is column 2 and the credit amount column 8. The count set first has to match the
// highest offset, here k + 7.
void ListingColumns(EngineState& s, long k) {
    ColumnRoles& c = s.columns;
    SetColumnCount(k + 7);
    c.colId = k + 1;
    c.colDate = k + 2;
    // Payee, account name and left-hand text share one column; code that writes two of these roles
    // into the same row would overwrite the first text.
    c.colPayee = c.colAccount = c.colLeftText = k + 3;
    c.colStatus = k + 4;
    c.colMultiMark = k + 5;
    c.colDebit = k + 6;
    c.colCredit = k + 7;
    app::RegisterCaptions caps;
    QString line;
    app::RegisterCaptionLine(0, line);
    app::SplitRegisterCaptions(line, caps);
    SetColumnHeader(c.colId, caps[9]);
    SetColumnHeader(c.colDate, QStringLiteral("Date"));
    SetDateColumn(c.colDate);
    SetColumnHeader(c.colPayee, QStringLiteral("Payee/Payor"));
    SetColumnWidth(c.colPayee, 255);
    SetColumnLeft(c.colPayee);
    SetColumnHeader(c.colStatus, QStringLiteral("Status"));
    // The column is hidden rather than left out, so the offsets after it stay the same with or
    // without the option. Setting the role to 0 then tells writers that there is no status column.
    if (!s.f.statusColumn) {
        SetColumnHidden(c.colStatus, true);
        c.colStatus = 0;
    }
    SetColumnHeader(c.colMultiMark, QStringLiteral("*"));
    AmountColumn(c.colDebit, caps[3]);
    AmountColumn(c.colCredit, caps[6]);
}

// Four amounts, each followed by a narrow marker column, which lets the closing lines put an
// asterisk beside an amount without turning the number cell into text.
void SummaryColumns(EngineState& s, long k) {
    ColumnRoles& c = s.columns;
    SetColumnCount(k + 9);
    c.colAccount = k + 1;
    c.colBeginning = k + 2;
    c.colMarkBeginning = k + 3;
    c.colChange = k + 4;
    c.colMarkChange = k + 5;
    c.colActivity = k + 6;
    c.colMarkActivity = k + 7;
    c.colEnding = k + 8;
    c.colMarkEnding = k + 9;
    SetColumnHeader(c.colAccount, QStringLiteral("Account"));
    SetColumnWidth(c.colAccount, 255);
    AmountColumn(c.colBeginning, QStringLiteral("Beginning Balance"));
    AmountColumn(c.colChange, QStringLiteral("Chg in Acct Bal"));
    AmountColumn(c.colActivity, QStringLiteral("Activity"));
    AmountColumn(c.colEnding, QStringLiteral("Ending Balance"));
    // The marker columns get an empty header and the width 1, since they hold nothing but an
    // asterisk.
    for (long col : {c.colMarkBeginning, c.colMarkChange, c.colMarkActivity, c.colMarkEnding}) {
        SetColumnHeader(col, QString());
        SetColumnWidth(col, 1);
    }
}

void DetailTrialBalanceColumns(EngineState& s, long k) {
    ColumnRoles& c = s.columns;
    const QString crlf = QStringLiteral("\r\n");
    SetColumnCount(k + 8);
    // The amount headings below hold a line break, so the header row must have room for two lines.
    DoubleHeaderRowHeight();
    c.colId = k + 1;
    c.colDate = k + 2;
    c.colPayee = c.colAccount = c.colLeftText = k + 3;
    c.colStatus = k + 4;
    c.colBeginning = k + 5;
    c.colChange = k + 6;
    // Debits and credits go into the one Activity column, which is why an account's total there is
    // its debits less its credits, as WriteDetailAccountTotal computes it.
    c.colActivity = c.colDebit = c.colCredit = k + 7;
    c.colEnding = k + 8;
    SetColumnHeader(c.colId, QStringLiteral("ID"));
    SetColumnHeader(c.colDate, QStringLiteral("Date"));
    SetDateColumn(c.colDate);
    SetColumnHeader(c.colPayee, QStringLiteral("Payee/Payor"));
    SetColumnWidth(c.colPayee, 255);
    SetColumnHeader(c.colStatus, QStringLiteral("Status"));
    if (!s.f.statusColumn) {
        SetColumnHidden(c.colStatus, true);
        c.colStatus = 0;
    }
    AmountColumn(c.colBeginning, QStringLiteral("Begin") + crlf + QStringLiteral("Balance"));
    AmountColumn(c.colChange, QStringLiteral("Chg in") + crlf + QStringLiteral("Acct Bal"));
    AmountColumn(c.colActivity, QStringLiteral("Activity"));
    AmountColumn(c.colEnding, QStringLiteral("Ending") + crlf + QStringLiteral("Balance"));
}

// The export has three columns: key, account name and ending balance. Beginning, change and
// activity keep the roles of a fresh ColumnRoles, so this function gives them no place in the
// grid.
void ExportColumns(EngineState& s, long k) {
    ColumnRoles& c = s.columns;
    SetColumnCount(k + 3);
    // With both switches off, StartClassSection and CloseClassSection write no rows of their own,
    // which keeps the export at account rows. The class sums are still added up and cleared.
    c.classCaptions = false;
    c.classTotals = false;
    c.nNamePadding = 0;
    c.colExportKey = k + 1;
    c.colAccount = k + 2;
    c.colEnding = k + 3;
    SetColumnWidth(c.colAccount, 255);
    FormatAmountColumn(c.colEnding, true, true, true);
    // This layout gives its columns no captions, so row 0 is hidden.
    SetRowsHidden(0, 0, true);
}

// Called while the grid is still empty. Later steps of a run add their rows to the layout made
// here, so the roles must not be rebuilt once rows exist.
void SetupColumns(EngineState& s) {
    const int J = s.JTITLE;
    ColumnRoles& c = s.columns;
    // Starts from fresh roles so that none from an earlier layout survives in a report that does
    // not set it.
    c = ColumnRoles();
    SetFixedRowAndColumn();
    long k = 0;
    // The entity column has to be settled first, because k, which the layouts count from, comes
    // out of this call.
    GetEntityColumn(c.colEntity, k);
    if (IsListingReport(J))
        ListingColumns(s, k);
    else if (J == 9 || J == 11)
        SummaryColumns(s, k);
    else if (IsDetailTrialBalance(J))
        DetailTrialBalanceColumns(s, k);
    else if (J == 12)
        ExportColumns(s, k);
    else
        EngineBox(QStringLiteral("invalid JTITLE") + Blank(J));
    if (c.colEntity > 0) {
        SetColumnHeader(c.colEntity, QStringLiteral("Entity"));
        SetColumnWidth(c.colEntity, 12);
    }
    FinishColumnSetup(c.colEntity);
}

// The text is a row of three-wide numbers: how many lines follow, then the title line slots in
// order. For report 8 that is five lines, slots 1, 2, 3, 20 and 22, with the chosen account in 20
// and the period in 22. Changing the lines means changing the leading count too.
QString HeadingList(int J) {
    if (J == 8) return QStringLiteral("  5  1  2  3 20 22");
    if (J == 12) return QStringLiteral("  4  1  2  3 32");
    return QStringLiteral("  4  1  2  3 22");
}

// Same form as the heading list: one line, slot 29, explains the asterisk column of the listings;
// a count of 0 gives no footer line.
QString FooterList(int J) {
    if (IsListingReport(J)) return QStringLiteral("  1 29");
    return QStringLiteral("  0");
}

// Works on a copy of the title lines, so the heading account can stand in slot 20 while
// s.titleLines[20] keeps this step's own account.
void BuildHeadingAndFooter(EngineState& s) {
    QStringList parts;
    for (const QString& line : s.titleLines) parts << line;
    if (s.JTITLE == 8) parts[20] = s.memory.headingAccountTitle;  // the run's first account (TransByAccountMemory)
    QStringList layouts, footers;
    // The lists are indexed by report code. Slots 0 to 60 cover the highest code the run accepts,
    // 56, and just the slot of the current report is filled; the run checks the code before it
    // gets here.
    for (int i = 0; i <= 60; ++i) {
        layouts << QString();
        footers << QString();
    }
    layouts[s.JTITLE] = HeadingList(s.JTITLE);
    footers[s.JTITLE] = FooterList(s.JTITLE);
    BuildReportHeading(s.reportTitle, parts, layouts);
    BuildReportFooter(1, parts, footers);
}

}  // namespace

// For callers that want a usable name in every case: an unknown code is reported in a box and
// comes back as its number text.
QString TransByAccountReportName(int JTITLE) {
    bool known = true;
    const QString name = CatalogueName(JTITLE, known);
    if (known) return name;
    EngineBox(QStringLiteral("No Report Name for Transaction by Account Report for Jtitle") + Blank(JTITLE));
    return Blank(JTITLE);
}

// Reports 9, 11 and 12 work from month-end balances, so for them a date range in the context does
// not count. TrialBalanceWalk asks the user whether months will do instead.
bool IsDateRangeReport(const report::RunContext& ctx, int JTITLE) {
    return ctx.hasDateRange() && JTITLE != 9 && JTITLE != 11 && JTITLE != 12;
}

// Builds text keys whose plain character order gives the wanted order, which is why numbers and
// dates are padded to a fixed width. Code 0, no sort, falls to the default and gives equal, empty
// keys.
QString TransactionSortKey(int sortCode, const QString& numberText, long checkNo, int16_t dateWord,
                           double amountCents, const QString& statusLetter) {
    switch (sortCode) {
    case 1:
        // Nine characters of code 255 sort behind any digits, so entries without a check number
        // come last; the zero characters for -2 put those entries first.
        if (checkNo == 0) return QString(9, QChar(255));
        if (checkNo == -2) return QString(9, QChar(0));
        // Right-justifying makes 1205 sort before 12050, since a blank is lower than a digit. A
        // longer text keeps its last nine characters.
        return numberText.size() > 9 ? numberText.right(9) : numberText.rightJustified(9, u' ');
    case 2: {
        int16_t day = 0, month = 0, year = 0;
        QString text;
        app::UnpackDateWord(dateWord, day, month, year, text);
        // A zero date word is no date; its key of zeros sorts ahead of real dates. Otherwise the
        // key runs year, month, day, so 3 February 2021 becomes 20210203.
        if (dateWord == 0) return QStringLiteral("00000000");
        return QString::number(app::FourDigitYear(year)).rightJustified(4, u'0') +
               QString::number(month).rightJustified(2, u'0') + QString::number(day).rightJustified(2, u'0');
    }
    // The amount arrives in cents: 123456 becomes 1234.56 behind ten blanks, 17 characters in all.
    case 3: return QString::number(amountCents / 100.0, 'f', 2).rightJustified(17, u' ');
    case 4: return statusLetter;
    default: return QString();
    }
}

// Eleven places hold a ten-digit number and a sign, so numbers of different length compare by size
// as text.
QString TransactionNumberKey(long transNo) { return QString::number(transNo).rightJustified(11, u' '); }

TransactionSort TransactionSortOf(const report::RunContext& ctx) {
    // The option buttons of a sort group are None, Chk#/ID, Date, Amount and Status (indexes 1 to 5).
    auto key = [&ctx](const char* group) { return std::max(0, ctx.optionChoice(group) - 1); };
    // Subtracting 1 maps None to 0 and Status to 4, the codes TransactionSortKey switches on. The
    // max also turns a group without a choice, index 0, into no sort instead of -1.
    return {key("FirstSort"), key("SecondSort")};
}

// Runs one step in two stages: the first prepares titles, flags and period texts and checks the
// report code, the second, which can be retried, loads the caches, builds the heading and writes
// the rows. ctx.status ends as 0, or as -1 after a cancel or an abort.
void RunTransByAccountReport(report::RunContext& ctx) {
    TransByAccountMemory& memory = ReportMemory();
    if (IsGridEmpty()) {
        // A later member of a family run whose members before it listed nothing keeps the heading the run's first
        // step took, so that the heading of an empty report still says what every member lists.
        const QString heading = memory.headingAccountTitle;
        // StartRun would also drop the heading account, so it is saved before the call and put
        // back for a later family member.
        memory.StartRun();
        if (ctx.familyRun && !app::IsFirstRunStep()) memory.headingAccountTitle = heading;
    }
    EngineState s(ctx, memory);
    const int JTITLE = ctx.JTITLE;
    const QString title = ctx.args.custom ? ctx.args.title : QString();
    int& status = ctx.status;
    s.JTITLE = JTITLE;
    status = 0;
    // A failing step ends this step of the run (its box's Abort), never the program.
    platform::StepRunner run([](const platform::RuntimeError& e) {
        return QStringLiteral("Error:") + platform::StrNum(e.number()) + u' ' + e.description() +
               QStringLiteral("\r\nTransactions by Account report");
    });
    // Captured by the step below. A return inside that lambda leaves the lambda alone, so the
    // outcome is tested again after it.
    bool valid = false;
    run.step([&] {
        app::SetPeriodNames(GLOBAL.sMonthNames);
        s.runTitle = app::RunEntityTitle();
        GetPeriodMonths(s.fromMonth, s.toMonth);
        s.titleLines[0] = QStringLiteral(" ");
        output::LoadReportSetupFlags();
        s.titleLines[1] = output::HeadingDateTimeText(79);
        s.titleLines[2] = output::HeadingEntityFamilyText(39);
        s.titleLines[17] = QStringLiteral("INFORMATION MAY NOT BE COMPLETE !!") + QString(21, u' ');
        s.titleLines[18] = QStringLiteral("WARNING : REPORT TERMINATED PREMATURELY !!") + QString(17, u' ');
        s.titleLines[29] = QStringLiteral("*  Part of a Multiple Distribution.");
        bool known = true;
        s.reportTitle = CatalogueName(JTITLE, known);
        // A custom title that is blank does not replace the catalogue name.
        if (!title.trimmed().isEmpty()) s.reportTitle = title;
        valid = (JTITLE >= 8 && JTITLE <= 12) || JTITLE == 27 || (JTITLE >= 40 && JTITLE <= 46) ||
                (JTITLE >= 50 && JTITLE <= 56);
        if (!valid) {
            EngineBox(QStringLiteral("Invalid Transaction by Account report#") + Blank(JTITLE));
            return;
        }
        s.taxOnly = JTITLE == 27 || (JTITLE >= 40 && JTITLE <= 46);
        // Report 8 lists the account the selection dialog chose, looked up in this step's entity by the run.
        s.lTransActNo = JTITLE == 8 ? GLOBAL.lActNo : 0;
        s.narrowAccounts = JTITLE == 8;
        // The shared account number is cleared for the reports that cover many accounts, after
        // report 8 has had its chance to take it into lTransActNo.
        if (JTITLE != 8) GLOBAL.lActNo = 0;
        DecodeRunFlags(s);
        BuildPeriodTexts(s);
    });
    // An invalid code has already been shown in a box and ends with status 0; an aborted step ends
    // with -1, the same status as a cancel.
    if (run.aborted() || !valid) {
        status = run.aborted() ? -1 : 0;
        return;
    }
    // A Retry of a failure in the report starts it again from where the step began: the grid without the failed
    // try's lines, the step's sums and the report's heading account as they were before it.
    report::RunRestartableStep(run, [&] {
        app::PleaseWaitOn();
        // One account's register takes nothing from the chart index: its account is chosen by number.
        if (JTITLE != 8) chart::chart_index::LoadCOAIndex();
        app::PleaseWaitOff();
        if (JTITLE == 8) {
            // The chosen account's title line.
            LoadAccountCache(s);
            const CachedAccount& a = AccountFromCache(s, s.lTransActNo);
            // The cache has to be loaded before this lookup, since the title needs the account's
            // name. This slot is also what later steps compare with the heading.
            s.titleLines[20] = AccountTitle(s, a.name, s.lTransActNo);
            if (s.memory.headingAccountTitle.isEmpty()) {
                s.memory.headingAccountTitle = s.titleLines[20];
            } else if (s.ctx.familyRun && s.titleLines[20] != s.memory.headingAccountTitle) {
                // A member whose account is another than the first member's: the one heading says what every
                // member lists, its account of the name chosen or of the number chosen; each member's section
                // names its own account.
                const QString& chosen = s.ctx.args.accountChosen;
                // With Checking chosen the heading becomes "Checking of Each Member"; with 1205
                // chosen it becomes "Account 1205 of Each Member", because the names may differ
                // between members.
                const bool byName = !chosen.isEmpty() && !report::IsAccountNumberText(chosen);
                s.memory.headingAccountTitle =
                    (byName ? a.name.trimmed() : QStringLiteral("Account ") + QString::number(s.lTransActNo)) +
                    QStringLiteral(" of Each Member");
            }
        }
        // Built again in each step, after the account title is settled, so a change to the "of
        // Each Member" wording reaches the heading although the columns are set up once.
        BuildHeadingAndFooter(s);
        if (IsGridEmpty()) SetupColumns(s);
        app::ShowReportProgress(s.runTitle, s.reportTitle);
        // A retry runs this body again, and the walk sets the flag without clearing it, so it has
        // to start out false.
        s.cancelled = false;
        if (JTITLE == 9 || JTITLE == 11 || JTITLE == 12) {
            // The activity must be summed before the walk, because AccountAmounts works the change
            // out from it. A cancel during the summing skips the walk.
            SumTransactionsByAccount(s, true);
            if (!s.cancelled) TrialBalanceWalk(s);
        } else {
            // Report 8 lists a single account by number and needs no class ranges.
            if (JTITLE != 8) FindClassRanges(s);
            TransByAccountWalk(s);
        }
        SetAccountColumn(s.columns.colAccount);
        SetPayeeColumn(s.columns.colPayee);
    }, static_cast<EngineStepState&>(s), memory.columns, memory.headingAccountTitle);
    // Stands outside the step so that the progress display also closes after an abort; the wait
    // state is switched off again in case the failure came between its on and off calls above.
    app::CloseProgress();
    app::PleaseWaitOff();
    status = s.cancelled || run.aborted() ? -1 : 0;
}

// Ties the engine and its names to group 6. The name lookup returns the bare number for an unknown
// code and shows no box, unlike TransByAccountReportName.
void RegisterTransByAccountEngine() {
    report::RegisterEngine(6, RunTransByAccountReport);
    report::RegisterReportNames(6, [](int n) {
        bool known = true;
        const QString name = CatalogueName(n, known);
        return known ? name : platform::StrNum(n);
    });
}

}  // namespace account_transactions
