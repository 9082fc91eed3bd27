#include "db/SchemaUpgrade.h"

#include "db/SqlConnection.h"

namespace SQLALLBas {

void UpgradeDatabase() {
    // The version ladder arrives with the schema-upgrade work; opening the connection is the part start-up
    // relies on now (a missing settings file or database ends the program here).
    SubSQLbas::EnsureConnected();
}

}  // namespace SQLALLBas
