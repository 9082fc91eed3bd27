// db::entity: option words, single columns, look-ups, lists and year lists of the Entity table.
#include <QRegularExpression>

#include "db/EntityPassword.h"
#include "db/EntityTable.h"
#include "db/YearList.h"
#include "db/EntityTableInternal.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "families/EntityServices.h"
#include "platform/NumberFormat.h"
#include "users/UserProfiles.h"

namespace db::entity {

using db::ExecuteSQL;
using db::GetFieldLong;
using db::GetFieldText;
using db::RecordSetPtr;
using db::SqlAssign;

namespace {

// Fetches the full row, so members that want different fields can share it; each appends its key
// condition from USRSQLWhereKey.
const QString kWholeRow = QStringLiteral("SELECT *  FROM Entity WHERE ");
const QString kSeparator = QStringLiteral("|");

// One record set serves the whole Entity module. The queries here go through it, so rows that a
// member leaves open for its caller last only until another member queries.
RecordSetPtr& rs() { return Module().rs; }

// Leaves the rows in rs() and hands back the error code. The reading members that run as steps
// check the record set with requireResult afterwards instead of using this code.
long run(const QString& sql) {
    long error = 0;
    ExecuteSQL(sql, rs(), error, false);
    return error;
}

// The pointer and the open state are tested before the count is asked for, so a query that left no
// usable set gives false rather than a call through a null pointer.
bool hasRow() { return rs() && rs()->isOpen() && rs()->RecordCount() > 0; }

// Adds the column number to the entity's key line; callers append the value they were handling, so
// a message tells both the field and what was being stored in it.
QString fieldKey(long entityNo, int column) {
    return entityKeyLine(entityNo) + QStringLiteral(" for field#:") + platform::SignedNumberText(column);
}

// Puts a space where a negative amount has its minus sign: -5 keeps its text as it is, while 5 and
// 0 get a leading space.
QString signedAmount(double value) {
    const QString text = db::GeneralNumberText(value);
    return value < 0 ? text : QStringLiteral(" ") + text;
}

// UPDATE Entity SET <assignments> WHERE key, as one trapped member.
void updateMember(long entityNo, const QString& assignments, const QString& keyLine,
                  const QString& title = QStringLiteral("SQL Update Error")) {
    runMember(false, title, keyLine, [&](platform::StepRunner& runner) {
        // The assignments go into the statement as they stand, so callers must pass finished SQL:
        // values already written as literals, and several columns already joined by commas.
        const QString sql = QStringLiteral("UPDATE Entity SET ") + assignments + QStringLiteral(" WHERE ") +
                            USRSQLWhereKey(entityNo);
        runner.step([&] { run(sql); });
    });
}

// A whole number of 16 bits from a field value; anything else fails as the data-access layer did.
int16_t wordOfValue(const QVariant& value) {
    // An empty result means that the value cannot be read as a number; it becomes error 13 here
    // and so ends the step that asked for it.
    const std::optional<double> number = platform::NumberOfValue(value);
    if (!number) throw platform::RuntimeError(13, QStringLiteral("Type mismatch"));
    const double d = *number;
    const double rounded = platform::RoundHalfAway(d, 0);
    // The range is tested after rounding, so 32767.4 becomes 32767 and fits, while 40000 raises
    // Overflow instead of wrapping in the cast below.
    if (rounded < -32768 || rounded > 32767) throw platform::RuntimeError(6, QStringLiteral("Overflow"));
    return static_cast<int16_t>(rounded);
}

QStringList splitYears(const QString& yearList) { return YearListElements(yearList); }

// Collects Entity_No from every row of the shared record set, in the order of the query. A value
// that does not convert throws, so a caller that assigns the result keeps its own vector unchanged
// rather than half filled.
std::vector<int16_t> readEntityNumbers() {
    std::vector<int16_t> out;
    requireResult(rs());
    // An empty set has no first row to move to, so it returns before MoveFirst.
    if (rs()->RecordCount() == 0) return out;
    rs()->MoveFirst();
    while (!rs()->eof()) {
        out.push_back(wordOfValue(rs()->Field(QStringLiteral("Entity_No"))));
        rs()->MoveNext();
    }
    return out;
}

}  // namespace

// ---- option words and single columns

void SetEntityOption(int16_t entityNo, int column, int16_t value) {
    // The key line repeats the field number and the amount, so a failed save can be told apart
    // from one of another option of the same entity.
    updateMember(entityNo, SqlAssign(USRFieldName(column), QString::number(value)),
                 fieldKey(entityNo, column) + QStringLiteral(" for amount:") + platform::SignedNumberText(value));
}

// Saves several options with one UPDATE, so they are stored together or not at all. The pairs {5,
// 1} and {8, 0} give two assignments joined by a comma, and "5,8" in the key line.
bool SetEntityOptions(int16_t entityNo, const std::vector<std::pair<int, int16_t>>& columnValues) {
    // No options would leave nothing after SET, which is not valid SQL, so an empty list counts as
    // saved without running a statement.
    if (columnValues.empty()) return true;
    QStringList assignments, columns;
    for (const auto& [column, value] : columnValues) {
        assignments << SqlAssign(USRFieldName(column), QString::number(value));
        columns << QString::number(column);
    }
    bool written = false;
    runMember(false, QStringLiteral("SQL Update Error"),
              entityKeyLine(entityNo) + QStringLiteral(" for fields#:") + columns.join(QStringLiteral(",")) +
                  QStringLiteral("\r\nNone of these options was saved."),
              [&](platform::StepRunner& runner) {
                  const QString sql = QStringLiteral("UPDATE Entity SET ") + assignments.join(QStringLiteral(", ")) +
                                      QStringLiteral(" WHERE ") + USRSQLWhereKey(entityNo);
                  // The outcome of the step is the member's answer: written stays false unless the
                  // step reports success, and that is how the caller learns whether the options
                  // were saved.
                  written = runner.step([&] { db::ExecuteSQLTrapped(sql, rs()); });
              });
    return written;
}

void GetEntityOption(int16_t entityNo, int column, int16_t& value) {
    // Zeroed before the read, so a missing row or a failed step gives 0 and not the caller's old
    // value. The key line is built after this and therefore shows that zero.
    value = 0;
    runMember(true, QStringLiteral("SQL Record Read Error"),
              fieldKey(entityNo, column) + QStringLiteral(" for amount:") + platform::SignedNumberText(value),
              [&](platform::StepRunner& runner) {
                  runner.step([&] { run(kWholeRow + USRSQLWhereKey(entityNo)); });
                  runner.step([&] {
                      requireResult(rs());
                      if (rs()->RecordCount() == 0) return;
                      QVariant field;
                      db::GetFieldVariant(USRFieldName(column), rs(), field);
                      // A field that is no number raises error 13 and one beyond 16 bits raises
                      // error 6; both are thrown before the assignment, so value is still 0.
                      value = wordOfValue(field);
                  });
              });
}

void SetEntityText(int16_t entityNo, int column, const QString& text) {
    // The text is handed on as given, blanks included, unlike the year list, which
    // SetEntityYearList trims first.
    updateMember(entityNo, SqlAssign(USRFieldName(column), text),
                 fieldKey(entityNo, column) + QStringLiteral(" for text:") + text);
}

void GetEntityText(int16_t entityNo, int column, QString& text) {
    // Cleared first, so a step that fails before the field is read leaves an empty text rather
    // than the one the caller passed in.
    text.clear();
    runMember(true, QStringLiteral("SQL Record Read Error"), fieldKey(entityNo, column) + QStringLiteral(" for text:"),
              [&](platform::StepRunner& runner) {
                  runner.step([&] { run(kWholeRow + USRSQLWhereKey(entityNo)); });
                  runner.step([&] {
                      requireResult(rs());
                      text = GetFieldText(USRFieldName(column), rs());
                  });
              });
}

void SetEntityDate(int16_t entityNo, int column, int16_t dateWord) {
    // The statement gets the date in its SQL form, while the key line shows the packed word
    // itself.
    updateMember(entityNo, SqlAssign(USRFieldName(column), db::SqlPackedDate(dateWord)),
                 fieldKey(entityNo, column) + QStringLiteral(" for date:") + platform::SignedNumberText(dateWord));
}

void SetUserAmt(int16_t entityNo, int index, double amount) {
    // Eleven columns are numbered 0 to 10. Any other index is reported and the member returns
    // before a statement is built.
    if (index < 0 || index > 10) {
        okBox(QStringLiteral("Invalid UserAmt index:") + platform::SignedNumberText(index));
        return;
    }
    // The column name is the base name with the index appended, so index 3 ends in "3". The key
    // line carries this index, not a column number, after "for field#:".
    updateMember(entityNo,
                 SqlAssign(USRFieldName(kUserAmt) + QString::number(index), db::GeneralNumberText(amount)),
                 fieldKey(entityNo, index) + QStringLiteral(" for amount:") + signedAmount(amount));
}

void SetLastEvalDate(int16_t entityNo, int16_t dateWord) {
    updateMember(entityNo, QStringLiteral("Last_Eval_Date=") + db::QuoteSqlPackedDate(dateWord),
                 entityKeyLine(entityNo));
}

void GetUnrealGainActNo(int16_t entityNo, int32_t& accountNo) {
    if (entityNo == 0) {
        okBox(QStringLiteral("EntityNo = 0 on USRSQLRead"));
        accountNo = 0;
    }
    // This read is not run as a trapped member; it stands between USRSQLOpenRead and
    // USRSQLCloseRead, so both branches below must come through to the close.
    USRSQLOpenRead();
    run(kWholeRow + USRSQLWhereKey(entityNo));
    // A missing row is reported and gives account 0, so accountNo is set on either branch.
    if (!hasRow()) {
        okBox(QStringLiteral("No Entity Record for Entity#=") + platform::SignedNumberText(entityNo));
        accountNo = 0;
    } else {
        accountNo = GetFieldLong(USRFieldName(kUnrealGainActNo), rs());
    }
    USRSQLCloseRead();
}

// ---- look-ups by entity number

bool USRSQLRecordExist(int16_t entityNo) {
    bool exists = false;
    runMember(true, QStringLiteral("SQL Record Exist Error"), entityKeyLine(entityNo), [&](platform::StepRunner& r) {
        // Only the key column is fetched, since the number of rows is all that matters.
        // CopyEntityAllTables asks this before it writes to a target number.
        r.step([&] { run(QStringLiteral("SELECT Entity_No FROM Entity WHERE ") + USRSQLWhereKey(entityNo)); });
        r.step([&] {
            requireResult(rs());
            exists = rs()->RecordCount() > 0;
        });
    });
    return exists;
}

namespace {
// Common body of the single-column reads: it fetches just the one column and returns an empty text
// when a step fails before the field is read. The caller's title tells the reads apart in a
// message.
QString oneText(int16_t entityNo, int column, const QString& title) {
    QString value;
    runMember(true, title, entityKeyLine(entityNo), [&](platform::StepRunner& r) {
        // Looked up once, so the column selected and the field read back cannot differ.
        const QString name = USRFieldName(column);
        r.step([&] {
            run(QStringLiteral("SELECT ") + name + QStringLiteral(" FROM Entity WHERE ") + USRSQLWhereKey(entityNo));
        });
        r.step([&] {
            requireResult(rs());
            value = GetFieldText(name, rs());
        });
    });
    return value;
}
}  // namespace

QString GetEntityName(int16_t entityNo) {
    return oneText(entityNo, kEntityName, QStringLiteral("SQL Record Get Entity Name Error"));
}

QString GetEntityCalendar(int16_t entityNo) {
    return oneText(entityNo, kCalendar, QStringLiteral("SQL Record Get Entity Calendar Error"));
}

void GetEntityAbbrAndName(int16_t entityNo, QString& abbr, QString& name) {
    abbr.clear();
    name.clear();
    runMember(true, QStringLiteral("SQL Record Read Entity Abbr Error"), entityKeyLine(entityNo),
              [&](platform::StepRunner& r) {
                  r.step([&] { run(kWholeRow + USRSQLWhereKey(entityNo)); });
                  r.step([&] {
                      requireResult(rs());
                      // Only the abbreviation is trimmed: one made of blanks becomes empty, and
                      // EntityAbbrOrName then falls back to the name. The name keeps its stored
                      // blanks.
                      abbr = GetFieldText(USRFieldName(kEntityAbbr), rs()).trimmed();
                      name = GetFieldText(USRFieldName(kEntityName), rs());
                  });
              });
}

// The test does not trim, so an abbreviation of blanks would win over the name; pass it trimmed,
// as GetEntityAbbrAndName returns it.
QString EntityAbbrOrName(const QString& abbr, const QString& name) { return abbr.isEmpty() ? name : abbr; }

void GetEntityDeletedInfo(int16_t entityNo, bool& deleted, QDate& deletedDate, QString& name, QString& abbr) {
    USRSQLOpenRead();
    // All four outputs come from one read of the row, so the mark, its date and the names belong
    // to the same state of the entity.
    run(kWholeRow + USRSQLWhereKey(entityNo));
    deleted = db::ParseBoolText(GetFieldText(USRFieldName(kDeleted), rs()));
    deletedDate = db::GetFieldDate(USRFieldName(kDeletedDate), rs());
    name = GetFieldText(USRFieldName(kEntityName), rs());
    abbr = GetFieldText(USRFieldName(kEntityAbbr), rs()).trimmed();
    USRSQLCloseRead();
}

int16_t GetEntityLogon(int16_t entityNo, bool fromLock) {
    // With fromLock the answer is the code of the lock probe and the Entity row is not read;
    // otherwise it is the number stored in the Logon column.
    if (fromLock) return families::ProbeEntityInUse(entityNo);
    int16_t logon = 0;
    runMember(true, QStringLiteral("SQL Record Get Entity Logon Error"), entityKeyLine(entityNo),
              [&](platform::StepRunner& r) {
                  r.step([&] { run(QStringLiteral("SELECT Logon FROM Entity WHERE ") + USRSQLWhereKey(entityNo)); });
                  r.step([&] {
                      requireResult(rs());
                      logon = static_cast<int16_t>(GetFieldLong(USRFieldName(kLogon), rs()));
                  });
              });
    return logon;
}

bool USRSQLIsInUse(int16_t entityNo) {
    // Goes by the lock probe and not by the stored Logon column. Only the code kEntityInUse counts
    // as in use; every other probe result gives false.
    return families::ProbeEntityInUse(entityNo) == families::kEntityInUse;
}

void GetEntityYearList(int16_t entityNo, QString& yearList, const QString& database) {
    USRSQLOpenRead();
    // kWholeRow names the live table, so this read builds its own statement to reach the Entity
    // table of another database.
    run(QStringLiteral("SELECT * FROM ") + tableName(database) + QStringLiteral(" WHERE ") + USRSQLWhereKey(entityNo));
    yearList = GetFieldText(USRFieldName(kYearList), rs());
    USRSQLCloseRead();
}

void GetEntityYearInfo(int16_t entityNo, QString& name, int16_t& lastYearAccessed, QString& yearList) {
    USRSQLOpenRead();
    run(kWholeRow + USRSQLWhereKey(entityNo));
    name = GetFieldText(USRFieldName(kEntityName), rs());
    lastYearAccessed = static_cast<int16_t>(GetFieldLong(USRFieldName(kLastYearAccessed), rs()));
    yearList = GetFieldText(USRFieldName(kYearList), rs());
    // A blank list falls back to the last year accessed, which must therefore be read first: a
    // blank list with last year 2008 gives "2008".
    if (yearList.trimmed().isEmpty()) yearList = QString::number(lastYearAccessed);
    // The record set stays open for the caller.
}

namespace {
// The Open Entity list's fields of the current row.
void readOpenEntityFields(OpenEntityRow& row, bool withLogonUser) {
    row.name = GetFieldText(USRFieldName(kEntityName), rs());
    row.entityType = static_cast<int16_t>(GetFieldLong(USRFieldName(kEntityType), rs()));
    row.logon = static_cast<int16_t>(GetFieldLong(USRFieldName(kLogon), rs()));
    // The password is read only to learn whether one is set. The row receives 1 or 0, never the
    // password text.
    const QString stored = NormalizeEntityPassword(GetFieldText(USRFieldName(kEntityPassword), rs()));
    row.passwordSet = EntityPasswordIsSet(stored) ? 1 : 0;
    row.lastAccessed = db::GetFieldDate(USRFieldName(kLastAccessed), rs());
    row.lastYearAccessed = static_cast<int16_t>(GetFieldLong(USRFieldName(kLastYearAccessed), rs()));
    row.yearList = GetFieldText(USRFieldName(kYearList), rs());
    // The same fallback as in GetEntityYearInfo; it depends on lastYearAccessed having been filled
    // above.
    if (row.yearList.trimmed().isEmpty()) row.yearList = QString::number(row.lastYearAccessed);
    row.deleted = db::ParseBoolText(GetFieldText(USRFieldName(kDeleted), rs()));
    row.deletedDate = db::GetFieldDate(USRFieldName(kDeletedDate), rs());
    // When it is not asked for, logonUser keeps what the caller's row already held, so a row
    // reused while walking the list does not get the user of the current entity.
    if (withLogonUser) row.logonUser = GetFieldText(USRFieldName(kLogonUser), rs());
}
}  // namespace

void GetOpenEntityRow(int16_t entityNo, OpenEntityRow& row) {
    USRSQLOpenRead();
    run(kWholeRow + USRSQLWhereKey(entityNo));
    readOpenEntityFields(row, true);
    // The record set stays open: USRSQLReadNextRow may walk its rows.
}

void USRSQLReadNextRow(int16_t& entityNo, OpenEntityRow& row) {
    // No query is run here. The member walks rows already in the shared record set, so no other
    // Entity query may come between two calls.
    USRSQLOpenRead();
    requireResult(rs());
    // entityNo is input and output at once: 0 starts at the first row, and any other value moves
    // on by one row without being searched for. Passing back the number just received continues
    // the walk.
    if (entityNo == 0) rs()->MoveFirst();
    else rs()->MoveNext();
    // The end of the rows is an error and not a flag, so a caller must stop by its own count or
    // catch it. entityNo and row are still those of the last row then.
    if (rs()->eof())
        throw platform::RuntimeError(platform::kErrNoCurrentRow,
                                     QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                                    "deleted. Requested operation requires a current record."));
    entityNo = static_cast<int16_t>(platform::Val(GetFieldText(USRFieldName(kEntityNo), rs())));
    readOpenEntityFields(row, false);
}

