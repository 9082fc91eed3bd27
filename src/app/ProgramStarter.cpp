/*
 * Starts other programs, opens files and web addresses through the desktop, and reports failures
 * in message boxes. The calculator and editor commands come from QXWIN.INI or, for the usual
 * Windows names, from the desktop's own tools; they then pass through RunOrActivate, which
 * remembers their process ids in GLOBAL.ToolProcessId, to RunProgram. ShellOpen, FindProgramFor
 * and BrowseTo instead work with numeric results in the style of ShellExecute. The functions that
 * wait for a program keep the user interface's events running meanwhile.
 */
#include "app/ProgramStarter.h"

#include "app/ProductUtilities.h"

#include "platform/ProgramEnd.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>
#include <cstdlib>

#include "app/CommonArea.h"
#include "app/ErrorTexts.h"
#include "app/FileNames.h"
#include "app/FileServices.h"
#include "app/FileTests.h"
#include "app/MessageBoxes.h"
#include "platform/DesktopShell.h"
#include "platform/ErrorBox.h"
#include "platform/Folders.h"
#include "platform/ProfileStrings.h"
#include "platform/RuntimeErrors.h"
#include "platform/UiService.h"

namespace app {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr long kShellSuccess = 42;  // any result above 32 means success
// Lies below 32, so reportShellResult shows its box for it.
constexpr long kNoAssociation = 31;

// Holds what Abort does in RunOrActivate and RunAndWait. They fetch it at the moment of the abort,
// so a handler set later still takes effect.
std::function<void()>& endProgramHandler() {
    static std::function<void()> handler = [] { platform::EndProgram(0); };
    return handler;
}

// A key that is present but blank counts as missing and gives the default.
QString readQuexal(const QString& key, const QString& defaultValue) {
    const QString value = platform::GetPrivateProfileString(QStringLiteral("Quexal"), key, defaultValue,
                                                            platform::WindowsFile(QStringLiteral("QXWIN.INI")))
                              .trimmed();
    return value.isEmpty() ? defaultValue : value;
}

// True means the desktop's own tool is to be used. A blank setting counts as such a name too, and
// case is ignored.
bool isWindowsName(const QString& configured, std::initializer_list<const char*> names) {
    const QString program = app::FileNameOnly(configured.trimmed());
    if (program.isEmpty()) return true;
    for (const char* name : names)
        if (program.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The shell-style result code of a run-time error met while opening or running a file.
long shellCodeOf(long number) {
    // Errors without a code of their own become 0, which is still below 32 and so still brings up
    // the box.
    switch (number) {
    case platform::kErrFileNotFound: return 2;
    case platform::kErrPathNotFound: return 3;
    case platform::kErrPermissionDenied:
    case platform::kErrPathFileAccess: return 5;
    case platform::kErrOutOfMemory: return 8;
    default: return 0;
    }
}

// Hands the result back unchanged, so callers can report and return in one statement.
long reportShellResult(const QString& file, long result) {
    if (result < 32)
        app::PlainBox(QStringLiteral("Unable to run application.") + kCrLf + file + kCrLf +
                               QStringLiteral("ShellExecute Error") + platform::SignedNumberText(result) +
                               QLatin1Char(' ') + app::ShellErrorText(result));
    return result;
}

bool looksLikeUrl(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && url.scheme().size() > 1;  // "C:\\..." is a drive, not a scheme
}

}  // namespace

// The function must be callable, since Abort calls it without a test and an empty std::function
// would throw.
void SetEndProgramHandler(std::function<void()> endProgram) { endProgramHandler() = std::move(endProgram); }

// Repeats the start until it succeeds or the user gives up. Returns what StartProgram gives, or 0
// after Cancel, so 0 can stand for "no process" in the slots of RunOrActivate.
qint64 RunProgram(const QStringList& commandLine, int16_t /*windowStyle*/, const QString& name) {
    for (;;) {
        try {
            return platform::StartProgram(commandLine);
        } catch (const platform::RuntimeError& error) {
            const QString text = QStringLiteral("Error with ") + name + kCrLf + platform::CommandLineText(commandLine) +
                                 kCrLf + app::RunTimeErrorText(int16_t(error.number())) +
                                 app::ProgramMissingHint(error.number());
            if (app::RetryCancelBox(text) != 1) return 0;
        }
    }
}

// processId is both input and output: 0 means nothing was started from this slot, and a new start
// overwrites it. A program that still runs with the same command is left alone and no second copy
// is started.
void RunOrActivate(const QStringList& commandLine, const QString& /*windowClass*/, const QString& windowTitle,
                   int64_t& processId) {
    const QString shown = platform::CommandLineText(commandLine);
    platform::StepRunner runner(
        [&](const platform::RuntimeError& error) {
            return QStringLiteral("Error in Running ") + shown + kCrLf +
                   app::RunTimeErrorText(int16_t(error.number()));
        },
        platform::StepRunner::Default::Ignore);
    runner.onAbort([] { endProgramHandler()(); });
    bool running = false;
    // The slot's program counts as found only while it runs the same command: another file asked for in the
    // editor must open, not bring back the one shown before.
    runner.step([&] {
        running = processId != 0 && platform::IsProgramRunning(processId) &&
                  platform::StartedCommandLine(processId) == commandLine;
    });
    // The end handler may return, so an abort in the first step must be tested here or the program
    // would still be started. If that step failed without an abort, running is still false and a
    // new copy starts.
    if (running || runner.aborted()) return;
    runner.step([&] { processId = RunProgram(commandLine, 1, windowTitle); });
}

// Returns the exit code, or -1 if the program could not be run. A missing program file is the
// exception: it shows no box and reaches the caller as a run-time error, so callers must be ready
// to catch it.
int ShellAndWait(const QStringList& commandLine) {
    const QString shown = platform::CommandLineText(commandLine);
    platform::StepRunner runner(
        [&](const platform::RuntimeError& error) {
            return QStringLiteral("Error in calling") + kCrLf + shown + kCrLf +
                   app::RunTimeErrorText(int16_t(error.number())) + app::ProgramMissingHint(error.number());
        },
        platform::StepRunner::Default::Ignore);
    int exitCode = -1;
    bool missing = false;
    runner.step([&] {
        try {
            exitCode = platform::RunProgramAndWait(commandLine, [] { platform::ui().processEvents(); });
        } catch (const platform::RuntimeError& error) {
            // Other errors go on to the runner, which builds its box text from them.
            if (error.number() != platform::kErrFileNotFound) throw;
            missing = true;  // raised to the caller below, past the box
        }
    });
    // Raised after the step has ended, because inside it the runner would handle the error itself.
    if (missing) platform::RaiseRuntimeError(platform::kErrFileNotFound);
    return exitCode;
}

// Differs from ShellAndWait in two ways: a missing program is reported in the box with a hint
// instead of being raised, and Abort calls the end handler. The result is -1 when no exit code was
// obtained.
int RunAndWait(const QStringList& commandLine) {
    const QString shown = platform::CommandLineText(commandLine);
    platform::StepRunner runner(
        [&](const platform::RuntimeError& error) {
            // ErrorAdviceText ends with a blank line, so the hint for error 53 follows as its own
            // paragraph.
            return QStringLiteral("Error in calling") + kCrLf + shown + kCrLf + app::ErrorAdviceText(error.number()) +
                   app::NotInstalledHint(error.number());
        },
        platform::StepRunner::Default::Ignore);
    runner.onAbort([] { endProgramHandler()(); });
    int exitCode = -1;
    runner.step([&] {
        exitCode = platform::RunProgramAndWait(commandLine, [] { platform::ui().processEvents(); });
    });
    return exitCode;
}

// Tries three ways in turn: an executable is started directly, a web address goes to the desktop,
// and an existing file or folder is opened by the desktop as a local address. Returns 42 on
// success and a code below 32 on failure, after the box has been shown. The parameters reach
// executables alone; documents and addresses are opened without them.
long ShellOpen(const QString& file, const QString& parameters, const QString& folder, long /*showCommand*/) {
    if (file.isEmpty()) return reportShellResult(file, 2);
    // A relative name is taken from the given folder, while an absolute one ignores it.
    const QString local = folder.isEmpty() || QFileInfo(file).isAbsolute() ? file : app::JoinPath(folder, file);
    const bool isUrl = looksLikeUrl(file);
    QString executable;
    if (!isUrl) {
        const QFileInfo info(local);
        // An existing file without execute permission, or a folder, leaves executable empty and so
        // falls through to the desktop. The search for a program by name is made just for bare
        // names that do not exist here; a name with a slash or backslash means one definite place.
        if (info.exists())
            executable = info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
        else if (!file.contains(QLatin1Char('/')) && !file.contains(QLatin1Char('\\')))
            executable = platform::FindProgram(file);
    }
    if (!executable.isEmpty()) {
        try {
            platform::StartProgram(QStringList{executable} + platform::SplitCommandText(parameters), folder);
            return kShellSuccess;
        } catch (const platform::RuntimeError& error) {
            // A failed start ends here with its code; the file is not offered to the desktop as a
            // document afterwards.
            return reportShellResult(file, shellCodeOf(error.number()));
        }
    }
    QUrl url;
    if (looksLikeUrl(file)) {
        url = QUrl(file);
    } else {
        const QFileInfo info(local);
        // Tells the two failures apart by the parent folder: 2 if the folder exists and the file
        // does not, 3 if the folder is missing too.
        if (!info.exists()) return reportShellResult(file, QFileInfo(info.absolutePath()).isDir() ? 2 : 3);
        url = QUrl::fromLocalFile(info.absoluteFilePath());
    }
    return reportShellResult(file, platform::OpenWithDesktop(url) ? kShellSuccess : kNoAssociation);
}

// Gives the program for a file's kind, or empty text after a box. result is 42 or 31 to match, and
// folder serves the box text alone.
QString FindProgramFor(const QString& file, const QString& folder, long& result) {
    const QString program = platform::AssociatedApplication(file);
    result = program.isEmpty() ? kNoAssociation : kShellSuccess;
    if (result <= 31) {
        app::PlainBox(QStringLiteral("Error finding program for") + kCrLf + file + kCrLf + folder + kCrLf +
                               QStringLiteral("FindExec Error") + platform::SignedNumberText(result) +
                               QLatin1Char(' ') + app::ShellErrorText(result));
        return QString();
    }
    return program;
}

// Without settings these four give the Windows names, which CalculatorCommandFor and
// NotepadCommandFor then replace with the desktop's own tools.
QString NotepadTitle() { return readQuexal(QStringLiteral("Notepad"), QStringLiteral("Notepad")); }
QString NotepadProgram() { return readQuexal(QStringLiteral("Notepad.Exe"), QStringLiteral("Notepad.Exe")); }
QString CalculatorProgram() { return readQuexal(QStringLiteral("Calc.Exe"), QStringLiteral("Calc.Exe")); }
QString CalculatorTitle() { return readQuexal(QStringLiteral("Calculator"), QStringLiteral("Calculator")); }

// An empty list means that no calculator was found, and the caller must test for it before
// starting anything. Any other setting is split into a program and its arguments.
QStringList CalculatorCommandFor(const QString& configured) {
    if (isWindowsName(configured, {"Calc.Exe", "Calc"})) {
        const QString calculator = platform::DesktopCalculator();
        return calculator.isEmpty() ? QStringList() : QStringList{calculator};
    }
    return platform::SplitCommandText(configured);
}

// Prefers the desktop's editor for the Windows names, then the desktop's opener if there is a
// file, and otherwise returns an empty list. A configured editor is used as it is, without looking
// for it first.
QStringList NotepadCommandFor(const QString& configured, const QString& path) {
    // No file (View | Notepad) starts the editor on a new text: an empty argument would name a file "".
    const QStringList file = path.isEmpty() ? QStringList() : QStringList{path};
    if (isWindowsName(configured, {"Notepad.Exe", "Notepad"})) {
        const QString editor = platform::DesktopTextEditor();
        if (!editor.isEmpty()) return QStringList{editor} + file;
        // A file still opens with the desktop's own program for its kind; a new text needs an editor.
        const QString opener = file.isEmpty() ? QString() : platform::FindProgram(QStringLiteral("xdg-open"));
        return opener.isEmpty() ? QStringList() : QStringList{opener} + file;
    }
    // The path is added after the split as one argument, so blanks in it do not break it up.
    return platform::SplitCommandText(configured) + file;
}

// Empty text, the default, makes SendMail use the desktop's mail handler.
QString MailProgram() { return readQuexal(QStringLiteral("MailProgram"), QString()); }

QString NoDesktopProgramText(const QString& what, const QString& examples, const QString& key) {
    return QStringLiteral("No ") + what + QStringLiteral(" was found on this computer.") + kCrLf + kCrLf +
           QStringLiteral("Install the desktop's ") + what + QStringLiteral(" (") + examples +
           QStringLiteral("), or name the program to start in QXWIN.INI, section [Quexal], key ") + key +
           QLatin1Char('.');
}

void OpenCalculator() {
    const QStringList command = CalculatorCommandFor(CalculatorProgram());
    if (command.isEmpty()) {
        app::FlaggedBox(NoDesktopProgramText(QStringLiteral("calculator"),
                                            QStringLiteral("gnome-calculator, kcalc, galculator or xcalc"),
                                            QStringLiteral("Calc.Exe")),
                       int(platform::MB_OK) | int(platform::MB_ICONEXCLAMATION), CalculatorTitle());
        return;
    }
    // Slot 0 belongs to the calculator and slot 1 to the editor, so neither tool's process id
    // overwrites the other's.
    RunOrActivate(command, QString(), CalculatorTitle(), GLOBAL.ToolProcessId[0]);
}

void OpenInNotepad(const QString& path) {
    const QStringList command = NotepadCommandFor(NotepadProgram(), path);
    if (command.isEmpty()) {
        app::FlaggedBox(NoDesktopProgramText(QStringLiteral("text editor"),
                                            QStringLiteral("gnome-text-editor, gedit, kate or mousepad"),
                                            QStringLiteral("Notepad.Exe")),
                       int(platform::MB_OK) | int(platform::MB_ICONEXCLAMATION), NotepadTitle());
        return;
    }
    RunOrActivate(command, NotepadTitle(), QString(), GLOBAL.ToolProcessId[1]);
}

// With force the path goes to the editor untested, even if no such file exists.
void ViewFileIfExists(const QString& path, const QString& description, bool force) {
    if (force || app::FileExistsWithData(path))
        OpenInNotepad(path);
    else
        app::PlainBox(path + kCrLf + description + QStringLiteral(" does not exist."));
}

void RunProgramChecked(const QStringList& commandLine) {
    // An empty command line gives an empty name, which skips the search and ends in the box below.
    const QString program = commandLine.value(0);
    QString file = program;
    // A plain name that is not found as a file is looked for among the installed programs. The
    // place found serves the test alone: the command line is started as it was passed.
    if (!program.isEmpty() && !program.contains(QLatin1Char('/')) && !app::FileExistsWithData(program))
        file = platform::FindProgram(program);
    if (file.isEmpty() || !app::FileExistsWithData(file)) {
        platform::ui().messageBox({QStringLiteral("ERROR: File Not Found") + kCrLf + kCrLf + QStringLiteral("     File: ") +
                                       platform::CommandLineText(commandLine),
                                   QStringLiteral("File Not Found"), platform::MB_OK, platform::MB_ICONEXCLAMATION});
        return;
    }
    RunProgram(commandLine, 1, program);
}

// Unlike OpenInNotepad, this goes straight to RunProgram and uses no process slot, so each call
// starts the editor again even if the file is already shown.
void OpenFileInNotepad(const QString& path) {
    if (!app::FileExistsWithData(path)) {
        platform::ui().messageBox({QStringLiteral("ERROR: File does not exist.") + kCrLf + path,
                                   QStringLiteral("File Not Found"), platform::MB_OK, platform::MB_ICONHAND});
        return;
    }
    RunProgram(NotepadCommandFor(NotepadProgram(), path), 1, NotepadTitle());
}

QString TextBeforeNul(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(0));
    // Text without a NUL gives empty text, not the whole text: "abc", NUL, "def" gives "abc", but
    // "abc" alone gives "". DefaultBrowserProgram treats that case the other way and keeps the
    // whole text.
    return nul <= 0 ? QString() : text.left(nul);
}

void BrowseTo(const QString& url) {
    // fromUserInput also accepts an address typed without its scheme and adds one.
    const QUrl address = QUrl::fromUserInput(url);
    reportShellResult(url, platform::OpenWithDesktop(address) ? kShellSuccess : kNoAssociation);
}

QString DefaultBrowserProgram() {
    const QString program = FindBrowserForHtml();
    const int nul = program.indexOf(QChar(0));
    return nul < 0 ? program : program.left(nul);
}

QString FindBrowserForHtml() {
    long result = 0;
    // The numeric result is dropped, since an empty return already tells of the failure and
    // FindProgramFor has shown its box.
    return FindProgramFor(QStringLiteral("test.html"), app::WindowsFolderPath(), result);
}

// Looks for a page to ask about, first the program's own and then the system's blank one, and
// returns the program that opens it. If neither page exists, a box says so and the search is
// skipped. The return value is not empty in either case, because of the fallback at the end.
QString StartPageBrowser() {
    QString page = platform::FileInFolder(platform::ProgramFolder(), QStringLiteral("quexal.htm"));
    if (!app::FileExistsWithData(page)) {
        page = platform::FileInFolder(app::SystemFolder(), QStringLiteral("blank.htm"));
        if (!app::FileExistsWithData(page)) {
            // Before the application has been given a name, the title in GLOBAL stands in for it.
            const QString product = QCoreApplication::applicationName().isEmpty() ? GLOBAL.sTitle
                                                                                  : QCoreApplication::applicationName();
            app::PlainBox(QStringLiteral("File:") + kCrLf + QStringLiteral("quexal.htm") + kCrLf +
                                   QStringLiteral("not found in ") + kCrLf + platform::ProgramFolder() + kCrLf + kCrLf +
                                   QStringLiteral("Please reinstall ") + product);
            page.clear();
        }
    }
    QString program;
    if (!page.isEmpty()) {
        long result = 0;
        program = FindProgramFor(app::FileNameOnly(page), app::FolderOfPath(page), result);
    }
    // With no program for the page, the desktop's own opener stands in for the dial-up browser of old systems.
    return program.isEmpty() ? QStringLiteral("xdg-open ") : program;
}

void AskConnectTo(const QString& name, const QString& url, const QString& title) {
    const int answer = app::FlaggedBox(QStringLiteral("Connect to ") + name + QStringLiteral("?") + kCrLf + url,
                                                int(platform::MB_YESNOCANCEL) | int(platform::MB_ICONQUESTION), title);
    // No and Cancel both leave without doing anything.
    if (answer == platform::IDYES) BrowseTo(url);
}

void SendMail(const QString& address, const QString& subject, const QString& body) {
    const QUrl url = platform::MailToUrl(address, subject, body);
    // The full encoding turns blanks and line breaks in the subject and body into percent codes,
    // so the address holds together as one argument.
    const QString mailTo = url.toString(QUrl::FullyEncoded);
    // A mail program the settings name is given the "mailto:" address as its one last argument.
    if (const QString configured = MailProgram(); !configured.isEmpty()) {
        // Added after the split, so the address is not itself taken apart. A configured program
        // takes the place of the desktop's handler, which is not tried if the start fails;
        // RunProgram has its own box for that.
        RunProgram(platform::SplitCommandText(configured) << mailTo, 1, QStringLiteral("Send Email"));
        return;
    }
    // The handler is looked up first, so without one the desktop is not asked to open the address
    // and the box explains how to set one up. The same box follows when the desktop refuses.
    if (platform::DesktopSchemeHandler(QStringLiteral("mailto")).isEmpty() || !platform::OpenWithDesktop(url)) {
        app::FlaggedBox(QStringLiteral("No e-mail program is set up on this computer to write to ") + address +
                           QLatin1Char('.') + kCrLf + kCrLf +
                           QStringLiteral("Choose the desktop's e-mail program in its settings (or with xdg-mime "
                                          "default <program>.desktop x-scheme-handler/mailto), or name the program "
                                          "to start in QXWIN.INI, section [Quexal], key MailProgram: it is given "
                                          "the mailto: address."),
                       int(platform::MB_OK) | int(platform::MB_ICONEXCLAMATION), QStringLiteral("Send Email"));
    }
}

void SendMailToAddress(const QString& address, const QString& subject) { SendMail(address, subject, QString()); }

}  // namespace app
