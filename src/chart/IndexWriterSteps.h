#pragma once
// Steps the writers of the chart and payee tables share: a writer member of several statements under one box,
// the renumbering and header-count steps of the ordered indexes inside a transaction frame, and the look-up of an
// index position.
#include <QString>
#include <QStringList>
#include <functional>

#include "chart/IndexTransaction.h"
#include "db/TableModule.h"

namespace chart {

// "Entity_No = <IEntityNo>"
QString CurrentEntityCondition();

// Runs the statements as one member of the module: the module record set opened for writing, each statement
// through the executor (which reports a failing one in its box), the record set closed on every path. Stops at
// the first failing statement; false when one failed. Such a member has no step besides its statements, so the
// executor's box is the only one that can show: the member's own title ("SQL Update Section Error", "SQL WriteAll
// Error", ...) would have nothing left to report and is not kept.
bool RunWriteMember(db::TableModule& module, const QStringList& statements);

// Opens selectSql (rows of the current entity's index, locked) and adds d to Index_No of each row in the order the
// statement gives, one row at a time, so that no two rows ever share a position.
void ShiftIndexRows(IndexTransaction& t, const QString& table, const QString& selectSql, int d);
// Adds d to the count of the header row (Index_No 0) that headerSql selects. An index without a header row gets
// one holding the count, so that the first entry of an empty index can be added.
void AddToIndexCount(IndexTransaction& t, const QString& table, const QString& headerSql, const QString& countColumn,
                     int d);
// True when both positions of a move lie within 1..n (n the header count read under the transaction's lock). A
// move from the header (0), from or to a position past the last entry would delete the header or leave a gap:
// it is refused (a trace line, nothing written).
bool MoveWithinIndex(IndexTransaction& t, const QString& table, const QString& headerSql, const QString& countColumn,
                     long from, long to);
// Adds a row (".AddNew" and the values in the trace).
void AddIndexRow(IndexTransaction& t, const QString& table, const QStringList& columns, const QStringList& values);
// Deletes the index row at the position (".Delete" in the trace).
void DeleteIndexRow(IndexTransaction& t, const QString& table, long position);

// The Index_No of the first row that sql selects, 0 when none. A busy database is tried again after 1, 2 and 3
// seconds when busyRetry is set ("<n> Retry Insert" in the trace), then 0 is assumed. Other failures show the
// "SQL Record Exist Error" box with the context.
int32_t FindIndexPosition(const QString& sql, const QString& table, long subject, const QString& context,
                          bool busyRetry);

// The statements that add d to a key column over the rows of range without two rows ever sharing a key value
// (a keyed table refuses that half way through a plain "SET c = c + d"): the rows first park below lowest, the
// smallest key of the entity, then move to their places. Only rows whose key is 0 or more move: negative keys
// (special rows) keep theirs.
// entityCondition is "Entity_No = e", range the rest (" AND Index_No >= 3").
QStringList ShiftKeySql(const QString& table, const QString& column, int d, const QString& entityCondition,
                        const QString& range, long lowest);
// Runs them with the module record set, all or nothing; the executor's error number (0 when all ran).
long ShiftKey(db::TableModule& module, const QString& column, int d, const QString& entityCondition,
              const QString& range);

}  // namespace chart
