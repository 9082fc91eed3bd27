#pragma once
// Starting other programs and handing documents, web addresses and mail to the desktop. Programs are always
// started from an argument list (program first), never through a shell, so a path with blanks, quotes or shell
// characters reaches the program as one plain argument.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace platform {

// Starts a program and keeps its process handle for the program run, so that IsProgramRunning can tell later
// whether it still runs. The started program's output goes to ours; it is not ended when this program ends.
// Returns the process id; raises RuntimeError (53 program not found, 70 not executable, ...) when it cannot start.
qint64 StartProgram(const QStringList& commandLine, const QString& workingFolder = QString());
// True while a program started by StartProgram with this process id runs.
bool IsProgramRunning(qint64 processId);
// The command line a program was started with by StartProgram ({} when unknown).
QStringList StartedCommandLine(qint64 processId);
// Runs a program to its end; whileWaiting runs between short polls (window events). Returns its exit code
// (-1 when it crashed); raises RuntimeError when it cannot start.
int RunProgramAndWait(const QStringList& commandLine, const std::function<void()>& whileWaiting);

// The run-time error number for a program that failed to start: 53 when it cannot be found, 70 when it is there
// but not executable, 5 otherwise.
long ProgramStartErrorNumber(const QString& program);
// The full path of a program: a path as given when it is one, else looked up on PATH; "" when not found.
QString FindProgram(const QString& program);
// The first of the candidates that is installed, as a full path; "" when none is.
QString FirstInstalledProgram(const QStringList& candidates);

// The desktop's calculator and text editor ("" when none is installed).
QString DesktopCalculator();
QString DesktopTextEditor();

// Splits a configured command text into program and arguments by the usual quoting rules (no shell involved).
QStringList SplitCommandText(const QString& command);
// A command line for showing in a message: arguments with blanks or quotes are shown in double quotes.
QString CommandLineText(const QStringList& commandLine);

// Opens a local file with the desktop's program for it, or a web or mail address with the desktop's handler.
bool OpenWithDesktop(const QUrl& url);
// The "mailto:" address of a new message; subject and body are percent-encoded, empty ones are left out.
QUrl MailToUrl(const QString& address, const QString& subject, const QString& body);
// The desktop entry of the program the desktop opens the file type of this file name with ("" when none).
QString AssociatedApplication(const QString& fileName);
// The desktop entry of the program the desktop opens addresses of this scheme with ("mailto": the e-mail program;
// "" when none is set or the desktop cannot say).
QString DesktopSchemeHandler(const QString& scheme);

}  // namespace platform
