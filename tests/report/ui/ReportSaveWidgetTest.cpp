// The report window's save, export and print commands offscreen, with the scripted UI answering the dialogs:
// each item asks with its own title and filter and writes the file the chosen name asks for; failures show the
// error box and write nothing.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QFile>
#include <QUrl>
#include <QWidget>

#include "app/CommonArea.h"
#include "output/GridTextExport.h"
#include "output/OutputTools.h"
#include "output/SampleGrid.h"
#include "platform/ErrorBox.h"
#include "platform/ReportGrid.h"
#include "platform/RichText.h"
#include "app/ui/ToolbarButtons.h"
#include "report/GridPreparation.h"
#include "report/ReportGridInterface.h"
#include "report/ReportHeading.h"
#include "report/SavedReportFiles.h"
#include "report/ui/ReportWindow.h"
#include "support/ScriptedUi.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolders.h"

namespace {

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
    Q_INVOKABLE void open(const QUrl& url) { urls << url; }
};

class ReportSave : public testing::Test {
protected:
    void SetUp() override {
        GLOBAL.Rpt.optEntity = true;
        GLOBAL.Rpt.LastReportFileName.clear();
        window = std::make_unique<ReportWindow>();
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        outputtest::FillSampleGrid(report::Grid());
        report::SetReportCaption("Payees by Category");
        report::SetHeaderRtf(platform::BuildRtfText("\\qc Tarrow Farm\\par ", {}));
        report::SetFooterRtf(platform::BuildRtfText("\\qc  Page %d \\par ", {}));
        report::EnableReportMenus(true);  // as the run that made the report does
    }
    void TearDown() override {
        window.reset();
        GLOBAL.Rpt.ExportReport = nullptr;
        GLOBAL.Rpt.SavePdfFile = nullptr;
        GLOBAL.Rpt.RenderToPrinter = nullptr;
        GLOBAL.Rpt.PrepareReportForPrinter = nullptr;
        GLOBAL.Rpt.StatusTextChanged = nullptr;
    }
    TempFolders folders;
    ScopedScriptedUi ui;
    std::unique_ptr<ReportWindow> window;
};

}  // namespace

TEST_F(ReportSave, EachSaveItemAsksWithItsFilterAndWritesTheFormatOfTheName) {
    const struct {
        QAction* ReportWindow::*item;
        const char* title;
        const char* filter;
        const char* typed;     // the name typed, without an extension: the default one is added
        const char* written;
        QByteArray start;      // the first bytes of the file written
    } cases[] = {
        {&ReportWindow::mnuFileSaveAsPdf, "Save As PDF",
         "PDF files *.pdf|*.pdf|HTM files *.htm|*.htm*|Comma delimited *.csv|*.csv|Prn files *.prn|*.prn|Tab "
         "delimited *.txt|*.txt|All files *.*|*.*",
         "a", "a.pdf", "%PDF-"},
        {&ReportWindow::mnuFileSaveAsXls, "Save As XLS",
         "XLS files *.xls|*.xls|PDF files *.pdf|*.pdf|HTM files *.htm|*.htm*|Comma delimited *.csv|*.csv|Prn files "
         "*.prn|*.prn|Tab delimited *.txt|*.txt|All files *.*|*.*",
         "b", "b.xls", QByteArray::fromHex("D0CF11E0A1B11AE1")},
        {&ReportWindow::mnuFileSaveAsCsv, "Save As CSV File",
         "Comma delimited *.csv|*.csv|XLS files *.xls|*.xls|PDF files *.pdf|*.pdf|HTM files *.htm|*.htm*|Prn files "
         "*.prn|*.prn|Tab delimited *.txt|*.txt|All files *.*|*.*",
         "c", "c.csv", "\"Account\",\"Amount\",\"Note\"\r\n\"Caf\xe9, Bar\""},
        {&ReportWindow::mnuFileSaveAsHtml, "Save As HTML",
         "HTM files *.htm|*.htm*|Comma delimited *.csv|*.csv|Prn files *.prn|*.prn|Tab delimited *.txt|*.txt|All "
         "files *.*|*.*",
         "d", "d.htm", "<html>\r\n"},
        // Whatever the filter, the name chosen decides the format.
        {&ReportWindow::mnuFileSaveAsCsv, "Save As CSV File", nullptr, "e.TXT", "e.TXT", "\"Account\"\t\"Amount\""},
        {&ReportWindow::mnuFileSaveAsPdf, "Save As PDF", nullptr, "f.HTML", "f.HTML", "<html>\r\n"},
    };
    int shown = 0;
    for (const auto& c : cases) {
        ui->addAnswers({"file:" + folders.inHome(c.typed)});
        (window.get()->*c.item)->trigger();
        ASSERT_EQ(ui->shown().size(), shown + 1) << c.written;
        const auto& box = ui->shown()[shown++];
        EXPECT_EQ(box.kind, "save");
        EXPECT_EQ(box.title, c.title);
        if (c.filter) { EXPECT_EQ(box.filter, c.filter); }
        const QString path = folders.inHome(c.written);
        EXPECT_TRUE(TempFolders::read(path).startsWith(c.start)) << c.written;
        EXPECT_EQ(GLOBAL.Rpt.LastReportFileName, path);
    }
    // "&Save" now writes to the last name at once.
    QFile::remove(folders.inHome("f.HTML"));
    window->mnuFileSave->trigger();
    EXPECT_EQ(ui->shown().size(), shown);
    EXPECT_TRUE(QFile::exists(folders.inHome("f.HTML")));
}

