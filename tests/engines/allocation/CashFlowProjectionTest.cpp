// The projected cash flow of bonds: bucket titles and end dates by mode, and a 6 % semi-annual bond of 10,000
// worked out by hand: 300.00 a coupon, its principal in the bucket of its maturity unless it was sold first. Only
// what is still to be paid after the valuation date is projected, each payment in the bucket whose last day it does
// not pass.
#include <gtest/gtest.h>

#include "app/CommonArea.h"
#include "engines/allocation/CashFlowProjection.h"

using namespace allocation;

namespace {

struct Calendar {
    Calendar(const char* calendar, int asOf) : period(asOf) {
        ResetCommonArea();
        GLOBAL.sCalendar = QString::fromLatin1(calendar);
    }
    ~Calendar() { ResetCommonArea(); }
    int period;
};

}  // namespace

TEST(CashFlowProjection, MonthQuarterYearBucketsFollowTheReportMonth) {
    Calendar c("JanFebMarAprMayJunJulAugSepOctNovDec2008", 3);
    const CashFlowBuckets b = CashFlowBucketTitles(1, c.period);
    const char* titles[] = {"", "Mar", "", "", "Apr-Jun", "Jul-Sep", "Oct-Dec", "Jan-Mar 2009", "Apr-Jun 2009",
                            "Jul-Sep 2009", "Oct-Dec 2009", "2010", "2011", "2012", "After 2012", "Total"};
    for (int i = 1; i <= kCashFlowBuckets; ++i) EXPECT_EQ(b[i].title, QString::fromLatin1(titles[i])) << i;
    EXPECT_EQ(b[1].end, QDate(2008, 3, 31));
    EXPECT_FALSE(b[2].end.isValid());
    EXPECT_EQ(b[4].end, QDate(2008, 6, 30));
    EXPECT_EQ(b[13].end, QDate(2012, 12, 31));
    EXPECT_EQ(b[14].end, QDate(2999, 12, 31));
    EXPECT_EQ(CashFlowBucketOf(b, QDate(2008, 3, 31)), 1);  // a date on a bucket's last day belongs to it
    EXPECT_EQ(CashFlowBucketOf(b, QDate(2008, 4, 1)), 4);
    EXPECT_EQ(CashFlowBucketOf(b, QDate(2008, 6, 30)), 4);
}

// A month or quarter is titled with its own calendar year once that is past the valuation month's, whatever month
// the fiscal year begins in; a year column is the fiscal year, by its number.
TEST(CashFlowProjection, FiscalYearsEndInTheirOwnCalendarYear) {
    Calendar c("AprMayJunJulAugSepOctNovDecJanFebMar2008", 12);  // April 2008 to March 2009, as of March 2009
    const CashFlowBuckets months = CashFlowBucketTitles(2, c.period);
    EXPECT_EQ(months[1].title, QStringLiteral("Mar"));
    EXPECT_EQ(months[1].end, QDate(2009, 3, 31));
    EXPECT_EQ(months[2].title, QStringLiteral("Apr"));  // April 2009, the valuation month's year
    EXPECT_EQ(months[2].end, QDate(2009, 4, 30));
    EXPECT_EQ(months[10].title, QStringLiteral("Dec"));
    EXPECT_EQ(months[11].title, QStringLiteral("Jan 2010"));
    EXPECT_EQ(months[13].end, QDate(2010, 3, 31));
    EXPECT_EQ(months[14].title, QStringLiteral("After Mar 2010"));
    const CashFlowBuckets years = CashFlowBucketTitles(4, c.period);
    EXPECT_EQ(years[1].title, QStringLiteral("2008"));  // no blank after the year
    EXPECT_EQ(years[1].end, QDate(2009, 3, 31));
    EXPECT_EQ(years[14].title, QStringLiteral("After 2020"));
}

// A year from July 2008 to June 2009, as of December 2008: its January to June are 2009's, and the next fiscal
// year's quarters run from July 2009 to June 2010.
TEST(CashFlowProjection, AYearBeginningInJulyTitlesItsQuartersByTheirCalendarYear) {
    Calendar c("JulAugSepOctNovDecJanFebMarAprMayJun2008", 6);
    const char* quarters[] = {"", "Dec", "", "", "", "Jan-Mar 2009", "Apr-Jun 2009", "Jul-Sep 2009", "Oct-Dec 2009",
                              "Jan-Mar 2010", "Apr-Jun 2010", "2010", "2011", "2012", "After 2012", "Total"};
    const CashFlowBuckets b = CashFlowBucketTitles(1, c.period);
    for (int i = 1; i <= kCashFlowBuckets; ++i) EXPECT_EQ(b[i].title, QString::fromLatin1(quarters[i])) << i;
    EXPECT_EQ(b[1].end, QDate(2008, 12, 31));
    EXPECT_EQ(b[10].end, QDate(2010, 6, 30));
    EXPECT_EQ(b[11].end, QDate(2011, 6, 30));
    const CashFlowBuckets q = CashFlowBucketTitles(3, c.period);
    EXPECT_EQ(q[2].title, QStringLiteral("Jan-Mar 2009"));
    EXPECT_EQ(q[4].title, QStringLiteral("Jul-Sep 2009"));
    EXPECT_EQ(q[14].title, QStringLiteral("After Dec 2011"));
}

