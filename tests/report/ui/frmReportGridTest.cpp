/*
 * Checks that the report window displays the one grid the Report functions write to, so headers,
 * rows and caption set through them show up in a window that is already open.
 */
#include <gtest/gtest.h>

#include "app/CommonArea.h"
#include "platform/ReportGrid.h"
#include "platform/ui/ReportGridView.h"
#include "report/ReportGridInterface.h"
#include "report/ui/frmReport.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

TEST(frmReportGrid, TheReportWindowShowsTheReportGrid) {
    TempFolders folders;
    ScopedScriptedUi ui;
    GLOBAL.Rpt.optEntity = true;
    frmReport window;
    ASSERT_NE(window.faReport, nullptr);
    EXPECT_EQ(window.faReport->parentWidget(), window.centralWidget());  // between the header and footer boxes
    // Compares addresses, not contents: an equal copy of the grid would fail here.
    EXPECT_EQ(&window.faReport->gridModel()->grid(), &Report::Grid());

    // Columns carry the same number in the Report calls and the model, but rows differ by one: the
    // row AddRowText returns is read back at row - 1, while the header text comes from headerData.
    Report::Grid().clear(2, 1);
    Report::SetColumnCount(2);
    Report::SetColumnHeader(1, "Payee");
    const long row = Report::AddRowText(1, "Grocer");
    Report::SetCellNumber(2, row, 12.5);
    auto* model = window.faReport->gridModel();
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Payee");
    EXPECT_EQ(model->index(row - 1, 1).data().toString(), "Grocer");

    Report::SetReportCaption("Payees by Category");
    EXPECT_EQ(window.windowTitle(), "Payees by Category");
}
