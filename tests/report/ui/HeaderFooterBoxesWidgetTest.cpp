// The header and footer boxes of the report window, offscreen: the heading they show, the keys and the pop-up menu
// that edit them, the toolbar's formatting buttons when a box had the focus, the edits going back into the
// report's heading, and the grid moving with the header box.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolBar>

#include "app/CommonArea.h"
#include "platform/RichText.h"
#include "platform/ui/ReportGridView.h"
#include "report/ReportHeading.h"
#include "report/ui/HeaderFooterBoxes.h"
#include "report/ui/ReportWindow.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

namespace {

class HeaderFooterBoxes : public testing::Test {
protected:
    void SetUp() override {
        TempFolders::write(folders.inWindows("QXWIN.INI"), "[Report]\r\nHeader=1\r\nFooter=1\r\n");
        window = std::make_unique<ReportWindow>();
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
        report::SetHeaderRtf(report::WrapHeadFootRtf(1, "\\qc Alder Books\\par \\qc Income Statement\\par "));
        report::SetFooterRtf(report::WrapHeadFootRtf(2, "\\qc  Page %d \\par "));
        QApplication::processEvents();
    }
    void TearDown() override {
        window.reset();
        GLOBAL.Rpt.HeaderRtf.clear();
        GLOBAL.Rpt.FooterRtf.clear();
    }
    QTextEdit* header() { return window->rtfHeadFooter[0]; }
    void focusHeader() {
        header()->setFocus();
        QApplication::processEvents();
    }
    // Selects the text from..to of the header box.
    void select(int from, int to) {
        QTextCursor c(header()->document());
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        header()->setTextCursor(c);
    }
    void ctrl(QWidget* w, Qt::Key key) { QTest::keyClick(w, key, Qt::ControlModifier); }
    platform::RtfDocument storedHeader() { return platform::ParseRtf(GLOBAL.Rpt.HeaderRtf); }

    TempFolders folders;
    ScopedScriptedUi ui;
    std::unique_ptr<ReportWindow> window;
};

}  // namespace

TEST_F(HeaderFooterBoxes, TheBoxesShowTheReportsHeadingAndFooter) {
    EXPECT_EQ(header()->toPlainText(), "Alder Books\nIncome Statement");
    EXPECT_EQ(window->rtfHeadFooter[1]->toPlainText(), " Page %d ");
    EXPECT_TRUE(header()->document()->firstBlock().blockFormat().alignment() & Qt::AlignHCenter);
}

TEST_F(HeaderFooterBoxes, CtrlETwiceOnACentredParagraphLeavesItLeftAligned) {
    focusHeader();
    select(0, 3);
    ctrl(header(), Qt::Key_E);
    EXPECT_FALSE(header()->alignment() & Qt::AlignHCenter);  // centred already: back to the left
    ctrl(header(), Qt::Key_E);
    EXPECT_TRUE(header()->alignment() & Qt::AlignHCenter);
    ctrl(header(), Qt::Key_E);
    EXPECT_EQ(storedHeader().paragraphs[0].alignment, 0);  // the edit is the report's heading now
    ctrl(header(), Qt::Key_R);
    EXPECT_EQ(storedHeader().paragraphs[0].alignment, 2);
    ctrl(header(), Qt::Key_R);
    EXPECT_EQ(storedHeader().paragraphs[0].alignment, 0);
}

TEST_F(HeaderFooterBoxes, TheToolbarsBoldFormatsTheFocusedBoxNotTheGrid) {
    QStringList gridFormats;
    window->GridFormatButton = [&](const QString& k) { gridFormats << k; };
    focusHeader();
    EXPECT_EQ(window->FocusContext, 1);
    EXPECT_EQ(window->BoxIndex, 0);
    select(0, 5);  // "Alder"
    window->tbrToolbar_ButtonClick("Bold");
    EXPECT_TRUE(gridFormats.isEmpty());
    const auto runs = storedHeader().paragraphs[0].runs;
    ASSERT_GE(runs.size(), 2);
    EXPECT_EQ(runs[0].text, "Alder");
    EXPECT_FALSE(runs[0].bold);  // the heading is bold: the selection's bold is reversed
    EXPECT_TRUE(runs[1].bold);
    EXPECT_EQ(runs[1].text, " Books");
    // Back in the grid, the same button goes to the grid's selection.
    window->faReport->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(window->FocusContext, 0);
    window->tbrToolbar_ButtonClick("Bold");
    EXPECT_EQ(gridFormats, QStringList({"Bold"}));
}