// ---- look-ups by name and abbreviation

namespace {
// Runs a look-up and takes the number of the first row. The result starts at 0, which callers read
// as not found. The statements passed in have no ORDER BY, so among several matches the database
// decides which comes first.
int32_t firstEntityNo(const QString& sql, const QString& title, const QString& keyLine) {
    int32_t result = 0;
    runMember(true, title, keyLine, [&](platform::StepRunner& r) {
        r.step([&] { run(sql); });
        r.step([&] {
            requireResult(rs());
            result = GetFieldLong(USRFieldName(kEntityNo), rs());
        });
    });
    return result;
}
}  // namespace

int32_t GetEntityNo(const QString& name, const QString& database) {
    // The name is trimmed for the comparison only; the key line shows it as the caller gave it.
    return firstEntityNo(QStringLiteral("SELECT Entity_No FROM ") + tableName(database) +
                             QStringLiteral(" WHERE Entity_Name = ") + db::QuoteSqlText(name.trimmed()),
                         QStringLiteral("SQL Record Get Entity No Error"), QStringLiteral("for Entity Name:") + name);
}

// Entity numbers that count as found are above 0, since 0 is the look-up's answer for no match.
bool EntityNameExists(const QString& name) { return GetEntityNo(name) > 0; }

int32_t GetEntityNoByAbbr(const QString& abbr) {
    return firstEntityNo(QStringLiteral("SELECT Entity_No FROM Entity WHERE Entity_Abbr = ") +
                             db::QuoteSqlText(abbr.trimmed()),
                         QStringLiteral("SQL Record Get Entity No Error"), QStringLiteral("for Entity Abbr:") + abbr);
}

