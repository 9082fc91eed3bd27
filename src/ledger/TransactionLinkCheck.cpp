#include "ledger/TransactionLinkCheck.h"

#include <QHash>
#include <QLocale>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "app/RunNotices.h"
#include "db/EntityTable.h"
#include "db/SchemaAlter.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "ledger/LedgerValues.h"
#include "platform/ErrorBox.h"
#include "platform/NumberFormat.h"
#include "platform/ReadCacheScope.h"

namespace ledger {
namespace {

// A stored value as a box or notice shows it: NULL, a number in its shortest form, a text in quotes.
QString held(const QVariant& value) {
    if (value.isNull()) return QStringLiteral("NULL");
    if (platform::IsNumberValueType(value)) {
        if (const std::optional<double> n = platform::NumberOfValue(value))
            return QString::number(*n, 'g', QLocale::FloatingPointShortest);
        return value.toString();
    }
    return QLatin1Char('"') + value.toString().left(40) + QLatin1Char('"');
}

// A number as a key or a line number shows it: without quotes.
QString plain(const QVariant& value) {
    const QString text = held(value);
    return text.startsWith(QLatin1Char('"')) ? text.mid(1, text.size() - 2) : text;
}

// The whole number a stored value holds, within 32 bits; none for NULL, a text that is no number, a fraction or a
// number beyond 32 bits: values the readers cannot take as they were written.
std::optional<long> wholeNumber(const QVariant& value) {
    if (value.isNull()) return std::nullopt;
    const std::optional<double> n = platform::NumberOfValue(value);
    if (!n || !std::isfinite(*n) || *n != std::nearbyint(*n) || *n < -2147483648.0 || *n > 2147483647.0)
        return std::nullopt;
    return static_cast<long>(*n);
}

bool isZero(const QVariant& value) {
    if (value.isNull()) return true;
    if (!platform::IsNumberValueType(value) && value.toString().trimmed().isEmpty()) return true;
    const std::optional<double> n = platform::NumberOfValue(value);
    return n && *n == 0;
}

platform::RecordSetPtr query(const QString& sql) {
    platform::RecordSetPtr rs;
    db::ExecuteSQLTrapped(sql, rs);
    requireRs(rs);
    return rs;
}

// True when the table's primary key is made of the given columns or fewer of them, asked once a run: then no two rows
// share them.
bool keyedBy(const QString& table, const QStringList& columns) {
    static quint64 run = 0;
    static QHash<QString, QStringList> keys;
    if (run != platform::ReadCacheScope::run()) {
        run = platform::ReadCacheScope::run();
        keys.clear();
    }
    auto found = keys.find(table);
    if (found == keys.end()) found = keys.insert(table, db::alter::PrimaryKeyColumns(table));
    if (found->isEmpty()) return false;
    for (const QString& column : *found)
        if (!columns.contains(column, Qt::CaseInsensitive)) return false;
    return true;
}

struct Line {
    QVariant lineNo, disNo, pointer, account, amount;
    bool holdsAmount() const { return !isZero(account) || !isZero(amount); }
};

// What a transaction's row says of its lines' sum: its account and journal, its amount and its check number.
struct Head {
    QVariant account, journal, amount, checkNo;
};

// The sum of amount lines in cents; not readable once a line's amount holds no value (named on its own, as read as
// .00), is a text or is beyond what cents can hold.
struct Sum {
    long long cents = 0;
    bool readable = true;
    void add(const QVariant& amount) {
        const std::optional<double> n = HoldsNoValue(amount) ? std::nullopt : platform::NumberOfValue(amount);
        if (!n || !std::isfinite(*n) || std::fabs(*n) > 1e13) {
            readable = false;
            return;
        }
        cents += std::llround(*n * 100.0);
    }
};

class LinkCheck {
public:
    LinkCheck(long entity, int year)
        : entity_(entity), year_(year),
          name_(QLatin1Char('"') + db::entity::GetEntityName(static_cast<int16_t>(entity)).trimmed() +
                QLatin1Char('"')),
          where_(QStringLiteral(" WHERE Entity_No = ") + Num(entity) + QStringLiteral(" AND Yr = ") + Num(year)) {}