TEST(CashFlowProjection, SixPercentSemiAnnualBondOfTenThousand) {
    Calendar c("JanFebMarAprMayJunJulAugSepOctNovDec2008", 12);
    const CashFlowBuckets b = CashFlowBucketTitles(3, c.period);  // Dec, then the quarters of 2009 to 2011
    ASSERT_EQ(b[1].title, QStringLiteral("Dec"));  // the quarter's last month alone: never "Dec-Dec"
    ASSERT_EQ(b[2].title, QStringLiteral("Jan-Mar 2009"));
    EXPECT_EQ(CashFlowBucketTitles(3, 11)[1].title, QStringLiteral("Nov-Dec"));
    // Coupons on 2/15 and 8/15 of 2009, 2010 and 2011: six of 300; the last, on the maturity day, is paid with the
    // principal in Jul-Sep 2011. 1,800 + 10,000 = 11,800.
    const auto held = ProjectCouponPayments(b, QDate(2008, 12, 31), 10000, QDate(2011, 8, 15), 6.0, QStringLiteral("2"), QDate(2009, 2, 15), QDate());
    const double expected[] = {0, 0, 300, 0, 300, 0, 300, 0, 300, 0, 300, 0, 10300, 0, 0, 11800};
    for (int i = 1; i <= kCashFlowBuckets; ++i) EXPECT_DOUBLE_EQ(held[i], expected[i]) << i;
    // Sold on 3/1/2010: coupons up to the sale, no principal.
    const auto sold = ProjectCouponPayments(b, QDate(2008, 12, 31), 10000, QDate(2011, 8, 15), 6.0, QStringLiteral("2"), QDate(2009, 2, 15), QDate(2010, 3, 1));
    EXPECT_DOUBLE_EQ(sold[2] + sold[4] + sold[6], 900);
    EXPECT_DOUBLE_EQ(sold[12], 0);
    EXPECT_DOUBLE_EQ(sold[kCashFlowBuckets], 900);
    // No frequency: the principal only; no maturity: nothing.
    const auto none = ProjectCouponPayments(b, QDate(2008, 12, 31), 10000, QDate(2011, 8, 15), 6.0, QStringLiteral("0"), QDate(2009, 2, 15), QDate());
    EXPECT_DOUBLE_EQ(none[kCashFlowBuckets], 10000);
    const auto undated = ProjectCouponPayments(b, QDate(2008, 12, 31), 10000, QDate(), 6.0, QStringLiteral("2"), QDate(2009, 2, 15), QDate());
    EXPECT_DOUBLE_EQ(undated[kCashFlowBuckets], 0);
}

TEST(CashFlowProjection, MonthlyCouponsFromThe31stStepByCalendarMonths) {
    Calendar c("JanFebMarAprMayJunJulAugSepOctNovDec2008", 12);
    const CashFlowBuckets b = CashFlowBucketTitles(2, c.period);  // Dec 2008, Jan 2009, ...
    const auto flow = ProjectCouponPayments(b, QDate(2008, 12, 31), 12000, QDate(2009, 4, 30), 10.0, QStringLiteral("12"), QDate(2009, 1, 31), QDate());
    // 1/31, 2/28, 3/28, 4/28: 100.00 each, each in its own month's bucket (1/31 and 2/28 on their bucket's last
    // day); the principal of 4/30 in April's too.
    EXPECT_DOUBLE_EQ(flow[1], 0);
    EXPECT_DOUBLE_EQ(flow[2], 100);
    EXPECT_DOUBLE_EQ(flow[3], 100);
    EXPECT_DOUBLE_EQ(flow[4], 100);
    EXPECT_DOUBLE_EQ(flow[5], 12100);
    EXPECT_DOUBLE_EQ(flow[6], 0);
    EXPECT_DOUBLE_EQ(flow[kCashFlowBuckets], 12400);
}

