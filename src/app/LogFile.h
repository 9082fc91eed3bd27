#pragma once
// The program's log file (file-table entry 24: "qxdata.log" in the current folder; in the program folder when the
// table names none).
#include <QString>

namespace app {

// Appends (append True) or writes anew the text as it stands; no line end is added. A write failure asks
// Abort/Retry/Ignore: Retry writes again, Ignore and Abort leave.
void WriteLogFile(const QString& file, const QString& text, bool append);
QString LogFilePath();
void LogLine(const QString& text);
void LogText(const QString& text);  // the text and CR LF
// Logs the text, then the repeatable warning with "Message is recorded in the log file." added.
void LogAndShow(const QString& text, bool& suppressed);

}  // namespace app