    void run() {
        repeatedPayees();
        netIncomeAccount();
        chains();
        numbers();
        memoPayees();
    }

private:
    QString transaction(const QVariant& number) const {
        return QStringLiteral("Transaction %1 of %2 in %3").arg(plain(number)).arg(year_).arg(name_);
    }
    QString line(const QVariant& lineNo, const QVariant& number) const {
        return QStringLiteral("Line %1 of transaction %2 of %3 in %4").arg(plain(lineNo), plain(number)).arg(year_).arg(name_);
    }
    [[noreturn]] static void stop(const QString& text) { throw platform::RuntimeError(457, text); }

    // A payee held by two rows of Payee, or a memo payee of the year by two rows of MemoPayees: the joins that bring a
    // transaction its payee give it one row for each, and the reports that read them count its amount for each.
    void repeatedPayees() const {
        if (!keyedBy(QStringLiteral("Payee"), {QStringLiteral("Entity_No"), QStringLiteral("Pay_No")})) {
            platform::RecordSetPtr rs = query(QStringLiteral("SELECT Pay_No, COUNT(*), MIN(Pay_Name), MAX(Pay_Name) FROM "
                                                             "Payee WHERE Entity_No = ") +
                                              Num(entity_) +
                                              QStringLiteral(" GROUP BY Pay_No HAVING COUNT(*) > 1 ORDER BY Pay_No"));
            if (!rs->eof())
                stop(QStringLiteral("Payee %1 of %2 is held by %3 rows of the Payee table (%4 and %5), where a payee "
                                    "has one: the reports would show its transactions under either name, or count "
                                    "them more than once.")
                         .arg(plain(rs->Field(0)), name_, plain(rs->Field(1)), held(rs->Field(2)), held(rs->Field(3))));
        }
        if (!keyedBy(QStringLiteral("MemoPayees"),
                     {QStringLiteral("Entity_No"), QStringLiteral("Yr"), QStringLiteral("Memo_Pay_No")})) {
            platform::RecordSetPtr rs = query(QStringLiteral("SELECT Memo_Pay_No, COUNT(*), MIN(Memo_Pay_Name), "
                                                             "MAX(Memo_Pay_Name) FROM MemoPayees") +
                                              where_ +
                                              QStringLiteral(" GROUP BY Memo_Pay_No HAVING COUNT(*) > 1 ORDER BY "
                                                             "Memo_Pay_No"));
            if (!rs->eof())
                stop(QStringLiteral("Memo payee %1 of %2 in %3 is held by %4 rows of the MemoPayees table (%5 and %6), "
                                    "where a memo payee has one: the reports would show its transactions under either "
                                    "name, or count them more than once.")
                         .arg(plain(rs->Field(0)))
                         .arg(year_)
                         .arg(name_, plain(rs->Field(1)), held(rs->Field(2)), held(rs->Field(3))));
        }
    }

    // Account -1 is the books' net income, worked out by the reports: it keeps no register and takes no posting. A
    // transaction or line that names it is left out by the reports that go by the account index ("not in index")
    // and listed without a name by the others.
    void netIncomeAccount() const {
        platform::RecordSetPtr rs = query(QStringLiteral("SELECT Trans_No, Journal_No, Account_No FROM Transactions") +
                                          where_ +
                                          QStringLiteral(" AND (Journal_No = -1 OR Account_No = -1) ORDER BY Trans_No"));
        if (!rs->eof()) {
            const bool journal = wholeNumber(rs->Field(1)) == -1L;
            stop(transaction(rs->Field(0)) +
                 (journal ? QStringLiteral(" was entered in account -1 (Journal_No), ")
                          : QStringLiteral(" is posted to account -1 (Account_No), ")) +
                 QStringLiteral("the books' net income, which keeps no register and takes no posting: some reports "
                                "would leave it out and others list it without an account."));
        }
        rs = query(QStringLiteral("SELECT Trans_No, Line_No FROM Distributions") + where_ +
                   QStringLiteral(" AND Account_No = -1 ORDER BY Trans_No, Line_No"));
        if (!rs->eof())
            stop(line(rs->Field(1), rs->Field(0)) +
                 QStringLiteral(" is posted to account -1 (Account_No), the books' net income, which takes no "
                                "posting: some reports would leave it out and others list it without an account."));
    }

