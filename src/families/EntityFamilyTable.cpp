#include "families/EntityFamilyTable.h"

#include "db/SqlExecutor.h"
#include "db/SqlConnection.h"
#include "platform/ErrorBox.h"

namespace SQLEntityFamilyBas {

void DropEntityFamilyPrimaryKey() {
    const QString table = QStringLiteral("EntityFamily");
    auto run = platform::StepRunner::withContext(QStringLiteral("While dropping the primary key of table ") + table);
    QString keyName;
    run.step([&] { SubSQLbas::GetPrimaryKeyName(table, keyName); }, platform::StepRunner::NoIgnore);
    if (run.aborted() || keyName.isEmpty()) return;
    // An SQLite table cannot drop a constraint in place; its rebuild belongs to the schema upgrade's table
    // rebuilds, so the key stays there until then.
    const QString dbType = SubSQLbas::GetDBType();
    if (dbType == QLatin1String("ACCESS")) return;
    const QString statement = dbType == QLatin1String("MYSQL")
                                  ? QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" DROP PRIMARY KEY")
                                  : QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" DROP CONSTRAINT ") + keyName;
    run.step([&] {
        SubSQLbas::RecordSetPtr rs;
        long error = 0;
        SubSQLbas::ExecuteSQL(statement, rs, error);
    });
}

}  // namespace SQLEntityFamilyBas
