#pragma once
// families::entity_allocation: the EntityAllocation table (the percentage of an entity a family owns, by year and month,
// month 0 being the beginning of the year), the ownership rollover into a new year, and the table's schema steps.
#include <QString>
#include <array>
#include <cstdint>

#include "platform/RecordSet.h"

namespace families::entity_allocation {

using platform::RecordSetPtr;
using YearTexts = std::array<QString, 13>;  // 0 Begin, 1..12 January..December

// 1 Family_No, 2 Entity_No, 3 Yr, 4 Mth, 5 Allocation; another index shows "invalid Index".
QString EntityAllocFieldName(int index);
// "Family_No = f AND Entity_No = e AND Yr = 'y' AND Mth = m"
QString EntityAllocKeyWhere(int16_t familyNo, int16_t entityNo, const QString& year, int16_t month);

// The 13 values of a year as "25.5%" texts ("" when not set).
void EntityAllocSQLReadYear(int16_t familyNo, int16_t entityNo, const QString& year, YearTexts& texts);
void EntityAllocSQLRangeExist(int16_t familyNo, int16_t entityNo, RecordSetPtr& rs, bool& found);
void EntityAllocSQLRangeRead(RecordSetPtr& rs, int16_t& familyNo, int16_t& entityNo, QString& year, int16_t& month,
                             QString& allocation, bool& found);
void EntityAllocReadRow(const RecordSetPtr& rs, int16_t& entityNo, QString& year, int16_t& month,
                        QString& allocation);
void EntityAllocSQLClose(RecordSetPtr& rs);
void EntityAllocSQLRead(int16_t familyNo, int16_t entityNo, const QString& year, int16_t month,
                        QString& allocation);

// Writes one value ("" = not set) and stamps the membership and the family.
void EntityAllocSQLSave(int16_t familyNo, int16_t entityNo, const QString& year, int16_t month,
                        const QString& allocation);
bool EntityAllocSQLExist(int16_t familyNo, int16_t entityNo, const QString& year, int16_t month);
void EntityAllocSQLUpdate(int16_t familyNo, int16_t entityNo, const QString& year, int16_t month,
                          const QString& allocation);
void EntityAllocSQLAdd(int16_t familyNo, int16_t entityNo, const QString& year, int16_t month,
                       const QString& allocation);
void EntityAllocSQLDelete(int16_t familyNo, int16_t entityNo, const QString& year, int16_t month);
void EntityAllocSQLDeleteAll(const QString& database = QString());
void EntityAllocSQLBackup(const QString& targetDatabase, const QString& sourceDatabase, bool append);

// What a rollover did for one member: filled months (or overwrote them), or why it wrote nothing.
enum class RolloverOutcome {
    Updated,          // months of the year written from December of the year before
    NoYearBooks,      // the year is not in the entity's year list
    NoDecember,       // no value for December of the year before, or one outside 0 to 100
    AlreadySet,       // every month of the year holds a value, and overwrite was off
    Stopped,          // a statement failed (its box answered Abort or Ignore): the member's part is not whole
    Undone,           // written, then undone with the whole update when another member's part stopped
    Unanswered,       // written, but the server did not answer the update's commit: all of it or none stands
};

// Fills year Y from December of Y-1 (when -1 < value < 101): the months of Y without a value, or with overwrite
// every month of Y. Only for a year in the entity's year list. A failed look-up or write is Stopped, never taken
// for a reason to skip: the caller (inside its transaction) undoes the member's statements with the rest.
RolloverOutcome RolloverAllocation(int16_t familyNo, int16_t entityNo, const QString& year, bool overwrite);

QString EntityAllocListingSQL();
void EntityAllocSQLRenumberFamily(int16_t oldFamilyNo, int16_t newFamilyNo);

// ---- schema
bool EntityAllocTableExists(const QString& database = QString());
void EntityAllocSQLCreateTable();
void EntityAllocSQLDropTable(const QString& database = QString());
void EntityAllocSQLAddPrimaryKey();
inline void EntityAllocAddPrimaryKey() { EntityAllocSQLAddPrimaryKey(); }
// Allocation becomes decimal(14,10).
void EntityAllocSQLAlterAllocation();

}  // namespace families::entity_allocation
