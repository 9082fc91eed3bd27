/*
 * Cuts, joins and checks path texts, and tests or creates folders on disk. The text helpers work
 * purely by the position of separators, dots and colons and never look at the file system. The
 * disk routines call opendir, stat and mkdir directly, turn errno into run-time error numbers and
 * let the user retry through a box. MakeFolderTree leans on ParentFolder to climb towards the
 * root, so a change to what that returns also changes when the climb ends.
 */
#include "app/FileNames.h"

#include <QDir>
#include <functional>
#include <QFileInfo>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

#include "app/ErrorTexts.h"
#include "app/MessageBoxes.h"
#include "platform/RuntimeErrors.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool isSeparator(QChar c) { return c == QLatin1Char('\\') || c == QLatin1Char('/'); }

// Gives -1 when neither separator occurs, which FolderOfPath and FileNameOnly test for. In a mixed
// path such as "a/b\c" the later one wins, at index 3.
int lastSeparator(const QString& path) {
    return std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
}

bool isDrive(const QString& path) {
    const bool letterColon = path.size() >= 2 && path[0].isLetter() && path[1] == QLatin1Char(':');
    return letterColon && (path.size() == 2 || (path.size() == 3 && isSeparator(path[2])));
}

// Unlike isDrive, this refuses a bare "C:". MakeFolderTree still stops there, because ParentFolder
// gives "C:" back unchanged.
bool isRoot(const QString& path) {
    return path == QLatin1String("/") || path == QLatin1String("\\") ||
           (path.size() == 3 && path[1] == QLatin1Char(':') && isSeparator(path[2]));
}

}  // namespace

namespace app {

QString JoinPath(const QString& folder, const QString& name) {
    // The empty test must come first, as back() needs at least one character. An empty folder
    // still gets the separator, so "" with "a.txt" gives "/a.txt".
    if (!folder.isEmpty() && isSeparator(folder.back())) return folder + name;
    return folder + QLatin1Char('/') + name;
}

QString FolderOfPath(const QString& path) {
    const int at = lastSeparator(path);
    return at < 0 ? QString() : path.left(at + 1);
}

QString FileNameOnly(const QString& path) {
    const int at = lastSeparator(path);
    return at < 0 ? path : path.mid(at + 1);
}

// "C:\data\old\" gives "C:\data\", and "C:\data" gives "C:\". A name without separator or colon,
// and "/" itself, end up as "", which MakeFolderTree takes as having no parent.
QString ParentFolder(const QString& path) {
    QString parent = path;
    if (!parent.isEmpty() && isSeparator(parent.back())) parent.chop(1);
    while (!parent.isEmpty() && !isSeparator(parent.back()) && parent.back() != QLatin1Char(':')) parent.chop(1);
    return parent;
}

QString FileExtensionText(const QString& fileName) {
    if (fileName.isEmpty()) return QString();
    // A name without a dot gives "." alone. The last dot of the whole text counts, so pass a bare
    // file name: a dotted folder in front would be picked up instead.
    return QLatin1Char('.') + TextAfterLast(fileName, QLatin1Char('.'));
}

QString TextAfterLast(const QString& text, QChar character) {
    const int at = text.lastIndexOf(character);
    return at < 0 ? QString() : text.mid(at + 1);
}

QString TextBeforeSpacedDash(const QString& text) {
    const int at = text.indexOf(QLatin1String(" - "));
    return at < 0 ? text : text.left(at);
}

QString CurrentFolderName(const QString& name) {
    // The size test keeps a bare "C:" unchanged and makes name[2] readable.
    if (name.size() > 2 && name[1] == u':' && name[0].isLetter() && name[2] != u'\\' && name[2] != u'/')
        return name.mid(2);
    return name;
}

// Separators are replaced too, so this suits a single name and not a path: "a/b:c" becomes
// "a_b_c". The length stays the same.
QString SafeFileName(const QString& text) {
    static const QString forbidden = QStringLiteral("\\:*?/|<>\"");
    QString safe = text;
    for (QChar& c : safe)
        if (forbidden.contains(c)) c = QLatin1Char('_');
    return safe;
}

bool IsValidFileName(const QString& text) {
    // "/" is this system's own folder separator, so it is walked as one rather than refused.
    static const QString forbidden = QStringLiteral(" *?[]|<>+=;,\"");
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (forbidden.contains(c)) return false;
    int count = 0;        // characters of the current name part (or of its extension)
    bool inExtension = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Past the end this is a null character, which matches neither a separator nor a dot, so a
        // path may end in a separator.
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (c == QLatin1Char(':')) {
            const QChar first = text[0].toUpper();
            if (i != 1 || next == QLatin1Char('.') || first < QLatin1Char('A') || first > QLatin1Char('Z'))
                return false;
            count = 0;
            inExtension = false;
        } else if (isSeparator(c)) {
            if (isSeparator(next) || next == QLatin1Char('.')) return false;
            count = 0;
            inExtension = false;
        } else if (c == QLatin1Char('.')) {
            // A second dot in the same name part is refused here, so "a.b.c" and ".." fail. Colons
            // and separators reset inExtension, which gives each folder name an extension of its
            // own.
            if (i == 0 || inExtension) return false;
            inExtension = true;
            count = 0;
        } else {
            ++count;
            // In "report.text" the dot sets count back to 0 and the last "t" raises it to 4, which
            // fails; "report.txt" stops at 3. The part before the dot has no length limit.
            if (inExtension && count > 3) return false;
        }
    }
    return true;
}

