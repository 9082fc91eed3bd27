/*
 * Changes the rows of the Transactions table: whole-row writes, number reservation, single-column
 * replacements, deletes, counts, table locks, backup and restore, and two lookups. Most functions
 * build one SQL text from TRNFieldName columns and TRNSQLKey and pass it, with an error title and
 * a context line, to the shared helpers of the ledger namespace. Several take the entity from
 * GLOBAL.IEntityNo and the year from GLOBAL.IYear, so those must be set before the call. A new
 * transaction normally gets its number first, which inserts a bare key row, and is then written in
 * full, which finds that row and updates it.
 */
#include <cmath>

#include "app/CommonArea.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "ledger/DistributionsTable.h"
#include "ledger/LedgerWriteSupport.h"
#include "ledger/TransactionsTable.h"
#include "platform/UiService.h"

namespace ledger::transactions {

using namespace db;
using ledger::Num;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kTable = QStringLiteral("Transactions");

// Column numbers as TRNFieldName takes them, counted from 1 without gaps. TRNSQLInsert loops from
// the first to the last to name the columns, so a new column must go in here, in that function's
// value list at the same place, and in TRNSQLUpdate.
enum Column {
    kEntityNo = 1, kTransNo, kYr, kMth, kJournalNo, kCheckNo, kPayNo, kTransDate, kStatus, kAmount, kAmtCurrency,
    kAccountNo, kDisNo, kInvMemoNo
};

QString forTransaction(long number) { return QStringLiteral("for transaction:") + platform::SignedNumberText(number); }
QString forEntity(long entity) { return QStringLiteral("for TRN for Entity No:") + platform::SignedNumberText(entity); }
QString forEntityYear(long entity, int year) {
    return forEntity(entity) + kCrLf + QStringLiteral("for Year:") + platform::SignedNumberText(year);
}

// The back-end is asked for at the time of the call, not kept. In the switches below,
// Backend::Access is the SQLite case: its statements use rowid and BEGIN IMMEDIATE.
platform::Backend backend() { return CurrentDialect().backend(); }

// True means that the statement ran, not that it met a row: an UPDATE or DELETE whose condition
// matches nothing also counts as done.
bool run(const QString& title, const QString& context, const QString& sql) {
    return ledger::RunStatements(Module(), title, context, {sql});
}

// The number of rows of the statement; 0 when it was not counted. counted (when given) tells whether it was.
long count(const QString& title, const QString& context, const QString& sql, bool* counted = nullptr) {
    // Stays 0 unless the query's callback runs, so a plain 0 can mean no rows or no answer; a
    // caller that must tell them apart passes counted. The rows are counted from the record set,
    // not by a COUNT(*) in the statement.
    long n = 0;
    const bool ran =
        ledger::RunQuery(Module(), title, context, sql, [&](const RecordSetPtr& rs) { n = rs->RecordCount(); });
    if (counted) *counted = ran;
    return n;
}

// Renumbers one column from the old value to the new throughout the entity. There is no condition
// on the year, so the transactions of past years follow too, as they must when an account or payee
// number itself changes.
QString replaceSql(int column, long oldNumber, long newNumber) {
    return QStringLiteral("UPDATE ") + kTable + QStringLiteral(" SET ") + TRNFieldName(column) + QStringLiteral(" = ") +
           QuoteSqlLong(static_cast<int32_t>(newNumber)) + QStringLiteral(" WHERE ") + TRNFieldName(kEntityNo) +
           QStringLiteral(" = ") + Num(GLOBAL.IEntityNo) + QStringLiteral(" AND ") + TRNFieldName(column) +
           QStringLiteral(" = ") + Num(oldNumber);
}

// Shared by the count and the clearing so that both meet the same rows: the entity's transactions
// of years before IYear with a stored status above 2. With IYear 2020, a 2019 row of status 4 is
// met; a 2020 row, or one of status 0 to 2, is not.
QString lastYearsCondition() {
    return QStringLiteral(" WHERE ") + TRNFieldName(kEntityNo) + QStringLiteral(" = ") + Num(GLOBAL.IEntityNo) +
           QStringLiteral(" AND ") + TRNFieldName(kYr) + QStringLiteral(" < ") + Num(GLOBAL.IYear) +
           QStringLiteral(" AND ") + TRNFieldName(kStatus) + QStringLiteral(" > ") + Num(2);
}

// DELETE of one row of the rows meeting the condition, in the back-end's form.
QString deleteOneSql(const QString& condition) {
    // Which of several matching rows goes is left to the database, as no order is given; that
    // suits rows that share one key.
    switch (backend()) {
    case platform::Backend::MySql:
        return QStringLiteral("DELETE FROM ") + kTable + QStringLiteral(" WHERE ") + condition + QStringLiteral(" LIMIT 1");
    case platform::Backend::MsSql:
        return QStringLiteral("DELETE TOP (1) FROM ") + kTable + QStringLiteral(" WHERE ") + condition;
    case platform::Backend::Access: break;
    }
    // SQLite takes a LIMIT on DELETE only when built with that option, so the inner SELECT picks
    // one rowid and the DELETE removes that row. The rowid tells apart rows whose columns are all
    // equal.
    return QStringLiteral("DELETE FROM ") + kTable + QStringLiteral(" WHERE rowid IN (SELECT rowid FROM ") + kTable +
           QStringLiteral(" WHERE ") + condition + QStringLiteral(" LIMIT 1)");
}

}  // namespace

