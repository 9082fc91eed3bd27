// Every toolbar of every window, with every button it offers shown, and the report window's menus: each button and
// menu item with a picture shows a real picture (the icon theme's or the one bundled with the program), never a
// letter drawn on a tile.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "app/ui/ToolbarButtons.h"
#include "app/ui/ToolbarOwner.h"
#include "families/ui/FamilyWindow.h"
#include "pickers/ui/ChartSelectionWindow.h"
#include "report/ui/ReportWindow.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

namespace {

// A tile fills its whole square with an opaque face; a picture leaves some of the square clear, and is not one
// colour.
bool IsRealPicture(const QIcon& icon, QString* why) {
    if (icon.isNull()) {
        *why = QStringLiteral("no icon");
        return false;
    }
    const QImage image = icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) {
        *why = QStringLiteral("no pixmap");
        return false;
    }
    int clear = 0;
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) == 0) ++clear;
            else colours.insert(p);
        }
    if (clear == 0) *why = QStringLiteral("an opaque tile");
    else if (colours.size() < 2) *why = QStringLiteral("one colour");
    return clear > 0 && colours.size() >= 2;
}

// The keys of a definitions text ("key?tip:...").
QStringList Keys(const QString& definitions) {
    QStringList keys, tips;
    app::SplitTBDefs(definitions, keys, tips);
    return keys;
}

void ExpectRealPictures(QToolBar* toolbar, const QString& window) {
    int buttons = 0;
    for (QAction* action : toolbar->actions()) {
        if (action->isSeparator()) continue;
        ++buttons;
        const QString key = action->data().toString();
        QString why;
        EXPECT_TRUE(IsRealPicture(action->icon(), &why))
            << window.toStdString() << " / " << key.toStdString() << ": " << why.toStdString();
        EXPECT_TRUE(app::HasKeyIcon(key)) << window.toStdString() << " / " << key.toStdString()
                                          << " has only the picture of any command";
    }
    EXPECT_GT(buttons, 0) << window.toStdString();
}

}  // namespace

TEST(ToolbarIcons, EveryButtonOfEveryWindowsToolbarShowsAPictureNotALetter) {
    TempFolders folders;
    ScopedScriptedUi ui;
    const struct {
        const char* window;
        QString definitions;
    } windows[] = {
        {"Report window", ReportWindow::ToolbarDefinitions()},
        {"Edit Families & Entities", FamilyWindow::ToolbarDefinitions()},
        {"Chart of Accounts Selection", pickers::ChartSelectionWindow::ToolbarDefinitions()},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.window);
        // Every offered button shown, large and small.
        QMainWindow host;
        ToolbarOwner owner(&host, QStringLiteral("Toolbar Icons Test ") + QLatin1String(w.window), w.definitions,
                           Keys(w.definitions).join(QLatin1Char(':')) + QLatin1Char(':'));
        owner.Load();
        ASSERT_EQ(app::TBKeys(owner.toolbar()), Keys(w.definitions));
        ExpectRealPictures(owner.toolbar(), QLatin1String(w.window));
        owner.SetSmallIcons(true);
        ExpectRealPictures(owner.toolbar(), QLatin1String(w.window));
    }
}

TEST(ToolbarIcons, TheReportWindowsToolbarAndMenuItemsShowPictures) {
    TempFolders folders;
    ScopedScriptedUi ui;
    ReportWindow window;
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    for (QToolBar* toolbar : window.findChildren<QToolBar*>()) ExpectRealPictures(toolbar, "Report window");
    int pictured = 0;
    for (QMenu* menu : window.menuBar()->findChildren<QMenu*>())
        for (QAction* item : menu->actions()) {
            if (item->icon().isNull()) continue;
            ++pictured;
            QString why;
            EXPECT_TRUE(IsRealPicture(item->icon(), &why)) << item->text().toStdString() << ": " << why.toStdString();
        }
    EXPECT_GE(pictured, 10);
}

TEST(ToolbarIcons, EveryBundledPictureIsAPictureTheProgramCanDraw) {
    const QStringList files = QDir(QStringLiteral(":/icons")).entryList({QStringLiteral("*.svg")});
    EXPECT_GE(files.size(), 50);
    for (const QString& file : files) {
        const QImage image(QStringLiteral(":/icons/") + file);  // an SVG that does not parse gives none
        EXPECT_FALSE(image.isNull()) << file.toStdString();
    }
}

TEST(ToolbarIcons, AKeyWithoutAPictureOfItsOwnGetsThePictureOfAnyCommand) {
    QString why;
    EXPECT_FALSE(app::HasKeyIcon("Zebra"));
    EXPECT_TRUE(IsRealPicture(app::ButtonPicture("Zebra", 32), &why)) << why.toStdString();
    // The five buttons that were five identical tiles are five different pictures.
    QSet<QByteArray> seen;
    for (const char* key : {"Copy", "Collapse", "COA Custom", "COA Master", "Close"}) {
        const QImage image =
            app::ButtonPicture(key, 32).pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
        seen.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes())));
    }
    EXPECT_EQ(seen.size(), 5);
}

// A button's caption stands under its picture's own height: every picture of a toolbar fills the toolbar's picture
// size, large and small and at scale 2, whatever sizes its icon theme drew it in (one theme draws its document icons
// at 24 and 48 pixels and its spreadsheet icon at 32, so the PDF and Excel captions stood lower than the others).
TEST(ToolbarIcons, EveryPictureFillsTheToolbarsPictureSizeSoTheCaptionsLineUp) {
    for (const QString& definitions : {ReportWindow::ToolbarDefinitions(), FamilyWindow::ToolbarDefinitions(),
                                       pickers::ChartSelectionWindow::ToolbarDefinitions()})
        for (const QString& key : Keys(definitions))
            for (const int size : {16, 32}) {
                const QIcon icon = app::ButtonPicture(key, size);
                EXPECT_EQ(icon.actualSize(QSize(size, size)), QSize(size, size)) << key.toStdString();
                for (const qreal ratio : {1.0, 2.0}) {
                    const QPixmap picture = icon.pixmap(QSize(size, size), ratio);
                    EXPECT_EQ(picture.size(), QSize(size, size) * ratio) << key.toStdString() << " at " << ratio;
                }
                // Drawn, not a blank of that size.
                QString why;
                EXPECT_TRUE(IsRealPicture(icon, &why)) << key.toStdString() << ": " << why.toStdString();
            }
}
