/*
 * Runs SQL statements and holds their rows in memory behind a cursor, with a cache for repeated
 * reads. Open looks in the cache while a ReadCacheScope lives, then tries the backend's direct
 * reader, then the general QSqlQuery path; the rows end in opened(), which may remember them and
 * puts the cursor on the first row. Rows are held by shared pointer, so the cache, clones and
 * other record sets can use one buffer, each set with its own position. RecordSetStream instead
 * refills a single buffer part by part.
 */
#include "platform/RecordSet.h"

#include <QHash>
#include <QMutex>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QSqlRecord>
#include <atomic>

#include "platform/ErrorBox.h"
#include "platform/MariaDbRows.h"
#include "platform/NumberFormat.h"
#include "platform/SqliteRows.h"
#include "platform/SqlWords.h"

namespace platform {

namespace {

// A result is kept when it has at most a few hundred rows, or few cells however many rows (an index of thousands
// of accounts, three numbers a row, or the chart index of as many lines, seven a row, that a run reads twice: by
// the check of the books and by the load); all kept results together have a bounded size.
constexpr size_t kMaxCachedRows = 500;
// Either limit is enough to be kept: 7,000 lines of seven cells make 49,000 cells and stay
// although they exceed 500 rows, while 8,000 such lines make 56,000 and are not remembered.
constexpr size_t kMaxCachedResultCells = 50000;
constexpr size_t kMaxCachedCells = 200000;

// One cache serves the whole process. depth counts the nested scopes, and runs only grows, so a
// run number is not given out twice. cells is the running total that opened() holds against
// kMaxCachedCells.
struct ReadCache {
    int depth = 0;
    quint64 runs = 0;  // outermost scopes so far
    quint64 run = 0;   // the live one, 0 when none
    size_t cells = 0;
    long hits = 0;
    QHash<QString, std::shared_ptr<const RecordSet::Rows>> rows;

