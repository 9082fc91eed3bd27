#pragma once
// The check before an output file is written over: a missing or empty file goes ahead; a file with content asks
// whether to append to it or replace it (replacing deletes it first).
#include <QString>

namespace output {

// True to go ahead with writing path. A file that cannot be read or deleted shows the file-write error box
// (Retry repeats the check, Cancel answers False).
bool ConfirmOutputFile(const QString& path);

}  // namespace output
