#include "platform/MariaDbRows.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QVariant>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <dlfcn.h>
#include <limits>
#include <type_traits>
#include <mysql.h>
#include <vector>

#include "platform/SqliteRows.h"

namespace platform {
namespace {

// The client library's calls, looked up in the library Qt's driver has loaded (not linked: a program that reads no
// server loads no client library, nor the TLS libraries it needs). Only MariaDB's library, whose headers these are:
// a driver built on another client library reads its own rows.
struct ClientCalls {
    decltype(&mysql_real_query) realQuery = nullptr;
    decltype(&mysql_store_result) storeResult = nullptr;
    decltype(&mysql_free_result) freeResult = nullptr;
    decltype(&mysql_next_result) nextResult = nullptr;
    decltype(&mysql_field_count) fieldCount = nullptr;
    decltype(&mysql_affected_rows) affectedRows = nullptr;
    decltype(&mysql_error) error = nullptr;
    decltype(&mysql_errno) errorNumber = nullptr;
    decltype(&mysql_fetch_field_direct) fetchFieldDirect = nullptr;
    decltype(&mysql_num_rows) numRows = nullptr;
    decltype(&mysql_fetch_row) fetchRow = nullptr;
    decltype(&mysql_fetch_lengths) fetchLengths = nullptr;
    bool found = false;
};

// Asked only once a connection of the driver is open (its library is then loaded for good).
const ClientCalls& client() {
    static const ClientCalls calls = [] {
        ClientCalls c;
        void* library = dlopen("libmariadb.so.3", RTLD_NOW | RTLD_NOLOAD);
        if (!library) return c;
        const auto find = [&](auto& call, const char* name) {
            call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(library, name));
            return call != nullptr;
        };
        c.found = find(c.realQuery, "mysql_real_query") && find(c.storeResult, "mysql_store_result") &&
                  find(c.freeResult, "mysql_free_result") && find(c.nextResult, "mysql_next_result") &&
                  find(c.fieldCount, "mysql_field_count") && find(c.affectedRows, "mysql_affected_rows") &&
                  find(c.error, "mysql_error") && find(c.errorNumber, "mysql_errno") &&
                  find(c.fetchFieldDirect, "mysql_fetch_field_direct") && find(c.numRows, "mysql_num_rows") &&
                  find(c.fetchRow, "mysql_fetch_row") && find(c.fetchLengths, "mysql_fetch_lengths");
        dlclose(library);  // still loaded: the driver holds it
        return c;
    }();
    return calls;
}

// The connection of Qt's MySQL driver (which MariaDB's alias names too), with the numerical precision a query takes
// by default (reals as double), or nullptr.
MYSQL* handleOf(const QSqlDatabase& db) {
    if (!db.isValid() || !db.isOpen() || db.isOpenError() || !db.driver()) return nullptr;
    const QString driver = db.driverName();
    if (driver != QLatin1String("QMYSQL") && driver != QLatin1String("QMARIADB")) return nullptr;
    if (db.driver()->numericalPrecisionPolicy() != QSql::LowPrecisionDouble) return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "MYSQL*") != 0 && qstrcmp(handle.typeName(), "st_mysql*") != 0))
        return nullptr;
    return *static_cast<MYSQL* const*>(handle.constData());
}

// The driver's error of a statement: its own words, the server's (or the client library's), the error number.
QSqlError errorOf(MYSQL* connection, const char* what) {
    return QSqlError(QLatin1String("QMYSQL: ") + QCoreApplication::translate("QMYSQLResult", what),
                     QString::fromUtf8(client().error(connection)), QSqlError::StatementError,
                     QString::number(client().errorNumber(connection)));
}

// The results a statement left on the connection, read and dropped, as the driver does before each statement and
// when a query ends: a result left unread puts the connection out of step with the next statement.
void dropLeftResults(MYSQL* connection) {
    while (client().nextResult(connection) == 0)
        if (MYSQL_RES* left = client().storeResult(connection)) client().freeResult(left);
}

// How the driver turns a column's text into its value, by the column's type.
enum class Conversion : quint8 { Int, UInt, LongLong, ULongLong, Real, Date, DateTime, Text, Bytes, NotHere };

struct Column {
    Conversion conversion = Conversion::NotHere;
    int nullType = QMetaType::QString;  // the type of the null variant a NULL reads as
};

