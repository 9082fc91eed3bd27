/*
 * Holds the one profile grid the program works with and answers login and rights questions from
 * it. The grid is read from the profile file on first use through ProfileStore, or built from the
 * permission template when there is no file, and is written back by SaveUserProfiles. Beside it
 * stand the current user's name and View column; that column goes into the rights questions, where
 * 0 means that no profile applies and everything is allowed. Whatever moves or renames a block
 * must therefore bring column or name up to date with ResolveCurrentUserColumn or
 * FollowRenamedUser. Updating merges a freshly built template grid into the stored one, row by
 * row.
 */
#include "users/UserProfiles.h"

#include <QFile>
#include <cmath>

#include "app/CommonArea.h"
#include "app/ErrorTexts.h"
#include "app/FileServices.h"
#include "app/FileTests.h"
#include "app/MainSettingsFile.h"
#include "app/MessageBoxes.h"
#include "app/Startup.h"
#include "platform/ErrorBox.h"
#include "platform/FileReplacement.h"
#include "platform/Folders.h"
#include "platform/RuntimeErrors.h"
#include "platform/UiService.h"
#include "users/PasswordHash.h"
#include "users/PermissionTemplate.h"

namespace users {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Shared by the whole file. While loaded is false the store's content does not count, and the next
// ProfileStore call reads it anew. The user and column outlive a discarded store. newPasswordSet
// tells a password set to empty from one that was not set at all.
struct State {
    ProfileGrid store;
    bool loaded = false;
    QString user;
    long column = 0;
    bool newPasswordSet = false;
    QString newPassword;
} g;

platform::StepRunner fileRunner(const QString& context, const QString& path) {
    return platform::StepRunner([context, path](const platform::RuntimeError& e) {
        return platform::StandardErrorText(e.number(), e.description(), context + kCrLf + path);
    });
}

// Call it directly after the failed file operation: it reads errno, which a later call may
// overwrite.
[[noreturn]] void throwFileError(const QFileDevice& file, const QString& path) {
    throw platform::RuntimeError(platform::RuntimeErrorFromFileError(file.error(), errno, path), file.errorString());
}

// The number of column 2 as the rights questions read it: an empty or non-numeric text is 0.
long numberOfRow(const ProfileGrid& grid, int row) {
    const QString t = grid.text(row, 2).trimmed();
    bool ok = false;
    const long n = t.toLong(&ok);
    return ok ? n : 0;
}

// Looks at the prefix alone. A damaged hash that still has it is thus not taken for a plain
// password and hashed again; CheckLogin reports it through IsUsablePasswordHash.
bool isOurHash(const QString& data) { return data.startsWith(QLatin1String("pbkdf2-sha256$")); }

void notFound(int32_t functionNo, const char* kind, const QString& advice) {
    app::InfoBoxPlain(QStringLiteral("Function ") + QString::number(functionNo) + QLatin1String(kind) + kCrLf + kCrLf +
                      QStringLiteral("Permission is not allowed.") + kCrLf + advice);
}

// Centres nothing and colours nothing here (the windows do); clears the bold of every cell.
void afterLoad(ProfileGrid& grid) {
    for (int r = 0; r < grid.rows(); ++r)
        for (int c = 0; c < grid.cols(); ++c) grid.cell(r, c).bold = false;
}

// Hands ADMIN's boxes of the row on to every other user.
void applyDefaultsToUsers(ProfileGrid& s, int row) {
    const int parent = s.parentNode(row);
    for (int first = kFirstUserColumn + kBlockWidth; first + kBlockWidth - 1 < s.cols(); first += kBlockWidth)
        for (int o = 0; o < kBlockWidth; ++o) {
            const int d = s.check(row, kFirstUserColumn + o);
            if (d == Checked) {
                const bool parentChecked = parent < 0 || s.check(parent, first + o) == Checked;
                s.setCheck(row, first + o, parentChecked ? Checked : Unchecked);
            } else {
                s.setCheck(row, first + o, d);
            }
        }
}

// A row whose ADMIN boxes already equal the template's is left alone, and so are the other users'
// settings in it. One differing box is enough to have all five boxes of the row handed on again.
void applyTemplateDefaults(ProfileGrid& s, const ProfileGrid& n, int row) {
    for (int j = kFirstUserColumn; j < kFirstUserColumn + kBlockWidth; ++j)
        if (s.check(row, j) != n.check(row, j)) {
            s.setCheck(row, j, n.check(row, j));
            applyDefaultsToUsers(s, row);
        }
}

}  // namespace