    // Lets go of the cache's own shares only: a record set that was given remembered rows keeps
    // them through its own pointer. depth, run and hits stay, so a live scope goes on remembering
    // afterwards.
    void clear() {
        rows.clear();
        cells = 0;
    }
};

ReadCache& readCache() {
    static ReadCache cache;
    return cache;
}

// A plain read: a SELECT that neither locks rows nor writes into variables or files.
bool isPlainRead(const QString& sql) {
    using namespace Qt::Literals::StringLiterals;
    // False is the cautious answer: Open then empties the cache and sends the statement through
    // QSqlQuery, without the direct readers.
    return SqlBeginsWith(sql, {"SELECT"_L1}) && !SqlHasPhrase(sql, {"INTO"_L1}) &&
           !SqlHasPhrase(sql, {"FOR"_L1, "UPDATE"_L1}) && !SqlHasPhrase(sql, {"LOCK"_L1, "IN"_L1}) &&
           !SqlHasPhrase(sql, {"UPDLOCK"_L1}) && !SqlHasPhrase(sql, {"HOLDLOCK"_L1});
}

// The statement with each run of blanks outside quotes made one blank: "SELECT *  FROM" and "SELECT * FROM" read
// the same rows (quoted texts and names keep their blanks).
QString cacheKeyOf(const QSqlDatabase& db, const QString& sql) {
    // The connection name leads the key, so the same text on two connections gives two entries.
    // Letter case is kept, so statements differing only in case are remembered apart.
    QString key = db.connectionName();
    key += QLatin1Char('\n');
    key.reserve(key.size() + sql.size());
    QChar quote;
    bool blank = false;
    for (const QChar c : sql) {
        // Inside quotes everything is copied as it stands. A doubled quote needs no case of its
        // own: in 'it''s  x' the second mark closes the text and the third opens it again at once,
        // so both blanks before the x survive.
        if (!quote.isNull()) {
            key += c;
            if (c == quote) quote = QChar();
            continue;
        }
        if (c.isSpace()) {
            blank = true;
            continue;
        }
        // A run of blanks is written only when another character follows, so blanks at the end
        // vanish: "SELECT 1  " and "SELECT 1" share a key.
        if (blank) key += QLatin1Char(' ');
        blank = false;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) quote = c;
        else if (c == QLatin1Char('[')) quote = QLatin1Char(']');
        key += c;
    }
    return key;
}

// Row buffers given back by the record sets and the read cache that held them, kept emptied with their room for the
// next reads: a report's reads of thousands of rows then fill memory already in use instead of fresh pages (their
// first touch cost as much as the reading). A few buffers are kept, none of more than a bounded size.
class SpareRows {
public:
    // Hands out an empty buffer, a spare one if there is any. The deleter gives the buffer back to
    // this object instead of freeing it, so this object must outlive each buffer it handed out.
    std::shared_ptr<RecordSet::Rows> take() {
        RecordSet::Rows* rows = nullptr;
        {
            QMutexLocker lock(&lock_);
            if (!spare_.empty()) {
                rows = spare_.back();
                spare_.pop_back();
            }
        }
        if (rows == nullptr) rows = new RecordSet::Rows;
        return std::shared_ptr<RecordSet::Rows>(rows, [this](RecordSet::Rows* r) { giveBack(r); });
    }

private:
    static constexpr size_t kBuffers = 4;
    static constexpr size_t kLeastCells = 1024;      // smaller buffers cost little to make afresh
    static constexpr size_t kMostCells = 4'000'000;  // 64 MB of cells
    // Runs when the last holder lets go, on whichever thread that is, hence the mutex. The room
    // reserved for cells decides, not the rows last held. Emptying comes before the lock so that
    // other threads do not wait for it; a fifth spare buffer is deleted.
    void giveBack(RecordSet::Rows* rows) {
        if (rows->cells.capacity() >= kLeastCells && rows->cells.capacity() <= kMostCells) {
            ClearRowsKeepingRoom(*rows);
            QMutexLocker lock(&lock_);
            if (spare_.size() < kBuffers) {
                spare_.push_back(rows);
                return;
            }
        }
        delete rows;
    }
    QMutex lock_;
    std::vector<RecordSet::Rows*> spare_;
};

SpareRows& spareRows() {
    // Never destroyed: record sets held by other statics give their rows back at the program's end.
    static SpareRows* spare = new SpareRows;
    return *spare;
}

}  // namespace

// Only the step from depth 0 to 1 begins a run. A scope opened inside run 3 stays in run 3, and
// the next outermost one becomes run 4.
ReadCacheScope::ReadCacheScope() {
    if (readCache().depth++ == 0) readCache().run = ++readCache().runs;
}

ReadCacheScope::~ReadCacheScope() {
    if (--readCache().depth == 0) {
        readCache().clear();
        readCache().run = 0;
    }
}

quint64 ReadCacheScope::run() { return readCache().run; }

// Leaves the depth and the run number alone, so reads after this call are remembered again within
// the same run.
void ReadCacheScope::forget() { readCache().clear(); }

long ReadCacheScope::hits() { return readCache().hits; }

