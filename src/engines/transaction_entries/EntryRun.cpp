// The transaction-entry run of groups 5 and 7: the catalogues, the option words as run flags, the title lines and
// period texts, the status choice of report 10, the payee-kind question, the column layouts and the dispatch to
// one listing, the journal loop or the payee loop.
#include <algorithm>

#include "app/AccountClasses.h"
#include "app/CommonArea.h"
#include "app/DateTexts.h"
#include "app/FiscalCalendar.h"
#include "app/Hourglass.h"
#include "app/MessageBoxes.h"
#include "app/OptionBox.h"
#include "app/PeriodRanges.h"
#include "app/Progress.h"
#include "app/RunNotices.h"
#include "app/RunScope.h"
#include "app/StringHelpers.h"
#include "chart/MemoPayeeTable.h"
#include "chart/PayeeTable.h"
#include "db/EntityTable.h"
#include "ledger/AccountDisplayNames.h"
#include "ledger/AccountsTable.h"
#include "output/ReportHeadingTexts.h"
#include "pickers/AccountLookup.h"
#include "pickers/PayeeLookup.h"
#include "platform/ErrorBox.h"
#include "platform/NumberFormat.h"
#include "report/RunContext.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/ReportHeading.h"
#include "report/RestartableStep.h"
#include "report/ReportServices.h"
#include "engines/account_transactions/AccountTransactions.h"
#include "engines/transaction_entries/EntryState.h"
#include "engines/transaction_entries/TransactionEntries.h"

