#include "db/QueryGridSource.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <charconv>

#include "app/CommonArea.h"
#include "db/SqlConnection.h"
#include "platform/DateValues.h"
#include "platform/ErrorBox.h"
#include "platform/NumberFormat.h"

namespace {
bool LooksLikeSql(const QString& source) {
    static const QRegularExpression statement(QStringLiteral("^\\s*(SELECT|WITH|SHOW|PRAGMA)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    return statement.match(source).hasMatch();
}
}  // namespace

void QueryGridSource::OpenRecordset(const QString& source, const QSqlDatabase& connection,
                            const platform::SqlDialect& dialect, int lockType) {
    rs_.reset();
    auto rs = std::make_unique<platform::RecordSet>();
    rs->CursorLocation = platform::adUseClient;
    rs->CursorType = platform::adOpenDynamic;
    rs->LockType = lockType;
    const QString sql = LooksLikeSql(source) ? source : QStringLiteral("SELECT * FROM ") + source;
    if (const auto failure = rs->Open(sql, connection, dialect))
        throw platform::RuntimeError(failure->number, failure->description);
    rs_ = std::move(rs);
    currentRecord_ = 1;
    moves_ = 0;
}

void QueryGridSource::OpenRecordset(const QString& source, int lockType) {
    db::EnsureConnected();
    const auto& connection = GLOBAL.SQL.DBConnection;
    OpenRecordset(source, connection.database(), connection.dialect(), lockType);
}

long QueryGridSource::GetFieldCount() const { return rs_ && rs_->isOpen() ? rs_->fieldCount() : 0; }

long QueryGridSource::GetRecordCount() const { return rs_ && rs_->isOpen() ? rs_->RecordCount() : 0; }

QString QueryGridSource::GetFieldName(long field) const {
    if (!rs_ || !rs_->isOpen()) return {};
    const QStringList names = rs_->fieldNames();
    return field >= 0 && field < names.size() ? names[field] : QString();
}

void QueryGridSource::moveTo(long record) {
    if (currentRecord_ == record + 1) return;
    rs_->setAbsolutePosition(record + 1);
    currentRecord_ = record + 1;
    ++moves_;
}

QString QueryGridSource::GetData(long field, long record) {
    if (!rs_ || !rs_->isOpen()) return {};
    moveTo(record);
    return CellText(rs_->Field(static_cast<int>(field)));
}

// The listings only show the books: an edited cell is never written back to the database.
void QueryGridSource::SetData(long field, long record, const QString& newData) {
    (void)field;
    (void)record;
    (void)newData;
}

QString QueryGridSource::CellText(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return {};
    switch (value.typeId()) {
    case QMetaType::QDate: return platform::FormatDate(value.toDate(), QStringLiteral("Short Date"));
    case QMetaType::QDateTime: {
        const QDateTime stamp = value.toDateTime();
        if (stamp.time() == QTime(0, 0)) return platform::FormatDate(stamp.date(), QStringLiteral("Short Date"));
        return platform::FormatDate(stamp.date(), QStringLiteral("Short Date")) + u' ' + platform::LongTimeText(stamp.time());
    }
    case QMetaType::Double:
    case QMetaType::Float: return platform::CStrNum(value.toDouble());
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QString: {
        // SQLite keeps dates and date-times as ISO texts: they show as the server's typed values do.
        static const QRegularExpression iso(
            QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})(?:[ T](\\d{2}:\\d{2}:\\d{2})(?:\\.\\d+)?)?$"));
        const QString text = value.toString();
        // Only a text of a date's shape is matched (a listing shows millions of texts).
        if (text.size() < 10 || text.at(4) != u'-') return text;
        if (const auto m = iso.match(text); m.hasMatch()) {
            const QDate date = QDate::fromString(m.captured(1), Qt::ISODate);
            // A date alone is shown without a date-time of the local zone made of it (which asks the system's zone
            // for every cell).
            if (m.captured(2).isEmpty()) {
                if (date.isValid()) return platform::FormatDate(date, QStringLiteral("Short Date"));
                return text;
            }
            const QTime time = QTime::fromString(m.captured(2), Qt::ISODate);
            if (date.isValid() && time.isValid()) return CellText(QDateTime(date, time));
        }
        return text;
    }
    default: return value.toString();
    }
}

QString QueryGridSource::CellTextAt(const platform::RecordSet& rs, int position, DateTexts& dates) {
    using Cell = platform::RecordSet::Cell;
    const Cell* cell = rs.cellAt(position);
    if (!cell) return {};
    switch (cell->kind) {
    case Cell::Null: return {};
    case Cell::Integer: {
        // The digits as QString::number writes them, without its general number formatting.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, cell->integer).ptr;
        return QString::fromLatin1(digits, end - digits);
    }
    case Cell::Real: return platform::CStrNum(cell->real);
    case Cell::Text: {
        const QByteArrayView text = rs.textOf(*cell);
        // Only a text of a date's shape can show otherwise than as stored (the checks of CellText on the bytes: the
        // characters it looks for are ASCII).
        if (text.size() < 10 || text.at(4) != '-') return QString::fromUtf8(text);
        // A date alone ("yyyy-mm-dd"), the common case: the text of each stored date made once.
        if (text.size() == 10 && text.at(7) == '-') {
            qint64 day = 0;
            bool digits = true;
            for (const int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
                const char ch = text.at(i);
                digits = digits && ch >= '0' && ch <= '9';
                day = day * 10 + (ch - '0');
            }
            if (digits) {
                constexpr size_t kDaysKept = 4096;
                if (dates.size() >= kDaysKept) dates.clear();
                const auto [at, added] = dates.try_emplace(day);
                if (added) at->second = CellText(QVariant(QString::fromUtf8(text)));
                return at->second;
            }
        }
        return CellText(QVariant(QString::fromUtf8(text)));
    }
    case Cell::Blob:
    case Cell::Other: break;
    }
    const std::optional<QVariant> value = rs.valueAt(position);
    return value ? CellText(*value) : QString();
}
