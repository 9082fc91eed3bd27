// The user editor offscreen: the checks before saving, a new user's rights, Cancel without saving, Prev and Next.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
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
        SetCurrentUser(QString(), 0);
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
    // The description list holds each description once, without regard to case, in order.
    {
        ProfileGrid& g = ProfileStore();
        const int ann = AddUserBlock(g), cy = AddUserBlock(g);
        SetUserDescription(g, 3, QStringLiteral("Owner"));
        SetUserDescription(g, bob, QStringLiteral("clerk"));
        SetUserDescription(g, ann, QStringLiteral("Auditor"));
        SetUserDescription(g, cy, QStringLiteral("Clerk"));
        UserEditorWindow e(QStringLiteral("Edit User"), {3, bob, ann, cy}, 1);
        QStringList listed;
        for (int i = 0; i < e.cboDescription->count(); ++i) listed << e.cboDescription->itemText(i);
        EXPECT_EQ(listed, (QStringList{"Auditor", "clerk", "Owner"}));
        DiscardUserProfiles();
    }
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

// Empty password boxes keep a stored password, but ADMIN's fresh, empty one is no password: it must be set.
// The editor opens in one of its three modes, named by its caption; any other caption is reported.
TEST_F(Editor, AnUnknownModeIsReported) {
    UserEditorWindow editor(QStringLiteral("Edit Someone"), {kFirstUserColumn, bob}, 1);
    EXPECT_EQ(boxTexts(), QStringList{"Invalid Edit User"});
    UserEditorWindow known(QStringLiteral("Edit User"), {kFirstUserColumn, bob}, 1);
    EXPECT_TRUE(boxTexts().isEmpty());
}

// The current cell keeps to the editing user's block: Next keeps its place within the block, and in the all-users
// view a cell of another user's block makes that user the editing user. Test mode shows the function numbers.
TEST_F(Editor, TheCurrentCellKeepsToTheEditingUsersBlock) {
    UserEditorWindow e(QStringLiteral("Edit User"), {kFirstUserColumn, bob}, 0);
    QTableWidget* grid = e.flexPermissions;
    EXPECT_EQ(grid->currentRow(), kFirstOutlineRow - 1);  // grid row 4
    EXPECT_EQ(grid->currentColumn(), kFirstUserColumn);
    EXPECT_TRUE(grid->isColumnHidden(2));
    grid->setCurrentCell(kFirstOutlineRow + 2, kFirstUserColumn + 2);  // ADMIN's Change
    e.cmdEditUser[7]->click();  // Next: BOB (ADMIN's fresh profile needs a password first)
    ui->clearShown();
    e.txtEditUser[2]->setText(QStringLiteral("Apple"));
    e.txtEditUser[3]->setText(QStringLiteral("apple"));
    e.cmdEditUser[7]->click();
    EXPECT_TRUE(boxTexts().isEmpty());
    ASSERT_EQ(e.editColumn(), bob);
    EXPECT_EQ(grid->currentColumn(), bob + 2);
    EXPECT_EQ(grid->currentRow(), kFirstOutlineRow + 2);

    e.ShowAllUsers();
    grid->setCurrentCell(kFirstOutlineRow, kFirstUserColumn + 1);
    EXPECT_EQ(e.editColumn(), kFirstUserColumn);
    grid->setCurrentCell(kFirstOutlineRow, bob + 4);
    EXPECT_EQ(e.editColumn(), bob);

    const int mode = GLOBAL.ICommon[16];
    GLOBAL.ICommon[16] = 9;
    UserEditorWindow testMode(QStringLiteral("Edit User"), {kFirstUserColumn, bob}, 1);
    EXPECT_FALSE(testMode.flexPermissions->isColumnHidden(2));
    GLOBAL.ICommon[16] = mode;
}

