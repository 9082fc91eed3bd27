// The Print dialog over a real report: an income statement of the sample books printed through scripted clicks
// into the print file (a page range in two copies), the page-count question with its Yes and No, page numbers and
// copies out of range, the selection print that gives the screen back its heights and widths, the copies'
// progress texts, and the printer list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QProcess>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QTabWidget>
#include <QRegularExpression>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/Progress.h"
#include "app/MainSettingsFile.h"
#include "app/Startup.h"
#include "generator/ProgramFolder.h"
#include "output/OutputTools.h"
#include "output/gui/RenderedDocument.h"
#include "output/ReportSetup.h"
#include "output/ui/DocumentPrinting.h"
#include "output/ui/ReportPrintDialog.h"
#include "output/ui/ReportSetupDialog.h"
#include "platform/ErrorBox.h"
#include "platform/ReportGrid.h"
#include "platform/RichText.h"
#include "platform/ui/ReportGridView.h"
#include "platform/ui/ScriptedActions.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/SavedReportFiles.h"
#include "report/ui/ReportSelectionDialog.h"
#include "report/ui/ReportWindow.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

namespace {

class ReportPrint : public testing::Test {
protected:
    void SetUp() override {
        books::SetUpProgramFolder(folders.home(), folders.windows(), true);
        InitCommonArea();
        report::run::SetLastLoadedEntity(0);
        GLOBAL.sTitle = QStringLiteral("Orbisk");
        app::startup::LoadDateRangeSettings();
        report::RegisterBuiltInEngines();
        window = ReportWindow::create();
        dialog = ReportSelectionDialog::load();
        dialog->optEntityFamily[2]->setFocus();
        dialog->optEntityFamily[2]->setChecked(true);
        dialog->cboEntityFamily[2]->setCurrentIndex(dialog->cboEntityFamily[2]->findText("Hollis & Mae Tarrow"));
        dialog->EntityFamilyItemClicked(2);
        out = folders.inHome("printed.pdf");
        ui->setPrintFile(out);
    }
    void TearDown() override {
        ReportSelectionDialog::unload();
        delete window;
        for (int g = 1; g <= 12; ++g) {
            report::RegisterEngine(g, {});
            report::RegisterReportNames(g, {});
        }
    }
    // The income statement of 2008 on screen.
    void runIncomeStatement() {
        auto& w = GLOBAL.ICommon;
        w[107] = 12;
        w[108] = w[109] = 2008;
        dialog->SetGroup(1);
        const auto found = dialog->lstRepSel->findItems("Income Statement", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        dialog->lstRepSel->setCurrentItem(found.first());
        dialog->cmdRptSel_Click(12);
        ASSERT_TRUE(ui->shown().isEmpty()) << ui->shown().first().text.toStdString();
        ASSERT_GT(report::Grid().rows(), 5);
    }
    // A document of the given number of pages: the report's grid with enough lines.
    void renderPages(int pages) {
        auto& g = report::Grid();
        g.clear(2, 3);
        g.setFixedRows(1);
        g.setFixedCols(1);
        g.setText(0, 1, "Account");
        g.setText(0, 2, "Amount");
        output::RenderedDocument& doc = output::ReportDocument();
        for (int rows = 2;; rows += 5) {
            g.setRows(rows);
            for (int r = 1; r < rows; ++r) g.setText(r, 1, QStringLiteral("Line %1").arg(r));
            doc.StartDoc();
            doc.RenderControl(g, false, false);
            doc.EndDoc();
            if (doc.PageCount() >= pages) break;
        }
        ASSERT_EQ(doc.PageCount(), pages);
    }
    QStringList pdfPages() {
        const QString pdftotext = outputtest::Tool("pdftotext");
        if (pdftotext.isEmpty()) return {};
        return outputtest::PdfText(pdftotext, out).split('\f', Qt::SkipEmptyParts);
    }

    TempFolders folders;
    ScopedScriptedUi ui;
    ReportWindow* window = nullptr;
    ReportSelectionDialog* dialog = nullptr;
    QString out;
};

}  // namespace

TEST_F(ReportPrint, ScriptedPageOneInTwoCopiesPrintsTwoEqualPages) {
    runIncomeStatement();
    platform::StartScriptedActions(QStringLiteral(
        "waitfor frmReportPrint\n"
        "click optPrintWhat2\n"
        "focus txtPages2\n"
        "key txtPages2 End\n"
        "key txtPages2 Backspace\n"
        "key txtPages2 Backspace\n"
        "key txtPages2 1 1\n"
        "click optCopies2\n"
        "click cmdPrint3\n"));
    window->mnuFilePrint->trigger();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_TRUE(TempFolders::read(out).startsWith("%PDF-"));
    const QString pdftotext = outputtest::Tool("pdftotext");
    REQUIRE_TOOL(pdftotext, "pdftotext");
    const QStringList pages = pdfPages();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0], pages[1]);
    EXPECT_TRUE(pages[0].contains("Income")) << pages[0].toStdString();
    EXPECT_TRUE(ui->shown().isEmpty());
}

