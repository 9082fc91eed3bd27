// The Report Setup/Layout dialog offscreen: Report Setup's OK writes the ten flags, the eighteen "PageSetup" keys
// and the three font sections; Report Layout's OK writes nothing for "only this report", the report's section
// without Move Amounts and Initialize Body Font for "this report"; margin texts in both units and the margin keys;
// the editors' keys and pictures; the tab keys; a user without the group's change right can only cancel.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <QImage>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <cmath>

#include "app/CommonArea.h"
#include "app/IniFiles.h"
#include "app/MainSettingsFile.h"
#include "app/ui/ScreenGeometry.h"
#include "output/PageLayoutSettings.h"
#include "output/ReportSetup.h"
#include "output/ui/FormatCellsDialog.h"
#include "output/ui/ReportFontSample.h"
#include "output/ui/ReportSetupDialog.h"
#include "output/ui/SetupSamplePage.h"
#include "platform/ErrorBox.h"
#include "platform/RichText.h"
#include "report/ReportSettingsFile.h"
#include "report/ReportState.h"
#include "report/ui/HeaderFooterBoxes.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"
#include "users/UserProfiles.h"

namespace {

class ReportSetupDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        GLOBAL.sTitle = QStringLiteral("Orbisk");
        GLOBAL.Rpt.Print = report::PrintOptions();
        GLOBAL.Rpt.EntityBoxText = QStringLiteral("Tarrow");
        GLOBAL.Rpt.ReportNameLabel = QStringLiteral("Income Statement");
        GLOBAL.Rpt.HeaderRtf.clear();
        GLOBAL.Rpt.FooterRtf.clear();
        output::ReportSetupWord = 0;
        output::SetPrinterFontSource([] { return QStringList{"Arial", "Courier New", "Times New Roman"}; });
    }
    void TearDown() override {
        output::SetPrinterFontSource({});
        users::ClearFunctionRights();
        users::SetCurrentUser(QString(), 0);
    }
    // The keys of a section, in file order.
    static QStringList keys(const QString& section, const QString& file) {
        QString buffer;
        app::settings::ReadIniSection(section, buffer, 32767, file);
        QStringList out;
        for (const QString& entry : buffer.split(QChar(0), Qt::SkipEmptyParts)) out << entry.section('=', 0, 0);
        return out;
    }
    QString suite() const { return app::settings::SuiteIniPath(); }
    TempFolders folders;
    ScopedScriptedUi ui;
};

}  // namespace

TEST(MarginTexts, TwipsAndBoxTextsInBothUnits) {
    struct Case {
        long twips;
        int unit;
        const char* text;
    };
    for (const Case& c : {Case{720, 1, "0.5\""}, Case{1440, 1, "1\""}, Case{1728, 1, "1.2\""}, Case{0, 1, "0\""},
                          Case{1440, 2, "2.54cm"}, Case{0, 2, "0cm"}, Case{1440, 0, ""}})
        EXPECT_EQ(output::TwipsToMarginText(c.twips, c.unit), c.text) << c.twips << " " << c.unit;
    EXPECT_EQ(output::MarginTextToTwips("1.2\"", 1), 1728);
    EXPECT_EQ(output::MarginTextToTwips(".8\"", 1), 1152);
    EXPECT_EQ(output::MarginTextToTwips("2.54cm", 2), 1440);  // 567 a centimetre, rounded
    EXPECT_EQ(output::MarginTextToTwips("-0.1", 1), 0);        // below 0 is 0
    EXPECT_EQ(output::MarginTextToTwips("3", 0), 3);           // no unit: twips as typed
}

