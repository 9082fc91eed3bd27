#pragma once
// Printing the user list and the profile grid through the program's print dialog and print document: the title above
// every page, the first row repeated under it as the columns' headings, the rest over as many pages as they need.
// Boxes print as "[X]", "[ ]" or "[*]" (partly granted).
#include <QList>
#include <QString>
#include <QStringList>

#include "users/ProfileGrid.h"

class QWidget;

namespace platform {
class ReportGrid;
}

namespace users {

// The title with five blanks and the current date and time after it.
QString PrintTitle(const QString& text);
// The rows of the grid from row 0 (rows 1 to 3 only when infoRows), columns 0, 1 and the given user columns.
QList<QStringList> ProfileRows(const ProfileGrid& grid, int firstUserColumn, int lastUserColumn, bool infoRows);
// The rows as a grid to print: the first row fixed, each column as wide as its longest text.
void RowsToGrid(const QList<QStringList>& rows, platform::ReportGrid& grid);
// Prints with margins left and right, top and bottom; the number of pages, 0 when the print dialog is cancelled or
// after a failure (its run-time error text is shown).
int PrintRows(const QString& title, const QList<QStringList>& rows, int leftMarginTwips, int topMarginTwips,
              QWidget* parent = nullptr);

}  // namespace users
