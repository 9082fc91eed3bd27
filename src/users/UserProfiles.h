#pragma once
// The user-profile file (qxu2.dat in the program folder) with its rights. Until the users subsystem lands, no
// profile file is read: nobody logs in, the current user's columns are 0 and a column of 0 denies nothing; the
// rights of a column are what SetFunctionDenied put there.
#include <QString>

namespace users {

bool UserProfilesInstalled();
long FindUserColumn(const QString& userName);
QString UserPasswordOfColumn(long column);
void SetCurrentUser(const QString& userName, long column);
QString CurrentUserName();
long CurrentUserViewColumn();
long CurrentUserChangeColumn();
// The Add and Delete columns of the current user's rights (0 when nobody is logged in).
long CurrentUserAddColumn();
long CurrentUserDeleteColumn();
bool IsFunctionDenied(long column, int functionNo);
// The rights kept in memory for the profile columns (a profile file's reader fills them): function n of a column
// denied or allowed. A column of 0 (nobody logged in) is never denied.
void SetFunctionDenied(long column, int functionNo, bool denied);
void ClearFunctionRights();

}  // namespace users
