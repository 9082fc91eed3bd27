/*
 * Prints a stored plain text to a printer or a PDF file through one document that the window owns.
 * PrintData takes in the text, lets the print dialog choose the target, then has BuildDocument lay
 * the text out before its pages are counted and sent. Text, header, footer and target stay in the
 * object between calls, so the P key can print again and PageSetup can rebuild without the caller
 * supplying anything.
 */
#include "output/ui/SimplePrintWindow.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPointer>
#include <QPrinter>
#include <QVBoxLayout>

#include "app/Help.h"
#include "output/gui/RenderedDocument.h"
#include "output/ui/DocumentPrinting.h"
#include "platform/ErrorBox.h"
#include "platform/UiService.h"

namespace output {

SimplePrintWindow::SimplePrintWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), document_(std::make_unique<RenderedDocument>()) {
    setObjectName(QStringLiteral("FrmPrint"));
    setWindowTitle(QStringLiteral("Print Preview"));
    auto* layout = new QVBoxLayout(this);
    txtPrinter = new QLineEdit(this);
    txtPrinter->setObjectName(QStringLiteral("txtPrinter"));
    txtPrinter->setReadOnly(true);
    txtPrinter->setFrame(false);
    layout->addWidget(txtPrinter);
    layout->addStretch();
}

SimplePrintWindow::~SimplePrintWindow() = default;

SimplePrintWindow& SimplePrintWindow::Shared() {
    // The QPointer turns null when the window is deleted, so a call after that makes a new window
    // instead of returning a dangling reference.
    static QPointer<SimplePrintWindow> window;
    if (window.isNull()) {
        window = new SimplePrintWindow;
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, window.data(), &QObject::deleteLater);
    }
    return *window;
}

void SimplePrintWindow::BuildDocument() {
    RenderedDocument& doc = *document_;
    doc.Header = header_;
    doc.Footer = footer_;
    if (!header_.isEmpty() || !footer_.isEmpty()) doc.Border = true;
    doc.StartDoc();
    doc.SetBodyText(text_);
    doc.EndDoc();
}

// The document is built again because new page settings can move the page breaks; the text used is
// the one PrintData stored last.
void SimplePrintWindow::PageSetup() {
    ShowPrinterSetup(*document_, this);
    txtPrinter->setText(QStringLiteral("Current Printer: ") + document_->Device);
    BuildDocument();
}

int SimplePrintWindow::PrintData(const QString& text, const QString& filePath) {
    Q_UNUSED(filePath);  // only the preview's caption shows it
    text_ = text;
    if (platform::ui().printFile().isEmpty()) {
        QPrinter printer(QPrinter::HighResolution);
        if (!document_->Device.isEmpty()) printer.setPrinterName(document_->Device);
        if (!outputFile_.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(outputFile_);
        }
        QPrintDialog dialog(&printer, this);
        // Cancel prints nothing, but text_ has already been replaced, so a later P offers the new
        // text.
        if (dialog.exec() != QDialog::Accepted) return 0;
        // The dialog's whole choice: a printer, or "Print to File (PDF)" and its file.
        outputFile_ = ChosenPrintFile(printer);
        // The device changes only when a printer was chosen, so printing to a PDF in between keeps
        // the last printer for the next dialog.
        if (outputFile_.isEmpty()) document_->Device = printer.printerName();
        txtPrinter->setText(QStringLiteral("Current Printer: ") + (outputFile_.isEmpty() ? document_->Device
                                                                                          : outputFile_));
    }
    // Checked after the dialog, so the chosen target is kept even when there is nothing to print.
    if (text_.isEmpty()) return 0;
    try {
        BuildDocument();
        return PrintDocumentPages(*document_, 1, document_->PageCount(), 1, {}, outputFile_);
    } catch (const platform::RuntimeError& e) {
        // Only platform::RuntimeError ends in a box; other exceptions reach the caller. The 0
        // returned is the same answer as for a cancelled dialog.
        platform::MessageBoxRequest box;
        box.text = platform::ShortErrorText(e.number(), e.description());
        box.title = windowTitle();
        box.icon = platform::MB_ICONEXCLAMATION;
        platform::ui().messageBox(box);
        return 0;
    }
}

void SimplePrintWindow::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Escape || key == Qt::Key_C) {
        hide();
        return;
    }
    if (key == Qt::Key_H) {
        app::ShowHelpContents();
        return;
    }
    if (key == Qt::Key_P) {
        PrintData(text_, QString());
        return;
    }
    if (key == Qt::Key_U) {
        PageSetup();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace output
