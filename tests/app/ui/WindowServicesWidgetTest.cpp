#include <gtest/gtest.h>
#include <cstdlib>
#include <QDialog>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSysInfo>
#include <QToolBar>
#include <QWindow>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/Help.h"
#include "app/LogFile.h"
#include "app/MainSettingsFile.h"
#include "app/ProductUtilities.h"
#include "app/Startup.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"
#include "app/ui/CustomizeToolbarDialog.h"
#include "app/ui/ScreenGeometry.h"
#include "app/ui/ToolbarButtons.h"
#include "app/ui/ToolbarOwner.h"
#include "app/ui/WindowCaptions.h"
#include "app/ui/AboutDialog.h"
#include "app/ui/HelpWindow.h"
#include "platform/RuntimeErrors.h"
#include "platform/ui/QtUiService.h"
#include "report/ui/ReportWindow.h"
#include "support/ScriptedUi.h"
#include "support/FixedNow.h"
#include "support/TempFolders.h"

namespace {

QString Ini(const QString& section, const char* key) { return app::settings::ReadSuiteIni(section, QLatin1String(key)); }

void StorePlacement(const QString& section, int top, int left, int height, int width) {
    app::settings::WriteSuiteIni(section, QStringLiteral("Top"), QString::number(top));
    app::settings::WriteSuiteIni(section, QStringLiteral("Left"), QString::number(left));
    app::settings::WriteSuiteIni(section, QStringLiteral("Height"), QString::number(height));
    app::settings::WriteSuiteIni(section, QStringLiteral("Width"), QString::number(width));
}

QListWidgetItem* ItemWithKey(QListWidget* list, const QString& key) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toString() == key) return list->item(i);
    return nullptr;
}

// An empty SQLite book: the About text reads the database type and version.
void EmptyBook(const TempFolders& folders) {
    TempFolders::write(folders.inHome("books.mdb"), QByteArray());
    TempFolders::write(folders.inHome("qxsql.ini"), "[SQL]\r\nConnect=Data Source=books.mdb\r\nDBType=ACCESS\r\n");
}

}  // namespace

TEST(FormPlacement, ClosedWindowReopensWhereItWasWithTwipsInTheSettingsFile) {
    TempFolders folders;
    QWidget first;
    first.resize(500, 400);  // within the offscreen screen of 800 x 600
    first.move(100, 100);
    SaveFormPlacement(QStringLiteral("Test Window"), &first);
    EXPECT_EQ(Ini("Test Window", "Top"), "1500");
    EXPECT_EQ(Ini("Test Window", "Left"), "1500");
    EXPECT_EQ(Ini("Test Window", "Height"), "6000");
    EXPECT_EQ(Ini("Test Window", "Width"), "7500");

    QWidget again;
    again.resize(300, 200);
    LoadFormSize(QStringLiteral("Test Window"), &again, false, true);
    EXPECT_EQ(again.pos(), QPoint(100, 100));
    EXPECT_EQ(again.size(), QSize(500, 400));
    EXPECT_FALSE(again.isMaximized());
}

// A window left in place comes back in place, start after start and after a hide, also where the window system
// takes the position asked for a window not yet framed as the place of its inside (as a window manager does for a
// window whose native window stood before it was placed): the frame, title bar and all, stands where the placement
// says, and the placement stored again is the same.
TEST(FormPlacement, AWindowLeftInPlaceComesBackInPlaceStartAfterStart) {
    TempFolders folders;
    const QPoint left(300, 200);
    QDialog placed;
    placed.resize(320, 240);
    placed.move(left);
    SaveFormPlacement(QStringLiteral("Kept"), &placed);
    // The window system puts the inside at the asked place (the frame a border and a title bar higher).
    const auto insideAtAskedPlace = [](QWidget& w) {
        w.windowHandle()->setGeometry(QRect(w.pos(), w.size()));
        QApplication::processEvents();
    };
    QStringList stored;
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        QDialog w;
        w.resize(100, 100);
        w.winId();  // its native window stands before it is placed
        LoadFormSize(QStringLiteral("Kept"), &w, false, true);
        insideAtAskedPlace(w);
        w.show();
        QApplication::processEvents();
        EXPECT_EQ(w.frameGeometry().topLeft(), left);
        // Hidden and shown again (the selection window's Cancel and File | New): the same place.
        w.hide();
        QApplication::processEvents();
        insideAtAskedPlace(w);
        w.show();
        QApplication::processEvents();
        EXPECT_EQ(w.frameGeometry().topLeft(), left);
        w.hide();
        SaveFormPlacement(QStringLiteral("Kept"), &w);
        stored << Ini("Kept", "Left") + "," + Ini("Kept", "Top");
    }
    EXPECT_EQ(stored, QStringList(3, "4500,3000"));
}

