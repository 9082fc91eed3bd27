#pragma once
// SQLVerBas: the DBVersion table, one row whose VerNo holds the schema version the books have reached.
#include <QString>

namespace SQLVerBas {

inline constexpr float kCurrentVersion = 8.9301f;

// Reads VerNo from the live database; 0 when the table or its row is missing.
void ReadDBVersion(float& version);
// The version as signed number text (a blank before it), for the system information text.
QString ReadDBVersionText();

}  // namespace SQLVerBas
