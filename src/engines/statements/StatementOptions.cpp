// The statement options of the entity (settings cells 27, 51 and 71) as the run flags, asked by name of the
// option-word table. Options that only one of the two dialogs shows are read from that dialog whatever the kind.
#include "engines/statements/StatementState.h"
#include "engines/statements/Statements.h"

namespace statements {

namespace {

constexpr int kIncome = 1;
constexpr int kBalance = 2;

}  // namespace

ReportFlags ReadStatementOptions(const report::RunContext& ctx, int kind) {
    ReportFlags f;
    const int k = kind == 2 ? kBalance : kIncome;
    const bool balance = k == kBalance;
    auto on = [&ctx, k](const char* key) { return ctx.optionOf(k, key); };
    auto income = [&ctx](const char* key) { return ctx.optionOf(kIncome, key); };
    auto sheet = [&ctx](const char* key) { return ctx.optionOf(kBalance, key); };
    f.bGroupTotals = on("GroupTotals");
    f.bGroupNames = on("GroupNames");
    f.bCategoryNames = on("CategoryNames");
    f.bCents1 = on("Cents1");
    f.bPctAnalysis = on("PercentAnalysis");
    f.bCompareColumn = !income("CompareNone");
    f.bExpPctOfIncome = income("ExpenseOfIncome");
    f.bDifference = sheet("Difference");
    f.bShares = sheet("NumberOfShares");
    f.bWorkingAssets = sheet("WorkingAssets");
    f.bCategorySubtotals = on("CategorySubtotals");
    f.bAccounts = on("Accounts");
    f.bCommas = on("Commas");
    f.bLastYear = income("CompareWithLastYear");
    f.bCumSubtotals = income("CumulativeSubtotals");
    f.bBudgets = sheet("Budgets");
    f.bNWDetailTotal = sheet("NetWorthDetailTotal");
    f.bCurrencySymbols = on("CurrencySymbols");
    f.bCents12 = on("Cents12");
    f.bStartBal12 = sheet("StartingBalance12");
    f.bIndent12 = on("IndentNames12");
    f.bSymbolSubtotals = balance && sheet("SymbolSubtotals");
    f.bAcctNumbers = on("AccountNumbers");
    f.bPctSummary = on("PercentSummary");
    f.bSectionsFromCOA = on("SectionsFromChart");
    f.bAcctQualifier = on("AccountQualifier");
    f.bNWSummaryDetail = sheet("NetWorthSummaryDetail");
    f.bVariance = income("Variance");
    f.bQuarterly = on("Quarterly");
    if (balance && f.bSectionsFromCOA) f.bWorkingAssets = false;
    return f;
}

}  // namespace statements