TEST_F(ReportSetupDialogTest, ReportSetupOkWritesTheTenFlagsTheEighteenPageSetupKeysAndTheFonts) {
    output::ReportSetupWord = 1;  // the time on, every other flag as at start-up
    GLOBAL.Rpt.Print.MoveAmt = 1;
    bool checked = false;
    WhenModal([&](QWidget* modal) {
        auto* d = qobject_cast<ReportSetupDialog*>(modal);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "Report Setup");
        // All reports and saved; the other two choices and the merge button cannot be used.
        EXPECT_TRUE(d->optApplyLayout[2]->isChecked());
        EXPECT_TRUE(d->optApplyMargins[2]->isChecked());
        EXPECT_FALSE(d->optApplyLayout[1]->isEnabled());
        EXPECT_FALSE(d->optApplyMargins[3]->isEnabled());
        EXPECT_FALSE(d->cmdPrint[6]->isEnabled());
        // The Header tab shows the flags and fonts, not the editor.
        d->tabPageSetup->setCurrentIndex(2);
        EXPECT_TRUE(d->fraReportSetup[0]->isVisible());
        EXPECT_FALSE(d->fraReportLayout[0]->isVisible());
        EXPECT_TRUE(d->chkReportSetup[2]->isChecked());
        EXPECT_TRUE(d->chkReportSetup[5]->isChecked());
        EXPECT_FALSE(d->chkReportSetup[1]->isVisibleTo(d));
        EXPECT_EQ(d->lblDefaultFont[1]->text(), ShownFontName("Arial") + ", 11 pt, Bold");
        // Each font's caption shows whole in its box, in the font it names: a long one takes a second line.
        QApplication::processEvents();
        for (int part = 0; part <= 2; ++part) {
            const QLabel* label = d->lblDefaultFont[size_t(part)];
            if (!label->isVisible()) continue;
            const QRect room = label->contentsRect();
            const QRect needed = label->fontMetrics().boundingRect(room, Qt::TextWordWrap | int(label->alignment()),
                                                                   label->text());
            EXPECT_LE(needed.width(), room.width()) << part;
            EXPECT_LE(needed.height(), room.height()) << part << " " << label->text().toStdString();
        }
        d->chkReportSetup[2]->setChecked(false);  // "&Time" cleared
        output::ReportFont footer = output::DefaultReportFont(2);
        footer.name = "Courier New";
        ShowSetupFont(d->lblDefaultFont[2], footer);
        checked = true;
        d->cmdPrint[3]->click();
    });
    output::ShowReportSetup();
    ASSERT_TRUE(checked);
    EXPECT_TRUE(ui->shown().isEmpty());  // no report on screen: nothing to render, no box

    EXPECT_EQ(keys("Page Setup", suite()),
              QStringList({"FormFeed", "Time", "Pause", "PageBreaks", "Date", "Entity", "FootNote", "PreparedBy",
                           "PageNo", "Qualifier"}));
    const QString ini = QString::fromLatin1(TempFolders::read(suite()));
    EXPECT_TRUE(ini.contains("Time= 0\r\n")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("Date= 1\r\n"));
    EXPECT_TRUE(ini.contains("FormFeed= 0\r\n"));  // kept as preset, though not shown
    EXPECT_EQ(output::ReportSetupWord & 1, 0);
    EXPECT_EQ(GLOBAL.ICommon[36] & 1, 0);
    EXPECT_EQ(keys("PageSetup", suite()),
              QStringList({"GridLines", "Border", "WordWrap", "Merged", "MoveAmt", "BodyFont", "Centered",
                           "SmartPrint", "ReduceColWidth", "ChgLandscape", "ReduceFontSize", "Orientation",
                           "MarginUnit", "MarginTop", "MarginLeft", "MarginRight", "MarginBottom", "PaperSize"}));
    EXPECT_EQ(app::settings::ReadSuiteIni("PageSetup", "MoveAmt"), "1");
    EXPECT_EQ(app::settings::ReadSuiteIni("PageSetup", "Orientation"), "0");
    EXPECT_EQ(app::settings::ReadSuiteIni("PageSetup", "MarginUnit"), "Inches");
    EXPECT_EQ(app::settings::ReadSuiteIni("PageSetup", "MarginTop"), "1.2\"");
    EXPECT_EQ(app::settings::ReadSuiteIni("PageSetup", "MarginBottom"), "0.8\"");
    EXPECT_EQ(app::settings::ReadSuiteIni("PageSetup", "PaperSize"), report::PaperSizeName(1));
    const QStringList fontKeys = {"FontName", "FontSize", "FontBold", "FontItalic", "ForeColor", "BackColor"};
    for (const char* section : {"Report Setup", "Header", "Footer"}) EXPECT_EQ(keys(section, suite()), fontKeys);
    EXPECT_EQ(app::settings::ReadSuiteIni("Footer", "FontName"), "Courier New");
    EXPECT_EQ(app::settings::ReadSuiteIni("Header", "FontBold"), "1");
}

