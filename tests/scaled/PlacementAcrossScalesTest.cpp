// The main window's placement saved at scale 2 on a 1600 x 1000 screen (800 x 500 to the program) and restored by a
// run at scale 1 (1600 x 1000): left maximised it comes back maximised, not as an 800 x 500 window in the middle of
// the screen; left at a place and size it comes back there, the numbers being the screen's logical pixels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

#include "app/MainSettingsFile.h"
#include "app/ui/FormPlacement.h"
#include "scaled/ScaledChildren.h"
#include "support/TempFolders.h"

namespace {

struct Restored {
    bool maximized = false;
    QRect placed;  // position (the frame's corner) and inside size
};

// What a run at the scale makes of the placement saved under "Report".
Restored RestoreAt(const QByteArray& scale) {
    const QStringList words = scaled::RunChildAtScale(QStringLiteral("restore-report"), scale).split(QLatin1Char(' '));
    if (words.size() != 6 || words[0] != QLatin1String("maximized")) {
        ADD_FAILURE() << "the child at scale " << scale.constData() << " wrote " << words.join(' ').toStdString();
        return {};
    }
    return {words[1] == QLatin1String("1"), QRect(words[2].toInt(), words[3].toInt(), words[4].toInt(), words[5].toInt())};
}

}  // namespace

TEST(PlacementAcrossScales, TheScreenIsEightHundredByFiveHundredAtScaleTwo) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    EXPECT_EQ(screen->geometry(), QRect(0, 0, 800, 500));
    EXPECT_DOUBLE_EQ(screen->devicePixelRatio(), 2.0);
}

TEST(PlacementAcrossScales, AMaximisedMainWindowComesBackMaximisedAtScaleOne) {
    TempFolders folders;
    {
        QMainWindow window;
        window.resize(15180 / kTwipsPerPixel, 10065 / kTwipsPerPixel);
        LoadFormSize(QStringLiteral("Report"), &window, true, true);  // nothing stored: sized to the screen
        window.show();
        QApplication::processEvents();
        ASSERT_TRUE(window.isMaximized());
        SaveFormPlacement(QStringLiteral("Report"), &window);
    }
    const Restored one = RestoreAt("1");
    EXPECT_TRUE(one.maximized) << one.placed.width() << "x" << one.placed.height();
    const Restored two = RestoreAt("2");
    EXPECT_TRUE(two.maximized);
}

TEST(PlacementAcrossScales, AMainWindowLeftAtAPlaceComesBackThereAtEitherScale) {
    TempFolders folders;
    QRect left;
    {
        QMainWindow window;
        window.resize(600, 400);
        window.move(60, 40);
        window.show();
        QApplication::processEvents();
        left = QRect(window.pos(), window.size());
        SaveFormPlacement(QStringLiteral("Report"), &window);
    }
    EXPECT_EQ(app::settings::ReadSuiteIni(QStringLiteral("Report"), QStringLiteral("Width")), QStringLiteral("9000"));
    for (const char* scale : {"1", "2"}) {
        SCOPED_TRACE(scale);
        const Restored restored = RestoreAt(scale);
        EXPECT_FALSE(restored.maximized);
        EXPECT_EQ(restored.placed, left);
    }
}
