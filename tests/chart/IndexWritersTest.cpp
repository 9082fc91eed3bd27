// The writers of the three ordered indexes (chart of accounts, accounts, payees): adding, deleting and moving an
// entry in a transaction keeps the entries numbered 1..n under a header holding n; a busy database is retried and
// then asked about; a failure half way leaves the index as it was.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>

#include "ChartBook.h"
#include "app/CommonArea.h"
#include "chart/AccountIndexTable.h"
#include "chart/ChartIndexTable.h"
#include "chart/PayeeIndexTable.h"
#include "db/SqlConnection.h"

using charttest::ChartBook;
using platform::Backend;

namespace {

using Entries = std::vector<long>;

// One ordered index under test, with its writers reduced to the members the cases need.
struct IndexKind {
    QString name;
    // The name is spliced into the SQL text of the tests, into the trigger of the failure test and
    // into the trace labels.
    QString table;
    QString member;       // the column that holds the entry's account or payee
    QString countColumn;  // the column of the header that holds n
    std::function<QString(long position, long member)> row;  // INSERT of an entry (position 0: the header)
    // True means the writer reported success, not that a row was added: adding 8 to an index that
    // already holds it returns true and leaves the entries alone.
    std::function<bool(long position, long member)> add;
    std::function<bool(long member)> remove;
    // Positions count from 1, and the member must stand at the from position or the move is
    // refused. The entries between the two positions close up by one: down when from is below to,
    // up otherwise.
    std::function<bool(long from, long to, long member)> move;
    // Takes 1 or -1 as the step of the header's count; it does not touch the entries.
    std::function<bool(int)> updateCount;
};

// The order of the list is part of the contract: tests pick kinds()[0], [1] and [2] for the chart,
// account and payee index, and keep their expected texts in lists that run parallel to it.
std::vector<IndexKind> kinds() {
    using namespace chart::chart_index;
    return {
        {"COAIdx", "COAIdx", "Group_No", "Account_Code",
         [](long i, long m) {
             // The chart's header keeps n in Account_Code, while an entry gets 100 times its
             // member there, so member 9 has code 900. Tax code 7, type 4 and pass 1 equal the
             // values the add and move members pass below.
             return i == 0 ? QStringLiteral("INSERT INTO COAIdx (Entity_No, Index_No, Account_Code, Tax_Code, Group_Type, "
                                            "Pass, Group_No) VALUES (3, 0, %1, 0, 0, 0, 0)")
                                 .arg(m)
                           : QStringLiteral("INSERT INTO COAIdx (Entity_No, Index_No, Account_Code, Tax_Code, Group_Type, "
                                            "Pass, Group_No) VALUES (3, %1, %2, 7, 4, 1, %3)")
                                 .arg(i)
                                 .arg(100 * m)
                                 .arg(m);
         },
         [](long p, long m) { return GRPIDXSQLAddAccount(p, 100 * m, 4, 7, 1, m); },
         [](long m) { return GRPIDXSQLDeleteAccount(m); },
         [](long f, long t, long m) {
             // Starts as false, so a move that gives up without setting the flag counts as not
             // done.
             bool done = false;
             GRPIDXSQLMoveAccount(f, t, 100 * m, 4, 7, 1, m, done);
             return done;
         },
         [](int d) { return GRPIDXSQLUpdateNoinGRPIDX(d); }},
        {"AccountIdx", "AccountIdx", "Account_No", "Account_No",
         [](long i, long m) {
             // The arguments go in as member, then position, because Account_No comes before
             // Index_No in the column list. For the header (position 0) the member argument is the
             // count, since this table keeps n in Account_No itself.
             return QStringLiteral("INSERT INTO AccountIdx (Entity_No, Account_No, Index_No) VALUES (3, %1, %2)").arg(m).arg(i);
         },
         [](long p, long m) { return chart::account_index::ACTIDXSQLAddAccount(p, m); },
         [](long m) { return chart::account_index::ACTIDXSQLDeleteAccount(m); },
         [](long f, long t, long m) { return chart::account_index::ACTIDXSQLMoveAccount(f, t, m, f < t ? -1 : 1); },
         [](int d) { return chart::account_index::ACTIDXSQLUpdateNoinActIdx(d); }},
        {"PayeeIdx", "PayeeIdx", "Pay_No", "Pay_No",
         [](long i, long m) {
             return QStringLiteral("INSERT INTO PayeeIdx (Entity_No, Pay_No, Index_No) VALUES (3, %1, %2)").arg(m).arg(i);
         },
         [](long p, long m) { return chart::payee_index::PAYIDXAddPayee(p, m); },
         [](long m) { return chart::payee_index::PAYIDXDeletePayee(m); },
         [](long f, long t, long m) {
             // This writer reports the other way round from the chart's flag: 0 means moved.
             // Starting from 1 makes an untouched result read as a failure.
             int result = 1;
             chart::payee_index::PAYIDXMovePayee(f, t, m, result);
             return result == 0;
         },
         [](int d) { return chart::payee_index::PAYIDXSQLUpdateNoinPAYIdx(d); }},
    };
}

// Fixture on an empty book, run once for each backend. A test seeds one index for entity 3, calls
// a writer and reads the table back, so the expectations rest on the stored rows as well as on the
// return value.
class IndexWriters : public charttest::EmptyBookTest {
protected:
    // Writes the header with the count first, then the entries at positions 1..n in the order
    // given: {5, 7, 3} becomes 0 with count 3, then 1|5, 2|7, 3|3.
    void seed(const IndexKind& k, const Entries& entries) {
        // Empties the table for all entities, not just entity 3. Later queries that select by
        // Index_No alone depend on this.
        book.exec(QStringLiteral("DELETE FROM ") + k.table);
        book.exec(k.row(0, static_cast<long>(entries.size())));
        for (size_t i = 0; i < entries.size(); ++i) book.exec(k.row(static_cast<long>(i) + 1, entries[i]));
        // The writers take no entity argument; they work on this global, which has to match the
        // entity 3 written into the INSERT texts.
        GLOBAL.IEntityNo = 3;
        // Reading the trace and the boxes also empties them. Done last, so that what the seeding
        // itself ran does not show up in a test's expectations.
        book.statements();
        book.boxTexts();
        book.busyWaits.clear();
    }
    // The entries in position order; fails when the positions are not 1..n or the header is not n.
    Entries entries(const IndexKind& k) {
        // Index_No > 0 keeps out the header and any row parked under a negative position.
        const QStringList list = book.rows(QStringLiteral("SELECT Index_No, ") + k.member + QStringLiteral(" FROM ") + k.table +
                                           QStringLiteral(" WHERE Entity_No = 3 AND Index_No > 0 ORDER BY Index_No"));
        Entries out;
        for (int i = 0; i < list.size(); ++i) {
            const QStringList parts = list[i].split(QLatin1Char('|'));
            // Rows come back as "position|member". With positions 1, 2, 4 the third row fails
            // here, as 4 is compared with 3.
            EXPECT_EQ(parts[0].toLong(), i + 1) << k.name.toStdString() << ": a gap in the positions";
            out.push_back(parts[1].toLong());
        }
        const QStringList header = book.rows(QStringLiteral("SELECT ") + k.countColumn + QStringLiteral(" FROM ") + k.table +
                                             QStringLiteral(" WHERE Entity_No = 3 AND Index_No = 0"));
        // Compares the whole result list, so a missing header or a second one fails just as a
        // wrong count does.
        EXPECT_EQ(header, QStringList{QString::number(out.size())}) << k.name.toStdString() << ": header count";
        return out;
    }
};

// Start index 5, 7, 3, 8, 6 (payee 5 is also the header's count, 5).
struct Case {
    const char* what;
    std::function<bool(const IndexKind&)> run;
    // The writer's expected return value. It can be true while the entries stay the same, as when
    // the added member is already in the index.
    bool changed;
    Entries expected;
    // The busy waits in seconds, in order. Adding at 0 and deleting a member that is not there
    // each cost one wait of 1 before they fail; a move outside 1..n fails without a wait.
    std::vector<int> waits;
};

TEST_P(IndexWriters, AddDeleteAndMoveKeepPositionsWithoutGaps) {
    CHART_REQUIRE_BOOK(book);
    // Moving 2 to 5 takes 7 out, steps 3, 8 and 6 down to positions 2 to 4 and puts 7 at 5. An add
    // may go to n + 1 = 6, but a move may go no further than n = 5. Deleting 5 matters because the
    // account and payee headers hold their count 5 in the member column: a delete matching the
    // member alone would take the header too.
    const std::vector<Case> cases = {
        {"add 9 at 3", [](const IndexKind& k) { return k.add(3, 9); }, true, {5, 7, 9, 3, 8, 6}, {}},
        {"add 9 at 2", [](const IndexKind& k) { return k.add(2, 9); }, true, {5, 9, 7, 3, 8, 6}, {}},
        {"add 9 after the last", [](const IndexKind& k) { return k.add(6, 9); }, true, {5, 7, 3, 8, 6, 9}, {}},
        {"add one already in", [](const IndexKind& k) { return k.add(1, 8); }, true, {5, 7, 3, 8, 6}, {}},
        {"add at 0", [](const IndexKind& k) { return k.add(0, 9); }, false, {5, 7, 3, 8, 6}, {1}},
        {"delete at 2", [](const IndexKind& k) { return k.remove(7); }, true, {5, 3, 8, 6}, {}},
        {"delete the number equal to the count", [](const IndexKind& k) { return k.remove(5); }, true, {7, 3, 8, 6}, {}},
        {"delete the last", [](const IndexKind& k) { return k.remove(6); }, true, {5, 7, 3, 8}, {}},
        {"delete one not in", [](const IndexKind& k) { return k.remove(4); }, false, {5, 7, 3, 8, 6}, {1}},
        {"move 2 to 5", [](const IndexKind& k) { return k.move(2, 5, 7); }, true, {5, 3, 8, 6, 7}, {}},
        {"move 5 to 2", [](const IndexKind& k) { return k.move(5, 2, 6); }, true, {5, 6, 7, 3, 8}, {}},
        {"move 4 to 1", [](const IndexKind& k) { return k.move(4, 1, 8); }, true, {8, 5, 7, 3, 6}, {}},
        // Positions outside 1..n are refused before anything is written: a move from 0 of an account without an
        // entry would otherwise delete the header, one to 0 or past the end would leave a gap.
        {"move one not in from 0", [](const IndexKind& k) { return k.move(0, 2, 4); }, false, {5, 7, 3, 8, 6}, {}},
        {"move 2 to 0", [](const IndexKind& k) { return k.move(2, 0, 7); }, false, {5, 7, 3, 8, 6}, {}},
        {"move 2 past the end", [](const IndexKind& k) { return k.move(2, 6, 7); }, false, {5, 7, 3, 8, 6}, {}},
        {"move 5 to -1", [](const IndexKind& k) { return k.move(5, -1, 6); }, false, {5, 7, 3, 8, 6}, {}},
    };
    for (const IndexKind& k : kinds()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(k.name.toStdString() + ": " + c.what);
            // Seeded anew for every case, so no case sees the result of the one before.
            seed(k, {5, 7, 3, 8, 6});
            EXPECT_EQ(c.run(k), c.changed);
            EXPECT_EQ(entries(k), c.expected);
            EXPECT_EQ(book.busyWaits, c.waits);
            EXPECT_EQ(book.boxTexts(), QStringList());
        }
    }
}

