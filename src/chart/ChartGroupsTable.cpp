/*
 * Reads the headings in table COA, one at a time or as a range. Single reads build a WHERE text
 * for the current entity, run it on the shared module's record set and unpack the first row into
 * the caller's variables. Range reads fill a record set owned by the caller: one of the RangeExist
 * functions opens it, GRPSQLReadNext is called until found is false, and GRPSQLCloseRS ends it.
 * Both paths unpack rows through GRPSQLUnpack, so a change to the field mapping reaches them
 * together.
 */
#include "chart/ChartGroupsTable.h"

#include "app/CommonArea.h"
#include "chart/ChartTableSupport.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"

namespace chart::chart_groups {

using db::GetFieldLong;
using db::GetFieldText;

namespace {

// Numbered from 1 in the order of the names in spec(), which makes Group_No 1 and Entity_No 7.
// Moving a column there means moving it here, or fields get read under the wrong name.
enum Column { kGroupNo = 1, kName, kCode, kFormat, kTax, kType, kEntity };

db::TableSpec spec() {
    db::TableSpec s;
    s.table = QStringLiteral("COA");
    s.shortName = QStringLiteral("GRP");
    s.columns = {QStringLiteral("Group_No"),    QStringLiteral("Group_Name"), QStringLiteral("Account_Code"),
                 QStringLiteral("Format_Type"), QStringLiteral("Tax_Code"),   QStringLiteral("Group_Type"),
                 QStringLiteral("Entity_No")};
    // Group numbers repeat between entities, so the entity is part of the key.
    s.keyColumns = {kEntity, kGroupNo};
    s.rowLabel = QStringLiteral("for GRP:");
    return s;
}

QString n(long value) { return QString::number(value); }

void rangeExist(RecordSetPtr& rs, bool& found, int orderColumn) {
    Module().RangeExist(rs, QString(), GRPFieldName(orderColumn), found, QStringLiteral("SQL Group Range Exist Error"));
}

// Runs one key statement on the module record set and unpacks its first row; nothing is trapped.
void readOne(const QString& where, const std::function<void(const RecordSetPtr&)>& fetch) {
    db::TableModule& m = Module();
    m.OpenRead();
    long error = 0;
    db::ExecuteSQL(QStringLiteral("SELECT * FROM COA WHERE ") + where, m.rs, error, false);
    // The callback runs while the record set is still open and has to copy out what it needs,
    // since the set is closed right after it.
    fetch(m.rs);
    m.CloseRead();
}

// Shared by the tests on group number and on account code. With entity 2 and code 1200 the
// statement is SELECT Account_Code FROM COA WHERE Entity_No = 2 AND Account_Code = 1200; key
// serves only for the text of the error box. The answer stays false unless the second step gets to
// count the rows.
bool exists(const QString& column, const QString& where, long key) {
    db::TableModule& m = Module();
    bool found = false;
    RunMember(m, true,
              TitledBoxText(QStringLiteral("SQL Record Exist Error"),
                            QStringLiteral("for GRP:") + platform::SignedNumberText(key)),
              [&](platform::StepRunner& runner) {
                  long error = 0;
                  const QString sql = QStringLiteral("SELECT ") + column + QStringLiteral(" FROM COA WHERE ") + where;
                  runner.step([&] { db::ExecuteSQL(sql, m.rs, error, false); });
                  runner.step([&] {
                      RequireRecordSet(m.rs);
                      found = m.rs->RecordCount() > 0;
                  });
              });
    return found;
}

}  // namespace

db::TableModule& Module() {
    static db::TableModule module(spec());
    return module;
}

QString GRPFieldName(int number) { return Module().FieldName(number); }

QString GRPSQLKey(int entity, int32_t groupNo) {
    return GRPFieldName(kEntity) + QStringLiteral(" = ") + n(entity) + QStringLiteral(" AND ") +
           GRPFieldName(kGroupNo) + QStringLiteral(" = ") + n(groupNo);
}

QString GRPSQLCodeKey(int entity, int32_t code) {
    return GRPFieldName(kEntity) + QStringLiteral(" = ") + n(entity) + QStringLiteral(" AND ") + GRPFieldName(kCode) +
           QStringLiteral(" = ") + n(code);
}

void GRPSQLRangeExist(RecordSetPtr& rs, bool& found) { rangeExist(rs, found, kGroupNo); }
void GRPSQLRangeExistByCode(RecordSetPtr& rs, bool& found) { rangeExist(rs, found, kCode); }

void GRPSQLReadNext(RecordSetPtr& rs, int32_t& groupNo, int32_t& code, QString& name, int16_t& groupType,
                    int16_t& formatType, int16_t& taxCode, bool& found) {
    RequireRecordSet(rs);
    if (rs->eof()) {
        found = false;
        return;
    }
    found = true;
    // The current row must be unpacked before MoveNext, which puts the record set on the following
    // row. Group_No is fetched here because GRPSQLUnpack does not deliver it.
    groupNo = GetFieldLong(GRPFieldName(kGroupNo), rs);
    GRPSQLUnpack(rs, code, name, groupType, formatType, taxCode);
    rs->MoveNext();
}

void GRPSQLCloseRS(RecordSetPtr& rs) { Module().CloseRS(rs); }

void GRPSQLUnpack(const RecordSetPtr& rs, int32_t& code, QString& name, int16_t& groupType, int16_t& formatType,
                  int16_t& taxCode) {
    name = GetFieldText(GRPFieldName(kName), rs);
    code = GetFieldLong(GRPFieldName(kCode), rs);
    // The three type and code columns are fetched as long values and converted to the 16-bit
    // integers that callers hold.
    groupType = ToInteger(GetFieldLong(GRPFieldName(kType), rs));
    formatType = ToInteger(GetFieldLong(GRPFieldName(kFormat), rs));
    taxCode = ToInteger(GetFieldLong(GRPFieldName(kTax), rs));
}

void GRPSQLRead(int32_t groupNo, int32_t& code, QString& name, int16_t& groupType, int16_t& formatType,
                int16_t& taxCode) {
    readOne(GRPSQLKey(GLOBAL.IEntityNo, groupNo),
            [&](const RecordSetPtr& rs) { GRPSQLUnpack(rs, code, name, groupType, formatType, taxCode); });
}

// Reads the whole heading and keeps only the name; the other values land in locals that are
// dropped.
QString GRPSQLReadName(int32_t groupNo) {
    int32_t code = 0;
    QString name;
    int16_t type = 0, format = 0, tax = 0;
    GRPSQLRead(groupNo, code, name, type, format, tax);
    return name;
}

void GRPSQLReadByCode(int32_t& code, QString& name, int16_t& groupType, int16_t& formatType, int16_t& taxCode,
                      int32_t& groupNo) {
    // code is both the search value and an output. The WHERE text is complete before the callback
    // runs, so overwriting code with the field read from the row cannot disturb the search. A
    // caller that needs the code it asked for after a miss has to keep a copy.
    readOne(GRPSQLCodeKey(GLOBAL.IEntityNo, code), [&](const RecordSetPtr& rs) {
        GRPSQLUnpack(rs, code, name, groupType, formatType, taxCode);
        groupNo = GetFieldLong(GRPFieldName(kGroupNo), rs);
    });
}

bool GRPSQLExist(int32_t groupNo) {
    return exists(GRPFieldName(kGroupNo), GRPSQLKey(GLOBAL.IEntityNo, groupNo), groupNo);
}

bool GRPSQLCodeExist(int32_t code) {
    return exists(GRPFieldName(kCode), GRPSQLCodeKey(GLOBAL.IEntityNo, code), code);
}

void GRPSQLAddPrimaryKey() { Module().AddPrimaryKey(); }

}  // namespace chart::chart_groups