Column columnOf(const MYSQL_FIELD& field) {
    const bool isUnsigned = (field.flags & UNSIGNED_FLAG) != 0;
    switch (field.type) {
    case MYSQL_TYPE_TINY:
        return isUnsigned ? Column{Conversion::UInt, QMetaType::UChar} : Column{Conversion::Int, QMetaType::Char};
    case MYSQL_TYPE_SHORT:
        return isUnsigned ? Column{Conversion::UInt, QMetaType::UShort} : Column{Conversion::Int, QMetaType::Short};
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
        return isUnsigned ? Column{Conversion::UInt, QMetaType::UInt} : Column{Conversion::Int, QMetaType::Int};
    case MYSQL_TYPE_YEAR: return {Conversion::Int, QMetaType::Int};
    case MYSQL_TYPE_LONGLONG:
        return isUnsigned ? Column{Conversion::ULongLong, QMetaType::ULongLong}
                          : Column{Conversion::LongLong, QMetaType::LongLong};
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL: return {Conversion::Real, QMetaType::Double};
    case MYSQL_TYPE_DATE: return {Conversion::Date, QMetaType::QDate};
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    // Read as local time by this Qt's driver (later ones read them as UTC): through Qt elsewhere.
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP: return {Conversion::DateTime, QMetaType::QDateTime};
#endif
    case MYSQL_TYPE_TIME:  // beyond a day's clock: the driver gives the text
    case MYSQL_TYPE_ENUM:
    case MYSQL_TYPE_SET:
    case MYSQL_TYPE_NULL: return {Conversion::Text, QMetaType::QString};
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
        return (field.flags & BINARY_FLAG) != 0 ? Column{Conversion::Bytes, QMetaType::QByteArray}
                                                : Column{Conversion::Text, QMetaType::QString};
    default: return {};  // BIT, JSON, GEOMETRY and the rest: as Qt's driver reads them
    }
}

template <class Number>
bool wholeNumber(const char* text, size_t size, Number& value) {
    const auto [end, failure] = std::from_chars(text, text + size, value);
    return failure == std::errc() && end == text + size;
}

// The driver's text of a value as a QString, which its own conversions start from.
QString textOf(const char* text, size_t size) { return QString::fromUtf8(text, qsizetype(size)); }

// One value of a row appended to the cells, as the driver reads it: the numbers as its QString conversions give them
// (the exact parse gives the same number for every text the server sends; any other text is converted by Qt itself).
void addValue(RecordSet::Rows& rows, const Column& column, const char* text, size_t size) {
    switch (column.conversion) {
    case Conversion::Int: {
        qint64 value = 0;
        if (!wholeNumber(text, size, value) || value < std::numeric_limits<int>::min() ||
            value > std::numeric_limits<int>::max())
            value = textOf(text, size).toInt();
        rows.addInteger(value, QMetaType::Int);
        return;
    }
    case Conversion::UInt: {
        quint64 value = 0;
        if (!wholeNumber(text, size, value) || value > std::numeric_limits<uint>::max())
            value = textOf(text, size).toUInt();
        rows.addInteger(qint64(value), QMetaType::UInt);
        return;
    }
    case Conversion::LongLong: {
        qint64 value = 0;
        if (!wholeNumber(text, size, value)) value = textOf(text, size).toLongLong();
        rows.addInteger(value, QMetaType::LongLong);
        return;
    }
    case Conversion::ULongLong: {
        quint64 value = 0;
        if (!wholeNumber(text, size, value)) value = textOf(text, size).toULongLong();
        if (value <= quint64(std::numeric_limits<qint64>::max()))
            rows.addInteger(qint64(value), QMetaType::ULongLong);
        else
            rows.addOther(QVariant(qulonglong(value)));
        return;
    }
    case Conversion::Real: {
        // std::from_chars rounds correctly, as Qt's conversion does; a subnormal, an infinity or a text it does not
        // take whole is left to Qt's own (which gives no value for a text that is no number).
        double value = 0;
        if (wholeNumber(text, size, value) && (std::isnormal(value) || value == 0)) {
            rows.addReal(value);
            return;
        }
        bool ok = false;
        value = textOf(text, size).toDouble(&ok);
        if (ok)
            rows.addReal(value);
        else
            rows.addOther(QVariant());
        return;
    }
    case Conversion::Date: {
        // yyyy-MM-dd, as the ISO date the driver reads it as; any other text read by Qt itself.
        QDate date;
        const auto digits = [&](size_t from, size_t count) {
            int n = 0;
            for (size_t i = from; i < from + count; ++i) {
                if (text[i] < '0' || text[i] > '9') return -1;
                n = n * 10 + (text[i] - '0');
            }
            return n;
        };
        if (size == 10 && text[4] == '-' && text[7] == '-') {
            const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
            if (year > 0 && month > 0 && day > 0) date = QDate(year, month, day);
        }
        if (!date.isValid() && size > 0) date = QDate::fromString(textOf(text, size), Qt::ISODate);
        rows.addOther(QVariant(date));
        return;
    }
    case Conversion::DateTime: {
        QString value = textOf(text, size);
        if (value.isEmpty()) {
            rows.addOther(QVariant(QDateTime()));
            return;
        }
        if (value.size() == 14)  // a timestamp as yyyyMMddhhmmss
            value.insert(4, u'-').insert(7, u'-').insert(10, u'T').insert(13, u':').insert(16, u':');
        rows.addOther(QVariant(QDateTime::fromString(value, Qt::ISODate)));
        return;
    }
    case Conversion::Text: rows.addBytes(RecordSet::Cell::Text, text, qsizetype(size)); return;
    case Conversion::Bytes:
        if (size > 0)
            rows.addBytes(RecordSet::Cell::Blob, text, qsizetype(size));
        else
            rows.addOther(QVariant(QByteArray(text, 0)));  // an empty byte array, not a null one
        return;
    case Conversion::NotHere: break;
    }
    rows.addOther(QVariant());
}

}  // namespace

