#include "platform/ProfileStrings.h"

#include "platform/FileReplacement.h"
#include "platform/Folders.h"
#include "platform/ReadCacheScope.h"
#include "platform/RuntimeErrors.h"
#include "platform/UiService.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QThread>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <utility>

// A settings file is kept as its lines of raw bytes. A call decodes them to find sections and keys, changes only
// the lines it must, and writes the bytes of every other line back untouched, so comments, blank lines, key order,
// the byte-order mark, the encoding and each line's own ending survive a write exactly.
//
// Encoding: a file that is valid UTF-8 (with or without a byte-order mark) is read and extended as UTF-8; any
// other file is a Windows "ANSI" file and is read and extended as code page 1252. A value that code page 1252
// cannot hold is not degraded to "?": the file is then rewritten as UTF-8 with the same text.

namespace platform {
namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// Code page 1252 at 0x80-0x9F; the five unassigned bytes keep their Latin-1 (C1) code points so they round-trip.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D,
    0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A,
    0x0153, 0x009D, 0x017E, 0x0178};

QString decodeCp1252(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        text[i] = (b >= 0x80 && b < 0xA0) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

std::optional<QByteArray> encodeCp1252(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes.append(static_cast<char>(u));
            continue;
        }
        int found = -1;
        for (int k = 0; k < 32 && found < 0; ++k)
            if (kCp1252High[k] == u) found = k;
        if (found < 0) return std::nullopt;
        bytes.append(static_cast<char>(0x80 + found));
    }
    return bytes;
}

bool isValidUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString unused = decoder(bytes);
    return !decoder.hasError();
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f';
}

