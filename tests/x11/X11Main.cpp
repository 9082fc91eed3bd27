// The main of the tests on a real X server: a virtual one (Xvfb) of 1600 x 1000 started for the run, with the
// program's windows on Qt's X11 platform, as a user's desktop has them. Without Xvfb the tests are skipped (they
// say so). Listing the tests starts no server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <memory>

#include "output/gui/GuiServices.h"
#include "output/xlsx/GridXlsxExport.h"
#include "x11/X11Server.h"

namespace {

bool gServer = false;

// A display number no other server holds, from 140 on.
int FreeDisplay() {
    for (int n = 140; n < 400; ++n)
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) && !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return n;
    return -1;
}

}  // namespace

namespace x11test {
bool ServerRunning() { return gServer; }
}  // namespace x11test

int main(int argc, char** argv) {
    bool listing = false;
    for (int i = 1; i < argc; ++i) listing = listing || QByteArray(argv[i]).startsWith("--gtest_list_tests");
    std::unique_ptr<QProcess> server;
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const int display = FreeDisplay();
    if (!listing && !xvfb.isEmpty() && display > 0) {
        server = std::make_unique<QProcess>();
        server->setProgram(xvfb);
        server->setArguments({QStringLiteral(":%1").arg(display), QStringLiteral("-screen"), QStringLiteral("0"),
                              QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server->start();
        server->waitForStarted();
        // The server is up once its socket is there.
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(display);
        for (int i = 0; i < 100 && server->state() == QProcess::Running && !QFile::exists(socket); ++i)
            QThread::msleep(50);
        gServer = server->state() == QProcess::Running && QFile::exists(socket);
    }
    if (gServer) {
        qputenv("DISPLAY", QByteArray(":") + QByteArray::number(display));
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        output::InstallGuiServices();
        output::InstallWorkbookWriter();
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    if (server) {
        server->terminate();
        server->waitForFinished(5000);
    }
    return result;
}
