/*
 * Builds and runs the SQL that adds, changes and deletes rows of the Accounts table, along with
 * small reads of single fields, formats, codes and name lists. A full write picks insert or update
 * by whether the row exists, and both take their columns from one row builder; single-column
 * changes share one update helper. The split between balance-sheet accounts and the rest decides
 * which columns are written or read back. Most functions work on the entity in GLOBAL.IEntityNo,
 * so it must be set before they are called. Creating an account under a free number runs as its
 * own retried transaction.
 */
#include <QRegularExpression>
#include <cmath>

#include "app/CommonArea.h"
#include "db/EntityTable.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "ledger/AccountsTable.h"
#include "ledger/LedgerWriteSupport.h"
#include "platform/UiService.h"

namespace ledger::accounts {

using namespace db;
using ledger::Num;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Column numbers count from 1 and are part of the interface: callers pass them to the field
// updaters and to ACTSQLReadField, and ACTFieldName turns them into names. A new entry in the
// middle would shift every number after it, so that 18 would no longer mean Price.
enum Column {
    kEntityNo = 1, kAccountNo, kAccountName, kAccountClass, kStartDate, kDeleteDate, kAccountCode, kAmtCurrency,
    kCashFlow, kFormatType, kDateAcquired, kDateSold, kSymbol, kCusip, kAccountDesc, kBrokerAccountId,
    kEvaluationDate, kPrice, kTaxBasis, kCostBasis, kQty, kProceeds, kLastCheckNo, kFormNo
};

// Code 19999 still counts as balance sheet and 20000 does not; account -1 is refused whatever its
// code. The row builder, the field updaters and the readers all ask this one test, so a changed
// limit moves writing and reading together.
bool isBalanceSheet(long code, long number) { return code <= 19999 && number != -1; }

QString forAccount(long number) { return QStringLiteral("for account:") + platform::SignedNumberText(number); }
QString forEntity(long entity) {
    return QStringLiteral("for ACT for Entity No:") + platform::SignedNumberText(entity);
}

void okBox(const QString& text) {
    platform::MessageBoxRequest request;
    request.text = text;
    request.title = GLOBAL.sTitle;
    platform::ui().messageBox(request);
}

// NULs must become spaces before the trim, because trimmed() strips whitespace but not NUL
// characters. A name padded as "Cash" plus two NULs thus ends as "Cash"; a NUL between two words
// stays behind as a space.
QString cleanName(const QString& name) {
    QString n = name;
    n.replace(QChar(0), QLatin1Char(' '));
    return n.trimmed();
}

// Keeps a form number within the range of a 16-bit integer: 32767 passes, 32768 and -40000 become
// 0. The test is on the absolute value, so -32768 becomes 0 as well.
double formNumber(double form) { return std::fabs(form) > 32767 ? 0 : form; }

// The columns of a full row in the order of the statement (insert or update).
Row fullRow(bool forInsert, long number, const QString& name, long code, int accountClass,
            const CheckNumbers& checkNos, const DateWords& dates, const AccountAmounts& amounts, const QString& desc,
            int formatType, int cashFlow) {
    // These columns are written for every account. For an income or expense account only the
    // currency and the cash-flow flag follow, so an update that moves an account from code 15000
    // to 25000 names no investment column, and their old values are not part of the statement.
    Row row{{kEntityNo, SqlValue::Long(GLOBAL.IEntityNo)},
            {kAccountNo, SqlValue::Long(static_cast<int32_t>(number))},
            {kAccountName, SqlValue::Text(cleanName(name))},
            {kAccountCode, SqlValue::Long(static_cast<int32_t>(code))},
            {kAccountClass, SqlValue::Long(accountClass)}};
    // Insert and update carry the same columns and values and differ only in order: the currency
    // comes here for an insert and last for an update, and the format type and description swap
    // places.
    if (forInsert) row.push_back({kAmtCurrency, SqlValue::Text(QStringLiteral("$"))});
    row.push_back({kCashFlow, SqlValue::Bool(cashFlow)});
    if (isBalanceSheet(code, number)) {
        // The places in the arrays are fixed by the callers: dates[1] is the evaluation date,
        // dates[2] the acquired date and dates[3] the sold date. dates[0] is not written, and of
        // the check numbers only the first is.
        row.push_back({kEvaluationDate, SqlValue::PackedDate(dates[1])});
        row.push_back({kDateAcquired, SqlValue::PackedDate(dates[2])});
        row.push_back({kDateSold, SqlValue::PackedDate(dates[3])});
        row.push_back({kLastCheckNo, SqlValue::Long(static_cast<int32_t>(checkNos[0]))});
        // Tax basis, proceeds and cost basis (places 0, 1 and 5) are money and go through
        // SqlValue::Money; price, quantity and form number are plain doubles.
        // ACTSQLUpdateAmountField makes the same split, and the two must agree or a column would
        // be stored in two scales.
        row.push_back({kTaxBasis, SqlValue::Money(amounts[0])});
        row.push_back({kProceeds, SqlValue::Money(amounts[1])});
        row.push_back({kPrice, SqlValue::Double(amounts[2])});
        row.push_back({kQty, SqlValue::Double(amounts[3])});
        row.push_back({kFormNo, SqlValue::Double(formNumber(amounts[4]))});
        row.push_back({kCostBasis, SqlValue::Money(amounts[5])});
        if (forInsert) {
            row.push_back({kFormatType, SqlValue::Long(formatType)});
            row.push_back({kAccountDesc, SqlValue::Text(desc)});
        } else {
            row.push_back({kAccountDesc, SqlValue::Text(desc)});
            row.push_back({kFormatType, SqlValue::Long(formatType)});
        }
    }
    if (!forInsert) row.push_back({kAmtCurrency, SqlValue::Text(QStringLiteral("$"))});
    return row;
}

// Common end of the full update and of all single-column updaters: one UPDATE for the account, run
// with the error title and account text that the user sees on failure. The result is that of
// RunStatements, passed on unchanged.
bool updateColumns(long number, const Row& row) {
    return ledger::RunStatements(Module(), QStringLiteral("SQL Update Error"), forAccount(number),
                                      {Module().UpdateSql({number}, row)});
}

// "01-01-" / "12-31-" + the year as typed, month-day-year: four-digit years, or two digits taken as 1930..2029.
QDate dateOfText(const QString& text) {
    // The four-digit form is tried first. Only when it fails does the pattern take exactly two
    // digits, with 30 as the turning point: "01-01-29" gives 2029 and "01-01-30" gives 1930. A
    // single digit such as "01-01-5" matches neither form and gives an invalid date.
    QDate d = QDate::fromString(text, QStringLiteral("MM-dd-yyyy"));
    if (d.isValid()) return d;
    static const QRegularExpression twoDigits(QStringLiteral("^(\\d\\d)-(\\d\\d)-(\\d\\d)$"));
    const auto m = twoDigits.match(text);
    if (!m.hasMatch()) return QDate();
    const int yy = m.captured(3).toInt();
    return QDate(yy < 30 ? 2000 + yy : 1900 + yy, m.captured(1).toInt(), m.captured(2).toInt());
}

// The prefix fixes the day and the typed year completes it: "12-31-" with " 24 " gives 12-31-2024.
// A blank year returns a null date without a message, since that is how the user clears the limit;
// the box is kept for text that is no date.
QDate yearDate(const QString& prefix, const QString& year, const QString& invalidLabel) {
    if (year.trimmed().isEmpty()) return QDate();
    const QString text = prefix + year.trimmed();
    const QDate d = dateOfText(text);
    if (!d.isValid()) okBox(invalidLabel + text);
    return d;
}

// Field updaters: the column of the updater's kind, on a balance-sheet account.
bool updateField(long number, int column, long code, const QList<int>& accepted, const SqlValue& value,
                 const QString& kindText, const QString& valueText) {
    // The account test comes before the column test, so an income account returns false silently
    // even when the column is wrong too. The code is the caller's and is not read from the table
    // here, so it has to be the account's current one.
    if (!isBalanceSheet(code, number)) return false;
    if (!accepted.contains(column)) {
        okBox(QStringLiteral("Invalid ActField:") + platform::SignedNumberText(column) + QStringLiteral(" for Acc#:") +
              platform::SignedNumberText(number) + kCrLf + kindText + valueText);
        return false;
    }
    return updateColumns(number, Row{{column, value}});
}

}  // namespace