QString trimBlanks(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

QString cutAtNul(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

// What a caller writes is one line: it ends at the first NUL, CR or LF.
QString oneLine(const QString& text) {
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'\0' && text[end] != u'\r' && text[end] != u'\n') ++end;
    return text.left(end);
}

enum class Kind { Blank, Comment, Section, Key };

struct Line {
    QByteArray raw;   // bytes without the line ending
    QByteArray eol;   // "\r\n", "\n" or "" (last line without an ending)
    QString text;     // decoded text
    bool changed = false;
};

struct Parsed {
    Kind kind = Kind::Blank;
    QString name;   // section name or key
    QString value;  // value of a key line (empty for a line without "=")
};

Parsed parse(const QString& lineText) {
    const QString t = trimBlanks(cutAtNul(lineText));
    Parsed p;
    if (t.isEmpty()) return p;
    if (t.startsWith(u';')) {
        p.kind = Kind::Comment;
        return p;
    }
    if (t.startsWith(u'[')) {
        const qsizetype close = t.indexOf(u']');
        if (close > 0) {
            p.kind = Kind::Section;
            p.name = trimBlanks(t.mid(1, close - 1));
            return p;
        }
    }
    p.kind = Kind::Key;
    const qsizetype eq = t.indexOf(u'=');
    if (eq < 0) {
        p.name = t;  // a line without "=" is a key with an empty value
    } else {
        p.name = trimBlanks(t.left(eq));
        p.value = trimBlanks(t.mid(eq + 1));
    }
    return p;
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Section and key names as the look-ups compare them.
QString folded(const QString& name) { return name.toCaseFolded(); }

// Where each section is, made in one pass over a file read and kept with it, so that a read costs a look-up and a
// walk over one section, not over the file: a large settings file is read many times at start and exit.
struct LineIndex {
    QHash<QString, qsizetype> sections;       // folded name -> the line of its first header
    QHash<qsizetype, qsizetype> sectionEnds;  // header line -> one past its section's last line
    QStringList sectionNames;                 // first spelling of each name, in file order
};

// True when the line may be a section header (its first character other than a blank is "["): the others need
// no parse to be passed over.
bool mayBeHeader(const QString& text) {
    for (const QChar c : text) {
        if (isBlank(c)) continue;
        return c == u'[';
    }
    return false;
}

struct Document;
void rememberWritten(const Document& document);
// The batch of this thread, if one lives (SettingsWriteBatch): the document of a path written in it, and keeping one.
const Document* batchDocument(const QString& path);
bool keepInBatch(const Document& document);

struct Document {
    QString path;
    bool existed = false;
    bool refused = false;  // there, but no settings file that may be read (SettingsFileReadable)
    QString readError;     // why a file that is there could not be read ("Permission denied"), after read()
    QByteArray original;
    QByteArray bom;
    bool utf8 = true;
    QByteArray newline = "\r\n";
    QList<Line> lines;
    std::shared_ptr<const LineIndex> index;  // of the lines as read; dropped by every change

    void buildIndex() {
        auto built = std::make_shared<LineIndex>();
        qsizetype header = -1;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (!mayBeHeader(lines[i].text)) continue;
            const Parsed p = at(i);
            if (p.kind != Kind::Section) continue;
            if (header >= 0) built->sectionEnds.insert(header, i);
            header = i;
            const QString name = folded(p.name);
            if (!built->sections.contains(name)) {
                built->sections.insert(name, i);
                built->sectionNames.append(p.name);
            }
        }
        if (header >= 0) built->sectionEnds.insert(header, lines.size());
        index = std::move(built);
    }

    // Reads the file, or takes it from the files read before when its stamp is unchanged. False when it exists but
    // cannot be read (a write must then not replace it).
    // forWrite: loaded by a write, which fails on a folder with its own box (the key readers name it first).
    bool load(const QString& fileName, bool forWrite = false);

    // known: the document read or written before from this path, taken as it is when the bytes are the same.
    bool read(const QString& filePath, const Document* known = nullptr) {
        path = filePath;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            readError = file.errorString();
            return false;
        }
        // Checked as a plain file of its size before: one that has grown past the bound meanwhile is not read whole.
        original = file.read(kMaxSettingsFileBytes + 1);
        if (file.error() != QFileDevice::NoError) readError = file.errorString();
        if (file.error() != QFileDevice::NoError || original.size() > kMaxSettingsFileBytes) return false;
        original.squeeze();  // kept while the file is known: the bytes read, not the buffer of the bound
        if (known && known->existed && known->original == original) {
            *this = *known;
            return true;
        }
        existed = true;
        QByteArray body = original;
        if (body.startsWith(kUtf8Bom)) {
            bom = kUtf8Bom;
            body.remove(0, kUtf8Bom.size());
        }
        utf8 = !bom.isEmpty() || isValidUtf8(body);
        bool newlineSeen = false;
        qsizetype pos = 0;
        while (pos < body.size()) {
            const qsizetype lf = body.indexOf('\n', pos);
            Line line;
            if (lf < 0) {
                line.raw = body.mid(pos);
                pos = body.size();
            } else {
                const bool crlf = lf > pos && body[lf - 1] == '\r';
                line.raw = body.mid(pos, (crlf ? lf - 1 : lf) - pos);
                line.eol = crlf ? QByteArray("\r\n") : QByteArray("\n");
                if (!newlineSeen) {
                    newline = line.eol;
                    newlineSeen = true;
                }
                pos = lf + 1;
            }
            line.text = decode(line.raw);
            lines.append(line);
        }
        return true;
    }

    QString decode(const QByteArray& raw) const {
        if (!utf8) return decodeCp1252(raw);
        QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        return decoder(raw);
    }

    QByteArray bytes() {
        if (!utf8) {
            for (const Line& line : lines)
                if (line.changed && !encodeCp1252(line.text)) {
                    // The new text needs more than code page 1252: the whole file becomes UTF-8.
                    utf8 = true;
                    for (Line& each : lines) each.changed = true;
                    break;
                }
        }
        QByteArray out;
        out.reserve(original.size() + 4096);
        out += bom;
        for (Line& line : lines) {
            if (line.changed) {
                line.raw = utf8 ? line.text.toUtf8() : *encodeCp1252(line.text);
                line.changed = false;
            }
            out += line.raw;
            out += line.eol;
        }
        return out;
    }

    bool save() {
        const QFileInfo info(path);
        if (info.isDir() || (info.exists() && !info.isWritable())) {
            FailedSettingsWrites::note(path, kErrPermissionDenied, RuntimeErrorDescription(kErrPermissionDenied));
            return false;
        }
        if (keepInBatch(*this)) return true;  // replaced once, when the batch commits
        const QByteArray out = bytes();
        if (out == original && (existed || out.isEmpty())) return true;  // nothing to change
        RuntimeError error(0, QString());
        if (!WriteWholeFile(path, out, &error)) {
            FailedSettingsWrites::note(path, error.number(), error.description());
            return false;
        }
        // What was written is what the next read finds, unless someone else writes the file meanwhile: kept for
        // comparing with the bytes then read (the stamp alone does not prove a file just written unchanged).
        original = out;
        existed = true;
        buildIndex();
        rememberWritten(*this);
        return true;
    }

    Parsed at(qsizetype i) const { return parse(lines[i].text); }

    // Index of the first header of the section, or -1.
    qsizetype findSection(const QString& section) const {
        if (index) return index->sections.value(folded(section), -1);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const Parsed p = at(i);
            if (p.kind == Kind::Section && sameName(p.name, section)) return i;
        }
        return -1;
    }

    // One past the last line of the section whose header is at index header.
    qsizetype sectionEnd(qsizetype header) const {
        if (index) return index->sectionEnds.value(header, lines.size());
        for (qsizetype i = header + 1; i < lines.size(); ++i)
            if (at(i).kind == Kind::Section) return i;
        return lines.size();
    }

    qsizetype findKey(qsizetype header, const QString& key) const {
        const qsizetype end = sectionEnd(header);
        for (qsizetype i = header + 1; i < end; ++i) {
            const Parsed p = at(i);
            if (p.kind == Kind::Key && sameName(p.name, key)) return i;
        }
        return -1;
    }

    // Where a new key line of the section goes: after its last key line, else right after its header.
    qsizetype insertPoint(qsizetype header) const {
        const qsizetype end = sectionEnd(header);
        qsizetype point = header + 1;
        for (qsizetype i = header + 1; i < end; ++i)
            if (at(i).kind == Kind::Key) point = i + 1;
        return point;
    }

    void insertLine(qsizetype at, const QString& text) {
        index.reset();
        const qsizetype index = at;
        Line line;
        line.text = text;
        line.eol = newline;
        line.changed = true;
        // After a last line without an ending, that line gets one and the new last line goes without, as before.
        if (index > 0 && index == lines.size() && lines[index - 1].eol.isEmpty()) {
            lines[index - 1].eol = newline;
            line.eol.clear();
        }
        lines.insert(index, line);
    }

    // A new section goes at the end, after a blank line when the file does not already end with one.
    qsizetype appendSection(const QString& section) {
        if (!lines.isEmpty() && at(lines.size() - 1).kind != Kind::Blank) insertLine(lines.size(), QString());
        insertLine(lines.size(), u'[' + section + u']');
        return lines.size() - 1;
    }

    void removeSection(qsizetype header) {
        const qsizetype end = sectionEnd(header);
        index.reset();
        lines.remove(header, end - header);
    }
    void removeLine(qsizetype at) {
        index.reset();
        lines.remove(at);
    }
};

