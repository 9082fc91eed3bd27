// The report window's toolbar offscreen: the default buttons, the keys it keeps in QXWIN.INI [Report], the Options
// items, Reset, Customize across a restart, what a click on a button does, and the icon theme's icons.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>

#include "app/CommonArea.h"
#include "app/MainSettingsFile.h"
#include "app/ui/CustomizeToolbarDialog.h"
#include "app/ui/ToolbarButtons.h"
#include "platform/ReportGrid.h"
#include "platform/ui/QtUiService.h"
#include "report/GridPreparation.h"
#include "report/ReportGridInterface.h"
#include "report/ui/ReportWindow.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

namespace {

// The ampersands are part of the key, so lookups must spell them exactly. All thirteen stand on
// the toolbar, but "&Next" is hidden, so this list matches app::TBKeys and not shownKeys.
const QStringList kDefaults = {"&New", "Prev", "&Next", "PDF", "Excel", "&Print", "Previe&w",
                               "Cop&y", "F&ind", "Cell&s", "Help", "&Close", "E&xit"};

// gtest builds a new fixture for each test, so folders and scripted answers do not carry over. The
// windows are locals of the test bodies and are therefore destroyed before ui and folders.
class ReportToolbar : public testing::Test {
protected:
    // The unique_ptr owns the window, so WA_DeleteOnClose is switched off; otherwise closing the
    // window would let Qt delete it and the pointer would delete it a second time. The window
    // takes up its stored settings while it is made, so writeReportKeys has to be called first.
    std::unique_ptr<ReportWindow> make() {
        auto w = std::make_unique<ReportWindow>();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }
    // The section heading is supplied here; the caller ends each key line with its own "\r\n".
    void writeReportKeys(const QByteArray& lines) {
        TempFolders::write(folders.inWindows("QXWIN.INI"), "[Report]\r\n" + lines);
    }
    // Asks the actions rather than the button widgets: QAction::isVisible is the action's own flag
    // and holds for a window that was never shown, where QWidget::isVisible would be false for
    // every button.
    static QStringList shownKeys(QToolBar* tb) {
        QStringList keys;
        for (QAction* a : tb->actions())
            if (a->isVisible()) keys << (a->isSeparator() ? QStringLiteral("Separator") : a->data().toString());
        return keys;
    }
    // Presses the real tool button, so the connection from button to handler is tested too, which
    // a direct call of tbrToolbar_ButtonClick leaves out. A failed ASSERT_NE leaves this helper,
    // not the calling test.
    static void click(QToolBar* tb, const QString& key) {
        auto* button = qobject_cast<QToolButton*>(tb->widgetForAction(app::TBButton(tb, key)));
        ASSERT_NE(button, nullptr) << key.toStdString();
        button->click();
    }
    // Reads the settings file and not the window's state, so it shows what was really written; a
    // key that was not stored is expected as "".
    QString key(const char* k) { return app::settings::ReadSuiteIni("Report", k); }
    TempFolders folders;
    ScopedScriptedUi ui;
};

}  // namespace

