// The securities walk: the selection pass over the asset and liability part of the chart picks the accounts the
// report lists and values them; the writing pass writes them in chart order with group and category names, symbol
// runs, subtotals and the grand total. Every cell holds its amount unrounded and shows it through its column's format
// (whole dollars unless cents are shown); every subtotal and total adds the unrounded amounts of its lines and is
// rounded once, when shown, so that a total reads the same whether or not cents are shown.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/FormatTypes.h"
#include "app/MessageBoxes.h"
#include "app/NumberHelpers.h"
#include "app/Progress.h"
#include "app/StringHelpers.h"
#include "app/TaxCodes.h"
#include "app/DateTexts.h"
#include "engines/investments/InvestmentRun.h"
#include "engines/investments/Valuation.h"
#include "ledger/LegacyGroups.h"
#include "ledger/MemosTable.h"
#include "ledger/TransactionsTable.h"
#include "ledger/TwelveMonthALInfo.h"
#include "platform/NumberFormat.h"
#include "report/DrillDown.h"
#include "report/ReportGridInterface.h"
#include "report/ReportServices.h"
#include "report/ReportTotals.h"

namespace investments {

namespace {

using namespace report;

bool IsOtherInvestment(int f) {
    return f == 12 || f == 18 || (f >= 20 && f <= 22) || f == 26 || f == 30 || f == 32 || f == 34 || f == 43 ||
           (f >= 54 && f <= 59);
}

// Which accounts a report lists.
bool ListedByReport(int J, const CachedAccount& a, const QString& symbols) {
    const int f = a.fmt;
    switch (J) {
    case 7: return IsSecurityOrBrokerCash(f) && app::MatchPatternList(SymbolBeforeComma(a.desc), symbols.toUpper());
    case 8: return f == 8 || f == 45;
    case 9: case 22: case 25: case 26: return IsSecurityOrBrokerCash(f) || IsOtherInvestment(f);
    case 10: case 11: return IsOtherInvestment(f);
    case 12: return f >= 54 && f <= 59;
    case 18: return f == 19;
    case 27: return a.code >= 0 && a.code <= 9999;
    case 28:
        return (f >= 6 && f <= 13) || f == 18 || (f >= 20 && f <= 22) || f == 24 || (f >= 26 && f <= 28) ||
               f == 30 || f == 32 || f == 34 || f == 43 || (f >= 45 && f <= 53);
    default: return IsSecurityOrBrokerCash(f);
    }
}

int32_t DayOf(int16_t word) { return word != 0 ? app::DayNumberOfDateWord(word) : 0; }

// The sale test: the chosen sale statuses accept the account, and it was acquired by the valuation day.
bool PassesSoldFilter(const Run& r, const CachedAccount& a) {
    const int32_t sold = DayOf(a.dates[3]), acquired = DayOf(a.dates[2]);
    const int32_t saleDay = sold != 0 ? std::max(sold, acquired) : 0;
    const InvestmentOptions& o = r.o;
    bool pass = (o.bUnrealized && (saleDay == 0 || saleDay > r.IValDay)) ||
                (o.bSoldThisYear && saleDay != 0 && saleDay >= r.IFYStartDay && saleDay <= r.IValDay) ||
                (o.bSoldPriorYears && saleDay != 0 && saleDay < r.IFYStartDay);
    if (pass && acquired != 0) {
        const int32_t acquiredDay = sold != 0 ? std::min(acquired, sold) : acquired;
        if (acquiredDay > r.IValDay) pass = false;
        NameLaterAcquisition(r, a, acquiredDay);
    }
    return pass;
}

struct Picked {
    long account = 0;
    int taxCode = 0;
    long category = 0;  // chart index entry of its category (its group when it has none)
    long group = 0;     // chart index entry of its group
    bool alone = true;  // the only account of its symbol among its neighbours
    bool inRun = false; // takes part in symbol runs (not sold and closed)
    bool sold = false;  // sold by the valuation day: valued at its proceeds
};

// The line of one holding or of one symbol run, as the row writer takes it.
struct Line {
    QString category, group, name, number, desc;
    double quantity = 0, price = 0, base = 0, value = 0, income = 0;
    int fmt = 0, mark = kMarkNone, taxCode = 0;
    long code = 0;
    int16_t acquired = 0, sold = 0, eval = 0;
    SlotAmounts slots{};
    // A symbol run's line: the gains its accounts' lines add (kept), so that the line adds to the totals what the
    // lines it stands for add, whether they are shown or not.
    std::optional<double> keptGain;
};

// One purchase or sale of a security account (report 19), weighted by ownership.
struct Activity {
    int type = 0;  // 7 purchase, 14 sale
    int16_t date = 0;
    double quantity = 0, amount = 0, taxBasis = 0;
    bool hasBasis = false;
    int16_t transDate = 0;  // the transaction's order: its date and number
    long transNo = 0;
};

// The year's purchases and sales in months 1..IPeriod by account: a transaction counts for an account through its
// lines to the account (a trade on a cash register: a purchase costs what all its lines to the account bring, the
// shares and a commission alike), or, when its distribution
// starts with a memo line, for its journal and its account (a purchase or sale booked straight on the security's
// own register, such as a reinvested dividend: the amount is what the transaction moves the account by). The status
// must be above 0 and, when a date range is set (the date-range words), the date inside it.
std::map<long, std::vector<Activity>> LoadActivities(const Run& r) {
    const double weight = r.weight;
    std::map<long, std::vector<Activity>> byAccount;
    std::map<std::pair<long, long>, size_t> counted;  // (account, transaction) -> its place in byAccount[account]
    const int16_t from = r.ctx.word(app::kWordDateRangeStart), to = r.ctx.word(app::kWordDateRangeEnd);
    const int lastMonth = std::clamp(r.period, 1, 12);
    auto take = [&](const ledger::transactions::InvMemoJoinRow& row, long account, double amount, bool line) {
        const auto key = std::make_pair(account, row.trn.transNo);
        if (const auto seen = counted.find(key); seen != counted.end()) {
            // A further line of a purchase to the same account adds to its cost.
            if (line && seen->second != SIZE_MAX && row.memoType == 7)
                byAccount[account][seen->second].amount += amount * weight;
            return;
        }
        counted[key] = SIZE_MAX;
        if (row.trn.status <= 0) return;
        if (from != 0 && (DayOf(row.trn.transDate) < DayOf(from) || DayOf(row.trn.transDate) > DayOf(to))) return;
        Activity a;
        a.type = row.memoType;
        a.date = app::DateToDateWord(row.invDate);
        a.quantity = row.qty * weight;
        a.amount = (row.memoType == 14 ? row.trn.amount : amount) * weight;
        a.transDate = row.trn.transDate;
        a.transNo = row.trn.transNo;
        const QString display = ledger::memos::MemoDisplayText(row.memoType, row.memoText, row.taxBasis);
        if (display.startsWith(QStringLiteral("Tax Basis"), Qt::CaseInsensitive)) {
            a.hasBasis = true;
            a.taxBasis = platform::Val(display.mid(9).remove(u',')) * 100 * weight;
        }
        counted[key] = byAccount[account].size();
        byAccount[account].push_back(a);
    };
    platform::RecordSetPtr rs;
    int found = 0;
    ledger::transactions::TRNSQLInvActivityExist(r.ctx.entityNo, r.ctx.year, 1, lastMonth, rs, found);
    while (found != 0) {
        ledger::transactions::InvMemoJoinRow row;
        ledger::transactions::TRNSQLInvMemoJoinReadNext(rs, row, found);
        if (found == 0) break;
        take(row, row.lineAccountNo, row.lineAmount, true);
    }
    ledger::transactions::TRNSQLCloseRS(rs);
    ledger::transactions::TRNSQLInvDirectExist(r.ctx.entityNo, r.ctx.year, 1, lastMonth, 0, rs, found);
    bool direct = false;
    while (found != 0) {
        ledger::transactions::InvMemoJoinRow row;
        ledger::transactions::TRNSQLInvMemoJoinReadNext(rs, row, found);
        if (found == 0) break;
        direct = true;
        for (long account : {row.trn.journalNo, row.trn.accountNo})
            take(row, account, ledger::transactions::DirectAmountOf(row.trn, account), false);
    }
    ledger::transactions::TRNSQLCloseRS(rs);
    // The two reads are merged into one list per account in order of the transactions' dates (their numbers
    // breaking ties), not of their entry within the month: the report lists an account's purchases and sales as
    // its register shows them, so a trade entered late in the month still stands at its own date.
    if (direct)
        for (auto& [account, list] : byAccount)
            std::stable_sort(list.begin(), list.end(), [](const Activity& a, const Activity& b) {
                return std::make_pair(DayOf(a.transDate), a.transNo) < std::make_pair(DayOf(b.transDate), b.transNo);
            });
    return byAccount;
}

struct Written {
    double base = 0, value = 0, income = 0, gain = 0;
    double returnWeight1 = 0, returnWeight2 = 0;  // the weights of the line's annualised return
    int term = 0;
    SlotAmounts slots{};
};

class SecuritiesWalk {
public:
    explicit SecuritiesWalk(Run& r) : r_(r), c_(Memory().c), o_(r.o) {
        app::FillFmtTypeNames(fmtNames_);
        app::FillTaxCodeTable(taxCodes_);
    }

