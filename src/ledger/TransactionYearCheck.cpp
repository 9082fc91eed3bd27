#include "ledger/TransactionYearCheck.h"

#include <QHash>
#include <QLocale>
#include <QPair>
#include <QSet>
#include <QStringList>
#include <cmath>
#include <optional>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/RunNotices.h"
#include "db/BooksPagesCheck.h"
#include "db/EntityTable.h"
#include "db/SchemaAlter.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "ledger/LedgerValues.h"
#include "ledger/TransactionLinkCheck.h"
#include "ledger/TransactionYearPass.h"
#include "ledger/TransactionsTable.h"
#include "platform/NumberFormat.h"
#include "platform/ReadCacheScope.h"

namespace ledger {
namespace {

// What the run under way has checked: its year files, and the primary key columns of the tables, asked once a run.
struct RunState {
    quint64 run = 0;
    QSet<QPair<long, int>> years;
    QSet<long> entities;
    bool strays = false;  // the rows of no entity looked for
    QSet<QPair<long, int>> calendars;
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

// The months of the entity's year files: its own calendar's, since a family run reads a member that keeps another
// year while the run's calendar is the current one; the current calendar's where the stored one names no months.
QString yearFileMonths(long entity) {
    const QString months = QString::fromLatin1(app::kCalendarMonths);
    const QString own = db::entity::GetEntityCalendar(static_cast<int16_t>(entity)).left(36);
    const qsizetype start = own.size() == 36 ? months.indexOf(own.left(3)) : -1;
    if (start >= 0 && start % 3 == 0 && own == months.mid(start) + months.left(start)) return own;
    return GLOBAL.sCalendar.left(36);
}

// The calendar month and year of period p of the entity's year file `year`.
QDate monthOfYearFile(long entity, int year, int p) {
    int calendarYear = 0, month = 0;
    app::SameMonthInYear(p, yearFileMonths(entity), year, QString::fromLatin1(app::kCalendarMonths), calendarYear, month);
    return QDate(calendarYear, month, 1);
}

QDate firstDayOfYearFile(long entity, int year) { return monthOfYearFile(entity, year, 1); }

QDate lastDayOfYearFile(long entity, int year) {
    const QDate first = monthOfYearFile(entity, year, 12);
    return first.isValid() ? QDate(first.year(), first.month(), first.daysInMonth()) : QDate();
}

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

    // True when the check ran whole and found nothing: no notice, no box, no read that failed.
    bool run() {
        const qsizetype noticesBefore = app::RunNotices().size();
        // Sound books answer every question below with none: one pass over the year's rows tells them so at once.
        // Where it cannot tell, each question is asked on its own, with its own words for what it finds.
        if (keyedTables()) {
            const YearPassAnswer pass = PassOverYearTransactions(entity_, year_, firstDayOfYearFile(entity_, year_),
                                                                 lastDayOfYearFile(entity_, year_));
            if (pass.sound) {
                if (pass.memos) investmentMemos();
                return !unread_ && app::RunNotices().size() == noticesBefore;
            }
        }
        monthsAndDates();
        investmentMemos();
        // The repeats stop the run with a box: every reader would count such a transaction or line twice.
        platform::StepRunner runner = ModuleRunner(QStringLiteral("SQL Read Error"), [this] {
            return QStringLiteral("for transactions of year:") + platform::SignedNumberText(year_);
        });
        bool linksSound = false;
        runner.step([this, &linksSound] {
            // A status no reader can take stops the run here, naming the transaction, before a reader stops at it.
            if (!unreadableStatus_.isEmpty()) throw platform::RuntimeError(457, unreadableStatus_);
            repeats();
            references();
            CheckTransactionLinks(entity_, year_);
            linksSound = true;
        });
        return linksSound && !unread_ && app::RunNotices().size() == noticesBefore;
    }

private:
    // The tables keyed so that no transaction, line, payee or memo payee can be held by two rows.
    static bool keyedTables() {
        const QString entity = QStringLiteral("Entity_No"), year = QStringLiteral("Yr");
        return keyedBy(QStringLiteral("Transactions"), {entity, year, QStringLiteral("Trans_No")}) &&
               (keyedBy(QStringLiteral("Distributions"),
                        {entity, year, QStringLiteral("Trans_No"), QStringLiteral("Line_No")}) ||
                keyedBy(QStringLiteral("Distributions"), {entity, year, QStringLiteral("Dis_No")})) &&
               keyedBy(QStringLiteral("Payee"), {entity, QStringLiteral("Pay_No")}) &&
               keyedBy(QStringLiteral("MemoPayees"), {entity, year, QStringLiteral("Memo_Pay_No")});
    }

