// The user profiles on disk and in memory: the permission template, the file of our own with hashed passwords, the
// rights questions, the login check, the merge of a newer template, removal and the deletion of a user.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPasswordDigestor>
#include <QRandomGenerator>

#include "app/CommonArea.h"
#include "app/Startup.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"
#include "users/PasswordHash.h"
#include "users/PermissionTemplate.h"
#include "users/UserProfileEditing.h"
#include "users/UserProfiles.h"

using namespace users;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Root "Functions"; section Program (number 10) with 314; group Reports with 201 ("Run"), 301 and 315.
const QByteArray kTemplate =
    "; a small template\r\n"
    "[Last Updated]\r\n"
    "Version=9.9\r\n"
    "[Program]=10\r\n"
    "Run Orbisk=314\r\n"
    "{Reports}\r\n"
    "Run=201,1,0,-1,1\r\n"
    "Income=301\r\n"
    "Families=315\r\n";

class Profiles : public testing::Test {
protected:
    void SetUp() override {
        GLOBAL.sTitle = QStringLiteral("Orbisk");
        SetPasswordHashIterations(1000);
        DiscardUserProfiles();
        SetCurrentUser(QString(), 0);
        TempFolders::write(PermissionTemplatePath(), kTemplate);
    }
    void TearDown() override {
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
    // Adds a user with a password and a description; gives its first column (saved).
    int addUser(const QString& name, const QString& password, bool disabled = false) {
        ProfileGrid& g = ProfileStore();
        const int c = AddUserBlock(g);
        SetUserName(g, c, name);
        SetUserPassword(g, c, password);
        SetUserDescription(g, c, name + QStringLiteral(" the clerk"));
        SetUserDisabled(g, c, disabled ? 1 : 0);
        SaveUserProfiles();
        return c;
    }
    void uncheck(int column, int32_t functionNo) {
        ProfileGrid& g = ProfileStore();
        g.setCheck(FunctionRow(g, functionNo), column, Unchecked);
        SaveUserProfiles();
    }

    TempFolders folders;
    ScopedScriptedUi ui;
};

TEST_F(Profiles, TemplateLinesGiveTheirRowsAndBoxes) {
    ProfileGrid g;
    BuildPermissionGrid(g);
    // Rows 0..3 fixed, 4 root, 5 [Program]=10, 6 314, 7 {Reports}, 8 Run, 9 Income, 10 Families.
    ASSERT_EQ(g.rows(), 11);
    EXPECT_EQ(ProfileVersion(g), QStringLiteral("9.9"));
    struct Row { int row; const char* col0; const char* col1; const char* number; bool node; int level; };
    const Row rows[] = {{4, "Functions", "All Functions", "", true, 0}, {5, "Program", "All Program", "10", true, 1},
                        {6, "", "Run Orbisk", "314", false, 0},       {7, "Reports", "All Reports", "", true, 2},
                        {8, "", "Run", "201", false, 0}};
    for (const Row& r : rows) {
        EXPECT_EQ(g.text(r.row, 0), QLatin1String(r.col0)) << r.row;
        EXPECT_EQ(g.text(r.row, 1), QLatin1String(r.col1)) << r.row;
        EXPECT_EQ(g.text(r.row, 2), QLatin1String(r.number)) << r.row;
        EXPECT_EQ(g.isNode(r.row), r.node) << r.row;
        EXPECT_EQ(g.level(r.row), r.level) << r.row;
    }
    // "Run=201,1,0,-1,1": View checked, Add unchecked, Change no box, Delete checked, All unchecked (a 0 appeared).
    EXPECT_EQ(g.check(8, 3), Checked);
    EXPECT_EQ(g.check(8, 4), Unchecked);
    EXPECT_EQ(g.check(8, 5), NoBox);
    EXPECT_EQ(g.check(8, 6), Checked);
    EXPECT_EQ(g.check(8, 7), Unchecked);
    for (int c = 3; c <= 7; ++c) EXPECT_EQ(g.check(9, c), Checked) << c;  // no values: all five checked
    // Node rule: Reports and the root have an unchecked Add below them; Program has only checked boxes.
    EXPECT_EQ(g.check(7, 4), Unchecked);
    EXPECT_EQ(g.check(4, 4), Unchecked);
    EXPECT_EQ(g.check(7, 3), Checked);
    EXPECT_EQ(g.check(5, 3), Checked);
    EXPECT_EQ(g.check(5, 4), Unchecked);  // the section's range holds the group
    EXPECT_EQ(g.check(7, 5), Checked);  // a row without a box does not refuse its node
    EXPECT_EQ(g.text(1, 3), QStringLiteral("ADMIN"));
    EXPECT_EQ(g.text(2, 3), QStringLiteral("Administrator"));
    EXPECT_EQ(g.check(3, 3), Unchecked);

    EXPECT_TRUE(boxTexts().isEmpty());
    EXPECT_FALSE(AddPermissionTemplateLine(g, QStringLiteral("not a line")));
    EXPECT_FALSE(AddPermissionTemplateLine(g, QStringLiteral("Income=three")));  // no whole number
    EXPECT_TRUE(AddPermissionTemplateLine(g, QStringLiteral("   ")));
    EXPECT_EQ(g.rows(), 11);
    EXPECT_TRUE(boxTexts().isEmpty());  // the reader of the file reports them, once

    // A value counts for its number ("1.0", "+1", " 0 "); a blank value, a word or a fraction gives no box and is no
    // refusal, so it leaves the All box checked.
    struct Values {
        const char* line;
        int view, add, change, del, all;
    };
    const Values values[] = {
        {"F=501,1.0,+1,-1.0, 0 ", Checked, Checked, NoBox, Unchecked, Unchecked},
        {"F=502,1,,1", Checked, NoBox, Checked, NoBox, Checked},
        {"F=503,0.5,yes,2,1", NoBox, NoBox, NoBox, Checked, Checked},
        {"F=504,1,1,1,", Checked, Checked, Checked, NoBox, Checked},
    };
    for (const Values& v : values) {
        ASSERT_TRUE(AddPermissionTemplateLine(g, QLatin1String(v.line))) << v.line;
        const int row = g.rows() - 1;
        const int want[] = {v.view, v.add, v.change, v.del, v.all};
        for (int c = 3; c <= 7; ++c) EXPECT_EQ(g.check(row, c), want[c - 3]) << v.line << " column " << c;
    }
}

// A template is reported once, however bad: how many lines were invalid and the first five (made printable and
// short). Whatever it holds, ADMIN keeps the right to run the program and can log in, and the profile file built
// from it is one the loader reads back: 100,000 function lines (the rows beyond the builder's limit skipped), bytes
// of no text at all, an empty file, a template that refuses ADMIN the program.
TEST_F(Profiles, BadTemplatesAreReportedOnceAndAdminAlwaysRunsTheProgram) {
    QByteArray many = "[Last Updated]\r\nVersion=2.0\r\n[Lots]\r\n";
    // Many more lines than a template holds, within the 1 MB of any settings file.
    for (int i = 0; i < 30000; ++i) many += "Function " + QByteArray::number(i) + "=" + QByteArray::number(1000 + i) + "\r\n";
    QByteArray noise(300000, Qt::Uninitialized);
    QRandomGenerator random(42);
    for (char& b : noise) b = static_cast<char>(random.bounded(256));
    const QByteArray sevenBad = "[Program]\r\nRun Orbisk=314\r\none\r\nIncome=three\r\n\x01\x02=\r\nfour\r\nfive\r\n"
                                "a line much longer than sixty characters, shown cut short in the report box\r\nseven\r\n";
    const struct Case {
        const char* name;
        QByteArray text;
        int rows;  // -1: not checked
        QString box;
    } cases[] = {
        {"many", many, 4 + 1 + kMaxTemplateRows + 2,
         "Invalid permission template:\r\n" + PermissionTemplatePath() +
             "\r\n\r\n20001 lines beyond the first 10000 functions and headings were skipped."},
        {"noise", noise, -1, QString()},
        {"empty", QByteArray(), 4 + 1 + 2, QString()},
        {"refusing", "[Program]\r\nRun Orbisk=314,0,0,0,0\r\n", 4 + 1 + 2, QString()},
        {"seven bad", sevenBad, 4 + 1 + 2,
         "Invalid permission template:\r\n" + PermissionTemplatePath() +
             "\r\n\r\n7 invalid lines were skipped, the first:\r\none\r\nIncome=three\r\n?\?=\r\nfour\r\nfive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiscardUserProfiles();
        QFile::remove(UserProfilesPath());
        TempFolders::write(PermissionTemplatePath(), c.text);
        ProfileStore();  // builds the profile file from the template
        const QStringList boxes = boxTexts();
        if (c.name == std::string("noise")) {
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_TRUE(boxes[0].contains(QStringLiteral(" invalid lines were skipped, the first:"))) << boxes[0].toStdString();
        } else {
            EXPECT_EQ(boxes, c.box.isEmpty() ? QStringList() : QStringList{c.box});
        }
        DiscardUserProfiles();
        const ProfileGrid& g = ProfileStore();  // read back from the file
        EXPECT_TRUE(boxTexts().isEmpty());
        ASSERT_TRUE(ProfileStoreLoaded());
        if (c.rows >= 0) { EXPECT_EQ(g.rows(), c.rows); }
        EXPECT_EQ(g.text(1, 3), QStringLiteral("ADMIN"));
        EXPECT_TRUE(CheckLogin(QStringLiteral("ADMIN"), QString()));
        EXPECT_FALSE(IsFunctionDenied(kFirstUserColumn, kRunProgramFunction));
        EXPECT_TRUE(boxTexts().isEmpty());
    }
}

// The declared size of a profile file is tied to its length before a cell is made: a few hundred kilobytes
// declaring 100,000 rows by 1,000 (or 100,000) columns, rows shorter than declared, are refused at once; what the
// program writes at the loader's row limit loads back.
TEST_F(Profiles, DeclaredSizesMustBeBackedByTheFile) {
    auto declared = [](int rows, int cols, const QByteArray& row) {
        QByteArray cells = "[";
        for (int r = 0; r < rows; ++r) cells += (r ? "," : "") + row;
        return "{\"format\": \"orbisk-user-profiles\", \"formatVersion\": 1, \"rows\": " + QByteArray::number(rows) +
               ", \"cols\": " + QByteArray::number(cols) + ", \"cells\": " + cells + "]}";
    };
    const QByteArray refused[] = {declared(100000, 100, "[]"), declared(100000, 1000, "[]"),
                                  declared(100000, 100000, "[]"), declared(3, 8, "[{},{}]"),
                                  declared(2, 8, "[{},{},{},{},{},{},{},{},{}]")};
    for (const QByteArray& bytes : refused) {
        ProfileGrid g;
        g.setRows(1);
        g.setCols(1);
        QString error;
        EXPECT_FALSE(g.fromJson(bytes, &error)) << bytes.left(120).constData();
        EXPECT_EQ(error, QStringLiteral("user profile file has a wrong size"));
        EXPECT_EQ(g.rows(), 1);
    }
    // Through the file: the load's error box, and nobody is logged in on a refused file.
    TempFolders::write(UserProfilesPath(), declared(100000, 1000, "[]"));
    EXPECT_FALSE(CheckLogin(QStringLiteral("ADMIN"), QString()));
    const QStringList boxes = boxTexts();
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("user profile file has a wrong size"))) << boxes[0].toStdString();

