#include "report/ProgramFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <vector>

#include "app/CommonArea.h"
#include "db/BooksPagesCheck.h"
#include "platform/ConnectString.h"
#include "platform/Folders.h"
#include "platform/ProfileStrings.h"
#include "platform/UiService.h"

namespace report {
namespace {

// A file as the file system knows it: its device and inode when it exists, and the folder it is in (links followed)
// with the name it is given there.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    QString folder;  // canonical; empty when the folder does not exist
    QString name;
};

FileIdentity Identify(const QString& path) {
    FileIdentity id;
    const QFileInfo info(path);
    struct stat st {};
    if (::stat(QFile::encodeName(info.absoluteFilePath()).constData(), &st) == 0 && !S_ISDIR(st.st_mode)) {
        id.exists = true;
        id.device = st.st_dev;
        id.inode = st.st_ino;
    }
    id.folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    id.name = info.fileName();
    return id;
}

struct KnownFile {
    QString path;
    const char* role;
    bool anyCase;  // looked up by the program without regard to case
};

bool SameFile(const FileIdentity& target, const KnownFile& known) {
    const FileIdentity other = Identify(known.path);
    if (target.exists && other.exists && target.device == other.device && target.inode == other.inode) return true;
    // Where either is missing, the one a later look-up of that name would find.
    if (target.folder.isEmpty() || target.folder != other.folder) return false;
    return target.name.compare(other.name, known.anyCase ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

// The books' file on SQLite: the open connection's file, else the file the connect string names (relative to the
// program folder, as the connection takes it). Empty on the servers.
QString BooksFile() {
    const auto& sql = GLOBAL.SQL;
    if (sql.DBConnection.exists()) {
        if (sql.DBConnection.dialect().backend() != platform::Backend::Access) return QString();
        return sql.DBConnection.defaultDatabase();
    }
    if (sql.SqlSettings.sConnect.isEmpty() || sql.SqlSettings.sDBType == QLatin1String("MYSQL") ||
        sql.SqlSettings.sDBType == QLatin1String("MSSQL"))
        return QString();
    const QString file =
        platform::ConnectString(sql.SqlSettings.sConnect).value({QStringLiteral("Data Source"), QStringLiteral("DBQ")});
    if (file.isEmpty() || QDir::isAbsolutePath(file)) return file;
    return QDir(platform::ProgramFolder()).filePath(file);
}

std::vector<KnownFile> KnownFiles(const QStringList& alsoRead) {
    std::vector<KnownFile> files;
    if (const QString books = BooksFile(); !books.isEmpty()) {
        files.push_back({books, "the books", false});
        // SQLite's journal and write-ahead files and the entity locks' file beside the books.
        for (const char* tail : {"-journal", "-wal", "-shm", ".locks"})
            files.push_back({books + QLatin1String(tail), "a file of the books", false});
    }
    const QString settings = GLOBAL.SQL.sSqlIniPath.isEmpty() ? platform::ProgramFile(QStringLiteral("qxsql.ini"))
                                                              : GLOBAL.SQL.sSqlIniPath;
    files.push_back({settings, "the connection settings", true});
    const struct {
        const char* name;
        const char* role;
    } programFolder[] = {
        {"ob090.ini", "a settings file"},
        {"QX.INI", "a settings file"},
        {"qxroi.ini", "a settings file"},
        {"userroi.ini", "a settings file"},
        {"Userprofile.ini", "the user profiles"},
        {"qxu2.dat", "the user profiles"},
        {"qxu2.bak", "the user profiles"},
        {"master_securities.mdb", "a securities reference database"},
        {"user_securities.mdb", "a securities reference database"},
        {"SYM2.PRN", "a file the program reads"},
        {"PAE2.DAT", "a file the program reads"},
        {"books_checked.txt", "the program's record of checked books"},
        {db::kBooksFactsFileName, "the program's record of checked books"},
    };
    for (const auto& f : programFolder)
        files.push_back({platform::ProgramFile(QLatin1String(f.name)), f.role, true});
    for (const char* name : {"QXWIN.INI", "WIN.INI", "SYSTEM.INI"})
        files.push_back({platform::WindowsFile(QLatin1String(name)), "a settings file", true});
    for (const QString& file : platform::SettingsFilesInUse()) files.push_back({file, "a settings file", true});
    for (const QString& file : alsoRead)
        if (!file.isEmpty()) files.push_back({file, "a file this run reads", false});
    return files;
}

}  // namespace

QString ProgramFileRole(const QString& path, const QStringList& alsoRead) {
    if (path.isEmpty()) return QString();
    const FileIdentity target = Identify(path);
    for (const KnownFile& known : KnownFiles(alsoRead))
        if (SameFile(target, known)) return QLatin1String(known.role);
    // The settings of every family and entity (.opt) and their qualifier tables (.aqt) lie in the program folder.
    const QString suffix = QFileInfo(target.name).suffix();
    if (!target.folder.isEmpty() && target.folder == QFileInfo(platform::ProgramFolder()).canonicalFilePath() &&
        (suffix.compare(QLatin1String("opt"), Qt::CaseInsensitive) == 0 ||
         suffix.compare(QLatin1String("aqt"), Qt::CaseInsensitive) == 0))
        return QStringLiteral("a settings file");
    return QString();
}

bool RefuseReportOverProgramFile(const QString& path) {
    const QString role = ProgramFileRole(path);
    if (role.isEmpty()) return false;
    const QString crlf = QStringLiteral("\r\n");
    platform::MessageBoxRequest box;
    box.text = QStringLiteral("The report was not saved:") + crlf + QStringLiteral("     ") + path + crlf +
               QStringLiteral("is ") + role + QStringLiteral(" of ") + GLOBAL.sTitle + QStringLiteral(".") + crlf +
               crlf + QStringLiteral("A report is never saved over a file the program reads. Choose another name.");
    box.title = GLOBAL.sTitle;
    box.icon = platform::MB_ICONEXCLAMATION;
    platform::ui().messageBox(box);
    return true;
}

}  // namespace report