    platform::RecordSetPtr query(const QString& sql) const {
        platform::RecordSetPtr rs;
        db::ExecuteSQLTrapped(sql, rs);
        requireRs(rs);
        return rs;
    }

    void monthsAndDates() {
        const QDate first = firstDayOfYearFile(entity_, year_), last = lastDayOfYearFile(entity_, year_);
        if (!first.isValid() || !last.isValid()) {
            unread_ = true;
            return;
        }
        // One pass over the year's rows: the months, the dates, the statuses (a text is greater than any number on
        // SQLite, so an empty or other text status is caught by "> 15"; on a server, whose text column reads it as 0,
        // by its own test) and the amounts, payees and check numbers
        // that are missing (NULL, which every reader takes as .00 or none), and memo numbers of no value (NULL or an
        // empty text: no memo).
        QString sql = QStringLiteral("SELECT Trans_No, Mth, Trans_Date, Status, Amount, Pay_No, Check_No, InvMemo_No "
                                     "FROM Transactions") + where_ +
                      QStringLiteral(" AND (Mth IS NULL OR Mth < 1 OR Mth > 12 OR Status IS NULL OR Status < 0 OR "
                                     "Status > 15 OR Status <> ROUND(Status) OR ") +
                      TextNoNumberSql(QStringLiteral("Status")) + QStringLiteral(" OR ") +
                      NoValueSql(QStringLiteral("Amount")) +
                      QStringLiteral(" OR Pay_No IS NULL OR Check_No IS NULL OR ") +
                      NoValueSql(QStringLiteral("InvMemo_No")) +
                      QStringLiteral(" OR Trans_Date IS NULL OR Trans_Date < ") +
                      db::QuoteSqlDate(first) + QStringLiteral(" OR Trans_Date >= ") +
                      db::QuoteSqlDate(last.addDays(1)) + QStringLiteral(") ORDER BY Trans_No");
        platform::RecordSetPtr rs;
        try {
            rs = query(sql);
        } catch (const platform::RuntimeError&) {
            unread_ = true;
            return;  // the readers meet the books' failure themselves, with their boxes
        }
        const QString entity = entityName(entity_);
        QStringList months;
        for (; !rs->eof(); rs->MoveNext()) {
            const QString transaction = QStringLiteral("Transaction %1 of %2 in %3")
                                            .arg(storedText(rs->Field(0)))
                                            .arg(year_)
                                            .arg(entity);
            status(transaction, rs->Field(3));
            if (HoldsNoValue(rs->Field(4)))
                app::AddRunNotice(transaction + QStringLiteral(" holds no amount (%1): the reports read it as .00.")
                                                    .arg(NoValueWord(rs->Field(4))));
            if (rs->Field(5).isNull())
                app::AddRunNotice(transaction + QStringLiteral(" holds no payee number (NULL): the reports read it as "
                                                               "no payee."));
            if (rs->Field(6).isNull())
                app::AddRunNotice(transaction + QStringLiteral(" holds no check number (NULL): the reports read it as "
                                                               "none."));
            if (HoldsNoValue(rs->Field(7)))
                app::AddRunNotice(transaction + QStringLiteral(" holds no memo number (%1): the reports read it as a "
                                                               "transaction without a memo.")
                                                    .arg(NoValueWord(rs->Field(7))));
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
            // Dates on or before 1900-01-01 are the books' empty date: no date, not a date outside the year. A
            // transaction without one (NULL, a text that is no date, the empty date) shows a blank date: named.
            const QVariant stored = rs->Field(2);
            const QDate date = db::DateOfValue(stored);
            if (!date.isValid() || date <= QDate(1900, 1, 1)) {
                // One the reports leave out (status 0, or none) shows no date anywhere.
                const std::optional<double> st = rs->Field(3).isNull() ? std::nullopt
                                                                       : platform::NumberOfValue(rs->Field(3));
                if (!st || *st == 0) continue;
                app::AddRunNotice(QStringLiteral("Transaction %1 in %2 (%3) holds no date (%4): the reports show its "
                                                 "date blank, and it counts in month %5, where it is posted.")
                                      .arg(storedText(rs->Field(0)), entity)
                                      .arg(year_)
                                      .arg(stored.isNull() ? QStringLiteral("NULL")
                                                           : QLatin1Char('"') + storedText(stored) + QLatin1Char('"'))
                                      .arg(static_cast<int>(*m)));
                continue;
            }
            if (date >= first && date <= last) continue;
            const int fiscal = static_cast<int>(*m);
            const QDate monthEnd = monthOfYearFile(entity_, year_, fiscal).addMonths(1).addDays(-1);
            app::AddRunNotice(transaction +
                              QStringLiteral(" is dated %1, outside the year it is posted in (%2 to %3): it counts in "
                                             "the month it is posted in, and the returns take it as of %4, that "
                                             "month's last day.")
                                  .arg(dateText(date), dateText(first), dateText(last), dateText(monthEnd)));
        }
        db::CloseRecordset(rs);
    }

