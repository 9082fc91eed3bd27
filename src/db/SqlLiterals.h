#pragma once
// db: SQL literals, back-end dependent statement pieces, typed field readers and small shared routines.
// Every value written into a statement goes through these builders. They are complete on every back-end: a text
// is written between apostrophes with each apostrophe doubled, and the MariaDB session runs with
// NO_BACKSLASH_ESCAPES, so no text can end its literal early. Numbers are always written in the C locale.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <vector>

#include "platform/RecordSet.h"

namespace db {

using platform::RecordSetPtr;

// ---- literal builders
QString QuoteSqlText(const QString& text);
QString SqlAssign(const QString& column, const QString& value);
QString QuoteSqlInt(int16_t value);
QString QuoteSqlLong(int32_t value);
QString QuoteSqlDouble(double value);
QString SqlBool(int value);
QString QuoteSqlBool(int value);
QString SqlPackedDate(int16_t dateWord);
QString QuoteSqlPackedDate(int16_t dateWord);
// A null date (the zero date) and dates that cannot be formatted give "1801-01-01".
QString SqlDateText(const QDate& date);
QString QuoteSqlDate(const QDate& date);
// 'YYYY-MM-DD HH:MM:SS' on every back-end (the SQLite books keep date-times as text).
QString SqlDateTimeLiteral(const QDateTime& value);
// A stored value (as a record set gives it) as the literal of a statement: NULL, a number, a date, or quoted text.
QString VariantLiteral(const QVariant& value);
QString SqlQualifiedName(const QString& database, const QString& table);
// The name of a table's primary key constraint: SQL Server wants constraint names unique in the whole database
// ("PK_" and the table), the other back-ends keep "PrimaryKey" for every table.
QString PrimaryKeyName(const QString& table);
// A table read for a new number inside a transaction: on SQL Server with the hints that keep the rows and the range
// read locked until the end of the transaction ("Accounts WITH (UPDLOCK, HOLDLOCK)"); elsewhere the table alone
// (MariaDB locks with " FOR UPDATE" after the statement, SQLite holds the whole file from the BEGIN).
QString LockedTableForNumbering(const QString& table);
QString StripMdbExtension(const QString& text);
QString SqlDBPath(const QString& path);
QString SqlConcat(const QString& first, const QString& second);
QString SelectIntoTableSql(const QString& newTable);
QString CopyTableSql(const QString& table, const QString& targetDatabase, const QString& sourceDatabase,
                     bool append);
// The MSSQL box and an empty text; an empty text on every other back-end too: the rows are written to the file by
// the program (no server writes a file).
QString ExportTableSql(const QString& table, const QString& filePath);
QString JoinLongList(const std::vector<int32_t>& values, int count);
// GetDBType() when it is ACCESS, MYSQL or MSSQL; any other value shows "DBType:<value> not valid." /
// "Assume Access." and gives "ACCESS".
QString CheckedDBType();

// The general number text of a value: no thousands separators, "." as decimal separator, up to 15 significant
// digits, whatever the user's locale.
QString GeneralNumberText(double value);

// ---- packed date words (16-bit: year code x 512 + month x 32 + day; 0 = no date)
QDate PackedDateToDate(int16_t dateWord);   // null for 0 or an impossible word
int16_t DateToPackedDate(const QDate& date);  // 0 for a null date or one outside 1945..2043

// ---- field readers (the record set is positioned on the row to read). The zero date is a null QDate.
QString GetFieldText(const QString& column, const RecordSetPtr& rs);
int32_t GetFieldLong(const QString& column, const RecordSetPtr& rs);
double GetFieldDouble(const QString& column, const RecordSetPtr& rs);
QDate GetFieldDate(const QString& column, const RecordSetPtr& rs);
int16_t GetFieldPackedDate(const QString& column, const RecordSetPtr& rs);
// The same by a position of RecordSet::columnPositions (a reader's column list), without a look-up by name; a
// value that is not there or does not convert is read by name, with the box that reading shows.
int16_t PackedDateAt(const platform::RecordSetPtr& rs, int position, const QString& column);
QDate DateAt(const platform::RecordSetPtr& rs, int position, const QString& column);
int32_t FieldLongAt(const platform::RecordSetPtr& rs, int position, const QString& column);  // as GetFieldLong
QDate GetFieldDateNoCount(const QString& column, const RecordSetPtr& rs);
int16_t GetFieldPackedDateNoCount(const QString& column, const RecordSetPtr& rs);
void GetFieldVariant(const QString& column, const RecordSetPtr& rs, QVariant& value);
QString GetFieldTextNoCheck(const QString& column, const RecordSetPtr& rs);

// Where a value of the current row is: its table (the first the statement reads), the row's key numbers (entity,
// account, payee, transaction ..., year and month; a name column too), the column and what it holds, e.g. 'Entity,
// the row of Entity_No 2 "Tarrow Family Trust": Start_Month holds "abc"'. The boxes of a value that does not
// convert end with it.
QString FieldRowText(const RecordSetPtr& rs, const QString& column);

// ---- other routines
bool RSHasField(const RecordSetPtr& rs, const QString& column);
bool ParseBoolText(const QString& text);
bool BinarySearchInt(const std::vector<int16_t>& sorted, int16_t value, int low, int high);
bool BinarySearchStr(const QStringList& sorted, const QString& value, int low, int high);
int16_t TrnYearFromText(const QString& text);

// The value's date when it is one (a date, a date-time or a date text); null otherwise.
QDate DateOfValue(const QVariant& value);

}  // namespace db
