#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <optional>
#include <stdexcept>

#include <QVariant>

#include "platform/NumberFormat.h"

using namespace platform;

namespace {

struct FormatCase {
    double value;
    const char* pattern;
    const char* expected;
};

class NumberFormatTest : public ::testing::Test {
protected:
    void SetUp() override { setNumberSettings(NumberSettings{}); }
    void TearDown() override { setNumberSettings(NumberSettings{}); }
};

}  // namespace

TEST_F(NumberFormatTest, PatternTable) {
    const FormatCase cases[] = {
        // separators, required and optional digits
        {1234.5, "#,##0.00", "1,234.50"},
        {0, "#,##0.00", "0.00"},
        {0.5, "#,###.00", ".50"},
        {0, "#,###.00", ".00"},
        {0, "##,###,###,###.00", ".00"},
        {1234567.89, "##,###,###,###.00", "1,234,567.89"},
        {123456789012.34, "##,###,###,###.00", "123,456,789,012.34"},
        {1234567.891, "#,##0", "1,234,568"},
        {999.5, "#,##0", "1,000"},
        {25, "#,##0.0", "25.0"},
        {2004, "####", "2004"},
        {1234, "0####", "01234"},
        {7, "0#", "07"},
        {0, "0#", "00"},
        {12, "0#", "12"},
        {0, "#", ""},
        {31, "##", "31"},
        {5, "#,###.", "5."},
        {5, "###.##", "5."},
        {1000, "#,###.#########", "1,000."},
        {0.123456789, "#,###.#########", ".123456789"},
        {12.3456, "#,##0.####", "12.3456"},
        {12.34567, "#,##0.####", "12.3457"},
        {1.5, "#0.##", "1.5"},
        // rounding of the decimal text, halves away from zero
        {2.675, "0.00", "2.68"},
        {1.005, "0.00", "1.01"},
        {-2.675, "0.00", "-2.68"},
        {0.125, "0.00", "0.13"},
        {1234.565, "#,##0.00", "1,234.57"},
        {0.5, "0", "1"},
        {-0.5, "0", "-1"},
        {2.5, "0", "3"},
        // the sign of the value picks the section, so a small negative keeps its minus
        {-0.004, "0.00", "-0.00"},
        // negatives and sections
        {-1234.5, "#,##0.00", "-1,234.50"},
        {-1234.5, "#,##0.00;(#,##0.00)", "(1,234.50)"},
        {1234.5, "#,##0.00;(#,##0.00)", "1,234.50"},
        {0, "#,##0.00;(#,##0.00)", "0.00"},
        {0, "#,##0.00;(#,##0.00);\"nil\"", "nil"},
        {0, "#,##0;(#,##0);", "0"},
        {-5, "0;;\"zero\"", "-5"},
        {-5, "$#,##0.00", "-$5.00"},
        {5, "\"$\"#,##0.00", "$5.00"},
        {5, "\\U\\S\\D 0", "USD 5"},
        // percent
        {0.5, "0%", "50%"},
        {0.5, "###%", "50%"},
        {0, "###%", "%"},
        {0.5, "#.##%", "50.%"},
        {0.12345, "#.####%", "12.345%"},
        {0.005, "###,###.0%", ".5%"},
        {-0.125, "#,##0%", "-13%"},
        {12.5, "#,##0%", "1,250%"},
        {0.1234567, "###,###.00000%", "12.34567%"},
        // scaling comma
        {1234567, "#,##0,", "1,235"},
        // huge values keep every digit
        {1e20, "#,##0", "100,000,000,000,000,000,000"},
        {-1e15, "#,##0.00", "-1,000,000,000,000,000.00"},
        {123456789012345678.0, "0", "123456789012346000"},
        // named formats
        {1234.5, "Standard", "1,234.50"},
        {1234.5, "Fixed", "1234.50"},
        {-1234.5, "Currency", "($1,234.50)"},
        {0.1234, "Percent", "12.34%"},
        {2.5, "", "2.5"},
        {2.5, "General Number", "2.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
            << c.value << " with " << c.pattern;
}

TEST_F(NumberFormatTest, RegionalSeparatorsComeFromTheSettings) {
    NumberSettings de;
    de.thousands = QLatin1Char('.');
    de.decimal = QLatin1Char(',');
    de.currency = QStringLiteral("EUR");
    EXPECT_EQ(Format(1234.5, QStringLiteral("#,##0.00"), de), QStringLiteral("1.234,50"));
    EXPECT_EQ(Format(2.5, QString(), de), QStringLiteral("2,5"));
    EXPECT_EQ(Format(-3, QStringLiteral("Currency"), de), QStringLiteral("(EUR3,00)"));
    setNumberSettings(de);
    EXPECT_EQ(Format(0.5, QStringLiteral("#,###.00")), QStringLiteral(",50"));
    // The C-locale texts do not follow the regional settings.
    EXPECT_EQ(CStrNum(2.5), QStringLiteral("2.5"));
    EXPECT_EQ(FixedText(1234.5, 2), QStringLiteral("1234.50"));
    EXPECT_EQ(ParseRegionalNumber(QStringLiteral("1.234,5")), 1234.5);
    EXPECT_EQ(ParseRegionalNumber(QStringLiteral("EUR 12")), 12.0);
}

TEST_F(NumberFormatTest, TextPatterns) {
    EXPECT_EQ(FormatText(QStringLiteral("12345"), QStringLiteral("@@@@@@@")), QStringLiteral("  12345"));
    EXPECT_EQ(FormatText(QStringLiteral("ab"), QStringLiteral("!@@@@")), QStringLiteral("ab  "));
    EXPECT_EQ(FormatText(QStringLiteral("abc"), QStringLiteral(">@@@")), QStringLiteral("ABC"));
    EXPECT_EQ(FormatText(QStringLiteral("ab"), QStringLiteral("&&&&")), QStringLiteral("ab"));
    EXPECT_EQ(FormatText(QStringLiteral("abcdef"), QStringLiteral("@@@")), QStringLiteral("abcdef"));
    EXPECT_EQ(FormatText(QStringLiteral("5551234"), QStringLiteral("@@@-@@@@")), QStringLiteral("555-1234"));
    EXPECT_EQ(Format(42, QStringLiteral("@@@@")), QStringLiteral("  42"));
}

// Amounts in cents take a short way to their 15 digits; they and the doubles just beside them (which take the long
// way) give the digits of a 15-digit general conversion.
TEST_F(NumberFormatTest, FifteenDigitsOfAmounts) {
    std::mt19937_64 random(37);
    std::vector<double> values = {0.01, 0.05, 0.1 + 0.2, 1.005, 99999999999.99, 9999999999999.99, 1e13 - 0.01, 1e13,
                                  123456789012.34, 0.07, 1234.5};
    for (int i = 0; i < 3000; ++i) {
        const int64_t limit = i % 3 == 0 ? 100000 : (i % 3 == 1 ? 100000000000LL : 1000000000000000LL);
        values.push_back(double(int64_t(random() % uint64_t(limit)) + 1) / 100);
    }
    for (const double v : std::vector<double>(values)) {
        values.push_back(std::nextafter(v, 0.0));
        values.push_back(std::nextafter(v, 1e300));
    }
    for (const double v : values) {
        if (v < 1e-4 || v >= 1e15) continue;  // the general conversion writes an exponent there
        EXPECT_EQ(CStrNum(v), QString::number(v, 'g', 15)) << v;
        EXPECT_EQ(CStrNum(-v), QString::number(-v, 'g', 15)) << v;
    }
    EXPECT_EQ(Format(1234567.891, QStringLiteral("#,##0.00")), QStringLiteral("1,234,567.89"));
    EXPECT_EQ(Format(-0.125, QStringLiteral("0.00")), QStringLiteral("-0.13"));
}

TEST_F(NumberFormatTest, StandardConversions) {
    struct Case {
        double value;
        const char* cstr;
        const char* str;
    };
    const Case cases[] = {
        {0, "0", " 0"},
        {7, "7", " 7"},
        {-2, "-2", "-2"},
        {0.5, "0.5", " .5"},
        {-0.5, "-0.5", "-.5"},
        {100, "100", " 100"},
        {1234.56, "1234.56", " 1234.56"},
        {0.1 + 0.2, "0.3", " .3"},
        {123456789012345.0, "123456789012345", " 123456789012345"},
        {1e15, "1E+15", " 1E+15"},
        {0.0001, "0.0001", " .0001"},
        {0.00001, "1E-05", " 1E-05"},
        {1.5e-7, "1.5E-07", " 1.5E-07"},
        {-1.25e20, "-1.25E+20", "-1.25E+20"},
        {1e100, "1E+100", " 1E+100"},
        {-2.5e-300, "-2.5E-300", "-2.5E-300"},
        {123456789012345.6, "123456789012346", " 123456789012346"},
        {0.000123, "0.000123", " .000123"},
        // Whole numbers, which take their digits straight, up to the last one written without an exponent.
        {-0.0, "0", " 0"},
        {-33372, "-33372", "-33372"},
        {1200000, "1200000", " 1200000"},
        {999999999999999.0, "999999999999999", " 999999999999999"},
        {-999999999999999.0, "-999999999999999", "-999999999999999"},
        {-1e15, "-1E+15", "-1E+15"},
        {4503599627370496.0, "4.5035996273705E+15", " 4.5035996273705E+15"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CStrNum(c.value), QString::fromUtf8(c.cstr)) << c.value;
        EXPECT_EQ(StrNum(c.value), QString::fromUtf8(c.str)) << c.value;
    }
    EXPECT_EQ(RoundTripText(0.1 + 0.2), QStringLiteral("0.30000000000000004"));
    EXPECT_EQ(RoundTripText(1234.56), QStringLiteral("1234.56"));
    EXPECT_EQ(RoundTripText(-7), QStringLiteral("-7"));
}

TEST_F(NumberFormatTest, FixedText) {
    EXPECT_EQ(FixedText(1234.5678, 2), QStringLiteral("1234.57"));
    EXPECT_EQ(FixedText(-0.5, 2), QStringLiteral("-0.50"));
    EXPECT_EQ(FixedText(2.675, 2), QStringLiteral("2.68"));
    EXPECT_EQ(FixedText(-0.004, 2), QStringLiteral("0.00"));
    EXPECT_EQ(FixedText(12345678.9, 0), QStringLiteral("12345679"));
    EXPECT_EQ(FixedText(1e20, 0), QStringLiteral("100000000000000000000"));
}

TEST_F(NumberFormatTest, ValTable) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"abc", 0},        {"12abc", 12},    {"1,234", 1},      {" 1 2 3", 123},   {"  -3.5e2x", -350},
        {"&HFF", 255},     {"&hFFFF", -1},   {"&H8000", -32768}, {"&H10000", 65536}, {"&HFFFFFFFF", -1},
        {"&O17", 15},      {"&Hxyz", 0},     {".5", 0.5},       {"1.2.3", 1.2},    {"12e", 12},
        {"-", 0},          {"", 0},          {"+7", 7},         {"1d3", 1000},     {"\t\n42", 42},
        {"--5", 0},        {"$5", 0},        {"-12.50", -12.5}, {"1E-2", 0.01},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST_F(NumberFormatTest, RegionalConversion) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"1,234.5", 1234.5}, {"$1,234.50", 1234.5}, {"(12.50)", -12.5}, {"-5", -5.0}, {"5-", -5.0},
        {"-$5", -5.0},       {" 42 ", 42.0},        {"1e3", 1000.0},   {"&H10", 16.0}, {".25", 0.25},
        {"12abc", std::nullopt}, {"", std::nullopt}, {"abc", std::nullopt}, {"1.2.3", std::nullopt},
        {"-", std::nullopt},     {"1e", std::nullopt}, {"&H", std::nullopt}, {",5", std::nullopt},
        // plain whole numbers (the grid's own texts) around the short way: length, signs, zeros
        {"0", 0.0}, {"007", 7.0}, {"-288353", -288353.0}, {"999999999999999", 999999999999999.0},
        {"-999999999999999", -999999999999999.0}, {"1234567890123456", 1234567890123456.0}, {"--5", std::nullopt},
        {"5-5", std::nullopt},
        // numbers with decimals as the grid writes them, and texts next to them that take the long way
        {"-1234.5", -1234.5}, {"0.1", 0.1}, {"123456789012345.67", 123456789012345.67}, {"1234.", 1234.0},
        {"-.5", -0.5}, {"1.5-", -1.5}, {"1.5e2", 150.0}, {"-1.5 ", -1.5}, {"1.-5", std::nullopt},
        {"-1.2.3", std::nullopt}, {"12345678901234567890123456789012345678.5", 12345678901234567890123456789012345678.5},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseRegionalNumber(QString::fromUtf8(c.text)), c.value) << c.text;
    // "-0" keeps its sign; a currency symbol made of digits is taken off as before.
    EXPECT_TRUE(std::signbit(*ParseRegionalNumber(QStringLiteral("-0"))));
    EXPECT_TRUE(std::signbit(*ParseRegionalNumber(QStringLiteral("-0.0"))));
    // With a decimal comma a point is the thousands sign: "1234.5" is not read as a number with decimals.
    platform::NumberSettings comma;
    comma.thousands = u'.';
    comma.decimal = u',';
    EXPECT_EQ(ParseRegionalNumber(QStringLiteral("-1234,5"), comma), -1234.5);
    EXPECT_EQ(ParseRegionalNumber(QStringLiteral("1234.5"), comma), 12345.0);
    // A currency symbol that starts with the decimal sign is taken off as before.
    platform::NumberSettings dotted;
    dotted.currency = QStringLiteral(".c");
    EXPECT_EQ(ParseRegionalNumber(QStringLiteral(".c1.5"), dotted), 1.5);
    platform::NumberSettings digits = platform::NumberSettings();
    digits.currency = QStringLiteral("9");
    digits.decimal = u'.';
    digits.thousands = u',';
    EXPECT_EQ(ParseRegionalNumber(QStringLiteral("912"), digits), 12.0);
}

