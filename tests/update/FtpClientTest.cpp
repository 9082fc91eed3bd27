// The FTP client class over our FTP control: reply classification against a scripted server of the test's own,
// time-outs, and real transfers (download window, TLS, appends) against pyftpdlib on loopback.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include "LoopbackServers.h"
#include "platform/net/FtpControl.h"
#include "support/FixedNow.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"
#include "update/net/FtpClient.h"
#include "update/ui/FtpDownloadWindow.h"
#include "update/ui/IndexFileDownload.h"
#include "engines/returns/BenchmarkIndexFile.h"
#include "engines/returns/IndexRetrieval.h"

using namespace updatetest;

namespace {

// A control-channel-only server: greets (unless silent), refuses AUTH, answers USER with the given line and
// every other command affirmatively; records the commands.
class ScriptedFtpServer {
public:
    // Port 0 lets the system pick a free port, which port() then tells. The server lives in the
    // test's own thread, so it answers while the client's wait runs the event loop. A silent
    // server accepts the connection but sends no greeting.
    ScriptedFtpServer(QByteArray userReply, bool silent = false) : userReply_(std::move(userReply)) {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this, silent] {
            QTcpSocket* s = server_.nextPendingConnection();
            if (!silent) s->write("220 scripted\r\n");
            QObject::connect(s, &QTcpSocket::readyRead, [this, s] {
                // TCP may deliver half a command or several at once, so complete lines are taken
                // and a rest stays in the socket's buffer until more arrives.
                while (s->canReadLine()) {
                    const QByteArray line = s->readLine().trimmed();
                    // Keeps the first word in upper case: "USER user" is recorded as "USER", and
                    // the argument of PASS is not recorded.
                    const QByteArray cmd = line.split(' ').value(0).toUpper();
                    commands << cmd;
                    // Refusing AUTH leaves the connection in plain text, so a password can be sent
                    // here only where the client allows that.
                    if (cmd == "AUTH") s->write("502 not here\r\n");
                    else if (cmd == "USER") s->write(userReply_ + "\r\n");
                    else if (cmd == "PASS") s->write("230 in\r\n");
                    else if (cmd == "PWD") s->write("257 \"/\"\r\n");
                    else if (cmd == "QUIT") s->write("221 bye\r\n");
                    else s->write("250 ok\r\n");
                }
            });
        });
    }
    int port() const { return server_.serverPort(); }
    QList<QByteArray> commands;

private:
    QTcpServer server_;
    QByteArray userReply_;
};

// A client bound to its control and ready to log in. The control is declared before ftp, so it is
// destroyed after it and outlives the pointer that bInit was given.
struct Client {
    platform::FtpControl control;
    update::FtpClient ftp;
    explicit Client(int port, int timeout = 5) {
        control.AccessPort = port;
        ftp.iTimeoutValue = timeout;
        ftp.bInit(&control);
    }
};

}  // namespace

TEST(FtpClient, LoginRepliesAreClassifiedByTheTable) {
    ScopedScriptedUi ui;
    // Each row gives the reply to USER and what must follow from it: the outcome, whether PASS is
    // sent, the line in the log and the last error. The 530 row keeps the server's line with its
    // line end.
    const struct { const char* userReply; bool loggedIn; bool passSent; const char* logLine; const char* error; } cases[] = {
        {"230 welcome", true, false, "Server responded Affirmatively - 230", "No Error"},
        {"331 password please", true, true, "Server needs PASS, sending...", "No Error"},
        {"530 go away", false, false, "Server Responded Negatively! - 530", "530 go away\r\n"},
        {"000 odd", false, false, "Timed out waiting for server response!",
         "Timeout expired waiting for operation to complete"},
    };
    for (const auto& c : cases) {
        ScriptedFtpServer server(c.userReply);
        Client client(server.port(), 1);
        // The scripted server has no TLS, and a login without TLS holds its password back by
        // default. The 331 row needs this switch to get as far as PASS.
        client.control.AllowPlainPassword = true;
        EXPECT_EQ(client.ftp.bLogin("127.0.0.1", "user", "pw", "/"), c.loggedIn) << c.userReply;
        // After 230 the login is done without a password, and after 530 it is over. PASS may
        // follow 331 alone.
        EXPECT_EQ(server.commands.contains("PASS"), c.passSent) << c.userReply;
        EXPECT_TRUE(client.ftp.log().contains(c.logLine)) << c.userReply;
        EXPECT_EQ(client.ftp.sGetLastError(), c.error) << c.userReply;
        // The mask has eight stars although the password has two letters, so the log does not give
        // away its length.
        EXPECT_TRUE(client.ftp.log().contains("Password = ********\r\n"));
        EXPECT_FALSE(client.ftp.log().contains("pw\r\n"));
    }
}

