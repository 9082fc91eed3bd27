#include "report/ReportRun.h"

namespace ReportRun {

bool RunSelectedReport(int, const RunChoice&, const RunHooks&) { return false; }

bool RunInProgress() { return false; }

}  // namespace ReportRun
