/*
 * Checks that the report window displays the one shared report grid: text written through the
 * report functions after the window is built is read back through the view's model, and a new
 * caption becomes the window title.
 */
#include <gtest/gtest.h>

#include "app/CommonArea.h"
#include "platform/ReportGrid.h"
#include "platform/ui/ReportGridView.h"
#include "report/ReportGridInterface.h"
#include "report/ui/ReportWindow.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

TEST(ReportWindowGrid, TheReportWindowShowsTheReportGrid) {
    TempFolders folders;
    ScopedScriptedUi ui;
    GLOBAL.Rpt.optEntity = true;
    ReportWindow window;
    // Stops the test here on null, since the lines below dereference the view.
    ASSERT_NE(window.faReport, nullptr);
    // Between the header and footer boxes, in the area the grid is centred in.
    EXPECT_EQ(window.faReport->parentWidget()->parentWidget(), window.centralWidget());
    // Compares addresses, so a view on an equal copy of the grid would fail.
    EXPECT_EQ(&window.faReport->gridModel()->grid(), &report::Grid());

    // The model's rows leave out the heading row, so grid row n is read at model row n - 1, while
    // column 1 is 1 in both.
    report::Grid().clear(2, 1);
    report::SetColumnCount(2);
    report::SetColumnHeader(1, "Payee");
    const long row = report::AddRowText(1, "Grocer");
    report::SetCellNumber(2, row, 12.5);
    auto* model = window.faReport->gridModel();
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Payee");
    EXPECT_EQ(model->index(row - 1, 1).data().toString(), "Grocer");

    report::SetReportCaption("Payees by Category");
    EXPECT_EQ(window.windowTitle(), "Payees by Category");
}
