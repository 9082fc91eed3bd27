#pragma once
// db: the start-up schema upgrade and the whole-database operations.
#include <QString>
#include <vector>

namespace db {

// Brings the books from the version they record to the program's version, rung by rung. Each rung first tests
// whether its change is there, makes it when it is not, and tests again; its version is written only once the
// change stands. A rung that does not take stops the upgrade with a run-time error (the start-up box), and the
// next start tries it again. Missing tables are created, and memberships of vanished entities removed, at every
// start. Books without an Entity table end the program with their message.
void UpgradeDatabase();
// Creates EntityFamily, EntityAllocation and Family when missing; true when Family was created now (then with the
// family "(All Entities)" holding every entity).
bool EnsureFamilyTables();
// True when at least one access family is defined.
bool AccessFamiliesExist();

// The versions of the ladder, in order, in ten-thousandths (88047 ... 89301).
std::vector<int> UpgradeLadderVersions();

}  // namespace db