// Gives -1 for true, in the style of the other found flags of this interface, so callers should
// test for nonzero and not compare with 1.
int ACTSQLExist(long number) { return Module().RecordExist({number}) ? -1 : 0; }

bool ACTSQLWrite(long number, const QString& name, long code, int accountClass, const CheckNumbers& checkNos,
                 const DateWords& dates, const AccountAmounts& amounts, const QString& desc, int formatType,
                 int cashFlow) {
    // The flag is raised before any statement runs, so it stays set even when the write below
    // returns false.
    GLOBAL.bDataChanged = 1;
    if (ACTSQLExist(number))
        return ACTSQLUpdate(number, name, code, accountClass, checkNos, dates, amounts, desc, formatType, cashFlow);
    return ACTSQLInsert(number, name, code, accountClass, checkNos, dates, amounts, desc, formatType, cashFlow);
}

bool ACTSQLInsert(long number, const QString& name, long code, int accountClass, const CheckNumbers& checkNos,
                  const DateWords& dates, const AccountAmounts& amounts, const QString& desc, int formatType,
                  int cashFlow) {
    const Row row = fullRow(true, number, name, code, accountClass, checkNos, dates, amounts, desc, formatType, cashFlow);
    return ledger::RunStatements(Module(), QStringLiteral("SQL Add Error"), forAccount(number),
                                      {Module().InsertSql(row)});
}

