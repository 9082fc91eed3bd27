// The Software Update window against a real HTTP server on loopback: the request body, the verdict in red, the
// notice after No with its fields form-encoded, and a closed port giving the connection box and no notice.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrlQuery>

#include "LoopbackServers.h"
#include "support/FixedNow.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"
#include "output/gui/RenderedDocument.h"
#include "output/ui/SimplePrintWindow.h"
#include "update/ui/UpdateInfoWindow.h"

using namespace updatetest;

namespace {

// The first, last and third fields reach the server as ai, av and am, so this request gives the
// body "ai=ob&av=90&am=x". The second is the running version, shown in the title and sent back as
// currentver in the notice.
update::UpdateRequest Request() { return {"ob", "9.0.12", "x", "", "90"}; }

// Writes the settings file that names the update server. Call it once the server has its port and
// before the window runs its check. A test that moves on to another server calls it again with the
// new address.
void PointAt(const TempFolders& folders, const QString& url) {
    TempFolders::write(folders.inHome("ob090.ini"),
                       ("[Software Update]\r\nUpdateServer=" + url + "\r\nLastUpdate=2026/12/13\r\n").toUtf8());
}

}  // namespace

// Follows one window from Prepare through RunCheck, the hover cues and two prints to No. The steps
// share the window and the server, so their order matters: the request count at the end holds only
// because nothing before No sends more than the check.
TEST(UpdateInfoWindow, OlderVersionInRedAndTheNoticeAfterNo) {
    TempFolders folders;
    ScopedScriptedUi ui;
    // The print footer and the notice's updatetime are both compared with this moment, so the
    // clock must stand still before the window is made.
    ScopedFixedNow now("2026-12-13T10:05:09");
    // The line that starts with ";" is not taken as the version: 9.1.0 on the next line is, and
    // "info" becomes the update text. 9.1.0 is above the request's 9.0.12, which gives the
    // older-version verdict.
    LoopbackServer server("http_server.py", {"--reply", ";c\n9.1.0\ninfo"});
    ASSERT_GT(server.port(), 0);
    PointAt(folders, QStringLiteral("http://127.0.0.1:%1").arg(server.port()));

    update::UpdateInfoWindow window;
    window.Prepare(nullptr, Request(), true);
    EXPECT_EQ(window.lblTitle->text(), " Software Update for Orbisk 9.0.12 - Normal Mode");
    EXPECT_TRUE(window.chkReminder->isChecked());
    EXPECT_FALSE(window.findChild<QLabel*>("picBanner")->pixmap().isNull());  // the product's picture
    // The window is not shown in this test, so isVisible() would be false for every child.
    // isVisibleTo tells whether the button would appear if the window were shown.
    EXPECT_FALSE(window.cmdYes->isVisibleTo(&window));
    // The verdict is read straight after this call, so RunCheck must have the reply and have set
    // the label, the buttons and the text by the time it returns.
    window.RunCheck();
    EXPECT_EQ(window.lblStatus->text(), "You have an older version. Do you want to continue with the software update?");
    EXPECT_EQ(window.lblStatus->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_TRUE(window.cmdYes->isVisibleTo(&window));
    EXPECT_FALSE(window.cmdCancel->isVisibleTo(&window));
    EXPECT_TRUE(window.txtInfo->toPlainText().contains("Latest available version :    9.1.0"));
    EXPECT_TRUE(window.txtInfo->toPlainText().endsWith("---------- Orbisk 9.1.0 Update Information ----------\ninfo"));

    // The mouse cues: the button or the check box under the pointer turns bold, the others plain.
    auto move = [](QWidget* target) {
        // The event is built by hand and sent straight to the widget, so the test needs no real
        // pointer and the cue has changed when sendEvent returns. No button is held: this is a
        // plain hover.
        QMouseEvent e(QEvent::MouseMove, QPointF(2, 2), target->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    };
    move(window.cmdYes);
    EXPECT_TRUE(window.cmdYes->font().bold());
    move(window.chkReminder);
    EXPECT_FALSE(window.cmdYes->font().bold());
    EXPECT_TRUE(window.chkReminder->font().bold());
    move(window.cmdHelp);
    EXPECT_FALSE(window.chkReminder->font().bold());
    EXPECT_TRUE(window.cmdHelp->font().bold());
    // A label has no cue of its own, yet moving onto it must still clear the bold of the button
    // just left.
    move(window.lblStatus);
    EXPECT_FALSE(window.cmdHelp->font().bold());
    move(window.cmdNo);
    // The bare window background has to clear the cue too, not only another child widget.
    move(&window);
    EXPECT_FALSE(window.cmdNo->font().bold());

    // Print: the information box through the simple print window (into the UI service's print file here).
    const QString pdf = folders.inHome("update.pdf");
    ui->setPrintFile(pdf);
    window.cmdPrint->click();
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    // The print window stays for the next print, with the header and the footer's date and time.
    output::SimplePrintWindow* printer = &output::SimplePrintWindow::Shared();
    EXPECT_EQ(printer->document().Header, "Latest Software Update Information for Orbisk");
    EXPECT_TRUE(printer->document().Footer.startsWith("Printed: ")) << printer->document().Footer.toStdString();
    EXPECT_TRUE(printer->document().Footer.contains("10:05:09")) << printer->document().Footer.toStdString();
    EXPECT_TRUE(printer->document().Footer.endsWith("||Page %d"));
    // With the first file gone, the size check below can only pass if the second click prints
    // again: QFileInfo gives size 0 for a missing file.
    QFile::remove(pdf);
    window.cmdPrint->click();
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    // The same address after two prints shows that the second click reused the shared window.
    EXPECT_EQ(&output::SimplePrintWindow::Shared(), printer);

    // The box starts checked, so one click clears it, and reminder() must follow the box.
    window.chkReminder->click();
    EXPECT_FALSE(window.reminder());
    // No sends the notice, so the server's list is read only after this click: first the check,
    // then the notice.
    window.cmdNo->click();
    const QList<QJsonObject> requests = server.requests();
    // An assertion that stops the test, since the lines below index both requests and would read
    // past the end of a shorter list.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0]["path"].toString(), "/web/product/updates2.pl");
    EXPECT_EQ(requests[0]["body"].toString(), "ai=ob&av=90&am=x");
    EXPECT_EQ(requests[1]["path"].toString(), "/web/product/su.pl");
    const QString body = requests[1]["body"].toString();
    // Checked on the raw body, because decoding would hide the encoding: the space must travel as
    // "+" and each colon as "%3A".
    EXPECT_TRUE(body.contains("updatetime=2026-12-13+10%3A05%3A09")) << body.toStdString();
    // QUrlQuery leaves "+" as it is, while form encoding uses it for a space, so it is turned back
    // first. A real plus sign travels as "%2B" and is not touched by this. The copy is needed
    // because replace changes the string in place.
    QUrlQuery fields(QString(body).replace('+', ' '));
    auto field = [&](const char* key) { return fields.queryItemValue(key, QUrl::FullyDecoded); };
    EXPECT_EQ(field("updatetime"), "2026-12-13 10:05:09");
    EXPECT_EQ(field("currentver"), "9.0.12");
    EXPECT_EQ(field("updatever"), "9.1.0");
    EXPECT_EQ(field("testmode"), "False");
    EXPECT_EQ(field("release"), "Normal");
    EXPECT_EQ(field("downloaded"), "False");
    EXPECT_TRUE(ui->shown().isEmpty());
}

// In test mode the request and the package carry the mode letter "t"; the notice's test flag stays False (it is the
// update service's own, which nothing in the program sets).
TEST(UpdateInfoWindow, TheNoticeInTestModeStillSaysFalse) {
    TempFolders folders;
    ScopedScriptedUi ui;
    LoopbackServer server("http_server.py", {"--reply", "9.1.0\nnew"});
    ASSERT_GT(server.port(), 0);
    PointAt(folders, QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
    update::UpdateInfoWindow window;
    // The version is written with a leading zero in its last part. The title and currentver must
    // both carry "9.0.012" as given, not a form rebuilt from numbers such as 9.0.12.
    window.Prepare(nullptr, {"ob", "9.0.012", "t", "", "90"}, true);
    EXPECT_EQ(window.lblTitle->text(), " Software Update for Orbisk 9.0.012 - Test Mode");
    window.RunCheck();
    window.cmdNo->click();
    const QList<QJsonObject> requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0]["body"].toString(), "ai=ob&av=90&am=t");
    QUrlQuery fields(requests[1]["body"].toString().replace('+', ' '));
    EXPECT_EQ(fields.queryItemValue("currentver", QUrl::FullyDecoded), "9.0.012");
    EXPECT_EQ(fields.queryItemValue("testmode", QUrl::FullyDecoded), "False");
}

// Runs the failing replies and the failing installers one after another in the same folders. Each
// case points the settings file at its own server, and the list of boxes is cleared between cases
// so that a count of 1 always means this case's box.
TEST(UpdateInfoWindow, ClosedPortErrorRepliesAndAMissingInstaller) {
    TempFolders folders;
    ScopedScriptedUi ui;
    PointAt(folders, QStringLiteral("http://127.0.0.1:%1").arg(ClosedPort()));
    {
        update::UpdateInfoWindow window;
        window.Prepare(nullptr, Request(), true);
        window.RunCheck();
        // Stops here if there is no box, as the next lines read the first entry.
        ASSERT_EQ(ui->shown().size(), 1);
        EXPECT_EQ(ui->shown()[0].text,
                  "Connection to update server failed.\r\nCheck your network settings and try again.\r\n"
                  "update server may be offline for maintenance.");
        EXPECT_EQ(ui->shown()[0].title, "Software Update");
        EXPECT_EQ(ui->shown()[0].icon, platform::MB_ICONEXCLAMATION);
    }
    ui->clearShown();

    // The reply starts with "error:" where a version would stand. The status line then shows a
    // general text, while the box carries the server's own words at its end.
    LoopbackServer server("http_server.py", {"--reply", "error: no such product"});
    ASSERT_GT(server.port(), 0);
    PointAt(folders, QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
    {
        update::UpdateInfoWindow window;
        window.Prepare(nullptr, Request(), true);
        window.RunCheck();
        EXPECT_EQ(window.lblStatus->text(), "Software Update Error.");
        ASSERT_EQ(ui->shown().size(), 1);
        EXPECT_TRUE(ui->shown()[0].text.startsWith("Error retrieving update information for Orbisk\r\n"));
        EXPECT_TRUE(ui->shown()[0].text.endsWith("\r\n\r\nerror: no such product"));
    }
    ui->clearShown();
    // A reply of 1 GB: the same error display with the reason, and the window closes (the program goes on).
    LoopbackServer huge("http_server.py", {"--reply-size", "1073741824", "--no-length"});
    ASSERT_GT(huge.port(), 0);
    // The reply is 1073741824 bytes against a limit of 256 KB, or 262144 bytes: 4096 times too
    // large. The window must give up at the limit instead of collecting the whole reply.
    PointAt(folders, QStringLiteral("http://127.0.0.1:%1").arg(huge.port()));
    {
        update::UpdateInfoWindow window;
        window.Prepare(nullptr, Request(), true);
        window.RunCheck();
        EXPECT_EQ(window.lblStatus->text(), "Software Update Error.");
        ASSERT_EQ(ui->shown().size(), 1);
        EXPECT_TRUE(ui->shown()[0].text.endsWith(
            "\r\n\r\nerror: The update server's reply is larger than 256 KB and was not read."));
        // The text box must stay short as well: none of the oversized reply may be poured into it.
        EXPECT_LT(window.txtInfo->toPlainText().size(), 1000);
    }
    ui->clearShown();
    // A valid reply, then Yes with no installer configured: the box, the window stays, no notice is sent.
    LoopbackServer same("http_server.py", {"--reply", "9.0.12\nsame"});
    PointAt(folders, QStringLiteral("http://127.0.0.1:%1").arg(same.port()));
    update::UpdateInfoWindow window;
    window.Prepare(nullptr, Request(), true);
    window.RunCheck();
    EXPECT_EQ(window.lblStatus->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    window.cmdYes->click();
    // No installer set at all: the box names the setting and the file that lacks it (not a file "(none
    // configured)" to reinstall).
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].title, "Software Update");
    EXPECT_EQ(ui->shown()[0].text.toStdString(),
              ("No update installer is set: the setting Updater in the section [Software Update] of " +
               folders.inHome("ob090.ini") +
               " is empty.\r\n\r\nSet it to the installer's command, or contact Orbisk for support.")
                  .toStdString());
    // The one request is the check itself. The notice belongs after an installer is found, so a
    // Yes that fails must not report anything.
    EXPECT_EQ(same.requests().size(), 1);
    // An installer set but not there: the file it names is not found.
    ui->clearShown();
    // Updater now holds a command with an argument, whose program does not exist. The setting is
    // no longer empty, so the outcome moves from the missing-setting box to the file-not-found
    // box.
    TempFolders::write(folders.inHome("ob090.ini"),
                       QStringLiteral("[Software Update]\r\nUpdateServer=http://127.0.0.1:%1\r\nUpdater=%2 --quiet\r\n")
                           .arg(same.port())
                           .arg(folders.inHome("no-updater"))
                           .toUtf8());
    update::UpdateInfoWindow other;
    other.Prepare(nullptr, Request(), true);
    other.RunCheck();
    other.cmdYes->click();
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].title, "File Not Found");
    // Only the start of the text is compared, up to the path of the missing program.
    EXPECT_TRUE(ui->shown()[0].text.startsWith("ERROR: File Not Found.\r\n\r\n     File: " + folders.inHome("no-updater")))
        << ui->shown()[0].text.toStdString();
}

