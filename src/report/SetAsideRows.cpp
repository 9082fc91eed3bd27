#include "report/SetAsideRows.h"

#include <QByteArray>
#include <QDir>
#include <QStringEncoder>
#include <QTemporaryFile>
#include <memory>
#include <string>

#include "platform/ReportGrid.h"
#include "platform/ScratchFiles.h"
#include "report/ReportGridInterface.h"

namespace report {

namespace {

// A row in the file: its data kind (0 none, 1 the number 0 a cleared grid gives its rows), its column count, then
// each column's text as its UTF-8 length and bytes; the numbers as 7-bit groups, the low group first.
struct SetAside {
    int scopes = 0;
    std::unique_ptr<QTemporaryFile> file;
    long rows = 0;
    quint64 drops = 0;  // times the rows set aside were dropped (the grid cleared)
};

SetAside& S() {
    static SetAside s;
    return s;
}

void putNumber(std::string& out, quint64 n) {
    while (n >= 0x80) {
        out.push_back(char(quint8(n) | 0x80));
        n >>= 7;
    }
    out.push_back(char(n));
}

// A text's UTF-8 bytes with their length before them; a text of ASCII characters (most of a listing's) is copied
// character by character.
void putText(std::string& out, const QString& text, QStringEncoder& utf8, QByteArray& bytes) {
    const char16_t* chars = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    bool ascii = true;
    for (qsizetype i = 0; i < n && ascii; ++i) ascii = chars[i] < 0x80;
    if (ascii) {
        putNumber(out, quint64(n));
        const size_t at = out.size();
        out.resize(at + size_t(n));
        for (qsizetype i = 0; i < n; ++i) out[at + size_t(i)] = char(chars[i]);
        return;
    }
    bytes.resize(utf8.requiredSpace(n));
    const qsizetype size = utf8.appendToBuffer(bytes.data(), text) - bytes.data();
    putNumber(out, quint64(size));
    out.append(bytes.constData(), size_t(size));
}

// The kind of the row's data when the row is plain (texts only), else -1.
int plainKind(const platform::GridRow& row, int cols) {
    if (row.height >= 0 || row.hidden || row.isSubtotal || row.collapsed || row.outlineLevel != 0 ||
        row.subtotalGroup != -2 || !row.cellData.empty() || int(row.texts.size()) != cols)
        return -1;
    for (const uint32_t look : row.looks)
        if (look != 0) return -1;
    if (!row.data.isValid()) return 0;
    if (row.data.typeId() == QMetaType::Int && row.data.toInt() == 0) return 1;
    return -1;
}

// Reads the file's rows from `from` in order; each gets the row's data kind and its texts as stored (UTF-8 views
// that hold until it returns). False on a damaged row.
bool readRawRows(qint64 from, const std::function<bool(int, const std::vector<QByteArrayView>&)>& each) {
    QTemporaryFile* file = S().file.get();
    if (!file || !file->flush() || !file->seek(from)) return false;
    constexpr qint64 kBlock = 1 << 20;
    QByteArray buffer;
    qsizetype at = 0, rowStart = 0;
    bool ended = false;
    // Makes sure `need` bytes are there from `at`, reading more blocks as needed; the row being read stays.
    const auto have = [&](qsizetype need) {
        while (buffer.size() - at < need && !ended) {
            buffer.remove(0, rowStart);
            at -= rowStart;
            rowStart = 0;
            const QByteArray more = file->read(std::max(kBlock, qint64(need)));
            if (more.isEmpty()) ended = true;
            buffer.append(more);
        }
        return buffer.size() - at >= need;
    };
    const auto number = [&](quint64& n) {
        n = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (!have(1)) return false;
            const quint8 b = quint8(buffer.constData()[at++]);
            n |= quint64(b & 0x7F) << shift;
            if (!(b & 0x80)) return true;
        }
        return false;
    };
    std::vector<std::pair<qsizetype, qsizetype>> spans;  // each text's offset in the row and its size
    std::vector<QByteArrayView> texts;
    // Row after row up to the file's end; a row cut short is damage.
    while (true) {
        rowStart = at;
        if (!have(1)) break;
        const int kind = quint8(buffer.constData()[at++]);
        quint64 cols = 0;
        if (!number(cols) || cols > quint64(platform::ReportGrid::kMaxCols)) return false;
        spans.resize(size_t(cols));
        for (auto& span : spans) {
            quint64 size = 0;
            if (!number(size) || !have(qsizetype(size))) return false;
            span = {at - rowStart, qsizetype(size)};
            at += qsizetype(size);
        }
        texts.resize(spans.size());
        for (size_t c = 0; c < spans.size(); ++c)
            texts[c] = QByteArrayView(buffer.constData() + rowStart + spans[c].first, spans[c].second);
        if (!each(kind, texts)) break;
    }
    file->seek(file->size());
    return true;
}

// The same rows with their texts as QStrings.
bool readRows(qint64 from, const std::function<bool(int, std::vector<QString>&)>& each) {
    std::vector<QString> texts;
    return readRawRows(from, [&](int kind, const std::vector<QByteArrayView>& raw) {
        texts.resize(raw.size());
        for (size_t c = 0; c < raw.size(); ++c) texts[c] = QString::fromUtf8(raw[c]);
        return each(kind, texts);
    });
}

}  // namespace

