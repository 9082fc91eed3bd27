// The writers and maintenance members of table AccountIdx.
#include <algorithm>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "chart/AccountIndexTable.h"
#include "chart/ChartTableSupport.h"
#include "chart/IndexWriterSteps.h"
#include "db/EntityRowsCopy.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"

namespace chart::account_index {

using db::SqlValue;

namespace {

// These positions must match the column order of the table module, because the insert and update
// statements below address columns by them.
enum Column { kEntity = 1, kAccount, kIndexNo };
const QString kTable = QStringLiteral("AccountIdx");

QString n(long value) { return QString::number(value); }
QString e() { return n(GLOBAL.IEntityNo); }
QString base() { return QStringLiteral("SELECT * FROM AccountIdx WHERE Entity_No = ") + e(); }
// Leaving out row 0 matters: its Account_No holds the count, so in an index of 12 accounts the
// header would otherwise pass for account 12.
QString accountRowSql(int32_t accountNo) {
    return base() + QStringLiteral(" AND Account_No = ") + n(accountNo) + QStringLiteral(" AND Index_No > 0");
}

// Each caller passes its own list of error numbers that count as busy; the lists of add, delete
// and move differ.
TransTexts texts(const QString& verb, const QString& trying, const QString& retrying, const QString& title,
                 std::vector<long> busy, long subject) {
    TransTexts t;
    t.table = kTable;
    t.verb = verb;
    // The account number follows in its signed form (" 123"), as the chart index's own busy question gives it.
    t.busyText = QStringLiteral("Database is currently busy. Trying to ") + trying + QStringLiteral(" Account index. (");
    t.retryQuestion = QStringLiteral("Retry ") + retrying + QStringLiteral(" Account index? ");
    t.errorTitle = title;
    t.errorContext = QStringLiteral("for ACTIDX");
    t.busyNumbers = std::move(busy);
    t.subject = subject;
    return t;
}

void addEntry(IndexTransaction& t, int32_t position, int32_t accountNo) {
    t.trace(QStringLiteral(".Open ") + kTable);
    // Names and values are paired by place, so both lists must keep the same order.
    AddIndexRow(t, kTable, {QStringLiteral("Entity_No"), QStringLiteral("Index_No"), QStringLiteral("Account_No")},
                {e(), n(position), n(accountNo)});
}

bool invalidShift(int shift, const QString& routine) {
    if (shift == 1 || shift == -1) return false;
    PlainBox(QStringLiteral("Invalid IUporDown") + platform::SignedNumberText(shift) + QStringLiteral(" for ") + routine +
             QLatin1Char('.'));
    return true;
}

}  // namespace

bool ACTIDXSQLAddAccount(int32_t position, int32_t accountNo) {
    // Position 0 belongs to the header, so the first place an account can take is 1. A lower
    // position returns false without opening a transaction.
    if (position < 1) {
        WaitBeforeBusyRetry(1);
        return false;
    }
    return ACTIDXSQLAddInTrans(position, accountNo, 1);
}

// With accounts 40, 10, 20 and a count of 3, adding 30 at position 2 moves row 3 to 4 and row 2 to
// 3, puts 30 at 2 and raises the count to 4. The same shift drives the rows and the count, so an
// add needs +1.
bool ACTIDXSQLAddInTrans(int32_t position, int32_t accountNo, int shift) {
    IndexTransaction t(texts(QStringLiteral("Add"), QStringLiteral("Add"), QStringLiteral("adding"),
                             QStringLiteral("SQL Add Record Error"), {3021, -2147467259, -2147217887, -2147217885},
                             accountNo));
    return t.run([&] {
        t.step([&] { t.open(base() + QStringLiteral(" AND Account_No = ") + n(accountNo)); });
        // This lookup, not the rows opened above, decides whether the account is present, since it
        // leaves out the header. A repeated add ends here with true, moves nothing and leaves the
        // count alone.
        if (ACTIDXSQLFindAccount(accountNo) > 0) return true;  // already in the index
        t.trace(QStringLiteral(".Close ") + kTable);
        // Descending order lets each row move to a number that is already free. Ascending, row 2
        // would move onto the still occupied 3, and entity and Index_No together form the key.
        ShiftIndexRows(t, kTable,
                       base() + QStringLiteral(" AND Index_No >= ") + n(position) + QStringLiteral(" ORDER BY Index_No DESC"),
                       shift);
        addEntry(t, position, accountNo);
        AddToIndexCount(t, kTable, base() + QStringLiteral(" AND Index_No = 0"), QStringLiteral("Account_No"), shift);
        return true;
    }) == IndexTransaction::Outcome::Committed;
}

bool ACTIDXSQLDeleteAccount(int32_t accountNo) {
    if (ACTIDXSQLFindAccount(accountNo) < 1) {
        WaitBeforeBusyRetry(1);
        return false;
    }
    return ACTIDXSQLDeleteInTrans(accountNo, -1);
}

// With accounts 40, 10, 20, deleting 10 removes row 2, moves row 3 to 2 and lowers the count from
// 3 to 2. Here the shift must be -1.
bool ACTIDXSQLDeleteInTrans(int32_t accountNo, int shift) {
    IndexTransaction t(texts(QStringLiteral("Delete"), QStringLiteral("delete"), QStringLiteral("deleting"),
                             QStringLiteral("SQL Delete Record Error"), {-2147467259, -2147217887, -2147217885},
                             accountNo));
    return t.run([&] {
        t.step([&] { t.open(accountRowSql(accountNo)); });
        // The position is looked up again inside the transaction, because it may have changed
        // since ACTIDXSQLDeleteAccount checked it. If the account is gone by now, no row and no
        // count is touched.
        const int32_t j = ACTIDXSQLFindAccount(accountNo);
        if (j > 0) {
            DeleteIndexRow(t, kTable, j);
            // Ascending order fills the gap first, so each following row finds the number below it
            // free.
            ShiftIndexRows(t, kTable,
                           base() + QStringLiteral(" AND Index_No >= ") + n(j) + QStringLiteral(" ORDER BY Index_No ASC"),
                           shift);
            AddToIndexCount(t, kTable, base() + QStringLiteral(" AND Index_No = 0"), QStringLiteral("Account_No"),
                            shift);
        }
        return true;
    }) == IndexTransaction::Outcome::Committed;
}

bool ACTIDXSQLMoveAccount(int32_t oldPosition, int32_t newPosition, int32_t accountNo, int shift) {
    // The callee takes the new position first and the old one last. All three arguments are
    // int32_t, so the compiler would not notice a swap.
    return ACTIDXSQLMoveInTrans(newPosition, accountNo, oldPosition, shift);
}

// With accounts 40, 10, 20, 30, moving 40 from 1 to 3 deletes row 1, moves rows 2 and 3 to 1 and
// 2, and puts 40 back at 3, giving 10, 20, 40, 30. The number of accounts does not change, so the
// header count is left alone.
bool ACTIDXSQLMoveInTrans(int32_t newPosition, int32_t accountNo, int32_t oldPosition, int) {
    IndexTransaction t(texts(QStringLiteral("Move"), QStringLiteral("Move"), QStringLiteral("moving"),
                             QStringLiteral("SQL Move Record Error"), {3021, -2147217887, -2147217885}, accountNo));
    bool moved = false;
    const auto outcome = t.run(
        [&] {
            t.step([&] { t.open(accountRowSql(accountNo)); });
            // A refusal here ends the move before the delete and the shifts below.
            if (!MoveWithinIndex(t, kTable, base() + QStringLiteral(" AND Index_No = 0"), QStringLiteral("Account_No"),
                                 oldPosition, newPosition))
                return false;
            // The caller's old position may be out of date. If the account now stands at 5 and the
            // caller says 4, deleting row 4 would remove a different account.
            if (ACTIDXSQLFindAccount(accountNo) != oldPosition) {
                t.trace(QStringLiteral("Account has been moved in the Account index. ") +
                        platform::SignedNumberText(accountNo));
                PlainBox(QStringLiteral("Account has been moved in the Account index.\r\nReselect account and try move "
                                        "again."));
                return false;
            }
            // The row goes first so that its number is free for the neighbour that moves into it.
            DeleteIndexRow(t, kTable, oldPosition);
            // The rows between move one place towards the gap; the direction follows from the two positions, so a
            // shift given the wrong way round cannot tear the index.
            if (oldPosition < newPosition)
                ShiftIndexRows(t, kTable,
                               base() + QStringLiteral(" AND Index_No >= ") + n(oldPosition) +
                                   QStringLiteral(" AND Index_No <= ") + n(newPosition) +
                                   QStringLiteral(" ORDER BY Index_No ASC"),
                               -1);
            else
                ShiftIndexRows(t, kTable,
                               base() + QStringLiteral(" AND Index_No >= ") + n(newPosition) +
                                   QStringLiteral(" AND Index_No <= ") + n(oldPosition) +
                                   QStringLiteral(" ORDER BY Index_No DESC"),
                               1);
            addEntry(t, newPosition, accountNo);
            moved = true;
            return true;
        },
        [&] { moved = false; });
    // A commit alone is not enough: the mark is set only after the account is back in the index at
    // its new position.
    return outcome == IndexTransaction::Outcome::Committed && moved;
}

// Asks the table and not the loaded lActIdx, so the writers above can check the stored position
// during their transaction.
int32_t ACTIDXSQLFindAccount(int32_t accountNo) {
    return FindIndexPosition(QStringLiteral("SELECT Index_No FROM AccountIdx WHERE Entity_No = ") + e() +
                                 QStringLiteral(" AND Account_No = ") + n(accountNo) + QStringLiteral(" AND Index_No > 0"),
                             kTable, accountNo, QStringLiteral("for ACTIDX:") + platform::SignedNumberText(accountNo),
                             false);
}

bool ACTIDXSQLExist(int32_t indexNo) { return Module().RecordExist({indexNo}); }

bool ACTIDXSQLWrite(int32_t indexNo, int32_t accountNo) {
    // The mark is set before the write is tried, so it stays set even when the write fails.
    GLOBAL.bDataChanged = 1;
    if (ACTIDXSQLExist(indexNo)) return ACTIDXSQLUpdate(indexNo, accountNo);
    return ACTIDXSQLInsert(indexNo, accountNo);
}

bool ACTIDXSQLInsert(int32_t indexNo, int32_t accountNo) {
    // The entity number is narrowed to 16 bits, so it must not exceed 32767.
    return RunWriteMember(Module(), {Module().InsertSql({{kEntity, SqlValue::Int(static_cast<int16_t>(GLOBAL.IEntityNo))},
                                                         {kAccount, SqlValue::Long(accountNo)},
                                                         {kIndexNo, SqlValue::Long(indexNo)}})});
}

bool ACTIDXSQLUpdate(int32_t indexNo, int32_t accountNo) {
    // Index_No serves only to find the row; this changes which account stands at a position and
    // does not renumber anything.
    return RunWriteMember(Module(), {Module().UpdateSql({indexNo},
                                                        {{kEntity, SqlValue::Int(static_cast<int16_t>(GLOBAL.IEntityNo))},
                                                         {kAccount, SqlValue::Long(accountNo)}})});
}

// Compares the given array with the stored index and writes only the differences. With {3, 40, 10,
// 20} stored and {3, 10, 40, 20} given, positions 1 and 2 are written while 0 and 3 are skipped.
bool ACTIDXSQLWriteAll(const std::vector<int32_t>& indexArray) {
    std::vector<int32_t> stored(indexArray.size());
    RecordSetPtr none;
    LoadAccountIndex(stored, none, 0);
    // An empty array counts as 0 and is refused below, so this function cannot be used to empty an
    // index.
    const long count = indexArray.empty() ? 0 : indexArray[0];
    if (count < 1) {
        PlainBox(QStringLiteral("ACTIDX recount count is") + platform::SignedNumberText(count));
        return false;
    }
    ScopedWrite write;
    if (!write.Begun()) return false;
    bool shown = false;
    // Position 0 is included so that the header count is written as well. The second bound stops
    // at the end of the array when its element 0 claims more accounts than it holds.
    for (long i = 0; i <= count && i < static_cast<long>(indexArray.size()); ++i) {
        // A position past the end of the stored array compares as 0, so any account number there
        // counts as a difference.
        const int32_t old = i < static_cast<long>(stored.size()) ? stored[i] : 0;
        if (indexArray[i] == old) continue;
        // In test mode one box appears per call, for the first stored value about to be replaced;
        // filling a position that held 0 shows none.
        if (IsTestMode() && !shown && old != 0) {
            shown = true;
            PlainBox(QStringLiteral("Writing Account Index:") + platform::SignedNumberText(i) +
                     platform::SignedNumberText(indexArray[i]));
        }
        if (!ACTIDXSQLWrite(static_cast<int32_t>(i), indexArray[i])) return false;  // rolled back whole
    }
    return write.Commit();
}

bool ACTIDXSQLUpdateNoinActIdx(int shift) {
    if (invalidShift(shift, QStringLiteral("ACTIDXSQLUpdateNoinActIdx"))) return false;
    // The database does the adding, so no count is read here first. A shift of -1 gives
    // "Account_No + -1".
    return RunWriteMember(Module(), {QStringLiteral("UPDATE AccountIdx SET Account_No = Account_No + ") +
                                     platform::SignedNumberText(shift) + QStringLiteral(" WHERE Entity_No = ") + e() +
                                     QStringLiteral(" AND Index_No = 0")});
}

// A refused statement (-2147467259 among them) is reported by the executor's box, which names the statement, and
// handed back in errorNumber: passing over it would leave the range half moved while the caller goes on.
void ACTIDXSQLUpdateRange(int32_t from, int32_t to, int shift, long& errorNumber) {
    // An invalid shift leaves errorNumber as the caller set it, so it should be initialised before
    // the call.
    if (invalidShift(shift, QStringLiteral("ACTIDXSQLUpdateRange"))) return;
    // The bounds are sorted, so from 5 to 2 covers the same rows as from 2 to 5.
    errorNumber = ShiftKey(Module(), QStringLiteral("Index_No"), shift, QStringLiteral("Entity_No = ") + e(),
                           QStringLiteral(" AND Index_No >= ") + n(std::min(from, to)) +
                               QStringLiteral(" AND Index_No <= ") + n(std::max(from, to)));
}

// Removes a single row without closing the gap or lowering the header count;
// ACTIDXSQLDeleteInTrans does all three together.
bool ACTIDXSQLDelete(int32_t indexNo) {
    return RunWriteMember(Module(), {QStringLiteral("DELETE FROM AccountIdx WHERE ") + ACTIDXSQLKey(GLOBAL.IEntityNo, indexNo)});
}

// Like ACTIDXSQLDelete, this leaves the numbering and the count as they are. The Index_No
// condition spares the header when its count equals the account number.
bool ACTIDXSQLDeleteAccountEntry(int32_t accountNo) {
    return RunWriteMember(Module(), {QStringLiteral("DELETE FROM AccountIdx WHERE Entity_No = ") + e() +
                                     QStringLiteral(" AND Account_No = ") + n(accountNo) +
                                     QStringLiteral(" AND Index_No > 0")});
}

// From here on the entity comes from the arguments and not from GLOBAL.IEntityNo, so these calls
// can work on an entity other than the current one.
void ACTIDXSQLDeleteEntity(int entity, const QString& database) { Module().DeleteEntity(entity, database); }
void ACTIDXSQLDropTable(const QString& database) { Module().DropTable(database); }
void ACTIDXSQLBackup(int entity, const QString& targetDatabase, const QString& sourceDatabase, bool append) {
    db::BackupEntity(Module(), entity, targetDatabase, sourceDatabase, append);
}
void ACTIDXSQLCopyEntity(int fromEntity, int toEntity) { db::CopyEntity(Module(), fromEntity, toEntity); }
// The target entity comes first here, the reverse of ACTIDXSQLCopyEntity, where the source leads.
bool ACTIDXSQLRestore(int toEntity, const QString& backupFile, int fromEntity) {
    return db::RestoreEntity(Module(), toEntity, backupFile, fromEntity);
}

}  // namespace chart::account_index