    // The chains of the year's splits, one transaction at a time over its lines in number order. A transaction whose
    // mark reads 0 (0, or the stored -32767) has no chain: a line it holds (the first line of an investment
    // transaction) is read by the memo joins alone.
    void chains() const {
        platform::RecordSetPtr rs = query(
            QStringLiteral("SELECT d.Trans_No, d.Line_No, d.Dis_No, d.Dis_Ptr, d.Account_No, d.Amount, t.Dis_No, "
                           "t.Account_No, t.Journal_No, t.Amount, t.Check_No FROM "
                           "Distributions d INNER JOIN Transactions t ON t.Entity_No = d.Entity_No AND t.Yr = d.Yr AND "
                           "t.Trans_No = d.Trans_No WHERE d.Entity_No = ") +
            Num(entity_) + QStringLiteral(" AND d.Yr = ") + Num(year_) +
            QStringLiteral(" ORDER BY d.Trans_No, d.Line_No"));
        QString current;
        QVariant number, mark;
        Head head;
        std::map<long, Line> lines;
        std::vector<Line> strays;
        const auto check = [&] {
            if (!current.isEmpty()) chain(number, mark, lines, strays, head);
            lines.clear();
            strays.clear();
        };
        for (; !rs->eof(); rs->MoveNext()) {
            const QString key = held(rs->Field(0));
            if (key != current) {
                check();
                current = key;
                number = rs->Field(0);
                mark = rs->Field(6);
                head = {rs->Field(7), rs->Field(8), rs->Field(9), rs->Field(10)};
            }
            const Line l{rs->Field(1), rs->Field(2), rs->Field(3), rs->Field(4), rs->Field(5)};
            const std::optional<long> lineNo = wholeNumber(l.lineNo);
            if (lineNo && *lineNo >= 1 && *lineNo <= 100 && !lines.count(*lineNo)) lines.emplace(*lineNo, l);
            else strays.push_back(l);
        }
        check();
    }

    void chain(const QVariant& number, const QVariant& mark, const std::map<long, Line>& lines,
               const std::vector<Line>& strays, const Head& row) const {
        const auto holdsAmount = [](const auto& entry) { return entry.second.holdsAmount(); };
        const std::optional<long> head = wholeNumber(mark);
        if (!head) {
            if (std::any_of(lines.begin(), lines.end(), holdsAmount))
                stop(transaction(number) +
                     QStringLiteral(" holds the mark of its lines (Dis_No) %1, which is no mark, while the "
                                    "Distributions table holds its lines: some reports would read them and others "
                                    "leave their amounts out.")
                         .arg(held(mark)));
            return;
        }
        long pointer = *head == -32767 ? 0 : *head;
        if (pointer == 0) return;
        long lineNo = 1;
        QString before = QStringLiteral("its mark (Dis_No %1)").arg(*head);
        Sum lineSum;
        for (; pointer != 0; ++lineNo) {
            // A split holds lines 1 to 100: a chain that goes on past line 100 holds more lines than any split.
            if (lineNo > 100)
                stop(transaction(number) +
                     QStringLiteral(" goes on past line 100 by %1, and the Distributions table holds %2 lines of it, "
                                    "where a split holds at most 100 (Line_No 1 to 100): every report would read its "
                                    "lines wrong.")
                         .arg(before)
                         .arg(static_cast<qulonglong>(lines.size() + strays.size())));
            const auto found = lines.find(lineNo);
            if (found == lines.end())
                stop(transaction(number) +
                     QStringLiteral(" goes on to line %1 by %2, but the Distributions table holds no line %1 of it "
                                    "(deleted, renumbered or moved to another year or entity): every report would read "
                                    "its lines wrong.")
                         .arg(lineNo)
                         .arg(before));
            const Line& l = found->second;
            if (pointer < 0 && l.holdsAmount())
                stop(line(l.lineNo, number) +
                     QStringLiteral(" holds an amount (account %1, amount %2), but %3 makes it a memo line: the "
                                    "reports would leave its amount out.")
                         .arg(held(l.account), held(l.amount), before));
            if (pointer > 0 && l.holdsAmount() && !(wholeNumber(l.disNo).value_or(0) > 0))
                stop(line(l.lineNo, number) +
                     QStringLiteral(" is an amount line whose record number (Dis_No) is %1, where an amount line's is "
                                    "above 0: the reports that take a line's kind from it would leave its amount out.")
                         .arg(held(l.disNo)));
            const std::optional<long> next = wholeNumber(l.pointer);
            if (!next)
                stop(line(l.lineNo, number) +
                     QStringLiteral(" holds the pointer to the line after it (Dis_Ptr) %1, which is no pointer: the "
                                    "reports would end its lines there or read the next one wrong.")
                         .arg(held(l.pointer)));
            if (pointer > 0) lineSum.add(l.amount);
            before = QStringLiteral("line %1 (Dis_Ptr %2)").arg(lineNo).arg(*next);
            pointer = *next;
        }
        for (auto it = lines.lower_bound(lineNo); it != lines.end(); ++it)
            if (it->second.holdsAmount())
                stop(line(it->second.lineNo, number) +
                     QStringLiteral(" holds an amount, but its lines end before it at %1: the reports would leave its "
                                    "amount out.")
                         .arg(before));
        for (const Line& l : strays)
            if (l.holdsAmount())
                stop(QStringLiteral("The Distributions table holds a line of transaction %1 of %2 in %3 numbered %4 "
                                    "(Line_No), which is no line number (a whole number from 1 to 100, once a "
                                    "transaction): the reports would leave its amount out.")
                         .arg(plain(number))
                         .arg(year_)
                         .arg(name_, held(l.lineNo)));
        balance(number, row, lineSum);
    }