QString UserProfilesPath() { return platform::ProgramFile(QStringLiteral("qxu2.dat")); }
QString UserProfilesBackupPath() { return platform::ProgramFile(QStringLiteral("qxu2.bak")); }
QString PermissionTemplatePath() { return platform::ProgramFile(QStringLiteral("Userprofile.ini")); }

bool UserProfilesInstalled() { return app::FileExistsWithData(UserProfilesPath()); }

// After a failed load this gives the store as it stands, and the next call tries to load again.
// With no profile file present, the call builds the default profiles and writes them to disk, so a
// caller that merely asks a question should test UserProfilesInstalled first, as FindUserColumn
// does.
ProfileGrid& ProfileStore() {
    if (!g.loaded) LoadDefaultUserProfiles();
    return g.store;
}

bool ProfileStoreLoaded() { return g.loaded; }

// Drops the copy in memory, unsaved changes included; the file and the current user stay as they
// are.
void DiscardUserProfiles() {
    g.store.clear();
    g.loaded = false;
}

void LoadUserProfiles(const QString& path) {
    if (!app::FileExistsWithData(path)) {
        CreateUserProfiles();
        return;
    }
    auto run = fileRunner(QStringLiteral("Loading user profile data from file:"), path);
    // Read into a local grid, so that a file that cannot be opened or parsed leaves the present
    // store and its loaded flag untouched.
    ProfileGrid grid;
    bool read = run.step([&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) throwFileError(file, path);
        // Tested before readAll, so that an oversized file is not brought into memory first.
        if (file.size() > kMaxProfileFileBytes)
            throw platform::RuntimeError(31037, QStringLiteral("user profile file is too large"));
        QString error;
        if (!grid.fromJson(file.readAll(), &error)) throw platform::RuntimeError(31037, error);
    }, platform::StepRunner::NoIgnore);
    if (!read) return;
    platform::KeepFileToOwner(path);  // password hashes: a file an older version left readable by all becomes private
    afterLoad(grid);
    // A password written into the file by hand becomes its hash at once.
    bool migrated = false;
    for (int c = kFirstUserColumn; c < grid.cols(); c += kBlockWidth)
        if (!isOurHash(grid.colData(c))) {
            grid.setColData(c, HashPassword(grid.colData(c)));
            migrated = true;
        }
    // The store must be replaced before the save, because SaveUserProfiles writes g.store and not
    // the local grid.
    g.store = std::move(grid);
    g.loaded = true;
    if (migrated) SaveUserProfiles();
}

void LoadDefaultUserProfiles() { LoadUserProfiles(UserProfilesPath()); }

void CreateUserProfiles() {
    BuildPermissionGrid(g.store);
    g.loaded = true;
    SaveUserProfiles();
}

// A failure is shown by the runner and not returned: the caller cannot tell from the call whether
// the file was written. The store in memory keeps its changes either way.
void SaveUserProfiles() {
    const QString path = UserProfilesPath();
    auto run = fileRunner(QStringLiteral("Saving User Profiles to file:"), path);
    run.step([&] {
        // Never a file the loader would refuse: the old file stays instead.
        const QByteArray bytes = g.store.toJson();
        if (g.store.rows() > kMaxProfileRows || g.store.cols() > kMaxProfileCols || bytes.size() > kMaxProfileFileBytes)
            throw platform::RuntimeError(31037, QStringLiteral("user profiles too large to save"));
        platform::WriteWholeFileOrRaise(path, bytes, platform::FileAccess::OwnerOnly);  // it holds password hashes
    });
}

// The profile file is not erased but renamed to the backup name. The result is true when no
// profile file is left, also when there was none to begin with. On failure the current user and
// the store stay as they were, matching the file that is still there.
bool RemoveUserProfiles() {
    if (!UserProfilesInstalled()) return true;
    const QString dat = UserProfilesPath();
    const QString bak = UserProfilesBackupPath();
    auto run = fileRunner(QStringLiteral("Deleting User Profile file:"), dat);
    // Both steps are needed: while the file stays, so do the user and the rights it gives.
    run.step([&] {
        // The old backup has to go first: QFile::rename does not overwrite an existing file.
        QFile old(bak);
        if (old.exists() && !old.remove()) throwFileError(old, bak);
    }, platform::StepRunner::NoIgnore);
    run.step([&] {
        QFile f(dat);
        if (!f.rename(bak)) throwFileError(f, dat);
    }, platform::StepRunner::NoIgnore);
    if (run.aborted() || UserProfilesInstalled()) return false;
    // An empty name and column 0 lift the restrictions of the removed profiles. This and the
    // discarding come before the hook, which thus finds no user and no loaded store.
    SetCurrentUser(QString(), 0);
    DiscardUserProfiles();
    app::startup::ProfilesRemovedHook();
    return true;
}

