#pragma once
// Journal account lists: the accounts of a journal (register) type in chart order, and the choosers of the
// entity's special accounts (transfer clearing, the capital-gain accounts, unrealized gains).
//
// Types: 1 Checking, 2 Savings/Money Market, 3 Credit Cards/Bank Credit Line, 4 Cash on Hand, 5 General Journal,
// 6 Unrealized Gains or Losses (account 1 first), 7 Accounts Receivable, 8 Accounts Payable, 9 Escrow Accounts,
// 10 Retirement Accounts, 11 Asset Accounts, 12 Liability Accounts, 13 All Accounts (collected by the caller);
// 76 the transfer clearing account, 77/78/80 the short, long and mid-term capital-gain accounts (income accounts
// with a capital-gain tax code), 79 the unrealized-gain account.
#include <QString>
#include <vector>

namespace pickers {

// True when a chart entry with this code (and tax code) belongs to the type.
bool IsJournalTypeCode(int type, long code, int taxCode);
// The type's account numbers in chart order, from a fresh chart index.
void CollectJournalAccounts(int type, std::vector<long>& accounts);
// Whether the current entity's chart holds the account among the type's accounts (whatever years it is active in).
bool HoldsJournalAccount(int type, long account);

// One account of a journal list: its number, the chart code it stands under (the list's order; -1 for account 1,
// which heads the unrealized-gain lists) and its name without the blanks at its end.
struct JournalAccountLine {
    long number = 0;
    long chartCode = 0;
    QString name;
};
// The type's accounts of the current entity in chart order, the accounts inactive in IYear dropped (types 1..12,
// 76..80; the "(none)" line of the special accounts is not one of them).
std::vector<JournalAccountLine> ActiveJournalAccounts(int type);
// The display list: accounts inactive in IYear dropped; texts "NAME (n)"; preselected is the 1-based item of the
// default account (types 76..80: the entity's settings word), 0 when none. Types 76..80 end with "(none)"
// (account -1); a settings word naming an account not in the list is set to 0.
void BuildJournalAccountList(int type, std::vector<long>& accounts, int& preselected, std::vector<QString>& texts,
                             long defaultAccount);
// The list in the list box; the chosen account is current; its number (0 for none or Cancel).
long ChooseJournalAccount(int type, const QString& caption);
// Chooser 3..7 sets the entity's special account (76, 77, 79, 78, 80) in its settings word and Entity column.
void ChooseEntityAccount(int chooser, const QString& caption, bool& changed);
// The settings word of a special-account type 76..80 (0 for the other types).
int SpecialAccountWord(int type);

}  // namespace pickers