TEST_F(ReportSetupDialogTest, ReportLayoutSavesNothingForThisReportOnlyAndTheReportsSectionWithoutTheSuiteKeys) {
    const QString opt = report::ReportSettingsFile();
    TempFolders::write(opt, "[Income Statement]\r\nColSort=0A\r\n");
    TempFolders::write(suite(), "[PageSetup]\r\nOrientation=0\r\n");
    struct Case {
        int choice;
        bool optChanges;
    };
    for (const Case& c : {Case{1, false}, Case{3, true}}) {
        const QByteArray optBefore = TempFolders::read(opt), suiteBefore = TempFolders::read(suite());
        WhenModal([&](QWidget* modal) {
            auto* d = qobject_cast<ReportSetupDialog*>(modal);
            ASSERT_NE(d, nullptr);
            EXPECT_TRUE(d->optApplyLayout[1]->isChecked());  // this report only, not saved, is the default
            EXPECT_TRUE(d->optApplyLayout[3]->isEnabled());
            d->optOrient[1]->setChecked(true);
            d->chkPrint[4]->setChecked(true);
            d->optUnit[2]->setChecked(true);
            d->optApplyLayout[size_t(c.choice)]->setChecked(true);
            d->optApplyMargins[size_t(c.choice)]->setChecked(true);
            d->cmdPrint[3]->click();
        });
        output::ShowReportLayout();
        EXPECT_EQ(GLOBAL.Rpt.Print.Orientation, 1);  // the report takes the layout whatever is saved
        EXPECT_EQ(GLOBAL.Rpt.Print.MarginUnit, 2);
        EXPECT_EQ(TempFolders::read(suite()), suiteBefore) << c.choice;
        EXPECT_EQ(TempFolders::read(opt) != optBefore, c.optChanges) << c.choice;
    }
    const QStringList own = keys("Income Statement", opt);
    EXPECT_EQ(own.size(), 1 + 10 + 6);  // ColSort, the layout without MoveAmt and BodyFont, the margins
    EXPECT_FALSE(own.contains("MoveAmt"));
    EXPECT_FALSE(own.contains("BodyFont"));
    EXPECT_EQ(report::ReadReportSetting("Orientation"), "1");
    EXPECT_EQ(report::ReadReportSetting("MarginUnit"), "Cm");
    EXPECT_EQ(report::ReadReportSetting("MarginTop"), "3.05cm");  // 1.2 inches shown in centimetres
}

TEST_F(ReportSetupDialogTest, MarginBoxesStepConvertAndMoveBetweenThemselves) {
    ReportSetupDialog d("Report Layout");
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.tabPageSetup->setCurrentIndex(1);
    QLineEdit* left = d.txtMargin[1];
    EXPECT_EQ(left->text(), "0\"");
    EXPECT_EQ(d.txtMargin[3]->text(), "1.2\"");
    // "-" on 0 stays 0 and is applied at once.
    left->setFocus();
    QTest::keyClick(left, Qt::Key_Minus, Qt::NoModifier);
    EXPECT_EQ(left->text(), "0\"");
    EXPECT_EQ(d.vp->MarginLeft, 0);
    // "+" adds a tenth; the redraw shows it with its unit.
    QTest::keyClick(left, Qt::Key_Plus, Qt::NoModifier);
    EXPECT_EQ(d.vp->MarginLeft, 144);
    EXPECT_EQ(left->text(), "0.1\"");
    // Typed 0.5 and left: 720 twips; in centimetres 1.27cm.
    left->setText("0.5");
    d.txtMargin[3]->setFocus();
    EXPECT_EQ(d.vp->MarginLeft, 720);
    d.optUnit[2]->setChecked(true);
    EXPECT_EQ(left->text(), "1.27cm");
    // Up and Down between the boxes; Up in Top and Down in Bottom do nothing.
    struct Move {
        int from;
        Qt::Key key;
        int to;
    };
    for (const Move& m : {Move{1, Qt::Key_Down, 4}, Move{4, Qt::Key_Up, 1}, Move{1, Qt::Key_Up, 3},
                          Move{3, Qt::Key_Up, 3}, Move{3, Qt::Key_Down, 1}, Move{2, Qt::Key_Down, 4},
                          Move{4, Qt::Key_Down, 4}}) {
        d.txtMargin[size_t(m.from)]->setFocus();
        QTest::keyClick(d.txtMargin[size_t(m.from)], m.key);
        EXPECT_TRUE(d.txtMargin[size_t(m.to)]->hasFocus()) << m.from << " to " << m.to;
    }
    // Reset to Default: inches, 1.2, 0, 0, 0.8 and the first paper.
    d.cmdPrint[10]->click();
    EXPECT_TRUE(d.optUnit[1]->isChecked());
    EXPECT_EQ(d.vp->MarginTop, 1728);
    EXPECT_EQ(d.vp->MarginBottom, 1152);
    EXPECT_EQ(d.txtMargin[4]->text(), "0.8\"");
    EXPECT_EQ(d.cboPaperSize->currentIndex(), 0);
    d.reject();
}

