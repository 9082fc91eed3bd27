// Column layouts of the statements: which column plays which role, headings, formats and what the options hide.
// Set up on the first entity of a run (the grid is empty); later entities write under the same columns.
#include "app/CommonArea.h"
#include "report/ReportGridInterface.h"
#include "platform/NumberFormat.h"
#include "engines/statements/StatementState.h"
#include "engines/statements/Statements.h"

namespace statements {

using namespace report;

namespace {


// The default heading is a single space, used by the statements whose name column carries no
// title.
void NameColumn(long col, const QString& heading = QStringLiteral(" ")) {
    SetColumnHeader(col, heading);
    SetColumnWidth(col, 255);
    SetColumnLeft(col);
}

// The 12-period layouts have their own cents option, so layout12 has to be passed for each of
// their amount columns; otherwise they would follow the setting of the single-period reports.
void AmountColumn(EngineState& s, long col, const QString& heading, bool layout12 = false) {
    SetColumnHeader(col, heading);
    FormatAmountColumn(col, s.f.bCommas, layout12 ? s.f.bCents12 : s.f.bCents1, true);
}

// The width is set after the formatting call, and only for narrow columns; the others keep the
// width they have at that point.
void PercentColumn(EngineState& s, long col, const QString& heading, bool narrow) {
    SetColumnHeader(col, heading);
    FormatPercentColumn(col, s.f.bCommas, PercentDecimals(s));
    if (narrow) SetColumnWidth(col, 5);
}

// One column takes the names of all four levels, so class, group, category and account names
// appear below each other. Layouts that need separate columns assign these roles themselves.
void SharedNameRoles(EngineState& s, long col) {
    ColumnRoles& c = s.c;
    c.colClass = c.colGroup = c.colCategory = c.colAccount = col;
}

// Zero or a negative period stands for the starting balance, and anything above 12 is treated as
// period 12. The short form is the first three characters of the caption.
QString MonthCaption(EngineState& s, int i, bool shortForm) {
    if (i <= 0) return shortForm ? QStringLiteral("Start Bal") : QStringLiteral("Starting Balance");
    const QString name = s.sMonthCaptions[size_t(std::min(i, 12))];
    return shortForm ? name.left(3) : name;
}

// Names the months a quarterly column covers up to month i. With asOf 0, month 6 gives "Apr-Jun".
// When asOf falls inside the quarter before i, the range starts after it: asOf 4 gives "May-Jun"
// for month 6. Without the quarterly option this is the plain month caption.
QString QuarterCaption(EngineState& s, bool quarterly, int i, bool shortForm, int asOf) {
    if (!quarterly) return MonthCaption(s, i, shortForm);
    // For period 0 the integer division gives a start of 1, which is not below 0, so the test
    // further down still returns the starting balance caption.
    const int qs = ((i - 1) / 3) * 3 + 1;
    const int first = (qs <= asOf && asOf < i) ? asOf + 1 : qs;
    // A piece of one month is headed by that month alone ("Jun", never "Jun-Jun").
    if (first >= i) return MonthCaption(s, i, shortForm);
    return MonthCaption(s, first, shortForm) + u'-' + MonthCaption(s, i, shortForm);
}

// Periods after the last actual one hold comparison figures and say so: with actuals through 6,
// period 7 is headed "Budget Jul". When the last actual period is 0, no column gets the prefix.
QString MonthHeadingWithCompare(EngineState& s, int i, bool shortForm, bool flag, bool compareLastYear) {
    const int last = s.ILastActualPeriod;
    if (flag && last > 0 && last < i) return CompareCaption(compareLastYear, 1) + u' ' + MonthCaption(s, i, shortForm);
    return MonthCaption(s, i, shortForm);
}

// When actuals end inside a quarter, that quarter is shown in two columns. With the report period
// and the last actual period both 5, column 5 reads "Apr-May" and column 6 reads "Budget Jun".
// That is why only the comparison branch passes the report period as asOf.
QString QuarterHeadingWithCompare(EngineState& s, int i, bool shortForm) {
    const int last = s.ILastActualPeriod;
    if (s.f.bCompareColumn && last > 0 && last < i)
        return CompareCaption(s.f.bLastYear, 1) + u' ' + QuarterCaption(s, s.f.bQuarterly, i, shortForm, GLOBAL.IPeriod);
    return QuarterCaption(s, s.f.bQuarterly, i, shortForm, 0);
}

// Passing 0 as asOf makes the caption start at the beginning of the quarter, so a quarterly report
// for month 5 is headed "Apr-May" in the short form.
QString PeriodCaption(EngineState& s, bool shortForm) { return QuarterCaption(s, s.f.bQuarterly, GLOBAL.IPeriod, shortForm, 0); }

// Hides columns instead of leaving them out, so a period keeps its column number whether or not
// the report is quarterly. step is the number of columns each period takes, and they are hidden
// together.
void QuarterHiding(EngineState& s, long firstCol, int firstPeriod, int reference, int step = 1) {
    if (!s.f.bQuarterly) return;
    for (int i = firstPeriod; i <= 12; ++i) {
        // Quarter ends stay, and so does the reference period even in mid-quarter: reference 5
        // leaves 3, 5, 6, 9 and 12. Period 0 is never kept, so a quarterly balance layout loses
        // its starting balance column.
        const bool keep = i > 0 && (i % 3 == 0 || i == reference);
        if (!keep) {
            const long col = firstCol + long(i - firstPeriod) * step;
            for (int k = 0; k < step; ++k) SetColumnHidden(col + k, true);
        }
    }
}

void SetPropIS(EngineState& s) {
    ColumnRoles& c = s.c;
    const ReportFlags& f = s.f;
    // The count includes the comparison columns even when they end up hidden, so the role numbers
    // below hold for every option setting.
    SetColumnCount(s.layoutOff + 5);
    SharedNameRoles(s, s.layoutOff + 1);
    NameColumn(s.layoutOff + 1);
    c.colActual = s.layoutOff + 2;
    c.colCompare = s.layoutOff + 3;
    c.colActualYtd = s.layoutOff + 4;
    c.colCompareYtd = s.layoutOff + 5;
    const QString compare = CompareCaption(f.bLastYear, 0);
    AmountColumn(s, c.colActual, PeriodCaption(s, true) + QStringLiteral(" Actual"));
    AmountColumn(s, c.colCompare, PeriodCaption(s, true) + u' ' + compare);
    AmountColumn(s, c.colActualYtd, QStringLiteral("Ytd Actual"));
    AmountColumn(s, c.colCompareYtd, QStringLiteral("Ytd ") + compare);
    // The comparison columns keep their roles while hidden, so figures can still be written to
    // them without a separate check.
    SetColumnHidden(c.colCompare, !f.bCompareColumn);
    SetColumnHidden(c.colCompareYtd, !f.bCompareColumn);
}

// Has no comparison columns, and its period column is headed with the caption alone in its long
// form.
void SetPropNW(EngineState& s) {
    ColumnRoles& c = s.c;
    SetColumnCount(s.layoutOff + 3);
    SharedNameRoles(s, s.layoutOff + 1);
    NameColumn(s.layoutOff + 1);
    c.colActual = s.layoutOff + 2;
    c.colActualYtd = s.layoutOff + 3;
    AmountColumn(s, c.colActual, PeriodCaption(s, false));
    AmountColumn(s, c.colActualYtd, QStringLiteral("Ytd "));
}

// The month and year-to-date analyses share one arrangement of seven columns. They differ in the
// headings and in the role that owns column 4: colCompareAnalysis for year-to-date, colCompare
// otherwise. The role not used keeps its reset value.
void SetPropAnalysis(EngineState& s, bool ytd) {
    ColumnRoles& c = s.c;
    const ReportFlags& f = s.f;
    SetColumnCount(s.layoutOff + 7);
    SharedNameRoles(s, s.layoutOff + 1);
    NameColumn(s.layoutOff + 1);
    c.colActual = s.layoutOff + 2;
    c.colPctActual = s.layoutOff + 3;
    c.colPctCompare = s.layoutOff + 5;
    c.colVariance = s.layoutOff + 6;
    c.colVariancePct = s.layoutOff + 7;
    const QString pct = f.bExpPctOfIncome ? QStringLiteral("% Inc") : QStringLiteral("% Tot");
    long compareCol = 0;
    if (ytd) {
        c.colCompareAnalysis = compareCol = s.layoutOff + 4;
        AmountColumn(s, c.colActual, QStringLiteral("Actual"));
        AmountColumn(s, compareCol, CompareCaption(f.bLastYear, 0));
    } else {
        c.colCompare = compareCol = s.layoutOff + 4;
        AmountColumn(s, c.colActual, PeriodCaption(s, true) + QStringLiteral(" Actual"));
        AmountColumn(s, compareCol, PeriodCaption(s, true) + u' ' + CompareCaption(f.bLastYear, 0));
    }
    PercentColumn(s, c.colPctActual, pct, true);
    PercentColumn(s, c.colPctCompare, pct, true);
    AmountColumn(s, c.colVariance, QStringLiteral("Variance"));
    PercentColumn(s, c.colVariancePct, QStringLiteral("Var %"), true);
    // This has to come before the branches below: without a comparison column the variance is
    // hidden whatever its own option says, and this call would otherwise show it again.
    SetColumnHidden(c.colVariance, !f.bVariance);
    if (f.bCompareColumn) {
        if (!f.bPctAnalysis) {
            SetColumnHidden(c.colPctActual, true);
            SetColumnHidden(c.colPctCompare, true);
            SetColumnHidden(c.colVariancePct, true);
        }
    } else {
        SetColumnHidden(compareCol, true);
        SetColumnHidden(c.colPctCompare, true);
        SetColumnHidden(c.colVariance, true);
        SetColumnHidden(c.colVariancePct, true);
        if (!f.bPctAnalysis) SetColumnHidden(c.colPctActual, true);
    }
}

// Columns 1 to 3 are the same for every number handled here: shares, names and balance. J then
// decides what follows, and the total has to match the highest offset its case uses, such as 8 for
// report 18.
void SetPropBS(EngineState& s, int J) {
    ColumnRoles& c = s.c;
    const ReportFlags& f = s.f;
    int count = 5;
    if (J == 17 || J == 41) count = 6;
    if (J == 18) count = 8;
    SetColumnCount(s.layoutOff + count);
    c.colShares = s.layoutOff + 1;
    SetColumnHeader(c.colShares, QString());
    // Shares show up to four decimals, with trailing zeros dropped.
    SetNumericColumn(c.colShares, true, QStringLiteral("#,##0.####"));
    // The shares column keeps its place when hidden, so the offsets below do not depend on the
    // option.
    SetColumnHidden(c.colShares, !f.bShares);
    SharedNameRoles(s, s.layoutOff + 2);
    NameColumn(s.layoutOff + 2);
    c.colBalance = s.layoutOff + 3;
    // Report 40 sets two dates side by side, so its balance column is headed with the period end
    // and the column after it with the fiscal start.
    AmountColumn(s, c.colBalance, J == 40 ? s.sPeriodEndText : QStringLiteral("Balance"));
    switch (J) {
    case 13:
    case 14:
        c.colPctTotalAssets = s.layoutOff + 4;
        c.colPctWorkingAssets = s.layoutOff + 5;
        PercentColumn(s, c.colPctTotalAssets, QStringLiteral("% of Total Assets"), false);
        PercentColumn(s, c.colPctWorkingAssets, QStringLiteral("% of Working Assets"), false);
        // The working assets column needs both options; the percentage option alone shows only the
        // share of total assets.
        if (f.bPctAnalysis) {
            if (!f.bWorkingAssets) SetColumnHidden(c.colPctWorkingAssets, true);
        } else {
            SetColumnHidden(c.colPctTotalAssets, true);
            SetColumnHidden(c.colPctWorkingAssets, true);
        }
        break;
    case 16:
        c.colBasisOrBudget = s.layoutOff + 4;
        c.colDifference = s.layoutOff + 5;
        AmountColumn(s, c.colBasisOrBudget, QStringLiteral("Cost Basis"));
        AmountColumn(s, c.colDifference, QStringLiteral("Difference"));
        SetColumnHidden(c.colDifference, !f.bDifference);
        break;
    case 17:
        c.colMarketValue = s.layoutOff + 4;
        c.colBasisOrBudget = s.layoutOff + 5;
        c.colTaxBasis = s.layoutOff + 6;
        AmountColumn(s, c.colMarketValue, s.sFiscalStartText);
        AmountColumn(s, c.colBasisOrBudget, QStringLiteral("Cost Basis"));
        AmountColumn(s, c.colTaxBasis, QStringLiteral("Tax Basis"));
        break;
    case 18:
        c.colPctTotalAssets = s.layoutOff + 4;
        c.colBasisOrBudget = s.layoutOff + 5;
        c.colPctBudget = s.layoutOff + 6;
        c.colDifference = s.layoutOff + 7;
        c.colPctVariance = s.layoutOff + 8;
        PercentColumn(s, c.colPctTotalAssets, QStringLiteral("%"), false);
        AmountColumn(s, c.colBasisOrBudget, QStringLiteral("Budget"));
        PercentColumn(s, c.colPctBudget, QStringLiteral("%"), false);
        AmountColumn(s, c.colDifference, QStringLiteral("Variance"));
        PercentColumn(s, c.colPctVariance, QStringLiteral("%"), false);
        SetColumnHidden(c.colDifference, !f.bDifference);
        // The variance percentage is shown only when both the difference and the percentages are
        // wanted.
        if (f.bPctAnalysis) {
            if (!f.bDifference) SetColumnHidden(c.colPctVariance, true);
        } else {
            SetColumnHidden(c.colPctTotalAssets, true);
            SetColumnHidden(c.colPctBudget, true);
            SetColumnHidden(c.colPctVariance, true);
        }
        break;
    case 40:
        // Two roles point at one column, so a value written through either of them lands under the
        // fiscal start heading. Report 41 does the same with the tax basis.
        c.colMarketValue = c.colBasisOrBudget = s.layoutOff + 4;
        c.colDifference = s.layoutOff + 5;
        AmountColumn(s, c.colMarketValue, s.sFiscalStartText);
        AmountColumn(s, c.colDifference, QStringLiteral("Difference"));
        SetColumnHidden(c.colDifference, !f.bDifference);
        break;
    case 41:
        c.colTaxBasis = c.colBasisOrBudget = s.layoutOff + 4;
        c.colDifference = s.layoutOff + 5;
        c.colDeferredTax = s.layoutOff + 6;
        AmountColumn(s, c.colTaxBasis, QStringLiteral("Tax Basis"));
        AmountColumn(s, c.colDifference, QStringLiteral("Difference"));
        AmountColumn(s, c.colDeferredTax, QStringLiteral("Deferred Tax"));
        SetColumnHidden(c.colDifference, !f.bDifference);
        break;
    case 52:
        // The starting-balance form of report 17 has no column for the fiscal start, so cost basis
        // and tax basis each move one place to the left.
        c.colMarketValue = 0;
        c.colBasisOrBudget = s.layoutOff + 4;
        c.colTaxBasis = s.layoutOff + 5;
        AmountColumn(s, c.colBasisOrBudget, QStringLiteral("Cost Basis"));
        AmountColumn(s, c.colTaxBasis, QStringLiteral("Tax Basis"));
        break;
    default:
        // MMI3SetReportProp passes only numbers that have a case above. A number added there
        // without a case here ends up in this box, with just the first three columns set up.
        EngineBox(platform::StrNum(J) + QStringLiteral(" Balance Sheets has invalid JTITLE"));
        break;
    }
}

// Takes the three columns after the offset; amounts start at the fourth. The column count must
// already be set by the caller, and colEntity must be known because it is used as the break
// column.
void CashCategoryColumns(EngineState& s) {
    ColumnRoles& c = s.c;
    c.colClass = 0;
    // colCategory2 is set here on purpose: a nonzero value is what keeps MMI3SetReportProp from
    // merging the category column.
    c.colCategory = c.colGroup = c.colCategory2 = s.layoutOff + 1;
    SetColumnHeader(s.layoutOff + 1, QStringLiteral("Category"));
    SetColumnLeft(s.layoutOff + 1);
    c.colAcctId = s.layoutOff + 2;
    SetColumnHeader(c.colAcctId, QStringLiteral("Acct#/ID"));
    SetColumnLeft(c.colAcctId);
    c.colAccount = s.layoutOff + 3;
    SetColumnHeader(c.colAccount, QStringLiteral("Account"));
    SetColumnLeft(c.colAccount);
    SetBreakColumn(c.colEntity);
}

void SetPropCash(EngineState& s) {
    ColumnRoles& c = s.c;
    SetColumnCount(s.layoutOff + 4);
    CashCategoryColumns(s);
    c.colBalance = s.layoutOff + 4;
    AmountColumn(s, c.colBalance, QStringLiteral("Balance"));
}

void SetPropAvgFMV(EngineState& s) {
    ColumnRoles& c = s.c;
    SetColumnCount(s.layoutOff + 4);
    // The rows are months and totals rather than accounts, so none of the name roles gets a
    // column.
    c.colClass = c.colGroup = c.colCategory = c.colCategory2 = c.colAccount = 0;
    SetColumnHeader(s.layoutOff + 1, QStringLiteral("Month"));
    SetColumnLeft(s.layoutOff + 1);
    c.colCash = s.layoutOff + 2;
    c.colOtherAssets = s.layoutOff + 3;
    c.colBalance = s.layoutOff + 4;
    AmountColumn(s, c.colCash, QStringLiteral("Cash"));
    AmountColumn(s, c.colOtherAssets, QStringLiteral("Other Assets"));
    AmountColumn(s, c.colBalance, QStringLiteral("Total"));
    // This changes the flags of the run itself, not a local copy, so group and category names and
    // totals stay off after the layout is done.
    s.f.bGroupNames = s.f.bGroupTotals = s.f.bCategoryNames = s.f.bCategorySubtotals = false;
    // Unlike the other layouts here, this one also creates its rows: one per month up to the
    // report period, then three closing rows. A report for period 12 therefore starts with 15
    // rows.
    for (int i = 1; i <= GLOBAL.IPeriod; ++i) SetCellText(s.layoutOff + 1, AddRowText(c.colEntity, s.sEntityCell), s.sMonthCaptions[size_t(i)]);
    SetCellText(s.layoutOff + 1, AddRowText(c.colEntity, s.sEntityCell), QStringLiteral("Total"));
    SetCellText(s.layoutOff + 1, AddRowText(c.colEntity, s.sEntityCell), QStringLiteral("Average"));
    SetCellText(s.layoutOff + 1, AddRowText(c.colEntity, s.sEntityCell), QStringLiteral("Qualifying Distribution (5%)"));
    SetBreakColumn(c.colEntity);
}

void SetPropCharge(EngineState& s) {
    ColumnRoles& c = s.c;
    // Forced on for this statement, whatever the flag held before.
    s.f.bSectionsFromCOA = true;
    SetColumnCount(s.layoutOff + 5);
    SharedNameRoles(s, s.layoutOff + 1);
    NameColumn(s.layoutOff + 1, QStringLiteral("Description"));
    // General roles are reused for this statement: the balance role holds the principal at market
    // value, the basis role its cost, and the year-to-date role the income.
    c.colBalance = s.layoutOff + 2;
    c.colBasisOrBudget = s.layoutOff + 3;
    c.colTaxBasis = s.layoutOff + 4;
    c.colActualYtd = s.layoutOff + 5;
    AmountColumn(s, c.colBalance, QStringLiteral("Principal\r\n FMV"));
    AmountColumn(s, c.colBasisOrBudget, QStringLiteral("Principal\r\n Cost"));
    AmountColumn(s, c.colTaxBasis, QStringLiteral("Principal\r\n Tax"));
    AmountColumn(s, c.colActualYtd, QStringLiteral("Income"));
    // Three of the headings contain a line break and need the taller header row.
    DoubleHeaderRowHeight();
}

// Periods 0..12 of a balance layout from column first.
void BalancePeriodColumns(EngineState& s, long first) {
    ColumnRoles& c = s.c;
    c.colFirstMonth = first;
    // The starting balance is period 0, so period i is always at first + i and there are 13
    // columns in all.
    c.colLastMonth = first + 12;
    for (int i = 0; i <= 12; ++i)
        AmountColumn(s, first + i, MonthHeadingWithCompare(s, i, false, s.f.bBudgets, false), true);
    // Hidden rather than dropped, so the month columns do not shift when the starting balance is
    // turned off.
    if (!s.f.bStartBal12) SetColumnHidden(first, true);
    QuarterHiding(s, first, 0, GLOBAL.IPeriod);
}

void SetPropBS12(EngineState& s) {
    // One name column and 13 period columns.
    SetColumnCount(s.layoutOff + 14);
    SharedNameRoles(s, s.layoutOff + 1);
    NameColumn(s.layoutOff + 1);
    FreezeColumns(s.layoutOff + 1);
    BalancePeriodColumns(s, s.layoutOff + 2);
}

void SetPropCash12(EngineState& s) {
    // Three category and account columns come before the 13 period columns, which is why the
    // periods start at offset 4.
    SetColumnCount(s.layoutOff + 16);
    CashCategoryColumns(s);
    // Thirteen period columns follow: the account names get the wide name column's width.
    SetColumnWidth(s.c.colAccount, 255);
    BalancePeriodColumns(s, s.layoutOff + 4);
}

// Serves the 12-period income, net worth, budget and cash-flow reports with one column per month
// and a total. Report 20 instead gets four columns per month: amount, comparison, variance and
// variance percentage.
void SetPropIS12(EngineState& s, int J) {
    ColumnRoles& c = s.c;
    const ReportFlags& f = s.f;
    const bool q = f.bQuarterly;
    const bool income8 = J == 8 || J == 27;  // the cash-flow report is headed as the income statement
    // The budget reports cover the whole year, so no mid-year period needs a column of its own.
    // Since 12 is a quarter end anyway, a quarterly budget keeps just 3, 6, 9 and 12.
    const int reference = (J == 9 || J == 28) ? 12 : GLOBAL.IPeriod;
    auto heading = [&](int i) {
        // Only reports 8 and 27 mark the periods after the last actual one with the comparison
        // label; the others use plain month or quarter captions.
        if (income8) return q ? QuarterHeadingWithCompare(s, i, true) : MonthHeadingWithCompare(s, i, true, f.bCompareColumn, f.bLastYear);
        return q ? QuarterCaption(s, f.bQuarterly, i, true, 0) : MonthCaption(s, i, true);
    };
    SharedNameRoles(s, s.layoutOff + 1);
    c.colFirstMonth = s.layoutOff + 2;
    if (J != 20) {
        SetColumnCount(s.layoutOff + 14);
        NameColumn(s.layoutOff + 1);
        FreezeColumns(s.layoutOff + 1);
        // colLastMonth is the Total column here, not December, which is at offset 13.
        c.colLastMonth = s.layoutOff + 14;
        for (int i = 1; i <= 12; ++i) AmountColumn(s, c.colFirstMonth + i - 1, heading(i), true);
        AmountColumn(s, s.layoutOff + 14, QStringLiteral("Total"), true);
        // Only periods 1 to 12 are looked at, so the Total column stays visible in a quarterly
        // report.
        QuarterHiding(s, c.colFirstMonth, 1, reference);
        return;
    }
    // The name column plus 13 groups of four: 1 + 13 * 4 = 53. The thirteenth group is the total.
    SetColumnCount(s.layoutOff + 53);
    NameColumn(s.layoutOff + 1);
    FreezeColumns(s.layoutOff + 1);
    c.colLastMonth = s.layoutOff + 53;
    const QString compare = CompareCaption(f.bLastYear, 1);
    for (int g = 1; g <= 13; ++g) {
        // Group 1 starts at the first month column and group 2 four columns later. Group 13 starts
        // at offset 50, and its percentage column is the last one, 53.
        const long col = c.colFirstMonth + 4 * g - 4;
        // Group 13 is tested first because the caption functions limit periods to 12 and would
        // name the total after the last month.
        const QString caption = g == 13 ? QStringLiteral("Total") : (q ? QuarterCaption(s, f.bQuarterly, g, true, 0) : MonthCaption(s, g, true));
        // A month's comparison columns name the month after their label ("Budget Jan"); the year's total names
        // "Total" first ("Total Budget", "Total Variance", "Total Var%").
        auto headed = [&](const QString& label) {
            return g == 13 ? caption + u' ' + label : label + u' ' + caption;
        };
        AmountColumn(s, col, caption, true);
        AmountColumn(s, col + 1, headed(compare), true);
        AmountColumn(s, col + 2, headed(QStringLiteral("Variance")), true);
        PercentColumn(s, col + 3, headed(QStringLiteral("Var%")), false);
        if (f.bCompareColumn) {
            if (!f.bVariance) SetColumnHidden(col + 2, true);
            if (!f.bPctAnalysis) SetColumnHidden(col + 3, true);
        } else {
            for (int k = 1; k <= 3; ++k) SetColumnHidden(col + k, true);
        }
    }
    // Hides whole groups of four. It only ever hides, so it cannot bring back a column that the
    // options above have turned off.
    QuarterHiding(s, c.colFirstMonth, 1, reference, 4);
}

}  // namespace

void SetPropCashFlow(EngineState& s, int J);

// Resets the column roles, finds the entity column, lets one layout function assign the rest from
// the statement number, and finishes the setup. Each layout counts from layoutOff, so the entity
// column has to be settled before any of them runs.
void MMI3SetReportProp(EngineState& s) {
    SetFixedRowAndColumn();
    // These four values are carried over the reset, so a layout that does not set them leaves the
    // earlier values in place. All other roles are cleared, so none can point at a column of a
    // previous layout.
    const long keepFirst = s.c.colFirstMonth, keepLast = s.c.colLastMonth;
    const long keepYears = s.c.colYearsTotal, keepYearsCur = s.c.colYearsTotalCur;
    s.c = ColumnRoles();
    s.c.colFirstMonth = keepFirst;
    s.c.colLastMonth = keepLast;
    s.c.colYearsTotal = keepYears;
    s.c.colYearsTotalCur = keepYearsCur;
    // Must follow the reset, which would otherwise wipe the entity column again.
    GetEntityColumn(s.c.colEntity, s.layoutOff);
    const int J = s.JTITLE;
    const bool income = s.IStmtKind == 1;
    bool known = true;
    // The kind matters for number 8, which is the 12-month balance sheet or the 12-month income
    // statement. Number 7 is a balance-side report but uses the income layout, as it has no
    // starting balance column.
    if (J == 8 && !income)
        SetPropBS12(s);
    else if (J == 7 || J == 9 || J == 19 || J == 20 || (J == 8 && income))
        SetPropIS12(s, J);
    else if (J == 4)
        SetPropIS(s);
    else if (J == 5)
        SetPropNW(s);
    else if (J == 6)
        SetPropAnalysis(s, false);
    else if (J == 15)
        SetPropAnalysis(s, true);
    else if (J == 13 || J == 14 || J == 16 || J == 17 || J == 18 || J == 40 || J == 41 || J == 52)
        SetPropBS(s, J);
    else if (J >= 42 && J <= 44)
        SetPropCash(s);
    else if (J == 45)
        SetPropCash12(s);
    else if (J == 46) {
        // Its rows are the months, total, average and distribution of everything the run reads: a family's members
        // add into them, so no row names one member.
        ClearEntityColumn(s.c.colEntity, s.layoutOff);
        SetPropAvgFMV(s);
    }
    else if (J == 51)
        SetPropCharge(s);
    else if (income && J >= 25 && J <= 28)
        SetPropCashFlow(s, J);
    else if (IsSummaryStatement(J)) {
        // Done before the summary layout is built, because that layout is given the offset as its
        // starting point. Summary numbers below 31 keep their entity column.
        if (J >= 31) ClearEntityColumn(s.c.colEntity, s.layoutOff);
        SetPropSummary(s, s.layoutOff);
    } else
        known = false;
    if (!known) {
        // An unknown number is reported, but the function goes on to the final setup step with
        // only the entity column assigned.
        EngineBox(QStringLiteral("Invalid jtitle") + platform::StrNum(J) + QStringLiteral(" in MMI3SetReportProp"));
    } else if (s.c.colEntity > 0) {
        SetColumnHeader(s.c.colEntity, QStringLiteral("Entity"));
    }
    // The cash-account layouts' Category column names every account's category on its own line (it is read and
    // sorted as a list), so it is not merged.
    if (s.c.colCategory > 0 && s.c.colCategory2 == 0) SetColumnMerge(s.c.colCategory);
    // Comes last, when headings, widths and hidden columns have been set by the chosen layout.
    FinishColumnSetup(s.c.colEntity);
}

// Cash-flow layouts: 25 as the year-to-date analysis, 26 as the income statement, 27 and 28 as the 12-column
// income statements; the cash-flow roles name the activity and comparison columns.
void SetPropCashFlow(EngineState& s, int J) {
    ColumnRoles& c = s.c;
    const ReportFlags& f = s.f;
    if (J == 25) {
        SetPropAnalysis(s, true);
        // This analysis has a single amount column, so the period and year-to-date roles all point
        // at it, and a writer using any of them reaches the same place. The comparison roles are
        // tied together in the same way.
        c.colCFActivity = c.colActualYtd = c.colCFActivityYtd = c.colActual;
        c.colCompareYtd = c.colCFCompareYtd = c.colCompareAnalysis;
    } else if (J == 26) {
        // The income layout has to run first: the cash-flow roles are copied from the columns it
        // assigns, and its "Actual" headings are then replaced with "Activity".
        SetPropIS(s);
        c.colCFActivity = c.colActual;
        c.colCFCompare = c.colCompare;
        c.colCFActivityYtd = c.colActualYtd;
        c.colCFCompareYtd = c.colCompareYtd;
        const QString compare = CompareCaption(f.bLastYear, 0);
        SetColumnHeader(c.colActual, PeriodCaption(s, true) + QStringLiteral(" Activity"));
        SetColumnHeader(c.colCompare, PeriodCaption(s, true) + u' ' + compare);
        SetColumnHeader(c.colActualYtd, QStringLiteral("Ytd Activity"));
        SetColumnHeader(c.colCompareYtd, QStringLiteral("Ytd ") + compare);
    } else {
        // The cash-flow roles are not assigned for 27 and 28; these reports work through the month
        // columns alone.
        SetPropIS12(s, J);
    }
}

}  // namespace statements
