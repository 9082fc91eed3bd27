// The writers and maintenance members of table PayeeIdx, and the insert of a new payee with a free number.
#include <algorithm>

#include "app/CommonArea.h"
#include "chart/ChartTableSupport.h"
#include "chart/IndexWriterSteps.h"
#include "chart/PayeeIndexTable.h"
#include "chart/PayeeTable.h"
#include "db/EntityRowsCopy.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"

namespace chart::payee_index {

using db::SqlValue;

namespace {

// These numbers go to UpdateSql and InsertSql of the shared module, so they must follow the column
// order of its spec, just as the enum of the reading side does.
enum Column { kEntity = 1, kPayNo, kIndexNo };
const QString kTable = QStringLiteral("PayeeIdx");

QString n(long value) { return QString::number(value); }
QString e() { return n(GLOBAL.IEntityNo); }
// Ends inside the WHERE part without an ORDER BY, so callers can append further conditions and
// then their own order.
QString base() { return QStringLiteral("SELECT *  FROM PayeeIdx WHERE Entity_No = ") + e(); }

// Collects the wording for one index transaction. The busy text ends with an open bracket on
// purpose: what follows it is added elsewhere. The subject is the payee number the boxes speak of.
TransTexts texts(const QString& verb, const QString& trying, const QString& retrying, const QString& title,
                 long subject) {
    TransTexts t;
    t.table = kTable;
    t.verb = verb;
    t.busyText = QStringLiteral("Database is currently busy. Trying to ") + trying + QStringLiteral(" Payee index. (");
    t.retryQuestion = QStringLiteral("Retry ") + retrying + QStringLiteral(" Payee index? ");
    t.errorTitle = title;
    t.errorContext = QStringLiteral("for PAYIDX");
    t.busyNumbers = {3021, -2147467259, -2147217887, -2147217885};
    t.subject = subject;
    return t;
}

// Columns and values are paired by place, so both lists must keep the same order. The position
// must be free before the call, since entity and position form the key.
void addEntry(IndexTransaction& t, int32_t position, int32_t payNo) {
    AddIndexRow(t, kTable, {QStringLiteral("Entity_No"), QStringLiteral("Index_No"), QStringLiteral("Pay_No")},
                {e(), n(position), n(payNo)});
}

// Answers true for a bad direction, after showing a box, so callers stop on true. Just 1 and -1
// pass; a 2, for example, would open gaps in the numbering or make the count wrong.
bool invalidDirection(int d, const QString& routine) {
    if (d == 1 || d == -1) return false;
    PlainBox(QStringLiteral("Invalid IUporDown") + platform::SignedNumberText(d) + QStringLiteral(" for ") + routine +
             QLatin1Char('.'));
    return true;
}

SqlValue entityValue() { return SqlValue::Int(static_cast<int16_t>(GLOBAL.IEntityNo)); }

}  // namespace

bool PAYIDXSQLWrite(int32_t indexNo, int32_t payNo) {
    // Set before the write is tried, so it stays set even when the write fails.
    GLOBAL.bDataChanged = 1;
    // Replaces what stands at the position or creates the row; no other row moves. With indexNo 0
    // the payNo argument is the count, which is how PAYIDXRecount writes the header.
    if (PAYIDXSQLExist(indexNo)) return PAYIDXSQLUpdate(indexNo, payNo);
    return PAYIDXSQLInsert(indexNo, payNo);
}

bool PAYIDXSQLExist(int32_t indexNo) { return Module().RecordExist({indexNo}); }

// Puts another payee at an existing position. The position is the key and stays as it is, and the
// count is not touched.
bool PAYIDXSQLUpdate(int32_t indexNo, int32_t payNo) {
    return RunWriteMember(Module(), {Module().UpdateSql({indexNo}, {{kEntity, entityValue()}, {kPayNo, SqlValue::Long(payNo)}})});
}

bool PAYIDXSQLInsert(int32_t indexNo, int32_t payNo) {
    return RunWriteMember(Module(), {Module().InsertSql({{kEntity, entityValue()},
                                                         {kPayNo, SqlValue::Long(payNo)},
                                                         {kIndexNo, SqlValue::Long(indexNo)}})});
}

// Removes the one row and leaves the later positions and the count as they are.
// PAYIDXSQLDeleteRecord is the member that also closes the gap and lowers the count.
bool PAYIDXSQLDelete(int32_t indexNo) {
    return RunWriteMember(Module(), {QStringLiteral("DELETE FROM PayeeIdx WHERE ") + Module().WhereKey(GLOBAL.IEntityNo, {indexNo})});
}

int32_t PAYIDXSQLFindPayee(int32_t payNo) {
    // Only entry rows: the header's Pay_No is the count, which may equal a payee number.
    return FindIndexPosition(QStringLiteral("SELECT Index_No FROM PayeeIdx WHERE Entity_No = ") + e() +
                                 QStringLiteral(" AND Pay_No = ") + n(payNo) + QStringLiteral(" AND Index_No > 0"),
                             kTable, payNo, QStringLiteral("for PAYIDX:") + platform::SignedNumberText(payNo), false);
}

bool PayeeInIndex(int32_t payNo, const std::vector<int32_t>& indexArray) {
    if (indexArray.empty() || indexArray[0] <= 0) return false;
    // Limits the search to the elements that exist when the count claims more. For {5, 12, 7} the
    // count is 5 but the last element is 2, so elements 1 and 2 are compared. Element 0 is skipped
    // because it is a count.
    const long last = std::min<long>(indexArray[0], static_cast<long>(indexArray.size()) - 1);
    for (long i = 1; i <= last; ++i)
        if (indexArray[i] == payNo) return true;
    return false;
}

// Changes the count in the header row and no entry: 1 raises it, -1 lowers it. The caller has to
// add or remove the matching entry.
bool PAYIDXSQLUpdateNoinPAYIdx(int upOrDown) {
    if (invalidDirection(upOrDown, QStringLiteral("PAYIDXSQLUpdateNoinPAYIdx"))) return false;
    return RunWriteMember(Module(), {QStringLiteral("UPDATE PayeeIdx SET Pay_No = Pay_No + ") +
                                     platform::SignedNumberText(upOrDown) + QStringLiteral(" WHERE Entity_No = ") + e() +
                                     QStringLiteral(" AND Index_No = 0")});
}

// Moves a block of positions by one; the bounds may come in either order, so 7 and 3 mean 3 to 7.
// With the primary key in force, the place next to the block in the direction of the move must be
// free: shifting 3 to 7 by 1 needs 8 empty. ShiftKey answers 0 for success.
bool PAYIDXSQLUpdateRange(int32_t boundA, int32_t boundB, int upOrDown) {
    if (invalidDirection(upOrDown, QStringLiteral("PAYIDXSQLUpdateRange"))) return false;
    return ShiftKey(Module(), QStringLiteral("Index_No"), upOrDown, QStringLiteral("Entity_No = ") + e(),
                    QStringLiteral(" AND Index_No >= ") + n(std::min(boundA, boundB)) +
                        QStringLiteral(" AND Index_No <= ") + n(std::max(boundA, boundB))) == 0;
}

bool PAYIDXRecount(const std::vector<int32_t>& indexArray) {
    std::vector<int32_t> stored(indexArray.size());
    // The stored index is read before the write transaction begins, and the comparison below
    // writes just the rows that differ from it.
    LoadPayeeIndex(stored);
    const long count = indexArray.empty() ? 0 : indexArray[0];
    if (count < 1) {
        PlainBox(QStringLiteral("PAYIDX recount count is") + platform::SignedNumberText(count));
        return false;
    }
    const long storedCount = stored.empty() ? 0 : stored[0];
    ScopedWrite write;
    if (!write.Begun()) return false;
    // Starts at 0 so that the header with the new count is written by the same loop, and stops at
    // the end of the array if the count claims more elements.
    for (long i = 0; i <= count && i < static_cast<long>(indexArray.size()); ++i) {
        const int32_t old = i < static_cast<long>(stored.size()) ? stored[i] : 0;
        // Past the stored count the comparison value is 0 because nothing was loaded there, so an
        // equal 0 does not prove that a row exists. With a stored count of 2 and the array {3, 5,
        // 8, 0}, element 3 equals the 0 but is written because 3 > 2.
        if (indexArray[i] != old || (indexArray[i] == 0 && i > storedCount))
            if (!PAYIDXSQLWrite(static_cast<int32_t>(i), indexArray[i])) return false;  // rolled back whole
    }
    return write.Commit();
}

bool PAYIDXAddPayee(int32_t position, int32_t payNo) {
    // Position 0 is the header; adding there would shift the count row away with the entries.
    if (position < 1) {
        WaitBeforeBusyRetry(1);
        return false;
    }
    return PAYIDXSQLAddRecord(position, payNo, 1);
}

bool PAYIDXDeletePayee(int32_t payNo) {
    // A payee that is not in the index gives false here. PAYIDXSQLDeleteRecord alone would treat
    // the same case as done and commit without a change.
    if (PAYIDXSQLFindPayee(payNo) < 1) {
        WaitBeforeBusyRetry(1);
        return false;
    }
    return PAYIDXSQLDeleteRecord(payNo, -1);
}

void PAYIDXMovePayee(int32_t currentPosition, int32_t newPosition, int32_t payNo, int& result) {
    // The argument order differs: the inner member takes the new position first and the current
    // one last.
    PAYIDXSQLMoveRecord(newPosition, payNo, currentPosition, result);
}

// Makes room at the position, inserts the payee and raises the count in one transaction. For 5, 8,
// 9 and payee 7 at position 2: row 3 becomes 4, row 2 becomes 3, the new row 2 gets 7, and the
// count goes from 3 to 4. A position from 1 to count + 1 keeps the numbers free of gaps.
bool PAYIDXSQLAddRecord(int32_t position, int32_t payNo, int step) {
    IndexTransaction t(texts(QStringLiteral("Add"), QStringLiteral("Add"), QStringLiteral("adding"),
                             QStringLiteral("SQL Add Record Error"), payNo));
    return t.run([&] {
        t.step([&] { t.open(base() + QStringLiteral(" AND Pay_No = ") + n(payNo)); });
        // The decision rests on this search and not on the rows opened above, because that
        // statement has no Index_No condition and also finds the header when the count equals the
        // payee number. Returning true makes adding a present payee a success without a change.
        if (PAYIDXSQLFindPayee(payNo) > 0) return true;  // already in the index
        t.trace(QStringLiteral(".Close ") + kTable);
        // Descending order matters: the highest row moves first into the free place behind it, and
        // each next one into the place just left. Ascending, row 2 would collide with row 3.
        const QString from = base() + QStringLiteral(" AND Index_No >= ") + n(position) +
                             QStringLiteral(" ORDER BY Index_No DESC ");
        ShiftIndexRows(t, kTable, from, step);
        t.step([&] { t.open(from); });
        addEntry(t, position, payNo);
        AddToIndexCount(t, kTable, base() + QStringLiteral(" AND Index_No = 0"), QStringLiteral("Pay_No"), step);
        return true;
    }) == IndexTransaction::Outcome::Committed;
}

// Takes the payee out, closes the gap and lowers the count in one transaction. Deleting 8 from 5,
// 8, 9 removes row 2, turns row 3 into 2 and brings the count from 3 to 2. The step is used for
// both the shift and the count, so it has to be -1.
bool PAYIDXSQLDeleteRecord(int32_t payNo, int step) {
    IndexTransaction t(texts(QStringLiteral("Delete"), QStringLiteral("delete"), QStringLiteral("deleting"),
                             QStringLiteral("SQL Delete Record Error"), payNo));
    return t.run([&] {
        t.step([&] { t.open(base() + QStringLiteral(" AND Pay_No = ") + n(payNo) + QStringLiteral(" AND Index_No > 0 ")); });
        // Looked up again within the transaction, since the position may have changed after the
        // caller's own check.
        const int32_t k = PAYIDXSQLFindPayee(payNo);
        if (k <= 0) return true;
        // The row has to go first, because the next one takes over its number; the shift then runs
        // in ascending order for the same reason.
        DeleteIndexRow(t, kTable, k);
        ShiftIndexRows(t, kTable, base() + QStringLiteral(" AND Index_No >= ") + n(k) + QStringLiteral(" ORDER BY Index_No ASC "),
                       step);
        AddToIndexCount(t, kTable, base() + QStringLiteral(" AND Index_No = 0"), QStringLiteral("Pay_No"), step);
        return true;
    }) == IndexTransaction::Outcome::Committed;
}

// Takes the payee out of its old position, shifts the rows between by one and puts it back at the
// new one. The number of entries is the same afterwards, so the header count is not changed.
void PAYIDXSQLMoveRecord(int32_t newPosition, int32_t payNo, int32_t currentPosition, int& result) {
    IndexTransaction t(texts(QStringLiteral("Move"), QStringLiteral("Move"), QStringLiteral("moving"),
                             QStringLiteral("SQL Move Record Error"), payNo));
    bool moved = false;
    const auto outcome = t.run(
        [&] {
            t.step([&] {
                t.open(base() + QStringLiteral(" AND Pay_No = ") + n(payNo) + QStringLiteral(" AND Index_No > 0 "));
            });
            if (!MoveWithinIndex(t, kTable, base() + QStringLiteral(" AND Index_No = 0"), QStringLiteral("Pay_No"),
                                 currentPosition, newPosition))
                return false;
            // The current position comes from what the caller saw earlier. If the payee stands
            // elsewhere by now, deleting that row would remove another payee, so the move stops
            // before a row is deleted.
            if (PAYIDXSQLFindPayee(payNo) != currentPosition) {
                PlainBox(QStringLiteral("Payee has been moved in the Payee index.\r\nReselect payee and try move again."));
                return false;
            }
            DeleteIndexRow(t, kTable, currentPosition);
            // Moving from 2 to 4 turns rows 3 and 4 into 2 and 3, lowest first; moving from 4 to 2
            // turns rows 3 and 2 into 4 and 3, highest first. Both ranges include the old
            // position, whose row is already gone. With equal positions the range finds nothing
            // and the payee is inserted again where it was.
            if (currentPosition < newPosition)
                ShiftIndexRows(t, kTable,
                               base() + QStringLiteral(" AND Index_No >= ") + n(currentPosition) +
                                   QStringLiteral(" AND Index_No <= ") + n(newPosition) +
                                   QStringLiteral(" ORDER BY Index_No ASC "),
                               -1);
            else
                ShiftIndexRows(t, kTable,
                               base() + QStringLiteral(" AND Index_No >= ") + n(newPosition) +
                                   QStringLiteral(" AND Index_No <= ") + n(currentPosition) +
                                   QStringLiteral(" ORDER BY Index_No DESC "),
                               1);
            addEntry(t, newPosition, payNo);
            // Set as the last step and reset by the second callback, so a flag from an earlier
            // attempt cannot count for a later one.
            moved = true;
            return true;
        },
        [&] { moved = false; });
    // A committed transaction is not enough for 0; the body must also have reached its end.
    result = outcome == IndexTransaction::Outcome::Committed && moved ? 0 : -1;
}

void PAYIDXSQLDeleteEntity(int entity, const QString& database) { Module().DeleteEntity(entity, database); }
void PAYIDXSQLDropTable(const QString& database) { Module().DropTable(database); }
void PAYIDXSQLBackup(int entity, const QString& targetDatabase, const QString& sourceDatabase, bool append) {
    db::BackupEntity(Module(), entity, targetDatabase, sourceDatabase, append);
}
void PAYIDXSQLCopy(int fromEntity, int toEntity) { db::CopyEntity(Module(), fromEntity, toEntity); }
bool PAYIDXSQLRestore(int toEntity, const QString& backupFile, int fromEntity) {
    return db::RestoreEntity(Module(), toEntity, backupFile, fromEntity);
}

}  // namespace chart::payee_index

