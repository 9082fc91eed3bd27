// The cross-report sweep of a family member's net worth and its changes where its share changes within the year: for
// each member of "Shift Family" (ShareChangeBooks.h; every member on a January year, shares changing in April, June
// and October, TARROW joining from 0 %) and WOOD of "Tarrow Holdings" (tests/support/SecondFamily.h; 100 % to June
// 2008, 80 % from July), each figure is worked out from the member's Balances rows of 2008 and its shares, never from
// another report, and checked in every report that shows it. With s(m) the share of month m (0 the beginning of the
// year; a month without a stored share counts 100 %), T(m) the net worth (the rows of the assets and liabilities),
// A(m) account 1's row and I(m) account -1's (I(0) the prior years, I(1..12) the current year to date), in stored
// signs:
//   the net worth's lines as of month m (2-8's column m, 0 the Starting Balance; 2-13, 2-17 and 2-40 as of m; the
//   "Jan 1" columns of 2-17 and 2-40 as of month 0):
//     -BEGINNING      (T(0) + A(0) - I(0)) x s(0)      -PRIOR YEARS    I(0) x s(0)
//     -CURRENT YEAR   the sum over k = 1..m of (I(k) - I(k-1)) x s(k), I(0) counting 0 there
//     account 1       -A(m) x s(m)                     CHANGES         T(m) x s(m) less the lines above
//   the changes of month m (2-7's column m, its Total the sum of the months; account 1's line also in 1-27):
//     account 1       -(A(m) - A(m-1)) x s(m)
//     CHANGES         T(m) x s(m) - T(m-1) x s(m-1) - (I(m) - I(m-1)) x s(m) - account 1's line
// A figure is right when the report shows it rounded to the dollar (a line not shown stands for 0).
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "ShareChangeBooks.h"
#include "platform/NumberFormat.h"
#include "support/SecondFamily.h"

namespace {

using namespace sharetest;

using Months = std::array<double, 13>;

// One member's rows and shares of 2008, in dollars and fractions.
struct Member {
    QString label;
    QString netWorthLabel, incomeLabel, accountOne;  // the names of accounts 0, -1 and 1
    Months share{}, netWorth{}, one{}, income{};