// An unexpected failure reads as its own description, as it was logged; the log's times are in the user's format.
TEST(FtpClient, RuntimeErrorsReadAsLoggedAndTimesInTheUsersFormat) {
    ScopedScriptedUi ui;
    // Copies the default locale as it is now, so that the last line can put it back. The default
    // holds for the whole process, and later tests would otherwise read German dates.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // With the clock held, the log can be compared to the second: 2026-03-05T14:07:09 must read
    // 05.03.26 14:07:09.
    ScopedFixedNow now("2026-03-05T14:07:09");
    ScriptedFtpServer server("230 welcome");
    Client client(server.port(), 1);
    ASSERT_TRUE(client.ftp.bLogin("127.0.0.1", "user", "pw"));
    EXPECT_TRUE(client.ftp.log().contains("bLogin Started at 05.03.26 14:07:09 ")) << client.ftp.log().toStdString();
    // Hands the error in directly instead of provoking one. The log joins number and text, while
    // sGetLastError gives the text and iRuntimeError the number.
    client.ftp.RecordRuntimeError(52, "Bad file name or number");
    EXPECT_TRUE(client.ftp.log().contains("ERROR (52) - Bad file name or number\r\n"));
    EXPECT_EQ(client.ftp.sGetLastError(), "Bad file name or number");
    EXPECT_EQ(client.ftp.iRuntimeError(), 52);
    // The control channel lost without a logout: both times in the same format.
    client.ftp.EventStateChanged(102);
    EXPECT_TRUE(client.ftp.log().contains("Access channel lost at 05.03.26 14:07:09\r\n"));
    EXPECT_TRUE(client.ftp.log().contains("Last user request occured at 05.03.26 14:07:09\r\n"));
    QLocale::setDefault(before);
}

// The server's replies reach the log only as control-channel packets: one line each, or the whole packet when
// packets are dumped.
TEST(FtpClient, RepliesReachTheLogAsPackets) {
    ScopedScriptedUi ui;
    for (const bool dump : {false, true}) {
        ScriptedFtpServer server("230 welcome");
        Client client(server.port(), 1);
        // Set before the login, so that the greeting and the replies to the login are already
        // logged in the chosen form.
        client.ftp.bDumpAccessPackets = dump;
        ASSERT_TRUE(client.ftp.bLogin("127.0.0.1", "user", "pw"));
        // The two forms exclude each other: the one-line notice stands without the dump, the
        // server's text and the end mark with it.
        EXPECT_EQ(client.ftp.log().contains("AccessControlPacketReceived\r\n"), !dump);
        EXPECT_EQ(client.ftp.log().contains("230 welcome"), dump);
        EXPECT_EQ(client.ftp.log().contains("+++ Access Packet End +++\r\n\r\n"), dump);
    }
}

