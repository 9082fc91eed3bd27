// The engines built into the program. Each engine module registers its entry and report names here.
#include "report/QualifierPasses.h"
#include "report/ReportEngines.h"
#include "engines/account_transactions/AccountTransactions.h"
#include "engines/allocation/Allocation.h"
#include "engines/data_listings/DataListings.h"
#include "engines/investments/Investments.h"
#include "engines/returns/Returns.h"
#include "engines/statements/Statements.h"
#include "engines/taxlists/TaxLists.h"
#include "engines/transaction_entries/TransactionEntries.h"

namespace report {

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
}

}  // namespace report
