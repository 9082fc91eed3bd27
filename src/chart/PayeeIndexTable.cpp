/*
 * Reads the stored display order of an entity's payees and builds the query for their transactions
 * in that order. A load copies the reading a report run already holds, if there is one; otherwise
 * it fills a rule with callbacks for count, rows and warnings and hands it to the shared
 * LoadIndex. The row with Index_No 0 keeps the count in its Pay_No column, so the same row reader
 * serves the count and the entries. The entity is taken from GLOBAL.IEntityNo when a statement is
 * built, and single rows are read through the record set of the one shared table module.
 */
#include "chart/PayeeIndexTable.h"

#include <algorithm>

#include "app/CommonArea.h"
#include "app/MessageBoxes.h"
#include "chart/ChartTableSupport.h"
#include "chart/EntityBooksCheck.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"

namespace chart::payee_index {

using db::GetFieldLong;

bool bPayIdxMessagesOff = false;

namespace {

// The numbers are 1-based positions in the column list of spec(); changing the order of one means
// changing the other.
enum Column { kEntity = 1, kPayNo, kIndexNo };

db::TableSpec spec() {
    db::TableSpec s;
    s.table = QStringLiteral("PayeeIdx");
    s.shortName = QStringLiteral("PAYIDX");
    s.columns = {QStringLiteral("Entity_No"), QStringLiteral("Pay_No"), QStringLiteral("Index_No")};
    // The key is entity and position, not the payee, so the key by itself does not keep a payee
    // from standing at two positions.
    s.keyColumns = {kEntity, kIndexNo};
    s.rowLabel = QStringLiteral("for PAYIDX:");
    return s;
}

QString n(long value) { return QString::number(value); }
QString sn(long value) { return platform::SignedNumberText(value); }

// The loader's statement: every row of the current entity in Index_No order.
QString rowsStatement() {
    return QStringLiteral("SELECT *  FROM PayeeIdx WHERE ") + Module().FieldName(kEntity) + QStringLiteral(" = ") +
           n(GLOBAL.IEntityNo) + QStringLiteral(" ORDER BY ") + Module().FieldName(kIndexNo);
}

}  // namespace

db::TableModule& Module() {
    // Built on the first call; later calls get the same object, and with it the same record set.
    static db::TableModule module(spec());
    return module;
}

QString PAYIDXFieldName(int number) { return Module().FieldName(number); }

void PAYIDXSQLRead(int32_t indexNo, int32_t& payNo) {
    db::TableModule& m = Module();
    // Stays 0 when there is no such row or a step fails before the assignment, so the caller never
    // keeps an old number.
    int32_t value = 0;
    RunMember(m, true,
              TitledBoxText(QStringLiteral("SQL Read Error"), QStringLiteral("for PAYIDX:") + sn(indexNo)),
              [&](platform::StepRunner& runner) {
                  const QString sql = QStringLiteral("SELECT *  FROM PayeeIdx WHERE ") +
                                      m.WhereKey(GLOBAL.IEntityNo, {indexNo});
                  long error = 0;
                  runner.step([&] { db::ExecuteSQL(sql, m.rs, error, false); });
                  runner.step([&] { value = GetFieldLong(PAYIDXFieldName(kPayNo), m.rs); });
              });
    payNo = value;
}

int32_t PAYIDXSQLReadCount() {
    int32_t count = 0;
    // With three payees stored, row 0 holds Pay_No 3 and rows 1 to 3 hold the payees.
    PAYIDXSQLRead(0, count);
    return count;
}

void LoadPayeeIndex(std::vector<int32_t>& indexArray) {
    // In a report run an index the run's check found damaged is read as the check read it: no wait, no box.
    CheckEntityBooks();
    if (const std::vector<int32_t>* reading = RunPayeeIndexReading()) {
        // The reading has the layout of the target array, header first, so it must have at least
        // one element. The copy takes the whole reading and relies on the array having been grown
        // to the count plus the header.
        const int32_t count = reading->front();
        GrowIndexArray(indexArray, count, false);
        std::copy(reading->begin(), reading->end(), indexArray.begin());
        return;
    }
    IndexLoadRule rule;
    rule.module = &Module();
    // Must run before rows are stored, because it sizes the array that the store callback writes
    // to without a bounds test. The resize to one element makes sure the count has a place even if
    // growing left the array empty.
    rule.header = [&indexArray] {
        const int32_t count = PAYIDXSQLReadCount();
        GrowIndexArray(indexArray, count, false);
        if (indexArray.empty()) indexArray.resize(1);
        indexArray[0] = count;
        return static_cast<long>(count);
    };
    rule.statement = rowsStatement();
    rule.store = [&indexArray](const RecordSetPtr& rs, long i) {
        indexArray[static_cast<size_t>(i)] = GetFieldLong(PAYIDXFieldName(kPayNo), rs);
    };
    // Holds the caller's array by reference, so the text shows the payee number that stands in
    // element i when the warning is made. The copies inside the rule are valid during this call.
    auto warning = [&indexArray](long i, int retries) {
        return QStringLiteral("PAY Idx out of order at ") + sn(i) + QStringLiteral(" for Pay#:") +
               sn(indexArray[static_cast<size_t>(i)]) + QStringLiteral(" retry=") + sn(retries);
    };
    // A mismatch goes to the SQL log, and just when logging is on; the box for the user comes from
    // the report callback.
    rule.mismatch = [warning](long i, int retries) {
        if (GLOBAL.SQL.bSQLLog) db::WriteSqlLog(0, warning(i, retries));
    };
    rule.report = [warning](long i, int retries) {
        app::ContinueMessagesBox(warning(i, retries), bPayIdxMessagesOff);
    };
    rule.earlyEnd = [](long i, long count) {
        PlainBox(QStringLiteral("EOF before # of PAY index records") + sn(i) + sn(count));
    };
    LoadIndex(rule);
}

void LoadPayeeIndex() { LoadPayeeIndex(GLOBAL.lPayIdx); }

std::vector<std::pair<int32_t, int32_t>> PAYIDXSQLRows() {
    static const platform::ColumnList columns({QStringLiteral("Index_No"), QStringLiteral("Pay_No")});
    std::vector<std::pair<int32_t, int32_t>> rows;
    // The values come as one flat list, two per row: 0, 2, 1, 7, 2, 5 becomes (0,2), (1,7), (2,5).
    // The loop test i + 1 < size leaves out an unpaired last value.
    const std::vector<int32_t> values = IndexTableRows(Module(), rowsStatement(), columns);
    rows.reserve(values.size() / 2);
    for (size_t i = 0; i + 1 < values.size(); i += 2) rows.emplace_back(values[i], values[i + 1]);
    return rows;
}

QString PayeeTransactionsSql(int entity, int year, int firstMonth, int lastMonth) {
    // The payees of the index with their transactions of the period, each transaction with its investment memo
    // and its lines. Every result column is named explicitly, so all back-ends give the same names.
    const QString e = n(entity), y = n(year);
    // Entity, year and month limits of the joined tables stand in the ON parts; in the WHERE part
    // they would drop payees without transactions. Transactions are joined through P.Pay_No, so an
    // index entry without a Payee row gets none. Index_No > 0 leaves out the header, whose Pay_No
    // is a count and could match a real payee.
    return QStringLiteral(
               "SELECT IX.Entity_No AS Entity_No, IX.Pay_No AS Pay_No, P.Pay_Name AS Pay_Name, P.Pay_For AS Pay_For, "
               "P.PayeePayor AS PayeePayor, P.How_Often AS How_Often, P.How_OftenNo AS How_OftenNo, "
               "P.Due_Date AS Due_Date, P.Set_No AS Set_No, P.MD AS MD, T.Trans_No AS Trans_No, T.Dis_No AS Dis_No, "
               "T.Yr AS Yr, T.Journal_No AS Journal_No, T.Trans_Date AS Trans_Date, T.Check_No AS Check_No, "
               "T.Mth AS Mth, T.Status AS Status, T.InvMemo_No AS InvMemo_No, T.Amount AS Amount, "
               "T.Account_No AS Account_No, M.Memo_No AS Memo_No, D.Account_No AS D_Account_No, D.Memos AS D_Memos, "
               "D.Amount AS D_Amount, D.Dis_Ptr AS Dis_Ptr, D.Line_No AS Line_No, M.Memos AS Memos_Memos, "
               "M.Memo_Type AS Memo_Type, M.Inv_Date AS Inv_Date, M.Tax_Basis AS Tax_Basis, M.Qty AS Qty, "
               "M.Symbol AS Symbol, M.Memo_Ptr AS Memo_Ptr "
               "FROM PayeeIdx IX "
               "LEFT OUTER JOIN Payee P ON P.Entity_No = ") +
           e + QStringLiteral(" AND P.Pay_No = IX.Pay_No LEFT OUTER JOIN Transactions T ON T.Entity_No = ") + e +
           QStringLiteral(" AND T.Yr = ") + y + QStringLiteral(" AND T.Mth >= ") + n(firstMonth) +
           QStringLiteral(" AND T.Mth <= ") + n(lastMonth) +
           QStringLiteral(" AND T.Pay_No = P.Pay_No LEFT OUTER JOIN Memos M ON M.Entity_No = ") + e +
           QStringLiteral(" AND M.Yr = ") + y +
           QStringLiteral(" AND M.Memo_No = T.InvMemo_No LEFT OUTER JOIN Distributions D ON D.Entity_No = ") + e +
           QStringLiteral(" AND D.Yr = ") + y + QStringLiteral(" AND D.Trans_No = T.Trans_No WHERE IX.Entity_No = ") +
           e + QStringLiteral(" AND IX.Index_No > 0 ORDER BY IX.Index_No, T.Mth, T.Trans_No, D.Line_No");
}

void OpenPayeeTransactions(RecordSetPtr& rs, int year, int firstMonth, int lastMonth) {
    db::OpenTableRead(Module().table(), rs);
    long error = 0;
    db::ExecuteSQL(PayeeTransactionsSql(GLOBAL.IEntityNo, year, firstMonth, lastMonth), rs, error, false);
    Module().CloseRead();
}

void PAYIDXSQLAddPrimaryKey() { Module().AddPrimaryKey(); }

}  // namespace chart::payee_index
