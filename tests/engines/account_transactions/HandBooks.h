#pragma once
// A small book whose report figures are worked out by hand, for the transaction reports of groups 5, 6, 7 and 12.
//
// Entity 1 "Wren Hollow", calendar year 2008 only. Chart in report order:
//   ASSETS (0): Cash (group 100): 2 Checking (code 102), opening balance 1,000.00
//   LIABILITIES (10000), EQUITY (13000): no accounts
//   INCOME (20000): 10 Salary (20110)
//   EXPENSES (30000): 20 Groceries (30110), 21 Rent (30120)
// Payees: 1 "Acme Payroll" (payor), 2 "Corner Market" (payee, For "food"), 3 "Landlord" (payee).
// Transactions on the Checking register (journal 2), all cleared:
//   1  Jan 15 2008  deposit (no number, -2) 3,000.00 from Salary, payor 1
//   2  Feb  3 2008  check 101  400.00 to Groceries, payee 2, with a memo line "weekly shop"
//   3  Mar  1 2008  check 102 1,200.00 to Rent, payee 3
// Year-end 2008: Checking 1,000.00 + 3,000.00 - 400.00 - 1,200.00 = 2,400.00; Salary -3,000.00; Groceries 400.00;
// Rent 1,200.00. Activity: Checking 1,400.00, Salary -3,000.00, Groceries 400.00, Rent 1,200.00 (sum 0.00).
// Net income 1,400.00 (account -1 holds 1,400.00 at year end and nothing from the years before), so the equity
// section begins at -1,000.00 (the opening of Checking) and every closing check is zero.
// With draws: account 1 "Owner's Draws" (code 13100) under EQUITY, and a fourth transaction, check 104 of 500.00
// from Checking to it on Apr 1 2008: Checking ends at 1,900.00, Owner's Draws at 500.00 (activity 500.00).
#include <QSqlDatabase>
#include <vector>

#include "support/BooksOnBackend.h"

namespace handbooks {

inline constexpr int kYear = 2008;

void FillHandBooks(QSqlDatabase db, bool draws = false);

class HandBook : public testsupport::BooksOnBackend {
public:
    explicit HandBook(platform::Backend backend, const testsupport::BooksSettings& settings = {}, bool draws = false)
        : BooksOnBackend(backend, [draws](QSqlDatabase db) { FillHandBooks(db, draws); }, settings) {}
};

// Runs one statement on the book's database through a connection of its own (changes the tests make to the books).
void ExecOnBook(testsupport::BooksOnBackend& book, const QString& sql);

// An option of a group's options dialog by the name the engines ask it by: a check box (on: checked) or an
// option button (on: chosen).
struct NamedOption {
    const char* key;
    bool on = true;
};

// Writes the group's option words into the entity's row the way the options dialog's OK writes them: every option
// as a new entity has it (words of 0), except the named ones.
void SetHandOptions(testsupport::BooksOnBackend& book, int group, const std::vector<NamedOption>& options);

// Runs a report of the group for the entity over Jan..Dec 2008 the way the selection dialog runs it. account: the
// account (group 6 report 8) or payee (group 7) typed in the dialog, by name.
// Group 5: journalAccount > 0 runs that one account (kind 1, bank accounts), 0 every account of kind 13.
bool RunHandReport(int group, int report, const QString& accountOrPayee = QString(), long journalAccount = 0);

}  // namespace handbooks
