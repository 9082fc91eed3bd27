#pragma once
// The one walk over a year file's transactions joined to their distribution lines, as the engines read them for a
// period: the rows of TRNSQLMonthRangeExistWithDis (a transaction's row once per line, in month and transaction
// order), each transaction read once, its lines taken in the order of their pointer chain. The rows are read a part
// at a time (TRNSQLMonthRangeWalkParts), so that a walk holds one part of the year, never the whole.
//
// The chain starts at the transaction's Dis_No and goes on with each line's pointer: a negative pointer makes the
// next row a memo line, a positive one an account line, 0 ends it; the chain also ends with the transaction's rows
// and at a row without a line (a pointer to lines the book does not hold; quietly unless reportMissingLines). Rows
// beyond the chain are passed over. The reads go through the legacy record layer, which reports a line whose transaction, year or line
// number is not the one the chain expects.
#include <QString>
#include <functional>
#include <vector>

#include "ledger/TransactionsTable.h"

namespace ledger {

struct WalkedLine {
    int lineNo = 0;       // 1, 2, ... in the order of the chain
    bool memo = false;    // a memo line: the pointer that led to it is negative
    long account = 0;     // an account line's account
    double amount = 0;    // an account line's amount in cents, the posting to its own account
    QString memoText;     // a memo line's text, an account line's memo
    long next = 0;        // the line's pointer to the next line (0: the last)
};

struct WalkedTransaction {
    transactions::TransactionFields t;
    std::vector<WalkedLine> lines;  // empty when the chain was not asked for or Dis_No is 0
};

struct TransactionLineWalk {
    int fromMonth = 1;  // the months of the year file, 1..12
    int toMonth = 12;
    int year = 0;       // the year file; 0: GLOBAL.IYear's (the step's)
    // With a year: the fiscal calendar it is kept by (its 36 letters of months), when it is not the one in force (a
    // family member's year read in the run's calendar); empty: GLOBAL.sCalendar's.
    QString calendar;
    long journal = 0;   // 0: every journal
    long payee = 0;     // 0: every payee
    // Whether to read the lines of a transaction (the engines skip those of voided transactions and of months
    // outside their range); empty: every transaction's.
    std::function<bool(const transactions::TransactionFields&)> wantLines;
    // After each transaction, how far the walk went: the rows read so far and the rows of the walk, or, when the walk
    // takes more than one part of rows, the months begun and the months of the walk; false stops the walk (cancelled).
    std::function<bool(long rowsRead, long rowsTotal)> progress;
    // A pointer to lines the book does not hold: false ends the chain quietly; true reads the lineless row through
    // the legacy record layer first, as the return walk and the cash-flow statements always have, so the user sees
    // its three mismatch boxes (transaction, year and line number) for that transaction.
    bool reportMissingLines = false;
};

// Calls visit for every transaction of the walk (of GLOBAL.IEntityNo's year file `year`, as the table module reads
// them), with its lines when wanted; visit returning false stops the walk. The table module, the record layer and
// the run's check of a year file's transactions (dates outside the year) read the year and its calendar from the
// common area: while the walk runs it holds `year` in `calendar`, and afterwards the step's year and calendar again.
// True when the walk reached the end (also when there was nothing to walk), false when visit or progress stopped it.
bool WalkTransactionLines(const TransactionLineWalk& walk, const std::function<bool(const WalkedTransaction&)>& visit);

}  // namespace ledger
