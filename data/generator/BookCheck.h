#pragma once
// The consistency check of a set of books: every stored balance is recomputed from the transactions and their
// distribution lines the way the reports post them, and compared to the Balances table to the cent. It also
// checks the chains of distribution and memo lines, the chart, account and payee indexes, the references of
// transactions (accounts, payees, memo payees, investment memos) and that the balance sheet balances.
//
// Balances: Balance0 is the opening balance of the year (balance-sheet accounts: the closing balance of the year
// before; income and expense accounts: 0) and Balance1..12 the month-end balances. Account -1 holds net income:
// Balance0 the net income of the years before, Balance1..12 the income of the year to date (income less
// expense, the opposite sign of the income and expense balances).
#include <QSqlDatabase>
#include <QStringList>

namespace books {

// Problems found, each one line; empty when the books are consistent. At most `limit` are reported.
QStringList CheckBooks(QSqlDatabase db, int limit = 50);

// The worked figures of the books recomputed from the transactions, as Markdown tables: per entity and year,
// every account's opening, postings and closing; income statement and balance sheet totals; realised gains.
QString FiguresMarkdown(QSqlDatabase db);

}  // namespace books
