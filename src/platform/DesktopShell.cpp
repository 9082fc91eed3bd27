/*
 * Starts other programs, tells whether they still run, and asks the desktop to open addresses or
 * name its handlers. StartProgram puts each process into a registry keyed by process id, which
 * IsProgramRunning and StartedCommandLine read and which the next StartProgram clears of ended
 * entries. RunProgramAndWait keeps its process out of that registry. When a program fails to
 * start, ProgramStartErrorNumber looks at the file afterwards to pick the error to raise.
 */
#include "platform/DesktopShell.h"

#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrlQuery>

#include "platform/GuiHooks.h"
#include "platform/RuntimeErrors.h"

namespace platform {
namespace {

// Started programs by process id. The registry is never destroyed: destroying a QProcess ends its program, and a
// calculator or an editor the user still works in must outlive this program.
QHash<qint64, QProcess*>& startedPrograms() {
    static auto* programs = new QHash<qint64, QProcess*>();
    return *programs;
}

bool stillRunning(QProcess* process) {
    // This test must come first: waitForFinished also returns false for a process that is not
    // running, which the next line would take for one that still runs.
    if (process->state() == QProcess::NotRunning) return false;
    return !process->waitForFinished(0);  // collects an end that no event has reported yet
}

// Only ended programs are deleted, because deleting a QProcess that runs would end its program.
// Clearing them also frees their ids, which the system may give to a new process.
void forgetEndedPrograms() {
    auto& programs = startedPrograms();
    for (auto it = programs.begin(); it != programs.end();) {
        if (stillRunning(it.value())) {
            ++it;
        } else {
            delete it.value();
            it = programs.erase(it);
        }
    }
}

// Must run before start(), as these settings apply to the next start only. The null device as
// input keeps the started program from reading this program's own input, and an empty working
// folder leaves the inherited one in place.
void prepare(QProcess& process, const QStringList& commandLine, const QString& workingFolder) {
    process.setProgram(commandLine.value(0));
    process.setArguments(commandLine.mid(1));
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
}

[[noreturn]] void raiseStartFailure(const QStringList& commandLine) {
    RaiseRuntimeError(ProgramStartErrorNumber(commandLine.value(0)));
}

}  // namespace

QString FindProgram(const QString& program) {
    if (program.isEmpty()) return QString();
    // A name with a slash is taken as a path, a relative one from the current folder, and is not
    // looked up on PATH. A folder of that name does not count as a program.
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

QString FirstInstalledProgram(const QStringList& candidates) {
    for (const QString& candidate : candidates) {
        const QString found = FindProgram(candidate);
        if (!found.isEmpty()) return found;
    }
    return QString();
}

// Meant to be asked after a start has failed, so even a program that looks fine gets an error
// number, kErrInvalidCall.
long ProgramStartErrorNumber(const QString& program) {
    if (program.isEmpty()) return kErrFileNotFound;
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo info(program);
        // For a missing "/opt/x/tool" the folder "/opt/x" decides: if it exists the file is not
        // found, else the path is not found.
        if (!info.exists()) return QFileInfo(info.absolutePath()).isDir() ? kErrFileNotFound : kErrPathNotFound;
        if (!info.isFile() || !info.isExecutable()) return kErrPermissionDenied;
        return kErrInvalidCall;
    }
    return FindProgram(program).isEmpty() ? kErrFileNotFound : kErrInvalidCall;
}

qint64 StartProgram(const QStringList& commandLine, const QString& workingFolder) {
    forgetEndedPrograms();
    if (commandLine.isEmpty() || commandLine.first().isEmpty()) RaiseRuntimeError(kErrFileNotFound);
    auto* process = new QProcess();
    prepare(*process, commandLine, workingFolder);
    process->start();
    // Waits without a time limit until the program has started or failed; the process id is valid
    // only after that.
    if (!process->waitForStarted(-1)) {
        // Deleted first, because raiseStartFailure does not return and the process is not in the
        // registry yet.
        delete process;
        raiseStartFailure(commandLine);
    }
    const qint64 id = process->processId();
    startedPrograms().insert(id, process);
    return id;
}

bool IsProgramRunning(qint64 processId) {
    if (processId == 0) return false;
    // An id that StartProgram did not hand out, or whose entry was cleared, counts as not running.
    QProcess* process = startedPrograms().value(processId, nullptr);
    return process != nullptr && stillRunning(process);
}

QStringList StartedCommandLine(qint64 processId) {
    // An ended program is still found here until the next StartProgram clears its entry.
    const QProcess* process = startedPrograms().value(processId, nullptr);
    if (process == nullptr) return {};
    return QStringList{process->program()} + process->arguments();
}

int RunProgramAndWait(const QStringList& commandLine, const std::function<void()>& whileWaiting) {
    if (commandLine.isEmpty() || commandLine.first().isEmpty()) RaiseRuntimeError(kErrFileNotFound);
    // The process lives only in this call: if whileWaiting throws, destroying it ends the program.
    QProcess process;
    prepare(process, commandLine, QString());
    process.start();
    if (!process.waitForStarted(-1)) raiseStartFailure(commandLine);
    while (!process.waitForFinished(50))
        if (whileWaiting) whileWaiting();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QString DesktopCalculator() {
    // The order is the preference: with both kcalc and xcalc installed, kcalc is returned.
    return FirstInstalledProgram({QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                  QStringLiteral("mate-calc"), QStringLiteral("galculator"),
                                  QStringLiteral("qalculate-gtk"), QStringLiteral("qalculate-qt"),
                                  QStringLiteral("xfce4-calculator"), QStringLiteral("xcalc")});
}

QString DesktopTextEditor() {
    return FirstInstalledProgram({QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"),
                                  QStringLiteral("kate"), QStringLiteral("kwrite"), QStringLiteral("mousepad"),
                                  QStringLiteral("pluma"), QStringLiteral("xed"), QStringLiteral("featherpad"),
                                  QStringLiteral("leafpad")});
}

QStringList SplitCommandText(const QString& command) { return QProcess::splitCommand(command); }

QString CommandLineText(const QStringList& commandLine) {
    QStringList shown;
    for (const QString& argument : commandLine) {
        // An empty argument is quoted too, so that it stays visible. The argument a "b" is shown
        // as "a ""b""".
        if (argument.isEmpty() || argument.contains(QLatin1Char(' ')) || argument.contains(QLatin1Char('"'))) {
            QString quoted = argument;
            quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
            shown << QLatin1Char('"') + quoted + QLatin1Char('"');
        } else {
            shown << argument;
        }
    }
    return shown.join(QLatin1Char(' '));
}

bool OpenWithDesktop(const QUrl& url) {
    const auto openUrl = guiHooks().openUrl;
    // False as well when no openUrl hook is set; nothing is opened then.
    return url.isValid() && openUrl && openUrl(url);
}

QUrl MailToUrl(const QString& address, const QString& subject, const QString& body) {
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // Decoded mode takes the address as plain text, so a "%" in it is not read as the start of an
    // escape.
    url.setPath(address, QUrl::DecodedMode);
    QUrlQuery query;
    const auto encode = [](const QString& text) {
        return QString::fromLatin1(QUrl::toPercentEncoding(text));
    };
    // Every reserved character of the values is encoded, so a subject or body cannot add fields of its own.
    if (!subject.isEmpty()) query.addQueryItem(QStringLiteral("Subject"), encode(subject));
    if (!body.isEmpty()) query.addQueryItem(QStringLiteral("Body"), encode(body));
    // Without subject and body no query is set, so the address does not end in a bare "?".
    if (!query.isEmpty()) url.setQuery(query);
    return url;
}

namespace {
// The desktop entry xdg-mime names as the default for a MIME type; "" without xdg-mime or an answer.
QString DefaultDesktopEntry(const QString& mimeType) {
    const QString xdgMime = FindProgram(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) return QString();
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    // A failed start also makes the wait return false. The call can block for up to five seconds.
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}
}  // namespace

QString AssociatedApplication(const QString& fileName) {
    // Goes by the name alone, so the file need not exist. An unknown extension yields the default
    // type, for which the desktop is not asked.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault()) return QString();
    return DefaultDesktopEntry(type.name());
}

QString DesktopSchemeHandler(const QString& scheme) {
    return DefaultDesktopEntry(QStringLiteral("x-scheme-handler/") + scheme);
}

}  // namespace platform
