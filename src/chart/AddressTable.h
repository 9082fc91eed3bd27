#pragma once
// chart::addresses (reading side): table Address, the postal addresses of payees. The table has no entity column: an
// address number is unique across all entities. Columns are numbered from 0 (Address_No).
#include <QString>
#include <cstdint>
#include <vector>

#include "db/TableModule.h"

namespace chart::addresses {

db::TableModule& Module();

// Column 0..21 -> name; any other shows "invalid Index n for ADRFieldName$()" and gives "".
QString ADRFieldName(int number);
// True when the connection has a table Address.
bool ADRTableExists();
// Address addressNo: elements 1..14 of texts get Name..Misc4 (the array grows to 0..14 when smaller) and count the
// number of rows found; count 0 leaves the array as it was. Errors reach the caller.
void ADRSQLRead(int32_t addressNo, std::vector<QString>& texts, long& count);

// ---- writers and maintenance (PayeeWriters.cpp). texts holds Name..Misc4 at 1..14. True when the statements ran.
bool ADRSQLWrite(int32_t addressNo, const std::vector<QString>& texts);
bool ADRSQLExist(int32_t addressNo);
bool ADRSQLInsert(int32_t addressNo, const std::vector<QString>& texts);
bool ADRSQLUpdate(int32_t addressNo, const std::vector<QString>& texts);
bool ADRSQLDelete(int32_t addressNo);
int32_t MAXADRNo();
int32_t NextADRNo();
long ADRSQLCount();
// The names of columns 1..21 separated by ", ".
QString ADRColumnList();
void ADRSQLDropTable(const QString& database);
void ADRSQLBackup(const QString& targetDatabase, const QString& sourceDatabase, bool append);
// The addresses that the entity's payees use (the source database's payees).
void ADRSQLBackupEntity(int entity, const QString& targetDatabase, const QString& sourceDatabase, bool append);
QString ADRSQLBackupEntitySql(int entity, const QString& targetDatabase, const QString& sourceDatabase, bool append);

}  // namespace chart::addresses
