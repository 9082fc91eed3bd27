#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/CommonArea.h"
#include "app/SystemServices.h"
#include "platform/ErrorBox.h"
#include "platform/ReportGrid.h"
#include "report/CustomReports.h"
#include "report/ReportGridInterface.h"
#include "report/ReportHeading.h"
#include "report/ReportServices.h"
#include "report/SavedReportFiles.h"
#include "report/TestEngine.h"
#include "RunBooks.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

using namespace report;

namespace {

class ReportFileCommands : public ::testing::Test {
protected:
    TempFolders folders;
    ScopedScriptedUi ui;
    void SetUp() override {
        GLOBAL.Rpt.optEntity = true;
        testengine::TestEngine engine;
        engine.Run("Tarrow");
        SetReportCaption("Payees by Category");
        SetHeaderRtf("{\\rtf1 \\qc Title\\par }");
    }
};

}  // namespace

TEST_F(ReportFileCommands, SaveWithoutANameAsksThenSavesToTheSameFile) {
    const QString chosen = folders.inHome("payees");  // typed without the extension
    ui->addAnswers({"file:" + chosen});
    SaveReportCommand();
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].kind, "save");
    EXPECT_EQ(ui->shown()[0].title, "Save As");
    EXPECT_TRUE(ui->shown()[0].filter.startsWith("Report files *.qor|*.qor|Comma delimited *.csv|*.csv|"));
    EXPECT_FALSE(ui->shown()[0].filter.contains("TValue"));
    const QString path = chosen + ".qor";
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(GLOBAL.Rpt.LastReportFileName, path);

    // Save again: no dialog, the same file gets the changed report.
    Grid().setText(2, 1, "Greengrocer");
    SaveReportCommand();
    EXPECT_EQ(ui->shown().size(), 1);
    const QString saved = Grid().dump();
    Grid().clear(2, 2);
    LoadReportFile(path);
    EXPECT_EQ(Grid().text(2, 1), "Greengrocer");
    EXPECT_EQ(Grid().dump(), saved);
    EXPECT_EQ(GLOBAL.Rpt.ReportCaption, "Payees by Category");
}

TEST_F(ReportFileCommands, OpenAsksFirstAndRemembersTheFile) {
    const QString path = folders.inHome("payees.qor");
    SaveReportFile(path);
    const QString saved = Grid().dump();
    Grid().clear(2, 2);
    SetReportCaption("other");

    ui->addAnswers({"No"});  // keeps the report on screen, asks for no file
    OpenReportCommand();
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, "Clear current report and open previously saved report?");
    EXPECT_EQ(ui->shown()[0].buttons, (QStringList{"Yes", "No", "Cancel"}));
    EXPECT_EQ(GLOBAL.Rpt.ReportCaption, "other");

    ui->addAnswers({"Yes", "file:" + path});
    OpenReportCommand();
    EXPECT_EQ(ui->shown()[2].kind, "open");
    EXPECT_EQ(ui->shown()[2].filter, "Report files *.qor|*.qor|All files *.*|*.*");
    EXPECT_EQ(Grid().dump(), saved);
    EXPECT_EQ(GLOBAL.Rpt.ReportCaption, "Payees by Category");
    EXPECT_EQ(GLOBAL.Rpt.LastReportFileName, path);
}

