/*
 * Reads the current entity's chart index from table COAIdx into five parallel vectors, optionally
 * with monthly balances, and answers smaller questions about single rows. A load builds an
 * IndexLoadRule and hands it to LoadIndex; the rule's header callback reads row 0 and sizes the
 * vectors, and its store callback fills one position per row. Single reads and counts go through
 * the record set of the one shared table module, so a result has to be taken out before the next
 * read replaces it.
 */
#include "chart/ChartIndexTable.h"

#include <algorithm>

#include "app/CommonArea.h"
#include "app/MessageBoxes.h"
#include "chart/ChartTableSupport.h"
#include "chart/EntityBooksCheck.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "ledger/LedgerValues.h"

namespace chart::chart_index {

using db::GetFieldLong;

std::array<bool, 2> COAIdxMsgOff{};

namespace {

// Numbered from 1 in the order of the columns in spec(), because GRPIDXFieldName looks a name up
// at number - 1. Moving an entry in one list without the other would make statements use the wrong
// column. Tax comes before type here, while the functions below take type before tax.
enum Column { kEntity = 1, kIndexNo, kCode, kTax, kType, kPass, kGroupNo };

db::TableSpec spec() {
    db::TableSpec s;
    s.table = QStringLiteral("COAIdx");
    s.shortName = QStringLiteral("GRPIDX");
    s.columns = {QStringLiteral("Entity_No"), QStringLiteral("Index_No"), QStringLiteral("Account_Code"),
                 QStringLiteral("Tax_Code"),  QStringLiteral("Group_Type"), QStringLiteral("Pass"),
                 QStringLiteral("Group_No")};
    s.keyColumns = {kEntity, kIndexNo};
    s.rowLabel = QStringLiteral("for GRPIDX:");
    return s;
}

QString n(long value) { return QString::number(value); }

// References to the caller's vectors, so an Arrays object must not outlive them. Position i of all
// five describes one entry, and element 0 is the header. The members are filled by position, and
// pass, tax and type share one element type, so a swapped order would still compile.
struct Arrays {
    std::vector<int32_t>& code;
    std::vector<int16_t>& pass;
    std::vector<int32_t>& rec;
    std::vector<int16_t>& tax;
    std::vector<int16_t>& type;