struct MariaDbRowReader::State {
    MYSQL_RES* result = nullptr;  // buffered: freed without the connection, which may have closed meanwhile
    std::vector<Column> columns;
    std::vector<QString> names;
    int others = 0;  // columns whose values are kept as variants
    size_t taken = 0;  // rows read so far
    bool select = false;
    bool named = false;
    long rowsAffected = -1;
    ~State() {
        if (result) client().freeResult(result);
    }
};

MariaDbRowReader::MariaDbRowReader() = default;
MariaDbRowReader::~MariaDbRowReader() = default;

bool MariaDbRowReader::start(const QSqlDatabase& db, const QString& sql, std::optional<QSqlError>& error) {
    state_.reset();
    error.reset();
    // One statement only, perhaps ended by a semicolon (as the executor sends them): a second one's result would stay
    // on the connection; the driver reads such a statement (and one with a semicolon in a text).
    qsizetype end = sql.size();
    while (end > 0 && sql.at(end - 1).isSpace()) --end;
    if (end > 0 && sql.at(end - 1) == QLatin1Char(';')) --end;
    if (QStringView(sql).left(end).contains(QLatin1Char(';'))) return false;
    MYSQL* connection = handleOf(db);
    if (!connection || !client().found) return false;
    dropLeftResults(connection);
    const QByteArray text = sql.toUtf8();
    if (client().realQuery(connection, text.constData(), static_cast<unsigned long>(text.size())) != 0) {
        error = errorOf(connection, "Unable to execute query");
        return true;
    }
    auto state = std::make_unique<State>();
    state->result = client().storeResult(connection);
    const unsigned int fields = client().fieldCount(connection);
    if (!state->result && fields > 0) {
        error = errorOf(connection, "Unable to store result");
        return true;
    }
    state->rowsAffected = int(client().affectedRows(connection));  // as the driver keeps it
    dropLeftResults(connection);
    state->select = fields != 0;
    if (state->select) {
        state->columns.reserve(fields);
        for (unsigned int i = 0; i < fields; ++i) {
            const MYSQL_FIELD* field = client().fetchFieldDirect(state->result, i);
            const Column column = columnOf(*field);
            if (column.conversion == Conversion::NotHere) return false;  // sent again through Qt (a plain read)
            if (column.conversion == Conversion::Date || column.conversion == Conversion::DateTime) ++state->others;
            state->columns.push_back(column);
            if (column.nullType == QMetaType::QString) state->columns.back().nullType = 0;  // a cell's own null
            state->names.push_back(QString::fromUtf8(field->name));
        }
    }
    state_ = std::move(state);
    return true;
}

bool MariaDbRowReader::isSelect() const { return state_ && state_->select; }

long MariaDbRowReader::rowsAffected() const { return state_ ? state_->rowsAffected : -1; }

bool MariaDbRowReader::read(RecordSet::Rows& rows, size_t maxRows) {
    if (!state_ || !state_->result) return false;
    State& s = *state_;
    const ClientCalls& api = client();
    if (!s.named) {
        for (const QString& name : s.names) rows.names << name;
        s.named = true;
    }
    const size_t columns = s.columns.size();
    // The rows are buffered: room for those of this part is made once.
    const size_t left = size_t(api.numRows(s.result)) - s.taken;
    const size_t part = maxRows == 0 ? left : std::min(maxRows, left);
    rows.cells.reserve(rows.cells.size() + part * columns);
    if (s.others > 0) rows.others.reserve(rows.others.size() + qsizetype(part) * s.others);
    size_t read = 0;
    while (maxRows == 0 || read < maxRows) {
        const MYSQL_ROW row = api.fetchRow(s.result);
        if (!row) break;
        ++read;
        ++s.taken;
        const unsigned long* lengths = api.fetchLengths(s.result);
        for (size_t c = 0; c < columns; ++c) {
            if (!row[c])
                rows.addNull(s.columns[c].nullType);
            else
                addValue(rows, s.columns[c], row[c], lengths[c]);
        }
    }
    if (maxRows != 0 && read == maxRows) return true;  // the part is full; the statement may have more
    state_.reset();  // the buffered rows given back as soon as the last is read
    return false;
}

bool ReadMariaDbRows(const QSqlDatabase& db, const QString& sql, RecordSet::Rows& rows, std::optional<QSqlError>& error,
                     bool& isSelect, long& rowsAffected) {
    MariaDbRowReader reader;
    ClearRowsKeepingRoom(rows);
    if (!reader.start(db, sql, error)) return false;
    isSelect = reader.isSelect();
    rowsAffected = reader.rowsAffected();
    if (error || !isSelect) return true;
    reader.read(rows, 0);
    return true;
}

}  // namespace platform