// The heading typed in Report Layout's editor, bold and centred with the editor's keys, prints bold and centred
// and comes back from the saved report file as it was typed.
TEST_F(ReportPrint, ABoldCentredHeadingTypedInTheLayoutEditorPrintsSoAndSurvivesTheReportFile) {
    runIncomeStatement();
    WhenModal([](QWidget* modal) {
        auto* d = qobject_cast<ReportSetupDialog*>(modal);
        ASSERT_NE(d, nullptr);
        d->activateWindow();  // the keys go to the dialog, not to the report window's shortcuts
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        d->tabPageSetup->setCurrentIndex(2);
        QTextEdit* editor = d->rtfHeaderFooter[0];
        editor->setFocus();
        editor->clear();  // the report's own heading (bold and centred already) gone, with its format
        editor->setCurrentCharFormat(QTextCharFormat());
        QTest::keyClicks(editor, "Quarterly Review");
        EXPECT_FALSE(d->ImgTool[0][0]->isChecked());
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_B, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_E, Qt::ControlModifier);
        EXPECT_TRUE(editor->textCursor().hasSelection());
        EXPECT_EQ(editor->textCursor().charFormat().fontWeight(), QFont::Bold);
        EXPECT_TRUE(d->ImgTool[0][4]->isChecked());
        EXPECT_TRUE(editor->document()->firstBlock().blockFormat().alignment() & Qt::AlignHCenter);
        d->cmdPrint[3]->click();
    });
    window->mnuFormatLayout->trigger();
    auto heading = [] {
        const platform::RtfDocument doc = platform::ParseRtf(GLOBAL.Rpt.HeaderRtf);
        EXPECT_EQ(doc.plainText(), "Quarterly Review");
        EXPECT_FALSE(doc.paragraphs.isEmpty());
        if (doc.paragraphs.isEmpty()) return;
        EXPECT_EQ(doc.paragraphs[0].alignment, 1);
        for (const platform::RtfRun& run : doc.paragraphs[0].runs) EXPECT_TRUE(run.bold) << run.text.toStdString();
    };
    heading();
    EXPECT_EQ(window->rtfHeadFooter[0]->toPlainText(), "Quarterly Review");

    platform::StartScriptedActions(QStringLiteral("waitfor frmReportPrint\nclick cmdPrint3\n"));
    window->mnuFilePrint->trigger();
    ASSERT_TRUE(TempFolders::read(out).startsWith("%PDF-"));
    const QString pdftohtml = outputtest::Tool("pdftohtml");
    REQUIRE_TOOL(pdftohtml, "pdftohtml");
    QProcess p;
    p.start(pdftohtml, {"-xml", "-i", "-zoom", "1", "-f", "1", "-l", "1", "-stdout", out});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString xml = QString::fromUtf8(p.readAllStandardOutput());
    const auto pageWidth = QRegularExpression(R"re(<page [^>]*width="(\d+)")re").match(xml);
    ASSERT_TRUE(pageWidth.hasMatch()) << xml.left(400).toStdString();
    // The heading as one bold text, its middle at the middle of the page (the side margins are equal).
    const auto text = QRegularExpression(R"re(<text [^>]*left="(\d+)" width="(\d+)"[^>]*><b>Quarterly Review</b></text>)re")
                          .match(xml);
    ASSERT_TRUE(text.hasMatch()) << xml.left(2000).toStdString();
    const double middle = text.captured(1).toDouble() + text.captured(2).toDouble() / 2;
    EXPECT_NEAR(middle, pageWidth.captured(1).toDouble() / 2, 6);

    ui->addAnswers({"file:" + folders.inHome("quarterly")});
    window->mnuFileSave->trigger();
    const QString saved = folders.inHome("quarterly.qor");
    ASSERT_TRUE(QFile::exists(saved));
    GLOBAL.Rpt.HeaderRtf.clear();
    report::LoadReportFile(saved);
    heading();
}

