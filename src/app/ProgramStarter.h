#pragma once
// Starting other programs and handing files, web pages and mail to the desktop. Commands are argument lists
// (program first): no command text built from a path is ever given to a shell. On this system the calculator and
// Notepad are the desktop's calculator and text editor unless QXWIN.INI names other programs.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace app {

// Starts the command and gives its process id; on a failure asks Retry/Cancel ("Error with " name ...): Retry
// starts again, Cancel gives 0. The window style has no meaning here; programs open their windows as they do.
qint64 RunProgram(const QStringList& commandLine, int16_t windowStyle, const QString& name);
// Brings the program started before (its process id in the slot) to the front when it still runs the same
// command, else starts the command and keeps the new process id in the slot. No window manager call can raise
// another program's window here, so "to the front" leaves a running program as it is.
void RunOrActivate(const QStringList& commandLine, const QString& windowClass, const QString& windowTitle,
                   int64_t& processId);
// Starts the command and returns its exit code once it has ended (-1 when it crashed or was not run), letting
// window events run meanwhile. A program that cannot be found raises RuntimeError 53; other failures ask
// Abort/Retry/Ignore.
int ShellAndWait(const QStringList& commandLine);
// The same wait for the product utilities: every failure, a missing program too, asks Abort/Retry/Ignore (Ignore
// first) with the error advice text; Abort ends the program, Ignore gives -1.
int RunAndWait(const QStringList& commandLine);
// Opens a file with the desktop's program for it, or runs it when it is a program (parameters split by the
// usual quoting rules, started in folder). The result is above 32 on success, else a shell error code, after a
// message.
long ShellOpen(const QString& file, const QString& parameters, const QString& folder, long showCommand);
// The desktop entry of the program that opens files of this kind; "" and a message when there is none
// (result 31), result 42 otherwise.
QString FindProgramFor(const QString& file, const QString& folder, long& result);

// The suite section's "Notepad" (window class, default "Notepad") and "Notepad.Exe" (program, default
// "Notepad.Exe"); the calculator's "Calc.Exe" and "Calculator" (blank after trimming gives the default).
QString NotepadTitle();
QString NotepadProgram();
QString CalculatorProgram();
QString CalculatorTitle();
// The suite section's "MailProgram": a program (and arguments) that writes a new message to the "mailto:" address
// given as its last argument; "" (the default) leaves mail to the desktop's e-mail program.
QString MailProgram();
// The command lines the configured values stand for: the Windows names (and blanks) mean the desktop's program
// ({} when the desktop has none; a file, not a new text, opens with the desktop's program for its kind then);
// anything else is the program (and arguments) to run. An empty path adds no argument.
QStringList CalculatorCommandFor(const QString& configured);
QStringList NotepadCommandFor(const QString& configured, const QString& path);

// The desktop's calculator or text editor (or the program the settings name); without one, a box says which
// program is missing and how to set one, and nothing starts.
void OpenCalculator();
void OpenInNotepad(const QString& path);
// OpenInNotepad when the file exists with data or force is set; else a box "<path>" CR LF description
// " does not exist.".
void ViewFileIfExists(const QString& path, const QString& description, bool force);
// Starts the command (program first) when its program is a file with data, found by its path or, for a bare
// name, on the search path; else the box "ERROR: File Not Found" CR LF CR LF "     File: " and the command
// ("File Not Found", exclamation) and nothing is started.
void RunProgramChecked(const QStringList& commandLine);
// Opens the file in the text editor (OpenInNotepad's program, started afresh) when it exists with data; else the
// box "ERROR: File does not exist." CR LF and the file ("File Not Found", stop).
void OpenFileInNotepad(const QString& path);
// The text before its first NUL character; "" when it holds none or begins with one.
QString TextBeforeNul(const QString& text);
void BrowseTo(const QString& url);
inline void OpenUrlInBrowser(const QString& url) { BrowseTo(url); }
QString DefaultBrowserProgram();
QString FindBrowserForHtml();
QString StartPageBrowser();
// "Connect to <name>?" with the URL, Yes/No/Cancel; Yes opens the URL.
void AskConnectTo(const QString& name, const QString& url, const QString& title);
// A new mail message to the address, with the subject and body when they are not empty: in the program the
// settings name (MailProgram), else the desktop's e-mail program; without one a box says how to set one.
void SendMail(const QString& address, const QString& subject, const QString& body);
void SendMailToAddress(const QString& address, const QString& subject);

// What Abort in RunOrActivate's error box does: end the program at once. Start-up installs its own ending.
void SetEndProgramHandler(std::function<void()> endProgram);

}  // namespace app
