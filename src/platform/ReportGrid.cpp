/*
 * Holds a report as rows of text cells with looks, data values and outline marks, and edits,
 * sorts, totals, saves and loads them. The rows sit behind a shared pointer: copyFrom shares them,
 * and the first change made through ownRows gives the changing grid a copy. Looks are interned in
 * looks_, and a row keeps only indexes into it, index 0 being the plain look. Setters check their
 * subscripts, change the model and then call a notify method; while redraw is off these calls
 * merge into one reset, sent when redraw is switched on. Sorting and subtotals follow the block
 * captions and the marks in the row data.
 */
#include "platform/ReportGrid.h"

#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <numeric>

#include "platform/ErrorBox.h"
#include "platform/FileReplacement.h"
#include "platform/NumberFormat.h"
#include "platform/RuntimeErrors.h"

namespace platform {

namespace {

constexpr long kErrGridSubscript = 381;  // the grid's own "Subscript out of range"

[[noreturn]] void raiseSubscript() { throw RuntimeError(kErrGridSubscript, QStringLiteral("Subscript out of range")); }

// Brings a value into one of the four forms that variantInto writes and parseVariant reads back:
// empty, qlonglong, double or QString. A true becomes 1, a null variant becomes the empty one, and
// types not listed (ULongLong or a date, for example) are kept as their text.
QVariant normalized(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::Long:
        return QVariant(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return QVariant(v.toDouble());
    default:
        return QVariant(v.toString());
    }
}

// Fields of a grid file are split at blanks and its lines at line feeds, so a text must hold
// neither once written. The backslash is escaped too, or a text that holds a backslash and an s
// would come back as a blank. An empty text becomes \e, which keeps the field visible between its
// two blanks.
void escapeInto(QByteArray& out, const QString& text) {
    if (text.isEmpty()) {
        out += "\\e";
        return;
    }
    // Going byte by byte is sound in UTF-8: the bytes of a multi-byte character are all above 0x7F
    // and cannot match one of the characters below.
    const QByteArray utf8 = text.toUtf8();
    for (char ch : utf8) {
        switch (ch) {
        case '\\': out += "\\\\"; break;
        case ' ': out += "\\s"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += ch;
        }
    }
}

// Reverses escapeInto. A field that ends in a lone backslash or holds an unknown escape gives
// false and leaves the text as it was. The empty mark \e counts only as the whole field; inside a
// longer text it is an unknown escape.
bool unescape(const QByteArray& field, QString& text) {
    if (field == "\\e") {
        text = QString();
        return true;
    }
    QByteArray raw;
    raw.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char ch = field[i];
        if (ch != '\\') {
            raw += ch;
            continue;
        }
        // Steps on to the letter after the backslash, and must test the end before that letter is
        // read.
        if (++i >= field.size()) return false;
        switch (field[i]) {
        case '\\': raw += '\\'; break;
        case 's': raw += ' '; break;
        case 't': raw += '\t'; break;
        case 'n': raw += '\n'; break;
        case 'r': raw += '\r'; break;
        default: return false;
        }
    }
    text = QString::fromUtf8(raw);
    return true;
}

// Writes a value as one letter for its type and then its content: 42 becomes i42, the text "a b"
// becomes sa\sb, and no value becomes a single minus. A text that is itself a minus is written as
// s-, so the two stay apart.
void variantInto(QByteArray& out, const QVariant& v) {
    if (!v.isValid()) {
        out += '-';
    } else if (v.typeId() == QMetaType::LongLong) {
        out += 'i';
        out += QByteArray::number(v.toLongLong());
    } else if (v.typeId() == QMetaType::Double) {
        out += 'd';
        out += RoundTripText(v.toDouble()).toLatin1();
    } else {
        out += 's';
        escapeInto(out, v.toString());
    }
}

// Reads what variantInto wrote. The number has to fill the rest of the field, so i12x is refused.
// When a number fails to parse, v has already been overwritten, so a caller must drop it on false.
bool parseVariant(const QByteArray& field, QVariant& v) {
    if (field == "-") {
        v = QVariant();
        return true;
    }
    // The type letter is read from field[0] below, which an empty field does not have.
    if (field.isEmpty()) return false;
    const QByteArray rest = field.mid(1);
    bool ok = false;
    switch (field[0]) {
    case 'i': v = QVariant(rest.toLongLong(&ok)); return ok;
    case 'd': v = QVariant(rest.toDouble(&ok)); return ok;
    case 's': {
        QString s;
        if (!unescape(rest, s)) return false;
        v = QVariant(s);
        return true;
    }
    default: return false;
    }
}

// The key of one row for one sort column. With numeric set the number decides, otherwise the text
// does.
struct SortKey {
    bool numeric = false;
    double number = 0;
    QString text;
};

// Writes out only when the text parses. Callers rely on this: a sort key whose text is no number
// keeps its starting value of 0.
bool isNumericText(const QString& text, double& out) {
    const auto v = ParseRegionalNumber(text);
    if (!v) return false;
    out = *v;
    return true;
}

// A sort key reads a finished percent text ("12.5%", written as the report shows it) as its number, so that a
// percent column sorts by value.
bool sortNumber(const QString& text, double& out) {
    if (isNumericText(text, out)) return true;
    const QString t = text.trimmed();
    if (!t.endsWith(QLatin1Char('%')) || !isNumericText(t.chopped(1), out)) return false;
    // A percent is put on the scale of plain numbers: "12.5%" is read as 12.5 and becomes 0.125,
    // so "50%" sorts before 1.
    out /= 100;
    return true;
}

}  // namespace

// Besides emptying the grid, clear puts the plain look at index 0 of looks_, which lookOf needs
// even for a row that stores no looks.
ReportGrid::ReportGrid() { clear(0, 0); }

// --- helpers ---------------------------------------------------------------------------------------------------

void ReportGrid::checkRow(int r) const {
    if (r < 0 || r >= rows()) raiseSubscript();
}
void ReportGrid::checkCol(int c) const {
    if (c < 0 || c >= cols()) raiseSubscript();
}
void ReportGrid::checkCell(int row, int col) const {
    checkRow(row);
    checkCol(col);
}
// Gives a row for changing. The rows are made this grid's own first, so use row() for reading, or
// a mere look would copy rows that another grid shares.
GridRow& ReportGrid::rowRef(int r) {
    checkRow(r);
    return ownRows()[size_t(r)];
}
// Take references into the rows after this call and not before it: when a copy is made, an earlier
// reference still points into the vector the other grid keeps.
std::vector<GridRow>& ReportGrid::ownRows() {
    // Another grid holds these rows too (a copy made by copyFrom, or the grid this one was copied from): this grid
    // changes a copy of its own and leaves the other's as they stand.
    if (rows_.use_count() > 1) rows_ = std::make_shared<std::vector<GridRow>>(*rows_);
    return *rows_;
}
// Columns are copied by copyFrom and not shared, so they can be changed where they stand.
GridColumn& ReportGrid::colRef(int c) {
    checkCol(c);
    return cols_[c];
}
// Puts a cell together from the three places that hold it: its look from the interned table, its
// text from the row, and its data value from the row's list, where a cell without data has no
// entry. The result is a copy; changing it does not change the grid.
GridCell ReportGrid::cell(int row, int col) const {
    checkCell(row, col);
    const GridRow& r = (*rows_)[row];
    GridCell out;
    // Assigns only the look part of the cell; text and data are filled in below.
    static_cast<GridCellLook&>(out) = lookOf(r, col);
    out.text = r.texts[col];
    for (const GridCellData& d : r.cellData)
        if (d.col == col) out.data = d.value;
    return out;
}
const QString& ReportGrid::text(int row, int col) const {
    checkCell(row, col);
    return (*rows_)[row].texts[col];
}
// The reference points into looks_, which clear, copyFrom and deserialize replace, so it must not
// be held across them.
const GridCellLook& ReportGrid::look(int row, int col) const {
    checkCell(row, col);
    return lookOf((*rows_)[row], col);
}
QVariant ReportGrid::cellData(int row, int col) const {
    checkCell(row, col);
    for (const GridCellData& d : (*rows_)[row].cellData)
        if (d.col == col) return d.value;
    return {};
}

// --- looks and shared texts ----------------------------------------------------------------------------------