TEST_P(IndexWriters, AMoveFromAStalePositionChangesNothing) {
    CHART_REQUIRE_BOOK(book);
    // In the order of kinds(), as the loop pairs the two lists by position.
    const QStringList boxes = {
        "Account has been moved in the Chart of Accounts.\r\nReselect account and try move again.",
        "Account has been moved in the Account index.\r\nReselect account and try move again.",
        "Payee has been moved in the Payee index.\r\nReselect payee and try move again."};
    const auto all = kinds();
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i].name.toStdString());
        seed(all[i], {5, 7, 3, 8, 6});
        // Position 4 lies within 1..5, so it is the mismatch of member and position that stops the
        // move, not the range check.
        EXPECT_FALSE(all[i].move(4, 1, 7));  // 7 is at 2
        EXPECT_EQ(entries(all[i]), (Entries{5, 7, 3, 8, 6}));
        EXPECT_EQ(book.boxTexts(), QStringList{boxes[i]});
    }
}

TEST_P(IndexWriters, TheFirstEntryOfAnEmptyIndexGetsAHeader) {
    CHART_REQUIRE_BOOK(book);
    for (const IndexKind& k : kinds()) {
        SCOPED_TRACE(k.name.toStdString());
        // Not done with seed(), which would write a header of its own; here the first add has to
        // create it.
        book.exec(QStringLiteral("DELETE FROM ") + k.table);
        GLOBAL.IEntityNo = 3;
        EXPECT_TRUE(k.add(1, 9));
        // The second add at 1 pushes 9 to position 2 and raises the count to 2, which shows that
        // the header made by the first add is in working order.
        EXPECT_TRUE(k.add(1, 4));
        EXPECT_EQ(entries(k), (Entries{4, 9}));
    }
}

