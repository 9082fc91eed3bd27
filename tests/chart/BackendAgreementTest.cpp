// The sample books read through every chart-of-accounts and payee reader give the same rows in the same order on
// SQLite and on MariaDB.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <algorithm>

#include "ChartBook.h"
#include "app/CommonArea.h"
#include "chart/AccountIndexTable.h"
#include "chart/AddressTable.h"
#include "chart/ChartGroupsTable.h"
#include "chart/ChartIndexTable.h"
#include "chart/MasterChartTable.h"
#include "chart/MemoPayeeTable.h"
#include "chart/PayeeIndexTable.h"
#include "chart/PayeeTable.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"

using charttest::ChartBook;
using charttest::Content;
using platform::Backend;
using platform::RecordSetPtr;

namespace {

// A field as text the same on both back-ends: dates as yyyy-MM-dd, numbers by value.
QString valueText(const QVariant& v) {
    // Tested first, so a null stays distinct from a 0 or an empty text.
    if (v.isNull()) return QStringLiteral("NULL");
    // Dates are tried before numbers and text, so a date gives the same cell in whatever form the
    // back-end delivers it.
    const QDate date = db::DateOfValue(v);
    if (date.isValid()) return date.toString(Qt::ISODate);
    bool ok = false;
    const double d = v.toDouble(&ok);
    // A text made of digits stays as it is: "007" must not become 7. Fifteen significant digits
    // hide differences in a double's last bits.
    if (ok && v.typeId() != QMetaType::QString) return QString::number(d, 'g', 15);
    return v.toString();
}

QStringList rowsOf(const RecordSetPtr& rs) {
    QStringList out;
    // Rewinds first, so the result does not depend on where the set stood; afterwards the set is
    // left at its end.
    for (rs->MoveFirst(); !rs->eof(); rs->MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs->fieldCount(); ++i) cells << valueText(rs->Field(i));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

template <typename T>
QString join(const std::vector<T>& values) {
    QStringList parts;
    for (const T& v : values) parts << QString::number(v);
    return parts.join(QLatin1Char(','));
}

// Everything the readers give for entity e of the sample books.
QStringList readAll(int entity) {
    QStringList out;
    // The readers take the entity from the common area rather than as an argument, so this has to
    // precede every call below.
    GLOBAL.IEntityNo = entity;
    std::vector<int32_t> code, rec;
    std::vector<int16_t> pass, tax, type;
    chart::chart_index::COABalances balances;
    chart::chart_index::LoadCOAIndexWithBalances(2008, 1, 12, code, pass, rec, tax, type, balances);
    out << "coa " + join(code) + " / " + join(rec) + " / " + join(type) + " / " + join(tax) + " / " + join(pass);
    for (const auto& period : balances) out << "bal " + join(period);

    RecordSetPtr rs;
    bool found = false;
    chart::chart_groups::GRPSQLRangeExist(rs, found);
    while (found) {
        int32_t no = 0, c = 0;
        QString name;
        int16_t t = 0, f = 0, x = 0;
        chart::chart_groups::GRPSQLReadNext(rs, no, c, name, t, f, x, found);
        // `found` is tested again because the read that hits the end clears it; without the test a
        // line of zeros would close each list.
        if (found) out << QStringLiteral("grp %1 %2 %3 %4 %5 %6").arg(no).arg(c).arg(name).arg(t).arg(f).arg(x);
    }
    // The same `rs` serves the master chart next, so the groups' set is closed before it is
    // reused.
    chart::chart_groups::GRPSQLCloseRS(rs);
    chart::master_chart::MCASQLRangeExist(rs, found);
    while (found) {
        int32_t no = 0, c = 0;
        QString name;
        int16_t t = 0, f = 0, x = 0;
        chart::master_chart::MCASQLReadNext(rs, no, c, name, t, f, x, found);
        if (found) out << QStringLiteral("mca %1 %2 %3 %4 %5 %6").arg(no).arg(c).arg(name).arg(t).arg(f).arg(x);
    }
    chart::master_chart::MCASQLCloseRS(rs);

    std::vector<int32_t> accounts;
    RecordSetPtr clone;
    // The -1 asks for the clone, whose rows, header included, are then listed beside the array
    // built from them.
    chart::account_index::LoadAccountIndex(accounts, clone, -1);
    out << "act " + join(accounts);
    out << rowsOf(clone);
    std::vector<int32_t> payees;
    chart::payee_index::LoadPayeeIndex(payees);
    out << "pay " + join(payees);

    chart::payees::PAYSQLRangeExist(rs, found);
    while (found) {
        int32_t no = 0;
        QString name, payFor;
        int16_t pp = 0, md = 0, often = 0, oftenNo = 0, due = 0, set = 0;
        chart::payees::PAYSQLReadNext(rs, no, name, payFor, pp, md, often, oftenNo, due, set, found);
        if (!found) break;
        // `PAYSQLRead` has no parameters: the payee number and the flag go in through the common
        // area, and the entries are read back from its arrays below.
        GLOBAL.lPayNo = no;
        GLOBAL.IPayReadAE = 1;
        chart::payees::PAYSQLRead();
        QStringList lines;
        // The entries end at the first action of 0 or after 100. The bound is tested first, so
        // element 100 is not touched.
        for (size_t i = 0; i < 100 && GLOBAL.IPayAEAction[i] != 0; ++i)
            lines << QStringLiteral("%1:%2:%3:%4")
                         .arg(GLOBAL.IPayAEAction[i])
                         .arg(GLOBAL.lPayAEAct[i])
                         .arg(GLOBAL.dPayAEAmt[i], 0, 'g', 17)
                         .arg(GLOBAL.sPayAEMemo[i]);
        out << QStringLiteral("payee %1 %2 %3 %4 %5 %6 %7 %8 %9 ").arg(no).arg(name, payFor).arg(pp).arg(md).arg(often)
                       .arg(oftenNo).arg(due).arg(set) +
                   lines.join(QLatin1Char(' '));
    }
    chart::payees::PAYSQLCloseRS(rs);
    out << QStringLiteral("maxpay %1").arg(chart::payees::MAXPAYNo());

    // The join is ordered by payee only: compare each payee's rows as a set.
    RecordSetPtr join;
    // From its declaration on, this record set hides the `join` template for the rest of the
    // function, so number arrays can no longer be joined by that name here.
    chart::payees::OpenPayeesWithAutomaticEntries(join);
    QStringList joined = rowsOf(join);
    // Whole lines are sorted, so rows of one payee that arrive in a different order still compare
    // equal, while a missing or changed row shows.
    std::stable_sort(joined.begin(), joined.end());
    out << joined;

    std::vector<int32_t> addressNos, payNos;
    chart::payees::PAYSQLReadAllAddresses(addressNos, payNos);
    QStringList pairs;
    // Both arrays carry their count in element 0 and run in parallel from 1; an empty array gives
    // no passes instead of a read of element 0.
    for (int i = 1; i <= (addressNos.empty() ? 0 : addressNos[0]); ++i) {
        std::vector<QString> texts;
        long count = 0;
        chart::addresses::ADRSQLRead(addressNos[size_t(i)], texts, count);
        QStringList t(texts.begin(), texts.end());
        pairs << QStringLiteral("%1 %2 %3 ").arg(payNos[size_t(i)]).arg(addressNos[size_t(i)]).arg(count) + t.join('|');
    }
    // Sorted by text, so the order in which the addresses were read does not count, only which
    // payee has which address.
    pairs.sort();
    out << pairs;

    for (int year = 2006; year <= 2008; ++year) {
        RecordSetPtr trans;
        chart::payee_index::OpenPayeeTransactions(trans, year, 1, 12);
        out << rowsOf(trans);
        RecordSetPtr memo;
        long error = 0;
        // Negative payee numbers are looked up by number and year through `MemoPayeeName`. ORDER
        // BY Trans_No fixes the order, since these lines are compared unsorted.
        db::ExecuteSQL(QStringLiteral("SELECT Pay_No FROM Transactions WHERE Entity_No = %1 AND Yr = %2 AND "
                                             "Pay_No < 0 ORDER BY Trans_No").arg(entity).arg(year),
                              memo, error);
        for (memo->MoveFirst(); !memo->eof(); memo->MoveNext())
            out << chart::memo_payees::MemoPayeeName(memo->Field(0).toInt(), year);
    }
    return out;
}

QStringList readSample(Backend backend, bool& ok) {
    // The book lives only for this call, and the returned lines are plain copies, so the two
    // back-ends are opened one after the other.
    ChartBook book(backend, Content::Sample);
    ok = book.ok();
    // On failure the error text is the only line, which the caller prints with its failed
    // assertion.
    if (!ok) return {book.error()};
    QStringList out;
    for (int entity = 1; entity <= 3; ++entity) out << readAll(entity);
    // Agreement is not enough: a reader that put up the same error box on both back-ends would
    // otherwise pass.
    EXPECT_TRUE(book.boxTexts().isEmpty());
    return out;
}

TEST(ChartBackends, SampleBooksReadTheSameOnSqliteAndMariaDb) {
    bool ok = false;
    // `Backend::Access` is the SQLite side. It is read before MariaDB is required, so its failure
    // shows even without a server.
    const QStringList sqlite = readSample(Backend::Access, ok);
    ASSERT_TRUE(ok) << sqlite.join('\n').toStdString();
    {
        // The probe has its own scope, so it is gone before `readSample` opens the MariaDB book.
        testsupport::MariaDbDatabase probe;
        ORBISK_REQUIRE_MARIADB(probe);
    }
    const QStringList maria = readSample(Backend::MySql, ok);
    ASSERT_TRUE(ok) << maria.join('\n').toStdString();
    // Guards against two nearly empty lists agreeing with each other.
    ASSERT_GT(sqlite.size(), 500);
    // Equal sizes are asserted first, which keeps `maria.at(i)` in range; the loop then stops at
    // the first line that differs.
    ASSERT_EQ(sqlite.size(), maria.size());
    for (int i = 0; i < sqlite.size(); ++i) ASSERT_EQ(sqlite.at(i), maria.at(i)) << "line " << i;
}

}  // namespace