// ---- counts and lists

int32_t GetEntityCount() {
    USRSQLOpenRead();
    // There is no condition on the deleted mark, so entities marked as deleted are counted too.
    run(QStringLiteral("SELECT *  FROM Entity"));
    const int32_t count = hasRow() ? static_cast<int32_t>(rs()->RecordCount()) : 0;
    USRSQLCloseRead();
    return count;
}

int16_t GetNumberOfEntities() {
    int16_t count = 0;
    runMember(true, QStringLiteral("SQL Record Get Number of Entities Error"), std::nullopt,
              [&](platform::StepRunner& r) {
                  // The same statement as in GetEntityCount, but run as a trapped member, so a
                  // failure is reported under this member's own title.
                  r.step([&] { run(QStringLiteral("SELECT *  FROM Entity")); });
                  r.step([&] {
                      requireResult(rs());
                      count = static_cast<int16_t>(rs()->RecordCount());
                  });
              });
    return count;
}

int32_t MAXNo(const QString& database) {
    int32_t result = 0;
    runMember(true, QStringLiteral("SQL MAXNo Error"), QStringLiteral("for USR"), [&](platform::StepRunner& r) {
        r.step([&] { run(QStringLiteral("SELECT MAX(Entity_No)  FROM ") + tableName(database)); });
        r.step([&] {
            requireResult(rs());
            if (rs()->RecordCount() == 0) return;
            const QVariant value = rs()->Field(0);
            // MAX over an empty table returns one row holding NULL, not an empty set, so this test
            // and not the row count is what gives 0 for a table without entities.
            if (value.isNull() || value.toString().isEmpty()) return;
            result = wordOfValue(value);
        });
    });
    return result;
}