TEST_F(ReportSetupDialogTest, EditorKeysAndPicturesFormatTheTextAndShowItsState) {
    GLOBAL.Rpt.HeaderRtf = platform::BuildRtfText("Tarrow Farm\\par Annual", platform::RtfFont());
    ReportSetupDialog d("Report Layout");
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.tabPageSetup->setCurrentIndex(2);
    QTextEdit* editor = d.rtfHeaderFooter[0];
    ASSERT_EQ(editor->document()->blockCount(), 2);
    EXPECT_TRUE(d.vp->Header.contains("Tarrow Farm"));
    auto& images = d.ImgTool[0];
    // Ctrl+E centres the paragraph, again makes it left-aligned.
    editor->setFocus();
    editor->moveCursor(QTextCursor::Start);
    QTest::keyClick(editor, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(editor->document()->firstBlock().blockFormat().alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_TRUE(images[4]->isChecked());
    EXPECT_FALSE(images[3]->isChecked());
    EXPECT_TRUE(platform::ParseRtf(d.vp->Header).paragraphs[0].alignment == 1);  // the sample page follows
    // A selection over both paragraphs (centred and left) shows no alignment pressed.
    editor->selectAll();
    for (int i = 3; i <= 5; ++i) EXPECT_FALSE(images[size_t(i)]->isChecked()) << i;
    editor->moveCursor(QTextCursor::Start);
    QTest::keyClick(editor, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(images[3]->isChecked());
    // Bold twice: the picture released and the text not bold.
    editor->selectAll();
    images[0]->click();
    EXPECT_TRUE(images[0]->isChecked());
    EXPECT_EQ(editor->textCursor().charFormat().fontWeight(), QFont::Bold);
    images[0]->click();
    EXPECT_FALSE(images[0]->isChecked());
    EXPECT_NE(editor->textCursor().charFormat().fontWeight(), QFont::Bold);
    // Copy looks pressed for a moment and comes back up; the editor keeps the focus.
    images[7]->click();
    EXPECT_TRUE(images[7]->isChecked());
    QTRY_VERIFY_WITH_TIMEOUT(!images[7]->isChecked(), 2000);
    EXPECT_TRUE(editor->hasFocus());
    // The size list: "14" sets 14, "x" nothing; a font chosen with nothing selected takes the whole text.
    editor->moveCursor(QTextCursor::End);
    d.cboFontSize[0]->setEditText("14");
    d.ApplyEditorFontSize(0);
    EXPECT_EQ(editor->currentCharFormat().fontPointSize(), 14);
    d.cboFontSize[0]->setEditText("x");
    d.ApplyEditorFontSize(0);
    EXPECT_EQ(editor->currentCharFormat().fontPointSize(), 14);
    d.EnsureFontList(0);
    EXPECT_EQ(d.cboFont[0]->count(), 3);
    d.EnsureFontList(1);  // copied from the header's list
    EXPECT_EQ(d.cboFont[1]->count(), 3);
    editor->moveCursor(QTextCursor::End);
    d.cboFont[0]->setCurrentIndex(d.cboFont[0]->findText("Courier New"));
    d.ApplyEditorFontName(0);
    for (const platform::RtfParagraph& p : platform::ParseRtf(report::DocumentToRtf(*editor->document())).paragraphs)
        for (const platform::RtfRun& r : p.runs) EXPECT_EQ(r.fontName, "Courier New");
    d.reject();
}

// The font box shows the whole name of the heading's font, with the font the screen shows it in ("Arial (Liberation
// Sans)"): it was as narrow as its empty list and showed "...ration Sans)".
TEST_F(ReportSetupDialogTest, TheFontBoxShowsTheWholeNameOfTheHeadingsFont) {
    GLOBAL.Rpt.HeaderRtf = platform::BuildRtfText("Tarrow Farm", platform::RtfFont());
    GLOBAL.Rpt.FooterRtf = platform::BuildRtfText("Page", platform::RtfFont());
    ReportSetupDialog d("Report Layout");
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    for (int e : {0, 1}) {
        SCOPED_TRACE(e);
        d.tabPageSetup->setCurrentIndex(2 + e);
        QApplication::processEvents();
        d.rtfHeaderFooter[size_t(e)]->moveCursor(QTextCursor::Start);
        QLineEdit* name = d.cboFont[size_t(e)]->lineEdit();
        ASSERT_NE(name, nullptr);
        ASSERT_TRUE(name->text().startsWith("Arial")) << name->text().toStdString();
        // The line's text area is the box's line less its two margins of 2 pixels.
        EXPECT_GE(name->width() - 4, name->fontMetrics().horizontalAdvance(name->text()))
            << name->text().toStdString() << " in " << name->width();
    }
    d.reject();
}

// Loading the printer's fonts shows its progress in the font label, which then has its caption back; a paper the
// list does not offer falls to the first entry, and that entry's paper is the sample page's.
TEST_F(ReportSetupDialogTest, FontLabelKeepsItsCaptionAndTheFirstPaperReachesTheSamplePage) {
    ReportSetupDialog d("Report Layout");
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    output::PrinterFontCount = 0;  // the printer's fonts not loaded yet
    d.EnsureFontList(0);
    EXPECT_EQ(d.cboFont[0]->count(), 3);
    EXPECT_EQ(d.lblFont[0]->text(), "Header &Font:");
    d.LoadPaperList();
    ASSERT_GT(d.cboPaperSize->count(), 1);
    const int first = report::PaperSizeCode(d.cboPaperSize->itemText(0));
    d.vp->PaperSize = report::PaperSizeCode(d.cboPaperSize->itemText(1));
    ASSERT_NE(d.vp->PaperSize, first);
    d.SelectPaper("No Such Paper");
    EXPECT_EQ(d.cboPaperSize->currentIndex(), 0);
    EXPECT_EQ(d.vp->PaperSize, first);
    d.reject();
}

TEST_F(ReportSetupDialogTest, PageKeysStepTheTabsAroundAndEachTabEnablesOnlyItsOwnFrames) {
    ReportSetupDialog d("Report Layout");
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    EXPECT_TRUE(d.fraOrient->isEnabled());
    EXPECT_FALSE(d.fraMargin->isEnabled());
    d.chkPrint[1]->setFocus();
    QTest::keyClick(d.chkPrint[1], Qt::Key_PageUp);
    EXPECT_EQ(d.tabPageSetup->currentIndex(), 3);  // before Layout: Footer
    EXPECT_FALSE(d.fraOrient->isEnabled());
    EXPECT_TRUE(d.fraReportLayout[1]->isVisible());
    EXPECT_FALSE(d.fraReportSetup[1]->isVisible());
    QTest::keyClick(&d, Qt::Key_PageDown);
    EXPECT_EQ(d.tabPageSetup->currentIndex(), 0);  // after Footer: Layout
    QTest::keyClick(&d, Qt::Key_PageDown, Qt::ShiftModifier);
    EXPECT_EQ(d.tabPageSetup->currentIndex(), 0);  // with Shift nothing
    QTest::keyClick(&d, Qt::Key_PageDown);
    EXPECT_TRUE(d.fraMargin->isEnabled());
    EXPECT_FALSE(d.fraApplyLayout->isEnabled());
    // A click on a margin's label puts the focus in its box.
    QTest::mouseClick(d.lblMargin[4], Qt::LeftButton);
    EXPECT_TRUE(d.txtMargin[4]->hasFocus());
    // The editors' font and size lists step the tabs too.
    d.tabPageSetup->setCurrentIndex(2);
    d.cboFontSize[0]->setFocus();
    QTest::keyClick(d.cboFontSize[0], Qt::Key_PageDown);
    EXPECT_EQ(d.tabPageSetup->currentIndex(), 3);
    d.tabPageSetup->setCurrentIndex(1);
    // System defaults disable the three fitting boxes but keep their values.
    d.optSmartPrint[1]->setChecked(true);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FALSE(d.chkSmartPrint[size_t(i)]->isEnabled());
        EXPECT_TRUE(d.chkSmartPrint[size_t(i)]->isChecked());
    }
    d.reject();
}

TEST_F(ReportSetupDialogTest, WithoutTheGroupsChangeRightOnlyCancelAndHelpAreUsable) {
    GLOBAL.Rpt.CurrentReportGroup = 2;
    users::SetCurrentUser(QStringLiteral("ann"), 1);
    users::SetFunctionDenied(users::CurrentUserChangeColumn(), 302, true);
    ReportSetupDialog d("Report Layout");
    d.show();
    EXPECT_FALSE(d.SetupEditable);
    EXPECT_FALSE(d.cmdPrint[3]->isEnabled());
    EXPECT_TRUE(d.cmdPrint[2]->isEnabled());
    EXPECT_TRUE(d.cmdPrint[1]->isEnabled());
    for (int tab = 0; tab <= 3; ++tab) {
        d.tabPageSetup->setCurrentIndex(tab);
        for (QGroupBox* f : {d.fraOrient, d.fraSmartPrint, d.fraApplyLayout, d.fraMargin, d.fraUnit,
                             d.fraApplyMargins, d.fraReportLayout[0], d.fraReportLayout[1]})
            EXPECT_FALSE(f->isEnabled()) << tab << " " << f->objectName().toStdString();
    }
    EXPECT_TRUE(d.rtfHeaderFooter[0]->isReadOnly());
    EXPECT_NE(d.rtfHeaderFooter[0]->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    // Another group's right does not stand in the way.
    GLOBAL.Rpt.CurrentReportGroup = 1;
    ReportSetupDialog allowed("Report Layout");
    EXPECT_TRUE(allowed.SetupEditable);
    EXPECT_TRUE(allowed.cmdPrint[3]->isEnabled());
    GLOBAL.Rpt.CurrentReportGroup = 0;
}

TEST_F(ReportSetupDialogTest, SmartPrintWithoutItsBoxesAsksAndNoKeepsTheDialogOnTheLayoutTab) {
    ui->addAnswers({"No", "Cancel"});
    WhenModal([&](QWidget* modal) {
        auto* d = qobject_cast<ReportSetupDialog*>(modal);
        ASSERT_NE(d, nullptr);
        for (int i = 1; i <= 3; ++i) d->chkSmartPrint[size_t(i)]->setChecked(false);
        d->optApplyLayout[2]->setChecked(true);
        d->tabPageSetup->setCurrentIndex(3);
        d->cmdPrint[3]->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->tabPageSetup->currentIndex(), 0);
        d->cmdPrint[3]->click();  // Cancel: the same
        EXPECT_TRUE(d->isVisible());
        d->cmdPrint[2]->click();
    });
    output::ShowReportLayout();
    ASSERT_EQ(ui->shown().size(), 2);
    EXPECT_EQ(ui->shown()[0].text,
              "Use Smart Print to fit is selected.\r\nBut none of the items under it.\r\n\r\nContinue without it?");
    EXPECT_FALSE(QFile::exists(suite()));  // nothing written
}

TEST_F(ReportSetupDialogTest, SetFontOpensFormatCellsForThePartAndResetGivesTheDefaultBack) {
    WhenModal([&](QWidget* modal) {
        auto* d = qobject_cast<ReportSetupDialog*>(modal);
        ASSERT_NE(d, nullptr);
        d->tabPageSetup->setCurrentIndex(2);
        WhenModal([](QWidget* inner) {
            auto* cells = qobject_cast<FormatCellsDialog*>(inner);
            ASSERT_NE(cells, nullptr);
            EXPECT_EQ(cells->windowTitle(), "Set Header Font");
            cells->txtSize->setCurrentText("14");
            cells->cmdOK->click();
        });
        d->cmdSetFont[1]->click();
        EXPECT_EQ(d->lblDefaultFont[1]->text(), ShownFontName("Arial") + ", 14 pt, Bold");
        EXPECT_EQ(d->property("tag").toString(), "");  // the hand-off mark is gone
        d->cmdResetFont[0]->click();  // the body's default, nothing written yet
        EXPECT_EQ(d->lblDefaultFont[0]->text(), ShownFontName("Arial") + ", 9 pt, Regular");
        EXPECT_EQ(app::settings::ReadSuiteIni("Header", "FontSize"), "");  // nothing written before OK
        d->cmdPrint[3]->click();
    });
    output::ShowReportSetup();
    EXPECT_EQ(app::settings::ReadSuiteIni("Header", "FontSize"), "14");
}

// The sample page shows the page as it prints: the heading, then plain filler text where the report's lines print
// (never invented figures under the real heading, nor a description of the printer); margins of 0 (the settings'
// default at the sides) are drawn at the quarter inch they print at.
TEST_F(ReportSetupDialogTest, TheSamplePageShowsThePageAsItPrintsAndNoDiagnosticText) {
    GLOBAL.Rpt.HeaderRtf = platform::BuildRtfText("Tarrow Farm", platform::RtfFont());
    ReportSetupDialog d("Report Layout");
    d.show();
    const QStringList texts = d.vp->ShownTexts();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.first(), "Tarrow Farm");
    ASSERT_GT(texts.size(), 2);
    EXPECT_TRUE(texts[1].startsWith("Sample text")) << texts[1].toStdString();
    for (const QString& t : texts) {
        EXPECT_FALSE(t.contains(QRegularExpression("[0-9]\\.[0-9][0-9]"))) << t.toStdString();  // no amounts
        for (const char* word : {"Total", "Cash", "Current", "Prior"}) EXPECT_FALSE(t.contains(QLatin1String(word))) << t.toStdString();
    }
    for (const QString& t : texts)
        for (const char* word : {"device", "driver", "port", "paper is", "preview"})
            EXPECT_FALSE(t.contains(QLatin1String(word), Qt::CaseInsensitive)) << t.toStdString();
    EXPECT_EQ(d.vp->MarginLeft, 0);
    EXPECT_EQ(SetupSamplePage::PrintedMargin(d.vp->MarginLeft), 360);
    EXPECT_EQ(SetupSamplePage::PrintedMargin(1440), 1440);
    // Something is drawn on the page beside the paper: the filler lines.
    const QImage page = d.vp->grab().toImage();
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) dark += qGray(page.pixel(x, y)) < 128;
    EXPECT_GT(dark, 100);
}

