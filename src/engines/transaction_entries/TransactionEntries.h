#pragma once
// transaction_entries: report groups 5 (transaction entries: registers of one account or of every account of a
// journal, with distributions, by status, reconciliation, data output) and 7 (transactions by payee or payor,
// every payee, memo payees, payee summaries). The run loop makes the entity current, loads its option words, sets
// JPGM (53 journal, 57 one account, 58 payee) and calls RunTransactionEntryReport once per entity and year.
#include <QString>

namespace transaction_entries {

// Runs the report for the current entity and year. JTITLE may change (3 and 4 swap after the payee-kind question).
// account: the listed account of a one-account run; journalKind: the journal kind of a journal run (0 = all
// accounts). status comes back -1 when the run was cancelled or ended, else 0.
void RunTransactionEntryReport(int& JTITLE, int& status, const QString& title, long account, int journalKind);

QString TransactionEntryReportName(int JTITLE);  // group 5
QString PayeeTransactionReportName(int JTITLE);  // group 7

// Registers report groups 5 and 7 with the report engines.
void RegisterTransactionEntryEngines();

}  // namespace transaction_entries