// Returns -1 for a row that is there and 0 otherwise, so test it against 0 and not against 1. No
// abort flag is passed on here; TRNSQLWritewithYear asks RecordExist itself because it needs one.
int TRNSQLExist(int year, long transNo) { return Module().RecordExist({year, transNo}) ? -1 : 0; }

bool TRNSQLWrite(long transNo, const TransactionFields& fields) {
    return TRNSQLWritewithYear(GLOBAL.IYear, transNo, fields);
}

bool TRNSQLWritewithYear(int year, long transNo, const TransactionFields& fields) {
    // Set before anything is written, so it stays set even when the write is then aborted or
    // fails. TRNSQLUpdate and TRNSQLInsert do not set it themselves.
    GLOBAL.bDataChanged = 1;
    bool aborted = false;
    const bool exists = Module().RecordExist({year, transNo}, &aborted);
    // A check left by Abort answers nothing: an insert over a row that is there, or an update of none, would be
    // taken for a written transaction.
    if (aborted) return false;
    // A number reserved by InsertTransactionNumber already has its key row, so its first full
    // write comes through here as an update.
    if (exists) return TRNSQLUpdate(year, transNo, fields);
    return TRNSQLInsert(year, transNo, fields);
}

bool TRNSQLUpdate(int year, long transNo, const TransactionFields& f) {
    const QStringList items = {
        SqlAssign(TRNFieldName(kMth), Num(f.mth)),
        SqlAssign(TRNFieldName(kJournalNo), Num(f.journalNo)),
        SqlAssign(TRNFieldName(kCheckNo), Num(f.checkNo)),
        SqlAssign(TRNFieldName(kPayNo), Num(f.payNo)),
        SqlAssign(TRNFieldName(kTransDate), SqlPackedDate(f.transDate)),
        SqlAssign(TRNFieldName(kStatus), Num(f.status)),
        SqlAssign(TRNFieldName(kAmount), GeneralNumberText(f.amount / 100.0)),
        SqlAssign(TRNFieldName(kAmtCurrency), QStringLiteral("$")),
        SqlAssign(TRNFieldName(kAccountNo), Num(f.accountNo)),
        SqlAssign(TRNFieldName(kDisNo), Num(f.disNo)),
        SqlAssign(TRNFieldName(kInvMemoNo), Num(f.invMemoNo))};
    return run(QStringLiteral("SQL Update Error"), forTransaction(transNo),
               QStringLiteral("UPDATE ") + kTable + QStringLiteral(" SET ") + items.join(QStringLiteral(", ")) +
                   QStringLiteral(" WHERE ") + TRNSQLKey(GLOBAL.IEntityNo, year, transNo));
}

