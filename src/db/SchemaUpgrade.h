#pragma once
// SQLALLBas: the start-up schema upgrade and the whole-database operations.
namespace SQLALLBas {

// Opens the one connection and brings the books' schema up to the program's version. A database that cannot be
// found or opened ends the program with its message.
void UpgradeDatabase();

}  // namespace SQLALLBas
