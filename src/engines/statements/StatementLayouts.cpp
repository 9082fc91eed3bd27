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

long off = 0;

void NameColumn(long col, const QString& heading = QStringLiteral(" ")) {
    SetColumnHeader(col, heading);
    SetColumnWidth(col, 255);
    SetColumnLeft(col);
}

void AmountColumn(long col, const QString& heading, bool layout12 = false) {
    SetColumnHeader(col, heading);
    FormatAmountColumn(col, E().f.bCommas, layout12 ? E().f.bCents12 : E().f.bCents1, true);
}

void PercentColumn(long col, const QString& heading, bool narrow) {
    SetColumnHeader(col, heading);
    FormatPercentColumn(col, E().f.bCommas, PercentDecimals());
    if (narrow) SetColumnWidth(col, 5);
}

void SharedNameRoles(long col) {
    ColumnRoles& c = E().c;
    c.colClass = c.colGroup = c.colCategory = c.colAccount = col;
}

QString MonthCaption(int i, bool shortForm) {
    if (i <= 0) return shortForm ? QStringLiteral("Start Bal") : QStringLiteral("Starting Balance");
    const QString name = E().sMonthCaptions[size_t(std::min(i, 12))];
    return shortForm ? name.left(3) : name;
}

QString QuarterCaption(bool quarterly, int i, bool shortForm, int asOf) {
    if (!quarterly) return MonthCaption(i, shortForm);
    const int qs = ((i - 1) / 3) * 3 + 1;
    const int first = (qs <= asOf && asOf < i) ? asOf + 1 : qs;
    return MonthCaption(first, shortForm) + u'-' + MonthCaption(i, shortForm);
}

QString MonthHeadingWithCompare(int i, bool shortForm, bool flag, bool compareLastYear) {
    const int last = E().ILastActualPeriod;
    if (flag && last > 0 && last < i) return CompareCaption(compareLastYear, 1) + u' ' + MonthCaption(i, shortForm);
    return MonthCaption(i, shortForm);
}

QString QuarterHeadingWithCompare(int i, bool shortForm) {
    const EngineState& s = E();
    const int last = s.ILastActualPeriod;
    if (s.f.bCompareColumn && last > 0 && last < i)
        return CompareCaption(s.f.bLastYear, 1) + u' ' + QuarterCaption(s.f.bQuarterly, i, shortForm, GLOBAL.IPeriod);
    return QuarterCaption(s.f.bQuarterly, i, shortForm, 0);
}

QString PeriodCaption(bool shortForm) { return QuarterCaption(E().f.bQuarterly, GLOBAL.IPeriod, shortForm, 0); }

void QuarterHiding(long firstCol, int firstPeriod, int reference, int step = 1) {
    if (!E().f.bQuarterly) return;
    for (int i = firstPeriod; i <= 12; ++i) {
        const bool keep = i > 0 && (i % 3 == 0 || i == reference);
        if (!keep) {
            const long col = firstCol + long(i - firstPeriod) * step;
            for (int k = 0; k < step; ++k) SetColumnHidden(col + k, true);
        }
    }
}

void SetPropIS() {
    ColumnRoles& c = E().c;
    const ReportFlags& f = E().f;
    SetColumnCount(off + 5);
    SharedNameRoles(off + 1);
    NameColumn(off + 1);
    c.colActual = off + 2;
    c.colCompare = off + 3;
    c.colActualYtd = off + 4;
    c.colCompareYtd = off + 5;
    const QString compare = CompareCaption(f.bLastYear, 0);
    AmountColumn(c.colActual, PeriodCaption(true) + QStringLiteral(" Actual"));
    AmountColumn(c.colCompare, PeriodCaption(true) + u' ' + compare);
    AmountColumn(c.colActualYtd, QStringLiteral("Ytd Actual"));
    AmountColumn(c.colCompareYtd, QStringLiteral("Ytd ") + compare);
    SetColumnHidden(c.colCompare, !f.bCompareColumn);
    SetColumnHidden(c.colCompareYtd, !f.bCompareColumn);
}