    // A split (the transaction's account is its journal) is its amount lines: they post its amount, as its own
    // amount holds it (a deposit's lines add to it below 0). Lines that add to another sum give one figure in the
    // reports that read the lines (the cash flows, the registers of the lines' accounts) and another in those that
    // read the transaction or the balances: named in the run's notice with both sums. Amounts that are no number are
    // the other checks' (a box or a notice of their own).
    void balance(const QVariant& number, const Head& t, const Sum& lines) const {
        const std::optional<long> journal = wholeNumber(t.journal), account = wholeNumber(t.account);
        if (!journal || !account || *journal != *account || !lines.readable || HoldsNoValue(t.amount)) return;
        const std::optional<double> amount = platform::NumberOfValue(t.amount);
        if (!amount || !std::isfinite(*amount) || std::fabs(*amount) > 1e13) return;
        const bool deposit = wholeNumber(t.checkNo).value_or(0) < 0;
        const long long amountCents = std::llround(*amount * 100.0);
        const long long linesCents = deposit ? -lines.cents : lines.cents;
        if (amountCents == linesCents) return;
        app::AddRunNotice(transaction(number) +
                          QStringLiteral(" holds the amount %1, but its amount lines add to %2%3: the reports that "
                                         "read its lines show %2 on their accounts, those that read the transaction "
                                         "%1.")
                              .arg(money(amountCents), money(linesCents),
                                   deposit ? QStringLiteral(" (a deposit, whose lines add to its amount below 0)")
                                           : QString()));
    }

    static QString money(long long cents) {
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const QString whole = english.toString(std::llabs(cents) / 100);
        return (cents < 0 ? QStringLiteral("-") : QString()) + whole + QLatin1Char('.') +
               QStringLiteral("%1").arg(std::llabs(cents) % 100, 2, 10, QLatin1Char('0'));
    }

