/*
 * Builds and runs the SQL that adds, changes, renumbers, deletes, counts and reads the rows of the
 * Distributions table, each keyed by entity, year, transaction and line number. One-statement
 * writers go through run; the two that touch several rows work inside a Transaction under
 * ledger::RunTransactional. Line writers that are given no entity take GLOBAL.IEntityNo, which
 * must be set first. Amounts are cents in the callers' hands and dollars in the table. Reading
 * follows an order: DISSQLRangeExist opens the record set, DISSQLReadNext or DISSQLReadNextFull
 * takes the next row, and DISSQLCloseRS closes it.
 */
#include <cmath>

#include "app/CommonArea.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "ledger/DistributionsTable.h"
#include "ledger/LedgerWriteSupport.h"
#include "platform/UiService.h"

namespace ledger::distributions {

using namespace db;
using ledger::Num;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kTable = QStringLiteral("Distributions");

// Column numbers as DISFieldName takes them, starting at 1 so that 0 is free to mean "no column"
// in DISSQLRangeExist. DISSQLInsert walks them from first to last, so a new or moved entry must be
// matched in its list of values.
enum Column { kEntityNo = 1, kDisNo, kYr, kTransNo, kLineNo, kAccountNo, kMemos, kAmount, kAmtCurrency, kDisPtr };

QString forDistribution(long disNo) { return QStringLiteral("for distribution:") + platform::SignedNumberText(disNo); }
QString forEntity(long entity) { return QStringLiteral("for DIS for Entity No:") + platform::SignedNumberText(entity); }
QString forYear(int year) { return QStringLiteral("for Year:") + platform::SignedNumberText(year); }

void okBox(const QString& text) {
    platform::MessageBoxRequest request;
    request.text = text;
    request.title = GLOBAL.sTitle;
    platform::ui().messageBox(request);
}

// Wraps the one statement in a list for ledger::RunStatements and passes its result on unchanged,
// so a false here is what the single-statement writers return to their callers.
bool run(const QString& title, const QString& context, const QString& sql) {
    return ledger::RunStatements(Module(), title, context, {sql});
}

// Condition that matches all lines of one transaction; the caller narrows it further with its own
// condition on the line number.
QString entityYearTrans(long entity, int year, long transNo) {
    return DISFieldName(kEntityNo) + QStringLiteral(" = ") + Num(entity) + QStringLiteral(" AND ") + DISFieldName(kYr) +
           QStringLiteral(" = ") + Num(year) + QStringLiteral(" AND ") + DISFieldName(kTransNo) + QStringLiteral(" = ") +
           Num(transNo);
}

// Money of the stored dollars, kept to whole cents through the arithmetic.
double dollars(double cents) { return std::nearbyint(cents) / 100.0; }

}  // namespace

namespace {
// Whether the line's key is held; checked false when the check did not run to its end (left by Abort).
bool lineExists(int year, long disNo, long transNo, int lineNo, bool& checked) {
    // Stays false when the query fails as well, so a caller that must tell "not there" from "not
    // known" has to look at checked.
    bool exists = false;
    // The distribution number goes into the message context only; the search itself is by entity,
    // year, transaction and line.
    checked = ledger::RunQuery(Module(), QStringLiteral("SQL Record Exist Error"), forDistribution(disNo),
                               QStringLiteral("SELECT ") + DISFieldName(kTransNo) + QStringLiteral(" FROM ") + kTable +
                                   QStringLiteral(" WHERE ") + DISSQLKey(GLOBAL.IEntityNo, year, transNo, lineNo),
                               [&](const RecordSetPtr& rs) { exists = rs->RecordCount() > 0; });
    return exists;
}
}  // namespace

// Gives -1 for a line that is held and 0 otherwise. A check that failed also gives 0, as checked
// is dropped here; DISSQLWritewithYear calls lineExists itself because it must tell the two apart.
int DISSQLExist(int year, long disNo, long transNo, int lineNo) {
    bool checked = false;
    return lineExists(year, disNo, transNo, lineNo, checked) ? -1 : 0;
}

bool DISSQLWrite(long disNo, long account, const QString& memo, double amount, long disPtr, long transNo, int lineNo) {
    return DISSQLWritewithYear(GLOBAL.IYear, disNo, account, memo, amount, disPtr, transNo, lineNo);
}