// Report Setup from the selection dialog, played by a script: the Header tab by Page Down, "&Time" ticked, OK.
TEST_F(ReportPrint, ScriptedReportSetupTicksTheTimeAndSavesForAllReports) {
    output::ReportSetupWord = 0;
    platform::StartScriptedActions(QStringLiteral(
        "waitfor frmRepSetup\n"
        "key tabPageSetup PgDown\n"
        "key tabPageSetup PgDown\n"
        "click chkReportSetup_2\n"
        "click cmdPrint_3\n"));
    dialog->cmdRptSel[5]->click();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(app::settings::ReadSuiteIni("Page Setup", "Time").trimmed(), "1");
    EXPECT_EQ(app::settings::ReadSuiteIni("PageSetup", "MarginTop"), "1.2\"");
    EXPECT_EQ(output::ReportSetupWord & 1, 1);
    EXPECT_TRUE(ui->shown().isEmpty());
}

// Printing shows its pages in a progress window; its Cancel stops the job after the pages printed so far.
TEST_F(ReportPrint, TheProgressWindowFollowsThePagesAndItsCancelStopsTheJob) {
    runIncomeStatement();
    QStringList texts, captions;
    GLOBAL.Rpt.StatusTextChanged = [&](const QString& text) {
        if (!text.startsWith("Printing page")) return;  // the command's own status texts
        texts << text;
        auto* progress = dynamic_cast<platform::RecordedProgressWindow*>(app::CurrentProgressWindow());
        if (!progress) return;
        captions << progress->caption();
        if (text.contains("Copy 2")) progress->cancel();
    };
    platform::StartScriptedActions(QStringLiteral(
        "waitfor frmReportPrint\n"
        "click optPrintWhat2\n"
        "focus txtPages2\n"
        "key txtPages2 End\n"
        "key txtPages2 Backspace\n"
        "key txtPages2 Backspace\n"
        "key txtPages2 1 1\n"
        "click optCopies2\n"
        "click cmdPrint3\n"));
    window->mnuFilePrint->trigger();
    GLOBAL.Rpt.StatusTextChanged = {};
    EXPECT_EQ(texts, QStringList({"Printing page 1     Copy 1 of  2", "Printing page 1     Copy 2 of  2"}));
    EXPECT_EQ(captions, QStringList({"Printing", "Printing"}));
    EXPECT_EQ(app::CurrentProgressWindow(), nullptr);
    const QString pdftotext = outputtest::Tool("pdftotext");
    REQUIRE_TOOL(pdftotext, "pdftotext");
    EXPECT_EQ(pdfPages().size(), 1);  // the second copy was cancelled
}

