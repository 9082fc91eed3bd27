/*
 * Prints one grid by filling a local RenderedDocument, rendering the grid into it between StartDoc
 * and EndDoc, and handing the laid-out pages to PrintDocumentPages. Layout, device and margins are
 * all set before StartDoc, and what the print dialog returns replaces the caller's layout.
 * Cancelling and a run-time error both give 0, so a caller cannot tell them apart by the result.
 */
#include "output/ui/GridPrinting.h"

#include <QPrintDialog>
#include <QPrinter>

#include "app/ErrorTexts.h"
#include "app/Hourglass.h"
#include "app/MessageBoxes.h"
#include "output/gui/RenderedDocument.h"
#include "output/ui/DocumentPrinting.h"
#include "platform/ReportGrid.h"
#include "platform/ErrorBox.h"
#include "platform/UiService.h"

namespace output {

int FlexPrintGrid(const platform::ReportGrid& grid, const QString& documentName, QWidget* parent,
                  const GridPrintPage& page) {
    RenderedDocument document;
    document.DocName = documentName;
    document.Header = page.heading;
    document.ColumnsAcrossPages = true;  // a list's every column is printed, however wide the list
    document.RepeatedThroughCol = page.repeatedThroughCol;
    if (page.layout) document.setPageLayout(*page.layout);
    QString outputFile;  // "Print to File (PDF)" in the dialog: its file
    if (platform::ui().printFile().isEmpty()) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(documentName);
        if (page.layout) printer.setPageLayout(*page.layout);
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted) return 0;
        outputFile = ChosenPrintFile(printer);
        document.Device = printer.printerName();
        document.setPageLayout(printer.pageLayout());
    }
    // Set after the dialog's layout so that the caller's margins come last. QMargins is null only
    // when all four sides are 0: (0, 720, 0, 720) is applied, with no margin left and right.
    if (!page.marginsTwips.isNull()) {
        document.MarginLeft = page.marginsTwips.left();
        document.MarginTop = page.marginsTwips.top();
        document.MarginRight = page.marginsTwips.right();
        document.MarginBottom = page.marginsTwips.bottom();
    }
    app::PleaseWaitOn();
    int pages = 0;
    try {
        document.StartDoc();
        document.RenderControl(grid, true, false);
        document.EndDoc();
        pages = PrintDocumentPages(document, 1, document.PageCount(), 1, {}, outputFile);
    } catch (const platform::RuntimeError& error) {
        // The please-wait state ends before the box, which waits for the user.
        app::PleaseWaitOff();
        // What failed, naming the printer or the file, then the error's advice.
        app::PlainBox(error.description() + QStringLiteral("\r\n\r\n") +
                      app::RunTimeErrorText(int16_t(error.number())));
        return 0;
    }
    app::PleaseWaitOff();
    return pages;
}

}  // namespace output