    // A memo number that names no row of the year's Memos table leaves the transaction without its memo: its text,
    // and for a trade the quantity, symbol, date and tax basis the reports take from it. Named in the run's notice.
    // The investment memos the year's transactions point to (a memo with a security symbol: a purchase or a sale):
    // a quantity or tax basis of no value (NULL, an empty text) is read as 0 by every reader, one below 0 contradicts
    // the trade (the books keep both above 0 for purchases and sales alike), and a date that no reader can hold
    // (none, a text, a date on or before 1900 or outside the years of the books' dates) is shown blank: each would
    // change a trade's quantity, price, basis or gain without a word. Named in the run's notice. A quantity or tax
    // basis that is a text or beyond what a figure can hold stops its readers with their box.
    void investmentMemos() {
        platform::RecordSetPtr rs;
        try {
            // Memo numbers that are no whole number are the link check's.
            rs = query(QStringLiteral("SELECT t.Trans_No, m.Memo_No, m.Memo_Type, m.Symbol, m.Qty, m.Tax_Basis, "
                                      "m.Inv_Date, t.InvMemo_No, CASE WHEN m.Memo_No IS NULL THEN 1 ELSE 0 END FROM "
                                      "Transactions t LEFT JOIN Memos m ON m.Entity_No = t.Entity_No AND m.Yr = t.Yr "
                                      "AND m.Memo_No = t.InvMemo_No WHERE t.Entity_No = ") +
                       Num(entity_) + QStringLiteral(" AND t.Yr = ") + Num(year_) +
                       QStringLiteral(" AND (t.InvMemo_No > 0 OR t.InvMemo_No < 0) AND t.InvMemo_No = "
                                      "ROUND(t.InvMemo_No) AND t.InvMemo_No <= 2147483647 AND t.InvMemo_No >= "
                                      "-2147483648 ORDER BY t.Trans_No"));
        } catch (const platform::RuntimeError&) {
            unread_ = true;
            return;  // the readers meet the books' failure themselves, with their boxes
        }
        const QString entity = entityName(entity_);
        for (; !rs->eof(); rs->MoveNext()) {
            // A memo number below 0 names no memo (the books number them from 1): every reader takes the
            // transaction without one, as it takes one whose memo is gone.
            const std::optional<double> memoNo = platform::NumberOfValue(rs->Field(7));
            if (rs->Field(8).toInt() != 0 || (memoNo && *memoNo < 0)) {
                app::AddRunNotice(QStringLiteral("Transaction %1 of %2 in %3 points to memo %4, which the Memos table of "
                                                 "the year does not hold: the reports take it without a memo (no text, "
                                                 "and for a purchase or a sale no quantity, symbol, date or tax "
                                                 "basis).")
                                      .arg(storedText(rs->Field(0)))
                                      .arg(year_)
                                      .arg(entity, storedText(rs->Field(7))));
                continue;
            }
            if (rs->Field(3).toString().trimmed().isEmpty()) continue;  // a plain memo: no trade
            const QString memo = QStringLiteral("The investment memo %1 of transaction %2 of %3 in %4")
                                     .arg(storedText(rs->Field(1)), storedText(rs->Field(0)))
                                     .arg(year_)
                                     .arg(entity);
            const std::optional<double> type = platform::NumberOfValue(rs->Field(2));
            const QVariant qty = rs->Field(4), basis = rs->Field(5), date = rs->Field(6);
            if (HoldsNoValue(qty))
                app::AddRunNotice(memo + QStringLiteral(" holds no quantity (%1): the reports read it as 0.")
                                             .arg(NoValueWord(qty)));
            else if (const std::optional<double> q = platform::NumberOfValue(qty); q && *q < 0)
                app::AddRunNotice(memo + QStringLiteral(" holds the quantity %1, below 0, where a purchase or a sale "
                                                        "holds one above 0: the reports show it as it is.")
                                             .arg(storedText(qty)));
            if (type && *type == 14) {
                if (HoldsNoValue(basis))
                    app::AddRunNotice(memo + QStringLiteral(" holds no tax basis (%1): the reports read it as .00.")
                                                 .arg(NoValueWord(basis)));
                else if (const std::optional<double> b = platform::NumberOfValue(basis); b && *b < 0)
                    app::AddRunNotice(memo + QStringLiteral(" holds the tax basis %1, below 0, where a sale's basis is "
                                                            "above 0: the reports take it as it is, and the sale's "
                                                            "gain with it.")
                                                 .arg(storedText(basis)));
            }
            const QDate day = HoldsNoValue(date) ? QDate() : db::DateOfValue(date);
            if (!day.isValid() || day <= QDate(1900, 1, 1) || db::DateToPackedDate(day) == 0)
                app::AddRunNotice(memo + QStringLiteral(" holds %1 as its date, which %2: the reports show the "
                                                        "memo's date blank.")
                                             .arg(HoldsNoValue(date) ? QStringLiteral("no value (") +
                                                                           NoValueWord(date) + QLatin1Char(')')
                                                                     : heldText(date),
                                                  !day.isValid() || day <= QDate(1900, 1, 1)
                                                      ? QStringLiteral("is no date")
                                                      : QStringLiteral("lies outside the years the books' dates "
                                                                       "can hold (1945 to 2043)")));
        }
        db::CloseRecordset(rs);
    }