TEST_F(ReportToolbar, WithoutSettingsTheDefaultButtonsShowWithLargeIconsAndTexts) {
    auto w = make();
    QToolBar* tb = w->tbrToolbar;
    EXPECT_EQ(app::TBKeys(tb), kDefaults);
    QStringList visible = kDefaults;
    visible.removeAll("&Next");
    EXPECT_EQ(shownKeys(tb), visible);  // twelve: "&Next" stays hidden
    EXPECT_FALSE(w->mnuFileNext->isVisible());
    // isHidden tells whether the toolbar itself was hidden. isVisible would be false here in any
    // case, because its window is never shown.
    EXPECT_FALSE(tb->isHidden());
    EXPECT_TRUE(w->mnuShowToolBar->isChecked());
    EXPECT_EQ(tb->iconSize(), QSize(32, 32));
    EXPECT_TRUE(w->mnuLargeIcons->isChecked());
    // The item of the size in use is checked and disabled, the other one unchecked and enabled, so
    // the pair offers just the size that would change something.
    EXPECT_FALSE(w->mnuLargeIcons->isEnabled());
    EXPECT_FALSE(w->mnuSmallIcons->isChecked());
    EXPECT_TRUE(w->mnuSmallIcons->isEnabled());
    EXPECT_TRUE(w->mnuShowToolBarText->isChecked());
    EXPECT_EQ(tb->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(app::TBButton(tb, "&New")->text(), "&New");
    // The keys that a stored list or Customize can draw on, far more than the thirteen of the
    // default toolbar.
    EXPECT_EQ(w->TBAllKeys.size(), 34);
}

TEST_F(ReportToolbar, EveryDefinedButtonCarriesItsTooltip) {
    QByteArray all;
    auto w0 = make();
    // The stored form puts a colon after each key, the last one included, as in "&New:Prev:".
    for (const QString& k : w0->TBAllKeys) all += k.toUtf8() + ":";
    // This window served to supply the keys. It was made before the list was stored, so a second
    // window is needed to load it.
    w0.reset();
    writeReportKeys("TBPreference=" + all + "\r\nToolBar=1\r\nToolBarText=0\r\n");
    auto w = make();
    QToolBar* tb = w->tbrToolbar;
    // A key that found no button would be passed over and lower this count. The lookups below
    // dereference what they find, hence ASSERT.
    ASSERT_EQ(app::TBKeys(tb).size(), 34);
    const std::pair<const char*, const char*> tips[] = {
        {"&New", "Create New Report (Ctrl+N)"},      {"Excel", "Export Report to Excel (Ctrl+K)"},
        {"Cell&s", "Format Select Cells (Ctrl+F1)"}, {"Save HTML", "Save report as HTML"},
        {"Prev", "Run Previous Report"},             {"Bold", "Bold the Selected Text(Ctrl+B)"},
        {"Sort A-Z", "Sort"},                        {"E&xit", "Exit (Ctrl+X)"},
    };
    for (const auto& [k, tip] : tips) EXPECT_EQ(app::TBButton(tb, k)->toolTip(), tip) << k;
    EXPECT_FALSE(app::TBButton(tb, "&Next")->isVisible());  // never shown, whatever the list says
    EXPECT_FALSE(w->mnuShowToolBarText->isChecked());
    EXPECT_EQ(tb->toolButtonStyle(), Qt::ToolButtonIconOnly);
}

// With nothing stored the toolbar shows, but once there is a list, a missing "ToolBar" key counts
// as off. The buttons and icon size are loaded all the same, so Show Toolbar has just to reveal
// them.
TEST_F(ReportToolbar, AStoredListWithoutTheShownKeyHidesTheToolbar) {
    writeReportKeys("TBPreference=&Print:Help:\r\nToolBarIcons=1\r\nToolBarText=1\r\n");
    auto w = make();
    EXPECT_TRUE(w->tbrToolbar->isHidden());
    EXPECT_FALSE(w->mnuShowToolBar->isChecked());
    EXPECT_EQ(app::TBKeys(w->tbrToolbar), QStringList({"&Print", "Help"}));
    // "ToolBarIcons=1" stands for the small 16-pixel icons; "0" is what the large ones are stored
    // as.
    EXPECT_EQ(w->tbrToolbar->iconSize(), QSize(16, 16));
    EXPECT_TRUE(w->mnuSmallIcons->isChecked());
    EXPECT_FALSE(w->mnuSmallIcons->isEnabled());
    w->mnuShowToolBar->trigger();
    EXPECT_FALSE(w->tbrToolbar->isHidden());
    EXPECT_TRUE(w->mnuShowToolBar->isChecked());
}

// A stored key the window lacks is passed over with one notice naming it; the keys after it load, and the list kept
// at shutdown no longer names it, so the notice is not given again.
TEST_F(ReportToolbar, AStoredKeyTheWindowLacksIsPassedOverAndTheRestLoads) {
    writeReportKeys("TBPreference=&New:Foo:Help:&Close:\r\nToolBar=1\r\nToolBarText=1\r\n");
    {
        auto w = make();
        EXPECT_EQ(app::TBKeys(w->tbrToolbar), QStringList({"&New", "Help", "&Close"}));
        ASSERT_EQ(ui->shown().size(), 1);
        EXPECT_EQ(ui->shown()[0].text,
                  "The stored toolbar names a button this window does not have: Foo. The other buttons are shown.");
        // Writes the cleaned list before the second window is made, since that one reads the file.
        w->SaveViewPreferences();
    }
    EXPECT_EQ(key("TBPreference"), "&New:Help:&Close:");
    auto again = make();
    EXPECT_EQ(app::TBKeys(again->tbrToolbar), QStringList({"&New", "Help", "&Close"}));
    // ui lives through both windows, so a repeated notice would raise this count to 2.
    EXPECT_EQ(ui->shown().size(), 1);
}

TEST_F(ReportToolbar, IconItemsSwitchOnlyToTheOtherSize) {
    auto w = make();
    // Calls the handler directly: the Large Icons item is disabled at this point, and trigger() on
    // a disabled action does nothing.
    w->mnuToolbarIcons_Click(2);  // already checked: nothing
    EXPECT_TRUE(w->mnuLargeIcons->isChecked());
    EXPECT_EQ(w->tbrToolbar->iconSize(), QSize(32, 32));
    w->mnuSmallIcons->trigger();
    EXPECT_TRUE(w->mnuSmallIcons->isChecked());
    EXPECT_FALSE(w->mnuSmallIcons->isEnabled());
    EXPECT_FALSE(w->mnuLargeIcons->isChecked());
    EXPECT_TRUE(w->mnuLargeIcons->isEnabled());
    EXPECT_EQ(w->tbrToolbar->iconSize(), QSize(16, 16));
}

// With an icon theme installed (scripts/install-deps.sh installs one), the buttons and their menu items show the
// theme's icons by their freedesktop names, through the text and size switches and a reset; a key no theme has an
// icon for shows the picture bundled with the program.
TEST_F(ReportToolbar, ButtonsAndMenuItemsShowTheIconThemesIcons) {
    bool installed = false;
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        installed = installed || QFileInfo::exists(data + "/icons/Adwaita/index.theme");
    if (!installed) GTEST_SKIP() << "adwaita-icon-theme is not installed";
    auto w = make();
    QToolBar* tb = w->tbrToolbar;
    // Each key has the list of icon names accepted for it, since themes differ. The empty name for
    // "PDF" admits the bundled picture, which carries no theme name.
    const std::pair<const char*, QStringList> expected[] = {
        {"&New", {"document-new"}},         {"Prev", {"go-previous"}},
        {"PDF", QStringList{QStringLiteral("application-pdf"), QString()}}, {"Excel", {"x-office-spreadsheet"}},
        {"&Print", {"document-print"}},     {"Previe&w", {"document-print-preview"}},
        {"Cop&y", {"edit-copy"}},           {"F&ind", {"edit-find"}},
        {"Cell&s", {"preferences-desktop-font"}}, {"Help", {"help-contents", "help-browser"}},
        {"&Close", {"window-close"}},       {"E&xit", {"application-exit"}},
    };
    // Looks each button up again by its key on every call, so no action pointer is held across the
    // reset. The pixmap is checked besides the name because a name alone does not prove that a
    // picture can be drawn.
    auto checkIcons = [&](const char* when) {
        SCOPED_TRACE(when);
        for (const auto& [key, names] : expected) {
            const QIcon icon = app::TBButton(tb, key)->icon();
            EXPECT_TRUE(names.contains(icon.name())) << key << ": " << icon.name().toStdString();
            EXPECT_FALSE(icon.pixmap(tb->iconSize()).isNull()) << key;
        }
    };
    checkIcons("large icons with texts");
    EXPECT_EQ(w->mnuFileNew->icon().name(), "document-new");
    EXPECT_EQ(w->mnuFilePrint->icon().name(), "document-print");
    EXPECT_EQ(w->mnuFilePreview->icon().name(), "document-print-preview");
    EXPECT_EQ(w->mnuFileSave->icon().name(), "document-save");
    EXPECT_EQ(w->mnuEditCopy->icon().name(), "edit-copy");
    EXPECT_EQ(w->mnuEditFind->icon().name(), "edit-find");
    EXPECT_EQ(w->mnuFileClose->icon().name(), "window-close");
    EXPECT_EQ(w->mnuExit->icon().name(), "application-exit");
    EXPECT_TRUE(QStringList({"help-contents", "help-browser"}).contains(w->mnuHelpContents->icon().name()));

    w->mnuSmallIcons->trigger();
    EXPECT_EQ(tb->iconSize(), QSize(16, 16));
    w->mnuShowToolBarText->trigger();
    EXPECT_EQ(tb->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // Switching the texts off empties the action's own text as well as changing the button style,
    // so a reset has to put the text back.
    EXPECT_EQ(app::TBButton(tb, "&Print")->text(), "");
    checkIcons("small icons without texts");
    w->mnuToolBarReset->trigger();
    EXPECT_EQ(app::TBButton(tb, "&Print")->text(), "&Print");
    checkIcons("after a reset");

    // Where no theme has an icon the program's own picture stands in.
    const QIcon own = app::ButtonPicture("Zebra", 16);
    EXPECT_FALSE(own.isNull());
    // An icon taken from a theme reports its theme name; the empty name shows that this one was
    // not.
    EXPECT_EQ(own.name(), "");
    EXPECT_TRUE(app::ThemeIcon({"no-such-icon-anywhere"}).isNull());
}

TEST_F(ReportToolbar, ResetBringsTheDefaultsWithTextsAndKeepsIconSizeAndChecks) {
    writeReportKeys("TBPreference=Help:&Print:\r\nToolBar=1\r\nToolBarIcons=1\r\nToolBarText=0\r\n");
    auto w = make();
    EXPECT_EQ(w->tbrToolbar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    w->mnuToolBarReset->trigger();
    EXPECT_EQ(app::TBKeys(w->tbrToolbar), kDefaults);
    EXPECT_FALSE(app::TBButton(w->tbrToolbar, "&Next")->isVisible());
    EXPECT_EQ(w->tbrToolbar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(app::TBButton(w->tbrToolbar, "Help")->text(), "Help");
    EXPECT_FALSE(w->mnuShowToolBarText->isChecked());  // the check is not changed
    EXPECT_TRUE(w->mnuSmallIcons->isChecked());
    EXPECT_EQ(w->tbrToolbar->iconSize(), QSize(16, 16));
    // The current list is in the stored form and names "&Next" too, although that button stays
    // hidden.
    EXPECT_EQ(w->TBCurrentList, kDefaults.join(":") + ":");
}

TEST_F(ReportToolbar, ACustomizedToolbarIsKeptAtShutdownAndComesBackAfterARestart) {
    ScopedUi qt(std::make_unique<platform::QtUiService>());
    {
        auto w = make();
        // Has to be set up before the trigger below, which does not return until the dialog has
        // been closed.
        WhenModal([](QWidget* modal) {
            auto* dialog = qobject_cast<CustomizeToolbarDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->RemoveAllButtons();
            // "Save" is added first and "Prev" second, yet the expected order is "Prev", "Save":
            // the second button lands in front of the first.
            for (const char* k : {"Save", "Prev"}) {
                // A row matches by its stored key or by its caption without the ampersand. The
                // loop does not stop at a match, so the last matching row would be the one
                // selected.
                for (int i = 0; i < dialog->ListView1->count(); ++i)
                    if (dialog->ListView1->item(i)->data(Qt::UserRole).toString() == k ||
                        dialog->ListView1->item(i)->text() == QString(k).remove('&'))
                        dialog->ListView1->setCurrentRow(i);
                dialog->AddButton();
            }
            dialog->cmdTb[0]->click();  // Close
        });
        w->mnuToolBarCustomize->trigger();
        EXPECT_EQ(app::TBKeys(w->tbrToolbar), QStringList({"Prev", "Save"}));
        EXPECT_EQ(w->TBCurrentList, "Prev:Save:");
        EXPECT_EQ(key("TBPreference"), "");  // written only at shutdown
        w->SaveViewPreferences();
    }
    EXPECT_EQ(key("TBPreference"), "Prev:Save:");
    EXPECT_EQ(key("ToolBar"), "1");
    EXPECT_EQ(key("ToolBarText"), "1");
    // The untouched settings are written as well: toolbar shown, texts on, large icons.
    EXPECT_EQ(key("ToolBarIcons"), "0");
    auto again = make();
    EXPECT_EQ(app::TBKeys(again->tbrToolbar), QStringList({"Prev", "Save"}));
}

TEST_F(ReportToolbar, AButtonRunsItsMenuCommandUnlessTheRightsDisabledIt) {
    auto w = make();
    report::Grid().clear(2, 2);  // a report on the window: PDF needs one
    report::EnableReportMenus(true);
    // Only the dispatch is tested here, not the dialogs the commands open.
    for (QAction* item : {w->mnuFileNew, w->mnuSortReport, w->mnuFileSaveAsPdf}) item->disconnect();
    // The spies come after disconnect(), which drops every connection of the item's signals and
    // would cut off a spy attached earlier, leaving its count at 0.
    QSignalSpy newSpy(w->mnuFileNew, &QAction::triggered);
    QSignalSpy sortSpy(w->mnuSortReport, &QAction::triggered);
    QSignalSpy pdfSpy(w->mnuFileSaveAsPdf, &QAction::triggered);
    click(w->tbrToolbar, "&New");
    click(w->tbrToolbar, "PDF");
    EXPECT_EQ(newSpy.count(), 1);
    EXPECT_EQ(pdfSpy.count(), 1);
    w->mnuSortReport->setEnabled(false);  // no change right for the report's group
    // "Sort A-Z" is not among the default buttons, so the handler is called with the key instead
    // of clicking. The item is disabled, so its triggered signal must not be emitted.
    w->tbrToolbar_ButtonClick("Sort A-Z");
    EXPECT_EQ(sortSpy.count(), 0);
    w->mnuSortReport->setEnabled(true);
    w->tbrToolbar_ButtonClick("Sort A-Z");
    EXPECT_EQ(sortSpy.count(), 1);
    w->tbrToolbar_ButtonClick("Zap");
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, "No Toolbar click for button:\r\nZap");
    // Formatting goes to the grid's side when the grid had the focus last.
    QStringList gridFormats;
    // Replaces the window's hook with a recorder, so the test sees which keys are passed on and in
    // what order, without formatting a cell.
    w->GridFormatButton = [&](const QString& k) { gridFormats << k; };
    w->FocusContext = 0;
    w->tbrToolbar_ButtonClick("Bold");
    w->tbrToolbar_ButtonClick("Right");
    EXPECT_EQ(gridFormats, QStringList({"Bold", "Right"}));
}
