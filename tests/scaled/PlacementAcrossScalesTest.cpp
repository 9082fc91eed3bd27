// The main window's placement saved at scale 2 on a 1600 x 1000 screen (800 x 500 to the program) and restored by a
// run at scale 1 (1600 x 1000): left maximised it comes back maximised, not as an 800 x 500 window in the middle of
// the screen; left at a place and size it comes back at the same place within the screen at its own size; a dialog
// never opens with its title bar on the screen's top edge when the screen has room for it below.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <array>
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

// Left at a place at scale 2, the window comes back there at scale 2, and at scale 1 (a screen twice as large to
// the program) at the same place within the screen: its centre where it was in proportion to the screen, at its own
// size.
TEST(PlacementAcrossScales, AMainWindowLeftAtAPlaceComesBackAtTheSamePlaceWithinTheScreen) {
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
    const Restored two = RestoreAt("2");
    EXPECT_FALSE(two.maximized);
    EXPECT_EQ(two.placed, left);
    // At scale 1 the screen is 1600 x 1000: the centre (360, 240) of 800 x 500 becomes (720, 480).
    const Restored one = RestoreAt("1");
    EXPECT_FALSE(one.maximized);
    EXPECT_EQ(one.placed, QRect(720 - left.width() / 2, 480 - left.height() / 2, left.width(), left.height()));
}

// A dialog taller than the screen at scale 2 is fitted to its top edge (there is no room for more); kept there and
// opened at scale 1, it is not put in the screen's top left corner with its title bar on the edge, but at the same
// place within the screen, below the edge. A placement of an older program (no screen kept beside it) at the top
// edge opens below the edge too.
TEST(PlacementAcrossScales, ADialogFittedAtScaleTwoOpensWithinTheScreenBelowTheEdgeAtScaleOne) {
    TempFolders folders;
    auto restored = [](const QByteArray& scale) {
        const QStringList w = scaled::RunChildAtScale(QStringLiteral("restore-dialog"), scale).split(QLatin1Char(' '));
        if (w.size() != 5) {
            ADD_FAILURE() << "the child at scale " << scale.constData() << " wrote " << w.join(' ').toStdString();
            return std::array<int, 5>{};
        }
        return std::array<int, 5>{w[0].toInt(), w[1].toInt(), w[2].toInt(), w[3].toInt(), w[4].toInt()};
    };
    {
        QDialog dialog;
        dialog.resize(600, 650);
        LoadFormSize(QStringLiteral("Dialog"), &dialog, false, true);
        dialog.show();
        QApplication::processEvents();
        ASSERT_LT(dialog.height(), 500);  // taller than the 500 of the screen: fitted to it, at its top
        dialog.move(100, 0);
        SaveFormPlacement(QStringLiteral("Dialog"), &dialog);
    }
    const std::array<int, 5> one = restored("1");
    EXPECT_GE(one[4], 12) << "frame top " << one[4];  // below the screen's top edge
    EXPECT_GT(one[0], 300) << "left " << one[0];       // not in the screen's left corner
    EXPECT_LE(one[1] + one[3], 1000);                  // within the screen
    // The same placement as an older program kept it: the numbers alone, at the top edge.
    app::settings::WriteSuiteIni(QStringLiteral("Dialog"), QStringLiteral("ScreenWidth"), QString());
    app::settings::WriteSuiteIni(QStringLiteral("Dialog"), QStringLiteral("ScreenHeight"), QString());
    const std::array<int, 5> older = restored("1");
    EXPECT_GE(older[4], 12) << "frame top " << older[4];
}


// A window manager that has only just started places a window itself after the program placed it, with the title bar
// above the screen's top edge (the families window at 1024 x 600, started with the desktop): in its first seconds on
// the screen such a frame is put back within the screen, title bar included, where it was placed across.
TEST(PlacementAcrossScales, AFramePlacedAboveTheScreensTopAsTheWindowOpensComesBackWithin) {
    TempFolders folders;
    QMainWindow window;
    window.resize(600, 400);
    LoadFormSize(QStringLiteral("Families"), &window, false, true);
    window.show();
    QApplication::processEvents();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_NE(window.frameGeometry().size(), window.size()) << "the screen must frame its windows";
    ASSERT_TRUE(area.contains(window.frameGeometry()));
    // Where the window manager put it: half its title bar above the top edge.
    const int across = window.x() + 30;
    window.move(across, area.top() - 12);
    QApplication::processEvents();
    EXPECT_EQ(window.frameGeometry().top(), area.top());
    EXPECT_EQ(window.x(), across);
}
