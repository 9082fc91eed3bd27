// The title bar of the Software Update window shows its title whole: " Software Update for Orbisk, ZIV and Strandel
// 1.0.0 - Normal Mode" in its large bold font is wider than the window's least width of 7000 twips, which held the
// window narrower than the title ("...1.0.0 -"). A short title keeps the least width.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "support/ScriptedUi.h"
#include "support/TempFolders.h"
#include "support/UncutTexts.h"
#include "update/ui/UpdateInfoWindow.h"

TEST(UpdateInfoWindowTitle, TheTitleShowsWholeAndTheWindowKeepsItsLeastWidth) {
    TempFolders folders;
    ScopedScriptedUi ui;
    const struct {
        const char* product;
        bool wider;
    } cases[] = {{"Orbisk, ZIV and Strandel", true}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product);
        update::UpdateInfoWindow window;
        window.Prepare(nullptr, {"ob", "1.0.0", "x", QString::fromUtf8(c.product), "90"}, true);
        window.show();
        QApplication::processEvents();
        EXPECT_TRUE(window.lblTitle->text().endsWith(QStringLiteral("1.0.0 - Normal Mode")));
        EXPECT_GE(window.lblTitle->width(), window.lblTitle->sizeHint().width());
        EXPECT_EQ(CutTexts(&window).join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_GE(window.width(), 7000 / 15);
        if (c.wider) {
            EXPECT_GT(window.width(), 7000 / 15);
        }
    }
}