TEST(FtpClient, TimeoutsNotInitialisedAndIdleAbort) {
    ScopedScriptedUi ui;
    // The connection opens but no greeting comes, so the login has to end by its time-out and not
    // by a reply.
    ScriptedFtpServer silent("230 x", true);
    Client client(silent.port(), 1);
    EXPECT_FALSE(client.ftp.bLogin("127.0.0.1", "anonymous", "a@b"));
    EXPECT_EQ(client.ftp.sGetLastError(), "Timeout expired waiting for operation to complete");

    // Without bInit a login reports the missing set-up. bAbort on the same object reports that
    // nothing was running instead.
    update::FtpClient unbound;
    EXPECT_FALSE(unbound.bLogin("127.0.0.1"));
    EXPECT_EQ(unbound.sGetLastError(),
              "Class not initialized.  bInit must be called before using any class module functions.");
    EXPECT_FALSE(unbound.bAbort());
    EXPECT_EQ(unbound.sGetLastError(), "User called bAbort, but no function was executing");

    // Nothing listens on this port, so the failure is the socket's own error and not a time-out.
    Client refused(ClosedPort());
    EXPECT_FALSE(refused.ftp.bLogin("127.0.0.1"));
    EXPECT_EQ(refused.ftp.sGetLastError(), "WSAError - Connection refused");
    // The constructor of Client has already called bInit, so this second call on the same object
    // must fail.
    EXPECT_FALSE(refused.ftp.bInit(&refused.control));
    EXPECT_EQ(refused.ftp.sGetLastError(), "User Error");

    // A dotted address needs four numeric parts. The false rows have three parts, a part above
    // 255, letters, and a part of four digits.
    const struct { const char* host; bool dotted; } hosts[] = {
        {"192.168.1.10", true}, {"192.168.1", false}, {"300.1.1.1", false}, {"a.b.c.d", false}, {"1.2.3.1234", false}};
    for (const auto& h : hosts) EXPECT_EQ(update::IsDottedAddress(h.host), h.dotted) << h.host;
}

TEST(FtpDownload, FileArrivesWholeMissingFileAndCancelKeepTheOldOne) {
    TempFolders folders;
    ScopedScriptedUi ui;
    QTemporaryDir root;
    // The settings written below name no folder, so the download must find the file in "ftp" by
    // itself.
    QDir(root.path()).mkpath("ftp");
    QByteArray content;
    // 200 sections make 5,490 bytes, which the arrived file is compared with byte for byte.
    for (int i = 0; i < 200; ++i) content += "[Index" + QByteArray::number(i) + "]\r\n2008.12=101.25\r\n";
    TempFolders::write(QDir(root.path()).filePath("ftp/qxroi.ini"), content);
    LoopbackServer server("ftp_server.py", {"--root", root.path()});
    ASSERT_GT(server.port(), 0);
    // Written after the server has started, because its port is not known before. The password is
    // a marker that is searched for later in the log and in the server's commands.
    TempFolders::write(folders.inHome("ob090.ini"),
                       QStringLiteral("[Software Update]\r\nFtpHost=127.0.0.1\r\nFtpPort=%1\r\n"
                                      "FtpAnonymousPassword=hidden-mail@example.org\r\n")
                           .arg(server.port())
                           .toUtf8());
    const QString folder = folders.home() + "/";
    // Start values that a successful download must replace, with 0 and with the full path of the
    // file.
    int flag = 1;
    QString result = "stale";
    QString log;
    // DownloadFileByFtp comes back when its window is done, so the log has to be read while the
    // window runs its event loop. The timer copies the newest state every 5 ms.
    auto keepLog = [&log] {
        // Reads the window's log before it closes.
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, &log] {
            // The test gets no pointer to the window, so it is looked for among the top-level
            // widgets by its type.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = dynamic_cast<update::FtpDownloadWindow*>(w)) log = d->ftp().log();
            if (log.contains("bLogout Completed")) timer->deleteLater();
        });
        timer->start(5);
        return timer;
    };
    QTimer* watcher = keepLog();
    update::DownloadFileByFtp("qxroi.ini", folder, flag, result, "Checking for newer update to qxroi.ini...");
    delete watcher;
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(result, folders.inHome("qxroi.ini"));
    EXPECT_EQ(TempFolders::read(folders.inHome("qxroi.ini")), content);
    EXPECT_FALSE(QFile::exists(folders.inHome("qxroi.ini.part")));
    EXPECT_TRUE(log.contains("============ bLogin Started at")) << log.toStdString();
    EXPECT_FALSE(log.contains("hidden-mail")) << log.toStdString();
    // The scripted service also records things other than message boxes, so the list is filtered
    // by kind before boxes are counted.
    auto boxes = [&ui] {
        QList<platform::ShownBox> out;
        for (const platform::ShownBox& b : ui->shown())
            if (b.kind == "box") out << b;
        return out;
    };
    EXPECT_TRUE(boxes().isEmpty());

    // Missing on the server: the box, an empty result, nothing written.
    update::DownloadFileByFtp("absent.ini", folder, flag, result, "");
    EXPECT_EQ(result, "");
    EXPECT_FALSE(QFile::exists(folders.inHome("absent.ini")));
    // An ASSERT, because the lines below index the first box.
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes()[0].text.startsWith("File:\r\nabsent.ini\r\nnot found on internet server.\r\n\r\nContact "));
    EXPECT_EQ(boxes()[0].title, "Software Update");
    EXPECT_EQ(boxes()[0].icon, platform::MB_ICONNONE);
    EXPECT_FALSE(server.commands().join('\n').contains("hidden-mail"));
}

