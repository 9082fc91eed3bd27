#pragma once
// Reads the rows of one statement on a MariaDB (or MySQL) connection through the server's client library, on the
// very connection Qt's driver opened. Qt's driver turns every value of a row, which the server sends as text, into a
// QString and then a QVariant of the column's type (a year's transactions with their lines: 48,589 rows of 16 values,
// each a string and a variant); here whole numbers, reals and texts go straight into the record set's cells and only
// dates and date-times become variants. The values read back (RecordSet::Rows::value) as the driver gives them: the
// same variant type for each column type (int for INT, SMALLINT, TINYINT and YEAR, uint for their unsigned forms,
// qlonglong and qulonglong for BIGINT, double for FLOAT, DOUBLE and DECIMAL, QDate, QDateTime, QString, QByteArray
// for binary texts), the same double for each text (parsed exactly), a NULL as a null variant of the column's type,
// and a failure as the same QSqlError ("QMYSQL: Unable to execute query", the server's words and error number).
//
// The statement is sent and its rows buffered on the client (mysql_store_result) as the driver does, so the
// connection is free for the next statement as soon as it has been read, and every call runs where the caller runs
// (on a server's own thread, platform/WaitOnServer.h). Statements with a semicolon before their end (more than one
// statement, or a semicolon in a text), and connections of another driver or with another numerical precision than
// Qt's default, go through Qt; so do the rows of a column type the driver reads otherwise in another Qt version (BIT,
// JSON, GEOMETRY), whose statement is then sent once more through Qt (only plain reads come here).
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <memory>
#include <optional>

#include "platform/RecordSet.h"

namespace platform {

// The rows of one statement, read a part at a time from the buffered result.
class MariaDbRowReader {
public:
    MariaDbRowReader();
    ~MariaDbRowReader();
    MariaDbRowReader(const MariaDbRowReader&) = delete;
    MariaDbRowReader& operator=(const MariaDbRowReader&) = delete;
    // False when the statement is not read here (the caller then goes through Qt); otherwise true, with the statement
    // run (its rows buffered, or none when it returns no rows) or the error it met.
    bool start(const QSqlDatabase& db, const QString& sql, std::optional<QSqlError>& error);
    // True when the statement returned rows (a result with columns); the names are then set by the first read.
    bool isSelect() const;
    // Rows changed by a statement that returned none, as the driver counts them.
    long rowsAffected() const;
    // Appends up to maxRows more rows to rows (0: every row left), the column names with the first read. True when the
    // part is full and the statement may have more; false at its end (the buffered result is then given back).
    bool read(RecordSet::Rows& rows, size_t maxRows);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The statement read whole: false when it is not read here; otherwise true, with its rows (isSelect true) or the
// rows it changed, or the error.
bool ReadMariaDbRows(const QSqlDatabase& db, const QString& sql, RecordSet::Rows& rows, std::optional<QSqlError>& error,
                     bool& isSelect, long& rowsAffected);

}  // namespace platform