// Settings files read before, by path: a report run reads the same few keys of the same files dozens of times.
// A file is taken from here while its stamp (size, times, inode) is unchanged and its times are settled; within one
// report run (ReadCacheScope) a file checked once is not checked again, a missing one included. A file whose times
// are not settled yet (this program's own writes included) is read again, but its lines and their index are taken
// from here when the bytes are the same, so that a run of reads and writes costs no parse of the whole file each.
struct CachedFile {
    FileStamp stamp;  // exists == false: the file was missing
    Document document;
    bool settled = false;      // the stamp alone proves the file unchanged
    quint64 checkedInRun = 0;  // the report run that last checked it
    bool refused = false;      // no file that may be read (SettingsFileReadable)
};
QMutex filesLock;
QHash<QString, CachedFile>& readFiles() {
    static QHash<QString, CachedFile> files;
    return files;
}

// Every settings file this process has read or written, missing ones included: the files no report may take the
// place of (SettingsFilesInUse).
QSet<QString>& filesInUse() {
    static QSet<QString> files;
    return files;
}

void rememberWritten(const Document& document) {
    QMutexLocker lock(&filesLock);
    filesInUse().insert(document.path);
    readFiles().insert(document.path, CachedFile{StatFile(document.path), document, false, 0, false});
}

// Names a settings file that is not read in one box, the first time in the program; false. readError: why a plain
// file could not be read ("Permission denied"), else "".
bool TellUnreadable(const QString& path, const FileStamp& stamp, const QString& readError = QString());

