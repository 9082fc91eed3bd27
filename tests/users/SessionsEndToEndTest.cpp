// Two copies of the real program logging in from the command line on SQLite and MariaDB: no dialog, one session row
// per user name, none left once both have ended.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

#include <csignal>
#include <memory>

#include "db/SchemaDdl.h"
#include "platform/ScriptedUiService.h"
#include "support/MariaDb.h"
#include "support/TempFolders.h"
#include "users/PasswordHash.h"
#include "users/PermissionTemplate.h"
#include "users/UserProfiles.h"

namespace {

// One copy of the program with a scripted UI of its own (its own log of what it showed).
class Copy {
public:
    // Both copies get the same home folder, and so the same qxsql.ini, profiles and database. Only
    // the log differs by name, so shown() reports the boxes of this copy alone. The environment
    // has to be set before start(), as a running process keeps the one it was given.
    Copy(const TempFolders& folders, const QString& name) {
        log_ = folders.root() + QStringLiteral("/ui-log-") + name + QStringLiteral(".txt");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORBISK_HOME"), folders.home());
        env.insert(QStringLiteral("ORBISK_WINDIR"), folders.windows());
        env.insert(QStringLiteral("ORBISK_UI_SCRIPT"), folders.root() + QStringLiteral("/no-answers.txt"));
        env.insert(QStringLiteral("ORBISK_UI_LOG"), log_);
        // Qt's offscreen platform needs no display, so the windows open on a build machine as
        // well.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        TempFolders::write(folders.root() + QStringLiteral("/no-answers.txt"), QByteArray());
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::MergedChannels);
    }
    // A failed ASSERT leaves the test with the program still running. It is killed and waited for
    // here, before the fixture removes the folders it works in.
    ~Copy() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    bool start(const QStringList& arguments) {
        process_.start(QStringLiteral(ORBISK_BINARY), arguments);
        // True means only that the process runs; whether it got as far as a window is for
        // waitForWindow() to find out.
        return process_.waitForStarted(10000);
    }
    QList<platform::ShownBox> shown() const {
        QList<platform::ShownBox> out;
        for (const QByteArray& line : TempFolders::read(log_).split('\n'))
            if (auto box = platform::ScriptedUiService::parseLogLine(QString::fromUtf8(line))) out.append(*box);
        return out;
    }
    // Searches the whole log each time, so true means the window was shown at some point, not that
    // it is still open.
    bool waitForWindow(const QString& caption, int ms = 60000) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            for (const auto& box : shown())
                if (box.kind == QLatin1String("window") && box.title == caption) return true;
            // A program that has ended shows nothing more, so the test fails now and not after the
            // full minute.
            if (process_.state() == QProcess::NotRunning) return false;
            // Serves as the pause between two looks and also lets QProcess notice the end of the
            // program, as no event loop runs here.
            process_.waitForFinished(50);
        }
        return false;
    }
    // Gives the program's exit code, -1000 if it still runs after 30 seconds, or -2000 if it
    // crashed. Death by an unhandled signal counts as a crash, so 0 proves that the program caught
    // the signal and left by itself.
    int endNormally(int signal = SIGTERM) {
        ::kill(static_cast<pid_t>(process_.processId()), signal);  // closes the report window the normal way
        if (!process_.waitForFinished(30000)) return -1000;
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -2000;
    }
    // Reading empties the buffer: a second call gives only what was written since.
    QByteArray output() { return process_.readAll(); }

private:
    QString log_;
    QProcess process_;
};

enum class Back { Sqlite, MariaDb };

