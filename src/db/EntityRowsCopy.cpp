/*
 * Builds and runs the SQL that moves one entity's rows of one table between numbers and databases,
 * or deletes them. BackupEntity, RestoreEntity and CopyEntity run their statements as steps
 * between a module's OpenUpdate and CloseUpdate, so a failure goes through a step runner with its
 * box. The remaining functions show no box: they return SQL text or throw, and their caller
 * decides what a failure means. CopyEntityRowsSql reads the columns of both tables through
 * TableColumns before it builds its statement, so both tables must exist by then. No transaction
 * is started here; a caller that needs all-or-nothing has to open one.
 */
#include "db/EntityRowsCopy.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

#include "db/DBConnection.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/SchemaDdl.h"
#include "db/SqlLiterals.h"
#include "platform/ConnectString.h"
#include "platform/Folders.h"

namespace db {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Runs body under the member's box; false when the member was left by Abort.
bool member(db::TableModule& m, const QString& title, const std::function<void(platform::StepRunner&)>& body) {
    // Names the table in each message, since the same title is used for whichever module is being
    // worked on.
    const QString forText = QStringLiteral("for ") + m.spec().shortName;
    platform::StepRunner runner([&](const platform::RuntimeError& e) {
        return title + platform::SignedNumberText(e.number()) + kCrLf + e.description() + kCrLf + forText;
    });
    // Opening is a step too, so its failure gets the same box. After an abort the body is skipped,
    // but CloseUpdate still runs.
    runner.step([&] { m.OpenUpdate(); });
    if (!runner.aborted()) body(runner);
    m.CloseUpdate();
    return !runner.aborted();
}

}  // namespace

// The condition is appended to the text of CopyTableSql, which therefore has to end where a WHERE
// can follow. Entity 12 adds " WHERE ", the module's entity column and " = 12".
QString BackupSql(const db::TableModule& module, long entity, const QString& targetDatabase,
                  const QString& sourceDatabase, bool append) {
    return db::CopyTableSql(module.table(), targetDatabase, sourceDatabase, append) + QStringLiteral(" WHERE ") +
           module.entityColumn() + QStringLiteral(" = ") + QString::number(entity);
}

void BackupEntity(db::TableModule& module, long entity, const QString& targetDatabase,
                  const QString& sourceDatabase, bool append) {
    member(module, QStringLiteral("SQL BACKUP"), [&](platform::StepRunner& r) {
        const QString sql = BackupSql(module, entity, targetDatabase, sourceDatabase, append);
        r.step([&] {
            long error = 0;
            db::ExecuteSQL(sql, module.rs, error, false);
        });
    });
}

// Reads all of the entity's rows from the backup first, then inserts them one by one under
// targetEntity. True needs both: no abort, and every row added. A backup without rows for the
// entity also gives true, with nothing inserted.
bool RestoreEntity(db::TableModule& module, long targetEntity, const QString& backupFile, long backupEntity) {
    bool everyRow = true;
    const bool ended = member(module, QStringLiteral("SQL RESTORE"), [&](platform::StepRunner& r) {
        // A backup that cannot be opened has shown its message; the read below then fails in this member's box.
        db::DBConnectionHandle backup = db::OpenBackupConnection(backupFile);
        std::vector<QSqlRecord> rows;
        // Both throws come before the first push_back, so repeating the step after one of them
        // starts with an empty list and cannot double rows.
        r.step([&] {
            if (!backup.isOpen())
                throw platform::RuntimeError(3704, QStringLiteral("Operation is not allowed when the object is closed."));
            const platform::SqlDialect& dialect = backup.dialect();
            QSqlQuery q(backup.database());
            if (!q.exec(QStringLiteral("SELECT * FROM ") + module.table() + QStringLiteral(" WHERE  ") +
                        module.entityColumn() + QStringLiteral(" = ") + QString::number(backupEntity))) {
                const auto f = dialect.statementFailure(q.lastError());
                throw platform::RuntimeError(f.number, f.description);
            }
            while (q.next()) rows.push_back(q.record());
        }, platform::StepRunner::NoIgnore);
        // Each backup field is set on the live field of the same name: the names written into the statement are
        // the live table's own, quoted, never a text read from the backup file.
        QStringList live;
        // The live names are read once for all rows, and not at all when there are none. Without
        // them no column can be matched, so a failure empties the list and the loop below does
        // nothing.
        if (!rows.empty() && !r.step([&] { live = TableColumns(QString(), module.table()); }, platform::StepRunner::NoIgnore))
            rows.clear();
        for (const QSqlRecord& row : rows) {
            // The row's statement throws its failure into this member's box (the executor's own box would take an
            // Abort for the one statement and let the restore go on with the next row).
            const bool added = r.step([&] {
                // Declared inside the step so that a repeated attempt builds the lists afresh
                // instead of appending to those of the failed one.
                QStringList names, values;
                for (int i = 0; i < row.count(); ++i) {
                    const QString field = row.fieldName(i);
                    names << LiveColumnOf(live, field);
                    // The entity column is matched exactly, as its name is written.
                    values << (field == module.entityColumn() ? QString::number(targetEntity)
                                                              : db::VariantLiteral(row.value(i)));
                }
                db::ExecuteSQLTrapped(QStringLiteral("INSERT INTO ") + module.table() + QStringLiteral(" (") +
                                          names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                                          values.join(QLatin1Char(',')) + QLatin1Char(')'),
                                      module.rs);
            });
            // A row that could not be added makes the result false, yet the following rows are
            // still tried unless the user aborted.
            if (!added) everyRow = false;
            if (r.aborted()) break;
        }
        backup.close();
    });
    return ended && everyRow;
}

