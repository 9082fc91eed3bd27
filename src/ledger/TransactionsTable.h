#pragma once
// ledger::transactions: the Transactions table (one row per transaction of an entity and year) and the engines' month-range
// queries. Status outside 0..15 reads as 2; its letter is character status + 1 of "XVC*O*T*R*E*P*F*". Dis_No
// -32767 reads as 0. Amounts in cents.
#include <QString>

#include "db/TableModule.h"
#include "ledger/LedgerValues.h"

namespace db {
class StatementParts;
}

namespace ledger::transactions {

using platform::RecordSetPtr;

// The unpacked transaction every reader fills.
// The small fields first: a listing keeps hundreds of thousands of these, and the order leaves no padding.
struct TransactionFields {
    int year = 0;           // the full forms only
    int mth = 0;
    int status = 0;
    int16_t transDate = 0;  // packed date word
    long transNo = 0;
    long journalNo = 0;
    long checkNo = 0;
    long payNo = 0;
    QString statusLetter;
    long disNo = 0;
    long accountNo = 0;
    double amount = 0;      // cents
    long invMemoNo = 0;
};

db::TableModule& Module();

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
// The same rows, in no order (the caller orders them by t_Mth, t_Trans_No, d_Line_No), with only the columns a walk
// that posts the period's activity reads: of the transaction t_Trans_No, t_Mth, t_Journal_No, t_Check_No, t_Pay_No,
// t_Trans_Date, t_Status, t_Amount, t_Account_No, t_Dis_No, t_InvMemo_No, then of the line d_Dis_No, d_Account_No,
// d_Amount, d_Memos, d_Line_No, in that order (TRNSQLReadFromRS reads the transaction's columns by name).
// With an account (above 0) only the transactions that touch it come, with all their lines: those of that journal,
// those whose other side it is, and those with a line to it.
void TRNSQLMonthRangeLinesExist(int fromMonth, int toMonth, RecordSetPtr& rs, int& found, long account = 0);
// The rows of a period read a part at a time (db::StatementParts), so that a year is never held whole; found -1 when
// the first part holds a row. The rows a part holds, and how many parts a read of n rows may take.
inline constexpr long kPeriodPartRows = 4096;
// The rows and columns of TRNSQLMonthRangeLinesExist (every account) in the order of the table's key: a transaction's
// rows together, one after another by transaction number (no sort: the key gives the order), its lines among them
// in no order.
void TRNSQLMonthRangeLinesParts(int fromMonth, int toMonth, db::StatementParts& parts, int& found);
// The rows of TRNSQLMonthRangeExistWithDis in its order (month, transaction, line), with only the columns a walk of
// the transactions with their lines reads: of the transaction t_Trans_No, t_Mth, t_Journal_No, t_Check_No,
// t_Pay_No, t_Trans_Date, t_Status, t_Amount, t_Account_No, t_Dis_No, t_InvMemo_No; of the line d_Trans_No, d_Yr,
// d_Line_No, d_Account_No, d_Memos, d_Amount, d_Dis_Ptr (what TRNSQLReadFromRS and the join's line readers take).
// On SQLite books whose year is numbered in month order (YearNumberedInMonthOrder) the statement asks for the order
// of the key alone, which gives the same rows in the same order without the sort of the year's rows: byKey is then
// set, and the reader checks as it goes that each transaction's lines come by their number (SQLite reads them through
// the Distributions key), and stops with a failure where they would not.
void TRNSQLMonthRangeWalkParts(int fromMonth, int toMonth, long journal, long payee, db::StatementParts& parts,
                               int& found, bool& byKey);
// Whether the transactions of the entity's year (IEntityNo, IYear), in the order of their numbers, are in the order of
// their months too (each month a whole number, none below the month of the transaction numbered before it): then the
// order of month and number is the order of number alone. Read once (one pass over the year's transactions by their
// key) and remembered for the books file as it is.
bool YearNumberedInMonthOrder();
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
// The investment transactions of the entity's year in months fromMonth..toMonth, one row per distribution line to an
// account, with the transaction's memo, ordered by the line's account, date and transaction (read them with
// TRNSQLInvMemoJoinReadNext).
void TRNSQLInvActivityExist(long entity, int year, int fromMonth, int toMonth, RecordSetPtr& rs, int& found);
// The investment transactions booked straight on an account: those whose distribution starts with a memo line (a
// purchase or sale entered in the security's own register, or with the security as its account), with their memo
// and line 1, one row per transaction, in date and transaction order; account above 0 keeps those whose journal or
// account it is. Read them with TRNSQLInvMemoJoinReadNext.
void TRNSQLInvDirectExist(long entity, int year, int fromMonth, int toMonth, long account, RecordSetPtr& rs,
                          int& found);
// The amount a transaction moves an account by, when the account is its journal or its account (a negative check
// number is the deposit side: the journal gains, the account gives).
double DirectAmountOf(const TransactionFields& t, long account);
// Set when the user declines further memo-type warnings of TRNSQLInvMemoJoinReadNext.
extern bool bNoMemoTypeMessages;

// ---- writers and maintenance (TransactionsWriters.cpp). Writers return true when their statements ran; false
// after a failure the user left with Abort or Ignore. The status letter is never stored.
int TRNSQLExist(int year, long transNo);
bool TRNSQLWrite(long transNo, const TransactionFields& fields);
bool TRNSQLWritewithYear(int year, long transNo, const TransactionFields& fields);
bool TRNSQLUpdate(int year, long transNo, const TransactionFields& fields);
bool TRNSQLInsert(int year, long transNo, const TransactionFields& fields);
// Reserves the next free Trans_No of the year (MAXTRNNo + 1, then upwards past rows written meanwhile) by
// inserting its key row in one locking transaction; number 0 when the user gave up on a busy database.
bool InsertTransactionNumber(int year, long& number);
long TRNGetNextTransNo();
bool TRNSQLReplaceAct(long oldNumber, long newNumber);
bool TRNSQLReplaceJournal(long oldNumber, long newNumber);
bool TRNSQLReplacePayee(long oldNumber, long newNumber);
bool TRNSQLSetPayee(int entity, int year, long transNo, long payee);
bool TRNSQLSetDate(int entity, int year, long transNo, int16_t dateWord);
long TRNCountLastYearsNotCleared();
bool TRNClearLastYearsNotCleared();
// Deletes (a transaction's lines stay: DISSQLDeleteTrans removes them).
bool TRNSQLDelete(long transNo);
bool TRNSQLDeleteLimitOne(long transNo);
// Leaves one row of a key held by several (tables without a primary key).
bool TRNSQLDeleteDuplicate(long transNo);
bool TRNSQLDeleteYear(int entity, int year);
void TRNSQLDeleteEntity(long entity, const QString& database);
void TRNSQLDropTable(const QString& database);
long TRNRecordCount();
long TRNCountForAct(long account);
void TRNDISCountForAct(long account, long& count);
// The back-end's write lock on the table (LOCK TABLES on MariaDB, an immediate transaction on SQLite) and its end.
bool TRNSQLLockTable();
bool TRNSQLUnLockTable();
bool TRNSQLBackup(long entity, const QString& targetDatabase, const QString& sourceDatabase, int year, bool append);
bool TRNSQLCopyEntity(long fromEntity, long toEntity);
bool TRNSQLRestore(long newEntity, const QString& backupFile, long backupEntity);
bool TRNSQLRestoreYear(int year, long newEntity, const QString& backupFile, long backupEntity);
// A transaction of any year of IEntityNo with the check number in the journal, other than passOver and not of
// status 0.
void TRNSQLReadCheckNo(long checkNo, long journal, long passOver, int& found, TransactionFields& out);
QString TRNJournalName(int entity, int year, long transNo, int& found);

}  // namespace ledger::transactions
