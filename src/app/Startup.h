#pragma once
// Start-up and shutdown services of the program that need no window: the command line, the remembered date ranges,
// the update-reminder switch, the About text, the support links, and the routines that end the program.
// The start-up order itself (Main) and the window-side services live in app/ui/StartupWindows.h.
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/ProfileStrings.h"

namespace app::startup {

inline constexpr int kApplicationNo = 2;  // this program's number in the session table

void SetProgramTitle();

// Splits the command line; the qxsqlini switch goes to the connection settings, user name and Base64 password
// are tokens 1 and 2 of the whole line.
void ParseStartupCommandLine(const QString& commandLine, QString& userName, QString& password);
// The command line of this process as one text, the way the suite passes it (tokens joined by blanks, tokens with
// blanks quoted).
QString JoinCommandLine(const QStringList& arguments);

void LoadDateRangeSettings();
// Today's short date text (GLOBAL.sToday) and month (GLOBAL.ITodayMonth) from the program's clock.
void SetTodayFromClock();
long SaveDateRangeSettings();

// QXWIN.INI [Report] SoftwareUpdateReminder (empty means on).
bool ReadReminderSwitch();
void WriteReminderSwitch(bool checked);
QString ProgramIniPath();  // ob090.ini in the program folder
bool CheckUserPassword(const QString& userName, const QString& password);

// Returns true when the update window was shown.
bool CheckSoftwareUpdateReminder(bool& reminderSwitch);
void ShowSoftwareUpdate(bool& reminderSwitch);

void GrowSymbolList(long n);
QStringList& SymbolList();

QString BuildAboutText();
void ShowAboutBox();
QString SupportEmailAddress();
QString SupportWebAddress();
void SendSupportEmail();
void OpenSupportWebPage();

// Before the schema upgrade: books that are no database at all (random bytes, a damaged file) end the program with
// one stop box that names them, rather than a box for every table the upgrade looks for. Books that hold no tables,
// are busy or fail otherwise go on to the upgrade, which tells of them.
void CheckBooksAreADatabase();

// The program's end: the settings it could not write as it closed (a full disk, a file it may not write), each file
// with its error, in one box when a window can still show it, and always on standard error. Nothing when all were
// written.
void ReportUnsavedSettings(const platform::FailedSettingsWrites& unsaved);

// The program's end: something the user asked to keep as the program closed was not kept (told in its own box and on
// standard error). QuitProgram then ends with platform::kFailureExitCode, not 0.
void NoteNotKeptAtEnd();

// Ending the program. EndProgram ends at once with the given exit code (nothing is saved, no further event runs).
[[noreturn]] void FatalMessageAndEnd(const QString& message);
[[noreturn]] void EndProgram(int exitCode = 0);
[[noreturn]] void QuitProgram();
// Tests replace what EndProgram does (it must not return: throw).
void SetEndProgramHandler(std::function<void(int)> handler);

void ClearCancel(int& cancel);

// Call points other subsystems fill in; they do nothing here.
void UpdateQuitHook();
void ProfilesRemovedHook();
void ChainBreakHook(int ignored = 0);
void FileTableHook();
void ReservedHook();

}  // namespace app::startup