// The sample is the report's first page: the footer's page line reads "Page 1", never the placeholder it is kept as.
TEST_F(ReportSetupDialogTest, TheSamplePageNumbersItsPageLine) {
    GLOBAL.Rpt.FooterRtf = platform::BuildRtfText("\\qc  Page %d \\par ", platform::RtfFont());
    ReportSetupDialog d("Report Layout");
    d.show();
    const QStringList texts = d.vp->ShownTexts();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last().trimmed(), "Page 1") << texts.join('|').toStdString();
    for (const QString& t : texts) EXPECT_FALSE(t.contains("%d")) << t.toStdString();
}

// The dialog opens within the screen in both modes. On a screen large enough it is laid out as built, without a
// scroll bar, at the least size of its controls; on one too small for it (800 x 500, as 1600 x 1000 at scale 2) its
// controls scroll and OK, Cancel and Help stay in view.
TEST_F(ReportSetupDialogTest, TheDialogOpensWithinTheScreenWithItsButtonsInView) {
    struct Layout {
        ~Layout() { ScreenGeometry::SetMonitorLayout({}); }
    } restore;
    for (const char* caption : {"Report Layout", "Report Setup"}) {
        SCOPED_TRACE(caption);
        ScreenGeometry::SetMonitorLayout({QRect(0, 0, 1600, 1000)});
        QSize large;
        {
            ReportSetupDialog d(caption);
            d.show();
            QApplication::processEvents();
            EXPECT_EQ(d.findChild<QScrollArea*>("scrFittedContent"), nullptr);
            if (QLatin1String(caption) == QLatin1String("Report Layout")) {  // nothing stored yet
                EXPECT_EQ(d.size(), d.minimumSizeHint());
            }
            EXPECT_TRUE(QRect(0, 0, 1600, 1000).contains(d.frameGeometry()));
            large = d.size();
            d.reject();
        }
        const QRect screen(0, 0, 800, 500);
        ScreenGeometry::SetMonitorLayout({screen});
        ReportSetupDialog d(caption);
        d.show();
        QApplication::processEvents();
        EXPECT_TRUE(screen.contains(QRect(d.pos(), d.size())))
            << d.x() << "," << d.y() << " " << d.width() << "x" << d.height();
        EXPECT_LT(d.height(), large.height());
        auto* area = d.findChild<QScrollArea*>("scrFittedContent");
        ASSERT_NE(area, nullptr);
        EXPECT_TRUE(area->verticalScrollBar()->isVisible());
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
        for (int b : {3, 2, 1}) {
            QPushButton* button = d.cmdPrint[size_t(b)];
            SCOPED_TRACE(button->text().toStdString());
            EXPECT_TRUE(button->isVisible());
            EXPECT_TRUE(d.rect().contains(QRect(button->mapTo(&d, QPoint(0, 0)), button->size())));
            EXPECT_EQ(button->visibleRegion().boundingRect(), button->rect());
        }
        // Scrolled down to the bottom, the tabs at the top come back into view when it takes the focus.
        d.tabPageSetup->setCurrentIndex(0);
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QWidget* low = d.tabPageSetup->tabBar();
        auto inView = [&d, area](QWidget* w) {
            const QRect view(area->viewport()->mapTo(&d, QPoint(0, 0)), area->viewport()->size());
            return view.contains(QRect(w->mapTo(&d, QPoint(0, 0)), w->size()));
        };
        EXPECT_FALSE(inView(low));
        d.activateWindow();
        low->setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(inView(low));
        d.reject();
    }
}

