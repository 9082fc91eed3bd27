// Logging in offscreen: the login dialog at start-up and for Switch User, what the windows then allow, the
// management window's list and the Logged In Users window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/MainSettingsFile.h"
#include "app/Startup.h"
#include "app/ui/StartupWindows.h"
#include "app/ui/ToolbarButtons.h"
#include "generator/ProgramFolder.h"
#include "platform/ProgramEnd.h"
#include "report/ui/ReportSelectionDialog.h"
#include "report/ui/ReportWindow.h"
#include "support/HelpKeys.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"
#include "users/PasswordHash.h"
#include "users/PermissionTemplate.h"
#include "users/UserProfileEditing.h"
#include "users/UserProfiles.h"
#include "users/ui/LoggedInUsersWindow.h"
#include "users/ui/LoginDialog.h"
#include "users/ui/ManageUsersWindow.h"
#include "users/ui/MenuPermissions.h"
#include "users/ui/UserEditorWindow.h"

using namespace users;

namespace {

class Login : public testing::Test {
protected:
    void SetUp() override {
        books::SetUpProgramFolder(folders.home(), folders.windows(), true);
        InitCommonArea();
        GLOBAL.sTitle = QStringLiteral("Orbisk");
        app::startup::LoadDateRangeSettings();
        SetPasswordHashIterations(1000);
        DiscardUserProfiles();
        SetCurrentUser(QString(), 0);
        // ADMIN (password "Secret1"), BOB (password "Pear", without 301 and 315), CAROL disabled.
        ProfileGrid& g = ProfileStore();
        SetUserPassword(g, 3, QStringLiteral("Secret1"));
        bob = addUser(QStringLiteral("BOB"), QStringLiteral("Pear"), false);
        for (int32_t n : {301, 315}) g.setCheck(FunctionRow(g, n), bob, Unchecked);
        addUser(QStringLiteral("CAROL"), QStringLiteral("Plum"), true);
        SaveUserProfiles();
    }
    void TearDown() override {
        ReportSelectionDialog::unload();
        DiscardUserProfiles();
        SetCurrentUser(QString(), 0);
    }
    int addUser(const QString& name, const QString& password, bool disabled) {
        ProfileGrid& g = ProfileStore();
        const int c = AddUserBlock(g);
        SetUserName(g, c, name);
        SetUserPassword(g, c, password);
        SetUserDisabled(g, c, disabled ? 1 : 0);
        return c;
    }
    QStringList boxTexts() {
        QStringList out;
        for (const auto& b : ui->shown())
            if (b.kind == QLatin1String("box")) out << b.text;
        ui->clearShown();
        return out;
    }
    static void type(LoginDialog* d, const QString& name, const QString& password) {
        d->cboUserName->setEditText(name);
        d->txtLogin[1]->setText(password);
    }

    TempFolders folders;
    ScopedScriptedUi ui;
    int bob = 0;
};

TEST_F(Login, ADisabledUserOnTheCommandLineGetsTheDialogWhichSaysWhy) {
    ui->addAnswers({QStringLiteral("OK"), QStringLiteral("No")});  // the refusal; Cancel at start-up: stay
    bool shown = false;
    QStringList listed;
    WhenModal([&](QWidget* modal) {
        auto* d = qobject_cast<LoginDialog*>(modal);
        ASSERT_NE(d, nullptr);
        shown = true;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Login"));
        d->FillUserList();
        for (int i = 0; i < d->cboUserName->count(); ++i) listed << d->cboUserName->itemText(i);
        type(d, QStringLiteral("CAROL"), QStringLiteral("Plum"));
        d->cmdLogin[1]->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(d->txtLogin[1]->text().isEmpty());
        d->cmdLogin[2]->click();  // "No": the dialog stays
        EXPECT_TRUE(d->isVisible());
        type(d, QStringLiteral("  admin "), QStringLiteral(" secret1 "));
        d->cmdLogin[1]->click();
    });
    app::startup::AutoLoginOrShowLogin(QStringLiteral("CAROL"), QStringLiteral("Plum"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("ADMIN"), QStringLiteral("BOB")}));  // no disabled user
    EXPECT_EQ(boxTexts(), (QStringList{
                              QStringLiteral("User name:\r\nCAROL\r\nis currently disabled.\r\n\r\nHave the administrator enable this user."),
                              QStringLiteral("Requires valid user to login.\r\n\r\nExit Orbisk?")}));
    EXPECT_EQ(CurrentUserName(), QStringLiteral("ADMIN"));  // the profile's spelling, whatever case was typed
    EXPECT_EQ(CurrentUserViewColumn(), 3);
    EXPECT_EQ(app::settings::ReadSuiteIni(QStringLiteral("Login"), QStringLiteral("LastUserName")), QStringLiteral("admin"));
}

