// The transaction joins with payees, memos, memo payees and lines. Every join names its columns and aliases
// explicitly (no nested "SELECT *"), so that SQLite, MariaDB and SQL Server return the same rows under the same
// result names.
#include "app/CommonArea.h"
#include "app/MessageBoxes.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "ledger/TransactionYearCheck.h"
#include "ledger/TransactionsTable.h"

namespace ledger::transactions {

using namespace db;
using ledger::Cents;
using ledger::Num;
using platform::SignedNumberText;

// Handed to the box for invalid memo types in TRNSQLInvMemoJoinReadNext. It lives outside the
// reader, so its state carries over from row to row and from one query to the next.
bool bNoMemoTypeMessages = false;

namespace {

const QString kTable = QStringLiteral("Transactions");

// The filter runs on a record set already fetched, so it must use result names: d_Account_No
// exists only as the alias that both month-range queries give to Distributions.Account_No. It is
// tested per joined row. With account 1200 and a transaction whose lines go to 1200, 5000 and
// 5100, only the first row passes through d_Account_No; the other two pass only if one of the two
// TRNFieldName columns holds 1200.
QString accountFilter(long account) {
    return TRNFieldName(12) + QStringLiteral(" = ") + Num(account) + QStringLiteral(" OR ") + TRNFieldName(5) +
           QStringLiteral(" = ") + Num(account) + QStringLiteral(" OR ") + QStringLiteral("d_Account_No") +
           QStringLiteral(" = ") + Num(account);
}

// Returns one row per distribution line, so a transaction with three lines comes back three times
// with the same Transactions columns. Adding up Amount over the rows would count it three times;
// d_Amount is the figure of the single line.
QString actJoinSql(int f, int t, int y) {
    const QString e = Num(GLOBAL.IEntityNo), yr = Num(y);
    // Columns whose names clash between tables get aliases of their own, such as Memos_Memos and
    // d_Memos, or Amount and d_Amount. Readers and accountFilter look fields up by these aliases,
    // so renaming one here breaks them.
    const QStringList items = {
        "Transactions.Trans_No AS Trans_No", "Transactions.Journal_No AS Journal_No",
        "Transactions.Trans_Date AS Trans_Date", "Transactions.Check_No AS Check_No", "Transactions.Pay_No AS Pay_No",
        "Payee.Pay_Name AS Pay_Name", "Transactions.Mth AS Mth", "Transactions.Status AS Status",
        "Transactions.Dis_No AS Dis_No", "Transactions.Account_No AS Account_No", "Transactions.Amount AS Amount",
        "Transactions.InvMemo_No AS InvMemo_No", "Transactions.Yr AS Yr", "Payee.Pay_For AS Pay_For",
        "Payee.PayeePayor AS PayeePayor", "Payee.How_Often AS How_Often", "Payee.How_OftenNo AS How_OftenNo",
        "Payee.Due_Date AS Due_Date", "Payee.Set_No AS Set_No", "Payee.MD AS MD",
        "MemoPayees.Memo_Pay_Name AS Memo_Pay_Name", "Memos.Memos AS Memos_Memos", "Memos.Memo_Type AS Memo_Type",
        "Memos.Inv_Date AS Inv_Date", "Memos.Tax_Basis AS Tax_Basis", "Memos.Qty AS Qty",
        "Memos.Memo_Ptr AS Memo_Ptr", "Memos.Symbol AS Symbol", "Distributions.Line_No AS Line_No",
        "Distributions.Memos AS d_Memos", "Distributions.Dis_Ptr AS Dis_Ptr",
        "Distributions.Account_No AS d_Account_No", "Distributions.Amount AS d_Amount"};
    // Entity and year are narrowed inside each joined subselect, not in the outer WHERE. Tested
    // outside, they would be NULL for a transaction without a memo, payee or line, and the outer
    // join would lose that row. Payee is narrowed by entity alone, without a year. Memo payees are
    // matched through the negated number: Pay_No -25 finds Memo_Pay_No 25, while a positive Pay_No
    // finds its row in Payee. The final order keeps the lines of one transaction together, by line
    // number.
    return QStringLiteral("SELECT ") + items.join(QStringLiteral(" , ")) + QStringLiteral(" FROM ") + kTable +
           QStringLiteral(" LEFT OUTER JOIN ( SELECT * FROM Payee WHERE Entity_No = ") + e +
           QStringLiteral(" ) AS Payee ON Transactions.Pay_No = Payee.Pay_No") +
           QStringLiteral(" LEFT OUTER JOIN ( SELECT * FROM Memos WHERE Entity_No = ") + e + QStringLiteral(" AND Yr = ") +
           yr + QStringLiteral(" ) AS Memos ON Transactions.InvMemo_No = Memos.Memo_No") +
           QStringLiteral(" LEFT OUTER JOIN ( SELECT * FROM MemoPayees WHERE Entity_No = ") + e +
           QStringLiteral(" AND Yr = ") + yr +
           QStringLiteral(" ) AS MemoPayees ON Transactions.Pay_No =  -1*( MemoPayees.Memo_Pay_No )") +
           QStringLiteral(" LEFT OUTER JOIN ( SELECT * FROM Distributions WHERE Entity_No = ") + e +
           QStringLiteral(" AND Yr = ") + yr +
           QStringLiteral(" ) AS Distributions ON Transactions.Trans_No = Distributions.Trans_No") +
           QStringLiteral(" WHERE ( Transactions.Entity_No = ") + e + QStringLiteral(" AND Transactions.Yr = ") + yr +
           QStringLiteral(" ) AND Transactions.Mth >= ") + Num(f) + QStringLiteral(" AND Transactions.Mth <= ") + Num(t) +
           QStringLiteral(" ORDER BY Transactions.Mth , Transactions.Trans_No , Distributions.Line_No");
}

// A result name with a point in it, quoted for the back-end.
QString pointName(const QString& name) {
    // Unquoted, an alias such as t.Yr would be parsed as column Yr of table t and not as one name,
    // so the quotes are needed, and each back-end has its own kind.
    switch (CurrentDialect().backend()) {
    case platform::Backend::MySql: return QLatin1Char('`') + name + QLatin1Char('`');
    case platform::Backend::MsSql: return QLatin1Char('[') + name + QLatin1Char(']');
    default: return QLatin1Char('"') + name + QLatin1Char('"');
    }
}

// Every column of the three tables; a name found in more than one comes back as alias + "." + name.
QString invMemoSelectList() {
    // These lists decide the result names that TRNSQLInvMemoJoinReadNext asks for. Adding a column
    // here can rename another one: if Symbol were also listed under t, the memo's column would
    // come back as m.Symbol and the reader's lookup of Symbol would no longer match.
    const QList<QPair<QString, QStringList>> tables = {
        {QStringLiteral("t"), {"Entity_No", "Trans_No", "Yr", "Mth", "Journal_No", "Check_No", "Pay_No", "Trans_Date",
                               "Status", "Amount", "Amt_Currency", "Account_No", "Dis_No", "InvMemo_No"}},
        {QStringLiteral("m"), {"Entity_No", "Memo_No", "Yr", "Memos", "Inv_Date", "Qty", "Memo_Type", "Inv_Trans",
                               "Tax_Basis", "Amt_Currency", "Symbol", "Memo_Ptr"}},
        {QStringLiteral("d"), {"Entity_No", "Dis_No", "Yr", "Trans_No", "Line_No", "Account_No", "Memos", "Amount",
                               "Amt_Currency", "Dis_Ptr"}}};
    // The counting needs a full pass of its own, since the first table's names can only be judged
    // once the later tables are known. Yr is counted three times and becomes t.Yr, m.Yr and d.Yr;
    // Qty is counted once and keeps its plain name.
    QHash<QString, int> uses;
    for (const auto& table : tables)
        for (const QString& c : table.second) ++uses[c];
    QStringList items;
    for (const auto& table : tables)
        for (const QString& c : table.second) {
            const QString qualified = table.first + QLatin1Char('.') + c;
            items << (uses.value(c) > 1 ? qualified + QStringLiteral(" AS ") + pointName(qualified) : qualified);
        }
    return items.join(QStringLiteral(", "));
}

}  // namespace

// Runs the join only when base is null; otherwise it filters the rows already fetched. That lets a
// caller go through many accounts with one query, but the months and the year are then ignored, so
// base must be reset whenever the range, the year or the entity changes.
void TRNSQLMonthRangeActJoinExist(RecordSetPtr& filtered, RecordSetPtr& full, RecordSetPtr& base, int fromMonth,
                                  int toMonth, int year, long account, int& found) {
    ledger::CheckYearTransactions();
    if (!base) {
        OpenTableReadOnly(kTable, base);
        long error = 0;
        ExecuteSQL(actJoinSql(fromMonth, toMonth, year), base, error, false);
        // full is a second cursor over the unfiltered rows, taken only after a fresh query. When
        // base is reused, the caller's full from the earlier call stays in place.
        if (base && base->isOpen()) full = base->Clone();
        // The record set passed to the close is the module's own, not base, which is still needed
        // for the clone below.
        CloseTableReadOnly(kTable, Module().rs);
    }
    if (full && full->isOpen() && !full->eof() && full->RecordCount() > 0) full->MoveFirst();
    ledger::requireRs(base);
    // The filter goes on a clone, so base keeps all its rows for the next account.
    filtered = base->Clone();
    filtered->Filter(accountFilter(account));
    found = filtered->RecordCount() >= 1 ? -1 : 0;
}

// The lighter relative of TRNSQLMonthRangeActJoinExist: it joins only the distribution lines,
// without payees or memos, and hands out no full set. The same rule holds for base: once it is
// set, the months and the year no longer have any effect on the rows.
void TRNSQLMonthRangeSelectActSortExistWithDis(int fromMonth, int toMonth, int year, long account,
                                               RecordSetPtr& filtered, int& found, RecordSetPtr& base) {
    ledger::CheckYearTransactions();
    platform::StepRunner runner =
        ledger::ModuleRunner(QStringLiteral("SQL TRNSQLMonthRangeSelectActSortExistWithDis Error"), [=] {
            return QStringLiteral("for range:") + SignedNumberText(fromMonth) + QStringLiteral(" to ") +
                   SignedNumberText(toMonth);
        });
    const QString e = Num(GLOBAL.IEntityNo), y = Num(year);
    if (!base) {
        // The names are qualified because Distributions shares several of them, such as Trans_No,
        // Account_No and Yr, and a bare name would be ambiguous in the join.
        QStringList cols;
        for (const char* c : {"Trans_No", "Journal_No", "Trans_Date", "Check_No", "Pay_No", "Mth", "Status", "Dis_No",
                              "Account_No", "Amount", "InvMemo_No", "Yr"})
            cols << kTable + QLatin1Char('.') + QString::fromLatin1(c);
        // The alias d_Account_No is required by accountFilter. The left join keeps transactions
        // without lines, with NULL in the line columns.
        const QString sql =
            QStringLiteral("SELECT ") + cols.join(QStringLiteral(" , ")) +
            QStringLiteral(" , Distributions.Line_No , Distributions.Memos , Distributions.Dis_Ptr , "
                           "Distributions.Account_No AS d_Account_No FROM Transactions LEFT OUTER JOIN ( SELECT * FROM "
                           "Distributions WHERE Entity_No = ") +
            e + QStringLiteral(" AND Yr = ") + y +
            QStringLiteral(" ) AS Distributions ON Transactions.Trans_No = Distributions.Trans_No WHERE "
                           "Transactions.Entity_No = ") +
            e + QStringLiteral(" AND Mth >= ") + Num(fromMonth) + QStringLiteral(" AND Mth <= ") + Num(toMonth) +
            QStringLiteral(" AND Transactions.Yr = ") + y +
            QStringLiteral(" ORDER BY Transactions.Mth , Transactions.Trans_No , Distributions.Line_No");
        runner.step([&] { OpenTableReadOnly(kTable, base); });
        long error = 0;
        runner.step([&] { ExecuteSQL(sql, base, error, false); });
    }
    runner.step([&] {
        ledger::requireRs(base);
        filtered = base->Clone();
        filtered->Filter(accountFilter(account));
        found = filtered->RecordCount() > 0 ? -1 : 0;
    });
}

QString TRNInvMemoJoinSQL(long entity, int year, int fromMonth, int toMonth, long account) {
    QString sql = QStringLiteral("SELECT ") + invMemoSelectList() +
                  QStringLiteral(" FROM (Transactions t LEFT JOIN Memos m ON (t.Entity_No = m.Entity_No AND "
                                 "t.InvMemo_No=Memo_No ANd t.Yr=m.Yr)) LEFT JOIN Distributions d On "
                                 "(d.Entity_No=t.Entity_No AND t.Yr=d.Yr AND t.Trans_No = d.Trans_No)") +
                  QStringLiteral(" WHERE ") + QStringLiteral("d.Line_No = 1") + QStringLiteral(" AND ") +
                  QStringLiteral("t.InvMemo_No > 0");
    // A zero or negative argument means no limit on that column. Entity 3, year 2020, months 0 to
    // 6 and account 0 add the entity, the year and t.Mth <= 6, but no lower month and no account.
    if (entity > 0) sql += QStringLiteral(" AND t.Entity_No = ") + Num(entity);
    if (year > 0) sql += QStringLiteral(" AND t.Yr = ") + Num(year);
    if (fromMonth > 0) sql += QStringLiteral(" AND t.Mth >= ") + Num(fromMonth);
    if (toMonth > 0) sql += QStringLiteral(" AND t.Mth <= ") + Num(toMonth);
    if (account > 0) sql += QStringLiteral(" AND d.Account_No =") + SignedNumberText(account);
    return sql;
}

// Queries afresh on each call, unlike the month-range methods that reuse base. The rows carry the
// names TRNSQLInvMemoJoinReadNext expects, so rs can be walked with it afterwards.
void TRNSQLInvMemoJoinExist(long entity, int year, int fromMonth, int toMonth, long account, RecordSetPtr& rs,
                            int& found) {
    ledger::CheckYearTransactions();
    platform::StepRunner runner = ledger::ModuleRunner(
        QStringLiteral("SQL Error"), [] { return QStringLiteral("Joining Memos and Distributions."); });
    runner.step([&] { OpenTableReadOnly(kTable, rs); });
    long error = 0;
    runner.step([&] { ExecuteSQL(TRNInvMemoJoinSQL(entity, year, fromMonth, toMonth, account), rs, error, false); });
    runner.step([&] {
        ledger::requireRs(rs);
        found = rs->RecordCount() > 0 ? -1 : 0;
    });
}

void TRNSQLInvActivityExist(long entity, int year, int fromMonth, int toMonth, RecordSetPtr& rs, int& found) {
    ledger::CheckYearTransactions();
    platform::StepRunner runner = ledger::ModuleRunner(
        QStringLiteral("SQL Error"), [] { return QStringLiteral("Joining Memos and Distributions."); });
    // Sorting by line account first lets a caller handle one account after the other in a single
    // pass, by date within each. A transaction with several lines shows up under each of their
    // accounts, repeating its memo's Tax_Basis and Qty.
    const QString sql = QStringLiteral("SELECT ") + invMemoSelectList() +
                        QStringLiteral(" FROM (Transactions t INNER JOIN Memos m ON (t.Entity_No = m.Entity_No AND "
                                       "t.InvMemo_No = m.Memo_No AND t.Yr = m.Yr)) INNER JOIN Distributions d ON "
                                       "(d.Entity_No = t.Entity_No AND t.Yr = d.Yr AND t.Trans_No = d.Trans_No)"
                                       " WHERE t.InvMemo_No > 0 AND d.Account_No > 0 AND t.Entity_No = ") +
                        Num(entity) + QStringLiteral(" AND t.Yr = ") + Num(year) + QStringLiteral(" AND t.Mth >= ") +
                        Num(fromMonth) + QStringLiteral(" AND t.Mth <= ") + Num(toMonth) +
                        QStringLiteral(" ORDER BY d.Account_No, t.Trans_Date, t.Trans_No, d.Line_No");
    runner.step([&] { OpenTableReadOnly(kTable, rs); });
    long error = 0;
    runner.step([&] { ExecuteSQL(sql, rs, error, false); });
    runner.step([&] {
        ledger::requireRs(rs);
        found = rs->RecordCount() > 0 ? -1 : 0;
    });
}

void TRNSQLInvDirectExist(long entity, int year, int fromMonth, int toMonth, long account, RecordSetPtr& rs,
                          int& found) {
    ledger::CheckYearTransactions();
    platform::StepRunner runner = ledger::ModuleRunner(
        QStringLiteral("SQL Error"), [] { return QStringLiteral("Joining Memos and Distributions."); });
    // Line_No = 1 is part of the join, so further lines do not multiply the transaction. With an
    // inner join this has the same effect as testing it in the WHERE part.
    QString sql = QStringLiteral("SELECT ") + invMemoSelectList() +
                  QStringLiteral(" FROM (Transactions t INNER JOIN Memos m ON (t.Entity_No = m.Entity_No AND "
                                 "t.InvMemo_No = m.Memo_No AND t.Yr = m.Yr)) INNER JOIN Distributions d ON "
                                 "(d.Entity_No = t.Entity_No AND t.Yr = d.Yr AND t.Trans_No = d.Trans_No AND "
                                 "d.Line_No = 1) WHERE t.InvMemo_No > 0 AND t.Dis_No < 0 AND t.Entity_No = ") +
                  Num(entity) + QStringLiteral(" AND t.Yr = ") + Num(year) + QStringLiteral(" AND t.Mth >= ") +
                  Num(fromMonth) + QStringLiteral(" AND t.Mth <= ") + Num(toMonth);
    // The brackets are needed because AND binds tighter than OR. Without them a row with a
    // matching t.Account_No would pass whatever its entity, year or month.
    if (account > 0)
        sql += QStringLiteral(" AND (t.Journal_No = ") + Num(account) + QStringLiteral(" OR t.Account_No = ") +
               Num(account) + QLatin1Char(')');
    // Must be appended last, after the optional account condition.
    sql += QStringLiteral(" ORDER BY t.Trans_Date, t.Trans_No");
    runner.step([&] { OpenTableReadOnly(kTable, rs); });
    long error = 0;
    runner.step([&] { ExecuteSQL(sql, rs, error, false); });
    runner.step([&] {
        ledger::requireRs(rs);
        found = rs->RecordCount() > 0 ? -1 : 0;
    });
}

// Gives the signed effect of a transaction on one of its two accounts, in the unit of t.amount,
// which the reader below fills in cents. With amount 5000 and check number 101, the journal
// account gets -5000 and the other account 5000; with check number -1 the signs swap. A check
// number of 0 counts as no deposit.
double DirectAmountOf(const TransactionFields& t, long account) {
    const bool deposit = t.checkNo < 0;
    // The journal account is tested first, so it decides the sign if both numbers are the same. An
    // account on neither side gets 0.
    if (account == t.journalNo) return deposit ? t.amount : -t.amount;
    if (account == t.accountNo) return deposit ? -t.amount : t.amount;
    return 0;
}

void TRNSQLInvMemoJoinReadNext(RecordSetPtr& rs, InvMemoJoinRow& out, int& found) {
    // out is captured by reference, so the error text names the transaction number held at the
    // moment of the failure. Until t.Trans_No has been read, that is still the number left from
    // the previous row.
    platform::StepRunner runner = ModuleRunner(QStringLiteral("SQL Read Error"), [&out] {
        return QStringLiteral("for transaction:") + SignedNumberText(out.trn.transNo);
    });
    // When no row is ready, the method returns before touching out, which then still holds the
    // earlier row; callers must go by found.
    if (!ledger::NextRowReady(runner, rs, found)) return;
    runner.step([&] {
        TransactionFields& t = out.trn;
        // Names with a point are those that invMemoSelectList found in more than one table; the
        // plain ones occur once. Each string must match the result name exactly.
        t.year = GetFieldLong(QStringLiteral("t.Yr"), rs);
        t.transNo = GetFieldLong(QStringLiteral("t.Trans_No"), rs);
        t.journalNo = GetFieldLong(QStringLiteral("Journal_No"), rs);
        t.transDate = GetFieldPackedDate(QStringLiteral("Trans_Date"), rs);
        t.checkNo = GetFieldLong(QStringLiteral("Check_No"), rs);
        t.payNo = GetFieldLong(QStringLiteral("Pay_No"), rs);
        t.mth = GetFieldLong(QStringLiteral("Mth"), rs);
        t.status = TransactionStatus(GetFieldLong(QStringLiteral("Status"), rs));
        t.statusLetter = TransactionStatusLetter(t.status);
        t.disNo = GetFieldLong(QStringLiteral("t.Dis_No"), rs);
        // The stored -32767 is handed on as 0. The Dis_No < 0 test in TRNSQLInvDirectExist works
        // on the stored value, so such a row passes there and still shows 0 here.
        if (t.disNo == -32767) t.disNo = 0;
        t.accountNo = GetFieldLong(QStringLiteral("t.Account_No"), rs);
        t.amount = ledger::AmountCents(QStringLiteral("t.Amount"), rs);
        t.invMemoNo = GetFieldLong(QStringLiteral("InvMemo_No"), rs);
        out.memoNo = static_cast<long>(NumberOf(GetFieldText(QStringLiteral("Memo_No"), rs)));
        out.memoText = GetFieldText(QStringLiteral("m.Memos"), rs);
        out.memoType = GetFieldLong(QStringLiteral("Memo_Type"), rs);
        out.invDate = GetFieldDate(QStringLiteral("Inv_Date"), rs);
        // Only a message: the row is filled in and returned all the same, so callers must be ready
        // for other memo types.
        if (out.memoType != 7 && out.memoType != 14)
            app::ContinueMessagesBox(QStringLiteral("Invalid Memtype:") + SignedNumberText(out.memoType) +
                                                 QStringLiteral(" Memo No:") + SignedNumberText(out.memoNo),
                                             bNoMemoTypeMessages);
        out.taxBasis = ledger::AmountCents(QStringLiteral("Tax_Basis"), rs);
        // Not scaled to cents like the amounts around it. For a type 7 memo this column holds the
        // amount that MEMSQLWrite stored unscaled.
        out.qty = ledger::StoredNumber(QStringLiteral("Qty"), rs);
        out.memoPtr = GetFieldLong(QStringLiteral("Memo_Ptr"), rs);
        out.symbol = GetFieldText(QStringLiteral("Symbol"), rs);
        out.lineAccountNo = GetFieldLong(QStringLiteral("d.Account_No"), rs);
        out.lineMemo = GetFieldText(QStringLiteral("d.Memos"), rs).trimmed();
        out.lineAmount = ledger::AmountCents(QStringLiteral("d.Amount"), rs);
        out.disPtr = GetFieldLong(QStringLiteral("Dis_Ptr"), rs);
        out.lineTransNo = GetFieldLong(QStringLiteral("d.Trans_No"), rs);
        out.lineNo = GetFieldLong(QStringLiteral("Line_No"), rs);
    });
    // Moves on only after the row has been copied, so each call delivers one row and leaves the
    // cursor on the next; without it a read loop would return the same row forever.
    runner.step([&] { rs->MoveNext(); });
}

}  // namespace ledger::transactions