    // The loader's own limit: a grid of kMaxProfileRows rows round-trips, one more row does not.
    ProfileGrid big;
    big.setCols(kFirstUserColumn + 1);
    big.setRows(kMaxProfileRows);
    big.setText(kMaxProfileRows - 1, 1, QStringLiteral("last"));
    big.setCheck(kMaxProfileRows - 1, kFirstUserColumn, Unchecked);
    ProfileGrid back;
    ASSERT_TRUE(back.fromJson(big.toJson()));
    EXPECT_EQ(back.rows(), kMaxProfileRows);
    EXPECT_EQ(back.text(kMaxProfileRows - 1, 1), QStringLiteral("last"));
    EXPECT_EQ(back.check(kMaxProfileRows - 1, kFirstUserColumn), Unchecked);
    big.appendRow();
    EXPECT_FALSE(back.fromJson(big.toJson()));
}

TEST_F(Profiles, FirstAccessWritesTheFileWithAdminAloneAndNoPassword) {
    ASSERT_FALSE(UserProfilesInstalled());
    ProfileStore();
    ASSERT_TRUE(UserProfilesInstalled());
    DiscardUserProfiles();
    const ProfileGrid& g = ProfileStore();  // read back from the file
    EXPECT_EQ(g.userCount(), 1);
    EXPECT_EQ(g.text(1, 3), QStringLiteral("ADMIN"));
    EXPECT_EQ(g.check(8, 3), Checked);
    EXPECT_EQ(g.check(8, 4), Unchecked);
    EXPECT_EQ(g.check(8, 5), NoBox);
    EXPECT_EQ(g.check(8, 6), Checked);
    EXPECT_EQ(g.check(8, 7), Unchecked);
    // The built-in ADMIN password is empty unless the setting names one.
    EXPECT_TRUE(CheckLogin(QStringLiteral("ADMIN"), QString()));

    ProfileGrid& s = ProfileStore();
    SetUserPassword(s, 3, QStringLiteral("Secret1"));
    SaveUserProfiles();
    const QByteArray file = TempFolders::read(UserProfilesPath());
    EXPECT_TRUE(file.contains("orbisk-user-profiles"));
    EXPECT_FALSE(file.contains("Secret1"));
    EXPECT_FALSE(file.toUpper().contains("SECRET1"));
    EXPECT_TRUE(CheckLogin(QStringLiteral("admin"), QStringLiteral("secret1")));
    EXPECT_TRUE(boxTexts().isEmpty());
    EXPECT_FALSE(CheckLogin(QStringLiteral("ADMIN"), QStringLiteral("Secret2")));
    EXPECT_FALSE(CheckLogin(QStringLiteral("ADMIN"), QString()));
    EXPECT_EQ(boxTexts(), QStringList(2, QStringLiteral("Invalid password for user name:\r\nADMIN\r\n\r\nEnter correct password.")));
}

