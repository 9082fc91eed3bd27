#pragma once
// The program's scratch files and folders in the system's temporary folder (a workbook being made, the rows a long
// listing sets aside): named for the program, what they hold and the process that made them, so that what a process
// killed outright (kill -9) left behind is recognised and removed by a later one, and nothing else is touched.
#include <QString>

namespace platform {

// The template of a scratch file or folder for QTemporaryFile and QTemporaryDir: the temporary folder's
// "orbisk-<what>-<pid>-XXXXXX". The first call of a process removes the leftovers of earlier ones.
QString ScratchTemplate(const QString& what);

// Removes from the temporary folder what earlier processes of this program left there under such names: the
// current user's entries (never one reached by a link) whose process has ended and that are older than this
// process. Once a process; later calls do nothing. The number of entries removed.
int RemoveLeftoverScratch();

}  // namespace platform
