// The network test dialog, the upload window against pyftpdlib over TLS, and the change list's keys and printing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "LoopbackServers.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"
#include "update/ui/ChangeListDialog.h"
#include "update/ui/FtpUploadWindow.h"

#include "update/ui/NetworkTestDialog.h"

using namespace updatetest;

// One dialog makes both checks, so the second has to replace the text and the colour that the
// first left in the label.
TEST(NetworkTestDialog, ConnectionAndProblemTextsInTheirColours) {
    TempFolders folders;
    ScopedScriptedUi ui;
    LoopbackServer server("http_server.py", {});
    // The port stays 0 when the script ends early or writes no port file within 15 seconds, and
    // the requests below would then have no server to reach.
    ASSERT_GT(server.port(), 0);
    update::NetworkTestDialog dialog;
    EXPECT_TRUE(dialog.TestNetworkBox(QStringLiteral("http://127.0.0.1:%1").arg(server.port()), false));
    EXPECT_EQ(dialog.lblMessage->text(), "Orbisk detected a network connection.");
    EXPECT_EQ(dialog.lblMessage->palette().color(QPalette::WindowText), QColor(0, 64, 0));
    EXPECT_FALSE(dialog.TestNetworkBox(QStringLiteral("http://127.0.0.1:%1").arg(ClosedPort()), false));
    EXPECT_EQ(dialog.lblMessage->text(), "Orbisk detected a network problem.\nCheck your network connection settings.");
    EXPECT_EQ(dialog.lblMessage->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // The mouse cues: the button under the pointer turns bold; over the background, none is.
    auto enter = [](QWidget* button) {
        QEvent e(QEvent::Enter);
        QApplication::sendEvent(button, &e);
    };
    enter(dialog.cmdHelp);
    EXPECT_TRUE(dialog.cmdHelp->font().bold());
    enter(dialog.cmdOK);
    EXPECT_FALSE(dialog.cmdHelp->font().bold());
    EXPECT_TRUE(dialog.cmdOK->font().bold());
    // The move is sent straight to the dialog with no button held, so it counts as the background
    // whatever lies at that point.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), dialog.mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&dialog, &move);
    EXPECT_FALSE(dialog.cmdOK->font().bold());
}

// One window uploads the same file twice, and the server's own command log, not just the window's
// status, shows that the second upload reused the session.
TEST(FtpUploadWindow, ASecondUploadNeitherBindsNorLogsInAgain) {
    TempFolders folders;
    ScopedScriptedUi ui;
    // Both folders are declared before the server and so outlive it: the server process is killed
    // before its root and certificate are removed.
    QTemporaryDir certs, root;
    ASSERT_TRUE(MakeCertificate(certs.path()));
    const QString cert = QDir(certs.path()).filePath("cert.pem");
    LoopbackServer server("ftp_server.py", {"--root", root.path(), "--user", "uploader", "Upl0ad-Pass",
                                            "--cert", cert, "--key", QDir(certs.path()).filePath("key.pem")});
    ASSERT_GT(server.port(), 0);
    // The port is known only once the server runs, so the settings are written after its start.
    // The self-signed certificate serves as its own CA file.
    TempFolders::write(folders.inHome("ob090.ini"),
                       QStringLiteral("[Software Update]\r\nFtpHost=127.0.0.1\r\nFtpPort=%1\r\nFtpUser=uploader\r\n"
                                      "FtpPassword=Upl0ad-Pass\r\nCaFile=%2\r\n")
                           .arg(server.port())
                           .arg(cert)
                           .toUtf8());
    TempFolders::write(folders.inHome("changes.txt"), "12/13/2026 report run\r\n");
    update::FtpUploadWindow window;
    window.lblFileName->setText("changes.txt");
    window.ftp().iTimeoutValue = 10;
    // The status is read as soon as click() returns, so the whole upload has to finish inside the
    // click.
    window.cmdUpload->click();
    EXPECT_EQ(window.txtStatus->text(), "Upload complete.") << window.ftp().log().toStdString();
    window.cmdUpload->click();
    EXPECT_EQ(window.txtStatus->text(), "Upload complete.");
    // The line stands there twice because the second upload appends to the remote file; an upload
    // that replaced it would leave one copy.
    EXPECT_EQ(TempFolders::read(QDir(root.path()).filePath("changes.txt")),
              "12/13/2026 report run\r\n12/13/2026 report run\r\n");
    const QStringList commands = server.commands();
    EXPECT_EQ(commands.filter(QRegularExpression("^USER")).size(), 1);
    EXPECT_EQ(commands.filter(QRegularExpression("^APPE changes.txt")).size(), 2);
    EXPECT_FALSE(window.ftp().log().contains("Upl0ad-Pass"));
    // The settings file that holds the password is its owner's alone.
    EXPECT_EQ(QFile::permissions(folders.inHome("ob090.ini")) & 0x0077, 0);
    EXPECT_EQ(window.ftp().log().count("Initializing state machine..."), 1);
    EXPECT_TRUE(ui->shown().isEmpty());
}

// The answer is read from the Tag of cmdNo: "False" after Y, "True" after N or Escape. The keys go
// to cmdPrint, so they must work whichever button has the focus.
TEST(ChangeListDialog, KeysTagsAndPrinting) {
    TempFolders folders;
    ScopedScriptedUi ui;
    const QString out = folders.inHome("changes.pdf");
    ui->setPrintFile(out);
    const struct { int key; const char* text; const char* tag; } cases[] = {
        {Qt::Key_Y, "y", "False"}, {Qt::Key_N, "n", "True"}, {Qt::Key_Escape, "\x1b", "True"}};
    for (const auto& c : cases) {
        // Each key closes its dialog, so every case needs a new one.
        update::ChangeListDialog dialog;
        dialog.show();
        PressKey(dialog.cmdPrint, c.key, c.text);
        EXPECT_EQ(dialog.cmdNo->property("Tag").toString(), c.tag) << c.text;
        EXPECT_FALSE(dialog.isVisible());
    }
    {
        // An opener that makes "&No" the default gives it the focus; a key on a button empties the dialog's Tag.
        update::ChangeListDialog dialog;
        dialog.cmdYes->setDefault(false);
        dialog.cmdNo->setDefault(true);
        // The old value makes the check below meaningful: a Tag that was never set would read as
        // empty too.
        dialog.setProperty("Tag", QStringLiteral("old"));
        dialog.show();
        // Focus arrives through the event loop once the window is active, hence the wait of up to
        // two seconds instead of a direct check.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.cmdNo->hasFocus(); }, 2000));
        PressKey(dialog.cmdNo, Qt::Key_X, "x");
        EXPECT_EQ(dialog.property("Tag").toString(), QString());
    }
    update::ChangeListDialog dialog;
    EXPECT_EQ(dialog.PrintList(), 0);  // an empty list prints nothing
    EXPECT_FALSE(QFile::exists(out));
    dialog.lstChanges->addItems({"First change", "Second change"});
    dialog.show();
    // P prints even when pressed on the Yes button and, unlike Y, N and Escape, leaves the dialog
    // open.
    PressKey(dialog.cmdYes, Qt::Key_P, "p");
    EXPECT_TRUE(QFile::exists(out));
    EXPECT_TRUE(dialog.isVisible());
    // A list longer than a page goes on over the following pages.
    for (int i = 0; i < 300; ++i) dialog.lstChanges->addItem(QStringLiteral("Change %1").arg(i));
    // The list now holds 302 entries. Only a lower bound is checked, since the exact page count
    // depends on the font and page size.
    EXPECT_GE(dialog.PrintList(), 2);
}
