#pragma once
// db::entity (part): the entity abbreviation saves, the closed period, the sample-data questions and the schema
// steps of the Entity table that the start-up upgrade applies.
#include <QString>
#include <cstdint>

namespace db::entity {

inline const QString kSampleEntityName = QStringLiteral("Hollis & Mae Tarrow");

void SetEntityAbbr(int16_t entityNo, const QString& abbreviation);
// 0 saved, 1 refused (another entity has the abbreviation), 2 failed; refused and failed change nothing.
uint8_t UpdateEntityAbbrChecked(int16_t entityNo, const QString& abbreviation);
void SetClosedMonthYear(int16_t entityNo, int16_t closedMonths, int16_t closedYear);
void GetClosedMonthYear(int16_t entityNo, int16_t& closedMonths, int16_t& closedYear);
bool isSampleDataExist();
bool isShowWelcome();
QString GetSampleDataYear();

// True when the Entity table can be read on the live connection.
bool USRSQLTableExists();
// Schema steps. Each first tests whether its change is already there and then does nothing.
void USRSQLWidenEntityAbbr();
void USRSQLTrimEntityAbbr();
void USRSQLAddClosedYearColumn();
void USRSQLClosedMonthsToInteger();
void USRSQLAddLogonUserColumn();
void USRSQLAddReportOptionColumns();
void USRSQLAddDeletedDateColumn();

}  // namespace db::entity