TEST_P(IndexWriters, TheCountMovesOnlyByOne) {
    CHART_REQUIRE_BOOK(book);
    const QStringList names = {"GRPIDXSQLUpdateNoinGRPIDX", "ACTIDXSQLUpdateNoinActIdx", "PAYIDXSQLUpdateNoinPAYIdx"};
    const auto all = kinds();
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i].name.toStdString());
        seed(all[i], {5, 7});
        EXPECT_FALSE(all[i].updateCount(2));
        EXPECT_EQ(book.boxTexts(), QStringList{"Invalid IUporDown 2 for " + names[i] + "."});
        // The step is checked before any SQL is run: not even a read of the header appears in the
        // trace.
        EXPECT_EQ(book.statements(), QStringList());
        EXPECT_TRUE(all[i].updateCount(-1));
        // Reads the header directly instead of calling entries(): the count is now 1 while two
        // entries remain, so the fixture's count check would fail.
        EXPECT_EQ(book.rows("SELECT " + all[i].countColumn + " FROM " + all[i].table + " WHERE Index_No = 0"),
                  QStringList{"1"});
    }
}

TEST_P(IndexWriters, AnAddRunsTheStepsOfTheTransactionInTheTrace) {
    CHART_REQUIRE_BOOK(book);
    const IndexKind chart = kinds()[0];
    seed(chart, {5, 7, 3});
    ASSERT_TRUE(chart.add(2, 9));
    // The order carries the logic. The search for member 9 comes first, since one already in the
    // index is not added again. The rows from 2 on are then moved from the back (3 to 4, then 2 to
    // 3), so that no row lands on a position still taken. Only then does the new row fill the gap,
    // and the header's count follows before the commit.
    EXPECT_EQ(book.statements(),
              QStringList({".BeginTrans COAIdx",
                           ".Open SELECT * FROM COAIdx WHERE Entity_No = 3 AND Group_No = 9 AND Group_Type >= 4",
                           "SELECT Index_No FROM COAIdx WHERE Entity_No = 3 AND Group_No = 9 AND Group_Type >= 4",
                           ".Close COAIdx",
                           ".Open SELECT * FROM COAIdx WHERE Entity_No = 3 AND Index_No >= 2 ORDER BY Index_No DESC ",
                           "Update Index_No = Index_No +  1", "Update Index_No = Index_No +  1", ".Close COAIdx",
                           ".Open SELECT * FROM COAIdx WHERE Entity_No = 3 AND Index_No >= 2 ORDER BY Index_No DESC ",
                           ".AddNew COAIdx 3 2 900 7 4 1 9", ".Update COAIdx", ".Close COAIdx",
                           ".Open SELECT * FROM COAIdx WHERE Entity_No = 3 AND Index_No = 0", ".Update COAIdx",
                           ".Close COAIdx", ".CommitTrans COAIdx"}));
    // The new entry carries its values.
    EXPECT_EQ(book.rows("SELECT Account_Code, Tax_Code, Group_Type, Pass, Group_No FROM COAIdx WHERE Index_No = 2"),
              QStringList{"900|7|4|1|9"});
}