    void run() {
        if (r_.ctx.JTITLE == 19) activities_ = LoadActivities(r_);
        select();
        if (r_.cancelled) return;
        write();
    }

private:
    // ---- selection
    CachedAccount current(long account) const {
        CachedAccount a = *r_.cached(account);
        WeightCurrentAccount(a, r_.weight);
        if (a.code >= 10000 && a.code <= 19999) a.amounts[2] = -a.amounts[2];
        return a;
    }

    void select() {
        const auto& types = r_.ctx.chart.ICOAIdxType;
        const auto& recs = r_.ctx.chart.lCOAIdxRec;
        const auto& taxes = r_.ctx.chart.ICOAIdxTax;
        const long end = std::min<long>(r_.assetLiabEnd, long(types.size()) - 1);
        long group = 0, category = 0;
        QString lastSymbol;
        bool lastSold = false;
        long lastInRun = -1;
        for (long i = 1; i <= end; ++i) {
            const int type = types[size_t(i)];
            if (type == 1) {
                group = category = 0;
                lastInRun = -1;
                continue;
            }
            if (type == 2) {
                group = category = i;
                lastInRun = -1;
                continue;
            }
            if (type == 3) {
                category = i;
                lastInRun = -1;
                continue;
            }
            const long account = recs[size_t(i)];
            if (r_.cached(account) == nullptr) continue;
            const CachedAccount a = current(account);
            if (!ListedByReport(r_.ctx.JTITLE, a, r_.symbolPattern)) continue;
            if (!PassesAccountSelection(r_, a.name, i)) continue;
            if (r_.ctx.JTITLE != 18 && a.fmt != 19 && !PassesSoldFilter(r_, a)) continue;
            const HoldingValue v = ValueHolding(r_, a);
            if (app::IsZeroAmt(v.value) && IsAccountInactive(r_, a)) continue;
            Picked p;
            p.account = account;
            p.taxCode = size_t(i) < taxes.size() ? taxes[size_t(i)] : 0;
            p.category = category != 0 ? category : i;
            p.group = group;
            reportSum_ += v.value;
            catValue_[p.category] += v.value;
            groupValue_[p.group] += v.value;
            const HoldingBase b = HoldingBasis(r_, a, v.value);
            p.inRun = !(a.dates[3] != 0 && app::IsZeroAmt(v.value) && app::IsZeroAmt(b.base) &&
                        std::fabs(b.quantity) < 0.00005);
            p.sold = soldApart() && v.mark == kMarkSold;
            if (p.inRun) {
                const QString symbol = SymbolBeforeComma(a.desc);
                // A run never spans a category break: the writing pass closes every run at its category's end, so
                // an account first in its category is alone there even when the one before the break shares its
                // symbol (else, with the accounts of one symbol not shown one by one, it would show nowhere).
                const bool sameCategory = lastInRun >= 0 && picked_[size_t(lastInRun)].category == p.category;
                if (!symbol.isEmpty() && sameCategory && symbol == lastSymbol && p.sold == lastSold) {
                    p.alone = false;
                    picked_[size_t(lastInRun)].alone = false;
                }
                lastSymbol = symbol;
                lastSold = p.sold;
                lastInRun = long(picked_.size());
            }
            picked_.push_back(p);
        }
    }

    // Whether a lot sold by the valuation day runs apart from the held lots of its symbol. A holding line carries one
    // mark, one price and one sale date, and a sold lot's value is its proceeds: a line joining a sold lot with held
    // ones would show shares no longer held, at a value that is neither the holding's nor the sale's, and unmarked.
    // So a run joins the lots of one symbol that are all held, or all sold (their proceeds, marked "S"), whether the
    // lots are shown one by one or not (Accounts-Same Symbol changes only that). The activity report joins a
    // security's purchases and sales over the year, sold lots with held ones.
    bool soldApart() const { return r_.ctx.JTITLE != 19; }

    // ---- rows and marks
    long newRow() { return AddRowText(c_.entity, r_.entityTitle); }

    void text(long col, long row, const QString& t) { SetCellText(col, row, t); }
    // Unit prices are written as finished texts into amount columns: aligned as the amounts beside them are (right,
    // in the middle of the row), not at the top of the row where the column's own alignment puts a text.
    void price(long col, long row, const QString& t) {
        if (col >= 1 && row >= 1) PutCellTextRight(col, row, t);
    }
    // An amount in cents into an amount column, unrounded: the column's format shows it rounded, and the grid's own
    // totals add the unrounded amounts. An amount that shows as nothing holds 0 (never a "-0").
    void amount(long col, long row, double cents) { SetCellNumber(col, row, showsAsZero(cents) ? 0.0 : cents / 100); }
    bool showsAsZero(double cents) const {
        return (o_.bCents ? std::round(cents) : RoundedAmount(cents, false)) == 0;
    }

    // The columns a total line underlines; a report without such a list says so in a box (`what` names the step:
    // "Under line" or "Double Under line") and nothing is underlined.
    std::vector<long> totalColumns(const char* what = "Under line") const {
        switch (r_.ctx.JTITLE) {
        case 4: case 7: return {c_.basis, c_.value, c_.gain, c_.income};
        case 16: return {c_.basis, c_.value, c_.gain};
        case 2: case 10: return {c_.basis, c_.value, c_.catPct, c_.totalPct};
        case 18: return {c_.quantity, c_.fundsRequired, c_.valueExercised, c_.valueNotExercised};
        case 19: return {c_.begBal, c_.purchCost, c_.soldCost, c_.proceeds, c_.gain, c_.value};
        case 28: {
            std::vector<long> cols;
            for (int m = 0; m <= std::clamp(r_.period, 0, 12); ++m) cols.push_back(c_.begBal + m);
            return cols;
        }
        case 15: return {c_.value, c_.gain};
        case 6: case 12: case 21: {
            std::vector<long> cols = Memory().typeColumns;
            cols.push_back(c_.value);
            return cols;
        }
        case 5: case 8: case 9: case 11: case 14: case 17: case 20: case 22: case 23: case 24: case 25: case 26: case 27:
            return {c_.basis, c_.value, c_.totalPct, c_.gain, c_.income};
        default:
            app::PlainBox(QString::fromLatin1(what) + QStringLiteral(" for report") + platform::StrNum(r_.ctx.JTITLE));
            return {};
        }
    }

    bool hasTypeColumns() const { return r_.ctx.JTITLE == 6 || r_.ctx.JTITLE == 12 || r_.ctx.JTITLE == 21; }

    // The format-type columns of a line (kept amounts into w), each marked used once it holds an amount.
    void slotCells(long row, const SlotAmounts& slots, SlotAmounts* kept) {
        RunMemory& m = Memory();
        m.typeUsed.resize(m.typeColumns.size(), false);
        for (size_t i = 0; i < m.typeColumns.size(); ++i) {
            const double amountCents = slots[i + 1];
            if (amountCents == 0 && kept != nullptr) continue;
            const double k = amountCents;
            if (kept != nullptr) (*kept)[i + 1] = k;
            if (showsAsZero(k)) continue;
            amount(m.typeColumns[i], row, k);
            m.typeUsed[i] = true;
        }
    }

    void underlineBeforeTotal(bool withQuantity) {
        if (!Memory().underline) return;
        const long row = GetUsedRowCount();
        if (row < 1) return;
        for (long col : totalColumns())
            if (col > 0 && (withQuantity || col != c_.quantity)) UnderlineCell(row, col);
        if (withQuantity && c_.quantity > 0) UnderlineCell(row, c_.quantity);
        if (withQuantity && r_.ctx.JTITLE == 19)
            for (long col : {c_.begQty, c_.purchQty, c_.soldQty})
                if (col > 0) UnderlineCell(row, col);
    }