namespace {

QString folderMessage(const QString& path, long number) {
    return QStringLiteral("Folder ") + kCrLf + path + kCrLf + QStringLiteral("could not be created.") + kCrLf +
           platform::RuntimeErrorDescription(number);
}

// The error of listing a path as the directory listing sees it: a folder is opened, a file or pattern needs its
// folder to be there.
long listingError(const QString& path) {
    QString folder = path;
    const QFileInfo info(path);
    // A file that does not exist still gives 0 when its folder can be opened, because only the
    // folder is tried.
    if (!info.isDir()) {
        folder = app::FolderOfPath(path);
        // A bare file name has no folder part, so the current folder is opened.
        if (folder.isEmpty()) folder = QStringLiteral(".");
    }
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (dir == nullptr) {
        const int error = errno;
        return error == ENOENT ? long(platform::kErrPathNotFound) : platform::RuntimeErrorFromErrno(error, folder);
    }
    ::closedir(dir);
    return 0;
}

long folderError(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        const int error = errno;
        return error == ENOENT || error == ENOTDIR ? long(platform::kErrPathNotFound)
                                                   : platform::RuntimeErrorFromErrno(error, path);
    }
    // Something that exists but is no folder, such as a plain file, counts as path not found.
    return S_ISDIR(status.st_mode) ? 0 : long(platform::kErrPathNotFound);
}

// The attempt runs afresh after each Retry, so it must read the disk again and not return a
// remembered result. On Cancel the last error number goes back to the caller.
long askUntilSettled(const std::function<long()>& attempt) {
    for (;;) {
        const long number = attempt();
        if (number == 0 || number == platform::kErrPathFileAccess || number == platform::kErrPathNotFound)
            return number;
        if (app::RetryCancelBox(app::RunTimeErrorText(int16_t(number))) != 1) return number;
    }
}

}  // namespace

QString FullFolderPath(const QString& path) {
    // The path keeps its case: names on this system's file systems differ by case. Drives have no current folder
    // of their own here; a relative path is taken from the one current folder.
    QString folder = path;
    // An empty path becomes the current folder with a separator, so back() below has a character
    // to read.
    if (folder.isEmpty() || !isSeparator(folder.front())) folder = app::JoinPath(QDir::currentPath(), path);
    if (!isSeparator(folder.back())) folder += QLatin1Char('/');
    return folder;
}

// Tries the folder itself first and climbs only when the path is not found. With only "/a"
// present, "/a/b/c" fails, the recursive call makes "/a/b/", and the loop then tries "/a/b/c"
// again.
void MakeFolderTree(const QString& path, bool& failed) {
    for (;;) {
        const QByteArray native = QFile::encodeName(path);
        if (::mkdir(native.constData(), 0777) == 0) return;
        const int error = errno;
        // Only a folder counts as made; a file of that name goes on to the error handling.
        if (error == EEXIST && QFileInfo(path).isDir()) return;
        const long number = error == ENOENT || error == ENOTDIR ? long(platform::kErrPathNotFound)
                                                                : platform::RuntimeErrorFromErrno(error, path);
        if (number == platform::kErrPathNotFound) {
            const QString parent = app::ParentFolder(path);
            // Ends the climb where no shorter parent is left: at a root, at a relative name
            // without separator (parent ""), or at "C:" (parent equal to the path).
            if (isRoot(path) || parent.isEmpty() || parent == path) {
                app::InfoBox(folderMessage(path, number));
                failed = true;
                return;
            }
            // The parent gets its own flag because failed may already be true from an earlier
            // call, which would look like a failure of this parent.
            bool parentFailed = false;
            MakeFolderTree(parent, parentFailed);
            // The call for the parent has already shown its box, so the outer levels stop without
            // another one.
            if (parentFailed) {
                failed = true;
                return;
            }
            continue;
        }
        if (app::RetryCancelBox(folderMessage(path, number)) != 1) {
            failed = true;
            return;
        }
    }
}

long CheckPathAccess(const QString& path) {
    return askUntilSettled([&] { return listingError(path); });
}

long CheckFolderExists(const QString& path) {
    // A drive passes without any look at the disk.
    if (isDrive(path)) return 0;
    return askUntilSettled([&] { return folderError(path); });
}

}  // namespace app
