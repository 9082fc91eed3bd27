#pragma once
// chart::payee_auto_entries (reading side): table PayeeAE, the automatic entry of a payee: up to 100 prepared distribution lines
// (account, signed action code, memo, amount) numbered 0..99 without gaps. Readers of the line arrays stop at the
// first line whose action is 0.
#include <QString>
#include <array>
#include <cstdint>

#include "db/TableModule.h"

namespace chart::payee_auto_entries {

using platform::RecordSetPtr;

inline constexpr int kAutoEntryLines = 100;
using ActionLines = std::array<int16_t, kAutoEntryLines>;
using AccountLines = std::array<int32_t, kAutoEntryLines>;
using AmountLines = std::array<double, kAutoEntryLines>;
using MemoLines = std::array<QString, kAutoEntryLines>;

db::TableModule& Module();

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

// ---- writers and maintenance (PayeeWriters.cpp). True when the statements ran.

// Lines 0.. of the arrays: a line with an action is updated or inserted; a line without one is deleted when stored,
// and the first line that has neither ends the walk. All or nothing.
bool PAYAESQLWriteLines(int32_t payNo, const ActionLines& actions, const AccountLines& accounts,
                        const AmountLines& amounts, const MemoLines& memos);
// The stored lines 0.. up to the first missing one (nothing when line 0 is missing).
bool PAYAESQLDeleteLines(int32_t payNo);
bool PAYAESQLInsert(int32_t payNo, const ActionLines& actions, const AccountLines& accounts, const AmountLines& amounts,
                    const MemoLines& memos, int line);
bool PAYAESQLUpdate(int32_t payNo, const ActionLines& actions, const AccountLines& accounts, const AmountLines& amounts,
                    const MemoLines& memos, int line);
bool PAYAESQLDeleteLine(int32_t payNo, int line);
bool PAYAESQLReplaceAccount(int32_t oldAccount, int32_t newAccount);
void PAYAESQLDeleteEntity(int entity, const QString& database);
void PAYAESQLDropTable(const QString& database);
void PAYAESQLBackup(int entity, const QString& targetDatabase, const QString& sourceDatabase, bool append);
void PAYAESQLCopy(int fromEntity, int toEntity);
bool PAYAESQLRestore(int toEntity, const QString& backupFile, int fromEntity);

}  // namespace chart::payee_auto_entries
