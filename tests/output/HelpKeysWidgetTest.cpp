// F1 in the report's dialogs and the print preview, pressed as the user presses it in whichever control has the
// focus, opens the help page of the window; the preview's and the Print dialog's Help buttons open theirs.
#include <gtest/gtest.h>

#include <QPushButton>

#include "output/gui/RenderedDocument.h"
#include "output/ui/ColumnDialogs.h"
#include "output/ui/FormatCellsDialog.h"
#include "output/ui/PrintPreviewWindow.h"
#include "output/ui/ReportPrintDialog.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"
#include "support/HelpKeys.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

using namespace output;

TEST(HelpKeys, F1InTheReportDialogsAndThePreviewOpensTheirPages) {
    TempFolders folders;
    ScopedScriptedUi ui;
    HelpPageCatcher help;
    auto& g = report::Grid();
    g.clear(3, 3);
    g.setFixedRows(1);
    g.setText(0, 1, "Account");
    g.setText(1, 1, "Cash");
    g.setCurrentCell(1, 1);
    g.select(1, 1, 1, 1);
    RenderedDocument document;
    document.StartDoc();
    document.RenderControl(g, false, false);
    document.EndDoc();

    FormatCellsDialog cells("Cells");
    FormatCellsDialog header("Column Header");
    SortColumnsDialog sort;
    PrintPreviewWindow preview(document, g, {});
    ReportPrintDialog print(document, g, {});
    const struct {
        QWidget* window;
        const char* page;
    } cases[] = {{&cells, "formatcells.htm"},
                 {&header, "formatcolumnheader.htm"},
                 {&sort, "sortreport.htm"},
                 {&preview, "printpreview.htm"},
                 {&print, "print.htm"}};
    for (const auto& c : cases) {
        EXPECT_EQ(help.pressF1(c.window), c.page) << c.window->windowTitle().toStdString();
        c.window->hide();
    }
    // The Help buttons of the preview and of the Print dialog open the same pages.
    help.pages.clear();
    preview.findChild<QPushButton*>("cmdPrint4")->click();
    print.findChild<QPushButton*>("cmdPrint1")->click();
    EXPECT_EQ(help.pages, QStringList({"printpreview.htm", "print.htm"}));
    EXPECT_TRUE(ui->shown().isEmpty());
}