// Failures of the database are returned, not thrown. A statement without rows also returns
// std::nullopt but leaves the set closed, with its count in rowsAffected_; a caller must not move
// or read fields after it. Closing first means that a failed Open leaves no rows of the previous
// statement behind.
std::optional<DbFailure> RecordSet::Open(const QString& sql, const QSqlDatabase& db, const SqlDialect& dialect) {
    Close();
    if (!db.isValid() || !db.isOpen()) {
        DbFailure failure;
        failure.number = kErrNotOpen;
        failure.description = QStringLiteral("Operation is not allowed when the object is closed.");
        return failure;
    }
    ReadCache& cache = readCache();
    const bool plainRead = isPlainRead(sql);
    QString cacheKey;
    if (cache.depth > 0) {
        if (plainRead) {
            cacheKey = cacheKeyOf(db, sql);
            if (const auto hit = cache.rows.constFind(cacheKey); hit != cache.rows.cend()) {
                ++cache.hits;
                // The remembered buffer is shared, not copied. That works because a record set
                // does not change cells in place: Filter builds a new buffer, and the cursor lives
                // in the record set.
                rows_ = *hit;
                position_ = 0;
                open_ = true;
                return std::nullopt;
            }
        } else {
            // Emptied before the statement runs, so that no later read in the run gets rows from
            // before the change.
            cache.clear();
        }
    }
    if (plainRead && dialect.backend() == Backend::Access) {
        std::shared_ptr<Rows> rows = spareRows().take();
        std::optional<QSqlError> error;
        // True means that the reader dealt with the statement, even if it ended in an error, which
        // is then final. False falls through to QSqlQuery below, and the unused buffer returns to
        // the pool by its deleter.
        if (ReadSqliteRows(db, sql, *rows, error)) {
            if (error) return dialect.statementFailure(*error);
            rows->statement = sql;
            return opened(std::move(rows), cacheKey);
        }
    }
    if (plainRead && dialect.backend() == Backend::MySql) {
        std::shared_ptr<Rows> rows = spareRows().take();
        std::optional<QSqlError> error;
        bool select = false;
        long changed = -1;
        if (ReadMariaDbRows(db, sql, *rows, error, select, changed)) {
            if (error) return dialect.statementFailure(*error);
            if (!select) {
                // A statement can begin with SELECT and still yield no result set. It is then
                // treated like a change: the remembered rows go and only the count is kept.
                if (cache.depth > 0) cache.clear();
                rowsAffected_ = changed;
                return std::nullopt;
            }
            rows->statement = sql;
            return opened(std::move(rows), cacheKey);
        }
    }
    QSqlQuery query(db);
    // The rows are copied out in a single pass, so the driver need not keep them for moving
    // backwards.
    query.setForwardOnly(true);
    if (const auto error = dialect.execute(query, sql)) return dialect.statementFailure(*error);
    if (!query.isSelect()) {
        if (cache.depth > 0) cache.clear();
        rowsAffected_ = query.numRowsAffected();
        return std::nullopt;
    }
    auto rows = std::make_shared<Rows>();
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i) rows->names << record.fieldName(i);
    // Values are appended row after row in column order; with three columns, the second row takes
    // cells 3 to 5.
    while (query.next())
        for (int i = 0; i < record.count(); ++i) rows->addOther(query.value(i));
    // next() gives false both at the end and on a failure. Without this check a read broken off
    // halfway would be shown, and perhaps remembered, as the full result.
    if (query.lastError().isValid()) return dialect.statementFailure(query.lastError());
    rows->statement = sql;
    return opened(std::move(rows), cacheKey);
}

RecordSetStream::RecordSetStream() = default;
RecordSetStream::~RecordSetStream() = default;

// Reads the first part as well, so a caller uses that part before calling Next(). Only the address
// of the dialect is kept, for failures in later parts: the dialect must live as long as the stream
// is read.
std::optional<DbFailure> RecordSetStream::Open(const QString& sql, const QSqlDatabase& db, const SqlDialect& dialect,
                                               size_t partRows) {
    part_.Close();
    sqlite_.reset();
    mariadb_.reset();
    query_.reset();
    more_ = false;
    dialect_ = &dialect;
    // At least one row a part: with 0 the query loop in readPart would read nothing and yet report
    // more to come, without end.
    partRows_ = std::max<size_t>(1, partRows);
    // One buffer serves all parts and is refilled in place. A clone of part_ shares it, so the
    // clone's rows are replaced too when the next part is read.
    rows_ = std::make_shared<RecordSet::Rows>();
    rows_->statement = sql;
    if (!db.isValid() || !db.isOpen()) {
        DbFailure failure;
        failure.number = kErrNotOpen;
        failure.description = QStringLiteral("Operation is not allowed when the object is closed.");
        return failure;
    }
    if (dialect.backend() == Backend::Access) {
        auto reader = std::make_unique<SqliteRowReader>();
        std::optional<QSqlError> error;
        if (reader->start(db, sql, error)) {
            if (error) return dialect.statementFailure(*error);
            sqlite_ = std::move(reader);
            return readPart();
        }
    }
    if (dialect.backend() == Backend::MySql && isPlainRead(sql)) {
        auto reader = std::make_unique<MariaDbRowReader>();
        std::optional<QSqlError> error;
        if (reader->start(db, sql, error)) {
            if (error) return dialect.statementFailure(*error);
            if (!reader->isSelect()) return std::nullopt;  // no rows: the part stays closed
            mariadb_ = std::move(reader);
            return readPart();
        }
    }
    query_ = std::make_unique<QSqlQuery>(db);
    query_->setForwardOnly(true);
    if (const auto error = dialect.execute(*query_, sql)) {
        query_.reset();
        return dialect.statementFailure(*error);
    }
    if (!query_->isSelect()) {
        query_.reset();
        return std::nullopt;  // no rows: the part stays closed
    }
    const QSqlRecord record = query_->record();
    for (int i = 0; i < record.count(); ++i) rows_->names << record.fieldName(i);
    return readPart();
}