TEST_F(ReportPrint, FromBeyondTheCountIsAskedFirstAndYesPrintsTheLastPageAlone) {
    renderPages(3);
    output::ReportPrintDialog print(output::ReportDocument(), report::Grid(), {});
    EXPECT_EQ(print.lblPages->text(), "3 Pages");
    ASSERT_EQ(print.cboDevice->count(), 1);
    EXPECT_EQ(print.cboDevice->itemText(0), out);

    // No: nothing printed, the focus back in From.
    print.show();
    print.optPrintWhat[2]->setChecked(true);
    print.txtPages[1]->setText("5");
    print.txtPages[2]->setText("2");
    ui->addAnswers({"No"});
    EXPECT_FALSE(print.PrintReportPages());
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, "From page (5) is greater than the number of pages(3)\r\n\r\nUse number of pages?");
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_TRUE(print.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return print.focusWidget() == print.txtPages[1]; }, 2000));

    // Yes: From becomes 3, To (2) follows it, page 3 alone.
    ui->addAnswers({"Yes"});
    EXPECT_TRUE(print.PrintReportPages());
    EXPECT_EQ(print.txtPages[1]->text(), "3");
    EXPECT_FALSE(print.isVisible());
    const QString pdftotext = outputtest::Tool("pdftotext");
    REQUIRE_TOOL(pdftotext, "pdftotext");
    const QStringList pages = pdfPages();
    ASSERT_EQ(pages.size(), 1);
    const int lastLine = report::Grid().rows() - 1;
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Line %1\n").arg(lastLine)));
    EXPECT_FALSE(pages[0].contains("Line 1\n"));
}

