#include "users/UserProfiles.h"

namespace users {
namespace {
QString g_user;
long g_column = 0;
}  // namespace

// The profile file format arrives with the users subsystem; until then the program runs without profiles.
bool UserProfilesInstalled() { return false; }

long FindUserColumn(const QString&) { return 0; }

QString UserPasswordOfColumn(long) { return QString(); }

void SetCurrentUser(const QString& userName, long column) {
    g_user = userName;
    g_column = column;
}

QString CurrentUserName() { return g_user; }

long CurrentUserViewColumn() { return g_column; }

long CurrentUserChangeColumn() { return g_column < 1 ? 0 : g_column + 2; }

long CurrentUserAddColumn() { return g_column < 1 ? 0 : g_column + 1; }

long CurrentUserDeleteColumn() { return g_column < 1 ? 0 : g_column + 3; }

// A column of 0 (nobody logged in) denies nothing; no profile file is read yet, so nobody is logged in.
bool IsFunctionDenied(long, int) { return false; }

}  // namespace users