// F1 in the login dialog (the focus in the name box) opens the page of its caption.
TEST_F(Login, F1OpensThePageOfTheCaption) {
    HelpPageCatcher help;
    for (const char* caption : {"Login", "Switch User"}) {
        LoginDialog d(QString::fromLatin1(caption));
        d.cboUserName->setFocus();
        EXPECT_EQ(help.pressF1(&d), app::TopicPageName(QString::fromLatin1(caption)));
        d.hide();
    }
}

TEST_F(Login, TheNameBoxStartsWithTheLastUserAndStepsThroughTheEnabledUsers) {
    app::settings::WriteSuiteIni(QStringLiteral("Login"), QStringLiteral("LastUserName"), QStringLiteral("BOB"));
    LoginDialog d(QStringLiteral("Switch User"));
    EXPECT_EQ(d.cboUserName->currentText(), QStringLiteral("BOB"));
    PressKey(d.cboUserName, Qt::Key_Home, QString(), Qt::ControlModifier);
    EXPECT_EQ(d.cboUserName->currentText(), QStringLiteral("ADMIN"));
    PressKey(d.cboUserName, Qt::Key_End, QString(), Qt::ControlModifier);
    EXPECT_EQ(d.cboUserName->currentText(), QStringLiteral("BOB"));
    EXPECT_EQ(d.cboUserName->count(), 2);
    // Cancel of a user switch closes without a question.
    d.cmdLogin[2]->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_TRUE(boxTexts().isEmpty());
}

// Switch User opens on the current name selected, as the login's boxes are: a name typed takes its place.
TEST_F(Login, SwitchUserSelectsTheNameSoThatATypedNameReplacesIt) {
    app::settings::WriteSuiteIni(QStringLiteral("Login"), QStringLiteral("LastUserName"), QStringLiteral("BOB"));
    LoginDialog d(QStringLiteral("Switch User"));
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(focused == d.cboUserName || focused == d.cboUserName->lineEdit());
    QTest::keyClicks(focused, QStringLiteral("ADMIN"));
    EXPECT_EQ(d.cboUserName->currentText(), QStringLiteral("ADMIN"));
    d.txtLogin[1]->setText(QStringLiteral("Secret1"));
    d.cmdLogin[1]->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.loggedInName(), QStringLiteral("ADMIN"));
    EXPECT_TRUE(boxTexts().isEmpty());
}

// The name list is filled the first time it drops down, by its own arrow as well as by the List button.
TEST_F(Login, TheFirstDropDownFillsTheNameList) {
    LoginDialog d(QStringLiteral("Switch User"));
    d.show();
    EXPECT_EQ(d.cboUserName->count(), 0);
    d.cboUserName->showPopup();
    EXPECT_EQ(d.cboUserName->count(), 2);  // ADMIN and BOB; CAROL is disabled
    d.cboUserName->hidePopup();
    d.cmdLogin[4]->click();  // filled once
    EXPECT_EQ(d.cboUserName->count(), 2);
    d.cboUserName->hidePopup();
    d.hide();
}

