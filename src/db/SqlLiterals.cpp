#include "db/SqlLiterals.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "app/CommonArea.h"
#include "app/DateTexts.h"
#include "app/FiscalCalendar.h"
#include "db/SqlConnection.h"
#include "platform/ErrorBox.h"
#include "platform/NumberFormat.h"
#include "platform/ProgramEnd.h"
#include "platform/UiService.h"

namespace db {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kEmptyDate = QStringLiteral("1801-01-01");

void plainBox(const QString& text) {
    platform::MessageBoxRequest request;
    request.text = text;
    request.title = GLOBAL.sTitle;
    request.buttons = platform::MB_OK;
    request.icon = platform::MB_ICONNONE;
    platform::ui().messageBox(request);
}

enum class Kind { Access, MySql, MsSql, Unknown };

Kind backendKind() {
    const QString type = GetDBType();
    if (type == QLatin1String("ACCESS")) return Kind::Access;
    if (type == QLatin1String("MYSQL")) return Kind::MySql;
    if (type == QLatin1String("MSSQL")) return Kind::MsSql;
    return Kind::Unknown;
}

// The back-end of a routine that branches on it: an unknown value is reported once per call and taken as ACCESS.
Kind checkedBackendKind() {
    const Kind kind = backendKind();
    if (kind != Kind::Unknown) return kind;
    plainBox(QStringLiteral("DBType:") + GetDBType() + QStringLiteral(" not valid.") + kCrLf +
             QStringLiteral("Assume Access."));
    return Kind::Access;
}

// An identifier between the back-end's quotes; a closing quote inside the name is doubled (brackets cannot hold
// one, so such a name is written between double quotes instead).
QString quoteIdentifier(const QString& name, bool backQuotes) {
    if (backQuotes) {
        QString inner = name;
        inner.replace(QLatin1Char('`'), QStringLiteral("``"));
        return QLatin1Char('`') + inner + QLatin1Char('`');
    }
    if (!name.contains(QLatin1Char(']'))) return QLatin1Char('[') + name + QLatin1Char(']');
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// Round half to even, as the program's integer conversions do.
double roundHalfEven(double value) { return std::nearbyint(value); }

platform::RuntimeError typeMismatch() { return platform::RuntimeError(13, QStringLiteral("Type mismatch")); }
platform::RuntimeError overflow() { return platform::RuntimeError(6, QStringLiteral("Overflow")); }

double toDouble(const QVariant& value) {
    const std::optional<double> d = platform::NumberOfValue(value);
    if (!d) throw typeMismatch();
    return *d;
}

int32_t toLong(const QVariant& value) {
    const double d = roundHalfEven(toDouble(value));
    if (d > std::numeric_limits<int32_t>::max() || d < std::numeric_limits<int32_t>::min()) throw overflow();
    return static_cast<int32_t>(d);
}

QString toText(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return GeneralNumberText(value.toDouble());
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

bool isEmptyValue(const QVariant& value) {
    if (value.isNull()) return true;
    if (value.typeId() == QMetaType::QString) return value.toString().isEmpty();
    if (value.typeId() == QMetaType::QByteArray) return value.toByteArray().isEmpty();
    return false;
}

QDate emptyIfEarly(const QDate& date) {
    if (!date.isValid() || date <= QDate(1900, 1, 1)) return QDate();
    return date;
}

// The table a statement reads first ("" for none): the name after its first FROM, without quotes or database.
QString statementTable(const QString& sql) {
    static const QRegularExpression from(QStringLiteral(R"(\bFROM\s+([^\s,;()]+))"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = from.match(sql);
    if (!m.hasMatch()) return QString();
    QString name = m.captured(1);
    name = name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
    name.remove(QLatin1Char('[')).remove(QLatin1Char(']')).remove(QLatin1Char('`')).remove(QLatin1Char('"'));
    return name;
}

// A stored value as a box shows it: a text between quotes (its first 40 characters), a number in its shortest form.
QString storedValueText(const QVariant& value) {
    if (value.isNull()) return QStringLiteral("nothing (NULL)");
    if (platform::IsNumberValueType(value))
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (value.typeId() == QMetaType::QByteArray && !value.toByteArray().isValidUtf8())
        return QStringLiteral("%1 bytes").arg(value.toByteArray().size());
    const QString text = toText(value);
    return QLatin1Char('"') + text.left(40) + (text.size() > 40 ? QStringLiteral("...\"") : QStringLiteral("\""));
}

// The shared reading order of the typed readers; the "for" text names the field in the error box, and a value that
// does not convert is named with its table and row (FieldRowText).
template <typename T>
T readField(const QString& column, const RecordSetPtr& rs, bool countTest, const QString& noIndexText,
            const QString& forText, T empty, const std::function<T(const QVariant&)>& convert) {
    if (!noIndexText.isEmpty() && column.isEmpty()) {
        plainBox(noIndexText);
        return empty;
    }
    // The usual read cannot fail and goes straight; a failing one takes the trapped steps below, which show the box.
    if (rs && rs->isOpen()) {
        if (countTest && rs->RecordCount() == 0) return empty;
        if (const std::optional<QVariant> field = rs->FieldIfPresent(column)) {
            if (isEmptyValue(*field)) return empty;
            try {
                return convert(*field);
            } catch (...) {
                // a value that does not convert: the trapped steps below show it
            }
        }
    }
    bool converting = false;
    platform::StepRunner runner([&](const platform::RuntimeError& e) {
        return QStringLiteral("SQL Error") + platform::SignedNumberText(e.number()) + kCrLf + e.description() + kCrLf +
               forText + column + (converting ? kCrLf + FieldRowText(rs, column) : QString());
    });
    auto requireRecordSet = [&] {
        if (!rs) throw platform::RuntimeError(91, QStringLiteral("Object variable or With block variable not set"));
    };
    if (countTest) {
        long count = 0;
        if (!runner.step([&] {
                requireRecordSet();
                count = rs->RecordCount();
            },
                         platform::StepRunner::NoIgnore))
            return empty;
        if (count == 0) return empty;
    }
    QVariant value;
    if (!runner.step([&] {
            requireRecordSet();
            value = rs->Field(column);
        },
                     platform::StepRunner::NoIgnore))
        return empty;
    if (isEmptyValue(value)) return empty;
    T result = empty;
    converting = true;
    if (!runner.step([&] { result = convert(value); }, platform::StepRunner::NoIgnore)) return empty;
    return result;
}

}  // namespace

// ---- literal builders

QString GeneralNumberText(double value) {
    if (std::isnan(value) || std::isinf(value)) return QStringLiteral("0");
    if (value == 0) return QStringLiteral("0");
    QString text = QLocale::c().toString(value, 'g', 15);
    text.remove(QLatin1Char(','));  // the C locale never groups, but be sure no separator slips in
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    if (e < 0) return text;
    // A plain decimal number with a point, never an exponent ("0.00005", not "5e-05"): the same 15 digits written
    // out, as the stored texts and the statements have them.
    const int exponent = text.mid(e + 1).toInt();
    QString mantissa = text.left(e);
    const bool negative = mantissa.startsWith(QLatin1Char('-'));
    if (negative) mantissa.remove(0, 1);
    QString digits = mantissa;
    digits.remove(QLatin1Char('.'));
    const int point = exponent + 1;  // digits before the decimal point
    QString out;
    if (point <= 0) out = QStringLiteral("0.") + QString(-point, QLatin1Char('0')) + digits;
    else if (point >= digits.size()) out = digits + QString(point - digits.size(), QLatin1Char('0'));
    else out = digits.left(point) + QLatin1Char('.') + digits.mid(point);
    if (out.contains(QLatin1Char('.'))) {
        while (out.endsWith(QLatin1Char('0'))) out.chop(1);
        if (out.endsWith(QLatin1Char('.'))) out.chop(1);
    }
    return negative ? QLatin1Char('-') + out : out;
}

QString QuoteSqlText(const QString& text) {
    QString inner = text;
    if (inner.contains(QLatin1Char('\''))) inner.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

QString SqlAssign(const QString& column, const QString& value) {
    if (value.isEmpty()) return column + QStringLiteral("=NULL");
    return column + QLatin1Char('=') + QuoteSqlText(value);
}

QString QuoteSqlInt(int16_t value) { return QLatin1Char('\'') + QString::number(value) + QLatin1Char('\''); }
QString QuoteSqlLong(int32_t value) { return QLatin1Char('\'') + QString::number(value) + QLatin1Char('\''); }
QString QuoteSqlDouble(double value) { return QLatin1Char('\'') + GeneralNumberText(value) + QLatin1Char('\''); }
QString SqlBool(int value) { return value != 0 ? QStringLiteral("1") : QStringLiteral("0"); }
QString QuoteSqlBool(int value) { return QLatin1Char('\'') + SqlBool(value) + QLatin1Char('\''); }

QString SqlPackedDate(int16_t dateWord) {
    if (dateWord == 0) return kEmptyDate;
    const QDate date = PackedDateToDate(dateWord);
    if (!date.isValid()) return kEmptyDate;
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString QuoteSqlPackedDate(int16_t dateWord) { return QLatin1Char('\'') + SqlPackedDate(dateWord) + QLatin1Char('\''); }

QString SqlDateText(const QDate& date) {
    if (!date.isValid()) return kEmptyDate;
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString QuoteSqlDate(const QDate& date) { return QLatin1Char('\'') + SqlDateText(date) + QLatin1Char('\''); }

QString SqlDateTimeLiteral(const QDateTime& value) {
    // A quoted text: the form the SQLite books and both servers read as a date and time.
    return QLatin1Char('\'') + value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\'');
}

QString VariantLiteral(const QVariant& v) {
    if (v.isNull()) return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool: return QString::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return GeneralNumberText(v.toDouble());
    case QMetaType::QDate: return QuoteSqlDate(v.toDate());
    case QMetaType::QDateTime: return SqlDateTimeLiteral(v.toDateTime());
    default: return QuoteSqlText(v.toString());
    }
}

QString SqlQualifiedName(const QString& database, const QString& table) {
    const bool backQuotes = backendKind() == Kind::MySql;
    const QString db = StripMdbExtension(database);
    if (db.isEmpty()) return quoteIdentifier(table, backQuotes);
    return quoteIdentifier(db, backQuotes) + QLatin1Char('.') + quoteIdentifier(table, backQuotes);
}

QString PrimaryKeyName(const QString& table) {
    return backendKind() == Kind::MsSql ? QStringLiteral("PK_") + table : QStringLiteral("PrimaryKey");
}

QString LockedTableForNumbering(const QString& table) {
    return backendKind() == Kind::MsSql ? table + QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)") : table;
}

QString StripMdbExtension(const QString& text) {
    if (text.endsWith(QLatin1String(".mdb"))) return text.left(text.size() - 4);
    return text;
}

QString SqlDBPath(const QString& path) {
    QString p = StripMdbExtension(path);
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QString SqlConcat(const QString& first, const QString& second) {
    // An unknown back-end opens the SQLite file, whose "+" adds numbers: it is named in a box and taken for Access.
    switch (checkedBackendKind()) {
    case Kind::MySql: return QStringLiteral(" Concat(") + first + QStringLiteral(" , ") + second + QLatin1Char(')');
    case Kind::Access: return first + QStringLiteral(" || ") + second;  // SQLite's text concatenation
    default: return first + QStringLiteral(" + ") + second;
    }
}

QString SelectIntoTableSql(const QString& newTable) {
    // An unknown back-end is named in a box and taken for Access, as every copy statement does.
    switch (checkedBackendKind()) {
    case Kind::MySql: return QStringLiteral("CREATE TABLE ") + newTable + QStringLiteral(" SELECT * FROM ");
    case Kind::MsSql: return QStringLiteral("SELECT * INTO ") + newTable + QStringLiteral(" FROM ");
    default: return QStringLiteral("CREATE TABLE ") + newTable + QStringLiteral(" AS SELECT * FROM ");
    }
}

QString CopyTableSql(const QString& table, const QString& targetDatabase, const QString& sourceDatabase,
                     bool append) {
    const Kind kind = checkedBackendKind();
    const QString target = SqlQualifiedName(targetDatabase, table);
    const QString source = SqlQualifiedName(sourceDatabase, table);
    // An append adds the rows to the table that is there, on every back-end: MariaDB's CREATE TABLE IF NOT EXISTS
    // ... SELECT leaves an existing table as it is and copies nothing, without an error.
    if (append) return QStringLiteral("INSERT INTO ") + target + QStringLiteral(" SELECT * FROM ") + source;
    switch (kind) {
    case Kind::MsSql: return QStringLiteral("SELECT * INTO ") + target + QStringLiteral(" FROM ") + source;
    case Kind::MySql:
        return QStringLiteral("CREATE TABLE IF NOT EXISTS ") + target + QStringLiteral(" SELECT * FROM ") + source;
    default: return QStringLiteral("CREATE TABLE ") + target + QStringLiteral(" AS SELECT * FROM ") + source;
    }
}

QString ExportTableSql(const QString& table, const QString& filePath) {
    const Kind kind = checkedBackendKind();
    if (kind == Kind::MsSql) {
        plainBox(QStringLiteral("Your are using a MSSQL database.  Please use Microsoft SQL Server Managment Studio for "
                                "obtaining a file export of the table data."));
        return QString();
    }
    // No statement writes the file: SQLite has none, and a server would write it on the server's disk at a path
    // of the user's choosing (and, with backslashes taken literally, end its lines with the letters "\r\n"). The
    // caller writes the rows itself (USRSQLExport).
    (void)table;
    (void)filePath;
    return QString();
}

QString CheckedDBType() {
    switch (checkedBackendKind()) {
    case Kind::MySql: return QStringLiteral("MYSQL");
    case Kind::MsSql: return QStringLiteral("MSSQL");
    default: return QStringLiteral("ACCESS");
    }
}

QString JoinLongList(const std::vector<int32_t>& values, int count) {
    QStringList parts;
    for (int i = 0; i < count && i < static_cast<int>(values.size()); ++i) parts << QString::number(values[i]);
    return parts.join(QLatin1Char(','));
}

// ---- packed date words

// The date word itself is kept by the date-text module; these are the database layer's names for it.
QDate PackedDateToDate(int16_t dateWord) { return app::DateWordToDate(dateWord); }

int16_t DateToPackedDate(const QDate& date) { return app::DateToDateWord(date); }

// ---- field readers

QDate DateOfValue(const QVariant& value) {
    if (value.isNull()) return QDate();
    if (value.typeId() == QMetaType::QDate) return value.toDate();
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().date();
    const QString text = toText(value).trimmed();
    // The stored form, "yyyy-mm-dd" (a time may follow), read without the expressions below.
    const auto digit = [&text](qsizetype i) { return text.at(i) >= u'0' && text.at(i) <= u'9' ? text.at(i).unicode() - u'0' : -1; };
    if (text.size() >= 10 && text.at(4) == u'-' && text.at(7) == u'-' &&
        (text.size() == 10 || text.at(10) == u' ' || text.at(10) == u'T')) {
        int part[8];
        bool plain = true;
        for (int i = 0, j = 0; i < 10; ++i)
            if (i != 4 && i != 7) plain = plain && (part[j++] = digit(i)) >= 0;
        if (plain)
            return QDate(part[0] * 1000 + part[1] * 100 + part[2] * 10 + part[3], part[4] * 10 + part[5],
                         part[6] * 10 + part[7]);
    }
    static const QRegularExpression iso(QStringLiteral(R"(^(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T].*)?$)"));
    static const QRegularExpression us(QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{4})(?:\s.*)?$)"));
    auto m = iso.match(text);
    if (m.hasMatch()) return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    m = us.match(text);
    if (m.hasMatch()) return QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    return QDate();
}

QString GetFieldText(const QString& column, const RecordSetPtr& rs) {
    return readField<QString>(column, rs, true, QStringLiteral("No SQL index for field"), QStringLiteral("for field:"),
                              QString(), [](const QVariant& v) { return toText(v); });
}

int32_t GetFieldLong(const QString& column, const RecordSetPtr& rs) {
    return readField<int32_t>(column, rs, true, QStringLiteral("No SQL index for field"), QStringLiteral("for field:"),
                              0, [](const QVariant& v) { return toLong(v); });
}

int32_t FieldLongAt(const RecordSetPtr& rs, int position, const QString& column) {
    using Cell = platform::RecordSet::Cell;
    if (const Cell* cell = rs ? rs->cellAt(position) : nullptr) {
        if (cell->kind == Cell::Null) return 0;
        // A whole number in range is itself (the common index value).
        if (cell->kind == Cell::Integer && cell->integer <= std::numeric_limits<int32_t>::max() &&
            cell->integer >= std::numeric_limits<int32_t>::min())
            return static_cast<int32_t>(cell->integer);
        if (cell->kind == Cell::Integer || cell->kind == Cell::Real) {
            const double d = roundHalfEven(cell->kind == Cell::Integer ? double(cell->integer) : cell->real);
            if (d <= std::numeric_limits<int32_t>::max() && d >= std::numeric_limits<int32_t>::min())
                return static_cast<int32_t>(d);
        }
    }
    // Any other value (a text, an overflow, a column the statement lacks) is read by name, with its box.
    return GetFieldLong(column, rs);
}

double GetFieldDouble(const QString& column, const RecordSetPtr& rs) {
    return readField<double>(column, rs, true, QStringLiteral("No SQL index for field"), QStringLiteral("for field:"),
                             0.0, [](const QVariant& v) { return toDouble(v); });
}

QDate GetFieldDate(const QString& column, const RecordSetPtr& rs) {
    return readField<QDate>(column, rs, true, QStringLiteral("No SQL index for date field"),
                            QStringLiteral("for date field: "), QDate(),
                            [](const QVariant& v) { return emptyIfEarly(DateOfValue(v)); });
}

int16_t GetFieldPackedDate(const QString& column, const RecordSetPtr& rs) {
    return readField<int16_t>(column, rs, true, QStringLiteral("No SQL index for date field"),
                              QStringLiteral("for date field:"), 0,
                              [](const QVariant& v) { return DateToPackedDate(emptyIfEarly(DateOfValue(v))); });
}

QDate GetFieldDateNoCount(const QString& column, const RecordSetPtr& rs) {
    return readField<QDate>(column, rs, false, QStringLiteral("No SQL index for date field"),
                            QStringLiteral("for date field: "), QDate(),
                            [](const QVariant& v) { return emptyIfEarly(DateOfValue(v)); });
}

namespace {

// A date cell of the current row read by position: true when it is NULL or an empty text (year 0: no date) or a
// text in the stored form "yyyy-mm-dd" as it is, read from the text's bytes into its parts; false for any other
// value, which the caller reads as DateOfValue reads it.
bool plainDatePartsAt(const RecordSetPtr& rs, int position, int& year, int& month, int& day) {
    using Cell = platform::RecordSet::Cell;
    const Cell* cell = rs ? rs->cellAt(position) : nullptr;
    if (!cell) return false;
    year = month = day = 0;
    if (cell->kind == Cell::Null) return true;
    if (cell->kind != Cell::Text) return false;
    const QByteArrayView text = rs->textOf(*cell);
    if (text.isEmpty()) return true;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    int part[8];
    for (int i = 0, j = 0; i < 10; ++i) {
        if (i == 4 || i == 7) continue;
        if (text[i] < '0' || text[i] > '9') return false;
        part[j++] = text[i] - '0';
    }
    year = part[0] * 1000 + part[1] * 100 + part[2] * 10 + part[3];
    month = part[4] * 10 + part[5];
    day = part[6] * 10 + part[7];
    return true;
}

bool plainDateAt(const RecordSetPtr& rs, int position, QDate& date) {
    int year = 0, month = 0, day = 0;
    if (!plainDatePartsAt(rs, position, year, month, day)) return false;
    date = year == 0 ? QDate() : emptyIfEarly(QDate(year, month, day));
    return true;
}

}  // namespace

int16_t PackedDateAt(const RecordSetPtr& rs, int position, const QString& column) {
    int year = 0, month = 0, day = 0;
    if (plainDatePartsAt(rs, position, year, month, day)) {
        // As DateToPackedDate(emptyIfEarly(date)): a date of 1945 to 2043 packed, any other (or none) 0.
        if (year < 1945 || year > 2043 || !QDate::isValid(year, month, day)) return 0;
        return app::PackDateWord(day, month, year % 100);
    }
    if (const std::optional<QVariant> field = rs ? rs->valueAt(position) : std::nullopt) {
        if (isEmptyValue(*field)) return 0;
        try {
            return DateToPackedDate(emptyIfEarly(DateOfValue(*field)));
        } catch (...) {
            // a value that does not convert: read by name, which shows it
        }
    }
    return GetFieldPackedDate(column, rs);
}

QDate DateAt(const RecordSetPtr& rs, int position, const QString& column) {
    QDate date;
    if (plainDateAt(rs, position, date)) return date;
    if (const std::optional<QVariant> field = rs ? rs->valueAt(position) : std::nullopt) {
        if (isEmptyValue(*field)) return QDate();
        try {
            return emptyIfEarly(DateOfValue(*field));
        } catch (...) {
            // a value that does not convert: read by name, which shows it
        }
    }
    return GetFieldDate(column, rs);
}

int16_t GetFieldPackedDateNoCount(const QString& column, const RecordSetPtr& rs) {
    return readField<int16_t>(column, rs, false, QStringLiteral("No SQL index for date field"),
                              QStringLiteral("for date field:"), 0,
                              [](const QVariant& v) { return DateToPackedDate(emptyIfEarly(DateOfValue(v))); });
}

void GetFieldVariant(const QString& column, const RecordSetPtr& rs, QVariant& value) {
    value = QVariant::fromValue<int16_t>(0);
    // The usual read cannot fail and goes straight; a failing one takes the trapped step, which shows the box.
    if (const std::optional<QVariant> field = rs ? rs->FieldIfPresent(column) : std::nullopt) {
        if (!field->isNull()) value = *field;
        return;
    }
    platform::StepRunner runner([&](const platform::RuntimeError& e) {
        return QStringLiteral("SQL Error") + platform::SignedNumberText(e.number()) + kCrLf + e.description() + kCrLf +
               QStringLiteral("for number field: ") + column;
    });
    runner.step([&] {
        if (!rs) throw platform::RuntimeError(91, QStringLiteral("Object variable or With block variable not set"));
        const QVariant field = rs->Field(column);
        if (!field.isNull()) value = field;
    }, platform::StepRunner::NoIgnore);
}

QString GetFieldTextNoCheck(const QString& column, const RecordSetPtr& rs) {
    return readField<QString>(column, rs, false, QString(), QStringLiteral("for number field: "), QString(),
                              [](const QVariant& v) { return toText(v); });
}

QString FieldRowText(const RecordSetPtr& rs, const QString& column) {
    if (!rs || !rs->isOpen()) return QString();
    QStringList numbers;
    QString name;
    for (const QString& field : rs->fieldNames()) {
        if (field.compare(column, Qt::CaseInsensitive) == 0) continue;
        static const QStringList keys = {
            QStringLiteral("Family_No"), QStringLiteral("Entity_No"), QStringLiteral("Account_No"),
            QStringLiteral("Group_No"),  QStringLiteral("Index_No"),  QStringLiteral("Pay_No"),
            QStringLiteral("Trans_No"),  QStringLiteral("Line_No"),   QStringLiteral("Memo_No"),
            QStringLiteral("Yr"),        QStringLiteral("Mth")};
        const bool number = keys.contains(field, Qt::CaseInsensitive);
        const bool isName = field.endsWith(QLatin1String("_Name"), Qt::CaseInsensitive);
        if (!number && !(isName && name.isEmpty())) continue;
        const std::optional<QVariant> value = rs->FieldIfPresent(field);
        if (!value) continue;
        if (number && numbers.size() < 4) numbers << field + QLatin1Char(' ') + storedValueText(*value);
        else if (isName && !value->isNull()) name = storedValueText(*value);
    }
    const std::optional<QVariant> value = rs->FieldIfPresent(column);
    QString text = statementTable(rs->statement());
    if (!numbers.isEmpty() || !name.isEmpty()) {
        text += QStringLiteral(", the row of ") + numbers.join(QStringLiteral(", "));
        if (!name.isEmpty()) text += (numbers.isEmpty() ? QString() : QStringLiteral(" ")) + name;
    }
    if (!text.isEmpty()) text += QStringLiteral(": ");
    return text + column + QStringLiteral(" holds ") + (value ? storedValueText(*value) : QStringLiteral("no value"));
}

// ---- other routines

bool RSHasField(const RecordSetPtr& rs, const QString& column) { return rs && rs->hasFieldExact(column); }

bool ParseBoolText(const QString& text) {
    const QString t = text.toUpper();
    return t == QLatin1String("TRUE") || t == QLatin1String("1") || t == QLatin1String("Y") ||
           t == QLatin1String("YES") || t == QLatin1String("ON");
}

namespace {
template <typename Vec, typename V>
bool binarySearch(const Vec& sorted, const V& value, int low, int high) {
    const int upper = static_cast<int>(sorted.size()) - 1;
    if (high < 0 || high < low || low < 0 || high > upper) return false;
    while (high >= low) {
        // Middle rounded half to even, as the program has always computed it.
        const int middle = low + static_cast<int>(std::nearbyint((high - low) / 2.0));
        const auto& element = sorted[static_cast<size_t>(middle)];
        if (element == value) return true;
        if (element < value) low = middle + 1;
        else high = middle - 1;
    }
    return false;
}
}  // namespace

bool BinarySearchInt(const std::vector<int16_t>& sorted, int16_t value, int low, int high) {
    return binarySearch(sorted, value, low, high);
}

bool BinarySearchStr(const QStringList& sorted, const QString& value, int low, int high) {
    return binarySearch(sorted, value, low, high);
}

int16_t TrnYearFromText(const QString& text) {
    bool ok = false;
    const double value = text.right(4).trimmed().toDouble(&ok);
    const double year = ok && std::isfinite(value) ? std::nearbyint(value) : 0;
    // A year past the 16-bit width (a damaged calendar text such as "9E99") is as invalid as one below 1: wrapped,
    // it would pass for another year.
    if (year < 1 || year > 32767) {
        plainBox(QStringLiteral("Trn Year invalid:") +
                 (std::fabs(year) < 1e15 ? platform::SignedNumberText(static_cast<long>(year))
                                         : QLatin1Char(' ') + QString::number(year)));
        platform::EndProgram(platform::kFailureExitCode);
    }
    return static_cast<int16_t>(year);
}

}  // namespace db
