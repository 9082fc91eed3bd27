#pragma once
// SQLPayBas: table Payee, the payees and payors of each entity numbered by Pay_No, read into CurrentPayeeRecord
// of the common area (lPayNo, sPayName, sPayFor, Ipayee, ... and the automatic-entry lines). A transaction's
// negative Pay_No names a memo payee instead (MemoPayeeTable.h).
#include <QString>
#include <cstdint>
#include <vector>

#include "chart/PayeeAutoEntryTable.h"
#include "db/TableModule.h"

namespace SQLPayBas {

using platform::RecordSetPtr;

SubSQLbas::TableModule& Module();

// Column 1..13 -> name; any other shows "invalid Index n for PAYFieldName$()" and gives "".
QString PAYFieldName(int number);

// All payees of the current entity into the caller's record set, by Pay_No.
void PAYSQLRangeExist(RecordSetPtr& rs, bool& found);
// The current row, then the next; found False at the end (nothing else changes then).
void PAYSQLReadNext(RecordSetPtr& rs, int32_t& payNo, QString& name, QString& payFor, int16_t& payeePayor,
                    int16_t& md, int16_t& howOften, int16_t& howOftenNo, int16_t& dueDate, int16_t& setNo,
                    bool& found);
void PAYSQLCloseRS(RecordSetPtr& rs);

// Reads payee lPayNo. Without a record set by its key; with one and positionFlag -1 from the record set's current
// row; with one and any other flag from the record set's row of that payee (the payees with their automatic
// entries), whose lines then serve the automatic-entry read. The caller's record set keeps its position.
// Ipaystd becomes 0 and Ipayuse -1; a payee without a row reads as "" and zeros. With IPayReadAE set the lines
// are read too, and a multiple distribution (Ipaymd 1) gets lJournal as the account of line 0.
void PAYSQLRead(int32_t& lPayNo, QString& sPayName, QString& sPayFor, int16_t& Ipayee, int16_t& Ipaymd,
                int16_t& Ipayfreq, int16_t& Ipaystd, int16_t& Ipayuse, int16_t& Ipaycyl, int16_t& IPayDueDate,
                int16_t& IPaySetNo, int16_t& IPayReadAE, SQLPayAEBas::ActionLines& IPayAEAction,
                SQLPayAEBas::AccountLines& lPayAEAct, SQLPayAEBas::AmountLines& dPayAEAmt,
                SQLPayAEBas::MemoLines& sPayAEMemo, const RecordSetPtr& rs, int positionFlag);
// CurrentPayeeRecord of the common area for GLOBAL.lPayNo.
void PAYSQLRead(const RecordSetPtr& rs = nullptr, int positionFlag = 0);

// Every payee of the current entity with its automatic-entry lines (one row per line, one row with empty line
// columns for a payee without lines), by Pay_No, as the caller's own record set.
void OpenPayeesWithAutomaticEntries(RecordSetPtr& rs);
QString PayeesWithAutomaticEntriesSql(int entity);

// The highest Pay_No of the current entity; 0 when there is none.
int32_t MAXPAYNo();
// The payees that have an address: element 0 of addressNos = their count, elements 1..n Address_No and Pay_No.
void PAYSQLReadAllAddresses(std::vector<int32_t>& addressNos, std::vector<int32_t>& payNos);
void PAYSQLAddPrimaryKey();

}  // namespace SQLPayBas
