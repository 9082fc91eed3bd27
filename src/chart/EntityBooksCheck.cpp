#include "chart/EntityBooksCheck.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cmath>
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "app/CommonArea.h"
#include "app/RunNotices.h"
#include "chart/AccountIndexTable.h"
#include "chart/ChartGroupsTable.h"
#include "chart/ChartIndexTable.h"
#include "chart/ChartTableSupport.h"
#include "chart/PayeeIndexTable.h"
#include "db/BooksPagesCheck.h"
#include "db/EntityTable.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "ledger/AccountsTable.h"
#include "platform/NumberFormat.h"
#include "platform/ReadCacheScope.h"
#include "platform/RecordSet.h"

namespace chart {
namespace {

struct EntityReadings {
    bool checked = false;
    QString refusal;  // the box that stops every step of the entity, "" when none
    std::optional<std::vector<int32_t>> accounts, payees;
    std::optional<ChartIndexReading> chart;
};

// What the run under way found, by entity; started afresh by every run.
struct RunState {
    quint64 run = 0;
    bool waited = false;  // the one wait of the run for a writer of an index
    QHash<int, EntityReadings> entities;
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

const EntityReadings* current() {
    if (!app::InReportRun()) return nullptr;
    const RunState& s = state();
    const auto found = s.entities.constFind(GLOBAL.IEntityNo);
    return found == s.entities.constEnd() ? nullptr : &*found;
}

// True when the rows (in Index_No order) are a header holding n and entries numbered 1 to n.
template <typename Row, typename IndexOf, typename CountOf>
bool inOrder(const std::vector<Row>& rows, IndexOf indexOf, CountOf countOf) {
    if (rows.empty()) return true;  // no index at all: nothing out of order (the accounts it leaves out are named)
    if (indexOf(rows.front()) != 0 || countOf(rows.front()) != static_cast<long>(rows.size()) - 1) return false;
    for (size_t i = 0; i < rows.size(); ++i)
        if (indexOf(rows[i]) != static_cast<long>(i)) return false;
    return true;
}

// The entries of rows read in their stored order: those numbered above 0 as numbered, then those below 0.
template <typename Row, typename IndexOf>
std::vector<Row> storedOrder(const std::vector<Row>& rows, IndexOf indexOf) {
    std::vector<Row> entries;
    for (const Row& r : rows)
        if (indexOf(r) > 0) entries.push_back(r);
    for (const Row& r : rows)
        if (indexOf(r) < 0) entries.push_back(r);
    return entries;
}

// Reads rows through read(); when they are out of order and the run has not waited yet, waits once for a writer
// that may be renumbering the index and reads them again from the books.
template <typename Read, typename Sound>
auto readIndex(Read read, Sound sound) {
    auto rows = read();
    RunState& s = state();
    if (!sound(rows) && !s.waited) {
        s.waited = true;
        WaitBeforeReload(1);
        platform::ReadCacheScope::forget();
        rows = read();
    }
    return rows;
}

// A stored Account_Code is an account code when it reads as a whole number from 0 to 39,999 (a number, or a text
// that is one). Its range is the account's class.
bool isAccountCode(std::optional<double> code) {
    return code && std::isfinite(*code) && *code == std::floor(*code) && *code >= 0 && *code <= 39999;
}

// The tables whose rows title a report's lines by a name: each with its key, its name column and what a row is.
struct NamedTable {
    const char* table;
    const char* key;
    const char* name;
    const char* what;
};
constexpr NamedTable kNamedTables[] = {{"Accounts", "Account_No", "Account_Name", "account"},
                                       {"COA", "Group_No", "Group_Name", "chart group"},
                                       {"Payee", "Pay_No", "Pay_Name", "payee"}};

// The rows of the entity whose name column holds no name (NULL, an empty text or blanks): a line of a report titled
// by nothing but its number (" (2)"). By the table's key column, in its order.
std::vector<long> rowsWithoutName(const QString& table, const QString& keyColumn, const QString& nameColumn) {
    std::vector<long> keys;
    platform::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL(QStringLiteral("SELECT %1 FROM %2 WHERE Entity_No = %3 AND (%4 IS NULL OR TRIM(%4) = '') ORDER BY %1")
                       .arg(keyColumn, table, QString::number(GLOBAL.IEntityNo), nameColumn),
                   rs, error, false);
    for (; error == 0 && rs && rs->isOpen() && !rs->eof(); rs->MoveNext())
        keys.push_back(long(platform::NumberOfValue(rs->Field(0)).value_or(0)));
    db::CloseRecordset(rs);
    return keys;
}

// The payees of the Payee table that an index can hold (numbered 1 and up), by number, with their names; none when
// the table could not be read (the readers meet that failure with their own boxes).
std::optional<std::map<long, QString>> PayeeNumbers() {
    std::map<long, QString> payees;
    platform::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL(QStringLiteral("SELECT Pay_No, Pay_Name FROM Payee WHERE Entity_No = ") +
                       QString::number(GLOBAL.IEntityNo) +
                       QStringLiteral(" ORDER BY Pay_No"),
                   rs, error, false);
    const bool read = error == 0 && rs && rs->isOpen();
    if (read)
        for (; !rs->eof(); rs->MoveNext()) {
            const std::optional<double> n = platform::NumberOfValue(rs->Field(0));
            if (n && *n == std::nearbyint(*n) && *n >= 1 && *n <= 2147483647.0)
                payees.emplace(long(*n), rs->Field(1).toString().trimmed());
        }
    db::CloseRecordset(rs);
    if (!read) return std::nullopt;
    return payees;
}

// The payee index's entries as stored (NULL, a text, a fraction as they are), by line.
std::map<long, QVariant> StoredPayeeEntries() {
    std::map<long, QVariant> entries;
    platform::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL(QStringLiteral("SELECT Index_No, Pay_No FROM PayeeIdx WHERE Entity_No = ") +
                       QString::number(GLOBAL.IEntityNo) + QStringLiteral(" ORDER BY Index_No"),
                   rs, error, false);
    if (error == 0 && rs && rs->isOpen())
        for (; !rs->eof(); rs->MoveNext()) {
            const std::optional<double> n = platform::NumberOfValue(rs->Field(0));
            if (n && *n == std::nearbyint(*n) && std::fabs(*n) < 2147483647.0)
                entries.emplace(long(*n), rs->Field(1));
        }
    db::CloseRecordset(rs);
    return entries;
}

class Check {
public:
    // strangeCodes: the accounts whose code is no account code, as the pass over the accounts' numbers found them.
    explicit Check(std::vector<ledger::accounts::StoredAccountCode> strangeCodes)
        : entity_(QStringLiteral("\"") + db::entity::GetEntityName(int16_t(GLOBAL.IEntityNo)).trimmed() +
                  QStringLiteral("\"")),
          strangeCodes_(std::move(strangeCodes)) {}

