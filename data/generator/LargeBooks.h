#pragma once
// Large books for benchmarks and scale tests: N entities, each with M transactions over three years, of the
// sample household's shape (card charges, checks, split paychecks with withholding, transfers, interest and
// dividends, split checks with memo lines, card payments, payees and memo payees), with monthly budgets of every
// income and expense account. Families: 1 "(All Entities)" with all of them, 2 "Benchmark Family" with the first
// twenty, every second one owned 60 % to June and 80 % from July. Deterministic: the same N and M give the same
// books, byte for byte.
//
// extraAccounts = K > 0 gives every entity K more accounts (numbered from 100 up: about 30 % assets, 10 %
// liabilities, 15 % income, 45 % expenses), listed under their class heading in groups of twenty, with opening
// balances, budgets and a share of the entity's transactions, the way real books of a few hundred accounts look.
// K = 0 leaves the books exactly as they are without it.
//
// lots = K > 0 gives every entity K security lots on its broker cash account over repeated symbols (about five
// lots a symbol, in a "Securities" group with a category a symbol; one symbol in ten bonds, one in ten a fund),
// month-end prices, purchases and sales (one lot in four) with their investment memos, quarterly dividends, and a
// "Capital Gains" income account for the sales. K = 0 leaves the books byte for byte as they are without it.
#include <QSqlDatabase>

namespace books {

struct LargeBooksOptions {
    int entities = 1;
    qint64 transactionsPerEntity = 1000;
    int firstYear = 2006;
    int years = 3;
    int extraAccounts = 0;  // 0 .. kMaxExtraAccounts
    int lots = 0;           // 0 .. kMaxLots
};

constexpr int kMaxExtraAccounts = 5000;
constexpr int kMaxLots = 5000;

// Writes the books into a database whose tables exist and are empty. Returns the number of transactions.
qint64 WriteLargeBooks(QSqlDatabase db, const LargeBooksOptions& options);

}  // namespace books