// Adds the line or overwrites it, depending on whether its key is already held. The arguments are
// tested first, each with its own box, so a call with several bad values shows several boxes
// before it returns false. The amount is in cents.
bool DISSQLWritewithYear(int year, long disNo, long account, const QString& memo, double amount, long disPtr,
                         long transNo, int lineNo) {
    // Raised before the arguments are tested, so it is set even when the line is then refused.
    GLOBAL.bDataChanged = 1;
    // A line outside any transaction's key range would be an orphan no reader finds: shown and not written.
    bool valid = true;
    if (year < 1) {
        okBox(QStringLiteral("Invalid ITrnYear=") + platform::SignedNumberText(year) +
              QStringLiteral(" in DISSQLWritewithYear for Dis#") + platform::SignedNumberText(disNo));
        valid = false;
    }
    if (transNo == 0) {
        okBox(QStringLiteral("Error: DISSQLWrite with LDisTransNo = 0"));
        valid = false;
    }
    if (lineNo == 0) {
        okBox(QStringLiteral("Error: DISSQLWrite with IDisLineNo = 0"));
        valid = false;
    }
    // The highest line number written is 100: 100 passes and 101 is refused.
    if (lineNo > 100) {
        okBox(QStringLiteral("Error: DISSQLWrite with IDisLineNo >") + platform::SignedNumberText(100));
        valid = false;
    }
    // This box leaves valid alone: a memo on a line with a positive distribution number is
    // reported, and the line is still written.
    if (disNo > 0 && !memo.trimmed().isEmpty())
        okBox(QStringLiteral("Error: DISSQLWrite with Dis with a memo:") + memo.trimmed());
    if (!valid) return false;
    bool checked = false;
    const bool exists = lineExists(year, disNo, transNo, lineNo, checked);
    // A check that did not run answers nothing: the line is neither added nor updated, and the write has failed.
    if (!checked) return false;
    // Both branches take the same arguments in the same order; the key found by lineExists is the
    // one DISSQLUpdate puts in its WHERE.
    if (exists) return DISSQLUpdate(year, disNo, account, memo, amount, disPtr, transNo, lineNo);
    return DISSQLInsert(year, disNo, account, memo, amount, disPtr, transNo, lineNo);
}

// Overwrites all ten columns of one line. The key columns are set to the same values the WHERE
// looks for, so the row keeps its key, and this method cannot move a line. A key that is not held
// matches no row, which is why DISSQLWritewithYear looks first.
bool DISSQLUpdate(int year, long disNo, long account, const QString& memo, double amount, long disPtr, long transNo,
                  int lineNo) {
    // The amount goes from cents to dollars on the way out: 12345 is stored as 123.45.
    // DISSQLReadNextFull turns it back into cents.
    const QStringList items = {SqlAssign(DISFieldName(kEntityNo), Num(GLOBAL.IEntityNo)),
                               SqlAssign(DISFieldName(kDisNo), Num(disNo)),
                               SqlAssign(DISFieldName(kYr), Num(year)),
                               SqlAssign(DISFieldName(kTransNo), Num(transNo)),
                               SqlAssign(DISFieldName(kLineNo), Num(lineNo)),
                               SqlAssign(DISFieldName(kAccountNo), Num(account)),
                               SqlAssign(DISFieldName(kMemos), memo.trimmed()),
                               SqlAssign(DISFieldName(kAmount), GeneralNumberText(amount / 100.0)),
                               SqlAssign(DISFieldName(kAmtCurrency), QStringLiteral("$")),
                               SqlAssign(DISFieldName(kDisPtr), Num(disPtr))};
    return run(QStringLiteral("SQL Update Error"), forDistribution(disNo),
               QStringLiteral("UPDATE ") + kTable + QStringLiteral(" SET ") + items.join(QStringLiteral(", ")) +
                   QStringLiteral(" WHERE ") + DISSQLKey(GLOBAL.IEntityNo, year, transNo, lineNo));
}

bool DISSQLUpdateCurrentYear(long disNo, long account, const QString& memo, double amount, long disPtr, long transNo,
                             int lineNo) {
    return DISSQLUpdate(GLOBAL.IYear, disNo, account, memo, amount, disPtr, transNo, lineNo);
}

