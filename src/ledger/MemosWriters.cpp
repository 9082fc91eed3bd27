/*
 * Writes, deletes, copies and restores rows of the Memos table. A writer turns its arguments into
 * two parallel lists, column names and text values, asks MEMSQLExistwithYear whether the row is
 * there, and hands the lists to update or insert, which build one statement and run it through
 * ledger::RunStatements with a context text for the error case. The entity is GLOBAL.IEntityNo
 * except where a method takes it as an argument, so that global must be right before a write. The
 * whole-entity jobs at the end only forward to Module() or to the shared ledger helpers.
 */
#include <cmath>

#include "app/CommonArea.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "ledger/LedgerWriteSupport.h"
#include "ledger/MemosTable.h"
#include "platform/UiService.h"

namespace ledger::memos {

using namespace db;
using ledger::Num;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kTable = QStringLiteral("Memos");

QString forMemo(long memoNo) { return QStringLiteral("for memo:") + platform::SignedNumberText(memoNo); }
QString forInvMemo(long memoNo) {
    return QStringLiteral("for investment transaction memo:") + platform::SignedNumberText(memoNo);
}
QString forEntityYear(long entity, int year) {
    return QStringLiteral("for MEM for Entity No:") + platform::SignedNumberText(entity) + kCrLf +
           QStringLiteral("for Year:") + platform::SignedNumberText(year);
}

void okBox(const QString& text) {
    platform::MessageBoxRequest request;
    request.text = text;
    request.title = GLOBAL.sTitle;
    platform::ui().messageBox(request);
}

// The amount column of a memo type: Qty (7, unscaled) or Tax_Basis (14, cents to dollars); "" for another type,
// after the box.
bool amountColumn(int memoType, double amount, QString& name, QString& value) {
    // An amount of 150000 goes to Qty as 150000 for type 7, but to Tax_Basis as 1500 for type 14.
    // For another type name and value stay untouched, and the false result tells the caller to
    // leave the column out.
    if (memoType == 7) {
        name = QStringLiteral("Qty");
        value = GeneralNumberText(amount);
        return true;
    }
    if (memoType == 14) {
        name = QStringLiteral("Tax_Basis");
        value = GeneralNumberText(amount / 100.0);
        return true;
    }
    okBox(QStringLiteral("Invalid Memtype:") + platform::SignedNumberText(memoType));
    return false;
}

// names and values are paired by index, so both lists need the same length and order. They also
// carry Entity_No, Memo_No and Yr, with the same values that MEMSQLKey gets for the WHERE part, so
// an update never moves a row to another key.
bool update(const QString& context, int year, long memoNo, const QStringList& names, const QStringList& values) {
    QStringList items;
    for (int i = 0; i < names.size(); ++i) items << SqlAssign(names[i], values[i]);
    return ledger::RunStatements(Module(), QStringLiteral("SQL Update Error"), context,
                                      {QStringLiteral("UPDATE ") + kTable + QStringLiteral(" SET ") +
                                       items.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
                                       MEMSQLKey(GLOBAL.IEntityNo, year, memoNo)});
}

// Each value is sent as quoted text, numbers included, and the database converts it to the
// column's type. The column names go in unquoted; they are literals of this file.
bool insert(const QString& context, const QStringList& names, const QStringList& values) {
    QStringList quoted;
    for (const QString& v : values) quoted << QuoteSqlText(v);
    return ledger::RunStatements(Module(), QStringLiteral("SQL Add Error"), context,
                                      {QStringLiteral("INSERT INTO ") + kTable + QStringLiteral(" (") +
                                       names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                                       quoted.join(QStringLiteral(", ")) + QStringLiteral(")")});
}

}  // namespace

// The result is -1 for a found row, not 1. The writers below store it in a bool, where -1 becomes
// true; a comparison with 1 would fail.
int MEMSQLExistwithYear(int year, long memoNo) { return Module().RecordExist({year, memoNo}) ? -1 : 0; }

bool MEMSQLWrite(long memoNo, int16_t date, long memoPtr, int memoType, const QString& text, double amount) {
    return MEMSQLWritewithYear(GLOBAL.IYear, memoNo, date, memoPtr, memoType, text, amount);
}

bool MEMSQLWritewithYear(int year, long memoNo, int16_t date, long memoPtr, int memoType, const QString& text,
                         double amount) {
    // Set before any statement runs, so the flag is also raised when the write then fails and
    // returns false.
    GLOBAL.bDataChanged = 1;
    // Asked once, because the answer steers three things below: whether the text is trimmed,
    // whether the second box appears, and whether update or insert runs.
    const bool exists = MEMSQLExistwithYear(year, memoNo);
    QStringList names = {QStringLiteral("Entity_No"), QStringLiteral("Memo_No"), QStringLiteral("Yr"),
                         QStringLiteral("Memos"), QStringLiteral("Inv_Date")};
    QStringList values = {Num(GLOBAL.IEntityNo), Num(memoNo), Num(year), exists ? text : text.trimmed(),
                          SqlPackedDate(date)};
    QString amountName, amountValue;
    // For an invalid type nothing is appended to either list, so they stay in step and the row is
    // still written, just without an amount. On an update, a column that is not named here keeps
    // its stored value: a type 7 write leaves an old Tax_Basis as it was.
    if (amountColumn(memoType, amount, amountName, amountValue)) {
        names << amountName;
        values << amountValue;
    } else if (!exists) {
        okBox(QStringLiteral("Invalid Memtype:") + platform::SignedNumberText(memoType));  // once more for the values
    }
    names << QStringLiteral("Amt_Currency") << QStringLiteral("Memo_Type") << QStringLiteral("Memo_Ptr");
    values << QStringLiteral("$") << Num(memoType) << Num(memoPtr);
    if (exists) return update(forMemo(memoNo), year, memoNo, names, values);
    return insert(forMemo(memoNo), names, values);
}