// Without a backup the update goes on only after an explicit Yes; No is the default button, and
// Cancel counts as No. The merged store is not saved here.
bool UpdateUserProfiles() {
    long error = 0;
    app::CopyFileTrap(UserProfilesPath(), UserProfilesBackupPath(), error);
    if (error != 0) {
        const QString text = app::RunTimeErrorText(static_cast<int16_t>(error)) + kCrLf +
                             QStringLiteral("Error while copying User Profile file:") + kCrLf + UserProfilesPath() +
                             kCrLf + QStringLiteral("to") + kCrLf + UserProfilesBackupPath() + kCrLf + kCrLf +
                             QStringLiteral("Continue with Update without a backup?.");
        platform::MessageBoxRequest box{text, GLOBAL.sTitle, platform::MB_YESNOCANCEL, platform::MB_ICONEXCLAMATION,
                                        platform::MB_DEFBUTTON2};
        if (platform::ui().messageBox(box) != platform::IDYES) return false;
    }
    ProfileGrid fresh;
    BuildPermissionGrid(fresh);
    return MergePermissionTemplate(ProfileStore(), fresh);
}

// Rows are compared by position. When both name and number differ, the template's row is taken as
// new and inserted, which pushes the stored row down to be compared with the next template row.
// Stored 101, 103 against template 101, 102, 103: at the second row 102 is inserted, and 103 then
// meets 103. When just one of the two differs, it is the same function renamed or renumbered, and
// the text is corrected in place. No stored row is removed.
bool MergePermissionTemplate(ProfileGrid& s, const ProfileGrid& n) {
    if (n.rows() == 0) {
        app::InfoBoxOwnTitle(QStringLiteral("No function rows to update."), QStringLiteral("Update Manage User Profiles."));
        return false;
    }
    for (int i = 1; i < n.rows(); ++i) {
        const bool nameDiffers = i >= s.rows() || s.text(i, 1) != n.text(i, 1);
        const bool numberDiffers = i >= s.rows() || s.text(i, 2) != n.text(i, 2);
        if (nameDiffers && numberDiffers) {
            if (s.rows() >= kMaxProfileRows) break;  // the file would be one the loader refuses
            // A new row: it keeps the template's node flag, level and heading as well as its texts and boxes.
            s.insertRow(i);
            s.setText(i, 0, n.text(i, 0));
            s.setText(i, 1, n.text(i, 1));
            s.setText(i, 2, n.text(i, 2));
            s.setNode(i, n.isNode(i));
            s.setLevel(i, n.level(i));
            for (int j = kFirstUserColumn; j < kFirstUserColumn + kBlockWidth && j < s.cols(); ++j)
                s.setCheck(i, j, n.check(i, j));
            // Comes after setNode, setLevel and ADMIN's boxes, since it reads all three. Parents
            // stand above their children, so the parent's boxes have already been settled by this
            // pass.
            applyDefaultsToUsers(s, i);
        } else if (nameDiffers) {
            s.setText(i, 1, n.text(i, 1));
            applyTemplateDefaults(s, n, i);
        } else if (numberDiffers) {
            platform::MessageBoxRequest box{QStringLiteral("Menu No changed for ") + n.text(i, 1) + kCrLf +
                                                QStringLiteral("from ") + s.text(i, 2) + kCrLf + QStringLiteral("to ") +
                                                n.text(i, 2),
                                            GLOBAL.sTitle, platform::MB_OK, platform::MB_ICONHAND};
            platform::ui().messageBox(box);
            s.setText(i, 2, n.text(i, 2));
            applyTemplateDefaults(s, n, i);
        } else {
            applyTemplateDefaults(s, n, i);
        }
    }
    SetProfileVersion(s, PermissionTemplateVersion());
    return true;
}

