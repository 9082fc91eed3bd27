#include "ledger/TransactionLineWalk.h"

#include <QScopeGuard>
#include <algorithm>
#include <limits>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "db/SqlExecutor.h"
#include "ledger/LedgerValues.h"
#include "ledger/LegacyTransactions.h"
#include "platform/ErrorBox.h"
#include "platform/RuntimeErrors.h"

namespace ledger {

bool WalkTransactionLines(const TransactionLineWalk& walk, const std::function<bool(const WalkedTransaction&)>& visit) {
    // Another year file (and calendar) than the step's: the common area holds them while the walk runs.
    const int stepYear = GLOBAL.IYear, stepPeriod = GLOBAL.IPeriod;
    const QString stepCalendar = GLOBAL.sCalendar;
    const bool otherYear = walk.year != 0;
    const bool ownCalendar =
        otherYear && walk.calendar.size() >= 36 && walk.calendar.left(36) != stepCalendar.left(36);
    if (otherYear) GLOBAL.IYear = walk.year;
    if (ownCalendar) app::SwitchFiscalCalendar(walk.calendar);
    const auto stepYearBack = qScopeGuard([=] {
        if (!otherYear) return;
        GLOBAL.IYear = stepYear;
        if (ownCalendar) app::SwitchFiscalCalendar(stepCalendar);
        GLOBAL.IPeriod = stepPeriod;
    });
    // The rows are read a part at a time: a year of transactions is never held whole.
    db::StatementParts parts;
    int found = 0;
    bool byKey = false;
    transactions::TRNSQLMonthRangeWalkParts(walk.fromMonth, walk.toMonth, walk.journal, walk.payee, parts, found,
                                            byKey);
    if (found == 0) return true;
    // The readers take a shared record set; this one is the parts' own, each part read into it in place of the last.
    platform::RecordSetPtr rs(parts.part(), [](platform::RecordSet*) {});
    static const platform::ColumnList keyColumns({QStringLiteral("t_") + transactions::TRNFieldName(2),
                                                  QStringLiteral("d_Line_No"), QStringLiteral("t_Mth")});
    const std::vector<int>& at = rs->columnPositions(keyColumns);
    auto rowTrans = [&]() { return CellNumber(*rs, at[0]); };
    // Rows read in the key's order (the year numbered in month order): each row checked to come where the order of
    // month, transaction and line puts it, so that another order can never go on quietly.
    double lastMonth = -std::numeric_limits<double>::infinity(), lastTrans = 0, lastLine = 0;
    bool anyRow = false;
    auto checkOrder = [&] {
        if (!byKey || rs->eof()) return;
        const double month = CellNumber(*rs, at[2]), trans = rowTrans();
        const double line = CellIsNull(*rs, at[1]) ? -std::numeric_limits<double>::infinity() : CellNumber(*rs, at[1]);
        const bool sameTrans = anyRow && trans == lastTrans;
        if (anyRow && (sameTrans ? !(line > lastLine) : (month < lastMonth || !(trans > lastTrans))))
            throw platform::RuntimeError(platform::kErrInvalidCall,
                                         QStringLiteral("The transactions of %1 were read out of the order of their "
                                                        "months, numbers and lines (transaction %2).")
                                             .arg(GLOBAL.IYear)
                                             .arg(trans));
        anyRow = true;
        lastMonth = month;
        lastTrans = trans;
        lastLine = line;
    };
    checkOrder();
    // The next row, from the next part at the end of one.
    auto moveNext = [&] {
        rs->MoveNext();
        if (rs->eof() && parts.more()) parts.Next();
        checkOrder();
    };
    // How far the walk went: the rows of one part are known; a walk of more parts is not counted ahead (a second
    // pass over the year), and tells the months it has begun of its months instead.
    const bool onePart = !parts.more();
    const long rows = std::max<long>(rs->RecordCount(), 1);
    const int firstMonth = std::max(walk.fromMonth, 1), months = std::max((walk.toMonth > 0 ? walk.toMonth : 12) -
                                                                             firstMonth + 1, 1);
    long read = 0;
    bool finished = true;
    while (!rs->eof()) {
        WalkedTransaction w;
        int ok = 0;
        // The rows of this transaction are those with its first row's own key: a damaged number such as 3.6 reads
        // as 4 but stays 3.6 on each of its rows, and every row taken here moves the walk on.
        const double rowKey = rowTrans();
        transactions::TRNSQLReadFromRS(rs, w.t, ok, 1);
        if (ok == 0) break;
        const long transNo = w.t.transNo;
        if (!walk.wantLines || walk.wantLines(w.t)) {
            long pointer = w.t.disNo;
            int lineNo = 1;
            while (pointer != 0 && !rs->eof() && rowTrans() == rowKey) {
                // A transaction row without a line (the join found none) ends the chain: the lines the pointer
                // asks for are missing, and reading them would report three mismatches for nothing.
                if (CellIsNull(*rs, at[1])) {
                    if (walk.reportMissingLines) {
                        long account = 0, next = 0;
                        double amount = 0;
                        QString text;
                        if (pointer < 0)
                            legacy::distributions::ReadDisMemoFromJoinRS(rs, 0, text, next, transNo, lineNo, 1);
                        else
                            legacy::distributions::ReadDisLineFromJoinRS(rs, 0, account, text, amount, next, transNo,
                                                                         lineNo, 1);
                    }
                    break;
                }
                WalkedLine l;
                l.lineNo = lineNo;
                l.memo = pointer < 0;
                if (l.memo)
                    legacy::distributions::ReadDisMemoFromJoinRS(rs, 0, l.memoText, l.next, transNo, lineNo, 1);
                else
                    legacy::distributions::ReadDisLineFromJoinRS(rs, 0, l.account, l.memoText, l.amount, l.next,
                                                                 transNo, lineNo, 1);
                pointer = l.next;
                w.lines.push_back(std::move(l));
                ++lineNo;
                moveNext();
                ++read;
            }
        }
        // The remaining rows of the transaction.
        while (!rs->eof() && rowTrans() == rowKey) {
            moveNext();
            ++read;
        }
        if (!visit(w) ||
            (walk.progress && !(onePart ? walk.progress(read, rows)
                                        : walk.progress(std::clamp(w.t.mth - firstMonth + 1, 1, months), months)))) {
            finished = false;
            break;
        }
    }
    return finished;
}

}  // namespace ledger