bool TRNSQLInsert(int year, long transNo, const TransactionFields& f) {
    QStringList names;
    // The names come in the order of the Column enum, and the values below must keep exactly that
    // order and number, since the statement pairs them by position alone.
    for (int c = kEntityNo; c <= kInvMemoNo; ++c) names << TRNFieldName(c);
    // Numbers are narrowed to the width of their column type, 32 bits for the long ones and 16
    // bits for year, month and status; a value beyond that range would be stored as a different
    // one. As in the update, the year comes from the argument and the amount is divided by 100.
    const QStringList values = {QuoteSqlLong(GLOBAL.IEntityNo),
                                QuoteSqlLong(static_cast<int32_t>(transNo)),
                                QuoteSqlInt(static_cast<int16_t>(year)),
                                QuoteSqlInt(static_cast<int16_t>(f.mth)),
                                QuoteSqlLong(static_cast<int32_t>(f.journalNo)),
                                QuoteSqlLong(static_cast<int32_t>(f.checkNo)),
                                QuoteSqlLong(static_cast<int32_t>(f.payNo)),
                                QuoteSqlText(SqlPackedDate(f.transDate)),
                                QuoteSqlInt(static_cast<int16_t>(f.status)),
                                QuoteSqlDouble(f.amount / 100.0),
                                QuoteSqlText(QStringLiteral("$")),
                                QuoteSqlLong(static_cast<int32_t>(f.accountNo)),
                                QuoteSqlLong(static_cast<int32_t>(f.disNo)),
                                QuoteSqlLong(static_cast<int32_t>(f.invMemoNo))};
    return run(QStringLiteral("SQL Add Error"), forTransaction(transNo),
               QStringLiteral("INSERT INTO ") + kTable + QStringLiteral("(") + names.join(QLatin1Char(',')) +
                   QStringLiteral(") VALUES (") + values.join(QStringLiteral(", ")) + QStringLiteral(")"));
}

bool InsertTransactionNumber(int year, long& number) {
    // Holds number by reference, so a trace line shows the value it has at that step; the first
    // one shows whatever the caller passed in.
    const auto traceLine = [&](const QString& step) {
        if (GLOBAL.SQL.bSQLLog)
            WriteSqlLog(0, kTable + step + Num(GLOBAL.IEntityNo) + QLatin1Char(' ') + Num(year) + QLatin1Char(' ') +
                               Num(number));
    };
    ledger::TransactionalTexts texts;
    texts.busyQuestion = [&](const platform::RuntimeError& e) {
        // The failed attempt's number is dropped here, since its row was not kept; a retry works
        // out a new one from the table.
        number = 0;
        return QStringLiteral("Database is currently busy. Trying to save new transaction. (") + Num(number) +
               QStringLiteral(")") + kCrLf + QStringLiteral(" Error") + platform::SignedNumberText(e.number()) + kCrLf +
               e.description() + kCrLf + kCrLf + QStringLiteral("Retry saving transaction? ");
    };
    texts.errorBox = [&](const platform::RuntimeError& e) {
        return QStringLiteral("SQL Insert Error") + platform::SignedNumberText(e.number()) + kCrLf + e.description() +
               kCrLf + forTransaction(number);
    };
    texts.traceRetry = QStringLiteral(" Retry Insert ");
    texts.traceAbort = QStringLiteral("Abort Retry Insert ");
    texts.traceYes = QStringLiteral("Retry? Add - Yes ");
    texts.traceNo = QStringLiteral("Retry? Add - No ");
    // The body may run more than once, so it takes nothing over from an earlier attempt: number is
    // computed afresh from the table each time.
    const bool ok = ledger::RunTransactional(
        [&] {
            traceLine(QStringLiteral(".BeginTrans "));
            // Opened before the highest number is read, so that reading it and inserting the next
            // one are a single unit. Otherwise two users could both read 41 and both try to insert
            // 42.
            ledger::Transaction tx(true);
            // The highest number of the year being written (rows of another year do not collide).
            const RecordSetPtr max = ledger::Run(
                QStringLiteral("SELECT MAX(") + TRNFieldName(kTransNo) + QStringLiteral(") FROM ") +
                LockedTableForNumbering(kTable) +
                QStringLiteral(" WHERE ") + TRNFieldName(kEntityNo) + QStringLiteral(" = ") + Num(GLOBAL.IEntityNo) +
                QStringLiteral(" AND ") + TRNFieldName(kYr) + QStringLiteral(" = ") + Num(year) +
                ledger::LockSuffix());
            // MAX over no rows gives one row holding NULL, which counts as 0, so the first
            // transaction of a year gets number 1. With a highest number of 41 the first candidate
            // is 42.
            const QVariant v = max->RecordCount() > 0 ? max->Field(0) : QVariant();
            number = (v.isNull() ? 0L : static_cast<long>(std::llround(ledger::NumberOf(v)))) + 1;
            // Tests the candidate by its full key before using it and goes up by one while a row
            // holds it: if 42 is taken, 43 is tried next. The loop ends at the first free number.
            for (;;) {
                const RecordSetPtr rs = ledger::Run(QStringLiteral("SELECT ") + TRNFieldName(kTransNo) +
                                                         QStringLiteral(" FROM ") + LockedTableForNumbering(kTable) +
                                                         QStringLiteral(" WHERE ") +
                                                         TRNSQLKey(GLOBAL.IEntityNo, year, number) +
                                                         ledger::LockSuffix());
                if (rs->RecordCount() == 0) break;
                traceLine(QStringLiteral("Record Exist "));
                ++number;
            }
            traceLine(QStringLiteral(".AddNew "));
            // Only the three key columns are written; the rest of the row is filled by a later
            // TRNSQLWritewithYear or TRNSQLUpdate with the same year and number.
            ledger::Run(QStringLiteral("INSERT INTO ") + kTable + QStringLiteral(" (") + TRNFieldName(kEntityNo) +
                             QLatin1Char(',') + TRNFieldName(kTransNo) + QLatin1Char(',') + TRNFieldName(kYr) +
                             QStringLiteral(") VALUES (") + QuoteSqlLong(GLOBAL.IEntityNo) + QStringLiteral(", ") +
                             QuoteSqlLong(static_cast<int32_t>(number)) + QStringLiteral(", ") +
                             QuoteSqlInt(static_cast<int16_t>(year)) + QStringLiteral(")"));
            traceLine(QStringLiteral(".Update "));
            // The reservation holds only from here on: leaving the body before the commit rolls
            // the key row back.
            tx.Commit();
            traceLine(QStringLiteral(".CommitTrans "));
        },
        ledger::InsertBusyNumbers(), texts);
    if (!ok) {
        // Traced before the reset, so that the log line can still carry the number last tried; the
        // caller then gets 0, which is never a reserved number.
        traceLine(QStringLiteral(".RollbackTrans "));
        number = 0;
    }
    return ok;
}

