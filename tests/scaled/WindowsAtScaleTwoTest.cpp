// Windows at scale 2 on a 1600 x 1000 screen (800 x 500 to the program): the print preview opened maximised lies
// within the screen with every command in view (it opened 2,806 pixels wide); the option dialogs, Report Setup and
// Blended Indexes open centred on the screen, within it, with their texts whole ("Decimal places" was cut, and the
// dialogs opened with their top-left corner at the screen's centre).
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QHeaderView>
#include <QFile>

#include "app/CommonArea.h"
#include "app/ui/FormPlacement.h"
#include "chart/AccountIndexTable.h"
#include "generator/SampleBooks.h"
#include "pickers/ChartSelection.h"
#include "pickers/ui/ChartSelectionWindow.h"
#include "engines/returns/ui/BlendedIndexWindow.h"
#include "output/gui/RenderedDocument.h"
#include "output/ui/PrintPreviewWindow.h"
#include "output/ui/ReportOptionsDialog.h"
#include "output/ui/ReportSetupDialog.h"
#include "platform/ReportGrid.h"
#include "support/BooksOnBackend.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"
#include "support/UncutTexts.h"
#include "update/ui/FtpDownloadWindow.h"

namespace {

QRect Screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// A window opened where it belongs: within the screen and centred on it, across and, unless it is nearly as high as
// the screen (such a window stands at the top), up and down.
void ExpectCentredWithin(const QWidget& window) {
    const QRect outside = window.frameGeometry();
    EXPECT_TRUE(Screen().contains(outside)) << outside.x() << "," << outside.y() << " " << outside.width() << "x"
                                            << outside.height();
    if (outside.width() < Screen().width() - 20) {
        EXPECT_LE(std::abs(outside.center().x() - Screen().center().x()), 8) << outside.center().x();
    }
    if (outside.height() < Screen().height() * 9 / 10) {
        EXPECT_LE(std::abs(outside.center().y() - Screen().center().y()), 8) << outside.center().y();
    }
}

// An index file of three indexes, so Blended Indexes has rows.
const QByteArray kIndexFile =
    "[Index]\r\nIndex1=M500\r\nIndex2=MAGG\r\nIndex3=TBILL\r\n[M500]\r\nDesc=Market 500\r\n2026.10=2.0\r\n"
    "[MAGG]\r\nDesc=Aggregate Bonds\r\n2026.10=1.0\r\n[TBILL]\r\nDesc=US TBill\r\n2026.10=0.3\r\n"
    "[Updated]\r\nLast Updated=2026/11/15\r\n";

class DialogsAtScaleTwo : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(books.ok()) << books.error().toStdString();
        GLOBAL.IEntityNo = 1;
        QFile index(books.path(QStringLiteral("qxroi.ini")));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        index.write(kIndexFile);
    }
    testsupport::BooksOnBackend books{platform::Backend::Access, [](QSqlDatabase db) {
                                          QSqlQuery q(db);
                                          q.exec("INSERT INTO Entity (Entity_No, Entity_Name) VALUES (1, 'New Books')");
                                      }};
};

}  // namespace

TEST(PreviewAtScaleTwo, OpenedMaximisedItLiesWithinTheScreenWithEveryCommandInView) {
    TempFolders folders;
    ScopedScriptedUi ui;
    platform::ReportGrid grid;
    grid.clear(40, 6);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    for (int c = 1; c < 6; ++c) grid.setText(0, c, QStringLiteral("Column %1").arg(c));
    for (int r = 1; r < 40; ++r) grid.setText(r, 1, QStringLiteral("Line %1").arg(r));
    output::RenderedDocument document;
    document.StartDoc();
    document.RenderControl(grid, false, false);
    document.EndDoc();
    output::PrintPreviewWindow preview(document, grid, {});
    LoadFormSize(preview.windowTitle(), &preview, false, true);
    preview.showMaximized();
    QApplication::processEvents();
    EXPECT_TRUE(Screen().contains(preview.frameGeometry()))
        << preview.frameGeometry().width() << "x" << preview.frameGeometry().height();
    for (int i = 1; i <= 4; ++i) {
        QPushButton* command = preview.cmdPrint[i];
        SCOPED_TRACE(command->text().toStdString());
        EXPECT_EQ(command->visibleRegion().boundingRect(), command->rect());
        EXPECT_TRUE(Screen().contains(QRect(command->mapToGlobal(QPoint(0, 0)), command->size())));
    }
    EXPECT_EQ(CutTexts(&preview).join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_GE(preview.findChild<QScrollArea*>("vp")->height(), 150);
}

TEST_F(DialogsAtScaleTwo, EveryOptionDialogOpensCentredWithinTheScreenWithItsTextsWhole) {
    for (int g : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11}) {
        SCOPED_TRACE(testing::Message() << "group " << g);
        ReportOptionsDialog dialog(g);
        dialog.Form_Load();
        dialog.show();
        // Two rounds: a layout that changes at the first showing (a drop-down list measuring its items) settles in
        // the second.
        QApplication::processEvents();
        QApplication::processEvents();
        ExpectCentredWithin(dialog);
        if (auto* area = dialog.findChild<QScrollArea*>("scrFittedContent")) {
            EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
        }
        EXPECT_EQ(CutTexts(&dialog).join(QLatin1Char('\n')).toStdString(), "");
    }
}

