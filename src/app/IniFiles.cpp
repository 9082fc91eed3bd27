#include "app/IniFiles.h"

#include "app/CommonArea.h"
#include "platform/ErrorBox.h"
#include "platform/ProfileStrings.h"
#include "platform/UiService.h"

#include <QFile>
#include <QFileInfo>

namespace app::settings {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString trimRightBlanks(QString text) {
    while (!text.isEmpty() && text.back() == u' ') text.chop(1);
    return text;
}

QStringList splitEntries(const QString& entries) {
    QStringList list;
    for (const QString& entry : entries.split(QChar(u'\0'))) {
        if (entry.isEmpty()) break;  // an empty entry ends the list
        list.append(entry);
    }
    return list;
}

// One check after every checked write: the box once per series of failures.
int checkWrite(int result, const QString& file, const QString& displayName, int& errorFlag) {
    if (result) {
        errorFlag = 0;
    } else if (errorFlag != -1) {
        IniWriteErrorBox(file, displayName);
        errorFlag = -1;
    }
    return result;
}

}  // namespace

int GetIniString(const QString& section, const QString& key, QString& buffer, int bufferSize, const QString& file) {
    buffer = platform::GetPrivateProfileString(section, key, QString(), file, bufferSize);
    return static_cast<int>(buffer.size());
}

QString ReadIniDefault(const QString& section, const QString& key, const QString& defaultValue, const QString& file) {
    QString buffer;
    if (GetIniString(section, key, buffer, 8192, file) == 0) return defaultValue;
    return trimRightBlanks(buffer);
}

int WriteIniKey(const QString& section, const QString& key, const QString& value, const QString& file) {
    return platform::WritePrivateProfileString(section, key, value, file) ? 1 : 0;
}

int WriteIniChecked(const QString& section, const QString& key, const QString& value, const QString& file,
                    const QString& displayName, int& errorFlag) {
    return checkWrite(WriteIniKey(section, key, value, file), file, displayName, errorFlag);
}

int ReadIniSection(const QString& section, QString& buffer, int bufferSize, const QString& file) {
    buffer.clear();
    if (bufferSize <= 2) return 0;
    const QStringList entries = platform::GetPrivateProfileSection(section, file);
    for (const QString& entry : entries) buffer += entry + QChar(u'\0');
    if (buffer.size() + 1 <= bufferSize) return static_cast<int>(buffer.size());
    buffer.truncate(bufferSize - 2);
    return bufferSize - 2;
}

int WriteIniSection(const QString& section, const QString& entries, const QString& file) {
    if (entries.isNull()) return WriteIniKey(section, QString(), QString(), file);
    return platform::WritePrivateProfileSection(section, splitEntries(entries), file) ? 1 : 0;
}

int WriteIniSectionChecked(const QString& section, const QString& entries, const QString& file,
                           const QString& displayName, int& errorFlag) {
    return checkWrite(WriteIniSection(section, entries, file), file, displayName, errorFlag);
}

int WriteIniSection(const QString& section, const QString& entries, const QString& file, const QString& displayName,
                    int& errorFlag) {
    return WriteIniSectionChecked(section, entries, file, displayName, errorFlag);
}

int ClearIniSection(const QString& section, const QString& file) {
    return WriteIniSection(section, QStringLiteral(""), file);
}

// The section goes with its heading: an empty heading left behind would still be listed among a file's sections
// (a deleted blend or custom report would stay in the lists that read them).
int DeleteIniSection(const QString& section, const QString& file, const QString& displayName, int& errorFlag) {
    return checkWrite(WriteIniKey(section, QString(), QString(), file), file, displayName, errorFlag);
}

int CopyIniSection(const QString& sourceSection, const QString& targetSection, const QString& file) {
    QString buffer;
    const int count = ReadIniSection(sourceSection, buffer, 32767, file);
    return WriteIniSection(targetSection, buffer.left(count), file);
}

void ReadIniSectionText(const QString& section, QString& text, int /*unused*/, const QString& file) {
    text.clear();
    const QString path = platform::ProfileFilePath(file);
    if (path.isEmpty() || !QFileInfo::exists(path)) return;  // no file, no settings: as every profile read
    if (!platform::SettingsFileReadable(path)) return;       // a pipe, a device or a huge file: as a missing one
    platform::StepRunner runner = platform::StepRunner::withContext(
        QStringLiteral("reading Ini file: ") + file + QStringLiteral(" for section: ") + section);
    QFile in(path);
    QByteArray bytes;
    if (!runner.step(
            [&] {
                if (!in.open(QIODevice::ReadOnly)) throw platform::RuntimeError(75, QStringLiteral("Path/File access error"));
            },
            platform::StepRunner::NoIgnore))
        return;
    if (!runner.step(
            [&] {
                bytes = in.readAll();
                if (in.error() != QFileDevice::NoError)
                    throw platform::RuntimeError(57, QStringLiteral("Device I/O error"));
            },
            platform::StepRunner::NoIgnore))
        return;
    in.close();

    const QString heading = u'[' + section + u']';
    QStringList lines = platform::DecodeProfileText(bytes).split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();  // the file's last line ending
    bool inSection = false;
    for (QString line : lines) {
        if (line.endsWith(u'\r')) line.chop(1);
        if (!inSection) {
            // A heading matches in any case, as the key and section reads of the same file find it.
            inSection = line.trimmed().compare(heading, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (line.trimmed().startsWith(u'[')) break;
        text += line + QChar(u'\0');
    }
}

int GetWinIniString(const QString& section, const QString& key, QString& buffer, int bufferSize) {
    return GetIniString(section, key, buffer, bufferSize, QStringLiteral("WIN.INI"));
}

bool RegistryKeyExists(const QString& /*keyPath*/) { return false; }

QString IniWriteErrorText(const QString& file, const QString& displayName) {
    const QString name = displayName.trimmed();
    const QString head = (name.isEmpty() ? QStringLiteral("Error writing to ") : name + u' ') + QStringLiteral("file:");
    // A name holding a NUL (a family or entity so named in books made elsewhere names its settings file) is no file
    // name at all: no permission would let it be written. The NUL is shown as the runner shows it.
    if (file.contains(QChar(u'\0')))
        return head + kCrLf + QString(file).replace(QChar(u'\0'), QStringLiteral("\\x00")) + kCrLf +
               QStringLiteral("Changes were not saved.") + kCrLf + kCrLf +
               QStringLiteral("The name holds a NUL character, which no file name can hold.");
    return head + kCrLf + file + kCrLf + QStringLiteral("Changes were not saved.") + kCrLf + kCrLf +
           QStringLiteral("Verify file is not read only or") + kCrLf +
           QStringLiteral("you have permission to write to this file and folder.");
}

void IniWriteErrorBox(const QString& file, const QString& displayName) {
    platform::MessageBoxRequest request;
    request.text = IniWriteErrorText(file, displayName);
    request.title = GLOBAL.sTitle;
    request.buttons = platform::MB_OK;
    request.icon = platform::MB_ICONNONE;  // a plain box, as the suite's other programs show it
    platform::ui().messageBox(request);
}

}  // namespace app::settings