TEST_P(IndexWriters, AFailureHalfWayAndAbortLeaveTheIndexAsItWas) {
    CHART_REQUIRE_BOOK(book);
    for (const IndexKind& k : kinds()) {
        // Ignore must undo as much as Abort does: going on after the refused insert would commit
        // the shifted rows with a gap at position 2.
        for (const QString answer : {"Abort", "Ignore"}) {
            SCOPED_TRACE(k.name.toStdString() + " " + answer.toStdString());
            seed(k, {5, 7, 3, 8, 6});
            // The insert of the new entry fails after the entries behind it have moved.
            if (book.backend() == Backend::MySql)
                book.exec("CREATE TRIGGER refuse BEFORE INSERT ON " + k.table + " FOR EACH ROW BEGIN IF NEW." + k.member +
                          " = 9 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'entry refused'; END IF; END");
            else
                book.exec("CREATE TRIGGER refuse BEFORE INSERT ON " + k.table + " WHEN NEW." + k.member +
                          " = 9 BEGIN SELECT RAISE(ABORT, 'entry refused'); END");
            // Queued before the call, because the box is answered while the writer is still
            // running.
            book.ui().addAnswers({answer});
            EXPECT_FALSE(k.add(2, 9));
            EXPECT_EQ(entries(k), (Entries{5, 7, 3, 8, 6}));
            const QStringList boxes = book.boxTexts();
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_TRUE(boxes[0].startsWith("SQL Add Record Error-2147217900\r\n")) << boxes[0].toStdString();
            EXPECT_TRUE(boxes[0].contains("entry refused"));
            // The box ends with the writer family's own short name, not with the table name.
            EXPECT_TRUE(boxes[0].endsWith(
                "\r\nfor " + QString(k.name == "COAIdx" ? "GRPIDX" : k.name == "AccountIdx" ? "ACTIDX" : "PAYIDX")));
            // Has to go before the next pass, which creates a trigger of the same name, and before
            // the add after the loop, which inserts the same 9.
            book.exec("DROP TRIGGER refuse");
        }
        // Once the cause is gone the same operation goes through.
        EXPECT_TRUE(k.add(2, 9));
        EXPECT_EQ(entries(k), (Entries{5, 9, 7, 3, 8, 6}));
    }
}