// No error box of its own: every error of the numbering is answered inside InsertTransactionNumber (the busy
// question or the insert's Abort/Retry/Ignore box) and none comes out of it, so a second box could never show; the
// trace gets the failing statement's "SQL Query Error" line from the executor, and one ".RollbackTrans " line when
// the numbering gives up (each attempt's own transaction rolls back as it unwinds).
long TRNGetNextTransNo() {
    // This reserves and does not just look: each successful call leaves a new key row in the
    // current year. A caller that then gives up the transaction has to delete that row, or it
    // stays with only its key filled.
    long number = 0;
    return InsertTransactionNumber(GLOBAL.IYear, number) ? number : 0;
}

// Changes the account column alone. Transactions that carry the number as their journal need
// TRNSQLReplaceJournal, and distribution lines are not touched by either.
bool TRNSQLReplaceAct(long oldNumber, long newNumber) {
    return run(QStringLiteral("SQL TRN Replace Act Error"),
               forEntity(GLOBAL.IEntityNo) + kCrLf + QStringLiteral("for Act No:") + platform::SignedNumberText(oldNumber),
               replaceSql(kAccountNo, oldNumber, newNumber));
}
bool TRNSQLReplaceJournal(long oldNumber, long newNumber) {
    return run(QStringLiteral("SQL TRN Replace Journal Error"),
               forEntity(GLOBAL.IEntityNo) + kCrLf + QStringLiteral("for Journal No:") +
                   platform::SignedNumberText(oldNumber),
               replaceSql(kJournalNo, oldNumber, newNumber));
}
bool TRNSQLReplacePayee(long oldNumber, long newNumber) {
    return run(QStringLiteral("SQL TRN Replace Payee Error"),
               forEntity(GLOBAL.IEntityNo) + kCrLf + QStringLiteral("for Payee No:") +
                   platform::SignedNumberText(oldNumber),
               replaceSql(kPayNo, oldNumber, newNumber));
}