bool ACTSQLUpdate(long number, const QString& name, long code, int accountClass, const CheckNumbers& checkNos,
                  const DateWords& dates, const AccountAmounts& amounts, const QString& desc, int formatType,
                  int cashFlow) {
    return updateColumns(number, fullRow(false, number, name, code, accountClass, checkNos, dates, amounts, desc,
                                         formatType, cashFlow));
}

bool InsertAccount(long& number, const QString& name) {
    const TableModule& m = Module();
    // number is captured by reference, so each trace line shows the number being tried at that
    // step and not the one the caller wished for.
    const auto traceLine = [&](const QString& step) {
        if (GLOBAL.SQL.bSQLLog)
            WriteSqlLog(0, m.table() + step + Num(GLOBAL.IEntityNo) + QLatin1Char(' ') + Num(number) +
                               QLatin1Char(' ') + name);
    };
    // MAX over an entity without accounts still returns one row, holding NULL, which counts as 0
    // and makes the first number 1. With a highest number of 57 the result is 58. It must run
    // inside the transaction of the body below, so that the number is read under the same locks as
    // the insert.
    const auto maxPlusOne = [&] {
        const RecordSetPtr rs = ledger::Run(QStringLiteral("SELECT MAX(") + ACTFieldName(kAccountNo) +
                                                 QStringLiteral(") FROM ") + LockedTableForNumbering(m.table()) +
                                                 QStringLiteral(" WHERE ") +
                                                 m.entityColumn() + QStringLiteral(" = ") + Num(GLOBAL.IEntityNo) +
                                                 ledger::LockSuffix());
        const QVariant v = rs->RecordCount() > 0 ? rs->Field(0) : QVariant();
        return (v.isNull() ? 0L : static_cast<long>(std::llround(v.toDouble()))) + 1;
    };
    ledger::TransactionalTexts texts;
    texts.busyQuestion = [&](const platform::RuntimeError& e) {
        number = 0;
        return QStringLiteral("Database is currently busy. Trying to save new account. (") + Num(number) +
               QStringLiteral(")") + kCrLf + QStringLiteral(" Error") + platform::SignedNumberText(e.number()) + kCrLf +
               e.description() + kCrLf + kCrLf + QStringLiteral("Retry saving account? ");
    };
    texts.errorBox = [&](const platform::RuntimeError& e) {
        return QStringLiteral("SQL Insert Error") + platform::SignedNumberText(e.number()) + kCrLf + e.description() +
               kCrLf + forAccount(number);
    };
    texts.traceRetry = QStringLiteral(" Retry Insert ");
    texts.traceAbort = QStringLiteral("Abort Retry Insert ");
    texts.traceYes = QStringLiteral("Retry? Add - Yes ");
    texts.traceNo = QStringLiteral("Retry? Add - No ");
    // Lives outside the transaction body because it has to survive from one attempt to the next.
    // Once the retry callback sets it, the next attempt drops the number it had and starts from
    // the highest one.
    bool restarted = false;
    const bool ok = ledger::RunTransactional(
        [&] {
            traceLine(QStringLiteral(".BeginTrans "));
            ledger::Transaction tx(true);
            // After a busy wait another workstation may have taken numbers meanwhile.
            if (restarted) number = maxPlusOne();
            // The wished number is probed first. If it is taken, the first clash jumps to the
            // highest number plus one and later clashes step by one: wish 12 is taken, the highest
            // is 57, so 58 is tried, then 59 if 58 exists too. The loop ends only on a number
            // without a row, which is the one inserted.
            bool first = true;
            for (;;) {
                const RecordSetPtr rs = ledger::Run(QStringLiteral("SELECT ") + ACTFieldName(kAccountNo) +
                                                         QStringLiteral(" FROM ") + LockedTableForNumbering(m.table()) +
                                                         QStringLiteral(" WHERE ") + ACTSQLKey(GLOBAL.IEntityNo, number) +
                                                         ledger::LockSuffix());
                if (rs->RecordCount() == 0) break;
                traceLine(QStringLiteral("Record Exist "));
                number = first ? maxPlusOne() : number + 1;
                first = false;
            }
            traceLine(QStringLiteral(".AddNew "));
            // Probe and insert share the transaction, so the number found free is the number used.
            // Only the key and the name are stored; a later ACTSQLWrite finds the row and fills in
            // the other columns as an update.
            ledger::Run(m.InsertSql(Row{{kEntityNo, SqlValue::Long(GLOBAL.IEntityNo)},
                                             {kAccountNo, SqlValue::Long(static_cast<int32_t>(number))},
                                             {kAccountName, SqlValue::Text(name)}}));
            traceLine(QStringLiteral(".Update "));
            tx.Commit();
            traceLine(QStringLiteral(".CommitTrans "));
        },
        ledger::InsertBusyNumbers(), texts, [&] { restarted = true; });
    // The trace comes before the reset so that the log shows the number last held. Callers that
    // look only at the number see 0 for an account that was not created.
    if (!ok) {
        traceLine(QStringLiteral(".RollbackTrans "));
        number = 0;
    }
    return ok;
}