// Adds a line without testing its key; the limits on year, transaction and line number are applied
// in DISSQLWritewithYear, so a direct caller has to bring valid ones.
bool DISSQLInsert(int year, long disNo, long account, const QString& memo, double amount, long disPtr, long transNo,
                  int lineNo) {
    QStringList names;
    // Names come from the enum's order and the values below are listed by hand. SQL pairs them by
    // position, so both must run from kEntityNo to kDisPtr in the same order.
    for (int c = kEntityNo; c <= kDisPtr; ++c) names << DISFieldName(c);
    const QStringList values = {QuoteSqlLong(GLOBAL.IEntityNo),
                                QuoteSqlLong(static_cast<int32_t>(disNo)),
                                QuoteSqlInt(static_cast<int16_t>(year)),
                                QuoteSqlLong(static_cast<int32_t>(transNo)),
                                QuoteSqlInt(static_cast<int16_t>(lineNo)),
                                QuoteSqlLong(static_cast<int32_t>(account)),
                                QuoteSqlText(memo.trimmed()),
                                QuoteSqlDouble(amount / 100.0),
                                QuoteSqlText(QStringLiteral("$")),
                                QuoteSqlLong(static_cast<int32_t>(disPtr))};
    return run(QStringLiteral("SQL Add Error"), forDistribution(disNo),
               QStringLiteral("INSERT INTO ") + kTable + QStringLiteral("(") + names.join(QLatin1Char(',')) +
                   QStringLiteral(") VALUES (") + values.join(QStringLiteral(", ")) + QStringLiteral(")"));
}

// Highest distribution number of the current entity in the given year. The result is 0 when the
// year has no lines and also when the query fails.
long MAXDISNo(int year) {
    long result = 0;
    ledger::RunQuery(Module(), QStringLiteral("SQL MAXDISNo Error"),
                          forEntity(GLOBAL.IEntityNo) + kCrLf + forYear(year),
                          QStringLiteral("SELECT MAX(") + DISFieldName(kDisNo) + QStringLiteral(")  FROM ") + kTable +
                              QStringLiteral(" WHERE ") + DISFieldName(kEntityNo) + QStringLiteral(" = ") +
                              Num(GLOBAL.IEntityNo) + QStringLiteral(" AND ") + DISFieldName(kYr) +
                              QStringLiteral(" = ") + Num(year),
                          [&](const RecordSetPtr& rs) {
                              // MAX over no rows still returns one row, holding NULL, so the null
                              // test is the one that catches a year without lines; the count test
                              // covers a set with no row at all.
                              if (rs->RecordCount() == 0 || rs->Field(0).isNull()) return;
                              result = static_cast<long>(std::nearbyint(ledger::NumberOf(rs->Field(0))));
                          });
    return result;
}