// At start-up the password box takes the focus; the arrows, the letters on a button and Enter move as the dialog's
// keys say, and the focused box's label and the focused button show the bold cue.
TEST_F(Login, TheKeysMoveTheFocusAndTheCuesFollowIt) {
    GLOBAL.FocusCueOn = true;
    LoginDialog d(QStringLiteral("Login"));
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    EXPECT_EQ(QApplication::focusWidget(), d.txtLogin[1]);
    EXPECT_TRUE(d.lblLogin[1]->font().bold());
    const struct {
        int key;
        QWidget* to;
    } steps[] = {{Qt::Key_Up, d.cboUserName},    {Qt::Key_Down, d.txtLogin[1]}, {Qt::Key_Down, d.cmdLogin[4]},
                 {Qt::Key_U, d.cboUserName},     {Qt::Key_Up, d.cmdLogin[3]},   {Qt::Key_P, d.txtLogin[1]}};
    for (const auto& step : steps) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(step.key));
        EXPECT_EQ(QApplication::focusWidget(), step.to) << step.key;
    }
    EXPECT_FALSE(d.lblLogin[0]->font().bold());
    EXPECT_TRUE(d.lblLogin[1]->font().bold());
    d.cmdLogin[3]->setFocus();
    EXPECT_TRUE(d.cmdLogin[3]->font().bold());
    // Enter in the name box logs in.
    type(&d, QStringLiteral("BOB"), QStringLiteral("Pear"));
    d.cboUserName->setFocus();
    EXPECT_TRUE(d.lblLogin[0]->font().bold());
    QTest::keyClick(d.cboUserName, Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.loggedInName(), QStringLiteral("BOB"));
}

TEST_F(Login, TheRightPasswordOnTheCommandLineOpensNoDialog) {
    // A dialog would wait here for a person; the test would not end.
    app::startup::AutoLoginOrShowLogin(QStringLiteral("ADMIN"), QStringLiteral("Secret1"));
    for (const auto& b : ui->shown()) EXPECT_NE(b.title, QStringLiteral("Login"));
    EXPECT_EQ(CurrentUserName(), QStringLiteral("ADMIN"));
}

// Profiles that cannot be read (emptied to 0 bytes, damaged, of a newer format) open no login dialog and let
// nobody in, with the right password on the command line or none: one box names the file and what is wrong with it,
// and the program ends.
TEST_F(Login, ProfilesThatCannotBeReadEndTheProgramWithABoxNamingThem) {
    const QString path = UserProfilesPath();
    QByteArray sound;
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        sound = f.readAll();
    }
    QByteArray newer = sound;
    newer.replace("\"formatVersion\": 1,", "\"formatVersion\": 2,");
    const struct {
        QByteArray bytes;
        QString said;
    } cases[] = {{QByteArray(), " are empty (0 bytes)."},
                 {sound.left(sound.size() / 2), " are damaged: not a user profile file: "},
                 {newer, " were written by a newer version of Orbisk (format 2)."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said.toStdString());
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.bytes);
        }
        DiscardUserProfiles();
        SetCurrentUser(QString(), 0);
        ui->addAnswers({QStringLiteral("OK")});
        int ended = -1;
        platform::ProgramEndGuard guard;  // the program's end is seen here, not taken
        try {
            app::startup::AutoLoginOrShowLogin(QStringLiteral("ADMIN"), QStringLiteral("Secret1"));
        } catch (const platform::ProgramEnded& e) {
            ended = e.exitCode();
        }
        EXPECT_EQ(ended, 1);
        const QStringList boxes = boxTexts();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].startsWith("The user profiles " + path + c.said)) << boxes[0].toStdString();
        EXPECT_TRUE(boxes[0].endsWith("\r\n\r\nNobody is let in without the login they require: restore them from " +
                                      UserProfilesBackupPath() + " or a backup."))
            << boxes[0].toStdString();
        EXPECT_TRUE(CurrentUserName().isEmpty());
    }
}