// Past the last part this closes part_, which is how the end shows; a failure is returned instead.
std::optional<DbFailure> RecordSetStream::Next() {
    if (!more_) {
        part_.Close();
        return std::nullopt;
    }
    return readPart();
}

std::optional<DbFailure> RecordSetStream::readPart() {
    // The names and column look-ups stay from part to part; the record set shows the new rows from the first.
    part_.Close();
    ClearRowCells(*rows_);
    more_ = false;
    if (sqlite_) {
        std::optional<QSqlError> error;
        more_ = sqlite_->read(*rows_, partRows_, error);
        if (error) return dialect_->statementFailure(*error);
        if (!more_) sqlite_.reset();
    } else if (mariadb_) {
        more_ = mariadb_->read(*rows_, partRows_);
        if (!more_) mariadb_.reset();
    } else if (query_) {
        const int columns = int(rows_->names.size());
        size_t read = 0;
        while (read < partRows_ && query_->next()) {
            ++read;
            for (int i = 0; i < columns; ++i) rows_->addOther(query_->value(i));
        }
        if (query_->lastError().isValid()) {
            // Taken out before the reset, since the query that holds the error is gone afterwards.
            const QSqlError error = query_->lastError();
            query_.reset();
            return dialect_->statementFailure(error);
        }
        // A full part only suggests that more follows. With 1,000 rows in parts of 500, the second
        // part still sets more_, the third is open with no rows, and the call after that closes
        // it. Callers must accept an open, empty part.
        more_ = read == partRows_;
        if (!more_) query_.reset();
    } else {
        return std::nullopt;
    }
    // Passed without a cache key, so a part is not remembered: the next one overwrites the same
    // buffer.
    return part_.opened(rows_, QString());
}

// The common end of the successful reads. The key is empty when no scope lived at the time of the
// read or the statement was no plain read; the rows are then shown without being remembered.
std::optional<DbFailure> RecordSet::opened(std::shared_ptr<Rows> rows, const QString& cacheKey) {
    ReadCache& cache = readCache();
    if (!cacheKey.isEmpty() && cache.depth > 0 &&
        (rows->rowCount() <= kMaxCachedRows || rows->cells.size() <= kMaxCachedResultCells)) {
        // The extra one makes results without rows count too. When the total would pass the limit
        // everything goes, not just the oldest: with 190,000 held, a result of 15,000 cells
        // empties the cache and leaves a total of 15,001.
        const size_t cells = rows->cells.size() + 1;
        if (cache.cells + cells > kMaxCachedCells) cache.clear();
        cache.rows.insert(cacheKey, rows);
        cache.cells += cells;
    }
    rows_ = std::move(rows);
    position_ = 0;
    open_ = true;
    return std::nullopt;
}

// Drops only this set's share of the rows; clones and the cache keep theirs. A rowsAffected_ of -1
// stands for no count.
void RecordSet::Close() {
    open_ = false;
    rows_.reset();
    position_ = 0;
    rowsAffected_ = -1;
}

