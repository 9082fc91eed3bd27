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

// Program code 29 of the program chain: the financial statements run the chain's current report number of the
// income statements (JPGM 60) or the balance sheets (61) into the report grid. Any other family is none of theirs:
// nothing runs and the status says so.
void RunChainedStatement(int jtitle, int& status, std::array<QString, 13>& /*titles*/) {
    const int group = GLOBAL.JPGM == 60 ? 1 : (GLOBAL.JPGM == 61 ? 2 : 0);
    status = group != 0 && run::RunChainedReport(group, jtitle) ? 0 : -1;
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
    app::RegisterChainedProgram(29, RunChainedStatement);
}

}  // namespace report
