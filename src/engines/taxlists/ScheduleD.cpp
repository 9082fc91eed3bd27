// Schedule D: the sales of capital assets of the fiscal year by holding term, split into the periods of the years
// whose rates changed within the year, with their totals (report 5); and the same sales as the 14-column import
// grid of a tax-preparation program (report 7), which the report window saves or exports like any report.
#include <algorithm>
#include <array>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/Hourglass.h"
#include "app/MessageBoxes.h"
#include "app/NumberHelpers.h"
#include "app/TaxCodes.h"
#include "engines/taxlists/LayoutColumns.h"
#include "engines/taxlists/TaxLines.h"
#include "platform/NumberFormat.h"
#include "report/ReportGridInterface.h"

namespace taxlists {

using namespace report;

namespace {


// Sums at three levels use this type: a period, a holding term and the whole schedule. The amounts
// are unrounded hundredths, so each display rounds first and then divides by 100.
struct Triple {
    double proceeds = 0, basis = 0, gain = 0;
    Triple& operator+=(const Triple& o) {
        proceeds += o.proceeds;
        basis += o.basis;
        gain += o.gain;
        return *this;
    }
};

long Day(int y, int m, int d) { return app::DayNumberOfDate(QDate(y, m, d)); }

const long kMay7_1997 = Day(1997, 5, 7), kJul28_1997 = Day(1997, 7, 28), kJan1_1998 = Day(1998, 1, 1);
const long kJul28_1998 = Day(1998, 7, 28), kMay6_2003 = Day(2003, 5, 6);

enum Term { kShort = 0, kLong = 1, kMid = 2 };

QString TermName(int term) {
    switch (term) {
    case kShort: return QStringLiteral("Short");
    case kLong: return QStringLiteral("Long");
    case kMid: return QStringLiteral("Mid");
    default: return platform::StrNum(term);
    }
}

QString TermCaption(int term) { return u' ' + TermName(term) + QStringLiteral("-Term Capital Gains and Losses"); }

QString PeriodName(int n) {
    switch (n) {
    case 1: return QStringLiteral("before May 7, 1997");
    case 2: return QStringLiteral("May 7 thru Jul 28, 1997");
    case 3: return QStringLiteral("after Jul 28, 1997");
    case 4: return QStringLiteral("before May 6, 2003");
    case 5: return QStringLiteral("after May 5, 2003");
    default: return QStringLiteral("Sec#") + platform::StrNum(n);
    }
}

// The five periods join without gap or overlap: a sale on 28 July 1997 is in period 2, one on the
// next day in period 3, and one on 6 May 2003 in period 5. Period 0 takes the default and accepts
// every day.
bool InPeriod(int n, long sale) {
    switch (n) {
    case 1: return sale < kMay7_1997;
    case 2: return sale >= kMay7_1997 && sale <= kJul28_1997;
    case 3: return sale > kJul28_1997 && sale <= kJul28_1998;
    case 4: return sale > kJul28_1998 && sale < kMay6_2003;
    case 5: return sale >= kMay6_2003;
    default: return true;
    }
}

// Gate for reading the two date words of an account: an account whose format is not listed stays
// out of Schedule D even when its date words are filled.
bool CarriesDates(int fmt) {
    return (fmt >= 6 && fmt <= 13) || fmt == 18 || (fmt >= 20 && fmt <= 22) || (fmt >= 26 && fmt <= 28) || fmt == 30 ||
           fmt == 32 || fmt == 34 || fmt == 43 || (fmt >= 45 && fmt <= 52);
}

long FiscalYearStartDay() {
    static const QString months = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec");
    // The position in the packed month string gives the month number: Apr is found at 9, and 9 / 3
    // + 1 is 4. A calendar name that matches nothing gives -1 and falls back to January.
    const qsizetype at = months.indexOf(GLOBAL.sCalendar.left(3), 0, Qt::CaseInsensitive);
    return Day(app::FiscalYearNumber(), at < 0 ? 1 : int(at) / 3 + 1, 1);
}

long AsOfDay(const Step& s) {
    const int P = s.ctx.period;
    // Without a period of 1 to 12 and an as-of month there is no date to build, and the result is
    // 0.
    if (P < 1 || P > 12 || s.asOfMonth < 1) return 0;
    // The as-of caption names the as-of month's real last day.
    const QDate first(s.asOfYear, s.asOfMonth, 1);
    return app::DayNumberOfDate(first.addDays(first.daysInMonth() - 1));
}

QString SlashedDate(int16_t word) {
    const QDate d = app::DateWordToDate(word);
    return word == 0 || !d.isValid() ? QString() : d.toString(QStringLiteral("MM/dd/yy"));
}

// The sums take each sale's unrounded amounts; every line and every total is rounded once, where it is shown.
void PrintScheduleDLine(Step& s, const CachedAccount& a, const QString& acquired, const QString& sold, Triple& sums) {
    // Added before the test for account lines below, so the totals are complete when only totals
    // are printed. amounts[1] is the proceeds and amounts[0] the basis.
    sums += Triple{a.amounts[1], a.amounts[0], a.amounts[1] - a.amounts[0]};
    const double proceeds = TaxAmountRounded(s, a.amounts[1]);
    const double basis = TaxAmountRounded(s, a.amounts[0]);
    // The gain is rounded from the exact difference and not taken from the two rounded figures, so
    // a line need not add up: with rounding to whole units, 10.40 less 5.60 shows as 10, 6 and 5.
    const double gain = TaxAmountRounded(s, a.amounts[1] - a.amounts[0]);
    if (!s.t.accounts) return;
    const long row = NewTaxRow(s);
    const ColumnRoles& c = s.col;
    if (c.quantity > 0) PutCellTextRight(c.quantity, row, app::QuantityText(a.amounts[3], int16_t(a.fmt)));
    SetCellText(c.text, row, TaxAccountText(s, a));
    // Report 7 builds its dates from the raw date words in one fixed form; otherwise the texts
    // that app::CapGainHoldingTerm supplied are shown.
    const bool slashed = s.JTITLE == 7;
    SetCellText(c.acquired, row, slashed ? SlashedDate(a.dates[2]) : acquired.trimmed());
    SetCellText(c.sold, row, slashed ? SlashedDate(a.dates[3]) : sold.trimmed());
    SetCellNumber(c.proceeds, row, proceeds / 100.0);
    SetCellNumber(c.basis, row, basis / 100.0);
    SetCellNumber(c.gain, row, gain / 100.0);
    SetCellText(c.amtCode, row, QStringLiteral("1"));
}

// Tests one chart entry for the running term section and period; true when its sale was printed.
bool ScheduleDAccountLine(Step& s, long entry, int term, int period, bool divided, long asOf, long fyStart,
                          Triple& sums) {
    const auto at = size_t(entry);
    const int code = s.ctx.chart.ICOAIdxTax[at];
    if (s.ctx.chart.ICOAIdxType[at] != 4 || !(code == 83 || code == 86 || code == 127 || code == 128)) return false;
    if (s.ctx.chart.lCOAIdxCode[at] < 0 || s.ctx.chart.lCOAIdxCode[at] > 19999) return false;
    const CachedAccount* cached = s.cached(s.ctx.chart.lCOAIdxRec[at]);
    if (!cached) return false;
    // The sign change goes into a local copy, so the cached account keeps its amounts for the next
    // term and period, which test the same entry again.
    const CachedAccount a = FlipCreditSigns(*cached);
    // A sale date is required, but an acquisition date may be missing: a zero dates[2] passes the
    // checks below and is left to app::CapGainHoldingTerm.
    if (!CarriesDates(a.fmt) || a.dates[3] == 0) return false;
    const long acquiredDay = a.dates[2] != 0 ? app::DayNumberOfDateWord(a.dates[2]) : 0;
    if (a.dates[2] != 0 && acquiredDay > asOf) return false;
    const long saleDay = app::DayNumberOfDateWord(a.dates[3]);
    if (saleDay > asOf) return false;
    // A sale belongs to the year when it was sold in it or acquired in it. The second case keeps a
    // short sale covered later: with a year from 1 January 2003, a sale of 20 December 2002
    // acquired on 10 January 2003 is listed.
    if (!(saleDay >= fyStart || (a.dates[2] != 0 && acquiredDay >= fyStart))) return false;
    if (!MatchesQualifier(s, a.name)) return false;
    if (divided && !InPeriod(period, saleDay)) return false;
    int holding = 0;
    long purchaseDay = 0, soldDay = 0;
    QString acquiredText, soldText;
    app::CapGainHoldingTerm(a.dates[2], a.dates[3], holding, purchaseDay, soldDay, acquiredText, soldText, code);
    const bool belongs = (term == kShort && holding == app::kTermShort) || (term == kMid && holding == app::kTermMid) ||
                         (term == kLong && holding == app::kTermLong);
    app::PleaseWaitRefresh();
    if (!belongs) return false;
    PrintScheduleDLine(s, a, acquiredText, soldText, sums);
    return true;
}

// The total row of a period or term when tax totals are on; the sums are cleared in any case. The row, or 0.
long PrintScheduleDTotal(Step& s, const QString& text, Triple& sums) {
    long row = 0;
    if (s.t.totals) {
        // The last row has to be read before NewTaxRow, because the underline belongs beneath the
        // last line above the total and not beneath the total itself.
        const long last = GetUsedRowCount();
        for (long col : {s.col.proceeds, s.col.basis, s.col.gain}) UnderlineCell(last, col);
        row = NewTaxRow(s);
        SetCellText(s.col.text, row, text);
        SetCellNumber(s.col.proceeds, row, TaxAmountRounded(s, sums.proceeds) / 100.0);
        SetCellNumber(s.col.basis, row, TaxAmountRounded(s, sums.basis) / 100.0);
        SetCellNumber(s.col.gain, row, TaxAmountRounded(s, sums.gain) / 100.0);
    }
    // The caller's sums are emptied through the reference, so a caller has to add them to the next
    // level before it calls.
    sums = {};
    return row;
}

// Walks the accounts once for each rate period of one holding term. When Progress asks to stop, it
// returns at once, without a term total and without adding to scheduleSums.
void PrintScheduleDTerm(Step& s, int term, Triple& scheduleSums) {
    const long asOf = AsOfDay(s);
    const long fyStart = FiscalYearStartDay();
    if (term == kMid && asOf < kMay7_1997) return;
    Triple termSums;
    if (s.t.headings) {
        const long row = NewTaxRow(s);
        MarkNotTotalledRow(row);
        SetCellTextUnderlined(s.col.text, row, TermCaption(term));
    }
    std::vector<int> periods;
    bool divided = true;
    // The order of the tests matters. The year 2003 as of December starts before 6 May 2003 and
    // ends after it, so it must reach the second test and get periods 4 and 5; the third would
    // leave it undivided. A calendar year 2000 gets the single period 0, and 1997 gets 1, 2 and 3.
    if (fyStart >= kMay6_2003) {
        periods = {0};
        divided = false;
    } else if (asOf >= kMay6_2003) {
        periods = {4, 5};
    } else if (fyStart >= kJan1_1998) {
        periods = {0};
        divided = false;
    } else {
        periods = {1, 2, 3};
    }
    if (divided) {
        if (term == kMid) periods.erase(std::remove(periods.begin(), periods.end(), 1), periods.end());
        // With the as-of date still in period 1 there is nothing to split. Clearing divided drops
        // the period total and the numbering in the caption.
        if (asOf < kMay7_1997) {
            periods = {1};
            divided = false;
        } else if (asOf <= kJul28_1997) {
            periods.erase(std::remove(periods.begin(), periods.end(), 3), periods.end());
        }
    }
    const QString caption = TermCaption(term);
    const long limit = s.walkLimit;
    const bool byChart = s.t.scheduleDChart;
    for (size_t p = 0; p < periods.size(); ++p) {
        const int period = periods[p];
        Triple sums;
        bool printed = false;
        // Schedule D reads its amounts under a setting of its own, which replaces the one
        // PrintTaxReport made, so it has to precede the first account.
        SetAmountMonths(s, 2, 1, s.ctx.period);
        const QString text = divided ? caption + QStringLiteral(" ") + platform::StrNum(period) + QStringLiteral(" of ") +
                                           platform::StrNum(periods.back())
                                     : caption;
        if (byChart) {
            for (long i = 1; i <= limit; ++i) {
                // The call has to stand left of the ||: with printed first, the first sale found
                // would suppress all further calls and leave later sales out of lines and totals.
                printed = ScheduleDAccountLine(s, i, term, period, divided, asOf, fyStart, sums) || printed;
                if (Progress(s, text, double(i) * 100.0 / double(std::max<long>(limit, 1)))) return;
            }
        } else {
            // Element 0 holds the count and the accounts follow from 1; an empty list counts as
            // none.
            const long n = s.ctx.chart.lActIdx.empty() ? 0 : s.ctx.chart.lActIdx[0];
            for (long i = 1; i <= n; ++i) {
                const long account = std::abs(s.ctx.chart.lActIdx[size_t(i)]);
                long entry = 0;
                // The first matching chart entry is taken. Entries count from 1, so 0 can stand
                // for not found, and such an account is passed over.
                for (long e = 1; e <= s.chartCount(); ++e)
                    if (s.ctx.chart.ICOAIdxType[size_t(e)] == 4 && s.ctx.chart.lCOAIdxRec[size_t(e)] == account) {
                        entry = e;
                        break;
                    }
                if (entry > 0) printed = ScheduleDAccountLine(s, entry, term, period, divided, asOf, fyStart, sums) || printed;
                if (Progress(s, text, double(i) * 100.0 / double(std::max<long>(n, 1)))) return;
            }
        }
        termSums += sums;
        if (divided && printed) {
            const long row = PrintScheduleDTotal(s, QStringLiteral("Total ") + PeriodName(period), sums);
            // Without account lines the period totals are the detail of the term, so they are
            // marked as subtotals only when lines stand above them.
            if (row > 0 && s.t.accounts) MarkSubtotalRow(row);
            if (p + 1 < periods.size() && s.t.totals) AddSpacerRow(s.col.entity, s.entityTitle);
        }
    }
    scheduleSums += termSums;
    const long row = PrintScheduleDTotal(s, QStringLiteral("Total ") + TermName(term) + QStringLiteral("-term"), termSums);
    if (row > 0) {
        if (s.t.accounts || divided) MarkSubtotalRow(row);
        for (long col : {s.col.proceeds, s.col.basis, s.col.gain}) UnderlineCell(row, col);
    }
}

}  // namespace

// Carries one set of sums through the terms and stops after a term that leaves a status other than
// 0, so an interrupted report shows no overall total.
void PrintScheduleD(Step& s) {
    const long fyStart = FiscalYearStartDay();
    Triple sums;
    PrintScheduleDTerm(s, kShort, sums);
    if (s.status != 0) return;
    if (fyStart < kJan1_1998) {
        if (s.t.totals) AddSpacerRow(s.col.entity, s.entityTitle);
        PrintScheduleDTerm(s, kMid, sums);
        if (s.status != 0) return;
    }
    if (s.t.totals) AddSpacerRow(s.col.entity, s.entityTitle);
    PrintScheduleDTerm(s, kLong, sums);
    if (s.status != 0) return;
    // The import grid of report 7 gets no overall total. Report 5 gets one whatever the total
    // setting is, as do reports 6 and 8, which run this form with JTITLE 5.
    if (s.JTITLE == 5) {
        const long row = NewTaxRow(s);
        SetCellText(s.col.text, row, QStringLiteral("TOTAL CAPITAL GAINS"));
        SetCellNumber(s.col.proceeds, row, TaxAmountRounded(s, sums.proceeds) / 100.0);
        SetCellNumber(s.col.basis, row, TaxAmountRounded(s, sums.basis) / 100.0);
        SetCellNumber(s.col.gain, row, TaxAmountRounded(s, sums.gain) / 100.0);
        if (s.t.totals || s.t.accounts) MarkSubtotalRow(row);
        // One more row is needed because the double line under the total is drawn at the top of
        // the row below it.
        const long below = NewTaxRow(s);
        MarkTotalRow(row);
        for (long col : {s.col.proceeds, s.col.basis, s.col.gain}) DoubleUnderlineCellAbove(below, col);
    } else if (s.JTITLE != 7) {
        app::PlainBox(QStringLiteral("Invalid Jtitle(") + platform::StrNum(s.JTITLE) + QStringLiteral(" for  SchD"));
    }
}

// Works in two ways: a row above 0 gets the titles as cells, and row 0 sets the grid's column
// headers. The column roles in s.col must be set up before the call.
void ScheduleDColumnTitles(const Step& s, long row) {
    const ColumnRoles& c = s.col;
    const bool caption = row > 0;
    const std::array<std::pair<long, QString>, 7> titles = {{
        {c.quantity, QStringLiteral("Quantity")},
        {c.text, QStringLiteral("Asset")},
        {c.acquired, caption ? QStringLiteral("Acquired") : QStringLiteral("Date Acquired")},
        {c.sold, caption ? QStringLiteral("Sold") : QStringLiteral("Date Sold")},
        {c.proceeds, QStringLiteral("Proceeds")},
        {c.basis, QStringLiteral("Tax Basis")},
        {c.gain, QStringLiteral("Gain/Loss")},
    }};
    if (!caption) SetColumnHeader(c.entity, QStringLiteral("Entity"));
    for (const auto& [col, text] : titles) {
        if (col < 1) continue;
        if (caption) SetCellTextCenteredUnderlined(col, row, text);
        else SetColumnHeader(col, text);
    }
}

namespace {

bool WithAccountLines(const Step& s) { return s.t.accounts; }

// Report 5 from the entity column on; the captions are ScheduleDColumnTitles's (the all-forms reports write them
// in a row). Without account lines the quantity and dates have nothing to show.
const std::vector<LayoutColumn> kScheduleDColumns = {
    {&ColumnRoles::entity, nullptr, 12},
    {&ColumnRoles::quantity, nullptr, 0, ColumnFormat::Text, WithAccountLines},
    {&ColumnRoles::text, nullptr, 255, ColumnFormat::Left},
    {&ColumnRoles::acquired, nullptr, 0, ColumnFormat::Date, WithAccountLines},
    {&ColumnRoles::sold, nullptr, 0, ColumnFormat::Date, WithAccountLines},
    {&ColumnRoles::proceeds, nullptr, 0, ColumnFormat::Amount},
    {&ColumnRoles::basis, nullptr, 0, ColumnFormat::Amount},
    {&ColumnRoles::gain, nullptr, 0, ColumnFormat::Amount},
};

// Report 7, the import grid, from the column after the entity column on; its captions stand in a row of the report.
const std::vector<LayoutColumn> kScheduleDImportColumns = {
    {nullptr, "TSJ"},
    {&ColumnRoles::text, "Description", 255, ColumnFormat::Left},
    {&ColumnRoles::proceeds, "Sales Price", 0, ColumnFormat::Amount},
    {&ColumnRoles::basis, "Cost or Other Basis", 0, ColumnFormat::Amount},
    {nullptr, "Accountant Gain / Loss - Override"},
    {&ColumnRoles::acquired, "Date Acquired", 0, ColumnFormat::Date},
    {&ColumnRoles::sold, "Date Sold", 0, ColumnFormat::Date},
    {nullptr, "Term Code"},
    {nullptr, "Federal Tax Withheld"},
    {nullptr, "FS"},
    {nullptr, "State"},
    {&ColumnRoles::amtCode, "AMT Code"},
    {nullptr, "Code"},
    {nullptr, "Dual Status Stmt"},
};

}  // namespace

void SetPropTaxSchD(Step& s, long k) {
    if (s.JTITLE != 5)
        app::PlainBox(QStringLiteral("Invalid JTITLE") + platform::StrNum(s.JTITLE) + QStringLiteral(" for SetPropTaxSchD"));
    SetColumnCount(k + long(kScheduleDColumns.size()) - 1);
    SetUpLayoutColumns(s, k, kScheduleDColumns, WhenHidden::Bare);
    ScheduleDColumnTitles(s, 0);
}

void SetPropTaxSchD_CCH(Step& s, long k) {
    if (s.JTITLE != 7)
        app::PlainBox(QStringLiteral("Invalid JTITLE") + platform::StrNum(s.JTITLE) +
                      QStringLiteral(" for SetPropTaxSchD_CCH"));
    const long columns = long(kScheduleDImportColumns.size());
    // The entity column stands at k and the 14 import columns follow it, so there is no minus one
    // here: k = 1 gives 15.
    SetColumnCount(k + columns);
    SetUpLayoutColumns(s, k, {kEntityColumn}, WhenHidden::DropRole);
    SetUpLayoutColumns(s, k + 1, kScheduleDImportColumns, WhenHidden::DropRole, Captions::Row);
    // The caption rows of the import layout, once at the top of the report.
    AddRowText(k + 1, QStringLiteral("ID:") + s.ctx.entityOrFamilyName);
    long row = AddRowText(k + 1, QStringLiteral("Gains and Losses - Stock, Securites, Other Trans"));
    SetCellBold(row, k + 1, true);
    AddSpacerRow(s.col.entity, QString());
    row = AddRowText(k + 1, QStringLiteral("Stock, Securites, Other Trans"));
    SetCellBold(row, k + 1, true);
    AddSpacerRow(s.col.entity, QString());
    // Heading cells: centred, underlined, and wrapped where a caption is wider than its column (the grid wraps
    // also when no entity column put its heading through the same call).
    row = NextGridRow();
    WriteCaptionRow(k + 1, kScheduleDImportColumns, row);
    // Starts at column 1 and not at k, so columns left of the entity column are bold in this row
    // too.
    for (long col = 1; col <= k + columns; ++col) SetCellBold(row, col, true);
}

}  // namespace taxlists