void RecordSet::requireOpen() const {
    if (!open_) throw RuntimeError(kErrNotOpen, QStringLiteral("Operation is not allowed when the object is closed."));
}

long RecordSet::RecordCount() const {
    requireOpen();
    return static_cast<long>(rows_->rowCount());
}

// position_ counts from 0, the outside from 1. With three rows, 0 to 2 give 1 to 3, -1 gives
// adPosBOF and 3 gives adPosEOF. An empty set opens at 0, which already is adPosEOF.
long RecordSet::AbsolutePosition() const {
    requireOpen();
    if (position_ < 0) return adPosBOF;
    if (position_ >= static_cast<long>(rows_->rowCount())) return adPosEOF;
    return position_ + 1;
}

// Takes 1 up to the row count, so an empty set refuses every position. A refused call leaves the
// cursor where it was.
void RecordSet::setAbsolutePosition(long position) {
    requireOpen();
    if (position < 1 || position > static_cast<long>(rows_->rowCount()))
        throw RuntimeError(kErrNoCurrentRow, QStringLiteral("Either BOF or EOF is True, or the current record has "
                                                            "been deleted. Requested operation requires a current "
                                                            "record."));
    position_ = position - 1;
}

bool RecordSet::eof() const {
    requireOpen();
    return position_ >= static_cast<long>(rows_->rowCount());
}

// For an empty set this is true wherever the cursor stands; right after opening, eof() is true as
// well.
bool RecordSet::bof() const {
    requireOpen();
    return position_ < 0 || (rows_->rowCount() == 0);
}

void RecordSet::MoveFirst() {
    requireOpen();
    position_ = 0;
}

// One step beyond the last row is allowed, the next one throws: with two rows the cursor goes 0,
// 1, 2, and the third call fails.
void RecordSet::MoveNext() {
    requireOpen();
    if (position_ >= static_cast<long>(rows_->rowCount()))
        throw RuntimeError(kErrNoCurrentRow, QStringLiteral("Either BOF or EOF is True, or the current record has "
                                                            "been deleted. Requested operation requires a current "
                                                            "record."));
    ++position_;
}

// Stops at -1, before the first row, and unlike MoveNext does not throw when called again there.
void RecordSet::MovePrevious() {
    requireOpen();
    if (position_ >= 0) --position_;
}

void RecordSet::MoveLast() {
    requireOpen();
    position_ = (rows_->rowCount() == 0) ? 0 : static_cast<long>(rows_->rowCount()) - 1;
}