namespace chart::payees {


// Stores a new payee under the number passed in or, when that is taken, under a free one above the
// highest. payNo is both input and result: after true it holds the number used.
bool PAYSQLInsertNew(int32_t& payNo, const QString& name, const QString& payFor) {
    TransTexts texts;
    texts.table = QStringLiteral("Payee");
    texts.verb = QStringLiteral("Insert");
    texts.askedVerb = QStringLiteral("Add");  // the question's lines name what the user asked for
    texts.busyText = QStringLiteral("Database is currently busy. Trying to save new payee. (");
    texts.retryQuestion = QStringLiteral("Retry saving payee? ");
    texts.errorTitle = QStringLiteral("SQL Insert Error");
    texts.errorContext = QStringLiteral("for payee:") + platform::SignedNumberText(payNo);
    texts.busyNumbers = {3021, -2147467259, -2147418113, -2147217887};
    texts.subject = 0;  // the box names the number given up, which is 0 by then, as the new-account box does
    texts.plainSubject = true;
    IndexTransaction t(texts);
    // Lives outside the callbacks so that it counts across attempts. The first attempt keeps the
    // caller's number; later ones ask for the highest number again, as other payees may have been
    // stored while waiting.
    int attempt = 0;
    const auto outcome = t.run(
        [&] {
            t.setErrorContext(QStringLiteral("for payee:") + platform::SignedNumberText(payNo));
            t.step([&] { t.open(QStringLiteral("SELECT * FROM Payee WHERE Entity_No = ") + QString::number(GLOBAL.IEntityNo) +
                                QStringLiteral(" AND Pay_No = ") + QString::number(payNo)); });
            bool first = true;
            bool taken = false;
            for (;;) {
                // A failed test ends the loop just as a free number does, so an error cannot keep
                // it running.
                if (!t.step([&] { taken = PAYSQLExist(payNo); }) || !taken) break;
                t.trace(QStringLiteral("Record Exist Payee") + platform::SignedNumberText(GLOBAL.IEntityNo) +
                        platform::SignedNumberText(payNo) + QLatin1Char(' ') + name);
                // Asks for the highest number once and then counts up. If 12 is taken and the
                // highest is 40, 41 is tried, and 42 if 41 is taken as well.
                payNo = first ? MAXPAYNo() + 1 : payNo + 1;
                first = false;
            }
            // A failing insert names the number it tried.
            t.setErrorContext(QStringLiteral("for payee:") + platform::SignedNumberText(payNo));
            t.step([&] {
                t.trace(QStringLiteral(".AddNew Payee") + platform::SignedNumberText(GLOBAL.IEntityNo) +
                        platform::SignedNumberText(payNo) + QLatin1Char(' ') + name);
                // The values pass through QuoteSqlText, numbers included, so a quote mark in a
                // name stays part of the text. Columns not named here get whatever the table gives
                // by default.
                t.exec(QStringLiteral("INSERT INTO Payee (Entity_No,Pay_No,Pay_Name,Pay_For) VALUES (") +
                       db::QuoteSqlText(QString::number(GLOBAL.IEntityNo)) + QStringLiteral(", ") +
                       db::QuoteSqlText(QString::number(payNo)) + QStringLiteral(", ") +
                       db::QuoteSqlText(name) + QStringLiteral(", ") + db::QuoteSqlText(payFor) +
                       QLatin1Char(')'));
                t.trace(QStringLiteral(".Update Payee"));
            });
            return true;
        },
        [&] {
            // A retried attempt starts from the next free number as it stands now.
            if (attempt++ > 0) payNo = MAXPAYNo() + 1;
        });
    if (outcome != IndexTransaction::Outcome::Committed) {
        // The number tried was not stored, so the caller must not go on with it; 0 stands for no
        // payee.
        payNo = 0;
        return false;
    }
    return true;
}

}  // namespace chart::payees