TEST_F(ReportPrint, PagesAndCopiesOutOfRangeAreKeptInRange) {
    renderPages(2);
    const QString pdftotext = outputtest::Tool("pdftotext");
    const struct {
        const char *from, *to, *copies;
        int pages;
    } cases[] = {
        {"0", "1", "1", 1},    // page 0 is page 1
        {"-3", "0", "1", 1},
        {"1", "2", "0", 2},    // no copies is one copy
        {"2", "2", "abc", 1},
        {"1", "1", "3", 3},
    };
    for (const auto& c : cases) {
        QFile::remove(out);
        output::ReportPrintDialog print(output::ReportDocument(), report::Grid(), {});
        print.optPrintWhat[2]->setChecked(true);
        print.txtPages[1]->setText(c.from);
        print.txtPages[2]->setText(c.to);
        print.txtCopies->setText(c.copies);
        EXPECT_TRUE(print.PrintReportPages()) << c.from << c.to << c.copies;
        if (pdftotext.isEmpty()) continue;
        EXPECT_EQ(pdfPages().size(), c.pages) << c.from << " " << c.to << " " << c.copies;
    }
    EXPECT_TRUE(ui->shown().isEmpty());
    // Typing 4 copies leaves every copies option unchosen; 2 chooses its own.
    output::ReportPrintDialog print(output::ReportDocument(), report::Grid(), {});
    print.txtCopies->setText("4");
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(print.optCopies[i]->isChecked()) << i;
    print.txtCopies->setText("2");
    EXPECT_TRUE(print.optCopies[2]->isChecked());
    // A click on the picture of three sheets asks for three copies, as its option does.
    QTest::mouseClick(print.imgCopies[3], Qt::LeftButton);
    EXPECT_EQ(print.txtCopies->text(), "3");
    EXPECT_TRUE(print.optCopies[3]->isChecked());
    // Up and Down move between the page boxes; Alt+Up steps the number and chooses "Pag&e(s)".
    print.show();
    print.activateWindow();
    print.optPrintWhat[1]->setChecked(true);
    print.txtPages[1]->setFocus();
    PressKey(print.txtPages[1], Qt::Key_Down, "");
    EXPECT_EQ(print.focusWidget(), print.txtPages[2]);
    PressKey(print.txtPages[2], Qt::Key_Up, "");
    EXPECT_EQ(print.focusWidget(), print.txtPages[1]);
    print.optPrintWhat[1]->setChecked(true);
    print.txtPages[1]->setText("1");
    PressKey(print.txtPages[1], Qt::Key_Up, "", Qt::AltModifier);
    EXPECT_EQ(print.txtPages[1]->text(), "2");
    EXPECT_TRUE(print.optPrintWhat[2]->isChecked());
    // The number boxes' step keys: "+" and Alt+Up raise, "-" and Alt+Down lower, never below one; the copies
    // options and the page spinner follow.
    PressKey(print.txtPages[1], Qt::Key_Minus, "-");
    PressKey(print.txtPages[1], Qt::Key_Underscore, "_");
    EXPECT_EQ(print.txtPages[1]->text(), "1");
    EXPECT_EQ(print.vsbPages[1]->value(), -1);
    PressKey(print.txtPages[1], Qt::Key_Plus, "+");
    EXPECT_EQ(print.txtPages[1]->text(), "2");
    EXPECT_EQ(print.vsbPages[1]->value(), -2);
    print.txtCopies->setText("1");
    PressKey(print.txtCopies, Qt::Key_Down, "", Qt::AltModifier);
    EXPECT_EQ(print.txtCopies->text(), "1");
    PressKey(print.txtCopies, Qt::Key_Plus, "+");
    PressKey(print.txtCopies, Qt::Key_Up, "", Qt::AltModifier);
    EXPECT_EQ(print.txtCopies->text(), "3");
    EXPECT_TRUE(print.optCopies[3]->isChecked());
    PressKey(print.txtCopies, Qt::Key_Minus, "-");
    EXPECT_EQ(print.txtCopies->text(), "2");
    // Ctrl+Alt+P on an option prints the dialog's picture.
    QFile::remove(out);
    PressKey(print.optPrintWhat[1], Qt::Key_P, "", Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(TempFolders::read(out).startsWith("%PDF"));
    // Cancel keeps the dialog's place: the next one opens there.
    print.move(140, 60);
    print.cmdPrint[2]->click();
    output::ReportPrintDialog again(output::ReportDocument(), report::Grid(), {});
    EXPECT_EQ(again.pos(), QPoint(140, 60));
    EXPECT_EQ(output::CopyProgressText(1, 1), "Printing page %d");
    EXPECT_EQ(output::CopyProgressText(1, 2), "Printing page %d     Copy 1 of  2");
}

TEST_F(ReportPrint, PageSpinnersStepFromTheShownPagesAndTheCuesShowOnFramesLabelsAndButtons) {
    renderPages(3);
    output::ReportPrintDialog print(output::ReportDocument(), report::Grid(), {});
    // At load "To" shows the page count and its spinner stands there: one click down gives the page before it.
    EXPECT_EQ(print.txtPages[2]->text(), "3");
    EXPECT_EQ(print.vsbPages[1]->value(), -1);
    EXPECT_EQ(print.vsbPages[2]->value(), -3);
    print.vsbPages[2]->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(print.txtPages[2]->text(), "2");
    EXPECT_TRUE(print.optPrintWhat[2]->isChecked());
    // "Use number of pages?" puts the count into the box, and the spinner follows.
    print.txtPages[2]->setText("7");
    ui->addAnswers({"Yes"});
    EXPECT_TRUE(print.PrintReportPages());
    EXPECT_EQ(print.txtPages[2]->text(), "3");
    EXPECT_EQ(print.vsbPages[2]->value(), -3);
    print.vsbPages[2]->triggerAction(QAbstractSlider::SliderSingleStepSub);  // up stays at the last page
    EXPECT_EQ(print.txtPages[2]->text(), "3");

    // A fixed dialog: it keeps the size its controls need.
    print.show();
    print.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&print));
    EXPECT_EQ(print.minimumSize(), print.maximumSize());

    // The page box with the focus makes its label and the "Print Range" frame bold.
    const bool cueWas = GLOBAL.FocusCueOn;
    GLOBAL.FocusCueOn = true;
    auto* frame = print.findChild<QGroupBox*>("fraPrintWhat");
    QLabel* fromLabel = nullptr;
    for (QLabel* label : print.findChildren<QLabel*>())
        if (label->buddy() == print.txtPages[1]) fromLabel = label;
    ASSERT_TRUE(frame && fromLabel);
    print.txtPages[1]->setFocus();
    EXPECT_TRUE(frame->font().bold());
    EXPECT_TRUE(fromLabel->font().bold());
    print.txtCopies->setFocus();
    EXPECT_FALSE(frame->font().bold());
    EXPECT_FALSE(fromLabel->font().bold());
    // The command buttons show the cue on focus even with the program's cue off; other controls do not.
    GLOBAL.FocusCueOn = false;
    print.cmdPrint[4]->setFocus();
    EXPECT_TRUE(print.cmdPrint[4]->font().bold());
    print.optPrintWhat[1]->setFocus();
    EXPECT_FALSE(print.cmdPrint[4]->font().bold());
    EXPECT_FALSE(print.optPrintWhat[1]->font().bold());
    GLOBAL.FocusCueOn = cueWas;
}

