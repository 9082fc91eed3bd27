// Shared main of every test program: a QApplication on the offscreen platform, so widget and logic tests share it,
// with the Gui library installed as the program installs it.
#include <gtest/gtest.h>

#include <QApplication>

#include "output/gui/GuiServices.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    output::InstallGuiServices();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
