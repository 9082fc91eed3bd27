// The listing of groups 5 and 7: the transactions of one account (or one payee) with their memo and distribution
// lines, optionally sorted, framed by the beginning balance, the side totals, the register footer and the summary
// by account; the loops over the accounts of a journal and over every payee; the payee summaries.
#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

#include "app/AccountClasses.h"
#include "app/CommonArea.h"
#include "chart/PayeeTable.h"
#include "app/DateTexts.h"
#include "app/FiscalCalendar.h"
#include "app/Hourglass.h"
#include "app/MessageBoxes.h"
#include "app/NumberHelpers.h"
#include "app/Progress.h"
#include "app/RunScope.h"
#include "app/StringHelpers.h"
#include "db/EntityTable.h"
#include "engines/account_transactions/AccountTransactions.h"
#include "ledger/AccountDisplayNames.h"
#include "ledger/BalancesTable.h"
#include "ledger/LegacyAccounts.h"
#include "ledger/MemosTable.h"
#include "ledger/TransactionLineWalk.h"
#include "pickers/AccountQualifiers.h"
#include "pickers/JournalAccounts.h"
#include "pickers/PayeeLookup.h"
#include "platform/NumberFormat.h"
#include "platform/RecordSet.h"
#include "report/ReportGridInterface.h"
#include "engines/transaction_entries/EntryState.h"

