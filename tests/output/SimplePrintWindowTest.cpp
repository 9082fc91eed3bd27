// The simple print window: a plain text printed with a three-part header and footer on every page, long lines
// broken between words, nothing printed for an empty text, and a cleared header and footer gone from the next
// document; a PDF file chosen in the print dialog, for it and for a grid's print, written.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>

#include "OutputTools.h"
#include "output/gui/RenderedDocument.h"
#include "output/ui/GridPrinting.h"
#include "output/ui/SimplePrintWindow.h"
#include "platform/ReportGrid.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

TEST(SimplePrintWindow, PrintsTheTextWithHeaderAndFooterOnEveryPage) {
    TempFolders folders;
    ScopedScriptedUi ui;
    const QString out = folders.inHome("update.pdf");
    ui->setPrintFile(out);
    output::SimplePrintWindow window;

    EXPECT_EQ(window.PrintData("", "notes.txt"), 0);
    EXPECT_FALSE(QFile::exists(out));

    QStringList lines;
    for (int i = 1; i <= 120; ++i) lines << QStringLiteral("Change %1 of the update").arg(i);
    QString longLine;
    for (int i = 1; i <= 60; ++i) longLine += QStringLiteral("word%1 ").arg(i);
    lines << longLine.trimmed();
    window.SetHeader("Latest Software Update Information for Orbisk");
    window.SetFooter("Printed: 13 Dec 2026||Page %d");
    const int pages = window.PrintData(lines.join("\r\n"), "notes.txt");
    EXPECT_GE(pages, 2);
    EXPECT_TRUE(window.document().Border);
    const QString pdftotext = outputtest::Tool("pdftotext");
    REQUIRE_TOOL(pdftotext, "pdftotext");
    const QStringList text = outputtest::PdfText(pdftotext, out).split('\f', Qt::SkipEmptyParts);
    ASSERT_EQ(text.size(), pages);
    for (int i = 0; i < pages; ++i) {
        EXPECT_TRUE(text[i].contains("Latest Software Update Information for Orbisk")) << i;
        EXPECT_TRUE(text[i].contains("Printed: 13 Dec 2026")) << i;
        EXPECT_TRUE(text[i].contains(QStringLiteral("Page %1").arg(i + 1))) << i;
    }
    const QString all = text.join(' ');
    EXPECT_TRUE(all.contains("Change 120 of the update"));
    EXPECT_TRUE(all.contains("word1 ") && all.contains("word60"));  // the long line is broken, not cut

    // Cleared: the next document has neither.
    window.ClearHeaderFooter();
    QFile::remove(out);
    window.PrintData("One line", "notes.txt");
    EXPECT_TRUE(window.document().Header.isEmpty());
    const QString plain = outputtest::PdfText(pdftotext, out);
    EXPECT_TRUE(plain.contains("One line"));
    EXPECT_FALSE(plain.contains("Latest Software"));
}