TEST(FormPlacement, OffScreenAndEdgePositions) {
    TempFolders folders;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    struct Case {
        int left, top;
        QPoint expected;
    };
    // Left 30,000 lies beyond the only monitor and comes back to 0; -200 lies within the 255-twip allowance but
    // the window, fitted to the screen, comes in to the edge.
    for (const Case& c : {Case{30000, 1500, QPoint(0, 100)}, Case{-200, 1500, QPoint(0, 100)},
                          Case{1500, 60000, QPoint(100, 0)}}) {
        StorePlacement(QStringLiteral("Stray"), c.top, c.left, 3000, 4500);
        QWidget w;
        w.resize(100, 100);
        LoadFormSize(QStringLiteral("Stray"), &w, false, false);
        EXPECT_EQ(w.pos(), c.expected) << c.left << " " << c.top;
        EXPECT_EQ(w.size(), QSize(300, 200));
        EXPECT_TRUE(screen.intersects(w.geometry()));
    }
}

TEST(FormPlacement, MissingKeysCentreAtDesignedSizeAndFixedDialogsKeepTheirSize) {
    TempFolders folders;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget fresh;
    fresh.resize(300, 200);
    LoadFormSize(QStringLiteral("Never Stored"), &fresh, false, true);
    EXPECT_EQ(fresh.size(), QSize(300, 200));
    EXPECT_EQ(fresh.geometry().center().x(), screen.center().x());

    StorePlacement(QStringLiteral("Fixed"), 1500, 1500, 6000, 9000);
    QWidget fixed;
    fixed.setProperty("BorderStyle", app::kBorderFixedDialog);
    fixed.resize(300, 200);
    LoadFormSize(QStringLiteral("Fixed"), &fixed, false, true);
    EXPECT_EQ(fixed.size(), QSize(300, 200));
    EXPECT_EQ(fixed.pos(), QPoint(100, 100));

    // A stored size covering the screen from its corner maximises the window.
    StorePlacement(QStringLiteral("Big"), 0, 0, screen.height() * 15, screen.width() * 15);
    QWidget big;
    LoadFormSize(QStringLiteral("Big"), &big, false, true);
    EXPECT_TRUE(big.windowState() & Qt::WindowMaximized);
}