// The copy dialog: its buttons' tips, and the right button's menu choosing as the buttons do.
TEST_F(Editor, TheCopyDialogsMenuChoosesAsItsButtons) {
    CopyPermissionsDialog d;
    const char* const tips[] = {"Select User to Copy Permission From", "Cancel Copying Permission",
                                "Get Help on Copying Permissions"};
    for (int i = 1; i <= 3; ++i) {
        auto* b = d.findChild<QPushButton*>(QStringLiteral("cmdCopyPermissions_%1").arg(i));
        ASSERT_NE(b, nullptr) << i;
        EXPECT_EQ(b->toolTip(), tips[i - 1]);
    }
    // The bottom row reads O&K, &Cancel, &Help from the left, Help at the right edge, and the keyboard follows it.
    d.show();
    QStringList row;
    for (QWidget* w = d.flexCopyPermissions->nextInFocusChain(); w != d.flexCopyPermissions; w = w->nextInFocusChain())
        if (auto* b = qobject_cast<QPushButton*>(w)) row << b->text();
    EXPECT_EQ(row, (QStringList{"O&K", "&Cancel", "&Help"}));
    EXPECT_LT(d.findChild<QPushButton*>(QStringLiteral("cmdCopyPermissions_1"))->x(),
              d.findChild<QPushButton*>(QStringLiteral("cmdCopyPermissions_3"))->x());
    d.hide();
    auto* popup = d.findChild<QMenu*>(QStringLiteral("mnuCopyPermissions"));
    ASSERT_NE(popup, nullptr);
    QStringList captions;
    for (QAction* a : popup->actions()) captions << a->text();
    EXPECT_EQ(captions, (QStringList{"Select", "Cancel", "Help"}));
    int bobRow = -1;
    for (int r = 0; r < d.flexCopyPermissions->rowCount(); ++r)
        if (d.flexCopyPermissions->item(r, 0) && d.flexCopyPermissions->item(r, 0)->data(Qt::UserRole).toInt() == bob)
            bobRow = r;
    ASSERT_GE(bobRow, 0);
    d.flexCopyPermissions->setCurrentCell(bobRow, 1);
    popup->actions()[0]->trigger();
    EXPECT_EQ(d.result_, bob);
    popup->actions()[1]->trigger();
    EXPECT_EQ(d.result_, 0);
}

// In the grid the plus key opens the current node and never closes it; the minus key closes the current node, or on
// a function row the node that holds it, and never opens it.
TEST_F(Editor, PlusOpensAndMinusClosesANode) {
    UserEditorWindow e(QStringLiteral("Edit User"), {kFirstUserColumn, bob}, 1);
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    const ProfileGrid& g = ProfileStore();
    int node = -1;
    for (int r = kFirstOutlineRow + 1; r + 1 < g.rows() && node < 0; ++r)
        if (g.isNode(r) && g.level(r) >= 1 && !g.isNode(r + 1)) node = r;
    ASSERT_GT(node, 0);
    QTableWidget* grid = e.flexPermissions;  // table row r - 1 shows grid row r
    const int nodeRow = node - 1, childRow = node;
    ASSERT_TRUE(grid->isRowHidden(childRow)) << "the nodes start closed";
    grid->setFocus();
    auto press = [&](int row, int key, const QString& text) {
        grid->setCurrentCell(row, 1);
        PressKey(grid, key, text);
        QApplication::processEvents();
    };
    press(nodeRow, Qt::Key_Plus, QStringLiteral("+"));
    EXPECT_FALSE(grid->isRowHidden(childRow));
    press(nodeRow, Qt::Key_Plus, QStringLiteral("+"));
    EXPECT_FALSE(grid->isRowHidden(childRow)) << "a second plus leaves it open";
    press(childRow, Qt::Key_Minus, QStringLiteral("-"));
    EXPECT_TRUE(grid->isRowHidden(childRow)) << "minus on a function row closes its node";
    EXPECT_FALSE(grid->isRowHidden(nodeRow));
    press(nodeRow, Qt::Key_Minus, QStringLiteral("-"));
    EXPECT_TRUE(grid->isRowHidden(childRow)) << "a second minus leaves it closed";
    press(nodeRow, Qt::Key_Equal, QStringLiteral("="));
    EXPECT_FALSE(grid->isRowHidden(childRow));
}