// The status line starts at "Ready" on grey and takes no typing.
TEST(FtpDownload, TheStatusLineIsGreyAndTakesNoTyping) {
    TempFolders folders;
    ScopedScriptedUi ui;
    // Built but not run, so no transfer starts and the status line keeps its first text.
    update::FtpDownloadWindow window("qxroi.ini", folders.home() + "/", "");
    const QColor grey(192, 192, 192);
    EXPECT_EQ(window.txtStatus->palette().color(QPalette::Base), grey);
    // The keys go straight to the field. That the text is still "Ready" shows both the start text
    // and that the typing was not taken.
    QTest::keyClicks(window.txtStatus, "typed");
    EXPECT_EQ(window.txtStatus->text(), "Ready");
}

// A server that sends more than its reply or its file may be: a reply line of 1 MB, a multi-line reply that never
// ends, a file past the download's limit (by its listing, or by what arrives). Each is a transfer error, nothing
// held beyond the limit, and the window says so in a box and keeps the old file.
TEST(FtpClient, OversizedRepliesAndFilesStopAtTheirLimits) {
    ScopedScriptedUi ui;
    // In FTP "331-" opens a reply of several lines, which ends at a line starting with "331 " and
    // a blank. That line is missing here. The reply grows to about 510,000 bytes.
    QByteArray endless = "331-begins";
    for (int i = 0; i < 30000; ++i) endless += "\r\n331-and goes on";
    for (const QByteArray& reply : {"331 " + QByteArray(1 << 20, 'x'), endless}) {
        ScriptedFtpServer server(reply);
        Client client(server.port(), 5);
        EXPECT_FALSE(client.ftp.bLogin("127.0.0.1", "anonymous", "a@b"));
        EXPECT_EQ(client.ftp.lastErrorType(), 2);
        // The error number tells the limit from a time-out, which would fail the login too.
        EXPECT_EQ(client.ftp.lastErrorNumber(), platform::kFtpReplyTooLong);
        // Both replies are longer than these 307,200 bytes, so a log that took in a whole reply
        // would fail here.
        EXPECT_LT(client.ftp.log().size(), 300 * 1024);
    }

    TempFolders folders;
    QTemporaryDir root;
    QDir(root.path()).mkpath("ftp");
    // 3 << 20 is 3,145,728 bytes, three times the limit of 1 << 20 (1,048,576) used in both
    // downloads below.
    TempFolders::write(QDir(root.path()).filePath("ftp/qxroi.ini"), QByteArray(3 << 20, 'x'));
    LoopbackServer server("ftp_server.py", {"--root", root.path()});
    ASSERT_GT(server.port(), 0);
    {
        Client client(server.port(), 10);
        ASSERT_TRUE(client.ftp.bLogin("127.0.0.1", "anonymous", "a@b", "ftp"));
        // Set on the control after the login, so it is the file transfer that meets the limit.
        client.control.MaxDownloadBytes = 1 << 20;
        const QString part = folders.inHome("big.part");
        EXPECT_FALSE(client.ftp.bGetFile(part, "qxroi.ini"));
        EXPECT_EQ(client.ftp.lastErrorNumber(), platform::kFtpFileTooLarge);
        // A part file may remain after the failure but must not pass the limit. A file that was
        // not created has size 0 and fits as well.
        EXPECT_LE(QFileInfo(part).size(), 1 << 20);
        // The logout shows that the control channel is still in step with the server after the
        // broken-off transfer.
        EXPECT_TRUE(client.ftp.bLogout()) << client.ftp.log().toStdString();
    }
    TempFolders::write(folders.inHome("ob090.ini"),
                       QStringLiteral("[Software Update]\r\nFtpHost=127.0.0.1\r\nFtpPort=%1\r\n").arg(server.port()).toUtf8());
    TempFolders::write(folders.inHome("qxroi.ini"), "[Old]\r\nkept=1\r\n");
    int flag = 1;
    QString result = "stale";
    // The last argument is the limit in bytes. The box names it in KB: 1,048,576 / 1024 = 1024.
    update::DownloadFileByFtp("qxroi.ini", folders.home() + "/", flag, result, "", 1 << 20);
    EXPECT_EQ(result, "");
    EXPECT_EQ(TempFolders::read(folders.inHome("qxroi.ini")), "[Old]\r\nkept=1\r\n");
    EXPECT_FALSE(QFile::exists(folders.inHome("qxroi.ini.part")));
    QStringList boxes;
    for (const platform::ShownBox& b : ui->shown())
        if (b.kind == "box") boxes << b.text;
    ASSERT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
    EXPECT_TRUE(boxes[0].startsWith("File:\r\nqxroi.ini\r\non the internet server is larger than 1024 KB and was "
                                    "not taken.")) << boxes[0].toStdString();
}