// The updaters from here to ACTSQLUpdateDeleteDate take no account code and write for any account,
// unlike the field updaters after them. A format type set on an income account is therefore
// stored, yet ACTSQLReadFormat still gives 0 for it.
bool ACTSQLUpdateDesc(long number, const QString& desc) {
    return updateColumns(number, Row{{kAccountDesc, SqlValue::Text(desc)}});
}
bool ACTSQLUpdateName(long number, const QString& name) {
    return updateColumns(number, Row{{kAccountName, SqlValue::Text(cleanName(name))}});
}
bool ACTSQLUpdateCode(long number, long code) {
    return updateColumns(number, Row{{kAccountCode, SqlValue::Long(static_cast<int32_t>(code))}});
}
bool ACTSQLUpdateFormat(long number, int formatType) {
    return updateColumns(number, Row{{kFormatType, SqlValue::Long(formatType)}});
}
bool ACTSQLUpdateCashFlow(long number, int cashFlow) {
    return updateColumns(number, Row{{kCashFlow, SqlValue::Bool(cashFlow)}});
}
bool ACTSQLUpdateStartDate(long number, const QDate& date) {
    return updateColumns(number, Row{{kStartDate, SqlValue::Date(date)}});
}
bool ACTSQLUpdateDeleteDate(long number, const QDate& date) {
    return updateColumns(number, Row{{kDeleteDate, SqlValue::Date(date)}});
}

