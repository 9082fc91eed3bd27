/*
 * Exercises a read-only grid data source over a small SQLite table: it opens a SELECT or a bare
 * table name, counts the rows, hands each cell out as display text and feeds the Qt grid model.
 * Each fixture test works on a database file of its own, filled before the test and closed after
 * it. The source is addressed by field first and row second, both from 0, while the Qt model index
 * takes the row first. The last test needs no database and checks only how a single value becomes
 * text.
 */
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTableView>

#include "db/QueryGridSource.h"
#include "platform/DateValues.h"
#include "platform/SqlDialect.h"
#include "platform/ui/GridDataModel.h"

namespace {

class QueryGridSourceTest : public testing::Test {
protected:
    void SetUp() override {
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("flexado"));
        db_.setDatabaseName(dir_.filePath(QStringLiteral("books.db")));
        ASSERT_TRUE(db_.open());
        QSqlQuery q(db_);
        ASSERT_TRUE(q.exec("CREATE TABLE Payee (PayNo INTEGER, Name VARCHAR(30), Paid DATE, Amount DOUBLE)"));
        // Payee i is paid on day 10 + i and gets the amount i.5, so i = 3 gives 'Payee 3',
        // '2023-04-13' and 3.5.
        for (int i = 1; i <= 6; ++i)
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Payee VALUES (%1, 'Payee %1', '2023-04-%2', %1.5)")
                                   .arg(i)
                                   .arg(i + 10)));
        // The seventh row carries only its number, for the checks on NULL cells.
        ASSERT_TRUE(q.exec("INSERT INTO Payee VALUES (7, NULL, NULL, NULL)"));
    }
    void TearDown() override {
        db_.close();
        // Qt wants no QSqlDatabase handle left on a connection when it is removed, so the member
        // is emptied first.
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("flexado"));
    }
    void open(QueryGridSource& grid, const QString& source) {
        grid.OpenRecordset(source, db_, platform::SqlDialect::of(platform::Backend::Access));
    }
    QTemporaryDir dir_;
    QSqlDatabase db_;
};

}  // namespace

TEST_F(QueryGridSourceTest, BeforeOpeningEverythingIsEmpty) {
    QueryGridSource grid;
    EXPECT_EQ(grid.GetFieldCount(), 0);
    EXPECT_EQ(grid.GetRecordCount(), 0);
    EXPECT_EQ(grid.GetFieldName(0), "");
    EXPECT_EQ(grid.GetData(0, 0), "");
    grid.SetData(0, 0, "x");  // nothing to write into
}

TEST_F(QueryGridSourceTest, CountsNamesAndCellTexts) {
    QueryGridSource grid;
    open(grid, "SELECT PayNo, Name, Paid, Amount FROM Payee ORDER BY PayNo");
    EXPECT_EQ(grid.GetFieldCount(), 4);
    EXPECT_EQ(grid.GetRecordCount(), 7);
    EXPECT_EQ(grid.GetFieldName(1), "Name");
    // Row 2 is the third row in PayNo order, hence Payee 3; the date two lines on is the 13th for
    // the same reason.
    EXPECT_EQ(grid.GetData(1, 2), "Payee 3");
    EXPECT_EQ(grid.GetData(3, 2), "3.5");
    EXPECT_EQ(grid.GetData(2, 2), platform::FormatDate(QDate(2023, 4, 13), "Short Date"));
    // A NULL cell shows empty.
    EXPECT_EQ(grid.GetData(1, 6), "");
    EXPECT_EQ(grid.GetData(2, 6), "");
}

TEST_F(QueryGridSourceTest, ATableNameOpensTheWholeTable) {
    QueryGridSource grid;
    // No order is asked for here, so only the count and a field name are checked, not which row
    // comes first.
    open(grid, "Payee");
    EXPECT_EQ(grid.GetRecordCount(), 7);
    EXPECT_EQ(grid.GetFieldName(0), "PayNo");
}

