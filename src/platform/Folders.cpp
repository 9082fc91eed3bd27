#include "platform/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {
namespace {

QString ensureFolder(const char* envName, QStandardPaths::StandardLocation fallback) {
    QString path = qEnvironmentVariable(envName);
    if (path.isEmpty()) path = QStandardPaths::writableLocation(fallback) + QStringLiteral("/orbisk");
    path = QDir::cleanPath(QDir(path).absolutePath());
    QDir().mkpath(path);
    return path;
}

}  // namespace

QString ProgramFolder() { return ensureFolder("ORBISK_HOME", QStandardPaths::GenericDataLocation); }

QString WindowsFolder() { return ensureFolder("ORBISK_WINDIR", QStandardPaths::GenericConfigLocation); }

QString FileInFolder(const QString& folder, const QString& fileName) {
    QDir dir(folder);
    const QString exact = dir.filePath(fileName);
    if (fileName.contains(QLatin1Char('/')) || QFileInfo::exists(exact)) return exact;
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries)
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return exact;
}

}  // namespace platform