    void run(EntityReadings& out) {
        accounts(out);
        accountIndex(out);
        chartIndex(out);
        payeeIndex(out);
        names();
    }

private:
    // "account 2 "First Harbor Checking"" for a known account, the number alone for one the books do not hold.
    QString label(long number) const {
        const auto found = names_.find(number);
        if (found == names_.end()) return QString::number(number);
        return QStringLiteral("account ") + QString::number(number) +
               (found->second.isEmpty() ? QString() : QStringLiteral(" \"") + found->second + QStringLiteral("\""));
    }
    QString labels(const std::vector<long>& numbers) const {
        QStringList texts;
        for (long n : numbers) texts << label(n);
        return joined(texts);
    }
    static QString joined(const QStringList& texts, int shown = 5) {
        QStringList parts = texts.mid(0, shown);
        if (texts.size() > shown) parts << QStringLiteral("%1 more").arg(texts.size() - shown);
        if (parts.size() < 2) return parts.value(0);
        const QString last = parts.takeLast();
        return parts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    }
    static QString numbers(const std::vector<long>& values) {
        QStringList texts;
        for (long v : values) texts << QString::number(v);
        return joined(texts);
    }
    void notice(const QString& text) const { app::AddRunNotice(text); }
    // What a column holds, for a box: "nothing" for NULL, a text quoted, a number as written.
    static QString storedText(const QVariant& value) {
        if (value.isNull()) return QStringLiteral("nothing");
        if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray)
            return QLatin1Char('"') + value.toString().left(40) + QLatin1Char('"');
        if (value.typeId() == QMetaType::Double) return QString::number(value.toDouble(), 'g', 17);
        return value.toString();
    }