TEST_F(Login, SwitchUserAppliesTheNewUsersRightsAtOnce) {
    std::unique_ptr<ReportWindow> window(ReportWindow::create());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    app::startup::LoginUser(QStringLiteral("ADMIN"));
    ReportSelectionDialog* dialog = ReportSelectionDialog::load();
    dialog->show();
    QApplication::processEvents();
    EXPECT_TRUE(dialog->optRptSel[1]->isEnabled());
    EXPECT_TRUE(dialog->cmdRptSel[11]->isEnabled());
    EXPECT_TRUE(window->mnuManageUsers->isEnabled());

    // Cancel keeps the current user.
    WhenModal([](QWidget* modal) { qobject_cast<LoginDialog*>(modal)->cmdLogin[2]->click(); });
    window->SwitchUser();
    EXPECT_EQ(CurrentUserName(), QStringLiteral("ADMIN"));

    WhenModal([](QWidget* modal) {
        auto* d = qobject_cast<LoginDialog*>(modal);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Switch User"));
        type(d, QStringLiteral("BOB"), QStringLiteral("pear"));
        d->cmdLogin[1]->click();
    });
    window->SwitchUser();
    EXPECT_EQ(CurrentUserName(), QStringLiteral("BOB"));
    ReportSelectionDialog* again = ReportSelectionDialog::instance();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());
    EXPECT_FALSE(again->optRptSel[1]->isEnabled());
    EXPECT_TRUE(again->optRptSel[2]->isEnabled());
    EXPECT_FALSE(again->cmdRptSel[11]->isEnabled());
    EXPECT_FALSE(window->mnuManageUsers->isEnabled());  // the administrator's
    EXPECT_TRUE(boxTexts().isEmpty());

    // Help | View Logged In Users... opens the list without blocking.
    QAction* viewLoggedIn = window->findChild<QAction*>(QStringLiteral("mnuHelpViewLoggedInUsers"));
    ASSERT_EQ(viewLoggedIn, window->mnuHelpViewLoggedInUsers);
    viewLoggedIn->trigger();
    ASSERT_NE(LoggedInUsersWindow::instance(), nullptr);
    EXPECT_TRUE(LoggedInUsersWindow::instance()->isVisible());
    delete LoggedInUsersWindow::instance();
    window->hide();
}

TEST_F(Login, TheHelpMenuFollowsItsRightsAndTheToolbarButtonsFollowTheirItems) {
    std::unique_ptr<ReportWindow> window(ReportWindow::create());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    // BOB without the e-mail (view), the support web page (change) and the Logged In Users list (delete).
    ProfileGrid& g = ProfileStore();
    g.setCheck(FunctionRow(g, 802), bob, Unchecked);
    g.setCheck(FunctionRow(g, 803), bob + 2, Unchecked);
    g.setCheck(FunctionRow(g, 804), bob + 3, Unchecked);
    SaveUserProfiles();
    auto buttonStates = [&window] {
        QStringList out;
        for (const QString& key : window->TBAllKeys)
            if (QAction* button = app::TBButton(window->tbrToolbar, key)) out << key + (button->isEnabled() ? "+" : "-");
        return out;
    };
    const QStringList buttonsBefore = buttonStates();
    ASSERT_FALSE(buttonsBefore.isEmpty());
    app::startup::LoginUser(QStringLiteral("BOB"));
    EXPECT_FALSE(window->mnuHelpSendEmail->isEnabled());
    EXPECT_FALSE(window->mnuHelpWeb->isEnabled());
    EXPECT_FALSE(window->mnuHelpViewLoggedInUsers->isEnabled());
    EXPECT_TRUE(window->mnuHelpUpdateSoftware->isEnabled());
    EXPECT_TRUE(window->mnuHelpAbout->isEnabled());
    // A right in another column of the same function leaves the item alone: 803 asks Change, 804 Delete.
    g.setCheck(FunctionRow(g, 803), bob + 2, Checked);
    g.setCheck(FunctionRow(g, 803), bob, Unchecked);
    g.setCheck(FunctionRow(g, 804), bob + 3, Checked);
    g.setCheck(FunctionRow(g, 804), bob, Unchecked);
    app::startup::ApplyUserRightsToMenus();
    EXPECT_TRUE(window->mnuHelpWeb->isEnabled());
    EXPECT_TRUE(window->mnuHelpViewLoggedInUsers->isEnabled());

    // None of these items has a toolbar button: the buttons stay as they were.
    EXPECT_EQ(buttonStates(), buttonsBefore);
    // An item with a button takes its button along, by the key of the item's command.
    QAction* print = app::TBButton(window->tbrToolbar, QStringLiteral("&Print"));
    ASSERT_NE(print, nullptr);
    EnableMenuByPermission(bob, window->mnuFilePrint, 802, window->tbrToolbar, QStringLiteral("&Print"));
    EXPECT_FALSE(window->mnuFilePrint->isEnabled());
    EXPECT_FALSE(print->isEnabled());
    EnableMenuByPermission(3, window->mnuFilePrint, 802, window->tbrToolbar, QStringLiteral("&Print"));
    EXPECT_TRUE(window->mnuFilePrint->isEnabled());
    EXPECT_TRUE(print->isEnabled());
    // A key the toolbar lacks touches only the item.
    EnableMenuByPermission(bob, window->mnuFilePrint, 802, window->tbrToolbar, QStringLiteral("No Such Key"));
    EXPECT_FALSE(window->mnuFilePrint->isEnabled());
    EXPECT_TRUE(print->isEnabled());
    // The strict test: BOB's View of 803 is refused though his Change is allowed.
    EnableMenuIfAllowed(bob, 803, window->mnuFilePrint);
    EXPECT_FALSE(window->mnuFilePrint->isEnabled());
    EnableMenuIfAllowed(3, 803, window->mnuFilePrint);
    EXPECT_TRUE(window->mnuFilePrint->isEnabled());
    DisableMenuAndButton(window->mnuFilePrint, window->tbrToolbar, QStringLiteral("&Print"));
    EXPECT_FALSE(window->mnuFilePrint->isEnabled());
    EXPECT_FALSE(print->isEnabled());
    EXPECT_TRUE(boxTexts().isEmpty());
    window->hide();
}

