/*
 * Gathers the file operations the program needs: deleting, creating, reading, writing, copying and
 * counting lines, along with file times as text and the paths of fixed folders. The routines
 * report failure in different ways, so check each before calling: a bool, the text "0" against "",
 * a run-time error number, or a raised error in CountLines. Lookups of file times give an empty
 * text or an invalid QDateTime for a missing file. Dates follow the system's short format, while
 * times have a fixed twelve-hour form.
 */
#include "app/FileServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>
#include <QStringDecoder>
#include <cerrno>

#include "app/FileNames.h"
#include "app/FileTests.h"
#include "platform/FileReplacement.h"
#include "platform/Folders.h"
#include "platform/RuntimeErrors.h"

namespace app {
namespace {

QString timeText(const QTime& time) {
    // Hours 0 and 12 both show as 12: 00:05 gives "12:05 am", 12:00 gives "12:00 pm" and 13:05
    // gives "01:05 pm".
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(hour12, 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
}

QDateTime lastWrite(const QString& path) {
    if (path.isEmpty()) return QDateTime();
    const QFileInfo info(path);
    return info.exists() ? info.lastModified() : QDateTime();
}

}  // namespace

bool DeleteFile(const QString& path) {
    const QFileInfo info(path);
    // isFile() follows links, so the isSymLink() test is what lets a link with a missing target be
    // deleted. Removing a link leaves its target alone, and a real folder is refused.
    if (path.isEmpty() || !(info.isFile() || info.isSymLink())) return false;
    return QFile::remove(path);
}

// An existing file is emptied. Success is the empty text and failure "0", as in WriteTextFile.
QString CreateEmptyFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QStringLiteral("0");
    return QString();
}

// A line break is added after the text, so "abc" comes back from ReadTextFile as "abc\r\n".
QString WriteTextFile(const QString& path, const QString& text) {
    return platform::WriteWholeFile(path, (text + QStringLiteral("\r\n")).toUtf8()) ? QString() : QStringLiteral("0");
}

QString ReadTextFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("0");
    const QByteArray bytes = file.readAll();
    // readAll() hands back whatever it got before a failure, so the error state has to be checked
    // to tell a partial text from a whole one.
    if (file.error() != QFileDevice::NoError) return QStringLiteral("0");
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    // One invalid sequence makes the whole file be read as Latin-1. A lone byte E9 before a line
    // break is not valid UTF-8, for example, and then reads as "é".
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

long CountLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) platform::RaiseFileError(file, errno);
    long lines = 0;
    bool pending = false;      // characters after the last line break
    bool afterReturn = false;  // CR, LF and CR LF each end one line
    char buffer[65536];
    for (;;) {
        const qint64 got = file.read(buffer, sizeof buffer);
        if (got < 0) platform::RaiseFileError(file, errno);
        if (got == 0) break;
        for (qint64 i = 0; i < got; ++i) {
            const char c = buffer[i];
            // "a\r\nb" counts 1 at the CR, skips the LF, and the pending "b" makes 2. Since
            // afterReturn outlives the buffer, a CR LF split between two reads still counts once.
            if (c == '\r' || (c == '\n' && !afterReturn)) {
                ++lines;
                pending = false;
            } else if (c != '\n') {
                pending = true;
            }
            afterReturn = c == '\r';
        }
    }
    return lines + (pending ? 1 : 0);
}

bool IsFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

