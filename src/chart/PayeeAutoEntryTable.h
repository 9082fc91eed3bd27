#pragma once
// SQLPayAEBas (reading side): table PayeeAE, the automatic entry of a payee: up to 100 prepared distribution lines
// (account, signed action code, memo, amount) numbered 0..99 without gaps. Readers of the line arrays stop at the
// first line whose action is 0.
#include <QString>
#include <array>
#include <cstdint>

#include "db/TableModule.h"

namespace SQLPayAEBas {

using platform::RecordSetPtr;

inline constexpr int kAutoEntryLines = 100;
using ActionLines = std::array<int16_t, kAutoEntryLines>;
using AccountLines = std::array<int32_t, kAutoEntryLines>;
using AmountLines = std::array<double, kAutoEntryLines>;
using MemoLines = std::array<QString, kAutoEntryLines>;

SubSQLbas::TableModule& Module();

// Column 1..7 -> name; any other shows "invalid Index n for PAYAEFieldName$()" and gives "".
QString PAYAEFieldName(int number);

// Fills the four arrays with the payee's lines 0.. up to the first missing line number; that line and all after it
// are cleared. Amounts are the stored dollars times 100, not rounded. With a record set (the payees with their
// automatic entries, Payee table module) the lines are taken from it and no statement runs.
void ReadPayeeAutomaticEntries(int32_t payNo, ActionLines& actions, AccountLines& accounts, AmountLines& amounts,
                               MemoLines& memos, const RecordSetPtr& rs = nullptr);
bool PAYAESQLExist(int32_t payNo, int lineNo);
// Lines firstLine..99 to 0 / "" when firstLine lies in 0..99; otherwise nothing.
void PAYAEClearLines(ActionLines& actions, AccountLines& accounts, AmountLines& amounts, MemoLines& memos,
                     int firstLine);
void PAYAESQLAddPrimaryKey();

}  // namespace SQLPayAEBas