// A password set in this run wins over the settings file, even an empty one.
QString NewProfilePassword() {
    if (g.newPasswordSet) return g.newPassword;
    return app::settings::ReadSuiteIni(QStringLiteral("Login"), QStringLiteral("NewProfilePassword"));
}

void SetNewProfilePassword(const QString& password) {
    g.newPasswordSet = true;
    g.newPassword = password;
}

// The version shares row 2 with the users' descriptions: it stands in column 0, outside every user
// block.
QString ProfileVersion(const ProfileGrid& grid) { return grid.text(2, 0); }

void SetProfileVersion(ProfileGrid& grid, const QString& version) {
    if (grid.rows() > 2 && grid.cols() > 0) grid.setText(2, 0, version);
}

// Versions with at most one dot each are compared as decimal numbers, so "1.5" is above "1.25" and
// "1.10" equals "1.1". As soon as one has two dots, both are compared part by part as whole
// numbers: "1.5.0" is below "1.25.0", and a missing part counts as 0, so "2.1" equals "2.1.0".
// Text that is no number counts as 0.
int CompareVersions(const QString& a, const QString& b) {
    const QString x = a.trimmed(), y = b.trimmed();
    auto cmp = [](auto p, auto q) { return p < q ? -1 : (p > q ? 1 : 0); };
    if (x.count(QLatin1Char('.')) <= 1 && y.count(QLatin1Char('.')) <= 1) {
        auto tenThousandths = [](const QString& t) {
            bool ok = false;
            const double v = t.toDouble(&ok);
            // Rounding to whole ten-thousandths keeps binary fractions out of the comparison;
            // differences beyond the fourth decimal are lost.
            return ok ? std::llround(v * 10000.0) : 0LL;
        };
        return cmp(tenThousandths(x), tenThousandths(y));
    }
    const QStringList p = x.split(QLatin1Char('.')), q = y.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < std::max(p.size(), q.size()); ++i) {
        const long long u = i < p.size() ? p[i].toLongLong() : 0, v = i < q.size() ? q[i].toLongLong() : 0;
        if (u != v) return cmp(u, v);
    }
    return 0;
}

bool TemplateIsNewer(const QString& templateVersion, const QString& profileVersion) {
    return CompareVersions(templateVersion, profileVersion) > 0;
}

void SetUserName(ProfileGrid& grid, int column, const QString& name) { grid.setText(1, column, name); }
void SetUserDescription(ProfileGrid& grid, int column, const QString& description) {
    grid.setText(2, column, description);
}
// The column must be the block's first, where the password questions look. The plain text is not
// kept in the grid.
void SetUserPassword(ProfileGrid& grid, int column, const QString& password) {
    grid.setColData(column, HashPassword(password));
}
void SetUserDisabled(ProfileGrid& grid, int column, int flag) {
    grid.setCheck(3, column, flag == 1 ? Checked : Unchecked);
}

void SetUserInfoRowsHidden(ProfileGrid& grid, bool hidden) {
    for (int r = 1; r <= 3 && r < grid.rows(); ++r) grid.setRowHidden(r, hidden);
}

void SetUserBlockHeaders(ProfileGrid& grid, int column) {
    static const char* const kHeads[] = {"View", "Add", "Change", "Delete", "All"};
    for (int o = 0; o < kBlockWidth && column + o < grid.cols(); ++o)
        grid.setText(0, column + o, QLatin1String(kHeads[o]));
}

// ---- current user

void SetCurrentUser(const QString& userName, long column) {
    g.user = userName;
    g.column = column;
}
// A known user goes on under the spelling of the profile, whatever case was typed. An unknown name
// is kept as typed with column 0, which the rights questions take as unrestricted. No password is
// checked here; that is CheckLogin's part.
long LogInProfileUser(const QString& typedName) {
    const long column = FindUserColumn(typedName);
    const QString profileName = column > 0 ? UserNameOfColumn(column) : QString();
    SetCurrentUser(profileName.isEmpty() ? typedName : profileName, column);
    return column;
}

QString CurrentUserName() { return g.user; }
long CurrentUserViewColumn() { return g.column; }
// The test keeps "no profile" at 0: adding the offset blindly would give column 1, which the
// rights questions would look up as a user's. For a View column of 8, the Add, Change and Delete
// columns are 9, 10 and 11.
long CurrentUserAddColumn() { return g.column < 1 ? 0 : g.column + 1; }
long CurrentUserChangeColumn() { return g.column < 1 ? 0 : g.column + 2; }
long CurrentUserDeleteColumn() { return g.column < 1 ? 0 : g.column + 3; }

