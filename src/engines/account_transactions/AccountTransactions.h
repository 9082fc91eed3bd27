#pragma once
// account_transactions: report group 6, the transactions by account and the trial balances. The run loop makes the
// entity current, loads its option words and calls RunTransByAccountReport once per entity and year; the engine
// reads the period's transactions in one query, the accounts and the year's balances once, and writes through the
// report grid interface only.
#include <QString>

#include "report/RunContext.h"

namespace account_transactions {

// Runs one step of report ctx.JTITLE (the step's entity and year). ctx.status comes back 0 after a complete step,
// non-zero when the user cancelled or the step failed. A custom report's name (ctx.args) is its title.
void RunTransByAccountReport(report::RunContext& ctx);

// The catalogue name of a report; a number outside the catalogue shows a box and gives the number's text.
QString TransByAccountReportName(int JTITLE);

// True when the step keeps to a date range and the report is not 9, 11 or 12.
bool IsDateRangeReport(const report::RunContext& ctx, int JTITLE);

// The sort key of one transaction for a sort code (1 number, 2 date, 3 amount, 4 status; else empty), as the
// transaction listings of groups 5 and 6 sort their lines.
QString TransactionSortKey(int sortCode, const QString& numberText, long checkNo, int16_t dateWord, double amountCents,
                           const QString& statusLetter);

// The part of a sort key after the sort codes' parts: the transaction number right-aligned, so that lines of equal
// keys keep the order of their numbers (9 before 10) whatever the order they were read in.
QString TransactionNumberKey(long transNo);

// The two sort keys of the transaction listings of groups 5 and 6 (0 none, 1 number, 2 date, 3 amount, 4 status),
// as the step's "FirstSort" and "SecondSort" options choose them; none for a group without sort options.
struct TransactionSort {
    int first = 0, second = 0;
};
TransactionSort TransactionSortOf(const report::RunContext& ctx);

// Registers report group 6 with the report engines.
void RegisterTransByAccountEngine();

}  // namespace account_transactions