    // A payee, check or memo number that is no whole number (NULL, and an empty memo number, are named by the year's
    // check). A text that is no number, or a number beyond 32 bits, stops every reader at the transaction with its own
    // box: the check stops there first, naming it once. An empty text or a fraction is read as a number all the same
    // (none, or the nearest): named in the run's notice, with what the reports make of it. A memo number that is a
    // fraction stops the run: the reports that join the transaction to its memo find none, those that read the memo
    // by the number read the nearest one's.
    void numbers() const {
        // (A server's text column reads '' and 'abc' as 0, within every range: their own test finds them.)
        platform::RecordSetPtr rs = query(
            QStringLiteral("SELECT Trans_No, Pay_No, Check_No, InvMemo_No FROM Transactions") + where_ +
            QStringLiteral(" AND (Pay_No <> ROUND(Pay_No) OR Pay_No > 2147483647 OR Pay_No < -2147483648 OR Check_No "
                           "<> ROUND(Check_No) OR Check_No > 2147483647 OR Check_No < -2147483648 OR InvMemo_No <> "
                           "ROUND(InvMemo_No) OR InvMemo_No > 2147483647 OR InvMemo_No < -2147483648 OR ") +
            TextNoNumberSql(QStringLiteral("Pay_No")) + QStringLiteral(" OR ") +
            TextNoNumberSql(QStringLiteral("Check_No")) + QStringLiteral(" OR ") +
            TextNoNumberSql(QStringLiteral("InvMemo_No")) + QStringLiteral(") ORDER BY Trans_No"));
        const auto unreadable = [](const QVariant& value) {
            if (isZero(value)) return false;
            const std::optional<double> n = platform::NumberOfValue(value);
            return !n || !std::isfinite(*n) || std::fabs(*n) > 2147483647.0;
        };
        for (; !rs->eof(); rs->MoveNext()) {
            const QVariant memo = rs->Field(3);
            if (!HoldsNoValue(memo) && !wholeNumber(memo))
                stop(transaction(rs->Field(0)) +
                     QStringLiteral(" holds the memo number %1, which no memo number can be (a whole number, 0 for "
                                    "none): the reports would take it with no memo, with another one, or stop at it.")
                         .arg(held(memo)));
            for (const int column : {1, 2}) {
                const QVariant value = rs->Field(column);
                if (value.isNull() || wholeNumber(value)) continue;
                const QString what = column == 1 ? QStringLiteral("payee number") : QStringLiteral("check number");
                if (unreadable(value))
                    stop(transaction(rs->Field(0)) +
                         QStringLiteral(" holds the %1 %2, which no %1 can be: every report that reads it would "
                                        "stop at it.")
                             .arg(what, held(value)));
                app::AddRunNotice(transaction(rs->Field(0)) +
                                  QStringLiteral(" holds the %1 %2, which is no %1: ").arg(what, held(value)) +
                                  (column == 1 ? QStringLiteral("the reports show it without its payee, and those "
                                                                "chosen by payee leave it out.")
                                               : QStringLiteral("the reports read it as 0, an entry without a number "
                                                                "on the charge side.")));
            }
        }
    }

    // A transaction's memo payee (Pay_No -n: memo payee n of the year) whose row is gone or holds no name: the reports
    // show "Memo Payee" for it.
    void memoPayees() const {
        platform::RecordSetPtr rs = query(
            QStringLiteral("SELECT t.Trans_No, t.Pay_No, CASE WHEN m.Memo_Pay_No IS NULL THEN 1 ELSE 0 END, "
                           "m.Memo_Pay_Name FROM Transactions t LEFT JOIN MemoPayees m ON m.Entity_No = t.Entity_No AND "
                           "m.Yr = t.Yr AND m.Memo_Pay_No = -t.Pay_No WHERE t.Entity_No = ") +
            Num(entity_) + QStringLiteral(" AND t.Yr = ") + Num(year_) +
            QStringLiteral(" AND t.Pay_No < 0 AND (m.Memo_Pay_No IS NULL OR m.Memo_Pay_Name IS NULL OR "
                           "TRIM(m.Memo_Pay_Name) = '') ORDER BY t.Trans_No"));
        for (; !rs->eof(); rs->MoveNext()) {
            const long memoPayee = -wholeNumber(rs->Field(1)).value_or(0);
            app::AddRunNotice(
                transaction(rs->Field(0)) +
                (rs->Field(2).toInt() != 0
                     ? QStringLiteral(" names memo payee %1, which the MemoPayees table of the year does not hold: the "
                                      "reports show \"Memo Payee\" for its name.")
                           .arg(memoPayee)
                     : QStringLiteral(" names memo payee %1, whose row holds no name (%2): the reports show \"Memo "
                                      "Payee\" for it.")
                           .arg(memoPayee)
                           .arg(held(rs->Field(3)))));
        }
    }

    long entity_;
    int year_;
    QString name_, where_;
};

}  // namespace

QString TextNoNumberSql(const QString& column) {
    if (db::GetDBType() != QLatin1String("MYSQL")) return QStringLiteral("1 = 0");
    return QStringLiteral("(%1 IS NOT NULL AND %2 IS NULL)").arg(column, NumberKeySql(column));
}

void CheckTransactionLinks(long entity, int year) { LinkCheck(entity, year).run(); }

}  // namespace ledger
