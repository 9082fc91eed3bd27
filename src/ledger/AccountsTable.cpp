#include "ledger/AccountsTable.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/CommonArea.h"
#include "app/FormatTypes.h"
#include "app/PeriodRanges.h"
#include "app/RunNotices.h"
#include "db/EntityTable.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "ledger/BalancesTable.h"
#include "ledger/TransactionYearCheck.h"
#include "platform/NumberFormat.h"

namespace ledger::accounts {

using namespace db;
using ledger::Cents;
using ledger::Num;

namespace {

const QString kTable = QStringLiteral("Accounts");

enum Column {
    kEntityNo = 1, kAccountNo, kAccountName, kAccountClass, kStartDate, kDeleteDate, kAccountCode, kAmtCurrency,
    kCashFlow, kFormatType, kDateAcquired, kDateSold, kSymbol, kCusip, kAccountDesc, kBrokerAccountId,
    kEvaluationDate, kPrice, kTaxBasis, kCostBasis, kQty, kProceeds, kLastCheckNo, kFormNo
};

// The cash-flow flag as stored: a number (not 0 is on), a flag text ("TRUE", "Y", "YES", "ON" and their opposites
// "FALSE", "N", "NO", "OFF"), or nothing (off). Any other text is no flag: the read fails with a type mismatch, as a
// damaged row must not read as an account without cash flow.
int cashFlowOf(const QVariant& value) {
    if (value.isNull() || value.metaType().id() != QMetaType::QString) return FlagOf(value);
    const QString text = value.toString().trimmed();
    if (text.isEmpty() || db::ParseBoolText(text) || platform::ParseNumberText(text)) return FlagOf(value);
    const QString upper = text.toUpper();
    if (upper == QLatin1String("FALSE") || upper == QLatin1String("N") || upper == QLatin1String("NO") ||
        upper == QLatin1String("OFF"))
        return 0;
    throw platform::RuntimeError(13, QStringLiteral("Type mismatch"));
}

// A column's value as the single read takes it: a record set without rows (an account the books do not hold) reads
// as nothing, as its typed field readers read 0.
QVariant storedValue(const QString& column, const RecordSetPtr& rs) {
    if (rs && rs->isOpen()) {
        if (rs->RecordCount() == 0) return {};
        if (const std::optional<QVariant> field = rs->FieldIfPresent(column)) return *field;
    }
    return FieldValue(column, rs);
}

// The format type as stored: a whole number of 0 to 59. Any other value is damage, named once in the run's notice
// when a report run reads it, since the reports of holdings go by the type and an account of a type they do not know
// is none of their holdings: a number is read as its whole number, as stored (999 stays a type no report of holdings
// lists; a report that shows the type shows it as it is), a text that is no number as no format (0).
int formatTypeOf(const QVariant& stored, int entity, long number, const QString& name) {
    const std::optional<double> value = stored.isNull() ? std::optional<double>(0) : platform::NumberOfValue(stored);
    const double whole = value && std::isfinite(*value) ? std::nearbyint(*value) : 0;
    const int type = std::fabs(whole) <= 2147483647.0 ? static_cast<int>(whole) : 0;
    if (value && *value == whole && type >= 0 && type < app::kFmtTypeCount) return type;
    if (app::InReportRun()) {
        const bool known = type > 0 && type < app::kFmtTypeCount;
        QString reading;
        if (!value) reading = QStringLiteral("it is read as no format, and the reports of holdings leave it out.");
        else if (known) reading = QStringLiteral("it is read as format %1.").arg(type);
        else reading = QStringLiteral("it is read as %1, a type no report of holdings lists.").arg(type);
        app::AddRunNotice(QStringLiteral("Account %1 \"%2\" of \"%3\" has the format type \"%4\", where format types "
                                         "are whole numbers from 0 to %5: %6")
                              .arg(number)
                              .arg(name.trimmed(), db::entity::GetEntityName(static_cast<int16_t>(entity)).trimmed(),
                                   stored.toString().trimmed().left(40))
                              .arg(app::kFmtTypeCount - 1)
                              .arg(reading));
    }
    return type;
}

// A date of an account's investment details (valuation, acquisition, sale) that reads as none although something is
// stored: a text that is no date, or a number. It is read as no date, as the valuation rules read a missing one, and
// in a report run named once in the run's notice.
void nameDateThatIsNone(int16_t packed, const QVariant& stored, const QString& column, int entity, long number,
                        const QString& name) {
    if (packed != 0 || stored.isNull() || !app::InReportRun()) return;
    if (stored.typeId() == QMetaType::Short && stored.toInt() == 0) return;  // NULL as the field reader gives it
    const QString text = stored.toString().trimmed();
    if (text.isEmpty() || db::DateOfValue(stored).isValid()) return;  // no date, or the books' empty date
    app::AddRunNotice(QStringLiteral("Account %1 \"%2\" of \"%3\" holds \"%4\" in %5, which is no date: it is read as "
                                     "none.")
                          .arg(number)
                          .arg(name.trimmed(), db::entity::GetEntityName(static_cast<int16_t>(entity)).trimmed(),
                               text.left(40), column));
}

// A Start_Date after the years a report can be run for (1950 to 2049) makes the account inactive in every run, and
// so does a Delete_Date before them: its lines, its journal and its register would be left out of every report
// without a word, whatever the account holds (9999-12-31, a date that stands for "never"). Neither is a year the
// suite's year boxes give. Read as no date, as the books' empty date is read (no limit on that side), and in a
// report run named once in the run's notice. A Start_Date before those years or a Delete_Date after them
// changes no run: read as stored.
QDate activeDateOf(const QDate& date, int column, int entity, long number, const QString& name) {
    if (!date.isValid()) return date;
    const bool start = column == kStartDate;
    if (start ? date.year() <= app::kLastChosenYear : date.year() >= app::kFirstChosenYear) return date;
    if (app::InReportRun())
        app::AddRunNotice(QStringLiteral("Account %1 \"%2\" of \"%3\" holds %4 in %5, which is %6 every year a report "
                                         "can be run for (%7 to %8), so that every report would leave the account "
                                         "out: the date is read as none, as the books' empty date is.")
                              .arg(number)
                              .arg(name.trimmed(), db::entity::GetEntityName(static_cast<int16_t>(entity)).trimmed(),
                                   date.toString(QStringLiteral("yyyy-MM-dd")),
                                   start ? QStringLiteral("Start_Date") : QStringLiteral("Delete_Date"),
                                   start ? QStringLiteral("after") : QStringLiteral("before"))
                              .arg(app::kFirstChosenYear)
                              .arg(app::kLastChosenYear));
    return QDate();
}

TableSpec spec() {
    TableSpec s;
    s.table = kTable;
    s.shortName = QStringLiteral("ACT");
    s.columns = {"Entity_No", "Account_No", "Account_Name", "Account_Class", "Start_Date", "Delete_Date",
                 "Account_Code", "Amt_Currency", "Cash_Flow", "Format_Type", "Date_Acquired", "Date_Sold", "Symbol",
                 "CUSIP", "Account_Desc", "Broker_Account_Id", "Evaluation_Date", "Price", "Tax_Basis", "Cost_Basis",
                 "Qty", "Proceeds", "Last_Check_No", "Form_No"};
    s.keyColumns = {kEntityNo, kAccountNo};
    s.rowLabel = QStringLiteral("for account:");
    return s;
}

bool noInvestmentDetails(long code, long number) { return code > 19999 || number == -1; }

// Columns of the account row common to the single read and the read-from-join (steps 2 to 4).
void readAccountColumns(const RecordSetPtr& rs, long number, QString& name, long& code, CheckNumbers& checkNos,
                        DateWords& dates, AccountAmounts& amounts, QString& desc, int& formatType, int& cashFlow) {
    name = GetFieldText(ACTFieldName(kAccountName), rs);
    code = GetFieldLong(ACTFieldName(kAccountCode), rs);
    cashFlow = cashFlowOf(QVariant(GetFieldText(ACTFieldName(kCashFlow), rs)));
    if (noInvestmentDetails(code, number)) {
        dates[1] = dates[2] = dates[3] = 0;
        checkNos[0] = 0;
        desc.clear();
        formatType = 0;
        return;
    }
    dates[1] = GetFieldPackedDate(ACTFieldName(kEvaluationDate), rs);
    dates[2] = GetFieldPackedDate(ACTFieldName(kDateAcquired), rs);
    dates[3] = GetFieldPackedDate(ACTFieldName(kDateSold), rs);
    for (int i = 1; i <= 3; ++i) {
        const int column = i == 1 ? kEvaluationDate : i == 2 ? kDateAcquired : kDateSold;
        if (dates[size_t(i)] == 0)
            nameDateThatIsNone(0, storedValue(ACTFieldName(column), rs), ACTFieldName(column), GLOBAL.IEntityNo,
                               number, name);
    }
    checkNos[0] = GetFieldLong(ACTFieldName(kLastCheckNo), rs);
    amounts[0] = ledger::AmountCents(ACTFieldName(kTaxBasis), rs);
    amounts[1] = ledger::AmountCents(ACTFieldName(kProceeds), rs);
    amounts[2] = ledger::StoredNumber(ACTFieldName(kPrice), rs);
    amounts[3] = ledger::StoredNumber(ACTFieldName(kQty), rs);
    amounts[4] = GetFieldDouble(ACTFieldName(kFormNo), rs);
    amounts[5] = ledger::AmountCents(ACTFieldName(kCostBasis), rs);
    desc = GetFieldText(ACTFieldName(kAccountDesc), rs);
    formatType = formatTypeOf(storedValue(ACTFieldName(kFormatType), rs), GLOBAL.IEntityNo, number, name);
}

// The unpacking of the read-next routines, amounts in cents. By default every column goes through GetFieldVariant
// (NULL reads 0) and the flag through the general value-to-Boolean conversion; typed reads through the typed field
// readers and takes the flag from its text, as the single read does. The qualified names are those of the
// return-on-investment join, whose first Entity_No and Account_No are the account's.
// The account columns in the order of Column (position k - 1 holds column k): positions found once per statement.
const platform::ColumnList& AccountColumns() {
    static const platform::ColumnList columns(spec().columns);
    return columns;
}

void unpackNext(const RecordSetPtr& rs, int& entity, long& number, QString& name, long& code, CheckNumbers& checkNos,
                DateWords& dates, AccountAmounts& amounts, QString& desc, int& formatType, int& cashFlow,
                QDate& startDate, QDate& deleteDate, bool typed = false) {
    // The plain reads go by position; the typed ones by name through the typed readers.
    const platform::ColumnList& columns = AccountColumns();
    const std::vector<int>* at = typed ? nullptr : &rs->columnPositions(columns);
    auto pos = [&](int column) { return (*at)[size_t(column - 1)]; };
    // The column's name (for a box), without a copy: the names of AccountColumns are those of ACTFieldName.
    auto nameOf = [&columns](int column) -> const QString& { return columns.names()[column - 1]; };
    // A cell of the plain read (nullptr for the typed one).
    using Cell = platform::RecordSet::Cell;
    auto cellOf = [&](int column) -> const Cell* { return typed ? nullptr : rs->cellAt(pos(column)); };
    auto whole = [&](int column) -> long {
        return typed ? GetFieldLong(ACTFieldName(column), rs) : LongAt(rs, pos(column), nameOf(column));
    };
    auto number_ = [&](int column) {
        return typed ? GetFieldDouble(ACTFieldName(column), rs) : NumberAt(rs, pos(column), nameOf(column));
    };
    auto cents = [&](int column) {
        return typed ? ledger::AmountCents(ACTFieldName(column), rs) : CentsAt(rs, pos(column), nameOf(column));
    };
    auto stored = [&](int column) {
        return typed ? ledger::StoredNumber(ACTFieldName(column), rs)
                     : ledger::StoredNumberAt(rs, pos(column), nameOf(column));
    };
    auto text = [&](int column) {
        return typed ? GetFieldText(ACTFieldName(column), rs) : TextAt(rs, pos(column), nameOf(column));
    };
    auto date = [&](int column) {
        return typed ? GetFieldDate(ACTFieldName(column), rs) : DateAt(rs, pos(column), nameOf(column));
    };
    auto packedDate = [&](int column) {
        return typed ? GetFieldPackedDate(ACTFieldName(column), rs) : PackedDateAt(rs, pos(column), nameOf(column));
    };
    entity = static_cast<int>(whole(kEntityNo));
    number = whole(kAccountNo);
    code = whole(kAccountCode);
    name = text(kAccountName);
    // A flag stored as a number (or NULL, off) is read from its cell as cashFlowOf reads its value.
    const Cell* flag = cellOf(kCashFlow);
    if (flag && flag->kind == Cell::Integer) cashFlow = flag->integer != 0 ? -1 : 0;
    else if (flag && flag->kind == Cell::Null) cashFlow = 0;
    else
        cashFlow = cashFlowOf(typed ? QVariant(GetFieldText(ACTFieldName(kCashFlow), rs))
                                    : ValueAt(rs, pos(kCashFlow), nameOf(kCashFlow)));
    startDate = activeDateOf(date(kStartDate), kStartDate, entity, number, name);
    deleteDate = activeDateOf(date(kDeleteDate), kDeleteDate, entity, number, name);
    if (noInvestmentDetails(code, number)) {
        dates[1] = dates[2] = dates[3] = 0;
        checkNos[0] = 0;
        for (int i = 0; i <= 5; ++i) amounts[i] = 0;
        desc.clear();
        formatType = 0;
        return;
    }
    for (int i = 1; i <= 3; ++i) {
        const int column = i == 1 ? kEvaluationDate : i == 2 ? kDateAcquired : kDateSold;
        // A cell that holds no date or a date as stored ("yyyy-mm-dd", one on or before 1900 reading as none) is
        // read from its cell, as the reader by position reads it, and has nothing to name.
        if (!typed && ledger::PlainPackedDate(*rs, cellOf(column), dates[size_t(i)])) continue;
        dates[size_t(i)] = packedDate(column);
        if (dates[size_t(i)] != 0) continue;
        nameDateThatIsNone(0, typed ? FieldValue(ACTFieldName(column), rs) : ValueAt(rs, pos(column), nameOf(column)),
                           ACTFieldName(column), entity, number, name);
    }
    checkNos[0] = whole(kLastCheckNo);
    amounts[0] = cents(kTaxBasis);
    amounts[1] = cents(kProceeds);
    amounts[2] = stored(kPrice);
    amounts[3] = stored(kQty);
    amounts[4] = number_(kFormNo);
    amounts[5] = cents(kCostBasis);
    desc = text(kAccountDesc);
    // A format type stored as a whole number of the known types (or NULL, no format) is read from its cell.
    const Cell* format = cellOf(kFormatType);
    if (format && format->kind == Cell::Integer && format->integer >= 0 && format->integer < app::kFmtTypeCount)
        formatType = int(format->integer);
    else if (format && format->kind == Cell::Null)
        formatType = 0;
    else
        formatType = formatTypeOf(typed ? FieldValue(ACTFieldName(kFormatType), rs)
                                        : ValueAt(rs, pos(kFormatType), nameOf(kFormatType)),
                                  entity, number, name);
}

platform::StepRunner readRunner(const long& number) {
    return ledger::ModuleRunner(QStringLiteral("SQL Read Error"), [&number] {
        return QStringLiteral("for account:") + platform::SignedNumberText(number);
    });
}

// Moves past the row just read and every row that repeats its account: books whose Accounts table lost its key can
// hold an account twice, and a walk that took both would count the account twice or lose its place beside the
// balances it merges with. The first row is the account (the run's check of the books names the repeat).
void moveToNextAccount(const RecordSetPtr& rs, int entity, long number) {
    static const platform::ColumnList columns({QStringLiteral("Entity_No"), QStringLiteral("Account_No")});
    rs->MoveNext();
    if (rs->eof()) return;
    const std::vector<int>& at = rs->columnPositions(columns);
    while (!rs->eof() && ledger::NumberAt(rs, at[1], columns.names().at(1)) == double(number) &&
           ledger::NumberAt(rs, at[0], columns.names().at(0)) == double(entity))
        rs->MoveNext();
}

QString accountColumnsList(bool withCurrency) {
    // The account columns the payee-ordered queries return, each under its own name.
    QStringList items;
    const QStringList names = {"Account_Name", "Account_Class", "Start_Date", "Delete_Date", "Account_Code",
                               "Amt_Currency", "Cash_Flow", "Format_Type", "Date_Acquired", "Date_Sold", "Symbol",
                               "CUSIP", "Account_Desc", "Broker_Account_Id", "Evaluation_Date", "Price", "Tax_Basis",
                               "Cost_Basis", "Qty", "Proceeds", "Last_Check_No", "Form_No"};
    for (const QString& n : names) {
        if (!withCurrency && n == QLatin1String("Amt_Currency")) continue;
        items << QStringLiteral("Accounts.") + n + QStringLiteral(" AS ") + n;
    }
    return items.join(QStringLiteral(" , "));
}

QString payeeIndexFrom(long e) {
    return QStringLiteral(" FROM ( SELECT * FROM PayeeIdx WHERE Entity_No = ") + Num(e) +
           QStringLiteral(" AND Index_No > 0 ) AS PayeeIdx LEFT OUTER JOIN ( SELECT * FROM Payee WHERE Entity_No = ") +
           Num(e) + QStringLiteral(" ) AS Payee ON PayeeIdx.Pay_No = Payee.Pay_No");
}

void openPayeeTables(RecordSetPtr& rs) {
    for (const char* t : {"Accounts", "Payee", "Transactions", "PayeeIdx", "Distributions"})
        OpenTableRead(QString::fromLatin1(t), rs);
}

void closePayeeTables() {
    for (const char* t : {"Accounts", "Payee", "Transactions", "PayeeIdx", "Distributions"})
        CloseTable(QString::fromLatin1(t), Module().rs);
}

void payeeJoin(RecordSetPtr& rs, const QString& j, int firstMonth, int lastMonth) {
    ledger::CheckYearTransactions();
    const long e = GLOBAL.IEntityNo;
    openPayeeTables(rs);
    // The nested "SELECT *" joins are spelled with plain aliases: the same rows, order and columns on every
    // back-end.
    const QString sql =
        QStringLiteral("SELECT Payee.Pay_No AS Pay_No , Transactions.Trans_No AS Trans_No , Transactions.") + j +
        QStringLiteral(" AS ") + j + QStringLiteral(" , ") + accountColumnsList(true) + payeeIndexFrom(e) +
        QStringLiteral(" LEFT OUTER JOIN ( SELECT * FROM Transactions WHERE Entity_No = ") + Num(e) +
        QStringLiteral(" AND Yr = ") + Num(GLOBAL.IYear) + QStringLiteral(" AND Mth >= ") + Num(firstMonth) +
        QStringLiteral(" AND Mth <= ") + Num(lastMonth) +
        QStringLiteral(" ) AS Transactions ON Transactions.Pay_No = Payee.Pay_No LEFT OUTER JOIN ( SELECT * FROM "
                       "Accounts WHERE Entity_No = ") +
        Num(e) + QStringLiteral(" ) AS Accounts ON Transactions.") + j +
        QStringLiteral(" = Accounts.Account_No ORDER BY PayeeIdx.Index_No , Transactions.Mth , Transactions.Trans_No");
    long error = 0;
    ExecuteSQL(sql, rs, error, false);
    closePayeeTables();
}

}  // namespace

TableModule& Module() {
    static TableModule module(spec());
    return module;
}

QString ACTFieldName(int column) { return Module().FieldName(column); }

QString ACTSQLKey(long entity, long number) { return Module().WhereKey(entity, {number}); }

void ACTSQLReadName(long number, QString& name) {
    Module().ReadOne(ACTFieldName(kAccountName), {number},
                     [&](const RecordSetPtr& rs) { name = GetFieldText(ACTFieldName(kAccountName), rs); },
                     QStringLiteral("SQL Read Error"));
}

void ACTSQLReadCode(long number, long& code) {
    Module().ReadOne(ACTFieldName(kAccountCode), {number},
                     [&](const RecordSetPtr& rs) { code = GetFieldLong(ACTFieldName(kAccountCode), rs); },
                     QStringLiteral("SQL Read Error"));
}

void ACTSQLReadWithDates(long number, QString& name, long& code, CheckNumbers& checkNos, DateWords& dates,
                         AccountAmounts& amounts, QString& desc, int& formatType, int& cashFlow, QDate& startDate,
                         QDate& deleteDate, const RecordSetPtr& callerRs, int fromRecordSet) {
    TableModule& m = Module();
    platform::StepRunner runner = readRunner(number);
    if (fromRecordSet == 0) {
        runner.step([&] { m.OpenRead(); });
        long error = 0;
        runner.step([&] {
            ExecuteSQL(QStringLiteral("SELECT * FROM ") + kTable + QStringLiteral(" WHERE ") +
                           ACTSQLKey(GLOBAL.IEntityNo, number),
                       m.rs, error, false);
        });
    } else {
        runner.step([&] {
            if (!callerRs) throw platform::RuntimeError(91, QStringLiteral("Object variable or With block variable not set"));
            m.rs = callerRs->Clone();
            // The caller's row; a caller past its last row (or before its first) has none, and the read fails as
            // a read there would, rather than giving the first row's account under the number asked for.
            m.rs->setAbsolutePosition(callerRs->AbsolutePosition());
        });
    }
    runner.step([&] {
        readAccountColumns(m.rs, number, name, code, checkNos, dates, amounts, desc, formatType, cashFlow);
    });
    runner.step([&] {
        startDate = activeDateOf(GetFieldDate(ACTFieldName(kStartDate), m.rs), kStartDate, GLOBAL.IEntityNo, number,
                                 name);
        deleteDate = activeDateOf(GetFieldDate(ACTFieldName(kDeleteDate), m.rs), kDeleteDate, GLOBAL.IEntityNo, number,
                                  name);
    });
    if (fromRecordSet == 0) m.CloseRead();
    else m.rs.reset();
}

void ACTSQLRead(long number, QString& name, long& code, CheckNumbers& checkNos, DateWords& dates,
                AccountAmounts& amounts, QString& desc, int& formatType, int& cashFlow, const RecordSetPtr& callerRs,
                int fromRecordSet) {
    QDate start, del;
    ACTSQLReadWithDates(number, name, code, checkNos, dates, amounts, desc, formatType, cashFlow, start, del, callerRs,
                        fromRecordSet);
}

void ACTSQLReadFromJoinRS(const RecordSetPtr& joinRs, long number, QString& name, long& code, CheckNumbers& checkNos,
                          DateWords& dates, AccountAmounts& amounts, QString& desc, int& formatType, int& cashFlow) {
    // No trap of its own: errors reach the caller.
    if (!joinRs) throw platform::RuntimeError(91, QStringLiteral("Object variable or With block variable not set"));
    RecordSetPtr clone = joinRs->Clone();
    const QString key = ACTFieldName(kAccountNo);
    while (!clone->eof() && ledger::NumberOf(clone->Field(key)) != number) clone->MoveNext();
    readAccountColumns(clone, number, name, code, checkNos, dates, amounts, desc, formatType, cashFlow);
}

void ACTSQLCloneAll(RecordSetPtr& clone) {
    TableModule& m = Module();
    m.OpenRead();
    long error = 0;
    ExecuteSQL(QStringLiteral("SELECT * FROM ") + kTable + QStringLiteral(" WHERE ") + ACTFieldName(kEntityNo) +
                   QStringLiteral(" = ") + Num(GLOBAL.IEntityNo),
               m.rs, error, false);
    clone = m.rs && m.rs->isOpen() ? m.rs->Clone() : nullptr;
    m.CloseRead();
}

void ACTSQLRangeExist(RecordSetPtr& rs, int& found, long lowCode, long highCode) {
    QString conditions = QStringLiteral(" AND ") + ACTFieldName(kAccountNo) + QStringLiteral(" > 0");
    if (lowCode > 0) conditions += QStringLiteral(" AND ") + ACTFieldName(kAccountCode) + QStringLiteral(" >= ") + Num(lowCode);
    if (highCode > 0) conditions += QStringLiteral(" AND ") + ACTFieldName(kAccountCode) + QStringLiteral(" <= ") + Num(highCode);
    bool any = found != 0;
    Module().RangeExist(rs, conditions, ACTFieldName(kAccountNo), any, QStringLiteral("SQL Account Range Exist Error"));
    found = any ? -1 : 0;
}

void ACTSQLRangeAllEntities(RecordSetPtr& rs, int& found) {
    platform::StepRunner runner = ledger::ModuleRunner(QStringLiteral("SQL Account Range Exist Error"));
    runner.step([&] { OpenTableReadOnly(kTable, rs); });
    long error = 0;
    runner.step([&] {
        ExecuteSQL(QStringLiteral("SELECT * FROM ") + kTable + QStringLiteral(" ORDER BY ") + ACTFieldName(kEntityNo) +
                       QStringLiteral(", ") + ACTFieldName(kAccountNo),
                   rs, error, false);
    });
    runner.step([&] {
        if (!rs) throw platform::RuntimeError(91, QStringLiteral("Object variable or With block variable not set"));
        found = rs->RecordCount() > 0 ? -1 : 0;
    });
}

namespace {

void readNextRow(RecordSetPtr& rs, int& entity, long& number, QString& name, long& code, CheckNumbers& checkNos,
                 DateWords& dates, AccountAmounts& amounts, QString& desc, int& formatType, int& cashFlow,
                 QDate& startDate, QDate& deleteDate, int& found, bool typed) {
    platform::StepRunner runner = readRunner(number);
    if (!ledger::NextRowReady(runner, rs, found)) return;
    runner.step([&] {
        unpackNext(rs, entity, number, name, code, checkNos, dates, amounts, desc, formatType, cashFlow, startDate,
                   deleteDate, typed);
    });
    runner.step([&] { moveToNextAccount(rs, entity, number); });
}

}  // namespace

void ACTSQLReadNextFull(RecordSetPtr& rs, int& entity, long& number, QString& name, long& code,
                        CheckNumbers& checkNos, DateWords& dates, AccountAmounts& amounts, QString& desc,
                        int& formatType, int& cashFlow, QDate& startDate, QDate& deleteDate, int& found) {
    readNextRow(rs, entity, number, name, code, checkNos, dates, amounts, desc, formatType, cashFlow, startDate,
                deleteDate, found, false);
}

void ACTSQLReadNextTyped(RecordSetPtr& rs, int& entity, long& number, QString& name, long& code,
                         CheckNumbers& checkNos, DateWords& dates, AccountAmounts& amounts, QString& desc,
                         int& formatType, int& cashFlow, QDate& startDate, QDate& deleteDate, int& found) {
    readNextRow(rs, entity, number, name, code, checkNos, dates, amounts, desc, formatType, cashFlow, startDate,
                deleteDate, found, true);
}

void ACTSQLReadNextWithDates(RecordSetPtr& rs, long& number, QString& name, long& code, CheckNumbers& checkNos,
                             DateWords& dates, AccountAmounts& amounts, QString& desc, int& formatType,
                             int& cashFlow, QDate& startDate, QDate& deleteDate, int& found) {
    int entity = 0;
    ACTSQLReadNextFull(rs, entity, number, name, code, checkNos, dates, amounts, desc, formatType, cashFlow, startDate,
                       deleteDate, found);
}

void ACTSQLReadNext(RecordSetPtr& rs, long& number, QString& name, long& code, CheckNumbers& checkNos,
                    DateWords& dates, AccountAmounts& amounts, QString& desc, int& formatType, int& cashFlow,
                    int& found) {
    QDate start, del;
    ACTSQLReadNextWithDates(rs, number, name, code, checkNos, dates, amounts, desc, formatType, cashFlow, start, del,
                            found);
}

void ForEachAccount(const std::function<void(const AccountRow&)>& visit) {
    RecordSetPtr rs;
    int found = 0;
    ACTSQLRangeExist(rs, found, 0, 0);
    while (found) {
        AccountRow a;
        ACTSQLReadNextWithYears(rs, a.number, a.name, a.code, a.checkNos, a.dates, a.amounts, a.desc, a.formatType,
                                a.cashFlow, a.startYear, a.deleteYear, found);
        if (!found) break;
        visit(a);
    }
    ACTSQLCloseRS(rs);
}

void ForEachAccountOf(const std::vector<long>& numbers, const std::function<void(const AccountRow&)>& visit) {
    std::vector<long> wanted;
    for (long n : numbers)
        if (n > 0) wanted.push_back(n);
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    for (size_t from = 0; from < wanted.size(); from += 500) {
        QStringList texts;
        for (size_t i = from; i < std::min(wanted.size(), from + 500); ++i) texts << Num(wanted[i]);
        RecordSetPtr rs;
        bool any = false;
        Module().RangeExist(rs,
                            QStringLiteral(" AND ") + ACTFieldName(kAccountNo) + QStringLiteral(" IN (") +
                                texts.join(QStringLiteral(", ")) + QLatin1Char(')'),
                            ACTFieldName(kAccountNo), any, QStringLiteral("SQL Account Range Exist Error"));
        int found = any ? -1 : 0;
        while (found) {
            AccountRow a;
            ACTSQLReadNextWithYears(rs, a.number, a.name, a.code, a.checkNos, a.dates, a.amounts, a.desc,
                                    a.formatType, a.cashFlow, a.startYear, a.deleteYear, found);
            if (!found) break;
            visit(a);
        }
        ACTSQLCloseRS(rs);
    }
}

std::vector<AccountNumberName> ACTSQLNumbersAndNames() {
    std::vector<AccountNumberName> rows;
    RecordSetPtr rs;
    platform::StepRunner runner = ledger::ModuleRunner(QStringLiteral("SQL Account Range Exist Error"));
    runner.step([&] { OpenTableReadOnly(kTable, rs); });
    long error = 0;
    runner.step([&] {
        ExecuteSQL(QStringLiteral("SELECT ") + ACTFieldName(kAccountNo) + QStringLiteral(", ") + ACTFieldName(kAccountName) +
                       QStringLiteral(" FROM ") + kTable + QStringLiteral(" WHERE ") + ACTFieldName(kEntityNo) +
                       QStringLiteral(" = ") + Num(GLOBAL.IEntityNo) + QStringLiteral(" ORDER BY ") +
                       ACTFieldName(kAccountNo),
                   rs, error, false);
    });
    runner.step([&] {
        for (; rs && rs->isOpen() && !rs->eof(); rs->MoveNext()) {
            AccountNumberName row;
            row.number = GetFieldLong(ACTFieldName(kAccountNo), rs);
            row.name = GetFieldText(ACTFieldName(kAccountName), rs);
            while (row.name.endsWith(QLatin1Char(' '))) row.name.chop(1);
            rows.push_back(std::move(row));
        }
    });
    ACTSQLCloseRS(rs);
    return rows;
}

std::vector<long> ACTSQLNumbersCheckingCodes(const std::function<bool(std::optional<double>)>& isCode,
                                             std::vector<StoredAccountCode>& strangeCodes) {
    static const platform::ColumnList columns({QStringLiteral("Account_No"), QStringLiteral("Account_Code")});
    std::vector<long> numbers;
    strangeCodes.clear();
    RecordSetPtr rs;
    platform::StepRunner runner = ledger::ModuleRunner(QStringLiteral("SQL Account Range Exist Error"));
    runner.step([&] { OpenTableReadOnly(kTable, rs); });
    long error = 0;
    runner.step([&] {
        ExecuteSQL(QStringLiteral("SELECT ") + ACTFieldName(kAccountNo) + QStringLiteral(", ") +
                       ACTFieldName(kAccountCode) + QStringLiteral(" FROM ") + kTable + QStringLiteral(" WHERE ") +
                       ACTFieldName(kEntityNo) + QStringLiteral(" = ") + Num(GLOBAL.IEntityNo) +
                       QStringLiteral(" ORDER BY ") + ACTFieldName(kAccountNo),
                   rs, error, false);
    });
    runner.step([&] {
        if (!rs || !rs->isOpen()) return;
        using Cell = platform::RecordSet::Cell;
        const std::vector<int>& at = rs->columnPositions(columns);
        const QString numberColumn = ACTFieldName(kAccountNo);
        numbers.reserve(size_t(std::max(rs->RecordCount(), 0L)));
        for (; !rs->eof(); rs->MoveNext()) {
            const long number = db::FieldLongAt(rs, at[0], numberColumn);
            numbers.push_back(number);
            if (number < -1) continue;
            // A code held as a number is taken from its cell; any other value as the program reads a number.
            const Cell* cell = rs->cellAt(at[1]);
            if (cell && (cell->kind == Cell::Integer || cell->kind == Cell::Real) &&
                isCode(cell->kind == Cell::Integer ? double(cell->integer) : cell->real))
                continue;
            const QVariant stored = rs->Field(at[1]);
            if (!isCode(platform::NumberOfValue(stored))) strangeCodes.push_back({number, stored});
        }
    });
    ACTSQLCloseRS(rs);
    return numbers;
}

void ACTSQLReadNextWithYears(RecordSetPtr& rs, long& number, QString& name, long& code, CheckNumbers& checkNos,
                             DateWords& dates, AccountAmounts& amounts, QString& desc, int& formatType,
                             int& cashFlow, QString& startYear, QString& deleteYear, int& found) {
    QDate start, del;
    int got = 0;
    ACTSQLReadNextWithDates(rs, number, name, code, checkNos, dates, amounts, desc, formatType, cashFlow, start, del,
                            got);
    if (got) {
        startYear = ActStartYear(start);
        deleteYear = ActDeleteYear(del);
    }
    found = got;
}

QString ActStartYear(const QDate& date) { return ledger::YearText(date); }
QString ActDeleteYear(const QDate& date) { return ledger::YearText(date); }

void ACTSQLCloseRS(RecordSetPtr& rs) { Module().CloseRS(rs); }

long MAXACTNo() { return Module().MaxNo(kAccountNo); }

void ACTSQLAddPrimaryKey() { Module().AddPrimaryKey(); }

// ---- the engines' account queries

void ACTBALSQLJoinYear(RecordSetPtr& clone) {
    TableModule& m = Module();
    RecordSetPtr join;
    platform::StepRunner runner = ledger::ModuleRunner(QStringLiteral("SQL Read Error"));
    runner.step([&] {
        OpenTableRead(kTable, join);
        OpenTableRead(QStringLiteral("Balances"), join);
    });
    const QString e = Num(GLOBAL.IEntityNo);
    const QString sql =
        QStringLiteral("SELECT A.Entity_No As Entity_No , A.Account_no As Account_no, Account_Name, Account_Class, "
                       "Start_Date, Delete_Date, Amt_Currency, Account_Code,Cash_Flow, Format_Type, "
                       "Date_Acquired,Date_Sold, Symbol, CUSIP,Account_Desc, Broker_Account_Id, Evaluation_Date, "
                       "Price, Tax_Basis, Cost_Basis, Qty, Proceeds, Last_Check_No, Form_No, Yr, Payment, Balance0, "
                       "Balance1, Balance2, Balance3, Balance4, Balance5,Balance6, Balance7, Balance8, Balance9, "
                       "Balance10, Balance11, Balance12, Budget1, Budget2, Budget3, Budget4, Budget5, Budget6, "
                       "Budget7, Budget8, Budget9, Budget10, Budget11, Budget12 FROM ") +
        QStringLiteral("Accounts A LEFT JOIN (SELECT * FROM Balances WHERE YR = ") + Num(GLOBAL.IYear) +
        QStringLiteral(" And Entity_No = ") + e + QStringLiteral(" ) AS B ON A.Account_No = B.Account_No WHERE ( A.Entity_No = ") +
        e + QStringLiteral(")");
    long error = 0;
    runner.step([&] { ExecuteSQL(sql, join, error, false); });
    runner.step([&] {
        if (!join) throw platform::RuntimeError(91, QStringLiteral("Object variable or With block variable not set"));
        clone = join->Clone();
    });
    CloseTable(kTable, join);
    CloseTable(QStringLiteral("Balances"), join);
    (void)m;
}

namespace {

// The names of accounts -1 and 0 from the leading rows of a range by number. The record set is left on account 0
// when the books have it (the row after -1 in books kept as the suite keeps them), otherwise on the first account
// above 0: books without the special accounts, or with only one of them, must not lose their first real account to
// the row the special names would have come from. A short result raises no box.
void readSpecialRows(platform::StepRunner& runner, const RecordSetPtr& rs, int& moreRows, QString& nameMinusOne,
                     QString& nameZero) {
    auto trimmedName = [&] {
        QString name = GetFieldText(QStringLiteral("Account_Name"), rs);
        while (name.endsWith(QLatin1Char(' '))) name.chop(1);
        return name;
    };
    bool onAccount = false;
    runner.step([&] {
        if (!rs) throw platform::RuntimeError(91, QStringLiteral("Object variable or With block variable not set"));
        // Rows below 0 come first by number; the walk stops on the first row of 0 or above.
        while (!rs->eof()) {
            const long number = GetFieldLong(QStringLiteral("Account_No"), rs);
            if (number == -1) nameMinusOne = trimmedName();
            if (number >= 0) {
                if (number == 0) nameZero = trimmedName();
                onAccount = number > 0;
                return;
            }
            rs->MoveNext();
        }
    });
    // More rows: an account above 0 is still to be read, on this row or after it.
    runner.step([&] {
        moreRows = 0;
        if (!rs || rs->eof()) return;
        const long position = rs->AbsolutePosition();
        moreRows = onAccount || (position > 0 && rs->RecordCount() - position >= 1) ? -1 : 0;
    });
}

}  // namespace

void ACTBALSQLRangeYear(RecordSetPtr& rs, int& moreRows, QString& nameMinusOne, QString& nameZero, int year) {
    platform::StepRunner runner = ledger::ModuleRunner(QStringLiteral("SQL Account Table Error"));
    runner.step([&] { OpenTableReadOnly(kTable, rs); });
    const QString e = Num(GLOBAL.IEntityNo), y = Num(year);
    QString sql = QStringLiteral("SELECT a.*,b.Payment");
    for (int i = 0; i <= 12; ++i) sql += QStringLiteral(",Balance") + Num(i);
    sql += QStringLiteral(" FROM Accounts a LEFT JOIN (SELECT * FROM Balances WHERE Entity_No=") + e +
           QStringLiteral(" AND Yr=") + y + QStringLiteral(") b ON (b.Entity_No = ") + e +
           QStringLiteral(" AND a.Account_No= b.Account_No AND b.Yr = ") + y +
           QStringLiteral(") WHERE a.Entity_No = ") + e + QStringLiteral(" ORDER BY a.Account_No");
    long error = 0;
    runner.step([&] { ExecuteSQL(sql, rs, error, false); });
    readSpecialRows(runner, rs, moreRows, nameMinusOne, nameZero);
}

void ACTSQLRangeSpecial(RecordSetPtr& rs, int& moreRows, QString& nameMinusOne, QString& nameZero) {
    platform::StepRunner runner = ledger::ModuleRunner(QStringLiteral("SQL Account Table Error"));
    runner.step([&] { OpenTableReadOnly(kTable, rs); });
    // Only the columns the read of the next account takes (ACTSQLReadNextWithDates): the currency, class, symbol,
    // CUSIP and broker account of thousands of accounts are no statement's. Books without one of them (not yet
    // upgraded) are read with every column, as before, with their boxes.
    static const QString columns = [] {
        QStringList names;
        for (int c : {kEntityNo, kAccountNo, kAccountName, kStartDate, kDeleteDate, kAccountCode, kCashFlow,
                      kFormatType, kDateAcquired, kDateSold, kAccountDesc, kEvaluationDate, kPrice, kTaxBasis,
                      kCostBasis, kQty, kProceeds, kLastCheckNo, kFormNo})
            names << spec().columns.at(c - 1);
        return names.join(QStringLiteral(", "));
    }();
    const QString rows = QStringLiteral(" FROM Accounts WHERE Entity_No = ") + Num(GLOBAL.IEntityNo) +
                         QStringLiteral(" ORDER BY Account_No");
    long error = 0;
    runner.step([&] { ExecuteSQL(QStringLiteral("SELECT ") + columns + rows, rs, error, true); });
    if (error != 0 && !runner.aborted()) {
        error = 0;
        runner.step([&] { ExecuteSQL(QStringLiteral("SELECT *") + rows, rs, error, false); });
    }
    readSpecialRows(runner, rs, moreRows, nameMinusOne, nameZero);
}

void ACTBALSQLEntitiesRange(RecordSetPtr& rs, int& found, int year, const std::vector<int>& entities, long lowCode,
                            long highCode) {
    platform::StepRunner runner = ledger::ModuleRunner(QStringLiteral("SQL Account Table Error"));
    runner.step([&] { OpenTableReadOnly(kTable, rs); });
    const QString y = Num(year);
    QString sql = QStringLiteral("SELECT a.*,b.* FROM Accounts a LEFT JOIN (SELECT * FROM Balances WHERE Yr=") + y +
                  QStringLiteral(") b ON (b.Entity_No = a.Entity_No AND a.Account_No= b.Account_No AND b.Yr = ") + y +
                  QStringLiteral(") WHERE ") + ledger::LeftFour(QStringLiteral("Account_Name")) +
                  QStringLiteral(" <> '~Del'");
    QStringList parts;
    const int count = entities.empty() ? 0 : entities[0];
    QStringList ors;
    for (int i = 1; i <= count && i < static_cast<int>(entities.size()); ++i)
        ors << QStringLiteral("a.Entity_No = ") + Num(entities[static_cast<size_t>(i)]);
    if (!ors.isEmpty()) parts << QStringLiteral("(") + ors.join(QStringLiteral(" OR ")) + QStringLiteral(") ");
    if (lowCode > 0) parts << QStringLiteral("a.Account_Code >= ") + Num(lowCode);
    if (highCode > 0) parts << QStringLiteral("a.Account_Code <= ") + Num(highCode);
    // Conditions are joined by AND only between them, so an empty list leaves no dangling AND.
    for (const QString& p : parts) sql += QStringLiteral(" AND ") + p;
    sql += QStringLiteral(" ORDER BY a.Entity_No, a.Account_No");
    long error = 0;
    runner.step([&] { ExecuteSQL(sql, rs, error, false); });
    runner.step([&] {
        if (!rs) throw platform::RuntimeError(91, QStringLiteral("Object variable or With block variable not set"));
        found = rs->RecordCount() > 0 ? -1 : 0;
    });
}

void ACTBALSQLReadNext(RecordSetPtr& rs, int& entity, long& number, QString& name, long& code,
                       CheckNumbers& checkNos, DateWords& dates, AccountAmounts& amounts, QString& desc,
                       int& formatType, int& cashFlow, QDate& startDate, QDate& deleteDate, Periods& cost,
                       Periods& tax, Periods& qty, Periods& price, PeriodDates& evalDates, Periods& balances,
                       double& payment, int& found) {
    platform::StepRunner runner = readRunner(number);
    if (!ledger::NextRowReady(runner, rs, found)) return;
    runner.step([&] {
        // a.* comes first, so the plain Entity_No and Account_No are the account's.
        unpackNext(rs, entity, number, name, code, checkNos, dates, amounts, desc, formatType, cashFlow, startDate,
                   deleteDate);
        payment = FieldNumber(QStringLiteral("Payment"), rs);
        const bool income = noInvestmentDetails(code, number);
        for (int i = 0; i <= 12; ++i) {
            const QString n = Num(i);
            balances[i] = FieldCents(QStringLiteral("Balance") + n, rs);
            if (income) {
                tax[i] = cost[i] = qty[i] = 0;
                continue;
            }
            cost[i] = FieldCents(QStringLiteral("Cost") + n, rs);
            tax[i] = FieldCents(QStringLiteral("Tax") + n, rs);
            qty[i] = ledger::StoredNumber(FieldValue(QStringLiteral("Qty") + n, rs), QStringLiteral("Qty") + n);
            price[i] = ledger::StoredNumber(FieldValue(QStringLiteral("Price") + n, rs), QStringLiteral("Price") + n);
            evalDates[i] = GetFieldPackedDate(QStringLiteral("Eval_Date") + n, rs);
        }
    });
    runner.step([&] { moveToNextAccount(rs, entity, number); });
}

void ACTPAYSQLJournalJoin(RecordSetPtr& rs, int, int firstMonth, int lastMonth) {
    payeeJoin(rs, QStringLiteral("Journal_No"), firstMonth, lastMonth);
}

void ACTPAYSQLAccountJoin(RecordSetPtr& rs, int, int firstMonth, int lastMonth) {
    payeeJoin(rs, QStringLiteral("Account_No"), firstMonth, lastMonth);
}

void ACTPAYSQLDistributionJoin(RecordSetPtr& rs, int year, int firstMonth, int lastMonth) {
    ledger::CheckYearTransactions();
    const long e = GLOBAL.IEntityNo;
    openPayeeTables(rs);
    const QString sql =
        QStringLiteral("SELECT Transactions.Pay_No AS Pay_No , Distributions.Account_No AS Account_No , ") +
        accountColumnsList(false) + payeeIndexFrom(e) +
        QStringLiteral(" LEFT OUTER JOIN ( SELECT * FROM Transactions WHERE Entity_No = ") + Num(e) +
        QStringLiteral(" AND Yr = ") + Num(GLOBAL.IYear) + QStringLiteral(" AND Mth >= ") + Num(firstMonth) +
        QStringLiteral(" AND Mth <= ") + Num(lastMonth) +
        QStringLiteral(" ) AS Transactions ON Transactions.Pay_No = Payee.Pay_No LEFT OUTER JOIN ( SELECT * FROM "
                       "Distributions WHERE Entity_No = ") +
        Num(e) + QStringLiteral(" AND Yr = ") + Num(year) +
        QStringLiteral(" ) AS Distributions ON Transactions.Trans_No = Distributions.Trans_No LEFT OUTER JOIN ( SELECT "
                       "* FROM Accounts WHERE Entity_No = ") +
        Num(e) +
        QStringLiteral(" ) AS Accounts ON Distributions.Account_No = Accounts.Account_No ORDER BY PayeeIdx.Index_No , "
                       "Transactions.Mth , Transactions.Trans_No , Distributions.Line_No");
    long error = 0;
    ExecuteSQL(sql, rs, error, false);
    closePayeeTables();
}

void ReadCurrentAccount() {
    QString name;
    ACTSQLRead(GLOBAL.lActNo, name, GLOBAL.lActCode, GLOBAL.lActCheckNo, GLOBAL.IActDate, GLOBAL.dActBud,
               GLOBAL.sActDesc, GLOBAL.IActFmt, GLOBAL.bActCashFlow);
    GLOBAL.sActName = name.left(255).leftJustified(255, QLatin1Char(' '));
    const int mode = GLOBAL.IActMode;
    if (mode < 2 || mode > 4) return;
    ledger::Periods balances = GLOBAL.dActBal, budgets{};
    double payment = 0;
    ledger::balances::BALSQLRead(GLOBAL.lActNo, mode, GLOBAL.IYear, balances, budgets, payment);
    if (mode == 3 || mode == 4) GLOBAL.dActBal = balances;
    if (mode == 2 || mode == 4) {
        if (noInvestmentDetails(GLOBAL.lActCode, GLOBAL.lActNo)) GLOBAL.dActBud = budgets;
        GLOBAL.dActPayment = payment;
    }
}

}  // namespace ledger::accounts
