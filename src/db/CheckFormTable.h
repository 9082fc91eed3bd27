#pragma once
// db::check_form: the check layouts (table Check_Form), per entity: a description, a settings word, a payee, the form's
// size and where each item of a check is printed. Single-row members address the current entity (GLOBAL.IEntityNo);
// their argument order is form number, then ChkInv.
#include <QString>
#include <array>
#include <cstdint>

#include "db/TableModule.h"

namespace db::check_form {

// CheckLayout[j][k], j = 1 (row, or the top margin for k = 11) and 2 (column, or the left margin), k = 0 to 11; the
// element (j, k) is column 2k + j + 6. Index 0 of the first dimension is unused.
using CheckLayout = std::array<std::array<int16_t, 12>, 3>;

struct CheckLayoutRow {
    int16_t formNo = 0;
    int16_t chkInv = 0;
    QString description;
    int16_t settings = 0;
    int32_t payNo = 0;
    CheckLayout layout{};
};

db::TableModule& Module();
QString CHKFieldName(int number);
void CHKSQLOpenRead();
void CHKSQLCloseRead();
void CHKSQLOpenUpdate();
void CHKSQLCloseUpdate();
QString CHKSQLWhereKey(long entity, int16_t chkInv, int16_t formNo);
bool CHKSQLRecordExist(int16_t formNo, int16_t chkInv);
void CHKSQLRead(int16_t formNo, int16_t chkInv, QString& description, int16_t& settings, int32_t& payNo,
                CheckLayout& layout);
void CHKSQLWrite(int16_t formNo, int16_t chkInv, const QString& description, int16_t settings, int32_t payNo,
                 const CheckLayout& layout);
void CHKSQLAdd(int16_t formNo, int16_t chkInv, const QString& description, int16_t settings, int32_t payNo,
               const CheckLayout& layout);
void CHKSQLUpdate(int16_t formNo, int16_t chkInv, const QString& description, int16_t settings, int32_t payNo,
                  const CheckLayout& layout);
void CHKSQLDelete(int16_t formNo, int16_t chkInv);
// The number of the entity's layouts.
int32_t CHKSQLFormCount(long entity);
void CHKSQLDeleteEntity(long entity, const QString& database);
void CHKSQLDropTable(const QString& database);
void CHKSQLBackupEntity(long entity, const QString& targetDatabase, const QString& sourceDatabase, bool append);
bool CHKSQLRestoreEntity(long targetEntity, const QString& backupFile, long backupEntity);
void CHKSQLCopyEntity(long sourceEntity, long targetEntity);
void CHKSQLAddPrimaryKey();
QString CHKAddSql(int16_t formNo, int16_t chkInv, const QString& description, int16_t settings, int32_t payNo,
                  const CheckLayout& layout);
QString CHKUpdateSql(int16_t formNo, int16_t chkInv, const QString& description, int16_t settings, int32_t payNo,
                     const CheckLayout& layout);

}  // namespace db::check_form
