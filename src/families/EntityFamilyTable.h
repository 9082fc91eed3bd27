#pragma once
// SQLEntityFamilyBas: the EntityFamily table (which entities belong to which family, in which order).
// The start-up key fix-up lives here; the rest of the module comes with the families subsystem.
namespace SQLEntityFamilyBas {

// Removes the primary-key constraint of EntityFamily when the table has one (start-up).
void DropEntityFamilyPrimaryKey();

}  // namespace SQLEntityFamilyBas