TEST(FormPlacement, APlacementLargerThanTheScreenIsFittedToItsWorkArea) {
    // At scale 2 a placement saved at scale 1 comes back twice too large: here 2400 x 1600 on a 1600 x 1000 screen
    // whose work area leaves a 40-pixel panel at the top.
    TempFolders folders;
    ScreenGeometry::SetMonitorLayout({QRect(0, 0, 1600, 1000)}, {QRect(0, 40, 1600, 960)});
    struct Case {
        const char* what;
        int left, top, width, height;  // pixels
    };
    for (const Case& c : {Case{"too large", 100, 100, 2400, 1600}, Case{"runs off the bottom", 200, 600, 800, 700},
                          Case{"runs off the right", 1200, 100, 900, 500}}) {
        SCOPED_TRACE(c.what);
        StorePlacement(QStringLiteral("Scaled"), c.top * 15, c.left * 15, c.height * 15, c.width * 15);
        QWidget w;
        w.resize(300, 200);
        LoadFormSize(QStringLiteral("Scaled"), &w, false, true);
        EXPECT_FALSE(w.isMaximized());
        const QRect area(0, 40, 1600, 960);
        EXPECT_TRUE(area.contains(QRect(w.pos(), w.size()))) << w.pos().x() << "," << w.pos().y() << " "
                                                              << w.width() << "x" << w.height();
        EXPECT_LE(w.width(), std::min(c.width, 1600));
    }
    ScreenGeometry::SetMonitorLayout({});

    // The rule itself, on outsides (frames included).
    const QRect area(0, 40, 1600, 960);
    EXPECT_EQ(app::FitGeometryToArea(QRect(100, 100, 400, 300), area), QRect(100, 100, 400, 300));  // fits: kept
    EXPECT_EQ(app::FitGeometryToArea(QRect(100, 100, 2400, 1600), area), QRect(0, 40, 1600, 960));
    EXPECT_EQ(app::FitGeometryToArea(QRect(200, 600, 800, 700), area), QRect(200, 300, 800, 700));
    EXPECT_EQ(app::FitGeometryToArea(QRect(-50, 0, 400, 300), area), QRect(0, 40, 400, 300));
    EXPECT_EQ(app::FitGeometryToArea(QRect(1500, 100, 400, 300), area), QRect(1200, 100, 400, 300));
}

TEST(Screens, CountIsOneMoreThanTheMonitorsAndTheLastHasNoSize) {
    const ScreenGeometry screens;
    const int n = int(QGuiApplication::screens().size());
    EXPECT_EQ(screens.count(false), n + 1);
    EXPECT_EQ(screens.count(true), n);
    EXPECT_FALSE(screens.Enabled(n + 1));
    EXPECT_EQ(screens.PrimaryMon(), 1);
    EXPECT_FALSE(app::IsOnSomeMonitorX(30000, 4500));
    EXPECT_TRUE(app::IsOnSomeMonitorX(1500, 4500));
}

TEST(ComboHelpers, HistoryPercentDecimalsAndNumericKeys) {
    QComboBox combo;
    combo.addItems({"a", "b", "c", "d"});
    QStringList history(4);
    app::SaveComboHistory(&combo, "b", history);
    EXPECT_EQ(history, QStringList({"b", "a", "c", "d"}));

    QComboBox percent;
    app::FillPercentDecimals(&percent, 2);
    ASSERT_EQ(percent.count(), 3);
    EXPECT_EQ(percent.itemText(0), "0 (x%)");
    EXPECT_EQ(percent.itemText(2), "2 (x.12%)");

    QComboBox number;
    number.setEditable(true);
    number.setEditText("7");
    int key = '+';
    app::NumericComboKeyPress(key, &number, 3);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(number.currentText(), "8");
    ScopedScriptedUi quiet;
    key = 'x';
    app::NumericComboKeyPress(key, &number, 3);
    EXPECT_EQ(key, 0);
    key = '5';
    app::NumericComboKeyPress(key, &number, 3);
    EXPECT_EQ(key, '5');

    app::AddCboItemOnce(&combo, "a");
    EXPECT_EQ(combo.count(), 4);
}

TEST(FocusCues, BoldOnFocusOnlyWithTheCueAndHoverAlways) {
    ResetCommonArea();
    QPushButton button("&Print");
    app::GotFocusCmd(&button);
    EXPECT_FALSE(button.font().bold());
    GLOBAL.FocusCueOn = true;
    app::GotFocusCmd(&button);
    EXPECT_TRUE(button.font().bold());
    app::LostFocusCmd(&button);
    EXPECT_FALSE(button.font().bold());
    GLOBAL.FocusCueOn = false;
    app::MouseMoveCmd(&button);
    EXPECT_TRUE(button.font().bold());
    app::UnboldAllButtons({&button});
    EXPECT_FALSE(button.font().bold());
    ResetCommonArea();
}