    // withQuantity false: a total that shows no quantity has no double line under its empty quantity cell.
    void doubleUnderlineTotals(bool withQuantity = true) {
        if (!Memory().doubleUnderline) return;
        const long row = newRow();
        MarkHeadingRow(row);
        MarkTotalRow(row - 1);
        for (long col : totalColumns("Double Under line"))
            if (col > 0 && (withQuantity || col != c_.quantity)) DoubleUnderlineCellAbove(row, col);
    }

    // ---- one line
    Written writeRow(const Line& l) {
        Written w;
        const RunMemory& m = Memory();
        const long row = rowFlag_ ? newRow() : 0;
        w.base = l.base;
        w.value = l.value;
        w.income = l.income;
        w.gain = l.keptGain ? *l.keptGain : l.value - l.base;
        const bool bond = l.fmt == 8 || l.fmt == 45;
        double unit = 0;
        if (l.fmt == 44)
            unit = 100;
        else if (std::fabs(l.quantity) >= 0.005)
            unit = l.base / l.quantity / (bond ? 10 : 1);
        auto unitText = [&] {
            if (l.fmt == 44) return QStringLiteral("1.00");
            return std::fabs(l.quantity) < 0.005 ? QStringLiteral(" ") : UnitPriceText(unit);
        };
        // The end of the holding: the sale (a sold holding), else the evaluation date in the valuation month. A
        // sold holding ends on its sale day whatever month that was: it was held from purchase to sale, not to the
        // valuation day, so its term is the one its tax return has (a lot sold in March after nine months stays
        // short-term in a December report) and its annualised return is figured over the time the money was in it.
        int16_t endWord = l.mark == kMarkSold ? l.sold : l.eval;
        int32_t endDay = DayOf(endWord);
        const QDate endDate = endWord != 0 ? app::DateWordToDate(endWord) : QDate();
        const bool inValuationMonth = endDate.isValid() && endDate.year() == r_.valDate.year() &&
                                      endDate.month() == r_.valDate.month();
        const int16_t valuedWord = endWord;
        if (!(l.mark == kMarkSold && endDay != 0) && !inValuationMonth) {
            endDay = r_.IValDay;
            endWord = r_.IValDateWord;
        }
        const QString annualised = AnnualisedReturnText(l.value, l.base, YearsHeld(r_, DayOf(l.acquired), endDay),
                                                         o_.bCents, w.returnWeight1, w.returnWeight2);
        auto pctText = [&] { return o_.bPercentChange ? PercentOfText(l.value - l.base, l.base) : annualised; };
        if (l.acquired != 0) {
            long purchaseDay = 0, saleDay = 0;
            QString purchaseText, saleText;
            app::CapGainHoldingTerm(l.acquired, endWord, w.term, purchaseDay, saleDay, purchaseText, saleText,
                                    l.taxCode);
        }
        // Only the columns the layout has are written, and only into a row of the report.
        auto put = [&](const ColumnRoles& k, long at) {
            if (at < 1) return;
            text(k.group, at, l.group.trimmed());
            text(k.category, at, l.category.trimmed());
            text(k.catKey, at, l.category.trimmed());
            text(k.grpKey, at, l.group.trimmed());
            text(k.symAcct, at, l.desc.toUpper());
            text(k.symbol, at, SymbolBeforeComma(l.desc));
            text(k.quantity, at, m.twoRows ? app::QuantityText(l.quantity, 0) : HoldingQuantityText(l.quantity, l.fmt));
            SetQuantitySecurity(k.quantity, at, SymbolBeforeComma(l.desc));
            text(k.security, at, l.name);
            text(k.no, at, l.number);
            const qsizetype slash = l.name.indexOf(u'/');
            text(k.qualifier, at, slash < 0 ? QString() : l.name.mid(slash + 1).trimmed());
            text(k.dateAcquired, at, l.acquired != 0 ? app::DateWordText(l.acquired) : QString(9, u' '));
            text(k.dateSold, at, l.sold != 0 ? app::DateWordText(l.sold) : QString(9, u' '));
            text(k.dateValued, at, valuedWord != 0 ? app::DateWordText(valuedWord) : QString(9, u' '));
            if (k.unit > 0) price(k.unit, at, unitText());
            if (k.price > 0) price(k.price, at, m.twoRows ? MarketPriceText(l.price) : UnitPriceText(l.price * 100));
            if (k.priceChange > 0) price(k.priceChange, at, UnitPriceText(l.price * 100 - unit));
            amount(k.basis, at, w.base);
            amount(k.value, at, w.value);
            text(k.mark, at, MarkText(l.mark));
            if (k.catPct > 0) SetCellPercentText(k.catPct, at, PercentOfText(l.value, catBase_));
            if (k.totalPct > 0) SetCellPercentText(k.totalPct, at, PercentOfText(l.value, reportSum_));
            amount(k.gain, at, w.gain);
            amount(k.income, at, w.income);
            if (k.pct > 0) SetCellPercentText(k.pct, at, pctText());
            if (k.yield > 0) SetCellPercentText(k.yield, at, PercentOfText(l.income, l.value));
            // A format type beyond the table shows its number followed by "Fmt", as the allocation data outputs
            // show it, so that both engines name an unknown type alike.
            if (k.fmtType > 0)
                text(k.fmtType, at, l.fmt >= 60 ? QString::number(l.fmt) + QStringLiteral("Fmt")
                                                 : (l.fmt >= 0 ? fmtNames_[size_t(l.fmt)] : QString()));
            if (k.taxCode > 0) text(k.taxCode, at, app::TaxCodeName(l.taxCode, taxCodes_).trimmed());
            if (k.term > 0) text(k.term, at, w.term != 0 ? TermText(w.term) : QString());
            if (k.coa > 0) text(k.coa, at, QString::number(l.code));
            if (k.grpNo > 0) text(k.grpNo, at, QString::number(l.code / 100));
            if (k.fmtCat > 0) text(k.fmtCat, at, app::InvestmentTypeName(l.fmt));
        };
        put(c_, row);
        if (hasTypeColumns()) slotCells(row, l.slots, &w.slots);
        lastRow_ = row;
        if (m.twoRows) {
            const long second = rowFlag_ ? newRow() : 0;
            put(m.lower, second);
            // The second line (price and symbol) drills down to the holding's account, as the first line does.
            if (second > 0 && row > 0) report::SetLineAccount(second, m.c.security, GetCellText(row, m.c.security));
            lastRow_ = second;
        }
        return w;
    }

    // ---- symbol runs
    void closeSymbolRun(bool nextAlone, bool nextFirstOfCategory) {
        SymbolRun& s = run_;
        if (r_.ctx.JTITLE == 18) s.count = 0;  // option grants have no symbol lines
        if (o_.bSymbolSubtotals && s.count > 1) {
            rowFlag_ = true;
            QString name;
            if (s.commonName.size() < s.symbol.size()) {
                name = r_.ctx.JTITLE == 12 ? s.symbol : QStringLiteral("Subtotal for ") + s.symbol;
            } else {
                name = app::AcctNameBeforeTag(s.commonName).trimmed();
                if (name.endsWith(u'/')) name.chop(1);
            }
            if (o_.bSameSymbol) underlineBeforeTotal(true);
            if (r_.ctx.JTITLE == 19) {
                const long row = newRow();
                // Without the accounts' own lines the symbol line carries the run's purchase and sale dates.
                writeActivityRow(row, name, QString(), s.fmt, s.sums, o_.bSameSymbol ? int16_t(0) : s.firstAcquired,
                                 o_.bSameSymbol ? int16_t(0) : s.lastSold);
                lastRow_ = row;
            } else {
                writeSymbolLine(s, name);
            }
            if (o_.bSameSymbol) {
                if (r_.ctx.JTITLE != 19 && Memory().twoRows) MarkSubtotalRow(lastRow_ - 1);
                MarkSubtotalRow(lastRow_);
                SetRowOutlineLevel(lastRow_, 1);
                if (nextAlone && !(nextFirstOfCategory && o_.bCategorySubtotals) && !combined()) {
                    AddSpacerRow(c_.entity, r_.entityTitle);
                    categoryIntoSpacer();
                }
            }
        }
        s = SymbolRun();
    }

