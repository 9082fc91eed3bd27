/*
 * Changes the yearly rows of the Balances table with SQL text built here. A mode number becomes a
 * set of column groups, groupColumns turns those into matching name and value lists, and updateRow
 * or insertRow makes one statement of them; BALSQLWrite and BALSQLWriteALInfo choose between the
 * two by asking BALSQLExist. The functions that take an account work on the entity in
 * GLOBAL.IEntityNo, which must be set before the call. Money comes in as cents and is stored
 * divided by 100. Adding to a balance and merging two accounts need several steps, so each runs in
 * one transaction.
 */
#include "app/CommonArea.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "ledger/BalancesTable.h"
#include "ledger/LedgerWriteSupport.h"
#include "platform/UiService.h"

namespace ledger::balances {

using namespace db;
using ledger::Num;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kTable = QStringLiteral("Balances");

// Which column groups a statement names. In an update, a group left false keeps its stored values
// because its columns do not appear in the SQL.
struct Groups {
    bool budgets = false, payment = false, balances = false, al = false;
};

// Groups for the plain writers; none of these modes sets al. Mode 7, for example, writes Budget1
// to Budget12 and Payment and leaves the balances alone. An unlisted mode gives no group, so an
// update then sets just the three key columns.
Groups writeGroups(int mode) {
    switch (mode) {
    case 2: return {true, false, false, false};
    case 3: return {false, false, true, false};
    case 4: return {true, false, true, false};
    case 5: return {false, true, false, false};
    case 6: return {false, true, true, false};
    case 7: return {true, true, false, false};
    case 8: return {true, true, true, false};
    default: return {};
    }
}

// Mode 4 means more here than in writeGroups: it adds the payment and the 12-month columns to the
// budgets and balances. Modes 9 and 10 have a meaning only here; in writeGroups they select
// nothing.
Groups alInfoGroups(int mode) {
    switch (mode) {
    case 4: return {true, true, true, true};
    case 9: return {false, false, false, true};
    case 10: return {false, true, true, true};
    default: return writeGroups(mode);
    }
}

QString forAccount(long account) { return QStringLiteral("for account:") + platform::SignedNumberText(account); }
QString forYear(int year) { return QStringLiteral("for balances for year:") + platform::SignedNumberText(year); }
QString forBalances(long account) {
    return QStringLiteral("for balances for account:") + platform::SignedNumberText(account);
}

void okBox(const QString& text) {
    platform::MessageBoxRequest request;
    request.text = text;
    request.title = GLOBAL.sTitle;
    platform::ui().messageBox(request);
}

// True tells the caller to stop. The callers then return false without running a write, so mode 1
// counts as not written.
bool nameOnly(int mode, long account) {
    if (mode != 1) return false;
    okBox(QStringLiteral("Bal with update name only for ") + platform::SignedNumberText(account));
    return true;
}

// Borrowed pointers to the caller's series, valid only while those live. Set all five together:
// groupColumns tests the pointer to the struct, not the ones inside it, before reading through
// them.
struct AlSeries {
    const Periods* cost = nullptr;
    const Periods* tax = nullptr;
    const Periods* qty = nullptr;
    const Periods* price = nullptr;
    const PeriodDates* dates = nullptr;
};

// Column names and plain values of the groups, in statement order: budgets, payment, balances, 12-month columns.
// Without series the 12-month columns are zeros and no dates.
void groupColumns(const Groups& g, const Periods& balances, const Periods& budgets, double payment,
                  const AlSeries* al, QStringList& names, QStringList& values) {
    // Budgets run from 1 to 12 while the balances below run from 0 to 12, so budgets[0] is never
    // written.
    if (g.budgets)
        for (int i = 1; i <= 12; ++i) {
            names << QStringLiteral("Budget") + Num(i);
            // Cents to currency units: 12345 goes into the SQL as 123.45.
            values << GeneralNumberText(budgets[i] / 100.0);
        }
    if (g.payment) {
        names << QStringLiteral("Payment");
        values << GeneralNumberText(payment / 100.0);
    }
    if (g.balances)
        for (int i = 0; i <= 12; ++i) {
            names << QStringLiteral("Balance") + Num(i);
            values << GeneralNumberText(balances[i] / 100.0);
        }
    // Adds 65 columns, five for each of the periods 0 to 12. The five values must follow the order
    // of the five names, because both callers pair the lists by position. Cost and tax are cents
    // and get divided by 100; quantity and price are written as given.
    if (g.al)
        for (int i = 0; i <= 12; ++i) {
            names << QStringLiteral("Cost") + Num(i) << QStringLiteral("Tax") + Num(i) << QStringLiteral("Qty") + Num(i)
                  << QStringLiteral("Price") + Num(i) << QStringLiteral("Eval_Date") + Num(i);
            if (al)
                values << GeneralNumberText((*al->cost)[i] / 100.0) << GeneralNumberText((*al->tax)[i] / 100.0)
                       << GeneralNumberText((*al->qty)[i]) << GeneralNumberText((*al->price)[i])
                       << SqlPackedDate((*al->dates)[i]);
            else
                values << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("0")
                       << SqlPackedDate(0);
        }
}

bool updateRow(long account, int year, const Groups& g, const Periods& balances, const Periods& budgets,
               double payment, const AlSeries* al) {
    // The key columns lead the lists here as in insertRow. An update thus sets them to the same
    // entity, account and year that its WHERE clause is built from.
    QStringList names = {QStringLiteral("Entity_No"), QStringLiteral("Account_No"), QStringLiteral("Yr")};
    QStringList values = {Num(GLOBAL.IEntityNo), Num(account), Num(year)};
    groupColumns(g, balances, budgets, payment, al, names, values);
    QStringList items;
    for (int i = 0; i < names.size(); ++i) items << SqlAssign(names[i], values[i]);
    return ledger::RunStatements(Module(), QStringLiteral("SQL Update Error"), forBalances(account),
                                      {QStringLiteral("UPDATE ") + kTable + QStringLiteral(" SET ") +
                                       items.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
                                       BALSQLKey(GLOBAL.IEntityNo, account, year)});
}

bool insertRow(long account, int year, const Groups& g, const Periods& balances, const Periods& budgets,
               double payment, const AlSeries* al) {
    QStringList names = {QStringLiteral("Entity_No"), QStringLiteral("Account_No"), QStringLiteral("Yr")};
    QStringList values = {Num(GLOBAL.IEntityNo), Num(account), Num(year)};
    Groups withAl = g;
    withAl.al = true;  // a new row always gets its 12-month columns: the given ones, or zeros and no dates
    groupColumns(al ? g : withAl, balances, budgets, payment, al, names, values);
    QStringList quoted;
    // Numbers and dates are passed through QuoteSqlText as well, since the lists hold only text
    // and no longer tell the types apart.
    for (const QString& v : values) quoted << QuoteSqlText(v);
    return ledger::RunStatements(Module(), QStringLiteral("SQL Add Error"), forAccount(account) + kCrLf + forYear(year),
                                      {QStringLiteral("INSERT INTO ") + kTable + QStringLiteral(" (") +
                                       names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                                       quoted.join(QStringLiteral(", ")) + QStringLiteral(")")});
}

}  // namespace