bool ACTSQLUpdateTextField(long number, int column, long code, const QString& value) {
    return updateField(number, column, code, {kSymbol, kAccountDesc}, SqlValue::Text(value),
                       QStringLiteral("NOT updated text to:"), value);
}
bool ACTSQLUpdateDateField(long number, int column, long code, int16_t dateWord) {
    return updateField(number, column, code, {kDateAcquired, kDateSold, kEvaluationDate}, SqlValue::PackedDate(dateWord),
                       QStringLiteral("NOT updated date to:"), platform::SignedNumberText(dateWord));
}
bool ACTSQLUpdateLongField(long number, int column, long code, long value) {
    return updateField(number, column, code, {kLastCheckNo}, SqlValue::Long(static_cast<int32_t>(value)),
                       QStringLiteral("NOT updated long amount to:"), platform::SignedNumberText(value));
}
bool ACTSQLUpdateAmountField(long number, int column, long code, double value) {
    // Money columns need their own conversion; the format type, price, quantity and form number go
    // in as doubles. The flag only picks the conversion, while the list of accepted columns still
    // decides whether anything is written.
    const bool money = column == kTaxBasis || column == kCostBasis || column == kProceeds;
    return updateField(number, column, code, {kFormatType, kPrice, kQty, kFormNo, kTaxBasis, kCostBasis, kProceeds},
                       money ? SqlValue::Money(value) : SqlValue::Double(value), QStringLiteral("NOT updated amount to:"),
                       QLatin1Char(value < 0 ? '-' : ' ') + GeneralNumberText(std::fabs(value)));
}

void ACTSQLReadField(long number, int column, long& code, double& value) {
    value = 0;
    double result = 0;
    ledger::RunQuery(Module(), QStringLiteral("SQL Read Error"), forAccount(number),
                          QStringLiteral("SELECT * FROM ") + Module().table() + QStringLiteral(" WHERE ") +
                              ACTSQLKey(GLOBAL.IEntityNo, number),
                          [&](const RecordSetPtr& rs) {
                              // The code is handed back before the account test, so the caller
                              // gets it for income accounts too, with a value of 0. A column
                              // outside the cases is reported only for balance-sheet accounts,
                              // because the others have already returned.
                              code = GetFieldLong(ACTFieldName(kAccountCode), rs);
                              if (!isBalanceSheet(code, number)) return;
                              switch (column) {
                              case kFormatType:
                              case kFormNo: result = GetFieldLong(ACTFieldName(column), rs); break;
                              case kPrice:
                              case kQty: result = GetFieldDouble(ACTFieldName(column), rs); break;
                              case kTaxBasis:
                              case kCostBasis:
                              case kProceeds: result = ledger::AmountCents(ACTFieldName(column), rs); break;
                              default:
                                  okBox(QStringLiteral("Invalid ActField:") + platform::SignedNumberText(column) +
                                        QStringLiteral(" for Acc#:") + platform::SignedNumberText(number) + kCrLf +
                                        QStringLiteral("returned zero."));
                              }
                          });
    value = result;
}

bool SetActStartYear(long number, const QString& year) {
    return ACTSQLUpdateStartDate(number, yearDate(QStringLiteral("01-01-"), year,
                                                  QStringLiteral("Invalid Active From Date:")));
}

bool SetActDeleteYear(long number, const QString& year) {
    return ACTSQLUpdateDeleteDate(number, yearDate(QStringLiteral("12-31-"), year,
                                                   QStringLiteral("Invalid Active To Date:")));
}

bool ACTSQLDelete(long number) {
    return ledger::RunStatements(Module(), QStringLiteral("SQL Delete Error"), forAccount(number),
                                      {QStringLiteral("DELETE FROM ") + Module().table() + QStringLiteral(" WHERE ") +
                                       ACTSQLKey(GLOBAL.IEntityNo, number)});
}

