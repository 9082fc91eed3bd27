/*
 * Exercises numeric helpers: rounding, bit flags, growth and statistics, reading typed numbers,
 * laying numbers out as text, and sorting through an index. The fixture puts the common area and
 * the number settings back to their defaults before a test runs, so the expected separators do not
 * depend on test order. Tests that expect an error box open a RecordingUiScope, queue the answers
 * first, make the call, and then read the recorded boxes. Arrays handed to the statistics and sort
 * helpers follow a 1-based convention in which element 0 is a filler.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "RecordingUi.h"
#include "app/CommonArea.h"
#include "app/NumberHelpers.h"
#include "platform/NumberFormat.h"

using namespace app;

namespace {

#define Q(s) QString::fromUtf8(s)

class NumberHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCommonArea();
        platform::setNumberSettings(platform::NumberSettings{});
    }
};

}  // namespace

TEST_F(NumberHelpersTest, Rounding) {
    struct Case {
        double x;
        int16_t n;
        double out;
    };
    // n is the power of ten to round to: -2 keeps two decimals, 2 rounds to hundreds. Ties go away
    // from zero, so 1250 gives 1300 and -1250 gives -1300. 1.005 times 100 lands just below 100.5
    // in binary, so plain scaling and rounding would give 1.00 instead of the 1.01 wanted here.
    const Case cases[] = {
        {2.5, 0, 3},        {-2.5, 0, -3},       {1234.5678, -2, 1234.57}, {1250, 2, 1300},
        {0, -2, 0},         {-1250, 2, -1300},   {1249.99, 2, 1200},       {2.675, -2, 2.68},
        {1.005, -2, 1.01},  {-0.125, -2, -0.13}, {123456789.5, 0, 123456790},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(RoundTo(c.x, c.n), c.out) << c.x << " " << c.n;

    // For -0.4 a negative zero would pass as well, because it compares equal to 0.
    const std::pair<double, double> whole[] = {{2.45, 2}, {2.5, 3}, {-2.5, -3}, {2.94, 3}, {-0.4, 0}, {0, 0}};
    for (const auto& [x, out] : whole) EXPECT_EQ(RoundToWhole(x), out) << x;

    EXPECT_TRUE(IsZeroAmt(0.49));
    EXPECT_TRUE(IsZeroAmt(-0.49));
    // One half is already an amount, in line with rounding ties away from zero; 0.49 on either
    // side still counts as zero.
    EXPECT_FALSE(IsZeroAmt(-0.5));
    EXPECT_EQ(StepToward(5, 1), -1);
    EXPECT_EQ(StepToward(1, 5), 1);
    // Equal ends give a step of 1, not 0.
    EXPECT_EQ(StepToward(3, 3), 1);
    EXPECT_EQ(MinInt(-3, 2), -3);
    EXPECT_EQ(MaxInt(-3, 2), 2);
    EXPECT_EQ(MaxLong(100000, -5), 100000);
}

TEST_F(NumberHelpersTest, BitWords) {
    // 768 is 256 + 512, and the test wants the whole mask: 256 alone holds one of the two bits and
    // gives 0. The result is 1, not the masked value.
    EXPECT_EQ(BitTest(768, 768), 1);
    EXPECT_EQ(BitTest(256, 768), 0);
    EXPECT_EQ(BitTest(1023, 256), 1);
    // The mask is the sign bit, so the masked value is negative as an int16_t; a check for
    // "greater than zero" would miss it.
    EXPECT_EQ(BitTest(static_cast<int16_t>(0x8001), static_cast<int16_t>(0x8000)), 1);
    // Bits go away only if the complete mask is set. 256 lacks 512 and stays 256, while 769 holds
    // both bits and drops to 1; a plain "value and not mask" would turn the first into 0.
    EXPECT_EQ(BitClear(256, 768), 256);
    EXPECT_EQ(BitClear(769, 768), 1);
    EXPECT_EQ(BitSet(1, 256), 257);
    EXPECT_EQ(ToggleZeroOne(0), 1);
    // Any nonzero value counts as one here, so 5 toggles to 0.
    EXPECT_EQ(ToggleZeroOne(5), 0);
    EXPECT_TRUE(FlagToBool(-1));
    EXPECT_FALSE(FlagToBool(0));
    // Turns a true flag stored as -1 into 1.
    EXPECT_EQ(FlagToOne(-1), 1);
    EXPECT_EQ(BitNone(77), 0);
}

TEST_F(NumberHelpersTest, GrowthAndStatistics) {
    // Growth compounds: 1.1 x 1.1 = 1.21, hence 21 percent. AnnualizePct goes the other way,
    // taking 21 over 2 periods back to 10.
    EXPECT_NEAR(CompoundPct(10, 2), 21, 1e-9);
    // A total loss leaves a growth factor of 0, and its root is still 0, so the yearly figure
    // stays at -100.
    EXPECT_DOUBLE_EQ(AnnualizePct(-100, 3), -100);
    EXPECT_NEAR(AnnualizePct(21, 2), 10, 1e-9);
    EXPECT_NEAR(NthRoot(8, 3), 2, 1e-12);
    // A zero base, a negative base and a zeroth root yield 0 instead of an infinity or NaN.
    EXPECT_EQ(NthRoot(0, 3), 0);
    EXPECT_EQ(NthRoot(-1, 2), 0);
    EXPECT_EQ(NthRoot(8, 0), 0);

    // The leading 0 is the filler; the 8 values after it sum to 40, so the mean is 5. Their
    // squared deviations sum to 32, and 32 / 8 = 4 gives a deviation of 2. Dividing by 7, as for a
    // sample, would give about 2.14.
    const std::vector<double> v = {0, 2, 4, 4, 4, 5, 5, 7, 9};
    EXPECT_DOUBLE_EQ(MeanOf(v, 8), 5);
    EXPECT_DOUBLE_EQ(StdDevPop(v, 8), 2);
    EXPECT_EQ(MeanOf(v, 0), 0);
    EXPECT_EQ(StdDevPop(v, 0), 0);
}

TEST_F(NumberHelpersTest, NthRootOverflowAsksAbortRetryIgnore) {
    RecordingUiScope scope;
    scope.ui().answers = {platform::IDRETRY, platform::IDIGNORE};
    // The 0.001th root is 10 to the power 1000, far beyond a double. One answer is used per box,
    // so Retry leads to the second box and Ignore ends the call with 0.
    EXPECT_EQ(NthRoot(10, 0.001), 0);
    ASSERT_EQ(scope.ui().boxes.size(), 2u);  // Retry computed again and failed again
    const auto& box = scope.ui().boxes[0];
    // The second blank before 10 is the sign position of a nonnegative number.
    EXPECT_EQ(box.text, Q("Error:Overflow 6 calculating Nth root for  10"));
    EXPECT_EQ(box.buttons, platform::MB_ABORTRETRYIGNORE);
    EXPECT_EQ(box.defaultButton, platform::MB_DEFBUTTON1);
    EXPECT_EQ(box.title, GLOBAL.sTitle);
    // The earlier answers are used up; Abort returns 0 just like Ignore.
    scope.ui().answers = {platform::IDABORT};
    EXPECT_EQ(NthRoot(10, 0.001), 0);
}

TEST_F(NumberHelpersTest, ParseTypedNumber) {
    RecordingUiScope scope;
    // These inputs raise no box. Parentheses mean negative, a percent sign is dropped without
    // dividing by 100, and text that does not start as a number, such as abc or $$5, quietly
    // becomes 0.
    const std::pair<const char*, double> quiet[] = {
        {"$1,234.50", 1234.5}, {"(5%)", -5}, {"12%", 12}, {"abc", 0}, {"(12.50)", -12.5},
        {"", 0},               {"0.00", 0},  {" 42 ", 42}, {"-3", -3}, {"$$5", 0}};
    for (const auto& [text, value] : quiet) EXPECT_DOUBLE_EQ(ParseTypedNumber(Q(text)), value) << text;
    EXPECT_TRUE(scope.ui().boxes.empty());

    // Digits followed by letters are reported, unlike plain abc, and the result is 0 rather than
    // 12.
    EXPECT_EQ(ParseTypedNumber(Q("12abc")), 0);
    ASSERT_EQ(scope.ui().boxes.size(), 1u);
    EXPECT_EQ(scope.ui().boxes[0].text, Q("Invalid number\r\n12abc"));
    EXPECT_EQ(scope.ui().boxes[0].buttons, platform::MB_OK);
    EXPECT_EQ(scope.ui().boxes[0].title, GLOBAL.sTitle);

    EXPECT_EQ(ParseTypedNumber(Q("(12abc)")), 0);  // the box shows the text as read, after the parentheses
    ASSERT_EQ(scope.ui().boxes.size(), 2u);
    EXPECT_EQ(scope.ui().boxes[1].text, Q("Invalid number\r\n-12abc"));
}

TEST_F(NumberHelpersTest, ParseTrueFalse) {
    // The second argument is what unrecognised text returns. "yes" is not recognised, so it yields
    // the fallback, while "0" and "False" override a fallback of true.
    EXPECT_TRUE(ParseTrueFalse(Q("TRUE"), false));
    EXPECT_FALSE(ParseTrueFalse(Q("yes"), false));
    EXPECT_TRUE(ParseTrueFalse(Q("maybe"), true));
    EXPECT_FALSE(ParseTrueFalse(Q("0"), true));
    EXPECT_TRUE(ParseTrueFalse(Q("1"), false));
    EXPECT_FALSE(ParseTrueFalse(Q("False"), true));
}

TEST_F(NumberHelpersTest, MoneyTexts) {
    // The input is in cents. Amounts below one unit have no leading zero, and a fraction of a cent
    // is rounded away from zero, so 0.5 becomes .01.
    const std::pair<double, const char*> money[] = {
        {0, ".00"},           {123456789, "1,234,567.89"}, {50, ".50"}, {-12345, "-123.45"},
        {100, "1.00"},        {1e17, "1,000,000,000,000,000.00"},       {0.5, ".01"}, {-0.5, "-.01"},
    };
    for (const auto& [cents, text] : money) EXPECT_EQ(CentsToMoneyText(cents), Q(text)) << cents;

    // The width counts the places left of the decimal point, so the text is three characters
    // longer: width 10 gives 13. "1,234,567" needs 9 places, which fit in 10 but not in 8.
    EXPECT_EQ(RJustMoney(123456789, 10), Q(" 1,234,567.89"));
    EXPECT_EQ(RJustMoney(123456789, 8), Q(" 1234567.89"));  // too wide with separators: no separators
    EXPECT_EQ(RJustMoney(0, 4), Q("    .00"));
    EXPECT_EQ(RJustCents(123456789, 5), Q("34567.89"));      // cut on the left
    EXPECT_EQ(RJustCents(-250, 4), Q("  -2.50"));

    EXPECT_EQ(RJustInt(5, 4), Q("   5"));
    EXPECT_EQ(RJustInt(-5, 4), Q("  -5"));
    // The leading digits are lost when the width is too small, so the result looks like a valid
    // smaller number.
    EXPECT_EQ(RJustInt(12345, 3), Q("345"));
    EXPECT_EQ(RJustLong(-123456, 10), Q("   -123456"));
    EXPECT_EQ(RJustLongCommas(1234567, 10), Q(" 1,234,567"));
    // Zero is shown as blanks, not as a 0.
    EXPECT_EQ(RJustLongCommas(0, 4), Q("    "));

    EXPECT_EQ(PercentText(1, 2), Q("50%"));
    // A zero whole gives an empty text instead of a division by zero.
    EXPECT_EQ(PercentText(1, 0), QString());
    EXPECT_EQ(PercentText(2, 3), Q("67%"));
    EXPECT_EQ(PercentText(-1, 4), Q("-25%"));
    EXPECT_EQ(PercentText(0, 4), Q("0%"));
}

TEST_F(NumberHelpersTest, DecimalAndQuantityTexts) {
    // At most nine decimals are kept, without trailing zeros or a leading zero.
    const std::pair<double, const char*> all[] = {
        {1000, "1,000"}, {0, "0"}, {0.25, ".25"}, {1234.5678, "1,234.5678"}, {0.1234567891, ".123456789"},
        {-2, "-2"},      {-0.5, "-.5"}};
    for (const auto& [x, text] : all) EXPECT_EQ(FormatAllDecimals(x), Q(text)) << x;
    QString out;
    FormatAllDecimals(12.5, out);
    EXPECT_EQ(out, Q("12.5"));

    struct Qty {
        double q;
        int16_t type;
        const char* text;
    };
    // Types 8 and 45 are multiplied by 1000 and rounded to a whole number: 12.3456 becomes 12,346,
    // and -0.0125 becomes -12.5 and then -13. Type 7 keeps up to four decimals and, unlike
    // FormatAllDecimals, the zero before the point.
    const Qty qty[] = {{12.3456, 8, "12,346"}, {12, 7, "12"},        {0.5, 7, "0.5"},
                       {1234.56789, 7, "1,234.5679"}, {1.5, 45, "1,500"}, {0, 7, "0"},
                       {-2.5, 8, "-2,500"}, {-0.0125, 8, "-13"}, {0.0125, 8, "13"}};  // a short bond position
    for (const auto& c : qty) EXPECT_EQ(QuantityText(c.q, c.type), Q(c.text)) << c.q << " " << c.type;
}

TEST_F(NumberHelpersTest, FixedWidthNumber) {
    struct Case {
        double value;
        const char* text;
        int16_t decimals;
        const char* out;
    };
    // The incoming text supplies the width by its length, and an empty text means 7. decimals is
    // an upper limit, so 2.5 with 3 stays 2.5. Decimals that do not fit are dropped together with
    // a trailing zero or bare point: 1.05 in three places becomes "  1".
    const Case cases[] = {
        {2.5, "", 3, "    2.5"},          {100, "", 2, "    100"},       {1.2345, "     ", 2, " 1.23"},
        {-0.5, "", 1, "    -.5"},         {1.1, "", 2, "    1.1"},       {12.5, "   ", 0, " 13"},
        {1234567.891, "", 2, "1234567"},  {10.25, "   ", 2, " 10"},      {1.05, "   ", 2, "  1"},
        {0, "", 2, "      0"},
    };
    for (const auto& c : cases) {
        QString text = Q(c.text);
        FixedWidthNumber(c.value, text, c.decimals);
        EXPECT_EQ(text, Q(c.out)) << c.value << " in '" << c.text << "'";
    }
}

TEST_F(NumberHelpersTest, InsertThousandsCommas) {
    // Commas replace leading blanks, so the length never changes in these cases. It is all or
    // nothing: a number needing two commas with one blank available is left as it was.
    const std::pair<const char*, const char*> cases[] = {
        {"      1234567.89", "    1,234,567.89"},
        {"    999.99", "    999.99"},
        {"  1234.5", " 1,234.5"},
        {"1234", "1234"},              // no room on the left
        {"  1,234", "  1,234"},        // already has separators
        {"   1234567", " 1,234,567"},
        {" 1234567", " 1234567"},      // needs two blanks, has one
        {"   -1234.00", "  -1,234.00"},
        {"   1234567890", "1,234,567,890"},
    };
    for (const auto& [in, out] : cases) {
        QString text = Q(in);
        InsertThousandsCommas(text);
        EXPECT_EQ(text, Q(out)) << in;
    }
}

TEST_F(NumberHelpersTest, SortNumIndex) {
    const std::vector<int32_t> keys = {0, 5, 3, 9, 1, 7};
    std::vector<int16_t> index = {0, 1, 2, 3, 4, 5};
    SortNumIndex(keys, index, 5);
    // Read through the index, the keys come out as 1, 3, 5, 7, 9; element 0 stays in place.
    EXPECT_EQ(index, (std::vector<int16_t>{0, 4, 2, 1, 5, 3}));
    EXPECT_EQ(keys, (std::vector<int32_t>{0, 5, 3, 9, 1, 7}));  // the keys do not move

    std::vector<int16_t> one = {0, 1};
    SortNumIndex(keys, one, 1);
    EXPECT_EQ(one, (std::vector<int16_t>{0, 1}));
    // Elements 1 and 2 point at 9 and 5, which are out of order, so a count of 0 is shown to leave
    // them alone.
    std::vector<int16_t> none = {0, 3, 1};
    SortNumIndex(keys, none, 0);
    EXPECT_EQ(none, (std::vector<int16_t>{0, 3, 1}));

    // Every size through the gap sequence, with duplicates and negatives.
    std::mt19937 rng(42);
    for (int32_t n : {2, 3, 4, 7, 10, 31, 100, 257, 1000}) {
        std::vector<int32_t> k(n + 1);
        // Keys run from -25 to 24. The cast comes before the subtraction because the generator's
        // unsigned result would wrap below zero.
        for (int32_t i = 1; i <= n; ++i) k[i] = static_cast<int32_t>(rng() % 50) - 25;
        std::vector<int16_t> idx(n + 1);
        for (int32_t i = 0; i <= n; ++i) idx[i] = static_cast<int16_t>(i);
        SortNumIndex(k, idx, n);
        // Equal keys may end up in either order; their relative order is not checked.
        for (int32_t i = 1; i < n; ++i) ASSERT_LE(k[idx[i]], k[idx[i + 1]]) << "n=" << n << " i=" << i;
        // Order alone would also hold if one entry were repeated throughout, so the entries are
        // compared with 1..n, skipping the filler.
        std::vector<int16_t> sorted(idx.begin() + 1, idx.end());
        std::sort(sorted.begin(), sorted.end());
        for (int32_t i = 0; i < n; ++i) ASSERT_EQ(sorted[i], i + 1);  // still a permutation
    }
}

TEST_F(NumberHelpersTest, SortStrIndexComparesCharacterCodes) {
    const std::vector<QString> keys = {Q("b"), Q("B"), Q("a"), Q("A"), Q("ab")};
    std::vector<int32_t> index = {0, 0, 1, 2, 3, 4};  // elements 1..5 point at keys 0..4
    SortStrIndex(keys, index, 5);
    // Capitals have lower codes than small letters, so "B" precedes "a"; an alphabetical compare
    // would place them the other way round.
    EXPECT_EQ(index, (std::vector<int32_t>{0, 3, 1, 2, 4, 0}));  // "A" "B" "a" "ab" "b"
}