    void accounts(EntityReadings& out) {
        std::vector<long> repeated, below;
        QStringList badCodes;
        for (const ledger::accounts::AccountNumberName& a : ledger::accounts::ACTSQLNumbersAndNames()) {
            if (names_.count(a.number)) {
                if (repeated.empty() || repeated.back() != a.number) repeated.push_back(a.number);
                continue;
            }
            names_[a.number] = a.name;
            if (a.number < -1) below.push_back(a.number);
            if (a.number >= 1) indexable_.push_back(a.number);
        }
        for (const ledger::accounts::StoredAccountCode& c : strangeCodes_)
            badCodes << label(c.number) + QStringLiteral(" holds ") + storedText(c.code);
        // The code is the account's class: an asset, a liability, equity, income or an expense, its place in every
        // statement and the sign of its balances. No reading can give a damaged one back.
        if (!badCodes.isEmpty())
            out.refusal = QStringLiteral("The Accounts table of ") + entity_ + QStringLiteral(": ") + joined(badCodes) +
                          QStringLiteral(" as its account code, which is no account code (a whole number from 0 to "
                                         "39,999 that gives the account's class).\r\nCorrect the account in the chart "
                                         "of accounts.\r\nThe report was not run.");
        if (!repeated.empty())
            notice(entity_ + QStringLiteral(" holds ") + labels(repeated) +
                   QStringLiteral(" in more than one row of its Accounts table: the first row is read."));
        if (!below.empty())
            notice(entity_ + QStringLiteral(" holds ") + labels(below) +
                   QStringLiteral(", numbered below -1, where no account of the books can be: the reports leave it "
                                  "out."));
        // The suite keeps the accounts -1 (net income) and 0 (net worth) in every entity's books: an entity without a
        // row at all has lost its accounts, and its reports come out empty.
        if (names_.empty()) notice(entity_ + QStringLiteral(" holds no accounts: its reports have nothing to show."));
    }

    bool isAccount(long number) const { return names_.count(number) != 0; }

    void accountIndex(EntityReadings& out) {
        using Row = account_index::IndexRowValues;
        const auto indexOf = [](const Row& r) { return long(r.indexNo); };
        const auto countOf = [](const Row& r) { return long(r.number); };
        const auto sound = [&](const std::vector<Row>& rows) { return inOrder(rows, indexOf, countOf); };
        const std::vector<Row> rows = readIndex([] { return account_index::ACTIDXSQLRows(); }, sound);
        const bool ordered = sound(rows);
        const std::vector<Row> entries = ordered ? std::vector<Row>(rows.empty() ? rows.end() : rows.begin() + 1, rows.end())
                                                 : storedOrder(rows, indexOf);
        std::vector<int32_t> reading{0};
        std::vector<long> strangers, repeats, leftOut;
        std::set<long> held;
        for (const Row& e : entries) {
            if (!isAccount(e.number)) {
                strangers.push_back(e.number);
            } else if (!held.insert(e.number).second) {
                repeats.push_back(e.number);
            } else {
                reading.push_back(e.number);
            }
        }
        for (long number : indexable_)
            if (!held.count(number)) {
                leftOut.push_back(number);
                reading.push_back(int32_t(number));
            }
        if (ordered && strangers.empty() && repeats.empty() && leftOut.empty()) return;
        reading[0] = int32_t(reading.size() - 1);
        out.accounts = std::move(reading);
        const QString index = QStringLiteral("The account index of ") + entity_;
        if (!ordered) notice(index + QStringLiteral(" is out of order: its accounts are read in their stored order."));
        if (!strangers.empty())
            notice(index + QStringLiteral(" holds ") + numbers(strangers) +
                   QStringLiteral(", which no account of the books has: passed over."));
        if (!repeats.empty())
            notice(index + QStringLiteral(" holds ") + labels(repeats) + QStringLiteral(" more than once: read once."));
        if (!leftOut.empty())
            notice(index + QStringLiteral(" leaves out ") + labels(leftOut) +
                   QStringLiteral(": read after the accounts it holds."));
    }