// "Print to File (PDF)" chosen in the print dialog (the update information's Print, the families window's Print
// Properties Grid, the lists' Print List): the file chosen is written and reads back; a file that cannot be written
// ends in a box naming it, and the program goes on.
TEST(SimplePrintWindow, TheFileChosenInThePrintDialogIsWrittenAndAPrintErrorNamesTheFile) {
    TempFolders folders;
    ScopedScriptedUi ui;
    const QString pdftotext = outputtest::Tool("pdftotext");
    REQUIRE_TOOL(pdftotext, "pdftotext");
    // The dialog answered as a user does: the file entry chosen, a file name typed, Print.
    auto choosePdf = [](const QString& path) {
        WhenModal([path](QWidget* modal) {
            auto* dialog = qobject_cast<QPrintDialog*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            ASSERT_NE(printers, nullptr);
            const int file = printers->findText(QStringLiteral("Print to File (PDF)"));
            ASSERT_GE(file, 0);
            printers->setCurrentIndex(file);
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            ASSERT_NE(name, nullptr);
            name->setText(path);
            dialog->accept();
        });
    };
    output::SimplePrintWindow window;
    const QString update = folders.inHome("update information.pdf");
    choosePdf(update);
    EXPECT_EQ(window.PrintData("Latest changes of the update", QString()), 1);
    EXPECT_TRUE(outputtest::PdfText(pdftotext, update).contains("Latest changes of the update"));

    platform::ReportGrid grid;
    grid.setCols(2);
    grid.setRows(3);
    grid.setFixedRows(1);
    grid.setText(0, 0, "Entity Name");
    grid.setText(0, 1, "Begin%");
    grid.setText(1, 0, "Tarrow Woodworks LLC");
    grid.setText(1, 1, "40");
    grid.setText(2, 0, "Tarrow Family Trust");
    grid.setText(2, 1, "75");
    const QString properties = folders.inHome("properties.pdf");
    choosePdf(properties);
    EXPECT_GE(output::FlexPrintGrid(grid, "Edit Families & Entities", nullptr), 1);
    const QString printed = outputtest::PdfText(pdftotext, properties);
    EXPECT_TRUE(printed.contains("Tarrow Woodworks LLC") && printed.contains("Tarrow Family Trust")) << printed.toStdString();
    EXPECT_TRUE(ui->shown().isEmpty());

    // A file that cannot be written: a box that names it, no file, no end of the program.
    const QString nowhere = folders.inHome("no such folder/update.pdf");
    ui->setPrintFile(nowhere);
    EXPECT_EQ(window.PrintData("Latest changes of the update", QString()), 0);
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_TRUE(ui->shown()[0].text.contains("Printer error: cannot print to " + nowhere)) << ui->shown()[0].text.toStdString();
    EXPECT_EQ(output::FlexPrintGrid(grid, "Edit Families & Entities", nullptr), 0);
    ASSERT_EQ(ui->shown().size(), 2);
    EXPECT_TRUE(ui->shown()[1].text.contains("Printer error: cannot print to " + nowhere)) << ui->shown()[1].text.toStdString();
    EXPECT_FALSE(QFile::exists(nowhere));
}

// A list wider than the page (Print List of the account list, the families window's properties): the columns that do
// not fit go on a page of their own after the page of the same rows, each page with the column captions and the rows'
// names (the first column) again; before, the grid was cut at the page's right edge and its last columns never
// printed. Letter paper, half-inch margins: 12,240 - 2 x 720 = 10,800 twips wide. Names 3,000 twips and three columns
// of 3,500: 3,000 + 3 x 3,500 = 13,500 do not fit; 3,000 + 2 x 3,500 = 10,000 do, and the last column beside the
// names takes 6,500.
TEST(SimplePrintWindow, AListWiderThanThePagePrintsItsLastColumnsOnAPageOfTheirOwn) {
    TempFolders folders;
    ScopedScriptedUi ui;
    const QString pdftotext = outputtest::Tool("pdftotext");
    REQUIRE_TOOL(pdftotext, "pdftotext");
    platform::ReportGrid grid;
    grid.setCols(4);
    grid.setRows(3);
    grid.setFixedRows(1);
    const char* cells[3][4] = {{"Account Name", "No", "Sym/id", "Format"},
                               {"Alder Lane Mortgage", "7", "Loan 300-44781", "Long-Term Loans (33)"},
                               {"Brenner Brokerage Cash", "4", "Brenner 77-10524", "Broker Cash Accounts (44)"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) grid.setText(r, c, QString::fromLatin1(cells[r][c]));
    for (int c = 0; c < 4; ++c) grid.setColWidth(c, c == 0 ? 3000 : 3500);
    const QString out = folders.inHome("accounts.pdf");
    ui->setPrintFile(out);
    EXPECT_EQ(output::FlexPrintGrid(grid, "Select Account", nullptr), 2);
    const QStringList pages = outputtest::PdfText(pdftotext, out).split('\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    for (const QString& page : pages)
        for (const char* text : {"Account Name", "Alder Lane Mortgage", "Brenner Brokerage Cash"})
            EXPECT_TRUE(page.contains(QLatin1String(text))) << text << "\n" << page.toStdString();
    for (const char* text : {"Sym/id", "Loan 300-44781", "Brenner 77-10524"}) {
        EXPECT_TRUE(pages[0].contains(QLatin1String(text))) << text << "\n" << pages[0].toStdString();
        EXPECT_FALSE(pages[1].contains(QLatin1String(text))) << text;
    }
    for (const char* text : {"Format", "Long-Term Loans (33)", "Broker Cash Accounts (44)"}) {
        EXPECT_TRUE(pages[1].contains(QLatin1String(text))) << text << "\n" << pages[1].toStdString();
        EXPECT_FALSE(pages[0].contains(QLatin1String(text))) << text;
    }
    EXPECT_TRUE(ui->shown().isEmpty());
}