namespace transaction_entries {

using namespace report;
using ledger::transactions::TransactionFields;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

using app::RTrimmed;

void Number(long col, long row, double cents) {
    if (col > 0 && row > 0) SetCellNumber(col, row, cents / 100.0);
}

void Text(long col, long row, const QString& text) {
    if (col > 0 && row > 0) SetCellText(col, row, text);
}

bool IsRegisterReport(int J) { return J == 1 || J == 8 || J == 9 || J == 10 || J == 13; }

QString DateText(int16_t word) {
    int16_t d = 0, m = 0, y = 0;
    QString text;
    app::UnpackDateWord(word, d, m, y, text);
    return text;
}

// ---- line writers

// The other account of a transfer listed under one of its accounts: a transaction without payee whose one line
// goes to another balance-sheet account (0 for any other transaction).
long TransferAccount(EntryState& s, const TransactionFields& t) {
    if (t.payNo != 0 || t.disNo > 0) return 0;
    const long other = t.accountNo != s.listedAccount ? t.accountNo : t.journalNo != s.listedAccount ? t.journalNo : 0;
    if (other <= 0 || !app::IsBalanceSheetAcct(Account(s, other).code)) return 0;
    return other;
}

void WriteTransCells(EntryState& s, long row, const QString& number, const TransactionFields& t) {
    if (row <= 0) return;
    const EntryColumns& c = s.columns;
    // Cell texts carry no padding of their own (the columns align them); the number's blanks would reach the CSV.
    Text(c.colNumber, row, number.trimmed());
    Text(c.colDate, row, DateText(t.transDate));
    const long payNo = t.payNo;
    if (const long other = TransferAccount(s, t); other > 0) {
        // A transfer names the account on its other side, in place of the empty payee. A deposit (Check_No
        // below 0) is the listed journal's debit: the money came from the other account.
        const bool into = t.journalNo == s.listedAccount ? t.checkNo < 0 : t.checkNo >= 0;
        Text(c.colPayee, row, ledger::TransferText(into, Account(s, other).name, other, s.f.accountNumbers));
        if (s.f.status) Text(c.colStatus, row, t.statusLetter);
        return;
    }
    // The payee text is made once per payee and call.
    auto& texts = s.payeeTexts;
    auto found = texts.find(payNo);
    if (found == texts.end()) {
        QString payee = PayeeName(s, payNo).trimmed();
        if (payNo >= 0) {
            const auto it = s.payees.find(payNo);
            const QString forText = it == s.payees.end() ? QString() : RTrimmed(it->second.payFor);
            if (s.f.forFrom && !forText.trimmed().isEmpty()) payee += u'/' + forText;
            // Number 0 is no payee: a line without one shows no number either.
            if (s.f.payeeNumbers && payNo != 0) payee += QStringLiteral("  ") + app::PayNoInParens(int32_t(payNo));
        }
        found = texts.emplace(payNo, payee).first;
    }
    Text(c.colPayee, row, found->second);
    if (s.f.status) Text(c.colStatus, row, t.statusLetter);
}

void WriteRegisterLine(EntryState& s, const TransactionFields& t, const QString& number) {
    const EntryColumns& c = s.columns;
    const long row = NewRow(s);
    const bool deposit = t.checkNo < 0;
    if (s.sideFlag == 1)
        s.runningBal += deposit ? t.amount : -t.amount;
    else
        s.runningBal += deposit ? -t.amount : t.amount;
    ++s.lineCount;
    WriteTransCells(s, row, number, t);
    if (deposit) {
        Number(c.colDeposit, row, std::abs(t.amount));
        ++s.depCount;
        s.depSum += t.amount;
    } else {
        Number(c.colCharge, row, std::abs(t.amount));
        ++s.chgCount;
        s.chgSum += t.amount;
    }
    if (s.f.runningBalance) Number(c.colBalance, row, s.runningBal);
}

void WritePayeeTransLine(EntryState& s, const TransactionFields& t, const QString& number) {
    const EntryColumns& c = s.columns;
    const long row = s.f.detail ? NewRow(s) : 0;
    WriteTransCells(s, row, number, t);
    Text(c.colJournal, row, ledger::ActNameWithNo(s.listedName, s.listedAccount, s.f.accountNumbers));
    if (app::IsBalanceSheetAcct(s.listedCode)) {
        if (t.checkNo < 0) {
            s.depSum += t.amount;
            s.transSide[s.listedAccount] -= t.amount;
            ++s.depCount;
            Number(c.colDeposit, row, t.amount);
        } else {
            s.chgSum += t.amount;
            s.transSide[s.listedAccount] += t.amount;
            ++s.chgCount;
            Number(c.colCharge, row, t.amount);
        }
    }
    ++s.lineCount;
}

long LastRow() { return GetUsedRowCount(); }

// A transaction's amount read from its register's side: money in positive, money out negative.
double ListedSideAmount(const TransactionFields& t) { return t.checkNo < 0 ? t.amount : -t.amount; }

void WriteDataOutputLine(EntryState& s, const TransactionFields& t, const QString& number) {
    const EntryColumns& c = s.columns;
    if (!s.f.detail) return;
    const long row = NewRow(s);
    WriteTransCells(s, row, number, t);
    Text(c.colJournal, row, ledger::ActNameWithNo(s.listedName, s.listedAccount, s.f.accountNumbers));
    if (t.payNo == 0) Number(c.colDeposit, row, ListedSideAmount(t));
}

void WriteMemoLine(EntryState& s, int memoType, const QString& memo, double qty, const QString& date) {
    const EntryColumns& c = s.columns;
    if (!(s.f.detail && s.f.memos)) return;
    const long row = NewRow(s);
    MarkPartOfAboveRow(row);  // goes with its transaction: a subtotal break passes over it
    Text(c.colNumber, row, QStringLiteral("memo"));
    if (memoType != 0) {
        Text(c.colDate, row, date);
        Text(c.colMemo, row, QStringLiteral("  ") + memo.trimmed() + u' ' + app::FormatAllDecimals(qty));
    } else {
        Text(c.colMemo, row, QStringLiteral("  ") + memo.trimmed());
    }
}

void WriteDataOutputMemo(EntryState& s, const TransactionFields& t, const QString& number, int memoType,
                         const QString& memo, double qty, const QString& date) {
    const EntryColumns& c = s.columns;
    if (!(s.f.detail && s.f.memos)) return;
    if (c.colMemo > 0 && !GetCellText(LastRow(), c.colMemo).isEmpty()) WriteDataOutputLine(s, t, number);
    const QString text = memoType != 0 ? memo.trimmed() + u' ' + app::FormatAllDecimals(qty).trimmed() +
                                             QStringLiteral(" on ") + date
                                       : memo.trimmed();
    Text(c.colMemo, LastRow(), text);
}

// A distribution line's posting is stored as the books keep it (debit positive). The line shows it on its
// transaction's side, keeping its sign there: a line that runs with its transaction (the salary of a deposit, the
// expense of a check) is positive, one that runs against it (tax withheld from a deposit, a refund within a check)
// negative, so that the lines of a transaction add up to its amount. The summary by account adds the postings as
// they are, debits and credits as the books hold them.
void WriteDistributionLine(EntryState& s, const TransactionFields& t, long account, double posting) {
    const EntryColumns& c = s.columns;
    if (s.lPayNo == 0 || account == 0) return;
    QString text;
    if (account < 0) {
        text = QStringLiteral("Invalid Account # ") + QString::number(account);
    } else {
        text = RTrimmed(Account(s, account).name) + u' ';
        if (s.f.accountNumbers) text += u' ' + ledger::ActNoInParens(account) + u' ';
    }
    const long row = s.f.detail ? NewRow(s) : 0;
    MarkPartOfAboveRow(row);  // one of its transaction's lines, counted with it
    Text(c.colAccount, row, QStringLiteral("  ") + text);
    const bool deposit = t.checkNo < 0;
    const bool inIndex = account >= 0 && account <= s.highestAct;
    if (!inIndex) ledger::legacy::account_index::ActNotInIndexMsg(account, s.memory.actNotInIndexShown);
    if (!deposit) {
        Text(c.colNumber, row, s.captions[5].trimmed());
        Number(c.colDisCharge, row, posting);
    } else {
        Text(c.colNumber, row, s.captions[2].trimmed());
        Number(c.colDisDeposit, row, -posting);
    }
    if (inIndex) s.disSide[account] += posting;
}

// The data outputs read every line from the listed register's side: a deposit's lines add up to its amount (its
// withholdings negative within it), a check's or a transfer out's to minus its amount.
void WriteDataOutputDistribution(EntryState& s, const TransactionFields& t, const QString& number, long account,
                                 double posting) {
    const EntryColumns& c = s.columns;
    QString text;
    if (account < 0)
        text = QStringLiteral("Invalid Account # ") + QString::number(account);
    else if (account > 0)
        text = AccountText(s, account);
    long row = 0;
    if (s.f.detail) {
        if (c.colAccount > 0 && !GetCellText(LastRow(), c.colAccount).isEmpty()) {
            WriteDataOutputLine(s, t, number);
            if (t.payNo == 0) Number(c.colDeposit, LastRow(), ListedSideAmount(t));
        }
        row = LastRow();
    }
    Text(c.colAccount, row, text);
    if (account > 0) Text(c.colQualifier, row, pickers::AccountNameQualifier(Account(s, account).name));
    Number(c.colDeposit, row, -posting);
}

// ---- payee runs: a new group of lines whenever the transaction's register changes

void PayeeJournalBreak(EntryState& s, const TransactionFields& t) {
    const EntryColumns& c = s.columns;
    if (s.journalSeen && t.journalNo == s.currentJournal) return;
    const bool first = !s.journalSeen;
    s.journalSeen = true;
    s.currentJournal = t.journalNo;
    s.listedAccount = t.journalNo;
    const AccountInfo& a = Account(s, t.journalNo);
    s.listedName = a.name.trimmed();
    s.listedCode = a.code;
    LoadCaptions(s, a.code);
    if (!s.headingShown) {
        s.printed = s.headingShown = true;
        SetHeadingsFromCaptions(s);
        if (s.passedJ >= 19 && s.passedJ <= 21) {
            AddSpacerRow(c.colEntity, s.runTitle);
            const long row = NewRow(s);
            MarkNotTotalledRow(row);  // the run's title over its lines: no subtotal group of its own
            SetCellTextCentered(c.colPayee, row, s.titleLines[20]);
            if (c.colPayee > 0) {
                UnderlineCellText(row, c.colPayee);
                SetCellBold(row, c.colPayee, true);
            }
        }
    }
    if (s.passedJ == 24) return;
    if (!first) AddSpacerRow(c.colEntity, s.runTitle);
    if (s.f.detail) {
        const long row = NewRow(s);
        MarkNotTotalledRow(row);  // the register's caption over its lines
        Text(c.colAccount, row, ledger::ActNameWithNo(s.listedName, s.listedAccount, s.f.accountNumbers));
        if (c.colAccount > 0) UnderlineCellText(row, c.colAccount);
    }
}

// ---- the frame of a listing

void WriteBeginningBalance(EntryState& s, long account) {
    const EntryColumns& c = s.columns;
    const int J = s.J;
    const AccountInfo& a = Account(s, account);
    s.listedAccount = account;
    s.listedName = a.name;
    s.listedCode = a.code;
    ledger::Periods bal{}, bud{};
    double payment = 0;
    ledger::balances::BALSQLRead(account, 3, s.ctx.year, bal, bud, payment);
    if (app::IsCreditNormalAcct(a.code))
        for (double& v : bal) v = -v;
    LoadCaptions(s, a.code);
    const size_t before = size_t(std::clamp(s.fromMonth - 1, 0, 12)), end = size_t(std::clamp(s.toMonth, 0, 12));
    if (J == 8) {
        double statement = 0;
        ledger::balances::BALSQLGetAmount(account, s.ctx.year, 8, statement, s.toMonth);
        s.beginBal = ledger::legacy::accounts::ActCodeSign(a.code) == -1 ? -statement : statement;
    } else if (J == 10) {
        s.beginBal = 0;
    } else {
        s.beginBal = bal[before];
    }
    s.runningBal = s.beginBal;
    s.endBal = bal[end];
    if (app::IsLiabEquityAcct(a.code))
        s.beginCol = s.beginBal < 0 ? c.colDeposit : c.colCharge;
    else
        s.beginCol = s.beginBal < 0 ? c.colCharge : c.colDeposit;
    // Journal runs head every account's section with its name. A one-account run names its account in the page
    // heading, but in a family run each member lists its own account of that number, under its own name. The trade
    // blotter, whose lines are sorted after the run, names the account on every line instead, and the data output's
    // rows each carry their account and journal: a heading row would be a row of no data among them.
    const bool headed = s.kind == RunKind::Journal || (s.kind == RunKind::OneAccount && s.ctx.familyRun && J != 12);
    const EntryReportMemory::HeadingAccount heading{s.ctx.entityNo, account};
    if (headed && heading != s.memory.lastHeading && J != 11) {
        AddSpacerRow(c.colEntity, s.runTitle);
        const long row = NewRow(s);
        SetCellTextUnderlined(c.colPayee, row, ledger::ActNameWithNo(a.name, account, s.f.accountNumbers));
        MarkSubtotalRow(row);
        s.memory.lastHeading = heading;
    }
    if (!s.ctx.hasDateRange() && (J == 1 || J == 2 || J == 9 || J == 12 || J == 13)) {
        const long row = NewRow(s);
        // A balance, not a transaction: the totals of the lines leave it out.
        MarkNotTotalledRow(row);
        Text(c.colDate, row, s.fromDateText);
        Text(c.colPayee, row, QStringLiteral(" Beginning Balance"));
        if (J == 2) {
            Number(s.beginCol, row, s.beginBal);
        } else if (J == 12) {
            Number(c.colDeposit, row, s.beginBal);
            Text(c.colAccount, row, AccountText(s, account));
            Text(c.colJournal, row, AccountText(s, account));
            Text(c.colQualifier, row, pickers::AccountNameQualifier(a.name));
        } else {
            Number(c.colBalance, row, s.beginBal);
        }
    }
    SetHeadingsFromCaptions(s);
    if (J == 8) {
        const long row = NewRow(s);
        MarkNotTotalledRow(row);
        Text(c.colPayee, row, QStringLiteral("Statement Balance"));
        Number(c.colBalance, row, s.beginBal);
    }
}

void WriteSideTotals(EntryState& s) {
    const EntryColumns& c = s.columns;
    const int J = s.J;
    if (J != 9 && s.f.detail) AddSpacerRow(c.colEntity, s.runTitle);
    auto side = [&](int count, double sum, const QString& caption, long col, bool absolute) {
        if (count <= 0) return;
        const long row = NewRow(s);
        if (col > 0) UnderlineCell(row - 1, col);
        Text(c.colPayee, row, QStringLiteral("   Total ") + caption.trimmed() + QStringLiteral("s:") +
                                  app::ItemCountText(count));
        Number(col, row, absolute ? std::abs(sum) : sum);
        if (s.f.detail) MarkSubtotalRow(row);
        if (!((J >= 2 && J <= 5) || J == 27)) {
            MarkSubtotalRow(row);
            const long rule = NewRow(s);
            if (col > 0) DoubleUnderlineCellAbove(rule, col);
            MarkTotalRow(row);
        }
    };
    side(s.depCount, s.depSum, s.captions[7], c.colDeposit, true);
    side(s.chgCount, s.chgSum, s.captions[8], c.colCharge, false);
}

void WriteRegisterFooter(EntryState& s) {
    const EntryColumns& c = s.columns;
    const int J = s.J;
    const bool payeeRun = s.kind == RunKind::Payee;
    if (!s.f.transTotal && (payeeRun || J == 2)) return;
    double side = std::abs(s.depSum) - std::abs(s.chgSum);
    const bool creditNormal = app::IsCreditNormalAcct(s.listedCode);
    double diff = creditNormal ? (s.endBal - s.beginBal) + side : (s.endBal - s.beginBal) - side;
    const bool dateRange = s.ctx.hasDateRange();
    if (dateRange || J == 10) diff = 0;
    long diffCol = 0;
    bool toStep6 = false;
    if (app::IsZeroAmt(diff) && J != 8) {
        // A register closes with its ending balance, dated the period's end, also when the running balance of its
        // last line already reached it: a section that stopped at its side totals read as cut off beside the
        // sections that needed a change line (a family's members, a journal's accounts). Report 10's running
        // total is the total line's figure and no balance of the account: it ends with its last line.
        if (J == 10 && s.f.runningBalance) return;
        toStep6 = true;
    }
    if (!toStep6) {
        diffCol = (creditNormal ? diff < 0 : diff > 0) ? c.colDeposit : c.colCharge;
        diff = std::abs(diff);
        if (J == 1 || J == 2 || J == 9 || J == 13) {
            const long row = NewRow(s);
            MarkNotTotalledRow(row);
            Text(c.colPayee, row, QStringLiteral("Changes in Account Balances/Transfers"));
            Number(diffCol, row, diff);
        }
    }
    if (!dateRange) {
        if (J == 8) {
            const long row = NewRow(s);
            MarkNotTotalledRow(row);
            Text(c.colPayee, row, QStringLiteral("Amount to be Reconciled"));
            Number(diffCol, row, diff);
        }
        if (J == 1 || J == 8 || J == 9 || J == 12 || J == 13) {
            const long row = NewRow(s);
            Text(c.colDate, row, s.toDateText);
            Text(c.colPayee, row, QStringLiteral("Ending Balance"));
            if (s.f.transTotal)
                MarkSubtotalRow(row);
            else
                MarkNotTotalledRow(row);
            if (J == 12) {
                Number(c.colDeposit, row, s.endBal);
                Text(c.colAccount, row, ledger::ActNameWithNo(s.listedName, s.listedAccount, true));
                Text(c.colJournal, row, ledger::ActNameWithNo(s.listedName, s.listedAccount, true));
            } else {
                Number(c.colBalance, row, s.endBal);
            }
            return;
        }
    }
    const long last = GetUsedRowCount();
    if (c.colDeposit > 0) UnderlineCell(last, c.colDeposit);
    if (c.colCharge > 0 && c.colCharge != c.colDeposit) UnderlineCell(last, c.colCharge);
    const long row = NewRow(s);
    if (J == 2 && !dateRange) {
        Text(c.colDate, row, s.toDateText);
        Text(c.colPayee, row, QStringLiteral("Ending Balance"));
        Number(c.colBalance, row, s.endBal);
    } else {
        if (J == 10 && creditNormal) side = -side;
        // The net of the two sides (debits less credits), signed, in the Balance column: in the payee and
        // distribution layouts that is the first amount column, where report 2's ending balance stands too. Put in
        // the column of its sign as an absolute amount it would read as one more side total beside "Total Debits"
        // and "Total Credits" above it, and no longer say which side is the larger.
        Text(c.colPayee, row, QStringLiteral("   Total Transactions:") + app::ItemCountText(s.lineCount));
        Number(c.colBalance, row, side);
        if (((J >= 3 && J <= 5) || J == 27) && s.f.sideTotals) MarkSubtotalRow(row);
    }
    if (s.f.detail) MarkSubtotalRow(row);
    const long rule = NewRow(s);
    if (c.colBalance > 0) DoubleUnderlineCellAbove(rule, c.colBalance);
    MarkTotalRow(rule - 1);
}

std::vector<long> AccountIndexOrder(EntryState& s) {
    std::vector<long> order;
    const std::vector<int32_t>& index = s.ctx.chart.lActIdx;
    const long n = index.empty() ? 0 : std::min<long>(index[0], long(index.size()) - 1);
    for (long i = 1; i <= n; ++i) order.push_back(index[size_t(i)]);
    if (order.empty())
        for (const auto& [number, a] : s.accounts)
            if (number > 0) order.push_back(number);
    if (index.empty()) std::sort(order.begin(), order.end());
    return order;
}

void WriteAccountSummary(EntryState& s) {
    const EntryColumns& c = s.columns;
    if (!s.f.transTotal) AddSpacerRow(c.colEntity, s.runTitle);
    long row = NewRow(s);
    SetCellTextUnderlined(c.colAccount, row, QStringLiteral("    Summary by Account"));
    MarkHeadingRow(row);
    const std::vector<long> order = AccountIndexOrder(s);
    double sum = 0;
    for (long account : order) {
        const auto it = s.transSide.find(account);
        if (it == s.transSide.end() || app::IsZeroAmt(it->second)) continue;
        row = NewRow(s);
        Text(c.colAccount, row, QStringLiteral("    ") + AccountText(s, account));
        Number(it->second > 0 ? c.colCharge : c.colDeposit, row, std::abs(it->second));
        MarkHeadingRow(row);
        sum += it->second;
    }
    long last = GetUsedRowCount();
    if (c.colDeposit > 0) UnderlineCell(last, c.colDeposit);
    if (c.colCharge > 0) UnderlineCell(last, c.colCharge);
    row = NewRow(s);
    Text(c.colAccount, row, QStringLiteral("    Total by Account"));
    Number(sum > 0 ? c.colCharge : c.colDeposit, row, std::abs(sum));
    MarkSubtotalRow(row);
    AddSpacerRow(c.colEntity, s.runTitle);
    row = NewRow(s);
    SetCellTextUnderlined(c.colAccount, row, QStringLiteral("      Summary of Distributions"));
    MarkHeadingRow(row);
    double second = 0;
    for (long account : order) {
        const auto it = s.disSide.find(account);
        if (it == s.disSide.end() || app::IsZeroAmt(it->second)) continue;
        row = NewRow(s);
        Text(c.colAccount, row, QStringLiteral("      ") + AccountText(s, account));
        Number(it->second > 0 ? c.colDisCharge : c.colDisDeposit, row, std::abs(it->second));
        MarkHeadingRow(row);
        second += it->second;
    }
    last = GetUsedRowCount();
    if (c.colDisCharge > 0) UnderlineCell(last, c.colDisCharge);
    if (c.colDisDeposit > 0) UnderlineCell(last, c.colDisDeposit);
    row = NewRow(s);
    Text(c.colAccount, row, QStringLiteral("      Total of Distributions"));
    Number(second > 0 ? c.colDisCharge : c.colDisDeposit, row, std::abs(second));
    MarkSubtotalRow(row);
    bool netHeading = false;
    for (long account : order) {
        const auto t = s.transSide.find(account);
        const auto d = s.disSide.find(account);
        if (t == s.transSide.end() || d == s.disSide.end() || app::IsZeroAmt(t->second) || app::IsZeroAmt(d->second))
            continue;
        if (!netHeading) {
            netHeading = true;
            row = NewRow(s);
            SetCellTextUnderlined(c.colAccount, row, QStringLiteral("        Net for Accounts & Distributions"));
            MarkHeadingRow(row);
        }
        const double net = t->second - d->second;
        row = NewRow(s);
        Text(c.colAccount, row, QStringLiteral("        ") + AccountText(s, account));
        Number(net > 0 ? c.colCharge : c.colDeposit, row, std::abs(net));
        MarkHeadingRow(row);
    }
}

// ---- payee summaries (reports 16 to 18)

// Once a run: the payee index does not hold a payee the transactions name.
void WarnPayeeNotInIndex(EntryState& s, long payNo) {
    if (s.payeeWarning) return;
    s.payeeWarning = true;
    app::WarnBox(QStringLiteral("Payee (") + platform::StrNum(payNo) + QStringLiteral(") not in index.") + kCrLf +
                 QStringLiteral("Run Rebuild Payee Index"));
}

long PayeeTotalSlot(EntryState& s, long payNo) {
    if (payNo < 0) return kMemoPayeeSlot;
    if (payNo > s.highestPayee) WarnPayeeNotInIndex(s, payNo);
    // A payee outside the index keeps its own line rather than being booked as a memo payee: its amounts are a
    // named payee's, and under "Memo:" they would read as unnamed ones, hiding the very transactions the warning
    // asks the user to look for.
    return payNo;
}

void AddPayeeTotal(EntryState& s, const TransactionFields& t) {
    auto& slot = s.payeeTotals[PayeeTotalSlot(s, t.payNo)];
    if (t.checkNo < 0)
        slot[0] -= std::abs(t.amount);
    else
        slot[1] += std::abs(t.amount);
}

bool SetInRange(const EntryState& s, int setNo) {
    const int from = s.ctx.word(app::kWordFirstPayeeSet), to = s.ctx.word(app::kWordLastPayeeSet);
    return from == 0 || (setNo >= from && setNo <= to);
}

// The payees in the order of the payee index. An entry names the payee of its absolute value (the index marks some
// payees negative; they are payees all the same, not memo payees); 0 names none, and a payee the index holds twice
// is listed once, so that its totals are not written twice.
std::vector<long> PayeeIndexOrder(EntryState& s) {
    std::vector<long> order;
    std::set<long> seen;
    const long n = GLOBAL.lPayIdx.empty() ? 0 : std::min<long>(GLOBAL.lPayIdx[0], long(GLOBAL.lPayIdx.size()) - 1);
    for (long i = 1; i <= n; ++i) {
        const long payNo = std::abs(long(GLOBAL.lPayIdx[size_t(i)]));
        if (payNo > 0 && seen.insert(payNo).second) order.push_back(payNo);
    }
    if (order.empty()) {
        for (const auto& [number, p] : s.payees)
            if (number > 0) order.push_back(number);
        std::sort(order.begin(), order.end());
    }
    return order;
}

// The payees with amounts that the index does not hold, after the index's own, by number: their money keeps a line
// (and the index is reported once as in need of a rebuild).
void AppendPayeesOutsideIndex(EntryState& s, std::vector<long>& order, const std::vector<long>& numbers) {
    const std::set<long> listed(order.begin(), order.end());
    for (long payNo : numbers) {
        if (payNo <= 0 || listed.count(payNo)) continue;
        if (!GLOBAL.lPayIdx.empty() && GLOBAL.lPayIdx[0] > 0) WarnPayeeNotInIndex(s, payNo);
        order.push_back(payNo);
    }
}

void WritePayeeSummaries(EntryState& s) {
    const EntryColumns& c = s.columns;
    const int J = s.J;
    std::array<std::array<double, 2>, 4> kinds{};
    double grandDep = 0, grandChg = 0;
    std::vector<long> order = PayeeIndexOrder(s);
    // Payee numbers outside the index keep lines of their own; number 0 (no payee) is no line of the summary.
    std::vector<long> withTotals;
    for (const auto& [slot, totals] : s.payeeTotals) withTotals.push_back(slot);
    AppendPayeesOutsideIndex(s, order, withTotals);
    order.push_back(kMemoPayeeSlot);
    bool printed = false;
    for (long slot : order) {
        const auto it = s.payeeTotals.find(slot);
        if (it == s.payeeTotals.end()) continue;
        const double dep = it->second[0], chg = it->second[1];
        if (app::IsZeroAmt(dep) && app::IsZeroAmt(chg)) continue;
        int kind = 0, setNo = 0;
        QString kindText, name;
        if (slot == kMemoPayeeSlot) {
            kindText = name = QStringLiteral("Memo:");
        } else if (s.payees.count(slot) == 0) {
            // Counted as the payee its line calls it, in the summary by type too.
            chart::payees::NoteMissingPayee(slot, s.ctx.year);
            kind = 1;
            kindText = pickers::PayeeTypeLabel(1);
            name = QStringLiteral("Payee ") + QString::number(slot) + QStringLiteral(" (not in index)");
        } else {
            const PayeeInfo& p = s.payees[slot];
            kind = p.kind;
            setNo = p.setNo;
            if (J == 16 && kind == 2) continue;
            if (J == 17 && kind == 1) continue;
            kindText = pickers::PayeeTypeLabel(kind);
            name = RTrimmed(p.name);
            if (!p.payFor.trimmed().isEmpty()) name += u'/' + RTrimmed(p.payFor);
            if (s.f.payeeNumbers) name += u' ' + app::PayNoInParens(int32_t(slot));
        }
        if (!SetInRange(s, setNo)) continue;
        const long row = NewRow(s);
        Text(c.colType, row, kindText);
        Text(c.colPayee, row, name);
        Number(c.colDeposit, row, std::abs(dep));
        Number(c.colCharge, row, std::abs(chg));
        Number(c.colTotal, row, dep + chg);
        kinds[size_t(std::clamp(kind, 0, 3))][0] += dep;
        kinds[size_t(std::clamp(kind, 0, 3))][1] += chg;
        grandDep += dep;
        grandChg += chg;
        printed = true;
    }
    if (!printed) return;
    s.printed = true;
    auto totalLine = [&]() {
        const long last = GetUsedRowCount();
        for (long col : {c.colDeposit, c.colCharge, c.colTotal})
            if (col > 0) UnderlineCell(last, col);
        const long row = NewRow(s);
        Text(c.colPayee, row, QStringLiteral("Total"));
        Number(c.colDeposit, row, std::abs(grandDep));
        Number(c.colCharge, row, std::abs(grandChg));
        Number(c.colTotal, row, grandDep + grandChg);
        MarkSubtotalRow(row);
        const long rule = NewRow(s);
        for (long col : {c.colDeposit, c.colCharge, c.colTotal})
            if (col > 0) DoubleUnderlineCellAbove(rule, col);
        MarkTotalRow(rule - 1);
    };
    totalLine();
    AddSpacerRow(c.colEntity, s.runTitle);
    long row = NewRow(s);
    Text(c.colPayee, row, QStringLiteral("Summary by Type"));
    MarkHeadingRow(row);
    for (int k = 0; k <= 3; ++k) {
        const double dep = kinds[size_t(k)][0], chg = kinds[size_t(k)][1];
        if (app::IsZeroAmt(dep) && app::IsZeroAmt(chg)) continue;
        row = NewRow(s);
        Text(c.colType, row, pickers::PayeeTypeLabel(k));
        Number(c.colDeposit, row, std::abs(dep));
        Number(c.colCharge, row, std::abs(chg));
        Number(c.colTotal, row, dep + chg);
        MarkHeadingRow(row);
    }
    totalLine();
}

// The step's own entity by its name: in a family run each member without entries has its box, naming it.
void NoEntriesMessage(EntryState& s, bool found) {
    if (!(app::IsFirstYearInRange() && GetUsedRowCount() < 2)) return;
    app::PleaseWaitOff();
    app::InfoBox(QStringLiteral("No entries for:") + kCrLf + QString(5, u' ') + s.reportName + kCrLf +
                 s.titleLines[4] + kCrLf + QStringLiteral("For Entity:") + kCrLf + QString(5, u' ') +
                 RTrimmed(db::entity::GetEntityName(int16_t(s.ctx.entityNo))) + kCrLf +
                 (found ? s.periodLine : QStringLiteral("this year.")));
}

void NoActivityMessage(EntryState& s) {
    if (!(app::IsFirstYearInRange() && GetUsedRowCount() < 2)) return;
    QString text = QStringLiteral("No activity for:") + kCrLf + QString(5, u' ') + RTrimmed(s.reportName);
    if (s.J >= 3 && s.J <= 5) {
        const auto it = s.payees.find(s.lPayNo);
        if (it != s.payees.end()) text += kCrLf + app::PayNameAndFor(it->second.name, it->second.payFor);
    }
    text += kCrLf + QStringLiteral("For Entity:") + kCrLf + QString(5, u' ') + app::GetRunEntityName() + kCrLf +
            s.periodLine;
    if (IsFamilyMode()) {
        app::ContinueMessagesBox(text, s.memory.noActivitySuppressed);
    } else {
        app::PleaseWaitOff();
        app::InfoBox(text);
    }
}

// What one transaction writes in the listing (steps 6 to 10 of the walk).
void WriteTransaction(EntryState& s, const EntryTransaction& e) {
    const TransactionFields& t = e.t;
    const int J = s.J;
    if (J == 11) {
        WriteBlotterTransaction(s, e);
        return;
    }
    const QString number = app::CheckNumberText(t.checkNo, s.captions);
    const bool output = J == 12 || J == 24;
    if (s.kind == RunKind::Payee) {
        // The payee data output (24) writes its transaction rows as the journal data output (12) does: one row per
        // line, each with its own amount for the export, and no deposit and charge sides, which it has no columns for.
        if (output)
            WriteDataOutputLine(s, t, number);
        else
            WritePayeeTransLine(s, t, number);
    } else if (J == 2) {
        WritePayeeTransLine(s, t, number);
    } else if (J == 12) {
        WriteDataOutputLine(s, t, number);
    } else if (IsRegisterReport(J)) {
        WriteRegisterLine(s, t, number);
    }
    if (J == 1 || J == 8 || J == 9 || J == 10) return;
    // The transaction's own account stands as one of its lines, posted as the books post it: against the register.
    const double ownPosting = t.checkNo < 0 ? -t.amount : t.amount;
    if (t.accountNo != s.listedAccount && t.disNo < 0 && J != 13) {
        if (output)
            WriteDataOutputDistribution(s, t, number, t.accountNo, ownPosting);
        else
            WriteDistributionLine(s, t, t.accountNo, ownPosting);
    }
    bool investmentMemoWritten = false;
    auto investmentMemo = [&](long lineAccount) {
        if (investmentMemoWritten || t.invMemoNo <= 0) return;
        investmentMemoWritten = true;
        QDate invDate;
        long memoPtr = 0;
        int memoType = 0;
        QString text, symbol;
        double taxBasis = 0, qty = 0;
        ledger::memos::MEMInvTransSQLRead(t.invMemoNo, invDate, memoPtr, memoType, text, taxBasis, symbol, qty);
        const QString date = DateText(app::DateToDateWord(invDate));
        if (J == 13) {
            const long row = NewRow(s);
            MarkPartOfAboveRow(row);
            Text(s.columns.colMemo, row, Account(s, lineAccount).name.trimmed());
        }
        if (output) {
            WriteDataOutputMemo(s, t, number, memoType, text, qty, date);
            WriteDataOutputMemo(s, t, number, 0, ledger::memos::MemoDisplayText(memoType, text, taxBasis), 0,
                                QString());
        } else {
            WriteMemoLine(s, memoType, text, qty, date);
            WriteMemoLine(s, 0, ledger::memos::MemoDisplayText(memoType, text, taxBasis), 0, QString());
        }
    };
    bool anyLine = false;
    for (const EntryLine& l : e.lines) {
        if (l.disNo < 0) {
            if (output)
                WriteDataOutputMemo(s, t, number, 0, l.memo, 0, QString());
            else
                WriteMemoLine(s, 0, l.memo, 0, QString());
            continue;
        }
        anyLine = true;
        investmentMemo(l.account);
        if (output)
            WriteDataOutputDistribution(s, t, number, l.account, l.amount);
        else if (J != 13)
            WriteDistributionLine(s, t, l.account, l.amount);
    }
    if (!anyLine && t.disNo == 0 && t.payNo != 0 && J != 13) {
        if (output)
            WriteDataOutputDistribution(s, t, number, t.accountNo, ownPosting);
        else
            WriteDistributionLine(s, t, t.accountNo, ownPosting);
    }
}

bool Kept(EntryState& s, const TransactionFields& t) {
    const int J = s.J;
    if (t.status <= 0) return false;
    // By full dates: the packed words of the years 1945 to 1979 run backwards.
    if (s.ctx.hasDateRange() &&
        (app::DayNumberOfDateWord(t.transDate) < app::DayNumberOfDateWord(s.ctx.word(app::kWordDateRangeStart)) ||
         app::DayNumberOfDateWord(t.transDate) > app::DayNumberOfDateWord(s.ctx.word(app::kWordDateRangeEnd))))
        return false;
    if (J == 8 && t.status <= 2) return false;
    if (s.kind == RunKind::Payee && !IsPayeeSummaryReport(J)) {
        if (J == 27 ? t.payNo >= 0 : t.payNo != s.lPayNo) return false;
    }
    if (J == 10) {
        if (t.status + 1 != GLOBAL.ITransEntryStatus) return false;
        s.printed = s.headingShown = true;
    }
    return true;
}

}  // namespace