    void chartIndex(EntityReadings& out) {
        using Row = chart_index::COAIdxRow;
        const auto indexOf = [](const Row& r) { return long(r.indexNo); };
        const auto countOf = [](const Row& r) { return long(r.code); };
        const auto sound = [&](const std::vector<Row>& rows) { return inOrder(rows, indexOf, countOf); };
        const std::vector<Row> rows = readIndex([] { return chart_index::GRPIDXSQLRows(); }, sound);
        const bool ordered = sound(rows);
        const std::vector<Row> entries = ordered ? std::vector<Row>(rows.empty() ? rows.end() : rows.begin() + 1, rows.end())
                                                 : storedOrder(rows, indexOf);
        const QString chart = QStringLiteral("The chart of accounts of ") + entity_;
        if (!ordered) {
            ChartIndexReading r;
            Row header;
            if (!rows.empty() && rows.front().indexNo == 0) header = rows.front();
            header.code = int32_t(entries.size());
            auto put = [&r](const Row& e) {
                r.code.push_back(e.code);
                r.rec.push_back(e.groupNo);
                r.type.push_back(ToInteger(e.type));
                r.tax.push_back(ToInteger(e.tax));
                r.pass.push_back(ToInteger(e.pass));
            };
            put(header);
            for (const Row& e : entries) put(e);
            out.chart = std::move(r);
            notice(chart + QStringLiteral(" is out of order: its lines are read in their stored order."));
        }
        // Groups: the headings of table COA.
        std::map<long, QString> groups;
        std::map<long, QStringList> repeatedGroups;
        QStringList strangeGroupCodes;  // groups whose code is no account code
        platform::RecordSetPtr rs;
        bool found = false;
        chart_groups::GRPSQLRangeExist(rs, found);
        while (found) {
            int32_t groupNo = 0, code = 0;
            QString name;
            int16_t type = 0, format = 0, tax = 0;
            const QVariant storedCode =
                rs && rs->isOpen() && !rs->eof() ? rs->Field(QStringLiteral("Account_Code")) : QVariant(0);
            chart_groups::GRPSQLReadNext(rs, groupNo, code, name, type, format, tax, found);
            if (!found) break;
            if (!isAccountCode(platform::NumberOfValue(storedCode)))
                strangeGroupCodes << QStringLiteral("group ") + QString::number(groupNo) +
                                         (name.trimmed().isEmpty() ? QString() : QString(QStringLiteral(" \"") + name.trimmed() + u'"')) +
                                         QStringLiteral(" ") + storedText(storedCode);
            if (groups.count(groupNo)) repeatedGroups[groupNo] << name.trimmed();
            else groups[groupNo] = name.trimmed();
        }
        chart_groups::GRPSQLCloseRS(rs);
        // A group held by two rows of COA (a table that lost its key): the readers of its heading take one row or
        // the other, so the same heading reads differently from report to report.
        for (const auto& [number, names] : repeatedGroups) {
            QStringList shown{QStringLiteral("\"") + groups[number] + QStringLiteral("\"")};
            for (const QString& other : names) shown << QStringLiteral("\"") + other + QStringLiteral("\"");
            notice(chart + QStringLiteral(" holds group ") + QString::number(number) + QStringLiteral(" in ") +
                   QString::number(shown.size()) + QStringLiteral(" rows of its COA table (") + joined(shown) +
                   QStringLiteral("), where a group has one: its heading may show any of these names."));
        }

        std::vector<long> strangers, missingGroups;
        std::set<long> placedAccounts, placedGroups;
        QStringList strangeCodes;  // lines whose code is no account code, and so gives them no class
        for (const Row& e : entries)
            if (!isAccountCode(double(e.code)))
                strangeCodes << QStringLiteral("line ") + QString::number(e.indexNo) + QStringLiteral(" the code ") +
                                    QString::number(e.code);
        for (const Row& e : entries) {
            if (e.type > 3) {
                if (isAccount(e.groupNo)) placedAccounts.insert(e.groupNo);
                else strangers.push_back(e.groupNo);
            } else if (e.type >= 1) {
                if (groups.count(e.groupNo)) placedGroups.insert(e.groupNo);
                else missingGroups.push_back(e.groupNo);
            }
        }
        std::vector<long> unplaced;
        for (long number : indexable_)
            if (!placedAccounts.count(number)) unplaced.push_back(number);
        QStringList unplacedGroups;
        for (const auto& [number, name] : groups)
            if (!placedGroups.count(number))
                unplacedGroups << QStringLiteral("group ") + QString::number(number) +
                                      (name.isEmpty() ? QString() : QStringLiteral(" \"") + name + QStringLiteral("\""));
        if (!unplaced.empty())
            notice(chart + QStringLiteral(" has no line for ") + labels(unplaced) +
                   QStringLiteral(": the reports that walk the chart leave ") +
                   (unplaced.size() == 1 ? QStringLiteral("it") : QStringLiteral("them")) + QStringLiteral(" out."));
        if (!strangers.empty())
            notice(chart + QStringLiteral(" has a line for ") + numbers(strangers) +
                   QStringLiteral(", which no account of the books has: it adds nothing."));
        if (!missingGroups.empty())
            notice(chart + QStringLiteral(" names group ") + numbers(missingGroups) +
                   QStringLiteral(", which its groups do not hold: the heading is empty."));
        if (!unplacedGroups.isEmpty())
            notice(chart + QStringLiteral(" does not place ") + joined(unplacedGroups) +
                   QStringLiteral(": no heading shows it."));
        if (!strangeGroupCodes.isEmpty())
            notice(chart + QStringLiteral(" gives ") + joined(strangeGroupCodes) +
                   QStringLiteral(" as its code in its COA table, which is no account code (a whole number from 0 to "
                                  "39,999 that gives the group's class): the chart reports may nest it under another "
                                  "group."));
        if (!strangeCodes.isEmpty())
            notice(chart + QStringLiteral(" gives ") + joined(strangeCodes) +
                   QStringLiteral(", which is no account code (a whole number from 0 to 39,999 that gives the line's "
                                  "class): the reports that walk the chart may show the line in another class or "
                                  "leave it out."));
    }

