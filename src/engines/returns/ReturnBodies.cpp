// The report bodies of the return engine: the summaries (one section per entity, for the family, per entity side by
// side, per year), the analysis row, the cash-flow list, the detail listing and the comparison with the benchmark
// indexes with its risk analysis.
#include <QDate>

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/CommonArea.h"
#include "app/DateTexts.h"
#include "app/FiscalCalendar.h"
#include "app/MessageBoxes.h"
#include "app/NumberHelpers.h"
#include "app/RegisterCaptions.h"
#include "app/RunScope.h"
#include "engines/returns/BenchmarkIndexFile.h"
#include "engines/returns/ReturnEngine.h"
#include "ledger/LegacyAccounts.h"
#include "ledger/LegacyPayees.h"
#include "platform/NumberFormat.h"
#include "report/QualifierPasses.h"
#include "report/ReportGridInterface.h"

namespace returns {

namespace {

using namespace report;

bool In(int J, std::initializer_list<int> list) { return std::find(list.begin(), list.end(), J) != list.end(); }
bool ThreePeriods(int J) { return In(J, {1, 2, 5, 11, 12, 13, 18, 19, 20}); }
bool EntityScope(int J) { return In(J, {1, 3, 4, 11, 13, 15, 16, 18, 19, 20}); }
int EndComponent(const RoiRun& r) { return r.kind == 1 ? sec::kEnd : inv::kEnd; }

// The columns noted for the "***" warnings.
struct Notes {
    std::vector<long> cols;
    void note(long col) {
        if (col > 0 && std::find(cols.begin(), cols.end(), col) == cols.end()) cols.push_back(col);
    }
    bool any() const { return !cols.empty(); }
};

void PutPercent(const RoiRun& r, long col, long row, double percent, Notes& excess) {
    if (col <= 0) return;
    SetCellPercentText(col, row, PercentText(r, percent));
    if (std::fabs(percent) > 1000) excess.note(col);
}

void PrintReturnWarning(const RoiRun& r, const Notes& excess) {
    if (!excess.any()) return;
    AddSpacerRow(r.c.entity, r.entityName);
    const long captionCol = In(r.J, {13, 14}) ? r.c.investment : r.c.label;
    const long row = AddRowText(captionCol, QStringLiteral("The rate of return indicates the data"));
    for (long col : excess.cols) {
        SetCellText(col, row, QStringLiteral("***"));
        SetCellBold(row, col, true);
    }
    AddRowText(captionCol, QStringLiteral("may be incomplete or contain errors!"));
}

// The period columns of the layout: (period, column) pairs, the total period last.
std::vector<std::pair<int, long>> PeriodColumns(const RoiRun& r) {
    const int n = r.acc.n;
    std::vector<std::pair<int, long>> out;
    if (ThreePeriods(r.J)) {
        out = {{1, r.c.month}, {2, r.c.qtd}};
    } else {
        for (int i = 1; i < n; ++i) out.push_back({i, r.c.firstPeriod > 0 ? r.c.firstPeriod + i - 1 : 0});
    }
    out.push_back({n, r.c.total});
    return out;
}

long NewRow(const RoiRun& r) {
    const long row = NextGridRow();
    SetCellText(r.c.entity, row, r.entityName);
    return row;
}

long CaptionRow(const RoiRun& r, long col, const QString& text) {
    const long row = NewRow(r);
    SetCellText(col, row, text);
    return row;
}

void AmountCells(const RoiRun& r, long row, const std::function<double(int)>& valueOf) {
    for (const auto& [k, col] : PeriodColumns(r))
        if (col > 0) SetCellAmountText(col, row, AmountText(r, valueOf(k)));
}

void UnderlineAmountCells(const RoiRun& r, long row) {
    for (const auto& [k, col] : PeriodColumns(r))
        if (col > 0) UnderlineCell(row, col);
}

void DoubleUnderlineAmountRow(const RoiRun& r) {
    const long row = NewRow(r);
    for (const auto& [k, col] : PeriodColumns(r))
        if (col > 0) DoubleUnderlineCellAbove(row, col);
}

void PrintCashFlowFromInvestment(const RoiRun& r) {
    const Accumulator& acc = r.acc;
    const long caption = NewRow(r);
    SetCellTextUnderlined(r.c.label, caption, QStringLiteral("Cash Flow from Investment"));
    std::vector<double> t(size_t(acc.n) + 1, 0.0);
    long last = caption;
    for (int comp = inv::kEarnedIncome; comp <= inv::kMgmtExp; ++comp) {
        last = CaptionRow(r, r.c.label, QStringLiteral("All ") + r.captions[size_t(comp)]);
        AmountCells(r, last, [&](int k) { return AllComponentSum(acc.comps[size_t(k)], comp); });
        for (int k = 1; k <= acc.n; ++k) t[size_t(k)] += AllComponentSum(acc.comps[size_t(k)], comp);
    }
    UnderlineAmountCells(r, last);
    const long net = CaptionRow(r, r.c.label, QStringLiteral("Net Cash Flow"));
    AmountCells(r, net, [&](int k) { return t[size_t(k)]; });
    DoubleUnderlineAmountRow(r);
}

void RoiComponentsOfReturn(const RoiRun& r) {
    if (!r.mem.componentsSection) return;
    const Accumulator& acc = r.acc;
    const long caption = NewRow(r);
    if (r.kind == 2) SetCellText(r.c.investment, caption, InvestmentName(r));
    SetCellTextUnderlined(r.c.label, caption,
                          r.kind == 2 ? QStringLiteral("Changes in Net Asset Value") : QStringLiteral("Components of Return"));
    std::vector<double> s(size_t(acc.n) + 1, 0.0);
    const int endC = EndComponent(r);
    long last = caption;
    bool unbalanced = false;
    Notes noted;
    for (int comp = 1; comp <= r.m; ++comp) {
        if (!PrintSub(r, comp)) continue;
        last = CaptionRow(r, r.c.label, r.captions[size_t(comp)]);
        AmountCells(r, last, [&](int k) { return acc.comps[size_t(k)][size_t(comp)]; });
        if (comp < endC)
            for (int k = 1; k <= acc.n; ++k) s[size_t(k)] += acc.comps[size_t(k)][size_t(comp)];
        if (comp == endC - 1) {
            // Every period the report shows is checked, the middle years and members of the multi-period layouts
            // too: a column whose components do not add up to its ending value gets its difference and its "***"
            // whichever column it is, since a check of the first two and the total alone would pass such a column
            // over in silence (a difference in one middle year can even cancel out in the total).
            for (int k = 1; k <= acc.n; ++k)
                if (!app::IsZeroAmt(acc.comps[size_t(k)][size_t(endC)] - s[size_t(k)])) unbalanced = true;
            if (unbalanced) {
                last = CaptionRow(r, r.c.label, QStringLiteral("Change in Account Balance"));
                SetCellBold(last, r.c.label, true);
                AmountCells(r, last, [&](int k) { return acc.comps[size_t(k)][size_t(endC)] - s[size_t(k)]; });
                for (const auto& [k, col] : PeriodColumns(r))
                    if (acc.comps[size_t(k)][size_t(endC)] - s[size_t(k)] != 0) noted.note(col);
            }
            UnderlineAmountCells(r, last);
        }
    }
    DoubleUnderlineAmountRow(r);
    if (unbalanced) {
        const long row = CaptionRow(r, r.c.label, QStringLiteral("Change in Acct Bal indicates the"));
        SetCellBold(row, r.c.label, true);
        for (long col : noted.cols) {
            SetCellText(col, row, QStringLiteral("***"));
            SetCellBold(row, col, true);
        }
        const long second = CaptionRow(r, r.c.label, QStringLiteral("components do not balance!"));
        SetCellBold(second, r.c.label, true);
        AddSpacerRow(r.c.entity, r.entityName);
    }
    if (r.kind == 2) PrintCashFlowFromInvestment(r);
}

void PrintReturnRows(const RoiRun& r, const std::vector<double>& rates, const std::vector<double>& dietz) {
    const Accumulator& acc = r.acc;
    const int n = acc.n;
    Notes excess;
    const long caption = NewRow(r);
    if (In(r.J, {13, 14})) {
        SetCellText(r.c.investment, caption, InvestmentName(r));
        SetCellBold(caption, r.c.investment, true);
    } else {
        SetCellTextUnderlined(r.c.label, caption, QStringLiteral("Return on Investment"));
    }
    const long mwr = CaptionRow(r, r.c.label, QStringLiteral("Money Weighted Return"));
    for (const auto& [k, col] : PeriodColumns(r)) PutPercent(r, col, mwr, dietz[size_t(k)], excess);
    if (acc.periods[size_t(n)].months >= 12) {
        const long annual = CaptionRow(r, r.c.label, QStringLiteral("Annualized Money Weighted Return"));
        for (const auto& [k, col] : PeriodColumns(r)) {
            if (ThreePeriods(r.J) && k != n) continue;
            if (acc.periods[size_t(k)].months < 12) continue;
            PutPercent(r, col, annual, rates[size_t(k)], excess);
        }
    }
    PrintReturnWarning(r, excess);
}

void PrintTimePeriod(const RoiRun& r) {
    const Accumulator& acc = r.acc;
    if (r.o.returnRows) AddSpacerRow(r.c.entity, r.entityName);
    const long caption = NewRow(r);
    SetCellTextUnderlined(r.c.label, caption, QStringLiteral("Time Period"));
    const long row = CaptionRow(r, r.c.label, QStringLiteral("Number of Months in Period"));
    for (const auto& [k, col] : PeriodColumns(r))
        if (col > 0) SetCellAmountText(col, row, platform::Format(acc.periods[size_t(k)].months, QStringLiteral("#")));
}

// The return and time-period rows, and the performance analysis below, only write cells: they raise no error of
// their own, so they have no error box of their own either. A failing grid write reaches the run's box (" with ZIV
// Reports"), whose Retry repeats the whole step; a box here could only offer to write the same rows twice.
void PrintRoiReturns(const RoiRun& r, const std::vector<double>& rates, const std::vector<double>& dietz) {
    if (r.o.returnRows) PrintReturnRows(r, rates, dietz);
    if (r.o.timePeriod && (!In(r.J, {13, 14}) || report::IsLastQualifierPass())) PrintTimePeriod(r);
}

void PrintPerformanceAnalysis(const RoiRun& r, const std::vector<double>& rates, const std::vector<double>& dietz) {
    const Accumulator& acc = r.acc;
    const int t = acc.n;
    const Components& c = acc.comps[size_t(t)];
    Notes excess;
    const long row = NewRow(r);
    SetCellText(r.c.investment, row, InvestmentName(r));
    double sum = 0;
    bool unbalanced = false;
    for (int comp = 1; comp <= r.m; ++comp) {
        if (comp < inv::kEnd) {
            SetCellAmountText(r.c.firstComponent + comp - 1, row, AmountText(r, c[size_t(comp)]));
            sum += c[size_t(comp)];
        } else if (comp == inv::kEnd) {
            SetCellAmountText(r.c.firstComponent + comp, row, AmountText(r, c[inv::kEnd]));
        } else {
            SetCellAmountText(r.c.firstComponent + comp, row, AmountText(r, AllComponentSum(c, comp)));
        }
        if (comp == inv::kEnd - 1 && !app::IsZeroAmt(c[inv::kEnd] - sum)) {
            unbalanced = true;
            SetCellAmountText(r.c.balanceCheck, row, AmountText(r, c[inv::kEnd] - sum));
            SetColumnHidden(r.c.balanceCheck, false);
        }
    }
    PutPercent(r, r.c.month, row, dietz[1], excess);
    PutPercent(r, r.c.qtd, row, dietz[2], excess);
    PutPercent(r, r.c.total, row, dietz[size_t(t)], excess);
    // The money-weighted rate is already an annual rate: it is shown as it is.
    if (acc.periods[size_t(t)].months >= 12) {
        PutPercent(r, r.c.annualIrr, row, rates[size_t(t)], excess);
        SetColumnHidden(r.c.annualIrr, false);
    } else {
        SetColumnHidden(r.c.annualIrr, true);
    }
    if (unbalanced) {
        const long b = CaptionRow(r, r.c.investment, QStringLiteral("Components do not balance!"));
        SetCellText(r.c.balanceCheck, b, QStringLiteral("***"));
    }
    if (excess.any()) {
        const long w = CaptionRow(r, r.c.investment, QStringLiteral("Data may contain errors!"));
        for (long col : excess.cols) {
            SetCellText(col, w, QStringLiteral("***"));
            SetCellBold(w, col, true);
        }
    }
}

void RoiCashFlowReport(const RoiRun& r, const std::vector<double>& rates) {
    const int p = r.acc.n;
    const int count = r.calcs.TvEventCount(p);
    if (count == 0) {
        CaptionRow(r, r.c.cashEvent, QStringLiteral("No Data for report"));
        return;
    }
    // The events in date order (the beginning value first), so that a spreadsheet's XIRR over the rows starts at
    // the earliest date.
    struct Event {
        QString name;
        QDate date;
        double amount = 0;
    };
    std::vector<Event> events(static_cast<size_t>(count), Event{});
    for (int i = 0; i < count; ++i) r.calcs.TvGetEvent(p, i, events[size_t(i)].name, events[size_t(i)].date, events[size_t(i)].amount);
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.date < b.date; });
    long first = 0, last = 0;
    for (int i = 0; i < count; ++i) {
        const QString& name = events[size_t(i)].name;
        const QDate& date = events[size_t(i)].date;
        const double amount = events[size_t(i)].amount;
        const long row = NewRow(r);
        if (i == 0) first = row;
        last = row;
        SetCellText(r.c.cashEvent, row, name);
        // The dates keep their four-digit years whatever the desktop's short date drops: a cash flow read beside
        // the XIRR spans decades. The events are made above as "invest" or "return" only, so no other name can come.
        SetCellDate(r.c.cashDate, row, date.toString(QStringLiteral("MM/dd/yyyy")), date);
        const bool invest = name.compare(QStringLiteral("invest"), Qt::CaseInsensitive) == 0;
        SetCellAmountText(r.c.cashAmount, row, platform::Format(invest ? -amount : amount, QStringLiteral("#,##0.00")));
    }
    Notes excess;
    const long annual = CaptionRow(r, r.c.cashEvent, QStringLiteral("Annualized Money Weighted Return"));
    PutPercent(r, r.c.cashPercent, annual, rates[size_t(p)], excess);
    const long xirr = CaptionRow(r, r.c.cashEvent, QStringLiteral("XIRR"));
    SetCellFormula(r.c.cashPercent, xirr, XirrFormula(r, first, last));
    PrintReturnWarning(r, excess);
}

