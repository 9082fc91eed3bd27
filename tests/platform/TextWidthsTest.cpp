#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <random>

#include "platform/TextWidths.h"

namespace {

// The font engine's width of a text in the default font, as the grid measured it before the built-in metrics.
double EngineTwips(const QString& text, bool bold) {
    QFont font;
    font.setBold(bold);
    return QFontMetricsF(font).horizontalAdvance(text) * 15.0;
}

bool ReferenceFontInstalled() { return QFontInfo(QFont()).family() == QLatin1String("DejaVu Sans"); }

}  // namespace

// The tests run on the offscreen platform: no screen, so the built-in metrics measure.
TEST(TextWidths, WithoutAScreenTheBuiltInMetricsMeasure) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    EXPECT_TRUE(platform::MeasuresWithBuiltInMetrics());
    EXPECT_EQ(platform::TextTwips(QString(), false), 0);
    for (bool bold : {false, true}) {
        const QString text = QStringLiteral("Total Assets  1,234,567.89");
        EXPECT_EQ(platform::TextTwips(text, bold), platform::BuiltInTextTwips(text, bold));
        EXPECT_EQ(platform::TextTwips(text, bold), platform::TextTwips(text, bold));  // the cached width
    }
    EXPECT_GT(platform::TextTwips(QStringLiteral("W"), true), platform::TextTwips(QStringLiteral("W"), false));
}

// The built-in metrics give the widths the font engine gives for the reference font, to the 1/64 pixel: kerning
// pairs, ligatures, tab stops, Latin-1 letters and the punctuation of report texts.
TEST(TextWidths, BuiltInMetricsGiveTheFontEnginesWidths) {
    if (!ReferenceFontInstalled()) GTEST_SKIP() << "the default font is not the reference font";
    const QStringList texts = {
        QStringLiteral("AV"), QStringLiteral("Te"), QStringLiteral("ffi"), QStringLiteral("office fluffy fjord"),
        QStringLiteral("(12,345.67)"), QStringLiteral("-0.00 %"), QStringLiteral("Total Liabilities & Net Worth"),
        QStringLiteral("Café Société – “Jahresabschluß” … 10 €™"), QStringLiteral("Col1\tCol2\t\tEnd"),
        QStringLiteral("iiiiiiiiiiiiiiiiiiiiiiii\tx"),  // the text ends 1/8 pixel before a stop: the next one
        QStringLiteral("Wages, Tips & Other Compensation"), QStringLiteral("   12 Month Income Statement   "),
        QStringLiteral("soft\u00ADhyphen"),
    };
    for (const QString& text : texts)
        for (bool bold : {false, true})
            EXPECT_EQ(platform::BuiltInTextTwips(text, bold), EngineTwips(text, bold))
                << text.toStdString() << (bold ? " (bold)" : "");
}

// Texts made of every unit of the table in a fixed random order (ligatures, kerning pairs, tabs and soft hyphens among
// them) measure as the font engine measures them.
TEST(TextWidths, BuiltInMetricsGiveTheFontEnginesWidthsForMixedTexts) {
    if (!ReferenceFontInstalled()) GTEST_SKIP() << "the default font is not the reference font";
    QStringList pieces;
    for (int u = 0; u < platform::text_widths::UnitCount(); ++u) pieces << platform::text_widths::UnitText(u);
    pieces << QStringLiteral("\u00AD") << QStringLiteral("AVAWAY") << QStringLiteral("ffffl");
    std::mt19937 random(37);
    for (int t = 0; t < 200; ++t) {
        QString text;
        const int length = 1 + int(random() % 24);
        for (int i = 0; i < length; ++i) text += pieces[int(random() % pieces.size())];
        if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) continue;  // one line only
        for (bool bold : {false, true})
            EXPECT_EQ(platform::BuiltInTextTwips(text, bold), EngineTwips(text, bold))
                << text.toStdString() << (bold ? " (bold)" : "");
    }
}

TEST(TextWidths, UnitsOfATextAndCharactersOutsideTheTable) {
    using platform::text_widths::Units;
    using platform::text_widths::UnitText;
    auto texts = [](const std::vector<int>& units) {
        QStringList out;
        for (int u : units) out << (u < 0 ? QStringLiteral("?") : UnitText(u));
        return out;
    };
    EXPECT_EQ(texts(Units(QStringLiteral("affix fff fl"))),
              (QStringList{"a", "ffi", "x", " ", "ff", "f", " ", "fl"}));
    // A soft hyphen shows nothing; a character beyond the table counts once, a surrogate pair too.
    EXPECT_EQ(texts(Units(QStringLiteral("a\u00ADb\u4E2D\U0001F600"))), (QStringList{"a", "b", "?", "?"}));
    // Outside the table a character is as wide as a digit.
    EXPECT_EQ(platform::BuiltInTextTwips(QStringLiteral("\u4E2D\U0001F600"), false),
              2 * platform::BuiltInTextTwips(QStringLiteral("0"), false));
    for (int u = 0; u < platform::text_widths::UnitCount(); ++u)
        EXPECT_EQ(Units(UnitText(u)), std::vector<int>{u}) << UnitText(u).toStdString();
}