// Goes on from the highest number and does not fill gaps: with 12 as the highest and 5 free it
// gives 13, and an empty table gives 1. Nothing is reserved, so two calls without an insert
// between them return the same number.
int16_t USRSQLNextNo() { return static_cast<int16_t>(MAXNo() + 1); }

std::vector<int16_t> GetEntityNos(const QString& database) {
    std::vector<int16_t> out;
    runMember(true, QStringLiteral("SQL Record Get Entity Nos Error"), QString(), [&](platform::StepRunner& r) {
        r.step([&] { run(QStringLiteral("SELECT Entity_No FROM ") + tableName(database)); });
        // The numbers come in the order the database delivers them, as the statement does not
        // sort; a caller that needs them ascending must sort them.
        r.step([&] { out = readEntityNumbers(); });
    });
    return out;
}

std::vector<int16_t> GetEntityNosMatching(const QString& pattern, int32_t& count, const QString& database,
                                          const QString& listText) {
    std::vector<int16_t> out;
    count = 0;
    // The list is rebuilt from the whole numbers it holds, so no text of it reaches the statement.
    std::vector<int32_t> numbers;
    for (const QString& part : listText.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int value = part.trimmed().toInt(&ok);
        // Parts that are not whole numbers are dropped: "3, x, 7" leaves 3 and 7.
        if (ok) numbers.push_back(value);
    }
    // A list that was given but holds no number must match nothing. Without this return its
    // condition would be left out below, and an empty pattern would then select every entity.
    if (!listText.trimmed().isEmpty() && numbers.empty()) return out;
    QString sql = QStringLiteral("SELECT Entity_No FROM ") + tableName(database);
    if (!pattern.isEmpty() || !numbers.empty()) sql += QStringLiteral(" WHERE ");
    // The pattern goes to LIKE as given, so the wildcards are the caller's to supply; without them
    // only the exact name matches.
    if (!pattern.isEmpty()) sql += QStringLiteral("Entity_Name LIKE ") + db::QuoteSqlText(pattern);
    if (!numbers.empty()) {
        if (!pattern.isEmpty()) sql += QStringLiteral(" AND ");
        sql += QStringLiteral("Entity_No IN (") +
               db::JoinLongList(numbers, static_cast<int>(numbers.size())) + QStringLiteral(")");
    }
    runMember(true, QStringLiteral("SQL Record Get Entity Nos Name Match Error"), QString(),
              [&](platform::StepRunner& r) {
                  r.step([&] { run(sql); });
                  r.step([&] { out = readEntityNumbers(); });
              });
    // Set from the collected numbers after the member has run, so count and the vector's size
    // agree even when a step failed and both are 0.
    count = static_cast<int32_t>(out.size());
    return out;
}

