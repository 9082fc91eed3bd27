// The writers and maintenance members of table COAIdx.
#include "app/CommonArea.h"
#include "chart/ChartIndexTable.h"
#include "chart/ChartTableSupport.h"
#include "chart/IndexWriterSteps.h"
#include "db/EntityRowsCopy.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"

namespace chart::chart_index {

using db::SqlValue;

namespace {

// Column numbers for entryRow and updateRange. They are resolved against the column list of the
// table module, so they must keep the order of the enum in ChartIndexTable.cpp.
enum Column { kEntity = 1, kIndexNo, kCode, kTax, kType, kPass, kGroupNo };
const QString kTable = QStringLiteral("COAIdx");

QString n(long value) { return QString::number(value); }
// Read anew for each statement, so a statement belongs to whichever entity is current when its
// text is built.
QString e() { return n(GLOBAL.IEntityNo); }

// The account's entry, opened with a lock at the start of each transactional operation.
QString accountEntrySql(int32_t accountNo) {
    return QStringLiteral("SELECT * FROM COAIdx WHERE Entity_No = ") + e() + QStringLiteral(" AND Group_No = ") +
           n(accountNo) + QStringLiteral(" AND Group_Type >= 4");
}
// Row 0 carries the entry count in Account_Code; the add and delete transactions change it through
// this statement, and a move hands it to MoveWithinIndex.
QString headerSql() { return QStringLiteral("SELECT * FROM COAIdx WHERE Entity_No = ") + e() + QStringLiteral(" AND Index_No = 0"); }

// The wordings are passed separately because each has to fit its own sentence: "Add" and "adding"
// give "Trying to Add COA index." and "Retry adding COA index?".
TransTexts texts(const QString& verb, const QString& trying, const QString& retrying, const QString& title,
                 long subject) {
    TransTexts t;
    t.table = kTable;
    t.verb = verb;
    t.busyText = QStringLiteral("Database is currently busy. Trying to ") + trying + QStringLiteral(" COA index. (");
    t.retryQuestion = QStringLiteral("Retry ") + retrying + QStringLiteral(" COA index? ");
    t.errorTitle = title;
    t.errorContext = QStringLiteral("for GRPIDX");
    // Error numbers that count as a busy database and so lead to the retries; the caller's account
    // number follows as the subject of the messages.
    t.busyNumbers = {3021, -2147467259, -2147217887, -2147217885};
    t.subject = subject;
    return t;
}

// Names and values are paired by position. The column list has tax before type while the
// parameters have type before tax, so the value list follows the columns and not the parameters.
void addEntry(IndexTransaction& t, int32_t position, int32_t code, int16_t groupType, int16_t taxCode, int16_t section,
              int32_t accountNo) {
    AddIndexRow(t, kTable,
                {QStringLiteral("Entity_No"), QStringLiteral("Index_No"), QStringLiteral("Account_Code"),
                 QStringLiteral("Tax_Code"), QStringLiteral("Group_Type"), QStringLiteral("Pass"),
                 QStringLiteral("Group_No")},
                {e(), n(position), n(code), n(taxCode), n(groupType), n(section), n(accountNo)});
}

// Each value is tagged with its column number, so the order here does not matter. The two key
// columns are included because an insert needs them; GRPIDXSQLUpdate passes the same full row.
db::Row entryRow(int32_t position, int32_t code, int16_t groupType, int16_t taxCode, int16_t section,
                        int32_t groupNo) {
    return {{kEntity, SqlValue::Int(static_cast<int16_t>(GLOBAL.IEntityNo))}, {kIndexNo, SqlValue::Long(position)},
            {kCode, SqlValue::Long(code)},      {kTax, SqlValue::Int(taxCode)},
            {kType, SqlValue::Int(groupType)},  {kPass, SqlValue::Int(section)},
            {kGroupNo, SqlValue::Long(groupNo)}};
}

// Writes just the columns present in the row, which lets the section and tax code setters leave
// the rest of the entry as it is.
bool updateColumns(int32_t position, const db::Row& row) {
    return RunWriteMember(Module(), {Module().UpdateSql({position}, row)});
}

// Both ends belong to the range: 3 to 5 changes three entries. With first above last no row
// matches. A range starting at 0 would take in the header row too.
bool updateRange(int column, int16_t value, int32_t first, int32_t last) {
    return RunWriteMember(Module(), {QStringLiteral("UPDATE COAIdx SET ") +
                                     db::SqlAssign(GRPIDXFieldName(column), n(value)) +
                                     QStringLiteral(" WHERE Entity_No = ") + e() + QStringLiteral(" AND Index_No >= ") +
                                     n(first) + QStringLiteral(" AND Index_No <= ") + n(last)});
}

}  // namespace

bool GRPIDXSQLAddAccount(int32_t position, int32_t code, int16_t groupType, int16_t taxCode, int16_t section,
                         int32_t accountNo) {
    // Position 0 is the header, so entries start at 1. A refused position waits briefly and
    // returns false without opening a transaction.
    if (position < 1) {
        WaitBeforeBusyRetry(1);
        return false;
    }
    return GRPIDXSQLAddInTrans(position, code, groupType, taxCode, section, accountNo, 1);
}

// Makes room, inserts and corrects the count in one transaction. Adding at 3 to an index of five
// moves rows 5, 4 and 3 to 6, 5 and 4, writes the new row at 3 and raises the header from 5 to 6.
// The position should lie in 1..n + 1, since a larger one would leave a gap.
bool GRPIDXSQLAddInTrans(int32_t position, int32_t code, int16_t groupType, int16_t taxCode, int16_t section,
                         int32_t accountNo, int delta) {
    IndexTransaction t(texts(QStringLiteral("Add"), QStringLiteral("Add"), QStringLiteral("adding"),
                             QStringLiteral("SQL Add Record Error"), accountNo));
    const auto outcome = t.run([&] {
        t.step([&] { t.open(accountEntrySql(accountNo)); });
        // Looked up inside the transaction, so the answer belongs to this pass. Returning true
        // lets the transaction commit, so an account that is already present reports success with
        // nothing added.
        if (GRPIDXSQLFindAccount(accountNo) > 0) return true;  // already in the index: nothing to change
        t.trace(QStringLiteral(".Close ") + kTable);
        // Descending order lets the highest row move first, so every row goes to a number that is
        // free. Ascending, row 3 would run into row 4.
        const QString from = QStringLiteral("SELECT * FROM COAIdx WHERE Entity_No = ") + e() +
                             QStringLiteral(" AND Index_No >= ") + n(position) + QStringLiteral(" ORDER BY Index_No DESC ");
        ShiftIndexRows(t, kTable, from, delta);
        t.step([&] { t.open(from); });
        addEntry(t, position, code, groupType, taxCode, section, accountNo);
        // Uses the same delta as the shift, which keeps the header equal to the number of entries.
        AddToIndexCount(t, kTable, headerSql(), QStringLiteral("Account_Code"), delta);
        return true;
    });
    return outcome == IndexTransaction::Outcome::Committed;
}

bool GRPIDXSQLDeleteAccount(int32_t accountNo) {
    // An early way out for an account without an entry: it waits briefly and returns false. The
    // same situation inside the transaction below counts as success instead.
    if (GRPIDXSQLFindAccount(accountNo) < 1) {
        WaitBeforeBusyRetry(1);
        return false;
    }
    return GRPIDXSQLDeleteInTrans(accountNo, -1);
}

bool GRPIDXSQLDeleteInTrans(int32_t accountNo, int delta) {
    IndexTransaction t(texts(QStringLiteral("Delete"), QStringLiteral("delete"), QStringLiteral("deleting"),
                             QStringLiteral("SQL Delete Record Error"), accountNo));
    const auto outcome = t.run([&] {
        t.step([&] { t.open(accountEntrySql(accountNo)); });
        // Looked up again because the entry may have moved or gone since the caller's check; the
        // delete and the shift must both use this fresh position.
        const int32_t p = GRPIDXSQLFindAccount(accountNo);
        if (p == 0) return true;
        // The row has to go before the shift, because its number is the one the next row takes.
        // Deleting 2 of five turns 3, 4 and 5 into 2, 3 and 4, lowest first, and the header drops
        // from 5 to 4.
        DeleteIndexRow(t, kTable, p);
        ShiftIndexRows(t, kTable,
                       QStringLiteral("SELECT * FROM COAIdx WHERE Entity_No = ") + e() +
                           QStringLiteral(" AND Index_No >= ") + n(p) + QStringLiteral(" ORDER BY Index_No ASC "),
                       delta);
        AddToIndexCount(t, kTable, headerSql(), QStringLiteral("Account_Code"), delta);
        return true;
    });
    return outcome == IndexTransaction::Outcome::Committed;
}

void GRPIDXSQLMoveAccount(int32_t oldPosition, int32_t newPosition, int32_t code, int16_t groupType, int16_t taxCode,
                          int16_t section, int32_t accountNo, bool& done) {
    GRPIDXSQLMoveInTrans(oldPosition, newPosition, code, groupType, taxCode, section, accountNo, done);
}

// Takes the entry out, shifts the rows between the two positions and puts the entry back at the
// new one. The number of entries stays the same, so the header is not rewritten. The code, type,
// tax code and section written are the caller's, so a move can also change them.
void GRPIDXSQLMoveInTrans(int32_t oldPosition, int32_t newPosition, int32_t code, int16_t groupType, int16_t taxCode,
                          int16_t section, int32_t accountNo, bool& done) {
    IndexTransaction t(texts(QStringLiteral("Move"), QStringLiteral("Move"), QStringLiteral("moving"),
                             QStringLiteral("SQL Move Record Error"), accountNo));
    // Set as the last step of the body and cleared by the second callback, so a pass that was
    // undone cannot leave it true.
    bool moved = false;
    const auto outcome = t.run(
        [&] {
            t.step([&] { t.open(accountEntrySql(accountNo)); });
            if (!MoveWithinIndex(t, kTable, headerSql(), QStringLiteral("Account_Code"), oldPosition, newPosition))
                return false;
            // The caller's old position may be out of date. If the account now sits elsewhere,
            // deleting at the old position would remove another entry, so the move stops and the
            // user is asked to select the account again.
            if (GRPIDXSQLFindAccount(accountNo) != oldPosition) {
                t.trace(QStringLiteral("Account has been moved in the Chart of Accounts. ") + kTable +
                        platform::SignedNumberText(accountNo));
                PlainBox(QStringLiteral("Account has been moved in the Chart of Accounts.") + QStringLiteral("\r\n") +
                         QStringLiteral("Reselect account and try move again."));
                return false;
            }
            DeleteIndexRow(t, kTable, oldPosition);
            const QString base = QStringLiteral("SELECT * FROM COAIdx WHERE Entity_No = ") + e();
            // Moving 2 to 5 frees 2, so rows 3, 4 and 5 go down by one in ascending order and 5
            // becomes free. Moving 5 to 2 frees 5, so rows 4, 3 and 2 go up by one in descending
            // order and 2 becomes free. Rows outside the two positions keep their numbers. With
            // equal positions the range is empty after the delete and nothing shifts.
            if (oldPosition < newPosition)
                ShiftIndexRows(t, kTable,
                               base + QStringLiteral(" AND Index_No >= ") + n(oldPosition) +
                                   QStringLiteral(" AND Index_No <= ") + n(newPosition) +
                                   QStringLiteral(" ORDER BY Index_No ASC "),
                               -1);
            else
                ShiftIndexRows(t, kTable,
                               base + QStringLiteral(" AND Index_No >= ") + n(newPosition) +
                                   QStringLiteral(" AND Index_No <= ") + n(oldPosition) +
                                   QStringLiteral(" ORDER BY Index_No DESC "),
                               1);
            addEntry(t, newPosition, code, groupType, taxCode, section, accountNo);
            moved = true;
            return true;
        },
        [&] { moved = false; });
    // Both parts are needed: the commit has to succeed and the body has to have reached its end.
    done = outcome == IndexTransaction::Outcome::Committed && moved;
}

// Callers treat 0 as not found. This cannot clash with a real entry, because number 0 belongs to
// the header.
int32_t GRPIDXSQLFindAccount(int32_t accountNo) {
    return FindIndexPosition(QStringLiteral("SELECT Index_No FROM COAIdx WHERE Entity_No = ") + e() +
                                 QStringLiteral(" AND Group_No = ") + n(accountNo) +
                                 QStringLiteral(" AND Group_Type >= 4"),
                             kTable, accountNo, QStringLiteral("for GRPIDX:") + platform::SignedNumberText(accountNo),
                             true);
}

// The delete, the closing of the gap and the new count stand or fall together (inside the caller's transaction
// when there is one): a failure half way would otherwise leave the chart index with a hole or a count that no
// longer matches its entries, which every report walking the chart would then misread.
bool GRPIDXSQLDeleteAccountNoTrans(int32_t accountNo) {
    ScopedWrite write;
    if (!write.Begun()) return false;
    const int32_t p = GRPIDXSQLFindAccount(accountNo);
    // Nothing to remove counts as success, so the empty write is committed. The other early
    // returns leave the write uncommitted, which undoes whatever was done before them.
    if (p <= 0) return write.Commit();
    if (!GRPIDXSQLDelete(p)) return false;
    long error = 0;
    // Runs after the delete, when number p is free for the row that followed it.
    GRPIDXSQLShiftFrom(p, false, error);
    if (error != 0 || !GRPIDXSQLUpdateNoinGRPIDX(-1)) return false;
    return write.Commit();
}

// Moves the open end of the index, from the position upwards, by one. Going down, the number below
// the first remaining row must already be free. The header count is left to the caller, and a
// position of 0 would renumber the header itself.
void GRPIDXSQLShiftFrom(int32_t position, bool up, long& errorNumber) {
    errorNumber = ShiftKey(Module(), QStringLiteral("Index_No"), up ? 1 : -1, QStringLiteral("Entity_No = ") + e(),
                           QStringLiteral(" AND Index_No >= ") + n(position));
}

bool GRPIDXSQLUpdateNoinGRPIDX(int upOrDown) {
    if (upOrDown != 1 && upOrDown != -1) {
        PlainBox(QStringLiteral("Invalid IUporDown") + platform::SignedNumberText(upOrDown) +
                 QStringLiteral(" for GRPIDXSQLUpdateNoinGRPIDX."));
        return false;
    }
    // The new count is worked out by the database from the stored one, so no value read earlier
    // can overwrite a newer count. For -1 the text adds a negative number, which lets one
    // statement serve both directions.
    return RunWriteMember(Module(), {QStringLiteral("UPDATE COAIdx SET Account_Code = Account_Code + ") +
                                     platform::SignedNumberText(upOrDown) + QStringLiteral(" WHERE Entity_No = ") + e() +
                                     QStringLiteral(" AND Index_No = 0")});
}

bool GRPIDXSQLWrite(int32_t position, int32_t code, int16_t groupType, int16_t taxCode, int16_t section,
                    int32_t groupNo) {
    // Set before the write, so it stays set even when the write fails.
    GLOBAL.bDataChanged = 1;
    // Chooses between update and insert by whether the position is stored, so the caller need not
    // know. It neither shifts other rows nor adjusts the header count.
    if (GRPIDXSQLExist(position)) return GRPIDXSQLUpdate(position, code, groupType, taxCode, section, groupNo);
    return GRPIDXSQLInsert(position, code, groupType, taxCode, section, groupNo);
}

bool GRPIDXSQLInsert(int32_t position, int32_t code, int16_t groupType, int16_t taxCode, int16_t section,
                     int32_t groupNo) {
    return RunWriteMember(Module(), {Module().InsertSql(entryRow(position, code, groupType, taxCode, section, groupNo))});
}

bool GRPIDXSQLUpdate(int32_t position, int32_t code, int16_t groupType, int16_t taxCode, int16_t section,
                     int32_t groupNo) {
    return updateColumns(position, entryRow(position, code, groupType, taxCode, section, groupNo));
}

bool GRPIDXSQLWriteAll(const std::vector<int32_t>& lCOAIdxCode, const std::vector<int16_t>& ICOAIdxPass,
                       const std::vector<int32_t>& lCOAIdxRec, const std::vector<int16_t>& ICOAIdxTax,
                       const std::vector<int16_t>& ICOAIdxType) {
    // These receive the stored index for comparison. They start zeroed, so a position the stored
    // index lacks reads as 0 and a new entry with some nonzero value counts as different.
    std::vector<int32_t> code(lCOAIdxCode.size()), rec(lCOAIdxRec.size());
    std::vector<int16_t> pass(ICOAIdxPass.size()), tax(ICOAIdxTax.size()), type(ICOAIdxType.size());
    // Loaded before the write begins, so the seconds the loader may wait on a misplaced row do not
    // fall inside the write.
    LoadCOAIndex(code, pass, rec, tax, type);
    const long count = lCOAIdxCode.empty() ? 0 : lCOAIdxCode[0];
    // Refuses an empty or uncounted index before anything is written.
    if (count < 1) {
        PlainBox(QStringLiteral("GRPIDX recount count is") + platform::SignedNumberText(count));
        return false;
    }
    // Gives 0 past the end of a vector, so arrays of different lengths can be compared without
    // reading outside them.
    auto at = [](const auto& v, long i) { return i < static_cast<long>(v.size()) ? v[i] : 0; };
    ScopedWrite write;
    if (!write.Begun()) return false;
    // Starts at 0 so that a changed count in the header is written as well. With a count of 3,
    // positions 0 to 3 are compared, and if only entry 2 differs there is a single write.
    for (long i = 0; i <= count; ++i) {
        const bool differs = at(lCOAIdxCode, i) != at(code, i) || at(ICOAIdxType, i) != at(type, i) ||
                             at(ICOAIdxTax, i) != at(tax, i) || at(ICOAIdxPass, i) != at(pass, i) ||
                             at(lCOAIdxRec, i) != at(rec, i);
        if (differs && !GRPIDXSQLWrite(static_cast<int32_t>(i), at(lCOAIdxCode, i), at(ICOAIdxType, i),
                                       at(ICOAIdxTax, i), at(ICOAIdxPass, i), at(lCOAIdxRec, i)))
            return false;  // rolled back whole
    }
    return write.Commit();
}

bool GRPIDXSQLUpdateSection(int32_t position, int16_t section) {
    return updateColumns(position, {{kPass, SqlValue::Int(section)}});
}

bool GRPIDXSQLUpdateTaxCode(int32_t position, int16_t taxCode) {
    return updateColumns(position, {{kTax, SqlValue::Int(taxCode)}});
}

bool GRPIDXSQLUpdateRangeSection(int16_t section, int32_t firstPosition, int32_t lastPosition) {
    return updateRange(kPass, section, firstPosition, lastPosition);
}

bool GRPIDXSQLUpdateRangeTaxCode(int16_t taxCode, int32_t firstPosition, int32_t lastPosition) {
    return updateRange(kTax, taxCode, firstPosition, lastPosition);
}

// Removes just the row. The gap and the header count remain, so a caller that wants an intact
// index must follow up with the shift and the count, as GRPIDXSQLDeleteAccountNoTrans does.
bool GRPIDXSQLDelete(int32_t position) {
    return RunWriteMember(Module(), {QStringLiteral("DELETE FROM COAIdx WHERE ") + GRPIDXSQLKey(GLOBAL.IEntityNo, position)});
}

// Finds the row by account and not by position, and likewise leaves numbering and count untouched.
bool GRPIDXSQLDeleteAccountEntry(int32_t accountNo) {
    return RunWriteMember(Module(), {QStringLiteral("DELETE FROM COAIdx WHERE Entity_No = ") + e() +
                                     QStringLiteral(" AND Group_No = ") + n(accountNo) +
                                     QStringLiteral(" AND Group_Type >= 4")});
}

// From here on the entity is given by the caller, and the current entity of the common area is not
// consulted.
void GRPIDXSQLDeleteEntity(int entity, const QString& database) { Module().DeleteEntity(entity, database); }
void GRPIDXSQLDropTable(const QString& database) { Module().DropTable(database); }
void GRPIDXSQLBackup(int entity, const QString& targetDatabase, const QString& sourceDatabase, bool append) {
    db::BackupEntity(Module(), entity, targetDatabase, sourceDatabase, append);
}
void GRPIDXSQLCopyEntity(int fromEntity, int toEntity) { db::CopyEntity(Module(), fromEntity, toEntity); }
bool GRPIDXSQLRestore(int toEntity, const QString& backupFile, int fromEntity) {
    return db::RestoreEntity(Module(), toEntity, backupFile, fromEntity);
}

}  // namespace chart::chart_index