void SetPropNW() {
    ColumnRoles& c = E().c;
    SetColumnCount(off + 3);
    SharedNameRoles(off + 1);
    NameColumn(off + 1);
    c.colActual = off + 2;
    c.colActualYtd = off + 3;
    AmountColumn(c.colActual, PeriodCaption(false));
    AmountColumn(c.colActualYtd, QStringLiteral("Ytd "));
}

void SetPropAnalysis(bool ytd) {
    ColumnRoles& c = E().c;
    const ReportFlags& f = E().f;
    SetColumnCount(off + 7);
    SharedNameRoles(off + 1);
    NameColumn(off + 1);
    c.colActual = off + 2;
    c.colPctActual = off + 3;
    c.colPctCompare = off + 5;
    c.colVariance = off + 6;
    c.colVariancePct = off + 7;
    const QString pct = f.bExpPctOfIncome ? QStringLiteral("% Inc") : QStringLiteral("% Tot");
    long compareCol = 0;
    if (ytd) {
        c.colCompareAnalysis = compareCol = off + 4;
        AmountColumn(c.colActual, QStringLiteral("Actual"));
        AmountColumn(compareCol, CompareCaption(f.bLastYear, 0));
    } else {
        c.colCompare = compareCol = off + 4;
        AmountColumn(c.colActual, PeriodCaption(true) + QStringLiteral(" Actual"));
        AmountColumn(compareCol, PeriodCaption(true) + u' ' + CompareCaption(f.bLastYear, 0));
    }
    PercentColumn(c.colPctActual, pct, true);
    PercentColumn(c.colPctCompare, pct, true);
    AmountColumn(c.colVariance, QStringLiteral("Variance"));
    PercentColumn(c.colVariancePct, QStringLiteral("Var %"), true);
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

void SetPropBS(int J) {
    EngineState& s = E();
    ColumnRoles& c = s.c;
    const ReportFlags& f = s.f;
    int count = 5;
    if (J == 17 || J == 41) count = 6;
    if (J == 18) count = 8;
    SetColumnCount(off + count);
    c.colShares = off + 1;
    SetColumnHeader(c.colShares, QString());
    SetNumericColumn(c.colShares, true, QStringLiteral("#,##0.####"));
    SetColumnHidden(c.colShares, !f.bShares);
    SharedNameRoles(off + 2);
    NameColumn(off + 2);
    c.colBalance = off + 3;
    AmountColumn(c.colBalance, J == 40 ? s.sPeriodEndText : QStringLiteral("Balance"));
    switch (J) {
    case 13:
    case 14:
        c.colPctTotalAssets = off + 4;
        c.colPctWorkingAssets = off + 5;
        PercentColumn(c.colPctTotalAssets, QStringLiteral("% of Total Assets"), false);
        PercentColumn(c.colPctWorkingAssets, QStringLiteral("% of Working Assets"), false);
        if (f.bPctAnalysis) {
            if (!f.bWorkingAssets) SetColumnHidden(c.colPctWorkingAssets, true);
        } else {
            SetColumnHidden(c.colPctTotalAssets, true);
            SetColumnHidden(c.colPctWorkingAssets, true);
        }
        break;
    case 16:
        c.colBasisOrBudget = off + 4;
        c.colDifference = off + 5;
        AmountColumn(c.colBasisOrBudget, QStringLiteral("Cost Basis"));
        AmountColumn(c.colDifference, QStringLiteral("Difference"));
        SetColumnHidden(c.colDifference, !f.bDifference);
        break;
    case 17:
        c.colMarketValue = off + 4;
        c.colBasisOrBudget = off + 5;
        c.colTaxBasis = off + 6;
        AmountColumn(c.colMarketValue, s.sFiscalStartText);
        AmountColumn(c.colBasisOrBudget, QStringLiteral("Cost Basis"));
        AmountColumn(c.colTaxBasis, QStringLiteral("Tax Basis"));
        break;
    case 18:
        c.colPctTotalAssets = off + 4;
        c.colBasisOrBudget = off + 5;
        c.colPctBudget = off + 6;
        c.colDifference = off + 7;
        c.colPctVariance = off + 8;
        PercentColumn(c.colPctTotalAssets, QStringLiteral("%"), false);
        AmountColumn(c.colBasisOrBudget, QStringLiteral("Budget"));
        PercentColumn(c.colPctBudget, QStringLiteral("%"), false);
        AmountColumn(c.colDifference, QStringLiteral("Variance"));
        PercentColumn(c.colPctVariance, QStringLiteral("%"), false);
        SetColumnHidden(c.colDifference, !f.bDifference);
        if (f.bPctAnalysis) {
            if (!f.bDifference) SetColumnHidden(c.colPctVariance, true);
        } else {
            SetColumnHidden(c.colPctTotalAssets, true);
            SetColumnHidden(c.colPctBudget, true);
            SetColumnHidden(c.colPctVariance, true);
        }
        break;
    case 40:
        c.colMarketValue = c.colBasisOrBudget = off + 4;
        c.colDifference = off + 5;
        AmountColumn(c.colMarketValue, s.sFiscalStartText);
        AmountColumn(c.colDifference, QStringLiteral("Difference"));
        SetColumnHidden(c.colDifference, !f.bDifference);
        break;
    case 41:
        c.colTaxBasis = c.colBasisOrBudget = off + 4;
        c.colDifference = off + 5;
        c.colDeferredTax = off + 6;
        AmountColumn(c.colTaxBasis, QStringLiteral("Tax Basis"));
        AmountColumn(c.colDifference, QStringLiteral("Difference"));
        AmountColumn(c.colDeferredTax, QStringLiteral("Deferred Tax"));
        SetColumnHidden(c.colDifference, !f.bDifference);
        break;
    case 52:
        c.colMarketValue = 0;
        c.colBasisOrBudget = off + 4;
        c.colTaxBasis = off + 5;
        AmountColumn(c.colBasisOrBudget, QStringLiteral("Cost Basis"));
        AmountColumn(c.colTaxBasis, QStringLiteral("Tax Basis"));
        break;
    default:
        EngineBox(platform::StrNum(J) + QStringLiteral(" Balance Sheets has invalid JTITLE"));
        break;
    }
}

void CashCategoryColumns() {
    ColumnRoles& c = E().c;
    c.colClass = 0;
    c.colCategory = c.colGroup = c.colCategory2 = off + 1;
    SetColumnHeader(off + 1, QStringLiteral("Category"));
    SetColumnLeft(off + 1);
    c.colAcctId = off + 2;
    SetColumnHeader(c.colAcctId, QStringLiteral("Acct#/ID"));
    SetColumnLeft(c.colAcctId);
    c.colAccount = off + 3;
    SetColumnHeader(c.colAccount, QStringLiteral("Account"));
    SetColumnLeft(c.colAccount);
    SetBreakColumn(c.colEntity);
}

void SetPropCash() {
    ColumnRoles& c = E().c;
    SetColumnCount(off + 4);
    CashCategoryColumns();
    c.colBalance = off + 4;
    AmountColumn(c.colBalance, QStringLiteral("Balance"));
}

void SetPropAvgFMV() {
    EngineState& s = E();
    ColumnRoles& c = s.c;
    SetColumnCount(off + 4);
    c.colClass = c.colGroup = c.colCategory = c.colCategory2 = c.colAccount = 0;
    SetColumnHeader(off + 1, QStringLiteral("Month"));
    SetColumnLeft(off + 1);
    c.colCash = off + 2;
    c.colOtherAssets = off + 3;
    c.colBalance = off + 4;
    AmountColumn(c.colCash, QStringLiteral("Cash"));
    AmountColumn(c.colOtherAssets, QStringLiteral("Other Assets"));
    AmountColumn(c.colBalance, QStringLiteral("Total"));
    s.f.bGroupNames = s.f.bGroupTotals = s.f.bCategoryNames = s.f.bCategorySubtotals = false;
    for (int i = 1; i <= GLOBAL.IPeriod; ++i) SetCellText(off + 1, AddRowText(c.colEntity, s.sEntityCell), s.sMonthCaptions[size_t(i)]);
    SetCellText(off + 1, AddRowText(c.colEntity, s.sEntityCell), QStringLiteral("Total"));
    SetCellText(off + 1, AddRowText(c.colEntity, s.sEntityCell), QStringLiteral("Average"));
    SetCellText(off + 1, AddRowText(c.colEntity, s.sEntityCell), QStringLiteral("Qualifying Distribution (5%)"));
    SetBreakColumn(c.colEntity);
}

void SetPropCharge() {
    EngineState& s = E();
    ColumnRoles& c = s.c;
    s.f.bSectionsFromCOA = true;
    SetColumnCount(off + 5);
    SharedNameRoles(off + 1);
    NameColumn(off + 1, QStringLiteral("Description"));
    c.colBalance = off + 2;
    c.colBasisOrBudget = off + 3;
    c.colTaxBasis = off + 4;
    c.colActualYtd = off + 5;
    AmountColumn(c.colBalance, QStringLiteral("Principal\r\n FMV"));
    AmountColumn(c.colBasisOrBudget, QStringLiteral("Principal\r\n Cost"));
    AmountColumn(c.colTaxBasis, QStringLiteral("Principal\r\n Tax"));
    AmountColumn(c.colActualYtd, QStringLiteral("Income"));
    DoubleHeaderRowHeight();
}

// Periods 0..12 of a balance layout from column first.
void BalancePeriodColumns(long first) {
    EngineState& s = E();
    ColumnRoles& c = s.c;
    c.colFirstMonth = first;
    c.colLastMonth = first + 12;
    for (int i = 0; i <= 12; ++i)
        AmountColumn(first + i, MonthHeadingWithCompare(i, false, s.f.bBudgets, false), true);
    if (!s.f.bStartBal12) SetColumnHidden(first, true);
    QuarterHiding(first, 0, GLOBAL.IPeriod);
}

void SetPropBS12() {
    SetColumnCount(off + 14);
    SharedNameRoles(off + 1);
    NameColumn(off + 1);
    FreezeColumns(off + 1);
    BalancePeriodColumns(off + 2);
}

void SetPropCash12() {
    SetColumnCount(off + 16);
    CashCategoryColumns();
    BalancePeriodColumns(off + 4);
}

void SetPropIS12(int J) {
    EngineState& s = E();
    ColumnRoles& c = s.c;
    const ReportFlags& f = s.f;
    const bool q = f.bQuarterly;
    const bool income8 = J == 8 || J == 27;  // the cash-flow report is headed as the income statement
    const int reference = (J == 9 || J == 28) ? 12 : GLOBAL.IPeriod;
    auto heading = [&](int i) {
        if (income8) return q ? QuarterHeadingWithCompare(i, true) : MonthHeadingWithCompare(i, true, f.bCompareColumn, f.bLastYear);
        return q ? QuarterCaption(f.bQuarterly, i, true, 0) : MonthCaption(i, true);
    };
    SharedNameRoles(off + 1);
    c.colFirstMonth = off + 2;
    if (J != 20) {
        SetColumnCount(off + 14);
        NameColumn(off + 1);
        FreezeColumns(off + 1);
        c.colLastMonth = off + 14;
        for (int i = 1; i <= 12; ++i) AmountColumn(c.colFirstMonth + i - 1, heading(i), true);
        AmountColumn(off + 14, QStringLiteral("Total"), true);
        QuarterHiding(c.colFirstMonth, 1, reference);
        return;
    }
    SetColumnCount(off + 53);
    NameColumn(off + 1);
    FreezeColumns(off + 1);
    c.colLastMonth = off + 53;
    const QString compare = CompareCaption(f.bLastYear, 1);
    for (int g = 1; g <= 13; ++g) {
        const long col = c.colFirstMonth + 4 * g - 4;
        const QString caption = g == 13 ? QStringLiteral("Total") : (q ? QuarterCaption(f.bQuarterly, g, true, 0) : MonthCaption(g, true));
        AmountColumn(col, caption, true);
        AmountColumn(col + 1, compare + u' ' + caption, true);
        AmountColumn(col + 2, QStringLiteral("Variance ") + caption, true);
        PercentColumn(col + 3, QStringLiteral("Var% ") + caption, false);
        if (f.bCompareColumn) {
            if (!f.bVariance) SetColumnHidden(col + 2, true);
            if (!f.bPctAnalysis) SetColumnHidden(col + 3, true);
        } else {
            for (int k = 1; k <= 3; ++k) SetColumnHidden(col + k, true);
        }
    }
    QuarterHiding(c.colFirstMonth, 1, reference, 4);
}

}  // namespace

