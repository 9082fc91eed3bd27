#pragma once
// Profile strings: our own INI engine with the semantics the suite's settings files rely on.
//  - sections and keys match without regard to case; the first match wins;
//  - a missing key gives the caller's default; values are cut at the caller's buffer size
//    (buffer size - 1 characters) and have their surrounding blanks trimmed; no escaping of any kind;
//  - writing keeps every other line, comment, blank line and the file's line ending (CR LF or LF) as it was; the
//    written key's line becomes "key=value" (the key as the line spells it, the value as given);
//    a missing file or section is created on write (files are written atomically);
//  - a null key deletes the section, a null value deletes the key.
// Files are opened, read or written, and closed within each call. A file that is no settings file (not a plain file,
// or larger than kMaxSettingsFileBytes) reads as a missing one and is never written (SettingsFileReadable).
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

struct FileStamp;  // platform/Folders.h

// The largest settings file read: far above any real one (the largest the program writes are a few kilobytes).
constexpr qint64 kMaxSettingsFileBytes = 1024 * 1024;
// Whether a settings file may be read: true when it is missing, a folder (which its writers and section readers fail
// on with their own boxes; the key readers name it as below) or a plain file (after following links) of at most
// kMaxSettingsFileBytes. Otherwise (a pipe, a device, a huge file) false, and the first time in the program a box
// names the file and says that its
// settings are not read (the defaults apply, as for a missing file) and that nothing is saved into it: a pipe would
// hang the program, a device or a huge file fill its memory.
bool SettingsFileReadable(const QString& path);
bool SettingsFileReadable(const QString& path, const FileStamp& stamp);  // with the stamp the caller took
// As SettingsFileReadable for the readers of keys and section names, which would otherwise read a folder or a loop
// of links as a missing file, the defaults without a word: those are named in the same box too, and so is a plain
// file these readers then fail to read (no read permission: "cannot be read: Permission denied").
bool SettingsFileReadableForKeys(const QString& path, const FileStamp& stamp);

QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                const QString& fileName, int bufferSize = 255);
int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue, const QString& fileName);
// Returns false when the file cannot be written (the caller decides what to show).
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& fileName);
// All "key=value" lines of a section in file order (comments left out), or empty when the section is missing.
QStringList GetPrivateProfileSection(const QString& section, const QString& fileName);
// Replaces the section's lines with the given "key=value" lines, creating the section when missing.
bool WritePrivateProfileSection(const QString& section, const QStringList& lines, const QString& fileName);
// Section names in file order.
QStringList GetPrivateProfileSectionNames(const QString& fileName);

// The settings writes that fail while a scope lives (the innermost one counts), each file once with its first
// error: for a caller that writes many settings together and tells of their failures once, as the program's end
// does. A write fails alike (false) with or without a scope.
class FailedSettingsWrites {
public:
    struct Failure {
        QString path;
        long number = 0;      // the run-time error number (platform/RuntimeErrors.h): 61 a full disk, 70 no access
        QString description;  // its text ("Disk full")
    };
    FailedSettingsWrites();
    ~FailedSettingsWrites();
    FailedSettingsWrites(const FailedSettingsWrites&) = delete;
    FailedSettingsWrites& operator=(const FailedSettingsWrites&) = delete;
    // In the order the files failed.
    const QList<Failure>& failures() const { return failures_; }
    bool empty() const { return failures_.isEmpty(); }
    // Called by the writes: notes a failure in the innermost scope, if one lives.
    static void note(const QString& path, long number, const QString& description);

private:
    FailedSettingsWrites* outer_;
    QList<Failure> failures_;
};

// Settings written together: while a batch lives, the writes made on its thread change the files' text in memory
// only, and the reads on that thread see them; each file is then replaced once, when the batch commits (or goes).
// An interruption leaves each file as it was before the batch or as the batch leaves it, never half of it. A write
// that fails at once (a folder, a file that may not be written) fails as without a batch; a replacement that fails
// at the commit is noted (FailedSettingsWrites) and Commit returns false. A batch inside another joins it.
class SettingsWriteBatch {
public:
    SettingsWriteBatch();
    ~SettingsWriteBatch();
    SettingsWriteBatch(const SettingsWriteBatch&) = delete;
    SettingsWriteBatch& operator=(const SettingsWriteBatch&) = delete;
    // Replaces each file written; true when every one was replaced (or nothing was written).
    bool Commit();

private:
    bool joined_ = false;
};

// Every settings file read or written through the calls above since the program started (missing ones included),
// by the path ProfileFilePath gave: the files a report must never be written over.
QStringList SettingsFilesInUse();
// The file a profile call works on: a name without a folder lies in the Windows folder (found without regard to
// case), any other path is used as given.
QString ProfileFilePath(const QString& fileName);
// Text of a settings file's bytes as the calls above read it: a leading UTF-8 byte-order mark is skipped; bytes
// that are valid UTF-8 are read as UTF-8, anything else as the Windows "ANSI" code page 1252 (Latin-1 plus the
// printable characters Windows puts at 0x80-0x9F), so files made on Windows read without loss.
QString DecodeProfileText(const QByteArray& bytes);

}  // namespace platform
