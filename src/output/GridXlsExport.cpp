#include "output/GridXlsExport.h"

#include <QStringList>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "output/GridExportCells.h"
#include "output/SheetFormulas.h"
#include "output/WorkbookCells.h"
#include "platform/ErrorBox.h"
#include "platform/FileReplacement.h"
#include "platform/ReportGrid.h"
#include "platform/RuntimeErrors.h"

namespace output {

namespace {

constexpr int kMaxXlsRows = 65536;
constexpr int kMaxXlsCols = 256;
constexpr int kMaxRecordData = 8224;
constexpr int kFirstCellXf = 15;  // XFs 0..14 are the style XFs every workbook carries
constexpr size_t kMaxCellXfs = 4000;

// A little-endian byte buffer.
class Bytes {
public:
    void u8(int v) { data_.push_back(static_cast<char>(v & 0xFF)); }
    void u16(int v) {
        u8(v);
        u8(v >> 8);
    }
    void u32(uint32_t v) {
        u16(static_cast<int>(v & 0xFFFF));
        u16(static_cast<int>(v >> 16));
    }
    void f64(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        u32(static_cast<uint32_t>(bits & 0xFFFFFFFFu));
        u32(static_cast<uint32_t>(bits >> 32));
    }
    void bytes(const QByteArray& b) { data_.append(b); }
    void zeros(qsizetype n) { data_.append(QByteArray(n, '\0')); }
    // A BIFF8 string: its length (1 or 2 bytes), the option byte, then the characters, 8-bit when every one
    // fits, else UTF-16.
    void biffString(const QString& text, bool shortLength) {
        shortLength ? u8(static_cast<int>(text.size())) : u16(static_cast<int>(text.size()));
        const bool wide = std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xFF; });
        u8(wide ? 1 : 0);
        for (const QChar c : text) wide ? u16(c.unicode()) : u8(c.unicode());
    }
    qsizetype size() const { return data_.size(); }
    const QByteArray& data() const { return data_; }
    void patch32(qsizetype at, uint32_t v) { qToLittleEndian<uint32_t>(v, data_.data() + at); }

private:
    QByteArray data_;
};

void Record(Bytes& out, int id, const Bytes& body) {
    out.u16(id);
    out.u16(static_cast<int>(body.size()));
    out.bytes(body.data());
}

void Bof(Bytes& out, int kind) {
    Bytes b;
    b.u16(0x0600);  // BIFF8
    b.u16(kind);    // 0x0005 workbook globals, 0x0010 worksheet
    b.u16(0x0DBB);
    b.u16(0x07CC);
    b.u32(0);
    b.u32(0x00000006);
    Record(out, 0x0809, b);
}

void Font(Bytes& out, const QString& name, int twips, bool bold, bool underline) {
    Bytes b;
    b.u16(twips);
    b.u16(0);       // not italic, no strike-out
    b.u16(0x7FFF);  // automatic colour
    b.u16(bold ? 700 : 400);
    b.u16(0);
    b.u8(underline ? 1 : 0);
    b.u8(0);
    b.u8(0);
    b.u8(0);
    b.biffString(name.left(255), true);
    Record(out, 0x0031, b);
}

// A cell's look in the sheet: one XF record each.
struct XfKey {
    int font = 0;        // the font record
    int format = 0;      // the number format's index (0 General)
    int alignment = 0;   // 0 general, 1 left, 2 centre, 3 right (the BIFF values)
    int bottom = 0;      // the line under the cell: 0 none, 1 thin, 6 double (BIFF line styles)
    int top = 0;         // the line over it
    int left = 0;        // the frame lines on its left and right edges
    int right = 0;
    auto operator<=>(const XfKey&) const = default;
};

constexpr int kBlackColour = 8;  // the palette's black

void Xf(Bytes& out, const XfKey& key, bool style) {
    Bytes b;
    b.u16(key.font);
    b.u16(key.format);
    b.u16(style ? 0xFFF5 : 0x0001);    // style XF (no parent) or locked cell XF of style 0
    b.u8(key.alignment | 0x20);        // horizontal alignment, vertically at the bottom
    b.u8(0);
    b.u8(0);
    b.u8(style ? 0 : 0xFC);            // a cell XF sets its own attributes
    // Line styles: left in bits 0-3, right 4-7, top 8-11, bottom 12-15, the colours of left and right in bits
    // 16-22 and 23-29; those of top and bottom in the next word (bits 0-6 and 7-13).
    b.u32(static_cast<uint32_t>(key.left | (key.right << 4) | (key.top << 8) | (key.bottom << 12) |
                                ((key.left ? kBlackColour : 0) << 16) | ((key.right ? kBlackColour : 0) << 23)));
    b.u32(static_cast<uint32_t>((key.top ? kBlackColour : 0) | ((key.bottom ? kBlackColour : 0) << 7)));
    b.u16(64 | (65 << 7));             // automatic pattern colours, no fill
    Record(out, 0x00E0, b);
}