// Accounts whose name begins with "~Del" count as deleted and are left out, as are the special
// accounts -1 and 0. The Delete_Date column plays no part, so an account whose active years have
// ended is still counted. Without a result the count is 0.
long ACTSQLCountActive() {
    long count = 0;
    ledger::RunQuery(Module(), QStringLiteral("SQL Count Error"), forEntity(GLOBAL.IEntityNo),
                          QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE Entity_No = ") + Num(GLOBAL.IEntityNo) +
                              QStringLiteral(" AND Account_No > 0 AND ") + ledger::LeftFour(QStringLiteral("Account_Name")) +
                              QStringLiteral(" <> '~Del'"),
                          [&](const RecordSetPtr& rs) {
                              if (rs->RecordCount() > 0) count = static_cast<long>(ledger::NumberOf(rs->Field(0)));
                          });
    return count;
}

void ACTSQLReadFormat(long number, int& formatType) {
    int result = 0;
    ledger::RunQuery(Module(), QStringLiteral("SQL Read Error"), forAccount(number),
                          QStringLiteral("SELECT * FROM ") + Module().table() + QStringLiteral(" WHERE ") +
                              ACTSQLKey(GLOBAL.IEntityNo, number),
                          [&](const RecordSetPtr& rs) {
                              const long code = GetFieldLong(ACTFieldName(kAccountCode), rs);
                              if (isBalanceSheet(code, number)) result = GetFieldLong(ACTFieldName(kFormatType), rs);
                          });
    formatType = result;
}

// For accounts 12, 5 and 40 in name order the list becomes 3, 12, 5, 40. Names marked "~Del" are
// not filtered out, so the count can exceed that of ACTSQLCountActive.
void ACTSQLListByName(std::vector<long>& numbers) {
    ledger::RunQuery(
        Module(), QStringLiteral("SQL Read Error"), QStringLiteral("for all Actees for  all Addresses"),
        QStringLiteral("SELECT Account_No,Account_Name FROM Accounts WHERE Entity_No = ") + Num(GLOBAL.IEntityNo) +
            QStringLiteral(" AND Account_No > 0 ORDER BY ACCOUNT_NAME"),
        [&](const RecordSetPtr& rs) {
            const long count = rs->RecordCount();
            numbers.assign(static_cast<size_t>(count) + 1, 0);
            numbers[0] = count;
            for (long i = 1; i <= count; ++i) {
                // The list is sized from the record count and filled with zeros beforehand. If the
                // rows end early, the remaining cells stay 0 while cell 0 keeps the full count.
                if (rs->eof()) {
                    okBox(QStringLiteral("EOF before # of Act address records") + platform::SignedNumberText(i) +
                          platform::SignedNumberText(count));
                    break;
                }
                numbers[static_cast<size_t>(i)] = GetFieldLong(QStringLiteral("Account_No"), rs);
                rs->MoveNext();
            }
        });
}

// The array is indexed by account number and must be sized by the caller; it is not resized or
// cleared here. With 100 cells, account 99 is stored and account 100 skipped, and a number without
// a row keeps whatever its cell held. The rows are read through the module's own record set, which
// is closed at the end, so no other read of the module may be under way.
void ACTSQLReadCodes(int entity, std::vector<long>& codes, long first, long last) {
    platform::StepRunner runner([](const platform::RuntimeError& e) {
        return QStringLiteral("An error occured when uppdating new account codes.") + kCrLf +
               QStringLiteral("Error#: ") + QString::number(e.number()) + kCrLf + QStringLiteral("Error Message: ") +
               e.description();
    });
    TableModule& m = Module();
    runner.step([&] { m.OpenRead(); });
    runner.step([&] {
        ExecuteSQLTrapped(QStringLiteral("SELECT Account_No,Account_Code FROM Accounts WHERE Entity_No=") + Num(entity) +
                              QStringLiteral(" AND Account_No>=") + Num(first) + QStringLiteral(" AND Account_No<=") +
                              Num(last) + QStringLiteral(" ORDER BY Account_No"),
                          m.rs);
        for (; m.rs && !m.rs->eof(); m.rs->MoveNext()) {
            const long n = GetFieldLong(QStringLiteral("Account_No"), m.rs);
            if (n >= 0 && n < static_cast<long>(codes.size()))
                codes[static_cast<size_t>(n)] = GetFieldLong(QStringLiteral("Account_Code"), m.rs);
        }
    }, platform::StepRunner::NoIgnore);
    m.CloseRead();
}