    // An entry names its payee by the number (the readers take it without its sign). One that is no payee number
    // (NULL, an empty text, 0, a fraction) is passed over, a payee named twice is read once, and then a payee the
    // index leaves out is read after those it holds, so that every report that lists payees, and a run for the
    // payee, finds it.
    void payeeIndex(EntityReadings& out) {
        using Row = std::pair<int32_t, int32_t>;
        const auto indexOf = [](const Row& r) { return long(r.first); };
        const auto countOf = [](const Row& r) { return long(r.second); };
        const auto sound = [&](const std::vector<Row>& rows) { return inOrder(rows, indexOf, countOf); };
        const std::vector<Row> rows = readIndex([] { return payee_index::PAYIDXSQLRows(); }, sound);
        const bool ordered = sound(rows);
        const std::vector<Row> entries = ordered ? std::vector<Row>(rows.empty() ? rows.end() : rows.begin() + 1, rows.end())
                                                 : storedOrder(rows, indexOf);
        const std::map<long, QVariant> stored = StoredPayeeEntries();
        std::vector<int32_t> reading{0};
        QStringList strangers;
        std::vector<long> repeats, leftOut;
        std::set<long> held;
        for (const Row& e : entries) {
            const auto raw = stored.find(e.first);
            const QVariant value = raw == stored.end() ? QVariant(e.second) : raw->second;
            const std::optional<double> n = value.isNull() ? std::nullopt : platform::NumberOfValue(value);
            const long number = std::labs(long(e.second));
            // A whole number of a payee that is gone stays: the readers name the payee missing where they meet it.
            if (!n || *n != std::nearbyint(*n) || *n == 0 || std::fabs(*n) != double(number))
                strangers << (value.isNull() ? QStringLiteral("NULL") : storedText(value)) +
                                 QStringLiteral(" at line ") + QString::number(e.first);
            else if (!held.insert(number).second)
                repeats.push_back(number);
            else
                reading.push_back(e.second);
        }
        // A payee the index leaves out where a damaged entry stands in its place, or where the index is out of order
        // (an entry's row gone, or held under no entity or line number, so that the readers do not find it), is read
        // after the others; a sound index that merely lacks a payee is the readers' to tell ("not in index").
        // The Payee table is read only then (sound books, and books without payees, are not asked).
        const bool damaged = !ordered || !strangers.isEmpty() || !repeats.empty();
        std::map<long, QString> payees;
        if (damaged) payees = PayeeNumbers().value_or(std::map<long, QString>{});
        if (damaged)
            for (const auto& [number, name] : payees)
                if (!held.count(number)) {
                    leftOut.push_back(number);
                    reading.push_back(int32_t(number));
                }
        if (ordered && strangers.isEmpty() && repeats.empty() && leftOut.empty()) return;
        reading[0] = int32_t(reading.size() - 1);
        out.payees = std::move(reading);
        const QString index = QStringLiteral("The payee index of ") + entity_;
        const auto payeeLabels = [&payees](const std::vector<long>& numbers) {
            QStringList texts;
            for (long n : numbers) {
                const auto found = payees.find(n);
                const QString name = found == payees.end() ? QString() : found->second;
                texts << QStringLiteral("payee ") + QString::number(n) +
                             (name.isEmpty() ? QString() : QStringLiteral(" \"") + name + QStringLiteral("\""));
            }
            return joined(texts);
        };
        if (!ordered)
            notice(index + QStringLiteral(" is out of order: its payees are read in their stored order."));
        if (!strangers.isEmpty())
            notice(index + QStringLiteral(" holds ") + joined(strangers) +
                   QStringLiteral(" as a payee number (Pay_No), which is no payee number: passed over."));
        if (!repeats.empty())
            notice(index + QStringLiteral(" holds ") + payeeLabels(repeats) +
                   QStringLiteral(" more than once: read once."));
        if (!leftOut.empty())
            notice(index + QStringLiteral(" leaves out ") + payeeLabels(leftOut) +
                   QStringLiteral(": read after the payees it holds."));
    }

