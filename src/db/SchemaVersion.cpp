#include "db/SchemaVersion.h"

#include "db/SqlExecutor.h"

namespace SQLVerBas {

void ReadDBVersion(float& version) {
    version = 0;
    if (!SubSQLbas::TableExists(QStringLiteral("DBVersion"))) return;
    SubSQLbas::RecordSetPtr rs;
    long error = 0;
    SubSQLbas::ExecuteSQL(QStringLiteral("SELECT VerNo FROM DBVersion"), rs, error);
    if (error == 0 && rs && rs->isOpen() && !rs->eof()) version = rs->Field(0).toFloat();
    SubSQLbas::CloseRecordset(rs);
}

QString ReadDBVersionText() {
    float version = 0;
    ReadDBVersion(version);
    const QString text = QString::number(static_cast<double>(version), 'g', 7);
    return version < 0 ? text : QLatin1Char(' ') + text;
}

}  // namespace SQLVerBas
