// Shared main of every test program: the program's application object (its guard over the commands included) on the
// offscreen platform, so widget and logic tests share it, with the Gui library and the workbook writer installed as
// the program installs them.
#include <gtest/gtest.h>

#include "app/ui/GuardedApplication.h"
#include "output/gui/GuiServices.h"
#include "output/xlsx/GridXlsxExport.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    app::GuardedApplication app(argc, argv);
    output::InstallGuiServices();
    output::InstallWorkbookWriter();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