TEST_F(DialogsAtScaleTwo, ReportSetupAndBlendedIndexesOpenCentredWithinTheScreen) {
    {
        ReportSetupDialog setup(QStringLiteral("Report Setup"));
        setup.PresetReportSetup();
        setup.show();
        QApplication::processEvents();
        ExpectCentredWithin(setup);
    }
    BlendedIndexWindow blends;
    blends.Form_Load();
    blends.show();
    QApplication::processEvents();
    ExpectCentredWithin(blends);
    EXPECT_EQ(CutTexts(&blends).join(QLatin1Char('\n')).toStdString(), "");
}

// The download window (Retrieve Indexes of the return options) shows its log below its status with Show Details:
// at scale 2 the taller window stays within the screen, moved up and no taller than the screen leaves.
TEST_F(DialogsAtScaleTwo, TheDownloadWindowWithItsDetailsStaysWithinTheScreen) {
    ScopedScriptedUi ui;
    update::FtpDownloadWindow window(QStringLiteral("qxroi.ini"), books.path(QString()), QString());
    window.move(Screen().center() - QPoint(window.width() / 2, 0));  // where a centred dialog's top stands
    window.show();
    QApplication::processEvents();
    window.cmdDetails->click();
    QApplication::processEvents();
    ASSERT_TRUE(window.txtLog->isVisible());
    EXPECT_TRUE(Screen().contains(window.frameGeometry()))
        << window.frameGeometry().y() << " + " << window.frameGeometry().height();
    window.cmdDetails->click();
    QApplication::processEvents();
    EXPECT_TRUE(Screen().contains(window.frameGeometry()));
}

// Chart of Accounts Selection at its default size over the sample books: the screen (800 wide to the program) has
// no room for the tree and the grid's three first columns side by side at their full widths. The tree shows its
// longest names whole ("First Harbor Checking" was cut to "First Harbor Checki"), and the balance columns stand
// whole in the grid's view; the grid's account names, which the tree beside it shows whole, give up the rest.
TEST(ChartSelectionAtScaleTwo, TheTreesNamesAndTheBalancesShowWhole) {
    testsupport::BooksOnBackend sample{platform::Backend::Access, [](QSqlDatabase db) { books::WriteSampleBooks(db); }};
    ASSERT_TRUE(sample.ok()) << sample.error().toStdString();
    ScopedScriptedUi ui;
    GLOBAL.IEntityNo = 1;
    GLOBAL.IYear = 2008;
    GLOBAL.ITodayMonth = 12;
    GLOBAL.sCalendar = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec2008");
    chart::account_index::LoadAccountIndex();
    pickers::ResetChartSelection();
    pickers::ChartSelectionWindow w;
    w.show();
    QApplication::processEvents();
    QApplication::processEvents();
    QStringList cut;
    for (QTreeWidgetItemIterator it(w.tvwCOA); *it; ++it) {
        const QRect node = w.tvwCOA->visualItemRect(*it);
        if (!node.isValid()) continue;  // a node of a collapsed branch
        const int right = node.left() + w.tvwCOA->iconSize().width() + 6 +
                          QFontMetrics((*it)->font(0)).horizontalAdvance((*it)->text(0));
        if (right > w.tvwCOA->viewport()->width()) cut << (*it)->text(0);
    }
    EXPECT_EQ(cut.join(", ").toStdString(), "");
    int shown = 0;
    for (int c = 0; c < w.grdAcct->columnCount() && shown < 3; ++c) {
        if (w.grdAcct->isColumnHidden(c)) continue;
        ++shown;
        EXPECT_LE(w.grdAcct->columnViewportPosition(c) + w.grdAcct->columnWidth(c), w.grdAcct->viewport()->width())
            << w.grdAcct->horizontalHeaderItem(c)->text().toStdString();
    }
    EXPECT_TRUE(Screen().contains(w.frameGeometry()));
    w.close();
}