// The report window's file dialogs start in the program folder, whatever folder the program was started from, and
// then where the window's last file was saved or opened: Open starts where Save As went, Save As where Open found
// its file. A folder that is gone sends the dialog back to the program folder.
TEST_F(ReportFileCommands, TheFileDialogsStartInTheProgramFolderThenWhereTheLastFileWent) {
    GLOBAL.Rpt.LastReportFileName.clear();
    const QString startedFrom = QDir::currentPath();
    ASSERT_TRUE(QDir().mkpath(folders.inWindows("started here")));
    QDir::setCurrent(folders.inWindows("started here"));  // the folder the program was started from
    ASSERT_TRUE(QDir().mkpath(folders.inHome("reports")));
    ASSERT_TRUE(QDir().mkpath(folders.inHome("gone")));
    const QString saved = folders.inHome("reports/payees.qor");
    const QString home = QFileInfo(folders.home()).absoluteFilePath();
    const QString reports = QFileInfo(folders.inHome("reports")).absoluteFilePath();
    ui->addAnswers({"cancel",                                // Save As: cancelled
                    "file:" + saved,                         // Save As, to reports/
                    "Yes", "cancel",                         // Open: cancelled
                    "cancel"});                              // Save As PDF: cancelled
    SaveReportAsCommand();
    SaveReportAsCommand();
    OpenReportCommand();
    SaveReportWithDialog(QStringLiteral("pdf"), QStringLiteral("PDF files *.pdf|*.pdf"), QStringLiteral("Save As PDF"));
    QStringList started;
    for (const auto& box : ui->shown())
        if (box.kind == "open" || box.kind == "save") started << box.title + ": " + box.path;
    EXPECT_EQ(started, QStringList({"Save As: " + home, "Save As: " + home, "Open: " + reports,
                                    "Save As PDF: " + reports}))
        << started.join("\n").toStdString();
    ASSERT_TRUE(QFile::exists(saved));

    // Opened from another folder: the next Save As starts there; a folder since removed, the program folder again.
    ui->clearShown();
    const QString elsewhere = folders.inHome("gone/payees.qor");
    ASSERT_TRUE(QFile::copy(saved, elsewhere));
    ui->addAnswers({"Yes", "file:" + elsewhere, "cancel"});
    OpenReportCommand();
    SaveReportAsCommand();
    ASSERT_TRUE(QDir(folders.inHome("gone")).removeRecursively());
    ui->addAnswers({"cancel"});
    SaveReportAsCommand();
    started.clear();
    for (const auto& box : ui->shown())
        if (box.kind == "open" || box.kind == "save") started << box.title + ": " + box.path;
    EXPECT_EQ(started, QStringList({"Open: " + reports, "Save As: " + QFileInfo(folders.inHome("gone")).absoluteFilePath(),
                                    "Save As: " + home}))
        << started.join("\n").toStdString();
    EXPECT_EQ(QDir::currentPath(), QFileInfo(folders.inWindows("started here")).absoluteFilePath());
    QDir::setCurrent(startedFrom);
}

TEST_F(ReportFileCommands, FormatFollowsTheEndOfTheName) {
    struct Case {
        const char* name;
        ReportFileFormat format;
    } cases[] = {{"r.qor", FormatReportFile}, {"R.QOR", FormatReportFile}, {"R.HTML", FormatHtml},
                 {"r.htm", FormatHtml},       {"r.tv5", FormatTValue},     {"r.Pdf", FormatPdf},
                 {"r.xls", FormatXls},        {"r.XLSX", FormatXlsx},      {"r.csv", FormatText},
                 {"r.prn", FormatText},       {"qor", FormatText}};
    for (const auto& c : cases) EXPECT_EQ(ReportFileFormatOf(c.name), c.format) << c.name;
    EXPECT_TRUE(SaveAsFilter(true).endsWith(
        "|XLS files *.xls|*.xls|XLSX files *.xlsx|*.xlsx|TValue files *.tv5|*.tv5|All files *.*|*.*"));
}

TEST_F(ReportFileCommands, OtherFormatsGoToTheirWriterAndFailLoudlyWithoutOne) {
    const QString csv = folders.inHome("payees.csv");
    ui->addAnswers({"file:" + csv, "Abort"});
    SaveReportAsCommand();
    ASSERT_EQ(ui->shown().size(), 2);
    EXPECT_TRUE(ui->shown()[1].text.startsWith("Error:"));
    EXPECT_TRUE(ui->shown()[1].text.endsWith("sending report to file\r\n" + csv));
    EXPECT_FALSE(QFile::exists(csv));

    QStringList written;
    GLOBAL.Rpt.ExportReport = [&](const QString& name, int format) {
        written << QStringLiteral("%1 %2").arg(name).arg(format);
    };
    SaveReportCommand();  // the name chosen last time, no dialog
    EXPECT_EQ(written, QStringList{csv + " " + QString::number(FormatText)});
    EXPECT_EQ(ui->shown().size(), 2);
}