TEST_P(IndexWriters, ABusyDatabaseIsRetriedThenAsked) {
    CHART_REQUIRE_BOOK(book);
    const IndexKind chart = kinds()[0];
    seed(chart, {5, 7, 3});
    // The book's own connection plays the other program. The writers run on the connection held in
    // GLOBAL, so a lock taken here stands in their way.
    QSqlDatabase other = QSqlDatabase::database(book.connectionName());
    auto lock = [&] {
        QSqlQuery q(other);
        if (book.backend() == Backend::MySql) {
            // The explicit transaction keeps the row locks of the next statement; under autocommit
            // they would be released as soon as it ended.
            ASSERT_TRUE(q.exec("START TRANSACTION"));
            ASSERT_TRUE(q.exec("SELECT * FROM COAIdx WHERE Entity_No = 3 FOR UPDATE"));
        } else {
            // IMMEDIATE takes SQLite's write lock at once; a plain BEGIN would take none until the
            // first write.
            ASSERT_TRUE(q.exec("BEGIN IMMEDIATE"));
        }
    };
    auto unlock = [&] { QSqlQuery(other).exec("ROLLBACK"); };
    // InnoDB waits 50 seconds for a row lock by default; with 1 each blocked attempt fails
    // quickly. The setting belongs to a session, so it is made on the writer's connection.
    if (book.backend() == Backend::MySql)
        QSqlQuery(GLOBAL.SQL.DBConnection.database()).exec("SET SESSION innodb_lock_wait_timeout = 1");

    // Four busy attempts: waits of 1, 2 and 3 seconds, then the question; No leaves the index unchanged.
    lock();
    book.ui().addAnswers({"No"});
    EXPECT_FALSE(chart.add(2, 9));
    unlock();
    // The fourth attempt is followed by the question instead of a further wait.
    EXPECT_EQ(book.busyWaits, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(entries(chart), (Entries{5, 7, 3}));
    const QStringList boxes = book.boxTexts();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("Database is currently busy. Trying to Add COA index. ( 9)\r\n Error-2147467259\r\n"))
        << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].endsWith("\r\n\r\nRetry adding COA index? "));
    const QStringList trace = book.statements();
    // The trace carries the retry number, the giving up and the answer, each followed by the
    // table, entity 3 and member 9.
    EXPECT_TRUE(trace.contains(" 1 Retry Add COAIdx 3 9"));
    EXPECT_TRUE(trace.contains("Abort Retry Add COAIdx 3 9"));
    EXPECT_TRUE(trace.contains("Retry? Add - No COAIdx 3 9"));

    // Yes starts again with a fresh count; the other program finishes during the second wait.
    book.busyWaits.clear();
    lock();
    book.ui().addAnswers({"Yes"});
    book.onBusyWait = [&](int) {
        // The list already includes the current wait. Three waits of the first round and two of
        // the second make 5, so the lock goes during the second wait and the third attempt of that
        // round succeeds.
        if (book.busyWaits.size() == 5) unlock();
    };
    EXPECT_TRUE(chart.add(2, 9));
    // The hook refers to locals of this test and must not outlive them.
    book.onBusyWait = nullptr;
    EXPECT_EQ(book.busyWaits, (std::vector<int>{1, 2, 3, 1, 2}));
    EXPECT_EQ(entries(chart), (Entries{5, 9, 7, 3}));
    // One box only: the question after the first round. The second round succeeds before it would
    // ask.
    EXPECT_EQ(book.boxTexts().size(), 1);
}

