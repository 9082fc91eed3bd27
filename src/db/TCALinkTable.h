#pragma once
// Links between the transactions of one entity and year. A row joins a "to" and a "from" transaction,
// each side optionally narrowed to one distribution line; a side without a line (NULL) is the whole transaction.
#include <QString>
#include <cstdint>
#include <vector>

#include "db/TableModule.h"

namespace db::tca_link {

db::TableModule& Module();
QString TCALinkFieldName(int number);
void TCALinkSQLOpenRead();
void TCALinkSQLCloseRead();
void TCALinkSQLOpenUpdate();
void TCALinkSQLCloseUpdate();

// The CREATE TABLE statement for a back-end ("ACCESS", "MYSQL", "MSSQL"): the schema file's table in that
// back-end's form.
QString TCALinkCreateSql(const QString& dbType);
void TCALinkSQLCreateTable();

// A line of -1 means the side has no line. Adds a link of the current entity.
QString TCALinkAddLinkSql(int16_t year, int32_t toTrans, int32_t fromTrans, int16_t toLine, int16_t fromLine);
void TCALinkSQLAddLink(int16_t year, int32_t toTrans, int32_t fromTrans, int16_t toLine, int16_t fromLine);
// Deletes the links A to B and B to A of the current entity and year.
void TCALinkSQLDeleteLink(int16_t year, int32_t transA, int32_t transB);
// The transaction linked to t as a whole; 0 when none, -1 after an error. Held in 32 bits (transaction numbers are).
int32_t TCALinkSQLReadLink(int16_t entity, int16_t year, int32_t trans);
void TCALinkSQLReadDistLink(int16_t entity, int16_t year, int32_t trans, int32_t& otherTrans, int16_t& otherLine,
                            bool& found);
// The line links of t: the other transaction and t's own line, sorted by line.
void TCALinkSQLReadDistLinks(int16_t entity, int16_t year, int32_t trans, std::vector<int32_t>& otherTrans,
                             std::vector<int16_t>& lines, int16_t& count);
void TCALinkSQLIncrementLineNo(int16_t entity, int16_t year, int32_t trans);
void TCALinkSQLChangeLineNo(int16_t entity, int16_t year, int32_t trans, int16_t oldLine, int16_t newLine);
void TCALinkSQLShiftLineNo(int16_t entity, int16_t year, int32_t trans, int16_t firstLine, int16_t amount);
void TCALinkSortByLine(std::vector<int32_t>& otherTrans, std::vector<int16_t>& lines, int low, int high);
int TCALinkPartitionByLine(std::vector<int32_t>& otherTrans, std::vector<int16_t>& lines, int low, int high);

void TCALinkSQLDeleteEntity(long entity, const QString& database);
void TCALinkSQLBackupEntity(long entity, const QString& targetDatabase, const QString& sourceDatabase, bool append);
bool TCALinkSQLRestoreEntity(long targetEntity, const QString& backupFile, long backupEntity);
// Copies row by row (NULL lines stay NULL).
void TCALinkSQLCopyEntity(long sourceEntity, long targetEntity);

}  // namespace db::tca_link
