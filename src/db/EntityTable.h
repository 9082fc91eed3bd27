#pragma once
// db::entity: the Entity table (one row per set of books) and the only code that builds SQL text for it. Built
// on the table-module pattern (db/TableModule.h); the members take the entity number as an argument.
//
// Columns are addressed by number: 1..20 and 31..83 (20 is the stem "User_Amt" of User_Amt0..10; 21..30 have no
// name). The full entity read fills the option cells of GLOBAL.ICommon and the entity globals.
#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "app/CommonArea.h"
#include "db/TableModule.h"

namespace db::entity {

using CommonCells = std::array<int16_t, kCommonCells>;
using UserAmounts = std::array<double, 11>;

// Column numbers used by callers.
enum EntityColumn : int {
    kEntityNo = 1, kEntityName = 2, kEntityType = 3, kLastAccessed = 4, kLastYearAccessed = 5, kEntityPassword = 6,
    kFirstName = 7, kSpouse = 8, kLastName = 9, kCalendar = 10, kActiveMonth = 11, kStartMonth = 12,
    kEndMonth = 13, kStatus = 14, kOutputMode = 15, kLogon = 16, kTimeLog = 17, kOperator = 18,
    kPreparedBy = 19, kUserAmt = 20, kOptSys = 31, kOptClosedMonths = 35, kLastTransCat = 36, kJournal = 37,
    kUnrealGainActNo = 42, kLastEvalDate = 45, kRptOptISPercentNo = 55, kRptOptBSPercentNo = 56, kRptOptInv = 60, kRptTransEntryStatus = 64, kMNT = 70,
    kBottomMargin = 71, kDataVersion = 72, kYearList = 73, kDeleted = 74, kDeletedDate = 75, kEntityAbbr = 76,
    kOptClosedYear = 77, kLogonUser = 78, kRptOptAlloc = 79, kRptOptAlloc2 = 80, kRptOptAllocPercentNo = 81,
    kRptOptROI = 82, kRptOptROIPercentNo = 83
};

// The read's and the updates' arguments (EntityRow), in that order.
struct EntityRow {
    int16_t entityNo = 0;  // in only
    QString Entity_Name;
    int16_t Entity_Type = 0;
    QString Calendar;
    QString MNT;
    int16_t Last_Accessed = 0;  // packed date word
    int16_t Active_Month = 0;
    QString Entity_Password;
    QString First_Name;
    QString Spouse;
    QString Last_Name;
    int16_t Start_Month = 0;
    int16_t End_Month = 0;
    int16_t Output_Mode = 0;
    int16_t Logon = 0;
    QString Data_Version;
    QString Time_Log;
    QString Operator;
    QString Prepared_By;
    int16_t Status = 0;
    int16_t Last_Year_Accessed = 0;
};

// ---- the module (column names, key clause, record-set wrappers)
db::TableModule& Module();
QString USRFieldName(int number);
QString USRSQLWhereKey(long entityNo);
void USRSQLOpenRead();
void USRSQLCloseRead();
void USRSQLOpenUpdate();
void USRSQLCloseUpdate();

// ---- the entity read and the writes that mirror it
// Reads row.entityNo. Every read fills the outputs and userAmt; a full read also the option cells and globals.
void USRSQLRead(EntityRow& row, CommonCells& common, UserAmounts& userAmt, bool fullRead);
void USRSQLUpdate(const EntityRow& row, const CommonCells& common, const UserAmounts& userAmt);
void USRSQLWrite(const EntityRow& row, const CommonCells& common, const UserAmounts& userAmt);
void USRSQLAdd(int16_t entityNo, const QString& name);
void USRSQLUpdateWorkState(int16_t entityNo, int16_t lastAccessed, int16_t activeMonth, int16_t startMonth,
                           int16_t endMonth, int16_t outputMode, int16_t logon, const QString& dataVersion,
                           int16_t lastYearAccessed, const CommonCells& common);
// Stored passwords that are empty or only "?" stand for "no password" (the scramble of eight underscores).
QString NormalizeEntityPassword(const QString& stored);
// -12..12 stay; above 12 gives -1; below -12 gives 0.
int16_t NormalizeClosedMonths(int16_t value);

// ---- option words and single columns
void SetEntityOption(int16_t entityNo, int column, int16_t value);
// Several option words in one UPDATE: all of them are written or none. False when the statement failed (its box
// names the columns and says that none of them was written).
bool SetEntityOptions(int16_t entityNo, const std::vector<std::pair<int, int16_t>>& columnValues);
void GetEntityOption(int16_t entityNo, int column, int16_t& value);
void SetEntityText(int16_t entityNo, int column, const QString& text);
void GetEntityText(int16_t entityNo, int column, QString& text);
void SetEntityDate(int16_t entityNo, int column, int16_t dateWord);
void SetUserAmt(int16_t entityNo, int index, double amount);
void SetLastEvalDate(int16_t entityNo, int16_t dateWord);
void GetUnrealGainActNo(int16_t entityNo, int32_t& accountNo);

// ---- look-ups by entity number
bool USRSQLRecordExist(int16_t entityNo);
QString GetEntityName(int16_t entityNo);
QString GetEntityCalendar(int16_t entityNo);
void GetEntityAbbrAndName(int16_t entityNo, QString& abbr, QString& name);
QString EntityAbbrOrName(const QString& abbr, const QString& name);
void GetEntityDeletedInfo(int16_t entityNo, bool& deleted, QDate& deletedDate, QString& name, QString& abbr);
int16_t GetEntityLogon(int16_t entityNo, bool fromLock);
bool USRSQLIsInUse(int16_t entityNo);
void GetEntityYearList(int16_t entityNo, QString& yearList, const QString& database = QString());
void GetEntityYearInfo(int16_t entityNo, QString& name, int16_t& lastYearAccessed, QString& yearList);

struct OpenEntityRow {
    QString name;
    int16_t entityType = 0;
    int16_t lastYearAccessed = 0;
    int16_t logon = 0;
    QDate lastAccessed;
    int16_t passwordSet = 0;
    QString yearList;
    bool deleted = false;
    QDate deletedDate;
    QString logonUser;
};
void GetOpenEntityRow(int16_t entityNo, OpenEntityRow& row);
// The next row of those the module record set holds (entity 0: the first). Moving past the last row fails with
// the member's box.
void USRSQLReadNextRow(int16_t& entityNo, OpenEntityRow& row);

// ---- look-ups by name and abbreviation
int32_t GetEntityNo(const QString& name, const QString& database = QString());
bool EntityNameExists(const QString& name);
int32_t GetEntityNoByAbbr(const QString& abbr);

// ---- counts and lists
int32_t GetEntityCount();
int16_t GetNumberOfEntities();
int32_t MAXNo(const QString& database = QString());
int16_t USRSQLNextNo();
std::vector<int16_t> GetEntityNos(const QString& database = QString());
// listText: entity numbers separated by commas (may be empty); only whole numbers are taken from it.
std::vector<int16_t> GetEntityNosMatching(const QString& pattern, int32_t& count, const QString& database,
                                          const QString& listText);
void FindMissingEntityNos(const std::vector<int16_t>& numbers, int count, std::vector<int16_t>& missing,
                          int& missingCount);
void GetEntityNamesAndIds(std::vector<int16_t>& numbers, QStringList& names, std::vector<bool>& deleted,
                          int& count);

// ---- year lists (latest year first: "2008|2007|2006")
void SetEntityYearList(int16_t entityNo, const QString& yearList);
void AddYearToEntityYearList(int16_t entityNo, int16_t year);
QString InsertYearInList(const QString& yearList, const QString& yearText);
bool EntityHasYear(int16_t entityNo, const QString& yearText);
bool YearInCurrentEntityList(const QString& yearText);
std::vector<int16_t> YearsOfEntityRow(const db::RecordSetPtr& rs);
std::vector<int16_t> YearListToArrayReversed(const QString& yearList);

// ---- deleted mark and in-use state
void SetEntityDeleted(int16_t entityNo, bool deleted, const QDate& date);
void SetEntityLogon(int16_t entityNo, int16_t inUseCode, bool lock);

}  // namespace db::entity
