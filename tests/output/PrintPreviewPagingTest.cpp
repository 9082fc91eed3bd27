// The print preview of a long report: its first page shown before the later pages are laid out, the last page
// and a page typed in the box reached with the right picture and count, and the count shown in the end the
// number of pages printed, page for page as a document laid out all at once paints them; hidden rows and rows of
// no height, found as the pages are laid out, printed as if they were not there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>

#include "output/gui/RenderedDocument.h"
#include "output/ui/DocumentPrinting.h"
#include "output/ui/PrintPreviewWindow.h"
#include "platform/ReportGrid.h"
#include "platform/RichText.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

using namespace output;

namespace {

class PrintPreviewPaging : public ::testing::Test {
protected:
    // A register of the given number of lines with two blank spacer rows after them, on short pages (a band of
    // about 1,800 twips between the margins holds the heading, the column captions, two or three lines and the
    // footer, both boxes with the page number in them), so that a thousand pages come from a few thousand rows.
    void SetUp() override {
        const int lines = 3150;
        grid.clear(lines + 3, 4);
        grid.setFixedRows(1);
        grid.setFixedCols(1);
        grid.setText(0, 1, "Date");
        grid.setText(0, 2, "Payee");
        grid.setText(0, 3, "Amount");
        for (int r = 1; r <= lines; ++r) {
            grid.setText(r, 1, QStringLiteral("12/%1/2026").arg(r % 28 + 1));
            grid.setText(r, 2, QStringLiteral("Payee %1").arg(r));
            grid.setText(r, 3, QStringLiteral("%1.25").arg(r * 3));
        }
        render(lazy);
        render(whole);
        whole.PageCount();  // every page laid out at once
    }
    void render(RenderedDocument& document) {
        document.MarginTop = 6000;
        document.MarginBottom = 8000;
        document.Header = QStringLiteral("Tarrow Farm|Checking|Page %d");
        document.Footer = platform::BuildRtfText("\\qc  Page %d \\par ", {});
        document.StartDoc();
        document.RenderControl(grid, true, false);
        document.EndDoc();
    }
    // The page or pages a preview shows, as a picture.
    static QImage Shown(PrintPreviewWindow& preview) {
        return preview.findChild<QScrollArea*>("vp")->widget()->grab().toImage();
    }
    // A page of a document painted on its own at a low resolution.
    static QImage Page(const RenderedDocument& document, int page) {
        QImage image(document.PageWidth() / 60, document.PageHeight() / 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        document.PaintPageAt(painter, page, 24);
        return image;
    }
    TempFolders folders;
    ScopedScriptedUi ui;
    platform::ReportGrid grid;
    RenderedDocument lazy, whole;
};

}  // namespace

TEST_F(PrintPreviewPaging, TheFirstPageShowsBeforeTheLaterPagesAreLaidOut) {
    ASSERT_GT(whole.PageCount(), 1000);
    PrintPreviewWindow preview(lazy, grid, {});
    PrintPreviewWindow reference(whole, grid, {});
    for (PrintPreviewWindow* window : {&preview, &reference}) {
        window->resize(900, 700);
        window->show();
    }
    // Before the window has waited for anything, page 1 stands as the whole document's page 1, the count is to
    // come, and the next and last pages can be asked for.
    EXPECT_EQ(preview.lblPage->text(), "of ...");
    EXPECT_EQ(preview.txtPreview[1]->text(), "1");
    EXPECT_TRUE(preview.cmdPage[2]->isEnabled());
    EXPECT_TRUE(preview.cmdPage[3]->isEnabled());
    EXPECT_EQ(Shown(preview), Shown(reference));
    // The next page is laid out as it is reached.
    preview.cmdPage[2]->click();
    reference.cmdPage[2]->click();
    EXPECT_EQ(preview.page(), 2);
    EXPECT_EQ(Shown(preview), Shown(reference));
    EXPECT_EQ(preview.lblPage->text(), "of ...");
}

TEST_F(PrintPreviewPaging, TheLastPageAndATypedPageShowTheirPictureAndTheCount) {
    const int count = whole.PageCount();
    PrintPreviewWindow preview(lazy, grid, {});
    PrintPreviewWindow reference(whole, grid, {});
    for (PrintPreviewWindow* window : {&preview, &reference}) {
        window->resize(900, 700);
        window->show();
    }
    preview.cmdPage[3]->click();
    reference.cmdPage[3]->click();
    EXPECT_EQ(preview.page(), count);
    EXPECT_EQ(preview.lblPage->text(), QStringLiteral("of %1").arg(count));
    EXPECT_EQ(preview.txtPreview[1]->text(), QString::number(count));  // four digits in the page box
    EXPECT_FALSE(preview.cmdPage[2]->isEnabled());
    EXPECT_EQ(Shown(preview), Shown(reference));
    // A page of four digits typed in the box on a fresh preview is laid out and shown.
    RenderedDocument again;
    render(again);
    PrintPreviewWindow typed(again, grid, {});
    typed.resize(900, 700);
    typed.show();
    typed.txtPreview[1]->setFocus();
    typed.txtPreview[1]->selectAll();
    for (QChar c : QStringLiteral("1003")) PressKey(typed.txtPreview[1], Qt::Key(c.unicode()), QString(c));
    PressKey(typed.txtPreview[1], Qt::Key_Return, "\r");
    reference.txtPreview[1]->setText("1003");
    reference.ApplyBox(1);
    EXPECT_EQ(typed.page(), 1003);
    EXPECT_EQ(typed.txtPreview[1]->text(), "1003");
    EXPECT_EQ(Shown(typed), Shown(reference));
}

TEST_F(PrintPreviewPaging, TheCountShownIsThePrintedCountWithEveryPageAsLaidOutAtOnce) {
    PrintPreviewWindow preview(lazy, grid, {});
    preview.show();
    // The later pages are laid out while the window waits.
    for (int i = 0; i < 100000 && preview.lblPage->text() == "of ..."; ++i) QApplication::processEvents();
    const int printed = PrintDocumentPages(lazy, 1, 1 << 30, 1, {}, folders.inHome("register.pdf"));
    EXPECT_EQ(preview.lblPage->text(), QStringLiteral("of %1").arg(printed));
    EXPECT_EQ(printed, whole.PageCount());
    ASSERT_EQ(lazy.PageCount(), whole.PageCount());
    // Page for page the same rows: every fiftieth page and the last two (the spacer rows after the last line make
    // no page of their own).
    for (int page = 1; page <= whole.PageCount(); page += page + 2 >= whole.PageCount() ? 1 : 50)
        EXPECT_EQ(Page(lazy, page), Page(whole, page)) << page;
}

TEST_F(PrintPreviewPaging, TheReportChangedWhileThePreviewIsOpenLeavesItsPagesAsRendered) {
    const int count = whole.PageCount();
    PrintPreviewWindow preview(lazy, grid, {});
    PrintPreviewWindow reference(whole, grid, {});
    for (PrintPreviewWindow* window : {&preview, &reference}) {
        window->resize(900, 700);
        window->show();
    }
    // The document took the report's rows without copying them.
    ASSERT_NE(lazy.grid(), nullptr);
    EXPECT_EQ(&lazy.grid()->row(1), &grid.row(1));
    // The preview stays open (it does not hold the report window) while the report is sorted the other way, a line
    // is changed and made bold, lines are removed and a total is added: the preview shows the report as rendered.
    grid.sortByColumn(1, grid.rows() - 1, 2, platform::SortStringDescending);
    grid.setText(1, 2, QStringLiteral("Changed"));
    grid.setBold(1, 2, true);
    grid.removeRows(10, 400);
    grid.subtotal(platform::SubtotalSum, -1, 3);
    EXPECT_EQ(Shown(preview), Shown(reference));
    preview.cmdPage[2]->click();
    reference.cmdPage[2]->click();
    EXPECT_EQ(Shown(preview), Shown(reference));
    // Cleared for the next report, as a new run does, while the later pages are still being laid out.
    grid.clear(2, 2);
    for (int i = 0; i < 100000 && preview.lblPage->text() == "of ..."; ++i) QApplication::processEvents();
    EXPECT_EQ(preview.lblPage->text(), QStringLiteral("of %1").arg(count));
    for (int page = 1; page <= count; page += page + 2 >= count ? 1 : 97)
        EXPECT_EQ(Page(lazy, page), Page(whole, page)) << page;
}

TEST(PrintPreviewPagingRows, HiddenAndZeroHeightRowsPrintAsIfTheyWereNotThere) {
    // Lines on short pages (four or five lines a page) with hidden rows and rows of no height among them, some
    // of them where a page breaks, a tall line, and hidden lines and a row of no height after the last line; the
    // same lines without those rows must make the same pages, picture for picture.
    auto fill = [](platform::ReportGrid& grid, bool withSkipped) {
        grid.clear(1, 3);
        grid.setFixedRows(1);
        grid.setFixedCols(1);
        grid.setText(0, 1, "Date");
        grid.setText(0, 2, "Payee");
        auto add = [&grid](const QString& text) {
            const int r = grid.rows();
            grid.setRows(r + 1);
            grid.setText(r, 1, "12/01/2026");
            grid.setText(r, 2, text);
            return r;
        };
        for (int line = 1; line <= 40; ++line) {
            const int r = add(QStringLiteral("Payee %1").arg(line));
            if (line == 17) grid.setRowHeight(r, 900);
            if (!withSkipped) continue;
            for (int k = 0; k < line % 4; ++k) {
                const int skipped = add(QStringLiteral("Skipped %1").arg(line));
                if ((line + k) % 2 == 0) grid.setRowHidden(skipped, true);
                else grid.setRowHeight(skipped, 0);
            }
        }
        if (withSkipped) {
            grid.setRowHidden(add("Hidden after the last"), true);
            grid.setRowHeight(add("No height after the last"), 0);
        }
    };
    auto render = [](RenderedDocument& document, const platform::ReportGrid& grid) {
        document.MarginTop = 6000;
        document.MarginBottom = 8000;
        document.Header = QStringLiteral("Tarrow Farm|Checking|Page %d");
        document.StartDoc();
        document.RenderControl(grid, true, false);
        document.EndDoc();
    };
    platform::ReportGrid withSkipped, without;
    fill(withSkipped, true);
    fill(without, false);
    RenderedDocument skipping, plain;
    render(skipping, withSkipped);
    render(plain, without);
    ASSERT_GT(plain.PageCount(), 5);
    ASSERT_EQ(skipping.PageCount(), plain.PageCount());
    for (int page = 1; page <= plain.PageCount(); ++page) {
        QImage a(plain.PageWidth() / 60, plain.PageHeight() / 60, QImage::Format_RGB32), b = a;
        a.fill(Qt::white);
        b.fill(Qt::white);
        QPainter pa(&a), pb(&b);
        skipping.PaintPageAt(pa, page, 24);
        plain.PaintPageAt(pb, page, 24);
        EXPECT_EQ(a, b) << page;
    }
}