// A blank typed into an empty name or password box is dropped; after the first character it is taken.
TEST_F(Editor, ABlankNeverStartsANameOrPassword) {
    UserEditorWindow e(QStringLiteral("New User"), {kFirstUserColumn, bob}, -1);
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    for (int i = 1; i <= 3; ++i) {
        QLineEdit* box = e.txtEditUser[i];
        box->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(box, QStringLiteral(" a b"));
        EXPECT_EQ(box->text(), QStringLiteral("a b")) << i;
    }
}

TEST_F(Editor, AdminsEmptyPasswordCannotBeKept) {
    {
        UserEditorWindow e(QStringLiteral("Edit User"), {3, bob}, 0);
        ASSERT_EQ(e.editColumn(), 3);
        EXPECT_FALSE(e.ValidateUser());
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("No Password entered\r\n\r\nEnter a password.")});
        e.txtEditUser[2]->setText(QStringLiteral("Plum"));
        e.txtEditUser[3]->setText(QStringLiteral("plum"));
        EXPECT_TRUE(e.ValidateUser());
        EXPECT_TRUE(boxTexts().isEmpty());
    }
    UserEditorWindow e(QStringLiteral("Edit User"), {3, bob}, 1);
    ASSERT_EQ(e.editColumn(), bob);
    EXPECT_TRUE(e.ValidateUser());  // BOB's stored password stays
    EXPECT_TRUE(boxTexts().isEmpty());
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