bool Document::load(const QString& fileName, bool forWrite) {
    const QString filePath = ProfileFilePath(fileName);
    if (filePath.isEmpty()) return false;
    if (const Document* pending = batchDocument(filePath)) {
        *this = *pending;
        return true;
    }
    path = filePath;
    const quint64 run = ReadCacheScope::run();
    if (run != 0) {
        QMutexLocker lock(&filesLock);
        filesInUse().insert(filePath);
        const auto found = readFiles().constFind(filePath);
        if (found != readFiles().cend() && found->checkedInRun == run) {
            if (found->refused) {
                refused = true;
                return false;
            }
            if (found->stamp.exists) *this = found->document;
            return true;
        }
    }
    if (run == 0) {
        QMutexLocker lock(&filesLock);
        filesInUse().insert(filePath);
    }
    const FileStamp stamp = StatFile(filePath);
    if (stamp.isDir && forWrite) return false;
    if (!SettingsFileReadableForKeys(filePath, stamp)) {
        refused = true;
        QMutexLocker lock(&filesLock);
        if (run != 0) readFiles().insert(filePath, CachedFile{stamp, Document(), false, run, true});
        else readFiles().remove(filePath);
        return false;
    }
    if (!stamp.exists) {
        QMutexLocker lock(&filesLock);
        if (run != 0) readFiles().insert(filePath, CachedFile{stamp, Document(), false, run, false});
        else readFiles().remove(filePath);
        return true;
    }
    std::optional<Document> known;
    {
        QMutexLocker lock(&filesLock);
        const auto found = readFiles().find(filePath);
        if (found != readFiles().end() && found->settled && found->stamp == stamp) {
            found->checkedInRun = run;
            *this = found->document;
            return true;
        }
        if (found != readFiles().end() && found->stamp.exists) known = found->document;
    }
    if (!read(filePath, known ? &*known : nullptr)) {
        // A file that is there but cannot be read (no read permission, a failing disk) would read as a missing one,
        // the defaults without a word: named as a folder is. Whatever else the read gave up on is left as it was.
        if (!readError.isEmpty() && !forWrite) TellUnreadable(filePath, stamp, readError);
        return false;
    }
    if (!index) buildIndex();
    const bool settled = StampSettled(stamp) && StatFile(filePath) == stamp;
    QMutexLocker lock(&filesLock);
    // An unsettled file is kept too: the next read compares its bytes instead of parsing them again.
    readFiles().insert(filePath, CachedFile{stamp, *this, settled, run, false});
    return true;
}

// The new text of a key line: "key=value", the key as the line spells it. Blanks the line held around the key or
// after "=" are not kept, so that writing a value over and over (a value may begin with a blank of its own, as the
// report setup's numbers do) leaves the line as the first write made it.
QString replacedValue(const QString& lineText, const QString& value) { return parse(lineText).name + u'=' + value; }

// Loads the document a write changes; false when it may not be written (a file that is no settings file is never
// written over: a write into a pipe or a device would hang or fill it, a large file may be anything but settings).
bool loadForWrite(Document& doc, const QString& fileName) {
    if (doc.load(fileName, true)) return true;
    if (doc.refused) FailedSettingsWrites::note(doc.path, kErrPathFileAccess, RuntimeErrorDescription(kErrPathFileAccess));
    return false;
}

}  // namespace

namespace {
FailedSettingsWrites* g_failedWrites = nullptr;

// The batch's documents, in the order first written; kept by the thread that opened it.
struct Batch {
    Qt::HANDLE thread = nullptr;
    QStringList order;
    QHash<QString, Document> documents;
};
Batch* g_batch = nullptr;

Batch* batchOfThisThread() {
    return g_batch && g_batch->thread == QThread::currentThreadId() ? g_batch : nullptr;
}

const Document* batchDocument(const QString& path) {
    const Batch* batch = batchOfThisThread();
    if (!batch) return nullptr;
    const auto found = batch->documents.constFind(path);
    return found == batch->documents.cend() ? nullptr : &*found;
}

bool keepInBatch(const Document& document) {
    Batch* batch = batchOfThisThread();
    if (!batch) return false;
    if (!batch->documents.contains(document.path)) batch->order.append(document.path);
    batch->documents.insert(document.path, document);
    return true;
}
}  // namespace

SettingsWriteBatch::SettingsWriteBatch() {
    joined_ = batchOfThisThread() != nullptr || g_batch != nullptr;
    if (!joined_) {
        g_batch = new Batch;
        g_batch->thread = QThread::currentThreadId();
    }
}

SettingsWriteBatch::~SettingsWriteBatch() { Commit(); }

