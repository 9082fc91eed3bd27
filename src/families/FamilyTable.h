#pragma once
// families::family: the Family table (family numbers, names and the time of their last change), the system family
// "(All Entities)", and the schema steps of the table.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "platform/RecordSet.h"

namespace families::family {

using platform::RecordSetPtr;

inline const QString kAllEntitiesFamily = QStringLiteral("(All Entities)");

struct FamilyRow {
    int16_t Family_No = 0;
    QString Family_Name;  // trimmed
};

// 1 Family_No, 2 Family_Name, 3 Family_Last_Modified; another index shows "invalid Index" and gives "".
QString FamilyFieldName(int index);

// ---- readers
// Every family in database order: names as stored (NULL as ""), numbers beside them.
void FamilyListRead(QStringList& names, std::vector<int16_t>& numbers);
QStringList FamilyNamesRead();
// The latest Family_Last_Modified of any family (count 0 and a null date-time when there is no family).
int32_t FamilyNewestModified(QDateTime& newest);
// The earliest Family_Last_Modified as text ("" and count 0 when there is no family).
QString FamilyOldestModified(int32_t& count);
// Number of the family with that name (compared as given); 0 when there is none.
int16_t FamilyNoByName(const QString& name);
int16_t AllEntitiesFamilyNo();
// Every family by number into the caller's record set; read with FamilySQLRangeRead, close with FamilySQLClose.
void FamilySQLRangeExist(RecordSetPtr& rs, bool& found);
void FamilySQLRangeRead(RecordSetPtr& rs, int16_t& familyNo, QString& name, bool& found);
void FamilySQLClose(RecordSetPtr& rs);
// The trimmed name of family n ("" when there is none).
QString FamilySQLRead(int16_t familyNo);
bool FamilySQLExist(int16_t familyNo);
int16_t FamilyMaxNo();
int16_t FamilyNextNo();

// ---- writers
void FamilySQLSave(int16_t familyNo, const QString& name);
void FamilySQLUpdate(int16_t familyNo, const QString& name);
void FamilySQLAdd(int16_t familyNo, const QString& name);
void FamilySQLDelete(int16_t familyNo);
void FamilySQLDeleteAll(const QString& database = QString());
void FamilySQLDropTable(const QString& database = QString());
void FamilySQLBackup(const QString& targetDatabase, const QString& sourceDatabase, bool append);

enum FamilyStatus { kFamilyDone = 0, kFamilyNameTaken = 1, kFamilyFailed = 2 };
// Adds a family by name; a name another family already has is refused (kFamilyNameTaken, nothing written), a blank
// name too (kFamilyFailed).
int FamilyInsertName(const QString& name, int16_t& familyNo);
// Renames family n; a name another family already has is refused (kFamilyNameTaken, nothing written), a blank name
// too (kFamilyFailed).
int FamilyRename(int16_t familyNo, const QString& name);
// Deletes the family with its memberships and ownership rows, all or nothing.
void FamilySQLDeleteFamily(int16_t familyNo);

// ---- refresh searches (on a read-only connection of their own)
std::vector<int16_t> FamilyNewSearch(const std::vector<int16_t>& known);
std::vector<int16_t> FamilyModificationSearch(const QDateTime& since, const std::vector<int16_t>& known);
std::vector<int16_t> FamilyDeleteSearch(const std::vector<int16_t>& known);

// ---- schema
bool FamilyTableExists(const QString& database = QString());
void FamilySQLCreateTable();
// Family 1 "(All Entities)" with every existing entity as a member.
void FamilyAddAllEntities();
inline void FamilyCreateAllEntities() { FamilyAddAllEntities(); }
// Family_Name becomes varchar(255).
void FamilySQLWidenFamilyName();
inline void FamilyAlterNameColumn() { FamilySQLWidenFamilyName(); }
void FamilySQLTrimFamilyName();
inline void FamilyTrimNames() { FamilySQLTrimFamilyName(); }
// Numbers the families 1..n in the order of their old numbers and carries memberships and ownership rows along.
void FamilySQLRenumber();
inline void FamilyKeyFix() { FamilySQLRenumber(); }
void FamilySQLAddLastModified();
inline void FamilyAddLastModified() { FamilySQLAddLastModified(); }

}  // namespace families::family
