/*
 * Edits the ordered index tables of the current entity, renumbers key columns and looks up index
 * positions. The functions that take an IndexTransaction run their statements as steps of the
 * caller's frame and neither begin nor commit anything, so the caller combines them: shift the
 * rows, add or delete one, then adjust the count in row 0. ShiftKey instead opens and commits its
 * own write, and RunWriteMember runs its list on a module's record set without a transaction of
 * its own. The entity comes from GLOBAL.IEntityNo when the SQL text is built, so it must not
 * change between the steps of one edit.
 */
#include "chart/IndexWriterSteps.h"

#include <algorithm>

#include "app/CommonArea.h"
#include "chart/ChartTableSupport.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"

namespace chart {
namespace {
QString n(long value) { return QString::number(value); }
void traceLine(const QString& text) {
    if (GLOBAL.SQL.bSQLLog) db::WriteSqlLog(0, text);
}
}  // namespace

QString CurrentEntityCondition() { return QStringLiteral("Entity_No = ") + n(GLOBAL.IEntityNo); }

// Statements that ran before a failing one are not undone here; a caller that needs all or nothing
// has to supply the transaction. An empty list counts as success.
bool RunWriteMember(db::TableModule& module, const QStringList& statements) {
    bool ok = true;
    module.OpenUpdate();
    for (const QString& sql : statements) {
        long error = 0;
        db::ExecuteSQL(sql, module.rs, error, false);
        if (error != 0) {
            ok = false;
            break;
        }
    }
    // The loop leaves by break rather than by return, so that this close also runs after a
    // failure.
    module.CloseUpdate();
    return ok;
}

// Each row gets its own UPDATE that finds it by its old number, so the order in selectSql matters.
// With d = 1 and rows 3, 4, 5 the statement must sort descending: 5 becomes 6, 4 becomes 5, 3
// becomes 4. Ascending, 3 would become 4 first and the next UPDATE would match two rows. A
// negative d needs ascending order for the same reason.
void ShiftIndexRows(IndexTransaction& t, const QString& table, const QString& selectSql, int d) {
    RecordSetPtr rs;
    t.step([&] { rs = t.open(selectSql); });
    if (rs && rs->isOpen()) {
        for (; !rs->eof(); rs->MoveNext()) {
            const long position = db::GetFieldLong(QStringLiteral("Index_No"), rs);
            t.step([&] {
                t.exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET Index_No = ") + n(position + d) +
                       QStringLiteral(" WHERE ") + CurrentEntityCondition() + QStringLiteral(" AND Index_No = ") +
                       n(position));
                t.trace(QStringLiteral("Update Index_No = Index_No + ") + platform::SignedNumberText(d));
            });
        }
    }
    t.trace(QStringLiteral(".Close ") + table);
}

// Reads the count and writes back the sum, so the read and the write belong in the same
// transaction. The UPDATE finds the header by entity and Index_No 0, not through headerSql, which
// must therefore select that same row. A stored count of 4 with d = 1 becomes 5.
void AddToIndexCount(IndexTransaction& t, const QString& table, const QString& headerSql, const QString& countColumn,
                     int d) {
    RecordSetPtr rs;
    t.step([&] { rs = t.open(headerSql); });
    t.step([&] {
        RequireRecordSet(rs);
        if (rs->isOpen() && rs->RecordCount() > 0) {
            const long count = db::GetFieldLong(countColumn, rs);
            t.exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + countColumn + QStringLiteral(" = ") +
                   n(count + d) + QStringLiteral(" WHERE ") + CurrentEntityCondition() +
                   QStringLiteral(" AND Index_No = 0"));
        } else if (d > 0) {
            // Without a header the count starts at d itself, so d = 1 gives a header with count 1.
            // A zero or negative d has nothing to count down from and writes no row.
            t.exec(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (Entity_No, Index_No, ") + countColumn +
                   QStringLiteral(") VALUES (") + n(GLOBAL.IEntityNo) + QStringLiteral(", 0, ") + n(d) +
                   QLatin1Char(')'));
        }
        t.trace(QStringLiteral(".Update ") + table);
    });
    t.trace(QStringLiteral(".Close ") + table);
}

// The header is read only when both positions are at least 1. With a count of 5, a move from 2 to
// 5 passes and one from 2 to 6 is refused.
bool MoveWithinIndex(IndexTransaction& t, const QString& table, const QString& headerSql, const QString& countColumn,
                     long from, long to) {
    // Stays 0 when the header is not read or the read fails, and no position of 1 or more fits a
    // count of 0, so the move is then refused.
    long count = 0;
    if (from >= 1 && to >= 1) {
        RecordSetPtr rs;
        t.step([&] { rs = t.open(headerSql); });
        t.step([&] {
            RequireRecordSet(rs);
            count = rs->isOpen() && rs->RecordCount() > 0 ? db::GetFieldLong(countColumn, rs) : 0;
        });
        t.trace(QStringLiteral(".Close ") + table);
    }
    if (from >= 1 && to >= 1 && from <= count && to <= count) return true;
    t.trace(QStringLiteral("Move refused: position outside the index ") + table + platform::SignedNumberText(from) +
            platform::SignedNumberText(to) + platform::SignedNumberText(count));
    return false;
}