    // The holding line of a whole symbol run: the sums with the last account's format, price and mark.
    void writeSymbolLine(const SymbolRun& s, const QString& name) {
        Line l;
        l.category = catName_;
        l.group = groupName_;
        l.name = name;
        l.desc = s.symbol;
        l.quantity = s.quantity;
        l.fmt = s.fmt;
        l.price = s.price;
        l.mark = s.mark;
        l.base = s.sums.basis;
        l.value = s.sums.value;
        l.income = s.sums.income;
        l.slots = s.sums.slots;
        l.code = s.code;
        l.keptGain = s.sums.gainTotal();
        if (!o_.bSameSymbol) {
            l.acquired = s.firstAcquired;
            l.sold = s.lastSold;
        }
        writeRow(l);
    }

    // The category name in a separating blank line, when the layout has a Category column of its own.
    void categoryIntoSpacer() {
        if (c_.category > 0 && c_.category != c_.security) {
            const long row = GetUsedRowCount();
            text(c_.category, row, catName_.trimmed());
            MarkGroupCaptionRow(row);
        }
    }

    bool analysis() const { return r_.ctx.JTITLE == 2 || r_.ctx.JTITLE == 10; }

    // Whether the boxes show lines above the grand total: a holding's, a symbol's, a category's or a group's. The
    // total is marked as the total of those lines only then (Show Totals replaces it by the grid's own total of
    // them); the lowest level of lines shown stays unmarked whichever boxes show it, and when no line is shown the
    // total is the report's one line. Group Totals alone show group lines (not in the reports that write no group
    // lines): their total is no line of its own, else the grid's total would add the portfolio twice. Decided by the
    // boxes, not by this member's lines, so that every member's section of a family run is laid out alike.
    bool linesAboveTotal() const {
        return o_.bSymbolSubtotals || o_.bSameSymbol || o_.bCategorySubtotals || (o_.bGroupTotals && !combined());
    }

    // ---- gain and loss by holding term (reports 2 and 10)
    void gainLossTermRow(bool upper, int term, const LevelSums& s) {
        const long row = newRow();
        MarkSubtotalRow(row);
        QString name = app::HoldingTermName(term) + QStringLiteral("-term");
        if (upper) name = name.toUpper();
        text(c_.security, row, name);
        text(Memory().lower.term, row, TermText(term));
        amount(c_.value, row, TermGain(s, term));
        SetCellPercentText(c_.totalPct, row, termPercent(s, {term}));
    }

    // The percent of the gain and loss lines of the given terms: with "Change" the gain against the base, else the
    // annualised returns of the lines averaged by their market values.
    QString termPercent(const LevelSums& s, std::initializer_list<int> terms) const {
        double gain = 0, base = 0, value = 0, weighted = 0;
        for (int term : terms) {
            gain += s.gain[size_t(term)];
            base += s.termBase[size_t(term)];
            value += s.termValue[size_t(term)];
            weighted += s.termReturn[size_t(term)];
        }
        return o_.bPercentChange ? PercentOfText(gain, base) : PercentOfText(weighted, value);
    }

    double TermGain(const LevelSums& s, int term) const { return s.gain[size_t(term)]; }

    void gainLossTermSubtotals(const LevelSums& s) {
        for (int term : {app::kTermShort, app::kTermMid, app::kTermLong}) {
            if (term == app::kTermMid && app::IsZeroAmt(s.gain[size_t(term)])) continue;
            gainLossTermRow(false, term, s);
        }
        const long row = newRow();
        MarkSubtotalRow(row);
        text(c_.security, row, QStringLiteral("Total Gain/Loss(-)"));
        amount(c_.value, row, s.gainTotal());
        SetCellPercentText(c_.totalPct, row, termPercent(s, {1, 2, 3}));
    }

    void gainLossTermTotals(const LevelSums& s) {
        AddSpacerRow(c_.entity, r_.entityTitle);
        for (int term : {app::kTermShort, app::kTermMid, app::kTermLong}) gainLossTermRow(true, term, s);
        if (Memory().underline) UnderlineCell(GetUsedRowCount(), c_.value);
        const long row = newRow();
        text(c_.security, row, QStringLiteral("TOTAL GAIN/LOSS(-)"));
        amount(c_.value, row, s.gainTotal());
        SetCellPercentText(c_.totalPct, row, termPercent(s, {1, 2, 3}));
        MarkTotalRow(row);
        const long below = newRow();
        DoubleUnderlineCellAbove(below, c_.value);
    }

    void analysisSubtotal(int level, const QString& name, const LevelSums& s, double baseA) {
        const long row = subtotalCaptionRow(level, name);
        amount(c_.basis, row, s.basis);
        amount(c_.value, row, s.value);
        SetCellPercentText(c_.catPct, row, PercentOfText(s.value, baseA));
        SetCellPercentText(c_.totalPct, row, PercentOfText(s.value, reportSum_));
        if (o_.bGainLossSubtotals) gainLossTermSubtotals(s);
    }

    void analysisGrandTotal() {
        underlineBeforeTotal(false);
        const long row = newRow();
        text(c_.security, row, r_.ctx.JTITLE == 10 ? QStringLiteral("TOTAL OTHER INVESTMENTS")
                                               : QStringLiteral("TOTAL ALL SECURITIES"));
        if (linesAboveTotal())
            MarkSubtotalRow(row);
        else
            Memory().doubleUnderline = false;
        amount(c_.basis, row, grand_.basis);
        amount(c_.value, row, grand_.value);
        SetCellPercentText(c_.totalPct, row, QStringLiteral("100.0%"));
        if (Memory().doubleUnderline) {
            const long below = newRow();
            MarkHeadingRow(below);
            MarkTotalRow(row);
            for (long col : {c_.basis, c_.value, c_.totalPct})
                if (col > 0) DoubleUnderlineCellAbove(below, col);
        }
        if (o_.bGainLossTotals) gainLossTermTotals(grand_);
    }

    // ---- subtotals
    bool captionedSubtotal(int level) const {
        return (level == 3 && (o_.bSymbolSubtotals || o_.bSameSymbol)) ||
               (level == 2 && (o_.bSymbolSubtotals || o_.bSameSymbol || o_.bCategorySubtotals));
    }

    // Starts a subtotal row: the underline and "Total" caption where the level
    // is captioned, otherwise the name without its trailing colon.
    long subtotalCaptionRow(int level, const QString& name) {
        QString label;
        if (captionedSubtotal(level)) {
            underlineBeforeTotal(false);
            label = QStringLiteral("Total ") + name.trimmed();
        } else {
            label = BlankTrailingColon(name);
        }
        const long row = newRow();
        if (level == 1 || captionedSubtotal(level)) MarkSubtotalRow(row);
        text(c_.category, row, name.trimmed());
        text(c_.security, row, label);
        // A category's line carries its group, which the grid's group totals break on where the category lines are
        // the report's lines.
        if (level == 3) text(c_.grpKey, row, groupName_.trimmed());
        return row;
    }

    void subtotalLine(int level, const QString& name, const LevelSums& s) {
        const long row = subtotalCaptionRow(level, name);
        sumsLine(row, s);
    }

    void sumsLine(long row, const LevelSums& s) {
        amount(c_.basis, row, s.basis);
        amount(c_.value, row, s.value);
        if (hasTypeColumns()) slotCells(row, s.slots, nullptr);
        amount(c_.gain, row, s.gainTotal());
        SetCellPercentText(c_.totalPct, row, PercentOfText(s.value, reportSum_));
        if (o_.bPercentChange) SetCellPercentText(c_.pct, row, PercentOfText(s.value - s.basis, s.basis));
        amount(c_.income, row, s.income);
        SetCellPercentText(c_.yield, row, PercentOfText(s.income, s.value));
    }

