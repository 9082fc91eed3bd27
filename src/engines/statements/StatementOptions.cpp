// The statement option words (settings cells 27, 51 and 71, the entity's report options) unpacked into the run
// flags. Paired options use bit b for income statements and bit 2b for balance sheets of the same word.
#include "app/CommonArea.h"
#include "app/NumberHelpers.h"
#include "engines/statements/StatementState.h"
#include "engines/statements/Statements.h"

namespace statements {

namespace {

bool Bit(int cell, int mask) { return app::BitTest(GLOBAL.ICommon[size_t(cell)], int16_t(mask)) == 1; }

}  // namespace

void MMI2ReadOptions() {
    EngineState& s = E();
    ReportFlags& f = s.f;
    const int k = s.IStmtKind == 2 ? 2 : 1;
    const bool balance = k == 2;
    f.bGroupTotals = Bit(27, 1 * k);
    f.bGroupNames = Bit(27, 4 * k);
    f.bCategoryNames = Bit(27, 16 * k);
    f.bCents1 = Bit(27, 256 * k);
    f.bPctAnalysis = !Bit(27, 1024 * k);
    f.bCompareColumn = !Bit(27, 64);
    f.bExpPctOfIncome = Bit(27, 128);
    f.bDifference = !Bit(27, 4096);
    f.bShares = Bit(27, 8192);
    f.bWorkingAssets = !Bit(27, 16384);
    f.bCategorySubtotals = Bit(51, 1 * k);
    f.bAccounts = !Bit(51, 4 * k);
    f.bCommas = !Bit(51, 16 * k);
    f.bLastYear = Bit(51, 64);
    f.bCumSubtotals = !Bit(51, 128);
    f.bBudgets = Bit(51, 256);
    f.bNWDetailTotal = Bit(51, 1024);
    f.bCurrencySymbols = !Bit(51, 2048 * k);
    f.bCents12 = Bit(51, 8192 * k);
    f.bStartBal12 = !Bit(71, 1);
    f.bIndent12 = !Bit(71, 2 * k);
    f.bSymbolSubtotals = balance && Bit(71, 8);
    f.bAcctNumbers = Bit(71, 16 * k);
    f.bPctSummary = Bit(71, 64 * k);
    f.bSectionsFromCOA = balance ? Bit(71, 256 * k) : !Bit(71, 256 * k);
    f.bAcctQualifier = !Bit(71, 1024 * k);
    f.bNWSummaryDetail = Bit(71, 4096);
    f.bVariance = !Bit(71, 8192);
    f.bQuarterly = balance ? Bit(71, 16384) : Bit(51, 512);
    if (balance && f.bSectionsFromCOA) f.bWorkingAssets = false;
}

}  // namespace statements