size_t ReportGrid::LookHash::operator()(const GridCellLook& l) const noexcept {
    // The hash may depend only on fields that the comparison of looks also covers, since looks
    // that compare equal must hash alike to be found in lookIds_.
    size_t h = qHash(l.fontName);
    const auto mix = [&h](uint64_t v) { h ^= std::hash<uint64_t>{}(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    // Packs the small fields into one 64-bit word: alignment in bits 0 to 7, flags from 8, border
    // from 16, top border from 24, flood percent from 32, font width in 40 to 55 and edges from
    // 56. The signed fields are cast to their unsigned type first, because an alignment of -1
    // widened with its sign would set all the bits above it.
    mix(uint64_t(uint8_t(l.alignment)) | uint64_t(l.flags) << 8 | uint64_t(l.border) << 16 |
        uint64_t(l.topBorder) << 24 | uint64_t(l.floodPercent) << 32 | uint64_t(uint16_t(l.fontWidth)) << 40 |
        uint64_t(l.edges) << 56);
    float size = l.fontSize;
    uint32_t sizeBits = 0;
    // The bits are taken with memcpy, as reading a float through an integer pointer is undefined
    // in C++.
    std::memcpy(&sizeBits, &size, sizeof sizeBits);
    mix(uint64_t(sizeBits) | uint64_t(uint32_t(l.backColor)) << 32);
    mix(uint64_t(uint32_t(l.foreColor)) | uint64_t(uint32_t(l.floodColor)) << 32);
    return h;
}

// Index 0 must be the plain look in both looks_ and lookIds_: a row without looks reads as index
// 0, and interning a plain look has to give 0 back. The remembered steps go as well, since they
// name indexes of the old table. Rows that still hold indexes from before must have them cleared
// by the caller.
void ReportGrid::resetLooks() {
    looks_.assign(1, GridCellLook{});
    lookIds_.clear();
    lookIds_.emplace(GridCellLook{}, 0u);
    lookSteps_.fill(LookStep{});
}

// An empty looks vector stands for a row whose cells are all plain; otherwise it has one index for
// each column.
uint32_t ReportGrid::lookIdOf(const GridRow& row, int col) const {
    return row.looks.empty() ? 0u : row.looks[size_t(col)];
}

const GridCellLook& ReportGrid::lookOf(const GridRow& row, int col) const { return looks_[lookIdOf(row, col)]; }

// Gives the index of a look, adding it when it is new. The index offered to the map is the current
// size of looks_, exactly where push_back then puts the look, so map and table stay in step.
// Nothing is taken out again when the last cell drops a look.
uint32_t ReportGrid::internLook(const GridCellLook& look) {
    const auto [it, added] = lookIds_.try_emplace(look, uint32_t(looks_.size()));
    if (added) looks_.push_back(look);
    return it->second;
}

// Gives the index of a look with one property changed. The answer is remembered in a small table
// with one slot per hash, so making a long run of equal cells bold copies and interns the look
// once and then only compares three numbers. A change that falls into a taken slot overwrites it,
// which costs time but never gives a wrong look.
uint32_t ReportGrid::changedLook(uint32_t from, LookChange change, int32_t value) {
    // The arithmetic is unsigned, so a value of -1 wraps round to a large number instead of giving
    // a negative slot.
    LookStep& step = lookSteps_[(from * 31u + uint32_t(change) * 7u + uint32_t(value)) % lookSteps_.size()];
    // Different changes can share a slot, so all three parts have to match before the stored
    // answer counts.
    if (step.from == from && step.change == change && step.value == value) return step.to;
    GridCellLook look = looks_[from];
    switch (change) {
    case LookChange::Alignment: look.alignment = static_cast<int8_t>(value); break;
    // Bit 1 of the flags is bold, 2 underline and 4 italic, and the other bits are left alone: for
    // a bold italic cell (5), bold off gives 5 & ~1 = 4.
    case LookChange::Bold: look.flags = static_cast<uint8_t>(value ? (look.flags | 1) : (look.flags & ~1)); break;
    case LookChange::Underline: look.flags = static_cast<uint8_t>(value ? (look.flags | 2) : (look.flags & ~2)); break;
    case LookChange::Italic: look.flags = static_cast<uint8_t>(value ? (look.flags | 4) : (look.flags & ~4)); break;
    case LookChange::BackColor: look.backColor = value; break;
    case LookChange::ForeColor: look.foreColor = value; break;
    case LookChange::Border: look.border = static_cast<uint8_t>(value); break;
    case LookChange::TopBorder: look.topBorder = static_cast<uint8_t>(value); break;
    case LookChange::FontWidth: look.fontWidth = static_cast<int16_t>(value); break;
    }
    const uint32_t to = internLook(look);
    step = {from, change, value, to};
    return to;
}

// A row gets its vector of looks with its first look other than plain; until then, setting the
// plain look stores nothing. Setting a cell back to plain later writes a 0 and keeps the vector.
// The row must already be this grid's own.
void ReportGrid::setLookId(GridRow& row, int col, uint32_t id) {
    if (row.looks.empty()) {
        if (id == 0) return;
        row.looks.assign(cols_.size(), 0u);
    }
    row.looks[size_t(col)] = id;
}

// The common way of the setters that change one property. The subscripts are checked before
// ownRows, so a wrong one neither copies shared rows nor changes anything.
void ReportGrid::changeLook(int row, int col, LookChange change, int32_t value) {
    checkCell(row, col);
    GridRow& r = ownRows()[size_t(row)];
    setLookId(r, col, changedLook(lookIdOf(r, col), change, value));
    notifyCells(row, col, row, col);
}

// Keeps the row's data values in rising order of column with at most one entry for each, an order
// serialize relies on. With entries for columns 1 and 4, a value for 3 goes in before the 4. An
// empty value removes the entry, so having an entry means having data.
void ReportGrid::setCellDataIn(GridRow& row, int col, QVariant value) {
    auto it = std::find_if(row.cellData.begin(), row.cellData.end(), [col](const GridCellData& d) { return d.col >= col; });
    if (it != row.cellData.end() && it->col == col) {
        if (value.isValid()) it->value = std::move(value);
        else row.cellData.erase(it);
    } else if (value.isValid()) {
        row.cellData.insert(it, GridCellData{col, std::move(value)});
    }
}

// Stores a whole cell without telling the observer and without checking the column; deserialize
// uses it on a grid that nobody watches yet.
void ReportGrid::storeCell(GridRow& row, int col, const GridCell& cell) {
    row.texts[size_t(col)] = cell.text;
    setLookId(row, col, internLook(cell));
    setCellDataIn(row, col, cell.data);
}

// Lets equal short texts of a column share one buffer, since a QString copy shares its characters.
// Each column has kSharedTexts slots chosen by hash. A text that finds another one in its slot
// replaces it, which loses only later sharing: the returned text always equals the one passed in.
// The column must be valid, as it is not checked here.
QString ReportGrid::sharedText(int col, const QString& text) {
    if (text.isEmpty() || text.size() > kSharedTextLength) return text;
    // The table is empty after clear, copyFrom or moveColumn and grows here when it is first
    // needed.
    if (size_t(col) >= sharedTexts_.size()) sharedTexts_.resize(cols_.size());
    auto& kept = sharedTexts_[size_t(col)];
    if (!kept) kept = std::make_unique<std::array<QString, kSharedTexts>>();
    QString& slot = (*kept)[qHash(text) % kSharedTexts];
    if (slot == text) return slot;
    slot = text;
    return text;
}

const GridRow& ReportGrid::row(int r) const {
    checkRow(r);
    return (*rows_)[r];
}
const GridColumn& ReportGrid::column(int c) const {
    checkCol(c);
    return cols_[c];
}

// Reports a changed block. While redraw is off only the fact that something changed is kept, and
// setRedraw then sends one gridReset in place of the single reports. Without an observer nothing
// is kept either. The notify methods below work the same way.
void ReportGrid::notifyCells(int r1, int c1, int r2, int c2) {
    if (!observer_) return;
    if (!redraw_) {
        pendingReset_ = true;
        return;
    }
    observer_->gridCellsChanged(r1, c1, r2, c2);
}
void ReportGrid::notifyRowFormat(int r) {
    if (!observer_) return;
    if (!redraw_) {
        pendingReset_ = true;
        return;
    }
    observer_->gridRowFormatChanged(r);
}
void ReportGrid::notifyColumns() {
    if (!observer_) return;
    if (!redraw_) {
        pendingReset_ = true;
        return;
    }
    observer_->gridColumnsChanged();
}
void ReportGrid::notifyReset() {
    if (!observer_) return;
    if (!redraw_) {
        pendingReset_ = true;
        return;
    }
    observer_->gridReset();
}
// A count of zero or less means that no rows came in, so it neither reports nor asks for a reset.
void ReportGrid::notifyInserted(int first, int count) {
    if (!observer_ || count <= 0) return;
    if (!redraw_) {
        pendingReset_ = true;
        return;
    }
    observer_->gridRowsInserted(first, count);
}
void ReportGrid::notifyRemoved(int first, int count) {
    if (!observer_ || count <= 0) return;
    if (!redraw_) {
        pendingReset_ = true;
        return;
    }
    observer_->gridRowsRemoved(first, count);
}

// Counts custom heights and hidden rows afresh. Most changes keep the two counts up as they go;
// this is for those that drop or fill rows without doing so, the clearing of subtotals and
// deserialize.
void ReportGrid::recount() {
    customHeights_ = 0;
    hiddenRows_ = 0;
    for (const auto& r : *rows_) {
        if (r.height >= 0) ++customHeights_;
        if (r.hidden) ++hiddenRows_;
    }
}

// --- geometry --------------------------------------------------------------------------------------------------

void ReportGrid::setRows(int n) {
    if (n < 0 || n > kMaxRows) throw RuntimeError(kErrInvalidPropertyValue, QStringLiteral("Invalid property value"));
    const int old = rows();
    if (n == old) return;
    if (n < old) {
        // The counts are lowered before the rows go, while their heights and hidden marks can
        // still be read.
        for (int r = n; r < old; ++r) {
            if ((*rows_)[r].height >= 0) --customHeights_;
            if ((*rows_)[r].hidden) --hiddenRows_;
        }
        // Rows another grid shares: only those that stay are copied.
        if (rows_.use_count() > 1) rows_ = std::make_shared<std::vector<GridRow>>(rows_->begin(), rows_->begin() + n);
        else rows_->resize(size_t(n));
        keepCurrentInside();
        notifyRemoved(n, old - n);
    } else {
        GridRow blank;
        // Every row holds exactly one text for each column, since text() and the other readers
        // check only the column number and then index the row directly.
        blank.texts.resize(cols_.size());
        ownRows().resize(size_t(n), blank);
        notifyInserted(old, n - old);
    }
}

void ReportGrid::setCols(int n) {
    if (n < 0 || n > kMaxCols) throw RuntimeError(kErrInvalidPropertyValue, QStringLiteral("Invalid property value"));
    if (n == cols()) return;
    cols_.resize(n);
    // Rows without looks stay without them, and in the others new columns start with the plain
    // look, 0. Data values of columns that go are dropped, as nothing could reach them any more.
    for (auto& r : ownRows()) {
        r.texts.resize(size_t(n));
        if (!r.looks.empty()) r.looks.resize(size_t(n), 0u);
        std::erase_if(r.cellData, [n](const GridCellData& d) { return d.col >= n; });
    }
    // Only shrinks the table of shared texts; sharedText makes it larger when a new column needs
    // it.
    if (sharedTexts_.size() > size_t(n)) sharedTexts_.resize(size_t(n));
    keepCurrentInside();
    notifyColumns();
}

void ReportGrid::setFixedRows(int n) {
    // Every row may be fixed (n equal to rows()), which leaves no data rows.
    if (n < 0 || n > rows()) throw RuntimeError(kErrInvalidPropertyValue, QStringLiteral("Invalid property value"));
    fixedRows_ = n;
    notifyReset();
}
void ReportGrid::setFixedCols(int n) {
    if (n < 0 || n > cols()) throw RuntimeError(kErrInvalidPropertyValue, QStringLiteral("Invalid property value"));
    fixedCols_ = n;
    notifyColumns();
}

// --- cells -----------------------------------------------------------------------------------------------------

void ReportGrid::setText(int row, int col, const QString& text) {
    // The check has to come first, because sharedText uses the column as an index without testing
    // it.
    checkCell(row, col);
    ownRows()[size_t(row)].texts[size_t(col)] = sharedText(col, text);
    notifyCells(row, col, row, col);
}

// A text that does not read as a number counts as 0, so the result alone does not tell an empty
// cell from a zero.
double ReportGrid::value(int row, int col) const {
    double v = 0;
    return isNumericText(text(row, col), v) ? v : 0.0;
}

QString ReportGrid::displayText(int row, int col) const {
    const QString& t = text(row, col);
    // Titles are shown as stored: a heading such as "2024" would otherwise be run through the
    // column's number format like an amount.
    if (row < fixedRows_ || isBlockHeading(row)) return t;
    return displayTextIn(col, t);
}

// Applies the column's format to a text that reads as a number and gives other texts back
// unchanged. It takes the text by itself, so the exception for headings is left to displayText.
QString ReportGrid::displayTextIn(int col, const QString& t) const {
    checkCol(col);
    if (t.isEmpty()) return t;
    const QString& fmt = cols_[col].format;
    if (fmt.isEmpty()) return t;
    double v = 0;
    if (!isNumericText(t, v)) return t;
    // Blanks after a number stay after it as shown (Move Amounts puts one after every amount of a column, so that
    // its figures stand one character left of the column's edge, as its other texts do).
    qsizetype blanks = 0;
    while (blanks < t.size() && t.at(t.size() - 1 - blanks) == QLatin1Char(' ')) ++blanks;
    // For a text of 1234.5 and two blanks, the number is formatted alone and the two blanks are
    // put back behind the result.
    return blanks == 0 ? Format(v, fmt) : Format(v, fmt) + QString(blanks, QLatin1Char(' '));
}

// The value is normalized so that the file format can hold it, and an empty one removes the cell's
// entry. The observer is not told of it.
void ReportGrid::setCellData(int row, int col, const QVariant& data) {
    checkCell(row, col);
    setCellDataIn(ownRows()[size_t(row)], col, normalized(data));
}

// A negative alignment in the look means that the cell has none of its own and follows its column.
int ReportGrid::alignment(int row, int col) const {
    const int a = look(row, col).alignment;
    return a >= 0 ? a : cols_[col].alignment;
}
void ReportGrid::setAlignment(int row, int col, int alignment) {
    // The clamp starts at 0, so this setter cannot return a cell to its column's alignment (-1).
    changeLook(row, col, LookChange::Alignment, std::clamp(alignment, 0, 9));
}
void ReportGrid::setBold(int row, int col, bool on) { changeLook(row, col, LookChange::Bold, on); }
void ReportGrid::setUnderline(int row, int col, bool on) { changeLook(row, col, LookChange::Underline, on); }
void ReportGrid::setItalic(int row, int col, bool on) { changeLook(row, col, LookChange::Italic, on); }
// Changes two fields together, so it copies the look and interns the result itself instead of
// going through changeLook, which changes one. Percents outside 0 to 100 are moved to the nearer
// end: 130 is stored as 100.
void ReportGrid::setCellFlood(int row, int col, int percent, int32_t colour) {
    checkCell(row, col);
    GridRow& r = ownRows()[size_t(row)];
    GridCellLook l = lookOf(r, col);
    l.floodPercent = static_cast<uint8_t>(std::clamp(percent, 0, 100));
    // Without a flood the colour passed in is dropped for -1; otherwise cells that show no flood
    // would have different looks just because of it.
    l.floodColor = l.floodPercent == 0 ? -1 : colour;
    setLookId(r, col, internLook(l));
    notifyCells(row, col, row, col);
}
void ReportGrid::setBackColor(int row, int col, int32_t colour) { changeLook(row, col, LookChange::BackColor, colour); }
void ReportGrid::setForeColor(int row, int col, int32_t colour) { changeLook(row, col, LookChange::ForeColor, colour); }
void ReportGrid::setBorder(int row, int col, int border) {
    // Only three values can come out, and deserialize accepts no others: a double line stays
    // double, any other positive number becomes a single line, and zero or less becomes none.
    changeLook(row, col, LookChange::Border,
               border == BorderDouble ? BorderDouble : border > 0 ? BorderSingle : BorderNone);
}
void ReportGrid::setTopBorder(int row, int col, int border) {
    // A top border is a single line or none; asking for a double one gives a single one.
    changeLook(row, col, LookChange::TopBorder, border > 0 ? BorderSingle : BorderNone);
}
void ReportGrid::setFontName(int row, int col, const QString& name) {
    checkCell(row, col);
    GridRow& r = ownRows()[size_t(row)];
    GridCellLook l = lookOf(r, col);
    // The grid's own font name is stored as an empty name. Such a cell equals one never given a
    // font, and it follows when setFont changes the grid's font later.
    l.fontName = name.trimmed() == font_.name ? QString() : name.trimmed();
    setLookId(r, col, internLook(l));
    notifyCells(row, col, row, col);
}
void ReportGrid::setFontSize(int row, int col, double points) {
    checkCell(row, col);
    GridRow& r = ownRows()[size_t(row)];
    GridCellLook l = lookOf(r, col);
    // A size of zero or less becomes 0, which cellFontSize reads as the grid's size. The upper end
    // of 1000 is also the largest size deserialize accepts.
    l.fontSize = points > 0 ? static_cast<float>(std::min(points, 1000.0)) : 0.0f;
    // A new size drops the cell's font width, so a caller that wants both has to set the size
    // first and the width after it.
    l.fontWidth = 0;
    setLookId(r, col, internLook(l));
    notifyCells(row, col, row, col);
}
void ReportGrid::setFontWidth(int row, int col, int width) {
    // The same range as deserialize accepts for the width, so a saved grid can be loaded again.
    changeLook(row, col, LookChange::FontWidth, std::clamp(width, 0, 1000));
}
QString ReportGrid::cellFontName(int row, int col) const {
    const GridCellLook& c = look(row, col);
    return c.fontName.isEmpty() ? font_.name : c.fontName;
}
double ReportGrid::cellFontSize(int row, int col) const {
    const GridCellLook& c = look(row, col);
    return c.fontSize > 0 ? c.fontSize : font_.size;
}

// Calls the change on a copy of each cell in the block and stores back what it altered. The
// corners may come in either order, and all are checked before the first call. The change must
// work on the cell it is given and leave the grid itself alone, because references into the rows
// are held around the call.
void ReportGrid::forRange(int row1, int col1, int row2, int col2, const std::function<void(GridCell&)>& change) {
    if (row1 > row2) std::swap(row1, row2);
    if (col1 > col2) std::swap(col1, col2);
    checkRow(row1);
    checkRow(row2);
    checkCol(col1);
    checkCol(col2);
    GridCell cell;
    // A block mostly takes one look: the look a change led to last is not looked up again.
    GridCellLook lastLook;
    uint32_t lastId = 0;
    // Only a cell that the change leaves otherwise is stored back, so that a block already as asked (the merged
    // columns' top alignment, made again for every print) leaves rows that another grid shares uncopied.
    std::vector<GridRow>* own = nullptr;
    for (int r = row1; r <= row2; ++r) {
        for (int c = col1; c <= col2; ++c) {
            const GridRow& now = (*rows_)[size_t(r)];
            const uint32_t id = lookIdOf(now, c);
            static_cast<GridCellLook&>(cell) = looks_[id];
            const QString& text = now.texts[size_t(c)];
            // The one cell object serves the whole block, so text and data are set anew each time;
            // otherwise a cell without data would carry over its neighbour's.
            cell.text = text;
            cell.data = QVariant();
            const QVariant* data = nullptr;
            for (const GridCellData& d : now.cellData)
                if (d.col == c) data = &d.value;
            if (data) cell.data = *data;
            change(cell);
            // An untouched copy still shares its buffer with the stored text, so comparing address
            // and length finds a change without reading the characters. An equal text in a buffer
            // of its own counts as changed, which only costs a store.
            const bool textChanged = cell.text.constData() != text.constData() || cell.text.size() != text.size();
            // The types are compared as well as the values, because QVariant finds a whole number
            // 1 and a double 1.0 equal although they are saved differently.
            const bool dataChanged = data ? !cell.data.isValid() || cell.data.typeId() != data->typeId() ||
                                                cell.data != *data
                                          : cell.data.isValid();
            // lastLook starts out as the plain look and lastId as 0, which agree because the plain
            // look has index 0.
            if (!(static_cast<const GridCellLook&>(cell) == lastLook)) {
                lastLook = cell;
                lastId = internLook(lastLook);
            }
            if (!textChanged && !dataChanged && lastId == id) continue;
            // Fetched at the first real change and then kept. Later cells are still read through
            // rows_, which by then is this grid's own vector.
            if (!own) own = &ownRows();
            GridRow& row = (*own)[size_t(r)];
            if (textChanged) row.texts[size_t(c)] = cell.text;
            setLookId(row, c, lastId);
            if (dataChanged) setCellDataIn(row, c, cell.data);
        }
    }
    // One report for the whole block, sent even when no cell came out different.
    notifyCells(row1, col1, row2, col2);
}

void ReportGrid::forRangeLooks(int row1, int col1, int row2, int col2,
                               const std::function<void(GridCellLook&)>& change) {
    // Works as forRange does, but on looks alone, and calls the change once for each different
    // look in the block: a thousand cells in two looks make two calls. The change must therefore
    // depend on nothing but the look it is given, neither on the cell's place nor on the number of
    // calls.
    if (row1 > row2) std::swap(row1, row2);
    if (col1 > col2) std::swap(col1, col2);
    checkRow(row1);
    checkRow(row2);
    checkCol(col1);
    checkCol(col2);
    // By look: the look the change leads to (-1 until it is worked out).
    std::vector<int64_t> changedTo;
    std::vector<GridRow>* own = nullptr;
    for (int r = row1; r <= row2; ++r) {
        for (int c = col1; c <= col2; ++c) {
            const uint32_t id = lookIdOf((*rows_)[size_t(r)], c);
            // Interning can add looks while the block is walked, so the list grows to the table's
            // present size as soon as an index lies beyond it.
            if (id >= changedTo.size()) changedTo.resize(looks_.size(), -1);
            if (changedTo[id] < 0) {
                // The change works on a copy, because the interned look is shared by every cell
                // with this index.
                GridCellLook look = looks_[id];
                change(look);
                changedTo[id] = internLook(look);
            }
            const auto to = uint32_t(changedTo[id]);
            if (to == id) continue;
            if (!own) own = &ownRows();
            setLookId((*own)[size_t(r)], c, to);
        }
    }
    notifyCells(row1, col1, row2, col2);
}

// --- rows ------------------------------------------------------------------------------------------------------

void ReportGrid::setRowData(int r, const QVariant& data) { rowRef(r).data = normalized(data); }

int ReportGrid::rowHeight(int r) const {
    const int h = row(r).height;
    return h >= 0 ? h : defaultRowHeight_;
}
void ReportGrid::setRowHeight(int r, int twips) {
    auto& row = rowRef(r);
    const int h = twips < 0 ? -1 : twips;
    // The count moves only when a row goes from default to custom height or back. From 300 to 400
    // twips it stays; from 300 to -1 it drops by one.
    if ((row.height >= 0) != (h >= 0)) customHeights_ += h >= 0 ? 1 : -1;
    row.height = h;
    notifyRowFormat(r);
}
void ReportGrid::setRowHidden(int r, bool hidden) {
    // Looks through row(), which does not copy, so hiding a hidden row leaves shared rows shared.
    // The test also keeps hiddenRows_ from counting a row twice.
    if (row(r).hidden == hidden) return;
    rowRef(r).hidden = hidden;
    hiddenRows_ += hidden ? 1 : -1;
    notifyRowFormat(r);
}
// subtotalGroup is -2 for a row that is no subtotal, -1 for a grand total and otherwise the column
// grouped on. A row made a subtotal by hand becomes a grand total unless it already has a group.
void ReportGrid::setIsSubtotal(int r, bool on) {
    auto& row = rowRef(r);
    row.isSubtotal = on;
    if (!on) row.subtotalGroup = -2;
    else if (row.subtotalGroup == -2) row.subtotalGroup = -1;
}
void ReportGrid::setRowOutlineLevel(int r, int level) { rowRef(r).outlineLevel = level; }

// Inserts a row from a text with tabs between the cells, at the end when r is negative. Cells
// beyond the last column are dropped and missing ones stay empty: "a", "b" and "c" in a grid of
// two columns give "a" and "b".
void ReportGrid::addItem(const QString& item, int r) {
    if (r < 0) r = rows();
    if (r > rows()) raiseSubscript();
    if (rows() >= kMaxRows) throw RuntimeError(kErrInvalidPropertyValue, QStringLiteral("Invalid property value"));
    GridRow fresh;
    fresh.texts.resize(cols_.size());
    if (!item.isEmpty()) {
        const QStringList parts = item.split(QLatin1Char('\t'));
        for (int c = 0; c < parts.size() && c < cols(); ++c) fresh.texts[size_t(c)] = sharedText(c, parts[c]);
    }
    std::vector<GridRow>& own = ownRows();
    own.insert(own.begin() + r, std::move(fresh));
    notifyInserted(r, 1);
}

// Inserts finished rows in one go, so the rows below move once and the observer gets one report.
// The rows are moved out of the caller's vector. Their look indexes are taken as they are and must
// therefore come from this grid's table.
void ReportGrid::insertPlainRows(int r, std::vector<GridRow>&& rows) {
    if (r < 0) r = this->rows();
    if (r > this->rows()) raiseSubscript();
    if (rows.empty()) return;
    if (size_t(this->rows()) + rows.size() > size_t(kMaxRows))
        throw RuntimeError(kErrInvalidPropertyValue, QStringLiteral("Invalid property value"));
    // Each row is fitted to the grid's columns, with missing texts empty and missing looks plain,
    // and is added to the counts before it is moved away.
    for (GridRow& row : rows) {
        row.texts.resize(cols_.size());
        if (!row.looks.empty()) row.looks.resize(cols_.size());
        if (row.height >= 0) ++customHeights_;
        if (row.hidden) ++hiddenRows_;
    }
    const int count = int(rows.size());
    std::vector<GridRow>& own = ownRows();
    own.insert(own.begin() + r, std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    notifyInserted(r, count);
}

void ReportGrid::removeItem(int r) { removeRows(r, 1); }

void ReportGrid::removeRows(int first, int count) {
    if (count <= 0) return;
    // Both ends are checked before anything changes, so a range that runs past the last row
    // removes nothing.
    checkRow(first);
    checkRow(first + count - 1);
    for (int r = first; r < first + count; ++r) {
        if ((*rows_)[r].height >= 0) --customHeights_;
        if ((*rows_)[r].hidden) --hiddenRows_;
    }
    std::vector<GridRow>& own = ownRows();
    own.erase(own.begin() + first, own.begin() + first + count);
    // Fixed rows can be among those removed; their number must not exceed what is left.
    if (fixedRows_ > rows()) fixedRows_ = rows();
    keepCurrentInside();
    notifyRemoved(first, count);
}

void ReportGrid::setDefaultRowHeight(int twips) {
    defaultRowHeight_ = std::max(0, twips);
    notifyReset();
}

// --- columns ---------------------------------------------------------------------------------------------------

void ReportGrid::setColKey(int c, const QString& key) { colRef(c).key = key; }
void ReportGrid::setColData(int c, const QVariant& data) { colRef(c).data = normalized(data); }
int ReportGrid::colWidth(int c) const {
    const int w = column(c).width;
    return w >= 0 ? w : defaultColWidth_;
}
void ReportGrid::setColWidth(int c, int twips) {
    // Any negative width is stored as -1, the mark for the default width that colWidth puts in its
    // place.
    colRef(c).width = twips < 0 ? -1 : twips;
    notifyColumns();
}
void ReportGrid::setColHidden(int c, bool hidden) {
    colRef(c).hidden = hidden;
    notifyColumns();
}
void ReportGrid::setColAlignment(int c, int alignment) {
    // Shows only in cells without an alignment of their own; see alignment().
    colRef(c).alignment = std::clamp(alignment, 0, 9);
    notifyCells(0, c, std::max(0, rows() - 1), c);
}
void ReportGrid::setColDataType(int c, int type) { colRef(c).dataType = type; }
void ReportGrid::setColFormat(int c, const QString& format) {
    colRef(c).format = format;
    if (rows() > 0) notifyCells(0, c, rows() - 1, c);
}
void ReportGrid::setColSort(int c, int sort) { colRef(c).sort = sort; }
void ReportGrid::setMergeCol(int c, bool merge) {
    colRef(c).merge = merge;
    // The merge mark has no effect while merging is off for the grid, so nothing needs redrawing
    // then.
    if (mergeCells_ && rows() > 0) notifyCells(0, c, rows() - 1, c);
}
// Gives the first column with the key, or -1 when there is none. Keys are not kept unique, so a
// later column with the same key is not found.
int ReportGrid::colIndex(const QString& key) const {
    for (int c = 0; c < cols(); ++c)
        if (cols_[c].key == key) return c;
    return -1;
}
void ReportGrid::moveColumn(int from, int to) {
    checkCol(from);
    checkCol(to);
    if (from == to) return;
    // Moves one element and closes the gap it leaves. For A B C D, a move from 1 to 3 gives A C D
    // B, and a move from 3 to 1 gives A D B C.
    auto rotate = [&](auto& v) {
        if (from < to) std::rotate(v.begin() + from, v.begin() + from + 1, v.begin() + to + 1);
        else std::rotate(v.begin() + to, v.begin() + from, v.begin() + from + 1);
    };
    rotate(cols_);
    // A column's place after the move.
    const auto moved = [from, to](int c) {
        if (c == from) return to;
        if (from < to && c > from && c <= to) return c - 1;
        if (to < from && c >= to && c < from) return c + 1;
        return c;
    };
    for (auto& r : ownRows()) {
        rotate(r.texts);
        if (!r.looks.empty()) rotate(r.looks);
        // The data values carry their column number, so they are renumbered and not rotated: for a
        // move from 1 to 3, column 1 becomes 3, 2 becomes 1 and 3 becomes 2. That upsets their
        // order, which the sort below restores for setCellDataIn and serialize.
        for (GridCellData& d : r.cellData) d.col = moved(d.col);
        std::sort(r.cellData.begin(), r.cellData.end(),
                  [](const GridCellData& a, const GridCellData& b) { return a.col < b.col; });
    }
    // The shared texts are kept by column number, which now stands for another column.
    sharedTexts_.clear();
    notifyReset();
}

// --- grid-wide -------------------------------------------------------------------------------------------------

void ReportGrid::setFont(const GridFont& font) {
    font_ = font;
    notifyReset();
}

void ReportGrid::setWordWrap(bool on) {
    wordWrap_ = on;
    notifyReset();
}
void ReportGrid::setMergeCells(int mode) {
    mergeCells_ = mode;
    notifyReset();
}
// Switching redraw on sends a single reset if anything was reported in between. The calls do not
// nest: the first switch on ends the pause, however often it was switched off.
void ReportGrid::setRedraw(bool on) {
    if (redraw_ == on) return;
    redraw_ = on;
    if (on && pendingReset_) {
        pendingReset_ = false;
        if (observer_) observer_->gridReset();
    }
}

bool ReportGrid::mergedWithAbove(int row, int col) const {
    // The first row below the fixed ones never merges, as the row above it is a heading. A row
    // past the end gives false instead of an error, which mergedBlock needs when it looks at the
    // row after the last.
    if (!mergeCells_ || row <= fixedRows_ || row >= rows() || col < 0 || col >= cols() || !cols_[col].merge)
        return false;
    const QString& t = (*rows_)[row].texts[size_t(col)];
    // Compares the stored texts, not the formatted ones, so "1" and "1.0" stay apart even when the
    // column shows them alike. Empty cells never merge.
    return !t.isEmpty() && t == (*rows_)[row - 1].texts[size_t(col)];
}

// Walks up and down from the row while neighbours merge and gives the first and last row of the
// block. A cell that merges with neither neighbour gives its own row twice.
std::pair<int, int> ReportGrid::mergedBlock(int row, int col) const {
    int first = row, last = row;
    while (mergedWithAbove(first, col)) --first;
    while (mergedWithAbove(last + 1, col)) ++last;
    return {first, last};
}

void ReportGrid::setFrozenRows(int n) {
    frozenRows_ = n < 0 ? 0 : n;
    notifyColumns();
}

// --- current cell --------------------------------------------------------------------------------------------

void ReportGrid::setCurrentCell(int row, int col) { select(row, col, row, col); }

// Sets the current cell (row1, col1) and the far corner of the selection. One negative number
// clears the whole selection, so the four fields are either all -1 or all inside the grid. The
// corners are kept as given, so row2 may lie above row1.
void ReportGrid::select(int row1, int col1, int row2, int col2) {
    if (row1 < 0 || col1 < 0 || row2 < 0 || col2 < 0) {
        row1 = col1 = row2 = col2 = -1;
    } else {
        checkRow(row1);
        checkRow(row2);
        checkCol(col1);
        checkCol(col2);
    }
    if (row_ == row1 && col_ == col1 && rowSel_ == row2 && colSel_ == col2) return;
    row_ = row1;
    col_ = col1;
    rowSel_ = row2;
    colSel_ = col2;
    // A move made while redraw is off is not reported, and it does not ask for a reset as a
    // changed cell does.
    if (observer_ && redraw_) observer_->gridCurrentChanged();
}

// Pulls the current cell and the selection back inside after rows or columns went: with 5 rows
// left, a current row of 9 becomes 4. Without any row or column there is no current cell. The
// observer gets no separate report of it.
void ReportGrid::keepCurrentInside() {
    if (row_ < 0) return;
    const int lastRow = rows() - 1, lastCol = cols() - 1;
    if (lastRow < 0 || lastCol < 0) {
        row_ = col_ = rowSel_ = colSel_ = -1;
        return;
    }
    row_ = std::min(row_, lastRow);
    rowSel_ = std::min(rowSel_, lastRow);
    col_ = std::min(col_, lastCol);
    colSel_ = std::min(colSel_, lastCol);
}

// --- outline ---------------------------------------------------------------------------------------------------

void ReportGrid::setOutlineBar(int mode) {
    if (outlineBar_ == mode) return;
    outlineBar_ = mode;
    // Only column 0 is reported as changed.
    if (rows() > 0 && cols() > 0) notifyCells(0, 0, rows() - 1, 0);
}

int ReportGrid::outlineGroupStart(int r) const {
    // A subtotal stands below the rows it sums, so its group is looked for upwards, as far as a
    // subtotal of the same or a lower level, a block caption or the fixed rows. With row 0 fixed,
    // level 1 subtotals in rows 3 and 5 and a level 0 total in row 6, the group of row 5 starts at
    // 4 and that of row 6 at 1. A subtotal with no rows of its own gives r itself.
    const int level = row(r).outlineLevel;
    int k = r - 1;
    while (k >= fixedRows_ && !((*rows_)[k].isSubtotal && (*rows_)[k].outlineLevel <= level) && !isBlockCaption(k))
        --k;
    return k + 1;
}

// Hides or shows the rows of a subtotal's group; on a row that is no subtotal it does nothing.
// Collapsing hides the nested subtotals too but leaves their own collapsed marks, so that opening
// the outer group later brings back the state they were in.
void ReportGrid::setCollapsed(int r, bool collapsed) {
    GridRow& node = rowRef(r);
    if (!node.isSubtotal) return;
    node.collapsed = collapsed;
    const int first = outlineGroupStart(r);
    for (int k = r - 1; k >= first; --k) {
        setRowHidden(k, collapsed);
        // A collapsed node within the group keeps its own rows hidden.
        if (!collapsed && (*rows_)[k].isSubtotal && (*rows_)[k].collapsed) k = outlineGroupStart(k);
    }
    notifyCells(r, 0, r, 0);
}

// --- sort ------------------------------------------------------------------------------------------------------

void ReportGrid::sortByColSort(int row1, int col1, int row2, int col2) {
    // Sorts the rows by every column of the range that has a sort code, the leftmost first and
    // each by its own code. Rows with equal keys keep their order, because the sort is stable, and
    // with no sort code in the range nothing happens.
    if (row1 > row2) std::swap(row1, row2);
    if (col1 > col2) std::swap(col1, col2);
    checkRow(row1);
    checkRow(row2);
    checkCol(col1);
    checkCol(col2);
    std::vector<std::pair<int, int>> keys;
    for (int c = col1; c <= col2; ++c)
        if (cols_[c].sort != SortNone) keys.emplace_back(c, cols_[c].sort);
    if (keys.empty()) return;

    const int n = row2 - row1 + 1;
    // Keys are read once per row, not in every comparison.
    std::vector<std::vector<SortKey>> rowKeys(n, std::vector<SortKey>(keys.size()));
    for (int i = 0; i < n; ++i) {
        for (size_t k = 0; k < keys.size(); ++k) {
            const QString& t = (*rows_)[row1 + i].texts[size_t(keys[k].first)];
            SortKey& key = rowKeys[i][k];
            const int code = keys[k].second;
            if (code == SortNumericAscending || code == SortNumericDescending) {
                key.numeric = true;
                // The result is not needed: a text that is no number leaves the key at 0 and so
                // sorts among the zeros.
                sortNumber(t, key.number);
            } else if (code == SortGenericAscending || code == SortGenericDescending) {
                if (sortNumber(t, key.number)) {
                    key.numeric = true;
                } else if (cols_[keys[k].first].dataType == TypeDate) {
                    const QDate d = QDate::fromString(t.trimmed(), QStringLiteral("M/d/yyyy"));
                    if (d.isValid()) {
                        key.numeric = true;
                        // Dates are compared as day numbers. As texts, "1/10/2024" would come
                        // before "1/9/2024".
                        key.number = d.toJulianDay();
                    } else {
                        key.text = t;
                    }
                } else {
                    key.text = t;
                }
            } else {
                key.text = t;
            }
        }
    }
    // Each block sorts on its own: a row's block (the block captions met from row1 on) is the first key, and a
    // caption, then the block's heading line, sort before the rows of its block, so both stay where they are.
    std::vector<int> block(n);
    for (int i = 0, b = 0; i < n; ++i) {
        // Raised before it is stored, so a caption has the number of the block it opens. Rows
        // above the first caption are block 0.
        if (isBlockCaption(row1 + i)) ++b;
        block[size_t(i)] = b;
    }
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    // Compares two rows by their offset from row1. Block, caption and heading are decided before
    // any sort key and without regard to direction, so a descending sort turns round only the
    // lines within a block.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (block[size_t(a)] != block[size_t(b)]) return block[size_t(a)] < block[size_t(b)];
        const bool captionA = isBlockCaption(row1 + a), captionB = isBlockCaption(row1 + b);
        if (captionA != captionB) return captionA;
        const bool headingA = isBlockHeading(row1 + a), headingB = isBlockHeading(row1 + b);
        if (headingA != headingB) return headingA;
        for (size_t k = 0; k < keys.size(); ++k) {
            const SortKey& x = rowKeys[a][k];
            const SortKey& y = rowKeys[b][k];
            const int code = keys[k].second;
            // Even sort codes are the descending ones and odd codes the ascending ones. A new code
            // has to keep to this.
            const bool descending = code % 2 == 0;
            int cmp = 0;
            if (x.numeric && y.numeric) {
                cmp = x.number < y.number ? -1 : x.number > y.number ? 1 : 0;
            } else if (x.numeric != y.numeric) {
                cmp = x.numeric ? -1 : 1;  // numbers before texts
            } else {
                const bool caseSensitive = code == SortStringAscending || code == SortStringDescending;
                cmp = x.text.compare(y.text, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
                cmp = cmp < 0 ? -1 : cmp > 0 ? 1 : 0;
            }
            // Descending turns the whole comparison round, so there texts come before numbers.
            if (cmp != 0) return descending ? cmp > 0 : cmp < 0;
        }
        return false;
    });
    std::vector<GridRow>& own = ownRows();
    std::vector<GridRow> sorted;
    sorted.reserve(n);
    // The rows go through a second vector, because moving them straight to their places would
    // overwrite rows still to be moved. The order holds offsets, so row1 is added.
    for (int i : order) sorted.push_back(std::move(own[size_t(row1 + i)]));
    std::move(sorted.begin(), sorted.end(), own.begin() + row1);
    notifyReset();
}

// Puts the rows from first on into the given order, where order[i] is the grid row that comes to
// stand at first + i. With first 2 and the order 4, 2, 3, row 4 moves to row 2 and the other two
// follow it.
void ReportGrid::reorderRows(int first, const std::vector<int>& order) {
    const int n = static_cast<int>(order.size());
    if (n == 0) return;
    checkRow(first);
    checkRow(first + n - 1);
    std::vector<bool> taken(size_t(n), false);
    for (int source : order) {
        // The order must name each row of the range exactly once. This is settled before any row
        // moves: a row named twice would be moved from twice and come out empty, and another would
        // be lost.
        if (source < first || source >= first + n || taken[size_t(source - first)])
            throw RuntimeError(5, QStringLiteral("Invalid procedure call or argument"));
        taken[size_t(source - first)] = true;
    }
    std::vector<GridRow>& own = ownRows();
    std::vector<GridRow> arranged;
    arranged.reserve(size_t(n));
    for (int source : order) arranged.push_back(std::move(own[size_t(source)]));
    std::move(arranged.begin(), arranged.end(), own.begin() + first);
    notifyReset();
}

// Sorts by one column whatever codes the columns carry: for the length of the call it gives this
// column the code and the others none, and then lets sortByColSort do the work.
void ReportGrid::sortByColumn(int row1, int row2, int col, int sort) {
    checkCol(col);
    std::vector<int> saved(cols_.size());
    for (int c = 0; c < cols(); ++c) {
        saved[c] = cols_[c].sort;
        cols_[c].sort = c == col ? sort : SortNone;
    }
    try {
        sortByColSort(row1, col, row2, col);
    } catch (...) {
        // sortByColSort throws for a row outside the grid, and the columns must get their own
        // codes back then too.
        for (int c = 0; c < cols(); ++c) cols_[c].sort = saved[c];
        throw;
    }
    for (int c = 0; c < cols(); ++c) cols_[c].sort = saved[c];
}

// --- subtotals -------------------------------------------------------------------------------------------------

// The row data of a line that stays when totals are shown but is no detail line (a section's title, a transaction's
// memo lines; GridToolkit's GridRowNotTotalled): no total adds it, and a subtotal break passes over it.
constexpr int kGridRowNotTotalled = 7;
// The row data of a line that goes with the line above it (a transaction's memo and distribution lines; GridToolkit's
// GridRowPartOfAbove): it makes no break of its own, its group is that of the line above, which its amounts add to,
// and the group's subtotal comes after it.
constexpr int kGridRowPartOfAbove = 9;

// Fills one column of the subtotal rows, first making those that are missing. A second call with
// the same groupOn and another totalOn finds the rows of the first and fills a further column in
// them. groupOn -1 makes grand totals; otherwise a group is a run of rows with the same text in
// that column. Colours and bold go only on rows made by the call. SubtotalClear removes all
// subtotal rows below the fixed ones.
void ReportGrid::subtotal(int function, int groupOn, int totalOn, const QString& format, int32_t backColor,
                          int32_t foreColor, bool bold, const QString& caption) {
    const auto isSubtotalRow = [](const GridRow& r) { return r.isSubtotal; };
    if (function == SubtotalClear) {
        // A grid without subtotal rows stays as it is (its rows uncopied where another grid shares them).
        if (std::none_of(rows_->begin() + std::min(fixedRows_, rows()), rows_->end(), isSubtotalRow)) return;
        std::vector<GridRow>& own = ownRows();
        own.erase(std::remove_if(own.begin() + std::min(fixedRows_, rows()), own.end(), isSubtotalRow), own.end());
        keepCurrentInside();
        // The removed rows may have been hidden or had heights of their own.
        recount();
        notifyReset();
        return;
    }
    checkCol(totalOn);
    if (groupOn < -1 || groupOn >= cols()) raiseSubscript();
    std::vector<GridRow>& own = ownRows();
    const QString fmt = format.isEmpty() ? cols_[totalOn].format : format;

    // count takes every cell with a text, numbers only those that read as a number. For "10",
    // "n/a", "20" and an empty cell, count is 3, numbers 2 and sum 30, so the average is 15.
    struct Acc {
        double sum = 0, max = 0, min = 0;
        long count = 0, numbers = 0;
    };
    auto add = [&](Acc& acc, int r) {
        const int kind = own[r].data.toInt();
        // Lines with these marks hold no amount of their own for the total. A line that is part of
        // the one below is left out because its amounts are already in that line.
        if (kind == kGridRowPartOfBelow || kind == kGridRowNotTotalled || kind == kGridRowBlockHeading) return;
        const QString& t = own[r].texts[size_t(totalOn)];
        if (!t.trimmed().isEmpty()) ++acc.count;
        double v = 0;
        if (isNumericText(t, v)) {
            // The first number starts the maximum and the minimum. Starting from 0 would give a
            // column of negative amounts a maximum of 0.
            acc.max = acc.numbers ? std::max(acc.max, v) : v;
            acc.min = acc.numbers ? std::min(acc.min, v) : v;
            acc.sum += v;
            ++acc.numbers;
        }
    };
    auto result = [&](const Acc& acc) -> QString {
        double v = 0;
        switch (function) {
        case SubtotalCount: v = acc.count; break;
        // A group without numbers averages to 0 and avoids a division by zero.
        case SubtotalAverage: v = acc.numbers ? acc.sum / acc.numbers : 0; break;
        case SubtotalMax: v = acc.max; break;
        case SubtotalMin: v = acc.min; break;
        default: v = acc.sum; break;
        }
        return fmt.isEmpty() ? CStrNum(v) : Format(v, fmt);
    };
    auto styleRow = [&](GridRow& row) {
        for (int c = fixedCols_; c < cols(); ++c) {
            uint32_t id = lookIdOf(row, c);
            // A colour of -1 means that none was asked for. The fixed columns on the left keep
            // their plain look.
            if (backColor != -1) id = changedLook(id, LookChange::BackColor, backColor);
            if (foreColor != -1) id = changedLook(id, LookChange::ForeColor, foreColor);
            if (bold) id = changedLook(id, LookChange::Bold, 1);
            setLookId(row, c, id);
        }
    };
    // Inserts a subtotal row, so every row number from there on grows by one and references to
    // rows no longer hold. The outline level is the column grouped on: a group on column 2 lies
    // inside one on column 0, as outlineGroupStart expects. A grand total gets level 0.
    auto newRow = [&](int at, int group, const QString& label, int labelCol) {
        GridRow row;
        row.texts.resize(cols_.size());
        row.isSubtotal = true;
        row.subtotalGroup = group;
        row.outlineLevel = std::max(group, 0);
        if (labelCol >= 0 && labelCol < cols()) row.texts[size_t(labelCol)] = label;
        styleRow(row);
        own.insert(own.begin() + at, std::move(row));
    };

    const int firstData = std::min(fixedRows_, rows());
    if (groupOn < 0) {
        // One grand total a block. The rows above the first block caption are a block of their own when they hold
        // a detail row; a grid without block captions is one block, totalled even when it holds no detail row.
        bool anyCaption = false;
        for (int r = firstData; r < rows() && !anyCaption; ++r) anyCaption = isBlockCaption(r);
        int start = firstData;
        while (start <= rows()) {
            // The caption that opens the block is at start itself, so only a caption further down
            // ends it.
            int end = start;  // one past the block's last row
            while (end < rows() && !(end > start && isBlockCaption(end))) ++end;
            Acc acc;
            int target = -1;
            bool detail = false;
            for (int r = start; r < end; ++r) {
                if (isBlockCaption(r) || isBlockHeading(r)) continue;
                if (own[r].isSubtotal) {
                    // A grand total that the block already has is used again, so that totals of
                    // several columns stand in one row.
                    if (own[r].subtotalGroup == -1) target = r;
                    continue;
                }
                detail = true;
                add(acc, r);
            }
            if (detail || (!anyCaption && start == firstData)) {
                if (target < 0) {
                    newRow(end, -1, caption.isEmpty() ? QStringLiteral("Grand Total") : caption, fixedCols_);
                    // Steps end past the new row, so the next block begins at its caption and not
                    // at the total just made.
                    target = end++;
                }
                own[target].texts[size_t(totalOn)] = result(acc);
            }
            if (end >= rows()) break;
            start = end;
        }
        notifyReset();
        return;
    }

    // A group for column groupOn spans detail rows with the same text; subtotal rows of finer groups (greater
    // column) are passed over, those of coarser groups end it.
    // Only detail lines (and the lines whose amounts the line below adds) break: a heading, a total line, a group
    // caption, a section's title or a memo line under its transaction would otherwise make a group of its own, of
    // empty totals.
    const QString label = caption.isEmpty() ? QStringLiteral("%s") : caption;
    // Tells which lines can start a group or end one by a different text: those without a mark,
    // and those whose amounts the line below adds.
    auto breaks = [&](int r) {
        const int kind = own[r].data.toInt();
        return kind == 0 || kind == kGridRowPartOfBelow;
    };
    int r = firstData;
    while (r < rows()) {
        if (own[r].isSubtotal || isBlockCaption(r) || !breaks(r)) {
            ++r;
            continue;
        }
        // A copy and not a reference, since newRow inserts into the vector and moves the rows
        // while the text is still needed for the label.
        const QString key = own[r].texts[size_t(groupOn)];
        Acc acc;
        add(acc, r);
        int lastDetail = r;
        for (int s = r + 1; s < rows(); ++s) {
            if (own[s].isSubtotal) {
                // Subtotals of finer groups lie inside this one. A subtotal of the same or a
                // coarser group ends it even when the text goes on, so coarser groups have to be
                // totalled first where the same text can run across their border.
                if (own[s].subtotalGroup > groupOn) continue;
                break;
            }
            if (isBlockCaption(s)) break;
            if (own[s].data.toInt() == kGridRowPartOfAbove) {
                // Only right under a line of the group (or another of its own kind): after a heading or a blank
                // line it is no longer the group's.
                if (s != lastDetail + 1) continue;
                add(acc, s);
                lastDetail = s;
                continue;
            }
            if (!breaks(s)) {
                // A line of the group's own (its text in the column is the group's: a member's spacer in a
                // family's report broken by member) keeps the subtotal after it, adding nothing.
                if (own[s].data.toInt() == kGridRowNotTotalled && own[s].texts[size_t(groupOn)] == key)
                    lastDetail = s;
                continue;
            }
            // Only neighbouring rows make a group: the texts A, A, B, A give three groups, and A
            // gets two subtotals.
            if (own[s].texts[size_t(groupOn)] != key) break;
            add(acc, s);
            lastDetail = s;
        }
        // The place is right after the last line of the group and behind the finer subtotals
        // there, so nested subtotals come before the one that encloses them.
        int p = lastDetail + 1;
        while (p < rows() && own[p].isSubtotal && own[p].subtotalGroup > groupOn) ++p;
        if (!(p < rows() && own[p].isSubtotal && own[p].subtotalGroup == groupOn)) {
            QString text = label;
            text.replace(QLatin1String("%s"), key);
            newRow(p, groupOn, text, groupOn);
        }
        own[p].texts[size_t(totalOn)] = result(acc);
        // Goes on behind the subtotal, whether found or made. With A, A, B in rows 1 to 3, the
        // subtotal of A goes in at 3, B moves to row 4 and its own subtotal comes at 5.
        r = p + 1;
    }
    notifyReset();
}

namespace {

// A row back to the defaults where it stands: its texts keep their places (only what they hold is released), the
// looks and data values go.
void emptyRow(GridRow& row, size_t cols, const QVariant& data) {
    // Resizing keeps the vector's storage, and clear() on looks and cell data does too, so filling
    // the row again needs fewer allocations.
    row.texts.resize(cols);
    for (QString& t : row.texts)
        if (!t.isNull()) t = QString();
    row.looks.clear();
    row.cellData.clear();
    if (row.data.isValid() || data.isValid()) row.data = data;
    row.height = -1;
    row.hidden = false;
    row.isSubtotal = false;
    row.outlineLevel = 0;
    // -2 marks a row that is no subtotal, as in setIsSubtotal.
    row.subtotalGroup = -2;
    row.collapsed = false;
}

}  // namespace

// Sets the grid up anew with the given size and default settings. The row data passed in goes to
// every row except the first, which is left without.
void ReportGrid::clear(int rowsCount, int colsCount, const QVariant& rowData) {
    cols_.assign(std::max(0, colsCount), GridColumn{});
    // The table starts again with the plain look alone, so no row may keep an index from before;
    // emptyRow drops them below.
    resetLooks();
    sharedTexts_.clear();
    // Made before any row is emptied, because the caller may pass the data of one of this grid's
    // own rows.
    const QVariant data = normalized(rowData);
    // The rows that stay are emptied in place (a report grid is cleared for every report, and the next report
    // mostly fills as many rows again): their cells keep their storage rather than being freed and made anew.
    const size_t keep = size_t(std::max(0, rowsCount));
    // Rows another grid shares are left to it, not emptied: this grid starts on rows of its own.
    if (rows_.use_count() > 1) rows_ = std::make_shared<std::vector<GridRow>>();
    std::vector<GridRow>& own = *rows_;
    if (own.size() > keep) own.resize(keep);
    for (size_t r = 0; r < own.size(); ++r) emptyRow(own[r], cols_.size(), r == 0 ? QVariant() : data);
    own.reserve(keep);
    while (own.size() < keep) {
        GridRow& row = own.emplace_back();
        row.texts.resize(cols_.size());
        // The row just added is already counted, so a size of 1 means row 0, the one that gets no
        // data.
        if (own.size() > 1) row.data = data;
    }
    // One heading row and one heading column, or none where the grid has none.
    fixedRows_ = std::min(1, rows());
    fixedCols_ = std::min(1, cols());
    wordWrap_ = false;
    font_ = GridFont{};
    mergeCells_ = 0;
    editable_ = false;
    outlineBar_ = 0;
    row_ = col_ = rowSel_ = colSel_ = -1;
    customHeights_ = 0;
    hiddenRows_ = 0;
    defaultRowHeight_ = kDefaultRowHeight;
    defaultColWidth_ = kDefaultColWidth;
    notifyReset();
}

// --- file ------------------------------------------------------------------------------------------------------

QByteArray ReportGrid::serialize() const {
    // Writes a version line, the size, grid and font lines, then a record for each column, row and
    // cell that differs from the defaults, and an end line. Field order and count must match what
    // deserialize expects. Collapsed marks, frozen rows, the outline bar and the current cell are
    // not written.
    QByteArray out;
    out.reserve(64 + rows() * 16);
    const auto num = [&](long long v) {
        out += ' ';
        out += QByteArray::number(v);
    };
    // Frame lines need the fourth version's field; a grid without them is written as the third version.
    const bool edges = std::any_of(looks_.begin(), looks_.end(), [](const GridCellLook& l) { return l.edges != 0; });
    // The test is on the table of looks and not on the cells, so a look with frame lines that no
    // cell uses any longer also leads to version 4. The reader takes either.
    out += edges ? "ORBISK-GRID 4\nsize" : "ORBISK-GRID 3\nsize";
    num(rows());
    num(cols());
    num(fixedRows_);
    num(fixedCols_);
    out += "\ngrid";
    num(wordWrap_);
    num(mergeCells_);
    num(editable_);
    num(defaultRowHeight_);
    num(defaultColWidth_);
    out += "\nfont ";
    escapeInto(out, font_.name);
    out += ' ';
    out += RoundTripText(font_.size).toLatin1();
    num(font_.bold);
    num(font_.italic);
    num(font_.foreColor);
    num(font_.backColor);
    out += '\n';
    // The yardstick for columns: one equal to it is left out, as the reader starts from such
    // columns.
    const GridColumn plainCol;
    for (int c = 0; c < cols(); ++c) {
        const GridColumn& col = cols_[c];
        if (col.key == plainCol.key && col.data == plainCol.data && col.width == plainCol.width &&
            col.hidden == plainCol.hidden && col.alignment == plainCol.alignment &&
            col.dataType == plainCol.dataType && col.format == plainCol.format && col.sort == plainCol.sort &&
            col.merge == plainCol.merge && col.key.isNull() == plainCol.key.isNull())
            continue;
        out += "col";
        num(c);
        out += ' ';
        escapeInto(out, col.key);
        num(col.width);
        num(col.hidden);
        num(col.alignment);
        num(col.dataType);
        out += ' ';
        escapeInto(out, col.format);
        num(col.sort);
        num(col.merge);
        out += ' ';
        variantInto(out, col.data);
        out += '\n';
    }
    for (int r = 0; r < rows(); ++r) {
        const GridRow& row = (*rows_)[r];
        if (row.height >= 0 || row.hidden || row.outlineLevel != 0 || row.isSubtotal || row.subtotalGroup != -2 ||
            row.data.isValid()) {
            out += "row";
            num(r);
            num(row.height);
            num(row.hidden);
            num(row.outlineLevel);
            num(row.isSubtotal);
            num(row.subtotalGroup);
            out += ' ';
            variantInto(out, row.data);
            out += '\n';
        }
        // Runs along the row's data values once while the columns go by, which works only because
        // they are kept in order of column.
        auto data = row.cellData.begin();
        for (int c = 0; c < cols(); ++c) {
            const QString& text = row.texts[size_t(c)];
            const uint32_t lookId = lookIdOf(row, c);
            while (data != row.cellData.end() && data->col < c) ++data;
            const bool hasData = data != row.cellData.end() && data->col == c;
            // An empty plain cell is what the reader's clear makes already, so it needs no record.
            if (text.isEmpty() && lookId == 0 && !hasData) continue;
            const GridCellLook& cell = looks_[lookId];
            out += "cell";
            num(r);
            num(c);
            out += ' ';
            escapeInto(out, text);
            out += ' ';
            variantInto(out, hasData ? data->value : QVariant());
            num(cell.alignment);
            num(cell.flags);
            num(cell.backColor);
            num(cell.foreColor);
            num(cell.border);
            out += ' ';
            escapeInto(out, cell.fontName);
            out += ' ';
            out += RoundTripText(cell.fontSize).toLatin1();
            num(cell.fontWidth);
            num(cell.topBorder);
            num(cell.floodPercent);
            num(cell.floodColor);
            // With version 4 every cell record has this field, even when it is 0, since the reader
            // tells a good record by its number of fields.
            if (edges) num(cell.edges);
            out += '\n';
        }
    }
    // Shows that the file is whole: without it deserialize refuses the file, so one that was cut
    // off is not taken for a smaller grid.
    out += "end\n";
    return out;
}

void ReportGrid::copyFrom(const ReportGrid& other) {
    if (&other == this) return;
    // Only the pointer is copied. Whichever grid changes a row first makes a copy in ownRows, and
    // the other keeps these.
    rows_ = other.rows_;
    cols_ = other.cols_;
    // The shared rows hold indexes into this table, so it has to come along with them.
    looks_ = other.looks_;
    lookIds_ = other.lookIds_;
    // The steps remembered here name indexes of this grid's former table.
    lookSteps_ = {};
    sharedTexts_.clear();
    fixedRows_ = other.fixedRows_;
    fixedCols_ = other.fixedCols_;
    wordWrap_ = other.wordWrap_;
    font_ = other.font_;
    mergeCells_ = other.mergeCells_;
    editable_ = other.editable_;
    frozenRows_ = other.frozenRows_;
    row_ = other.row_;
    col_ = other.col_;
    rowSel_ = other.rowSel_;
    colSel_ = other.colSel_;
    outlineBar_ = other.outlineBar_;
    defaultRowHeight_ = other.defaultRowHeight_;
    defaultColWidth_ = other.defaultColWidth_;
    customHeights_ = other.customHeights_;
    hiddenRows_ = other.hiddenRows_;
    notifyReset();
}

// Reads the file into a grid of its own and takes it over only when every line has been accepted.
// An error thrown on the way therefore leaves this grid as it was.
void ReportGrid::deserialize(const QByteArray& bytes) {
    int lineNo = 0;
    auto fail = [&](const char* what) {
        throw RuntimeError(kErrBadFileMode, QStringLiteral("Invalid grid file (line %1: %2)")
                                                .arg(lineNo)
                                                .arg(QLatin1String(what)));
    };
    // The saver escapes every CR of a text ("\\r"): a CR before a line's end is a CRLF line end, as a file copied
    // through a text editor or a mail program comes back.
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r')) line.chop(1);
    // Splits at every blank, so two blanks in a row give an empty field and with it a wrong number
    // of fields.
    auto fields = [&](int i) { return lines[i].split(' '); };
    auto toInt = [&](const QByteArray& f, long long lo, long long hi) {
        bool ok = false;
        const long long v = f.toLongLong(&ok);
        // The bounds passed in fit an int, which makes the cast below exact. For a grid without
        // rows the upper bound of a row number is -1, so any row or cell record is refused.
        if (!ok || v < lo || v > hi) fail("number out of range");
        return static_cast<int>(v);
    };
    const int version = lines.isEmpty() ? 0 : lines[0] == "ORBISK-GRID 1" ? 1 : lines[0] == "ORBISK-GRID 2" ? 2 : lines[0] == "ORBISK-GRID 3" ? 3 : lines[0] == "ORBISK-GRID 4" ? 4 : 0;
    // The shortest file has five lines: version, size, grid, font and end.
    if (lines.size() < 5 || version == 0) {
        lineNo = 1;
        fail(lines.isEmpty() || !lines[0].startsWith("ORBISK-GRID ") ? "not a grid file" : "unknown version");
    }
    ReportGrid g;
    lineNo = 2;
    QList<QByteArray> f = fields(1);
    if (f.size() != 5 || f[0] != "size") fail("size expected");
    const int nRows = toInt(f[1], 0, kMaxRows), nCols = toInt(f[2], 0, kMaxCols);
    // The cells are allocated below: a declared size must be one the file's own length can back.
    const long long cells = static_cast<long long>(nRows) * nCols;
    if (cells > kMaxLoadCells || cells > kBaseLoadCells + kCellsPerFileByte * static_cast<long long>(bytes.size()))
        fail("grid too large for the file");
    // Gives every cell, row and column its default, which the records below then replace. The
    // fixed rows and columns that clear chooses are set from the file right after.
    g.clear(nRows, nCols);
    g.fixedRows_ = toInt(f[3], 0, nRows);
    g.fixedCols_ = toInt(f[4], 0, nCols);
    lineNo = 3;
    f = fields(2);
    if (f.size() != 6 || f[0] != "grid") fail("grid expected");
    g.wordWrap_ = toInt(f[1], 0, 1);
    g.mergeCells_ = toInt(f[2], 0, 10);
    g.editable_ = toInt(f[3], 0, 2);
    g.defaultRowHeight_ = toInt(f[4], 0, 1'000'000);
    g.defaultColWidth_ = toInt(f[5], 0, 1'000'000);
    lineNo = 4;
    f = fields(3);
    if (f.size() != 7 || f[0] != "font") fail("font expected");
    if (!unescape(f[1], g.font_.name)) fail("bad text");
    bool sizeOk = false;
    g.font_.size = f[2].toDouble(&sizeOk);
    // Written as a test of the good range, so that NaN (which no comparison holds for) is refused too.
    if (!sizeOk || !(g.font_.size >= 0 && g.font_.size <= 1000)) fail("bad font size");
    g.font_.bold = toInt(f[3], 0, 1);
    g.font_.italic = toInt(f[4], 0, 1);
    g.font_.foreColor = toInt(f[5], INT32_MIN, INT32_MAX);
    g.font_.backColor = toInt(f[6], INT32_MIN, INT32_MAX);
    bool ended = false;
    for (int i = 4; i < lines.size(); ++i) {
        lineNo = i + 1;
        if (ended) {
            // The line feed after "end" leaves one empty piece at the end of the split, so empty
            // lines are let through here.
            if (!lines[i].isEmpty()) fail("text after end");
            continue;
        }
        f = fields(i);
        const QByteArray& kind = f[0];
        if (kind == "end" && f.size() == 1) {
            ended = true;
        } else if (kind == "col" && f.size() == 11) {
            GridColumn& col = g.cols_[toInt(f[1], 0, nCols - 1)];
            if (!unescape(f[2], col.key)) fail("bad text");
            col.width = toInt(f[3], -1, 100'000'000);
            col.hidden = toInt(f[4], 0, 1);
            col.alignment = toInt(f[5], 0, 9);
            col.dataType = toInt(f[6], 0, 100);
            if (!unescape(f[7], col.format)) fail("bad text");
            col.sort = toInt(f[8], 0, 100);
            col.merge = toInt(f[9], 0, 1);
            if (!parseVariant(f[10], col.data)) fail("bad value");
        } else if (kind == "row" && f.size() == 8) {
            // Written directly and without ownRows, as no other grid holds these rows yet. The
            // counts of heights and hidden rows are not kept up here; recount sees to them at the
            // end.
            GridRow& row = (*g.rows_)[toInt(f[1], 0, nRows - 1)];
            row.height = toInt(f[2], -1, 100'000'000);
            row.hidden = toInt(f[3], 0, 1);
            row.outlineLevel = toInt(f[4], -1000, 1000);
            row.isSubtotal = toInt(f[5], 0, 1);
            row.subtotalGroup = toInt(f[6], -2, kMaxCols);
            if (!parseVariant(f[7], row.data)) fail("bad value");
        } else if (kind == "cell" && f.size() == (version == 1 ? 10 : version == 2 ? 14 : version == 3 ? 16 : 17)) {
            GridRow& cellRow = (*g.rows_)[toInt(f[1], 0, nRows - 1)];
            const int cellCol = toInt(f[2], 0, nCols - 1);
            GridCell cell;
            if (!unescape(f[3], cell.text)) fail("bad text");
            // Cells read from a file share their short texts as typed ones do, and this table of
            // shared texts is taken over with the rows.
            cell.text = g.sharedText(cellCol, cell.text);
            if (!parseVariant(f[4], cell.data)) fail("bad value");
            cell.alignment = static_cast<int8_t>(toInt(f[5], -1, 9));
            cell.flags = static_cast<uint8_t>(toInt(f[6], 0, 7));
            cell.backColor = toInt(f[7], INT32_MIN, INT32_MAX);
            cell.foreColor = toInt(f[8], INT32_MIN, INT32_MAX);
            const int border = toInt(f[9], 0, 100);
            if (border != BorderNone && border != BorderSingle && border != BorderDouble) fail("bad border");
            cell.border = static_cast<uint8_t>(border);
            // Each version adds fields at the end of the cell record: fonts and top border with 2,
            // floods with 3, frame lines with 4. For an older file the missing ones keep the
            // defaults of a new cell.
            if (version >= 2) {
                if (!unescape(f[10], cell.fontName)) fail("bad text");
                bool ok = false;
                const double size = f[11].toDouble(&ok);
                // Written so that NaN fails the test, as for the grid's font above.
                if (!ok || !(size >= 0 && size <= 1000)) fail("bad font size");
                cell.fontSize = static_cast<float>(size);
                cell.fontWidth = static_cast<int16_t>(toInt(f[12], 0, 1000));
                cell.topBorder = static_cast<uint8_t>(toInt(f[13], 0, 1));
            }
            if (version >= 3) {
                cell.floodPercent = static_cast<uint8_t>(toInt(f[14], 0, 100));
                cell.floodColor = toInt(f[15], INT32_MIN, INT32_MAX);
            }
            if (version >= 4) cell.edges = static_cast<uint8_t>(toInt(f[16], 0, 255));
            g.storeCell(cellRow, cellCol, cell);
        } else {
            fail("unknown record");
        }
    }
    if (!ended) fail("end missing");
    // From here on nothing is refused any more. Rows, looks and look indexes belong together and
    // must all be taken over.
    rows_ = std::move(g.rows_);
    cols_ = std::move(g.cols_);
    looks_ = std::move(g.looks_);
    lookIds_ = std::move(g.lookIds_);
    lookSteps_ = g.lookSteps_;
    sharedTexts_ = std::move(g.sharedTexts_);
    fixedRows_ = g.fixedRows_;
    fixedCols_ = g.fixedCols_;
    wordWrap_ = g.wordWrap_;
    font_ = g.font_;
    mergeCells_ = g.mergeCells_;
    editable_ = g.editable_;
    defaultRowHeight_ = g.defaultRowHeight_;
    defaultColWidth_ = g.defaultColWidth_;
    // Neither is in the file, and a current cell from the grid before could lie outside the new
    // one.
    outlineBar_ = 0;
    row_ = col_ = rowSel_ = colSel_ = -1;
    recount();
    notifyReset();
}

void ReportGrid::saveGrid(const QString& fileName) const {
    WriteWholeFileOrRaise(fileName, serialize());
}

void ReportGrid::loadGrid(const QString& fileName) {
    QFile file(fileName);
    if (!file.exists()) throw RuntimeError(kErrFileNotFound, QStringLiteral("File not found"));
    if (!file.open(QIODevice::ReadOnly)) throw RuntimeError(kErrPathFileAccess, QStringLiteral("Path/File access error"));
    // Tested before reading, so that an oversized file is never taken into memory.
    if (file.size() > kMaxFileBytes) throw RuntimeError(kErrBadFileMode, QStringLiteral("Invalid grid file (too large)"));
    deserialize(file.readAll());
}

// Writes the grid as text for reading, not for loading: cells appear as displayed, with their
// column's format, and looks as marks in braces. A bold cell "Total" appears as Total{b}. In front
// of a row's cells, S stands for a subtotal, H for a hidden row and k for its row data.
QString ReportGrid::dump() const {
    QString out;
    out += QStringLiteral("rows=%1 cols=%2 fixed=%3,%4 wrap=%5 merge=%6\n")
               .arg(rows())
               .arg(cols())
               .arg(fixedRows_)
               .arg(fixedCols_)
               .arg(wordWrap_)
               .arg(mergeCells_);
    for (int c = 0; c < cols(); ++c) {
        const GridColumn& col = cols_[c];
        out += QStringLiteral("col %1 key=%2 w=%3%4 align=%5 type=%6 fmt=%7 sort=%8%9 data=%10\n")
                   .arg(c)
                   .arg(col.key)
                   .arg(col.width)
                   .arg(col.hidden ? QStringLiteral(" hidden") : QString())
                   .arg(col.alignment)
                   .arg(col.dataType)
                   .arg(col.format)
                   .arg(col.sort)
                   .arg(col.merge ? QStringLiteral(" merge") : QString())
                   .arg(col.data.toString());
    }
    for (int r = 0; r < rows(); ++r) {
        const GridRow& row = (*rows_)[r];
        QStringList cells;
        for (int c = 0; c < cols(); ++c) {
            const GridCellLook& cell = lookOf(row, c);
            QString s = displayText(r, c);
            if (cell.bold()) s += QStringLiteral("{b}");
            if (cell.underline()) s += QStringLiteral("{u}");
            if (cell.italic()) s += QStringLiteral("{i}");
            if (cell.border) s += QStringLiteral("{line%1}").arg(cell.border);
            if (cell.topBorder) s += QStringLiteral("{over}");
            if (cell.edges) {
                // The frame lines' widths, left, top, right and bottom.
                s += QStringLiteral("{frame %1%2%3%4}")
                         .arg(cell.edge(EdgeLeft))
                         .arg(cell.edge(EdgeTop))
                         .arg(cell.edge(EdgeRight))
                         .arg(cell.edge(EdgeBottom));
            }
            if (!cell.fontName.isEmpty()) s += QStringLiteral("{font %1}").arg(cell.fontName);
            if (cell.fontSize > 0) s += QStringLiteral("{size %1}").arg(cell.fontSize);
            // Only an alignment of the cell's own is shown; that of the column stands in its col
            // line.
            if (cell.alignment >= 0) s += QStringLiteral("{a%1}").arg(cell.alignment);
            cells << s;
        }
        out += QStringLiteral("%1%2%3%4|%5\n")
                   .arg(r)
                   .arg(row.isSubtotal ? QStringLiteral(" S") : QString())
                   .arg(row.hidden ? QStringLiteral(" H") : QString())
                   .arg(row.data.isValid() ? QStringLiteral(" k%1").arg(row.data.toString()) : QString())
                   .arg(cells.join(QLatin1Char('|')));
    }
    return out;
}

}  // namespace platform