void LoadCaptions(EntryState& s, long code) {
    QString line;
    app::RegisterCaptionLine(code, line);
    app::SplitRegisterCaptions(line, s.captions);
    s.sideFlag = app::IsAssetAcct(code) ? 1 : -1;
}

void SetHeadingsFromCaptions(const EntryState& s) {
    const EntryColumns& c = s.columns;
    const int J = s.J;
    if (IsPayeeSummaryReport(J)) return;
    if (c.colNumber > 0) SetColumnHeader(c.colNumber, s.captions[9]);
    if (J == 12 || J == 24) {
        if (c.colDeposit > 0) SetColumnHeader(c.colDeposit, QStringLiteral("Amount"));
        return;
    }
    if (c.colDeposit > 0 && c.colDeposit != c.colBalance) SetColumnHeader(c.colDeposit, s.captions[7].trimmed());
    if (c.colDeposit > 0 && c.colDeposit == c.colBalance) SetColumnHeader(c.colDeposit, s.captions[7].trimmed());
    if (c.colCharge > 0) SetColumnHeader(c.colCharge, s.captions[8].trimmed());
    if (c.colDisCharge > 0) SetColumnHeader(c.colDisCharge, s.captions[5].trimmed());
    if (c.colDisDeposit > 0) SetColumnHeader(c.colDisDeposit, s.captions[2].trimmed());
}

