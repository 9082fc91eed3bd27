#pragma once
// The simple print window ("FrmPrint"): prints a plain text with an optional page header and footer (each a left,
// a centre and a right part separated by "|", "%d" the page number) through a print document of its own, and
// keeps it for printing again. Its close keys (Esc, C) only hide it; H opens the help's contents, P prints again, U
// the page setup. The window's own preview with its toolbar and a bare printer dialog are not offered: nothing in
// the program shows the window, it only prints through it.
#include <QWidget>
#include <memory>

class QLineEdit;
class QPushButton;

namespace output {

class RenderedDocument;

class SimplePrintWindow : public QWidget {
public:
    explicit SimplePrintWindow(QWidget* parent = nullptr);
    ~SimplePrintWindow() override;
    // The program's one print window: made at its first use and kept until the program ends, so that the next
    // print starts from the printer and the page setup chosen for the last one.
    static SimplePrintWindow& Shared();

    void SetHeader(const QString& text) { header_ = text; }
    void SetFooter(const QString& text) { footer_ = text; }
    void ClearHeaderFooter() { header_.clear(); footer_.clear(); }
    // The page setup dialog of the window's document (then the document is built again).
    void PageSetup();
    // Stores the text, asks for the printer or a PDF file (no dialog where the UI service names a print file), and
    // when confirmed and the text is not empty prints the whole document to it. A print error ends in a box naming
    // the printer or the file. Answers the number of pages printed.
    int PrintData(const QString& text, const QString& filePath);
    // The document as last built.
    const RenderedDocument& document() const { return *document_; }

    QLineEdit* txtPrinter = nullptr;  // "Current Printer: " and the device

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<RenderedDocument> document_;
    QString text_, header_, footer_;
    QString outputFile_;  // the PDF file the print dialog chose last ("" the printer)
    void BuildDocument();
};

}  // namespace output