// The open windows are listed one caption a line in the list window titled "Forms Collection".
TEST(WindowCaptions, OpenWindowsAreListedInTheListWindow) {
    TempFolders folders;
    ScopedScriptedUi answers({"Cancel"});
    QWidget first, second, hidden;
    first.setWindowTitle("Report");
    second.setWindowTitle("Select Report");
    hidden.setWindowTitle("Hidden");
    first.show();
    second.show();
    app::ShowOpenWindowsList();
    ASSERT_EQ(answers->shown().size(), 1);
    EXPECT_EQ(answers->shown()[0].kind, "list");
    EXPECT_EQ(answers->shown()[0].title, "Forms Collection");
    const QStringList captions = answers->shown()[0].buttons;
    EXPECT_TRUE(captions.contains("Report"));
    EXPECT_TRUE(captions.contains("Select Report"));
    EXPECT_FALSE(captions.contains("Hidden"));
}

TEST(ToolBar2, ListsAndDefinitions) {
    QStringList keys, tips;
    app::SplitTBDefs("&Print?Print Report:Help:F&ind?a?b:", keys, tips);
    EXPECT_EQ(keys, QStringList({"&Print", "Help", "F&ind"}));
    EXPECT_EQ(tips, QStringList({"Print Report", "Help", "F&ind"}));

    ScopedScriptedUi ui;
    QToolBar toolbar;
    ImageList small, large;
    for (int i = 0; i < 3; ++i) {
        small.add(app::ButtonPicture(keys.at(i), 16));
        large.add(app::ButtonPicture(keys.at(i), 32));
    }
    app::SetTBImageKeys(&toolbar, small, large, keys, tips);
    app::LoadTBButtons(&toolbar, large, "Separator:&Print::Help:", true, true);
    EXPECT_EQ(app::TBKeys(&toolbar), QStringList({"Separator", "&Print", "Help"}));
    EXPECT_EQ(app::TBButton(&toolbar, "&Print")->toolTip(), "Print Report");
    EXPECT_TRUE(app::HasTBButton(&toolbar, "Help"));
    QToolBar empty;
    EXPECT_FALSE(app::HasTBButton(&empty, "Help"));
    EXPECT_TRUE(ui->shown().isEmpty());
}

// Image lists shorter than the keys: one plain box for each short list (not one per missing picture), under the
// program title, naming the list's picture count and the highest key index; the keys that have a picture get it.
TEST(ToolBar2, TooFewPicturesWarnOncePerList) {
    const QStringList keys{"&Print", "Help", "F&ind", "E&xit"};
    struct Case {
        int small, large;
        QStringList texts;
    } cases[] = {
        {4, 4, {}},
        {1, 4, {"Small image list (1) less then toolbar items(3)"}},
        // Key 0 already lacks a large picture; key 2 is the first without a small one.
        {2, 0, {"Large image list (0) less then toolbar items(3)", "Small image list (2) less then toolbar items(3)"}},
    };
    for (const Case& c : cases) {
        ScopedScriptedUi ui;
        QToolBar toolbar;
        ImageList small, large;
        for (int i = 0; i < c.small; ++i) small.add(app::ButtonPicture(keys.at(i), 16));
        for (int i = 0; i < c.large; ++i) large.add(app::ButtonPicture(keys.at(i), 32));
        app::SetTBImageKeys(&toolbar, small, large, keys, keys);
        QStringList texts;
        for (const auto& box : ui->shown()) {
            EXPECT_EQ(box.title, GLOBAL.sTitle);
            EXPECT_EQ(box.buttons, QStringList({"OK"}));
            texts << box.text;
        }
        EXPECT_EQ(texts, c.texts) << c.small << " small, " << c.large << " large";
        EXPECT_EQ(small.indexOf("Help"), c.small >= 2 ? 2 : 0);
    }
}