TEST_F(ReportSave, SaveWithoutANameSavesAReportFileThatReopensIdentical) {
    ui->addAnswers({"file:" + folders.inHome("payees")});
    window->mnuFileSave->trigger();
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].title, "Save As");
    const QString path = folders.inHome("payees.qor");
    ASSERT_TRUE(QFile::exists(path));
    const QString saved = report::Grid().dump();
    report::Grid().clear(2, 2);
    report::SetReportCaption("other");
    report::LoadReportFile(path);
    EXPECT_EQ(report::Grid().dump(), saved);
    EXPECT_EQ(window->windowTitle(), "Payees by Category");
    EXPECT_TRUE(GLOBAL.Rpt.HeaderRtf.contains("Tarrow Farm"));
}

TEST_F(ReportSave, AFileThatCannotBeWrittenShowsTheErrorBoxAndIsNotSaved) {
    TempFolders::write(folders.inHome("plain"), "x");  // a file where the folder should be: refused even for root
    for (const char* name : {"plain/r.csv", "plain/r.xls", "plain/r.pdf", "plain/r.htm"}) {
        const QString path = folders.inHome(name);
        const int before = ui->shown().size();
        ui->addAnswers({"file:" + path, "Abort"});
        window->mnuFileSaveAsCsv->trigger();
        ASSERT_EQ(ui->shown().size(), before + 2) << name;
        const auto& box = ui->shown()[before + 1];
        EXPECT_TRUE(box.text.startsWith("Error:")) << box.text.toStdString();
        // The PDF writer reports its own failed step; the other writers fail the save.
        const QString context = QString(name).endsWith(".pdf") ? "While creating PDF for:" : "sending report to file";
        EXPECT_TRUE(box.text.endsWith("\r\n" + context + "\r\n" + path)) << box.text.toStdString();
        EXPECT_EQ(box.buttons, (QStringList{"Abort", "Retry", "Ignore"}));
        EXPECT_FALSE(QFile::exists(path));
    }
}

// A full disk (a file-size limit stands in for it) on a save over an existing file: the user sees the file's error
// box with the disk-full error, and the old file stays as it was (the new one fits Qt's write buffer, so the full
// disk shows only when the buffer is flushed).
TEST_F(ReportSave, AFullDiskShowsTheDiskFullBoxAndKeepsTheOldFile) {
    for (const char* name : {"r.csv", "r.qor", "r.htm", "r.xls"}) {
        const QString path = folders.inHome(name);
        TempFolders::write(path, "the old file");
        const int before = ui->shown().size();
        ui->addAnswers({"file:" + path, "Abort"});  // the name, the error box
        {
            FileSizeLimit limit(16);
            window->mnuFileSaveAs->trigger();
        }
        QStringList texts;
        for (int i = before; i < ui->shown().size(); ++i) texts << ui->shown()[i].text;
        ASSERT_FALSE(texts.isEmpty()) << name;
        EXPECT_TRUE(texts.last().startsWith("Error: 61 Disk full\r\nsending report to file\r\n" + path))
            << texts.join(" | ").toStdString();
        EXPECT_EQ(TempFolders::read(path), QByteArray("the old file")) << name;
    }
}

