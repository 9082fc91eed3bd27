// The writers and maintenance members of tables COA and MCA.
#include "app/CommonArea.h"
#include "chart/ChartGroupsTable.h"
#include "chart/ChartTableSupport.h"
#include "chart/IndexTransaction.h"
#include "chart/IndexWriterSteps.h"
#include "chart/MasterChartTable.h"
#include "db/EntityRowsCopy.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"

namespace {

QString n(long value) { return QString::number(value); }
// Reads the current entity anew on each call, so a statement addresses the entity that is current
// while its text is being built.
QString e() { return n(GLOBAL.IEntityNo); }
QString q(const QString& text) { return db::QuoteSqlText(text); }
// Numbers in the INSERT lists go through the same quoting as text, whereas WHERE clauses use the
// bare digits from n().
QString ql(long value) { return q(n(value)); }

// Format_Type, Account_Code, Tax_Code, Group_Type, Group_Name items of COA and MCA.
QString headingItems(int32_t code, const QString& name, int16_t groupType, int16_t formatType, int16_t taxCode) {
    // Holds only the items that COA and MCA have in common. Entity_No is left out because the MCA
    // statements have no such column; the COA updates append it themselves.
    return QStringList{db::SqlAssign(QStringLiteral("Format_Type"), n(formatType)),
                       db::SqlAssign(QStringLiteral("Account_Code"), n(code)),
                       db::SqlAssign(QStringLiteral("Tax_Code"), n(taxCode)),
                       db::SqlAssign(QStringLiteral("Group_Type"), n(groupType)),
                       db::SqlAssign(QStringLiteral("Group_Name"), name.trimmed())}
        .join(QStringLiteral(", "));
}

}  // namespace