TEST_F(ReportSetupDialogTest, TheSamplePageFollowsOrientationBorderPaperAndTextColour) {
    GLOBAL.Rpt.HeaderRtf = platform::BuildRtfText("Tarrow Farm", platform::RtfFont());
    ReportSetupDialog d("Report Layout");
    d.show();
    SetupSamplePage* vp = d.vp;
    EXPECT_FALSE(vp->isBlank());
    const int portrait = vp->Paragraphs();
    EXPECT_GT(portrait, 0);
    EXPECT_TRUE(d.imgOrient[0]->isVisibleTo(&d));
    EXPECT_FALSE(d.imgOrient[1]->isVisibleTo(&d));
    // Landscape: a wider, lower page holds fewer paragraphs; the picture follows.
    d.optOrient[1]->click();
    EXPECT_EQ(vp->Orientation, 1);
    EXPECT_GT(vp->PageWidth(), vp->PageHeight());
    EXPECT_LT(vp->Paragraphs(), portrait);
    EXPECT_TRUE(d.imgOrient[1]->isVisibleTo(&d));
    // Border and margin guides.
    d.chkPrint[2]->setChecked(true);
    EXPECT_EQ(vp->TableBorder, 7);
    d.chkMargins->setChecked(true);
    EXPECT_TRUE(vp->ShowMargins);
    // Another paper: its code on the page and in the description.
    d.cboPaperSize->setCurrentIndex(d.cboPaperSize->findText(report::PaperSizeName(5)));
    EXPECT_EQ(vp->PaperSize, 5);
    // Text Color on the selection, through the colour chooser.
    d.PickColor = [](QColor& colour) {
        colour = QColor(0xC0, 0, 0);
        return true;
    };
    d.tabPageSetup->setCurrentIndex(2);
    d.rtfHeaderFooter[0]->selectAll();
    d.cmdPrint[7]->click();
    const platform::RtfDocument heading = platform::ParseRtf(vp->Header);
    ASSERT_FALSE(heading.paragraphs.isEmpty());
    ASSERT_FALSE(heading.paragraphs[0].runs.isEmpty());
    EXPECT_EQ(heading.paragraphs[0].runs[0].colour, platform::RgbColour(0xC0, 0, 0));
    // OK in landscape on Legal with a border: the report's settings take them.
    d.cmdPrint[3]->click();
    EXPECT_EQ(GLOBAL.Rpt.Print.Orientation, 1);
    EXPECT_EQ(GLOBAL.Rpt.Print.Border, 1);
    EXPECT_EQ(GLOBAL.Rpt.Print.PaperSize, report::PaperSizeName(5));
    EXPECT_EQ(platform::ParseRtf(GLOBAL.Rpt.HeaderRtf).paragraphs[0].runs[0].colour, platform::RgbColour(0xC0, 0, 0));
}