TEST_F(HeaderFooterBoxes, TheToolbarLeavesABoxAloneOnceTheChangeRightDisabledIt) {
    QStringList gridFormats;
    window->GridFormatButton = [&](const QString& k) { gridFormats << k; };
    focusHeader();
    select(0, 5);
    const QString before = GLOBAL.Rpt.HeaderRtf;
    // Another report group without the change right: the boxes are disabled, the focus context stays.
    header()->setEnabled(false);
    window->rtfHeadFooter[1]->setEnabled(false);
    ASSERT_EQ(window->FocusContext, 1);
    for (const char* key : {"Bold", "Italic", "Underline", "Left", "Center", "Right"})
        window->tbrToolbar_ButtonClick(key);
    EXPECT_EQ(GLOBAL.Rpt.HeaderRtf, before);
    EXPECT_TRUE(gridFormats.isEmpty());
}

TEST_F(HeaderFooterBoxes, CopyCutAndPasteGoThroughTheClipboardAsPlainTextAndCtrlXIsNoExit) {
    QSignalSpy exitSpy(window->mnuExit, &QAction::triggered);
    focusHeader();
    select(0, 5);
    ctrl(header(), Qt::Key_C);
    EXPECT_EQ(QApplication::clipboard()->text(), "Alder");
    ctrl(header(), Qt::Key_X);
    EXPECT_EQ(exitSpy.count(), 0);
    EXPECT_EQ(header()->document()->firstBlock().text(), " Books");
    select(1, 6);
    ctrl(header(), Qt::Key_V);
    EXPECT_EQ(header()->document()->firstBlock().text(), " Alder");
    ctrl(header(), Qt::Key_A);
    EXPECT_EQ(header()->textCursor().selectedText().size(), header()->toPlainText().size());
}

TEST_F(HeaderFooterBoxes, ARightClickWithoutSelectionOffersOnlyWhatNeedsNone) {
    QApplication::clipboard()->setText("pasted");
    focusHeader();
    select(2, 2);
    QTest::mousePress(header()->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(window->mnuPURTF->isVisible());
    for (QAction* a : {window->mnuPURTFBold, window->mnuPURTFItalic, window->mnuPURTFUnderline,
                       window->mnuPURTFTextColor, window->mnuPURTFCut, window->mnuPURTFCopy, window->mnuPURTFDelete})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    for (QAction* a : {window->mnuPURTFPaste, window->mnuPURTFSelectAll, window->mnuPURTFLeft,
                       window->mnuPURTFCenter, window->mnuPURTRight, window->mnuPURTFViewHeader,
                       window->mnuPURTFViewFooter})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    EXPECT_FALSE(window->xmnuPURTFUndo->isVisible());
    EXPECT_TRUE(window->mnuPURTFViewHeader->isChecked());
    window->mnuPURTF->hide();

    QApplication::clipboard()->clear();
    select(0, 5);
    QTest::mousePress(window->rtfHeadFooter[1]->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(window->BoxIndex, 1);  // the right-clicked box
    EXPECT_FALSE(window->mnuPURTFPaste->isEnabled());
    window->mnuPURTF->hide();
}

TEST_F(HeaderFooterBoxes, TextColorTakesThePickedColourAndCancelChangesNothing) {
    focusHeader();
    select(0, 5);
    QColor offered;
    window->PickColor = [&](long& c) {
        offered = QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        return false;
    };
    window->BoxIndex = 0;
    window->mnuPURTFTextColor->trigger();
    EXPECT_FALSE(storedHeader().paragraphs[0].runs[0].colour.isValid());
    window->PickColor = [](long& c) {
        c = 200;  // BGR: red 200
        return true;
    };
    window->mnuPURTFTextColor->trigger();
    EXPECT_EQ(storedHeader().paragraphs[0].runs[0].colour, platform::RgbColour(200, 0, 0));
}

TEST_F(HeaderFooterBoxes, HidingTheHeaderMovesTheGridUpAndShowingItMovesItDown) {
    const auto gridTop = [&] { return window->faReport->mapTo(window.get(), QPoint(0, 0)).y(); };
    const int withHeader = gridTop();
    const int headerHeight = header()->height();
    ASSERT_GT(headerHeight, 0);
    window->mnuViewHeader->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(window->mnuViewHeader->isChecked());
    EXPECT_EQ(gridTop(), withHeader - headerHeight);
    window->mnuViewHeader->trigger();
    QApplication::processEvents();
    EXPECT_EQ(gridTop(), withHeader);
}

namespace {

// The window goes while a header box has the focus: its children get their last events (focus out, hide) after
// the window's own members are gone, and none of them may reach the boxes' event handling (a use after free that
// the address sanitizer reports).
TEST_F(HeaderFooterBoxes, WindowDestroyedWithTheFocusInABox) {
    focusHeader();
    select(0, 5);
    window.reset();
    QApplication::processEvents();
    EXPECT_EQ(window, nullptr);
}

}  // namespace