bool DISSQLInsertDeleteLine(int year, long transNo, int lineNo, int direction) {
    if (year < 1)
        okBox(QStringLiteral("Invalid ITrnYear=") + platform::SignedNumberText(year) +
              QStringLiteral(" in DISSQLInsertDeleteLine for Trans#") + platform::SignedNumberText(transNo));
    // Direction decides both this step and the sort order of the select below. The two must change
    // together, or a line would be moved onto a number its neighbour still has.
    const int step = direction != 0 ? 1 : -1;
    const QString select = QStringLiteral("SELECT *  FROM ") + kTable + QStringLiteral(" WHERE ") +
                     entityYearTrans(GLOBAL.IEntityNo, year, transNo) + QStringLiteral(" AND ") + DISFieldName(kLineNo) +
                     QStringLiteral(" >= ") + Num(lineNo) + QStringLiteral(" ORDER BY ") + DISFieldName(kLineNo) +
                     (direction != 0 ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    const QString where = platform::SignedNumberText(transNo) + platform::SignedNumberText(lineNo);
    ledger::TransactionalTexts texts;
    // The lambdas hold where by reference; that works because RunTransactional is called before
    // this method returns.
    texts.busyQuestion = [&](const platform::RuntimeError& e) {
        return QStringLiteral("Database is currently busy. Trying to delete Distribution Line. (") + where +
               QStringLiteral(")") + kCrLf + QStringLiteral(" Error") + platform::SignedNumberText(e.number()) + kCrLf +
               e.description() + kCrLf + kCrLf + QStringLiteral("Retry deleting Distribution Line? ");
    };
    texts.errorBox = [&](const platform::RuntimeError& e) {
        return QStringLiteral("SQL Delete Record Error") + platform::SignedNumberText(e.number()) + kCrLf +
               e.description() + kCrLf + QStringLiteral("for Distribution Line") + where;
    };
    // The SQL trace logs the select and each line's UPDATE as they run, which tells what the open, update and close
    // steps of a record-set walk would.
    texts.traceRetry = QStringLiteral(" Retry Delete ");
    texts.traceAbort = QStringLiteral("Abort Retry Delete ");
    texts.traceYes = QStringLiteral("Retry? Delete - Yes ");
    texts.traceNo = QStringLiteral("Retry? Delete - No ");
    return ledger::RunTransactional(
        [&] {
            ledger::Transaction tx(true);
            // The lock suffix is put after the ORDER BY, at the very end of the statement.
            const RecordSetPtr rs = ledger::Run(select + ledger::LockSuffix());
            // Higher lines move first when shifting up, lower lines first when shifting down: no two rows ever
            // hold the same number.
            for (; !rs->eof(); rs->MoveNext()) {
                const long line = GetFieldLong(DISFieldName(kLineNo), rs);
                // The WHERE looks for the number the row has now, and the SET gives it the new
                // one.
                ledger::Run(QStringLiteral("UPDATE ") + kTable + QStringLiteral(" SET ") + DISFieldName(kLineNo) +
                                 QStringLiteral(" = ") + Num(line + step) + QStringLiteral(" WHERE ") +
                                 DISSQLKey(GLOBAL.IEntityNo, year, transNo, static_cast<int>(line)));
            }
            // Committed after the last line has moved, so the shift of the whole range takes
            // effect together.
            tx.Commit();
        },
        ledger::LineBusyNumbers(), texts);
}

bool DISSQLDeleteLineReorganize(int entity, int year, long transNo, int lineNo, int memoLines, long& count) {
    struct Line {
        long lineNo;
        long disPtr;
        double amount;  // dollars as stored
        long account;
    };
    ledger::TransactionalTexts texts;
    // Only the error text is filled in. The run below gets an empty list where
    // DISSQLInsertDeleteLine passes LineBusyNumbers, and no retry question is set.
    texts.errorBox = [&](const platform::RuntimeError& e) {
        return QStringLiteral("SQL DIS Delete Dist Line for Trans and ReorgainzeError") +
               platform::SignedNumberText(e.number()) + kCrLf + e.description() + kCrLf + forEntity(entity) + kCrLf +
               QStringLiteral("for Trans No:") + platform::SignedNumberText(transNo) + kCrLf + forYear(year);
    };
    // Uses the entity passed in, not GLOBAL.IEntityNo.
    const auto key = [&](long line) { return DISSQLKey(entity, year, transNo, static_cast<int>(line)); };
    // The value must already be SQL text, as it is joined in unchanged. The line is found by its
    // number in the table at that moment, so a renumbered line no longer answers to its old
    // number.
    const auto setLineColumn = [&](long line, int column, const QString& value) {
        ledger::Run(QStringLiteral("UPDATE ") + kTable + QStringLiteral(" SET ") + DISFieldName(column) +
                         QStringLiteral(" = ") + value + QStringLiteral(" WHERE ") + key(line));
    };
    const auto deleteLine = [&](long line) {
        ledger::Run(QStringLiteral("DELETE FROM ") + kTable + QStringLiteral(" WHERE ") + key(line));
        ++count;
    };
    TableModule& m = Module();
    // Paired with CloseUpdate below, which is called for either result of RunTransactional.
    m.OpenUpdate();
    // Every attempt starts from the rows as stored: a retry after a rollback runs the whole reorganisation again.
    const bool ok = ledger::RunTransactional(
        [&] {
            count = 0;
            ledger::Transaction tx(true);
            const RecordSetPtr rs = ledger::Run(
                QStringLiteral("SELECT Line_No,Dis_Ptr,Amount,Account_No FROM ") + kTable + QStringLiteral(" WHERE ") +
                QStringLiteral("Entity_No=") + Num(entity) + QStringLiteral(" AND Yr=") + Num(year) +
                QStringLiteral(" AND Trans_No=") + Num(transNo) + QStringLiteral(" ORDER BY Line_No"));
            // All lines are copied before the first write. The steps below change numbers and
            // pointers in the table, yet their decisions rest on the values as they were read.
            std::vector<Line> lines;
            for (; !rs->eof(); rs->MoveNext())
                lines.push_back({ledger::FieldLong(QStringLiteral("Line_No"), rs),
                                 ledger::FieldLong(QStringLiteral("Dis_Ptr"), rs),
                                 ledger::FieldNumber(QStringLiteral("Amount"), rs),
                                 ledger::FieldLong(QStringLiteral("Account_No"), rs)});
            size_t at = 0;
            while (at < lines.size() && lines[at].lineNo != lineNo) ++at;
            // No such line: nothing is changed, the transaction's amount included, and the call
            // counts as a success.
            if (at == lines.size()) {
                tx.Commit();
                return;
            }
            // In dollars, kept for the transaction's new amount further down.
            const double deleted = lines[at].amount;
            // A pointer of 0 marks the last line of the chain, so nothing behind it needs a new
            // number.
            if (lines[at].disPtr == 0) {
                if (at == 0) {
                    // The only line stays, without its amount.
                    setLineColumn(lines[at].lineNo, kAmount, QuoteSqlDouble(0));
                } else {
                    // The line before becomes the last one, so its pointer must turn to 0, or it
                    // would lead to a line that is gone.
                    setLineColumn(lines[at - 1].lineNo, kDisPtr, QuoteSqlLong(0));
                    deleteLine(lines[at].lineNo);
                }
            } else {
                deleteLine(lines[at].lineNo);
                // Number of lines removed so far, which is how far each remaining line moves down;
                // it starts at 1 for the deleted line itself.
                long shift = 1;
                // Pointer of the last line removed. It describes what follows the gap, and so it
                // is what the line before the gap must take over.
                long lastRemovedPtr = lines[at].disPtr;
                bool renumbered = false;
                // Follows the chain and stops behind the first line whose pointer is 0. Going
                // upwards in number, each line moves into a place already vacated by a deletion or
                // an earlier move.
                for (size_t j = at + 1; j < lines.size() && lines[j - 1].disPtr != 0; ++j) {
                    // Memo lines are removed only while they directly follow the deleted line.
                    // After the first line that stays, renumbered is true, and later memo lines
                    // are kept and merely renumbered.
                    if (!renumbered && memoLines == -1 && lines[j].account == 0) {
                        // A memo line of the deleted line goes with it.
                        deleteLine(lines[j].lineNo);
                        lastRemovedPtr = lines[j].disPtr;
                        ++shift;
                        continue;
                    }
                    setLineColumn(lines[j].lineNo, kLineNo, Num(lines[j].lineNo - shift));
                    renumbered = true;
                }
                // The line before the gap now leads to what follows it: the kind of the next remaining line, or
                // none when every following line went with the deleted one.
                if (at > 0 && lines[at - 1].disPtr != lastRemovedPtr)
                    setLineColumn(lines[at - 1].lineNo, kDisPtr, QuoteSqlLong(static_cast<int32_t>(lastRemovedPtr)));
            }
            const RecordSetPtr trn = ledger::Run(
                QStringLiteral("SELECT Amount,Check_No FROM Transactions WHERE Entity_No=") + Num(entity) +
                QStringLiteral(" AND Yr=") + Num(year) + QStringLiteral(" AND Trans_No=") + Num(transNo));
            // Without a transaction row there is no amount to adjust, and the changes to the lines
            // are still committed.
            if (trn->RecordCount() > 0) {
                const double amount = ledger::FieldNumber(QStringLiteral("Amount"), trn);
                long checkNo = ledger::FieldLong(QStringLiteral("Check_No"), trn);
                const double signedAmount = checkNo < 0 ? -amount : amount;
                // Both figures are taken to cents before subtracting, which keeps binary fractions
                // out: 100.10 less 30.05 is 10010 - 3005 = 7005, and dollars makes 70.05 of it.
                const double newAmount = dollars(signedAmount * 100.0 - deleted * 100.0);
                // A change of sign carries Check_No along: a new amount above zero turns a
                // negative number into 0, and one below zero turns 0 or a positive number into -2.
                // A new amount of exactly zero leaves it as it is.
                if (newAmount > 0 && checkNo < 0) checkNo = 0;
                if (newAmount < 0 && checkNo > -1) checkNo = -2;
                ledger::Run(QStringLiteral("UPDATE Transactions SET Amount = ") + QuoteSqlDouble(newAmount) +
                                 QStringLiteral(", Check_No = ") + QuoteSqlLong(static_cast<int32_t>(checkNo)) +
                                 QStringLiteral(" WHERE Entity_No=") + Num(entity) + QStringLiteral(" AND Yr=") +
                                 Num(year) + QStringLiteral(" AND Trans_No=") + Num(transNo));
            }
            // The lines and the transaction row are committed together, so the amount cannot be
            // saved without the deletion it belongs to.
            tx.Commit();
        },
        {}, texts);
    m.CloseUpdate();
    // Deletions counted in an attempt that failed must not be reported to the caller.
    if (!ok) count = 0;
    return ok;
}

// Moves the lines of the current entity from one account to another. There is no condition on the
// year, so lines of all years are changed.
bool DISSQLReplaceAct(long oldNumber, long newNumber) {
    return run(QStringLiteral("SQL DIS Replace Act Error"),
               forEntity(GLOBAL.IEntityNo) + kCrLf + QStringLiteral("for Act No:") + platform::SignedNumberText(oldNumber),
               QStringLiteral("UPDATE ") + kTable + QStringLiteral(" SET ") + DISFieldName(kAccountNo) +
                   QStringLiteral(" = ") + QuoteSqlLong(static_cast<int32_t>(newNumber)) + QStringLiteral(" WHERE ") +
                   DISFieldName(kEntityNo) + QStringLiteral(" = ") + Num(GLOBAL.IEntityNo) + QStringLiteral(" AND ") +
                   DISFieldName(kAccountNo) + QStringLiteral(" = ") + Num(oldNumber));
}

// Removes the row and nothing else: the lines after it keep their numbers, and the line before it
// keeps its pointer. DISSQLDeleteLineReorganize is the one that closes the gap.
bool DISSQLDeleteLine(int year, long transNo, int lineNo) {
    return run(QStringLiteral("SQL Delete Error"),
               QStringLiteral("for distribution, TransNo:") + platform::SignedNumberText(transNo) +
                   QStringLiteral("Line No:") + platform::SignedNumberText(lineNo),
               QStringLiteral("DELETE FROM ") + kTable + QStringLiteral(" WHERE ") +
                   DISSQLKey(GLOBAL.IEntityNo, year, transNo, lineNo));
}

// Removes all lines of one transaction, for the entity passed in and not the current one. The row
// in Transactions is left alone.
bool DISSQLDeleteTrans(int entity, long transNo, int year) {
    return run(QStringLiteral("SQL DIS Delete Dist for Trans Error"),
               forEntity(entity) + kCrLf + QStringLiteral("for Trans No:") + platform::SignedNumberText(transNo) + kCrLf +
                   forYear(year),
               QStringLiteral("DELETE FROM ") + kTable + QStringLiteral(" WHERE ") + DISFieldName(kEntityNo) +
                   QStringLiteral(" = ") + Num(entity) + QStringLiteral(" AND ") + DISFieldName(kTransNo) +
                   QStringLiteral(" = ") + Num(transNo) + QStringLiteral(" AND ") + DISFieldName(kYr) +
                   QStringLiteral(" = ") + Num(year));
}

bool DISSQLDeleteYear(int entity, int year) {
    return run(QStringLiteral("SQL Delete Error"), forEntity(entity) + kCrLf + forYear(year),
               QStringLiteral("DELETE FROM ") + kTable + QStringLiteral(" WHERE ") + DISFieldName(kEntityNo) +
                   QStringLiteral(" = ") + Num(entity) + QStringLiteral(" AND ") + DISFieldName(kYr) +
                   QStringLiteral(" = ") + Num(year));
}

void DISSQLDeleteEntity(long entity, const QString& database) { Module().DeleteEntity(entity, database); }
void DISSQLDropTable(const QString& database) { Module().DropTable(database); }

// Counts the current entity's lines on the account over all years. The result is also 0 when the
// query fails, so 0 alone does not prove the account unused.
long DISCountForAct(long account) {
    long n = 0;
    ledger::RunQuery(Module(), QStringLiteral("SQL DIS Count for Act Error"),
                          forEntity(GLOBAL.IEntityNo) + kCrLf + QStringLiteral("for Account No:") +
                              platform::SignedNumberText(account),
                          QStringLiteral("SELECT ") + DISFieldName(kDisNo) + QStringLiteral(" FROM ") + kTable +
                              QStringLiteral(" WHERE ") + DISFieldName(kEntityNo) + QStringLiteral(" = ") +
                              Num(GLOBAL.IEntityNo) + QStringLiteral(" AND ") + DISFieldName(kAccountNo) +
                              QStringLiteral(" = ") + Num(account),
                          [&](const RecordSetPtr& rs) { n = rs->RecordCount(); });
    return n;
}

// BackupEntity takes append before year, the reverse of the order here; keep that in mind when
// changing either signature.
bool DISSQLBackup(long entity, const QString& targetDatabase, const QString& sourceDatabase, int year, bool append) {
    return ledger::BackupEntity(Module(), entity, targetDatabase, sourceDatabase, append, year);
}
bool DISSQLCopyEntity(long fromEntity, long toEntity) { return ledger::CopyEntity(Module(), fromEntity, toEntity); }
bool DISSQLRestore(long newEntity, const QString& backupFile, long backupEntity) {
    return ledger::RestoreEntity(Module(), newEntity, backupFile, backupEntity);
}
bool DISSQLRestoreYear(int year, long newEntity, const QString& backupFile, long backupEntity) {
    return ledger::RestoreEntity(Module(), newEntity, backupFile, backupEntity, year);
}

// Opens the lines of one year, or of all years when year is 0 or less. The orders are Column
// numbers, with 0 for none: kDisNo and kLineNo sort by distribution, then by line.
void DISSQLRangeExist(int year, int order1, int order2, RecordSetPtr& rs, int& found) {
    QString conditions;
    // Begins with AND because it continues a condition that RangeExist has to supply.
    if (year > 0) conditions = QStringLiteral(" AND ") + DISFieldName(kYr) + QStringLiteral(" = ") + Num(year);
    QStringList order;
    if (order1 > 0) order << DISFieldName(order1);
    if (order2 > 0) order << DISFieldName(order2);
    // The flag goes both ways: the caller's incoming value is handed to RangeExist, and the
    // outcome comes back as -1 or 0.
    bool any = found != 0;
    Module().RangeExist(rs, conditions, order.join(QStringLiteral(", ")), any,
                        QStringLiteral("SQL Distribution Range Exist Error"));
    found = any ? -1 : 0;
}

void DISSQLRangeExistCurrentYear(RecordSetPtr& rs, int& found) { DISSQLRangeExist(GLOBAL.IYear, kDisNo, kLineNo, rs, found); }

// Lets ReadNext call the lambda on a row to fill the caller's variables, with the amount in cents
// and the memo trimmed. When the lambda is not called, the variables keep their earlier values, so
// found must be looked at before using them.
void DISSQLReadNextFull(RecordSetPtr& rs, int& year, long lineRef, long& account, QString& memo, double& amount,
                        long& disPtr, long& transNo, int& lineNo, int& found) {
    found = Module().ReadNext(rs, [&](const RecordSetPtr& r) {
        year = static_cast<int>(ledger::FieldLong(DISFieldName(kYr), r));
        account = ledger::FieldLong(DISFieldName(kAccountNo), r);
        memo = ledger::FieldText(DISFieldName(kMemos), r).trimmed();
        amount = ledger::FieldCents(DISFieldName(kAmount), r);
        disPtr = ledger::FieldLong(DISFieldName(kDisPtr), r);
        transNo = ledger::FieldLong(DISFieldName(kTransNo), r);
        lineNo = static_cast<int>(ledger::FieldLong(DISFieldName(kLineNo), r));
    }, lineRef) ? -1 : 0;
}

// For callers that already know the year: it is read into a local and dropped.
void DISSQLReadNext(RecordSetPtr& rs, long lineRef, long& account, QString& memo, double& amount, long& disPtr,
                    long& transNo, int& lineNo, int& found) {
    int year = 0;
    DISSQLReadNextFull(rs, year, lineRef, account, memo, amount, disPtr, transNo, lineNo, found);
}

void DISSQLCloseRS(RecordSetPtr& rs) { CloseTableReadOnly(kTable, rs); }

}  // namespace ledger::distributions
