// The engines built into the program. Each engine module registers its entry and report names here.
#include "report/QualifierPasses.h"
#include "report/ReportEngines.h"
#include "report/ReportRun.h"
#include "app/CommonArea.h"
#include "app/ProgramChain.h"
#include "engines/account_transactions/AccountTransactions.h"
#include "engines/allocation/Allocation.h"
#include "engines/data_listings/DataListings.h"
#include "engines/investments/Investments.h"
#include "engines/returns/Returns.h"
#include "engines/statements/Statements.h"
#include "engines/taxlists/TaxLists.h"
#include "engines/transaction_entries/TransactionEntries.h"

namespace report {

namespace {

// The report group a program of the program chain runs for the chain's report family (JPGM); 0 when the family is
// none of the program's. 29 the financial statements: 60 the income statements (group 1), 61 the balance sheets (2);
// 34 the lists: 35 the tax schedules (3), 54 the chart of accounts (8), 55 the payees (9); 36 the investments (4) and
// 38 the transactions by account and trial balances (6), each one group whatever the family. The transaction
// entries (20) do not register: their run entry takes an account and a journal besides the report number, which a
// chained run does not hand over, so that code asks "Missing Program".
int ChainedGroup(int programCode, int jpgm) {
    switch (programCode) {
    case 29: return jpgm == 60 ? 1 : (jpgm == 61 ? 2 : 0);
    case 34: return jpgm == 35 ? 3 : (jpgm == 54 ? 8 : (jpgm == 55 ? 9 : 0));
    case 36: return 4;
    case 38: return 6;
    default: return 0;
    }
}

// A chained program runs the chain's current report number of its group into the report grid, for the selection's
// family or entity; a family that is none of its own runs nothing, and the status says so.
app::ChainedRun ChainedProgram(int programCode) {
    return [programCode](int jtitle, int& status, std::array<QString, 13>& /*titles*/) {
        const int group = ChainedGroup(programCode, GLOBAL.JPGM);
        status = group != 0 && run::RunChainedReport(group, jtitle) ? 0 : -1;
    };
}

}  // namespace

void RegisterBuiltInEngines() {
    InstallQualifierServices();
    statements::RegisterStatementEngines();  // groups 1 and 2
    investments::RegisterInvestmentEngine();  // group 4
    taxlists::RegisterTaxListEngines();  // groups 3, 8 and 9
    returns::RegisterReturnEngine();  // group 10
    allocation::RegisterAllocationEngine();   // group 11
    transaction_entries::RegisterTransactionEntryEngines();  // groups 5 and 7
    account_transactions::RegisterTransByAccountEngine();  // group 6
    data_listings::RegisterDataListingEngine();  // group 12
    for (int programCode : {29, 34, 36, 38}) app::RegisterChainedProgram(programCode, ChainedProgram(programCode));
}

}  // namespace report
