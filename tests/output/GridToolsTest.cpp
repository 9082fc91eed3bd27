// The output routines around the grid: column settings in the main settings file, the picture on the clipboard
// and the PDF file with its document texts and its error boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>

#include "OutputTools.h"
#include "SampleGrid.h"
#include "app/MainSettingsFile.h"
#include "output/gui/GridPdfExport.h"
#include "output/GridTools.h"
#include "platform/ReportGrid.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

using namespace output;

// The settings go out from one grid and come back into a second, so what is checked has passed
// through the file. Keys count columns from one while the grid counts from zero: column 1 is
// written as "2ColWidth", column 2 as "3ColSort".
TEST(GridColumnSettings, WidthsOnlyWhenOneIsWideSortsAlways) {
    TempFolders folders;
    platform::ReportGrid g;
    g.clear(2, 4);
    g.setColWidth(1, 1500);
    g.setColWidth(2, 80);
    g.setColSort(2, platform::SortGenericDescending);
    SaveGridColumnSettings("Users", g, 1, 3);
    const QString ini = QString::fromLatin1(TempFolders::read(folders.inWindows("QXWIN.INI")));
    EXPECT_TRUE(ini.contains("2ColWidth= 1500")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("3ColSort= 2")) << ini.toStdString();

    platform::ReportGrid back;
    back.clear(2, 4);
    bool sorted = false;
    LoadGridColumnSettings("Users", back, 1, 3, sorted);
    EXPECT_TRUE(sorted);
    EXPECT_EQ(back.colWidth(1), 1500);
    EXPECT_EQ(back.colWidth(2), 80);  // every column takes its width once one is wide
    EXPECT_EQ(back.column(2).sort, platform::SortGenericDescending);

    // Widths of 100 twips or less change nothing; a sort of 8 is no sort here.
    app::settings::WriteSuiteIni("Narrow", "1ColWidth", " 100");
    // These keys belong to column 0 and the next one to column 1. The 8 leaves column 0 unsorted,
    // while the 7 is taken and is enough by itself to report the grid as sorted.
    app::settings::WriteSuiteIni("Narrow", "1ColSort", " 8");
    app::settings::WriteSuiteIni("Narrow", "2ColSort", " 7");
    platform::ReportGrid narrow;
    narrow.clear(1, 3);
    LoadGridColumnSettings("Narrow", narrow, 0, 2, sorted);
    EXPECT_TRUE(sorted);
    EXPECT_EQ(narrow.colWidth(0), platform::ReportGrid::kDefaultColWidth);
    EXPECT_EQ(narrow.column(0).sort, platform::SortNone);
    EXPECT_EQ(narrow.column(1).sort, 7);
    // The flag is still true from the load before, so a false here shows that the load also sets
    // it when the section has no entries.
    LoadGridColumnSettings("Missing", narrow, 0, 2, sorted);
    EXPECT_FALSE(sorted);
}

TEST(GridClipboard, PictureOnTheClipboard) {
    QImage page(40, 20, QImage::Format_RGB32);
    page.fill(Qt::red);
    CopyPictureToClipboard(page);
    const QImage back = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), page.size());
    EXPECT_EQ(back.pixelColor(5, 5), QColor(Qt::red));
}

TEST(ReportPdf, TextsInTheFileAndABoxForAFailedStep) {
    TempFolders folders;
    // One answer is queued, for the box of the failing call at the end; the successful call must
    // not show a box.
    ScopedScriptedUi ui({"Ignore"});
    platform::ReportGrid grid;
    outputtest::FillSampleGrid(grid);
    ReportPrintSettings settings;
    // The grid lives on the stack, so the shared pointer gets a deleter that does nothing; the
    // default one would delete an object that was not allocated with new.
    settings.grid = std::shared_ptr<platform::ReportGrid>(&grid, [](platform::ReportGrid*) {});
    const QString path = folders.inHome("r.pdf");
    // The texts go in as title, creator, author, subject and keywords, the order the pdfinfo lines
    // below are matched against.
    ASSERT_TRUE(CreateReportPdf(settings, path, {"Payees", "Orbisk 1.0", "Ann", "Tarrow Farm", "Note"}));
    EXPECT_TRUE(TempFolders::read(path).startsWith("%PDF-"));
    EXPECT_TRUE(ui->shown().isEmpty());
    const QString pdfinfo = outputtest::Tool("pdfinfo");
    if (!pdfinfo.isEmpty()) {
        QProcess p;
        p.start(pdfinfo, {path});
        p.waitForFinished(60000);
        const QString info = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(info.contains("Payees")) << info.toStdString();
        EXPECT_TRUE(info.contains("Orbisk 1.0")) << info.toStdString();
        // The document information holds all five, as pdfinfo and the viewers read them.
        const QStringList lines = info.split('\n');
        // The first pair spells out its type because the bare braces after it give the compiler
        // nothing to deduce one from.
        for (const auto& [key, value] : {std::pair<QString, QString>{"Author:", "Ann"}, {"Subject:", "Tarrow Farm"},
                                         {"Keywords:", "Note"}, {"Title:", "Payees"}, {"Creator:", "Orbisk 1.0"}}) {
            const auto line = std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(key); });
            ASSERT_NE(line, lines.end()) << key.toStdString() << "\n" << info.toStdString();
            // Cutting off the key and trimming removes the padding pdfinfo puts between a label
            // and its value.
            EXPECT_EQ(line->mid(key.size()).trimmed(), value) << info.toStdString();
        }
    }

    // A plain file stands where the path needs a folder, so the PDF cannot be created whatever
    // rights the user has.
    TempFolders::write(folders.inHome("plain"), "x");
    const QString bad = folders.inHome("plain/r.pdf");
    EXPECT_FALSE(CreateReportPdf(settings, bad, {"Payees", "Orbisk 1.0", "", "", ""}));
    // The list was empty after the first export, so this single box comes from the failed one:
    // "Ignore" ends the call with false and without another try.
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_TRUE(ui->shown()[0].text.startsWith("Error:"));
    EXPECT_TRUE(ui->shown()[0].text.endsWith("\r\nWhile creating PDF for:\r\n" + bad)) << ui->shown()[0].text.toStdString();
    EXPECT_EQ(ui->shown()[0].buttons, (QStringList{"Abort", "Retry", "Ignore"}));
}