    void closeCategory() {
        if (r_.ctx.JTITLE == 18) return;
        if (r_.ctx.JTITLE == 28) {
            alSubtotal(3, catName_, alCat_, catDiffers_, o_.bCategorySubtotals, &alGroup_);
            return;
        }
        if (r_.ctx.JTITLE == 19) {
            if (o_.bCategorySubtotals) {
                activitySubtotal(3, catName_, cat_);
                if ((o_.bSymbolSubtotals || o_.bSameSymbol) && !o_.bGroupTotals)
                    AddSpacerRow(c_.entity, r_.entityTitle);
            }
            grp_.add(cat_);
            grand_.add(cat_);
            cat_ = LevelSums();
            return;
        }
        if (analysis()) {
            if (o_.bCategorySubtotals) analysisSubtotal(3, catName_, cat_, catBase_);
            grp_.add(cat_);
            grand_.add(cat_);
            cat_ = LevelSums();
            return;
        }
        if (o_.bCategorySubtotals) {
            subtotalLine(3, catName_, cat_);
            if ((o_.bSymbolSubtotals || o_.bSameSymbol) && !o_.bGroupTotals) AddSpacerRow(c_.entity, r_.entityTitle);
        }
        grp_.add(cat_);
        grand_.add(cat_);
        cat_ = LevelSums();
    }

    void closeGroup() {
        if (r_.ctx.JTITLE == 18) return;
        if (r_.ctx.JTITLE == 28) {
            alSubtotal(2, groupName_, alGroup_, groupDiffers_, o_.bGroupTotals, &alGrand_);
            return;
        }
        if (r_.ctx.JTITLE == 19) {
            if (o_.bGroupTotals) {
                activitySubtotal(2, groupName_, grp_);
                if (o_.bSymbolSubtotals || o_.bSameSymbol || o_.bCategorySubtotals)
                    AddSpacerRow(c_.entity, r_.entityTitle);
            }
            grp_ = LevelSums();
            return;
        }
        if (analysis()) {
            if (o_.bGroupTotals) analysisSubtotal(2, groupName_, grp_, groupBase_);
            grp_ = LevelSums();
            return;
        }
        if (o_.bGroupTotals) {
            subtotalLine(2, groupName_, grp_);
            if (o_.bSymbolSubtotals || o_.bSameSymbol || o_.bCategorySubtotals)
                AddSpacerRow(c_.entity, r_.entityTitle);
        }
        grp_ = LevelSums();
    }

    void grandTotal() {
        const int J = r_.ctx.JTITLE;
        if (J == 18) {
            stockOptionTotals();
            return;
        }
        if (J == 19) {
            activityGrandTotal();
            return;
        }
        if (J == 28) {
            underlineBeforeTotal(false);
            alLines(QStringLiteral("TOTAL"), QString(), 1, alGrand_);
            doubleUnderlineTotals();
            return;
        }
        if (analysis()) {
            analysisGrandTotal();
            return;
        }
        if (o_.bSymbolSubtotals || o_.bSameSymbol || o_.bCategorySubtotals || o_.bGroupTotals)
            underlineBeforeTotal(false);
        const long labelCol = c_.category > 0 && c_.category < c_.security ? c_.category : c_.security;
        const long row = newRow();
        text(labelCol, row,
             J == 8 ? QStringLiteral("TOTAL ALL BONDS")
                    : (J == 9 || J == 11) ? QStringLiteral("TOTAL ALL INVESTMENTS")
                    : J == 12             ? QStringLiteral("TOTAL")
                                          : QStringLiteral("TOTAL ALL SECURITIES"));
        if (linesAboveTotal())
            MarkSubtotalRow(row);
        else
            Memory().doubleUnderline = false;
        sumsLine(row, grand_);
        doubleUnderlineTotals();
    }

    QString GroupName(long entry) const {
        int32_t code = 0;
        QString name;
        int16_t fmt = 0;
        if (entry > 0) ledger::legacy::groups::ReadGroup(r_.ctx.chart.lCOAIdxRec[size_t(entry)], code, name, fmt);
        return name;
    }

    // The reports that write no category or group lines.
    bool combined() const {
        const int J = r_.ctx.JTITLE;
        return J == 14 || J == 20 || (J >= 23 && J <= 26);
    }

    // ---- writing pass
    void write() {
        const long n = long(picked_.size());
        long openGroup = -1, openCategory = -1;
        int groupsOpened = 0;
        for (long k = 0; k < n && !r_.cancelled; ++k) {
            const Picked& p = picked_[size_t(k)];
            const bool firstOfCategory = p.category != openCategory;
            if (firstOfCategory && combined()) {
                if (openCategory >= 0) closeSymbolRun(p.alone, true);
                grand_.add(cat_);
                cat_ = LevelSums();
                openCategory = p.category;
                openGroup = p.group;
                // No name lines, but every line carries its group and category (the sort keys of 23 to 26).
                groupName_ = GroupName(p.group);
                catName_ = GroupName(p.category);
                catBase_ = catValue_[p.category];
            } else if (firstOfCategory) {
                if (openCategory >= 0) {
                    closeSymbolRun(p.alone, true);
                    closeCategory();
                }
                if (p.group != openGroup) {
                    if (openGroup >= 0 && r_.ctx.JTITLE != 12) closeGroup();
                    openGroup = p.group;
                    ++groupsOpened;
                    groupName_ = GroupName(p.group);
                    groupBase_ = groupValue_[p.group];
                    if (o_.bGroupNames && r_.ctx.JTITLE != 28) {
                        if (o_.bGroupTotals && !o_.bSameSymbol && !o_.bSymbolSubtotals && !o_.bCategorySubtotals &&
                            !o_.bCategoryNames) {
                            AddSpacerRow(c_.entity, r_.entityTitle);
                        } else {
                            const long row = newRow();
                            text(c_.group, row, groupName_.trimmed());
                            MarkGroupCaptionRow(row);
                        }
                    }
                }
                const bool firstCategory = openCategory < 0;
                openCategory = p.category;
                catName_ = GroupName(p.category);
                catBase_ = catValue_[p.category];
                if (analysis() && !o_.bCategoryNames && !firstCategory && (o_.bSameSymbol || o_.bSymbolSubtotals))
                    AddSpacerRow(c_.entity, r_.entityTitle);
                if (o_.bCategoryNames && r_.ctx.JTITLE != 28) {
                    if (o_.bCategorySubtotals && !o_.bSameSymbol && !o_.bSymbolSubtotals) {
                        AddSpacerRow(c_.entity, r_.entityTitle);
                    } else {
                        const long row = newRow();
                        text(c_.category, row, catName_.trimmed());
                        MarkGroupCaptionRow(row);
                    }
                }
            }
            const CachedAccount a = current(p.account);
            // Symbol runs.
            if (o_.bSymbolSubtotals && p.inRun) {
                const QString symbol = SymbolBeforeComma(a.desc);
                const QString name = AccountNameForReport(a.name, o_.bShowQualifier);
                if (symbol.isEmpty() || symbol != run_.symbol || p.alone || p.sold != runSold_) {
                    if (!firstOfCategory) closeSymbolRun(p.alone, false);
                    run_ = SymbolRun();
                    runSold_ = p.sold;
                    run_.symbol = symbol;
                    run_.commonName = name;
                    run_.count = 1;
                } else {
                    ++run_.count;
                    run_.commonName = app::CommonPrefix(run_.commonName, name);
                }
            }
            holdingLine(p, a, firstOfCategory);
            // Reports 2 and 10 part the two-row lines of a category by blank lines.
            const bool lastOfCategory = k + 1 >= n || picked_[size_t(k + 1)].category != p.category;
            if (analysis() && !lastOfCategory && rowFlag_) AddSpacerRow(c_.entity, r_.entityTitle);
            int16_t pct = int16_t(std::lround(double(k) * 100 / std::max<long>(n, 1)));
            bool abort = false;
            app::UpdateProgress(QStringLiteral(" ") + QString::number(k) + QStringLiteral(" of ") + QString::number(n) +
                                    QStringLiteral(" Accounts"),
                                pct, abort);
            if (abort) r_.cancelled = true;
        }
        if (r_.cancelled) return;
        if (openCategory >= 0) {
            closeSymbolRun(false, false);
            if (combined()) {
                grand_.add(cat_);
                cat_ = LevelSums();
            } else {
                closeCategory();
            }
        }
        // Report 12 closes no group along the way, so its group sums run on over every group: its group line at the
        // end stands for its one group only when the report has no other (else it would carry them all under the
        // last group's name).
        if (openGroup >= 0 && !combined() && (r_.ctx.JTITLE != 12 || groupsOpened == 1)) closeGroup();
        grandTotal();
        // The format-type columns that received an amount are shown; the others stay hidden.
        const RunMemory& m = Memory();
        for (size_t i = 0; i < m.typeColumns.size() && i < m.typeUsed.size(); ++i)
            if (m.typeUsed[i]) SetColumnHidden(m.typeColumns[i], false);
    }

