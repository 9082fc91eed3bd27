// Shared main of every test program: a QApplication on the offscreen platform, so widget and logic tests share it,
// with the Gui library and the workbook writer installed as the program installs them.
#include <gtest/gtest.h>

#include <QApplication>

#include "output/gui/GuiServices.h"
#include "output/xlsx/GridXlsxExport.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    output::InstallGuiServices();
    output::InstallWorkbookWriter();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