namespace transaction_entries {

using namespace report;

EntryReportMemory& ReportMemory() {
    static EntryReportMemory memory;
    return memory;
}

long NewRow(const EntryState& s) { return AddRowText(s.columns.colEntity, s.runTitle); }
bool IsPayeeSummaryReport(int J) { return J >= 16 && J <= 18; }

namespace {

const QString kStatusLetters = QStringLiteral("XVC*O*T*R*E*P*F*");

QString Blank(long n) { return platform::StrNum(n); }

using app::RTrimmed;

QString EntryName(int J, bool& known) {
    known = true;
    switch (J) {
    case 1: return QStringLiteral("Transactions Register");
    case 2: return QStringLiteral("Transactions with Distributions");
    case 8: return QStringLiteral("Reconciliation Report");
    case 9: return QStringLiteral("Transactions by Batch");
    case 10: return QStringLiteral("Transactions by Status");
    case 11: return QStringLiteral("Security Trade Blotter");
    case 12: return QStringLiteral("Transaction Data Output");
    case 13: return QStringLiteral("Receipts and Disbursements");
    default: known = false; return QString();
    }
}

QString PayeeReportName(int J, bool& known) {
    known = true;
    switch (J) {
    case 3: return QStringLiteral("Transactions by Payee");
    case 4: return QStringLiteral("Transactions by Payor");
    case 5: return QStringLiteral("Transactions by Payee & Payor");
    case 16: return QStringLiteral("Summary of Transactions for All Payees");
    case 17: return QStringLiteral("Summary of Transactions for All Payors");
    case 18: return QStringLiteral("Summary of Transactions for All Payees & Payors");
    case 19: return QStringLiteral("Transactions for All Payees");
    case 20: return QStringLiteral("Transactions for All Payors");
    case 21: return QStringLiteral("Transactions for All Payees & Payors");
    case 24: return QStringLiteral("Transactions for All Payees & Payors Data Output");
    case 27: return QStringLiteral("Transactions for All Memo Payees");
    default: known = false; return QString();
    }
}

QString HeadingList(int J) {
    if (J == 8) return QStringLiteral("  5  1  2  3  4 32");
    if (J <= 13 && J != 3 && J != 4 && J != 5) return QStringLiteral("  5  1  2  3  4 22");
    if (J >= 3 && J <= 5) return QStringLiteral("  5  1  2  3 20 22");
    return QStringLiteral("  4  1  2  3 22");
}

QString FooterList(const EntryState& s) { return s.group == 5 ? QStringLiteral("  1 14") : QStringLiteral("  0"); }

void DecodeFlags(EntryState& s) {
    const report::RunContext& ctx = s.ctx;
    auto on = [&ctx](const char* key) { return ctx.option(key); };
    EntryFlags& f = s.f;
    f.accountSummary = on("Summary");
    f.detail = on("TransactionDetail");
    f.sideTotals = on("ChargesDepositsTotal");
    f.transTotal = on("TransactionsTotal");
    f.payeeNumbers = on("PayeeNumbers");
    f.accountNumbers = on("AccountNumbers");
    f.forFrom = on("ForFrom");
    f.status = on("Status");
    // Receipts and Disbursements is the register with its memo lines: every step of it lists them, the later
    // members and years of a run as the first.
    f.memos = on("Memos") || s.J == 13;
    f.runningBalance = s.group == 5 && on("RunningBalance") && !ctx.hasDateRange();
    // The payee runs (group 7) have no sort options and list in the order they read.
    const account_transactions::TransactionSort sort = account_transactions::TransactionSortOf(ctx);
    f.firstSort = sort.first;
    f.secondSort = sort.second;
}

using app::TwoDigitYear;
using app::YearOfFiscalMonth;

void PeriodTexts(EntryState& s) {
    s.fromDateText = app::FiscalMonthAbbr(s.fromMonth) + QStringLiteral("  1 ") + TwoDigitYear(YearOfFiscalMonth(s.fromMonth));
    // The last day is written like the dates of the lines above it (month, the day in three places, year), so the
    // date column stays aligned.
    const int days = app::PeriodLastDay(s.toMonth);
    s.toDateText = app::FiscalMonthAbbr(s.toMonth) + QString::number(days).rightJustified(3, u' ') + u' ' +
                   TwoDigitYear(YearOfFiscalMonth(s.toMonth));
    QString firstYear, lastYear, firstMonth, lastMonth;
    GetPeriodRangeTexts(firstYear, lastYear, firstMonth, lastMonth);
    if (s.ctx.hasDateRange()) {
        s.titleLines[22] = app::DateRangeText();
        s.titleLines[32] = s.titleLines[22];
    } else {
        s.titleLines[22] = QStringLiteral("From: ") + firstMonth.trimmed() + firstYear + QStringLiteral("  To: ") +
                           lastMonth.trimmed() + lastYear;
        s.titleLines[32] = QStringLiteral("Thru: ") + lastMonth.trimmed() + lastYear;
    }
    s.periodLine = s.titleLines[22];
    s.titleLines[14] = s.f.status ? QStringLiteral(" Status:C-Cleared, E-Electronic, F-Future, O-Outstanding, P-Check to "
                                                   "be Printed, R-Check Printed, T-Transmitted, V-Void. ")
                                  : QString();
}

// The status choice of report 10: true when a status was chosen. A new choice is kept in the entity's row, so the
// next run offers it again.
bool SelectTransactionStatus(const report::RunContext& ctx) {
    const std::vector<QString> names = {QStringLiteral("Select Status"), QStringLiteral("Cleared"),
                                        QStringLiteral("Outstanding"), QStringLiteral("Transmitted"),
                                        QStringLiteral("Released"), QStringLiteral("Print Checks"),
                                        QStringLiteral("Electronic Banking"), QStringLiteral("Future"),
                                        QStringLiteral("Void")};
    std::vector<int16_t> keys(names.size(), 1);
    const QString current = kStatusLetters.mid(std::clamp<int>(GLOBAL.ITransEntryStatus, 1, 16) - 1, 1);
    int selected = 1;
    for (size_t i = 1; i < names.size(); ++i)
        if (names[i].left(1) == current) selected = int(i);
    int width = 0, top = 0, left = 0;
    const int chosen = app::ShowOptionBox(names, keys, int(names.size()) - 1, selected, width, top, left, true);
    if (chosen < 1) return false;
    const int at = int(kStatusLetters.indexOf(names[size_t(chosen)].left(1)));
    const int16_t offered = GLOBAL.ITransEntryStatus;
    GLOBAL.ITransEntryStatus = int16_t(at >= 0 ? at + 1 : 3);
    // Only another status than the one offered is written: accepting the offer leaves the books as they were.
    if (GLOBAL.ITransEntryStatus != offered)
        db::entity::SetEntityOption(int16_t(ctx.entityNo), db::entity::kRptTransEntryStatus, GLOBAL.ITransEntryStatus);
    return true;
}

// Reports 3 and 4 for a payee of the other kind: Yes runs the other report, anything else ends the run.
bool CheckPayeeKind(EntryState& s, int& J) {
    const PayeeInfo p = s.payees.count(GLOBAL.lPayNo) ? s.payees[GLOBAL.lPayNo] : PayeeInfo();
    const bool ask = (J == 3 && p.kind == 2) || (J == 4 && p.kind == 1);
    if (!ask) return true;
    const QString crlf = QStringLiteral("\r\n");
    const int answer = app::YesNoCancelBox(app::PayNameAndFor(p.name, p.payFor) + crlf + QStringLiteral("is not a ") +
                                           pickers::PayeeTypeName(J == 3 ? 1 : 2) + QStringLiteral(".") + crlf + crlf +
                                           QStringLiteral("Run report anyway?"));
    if (answer != 1) return false;
    J = J == 3 ? 4 : 3;
    return true;
}

void LoadCaches(EntryState& s) {
    s.accounts.clear();
    ledger::accounts::ForEachAccount([&](const ledger::accounts::AccountRow& a) {
        s.accounts[a.number] = {a.name, a.code, pickers::IsAccountInactive(a.startYear, a.deleteYear), a.formatType,
                                a.desc};
        s.highestAct = std::max(s.highestAct, a.number);
    });
    s.payees.clear();
    platform::RecordSetPtr prs;
    bool any = false;
    chart::payees::PAYSQLRangeExist(prs, any);
    while (any) {
        int32_t payNo = 0;
        QString name, payFor;
        int16_t kind = 0, md = 0, howOften = 0, howOftenNo = 0, due = 0, setNo = 0;
        chart::payees::PAYSQLReadNext(prs, payNo, name, payFor, kind, md, howOften, howOftenNo, due, setNo, any);
        if (!any) break;
        s.payees[payNo] = {name, payFor, kind, setNo};
        s.highestPayee = std::max<long>(s.highestPayee, payNo);
    }
    chart::payees::PAYSQLCloseRS(prs);
}

void AmountColumn(long col, const QString& heading, bool totals = true) {
    if (col <= 0) return;
    SetColumnHeader(col, heading);
    FormatAmountColumn(col, true, true, totals);
}

// A report number outside the catalogues never reaches the set-up (the report lists and saved custom reports hold
// catalogued numbers only); one would get the register layout rather than a box and no columns.
void SetupColumns(EntryState& s) {
    EntryColumns& c = s.columns;
    // The number the run goes on with: report 3 run for a payor as report 4 heads its column "Payor".
    const int J = s.J;
    c = EntryColumns();
    SetFixedRowAndColumn();
    long o = 0;
    GetEntityColumn(c.colEntity, o);
    if (J == 11) {
        SetupTradeBlotterColumns(s, o);
    } else if (IsPayeeSummaryReport(J)) {
        SetColumnCount(o + 5);
        c.colType = o + 1;
        c.colPayee = o + 2;
        c.colDeposit = o + 3;
        c.colCharge = o + 4;
        c.colTotal = o + 5;
        QString charge, deposit;
        app::ChargeDepositWords(charge, deposit);
        SetColumnHeader(c.colType, QStringLiteral("Type"));
        SetColumnHeader(c.colPayee, J == 16 ? QStringLiteral("Payee") : J == 17 ? QStringLiteral("Payor")
                                                                                 : QStringLiteral("Payee/Payor"));
        SetColumnWidth(c.colPayee, 255);
        SetColumnLeft(c.colPayee);  // a name, and "(5)" after it reads as text, never as a number
        AmountColumn(c.colDeposit, deposit);
        AmountColumn(c.colCharge, charge);
        AmountColumn(c.colTotal, QStringLiteral("Total"));
    } else {
        const bool small = J == 1 || J == 8 || J == 9 || J == 10 || J == 13;
        const bool output = J == 12 || J == 24;
        const int n = small ? 7 : output ? 9 : 8;
        SetColumnCount(o + n);
        c.colNumber = o + 1;
        c.colDate = o + 2;
        c.colPayee = o + 3;
        SetColumnHeader(c.colDate, QStringLiteral("Date"));
        SetDateColumn(c.colDate);
        SetColumnHeader(c.colPayee, J == 3 ? QStringLiteral("Payee") : J == 4 ? QStringLiteral("Payor")
                                                                              : QStringLiteral("Payee/Payor"));
        SetColumnWidth(c.colPayee, 257);
        // Names and captions: left-aligned, also where a line holds only a number in parentheses (a transaction
        // without payee shows its payee number "(0)", which the grid's general alignment would put right as a
        // negative amount).
        SetColumnLeft(c.colPayee);
        if (small) {
            c.colStatus = o + 4;
            c.colDeposit = o + 5;
            c.colCharge = o + 6;
            c.colBalance = o + 7;
            if (J == 13) c.colMemo = o + 3;
            AmountColumn(c.colDeposit, QString());
            AmountColumn(c.colCharge, QString());
            AmountColumn(c.colBalance, J == 10 ? QStringLiteral("Total") : QStringLiteral("Balance"), false);
        } else if (output) {
            c.colAccount = o + 4;
            c.colQualifier = o + 5;
            c.colMemo = o + 6;
            c.colStatus = o + 7;
            c.colDeposit = c.colCharge = c.colDisCharge = c.colDisDeposit = o + 8;
            c.colJournal = o + 9;
            SetColumnHeader(c.colAccount, QStringLiteral("Account"));
            SetColumnHeader(c.colQualifier, QStringLiteral("Qualifier"));
            SetColumnHeader(c.colMemo, QStringLiteral("Memo"));
            AmountColumn(c.colDeposit, QStringLiteral("Amount"));
            SetColumnHeader(c.colJournal, QStringLiteral("Journal"));
            if (J == 12) SetColumnHidden(c.colJournal, true);
            if (!s.f.memos) {
                SetColumnHidden(c.colMemo, true);
                c.colMemo = 0;
            }
        } else {
            c.colAccount = c.colMemo = o + 3;
            c.colStatus = o + 4;
            c.colDeposit = c.colBalance = o + 5;
            c.colCharge = o + 6;
            c.colDisCharge = o + 7;
            c.colDisDeposit = o + 8;
            AmountColumn(c.colDeposit, QString());
            AmountColumn(c.colCharge, QString());
            AmountColumn(c.colDisCharge, QString());
            AmountColumn(c.colDisDeposit, QString());
        }
        if (c.colMemo > 0) SetColumnLeft(c.colMemo);
        SetColumnHeader(c.colStatus, QStringLiteral("Status"));
        if (!s.f.status) {
            SetColumnHidden(c.colStatus, true);
            c.colStatus = 0;
        }
        if (J == 13) s.f.memos = true;
    }
    if (c.colEntity > 0) {
        SetColumnHeader(c.colEntity, QStringLiteral("Entity"));
        SetColumnWidth(c.colEntity, 12);
    }
    FinishColumnSetup(c.colEntity);
}

void BuildHeadingAndFooter(EntryState& s) {
    QStringList parts;
    for (const QString& line : s.titleLines) parts << line;
    // The run's first account and payee (EntryReportMemory); the step's own stay in its title lines for its boxes.
    if (s.kind == RunKind::OneAccount) parts[4] = s.memory.headingAccountTitle;
    if (s.J >= 3 && s.J <= 5) parts[20] = s.memory.headingPayeeLine;
    QStringList layouts, footers;
    for (int i = 0; i <= 30; ++i) {
        layouts << QString();
        footers << QString();
    }
    layouts[s.passedJ] = HeadingList(s.passedJ);
    footers[s.passedJ] = FooterList(s);
    if (s.J != s.passedJ) {
        layouts[s.J] = layouts[s.passedJ];
        footers[s.J] = footers[s.passedJ];
    }
    BuildReportHeading(s.reportName, parts, layouts);
    BuildReportFooter(1, parts, footers);
}

}  // namespace

QString AccountText(EntryState& s, long number) {
    const AccountInfo& a = Account(s, number);
    return ledger::ActNameWithNo(a.name, number, s.f.accountNumbers);
}

const AccountInfo& Account(EntryState& s, long number) {
    auto it = s.accounts.find(number);
    if (it == s.accounts.end()) {
        AccountInfo a;
        ledger::accounts::ACTSQLReadName(number, a.name);
        ledger::accounts::ACTSQLReadCode(number, a.code);
        it = s.accounts.emplace(number, a).first;
    }
    return it->second;
}

QString PayeeName(EntryState& s, long payNo) {
    if (payNo < 0) {
        auto it = s.memoPayees.find(payNo);
        if (it == s.memoPayees.end())
            it = s.memoPayees.emplace(payNo, chart::memo_payees::MemoPayeeName(int32_t(payNo), s.ctx.year)).first;
        return it->second;
    }
    const auto it = s.payees.find(payNo);
    if (it != s.payees.end()) return it->second.name;
    // A payee number its payees do not hold (a payee deleted under its transactions): the lines show no payee, and
    // the run's notice says why.
    chart::payees::NoteMissingPayee(payNo, s.ctx.year);
    return QString();
}

QString TransactionEntryReportName(int JTITLE) {
    bool known = true;
    const QString name = EntryName(JTITLE, known);
    if (known) return name;
    app::PlainBox(QStringLiteral("No Report Name for Transaction Entry Report for Jtitle") + Blank(JTITLE));
    return Blank(JTITLE);
}

QString PayeeTransactionReportName(int JTITLE) {
    bool known = true;
    const QString name = PayeeReportName(JTITLE, known);
    if (known) return name;
    app::PlainBox(QStringLiteral("No Report Name for Transaction by Payee Report for Jtitle") + Blank(JTITLE));
    return Blank(JTITLE);
}

void RunTransactionEntryReport(report::RunContext& ctx) {
    EntryReportMemory& memory = ReportMemory();
    const bool firstStep = IsGridEmpty();
    if (firstStep) memory.StartRun();
    EntryState s(ctx, memory);
    const report::EngineArgs& args = ctx.args;
    const QString title = args.custom ? args.title : QString();
    const long account = args.accountSelector;
    const int journalKind = args.journalKind;
    int& JTITLE = ctx.JTITLE;
    int& status = ctx.status;
    s.passedJ = s.J = JTITLE;
    s.kind = ctx.group == 7 ? RunKind::Payee : ctx.JPGM == 53 ? RunKind::Journal : RunKind::OneAccount;
    s.group = ctx.group == 7 ? 7 : 5;
    status = 0;
    platform::StepRunner run([](const platform::RuntimeError& e) {
        return QStringLiteral("Error:") + platform::StrNum(e.number()) + u' ' + e.description() +
               QStringLiteral("\r\nTransaction Entry report");
    });
    bool go = true;
    run.step([&] {
        if (GLOBAL.ITransEntryStatus < 1) GLOBAL.ITransEntryStatus = 3;
        app::SetPeriodNames(GLOBAL.sMonthNames);
        s.runTitle = app::RunEntityTitle();
        GetPeriodMonths(s.fromMonth, s.toMonth);
        output::LoadReportSetupFlags();
        s.titleLines[0] = QStringLiteral(" ");
        s.titleLines[1] = output::HeadingDateTimeText(79);
        s.titleLines[2] = output::HeadingEntityFamilyText(39);
        s.titleLines[16] = QString(76, u'*');
        s.titleLines[17] = QString(21, u' ') + QStringLiteral("INFORMATION MAY NOT BE COMPLETE !!");
        s.titleLines[18] = QString(17, u' ') + QStringLiteral("WARNING : REPORT TERMINATED PREMATURELY !!");
        s.titleLines[29] = QStringLiteral("*  Part of a Multiple Distribution.");
        if (s.kind == RunKind::Journal)
            s.titleLines[4] = journalKind == 0 ? QStringLiteral("All Accounts") : app::AllJnlAccountsCaption(journalKind);
        DecodeFlags(s);
        bool known = true;
        s.reportName = s.group == 5 ? EntryName(JTITLE, known) : PayeeReportName(JTITLE, known);
        if (JTITLE == 10) s.reportName = QStringLiteral("Transactions by Status (C)");
        if (!title.trimmed().isEmpty()) s.reportName = title;
        PeriodTexts(s);
        if (JTITLE == 10 && firstStep) {
            if (!SelectTransactionStatus(ctx)) {
                go = false;
                s.cancelled = true;
                return;
            }
            memory.runStatus = GLOBAL.ITransEntryStatus;
        } else if (JTITLE == 10 && memory.runStatus > 0) {
            GLOBAL.ITransEntryStatus = memory.runStatus;
        }
        LoadCaches(s);
        if (JTITLE == 10 && s.reportName.size() >= 2)
            s.reportName[s.reportName.size() - 2] = kStatusLetters.at(std::clamp<int>(GLOBAL.ITransEntryStatus, 1, 16) - 1);
        if (JTITLE >= 3 && JTITLE <= 5) {
            int J = JTITLE;
            if (!CheckPayeeKind(s, J)) {
                go = false;
                return;
            }
            if (J != JTITLE) {
                // A custom report's title names the report it was saved as; the run goes on as the other report
                // and is headed with that report's name.
                JTITLE = s.J = J;
                bool k2 = true;
                s.reportName = PayeeReportName(J, k2);
            }
        }
        if (s.kind == RunKind::OneAccount) {
            s.titleLines[4] = RTrimmed(Account(s, account).name) +
                              (s.f.accountNumbers ? u' ' + ledger::ActNoInParens(account) + u' ' : QString());
        }
        if (s.J >= 3 && s.J <= 5) {
            const PayeeInfo p = s.payees.count(GLOBAL.lPayNo) ? s.payees[GLOBAL.lPayNo] : PayeeInfo();
            QString line = RTrimmed(p.name);
            if (!p.payFor.trimmed().isEmpty()) line += u'/' + RTrimmed(p.payFor);
            if (s.f.payeeNumbers) line += QStringLiteral("  ") + app::PayNoInParens(int32_t(GLOBAL.lPayNo));
            s.titleLines[20] = line;
        }
        if (firstStep) {
            memory.headingAccountTitle = s.titleLines[4];
            memory.headingPayeeLine = s.titleLines[20];
        } else if (s.kind == RunKind::OneAccount && ctx.familyRun && s.titleLines[4] != memory.headingAccountTitle &&
                   !memory.headingAccountsDiffer) {
            // A member whose account of the chosen number is another account than the first member's: the one
            // heading of the report cannot name either, so it names the number that every member lists, and each
            // member's section names its own account in the row that heads it.
            memory.headingAccountsDiffer = true;
            memory.headingAccountTitle = QStringLiteral("Account ") + QString::number(account) +
                                         QStringLiteral(" of Each Member");
        }
        BuildHeadingAndFooter(s);
        if (firstStep) SetupColumns(s);
        app::ShowReportProgress(s.runTitle, s.reportName);
    });
    if (!go || run.aborted()) {
        app::CloseProgress();
        app::PleaseWaitOff();
        status = s.cancelled || run.aborted() ? -1 : 0;
        return;
    }
    // A Retry of a failure in the listing lists again from where the listing began: the grid without the failed
    // try's lines, the step's sums and the last journal heading as they were before it.
    report::RunRestartableStep(run, [&] {
        if (s.kind == RunKind::Journal) {
            RunJournalAccounts(s, journalKind);
        } else if (s.passedJ == 19 || s.passedJ == 20 || s.passedJ == 21 || s.passedJ == 24) {
            RunAllPayees(s);
        } else if (s.kind == RunKind::Payee) {
            s.lPayNo = GLOBAL.lPayNo;
            const long filter = s.J == 27 ? -1 : IsPayeeSummaryReport(s.J) ? 0 : s.lPayNo;
            ListAccountTransactions(s, ReadTransactions(s, 0, filter));
        } else {
            s.listedAccount = account;
            ListAccountTransactions(s, ReadTransactions(s, account, 0));
        }
        SetAccountColumn(s.columns.colAccount);
        SetPayeeColumn(s.columns.colPayee);
    }, static_cast<EntryStepState&>(s), memory.columns, memory.lastHeading);
    app::CloseProgress();
    app::PleaseWaitOff();
    status = s.cancelled || run.aborted() ? -1 : 0;
}

// The selection's look-up of names answers a number outside the catalogue with the number alone, without the
// name functions' box: it asks for every number of its lists and of the saved reports.
void RegisterTransactionEntryEngines() {
    report::RegisterEngine(5, RunTransactionEntryReport);
    report::RegisterReportNames(5, [](int n) {
        bool known = true;
        const QString name = EntryName(n, known);
        return known ? name : platform::StrNum(n);
    });
    report::RegisterEngine(7, RunTransactionEntryReport);
    report::RegisterReportNames(7, [](int n) {
        bool known = true;
        const QString name = PayeeReportName(n, known);
        return known ? name : platform::StrNum(n);
    });
}

}  // namespace transaction_entries