TEST_F(ReportSave, TheXlsSaveLeavesFixedColumnsAndColoursAsTheyWere) {
    auto& grid = report::Grid();
    grid.setFixedCols(3);
    platform::GridFont font = grid.font();
    font.backColor = 0xC0FFC0;
    grid.setFont(font);
    ui->addAnswers({"file:" + folders.inHome("r.xls")});
    window->mnuFileSaveAsXls->trigger();
    ASSERT_TRUE(QFile::exists(folders.inHome("r.xls")));
    EXPECT_EQ(grid.fixedCols(), 3);
    EXPECT_EQ(grid.font(), font);
    // Written with one fixed column: column 0 is left out, so "Account" is the first cell below the heading line
    // and the empty row after it.
    const QString soffice = outputtest::Tool("soffice");
    REQUIRE_TOOL(soffice, "soffice");
    const auto cells = outputtest::SpreadsheetCells(soffice, folders.inHome("r.xls"));
    ASSERT_GE(cells.size(), 3);
    EXPECT_EQ(cells[2].value(0), "Account");
}

// The report's heading lines (date, name, title, period) stand above the grid in the .xls file as in the .xlsx
// workbook: one a row in the first column, an empty row, then the grid's heading row.
TEST_F(ReportSave, TheSpreadsheetFilesCarryTheHeadingLinesAboveTheGrid) {
    report::SetHeaderRtf(platform::BuildRtfText(
        "\\qr Jan 31, 2009\\par \\qc Tarrow Farm\\par \\qc Payees by Category\\par \\qc December 2008\\par ", {}));
    const QString soffice = outputtest::Tool("soffice");
    REQUIRE_TOOL(soffice, "soffice");
    for (const char* name : {"h.xls", "h.xlsx"}) {
        ui->addAnswers({"file:" + folders.inHome(name)});
        window->mnuFileSaveAs->trigger();
        ASSERT_TRUE(QFile::exists(folders.inHome(name))) << name;
        const auto cells = outputtest::SpreadsheetCells(soffice, folders.inHome(name));
        ASSERT_GE(cells.size(), 7) << name;
        QStringList firstColumn;
        for (int r = 0; r < 6; ++r) firstColumn << cells[r].value(0);
        EXPECT_EQ(firstColumn, (QStringList{"Jan 31, 2009", "Tarrow Farm", "Payees by Category", "December 2008", "",
                                            "Account"}))
            << name;
        EXPECT_EQ(cells[4].join(""), "") << name;  // the row between heading and grid is empty
    }
}

TEST_F(ReportSave, PrintWritesThePrintedReport) {
    const QString out = folders.inHome("printed.pdf");
    ui->setPrintFile(out);
    QStringList status;
    GLOBAL.Rpt.StatusTextChanged = [&](const QString& text) { status << text; };
    WhenModal([](QWidget* modal) {
        ASSERT_EQ(modal->objectName(), "frmReportPrint");
        modal->findChild<QPushButton*>("cmdPrint3")->click();
    });
    window->mnuFilePrint->trigger();
    EXPECT_EQ(status, (QStringList{"Print Report", "Printing page 1", ""}));
    ASSERT_TRUE(TempFolders::read(out).startsWith("%PDF-"));
    const QString pdftotext = outputtest::Tool("pdftotext");
    REQUIRE_TOOL(pdftotext, "pdftotext");
    const QString text = outputtest::PdfText(pdftotext, out);
    EXPECT_TRUE(text.contains("Tarrow Farm"));
    EXPECT_TRUE(text.contains("1,226.50"));
    EXPECT_TRUE(text.contains("Page 1"));
}

TEST_F(ReportSave, PreviewOpensWithoutBlocking) {
    window->mnuFilePreview->trigger();
    QWidget* preview = window->PreviewWindow();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(window->statusBar()->currentMessage(), "");
    preview->close();
}

// The preview opens maximised; a window manager that shows it at its designed size in a corner first (the map
// before the maximised state) gets the state asked for again once the window stands.
TEST_F(ReportSave, ThePreviewEndsMaximisedWhereTheWindowManagerShowedItNormal) {
    window->mnuFilePreview->trigger();
    QWidget* preview = window->PreviewWindow();
    ASSERT_NE(preview, nullptr);
    QTest::qWait(50);  // the window system's answer to the show
    preview->showNormal();  // as the window manager left it
    QTest::qWait(50);
    ASSERT_FALSE(preview->isMaximized());
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview->isMaximized(); }, 2000));
    preview->close();
}