TEST(FtpDownload, CancelMidTransferKeepsTheOldFile) {
    TempFolders folders;
    ScopedScriptedUi ui;
    QTemporaryDir root;
    QDir(root.path()).mkpath("ftp");
    // 400,000 bytes against a throttle of 40,000 keep the transfer going long enough for the timer
    // below to click in the middle of it.
    TempFolders::write(QDir(root.path()).filePath("ftp/qxroi.ini"), QByteArray(400000, 'x'));
    LoopbackServer server("ftp_server.py", {"--root", root.path(), "--throttle", "40000"});
    ASSERT_GT(server.port(), 0);
    TempFolders::write(folders.inHome("ob090.ini"),
                       QStringLiteral("[Software Update]\r\nFtpHost=127.0.0.1\r\nFtpPort=%1\r\n").arg(server.port()).toUtf8());
    TempFolders::write(folders.inHome("qxroi.ini"), "[Old]\r\nkept=1\r\n");
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<update::FtpDownloadWindow*>(w); d && d->ftp().lTotalDataBytesIn() > 0) {
                // Stopped before the click, so that events handled during the click cannot fire
                // the timer again.
                timer->stop();
                d->cmdClose->click();
            }
    });
    timer->start(5);
    // result starts as "stale", so the empty string expected after the cancel must have been set
    // by the download.
    int flag = 1;
    QString result = "stale";
    update::DownloadFileByFtp("qxroi.ini", folders.home(), flag, result, "");
    delete timer;
    EXPECT_EQ(result, "");
    EXPECT_EQ(TempFolders::read(folders.inHome("qxroi.ini")), "[Old]\r\nkept=1\r\n");
    EXPECT_FALSE(QFile::exists(folders.inHome("qxroi.ini.part")));
}