SetAsideScope::SetAsideScope() { ++S().scopes; }

SetAsideScope::~SetAsideScope() {
    if (--S().scopes == 0) DropSetAsideRows();
}

void SetAsideFinishedRows() {
    SetAside& s = S();
    if (s.scopes == 0) return;
    platform::ReportGrid& g = Grid();
    const long used = GetUsedRowCount();
    if (used < 2 * kRowsKeptInGrid || g.fixedRows() != 1 || used >= g.rows()) return;
    const long count = used - kRowsKeptInGrid;
    const int cols = g.cols();
    std::string out;
    QStringEncoder utf8(QStringEncoder::Utf8);
    QByteArray bytes;
    for (long r = 1; r <= count; ++r) {
        const platform::GridRow& row = g.row(int(r));
        const int kind = plainKind(row, cols);
        if (kind < 0) return;  // the rows stay where they are
        out.push_back(char(kind));
        putNumber(out, quint64(cols));
        for (const QString& text : row.texts) putText(out, text, utf8, bytes);
    }
    if (!s.file) {
        auto file = std::make_unique<QTemporaryFile>(platform::ScratchTemplate(QStringLiteral("rows")));
        if (!file->open()) return;
        s.file = std::move(file);
    }
    const qint64 before = s.file->size();
    if (!s.file->seek(before) || s.file->write(out.data(), qint64(out.size())) != qint64(out.size())) {
        // A full disk: the rows stay in the grid, the file as it was.
        s.file->resize(before);
        s.file->seek(before);
        return;
    }
    g.removeRows(1, int(count));
    SetUsedRowCount(used - count);
    s.rows += count;
}

long SetAsideRowCount() { return S().rows; }

namespace {
// The first `count` rows read from `from` back into the grid under its fixed row.
void putBack(qint64 from, long count) {
    if (count <= 0) return;
    platform::ReportGrid& g = Grid();
    std::vector<platform::GridRow> rows;
    rows.reserve(size_t(count));
    readRows(from, [&](int kind, std::vector<QString>& texts) {
        platform::GridRow& row = rows.emplace_back();
        row.texts = std::move(texts);
        texts = {};
        if (kind == 1) row.data = 0;
        return long(rows.size()) < count;
    });
    const long back = long(rows.size());
    g.insertPlainRows(1, std::move(rows));
    SetUsedRowCount(GetUsedRowCount() + back);
}
}  // namespace

void TakeBackSetAsideRows() {
    SetAside& s = S();
    if (s.rows == 0) return;
    putBack(0, s.rows);
    DropSetAsideRows();
}

void DropSetAsideRows() {
    SetAside& s = S();
    s.file.reset();
    s.rows = 0;
    ++s.drops;
}

bool ForEachSetAsideRow(const std::function<bool(const std::vector<QString>&)>& each) {
    if (S().rows == 0) return true;
    return readRows(0, [&](int, std::vector<QString>& texts) { return each(texts); });
}

bool ForEachSetAsideRowUtf8(const std::function<bool(const std::vector<QByteArrayView>&)>& each) {
    if (S().rows == 0) return true;
    return readRawRows(0, [&](int, const std::vector<QByteArrayView>& texts) { return each(texts); });
}

SetAsideMark MarkSetAsideRows() {
    SetAside& s = S();
    return {s.rows, s.file ? s.file->size() : 0, s.drops};
}

void RestoreSetAsideRows(const SetAsideMark& mark, long back) {
    SetAside& s = S();
    // The grid was cleared since: what is set aside now is all the failed try's.
    if (s.drops != mark.drops) {
        if (s.rows > 0) DropSetAsideRows();
        return;
    }
    if (s.rows <= mark.rows || !s.file) return;
    putBack(mark.bytes, std::min(back, s.rows - mark.rows));
    s.file->resize(mark.bytes);
    s.file->seek(mark.bytes);
    s.rows = mark.rows;
}

}  // namespace report
