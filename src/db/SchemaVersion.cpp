/*
 * Reads, writes, drops and copies the single-row version table through one shared record set,
 * VERrs. Work on the live database follows a fixed order: open VERrs for reading or updating, run
 * the SQL, then make the matching close call. Because VERrs is shared, one such operation must
 * finish before another begins. Writing statements run as steps of a runner that turns run-time
 * errors into a box, while reads fall back to version 0. ReadDBVersionOn stands apart, with a
 * query of its own on the connection it is given.
 */
#include "db/SchemaVersion.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "platform/ErrorBox.h"

namespace db {
namespace {

const QString kTable = QStringLiteral("DBVersion");
const QString kVerNo = QStringLiteral("VerNo");
const QString kCrLf = QStringLiteral("\r\n");

db::RecordSetPtr VERrs;  // the module record set: empty between calls

// The lambda captures both texts by value because it outlives this call and the temporaries passed
// in.
platform::StepRunner tableBox(const QString& title, const QString& forText) {
    return platform::StepRunner([title, forText](const platform::RuntimeError& e) {
        return title + platform::SignedNumberText(e.number()) + kCrLf + e.description() + kCrLf + forText;
    });
}

}  // namespace

// Rounding absorbs the float error: 8.923f widens to 8.92300033569336, times 10000 gives about
// 89230.003, and the result is 89230.
int VersionUnits(double version) { return static_cast<int>(std::llround(version * 10000.0)); }

void VERSQLOpenRead() { db::OpenTableRead(kTable, VERrs); }
void VERSQLCloseRead() { db::CloseTableRead(kTable, VERrs); }
void VERSQLOpenUpdate() { db::OpenTableUpdate(kTable, VERrs); }
void VERSQLCloseUpdate() { db::CloseTableUpdate(kTable, VERrs); }

void ReadDBVersion(float& version) {
    version = 0;
    // Books without the table read as version 0 rather than stopping in a box.
    if (!db::TableExists(kTable)) return;
    VERSQLOpenRead();
    long error = 0;
    db::ExecuteSQL(QStringLiteral("SELECT * ") + QStringLiteral(" FROM ") + kTable, VERrs, error);
    if (error == 0 && VERrs && VERrs->isOpen())
        version = static_cast<float>(db::GetFieldDouble(kVerNo, VERrs));
    VERSQLCloseRead();
}

QString ReadDBVersionText() {
    float version = 0;
    ReadDBVersion(version);
    // Seven significant digits hide the widening error, so 8.9301f shows as 8.9301.
    const QString text = QString::number(static_cast<double>(version), 'g', 7);
    return version < 0 ? text : QLatin1Char(' ') + text;
}

bool WriteDBVersion(float version) {
    bool written = false;
    auto runner = tableBox(QStringLiteral("SQL Update Error"), QStringLiteral("for VER"));
    runner.step([] { VERSQLOpenUpdate(); });
    // The version as its four-decimal text: 8.923f must not be written as 8.92300033569336.
    const QString text = db::GeneralNumberText(VersionUnits(version) / 10000.0);
    runner.step([&] {
        long error = 0;
        db::ExecuteSQL(QStringLiteral("UPDATE ") + kTable + QStringLiteral(" SET ") +
                                  db::SqlAssign(kVerNo, text),
                              VERrs, error);
        if (error != 0) return;
        written = true;
        // Zero affected rows does not prove the row is missing, since MySQL can count only rows
        // whose value changed. The SELECT settles it, so that a rewrite of the same version does
        // not insert a second row.
        if (VERrs && VERrs->rowsAffected() == 0) {
            // The suite creates the row with the database; one that lacks it gets it, or the version is lost.
            db::ExecuteSQL(QStringLiteral("SELECT ") + kVerNo + QStringLiteral(" FROM ") + kTable, VERrs, error);
            if (error == 0 && VERrs && VERrs->RecordCount() == 0) {
                db::ExecuteSQL(QStringLiteral("INSERT INTO ") + kTable + QStringLiteral(" (") + kVerNo +
                                          QStringLiteral(") VALUES (") + db::QuoteSqlText(text) +
                                          QLatin1Char(')'),
                                      VERrs, error);
                // From here success depends on the INSERT, as the UPDATE reached no row.
                written = error == 0;
            }
        }
    });
    VERSQLCloseUpdate();
    return written && !runner.aborted();
}

void ReadDBVersionOn(float& version, const db::DBConnectionHandle& connection) {
    version = 0;
    if (!connection.isOpen()) return;
    QSqlQuery q(connection.database());
    if (!q.exec(QStringLiteral("SELECT * ") + QStringLiteral(" FROM ") + kTable)) return;
    if (q.next()) version = static_cast<float>(q.value(q.record().indexOf(kVerNo)).toDouble());
}

void VERSQLDropTable(const QString& database) {
    auto runner = tableBox(QStringLiteral("SQL Delete Error"), QStringLiteral("for Droping Table:") + kTable);
    runner.step([] { VERSQLOpenUpdate(); });
    runner.step([&] {
        long error = 0;
        // An empty database name leaves the table unqualified, so the connection's current
        // database is meant.
        db::ExecuteSQL(QStringLiteral("DROP TABLE ") +
                                  (database.isEmpty() ? kTable : db::SqlQualifiedName(database, kTable)),
                              VERrs, error);
    });
    VERSQLCloseUpdate();
}

void VERSQLBackupTable(const QString& targetDatabase, const QString& sourceDatabase, bool append) {
    auto runner = tableBox(QStringLiteral("SQL BACKUP"), QStringLiteral("for VER"));
    runner.step([] { VERSQLOpenUpdate(); });
    runner.step([&] {
        long error = 0;
        db::ExecuteSQL(db::CopyTableSql(kTable, targetDatabase, sourceDatabase, append), VERrs, error);
    });
    VERSQLCloseUpdate();
}

}  // namespace db