// Takes entity and year from the caller instead of GLOBAL, so it can change a transaction outside
// the books' current year.
bool TRNSQLSetPayee(int entity, int year, long transNo, long payee) {
    return run(QStringLiteral("SQL TRN Replace Payee Error"),
               forEntity(entity) + kCrLf + QStringLiteral("for Transaction No:") + platform::SignedNumberText(transNo),
               QStringLiteral("UPDATE ") + kTable + QStringLiteral(" SET ") + TRNFieldName(kPayNo) + QStringLiteral(" = ") +
                   QuoteSqlLong(static_cast<int32_t>(payee)) + QStringLiteral(" WHERE ") +
                   TRNSQLKey(entity, year, transNo));
}

// Writes the date column alone. The month is a column of its own and stays as it was, so a date
// moved from March to April leaves the row in March for queries that select by month.
bool TRNSQLSetDate(int entity, int year, long transNo, int16_t dateWord) {
    return run(QStringLiteral("SQL TRN Set Date Error"),
               forEntity(entity) + kCrLf + QStringLiteral("for Transaction No:") + platform::SignedNumberText(transNo),
               QStringLiteral("UPDATE ") + kTable + QStringLiteral(" SET ") + TRNFieldName(kTransDate) +
                   QStringLiteral(" = ") + QuoteSqlText(SqlPackedDate(dateWord)) + QStringLiteral(" WHERE ") +
                   TRNSQLKey(entity, year, transNo));
}

// The number of rows TRNClearLastYearsNotCleared would change if called now, as both use the same
// condition.
long TRNCountLastYearsNotCleared() {
    return count(QStringLiteral("SQL Error"), QStringLiteral("Counting Last Years Transctions Not Cleared."),
                 QStringLiteral("SELECT *  FROM ") + kTable + lastYearsCondition());
}

// Sets the matching rows to status 2, which the condition itself no longer meets, so a second run
// changes nothing and the count afterwards is 0. What the status was before is not kept.
bool TRNClearLastYearsNotCleared() {
    return run(QStringLiteral("SQL Error"), QStringLiteral("Clearing Last Years Transctions Not Cleared."),
               QStringLiteral("UPDATE ") + kTable + QStringLiteral(" SET ") + TRNFieldName(kStatus) +
                   QStringLiteral(" = ") + Num(2) + lastYearsCondition());
}

// Removes all rows that hold the key in the current year, duplicates included;
// TRNSQLDeleteLimitOne takes away just one.
bool TRNSQLDelete(long transNo) {
    return run(QStringLiteral("SQL Delete Error"), forTransaction(transNo),
               QStringLiteral("DELETE FROM ") + kTable + QStringLiteral(" WHERE ") +
                   TRNSQLKey(GLOBAL.IEntityNo, GLOBAL.IYear, transNo));
}

bool TRNSQLDeleteLimitOne(long transNo) {
    return run(QStringLiteral("SQL Delete Error"), forTransaction(transNo),
               deleteOneSql(TRNSQLKey(GLOBAL.IEntityNo, GLOBAL.IYear, transNo)));
}

// Counts the rows of the key first, because a delete without that check would remove the only row
// of a transaction that has no duplicate. One call removes one row, so two rows become one and
// three become two.
bool TRNSQLDeleteDuplicate(long transNo) {
    const QString key = TRNSQLKey(GLOBAL.IEntityNo, GLOBAL.IYear, transNo);
    const QString title = QStringLiteral("SQL Delete Limit One Error");
    bool counted = false;
    const long rows = count(title, forTransaction(transNo),
                            QStringLiteral("SELECT ") + TRNFieldName(kTransNo) + QStringLiteral(" FROM ") + kTable +
                                QStringLiteral(" WHERE ") + key,
                            &counted);
    if (!counted) return false;  // not counted: nothing was looked at, so nothing was put right
    // None or a single row is already the wanted state and counts as success.
    if (rows < 2) return true;
    return run(title, forTransaction(transNo), deleteOneSql(key));
}

// Removes the transactions of the given entity and year without regard to GLOBAL. The distribution
// lines of that year stay in their own table.
bool TRNSQLDeleteYear(int entity, int year) {
    return run(QStringLiteral("SQL Delete Error"), forEntityYear(entity, year),
               QStringLiteral("DELETE FROM ") + kTable + QStringLiteral(" WHERE ") + TRNFieldName(kEntityNo) +
                   QStringLiteral(" = ") + Num(entity) + QStringLiteral(" AND ") + TRNFieldName(kYr) +
                   QStringLiteral(" = ") + Num(year));
}