// The periods of a summary body: Month, Qtr-to-Date and Cumulative; one per entity and the total; one per year
// file (the latest first) and the total.
void FillPeriodTable(RoiRun& r) {
    Accumulator& acc = r.acc;
    const int n = acc.n;
    FillPeriod(acc.periods[size_t(n)], r.fromMonth, r.toMonth);
    if (ThreePeriods(r.J)) {
        FillPeriod(acc.periods[1], r.toMonth, r.toMonth);
        // The quarter of the to period, never before the from month.
        const int quarterStart = std::max(r.toMonth - (r.toPeriod - 1) % 3, r.fromMonth);
        FillPeriod(acc.periods[2], quarterStart, r.toMonth);
    } else if (r.J == 6) {
        for (int k = 1; k < n; ++k) acc.periods[size_t(k)] = acc.periods[size_t(n)];
    } else {
        const int startOffset = app::CalMonthFromFiscalMonth(1) - 1;
        const int lastFile = int(std::floor(double(r.toMonth - startOffset) / 12.0));
        for (int y = 1; y < n; ++y) {
            const int fileFirst = (lastFile - y + 1) * 12 + startOffset;
            FillPeriod(acc.periods[size_t(y)], std::max(fileFirst, r.fromMonth), std::min(fileFirst + 11, r.toMonth));
        }
    }
}

}  // namespace

