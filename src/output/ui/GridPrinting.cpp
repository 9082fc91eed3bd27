#include "output/ui/GridPrinting.h"

#include <QPrintDialog>
#include <QPrinter>

#include "app/ErrorTexts.h"
#include "app/Hourglass.h"
#include "app/MessageBoxes.h"
#include "output/RenderedDocument.h"
#include "output/ui/DocumentPrinting.h"
#include "platform/ReportGrid.h"
#include "platform/ErrorBox.h"
#include "platform/UiService.h"

namespace output {

int FlexPrintGrid(const platform::ReportGrid& grid, const QString& documentName, QWidget* parent,
                  const QPageLayout* layout) {
    RenderedDocument document;
    document.DocName = documentName;
    if (layout) document.setPageLayout(*layout);
    if (platform::ui().printFile().isEmpty()) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(documentName);
        if (layout) printer.setPageLayout(*layout);
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted) return 0;
        document.Device = printer.printerName();
        document.setPageLayout(printer.pageLayout());
    }
    app::PleaseWaitOn();
    int pages = 0;
    try {
        document.StartDoc();
        document.RenderControl(grid, true, false);
        document.EndDoc();
        pages = PrintDocumentPages(document, 1, document.PageCount(), 1);
    } catch (const platform::RuntimeError& error) {
        app::PleaseWaitOff();
        app::PlainBox(app::RunTimeErrorText(int16_t(error.number())));
        return 0;
    }
    app::PleaseWaitOff();
    return pages;
}

}  // namespace output
