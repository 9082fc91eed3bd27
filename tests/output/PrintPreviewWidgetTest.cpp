// The print preview over a rendered document: the zoom steps (10 from 50 up, 5 below), the page and zoom boxes kept
// in range, the page buttons' enabling, keypad keys in the page box, and the page picture on the clipboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include "app/CommonArea.h"
#include "app/ui/FormPlacement.h"
#include "output/gui/RenderedDocument.h"
#include "output/ui/PrintPreviewWindow.h"
#include "platform/ReportGrid.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

using namespace output;

namespace {

class PrintPreview : public ::testing::Test {
protected:
    // A document of the given number of pages.
    void render(int pages) {
        grid.clear(2, 3);
        grid.setFixedRows(1);
        grid.setFixedCols(1);
        grid.setText(0, 1, "Account");
        for (int rows = 2;; rows += 5) {
            grid.setRows(rows);
            for (int r = 1; r < rows; ++r) grid.setText(r, 1, QStringLiteral("Line %1").arg(r));
            document.StartDoc();
            document.RenderControl(grid, false, false);
            document.EndDoc();
            if (document.PageCount() >= pages) break;
        }
        ASSERT_EQ(document.PageCount(), pages);
    }
    void type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        for (QChar c : text) PressKey(box, Qt::Key(c.unicode()), QString(c));
        PressKey(box, Qt::Key_Return, "\r");
    }
    ScopedScriptedUi ui;
    platform::ReportGrid grid;
    RenderedDocument document;
};

}  // namespace

TEST_F(PrintPreview, ZoomStepsAndBoxesStayInRange) {
    render(12);
    PrintPreviewWindow preview(document, grid, {});
    preview.show();
    EXPECT_EQ(preview.zoom(), 50);
    EXPECT_TRUE(preview.optView[1]->isChecked());  // one page
    EXPECT_FALSE(preview.cmdZoom[4]->isEnabled());  // already 50 %
    EXPECT_TRUE(preview.cmdZoom[5]->isEnabled());
    EXPECT_TRUE(preview.cmdZoom[6]->isEnabled());
    preview.cmdZoom[1]->click();
    EXPECT_EQ(preview.zoom(), 40);
    for (int expected : {45, 50, 60}) {
        preview.cmdZoom[2]->click();
        EXPECT_EQ(preview.zoom(), expected);
    }
    const struct {
        int box;
        const char* typed;
        int page, zoom;
    } cases[] = {{2, "5", 1, 10}, {2, "300", 1, 150}, {1, "999", 12, 150}, {1, "0", 1, 150}, {1, "7", 7, 150}};
    for (const auto& c : cases) {
        type(preview.txtPreview[c.box], c.typed);
        EXPECT_EQ(preview.page(), c.page) << c.typed;
        EXPECT_EQ(preview.zoom(), c.zoom) << c.typed;
        EXPECT_EQ(preview.txtPreview[c.box]->text(), QString::number(c.box == 1 ? c.page : c.zoom)) << c.typed;
    }
    EXPECT_FALSE(preview.cmdZoom[3]->isEnabled());
    EXPECT_EQ(preview.lblPage->text(), "of 12");

    // Keypad plus in the page box steps the page, not the zoom; in the window it zooms.
    PressKey(preview.txtPreview[1], Qt::Key_Plus, "+", Qt::KeypadModifier);
    EXPECT_EQ(preview.page(), 8);
    EXPECT_EQ(preview.zoom(), 150);
    PressKey(&preview, Qt::Key_Minus, "-", Qt::KeypadModifier);
    EXPECT_EQ(preview.zoom(), 140);
    PressKey(&preview, Qt::Key_PageDown, "", Qt::ControlModifier);
    EXPECT_EQ(preview.page(), 12);
    EXPECT_FALSE(preview.cmdPage[2]->isEnabled());
    EXPECT_TRUE(preview.cmdPage[0]->isEnabled());
    preview.optView[2]->click();  // two pages: previous goes back two
    preview.cmdPage[1]->click();
    EXPECT_EQ(preview.page(), 10);
}