// The result and the error parameter carry the same number, 0 for success. The source is opened
// before the target is touched, so an unreadable source ends the copy early.
long CopyFileTrap(const QString& source, const QString& target, long& error) {
    error = 0;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        error = platform::RuntimeErrorFromFileError(in.error(), errno, source);
        return error;
    }
    platform::FileReplacement out(target, true);
    // A private file's copy is private from its first byte on (the mode of any other is set once it is whole).
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (!(in.permissions() & others)) out.setOwnerOnly();
    if (!out.open()) {
        error = out.errorNumber();
        return error;
    }
    char buffer[65536];
    for (;;) {
        const qint64 got = in.read(buffer, sizeof buffer);
        if (got < 0) {
            error = platform::RuntimeErrorFromFileError(in.error(), errno, source);
            // The replacement cannot know that reading failed, so it is told to drop the partial
            // copy.
            out.cancel();
            return error;
        }
        if (got == 0) break;
        if (!out.write(buffer, got)) {
            error = out.errorNumber();
            return error;
        }
    }
    if (!out.commit()) error = out.errorNumber();
    // This has to follow a successful commit, when the target holds the new content. Its result is
    // not looked at, so a refused mode change still returns 0.
    if (error == 0) QFile::setPermissions(target, in.permissions());
    return error;
}

// Gives bare names without their folder, in no set order, and "" when nothing matches. Hidden
// files are included.
QString ListProgramFiles(const QString& pattern) {
    QDir folder(platform::ProgramFolder());
    return folder.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted)
        .join(QLatin1Char(','));
}

QString FileDateText(const QString& path) {
    const QDateTime when = lastWrite(path);
    return when.isValid() ? QLocale::system().toString(when.date(), QLocale::ShortFormat) : QString();
}

// Both texts are set or cleared together, so no value from an earlier file stays behind.
void FileDateTimeTexts(const QString& path, QString& dateText, QString& timeText_) {
    const QDateTime when = lastWrite(path);
    if (!when.isValid()) {
        dateText.clear();
        timeText_.clear();
        return;
    }
    dateText = QLocale::system().toString(when.date(), QLocale::ShortFormat);
    timeText_ = timeText(when.time());
}

QDateTime FileCreatedTime(const QString& path) {
    if (app::FileState(path) < 1) return QDateTime();
    const QFileInfo info(path);
    const QDateTime born = info.birthTime();
    // Not every file system records a creation time; the last write stands in where it is absent.
    return born.isValid() ? born : info.lastModified();
}

QDateTime FileModifiedTime(const QString& path) {
    if (app::FileState(path) < 1) return QDateTime();
    return QFileInfo(path).lastModified();
}

// The offset is the one in force now, daylight saving included, and the division drops part hours
// towards zero: +5:30 is 19800 seconds and gives 5, -3:30 gives -3.
int UtcOffsetHours() { return QDateTime::currentDateTime().offsetFromUtc() / 3600; }

QString VolumeLabel(const QString& path) { return QStorageInfo(path).name(); }

QString ShortPathName(const QString& path) { return path; }

QString FileDialogStartPath(const QString& lastChosen, const QString& name) {
    // A name that already carries a folder is used as it stands, and lastChosen is ignored.
    if (!name.isEmpty() && (QFileInfo(name).isAbsolute() || name.contains(QLatin1Char('/')))) return name;
    QString folder;
    if (!lastChosen.isEmpty()) {
        const QFileInfo last(lastChosen);
        // The last folder is used only while it still exists; otherwise the program folder steps
        // in. With "/data/jan/a.txt" chosen last, "b.txt" gives "/data/jan/b.txt".
        if (last.isAbsolute() && last.absoluteDir().exists()) folder = last.absolutePath();
    }
    if (folder.isEmpty()) folder = platform::ProgramFolder();
    return name.isEmpty() ? folder : QDir(folder).filePath(name);
}

QString HelpFilePath() { return app::JoinPath(platform::ProgramFolder(), kHelpFileName); }

QString ExeFilePath() {
    // Qt knows the application's path only once the application object exists, so earlier calls
    // get a path built from the program folder.
    if (QCoreApplication::instance() != nullptr) return QCoreApplication::applicationFilePath();
    return app::JoinPath(platform::ProgramFolder(), QStringLiteral("orbisk"));
}

QString SystemFolder() { return platform::WindowsFolder(); }

QString WindowsFolderPath() { return platform::WindowsFolder(); }

}  // namespace app