    // Accounts, chart groups and payees without a name: their lines are titled by nothing but a number.
    void names() const {
        for (const NamedTable& k : kNamedTables) {
            const std::vector<long> keys =
                rowsWithoutName(QLatin1String(k.table), QLatin1String(k.key), QLatin1String(k.name));
            if (keys.empty()) continue;
            notice(entity_ + QStringLiteral(" holds %1 %2 without a name in its %3 table (%4 holds nothing): its "
                                            "lines show no name.")
                                 .arg(QLatin1String(k.what), numbers(keys), QLatin1String(k.table),
                                      QLatin1String(k.name)));
        }
    }

    QString entity_;
    std::vector<ledger::accounts::StoredAccountCode> strangeCodes_;
    std::map<long, QString> names_;  // every account of the Accounts table, the first row of a repeated one
    std::vector<long> indexable_;    // the accounts an index holds: numbers 1 and up, in order
};

// Whether the check would find nothing: the same reads (the indexes through the loaders' own statements, whose
// rows the run's read cache then hands to the loaders) with the accounts' numbers alone, each number looked up in
// sorted tables instead of sets. Only when something is off does the full check read the names and say what.
class SoundBooks {
public:
    bool operator()() {
        // In Account_No order; the codes checked while the rows pass.
        accounts_ = ledger::accounts::ACTSQLNumbersCheckingCodes(isAccountCode, strangeCodes_);
        if (!strangeCodes_.empty() || accounts_.empty() || accounts_.front() < -1) return false;
        if (std::adjacent_find(accounts_.begin(), accounts_.end()) != accounts_.end()) return false;
        firstIndexable_ = size_t(std::lower_bound(accounts_.begin(), accounts_.end(), 1L) - accounts_.begin());
        return accountIndex() && chartIndex() && payeeIndex() && named();
    }
    // The accounts (-1 and up) whose code is no account code, in number order.
    std::vector<ledger::accounts::StoredAccountCode>& strangeCodes() { return strangeCodes_; }

private:
    // The position of an account of the books, or -1.
    long find(long number) const {
        const auto at = std::lower_bound(accounts_.begin(), accounts_.end(), number);
        return at != accounts_.end() && *at == number ? long(at - accounts_.begin()) : -1;
    }
    size_t indexable() const { return accounts_.size() - firstIndexable_; }

