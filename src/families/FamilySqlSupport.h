#pragma once
// Shared pieces of the family table modules: the back-end's spelling of the current time and of column changes,
// statements through the executor, transactions on the program's connection, and the boxes of the modules.
#include <QString>
#include <functional>
#include <vector>

#include "platform/ErrorBox.h"
#include "platform/RecordSet.h"
#include "platform/SqlDialect.h"

namespace families {

using platform::RecordSetPtr;

platform::Backend CurrentBackend();
// NOW() on the servers; the SQLite form of the local time on the book files.
QString Now();
// ALTER TABLE t ALTER COLUMN c type, in the back-end's form (MariaDB: MODIFY COLUMN).
QString AlterColumnSql(const QString& table, const QString& column, const QString& type);

// Runs a statement through the executor; a failure is thrown for the caller's box.
RecordSetPtr Run(const QString& statement);
// Runs a statement through the executor without any box; false when it failed.
bool RunSilent(const QString& statement);

// The box of the family modules: title, error number, line break, description and, with a context, a second
// line break and the context. Abort/Retry/Ignore, Abort the default.
// The Family module's boxes have a single line break before the context (singleBreak).
platform::StepRunner Runner(const QString& title, const QString& context, bool singleBreak = false);
// An OK-only box with the program title.
void OkBox(const QString& text);

// A transaction on the program's connection; rolled back when it goes without Commit.
class Transaction {
public:
    Transaction();
    ~Transaction();
    bool active() const { return active_; }
    bool Commit();
    void Rollback();

private:
    bool active_ = false;
};

// The numbers joined by "," (no blanks).
QString JoinNumbers(const std::vector<int>& numbers);

}  // namespace families