// Reports which of the first count numbers have no Entity row, keeping the order in which they
// were given. With a count of 0 or less, missingCount is 0 and the missing vector is left as it
// was.
void FindMissingEntityNos(const std::vector<int16_t>& numbers, int count, std::vector<int16_t>& missing,
                          int& missingCount) {
    missingCount = 0;
    if (count <= 0) return;
    std::vector<int32_t> given(numbers.begin(), numbers.begin() + std::min<size_t>(count, numbers.size()));
    // The ORDER BY is needed by the binary search below; on unsorted numbers it could report an
    // existing entity as missing.
    const QString sql = QStringLiteral("SELECT Entity_No FROM Entity WHERE Entity_No IN (") +
                        db::JoinLongList(given, count) + QStringLiteral(") ORDER BY Entity_No");
    runMember(true, QStringLiteral("SQL Table Read Error"), QStringLiteral("for table: Entity"),
              [&](platform::StepRunner& r) {
                  r.step([&] { run(sql); });
                  r.step([&] {
                      const std::vector<int16_t> found = readEntityNumbers();
                      // Sized for the worst case and filled from the front, so only the first
                      // missingCount entries count: given 3, 5, 9 with 3 and 9 found, it becomes
                      // 5, 0, 0 and missingCount is 1.
                      missing.assign(given.size(), 0);
                      // With no row found all the given numbers are missing, and the search, whose
                      // upper bound would be -1, is not entered.
                      if (found.empty()) {
                          for (size_t i = 0; i < given.size(); ++i) missing[i] = static_cast<int16_t>(given[i]);
                          missingCount = static_cast<int>(given.size());
                          return;
                      }
                      int next = 0;
                      for (int32_t n : given) {
                          if (!db::BinarySearchInt(found, static_cast<int16_t>(n), 0,
                                                          static_cast<int>(found.size()) - 1))
                              missing[static_cast<size_t>(next++)] = static_cast<int16_t>(n);
                      }
                      missingCount = next;
                  });
              });
}