// A line the grid draws as BIFF's line style: thin, thick or double.
int LineStyle(SheetCellLines::Line line) {
    switch (line) {
    case SheetCellLines::Single: return 1;
    case SheetCellLines::Thick: return 5;
    case SheetCellLines::Double: return 6;
    default: return 0;
    }
}

// A cell as the sheet holds it.
struct XlsCell {
    int row = 0;
    int col = 0;
    int xf = 0;
    SheetCellValue value;
};

// The lines of a leading text, one a sheet row (a line break at its end adds an empty row).
QStringList LeadingLines(const QString& leadingText) {
    if (leadingText.isEmpty()) return {};
    QString lead = leadingText;
    lead.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (lead.endsWith(QLatin1Char('\n'))) lead.chop(1);
    return lead.split(QLatin1Char('\n'));
}

QByteArray Workbook(const platform::ReportGrid& grid, const QString& sheetName, const QStringList& lead) {
    const int firstCol = FirstExportCol(grid);
    // The grid's rows start below the leading lines.
    const int leadRows = static_cast<int>(lead.size());
    const int rows = grid.rows() + leadRows;
    const int cols = std::max(0, grid.cols() - firstCol);

    // The cells first, so that the workbook's formats and XF records can be written before the sheet.
    std::map<QString, int> formats;  // workbook number format -> its index (user formats from 164)
    std::map<XfKey, int> xfs;
    std::vector<XfKey> xfOrder;
    const auto xfOf = [&](const XfKey& key) {
        const auto found = xfs.find(key);
        if (found != xfs.end()) return found->second;
        // The format holds about 4,000 XF records: beyond them (never in a report) a cell takes the plain look.
        if (xfOrder.size() >= kMaxCellXfs) return kFirstCellXf;
        const int index = kFirstCellXf + int(xfOrder.size());
        xfs.emplace(key, index);
        xfOrder.push_back(key);
        return index;
    };
    xfOf(XfKey{});  // the plain cell's XF, which rows and columns take by default
    std::vector<XlsCell> cells;
    for (int r = 0; r < leadRows; ++r) {
        if (lead[r].isEmpty()) continue;
        SheetCellValue text;
        text.kind = SheetCellKind::Text;
        text.text = lead[r];
        cells.push_back(XlsCell{r, 0, kFirstCellXf, std::move(text)});
    }
    static const int fontOf[4] = {0, 5, 6, 7};
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 0; c < cols; ++c) {
            const int gc = c + firstCol;
            XlsCell cell{r + leadRows, c, 0, WorkbookCellValue(grid, r, gc, grid.displayText(r, gc))};
            // A formula an engine wrote goes in as the value it gives (or the error it gives): this small writer
            // writes no live formulas, and a workbook shows the figure, never the formula's text.
            if (IsFormulaCell(grid, r, gc)) {
                const FormulaResult result = GridFormulaValue(grid, grid.text(r, gc));
                if (result.value) cell.value = SheetCellValue{SheetCellKind::Number, QString(), *result.value, {}, {}};
                else if (!result.error.isEmpty())
                    cell.value = SheetCellValue{SheetCellKind::Text, result.error, 0, {}, {}};
            }
            const SheetCellLines lines = WorkbookCellLines(grid, r, gc);
            if (cell.value.kind == SheetCellKind::Empty && !lines.any()) continue;
            const platform::GridCellLook& look = grid.look(r, gc);
            XfKey key;
            key.font = fontOf[(look.bold() ? 1 : 0) + (look.underline() ? 2 : 0)];
            if (!cell.value.format.isEmpty())
                key.format = formats.emplace(cell.value.format, 164 + int(formats.size())).first->second;
            key.alignment = WorkbookAlignment(grid, r, gc);
            key.bottom = LineStyle(lines.bottom);
            key.top = LineStyle(lines.top);
            key.left = LineStyle(lines.left);
            key.right = LineStyle(lines.right);
            cell.xf = xfOf(key);
            cells.push_back(std::move(cell));
        }
    }

    Bytes book;
    Bof(book, 0x0005);
    {
        Bytes b;
        b.u16(1200);  // the texts are Unicode
        Record(book, 0x0042, b);
    }
    {
        Bytes b;
        b.u16(0);
        b.u16(0);
        b.u16(0x3A98);
        b.u16(0x2328);
        b.u16(0x0038);
        b.u16(0);
        b.u16(0);
        b.u16(1);
        b.u16(0x0258);
        Record(book, 0x003D, b);  // WINDOW1
    }
    // Fonts 0..3 plain (index 4 does not exist in the format), 5 bold, 6 underlined, 7 both.
    const QString fontName = grid.font().name.isEmpty() ? QStringLiteral("Arial") : grid.font().name;
    const int twips = std::clamp(static_cast<int>(grid.font().size * 20 + 0.5), 20, 8180);
    for (int i = 0; i < 4; ++i) Font(book, fontName, twips, false, false);
    Font(book, fontName, twips, true, false);
    Font(book, fontName, twips, false, true);
    Font(book, fontName, twips, true, true);
    for (const auto& [text, index] : formats) {
        Bytes b;
        b.u16(index);
        b.biffString(text.left(255), false);
        Record(book, 0x041E, b);  // FORMAT
    }
    for (int i = 0; i < kFirstCellXf; ++i) Xf(book, XfKey{}, true);
    for (const XfKey& key : xfOrder) Xf(book, key, false);
    {
        Bytes b;
        b.u16(0x8000);  // built-in style "Normal" on XF 0
        b.u8(0);
        b.u8(0xFF);
        Record(book, 0x0293, b);
    }
    qsizetype sheetOffsetAt = 0;
    {
        Bytes b;
        b.u32(0);  // the sheet's position, filled in below
        b.u8(0);
        b.u8(0);
        b.biffString(sheetName.left(31), true);
        sheetOffsetAt = book.size() + 4;
        Record(book, 0x0085, b);
    }
    Record(book, 0x000A, Bytes());

    const qsizetype sheetStart = book.size();
    book.patch32(sheetOffsetAt, static_cast<uint32_t>(sheetStart));
    Bof(book, 0x0010);
    {
        Bytes b;
        b.u32(0);
        b.u32(static_cast<uint32_t>(rows));
        b.u16(0);
        b.u16(cols);
        b.u16(0);
        Record(book, 0x0200, b);  // DIMENSIONS
    }
    for (int c = 0; c < cols; ++c) {
        const int gc = c + firstCol;
        Bytes b;
        b.u16(c);
        b.u16(c);
        // Twips to 1/256 of the width of a digit (7 pixels at 96 to the inch, 15 twips a pixel), with the
        // 5 pixels of cell padding.
        const int width = std::clamp((grid.colWidth(gc) / 15 + 5) * 256 / 7, 0, 0xFF00);
        b.u16(width);
        b.u16(kFirstCellXf);
        b.u16(IsColumnHidden(grid, gc) ? 1 : 0);
        b.u16(0);
        Record(book, 0x007D, b);  // COLINFO
    }
    for (int r = 0; r < grid.rows(); ++r) {
        if (!IsRowHidden(grid, r)) continue;
        Bytes b;
        b.u16(r + leadRows);
        b.u16(0);
        b.u16(cols);
        b.u16(std::max(grid.rowHeight(r), 0) & 0x7FFF);
        b.u16(0);
        b.u16(0);
        b.u16(0x0100 | 0x0040 | 0x0020);  // hidden, height set
        b.u16(kFirstCellXf);
        Record(book, 0x0208, b);  // ROW
    }
    for (const XlsCell& cell : cells) {
        Bytes b;
        b.u16(cell.row);
        b.u16(cell.col);
        b.u16(cell.xf);
        switch (cell.value.kind) {
        case SheetCellKind::Empty: Record(book, 0x0201, b); break;  // BLANK: the line under it, nothing in it
        case SheetCellKind::Number:
            b.f64(cell.value.number);
            Record(book, 0x0203, b);  // NUMBER
            break;
        case SheetCellKind::Date:
            b.f64(WorkbookSerialDay(cell.value.date));
            Record(book, 0x0203, b);
            break;
        case SheetCellKind::Text:
            // A record holds at most 8,224 bytes: a longer text is cut (never a real report cell).
            b.biffString(cell.value.text.left((kMaxRecordData - 9) / 2), false);
            Record(book, 0x0204, b);  // LABEL
            break;
        }
    }
    {
        Bytes b;
        b.u16(0x06B6);
        b.u16(0);
        b.u16(0);
        b.u32(0x40);
        b.u16(0);
        b.u16(0);
        b.u32(0);
        Record(book, 0x023E, b);  // WINDOW2
    }
    Record(book, 0x000A, Bytes());
    return book.data();
}