    // Gives an empty vector one element so that header() can assign element 0; vectors that
    // already hold something are left alone.
    void ensureElementZero() {
        if (code.empty()) code.resize(1);
        if (pass.empty()) pass.resize(1);
        if (rec.empty()) rec.resize(1);
        if (tax.empty()) tax.resize(1);
        if (type.empty()) type.resize(1);
    }
    // Steps 1 and 2 of the rule: the header into element 0, then growth to 0..n keeping the contents.
    long header() {
        int32_t c = 0, g = 0;
        int16_t t = 0, x = 0, p = 0;
        // A missing header row comes back as zeros, so the count is then 0 and the index counts as
        // empty.
        ReadCOAIndexEntry(0, c, t, x, p, g);
        ensureElementZero();
        code[0] = c;
        type[0] = t;
        tax[0] = x;
        pass[0] = p;
        rec[0] = g;
        const long count = c;
        // The highest usable position is size - 1: with 11 elements and a count of 10 nothing
        // grows, with a count of 12 all five grow to 0..12. Only the size of code is tested, so
        // the five vectors are expected to come in equally long.
        if (static_cast<long>(code.size()) - 1 < count) {
            GrowIndexArray(code, count, true);
            GrowIndexArray(pass, count, true);
            GrowIndexArray(rec, count, true);
            GrowIndexArray(tax, count, true);
            GrowIndexArray(type, count, true);
        }
        return count;
    }
    // The five columns of the current row at position i; the Integer ones are narrowed (an overflow reaches the
    // caller).
    void store(const platform::RecordSetPtr& rs, long i) {
        const db::TableModule& m = Module();
        const size_t at = static_cast<size_t>(i);
        // Built once, since the column names never change. The order of this list is what the
        // numbers 0 to 4 passed to whole() refer to, so the two have to be changed together.
        static const platform::ColumnList columns({m.FieldName(kCode), m.FieldName(kType), m.FieldName(kTax),
                                                   m.FieldName(kPass), m.FieldName(kGroupNo)});
        const std::vector<int>& pos = rs->columnPositions(columns);
        auto whole = [&](int k) { return db::FieldLongAt(rs, pos[size_t(k)], columns.names().at(k)); };
        code[at] = whole(0);
        type[at] = ToInteger(whole(1));
        tax[at] = ToInteger(whole(2));
        pass[at] = ToInteger(whole(3));
        rec[at] = whole(4);
    }
    // Takes code and record number from the arrays, not from the record set, so the row must
    // already be stored at position i.
    QString outOfOrderText(long i) const {
        const size_t at = static_cast<size_t>(i);
        return QStringLiteral("COA Idx out of order at ") + platform::SignedNumberText(i) + QStringLiteral(" for Code:") +
               platform::SignedNumberText(code[at]) + QStringLiteral("\r\nfor Rec#:") +
               platform::SignedNumberText(rec[at]);
    }
};

// Builds the parts both loaders share; the caller still has to set the statement. The callbacks
// hold the arrays by reference, so these must live until LoadIndex has returned. The loader
// number, 0 or 1, picks the flag in COAIdxMsgOff, so declining the messages of one loader does not
// silence the other.
IndexLoadRule ruleFor(Arrays& arrays, int loader) {
    IndexLoadRule rule;
    rule.module = &Module();
    rule.header = [&arrays] { return arrays.header(); };
    rule.store = [&arrays](const platform::RecordSetPtr& rs, long i) { arrays.store(rs, i); };
    rule.report = [&arrays, loader](long i, int) {
        app::ContinueMessagesBox(arrays.outOfOrderText(i), COAIdxMsgOff[static_cast<size_t>(loader)]);
    };
    rule.earlyEnd = [](long, long) { PlainBox(QStringLiteral("EOF before # of igrp records")); };
    return rule;
}

}  // namespace

db::TableModule& Module() {
    // Created on first use and then shared by every caller, which also means they share its record
    // set.
    static db::TableModule module(spec());
    return module;
}

QString GRPIDXFieldName(int number) {
    const QStringList& columns = Module().spec().columns;
    // Column numbers start at 1 and list positions at 0: number 3 gives element 2, Account_Code.
    if (number >= 1 && number <= columns.size()) return columns.at(number - 1);
    PlainBox(QStringLiteral("Invalid Index") + platform::SignedNumberText(number) +
             QStringLiteral(" for GRPIDXFieldName$()"));
    return QString();
}

QString GRPIDXSQLKey(int entity, int32_t indexNo) {
    return GRPIDXFieldName(kEntity) + QStringLiteral(" = ") + n(entity) + QStringLiteral(" AND ") +
           GRPIDXFieldName(kIndexNo) + QStringLiteral(" = ") + n(indexNo);
}

// Reads one row of the current entity; section is the Pass column. A missing row sets every result
// to 0, so a caller cannot tell it from a row that stores zeros. Index 0 reads the header, whose
// code is the entry count.
void ReadCOAIndexEntry(int32_t indexNo, int32_t& code, int16_t& groupType, int16_t& taxCode, int16_t& section,
                       int32_t& groupNo) {
    db::TableModule& m = Module();
    const QString sql = QStringLiteral("SELECT * FROM ") + m.table() + QStringLiteral(" WHERE ") +
                        GRPIDXSQLKey(GLOBAL.IEntityNo, indexNo);
    RunMember(m, true,
              TitledBoxText(QStringLiteral("SQL Read Error"),
                            QStringLiteral("for GRPIDX:") + platform::SignedNumberText(indexNo)),
              [&](platform::StepRunner& runner) {
                  long error = 0;
                  runner.step([&] { db::ExecuteSQL(sql, m.rs, error, false); });
                  runner.step([&] {
                      RequireRecordSet(m.rs);
                      // Has to come before the field reads, because an empty result has no row to
                      // read from.
                      if (m.rs->RecordCount() == 0) {
                          code = 0;
                          groupType = taxCode = section = 0;
                          groupNo = 0;
                          return;
                      }
                      code = GetFieldLong(GRPIDXFieldName(kCode), m.rs);
                      groupType = ToInteger(GetFieldLong(GRPIDXFieldName(kType), m.rs));
                      taxCode = ToInteger(GetFieldLong(GRPIDXFieldName(kTax), m.rs));
                      section = ToInteger(GetFieldLong(GRPIDXFieldName(kPass), m.rs));
                      groupNo = GetFieldLong(GRPIDXFieldName(kGroupNo), m.rs);
                  });
              });
}

namespace {

// The loader's statement: every row of the current entity in Index_No order.
QString rowsStatement() {
    // The ordering is part of the loading rule: entries are matched to positions 1..n as they
    // arrive, so unordered rows would look misplaced.
    return QStringLiteral("SELECT * FROM COAIdx WHERE ") + GRPIDXFieldName(kEntity) + QStringLiteral(" = ") +
           n(GLOBAL.IEntityNo) + QStringLiteral(" ORDER BY ") + GRPIDXFieldName(kIndexNo);
}

}  // namespace

void LoadCOAIndex(std::vector<int32_t>& lCOAIdxCode, std::vector<int16_t>& ICOAIdxPass,
                  std::vector<int32_t>& lCOAIdxRec, std::vector<int16_t>& ICOAIdxTax,
                  std::vector<int16_t>& ICOAIdxType) {
    // In a report run an index the run's check found damaged is read as the check read it: no wait, no box.
    CheckEntityBooks();
    if (const ChartIndexReading* reading = RunChartIndexReading()) {
        // Element 0 of the code list is the header's count. The copy starts at element 0, so the
        // header is carried over as well, and it relies on no list of the reading being longer
        // than 0..count. A target that was already larger keeps its old values past the count, so
        // readers must stop at the count.
        const long count = reading->code.front();
        auto put = [count](auto& to, const auto& from) {
            GrowIndexArray(to, count, true);
            std::copy(from.begin(), from.end(), to.begin());
        };
        put(lCOAIdxCode, reading->code);
        put(ICOAIdxPass, reading->pass);
        put(lCOAIdxRec, reading->rec);
        put(ICOAIdxTax, reading->tax);
        put(ICOAIdxType, reading->type);
        return;
    }
    Arrays arrays{lCOAIdxCode, ICOAIdxPass, lCOAIdxRec, ICOAIdxTax, ICOAIdxType};
    IndexLoadRule rule = ruleFor(arrays, 0);
    rule.statement = rowsStatement();
    LoadIndex(rule);
}

std::vector<COAIdxRow> GRPIDXSQLRows() {
    const db::TableModule& m = Module();
    static const platform::ColumnList columns({m.FieldName(kIndexNo), m.FieldName(kCode), m.FieldName(kType),
                                               m.FieldName(kTax), m.FieldName(kPass), m.FieldName(kGroupNo)});
    std::vector<COAIdxRow> rows;
    const std::vector<int32_t> values = IndexTableRows(Module(), rowsStatement(), columns);
    rows.reserve(values.size() / 6);
    // The values arrive as one flat list, six to a row in the order of the columns above, which is
    // also the field order of COAIdxRow. Twelve values give rows starting at 0 and 6; the i + 5
    // test keeps an incomplete last group from being read.
    for (size_t i = 0; i + 5 < values.size(); i += 6)
        rows.push_back({values[i], values[i + 1], values[i + 2], values[i + 3], values[i + 4], values[i + 5]});
    return rows;
}

void LoadCOAIndex() {
    LoadCOAIndex(GLOBAL.lCOAIdxCode, GLOBAL.ICOAIdxPass, GLOBAL.lCOAIdxRec, GLOBAL.ICOAIdxTax, GLOBAL.ICOAIdxType);
}

void LoadCOAIndexWithBalances(int year, int firstMonth, int lastMonth, std::vector<int32_t>& lCOAIdxCode,
                              std::vector<int16_t>& ICOAIdxPass, std::vector<int32_t>& lCOAIdxRec,
                              std::vector<int16_t>& ICOAIdxTax, std::vector<int16_t>& ICOAIdxType,
                              COABalances& balances) {
    Arrays arrays{lCOAIdxCode, ICOAIdxPass, lCOAIdxRec, ICOAIdxTax, ICOAIdxType};
    IndexLoadRule rule = ruleFor(arrays, 1);
    // Months are cut to 1..12, so 0 to 13 becomes 1 to 12. When the first month is after the last,
    // no balance is loaded and the balances stay zero.
    const int a = std::max(firstMonth, 1);
    const int b = std::min(lastMonth, 12);
    // Replaces the shared header step with one that also sizes the balances. A count of 3 gives
    // every period four elements, 0..3; a negative count still leaves one.
    rule.header = [&arrays, &balances] {
        const long count = arrays.header();
        // A fresh, cleared array on every pass.
        for (auto& period : balances) period.assign(static_cast<size_t>(std::max(count, 0L)) + 1, 0.0);
        return count;
    };
    rule.store = [&arrays, &balances, a, b](const platform::RecordSetPtr& rs, long i) {
        arrays.store(rs, i);
        for (int m = a; m <= b; ++m)
            balances[static_cast<size_t>(m)][static_cast<size_t>(i)] =
                ledger::AmountCents(QStringLiteral("Balance") + n(m), rs);
    };
    const QString e = n(GLOBAL.IEntityNo);
    QString sql = QStringLiteral("SELECT COAIdx.*,Account_No,Yr,Payment,Balance0");
    // Selects the same months a..b that the store callback reads by name, so both loops must keep
    // the same bounds.
    for (int m = a; m <= b; ++m) sql += QStringLiteral(",Balance") + n(m);
    // The left join keeps entries that have no balances row. Year and entity of Balances are
    // tested in the ON part for that reason: in the WHERE part they would drop those entries and
    // leave holes in the numbering. A second matching Balances row would repeat an index position.
    sql += QStringLiteral(" FROM COAIdx LEFT JOIN Balances ON (COAIdx.Group_No = Balances.Account_No AND Balances.Yr = ") +
           n(year) + QStringLiteral(" AND Balances.Entity_No = ") + e + QStringLiteral(") WHERE COAIdx.Entity_No = ") + e +
           QStringLiteral(" ORDER BY Index_No");
    rule.statement = sql;
    LoadIndex(rule);
}

// Reads the stored count from row 0 and does not count rows; it is 0 when there is no header.
int32_t COAIdxEntryCount() {
    int32_t code = 0, groupNo = 0;
    int16_t type = 0, tax = 0, section = 0;
    ReadCOAIndexEntry(0, code, type, tax, section, groupNo);
    return code;
}

bool COAIdxCountDiffers(int32_t count) { return COAIdxEntryCount() != count; }

bool GRPIDXSQLExist(int32_t indexNo) { return Module().RecordExist({indexNo}); }

// Counts the stored rows of the given entity, header included, so an intact index of n entries
// gives n + 1.
long GRPIDXSQLNumberRecords(int entity) {
    db::TableModule& m = Module();
    long count = 0;
    RunMember(m, true,
              TitledBoxText(QStringLiteral("SQL Number Records Error"),
                            QStringLiteral("for GRPIDX:") + platform::SignedNumberText(entity)),
              [&](platform::StepRunner& runner) {
                  const QString sql = QStringLiteral("SELECT ") + GRPIDXFieldName(kIndexNo) +
                                      QStringLiteral(" FROM COAIdx WHERE ") + GRPIDXFieldName(kEntity) +
                                      QStringLiteral(" = ") + n(entity);
                  long error = 0;
                  runner.step([&] { db::ExecuteSQL(sql, m.rs, error, false); });
                  runner.step([&] {
                      RequireRecordSet(m.rs);
                      count = m.rs->RecordCount();
                  });
              });
    return count;
}

// Looks the account up by Group_No among rows of type 4 and above, in the current entity. Without
// such a row the tax code becomes 0, the same as a stored 0.
void GRPIDXSQLReadActTax(int32_t accountNo, int16_t& taxCode) {
    db::TableModule& m = Module();
    RunMember(m, true,
              TitledBoxText(QStringLiteral("SQL Read Act Tax Error"),
                            QStringLiteral("for Act#:") + platform::SignedNumberText(accountNo)),
              [&](platform::StepRunner& runner) {
                  const QString sql = QStringLiteral("SELECT * FROM COAIdx WHERE ") + GRPIDXFieldName(kGroupNo) +
                                      QStringLiteral(" = ") + n(accountNo) + QStringLiteral(" AND ") +
                                      GRPIDXFieldName(kType) + QStringLiteral(" >= 4 AND ") +
                                      GRPIDXFieldName(kEntity) + QStringLiteral(" = ") + n(GLOBAL.IEntityNo);
                  long error = 0;
                  runner.step([&] { db::ExecuteSQL(sql, m.rs, error, false); });
                  runner.step([&] {
                      RequireRecordSet(m.rs);
                      taxCode = m.rs->RecordCount() == 0 ? int16_t(0)
                                                         : ToInteger(GetFieldLong(GRPIDXFieldName(kTax), m.rs));
                  });
              });
}

void GRPIDXSQLAddPrimaryKey() { Module().AddPrimaryKey(); }

}  // namespace chart::chart_index
