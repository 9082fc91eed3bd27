#pragma once
// transaction_entries: report groups 5 (transaction entries: registers of one account or of every account of a
// journal, with distributions, by status, reconciliation, data output) and 7 (transactions by payee or payor,
// every payee, memo payees, payee summaries). The run loop makes the entity current, loads its option words, sets
// JPGM (53 journal, 57 one account, 58 payee) and calls RunTransactionEntryReport once per entity and year.
#include <QString>

#include "report/RunContext.h"

namespace transaction_entries {

// Runs one step of the report (the step's entity and year). ctx.JTITLE may change (3 and 4 swap after the
// payee-kind question). From ctx.args: the listed account of a one-account run (accountSelector), the journal kind
// of a journal run (journalKind, 0 = all accounts), the custom report's title. ctx.status comes back -1 when the run
// was cancelled or ended, else 0.
void RunTransactionEntryReport(report::RunContext& ctx);

QString TransactionEntryReportName(int JTITLE);  // group 5
QString PayeeTransactionReportName(int JTITLE);  // group 7

// Registers report groups 5 and 7 with the report engines.
void RegisterTransactionEntryEngines();

}  // namespace transaction_entries
