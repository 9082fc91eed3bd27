#pragma once
// The entity header of the legacy record layer: the fields of the current entity's Entity row that the report
// framework reads on every change of entity, written back through the Entity table, and the month-length text of a
// fiscal calendar.
#include <QString>
#include <cstdint>

#include "db/FileErrorBox.h"

namespace ledger::legacy::entity_header {

extern db::LegacyFileStatus Status;  // file 11

// The header record in the positions of the per-file interface (12 and 14 to 19 are not filled).
struct EntityHeaderRecord {
    QString name;          // 1
    QString mnt;           // 2 month-length text
    QString calendar;      // 3
    int16_t lastAccessed = 0;  // 4 date word
    int16_t activeMonth = 0;   // 5
    QString password;      // 6 as the Entity table gives it
    QString firstName;     // 7
    QString spouse;        // 8
    QString lastName;      // 9
    int16_t startMonth = 0;  // 10
    int16_t endMonth = 0;    // 11
    QString field13;       // 13: 11 blanks after a read
    int16_t outputMode = 0;  // 20
    int16_t logon = 0;       // 21
    QString dataVersion;   // 22
    QString timeLog;       // 23
    QString operatorName;  // 24
    QString preparedBy;    // 25
    int16_t status = 0;    // 26
};

// The entity IEntityNo without (ReadEntityHeader) or with the option cells of ICommon. Both put Entity_Type into
// settings word 50 and User_Amt0..10 into dUserAmt.
void ReadEntityHeader(EntityHeaderRecord& record);
void ReadEntityWithOptions(EntityHeaderRecord& record);
void ReadEntityWithOptions2(EntityHeaderRecord& record);
// Writes the header of IEntityNo (adding the row when missing), with settings word 50 as Entity_Type and the
// calendar's year as the last year accessed.
void WriteEntityRecord(const EntityHeaderRecord& record);
// 12 characters whose codes are the day counts of the fiscal months of the calendar (February of its own year).
QString MonthLengthString(const QString& calendar);

}  // namespace ledger::legacy::entity_header
