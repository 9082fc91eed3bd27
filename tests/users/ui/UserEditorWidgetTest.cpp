// The user editor offscreen: the checks before saving, a new user's rights, Cancel without saving, Prev and Next.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "app/CommonArea.h"
#include "output/OutputTools.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"
#include "users/PasswordHash.h"
#include "users/PermissionTemplate.h"
#include "users/UserProfileEditing.h"
#include "users/UserProfiles.h"
#include "users/ui/ManageUsersWindow.h"
#include "users/ui/UserEditorWindow.h"

using namespace users;

namespace {

class Editor : public testing::Test {
protected:
    void SetUp() override {
        GLOBAL.sTitle = QStringLiteral("Orbisk");
        SetPasswordHashIterations(1000);
        DiscardUserProfiles();
        SetCurrentUser(QString(), 0);
        TempFolders::write(PermissionTemplatePath(), DefaultPermissionTemplateText().toUtf8());
        ProfileGrid& g = ProfileStore();
        bob = AddUserBlock(g);
        SetUserName(g, bob, QStringLiteral("BOB"));
        SetUserPassword(g, bob, QStringLiteral("Pear"));
        SaveUserProfiles();
    }
    void TearDown() override {
        CopyPermissionsDialog::SetChooseHook({});
        DiscardUserProfiles();
    }
    QStringList boxTexts() {
        QStringList out;
        for (const auto& b : ui->shown())
            if (b.kind == QLatin1String("box")) out << b.text;
        ui->clearShown();
        return out;
    }
    TempFolders folders;
    ScopedScriptedUi ui;
    int bob = 0;
};

TEST_F(Editor, ChecksBeforeSaving) {
    UserEditorWindow e(QStringLiteral("New User"), {3, bob}, -1);
    const int fresh = e.editColumn();
    ASSERT_EQ(fresh, bob + 5);
    // A new user starts with exactly ADMIN's rights.
    const ProfileGrid& g = ProfileStore();
    for (int r = kFirstOutlineRow; r < g.rows(); ++r)
        for (int o = 0; o < kBlockWidth; ++o) EXPECT_EQ(g.check(r, fresh + o), g.check(r, 3 + o)) << r;

    struct Case { const char* name; const char* password; const char* verify; const char* message; };
    const Case cases[] = {
        {"  ", "x", "x", "User name cannot be blank.\r\nEnter name for user."},
        {"bob", "x", "x", "User name:\r\nbob\r\nalready exist.\r\n\r\nEnter different name for new user."},
        {"ANN", "", "", "No Password entered\r\n\r\nEnter a password."},
        {"ANN", "Kiwi", "", "Verify Password not entered.\r\n\r\nEnter the password again to verify."},
        {"ANN", "Kiwi", "Lime", "Passwords entered are not the same.\r\n\r\nEnter the same password again to verify."},
    };
    for (const Case& c : cases) {
        e.txtEditUser[1]->setText(QLatin1String(c.name));
        e.txtEditUser[2]->setText(QLatin1String(c.password));
        e.txtEditUser[3]->setText(QLatin1String(c.verify));
        EXPECT_FALSE(e.ValidateUser()) << c.name;
        EXPECT_EQ(boxTexts(), QStringList{QLatin1String(c.message)}) << c.name;
    }
    // The program without a report group is refused.
    e.txtEditUser[3]->setText(QStringLiteral("kiwi"));
    for (int32_t n : {301, 302, 303, 304, 305, 306, 307, 308, 309, 313})
        ProfileStore().setCheck(FunctionRow(ProfileStore(), n), fresh, Unchecked);
    EXPECT_FALSE(e.ValidateUser());
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Orbisk is selected but no Report Groups are selected.\r\n\r\n"
                                                     "Select a Report Group, or unselect Orbisk.")});
    ProfileStore().setCheck(FunctionRow(ProfileStore(), 302), fresh, Checked);
    e.OK();
    EXPECT_TRUE(boxTexts().isEmpty());
    DiscardUserProfiles();
    EXPECT_EQ(ProfileStore().text(1, fresh), QStringLiteral("ANN"));
    EXPECT_TRUE(UserPasswordMatches(fresh, QStringLiteral("KIWI")));
}

