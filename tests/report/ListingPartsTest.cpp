// A table listing read a part at a time, and the rows a run without windows sets aside while it writes its CSV: the
// listing of 10,000 transactions (three parts, a part's rows set aside) gives the CSV that a whole read of the table
// gives, on SQLite and on MariaDB; a Retry and the finishing steps get back every row they need.
#include <gtest/gtest.h>

#include <QFile>
#include <QScopeGuard>
#include <QTextStream>

#include "ReportRunner.h"
#include "RunBooks.h"
#include "app/CommonArea.h"
#include "db/QueryGridSource.h"
#include "db/SqlExecutor.h"
#include "engines/data_listings/DataListings.h"
#include "platform/ReportGrid.h"
#include "report/GridPreparation.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/RestartableStep.h"
#include "report/SetAsideRows.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

using ledgertest::LedgerBook;
using platform::Backend;
using namespace report;

namespace {

constexpr int kTransactions = 10000;

// 10,000 transactions of Alder Farm in 2003, numbered 1 to 10,000 (a table of ten digits crossed four times), with
// dates, amounts and currency texts that differ from row to row.
QStringList ManyTransactions() {
    QStringList sql = runtest::RunBookRows();
    sql << "CREATE TABLE Digits (D INTEGER)";
    for (int d = 0; d <= 9; ++d) sql << QStringLiteral("INSERT INTO Digits (D) VALUES (%1)").arg(d);
    sql << "INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Journal_No, Check_No, Pay_No, Trans_Date, Status, "
           "Amount, Amt_Currency, Account_No, Dis_No, InvMemo_No) SELECT 1, a.D * 1000 + b.D * 100 + c.D * 10 + d.D + 1, "
           "2003, c.D + 1, 2, b.D * 10 + d.D, 0, '2003-0' || (c.D % 9 + 1) || '-1' || d.D, 2, a.D * 100.25 + d.D, "
           "'$', 1010, 0, 0 FROM Digits a, Digits b, Digits c, Digits d";
    return sql;
}

// Runs the statements on the books' own connection (MariaDB joins texts with CONCAT; SQLite with ||).
void ExecAll(QSqlDatabase db, const QStringList& statements) {
    for (const QString& statement : statements) {
        QSqlQuery query(db);
        QString text = statement;
        if (db.driverName() == QLatin1String("QMYSQL"))
            text.replace("'2003-0' || (c.D % 9 + 1) || '-1' || d.D", "CONCAT('2003-0', c.D % 9 + 1, '-1', d.D)");
        ASSERT_TRUE(query.exec(text)) << text.toStdString();
    }
}

// The CSV lines of a whole read of the statement, each cell as a listing shows it (none of them needs quotes).
QString WholeReadCsv(const QString& sql) {
    platform::RecordSetPtr rs;
    db::ExecuteSQLTrapped(sql, rs);
    QString out = rs->fieldNames().join(QLatin1Char(',')) + QLatin1Char('\n');
    for (rs->MoveFirst(); !rs->eof(); rs->MoveNext()) {
        QStringList cells;
        for (int c = 0; c < rs->fieldCount(); ++c) cells << QueryGridSource::CellText(rs->Field(c));
        out += cells.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return out;
}

class ListingParts : public ::testing::TestWithParam<Backend> {};

}  // namespace

// Listing 3 of 10,000 transactions: its CSV is the whole read's, row for row, whether the run sets rows aside (a
// plain CSV run; the grid then holds less than the listing) or keeps the whole grid (with the totals check).
TEST_P(ListingParts, CsvOfAListingReadInPartsIsTheWholeRead) {
    LedgerBook book(GetParam(), [](QSqlDatabase db) {
        ExecAll(db, ManyTransactions());
    });
    LEDGER_REQUIRE_BOOK(book);
    data_listings::RegisterDataListingEngine();
    const auto unregister = qScopeGuard([] { report::RegisterEngine(12, {}); });
    const QString expected = WholeReadCsv("SELECT * FROM Transactions WHERE Entity_No= 1");
    ASSERT_EQ(expected.count(QLatin1Char('\n')), kTransactions + 1);

    struct Run {
        const char* name;
        QStringList extra;
        bool wholeGrid;
    };
    for (const Run& run : {Run{"set aside", {}, false}, Run{"whole grid", {"--check-totals"}, true}}) {
        SCOPED_TRACE(run.name);
        runner::Options options;
        QString error;
        ASSERT_TRUE(runner::ParseArguments(QStringList{"--home", book.path(""), "--entity", "Alder Farm", "--group",
                                                       "12", "--report", "3", "--year-range", "2003,2003", "--output",
                                                       book.path("out.csv")} + run.extra,
                                           options, &error))
            << error.toStdString();
        QString log;
        QTextStream logStream(&log);
        ASSERT_EQ(runner::RunReport(options, logStream), 0) << log.toStdString();
        QFile file(book.path("out.csv"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(file.readAll()), expected);
        if (run.wholeGrid) EXPECT_EQ(GetUsedRowCount(), kTransactions);
        else EXPECT_LT(GetUsedRowCount(), kTransactions);
        EXPECT_EQ(SetAsideRowCount(), 0);  // gone with the run
    }
}

// The cells of every kind a table listing meets, among the rows a CSV run sets aside (the listing's first rows): texts
// that need quotes (a comma, a quote, a line break), texts beyond ASCII, NULL, negative and wide numbers, reals in
// exponent form, and on SQLite the date texts of every shape (a date, a date and time, a month 13, full-width digits):
// the runner's CSV is the whole read's, each cell as CellText shows the value and quoted as CSV quotes it.
TEST_P(ListingParts, CellsOfEveryKindShowInTheCsvAsTheWholeReadShowsThem) {
    const bool sqlite = GetParam() == Backend::Access;
    LedgerBook book(GetParam(), [sqlite](QSqlDatabase db) {
        QStringList statements = ManyTransactions();
        const QStringList currencies = {"'a,b'", "'q\"t'", "'\u00e9\u20ac'", "NULL", "'x\ny'", "'\r'", "''", "'\"'"};
        const QStringList amounts = {"1e-7", "-0.5", "1.5e20", "NULL", "-1234567.125", "0", "2", "-0.0001"};
        const QStringList dates = {"'2003-13-01'", "'2003-02-03 04:05:06'", "'\uff12\uff10\uff10\uff13-01-01'",
                                   "'2003-1-01x'", "'2003-02-28'", "NULL", "'2003-02-29'", "'2003-02-03T04:05:06.5'"};
        for (int i = 0; i < currencies.size(); ++i)
            statements << QStringLiteral("UPDATE Transactions SET Amt_Currency = %1, Amount = %2, Check_No = %3%4 "
                                         "WHERE Trans_No = %5")
                              .arg(currencies[i], amounts[i], QString::number(-123456 * i),
                                   sqlite ? QStringLiteral(", Trans_Date = ") + dates[i] : QString())
                              .arg(i + 1);
        ExecAll(db, statements);
    });
    LEDGER_REQUIRE_BOOK(book);
    data_listings::RegisterDataListingEngine();
    const auto unregister = qScopeGuard([] { report::RegisterEngine(12, {}); });
    const auto quoted = [](const QString& text) {
        if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
            !text.contains(QLatin1Char('\r')))
            return text;
        return QLatin1Char('"') + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QLatin1Char('"');
    };
    platform::RecordSetPtr rs;
    db::ExecuteSQLTrapped("SELECT * FROM Transactions WHERE Entity_No = 1 ORDER BY Trans_No", rs);
    QString expected = rs->fieldNames().join(QLatin1Char(',')) + QLatin1Char('\n');
    for (rs->MoveFirst(); !rs->eof(); rs->MoveNext()) {
        QStringList cells;
        for (int c = 0; c < rs->fieldCount(); ++c) cells << quoted(QueryGridSource::CellText(rs->Field(c)));
        expected += cells.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    ASSERT_TRUE(expected.contains(QStringLiteral("\"x\ny\"")));
    runner::Options options;
    QString error;
    ASSERT_TRUE(runner::ParseArguments({"--home", book.path(""), "--entity", "Alder Farm", "--group", "12", "--report",
                                        "3", "--year-range", "2003,2003", "--output", book.path("out.csv")},
                                       options, &error))
        << error.toStdString();
    QString log;
    QTextStream logStream(&log);
    ASSERT_EQ(runner::RunReport(options, logStream), 0) << log.toStdString();
    EXPECT_LT(GetUsedRowCount(), kTransactions);  // the first rows were set aside
    QFile file(book.path("out.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString csv = QString::fromUtf8(file.readAll());
    const QStringList want = expected.split(QLatin1Char('\n')).mid(0, 12), got = csv.split(QLatin1Char('\n')).mid(0, 12);
    EXPECT_EQ(got, want);
    EXPECT_TRUE(csv == expected);
}

INSTANTIATE_TEST_SUITE_P(Backends, ListingParts, ::testing::Values(Backend::Access, Backend::MySql),
                         ledgertest::BackendName);

namespace {
class SetAsideRows : public ::testing::Test {
protected:
    TempFolders folders;
    ScopedScriptedUi ui;
    void SetUp() override { GLOBAL.Rpt.optEntity = true; }

    // Rows "<stem>1" to "<stem>count" with the row's number beside.
    static void Write(const QString& stem, int count) {
        for (int i = 1; i <= count; ++i) {
            const long row = NextGridRow();
            PutCellText(1, row, stem + QString::number(i));
            PutCellText(2, row, QString::number(i));
        }
    }
    // The first column of the rows set aside, then of the grid's used rows.
    static QStringList Names() {
        QStringList names;
        ForEachSetAsideRow([&](const std::vector<QString>& texts) {
            names << texts.at(1);
            return true;
        });
        for (long r = 1; r <= GetUsedRowCount(); ++r) names << GetCellText(r, 1);
        return names;
    }
    static QStringList Expected(const QString& stem, int count) {
        QStringList names;
        for (int i = 1; i <= count; ++i) names << stem + QString::number(i);
        return names;
    }
};
}  // namespace

// Rows are set aside only within a scope and keep their order; a Retry's mark brings back the rows the step found in
// the grid and drops the failed try's; taken back, every row stands in the grid again as it was written.
TEST_F(SetAsideRows, MarkRetryAndTakeBack) {
    ClearReportGrid();
    SetFixedRowAndColumn();
    SetColumnCount(2);
    Write("a", 9000);
    SetAsideFinishedRows();
    EXPECT_EQ(SetAsideRowCount(), 0);  // no scope: nothing leaves the grid
    SetAsideScope scope;
    SetAsideFinishedRows();
    EXPECT_EQ(SetAsideRowCount(), 9000 - kRowsKeptInGrid);
    EXPECT_EQ(GetUsedRowCount(), kRowsKeptInGrid);
    EXPECT_EQ(Names(), Expected("a", 9000));

    const GridRowsMark mark;
    Write("b", 9000);
    SetAsideFinishedRows();  // the step's first rows and those the step found go aside together
    EXPECT_EQ(SetAsideRowCount(), 18000 - kRowsKeptInGrid);
    mark.restore();
    EXPECT_EQ(Names(), Expected("a", 9000));
    EXPECT_EQ(GetUsedRowCount(), kRowsKeptInGrid);

    // A row with a look of its own is never set aside (nor any after it).
    Write("c", 9000);
    Grid().setBold(2, 1, true);
    const long aside = SetAsideRowCount();
    SetAsideFinishedRows();
    EXPECT_EQ(SetAsideRowCount(), aside);

    TakeBackSetAsideRows();
    EXPECT_EQ(SetAsideRowCount(), 0);
    EXPECT_EQ(Names(), Expected("a", 9000) + Expected("c", 9000));
    EXPECT_EQ(GetCellText(4711, 2), "4711");
    ClearReportGrid();
}