namespace chart::chart_groups {


bool GRPSQLWrite(int32_t groupNo, int32_t code, const QString& name, int16_t groupType, int16_t formatType,
                 int16_t taxCode) {
    // Set before any statement runs, so the flag stays 1 even if the write then fails.
    GLOBAL.bDataChanged = 1;
    // A heading found by its number is rewritten by its number: a new code then reaches the row instead of
    // matching none.
    if (GRPSQLExist(groupNo)) return GRPSQLUpdateByNumber(groupNo, code, name, groupType, formatType, taxCode);
    // Reached only when the number is unknown. Say the entity has heading 5 with code 1000 and
    // heading 6 with code 2000. Writing number 5 with code 1500 stops at the test above and
    // changes the code of heading 5. Writing number 9 with code 2000 arrives here and rewrites
    // heading 6, which keeps number 6. Number 9 with code 3000 matches neither test and is added.
    if (GRPSQLCodeExist(code)) return GRPSQLUpdate(groupNo, code, name, groupType, formatType, taxCode);
    return GRPSQLAdd(groupNo, code, name, groupType, formatType, taxCode);
}

bool GRPSQLAdd(int32_t groupNo, int32_t code, const QString& name, int16_t groupType, int16_t formatType,
               int16_t taxCode) {
    // The values are matched to the columns by position, so the list below has to follow the order
    // of the column names: number, format, code, tax code, type, name, entity.
    return RunWriteMember(
        Module(), {QStringLiteral("INSERT INTO COA (Group_No,Format_Type,Account_Code,Tax_Code,Group_Type,Group_Name,"
                                  "Entity_No) VALUES (") +
                   QStringList{ql(groupNo), ql(formatType), ql(code), ql(taxCode), ql(groupType), q(name.trimmed()), q(e())}
                       .join(QStringLiteral(", ")) +
                   QLatin1Char(')')});
}

// The group number is accepted but not used: the row is found by its account code, and Group_No is
// absent from the SET list, so the heading keeps its number. Account_Code and Entity_No are set to
// the values the WHERE clause already requires, which leaves them as they are.
bool GRPSQLUpdate(int32_t, int32_t code, const QString& name, int16_t groupType, int16_t formatType, int16_t taxCode) {
    return RunWriteMember(Module(), {QStringLiteral("UPDATE COA SET ") +
                                     headingItems(code, name, groupType, formatType, taxCode) + QStringLiteral(", ") +
                                     db::SqlAssign(QStringLiteral("Entity_No"), e()) +
                                     QStringLiteral(" WHERE Entity_No = ") + e() + QStringLiteral(" AND Account_Code = ") +
                                     n(code)});
}

bool GRPSQLUpdateByNumber(int32_t groupNo, int32_t code, const QString& name, int16_t groupType, int16_t formatType,
                          int16_t taxCode) {
    // The WHERE clause tests Group_No and not the code, which is what lets this statement give a
    // heading a new account code.
    return RunWriteMember(Module(), {QStringLiteral("UPDATE COA SET ") +
                                     headingItems(code, name, groupType, formatType, taxCode) + QStringLiteral(", ") +
                                     db::SqlAssign(QStringLiteral("Entity_No"), e()) + QStringLiteral(" WHERE ") +
                                     GRPSQLKey(GLOBAL.IEntityNo, groupNo)});
}

namespace {
// Changes a single column of one heading of the current entity and leaves the others alone. The
// value arrives as finished text, so callers trim names and convert numbers first.
bool updateOne(int32_t groupNo, const QString& column, const QString& value) {
    return RunWriteMember(Module(), {QStringLiteral("UPDATE COA SET ") + db::SqlAssign(column, value) +
                                     QStringLiteral(" WHERE Entity_No = ") + e() + QStringLiteral(" AND Group_No = ") +
                                     n(groupNo)});
}
}  // namespace

bool GRPSQLUpdateName(int32_t groupNo, const QString& name) {
    return updateOne(groupNo, QStringLiteral("Group_Name"), name.trimmed());
}
bool GRPSQLUpdateTaxCode(int32_t groupNo, int16_t taxCode) {
    return updateOne(groupNo, QStringLiteral("Tax_Code"), n(taxCode));
}
bool GRPSQLUpdateFormat(int32_t groupNo, int16_t formatType) {
    return updateOne(groupNo, QStringLiteral("Format_Type"), n(formatType));
}

// ShiftKey reports 0 for success, which becomes true here. With headings 10, 11 and 12, shifting
// up from 10 gives 11, 12 and 13. Shifting down from 10 gives 9, 10 and 11, so the numbers stay
// distinct only if 9 was free. The entity condition keeps other entities' headings in place.
bool GRPSQLShiftGroupNo(int32_t groupNo, bool up) {
    return ShiftKey(Module(), QStringLiteral("Group_No"), up ? 1 : -1, QStringLiteral("Entity_No = ") + e(),
                    QStringLiteral(" AND Group_No >= ") + n(groupNo)) == 0;
}

// Moves the heading at groupNo and those after it up by one, which frees groupNo for a heading to
// be added there.
bool GRPSQLOpenGroupNo(int32_t groupNo) { return GRPSQLShiftGroupNo(groupNo, true); }

// Only the current entity's heading goes; another entity may use the same number. A number that
// matches no row is not an SQL error, so true does not prove that a heading was removed.
bool GRPSQLDelete(int32_t groupNo) {
    return RunWriteMember(Module(), {QStringLiteral("DELETE FROM COA WHERE Entity_No = ") + e() +
                                     QStringLiteral(" AND Group_No = ") + n(groupNo)});
}

void GRPSQLDeleteEntity(int entity, const QString& database) { Module().DeleteEntity(entity, database); }
void GRPSQLDropTable(const QString& database) { Module().DropTable(database); }
void GRPSQLBackup(int entity, const QString& targetDatabase, const QString& sourceDatabase, bool append) {
    db::BackupEntity(Module(), entity, targetDatabase, sourceDatabase, append);
}
void GRPSQLCopyEntity(int fromEntity, int toEntity) { db::CopyEntity(Module(), fromEntity, toEntity); }
// The order of the entities is the reverse of GRPSQLCopyEntity: here the target comes first and
// the source last.
bool GRPSQLRestore(int toEntity, const QString& backupFile, int fromEntity) {
    return db::RestoreEntity(Module(), toEntity, backupFile, fromEntity);
}

QString GRPSQLCopyFromToSql(int fromEntity, int toEntity) {
    // In each dialect a is the row being changed and b the row it copies from. Copying from entity
    // 1 to entity 2 gives a.Entity_No = 2 and b.Entity_No = 1, so the heading with code 4000 in
    // entity 2 takes the name, format and tax code of code 4000 in entity 1. Codes found in only
    // one of the two entities change nothing, and Group_No and Group_Type are not copied.
    const QString where = QStringLiteral(" WHERE a.Entity_No = ") + n(toEntity) + QStringLiteral(" AND b.Entity_No = ") +
                          n(fromEntity) + QStringLiteral(" AND a.Account_Code = b.Account_Code");
    // The Access backend value is the one that selects the SQLite form of the statement.
    if (db::CurrentDialect().backend() == platform::Backend::Access)
        // SQLite names the second table in a FROM clause and the target's columns without the alias.
        return QStringLiteral("UPDATE COA AS a SET Group_Name = b.Group_Name, Format_Type = b.Format_Type, Tax_Code = "
                              "b.Tax_Code FROM COA AS b") +
               where;
    if (db::CurrentDialect().backend() == platform::Backend::MsSql)
        // SQL Server updates through the alias of a joined table named in its FROM clause.
        return QStringLiteral("UPDATE a SET a.Group_Name = b.Group_Name, a.Format_Type = b.Format_Type, a.Tax_Code = "
                              "b.Tax_Code FROM COA AS a, COA AS b") +
               where;
    // Every other backend gets the MySQL form, which lists both tables before SET and has no FROM
    // clause.
    return QStringLiteral("UPDATE COA AS a, COA AS b  SET  a.Group_Name = b.Group_Name, a.Format_Type = b.Format_Type, "
                          "a.Tax_Code = b.Tax_Code") +
           where;
}

bool GRPSQLCopyFromTo(int fromEntity, int toEntity) {
    return RunWriteMember(Module(), {GRPSQLCopyFromToSql(fromEntity, toEntity)});
}

bool GRPSQLChangePrimaryKey() {
    QString keyName;
    // An empty name afterwards is taken to mean that COA has no primary key yet; the drop is then
    // left out and only the new key is added.
    db::GetPrimaryKeyName(Module().table(), keyName);
    const QString addKey = QStringLiteral("ALTER TABLE COA ADD CONSTRAINT ") + db::PrimaryKeyName(QStringLiteral("COA")) +
                           QStringLiteral(" PRIMARY KEY (Entity_No, Account_Code )");
    // MySQL drops a primary key without naming it, so keyName only decides here whether there is
    // one to drop.
    if (db::CurrentDialect().backend() == platform::Backend::MySql) {
        // A statement of its own would commit the drop before the add: one statement does both or neither.
        return RunWriteMember(Module(), {keyName.isEmpty() ? addKey
                                                           : QStringLiteral("ALTER TABLE COA DROP PRIMARY KEY, ADD "
                                                                            "CONSTRAINT PrimaryKey PRIMARY KEY "
                                                                            "(Entity_No, Account_Code )")});
    }
    // From here the drop and the add share one transaction. If it cannot begin, the function
    // returns before any statement has touched the key, and a failed statement returns before
    // Commit is reached.
    ScopedWrite write;
    if (!write.Begun()) return false;
    QStringList statements;
    // The drop has to come first, because a table can have only one primary key at a time.
    if (!keyName.isEmpty()) statements << QStringLiteral("ALTER TABLE COA DROP CONSTRAINT ") + keyName;
    statements << addKey;
    if (!RunWriteMember(Module(), statements)) return false;
    return write.Commit();
}

}  // namespace chart::chart_groups

