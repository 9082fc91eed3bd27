#include "ledger/TransactionLineWalk.h"

#include <QScopeGuard>
#include <algorithm>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "ledger/LedgerValues.h"
#include "ledger/LegacyTransactions.h"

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
    platform::RecordSetPtr rs;
    int found = 0;
    transactions::TRNSQLMonthRangeExistWithDis(walk.fromMonth, walk.toMonth, walk.journal, walk.payee, rs, found);
    if (!rs || found == 0) {
        if (rs) transactions::TRNSQLCloseRS(rs);
        return true;
    }
    const long rows = std::max<long>(rs->RecordCount(), 1);
    long read = 0;
    const QString transColumn = QStringLiteral("t_") + transactions::TRNFieldName(2);
    const QString lineColumn = QStringLiteral("d_Line_No");
    auto rowTrans = [&]() { return NumberOf(rs->Field(transColumn)); };
    bool finished = true;
    while (!rs->eof()) {
        WalkedTransaction w;
        int ok = 0;
        // The rows of this transaction are those with its first row's own key: a damaged number such as 3.6 reads
        // as 4 but stays 3.6 on each of its rows, and every row taken here moves the walk on.
        const double rowKey = NumberOf(rs->Field(transColumn));
        transactions::TRNSQLReadFromRS(rs, w.t, ok, 1);
        if (ok == 0) break;
        const long transNo = w.t.transNo;
        if (!walk.wantLines || walk.wantLines(w.t)) {
            long pointer = w.t.disNo;
            int lineNo = 1;
            while (pointer != 0 && !rs->eof() && rowTrans() == rowKey) {
                // A transaction row without a line (the join found none) ends the chain: the lines the pointer
                // asks for are missing, and reading them would report three mismatches for nothing.
                if (rs->Field(lineColumn).isNull()) {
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
                rs->MoveNext();
                ++read;
            }
        }
        // The remaining rows of the transaction.
        while (!rs->eof() && rowTrans() == rowKey) {
            rs->MoveNext();
            ++read;
        }
        if (!visit(w) || (walk.progress && !walk.progress(read, rows))) {
            finished = false;
            break;
        }
    }
    transactions::TRNSQLCloseRS(rs);
    return finished;
}

}  // namespace ledger