// Returns -1 for found and 0 for not found, so test it as a condition and do not compare it with
// 1. The answer stays 0 unless the callback sees at least one record.
int BALSQLExist(long account, int year) {
    bool exists = false;
    ledger::RunQuery(Module(), QStringLiteral("SQL Record Exist Error"), forAccount(account) + kCrLf + forYear(year),
                          QStringLiteral("SELECT Account_No FROM ") + kTable + QStringLiteral(" WHERE ") +
                              BALSQLKey(GLOBAL.IEntityNo, account, year),
                          [&](const RecordSetPtr& rs) { exists = rs->RecordCount() > 0; });
    return exists ? -1 : 0;
}

bool BALSQLWrite(long account, int mode, int year, const Periods& balances, const Periods& budgets, double payment) {
    // Raised before the write is tried, so it stays set even when the write returns false.
    GLOBAL.bDataChanged = 1;
    if (BALSQLExist(account, year)) return BALSQLUpdate(account, mode, year, balances, budgets, payment);
    return BALSQLInsert(account, mode, year, balances, budgets, payment);
}

bool BALSQLUpdate(long account, int mode, int year, const Periods& balances, const Periods& budgets, double payment) {
    if (nameOnly(mode, account)) return false;
    // No series are needed, as writeGroups never selects the 12-month columns; an update through
    // here leaves them as stored.
    return updateRow(account, year, writeGroups(mode), balances, budgets, payment, nullptr);
}

