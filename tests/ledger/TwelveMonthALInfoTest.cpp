// Rebuilding the 12-month cost, tax basis and quantity of investment accounts from their purchases and sales, on
// books worked out by hand (entity 3, year 2004, asset accounts with code 600):
//   1300 "Fund": stored Cost/Tax 1,000.00 and Qty 20 in every period, balances 1,000; a purchase of 10 units for
//        500.00 in month 3 (memo 40, type 7) and one of 1 unit for 100.00 in month 7 (memo 43).
//        Period 5, factor 1: months 5, 4, 3 rebuild to 1,000.00 / 20 units, months 2..0 to 500.00 / 10 units.
//   1301 "Fund Two": sold 2004-06-15, everything stored 0; a sale on the sold date in month 6 (basis 300.00, 5
//        units) and one in month 4 dated 2004-04-10 (basis 100.00, 2 units). Period 6: months 6..4 rebuild to 0,
//        months 3..0 to 100.00 / 2 units (the sale on the sold date is not undone).
//   1302 "Old Fund_S#": sold 2004-04-20, no movements, balances 0, stored 700.00 / 7 units everywhere. Period 12:
//        months 12 down to the sold month keep 700.00; the months before it are 0.
#include <gtest/gtest.h>

#include "LedgerFixture.h"
#include "ledger/TwelveMonthALInfo.h"

using ledgertest::LedgerBook;
using platform::Backend;
using namespace ledger;

namespace {

QStringList FundBook() {
    QStringList s;
    const QString acc = QStringLiteral(
        "INSERT INTO Accounts (Entity_No, Account_No, Account_Name, Account_Code, Date_Sold) VALUES ");
    s << acc + "(3, 1300, 'Fund', 600, NULL)" << acc + "(3, 1301, 'Fund Two', 600, '2004-06-15')"
      << acc + "(3, 1302, 'Old Fund_S#', 600, '2004-04-20')";
    auto balances = [](int account, const QString& amount, const QString& qty, const QString& balance) {
        QStringList cols = {"Entity_No", "Account_No", "Yr"}, vals = {"3", QString::number(account), "2004"};
        for (int i = 0; i <= 12; ++i) {
            cols << QStringLiteral("Cost%1").arg(i) << QStringLiteral("Tax%1").arg(i) << QStringLiteral("Qty%1").arg(i)
                 << QStringLiteral("Balance%1").arg(i);
            vals << amount << amount << qty << balance;
        }
        return "INSERT INTO Balances (" + cols.join(",") + ") VALUES (" + vals.join(",") + ")";
    };
    s << balances(1300, "1000", "20", "1000") << balances(1301, "0", "0", "0") << balances(1302, "700", "7", "0");
    const QString trn = QStringLiteral(
        "INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Journal_No, Pay_No, Status, Amount, Account_No, "
        "Dis_No, InvMemo_No) VALUES ");
    const QString dis = QStringLiteral(
        "INSERT INTO Distributions (Entity_No, Dis_No, Yr, Trans_No, Line_No, Account_No, Amount, Dis_Ptr) VALUES ");
    const QString mem = QStringLiteral(
        "INSERT INTO Memos (Entity_No, Memo_No, Yr, Memos, Inv_Date, Qty, Memo_Type, Tax_Basis, Memo_Ptr) VALUES ");
    // trans, month, memo, memo type, date, qty, basis, account, line amount
    struct M {
        int trans, month, memo, type;
        const char* date;
        const char* qty;
        const char* basis;
        int account;
        const char* amount;
    } moves[] = {
        {10, 3, 40, 7, "'2004-03-05'", "10", "0", 1300, "500"},
        {11, 7, 43, 7, "'2004-07-05'", "1", "0", 1300, "100"},
        {12, 6, 41, 14, "'2004-06-15'", "5", "300", 1301, "-300"},
        {13, 4, 42, 14, "'2004-04-10'", "2", "100", 1301, "-100"},
    };
    for (const M& m : moves) {
        s << trn + QStringLiteral("(3, %1, 2004, %2, 102, 0, 4, 0, 102, 1, %3)").arg(m.trans).arg(m.month).arg(m.memo)
          << dis + QStringLiteral("(3, 1, 2004, %1, 1, %2, %3, 0)").arg(m.trans).arg(m.account).arg(m.amount)
          << mem + QStringLiteral("(3, %1, 2004, 'lot', %2, %3, %4, %5, 0)")
                       .arg(m.memo)
                       .arg(m.date, m.qty)
                       .arg(m.type)
                       .arg(m.basis);
    }
    return s;
}

void setCalendar(const QString& calendar, int lastMonthDays) {
    GLOBAL.sCalendar = calendar;
    GLOBAL.IMonthDays[12] = lastMonthDays;
}

class TwelveMonth : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        LEDGER_REQUIRE_BOOK(book);
        book.exec(FundBook());
        GLOBAL.IEntityNo = 3;
        GLOBAL.IYear = 2004;
        setCalendar("JanFebMarAprMayJunJulAugSepOctNovDec2004", 31);
        book.ui().clearShown();
    }
    struct Result {
        Series storedCost{}, storedTax{}, storedQty{}, cost{}, tax{}, qty{};
        int16_t differs = 9;
    };
    Result compute(long account, int period) {
        Result r;
        r.cost.fill(-7);
        r.tax.fill(-7);
        r.qty.fill(-7);
        Compute12MonthALInfo(account, 2004, 0, period, 1.0, r.storedCost, r.storedTax, r.storedQty, r.cost, r.tax,
                             r.qty, r.differs);
        return r;
    }
    LedgerBook book{GetParam()};
};