std::vector<EntryTransaction> ReadTransactions(EntryState& s, long journal, long payee) {
    std::vector<EntryTransaction> out;
    platform::RecordSetPtr rs;
    int found = 0;
    if (s.J == 8) {
        // Uncleared transactions of the register up to the end of the period, by date.
        ledger::transactions::TRNSQLNotClearedThruExist(s.toMonth, s.ctx.year, journal, payee, 8, 2, rs, found);
        while (found) {
            EntryTransaction e;
            ledger::transactions::TRNSQLReadNext(rs, e.t, found);
            if (!found) break;
            out.push_back(std::move(e));
        }
        ledger::transactions::TRNSQLCloseRS(rs);
        return out;
    }
    ledger::TransactionLineWalk walk;
    walk.fromMonth = s.fromMonth;
    walk.toMonth = s.toMonth;
    walk.journal = journal;
    walk.payee = payee;
    // The listings pass over voided transactions (Kept), so their lines are not read.
    walk.wantLines = [](const TransactionFields& t) { return t.status > 0; };
    ledger::WalkTransactionLines(walk, [&](const ledger::WalkedTransaction& w) {
        EntryTransaction e;
        e.t = w.t;
        long pointer = w.t.disNo;
        for (const ledger::WalkedLine& l : w.lines) {
            EntryLine line;
            line.disNo = pointer;
            line.account = l.account;
            line.amount = l.amount;
            if (l.memo) line.memo = l.memoText;
            e.lines.push_back(std::move(line));
            pointer = l.next;
        }
        out.push_back(std::move(e));
        return true;
    });
    return out;
}