TEST(FtpClient, TlsBeforePasswordAndAppendsOnOneLogin) {
    ScopedScriptedUi ui;
    QTemporaryDir certs, root;
    // The certificate is made for this run and has no known issuer, so a client has to be told to
    // trust it.
    ASSERT_TRUE(MakeCertificate(certs.path()));
    const QString cert = QDir(certs.path()).filePath("cert.pem");
    const QString local = QDir(certs.path()).filePath("change.log");
    TempFolders::write(local, "one line\r\n");
    {
        LoopbackServer tls("ftp_server.py", {"--root", root.path(), "--user", "uploader", "Secret-123",
                                             "--cert", cert, "--key", QDir(certs.path()).filePath("key.pem")});
        ASSERT_GT(tls.port(), 0);
        Client client(tls.port(), 10);
        // The server's own certificate serves as the trusted root. The next block leaves this out
        // and must fail.
        client.control.CaFile = cert;
        ASSERT_TRUE(client.ftp.bLogin("127.0.0.1", "uploader", "Secret-123")) << client.ftp.log().toStdString();
        EXPECT_TRUE(client.control.IsTlsActive());
        EXPECT_TRUE(client.ftp.bPutFile(local, "change.log", true, true)) << client.ftp.log().toStdString();
        // The same file is sent a second time: two lines on the server show that it was added to
        // and not replaced.
        EXPECT_TRUE(client.ftp.bPutFile(local, "change.log", true, true)) << client.ftp.log().toStdString();
        EXPECT_EQ(TempFolders::read(QDir(root.path()).filePath("change.log")), "one line\r\none line\r\n");
        const QStringList commands = tls.commands();
        // The server lists its commands in order of arrival with the password masked. That TLS
        // came about at all is shown by IsTlsActive above.
        EXPECT_LT(commands.indexOf("AUTH TLS"), commands.indexOf("PASS ****"));
        // One USER beside two APPE shows that the second upload used the login of the first.
        EXPECT_EQ(commands.filter(QRegularExpression("^USER")).size(), 1);
        EXPECT_EQ(commands.filter(QRegularExpression("^APPE")).size(), 2);
        EXPECT_FALSE(client.ftp.log().contains("Secret-123"));
    }
    // An untrusted certificate: no login at all; a server without TLS never gets the stored password.
    {
        LoopbackServer tls("ftp_server.py", {"--root", root.path(), "--user", "uploader", "Secret-123",
                                             "--cert", cert, "--key", QDir(certs.path()).filePath("key.pem")});
        // No CaFile this time, so the check of the certificate fails and the login must stop
        // before PASS.
        Client client(tls.port(), 10);
        EXPECT_FALSE(client.ftp.bLogin("127.0.0.1", "uploader", "Secret-123"));
        EXPECT_FALSE(tls.commands().join('\n').contains("PASS"));
    }
    {
        LoopbackServer plain("ftp_server.py", {"--root", root.path(), "--user", "uploader", "Secret-123"});
        // AllowPlainPassword is left at its default, unlike in the table test, so the password
        // must not go over a connection without TLS.
        Client client(plain.port(), 10);
        EXPECT_FALSE(client.ftp.bLogin("127.0.0.1", "uploader", "Secret-123"));
        // Shows that the login did reach the server, so the missing PASS is not just a failed
        // connection.
        EXPECT_TRUE(plain.commands().contains("USER uploader"));
        EXPECT_FALSE(plain.commands().join('\n').contains("PASS"));
    }
}