// The file holds password hashes: its owner alone may read it, from its creation on and after every rewrite, and a
// file an older version left readable by all (0644) becomes private at the next read. Its backup is private too.
TEST_F(Profiles, TheFileIsReadableByItsOwnerAlone) {
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    auto mode = [](const QString& path) {
        // ReadUser/WriteUser mirror the owner's bits for the owner: only the owner, group and other bits count.
        return QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    };
    ProfileStore();  // made with ADMIN alone
    ASSERT_TRUE(UserProfilesInstalled());
    EXPECT_EQ(mode(UserProfilesPath()), ownerOnly);
    addUser(QStringLiteral("CLERK"), QStringLiteral("Ledger-7"));  // written again
    EXPECT_EQ(mode(UserProfilesPath()), ownerOnly);

    const QFileDevice::Permissions everyone = ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(UserProfilesPath(), everyone));
    ASSERT_EQ(mode(UserProfilesPath()), everyone);
    SaveUserProfiles();
    EXPECT_EQ(mode(UserProfilesPath()), ownerOnly);
    ASSERT_TRUE(QFile::setPermissions(UserProfilesPath(), everyone));
    DiscardUserProfiles();
    EXPECT_EQ(ProfileStore().userCount(), 2);
    EXPECT_EQ(mode(UserProfilesPath()), ownerOnly);

    UpdateUserProfiles();  // backs the file up first
    EXPECT_TRUE(QFile::exists(UserProfilesBackupPath()));
    EXPECT_EQ(mode(UserProfilesBackupPath()), ownerOnly);
}