TEST_F(QueryGridSourceTest, NoRowsLeavesOnlyTheHeader) {
    QueryGridSource grid;
    open(grid, "SELECT PayNo, Name FROM Payee WHERE PayNo > 100");
    EXPECT_EQ(grid.GetRecordCount(), 0);
    platform::GridDataModel model(&grid);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Name");
}

TEST_F(QueryGridSourceTest, ARowIsReachedOnceForAllItsCells) {
    QueryGridSource grid;
    open(grid, "SELECT * FROM Payee ORDER BY PayNo");
    // Four cells of row 4 cost one move of the record set; reading row 3 afterwards costs the
    // second.
    for (int field = 0; field < 4; ++field) grid.GetData(field, 4);
    EXPECT_EQ(grid.moves(), 1);
    grid.GetData(0, 3);
    EXPECT_EQ(grid.moves(), 2);
    // Opening again replaces the rows and starts on the first one.
    open(grid, "SELECT * FROM Payee WHERE PayNo <= 2");
    EXPECT_EQ(grid.GetRecordCount(), 2);
    grid.GetData(0, 0);
    EXPECT_EQ(grid.moves(), 0);
}

TEST_F(QueryGridSourceTest, EditsNeverReachTheBooks) {
    QueryGridSource grid;
    open(grid, "SELECT * FROM Payee ORDER BY PayNo");
    grid.SetData(1, 0, "Changed");
    grid.GetData(1, 1);  // moving away would save a pending edit
    // Reads the stored value with a query of its own, past the grid source.
    QSqlQuery q(db_);
    ASSERT_TRUE(q.exec("SELECT Name FROM Payee WHERE PayNo = 1") && q.next());
    EXPECT_EQ(q.value(0).toString(), "Payee 1");
}

TEST_F(QueryGridSourceTest, AGridViewShowsTheRows) {
    QueryGridSource grid;
    open(grid, "SELECT PayNo, Name FROM Payee ORDER BY PayNo");
    platform::GridDataModel model(&grid);
    QTableView view;
    view.setModel(&model);
    EXPECT_EQ(view.model()->rowCount(), 7);
    EXPECT_EQ(view.model()->index(5, 1).data().toString(), "Payee 6");
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
}

TEST(QueryGridSourceCellText, ValuesAsTheGridShowsThem) {
    EXPECT_EQ(QueryGridSource::CellText(QVariant()), "");
    EXPECT_EQ(QueryGridSource::CellText(QVariant(2.5)), "2.5");
    EXPECT_EQ(QueryGridSource::CellText(QVariant(42)), "42");
    EXPECT_EQ(QueryGridSource::CellText(QVariant(QDate(2024, 1, 31))), platform::FormatDate(QDate(2024, 1, 31), "Short Date"));
    // Text in the form of an ISO date is shown as a date; other text stays as it is.
    EXPECT_EQ(QueryGridSource::CellText(QVariant(QStringLiteral("2024-01-31"))),
              platform::FormatDate(QDate(2024, 1, 31), "Short Date"));
    EXPECT_EQ(QueryGridSource::CellText(QVariant(QStringLiteral("abc"))), "abc");
    // A date-time kept as text (SQLite) reads as the server's typed date-time (MariaDB) does, with its time of day.
    const QDateTime stamp(QDate(2009, 1, 15), QTime(9, 0));
    EXPECT_EQ(QueryGridSource::CellText(QVariant(QStringLiteral("2009-01-15 09:00:00"))),
              QueryGridSource::CellText(QVariant(stamp)));
    EXPECT_NE(QueryGridSource::CellText(QVariant(stamp)), "2009-01-15 09:00:00");
    // A time of midnight is dropped, leaving the date alone.
    EXPECT_EQ(QueryGridSource::CellText(QVariant(QStringLiteral("2009-01-15T00:00:00"))),
              platform::FormatDate(QDate(2009, 1, 15), "Short Date"));
    // Hour 25 makes no valid time, so the text is shown unchanged.
    EXPECT_EQ(QueryGridSource::CellText(QVariant(QStringLiteral("2009-01-15 25:00:00"))), "2009-01-15 25:00:00");
}