// The rows carry the columns of Balances, not of Accounts. Because of the inner join, an account
// without a balance row for the year does not appear, so found tells whether any account above 0
// has one. If the query step does not succeed, found keeps the caller's value.
void ACTBALSQLRangeExistYear(int year, RecordSetPtr& rs, int& found) {
    platform::StepRunner runner([](const platform::RuntimeError& e) {
        return QStringLiteral("SQL Account Range Exist Error") + platform::SignedNumberText(e.number()) + kCrLf +
               e.description();
    });
    runner.step([&] { OpenTableReadOnly(Module().table(), rs); });
    if (!runner.step([&] {
            ExecuteSQLTrapped(QStringLiteral("SELECT b.* FROM Accounts a INNER JOIN Balances b ON "
                                             "a.Account_No=b.Account_No AND b.Entity_No = a.Entity_No WHERE "
                                             "a.Entity_No = ") +
                                  Num(GLOBAL.IEntityNo) + QStringLiteral(" AND a.Account_No > 0 AND b.Yr = ") +
                                  Num(year) + QStringLiteral(" ORDER BY a.Account_No"),
                              rs);
        }))
        return;
    runner.step([&] { found = rs && rs->RecordCount() > 0 ? -1 : 0; });
}

void ACTSQLDeleteEntity(long entity, const QString& database) { Module().DeleteEntity(entity, database); }
void ACTSQLDropTable(const QString& database) { Module().DropTable(database); }
bool ACTSQLBackup(long entity, const QString& targetDatabase, const QString& sourceDatabase, bool append) {
    return ledger::BackupEntity(Module(), entity, targetDatabase, sourceDatabase, append);
}
bool ACTSQLCopyEntity(long fromEntity, long toEntity) { return ledger::CopyEntity(Module(), fromEntity, toEntity); }
bool ACTSQLRestore(long toEntity, const QString& backupFile, long fromEntity) {
    return ledger::RestoreEntity(Module(), toEntity, backupFile, fromEntity);
}

int ACTSQLBackupDiffers(long entity, const QString& backupFile) {
    int differs = 0;
    platform::StepRunner runner([](const platform::RuntimeError& e) {
        return QStringLiteral("SQL Account Get Missing Backup Accounts Error") + platform::SignedNumberText(e.number()) +
               kCrLf + e.description();
    });
    runner.step([&] {
        // The entity is matched by name because its number in the backup may be another one; the
        // backup's own number is then used to select its accounts. A backup that has no entity of
        // that name counts as not different.
        const QString name = db::entity::GetEntityName(static_cast<int16_t>(entity));
        const auto backupEntity = ledger::BackupRows(
            backupFile, QStringLiteral("SELECT Entity_No FROM Entity WHERE Entity_Name = ") + QuoteSqlText(name.trimmed()));
        if (backupEntity.empty()) return;
        const QString select = QStringLiteral("SELECT Account_Name, Account_No FROM Accounts WHERE Entity_No = ");
        const auto backup = ledger::BackupRows(
            backupFile, select + Num(static_cast<long>(ledger::NumberOf(backupEntity.front().front()))) +
                            QStringLiteral(" ORDER BY Account_No"));
        RecordSetPtr live;
        ExecuteSQLTrapped(select + Num(entity) + QStringLiteral(" ORDER BY Account_No"), live);
        // Both lists are in Account_No order and walked side by side, comparing names only. Backup
        // Cash, Bank against live Cash, Loan, Bank differs at the second row. Against live Cash,
        // Bank, Loan the result is 0, since further live accounts after the last backup row are
        // not looked at. The end of the live rows is tested first, because no field can be read
        // past it.
        for (const auto& row : backup) {
            if (live->eof() || row.front().toString() != live->Field(0).toString()) {
                differs = -1;
                return;
            }
            live->MoveNext();
        }
    });
    return differs;
}

}  // namespace ledger::accounts