TEST_F(ReportPrint, SelectionPrintsOnlyItsCellsAndGivesEveryHeightAndWidthBack) {
    runIncomeStatement();
    auto& g = report::Grid();
    ASSERT_GT(g.rows(), 12);
    ASSERT_GE(g.cols(), 3);
    g.setRowHidden(4, true);
    g.setRowHeight(6, 600);
    std::vector<int> heights, widths;
    for (int r = 0; r < g.rows(); ++r) heights.push_back(g.row(r).height);
    for (int c = 0; c < g.cols(); ++c) widths.push_back(g.column(c).width);
    const QString inside = g.text(10, 1).trimmed(), outside = g.text(3, 1).trimmed();
    ASSERT_FALSE(inside.isEmpty());
    ASSERT_FALSE(outside.isEmpty());

    const struct {
        bool fails;
    } cases[] = {{false}, {true}};
    for (const auto& c : cases) {
        QFile::remove(out);
        g.select(10, 1, 12, 2);
        auto render = [&] {
            if (c.fails) throw platform::RuntimeError(482, "Printer error");
            if (GLOBAL.Rpt.PrepareReportForPrinter) GLOBAL.Rpt.PrepareReportForPrinter();
        };
        output::ReportPrintDialog print(output::ReportDocument(), g, render);
        print.show();
        EXPECT_TRUE(print.optPrintWhat[3]->isEnabled());
        print.optPrintWhat[3]->setChecked(true);
        if (c.fails) {
            EXPECT_THROW(print.PrintReportPages(), platform::RuntimeError);
        } else {
            EXPECT_TRUE(print.PrintReportPages());
            const QString pdftotext = outputtest::Tool("pdftotext");
            if (!pdftotext.isEmpty()) {
                const QString text = pdfPages().join('\f');
                EXPECT_TRUE(text.contains(inside)) << text.toStdString();
                EXPECT_FALSE(text.contains(outside + "\n")) << text.toStdString();
            }
            // The document (the preview's too) is laid out from the whole grid again: "&All" from the same dialog
            // prints every row.
            QFile::remove(out);
            print.optPrintWhat[1]->setChecked(true);
            EXPECT_TRUE(print.PrintReportPages());
            if (!pdftotext.isEmpty()) {
                const QString text = pdfPages().join('\f');
                EXPECT_TRUE(text.contains(outside)) << text.toStdString();
            }
        }
        for (int r = 0; r < g.rows(); ++r) EXPECT_EQ(g.row(r).height, heights[r]) << r << c.fails;
        for (int col = 0; col < g.cols(); ++col) EXPECT_EQ(g.column(col).width, widths[col]) << col << c.fails;
        EXPECT_TRUE(g.rowHidden(4));
    }
    // One cell selected: "Se&lection" greyed, and "&All" chosen in its place.
    g.setCurrentCell(10, 1);
    output::ReportPrintDialog print(output::ReportDocument(), g, {});
    print.optPrintWhat[3]->setChecked(true);
    print.show();
    EXPECT_FALSE(print.optPrintWhat[3]->isEnabled());
    EXPECT_TRUE(print.optPrintWhat[1]->isChecked());
}