TEST(CustomizeToolbar, RemoveAllAddPrintCloseIsStoredAndSurvivesARestart) {
    TempFolders folders;
    ScopedUi qt(std::make_unique<platform::QtUiService>());
    QStringList availableAfterRemoveAll;
    int toolbarButtonsAfterRemoveAll = -1;
    {
        QMainWindow window;
        ToolbarOwner owner(&window, "Report", ReportWindow::ToolbarDefinitions(), ReportWindow::ToolbarDefaultList());
        owner.Load();
        EXPECT_EQ(app::TBKeys(owner.toolbar()).size(), 13);
        EXPECT_EQ(window.findChild<QToolBar*>("tbrToolbar"), owner.toolbar());  // the name scripts find it by
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<CustomizeToolbarDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            PressKey(dialog->ListView2, Qt::Key_M, "m");  // Remove All Buttons
            toolbarButtonsAfterRemoveAll = int(owner.toolbar()->actions().size());
            for (int i = 0; i < dialog->ListView1->count(); ++i)
                availableAfterRemoveAll << dialog->ListView1->item(i)->text();
            dialog->ListView1->setCurrentItem(ItemWithKey(dialog->ListView1, "&Print"));
            dialog->cmdTb[5]->click();  // Add ->
            dialog->cmdTb[0]->click();  // Close
        });
        owner.Customize();
        EXPECT_EQ(toolbarButtonsAfterRemoveAll, 0);
        EXPECT_EQ(availableAfterRemoveAll.size(), 35);  // Separator and every defined key
        EXPECT_EQ(Ini("Report", "TBPreference"), "&Print:");
        EXPECT_EQ(app::TBKeys(owner.toolbar()), QStringList({"&Print"}));
    }
    QMainWindow restarted;
    ToolbarOwner owner(&restarted, "Report", ReportWindow::ToolbarDefinitions(), ReportWindow::ToolbarDefaultList());
    owner.Load();
    EXPECT_EQ(app::TBKeys(owner.toolbar()), QStringList({"&Print"}));
}

TEST(CustomizeToolbar, SeparatorsGetTheirOwnKeysAndRemoveIsOffOnAnEmptyList) {
    ScopedScriptedUi ui;
    QMainWindow window;
    QToolBar* toolbar = window.addToolBar("t");
    ImageList small, large;
    for (const char* k : {"&New", "&Print"}) {
        small.add(app::ButtonPicture(k, 16));
        large.add(app::ButtonPicture(k, 32));
    }
    CustomizeToolbarDialog dialog(&window);
    dialog.SetAll("&New:&Print:");
    dialog.SetCurrent("");
    dialog.SetimlToolbarLarge(large);
    dialog.SetimlToolbarSmall(small);
    dialog.Init(toolbar, &small, &large);
    dialog.show();
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());  // a fixed border
    EXPECT_FALSE(dialog.cmdTb[6]->isEnabled());
    dialog.ListView1->setCurrentRow(0);  // Separator
    dialog.AddButton();
    dialog.ListView1->setCurrentRow(0);
    dialog.AddButton();
    EXPECT_EQ(dialog.GetCurrent(), "Separator0:Separator1");
    EXPECT_EQ(app::TBKeys(toolbar), QStringList({"Separator", "Separator"}));
    EXPECT_TRUE(dialog.cmdTb[6]->isEnabled());
}

TEST(AboutBox, ScriptedRunRecordsTheAboutBoxWithItsText) {
    TempFolders folders;
    EmptyBook(folders);
    ScopedScriptedUi ui;
    app::startup::ShowAboutBox();
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown().first().kind, "about");
    EXPECT_EQ(ui->shown().first().title, "About Orbisk");
    EXPECT_TRUE(ui->shown().first().text.startsWith("Orbisk\r\n Version "));
}

// The About text's day is the program's clock's, as the long date without a weekday.
TEST(AboutBox, TodayComesFromTheProgramsClock) {
    TempFolders folders;
    EmptyBook(folders);
    ScopedFixedNow pinned("2026-01-31T09:05:00");
    const QLocale locale;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ScopedScriptedUi ui;
    app::startup::ShowAboutBox();
    QLocale::setDefault(locale);
    ASSERT_EQ(ui->shown().size(), 1);
    const QStringList lines = ui->shown().first().text.split("\r\n");
    EXPECT_TRUE(lines.contains("Today's Date:  January 31, 2026")) << ui->shown().first().text.toStdString();
}