TEST_F(PrintPreview, ViewOptionsByTheirNumbersWithHomeAndEnd) {
    render(12);
    PrintPreviewWindow preview(document, grid, {});
    preview.show();
    preview.activateWindow();
    QApplication::processEvents();
    const char* captions[] = {"", "&One Page", "&Two Pages", "&Multiple Pages", "Page &Width"};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(preview.optView[i]->text(), captions[i]);
        EXPECT_EQ(preview.optView[i]->objectName(), QStringLiteral("optView%1").arg(i));
    }
    preview.optView[3]->click();  // multiple pages: next moves on by more than one
    const int before = preview.page();
    preview.cmdPage[2]->click();
    EXPECT_GT(preview.page(), before + 1);
    PressKey(&preview, Qt::Key_O, "o");
    EXPECT_TRUE(preview.optView[1]->isChecked());
    preview.optView[4]->setFocus();
    PressKey(preview.optView[4], Qt::Key_Home);
    EXPECT_TRUE(preview.optView[1]->hasFocus());
    PressKey(preview.optView[1], Qt::Key_End);
    EXPECT_TRUE(preview.optView[3]->hasFocus());
    EXPECT_TRUE(preview.optView[1]->isChecked());  // Home and End move the focus only
    // Leaving the page box takes the number typed in it, as Enter does.
    preview.txtPreview[1]->setFocus();
    preview.txtPreview[1]->setText("5");
    preview.optView[2]->setFocus();
    EXPECT_EQ(preview.page(), 5);
    // A box or button with the focus makes its frame's caption bold; leaving it makes it plain again.
    const bool cueWas = GLOBAL.FocusCueOn;
    GLOBAL.FocusCueOn = true;
    auto* fraPage = preview.findChild<QGroupBox*>("fraPage");
    auto* fraZoom = preview.findChild<QGroupBox*>("fraZoom");
    ASSERT_TRUE(fraPage && fraZoom);
    preview.txtPreview[1]->setFocus();
    EXPECT_TRUE(fraPage->font().bold());
    EXPECT_FALSE(fraZoom->font().bold());
    preview.cmdZoom[6]->setFocus();
    EXPECT_FALSE(fraPage->font().bold());
    EXPECT_TRUE(fraZoom->font().bold());
    EXPECT_FALSE(preview.txtPreview[2]->font().bold());  // the controls inside keep their own weight
    preview.optView[1]->setFocus();
    EXPECT_FALSE(fraZoom->font().bold());
    GLOBAL.FocusCueOn = cueWas;
}

TEST_F(PrintPreview, OnePageLeavesEveryPageButtonOffAndCtrlCCopiesThePicture) {
    render(1);
    PrintPreviewWindow preview(document, grid, {});
    preview.show();
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(preview.cmdPage[i]->isEnabled()) << i;
    QApplication::clipboard()->clear();
    PressKey(&preview, Qt::Key_C, "", Qt::ControlModifier);
    const QImage image = QApplication::clipboard()->image();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 816);  // 8.5 inches at 96 dots
    // Not blank: the page's text is drawn.
    bool ink = false;
    for (int y = 0; y < image.height() && !ink; y += 2)
        for (int x = 0; x < image.width() && !ink; x += 2) ink = image.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_TRUE(ink);
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, "Copied page to clipboard as a graphic");
}

TEST_F(PrintPreview, PageWidthFitsThePageToTheViewAndAZoomOfItsOwnLeavesIt) {
    document.Orientation = 1;  // a landscape page: wider than any view here at the largest zoom
    render(3);
    PrintPreviewWindow preview(document, grid, {});
    preview.show();
    preview.showNormal();
    preview.resize(1200, 600);
    QApplication::processEvents();
    preview.optView[4]->click();
    const int narrow = preview.zoom();
    EXPECT_EQ(narrow, preview.PageWidthZoom());
    auto* area = preview.findChild<QScrollArea*>("vp");
    ASSERT_NE(area, nullptr);
    // The page, at that zoom, is as wide as the view less its edges, to a percent.
    const double pageWidth = document.PageWidth() / 1440.0 * area->widget()->logicalDpiX() * narrow / 100.0;
    const int room = area->viewport()->width() - 24;
    EXPECT_LE(pageWidth, room);
    EXPECT_GT(pageWidth, room * (narrow - 1.0) / narrow);
    // A wider window: a larger zoom, kept at most 150.
    preview.resize(preview.width() + 200, 600);
    QApplication::processEvents();
    EXPECT_GT(preview.zoom(), narrow);
    EXPECT_LE(preview.zoom(), PrintPreviewWindow::kMaxZoom);
    // 50 % chosen by hand: one page at 50 %.
    preview.cmdZoom[4]->click();
    EXPECT_EQ(preview.zoom(), 50);
    EXPECT_TRUE(preview.optView[1]->isChecked());  // one page
    preview.resize(1200, 600);
    QApplication::processEvents();
    EXPECT_EQ(preview.zoom(), 50);
}

