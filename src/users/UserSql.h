#pragma once
// What the users' table modules share: statements that throw for the operation's own error box, the current time
// and a new row's number in the back-end's form, one transaction per operation, and 64-bit numbers read back.
#include <QDateTime>
#include <QString>
#include <functional>

#include "platform/ErrorBox.h"
#include "platform/RecordSet.h"

namespace users::sql {

using platform::RecordSetPtr;

// NOW() of the back-end: datetime('now','localtime') on SQLite, NOW() on MariaDB, GETDATE() on MSSQL; the
// program's moment as a literal while ORBISK_FIXED_NOW pins its clock.
QString Now();
// The statement that reads the number the last INSERT gave on this connection.
QString LastIdentity();
// Runs the statement on the record set; a failure throws (platform::RuntimeError) for the caller's box.
void Run(const QString& statement, RecordSetPtr& rs);
// The first field of the current row as a 64-bit number; -1 when there is no row or it is NULL.
qint64 FirstFieldId(const RecordSetPtr& rs);
qint64 FieldId(const RecordSetPtr& rs, const QString& column);
// A text field; NULL reads "".
QString FieldText(const RecordSetPtr& rs, const QString& column);
// A date-time field, whether the back-end gives a date-time or its text.
QDateTime FieldDateTime(const RecordSetPtr& rs, const QString& column);
// The box text of the users' table modules: caption, signed number, CR LF, description, and the tail (may be "").
platform::StepRunner OperationRunner(const QString& caption, const QString& tail = QString());

// One transaction: BEGIN (START TRANSACTION, BEGIN TRANSACTION) now, COMMIT by Commit(), ROLLBACK when it goes
// without.
class Transaction {
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    bool active_ = false;
};

}  // namespace users::sql