void ListAccountTransactions(EntryState& s, const std::vector<EntryTransaction>& txns) {
    const int J = s.J;
    s.depCount = s.chgCount = s.lineCount = 0;
    s.depSum = s.chgSum = 0;
    s.transSide.clear();
    s.disSide.clear();
    s.journalSeen = false;
    const bool payeeRun = s.kind == RunKind::Payee;
    // A sort word of 1 or more sorts, also one with only a second sort chosen (its key is then the second sort's).
    const bool sorting = !payeeRun && (s.f.firstSort >= 1 || s.f.secondSort >= 1) && !(J == 2 && !s.f.detail);
    if (IsPayeeSummaryReport(J)) s.payeeTotals.clear();
    app::PleaseWaitRefresh();
    if (!s.printed) {
        if (!payeeRun) WriteBeginningBalance(s, s.listedAccount);
        if (J == 1 || J == 2 || J == 8 || J == 9 || J == 12 || J == 13) s.printed = s.headingShown = true;
    }
    if (payeeRun) {
        s.listedAccount = 0;
        s.listedName.clear();
    }
    const long total = std::max<long>(1, long(txns.size()));
    std::vector<std::pair<QString, const EntryTransaction*>> keyed;
    long done = 0;
    for (const EntryTransaction& e : txns) {
        ++done;
        if (Kept(s, e.t)) {
            if (payeeRun && !IsPayeeSummaryReport(J)) PayeeJournalBreak(s, e.t);
            if (payeeRun && !s.printed) s.printed = s.headingShown = true;
            if (payeeRun) s.lPayNo = e.t.payNo;
            if (IsPayeeSummaryReport(J)) {
                AddPayeeTotal(s, e.t);
            } else if (sorting) {
                const QString number = app::CheckNumberText(e.t.checkNo, s.captions);
                QString key = account_transactions::TransactionSortKey(s.f.firstSort, number, e.t.checkNo,
                                                                       e.t.transDate, e.t.amount, e.t.statusLetter);
                if (s.f.secondSort != s.f.firstSort)
                    key += account_transactions::TransactionSortKey(s.f.secondSort, number, e.t.checkNo,
                                                                    e.t.transDate, e.t.amount, e.t.statusLetter);
                key += account_transactions::TransactionNumberKey(e.t.transNo);
                keyed.emplace_back(key, &e);
            } else {
                if (!payeeRun) s.lPayNo = e.t.payNo;
                WriteTransaction(s, e);
            }
        }
        // The progress window is asked every 256 rows (and after the last) rather than after every row: in a
        // long listing the asking costs more than the rows.
        if (s.kind == RunKind::Journal || (s.passedJ >= 19 && s.passedJ <= 21) || s.passedJ == 24) {
            bool abort = false;
            if ((done & 255) == 0) app::AbortProgress(abort);
            if (abort) {
                s.cancelled = true;
                return;
            }
        } else if ((done & 255) == 0 || done == total) {
            int16_t percent = int16_t(done * 100 / total);
            bool abort = false;
            app::UpdateProgress(QString(), percent, abort);
            if (abort) {
                s.cancelled = true;
                return;
            }
        }
    }
    if (sorting && !keyed.empty()) {
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [key, e] : keyed) {
            s.lPayNo = e->t.payNo;
            WriteTransaction(s, *e);
        }
    }
    if (IsPayeeSummaryReport(J)) WritePayeeSummaries(s);
    if (!s.printed) {
        if (s.kind == RunKind::OneAccount)
            NoEntriesMessage(s, !txns.empty());
        else if (payeeRun && !(s.passedJ >= 19 && s.passedJ <= 21) && s.passedJ != 24)
            NoActivityMessage(s);
        return;
    }
    if (J != 11 && !IsPayeeSummaryReport(J) && J != 24) {
        if (J != 12 && s.f.sideTotals) WriteSideTotals(s);
        WriteRegisterFooter(s);
        if (((J >= 2 && J <= 5) || J == 27) && s.f.accountSummary) WriteAccountSummary(s);
    }
}

