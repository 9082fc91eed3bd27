/*
 * Checks how security type codes turn into descriptions and typed text turns back into codes, and
 * how the selection dialog passes a code in and out. A code is read by position: category, type,
 * then attribute, each letter having its own table of names.
 */
#include <gtest/gtest.h>

#include "app/SecurityTypes.h"
#include "support/ScriptedUi.h"

using namespace app;

TEST(SecurityTypes, Descriptions) {
    // A missing position adds nothing, but a blank third letter reads as None, and an unknown or
    // lower-case letter reads as undefined in its own place.
    const std::pair<QString, QString> cases[] = {
        {"AC", "U.S. Corporation Common Stock"},
        {"MBQ", "Municipal Bond Zero coupon"},
        {"AC ", "U.S. Corporation Common Stock None"},
        {"Z", "(undefined)"},
        {"ac", "(undefined) (undefined)"},
        {"XX", "Index Index"},
        {"", "(undefined)"},
        {"G", "U.S. Government"},
    };
    for (const auto& [code, description] : cases) EXPECT_EQ(SecTypeDescription(code), description) << code.toStdString();
    EXPECT_EQ(SecTypeTypeName("A"), "(undefined)");
    EXPECT_EQ(SecTypeAttributeName("AC"), "");
    EXPECT_EQ(SecTypeAttributeName("AC9"), "(undefined)");
    EXPECT_TRUE(IsSecTypeLetter(" "));
    EXPECT_FALSE(IsSecCategoryLetter("a"));
}

TEST(SecurityTypes, ParsingTypedText) {
    struct Case {
        QString text, code;
        bool valid;
    };
    // When parsing stops at an unknown part, the letters found so far stay in the code and only
    // the flag turns false: AZ leaves A.
    const Case cases[] = {
        {"acc", "ACC", true},
        {"AZ", "A", false},
        {"U.S. Government Bond", "GB", true},
        {"Government", "G", true},
        {"Muni Bonds", "MB", true},
        {"Corporate Stock Xyz", "AC", false},
        {"Corporate Stocks Convertible", "ACC", true},
        {"Muni Bond Zero Coupon", "MBQ", true},
        {"Foreign Widgets", "F", false},
        {"US Municipal", "M", true},
        {"USA Bond", "", false},
        {"", "", true},
    };
    for (const Case& c : cases) {
        // Both outputs start with wrong values, so the parser has to set them even for empty text.
        QString code = "junk";
        bool valid = !c.valid;
        ParseSecTypeText(c.text, code, valid);
        EXPECT_EQ(code, c.code) << c.text.toStdString();
        EXPECT_EQ(valid, c.valid) << c.text.toStdString();
    }
}

TEST(SecurityTypes, SmallHelpers) {
    EXPECT_EQ(StripUsPrefix("u. s. government "), "GOVERNMENT");
    EXPECT_EQ(StripUsPrefix("USA"), "A");
    EXPECT_EQ(StripUsPrefix(" US Bond"), "US BOND");  // the prefix must lead
    EXPECT_EQ(StripPluralS("s Convertible "), "Convertible");
    EXPECT_EQ(StripPluralS(" Xyz"), "Xyz");
    EXPECT_EQ(StripPluralS(""), "");
    EXPECT_TRUE(StartsWithUpper("BOND X", "Bond"));
    EXPECT_FALSE(StartsWithUpper("bond", "Bond"));
}

TEST(SecurityTypes, ScriptedSelectTypeExchangesTheCode) {
    // The answers are used in order: the first call accepts mbq, stored in capitals, the second
    // cancels and must leave MBQ alone.
    ScopedScriptedUi ui({"mbq", "cancel"});
    SetSelTypeCode("AC");
    EXPECT_TRUE(ShowSelectType());
    EXPECT_EQ(GetSelTypeCode(), "MBQ");
    EXPECT_FALSE(ShowSelectType());
    EXPECT_EQ(GetSelTypeCode(), "MBQ");
    ASSERT_EQ(ui->shown().size(), 2);
    EXPECT_EQ(ui->shown()[0].kind, "seltype");
    EXPECT_EQ(ui->shown()[1].text, "MBQ");
}