TEST(AboutBox, RightDeniedDisablesUpdateAndItsLetter) {
    TempFolders folders;
    EmptyBook(folders);
    ScopedUi qt(std::make_unique<platform::QtUiService>());
    auto old = AboutDialog::SetRightsCheck([](long, int functionNo) { return functionNo == 801; });
    bool updateEnabled = true, mailEnabled = false, stillOpenAfterU = false;
    QString text, caption;
    QImage picture;
    WhenModal([&](QWidget* modal) {
        auto* box = qobject_cast<AboutDialog*>(modal);
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->lblAbout->text();
        updateEnabled = box->cmdAbout[7]->isEnabled();
        mailEnabled = box->cmdAbout[6]->isEnabled();
        picture = box->imaAbout->pixmap().toImage();
        PressKey(box->cmdAbout[1], Qt::Key_U, "u");
        stillOpenAfterU = box->isVisible();
        PressKey(box->cmdAbout[1], Qt::Key_K, "k");
    });
    app::startup::ShowAboutBox();
    AboutDialog::SetRightsCheck(old);
    EXPECT_EQ(caption, "About Orbisk");
    EXPECT_TRUE(text.contains("Orbisk is part of the Quexal accounting suite."));
    EXPECT_FALSE(updateEnabled);
    EXPECT_TRUE(mailEnabled);
    EXPECT_TRUE(stillOpenAfterU);
    // The program's own picture: a painted image (opaque in its middle), not an empty area.
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(qAlpha(picture.pixel(picture.width() / 2, picture.height() / 2)), 255);
    EXPECT_FALSE(Ini("About Orbisk", "Width").isEmpty());  // placement stored on unload
}

TEST(AboutBox, TestModeLetterAnnouncesOnce) {
    TempFolders folders;
    ScopedScriptedUi ui;
    AboutDialog box("About Orbisk", "text");
    box.show();
    PressKey(box.cmdAbout[1], Qt::Key_T, "t");
    PressKey(box.cmdAbout[1], Qt::Key_T, "t");
    EXPECT_EQ(GLOBAL.ICommon[16], 9);
    int announced = 0;
    for (const auto& shown : ui->shown()) announced += shown.text == "Set to test mode." ? 1 : 0;
    EXPECT_EQ(announced, 1);
}

TEST(Help, TopicsOpenPagesAndAMissingHelpFolderSaysSo) {
    TempFolders folders;
    ScopedScriptedUi ui;
    QStringList opened;
    auto old = app::SetBrowseHandler([&](const QString& url) { opened << url; });
    app::ShowHelp("");
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown().first().title, "Missing help file");
    EXPECT_TRUE(opened.isEmpty());

    QDir(folders.home()).mkpath("help");
    TempFolders::write(folders.inHome("help/index.htm"), "<html>index</html>");
    TempFolders::write(folders.inHome("help/customizingatoolbar.htm"), "<html>toolbar</html>");
    app::ShowHtmlHelpTopic("Customizing a Toolbar");
    app::ShowHelp("Index");
    app::ShowHelp("No Such Keyword");
    app::SetBrowseHandler(old);
    ASSERT_EQ(opened.size(), 3);
    EXPECT_TRUE(opened.at(0).endsWith("/help/customizingatoolbar.htm"));
    EXPECT_TRUE(opened.at(1).endsWith("/help/index.htm"));
    EXPECT_TRUE(opened.at(2).endsWith("/help/index.htm"));

    // Test mode asks once for a keyword; any answer but Yes stops the question for the rest of the run.
    ui->clearShown();
    ui->addAnswers({"Yes", "No"});
    GLOBAL.ICommon[16] = 9;
    app::SetBrowseHandler([](const QString&) {});
    app::ShowHelp("Customizing a Toolbar");
    app::ShowHelp("Customizing a Toolbar");
    app::ShowHelp("Customizing a Toolbar");
    app::SetBrowseHandler(old);
    ASSERT_EQ(ui->shown().size(), 2);
    EXPECT_EQ(ui->shown().first().title, "Help");
    EXPECT_EQ(ui->shown().first().text,
              "call Help for \r\nCustomizing a Toolbar\r\n21\r\n\r\nContinue to receive these messages?");
}

