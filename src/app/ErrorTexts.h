#pragma once
// Run-time error texts with their advice lines, and the boxes built on them for failed file writes and programs.
#include <QString>
#include <cstdint>

namespace app {

// Standard description, " (Error #", the signed number text and ")", two line breaks; for the errors that have
// advice, the advice lines each with a line break and one more line break.
QString RunTimeErrorText(int16_t errorNumber);
// Retry/Cancel box "Error writing file:" with the path and the error text; 1 Retry, 2 Cancel.
int WriteFileErrorBox(long errorNumber, const QString& path);
inline int FileWriteErrorBox(long errorNumber, const QString& path) { return WriteFileErrorBox(errorNumber, path); }
// Tells that a program could not be started (53: not installed), with the command used.
void ShowRunProgramError(long errorNumber, const QString& command, const QString& programName);
// "Program may not be installed." for 53, else "".
QString ProgramMissingHint(long errorNumber);
// The text of a shell result code below 32; "" for other codes.
QString ShellErrorText(long resultCode);

}  // namespace app
