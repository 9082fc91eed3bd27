#pragma once
// The user-profile file (qxu2.dat in the program folder) with its rights. Until the users subsystem lands, no
// profile file is read: nobody logs in, the current user's columns are 0 and a column of 0 denies nothing.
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

}  // namespace users