namespace chart::master_chart {


bool MCASQLWrite(int32_t lineNo, int32_t code, const QString& name, int16_t groupType, int16_t formatType,
                 int16_t taxCode) {
    GLOBAL.bDataChanged = 1;
    // Only the line number decides between update and insert. Unlike GRPSQLWrite there is no
    // second test on the account code, so a new line number is added even when another line has
    // the same code.
    if (MCASQLExist(lineNo)) return MCASQLUpdate(lineNo, code, name, groupType, formatType, taxCode);
    return MCASQLAdd(lineNo, code, name, groupType, formatType, taxCode);
}

// MCA rows carry no entity, so the column list ends with the name. Its order has to match the
// values below.
bool MCASQLAdd(int32_t lineNo, int32_t code, const QString& name, int16_t groupType, int16_t formatType,
               int16_t taxCode) {
    return RunWriteMember(
        Module(), {QStringLiteral("INSERT INTO MCA (MCA_No,Format_Type,Account_Code,Tax_Code,Group_Type,Group_Name) "
                                  "VALUES (") +
                   QStringList{ql(lineNo), ql(formatType), ql(code), ql(taxCode), ql(groupType), q(name.trimmed())}
                       .join(QStringLiteral(", ")) +
                   QLatin1Char(')')});
}

// The line is found by MCA_No, so its account code can change along with the rest.
bool MCASQLUpdate(int32_t lineNo, int32_t code, const QString& name, int16_t groupType, int16_t formatType,
                  int16_t taxCode) {
    return RunWriteMember(Module(), {QStringLiteral("UPDATE MCA SET ") +
                                     headingItems(code, name, groupType, formatType, taxCode) +
                                     QStringLiteral(" WHERE MCA_No = ") + n(lineNo)});
}

bool MCASQLDelete(int32_t lineNo) {
    return RunWriteMember(Module(), {QStringLiteral("DELETE FROM MCA WHERE MCA_No = ") + n(lineNo)});
}

void MCASQLDropTable(const QString& database) { Module().DropTable(database); }

// Copies the table as a whole, with no entity to select by, where GRPSQLBackup copies the rows of
// one entity. Nothing is returned, so a caller cannot read the outcome from the call.
void MCASQLBackup(const QString& targetDatabase, const QString& sourceDatabase, bool append) {
    RunMember(Module(), false, TitledBoxText(QStringLiteral("SQL BACKUP"), QStringLiteral("for MCA")),
              [&](platform::StepRunner& runner) {
                  const QString sql = db::CopyTableSql(Module().table(), targetDatabase, sourceDatabase, append);
                  long error = 0;
                  runner.step([&] { db::ExecuteSQL(sql, Module().rs, error, false); });
              });
}

}  // namespace chart::master_chart
