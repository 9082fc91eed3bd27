#include "users/UserProfiles.h"

#include <set>
#include <utility>

namespace users {
namespace {
QString g_user;
long g_column = 0;
std::set<std::pair<long, int>> g_denied;  // (column, function number)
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

// A column of 0 (nobody logged in) denies nothing.
bool IsFunctionDenied(long column, int functionNo) {
    return column >= 1 && g_denied.count({column, functionNo}) > 0;
}

void SetFunctionDenied(long column, int functionNo, bool denied) {
    if (denied) g_denied.insert({column, functionNo});
    else g_denied.erase({column, functionNo});
}

void ClearFunctionRights() { g_denied.clear(); }

}  // namespace users
