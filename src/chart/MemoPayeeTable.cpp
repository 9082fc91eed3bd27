/*
 * Looks up the names of memo payees, either in table MemoPayees or in a joined record set that the
 * caller has already placed on the right row. MemoPayeeName turns the negative payee number of a
 * transaction into a key, lets MemoPayeeSQLRead fetch the name and puts a general text in place of
 * a blank one. The entity is taken from GLOBAL.IEntityNo.
 */
#include "chart/MemoPayeeTable.h"

#include <cstdlib>

#include "app/CommonArea.h"
#include "chart/ChartTableSupport.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"

namespace chart::memo_payees {

using db::GetFieldText;

namespace {

enum Column { kEntity = 1, kMemoPayNo, kYear, kName };

db::TableSpec spec() {
    db::TableSpec s;
    s.table = QStringLiteral("MemoPayees");
    s.shortName = QStringLiteral("MemoPayee");
    s.columns = {QStringLiteral("Entity_No"), QStringLiteral("Memo_Pay_No"), QStringLiteral("Yr"),
                 QStringLiteral("Memo_Pay_Name")};
    // The year comes before the payee number here, unlike in the column list, and the values
    // passed to WhereKey follow this key order.
    s.keyColumns = {kEntity, kYear, kMemoPayNo};
    s.rowLabel = QStringLiteral("for memo payee:");
    return s;
}

QString sn(long value) { return platform::SignedNumberText(value); }

}  // namespace

db::TableModule& Module() {
    static db::TableModule module(spec());
    return module;
}

QString MemoPayeeFieldName(int number) { return Module().FieldName(number); }

// The boxes for a year below 1 or a negative number only inform: the read goes on afterwards. Only
// positionFlag -1 uses rs; with any other value it is ignored.
void MemoPayeeSQLRead(int32_t memoPayNo, int year, QString& name, const RecordSetPtr& rs, int positionFlag) {
    if (year < 1)
        PlainBox(QStringLiteral("Invalid ITrnYear=") + sn(year) + QStringLiteral(" in MemoPayeeSQLRead for Memo Payee#") +
                 sn(memoPayNo));
    db::TableModule& m = Module();
    if (positionFlag == -1) {
        // The caller's joined record set is already on the transaction's row.
        platform::StepRunner runner(
            TitledBoxText(QStringLiteral("SQL Read Error"), QStringLiteral("for memo payee:") + sn(memoPayNo)));
        runner.step([&] { name = GetFieldText(MemoPayeeFieldName(kName), rs); });
        return;
    }
    RunMember(m, true, TitledBoxText(QStringLiteral("SQL Read Error"), QStringLiteral("for memo payee:") + sn(memoPayNo)),
              [&](platform::StepRunner& runner) {
                  if (memoPayNo < 0) PlainBox(QStringLiteral("Memo Payee <0") + sn(memoPayNo));
                  const QString sql = QStringLiteral("SELECT *  FROM MemoPayees WHERE ") +
                                      m.WhereKey(GLOBAL.IEntityNo, {year, memoPayNo});
                  long error = 0;
                  runner.step([&] { db::ExecuteSQL(sql, m.rs, error, false); });
                  runner.step([&] { name = GetFieldText(MemoPayeeFieldName(kName), m.rs); });
              });
}

// A payNo of -7 reads payee 7. A read that fails leaves the name empty and so ends in the general
// text too; a name with blanks around it is returned untrimmed.
QString MemoPayeeName(int32_t payNo, int year, const RecordSetPtr& rs, int positionFlag) {
    QString name;
    MemoPayeeSQLRead(std::abs(payNo), year, name, rs, positionFlag);
    // Blanks are no name: such a row is shown as one without a name is.
    if (name.trimmed().isEmpty()) name = QStringLiteral("Memo Payee");
    return name;
}

void MemoPayeeSQLAddPrimaryKey() { Module().AddPrimaryKey(); }

}  // namespace chart::memo_payees