bool SettingsWriteBatch::Commit() {
    if (joined_ || !g_batch) return true;
    const std::unique_ptr<Batch> batch(std::exchange(g_batch, nullptr));
    bool all = true;
    for (const QString& path : batch->order) all = batch->documents[path].save() && all;
    return all;
}

FailedSettingsWrites::FailedSettingsWrites() : outer_(g_failedWrites) { g_failedWrites = this; }

FailedSettingsWrites::~FailedSettingsWrites() { g_failedWrites = outer_; }

void FailedSettingsWrites::note(const QString& path, long number, const QString& description) {
    FailedSettingsWrites* scope = g_failedWrites;
    if (!scope) return;
    for (const Failure& f : scope->failures_)
        if (f.path == path) return;
    scope->failures_.append({path, number, description});
}

bool SettingsFileReadable(const QString& path) { return SettingsFileReadable(path, StatFile(path)); }

namespace {

// A link that leads around in a loop (or through too many links) to no file: stat fails with ELOOP where the link
// itself is there. A link to nothing at all is a missing file.
bool LinkLoop(const QString& path) {
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    if (path.isEmpty() || ::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
    return ::stat(name.constData(), &st) != 0 && errno == ELOOP;
}


}  // namespace

bool SettingsFileReadable(const QString& path, const FileStamp& stamp) {
    // A folder is left to the writers and the section readers, which fail on it with their own boxes; the key
    // readers name it (SettingsFileReadableForKeys).
    if (!stamp.exists || stamp.isDir || (stamp.isRegular && stamp.size <= kMaxSettingsFileBytes)) return true;
    return TellUnreadable(path, stamp);
}

bool SettingsFileReadableForKeys(const QString& path, const FileStamp& stamp) {
    if (stamp.isDir || (!stamp.exists && LinkLoop(path))) return TellUnreadable(path, stamp);
    return SettingsFileReadable(path, stamp);
}

namespace {

bool TellUnreadable(const QString& path, const FileStamp& stamp, const QString& readError) {
    const bool loop = !stamp.exists;
    static QSet<QString> told;
    {
        QMutexLocker lock(&filesLock);
        if (told.contains(path)) return false;
        told.insert(path);  // before the box: whatever the box reads meanwhile finds the file told of
    }
    // A folder or a loop of links reads as no file at all would: told of as a pipe is, not passed over.
    const QString what = !readError.isEmpty() ? QStringLiteral("cannot be read: ") + readError
                         : loop            ? QStringLiteral("is a link that leads around in a loop, to no file")
                         : stamp.isDir ? QStringLiteral("is a folder, not a plain file")
                         : stamp.isRegular
                             ? QStringLiteral("is larger than 1 MB (%1 bytes), far larger than any settings file")
                                   .arg(stamp.size)
                             : QStringLiteral("is not a plain file (a pipe, a device or a socket)");
    MessageBoxRequest box;
    box.text = QStringLiteral("The settings file\r\n") + path + QStringLiteral("\r\n") + what +
               QStringLiteral(".\r\n\r\nIts settings are not read: the defaults apply, as for a missing file, and "
                              "nothing is saved into it.");
    box.title = QCoreApplication::applicationName().isEmpty() ? QStringLiteral("Orbisk")
                                                               : QCoreApplication::applicationName();
    box.icon = MB_ICONEXCLAMATION;
    ui().messageBox(box);
    return false;
}

}  // namespace

QStringList SettingsFilesInUse() {
    QMutexLocker lock(&filesLock);
    return QStringList(filesInUse().cbegin(), filesInUse().cend());
}

QString ProfileFilePath(const QString& fileName) {
    if (fileName.isEmpty()) return QString();
    if (fileName.contains(u'/')) return fileName;
    return WindowsFile(fileName);
}

QString DecodeProfileText(const QByteArray& bytes) {
    QByteArray body = bytes;
    if (body.startsWith(kUtf8Bom)) return QString::fromUtf8(body.mid(kUtf8Bom.size()));
    return isValidUtf8(body) ? QString::fromUtf8(body) : decodeCp1252(body);
}

QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                const QString& fileName, int bufferSize) {
    if (bufferSize <= 1) return QString();
    QString result = cutAtNul(defaultValue);
    while (!result.isEmpty() && isBlank(result.back())) result.chop(1);
    const QString sectionName = trimBlanks(cutAtNul(section));
    const QString keyName = trimBlanks(cutAtNul(key));
    Document doc;
    if (!sectionName.isEmpty() && !keyName.isEmpty() && doc.load(fileName)) {
        const qsizetype header = doc.findSection(sectionName);
        const qsizetype line = header < 0 ? -1 : doc.findKey(header, keyName);
        if (line >= 0) result = doc.at(line).value;
    }
    return result.left(bufferSize - 1);
}