TEST_F(Profiles, NewAdminPasswordComesFromTheSetting) {
    TempFolders::write(folders.inWindows(QStringLiteral("QXWIN.INI")), "[Login]\r\nNewProfilePassword=Start9\r\n");
    ProfileStore();
    EXPECT_FALSE(TempFolders::read(UserProfilesPath()).contains("Start9"));
    EXPECT_TRUE(CheckLogin(QStringLiteral("ADMIN"), QStringLiteral("START9")));
    EXPECT_FALSE(CheckLogin(QStringLiteral("ADMIN"), QString()));
}

TEST_F(Profiles, HashesAreSaltedAndRejectForeignText) {
    const QString a = HashPassword(QStringLiteral("pw")), b = HashPassword(QStringLiteral("PW"));
    EXPECT_NE(a, b);  // a salt of its own each
    EXPECT_TRUE(PasswordMatches(a, QStringLiteral("Pw")));
    EXPECT_TRUE(PasswordMatches(b, QStringLiteral("pw")));
    EXPECT_FALSE(PasswordMatches(a, QStringLiteral("pw ")));
    for (const char* stored : {"", "pw", "pbkdf2-sha256$1000$$", "pbkdf2-sha256$5$c2FsdA==$AAAA"})
        EXPECT_FALSE(PasswordMatches(QString::fromLatin1(stored), QStringLiteral("pw"))) << stored;
}

