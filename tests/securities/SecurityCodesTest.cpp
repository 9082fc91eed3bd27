// The code lists and derived values of the securities reference files.
#include <gtest/gtest.h>

#include "securities/SecurityCodes.h"

using namespace securities;

// Capitals do not matter, and a text that matches nothing gives an empty result, not an error.
// Blanks go before quotes: " 'A' " loses its blanks, then its apostrophes, and the bare A is found
// as the second half of A2/A.
TEST(SecurityCodes, RatingTextTakesEitherAgencysCodeThePairOrABareGrade) {
    const struct { const char* typed; const char* pair; } cases[] = {
        {"AAA", "Aaa/AAA"},   {"baa1", "Baa1/BBB+"}, {"BBB+", "Baa1/BBB+"}, {"aa1/aa+", "Aa1/AA+"}, {"aa+", "Aa1/AA+"},
        {" 'A' ", "A2/A"},    {"A", "A2/A"},         {"BB", "Ba2/BB"},      {"b", "B2/B"},           {"CCC", "Caa2/CCC"},
        {"caa3", "Caa3/CCC-"}, {"nr", "NR"},          {"AAA+", ""},          {"", ""},                {"Z", ""},
        // one quote or apostrophe at either end is taken off, not those inside
        {"\"Aa2/AA\"", "Aa2/AA"}, {"'nr'", "NR"},    {"B'B", ""},           {"A'1", ""},
    };
    // An empty expected text also equals a null QString, so these rows do not tell the two apart.
    for (const auto& c : cases) EXPECT_EQ(RatingText(QString::fromLatin1(c.typed)), QString::fromLatin1(c.pair)) << c.typed;
}

TEST(SecurityCodes, GradesFrequenciesAndLetters) {
    EXPECT_EQ(RatingGrade(QStringLiteral("Baa3/BBB-")), QStringLiteral("I"));
    EXPECT_EQ(RatingGrade(QStringLiteral("Ba1/BB+")), QStringLiteral("N"));
    EXPECT_EQ(RatingGrade(QStringLiteral("NR")), QStringLiteral("NR"));
    // No rating at all gives kUndefined, while a text that is not a stored form gives an empty
    // string.
    EXPECT_EQ(RatingGrade(QString()), kUndefined);
    // Only the stored forms count: a bare grade or another spelling has no grade.
    EXPECT_EQ(RatingGrade(QStringLiteral("BBB")), QString());
    // Unlike RatingText, the match here is exact in its capitals, so typed text has to go through
    // RatingText first.
    EXPECT_EQ(RatingGrade(QStringLiteral("baa3/bbb-")), QString());
    EXPECT_EQ(RatingGrade(QStringLiteral("nr")), QString());
    EXPECT_EQ(GradeName(QStringLiteral("NR")), kUndefined);
    // "None" gives the code "0" while an unknown word gives an empty text, so the two must not be
    // treated alike.
    const struct { const char* typed; const char* code; } freq[] = {
        {"Quarterly", "4"}, {"quarter", "4"}, {" Q ", "4"}, {"semi-annually", "2"}, {"None", "0"}, {"N", "0"},
        {"12", "12"},       {"Weekly", ""},   {"", ""},   {"'Q'", "4"},   {" \"monthly\" ", "12"}, {"Q'Q", ""},
    };
    for (const auto& f : freq) EXPECT_EQ(FrequencyCode(QString::fromLatin1(f.typed)), QString::fromLatin1(f.code)) << f.typed;
    EXPECT_EQ(FrequencyName(QStringLiteral("2")), QStringLiteral("Semi-Annual"));
    EXPECT_EQ(FrequencyName(QStringLiteral("5")), QString());
    // The first character decides, as imports write these columns ("LG", "Large Cap", "Val").
    const struct { const char* typed; const char* cap; const char* style; } letters[] = {
        {"large-cap", "L", ""}, {"Large Cap", "L", ""}, {"LG", "L", ""}, {" m ", "M", ""}, {"Giant", "", "G"},
        {"x-large", "", ""},    {"Val", "", "V"},       {"growth", "", "G"}, {"neutral", "", "N"}, {"", "", ""},
        {"Small", "S", ""},
    };
    // Each word goes through both functions, since their letters differ: "Giant" is no
    // capitalization but gives style G, and "x-large" gives neither because its x decides.
    for (const auto& l : letters) {
        EXPECT_EQ(CapitalizationLetter(QString::fromLatin1(l.typed)), QString::fromLatin1(l.cap)) << l.typed;
        EXPECT_EQ(StyleLetter(QString::fromLatin1(l.typed)), QString::fromLatin1(l.style)) << l.typed;
    }
    EXPECT_EQ(StyleBoxName(kUndefined, kUndefined), kUndefined);
    EXPECT_EQ(StyleBoxName(QStringLiteral("Mid-Cap"), kUndefined), QStringLiteral("Mid-Cap (undefined)"));
    EXPECT_EQ(StateCodes().size(), 52);
    // Were DC absent, indexOf would give -1 and the left side 0, which matches only if DE came
    // first.
    EXPECT_EQ(StateCodes().indexOf(QStringLiteral("DC")) + 1, StateCodes().indexOf(QStringLiteral("DE")));
    EXPECT_EQ(BondRatings().size(), 20);
    EXPECT_EQ(BondRatings().last(), QStringLiteral("NR"));
}

TEST(SecurityCodes, MaturityClassByDaysToMaturity) {
    const QDate valued(2008, 12, 31);
    const struct { int days; const char* cls; } cases[] = {{0, "S"}, {986, "S"}, {987, "I"}, {2592, "I"}, {2593, "L"}, {-1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(MaturityClass(valued.addDays(c.days), valued), QString::fromLatin1(c.cls)) << c.days;
    EXPECT_EQ(MaturityClass(QDate(), valued), QString());
    EXPECT_EQ(MaturityName(QStringLiteral("I")), QStringLiteral("Intermediate"));
}

TEST(SecurityCodes, VersionsCompareNumericallyPartByPart) {
    // As plain text "1.0.10" would sort before "1.0.2"; compared as numbers, 10 is greater than 2.
    EXPECT_GT(CompareVersions(QStringLiteral("1.0.10"), QStringLiteral("1.0.2")), 0);
    EXPECT_LT(CompareVersions(QStringLiteral("1.0.1"), QStringLiteral("1.0.2")), 0);
    // A part that is absent counts as 0.
    EXPECT_EQ(CompareVersions(QStringLiteral("1.0"), QStringLiteral("1.0.0")), 0);
    EXPECT_LT(CompareVersions(QStringLiteral("0"), QStringLiteral("1.0.1")), 0);
    EXPECT_GT(CompareVersions(QStringLiteral("2"), QStringLiteral("1.9.9")), 0);
}
