#pragma once
// db::auto_rpt_set and db::auto_rpt: the automatic report sets (one row per set: title, print-to code, file name)
// and their reports (which report, months, status, payee, account, qualifier), per entity. Single-row members address
// the current entity (GLOBAL.IEntityNo).
#include <QString>
#include <cstdint>

#include "db/TableModule.h"

namespace db::auto_rpt_set {

struct AutoRptSetRow {
    int16_t reportSet = 0;
    QString title;
    int16_t printTo = 0;
    QString fileName;
};

db::TableModule& Module();
QString AutoRptSetFieldName(int number);
void AutoRptSetSQLOpenRead();
void AutoRptSetSQLCloseRead();
void AutoRptSetSQLOpenUpdate();
void AutoRptSetSQLCloseUpdate();
QString AutoRptSetSQLWhereKey(long entity, int16_t reportSet);
bool AutoRptSetSQLRecordExist(int16_t reportSet);
void AutoRptSetSQLRead(int16_t reportSet, QString& title, int16_t& printTo, QString& fileName);
void AutoRptSetSQLWrite(int16_t reportSet, const QString& title, int16_t printTo, const QString& fileName);
void AutoRptSetSQLAdd(int16_t reportSet, const QString& title, int16_t printTo, const QString& fileName);
void AutoRptSetSQLUpdate(int16_t reportSet, const QString& title, int16_t printTo, const QString& fileName);
void AutoRptSetSQLDelete(int16_t reportSet);
void AutoRptSetSQLDeleteEntity(long entity, const QString& database);
void AutoRptSetSQLDropTable(const QString& database);
void AutoRptSetSQLBackupEntity(long entity, const QString& targetDatabase, const QString& sourceDatabase, bool append);
bool AutoRptSetSQLRestoreEntity(long targetEntity, const QString& backupFile, long backupEntity);
void AutoRptSetSQLCopyEntity(long sourceEntity, long targetEntity);
void AutoRptSetSQLAddPrimaryKey();
// Statement texts of the add and the update (for the members above).
QString AutoRptSetAddSql(int16_t reportSet, const QString& title, int16_t printTo, const QString& fileName);
QString AutoRptSetUpdateSql(int16_t reportSet, const QString& title, int16_t printTo, const QString& fileName);

}  // namespace db::auto_rpt_set

namespace db::auto_rpt {

struct AutoRptRow {
    int16_t reportSet = 0;
    int16_t reportNo = 0;
    int16_t reportGroup = 0;
    int16_t reportMenu = 0;
    int16_t reportMonth = 0;
    int16_t monthFrom = 0;
    int16_t monthTo = 0;
    int16_t status = 0;   // 0 to 15; another stored value reads as 2
    int16_t payNo = 0;
    int16_t accountNo = 0;
    QString qualifier;
    bool exclude = false;
};

db::TableModule& Module();
QString AutoRptFieldName(int number);
void AutoRptSQLOpenRead();
void AutoRptSQLCloseRead();
void AutoRptSQLOpenUpdate();
void AutoRptSQLCloseUpdate();
QString AutoRptSQLWhereKey(long entity, int16_t reportSet, int16_t reportNo);
bool AutoRptSQLRecordExist(int16_t reportSet, int16_t reportNo);
// Fills every field after the key; a key no row has gives zeros and "".
void AutoRptSQLRead(AutoRptRow& row);
void AutoRptSQLWrite(const AutoRptRow& row);
void AutoRptSQLAdd(const AutoRptRow& row);
void AutoRptSQLUpdate(const AutoRptRow& row);
void AutoRptSQLDelete(int16_t reportSet, int16_t reportNo);
void AutoRptSQLDeleteEntity(long entity, const QString& database);
void AutoRptSQLDropTable(const QString& database);
void AutoRptSQLBackupEntity(long entity, const QString& targetDatabase, const QString& sourceDatabase, bool append);
bool AutoRptSQLRestoreEntity(long targetEntity, const QString& backupFile, long backupEntity);
void AutoRptSQLCopyEntity(long sourceEntity, long targetEntity);
void AutoRptSQLAddPrimaryKey();
QString AutoRptAddSql(const AutoRptRow& row);
QString AutoRptUpdateSql(const AutoRptRow& row);

}  // namespace db::auto_rpt
