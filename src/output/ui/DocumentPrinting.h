#pragma once
// Printing a print document: a range of its pages in a number of copies as one print job, on the document's
// printer, or into a PDF file: the one the UI service names (scripted runs and tests; no dialog then), else the one
// chosen in a print dialog.
#include <QString>
#include <functional>

class QPrinter;
class QWidget;

namespace output {

class RenderedDocument;

// Prints pages from..to (kept within the document) copies times, all in one job titled with the document's
// name; progress (may be empty) gets each page's progress text (CopyProgressText with the page number) before the
// page and answers False to stop there (the pages so far make the job). outputFile: the PDF file a print dialog
// chose ("" the document's printer). Raises RuntimeError 482, naming the printer or the file, when it cannot be
// opened or the job not finished. Answers the number of pages printed.
int PrintDocumentPages(const RenderedDocument& document, int from, int to, int copies,
                       const std::function<bool(const QString&)>& progress = {},
                       const QString& outputFile = QString());

// The PDF file a print dialog's printer was set to ("Print to File (PDF)"), or "" for a printer.
QString ChosenPrintFile(const QPrinter& printer);
// The entry of the program's own print dialogs that prints into a PDF file (never a printer's name).
inline const QString kPrintToFile = QStringLiteral("Print to File (PDF)");

// The progress text of a page of copy k of n: "Printing page %d", and with more than one copy five blanks,
// "Copy", k, " of " and n (numbers with their leading blank).
QString CopyProgressText(int copy, int copies);

// The printer setup step: the system's page setup dialog for the document's printer, paper, orientation and
// margins; the document takes what the user confirmed. Answers True when cancelled (nothing changes then).
bool ShowPrinterSetup(RenderedDocument& document, QWidget* parent);

// Paints the whole document on a printer (the preview's pages).
void PaintDocumentOn(const RenderedDocument& document, QPrinter& printer);

}  // namespace output