    // Every entry an account of 1 and up, none twice, none left out.
    bool accountIndex() const {
        using Row = account_index::IndexRowValues;
        const std::vector<Row> rows = account_index::ACTIDXSQLRows();
        if (!inOrder(rows, [](const Row& r) { return long(r.indexNo); }, [](const Row& r) { return long(r.number); }))
            return false;
        if (rows.empty()) return indexable() == 0;
        std::vector<char> held(accounts_.size(), 0);
        for (size_t i = 1; i < rows.size(); ++i) {
            const long at = rows[i].number >= 1 ? find(rows[i].number) : -1;
            if (at < 0 || held[size_t(at)]) return false;
            held[size_t(at)] = 1;
        }
        return rows.size() - 1 == indexable();
    }

    // Every account line for an account, every account of 1 and up placed; every group line for a group of the
    // chart, every group placed.
    bool chartIndex() const {
        using Row = chart_index::COAIdxRow;
        const std::vector<Row> rows = chart_index::GRPIDXSQLRows();
        if (!inOrder(rows, [](const Row& r) { return long(r.indexNo); }, [](const Row& r) { return long(r.code); }))
            return false;
        // The groups' numbers alone, from the rows the full check and the report read (the same statement).
        static const platform::ColumnList groupColumn({QStringLiteral("Group_No"), QStringLiteral("Account_Code")});
        std::vector<long> groups;
        bool codes = true;  // every group's code an account code
        platform::RecordSetPtr rs;
        bool found = false;
        chart_groups::GRPSQLRangeExist(rs, found);
        if (found && rs && rs->isOpen()) {
            const std::vector<int>& at = rs->columnPositions(groupColumn);
            for (; !rs->eof(); rs->MoveNext()) {
                groups.push_back(db::FieldLongAt(rs, at[0], groupColumn.names().front()));
                if (at[1] >= 0 && !isAccountCode(platform::NumberOfValue(rs->Field(at[1])))) codes = false;
            }
        }
        chart_groups::GRPSQLCloseRS(rs);
        if (!codes) return false;  // the full check names it
        std::sort(groups.begin(), groups.end());
        if (std::adjacent_find(groups.begin(), groups.end()) != groups.end()) return false;  // a group held twice
        std::vector<char> placedAccounts(accounts_.size(), 0), placedGroups(groups.size(), 0);
        for (size_t i = rows.empty() ? 0 : 1; i < rows.size(); ++i) {
            const Row& e = rows[i];
            if (e.code < 0 || e.code > 39999) return false;  // no account code: the full check names it
            if (e.type > 3) {
                const long at = find(e.groupNo);
                if (at < 0) return false;
                placedAccounts[size_t(at)] = 1;
            } else if (e.type >= 1) {
                const auto at = std::lower_bound(groups.begin(), groups.end(), long(e.groupNo));
                if (at == groups.end() || *at != e.groupNo) return false;
                placedGroups[size_t(at - groups.begin())] = 1;
            }
        }
        return std::all_of(placedAccounts.begin() + long(firstIndexable_), placedAccounts.end(),
                           [](char placed) { return placed != 0; }) &&
               std::all_of(placedGroups.begin(), placedGroups.end(), [](char placed) { return placed != 0; });
    }

