#pragma once
// The record set of one statement: the rows a statement returned, buffered in full so that RecordCount,
// AbsolutePosition, EOF and MoveNext behave as the table modules expect on every back-end (the SQLite driver
// cannot count rows of a forward cursor). A statement that returns no rows leaves the record set closed.
// Clones share the buffered rows and keep their own position.
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ReadCacheScope.h"
#include "platform/SqlDialect.h"

namespace platform {

enum LockTypeEnum : int { adLockUnspecified = 0, adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3,
                          adLockBatchOptimistic = 4 };
enum CursorLocationEnum : int { adUseServer = 2, adUseClient = 3 };
enum CursorTypeEnum : int { adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };
inline constexpr long adPosEOF = -3;
inline constexpr long adPosBOF = -2;

// A fixed list of column names that a reader takes from every row of its statements (a table module's columns). A
// record set finds their positions once per statement, so a row is read by position, without a look-up by name.
class ColumnList {
public:
    explicit ColumnList(QStringList names);
    const QStringList& names() const { return names_; }
    int id() const { return id_; }

private:
    QStringList names_;
    int id_;
};

class RecordSet {
public:
    int CursorLocation = adUseServer;
    int CursorType = adOpenKeyset;
    int LockType = adLockReadOnly;

    // Runs the statement on the connection and buffers its rows. Any earlier rows are dropped first.
    // Returns the failure, or nothing when the statement ran.
    std::optional<DbFailure> Open(const QString& sql, const QSqlDatabase& db, const SqlDialect& dialect);
    bool isOpen() const { return open_; }
    void Close();
    // Rows changed by the last statement that returned no rows (-1 when unknown).
    long rowsAffected() const { return rowsAffected_; }

    // The members below throw platform::RuntimeError (3704 when closed, 3021 without a current row,
    // 3265 for an unknown field), as the data-access layer did.
    long RecordCount() const;
    long AbsolutePosition() const;        // 1 for the first row; adPosEOF / adPosBOF off the rows
    void setAbsolutePosition(long position);
    bool eof() const;
    bool bof() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    // The value of a field of the current row; fields are found by name without regard to case.
    QVariant Field(const QString& name) const;
    QVariant Field(int index) const;
    // Positions of the columns of the list in this statement's rows (found as Field finds a name; -1 for a column
    // the statement does not return), found on the first call for the statement and kept with its rows.
    const std::vector<int>& columnPositions(const ColumnList& columns) const;

    // One buffered value: numbers and texts as the statement gave them, without a QVariant each. Values of other
    // types (from the drivers of the other back-ends) are kept as the driver gave them, in Rows::others.
    struct Cell {
        enum Kind : quint8 { Null, Integer, Real, Text, Blob, Other };
        Kind kind = Null;
        // Bytes of a text (UTF-8) or blob; for a whole number or a NULL, the type of the variant it reads as, as the
        // driver of its back-end gives it (0: qlonglong, and a null text).
        quint32 size = 0;
        union {
            qint64 integer = 0;
            double real;
            quint64 at;  // a text's or blob's offset in Rows::bytes, or the index of an other value
        };
    };
    // The current row's cell at a position, or nullptr when the record set is closed, has no current row or no such
    // position. No copy is made.
    const Cell* cellAt(int position) const {
        if (!open_ || position < 0 || position_ < 0) return nullptr;
        const size_t columns = size_t(rows_->names.size());
        const size_t at = size_t(position_) * columns + size_t(position);
        return size_t(position) < columns && at < rows_->cells.size() ? rows_->cells.data() + at : nullptr;
    }
    // The current row's value at a position as Field gives it, or nothing where cellAt gives nullptr.
    std::optional<QVariant> valueAt(int position) const;
    // The text of a text cell as it is stored (UTF-8), without making a QString; empty for other cells.
    QByteArrayView textOf(const Cell& cell) const;
    // Exact (case-sensitive) test for a field name.
    bool hasFieldExact(const QString& name) const;
    QStringList fieldNames() const;
    int fieldCount() const;
    // The statement whose rows these are ("" when closed): a box about a value names the table it was read from.
    QString statement() const;
    // A second record set over the same rows, with the same lock type, positioned on the first row.
    std::shared_ptr<RecordSet> Clone() const;
    // Keeps only the rows that meet the criteria "Column = value [OR Column = value ...]" (numbers compared as
    // numbers, NULL meets nothing) and moves to the first of them; the rows of other clones stay as they were.
    // Other criteria forms throw 3001.
    void Filter(const QString& criteria);