    double begin() const { return (netWorth[0] + one[0] - income[0]) * share[0]; }
    double prior() const { return income[0] * share[0]; }
    double current(int m) const {
        double sum = 0;
        for (int k = 1; k <= m; ++k) sum += (income[size_t(k)] - (k == 1 ? 0 : income[size_t(k - 1)])) * share[size_t(k)];
        return sum;
    }
    double oneAt(int m) const { return -one[size_t(m)] * share[size_t(m)]; }
    double changesTo(int m) const { return netWorth[size_t(m)] * share[size_t(m)] - begin() - prior() - current(m) - oneAt(m); }
    double oneOfMonth(int m) const { return -(one[size_t(m)] - one[size_t(m - 1)]) * share[size_t(m)]; }
    double changesOfMonth(int m) const {
        return netWorth[size_t(m)] * share[size_t(m)] - netWorth[size_t(m - 1)] * share[size_t(m - 1)] -
               (income[size_t(m)] - (m == 1 ? 0 : income[size_t(m - 1)])) * share[size_t(m)] - oneOfMonth(m);
    }
};

Member ReadMember(ShareBooks& books, int family, int entity) {
    Member m;
    for (const auto& row : books.rows(QStringLiteral("SELECT Entity_Abbr FROM Entity WHERE Entity_No = %1").arg(entity)))
        m.label = row[0].toString().trimmed();
    for (const auto& row : books.rows(
             QStringLiteral("SELECT Account_No, Account_Name FROM Accounts WHERE Entity_No = %1 AND Account_No BETWEEN -1 AND 1")
                 .arg(entity))) {
        const int no = row[0].toInt();
        (no == 0 ? m.netWorthLabel : no < 0 ? m.incomeLabel : m.accountOne) = row[1].toString().trimmed();
    }
    m.share.fill(1.0);
    for (const auto& row : books.rows(QStringLiteral("SELECT Mth, Allocation FROM EntityAllocation WHERE Family_No = %1 AND "
                                                     "Entity_No = %2 AND Yr = '2008'")
                                          .arg(family)
                                          .arg(entity)))
        if (row[0].toInt() >= 0 && row[0].toInt() <= 12 && !row[1].isNull()) m.share[size_t(row[0].toInt())] = row[1].toDouble() / 100;
    QStringList columns;
    for (int i = 0; i <= 12; ++i) columns << QStringLiteral("SUM(b.Balance%1)").arg(i);
    const QString sums = QStringLiteral("SELECT %1 FROM Balances b JOIN Accounts a ON a.Entity_No = b.Entity_No AND "
                                        "a.Account_No = b.Account_No WHERE b.Entity_No = %2 AND b.Yr = 2008 AND ")
                             .arg(columns.join(u','))
                             .arg(entity);
    const auto fill = [&](Months& out, const QString& where) {
        for (const auto& row : books.rows(sums + where))
            for (size_t i = 0; i <= 12; ++i) out[i] = row[i].toDouble();
    };
    fill(m.netWorth, QStringLiteral("b.Account_No > 1 AND a.Account_Code < 13000"));
    fill(m.one, QStringLiteral("b.Account_No = 1"));
    fill(m.income, QStringLiteral("b.Account_No = -1"));
    return m;
}

// The shown text against the worked-out figure; a fault names both.
void Check(QStringList& faults, const QString& where, const QString& shown, double expected) {
    std::optional<double> value;
    if (shown == QStringLiteral("(no line)"))
        value = 0.0;
    else
        value = platform::ParseRegionalNumber(shown);
    if (value && std::fabs(*value - expected) <= 0.5 + 1e-6) return;
    faults << QStringLiteral("%1: shows \"%2\", by hand %3").arg(where, shown).arg(expected, 0, 'f', 2);
}

const char* const kMonthNames[] = {"Starting Balance", "January", "February", "March", "April", "May", "June",
                                   "July", "August", "September", "October", "November", "December"};
const char* const kShortMonths[] = {"", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The net worth's lines of one member as of month m in a report, each line's amount as `amount` reads it.
void CheckNetWorthLines(QStringList& faults, const QString& where, const Member& m, int month,
                        const std::function<QString(const QString& name)>& amount, const QString& changesCaption,
                        bool startOnly = false) {
    const auto check = [&](const QString& name, double expected) {
        Check(faults, QStringLiteral("%1, %2 \"%3\"").arg(where, m.label, name), amount(name), expected);
    };
    check(m.netWorthLabel + QStringLiteral("-BEGINNING"), m.begin());
    check(m.incomeLabel + QStringLiteral("-PRIOR YEARS"), m.prior());
    if (startOnly) return;
    if (month > 0) check(m.incomeLabel + QStringLiteral("-CURRENT YEAR"), m.current(month));
    check(m.accountOne, m.oneAt(month));
    check(changesCaption, m.changesTo(month));
}

// Every report of the family that shows the quantities, for the given members; the faults found.
QStringList Sweep(ShareBooks& books, const QString& family, int familyNo, const std::vector<int>& entities,
                  const std::vector<int>& asOfMonths) {
    QStringList faults;
    std::vector<Member> members;
    for (int e : entities) members.push_back(ReadMember(books, familyNo, e));
    // 2-8, every month's column; 2-7 and 1-27, every month's changes and the year's.
    const Shown sheet12 = RunFor(books, family, 2, 8, 12);
    const Shown changes12 = RunFor(books, family, 2, 7, 12);
    const Shown cashFlow12 = RunFor(books, family, 1, 27, 12);
    for (const Member& m : members) {
        for (int month = 0; month <= 12; ++month)
            CheckNetWorthLines(faults, QStringLiteral("2-8 %1").arg(kMonthNames[month]), m, month,
                               [&](const QString& name) { return sheet12.cell(m.label, name, kMonthNames[month]); },
                               QStringLiteral("CHGS IN ACCT BALANCES"));
        double oneYear = 0, changesYear = 0;
        for (int month = 1; month <= 12; ++month) {
            const QString heading = QString::fromLatin1(kShortMonths[month]);
            Check(faults, QStringLiteral("2-7 %1, %2 \"%3\"").arg(heading, m.label, m.accountOne),
                  changes12.cell(m.label, m.accountOne, heading), m.oneOfMonth(month));
            Check(faults, QStringLiteral("2-7 %1, %2 CHANGES").arg(heading, m.label),
                  changes12.cell(m.label, QStringLiteral("CHANGES IN ACCT BALANCES"), heading), m.changesOfMonth(month));
            // The cash flow shows account 1 where it moves by cash (the draws).
            if (cashFlow12.row(m.label, m.accountOne))
                Check(faults, QStringLiteral("1-27 %1, %2 \"%3\"").arg(heading, m.label, m.accountOne),
                      cashFlow12.cell(m.label, m.accountOne, heading), m.oneOfMonth(month));
            oneYear += m.oneOfMonth(month);
            changesYear += m.changesOfMonth(month);
        }
        Check(faults, QStringLiteral("2-7 Total, %1 \"%2\"").arg(m.label, m.accountOne),
              changes12.cell(m.label, m.accountOne, QStringLiteral("Total")), oneYear);
        Check(faults, QStringLiteral("2-7 Total, %1 CHANGES").arg(m.label),
              changes12.cell(m.label, QStringLiteral("CHANGES IN ACCT BALANCES"), QStringLiteral("Total")), changesYear);
    }
    // The one-column sheets as of each month asked for, and their first day of the year.
    for (int month : asOfMonths) {
        const Shown analysis = RunFor(books, family, 2, 13, month);
        const Shown basis = RunFor(books, family, 2, 17, month);
        const Shown condition = RunFor(books, family, 2, 40, month);
        for (const Member& m : members) {
            const QString when = QStringLiteral(" as of %1").arg(kMonthNames[month]);
            const auto first = [&](const Shown& s) {
                return [&s, &m](const QString& name) { return s.first(m.label, name); };
            };
            const auto janFirst = [&](const Shown& s) {
                return [&s, &m](const QString& name) { return s.cell(m.label, name, QStringLiteral("Jan 1, 2008")); };
            };
            const QString changes = QStringLiteral("CHANGES IN ACCT BALANCES");
            CheckNetWorthLines(faults, QStringLiteral("2-13") + when, m, month, first(analysis), changes);
            CheckNetWorthLines(faults, QStringLiteral("2-17") + when, m, month, first(basis), changes);
            CheckNetWorthLines(faults, QStringLiteral("2-17 Jan 1") + when, m, 0, janFirst(basis), changes, true);
            CheckNetWorthLines(faults, QStringLiteral("2-40") + when, m, month, first(condition), changes);
            CheckNetWorthLines(faults, QStringLiteral("2-40 Jan 1") + when, m, 0, janFirst(condition), changes, true);
        }
    }
    return faults;
}

TEST(ShareChangeSweep, EachMemberOfAFamilyWhoseSharesChangeReadsTheSameInEveryReport) {
    ShareBooks books;
    books.addShiftFamily();
    const QStringList faults = Sweep(books, kShift, 4, {3, 1, 2}, {3, 4, 6, 10, 12});
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " figures differ:\n" << faults.join(u'\n').toStdString();
}

TEST(ShareChangeSweep, AMemberOfTheSecondFamilyReadsTheSameInEveryReport) {
    ShareBooks books;
    books.addSecondFamily();
    const QStringList faults = Sweep(books, test_support::kSecondFamily, 3, {3}, {6, 7, 12});
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " figures differ:\n" << faults.join(u'\n').toStdString();
}

}  // namespace