class SessionsEndToEnd : public testing::TestWithParam<Back> {
protected:
    void SetUp() override {
        // Connection names are shared by the whole process, so each test takes a new one.
        const QString connection = QStringLiteral("e2e-users-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        QString connect, dbType;
        if (GetParam() == Back::MariaDb) {
            maria = std::make_unique<testsupport::MariaDbDatabase>();
            ORBISK_REQUIRE_MARIADB(*maria);
            db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connection);
            db.setHostName(maria->server().host);
            db.setPort(maria->server().port);
            db.setUserName(QStringLiteral("root"));
            db.setDatabaseName(maria->name());
            connect = maria->connectString();
            dbType = QStringLiteral("MYSQL");
        } else {
            // Despite its name, books.mdb is an SQLite file here; the type ACCESS goes both to the
            // table statements and to the ini file.
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(folders.inHome(QStringLiteral("books.mdb")));
            connect = QStringLiteral("Data Source=") + folders.inHome(QStringLiteral("books.mdb"));
            dbType = QStringLiteral("ACCESS");
        }
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString& sql : db::ddl::CreateDatabaseStatements(QStringLiteral("books"), dbType))
            ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
        // The copies read their connection from this file, so it must name the database just
        // created, and be there before the first start.
        TempFolders::write(folders.inHome(QStringLiteral("qxsql.ini")),
                           ("[SQL]\r\nConnect=" + connect + "\r\nDBType=" + dbType + "\r\n").toUtf8());
        // The profiles: ADMIN with the password "Secret1".
        TempFolders::write(users::PermissionTemplatePath(), users::DefaultPermissionTemplateText().toUtf8());
        // The count is stored within the hash, so the copies check the password with 1000 rounds
        // too, though they are processes of their own.
        users::SetPasswordHashIterations(1000);
        // Drops profiles an earlier test left in memory, so that ProfileStore() builds new ones
        // from the template just written.
        users::DiscardUserProfiles();
        users::SetUserPassword(users::ProfileStore(), 3, QStringLiteral("Secret1"));
        users::SaveUserProfiles();
        users::DiscardUserProfiles();
    }
    void TearDown() override {
        const QString name = db.connectionName();
        db.close();
        // Qt wants no handle left on a connection when it is removed, hence the empty one assigned
        // first; the name had to be read before that.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    // Gives each row as "Id|UserName|App", for example "7|ADMIN|2".
    QStringList sessions() {
        QStringList out;
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT Id, UserName, App FROM UserActivity")));
        while (q.next()) out << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() + QLatin1Char('|') +
                                   q.value(2).toString();
        return out;
    }

    TempFolders folders;
    std::unique_ptr<testsupport::MariaDbDatabase> maria;
    QSqlDatabase db;
};

TEST_P(SessionsEndToEnd, TwoCopiesAsAdminLeaveOneRowWhileRunningAndNoneAfter) {
    // The password is passed in Base64: "Secret1" becomes "U2VjcmV0MQ==".
    const QStringList arguments{QStringLiteral("ADMIN"), QString::fromLatin1(QByteArray("Secret1").toBase64())};
    Copy first(folders, QStringLiteral("1")), second(folders, QStringLiteral("2"));
    ASSERT_TRUE(first.start(arguments));
    // The selection window comes after the login, so the session row can be read from here on.
    ASSERT_TRUE(first.waitForWindow(QStringLiteral("Orbisk Selection"))) << first.output().constData();
    const QStringList one = sessions();
    ASSERT_EQ(one.size(), 1);
    EXPECT_TRUE(one[0].endsWith(QStringLiteral("|ADMIN|2"))) << one[0].toStdString();

    ASSERT_TRUE(second.start(arguments));
    ASSERT_TRUE(second.waitForWindow(QStringLiteral("Orbisk Selection"))) << second.output().constData();
    const QStringList two = sessions();
    // Still one row with both copies running: the second login replaced the row of the first and
    // did not add to it.
    ASSERT_EQ(two.size(), 1);
    EXPECT_TRUE(two[0].endsWith(QStringLiteral("|ADMIN|2")));
    EXPECT_NE(two[0], one[0]);  // the second copy's own row

    for (Copy* copy : {&first, &second})
        for (const auto& b : copy->shown()) EXPECT_NE(b.title, QStringLiteral("Login")) << b.text.toStdString();
    // The copy whose row was replaced ends first, to show that its logout leaves the row of the
    // other alone.
    EXPECT_EQ(first.endNormally(), 0);
    EXPECT_EQ(sessions(), two);  // the first copy's row was already gone
    EXPECT_EQ(second.endNormally(), 0);
    EXPECT_TRUE(sessions().isEmpty());
}

// SIGTERM or SIGINT while the login dialog waits for a user (none on the command line): the program ends as
// File | Exit ends it, exit code 0, without going on to the selection dialog and with no session row (before, the
// signal itself ended it).
TEST_P(SessionsEndToEnd, ATerminationSignalAtTheLoginDialogEndsTheProgramAsExitDoes) {
    if (GetParam() == Back::MariaDb) GTEST_SKIP() << "the login dialog is the same on every back-end";
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        // The signal number names the log, so the SIGINT round cannot find the "Login" line of the
        // SIGTERM round.
        Copy copy(folders, QString::number(signal));
        ASSERT_TRUE(copy.start({}));
        ASSERT_TRUE(copy.waitForWindow(QStringLiteral("Login"))) << copy.output().constData();
        QThread::msleep(200);
        EXPECT_EQ(copy.endNormally(signal), 0) << copy.output().constData();
        for (const auto& b : copy.shown()) EXPECT_NE(b.title, QStringLiteral("Orbisk Selection"));
        EXPECT_TRUE(sessions().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, SessionsEndToEnd, testing::Values(Back::Sqlite, Back::MariaDb),
                         [](const testing::TestParamInfo<Back>& info) {
                             // Names the runs, as in "/Sqlite" in place of "/0"; googletest takes
                             // only letters, digits and underscores here.
                             return std::string(info.param == Back::MariaDb ? "MariaDb" : "Sqlite");
                         });

}  // namespace
