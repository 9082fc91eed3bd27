// The main of the tests at scale 2: one offscreen screen of 1600 x 1000 device pixels with QT_SCALE_FACTOR=2, so the
// program sees an 800 x 500 screen, as a user of a large scale on that screen does. Qt reads both settings when the
// application starts, so these tests have a program of their own.
//
// A test that must see what another scale makes of what it saved runs this program again as a child: with
// ORBISK_SCALED_CHILD naming a step of ScaledChildren.h and ORBISK_TEST_SCALE the child's scale, the program runs
// that step instead of the tests and writes its findings to standard output.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include "output/gui/GuiServices.h"
#include "output/xlsx/GridXlsxExport.h"
#include "scaled/ScaledChildren.h"

namespace {

// The offscreen platform's screen, from a file of its own settings.
QByteArray ScreenSettingsFile() {
    const QString path =
        QDir::temp().filePath(QStringLiteral("orbisk-scaled-screen-%1.json").arg(QCoreApplication::applicationPid()));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(R"({"windowFrameMargins": true,
                       "screens": [{"name": "Scaled", "x": 0, "y": 0, "width": 1600, "height": 1000,
                                    "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    return path.toLocal8Bit();
}

}  // namespace

int main(int argc, char** argv) {
    const QByteArray scale = qEnvironmentVariableIsSet("ORBISK_TEST_SCALE") ? qgetenv("ORBISK_TEST_SCALE") : "2";
    const QByteArray screen = ScreenSettingsFile();
    qputenv("QT_SCALE_FACTOR", scale);
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screen);
    int result = 0;
    {
        QApplication app(argc, argv);
        output::InstallGuiServices();
        output::InstallWorkbookWriter();
        if (qEnvironmentVariableIsSet("ORBISK_SCALED_CHILD")) {
            result = scaled::RunChild(qEnvironmentVariable("ORBISK_SCALED_CHILD"));
        } else {
            ::testing::InitGoogleTest(&argc, argv);
            result = RUN_ALL_TESTS();
        }
    }
    QFile::remove(QString::fromLocal8Bit(screen));
    return result;
}
