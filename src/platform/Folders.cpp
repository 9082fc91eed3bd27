#include "platform/Folders.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QStandardPaths>

namespace platform {
namespace {

// Settings are read many times in every report run; these caches keep the folder look-ups from costing a
// directory creation and a directory listing each time.
QMutex cacheLock;

QString ensureFolder(const char* envName, QStandardPaths::StandardLocation fallback) {
    QString path = qEnvironmentVariable(envName);
    if (path.isEmpty()) path = QStandardPaths::writableLocation(fallback) + QStringLiteral("/orbisk");
    path = QDir::cleanPath(QDir(path).absolutePath());
    static QSet<QString> ensured;
    QMutexLocker lock(&cacheLock);
    if (!ensured.contains(path)) {
        QDir().mkpath(path);
        ensured.insert(path);
    }
    return path;
}

// A folder's file names as listed at a time, kept while the folder's modification time stays the same. A listing
// taken within two seconds of that time is not trusted: a file added in the same clock tick would not move it.
struct Listing {
    QDateTime modified;
    QStringList entries;
    bool trusted = false;
};

QStringList folderEntries(const QString& folder) {
    static QHash<QString, Listing> listings;
    const QDateTime modified = QFileInfo(folder).lastModified();
    QMutexLocker lock(&cacheLock);
    auto it = listings.find(folder);
    if (it != listings.end() && it->trusted && it->modified == modified) return it->entries;
    Listing fresh;
    fresh.modified = modified;
    fresh.entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    fresh.trusted = modified.isValid() && modified.msecsTo(QDateTime::currentDateTime()) > 2000;
    listings.insert(folder, fresh);
    return fresh.entries;
}

}  // namespace

QString ProgramFolder() { return ensureFolder("ORBISK_HOME", QStandardPaths::GenericDataLocation); }

QString WindowsFolder() { return ensureFolder("ORBISK_WINDIR", QStandardPaths::GenericConfigLocation); }

QString FileInFolder(const QString& folder, const QString& fileName) {
    QDir dir(folder);
    const QString exact = dir.filePath(fileName);
    if (fileName.contains(QLatin1Char('/')) || QFileInfo::exists(exact)) return exact;
    for (const QString& entry : folderEntries(dir.absolutePath()))
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0) {
            const QString found = dir.filePath(entry);
            if (QFileInfo::exists(found)) return found;
        }
    return exact;
}

}  // namespace platform