TEST(Help, CloseHelpClosesTheHelpWindowAndCloseAllFirstTestsTheFolder) {
    TempFolders folders;
    ScopedScriptedUi ui;
    int closed = 0;
    auto oldCloser = app::SetHelpCloser([&] { ++closed; });
    // No pages: the short "Missing help file" text, and nothing is closed.
    app::CloseAllHelpWindows();
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown().first().title, "Missing help file");
    EXPECT_TRUE(ui->shown().first().text.startsWith("Help file not found. Reinstall application or contact "));
    EXPECT_EQ(closed, 0);

    QDir(folders.home()).mkpath("help");
    TempFolders::write(folders.inHome("help/index.htm"), "<html><title>Index</title>index</html>");
    app::CloseAllHelpWindows();
    EXPECT_EQ(closed, 1);
    app::SetHelpCloser(oldCloser);

    // The program's own help window: opened on a page, closed by CloseHelp.
    auto oldViewer = app::SetHelpViewer({});
    app::InstallHelpWindow();
    app::ShowHelp("Index");
    QWidget* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<HelpWindow*>(w) && w->isVisible()) window = w;
    ASSERT_NE(window, nullptr);
    app::CloseHelp();
    EXPECT_FALSE(window->isVisible());
    app::SetHelpViewer(oldViewer);
    app::SetHelpCloser(oldCloser);
    EXPECT_EQ(ui->shown().size(), 1);
}

// Asked for from a dialog low on the screen, the help window opens in the middle of the work area and within it,
// not over the dialog where its lower part would run past the screen's bottom edge.
TEST(Help, TheHelpWindowOpensWithinTheScreenFromADialogLowOnIt) {
    TempFolders folders;
    ScopedScriptedUi ui;
    QDir(folders.home()).mkpath("help");
    TempFolders::write(folders.inHome("help/index.htm"), "<html><title>Index</title>index</html>");
    auto oldViewer = app::SetHelpViewer({});
    app::InstallHelpWindow();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QDialog dialog;
    dialog.resize(300, 200);
    dialog.move(area.left() + 40, area.bottom() - 260);
    dialog.open();
    QApplication::processEvents();
    QApplication::setActiveWindow(&dialog);
    app::ShowHelp("Index");
    QApplication::processEvents();
    QWidget* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<HelpWindow*>(w) && w->isVisible()) window = w;
    if (window == nullptr)
        for (HelpWindow* w : dialog.findChildren<HelpWindow*>())
            if (w->isVisible()) window = w;
    ASSERT_NE(window, nullptr);
    const QRect placed = window->frameGeometry();
    EXPECT_TRUE(area.contains(placed)) << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
    EXPECT_LE(std::abs(placed.center().x() - area.center().x()), 2);
    EXPECT_LE(std::abs(placed.center().y() - area.center().y()), 20);  // the title bar counts when there is one
    app::CloseHelp();
    dialog.reject();
    app::SetHelpViewer(oldViewer);
}

TEST(ProductUtilities, NamesVersionsAndModes) {
    EXPECT_EQ(app::ProductNameFromCode("ob"), "Orbisk");
    EXPECT_EQ(app::ProductNameFromCode("obx"), "");
    EXPECT_EQ(app::ProductNameFromCode("zz"), "");
    EXPECT_EQ(app::DottedVersion("90004"), "9.0.004");
    EXPECT_EQ(app::DottedVersion("100004"), "10.0.004");
    EXPECT_EQ(app::DottedVersion("9000"), "");
    EXPECT_EQ(app::ModeName("x"), "Normal Mode");
    EXPECT_EQ(app::ModeName("xx"), "");
    EXPECT_EQ(app::NotInstalledHint(53), "Program may not be installed.");
    // The description once, the number once, then the advice lines.
    EXPECT_EQ(app::ErrorAdviceText(482), platform::RuntimeErrorDescription(482) +
                                             " (Error #482)\r\n\r\nCheck print setup.\r\n\r\n");
    EXPECT_EQ(app::ErrorAdviceText(75), platform::RuntimeErrorDescription(75) +
                                            " (Error #75)\r\n\r\nCheck file name.\r\nFile is read-only.\r\n"
                                            "Change file attributes or user's rights to write file.\r\n\r\n");
    EXPECT_EQ(app::ErrorAdviceText(5), platform::RuntimeErrorDescription(5) + " (Error #5)\r\n\r\n");
}