TEST(FtpDownload, RetrieveIndexesTakesAWholeIndexFileAndKeepsTheOldOneForACutShortOne) {
    TempFolders folders;
    ScopedScriptedUi ui;
    QTemporaryDir root;
    QDir(root.path()).mkpath("ftp");
    const QByteArray old = "[Index]\r\nIndex1=M500\r\n[M500]\r\n2008.12=1.25\r\n[Updated]\r\nLast Updated=2009/01/15\r\n";
    // Keeps the index and month of the old file and adds 2009.1 and a later date, so it should be
    // accepted as its successor.
    const QByteArray newer = "[Index]\r\nIndex1=M500\r\n[M500]\r\n2008.12=1.25\r\n2009.1=-0.5\r\n"
                             "[Updated]\r\nLast Updated=2009/02/15\r\n";
    TempFolders::write(folders.inHome("qxroi.ini"), old);
    LoopbackServer server("ftp_server.py", {"--root", root.path()});
    ASSERT_GT(server.port(), 0);
    TempFolders::write(folders.inHome("ob090.ini"),
                       QStringLiteral("[Software Update]\r\nFtpHost=127.0.0.1\r\nFtpPort=%1\r\n").arg(server.port()).toUtf8());
    // Makes the FTP download the one that RetrieveIndexes uses. The last line of the test takes it
    // out again.
    update::InstallIndexFileDownload();

    // Cut off before [Updated]: the transfer itself succeeds and the values are sound, so the
    // refusal has to come from the missing date.
    TempFolders::write(QDir(root.path()).filePath("ftp/qxroi.ini"), newer.left(newer.indexOf("[Updated]")));
    EXPECT_FALSE(returns::RetrieveIndexes());
    EXPECT_EQ(TempFolders::read(folders.inHome("qxroi.ini")), old);

    // Files that hold an [Index] list and a date but do not read whole as index files, or that drop an index of the
    // present file: the old file stays and a box says why.
    const struct {
        QByteArray served;
        // The middle line of the box, compared word for word below.
        const char* reason;
    } weak[] = {
        {"[Index]\r\nIndex1=X\r\n[Updated]\r\nLast Updated=2009/02/15\r\n",  // a list and a date, nothing more
         "The index X has no section of its own."},
        {"[Index]\r\nIndex1=M500\r\n[M500]\r\nDesc=Market\r\n[Updated]\r\nLast Updated=2009/02/15\r\n",
         "The index M500 has no monthly values."},
        {"[Index]\r\nIndex1=M500\r\n[M500]\r\n2009.1=lots\r\n[Updated]\r\nLast Updated=2009/02/15\r\n",
         "The index M500 has a monthly value that is not a number (2009.1=lots)."},
        {"[Index]\r\nIndex1=SPX\r\n[SPX]\r\n2009.1=1\r\n[Updated]\r\nLast Updated=2009/02/15\r\n",
         "The file lacks 1 index of the present file: M500."},
        {"[Index]\r\nIndex1=M500\r\n[M500]\r\n2009.1=1\r\n[Updated]\r\nLast Updated=soon\r\n",
         "The file has no valid \"Last Updated\" date (section [Updated])."},
    };
    // The old file survives each row, so the next one is checked against it again. The SPX row is
    // sound in itself and fails because the present file has M500.
    for (const auto& w : weak) {
        // Drops the boxes of the earlier tries, so that the one counted below belongs to this row.
        ui->clearShown();
        TempFolders::write(QDir(root.path()).filePath("ftp/qxroi.ini"), w.served);
        EXPECT_FALSE(returns::RetrieveIndexes()) << w.reason;
        EXPECT_EQ(TempFolders::read(folders.inHome("qxroi.ini")), old) << w.reason;
        QStringList boxes;
        for (const platform::ShownBox& b : ui->shown())
            if (b.kind == "box") boxes << b.text;
        ASSERT_EQ(boxes.size(), 1) << w.reason;
        EXPECT_EQ(boxes[0], "The downloaded QX ZIV Index file was not used:\r\n" + QString::fromUtf8(w.reason) +
                                "\r\nThe indexes were not changed.");
    }

    TempFolders::write(QDir(root.path()).filePath("ftp/qxroi.ini"), newer);
    EXPECT_TRUE(returns::RetrieveIndexes());
    EXPECT_EQ(TempFolders::read(folders.inHome("qxroi.ini")), newer);
    // The date comes from the new file's "Last Updated=2009/02/15", so the new contents are in use
    // and not just on disk.
    EXPECT_EQ(returns::IndexesLastUpdated(), QDate(2009, 2, 15));
    // Looks for left-over download files. QDir::Hidden is needed because names that begin with a
    // dot are not listed without it.
    EXPECT_EQ(QDir(folders.home()).entryList({".download-*", "*.download"}, QDir::AllEntries | QDir::Hidden).size(), 0);
    // An empty function removes the download installed above, so that it does not stay behind for
    // later tests in the same process.
    returns::SetIndexFileDownload({});
}
