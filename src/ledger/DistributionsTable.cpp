/*
 * Reads single lines of the Distributions table in two ways. DISSQLRead runs one query per line on
 * the record set shared through Module(); for a joined record set, GetDistributionRow moves to the
 * wanted line and DISSQLReadFromJoinRS reads the row it stands on. Column names come from the
 * table description by their number, with a "d_" prefix for joined queries. Doubtful line keys and
 * mismatched rows are reported, and the read still goes on.
 */
#include "ledger/DistributionsTable.h"

#include "app/CommonArea.h"
#include "app/MessageBoxes.h"
#include "app/RunNotices.h"
#include "db/EntityTable.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "platform/UiService.h"

namespace ledger::distributions {

using namespace db;
using ledger::Cents;
using ledger::Num;
using platform::SignedNumberText;

// Shared by all reads. The two flags are handed to ContinueMessagesBox with the warnings for a
// missing record and a missing position; the two numbers hold the last pair GetDistributionRow
// warned about.
bool bNoDisRowMessages = false;
long lLastMissingDisTrans = 0;
int iLastMissingDisLine = 0;
bool bNoDisPositionMessages = false;

namespace {

const QString kTable = QStringLiteral("Distributions");
const QString kCrLf = QStringLiteral("\r\n");

// Numbered from 1 in the order of the columns list in spec(). The two must change together, since
// DISFieldName looks names up by these numbers.
enum Column { kEntityNo = 1, kDisNo, kYr, kTransNo, kLineNo, kAccountNo, kMemos, kAmount, kAmtCurrency, kDisPtr };

TableSpec spec() {
    TableSpec s;
    s.table = kTable;
    s.shortName = QStringLiteral("DIS");
    s.columns = {"Entity_No", "Dis_No", "Yr", "Trans_No", "Line_No", "Account_No", "Memos", "Amount", "Amt_Currency",
                 "Dis_Ptr"};
    // The same four columns that DISSQLKey tests. Dis_No is not part of the key.
    s.keyColumns = {kEntityNo, kYr, kTransNo, kLineNo};
    s.rowLabel = QStringLiteral("for distribution:");
    return s;
}

void okBox(const QString& text) {
    platform::MessageBoxRequest request;
    request.text = text;
    request.title = GLOBAL.sTitle;
    platform::ui().messageBox(request);
}

// A line read with a transaction number of 0 (or a line number of 0 or above 100) is read as stored. Outside a report
// run its box says so at every such read; in a run, where a register reads every line, the run's notice names the
// transaction once.
void guardBox(const QString& box, long transNo, int lineNo) {
    if (!app::InReportRun()) {
        okBox(box);
        return;
    }
    const QString transaction = QStringLiteral("Transaction ") + QString::number(transNo) + QStringLiteral(" of ") +
                                QString::number(GLOBAL.IYear) + QStringLiteral(" in \"") +
                                db::entity::GetEntityName(static_cast<int16_t>(GLOBAL.IEntityNo)).trimmed() +
                                QStringLiteral("\"");
    // The transaction number is tested first, so when both numbers are 0 the notice is about the
    // transaction, not the line.
    if (transNo == 0)
        app::AddRunNotice(transaction + QStringLiteral(" is numbered 0, where transaction numbers begin at 1: it is "
                                                       "read as stored."));
    else
        app::AddRunNotice(transaction + QStringLiteral(" has a line numbered ") + QString::number(lineNo) +
                          QStringLiteral(", where line numbers run from 1 to 100: it is read as stored."));
}

// The checks are independent: a line with both numbers 0 is reported twice. With includeLimit
// false the upper limit of 100 is skipped.
void guardZero(long transNo, int lineNo, bool includeLimit) {
    if (transNo == 0) guardBox(QStringLiteral("Error: DISSQLRead with LDisTransNo = 0"), transNo, lineNo);
    if (lineNo == 0) guardBox(QStringLiteral("Error: DISSQLRead with IDisLineNo = 0"), transNo, lineNo);
    if (includeLimit && lineNo > 100)
        guardBox(QStringLiteral("Error: DISSQLRead with IDisLineNo >") + SignedNumberText(100), transNo, lineNo);
}

}  // namespace

// Built on first use and then kept, so there is one module and one record set in it for all
// callers. A second DISSQLRead replaces what the first one had read.
TableModule& Module() {
    static TableModule module(spec());
    return module;
}

// Any alias other than 0 adds the prefix: kAmount gives "Amount" with 0 and "d_Amount" with -1. An
// empty name is returned without a prefix, so callers can still see that it is empty.
QString DISFieldName(int column, int alias) {
    const QString name = Module().FieldName(column);
    if (name.isEmpty() || alias == 0) return name;
    return QStringLiteral("d_") + name;
}

// Select list for a join in which this table must be called d, starting "d.Entity_No AS
// d_Entity_No". The prefix keeps these columns apart from columns of the same name in the other
// tables. The bound 10 is the number of columns in spec().
QString DISAliasedColumns() {
    QStringList items;
    for (int i = 1; i <= 10; ++i)
        items << QStringLiteral("d.") + DISFieldName(i, 0) + QStringLiteral(" AS ") + DISFieldName(i, -1);
    return items.join(QLatin1Char(','));
}

// Gives the bare condition, such as "Entity_No = 2 AND Yr = 2020 AND Trans_No = 15 AND Line_No =
// 3"; the caller adds WHERE.
QString DISSQLKey(long entity, int year, long transNo, int lineNo) {
    return DISFieldName(kEntityNo) + QStringLiteral(" = ") + Num(entity) + QStringLiteral(" AND ") + DISFieldName(kYr) +
           QStringLiteral(" = ") + Num(year) + QStringLiteral(" AND ") + DISFieldName(kTransNo) + QStringLiteral(" = ") +
           Num(transNo) + QStringLiteral(" AND ") + DISFieldName(kLineNo) + QStringLiteral(" = ") + Num(lineNo);
}

void DISSQLOpenRead() { OpenTableRead(kTable, Module().rs); }
void DISSQLCloseRead() { CloseTableRead(kTable, Module().rs); }
void DISSQLOpenUpdate() { OpenTableUpdate(kTable, Module().rs); }
void DISSQLCloseUpdate() { CloseTableUpdate(kTable, Module().rs); }

void DISSQLRead(int year, long, long& account, QString& memo, double& amount, long& disPtr, long transNo,
                int lineNo) {
    guardZero(transNo, lineNo, true);
    TableModule& m = Module();
    // The text is built in a lambda that copies the two numbers, so it is put together only if the
    // runner asks for it.
    platform::StepRunner runner = ledger::ModuleRunner(QStringLiteral("SQL Read Error"), [=] {
        return QStringLiteral("for distribution:") + SignedNumberText(transNo) + QStringLiteral("Line no:") +
               SignedNumberText(lineNo);
    });
    runner.step([&] { DISSQLOpenRead(); });
    long error = 0;
    runner.step([&] {
        ExecuteSQL(QStringLiteral("SELECT * ") + QStringLiteral(" FROM ") + kTable + QStringLiteral(" WHERE ") +
                       DISSQLKey(GLOBAL.IEntityNo, year, transNo, lineNo),
                   m.rs, error, false);
    });
    runner.step([&] {
        account = GetFieldLong(DISFieldName(kAccountNo), m.rs);
        memo = GetFieldText(DISFieldName(kMemos), m.rs).trimmed();
        // The amount is handed out in cents.
        amount = ledger::AmountCents(DISFieldName(kAmount), m.rs);
        disPtr = GetFieldLong(DISFieldName(kDisPtr), m.rs);
    });
    runner.step([&] {
        // Comes after the fields are read, so the outputs are already set when the warning
        // appears.
        if (!m.rs || m.rs->RecordCount() == 0)
            app::ContinueMessagesBox(QStringLiteral("No ") + kTable + QStringLiteral(" record found for Trans#=") +
                                                 SignedNumberText(transNo) + QStringLiteral(" line#=") +
                                                 SignedNumberText(lineNo),
                                             bNoDisRowMessages);
    });
    if (runner.aborted()) {  // Abort leaves at the routine's exit, which closes the table's record set
        DISSQLCloseUpdate();
        return;
    }
    // The tests for 0 are repeated after the read; the limit of 100 was reported once above and is
    // left out.
    guardZero(transNo, lineNo, false);
    DISSQLCloseUpdate();
}

void DISSQLReadCurrentYear(long lineRef, long& account, QString& memo, double& amount, long& disPtr, long transNo,
                           int lineNo) {
    DISSQLRead(GLOBAL.IYear, lineRef, account, memo, amount, disPtr, transNo, lineNo);
}

void DISSQLReadFromJoinRS(const RecordSetPtr& rs, long, long& account, QString& memo, double& amount, long& disPtr,
                          long transNo, int lineNo, int alias) {
    // A set at its end is the normal sign that GetDistributionRow did not find the line. The
    // outputs are cleared so that the caller does not keep the previous line's values, and no
    // check or box follows.
    if (!rs || rs->eof()) {
        account = 0;
        memo.clear();
        amount = 0;
        disPtr = 0;
        return;
    }
    // The context lines are built only when a box needs them.
    auto context = [&] {
        return kCrLf + QStringLiteral("EntityNo=") + SignedNumberText(GLOBAL.IEntityNo) + kCrLf +
               QStringLiteral("Year=") + SignedNumberText(GLOBAL.IYear) + kCrLf + QStringLiteral("LDisTransNo=") +
               SignedNumberText(transNo) + kCrLf + QStringLiteral("IDisLineNo=") + SignedNumberText(lineNo);
    };
    if (transNo == 0)
        guardBox(QStringLiteral("Error: DISSQLReadFromJoinRS with LDisTransNo = 0") + context(), transNo, lineNo);
    if (lineNo == 0)
        guardBox(QStringLiteral("Error: DISSQLReadFromJoinRS with IDisLineNo = 0") + context(), transNo, lineNo);
    if (lineNo > 100)
        guardBox(QStringLiteral("Error: DISSQLReadFromJoinRS with IDisLineNo >") + SignedNumberText(100) + context(),
                 transNo, lineNo);
    // Built at the first call and kept, as this runs for each line read. The row is read by
    // position in these lists, so both need the same order. They differ in the transaction, year,
    // line and Dis_Ptr names; account, memo and amount carry the prefix in both.
    static const QStringList plainNames = {DISFieldName(kTransNo), DISFieldName(kYr), DISFieldName(kLineNo),
                                           QStringLiteral("d_Account_No"), QStringLiteral("d_Memos"),
                                           QStringLiteral("d_Amount"), DISFieldName(kDisPtr)};
    static const QStringList aliasNames = {DISFieldName(kTransNo, -1), DISFieldName(kYr, -1),
                                           DISFieldName(kLineNo, -1), QStringLiteral("d_Account_No"),
                                           QStringLiteral("d_Memos"), QStringLiteral("d_Amount"),
                                           DISFieldName(kDisPtr, -1)};
    const ledger::RowReader row(rs, alias ? aliasNames : plainNames);
    const long rowTrans = row.Long(0);
    // This box and the two below go straight to okBox, so they also appear during a report run,
    // unlike the guardBox ones. The outputs still come from the row found, not from the line asked
    // for.
    if (rowTrans != transNo)
        okBox(QStringLiteral("Error: DISSQLReadFromJoinRS SQLDISTransNo missmatch") + kCrLf +
              QStringLiteral("LDisTransNo=") + SignedNumberText(transNo) + QStringLiteral(" <> SQLDISTransNo =") +
              SignedNumberText(rowTrans) + context());
    const long rowYear = row.Long(1);
    // There is no year parameter: the row is expected to belong to GLOBAL.IYear.
    if (rowYear != GLOBAL.IYear)
        okBox(QStringLiteral("Error: DISSQLReadFromJoinRS SQLDISYear missmatch") + kCrLf + QStringLiteral("Year=") +
              SignedNumberText(GLOBAL.IYear) + QStringLiteral(" <> SQLDISYear= ") + SignedNumberText(rowYear) +
              context());
    const long rowLine = row.Long(2);
    if (rowLine != lineNo)
        okBox(QStringLiteral("Error: DISSQLReadFromJoinRS SQLDISLineNo missmatch: ") + kCrLf +
              QStringLiteral("IDisLineNo=") + SignedNumberText(lineNo) + QStringLiteral(" <> SQLDISLineNo= ") +
              SignedNumberText(rowLine) + context());
    account = row.Long(3);
    memo = row.Text(4).trimmed();
    amount = row.Cents(5);
    disPtr = row.Long(6);
}

// Expects the lines of a transaction to lie together in ascending order. It steps back only within
// the wanted transaction, so the remembered row should lie in that transaction or before it. A
// null set returns without a warning.
void GetDistributionRow(const RecordSetPtr& rs, long transNo, int lineNo, long position) {
    if (!rs) return;
    const QString transColumn = DISFieldName(kTransNo), lineColumn = DISFieldName(kLineNo);
    // A remembered row is a row of the set (1 or more); any other position, such as the code of the set's end, finds
    // nothing rather than stepping back and forth for ever.
    // That ends at the set's end like a search that found nothing, and is told the same way.
    const bool searchable = position >= 1 && position <= rs->RecordCount();
    if (!searchable) {
        while (!rs->eof()) rs->MoveNext();
    }
    // Back to the remembered row.
    while (searchable && !rs->eof() && rs->AbsolutePosition() != position) {
        if (rs->AbsolutePosition() < position) rs->MoveNext();
        else rs->MovePrevious();
    }
    // A record set left at its end by an earlier search goes back to the remembered row as well, so that the lines
    // of that transaction are still found.
    if (rs->eof() && searchable) rs->setAbsolutePosition(position);
    // Forward search; one step back when the line lies behind. A step back that lands on a row already passed
    // (the wanted line is missing between two of its neighbours) ends the search as not found.
    long furthest = 0;
    while (!rs->eof()) {
        const long t = static_cast<long>(ledger::NumberOf(rs->Field(transColumn)));
        const long l = static_cast<long>(ledger::NumberOf(rs->Field(lineColumn)));
        if (t == transNo && l == lineNo) return;
        const long here = rs->AbsolutePosition();
        if (t == transNo && lineNo < l) {
            // Row 1 has nothing before it, and a row up to furthest was already rejected; stepping
            // back there would make the search swing between two rows without end. The set is run
            // to its end so that DISSQLReadFromJoinRS returns zeros.
            if (here <= 1 || here - 1 <= furthest) {
                while (!rs->eof()) rs->MoveNext();
                break;
            }
            rs->MovePrevious();
        } else {
            // Only rows left in the forward direction count as passed.
            furthest = qMax(furthest, here);
            rs->MoveNext();
        }
    }
    if (transNo == lLastMissingDisTrans && lineNo == iLastMissingDisLine) return;
    lLastMissingDisTrans = transNo;
    iLastMissingDisLine = lineNo;
    app::ContinueMessagesBox(QStringLiteral("Error: GetDistributionRow EOF Reached missmatch for Trans No =") +
                                         SignedNumberText(transNo) + QStringLiteral(" Line No = ") +
                                         SignedNumberText(lineNo),
                                     bNoDisPositionMessages);
}

void DISSQLAddPrimaryKey() { Module().AddPrimaryKey(); }

}  // namespace ledger::distributions