TEST_F(Login, TheManagementWindowDeletesUsersAndOffersTheUpdateOfANewerTemplate) {
    TempFolders::write(PermissionTemplatePath(), DefaultPermissionTemplateText().replace(
                                                     QStringLiteral("Version=1.0"), QStringLiteral("Version=10.0")).toUtf8());
    ProfileGrid& g = ProfileStore();
    SetProfileVersion(g, QStringLiteral("9.9"));
    SaveUserProfiles();
    SetCurrentUser(QStringLiteral("CAROL"), 13);
    ManageUsersWindow w;
    EXPECT_TRUE(w.cmdManageUser[8]->isEnabled());  // 10.0 over 9.9
    ASSERT_EQ(w.flexManageUser->rowCount(), 3);
    w.SelectRow(0);
    EXPECT_FALSE(w.cmdManageUser[3]->isEnabled());  // never ADMIN
    w.SelectRow(1);
    ui->addAnswers({QStringLiteral("Yes")});
    w.DeleteUser();
    ASSERT_EQ(w.flexManageUser->rowCount(), 2);
    EXPECT_EQ(w.flexManageUser->item(1, 1)->text(), QStringLiteral("CAROL"));
    EXPECT_EQ(w.flexManageUser->item(1, 3)->checkState(), Qt::Checked);
    EXPECT_EQ(CurrentUserViewColumn(), 8);  // CAROL's block, found again
    EXPECT_TRUE(UserPasswordMatches(8, QStringLiteral("plum")));

    SetProfileVersion(ProfileStore(), QStringLiteral("10.0"));
    SaveUserProfiles();
    ManageUsersWindow same;
    EXPECT_FALSE(same.cmdManageUser[8]->isEnabled());
}

// The user list's keys: End and Home go to the last and first user, Left and Right to "&New User..."; its heading
// tells how to sort, and its pop-up items show the keys the window answers.
TEST_F(Login, TheUserListsKeysAndTips) {
    ManageUsersWindow w;
    w.show();
    ASSERT_EQ(w.flexManageUser->rowCount(), 3);
    w.flexManageUser->setFocus();
    QApplication::processEvents();
    PressKey(w.flexManageUser, Qt::Key_End);
    EXPECT_EQ(w.flexManageUser->currentRow(), 2);
    PressKey(w.flexManageUser, Qt::Key_Home);
    EXPECT_EQ(w.flexManageUser->currentRow(), 0);
    for (int key : {Qt::Key_Right, Qt::Key_Left}) {
        w.flexManageUser->setFocus();
        QApplication::processEvents();
        PressKey(w.flexManageUser, key);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), w.cmdManageUser[1]) << key;
    }
    EXPECT_EQ(w.flexManageUser->currentRow(), 0);
    EXPECT_EQ(w.flexManageUser->horizontalHeader()->toolTip(), "Click headers to sort columns.");
    QStringList keys;
    for (QMenu* menu : w.findChildren<QMenu*>())
        for (QAction* a : menu->actions())
            if (!a->shortcut().isEmpty()) keys << a->text() + QLatin1Char(' ') + a->shortcut().toString();
    for (const char* item : {"&New User... Ctrl+N", "&Edit User... Ctrl+E", "&Delete User... Ctrl+D", "Close Ctrl+W",
                             "Print User &List... Ctrl+P"})
        EXPECT_TRUE(keys.contains(QString::fromLatin1(item))) << item << " in " << keys.join(", ").toStdString();
}