    // The buffered rows of a statement: its cells row by row, each row as many cells as there are names.
    struct Rows {
        QStringList names;
        std::vector<Cell> cells;
        QByteArray bytes;         // the texts and blobs of the cells
        QList<QVariant> others;   // the values kept as the driver gave them
        QString statement;        // the statement that gave the rows
        // Column of each name as returned, made on the first look-up by name (a row of a wide table is read
        // field by field, by name).
        mutable QHash<QString, int> byName;
        // Positions of column lists, by the list's id (columnPositions).
        mutable std::deque<std::pair<int, std::vector<int>>> positions;  // a deque keeps the references it gave

        size_t rowCount() const { return names.isEmpty() ? 0 : cells.size() / size_t(names.size()); }
        const Cell* row(size_t r) const { return cells.data() + r * size_t(names.size()); }
        QVariant value(size_t r, int column) const { return valueOf(row(r)[column]); }
        QVariant valueOf(const Cell& cell) const;
        // Appending the cells of a row, column by column.
        void addNull() { cells.emplace_back(); }
        // A NULL read back as a null variant of that type (a QMetaType id).
        void addNull(int type) { cells.emplace_back().size = quint32(type); }
        void addInteger(qint64 v) {
            Cell& c = cells.emplace_back();
            c.kind = Cell::Integer;
            c.integer = v;
        }
        // A whole number read back as a variant of that type: QMetaType::Int, UInt, LongLong or ULongLong (whose
        // value is at most the largest qint64).
        void addInteger(qint64 v, int type) {
            Cell& c = cells.emplace_back();
            c.kind = Cell::Integer;
            c.size = quint32(type);
            c.integer = v;
        }
        void addReal(double v) {
            Cell& c = cells.emplace_back();
            c.kind = Cell::Real;
            c.real = v;
        }
        void addBytes(Cell::Kind kind, const char* data, qsizetype size) {
            Cell& c = cells.emplace_back();
            c.kind = kind;
            c.size = quint32(size);
            c.at = quint64(bytes.size());
            if (size > 0) bytes.append(data, size);
        }
        void addOther(const QVariant& v);
    };
    // The current row's field of that name (found without regard to case), or nothing when the record set is
    // closed, has no current row or no such field: the reading that cannot fail, without the error Field throws.
    std::optional<QVariant> FieldIfPresent(const QString& name) const;

private:
    friend class RecordSetStream;
    void requireOpen() const;
    // Takes the rows of a statement that ran (and remembers them for the run when the key is not empty).
    std::optional<DbFailure> opened(std::shared_ptr<Rows> rows, const QString& cacheKey);
    int fieldIndex(const QString& name) const;
    std::shared_ptr<const Rows> rows_;
    long position_ = 0;  // 0-based row index; == count at EOF, -1 at BOF
    bool open_ = false;
    long rowsAffected_ = -1;
};

using RecordSetPtr = std::shared_ptr<RecordSet>;

class SqliteRowReader;
class MariaDbRowReader;

// A statement's rows read a part at a time into one record set, so that the rows of a long listing are never held
// whole: Open runs the statement and reads its first part, Next reads the following part in place of the last. The
// parts are not kept in the run's read cache (none is a statement's whole result). SQLite and MariaDB are read through
// their own client libraries (a MariaDB statement's rows buffered on the client as Qt's driver buffers them), the other
// back-ends through a forward-only query.
class RecordSetStream {
public:
    RecordSetStream();
    ~RecordSetStream();
    RecordSetStream(const RecordSetStream&) = delete;
    RecordSetStream& operator=(const RecordSetStream&) = delete;
    // Runs the statement and reads up to partRows rows (at least one). The failure, or nothing when it ran.
    std::optional<DbFailure> Open(const QString& sql, const QSqlDatabase& db, const SqlDialect& dialect,
                                  size_t partRows);
    // The part read last, on its first row; closed when the statement returns no rows.
    RecordSet& part() { return part_; }
    // True when the last part was full: the statement may have more rows.
    bool more() const { return more_; }
    // Reads the next part in place of the last. The failure, or nothing (more() and part() then tell).
    std::optional<DbFailure> Next();

private:
    std::optional<DbFailure> readPart();
    const SqlDialect* dialect_ = nullptr;
    size_t partRows_ = 1;
    bool more_ = false;
    std::shared_ptr<RecordSet::Rows> rows_;
    std::unique_ptr<SqliteRowReader> sqlite_;
    std::unique_ptr<MariaDbRowReader> mariadb_;
    std::unique_ptr<QSqlQuery> query_;
    RecordSet part_;
};


}  // namespace platform
