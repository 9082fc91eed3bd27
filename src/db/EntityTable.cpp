/*
 * Maps one row of the Entity table to and from memory: builds the SQL text, runs it on the single
 * record set of Module(), and moves values between columns, an EntityRow, the option cells and
 * some GLOBAL fields. Columns are addressed by number through USRFieldName, and small tables pair
 * option columns with cells. A full USRSQLRead fills cells and globals and notes each option word
 * as stored; the update members take those globals from GLOBAL, not from their arguments, so a
 * full read of the same entity should come first. The writes run inside runMember, which brackets
 * them with open and close.
 */
#include "db/EntityTable.h"

#include <QLocale>
#include <cmath>

#include "app/CommonDefaults.h"
#include "app/FiscalCalendar.h"
#include "app/RunNotices.h"
#include "db/EntityPassword.h"
#include "db/EntityTableInternal.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "db/StoredOptionWords.h"
#include "platform/NumberFormat.h"
#include "platform/UiService.h"

namespace db::entity {

using db::GetFieldDouble;
using db::GetFieldLong;
using db::GetFieldPackedDate;
using db::GetFieldText;
using db::SqlAssign;

namespace {

// Column names by number; "" for the numbers without a column (21..30).
QStringList entityColumns() {
    // Position is the column number, counted from 1: Entity_No is entry 1, User_Amt entry 20. The
    // EntityColumn constants and the bare numbers in the cell tables rely on this order, so
    // inserting a name in the middle would shift every column after it.
    QStringList c = {"Entity_No", "Entity_Name", "Entity_Type", "Last_Accessed", "Last_Year_Accessed",
                     "Entity_Password", "First_Name", "Spouse", "Last_Name", "Calendar", "Active_Month",
                     "Start_Month", "End_Month", "Status", "Output_Mode", "Logon", "Time_Log", "Operator",
                     "Prepared_By", "User_Amt"};
    // Ten empty names hold the places of 21 to 30. They make Opt_Sys the 31st entry, as kOptSys
    // expects; without them it would be the 21st.
    for (int i = 21; i <= 30; ++i) c << QString();
    c << QStringList{"Opt_Sys", "Opt_Trans_Entry", "Opt_Status", "Opt_Add_Symbol", "Opt_Closed_Months",
                     "Last_Trans_Cat", "Journal", "Cap_Gain_Short_ActNo", "Cap_Gain_Mid_ActNo",
                     "Cap_Gain_Long_ActNo", "Transfer_Clr_ActNo", "Unreal_Gain_ActNo", "Opt_Print_Check",
                     "Opt_Act_Inv", "Last_Eval_Date", "Last_Report_Group", "Last_Report_No", "Opt_New_Year",
                     "Opt_Act_Name", "Opt_Pay_Name", "Prev_Version", "Rpt_Opt_ISBS", "Rpt_Opt_ISBS2",
                     "Rpt_Opt_ISBS3", "Rpt_Opt_IS_PercentNo", "Rpt_Opt_BS_PercentNo", "Rpt_Opt_IS_Titles",
                     "Rpt_Opt_BS_Titles", "Rpt_Opt_Tax", "Rpt_Opt_Inv", "Rpt_Opt_Inv2", "Rpt_Opt_Trans_Entry",
                     "Rpt_Sort_Trans_Entry", "Rpt_Trans_Entry_Status", "Rpt_Opt_Trans_Pay", "Rpt_Opt_Trans_Act",
                     "Rpt_Sort_Trans_Act", "Rpt_Opt_Trial_Bal", "Rpt_Opt_COA", "MNT", "Bottom_Margin",
                     "Data_Version", "Year_List", "Deleted", "Deleted_Date", "Entity_Abbr", "Opt_Closed_Year",
                     "Logon_User", "Rpt_Opt_Alloc", "Rpt_Opt_Alloc2", "Rpt_Opt_AllocPercentNo", "Rpt_Opt_ROI",
                     "Rpt_Opt_ROIPercentNo"};
    return c;
}

// The option columns of the full read and the ICommon cell each fills, in reading order.
struct CellColumn {
    int column;
    int cell;
};
// A pair such as {31, 69} means that Opt_Sys fills common[69]. The order matters: USRSQLRead reads
// columns for the globals right after entries 35, 44 and 63, so removing one of these entries
// would also drop those reads. Columns 55 and 56 are absent because the read handles them on their
// own.
constexpr CellColumn kCellsFirst[] = {
    {31, 69}, {32, 40}, {33, 49}, {34, 98}, {35, 112}, {38, 63}, {39, 93}, {40, 64}, {41, 41}, {42, 44},
    {43, 46}, {44, 31}, {46, 89}, {47, 90}, {48, 94}, {49, 96}, {50, 97}, {51, 88}, {52, 27}, {53, 51},
    {54, 71}, {77, 116}, {57, 55}, {58, 56}, {59, 30}, {60, 37}, {61, 114}, {62, 38}, {63, 53}, {65, 39},
    {66, 54}, {67, 115}, {68, 95}, {69, 52}, {71, 85}};
constexpr CellColumn kCellsAlloc[] = {{79, 118}, {80, 119}, {81, 120}, {82, 103}, {83, 104}};

// The entity row is read wherever books are opened and no caller handles an error of that read: a stored number
// beyond 16 bits (only a damaged row holds one) is taken as the 16-bit field holds it, and the month, period and
// option checks after the read meet the impossible value, rather than the books failing to open at all.
int16_t narrow(int32_t value) { return static_cast<int16_t>(value); }
QString number(long value) { return QString::number(value); }

}  // namespace

// ---- shared with the look-up members

void okBox(const QString& text) {
    platform::MessageBoxRequest request;
    request.text = text;
    request.title = GLOBAL.sTitle;
    request.buttons = platform::MB_OK;
    request.icon = platform::MB_ICONNONE;
    platform::ui().messageBox(request);
}

QString entityKeyLine(long entityNo) {
    return QStringLiteral("for Entity No:") + platform::SignedNumberText(entityNo);
}

// Frame for a member that talks to the database. The runner is given the function that builds the
// box text from title, error number, description and the optional key line. The open is itself a
// step, and when it is aborted the body is skipped. The body receives the same runner so that its
// statements can be steps too.
void runMember(bool read, const QString& title, const std::optional<QString>& keyLine,
               const std::function<void(platform::StepRunner&)>& body) {
    platform::StepRunner runner([&](const platform::RuntimeError& e) {
        QString text = title + platform::SignedNumberText(e.number()) + QStringLiteral("\r\n") + e.description();
        if (keyLine) text += QStringLiteral("\r\n") + *keyLine;
        return text;
    });
    runner.step([&] { read ? USRSQLOpenRead() : USRSQLOpenUpdate(); });
    if (!runner.aborted()) body(runner);
    // The close step runs on every path, Abort included.
    read ? USRSQLCloseRead() : USRSQLCloseUpdate();
}

// Turns a null or closed record set into a numbered RuntimeError, so that code after it may use rs
// directly. It does not look at the row count: an open set without rows passes.
void requireResult(const db::RecordSetPtr& rs) {
    if (!rs) throw platform::RuntimeError(91, QStringLiteral("Object variable or With block variable not set"));
    if (!rs->isOpen()) throw platform::RuntimeError(3704, QStringLiteral("Operation is not allowed when the object is closed."));
}

// An empty database name means the live one, where the bare table name is enough; otherwise the
// name is qualified with the database.
QString tableName(const QString& database) {
    return database.isEmpty() ? QStringLiteral("Entity") : db::SqlQualifiedName(database, QStringLiteral("Entity"));
}

// ---- the module

db::TableModule& Module() {
    // Built on the first call and kept for the life of the program. Every caller gets the same
    // object, and so the same record set rs.
    static db::TableModule module([] {
        db::TableSpec spec;
        spec.table = QStringLiteral("Entity");
        spec.shortName = QStringLiteral("USR");
        spec.columns = entityColumns();
        spec.keyColumns = {kEntityNo};
        spec.rowLabel = QStringLiteral("for Entity No:");
        return spec;
    }());
    return module;
}

QString USRFieldName(int number) {
    // These numbers hold empty names in the column list. The box reports the bad index and the
    // caller gets an empty string, which it must not put into a statement as a column name.
    if (number >= 21 && number <= 30) {  // numbers without a column
        okBox(QStringLiteral("invalid Index") + platform::SignedNumberText(number) +
              QStringLiteral(" for USRFieldName$()"));
        return QString();
    }
    return Module().FieldName(number);
}

// Gives the condition alone, for example "Entity_No = 12"; the caller supplies the word WHERE.
QString USRSQLWhereKey(long entityNo) { return QStringLiteral("Entity_No = ") + number(entityNo); }

void USRSQLOpenRead() { Module().OpenRead(); }
void USRSQLCloseRead() { Module().CloseRead(); }
void USRSQLOpenUpdate() { Module().OpenUpdate(); }
void USRSQLCloseUpdate() { Module().CloseUpdate(); }

QString NormalizeEntityPassword(const QString& stored) {
    if (stored == QString(stored.size(), QLatin1Char('?')))
        return PackEntityPassword(QStringLiteral("________"));
    return stored;
}

int16_t NormalizeClosedMonths(int16_t value) {
    if (value > 12) return -1;
    if (value < -12) return 0;
    return value;
}

// ---- the entity read

namespace {
// One list for the whole program. A full read clears and refills it; a read that is not full
// leaves the words of the last full read in place.
std::vector<StoredOptionWord>& StoredWords() {
    static std::vector<StoredOptionWord> words;
    return words;
}
}  // namespace

// Hands out a reference, not a copy: the next full read changes what the caller sees through it,
// and may be for another entity.
const std::vector<StoredOptionWord>& LastStoredOptionWords() { return StoredWords(); }

bool EntityWriteStoresOptionColumn(int column) {
    if (column == kRptOptISPercentNo || column == kRptOptBSPercentNo) return true;
    for (const CellColumn& cc : kCellsFirst)
        if (cc.column == column) return true;
    return false;
}

void USRSQLRead(EntityRow& row, CommonCells& common, UserAmounts& userAmt, bool fullRead) {
    const long entityNo = row.entityNo;
    // Neither this box nor the one for a missing row ends the read. The code goes on to the field
    // readers, the month checks and the close.
    if (entityNo == 0) okBox(QStringLiteral("EntityNo = 0 on USRSQLRead"));
    USRSQLOpenRead();
    // A reference to the module's own pointer, so the result of the SELECT lands in Module().rs
    // and the lambdas below see it.
    db::RecordSetPtr& rs = Module().rs;
    long error = 0;
    db::ExecuteSQL(QStringLiteral("SELECT *  FROM Entity WHERE ") + USRSQLWhereKey(entityNo), rs, error,
                          false);
    if (rs && rs->isOpen() && rs->RecordCount() == 0)
        okBox(QStringLiteral("No Entity Record for Entity#=") + platform::SignedNumberText(entityNo));

    auto text = [&](int column) { return GetFieldText(USRFieldName(column), rs); };
    // In a report run a user amount or a report option column that holds a text no number can be read from
    // (User_Amt0 "abc", Bottom_Margin "wide") reads as 0, named in the run's notice with its table and entity: its
    // reader's box named the column alone and stopped every report of the entity, though no figure reads these
    // columns. The entity's months and the columns the figures read keep their reader's box.
    auto unreadable = [&](const QString& column) {
        // False means "read it the usual way". That covers everything outside a report run, a
        // missing row or column, NULL, real numbers and binary values; blank text and text that
        // parses as a number are let through further down.
        if (!app::InReportRun() || !rs || !rs->isOpen() || rs->RecordCount() == 0) return false;
        const std::optional<QVariant> field = rs->FieldIfPresent(column);
        if (!field || field->isNull() || platform::IsNumberValueType(*field) || field->typeId() == QMetaType::QByteArray)
            return false;
        const QString stored = field->toString().trimmed();
        if (stored.isEmpty() || platform::ParseNumberText(stored)) return false;
        app::AddRunNotice(QStringLiteral("The Entity row of \"%1\" holds \"%2\" in %3, which is no number: it reads as 0.")
                              .arg(text(kEntityName).trimmed(), stored.left(40), column));
        return true;
    };
    auto word = [&](int column) { return narrow(GetFieldLong(USRFieldName(column), rs)); };
    // An option word read into its cell, kept as stored beside it.
    std::vector<StoredOptionWord>& stored = StoredWords();
    if (fullRead) stored.clear();
    auto optionWord = [&](int column, int cell) {
        // The check has to come before GetFieldLong, whose box it is there to avoid. A text that
        // is no number gives 0 here, yet is not counted as an empty field below.
        const int32_t value = unreadable(USRFieldName(column)) ? 0 : GetFieldLong(USRFieldName(column), rs);
        // The raw field is fetched a second time because the number alone cannot tell a stored 0
        // from NULL or blank text.
        const std::optional<QVariant> field = rs && rs->isOpen() && rs->RecordCount() > 0
                                                  ? rs->FieldIfPresent(USRFieldName(column))
                                                  : std::nullopt;
        // An empty text is read as NULL is (0), and taken for one.
        const bool none = field && (field->isNull() || (!platform::IsNumberValueType(*field) &&
                                                        field->typeId() != QMetaType::QByteArray &&
                                                        field->toString().trimmed().isEmpty()));
        // Filled only for a finite number with a fraction: 2.5 gives "2.5", while 3.0 leaves it
        // empty. The shortest form that reads back to the same double is used, so 0.1 stays "0.1".
        QString notWhole;
        if (field && !none && field->typeId() != QMetaType::QByteArray)
            if (const std::optional<double> n = platform::NumberOfValue(*field); n && std::isfinite(*n) && *n != std::floor(*n))
                notWhole = QString::number(*n, 'g', QLocale::FloatingPointShortest);
        // The value is kept before it is narrowed. A stored 70000 is recorded as 70000, while the
        // cell gets 4464 (70000 - 65536). The fifth entry marks blank text as distinct from NULL.
        stored.push_back({cell, column, none, value, none && !field->isNull(), notWhole});
        return narrow(value);
    };

    row.Entity_Name = text(kEntityName);
    row.Calendar = text(kCalendar);
    row.MNT = text(kMNT);
    row.Entity_Password = text(kEntityPassword);
    row.First_Name = text(kFirstName);
    row.Spouse = text(kSpouse);
    row.Last_Name = text(kLastName);
    row.Data_Version = text(kDataVersion);
    row.Time_Log = text(kTimeLog);
    row.Operator = text(kOperator);
    row.Prepared_By = text(kPreparedBy);
    row.Entity_Type = word(kEntityType);
    row.Active_Month = word(kActiveMonth);
    row.Start_Month = word(kStartMonth);
    row.End_Month = word(kEndMonth);
    row.Output_Mode = word(kOutputMode);
    row.Logon = word(kLogon);
    row.Status = word(kStatus);
    row.Last_Year_Accessed = word(kLastYearAccessed);
    row.Last_Accessed = GetFieldPackedDate(USRFieldName(kLastAccessed), rs);
    row.Entity_Password = NormalizeEntityPassword(row.Entity_Password);

    // User_Amt is only a stem; the number is appended to give User_Amt0 to User_Amt10, eleven
    // columns for the eleven array places.
    for (int i = 0; i <= 10; ++i) {
        const QString column = USRFieldName(kUserAmt) + QString::number(i);
        userAmt[static_cast<size_t>(i)] = unreadable(column) ? 0.0 : GetFieldDouble(column, rs);
    }

    if (fullRead) {
        for (const CellColumn& cc : kCellsFirst) {
            common[static_cast<size_t>(cc.cell)] = optionWord(cc.column, cc.cell);
            // Works on the narrowed cell: a stored 70000 has become 4464, which is above 12 and
            // gives -1. The list of stored words still holds 70000.
            if (cc.column == kOptClosedMonths) common[112] = NormalizeClosedMonths(common[112]);
            if (cc.column == 35) {
                // Columns 36, 37 and 45 go to the globals, in column order with the cells around them.
                GLOBAL.ILastTransCat = word(kLastTransCat);
                GLOBAL.lJournal = GetFieldLong(USRFieldName(kJournal), rs);
            }
            if (cc.column == 44) GLOBAL.ILastEvalDate = GetFieldPackedDate(USRFieldName(kLastEvalDate), rs);
            if (cc.column == 63) GLOBAL.ITransEntryStatus = word(kRptTransEntryStatus);
        }
        common[110] = optionWord(56, 110);
        common[111] = optionWord(55, 111);
        // Only negative values are replaced here, so 0 stays a valid setting. The list of stored
        // words keeps the negative number.
        if (common[110] < 0) common[110] = 1;
        if (common[111] < 0) common[111] = 1;
        // This cell comes from column 60. Zero, which is also what NULL or blank text reads as, is
        // taken as 1.
        if (common[37] == 0) common[37] = 1;
        // USRSQLUpdate has no assignment for columns 79 to 83, so a change to these five cells is
        // not saved by it.
        for (const CellColumn& cc : kCellsAlloc) common[static_cast<size_t>(cc.cell)] = optionWord(cc.column, cc.cell);
    }

    // SetValidMonth corrects an int in place, so each 16-bit month passes through this local
    // variable and back. This runs on every read, full or not.
    int month = row.Active_Month;
    app::SetValidMonth(month);
    row.Active_Month = static_cast<int16_t>(month);
    month = row.Start_Month;
    app::SetValidMonth(month);
    row.Start_Month = static_cast<int16_t>(month);
    month = row.End_Month;
    app::SetValidMonth(month);
    row.End_Month = static_cast<int16_t>(month);
    // The account number must lie in 1 to MaxAccountNo(); anything else falls back to 1. A read
    // that is not full did not load this global, so it then checks the value already there.
    if (GLOBAL.lJournal < 1 || GLOBAL.lJournal > MaxAccountNo()) GLOBAL.lJournal = 1;

    // Guarantees at least two characters: an empty text becomes two spaces and "a" becomes "a"
    // with two spaces. USRSQLUpdate passes the text on without trimming, padding included.
    if (row.Time_Log.size() < 2) row.Time_Log += QStringLiteral("  ");
    USRSQLCloseRead();
}

// ---- the writes

namespace {

QString wordText(int value) { return QString::number(value); }

// The assignments of the option columns, in column order (the BS decimals before the IS decimals).
QStringList optionAssignments(const CommonCells& c) {
    auto a = [](int column, const QString& value) { return SqlAssign(USRFieldName(column), value); };
    auto cell = [&](int column, int index) { return a(column, wordText(c[static_cast<size_t>(index)])); };
    QStringList out;
    // Columns 36, 37, 45 and 64 take their values from GLOBAL and the rest from the cells passed
    // in. If the globals were loaded for another entity, that entity's values would be written
    // into this row.
    out << cell(31, 69) << cell(32, 40) << cell(33, 49) << cell(34, 98)
        << a(kLastTransCat, wordText(GLOBAL.ILastTransCat))
        << a(kJournal, QString::number(static_cast<int32_t>(GLOBAL.lJournal)))
        << cell(38, 63) << cell(39, 93) << cell(40, 64) << cell(41, 41) << cell(42, 44) << cell(43, 46)
        << cell(44, 31) << a(kLastEvalDate, db::SqlPackedDate(GLOBAL.ILastEvalDate)) << cell(46, 89)
        << cell(47, 90) << cell(48, 94) << cell(49, 96) << cell(50, 97) << cell(51, 88) << cell(52, 27)
        << cell(53, 51) << cell(54, 71) << cell(56, 110) << cell(55, 111) << cell(57, 55) << cell(58, 56)
        << cell(59, 30) << cell(60, 37) << cell(61, 114) << cell(62, 38) << cell(63, 53)
        << a(kRptTransEntryStatus, wordText(GLOBAL.ITransEntryStatus)) << cell(65, 39) << cell(66, 54)
        << cell(67, 115) << cell(68, 95) << cell(69, 52) << cell(71, 85);
    return out;
}

// Joins all assignments into a single UPDATE, so they are applied together or not at all. It
// returns nothing; a failure is handled by the runner.
void runUpdate(long entityNo, const QStringList& assignments) {
    runMember(false, QStringLiteral("SQL Update Error"), entityKeyLine(entityNo), [&](platform::StepRunner& runner) {
        const QString sql = QStringLiteral("UPDATE Entity SET ") + assignments.join(QStringLiteral(", ")) +
                            QStringLiteral(" WHERE ") + USRSQLWhereKey(entityNo);
        long error = 0;
        runner.step([&] { db::ExecuteSQL(sql, Module().rs, error, false); });
    });
}

}  // namespace

// Changes an existing row only: for a number without a row the UPDATE matches nothing and raises
// no error. Names, operator and preparer are trimmed first; calendar, MNT, password, data version
// and time log are passed as they stand.
void USRSQLUpdate(const EntityRow& row, const CommonCells& common, const UserAmounts& userAmt) {
    auto a = [](int column, const QString& value) { return SqlAssign(USRFieldName(column), value); };
    QStringList s;
    s << a(kEntityName, row.Entity_Name.trimmed()) << a(kEntityType, wordText(row.Entity_Type))
      << a(kCalendar, row.Calendar) << a(kMNT, row.MNT)
      << a(kLastAccessed, db::SqlPackedDate(row.Last_Accessed)) << a(kActiveMonth, wordText(row.Active_Month))
      << a(kEntityPassword, row.Entity_Password) << a(kFirstName, row.First_Name.trimmed())
      << a(kSpouse, row.Spouse.trimmed()) << a(kLastName, row.Last_Name.trimmed())
      << a(kStartMonth, wordText(row.Start_Month)) << a(kEndMonth, wordText(row.End_Month))
      << a(kOutputMode, wordText(row.Output_Mode)) << a(kLogon, wordText(row.Logon))
      << a(kDataVersion, row.Data_Version) << a(kTimeLog, row.Time_Log) << a(kOperator, row.Operator.trimmed())
      << a(kPreparedBy, row.Prepared_By.trimmed());
    for (int i = 0; i <= 10; ++i)
        s << SqlAssign(USRFieldName(kUserAmt) + QString::number(i),
                       db::GeneralNumberText(userAmt[static_cast<size_t>(i)]));
    s << a(kStatus, wordText(row.Status));
    s << optionAssignments(common);
    s << a(kLastYearAccessed, wordText(row.Last_Year_Accessed));
    runUpdate(row.entityNo, s);
}

void USRSQLWrite(const EntityRow& row, const CommonCells& common, const UserAmounts& userAmt) {
    // The row has to exist before the update, which would otherwise match nothing. Add and update
    // each open and close on their own.
    if (!USRSQLRecordExist(row.entityNo)) USRSQLAdd(row.entityNo, row.Entity_Name);
    USRSQLUpdate(row, common, userAmt);
}

// Inserts only the number and the trimmed name; the other columns get the table's defaults until
// an update fills them.
void USRSQLAdd(int16_t entityNo, const QString& name) {
    runMember(false, QStringLiteral("SQL Add Error"), entityKeyLine(entityNo), [&](platform::StepRunner& runner) {
        const QString sql = QStringLiteral("INSERT INTO Entity (Entity_No,Entity_Name) VALUES (") +
                            db::QuoteSqlInt(entityNo) + QStringLiteral(", ") +
                            db::QuoteSqlText(name.trimmed()) + QStringLiteral(")");
        long error = 0;
        runner.step([&] { db::ExecuteSQL(sql, Module().rs, error, false); });
    });
}

void USRSQLUpdateWorkState(int16_t entityNo, int16_t lastAccessed, int16_t activeMonth, int16_t startMonth,
                           int16_t endMonth, int16_t outputMode, int16_t logon, const QString& dataVersion,
                           int16_t lastYearAccessed, const CommonCells& common) {
    auto a = [](int column, const QString& value) { return SqlAssign(USRFieldName(column), value); };
    QStringList s;
    // A subset of USRSQLUpdate: names, password, user amounts and most option columns stay as
    // stored. The last category, journal and evaluation date again come from GLOBAL, and only
    // cells 69, 85, 88, 89 and 90 of common are used.
    s << a(kLastAccessed, db::SqlPackedDate(lastAccessed)) << a(kActiveMonth, wordText(activeMonth))
      << a(kStartMonth, wordText(startMonth)) << a(kEndMonth, wordText(endMonth))
      << a(kOutputMode, wordText(outputMode)) << a(kLogon, wordText(logon)) << a(kDataVersion, dataVersion)
      << a(kOptSys, wordText(common[69])) << a(kLastTransCat, wordText(GLOBAL.ILastTransCat))
      << a(kJournal, QString::number(static_cast<int32_t>(GLOBAL.lJournal)))
      << a(kLastEvalDate, db::SqlPackedDate(GLOBAL.ILastEvalDate)) << a(46, wordText(common[89]))
      << a(47, wordText(common[90])) << a(51, wordText(common[88])) << a(kBottomMargin, wordText(common[85]))
      << a(kLastYearAccessed, wordText(lastYearAccessed));
    runUpdate(entityNo, s);
}

}  // namespace db::entity