TEST_F(Login, UpdateOpensTheMergedProfilesToBeSavedAndRemoveAllUninstallsThem) {
    TempFolders::write(PermissionTemplatePath(),
                       DefaultPermissionTemplateText()
                           .replace(QStringLiteral("Version=1.0"), QStringLiteral("Version=1.1"))
                           .replace(QStringLiteral("About=809\r\n"), QStringLiteral("About=809\r\nCalendar=901\r\n"))
                           .toUtf8());
    ManageUsersWindow w;
    ASSERT_TRUE(w.cmdManageUser[8]->isEnabled());
    bool opened = false;
    ManageUsersWindow::SetEditorHook([&](UserEditorWindow& e) {
        opened = true;
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Edit All Users"));
        EXPECT_TRUE(e.changed());  // leaving asks to save the merge
        e.OK();
    });
    ui->addAnswers({QStringLiteral("Yes")});
    w.Update();
    ManageUsersWindow::SetEditorHook({});
    EXPECT_TRUE(opened);
    // The questions' titles, icons and defaults: Update asks plainly, Remove All with the warning sign.
    auto lastBox = [this] {
        platform::ShownBox box;
        for (const auto& b : ui->shown())
            if (b.kind == QLatin1String("box")) box = b;
        return box;
    };
    platform::ShownBox box = lastBox();
    EXPECT_EQ(box.title, QStringLiteral("Update User Permissions"));
    EXPECT_EQ(box.icon, platform::MB_ICONNONE);
    EXPECT_EQ(box.buttons, (QStringList{"Yes", "No", "Cancel"}));
    EXPECT_EQ(box.defaultButton, QStringLiteral("No"));
    EXPECT_FALSE(w.cmdManageUser[8]->isEnabled());
    DiscardUserProfiles();
    EXPECT_EQ(ProfileVersion(ProfileStore()), QStringLiteral("1.1"));
    EXPECT_FALSE(IsFunctionDenied(bob, 901));  // handed on from ADMIN
    EXPECT_TRUE(QFile::exists(UserProfilesBackupPath()));

    const QByteArray profiles = TempFolders::read(UserProfilesPath());
    SetCurrentUser(QStringLiteral("BOB"), bob);
    ui->addAnswers({QStringLiteral("Yes")});
    w.RemoveAll();
    box = lastBox();
    EXPECT_EQ(box.title, QStringLiteral("Remove Manage User Profiles"));
    EXPECT_EQ(box.icon, platform::MB_ICONEXCLAMATION);
    EXPECT_EQ(box.defaultButton, QStringLiteral("No"));
    EXPECT_FALSE(UserProfilesInstalled());
    EXPECT_EQ(TempFolders::read(UserProfilesBackupPath()), profiles);
    EXPECT_FALSE(IsFunctionDenied(CurrentUserViewColumn(), 301));
}