void TRNSQLDeleteEntity(long entity, const QString& database) { Module().DeleteEntity(entity, database); }
void TRNSQLDropTable(const QString& database) { Module().DropTable(database); }

long TRNRecordCount() {
    return count(QStringLiteral("SQL TRNRecordCount Error"), forEntityYear(GLOBAL.IEntityNo, GLOBAL.IYear),
                 QStringLiteral("SELECT ") + TRNFieldName(kTransNo) + QStringLiteral(" FROM ") + kTable +
                     QStringLiteral(" WHERE ") + TRNFieldName(kEntityNo) + QStringLiteral(" = ") + Num(GLOBAL.IEntityNo) +
                     QStringLiteral(" AND ") + TRNFieldName(kYr) + QStringLiteral(" = ") + Num(GLOBAL.IYear));
}

// Counts over all years of the entity, leaving out status 0. The brackets around the OR are
// needed: AND binds tighter, so without them the journal half would ignore the entity. A row with
// the number as both account and journal counts once.
long TRNCountForAct(long account) {
    return count(QStringLiteral("SQL TRN Count for Act Error"),
                 forEntity(GLOBAL.IEntityNo) + kCrLf + QStringLiteral("for Account No:") +
                     platform::SignedNumberText(account),
                 QStringLiteral("SELECT ") + TRNFieldName(kTransNo) + QStringLiteral(" FROM ") + kTable +
                     QStringLiteral(" WHERE ") + TRNFieldName(kEntityNo) + QStringLiteral(" = ") + Num(GLOBAL.IEntityNo) +
                     QStringLiteral(" AND (") + TRNFieldName(kAccountNo) + QStringLiteral(" = ") + Num(account) +
                     QStringLiteral(" OR ") + TRNFieldName(kJournalNo) + QStringLiteral(" = ") + Num(account) +
                     QStringLiteral(") AND ") + TRNFieldName(kStatus) + QStringLiteral(" > 0"));
}

// Not a sum: the distribution lines are counted only when no transaction has the account or
// journal. With 3 transactions n is 3, however many lines there are, so use it to learn whether an
// account is in use rather than how often.
void TRNDISCountForAct(long account, long& n) {
    n = TRNCountForAct(account);
    if (n == 0) n = ledger::distributions::DISCountForAct(account);
}

// Must be paired with TRNSQLUnLockTable on the same connection. On MariaDB the session can reach
// only the locked table until then, and LOCK TABLES commits a transaction that is open. On SQLite
// the statement fails when a transaction is already open.
bool TRNSQLLockTable() {
    QString sql;
    switch (backend()) {
    case platform::Backend::MySql: sql = QStringLiteral("LOCK TABLES ") + kTable + QStringLiteral(" WRITE"); break;
    case platform::Backend::MsSql:
        // TOP 0 fetches no rows; the statement is there for its lock hints. TABLOCKX takes the
        // whole table exclusively and HOLDLOCK keeps it until the transaction ends, which is why
        // the transaction is left open here.
        sql = QStringLiteral("BEGIN TRANSACTION SELECT TOP 0 * FROM ") + kTable + QStringLiteral(" WITH (TABLOCKX, HOLDLOCK)");
        break;
    case platform::Backend::Access: sql = QStringLiteral("BEGIN IMMEDIATE"); break;  // SQLite locks the whole file
    }
    return run(QStringLiteral("SQL TRNSQLLockTable Error"), forEntityYear(GLOBAL.IEntityNo, GLOBAL.IYear), sql);
}

// On SQL Server and SQLite the lock is a transaction, so releasing it commits what was written
// since TRNSQLLockTable; without an open transaction the COMMIT is an error.
bool TRNSQLUnLockTable() {
    QString sql;
    switch (backend()) {
    case platform::Backend::MySql: sql = QStringLiteral("UNLOCK TABLES"); break;
    case platform::Backend::MsSql: sql = QStringLiteral("COMMIT TRANSACTION"); break;
    case platform::Backend::Access: sql = QStringLiteral("COMMIT"); break;
    }
    return run(QStringLiteral("SQL TRNSQLUnLockTable Error"), forEntityYear(GLOBAL.IEntityNo, GLOBAL.IYear), sql);
}