TEST_F(ReportFileCommands, PdfAndPrintHandOverTheReport) {
    GLOBAL.sEntityOrFamilyName = "Tarrow";
    GLOBAL.sFootNote = "  Prepared by M. ";
    GLOBAL.Rpt.LastHeadingLine = "For the year 2026";
    GLOBAL.Rpt.SelectedReportLine = [] { return QStringLiteral("Payees by Category"); };
    QStringList calls;
    GLOBAL.Rpt.StatusTextChanged = [&](const QString& text) { calls << "status:" + text; };
    GLOBAL.Rpt.PrepareReportForPrinter = [&] { calls << "prepare"; };
    GLOBAL.Rpt.SavePdfFile = [&](const QString& file, const QString& name, const QString& creator,
                                 const QString& author, const QString& subject, const QString& keywords) {
        calls << QStringList{"pdf", file, name, creator, author, subject, keywords}.join('|');
    };
    SaveReportAs("/tmp/r.pdf");
    const QStringList version = app::AppVersionText().split('.');
    const QString creator = GLOBAL.sTitle + " " + version.value(0) + "." + QString::number(version.value(1).toInt());
    const QString author = qEnvironmentVariable("USER");  // no user logged in: the system account
    EXPECT_EQ(calls, (QStringList{"status:Save as PDF...", "prepare",
                                  "pdf|/tmp/r.pdf|Payees by Category|" + creator + "|" + author +
                                      "|Tarrow|Prepared by M.\r\nFor the year 2026",
                                  "status:"}));
    // Without a line chosen in the selection window the title is the report window's caption.
    calls.clear();
    GLOBAL.Rpt.SelectedReportLine = [] { return QString(); };
    GLOBAL.Rpt.ReportCaption = "Balance Sheet - Tarrow";
    SaveReportAs("/tmp/r.pdf");
    ASSERT_EQ(calls.size(), 4);
    EXPECT_TRUE(calls[2].startsWith("pdf|/tmp/r.pdf|Balance Sheet - Tarrow|"));
    GLOBAL.Rpt.ReportCaption.clear();

    GLOBAL.Rpt.Print.GridLines = 1;
    GLOBAL.Rpt.Print.Merged = 0;
    GLOBAL.Rpt.Print.Centered = false;
    GLOBAL.Rpt.Print.ChgLandscape = 0;
    Grid().setOutlineBar(1);
    std::array<bool, 3> printFlags{};
    std::array<bool, 5> pageFlags{};
    int outlineBar = -1;
    GLOBAL.Rpt.RenderToPrinter = [&](platform::ReportGrid& g, const std::array<bool, 3>& print,
                                     const std::array<bool, 5>& page) {
        outlineBar = g.outlineBar();
        printFlags = print;
        pageFlags = page;
    };
    PrintReportGrid(Grid());
    EXPECT_EQ(outlineBar, 0);
    EXPECT_EQ(printFlags, (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(pageFlags, (std::array<bool, 5>{false, true, true, false, true}));
}

// A small file that declares a huge grid (50,000 x 4,000 cells in 70 bytes) is refused with the load error box
// before anything is allocated; the report on screen stays. A large grid that the file backs still loads.
TEST_F(ReportFileCommands, ADeclaredSizeTheFileCannotBackIsRefused) {
    const QString hostile = folders.inHome("hostile.qor");
    TempFolders::write(hostile, "ORBISK-GRID 1\nsize 50000 4000 0 0\ngrid 0 0 0 240 960\nfont A 9 0 0 0 0\nend\n");
    ASSERT_LE(QFile(hostile).size(), 80);
    const QString before = Grid().dump();
    LoadReportFile(hostile);
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_TRUE(ui->shown()[0].text.contains("grid too large for the file")) << ui->shown()[0].text.toStdString();
    EXPECT_TRUE(ui->shown()[0].text.contains("While loading Orbisk file:"));
    EXPECT_EQ(Grid().dump(), before);

    // 60,000 rows of 8 columns (480,000 cells, more than a file of no size may declare), one text a row.
    platform::ReportGrid big;
    big.clear(60000, 8);
    for (int r = 0; r < big.rows(); ++r) big.setText(r, 1, QString::number(r));
    const QString backed = folders.inHome("big.qor");
    big.saveGrid(backed);
    ui->clearShown();
    platform::ReportGrid back;
    back.loadGrid(backed);
    EXPECT_EQ(back.rows(), 60000);
    EXPECT_EQ(back.text(59999, 1), "59999");
}

// File | Save As and File | Save never write a report over one of the program's own files: the open books (also
// through a symbolic link whose name ends like a report), the connection settings, QXWIN.INI, an entity's .opt. One
// box names the file and what it is; the file stays as it was and is not remembered for the next Save.
TEST(ReportSaveOverProgramFiles, IsRefusedWithABox) {
    ledgertest::LedgerBook book(platform::Backend::Access);
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    book.exec(runtest::RunBookRows());
    GLOBAL.Rpt.optEntity = true;
    testengine::TestEngine engine;
    engine.Run("Tarrow");
    const auto read = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QString books = book.path("books.mdb");
    ASSERT_TRUE(QFile::link(books, book.path("books.qor")));
    {
        QFile settings(book.path("QXWIN.INI"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[Orbisk]\r\n");
    }
    const struct {
        QString chosen;
        const char* role;
    } cases[] = {
        {books, "the books"},
        {book.path("books.qor"), "the books"},
        {book.path("qxsql.ini"), "the connection settings"},
        {book.path("QXWIN.INI"), "a settings file"},
        {book.path("Alder Farm.opt"), "a settings file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        const bool existed = QFileInfo::exists(c.chosen);
        const QByteArray before = read(c.chosen);
        book.ui().clearShown();
        book.ui().addAnswers({"file:" + c.chosen});
        SaveReportAsCommand();
        const auto& shown = book.ui().shown();
        ASSERT_EQ(shown.size(), 2);
        EXPECT_EQ(shown[1].kind, "box");
        EXPECT_EQ(shown[1].text, "The report was not saved:\r\n     " + c.chosen + "\r\nis " + c.role +
                                     " of Orbisk.\r\n\r\nA report is never saved over a file the program reads. "
                                     "Choose another name.");
        EXPECT_EQ(read(c.chosen), before);
        EXPECT_EQ(QFileInfo::exists(c.chosen), existed);
        EXPECT_EQ(GLOBAL.Rpt.LastReportFileName, "");
    }
    // Save to a remembered name that is the books (an older session's choice): the same box, nothing written.
    const QByteArray booksBefore = read(books);
    GLOBAL.Rpt.LastReportFileName = books;
    book.ui().clearShown();
    SaveReportCommand();
    ASSERT_EQ(book.ui().shown().size(), 1);
    EXPECT_TRUE(book.ui().shown()[0].text.startsWith("The report was not saved:")) << book.ui().shown()[0].text.toStdString();
    EXPECT_EQ(read(books), booksBefore);
    // Whoever calls the writer itself gets its error.
    try {
        SaveReportAs(book.path("QXWIN.INI"));
        ADD_FAILURE() << "written over QXWIN.INI";
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.number(), 70);
    }
    GLOBAL.Rpt.LastReportFileName.clear();
}