void GetEntityNamesAndIds(std::vector<int16_t>& numbers, QStringList& names, std::vector<bool>& deleted,
                          int& count) {
    count = 0;
    numbers.clear();
    names.clear();
    deleted.clear();
    runMember(true, QStringLiteral("SQL Record Get Entity Names and Ids Error"), QString(),
              [&](platform::StepRunner& r) {
                  r.step([&] { run(QStringLiteral("SELECT Entity_No,Entity_Name,Deleted FROM Entity")); });
                  r.step([&] {
                      requireResult(rs());
                      count = static_cast<int>(rs()->RecordCount());
                      if (count <= 0) return;
                      // The three lists get one slot more than there are rows and are filled from
                      // index 0. Callers must go by count and not by the size: four rows with one
                      // skipped give a count of 3 and lists of five.
                      numbers.assign(static_cast<size_t>(count) + 1, 0);
                      names = QStringList(QList<QString>(count + 1));
                      deleted.assign(static_cast<size_t>(count) + 1, false);
                      int next = 0;
                      rs()->MoveFirst();
                      for (; !rs()->eof(); rs()->MoveNext()) {
                          const QString no = rs()->Field(QStringLiteral("Entity_No")).toString();
                          const QString name = rs()->Field(QStringLiteral("Entity_Name")).toString();
                          // A row without a number or a name is left out. Lowering count here, and
                          // advancing next only for rows that are kept, leaves the entries without
                          // gaps and count equal to next at the end.
                          if (no.isEmpty() || name.isEmpty()) {
                              --count;
                              continue;
                          }
                          const QString flag = rs()->Field(QStringLiteral("Deleted")).toString().trimmed();
                          const std::optional<double> value = platform::ParseNumberText(flag);
                          bool isDeleted;
                          if (value) isDeleted = *value != 0;
                          else if (flag.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) isDeleted = true;
                          else if (flag.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) isDeleted = false;
                          else throw platform::RuntimeError(13, QStringLiteral("Type mismatch"));
                          numbers[static_cast<size_t>(next)] = wordOfValue(no);
                          names[next] = name;
                          deleted[static_cast<size_t>(next)] = isDeleted;
                          ++next;
                      }
                  });
              });
}

