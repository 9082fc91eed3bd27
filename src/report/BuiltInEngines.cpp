// The engines built into the program. Each engine module registers its entry and report names here.
#include "report/ReportEngines.h"

namespace ReportEngines {

void RegisterBuiltInEngines() {
}

}  // namespace ReportEngines