TEST_F(Login, TheUserListSortsPrintsAndKeepsItsSettings) {
    {
        ManageUsersWindow w;
        auto names = [&w] {
            QStringList out;
            for (int r = 0; r < w.flexManageUser->rowCount(); ++r) out << w.flexManageUser->item(r, 1)->text();
            return out;
        };
        w.SelectRow(1);
        w.SortBy(1);
        EXPECT_EQ(names(), (QStringList{QStringLiteral("ADMIN"), QStringLiteral("BOB"), QStringLiteral("CAROL")}));
        w.SortBy(1);  // the second time descending
        EXPECT_EQ(names(), (QStringList{QStringLiteral("CAROL"), QStringLiteral("BOB"), QStringLiteral("ADMIN")}));
        EXPECT_EQ(w.flexManageUser->currentRow(), 1);  // BOB stays current
        w.SortBy(3);
        EXPECT_EQ(names().last(), QStringLiteral("CAROL"));  // the disabled one last
        ui->setPrintFile(folders.inHome(QStringLiteral("users.pdf")));
        EXPECT_EQ(w.PrintUserList(), 1);
        EXPECT_GT(QFileInfo(folders.inHome(QStringLiteral("users.pdf"))).size(), 0);
        EXPECT_GE(w.PrintWithPermissions(), 1);
        w.accept();
    }
    EXPECT_EQ(app::settings::ReadSuiteIni(QStringLiteral("Manage User Profiles"), QStringLiteral("4ColSort")),
              QStringLiteral("1"));
    EXPECT_EQ(app::settings::ReadSuiteIni(QStringLiteral("Manage User Profiles"), QStringLiteral("2ColSort")),
              QStringLiteral("0"));
}

// A click on a heading sorts as the Sort menu does; the pop-up's Delete item follows its button; the copy dialog
// lists the users in the list's order at its column widths.
TEST_F(Login, TheHeadingSortsAndTheCopyDialogFollowsTheList) {
    ManageUsersWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto names = [](QTableWidget* t) {
        QStringList out;
        for (int r = 0; r < t->rowCount(); ++r) out << t->item(r, 1)->text();
        return out;
    };
    QHeaderView* heading = w.flexManageUser->horizontalHeader();
    const QPoint nameHeading(heading->sectionViewportPosition(1) + 5, heading->height() / 2);
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, nameHeading);
    EXPECT_EQ(w.sortOrder(1), 1);
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, nameHeading);
    EXPECT_EQ(w.sortOrder(1), 2);
    EXPECT_EQ(names(w.flexManageUser), (QStringList{"CAROL", "BOB", "ADMIN"}));

    QAction* deleteItem = nullptr;
    for (QMenu* menu : w.findChildren<QMenu*>())
        for (QAction* a : menu->actions())
            if (a->text() == QLatin1String("&Delete User...")) deleteItem = a;
    ASSERT_NE(deleteItem, nullptr);
    w.SelectRow(2);  // ADMIN
    EXPECT_FALSE(deleteItem->isEnabled());
    w.SelectRow(0);
    EXPECT_TRUE(deleteItem->isEnabled());

    w.flexManageUser->setColumnWidth(2, 177);
    CopyPermissionsDialog d(&w);
    EXPECT_EQ(names(d.flexCopyPermissions), (QStringList{"CAROL", "BOB", "ADMIN"}));
    EXPECT_EQ(d.flexCopyPermissions->item(0, 0)->data(Qt::UserRole).toInt(), 13);  // CAROL's first column
    EXPECT_EQ(d.flexCopyPermissions->columnWidth(2), 177);
    w.hide();
}

TEST_F(Login, TheEditorKeepsAnUntouchedPasswordAndRefusesAdminsBoxes) {
    ManageUsersWindow w;
    ManageUsersWindow::SetEditorHook([&](UserEditorWindow& e) {
        EXPECT_TRUE(e.txtEditUser[2]->text().isEmpty());  // never shown
        const int row = FunctionRow(ProfileStore(), 302);
        EXPECT_FALSE(e.ToggleBox(row, 3));                // ADMIN's box
        EXPECT_TRUE(e.ToggleBox(row, e.editColumn()));    // BOB's View of 302: refused now
        e.cboDescription->setEditText(QStringLiteral("Clerk"));
        e.OK();
    });
    w.SelectRow(1);
    w.EditUser(false);
    ManageUsersWindow::SetEditorHook({});
    DiscardUserProfiles();
    EXPECT_TRUE(UserPasswordMatches(bob, QStringLiteral("pear")));
    EXPECT_EQ(ProfileStore().text(2, bob), QStringLiteral("Clerk"));
    EXPECT_TRUE(IsFunctionDenied(bob, 302));
    EXPECT_FALSE(IsFunctionDenied(3, 302));
}

}  // namespace