// Hashes written before (by Qt Network's PBKDF2) still match, and new ones are the same function: the hash is
// PBKDF2-HMAC-SHA-256 of the upper-cased password, computed here by the library the program no longer links.
TEST_F(Profiles, HashesAreStandardPbkdf2OfTheUpperCasedPassword) {
    const struct {
        const char* password;
        QByteArray salt;
        int iterations;
    } cases[] = {{"pw", "saltsaltsaltsalt", 1000},
                 {"Grüße 9", QByteArray::fromHex("00ff10e0a1b2c3d4e5f60718293a4b5c"), 1001},
                 {"", "s", 4096},
                 {"a much longer password than the sixty-four bytes of one SHA-256 block, to be hashed as a key",
                  "0123456789abcdef0123456789abcdef", 1000}};
    for (const auto& c : cases) {
        const QString password = QString::fromUtf8(c.password);
        const QByteArray hash = QPasswordDigestor::deriveKeyPbkdf2(
            QCryptographicHash::Sha256, password.toUpper().toUtf8(), c.salt, c.iterations, 32);
        const QString stored = QStringLiteral("pbkdf2-sha256$%1$%2$%3")
                                   .arg(c.iterations)
                                   .arg(QString::fromLatin1(c.salt.toBase64()), QString::fromLatin1(hash.toBase64()));
        EXPECT_TRUE(PasswordMatches(stored, password.toLower())) << c.password;
        EXPECT_FALSE(PasswordMatches(stored, password + QLatin1Char('x'))) << c.password;
    }
    const QStringList parts = HashPassword(QStringLiteral("Orchard")).split(QLatin1Char('$'));
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(QByteArray::fromBase64(parts[3].toLatin1()),
              QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, "ORCHARD",
                                                 QByteArray::fromBase64(parts[2].toLatin1()), parts[1].toInt(), 32));
}

// Only the iteration counts the program writes are worked (its work factor, or a lower one of at least 1,000 that a
// run was given): a count raised by hand to cost minutes a login, or one below 1,000, is refused as a damaged entry
// with a box that says so, even where the hash itself is right.
TEST_F(Profiles, HashesWithIterationCountsTheProgramNeverWritesAreRefused) {
    auto stored = [](int iterations, const QString& password) {
        const QByteArray salt = "saltsaltsaltsalt";
        const QByteArray hash = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256,
                                                                   password.toUpper().toUtf8(), salt, iterations, 32);
        return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
            .arg(iterations)
            .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
    };
    EXPECT_TRUE(IsUsablePasswordHash(stored(1000, QStringLiteral("pw"))));  // this run's work factor
    EXPECT_TRUE(IsUsablePasswordHash(HashPassword(QStringLiteral("pw"))));
    for (int iterations : {999, 500, 1}) {
        const QString s = stored(iterations, QStringLiteral("pw"));
        EXPECT_FALSE(IsUsablePasswordHash(s)) << iterations;
        EXPECT_FALSE(PasswordMatches(s, QStringLiteral("pw"))) << iterations;
    }
    for (const char* count : {"10000000", "120001", "2147483647", "99999999999", "-5"}) {
        const QString s = QStringLiteral("pbkdf2-sha256$%1$c2FsdHNhbHRzYWx0c2FsdA==$AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=")
                              .arg(QLatin1String(count));
        EXPECT_FALSE(IsUsablePasswordHash(s)) << count;
    }
    // In the file: ADMIN's hash with its count raised by hand.
    ProfileStore();
    QByteArray file = TempFolders::read(UserProfilesPath());
    ASSERT_TRUE(file.contains("pbkdf2-sha256$1000$"));
    file.replace("pbkdf2-sha256$1000$", "pbkdf2-sha256$10000000$");
    TempFolders::write(UserProfilesPath(), file);
    EXPECT_FALSE(CheckLogin(QStringLiteral("ADMIN"), QString()));
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("The password entry of user name:\r\nADMIN\r\nis damaged in the user "
                                                     "profile file.\r\n\r\nHave the administrator set a new password "
                                                     "for this user.")});
    EXPECT_FALSE(app::startup::CheckUserPassword(QStringLiteral("ADMIN"), QStringLiteral("x")));
}

