#pragma once
// Large books for benchmarks and scale tests: N entities, each with M transactions over three years, of the
// sample household's shape (card charges, checks, split paychecks with withholding, transfers, interest and
// dividends, split checks with memo lines, card payments, payees and memo payees), with monthly budgets of every
// income and expense account. Families: 1 "(All Entities)" with all of them, 2 "Benchmark Family" with the first
// twenty, every second one owned 60 % to June and 80 % from July. Deterministic: the same N and M give the same
// books, byte for byte.
#include <QSqlDatabase>

namespace books {

struct LargeBooksOptions {
    int entities = 1;
    qint64 transactionsPerEntity = 1000;
    int firstYear = 2006;
    int years = 3;
};

// Writes the books into a database whose tables exist and are empty. Returns the number of transactions.
qint64 WriteLargeBooks(QSqlDatabase db, const LargeBooksOptions& options);

}  // namespace books