void SetPropCashFlow(int J);

void MMI3SetReportProp(EngineState& s) {
    SetFixedRowAndColumn();
    const long keepFirst = s.c.colFirstMonth, keepLast = s.c.colLastMonth;
    const long keepYears = s.c.colYearsTotal, keepYearsCur = s.c.colYearsTotalCur;
    s.c = ColumnRoles();
    s.c.colFirstMonth = keepFirst;
    s.c.colLastMonth = keepLast;
    s.c.colYearsTotal = keepYears;
    s.c.colYearsTotalCur = keepYearsCur;
    GetEntityColumn(s.c.colEntity, off);
    const int J = s.JTITLE;
    const bool income = s.IStmtKind == 1;
    bool known = true;
    if (J == 8 && !income)
        SetPropBS12();
    else if (J == 7 || J == 9 || J == 19 || J == 20 || (J == 8 && income))
        SetPropIS12(J);
    else if (J == 4)
        SetPropIS();
    else if (J == 5)
        SetPropNW();
    else if (J == 6)
        SetPropAnalysis(false);
    else if (J == 15)
        SetPropAnalysis(true);
    else if (J == 13 || J == 14 || J == 16 || J == 17 || J == 18 || J == 40 || J == 41 || J == 52)
        SetPropBS(J);
    else if (J >= 42 && J <= 44)
        SetPropCash();
    else if (J == 45)
        SetPropCash12();
    else if (J == 46)
        SetPropAvgFMV();
    else if (J == 51)
        SetPropCharge();
    else if (income && J >= 25 && J <= 28)
        SetPropCashFlow(J);
    else if (IsSummaryStatement(J)) {
        if (J >= 31) ClearEntityColumn(s.c.colEntity, off);
        SetPropSummary(s, off);
    } else
        known = false;
    if (!known) {
        EngineBox(QStringLiteral("Invalid jtitle") + platform::StrNum(J) + QStringLiteral(" in MMI3SetReportProp"));
    } else if (s.c.colEntity > 0) {
        SetColumnHeader(s.c.colEntity, QStringLiteral("Entity"));
    }
    if (s.c.colCategory > 0 && s.c.colCategory2 == 0) SetColumnMerge(s.c.colCategory);
    FinishColumnSetup(s.c.colEntity);
}