TEST_F(Profiles, APasswordWrittenIntoTheFileByHandBecomesItsHash) {
    ProfileStore();
    QByteArray file = TempFolders::read(UserProfilesPath());
    const int at = file.indexOf("pbkdf2-sha256$");
    file.replace(at, file.indexOf('"', at) - at, "Plain7");
    TempFolders::write(UserProfilesPath(), file);
    DiscardUserProfiles();
    EXPECT_TRUE(CheckLogin(QStringLiteral("ADMIN"), QStringLiteral("plain7")));
    EXPECT_FALSE(TempFolders::read(UserProfilesPath()).contains("Plain7"));
}

TEST_F(Profiles, RightsQuestions) {
    const int bob = addUser(QStringLiteral("BOB"), QStringLiteral("b"));
    uncheck(bob, 301);
    ProfileGrid& g = ProfileStore();
    g.setCheck(4, bob, Unchecked);  // the root row as the node rule leaves it with a refused function
    SaveUserProfiles();
    ui->clearShown();
    // Nobody logged in: everything allowed, nothing read.
    DiscardUserProfiles();
    EXPECT_FALSE(IsFunctionDenied(0, 999));
    EXPECT_FALSE(ProfileStoreLoaded());
    EXPECT_EQ(CurrentUserDeleteColumn(), 0);
    struct Case { long column; int32_t number; bool denied; };
    const Case cases[] = {
        {3, 301, false},   {bob, 301, true},  {bob, 314, false}, {bob + 1, 201, true},  // unchecked Add
        {bob + 2, 201, true},                                                         // no box
        {3, 0, false},     {bob, 0, true},                                            // function 0: the root row
    };
    for (const Case& c : cases) EXPECT_EQ(IsFunctionDenied(c.column, c.number), c.denied) << c.column << " " << c.number;
    EXPECT_TRUE(boxTexts().isEmpty());
    EXPECT_TRUE(IsFunctionDenied(bob, 999));
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral(
                              "Function 999 not found to set view permission.\r\n\r\nPermission is not allowed.\r\n"
                              "Select File | Manage User Profiles | Update to install new permission functions.")});
    // The menu test: a cell without a box is allowed when a box to its right is checked (Delete of 201).
    EXPECT_FALSE(IsMenuFunctionDenied(bob + 2, 201));
    EXPECT_TRUE(IsMenuFunctionDenied(bob + 1, 201));
    EXPECT_TRUE(IsMenuFunctionDenied(bob, 999));
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral(
                              "Function 999 not found to set menu permission.\r\n\r\nPermission is not allowed.\r\n"
                              "Update User Profiles to allow permisssion.")});
    // The Add rights of 408 and 220 are the current user's: nobody logged in may; BOB is asked about a function
    // the profiles lack.
    EXPECT_TRUE(CanAddFunction408());
    SetCurrentUser(QStringLiteral("BOB"), bob);
    EXPECT_FALSE(CanAddFunction220());
    ASSERT_EQ(boxTexts().size(), 1);
}

