/*
 * Reads the display order of the current entity's accounts from table AccountIdx, as an array, as
 * single rows or as a full row list. One shared table module supplies the column names, keys and
 * single-row reads. The array loader does not walk the rows itself: it fills an IndexLoadRule with
 * functions for the header count, storing a row, mismatches and an early end, and hands it to
 * LoadIndex. The entity comes from GLOBAL.IEntityNo, which must be set before loading.
 */
#include "chart/AccountIndexTable.h"

#include <algorithm>

#include "app/CommonArea.h"
#include "app/MessageBoxes.h"
#include "chart/ChartTableSupport.h"
#include "chart/EntityBooksCheck.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"

namespace chart::account_index {

using db::GetFieldLong;

bool bActIdxMessagesOff = false;

namespace {

// The numbers are 1-based positions in the column list of spec(); reordering one without the other
// would mix up the fields.
enum Column { kEntity = 1, kAccountNo, kIndexNo };

db::TableSpec spec() {
    db::TableSpec s;
    s.table = QStringLiteral("AccountIdx");
    s.shortName = QStringLiteral("ACTIDX");
    s.columns = {QStringLiteral("Entity_No"), QStringLiteral("Account_No"), QStringLiteral("Index_No")};
    s.keyColumns = {kEntity, kIndexNo};
    s.rowLabel = QStringLiteral("for ACTIDX:");
    return s;
}

QString sn(long value) { return platform::SignedNumberText(value); }

void trace(const QString& text) {
    if (GLOBAL.SQL.bSQLLog) db::WriteSqlLog(0, text);
}

// The loader's statement: every row of the current entity in Index_No order.
QString rowsStatement() {
    return QStringLiteral("SELECT * FROM AccountIdx WHERE ") + ACTIDXFieldName(kEntity) + QStringLiteral(" = ") +
           QString::number(GLOBAL.IEntityNo) + QStringLiteral(" ORDER BY ") + ACTIDXFieldName(kIndexNo);
}

}  // namespace

db::TableModule& Module() {
    static db::TableModule module(spec());
    return module;
}

QString ACTIDXFieldName(int number) { return Module().FieldName(number); }

QString ACTIDXSQLKey(int entity, int32_t indexNo) { return Module().WhereKey(entity, {indexNo}); }

void ACTIDXSQLRead(int32_t indexNo, int32_t& accountNo) {
    // The value stays 0 when no row is read, so a missing header row counts as an index of 0
    // accounts.
    int32_t value = 0;
    Module().ReadOne(QStringLiteral("*"), {indexNo},
                     [&](const RecordSetPtr& rs) { value = GetFieldLong(ACTIDXFieldName(kAccountNo), rs); },
                     QStringLiteral("SQL Read Error"));
    accountNo = value;
}

int32_t ACTIDXSQLReadCount() {
    int32_t count = 0;
    ACTIDXSQLRead(0, count);
    return count;
}

bool ACTIDXCountDiffers(int32_t n) { return ACTIDXSQLReadCount() != n; }

bool IsInAccountIndex(int32_t accountNo, const std::vector<int32_t>& indexArray) {
    if (indexArray.empty() || indexArray[0] <= 0) return false;
    // The count is capped by the real array size: {5, 40, 10} searches elements 1 and 2 only. A
    // negative count is turned away above, before the cast could make it huge.
    const size_t last = std::min(static_cast<size_t>(indexArray[0]), indexArray.size() - 1);
    for (size_t i = 1; i <= last; ++i)
        if (indexArray[i] == accountNo) return true;
    return false;
}

void LoadAccountIndex(std::vector<int32_t>& indexArray, RecordSetPtr& rs, int cloneFlag) {
    // In a report run an index the run's check found damaged is read as the check read it: no wait, no box.
    CheckEntityBooks();
    // A caller that wants a clone (-1) skips this shortcut, because only the real load opens a
    // record set to clone.
    if (const std::vector<int32_t>* reading = RunAccountIndexReading(); reading && cloneFlag != -1) {
        const int32_t count = reading->front();
        // Growing must come first, since std::copy writes into existing elements and does not
        // resize.
        GrowIndexArray(indexArray, count, false);
        std::copy(reading->begin(), reading->end(), indexArray.begin());
        return;
    }
    IndexLoadRule rule;
    rule.module = &Module();
    rule.header = [&indexArray] {
        const int32_t count = ACTIDXSQLReadCount();
        GrowIndexArray(indexArray, count, false);
        // Element 0 must exist before the count is written, even for an empty index.
        if (indexArray.empty()) indexArray.resize(1);
        indexArray[0] = count;
        return static_cast<long>(count);
    };
    rule.statement = rowsStatement();
    if (cloneFlag == -1) rule.opened = [&rs](const RecordSetPtr& moduleRs) {
        RequireRecordSet(moduleRs);
        rs = moduleRs->Clone();
    };
    rule.store = [&indexArray](const RecordSetPtr& moduleRs, long i) {
        static const platform::ColumnList columns({ACTIDXFieldName(kAccountNo)});
        indexArray[static_cast<size_t>(i)] =
            db::FieldLongAt(moduleRs, moduleRs->columnPositions(columns)[0], columns.names().at(0));
    };
    auto warning = [&indexArray](long i, int retries) {
        return QStringLiteral("ACT Idx out of order at ") + sn(i) + QStringLiteral(" for Acct#:") +
               sn(indexArray[static_cast<size_t>(i)]) + QStringLiteral(" retry=") + sn(retries);
    };
    // A mismatch goes only to the SQL log, while report shows a box that the user can switch off
    // through bActIdxMessagesOff.
    rule.mismatch = [warning](long i, int retries) { trace(warning(i, retries)); };
    rule.report = [warning](long i, int retries) {
        app::ContinueMessagesBox(warning(i, retries), bActIdxMessagesOff);
    };
    rule.earlyEnd = [](long i, long n) {
        const QString text = QStringLiteral("EOF before # of ACT index records") + sn(i) + sn(n);
        PlainBox(text);
        trace(text);
    };
    LoadIndex(rule);
}

void LoadAccountIndex() {
    RecordSetPtr none;
    LoadAccountIndex(GLOBAL.lActIdx, none, 0);
}

std::vector<IndexRowValues> ACTIDXSQLRows() {
    static const platform::ColumnList columns({QStringLiteral("Index_No"), QStringLiteral("Account_No")});
    std::vector<IndexRowValues> rows;
    const std::vector<int32_t> values = IndexTableRows(Module(), rowsStatement(), columns);
    rows.reserve(values.size() / 2);
    // The values alternate in the order of the column list: {0, 2, 1, 40, 2, 10} becomes a header
    // with count 2, account 40 at 1 and account 10 at 2.
    for (size_t i = 0; i + 1 < values.size(); i += 2) rows.push_back({values[i], values[i + 1]});
    return rows;
}

void ACTIDXSQLAddPrimaryKey() { Module().AddPrimaryKey(); }

}  // namespace chart::account_index
