#pragma once
// chart::chart_groups: table COA, the headings of each entity's chart of accounts (classes, groups and categories) with their
// names, codes, format types and tax codes. COAIdx entries of types 1..3 name their heading by Group_No.
#include <QString>
#include <cstdint>

#include "db/TableModule.h"

namespace chart::chart_groups {

using platform::RecordSetPtr;

db::TableModule& Module();

// Column 1..7 -> name; any other shows "invalid Index n for GRPFieldName$()" and gives "".
QString GRPFieldName(int number);
QString GRPSQLKey(int entity, int32_t groupNo);       // "Entity_No = e AND Group_No = g"
QString GRPSQLCodeKey(int entity, int32_t code);      // "Entity_No = e AND Account_Code = c"

// All headings of the current entity into the caller's record set, by Group_No (by Account_Code for ...ByCode).
void GRPSQLRangeExist(RecordSetPtr& rs, bool& found);
void GRPSQLRangeExistByCode(RecordSetPtr& rs, bool& found);
// The current row, then the next; found False at the end (nothing else changes then). Errors reach the caller.
void GRPSQLReadNext(RecordSetPtr& rs, int32_t& groupNo, int32_t& code, QString& name, int16_t& groupType,
                    int16_t& formatType, int16_t& taxCode, bool& found);
void GRPSQLCloseRS(RecordSetPtr& rs);

// One heading; a missing one reads as code 0, "" and zeros. Errors reach the caller.
void GRPSQLRead(int32_t groupNo, int32_t& code, QString& name, int16_t& groupType, int16_t& formatType,
                int16_t& taxCode);
void GRPSQLUnpack(const RecordSetPtr& rs, int32_t& code, QString& name, int16_t& groupType, int16_t& formatType,
                  int16_t& taxCode);
QString GRPSQLReadName(int32_t groupNo);
void GRPSQLReadByCode(int32_t& code, QString& name, int16_t& groupType, int16_t& formatType, int16_t& taxCode,
                      int32_t& groupNo);
bool GRPSQLExist(int32_t groupNo);
bool GRPSQLCodeExist(int32_t code);
void GRPSQLAddPrimaryKey();

// ---- writers and maintenance (shared with the suite's chart editors; ChartGroupsWriters.cpp). Names are trimmed
// before they are written. True when the statements ran.

// bDataChanged := 1; a heading whose number exists is rewritten by its number, one whose code another heading has
// rewrites that heading (its number stays), any other is added.
bool GRPSQLWrite(int32_t groupNo, int32_t code, const QString& name, int16_t groupType, int16_t formatType,
                 int16_t taxCode);
bool GRPSQLAdd(int32_t groupNo, int32_t code, const QString& name, int16_t groupType, int16_t formatType,
               int16_t taxCode);
// Rewrites the heading that has the account code.
bool GRPSQLUpdate(int32_t groupNo, int32_t code, const QString& name, int16_t groupType, int16_t formatType,
                  int16_t taxCode);
// Rewrites the heading that has the group number.
bool GRPSQLUpdateByNumber(int32_t groupNo, int32_t code, const QString& name, int16_t groupType, int16_t formatType,
                          int16_t taxCode);
bool GRPSQLUpdateName(int32_t groupNo, const QString& name);
bool GRPSQLUpdateTaxCode(int32_t groupNo, int16_t taxCode);
bool GRPSQLUpdateFormat(int32_t groupNo, int16_t formatType);
// Group_No + 1 (up) or - 1 of every heading from the number on.
bool GRPSQLShiftGroupNo(int32_t groupNo, bool up);
bool GRPSQLOpenGroupNo(int32_t groupNo);
bool GRPSQLDelete(int32_t groupNo);
void GRPSQLDeleteEntity(int entity, const QString& database);
void GRPSQLDropTable(const QString& database);
void GRPSQLBackup(int entity, const QString& targetDatabase, const QString& sourceDatabase, bool append);
void GRPSQLCopyEntity(int fromEntity, int toEntity);
bool GRPSQLRestore(int toEntity, const QString& backupFile, int fromEntity);
// Names, format types and tax codes of the source entity's headings onto the target entity's headings of the same
// account code.
bool GRPSQLCopyFromTo(int fromEntity, int toEntity);
QString GRPSQLCopyFromToSql(int fromEntity, int toEntity);
// Makes (Entity_No, Account_Code) the key of COA, all or nothing.
bool GRPSQLChangePrimaryKey();

}  // namespace chart::chart_groups
