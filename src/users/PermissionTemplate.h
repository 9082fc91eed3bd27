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
// Any other non-empty line is shown as "Invalid" and skipped.
#include <QString>

#include "users/ProfileGrid.h"

namespace users {

QString PermissionTemplateVersion();
// Appends the root row (rootText) and the template's rows.
void ReadPermissionTemplate(const QString& path, ProfileGrid& grid, const QString& rootText);
// Parses template text into the grid (the root row must be there): what ReadPermissionTemplate does per line.
void AddPermissionTemplateLine(ProfileGrid& grid, const QString& line);
// A fresh grid: the headings, the template's rows with the node boxes settled, ADMIN alone.
void BuildPermissionGrid(ProfileGrid& grid);
// The node rule: every node's box checked when no row of its range has an unchecked box in that column.
void SetNodeBoxes(ProfileGrid& grid, int firstColumn, int lastColumn);
// The template of a new install: every function the program asks about, all allowed.
QString DefaultPermissionTemplateText();

}  // namespace users
