#pragma once
// The rules that make a user's other boxes follow an edited one: within a row no Add, Change or Delete without View
// and All telling whether the row is fully granted; within the outline a node hands its state down and the nodes
// above show whether they are fully, partly ("*") or not granted. Only the edited user's block is touched.
#include "users/ProfileGrid.h"

namespace users {

// The row rule after the box (row, column) of the block from firstColumn became state.
void ApplyRowRule(ProfileGrid& grid, int row, int column, int state, int firstColumn);
// The outline rule after the same edit (run after the row rule).
void ApplyOutlineRule(ProfileGrid& grid, int row, int column, int state, int firstColumn);
// The target cell becomes the three-way value of the column over the rows firstRow..lastRow.
void SetThreeWay(ProfileGrid& grid, int targetRow, int column, int firstRow, int lastRow);

}  // namespace users
