#include "ledger/BalancesTable.h"

#include "app/Progress.h"

#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/FormatTypes.h"
#include "app/Hourglass.h"
#include "app/RunNotices.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "db/EntityTable.h"
#include "db/YearList.h"
#include "ledger/AccountsTable.h"
#include "platform/NumberFormat.h"
#include "platform/ReadCacheScope.h"
#include "platform/UiService.h"

#include <QSet>

namespace ledger::balances {

using namespace db;
using ledger::Cents;
using ledger::Num;

namespace {

const QString kTable = QStringLiteral("Balances");

enum Column { kEntityNo = 1, kAccountNo, kYr, kPayment, kBalance, kBudget, kCost, kTax, kQty, kPrice, kEvalDate };

TableSpec spec() {
    TableSpec s;
    s.table = kTable;
    s.shortName = QStringLiteral("BAL");
    s.columns = {"Entity_No", "Account_No", "Yr", "Payment", "Balance", "Budget", "Cost", "Tax", "Qty", "Price",
                 "Eval_Date"};
    s.keyColumns = {kEntityNo, kAccountNo, kYr};
    s.rowLabel = QStringLiteral("for account:");
    return s;
}

// "Balance0" .. "Eval_Date12": made once, as every row of a statement reads dozens of them.
const QString& col(int stem, int period) {
    static const std::vector<std::array<QString, 13>> names = [] {
        std::vector<std::array<QString, 13>> made(size_t(kEvalDate) + 1);
        for (int c = kBalance; c <= kEvalDate; ++c)
            for (int p = 0; p <= 12; ++p) made[size_t(c)][size_t(p)] = BALFieldName(c) + QString::number(p);
        return made;
    }();
    if (stem >= kBalance && stem <= kEvalDate && period >= 0 && period <= 12) return names[size_t(stem)][size_t(period)];
    static thread_local QString other;
    other = BALFieldName(stem) + QString::number(period);
    return other;
}

// Every column BALSQLReadNext takes in mode 4 over all periods, for reading them by position: Yr, Account_No,
// Payment, then the 13 periods of Balance, Budget, Cost, Tax, Qty, Price and Eval_Date.
const QStringList& allPeriodColumns() {
    static const QStringList columns = [] {
        QStringList l{BALFieldName(kYr), BALFieldName(kAccountNo), BALFieldName(kPayment)};
        for (int stem : {kBalance, kBudget, kCost, kTax, kQty, kPrice, kEvalDate})
            for (int p = 0; p <= 12; ++p) l << col(stem, p);
        return l;
    }();
    return columns;
}

QString keyStatement(long account, int year) {
    return QStringLiteral("SELECT * ") + QStringLiteral(" FROM ") + kTable + QStringLiteral(" WHERE ") +
           BALSQLKey(GLOBAL.IEntityNo, account, year);
}

platform::StepRunner rowRunner(const QString& title, long account, int year) {
    return ledger::ModuleRunner(title, [account, year] {
        return QStringLiteral("for account:") + platform::SignedNumberText(account) + QStringLiteral("\r\n") +
               QStringLiteral("for balances for year:") + platform::SignedNumberText(year);
    });
}

}  // namespace

TableModule& Module() {
    static TableModule module(spec());
    return module;
}

QString BALFieldName(int column) { return Module().FieldName(column); }

QString BALSQLKey(long entity, long account, int year) { return Module().WhereKey(entity, {account, year}); }

namespace {

// The value columns a row read takes, in the order of ValueColumn: positions found once per statement.
enum : int { kAtYr = 0, kAtAccountNo = 1, kAtPayment = 2, kAtPeriods = 3 };  // then 13 a stem, kBalance first
constexpr int kPeriodStems[] = {kBalance, kBudget, kCost, kTax, kQty, kPrice, kEvalDate};

const platform::ColumnList& ValueColumns() {
    static const platform::ColumnList columns = [] {
        QStringList names{BALFieldName(kYr), BALFieldName(kAccountNo), BALFieldName(kPayment)};
        for (int stem : kPeriodStems)
            for (int p = 0; p <= 12; ++p) names << col(stem, p);
        return platform::ColumnList(names);
    }();
    return columns;
}

// A cell read without a conversion that could fail: a number, or NULL (0).
bool plainNumber(const platform::RecordSet::Cell* cell, double& value) {
    using Cell = platform::RecordSet::Cell;
    if (!cell) return false;
    switch (cell->kind) {
    case Cell::Null: value = 0; return true;
    case Cell::Integer: value = double(cell->integer); return true;
    case Cell::Real: value = cell->real; return true;
    default: return false;
    }
}

// A plain number that a price or a quantity can be; false for any other (the trapped read reports it with its box).
bool plainStoredNumber(double value) {
    return std::isfinite(value) && std::fabs(value) * 100.0 <= 9007199254740992.0;
}

// A plain number that is an amount of the books, in cents; false for any other cell (the trapped read reports a
// damaged amount with its box).
bool plainCents(const platform::RecordSet::Cell* cell, double& cents) {
    double v = 0;
    if (!plainNumber(cell, v)) return false;
    try {
        cents = ledger::StoredCents(v, QString());
        return true;
    } catch (const platform::RuntimeError&) {
        return false;
    }
}

// Index into ValueColumns of a period column.
int ValueColumn(int stem, int period) {
    int k = 0;
    while (kPeriodStems[k] != stem) ++k;
    return kAtPeriods + k * 13 + period;
}

QString quotedEntityName() {
    return QLatin1Char('"') + db::entity::GetEntityName(static_cast<int16_t>(GLOBAL.IEntityNo)).trimmed() +
           QLatin1Char('"');
}

// "account 2 \"Checking\"": the number and the name the Accounts table gives it (the number alone without a row).
QString accountText(long account) {
    QString name;
    platform::RecordSetPtr rs;
    long error = 0;
    ExecuteSQL(QStringLiteral("SELECT Account_Name FROM Accounts WHERE Entity_No = ") + Num(GLOBAL.IEntityNo) +
                   QStringLiteral(" AND Account_No = ") + Num(account),
               rs, error, false);
    if (error == 0 && rs && rs->isOpen() && !rs->eof()) name = rs->Field(0).toString().trimmed();
    CloseRecordset(rs);
    return QStringLiteral("account %1").arg(account) +
           (name.isEmpty() ? QString() : QStringLiteral(" \"") + name + QLatin1Char('"'));
}

// A payment, balance or budget cell of a Balances row that a report read holds no value (NULL, or an empty text, which
// the readers take as NULL): every reader takes it as 0, which would change a figure without a word (the year-end
// balance of an account gone from a balance sheet). Named in the run's notice once a run for each entity, year and
// column (a column NULL in many rows is named by its first account).
void noteNullValue(long account, double year, const QString& column, const QString& held) {
    if (!app::InReportRun()) return;
    static quint64 run = 0;
    static QSet<QString> named;
    if (run != platform::ReadCacheScope::run()) {
        run = platform::ReadCacheScope::run();
        named.clear();
    }
    const QString key = QString::number(GLOBAL.IEntityNo) + QLatin1Char('/') + QString::number(year, 'g', 17) +
                        QLatin1Char('/') + column;
    if (named.contains(key)) return;
    named.insert(key);
    QString text = accountText(account);
    text[0] = text[0].toUpper();
    app::AddRunNotice(text + QStringLiteral(" of %1 holds no value (%4) in %2 of its %3 Balances row: it reads as 0.")
                                 .arg(quotedEntityName(), column, QString::number(year, 'g', 17), held));
}

// Whether the account is a holding: a balance-sheet account (code 0 to 19,999, as the check of a holding without a
// format type takes them) whose format type is valued at its price and quantity (the market-valued types the holdings
// reports list and value by price). Only such an account keeps the 12-month series of cost, tax basis, quantity and
// price; the books may hold NULL there for any other account. Read once a run for each entity and account.
bool isHolding(long account) {
    static quint64 run = 0;
    static std::map<std::pair<long, long>, bool> known;
    if (run != platform::ReadCacheScope::run()) {
        run = platform::ReadCacheScope::run();
        known.clear();
    }
    const std::pair<long, long> key{GLOBAL.IEntityNo, account};
    if (const auto it = known.find(key); it != known.end()) return it->second;
    bool holding = false;
    platform::RecordSetPtr rs;
    long error = 0;
    ExecuteSQL(QStringLiteral("SELECT Account_Code, Format_Type FROM Accounts WHERE Entity_No = ") +
                   Num(GLOBAL.IEntityNo) + QStringLiteral(" AND Account_No = ") + Num(account),
               rs, error, false);
    if (error == 0 && rs && rs->isOpen() && !rs->eof()) {
        const std::optional<double> code = platform::NumberOfValue(rs->Field(0));
        const std::optional<double> fmt = platform::NumberOfValue(rs->Field(1));
        holding = code && fmt && *code >= 0 && *code <= 19999 && *fmt == std::nearbyint(*fmt) &&
                  app::IsMarketValuedFmt(int(*fmt));
    }
    CloseRecordset(rs);
    known.emplace(key, holding);
    return holding;
}

// A cell of a Balances row a report read holds NULL: the payment, balances and budgets of every account, and the
// cost, tax basis, quantity and price of a holding, are named (noteNullValue); a valuation date, and the 12-month
// series of an account that is no holding, are not.
void noteNullOf(Series series, long account, double year, const QString& column,
                const QString& held = QStringLiteral("NULL")) {
    if (series == Series::EvalDate) return;
    if (series >= Series::Cost && !isHolding(account)) return;
    noteNullValue(account, year, column, held);
}

// The series of a position of ValueColumns.
Series seriesAt(int at) {
    return at < kAtPeriods ? Series::Payment : Series(kPeriodStems[(at - kAtPeriods) / 13]);
}

// The row's account and year as the readers take them (NULL or a text: 0), for naming a NULL of the row.
std::pair<long, double> rowAccountAndYear(const RecordSetPtr& rs) {
    const std::vector<int>& pos = rs->columnPositions(ValueColumns());
    // A server's driver gives its typed columns as values of their own type (an INT as int): read as numbers too.
    const auto number = [&rs](int position) {
        double value = 0;
        if (plainNumber(rs->cellAt(position), value)) return value;
        const std::optional<QVariant> stored = rs->valueAt(position);
        const std::optional<double> n = stored ? platform::NumberOfValue(*stored) : std::nullopt;
        return n && std::isfinite(*n) ? *n : 0.0;
    };
    const double account = number(pos[kAtAccountNo]), year = number(pos[kAtYr]);
    return {static_cast<long>(std::nearbyint(account)), year};
}

// The cell at position `at` of ValueColumns in the current row: NULL is named (noteNullValue); anything else is the
// readers' own to read.
void checkNullAt(const RecordSetPtr& rs, const std::vector<int>& pos, int at) {
    const platform::RecordSet::Cell* cell = rs->cellAt(pos[size_t(at)]);
    if (cell && cell->kind != platform::RecordSet::Cell::Real && cell->kind != platform::RecordSet::Cell::Integer &&
        ledger::HoldsNoValue(*rs, cell)) [[unlikely]] {
        const auto [account, year] = rowAccountAndYear(rs);
        noteNullOf(seriesAt(at), account, year, ValueColumns().names().at(at), ledger::NoValueWord(*rs, cell));
    }
}

// The values of the current row as the read of every column takes them: the payment, balances and budgets every
// account holds, and the cost, tax basis, quantity and price of a holding (noteNullOf).
void checkNullValues(const RecordSetPtr& rs) {
    if (!app::InReportRun() || !rs || !rs->isOpen() || rs->bof() || rs->eof()) return;
    const std::vector<int>& pos = rs->columnPositions(ValueColumns());
    const int end = ValueColumn(kEvalDate, 0);
    for (int k = kAtPayment; k < end; ++k) checkNullAt(rs, pos, k);
}

}  // namespace

void NoteAccountsWithoutRow(int year, const std::vector<long>& accounts) {
    if (!app::InReportRun() || accounts.empty()) return;
    static quint64 run = 0;
    static QSet<QString> checked;
    if (run != platform::ReadCacheScope::run()) {
        run = platform::ReadCacheScope::run();
        checked.clear();
    }
    const QString prefix = QString::number(GLOBAL.IEntityNo) + QLatin1Char('/') + QString::number(year) + QLatin1Char('/');
    QStringList numbers;
    for (long account : accounts)
        if (account > 0 && !checked.contains(prefix + QString::number(account))) {
            checked.insert(prefix + QString::number(account));
            numbers << QString::number(account);
        }
    if (numbers.isEmpty()) return;
    // A year without a row at all is named by the run's check of the year (report/RunNotices.h), not by account.
    {
        platform::RecordSetPtr rs;
        long error = 0;
        ExecuteSQL(QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM Balances WHERE Entity_No = ") +
                       Num(GLOBAL.IEntityNo) + QStringLiteral(" AND Yr = ") + Num(year) +
                       QStringLiteral(") THEN 1 ELSE 0 END"),
                   rs, error, false);
        const bool holdsRows = error == 0 && rs && rs->isOpen() && !rs->eof() && NumberOf(rs->Field(0)) != 0;
        CloseRecordset(rs);
        if (!holdsRows) return;
    }
    // Why each account should hold a row: a row of the year before, or transactions or lines of the year.
    std::map<long, QString> reasons;
    const auto ask = [&](const QString& sql, const QString& reason) {
        for (qsizetype from = 0; from < numbers.size(); from += 500) {
            platform::RecordSetPtr rs;
            long error = 0;
            ExecuteSQL(sql.arg(numbers.mid(from, 500).join(QStringLiteral(", "))), rs, error, false);
            if (error == 0 && rs && rs->isOpen())
                for (; !rs->eof(); rs->MoveNext()) reasons.emplace(long(NumberOf(rs->Field(0))), reason);
            CloseRecordset(rs);
        }
    };
    const QString entity = Num(GLOBAL.IEntityNo);
    ask(QStringLiteral("SELECT DISTINCT Account_No FROM Transactions WHERE Entity_No = ") + entity +
            QStringLiteral(" AND Yr = ") + Num(year) + QStringLiteral(" AND Account_No IN (%1)"),
        QStringLiteral("it holds transactions of %1").arg(year));
    ask(QStringLiteral("SELECT DISTINCT Account_No FROM Distributions WHERE Entity_No = ") + entity +
            QStringLiteral(" AND Yr = ") + Num(year) + QStringLiteral(" AND Account_No IN (%1)"),
        QStringLiteral("it holds transaction lines of %1").arg(year));
    ask(QStringLiteral("SELECT Account_No FROM Balances WHERE Entity_No = ") + entity + QStringLiteral(" AND Yr = ") +
            Num(year - 1) + QStringLiteral(" AND Account_No IN (%1)"),
        QStringLiteral("it has one for %1").arg(year - 1));
    for (const auto& [account, reason] : reasons) {
        QString text = accountText(account);
        text[0] = text[0].toUpper();
        app::AddRunNotice(text + QStringLiteral(" of %1 has no Balances row for %2, though %3: its %2 balances read "
                                                "as .00.")
                                     .arg(quotedEntityName())
                                     .arg(year)
                                     .arg(reason));
    }
}

void BALSQLReadUnpack(const RecordSetPtr& rs, int mode, int firstMonth, int lastMonth, Periods& balances,
                      Periods& budgets, double& payment) {
    const int last = lastMonth == 0 ? 12 : lastMonth;
    const int first = firstMonth == 0 ? 1 : firstMonth;
    int at = 0;
    platform::StepRunner runner = ModuleRunner(QStringLiteral("SQL Unpack Error"), [&at] {
        return QStringLiteral("from BALSQLReadUnpack ") + platform::SignedNumberText(at);
    });
    long count = 0;
    if (!runner.step([&] {
            ledger::requireRs(rs);
            count = rs->RecordCount();
        }))
        return;
    const std::vector<int>* at_ = nullptr;
    runner.step([&] { at_ = &rs->columnPositions(ValueColumns()); });
    if (!at_) return;
    const std::vector<int>& pos = *at_;
    const QStringList& names = ValueColumns().names();
    const bool inRun = app::InReportRun();
    auto cents = [&](int stem, int period) {
        const int k = ValueColumn(stem, period);
        if (inRun) checkNullAt(rs, pos, k);
        return CentsAt(rs, pos[size_t(k)], names.at(k));
    };
    if (mode == 2 || mode == 4) {
        budgets[0] = 0;
        if (count != 0) {
            for (at = first; at <= last; ++at) runner.step([&] { budgets[at] = cents(kBudget, at); });
            runner.step([&] {
                if (inRun) checkNullAt(rs, pos, kAtPayment);
                payment = CentsAt(rs, pos[kAtPayment], BALFieldName(kPayment));
            });
        } else {
            for (int i = first; i <= last; ++i) budgets[i] = 0;
            payment = 0;
        }
    }
    if (mode == 3 || mode == 4) {
        if (count != 0) {
            at = 0;
            runner.step([&] { balances[0] = cents(kBalance, 0); });
            for (at = first; at <= last; ++at) runner.step([&] { balances[at] = cents(kBalance, at); });
        } else {
            balances[0] = 0;
            for (int i = first; i <= last; ++i) balances[i] = 0;
        }
    }
}

void BALSQLRead(long account, int mode, int year, Periods& balances, Periods& budgets, double& payment) {
    TableModule& m = Module();
    platform::StepRunner runner = rowRunner(QStringLiteral("SQL Read Error"), account, year);
    runner.step([&] { m.OpenRead(); });
    long error = 0;
    runner.step([&] { ExecuteSQL(keyStatement(account, year), m.rs, error, false); });
    if (!runner.aborted()) BALSQLReadUnpack(m.rs, mode, 0, 12, balances, budgets, payment);
    const bool noRow = !runner.aborted() && error == 0 && m.rs && m.rs->isOpen() && m.rs->RecordCount() == 0;
    m.CloseRead();
    // An account without its row reads as zeros: in a report run, one that should hold it is named.
    if (noRow && account > 0 && app::InReportRun()) NoteAccountsWithoutRow(year, {account});
}

void BALSQLReadLastYear(long account, Periods& balances) {
    Periods budgets{};
    double payment = 0;
    BALSQLRead(account, 3, GLOBAL.IYear - 1, balances, budgets, payment);
}

void BALSQLRangeExistYears(RecordSetPtr& rs, int firstYear, int lastYear, int& found) {
    platform::StepRunner runner = ledger::ModuleRunner(QStringLiteral("SQL Account Range Exist Error"));
    runner.step([&] { OpenTableReadOnly(kTable, rs); });
    QString sql = QStringLiteral("SELECT * ") + QStringLiteral(" FROM ") + kTable + QStringLiteral(" WHERE ") +
                  BALFieldName(kEntityNo) + QStringLiteral(" = ") + Num(GLOBAL.IEntityNo) + QStringLiteral(" AND ") +
                  BALFieldName(kAccountNo) + QStringLiteral(" > 0");
    if (firstYear == lastYear)
        sql += QStringLiteral(" AND ") + BALFieldName(kYr) + QStringLiteral(" = ") + Num(firstYear);
    else
        sql += QStringLiteral(" AND ") + BALFieldName(kYr) + QStringLiteral(" >= ") + Num(firstYear) +
               QStringLiteral(" AND ") + BALFieldName(kYr) + QStringLiteral(" <= ") + Num(lastYear);
    sql += QStringLiteral(" ORDER BY ") + BALFieldName(kAccountNo);
    if (firstYear != lastYear) sql += QStringLiteral(", ") + BALFieldName(kYr);
    long error = 0;
    runner.step([&] { ExecuteSQL(sql, rs, error, false); });
    runner.step([&] {
        ledger::requireRs(rs);
        found = rs->RecordCount() > 0 ? -1 : 0;
    });
}

void BALSQLRangeExist(RecordSetPtr& rs, int year, int& found) { BALSQLRangeExistYears(rs, year, year, found); }

void BALSQLReadNext(RecordSetPtr& rs, long& account, int mode, int firstMonth, int lastMonth, Periods& balances,
                    Periods& budgets, double& payment, Periods& cost, Periods& tax, Periods& qty, Periods& price,
                    PeriodDates& evalDates, int& found) {
    platform::StepRunner runner = ledger::ModuleRunner(QStringLiteral("SQL Read Error"), [&account] {
        return QStringLiteral("for account:") + platform::SignedNumberText(account);
    });
    if (!ledger::NextRowReady(runner, rs, found)) return;
    if (mode == 4 && firstMonth == 0 && lastMonth == 12) {
        // Every period of every series: the row's columns by position, found once per record-set layout.
        runner.step([&] {
            const ledger::RowReader row(rs, allPeriodColumns());
            (void)row.Long(0);
            account = row.Long(1);
            payment = row.Cents(2);
            budgets[0] = 0;
            for (int p = 0; p <= 12; ++p) {
                const auto i = size_t(p);
                balances[i] = row.Cents(3 + p);
                if (p > 0) budgets[i] = row.Cents(3 + 13 + p);
                cost[i] = row.Cents(3 + 26 + p);
                tax[i] = row.Cents(3 + 39 + p);
                qty[i] = row.Number(3 + 52 + p);
                price[i] = row.Number(3 + 65 + p);
                evalDates[i] = row.PackedDate(3 + 78 + p);
            }
            checkNullValues(rs);
        });
        runner.step([&] { rs->MoveNext(); });
        return;
    }
    runner.step([&] {
        const std::vector<int>& pos = rs->columnPositions(ValueColumns());
        (void)ledger::NumberAt(rs, pos[kAtYr], BALFieldName(kYr));
        account = static_cast<long>(std::nearbyint(ledger::NumberAt(rs, pos[kAtAccountNo], BALFieldName(kAccountNo))));
    });
    if (mode == 3 || mode == 4) BALSQLReadUnpack(rs, mode, firstMonth, lastMonth, balances, budgets, payment);
    if (mode == 4) BALSQLReadUnpackALInfo(rs, cost, tax, qty, price, evalDates);
    runner.step([&] { rs->MoveNext(); });
}

void BALSQLReadNextAllMonths(RecordSetPtr& rs, long& account, int mode, Periods& balances, Periods& budgets,
                             double& payment, int& found) {
    platform::StepRunner runner = ledger::ModuleRunner(QStringLiteral("SQL Read Error"), [&account] {
        return QStringLiteral("for account:") + platform::SignedNumberText(account);
    });
    if (!ledger::NextRowReady(runner, rs, found)) return;
    runner.step([&] { account = GetFieldLong(BALFieldName(kAccountNo), rs); });
    BALSQLReadUnpack(rs, mode, 0, 12, balances, budgets, payment);
    runner.step([&] { rs->MoveNext(); });
}

void BALSQLCloseRS(RecordSetPtr& rs) { CloseTable(kTable, rs); }

// ---- range reads of chosen columns

namespace {

size_t seriesSlot(Series series) { return size_t(int(series) - int(Series::Payment)); }

std::atomic<int> gEveryColumnScopes{0};

// The select list of a column choice and what each of its columns fills: Yr and Account_No, then the chosen
// columns in table order.
struct Layout {
    std::unique_ptr<platform::ColumnList> list;
    std::vector<std::pair<Series, int>> values;  // from position 2 on
    bool budgets = false;
    // What a row of the choice holds before its cells are read: NaN in every value left out (budget 0 is 0 when
    // budgets are read), so that a row is started with one copy rather than a fill of every series.
    std::array<Periods, 6> unreadSeries{};  // balances, budgets, cost, tax, qty, price
    PeriodDates unreadDates{};
};

void fillUnread(Periods& balances, Periods& budgets, double& payment, Periods& cost, Periods& tax, Periods& qty,
                Periods& price, PeriodDates& evalDates, bool budgetsRead) {
    constexpr double unread = std::numeric_limits<double>::quiet_NaN();
    for (Periods* series : {&balances, &budgets, &cost, &tax, &qty, &price}) series->fill(unread);
    payment = unread;
    evalDates.fill(kUnreadDate);
    if (budgetsRead) budgets[0] = 0;
}

const Layout& LayoutOf(const RowColumns& columns) {
    static std::mutex lock;
    static std::map<std::array<uint16_t, 8>, std::unique_ptr<Layout>> made;
    std::lock_guard<std::mutex> guard(lock);
    std::unique_ptr<Layout>& kept = made[columns.bits()];
    if (kept) return *kept;
    auto layout = std::make_unique<Layout>();
    QStringList names{BALFieldName(kYr), BALFieldName(kAccountNo)};
    if (columns.has(Series::Payment)) {
        names << BALFieldName(kPayment);
        layout->values.emplace_back(Series::Payment, 0);
    }
    for (int stem = kBalance; stem <= kEvalDate; ++stem)
        for (int p = 0; p <= 12; ++p)
            if (columns.has(Series(stem), p)) {
                names << col(stem, p);
                layout->values.emplace_back(Series(stem), p);
                if (stem == kBudget) layout->budgets = true;
            }
    layout->list = std::make_unique<platform::ColumnList>(names);
    Periods* const series = layout->unreadSeries.data();
    double payment = 0;
    fillUnread(series[0], series[1], payment, series[2], series[3], series[4], series[5], layout->unreadDates,
               layout->budgets);
    kept = std::move(layout);
    return *kept;
}

const std::array<uint16_t, 8>& everyBits() {
    static const std::array<uint16_t, 8> bits = RowColumns::Every().bits();
    return bits;
}

bool readEveryColumn(const RowColumns& columns) {
    return gEveryColumnScopes.load() > 0 || columns.bits() == everyBits();
}

// The layout of a choice, the last one kept at hand: the rows of a range are read with one choice.
const Layout& layoutFor(const RowColumns& columns) {
    thread_local std::array<uint16_t, 8> lastBits{};
    thread_local const Layout* last = nullptr;
    if (!last || lastBits != columns.bits()) {
        last = &LayoutOf(columns);
        lastBits = columns.bits();
    }
    return *last;
}

// The current row of a range of chosen columns when every chosen cell is a plain number, or a date the readers take
// without a conversion (NULL, empty, an ISO date text): read straight from the buffered cells, as the readers by
// position read them. False, with nothing changed that the general read does not set again, for any other row.
bool readPlainRow(const RecordSetPtr& rs, const Layout& layout, long& account, Periods& balances, Periods& budgets,
                  double& payment, Periods& cost, Periods& tax, Periods& qty, Periods& price, PeriodDates& evalDates) {
    using Cell = platform::RecordSet::Cell;
    if (!rs || !rs->isOpen() || rs->bof() || rs->eof()) return false;
    const Cell* const row = rs->cellAt(0);
    if (!row) return false;
    const std::vector<int>& pos = rs->columnPositions(*layout.list);
    // Every position is one of the statement's columns (columnPositions), or -1 for one it does not return.
    const auto cellOf = [&](size_t i) -> const Cell* { return pos[i] >= 0 ? row + pos[i] : nullptr; };
    double year = 0, number = 0;
    if (!plainNumber(cellOf(0), year) || !plainNumber(cellOf(1), number)) return false;
    const double whole = std::nearbyint(number);
    if (whole > 2147483647.0 || whole < -2147483648.0) return false;
    Periods* const series[] = {&balances, &budgets, &cost, &tax, &qty, &price};
    for (size_t k = 0; k < 6; ++k) *series[k] = layout.unreadSeries[k];
    payment = std::numeric_limits<double>::quiet_NaN();
    evalDates = layout.unreadDates;
    // Whole cents are exact in a double up to 2^53; beyond that no amount of the books can be (StoredCents).
    constexpr double kMostCents = 9007199254740992.0;
    size_t i = 2;
    for (const auto& [kind, period] : layout.values) {
        const Cell* cell = cellOf(i);
        const auto p = size_t(period);
        if (kind == Series::EvalDate) {
            if (!ledger::PlainPackedDate(*rs, cell, evalDates[p])) return false;
            ++i;
            continue;
        }
        double v = 0;
        if (!plainNumber(cell, v)) return false;
        if (kind != Series::Qty && kind != Series::Price) {
            v = ledger::Cents(v);
            if (!(std::fabs(v) <= kMostCents)) return false;  // not finite, or beyond any amount
        } else if (!plainStoredNumber(v)) {
            return false;
        }
        if (cell->kind == Cell::Null) [[unlikely]]
            noteNullOf(kind, long(whole), year, layout.list->names().at(qsizetype(i)));
        ++i;
        if (kind == Series::Payment) payment = v;
        else (*series[size_t(kind) - size_t(Series::Balance)])[p] = v;
    }
    account = long(whole);
    return true;
}

}  // namespace

RowColumns RowColumns::Every() {
    RowColumns c;
    c.add(Series::Payment);
    for (int s = int(Series::Balance); s <= int(Series::EvalDate); ++s) c.add(Series(s));
    return c;
}

RowColumns& RowColumns::add(Series series, int firstPeriod, int lastPeriod) {
    if (series == Series::Payment) {
        bits_[0] = 1;
        return *this;
    }
    if (series == Series::Budget) firstPeriod = std::max(firstPeriod, 1);
    for (int p = std::max(firstPeriod, 0); p <= std::min(lastPeriod, 12); ++p)
        bits_[seriesSlot(series)] |= uint16_t(1u << p);
    return *this;
}

RowColumns& RowColumns::add(Series series, std::initializer_list<int> periods) {
    for (int p : periods) add(series, p, p);
    return *this;
}

bool RowColumns::has(Series series, int period) const {
    if (series == Series::Payment) return bits_[0] != 0;
    return period >= 0 && period <= 12 && (bits_[seriesSlot(series)] >> period & 1u) != 0;
}

bool RowColumns::every() const { return bits_ == everyBits(); }

EveryColumnScope::EveryColumnScope() { ++gEveryColumnScopes; }
EveryColumnScope::~EveryColumnScope() { --gEveryColumnScopes; }

void BALSQLRangeExistColumns(RecordSetPtr& rs, int year, const RowColumns& columns, int& found) {
    if (readEveryColumn(columns)) {
        BALSQLRangeExistYears(rs, year, year, found);
        return;
    }
    const Layout& layout = LayoutOf(columns);
    platform::StepRunner runner = ledger::ModuleRunner(QStringLiteral("SQL Account Range Exist Error"));
    // Left by Abort, the reader finds no rows: it neither runs its statement nor reads the books another way.
    found = 0;
    if (!runner.step([&] { OpenTableReadOnly(kTable, rs); }) && runner.aborted()) return;
    const QString sql = QStringLiteral("SELECT ") + layout.list->names().join(QStringLiteral(", ")) +
                        QStringLiteral(" FROM ") + kTable + QStringLiteral(" WHERE ") + BALFieldName(kEntityNo) +
                        QStringLiteral(" = ") + Num(GLOBAL.IEntityNo) + QStringLiteral(" AND ") +
                        BALFieldName(kAccountNo) + QStringLiteral(" > 0 AND ") + BALFieldName(kYr) +
                        QStringLiteral(" = ") + Num(year) + QStringLiteral(" ORDER BY ") + BALFieldName(kAccountNo);
    long error = 0;
    // Books without a chosen column fail the statement: they are read as every reader reads them, with their boxes.
    ExecuteSQL(sql, rs, error, true);
    if (error != 0) {
        BALSQLRangeExistYears(rs, year, year, found);
        return;
    }
    runner.step([&] {
        ledger::requireRs(rs);
        found = rs->RecordCount() > 0 ? -1 : 0;
    });
}

void BALSQLReadNextColumns(RecordSetPtr& rs, const RowColumns& columns, long& account, Periods& balances,
                           Periods& budgets, double& payment, Periods& cost, Periods& tax, Periods& qty,
                           Periods& price, PeriodDates& evalDates, int& found) {
    static const RowColumns every = RowColumns::Every();
    const Layout& layout = layoutFor(readEveryColumn(columns) ? every : columns);
    // The common row, numbers only, without the error trap that no step of it can need.
    if (readPlainRow(rs, layout, account, balances, budgets, payment, cost, tax, qty, price, evalDates)) {
        found = -1;
        rs->MoveNext();
        return;
    }
    platform::StepRunner runner = ledger::ModuleRunner(QStringLiteral("SQL Read Error"), [&account] {
        return QStringLiteral("for account:") + platform::SignedNumberText(account);
    });
    if (!ledger::NextRowReady(runner, rs, found)) return;
    runner.step([&] {
        fillUnread(balances, budgets, payment, cost, tax, qty, price, evalDates, layout.budgets);
        const ledger::RowReader row(rs, layout.list->names());
        (void)row.Long(0);
        account = row.Long(1);
        int i = 2;
        for (const auto& [series, period] : layout.values) {
            const auto p = size_t(period);
            switch (series) {
            case Series::Payment: payment = row.Cents(i); break;
            case Series::Balance: balances[p] = row.Cents(i); break;
            case Series::Budget: budgets[p] = row.Cents(i); break;
            case Series::Cost: cost[p] = row.Cents(i); break;
            case Series::Tax: tax[p] = row.Cents(i); break;
            case Series::Qty: qty[p] = row.Number(i); break;
            case Series::Price: price[p] = row.Number(i); break;
            case Series::EvalDate: evalDates[p] = row.PackedDate(i); break;
            }
            const platform::RecordSet::Cell* cell = rs->cellAt(rs->columnPositions(*layout.list)[size_t(i)]);
            if (ledger::HoldsNoValue(*rs, cell))
                noteNullOf(series, account, NumberAt(rs, rs->columnPositions(*layout.list)[0], BALFieldName(kYr)),
                           layout.list->names().at(i), ledger::NoValueWord(*rs, cell));
            ++i;
        }
    });
    runner.step([&] { rs->MoveNext(); });
}

void BALSQLReadFromRS(const RecordSetPtr& rs, long account, int mode, Periods& balances, Periods& budgets,
                      double& payment) {
    ledger::requireRs(rs);
    RecordSetPtr clone = rs->Clone();
    const QString key = BALFieldName(kAccountNo);
    while (!clone->eof() && ledger::NumberOf(clone->Field(key)) != account) clone->MoveNext();
    if (clone->eof()) {
        // An account missing from the record set reads as zeros, without a box per column.
        if (mode == 2 || mode == 4) {
            budgets.fill(0);
            payment = 0;
        }
        if (mode == 3 || mode == 4) balances.fill(0);
        return;
    }
    BALSQLReadUnpack(clone, mode, 0, 12, balances, budgets, payment);
}

void ReadYrActuals(const RecordSetPtr& rs, Periods& balances) {
    // The common row, a number in Balance0 and numbers or NULL in the others, straight from the buffered cells.
    if (rs && rs->isOpen() && !rs->bof() && !rs->eof()) {
        const std::vector<int>& pos = rs->columnPositions(ValueColumns());
        using Cell = platform::RecordSet::Cell;
        const Cell* first = rs->cellAt(pos[size_t(ValueColumn(kBalance, 0))]);
        if (first && (first->kind == Cell::Real || first->kind == Cell::Integer)) {
            Periods read{};
            int p = 0;
            for (double c = 0; p <= 12 && plainCents(rs->cellAt(pos[size_t(ValueColumn(kBalance, p))]), c); ++p)
                read[size_t(p)] = c;
            if (p > 12) {
                if (app::InReportRun())
                    for (int q = 1; q <= 12; ++q) checkNullAt(rs, pos, ValueColumn(kBalance, q));
                balances = read;
                return;
            }
        }
    }
    platform::StepRunner runner = ledger::ModuleRunner(QStringLiteral("ReadYrActuals Error"),
                                                          [] { return QStringLiteral("for BAL"); });
    runner.step([&] {
        ledger::requireRs(rs);
        // An account without a Balances row of the year has a NULL Balance0 in the joined row.
        using Cell = platform::RecordSet::Cell;
        const int balance0 = rs->columnPositions(ValueColumns())[size_t(ValueColumn(kBalance, 0))];
        const Cell* cell = rs->bof() || rs->eof() ? nullptr : rs->cellAt(balance0);
        const bool number = cell && (cell->kind == Cell::Real || cell->kind == Cell::Integer);
        if (rs->bof() || rs->eof() ||
            (!number && (cell ? cell->kind == Cell::Null || rs->valueAt(balance0)->isNull()
                              : rs->Field(col(kBalance, 0)).isNull()))) {
            balances.fill(0);
            return;
        }
        Periods budgets{};
        double payment = 0;
        BALSQLReadUnpack(rs, 3, 0, 12, balances, budgets, payment);
    });
}

void BALSQLGetAmount(long account, int year, int field, double& amount, int month) {
    TableModule& m = Module();
    platform::StepRunner runner = ledger::ModuleRunner(QStringLiteral("SQL Read Error"), [=] {
        return QStringLiteral("for account:") + platform::SignedNumberText(account) + QStringLiteral("\r\n") +
               QStringLiteral("for getting amt for field") + platform::SignedNumberText(field) +
               QStringLiteral("  for year:") + platform::SignedNumberText(year);
    });
    runner.step([&] { m.OpenRead(); });
    long error = 0;
    runner.step([&] { ExecuteSQL(keyStatement(account, year), m.rs, error, false); });
    runner.step([&] {
        if (app::InReportRun() && field >= kPayment && field <= kPrice && m.rs && m.rs->isOpen() && !m.rs->eof()) {
            const QString name = field == kPayment ? BALFieldName(kPayment) : col(field, month);
            const std::optional<QVariant> value = m.rs->FieldIfPresent(name);
            if (value && ledger::HoldsNoValue(*value))
                noteNullOf(Series(field), account, year, name, ledger::NoValueWord(*value));
        }
        switch (field) {
        case kPayment: amount = ledger::AmountCents(BALFieldName(kPayment), m.rs); break;
        case kBalance:
        case kBudget:
        case kCost:
        case kTax: amount = ledger::AmountCents(col(field, month), m.rs); break;
        case kQty:
        case kPrice: amount = ledger::StoredNumber(col(field, month), m.rs); break;
        default: {
            platform::MessageBoxRequest request;
            request.text = QStringLiteral("BALSQL Get Amount for invalid field") + platform::SignedNumberText(field);
            request.title = GLOBAL.sTitle;
            platform::ui().messageBox(request);
        }
        }
    });
    m.CloseRead();
}

void BALSQLReadPayment(long account, int year, double& payment) {
    TableModule& m = Module();
    platform::StepRunner runner = ledger::ModuleRunner(QStringLiteral("SQL Read Error"), [=] {
        return QStringLiteral("for payment amount for account:") + platform::SignedNumberText(account) +
               QStringLiteral("\r\n") + QStringLiteral("for balances for year:") + platform::SignedNumberText(year);
    });
    runner.step([&] { m.OpenRead(); });
    long error = 0;
    runner.step([&] { ExecuteSQL(keyStatement(account, year), m.rs, error, false); });
    runner.step([&] { payment = ledger::AmountCents(BALFieldName(kPayment), m.rs); });
    m.CloseRead();
}

void BALSQLAddPrimaryKey() { Module().AddPrimaryKey(); }

// ---- 12-month asset and liability information

void BALSQLReadUnpackALInfo(const RecordSetPtr& rs, Periods& cost, Periods& tax, Periods& qty, Periods& price,
                            PeriodDates& evalDates) {
    platform::StepRunner runner = ModuleRunner(QStringLiteral("SQL Unpack Error"),
                                               [] { return QStringLiteral("from BALSQLReadUnpack"); });
    long count = 0;
    if (!runner.step([&] {
            ledger::requireRs(rs);
            count = rs->RecordCount();
        }))
        return;
    if (count == 0) {
        cost.fill(0);
        tax.fill(0);
        qty.fill(0);
        price.fill(0);
        evalDates.fill(0);
        return;
    }
    const std::vector<int>* at_ = nullptr;
    if (!runner.step([&] { at_ = &rs->columnPositions(ValueColumns()); }) || !at_) return;
    const std::vector<int>& pos = *at_;
    const QStringList& names = ValueColumns().names();
    const bool inRun = app::InReportRun();
    auto number = [&](int stem, int period) {
        const int k = ValueColumn(stem, period);
        if (inRun) checkNullAt(rs, pos, k);
        return StoredNumberAt(rs, pos[size_t(k)], names.at(k));
    };
    auto cents = [&](int stem, int period) {
        const int k = ValueColumn(stem, period);
        if (inRun) checkNullAt(rs, pos, k);
        return CentsAt(rs, pos[size_t(k)], names.at(k));
    };
    for (int i = 0; i <= 12; ++i) {
        runner.step([&] {
            cost[i] = cents(kCost, i);
            tax[i] = cents(kTax, i);
            qty[i] = number(kQty, i);
            price[i] = number(kPrice, i);
            const int k = ValueColumn(kEvalDate, i);
            evalDates[i] = PackedDateAt(rs, pos[size_t(k)], names.at(k));
        });
    }
}

void BALSQLReadALInfo(long account, int mode, int year, Periods& balances, Periods& budgets, double& payment,
                      Periods& cost, Periods& tax, Periods& qty, Periods& price, PeriodDates& evalDates) {
    TableModule& m = Module();
    platform::StepRunner runner = rowRunner(QStringLiteral("SQL Read Error"), account, year);
    runner.step([&] { m.OpenRead(); });
    long error = 0;
    runner.step([&] { ExecuteSQL(keyStatement(account, year), m.rs, error, false); });
    if (!runner.aborted()) {
        BALSQLReadUnpack(m.rs, mode, 0, 12, balances, budgets, payment);
        BALSQLReadUnpackALInfo(m.rs, cost, tax, qty, price, evalDates);
    }
    m.CloseRead();
}

void BALSQLSetALInfo(long account, int year, const Periods& cost, const Periods& tax, const Periods& qty,
                     const Periods& price, const PeriodDates& evalDates) {
    TableModule& m = Module();
    Row row{{kEntityNo, SqlValue::Long(GLOBAL.IEntityNo)},
            {kAccountNo, SqlValue::Long(static_cast<int32_t>(account))},
            {kYr, SqlValue::Long(year)}};
    QStringList items;
    for (const ColumnValue& cv : row) items << SqlAssign(BALFieldName(cv.column), cv.value.assignmentText());
    for (int i = 0; i <= 12; ++i) {
        items << SqlAssign(col(kCost, i), SqlValue::Money(cost[i]).assignmentText())
              << SqlAssign(col(kTax, i), SqlValue::Money(tax[i]).assignmentText())
              << SqlAssign(col(kQty, i), SqlValue::Double(qty[i]).assignmentText())
              << SqlAssign(col(kPrice, i), SqlValue::Double(price[i]).assignmentText())
              << SqlAssign(col(kEvalDate, i), SqlValue::PackedDate(evalDates[i]).assignmentText());
    }
    const QString sql = QStringLiteral("UPDATE ") + kTable + QStringLiteral(" SET ") + items.join(QStringLiteral(", ")) +
                        QStringLiteral(" WHERE ") + BALSQLKey(GLOBAL.IEntityNo, account, year);
    platform::StepRunner runner = ledger::ModuleRunner(QStringLiteral("SQL Update Error"), [account] {
        return QStringLiteral("for A/L Info amounts for account:") + platform::SignedNumberText(account);
    });
    runner.step([&] { m.OpenUpdate(); });
    long error = 0;
    runner.step([&] { ExecuteSQL(sql, m.rs, error, false); });
    m.CloseUpdate();
}

void BALSQLUpdateCostTaxQty(long account, int year, const Periods& cost, const Periods& tax, const Periods& qty) {
    TableModule& m = Module();
    QStringList items;
    for (int i = 0; i <= 12; ++i)
        items << SqlAssign(col(kCost, i), SqlValue::Money(cost[i]).assignmentText())
              << SqlAssign(col(kTax, i), SqlValue::Money(tax[i]).assignmentText())
              << SqlAssign(col(kQty, i), SqlValue::Double(qty[i]).assignmentText());
    const QString sql = QStringLiteral("UPDATE ") + kTable + QStringLiteral(" SET ") + items.join(QStringLiteral(", ")) +
                        QStringLiteral(" WHERE ") + BALSQLKey(GLOBAL.IEntityNo, account, year);
    platform::StepRunner runner = ledger::ModuleRunner(QStringLiteral("SQL Update Error"), [account] {
        return QStringLiteral("for Cost/Tax/Qty amounts for account:") + platform::SignedNumberText(account);
    });
    runner.step([&] { m.OpenUpdate(); });
    long error = 0;
    runner.step([&] { ExecuteSQL(sql, m.rs, error, false); });
    m.CloseUpdate();
}

void BALSQLAdd12MonthALInfo() {
    TableModule& m = Module();
    QStringList items;
    const bool mssql = CurrentDialect().backend() == platform::Backend::MsSql;
    const QString dbl = mssql ? QStringLiteral(" FLOAT") : QStringLiteral(" DOUBLE");
    for (int stem : {kCost, kTax, kQty, kPrice})
        for (int i = 0; i <= 12; ++i) items << col(stem, i) + dbl;
    for (int i = 0; i <= 12; ++i) items << col(kEvalDate, i) + QStringLiteral(" DATE");
    platform::StepRunner runner = ledger::ModuleRunner(QStringLiteral("SQL BAL Add 12 Month A/L Info Error"),
                                                          [] { return QStringLiteral("for table") + kTable; });
    runner.step([&] { m.OpenUpdate(); });
    long error = 0;
    switch (CurrentDialect().backend()) {
    case platform::Backend::Access: {
        // SQLite adds one column a statement; the 65 go in one transaction, all or none.
        runner.step([&] { ExecuteSQL(QStringLiteral("BEGIN"), m.rs, error, false); });
        bool ok = !runner.aborted();
        for (const QString& item : items) {
            if (!ok) break;
            error = 0;
            runner.step([&] {
                ExecuteSQL(QStringLiteral("ALTER TABLE ") + kTable + QStringLiteral(" ADD ") + item, m.rs, error,
                           false);
            });
            ok = error == 0 && !runner.aborted();
        }
        long endError = 0;
        ExecuteSQL(ok ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"), m.rs, endError, true);
        break;
    }
    case platform::Backend::MySql:
        runner.step([&] {
            ExecuteSQL(QStringLiteral("ALTER TABLE ") + kTable + QStringLiteral(" ADD (") +
                           items.join(QStringLiteral(", ")) + QStringLiteral(") "),
                       m.rs, error, false);
        });
        break;
    case platform::Backend::MsSql:
        runner.step([&] {
            ExecuteSQL(QStringLiteral("ALTER TABLE ") + kTable + QStringLiteral(" ADD ") +
                           items.join(QStringLiteral(", ")) + QStringLiteral(" "),
                       m.rs, error, false);
        });
        break;
    }
    m.CloseUpdate();
}

void BALSQLUpdateALAmount(long account, int year, int field, double value, double increment, int month) {
    if (field < kCost || field > kPrice) {
        platform::MessageBoxRequest request;
        request.text = QStringLiteral("BALSQL Update Amount for invalid field") + platform::SignedNumberText(field);
        request.title = GLOBAL.sTitle;
        platform::ui().messageBox(request);
        return;
    }
    const double divisor = (field == kCost || field == kTax) ? 100.0 : 1.0;
    int lastCarried = increment != 0 ? 12 : month;
    if (field == kPrice) lastCarried = BALSQLEvalDateRangeEnd(account, year, month, 0);
    QString sql = QStringLiteral("UPDATE ") + kTable + QStringLiteral(" SET ") + col(field, month) +
                  QStringLiteral("=") + QuoteSqlDouble(value / divisor);
    for (int i = month + 1; month < 12 && i <= lastCarried; ++i) {
        if (field == kPrice)
            sql += QStringLiteral(", ") + col(field, i) + QStringLiteral("=") + QuoteSqlDouble(value);
        else
            sql += QStringLiteral(", ") + col(field, i) + QStringLiteral(" = ") + col(field, i) + QStringLiteral(" + ") +
                   GeneralNumberText(increment / divisor);
    }
    sql += QStringLiteral(" WHERE ") + BALSQLKey(GLOBAL.IEntityNo, account, year);
    TableModule& m = Module();
    platform::StepRunner runner = ledger::ModuleRunner(QStringLiteral("SQL Update Error"), [=] {
        return QStringLiteral("for A/L Info Amount") + platform::SignedNumberText(field) +
               QStringLiteral(" for account:") + platform::SignedNumberText(account);
    });
    runner.step([&] { m.OpenUpdate(); });
    long error = 0;
    runner.step([&] { ExecuteSQL(sql, m.rs, error, false); });
    m.CloseUpdate();
}

void BALSQLUpdateEvalDate(long account, int year, int field, int16_t date, int month) {
    if (field != kEvalDate) {
        platform::MessageBoxRequest request;
        request.text = QStringLiteral("BALSQL Update Date for invalid field") + platform::SignedNumberText(field);
        request.title = GLOBAL.sTitle;
        platform::ui().messageBox(request);
        return;
    }
    const QString value = QuoteSqlPackedDate(date);
    QString sql = QStringLiteral("UPDATE ") + kTable + QStringLiteral(" SET ") + col(kEvalDate, month) +
                  QStringLiteral("=") + value;
    if (month < 12) {
        const int end = BALSQLEvalDateRangeEnd(account, year, month, date);
        for (int i = month + 1; i <= end; ++i) sql += QStringLiteral(", ") + col(kEvalDate, i) + QStringLiteral("=") + value;
    }
    sql += QStringLiteral(" WHERE ") + BALSQLKey(GLOBAL.IEntityNo, account, year);
    TableModule& m = Module();
    platform::StepRunner runner = ledger::ModuleRunner(QStringLiteral("SQL Update Error"), [=] {
        return QStringLiteral("for A/L Info Date") + platform::SignedNumberText(field) + QStringLiteral(" for account:") +
               platform::SignedNumberText(account);
    });
    runner.step([&] { m.OpenUpdate(); });
    long error = 0;
    runner.step([&] { ExecuteSQL(sql, m.rs, error, false); });
    m.CloseUpdate();
}

int BALSQLEvalDateRangeEnd(long account, int year, int month, int16_t date) {
    if (month >= 12) return 12;
    // No period before the first: the run ends where it starts and no month past the row's 0..12 is read.
    if (month < 0) return month;
    TableModule& m = Module();
    Periods cost{}, tax{}, qty{}, price{};
    PeriodDates dates{};
    platform::StepRunner runner = rowRunner(QStringLiteral("SQL Read Error"), account, year);
    runner.step([&] { m.OpenRead(); });
    long error = 0;
    runner.step([&] { ExecuteSQL(keyStatement(account, year), m.rs, error, false); });
    if (!runner.aborted()) BALSQLReadUnpackALInfo(m.rs, cost, tax, qty, price, dates);
    m.CloseRead();
    // By full dates: the packed words of the years 1945 to 1979 run backwards.
    const int32_t d = app::DayNumberOfDateWord(date == 0 ? dates[month] : date);
    for (int i = month + 1; i <= 12; ++i)
        if (d < app::DayNumberOfDateWord(dates[i])) return i - 1;
    return 12;
}

using namespace db;

namespace {

// The entity's years: its year list split at "|", or its last year alone when the list gives none.
QList<int> entityYears(int entity) {
    RecordSetPtr rs;
    long error = 0;
    ExecuteSQL(QStringLiteral("SELECT Year_List, Last_Year_Accessed FROM Entity WHERE Entity_No = ") +
                   QString::number(entity),
               rs, error, false);
    const QString list = GetFieldText(QStringLiteral("Year_List"), rs);
    const int last = GetFieldLong(QStringLiteral("Last_Year_Accessed"), rs);
    CloseRecordset(rs);
    const QStringList parts = db::entity::YearListElements(list);
    if (parts.isEmpty() || ledger::NumberOf(parts.first()) == 0) return {last};
    QList<int> years;
    // A year past the 16-bit width is reported and passed over, never wrapped into another year's rows.
    for (const QString& p : parts)
        if (const auto year = db::entity::YearOfElement(ledger::NumberOf(p), p)) years << *year;
    return years;
}

}  // namespace

void Init12MonthALInfo() {
    const QString kCaption = QStringLiteral("New 12 month A/L Info amounts");
    // The walk makes each row's entity current for the writers; the caller's entity comes back afterwards.
    const auto callerEntity = GLOBAL.IEntityNo;
    app::PleaseWaitOn();
    app::ShowProgress(kCaption, kCaption, QStringLiteral("Initializing new fields please wait..."));
    RecordSetPtr rs;
    int found = 0;
    // Every entity's accounts in entity and account order, through the Accounts table's own reader of them.
    ledger::accounts::ACTSQLRangeAllEntities(rs, found);
    const long total = rs && rs->isOpen() ? rs->RecordCount() : 0;
    long counted = 0;
    QString entityLine;
    int previousEntity = -1;
    QList<int> years;
    while (found) {
        int entity = 0;
        long number = 0, code = 0;
        QString name, desc;
        ledger::CheckNumbers checks{};
        ledger::DateWords dates{};
        ledger::AccountAmounts amounts{};
        int fmt = 0, cashFlow = 0;
        QDate start, del;
        ledger::accounts::ACTSQLReadNextFull(rs, entity, number, name, code, checks, dates, amounts, desc, fmt, cashFlow,
                                      start, del, found);
        if (!found) break;
        GLOBAL.IEntityNo = entity;
        ledger::Periods cost{}, tax{}, qty{}, price{};
        ledger::PeriodDates evalDates{};
        if (code >= 0 && code <= 19999) {
            cost.fill(amounts[5]);
            tax.fill(amounts[0]);
            qty.fill(amounts[3]);
            price.fill(amounts[2]);
            evalDates.fill(dates[1]);
        }
        if (entity != previousEntity) {
            entityLine = QStringLiteral("Entity#") + platform::SignedNumberText(entity);
            app::ShowProgress(kCaption, kCaption, entityLine);
            years = entityYears(entity);
            previousEntity = entity;
        }
        ++counted;
        auto percent = static_cast<int16_t>(total > 0 ? std::lround(counted * 100.0 / total) : 100);
        bool cancelled = false;
        app::UpdateProgress(platform::SignedNumberText(counted) + QStringLiteral(" of ") +
                                     platform::SignedNumberText(total),
                                 percent, cancelled);
        // The initialisation must finish: a cancel only brings the window back.
        if (cancelled) app::ShowProgress(kCaption, kCaption, entityLine);
        for (int year : years) ledger::balances::BALSQLSetALInfo(number, year, cost, tax, qty, price, evalDates);
    }
    app::CloseProgress();
    ledger::accounts::ACTSQLCloseRS(rs);
    GLOBAL.IEntityNo = callerEntity;
    platform::MessageBoxRequest request;
    request.text = kCaption + QStringLiteral(" have been initialized.");
    request.title = GLOBAL.sTitle;
    platform::ui().messageBox(request);
    app::PleaseWaitOff();
}

}  // namespace ledger::balances