bool MEMInvTransSQLWrite(long memoNo, const QDate& date, long memoPtr, int memoType, const QString& text,
                         double taxBasis, const QString& symbol, double qty) {
    return MEMInvTransSQLWritewithYear(GLOBAL.IYear, memoNo, date, memoPtr, memoType, text, taxBasis, symbol, qty);
}

bool MEMInvTransSQLWritewithYear(int year, long memoNo, const QDate& date, long memoPtr, int memoType,
                                 const QString& text, double taxBasis, const QString& symbol, double qty) {
    GLOBAL.bDataChanged = 1;
    const bool exists = MEMSQLExistwithYear(year, memoNo);
    // Unlike MEMSQLWritewithYear, this fills Tax_Basis and Qty together whatever the memo type is,
    // and does not check the type. The tax basis arrives in cents and is stored in dollars, 123456
    // as 1234.56, while the quantity is stored unscaled. The order here must match that of values.
    const QStringList names = {QStringLiteral("Entity_No"), QStringLiteral("Memo_No"),      QStringLiteral("Yr"),
                               QStringLiteral("Memos"),     QStringLiteral("Inv_Date"),     QStringLiteral("Tax_Basis"),
                               QStringLiteral("Amt_Currency"), QStringLiteral("Memo_Type"), QStringLiteral("Memo_Ptr"),
                               QStringLiteral("Symbol"),    QStringLiteral("Qty")};
    const QStringList values = {Num(GLOBAL.IEntityNo), Num(memoNo), Num(year), exists ? text : text.trimmed(),
                                SqlDateText(date), GeneralNumberText(taxBasis / 100.0), QStringLiteral("$"),
                                Num(memoType), Num(memoPtr), symbol, GeneralNumberText(qty)};
    if (exists) return update(forInvMemo(memoNo), year, memoNo, names, values);
    return insert(forInvMemo(memoNo), names, values);
}

long MAXMEMNo(int year) {
    long result = 0;
    ledger::RunQuery(Module(), QStringLiteral("SQL MAXMEMNo Error"), forEntityYear(GLOBAL.IEntityNo, year),
                          QStringLiteral("SELECT MAX(Memo_No)  FROM ") + kTable + QStringLiteral(" WHERE Entity_No = ") +
                              Num(GLOBAL.IEntityNo) + QStringLiteral(" AND Yr = ") + Num(year),
                          [&](const RecordSetPtr& rs) {
                              // MAX over no rows still returns one row, holding NULL, so the
                              // record count alone does not show an empty year. In that case the
                              // result stays 0.
                              if (rs->RecordCount() == 0 || rs->Field(0).isNull()) return;
                              // The number arrives as a floating-point value; rounding before the
                              // cast keeps a value just below a whole number from being cut down
                              // to the next lower memo number.
                              result = static_cast<long>(std::nearbyint(ledger::NumberOf(rs->Field(0))));
                          });
    return result;
}

bool MEMSQLDeletewithYear(int year, long memoNo) {
    return ledger::RunStatements(Module(), QStringLiteral("SQL Delete Error"),
                                      forMemo(memoNo) + QStringLiteral("for Year:") + platform::SignedNumberText(year),
                                      {QStringLiteral("DELETE FROM ") + kTable + QStringLiteral(" WHERE ") +
                                       MEMSQLKey(GLOBAL.IEntityNo, year, memoNo)});
}

bool MEMSQLDeleteYear(int entity, int year) {
    // Clears one year of the entity given as argument, which need not be the current
    // GLOBAL.IEntityNo that MEMSQLDeletewithYear uses.
    return ledger::RunStatements(Module(), QStringLiteral("SQL Delete Error"), forEntityYear(entity, year),
                                      {QStringLiteral("DELETE FROM ") + kTable + QStringLiteral(" WHERE Entity_No = ") +
                                       Num(entity) + QStringLiteral(" AND Yr = ") + Num(year)});
}

void MEMSQLDeleteEntity(long entity, const QString& database) { Module().DeleteEntity(entity, database); }
void MEMSQLDropTable(const QString& database) { Module().DropTable(database); }
bool MEMSQLBackup(long entity, const QString& targetDatabase, const QString& sourceDatabase, int year, bool append) {
    // The last two arguments change places here: this method takes the year before append, the
    // helper takes append first.
    return ledger::BackupEntity(Module(), entity, targetDatabase, sourceDatabase, append, year);
}
bool MEMSQLCopyEntity(long fromEntity, long toEntity) { return ledger::CopyEntity(Module(), fromEntity, toEntity); }
bool MEMSQLRestore(long newEntity, const QString& backupFile, long oldEntity) {
    return ledger::RestoreEntity(Module(), newEntity, backupFile, oldEntity);
}
bool MEMSQLRestoreYear(int year, long newEntity, const QString& backupFile, long oldEntity) {
    // Same helper as in MEMSQLRestore, with the year as an extra last argument.
    return ledger::RestoreEntity(Module(), newEntity, backupFile, oldEntity, year);
}

}  // namespace ledger::memos
