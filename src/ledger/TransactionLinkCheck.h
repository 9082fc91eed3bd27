#pragma once
// What a year's transactions lead to, checked once a run for each entity and year by the run's check of the year file
// (TransactionYearCheck), after the checks of their repeats, accounts and line 1:
// - the chain of a split's lines (the transaction's Dis_No, each line's Dis_Ptr, the lines' numbers and record
//   numbers): a mark or pointer that is no number, a line the chain goes on to that the Distributions table does not
//   hold (deleted, renumbered, moved to another year or entity), an amount line the chain takes for a memo line or
//   never reaches, an amount line whose record number (Dis_No) says it is none, and a line numbered outside 1 to 100
//   would leave a line's amount out of some reports and not of others: the check stops there with one box naming it;
// - a transaction entered in or posted to account -1, the books' net income, which holds no register and takes no
//   posting: some reports leave it out ("not in index"), others list it without a name: the box names it;
// - a payee or memo payee table holding one payee in two rows (books whose table lost its key): every transaction of
//   that payee would be read twice in the reports that join payees: the box names it;
// - a payee number or check number that is a text that is no number or beyond 32 bits (every reader would stop at it
//   with its own box): the box names it once;
// - a payee number or check number that is an empty text or a fraction, and a memo payee of the year that is gone or
//   holds no name: named in the run's notice with the way it is read.
// Throws platform::RuntimeError (457) at the first break; the caller's runner shows the box. On sound books the year's
// check answers these questions by its one pass (TransactionYearPass.h), which a new question here must join.
#include <QString>

namespace ledger {

void CheckTransactionLinks(long entity, int year);

// The SQL condition that a number column holds a text that is no number (an empty text included), for the checks of
// a year's transactions. SQLite's comparisons already keep a text apart from every number (a text is above them all,
// and never equals ROUND of it), so there it is never true; a server reads '' and 'abc' in a column made a text column
// as 0, which passes every range a check asks for: there it is the text's own test.
QString TextNoNumberSql(const QString& column);

}  // namespace ledger