// Cash-flow layouts: 25 as the year-to-date analysis, 26 as the income statement, 27 and 28 as the 12-column
// income statements; the cash-flow roles name the activity and comparison columns.
void SetPropCashFlow(int J) {
    EngineState& s = E();
    ColumnRoles& c = s.c;
    const ReportFlags& f = s.f;
    if (J == 25) {
        SetPropAnalysis(true);
        c.colCFActivity = c.colActualYtd = c.colCFActivityYtd = c.colActual;
        c.colCompareYtd = c.colCFCompareYtd = c.colCompareAnalysis;
    } else if (J == 26) {
        SetPropIS();
        c.colCFActivity = c.colActual;
        c.colCFCompare = c.colCompare;
        c.colCFActivityYtd = c.colActualYtd;
        c.colCFCompareYtd = c.colCompareYtd;
        const QString compare = CompareCaption(f.bLastYear, 0);
        SetColumnHeader(c.colActual, PeriodCaption(true) + QStringLiteral(" Activity"));
        SetColumnHeader(c.colCompare, PeriodCaption(true) + u' ' + compare);
        SetColumnHeader(c.colActualYtd, QStringLiteral("Ytd Activity"));
        SetColumnHeader(c.colCompareYtd, QStringLiteral("Ytd ") + compare);
    } else {
        SetPropIS12(J);
    }
}

}  // namespace statements