// Columns and values pair up by position and must be equally long. Neither the header count nor
// the other rows change here, so the place must already be free and AddToIndexCount has to be
// called as well.
void AddIndexRow(IndexTransaction& t, const QString& table, const QStringList& columns, const QStringList& values) {
    t.step([&] {
        t.trace(QStringLiteral(".AddNew ") + table + QLatin1Char(' ') + values.join(QLatin1Char(' ')));
        QStringList quoted;
        // Numbers are quoted as text too, which leaves their conversion to the column type to the
        // database.
        for (const QString& v : values) quoted << db::QuoteSqlText(v);
        t.exec(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QLatin1Char(',')) +
               QStringLiteral(") VALUES (") + quoted.join(QStringLiteral(", ")) + QLatin1Char(')'));
        t.trace(QStringLiteral(".Update ") + table);
    });
    t.trace(QStringLiteral(".Close ") + table);
}

// Leaves a gap at the position and the count as it was; closing the gap takes ShiftIndexRows with
// -1 over the later rows, and AddToIndexCount with -1. The position must be 1 or more, because 0
// selects the header row.
void DeleteIndexRow(IndexTransaction& t, const QString& table, long position) {
    t.step([&] {
        t.exec(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + CurrentEntityCondition() +
               QStringLiteral(" AND Index_No = ") + n(position));
        t.trace(QStringLiteral(".Delete ") + table);
        t.trace(QStringLiteral(".Update ") + table);
    });
    t.trace(QStringLiteral(".Close ") + table);
}

int32_t FindIndexPosition(const QString& sql, const QString& table, long subject, const QString& context,
                          bool busyRetry) {
    int32_t result = 0;
    int retries = 0;
    platform::StepRunner runner(TitledBoxText(QStringLiteral("SQL Record Exist Error"), context));
    runner.step([&] {
        // Only a busy failure comes round again; the returns inside leave the lambda, not the
        // function.
        for (;;) {
            try {
                traceLine(sql);
                const RecordSetPtr rs = RunStatement(sql);
                result = rs->isOpen() && rs->RecordCount() > 0 ? db::GetFieldLong(QStringLiteral("Index_No"), rs)
                                                                : 0;
                return;
            } catch (const StatementError& e) {
                const bool busy = e.busy() || e.number() == -2147217885 || e.number() == -2147467259;
                // Rethrown so that the runner around the loop handles it with the box text given
                // above.
                if (!busyRetry || !busy) throw;
                ++retries;
                traceLine(platform::SignedNumberText(retries) + QStringLiteral(" Retry Insert ") + table +
                          platform::SignedNumberText(GLOBAL.IEntityNo) + platform::SignedNumberText(subject));
                // The statement runs at most four times: failures 1 to 3 wait and try again, the
                // fourth falls through to the assumed 0. Callers get the same 0 when no row
                // matched.
                if (retries <= 3) {
                    WaitBeforeBusyRetry(retries);
                    continue;
                }
                traceLine(QStringLiteral("Abort, assume IndexNo = 0 for query ") + sql);
                result = 0;
                return;
            }
        }
    });
    return result;
}

// With lowest 0 and d = 1, below is -1: key 3 parks at -1 - 3 = -4 and then moves to -1 + 4 + 1 =
// 4. With a special row at -2, below is -3: key 3 parks at -6, clear of that row, and again ends
// at 4. The two statements must run in this order and both must succeed, or rows stay parked.
QStringList ShiftKeySql(const QString& table, const QString& column, int d, const QString& entityCondition,
                        const QString& range, long lowest) {
    // A row parks at lowest - 1 - key: below every key of the entity, so that the second statement finds the parked
    // rows and nothing else.
    const QString below = n(std::min(lowest, 0L) - 1);
    // Only the first statement carries range; once parked, the rows no longer hold the keys that
    // range tests, so the second finds them by their value alone.
    return {QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column + QStringLiteral(" = ") + below +
                QStringLiteral(" - ") + column + QStringLiteral(" WHERE ") + entityCondition + QStringLiteral(" AND ") +
                column + QStringLiteral(" >= 0") + range,
            QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column + QStringLiteral(" = ") + below +
                QStringLiteral(" - ") + column + QStringLiteral(" + ") + n(d) + QStringLiteral(" WHERE ") +
                entityCondition + QStringLiteral(" AND ") + column + QStringLiteral(" <= ") + below};
}

// The smallest key is read inside the same write as the two updates, so that the parking area is
// worked out from the rows they will change.
long ShiftKey(db::TableModule& module, const QString& column, int d, const QString& entityCondition,
              const QString& range) {
    ScopedWrite write;
    if (!write.Begun()) return write.BeginError();
    long error = 0;
    module.OpenUpdate();
    db::ExecuteSQL(QStringLiteral("SELECT MIN(") + column + QStringLiteral(") AS Lowest FROM ") + module.table() +
                       QStringLiteral(" WHERE ") + entityCondition,
                   module.rs, error, false);
    if (error == 0) {
        const long lowest = module.rs && module.rs->isOpen() && !module.rs->eof()
                                ? db::GetFieldLong(QStringLiteral("Lowest"), module.rs)
                                : 0;
        // An error in the first statement ends the loop, because the second has nothing to bring
        // back unless rows were parked.
        for (const QString& sql : ShiftKeySql(module.table(), column, d, entityCondition, range, lowest)) {
            db::ExecuteSQL(sql, module.rs, error, false);
            if (error != 0) break;
        }
    }
    module.CloseUpdate();
    // Commit is reached only without an error, and a failed commit replaces the 0, so a result of
    // 0 means that the shift was committed.
    if (error == 0 && !write.Commit()) error = platform::kErrUnspecified;
    return error;
}

}  // namespace chart
