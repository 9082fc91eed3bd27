#include "platform/Folders.h"

#include "platform/ReadCacheScope.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStandardPaths>

#include <sys/stat.h>
#include <ctime>

namespace platform {
namespace {

// Settings are read many times in every report run; these caches keep the folder look-ups from costing a
// directory creation and a directory listing each time.
QMutex cacheLock;

QString ensureFolder(const char* envName, QStandardPaths::StandardLocation fallback) {
    QString path = qEnvironmentVariable(envName);
    if (path.isEmpty()) path = QStandardPaths::writableLocation(fallback) + QStringLiteral("/orbisk");
    // The setting as given -> the folder made of it (the setting can change while the program runs, in tests); a
    // relative setting depends on the working folder and is resolved each time.
    static QHash<QString, QString> ensured;
    QMutexLocker lock(&cacheLock);
    if (const auto found = ensured.constFind(path); found != ensured.cend()) return *found;
    const QString folder = QDir::cleanPath(QDir(path).absolutePath());
    QDir().mkpath(folder);
    if (QDir::isAbsolutePath(path)) ensured.insert(path, folder);
    return folder;
}

// A folder's file names as listed at a time, kept while the folder's stamp stays the same. A listing of a folder
// changed within the last two seconds is not trusted: a file added in the same clock tick would not move it.
struct Listing {
    FileStamp stamp;
    QStringList entries;
    bool trusted = false;
};

QStringList folderEntries(const QString& folder) {
    static QHash<QString, Listing> listings;
    const FileStamp stamp = StatFile(folder);
    if (!stamp.exists) return {};
    QMutexLocker lock(&cacheLock);
    auto it = listings.find(folder);
    if (it != listings.end() && it->trusted && it->stamp == stamp) return it->entries;
    Listing fresh;
    fresh.stamp = stamp;
    fresh.entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    fresh.trusted = StampSettled(stamp);
    listings.insert(folder, fresh);
    return fresh.entries;
}

// A file of the folder found without regard to case, else the name joined as given.
QString findInFolder(const QString& folder, const QString& fileName) {
    QDir dir(folder);
    const QString exact = dir.filePath(fileName);
    if (fileName.contains(QLatin1Char('/')) || StatFile(exact).exists) return exact;
    for (const QString& entry : folderEntries(dir.absolutePath()))
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0) {
            const QString found = dir.filePath(entry);
            if (StatFile(found).exists) return found;
        }
    return exact;
}

}  // namespace

QString ProgramFolder() { return ensureFolder("ORBISK_HOME", QStandardPaths::GenericDataLocation); }

QString WindowsFolder() { return ensureFolder("ORBISK_WINDIR", QStandardPaths::GenericConfigLocation); }

QString FileInFolder(const QString& folder, const QString& fileName) {
    // Within one report run a name is looked up once.
    static QHash<QString, QString> foundInRun;
    static quint64 foundRun = 0;
    const quint64 run = ReadCacheScope::run();
    QString key;
    if (run != 0) {
        key = folder + QLatin1Char('\n') + fileName;
        QMutexLocker lock(&cacheLock);
        if (foundRun != run) {
            foundInRun.clear();
            foundRun = run;
        }
        if (const auto found = foundInRun.constFind(key); found != foundInRun.cend()) return *found;
    }
    const QString path = findInFolder(folder, fileName);
    if (run != 0) {
        QMutexLocker lock(&cacheLock);
        if (foundRun == run) foundInRun.insert(key, path);
    }
    return path;
}

FileStamp StatFile(const QString& path) {
    FileStamp stamp;
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return stamp;
    stamp.exists = true;
    stamp.isDir = S_ISDIR(st.st_mode);
    stamp.isRegular = S_ISREG(st.st_mode);
    stamp.size = qint64(st.st_size);
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000LL + qint64(st.st_mtim.tv_nsec);
    stamp.inode = quint64(st.st_ino);
    stamp.changedNs = qint64(st.st_ctim.tv_sec) * 1000000000LL + qint64(st.st_ctim.tv_nsec);
    return stamp;
}

bool StampSettled(const FileStamp& stamp) {
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    const qint64 nowNs = qint64(now.tv_sec) * 1000000000LL + qint64(now.tv_nsec);
    return stamp.exists && nowNs - qMax(stamp.modifiedNs, stamp.changedNs) > 2000000000LL;
}

}  // namespace platform
