/*
 * Reads postal addresses from table Address through one shared table module, which is built from a
 * column description on first use. ADRSQLRead checks that the table exists, opens the module's
 * record set, selects by Address_No and copies the fields into the caller's array before closing
 * the set. Field names are looked up by column number, so the column list, the Column values and
 * the array positions must stay in step.
 */
#include "chart/AddressTable.h"

#include <QSqlDatabase>

#include "app/CommonArea.h"
#include "chart/ChartTableSupport.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"

namespace chart::addresses {


namespace {

// These are positions in the column list of spec(), counted from 0: Address_No is 0, Name 1 and
// Misc4 14. A column inserted before Misc4 shifts them.
enum Column { kAddressNo = 0, kName = 1, kMisc4 = 14 };

db::TableSpec spec() {
    db::TableSpec s;
    s.table = QStringLiteral("Address");
    s.shortName = QStringLiteral("ADR");
    s.columns = {QStringLiteral("Address_No"), QStringLiteral("Name"),    QStringLiteral("Company"),
                 QStringLiteral("Street"),     QStringLiteral("Street2"), QStringLiteral("City"),
                 QStringLiteral("State"),      QStringLiteral("Zip"),     QStringLiteral("Country"),
                 QStringLiteral("Phone"),      QStringLiteral("Contact"), QStringLiteral("Misc1"),
                 QStringLiteral("Misc2"),      QStringLiteral("Misc3"),   QStringLiteral("Misc4"),
                 QStringLiteral("Misc5"),      QStringLiteral("Misc6"),   QStringLiteral("Misc7"),
                 QStringLiteral("Misc8"),      QStringLiteral("Misc9"),   QStringLiteral("Cell_Phone"),
                 QStringLiteral("Tax_ID")};
    s.firstColumnNumber = 0;
    s.keyColumns = {kAddressNo};
    s.rowLabel = QStringLiteral("for address:");
    return s;
}

}  // namespace

db::TableModule& Module() {
    static db::TableModule module(spec());
    return module;
}

QString ADRFieldName(int number) { return Module().FieldName(number); }

bool ADRTableExists() {
    // The connection's table list answers without reading the table's rows.
    db::EnsureConnected();
    const QStringList tables = GLOBAL.SQL.DBConnection.database().tables(QSql::Tables);
    for (const QString& table : tables)
        if (table.compare(Module().table(), Qt::CaseInsensitive) == 0) return true;
    return false;
}

void ADRSQLRead(int32_t addressNo, std::vector<QString>& texts, long& count) {
    count = 0;
    // Without the table no SELECT is sent: the caller sees count 0 and its array is untouched.
    if (!ADRTableExists()) return;
    db::TableModule& m = Module();
    m.OpenRead();
    // No error box here: a failure goes to the caller (the address read of the record layer, whose file-error box
    // offers Retry), with the record set closed.
    try {
        db::ExecuteSQLTrapped(QStringLiteral("SELECT *  FROM Address WHERE ") + ADRFieldName(kAddressNo) +
                                  QStringLiteral(" = ") + QString::number(addressNo),
                              m.rs);
        if (m.rs && m.rs->isOpen() && m.rs->RecordCount() >= 1) {
            // An empty array grows to 15 elements, while a longer one keeps its size. Element 0 is
            // not filled, because the loop starts at Name.
            if (texts.size() < static_cast<size_t>(kMisc4) + 1) texts.resize(static_cast<size_t>(kMisc4) + 1);
            for (int column = kName; column <= kMisc4; ++column)
                texts[static_cast<size_t>(column)] = db::GetFieldText(ADRFieldName(column), m.rs);
            count = m.rs->RecordCount();
        }
    } catch (...) {
        // The record set belongs to the shared module, so it is closed before the same exception
        // travels on.
        m.CloseRead();
        throw;
    }
    m.CloseRead();
}

}  // namespace chart::addresses