    // ---- employee stock options (report 18)
    void stockOptionLine(const Picked& p, const CachedAccount& a) {
        rowFlag_ = o_.bSameSymbol || o_.bSymbolSubtotals;
        const long row = rowFlag_ ? newRow() : 0;
        const double quantity = a.amounts[3], exercise = a.payment, price = a.amounts[2];
        text(c_.security, row, AccountNameForReport(a.name, o_.bShowQualifier));
        text(c_.no, row, QString::number(p.account));
        SetCellNumber(c_.quantity, row, quantity);
        this->price(c_.exercisePrice, row, app::CentsToMoneyText(exercise).trimmed());
        text(c_.exerciseDate, row, a.dates[2] != 0 ? app::DateWordText(a.dates[2]) : QString(9, u' '));
        text(c_.expireDate, row, a.dates[3] != 0 ? app::DateWordText(a.dates[3]) : QString(9, u' '));
        this->price(c_.price, row, app::FormatAllDecimals(price));
        const double spread = 100 * price - exercise;  // cents a share
        this->price(c_.valuePerShare, row, UnitPriceText(spread));
        const int32_t exerciseDay = DayOf(a.dates[2]), expireDay = DayOf(a.dates[3]);
        int kind = 0;
        long valueCol = 0;
        if (exerciseDay != 0 && r_.IValDay < exerciseDay) {
            kind = spread > 0 ? 4 : 5;
            valueCol = c_.valueNotExercised;
        } else if (expireDay != 0 && expireDay < r_.IValDay) {
            kind = 1;
            text(c_.valueNotExercised, row, QStringLiteral("Expired"));
        } else {
            kind = spread > 0 ? 2 : 3;
            valueCol = c_.valueExercised;
        }
        // An expired grant needs no funds and has no value: its Funds Required stays empty, so that no total adds
        // the price of exercising what can no longer be exercised.
        const bool inTheMoney = spread > 0 && kind != 1;
        double value = 0, funds = 0;
        if (inTheMoney) {
            value = quantity * spread;
            funds = quantity * exercise;
            amount(valueCol, row, value);
            amount(c_.fundsRequired, row, funds);
        } else if (kind != 1) {
            text(valueCol, row, QStringLiteral("--"));
            text(c_.fundsRequired, row, QStringLiteral("--"));
        }
        options_.shares[size_t(kind)] += quantity;
        if (std::fabs(quantity) >= 0.00005) {
            // A grant without a symbol is a security of its own.
            const QString symbol = SymbolBeforeComma(a.desc);
            const QString security = symbol.isEmpty() ? u'#' + QString::number(p.account) : symbol;
            options_.countSecurity(0, security);
            options_.countSecurity(size_t(kind), security);
        }
        options_.funds[size_t(kind)] += funds;
        options_.value[size_t(kind)] += value;
        lastRow_ = row;
    }

    // Both TOTAL lines are marked by the same rule: without symbol subtotals the report draws no total marks at all,
    // so the final line is not marked alone. The category subtotal switch stays as the options give it: they are
    // read again for every entity of a run, so each member's section is laid out like the first.
    void stockOptionTotalLine(const char* label) {
        const long row = newRow();
        text(c_.security, row, QString::fromLatin1(label));
        if (o_.bSymbolSubtotals || o_.bSameSymbol) MarkSubtotalRow(row);
        else Memory().doubleUnderline = false;
        double shares = 0;
        for (int k = 1; k <= 5; ++k) shares += options_.shares[size_t(k)];
        // Shares of grants of different securities add up to nothing: the total shows them only for one security.
        if (!options_.mixed[0]) SetCellNumber(c_.quantity, row, shares);
        amount(c_.fundsRequired, row, options_.funds[2] + options_.funds[4]);
        amount(c_.valueExercised, row, options_.value[2]);
        amount(c_.valueNotExercised, row, options_.value[4]);
        doubleUnderlineTotals(!options_.mixed[0]);
    }

    void stockOptionTotals() {
        underlineBeforeTotal(true);
        stockOptionTotalLine("TOTAL");
        AddSpacerRow(c_.entity, r_.entityTitle);
        long row = newRow();
        MarkHeadingRow(row);
        SetCellTextUnderlined(c_.security, row, QStringLiteral("SUMMARY"));
        const char* const states[] = {nullptr, "Expired or Exercised", "Exercisable", "Exercisable-no value",
                                      "Not Exercisable", "Not Exercisable-no value"};
        for (int k = 1; k <= 5; ++k) {
            if (app::IsZeroAmt(options_.shares[size_t(k)])) continue;
            row = newRow();
            MarkHeadingRow(row);
            text(c_.security, row, QString::fromLatin1(states[k]));
            if (!options_.mixed[size_t(k)]) SetCellNumber(c_.quantity, row, options_.shares[size_t(k)]);
            amount(c_.fundsRequired, row, options_.funds[size_t(k)]);
            switch (k) {
            case 1:
                text(c_.fundsRequired, row, QStringLiteral("--"));
                text(c_.valueNotExercised, row, QStringLiteral("Expired"));
                break;
            case 2: amount(c_.valueExercised, row, options_.value[2]); break;
            case 3:
                text(c_.fundsRequired, row, QStringLiteral("--"));
                text(c_.valueExercised, row, QStringLiteral("--"));
                break;
            case 4: amount(c_.valueNotExercised, row, options_.value[4]); break;
            default:
                text(c_.fundsRequired, row, QStringLiteral("--"));
                text(c_.valueNotExercised, row, QStringLiteral("--"));
                break;
            }
        }
        underlineBeforeTotal(false);
        stockOptionTotalLine("TOTAL");
    }

    // ---- 12-month asset and liability information (report 28)
    struct TwelveMonth {
        std::array<ledger::Series, 6> a{};  // recorded cost, tax, quantity; calculated cost, tax, quantity
        // The security whose quantities these are; a total over lines of more than one has no quantity to show.
        QString security;
        bool mixedSecurities = false;
        bool holdsQuantity() const { return !ledger::AllThirteenZero(a[2]) || !ledger::AllThirteenZero(a[5]); }
        void add(const TwelveMonth& o) {
            for (size_t k = 0; k < a.size(); ++k)
                for (size_t m = 0; m < 13; ++m) a[k][m] += o.a[k][m];
            if (o.mixedSecurities) mixedSecurities = true;
            if (o.security.isEmpty() || mixedSecurities) return;
            if (security.isEmpty()) security = o.security;
            else if (security != o.security) mixedSecurities = true;
        }
    };

    void markByLevel(long row, int level) {
        if (level == 1 || (level == 3 && o_.bSameSymbol) ||
            (level == 2 && (o_.bSameSymbol || o_.bCategorySubtotals)))
            MarkSubtotalRow(row);
    }

    void alItem(const QString& label, int level, const ledger::Series& recorded, const ledger::Series& calculated,
                bool quantities) {
        const int P = std::clamp(r_.period, 0, 12);
        const long first = c_.begBal;
        auto put = [&](long row, const ledger::Series& v, const ledger::Series* other) {
            for (int m = 0; m <= P; ++m) {
                if (other != nullptr && app::IsZeroAmt((v[size_t(m)] - (*other)[size_t(m)]) * 100)) continue;
                const double x = other != nullptr ? v[size_t(m)] - (*other)[size_t(m)] : v[size_t(m)];
                SetCellNumber(first + m, row, quantities ? x : std::round(x * (o_.bCents ? 100 : 1)) / (o_.bCents ? 100 : 1));
            }
        };
        bool differs = false;
        for (int m = 0; m <= P; ++m)
            if (!app::IsZeroAmt((recorded[size_t(m)] - calculated[size_t(m)]) * 100)) differs = true;
        long row = newRow();
        markByLevel(row, level);
        text(c_.security, row, differs ? label : label + u'*');
        put(row, recorded, nullptr);
        if (!differs) return;
        row = newRow();
        markByLevel(row, level);
        text(c_.security, row, label + QStringLiteral(" - Calculated"));
        put(row, calculated, nullptr);
        row = newRow();
        markByLevel(row, level);
        text(c_.security, row, label + QStringLiteral(" - Difference"));
        put(row, recorded, &calculated);
    }

