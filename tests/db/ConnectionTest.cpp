/*
 * Checks the way from the command line switch and the settings file to an open connection,
 * including the boxes shown when a step fails. The switch picks the settings file, the file gives
 * the connect string, the DBType and the trace settings, and a backup source can stand in for the
 * file named there. The outcome is read from the shared GLOBAL.SQL and from the boxes recorded by
 * env.ui(). Settings must be written and answers queued before the call that uses them. The DBType
 * is kept once read, so a changed one needs ResetCommonArea() first.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "DbTestSupport.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "platform/ProgramEnd.h"

using namespace db;

namespace {

// No settings file exists until a test writes one with writeSqlIni(), which is what the test for
// the missing file relies on.
class ConnectionSettings : public testing::Test {
protected:
    dbtest::DbEnvironment env;
};

// A token is claimed by its key alone, with "/", "-" or nothing in front and in any case, even
// when the path is missing. Quotes around the path are dropped, and the value ends at a second
// "=", so "a=b.ini" gives "a".
TEST_F(ConnectionSettings, CommandLineSwitchNamesTheSettingsFile) {
    const struct {
        QString token;
        bool claimed;
        QString path;
    } cases[] = {{"/qxsqlini=/data/other.ini", true, "/data/other.ini"},
                 {"qxsqlini=other.ini", true, "other.ini"},
                 {"-QXSQLINI=\"/my data/x.ini\"", true, "/my data/x.ini"},
                 {"qxsqlini", true, ""},
                 {"qxsqlini=", true, ""},
                 {"qxsqlini=a=b.ini", true, "a"},
                 {"/user=bob", false, ""}};
    for (const auto& c : cases) {
        // Emptied for each case, so that an expected empty path shows what this token did and not
        // what the last one left.
        GLOBAL.SQL.sSqlIniPath.clear();
        EXPECT_EQ(SetSqlIniFromCommandLine(c.token), c.claimed) << c.token.toStdString();
        EXPECT_EQ(GLOBAL.SQL.sSqlIniPath, c.path) << c.token.toStdString();
    }
}

TEST_F(ConnectionSettings, MissingSettingsFileShowsThePathAndEnds) {
    const int code = OpenDatabaseAtStartUp();
    EXPECT_EQ(code, platform::kFailureExitCode);
    ASSERT_EQ(env.ui().shown().size(), 1);
    EXPECT_EQ(env.ui().shown()[0].text, "Unable to find file " + env.path("qxsql.ini"));
    EXPECT_EQ(env.ui().shown()[0].buttons, QStringList{"OK"});
    EXPECT_EQ(env.ui().shown()[0].icon, platform::MB_ICONNONE);
    EXPECT_FALSE(GLOBAL.SQL.bDBConnected);
}

TEST_F(ConnectionSettings, SwitchOpensTheNamedDatabase) {
    // SQLite takes a file of zero bytes as an empty database, so this is enough for the open to
    // succeed. The file has to be there, because a missing one is reported and not created.
    env.writeFile("other.mdb", QByteArray());
    env.writeSqlIni("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=other.mdb", "ACCESS", "", "other.ini");
    ASSERT_TRUE(SetSqlIniFromCommandLine("qxsqlini=other.ini"));
    // -1 means the database is open and the start can go on; the failing starts return the exit
    // code for the process instead.
    EXPECT_EQ(OpenDatabaseAtStartUp(), -1);
    EXPECT_TRUE(GLOBAL.SQL.bDBConnected);
    EXPECT_EQ(QDir::cleanPath(GLOBAL.SQL.DBConnection.defaultDatabase()), QDir::cleanPath(env.path("other.mdb")));
    EXPECT_EQ(GetSqlIniPath(), env.path("other.ini"));
    // The argument starts with a blank so that it can be appended to a command line, and it
    // carries the full path although the switch gave only a file name.
    EXPECT_EQ(SqlIniSwitchArgument(), " /qxsqlini=" + env.path("other.ini"));
    EXPECT_TRUE(env.ui().shown().isEmpty());
}

TEST_F(ConnectionSettings, EmptyConnectShowsBothExamplesAndQuits) {
    env.writeSqlIni("", "ACCESS");
    EXPECT_EQ(OpenDatabaseAtStartUp(), platform::kFailureExitCode);
    ASSERT_EQ(env.ui().shown().size(), 1);
    const auto& box = env.ui().shown()[0];
    EXPECT_EQ(box.icon, platform::MB_ICONHAND);
    EXPECT_EQ(box.text,
              "No Connect string\r\n\r\nPlease reinstall or set SQL connection string in " + env.path("qxsql.ini") +
                  "\r\nsuch as:\r\n[SQL]\r\nconnect=DRIVER={MySQL ODBC 3.51 Driver};Server=localhost;UID=root;PWD=;"
                  "Database=qx001;Persist Security Info=False\r\nor for access use:\r\nconnect=Provider=Microsoft.Jet."
                  "OLEDB.4.0;Data Source=qx001.mdb;Persist Security Info=False");
}

TEST_F(ConnectionSettings, EmptyDBTypeIsReportedAndTakenAsAccess) {
    env.writeSqlIni("Data Source=books.mdb", "");
    EXPECT_EQ(GetDBType(), "ACCESS");
    ASSERT_EQ(env.ui().shown().size(), 1);
    EXPECT_EQ(env.ui().shown()[0].text,
              "No DBType string\r\n\r\nPlease reinstall or set SQL DBType string in " + env.path("qxsql.ini") +
                  "\r\nsuch as:\r\n[SQL]\r\ndbtype=access\r\n\r\nAssuming ACCESS");
    env.writeSqlIni("Data Source=books.mdb", "mysql");
    EXPECT_EQ(GetDBType(), "ACCESS");  // read once per run
    // Drops the kept DBType; without this the next call would still answer ACCESS from the first
    // settings file.
    ResetCommonArea();
    EXPECT_EQ(GetDBType(), "MYSQL");
    EXPECT_EQ(GetConnectString(false), "Data Source=books.mdb");  // no password part on the servers
    EXPECT_TRUE(IsValidDBType("mysql"));
    EXPECT_FALSE(IsValidDBType("MSSQL"));
}

TEST_F(ConnectionSettings, DataSourceAndBackupSource) {
    env.writeSqlIni("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=qx001.mdb;Persist Security Info=False", "ACCESS");
    EXPECT_EQ(GetDataSource(), "qx001.mdb");
    // Only the value of the file key changes and the parts around it stay. A string without such a
    // key, or an empty new path, gives the string back unchanged, as the next two lines show.
    EXPECT_EQ(ReplaceDataSource("Provider=P;Data Source=a.mdb;X=1", "/b/c.mdb"), "Provider=P;Data Source=/b/c.mdb;X=1");
    EXPECT_EQ(ReplaceDataSource("Provider=P;X=1", "/b/c.mdb"), "Provider=P;X=1");
    EXPECT_EQ(ReplaceDataSource("Provider=P;Data Source=a.mdb", ""), "Provider=P;Data Source=a.mdb");
    SetBackupDataSource("/bk/qxbu_1.mdb");
    EXPECT_EQ(GetDataSource(), "/bk/qxbu_1.mdb");
    // Setting a backup source and asking for it opens nothing; the connection is made by a later
    // EnsureConnected().
    EXPECT_FALSE(GLOBAL.SQL.bDBConnected);
    ClearBackupDataSource();
    EXPECT_EQ(GetDataSource(), "qx001.mdb");
    // With true the password part is appended at the end for ACCESS, although the settings file
    // holds none.
    EXPECT_TRUE(GetConnectString(true).endsWith(";Jet OLEDB:Database Password=8Rkq#w]Zo-Tb!yPa+Lcv"));
}

// The backup source replaces the file of every form that names it ("Data Source=" or "DBQ=", blanks around the key,
// a value in braces), and the program's connection then opens the backup file, never the books.
TEST_F(ConnectionSettings, BackupSourceReplacesTheFileOfEveryConnectStringForm) {
    // In the second case the blanks around the key stay but those around the value go with it. In
    // the third the braces keep "/old;copies/a.mdb" one value despite its ";", and both keys are
    // replaced. In the last "Extended Data Source" is another key that merely ends in the same
    // words, so only DBQ changes.
    const struct {
        QString connect, replaced;
    } cases[] = {
        {"Driver={Microsoft Access Driver (*.mdb)};DBQ=a.mdb;X=1", "Driver={Microsoft Access Driver (*.mdb)};DBQ=/b/c.mdb;X=1"},
        {"Provider=P; data source = a.mdb ;X=1", "Provider=P; data source =/b/c.mdb;X=1"},
        {"DBQ={/old;copies/a.mdb};Data Source=a.mdb", "DBQ=/b/c.mdb;Data Source=/b/c.mdb"},
        {"Extended Data Source=a.mdb;DBQ=a.mdb", "Extended Data Source=a.mdb;DBQ=/b/c.mdb"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReplaceDataSource(c.connect, "/b/c.mdb"), c.replaced) << c.connect.toStdString();

    env.writeFile("books.mdb", QByteArray());
    env.writeFile("backup.mdb", QByteArray());
    env.writeSqlIni("Driver={Microsoft Access Driver (*.mdb)};DBQ=books.mdb", "ACCESS");
    EXPECT_EQ(GetDataSource(), "books.mdb");
    SetBackupDataSource(env.path("backup.mdb"));
    EXPECT_EQ(GetDataSource(), env.path("backup.mdb"));
    EnsureConnected();
    ASSERT_TRUE(GLOBAL.SQL.bDBConnected);
    EXPECT_EQ(QDir::cleanPath(GLOBAL.SQL.DBConnection.defaultDatabase()), QDir::cleanPath(env.path("backup.mdb")));
    ClearBackupDataSource();
    // The connection to the backup is still open here, so EnsureConnected() has to notice the
    // changed source and reopen on the books instead of keeping what it has.
    EnsureConnected();
    EXPECT_EQ(QDir::cleanPath(GLOBAL.SQL.DBConnection.defaultDatabase()), QDir::cleanPath(env.path("books.mdb")));
    // A backup path with a ";" stays one value.
    SetBackupDataSource("/bk/my books;old/c.mdb");
    EXPECT_EQ(GetDataSource(), "/bk/my books;old/c.mdb");
    ClearBackupDataSource();
    EXPECT_TRUE(env.ui().shown().isEmpty());
}

// SQLite creates a missing file when it opens one, so a wrong path would give an empty database
// and no error. The open must therefore find the missing file itself, and the test checks at the
// end that none appeared.
TEST_F(ConnectionSettings, MissingDatabaseAsksAndRetryReadsTheSettingsAgain) {
    env.writeSqlIni("Data Source=missing.mdb", "ACCESS");
    env.writeFile("books.mdb", QByteArray());
    // The callback runs before the queued "Retry" is handed back, so the second try already finds
    // the corrected settings. If the old string were used again, a second box would appear and the
    // count of one would fail.
    env.ui().onBox = [&](const platform::MessageBoxRequest&) {
        env.writeSqlIni("Data Source=books.mdb", "ACCESS");  // the user fixes the file while the box is open
    };
    env.ui().addAnswers({"Retry"});
    EXPECT_EQ(OpenDatabaseAtStartUp(), -1);
    EXPECT_TRUE(GLOBAL.SQL.bDBConnected);
    ASSERT_EQ(env.ui().shown().size(), 1);
    const auto& box = env.ui().shown()[0];
    EXPECT_EQ(box.title, "Connection Error");
    EXPECT_EQ(box.buttons, QStringList({"Abort", "Retry", "Ignore"}));
    EXPECT_EQ(box.icon, platform::MB_ICONHAND);
    EXPECT_EQ(box.defaultButton, "Retry");
    EXPECT_EQ(box.text,
              "Cannot connect to the database server using connection string: \r\nData Source=missing.mdb\r\n\r\n"
              "Please start SQL server or correct connection string such as database name or folder for database.");
    EXPECT_FALSE(QFileInfo::exists(env.path("missing.mdb")));  // never created behind the user's back
}

TEST_F(ConnectionSettings, AbortOnTheConnectionBoxEnds) {
    env.writeSqlIni("Data Source=missing.mdb", "ACCESS");
    env.ui().addAnswers({"Abort"});
    EXPECT_EQ(OpenDatabaseAtStartUp(), platform::kFailureExitCode);
    EXPECT_FALSE(GLOBAL.SQL.bDBConnected);
}

// The server is real and the user does not exist, so the refusal comes from the login itself. This
// case has its own text, different from the one for a database that cannot be reached.
TEST_F(ConnectionSettings, RefusedServerLoginNeverShowsThePassword) {
    testsupport::MariaDbDatabase maria;
    ORBISK_REQUIRE_MARIADB(maria);
    const QString connect = QString("Server=%1;Port=%2;Database=%3;Uid=nosuchuser;Pwd=s3cr3t!")
                                .arg(maria.server().host)
                                .arg(maria.server().port)
                                .arg(maria.name());
    env.writeSqlIni(connect, "MYSQL", "SQLLogON=1\r\nSQLLogFile=" + env.path("trace.log") + "\r\n");
    env.ui().addAnswers({"Ignore"});  // after a refused login Ignore ends too
    EXPECT_EQ(OpenDatabaseAtStartUp(), platform::kFailureExitCode);
    ASSERT_EQ(env.ui().shown().size(), 1);
    const QString text = env.ui().shown()[0].text;
    EXPECT_TRUE(text.startsWith("The database has an incorrect password.  Please check your connection string: \r\n"))
        << text.toStdString();
    // Both checks are needed: a text without the connect string would pass the first one, and only
    // the masked part proves that the string is shown with its password hidden.
    EXPECT_FALSE(text.contains("s3cr3t")) << text.toStdString();
    EXPECT_TRUE(text.contains("Pwd=***"));
}

TEST_F(ConnectionSettings, TraceOfTheOpenMasksThePassword) {
    env.writeFile("books.mdb", QByteArray());
    env.writeSqlIni("Data Source=books.mdb;Pwd=topsecret", "ACCESS",
                    "SQLLogON=1\r\nSQLLogFile=" + env.path("trace.log") + "\r\n");
    EnsureConnected();
    const QStringList lines = env.traceLines();
    ASSERT_EQ(lines.size(), 1);
    // Two passwords are masked: the one from the settings file and the one the program appends
    // itself for ACCESS. Only the end of the line is compared, from the fixed fields on.
    EXPECT_TRUE(lines[0].endsWith(", 1,  1, Locktype= 0, OpenConnection: Data Source=books.mdb;Pwd=***;Jet OLEDB:"
                                  "Database Password=***"))
        << lines[0].toStdString();
}

}  // namespace

namespace {

// A relative trace file name is in the program folder, whatever folder the program was started from.
TEST_F(ConnectionSettings, RelativeTraceFileIsInTheProgramFolder) {
    env.writeFile("books.mdb", QByteArray());
    env.writeSqlIni("Data Source=books.mdb", "ACCESS", "SQLLogON=1\r\nSQLLogFile=logs/trace.log\r\n");
    // The folder is made beforehand because opening a file for writing does not create the folders
    // above it.
    QDir().mkpath(env.path("logs"));
    QTemporaryDir elsewhere;
    const QString startedIn = QDir::currentPath();
    QDir::setCurrent(elsewhere.path());
    EnsureConnected();
    // The current folder belongs to the whole process, so it is put back before the checks; later
    // tests and the removal of the temporary folder depend on it.
    QDir::setCurrent(startedIn);
    EXPECT_EQ(QFileInfo(SqlLogFilePath()).absoluteFilePath(), QFileInfo(env.path("logs/trace.log")).absoluteFilePath());
    EXPECT_TRUE(QFileInfo::exists(env.path("logs/trace.log")));
    EXPECT_FALSE(QFileInfo::exists(QDir(elsewhere.path()).filePath("logs/trace.log")));
}

}  // namespace

namespace {

// The trace is on only for a value whose number is above 0; the words "TRUE" and "ON" leave it off.
TEST_F(ConnectionSettings, TraceSwitchTakesTheNumberOfItsValue) {
    env.writeFile("books.mdb", QByteArray());
    // The number at the start of the value decides: "2 lines" counts as 2, a leading blank is
    // skipped, and 0.5 is on because it is above 0 without being rounded. Text without a number
    // counts as 0.
    const std::pair<QString, bool> cases[] = {{"1", true},      {"2 lines", true}, {" 1", true}, {"0.5", true},
                                              {"TRUE", false}, {"ON", false},     {"0", false}, {"-1", false},
                                              {"", false}};
    for (const auto& [value, on] : cases) {
        env.writeSqlIni("Data Source=books.mdb", "ACCESS", "SQLLogON=" + value + "\r\n");
        // Reads the file anew on each pass, so the loop needs no ResetCommonArea() between the
        // cases.
        ReadSqlLogSettings();
        EXPECT_EQ(GLOBAL.SQL.bSQLLog, on) << value.toStdString();
    }
}

}  // namespace

namespace {

// The backup connection opens the backup file whatever key the connect string names its file with, and refuses a
// file that is not there (with its box) rather than creating it.
TEST_F(ConnectionSettings, BackupConnectionOpensTheBackupFileOnly) {
    // Each file gets a table of its own name, so the table list of a connection tells which file
    // was opened.
    for (const auto& [file, table] : {std::pair<QString, QString>{"books.mdb", "Live"}, {"bk.mdb", "Saved"}}) {
        const QString name = "make_" + table;
        {
            // The inner block ends the life of the handle before removeDatabase(), which needs the
            // connection to be out of use.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
            db.setDatabaseName(env.path(file));
            ASSERT_TRUE(db.open());
            ASSERT_TRUE(QSqlQuery(db).exec("CREATE TABLE " + table + " (A INTEGER)"));
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    for (const QString& connect : {QString("Data Source=books.mdb"), QString("DBQ=books.mdb")}) {
        env.writeSqlIni(connect, "ACCESS");
        // The settings name books.mdb in both passes, so finding "Saved" and not "Live" shows that
        // the given path won over the connect string.
        DBConnectionHandle backup = OpenBackupConnection(env.path("bk.mdb"));
        ASSERT_TRUE(backup.isOpen()) << connect.toStdString();
        EXPECT_EQ(backup.database().tables(), QStringList{"Saved"}) << connect.toStdString();
        backup.close();
    }
    EXPECT_TRUE(env.ui().shown().isEmpty());
    env.ui().addAnswers({"Abort"});
    EXPECT_FALSE(OpenBackupConnection(env.path("none.mdb")).isOpen());
    ASSERT_EQ(env.ui().shown().size(), 1);
    EXPECT_TRUE(env.ui().shown()[0].text.startsWith("SQL Open Backup Error 3024\r\n")) << env.ui().shown()[0].text.toStdString();
    EXPECT_EQ(env.ui().shown()[0].buttons, QStringList({"Abort", "Retry", "Ignore"}));
    EXPECT_FALSE(QFile::exists(env.path("none.mdb")));
}

}  // namespace
