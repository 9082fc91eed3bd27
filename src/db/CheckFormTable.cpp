/*
 * Stores and fetches check layouts as rows of one table, by turning plain arguments into lists of
 * column number and value and handing them to one shared table module. Reads and writes meet in
 * the same column numbering, so a layout comes back in the positions it was written from. The
 * general write asks first whether the key exists and then goes on to the update or the add; the
 * text builders use the same row helpers, so their statements carry the same columns. Work on
 * whole entities is passed on with the entity numbers given, while single rows belong to the
 * current entity.
 */
#include "db/CheckFormTable.h"

#include "app/CommonArea.h"
#include "db/EntityRowsCopy.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"

using db::Row;
using db::SqlValue;

namespace db::check_form {

namespace {
// The description as stored: without leading and trailing blanks; a tab or line break the user typed stays.
QString blankTrimmed(const QString& text) {
    // Two indexes close in on the text from both ends: for two blanks, "ab" and one blank, first
    // stops at 2 and last at 4, so two characters are kept. A text of blanks alone ends with first
    // equal to last and gives an empty string.
    qsizetype first = 0, last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' ')) ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' ')) --last;
    return text.mid(first, last - first);
}
}  // namespace

db::TableModule& Module() {
    // Built once, at the first call, and then shared by every caller, including its open
    // recordset.
    static db::TableModule module([] {
        db::TableSpec s;
        s.table = QStringLiteral("Check_Form");
        s.shortName = QStringLiteral("CHK");
        // The position in this list, counted from 1, is the column number used throughout the code
        // below. Moving or inserting a name shifts the numbers written out in addRow, updateRow
        // and CHKSQLRead and the formula 2k + j + 6.
        s.columns = QStringList{"Entity_No",        "ChkInv",          "Form_No",         "Form_Desc",
                                "Pay_No",           "Settings",        "No_Rows",         "No_Cols",
                                "Check_No_Row",     "Check_No_Col",    "Date_Row",        "Date_Col",
                                "Pay_Name_Row",     "Pay_Name_Col",    "Amt_Digits_Row",  "Amt_Digits_Col",
                                "Amt_Words_Row",    "Amt_Words_Col",   "Memo_Row",        "Memo_Col",
                                "Address_Row",      "Address_Col",     "Account_Name_Row", "Account_Name_Col",
                                "Payor_Address_Row", "Payor_Address_Col", "Stub_Row",     "Stub_Col",
                                "Margin_Top",       "Margin_Left"};
        // The key is entity, ChkInv, form number. Key lists passed to the module leave out the
        // entity and must hold ChkInv before the form number.
        s.keyColumns = {1, 2, 3};
        s.rowLabel = QStringLiteral("for CHK:");
        return s;
    }());
    return module;
}

QString CHKFieldName(int number) { return Module().FieldName(number); }
void CHKSQLOpenRead() { Module().OpenRead(); }
void CHKSQLCloseRead() { Module().CloseRead(); }
void CHKSQLOpenUpdate() { Module().OpenUpdate(); }
void CHKSQLCloseUpdate() { Module().CloseUpdate(); }

// ChkInv comes first here, the reverse of the neighbouring functions; both are int16_t, so the
// compiler accepts swapped arguments.
QString CHKSQLWhereKey(long entity, int16_t chkInv, int16_t formNo) { return Module().WhereKey(entity, {chkInv, formNo}); }

bool CHKSQLRecordExist(int16_t formNo, int16_t chkInv) { return Module().RecordExist({chkInv, formNo}); }

namespace {

int16_t narrow(int32_t value) {
    // The range is tested before the cast, which would otherwise change the number without a sign:
    // 32767 passes, 32768 raises error 6.
    if (value < -32768 || value > 32767) throw platform::RuntimeError(6, QStringLiteral("Overflow"));
    return static_cast<int16_t>(value);
}

void appendLayout(Row& row, const CheckLayout& layout) {
    // Fills columns 7 to 30: k = 0, j = 1 gives 7 (No_Rows), k = 3, j = 2 gives 14 (Pay_Name_Col),
    // and k = 11, j = 2 gives 30 (Margin_Left).
    for (int k = 0; k <= 11; ++k)
        for (int j = 1; j <= 2; ++j) row.push_back({2 * k + j + 6, SqlValue::Int(layout[j][k])});
}

Row addRow(int16_t formNo, int16_t chkInv, const QString& description, int16_t settings, int32_t payNo,
           const CheckLayout& layout) {
    // Each value carries its own column number, so the pairs need not follow the table's order.
    // Together with the layout they cover all 30 columns.
    Row row{{2, SqlValue::Int(chkInv)},
            {3, SqlValue::Int(formNo)},
            {1, SqlValue::Int(static_cast<int16_t>(GLOBAL.IEntityNo))},
            {5, SqlValue::Long(payNo)},
            {6, SqlValue::Int(settings)},
            {4, SqlValue::Text(blankTrimmed(description))}};
    appendLayout(row, layout);
    return row;
}

// ChkInv stands only in the key clause: an update never changes it.
Row updateRow(int16_t formNo, const QString& description, int16_t settings, int32_t payNo, const CheckLayout& layout) {
    // The form number and entity are written again although they are part of the key; the callers
    // pass the same form number to the key clause, so the row keeps its identity.
    Row row{{3, SqlValue::Int(formNo)},
            {1, SqlValue::Int(static_cast<int16_t>(GLOBAL.IEntityNo))},
            {5, SqlValue::Long(payNo)},
            {6, SqlValue::Int(settings)}};
    appendLayout(row, layout);
    row.push_back({4, SqlValue::Text(blankTrimmed(description))});
    return row;
}

}  // namespace

