#pragma once
// ledger::distributions: the Distributions table, the lines a transaction is split into (amount lines with an account and an
// amount, memo lines with text). Lines are numbered 1, 2, ... per transaction; the transaction's Dis_No gives the
// kind of line 1 and each line's Dis_Ptr the kind of the next (0 none, above 0 amount, below 0 memo).
#include <QString>

#include "db/TableModule.h"
#include "ledger/LedgerValues.h"

namespace ledger::distributions {

using platform::RecordSetPtr;

db::TableModule& Module();

QString DISFieldName(int column, int alias = 0);
QString DISAliasedColumns();
QString DISSQLKey(long entity, int year, long transNo, int lineNo);
void DISSQLOpenRead();
void DISSQLCloseRead();
void DISSQLOpenUpdate();
void DISSQLCloseUpdate();

// One line by key; a missing line reads 0, "", 0, 0 with a suppressible warning.
void DISSQLRead(int year, long lineRef, long& account, QString& memo, double& amount, long& disPtr, long transNo,
                int lineNo);
void DISSQLReadCurrentYear(long lineRef, long& account, QString& memo, double& amount, long& disPtr, long transNo,
                           int lineNo);
// The line on the current row of a joined record set (zeros at its end); mismatches are reported and read on.
void DISSQLReadFromJoinRS(const RecordSetPtr& rs, long lineRef, long& account, QString& memo, double& amount,
                          long& disPtr, long transNo, int lineNo, int alias);
// Moves the joined record set from the remembered position to the row of the line (or its end, with a warning
// once per missing pair).
void GetDistributionRow(const RecordSetPtr& rs, long transNo, int lineNo, long position);
void DISSQLAddPrimaryKey();

extern bool bNoDisRowMessages;
extern long lLastMissingDisTrans;
extern int iLastMissingDisLine;
extern bool bNoDisPositionMessages;

// ---- writers and maintenance (DistributionsWriters.cpp). Writers return true when their statements ran.
int DISSQLExist(int year, long disNo, long transNo, int lineNo);
// A line with a year below 1, transaction 0, line 0 or above 100, or an amount line with a memo is shown in an OK
// box and not written (false).
bool DISSQLWrite(long disNo, long account, const QString& memo, double amount, long disPtr, long transNo, int lineNo);
bool DISSQLWritewithYear(int year, long disNo, long account, const QString& memo, double amount, long disPtr,
                         long transNo, int lineNo);
bool DISSQLUpdate(int year, long disNo, long account, const QString& memo, double amount, long disPtr, long transNo,
                  int lineNo);
bool DISSQLUpdateCurrentYear(long disNo, long account, const QString& memo, double amount, long disPtr, long transNo,
                             int lineNo);
bool DISSQLInsert(int year, long disNo, long account, const QString& memo, double amount, long disPtr, long transNo,
                  int lineNo);
long MAXDISNo(int year);
// Moves the lines from lineNo on by +1 (direction not 0) or -1, in one locking transaction.
bool DISSQLInsertDeleteLine(int year, long transNo, int lineNo, int direction);
// Deletes one line, closes the gap, relinks the chain and corrects the transaction's amount and check number,
// all in one transaction. count: lines deleted.
bool DISSQLDeleteLineReorganize(int entity, int year, long transNo, int lineNo, int memoLines, long& count);
bool DISSQLReplaceAct(long oldNumber, long newNumber);
bool DISSQLDeleteLine(int year, long transNo, int lineNo);
bool DISSQLDeleteTrans(int entity, long transNo, int year);
bool DISSQLDeleteYear(int entity, int year);
void DISSQLDeleteEntity(long entity, const QString& database);
void DISSQLDropTable(const QString& database);
long DISCountForAct(long account);
bool DISSQLBackup(long entity, const QString& targetDatabase, const QString& sourceDatabase, int year, bool append);
bool DISSQLCopyEntity(long fromEntity, long toEntity);
bool DISSQLRestore(long newEntity, const QString& backupFile, long backupEntity);
bool DISSQLRestoreYear(int year, long newEntity, const QString& backupFile, long backupEntity);
// Lines of IEntityNo (of the year when above 0), ordered by the two DISFieldName columns (0 = none).
void DISSQLRangeExist(int year, int order1, int order2, RecordSetPtr& rs, int& found);
void DISSQLRangeExistCurrentYear(RecordSetPtr& rs, int& found);
void DISSQLReadNextFull(RecordSetPtr& rs, int& year, long lineRef, long& account, QString& memo, double& amount,
                        long& disPtr, long& transNo, int& lineNo, int& found);
void DISSQLReadNext(RecordSetPtr& rs, long lineRef, long& account, QString& memo, double& amount, long& disPtr,
                    long& transNo, int& lineNo, int& found);
void DISSQLCloseRS(RecordSetPtr& rs);

}  // namespace ledger::distributions