TEST_F(ReportSave, ExportToExcelOpensAWorkbookWithTheHeadingAbove) {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    window->mnuFileExportExcel->trigger();
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(catcher.urls.size(), 1);
    const QString path = catcher.urls[0].toLocalFile();
    EXPECT_TRUE(path.endsWith(".xlsx"));
    ASSERT_TRUE(TempFolders::read(path).startsWith("PK"));
    const QString soffice = outputtest::Tool("soffice");
    if (!soffice.isEmpty()) {
        const auto cells = outputtest::SpreadsheetCells(soffice, path);
        ASSERT_GE(cells.size(), 4);
        EXPECT_EQ(cells[0].value(0), "Tarrow Farm");
        EXPECT_EQ(cells[1].value(0), "");
        EXPECT_EQ(cells[2].value(0), "Account");
    }
    QFile::remove(path);
    EXPECT_TRUE(ui->shown().isEmpty());
}

TEST_F(ReportSave, PrintAndPreviewErrorsNameTheirCommand) {
    GLOBAL.Rpt.PrepareReportForPrinter = [] { throw platform::RuntimeError(482, "Printer error"); };
    const struct {
        QAction* ReportWindow::*item;
        const char* during;
    } cases[] = {{&ReportWindow::mnuFilePrint, "during Print Report"},
                 {&ReportWindow::mnuFilePreview, "during preview report"}};
    for (const auto& c : cases) {
        ui->addAnswers({"Abort"});
        (window.get()->*c.item)->trigger();
        ASSERT_FALSE(ui->shown().isEmpty());
        EXPECT_EQ(ui->shown().last().text, platform::StandardErrorText(482, "Printer error", c.during));
    }
    EXPECT_EQ(window->PreviewWindow(), nullptr);
}

TEST_F(ReportSave, WithoutAReportTheOutputCommandsAreOffAndSayThereIsNoReport) {
    // As after a start: a new window, nothing run or opened yet.
    window.reset();
    report::Grid().clear(0, 0);
    window = std::make_unique<ReportWindow>();
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    QAction* ReportWindow::*const items[] = {&ReportWindow::mnuFilePrint,     &ReportWindow::mnuFilePreview,
                                             &ReportWindow::mnuFileSaveAsPdf, &ReportWindow::mnuFileSaveAsXls,
                                             &ReportWindow::mnuFileSave,      &ReportWindow::mnuFileSaveAs,
                                             &ReportWindow::mnuFileExportExcel};
    for (auto item : items) EXPECT_FALSE((window.get()->*item)->isEnabled()) << (window.get()->*item)->text().toStdString();
    for (const char* key : {"PDF", "&Print", "Previe&w", "Excel"})
        EXPECT_FALSE(app::TBButton(window->tbrToolbar, key)->isEnabled()) << key;
    EXPECT_TRUE(window->mnuFilePrintSetup->isEnabled());

    // A command that gets there all the same (a key, a script, the hidden print button) says so once and writes
    // nothing: no error box, no dialog, no preview, no file.
    const QString pdf = folders.inHome("empty.pdf");
    ui->setPrintFile(pdf);
    const std::function<void()> commands[] = {
        [&] { window->PreviewReportCommand(); },
        [&] { window->PrintReportCommand(); },
        [&] { window->findChild<QPushButton*>("cmdReportPrint")->click(); },
        [&] { report::SaveReportWithDialog("pdf", "PDF files *.pdf|*.pdf", "Save As PDF"); },
        [&] { report::SaveReportCommand(); },
    };
    for (const auto& command : commands) {
        ui->clearShown();
        command();
        ASSERT_EQ(ui->shown().size(), 1);
        EXPECT_TRUE(ui->shown()[0].text.contains("there is no report on the window")) << ui->shown()[0].text.toStdString();
        EXPECT_FALSE(ui->shown()[0].text.contains("Error"));
    }
    EXPECT_EQ(window->PreviewWindow(), nullptr);
    EXPECT_FALSE(QFile::exists(pdf));

    // A report run or opened turns them on, menu items and buttons alike.
    outputtest::FillSampleGrid(report::Grid());
    report::EnableReportMenus(true);
    for (auto item : items) EXPECT_TRUE((window.get()->*item)->isEnabled());
    for (const char* key : {"PDF", "&Print", "Previe&w", "Excel"})
        EXPECT_TRUE(app::TBButton(window->tbrToolbar, key)->isEnabled()) << key;
}

#include "ReportSaveWidgetTest.moc"
