#include "report/RunNotices.h"

#include <QLocale>
#include <QPair>
#include <QSet>

#include <algorithm>

#include "app/RunNotices.h"
#include "db/EntityTable.h"
#include "db/SchemaAlter.h"
#include "db/SqlExecutor.h"
#include "db/YearList.h"
#include "ledger/LedgerValues.h"
#include "platform/ReadCacheScope.h"

namespace report {

namespace {

QString g_shownChoice;

QString missingBalancesText(const QString& entityName, int year) {
    return QStringLiteral("No balances are stored for %1 in \"%2\": the year's balances open at .00.")
        .arg(year)
        .arg(entityName);
}

QString trimmedEntityName(int entityNo) {
    return db::entity::GetEntityName(static_cast<int16_t>(entityNo)).trimmed();
}

int listedYears(int entityNo) {
    return static_cast<int>(db::entity::RunYearList(static_cast<int16_t>(entityNo)).years.size());
}

// The notices of the years of an entity without balances, the entity's name and list read once for all of them.
void addMissingBalances(int entityNo, const QList<int>& years) {
    const QString name = trimmedEntityName(entityNo);
    const int listed = listedYears(entityNo);
    app::AddYearRunNotices(
        QStringLiteral("no balances of entity %1").arg(entityNo), years,
        [&name](int year) { return missingBalancesText(name, year); },
        [&name, listed](int count, int first, int last) {
            return QStringLiteral("No balances are stored for %1 years in \"%2\", from %3 to %4 (its year list names "
                                  "%5 years): those years' balances open at .00.")
                .arg(QLocale(QLocale::English).toString(count), name)
                .arg(first)
                .arg(last)
                .arg(QLocale(QLocale::English).toString(listed));
        });
}

}  // namespace

void AddRunNotice(const QString& text) { app::AddRunNotice(text); }

void ClearRunNotices() {
    app::ClearRunNotices();
    g_shownChoice.clear();
}

void SetShownChoiceNotice(const QString& text) { g_shownChoice = text; }

void AddShownChoiceNotice(const QString& text) {
    if (g_shownChoice.split(QStringLiteral("\r\n")).contains(text)) return;
    g_shownChoice += (g_shownChoice.isEmpty() ? QString() : QStringLiteral("\r\n")) + text;
}

QString LastYearOnlyNotice(int firstYear, int lastYear) {
    return QStringLiteral("This report shows the last year of the range only: %1 of the chosen %2 - %1.")
        .arg(lastYear)
        .arg(firstYear);
}

QStringList RunNotices() { return app::RunNotices(); }

QString RunNoticeText() {
    // Each damaged source under its own heading: the books first, then the program's files in the order met (the
    // index files are no part of the books, and are mended elsewhere); then the family's members and ownership.
    QStringList parts;
    if (!g_shownChoice.isEmpty()) parts << g_shownChoice;
    if (const QStringList books = app::BooksRunNotices(); !books.isEmpty())
        parts << QStringLiteral("The books are damaged where this report read them:\r\n") +
                     books.join(QStringLiteral("\r\n"));
    for (const QString& file : app::RunNoticeFiles())
        parts << file + QStringLiteral(" is damaged where this report read it:\r\n") +
                     app::FileRunNotices(file).join(QStringLiteral("\r\n"));
    // What a family run counts otherwise than the user may expect, as the family was keyed: no damage.
    if (const QStringList family = app::FamilyRunNotices(); !family.isEmpty())
        parts << QStringLiteral("The family's members and ownership as this report counts them:\r\n") +
                     family.join(QStringLiteral("\r\n"));
    return parts.join(QStringLiteral("\r\n\r\n"));
}

void NoteYearWithoutBalances(int entityNo, int year) {
    if (!app::InReportRun() || entityNo < 1) return;
    static quint64 run = 0;
    static QSet<QPair<int, int>> checked;
    if (run != platform::ReadCacheScope::run()) {
        run = platform::ReadCacheScope::run();
        checked.clear();
    }
    if (checked.contains({entityNo, year})) return;
    checked.insert({entityNo, year});
    // Whether the books hold a row, asked once a run for each entity and year: 1 or 0, -1 when the answer could not
    // be read (its box was shown), which says nothing of the year. The books stop at the first row they find.
    const auto holds = [](const QString& condition, const QString& table = QStringLiteral("Balances")) -> long long {
        platform::RecordSetPtr rs;
        long error = 0;
        db::ExecuteSQL(QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM ") + table + QStringLiteral(" WHERE ") +
                           condition +
                           QStringLiteral(") THEN 1 ELSE 0 END"),
                       rs, error, false);
        const long long n = error == 0 && rs && rs->isOpen() && !rs->eof() ? rs->Field(0).toLongLong() : -1;
        db::CloseRecordset(rs);
        return n;
    };
    // A year without rows lost its balances when other years hold them, or when the year holds transactions (every
    // account the books post to keeps a row a year): its figures would read .00. An entity that holds neither (new
    // books) has nothing to lose.
    const QString entity = QStringLiteral("Entity_No = ") + QString::number(entityNo);
    const QString ofYear = entity + QStringLiteral(" AND Yr = ") + QString::number(year);
    if (holds(ofYear) == 0 && (holds(entity) > 0 || holds(ofYear, QStringLiteral("Transactions")) > 0))
        AddMissingBalancesNotice(entityNo, year);
    CheckRepeatedBalancesRows(entityNo, year);
}

void NoteYearsWithoutBalances(int entityNo, const QList<int>& years) {
    if (!app::InReportRun() || entityNo < 1 || years.isEmpty()) return;
    // The years of the entity that hold a row of the table; false when the answer could not be read (its box was
    // shown), which says nothing of the years.
    const auto yearsHeld = [entityNo](const QString& table, QSet<int>& held) {
        return db::ForEachRow(QStringLiteral("SELECT DISTINCT Yr FROM ") + table + QStringLiteral(" WHERE Entity_No = ") +
                                  QString::number(entityNo),
                              [&held](const platform::RecordSetPtr& rs) { held.insert(rs->Field(0).toInt()); });
    };
    QSet<int> balances;
    if (!yearsHeld(QStringLiteral("Balances"), balances)) return;
    QList<int> without;
    for (const int year : years)
        if (!balances.contains(year)) without << year;
    if (without.isEmpty()) return;
    // As for one year: a year without rows lost its balances when other years hold them, or when it holds
    // transactions; an entity that holds neither has nothing to lose.
    QSet<int> transactions;
    if (balances.isEmpty() && !yearsHeld(QStringLiteral("Transactions"), transactions)) return;
    QList<int> lost;
    for (const int year : without)
        if (!balances.isEmpty() || transactions.contains(year)) lost << year;
    if (!lost.isEmpty()) addMissingBalances(entityNo, lost);
}

void CheckRepeatedBalancesRows(int entityNo, int year) {
    // Books whose primary key forbids two rows of one account and year are not asked (the key's columns are asked
    // once a run).
    static quint64 run = 0;
    static int keyed = -1;
    if (run != platform::ReadCacheScope::run()) {
        run = platform::ReadCacheScope::run();
        keyed = -1;
    }
    if (keyed < 0) {
        const QStringList key = db::alter::PrimaryKeyColumns(QStringLiteral("Balances"));
        keyed = !key.isEmpty() && std::all_of(key.begin(), key.end(), [](const QString& c) {
            return QStringList{QStringLiteral("Entity_No"), QStringLiteral("Account_No"), QStringLiteral("Yr")}
                .contains(c, Qt::CaseInsensitive);
        });
    }
    if (keyed) return;
    // Two rows of one account and year (a table that lost its key): one reader takes the first, another adds both,
    // so the reports disagree without a word. The run stops there with its box (Abort ends it; Retry reads the
    // books again; Ignore reads them as they are).
    platform::StepRunner runner = ledger::ModuleRunner(QStringLiteral("SQL Read Error"), [year] {
        return QStringLiteral("for balances for year:") + platform::SignedNumberText(year);
    });
    runner.step([&] {
        platform::RecordSetPtr rs;
        db::ExecuteSQLTrapped(QStringLiteral("SELECT Account_No, COUNT(*) FROM Balances WHERE Entity_No = ") +
                                  QString::number(entityNo) + QStringLiteral(" AND Yr = ") + QString::number(year) +
                                  QStringLiteral(" GROUP BY Account_No HAVING COUNT(*) > 1 ORDER BY Account_No"),
                              rs);
        ledger::requireRs(rs);
        if (rs->eof()) {
            db::CloseRecordset(rs);
            return;
        }
        const long account = static_cast<long>(ledger::NumberOf(rs->Field(0)));
        const QString rows = rs->Field(1).toString();
        db::CloseRecordset(rs);
        throw platform::RuntimeError(
            457, QStringLiteral("The %1 balances of account %2 in \"%3\" are held by %4 rows of the Balances table, "
                                "where an account has one a year: the reports would read them differently.")
                     .arg(year)
                     .arg(account)
                     .arg(db::entity::GetEntityName(static_cast<int16_t>(entityNo)).trimmed(), rows));
    });
}

bool GroupReadsBalances(int group) { return group >= 1 && group <= 12 && group != 7 && group != 9; }

QString MissingBalancesNotice(int entityNo, int year) { return missingBalancesText(trimmedEntityName(entityNo), year); }

void AddMissingBalancesNotice(int entityNo, int year) { addMissingBalances(entityNo, {year}); }

}  // namespace report