// A block of 3 rows x 2 columns selected on the screen (by a drag, by shift+click, by keys): File | Print... and
// Ctrl+P offer "Se&lection" and print those cells alone, and the screen keeps the block selected.
TEST_F(ReportPrint, TheSelectionOnTheScreenIsTheSelectionThatPrints) {
    runIncomeStatement();
    auto& g = report::Grid();
    platform::ReportGridView* view = window->faReport;
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QApplication::processEvents();
    const auto centre = [&](int row, int col) {
        return view->visualRect(view->gridModel()->index(view->gridModel()->modelRow(row), col)).center();
    };
    const QString inside = g.text(10, 1).trimmed(), outside = g.text(3, 1).trimmed();
    ASSERT_FALSE(inside.isEmpty());
    ASSERT_FALSE(outside.isEmpty());
    ASSERT_NE(inside, outside);
    enum class Way { Drag, ShiftClick, Keys };
    for (const Way way : {Way::Drag, Way::ShiftClick, Way::Keys}) {
        for (const bool byKey : {false, true}) {
            SCOPED_TRACE(testing::Message() << int(way) << (byKey ? " Ctrl+P" : " File | Print..."));
            QFile::remove(out);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre(10, 1));
            if (way == Way::Drag) {
                QTest::mousePress(view->viewport(), Qt::LeftButton, {}, centre(10, 1));
                QMouseEvent move(QEvent::MouseMove, centre(12, 2), view->viewport()->mapToGlobal(centre(12, 2)),
                                 Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(view->viewport(), &move);
                QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, centre(12, 2));
            } else if (way == Way::ShiftClick) {
                QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(12, 2));
            } else {
                view->setFocus();
                QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
                QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
                QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
            }
            ASSERT_EQ(view->selectionModel()->selectedIndexes().size(), 6);
            bool offered = false;
            WhenModal([&offered](QWidget* modal) {
                auto* print = qobject_cast<output::ReportPrintDialog*>(modal);
                ASSERT_NE(print, nullptr);
                offered = print->optPrintWhat[3]->isEnabled();
                print->optPrintWhat[3]->setChecked(true);
                print->cmdPrint[3]->click();
            });
            if (byKey) {
                window->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(window));
                QTest::keyClick(view, Qt::Key_P, Qt::ControlModifier);  // the menu command's shortcut
            }
            else {
                window->mnuFilePrint->trigger();
            }
            QApplication::processEvents();
            EXPECT_TRUE(offered);
            EXPECT_EQ(view->selectionModel()->selectedIndexes().size(), 6);
            EXPECT_EQ(std::min(g.currentRow(), g.rowSel()), 10);
            EXPECT_EQ(std::max(g.currentRow(), g.rowSel()), 12);
            ASSERT_TRUE(TempFolders::read(out).startsWith("%PDF-"));
            const QString pdftotext = outputtest::Tool("pdftotext");
            if (!pdftotext.isEmpty()) {
                const QString text = pdfPages().join('\f');
                EXPECT_TRUE(text.contains(inside)) << text.toStdString();
                EXPECT_FALSE(text.contains(outside + "\n")) << text.toStdString();
            }
        }
    }
}

TEST_F(ReportPrint, WithoutAPrintFileTheListIsTheSystemsPrinters) {
    ui->setPrintFile(QString());
    QStringList system = QPrinterInfo::availablePrinterNames();
    system.removeAll("Rendering Subsystem");
    EXPECT_EQ(output::PrinterDevices(), system);
    renderPages(1);
    const int waitCalls = ui->waitCursorCalls();
    output::ReportPrintDialog print(output::ReportDocument(), report::Grid(), {});
    // The hourglass shows while the printers are listed, and is gone once they are.
    EXPECT_GT(ui->waitCursorCalls(), waitCalls);
    EXPECT_FALSE(ui->waitCursorOn());
    // The system's printers and the PDF file: Print is there on a machine without a printer too.
    EXPECT_EQ(print.cboDevice->itemText(print.cboDevice->count() - 1), output::kPrintToFile);
    EXPECT_TRUE(print.cmdPrint[3]->isEnabled());
    if (system.isEmpty()) EXPECT_EQ(print.lblPrinter->text(), "No printer setup.\nAdd a printer.");
    else EXPECT_TRUE(print.lblPrinter->text().isEmpty());
}