// The hover cue's bold moving from button to button never moves a button: each keeps its place and width.
TEST(UpdateInfoWindow, TheButtonsStayWhereTheyAreAsTheBoldCaptionMoves) {
    TempFolders folders;
    ScopedScriptedUi ui;
    LoopbackServer server("http_server.py", {"--reply", ";c\n9.1.0\ninfo"});
    ASSERT_GT(server.port(), 0);
    PointAt(folders, QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
    update::UpdateInfoWindow window;
    window.Prepare(nullptr, Request(), true);
    window.RunCheck();
    // The layout gives the buttons their final places only once the window is shown and its events
    // have run. Recording the places earlier would compare against unsettled geometry.
    window.show();
    QApplication::processEvents();
    const QList<QPushButton*> buttons = {window.cmdYes, window.cmdNo, window.cmdPrint, window.cmdHelp};
    QList<QRect> places;
    for (QPushButton* b : buttons) places << b->geometry();
    // The round covers each button, then the check box and the window itself, where no button is
    // bold. The casts give the list one element type, which the loop needs to deduce it.
    for (QWidget* over : {static_cast<QWidget*>(window.cmdYes), static_cast<QWidget*>(window.cmdNo),
                          static_cast<QWidget*>(window.cmdPrint), static_cast<QWidget*>(window.cmdHelp),
                          static_cast<QWidget*>(window.chkReminder), static_cast<QWidget*>(&window)}) {
        QMouseEvent e(QEvent::MouseMove, QPointF(2, 2), over->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(over, &e);
        // A changed font can post a layout request instead of moving anything at once. Running the
        // events lets such a move happen before the places are compared.
        QApplication::processEvents();
        // Compared with the places recorded before the first hover, not with the previous round,
        // so small shifts cannot add up unseen.
        for (qsizetype i = 0; i < buttons.size(); ++i)
            EXPECT_EQ(buttons[i]->geometry(), places[i]) << buttons[i]->objectName().toStdString() << " with the cue on "
                                                         << over->objectName().toStdString();
    }
    window.hide();
}

TEST(UpdateInfoWindow, YesStartsTheConfiguredInstallerWithThePackageAfterTheNotice) {
    TempFolders folders;
    ScopedScriptedUi ui;
    LoopbackServer server("http_server.py", {"--reply", "9.1.0\nnew"});
    ASSERT_GT(server.port(), 0);
    const QString installer = folders.inHome("installer.sh");
    const QString argsFile = folders.inHome("installer-args.txt");
    TempFolders::write(installer, ("#!/bin/sh\necho \"$@\" > '" + argsFile + "'\n").toUtf8());
    // A newly written file need not be executable, and without this permission the script could
    // not be started.
    QFile::setPermissions(installer, QFile::permissions(installer) | QFileDevice::ExeOwner);
    TempFolders::write(folders.inHome("ob090.ini"),
                       QStringLiteral("[Software Update]\r\nUpdateServer=http://127.0.0.1:%1\r\nUpdater=%2 --quiet\r\n")
                           .arg(server.port())
                           .arg(installer)
                           .toUtf8());
    // A visible owner is needed to see that Yes closes the program's windows: the check further
    // down would prove nothing for a window that was never shown.
    QWidget owner;
    owner.show();
    update::UpdateInfoWindow window(&owner);
    window.Prepare(&owner, Request(), true);
    window.RunCheck();
    window.cmdYes->click();
    EXPECT_TRUE(ui->shown().isEmpty());
    EXPECT_FALSE(owner.isVisible());  // "ob": the program's windows close
    const QList<QJsonObject> requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    // After Yes the notice ends with downloaded=True, where No sends False.
    EXPECT_TRUE(requests[1]["body"].toString().endsWith("&release=Normal&downloaded=True"));
    // The installer runs as a process of its own and may finish after the click returns. The test
    // looks for its file every 20 ms and gives up after 10 seconds.
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(argsFile) && t.elapsed() < 10000) QThread::msleep(20);
    // The configured argument comes first and the package name last. The name is joined from the
    // request: "ob", "90" and the mode letter "x", then ".exe". The newline is echo's.
    EXPECT_EQ(TempFolders::read(argsFile), "--quiet ob90x.exe\n");
}

TEST(UpdateInfoWindow, LettersActOnlyWhileAButtonHasTheFocusAndOnlyOnVisibleButtons) {
    TempFolders folders;
    ScopedScriptedUi ui;
    LoopbackServer server("http_server.py", {"--reply", "9.1.0\nnew"});
    ASSERT_GT(server.port(), 0);
    PointAt(folders, QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
    update::UpdateInfoWindow window;
    window.Prepare(nullptr, Request(), true);
    // Focus and isVisible() both need a window that is really shown, unlike in the tests that only
    // click.
    window.show();
    window.activateWindow();
    window.cmdHelp->setFocus();
    PressKey(window.cmdHelp, Qt::Key_N, "n");  // No is hidden while checking: nothing happens
    EXPECT_TRUE(window.isVisible());
    window.RunCheck();
    window.chkReminder->setFocus();
    PressKey(window.chkReminder, Qt::Key_N, "n");  // the check box has the focus: nothing happens
    EXPECT_TRUE(window.isVisible());
    window.cmdYes->setFocus();
    // The focus is on Yes but the letter is N: the letter picks its own button, not the focused
    // one.
    PressKey(window.cmdYes, Qt::Key_N, "n");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
    const QList<QJsonObject> requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    // The key must do all that a click on No does: close with Rejected and send the notice with
    // downloaded=False.
    EXPECT_TRUE(requests[1]["body"].toString().endsWith("&downloaded=False"));
}