bool BALSQLInsert(long account, int mode, int year, const Periods& balances, const Periods& budgets, double payment) {
    if (nameOnly(mode, account)) return false;
    // The null series make insertRow add the 12-month columns as zeros whatever the mode.
    return insertRow(account, year, writeGroups(mode), balances, budgets, payment, nullptr);
}

bool BALSQLWriteALInfo(long account, int mode, int year, const Periods& balances, const Periods& budgets,
                       double payment, const Periods& cost, const Periods& tax, const Periods& qty,
                       const Periods& price, const PeriodDates& evalDates) {
    GLOBAL.bDataChanged = 1;
    // Tested before the look for the row, so mode 1 costs no query here, unlike in BALSQLWrite.
    if (nameOnly(mode, account)) return false;
    const AlSeries al{&cost, &tax, &qty, &price, &evalDates};
    const Groups g = alInfoGroups(mode);
    if (BALSQLExist(account, year)) return updateRow(account, year, g, balances, budgets, payment, &al);
    return insertRow(account, year, g, balances, budgets, payment, &al);
}

// Sets one column and does not look for the row first. An UPDATE adds no rows, so a year without a
// row does not gain one here.
bool BALSQLUpdatePayment(long account, int year, double payment) {
    return ledger::RunStatements(
        Module(), QStringLiteral("SQL Update Error"),
        QStringLiteral("for payment amount for account:") + platform::SignedNumberText(account),
        {QStringLiteral("UPDATE ") + kTable + QStringLiteral(" SET Payment=") + QuoteSqlDouble(payment / 100.0) +
         QStringLiteral(" WHERE ") + BALSQLKey(GLOBAL.IEntityNo, account, year)});
}

// Balances are carried forward: an amount that falls in one month also belongs in the balances of
// the later months of that year. Other years are not touched. The amount is in cents.
bool BALSQLAddToBalance(long account, int year, int month, double amount) {
    // Month 0 is valid and reaches all 13 balance columns. The test comes before the transaction,
    // so a bad month leaves the database untouched, and it keeps the index within the array below.
    if (month < 0 || month > 12) {
        okBox(QStringLiteral("Invalid month") + platform::SignedNumberText(month) +
              QStringLiteral(" for Add to Balance for Account#") + platform::SignedNumberText(account) +
              QStringLiteral(" Entity#") + platform::SignedNumberText(GLOBAL.IEntityNo) + QStringLiteral(" for Year") +
              platform::SignedNumberText(year) + QStringLiteral(" for amount ") +
              (amount < 0 ? QString() : QStringLiteral(" ")) + GeneralNumberText(amount / 100.0));
        return false;
    }
    platform::StepRunner runner([account](const platform::RuntimeError& e) {
        return QStringLiteral("SQL Add to Balance Error") + platform::SignedNumberText(e.number()) + kCrLf +
               e.description() + kCrLf + forBalances(account);
    });
    // The look for the year's row and the insert or update after it run in one transaction, so that both see the
    // same row.
    std::unique_ptr<ledger::Transaction> tx;
    if (!runner.step([&] { tx = std::make_unique<ledger::Transaction>(); }, platform::StepRunner::NoIgnore))
        return false;
    bool ok = false;
    if (!BALSQLExist(account, year)) {
        Periods balances{}, budgets{};
        // With month 10 and amount 5000, elements 10, 11 and 12 become 5000 and the earlier ones
        // stay 0. The array stays in cents because groupColumns divides by 100 later.
        for (int i = month; i <= 12; ++i) balances[i] = amount;
        // Mode 3 writes the balances only; the zero budgets and payment passed along are not named
        // in the INSERT.
        ok = BALSQLInsert(account, 3, year, balances, budgets, 0);
    } else {
        QStringList items;
        // The database does the adding, so the old balances need not be read first. Month 11 with
        // 5000 cents gives "Balance11 = Balance11 + 50, Balance12 = Balance12 + 50". The division
        // by 100 is done here since this statement bypasses groupColumns.
        for (int i = month; i <= 12; ++i)
            items << QStringLiteral("Balance") + Num(i) + QStringLiteral(" = Balance") + Num(i) + QStringLiteral(" + ") +
                         GeneralNumberText(amount / 100.0);
        ok = ledger::RunStatements(Module(), QStringLiteral("SQL Add to Balance Error"), forBalances(account),
                                        {QStringLiteral("UPDATE ") + kTable + QStringLiteral(" SET ") +
                                         items.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
                                         BALSQLKey(GLOBAL.IEntityNo, account, year)});
    }
    if (ok) ok = runner.step([&] { tx->Commit(); }, platform::StepRunner::NoIgnore);
    return ok;  // tx rolls back when not committed
}