// As of 31 December 2008 by month, quarter and year (buckets "Dec", "Jan-Mar 2009", ...). A 5 % annual bond of
// 10,000 (500.00 a coupon) paying on 31 December since 2005 and maturing 31 December 2010: the four coupons of 2005
// to 2008, the one of the valuation day included, are paid, so the first bucket holds nothing; the coupon of
// 31 December 2009 falls in "Oct-Dec 2009" on its last day; the coupon of the maturity day, 31 December 2010, is
// paid with the principal, both in "2010" on its last day (10,500). Total 11,000.
// A 5 % semi-annual bond of 2,000 (50.00 a coupon) from 15 June 2005 to 15 June 2009: its coupon of 15 December
// 2008, in the valuation month but before the valuation day, is paid; the last coupon and the principal of
// 15 June 2009 are to come, in "Apr-Jun 2009" (2,050).
TEST(CashFlowProjection, OnlyPaymentsAfterTheValuationDateEachInTheBucketOfItsLastDay) {
    Calendar c("JanFebMarAprMayJunJulAugSepOctNovDec2008", 12);
    const CashFlowBuckets b = CashFlowBucketTitles(1, c.period);
    ASSERT_EQ(b[1].title, QStringLiteral("Dec"));
    ASSERT_EQ(b[8].title, QStringLiteral("Apr-Jun 2009"));
    ASSERT_EQ(b[10].title, QStringLiteral("Oct-Dec 2009"));
    ASSERT_EQ(b[11].title, QStringLiteral("2010"));
    const QDate valued(2008, 12, 31);
    const auto annual = ProjectCouponPayments(b, valued, 10000, QDate(2010, 12, 31), 5.0, QStringLiteral("1"), QDate(2005, 12, 31), QDate());
    const double expected[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 500, 10500, 0, 0, 0, 11000};
    for (int i = 1; i <= kCashFlowBuckets; ++i) EXPECT_DOUBLE_EQ(annual[i], expected[i]) << i;
    const auto semi = ProjectCouponPayments(b, valued, 2000, QDate(2009, 6, 15), 5.0, QStringLiteral("2"), QDate(2005, 6, 15), QDate());
    EXPECT_DOUBLE_EQ(semi[1], 0);
    EXPECT_DOUBLE_EQ(semi[8], 2050);
    EXPECT_DOUBLE_EQ(semi[kCashFlowBuckets], 2050);
    // A bond that matured before the valuation date (and is still on the books) projects nothing.
    const auto matured = ProjectCouponPayments(b, valued, 10000, QDate(2008, 6, 30), 5.0, QStringLiteral("2"), QDate(2005, 6, 30), QDate());
    EXPECT_DOUBLE_EQ(matured[kCashFlowBuckets], 0);
}

// The sample household's Brandt Rail 5 % bond of 10,000 (250.00 a half year), first paid 31 December 2005, maturing
// 30 June 2015, as of 31 December 2008 by month, quarter and year. Its dates step from the date reached: 31 Dec 2005,
// 30 Jun 2006, 30 Dec 2006, ..., 30 Jun 2015. Paid by the valuation date: the seven up to 30 December 2008. To come:
// 30 Jun 2009 ("Apr-Jun 2009"), 30 Dec 2009 ("Oct-Dec 2009"), two in each of 2010, 2011, 2012 (500 each), and
// after 2012 the coupons of 30 Jun 2013, 30 Dec 2013, 30 Jun 2014, 30 Dec 2014 and of the maturity day 30 Jun 2015
// with the principal: 5 x 250 + 10,000 = 11,250. Total 250 + 250 + 1,500 + 11,250 = 13,250. Sold on the coupon day
// 30 June 2010 instead: the coupons due before the sale only, 30 Jun 2009 and 30 Dec 2009 (500), no principal.
TEST(CashFlowProjection, TheCouponOfTheMaturityDayIsPaidWithThePrincipal) {
    Calendar c("JanFebMarAprMayJunJulAugSepOctNovDec2008", 12);
    const CashFlowBuckets b = CashFlowBucketTitles(1, c.period);
    ASSERT_EQ(b[14].title, QStringLiteral("After 2012"));
    const QDate valued(2008, 12, 31);
    const auto held = ProjectCouponPayments(b, valued, 10000, QDate(2015, 6, 30), 5.0, QStringLiteral("2"), QDate(2005, 12, 31), QDate());
    const double expected[] = {0, 0, 0, 0, 0, 0, 0, 0, 250, 0, 250, 500, 500, 500, 11250, 13250};
    for (int i = 1; i <= kCashFlowBuckets; ++i) EXPECT_DOUBLE_EQ(held[i], expected[i]) << i;
    const auto sold = ProjectCouponPayments(b, valued, 10000, QDate(2015, 6, 30), 5.0, QStringLiteral("2"), QDate(2005, 12, 31), QDate(2010, 6, 30));
    EXPECT_DOUBLE_EQ(sold[8] + sold[10], 500);
    EXPECT_DOUBLE_EQ(sold[kCashFlowBuckets], 500);
    // Sold on its maturity day: held to maturity, the last coupon and the principal paid.
    const auto soldAtMaturity = ProjectCouponPayments(b, valued, 10000, QDate(2015, 6, 30), 5.0, QStringLiteral("2"), QDate(2005, 12, 31), QDate(2015, 6, 30));
    EXPECT_DOUBLE_EQ(soldAtMaturity[14], 11250);
}
