#pragma once
// chart::master_chart: table MCA, the master chart of accounts that all entities share (no entity column), read whole in
// MCA_No order by the master chart report and the listing of the database's tables.
#include <QString>
#include <cstdint>

#include "db/TableModule.h"

namespace chart::master_chart {

using platform::RecordSetPtr;

db::TableModule& Module();

// Column 1..6 -> name; any other shows "invalid Index n for MCAFieldName$()" and gives "".
QString MCAFieldName(int number);
QString MCASQLKey(int32_t lineNo);  // "MCA_No = n"

// The whole master chart into the caller's record set, by MCA_No.
void MCASQLRangeExist(RecordSetPtr& rs, bool& found);
// The current row, then the next; found False at the end. Errors reach the caller.
void MCASQLReadNext(RecordSetPtr& rs, int32_t& lineNo, int32_t& code, QString& name, int16_t& groupType,
                    int16_t& formatType, int16_t& taxCode, bool& found);
void MCASQLCloseRS(RecordSetPtr& rs);
// One line; a missing one reads as "" and zeros. Errors reach the caller.
void MCASQLRead(int32_t lineNo, int32_t& code, QString& name, int16_t& groupType, int16_t& formatType,
                int16_t& taxCode);
bool MCASQLExist(int32_t lineNo);
long MCARecordCount();

// ---- writers and maintenance (shared with the suite; ChartGroupsWriters.cpp). True when the statements ran.
bool MCASQLWrite(int32_t lineNo, int32_t code, const QString& name, int16_t groupType, int16_t formatType,
                 int16_t taxCode);
bool MCASQLAdd(int32_t lineNo, int32_t code, const QString& name, int16_t groupType, int16_t formatType,
               int16_t taxCode);
bool MCASQLUpdate(int32_t lineNo, int32_t code, const QString& name, int16_t groupType, int16_t formatType,
                  int16_t taxCode);
bool MCASQLDelete(int32_t lineNo);
void MCASQLDropTable(const QString& database);
// The whole table into another database (no entity condition).
void MCASQLBackup(const QString& targetDatabase, const QString& sourceDatabase, bool append);

}  // namespace chart::master_chart