// Moves the balances and budgets of account a into account b, year by year, and leaves a's rows in
// place with zeros. Payments are not moved, as mode 4 does not write them. A row of a is held as
// pending until the next row shows whether b has the same year.
bool BALSQLMergeAccounts(long fromAccount, long toAccount) {
    const long a = fromAccount, b = toAccount;
    platform::StepRunner runner([a](const platform::RuntimeError& e) {
        return QStringLiteral("SQL Balance Add Balance  Error") + platform::SignedNumberText(e.number()) + kCrLf +
               e.description() + kCrLf + forAccount(a);
    });
    // One transaction over the steps: a failure half-way must not leave an amount taken from one balance and
    // never added to the other (a merge that zeroes account a without crediting b).
    std::unique_ptr<ledger::Transaction> tx;
    if (!runner.step([&] { tx = std::make_unique<ledger::Transaction>(); }, platform::StepRunner::NoIgnore))
        return false;
    RecordSetPtr rs;
    bool ok = runner.step([&] {
        OpenTableReadOnly(kTable, rs);
        // Within a year, a's row must come before b's, or the amounts would not be pending yet
        // when b's row is read. Merging 700 into 300 therefore sorts accounts descending, and 300
        // into 700 ascending. Years ascend in both cases, since the direction applies to
        // Account_No alone.
        ExecuteSQLTrapped(QStringLiteral("SELECT *  FROM ") + kTable + QStringLiteral(" WHERE Entity_No = ") +
                              Num(GLOBAL.IEntityNo) + QStringLiteral(" AND (Account_No = ") + Num(a) +
                              QStringLiteral(" OR Account_No = ") + Num(b) + QStringLiteral(" )  ORDER BY Yr, Account_No") +
                              (b < a ? QStringLiteral(" DESC ") : QStringLiteral(" ASC ")),
                          rs);
    }, platform::StepRunner::NoIgnore);
    const Periods zeros{};
    bool pending = false;
    int pendingYear = 0;
    Periods pendingBalances{}, pendingBudgets{};
    // Used when b has no row beside the pending one. BALSQLWrite then finds no row for that year
    // and inserts it. The flag is cleared first so that the same year is not written twice.
    const auto writePending = [&] {
        pending = false;
        return BALSQLWrite(b, 4, pendingYear, pendingBalances, pendingBudgets, 0);
    };
    while (ok && !rs->eof()) {
        Periods balances{}, budgets{};
        double payment = 0;
        long account = 0;
        int year = 0;
        ok = runner.step([&] {
            account = GetFieldLong(QStringLiteral("Account_No"), rs);
            year = static_cast<int>(GetFieldLong(QStringLiteral("Yr"), rs));
            BALSQLReadUnpack(rs, 4, 0, 12, balances, budgets, payment);
        }, platform::StepRunner::NoIgnore);
        if (!ok) break;
        if (account == a) {
            // A second row of a in succession means that b had no row for the earlier year. That
            // year has to be written before the pending values are overwritten.
            if (pending) ok = writePending();
            pendingYear = year;
            pendingBalances = balances;
            pendingBudgets = budgets;
            pending = true;
            // Zeroed only after its values are held and the earlier year was written. A failure
            // ends the loop, and the missing commit undoes the steps taken so far.
            if (ok) ok = BALSQLUpdate(a, 4, year, zeros, zeros, 0);
        } else if (account == b) {
            // Both accounts have the year, so b's row gets the sum: 5000 pending and 2000 stored
            // give 7000 cents.
            if (pending && pendingYear == year) {
                for (int i = 0; i <= 12; ++i) {
                    balances[i] += pendingBalances[i];
                    budgets[i] += pendingBudgets[i];
                }
                pending = false;
                ok = BALSQLUpdate(b, 4, year, balances, budgets, 0);
            } else if (pending) {
                // b's row is of another year. The pending year is written on its own and b's
                // current row stays as it is.
                ok = writePending();
            }
        } else {
            okBox(QStringLiteral("Invalid account#") + platform::SignedNumberText(account));
        }
        rs->MoveNext();
    }
    // If the last row read belongs to a, no later row triggers its write, so it is done here.
    if (ok && pending) ok = writePending();
    CloseTableReadOnly(kTable, rs);
    if (ok) ok = runner.step([&] { tx->Commit(); }, platform::StepRunner::NoIgnore);
    return ok;
}