// In the page and zoom boxes a letter is no command's letter (the box drops it), while the window's keys go on
// working; Ctrl+Alt+P prints the window's picture.
TEST_F(PrintPreview, LettersInTheBoxesAreDroppedAndCtrlAltPPrintsTheWindow) {
    TempFolders folders;
    render(12);
    PrintPreviewWindow preview(document, grid, {});
    preview.show();
    preview.txtPreview[1]->setFocus();
    PressKey(preview.txtPreview[1], Qt::Key_C, "c");  // the window's letter of "&Close"
    EXPECT_TRUE(preview.isVisible());
    PressKey(preview.txtPreview[1], Qt::Key_Period, ".");  // the window's next page
    EXPECT_EQ(preview.page(), 1);
    EXPECT_EQ(preview.txtPreview[1]->text(), "1");
    PressKey(preview.txtPreview[1], Qt::Key_PageDown);
    EXPECT_EQ(preview.page(), 2);
    PressKey(&preview, Qt::Key_Period, ".");
    EXPECT_EQ(preview.page(), 3);
    const QString pdf = folders.inHome("printed.pdf");
    ui->setPrintFile(pdf);
    PressKey(&preview, Qt::Key_P, QString(), Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(TempFolders::read(pdf).startsWith("%PDF"));
    EXPECT_TRUE(ui->shown().isEmpty());
    EXPECT_TRUE(preview.isVisible());
}

// Opened as the report window opens it (its placement, then maximised), the preview lies within the screen (the
// offscreen screen is 800 x 600): its frames and commands wrap onto more rows rather than widen the window past the
// screen's edge, every command is in view, and the pages keep most of the window.
TEST_F(PrintPreview, OpenedMaximisedItLiesWithinTheScreenWithEveryCommandInView) {
    TempFolders folders;
    render(3);
    PrintPreviewWindow preview(document, grid, {});
    LoadFormSize(preview.windowTitle(), &preview, false, true);
    preview.showMaximized();
    QApplication::processEvents();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(preview.minimumSizeHint().width(), screen.width());
    EXPECT_TRUE(screen.contains(preview.frameGeometry()))
        << preview.frameGeometry().width() << "x" << preview.frameGeometry().height();
    QList<QWidget*> controls{preview.txtPreview[1], preview.txtPreview[2], preview.lblPage};
    for (QPushButton* b : preview.cmdPage) controls << b;
    for (QPushButton* b : preview.cmdZoom) controls << b;
    for (int i = 1; i <= 4; ++i) controls << preview.cmdPrint[i] << preview.optView[i];
    for (QWidget* control : controls) {
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_TRUE(preview.rect().contains(QRect(control->mapTo(&preview, QPoint(0, 0)), control->size())));
        EXPECT_EQ(control->visibleRegion().boundingRect(), control->rect());
    }
    // The short captions ("|<", "&50%") are as wide as they read, in bold (the focus cue) too.
    QFont bold = preview.cmdZoom[6]->font();
    bold.setBold(true);
    EXPECT_GT(preview.cmdZoom[6]->width(), QFontMetrics(bold).horizontalAdvance(QStringLiteral("100%")));
    EXPECT_LT(preview.cmdPage[0]->width(), preview.cmdPrint[2]->width());
    EXPECT_GE(preview.findChild<QScrollArea*>("vp")->height(), screen.height() / 3);
}

// Layout... opens the layout dialog, which belongs to the report window: when it closes the window manager brings
// the report window to the front, and the preview, where the user was, comes back in front of it.
TEST_F(PrintPreview, AfterTheLayoutDialogThePreviewIsInFrontAgain) {
    render(1);
    QWidget report;
    report.setWindowTitle(QStringLiteral("Report"));
    report.show();
    PrintPreviewWindow preview(document, grid, {}, &report);
    preview.show();
    preview.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &preview);
    const auto kept = GLOBAL.Rpt.ShowReportSetup;
    QString shown;
    GLOBAL.Rpt.ShowReportSetup = [&](const QString& caption) {
        shown = caption;
        report.activateWindow();  // the dialog closed: its owner is active
        QApplication::processEvents();
    };
    preview.cmdPrint[2]->click();
    QApplication::processEvents();
    GLOBAL.Rpt.ShowReportSetup = kept;
    EXPECT_EQ(shown, QStringLiteral("Report Layout"));
    EXPECT_EQ(QApplication::activeWindow(), &preview);
}

// The page and zoom boxes are reached from the keys: Alt+A (the "P&age" frame) and Alt+Z ("&Zoom") put the focus in
// their box with its number selected, even while the frame's first button is disabled; a zoom typed there is taken
// whole ("120" is 120 %, not 100 % through the "1" of "&100%"); Tab from the page box goes on through the bar to the
// zoom box.
TEST_F(PrintPreview, TheFramesKeysReachTheirBoxesAndTabGoesThroughTheBar) {
    render(3);
    PrintPreviewWindow preview(document, grid, {});
    preview.show();
    preview.activateWindow();
    QApplication::setActiveWindow(&preview);
    QApplication::processEvents();
    ASSERT_FALSE(preview.cmdPage[0]->isEnabled());  // the first page: "|<" is off
    QTest::keyClick(&preview, Qt::Key_A, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), preview.txtPreview[1]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::AltModifier);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), preview.txtPreview[2]);
    EXPECT_TRUE(preview.txtPreview[2]->hasSelectedText());
    QTest::keyClicks(preview.txtPreview[2], "120");
    QTest::keyClick(preview.txtPreview[2], Qt::Key_Return);
    EXPECT_EQ(preview.zoom(), 120);
    // Typed without Alt while a button has the focus, the frames' letters reach the boxes too.
    preview.cmdPrint[2]->setFocus();
    QTest::keyClick(preview.cmdPrint[2], Qt::Key_A);
    EXPECT_EQ(QApplication::focusWidget(), preview.txtPreview[1]);
    // Tab from the page box reaches the zoom box without leaving the bar.
    QWidget* at = preview.txtPreview[1];
    bool reached = false;
    for (int i = 0; i < 20 && !reached; ++i) {
        QTest::keyClick(at, Qt::Key_Tab);
        QApplication::processEvents();
        at = QApplication::focusWidget();
        ASSERT_NE(at, nullptr);
        reached = at == preview.txtPreview[2];
    }
    EXPECT_TRUE(reached);
}
