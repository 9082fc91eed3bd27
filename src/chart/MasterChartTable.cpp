/*
 * Reads the master chart table MCA, whole or one line at a time, with no entity condition in its
 * SQL. To walk the whole chart, a caller passes its own record set to MCASQLRangeExist, calls
 * MCASQLReadNext until found is false, and ends with MCASQLCloseRS. The functions for a single
 * line and for the count use the one record set of the shared module instead, so they do not
 * disturb such a walk.
 */
#include "chart/MasterChartTable.h"

#include "app/CommonArea.h"
#include "chart/ChartTableSupport.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"

namespace chart::master_chart {

using db::GetFieldLong;
using db::GetFieldText;

namespace {

// The numbers are 1-based places in the column list of spec(), so kFormat = 4 is Format_Type. A
// change to the order of one has to be made in the other as well.
enum Column { kLineNo = 1, kName, kCode, kFormat, kTax, kType };

db::TableSpec spec() {
    db::TableSpec s;
    s.table = QStringLiteral("MCA");
    s.shortName = QStringLiteral("MCA");
    s.columns = {QStringLiteral("MCA_No"),      QStringLiteral("Group_Name"), QStringLiteral("Account_Code"),
                 QStringLiteral("Format_Type"), QStringLiteral("Tax_Code"),   QStringLiteral("Group_Type")};
    s.keyColumns = {kLineNo};
    s.rowLabel = QStringLiteral("for MCA:");
    return s;
}

// Fetches by column name, so the current row must come from a statement that selects all five
// columns. The line number is left out: one caller already has it and the other reads it itself.
void unpack(const RecordSetPtr& rs, int32_t& code, QString& name, int16_t& groupType, int16_t& formatType,
            int16_t& taxCode) {
    name = GetFieldText(MCAFieldName(kName), rs);
    code = GetFieldLong(MCAFieldName(kCode), rs);
    groupType = ToInteger(GetFieldLong(MCAFieldName(kType), rs));
    formatType = ToInteger(GetFieldLong(MCAFieldName(kFormat), rs));
    taxCode = ToInteger(GetFieldLong(MCAFieldName(kTax), rs));
}

}  // namespace

// Built on the first call and then kept, so all functions here share its record set; a caller must
// take what it needs from it before the next call.
db::TableModule& Module() {
    static db::TableModule module(spec());
    return module;
}

QString MCAFieldName(int number) { return Module().FieldName(number); }

QString MCASQLKey(int32_t lineNo) { return MCAFieldName(kLineNo) + QStringLiteral(" = ") + QString::number(lineNo); }

// When the last step does not succeed, found keeps the value the caller gave it, so set it to
// false beforehand.
void MCASQLRangeExist(RecordSetPtr& rs, bool& found) {
    platform::StepRunner runner(TitledBoxText(QStringLiteral("SQL MCA Range Exist Error"), QString()));
    runner.step([&] { db::OpenTableReadOnly(Module().table(), rs); });
    const QString sql = QStringLiteral("SELECT * FROM MCA ORDER BY ") + MCAFieldName(kLineNo);
    long error = 0;
    runner.step([&] { db::ExecuteSQL(sql, rs, error, false); });
    bool result = false;
    if (runner.step([&] {
            RequireRecordSet(rs);
            result = rs->RecordCount() > 0;
        }))
        found = result;
}

// Moves on only after the row has been copied, so the first call after MCASQLRangeExist gives the
// first line. At the end the other outputs keep the values of the last line.
void MCASQLReadNext(RecordSetPtr& rs, int32_t& lineNo, int32_t& code, QString& name, int16_t& groupType,
                    int16_t& formatType, int16_t& taxCode, bool& found) {
    RequireRecordSet(rs);
    if (rs->eof()) {
        found = false;
        return;
    }
    found = true;
    lineNo = GetFieldLong(MCAFieldName(kLineNo), rs);
    unpack(rs, code, name, groupType, formatType, taxCode);
    rs->MoveNext();
}

void MCASQLCloseRS(RecordSetPtr& rs) { Module().CloseRS(rs); }

// The fields have to be copied before CloseRead, since they come from the module's own record set.
void MCASQLRead(int32_t lineNo, int32_t& code, QString& name, int16_t& groupType, int16_t& formatType,
                int16_t& taxCode) {
    db::TableModule& m = Module();
    m.OpenRead();
    long error = 0;
    db::ExecuteSQL(QStringLiteral("SELECT * FROM MCA WHERE ") + MCASQLKey(lineNo), m.rs, error, false);
    unpack(m.rs, code, name, groupType, formatType, taxCode);
    m.CloseRead();
}

// Fetches the key column alone, as only the number of rows matters; a step that fails before the
// count is taken leaves the answer false.
bool MCASQLExist(int32_t lineNo) {
    db::TableModule& m = Module();
    bool found = false;
    RunMember(m, true,
              TitledBoxText(QStringLiteral("SQL Record Exist Error"),
                            QStringLiteral("for MCA:") + platform::SignedNumberText(lineNo)),
              [&](platform::StepRunner& runner) {
                  const QString sql =
                      QStringLiteral("SELECT ") + MCAFieldName(kLineNo) + QStringLiteral(" FROM MCA WHERE ") + MCASQLKey(lineNo);
                  long error = 0;
                  runner.step([&] { db::ExecuteSQL(sql, m.rs, error, false); });
                  runner.step([&] {
                      RequireRecordSet(m.rs);
                      found = m.rs->RecordCount() > 0;
                  });
              });
    return found;
}

long MCARecordCount() {
    // Counted by the server rather than by fetching every line; the record set is closed again.
    db::TableModule& m = Module();
    long count = 0;
    m.OpenRead();
    long error = 0;
    db::ExecuteSQL(QStringLiteral("SELECT COUNT(*) FROM MCA"), m.rs, error, false);
    // The count is taken by position because COUNT(*) has no column name here. Without an open
    // record set holding a row, the result stays 0.
    if (m.rs && m.rs->isOpen() && m.rs->RecordCount() > 0) count = m.rs->Field(0).toLongLong();
    m.CloseRead();
    return count;
}

}  // namespace chart::master_chart