// The compound document around one stream named "Workbook" (512-byte sectors, no mini stream: the stream is
// padded to 4,096 bytes).
QByteArray CompoundFile(QByteArray stream) {
    constexpr uint32_t kFree = 0xFFFFFFFFu, kEnd = 0xFFFFFFFEu, kFatSect = 0xFFFFFFFDu, kDifSect = 0xFFFFFFFCu;
    constexpr int kSector = 512;
    if (stream.size() < 4096) stream.append(QByteArray(4096 - stream.size(), '\0'));
    const qsizetype streamSectors = (stream.size() + kSector - 1) / kSector;
    stream.append(QByteArray(streamSectors * kSector - stream.size(), '\0'));

    // FAT sectors hold 128 entries; the header lists 109 of them, DIFAT sectors 127 more each.
    qsizetype fat = 1, difat = 0;
    for (;;) {
        const qsizetype total = streamSectors + 1 + fat + difat;
        const qsizetype needFat = (total + 127) / 128;
        const qsizetype needDifat = needFat > 109 ? (needFat - 109 + 126) / 127 : 0;
        if (needFat == fat && needDifat == difat) break;
        fat = needFat;
        difat = needDifat;
    }
    const uint32_t dirSector = static_cast<uint32_t>(streamSectors);
    const uint32_t firstFat = dirSector + 1;
    const uint32_t firstDifat = firstFat + static_cast<uint32_t>(fat);

    std::vector<uint32_t> table(static_cast<size_t>(fat) * 128, kFree);
    for (qsizetype i = 0; i < streamSectors; ++i)
        table[i] = i + 1 < streamSectors ? static_cast<uint32_t>(i + 1) : kEnd;
    table[dirSector] = kEnd;
    for (qsizetype i = 0; i < fat; ++i) table[firstFat + i] = kFatSect;
    for (qsizetype i = 0; i < difat; ++i) table[firstDifat + i] = kDifSect;

    Bytes header;
    header.bytes(QByteArray::fromHex("D0CF11E0A1B11AE1"));
    header.zeros(16);
    header.u16(0x003E);
    header.u16(0x0003);
    header.u16(0xFFFE);
    header.u16(9);
    header.u16(6);
    header.zeros(6);
    header.u32(0);
    header.u32(static_cast<uint32_t>(fat));
    header.u32(dirSector);
    header.u32(0);
    header.u32(4096);
    header.u32(kEnd);
    header.u32(0);
    header.u32(difat ? firstDifat : kEnd);
    header.u32(static_cast<uint32_t>(difat));
    for (int i = 0; i < 109; ++i) header.u32(i < fat ? firstFat + i : kFree);

    auto entry = [](Bytes& out, const QString& name, int type, uint32_t child, uint32_t start, uint32_t size) {
        Bytes e;
        for (const QChar c : name) e.u16(c.unicode());
        e.zeros(64 - e.size());
        e.u16(name.isEmpty() ? 0 : static_cast<int>((name.size() + 1) * 2));
        e.u8(type);
        e.u8(1);  // black
        e.u32(kFree);
        e.u32(kFree);
        e.u32(child);
        e.zeros(16 + 4 + 16);
        e.u32(start);
        e.u32(size);
        e.u32(0);
        out.bytes(e.data());
    };
    Bytes dir;
    entry(dir, QStringLiteral("Root Entry"), 5, 1, kEnd, 0);
    entry(dir, QStringLiteral("Workbook"), 2, kFree, 0, static_cast<uint32_t>(stream.size()));
    entry(dir, QString(), 0, kFree, 0, 0);
    entry(dir, QString(), 0, kFree, 0, 0);

    Bytes out;
    out.bytes(header.data());
    out.bytes(stream);
    out.bytes(dir.data());
    for (const uint32_t v : table) out.u32(v);
    for (qsizetype d = 0; d < difat; ++d) {
        for (int i = 0; i < 127; ++i) {
            const qsizetype n = 109 + d * 127 + i;
            out.u32(n < fat ? firstFat + static_cast<uint32_t>(n) : kFree);
        }
        out.u32(d + 1 < difat ? firstDifat + static_cast<uint32_t>(d + 1) : kEnd);
    }
    return out.data();
}

}  // namespace

QByteArray GridAsXls(const platform::ReportGrid& grid, const QString& sheetName, const QString& leadingText) {
    const QStringList lead = LeadingLines(leadingText);
    if (grid.rows() + lead.size() > kMaxXlsRows || grid.cols() - FirstExportCol(grid) > kMaxXlsCols)
        throw platform::RuntimeError(
            platform::kErrOverflow,
            QStringLiteral("The report has more rows or columns than an XLS file holds (65,536 rows, 256 columns)"));
    return CompoundFile(Workbook(grid, sheetName, lead));
}

void SaveGridAsXls(const platform::ReportGrid& grid, const QString& path, const QString& leadingText) {
    const QByteArray bytes = GridAsXls(grid, QStringLiteral("Sheet1"), leadingText);
    platform::WriteWholeFileOrRaise(path, bytes);
}

}  // namespace output
