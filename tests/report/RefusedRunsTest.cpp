// Runs the report runner refuses, and the names it takes, on copies of the sample books run by the
// orbisk-report-runner program: a refused run leaves the books file as it was byte for byte (the list of names it
// offers is read, never completed into the books); a family or entity held by a row numbered below 1 is named as
// damage, not as an unknown name; an account or payee renamed without its index sorted again is found and the
// index named; a member marked deleted is named once after a family run; and every text the runner writes to its
// log stays one line, whatever the stored names hold.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include "RunnerNames.h"
#include "generator/BookDatabase.h"
#include "generator/ProgramFolder.h"
#include "generator/SampleBooks.h"
#include "support/DamageSweepBooks.h"
#include "support/SampleFolderSuite.h"
#include "support/MariaDb.h"

namespace {

using testsupport::damage_sweep::BooksCopy;
using testsupport::damage_sweep::RunOutcome;
using testsupport::damage_sweep::RunReports;

const QStringList kHousehold = {"--entity", "Hollis & Mae Tarrow"};
const QStringList kFamily = {"--family", "Tarrow Family"};
const QStringList kIncome = {"--group", "1", "--report", "4", "--month-year", "12,2008,2008"};
const QStringList kConsolidatedIncome = {"--group", "1", "--report", "35", "--month-year", "12,2008,2008"};
const QStringList kReturn = {"--group", "10", "--report", "1", "--period", "1,2008,12,2008"};
// The first report of groups 6 and 7: the one account's, the one payee's transactions.
const QStringList kAccountRegister = {"--group", "6", "--position", "1", "--period", "1,2008,12,2008"};
const QStringList kPayeeReport = {"--group", "7", "--position", "1", "--period", "1,2008,12,2008"};

QByteArray FileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

// The Entity table rebuilt without its key, entity 2 (the trust) then numbered `number`.
QString KeylessEntity(const QString& number) {
    return "CREATE TABLE entity_copy AS SELECT * FROM Entity;\nDROP TABLE Entity;\nALTER TABLE entity_copy RENAME TO "
           "Entity;\nUPDATE Entity SET Entity_No = " + number + " WHERE Entity_No = 2";
}

class RefusedRuns : public testsupport::SampleFolderSuite {
protected:
    // Runs on a damaged copy (sql empty: the sound books).
    static std::vector<RunOutcome> runOn(const QString& sql, const std::vector<QStringList>& runs,
                                         QByteArray* before = nullptr, QByteArray* after = nullptr) {
        BooksCopy copy(home(), windows(), books::kSampleBooksFile);
        if (!sql.isEmpty()) {
            const QString error = copy.damage(sql);
            EXPECT_EQ(error.toStdString(), "") << sql.toStdString();
        }
        if (before) *before = FileHash(copy.books());
        std::vector<RunOutcome> outcomes = RunReports(ORBISK_REPORT_RUNNER, copy.home(), copy.windows(), runs);
        if (after) *after = FileHash(copy.books());
        return outcomes;
    }
};

// Each refused run ends with its exit code and its one line (or box), and the books are the same byte for byte: an
// entity numbered -1 is not joined to "(All Entities)" by the run that refuses it, and the names an unknown entity's
// line offers are read without completing that family in the books.
TEST_F(RefusedRuns, ARefusedRunLeavesTheBooksAsTheyWere) {
    struct Case {
        const char* name;
        QString sql;
        QStringList run;
        int exitCode;
        QString text;  // what the refusing line (exit 2) or the one box (exit 1) holds
    };
    const Case cases[] = {
        {"an entity numbered -1", "UPDATE Entity SET Entity_No = -1 WHERE Entity_No = 1", kHousehold + kIncome, 1,
         "The entity \"Hollis & Mae Tarrow\" is held in the books under the number -1, which is no entity number (1 "
         "and up): its Entity row is damaged."},
        {"an entity numbered 0", "UPDATE Entity SET Entity_No = 0 WHERE Entity_No = 1",
         kHousehold + kReturn, 1, "under the number 0, which is no entity number"},
        {"a family numbered 0", "UPDATE Family SET Family_No = 0 WHERE Family_Name = 'Tarrow Family'",
         kFamily + kConsolidatedIncome, 1,
         "The family \"Tarrow Family\" is held in the books under the number 0, which is no family number"},
        // An Entity table that lost its key holds numbers its key refuses: NULL, or a fraction the look-up by name
        // rounded to another entity's number (0.5 was "Unknown entity", 2.5 ran entity 2 and answered "No years").
        {"an entity numbered NULL", KeylessEntity("NULL"), QStringList{"--entity", "Tarrow Family Trust"} + kIncome, 1,
         "The entity \"Tarrow Family Trust\" is held in the books under the number NULL, which is no entity number (1 "
         "and up): its Entity row is damaged. | The report was not run."},
        {"an entity numbered 0.5", KeylessEntity("0.5"), QStringList{"--entity", "Tarrow Family Trust"} + kIncome, 1,
         "The entity \"Tarrow Family Trust\" is held in the books under the number 0.5, which is no entity number"},
        {"an entity numbered 2.5", KeylessEntity("2.5"), QStringList{"--entity", "Tarrow Family Trust"} + kIncome, 1,
         "The entity \"Tarrow Family Trust\" is held in the books under the number 2.5, which is no entity number"},
        // A table that lacks a column the look-up of a name reads is damage, named with the table and the column, not
        // an unknown name ("Unknown payee", exit 2).
        {"a Payee table without Pay_For", "ALTER TABLE Payee DROP COLUMN Pay_For",
         kHousehold + kPayeeReport + QStringList{"--payee", "Meadowlark Grocers"}, 1,
         "The Payee table of the books has no column Pay_For, which the name of --payee is looked up by: the books "
         "are damaged. | The report was not run."},
        {"an Accounts table without Account_Name", "ALTER TABLE Accounts DROP COLUMN Account_Name",
         kHousehold + kAccountRegister + QStringList{"--account", "First Harbor Checking"}, 1,
         "The Accounts table of the books has no column Account_Name, which the name of --account is looked up by"},
        {"an unknown entity while an entity is missing from (All Entities)",
         "DELETE FROM EntityFamily WHERE Family_No = 1 AND Entity_No = 3",
         QStringList{"--entity", "Nobody"} + kIncome, 2,
         "Unknown entity \"Nobody\" (the books have: \"Hollis & Mae Tarrow\", \"Tarrow Family Trust\", \"Tarrow "
         "Woodworks LLC\")"},
        {"an unknown qualifier", "", kHousehold + kReturn + QStringList{"--qualifier", "IRX"}, 2,
         "Unknown qualifier \"IRX\" (the entity \"Hollis & Mae Tarrow\" has: \"IRA\""},
        {"an unknown account", "", kHousehold + kAccountRegister + QStringList{"--account", "First Harbour Checking"},
         2, "Unknown account \"First Harbour Checking\" (the entity \"Hollis & Mae Tarrow\" has: \"First Harbor "
            "Checking\""},
        {"an unknown payee", "", kFamily + kPayeeReport + QStringList{"--payee", "Meadowlark Grocer"}, 2,
         "Unknown payee \"Meadowlark Grocer\" (the members of the family \"Tarrow Family\" have: \"Meadowlark "
         "Grocers/Groceries\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray before, after;
        const RunOutcome o = runOn(c.sql, {c.run}, &before, &after).front();
        EXPECT_EQ(after, before) << "the refused run changed the books";
        ASSERT_TRUE(o.finished);
        EXPECT_EQ(o.exitCode, c.exitCode) << o.err.toStdString();
        EXPECT_EQ(o.out, "");
        if (c.exitCode == 2) {
            EXPECT_EQ(o.err.count('\n'), 1) << o.err.toStdString();
            EXPECT_TRUE(o.err.startsWith("orbisk-report-runner: " + c.text)) << o.err.toStdString();
        } else {
            EXPECT_EQ(o.boxes().size(), 1) << o.err.toStdString();
            EXPECT_TRUE(o.boxes().value(0).contains(c.text)) << o.err.toStdString();
        }
    }
}

// An account or payee renamed in the books without its index sorted again is not where the search by name looks:
// the run finds it by reading the whole index, and names the index, with the figures of the name it had.
TEST_F(RefusedRuns, ARenamedAccountOrPayeeOutOfItsIndexOrderIsFoundAndTheIndexNamed) {
    const std::vector<RunOutcome> sound =
        runOn("", {kHousehold + kAccountRegister + QStringList{"--account", "First Harbor Checking"},
                   kHousehold + kPayeeReport + QStringList{"--payee", "Meadowlark Grocers"}});
    ASSERT_EQ(sound[0].exitCode, 0) << sound[0].err.toStdString();
    ASSERT_EQ(sound[1].exitCode, 0) << sound[1].err.toStdString();
    struct Case {
        QString sql;
        QStringList run;
        QString notice;
        QString oldName, newName;
        const RunOutcome& sound;
    };
    const Case cases[] = {
        {"UPDATE Accounts SET Account_Name = 'Zebra Checking' WHERE Entity_No = 1 AND Account_No = 2",
         kHousehold + kAccountRegister + QStringList{"--account", "Zebra Checking"},
         "The account index of \"Hollis & Mae Tarrow\" is out of the order of the names: \"Zebra Checking\" is not "
         "where a search by its name looks",
         "First Harbor Checking", "Zebra Checking", sound[0]},
        {"UPDATE Payee SET Pay_Name = 'Zenith Grocers' WHERE Entity_No = 1 AND Pay_No = 4",
         kHousehold + kPayeeReport + QStringList{"--payee", "Zenith Grocers"},
         "The payee index of \"Hollis & Mae Tarrow\" is out of the order of the names: \"Zenith Grocers/Groceries\"",
         "Meadowlark Grocers", "Zenith Grocers", sound[1]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        const RunOutcome o = runOn(c.sql, {c.run}).front();
        ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
        ASSERT_EQ(o.boxes().size(), 1) << o.err.toStdString();
        EXPECT_EQ(o.boxes().front().count(c.notice), 1) << o.boxes().front().toStdString();
        EXPECT_EQ(QString(o.out).replace(c.newName, c.oldName).toStdString(), c.sound.out.toStdString());
    }
}

// A payee and a payor of one name, the index in the order of the names: the payee report takes the payee, the payor
// report the payor, each with no question and no word of damage; the report of both asks which (the runner refuses
// the name, with the two to choose from).
TEST_F(RefusedRuns, APayeeAndAPayorOfOneNameAreToldApartByTheReport) {
    // "Harbor Visa/Annual fee refund" (payor 14) goes before "Harbor Visa/Card payment" (payee 3, position 9).
    const QString payor =
        "INSERT INTO Payee (Entity_No, Pay_No, Pay_Name, Pay_For, Address_No, Set_No, Due_Date, PayeePayor, How_Often, "
        "How_OftenNo, MD) SELECT Entity_No, 14, Pay_Name, 'Annual fee refund', 0, Set_No, Due_Date, 2, 0, 0, 0 FROM "
        "Payee WHERE Entity_No = 1 AND Pay_No = 3;\n"
        "UPDATE PayeeIdx SET Index_No = Index_No + 1000 WHERE Entity_No = 1 AND Index_No >= 9;\n"
        "UPDATE PayeeIdx SET Index_No = Index_No - 999 WHERE Entity_No = 1 AND Index_No >= 1000;\n"
        "INSERT INTO PayeeIdx (Entity_No, Index_No, Pay_No) VALUES (1, 9, 14);\n"
        "UPDATE PayeeIdx SET Pay_No = 14 WHERE Entity_No = 1 AND Index_No = 0";
    const QStringList byPayor = {"--group", "7", "--position", "2", "--period", "1,2008,12,2008"};
    const QStringList byBoth = {"--group", "7", "--position", "3", "--period", "1,2008,12,2008"};
    const std::vector<RunOutcome> o =
        runOn(payor, {kHousehold + kPayeeReport + QStringList{"--payee", "Harbor Visa"},
                      kHousehold + kPayeeReport + QStringList{"--payee", "Harbor Visa/Card payment"},
                      kHousehold + byPayor + QStringList{"--payee", "Harbor Visa"},
                      kHousehold + byBoth + QStringList{"--payee", "Harbor Visa"},
                      kHousehold + byBoth + QStringList{"--payee", "Harbor Visa/Card payment"}});
    for (size_t i : {0, 1, 4}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(o[i].exitCode, 0) << o[i].err.toStdString();
        EXPECT_EQ(o[i].boxes().size(), 0) << o[i].err.toStdString();
    }
    // The payee's transactions (its card payments), as when it is named with its For.
    EXPECT_EQ(o[0].out.toStdString(), o[1].out.toStdString());
    EXPECT_TRUE(o[0].out.contains("Card payment")) << o[0].out.toStdString();
    // The payor (no transactions yet): its report, with no question of the kind.
    ASSERT_EQ(o[2].boxes().size(), 1) << o[2].err.toStdString();
    EXPECT_TRUE(o[2].boxes().front().startsWith("No activity for: |      Transactions by Payor | Harbor Visa/Annual "
                                                "fee refund |"))
        << o[2].err.toStdString();
    EXPECT_EQ(o[3].exitCode, 2) << o[3].err.toStdString();
    EXPECT_EQ(o[3].err.count('\n'), 1) << o[3].err.toStdString();
    EXPECT_TRUE(o[3].err.startsWith("orbisk-report-runner: The payee \"Harbor Visa\" names 2 payees and payors of "
                                    "\"Hollis & Mae Tarrow\": \"Harbor Visa/Annual fee refund\", \"Harbor Visa/Card "
                                    "payment\"; give NAME/FOR to say which"))
        << o[3].err.toStdString();
}

// A current index of the entity that the benchmark index file does not hold has no column in the report against the
// indexes, and is named after the run under the index file's heading; the others show as before.
TEST_F(RefusedRuns, ACurrentIndexTheIndexFileDoesNotHoldIsNamedAfterTheRun) {
    BooksCopy copy(home(), windows(), books::kSampleBooksFile);
    QFile opt(QDir(copy.home()).filePath("Hollis & Mae Tarrow.opt"));
    ASSERT_TRUE(opt.open(QIODevice::WriteOnly | QIODevice::Append));
    opt.write("\r\n[ZIV:Current Indexes]\r\nSelection=Y\r\nIndex1=NOPE\r\nIndex2=M500\r\n");
    opt.close();
    const RunOutcome o =
        RunReports(ORBISK_REPORT_RUNNER, copy.home(), copy.windows(),
                   {kHousehold + QStringList{"--group", "10", "--report", "4", "--period", "1,2008,12,2008"}})
            .front();
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    ASSERT_EQ(o.boxes().size(), 1) << o.err.toStdString();
    EXPECT_TRUE(o.boxes().front().startsWith("The benchmark index file qxroi.ini is damaged where this report read it: | "
                                             "The benchmark index file qxroi.ini holds no index \"NOPE\" (nor is it a "
                                             "blended index), which the current indexes of Hollis & Mae Tarrow.opt "
                                             "name: the report shows no column for it."))
        << o.boxes().front().toStdString();
    EXPECT_TRUE(o.out.contains("Meridian 500 Index")) << o.out.toStdString();
}

// A member marked deleted is left out of the family's runs as the user asked, and named once after the run, as no
// damage of the books; the system family, which holds every entity that is not deleted, does not name a deleted entity's old row.
TEST_F(RefusedRuns, AMemberMarkedDeletedIsNamedOnceAfterAFamilyRun) {
    const QString named = "The family \"Tarrow Family\" holds \"Tarrow Family Trust\", which is marked deleted: it is "
                          "left out.";
    const std::vector<RunOutcome> outcomes =
        runOn("UPDATE Entity SET Deleted = 1 WHERE Entity_No = 2",
              {kFamily + kConsolidatedIncome, kFamily + kReturn,
               QStringList{"--family", "(All Entities)"} + kConsolidatedIncome});
    for (size_t i = 0; i < 2; ++i) {
        const RunOutcome& o = outcomes[i];
        EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
        ASSERT_EQ(o.boxes().size(), 1) << o.err.toStdString();
        EXPECT_EQ(o.boxes().front().count(named), 1) << o.boxes().front().toStdString();
        // No damage: told under a heading of its own.
        EXPECT_TRUE(o.boxes().front().startsWith("The family's members and ownership as this report counts them:"))
            << o.boxes().front().toStdString();
        EXPECT_FALSE(o.boxes().front().contains("damaged")) << o.boxes().front().toStdString();
        EXPECT_FALSE(o.out.contains("Trust")) << o.out.toStdString();
    }
    EXPECT_EQ(outcomes[2].exitCode, 0) << outcomes[2].err.toStdString();
    EXPECT_FALSE(outcomes[2].err.contains("marked deleted")) << outcomes[2].err.toStdString();
}

// A stored name holding a NUL and a line end, shown in a box, stays on the box's one line with both escaped.
TEST_F(RefusedRuns, ABoxNamingAStoredNameWithControlCharactersStaysOneLine) {
    const RunOutcome o =
        runOn("UPDATE Entity SET Entity_Name = 'Hollis' || char(0) || char(10) || 'Tarrow', Calendar = 'xyz' WHERE "
              "Entity_No = 1",
              {kFamily + kIncome})
            .front();
    EXPECT_EQ(o.exitCode, 1) << o.err.toStdString();
    EXPECT_FALSE(o.err.contains(QChar(0)));
    ASSERT_EQ(o.boxes().size(), 1) << o.err.toStdString();
    EXPECT_TRUE(o.boxes().front().startsWith("The calendar of \"Hollis\\x00 | Tarrow\" holds \"xyz\""))
        << o.err.toStdString();
    for (const QString& line : o.err.split('\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(line.startsWith("[box] ") || line.startsWith("Not written")) << line.toStdString();
}

// The same on the sample books in a MariaDB database: a year list leaving out its last stored year and a member
// marked deleted are named, an unknown qualifier is refused, and an entity numbered -1 is named as damage and never
// joins "(All Entities)".
TEST_F(RefusedRuns, OnMariaDb) {
    const testsupport::MariaDbServer server = testsupport::ConfiguredMariaDb();
    if (server.port == 0) {
        if (testsupport::MariaDbRequired()) FAIL() << "MariaDB required";
        GTEST_SKIP() << "no MariaDB test server";
    }
    testsupport::MariaDbDatabase maria;
    ASSERT_TRUE(maria.ok()) << maria.error().toStdString();
    books::BookTarget target;
    target.host = server.host;
    target.port = server.port;
    target.database = maria.name();
    const QString name = "refused_" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = books::CreateFreshDatabase(target, name);
        books::WriteSampleBooks(db);
        books::Exec(db, "UPDATE Entity SET Year_List = '2007|2006' WHERE Entity_No = 1");
        books::Exec(db, "UPDATE Entity SET Deleted = 1 WHERE Entity_No = 2");
        books::Exec(db, "UPDATE Entity SET Entity_No = -1 WHERE Entity_No = 3");
        QTemporaryDir dir;
        const QString folder = dir.filePath("home");
        ASSERT_TRUE(WriteServerFolder(folder, maria.connectString().toUtf8()));
        const std::vector<RunOutcome> o = RunReports(
            ORBISK_REPORT_RUNNER, folder, windows(),
            {kFamily + kReturn, kHousehold + kReturn + QStringList{"--qualifier", "IRX"},
             QStringList{"--entity", "Tarrow Woodworks LLC"} + kIncome});
        ASSERT_EQ(o[0].exitCode, 0) << o[0].err.toStdString();
        ASSERT_EQ(o[0].boxes().size(), 1) << o[0].err.toStdString();
        EXPECT_TRUE(o[0].boxes().front().contains("The year list of \"Hollis & Mae Tarrow\" leaves out 2008"));
        EXPECT_TRUE(o[0].boxes().front().contains("\"Tarrow Family Trust\", which is marked deleted"));
        EXPECT_EQ(o[1].exitCode, 2) << o[1].err.toStdString();
        EXPECT_TRUE(o[1].err.startsWith("orbisk-report-runner: Unknown qualifier \"IRX\"")) << o[1].err.toStdString();
        EXPECT_EQ(o[2].exitCode, 1) << o[2].err.toStdString();
        EXPECT_TRUE(o[2].err.contains("under the number -1, which is no entity number")) << o[2].err.toStdString();
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM EntityFamily WHERE Entity_No < 1") && q.next());
        EXPECT_EQ(q.value(0).toInt(), 0);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

TEST(RunnerLogLine, ControlCharactersAndLineEndsAreEscaped) {
    const struct {
        QString text, line;
    } cases[] = {
        {"plain", "plain"},
        {"a\r\nb", "a | b"},
        {"a\nb\rc", "a | b | c"},
        {"SQLite said:\nmalformed\n", "SQLite said: | malformed | "},
        {QString("x") + QChar(0) + "y", "x\\x00y"},
        {"tab\there", "tab\\there"},
        {QString("bell") + QChar(7) + QChar(0x7F), "bell\\x07\\x7F"},
        {"Grüße & ±", "Grüße & ±"},
    };
    for (const auto& c : cases) EXPECT_EQ(runner::OneLogLine(c.text).toStdString(), c.line.toStdString());
}

}  // namespace
