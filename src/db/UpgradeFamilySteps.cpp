#include "db/UpgradeFamilySteps.h"

#include <QMap>
#include <QSqlDatabase>
#include <algorithm>
#include <functional>
#include <vector>

#include "app/CommonArea.h"
#include "app/MessageBoxes.h"
#include "db/SchemaAlter.h"
#include "db/SchemaCatalog.h"
#include "db/SchemaDdl.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "db/TableModule.h"
#include "platform/ErrorBox.h"

// Interim bodies: the families subsystem's table modules replace them (this file then only forwards).
namespace UpgradeFamilySteps {
namespace {

namespace alter = db::SchemaAlter;

const QString kFamily = QStringLiteral("Family");
const QString kEntityFamily = QStringLiteral("EntityFamily");
const QString kEntityAlloc = QStringLiteral("EntityAllocation");
const QString kEntityMonth = QStringLiteral("EntityMonth");
const QString kCrLf = QStringLiteral("\r\n");

SubSQLbas::RecordSetPtr FAMrs;

// Runs the statements of one step on the module record set, under the table form of the error box.
void step(const QString& table, const QString& title, const QString& forText, const QStringList& statements,
          bool silent = false) {
    platform::StepRunner runner([&](const platform::RuntimeError& e) {
        return title + platform::SignedNumberText(e.number()) + kCrLf + e.description() + kCrLf + forText;
    });
    runner.step([&] { SubSQLbas::OpenTableUpdate(table, FAMrs); });
    for (const QString& sql : statements) {
        bool failed = false;
        runner.step([&] {
            long error = 0;
            SubSQLbas::ExecuteSQL(sql, FAMrs, error, silent);
            failed = error != 0;
        });
        if (failed || runner.aborted()) break;  // a later statement relies on this one
    }
    SubSQLbas::CloseTable(table, FAMrs);
}

// A column's new type under the step's error box.
void alterStep(const QString& table, const QString& title, const QString& forText, const QString& column,
               const QString& type) {
    platform::StepRunner runner([&](const platform::RuntimeError& e) {
        return title + platform::SignedNumberText(e.number()) + kCrLf + e.description() + kCrLf + forText;
    });
    runner.step([&] { SubSQLbas::OpenTableUpdate(table, FAMrs); });
    runner.step([&] { alter::RunAlterColumn(table, column, type, FAMrs); });
    SubSQLbas::CloseTable(table, FAMrs);
}

// Rows of a query as lists of values; ok is false when the query failed.
std::vector<QVariantList> rows(const QString& sql, bool& ok) {
    std::vector<QVariantList> out;
    SubSQLbas::RecordSetPtr rs;
    long error = 0;
    SubSQLbas::ExecuteSQL(sql, rs, error, false);
    ok = error == 0 && rs && rs->isOpen();
    if (ok)
        for (; !rs->eof(); rs->MoveNext()) {
            QVariantList row;
            for (int i = 0; i < rs->fieldCount(); ++i) row << rs->Field(i);
            out.push_back(row);
        }
    SubSQLbas::CloseRecordset(rs);
    return out;
}

void createFromCatalog(const QString& table) {
    const db::SchemaTable* spec = db::SchemaCatalog::instance().table(table);
    if (!spec) return;
    SubSQLbas::ExecuteDDL(table, db::SchemaDdl::CreateTableSql(*spec, SubSQLbas::GetDBType()), QString());
}

void addPrimaryKey(const QString& table, const QString& shortName, const QStringList& columns) {
    if (!SubSQLbas::TableExists(table) || alter::HasPrimaryKey(table)) return;
    SubSQLbas::TableSpec spec;
    spec.table = table;
    spec.shortName = shortName;
    spec.columns = columns;
    for (int i = 1; i <= columns.size(); ++i) spec.keyColumns << i;
    SubSQLbas::TableModule(spec).AddPrimaryKey();
}

QString num(const QVariant& v) { return QString::number(v.toLongLong()); }

// Runs a group of statements as one unit where the back-end allows it.
bool inTransaction(const std::function<bool()>& body) {
    SubSQLbas::EnsureConnected();
    QSqlDatabase db = GLOBAL.SQL.DBConnection.database();
    const bool began = db.transaction();
    const bool ok = body();
    if (began) {
        if (ok) db.commit();
        else db.rollback();
    }
    return ok;
}

bool exec(const QString& sql) {
    long error = 0;
    SubSQLbas::ExecuteSQL(sql, FAMrs, error, false);
    return error == 0;
}

}  // namespace

bool EntityAllocTableExists() { return SubSQLbas::TableExists(kEntityAlloc); }
bool EntityFamilyTableExists() { return SubSQLbas::TableExists(kEntityFamily); }
bool FamilyTableExists() { return SubSQLbas::TableExists(kFamily); }
bool EntityMonthTableExists() { return SubSQLbas::TableExists(kEntityMonth); }

void EntityAllocSQLDropTable() {
    step(kEntityAlloc, QStringLiteral("SQL Delete Error"), QStringLiteral("for Droping Table:") + kEntityAlloc,
         {QStringLiteral("DROP TABLE ") + kEntityAlloc});
}

void EntityAllocSQLCreateTable() { createFromCatalog(kEntityAlloc); }

void EntityAllocSQLAddPrimaryKey() {
    addPrimaryKey(kEntityAlloc, QStringLiteral("EntityAlloc"),
                  {QStringLiteral("Family_No"), QStringLiteral("Entity_No"), QStringLiteral("Yr"), QStringLiteral("Mth")});
}

void EntityAllocSQLAlterAllocation() {
    if (!alter::ColumnExists(kEntityAlloc, QStringLiteral("Allocation")) ||
        alter::HasColumnType(kEntityAlloc, QStringLiteral("Allocation"), QStringLiteral("decimal(14,10)")))
        return;
    alterStep(kEntityAlloc, QStringLiteral("SQL Entity Alloc Alter Allocation Error"), QString(), QStringLiteral("Allocation"),
              QStringLiteral("decimal(14,10)"));
}

void EntityFamilySQLCreateTable() { createFromCatalog(kEntityFamily); }

void EntityFamilySQLAddPrimaryKey() {
    addPrimaryKey(kEntityFamily, QStringLiteral("EntityFamily"), {QStringLiteral("Family_No"), QStringLiteral("Entity_No")});
}

void EntityFamilySQLAddEntityOrder() {
    if (!EntityFamilyTableExists() || alter::ColumnExists(kEntityFamily, QStringLiteral("Entity_Order"))) return;
    bool ok = false;
    const auto old = rows(QStringLiteral("SELECT Family_No, Entity_No FROM EntityFamily"), ok);
    if (!ok) return;
    // The new column numbers the memberships in their old order.
    const QStringList add = alter::AddColumnsSql(kEntityFamily, {{QStringLiteral("Entity_Order"), QStringLiteral("integer")}});
    step(kEntityFamily, QStringLiteral("SQL Alter Table Error"), QStringLiteral("for table: ") + kEntityFamily, add);
    if (!alter::ColumnExists(kEntityFamily, QStringLiteral("Entity_Order"))) return;
    SubSQLbas::OpenTableUpdate(kEntityFamily, FAMrs);
    inTransaction([&] {
        if (!exec(QStringLiteral("DELETE FROM EntityFamily"))) return false;
        int order = 0;
        for (const QVariantList& r : old)
            if (!exec(QStringLiteral("INSERT INTO EntityFamily (Family_No, Entity_No, Entity_Order) VALUES (") +
                      num(r[0]) + QStringLiteral(", ") + num(r[1]) + QStringLiteral(", ") + QString::number(++order) +
                      QLatin1Char(')')))
                return false;
        return true;
    });
    SubSQLbas::CloseTable(kEntityFamily, FAMrs);
}

bool EntityFamilyHasLastUpdated() {
    return EntityFamilyTableExists() && alter::ColumnExists(kEntityFamily, QStringLiteral("EntityFamily_Last_Updated"));
}

void EntityFamilySQLRebuildKey() {
    if (!EntityFamilyTableExists()) return;
    const bool hasOrder = alter::ColumnExists(kEntityFamily, QStringLiteral("Entity_Order"));
    bool ok = false;
    const auto old = rows(hasOrder ? QStringLiteral("SELECT Family_No, Entity_No FROM EntityFamily ORDER BY Family_No, Entity_Order")
                                   : QStringLiteral("SELECT Family_No, Entity_No FROM EntityFamily ORDER BY Family_No"),
                          ok);
    if (!ok) return;
    if (!hasOrder) {
        step(kEntityFamily, QStringLiteral("SQL Alter Table Error"), QStringLiteral("for table: ") + kEntityFamily,
             alter::AddColumnsSql(kEntityFamily, {{QStringLiteral("Entity_Order"), QStringLiteral("integer")}}));
    } else if (!alter::HasColumnType(kEntityFamily, QStringLiteral("Entity_Order"), QStringLiteral("integer"))) {
        alterStep(kEntityFamily, QStringLiteral("SQL Alter Table Error"), QStringLiteral("for table: ") + kEntityFamily,
                  QStringLiteral("Entity_Order"), QStringLiteral("integer"));
    }
    if (!alter::HasColumnType(kEntityFamily, QStringLiteral("Entity_Order"), QStringLiteral("integer"))) return;
    // One membership per (family, entity), numbered 1, 2, ... within its family in the old order.
    std::vector<std::pair<qlonglong, qlonglong>> kept;
    for (const QVariantList& r : old) {
        const std::pair<qlonglong, qlonglong> key{r[0].toLongLong(), r[1].toLongLong()};
        if (std::find(kept.begin(), kept.end(), key) == kept.end()) kept.push_back(key);
    }
    SubSQLbas::OpenTableUpdate(kEntityFamily, FAMrs);
    const bool rewritten = inTransaction([&] {
        if (!exec(QStringLiteral("DELETE FROM EntityFamily"))) return false;
        qlonglong family = -1;
        int order = 0;
        for (const auto& [f, e] : kept) {
            order = f == family ? order + 1 : 1;
            family = f;
            if (!exec(QStringLiteral("INSERT INTO EntityFamily (Family_No, Entity_No, Entity_Order) VALUES (") +
                      QString::number(f) + QStringLiteral(", ") + QString::number(e) + QStringLiteral(", ") +
                      QString::number(order) + QLatin1Char(')')))
                return false;
        }
        return true;
    });
    SubSQLbas::CloseTable(kEntityFamily, FAMrs);
    if (rewritten && !alter::HasPrimaryKey(kEntityFamily))
        step(kEntityFamily, QStringLiteral("SQL EntityFamily Add Primary Key Error"),
             QStringLiteral("for table") + kEntityFamily,
             {QStringLiteral("ALTER TABLE EntityFamily ADD CONSTRAINT PrimaryKey PRIMARY KEY (Family_No, Entity_No )")},
             true);
}

void EntityFamilySQLAddLastUpdated() {
    if (!EntityFamilyTableExists() || alter::ColumnExists(kEntityFamily, QStringLiteral("EntityFamily_Last_Updated"))) return;
    QStringList statements = alter::AddColumnsSql(kEntityFamily, {{QStringLiteral("EntityFamily_Last_Updated"), QStringLiteral("datetime")}});
    statements << QStringLiteral("UPDATE EntityFamily SET EntityFamily_Last_Updated = ") + alter::NowSql();
    step(kEntityFamily, QStringLiteral("SQL Alter Table Error"), QStringLiteral("for table: ") + kEntityFamily, statements);
}

void EntityFamilySQLDeleteOrphans() {
    if (!EntityFamilyTableExists()) return;
    step(kEntityFamily, QStringLiteral("EntityFamily clean up Error:"), QString(),
         {QStringLiteral("DELETE FROM ") + kEntityFamily + QStringLiteral(" WHERE ") + QStringLiteral("Entity_No") +
          QStringLiteral(" NOT IN (") + QStringLiteral("SELECT ") + QStringLiteral("Entity_No") + QStringLiteral(" FROM ") +
          QStringLiteral("Entity") + QLatin1Char(')')});
}

void FamilySQLCreateTable() { createFromCatalog(kFamily); }

void FamilyAddAllEntities() {
    bool ok = false;
    const auto entities = rows(QStringLiteral("SELECT Entity_No FROM Entity ORDER BY Entity_No"), ok);
    if (!ok) return;
    SubSQLbas::OpenTableUpdate(kFamily, FAMrs);
    inTransaction([&] {
        if (!exec(QStringLiteral("INSERT INTO Family (Family_No, Family_Name) VALUES (1, ") +
                  SubSQLbas::QuoteSqlText(QStringLiteral("(All Entities)")) + QLatin1Char(')')))
            return false;
        int order = 0;
        for (const QVariantList& r : entities)
            if (!exec(QStringLiteral("INSERT INTO EntityFamily (Family_No, Entity_No, Entity_Order) VALUES (1, ") + num(r[0]) +
                      QStringLiteral(", ") + QString::number(++order) + QLatin1Char(')')))
                return false;
        return true;
    });
    SubSQLbas::CloseTable(kFamily, FAMrs);
}

void FamilySQLWidenFamilyName() {
    if (!FamilyTableExists() || alter::HasColumnType(kFamily, QStringLiteral("Family_Name"), QStringLiteral("varchar(255)")))
        return;
    alterStep(kFamily, QStringLiteral("SQL Modify Family Name Field"), QStringLiteral("for Family"), QStringLiteral("Family_Name"),
              QStringLiteral("varchar(255)"));
}

void FamilySQLTrimFamilyName() {
    if (!FamilyTableExists()) return;
    step(kFamily, QStringLiteral("SQL Trim Family Name Field"), QString(),
         {QStringLiteral("UPDATE Family SET Family_Name = TRIM(Family_Name)")});
}

void FamilySQLRenumber() {
    if (!FamilyTableExists()) return;
    bool ok = false;
    const auto old = rows(QStringLiteral("SELECT Family_No, Family_Name FROM Family ORDER BY Family_No"), ok);
    if (!ok) return;
    auto failed = [] {
        AlertBoxBas::StopBox(QStringLiteral("An Error occured when updating Entity Families"));
    };
    SubSQLbas::OpenTableUpdate(kFamily, FAMrs);
    if (!exec(QStringLiteral("DELETE FROM Family"))) {
        SubSQLbas::CloseTable(kFamily, FAMrs);
        return failed();
    }
    if (!alter::IsCounter(kFamily, QStringLiteral("Family_No")) &&
        !alter::RunMakeCounter(kFamily, QStringLiteral("Family_No"), FAMrs)) {
        // Put the families back as they were rather than lose them.
        for (const QVariantList& r : old)
            exec(QStringLiteral("INSERT INTO Family (Family_No, Family_Name) VALUES (") + num(r[0]) + QStringLiteral(", ") +
                 SubSQLbas::QuoteSqlText(r[1].toString()) + QLatin1Char(')'));
        SubSQLbas::CloseTable(kFamily, FAMrs);
        return failed();
    }
    const bool done = inTransaction([&] {
        int number = 0;
        for (const QVariantList& r : old)
            if (!exec(QStringLiteral("INSERT INTO Family (Family_No, Family_Name) VALUES (") + QString::number(++number) +
                      QStringLiteral(", ") + SubSQLbas::QuoteSqlText(r[1].toString().trimmed()) + QLatin1Char(')')))
                return false;
        // Old numbers ascending: each new number is at most its old one, so no renumbered row is met again.
        number = 0;
        for (const QVariantList& r : old) {
            ++number;
            if (r[0].toLongLong() == number) continue;
            for (const QString& table : {kEntityFamily, kEntityAlloc})
                if (SubSQLbas::TableExists(table) &&
                    !exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET Family_No = ") + QString::number(number) +
                          QStringLiteral(" WHERE Family_No = ") + num(r[0])))
                    return false;
        }
        return true;
    });
    SubSQLbas::CloseTable(kFamily, FAMrs);
    if (!done) failed();
}

