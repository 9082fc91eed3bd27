#include "ledger/TransactionYearCheck.h"

#include <QHash>
#include <QPair>
#include <QSet>
#include <QStringList>
#include <cmath>
#include <optional>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/RunNotices.h"
#include "db/EntityTable.h"
#include "db/SchemaAlter.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "ledger/LedgerValues.h"
#include "platform/NumberFormat.h"
#include "platform/ReadCacheScope.h"

namespace ledger {
namespace {

// What the run under way has checked: its year files, and the primary key columns of the tables, asked once a run.
struct RunState {
    quint64 run = 0;
    QSet<QPair<long, int>> years;
    QHash<QString, QStringList> keys;
};

RunState& state() {
    static RunState s;
    const quint64 run = platform::ReadCacheScope::run();
    if (s.run != run) {
        s = RunState{};
        s.run = run;
    }
    return s;
}

// True when the table's primary key is made of the given columns or fewer of them: then no two rows share them.
bool keyedBy(const QString& table, const QStringList& columns) {
    RunState& s = state();
    auto found = s.keys.find(table);
    if (found == s.keys.end()) found = s.keys.insert(table, db::alter::PrimaryKeyColumns(table));
    if (found->isEmpty()) return false;
    for (const QString& column : *found)
        if (!columns.contains(column, Qt::CaseInsensitive)) return false;
    return true;
}

QString entityName(long entity) {
    return QLatin1Char('"') + db::entity::GetEntityName(static_cast<int16_t>(entity)).trimmed() + QLatin1Char('"');
}

QString dateText(const QDate& date) { return date.toString(QStringLiteral("MM/dd/yyyy")); }

QString storedText(const QVariant& value) {
    if (value.isNull()) return QStringLiteral("NULL");
    if (platform::IsNumberValueType(value))
        return platform::NumberOfValue(value) ? QString::number(*platform::NumberOfValue(value), 'g', 17)
                                              : value.toString();
    return value.toString().left(40);
}

class Check {
public:
    Check(long entity, int year)
        : entity_(entity), year_(year), where_(QStringLiteral(" WHERE Entity_No = ") + Num(entity) +
                                                QStringLiteral(" AND Yr = ") + Num(year)) {}

    void run() {
        monthsAndDates();
        // The repeats stop the run with a box: every reader would count such a transaction or line twice.
        platform::StepRunner runner = ModuleRunner(QStringLiteral("SQL Read Error"), [this] {
            return QStringLiteral("for transactions of year:") + platform::SignedNumberText(year_);
        });
        runner.step([this] { repeats(); });
    }

private:
    platform::RecordSetPtr query(const QString& sql) const {
        platform::RecordSetPtr rs;
        db::ExecuteSQLTrapped(sql, rs);
        requireRs(rs);
        return rs;
    }

    void monthsAndDates() {
        const QDate first = FirstDayOfYearFile(), last = LastDayOfYearFile();
        if (!first.isValid() || !last.isValid()) return;
        QString sql = QStringLiteral("SELECT Trans_No, Mth, Trans_Date FROM Transactions") + where_ +
                      QStringLiteral(" AND (Mth IS NULL OR Mth < 1 OR Mth > 12 OR Trans_Date < ") +
                      db::QuoteSqlDate(first) + QStringLiteral(" OR Trans_Date >= ") +
                      db::QuoteSqlDate(last.addDays(1)) + QStringLiteral(") ORDER BY Trans_No");
        platform::RecordSetPtr rs;
        try {
            rs = query(sql);
        } catch (const platform::RuntimeError&) {
            return;  // the readers meet the books' failure themselves, with their boxes
        }
        const QString entity = entityName(entity_);
        QStringList months;
        for (; !rs->eof(); rs->MoveNext()) {
            const QString transaction = QStringLiteral("Transaction %1 of %2 in %3")
                                            .arg(storedText(rs->Field(0)))
                                            .arg(year_)
                                            .arg(entity);
            const QVariant month = rs->Field(1);
            const std::optional<double> m = month.isNull() ? std::nullopt : platform::NumberOfValue(month);
            if (!m || *m != std::nearbyint(*m) || *m < 1 || *m > 12) {
                app::AddRunNotice(transaction + QStringLiteral(" is posted in month %1, which no month of the year "
                                                               "is: the reports that read transactions leave it out.")
                                                    .arg(month.isNull() ? QStringLiteral("NULL")
                                                                        : QLatin1Char('"') + storedText(month) +
                                                                              QLatin1Char('"')));
                continue;
            }
            // Dates on or before 1900-01-01 are the books' empty date: no date, not a date outside the year.
            const QDate date = db::DateOfValue(rs->Field(2));
            if (!date.isValid() || date <= QDate(1900, 1, 1) || (date >= first && date <= last)) continue;
            const int fiscal = static_cast<int>(*m);
            const int calendarMonth = app::CalMonthFromFiscalMonth(fiscal);
            const int calendarYear = app::YrCalNormalFromMonth(fiscal);
            const QDate monthEnd = QDate(calendarYear, calendarMonth, 1).addMonths(1).addDays(-1);
            app::AddRunNotice(transaction +
                              QStringLiteral(" is dated %1, outside the year it is posted in (%2 to %3): it counts in "
                                             "the month it is posted in, and the returns take it as of %4, that "
                                             "month's last day.")
                                  .arg(dateText(date), dateText(first), dateText(last), dateText(monthEnd)));
        }
        db::CloseRecordset(rs);
    }

