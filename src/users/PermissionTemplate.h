#pragma once
// The permission template "Userprofile.ini" (program folder): the outline of permission functions with ADMIN's
// default rights, from which a fresh profile grid is built.
//
//   [Last Updated]            skipped (its "Version" key is the template's version)
//   [Section] or [Section]=n  a level-1 node, with an optional number
//   {Group} or {Group}=n      a level-2 node
//   ; text                    a comment
//   Version=1.2               the template's version (cell (2, 0))
//   Name=n[,v,v,v,v]          a function: View, Add, Change, Delete with -1 no box, 0 unchecked, 1 checked; All is
//                             checked unless a 0 appeared; without values every box is checked
// Any other non-empty line, and a function line whose number is no whole number, is invalid and skipped. A template
// is read whole before anything is said: its invalid lines are reported once (how many, the first few), and so are
// the rows beyond kMaxTemplateRows, which are skipped so that the profile file built from it stays one the loader
// reads. Whatever the template holds, the built grid gives ADMIN the right to run the program (function 314): a
// "[Program]" section with "Run Orbisk=314" is added when the template lacks it.
#include <QString>

#include "users/ProfileGrid.h"

namespace users {

// The node and function rows a template may give (the default template has about thirty).
constexpr int kMaxTemplateRows = 10000;
// The function ADMIN always keeps: running the program. (Managing the profiles is ADMIN's by name.)
constexpr int32_t kRunProgramFunction = 314;

QString PermissionTemplateVersion();
// Appends the root row (rootText) and the template's rows; reports the invalid and the skipped lines in one box.
void ReadPermissionTemplate(const QString& path, ProfileGrid& grid, const QString& rootText);
// Parses one line of template text into the grid (the root row must be there): what ReadPermissionTemplate does per
// line, without a box. False when the line is invalid (nothing added).
bool AddPermissionTemplateLine(ProfileGrid& grid, const QString& line);
// Adds the function ADMIN always keeps when the grid lacks it, and checks ADMIN's View box of it.
void KeepAdminEssentials(ProfileGrid& grid);
// A fresh grid: the headings, the template's rows with the node boxes settled, ADMIN alone.
void BuildPermissionGrid(ProfileGrid& grid);
// The node rule: every node's box checked when no row of its range has an unchecked box in that column.
void SetNodeBoxes(ProfileGrid& grid, int firstColumn, int lastColumn);
// The template of a new install: every function the program asks about, all allowed.
QString DefaultPermissionTemplateText();

}  // namespace users