TEST_F(Profiles, LoginChecksNamesPasswordsAndTheDisabledBox) {
    addUser(QStringLiteral("ann"), QStringLiteral("Apple"));
    addUser(QStringLiteral("BOB"), QStringLiteral("Pear"), true);
    EXPECT_TRUE(CheckLogin(QStringLiteral("ANN"), QStringLiteral("aPPLE")));
    EXPECT_FALSE(CheckLogin(QStringLiteral("BOB"), QStringLiteral("Pear")));
    EXPECT_FALSE(CheckLogin(QStringLiteral("CAROL"), QStringLiteral("x")));
    EXPECT_EQ(boxTexts(), (QStringList{
                              QStringLiteral("User name:\r\nBOB\r\nis currently disabled.\r\n\r\nHave the administrator enable this user."),
                              QStringLiteral("Invalid User Name:\r\nCAROL\r\n\r\nEnter valid user name.")}));
    // The command line: a disabled user is refused as well (the dialog then says why); an empty password never
    // passes.
    EXPECT_TRUE(app::startup::CheckUserPassword(QStringLiteral("ann"), QStringLiteral("apple")));
    EXPECT_FALSE(app::startup::CheckUserPassword(QStringLiteral("BOB"), QStringLiteral("Pear")));
    EXPECT_FALSE(app::startup::CheckUserPassword(QStringLiteral("ADMIN"), QString()));
    // The enabled users in block order.
    QStringList names;
    QString name;
    long position = 0;
    for (NextEnabledUser(name, position); !name.isEmpty(); NextEnabledUser(name, position)) names << name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("ADMIN"), QStringLiteral("ann")}));
    EXPECT_EQ(position, 0);
}

TEST_F(Profiles, DeletingTheSecondOfThreeUsersLeavesTheThirdWholeInBlockTwo) {
    const int b = addUser(QStringLiteral("BOB"), QStringLiteral("b"));
    const int c = addUser(QStringLiteral("CAROL"), QStringLiteral("Cherry"), true);
    uncheck(c, 315);
    const ProfileGrid before = ProfileStore();
    SetCurrentUser(QStringLiteral("CAROL"), c);
    DeleteUserBlock(b);
    DiscardUserProfiles();  // what the file holds
    const ProfileGrid& g = ProfileStore();
    ASSERT_EQ(g.userCount(), 2);
    for (int r = 0; r < g.rows(); ++r)
        for (int o = 0; o < kBlockWidth; ++o) {
            EXPECT_EQ(g.text(r, b + o), before.text(r, c + o)) << r << "," << o;
            EXPECT_EQ(g.check(r, b + o), before.check(r, c + o)) << r << "," << o;
        }
    EXPECT_EQ(g.text(2, b), QStringLiteral("CAROL the clerk"));
    EXPECT_EQ(g.check(3, b), Checked);
    EXPECT_EQ(g.check(FunctionRow(g, 315), b), Unchecked);
    EXPECT_TRUE(UserPasswordMatches(b, QStringLiteral("cherry")));
    // The current user's rights are read from her own block again.
    EXPECT_EQ(CurrentUserViewColumn(), b);
    EXPECT_TRUE(IsFunctionDenied(CurrentUserViewColumn(), 315));
}

TEST_F(Profiles, VersionsCompareAsNumbers) {
    struct Case { const char* tmpl; const char* profile; bool newer; };
    const Case cases[] = {{"10.0", "9.9", true},   {"9.9", "10.0", false}, {"8.923", "8.92", true},
                          {"1.0", "1", false},     {"1.0.10", "1.0.9", true}, {"1.0.9", "1.0.10", false},
                          {"", "1.0", false},       {"2", "", true}};
    for (const Case& c : cases)
        EXPECT_EQ(TemplateIsNewer(QLatin1String(c.tmpl), QLatin1String(c.profile)), c.newer) << c.tmpl << " " << c.profile;
}