namespace {
// The progress of the i-th of n accounts or payees: i / n x 100 rounded as the runtime's CInt rounds, halves to the
// even number (the first of eight shows 12 %, the fifth 62 %).
int16_t ProgressPercent(long i, long n) {
    return int16_t(platform::RoundHalfEven(double(i) / double(std::max<long>(n, 1)) * 100.0));
}
}  // namespace

void RunJournalAccounts(EntryState& s, int journalKind) {
    std::set<long> marked;
    {
        std::set<long> allowed;
        if (journalKind > 0) {
            std::vector<long> accounts;
            std::vector<QString> texts;
            int preselected = 0;
            pickers::BuildJournalAccountList(journalKind, accounts, preselected, texts, GLOBAL.lJournal);
            for (long a : accounts)
                if (!Account(s, a).inactive) allowed.insert(a);
        }
        platform::RecordSetPtr rs;
        int found = 0;
        ledger::transactions::TRNSQLMonthRangeExist(s.fromMonth, s.toMonth, 0, 0, rs, found);
        while (found) {
            TransactionFields t;
            ledger::transactions::TRNSQLReadNext(rs, t, found);
            if (!found) break;
            if (t.mth < s.fromMonth || t.mth > s.toMonth || t.journalNo < 0 || t.journalNo > s.highestAct) continue;
            if (journalKind == 0 || allowed.count(t.journalNo)) marked.insert(t.journalNo);
        }
        ledger::transactions::TRNSQLCloseRS(rs);
    }
    const std::vector<long> order = AccountIndexOrder(s);
    const long n = long(order.size());
    bool anyPrinted = false;
    long i = 0;
    for (long account : order) {
        ++i;
        int16_t percent = ProgressPercent(i, n);
        bool abort = false;
        app::UpdateProgress(platform::StrNum(i) + QStringLiteral(" of") + platform::StrNum(n) + QStringLiteral(" Accounts"),
                            percent, abort);
        if (abort) {
            s.cancelled = true;
            return;
        }
        s.printed = false;
        if (!marked.count(account)) continue;
        const AccountInfo& a = Account(s, account);
        if (!s.ctx.accountQualifier.trimmed().isEmpty() && !pickers::AccountNamePassesQualifier(a.name)) continue;
        app::PleaseWaitRefresh();
        s.titleLines[4] = RTrimmed(a.name) + (s.f.accountNumbers ? u' ' + ledger::ActNoInParens(account) + u' ' : QString());
        s.listedAccount = account;
        ListAccountTransactions(s, ReadTransactions(s, account, 0));
        if (s.printed) anyPrinted = true;
        if (s.cancelled) return;
    }
    if (!anyPrinted) NoEntriesMessage(s, false);
}

