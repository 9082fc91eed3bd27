#pragma once
// Changes the management windows make to the profile grid: a new user block with ADMIN's rights, copied rights,
// a deleted user, and the checks before a user is saved.
#include <QString>
#include <QStringList>

#include "users/ProfileGrid.h"

namespace users {

// Adds a user block after the last one, headed and holding a copy of ADMIN's rights; gives its first column.
int AddUserBlock(ProfileGrid& grid);
// The five check states of every row from row 4 on, from one block to another.
void CopyUserRights(ProfileGrid& grid, int sourceColumn, int targetColumn);
// Removes the user's block (every later block moves left whole, password included), saves the store and finds the
// current user's block again.
void DeleteUserBlock(int firstColumn);
// Every distinct non-empty description (case ignored), in block order.
QStringList DescriptionList(const ProfileGrid& grid);
// The messages of the rights checks before a user is saved (none when both pass): transactions without a category,
// and the program without a report group.
QStringList RightsCheckMessages(const ProfileGrid& grid, int firstColumn);

}  // namespace users