QString ExportCellName(long col, long row) {
    QString letters;
    for (long c = col; c > 0; c = (c - 1) / 26) letters.prepend(QChar(u'A' + int((c - 1) % 26)));
    return letters + QString::number(row + 1);
}

QString XirrFormula(const RoiRun& r, long firstRow, long lastRow) {
    const QString amount = ExportCellName(r.c.cashAmount, firstRow) + QLatin1Char(':') +
                           ExportCellName(r.c.cashAmount, lastRow);
    const QString dates = ExportCellName(r.c.cashDate, firstRow) + QLatin1Char(':') +
                          ExportCellName(r.c.cashDate, lastRow);
    // The empty third argument leaves the spreadsheet its own starting guess.
    return QStringLiteral("=XIRR(") + amount + QLatin1Char(',') + dates + QStringLiteral(",)*100");
}

void RoiSummaryBody(RoiRun& r) {
    const int J = r.J;
    const bool scopeStart = EntityScope(J) ? app::IsFirstEntityYear() : app::IsFirstRunStep();
    const bool scopeEnd = EntityScope(J) ? app::IsLastEntityYear() : app::IsLastRunStep();
    if (scopeStart) {
        int n = 3;
        if (J == 6) n = std::max(app::GetRunEntityCount(), 1) + 1;
        else if (In(J, {7, 14, 17})) n = std::max(YearFilesInRange(r), 1) + 1;
        r.acc.reset(n);
        r.calcs.TvCreateCalculations(n, r.ctx.entityOrFamilyName);
        FillPeriodTable(r);
        r.mem.chosenAccounts = 0;
        r.mem.namePrefix.clear();
        r.mem.headingPlaces.assign(size_t(n) + 1, 0);
        r.mem.yearStartMonth = app::CalMonthFromFiscalMonth(1);
    }
    const int place = YearFilePlace(r);
    std::vector<int> allowed;
    if (J == 6) {
        const int e = std::clamp(app::GetRunEntityIdx(), 1, std::max(r.acc.n - 1, 1));
        allowed = {e, r.acc.n};
        // The member's ownership at the end of its part of the range: the to period in the year file that holds
        // the end, else the last period of the latest year file of the range it has.
        int& taken = r.mem.headingPlaces[size_t(e)];
        if (taken == 0 || (place != 0 && place < taken)) {
            QString heading = r.entityName;
            if (place != 0) {
                const QString own = r.ownership[size_t(place == 1 ? std::clamp(r.toPeriod, 1, 12) : 12)].trimmed();
                if (!own.isEmpty()) heading += QStringLiteral(" (") + own + QLatin1Char(')');
                taken = place;
            }
            SetColumnHeader(r.c.firstPeriod + e - 1, heading);
        }
    }
    // Every year file of the range reads its accounts, on the three-period and consolidating reports too (not only
    // those that hold the start or the end): the flows of a year file are classified by that year's accounts, so an
    // account opened in a middle year is known there, and a member's change of share is found in every month.
    if (place != 0) {
        if (In(J, {7, 14, 17}) && r.c.firstPeriod > 0 && place < r.acc.n &&
            app::CalMonthFromFiscalMonth(1) == r.mem.yearStartMonth)
            SetColumnHeader(r.c.firstPeriod + place - 1, app::FiscalYearText(GLOBAL.sCalendar));
        if (!ReadAccountValues(r, allowed)) return;
        if (!WalkTransactions(r, allowed, false)) return;
    }
    if (!scopeEnd) return;
    AddBeginEndEvents(r);
    if (MemberWithoutInvestment(r) || !HasReturnsToPrint(r, 1, r.acc.n)) return;
    RoiComponentsOfReturn(r);
    std::vector<double> rates, dietz;
    SecCalcROI(r, rates, dietz);
    // Only the summary reports of the catalogue (1, 5, 6, 7, 11, 13, 14, 17 to 20) reach this body (the entry sends
    // the others to their own), so no report number here is without its closing part.
    if (J == 18) PrintPerformanceAnalysis(r, rates, dietz);
    else if (J == 19 || J == 20) RoiCashFlowReport(r, rates);
    else PrintRoiReturns(r, rates, dietz);
    AddSpacerRow(r.c.entity, r.entityName);
}

