#pragma once
// The run's check of a year's transactions (TransactionYearCheck, TransactionLinkCheck) asks a dozen questions of the
// year's rows, each a statement of its own over every transaction or line, most of them joined with another table:
// on sound books every answer is "none", and the questions cost several times the report that reads the year. One
// pass over the year's transactions and one over their lines (each a statement read a part at a time), with the
// entity's account numbers and the year's memo payees, answer them all at once for books whose values are as the
// program writes them: whole numbers where it keeps numbers, amounts that are numbers, dates within the year, chains
// of lines that lead where they should, accounts and memo payees that are there. Where any value is otherwise (or the
// pass could not read the books), it cannot tell, and the check asks its questions one by one, as before, with its own
// words for what it finds: the pass only ever says that nothing would be found. It reads the tables in the order the
// questions first read them (the transactions, the memos, the accounts, the lines, the memo payees), so that a table
// whose pages SQLite's check finds damaged stops the run at the same table.
#include <QDate>

namespace ledger {

struct YearPassAnswer {
    // True when none of the check's questions but the investment memos' would find anything.
    bool sound = false;
    // True when some transaction of the year points to a memo (a memo number other than 0): the check of the
    // investment memos has rows to look at.
    bool memos = false;
};

// The pass over the entity's transactions of the year file whose dates run from first to last, for books whose
// Transactions, Distributions, Payee and MemoPayees tables are keyed (the caller asks; no repeats then). Reads the
// books without a box: a read that fails answers "not sound".
YearPassAnswer PassOverYearTransactions(long entity, int year, const QDate& first, const QDate& last);

}  // namespace ledger