// Needed after blocks have moved, since the stored column may now be another user's. The name is
// the key, so it must be kept current by FollowRenamedUser.
void ResolveCurrentUserColumn() {
    if (g.column < 1) return;
    const long column = FindUserColumn(g.user);
    // A logged-in user whose block was deleted stays logged in under the name but holds no right: the column past
    // every block a profile can have answers every rights question "denied". Column 0 would allow every function,
    // and a column at the end of the grid would hand the user the rights of the next user added there.
    g.column = column > 0 ? column : long(kMaxProfileCols);
}

void FollowRenamedUser(long column, const QString& oldName, const QString& newName) {
    // Both column and old name must match, so that renaming another user leaves the current one
    // alone. Without the new name, the next ResolveCurrentUserColumn would not find the user and
    // would deny everything.
    if (g.column >= 1 && g.column == column && g.user.compare(oldName, Qt::CaseInsensitive) == 0) g.user = newName;
}

// ---- rights

int FunctionRow(const ProfileGrid& grid, int32_t functionNo) {
    for (int r = kFirstOutlineRow; r < grid.rows(); ++r)
        if (numberOfRow(grid, r) == functionNo) return r;
    return -1;
}

// The caller picks the right by the column it passes: the View column asks for View, the column
// after it for Add. Anything but Checked denies, including a row without a box and a column
// outside the grid. A function missing from the grid is denied too, with a message box.
bool IsFunctionDenied(long column, int32_t functionNo) {
    if (column <= 0) return false;
    const ProfileGrid& grid = ProfileStore();
    const int row = FunctionRow(grid, functionNo);
    if (row < 0) {
        notFound(functionNo, " not found to set view permission.",
                 QStringLiteral("Select File | Manage User Profiles | Update to install new permission functions."));
        return true;
    }
    return grid.check(row, static_cast<int>(column)) != Checked;
}

// Differs from IsFunctionDenied where the row has no View box: the menu item is then allowed if
// Add, Change or Delete is checked. For column 8 these are columns 9 to 11; the All box in column
// 12 is not asked. The column must therefore be a View column.
bool IsMenuFunctionDenied(long column, int32_t functionNo) {
    if (column <= 0) return false;
    const ProfileGrid& grid = ProfileStore();
    const int row = FunctionRow(grid, functionNo);
    if (row < 0) {
        notFound(functionNo, " not found to set menu permission.",
                 QStringLiteral("Update User Profiles to allow permisssion."));
        return true;
    }
    const int c = static_cast<int>(column);
    switch (grid.check(row, c)) {
    case Unchecked: return true;
    case NoBox:
        for (int j = c + 1; j <= c + 3; ++j)
            if (grid.check(row, j) == Checked) return false;
        return true;
    default: return false;
    }
}

void ShowNoPermissionMessage() {
    app::InfoBoxPlain(QStringLiteral("User does not have permission for this function.") + kCrLf + kCrLf +
                      QStringLiteral("Request user profile for this user to be changed by Administrator."));
}

bool CanAddFunction408() { return !IsFunctionDenied(CurrentUserAddColumn(), 408); }
bool CanAddFunction220() { return !IsFunctionDenied(CurrentUserAddColumn(), 220); }

// Sets a single right in memory and does not save. With nothing loaded it builds a grid from the
// built-in template text, so that the profile file is neither read nor created.
void SetFunctionDenied(long column, int32_t functionNo, bool denied) {
    if (!g.loaded) {
        g.store.clear();
        g.store.setCols(kFirstUserColumn + kBlockWidth);
        g.store.setRows(4);
        g.store.appendRow();
        g.store.setText(kFirstOutlineRow, 0, QStringLiteral("Functions"));
        g.store.setNode(kFirstOutlineRow, true);
        for (const QString& line : DefaultPermissionTemplateText().split(QLatin1Char('\n')))
            AddPermissionTemplateLine(g.store, line);
        // Comes after the last template line, when the outline is complete.
        SetNodeBoxes(g.store, kFirstUserColumn, kFirstUserColumn + 4);
        g.loaded = true;
    }
    int row = FunctionRow(g.store, functionNo);
    if (row < 0) {
        AddPermissionTemplateLine(g.store, QStringLiteral("Function=") + QString::number(functionNo));
        // Relies on the template line having been added at the end of the grid.
        row = g.store.rows() - 1;
    }
    while (g.store.cols() <= column) g.store.setCols(g.store.cols() + kBlockWidth);
    // The grid has just grown by whole blocks, which keeps the block layout intact: for column 14,
    // 8 columns become 13 and then 18.
    g.store.setCheck(row, static_cast<int>(column), denied ? Unchecked : Checked);
}

