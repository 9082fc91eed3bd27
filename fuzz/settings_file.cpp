// A settings file's bytes: read keys, sections and section names, then write a key and read it back.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "platform/ProfileStrings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.ini"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    (void)platform::GetPrivateProfileString(QStringLiteral("SQL"), QStringLiteral("Connect"), QString(), path);
    const QStringList names = platform::GetPrivateProfileSectionNames(path);
    for (const QString& name : names.mid(0, 3)) (void)platform::GetPrivateProfileSection(name, path);
    // A name read from a line that a lone CR splits is not one a write can name: a write takes one line.
    QString section = names.isEmpty() ? QStringLiteral("Fuzz") : names.first();
    if (section.contains(u'\r') || section.contains(u'\n') || section.trimmed() != section || section.isEmpty())
        section = QStringLiteral("Fuzz");
    if (platform::WritePrivateProfileString(section, QStringLiteral("FuzzKey"), QStringLiteral("v\u00e9"), path) &&
        platform::GetPrivateProfileString(section, QStringLiteral("FuzzKey"), QString(), path) !=
            QStringLiteral("v\u00e9"))
        __builtin_trap();
    return 0;
}