// The logged-in user renamed in the editor goes on under the new name with their own rights; deleted, they keep no
// right at all, not even from a user added after them.
TEST_F(Editor, TheLoggedInUserFollowsARenameAndKeepsNoRightOnceDeleted) {
    ProfileStore().setCheck(FunctionRow(ProfileStore(), 315), bob, Unchecked);
    SaveUserProfiles();
    SetCurrentUser(QStringLiteral("BOB"), bob);
    {
        UserEditorWindow e(QStringLiteral("Edit User"), {3, bob}, 1);
        e.txtEditUser[1]->setText(QStringLiteral("ROBERT"));
        e.OK();
    }
    EXPECT_EQ(CurrentUserName(), QStringLiteral("ROBERT"));
    EXPECT_EQ(CurrentUserViewColumn(), bob);
    EXPECT_TRUE(IsFunctionDenied(CurrentUserViewColumn(), 315));
    EXPECT_FALSE(IsFunctionDenied(CurrentUserViewColumn(), 301));

    DeleteUserBlock(bob);
    const int added = AddUserBlock(ProfileStore());
    SetUserName(ProfileStore(), added, QStringLiteral("CAROL"));
    SaveUserProfiles();
    ResolveCurrentUserColumn();
    EXPECT_EQ(CurrentUserName(), QStringLiteral("ROBERT"));
    for (long column : {CurrentUserViewColumn(), CurrentUserAddColumn(), CurrentUserChangeColumn(),
                        CurrentUserDeleteColumn()}) {
        EXPECT_TRUE(IsFunctionDenied(column, 301)) << column;
        EXPECT_TRUE(IsMenuFunctionDenied(column, 301)) << column;
    }
    EXPECT_TRUE(boxTexts().isEmpty());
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
    e.flexPermissions->setCurrentCell(function - 1, bob + 1);  // the heading of the current column turns bold
    ASSERT_TRUE(e.flexPermissions->horizontalHeaderItem(bob + 1)->font().bold());
    e.txtEditUser[2]->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(bold(e.fraPermissions));
    EXPECT_FALSE(e.cellItem(function, 1)->font().bold());
    EXPECT_FALSE(e.flexPermissions->horizontalHeaderItem(bob + 1)->font().bold());  // and plain when the grid is left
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

// Four more users than fit side by side in a small window.
std::vector<int> ManyUsers(int bob) {
    std::vector<int> users{3, bob};
    ProfileGrid& g = ProfileStore();
    for (const char* name : {"CARL", "DINA", "EMIL", "FERN"}) {
        const int c = AddUserBlock(g);
        SetUserName(g, c, QLatin1String(name));
        SetUserDisabled(g, c, 0);
        users.push_back(c);
    }
    SaveUserProfiles();
    return users;
}

bool ColumnInView(const QTableWidget* t, int column) {
    const int x = t->columnViewportPosition(column);
    return !t->isColumnHidden(column) && x >= 0 && x + t->columnWidth(column) <= t->viewport()->width();
}

// The columns fit their contents, collapsed rows included: no function name is cut off, and View is as wide as Add.
TEST_F(Editor, TheColumnsFitEveryFunctionName) {
    for (const char* caption : {"New User", "Edit User"}) {
        UserEditorWindow e(QString::fromLatin1(caption), {3, bob}, 1);
        const ProfileGrid& g = ProfileStore();
        QFont boldFont = e.flexPermissions->font();
        boldFont.setBold(true);
        const QFontMetrics bold(boldFont);
        for (int r = kFirstOutlineRow; r < g.rows(); ++r)
            EXPECT_LE(bold.horizontalAdvance(e.cellItem(r, 1)->text()), e.flexPermissions->columnWidth(1))
                << caption << " " << e.cellItem(r, 1)->text().toStdString();
        const int c = e.editColumn();
        EXPECT_EQ(e.flexPermissions->columnWidth(c), e.flexPermissions->columnWidth(c + 1)) << caption;
        DiscardUserProfiles();
    }
}

// Opening a node brings its last child into view; Expand All brings the current row into view.
TEST_F(Editor, ExpandingBringsWhatOpenedIntoView) {
    UserEditorWindow e(QStringLiteral("Edit User"), {3, bob}, 1);
    e.resize(560, 320);
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    QTableWidget* grid = e.flexPermissions;
    const ProfileGrid& g = ProfileStore();
    auto inView = [grid](int storeRow) {
        const int y = grid->rowViewportPosition(storeRow - 1);
        return !grid->isRowHidden(storeRow - 1) && y >= 0 && y + grid->rowHeight(storeRow - 1) <= grid->viewport()->height();
    };
    int section = -1;  // the lowest section, opened below the others
    for (int r = kFirstOutlineRow + 1; r < g.rows(); ++r)
        if (g.isNode(r) && g.level(r) == 1) section = r;
    ASSERT_GT(section, 0);
    e.ExpandAll();
    e.CollapseAll();
    grid->verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    ASSERT_FALSE(inView(g.lastChild(section)));
    e.ExpandNode(section);
    QApplication::processEvents();
    EXPECT_TRUE(inView(g.lastChild(section)));

    const int last = g.rows() - 1;
    grid->setCurrentCell(last - 1, bob);
    e.CollapseAll();
    grid->verticalScrollBar()->setValue(0);
    e.ExpandAll();
    QApplication::processEvents();
    EXPECT_TRUE(inView(last));
    e.hide();
}

// The outline opens and closes by whole levels. Shown to level 0 it is the root alone, to 1 what the root holds (the
// sections and a function straight under the root), to 2 what the sections hold, to 3 what the groups hold.
TEST_F(Editor, TheOutlineOpensAndClosesByWholeLevels) {
    ProfileGrid& g = ProfileStore();
    const int loose = kFirstOutlineRow + 1;  // a function straight under the root
    g.insertRow(loose);
    g.setText(loose, 1, QStringLiteral("Loose Function"));
    auto find = [&g](const char* name) {
        for (int r = kFirstOutlineRow + 1; r < g.rows(); ++r)
            if (g.text(r, g.isNode(r) ? 0 : 1) == QLatin1String(name)) return r;
        return -1;
    };
    const int root = kFirstOutlineRow, section = find("Reports"), group = find("Report Groups"),
              inGroup = find("Income and Cash Flow"), inSection = find("Run Orbisk");
    ASSERT_TRUE(section > 0 && group > 0 && inGroup > 0 && inSection > 0);
    ASSERT_EQ(g.level(section), 1);
    ASSERT_EQ(g.level(group), 2);
    UserEditorWindow e(QStringLiteral("Edit User"), {kFirstUserColumn, bob}, 1);
    e.resize(560, 600);
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    QTableWidget* grid = e.flexPermissions;  // table row r - 1 shows grid row r
    // The level shown, read off the rows the grid shows (-1: no whole level).
    auto levelShown = [&] {
        QString seen;
        for (int r : {loose, section, group, inSection, inGroup}) seen += grid->isRowHidden(r - 1) ? u'0' : u'1';
        const int level = int(QStringList{"00000", "11000", "11110", "11111"}.indexOf(seen));
        return grid->isRowHidden(root - 1) ? -1 : level;
    };
    EXPECT_EQ(levelShown(), 1) << "the window opens on level 1";
    enum Command { Expand, Collapse, DoubleClick, CtrlPlus, CtrlMinus };
    const struct {
        const char* what;
        int start;
        Command command;
        int row;
        int level;
    } cases[] = {
        {"expand the root", 3, Expand, root, 1},
        {"expand the closed root", 0, Expand, root, 1},
        {"collapse the root", 3, Collapse, root, 0},
        {"expand a section", 1, Expand, section, 2},
        {"expand a section with everything open", 3, Expand, section, 2},
        {"collapse a section", 3, Collapse, section, 1},
        {"expand a group", 2, Expand, group, 3},
        {"collapse a group", 3, Collapse, group, 2},
        {"expand a function of a section", 2, Expand, inSection, 3},
        {"expand a function of the root", 1, Expand, loose, 3},
        {"collapse a function of a group", 3, Collapse, inGroup, 2},
        {"collapse a function of a section", 3, Collapse, inSection, 1},
        {"collapse a function of the root", 3, Collapse, loose, 2},
        {"double click a closed section", 1, DoubleClick, section, 2},
        {"double click an open section", 2, DoubleClick, section, 1},
        {"double click a closed group", 2, DoubleClick, group, 3},
        {"double click the open root", 2, DoubleClick, root, 0},
        {"double click the closed root", 0, DoubleClick, root, 1},
        {"double click a function", 3, DoubleClick, inGroup, 2},
        {"ctrl and plus", 0, CtrlPlus, root, 3},
        {"ctrl and minus", 3, CtrlMinus, root, 1},
    };
    for (const auto& c : cases) {
        e.ShowOutline(c.start);
        ASSERT_EQ(levelShown(), c.start) << c.what;
        grid->setCurrentCell(c.row - 1, 1);
        switch (c.command) {
        case Expand: e.ExpandNode(c.row); break;
        case Collapse: e.CollapseNode(c.row); break;
        case DoubleClick: {
            const QModelIndex name = grid->model()->index(c.row - 1, 1);
            grid->scrollTo(name);
            const QPoint at = grid->visualRect(name).center();
            // As the mouse gives it: a click, then the second press that makes it a double click.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
            break;
        }
        case CtrlPlus: PressKey(grid, Qt::Key_Plus, QStringLiteral("+"), Qt::ControlModifier | Qt::KeypadModifier); break;
        case CtrlMinus: PressKey(grid, Qt::Key_Minus, QStringLiteral("-"), Qt::ControlModifier); break;
        }
        QApplication::processEvents();
        EXPECT_EQ(levelShown(), c.level) << c.what;
    }
    e.hide();
}

TEST_F(Editor, TheAllUsersViewKeepsRowsOneToThreeInViewWhileTheRightsScroll) {
    const std::vector<int> users = ManyUsers(bob);
    UserEditorWindow e(QStringLiteral("Edit User"), users, 1);
    e.resize(560, 420);
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    QTableWidget* grid = e.flexPermissions;
    auto* frozen = grid->findChild<QTableView*>(QStringLiteral("flexPermissionsFrozen"));
    ASSERT_TRUE(frozen);
    EXPECT_FALSE(frozen->isVisible()) << "the single-user view hides rows 1 to 3";
    e.ShowAllUsers();
    e.ExpandAll();
    QApplication::processEvents();
    ASSERT_TRUE(frozen->isVisible());
    // The same cells, the same current cell and selection: a box toggled there is the grid's.
    EXPECT_EQ(frozen->model(), grid->model());
    EXPECT_EQ(frozen->selectionModel(), grid->selectionModel());
    for (int r = 0; r < grid->rowCount(); ++r) EXPECT_EQ(frozen->isRowHidden(r), r >= 3) << r;
    QScrollBar* down = grid->verticalScrollBar();
    ASSERT_GT(down->maximum(), 0);
    down->setValue(down->maximum());
    QScrollBar* across = grid->horizontalScrollBar();
    ASSERT_GT(across->maximum(), 0);
    across->setValue(across->maximum());
    QApplication::processEvents();
    // Scrolled to the end both ways, the names, descriptions and disabled boxes still stand right under the heading.
    EXPECT_EQ(frozen->geometry().top(), grid->viewport()->geometry().top());
    EXPECT_EQ(frozen->height(), grid->rowHeight(0) + grid->rowHeight(1) + grid->rowHeight(2));
    EXPECT_EQ(frozen->horizontalScrollBar()->value(), across->value());
    const int fern = users.back();
    for (int c : {fern, fern + 4}) {
        EXPECT_EQ(frozen->columnViewportPosition(c), grid->columnViewportPosition(c)) << c;
        EXPECT_EQ(frozen->columnWidth(c), grid->columnWidth(c)) << c;
    }
    EXPECT_EQ(frozen->rowViewportPosition(0), 0);
    EXPECT_LT(grid->rowViewportPosition(2), 0) << "the grid's own rows 1 to 3 scrolled away under the frozen ones";
    // A cell brought into view comes out below the frozen rows, not under them.
    grid->setCurrentCell(kFirstOutlineRow - 1, fern);
    QApplication::processEvents();
    EXPECT_GE(grid->rowViewportPosition(kFirstOutlineRow - 1), frozen->height());
    // The disabled box of a user, toggled in the frozen rows, is that user's.
    frozen->model()->setData(frozen->model()->index(2, fern), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(ProfileStore().check(3, fern), Checked);
    EXPECT_TRUE(e.changed());
    // Back to one user: the frozen rows go with rows 1 to 3.
    e.ShowSingleUser();
    EXPECT_FALSE(frozen->isVisible());
    ui->addAnswers({QStringLiteral("No")});
    e.Cancel();
}

TEST_F(Editor, TheEditingUsersAllColumnIsScrolledIntoViewOnOpeningAndAfterPrevAndNext) {
    const std::vector<int> users = ManyUsers(bob);
    const int fern = users.back();
    UserEditorWindow e(QStringLiteral("Edit All Users"), users, int(users.size()) - 1);
    e.resize(560, 420);
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    QApplication::processEvents();
    QTableWidget* grid = e.flexPermissions;
    EXPECT_TRUE(ColumnInView(grid, fern + 4));
    ASSERT_FALSE(ColumnInView(grid, 3 + 4)) << "the window is too narrow for every user";
    e.Step(1);  // wraps to ADMIN
    EXPECT_EQ(e.editColumn(), 3);
    EXPECT_TRUE(ColumnInView(grid, 3 + 4));
    e.Step(-1);
    EXPECT_EQ(e.editColumn(), fern);
    EXPECT_TRUE(ColumnInView(grid, fern + 4));
    e.Step(-1);
    EXPECT_TRUE(ColumnInView(grid, users[users.size() - 2] + 4));
    EXPECT_TRUE(boxTexts().isEmpty());
}

TEST_F(Editor, UpDownAndEnterMoveBetweenTheBoxes) {
    UserEditorWindow e(QStringLiteral("Edit User"), {3, bob}, 1);
    e.show();
    e.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    auto key = [&](QWidget* from, Qt::Key k) {
        from->setFocus();
        QApplication::processEvents();
        QTest::keyClick(from, k);
        QApplication::processEvents();
        return QApplication::focusWidget();
    };
    auto in = [](QWidget* focus, QWidget* box) { return focus == box || (focus && box->isAncestorOf(focus)); };
    struct Case { QWidget* from; Qt::Key k; QWidget* to; const char* what; } cases[] = {
        {e.txtEditUser[1], Qt::Key_Down, e.txtEditUser[2], "name down"},
        {e.txtEditUser[2], Qt::Key_Down, e.txtEditUser[3], "password down"},
        {e.txtEditUser[3], Qt::Key_Down, e.cboDescription, "repetition down: the description"},
        {e.cboDescription, Qt::Key_Down, e.flexPermissions, "description down: the grid"},
        {e.cboDescription, Qt::Key_Up, e.txtEditUser[3], "description up"},
        {e.txtEditUser[3], Qt::Key_Up, e.txtEditUser[2], "repetition up"},
        {e.txtEditUser[2], Qt::Key_Up, e.txtEditUser[1], "password up"},
        {e.txtEditUser[1], Qt::Key_Up, e.cmdEditUser[5], "name up: Help"},
    };
    for (const Case& c : cases) EXPECT_TRUE(in(key(c.from, c.k), c.to)) << c.what;
    const int before = e.cboDescription->count();
    // Down in the description changed no description, Up likewise.
    EXPECT_EQ(e.cboDescription->currentText(), QString());
    // Enter in the description takes the text as typed and goes on to OK.
    e.cboDescription->setFocus();
    QTest::keyClicks(e.cboDescription, QStringLiteral("Clerk"));
    QTest::keyClick(e.cboDescription, Qt::Key_Return);
    EXPECT_EQ(e.result(), QDialog::Accepted);
    EXPECT_EQ(e.cboDescription->count(), before);
    DiscardUserProfiles();
    EXPECT_EQ(ProfileStore().text(2, bob), QStringLiteral("Clerk"));
    EXPECT_TRUE(boxTexts().isEmpty());
}

TEST_F(Editor, ForAdminUpAndDownSkipTheBoxesThatAreOff) {
    UserEditorWindow e(QStringLiteral("Edit User"), {3, bob}, 0);
    e.show();
    e.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    ASSERT_FALSE(e.txtEditUser[1]->isEnabled());
    ASSERT_FALSE(e.cboDescription->isEnabled());
    // From the repetition, without a description: the first of Single User (off here), All Users and OK.
    e.txtEditUser[3]->setFocus();
    QTest::keyClick(e.txtEditUser[3], Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), e.cmdEditUser[8]);
    // From the password, without a name: Help.
    e.txtEditUser[2]->setFocus();
    QTest::keyClick(e.txtEditUser[2], Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), e.cmdEditUser[5]);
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
    const auto infoRowsShown = [&e] {
        int shown = 0;
        for (int r = 0; r < 3; ++r) shown += e.flexPermissions->isRowHidden(r) ? 0 : 1;
        return shown;
    };
    EXPECT_EQ(infoRowsShown(), 3);
    EXPECT_GE(e.Print(), 1);
    // Rows 1 to 3 print, and are hidden afterwards even in the all-users view, until a user is shown again.
    EXPECT_EQ(infoRowsShown(), 0);
    e.ShowAllUsers();
    EXPECT_EQ(infoRowsShown(), 3);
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
