/*
 * Runs SQL through the executor's functions and checks what comes back: the record set, the error
 * number, the message boxes shown and the lines written to the trace. The fixture connects to a
 * book, creates the Payee table and restarts the trace, so that a test counts its own lines from
 * 1. Connection, entity number and trace sequence live in GLOBAL, while the box answers and shown
 * boxes belong to the environment. A test that expects a failure box with buttons queues the
 * answer before the call, because the call returns with the box already answered. The
 * parameterized tests run once for each of two backends, so their expectations must hold on both
 * unless they branch on GetParam().
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cstdio>
#include <functional>

#include "DbTestSupport.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"

using namespace db;
using platform::Backend;

namespace {

class Executor : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        DB_REQUIRE_BOOK(book);
        EnsureConnected();
        // A fatal failure in SetUp keeps googletest from running the test body, so no test goes on
        // without a connection.
        ASSERT_TRUE(GLOBAL.SQL.bDBConnected);
        run("CREATE TABLE Payee (Entity_No INTEGER NOT NULL, Pay_No INTEGER NOT NULL, Pay_Name VARCHAR(100), "
            "Amount DOUBLE PRECISION, Eval_Date DATE, PRIMARY KEY (Entity_No, Pay_No))");
        // Creating Payee went through the traced path. Resetting the sequence here, after it,
        // makes the first line of a test number 1.
        GLOBAL.SQL.SqlSettings.lLogSeq = 0;
        // Drops the line of the CREATE TABLE above. Without this the tests that compare the exact
        // number of trace lines would find one too many.
        QFile::remove(env.path("trace.log"));
    }
    // Passes true as the silent flag, so a failing setup statement shows no box and cannot use up
    // a queued answer. The failure is reported by the expectation instead, which is not fatal: the
    // test continues.
    long run(const QString& sql) {
        RecordSetPtr rs;
        long error = 0;
        ExecuteSQL(sql, rs, error, true);
        EXPECT_EQ(error, 0) << sql.toStdString();
        return error;
    }
    // The text after the three numbers of a trace line.
    static QString eventOf(const QString& line) {
        // Each number has a sign place in front, a blank or a minus, so 2 is written as " 2".
        // After "AM," or "PM," that place follows directly, while later numbers have a separating
        // blank as well, which gives ", 1,  2, Locktype= 1, ".
        static const QRegularExpression head(R"(^\d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d{2}:\d{2} [AP]M,[ -]\d+, [ -]\d+, Locktype=[ -]\d+, )");
        const auto m = head.match(line);
        // A line that does not fit the format comes back marked and whole, so the comparison in
        // the calling test fails and prints it.
        return m.hasMatch() ? line.mid(m.capturedLength()) : QString("<bad line> ") + line;
    }
    // Must stay declared before book, which is built with a reference to it. Members are
    // constructed in this order and destroyed in reverse, so env outlives book.
    dbtest::DbEnvironment env;
    dbtest::Book book{env, GetParam()};
};

// The ";" rule of every statement sent, the executor's and the index transactions' alike.
TEST(SqlEndWithSemicolon, AddsTheSemicolonOnlyWhenMissing) {
    // Blanks at the end are skipped when looking for the semicolon but are never trimmed: "2009; "
    // stays as it is, and "SELECT 1 " becomes "SELECT 1 ;".
    const std::pair<QString, QString> cases[] = {
        {"SELECT * FROM Payee", "SELECT * FROM Payee;"},
        {"DELETE FROM Memos WHERE Yr = 2009;", "DELETE FROM Memos WHERE Yr = 2009;"},
        {"DELETE FROM Memos WHERE Yr = 2009; ", "DELETE FROM Memos WHERE Yr = 2009; "},
        {"SELECT 1 ", "SELECT 1 ;"},
    };
    for (const auto& [statement, sent] : cases) EXPECT_EQ(SqlEndWithSemicolon(statement), sent) << statement.toStdString();
}

TEST_P(Executor, TraceLineFormatAndNumbering) {
    // The entity number is the second number of a trace line, so the lines below carry 2 there.
    GLOBAL.IEntityNo = 2;
    RecordSetPtr rs;
    OpenTableRead("Payee", rs);
    long error = 0;
    ExecuteSQL("SELECT * FROM Payee", rs, error);
    // Silent mode suppresses the box but not the trace: this call writes two lines, the statement
    // and then its error.
    ExecuteSQL("SELECT * FROM NoSuchTable", rs, error, true);
    // The quiet variant writes no trace line, which is why six calls, one of them with an extra
    // error line, give five lines and not seven.
    ExecuteSQLQuiet("SELECT * FROM Payee", rs);
    CloseTable("Payee", rs);
    const QStringList lines = env.traceLines();
    ASSERT_EQ(lines.size(), 5) << lines.join("\n").toStdString();
    static const QRegularExpression first(R"(^\d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d{2}:\d{2} [AP]M, 1,  2, Locktype= 1, OpenTableRead: Payee CursorLocation=2$)");
    EXPECT_TRUE(first.match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(", 2,  2, Locktype= 1, SELECT * FROM Payee")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains(", 3,  2, Locktype= 1, SELECT * FROM NoSuchTable")) << lines[2].toStdString();
    // The error line has lock type 0, whereas the statement before it has 1.
    EXPECT_TRUE(lines[3].contains(", 4,  2, Locktype= 0, SQL Query Error-2147217900 ")) << lines[3].toStdString();
    EXPECT_TRUE(lines[4].contains(", 5,  2, Locktype= 1, CloseTable: Payee")) << lines[4].toStdString();
    // Still the number from the failed SELECT, as neither the quiet call nor CloseTable was given
    // the variable.
    EXPECT_EQ(error, platform::kErrCommand);
}

// Two series steps from a sequence of 0 put the next line at 20001, so the series shows in the
// ten-thousands and the line count below it.
TEST_P(Executor, TraceSeriesNumbersTheFirstLine) {
    NextSqlLogSeries();
    NextSqlLogSeries();
    run("SELECT * FROM Payee");
    const QStringList lines = env.traceLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(", 20001,  1, Locktype= 1, SELECT * FROM Payee")) << lines[0].toStdString();
}

// The caller gets error 0 here, so the box is the sole sign that nothing ran; the trace stays
// empty too.
TEST_P(Executor, BlankStatementIsNotSent) {
    RecordSetPtr rs;
    long error = 0;
    ExecuteSQL("   ", rs, error);
    EXPECT_EQ(error, 0);
    ASSERT_EQ(env.ui().shown().size(), 1);
    EXPECT_EQ(env.ui().shown()[0].text, "SQL string was empty");
    EXPECT_TRUE(env.traceLines().isEmpty());
}

TEST_P(Executor, FailedStatementShowsTheTextSentAndAbortReturns) {
    RecordSetPtr rs;
    long error = 0;
    env.ui().addAnswers({"Abort"});
    ExecuteSQL("SELECT * FROM NoSuchTable", rs, error);
    ASSERT_EQ(env.ui().shown().size(), 1);
    const auto& box = env.ui().shown()[0];
    EXPECT_EQ(box.buttons, QStringList({"Abort", "Retry", "Ignore"}));
    EXPECT_TRUE(box.text.startsWith("SQL Query Error-2147217900\r\n")) << box.text.toStdString();
    // The box quotes the statement with the semicolon that was added for sending, unlike the
    // trace, which shows it as the caller wrote it.
    EXPECT_TRUE(box.text.endsWith("\r\n\r\nSELECT * FROM NoSuchTable;")) << box.text.toStdString();
    EXPECT_EQ(error, platform::kErrCommand);
    ASSERT_TRUE(rs);
    EXPECT_FALSE(rs->isOpen());  // a failed statement leaves a closed record set

    // A statement already ending in ";" (blanks after it included) is sent unchanged.
    env.ui().addAnswers({"Ignore"});
    ExecuteSQL("DELETE FROM NoSuchTable WHERE Yr = 2009; ", rs, error);
    EXPECT_TRUE(env.ui().shown()[1].text.endsWith("\r\n\r\nDELETE FROM NoSuchTable WHERE Yr = 2009; "));
}

TEST_P(Executor, RetryRunsTheStatementAgain) {
    RecordSetPtr rs;
    long error = 0;
    // Runs while the box is up, before the answer takes effect, so the table exists by the time
    // Retry sends the statement again. The query goes straight to the connection, past the
    // executor, and therefore adds no trace line to the two expected below.
    env.ui().onBox = [&](const platform::MessageBoxRequest&) {
        QSqlQuery(GLOBAL.SQL.DBConnection.database()).exec("CREATE TABLE Later (A INTEGER)");
    };
    env.ui().addAnswers({"Retry"});
    ExecuteSQL("SELECT * FROM Later", rs, error);
    EXPECT_EQ(env.ui().shown().size(), 1);
    EXPECT_EQ(error, 0);  // the statement ran: its caller goes on
    ASSERT_TRUE(rs && rs->isOpen());
    EXPECT_EQ(rs->RecordCount(), 0);
    // The trace shows the statement once, then its failure; the retried open adds no line of its own.
    const QStringList lines = env.traceLines();
    ASSERT_EQ(lines.size(), 2) << lines.join("\n").toStdString();
    EXPECT_EQ(eventOf(lines[0]), "SELECT * FROM Later");
    EXPECT_TRUE(eventOf(lines[1]).startsWith("SQL Query Error")) << lines[1].toStdString();
}

// A syntax error gives the same number as a missing table, so callers cannot tell the two apart by
// it.
TEST_P(Executor, SilentFailureSetsTheNumberWithoutABox) {
    RecordSetPtr rs;
    long error = 0;
    ExecuteSQL("SELEC nonsense", rs, error, true);
    EXPECT_EQ(error, platform::kErrCommand);
    EXPECT_TRUE(env.ui().shown().isEmpty());
}

TEST_P(Executor, RecordSetsCountPositionAndCarryTheLockType) {
    run("INSERT INTO Payee (Entity_No,Pay_No,Pay_Name) VALUES ('1', '1', 'A')");
    run("INSERT INTO Payee (Entity_No,Pay_No,Pay_Name) VALUES ('1', '2', 'B')");
    RecordSetPtr rs;
    OpenTable("Payee", rs);
    EXPECT_EQ(rs->LockType, platform::adLockOptimistic);
    long error = 0;
    ExecuteSQL("SELECT Pay_No, Pay_Name FROM Payee ORDER BY Pay_No", rs, error);
    ASSERT_TRUE(rs->isOpen());
    // The record set opened by OpenTable was passed in again, and its optimistic lock type carries
    // over to the new statement. The null pointer at the end of this test gets a read-only one
    // instead.
    EXPECT_EQ(rs->LockType, platform::adLockOptimistic);
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    // Taken while rs is on row 1. The clone keeps its own position, so it is still on row 1 after
    // rs has moved past the end.
    auto clone = rs->Clone();
    rs->MoveNext();
    EXPECT_EQ(GetFieldText("pay_name", rs), "B");  // fields are found without regard to case
    rs->MoveNext();
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(clone->AbsolutePosition(), 1);
    EXPECT_EQ(clone->LockType, platform::adLockOptimistic);
    EXPECT_TRUE(RSHasField(rs, "Pay_Name"));
    // RSHasField compares names with regard to case, unlike GetFieldText above; a name it rejects
    // may still be readable.
    EXPECT_FALSE(RSHasField(rs, "PAY_NAME"));
    RecordSetPtr none;
    ExecuteSQL("SELECT * FROM Payee", none, error);
    EXPECT_EQ(none->LockType, platform::adLockReadOnly);
}

TEST_P(Executor, OpenTableReadTwiceKeepsTheFirstRecordSet) {
    RecordSetPtr rs;
    OpenTableRead("Payee", rs);
    const auto first = rs;
    OpenTableRead("Payee", rs);
    EXPECT_EQ(rs, first);
    EXPECT_EQ(GLOBAL.SQL.sCurrentReadTable, "Payee");
    CloseTable("Payee", rs);
    EXPECT_FALSE(rs);
    EXPECT_TRUE(GLOBAL.SQL.sCurrentReadTable.isEmpty());
    // One line for the first open and one for the close: the repeated open returns early without
    // tracing.
    EXPECT_EQ(env.traceLines().size(), 2);
}

TEST_P(Executor, TableLookUpsAndDdl) {
    EXPECT_TRUE(TableExists("Payee"));
    EXPECT_FALSE(TableExists("NoSuchTable"));
    ExecuteDDL("Family", "CREATE TABLE Family (Family_No INTEGER NOT NULL, Family_Name VARCHAR(255), "
                         "CONSTRAINT PrimaryKey PRIMARY KEY (Family_No))");
    EXPECT_TRUE(GLOBAL.SQL.bDBConnected);
    EXPECT_TRUE(TableExists("Family"));
    QString key;
    GetPrimaryKeyName("Family", key);
    // MySQL names every primary key PRIMARY and ignores the name given in the CONSTRAINT clause.
    EXPECT_EQ(key, GetParam() == Backend::MySql ? "PRIMARY" : "PrimaryKey");
    ExecuteDDL("Other", "CREATE TABLE Other (A INTEGER)");
    GetPrimaryKeyName("Other", key);
    // The variable still held the key name of Family, so this also shows that a table without a
    // primary key clears it.
    EXPECT_EQ(key, "");
    EXPECT_TRUE(env.ui().shown().isEmpty());
    env.ui().addAnswers({"Abort"});
    ExecuteDDL("Family", "CREATE TABLE Family (A INTEGER)");
    ASSERT_EQ(env.ui().shown().size(), 1);
    EXPECT_TRUE(env.ui().shown()[0].text.startsWith("SQL Create Table Error"));
    // DDL text is quoted in the box without an added semicolon, unlike a statement of ExecuteSQL.
    EXPECT_TRUE(env.ui().shown()[0].text.endsWith("\r\nfor table: Family\r\nCREATE TABLE Family (A INTEGER)"));
}

// The five rows step through the edge cases in Pay_No order: nulls, an empty text with a date of
// 1801, then the dates 1899-12-31, 1900-01-01 and 1900-01-02. Dates up to and including 1900-01-01
// read as no date; the day after is the first to come through.
TEST_P(Executor, FieldReadersTurnEmptyValuesIntoEmptyResults) {
    run("INSERT INTO Payee (Entity_No,Pay_No,Pay_Name,Amount,Eval_Date) VALUES ('1', '1', NULL, NULL, NULL)");
    run("INSERT INTO Payee (Entity_No,Pay_No,Pay_Name,Amount,Eval_Date) VALUES ('1', '2', '', '12.5', '1801-01-01')");
    run("INSERT INTO Payee (Entity_No,Pay_No,Pay_Name,Amount,Eval_Date) VALUES ('1', '3', '42', '-2.5', '1899-12-31')");
    run("INSERT INTO Payee (Entity_No,Pay_No,Pay_Name,Amount,Eval_Date) VALUES ('1', '4', 'x', '3.5', '1900-01-01')");
    run("INSERT INTO Payee (Entity_No,Pay_No,Pay_Name,Amount,Eval_Date) VALUES ('1', '5', 'x', '0', '1900-01-02')");
    RecordSetPtr rs;
    long error = 0;
    ExecuteSQL("SELECT * FROM Payee ORDER BY Pay_No", rs, error);
    EXPECT_EQ(GetFieldText("Pay_Name", rs), "");
    EXPECT_EQ(GetFieldLong("Amount", rs), 0);
    QVariant v;
    GetFieldVariant("Amount", rs, v);
    // A null number becomes a Short of 0, not a null variant, so callers can calculate with it
    // directly.
    EXPECT_EQ(v.typeId(), QMetaType::Short);
    EXPECT_EQ(v.toInt(), 0);
    EXPECT_FALSE(GetFieldDate("Eval_Date", rs).isValid());
    rs->MoveNext();
    EXPECT_EQ(GetFieldText("Pay_Name", rs), "");
    EXPECT_EQ(GetFieldLong("Amount", rs), 12);  // 12.5 rounds to the even neighbour
    EXPECT_DOUBLE_EQ(GetFieldDouble("Amount", rs), 12.5);
    EXPECT_FALSE(GetFieldDate("Eval_Date", rs).isValid());
    EXPECT_EQ(GetFieldPackedDate("Eval_Date", rs), 0);
    rs->MoveNext();
    EXPECT_EQ(GetFieldLong("Pay_Name", rs), 42);
    // Halves go to the even neighbour on the negative side too: -2.5 gives -2, not -3.
    EXPECT_EQ(GetFieldLong("Amount", rs), -2);
    EXPECT_FALSE(GetFieldDate("Eval_Date", rs).isValid());
    rs->MoveNext();
    EXPECT_FALSE(GetFieldDateNoCount("Eval_Date", rs).isValid());
    rs->MoveNext();
    EXPECT_EQ(GetFieldDate("Eval_Date", rs), QDate(1900, 1, 2));
    EXPECT_TRUE(env.ui().shown().isEmpty());

    ExecuteSQL("SELECT * FROM Payee WHERE Pay_No = 99", rs, error);
    EXPECT_EQ(GetFieldText("Pay_Name", rs), "");  // no rows: the empty result, no box
    // With no current row the reader returns before it looks up the column, so even an unknown
    // name raises no box. On a set with a row, an unknown name does raise one.
    EXPECT_EQ(GetFieldLong("Nonsense", rs), 0);
    EXPECT_TRUE(env.ui().shown().isEmpty());
    // An empty field name is checked ahead of the row, so it raises its box even on this empty
    // set.
    EXPECT_EQ(GetFieldText("", rs), "");
    ASSERT_EQ(env.ui().shown().size(), 1);
    EXPECT_EQ(env.ui().shown()[0].text, "No SQL index for field");
    EXPECT_EQ(GetFieldPackedDate("", rs), 0);
    EXPECT_EQ(env.ui().shown()[1].text, "No SQL index for date field");
}

TEST_P(Executor, ReaderErrorsShowTheirBoxAndGiveTheEmptyResult) {
    run("INSERT INTO Payee (Entity_No,Pay_No,Pay_Name) VALUES ('1', '1', 'abc')");
    RecordSetPtr rs;
    long error = 0;
    ExecuteSQL("SELECT * FROM Payee", rs, error);
    // One answer for each of the two failing reads below. Ignore and Abort both end in the empty
    // result.
    env.ui().addAnswers({"Ignore", "Abort"});
    EXPECT_EQ(GetFieldLong("Pay_Name", rs), 0);  // not a number
    EXPECT_EQ(GetFieldText("Missing", rs), "");
    ASSERT_EQ(env.ui().shown().size(), 2);
    // The box names the table, the row by its key numbers, the column and what it holds.
    EXPECT_EQ(env.ui().shown()[0].text.toStdString(), "SQL Error 13\r\nType mismatch\r\nfor field:Pay_Name\r\n"
                                                      "Payee, the row of Entity_No 1, Pay_No 1: Pay_Name holds \"abc\"");
    EXPECT_TRUE(env.ui().shown()[1].text.startsWith("SQL Error 3265\r\n"));
    EXPECT_TRUE(env.ui().shown()[1].text.endsWith("\r\nfor field:Missing"));
}

TEST_P(Executor, HostileTextsRoundTripAsData) {
    const QStringList texts = {"O'Neil", "back\\slash", "semi;colon", "dash -- dash", QString::fromUtf8("Zoë Ørsted ĳ"),
                               "x'); DROP TABLE Payee; --", "\\'; DELETE FROM Payee; --", "trailing\\"};
    // The texts hold characters that SQL gives a meaning: quotes, backslashes, semicolons and
    // comment dashes. A backslash before the closing quote is the subtle one, since MySQL by
    // default reads it as an escape and SQLite as a plain character, so the quoting has to suit
    // the backend.
    for (int i = 0; i < texts.size(); ++i)
        run("INSERT INTO Payee (Entity_No,Pay_No,Pay_Name) VALUES ('1', " + QuoteSqlLong(i + 1) + ", " +
            QuoteSqlText(texts[i]) + ")");
    for (int i = 0; i < texts.size(); ++i) {
        RecordSetPtr rs;
        long error = 0;
        ExecuteSQL("SELECT Pay_Name FROM Payee WHERE Pay_Name = " + QuoteSqlText(texts[i]), rs, error);
        // Finding exactly one row shows that the literal means the same in a WHERE clause as it
        // did in the INSERT.
        ASSERT_EQ(rs->RecordCount(), 1) << texts[i].toStdString();
        EXPECT_EQ(GetFieldText("Pay_Name", rs), texts[i]);
    }
    RecordSetPtr rs;
    long error = 0;
    ExecuteSQL("SELECT COUNT(*) AS N FROM Payee", rs, error);
    // Had part of a text run as a statement, the table would be missing or short of rows.
    EXPECT_EQ(GetFieldLong("N", rs), texts.size());
    EXPECT_TRUE(env.ui().shown().isEmpty());
}

TEST_P(Executor, TraceAndErrorBoxMaskPasswordColumns) {
    run("CREATE TABLE LoginUser (User_Name VARCHAR(50), Entity_Password VARCHAR(50))");
    run("INSERT INTO LoginUser (User_Name,Entity_Password) VALUES ('bob', 'hunter2')");
    run("UPDATE LoginUser SET Entity_Password='hunter3' WHERE User_Name = 'bob'");
    const QString trace = env.traceLines().join("\n");
    EXPECT_FALSE(trace.contains("hunter")) << trace.toStdString();
    // In an INSERT the password is found by position: Entity_Password is second in the column
    // list, so the second value is masked and 'bob' stays readable. In an UPDATE the column name
    // stands beside its value.
    EXPECT_TRUE(trace.contains("VALUES ('bob', '***')"));
    EXPECT_TRUE(trace.contains("SET Entity_Password='***' WHERE User_Name = 'bob'"));

    // The error box of a failed statement shows it masked as well.
    RecordSetPtr rs;
    long error = 0;
    env.ui().addAnswers({"Abort"});
    ExecuteSQL("UPDATE NoSuchTable SET Entity_Password='hunter4' WHERE User_Name = 'bob'", rs, error);
    ASSERT_EQ(env.ui().shown().size(), 1);
    EXPECT_FALSE(env.ui().shown()[0].text.contains("hunter4")) << env.ui().shown()[0].text.toStdString();
    EXPECT_TRUE(env.ui().shown()[0].text.endsWith("SET Entity_Password='***' WHERE User_Name = 'bob';"));
}

// A report run keeps its reads for the run; a write the run makes itself must still show in its next read.
TEST_P(Executor, AWriteInsideAReadScopeShowsInTheNextRead) {
    run("INSERT INTO Payee (Entity_No,Pay_No,Pay_Name) VALUES (1, 1, 'Old')");
    // Reads are kept from here until the scope object is destroyed at the end of the test.
    platform::ReadCacheScope scope;
    const QString select = "SELECT Pay_Name FROM Payee WHERE Entity_No = 1 AND Pay_No = 1";
    RecordSetPtr rs;
    long error = 0;
    ExecuteSQL(select, rs, error);
    EXPECT_EQ(GetFieldText("Pay_Name", rs), "Old");
    // Taken after the first read as a baseline, so the check compares the growth by one and not an
    // absolute count.
    const long hits = platform::ReadCacheScope::hits();
    ExecuteSQL(select, rs, error);
    EXPECT_EQ(GetFieldText("Pay_Name", rs), "Old");
    EXPECT_EQ(platform::ReadCacheScope::hits(), hits + 1);  // the scope does keep reads

    ExecuteSQL("UPDATE Payee SET Pay_Name = 'New' WHERE Entity_No = 1 AND Pay_No = 1", rs, error);
    ExecuteSQL(select, rs, error);
    EXPECT_EQ(error, 0);
    // A kept read that survived the UPDATE would still give "Old" here, as the statement text is
    // identical.
    EXPECT_EQ(GetFieldText("Pay_Name", rs), "New");
}

// Books deleted, moved or replaced while the program holds them open read on from the file it opened, but SQLite
// refuses every write to them as to "a readonly database", which reads as a permission problem: the box names the
// books file and says what became of it.
TEST_P(Executor, BooksGoneWhileOpenAreNamedAsGoneNotAsReadOnly) {
    // The Access backend keeps its books in a file; a MySQL database has no file here to replace
    // or delete.
    if (GetParam() != Backend::Access) GTEST_SKIP() << "only a file of books can go while open";
    const QString books = GLOBAL.SQL.DBConnection.database().databaseName();
    ASSERT_TRUE(QFile::exists(books));
    // The order matters: the first case needs the original file in place and leaves its copy under
    // the same name, which the second case then deletes. The connection stays open throughout,
    // holding the first file.
    const struct {
        const char* name;
        std::function<void()> change;
        QString says;
    } cases[] = {
        {"replaced by a copy",
         [&] {
             ASSERT_TRUE(QFile::copy(books, books + ".copy"));
             // The C function replaces an existing target on POSIX systems, while QFile::rename
             // refuses to. The path then exists but leads to a different file from the one held
             // open.
             ASSERT_EQ(::rename(QFile::encodeName(books + ".copy").constData(), QFile::encodeName(books).constData()), 0);
         },
         "The books file " + books + " was replaced by another file while the program had it open: the program "
                                      "still holds the file it opened, which is no longer there."},
        {"deleted", [&] { ASSERT_TRUE(QFile::remove(books)); },
         "The books file " + books + " is gone: it was deleted or moved while the program had it open."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // Clears the box of the previous case, so that index 0 below is the box of this one.
        env.ui().clearShown();
        env.ui().addAnswers({"Abort"});
        RecordSetPtr rs;
        long error = 0;
        ExecuteSQL("INSERT INTO Payee (Entity_No, Pay_No) VALUES (1, 1)", rs, error);
        EXPECT_EQ(error, platform::kErrCommand);
        ASSERT_EQ(env.ui().shown().size(), 1);
        // Sections count from 0, so this picks the second line of the box, the one after the error
        // number.
        EXPECT_EQ(env.ui().shown()[0].text.section("\r\n", 1, 1), c.says) << env.ui().shown()[0].text.toStdString();
        EXPECT_FALSE(env.ui().shown()[0].text.contains("readonly")) << env.ui().shown()[0].text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, Executor, testing::Values(Backend::Access, Backend::MySql), dbtest::BackendName);

}  // namespace