bool TRNSQLBackup(long entity, const QString& targetDatabase, const QString& sourceDatabase, int year, bool append) {
    // BackupEntity takes append before year, the other way round from this function's own
    // parameters.
    return ledger::BackupEntity(Module(), entity, targetDatabase, sourceDatabase, append, year);
}
bool TRNSQLCopyEntity(long fromEntity, long toEntity) { return ledger::CopyEntity(Module(), fromEntity, toEntity); }
bool TRNSQLRestore(long newEntity, const QString& backupFile, long backupEntity) {
    return ledger::RestoreEntity(Module(), newEntity, backupFile, backupEntity);
}
bool TRNSQLRestoreYear(int year, long newEntity, const QString& backupFile, long backupEntity) {
    return ledger::RestoreEntity(Module(), newEntity, backupFile, backupEntity, year);
}

// Looks through all years of the entity and stops at the first row that fits, in whatever order
// the database gives them. On a hit it fills status and letter, number, date, payee, month, amount
// and year; the journal, check, account and other numbers stay 0. The year is filled because the
// match may lie outside the current one.
void TRNSQLReadCheckNo(long checkNo, long journal, long passOver, int& found, TransactionFields& out) {
    found = 0;
    out = TransactionFields();
    out.statusLetter.clear();
    ledger::RunQuery(
        Module(), QStringLiteral("SQL Read Error"), QStringLiteral("for check no:") + platform::SignedNumberText(checkNo),
        QStringLiteral("SELECT *  FROM ") + kTable + QStringLiteral(" WHERE ") + TRNFieldName(kEntityNo) +
            QStringLiteral(" = ") + Num(GLOBAL.IEntityNo) + QStringLiteral(" AND ") + TRNFieldName(kCheckNo) +
            QStringLiteral(" = ") + Num(checkNo) + QStringLiteral(" AND ") + TRNFieldName(kJournalNo) +
            QStringLiteral(" = ") + Num(journal),
        [&](const RecordSetPtr& rs) {
            for (; !rs->eof(); rs->MoveNext()) {
                // The stored status is tested before TransactionStatus maps it, so only a true 0
                // is passed over. A stored 20 is accepted, then reads as 2 with the letter "C".
                out.status = static_cast<int>(GetFieldLong(TRNFieldName(kStatus), rs));
                if (out.status == 0 || GetFieldLong(TRNFieldName(kTransNo), rs) == passOver) continue;
                found = -1;
                out.status = TransactionStatus(out.status);
                out.statusLetter = TransactionStatusLetter(out.status);
                out.transNo = GetFieldLong(TRNFieldName(kTransNo), rs);
                out.transDate = GetFieldPackedDate(TRNFieldName(kTransDate), rs);
                out.payNo = GetFieldLong(TRNFieldName(kPayNo), rs);
                out.mth = static_cast<int>(GetFieldLong(TRNFieldName(kMth), rs));
                out.amount = ledger::AmountCents(TRNFieldName(kAmount), rs);
                out.year = static_cast<int>(GetFieldLong(TRNFieldName(kYr), rs));
                // Leaves the callback, and with it the loop, so later matches cannot overwrite the
                // one found.
                return;
            }
        });
}

// Finds the transaction's journal number in the inner SELECT and the account of that number, in
// the same entity, in the outer one. IN is used rather than an equals sign, so several rows with
// the same key do no harm. With no transaction or no such account, the name is empty and found
// stays 0.
QString TRNJournalName(int entity, int year, long transNo, int& found) {
    QString name;
    found = 0;
    ledger::RunQuery(Module(), QStringLiteral("SQL Journal Name Fetch Error"), forTransaction(transNo),
                          QStringLiteral("SELECT Account_Name FROM Accounts WHERE Entity_No=") + Num(entity) +
                              QStringLiteral(" AND Account_No IN (SELECT Journal_No FROM Transactions WHERE Entity_No=") +
                              Num(entity) + QStringLiteral(" AND Yr=") + Num(year) + QStringLiteral(" AND Trans_No=") +
                              Num(transNo) + QStringLiteral(")"),
                          [&](const RecordSetPtr& rs) {
                              if (rs->RecordCount() == 0) return;
                              name = rs->Field(0).toString();
                              found = -1;
                          });
    return name;
}

}  // namespace ledger::transactions
