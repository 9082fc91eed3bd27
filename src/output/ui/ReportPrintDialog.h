#pragma once
// The Print dialog of a report ("frmReportPrint"): prints the print document whole, a page range or the grid
// cells the user selected, in a number of copies, on the chosen printer or into a PDF file. The printer list holds
// the system's printers (never one called "Rendering Subsystem") and "Print to File (PDF)", and starts on the
// document's printer, or on the system's default printer when the document names none; in scripted runs and tests,
// where the UI service names a print file, that file is the one device. The dialog is hidden after printing or Cancel and fills itself anew
// each time it is loaded.
#include <QDialog>
#include <QStringList>
#include <array>
#include <functional>

#include "output/ui/DocumentPrinting.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace platform {
class ReportGrid;
}

namespace output {

class RenderedDocument;

// The system's printers as the dialog asks for them: their names in the system's order and the default printer's
// name ("" when there is none).
struct SystemPrinters {
    QStringList names;
    QString defaultName;
};
// Where the dialog asks for them: the system (QPrinterInfo) unless another source is set. Setting one (tests set a
// list of their own, so that the choice shows without printers installed; an empty one puts the system back)
// answers the one it replaces.
using PrinterSource = std::function<SystemPrinters()>;
PrinterSource SetPrinterSource(PrinterSource source);

// The printer devices the dialog offers: the print file alone when the UI service names one, else the system's
// printers without "Rendering Subsystem". The dialog's list ends with kPrintToFile (DocumentPrinting.h) besides, on
// a machine without a printer too: the PDF file is asked for when Print is pressed.
QStringList PrinterDevices();
// The device the dialog starts on when the document names none, or one the list lacks: the system's default
// printer (the print file when the UI service names one).
QString DefaultPrinterDevice();

class ReportPrintDialog : public QDialog {
    Q_OBJECT
public:
    // document: what is printed; grid: the report grid (for "Se&lection"); render: renders the grid into the
    // document anew with the report's print options.
    ReportPrintDialog(RenderedDocument& document, platform::ReportGrid& grid, std::function<void()> render,
                      QWidget* parent = nullptr);

    std::array<QRadioButton*, 4> optPrintWhat{};  // 1 all, 2 pages, 3 selection
    std::array<QLineEdit*, 3> txtPages{};         // 1 from, 2 to
    std::array<QScrollBar*, 3> vsbPages{};
    QLabel* lblPages = nullptr;                   // "n Pages"
    QLineEdit* txtCopies = nullptr;
    QScrollBar* vsbCopies = nullptr;
    std::array<QRadioButton*, 4> optCopies{};     // 1, 2, 3 copies
    std::array<QLabel*, 4> imgCopies{};           // pictures of 1, 2, 3 sheets beside the options
    QComboBox* cboDevice = nullptr;
    QLabel* lblPrinter = nullptr;
    std::array<QPushButton*, 6> cmdPrint{};       // 1 help, 2 cancel, 3 print, 4 print setup, 5 layout

    // The load step: ranges from the page count, the printer list (filled once; on its first fill it starts on the
    // system's default printer), the document's printer chosen in it when the list holds it, "&All".
    void LoadFromDocument();
    // The Print button. Answers True when the dialog is done (printed, or nothing to print); False when a
    // question about the range was not answered Yes (nothing printed, the dialog stays).
    bool PrintReportPages();

    // "Se&lection" enabled only with more than one cell of the grid selected ("&All" in its place otherwise).
    void UpdateSelectionChoice();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    RenderedDocument& document_;
    platform::ReportGrid& grid_;
    std::function<void()> render_;
    QString outputFile_;  // the PDF file chosen for this print ("" a printer)
    bool askPageEnd(int& page, int which);
    void printSelection(int copies);
    void printPages(int from, int to, int copies);
};

}  // namespace output