// The printer list starts on the system's default printer when the document names none (a report's document names
// none until the user chooses one), keeps the one the document names, and falls back to the default when the named
// one is gone. The system's printers come from a list of the test's own, so that the choice shows on a machine
// without printers too.
TEST_F(ReportPrint, TheListStartsOnTheDefaultPrinterUnlessTheDocumentNamesOne) {
    ui->setPrintFile(QString());
    renderPages(1);
    output::RenderedDocument& doc = output::ReportDocument();
    const struct {
        QStringList system;
        QString defaultName;
        QString named;     // the document's device
        QStringList list;  // the list offered
        QString chosen;    // its selection, and the document's device after the load
    } cases[] = {
        {{"A", "B"}, "B", "", {"A", "B"}, "B"},
        {{"A", "B"}, "B", "A", {"A", "B"}, "A"},
        {{"A", "B"}, "B", "Gone", {"A", "B"}, "B"},
        {{"A", "B"}, "", "", {"A", "B"}, "A"},  // no default: the first
        {{"Rendering Subsystem", "A", "B"}, "Rendering Subsystem", "", {"A", "B"}, "A"},
    };
    for (const auto& c : cases) {
        const output::PrinterSource previous = output::SetPrinterSource([&c] {
            return output::SystemPrinters{c.system, c.defaultName};
        });
        doc.Device = c.named;
        {
            output::ReportPrintDialog print(doc, report::Grid(), {});
            QStringList offered;
            for (int i = 0; i < print.cboDevice->count(); ++i) offered << print.cboDevice->itemText(i);
            EXPECT_EQ(offered, c.list + QStringList{output::kPrintToFile}) << c.named.toStdString();
            EXPECT_EQ(print.cboDevice->currentText(), c.chosen) << c.named.toStdString();
            EXPECT_EQ(doc.Device, c.chosen) << c.named.toStdString();
            EXPECT_TRUE(print.cmdPrint[3]->isEnabled());
        }
        output::SetPrinterSource(previous);
    }
    // No printer at all: the dialog says so and offers the PDF file; Print asks for the file and writes it (no file
    // chosen: nothing printed, the dialog stays).
    const output::PrinterSource previous = output::SetPrinterSource([] { return output::SystemPrinters{}; });
    doc.Device.clear();
    {
        output::ReportPrintDialog print(doc, report::Grid(), {});
        EXPECT_EQ(print.cboDevice->count(), 1);
        EXPECT_EQ(print.cboDevice->currentText(), output::kPrintToFile);
        EXPECT_EQ(print.lblPrinter->text(), "No printer setup.\nAdd a printer.");
        EXPECT_TRUE(print.cmdPrint[3]->isEnabled());
        ui->addAnswers({"Cancel"});
        EXPECT_FALSE(print.PrintReportPages());
        const QString pdf = folders.inHome("printed report.pdf");
        ui->addAnswers({"file:" + pdf});
        EXPECT_TRUE(print.PrintReportPages());
        EXPECT_TRUE(QFile::exists(pdf));
        EXPECT_TRUE(TempFolders::read(pdf).startsWith("%PDF-"));
    }
    output::SetPrinterSource(previous);
    doc.Device.clear();
}

TEST_F(ReportPrint, CancelledPrinterSetupChangesNothing) {
    renderPages(1);
    output::RenderedDocument& doc = output::ReportDocument();
    doc.Device = "Office";
    doc.Orientation = 1;
    doc.MarginLeft = 1000;
    WhenModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    EXPECT_TRUE(output::ShowPrinterSetup(doc, window));
    EXPECT_EQ(doc.Device, "Office");
    EXPECT_EQ(doc.Orientation, 1);
    EXPECT_EQ(doc.MarginLeft, 1000);
}
