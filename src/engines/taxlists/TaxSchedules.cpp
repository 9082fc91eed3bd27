// Schedules C, E and F, the passive activity report, the working-interest schedule and the working-interest summary
// by property.
#include <algorithm>
#include <array>
#include <vector>

#include "app/Hourglass.h"
#include "engines/taxlists/LayoutColumns.h"
#include "engines/taxlists/TaxLines.h"
#include "pickers/AccountQualifiers.h"
#include "report/ReportGridInterface.h"

namespace taxlists {

using namespace report;

namespace {


// The section's total when it showed anything.
void CloseSection(Step& s, Section& sec) {
    // Callers read sec.sums after this returns, also for a section that showed nothing, so closing
    // has to leave the sums as they stand.
    if (sec.started) PrintSectionTotal(s, sec);
}

}  // namespace

// Net is code 101 less the deductions, which are kept as positive sums. For example, with 101 at
// 100,000, 113 at 30,000, 110 at 5,000, 111 at 4,000 (2,000 after the reduction) and 112 at 1,000,
// the deductions are 38,000 and the net is 62,000.
void PrintScheduleC(Step& s, int mode) {
    Section sec;
    sec.mode = mode;
    sec.begin(QStringLiteral("   INCOME"), QString());
    PrintTaxLine(s, sec, 101, QStringLiteral("Business income"));
    CloseSection(s, sec);
    // The same Section is reused for the deductions, so the income has to be copied before the
    // next begin.
    const Sums income = sec.sums;
    sec.begin(QStringLiteral(" DEDUCTIONS"), QString());
    PrintTaxLine(s, sec, 113, QStringLiteral("Business deductions"));
    PrintTaxLine(s, sec, 110);
    // The 50 % reduction halves code 111 alone: the deductions so far are set aside meanwhile.
    const Sums aside = sec.sums;
    sec.sums = {};
    if (PrintTaxLine(s, sec, 111)) PrintLess50Reduction(s, sec);
    // The earlier deductions come back whether or not 111 printed. Code 112 is added after this,
    // so the reduction doesn't touch it.
    sec.sums += aside;
    PrintTaxLine(s, sec, 112);
    CloseSection(s, sec);
    Sums net = income;
    net -= sec.sums;
    PrintSummaryRow(s, QStringLiteral("Net business income/loss(-)"), net);
}

// Four sections feed one grand total. The first nets its own expenses, while the other three add
// their sums as they are.
void PrintScheduleE(Step& s, int mode) {
    // This has to come before the first tax line, because the mode and months apply to accounts
    // read from here on. They are not set back at the end of the schedule.
    SetAmountMonths(s, 4, s.ctx.period, 12);
    Section sec;
    sec.mode = mode;
    sec.begin(QStringLiteral("RENT&ROYALTY"), QStringLiteral("INCOME/LOSS"));
    PrintTaxLine(s, sec, 115);
    const Sums income = sec.sums;
    // Income, expenses and code 117 are each gathered from zero, so that the reduction sees 117
    // alone and the net can be worked out by hand below.
    sec.sums = {};
    PrintTaxLine(s, sec, 116);
    const Sums expenses = sec.sums;
    sec.sums = {};
    if (PrintTaxLine(s, sec, 117)) PrintLess50Reduction(s, sec);
    Sums net = income;
    net -= sec.sums;
    net -= expenses;
    // The section total prints whatever sec.sums holds, so the net has to be stored there before
    // closing. With 115 at 50,000, 116 at 20,000 and 117 at 8,000 (halved to 4,000), the total
    // shows 26,000 and not the 4,000 of the last line.
    sec.sums = net;
    CloseSection(s, sec);
    Sums grand = sec.sums;
    sec.begin(QStringLiteral("PARTNERSHIP"), QStringLiteral("INCOME/LOSS"));
    PrintTaxLine(s, sec, 118);
    PrintTaxLine(s, sec, 122, QStringLiteral("Small bus corp net income"));
    CloseSection(s, sec);
    grand += sec.sums;
    sec.begin(QStringLiteral("ESTATE/TRUST"), QStringLiteral("INCOME/LOSS"));
    PrintTaxLine(s, sec, 120, QStringLiteral("Estates or trusts net income"));
    CloseSection(s, sec);
    grand += sec.sums;
    sec.begin(QStringLiteral("  REMICs"), QStringLiteral("INCOME/LOSS"));
    PrintTaxLine(s, sec, 121, QStringLiteral("Income from REMICs"));
    CloseSection(s, sec);
    grand += sec.sums;
    PrintSummaryRow(s, QStringLiteral("Total income or loss(-)"), grand);
}

// Net is codes 123 and 124 together less 125, with the income copied out before the deductions
// section reuses sec.
void PrintScheduleF(Step& s, int mode) {
    Section sec;
    sec.mode = mode;
    sec.begin(QStringLiteral("FARM INCOME"), QString());
    PrintTaxLine(s, sec, 123, QStringLiteral("Sales from items bought for resale"));
    PrintTaxLine(s, sec, 124, QStringLiteral("Sales of items raised or other farm income"));
    CloseSection(s, sec);
    Sums net = sec.sums;
    sec.begin(QStringLiteral("   FARM"), QStringLiteral("DEDUCTIONS"));
    PrintTaxLine(s, sec, 125);
    CloseSection(s, sec);
    net -= sec.sums;
    PrintSummaryRow(s, QStringLiteral("Total income or loss(-)"), net);
}

// The two sections stand alone: each closes with its own total, and no row combines them.
void PrintPassiveActivity(Step& s, int mode) {
    Section sec;
    sec.mode = mode;
    sec.begin(QStringLiteral("ACTIVE RENTAL"), QStringLiteral("REAL ESTATE"));
    PrintTaxLine(s, sec, 81, QStringLiteral("Active R/E rental-pre 10/23/86"));
    PrintTaxLine(s, sec, 82, QStringLiteral("Active R/E rental-post 10/22/86"));
    PrintTaxLine(s, sec, 83, QStringLiteral("Active R/E rental-suspended deductions"));
    CloseSection(s, sec);
    sec.begin(QStringLiteral("OTHER PASSIVE"), QStringLiteral("  ACTIVITY"));
    PrintTaxLine(s, sec, 84, QStringLiteral("Passive activity-pre 10/23/86"));
    PrintTaxLine(s, sec, 85, QStringLiteral("Passive activity-post 10/22/86"));
    PrintTaxLine(s, sec, 86, QStringLiteral("Passive activity-suspended deductions"));
    CloseSection(s, sec);
}

// Code 102 less codes 103 to 107, the same codes that the summary by property spreads over its
// columns.
void PrintWorkingInterest(Step& s, int mode) {
    Section sec;
    sec.mode = mode;
    sec.begin(QStringLiteral("INCOME"), QString());
    PrintTaxLine(s, sec, 102, QStringLiteral("Gross income"));
    CloseSection(s, sec);
    Sums net = sec.sums;
    sec.begin(QStringLiteral("EXPENSES"), QString());
    PrintTaxLine(s, sec, 103, QStringLiteral("Taxes"));
    PrintTaxLine(s, sec, 104);
    PrintTaxLine(s, sec, 105);
    PrintTaxLine(s, sec, 106, QStringLiteral("Depreciation"));
    PrintTaxLine(s, sec, 107, QStringLiteral("Overhead"));
    CloseSection(s, sec);
    net -= sec.sums;
    PrintSummaryRow(s, QStringLiteral("Net income or loss(-)"), net);
}

// ---- Working Interest Summary: one row per property (the account qualifier)

namespace {

inline constexpr size_t kNamedProperties = 500;

struct Property {
    QString name;
    // In cents, indexed by tax code less 102, so the order has to match both the codes and the
    // layout's amount columns.
    std::array<double, 6> amounts{};  // gross income, taxes, lease operating, intangible drilling, depreciation, overhead
};

// The amounts go by position into the seven columns right after the property, so that run of
// columns must stay unbroken and in order. Net is the first amount less the other five: 500,000
// cents of income with costs of 20,000, 80,000, 0, 50,000 and 10,000 gives 340,000, written as
// 3,400.00.
void PrintWorkingInterestAmounts(Step& s, const QString& name, const std::array<double, 6>& amounts, bool total) {
    const long row = NewTaxRow(s);
    SetCellText(s.col.text, row, name);
    double net = amounts[0];
    for (size_t i = 0; i < 6; ++i) {
        SetCellNumber(s.col.text + 1 + long(i), row, amounts[i] / 100.0);
        if (i > 0) net -= amounts[i];
    }
    SetCellNumber(s.col.text + 7, row, net / 100.0);
    if (total) MarkTotalRow(row);
}

}  // namespace

namespace {

// Report 34: the property, then its six amounts and the net income (written at the property's column + 1 to + 7).
const std::vector<LayoutColumn> kWorkingInterestSummaryColumns = {
    kEntityColumn,
    {&ColumnRoles::text, "Property", 255, ColumnFormat::Left},
    {nullptr, "Gross Income", 0, ColumnFormat::Amount},
    {nullptr, "Taxes", 0, ColumnFormat::Amount},
    {nullptr, "Lease Oper Exp", 0, ColumnFormat::Amount},
    {nullptr, "Intangible Drill Costs", 0, ColumnFormat::Amount},
    {nullptr, "Depreciation", 0, ColumnFormat::Amount},
    {nullptr, "Overhead", 0, ColumnFormat::Amount},
    {nullptr, "Net Income", 0, ColumnFormat::Amount},
};

}  // namespace

void SetPropWorkingInterestSummary(Step& s, long k) {
    // k is the first column of the layout, hence the minus one: nine entries starting at column 1
    // end at column 9.
    SetColumnCount(k + long(kWorkingInterestSummaryColumns.size()) - 1);
    SetUpLayoutColumns(s, k, kWorkingInterestSummaryColumns, WhenHidden::DropRole);
}

void PrintWorkingInterestSummary(Step& s) {
    // Properties 1 to 500 keep a row each; every later new property goes into one added "All Others" row, so no
    // property's amounts are mixed with another's under its own name.
    std::vector<Property> properties;
    Property others{QStringLiteral("All Others"), {}};
    bool anyOthers = false;
    const long count = s.chartCount();
    for (long i = 1; i <= count; ++i) {
        const auto at = size_t(i);
        const int code = s.ctx.chart.ICOAIdxTax[at];
        // The range check also protects the array index below, since only 102 to 107 map to slots
        // 0 to 5.
        if (s.ctx.chart.ICOAIdxType[at] != 4 || code < 102 || code > 107) continue;
        // The used-entry marks must be made before this runs. With no marks every entry is skipped
        // and only a zero total row is printed.
        if (at >= s.marks.size() || s.marks[at] == 0) continue;
        const CachedAccount* cached = s.cached(s.ctx.chart.lCOAIdxRec[at]);
        if (!cached) continue;
        QString name;
        pickers::GetQualifierOfName(cached->name, name);
        double actual = 0, projected = 0;
        Sums ignored;
        TaxAccountAmounts(s, *cached, code, actual, projected, ignored);
        // Accounts with exactly the same qualifier share a row, and rows keep the order in which
        // the chart index first names them.
        auto found = std::find_if(properties.begin(), properties.end(), [&](const Property& p) { return p.name == name; });
        Property* target = nullptr;
        if (found != properties.end()) {
            target = &*found;
        } else if (properties.size() < kNamedProperties) {
            properties.push_back({name, {}});
            // This pointer is good for the current entry only, as a later push_back may move the
            // elements.
            target = &properties.back();
        } else {
            target = &others;
            anyOthers = true;
        }
        // Code 104, for example, lands in slot 2, lease operating. Actual and projected amounts
        // share one figure here.
        target->amounts[size_t(code - 102)] += actual + projected;
        app::PleaseWaitRefresh();
    }
    // Added after the loop, so it comes last and the name search never matches it.
    if (anyOthers) properties.push_back(others);
    std::array<double, 6> totals{};
    for (const Property& p : properties) {
        PrintWorkingInterestAmounts(s, p.name, p.amounts, false);
        // Summed from the printed rows, the added one included, so the total agrees with what
        // stands above it.
        for (size_t i = 0; i < 6; ++i) totals[i] += p.amounts[i];
    }
    // The rule belongs under the last property row, so it is drawn before the total adds its own
    // row.
    UnderlineCells(GetUsedRowCount(), s.col.text + 1, s.col.text + 7);
    PrintWorkingInterestAmounts(s, QStringLiteral("Total"), totals, true);
    // The double rule is drawn from the row beneath the total, which is why an empty row is added.
    const long below = NewTaxRow(s);
    DoubleUnderlineCellsAbove(below, s.col.text + 1, s.col.text + 7);
}

}  // namespace taxlists