    // A status the program knows is a whole number from 0 to 15. Any other is read as the readers read it: no status
    // (NULL, an empty text) as 0, which the reports leave out; a number outside 0 to 15 as 2 (cleared); a fraction
    // as its nearest whole number; each named in the run's notice. A text that is no number would stop every reader
    // with its box: the run stops at the check, with one box naming the transaction.
    void status(const QString& transaction, const QVariant& stored) {
        const bool missing = stored.isNull() || (!platform::IsNumberValueType(stored) && stored.toString().isEmpty());
        const std::optional<double> value = missing ? std::optional<double>(0) : platform::NumberOfValue(stored);
        if (!missing && value && *value == std::nearbyint(*value) && *value >= 0 && *value <= 15) return;
        const QString held = heldText(stored);
        if (!value) {
            // Every reader of the transaction's status would stop at it with a box of its own, naming a column and
            // no transaction: the check stops first, naming it once (the first of the year).
            if (unreadableStatus_.isEmpty())
                unreadableStatus_ = transaction + QStringLiteral(" holds the status %1, which no status can be: every "
                                                                 "report that reads it would stop at it.")
                                                      .arg(held);
            return;
        }
        const double whole = std::nearbyint(*value);
        const int read = whole < 0 || whole > 15 ? 2 : static_cast<int>(whole);
        const QString reading = read == 0 ? QStringLiteral("it reads as status 0, and the reports that read "
                                                           "transactions leave it out.")
                                          : QStringLiteral("it reads as status %1 (\"%2\").")
                                                .arg(read)
                                                .arg(ledger::transactions::TransactionStatusLetter(read));
        app::AddRunNotice(transaction + QStringLiteral(" holds the status %1, which is no status the program knows: ")
                                            .arg(held) +
                          reading);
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

    // What the readers follow from a transaction: its account, the account it was entered in, the account of each
    // line, and line 1 where the transaction's mark says it has lines. One that leads nowhere (an account that is NULL
    // or a text, a journal account the entity does not hold, a line the Distributions table does not hold) would put
    // the amount on another account (NULL reads as account 0, Net Worth) or leave it out without a word, or with a box
    // at every reader: the check stops there with one box naming it.
    void references() const {
        const QString ofTransaction = QStringLiteral(" WHERE a.Entity_No = t.Entity_No AND a.Account_No = ");
        const QString account = NumberKeySql(QStringLiteral("t.Account_No")) + QLatin1Char(')');
        const QString journal = NumberKeySql(QStringLiteral("t.Journal_No")) + QLatin1Char(')');
        const QString lineOne = QStringLiteral("SELECT 1 FROM Distributions d WHERE d.Entity_No = t.Entity_No AND "
                                               "d.Yr = t.Yr AND d.Trans_No = t.Trans_No AND d.Line_No = 1");
        platform::RecordSetPtr rs = query(
            QStringLiteral("SELECT t.Trans_No, t.Account_No, t.Journal_No, t.Dis_No, NOT EXISTS (SELECT 1 FROM "
                           "Accounts a") + ofTransaction + account + QStringLiteral(", NOT EXISTS (SELECT 1 FROM "
                           "Accounts a") + ofTransaction + journal + QStringLiteral(", (t.Dis_No <> 0 AND t.Dis_No "
                           "<> -32767 AND NOT EXISTS (") + lineOne +
            QStringLiteral(")) FROM Transactions t WHERE t.Entity_No = ") + Num(entity_) +
            QStringLiteral(" AND t.Yr = ") + Num(year_) + QStringLiteral(" AND (NOT EXISTS (SELECT 1 FROM Accounts a") +
            ofTransaction + account + QStringLiteral(" OR NOT EXISTS (SELECT 1 FROM Accounts a") + ofTransaction +
            journal + QStringLiteral(" OR (t.Dis_No <> 0 AND t.Dis_No <> -32767 AND NOT EXISTS (") + lineOne +
            QStringLiteral("))) ORDER BY t.Trans_No"));
        for (; !rs->eof(); rs->MoveNext()) {
            QString what;
            if (isTrue(rs->Field(4)) && readsAsNone(rs->Field(1)))
                what = QStringLiteral(" is posted to account %1, which is no account of the entity: every report would "
                                      "put its amount on %2 or leave it out.")
                           .arg(heldText(rs->Field(1)), whereAmountGoes(rs->Field(1)));
            else if (isTrue(rs->Field(5)))
                what = QStringLiteral(" was entered in account %1, which is no account of the entity: every report "
                                      "would put its amount on another account or leave it out.")
                           .arg(heldText(rs->Field(2)));
            else if (isTrue(rs->Field(6)))
                what = QStringLiteral(" is split into lines by its mark (Dis_No %1), but the Distributions table "
                                      "holds no line 1 of it: every report would read its lines wrong.")
                           .arg(heldText(rs->Field(3)));
            else
                continue;  // a number of no account: the readers tell it ("not in index") and leave the amount out
            throw platform::RuntimeError(457, QStringLiteral("Transaction %1 of %2 in %3")
                                                  .arg(storedText(rs->Field(0)))
                                                  .arg(year_)
                                                  .arg(entityName(entity_)) +
                                              what);
        }
        const QString lineAccount = QStringLiteral("SELECT 1 FROM Accounts a WHERE a.Entity_No = d.Entity_No AND "
                                                   "a.Account_No = ") + NumberKeySql(QStringLiteral("d.Account_No"));
        // A line without an amount (NULL, or an empty text, which the readers take as NULL) is read as .00 by every
        // reader: named in the run's notice.
        const QString noAmount = NoValueSql(QStringLiteral("d.Amount"));
        rs = query(QStringLiteral("SELECT d.Trans_No, d.Line_No, d.Account_No, CASE WHEN ") + noAmount +
                   QStringLiteral(" THEN 1 ELSE 0 END, CASE WHEN NOT EXISTS (") +
                   lineAccount + QStringLiteral(") THEN 1 ELSE 0 END, d.Amount FROM Distributions d WHERE d.Entity_No = ") +
                   Num(entity_) + QStringLiteral(" AND d.Yr = ") + Num(year_) + QStringLiteral(" AND (") + noAmount +
                   QStringLiteral(" OR NOT EXISTS (") + lineAccount + QStringLiteral(")) ORDER BY d.Trans_No, d.Line_No"));
        for (; !rs->eof(); rs->MoveNext()) {
            if (isTrue(rs->Field(3)))
                app::AddRunNotice(QStringLiteral("Line %1 of transaction %2 of %3 in %4 holds no amount (%5): the "
                                                 "reports read it as .00.")
                                      .arg(storedText(rs->Field(1)), storedText(rs->Field(0)))
                                      .arg(year_)
                                      .arg(entityName(entity_), NoValueWord(rs->Field(5))));
            if (isTrue(rs->Field(4)) && readsAsNone(rs->Field(2)))
                throw platform::RuntimeError(
                    457, QStringLiteral("Line %1 of transaction %2 of %3 in %4 is posted to account %5, which is no "
                                        "account of the entity: every report would put its amount on %6 or leave "
                                        "it out.")
                             .arg(storedText(rs->Field(1)), storedText(rs->Field(0)))
                             .arg(year_)
                             .arg(entityName(entity_), heldText(rs->Field(2)), whereAmountGoes(rs->Field(2))));
        }
        // An amount line whose transaction the Transactions table does not hold (its row deleted, the lines left):
        // every reader takes a transaction's lines through the transaction, so the line's amount drops out of its
        // account's activity without a word. Named in the run's notice. A memo line left so (no account, no amount)
        // changes no figure and is passed over.
        rs = query(QStringLiteral("SELECT d.Trans_No, d.Line_No FROM Distributions d WHERE d.Entity_No = ") +
                   Num(entity_) + QStringLiteral(" AND d.Yr = ") + Num(year_) +
                   QStringLiteral(" AND d.Line_No > 0 AND (d.Account_No <> 0 OR d.Amount <> 0) AND NOT EXISTS (SELECT "
                                  "1 FROM Transactions t WHERE t.Entity_No = d.Entity_No AND t.Yr = d.Yr AND "
                                  "t.Trans_No = d.Trans_No) ORDER BY d.Trans_No, d.Line_No"));
        // One notice a transaction, naming its lines.
        QString transaction;
        QStringList lines;
        const auto name = [&] {
            if (lines.isEmpty()) return;
            const QString numbers = app::JoinedList(lines);
            const bool one = lines.size() == 1;
            app::AddRunNotice(QStringLiteral("%1 %2 of transaction %3 of %4 in %5 %6 held by the Distributions table, "
                                             "but the Transactions table holds no transaction %3 of %4: the reports, "
                                             "which read a transaction's lines through it, leave %7 out.")
                                  .arg(one ? QStringLiteral("Line") : QStringLiteral("Lines"), numbers, transaction)
                                  .arg(year_)
                                  .arg(entityName(entity_), one ? QStringLiteral("is") : QStringLiteral("are"),
                                       one ? QStringLiteral("it") : QStringLiteral("them")));
            lines.clear();
        };
        for (; !rs->eof(); rs->MoveNext()) {
            const QString number = storedText(rs->Field(0));
            if (number != transaction) {
                name();
                transaction = number;
            }
            lines << storedText(rs->Field(1));
        }
        name();
    }

    // An account that is no whole number (NULL, an empty text, a text, a fraction) reads as account 0, Net Worth,
    // or as the nearest account, or stops a reader at every row; a whole number of no account is told by the readers
    // themselves ("not in index").
    static bool readsAsNone(const QVariant& value) {
        const std::optional<double> n = platform::NumberOfValue(value);
        return !n || !std::isfinite(*n) || *n != std::nearbyint(*n);
    }

    // Where the readers put the amount of an account that is no whole number: a fraction on the account it rounds
    // to, anything else on account 0.
    static QString whereAmountGoes(const QVariant& account) {
        return platform::NumberOfValue(account) ? QStringLiteral("the account it rounds to")
                                                : QStringLiteral("account 0");
    }

    static bool isTrue(const QVariant& value) {
        const std::optional<double> n = platform::NumberOfValue(value);
        return n && *n != 0;
    }

public:
    // A stored value as a notice shows it: NULL, a number as it is, a text in quotes.
    static QString heldText(const QVariant& value) {
        if (value.isNull()) return QStringLiteral("NULL");
        if (platform::IsNumberValueType(value)) return storedText(value);
        return QLatin1Char('"') + storedText(value) + QLatin1Char('"');
    }

private:
    long entity_;
    int year_;
    QString where_;
    bool unread_ = false;  // a part of the check could not read the books
    QString unreadableStatus_;  // the stop's text for the first status that no reader can take, or empty
};

// A stored key value as a notice names it: a number in its shortest form (1e+300, 99999999999), a text in quotes.
QString storedKeyText(const QVariant& value) {
    if (platform::IsNumberValueType(value))
        if (const std::optional<double> n = platform::NumberOfValue(value))
            return QString::number(*n, 'g', QLocale::FloatingPointShortest);
    return Check::heldText(value);
}

// The rows of an entity's transactions and lines stored for a year that is no year (a text, NULL, a number below
// 1000 or beyond 9999: -1, 1e300): no year file reads them, so every report would leave them out without a word.
// Named in the run's notice, once a run for each entity. The conditions are ranges of the key's columns, so sound
// books cost the reading of the key alone. True when both tables were read and hold no such row.
bool noteRowsOfNoYear(long entity) {
    const QString noYear = QStringLiteral(" AND (Yr IS NULL OR Yr < 1000 OR Yr > 9999)");
    const QString name = entityName(entity);
    const auto yearText = storedKeyText;
    int found = 0;
    const auto rowsOf = [&found](const QString& sql, const auto& each) {
        return db::ForEachRow(sql, [&](const platform::RecordSetPtr& rs) {
            ++found;
            each(rs);
        });
    };
    const bool read = rowsOf(QStringLiteral("SELECT Trans_No, Yr FROM Transactions WHERE Entity_No = ") + Num(entity) + noYear +
               QStringLiteral(" ORDER BY Trans_No"),
           [&](const platform::RecordSetPtr& rs) {
               app::AddRunNotice(QStringLiteral("Transaction %1 in %2 is stored for the year %3, which is no year: the "
                                                "reports leave it out.")
                                     .arg(storedText(rs->Field(0)), name, yearText(rs->Field(1))));
           });
    const bool linesRead =
        rowsOf(QStringLiteral("SELECT Trans_No, Line_No, Yr FROM Distributions WHERE Entity_No = ") + Num(entity) +
                   noYear + QStringLiteral(" ORDER BY Trans_No, Line_No"),
               [&](const platform::RecordSetPtr& rs) {
                   app::AddRunNotice(QStringLiteral("Line %1 of transaction %2 in %3 is stored for the year %4, which "
                                                    "is no year: the reports leave it out.")
                                         .arg(storedText(rs->Field(1)), storedText(rs->Field(0)), name,
                                              yearText(rs->Field(2))));
               });
    return read && linesRead && found == 0;
}

// The ranges between two whole numbers from 1 to 32767 that hold a table's entity numbers that are fractions (2.5),
// as conditions on Entity_No. Found by stepping over the distinct values of the key's first column from the lowest
// up, one seek of the key a value, so that sound books cost one seek an entity. (A server's integer column holds no
// fraction: there the steps meet the entities' numbers alone.) `read` is cleared when a step could not be read.
QStringList fractionRanges(const QString& table, bool& read) {
    QStringList ranges;
    QString from = QStringLiteral("Entity_No >= 1");
    for (;;) {
        std::optional<double> value;
        read &= db::ForEachRow(QStringLiteral("SELECT Entity_No FROM ") + table + QStringLiteral(" WHERE ") + from +
                           QStringLiteral(" AND Entity_No <= 32767 ORDER BY Entity_No LIMIT 1"),
                       [&](const platform::RecordSetPtr& rs) { value = platform::NumberOfValue(rs->Field(0)); });
        if (!value || !std::isfinite(*value)) break;
        const double whole = std::floor(*value);
        if (*value == whole) {
            from = QStringLiteral("Entity_No > ") + QString::number(whole, 'f', 0);
            continue;
        }
        ranges << QStringLiteral("(Entity_No > %1 AND Entity_No < %2)")
                      .arg(QString::number(whole, 'f', 0), QString::number(whole + 1, 'f', 0));
        from = QStringLiteral("Entity_No >= ") + QString::number(whole + 1, 'f', 0);
    }
    return ranges;
}

// The rows of the transactions and lines whose entity is no entity number (NULL, a text, a number below 1 or beyond
// the entities' numbers, or a fraction: -1, 0.5, 2.5, 1e300): no entity reads them, so its reports would leave them
// out without a word. Named in the run's notice, once a run, whichever entity the run reads (the row cannot say
// whose it was). The conditions are ranges of the key's first column (a text sorts after every number), so sound
// books cost the reading of the key's ends and one seek an entity alone. True when both tables were read and hold
// no such row.
bool noteRowsOfNoEntity() {
    bool read = true;
    int found = 0;
    const auto noEntity = [&read](const QString& table) {
        QString condition = QStringLiteral(" WHERE Entity_No IS NULL OR Entity_No < 1 OR Entity_No > 32767");
        for (const QString& range : fractionRanges(table, read)) condition += QStringLiteral(" OR ") + range;
        return condition;
    };
    const auto shown = storedKeyText;
    const auto rowsOf = [&](const QString& sql, const auto& each) {
        read &= db::ForEachRow(sql, [&](const platform::RecordSetPtr& rs) {
            ++found;
            each(rs);
        });
    };
    rowsOf(QStringLiteral("SELECT Trans_No, Yr, Entity_No FROM Transactions") + noEntity(QStringLiteral("Transactions")) +
               QStringLiteral(" ORDER BY Yr, Trans_No"),
           [&](const platform::RecordSetPtr& rs) {
               app::AddRunNotice(QStringLiteral("Transaction %1 of %2 is stored for the entity %3, which is no entity "
                                                "number: the reports of its entity leave it out.")
                                     .arg(storedText(rs->Field(0)), shown(rs->Field(1)), shown(rs->Field(2))));
           });
    rowsOf(QStringLiteral("SELECT Trans_No, Line_No, Yr, Entity_No FROM Distributions") +
               noEntity(QStringLiteral("Distributions")) +
               QStringLiteral(" ORDER BY Yr, Trans_No, Line_No"),
           [&](const platform::RecordSetPtr& rs) {
               app::AddRunNotice(QStringLiteral("Line %1 of transaction %2 of %3 is stored for the entity %4, which is "
                                                "no entity number: the reports of its entity leave it out.")
                                     .arg(storedText(rs->Field(1)), storedText(rs->Field(0)), shown(rs->Field(2)),
                                          shown(rs->Field(3))));
           });
    return read && found == 0;
}

}  // namespace

QDate FirstDayOfYearFile() {
    const QDate date(app::YrCalNormalFromMonth(1), app::CalMonthFromFiscalMonth(1), 1);
    return date;
}

QDate LastDayOfYearFile() {
    const QDate first(app::YrCalNormalFromMonth(12), app::CalMonthFromFiscalMonth(12), 1);
    return first.isValid() ? QDate(first.year(), first.month(), first.daysInMonth()) : QDate();
}

void NoteTransactionsOutsideCalendar(long entity, int year) {
    if (!app::InReportRun() || entity < 1 || year <= 0 || app::CalMonthFromFiscalMonth(1) == 1) return;
    RunState& s = state();
    const QPair<long, int> key(entity, year);
    if (s.calendars.contains(key)) return;
    s.calendars.insert(key);
    const QDate first = FirstDayOfYearFile(), last = LastDayOfYearFile();
    if (!first.isValid() || !last.isValid()) return;
    // Dates on or before 1900-01-01 are the books' empty date, and a transaction without a date is in no year: only
    // the dated ones count, each on both sides of the year.
    const QString outside = QStringLiteral("(Trans_Date < ") + db::QuoteSqlDate(first) +
                            QStringLiteral(" OR Trans_Date >= ") + db::QuoteSqlDate(last.addDays(1)) +
                            QStringLiteral(")");
    const QString dated = QStringLiteral(" AND Trans_Date >= ") + db::QuoteSqlDate(QDate(1900, 1, 2));
    platform::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL(QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN ") + outside +
                       QStringLiteral(" THEN 1 ELSE 0 END), MIN(CASE WHEN ") + outside +
                       QStringLiteral(" THEN Trans_Date END), MAX(CASE WHEN ") + outside +
                       QStringLiteral(" THEN Trans_Date END) FROM Transactions WHERE Entity_No = ") + Num(entity) +
                       QStringLiteral(" AND Yr = ") + Num(year) + dated,
                   rs, error, false);
    // An answer that could not be read says nothing of the calendar (its box was shown; the readers meet the
    // failure again with theirs).
    if (error != 0 || !rs || !rs->isOpen() || rs->eof()) {
        db::CloseRecordset(rs);
        return;
    }
    const long long all = rs->Field(0).toLongLong(), count = rs->Field(1).toLongLong();
    const QDate from = db::DateOfValue(rs->Field(2)), to = db::DateOfValue(rs->Field(3));
    db::CloseRecordset(rs);
    if (count <= 0) return;
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const auto month = [&english](const QDate& date) {
        return english.monthName(date.month()) + QLatin1Char(' ') + QString::number(date.year());
    };
    QString dates;
    if (from.isValid() && to.isValid())
        dates = from == to ? QStringLiteral(" (on %1)").arg(dateText(from))
                           : QStringLiteral(" (from %1 to %2)").arg(dateText(from), dateText(to));
    app::AddRunNotice(QStringLiteral("The calendar of %1 makes the books' year %2 run from %3 to %4, but %5 of the "
                                     "year's %6 dated transactions %7 dated outside it%8: the calendar may not be the "
                                     "one the books were kept by, and the reports that read only balances show the "
                                     "books' figures under its months.")
                          .arg(entityName(entity))
                          .arg(year)
                          .arg(month(first), month(last), english.toString(count), english.toString(all),
                               count == 1 ? QStringLiteral("is") : QStringLiteral("are"), dates));
}

void CheckYearTransactions() {
    if (!app::InReportRun() || GLOBAL.IEntityNo < 1 || GLOBAL.IYear <= 0) return;
    RunState& s = state();
    const QPair<long, int> key(GLOBAL.IEntityNo, GLOBAL.IYear);
    // The checks below read every key of the books, of the entity, or every row of the year, which a report of one
    // account or of the balances would otherwise not: a check that found nothing is remembered for the books file as
    // it is (and the year's calendar it was made by), so that later runs on unchanged books make it no more. One
    // that names something is made again at every run.
    const QString passed = QStringLiteral("passed");
    QString stamp;
    if (!s.strays) {
        s.strays = true;
        stamp = db::SettledBooksStamp();
        const QString fact = QStringLiteral("rows of no entity none");
        if (db::RememberedBooksFact(stamp, fact) != passed && noteRowsOfNoEntity())
            db::RememberBooksFact(stamp, fact, passed);
    }
    if (!s.entities.contains(key.first)) {
        s.entities.insert(key.first);
        if (stamp.isEmpty()) stamp = db::SettledBooksStamp();
        const QString fact = QStringLiteral("rows of no year of entity %1 none").arg(key.first);
        if (db::RememberedBooksFact(stamp, fact) != passed && noteRowsOfNoYear(key.first))
            db::RememberBooksFact(stamp, fact, passed);
    }
    if (s.years.contains(key)) return;
    s.years.insert(key);
    if (stamp.isEmpty()) stamp = db::SettledBooksStamp();
    const QString fact = QStringLiteral("transactions of entity %1 year %2 from %3 to %4 sound")
                             .arg(key.first)
                             .arg(key.second)
                             .arg(firstDayOfYearFile(key.first, key.second).toString(Qt::ISODate),
                                  lastDayOfYearFile(key.first, key.second).toString(Qt::ISODate));
    if (db::RememberedBooksFact(stamp, fact) == passed) return;
    if (Check(key.first, key.second).run()) db::RememberBooksFact(stamp, fact, passed);
}

}  // namespace ledger