    // Every account, chart group and payee with a name.
    static bool named() {
        return std::all_of(std::begin(kNamedTables), std::end(kNamedTables), [](const NamedTable& k) {
            return rowsWithoutName(QLatin1String(k.table), QLatin1String(k.key), QLatin1String(k.name)).empty();
        });
    }

    // In order, no entry 0 and no payee twice (the numbers as the loader reads them: a damaged entry reads as 0 or as
    // another payee's number, and so as one of these).
    bool payeeIndex() const {
        using Row = std::pair<int32_t, int32_t>;
        const std::vector<Row> rows = payee_index::PAYIDXSQLRows();
        if (!inOrder(rows, [](const Row& r) { return long(r.first); }, [](const Row& r) { return long(r.second); }))
            return false;
        std::vector<long> numbers;
        for (size_t i = rows.empty() ? 0 : 1; i < rows.size(); ++i) {
            if (rows[i].second == 0) return false;
            numbers.push_back(std::labs(long(rows[i].second)));
        }
        std::sort(numbers.begin(), numbers.end());
        if (std::adjacent_find(numbers.begin(), numbers.end()) != numbers.end()) return false;
        return true;
    }

    std::vector<long> accounts_;  // every account of the books, in order (no repeats: those are damage)
    std::vector<ledger::accounts::StoredAccountCode> strangeCodes_;
    size_t firstIndexable_ = 0;    // the position of the first account numbered 1 and up
};

}  // namespace

void CheckEntityBooks() {
    if (!app::InReportRun() || GLOBAL.IEntityNo < 1) return;
    EntityReadings& readings = state().entities[GLOBAL.IEntityNo];
    if (readings.checked) return;
    readings.checked = true;
    // Sound books, as nearly all are, are read at the cost of their numbers; only damaged ones are read again with
    // the accounts' names, to name each damage and read a damaged index as it stands. Books found sound are
    // remembered so for the books file as it is: a later run on the unchanged file reads nothing for the check.
    const QString stamp = db::SettledBooksStamp();
    const QString fact = QStringLiteral("accounts and indexes of entity %1 sound").arg(GLOBAL.IEntityNo);
    const QString passed = QStringLiteral("passed");
    if (db::RememberedBooksFact(stamp, fact) == passed) return;
    SoundBooks sound;
    if (sound()) {
        db::RememberBooksFact(stamp, fact, passed);
        return;
    }
    Check(std::move(sound.strangeCodes())).run(readings);
}

QString EntityBooksRefusal() {
    const EntityReadings* r = current();
    return r ? r->refusal : QString();
}

const std::vector<int32_t>* RunAccountIndexReading() {
    const EntityReadings* r = current();
    return r && r->accounts ? &*r->accounts : nullptr;
}

const std::vector<int32_t>* RunPayeeIndexReading() {
    const EntityReadings* r = current();
    return r && r->payees ? &*r->payees : nullptr;
}

const ChartIndexReading* RunChartIndexReading() {
    const EntityReadings* r = current();
    return r && r->chart ? &*r->chart : nullptr;
}

}  // namespace chart
