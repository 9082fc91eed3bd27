#pragma once
// SQLTrnBas: the Transactions table (one row per transaction of an entity and year) and the engines' month-range
// queries. Status outside 0..15 reads as 2; its letter is character status + 1 of "XVC*O*T*R*E*P*F*". Dis_No
// -32767 reads as 0. Amounts in cents.
#include <QString>

#include "db/TableModule.h"
#include "ledger/LedgerValues.h"

namespace SQLTrnBas {

using platform::RecordSetPtr;

// The unpacked transaction every reader fills.
struct TransactionFields {
    int year = 0;           // the full forms only
    long transNo = 0;
    long journalNo = 0;
    int16_t transDate = 0;  // packed date word
    long checkNo = 0;
    long payNo = 0;
    int mth = 0;
    int status = 0;
    QString statusLetter;
    long disNo = 0;
    long accountNo = 0;
    double amount = 0;      // cents
    long invMemoNo = 0;
};

SubSQLbas::TableModule& Module();

QString TRNFieldName(int column, int alias = 0);
QString TRNAliasedColumns();
QString TRNSQLKey(long entity, int year, long transNo);
void TRNSQLOpenRead();
void TRNSQLCloseRead();
void TRNSQLOpenUpdate();
void TRNSQLCloseUpdate();
// The status code as read (0..15, else 2) and its letter.
int TransactionStatus(long stored);
QString TransactionStatusLetter(int status);

// One transaction by key (IYear), or with flag -1 from a copy of the caller's record set at its current row.
// Fills journalNo .. invMemoNo; a missing key reads all 0 and the letter "X".
void TRNSQLRead(long transNo, TransactionFields& out, const RecordSetPtr& callerRs = nullptr, int flag = 0);
void TRNSQLReadwithYear(int year, long transNo, TransactionFields& out, const RecordSetPtr& callerRs = nullptr,
                        int flag = 0);
void TRNSQLReadNext(RecordSetPtr& rs, TransactionFields& out, int& found);
void TRNSQLReadNextFull(RecordSetPtr& rs, TransactionFields& out, int& found);
void TRNSQLReadCurrentFull(RecordSetPtr& rs, TransactionFields& out, int& found);
void TRNSQLReadCurrent(RecordSetPtr& rs, TransactionFields& out, int& found);
void TRNSQLReadFromRS(RecordSetPtr& rs, TransactionFields& out, int& found, int alias);
void TRNSQLReadFromRSFull(RecordSetPtr& rs, TransactionFields& out, int& found, int alias);
// Moves past the remaining rows (distribution lines) of the current transaction.
void TRNSQLSkipToNextTrans(RecordSetPtr& rs, int& found);
void TRNSQLCloseRS(RecordSetPtr& rs);
long MAXTRNNo();
void TRNSQLAddPrimaryKey();

// ---- month-range queries (the caller's record set; found -1 when rows came back)
// Order columns are TRNFieldName numbers (0 = none).
void TRNSQLMonthRangeSelect(int fromMonth, int toMonth, int year, long journal, long payee, int order1, int order2,
                            int withLines, RecordSetPtr& rs, int& found);
void TRNSQLMonthRangeExist(int fromMonth, int toMonth, long journal, long payee, RecordSetPtr& rs, int& found);
// One row per distribution line with "t_" and "d_" column names.
void TRNSQLMonthRangeExistWithDis(int fromMonth, int toMonth, long journal, long payee, RecordSetPtr& rs,
                                  int& found);
void TRNSQLRangeExistAllYears(long journal, long payee, RecordSetPtr& rs, int& found);
void TRNSQLNotClearedThruExist(int month, int year, long journal, long payee, int order1, int order2,
                               RecordSetPtr& rs, int& found);
void TRNSQLMonthRangeAccountExist(int fromMonth, int toMonth, int year, long journal, long payee, long account,
                                  int order1, int order2, RecordSetPtr& rs, int& found);

// ---- joins with payees, memos and lines (TransactionJoins.cpp)
// Built once into base (the caller clears it at the start of a run); each call hands out a clone filtered to the
// account (register, posting account or a line's account) and rewinds full.
void TRNSQLMonthRangeActJoinExist(RecordSetPtr& filtered, RecordSetPtr& full, RecordSetPtr& base, int fromMonth,
                                  int toMonth, int year, long account, int& found);
void TRNSQLMonthRangeSelectActSortExistWithDis(int fromMonth, int toMonth, int year, long account,
                                               RecordSetPtr& filtered, int& found, RecordSetPtr& base);
QString TRNInvMemoJoinSQL(long entity, int year, int fromMonth, int toMonth, long account);
void TRNSQLInvMemoJoinExist(long entity, int year, int fromMonth, int toMonth, long account, RecordSetPtr& rs,
                            int& found);
struct InvMemoJoinRow {
    TransactionFields trn;
    long memoNo = 0;
    QDate invDate;
    long memoPtr = 0;
    int memoType = 0;
    QString memoText;
    double taxBasis = 0;  // cents
    QString symbol;
    double qty = 0;
    long lineAccountNo = 0;
    QString lineMemo;
    double lineAmount = 0;  // cents
    long disPtr = 0;
    long lineTransNo = 0;
    int lineNo = 0;
};
void TRNSQLInvMemoJoinReadNext(RecordSetPtr& rs, InvMemoJoinRow& out, int& found);
// Set when the user declines further memo-type warnings of TRNSQLInvMemoJoinReadNext.
extern bool bNoMemoTypeMessages;

}  // namespace SQLTrnBas