// ---- year lists

void SetEntityYearList(int16_t entityNo, const QString& yearList) {
    // Trimmed because InsertYearInList works by character position and expects the first year to
    // begin at position 0.
    updateMember(entityNo, SqlAssign(QStringLiteral("Year_List"), yearList.trimmed()), entityKeyLine(entityNo));
}

void AddYearToEntityYearList(int16_t entityNo, int16_t year) {
    QString list;
    GetEntityYearList(entityNo, list);
    const QString yearText = QString::number(year);
    // A year already listed leaves the row untouched. InsertYearInList does not look for
    // duplicates: 2008 put into "2008|2007" would give "2008|2008|2007".
    if (list.contains(yearText)) return;
    // The empty list is handled here because InsertYearInList would put a separator before the
    // first year and return "|2008".
    SetEntityYearList(entityNo, list.isEmpty() ? yearText : InsertYearInList(list, yearText));
}

QString InsertYearInList(const QString& yearList, const QString& yearText) {
    // A year takes four characters and a separator, and the last one has no separator, hence the 1
    // added: "2008|2007" has 9 characters, and 10 / 5 gives 2 years.
    const int elements = static_cast<int>(platform::RoundHalfAway((yearList.size() + 1) / 5.0, 0));
    for (int i = 1; i <= elements; ++i) {
        const int start = 5 * (i - 1);
        // The list runs from the newest year to the oldest, and years of four digits compare
        // correctly as text. 2009 goes before 2008 and gives "2009|2008|2007"; 2006 is smaller
        // than both, so it leaves the loop and is appended.
        if (yearList.mid(start, 4) < yearText)
            return yearList.left(start) + yearText + kSeparator + yearList.mid(start);
    }
    return yearList + kSeparator + yearText;
}

