// The engines built into the program. Each engine module registers its entry and report names here.
#include "report/ReportEngines.h"
#include "engines/statements/Statements.h"

namespace ReportEngines {

void RegisterBuiltInEngines() {
    StatementEngines::RegisterStatementEngines();  // groups 1 and 2
}

}  // namespace ReportEngines