TEST_F(ReportSetupDialogTest, TheButtonUnderTheMouseIsBoldUntilTheMouseMovesOnToTheBackgroundTabsOrSample) {
    ReportSetupDialog d("Report Setup");
    auto enter = [](QWidget* w) {
        QEnterEvent event(QPointF(2, 2), QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(w, &event);
    };
    auto bold = [](QWidget* w) { return w->font().bold(); };
    enter(d.cmdPrint[3]);
    EXPECT_TRUE(bold(d.cmdPrint[3]));
    // The next button takes the cue from the last one, across the three button arrays.
    enter(d.cmdSetFont[1]);
    EXPECT_TRUE(bold(d.cmdSetFont[1]));
    EXPECT_FALSE(bold(d.cmdPrint[3]));
    enter(d.cmdResetFont[2]);
    EXPECT_TRUE(bold(d.cmdResetFont[2]));
    EXPECT_FALSE(bold(d.cmdSetFont[1]));
    // The background clears it, and so do the tabs and the sample page.
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&d, &move);
    EXPECT_FALSE(bold(d.cmdResetFont[2]));
    for (QWidget* w : {static_cast<QWidget*>(d.tabPageSetup), static_cast<QWidget*>(d.vp)}) {
        enter(d.cmdPrint[2]);
        ASSERT_TRUE(bold(d.cmdPrint[2]));
        enter(w);
        EXPECT_FALSE(bold(d.cmdPrint[2])) << w->objectName().toStdString();
    }
    // Other controls are no hover buttons: the cue stays where it is.
    enter(d.cmdPrint[1]);
    enter(d.chkPrint[1]);
    EXPECT_TRUE(bold(d.cmdPrint[1]));
    EXPECT_FALSE(bold(d.chkPrint[1]));
    d.reject();
}