TEST_F(Editor, CancelWithoutSavingForgetsEveryChangeSinceTheLastSave) {
    const QByteArray before = TempFolders::read(UserProfilesPath());
    {
        UserEditorWindow e(QStringLiteral("Edit User"), {3, bob}, 1);
        CopyPermissionsDialog::SetChooseHook([] { return 3; });
        const int row = FunctionRow(ProfileStore(), 801);
        ASSERT_TRUE(e.ToggleBox(row, bob));
        e.CopyPermissions();
        ui->addAnswers({QStringLiteral("No")});
        e.Cancel();
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Save changes before exiting?")});
    }
    EXPECT_EQ(TempFolders::read(UserProfilesPath()), before);
    EXPECT_FALSE(ProfileStoreLoaded());
    // A new user cancelled at once leaves no block behind.
    {
        UserEditorWindow e(QStringLiteral("New User"), {3, bob}, -1);
        e.Cancel();
    }
    EXPECT_EQ(ProfileStore().userCount(), 2);
}

TEST_F(Editor, NextOnTheLastUserSavesItAndWrapsToTheFirst) {
    UserEditorWindow e(QStringLiteral("Edit User"), {3, bob}, 1);
    e.cboDescription->setEditText(QStringLiteral("Clerk"));
    e.Step(1);
    EXPECT_EQ(e.editColumn(), 3);
    EXPECT_EQ(e.txtEditUser[1]->text(), QStringLiteral("ADMIN"));
    EXPECT_FALSE(e.txtEditUser[1]->isEnabled());  // ADMIN's name, description and rights stay as they are
    DiscardUserProfiles();
    EXPECT_EQ(ProfileStore().text(2, bob), QStringLiteral("Clerk"));
    EXPECT_TRUE(UserPasswordMatches(bob, QStringLiteral("pear")));  // empty password boxes keep it
}

TEST_F(Editor, EscPutsBackTheTextABoxHadWhenItGotTheFocusAndLabelsAndButtonsShowTheirCues) {
    GLOBAL.FocusCueOn = true;
    UserEditorWindow e(QStringLiteral("Edit User"), {3, bob}, 1);
    e.show();
    e.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    auto bold = [](QWidget* w) { return w->font().bold(); };
    QLineEdit* name = e.txtEditUser[1];
    name->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(bold(e.lblEditUser[1]));
    QTest::keyClicks(name, QStringLiteral("BY"));
    ASSERT_EQ(name->text(), QStringLiteral("BOBBY"));
    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_EQ(name->text(), QStringLiteral("BOB"));
    EXPECT_TRUE(e.isVisible());  // the key went no further
    // The description likewise; the text it had on entry, not the stored one.
    e.cboDescription->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(bold(e.lblEditUser[1]));
    EXPECT_TRUE(bold(e.lblEditUser[4]));
    QTest::keyClicks(e.cboDescription, QStringLiteral("Clerk"));
    QTest::keyClick(e.cboDescription, Qt::Key_Escape);
    EXPECT_EQ(e.cboDescription->currentText(), QString());
    EXPECT_TRUE(e.isVisible());
    // The grid's frame and the current function's name while the grid has the focus.
    const int function = FunctionRow(ProfileStore(), 801);
    e.flexPermissions->setCurrentCell(function - 1, bob);
    e.flexPermissions->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(bold(e.fraPermissions));
    EXPECT_TRUE(e.cellItem(function, 1)->font().bold());
    EXPECT_FALSE(bold(e.lblEditUser[4]));
    e.txtEditUser[2]->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(bold(e.fraPermissions));
    EXPECT_FALSE(e.cellItem(function, 1)->font().bold());
    // The button under the mouse, until the mouse moves over the window or the frame.
    for (QWidget* background : {static_cast<QWidget*>(&e), static_cast<QWidget*>(e.fraPermissions)}) {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), e.cmdEditUser[3]->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(e.cmdEditUser[3], &enter);
        EXPECT_TRUE(bold(e.cmdEditUser[3]));
        QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), background->mapToGlobal(QPointF(1, 1)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(background, &move);
        EXPECT_FALSE(bold(e.cmdEditUser[3])) << background->objectName().toStdString();
    }
    // Esc in an unchanged box is the window's: Cancel, which asks because the name was typed in.
    EXPECT_TRUE(bold(e.lblEditUser[2]));
    ui->addAnswers({QStringLiteral("No")});
    QTest::keyClick(e.txtEditUser[2], Qt::Key_Escape);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Save changes before exiting?")});
    EXPECT_EQ(e.result(), QDialog::Rejected);
    GLOBAL.FocusCueOn = false;
}