TEST(LogFile, LogTextAppendsLinesAndLogAndShowTellsTheUser) {
    TempFolders folders;
    ScopedScriptedUi ui({"Yes"});
    app::LogText("first");
    bool suppressed = false;
    app::LogAndShow("second", suppressed);
    EXPECT_EQ(TempFolders::read(app::LogFilePath()), QByteArray("first\r\nsecond\r\n"));
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_TRUE(ui->shown().first().text.startsWith("second\r\n\r\nMessage is recorded in the log file."));

    // A log that cannot be written asks Abort/Retry/Ignore; Ignore goes on without it.
    ui->clearShown();
    ui->addAnswers({"Ignore"});
    const QString unwritable = folders.inHome("no-such-folder/qxdata.log");
    app::WriteLogFile(unwritable, "third", true);
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown().first().text, "Error:Path/File access error75 writing log file " + unwritable);
    EXPECT_EQ(ui->shown().first().buttons, (QStringList{"Abort", "Retry", "Ignore"}));
}

namespace {
// The first value of a /proc file's line "key: value" ("" when there is none).
QString ProcValue(const QString& file, const QString& key) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return QString();
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed() == key) return line.mid(colon + 1).simplified();
    }
    return QString();
}
}  // namespace

// The About text shows this machine as it is: the system's own name, the processor's model, the whole memory in
// MB (not a 32-bit count capped at 2 GB) and the help folder the help opens.
TEST(AboutText, ShowsTheSystemProcessorMemoryAndHelpFolderAsTheyAre) {
    TempFolders folders;
    EmptyBook(folders);
    ScopedScriptedUi ui;
    app::startup::ShowAboutBox();
    ASSERT_EQ(ui->shown().size(), 1);
    const QString text = ui->shown().first().text;
    EXPECT_FALSE(text.contains("Windows:")) << text.toStdString();
    EXPECT_FALSE(text.contains(".chm")) << text.toStdString();
    EXPECT_TRUE(text.contains("\r\nOperating System: " + QSysInfo::prettyProductName() + "\r\n")) << text.toStdString();
    const QString model = ProcValue("/proc/cpuinfo", "model name");
    if (!model.isEmpty()) {
        EXPECT_TRUE(text.contains("\r\nProcessor: " + model)) << text.toStdString();
        if (!model.contains("Pentium")) { EXPECT_FALSE(text.contains("Pentium")); }
    }
    EXPECT_TRUE(text.contains("\r\nHelp: " + app::HelpFolder() + "\r\n")) << text.toStdString();

    static const QRegularExpression memory("\r\nMemory: ([0-9,]+) MB, ([0-9,]+) MB available\r\n");
    const QRegularExpressionMatch m = memory.match(text);
    ASSERT_TRUE(m.hasMatch()) << text.toStdString();
    const double totalMb = m.captured(1).remove(',').toDouble();
    const double availableMb = m.captured(2).remove(',').toDouble();
    const double meminfoTotalMb = ProcValue("/proc/meminfo", "MemTotal").split(' ').first().toDouble() / 1024;
    const double meminfoAvailableMb = ProcValue("/proc/meminfo", "MemAvailable").split(' ').first().toDouble() / 1024;
    ASSERT_GT(meminfoTotalMb, 0);
    EXPECT_NEAR(totalMb, meminfoTotalMb, 1.0);
    // What is available moves while the test runs: within a tenth of the total.
    EXPECT_NEAR(availableMb, meminfoAvailableMb, meminfoTotalMb / 10);
}