void RunAllPayees(EntryState& s) {
    const int passed = s.passedJ;
    s.J = passed == 19 || passed == 21 ? 3 : passed == 20 ? 4 : passed;
    // One query of the period serves every payee: its transactions are grouped by payee here.
    const std::vector<EntryTransaction> all = ReadTransactions(s, 0, 0);
    std::map<long, std::vector<EntryTransaction>> byPayee;
    for (const EntryTransaction& e : all) byPayee[e.t.payNo].push_back(e);
    std::vector<long> order = PayeeIndexOrder(s);
    std::vector<long> named;
    for (const auto& [payNo, list] : byPayee) named.push_back(payNo);
    AppendPayeesOutsideIndex(s, order, named);
    const long n = long(order.size());
    bool anyPrinted = false;
    long i = 0;
    for (long payNo : order) {
        ++i;
        int16_t percent = ProgressPercent(i, n);
        bool abort = false;
        app::UpdateProgress(platform::StrNum(i) + QStringLiteral(" of") + platform::StrNum(n) + QStringLiteral(" Payees"),
                            percent, abort);
        if (abort) {
            s.cancelled = true;
            return;
        }
        app::PleaseWaitRefresh();
        const PayeeInfo p = s.payees.count(payNo) ? s.payees[payNo] : PayeeInfo();
        const bool takes = (passed == 19 && p.kind != 2) || (passed == 20 && p.kind != 1) || passed == 21 || passed == 24;
        if (!takes || !SetInRange(s, p.setNo)) continue;
        const auto it = byPayee.find(payNo);
        if (it == byPayee.end()) continue;
        s.lPayNo = payNo;
        QString line = RTrimmed(p.name);
        if (!p.payFor.trimmed().isEmpty()) line += u'/' + RTrimmed(p.payFor);
        if (s.f.payeeNumbers) line += QStringLiteral("  ") + app::PayNoInParens(int32_t(payNo));
        // A number the Payee table does not hold is named as the payee summaries name it.
        if (s.payees.count(payNo) == 0) {
            chart::payees::NoteMissingPayee(payNo, s.ctx.year);
            line = QStringLiteral("Payee ") + QString::number(payNo) + QStringLiteral(" (not in index)");
        }
        s.titleLines[20] = line;
        s.printed = s.headingShown = false;
        ListAccountTransactions(s, it->second);
        if (s.printed) anyPrinted = true;
        if (s.cancelled) return;
    }
    s.J = passed;
    if (!anyPrinted) NoActivityMessage(s);
}

}  // namespace transaction_entries
