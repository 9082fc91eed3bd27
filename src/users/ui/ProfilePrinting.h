#pragma once
// Printing the user list and the profile grid: a title line, then the rows as columns of text, continued on as many
// pages as they need. Boxes print as "[X]", "[ ]" or "[*]" (partly granted).
#include <QList>
#include <QString>
#include <QStringList>

#include "users/ProfileGrid.h"

namespace users {

// The title with five blanks and the current date and time after it.
QString PrintTitle(const QString& text);
// The rows of the grid from row 0 (rows 1 to 3 only when infoRows), columns 0, 1 and the given user columns.
QList<QStringList> ProfileRows(const ProfileGrid& grid, int firstUserColumn, int lastUserColumn, bool infoRows);
// Prints; the number of pages, 0 after a failure (its run-time error text is shown).
int PrintRows(const QString& title, const QList<QStringList>& rows, int leftMarginTwips, int topMarginTwips);

}  // namespace users
