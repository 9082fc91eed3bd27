// The account walk of group 6: report 8 for one account, the multi-account listings over a class range of the
// chart and the account blocks of the detail trial balances. Each account's lines come from the period's
// transactions read once per call; they are grouped under the register each transaction was entered in, with the
// beginning balance, side totals, the change and ending balance lines and a summary by payee or payor.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "app/AccountClasses.h"
#include "app/CommonArea.h"
#include "app/DateTexts.h"
#include "app/FiscalCalendar.h"
#include "app/Hourglass.h"
#include "app/MessageBoxes.h"
#include "app/NumberHelpers.h"
#include "app/Progress.h"
#include "app/RunScope.h"
#include "app/StringHelpers.h"
#include "ledger/AccountDisplayNames.h"
#include "ledger/MemosTable.h"
#include "platform/GridToolkit.h"
#include "platform/NumberFormat.h"
#include "platform/UiService.h"
#include "report/ReportGridInterface.h"
#include "engines/account_transactions/AccountState.h"
#include "engines/account_transactions/AccountTransactions.h"

namespace account_transactions {

using namespace report;
using ledger::transactions::TransactionFields;

namespace {

// The register captions of an account code, made once for each code in a step.
const app::RegisterCaptions& CaptionsOf(EngineState& s, long code) {
    auto& made = s.captionsOfCode;
    auto it = made.find(code);
    if (it == made.end()) {
        QString line;
        app::RegisterCaptionLine(code, line);
        app::RegisterCaptions captions;
        app::SplitRegisterCaptions(line, captions);
        it = made.emplace(code, std::move(captions)).first;
    }
    return it->second;
}

const QString kCrLf = QStringLiteral("\r\n");


using app::RTrimmed;

void Number(long col, long row, double cents) {
    if (col > 0 && row > 0) SetCellNumber(col, row, cents / 100.0);
}

long SideColumnOf(EngineState& s, double amount) { return amount > 0 ? s.columns.colDebit : s.columns.colCredit; }

bool IsDetailReport(EngineState& s) { return IsDetailTrialBalance(s.JTITLE); }

void SetSideCaptions(EngineState& s) {
    SectionState& sec = s.sec;
    const long code = sec.code;
    QString debit, credit;
    if (app::IsExpenseAcct(code)) {
        debit = QStringLiteral("Increase");
        credit = QStringLiteral("Decrease");
    } else if (app::IsIncomeAcct(code)) {
        debit = QStringLiteral("Decrease");
        credit = QStringLiteral("Increase");
    } else if (app::IsLiabEquityAcct(code)) {
        debit = QStringLiteral("Payment");
        credit = QStringLiteral("Charge");
    } else {
        debit = QStringLiteral("Deposit");
        credit = QStringLiteral("Charge");
    }
    if (GLOBAL.ITerms == 2) app::ChargeDepositWords(credit, debit);
    sec.captions[3] = debit;
    sec.captions[6] = credit;
    if (!IsDetailReport(s)) {
        const ColumnRoles& c = s.columns;
        if (c.colId > 0) SetColumnHeader(c.colId, sec.captions[9]);
        if (c.colDebit > 0) SetColumnHeader(c.colDebit, debit);
        if (c.colCredit > 0) SetColumnHeader(c.colCredit, credit);
    }
}

long PayeeSlot(EngineState& s, long payNo) {
    if (payNo < 0) return kMemoSlot;
    if (payNo > s.highestPayee && !s.payeeWarningShown) {
        s.payeeWarningShown = true;
        app::WarnBox(QStringLiteral("Payee (") + platform::StrNum(payNo) + QStringLiteral(") not in index.") + kCrLf +
                     QStringLiteral("Run Rebuild Payee Index"));
    }
    // A payee outside the index keeps its own line in the summary rather than being booked as a memo payee: its
    // amounts are a named payee's, and under "Memo:" they would read as unnamed ones, hiding the very transactions
    // the warning asks the user to look for.
    return payNo;
}

// The payee text of a line, made once per payee and call (the listing writes it on every line).
QString PayeeText(EngineState& s, long payNo) {
    auto& texts = s.payeeTexts;
    if (const auto it = texts.find(payNo); it != texts.end()) return it->second;
    const RunFlags& f = s.f;
    QString text = PayeeName(s, payNo).trimmed();
    if (payNo >= 0) {
        const QString forText = RTrimmed(PayeeFor(s, payNo));
        if (f.payeeFor && !forText.trimmed().isEmpty()) text += u'/' + forText;
        // Number 0 is no payee: a line without one shows no number either.
        if (f.payeeNumbers && payNo != 0) text += QStringLiteral("  ") + app::PayNoInParens(int32_t(payNo));
    }
    texts.emplace(payNo, text);
    return text;
}

QString DateText(EngineState& s, int16_t word) {
    auto& texts = s.dateTexts;
    if (const auto it = texts.find(word); it != texts.end()) return it->second;
    int16_t d = 0, m = 0, y = 0;
    QString text;
    app::UnpackDateWord(word, d, m, y, text);
    texts.emplace(word, text);
    return text;
}

void NoActivityMessage(EngineState& s) {
    QString text = QStringLiteral("No activity for:") + kCrLf + QString(5, u' ') + s.reportTitle;
    if (s.JTITLE == 8) text += kCrLf + QString(5, u' ') + RTrimmed(s.sec.name);
    const bool family = IsFamilyMode();
    text += kCrLf + (family ? QStringLiteral("For Family:") : QStringLiteral("For Entity:")) + kCrLf +
            QString(5, u' ') + (family ? app::GetRunFamilyName() : app::GetRunEntityName()) + kCrLf + s.periodLine;
    if (family) {
        app::ContinueMessagesBox(text, s.memory.noActivitySuppressed);
    } else {
        app::PleaseWaitOff();
        app::InfoBox(text);
    }
}

void StartJournalGroup(EngineState& s, long journal) {
    SectionState& sec = s.sec;
    const ColumnRoles& c = s.columns;
    const int J = s.JTITLE;
    sec.bBalancesRead = true;
    if (sec.bGroupShown && sec.lGroupJournal == journal) return;
    const CachedAccount& jnl = AccountFromCache(s, journal, false);
    sec.captions = CaptionsOf(s, jnl.code);
    if (GLOBAL.ITerms == 2 && sec.account != journal) std::swap(sec.captions[1], sec.captions[4]);
    if (!sec.bSectionStarted) {
        sec.bSectionStarted = true;
        if (!sec.bHasActivity) {
            sec.bHasActivity = true;
            s.sectionStartedInWalk = true;
        }
        // The listings head every account's section with its title; report 8 names its one account in the page
        // heading, but in a family run each member lists its own account of that number, under its own title.
        if ((J != 8 || s.ctx.familyRun) && !IsDetailReport(s)) {
            AddSpacerRow(c.colEntity, s.runTitle);
            const long row = NewRow(s);
            SetCellTextCentered(c.colAccount, row, s.titleLines[20]);
            // The section's title: no detail line, so no subtotal group of its own (it stays when totals are shown).
            platform::FlexMarkNotTotalledRow(report::Grid(), row);
            if (c.colAccount > 0) {
                UnderlineCellText(row, c.colAccount);
                SetCellBold(row, c.colAccount, true);
            }
        }
        if (!IsDetailReport(s) && !s.ctx.hasDateRange()) {
            const long row = NewRow(s);
            // A balance, not a transaction: the totals of the lines leave it out.
            platform::FlexMarkNotTotalledRow(report::Grid(), row);
            SetCellText(c.colDate, row, s.fromDateText);
            SetCellText(c.colAccount, row, QStringLiteral("Beginning Balance"));
            Number(sec.colBeginSide, row, sec.dBeginBal);
        }
    }
    if (IsDetailReport(s)) {
        if (!sec.detailLineWritten) StartDetailAccountLine(s);
    } else if (s.f.detailLines) {
        if (sec.bGroupShown) AddSpacerRow(c.colEntity, s.runTitle);
        const long row = NewRow(s);
        // Made once per journal and call: a listing starts a journal's group in every account it posts to.
        auto title = s.journalTitles.find(journal);
        if (title == s.journalTitles.end())
            title = s.journalTitles.emplace(journal, ledger::ActNameWithNo(jnl.name, journal, s.f.accountNumbers)).first;
        SetCellText(c.colAccount, row, title->second);
        if (c.colAccount > 0) UnderlineCellText(row, c.colAccount);
        platform::FlexMarkNotTotalledRow(report::Grid(), row);  // the journal's caption: no subtotal group of its own
    }
    sec.bGroupShown = true;
    sec.lGroupJournal = journal;
}

void WriteAccountTransactionLine(EngineState& s, const TransactionFields& t, bool matched, double amount) {
    SectionState& sec = s.sec;
    const ColumnRoles& c = s.columns;
    const bool listedIsJournal = sec.account == t.journalNo;
    QString number;
    if (!matched)
        number = app::CheckNumberText(t.checkNo, sec.captions);
    else if (t.checkNo >= 1)
        number = QString::number(t.checkNo);
    else if (listedIsJournal)
        number = amount >= 0 ? sec.captions[1] : sec.captions[4];
    else
        number = amount >= 0 ? sec.captions[4] : sec.captions[1];
    bool credit;
    if (matched) {
        credit = (listedIsJournal && amount >= 0) || (!listedIsJournal && amount < 0);
    } else {
        const bool debit = (listedIsJournal && t.checkNo < 0) || (!listedIsJournal && t.checkNo >= 0);
        credit = !debit;
    }
    const long other = listedIsJournal ? t.accountNo : t.journalNo;
    const bool transfer = !matched && t.payNo == 0 && t.disNo <= 0 && other > 0 && other != sec.account &&
                          app::IsBalanceSheetAcct(AccountFromCache(s, other, false).code);
    const long row = s.f.detailLines || IsDetailReport(s) ? NewRow(s) : 0;
    if (row > 0) {
        SetCellText(c.colId, row, number.trimmed());
        SetCellText(c.colDate, row, DateText(s, t.transDate));
        // A transfer (no payee, one line between two balance-sheet accounts) names the account on its other side
        // in place of the empty payee: a debit of the listed account came from it, a credit went to it.
        if (transfer) {
            SetCellText(c.colPayee, row,
                        ledger::TransferText(!credit, AccountFromCache(s, other, false).name, other,
                                             s.f.accountNumbers));
        } else {
            SetCellText(c.colPayee, row, PayeeText(s, t.payNo));
        }
        if (s.f.statusColumn) SetCellText(c.colStatus, row, t.statusLetter);
        if (matched) SetCellText(c.colMultiMark, row, QStringLiteral("*"));
    }
    const double a = std::abs(amount);
    // Only the transfers are summed as transfers: the other lines without payee have a summary line of their own.
    const long slot = t.payNo == 0 && !transfer ? kNoPayeeSlot : PayeeSlot(s, t.payNo);
    if (!credit) {
        ++sec.nDebitCount;
        sec.dDebitTotal += a;
        sec.payeeTotals[slot] += a;
        Number(c.colDebit, row, a);
    } else {
        ++sec.nCreditCount;
        sec.dCreditTotal += a;
        sec.payeeTotals[slot] -= a;
        Number(c.colCredit, row, IsDetailReport(s) ? -a : a);
    }
}

void WriteAccountMemoLine(EngineState& s, int memoType, const QString& memo, double qty, const QString& date) {
    const ColumnRoles& c = s.columns;
    if (!(s.f.detailLines && s.f.memoLines)) return;
    const long row = NewRow(s);
    platform::FlexMarkPartOfAboveRow(report::Grid(), row);  // goes with its transaction: breaks pass over it
    SetCellText(c.colId, row, QStringLiteral("memo"));
    if (memoType != 0) {
        SetCellText(c.colDate, row, date);
        SetCellText(c.colLeftText, row,
                    QStringLiteral("  ") + memo.trimmed() + u' ' + app::FormatAllDecimals(qty));
    } else {
        SetCellText(c.colLeftText, row, QStringLiteral("  ") + memo.trimmed());
    }
}

// What one transaction gives the listed account: a direct line, a matched line (the sum of its distribution lines
// to the account) or nothing, and the memo lines that go with it.
struct TransactionPart {
    bool direct = false, matched = false;
    double matchedSum = 0;
    bool chainFollowed = false;
    std::vector<const ChainLine*> memos;
};

TransactionPart PartOf(const PeriodTransaction& p, long listed) {
    const TransactionFields& t = p.t;
    TransactionPart part;
    part.direct = listed == t.accountNo || listed == t.journalNo;
    const bool split = t.accountNo == t.journalNo;
    if ((part.direct && t.disNo < 0) || (split && t.disNo != 0)) {
        part.chainFollowed = true;
        long lastLineAccount = 0;  // 0: the memo belongs to the transaction itself
        for (const ChainLine& l : p.chain) {
            if (l.disNo > 0) {
                lastLineAccount = l.account;
                if (l.account == listed) {
                    part.matched = true;
                    part.matchedSum += l.amount;
                }
            } else if ((lastLineAccount == 0 && part.direct) || (lastLineAccount != 0 && lastLineAccount == listed)) {
                part.memos.push_back(&l);
            }
        }
    }
    // The listed account as the split transaction's own register has its direct line; its lines to other accounts
    // are not matches of it.
    if (part.direct) part.matched = false;
    return part;
}

bool InDateRange(const EngineState& s, const TransactionFields& t) {
    if (!s.ctx.hasDateRange()) return true;
    // By full dates: the packed words of the years 1945 to 1979 run backwards.
    const int32_t day = app::DayNumberOfDateWord(t.transDate);
    return !(day < app::DayNumberOfDateWord(s.ctx.word(app::kWordDateRangeStart)) ||
             day > app::DayNumberOfDateWord(s.ctx.word(app::kWordDateRangeEnd)));
}

void WriteTransaction(EngineState& s, const PeriodTransaction& p, const TransactionPart& part) {
    const TransactionFields& t = p.t;
    bool written = false;
    if (part.direct) {
        StartJournalGroup(s, t.journalNo);
        WriteAccountTransactionLine(s, t, false, t.amount);
        written = true;
    } else if (part.matched) {
        StartJournalGroup(s, t.journalNo);
        WriteAccountTransactionLine(s, t, true, part.matchedSum);
        written = true;
    }
    if (!written || !part.chainFollowed || !(s.f.memoLines && s.f.detailLines)) return;
    if (t.invMemoNo > 0) {
        QDate invDate;
        long memoPtr = 0;
        int memoType = 0;
        QString text, symbol;
        double taxBasis = 0, qty = 0;
        ledger::memos::MEMInvTransSQLRead(t.invMemoNo, invDate, memoPtr, memoType, text, taxBasis, symbol, qty);
        WriteAccountMemoLine(s, memoType, text, qty, DateText(s, app::DateToDateWord(invDate)));
        WriteAccountMemoLine(s, 0, ledger::memos::MemoDisplayText(memoType, text, taxBasis), 0, QString());
    }
    for (const ChainLine* m : part.memos) WriteAccountMemoLine(s, 0, m->memo, 0, QString());
}

void WalkAccountTransactions(EngineState& s) {
    SectionState& sec = s.sec;
    const auto it = s.txnsOfAccount.find(sec.account);
    if (it == s.txnsOfAccount.end()) return;
    const std::vector<int>& list = it->second;
    struct Keyed {
        QString key;
        int index;
        TransactionPart part;
    };
    std::vector<Keyed> keyed;
    const bool sorting = s.f.firstSort > 0 || s.f.secondSort > 0;  // a second sort alone sorts too
    // Report 8 shows how far its one account's transactions are read and takes the Cancel between them; the
    // listings of many accounts take it between accounts (their lines come from the rows read once per step).
    const bool oneAccount = s.JTITLE == 8;
    size_t walked = 0;
    auto stopped = [&]() {
        if (!oneAccount) return false;
        ++walked;
        int16_t percent = int16_t(std::lround(double(walked) / double(list.size()) * 100.0));
        bool abort = false;
        app::UpdateProgress(QString(), percent, abort);
        if (abort) s.cancelled = true;
        return abort;
    };
    auto take = [&](int index) {
        const PeriodTransaction& p = s.txns[size_t(index)];
        if (!InDateRange(s, p.t)) return;
        TransactionPart part = PartOf(p, sec.account);
        if (!part.direct && !part.matched) return;
        if (!sorting) {
            WriteTransaction(s, p, part);
            return;
        }
        const TransactionFields& t = p.t;
        const double amount = part.direct ? t.amount : part.matchedSum;
        const CachedAccount& jnl = AccountFromCache(s, t.journalNo, false);
        const app::RegisterCaptions& caps = CaptionsOf(s, jnl.code);
        const QString numberText = app::CheckNumberText(t.checkNo, caps);
        QString key = TransactionSortKey(s.f.firstSort, numberText, t.checkNo, t.transDate, amount, t.statusLetter);
        if (s.f.secondSort != s.f.firstSort)
            key += TransactionSortKey(s.f.secondSort, numberText, t.checkNo, t.transDate, amount, t.statusLetter);
        key += TransactionNumberKey(t.transNo);
        keyed.push_back({key, index, std::move(part)});
    };
    for (int index : list) {
        take(index);
        if (stopped()) return;
    }
    if (sorting) {
        std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
        for (const Keyed& k : keyed) WriteTransaction(s, s.txns[size_t(k.index)], k.part);
    }
}

void WriteAccountSectionTotals(EngineState& s) {
    SectionState& sec = s.sec;
    const ColumnRoles& c = s.columns;
    const RunFlags& f = s.f;
    if (f.sideTotals) {
        if (f.detailLines) AddSpacerRow(c.colEntity, s.runTitle);
        SetSideCaptions(s);
        auto sideTotal = [&](int count, double total, const QString& caption, long col) {
            if (count <= 0) return;
            const long row = NewRow(s);
            SetCellText(c.colPayee, row,
                        QStringLiteral("   Total ") + caption.trimmed() + QStringLiteral("s:") + app::ItemCountText(count));
            Number(col, row, total);
            if (f.detailLines) {
                if (col > 0) UnderlineCell(row - 1, col);
                MarkSubtotalRow(row);
            }
        };
        sideTotal(sec.nDebitCount, sec.dDebitTotal, sec.captions[3], c.colDebit);
        sideTotal(sec.nCreditCount, sec.dCreditTotal, sec.captions[6], c.colCredit);
    }
    if (!f.balanceLines) return;
    const long last = GetUsedRowCount();
    if (f.detailLines) {
        if (c.colDebit > 0) UnderlineCell(last, c.colDebit);
        if (c.colCredit > 0) UnderlineCell(last, c.colCredit);
    }
    const double net = sec.dDebitTotal - sec.dCreditTotal;
    const bool creditNormal = app::IsCreditNormalAcct(sec.code);
    const double change = creditNormal ? sec.dEndBal - sec.dBeginBal + net : sec.dEndBal - sec.dBeginBal - net;
    if (s.ctx.hasDateRange()) return;
    if (!app::IsZeroAmt(change)) {
        const long row = NewRow(s);
        platform::FlexMarkNotTotalledRow(report::Grid(), row);
        SetCellText(c.colPayee, row, QStringLiteral("Changes in Account Balances"));
        const bool debit = creditNormal ? change < 0 : change > 0;
        Number(debit ? c.colDebit : c.colCredit, row, std::abs(change));
    }
    const long above = GetUsedRowCount();
    if (c.colDebit > 0) UnderlineCell(above, c.colDebit);
    if (c.colCredit > 0) UnderlineCell(above, c.colCredit);
    const long row = NewRow(s);
    SetCellText(c.colDate, row, s.toDateText);
    SetCellText(c.colPayee, row, QStringLiteral("Ending Balance"));
    Number(sec.colEndSide, row, sec.dEndBal);
    // A balance, as the beginning balance is: no total of the lines above it, so the user's totals neither replace
    // it nor add it; it stands where it is.
    platform::FlexMarkNotTotalledRow(report::Grid(), row);
    const long blank = NewRow(s);
    if (sec.colEndSide > 0) DoubleUnderlineCellAbove(blank, sec.colEndSide);
}

// The summary's lines, its heading and its total are a section of their own after the account's lines: no lines
// of the account, so the user's totals neither group nor add them, nor replace them.
void MarkSummaryRow(long row) { platform::FlexMarkNotTotalledRow(report::Grid(), row); }

void WritePayeeSummary(EngineState& s) {
    SectionState& sec = s.sec;
    const ColumnRoles& c = s.columns;
    const RunFlags& f = s.f;
    if (!f.balanceLines) AddSpacerRow(c.colEntity, s.runTitle);
    long row = NewRow(s);
    SetCellText(c.colPayee, row, QStringLiteral("Summary by Payee/Payor    "));
    MarkSummaryRow(row);
    std::vector<long> order = s.payeeOrder;
    // Payees outside the index keep their own lines after the indexed ones, by number: those above the highest
    // number and those a damaged index has lost (number 0, no payee, is no line).
    const std::set<long> listed(order.begin(), order.end());
    std::vector<long> others;
    for (const auto& [slot, amount] : sec.payeeTotals) {
        if (slot <= 0 || listed.count(slot)) continue;
        if (slot <= s.highestPayee && !s.payeeWarningShown && !app::IsZeroAmt(amount)) {
            s.payeeWarningShown = true;
            app::WarnBox(QStringLiteral("Payee (") + platform::StrNum(slot) + QStringLiteral(") not in index.") + kCrLf +
                         QStringLiteral("Run Rebuild Payee Index"));
        }
        others.push_back(slot);
    }
    std::sort(others.begin(), others.end());
    order.insert(order.end(), others.begin(), others.end());
    order.push_back(kMemoSlot);
    // The lines without payee keep lines of their own after the memo payees, so that the summary's total is the net
    // of every line listed: the other lines without payee, then the transfers between accounts (payee number 0).
    order.push_back(kNoPayeeSlot);
    if (!listed.count(0)) order.push_back(0);
    double sum = 0;
    for (long slot : order) {
        const auto it = sec.payeeTotals.find(slot);
        if (it == sec.payeeTotals.end() || app::IsZeroAmt(it->second)) continue;
        QString text;
        if (slot == kMemoSlot) {
            text = QStringLiteral("Memo: ");
        } else if (slot == kNoPayeeSlot) {
            text = QStringLiteral("No Payee/Payor");
        } else if (slot == 0) {
            text = QStringLiteral("No Payee/Payor (Transfers)");
        } else if (text = RTrimmed(PayeeName(s, slot)); slot > s.highestPayee || !s.payees.count(slot)) {
            // (PayeeName has loaded the entity's payees.)
            text = QStringLiteral("Payee ") + QString::number(slot) + QStringLiteral(" (not in index)");
        } else {
            const QString forText = RTrimmed(PayeeFor(s, slot));
            if (f.payeeFor && !forText.trimmed().isEmpty()) text += u'/' + forText;
            text = ledger::ActNameWithNo(text, slot, f.payeeNumbers);
        }
        row = NewRow(s);
        SetCellText(c.colPayee, row, text + QStringLiteral("    "));
        MarkSummaryRow(row);
        Number(SideColumnOf(s, it->second), row, std::abs(it->second));
        sum += it->second;
    }
    const long last = GetUsedRowCount();
    if (c.colDebit > 0) UnderlineCell(last, c.colDebit);
    if (c.colCredit > 0) UnderlineCell(last, c.colCredit);
    row = NewRow(s);
    SetCellText(c.colPayee, row, QStringLiteral("Total    "));
    Number(SideColumnOf(s, sum), row, std::abs(sum));
    MarkSummaryRow(row);
}

bool HasPostingsInPeriod(EngineState& s, long account) {
    const std::array<int, 13>* postings = s.postingsOf(account);
    if (postings == nullptr) return false;
    for (int m = s.fromMonth; m <= s.toMonth; ++m)
        if ((*postings)[size_t(m)] > 0) return true;
    return false;
}

}  // namespace

void PrepareAccountSection(EngineState& s) {
    SectionState& sec = s.sec;
    const CachedAccount& a = AccountFromCache(s, sec.account);
    sec.name = a.name;
    sec.code = a.code;
    sec.inactive = a.inactive;
    const size_t before = size_t(std::clamp(s.fromMonth - 1, 0, 12)), end = size_t(std::clamp(s.toMonth, 0, 12));
    QString line;
    app::RegisterCaptionLine(sec.code, line);
    app::SplitRegisterCaptions(line, sec.captions);
    if (IsDetailReport(s)) {
        sec.dBeginBal = a.bal[before];
        sec.dEndBal = a.bal[end];
        return;
    }
    s.titleLines[20] = AccountTitle(s, sec.name, sec.account);
    if (sec.bBalancesRead) return;
    const bool creditNormal = app::IsCreditNormalAcct(sec.code);
    sec.dBeginBal = creditNormal ? -a.bal[before] : a.bal[before];
    sec.dEndBal = creditNormal ? -a.bal[end] : a.bal[end];
    sec.colBeginSide = SideColumnOf(s, creditNormal ? -sec.dBeginBal : sec.dBeginBal);
    sec.colEndSide = SideColumnOf(s, creditNormal ? -sec.dEndBal : sec.dEndBal);
    SetSideCaptions(s);
}

void ListAccountSection(EngineState& s, long position) {
    const int J = s.JTITLE;
    s.sec = SectionState();
    SectionState& sec = s.sec;
    sec.account = s.lTransActNo;
    const CachedAccount& a = AccountFromCache(s, sec.account);
    if (J != 8 && !PassesAccountFilters(s, a.name, position)) return;
    if (s.taxOnly && position > 0 && size_t(position) < s.ctx.chart.ICOAIdxTax.size() &&
        s.ctx.chart.ICOAIdxTax[size_t(position)] == 0)
        return;
    PrepareAccountSection(s);
    if (J == 8 || HasPostingsInPeriod(s, sec.account)) {
        WalkAccountTransactions(s);
        if (s.cancelled) return;
    }
    if (IsDetailReport(s)) {
        if (sec.detailLineWritten) {
            WriteDetailAccountTotal(s);
        } else {
            const double activity = s.activityOf(sec.account);
            const bool allZero =
                app::IsZeroAmt(sec.dBeginBal) && app::IsZeroAmt(activity) && app::IsZeroAmt(sec.dEndBal);
            if (!(allZero && (sec.inactive || !s.f.zeroAccounts))) WriteQuietDetailAccount(s);
        }
        return;
    }
    if (!sec.bSectionStarted) {
        if (J == 8 && app::IsFirstYearInRange() && GetUsedRowCount() < 2) NoActivityMessage(s);
        return;
    }
    WriteAccountSectionTotals(s);
    if (s.f.payeeSummary) WritePayeeSummary(s);
}

void TransByAccountWalk(EngineState& s) {
    const int J = s.JTITLE;
    s.sectionStartedInWalk = false;
    s.payeeWarningShown = false;
    LoadPayees(s);
    s.highestPayee = 0;
    for (const auto& [number, p] : s.payees) s.highestPayee = std::max(s.highestPayee, number);
    LoadAccountCache(s);
    // Report 8 lists one account: only its balances and its transactions are read.
    if (J == 8) NoteBalancesOfShownAccounts(s);
    else LoadBalanceCache(s);
    LoadPeriodTransactions(s, true, J == 8 ? s.lTransActNo : 0);
    if (s.cancelled) return;
    if (J == 8) {
        // The accounts its lines name, in one read: the journals of its lines and the other side of a transfer.
        std::vector<long> named;
        for (const PeriodTransaction& p : s.txns) {
            named.push_back(p.t.journalNo);
            if (p.t.payNo == 0 && p.t.disNo <= 0)
                named.push_back(p.t.journalNo == s.lTransActNo ? p.t.accountNo : p.t.journalNo);
        }
        ReadAccountsOf(s, named);
        ListAccountSection(s, 0);
        return;
    }
    long first = 0, last = 0, count = 0;
    switch (J) {
    case 10: case 27: case 46: case 56:
        first = s.nAssetFirst;
        last = s.nExpenseLast;
        count = s.nAssetCount + s.nLiabCount + s.nIncomeCount + s.nExpenseCount;
        break;
    case 40: case 50: first = s.nAssetFirst; last = s.nAssetLast; count = s.nAssetCount; break;
    case 41: case 51: first = s.nLiabFirst; last = s.nLiabLast; count = s.nLiabCount; break;
    case 42: case 52: first = s.nIncomeFirst; last = s.nIncomeLast; count = s.nIncomeCount; break;
    case 43: case 53: first = s.nExpenseFirst; last = s.nExpenseLast; count = s.nExpenseCount; break;
    case 44: case 54: first = s.nAssetFirst; last = s.nLiabLast; count = s.nAssetCount + s.nLiabCount; break;
    case 45: case 55:
        first = s.nIncomeFirst;
        last = s.nExpenseLast;
        count = s.nIncomeCount + s.nExpenseCount;
        break;
    default:
        EngineBox(QStringLiteral("No mapping for Transaction by Account report#") + platform::StrNum(J));
        return;
    }
    if (IsDetailReport(s)) ResetTrialBalanceSums(s);
    const bool skipAccountOne = IsDetailReport(s) && ClosingLinesCarryAccountOne(s);
    long k = 0;
    for (long j = first; j <= last && size_t(j) < s.ctx.chart.ICOAIdxType.size(); ++j) {
        const int type = s.ctx.chart.ICOAIdxType[size_t(j)];
        if (type == 4) {
            s.lTransActNo = s.ctx.chart.lCOAIdxRec[size_t(j)];
            ++k;
            if (s.lTransActNo == 1 && skipAccountOne) continue;
            int16_t percent = int16_t(std::lround(double(k) / double(std::max<long>(count, 1)) * 100.0));
            bool abort = false;
            app::UpdateProgress(platform::StrNum(k) + QStringLiteral(" of") + platform::StrNum(count) +
                                    QStringLiteral(" Accounts"),
                                percent, abort);
            if (abort) {
                s.cancelled = true;
                return;
            }
            app::PleaseWaitRefresh();
            ListAccountSection(s, j);
            if (s.cancelled) return;
        } else if (type == 1 && IsDetailReport(s)) {
            StartClassSection(s, j);
        }
    }
    if (IsDetailReport(s)) {
        if (s.nClassNo > 0) CloseClassSection(s);
        return;
    }
    const bool family = IsFamilyMode();
    if (!s.sectionStartedInWalk && app::IsFirstYearInRange() && GetUsedRowCount() < 2 &&
        (!family || app::GetRunEntityIdx() == app::GetRunEntityCount())) {
        s.sec.name.clear();
        NoActivityMessage(s);
    }
}

}  // namespace account_transactions