// A failing step names the step and the dialog and gives the run-time error text with its number and advice;
// Ignore goes on and the dialog closes.
TEST_F(ReportSetupDialogTest, AFailureDuringOkShowsTheRunTimeErrorTextWithItsNumberAndAdvice) {
    ui->addAnswers({"Ignore"});
    const auto render = GLOBAL.Rpt.PrepareReportForPrinter;
    GLOBAL.Rpt.PrepareReportForPrinter = [] { throw platform::RuntimeError(482, QStringLiteral("Printer error")); };
    {
        ReportSetupDialog d("Report Layout");
        d.show();
        d.cmdPrint[3]->click();
        EXPECT_FALSE(d.isVisible());
    }
    GLOBAL.Rpt.PrepareReportForPrinter = render;
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, "Error during OK on Report Layout\r\nPrinter error (Error # 482)\r\n\r\n"
                                   "Check print setup.\r\n\r\n");
    EXPECT_EQ(ui->shown()[0].defaultButton, "Ignore");
}

// The size box shows the size at the cursor, and nothing for a heading without a size of its own (not the
// first size of the list). In a margin box the page keys step the tabs and Ctrl+Alt+P prints the dialog.
TEST_F(ReportSetupDialogTest, SizeBoxShowsNoSizeForAnUnsizedHeadingAndMarginBoxesPassTheDialogsKeys) {
    GLOBAL.Rpt.FooterRtf = platform::BuildRtfText("Page footing", platform::RtfFont());
    ReportSetupDialog d("Report Layout");
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    EXPECT_EQ(d.cboFontSize[0]->currentText(), "");
    EXPECT_EQ(d.cboFontSize[0]->count(), 17);
    EXPECT_EQ(d.cboFontSize[1]->currentText(),
              QString::number(std::lround(d.rtfHeaderFooter[1]->currentCharFormat().fontPointSize())));
    EXPECT_NE(d.cboFontSize[1]->currentText(), "");

    d.tabPageSetup->setCurrentIndex(1);
    QLineEdit* top = d.txtMargin[3];
    top->setFocus();
    const QString before = top->text();
    const QString pdf = folders.inHome(QStringLiteral("setup.pdf"));
    ui->setPrintFile(pdf);
    QTest::keyClick(top, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    EXPECT_EQ(top->text(), before);
    d.tabPageSetup->setCurrentIndex(1);
    top->setFocus();
    QTest::keyClick(top, Qt::Key_PageDown);
    EXPECT_EQ(d.tabPageSetup->currentIndex(), 2);
    d.reject();
}