void CHKSQLRead(int16_t formNo, int16_t chkInv, QString& description, int16_t& settings, int32_t& payNo,
                CheckLayout& layout) {
    Module().ReadOne(QStringLiteral("*"), {chkInv, formNo}, [&](const db::RecordSetPtr& rs) {
        // The caller's variables are filled one after another. A stored number outside the int16_t
        // range throws from narrow, and those assigned before it keep their new values.
        description = db::GetFieldText(CHKFieldName(4), rs);
        settings = narrow(db::GetFieldLong(CHKFieldName(6), rs));
        payNo = db::GetFieldLong(CHKFieldName(5), rs);
        for (int k = 0; k <= 11; ++k)
            for (int j = 1; j <= 2; ++j) layout[j][k] = narrow(db::GetFieldLong(CHKFieldName(2 * k + j + 6), rs));
    });
}

QString CHKAddSql(int16_t formNo, int16_t chkInv, const QString& description, int16_t settings, int32_t payNo,
                  const CheckLayout& layout) {
    return Module().InsertSql(addRow(formNo, chkInv, description, settings, payNo, layout));
}

QString CHKUpdateSql(int16_t formNo, int16_t chkInv, const QString& description, int16_t settings, int32_t payNo,
                     const CheckLayout& layout) {
    return Module().UpdateSql({chkInv, formNo}, updateRow(formNo, description, settings, payNo, layout));
}

void CHKSQLWrite(int16_t formNo, int16_t chkInv, const QString& description, int16_t settings, int32_t payNo,
                 const CheckLayout& layout) {
    // Raised before the row is looked for, so it stays set even when the write that follows fails.
    GLOBAL.bDataChanged = 1;
    if (CHKSQLRecordExist(formNo, chkInv)) CHKSQLUpdate(formNo, chkInv, description, settings, payNo, layout);
    else CHKSQLAdd(formNo, chkInv, description, settings, payNo, layout);
}

void CHKSQLAdd(int16_t formNo, int16_t chkInv, const QString& description, int16_t settings, int32_t payNo,
               const CheckLayout& layout) {
    Module().Add(addRow(formNo, chkInv, description, settings, payNo, layout), formNo);
}

void CHKSQLUpdate(int16_t formNo, int16_t chkInv, const QString& description, int16_t settings, int32_t payNo,
                  const CheckLayout& layout) {
    Module().Update({chkInv, formNo}, updateRow(formNo, description, settings, payNo, layout));
}

void CHKSQLDelete(int16_t formNo, int16_t chkInv) { Module().Delete({chkInv, formNo}); }

int32_t CHKSQLFormCount(long entity) {
    db::TableModule& m = Module();
    // The count goes through the module's shared recordset, so a read still in progress on this
    // table must be finished before this is called.
    m.OpenRead();
    long error = 0;
    db::ExecuteSQL(QStringLiteral("SELECT ") + CHKFieldName(3) + QStringLiteral(" FROM ") + m.table() +
                              QStringLiteral(" WHERE ") + m.entityColumn() + QStringLiteral(" = ") + QString::number(entity),
                          m.rs, error, false);
    // Without a recordset there is nothing to count; an error is raised instead of returning 0,
    // which would look like an entity without layouts.
    if (!m.rs) throw platform::RuntimeError(91, QStringLiteral("Object variable or With block variable not set"));
    const int32_t count = static_cast<int32_t>(m.rs->RecordCount());
    m.CloseRead();
    return count;
}

void CHKSQLDeleteEntity(long entity, const QString& database) { Module().DeleteEntity(entity, database); }
void CHKSQLDropTable(const QString& database) { Module().DropTable(database); }
// The target database stands before the source, whereas CHKSQLCopyEntity takes its source first.
void CHKSQLBackupEntity(long entity, const QString& targetDatabase, const QString& sourceDatabase, bool append) {
    db::BackupEntity(Module(), entity, targetDatabase, sourceDatabase, append);
}
bool CHKSQLRestoreEntity(long targetEntity, const QString& backupFile, long backupEntity) {
    return db::RestoreEntity(Module(), targetEntity, backupFile, backupEntity);
}
void CHKSQLCopyEntity(long sourceEntity, long targetEntity) { db::CopyEntity(Module(), sourceEntity, targetEntity); }
void CHKSQLAddPrimaryKey() { Module().AddPrimaryKey(); }

}  // namespace db::check_form