void FamilySQLAddLastModified() {
    if (!FamilyTableExists() || alter::ColumnExists(kFamily, QStringLiteral("Family_Last_Modified"))) return;
    QStringList statements = alter::AddColumnsSql(kFamily, {{QStringLiteral("Family_Last_Modified"), QStringLiteral("datetime")}});
    statements << QStringLiteral("UPDATE Family SET Family_Last_Modified = ") + alter::NowSql();
    step(kFamily, QStringLiteral("SQL Alter Table Error"), QStringLiteral("for table: ") + kFamily, statements);
}

void EntityMonthSQLCreateTable() { createFromCatalog(kEntityMonth); }

void EntityMonthSQLMigrateAll() {
    bool ok = false;
    const auto entities = rows(QStringLiteral("SELECT Entity_No, Year_List, Active_Month FROM Entity"), ok);
    if (!ok) return;
    SubSQLbas::OpenTableUpdate(kEntityMonth, FAMrs);
    inTransaction([&] {
        for (const QVariantList& r : entities) {
            const QString month = QString::number(r[2].toLongLong());
            for (const QString& yearText : r[1].toString().split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
                bool isYear = false;
                const int year = yearText.trimmed().toInt(&isYear);
                if (!isYear) continue;
                const QString key = QStringLiteral(" WHERE EntityMonth_EntityNo = ") + num(r[0]) +
                                    QStringLiteral(" AND EntityMonth_Year = ") + QString::number(year);
                bool found = false;
                const auto have = rows(QStringLiteral("SELECT EntityMonth_Month FROM EntityMonth") + key, found);
                if (!found) return false;
                const bool done =
                    have.empty()
                        ? exec(QStringLiteral("INSERT INTO EntityMonth (EntityMonth_EntityNo, EntityMonth_Year, "
                                              "EntityMonth_Month) VALUES (") +
                               num(r[0]) + QStringLiteral(", ") + QString::number(year) + QStringLiteral(", ") + month +
                               QLatin1Char(')'))
                        : exec(QStringLiteral("UPDATE EntityMonth SET EntityMonth_Month = ") + month + key);
                if (!done) return false;
            }
        }
        return true;
    });
    SubSQLbas::CloseTable(kEntityMonth, FAMrs);
}

}  // namespace UpgradeFamilySteps
