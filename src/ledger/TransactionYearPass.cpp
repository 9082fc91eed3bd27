#include "ledger/TransactionYearPass.h"

#include <QVariant>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "ledger/LedgerValues.h"
#include "platform/ErrorBox.h"
#include "platform/RecordSet.h"

namespace ledger {
namespace {

using Cell = platform::RecordSet::Cell;

constexpr long kPartRows = 4096;

// The whole number a cell holds as a number the books gave (an integer of SQLite, an integral value of a server's
// driver), within 32 bits: the values the readers take as they were written. None for anything else (NULL, a text, a
// real), which the pass leaves to the check's own questions.
std::optional<long> wholeAt(const platform::RecordSet& rs, int position) {
    const Cell* cell = rs.cellAt(position);
    if (!cell) return std::nullopt;
    qint64 value = 0;
    if (cell->kind == Cell::Integer) {
        value = cell->integer;
    } else if (cell->kind == Cell::Other) {
        const std::optional<QVariant> other = rs.valueAt(position);
        if (!other || other->isNull()) return std::nullopt;
        switch (other->typeId()) {
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong: value = other->toLongLong(); break;
        default: return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    if (value < -2147483648LL || value > 2147483647LL) return std::nullopt;
    return static_cast<long>(value);
}

// The amount a cell holds as a number the books gave, finite and within what cents can hold; none for anything else.
std::optional<double> amountAt(const platform::RecordSet& rs, int position) {
    const Cell* cell = rs.cellAt(position);
    if (!cell) return std::nullopt;
    double value = 0;
    if (cell->kind == Cell::Real) {
        value = cell->real;
    } else if (cell->kind == Cell::Integer) {
        value = static_cast<double>(cell->integer);
    } else if (cell->kind == Cell::Other) {
        const std::optional<QVariant> other = rs.valueAt(position);
        if (!other || other->isNull()) return std::nullopt;
        switch (other->typeId()) {
        case QMetaType::Float:
        case QMetaType::Double:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong: value = other->toDouble(); break;
        default: return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    if (!std::isfinite(value) || std::fabs(value) > 1e13) return std::nullopt;
    return value;
}

// One line of a split as the pass reads it.
struct Line {
    long disNo = 0, pointer = 0, account = 0;
    double amount = 0;
    bool holdsAmount() const { return account != 0 || amount != 0; }
};

// A transaction whose mark says it has lines, as the pass needs it for them.
struct Head {
    // The sum of the amount lines of a split entered in its own account (the journal): its amount, or for a deposit
    // (a check number below 0) its amount below 0. kNoSum for any other split.
    static constexpr qint64 kNoSum = std::numeric_limits<qint64>::min();
    qint32 number = 0, mark = 0;
    qint64 sumCents = kNoSum;
};

// Numbers met one at a time, kept sorted and once each (the journal accounts, the memo payees of the year's
// transactions): a list of the numbers met since the last sort, sorted and made unique whenever it has grown to
// twice what it held then, so that it holds no more than twice the numbers that differ, however many rows name them.
class NumberSet {
public:
    void add(long number) {
        if (!numbers_.empty() && numbers_.back() == number) return;
        const auto sorted = numbers_.begin() + static_cast<std::ptrdiff_t>(sorted_);
        if (std::binary_search(numbers_.begin(), sorted, number)) return;
        numbers_.push_back(number);
        if (numbers_.size() >= 2 * sorted_ + 64) settle();
    }
    const std::vector<long>& settled() {
        settle();
        return numbers_;
    }

private:
    void settle() {
        std::sort(numbers_.begin(), numbers_.end());
        numbers_.erase(std::unique(numbers_.begin(), numbers_.end()), numbers_.end());
        sorted_ = numbers_.size();
    }
    std::vector<long> numbers_;
    size_t sorted_ = 0;
};

class Pass {
public:
    Pass(long entity, int year, const QDate& first, const QDate& last)
        : entity_(entity), year_(year), first_(first), last_(last) {}

    YearPassAnswer run() {
        YearPassAnswer answer;
        try {
            // The tables in the order the check's own questions first read them: a damaged one (SQLite's check of
            // its pages) stops the run at the same table.
            answer.sound = first_.isValid() && last_.isValid() && readTransactions(answer.memos) && readMemos() &&
                           readAccounts() && readLines() && readMemoPayees();
        } catch (const platform::RuntimeError&) {
            answer = YearPassAnswer{};  // the check's own questions meet the failure, with their words
        }
        return answer;
    }

private:
    QString ofYear() const {
        return QStringLiteral(" WHERE Entity_No = ") + Num(entity_) + QStringLiteral(" AND Yr = ") + Num(year_);
    }

    // Every statement of the pass, each row handed to `each` until it answers false: a failure is thrown (no box),
    // and the check then asks its own questions.
    template <typename Each>
    void rows(const QString& sql, Each&& each) {
        db::StatementParts parts;
        parts.Open(sql, kPartRows);
        do {
            platform::RecordSet* rs = parts.part();
            if (!rs) return;
            for (rs->MoveFirst(); !rs->eof(); rs->MoveNext())
                if (!each(*rs)) return;
        } while (parts.Next());
    }

    // The year's memos, which the check of the investment memos reads: a seek of the key, whatever it finds.
    bool readMemos() {
        rows(QStringLiteral("SELECT COUNT(*) FROM Memos") + ofYear() + QStringLiteral(" AND Memo_No = 0"),
             [](const platform::RecordSet&) { return false; });
        return true;
    }

    // The entity's account numbers: every journal account of the year's transactions is one of them (one the entity
    // does not hold is the check's).
    bool readAccounts() {
        std::vector<long> accounts;
        rows(QStringLiteral("SELECT Account_No FROM Accounts WHERE Entity_No = ") + Num(entity_),
             [&](const platform::RecordSet& rs) {
                 if (const std::optional<long> number = wholeAt(rs, 0)) accounts.push_back(*number);
                 return true;
             });
        std::sort(accounts.begin(), accounts.end());
        const std::vector<long>& journals = journals_.settled();
        return std::includes(accounts.begin(), accounts.end(), journals.begin(), journals.end());
    }

    // The year's memo payees: every one the year's transactions name is held by rows that all hold a name (one gone,
    // or a row without a name, is the check's).
    bool readMemoPayees() {
        std::vector<long> named, unnamed;
        bool comparable = true;
        rows(QStringLiteral("SELECT Memo_Pay_No, Memo_Pay_Name FROM MemoPayees") + ofYear(),
             [&](const platform::RecordSet& rs) {
                 const std::optional<long> number = wholeAt(rs, 0);
                 if (!number) return comparable = false;  // a row whose number the pass cannot compare
                 (holdsName(rs, 1) ? named : unnamed).push_back(*number);
                 return true;
             });
        if (!comparable) return false;
        std::sort(named.begin(), named.end());
        std::sort(unnamed.begin(), unnamed.end());
        for (const long payee : memoPayees_.settled())
            if (!std::binary_search(named.begin(), named.end(), payee) ||
                std::binary_search(unnamed.begin(), unnamed.end(), payee))
                return false;
        return true;
    }

    // A name with anything but blanks (what TRIM takes away) in it.
    static bool holdsName(const platform::RecordSet& rs, int position) {
        const Cell* cell = rs.cellAt(position);
        if (cell && cell->kind == Cell::Text) {
            for (const char c : rs.textOf(*cell))
                if (c != ' ') return true;
        } else if (cell && cell->kind == Cell::Other) {
            const std::optional<QVariant> value = rs.valueAt(position);
            if (value && !value->isNull() && value->typeId() == QMetaType::QString)
                for (const QChar c : value->toString())
                    if (c != QLatin1Char(' ')) return true;
        }
        return false;
    }

    // The year's transactions in the order of their numbers. False at the first value the check would look at.
    bool readTransactions(bool& memos) {
        const QString sql =
            QStringLiteral("SELECT Trans_No, Mth, Status, Pay_No, Check_No, InvMemo_No, Amount, Journal_No, Account_No, "
                           "Dis_No, CASE WHEN Trans_Date IS NULL OR Trans_Date < ") +
            db::QuoteSqlDate(first_) + QStringLiteral(" OR Trans_Date >= ") + db::QuoteSqlDate(last_.addDays(1)) +
            QStringLiteral(" THEN 1 ELSE 0 END FROM Transactions") + ofYear() + QStringLiteral(" ORDER BY Trans_No");
        bool sound = true;
        rows(sql, [&](const platform::RecordSet& rs) { return sound = transactionSound(rs, memos); });
        return sound;
    }

    // What the check asks of a transaction's row: a month of the year, a status the program knows, an amount, a
    // payee, check and memo number that are whole numbers, a date within the year, neither account -1 (the journal
    // account and a memo payee are looked up once the transactions are read).
    bool transactionSound(const platform::RecordSet& rs, bool& memos) {
        const std::optional<long> number = wholeAt(rs, 0), month = wholeAt(rs, 1), status = wholeAt(rs, 2),
                                  payee = wholeAt(rs, 3), check = wholeAt(rs, 4), memo = wholeAt(rs, 5),
                                  journal = wholeAt(rs, 7), account = wholeAt(rs, 8), mark = wholeAt(rs, 9),
                                  outside = wholeAt(rs, 10);
        const std::optional<double> amount = amountAt(rs, 6);
        if (!number || !month || *month < 1 || *month > 12 || !status || *status < 0 || *status > 15 || !payee ||
            !check || !memo || !journal || !account || !mark || !amount || outside != 0L || *journal == -1 ||
            *account == -1)
            return false;
        // The numbers rise (the key's order): each transaction once. Kept as runs of numbers that follow each other.
        if (!numbers_.empty() && *number <= numbers_.back().last) return false;
        if (!numbers_.empty() && qint64(numbers_.back().last) + 1 == *number)
            numbers_.back().last = qint32(*number);
        else
            numbers_.push_back(Run{qint32(*number), qint32(*number)});
        journals_.add(*journal);
        if (*payee < 0) memoPayees_.add(-*payee);
        if (*memo != 0) memos = true;
        if (*mark != 0 && *mark != -32767) {
            const qint64 cents = std::llround(*amount * 100.0);
            chained_.push_back(Head{qint32(*number), qint32(*mark),
                                    *journal != *account ? Head::kNoSum : *check < 0 ? -cents : cents});
        }
        return true;
    }

    // The year's lines in the order of their transactions and numbers, a transaction's lines followed as the check
    // follows them. False at the first value the check would look at.
    bool readLines() {
        const QString sql = QStringLiteral("SELECT Trans_No, Line_No, Dis_No, Dis_Ptr, Account_No, Amount FROM "
                                           "Distributions") +
                            ofYear() + QStringLiteral(" ORDER BY Trans_No, Line_No");
        bool sound = true;
        bool started = false;
        long transaction = 0;
        rows(sql, [&](const platform::RecordSet& rs) {
            const std::optional<long> number = wholeAt(rs, 0);
            if (!number) return sound = false;
            if (!started || *number != transaction) {
                if ((started && (*number < transaction || !linesSound(transaction)))) return sound = false;
                started = true;
                transaction = *number;
                for (const int at : used_) slots_[size_t(at)] = -1;
                used_.clear();
                lines_.clear();
            }
            return sound = lineSound(rs);
        });
        if (!sound || (started && !linesSound(transaction))) return false;
        // Every split's chain was followed (each once: the transactions' numbers rise): none lacks its lines.
        return followed_ == chained_.size();
    }

    // A line of the transaction: whole numbers, an amount, no account -1, a number from 1 to 100 that no other line
    // of the transaction holds.
    bool lineSound(const platform::RecordSet& rs) {
        const std::optional<long> lineNo = wholeAt(rs, 1), disNo = wholeAt(rs, 2), pointer = wholeAt(rs, 3),
                                  account = wholeAt(rs, 4);
        const std::optional<double> amount = amountAt(rs, 5);
        if (!lineNo || *lineNo < 1 || *lineNo > 100 || !disNo || !pointer || !account || *account == -1 || !amount ||
            slots_[size_t(*lineNo)] >= 0)
            return false;
        slots_[size_t(*lineNo)] = int(lines_.size());
        used_.push_back(int(*lineNo));
        lines_.push_back(Line{*disNo, *pointer, *account, *amount});
        return true;
    }

    // The lines of one transaction, read whole: the transaction is one of the year's (the lines of a transaction
    // whose row is gone are the check's), and a split's chain is sound.
    bool linesSound(long transaction) {
        while (nextNumber_ < numbers_.size() && numbers_[nextNumber_].last < transaction) ++nextNumber_;
        if (nextNumber_ == numbers_.size() || numbers_[nextNumber_].first > transaction) return false;
        while (nextChained_ < chained_.size() && chained_[nextChained_].number < transaction) ++nextChained_;
        if (nextChained_ == chained_.size() || chained_[nextChained_].number != transaction) return true;  // no chain
        ++followed_;
        return chainSound(chained_[nextChained_]);
    }

    // The chain of a split's lines, followed as the check follows it (TransactionLinkCheck): every line the chain goes
    // on to is there, a memo line holds no amount, an amount line's record number is above 0, no line after the
    // chain's end holds an amount, and a split entered in its own account (its journal) has amount lines that add
    // to its amount.
    bool chainSound(const Head& head) const {
        long pointer = head.mark, lineNo = 1;
        long long cents = 0;
        for (; pointer != 0; ++lineNo) {
            if (lineNo > 100 || slots_[size_t(lineNo)] < 0) return false;
            const Line& line = lines_[size_t(slots_[size_t(lineNo)])];
            if (line.holdsAmount() && (pointer < 0 || line.disNo <= 0)) return false;
            if (pointer > 0) cents += std::llround(line.amount * 100.0);
            pointer = line.pointer;
        }
        for (const int at : used_)
            if (at >= lineNo && lines_[size_t(slots_[size_t(at)])].holdsAmount()) return false;
        return head.sumCents == Head::kNoSum || head.sumCents == cents;
    }

    long entity_;
    int year_;
    QDate first_, last_;
    NumberSet journals_;    // the journal accounts of the year's transactions
    NumberSet memoPayees_;  // the memo payees they name
    struct Run {
        qint32 first = 0, last = 0;
    };
    std::vector<Run> numbers_;   // the year's transactions, as runs of numbers that follow each other
    std::vector<Head> chained_;  // those whose mark says they have lines
    size_t nextNumber_ = 0, nextChained_ = 0, followed_ = 0;
    std::array<int, 101> slots_ = [] {
        std::array<int, 101> slots{};
        slots.fill(-1);
        return slots;
    }();  // the index in lines_ of each line number of the transaction, -1 for none
    std::vector<int> used_;
    std::vector<Line> lines_;
};

}  // namespace

YearPassAnswer PassOverYearTransactions(long entity, int year, const QDate& first, const QDate& last) {
    return Pass(entity, year, first, last).run();
}

}  // namespace ledger