// ---- detail reports

void AddDetailRow(RoiRun& r, long journal, const QDate& date, int16_t dateWord, long checkNo, long payee, int period,
                  long account, double amount, int component) {
    if (component == 0 || app::IsZeroAmt(amount)) return;
    ++r.mem.detailRows;
    const long row = NewRow(r);
    const RoiColumns& c = r.c;
    SetCellText(c.journal, row, AccountNameOf(r, journal));
    SetCellText(c.journalNo, row, platform::Format(double(journal), QStringLiteral("#,###")));
    SetCellText(c.monthNo, row, platform::Format(period, QStringLiteral("#")));
    QString line;
    app::RegisterCaptionLine(AccountCodeOf(r, journal), line);
    app::RegisterCaptions captions;
    app::SplitRegisterCaptions(line, captions);
    SetCellText(c.id, row, app::CheckNumberText(checkNo, captions));
    SetCellText(c.date, row, dateWord != 0 ? app::DateWordText(dateWord) : date.toString(QStringLiteral("MMM d yy")));
    SetCellText(c.payee, row, CachedPayeeName(r, int32_t(payee), r.ctx.year).trimmed());
    if (payee >= 0) SetCellText(c.payeeNo, row, platform::Format(double(payee), QStringLiteral("#,###")));
    SetCellText(c.account, row, AccountNameOf(r, account));
    SetCellText(c.accountNo, row, platform::Format(double(account), QStringLiteral("#,###")));
    const int comp = std::abs(component);
    const double value = (component < 0 ? -amount : amount) / 100.0;
    if (r.kind == 2 && comp == inv::kPseudo) {
        SetCellNumber(c.firstComponent + inv::kCapitalWithdrawals - 2, row, -value);
        SetCellNumber(c.firstComponent + inv::kUnrealized - 2, row, value);
        return;
    }
    SetCellNumber(c.firstComponent + comp - 2, row, value);
}

