/*
 * Carries out the grid changes behind user management. DeleteUserBlock works on the shared store,
 * saves it and looks up the logged-in user's column again; the other functions work on the grid
 * they are handed and leave saving to the caller. A block is addressed by its first column
 * throughout.
 */
#include "users/UserProfileEditing.h"

#include "users/UserProfiles.h"

namespace users {
namespace {

bool boxChecked(const ProfileGrid& g, int32_t functionNo, int column) {
    const int row = FunctionRow(g, functionNo);
    return row >= 0 && g.check(row, column) == Checked;
}

bool anyChecked(const ProfileGrid& g, int32_t from, int32_t to, int column) {
    for (int32_t n = from; n <= to; ++n)
        if (boxChecked(g, n, column)) return true;
    return false;
}

}  // namespace

// The columns must exist before the headings are written, since SetUserBlockHeaders skips missing
// ones. A grid of 8 columns gets its new block at 8 to 12. Name, description, disabled box and
// password stay for the caller to fill.
int AddUserBlock(ProfileGrid& grid) {
    const int first = grid.cols();
    grid.setCols(first + kBlockWidth);
    SetUserBlockHeaders(grid, first);
    CopyUserRights(grid, kFirstUserColumn, first);
    for (int o = 0; o < kBlockWidth; ++o) grid.setColWidth(first + o, grid.colWidth(kFirstUserColumn + o));
    return first;
}

void CopyUserRights(ProfileGrid& grid, int source, int target) {
    if (source == target || source < kFirstUserColumn || target < kFirstUserColumn) return;
    for (int r = kFirstOutlineRow; r < grid.rows(); ++r)
        for (int o = 0; o < kBlockWidth; ++o) {
            grid.setCheck(r, target + o, grid.check(r, source + o));
            grid.setText(r, target + o, grid.text(r, source + o));
        }
}

void DeleteUserBlock(int firstColumn) {
    ProfileGrid& grid = ProfileStore();
    // ADMIN's block at column 3 cannot be deleted.
    if (firstColumn <= kFirstUserColumn || firstColumn >= grid.cols()) return;
    grid.removeCols(firstColumn, kBlockWidth);
    SaveUserProfiles();
    // Later blocks have moved five columns left: a current user at 13 is now at 8.
    ResolveCurrentUserColumn();
}

QStringList DescriptionList(const ProfileGrid& grid) {
    QStringList out;
    for (int c = kFirstUserColumn; c < grid.cols(); c += kBlockWidth) {
        const QString d = grid.text(2, c);
        if (!d.isEmpty() && !out.contains(d, Qt::CaseInsensitive)) out << d;
    }
    return out;
}

QStringList RightsCheckMessages(const ProfileGrid& g, int c) {
    QStringList out;
    // Functions 207 and 208 count through their Add box (c + 1), the others through View.
    const bool transactions = anyChecked(g, 201, 206, c) || boxChecked(g, 207, c + 1) || boxChecked(g, 208, c + 1);
    if (transactions && !anyChecked(g, 2501, 2513, c))
        out << QStringLiteral("Some Transaction is selected but no Catgory is selected.\r\n\r\n"
                              "Select a Category, or unselect Transactions.");
    const bool groups = anyChecked(g, 301, 309, c) || boxChecked(g, 313, c);
    if (boxChecked(g, 314, c) && !groups)
        out << QStringLiteral("Orbisk is selected but no Report Groups are selected.\r\n\r\n"
                              "Select a Report Group, or unselect Orbisk.");
    return out;
}

}  // namespace users
