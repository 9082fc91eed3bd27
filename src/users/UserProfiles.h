#pragma once
// The user profiles (qxu2.dat in the program folder, ProfileGrid.h): the store kept in memory, built from the
// permission template (PermissionTemplate.h) on first use, saved, removed and updated to a newer template; the
// current user; the one rights question of the program; the login check.
//
// While nobody is logged in (the current user's column is 0, always so when no profiles are installed) every
// rights question answers "allowed" and reads nothing. Once somebody is logged in, a function number the profiles
// lack is refused with a message.
#include <QString>
#include <cstdint>

#include "users/ProfileGrid.h"

namespace users {

// ---- files
QString UserProfilesPath();        // program folder / qxu2.dat
QString UserProfilesBackupPath();  // program folder / qxu2.bak
QString PermissionTemplatePath();  // program folder / Userprofile.ini
// True when qxu2.dat exists with data.
bool UserProfilesInstalled();

// ---- the store
// The store, loaded (or, without a file, created from the template and saved) on first use.
ProfileGrid& ProfileStore();
bool ProfileStoreLoaded();
// Forgets the store without saving: the next use reads qxu2.dat again (the editor's unload, the login check).
void DiscardUserProfiles();
void LoadUserProfiles(const QString& path);
void LoadDefaultUserProfiles();
void CreateUserProfiles();
void SaveUserProfiles();
// Takes the profiles out (kept as the backup file). False when the file stays: the user and the rights stay too.
bool RemoveUserProfiles();
// Backup, a fresh grid from the current template, merged into the store (not saved). True when merged.
bool UpdateUserProfiles();
// Merges the fresh grid into the store (rows matched by position). True when merged.
bool MergePermissionTemplate(ProfileGrid& store, const ProfileGrid& fresh);

// The password a freshly built ADMIN gets: QXWIN.INI [Login] NewProfilePassword (empty when missing), unless
// SetNewProfilePassword named one for this run.
QString NewProfilePassword();
void SetNewProfilePassword(const QString& password);

QString ProfileVersion(const ProfileGrid& grid);
void SetProfileVersion(ProfileGrid& grid, const QString& version);
// Compares two version texts as numbers: "8.923" is 89230 ten-thousandths, dotted versions ("1.0.10") go component by
// component; never as plain texts, where "10.1" would come before "9.2" and a newer template never be offered.
// -1, 0 or 1.
int CompareVersions(const QString& a, const QString& b);
// True when the template's version is greater than the store's ("Upda&te..." is offered).
bool TemplateIsNewer(const QString& templateVersion, const QString& profileVersion);

void SetUserName(ProfileGrid& grid, int column, const QString& name);
void SetUserDescription(ProfileGrid& grid, int column, const QString& description);
// Stores the hash of the password, never the password.
void SetUserPassword(ProfileGrid& grid, int column, const QString& password);
void SetUserDisabled(ProfileGrid& grid, int column, int flag);
void SetUserInfoRowsHidden(ProfileGrid& grid, bool hidden);
// Row 0's "View" .. "All" of the block from column.
void SetUserBlockHeaders(ProfileGrid& grid, int column);

// ---- the current user
void SetCurrentUser(const QString& userName, long column);
// The login of a typed name: the current user is the profile that name finds (FindUserColumn: case ignored) under
// the profile's own spelling, which the access groups and the sessions know the user by; a name no profile holds
// stays as typed. Answers the profile's column (0 for none). Both programs log in through it.
long LogInProfileUser(const QString& typedName);
QString CurrentUserName();
long CurrentUserViewColumn();
long CurrentUserAddColumn();     // 0 while nobody is logged in
long CurrentUserChangeColumn();  // 0 while nobody is logged in
long CurrentUserDeleteColumn();  // 0 while nobody is logged in
// Finds the current user's block again by name (after users were deleted or saved). When the name is gone the user
// stays logged in with every right refused, never with column 0, which would allow everything.
void ResolveCurrentUserColumn();
// The block at column was renamed from oldName to newName: when it is the logged-in user's, the user goes on under
// the new name with the same block, and so the same rights.
void FollowRenamedUser(long column, const QString& oldName, const QString& newName);

// ---- rights
// True when the right (the column of the user's block) to the function is refused. Column 0 refuses nothing.
// Function 0 is answered by the root row.
bool IsFunctionDenied(long column, int32_t functionNo);
// The lenient test of menus: a cell without a box is allowed when a box to its right (of the block) is checked.
bool IsMenuFunctionDenied(long column, int32_t functionNo);
// The row of the function number (rows 4 on, the first whose number matches), -1 when none.
int FunctionRow(const ProfileGrid& grid, int32_t functionNo);
void ShowNoPermissionMessage();
// True when the current user's Add right to function 408, or 220, is not refused.
bool CanAddFunction408();
bool CanAddFunction220();

// Test support: the rights of a column kept in memory. The first call without a loaded store puts the built-in
// template (every function allowed) in memory, without touching any file; ClearFunctionRights forgets it.
void SetFunctionDenied(long column, int32_t functionNo, bool denied);
void ClearFunctionRights();

// ---- users
long FindUserColumn(const QString& userName);  // case ignored; 0 when there is none
bool UserExists(const QString& userName);
QString UserNameOfColumn(long column);
QString UserDescriptionOfColumn(long column);
QString UserPasswordOfColumn(long column);  // the stored hash
int UserDisabledState(long column);
// True when the password is the user's (case ignored, compared through the hash).
bool UserPasswordMatches(long column, const QString& password);
// The next user who is not disabled from position (3 when position <= 1); position moves past it. Empty name and
// position 0 at the end.
void NextEnabledUser(QString& name, long& position);
// The login check with its messages: reads qxu2.dat afresh; wrong password, disabled user or unknown name refuse.
bool CheckLogin(const QString& userName, const QString& password);

}  // namespace users
