// The display goes away under the running program (the user logs out of the desktop, the X server stops): on a
// virtual X server of its own, the real program on the sample books, the server ended once the program is idle.
// Qt ends a program whose display is gone with exit(1) at its next event; the program ends instead as a
// termination signal ends it, its session row deleted. (Before, exit(1) destroyed the program's statics while its
// books connection still used them on the way out: a segmentation fault, the session row left behind.)
#include <gtest/gtest.h>

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>

#include "generator/ProgramFolder.h"
#include "platform/ScriptedUiService.h"
#include "support/TempFolders.h"
#include "x11/X11Server.h"

namespace {

// A display number no other server holds (well above the one the run's own server takes).
int FreeDisplayFrom(int first) {
    for (int n = first; n < first + 200; ++n)
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
            !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return n;
    return -1;
}

int SessionRows(const QString& books) {
    int rows = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("display-gone"));
        db.setDatabaseName(books);
        QSqlQuery q(db);
        if (db.open() && q.exec(QStringLiteral("SELECT COUNT(*) FROM UserActivity")) && q.next())
            rows = q.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("display-gone"));
    return rows;
}

}  // namespace

TEST(DisplayGone, TheProgramEndsWithoutACrashAndDeletesItsSessionRow) {
    if (!x11test::ServerRunning()) GTEST_SKIP() << "no Xvfb: the display cannot be taken away";
    const int display = FreeDisplayFrom(240);
    ASSERT_GT(display, 0);
    QProcess server;
    server.start(QStandardPaths::findExecutable(QStringLiteral("Xvfb")),
                 {QStringLiteral(":%1").arg(display), QStringLiteral("-screen"), QStringLiteral("0"),
                  QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ASSERT_TRUE(server.waitForStarted(10000));
    const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(display);
    for (int i = 0; i < 100 && server.state() == QProcess::Running && !QFile::exists(socket); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(QFile::exists(socket));

    TempFolders folders;
    books::SetUpProgramFolder(folders.home(), folders.windows(), true);
    const QString books = folders.inHome(books::kSampleBooksFile);
    const QString log = folders.root() + QStringLiteral("/ui-log.txt");
    TempFolders::write(folders.root() + QStringLiteral("/no-answers.txt"), QByteArray());
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORBISK_HOME"), folders.home());
    env.insert(QStringLiteral("ORBISK_WINDIR"), folders.windows());
    env.insert(QStringLiteral("ORBISK_UI_SCRIPT"), folders.root() + QStringLiteral("/no-answers.txt"));
    env.insert(QStringLiteral("ORBISK_UI_LOG"), log);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(display));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(ORBISK_BINARY), {});
    ASSERT_TRUE(program.waitForStarted(10000));

    // Idle with its windows up and its session registered.
    bool up = false;
    QElapsedTimer waited;
    waited.start();
    while (!up && waited.elapsed() < 60000 && program.state() == QProcess::Running) {
        for (const QByteArray& line : TempFolders::read(log).split('\n'))
            if (auto shown = platform::ScriptedUiService::parseLogLine(QString::fromUtf8(line)))
                up = up || (shown->kind == QLatin1String("window") && shown->title == QLatin1String("Orbisk Selection"));
        if (!up) program.waitForFinished(50);
    }
    ASSERT_TRUE(up) << program.readAll().toStdString();
    ASSERT_EQ(SessionRows(books), 1);

    server.terminate();  // the display goes
    server.waitForFinished(10000);
    ASSERT_TRUE(program.waitForFinished(30000));
    const QString output = QString::fromUtf8(program.readAll());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("the display went away"))) << output.toStdString();
    EXPECT_EQ(SessionRows(books), 0);
}
