// The core with and without what the Gui library installs: without it (the report runner) texts measure with the
// built-in metrics and there is no clipboard, screen, keyboard or desktop; with it (installed by the test main as
// the program installs it) they answer. Colours pass between the core's RgbColour and Qt's QColor unchanged.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QUrl>

#include "app/SystemServices.h"
#include "platform/Colour.h"
#include "platform/DesktopShell.h"
#include "platform/GridToolkit.h"
#include "platform/GuiHooks.h"
#include "platform/ReportGrid.h"
#include "platform/RichText.h"
#include "platform/TextWidths.h"
#include "platform/gui/QtColours.h"

using platform::RgbColour;

TEST(GuiServices, WithoutTheGuiLibraryTheCoreDoesWithout) {
    const platform::GuiHooks installed = platform::guiHooks();
    platform::ReportGrid g;
    g.clear(2, 2);
    g.setText(1, 1, QStringLiteral("Net income"));
    g.setCurrentCell(1, 1);

    platform::guiHooks() = {};
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    platform::FlexCopyToClipboard(g);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    EXPECT_EQ(app::ScreenResolutionText(), QString());
    EXPECT_EQ(app::KeyState(16), 0);
    EXPECT_FALSE(platform::OpenWithDesktop(QUrl(QStringLiteral("https://example.com/"))));
    EXPECT_TRUE(platform::MeasuresWithBuiltInMetrics());
    for (const char* text : {"Net income", "(1,234.50)", "Office supplies\tffi"})
        for (const bool bold : {false, true}) {
            const QString t = QString::fromLatin1(text);
            EXPECT_EQ(platform::TextTwips(t, bold), platform::BuiltInTextTwips(t, bold)) << text;
            EXPECT_EQ(platform::TextTwipsInFont(QStringLiteral("Serif"), bold, t), platform::BuiltInTextTwips(t, bold))
                << text;
        }
    platform::guiHooks() = installed;

    platform::FlexCopyToClipboard(g);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Net income"));
    const QString screen = app::ScreenResolutionText();
    EXPECT_TRUE(screen.contains(QStringLiteral(" x"))) << screen.toStdString();
    // The offscreen platform has no screen fonts: the built-in metrics still measure.
    EXPECT_TRUE(platform::MeasuresWithBuiltInMetrics());
    EXPECT_EQ(platform::TextTwips(QStringLiteral("Net income"), false),
              platform::BuiltInTextTwips(QStringLiteral("Net income"), false));
}

TEST(GuiServices, ColoursKeepTheirPartsBetweenTheCoreAndQt) {
    const struct {
        RgbColour colour;
        const char* name;
    } cases[] = {{RgbColour(), "#000000"},
                 {RgbColour(255, 0, 0), "#ff0000"},
                 {RgbColour(0x12, 0xAB, 0x0C), "#12ab0c"},
                 {RgbColour(300, -4, 128), "#ff0080"}};  // parts outside 0..255 at their nearest end
    for (const auto& c : cases) {
        EXPECT_EQ(c.colour.name(), QLatin1String(c.name));
        EXPECT_EQ(platform::FromQColor(platform::ToQColor(c.colour)), c.colour) << c.name;
        EXPECT_EQ(platform::ToQColor(c.colour).isValid(), c.colour.isValid()) << c.name;
        if (c.colour.isValid()) { EXPECT_EQ(platform::ToQColor(c.colour).name(), QLatin1String(c.name)); }
    }
    EXPECT_NE(RgbColour(), RgbColour(0, 0, 0));  // no colour is not black
    // A colour table's value outside 0..255 in a heading is taken at its nearest end.
    const platform::RtfDocument doc =
        platform::ParseRtf(QStringLiteral("{\\rtf1{\\colortbl;\\red300\\green7\\blue-5;}\\cf1 x}"));
    ASSERT_EQ(doc.paragraphs.size(), 1);
    ASSERT_EQ(doc.paragraphs[0].runs.size(), 1);
    EXPECT_EQ(doc.paragraphs[0].runs[0].colour, RgbColour(255, 7, 0));
    EXPECT_TRUE(platform::RtfToHtml(doc).contains(QStringLiteral("color:#ff0700;")));
}
