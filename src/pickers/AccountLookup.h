#pragma once
// Account look-up: what a user typed into an account field becomes an account of the current entity (by number
// or by the beginning of its name, "NAME/QUALIFIER"), stepping to the previous or next admissible account, and
// the rules the lists and engines share (inactive in the year, sold holdings, the View choice). Names are searched
// by bisection over the display order lActIdx, which is ascending by the upper-cased name in character-code order;
// the search compares the same way.
//
// The account list cache keeps 16 text columns per account for the account list; settings word 67 tells how much
// of it to rebuild (0 good, 1 all, 2 discard and open no window, 3 fill only empty rows). The list reads the rows'
// holdings again from the month's balances when the cache was built elsewhere or in another month (ITodayMonth).
#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace pickers {

// ---- the account list cache
inline constexpr int kAccountListColumns = 16;
using AccountListRow = std::array<QString, kAccountListColumns>;
void EnsureAccountListCache();
// Column 0 (the right-trimmed name) of the account's row; the account is read when its row is empty.
QString CachedAccountName(long accountNo);
const AccountListRow& CachedAccountRow(long accountNo);
void ReloadAccountIndex();    // lActIdx again, word 67 := 1
void MarkAccountListStale();  // word 67 := 1
void MarkAccountListGrown();  // word 67 := 3 when it is 0 or 3 (only rows still empty are read), else 1

// ---- look-up
inline constexpr int kNotDecided = -32767;
inline constexpr int kUnique = 0;
inline constexpr int kAmbiguous = -1;
// The outcome of the last name search: kNotDecided, kUnique or kAmbiguous.
int LastSearchAmbiguity();
void SetAmbiguityCheck(bool on);
// Bisection over lActIdx: the display position of a matching account (made current and read), or minus the
// position where the text would stand.
void FindAccountByName(const QString& text, long& position);
// Modes: -1 silent; 1 and 3 a name that matches nothing becomes a new account's name (3 also takes the first of
// several hits without the list); 0 says "not found". The result is the account's display position (below 1: none).
long ResolveAccountText(QString& text, int& mode);
// The account a report run takes in each step for the account the user chose: the account of that number when the
// text is an account number of the current entity's index, else the account whose whole name is the text (capitals
// and small letters alike, blanks at either end aside), never one whose name only begins with it or sorts beside
// it. Silent; the account's display position (made current and read), below 1 when the entity has no such account.
long FindAccountWhole(const QString& text);
// Moves to the previous (-1) or next (+1) account that the View choice and the qualifier admit; 0 tests the
// given position first. Wraps at most twice, then says there is none.
void StepAccount(int& step, int keepStep, long& position);

// ---- rules
bool IsAccountInactive(const QString& activeFrom, const QString& activeTo);
// The same for the given year of the books.
bool IsAccountInactiveIn(const QString& activeFrom, const QString& activeTo, int fiscalYear);
bool PassesSoldFilter(int formatType, bool includeSold);
// View: 1 active this year, 2 inactive this year, 3 all, other: none admitted.
bool PassesViewFilter(const QString& activeFrom, const QString& activeTo);
int AccountViewChoice();
// The account list's format groups 1..10 (Stocks, Bonds, Mutual Funds, Securities, Securities + Broker Cash, Other
// Investments, Long-Term Investments, Investments, Private Equity - FMV, Private Equity) by format type.
bool InFormatGroup(int group, int formatType);
// Class groups 1..3: Asset or Liability; Asset, Liability or Equity; Income or Expense (by the class text).
bool InClassGroup(int group, const QString& className);
void SetAccountViewChoice(int view);

// ---- the account list
// What the account list window shows and gives back. The window sets result: the chosen account number, 0 for
// Cancel, -1 Qualifier, -2 Symbol, -3 Refresh or a View change.
struct AccountListRequest {
    QString caption;
    QString section;                 // the settings section: the caption given, "Select Account" when blank
    std::vector<long> accounts;      // rows in order: the current entity's accounts of those numbers
    // Or the rows themselves, in order, in place of the accounts' (the accounts of several entities in one list);
    // the window then sets chosenRow, the 1-based place of the chosen row among them.
    std::vector<AccountListRow> rows;
    long chosenRow = 0;
    long startRow = 0;               // 1-based; 0 none
    QString symbol;
    int holdingOrder = 0;            // 0 none; 1..5 Date Acq up, down, Avg Cost down, up, Qty up
    int result = 0;
};
using AccountListShow = std::function<void(AccountListRequest&)>;
void SetAccountListWindow(AccountListShow window);
// The Account Qualifier dialog and Enter Symbol, as the list driver opens them.
void SetAccountQualifierDialog(std::function<void()> dialog);
void SetEnterSymbolDialog(std::function<bool(QString& symbol)> dialog);
// The installed Enter Symbol dialog, pre-filled with symbol: true and the typed text for OK; false for Cancel or
// when no dialog is installed (runs without windows).
bool HasEnterSymbolDialog();
bool AskSecuritySymbol(QString& symbol);
// Opens the installed Account Qualifier dialog (nothing happens when none is installed).
void ShowAccountQualifierDialog();

// The account list with caption "Select Account", starting at the position (0: searched from the typed text).
// The chosen account is current and read; its number comes back (0: none), position its display position.
long SelectAccountList(long& position, const QString& typed, int flag = 0);
long RunAccountList(long& position, const QString& typed, const QString& caption, const QString& symbol,
                    int holdingOrder);
// The rows of the current entity's accounts as the account list shows them, in account-number order.
std::vector<AccountListRow> CurrentEntityAccountRows();
// The account list over rows given whole (readRows gives them, and again after a Refresh), in place of the current
// entity's: a family's accounts, of every member, in one list. It starts at the typed name, or where the name
// would stand. The chosen row's name (right-trimmed), "" when none was chosen; no account becomes current.
QString SelectAccountAmongRows(const std::function<std::vector<AccountListRow>()>& readRows, const QString& typed);

}  // namespace pickers
