#pragma once
// The payee side of the legacy record layer: the payee read the engines call with CurrentPayeeRecord of the common
// area, the payee name texts, the payee index (lPayIdx, element 0 = the count, entries may be negative) and its
// helpers. Reads forward to the Payee, PayeeAE, PayeeIdx and MemoPayees table modules.
#include <QString>
#include <cstdint>

#include "chart/PayeeAutoEntryTable.h"
#include "db/FileErrorBox.h"
#include "platform/RecordSet.h"

namespace ledger::legacy::payees {

using platform::RecordSetPtr;

extern db::LegacyFileStatus Status;  // file 3

void OpenPAYFile();
void ClosePAYFile();

// The payee fields in the order of the per-file interface (field 12 is not used).
struct PayeeFields {
    int32_t payNo = 0;
    QString name;
    QString forText;
    int16_t payeePayor = 0;
    int16_t md = 0;
    int16_t howOften = 0;
    int16_t legacyFlag1 = 0;  // a read sets 0
    int16_t legacyFlag2 = 0;  // a read sets -1
    int16_t howOftenNo = 0;
    int16_t dueDate = 0;      // date word
    int16_t setNo = 0;
    int16_t field12 = 0;
    int16_t readAutoEntry = 0;  // input: non-zero asks for the automatic-entry lines too
    chart::payee_auto_entries::ActionLines actions{};
    chart::payee_auto_entries::AccountLines accounts{};
    chart::payee_auto_entries::AmountLines amounts{};  // cents
    chart::payee_auto_entries::MemoLines memos{};
};

// Payee fields.payNo (from the caller's record set when given: flag -1 its current row, else that payee's row).
void ReadPayee(PayeeFields& fields, const RecordSetPtr& rs = nullptr, int flag = 0);
// CurrentPayeeRecord of the common area for lPayNo, IPayReadAE asking for the lines.
void ReadCurrentPayee(const RecordSetPtr& rs = nullptr, int flag = 0);
// The payee's name; for a negative number the memo payee's name of that year.
QString PayeeNameForYear(int32_t payNo, int year);
int32_t PayRecordNo(int32_t payNo);

void ClearPayeeAE(chart::payee_auto_entries::ActionLines& actions, chart::payee_auto_entries::AccountLines& accounts,
                  chart::payee_auto_entries::AmountLines& amounts, chart::payee_auto_entries::MemoLines& memos);
// Everything but the number back to an empty payee (PayeePayor 3 "both", MD 1, the second legacy flag -1).
void ClearPayeeRecord(PayeeFields& fields);
// The payee and its automatic-entry lines back (updated, or inserted when missing). False when the write failed.
bool WritePayee(const PayeeFields& fields);
// A new payee with both texts trimmed; a number already taken becomes the next free one (payNo gives it back).
bool InsertPayeeName(int32_t& payNo, const QString& name, const QString& forText);

}  // namespace ledger::legacy::payees

namespace ledger::legacy::payee_index {
extern db::LegacyFileStatus Status;  // file 4
void ReadPayeeIndex();  // lPayIdx, then OpenPAYFile
void LoadPayeeIndexChecked();
long PayeeIndexCount();
// Positions 1..lPayIdx(0) of lPayIdx back. False at the first write that failed.
bool WritePayeeIndex();
}  // namespace ledger::legacy::payee_index

namespace ledger::legacy {
// 0 for a negative lPayNo; else the first position whose absolute entry equals lPayNo; 0 when none.
void FindPayIndexPos(long& position);

// The largest absolute entry of lPayIdx, starting from 0.
void GetHighestPayNo(long& number);
}  // namespace ledger::legacy