int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue, const QString& fileName) {
    const QString text = GetPrivateProfileString(section, key, QString(), fileName);
    if (text.isEmpty()) return defaultValue;
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    qint64 number = 0;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 0x80 && number <= INT32_MAX) {
        number = number * 10 + (text[i].unicode() - u'0');
        ++i;
    }
    if (negative) number = -number;
    return static_cast<int>(std::clamp<qint64>(number, INT32_MIN, INT32_MAX));
}

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& fileName) {
    const QString sectionName = trimBlanks(oneLine(section));
    if (sectionName.isEmpty()) return false;
    Document doc;
    if (!loadForWrite(doc, fileName)) return false;
    const qsizetype header = doc.findSection(sectionName);

    if (key.isNull()) {  // delete the section (every copy of it, so that no later copy shows through)
        for (qsizetype at = header; at >= 0; at = doc.findSection(sectionName)) doc.removeSection(at);
        return doc.save();
    }
    const QString keyName = trimBlanks(oneLine(key));
    if (keyName.isEmpty()) return false;

    if (value.isNull()) {  // delete the key (every copy in the section, so that no later copy shows through)
        if (header < 0) return doc.save();
        for (qsizetype at = doc.findKey(header, keyName); at >= 0; at = doc.findKey(header, keyName))
            doc.removeLine(at);
        return doc.save();
    }

    const QString text = oneLine(value);
    if (header < 0) {
        doc.appendSection(sectionName);
        doc.insertLine(doc.lines.size(), keyName + u'=' + text);
        return doc.save();
    }
    const qsizetype line = doc.findKey(header, keyName);
    if (line >= 0) {
        const QString newText = replacedValue(doc.lines[line].text, text);
        if (newText != doc.lines[line].text) {
            doc.index.reset();
            doc.lines[line].text = newText;
            doc.lines[line].changed = true;
        }
    } else {
        doc.insertLine(doc.insertPoint(header), keyName + u'=' + text);
    }
    return doc.save();
}

QStringList GetPrivateProfileSection(const QString& section, const QString& fileName) {
    QStringList entries;
    const QString sectionName = trimBlanks(cutAtNul(section));
    Document doc;
    if (sectionName.isEmpty() || !doc.load(fileName)) return entries;
    const qsizetype header = doc.findSection(sectionName);
    if (header < 0) return entries;
    const qsizetype end = doc.sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const QString text = trimBlanks(cutAtNul(doc.lines[i].text));
        const Parsed p = parse(text);
        if (p.kind != Kind::Key) continue;
        entries.append(text.contains(u'=') ? p.name + u'=' + p.value : p.name);
    }
    return entries;
}

bool WritePrivateProfileSection(const QString& section, const QStringList& lines, const QString& fileName) {
    const QString sectionName = trimBlanks(oneLine(section));
    if (sectionName.isEmpty()) return false;
    Document doc;
    if (!loadForWrite(doc, fileName)) return false;
    qsizetype header = doc.findSection(sectionName);
    qsizetype point;
    if (header < 0) {
        header = doc.appendSection(sectionName);
        point = doc.lines.size();
    } else {
        // The section's entries go; its comments and blank lines stay. The new entries take the place of the
        // first old one.
        point = -1;
        for (qsizetype i = doc.sectionEnd(header) - 1; i > header; --i)
            if (doc.at(i).kind == Kind::Key) {
                doc.removeLine(i);
                point = i;
            }
        if (point < 0) point = doc.insertPoint(header);
    }
    for (const QString& entry : lines) {
        const QString text = oneLine(entry);
        if (trimBlanks(text).isEmpty()) continue;
        doc.insertLine(point++, text);
    }
    return doc.save();
}

QStringList GetPrivateProfileSectionNames(const QString& fileName) {
    Document doc;
    if (!doc.load(fileName)) return {};
    if (!doc.index) doc.buildIndex();
    return doc.index->sectionNames;
}

}  // namespace platform