    void alLines(const QString& name, const QString& number, int level, const TwelveMonth& t) {
        const long row = newRow();
        markByLevel(row, level);
        text(c_.security, row, name);
        text(c_.no, row, number);
        alItem(QStringLiteral("    Cost"), level, t.a[0], t.a[3], false);
        alItem(QStringLiteral("    Tax"), level, t.a[1], t.a[4], false);
        if (!t.mixedSecurities) alItem(QStringLiteral("    Qty"), level, t.a[2], t.a[5], true);
    }

    void twelveMonthLine(const Picked& p, const CachedAccount& a) {
        TwelveMonth t;
        int16_t differs = 0;
        auto& v = t.a;
        const int last = std::clamp(r_.period, 0, 12);
        const std::vector<report::MemberMonth>& months = r_.ctx.args.memberMonths;
        if (months.size() == 13) {
            // A family member whose year begins in another month: each of the run's months (and the month before
            // its first, the Begin column) from the member's year that holds it, at that year's period.
            std::map<int, int> lastPeriodOfYear;
            for (int m = 0; m <= last; ++m) {
                int& upTo = lastPeriodOfYear[months[size_t(m)].year];
                upTo = std::max(upTo, std::clamp(months[size_t(m)].period, 0, 12));
            }
            for (const auto& [year, upTo] : lastPeriodOfYear) {
                std::array<ledger::Series, 6> y{};
                int16_t yearDiffers = 0;
                ledger::Compute12MonthALInfo(p.account, year, 0, upTo, 1, y[0], y[1], y[2], y[3], y[4], y[5],
                                             yearDiffers);
                if (yearDiffers != 0) differs = yearDiffers;
                for (int m = 0; m <= last; ++m) {
                    if (months[size_t(m)].year != year) continue;
                    for (size_t k = 0; k < 6; ++k)
                        v[k][size_t(m)] = y[k][size_t(std::clamp(months[size_t(m)].period, 0, 12))];
                }
            }
        } else {
            ledger::Compute12MonthALInfo(p.account, r_.ctx.year, 0, last, 1, v[0], v[1], v[2], v[3], v[4], v[5],
                                         differs);
        }
        // A family member's figure of each month at that month's ownership (the Begin column at the year's
        // beginning), as the statements weigh their month columns: one share for every month would put the as-of
        // month's share into months the member was owned otherwise.
        const std::array<QString, 13>& shares = r_.ctx.args.ownership;
        const bool byMonth = std::any_of(shares.begin(), shares.end(), [](const QString& t) { return !t.isEmpty(); });
        for (size_t m = 0; m < 13; ++m) {
            const double weight = byMonth ? report::PercentTextToFactor(shares[m]) : r_.weight;
            for (size_t k = 0; k < 6; ++k) v[k][m] *= weight / (k % 3 == 2 ? 1 : 100);
        }
        // An account without a symbol is a security of its own.
        if (t.holdsQuantity()) {
            const QString symbol = SymbolBeforeComma(a.desc).trimmed().toUpper();
            t.security = symbol.isEmpty() ? u'#' + QString::number(p.account) : symbol;
        }
        const bool detail = !(differs == 0 && o_.bOnlyDifferences) && (o_.bSameSymbol || o_.bSymbolSubtotals);
        if (detail) {
            if (o_.bGroupNames && groupName_ != groupCaption_) {
                const long row = newRow();
                text(c_.group, row, groupName_.trimmed());
                MarkGroupCaptionRow(row);
                groupCaption_ = groupName_;
            }
            if (o_.bCategoryNames && catName_ != catCaption_) {
                const long row = newRow();
                text(c_.category, row, catName_.trimmed());
                MarkGroupCaptionRow(row);
                catCaption_ = catName_;
            }
            alLines(AccountNameForReport(a.name, o_.bShowQualifier), QString::number(p.account), 0, t);
        }
        // A differing account counts for its category's and group's "only differences" subtotals also when the
        // detail lines are off; otherwise those subtotals could never show without the detail lines.
        if (differs != 0) catDiffers_ = groupDiffers_ = true;
        alCat_.add(t);
    }

    void alSubtotal(int level, const QString& name, TwelveMonth& sums, bool& seen, bool shown, TwelveMonth* next) {
        if (shown && (!o_.bOnlyDifferences || seen)) {
            seen = false;
            const bool captioned = (level == 3 && o_.bSameSymbol) || (level == 2 && (o_.bSameSymbol || o_.bCategorySubtotals));
            if (captioned) underlineBeforeTotal(false);
            alLines(captioned ? QStringLiteral("Total ") + name.trimmed() : BlankTrailingColon(name), QString(), level,
                    sums);
        }
        if (next != nullptr) next->add(sums);
        sums = TwelveMonth();
    }

    // ---- portfolio activity (report 19)
    long activityRow() { return rowFlag_ ? newRow() : 0; }

    void writeActivityRow(long row, const QString& name, const QString& number, int fmt, const LevelSums& s,
                          int16_t acquired, int16_t sold) {
        text(c_.security, row, name);
        text(c_.no, row, number);
        text(c_.begQty, row, HoldingQuantityText(s.actQty[2], fmt));
        amount(c_.begBal, row, s.act[3]);
        text(c_.dateAcquired, row, acquired != 0 ? app::DateWordText(acquired) : QString());
        text(c_.dateSold, row, sold != 0 ? app::DateWordText(sold) : QString());
        text(c_.purchQty, row, HoldingQuantityText(s.actQty[3], fmt));
        amount(c_.purchCost, row, s.act[1]);
        text(c_.soldQty, row, HoldingQuantityText(s.actQty[4], fmt));
        amount(c_.soldCost, row, s.act[4]);
        amount(c_.proceeds, row, s.act[5]);
        amount(c_.gain, row, s.act[5] - s.act[4]);
        text(c_.quantity, row, HoldingQuantityText(s.actQty[1], fmt));
        amount(c_.value, row, s.act[2]);
    }

    LevelSums activityLine(const Picked& p, const CachedAccount& a) {
        const int P = std::clamp(r_.period, 0, 12);
        LevelSums s;
        const bool soldByValuation = a.dates[3] != 0 && DayOf(a.dates[3]) <= r_.IValDay;
        s.actQty[1] = soldByValuation ? 0 : HoldingBasis(r_, a, ValueHolding(r_, a).value).quantity;
        s.act[2] = a.bal[size_t(P)];
        s.act[3] = a.bal[0];
        // Why the first activity line names the account without its qualifier unless the Account Qualifier option
        // asks for it: its total line and every other line of the report name it so, and the one account would
        // otherwise read under two names, the option set to hide qualifiers showing one.
        const QString name = AccountNameForReport(a.name, o_.bShowQualifier);
        const long first = activityRow();
        text(c_.security, first, name);
        long line = first;
        int16_t acquired = 0, sold = 0;
        if (a.fmt == 44) {
            const double change = a.bal[size_t(P)] - a.bal[0];
            if (change > 0) {
                s.act[1] = change;
                s.actQty[3] = change / 100;
            } else if (change < 0) {
                s.act[4] = s.act[5] = -change;
                s.actQty[4] = -change / 100;
            }
        } else {
            int started = 0;
            bool purchaseWritten = false, saleWritten = false;
            auto it = activities_.find(p.account);
            if (it != activities_.end()) {
                for (const Activity& act : it->second) {
                    if (act.type == 7) {
                        if (purchaseWritten) {
                            line = activityRow();
                            ++started;
                        }
                        acquired = act.date;
                        text(c_.dateAcquired, line, app::DateWordText(act.date));
                        text(c_.purchQty, line, HoldingQuantityText(act.quantity, a.fmt));
                        amount(c_.purchCost, line, act.amount);
                        s.actQty[3] += act.quantity;
                        s.act[1] += act.amount;
                        purchaseWritten = true;
                    } else if (act.type == 14) {
                        if (saleWritten) {
                            line = activityRow();
                            ++started;
                        }
                        sold = act.date;
                        text(c_.dateSold, line, app::DateWordText(act.date));
                        text(c_.soldQty, line, HoldingQuantityText(act.quantity, a.fmt));
                        amount(c_.proceeds, line, act.amount);
                        s.actQty[4] += act.quantity;
                        s.act[5] += act.amount;
                        saleWritten = true;
                    }
                    if (act.hasBasis) {
                        amount(c_.soldCost, line, act.taxBasis);
                        amount(c_.gain, line, act.amount - act.taxBasis);
                        s.act[4] += act.taxBasis;
                        saleWritten = true;
                    }
                }
            }
            if (purchaseWritten || saleWritten) {
                line = activityRow();
                ++started;
            }
            if (started >= 2) {
                // The last line carries the account's totals under the lines of its purchases and sales; those
                // lines are shown but no total adds them again.
                for (long r = first; r > 0 && r < line; ++r) MarkPartOfBelowRow(r);
                if (Memory().underline && line > 1)
                    for (long col : {c_.purchQty, c_.purchCost, c_.soldQty, c_.soldCost, c_.proceeds, c_.gain})
                        if (col > 0) UnderlineCell(line - 1, col);
                acquired = sold = 0;
            } else if (started == 1) {
                // One purchase or sale: the extra line goes back and the totals share its line.
                if (line > 0) {
                    ClearCell(c_.entity, line);
                    SetUsedRowCount(GetUsedRowCount() - 1);
                }
                line = first;
            } else {
                line = first;
            }
        }
        s.actQty[2] = s.actQty[1] - s.actQty[3] + s.actQty[4];
        writeActivityRow(line, name, QString::number(p.account), a.fmt, s, acquired, sold);
        lastRow_ = line;
        return s;
    }

