// The user editor offscreen: the checks before saving, a new user's rights, Cancel without saving, Prev and Next.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/CommonArea.h"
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

}  // namespace