TEST_F(Editor, TheAllUsersViewDrawsItsRulesAndShadesAdminsCells) {
    UserEditorWindow e(QStringLiteral("Edit User"), {3, bob}, 1);
    const ProfileGrid& g = ProfileStore();
    const int node = FunctionRow(g, 301) - 1;  // "{Report Groups}" stands right above it
    ASSERT_TRUE(g.isNode(node));
    struct Case { int row, column, top, bottom, right; };
    const Case cases[] = {
        {3, bob + 1, 0, 2, 0},             // under the disabled row; none between one user's columns
        {1, bob + 4, 0, 1, 3},             // heavy after the All column, also in the name row
        {2, 1, 0, 1, 1},                   // the function columns keep the thin grid
        {node, bob + 2, 2, 1, 1},          // above a node row
        {node + 1, bob + 4, 0, 1, 3},
        {node + 1, bob + 1, 0, 1, 1},      // between the boxes of a function row the thin grid
    };
    for (const Case& c : cases) {
        const auto rules = UserEditorWindow::AllUsersCellRules(g, c.row, c.column);
        EXPECT_EQ(rules.top, c.top) << c.row << "," << c.column;
        EXPECT_EQ(rules.bottom, c.bottom) << c.row << "," << c.column;
        EXPECT_EQ(rules.right, c.right) << c.row << "," << c.column;
    }
    const QColor face = e.palette().button().color();
    auto shaded = [&](int row, int column) { return e.cellItem(row, column)->background().color() == face &&
                                                    e.cellItem(row, column)->background().style() != Qt::NoBrush; };
    EXPECT_TRUE(e.flexPermissions->showGrid());
    EXPECT_FALSE(shaded(1, 3));
    e.ShowAllUsers();
    EXPECT_FALSE(e.flexPermissions->showGrid());  // the rules replace it
    for (int row : {1, 3, FunctionRow(g, 301)}) {
        for (int c = 3; c <= 7; ++c) EXPECT_TRUE(shaded(row, c)) << row << "," << c;
        EXPECT_FALSE(shaded(row, bob)) << row;
    }
    for (int c = 3; c < g.cols(); c += kBlockWidth)
        EXPECT_EQ(e.flexPermissions->columnWidth(c), e.flexPermissions->columnWidth(c + 1)) << c;
    e.ShowSingleUser();
    EXPECT_TRUE(e.flexPermissions->showGrid());
    EXPECT_FALSE(shaded(FunctionRow(g, 301), 3));
}

TEST_F(Editor, PrintGoesThroughThePrintDialogOrThePrintFile) {
    UserEditorWindow e(QStringLiteral("Edit User"), {3, bob}, 1);
    // Without a print file the print dialog asks first; cancelled, nothing prints.
    bool asked = false;
    WhenModal([&](QWidget* modal) {
        asked = true;
        qobject_cast<QDialog*>(modal)->reject();
    });
    EXPECT_EQ(e.Print(), 0);
    EXPECT_TRUE(asked);
    const QString out = folders.inHome(QStringLiteral("bob.pdf"));
    ui->setPrintFile(out);
    e.ShowAllUsers();
    EXPECT_GE(e.Print(), 1);
    ASSERT_TRUE(TempFolders::read(out).startsWith("%PDF-"));
    const QString pdftotext = outputtest::Tool("pdftotext");
    REQUIRE_TOOL(pdftotext, "pdftotext");
    const QString text = outputtest::PdfText(pdftotext, out);
    EXPECT_TRUE(text.contains(QStringLiteral("Edit All Users: BOB"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Administrator"))) << text.toStdString();  // rows 1 to 3 print too
    EXPECT_TRUE(text.contains(QStringLiteral("[X]")));
    EXPECT_TRUE(boxTexts().isEmpty());
}

}  // namespace
