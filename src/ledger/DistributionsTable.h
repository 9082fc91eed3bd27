#pragma once
// SQLDisBas: the Distributions table, the lines a transaction is split into (amount lines with an account and an
// amount, memo lines with text). Lines are numbered 1, 2, ... per transaction; the transaction's Dis_No gives the
// kind of line 1 and each line's Dis_Ptr the kind of the next (0 none, above 0 amount, below 0 memo).
#include <QString>

#include "db/TableModule.h"
#include "ledger/LedgerValues.h"

namespace SQLDisBas {

using platform::RecordSetPtr;

SubSQLbas::TableModule& Module();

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

}  // namespace SQLDisBas