TEST_F(Profiles, MergeInsertsRowsWithTheirOutlineAndHandsAdminsBoxesOn) {
    const int bob = addUser(QStringLiteral("BOB"), QStringLiteral("b"));
    uncheck(bob, 314);
    // The newer template: a new section with one function before Program, and Income renumbered 302.
    TempFolders::write(PermissionTemplatePath(),
                       "[Last Updated]\r\nVersion=10.0\r\n[Tools]\r\nCalendar=901,1,1,1,0\r\n[Program]=10\r\n"
                       "Run Orbisk=314\r\n{Reports}\r\nRun=201,1,0,-1,1\r\nIncome=302\r\nFamilies=315\r\n");
    ProfileGrid& s = ProfileStore();
    ProfileGrid fresh;
    BuildPermissionGrid(fresh);
    ASSERT_TRUE(MergePermissionTemplate(s, fresh));
    // Rows matched by position: "[Tools]" and "Calendar" differ in name and number from rows 5 and 6 and are
    // inserted there, keeping their node flag, level and heading; the old rows move down.
    EXPECT_EQ(s.text(5, 0), QStringLiteral("Tools"));
    EXPECT_TRUE(s.isNode(5));
    EXPECT_EQ(s.level(5), 1);
    EXPECT_EQ(s.text(6, 1), QStringLiteral("Calendar"));
    EXPECT_FALSE(s.isNode(6));
    EXPECT_EQ(s.check(6, 3 + 3), Unchecked);
    // ADMIN's boxes are handed on to BOB under a checked parent.
    EXPECT_EQ(s.check(6, bob), Checked);
    EXPECT_EQ(s.check(6, bob + 3), Unchecked);
    EXPECT_EQ(s.text(7, 0), QStringLiteral("Program"));
    EXPECT_EQ(s.text(8, 2), QStringLiteral("314"));
    EXPECT_EQ(s.text(11, 2), QStringLiteral("302"));
    EXPECT_EQ(ProfileVersion(s), QStringLiteral("10.0"));
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Menu No changed for Income\r\nfrom 301\r\nto 302")});
}

TEST_F(Profiles, RemoveKeepsTheProfilesInTheBackupAndAllowsEverything) {
    const int bob = addUser(QStringLiteral("BOB"), QStringLiteral("b"));
    uncheck(bob, 301);
    TempFolders::write(UserProfilesBackupPath(), "older");
    const QByteArray profiles = TempFolders::read(UserProfilesPath());
    SetCurrentUser(QStringLiteral("BOB"), bob);
    ASSERT_TRUE(IsFunctionDenied(CurrentUserViewColumn(), 301));
    RemoveUserProfiles();
    EXPECT_FALSE(UserProfilesInstalled());
    EXPECT_EQ(TempFolders::read(UserProfilesBackupPath()), profiles);
    EXPECT_EQ(CurrentUserName(), QString());
    EXPECT_FALSE(IsFunctionDenied(CurrentUserViewColumn(), 301));
    EXPECT_TRUE(boxTexts().isEmpty());
}

// When the file cannot be moved to the backup (answered Abort), the profiles stay, and with them the user and the
// rights they deny.
TEST_F(Profiles, ARemovalLeftByAbortKeepsTheUserAndTheRights) {
    const int bob = addUser(QStringLiteral("BOB"), QStringLiteral("b"));
    uncheck(bob, 301);
    ASSERT_TRUE(QDir().mkpath(UserProfilesBackupPath()));  // a folder in the backup's place cannot be removed
    TempFolders::write(UserProfilesBackupPath() + QStringLiteral("/inside"), "x");
    SetCurrentUser(QStringLiteral("BOB"), bob);
    ui->addAnswers({QStringLiteral("Abort")});
    EXPECT_FALSE(RemoveUserProfiles());
    EXPECT_EQ(boxTexts().size(), 1);
    EXPECT_TRUE(UserProfilesInstalled());
    EXPECT_EQ(CurrentUserName(), QStringLiteral("BOB"));
    EXPECT_TRUE(IsFunctionDenied(CurrentUserViewColumn(), 301));
}

TEST_F(Profiles, SavingChecksTheRightsThatBelongTogether) {
    ProfileGrid g;
    g.setCols(8);
    g.setRows(4);
    AddPermissionTemplateLine(g, QStringLiteral("[Root]"));
    for (const char* line : {"Run=314", "Income=301,0", "Checks=201,0", "Category=2501,0"})
        AddPermissionTemplateLine(g, QLatin1String(line));
    EXPECT_EQ(RightsCheckMessages(g, 3), QStringList{QStringLiteral(
                                             "Orbisk is selected but no Report Groups are selected.\r\n\r\n"
                                             "Select a Report Group, or unselect Orbisk.")});
    g.setCheck(FunctionRow(g, 201), 3, Checked);
    EXPECT_EQ(RightsCheckMessages(g, 3).size(), 2);
    g.setCheck(FunctionRow(g, 2501), 3, Checked);
    g.setCheck(FunctionRow(g, 301), 3, Checked);
    EXPECT_TRUE(RightsCheckMessages(g, 3).isEmpty());
}

}  // namespace
