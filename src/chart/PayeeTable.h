#pragma once
// chart::payees: table Payee, the payees and payors of each entity numbered by Pay_No, read into CurrentPayeeRecord
// of the common area (lPayNo, sPayName, sPayFor, Ipayee, ... and the automatic-entry lines). A transaction's
// negative Pay_No names a memo payee instead (MemoPayeeTable.h).
#include <QString>
#include <cstdint>
#include <vector>

#include "chart/PayeeAutoEntryTable.h"
#include "db/TableModule.h"

namespace chart::payees {

using platform::RecordSetPtr;

db::TableModule& Module();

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
                int16_t& IPaySetNo, int16_t& IPayReadAE, chart::payee_auto_entries::ActionLines& IPayAEAction,
                chart::payee_auto_entries::AccountLines& lPayAEAct, chart::payee_auto_entries::AmountLines& dPayAEAmt,
                chart::payee_auto_entries::MemoLines& sPayAEMemo, const RecordSetPtr& rs, int positionFlag);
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
// In a report run: a transaction of the year names payee payNo (above 0), which the current entity's payees do not
// hold (a payee deleted under its transactions). Every report that shows payee names shows none for those
// transactions, their figures as they are; named in the run's notice, once a run for each entity, year and payee.
void NoteMissingPayee(long payNo, int year);
// The same for every payee the transactions of the year name that the entity's payees do not hold, for a report
// that lists the payees without reading their transactions (a payee deleted, or renumbered, under them).
void NoteMissingPayeesOfYear(int year);

// The entity's payee of that whole name (and For text, when one is given), read from the Payee table itself rather
// than through its index: a payee the index does not reach (its row there gone or damaged) is still found. number is
// its payee number when the row holds one (a whole number from 1); a row whose number is no payee number (NULL, an
// empty text, -1, a fraction) has number 0 and damage naming the row, the run's box.
struct PayeeRowOfName {
    bool held = false;
    int32_t number = 0;
    QString damage;
};
PayeeRowOfName FindPayeeRowByName(int entity, const QString& name, const QString& forText);

// ---- writers and maintenance (shared with the suite's payee editors; PayeeWriters.cpp). Writes of several
// statements are all or nothing. True when the statements ran.

// bDataChanged := 1; UPDATE when the payee exists, else INSERT, then the automatic-entry lines; all or nothing.
bool PAYSQLWrite(int32_t payNo, const QString& name, const QString& payFor, int16_t payeePayor, int16_t md,
                 int16_t howOften, int16_t howOftenNo, int16_t dueDate, int16_t setNo,
                 const chart::payee_auto_entries::ActionLines& actions, const chart::payee_auto_entries::AccountLines& accounts,
                 const chart::payee_auto_entries::AmountLines& amounts, const chart::payee_auto_entries::MemoLines& memos);
// CurrentPayeeRecord of the common area.
bool PAYSQLWrite();
// True when the current entity has the payee. Errors reach the caller.
bool PAYSQLExist(int32_t payNo);
bool PAYSQLInsert(int32_t payNo, const QString& name, const QString& payFor, int16_t payeePayor, int16_t md,
                  int16_t howOften, int16_t howOftenNo, int16_t dueDate, int16_t setNo,
                  const chart::payee_auto_entries::ActionLines& actions, const chart::payee_auto_entries::AccountLines& accounts,
                  const chart::payee_auto_entries::AmountLines& amounts, const chart::payee_auto_entries::MemoLines& memos);
bool PAYSQLUpdate(int32_t payNo, const QString& name, const QString& payFor, int16_t payeePayor, int16_t md,
                  int16_t howOften, int16_t howOftenNo, int16_t dueDate, int16_t setNo,
                  const chart::payee_auto_entries::ActionLines& actions, const chart::payee_auto_entries::AccountLines& accounts,
                  const chart::payee_auto_entries::AmountLines& amounts, const chart::payee_auto_entries::MemoLines& memos);
// The payee and its automatic-entry lines.
bool PAYSQLDelete(int32_t payNo);
void PAYSQLReadNameFor(int32_t payNo, int entity, QString& name, QString& payFor);
void PAYSQLReadAddressNo(int32_t payNo, int32_t& addressNo);
bool PAYSQLUpdateAddressNo(int32_t payNo, int32_t addressNo);
// The number of payees of all entities that use the address.
long PAYSQLAddressUseCount(int32_t addressNo);
// The payees of all entities with the address: element 0 of entities = their count, 1..n Entity_No and Pay_No.
void PAYSQLReadPayeesOfAddress(int32_t addressNo, std::vector<int16_t>& entities, std::vector<int32_t>& payNos);
// 1 when the automatic entry's lines make a complete entry, else 0.
int PAYAELinesTest(const chart::payee_auto_entries::ActionLines& actions);
void PAYSQLDeleteEntity(int entity, const QString& database);
void PAYSQLDropTable(const QString& database);
void PAYSQLBackup(int entity, const QString& targetDatabase, const QString& sourceDatabase, bool append);
void PAYSQLCopy(int fromEntity, int toEntity);
bool PAYSQLRestore(int toEntity, const QString& backupFile, int fromEntity);
// -1 when restoring the backup file could lose payees of the entity (the entity of the same name in the backup
// lacks one of the current payees, compared in number order by name), else 0.
int PAYSQLBackupMissingPayees(int entity, const QString& backupFile);
// Inserts a new payee in a transaction. A number already taken becomes the highest number + 1 (then + 1 again);
// payNo gives back the number used, 0 when nothing was saved.
bool PAYSQLInsertNew(int32_t& payNo, const QString& name, const QString& payFor);

}  // namespace chart::payees
