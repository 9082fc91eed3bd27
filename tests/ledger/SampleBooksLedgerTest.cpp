// The modules over the sample books (figures in data/sample/README.md).
#include <gtest/gtest.h>

#include "app/Progress.h"

#include <cmath>

#include "LedgerFixture.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "generator/SampleBooks.h"
#include "ledger/AccountsTable.h"
#include "ledger/BalancesTable.h"
#include "ledger/DistributionsTable.h"
#include "ledger/TransactionsTable.h"

using ledgertest::LedgerBook;
using platform::Backend;

namespace {

// Each test runs once per backend, on a freshly built book that WriteSampleBooks fills while the
// fixture is constructed. The ledger calls take their entity, and in part their year, from GLOBAL,
// so a test chooses its books by setting those fields.
class SampleLedger : public testing::TestWithParam<Backend> {
protected:
    // GLOBAL outlives a single test and one test below leaves the entity at 3, so entity and year
    // are set again before each one.
    void SetUp() override {
        LEDGER_REQUIRE_BOOK(book);
        GLOBAL.IEntityNo = 1;
        GLOBAL.IYear = 2006;
    }
    // Reads the first field of the first row, so the statement must yield a row. The COUNT and SUM
    // queries used here do, even when nothing matches.
    double sqlNumber(const QString& sql) {
        platform::RecordSetPtr rs;
        long error = 0;
        db::ExecuteSQL(sql, rs, error);
        return ledger::NumberOf(rs->Field(0));
    }
    LedgerBook book{GetParam(), [](QSqlDatabase db) { books::WriteSampleBooks(db); }};
};

TEST_P(SampleLedger, ClosingBalancesOfTheHousehold2006) {
    platform::RecordSetPtr rs;
    int found = 0;
    ledger::balances::BALSQLRangeExist(rs, 2006, found);
    QMap<long, double> closing;
    while (found) {
        long account = 0;
        ledger::Periods bal{}, bud{}, cost{}, tax{}, qty{}, price{};
        ledger::PeriodDates dates{};
        double payment = 0;
        ledger::balances::BALSQLReadNext(rs, account, 3, 12, 12, bal, bud, payment, cost, tax, qty, price, dates, found);
        // The read that runs past the last row clears found, and its zeroed arrays must not be
        // stored as an account's balance.
        if (found) closing[account] = bal[12];
    }
    ledger::balances::BALSQLCloseRS(rs);
    // Amounts are whole cents, so they compare exactly as doubles. value() gives 0 for an account
    // the walk did not return, which fails against each of these nonzero figures.
    EXPECT_EQ(closing.value(2), 2204221);       // First Harbor Checking 22,042.21
    EXPECT_EQ(closing.value(6), -80281);        // Harbor Visa -802.81
    EXPECT_EQ(closing.value(7), -27656159);     // Alder Lane Mortgage -276,561.59
    EXPECT_EQ(closing.value(27), 1670647);      // Mortgage Interest 16,706.47
    EXPECT_EQ(closing.value(10), -9000000);     // Salary - Hollis
    QString name;
    ledger::accounts::ACTSQLReadName(45, name);
    EXPECT_EQ(name, "Meridian Balanced Fund - Jan 2006");
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
}

TEST_P(SampleLedger, TransactionsWithLinesAddUpToTheStoredAmounts) {
    platform::RecordSetPtr rs;
    int found = 0;
    ledger::transactions::TRNSQLMonthRangeExistWithDis(1, 12, 0, 0, rs, found);
    ASSERT_EQ(found, -1);
    double transactions = 0, lines = 0;
    long count = 0, previous = -1;
    while (!rs->eof()) {
        ledger::transactions::TransactionFields t;
        ledger::transactions::TRNSQLReadFromRS(rs, t, found, -1);
        // The join repeats a transaction's row for each of its lines, so the amount is added only
        // when the number changes: three lines add the amount once and three line amounts. This
        // relies on the rows of one transaction being adjacent.
        if (t.transNo != previous) {
            transactions += t.amount;
            ++count;
            previous = t.transNo;
        }
        lines += ledger::Cents(db::GetFieldDouble("d_Amount", rs));
        rs->MoveNext();
    }
    ledger::transactions::TRNSQLCloseRS(rs);
    EXPECT_EQ(count, sqlNumber("SELECT COUNT(*) FROM Transactions WHERE Entity_No = 1 AND Yr = 2006"));
    // A sum of decimal amounts times 100 can land a fraction off a whole number, so it is rounded
    // to cents before the exact comparison.
    EXPECT_EQ(transactions, std::nearbyint(100 * sqlNumber("SELECT SUM(Amount) FROM Transactions WHERE Entity_No = "
                                                           "1 AND Yr = 2006")));
    EXPECT_EQ(lines, std::nearbyint(100 * sqlNumber("SELECT SUM(Amount) FROM Distributions WHERE Entity_No = 1 AND "
                                                    "Yr = 2006 AND Line_No > 0")));
}

TEST_P(SampleLedger, TwelveMonthInitialisationCopiesEachAccountsSingleValues) {
    // Blanks columns in the first, a middle and the last period, so the comparisons below can only
    // hold if the initialisation writes them again.
    book.exec({"UPDATE Balances SET Cost0 = NULL, Cost6 = NULL, Tax3 = NULL, Qty12 = NULL"});
    // Clears the progress of earlier runs, so that the 100 percent checked below comes from this
    // one.
    app::ResetProgressForTests();
    // The walk ends on entity 3; the caller's entity 1 must come back.
    GLOBAL.IEntityNo = 1;
    ledger::balances::Init12MonthALInfo();
    EXPECT_EQ(GLOBAL.IEntityNo, 1);
    const QStringList boxes = ledgertest::TakeBoxes(book.ui());
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_EQ(boxes.last(), "New 12 month A/L Info amounts have been initialized.");
    // The progress ran to the last account and the window is closed.
    EXPECT_EQ(app::State().LastPercent, 100);
    EXPECT_EQ(app::CurrentProgressWindow(), nullptr);
    // Every account of every entity and listed year: the cost columns equal the account's cost basis (cents),
    // zero for income and expense accounts.
    int checked = 0;
    // The account and balance reads follow GLOBAL.IEntityNo, so it moves along with the loop.
    for (int entity = 1; entity <= 3; ++entity) {
        GLOBAL.IEntityNo = entity;
        platform::RecordSetPtr rs;
        int found = 0;
        ledger::accounts::ACTSQLRangeExist(rs, found, 0, 0);
        while (found) {
            long number = 0, code = 0;
            QString name, desc;
            ledger::CheckNumbers checks{};
            ledger::DateWords dates{};
            ledger::AccountAmounts amounts{};
            int fmt = 0, cashFlow = 0;
            ledger::accounts::ACTSQLReadNext(rs, number, name, code, checks, dates, amounts, desc, fmt, cashFlow, found);
            if (!found) break;
            for (int year : {2006, 2007, 2008}) {
                // An account without a balance row for the year has nothing to compare and is not
                // counted.
                if (sqlNumber(QString("SELECT COUNT(*) FROM Balances WHERE Entity_No = %1 AND Account_No = %2 AND Yr "
                                      "= %3").arg(entity).arg(number).arg(year)) == 0)
                    continue;
                ledger::Periods bal{}, bud{}, cost{}, tax{}, qty{}, price{};
                ledger::PeriodDates evalDates{};
                double payment = 0;
                ledger::balances::BALSQLReadALInfo(number, 4, year, bal, bud, payment, cost, tax, qty, price, evalDates);
                // Codes up to 19999 are balance sheet accounts: code 11000 expects its own cost,
                // tax basis, quantity and date in all 13 periods, code 25000 expects zeros.
                const bool sheet = code <= 19999;
                for (int i = 0; i <= 12; ++i) {
                    EXPECT_EQ(cost[i], sheet ? amounts[5] : 0) << entity << "/" << number << "/" << year << "/" << i;
                    EXPECT_EQ(tax[i], sheet ? amounts[0] : 0);
                    EXPECT_EQ(qty[i], sheet ? amounts[3] : 0);
                    EXPECT_EQ(evalDates[i], sheet ? dates[1] : 0);
                }
                ++checked;
            }
        }
        ledger::accounts::ACTSQLCloseRS(rs);
    }
    // Without this count the test would pass even if the loops found no accounts or balance rows.
    EXPECT_GT(checked, 100);
    EXPECT_EQ(GLOBAL.IEntityNo, 3);
}

// A year of the list past the 16-bit width is reported and passed over: 67543 wrapped would be 2007.
TEST_P(SampleLedger, InitialisationReportsAYearPastSixteenBits) {
    // The bad year stands between valid ones, and 67543 - 65536 = 2007 is itself in the list, so a
    // wrapped value would pass for a real year.
    book.exec({"UPDATE Entity SET Year_List = '2008|67543|2007|2006' WHERE Entity_No = 2"});
    ledger::balances::Init12MonthALInfo();
    const QStringList boxes = ledgertest::TakeBoxes(book.ui());
    QStringList invalid = boxes.filter("Year invalid");
    ASSERT_FALSE(invalid.isEmpty());
    // The same year may be reported more than once; only the distinct text matters.
    invalid.removeDuplicates();
    EXPECT_EQ(invalid, QStringList{"Year invalid in the year list: 67543"});
    EXPECT_EQ(boxes.last(), "New 12 month A/L Info amounts have been initialized.");
}

TEST_P(SampleLedger, InitialisationWithoutAccountsStillEndsWithItsMessage) {
    book.exec({"DELETE FROM Accounts"});
    ledger::balances::Init12MonthALInfo();
    // Comparing the whole list also shows that no other box appears when there is nothing to walk.
    EXPECT_EQ(ledgertest::TakeBoxes(book.ui()), QStringList{"New 12 month A/L Info amounts have been initialized."});
}

INSTANTIATE_TEST_SUITE_P(Backends, SampleLedger, testing::Values(Backend::Access, Backend::MySql),
                         ledgertest::BackendName);

}  // namespace