    void repeats() const {
        const QStringList trnKey{QStringLiteral("Entity_No"), QStringLiteral("Yr"), QStringLiteral("Trans_No")};
        if (!keyedBy(QStringLiteral("Transactions"), trnKey)) {
            platform::RecordSetPtr rs = query(QStringLiteral("SELECT Trans_No, COUNT(*) FROM Transactions") + where_ +
                                              QStringLiteral(" GROUP BY Trans_No HAVING COUNT(*) > 1 ORDER BY Trans_No"));
            if (!rs->eof())
                throw platform::RuntimeError(
                    457, QStringLiteral("Transaction %1 of %2 in %3 is held by %4 rows of the Transactions table, where "
                                        "a transaction has one: every report would count it more than once.")
                             .arg(storedText(rs->Field(0)))
                             .arg(year_)
                             .arg(entityName(entity_), storedText(rs->Field(1))));
        }
        const QStringList disKey{QStringLiteral("Entity_No"), QStringLiteral("Yr"), QStringLiteral("Trans_No"),
                                 QStringLiteral("Line_No")};
        if (!keyedBy(QStringLiteral("Distributions"), disKey) &&
            !keyedBy(QStringLiteral("Distributions"), {QStringLiteral("Entity_No"), QStringLiteral("Yr"),
                                                       QStringLiteral("Dis_No")})) {
            platform::RecordSetPtr rs =
                query(QStringLiteral("SELECT Trans_No, Line_No, COUNT(*) FROM Distributions") + where_ +
                      QStringLiteral(" AND Line_No > 0 GROUP BY Trans_No, Line_No HAVING COUNT(*) > 1 ORDER BY "
                                     "Trans_No, Line_No"));
            if (!rs->eof())
                throw platform::RuntimeError(
                    457, QStringLiteral("Line %1 of transaction %2 of %3 in %4 is held by %5 rows of the Distributions "
                                        "table, where a line has one: every report would count it more than once.")
                             .arg(storedText(rs->Field(1)), storedText(rs->Field(0)))
                             .arg(year_)
                             .arg(entityName(entity_), storedText(rs->Field(2))));
        }
    }

    long entity_;
    int year_;
    QString where_;
};

}  // namespace

QDate FirstDayOfYearFile() {
    const QDate date(app::YrCalNormalFromMonth(1), app::CalMonthFromFiscalMonth(1), 1);
    return date;
}

QDate LastDayOfYearFile() {
    const QDate first(app::YrCalNormalFromMonth(12), app::CalMonthFromFiscalMonth(12), 1);
    return first.isValid() ? QDate(first.year(), first.month(), first.daysInMonth()) : QDate();
}

void CheckYearTransactions() {
    if (!app::InReportRun() || GLOBAL.IEntityNo < 1 || GLOBAL.IYear <= 0) return;
    RunState& s = state();
    const QPair<long, int> key(GLOBAL.IEntityNo, GLOBAL.IYear);
    if (s.years.contains(key)) return;
    s.years.insert(key);
    Check(key.first, key.second).run();
}

}  // namespace ledger
