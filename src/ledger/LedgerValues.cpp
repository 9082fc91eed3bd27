/*
 * Turns stored database values into numbers, cents, texts, flags and packed dates, with settled
 * answers for NULL and empty texts. Two manners exist side by side: NumberOf and its relatives
 * read what is no number as 0, while AmountCents and StoredNumber throw a RuntimeError for it and
 * for figures out of range. Readers by position look at the record set's buffered cell first and
 * fall back to the column name. RowReader matches a list of columns to positions once, through a
 * cache shared by its instances, and then reads each row by index.
 */
#include "ledger/LedgerValues.h"

#include <QLocale>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "app/DateTexts.h"
#include "db/SqlConnection.h"
#include "db/SqlLiterals.h"
#include "platform/NumberFormat.h"

namespace ledger {

// The lenient conversion: whatever cannot be read as a number becomes 0, without an error.
double NumberOf(const QVariant& value) { return platform::NumberOfValue(value).value_or(0); }

// Reads numeric cells straight from the buffer, without building a QVariant; other kinds take the
// longer way through valueAt. A position without a cell reads as 0, just like NULL.
double CellNumber(const platform::RecordSet& rs, int position) {
    const platform::RecordSet::Cell* cell = rs.cellAt(position);
    if (!cell) return 0;
    switch (cell->kind) {
    case platform::RecordSet::Cell::Integer: return double(cell->integer);
    case platform::RecordSet::Cell::Real: return cell->real;
    case platform::RecordSet::Cell::Null: return 0;
    default: {
        const std::optional<QVariant> v = rs.valueAt(position);
        return v ? NumberOf(*v) : 0;
    }
    }
}

// An empty text is not null here; HoldsNoValue is the wider test. A missing cell counts as null.
bool CellIsNull(const platform::RecordSet& rs, int position) {
    const platform::RecordSet::Cell* cell = rs.cellAt(position);
    if (!cell || cell->kind == platform::RecordSet::Cell::Null) return true;
    // A cell of kind Other may carry a typed null, which shows only in its value, so it cannot be
    // answered by its kind.
    if (cell->kind != platform::RecordSet::Cell::Other) return false;
    const std::optional<QVariant> v = rs.valueAt(position);
    return !v || v->isNull();
}

// True for NULL and for texts that are empty or blank. A number is a value even when it is 0, and
// bytes are a value even when there are none.
bool HoldsNoValue(const QVariant& stored) {
    if (stored.isNull()) return true;
    if (platform::IsNumberValueType(stored) || stored.typeId() == QMetaType::QByteArray) return false;
    return stored.toString().trimmed().isEmpty();
}

namespace {

// The value of a cell of the current row that the record set keeps as the driver gave it (a cell of a typed column of
// a server), found by its position in the row.
QVariant otherValue(const platform::RecordSet& rs, const platform::RecordSet::Cell* cell) {
    // The position is the distance from the row's first cell. This needs the cells of a row to lie
    // side by side, and the pointer to belong to the current row.
    const platform::RecordSet::Cell* first = rs.cellAt(0);
    const std::ptrdiff_t position = first ? cell - first : -1;
    if (position < 0 || position >= rs.fieldCount()) return {};
    return rs.valueAt(int(position)).value_or(QVariant());
}

}  // namespace

// The same question put to a buffered cell. A missing cell gives false, the opposite of
// CellIsNull: nothing is known about its value.
bool HoldsNoValue(const platform::RecordSet& rs, const platform::RecordSet::Cell* cell) {
    using Cell = platform::RecordSet::Cell;
    if (!cell) return false;
    if (cell->kind == Cell::Null) return true;
    // The servers' drivers give NULL of a typed column as a typed null value (a null double on MariaDB).
    if (cell->kind == Cell::Other) return HoldsNoValue(otherValue(rs, cell));
    if (cell->kind != Cell::Text) return false;
    // Looks at the bytes themselves, so no QString is made; a cell without bytes passes the loop
    // and counts as empty.
    for (const char c : rs.textOf(*cell))
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

// Wording for a value that HoldsNoValue has already found empty. It separates NULL from the rest
// and does not test the text again, so a filled value would be called empty too.
QString NoValueWord(const QVariant& stored) {
    return stored.isNull() ? QStringLiteral("NULL") : QStringLiteral("an empty text");
}

QString NoValueWord(const platform::RecordSet& rs, const platform::RecordSet::Cell* cell) {
    using Cell = platform::RecordSet::Cell;
    const bool null = cell && (cell->kind == Cell::Null || (cell->kind == Cell::Other && otherValue(rs, cell).isNull()));
    return null ? QStringLiteral("NULL") : QStringLiteral("an empty text");
}

// The SQL counterpart of HoldsNoValue. The cast to text lets a numeric column be compared with an
// empty text as well. The column goes in unquoted, at both places.
QString NoValueSql(const QString& column) {
    return QStringLiteral("(%1 IS NULL OR LTRIM(RTRIM(CAST(%1 AS CHAR(40)))) = '')").arg(column);
}

// MySQL reads a text such as "12abc" as 12 when comparing it with a number, so such a text would
// match key 12. The CASE lets through only whole texts of number form and otherwise yields NULL,
// which equals nothing: " 42 " and "-7.50" pass, "12abc" and ".5" do not. Other databases get the
// column as it is.
QString NumberKeySql(const QString& column) {
    if (db::GetDBType() != QLatin1String("MYSQL")) return column;
    return QStringLiteral("(CASE WHEN CAST(%1 AS CHAR(40)) REGEXP '^ *[-+]?[0-9]+([.][0-9]*)? *$' THEN %1 END)")
        .arg(column);
}

// Gives -1 for on and 0 for off, with NULL as off. Any number other than zero is on, so 1, 2 and
// -1 all give -1.
int FlagOf(const QVariant& value) {
    if (value.isNull()) return 0;
    // Numbers as their texts read below (a whole number or a real is on when it is not zero), without the texts.
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? -1 : 0;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    // A negative number wraps to a large unsigned one, which is still not zero, so one test serves
    // the signed and unsigned types.
    case QMetaType::ULongLong: return value.toULongLong() != 0 ? -1 : 0;
    case QMetaType::Float:
    case QMetaType::Double: {
        // An infinite or NaN double is off, as its text ("inf", "nan"), which is no number, is.
        const double d = value.toDouble();
        return std::isfinite(d) && d != 0 ? -1 : 0;
    }
    default: break;
    }
    const QString text = value.toString().trimmed();
    // Words are tried before numbers. A text that is neither, like an empty one, ends as off.
    if (db::ParseBoolText(text)) return -1;
    const std::optional<double> d = platform::ParseNumberText(text);
    return d && *d != 0 ? -1 : 0;
}

QVariant FieldValue(const QString& column, const RecordSetPtr& rs) {
    QVariant value;
    db::GetFieldVariant(column, rs, value);
    return value;
}

double FieldNumber(const QString& column, const RecordSetPtr& rs) { return NumberOf(FieldValue(column, rs)); }

// Rounds to the nearest whole number, with halves going to the even neighbour in the default
// rounding mode: 2.5 gives 2 and 3.5 gives 4.
long FieldLong(const QString& column, const RecordSetPtr& rs) {
    return static_cast<long>(std::nearbyint(FieldNumber(column, rs)));
}

namespace {

// A Short of 0 cannot be told from NULL here, so it reads as an empty text, while a Short of 5
// gives "5". Zeros of other types keep their text.
QString textOfFieldValue(const QVariant& v) {
    if (v.isNull() || v.typeId() == QMetaType::Short) {
        // GetFieldVariant gives the Integer 0 for NULL.
        if (v.typeId() == QMetaType::Short && v.toInt() != 0) return v.toString();
        return QString();
    }
    return v.toString();
}

}  // namespace

QString FieldText(const QString& column, const RecordSetPtr& rs) { return textOfFieldValue(FieldValue(column, rs)); }

// Reads by position when the record set has a value there, else by name. The NULL given as a
// 16-bit 0 keeps both ways alike, which textOfFieldValue depends on.
QVariant ValueAt(const RecordSetPtr& rs, int position, const QString& column) {
    if (const auto value = rs ? rs->valueAt(position) : std::nullopt)
        return value->isNull() ? QVariant::fromValue<int16_t>(0) : *value;  // NULL reads as GetFieldVariant gives it
    return FieldValue(column, rs);
}

QString TextAt(const RecordSetPtr& rs, int position, const QString& column) {
    using Cell = platform::RecordSet::Cell;
    if (const Cell* cell = rs ? rs->cellAt(position) : nullptr) {
        if (cell->kind == Cell::Null) return QString();
        // Text is decoded directly from the buffered UTF-8 bytes; the other kinds go through
        // textOfFieldValue, so that a position and a name give the same text.
        if (cell->kind == Cell::Text) return QString::fromUtf8(rs->textOf(*cell));
        return textOfFieldValue(*rs->valueAt(position));
    }
    return FieldText(column, rs);
}

double FieldCents(const QString& column, const RecordSetPtr& rs) { return AmountCents(FieldValue(column, rs), column); }

// Turns dollars into cents and refuses what a double cannot hold to the cent. The limit itself is
// allowed, which is 90,071,992,547,409.92 dollars; anything above it, an infinity or NaN throws
// error 6, naming the column.
double StoredCents(double dollars, const QString& column) {
    // Whole cents are exact in a double up to 2^53; beyond that no amount of the books can be.
    constexpr double kMostCents = 9007199254740992.0;
    const double cents = Cents(dollars);
    if (std::isfinite(cents) && std::fabs(cents) <= kMostCents) return cents;
    throw platform::RuntimeError(6, QStringLiteral("Overflow: ") + column + QStringLiteral(" holds ") +
                                        QString::number(dollars, 'g', QLocale::FloatingPointShortest));
}

// The strict reader of amounts. NULL and blank text are 0, numbers and number texts become cents,
// and everything else throws error 13 with the column's name, so a damaged amount cannot slip into
// a sum as 0.
double AmountCents(const QVariant& stored, const QString& column) {
    if (stored.isNull()) return 0;
    if (platform::IsNumberValueType(stored)) return StoredCents(stored.toDouble(), column);
    // Tested before the text is taken, because a QByteArray converts to a string as well, and
    // bytes that happen to spell a number would be accepted.
    if (stored.typeId() == QMetaType::QByteArray)
        throw platform::RuntimeError(13, QStringLiteral("Type mismatch: ") + column + QStringLiteral(" holds %1 bytes")
                                             .arg(stored.toByteArray().size()));
    const QString text = stored.toString();
    if (text.trimmed().isEmpty()) return 0;
    if (const std::optional<double> d = platform::ParseNumberText(text)) return StoredCents(*d, column);
    // At most 40 characters of the stored text are quoted, which keeps the message short for a
    // long field.
    throw platform::RuntimeError(13, QStringLiteral("Type mismatch: ") + column + QStringLiteral(" holds \"") +
                                         text.left(40) + QStringLiteral("\""));
}

// Tests the value times 100 but returns it unscaled, so the limit matches that of StoredCents
// while prices and quantities keep all their decimals.
double CheckedNumber(double value, const QString& column) {
    // A price or a quantity is multiplied into cents: one whose hundredths are beyond 2^53 can be no figure's.
    constexpr double kMostHundredths = 9007199254740992.0;
    if (std::isfinite(value) && std::fabs(value) * 100.0 <= kMostHundredths) return value;
    throw platform::RuntimeError(6, QStringLiteral("Overflow: ") + column + QStringLiteral(" holds ") +
                                        QString::number(value, 'g', QLocale::FloatingPointShortest));
}

// Takes the same steps as AmountCents, in the same order, but returns the number as stored instead
// of cents.
double StoredNumber(const QVariant& stored, const QString& column) {
    if (stored.isNull()) return 0;
    if (platform::IsNumberValueType(stored)) return CheckedNumber(stored.toDouble(), column);
    if (stored.typeId() == QMetaType::QByteArray)
        throw platform::RuntimeError(13, QStringLiteral("Type mismatch: ") + column + QStringLiteral(" holds %1 bytes")
                                             .arg(stored.toByteArray().size()));
    const QString text = stored.toString();
    if (text.trimmed().isEmpty()) return 0;
    if (const std::optional<double> d = platform::ParseNumberText(text)) return CheckedNumber(*d, column);
    throw platform::RuntimeError(13, QStringLiteral("Type mismatch: ") + column + QStringLiteral(" holds \"") +
                                         text.left(40) + QStringLiteral("\""));
}

double StoredNumber(const QString& column, const RecordSetPtr& rs) {
    if (rs && rs->isOpen()) {
        // A record set without rows reads 0 here and is not passed on to the typed reader.
        if (rs->RecordCount() == 0) return 0;
        if (const std::optional<QVariant> field = rs->FieldIfPresent(column)) return StoredNumber(*field, column);
    }
    return CheckedNumber(db::GetFieldDouble(column, rs), column);
}

// The strict reader by position. Numeric cells need only the range check; texts, bytes and typed
// values go through StoredNumber, which can throw error 13.
double StoredNumberAt(const RecordSetPtr& rs, int position, const QString& column) {
    using Cell = platform::RecordSet::Cell;
    if (const Cell* cell = rs ? rs->cellAt(position) : nullptr) {
        switch (cell->kind) {
        case Cell::Null: return 0;
        case Cell::Real: return CheckedNumber(cell->real, column);
        case Cell::Integer: return CheckedNumber(double(cell->integer), column);
        default: return StoredNumber(*rs->valueAt(position), column);
        }
    }
    return StoredNumber(FieldValue(column, rs), column);
}

double AmountCents(const QString& column, const RecordSetPtr& rs) {
    // As the typed field reader reads (a record set without rows reads 0); what it cannot read (no such column, no
    // current row) goes to it, with its own box.
    if (rs && rs->isOpen()) {
        if (rs->RecordCount() == 0) return 0;
        if (const std::optional<QVariant> field = rs->FieldIfPresent(column)) return AmountCents(*field, column);
    }
    return StoredCents(db::GetFieldDouble(column, rs), column);
}

// Like StoredNumberAt, but the result is in cents.
double AmountCentsAt(const RecordSetPtr& rs, int position, const QString& column) {
    using Cell = platform::RecordSet::Cell;
    if (const Cell* cell = rs ? rs->cellAt(position) : nullptr) {
        switch (cell->kind) {
        case Cell::Null: return 0;
        case Cell::Real: return StoredCents(cell->real, column);
        case Cell::Integer: return StoredCents(double(cell->integer), column);
        default: return AmountCents(*rs->valueAt(position), column);
        }
    }
    return AmountCents(FieldValue(column, rs), column);  // as NumberAt: by name, NULL reads 0
}

// The lenient partner of StoredNumberAt: it makes no range check, and a text that is no number
// reads 0 instead of throwing.
double NumberAt(const RecordSetPtr& rs, int position, const QString& column) {
    using Cell = platform::RecordSet::Cell;
    if (const Cell* cell = rs ? rs->cellAt(position) : nullptr) {
        switch (cell->kind) {
        case Cell::Null: return 0;
        case Cell::Real: return cell->real;
        case Cell::Integer: return double(cell->integer);
        default: return NumberOf(*rs->valueAt(position));
        }
    }
    return FieldNumber(column, rs);
}

// Makes a runner whose error text is the title with the error number, the description, and the
// context line if there is one. Title and context are copied into the runner, since it outlives
// this call. Whatever context itself holds by reference must live as long as the runner.
platform::StepRunner ModuleRunner(const QString& title, std::function<QString()> context) {
    return platform::StepRunner([title, context](const platform::RuntimeError& e) {
        QString text = title + platform::SignedNumberText(e.number()) + QStringLiteral("\r\n") + e.description();
        if (context) {
            // Asked for when an error is being reported, not when the runner is made, so it can
            // name the record in hand at that moment.
            const QString line = context();
            if (!line.isEmpty()) text += QStringLiteral("\r\n") + line;
        }
        return text;
    });
}

// Four digits with leading zeros, so year 987 gives "0987"; an invalid date gives a single blank,
// not an empty text.
QString YearText(const QDate& date) {
    if (!date.isValid()) return QStringLiteral(" ");
    return QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
}

namespace {

// Column positions per (record-set layout, caller's column list). The entries hold a reference to both lists, so
// their storage stays alive and a pointer match means the very same lists: a record set opened later can never
// reuse a cached address and be read through another layout's positions.
struct PositionCache {
    QStringList layout;   // the record set's column-name list
    QStringList columns;  // the caller's column list
    // One position for each of the caller's columns, in the caller's order, with -1 for a column
    // the record set does not have.
    std::vector<int> index;
};

// Finds or works out the positions of the columns in this record set's layout. Without an open
// record set it gives null, and RowReader then reads by name.
const int* positionsFor(const RecordSetPtr& rs, const QStringList& columns) {
    static std::vector<PositionCache> cache;
    if (!rs || !rs->isOpen()) return nullptr;
    const QStringList names = rs->fieldNames();
    // Comparing addresses costs far less than comparing names. Lists that are equal but stored
    // separately do not match and get an entry of their own, which is slower but gives the same
    // positions.
    for (const PositionCache& c : cache)
        if (c.layout.constData() == names.constData() && c.columns.constData() == columns.constData() &&
            c.layout.size() == names.size() && c.columns.size() == columns.size())
            return c.index.data();
    PositionCache entry;
    entry.layout = names;
    entry.columns = columns;
    for (const QString& column : columns) {
        // The exact name wins; only when it is absent is upper and lower case ignored, and then
        // the first such column is taken.
        int found = names.indexOf(column);
        if (found < 0)
            for (int i = 0; i < names.size(); ++i)
                if (names.at(i).compare(column, Qt::CaseInsensitive) == 0) {
                    found = i;
                    break;
                }
        entry.index.push_back(found);
    }
    // Holds 16 entries at most. The one that was added first goes, no matter how recently it was
    // used.
    if (cache.size() >= 16) cache.erase(cache.begin());
    cache.push_back(std::move(entry));
    return cache.back().index.data();
}

// Narrower than HoldsNoValue: a text of blanks is not empty here and is left to the typed readers.
bool isEmpty(const QVariant& v) {
    if (v.isNull()) return true;
    if (v.typeId() == QMetaType::QString) return v.toString().isEmpty();
    return false;
}

// "yyyy-mm-dd" at the start of a text, without the general date parser.
QDate isoDate(const QString& text) {
    // The length is tested first, so the fixed positions looked at afterwards exist.
    if (text.size() < 10 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-')) return {};
    // A longer text must go on with a blank or a T, as a time would: "2024-01-15 08:30" is read,
    // "2024-01-155" is not.
    if (text.size() > 10 && text.at(10) != QLatin1Char(' ') && text.at(10) != QLatin1Char('T')) return {};
    auto digits = [&](int from, int count, bool& ok) {
        int n = 0;
        for (int i = from; i < from + count; ++i) {
            const QChar c = text.at(i);
            if (!c.isDigit()) ok = false;
            n = n * 10 + c.digitValue();
        }
        return n;
    };
    bool ok = true;
    const int y = digits(0, 4, ok), m = digits(5, 2, ok), d = digits(8, 2, ok);
    // QDate itself refuses days such as 2023-02-30, so the caller has to test the result with
    // isValid.
    return ok ? QDate(y, m, d) : QDate();
}

}  // namespace

RowReader::RowReader(const RecordSetPtr& rs, const QStringList& columns)
    : rs_(rs), columns_(columns), index_(positionsFor(rs, columns)) {}

// Fetches the value by position. It gives false when the column is unknown or there is no current
// row, and the callers then turn to the reader by name.
bool RowReader::value(int i, QVariant& out) const {
    if (!index_ || index_[i] < 0 || rs_->eof() || rs_->bof()) return false;
    out = rs_->Field(index_[i]);
    return true;
}

const platform::RecordSet::Cell* RowReader::cell(int i) const {
    return index_ && index_[i] >= 0 ? rs_->cellAt(index_[i]) : nullptr;
}

// Numeric and NULL cells are answered from the buffer; other kinds go through value. What neither
// way settles, such as a filled text, is left to db::GetFieldLong.
int32_t RowReader::Long(int i) const {
    // Numbers and NULL straight from the buffered cell, as the value below reads them.
    if (const platform::RecordSet::Cell* c = cell(i); c && c->kind != platform::RecordSet::Cell::Text &&
                                                      c->kind != platform::RecordSet::Cell::Blob &&
                                                      c->kind != platform::RecordSet::Cell::Other) {
        if (c->kind == platform::RecordSet::Cell::Null) return 0;
        const double d = std::nearbyint(c->kind == platform::RecordSet::Cell::Integer ? double(c->integer) : c->real);
        // The range is tested before the cast because converting a double that does not fit is
        // undefined in C++. 3000000000 therefore goes to db::GetFieldLong.
        if (d <= 2147483647.0 && d >= -2147483648.0) return static_cast<int32_t>(d);
        return db::GetFieldLong(columns_.at(i), rs_);
    }
    QVariant v;
    if (value(i, v)) {
        if (isEmpty(v)) return 0;
        if (platform::IsNumberValueType(v)) {
            const double d = std::nearbyint(v.toDouble());
            if (d <= 2147483647.0 && d >= -2147483648.0) return static_cast<int32_t>(d);
        }
    }
    return db::GetFieldLong(columns_.at(i), rs_);
}

// Works as Long does, without rounding or a range test.
double RowReader::Double(int i) const {
    if (const platform::RecordSet::Cell* c = cell(i)) {
        if (c->kind == platform::RecordSet::Cell::Null) return 0;
        if (c->kind == platform::RecordSet::Cell::Integer) return double(c->integer);
        if (c->kind == platform::RecordSet::Cell::Real) return c->real;
    }
    QVariant v;
    if (value(i, v)) {
        if (isEmpty(v)) return 0;
        if (platform::IsNumberValueType(v)) return v.toDouble();
    }
    return db::GetFieldDouble(columns_.at(i), rs_);
}

double RowReader::Cents(int i) const {
    // As Double: the buffered cell when there is one, else the typed reader by name (its box for what it cannot read).
    if (cell(i)) return AmountCentsAt(rs_, index_[i], columns_.at(i));
    return AmountCents(columns_.at(i), rs_);
}

// The strict counterpart of Double: it goes through StoredNumber and StoredNumberAt, so figures
// out of range and texts that are no number throw.
double RowReader::Number(int i) const {
    if (cell(i)) return StoredNumberAt(rs_, index_[i], columns_.at(i));
    return StoredNumber(columns_.at(i), rs_);
}

// Tries to settle the date from the buffered bytes alone. True means date is set, with 0 for NULL,
// an empty text or a year outside the range; false means the cell was not understood, date is
// untouched and the caller must try another way.
bool PlainPackedDate(const platform::RecordSet& rs, const platform::RecordSet::Cell* c, int16_t& date) {
    if (!c) return false;
    if (c->kind == platform::RecordSet::Cell::Null) {
        date = 0;
        return true;
    }
    if (c->kind != platform::RecordSet::Cell::Text) return false;
    const QByteArrayView t = rs.textOf(*c);
    if (t.isEmpty()) {
        date = 0;
        return true;
    }
    const auto digit = [&](int at) { return t[at] >= '0' && t[at] <= '9'; };
    // The length test comes first, so that the indexes after it stay inside the text; digits are
    // plain ASCII ones.
    if (t.size() < 10 || t[4] != '-' || t[7] != '-' || (t.size() != 10 && t[10] != ' ' && t[10] != 'T') ||
        !digit(0) || !digit(1) || !digit(2) || !digit(3) || !digit(5) || !digit(6) || !digit(8) || !digit(9))
        return false;
    const auto number = [&](int from, int count) {
        int n = 0;
        for (int k = from; k < from + count; ++k) n = n * 10 + (t[k] - '0');
        return n;
    };
    // The date's parts checked as QDate checks them (no year 0; the Gregorian leap years), and packed as
    // db::DateToPackedDate packs a date: a year outside 1945 to 2043, and so any date up to 1 January 1900, is none.
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // By this rule 2000 and 2024 are leap years, and 1900 and 2023 are not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (year == 0 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1] + (month == 2 && leap ? 1 : 0))
        return false;
    // Two digits are enough for the year because 1945 to 2043 spans 99 years: 1945 to 1999 give 45
    // to 99, and 2000 to 2043 give 0 to 43, with no number used twice.
    date = year < 1945 || year > 2043 ? 0 : app::PackDateWord(day, month, year % 100);
    return true;
}

// Goes from the quickest way to the slowest: the buffered text, then the value as a QDate or ISO
// text, then the general reader by name.
int16_t RowReader::PackedDate(int i) const {
    // A date stored as its ISO text, read from the buffered bytes.
    int16_t packed = 0;
    if (PlainPackedDate(*rs_, cell(i), packed)) return packed;
    QVariant v;
    if (value(i, v)) {
        if (isEmpty(v)) return 0;
        QDate date;
        if (v.typeId() == QMetaType::QDate) date = v.toDate();
        else if (v.typeId() == QMetaType::QString) date = isoDate(v.toString());
        // Dates up to 1 January 1900 count as no date, in agreement with PlainPackedDate.
        if (date.isValid()) return date <= QDate(1900, 1, 1) ? 0 : db::DateToPackedDate(date);
    }
    return db::GetFieldPackedDate(columns_.at(i), rs_);
}

// NULL gives an empty text, and a stored text comes back untrimmed. Numbers, dates and other types
// are turned into text by db::GetFieldText.
QString RowReader::Text(int i) const {
    QVariant v;
    if (value(i, v)) {
        if (v.isNull()) return QString();
        if (v.typeId() == QMetaType::QString) return v.toString();
    }
    return db::GetFieldText(columns_.at(i), rs_);
}

// SQL for the first four characters of a column, which for "2024-05-01" is "2024". The function's
// name depends on the backend; substr counts from 1.
QString LeftFour(const QString& column) {
    if (db::CurrentDialect().backend() != platform::Backend::Access)
        return QStringLiteral("LEFT(") + column + QStringLiteral(", 4)");
    return QStringLiteral("substr(") + column + QStringLiteral(", 1, 4)");
}

// Turns a missing record set into a RuntimeError, which can be caught and reported, where using
// the null pointer could not.
void requireRs(const platform::RecordSetPtr& rs) {
    if (!rs) throw platform::RuntimeError(91, QStringLiteral("Object variable or With block variable not set"));
}

// Tells whether there is a current row to read, without moving on. At the end, found is 0 and the
// result false; on a row, found is -1 and the result true. If the step fails, the result is false
// and found keeps its earlier value.
bool NextRowReady(platform::StepRunner& runner, const platform::RecordSetPtr& rs, int& found) {
    bool atEnd = true;
    // The test for a missing record set is made inside the step, so its error goes to the runner
    // like any other.
    if (!runner.step([&] {
            requireRs(rs);
            atEnd = rs->eof();
        }))
        return false;
    if (atEnd) {
        found = 0;
        return false;
    }
    found = -1;
    return true;
}

}  // namespace ledger
