// The valuation rules and line texts of the investment reports, on accounts made up in the test.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/CommonArea.h"
#include "app/DateTexts.h"
#include "app/FiscalCalendar.h"
#include "engines/investments/Valuation.h"
#include "report/RunContext.h"

using namespace investments;

namespace {

// Checks how a holding is valued, which base its percent column uses, how figures become text and
// how a return is annualised. JuneRun supplies a run fixed at 30 June 2005 and Lot an account with
// chosen figures; each test changes only the option or field it is about, then compares the result
// with numbers worked out by hand. Money is mostly in cents, while the prices and balances handed
// to Lot are in dollars, so expected values are often 100 times the inputs.
int16_t Word(int y, int m, int d) { return app::DateToDateWord(QDate(y, m, d)); }

// A step of report 4 as of June 2005 (valuation day 30 June).
investments::Run JuneRun() {
    // Static, so the context is built once, outlives the runs made from it and is shared by the
    // tests that call this helper.
    static report::RunContext context = report::RunContext::FromCommonArea(4, 4);
    context.period = 6;
    investments::Run r(context);
    r.valDate = QDate(2005, 6, 30);
    // The valuation day is held as a date, a day number and a date word; change the three
    // together, or rules that compare different forms would disagree.
    r.IValDay = app::DayNumberOfDate(r.valDate);
    r.IValDateWord = Word(2005, 6, 30);
    r.IFYStartDay = app::DayNumberOfDate(QDate(2005, 1, 1));
    return r;
}

// Takes the balance in dollars and stores it in cents for every month, so the month a rule reads
// makes no difference unless a test overwrites bal. The sale date, dates[3], is left for the
// caller to set.
CachedAccount Lot(int fmt, double qty, double price, double balanceDollars, int16_t eval) {
    CachedAccount a;
    a.present = true;
    a.fmt = fmt;
    a.amounts[3] = qty;
    a.amounts[2] = price;
    // An amount that no price or balance in the cases produces, so a result of 55555 can only have
    // come from here.
    a.amounts[1] = 55555;  // proceeds, cents
    a.bal.fill(balanceDollars * 100);
    a.dates[1] = eval;
    return a;
}

// A price value close to the balance gives way to it: 10 x 100.04 is 1,000.40, 40 cents off
// 1,000.00, so the result is 100000 cents without a mark. A bond's quantity counts thousands and
// its price is per hundred: 5 x 1,000 x 98.5 / 100 = 4,925.00, or 492500 cents.
TEST(InvestmentValuation, MarketValueAndMark) {
    struct Case {
        const char* what;
        CachedAccount a;
        int16_t sold;
        bool alwaysBalance;
        double value;  // cents
        int mark;
    } cases[] = {
        {"sold on the valuation day: proceeds", Lot(7, 10, 20, 150, Word(2005, 6, 30)), Word(2005, 6, 30), false, 55555,
         kMarkSold},
        {"sold the day after: by price", Lot(7, 10, 20, 150, Word(2005, 6, 30)), Word(2005, 7, 1), false, 20000,
         kMarkPrice},
        {"price x quantity within 50 cents of the balance", Lot(7, 10, 100.04, 1000, Word(2005, 6, 30)), 0, false,
         100000, kMarkNone},
        {"a bond of quantity 5 at 98.5", Lot(8, 5, 98.5, 4000, Word(2005, 6, 30)), 0, false, 492500, kMarkPrice},
        {"broker cash never a mark", Lot(44, 0, 0, 2500, Word(2005, 6, 30)), 0, false, 250000, kMarkNone},
        {"always use balance", Lot(7, 10, 20, 150, Word(2005, 6, 30)), 0, true, 15000, kMarkBalance},
        {"a 1999 evaluation valued in 2005: by price", Lot(7, 10, 12, 100, Word(1999, 12, 31)), 0, false, 12000,
         kMarkPrice},
        {"an evaluation after the valuation month: the balance", Lot(7, 10, 12, 100, Word(2005, 7, 15)), 0, false,
         10000, kMarkBalance},
        {"no evaluation date but a price: the balance", Lot(7, 10, 12, 100, 0), 0, false, 10000, kMarkBalance},
        {"neither evaluation date nor price: the balance, no mark", Lot(7, 10, 0.25, 100, 0), 0, false, 10000,
         kMarkNone},
    };
    for (Case& c : cases) {
        investments::Run r = JuneRun();
        r.o.bAlwaysBalance = c.alwaysBalance;
        // 0 stands for a lot that has not been sold.
        c.a.dates[3] = c.sold;
        const HoldingValue v = ValueHolding(r, c.a);
        EXPECT_DOUBLE_EQ(v.value, c.value) << c.what;
        EXPECT_EQ(v.mark, c.mark) << c.what;
    }
}

TEST(InvestmentValuation, BaseOfThePercentColumn) {
    investments::Run r = JuneRun();
    CachedAccount a = Lot(7, 10, 20, 150, Word(2005, 6, 30));
    // Gives each month its own balance, so the base shows which month was read: with period 6,
    // choice 3 yields 5000 from bal[5], choice 4 yields 3000 from bal[3], and choice 2 yields 0
    // from bal[0].
    for (int m = 0; m <= 12; ++m) a.bal[size_t(m)] = 1000 * m;
    a.amounts[5] = 777;  // cost basis
    a.amounts[0] = 666;  // tax basis
    a.payment = 25;      // cents per share
    const struct {
        int percentFrom;
        double base;
    } cases[] = {{1, 777}, {5, 666}, {2, 0}, {3, 5000}, {4, 3000}};
    for (const auto& c : cases) {
        r.o.percentFrom = c.percentFrom;
        const HoldingBase b = HoldingBasis(r, a, 20000);
        EXPECT_DOUBLE_EQ(b.base, c.base) << c.percentFrom;
        // 10 shares at 25 cents each, the same whichever base is chosen.
        EXPECT_DOUBLE_EQ(b.income, 250);
    }
    r.o.percentFrom = 1;
    // Broker cash has no quantity of its own: the value of 250000 cents becomes 2,500 units at a
    // price of 1, and also serves as the base although choice 1 reads the cost basis for other
    // lots. With no payment set, the income comes from the 0.02 in the price field.
    const HoldingBase cash = HoldingBasis(r, Lot(44, 0, 0.02, 0, 0), 250000);
    EXPECT_DOUBLE_EQ(cash.base, 250000);
    EXPECT_DOUBLE_EQ(cash.quantity, 2500);
    EXPECT_DOUBLE_EQ(cash.price, 1);
    EXPECT_DOUBLE_EQ(cash.income, 50);
}

TEST(InvestmentValuation, AmountUnitPriceAndPercentTexts) {
    // Receives the amount as the text shows it, still in cents: 123449 without cents prints as
    // 1,234 and leaves 123400.
    double kept = 0;
    EXPECT_EQ(AmountText(123449, false, kept), QStringLiteral("1,234"));
    EXPECT_DOUBLE_EQ(kept, 123400);
    // An exact half rounds away from zero, -462.50 to -463.
    EXPECT_EQ(AmountText(-46250, false, kept), QStringLiteral("-463"));
    EXPECT_DOUBLE_EQ(kept, -46300);
    EXPECT_EQ(AmountText(49, false, kept), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(kept, 0);
    EXPECT_EQ(AmountText(123449, true, kept), QStringLiteral("1,234.49"));
    EXPECT_DOUBLE_EQ(kept, 123449);
    // Unit prices are passed in cents, and a figure below one dollar has no leading zero.
    EXPECT_EQ(UnitPriceText(0.3), QStringLiteral(".00"));
    EXPECT_EQ(UnitPriceText(9850), QStringLiteral("98.50"));
    EXPECT_EQ(UnitPriceText(123456789), QStringLiteral("1,234,567.89"));
    // A price under the quantity of the two-row reports: all its decimals, never fewer than two (the one-row
    // reports show "26.90" for the same price).
    for (const auto& [price, text] : std::vector<std::pair<double, QString>>{
             {26.9, "26.90"}, {11.8, "11.80"}, {27, "27.00"}, {11.8125, "11.8125"}, {0.5, ".50"}, {0, ".00"},
             {1234, "1,234.00"}})
        EXPECT_EQ(MarketPriceText(price), text) << price;
    EXPECT_EQ(PercentOfText(1, 3), QStringLiteral("33.3%"));
    // A base of 0.4 is treated as no base, giving .0% instead of 1,250.0%; a base of 1 below is
    // divided by as usual.
    EXPECT_EQ(PercentOfText(5, 0.4), QStringLiteral(".0%"));
    // Rounded to the decimal, and no digit or sign lost however large (the long-term report's income yield).
    EXPECT_EQ(PercentOfText(5.96, 100), QStringLiteral("6.0%"));
    EXPECT_EQ(PercentOfText(150, 1), QStringLiteral("15,000.0%"));
    EXPECT_EQ(PercentOfText(-12.5, 1), QStringLiteral("-1,250.0%"));
    EXPECT_EQ(SymbolBeforeComma(QStringLiteral("abc , x")), QStringLiteral("ABC"));
    EXPECT_EQ(SymbolBeforeComma(QString()), QString());
    // The flag decides whether the part from the slash on is kept; outer blanks go either way.
    EXPECT_EQ(AccountNameForReport(QStringLiteral(" Lot 1/IRA "), false), QStringLiteral("Lot 1"));
    EXPECT_EQ(AccountNameForReport(QStringLiteral(" Lot 1/IRA "), true), QStringLiteral("Lot 1/IRA"));
    // Format 8 is the bond format, so 2.5 thousands print as 2,500; format 7 prints the quantity
    // itself, rounded to four decimals.
    EXPECT_EQ(HoldingQuantityText(2.5, 8), QStringLiteral("2,500"));
    EXPECT_EQ(HoldingQuantityText(12.34567, 7), QStringLiteral("12.3457"));
    EXPECT_EQ(TermText(1), QStringLiteral("*St"));
    EXPECT_EQ(TermText(3), QStringLiteral("*Mt"));
}

TEST(InvestmentValuation, AnnualisedReturn) {
    const struct {
        const char* what;
        double value, base, years;
        const char* text;
    } cases[] = {
        {"ten percent over a year", 11000, 10000, 1, "10.0%"},
        {"doubled over two years", 20000, 10000, 2, "41.4%"},
        {"no value", 0, 10000, 1, "      "},
        {"held under 0.005 years", 11000, 10000, 0.004, "      "},
        {"negative value against a positive base", -500, 10000, 1, "    .0%"},
        {"a large gain in two days", 90000, 10000, 2 / 365.25, " ***.*%"},
        {"one day is under 0.005 years", 90000, 10000, 1 / 365.25, "      "},
    };
    // The rate is (value / base) to the power 1 / years, less 1: 20000 / 10000 over two years is
    // 1.414 - 1, or 41.4%. Two days are 0.0055 years, just over the 0.005 limit, and ninefold
    // growth in that time is too large for the field, hence the asterisks; one day, 0.0027 years,
    // leaves it blank.
    for (const auto& c : cases) {
        double w1 = 0, w2 = 0;
        EXPECT_EQ(AnnualisedReturnText(c.value, c.base, c.years, false, w1, w2), QString::fromLatin1(c.text)) << c.what;
    }
    investments::Run r = JuneRun();
    EXPECT_NEAR(YearsHeld(r, r.IValDay - 365, r.IValDay), 365 / 365.25, 1e-9);
    r.o.percentFrom = 2;  // from the start of the fiscal year
    // The start day of 0 is ignored here, and both end days count: 1 January to 30 June is 181
    // days, about 0.496 years.
    EXPECT_NEAR(YearsHeld(r, 0, r.IValDay), (r.IValDay - r.IFYStartDay + 1) / 365.25, 1e-9);
}

}  // namespace