bool EntityHasYear(int16_t entityNo, const QString& yearText) {
    QString list;
    GetEntityYearList(entityNo, list);
    if (list.isEmpty()) return false;
    return splitYears(list).contains(yearText);
}

bool YearInCurrentEntityList(const QString& yearText) {
    QString list;
    // The same test as EntityHasYear, for the entity number held in GLOBAL.IEntityNo; the list is
    // read from the table on each call.
    GetEntityYearList(static_cast<int16_t>(GLOBAL.IEntityNo), list);
    // Whole elements only: "200" is not a year of "2008|2007".
    return !list.isEmpty() && splitYears(list).contains(yearText);
}

namespace {
// A year of a list as its 16-bit word: a number beyond the word (only a damaged list holds one) is an Overflow,
// never a wrapped year.
int16_t yearWord(double value) {
    // Written as a negated range so that a value that is not a number, for which both comparisons
    // are false, is refused as well.
    if (!(value >= -32768 && value <= 32767)) throw platform::RuntimeError(6, QStringLiteral("Overflow"));
    return static_cast<int16_t>(value);
}
}  // namespace

std::vector<int16_t> YearsOfEntityRow(const RecordSetPtr& rowSet) {
    // Starts with a single 0, so an entity without years gives {0} and the caller has an element
    // to read. The 0 is removed only once the list is known to hold a year.
    std::vector<int16_t> years{0};
    platform::StepRunner runner([](const platform::RuntimeError& e) {
        return QStringLiteral("SQL Record Get Entity Years Error") + platform::SignedNumberText(e.number()) +
               QStringLiteral("\r\n") + e.description();
    });
    runner.step([&] {
        // Reads the current row of the caller's record set and not the module's shared one, so it
        // runs no query and does not move the row.
        const QStringList elements = splitYears(GetFieldText(USRFieldName(kYearList), rowSet));
        if (elements.isEmpty()) return;
        years.clear();
        for (const QString& element : elements)
            years.push_back(yearWord(platform::Val(element)));
    });
    return years;
}

std::vector<int16_t> YearListToArrayReversed(const QString& yearList) {
    const QStringList elements = splitYears(yearList);
    // An empty list is an error here, whereas YearsOfEntityRow answers it with {0}; callers must
    // test for it first or catch the error.
    if (elements.isEmpty()) throw platform::RuntimeError(9, QStringLiteral("Subscript out of range"));
    std::vector<int16_t> out(static_cast<size_t>(elements.size()));
    for (int k = 0; k < elements.size(); ++k) {
        bool ok = false;
        // Takes the elements from the back: "2008|2007" gives 2007 and then 2008, so a list stored
        // newest first comes out oldest first.
        const int value = elements.at(elements.size() - 1 - k).trimmed().toInt(&ok);
        if (!ok) throw platform::RuntimeError(13, QStringLiteral("Type mismatch"));
        out[static_cast<size_t>(k)] = yearWord(value);
    }
    return out;
}

// ---- deleted mark and in-use state

void SetEntityDeleted(int16_t entityNo, bool deleted, const QDate& date) {
    // The mark and its date go into one UPDATE, so neither is changed without the other. The date
    // is written whether the mark is set or removed, so the caller decides what date a restored
    // entity carries.
    updateMember(entityNo,
                 SqlAssign(QStringLiteral("Deleted"), db::SqlBool(deleted ? 1 : 0)) + QStringLiteral(", ") +
                     SqlAssign(QStringLiteral("Deleted_Date"), db::SqlDateText(date)),
                 entityKeyLine(entityNo));
}

void SetEntityLogon(int16_t entityNo, int16_t inUseCode, bool lock) {
    // With lock the entity's lock is set first, and the row is updated after it; without lock only
    // the Logon columns of the row change.
    if (lock) {
        int16_t result = 0;
        families::SetEntityLock(result, entityNo, inUseCode);
    }
    QString assignments = SqlAssign(QStringLiteral("Logon"), QString::number(inUseCode));
    // Without user profiles there is no name to store, and the column is set to NULL so that the
    // name of an earlier user does not stay beside the new code.
    if (!users::UserProfilesInstalled())
        assignments += QStringLiteral(", Logon_User= NULL");
    else
        assignments += QStringLiteral(", ") + SqlAssign(QStringLiteral("Logon_User"), users::CurrentUserName());
    updateMember(entityNo, assignments, entityKeyLine(entityNo), QStringLiteral("SQL Update Logon Error"));
}

}  // namespace db::entity