TEST_P(TwelveMonth, MovementsAreSummedPerMonth) {
    Series cost{}, tax{}, qty{};
    long count = 0;
    MonthlyInvMovements(1300, 2004, 0, 12, QDate(), cost, tax, qty, count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(cost[3], 50000);
    EXPECT_EQ(tax[3], 50000);
    EXPECT_EQ(qty[3], 10);
    EXPECT_EQ(cost[7], 10000);
    EXPECT_EQ(qty[7], 1);
    // Sales take their memo's tax basis off; the month range limits the rows.
    Series c2{}, t2{}, q2{};
    MonthlyInvMovements(1301, 2004, 4, 5, QDate(), c2, t2, q2, count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(c2[4], -10000);
    EXPECT_EQ(q2[4], -2);
    EXPECT_EQ(c2[6], 0);
}

// A dividend reinvested as the fund's own register books it: a deposit of 40.00 on the fund's register (journal
// 1300) from an income account, its distribution its memo line alone (Dis_No below 0), with a purchase memo of 4
// shares. The rebuild counts it in its month at the 40.00 it put into the fund; the same deposit on another
// account's register, with the fund nowhere in it, is no movement of the fund.
TEST_P(TwelveMonth, PurchaseBookedOnTheFundsOwnRegisterIsAMovement) {
    const QString trn = QStringLiteral(
        "INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Journal_No, Check_No, Pay_No, Status, Amount, "
        "Account_No, Dis_No, InvMemo_No) VALUES ");
    const QString dis = QStringLiteral(
        "INSERT INTO Distributions (Entity_No, Dis_No, Yr, Trans_No, Line_No, Account_No, Memos, Amount, Dis_Ptr) "
        "VALUES ");
    const QString mem = QStringLiteral(
        "INSERT INTO Memos (Entity_No, Memo_No, Yr, Memos, Inv_Date, Qty, Memo_Type, Tax_Basis, Memo_Ptr) VALUES ");
    book.exec({trn + "(3, 14, 2004, 9, 1300, -2, 0, 2, 40, 2050, -5, 44)",
               dis + "(3, -5, 2004, 14, 1, 0, 'Buy 4 FND @ 10.00', 0, 0)",
               mem + "(3, 44, 2004, 'Buy 4 FND @ 10.00', '2004-09-30', 4, 7, 0, 0)",
               trn + "(3, 15, 2004, 9, 1301, -2, 0, 2, 25, 2050, -6, 45)",
               dis + "(3, -6, 2004, 15, 1, 0, 'Buy 2 TWO @ 12.50', 0, 0)",
               mem + "(3, 45, 2004, 'Buy 2 TWO @ 12.50', '2004-09-30', 2, 7, 0, 0)"});
    Series cost{}, tax{}, qty{};
    long count = 0;
    MonthlyInvMovements(1300, 2004, 0, 12, QDate(), cost, tax, qty, count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(cost[9], 4000);
    EXPECT_EQ(tax[9], 4000);
    EXPECT_EQ(qty[9], 4);
    EXPECT_EQ(cost[3], 50000) << "the trades by their first line stay";
}

TEST_P(TwelveMonth, PurchaseIsUndoneBackwardsFromThePeriod) {
    const Result r = compute(1300, 5);
    for (int i = 0; i <= 12; ++i) EXPECT_EQ(r.storedCost[i], 100000) << i;
    for (int i : {5, 4, 3}) {
        EXPECT_EQ(r.cost[i], 100000) << i;
        EXPECT_EQ(r.tax[i], 100000) << i;
        EXPECT_EQ(r.qty[i], 20) << i;
    }
    for (int i : {2, 1, 0}) {
        EXPECT_EQ(r.cost[i], 50000) << i;
        EXPECT_EQ(r.tax[i], 50000) << i;
        EXPECT_EQ(r.qty[i], 10) << i;
    }
    for (int i = 6; i <= 12; ++i) EXPECT_EQ(r.cost[i], -7) << "months above the period keep the caller's values";
    EXPECT_EQ(r.differs, -1);
}

TEST_P(TwelveMonth, DiffersFlagTellsAnyDisagreeingItem) {
    struct Case {
        const char* setting;  // what months 0..2 of 1300 store
        int16_t differs;
    } cases[] = {
        {"Cost{m} = 500, Tax{m} = 500, Qty{m} = 10", 0},   // agrees with the rebuilt series
        {"Cost{m} = 1000, Tax{m} = 500, Qty{m} = 10", -1},  // a wrong cost alone is a difference
        {"Cost{m} = 500, Tax{m} = 500, Qty{m} = 20", -1},   // a wrong quantity alone too
    };
    for (const Case& c : cases) {
        QStringList set;
        for (int m = 0; m <= 2; ++m) set << QString::fromLatin1(c.setting).replace("{m}", QString::number(m));
        book.exec({"UPDATE Balances SET " + set.join(", ") + " WHERE Entity_No = 3 AND Account_No = 1300"});
        EXPECT_EQ(compute(1300, 5).differs, c.differs) << c.setting;
    }
}

TEST_P(TwelveMonth, SaleOnTheSoldDateIsNotUndone) {
    const Result r = compute(1301, 6);
    for (int i : {6, 5, 4}) {
        EXPECT_EQ(r.cost[i], 0) << i;
        EXPECT_EQ(r.qty[i], 0) << i;
    }
    for (int i : {3, 2, 1, 0}) {
        EXPECT_EQ(r.cost[i], 10000) << i;
        EXPECT_EQ(r.tax[i], 10000) << i;
        EXPECT_EQ(r.qty[i], 2) << i;
    }
    EXPECT_EQ(r.differs, -1);
}

TEST_P(TwelveMonth, AccountSoldThisYearIsEmptyBeforeItsSoldMonth) {
    struct Case {
        QString calendar;
        int lastMonthDays;
        int soldMonth;  // fiscal period of 2004-04-20
    } cases[] = {
        {"JanFebMarAprMayJunJulAugSepOctNovDec2004", 31, 4},
        {"JulAugSepOctNovDecJanFebMarAprMayJun2003", 30, 10},
    };
    for (const Case& c : cases) {
        setCalendar(c.calendar, c.lastMonthDays);
        const Result r = compute(1302, 12);
        for (int i = 0; i <= 12; ++i) {
            const double expected = i < c.soldMonth ? 0 : 70000;
            EXPECT_EQ(r.cost[i], expected) << c.calendar.toStdString() << " month " << i;
            EXPECT_EQ(r.qty[i], i < c.soldMonth ? 0 : 7) << i;
        }
        EXPECT_EQ(r.differs, -1);
    }
    // Sold in another fiscal year: nothing is cleared.
    setCalendar("JanFebMarAprMayJunJulAugSepOctNovDec2005", 31);
    const Result later = compute(1302, 12);
    EXPECT_EQ(later.cost[0], 70000);
    EXPECT_EQ(later.differs, 0);
}

TEST(TwelveMonthValues, AllThirteenZero) {
    Series s{};
    EXPECT_TRUE(AllThirteenZero(s));
    s[12] = 0.01;
    EXPECT_FALSE(AllThirteenZero(s));
}

INSTANTIATE_TEST_SUITE_P(Backends, TwelveMonth, testing::Values(Backend::Access, Backend::MySql),
                         ledgertest::BackendName);

}  // namespace
