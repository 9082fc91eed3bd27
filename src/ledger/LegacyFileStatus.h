#pragma once
// The legacy record layer's error convention. Each per-file module keeps one status record (its file code and the
// operation under way); a failure that reaches the layer (the table modules trap their own SQL failures) shows the
// file-error box and runs the routine again. Error 52 (a file not open) first reopens silently and tries once more.
#include <cstdint>
#include <functional>

#include "db/FileErrorBox.h"

namespace ledger::legacy {

// Operations of a status record.
enum : int16_t { kOpen = 1, kRead = 2, kWrite = 3, kClose = 4, kCount = 5 };

// Runs body under the convention with the module's status set to (fileCode, operation). reopen, when given, is the
// module's open routine that error 52 calls before the silent second attempt.
void RunFileOperation(db::LegacyFileStatus& status, int16_t fileCode, int16_t operation,
                      const std::function<void()>& body, const std::function<void()>& reopen = {});

}  // namespace ledger::legacy