// Needs rows_ to be set, so callers check for an open set first. An exact name is found by the
// hash; any other spelling costs a scan without regard to case, and -1 means no such column. The
// hash is filled once and lives with the rows, so names must not change after the first look-up.
// For columns ID, NAME, ID, filling from the back leaves ID at 0.
int RecordSet::fieldIndex(const QString& name) const {
    QHash<QString, int>& byName = rows_->byName;
    if (byName.isEmpty() && !rows_->names.isEmpty())
        for (int i = rows_->names.size() - 1; i >= 0; --i) byName.insert(rows_->names.at(i), i);  // first one wins
    if (const auto exact = byName.constFind(name); exact != byName.cend()) return *exact;
    for (int i = 0; i < rows_->names.size(); ++i)
        if (rows_->names.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The number identifies the list in columnPositions(). Two lists built from the same names get
// different numbers, so a list is worth making once and using again.
ColumnList::ColumnList(QStringList names) : names_(std::move(names)) {
    static std::atomic<int> next{0};
    id_ = ++next;
}

// Looks the names up once for each buffer and list; clones, cache hits and later parts of a stream
// then reuse the result. A missing column is stored as -1 and does not throw.
const std::vector<int>& RecordSet::columnPositions(const ColumnList& columns) const {
    requireOpen();
    for (const auto& [id, positions] : rows_->positions)
        if (id == columns.id()) return positions;
    std::vector<int> positions;
    positions.reserve(static_cast<size_t>(columns.names().size()));
    for (const QString& name : columns.names()) positions.push_back(fieldIndex(name));
    rows_->positions.emplace_back(columns.id(), std::move(positions));
    return rows_->positions.back().second;
}

std::optional<QVariant> RecordSet::valueAt(int position) const {
    if (const Cell* cell = cellAt(position)) return rows_->valueOf(*cell);
    return std::nullopt;
}

// Gives a view into the buffer, not a copy: it must not be used once the rows are let go or
// refilled with the next part.
QByteArrayView RecordSet::textOf(const Cell& cell) const {
    if (cell.kind != Cell::Text || !rows_) return {};
    return QByteArrayView(rows_->bytes.constData() + cell.at, qsizetype(cell.size));
}

// What size means depends on the kind: a length in bytes for texts and blobs, but the QMetaType
// number of the column for integers and nulls. An integer whose type has no case here reads as
// qlonglong.
QVariant RecordSet::Rows::valueOf(const Cell& cell) const {
    switch (cell.kind) {
    case Cell::Null:
        // NULL reads as a null text, as SQLite's driver gives it, or a null of the column's type (MariaDB's)
        return QVariant(cell.size == 0 ? QMetaType::fromType<QString>() : QMetaType(int(cell.size)));
    case Cell::Integer:
        switch (cell.size) {
        case QMetaType::Int: return QVariant(int(cell.integer));
        case QMetaType::UInt: return QVariant(uint(cell.integer));
        case QMetaType::ULongLong: return QVariant(qulonglong(cell.integer));
        default: return QVariant(qlonglong(cell.integer));
        }
    case Cell::Real: return QVariant(cell.real);
    case Cell::Text: return QVariant(QString::fromUtf8(bytes.constData() + cell.at, qsizetype(cell.size)));
    case Cell::Blob:
        // an empty blob is a null byte array, as the driver gives it
        return QVariant(cell.size == 0 ? QByteArray() : QByteArray(bytes.constData() + cell.at, qsizetype(cell.size)));
    case Cell::Other: break;
    }
    return others.at(qsizetype(cell.at));
}

// Compares the exact type, not whether the value converts: an int 5 goes into others and comes
// back as an int, while a qlonglong 5 becomes an Integer cell. Nulls go into others too, which
// keeps their type.
void RecordSet::Rows::addOther(const QVariant& v) {
    Cell& c = cells.emplace_back();
    // Whole numbers and reals of the driver's widest types keep their type as cells; others stay as given.
    if (!v.isNull() && v.typeId() == QMetaType::Double) {
        c.kind = Cell::Real;
        c.real = *static_cast<const double*>(v.constData());
        return;
    }
    if (!v.isNull() && v.typeId() == QMetaType::LongLong) {
        c.kind = Cell::Integer;
        c.integer = *static_cast<const qlonglong*>(v.constData());
        return;
    }
    c.kind = Cell::Other;
    c.at = quint64(others.size());
    others.append(v);
}

QVariant RecordSet::Field(const QString& name) const {
    requireOpen();
    const int index = fieldIndex(name);
    if (index < 0)
        throw RuntimeError(kErrNoSuchField, QStringLiteral("Item cannot be found in the collection corresponding to "
                                                           "the requested name or ordinal."));
    return Field(index);
}

// The column is checked before the row, so a wrong column past the last row is reported as
// kErrNoSuchField.
QVariant RecordSet::Field(int index) const {
    requireOpen();
    if (index < 0 || index >= rows_->names.size())
        throw RuntimeError(kErrNoSuchField, QStringLiteral("Item cannot be found in the collection corresponding to "
                                                           "the requested name or ordinal."));
    if (position_ < 0 || position_ >= static_cast<long>(rows_->rowCount()))
        throw RuntimeError(kErrNoCurrentRow, QStringLiteral("Either BOF or EOF is True, or the current record has "
                                                            "been deleted. Requested operation requires a current "
                                                            "record."));
    return rows_->value(static_cast<size_t>(position_), index);
}

// The quiet counterpart of Field(): a closed set, no current row or an unknown column gives
// std::nullopt. A NULL in the database is still a result, a null QVariant inside the optional.
std::optional<QVariant> RecordSet::FieldIfPresent(const QString& name) const {
    if (!open_ || position_ < 0 || position_ >= static_cast<long>(rows_->rowCount())) return std::nullopt;
    const int index = fieldIndex(name);
    if (index < 0) return std::nullopt;
    return rows_->value(static_cast<size_t>(position_), index);
}

// Respects case, unlike fieldIndex: for a column "Name", asking for "NAME" gives false here
// although Field("NAME") finds it.
bool RecordSet::hasFieldExact(const QString& name) const { return open_ && rows_->names.contains(name); }

QStringList RecordSet::fieldNames() const { return open_ ? rows_->names : QStringList(); }

QString RecordSet::statement() const { return open_ ? rows_->statement : QString(); }

int RecordSet::fieldCount() const { return open_ ? static_cast<int>(rows_->names.size()) : 0; }

// The clone starts on the first row, wherever this set stands, and moves on its own. Filtering
// either one leaves the other's rows as they are.
std::shared_ptr<RecordSet> RecordSet::Clone() const {
    requireOpen();
    auto clone = std::make_shared<RecordSet>();
    clone->CursorLocation = CursorLocation;
    clone->CursorType = CursorType;
    clone->LockType = LockType;
    clone->rows_ = rows_;
    clone->open_ = true;
    clone->position_ = 0;
    return clone;
}

// Keeps the rows that meet at least one term of the form column = value, joined by OR: "[CODE]='A'
// OR CODE = B" gives two terms on one column. A second call narrows what the first one left. Terms
// are checked before rows_ is replaced, so a criterion that throws leaves rows and cursor
// untouched.
void RecordSet::Filter(const QString& criteria) {
    requireOpen();
    struct Term {
        int index;
        QString value;
    };
    QList<Term> terms;
    static const QRegularExpression orSplit(QStringLiteral(R"(\s+OR\s+)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression equality(QStringLiteral(R"(^\s*\[?([A-Za-z0-9_.]+)\]?\s*=\s*'?([^']*?)'?\s*$)"));
    for (const QString& part : criteria.split(orSplit, Qt::SkipEmptyParts)) {
        const auto match = equality.match(part);
        if (!match.hasMatch())
            throw RuntimeError(3001, QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or "
                                                    "are in conflict with one another."));
        const int index = fieldIndex(match.captured(1));
        if (index < 0)
            throw RuntimeError(kErrNoSuchField, QStringLiteral("Item cannot be found in the collection corresponding "
                                                               "to the requested name or ordinal."));
        terms << Term{index, match.captured(2)};
    }
    // A new buffer is built because the present one may be shared with clones or the cache. The
    // column look-ups are not copied; they fill again on first use.
    auto filtered = std::make_shared<Rows>();
    filtered->names = rows_->names;
    filtered->bytes = rows_->bytes;    // shared: the kept cells point into the same texts
    filtered->others = rows_->others;
    filtered->statement = rows_->statement;
    const size_t columns = size_t(rows_->names.size());
    for (size_t r = 0; r < rows_->rowCount(); ++r) {
        for (const Term& term : terms) {
            const QVariant v = rows_->value(r, term.index);
            // NULL matches no term, not even one that asks for an empty text.
            if (v.isNull()) continue;
            const std::optional<double> wanted = ParseNumberText(term.value), have = NumberOfValue(v);
            // Compares as numbers when both sides yield one, otherwise as text with regard to
            // case, so "abc" does not match "ABC".
            if ((wanted && have) ? *wanted == *have : v.toString() == term.value) {
                filtered->cells.insert(filtered->cells.end(), rows_->row(r), rows_->row(r) + columns);
                // One matching term is enough; going on would add the row again for each further
                // match.
                break;
            }
        }
    }
    rows_ = std::move(filtered);
    position_ = 0;
}

}  // namespace platform