// Returns -1 when Balance0 to Balance12 are zero in every year read, otherwise 0. An account
// without rows also gives -1, because only a nonzero value changes the result.
int BALSQLAllBalZero(long account) {
    int result = -1;
    platform::StepRunner runner([account](const platform::RuntimeError& e) {
        return QStringLiteral("SQL Balance All Bal Zero Error") + platform::SignedNumberText(e.number()) + kCrLf +
               e.description() + kCrLf + forAccount(account);
    });
    RecordSetPtr rs;
    runner.step([&] {
        OpenTableReadOnly(kTable, rs);
        ExecuteSQLTrapped(QStringLiteral("SELECT *  FROM ") + kTable + QStringLiteral(" WHERE Entity_No = ") +
                              Num(GLOBAL.IEntityNo) + QStringLiteral(" AND Account_No = ") + Num(account),
                          rs);
        // Stops after the first row with a nonzero balance, as later rows cannot turn the result
        // back.
        for (; !rs->eof() && result == -1; rs->MoveNext()) {
            Periods balances{}, budgets{};
            double payment = 0;
            BALSQLReadUnpack(rs, 3, 0, 12, balances, budgets, payment);
            for (double v : balances)
                if (v != 0) result = 0;
        }
    });
    CloseTableReadOnly(kTable, rs);
    return result;
}

bool BALSQLDelete(long account, int year) {
    return ledger::RunStatements(Module(), QStringLiteral("SQL Delete Error"), forAccount(account) + kCrLf + forYear(year),
                                      {QStringLiteral("DELETE FROM ") + kTable + QStringLiteral(" WHERE ") +
                                       BALSQLKey(GLOBAL.IEntityNo, account, year)});
}

// Deletes the year for all accounts of the entity. The entity comes from the parameter here, not
// from GLOBAL.IEntityNo as in BALSQLDelete.
bool BALSQLDeleteYear(int entity, int year) {
    return ledger::RunStatements(
        Module(), QStringLiteral("SQL Delete Error"),
        QStringLiteral("for BAL for Entity No:") + platform::SignedNumberText(entity),
        {QStringLiteral("DELETE FROM ") + kTable + QStringLiteral(" WHERE Entity_No = ") + Num(entity) +
         QStringLiteral(" AND Yr = ") + Num(year)});
}

void BALSQLDeleteEntity(long entity, const QString& database) { Module().DeleteEntity(entity, database); }
void BALSQLDropTable(const QString& database) { Module().DropTable(database); }
bool BALSQLBackup(long entity, const QString& targetDatabase, const QString& sourceDatabase, int year, bool append) {
    // The helper takes append before year, the reverse of this function's own order.
    return ledger::BackupEntity(Module(), entity, targetDatabase, sourceDatabase, append, year);
}
bool BALSQLCopyEntity(long fromEntity, long toEntity) { return ledger::CopyEntity(Module(), fromEntity, toEntity); }
bool BALSQLRestore(long newEntity, const QString& backupFile, long oldEntity) {
    return ledger::RestoreEntity(Module(), newEntity, backupFile, oldEntity);
}
bool BALSQLRestoreYear(int year, long newEntity, const QString& backupFile, long oldEntity) {
    // Differs from BALSQLRestore by the extra last argument, the year.
    return ledger::RestoreEntity(Module(), newEntity, backupFile, oldEntity, year);
}

}  // namespace ledger::balances