TEST_P(IndexWriters, WholeIndexRewritesWriteOnlyWhatDiffers) {
    CHART_REQUIRE_BOOK(book);
    // Account index: an equal array writes nothing; a changed one writes the changed positions.
    const IndexKind accounts = kinds()[1];
    seed(accounts, {5, 7, 3});
    // Slot 0 of the array is the count and the entries start at 1, so {3, 5, 7, 3} is exactly the
    // seeded index.
    EXPECT_TRUE(chart::account_index::ACTIDXSQLWriteAll({3, 5, 7, 3}));
    // Only writes are ruled out; the trace may hold the reads needed for the comparison.
    for (const QString& s : book.statements()) EXPECT_FALSE(s.startsWith("INSERT") || s.startsWith("UPDATE")) << s.toStdString();
    // Position 1 keeps 5, positions 2 and 3 swap 7 and 3, and position 4 is new, which also raises
    // the count to 4.
    EXPECT_TRUE(chart::account_index::ACTIDXSQLWriteAll({4, 5, 3, 7, 2}));
    EXPECT_EQ(entries(accounts), (Entries{5, 3, 7, 2}));
    // A count of 0 is refused with a box instead of being taken as an order to empty the index.
    EXPECT_FALSE(chart::account_index::ACTIDXSQLWriteAll({0}));
    EXPECT_EQ(book.boxTexts(), QStringList{"ACTIDX recount count is 0"});

    // Payee index: rows beyond the stored count are written even where the array holds 0.
    const IndexKind payees = kinds()[2];
    seed(payees, {5, 7});
    // The stored count is 2, so 4 at position 3 needs a new row and a header of 3.
    EXPECT_TRUE(chart::payee_index::PAYIDXRecount({3, 5, 7, 4}));
    EXPECT_EQ(entries(payees), (Entries{5, 7, 4}));

    // Chart index: the five arrays, compared column by column.
    const IndexKind chart = kinds()[0];
    seed(chart, {5, 7});
    EXPECT_TRUE(chart::chart_index::GRPIDXSQLWriteAll({2, 500, 800}, {0, 1, 2}, {0, 5, 8}, {0, 7, 7}, {0, 4, 4}));
    EXPECT_EQ(book.rows("SELECT Index_No, Account_Code, Pass, Group_No FROM COAIdx WHERE Index_No > 0 ORDER BY Index_No"),
              QStringList({"1|500|1|5", "2|800|2|8"}));
}