void ClearFunctionRights() { DiscardUserProfiles(); }

// ---- users

long FindUserColumn(const QString& userName) {
    // Without this test, ProfileStore would create a profile file merely because someone asked for
    // a name.
    if (!g.loaded && !UserProfilesInstalled()) return 0;
    const ProfileGrid& grid = ProfileStore();
    for (int c = kFirstUserColumn; c < grid.cols(); c += kBlockWidth)
        if (grid.text(1, c).compare(userName, Qt::CaseInsensitive) == 0) return c;
    // 0 can stand for "not found" because the first block starts at column 3.
    return 0;
}

bool UserExists(const QString& userName) { return FindUserColumn(userName) > 0; }

QString UserNameOfColumn(long column) { return ProfileStore().text(1, static_cast<int>(column)); }
QString UserDescriptionOfColumn(long column) { return ProfileStore().text(2, static_cast<int>(column)); }
QString UserPasswordOfColumn(long column) { return ProfileStore().colData(static_cast<int>(column)); }
// Gives a CheckState and not a yes or no: an enabled user reads Unchecked, which is 2, so compare
// with Checked instead of testing for nonzero.
int UserDisabledState(long column) { return ProfileStore().check(3, static_cast<int>(column)); }

bool UserPasswordMatches(long column, const QString& password) {
    if (column < kFirstUserColumn) return false;
    return PasswordMatches(UserPasswordOfColumn(column), password);
}

// Walks the enabled users one call at a time. Start with position 0 and hand back the position
// received; it is the first column of the next block to look at. With ADMIN enabled at 3, the
// block at 8 disabled and the one at 13 enabled, the calls give positions 8 and 18. An empty name
// with position 0 marks the end, and calling again from there starts over.
void NextEnabledUser(QString& name, long& position) {
    const ProfileGrid& grid = ProfileStore();
    if (grid.cols() > 0) {
        for (long c = position <= 1 ? kFirstUserColumn : position; c < grid.cols(); c += kBlockWidth)
            if (grid.check(3, static_cast<int>(c)) != Checked) {
                name = grid.text(1, static_cast<int>(c));
                position = c + kBlockWidth;
                return;
            }
    }
    name.clear();
    position = 0;
}

// Checks only, and shows a box for each refusal; the current user is set by LogInProfileUser.
bool CheckLogin(const QString& userName, const QString& password) {
    // Forces a fresh read, so that the login is judged by the file as it is now. Unsaved changes
    // in the store are lost by this.
    DiscardUserProfiles();
    const long c = FindUserColumn(userName);
    if (c > 0) {
        if (!IsUsablePasswordHash(UserPasswordOfColumn(c))) {
            // Changed by hand or damaged (an iteration count the program never writes is refused unworked).
            app::InfoBoxPlain(QStringLiteral("The password entry of user name:") + kCrLf + userName + kCrLf +
                              QStringLiteral("is damaged in the user profile file.") + kCrLf + kCrLf +
                              QStringLiteral("Have the administrator set a new password for this user."));
            return false;
        }
        if (!UserPasswordMatches(c, password)) {
            app::InfoBoxPlain(QStringLiteral("Invalid password for user name:") + kCrLf + userName + kCrLf + kCrLf +
                              QStringLiteral("Enter correct password."));
            return false;
        }
        // Asked after the password, so that the disabled message appears only to someone who gave
        // the right one.
        if (UserDisabledState(c) != Checked) return true;
        app::InfoBoxPlain(QStringLiteral("User name:") + kCrLf + userName + kCrLf +
                          QStringLiteral("is currently disabled.") + kCrLf + kCrLf +
                          QStringLiteral("Have the administrator enable this user."));
        return false;
    }
    app::InfoBoxPlain(QStringLiteral("Invalid User Name:") + kCrLf + userName + kCrLf + kCrLf +
                      QStringLiteral("Enter valid user name."));
    return false;
}

}  // namespace users