    void activitySubtotal(int level, const QString& name, const LevelSums& s) {
        const long row = subtotalCaptionRow(level, name);
        activityAmounts(row, s);
    }

    void activityAmounts(long row, const LevelSums& s) {
        amount(c_.purchCost, row, s.act[1]);
        amount(c_.value, row, s.act[2]);
        amount(c_.begBal, row, s.act[3]);
        amount(c_.soldCost, row, s.act[4]);
        amount(c_.proceeds, row, s.act[5]);
        amount(c_.gain, row, s.act[5] - s.act[4]);
    }

    void activityGrandTotal() {
        if (o_.bCategorySubtotals && (o_.bSameSymbol || o_.bSymbolSubtotals)) SetUsedRowCount(GetUsedRowCount() - 1);
        underlineBeforeTotal(false);
        const long row = newRow();
        text(c_.security, row, QStringLiteral("TOTAL ALL SECURITIES"));
        if (linesAboveTotal())
            MarkSubtotalRow(row);
        else
            Memory().doubleUnderline = false;
        activityAmounts(row, grand_);
        doubleUnderlineTotals();
    }

    void holdingLine(const Picked& p, const CachedAccount& a, bool firstOfCategory) {
        if (r_.ctx.JTITLE == 28) {
            twelveMonthLine(p, a);
            return;
        }
        if (r_.ctx.JTITLE == 18) {
            stockOptionLine(p, a);
            return;
        }
        const HoldingValue v = ValueHolding(r_, a);
        const HoldingBase b = HoldingBasis(r_, a, v.value);
        if (a.dates[3] != 0 && app::IsZeroAmt(v.value) && app::IsZeroAmt(b.base) && std::fabs(b.quantity) < 0.00005)
            return;
        const int J = r_.ctx.JTITLE;
        const bool combined = J == 14 || J == 20 || (J >= 23 && J <= 26);
        if (o_.bSameSymbol) {
            rowFlag_ = true;
            if (o_.bSymbolSubtotals && !p.alone && run_.count == 1 && !combined) {
                if (!(firstOfCategory && (o_.bCategoryNames || o_.bCategorySubtotals))) {
                    AddSpacerRow(c_.entity, r_.entityTitle);
                    categoryIntoSpacer();
                }
            }
        } else {
            rowFlag_ = p.alone && o_.bSymbolSubtotals;
        }
        if (J == 19) {
            const LevelSums s = activityLine(p, a);
            cat_.add(s);
            if (o_.bSymbolSubtotals && p.inRun) {
                LevelSums runPart = s;
                if (a.dates[3] != 0) runPart.actQty[1] = 0;
                run_.sums.add(runPart);
                run_.fmt = a.fmt;
                run_.code = a.code;
                addRunDates(a);
            }
            return;
        }
        Line l;
        l.category = catName_;
        l.group = groupName_;
        l.name = AccountNameForReport(a.name, o_.bShowQualifier);
        l.number = QString::number(p.account);
        QString desc = a.desc;
        desc.replace(QChar(0), u' ');
        l.desc = combined ? SymbolBeforeComma(desc) : desc.trimmed();
        l.quantity = b.quantity;
        l.price = b.price;
        l.base = b.base;
        l.value = v.value;
        l.income = b.income;
        l.fmt = a.fmt;
        l.mark = v.mark;
        l.taxCode = p.taxCode;
        l.code = a.code;
        l.acquired = a.dates[2];
        l.sold = a.dates[3];
        l.eval = a.dates[1];
        if (hasTypeColumns())
            for (int slot : SlotsOfFormat(J, a.fmt)) l.slots[size_t(slot)] = v.value;
        if (showsHoldingPeriod()) NameMissingAcquisition(r_, a);
        const Written w = writeRow(l);
        cat_.basis += w.base;
        cat_.value += w.value;
        cat_.income += w.income;
        const auto term = size_t(w.term >= 1 && w.term <= 3 ? w.term : 1);
        cat_.gain[term] += w.gain;
        cat_.termValue[term] += w.returnWeight1;
        cat_.termReturn[term] += w.returnWeight2;
        cat_.termBase[term] += w.base;
        for (size_t i = 0; i < w.slots.size(); ++i) cat_.slots[i] += w.slots[i];
        if (o_.bSymbolSubtotals && p.inRun) {
            for (size_t i = 0; i < w.slots.size(); ++i) run_.sums.slots[i] += w.slots[i];
            run_.quantity += b.quantity;
            run_.sums.basis += w.base;
            run_.sums.value += w.value;
            run_.sums.income += w.income;
            run_.sums.gain[size_t(w.term >= 1 && w.term <= 3 ? w.term : 1)] += w.gain;
            run_.fmt = a.fmt;
            run_.code = a.code;
            run_.price = b.price;
            run_.mark = v.mark;
            addRunDates(a);
        }
    }

    // Whether a holding's line shows what its acquisition date gives: the date, the holding term, the annualised
    // return.
    bool showsHoldingPeriod() const {
        const auto shows = [this](const ColumnRoles& k) {
            return k.dateAcquired > 0 || k.term > 0 || (k.pct > 0 && !o_.bPercentChange);
        };
        return shows(c_) || (Memory().twoRows && shows(Memory().lower));
    }

    // The earliest purchase and the latest sale of a symbol run.
    void addRunDates(const CachedAccount& a) {
        if (a.dates[2] != 0 && (run_.firstAcquired == 0 || DayOf(a.dates[2]) < DayOf(run_.firstAcquired)))
            run_.firstAcquired = a.dates[2];
        if (a.dates[3] != 0 && DayOf(a.dates[3]) > DayOf(run_.lastSold)) run_.lastSold = a.dates[3];
    }

    Run& r_;
    ColumnRoles& c_;
    const InvestmentOptions& o_;
    std::vector<QString> fmtNames_, taxCodes_;
    std::vector<Picked> picked_;
    double reportSum_ = 0, catBase_ = 0, groupBase_ = 0;
    std::map<long, double> catValue_, groupValue_;
    LevelSums cat_, grp_, grand_;
    SymbolRun run_;
    bool runSold_ = false;  // the open run's lots are sold ones (soldApart)
    std::map<long, std::vector<Activity>> activities_;
    TwelveMonth alCat_, alGroup_, alGrand_;
    bool catDiffers_ = false, groupDiffers_ = false;
    QString groupCaption_, catCaption_;
    // The option grants by state (1 to 5): shares, funds required and value; by state (0: all states) the security
    // of the grants whose shares are counted, and whether they are of more than one security.
    struct OptionSums {
        std::array<double, 6> shares{}, funds{}, value{};
        std::array<QString, 6> security;
        std::array<bool, 6> mixed{};
        void countSecurity(size_t k, const QString& key) {
            if (security[k].isEmpty()) security[k] = key;
            else if (security[k] != key) mixed[k] = true;
        }
    } options_;
    QString catName_, groupName_;
    bool rowFlag_ = false;
    long lastRow_ = 0;
};

}  // namespace

void PrintSecurities(Run& r) {
    GLOBAL.IActMode = 4;
    GLOBAL.IActFirstMth = 0;
    GLOBAL.IActLastMth = 12;
    if (!LoadInvestmentAccountCache(r)) {
        r.cancelled = true;
        return;
    }
    SecuritiesWalk(r).run();
}

}  // namespace investments