TEST_P(IndexWriters, SingleRowWritersAndRangeShifts) {
    CHART_REQUIRE_BOOK(book);
    const IndexKind chart = kinds()[0];
    seed(chart, {5, 7, 3, 8});
    using namespace chart::chart_index;
    // Sets the pass 9 on the positions 2 to 3, both included.
    EXPECT_TRUE(GRPIDXSQLUpdateRangeSection(9, 2, 3));
    EXPECT_TRUE(GRPIDXSQLUpdateTaxCode(4, 11));
    EXPECT_EQ(book.statements(),
              QStringList({"UPDATE COAIdx SET Pass='9' WHERE Entity_No = 3 AND Index_No >= 2 AND Index_No <= 3",
                           "UPDATE COAIdx SET Tax_Code='11' WHERE Entity_No = 3 AND Index_No = 4"}));
    EXPECT_EQ(book.rows("SELECT Pass, Tax_Code FROM COAIdx WHERE Index_No > 0 ORDER BY Index_No"),
              QStringList({"1|7", "9|7", "9|7", "1|11"}));
    // Opening a gap at 2 in a keyed table, then removing an entry without a transaction of its own.
    long error = -1;
    // Positions 2, 3 and 4 become 3, 4 and 5. The index has a gap at 2 until the shift down from 3
    // closes it again.
    GRPIDXSQLShiftFrom(2, true, error);
    // The error started at -1, so 0 shows that the writer set it and did not merely leave it
    // alone.
    EXPECT_EQ(error, 0);
    EXPECT_EQ(book.rows("SELECT Index_No FROM COAIdx WHERE Index_No > 0 ORDER BY Index_No"),
              QStringList({"1", "3", "4", "5"}));
    GRPIDXSQLShiftFrom(3, false, error);
    EXPECT_EQ(error, 0);
    // Unlike the plain shifts, this also closes the gap and lowers the header: 8 moves from 4 to 3
    // and the count becomes 3, both of which entries() checks.
    EXPECT_TRUE(GRPIDXSQLDeleteAccountNoTrans(3));
    EXPECT_EQ(entries(chart), (Entries{5, 7, 8}));
    // The account index's range shift, bounds in either order.
    const IndexKind accounts = kinds()[1];
    seed(accounts, {5, 7, 3});
    // Rows 2 and 3 move up to 3 and 4. The shift leaves a gap and does not touch the header, so
    // the rows are compared directly.
    chart::account_index::ACTIDXSQLUpdateRange(3, 2, 1, error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(book.rows("SELECT Index_No, Account_No FROM AccountIdx WHERE Index_No > 0 ORDER BY Index_No"),
              QStringList({"1|5", "3|7", "4|3"}));
}

// A renumbering moves only the entity's rows from the shift point on: a row kept under a negative key and the rows of
// another entity keep theirs (all four members park the moving rows below every key of the entity).
TEST_P(IndexWriters, RangeShiftsLeaveNegativeKeysAndOtherEntitiesAlone) {
    CHART_REQUIRE_BOOK(book);
    struct ShiftCase {
        const char* what;
        IndexKind kind;
        std::function<bool()> run;
        QStringList expected;  // Index_No|member of entity 3, then of entity 4
    };
    const auto all = kinds();
    // The header reads 0|0 for the chart, whose count lies in another column than the member, but
    // 0|3 for accounts and payees, where the member column holds the count.
    const std::vector<ShiftCase> cases = {
        {"chart index up from 2", all[0],
         [] {
             long error = -1;
             chart::chart_index::GRPIDXSQLShiftFrom(2, true, error);
             return error == 0;
         },
         {"-3|99", "0|0", "1|5", "3|7", "4|3", "2|4"}},
        {"chart index down from 3 after the entry at 2 went", all[0],
         [&] {
             // The row at 2 has to go first, as the shift down from 3 moves the entry with 3 onto
             // that position.
             book.exec("DELETE FROM COAIdx WHERE Entity_No = 3 AND Index_No = 2");
             long error = -1;
             chart::chart_index::GRPIDXSQLShiftFrom(3, false, error);
             return error == 0;
         },
         {"-3|99", "0|0", "1|5", "2|3", "2|4"}},
        {"account index 2..3 up", all[1],
         [] {
             long error = -1;
             chart::account_index::ACTIDXSQLUpdateRange(3, 2, 1, error);
             return error == 0;
         },
         {"-3|99", "0|3", "1|5", "3|7", "4|3", "2|4"}},
        {"payee index 2..3 up", all[2], [] { return chart::payee_index::PAYIDXSQLUpdateRange(2, 3, 1); },
         {"-3|99", "0|3", "1|5", "3|7", "4|3", "2|4"}},
    };
    for (const ShiftCase& c : cases) {
        SCOPED_TRACE(c.what);
        const IndexKind& k = c.kind;
        seed(k, {5, 7, 3});
        book.exec(k.row(-3, 99));
        // Entity 4's row sits at position 2, inside every shifted range: a shift that forgot the
        // entity would turn 2|4 into another position.
        QString other = k.row(2, 4);
        other.replace("VALUES (3,", "VALUES (4,");
        book.exec(other);
        // The old form turned -3 into 2 and moved the entity's row at 1 or clashed with it.
        EXPECT_TRUE(c.run());
        const QString select = "SELECT Index_No, " + k.member + " FROM " + k.table + " WHERE Entity_No = %1 ORDER BY ";
        EXPECT_EQ(book.rows(select.arg(3) + "Index_No") + book.rows(select.arg(4) + "Index_No"), c.expected);
        book.exec("DELETE FROM " + k.table + " WHERE Entity_No = 4");
    }
}

// A writer whose transaction cannot begin writes nothing: without it each statement would commit on its own. SQLite
// refuses the begin while another program holds the write lock; MariaDB begins regardless and waits at the rows.
TEST_P(IndexWriters, AWriterWhoseTransactionCannotBeginWritesNothing) {
    CHART_REQUIRE_BOOK(book);
    if (book.backend() == Backend::MySql) GTEST_SKIP() << "the begin is refused only on SQLite";
    const IndexKind chart = kinds()[0];
    seed(chart, {5, 7, 3});
    QSqlDatabase other = QSqlDatabase::database(book.connectionName());
    ASSERT_TRUE(QSqlQuery(other).exec("BEGIN IMMEDIATE"));
    // Starts at 0 here, the reverse of the other tests, so that a nonzero value must come from the
    // writer.
    long error = 0;
    for (const QString answer : {"Abort", "Ignore"}) {
        SCOPED_TRACE(answer.toStdString());
        book.ui().addAnswers({answer});
        chart::chart_index::GRPIDXSQLShiftFrom(2, true, error);
        EXPECT_NE(error, 0);
        const QStringList boxes = book.boxTexts();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].startsWith("SQL BeginTrans Error")) << boxes[0].toStdString();
        // No UPDATE may have been tried at all, whichever of the two answers closed the box.
        EXPECT_EQ(book.statements().filter("UPDATE"), QStringList());
    }
    // Retry once the other program has let go begins again and writes.
    book.ui().onBox = [&](const platform::MessageBoxRequest&) { QSqlQuery(other).exec("ROLLBACK"); };
    // The box hook above releases the lock when the box comes up, so the begin repeated on this
    // answer finds the database free.
    book.ui().addAnswers({"Retry"});
    chart::chart_index::GRPIDXSQLShiftFrom(2, true, error);
    book.ui().onBox = nullptr;
    EXPECT_EQ(error, 0);
    EXPECT_EQ(book.boxTexts().size(), 1);
    // The shift went through once: 2 and 3 became 3 and 4, with the header and position 1 in
    // place.
    EXPECT_EQ(book.rows("SELECT Index_No FROM COAIdx WHERE Entity_No = 3 ORDER BY Index_No"),
              QStringList({"0", "1", "3", "4"}));
}

// Every test runs on both backends. Backend::Access is the SQLite side, as the branches for locks
// and triggers show.
INSTANTIATE_TEST_SUITE_P(Backends, IndexWriters, testing::Values(Backend::Access, Backend::MySql), charttest::BackendName);

}  // namespace