void AddShareChangeRow(RoiRun& r, long account, const QDate& date, int period, double amount, int component) {
    if (app::IsZeroAmt(amount)) return;
    ++r.mem.detailRows;
    const long row = NewRow(r);
    const RoiColumns& c = r.c;
    SetCellText(c.journal, row, AccountNameOf(r, account));
    SetCellText(c.journalNo, row, platform::Format(double(account), QStringLiteral("#,###")));
    SetCellText(c.monthNo, row, platform::Format(period, QStringLiteral("#")));
    SetCellText(c.date, row, date.toString(QStringLiteral("MMM d yy")));
    SetCellText(c.payee, row, QStringLiteral("Change of ownership share"));
    SetCellNumber(c.firstComponent + component - 2, row, amount / 100.0);
}

void RoiDetailReport(RoiRun& r) {
    if (app::IsFirstRunStep()) {
        r.acc.reset(3);
        r.calcs.TvCreateCalculations(3, r.ctx.entityOrFamilyName);
        FillPeriodTable(r);
    }
    // The total rows of a member add its own flows: what the run had gathered before it is taken off.
    Components& before = r.mem.entityBefore;
    if (app::IsFirstEntityYear()) before = r.acc.comps[3];
    if (YearFilePlace(r) != 0) {
        const long rowsBefore = r.mem.detailRows;
        if (!ReadAccountValues(r, {}, true)) return;
        if (!WalkTransactions(r, {}, true)) return;
        Components own{};
        bool anyOwn = false;
        for (int comp = 2; comp <= r.m; ++comp) {
            own[size_t(comp)] = r.acc.comps[3][size_t(comp)] - before[size_t(comp)];
            if (!app::IsZeroAmt(own[size_t(comp)])) anyOwn = true;
        }
        // A member with nothing to report has no total row.
        if (HasReturnsToPrint(r, 1, 3) && (r.mem.detailRows > rowsBefore || anyOwn)) {
            const long total = NewRow(r);
            const long firstCol = r.c.firstComponent, lastCol = r.c.firstComponent + r.m - 2;
            if (total > 1) UnderlineCells(total - 1, firstCol, lastCol);
            SetCellText(r.c.payee, total, QStringLiteral("Total"));
            for (int comp = 2; comp <= r.m; ++comp)
                SetCellNumber(r.c.firstComponent + comp - 2, total, own[size_t(comp)] / 100.0);
            const long after = NewRow(r);
            MarkTotalRow(total);
            for (long col = firstCol; col <= lastCol; ++col) DoubleUnderlineCellAbove(after, col);
        }
    }
    if (app::IsLastRunStep()) AddBeginEndEvents(r);
}

}  // namespace returns