TEST_F(NumberFormatTest, Rounding) {
    struct Case {
        double value;
        int decimals;
        double away;
        double even;
    };
    const Case cases[] = {
        {2.5, 0, 3, 2},          {-2.5, 0, -3, -2},       {3.5, 0, 4, 4},         {0.5, 0, 1, 0},
        {1.5, 0, 2, 2},          {2.51, 0, 3, 3},         {1234.5678, 2, 1234.57, 1234.57},
        {1250, -2, 1300, 1200},  {1350, -2, 1400, 1400},  {2.675, 2, 2.68, 2.68}, {2.665, 2, 2.67, 2.66},
        {1.005, 2, 1.01, 1.0},   {-1.005, 2, -1.01, -1.0}, {0.285, 2, 0.29, 0.28}, {0, 2, 0, 0},
        {0.004, 2, 0, 0},        {1e20, 2, 1e20, 1e20},   {49, -2, 0, 0},         {50, -2, 100, 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(RoundHalfAway(c.value, c.decimals), c.away) << c.value << " at " << c.decimals;
        EXPECT_DOUBLE_EQ(RoundHalfEven(c.value, c.decimals), c.even) << c.value << " at " << c.decimals;
    }
    // The result is the double nearest the rounded decimal, not a product with binary error.
    EXPECT_EQ(RoundHalfAway(1234.5678, 2), 1234.57);
    EXPECT_EQ(Fix(-2.7), -2);
    EXPECT_EQ(Fix(2.7), 2);
    EXPECT_EQ(Sgn(-0.1), -1);
    EXPECT_EQ(Sgn(0), 0);
    EXPECT_EQ(Sgn(3), 1);
}

TEST_F(NumberFormatTest, IntegerDivision) {
    EXPECT_EQ(IntDivide(7, 2), 3);
    EXPECT_EQ(IntDivide(-7, 2), -3);
    EXPECT_EQ(IntDivide(7.5, 2), 4);  // 7.5 rounds to 8 first
    EXPECT_EQ(IntDivide(6.5, 2), 3);  // 6.5 rounds to 6 first
    EXPECT_THROW(IntDivide(1, 0.4), std::domain_error);
}

// A pattern is parsed once and kept, with the texts it made; the named Currency format and the kept texts follow a
// change of the regional settings.
TEST_F(NumberFormatTest, KeptPatternsFollowTheCurrencySymbol) {
    EXPECT_EQ(Format(-1234.5, "Currency"), "($1,234.50)");
    NumberSettings euro;
    euro.currency = QStringLiteral("EUR ");
    setNumberSettings(euro);
    EXPECT_EQ(Format(-1234.5, "Currency"), "(EUR 1,234.50)");
    EXPECT_EQ(Format(1234.5, "#,##0.00;(#,##0.00);\"nil\""), "1,234.50");
    EXPECT_EQ(Format(0, "#,##0.00;(#,##0.00);\"nil\""), "nil");
    EXPECT_EQ(Format(-2, "#,##0.00;(#,##0.00);\"nil\""), "(2.00)");
    EXPECT_EQ(Format(-2, "0.0;;"), "-2.0");
    // Texts already made follow a change of the separators.
    setNumberSettings(NumberSettings{});
    EXPECT_EQ(Format(1234.5, "#,##0.00"), "1,234.50");
    NumberSettings german;
    german.thousands = QLatin1Char('.');
    german.decimal = QLatin1Char(',');
    setNumberSettings(german);
    EXPECT_EQ(Format(1234.5, "#,##0.00"), "1.234,50");
    EXPECT_EQ(Format(1234.5, "#,##0.00", NumberSettings{}), "1,234.50");
    EXPECT_EQ(Format(-0.0, "0.00"), Format(0.0, "0.00"));
}

// The one number check of stored texts and SQL literals. Before it, three readers answered differently: the field
// readers of the database layer and the ledger (QLocale::c().toDouble of the trimmed text) took "inf", "nan" and
// "infinity" as numbers, so a stored "nan" became a NaN amount; the securities editor's check (QString::toDouble)
// refused a grouped "1,234.5" that the other two read as 1234.5, and then bound the text as it stood into a
// column of numbers. The "old" columns record those answers ("-" not a number).
TEST_F(NumberFormatTest, OneNumberCheckForStoredTexts) {
    struct Case {
        const char* text;
        std::optional<double> expected;
        const char* oldFieldReaders;  // db/SqlLiterals, ledger/LedgerValues, chart, entity rows
        const char* oldSecurities;    // securities editor and import
    };
    const std::optional<double> no;
    const Case cases[] = {
        {"12", 12, "12", "12"},
        {" 12\t", 12, "12", "12"},          // blanks around are ignored
        {"+5", 5, "5", "5"},
        {"-5", -5, "-5", "-5"},
        {"-.5", -0.5, "-0.5", "-0.5"},
        {"5.", 5, "5", "5"},
        {"1E-05", 1e-5, "1e-05", "1e-05"},  // the exponent form of a literal
        {"2.5e+3", 2500, "2500", "2500"},
        {"1,234.5", 1234.5, "1234.5", "-"},  // thousands separators between groups of three
        {"-1,234,567", -1234567, "-1234567", "-"},
        {"1,23", no, "-", "-"},
        {"12,3456", no, "-", "-"},
        {",5", no, "-", "-"},
        {"1.2,3", no, "-", "-"},
        {"", no, "-", "-"},                  // an empty or blank text is not a number
        {"   ", no, "-", "-"},
        {"-", no, "-", "-"},
        {".", no, "-", "-"},
        {"1e", no, "-", "-"},
        {"inf", no, "inf", "inf"},           // the fault: a stored word read as an infinite amount
        {"-infinity", no, "-inf", "-inf"},
        {"nan", no, "nan", "nan"},
        {"5-", no, "-", "-"},                // typed forms belong to ParseRegionalNumber
        {"$5", no, "-", "-"},
        {"5%", no, "-", "-"},
        {"(5)", no, "-", "-"},
        {"&H10", no, "-", "-"},
        {"0x10", no, "-", "-"},
        {"1 000", no, "-", "-"},
        {"1e400", no, "-", "-"},             // beyond a double
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const std::optional<double> got = ParseNumberText(text);
        EXPECT_EQ(got.has_value(), c.expected.has_value()) << c.text;
        if (got && c.expected) {
            EXPECT_EQ(*got, *c.expected) << c.text;
        }
        EXPECT_EQ(IsNumberText(text), c.expected.has_value()) << c.text;
        // A field's value as text reads as its text does; as a number it is itself.
        EXPECT_EQ(NumberOfValue(QVariant(text)), got) << c.text;
    }
    EXPECT_EQ(NumberOfValue(QVariant(2.5)), 2.5);
    EXPECT_EQ(NumberOfValue(QVariant(qlonglong(-7))), -7.0);
    EXPECT_EQ(NumberOfValue(QVariant(true)), 1.0);
    EXPECT_FALSE(NumberOfValue(QVariant()).has_value());
    EXPECT_FALSE(NumberOfValue(QVariant(QMetaType(QMetaType::QString))).has_value());
}
