/*
 * Reads the Transactions table: single rows by key, steps through a record set, the highest number
 * of a year, and month-range queries, some joined to Distributions. The single-row reads and
 * MAXTRNNo share the one record set kept in Module(), so their result lasts only until the next
 * such call; the range queries fill a record set or parts that the caller passes in. The range
 * queries run CheckYearTransactions before their own statement and report found as -1 or 0. The
 * caller then unpacks rows with the row readers, giving a nonzero alias when the columns were
 * selected under "t_" names. The entity comes from GLOBAL, and so does the year where no argument
 * gives it, so both must be set before a call.
 */
#include "ledger/TransactionsTable.h"

#include <array>
#include <limits>
#include <optional>

#include "app/CommonArea.h"
#include "db/BooksPagesCheck.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "ledger/DistributionsTable.h"
#include "ledger/TransactionYearCheck.h"

namespace ledger::transactions {

using namespace db;
using ledger::Cents;
using ledger::Num;

namespace {

const QString kTable = QStringLiteral("Transactions");
// The letter of status n stands at position n, so the string must keep its 16 characters: 0 gives
// X, 2 gives C, 4 gives O, and 3 or 5 gives an asterisk.
const QString kStatusLetters = QStringLiteral("XVC*O*T*R*E*P*F*");

// The numbers count from 1 in the order of the columns in spec(), and the two lists must change
// together: kMth is 4 and Mth is the fourth name. Zero stays free to mean "no column" in the order
// arguments of the queries.
enum Column {
    kEntityNo = 1, kTransNo, kYr, kMth, kJournalNo, kCheckNo, kPayNo, kTransDate, kStatus, kAmount, kAmtCurrency,
    kAccountNo, kDisNo, kInvMemoNo
};

TableSpec spec() {
    TableSpec s;
    s.table = kTable;
    s.shortName = QStringLiteral("TRN");
    s.columns = {"Entity_No", "Trans_No", "Yr", "Mth", "Journal_No", "Check_No", "Pay_No", "Trans_Date", "Status",
                 "Amount", "Amt_Currency", "Account_No", "Dis_No", "InvMemo_No"};
    // Keys are given as Column numbers. Both hold the same three columns, in different orders: a
    // transaction number identifies a row only together with its entity and year.
    s.keyColumns = {kEntityNo, kYr, kTransNo};
    s.primaryKeyColumns = {kEntityNo, kTransNo, kYr};
    s.rowLabel = QStringLiteral("for transaction:");
    return s;
}

// The column names of one naming (plain or "t_"), built once.
const QStringList& names(int alias) {
    // Filled from Module() on first use, with column 1 at place 0. The 14 here and in
    // TRNAliasedColumns must follow the number of columns in spec().
    static const QStringList plain = [] {
        QStringList l;
        for (int i = 1; i <= 14; ++i) l << Module().FieldName(i);
        return l;
    }();
    static const QStringList aliased = [] {
        QStringList l;
        for (const QString& n : plain) l << QStringLiteral("t_") + n;
        return l;
    }();
    // Any alias but 0 picks the "t_" names, so 1 and -1 mean the same.
    return alias ? aliased : plain;
}

// Steps 1 to 7 of the unpacking (the year only when wanted).
void unpack(const RecordSetPtr& rs, TransactionFields& out, int alias, bool withYear, bool withTransNo) {
    const ledger::RowReader row(rs, names(alias));
    // Column numbers count from 1 and places in the names list from 0, so kMth (4) is read at
    // place 3.
    auto at = [](int column) { return column - 1; };
    if (withYear) out.year = row.Long(at(kYr));
    // Set ahead of the fields below because the error text of readRow looks at out.transNo: a
    // failure in a later field then names this row and not the one read before it.
    if (withTransNo) out.transNo = row.Long(at(kTransNo));
    out.journalNo = row.Long(at(kJournalNo));
    out.transDate = row.PackedDate(at(kTransDate));
    out.checkNo = row.Long(at(kCheckNo));
    out.payNo = row.Long(at(kPayNo));
    out.mth = row.Long(at(kMth));
    // The stored status is brought into 0 to 15 first and the letter taken from the result, so the
    // two agree: a stored 20 gives status 2 and letter C.
    out.status = TransactionStatus(row.Long(at(kStatus)));
    out.statusLetter = TransactionStatusLetter(out.status);
    out.disNo = row.Long(at(kDisNo));
    // A stored -32767 is handed on as 0, so callers meet one value for both.
    if (out.disNo == -32767) out.disNo = 0;
    out.accountNo = row.Long(at(kAccountNo));
    out.amount = row.Cents(at(kAmount));
    out.invMemoNo = row.Long(at(kInvMemoNo));
}

// The number is held by reference and turned into text only when the message is asked for, so it
// shows the value of that moment. The variable passed in must therefore outlive the runner; a
// temporary would leave the reference dangling.
platform::StepRunner readRunner(const long& transNo) {
    return ledger::ModuleRunner(QStringLiteral("SQL Read Error"), [&transNo] {
        return QStringLiteral("for transaction:") + platform::SignedNumberText(transNo);
    });
}

// The row readers: an end test, then the unpacking, then (move) the next row.
void readRow(RecordSetPtr& rs, TransactionFields& out, int& found, int alias, bool withYear, bool move) {
    platform::StepRunner runner = readRunner(out.transNo);
    // When no row is ready the function leaves here with out untouched, so a caller must look at
    // found before using the fields, which may still be those of the previous row.
    if (!ledger::NextRowReady(runner, rs, found)) return;
    runner.step([&] { unpack(rs, out, alias, withYear, true); });
    // Moving comes after the unpacking, so the record set already stands on the following row when
    // the caller gets this one. Code that wants another column of the same row needs a reader that
    // does not move.
    if (move) runner.step([&] { rs->MoveNext(); });
}

// Gives an empty name for 0 or less; the queries test the number themselves before they write the
// comma or the table prefix.
QString orderName(int column) { return column > 0 ? TRNFieldName(column, 0) : QString(); }

}  // namespace

// Built on the first call and kept for the whole run. Its rs is shared by the open and close
// functions below, the single-row reads and MAXTRNNo, so one of these must not be used while
// another still needs its rows.
TableModule& Module() {
    static TableModule module(spec());
    return module;
}

// An unknown column's empty name stays empty even with an alias, so that a bare "t_" is never
// returned.
QString TRNFieldName(int column, int alias) {
    const QString name = Module().FieldName(column);
    if (name.isEmpty() || alias == 0) return name;
    return QStringLiteral("t_") + name;
}

// Gives "t.Entity_No AS t_Entity_No,t.Trans_No AS t_Trans_No" and so on. Transactions and
// Distributions share names such as Trans_No and Amount, and without the prefixes a joined row
// would hold two columns of one name.
QString TRNAliasedColumns() {
    QStringList items;
    for (int i = 1; i <= 14; ++i)
        items << QStringLiteral("t.") + TRNFieldName(i, 0) + QStringLiteral(" AS ") + TRNFieldName(i, -1);
    return items.join(QLatin1Char(','));
}

// Returns the condition without the word WHERE, as in "Entity_No = 3 AND Yr = 2020 AND Trans_No =
// 17". The columns carry no table prefix, so it suits statements on this table alone; joined with
// Distributions, the names would be ambiguous.
QString TRNSQLKey(long entity, int year, long transNo) {
    return TRNFieldName(kEntityNo) + QStringLiteral(" = ") + Num(entity) + QStringLiteral(" AND ") + TRNFieldName(kYr) +
           QStringLiteral(" = ") + Num(year) + QStringLiteral(" AND ") + TRNFieldName(kTransNo) + QStringLiteral(" = ") +
           Num(transNo);
}

void TRNSQLOpenRead() { OpenTableRead(kTable, Module().rs); }
void TRNSQLCloseRead() { CloseTableRead(kTable, Module().rs); }
void TRNSQLOpenUpdate() { OpenTableUpdate(kTable, Module().rs); }
void TRNSQLCloseUpdate() { CloseTableUpdate(kTable, Module().rs); }

// Anything outside 0 to 15 becomes 2, so -1 and 16 both count as status 2. The result can be used
// as an index into the 16 letters without a further test.
int TransactionStatus(long stored) { return stored < 0 || stored > 15 ? 2 : static_cast<int>(stored); }

// The letters made once and shared by every transaction read: a listing of a year keeps hundreds of thousands of
// transactions, each with its letter.
QString TransactionStatusLetter(int status) {
    static const std::array<QString, 16> letters = [] {
        std::array<QString, 16> made;
        for (int i = 0; i < 16; ++i) made[size_t(i)] = kStatusLetters.mid(i, 1);
        return made;
    }();
    // The status is brought into range again here, so a caller may pass a raw stored value as well
    // as one already converted.
    return letters[size_t(TransactionStatus(status))];
}

void TRNSQLRead(long transNo, TransactionFields& out, const RecordSetPtr& callerRs, int flag) {
    TRNSQLReadwithYear(GLOBAL.IYear, transNo, out, callerRs, flag);
}

// With flag -1 the row comes from the caller's record set, and transNo serves only the error text;
// with any other flag it is read from the table by entity, year and number.
void TRNSQLReadwithYear(int year, long transNo, TransactionFields& out, const RecordSetPtr& callerRs, int flag) {
    TableModule& m = Module();
    platform::StepRunner runner = readRunner(transNo);
    if (flag == -1) {
        runner.step([&] {
            ledger::requireRs(callerRs);
            // Reading goes through a clone set to the caller's row, so the shared rs is replaced
            // while the caller's own variable keeps its record set. A position of 0 or less is not
            // carried over, and the clone stays where it starts.
            m.rs = callerRs->Clone();
            const long position = callerRs->AbsolutePosition();
            if (position > 0) m.rs->setAbsolutePosition(position);
        });
    } else {
        runner.step([&] { TRNSQLOpenRead(); });
        long error = 0;
        runner.step([&] {
            ExecuteSQL(QStringLiteral("SELECT * ") + QStringLiteral(" FROM ") + kTable + QStringLiteral(" WHERE ") +
                           TRNSQLKey(GLOBAL.IEntityNo, year, transNo),
                       m.rs, error, false);
        });
    }
    // Year and number are not filled in: out.year and out.transNo keep what the caller had there.
    // There is no found result either, so the caller must know that the row exists.
    runner.step([&] { unpack(m.rs, out, 0, false, false); });
    TRNSQLCloseUpdate();
}

// The names of these readers tell two choices apart: "Full" also fills out.year, and "Next" moves
// on after reading while "Current" stays on the row. Without "Full", out.year keeps its old value.
void TRNSQLReadNextFull(RecordSetPtr& rs, TransactionFields& out, int& found) { readRow(rs, out, found, 0, true, true); }
void TRNSQLReadNext(RecordSetPtr& rs, TransactionFields& out, int& found) { readRow(rs, out, found, 0, false, true); }
void TRNSQLReadCurrentFull(RecordSetPtr& rs, TransactionFields& out, int& found) {
    readRow(rs, out, found, 0, true, false);
}
void TRNSQLReadCurrent(RecordSetPtr& rs, TransactionFields& out, int& found) { readRow(rs, out, found, 0, false, false); }
// For rows selected under "t_" names pass a nonzero alias. This variant needs t_Yr among the
// columns, which the month-range line queries do not select; their rows go through
// TRNSQLReadFromRS.
void TRNSQLReadFromRSFull(RecordSetPtr& rs, TransactionFields& out, int& found, int alias) {
    readRow(rs, out, found, alias, true, false);
}
void TRNSQLReadFromRS(RecordSetPtr& rs, TransactionFields& out, int& found, int alias) {
    readRow(rs, out, found, alias, false, false);
}

// Steps over the remaining rows of the current transaction and stops on the first row with another
// number, with found at -1, or at the end, with found at 0. Rows of one transaction must stand
// together, and the number must be selected under its plain name, not "t_".
void TRNSQLSkipToNextTrans(RecordSetPtr& rs, int& found) {
    long transNo = 0;
    platform::StepRunner runner = readRunner(transNo);
    runner.step([&] {
        ledger::requireRs(rs);
        if (rs->eof()) {
            found = 0;
            return;
        }
        const QString column = TRNFieldName(kTransNo);
        transNo = static_cast<long>(ledger::NumberOf(rs->Field(column)));
        for (;;) {
            // The first comparison is of the row with itself, so at least one move is made. With
            // numbers 5, 5, 7 and the first row current, two moves follow and the third comparison
            // returns on 7.
            if (static_cast<long>(ledger::NumberOf(rs->Field(column))) != transNo) return;
            rs->MoveNext();
            if (rs->eof()) {
                found = 0;
                return;
            }
            found = -1;
        }
    });
}

void TRNSQLCloseRS(RecordSetPtr& rs) { CloseTableReadOnly(kTable, rs); }

// Gives the highest transaction number of the current entity and year, or 0 when the year has no
// transactions.
long MAXTRNNo() {
    long result = 0;
    TableModule& m = Module();
    platform::StepRunner runner = ledger::ModuleRunner(QStringLiteral("SQL MAXTRNNo Error"), [] {
        return QStringLiteral("for TRN for Entity No:") + platform::SignedNumberText(GLOBAL.IEntityNo) +
               QStringLiteral("\r\n") + QStringLiteral("for Year:") + platform::SignedNumberText(GLOBAL.IYear);
    });
    runner.step([&] { TRNSQLOpenRead(); });
    long error = 0;
    runner.step([&] {
        ExecuteSQL(QStringLiteral("SELECT MAX(") + TRNFieldName(kTransNo) + QStringLiteral(")") +
                       QStringLiteral(" FROM ") + kTable + QStringLiteral(" WHERE ") + TRNFieldName(kEntityNo) +
                       QStringLiteral(" = ") + Num(GLOBAL.IEntityNo) + QStringLiteral(" AND ") + TRNFieldName(kYr) +
                       QStringLiteral(" = ") + Num(GLOBAL.IYear),
                   m.rs, error, false);
    });
    runner.step([&] {
        ledger::requireRs(m.rs);
        if (m.rs->RecordCount() == 0) return;
        const QVariant v = m.rs->Field(0);
        // MAX over no rows still returns one row, holding null, so the row count alone does not
        // reveal an empty year.
        if (v.isNull()) return;
        // The value passes through a floating-point number; rounding before the cast keeps 41.9999
        // from becoming 41.
        result = static_cast<long>(std::nearbyint(ledger::NumberOf(v)));
    });
    TRNSQLCloseUpdate();
    return result;
}

void TRNSQLAddPrimaryKey() { Module().AddPrimaryKey(); }

// ---- month-range queries

namespace {

platform::StepRunner rangeRunner(int fromMonth, int toMonth) {
    // The months are captured by value because the runner is returned and used after this
    // function's parameters are gone.
    return ledger::ModuleRunner(QStringLiteral("SQL Transaction Month Range Exist Error"), [=] {
        return QStringLiteral("for range:") + platform::SignedNumberText(fromMonth) + QStringLiteral(" to ") +
               platform::SignedNumberText(toMonth);
    });
}

void runRange(platform::StepRunner& runner, const QString& sql, RecordSetPtr& rs, int& found) {
    // The year's check comes before the table is opened, so books that fail it are dealt with
    // before any row of the query is read.
    ledger::CheckYearTransactions();
    runner.step([&] { OpenTableReadOnly(kTable, rs); });
    long error = 0;
    runner.step([&] { ExecuteSQL(sql, rs, error, false); });
    runner.step([&] {
        ledger::requireRs(rs);
        found = rs->RecordCount() > 0 ? -1 : 0;
    });
}

// The statement run as the month-range queries run theirs (the year's check first, the same box on a failure), read
// a part at a time.
void openParts(platform::StepRunner& runner, const QString& sql, db::StatementParts& parts, int& found) {
    ledger::CheckYearTransactions();
    found = 0;
    runner.step([&] { parts.Open(sql, kPeriodPartRows); });
    const platform::RecordSet* part = parts.part();
    // The first part alone decides: found is -1 if it has a row, and 0 if there is no part or an
    // empty one. Later parts are for the caller to fetch.
    found = part && !part->eof() ? -1 : 0;
}

// The year's transactions of a month range joined to their lines (a transaction without lines once, with empty line
// columns), with the transaction columns and the line columns given, under the names "t_" and "d_" and the column's.
QString linesJoin(const std::initializer_list<int>& transColumns, const std::initializer_list<const char*>& lineColumns,
                  int fromMonth, int toMonth) {
    const long e = GLOBAL.IEntityNo;
    const int year = GLOBAL.IYear;
    QStringList items;
    for (int c : transColumns)
        items << QStringLiteral("t.") + TRNFieldName(c) + QStringLiteral(" AS ") + TRNFieldName(c, -1);
    for (const char* name : lineColumns)
        items << QStringLiteral("d.") + QLatin1String(name) + QStringLiteral(" AS d_") + QLatin1String(name);
    // The line conditions, Line_No > 0 included, belong in the ON clause. In the WHERE clause they
    // would drop every transaction without lines, whose d columns are null. The test on d.Yr is
    // needed because the join matches Trans_No alone, and numbers may repeat from year to year.
    QString sql = QStringLiteral("SELECT ") + items.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + kTable +
                  QStringLiteral(" t LEFT JOIN Distributions d ON ( t.Trans_No=d.Trans_No AND d.Entity_No = ") +
                  Num(e) + QStringLiteral(" AND d.Yr = ") + Num(year) + QStringLiteral(" AND d.Line_No > 0 )") +
                  QStringLiteral(" WHERE t.") + TRNFieldName(kEntityNo) + QStringLiteral(" = ") + Num(e);
    // A month of 0 or less leaves that end of the range open. The text ends inside the WHERE
    // clause with no ORDER BY, so callers can append further AND conditions and then their own
    // order.
    if (fromMonth > 0) sql += QStringLiteral(" AND t.") + TRNFieldName(kMth) + QStringLiteral(" >= ") + Num(fromMonth);
    if (toMonth > 0) sql += QStringLiteral(" AND t.") + TRNFieldName(kMth) + QStringLiteral(" <= ") + Num(toMonth);
    if (year > 0) sql += QStringLiteral(" AND t.") + TRNFieldName(kYr) + QStringLiteral(" = ") + Num(year);
    return sql;
}

// The columns of TRNSQLMonthRangeLinesExist.
QString periodLinesJoin(int fromMonth, int toMonth) {
    // These are the transaction columns that unpack reads, without the year; a field added there
    // must be added here and in TRNSQLMonthRangeWalkParts too.
    return linesJoin({kTransNo, kMth, kJournalNo, kCheckNo, kPayNo, kTransDate, kStatus, kAmount, kAccountNo, kDisNo,
                      kInvMemoNo},
                     {"Dis_No", "Account_No", "Amount", "Memos", "Line_No"}, fromMonth, toMonth);
}

// A positive payee selects that number, 0 adds no condition, and any negative value selects all
// negative payee numbers: -1 and -7 both give "Pay_No < 0". The prefix is "t." where the table has
// that alias and empty otherwise.
QString payeeCondition(const QString& prefix, long payee) {
    if (payee < 0) return QStringLiteral(" AND ") + prefix + TRNFieldName(kPayNo) + QStringLiteral(" < 0 ");
    if (payee > 0) return QStringLiteral(" AND ") + prefix + TRNFieldName(kPayNo) + QStringLiteral(" = ") + Num(payee);
    return QString();
}

}  // namespace

// Without lines a transaction gives one row under plain names; with lines it gives one row per
// line, or a single one if it has none, under prefixed names. The order arguments are Column
// numbers, 0 for none. With lines the year must be given, since the join compares d.Yr with it
// even though the WHERE clause skips a year of 0.
void TRNSQLMonthRangeSelect(int fromMonth, int toMonth, int year, long journal, long payee, int order1, int order2,
                            int withLines, RecordSetPtr& rs, int& found) {
    const long e = GLOBAL.IEntityNo;
    QString sql = QStringLiteral("SELECT ");
    if (withLines)
        sql += TRNAliasedColumns() + QStringLiteral(",") + ledger::distributions::DISAliasedColumns() + QStringLiteral(" ");
    else
        sql += QStringLiteral("* ");
    sql += QStringLiteral("FROM ") + kTable + QStringLiteral(" t");
    if (withLines)
        sql += QStringLiteral(" LEFT JOIN Distributions d ON ( t.Trans_No=d.Trans_No AND d.Entity_No = ") + Num(e) +
               QStringLiteral(" AND d.Yr = ") + Num(year) + QStringLiteral(" AND d.Line_No > 0 )");
    sql += QStringLiteral(" WHERE t.") + TRNFieldName(kEntityNo) + QStringLiteral(" = ") + Num(e);
    if (fromMonth > 0) sql += QStringLiteral(" AND t.") + TRNFieldName(kMth) + QStringLiteral(" >= ") + Num(fromMonth);
    if (toMonth > 0) sql += QStringLiteral(" AND t.") + TRNFieldName(kMth) + QStringLiteral(" <= ") + Num(toMonth);
    if (year > 0) sql += QStringLiteral(" AND t.") + TRNFieldName(kYr) + QStringLiteral(" = ") + Num(year);
    if (journal > 0) sql += QStringLiteral(" AND t.") + TRNFieldName(kJournalNo) + QStringLiteral(" = ") + Num(journal);
    sql += payeeCondition(QStringLiteral("t."), payee);
    if (order1 > 0 || order2 > 0) {
        sql += QStringLiteral(" ORDER BY ");
        // Orders 4 and 2 give "ORDER BY t.Mth, t.Trans_No". With lines, the line number comes last
        // and so sorts only within equal values of the columns before it.
        if (order1 > 0) sql += QStringLiteral("t.") + orderName(order1);
        if (order2 > 0) sql += (order1 > 0 ? QStringLiteral(", t.") : QStringLiteral("t.")) + orderName(order2);
        if (withLines) sql += QStringLiteral(", d.Line_No");
    } else if (withLines) {
        // Here the line number is the only order, so the lines of one transaction need not stand
        // together. A caller that walks transaction by transaction has to ask for an order by
        // number.
        sql += QStringLiteral(" ORDER BY d.Line_No");
    }
    platform::StepRunner runner = rangeRunner(fromMonth, toMonth);
    runRange(runner, sql, rs, found);
}

void TRNSQLMonthRangeExist(int fromMonth, int toMonth, long journal, long payee, RecordSetPtr& rs, int& found) {
    TRNSQLMonthRangeSelect(fromMonth, toMonth, GLOBAL.IYear, journal, payee, kMth, kTransNo, 0, rs, found);
}

// The rows carry "t_" and "d_" names, so they need a reader that takes an alias, unlike those of
// TRNSQLMonthRangeExist.
void TRNSQLMonthRangeExistWithDis(int fromMonth, int toMonth, long journal, long payee, RecordSetPtr& rs,
                                  int& found) {
    TRNSQLMonthRangeSelect(fromMonth, toMonth, GLOBAL.IYear, journal, payee, kMth, kTransNo, -1, rs, found);
}

void TRNSQLMonthRangeLinesExist(int fromMonth, int toMonth, RecordSetPtr& rs, int& found, long account) {
    const long e = GLOBAL.IEntityNo;
    QString sql = periodLinesJoin(fromMonth, toMonth);
    // The account selects whole transactions, not single lines. If a transaction has lines on 410
    // and 520, asking for 520 returns both, because EXISTS looks through the lines apart from the
    // join; a test on d.Account_No would lose the line on 410. An account of 0 or less selects
    // everything.
    if (account > 0)
        sql += QStringLiteral(" AND (t.") + TRNFieldName(kJournalNo) + QStringLiteral(" = ") + Num(account) +
               QStringLiteral(" OR t.") + TRNFieldName(kAccountNo) + QStringLiteral(" = ") + Num(account) +
               QStringLiteral(" OR EXISTS (SELECT 1 FROM Distributions x WHERE x.Entity_No = ") + Num(e) +
               QStringLiteral(" AND x.Yr = t.") + TRNFieldName(kYr) + QStringLiteral(" AND x.Trans_No = t.") +
               TRNFieldName(kTransNo) + QStringLiteral(" AND x.Line_No > 0 AND x.Account_No = ") + Num(account) +
               QStringLiteral("))");
    platform::StepRunner runner = rangeRunner(fromMonth, toMonth);
    runRange(runner, sql, rs, found);
}

void TRNSQLMonthRangeLinesParts(int fromMonth, int toMonth, db::StatementParts& parts, int& found) {
    // Ordering by number keeps a transaction's lines next to each other, even where they run over
    // from one part into the next. The order of lines inside a transaction is not set; d_Line_No
    // tells them apart.
    const QString sql = periodLinesJoin(fromMonth, toMonth) + QStringLiteral(" ORDER BY t.") + TRNFieldName(kTransNo);
    platform::StepRunner runner = rangeRunner(fromMonth, toMonth);
    openParts(runner, sql, parts, found);
}

// True when months never fall as transaction numbers rise: months 1, 1, 2, 3 pass, and 1, 3, 2
// fail at the 2. A year without transactions passes too.
bool YearNumberedInMonthOrder() {
    const QString stamp = db::SettledBooksStamp();
    // Entity and year are part of the text because answers for several years can be remembered
    // under one stamp.
    const QString fact = QStringLiteral("transactions of entity %1 year %2 numbered in month order")
                             .arg(GLOBAL.IEntityNo)
                             .arg(GLOBAL.IYear);
    const QString yes = QStringLiteral("yes"), no = QStringLiteral("no");
    // An empty stamp means nothing is looked up or stored, and the year is read each time. A
    // remembered text other than "yes" or "no" is ignored and the answer worked out again.
    if (!stamp.isEmpty())
        if (const std::optional<QString> known = db::RememberedBooksFact(stamp, fact); known == yes || known == no)
            return *known == yes;
    db::StatementParts parts;
    parts.Open(QStringLiteral("SELECT ") + TRNFieldName(kMth) + QStringLiteral(" FROM ") + kTable +
                   QStringLiteral(" WHERE ") + TRNFieldName(kEntityNo) + QStringLiteral(" = ") + Num(GLOBAL.IEntityNo) +
                   QStringLiteral(" AND ") + TRNFieldName(kYr) + QStringLiteral(" = ") + Num(GLOBAL.IYear) +
                   QStringLiteral(" ORDER BY ") + TRNFieldName(kTransNo),
               kPeriodPartRows);
    bool inOrder = true;
    // Starting at the lowest possible value lets the first month through whatever it is.
    qint64 last = std::numeric_limits<qint64>::min();
    for (platform::RecordSet* part = parts.part(); inOrder && part; part = parts.Next() ? parts.part() : nullptr)
        for (; !part->eof(); part->MoveNext()) {
            const platform::RecordSet::Cell* month = part->cellAt(0);
            // A missing or non-integer month counts as out of order, which sends the caller to the
            // full sort, an order that does not depend on this answer.
            if (!month || month->kind != platform::RecordSet::Cell::Integer || month->integer < last) {
                inOrder = false;
                break;
            }
            last = month->integer;
        }
    if (!stamp.isEmpty()) db::RememberBooksFact(stamp, fact, inOrder ? yes : no);
    return inOrder;
}

// Returns the period's transactions with their lines by month and number. byKey tells the caller
// which order was used: when true, the statement did not sort the lines within a transaction, and
// a caller that needs them by Line_No must arrange that itself.
void TRNSQLMonthRangeWalkParts(int fromMonth, int toMonth, long journal, long payee, db::StatementParts& parts,
                               int& found, bool& byKey) {
    QString sql = linesJoin({kTransNo, kMth, kJournalNo, kCheckNo, kPayNo, kTransDate, kStatus, kAmount, kAccountNo,
                             kDisNo, kInvMemoNo},
                            {"Trans_No", "Yr", "Line_No", "Account_No", "Memos", "Amount", "Dis_Ptr"}, fromMonth,
                            toMonth);
    if (journal > 0) sql += QStringLiteral(" AND t.") + TRNFieldName(kJournalNo) + QStringLiteral(" = ") + Num(journal);
    sql += payeeCondition(QStringLiteral("t."), payee);
    const QString sorted = QStringLiteral(" ORDER BY t.") + orderName(kMth) + QStringLiteral(", t.") +
                           orderName(kTransNo) + QStringLiteral(", d.Line_No");
    const QString keyOrder = QStringLiteral(" ORDER BY t.") + orderName(kTransNo);
    platform::StepRunner runner = rangeRunner(fromMonth, toMonth);
    ledger::CheckYearTransactions();
    // Both results are set before the step that can fail, so the caller does not see values left
    // from an earlier call.
    found = 0;
    byKey = false;
    runner.step([&] {
        // If months never fall as numbers rise, sorting by number alone puts the transactions in
        // the same order as sorting by month and number. The backend is tested first, so the
        // months are read only for Access.
        byKey = db::CurrentDialect().backend() == platform::Backend::Access && YearNumberedInMonthOrder();
        parts.Open(sql + (byKey ? keyOrder : sorted), kPeriodPartRows);
    });
    const platform::RecordSet* part = parts.part();
    found = part && !part->eof() ? -1 : 0;
}

// Zero for both months and the year drops all three conditions. Rows are ordered by month and
// number across years, so equal numbers of different years can stand side by side; only the "Full"
// readers fill in the year that separates them.
void TRNSQLRangeExistAllYears(long journal, long payee, RecordSetPtr& rs, int& found) {
    TRNSQLMonthRangeSelect(0, 0, 0, journal, payee, kMth, kTransNo, 0, rs, found);
}

// Selects statuses from 4 up, dated through the given month. For month 3 of 2020 it takes February
// 2020 and November 2019 but not April 2020: the month limit applies to the given year only, and
// earlier years count whole.
void TRNSQLNotClearedThruExist(int month, int year, long journal, long payee, int order1, int order2,
                               RecordSetPtr& rs, int& found) {
    QString sql = QStringLiteral("SELECT * ") + QStringLiteral(" FROM ") + kTable + QStringLiteral(" WHERE ") +
                  TRNFieldName(kEntityNo) + QStringLiteral(" = ") + Num(GLOBAL.IEntityNo) + QStringLiteral(" AND ") +
                  TRNFieldName(kStatus) + QStringLiteral(" >= ") + Num(4) + QStringLiteral(" AND ((") +
                  TRNFieldName(kMth) + QStringLiteral(" <= ") + Num(month) + QStringLiteral(" AND ") +
                  TRNFieldName(kYr) + QStringLiteral(" = ") + Num(year) + QStringLiteral(" )") +
                  QStringLiteral(" OR (") + TRNFieldName(kYr) + QStringLiteral(" < ") + Num(year) +
                  QStringLiteral(" )) ");
    if (journal > 0) sql += QStringLiteral(" AND ") + TRNFieldName(kJournalNo) + QStringLiteral(" = ") + Num(journal);
    sql += payeeCondition(QString(), payee);
    if (order1 > 0 || order2 > 0) {
        sql += QStringLiteral(" ORDER BY ");
        if (order1 > 0) sql += orderName(order1);
        if (order2 > 0) sql += (order1 > 0 ? QStringLiteral(", ") : QString()) + orderName(order2);
    }
    platform::StepRunner runner = ledger::ModuleRunner(QStringLiteral("SQL Transaction Month Range Exist Error"), [=] {
        return QStringLiteral("for thru: ") + platform::SignedNumberText(month) + QStringLiteral("/") +
               platform::SignedNumberText(year);
    });
    runRange(runner, sql, rs, found);
}

// The lines are joined only to test the account, and just transaction columns are selected, so a
// transaction comes back once for each joined line that passes. With an order by number,
// TRNSQLSkipToNextTrans steps over these repeats.
void TRNSQLMonthRangeAccountExist(int fromMonth, int toMonth, int year, long journal, long payee, long account,
                                  int order1, int order2, RecordSetPtr& rs, int& found) {
    const long e = GLOBAL.IEntityNo;
    const QString t = kTable + QStringLiteral(".");
    QStringList cols;
    for (int c : {kTransNo, kJournalNo, kTransDate, kCheckNo, kPayNo, kMth, kStatus, kDisNo, kAccountNo, kAmount,
                  kInvMemoNo, kYr})
        cols << t + TRNFieldName(c);
    QString sql = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + kTable +
                  QStringLiteral(" LEFT OUTER JOIN (SELECT * FROM Distributions WHERE Entity_No = ") + Num(e);
    // The join matches Trans_No alone, so this test keeps lines of other years from attaching to a
    // transaction with the same number.
    if (year > 0) sql += QStringLiteral(" AND Yr = ") + Num(year);
    sql += QStringLiteral(") d ON Transactions.Trans_No = d.Trans_No WHERE ") + t + TRNFieldName(kEntityNo) +
           QStringLiteral(" = ") + Num(e);
    if (fromMonth > 0) sql += QStringLiteral(" AND ") + TRNFieldName(kMth) + QStringLiteral(" >= ") + Num(fromMonth);
    if (toMonth > 0) sql += QStringLiteral(" AND ") + TRNFieldName(kMth) + QStringLiteral(" <= ") + Num(toMonth);
    // Yr, like Entity_No and Account_No, exists in both tables and must be written with its
    // table's name, or the statement is ambiguous.
    if (year > 0) sql += QStringLiteral(" AND ") + t + TRNFieldName(kYr) + QStringLiteral(" = ") + Num(year);
    if (journal > 0) sql += QStringLiteral(" AND ") + TRNFieldName(kJournalNo) + QStringLiteral(" = ") + Num(journal);
    sql += payeeCondition(QString(), payee);
    // Any account but 0 filters, negative ones included. A match on the transaction's own account
    // or journal keeps all its joined rows, while a match on d.Account_No keeps only the lines on
    // that account.
    if (account != 0)
        sql += QStringLiteral(" AND (") + t + TRNFieldName(kAccountNo) + QStringLiteral(" = ") + Num(account) +
               QStringLiteral(" OR ") + t + TRNFieldName(kJournalNo) + QStringLiteral(" = ") + Num(account) +
               QStringLiteral(" OR d.Account_No = ") + Num(account) + QStringLiteral(" ) ");
    if (order1 > 0 || order2 > 0) {
        sql += QStringLiteral(" ORDER BY ");
        if (order1 > 0) sql += t + orderName(order1);
        if (order2 > 0) sql += (order1 > 0 ? QStringLiteral(", ") : QString()) + t + orderName(order2);
    }
    platform::StepRunner runner = rangeRunner(fromMonth, toMonth);
    runRange(runner, sql, rs, found);
}

}  // namespace ledger::transactions