// Goes through a scratch table. Copying 3 to 7 selects the rows of 3 into tmptable, sets the
// entity column there to 7, inserts them back and drops tmptable. The UPDATE needs no WHERE
// because tmptable holds nothing but the source rows.
void CopyEntity(db::TableModule& module, long sourceEntity, long targetEntity) {
    member(module, QStringLiteral("SQL COPY"), [&](platform::StepRunner& r) {
        const QString tmp = QStringLiteral("tmptable");
        const QStringList statements = {
            db::SelectIntoTableSql(tmp) + module.table() + QStringLiteral(" WHERE ") + module.entityColumn() +
                QStringLiteral(" = ") + QString::number(sourceEntity),
            QStringLiteral("UPDATE tmptable SET ") + module.entityColumn() + QStringLiteral(" = ") +
                QString::number(targetEntity),
            QStringLiteral("INSERT INTO ") + module.table() + QStringLiteral(" SELECT * FROM tmptable"),
            QStringLiteral("DROP TABLE tmptable")};
        // A scratch table left by an earlier copy would be copied again: drop it first.
        if (db::TableExists(tmp)) {
            long error = 0;
            db::ExecuteSQL(QStringLiteral("DROP TABLE tmptable"), module.rs, error, false);
        }
        for (int i = 0; i < statements.size(); ++i) {
            long error = 0;
            r.step([&] { db::ExecuteSQL(statements[i], module.rs, error, false); });
            // Each statement relies on the one before: inserting after a failed UPDATE would add
            // the rows again under the source number. Hence an error code ends the sequence just
            // as an abort does.
            if (error != 0 || r.aborted()) {
                // At i = 0 the creating statement itself failed, so there is nothing to drop; from
                // 1 on the scratch table may be left over.
                if (i > 0 && db::TableExists(tmp)) db::ExecuteSQL(statements.last(), module.rs, error, true);
                break;
            }
        }
    });
}

// The record set is discarded; a failure is thrown to the caller.
void RunStep(const QString& sql) {
    platform::RecordSetPtr rs;
    db::ExecuteSQLTrapped(sql, rs);
}

QString QuotedColumn(const QString& column) { return db::ddl::QuoteIdentifier(column, db::GetDBType()); }

// Matches without regard to case but returns the live spelling: "yr" from a backup finds "Yr" and
// comes back as the quoted Yr. An unknown field throws, so its value is not dropped silently.
QString LiveColumnOf(const QStringList& live, const QString& field) {
    const auto match = std::find_if(live.begin(), live.end(),
                                    [&](const QString& c) { return c.compare(field, Qt::CaseInsensitive) == 0; });
    if (match == live.end())
        throw platform::RuntimeError(3265, QStringLiteral("Item cannot be found in the collection corresponding to "
                                                          "the requested name or ordinal: ") + field);
    return QuotedColumn(*match);
}

// The condition 1 = 0 is false for each row, so the query yields the column names without reading
// data. An empty database name means the live one.
QStringList TableColumns(const QString& database, const QString& table) {
    platform::RecordSetPtr rs;
    db::ExecuteSQLTrapped(QStringLiteral("SELECT * FROM ") + db::SqlQualifiedName(database, table) +
                                     QStringLiteral(" WHERE 1 = 0"),
                                 rs);
    if (!rs) throw platform::RuntimeError(91, QStringLiteral("Object variable or With block variable not set"));
    return rs->fieldNames();
}

// False means that the columns could not be read, for whatever reason raised the RuntimeError.
bool TableExistsIn(const QString& database, const QString& table) {
    try {
        TableColumns(database, table);
        return true;
    } catch (const platform::RuntimeError&) {
        return false;
    }
}

// Year -1 leaves out the year condition and takes all years. Any other value needs a table with a
// Yr column.
QString DeleteEntityRowsSql(const db::TableModule& module, long entity, const QString& database, int year) {
    QString sql = QStringLiteral("DELETE FROM ") + db::SqlQualifiedName(database, module.table()) +
                  QStringLiteral(" WHERE ") + module.entityColumn() + QStringLiteral(" = ") + QString::number(entity);
    if (year != -1) sql += QStringLiteral(" AND Yr = ") + QString::number(year);
    return sql;
}

// Copies the columns both tables have, so differing layouts or column orders do no harm. The
// entries of values go into the SELECT as raw SQL, so the caller must pass finished literals or
// expressions.
QString CopyEntityRowsSql(const db::TableModule& module, const QString& targetDatabase,
                          const QString& sourceDatabase, long fromEntity, long toEntity, int year,
                          const QMap<QString, QString>& values) {
    const QStringList target = TableColumns(targetDatabase, module.table());
    const QStringList source = TableColumns(sourceDatabase, module.table());
    QStringList names, selected;
    for (const QString& column : target) {
        // A target column unknown to the source is left out of the INSERT, and the database fills
        // it with its default.
        if (!source.contains(column, Qt::CaseInsensitive)) continue;
        names << QuotedColumn(column);
        // The entity column is tested first, so toEntity wins over an entry in values. That map is
        // looked up by exact case, so its keys must be spelled as in the target table.
        if (column.compare(module.entityColumn(), Qt::CaseInsensitive) == 0)
            selected << QString::number(toEntity);
        else if (values.contains(column))
            selected << values.value(column);
        else
            selected << QuotedColumn(column);
    }
    QString sql = QStringLiteral("INSERT INTO ") + db::SqlQualifiedName(targetDatabase, module.table()) +
                  QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ") +
                  selected.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                  db::SqlQualifiedName(sourceDatabase, module.table()) + QStringLiteral(" WHERE ") +
                  module.entityColumn() + QStringLiteral(" = ") + QString::number(fromEntity);
    if (year != -1) sql += QStringLiteral(" AND Yr = ") + QString::number(year);
    return sql;
}

}  // namespace db
