// The return reports' options dialog and the Blended Indexes window, offscreen on real books (an SQLite file),
// and the refresh of the index file by download.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>

#include "app/CommonArea.h"
#include "app/ui/ColumnCaptions.h"
#include "db/SqlExecutor.h"
#include "engines/returns/BenchmarkIndexFile.h"
#include "engines/returns/BlendedIndexFile.h"
#include "engines/returns/IndexRetrieval.h"
#include "engines/returns/ui/BlendedIndexWindow.h"
#include "output/ui/ReportOptionsDialog.h"
#include "platform/ui/ScriptedActions.h"
#include "support/BooksOnBackend.h"
#include "support/HelpKeys.h"
#include "support/ScriptedUi.h"
#include "users/UserProfiles.h"

namespace {

const QByteArray kIndexFile =
    "[Index]\r\nIndex1=M500\r\nIndex2=MAGG\r\nIndex3=TBILL\r\n[M500]\r\nDesc=Market 500\r\n2026.10=2.0\r\n"
    "[MAGG]\r\nDesc=Aggregate Bonds\r\n2026.10=1.0\r\n[TBILL]\r\nDesc=US TBill\r\n2026.10=0.3\r\n"
    "[Updated]\r\nLast Updated=2026/11/15\r\n";

class ReturnWindows : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(books.ok()) << books.error().toStdString();
        GLOBAL.IEntityNo = 1;
        write(QStringLiteral("qxroi.ini"), kIndexFile);
    }
    void TearDown() override {
        users::ClearFunctionRights();
        users::SetCurrentUser(QString(), 0);
        returns::SetIndexFileDownload({});
    }
    void write(const QString& name, const QByteArray& bytes) {
        QFile f(books.path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QString& name) {
        QFile f(books.path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    int stored(const QString& column) {
        platform::RecordSetPtr rs;
        long error = 0;
        db::ExecuteSQL(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM Entity WHERE Entity_No = 1"), rs,
                       error, true);
        return rs && !rs->eof() ? rs->Field(column).toInt() : -99999;
    }
    std::unique_ptr<ReportOptionsDialog> openOptions(int word103) {
        platform::RecordSetPtr rs;
        long error = 0;
        db::ExecuteSQL(QStringLiteral("UPDATE Entity SET Rpt_Opt_ROI = %1 WHERE Entity_No = 1").arg(word103), rs, error,
                       false);
        auto d = std::make_unique<ReportOptionsDialog>(10);
        d->Form_Load();
        d->show();
        QApplication::processEvents();
        return d;
    }
    std::unique_ptr<BlendedIndexWindow> openBlends() {
        auto w = std::make_unique<BlendedIndexWindow>();
        w->Form_Load();
        w->show();
        QApplication::processEvents();
        return w;
    }
    static void setPercents(BlendedIndexWindow& w, const std::vector<QString>& percents) {
        for (size_t row = 0; row < percents.size(); ++row)
            w.flexIndex->item(int(row), BlendedIndexWindow::colPercent)->setText(percents[row]);
    }

    testsupport::BooksOnBackend books{platform::Backend::Access, [](QSqlDatabase db) {
                                          QSqlQuery q(db);
                                          q.exec("INSERT INTO Entity (Entity_No, Entity_Name) VALUES (1, 'New Books')");
                                      }};
};

}  // namespace

TEST_F(ReturnWindows, OptionWordsShowAndSaveWithTheRiskRule) {
    {
        auto d = openOptions(0);  // a new entity: every box but Cents checked
        for (const auto& [index, box] : d->chk) EXPECT_EQ(box->isChecked(), index != 1) << index;
        EXPECT_EQ(d->lblIndexesDate->text().left(16), QStringLiteral("Indexes Updated:"));
        EXPECT_EQ(d->cboPercent->count(), 6);  // 0 to 5 places
        d->reject();
    }
    auto d = openOptions(int16_t(0xC003));  // bits 1 and 2, and the two top bits, which belong to no box: they stay
    EXPECT_TRUE(d->chk[1]->isChecked());
    EXPECT_FALSE(d->chk[2]->isChecked());
    EXPECT_FALSE(d->chk[3]->isEnabled());
    EXPECT_FALSE(d->chk[4]->isEnabled());
    d->chk[2]->click();  // Risk Analysis on: the two boxes under it come back
    EXPECT_TRUE(d->chk[3]->isEnabled());
    d->chk[4]->setChecked(false);
    d->chk[2]->click();  // and off again with Standard Deviation checked, Sharpe unchecked
    EXPECT_FALSE(d->chk[3]->isEnabled());
    d->cboPercent->setCurrentIndex(4);
    d->cmd[2]->click();
    const int word = stored(QStringLiteral("Rpt_Opt_ROI"));
    EXPECT_EQ(word & 1, 1);
    EXPECT_EQ(word & 2, 2);  // Risk Analysis off
    EXPECT_EQ(word & 4, 0);  // Standard Deviation on, though greyed
    EXPECT_EQ(word & 8, 8);  // Sharpe Ratio off
    EXPECT_EQ(word & (16384 | 32768), 16384 | 32768);
    EXPECT_EQ(stored(QStringLiteral("Rpt_Opt_ROIPercentNo")), 4);

    // A stored 7 places, beyond the list's 5: the list shows the 1 place the reports use for it, and OK keeps it.
    platform::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL(QStringLiteral("UPDATE Entity SET Rpt_Opt_ROIPercentNo = 7 WHERE Entity_No = 1"), rs, error, false);
    auto beyond = openOptions(0);
    EXPECT_EQ(beyond->cboPercent->currentIndex(), 1);
    beyond->cmd[2]->click();
    EXPECT_EQ(stored(QStringLiteral("Rpt_Opt_ROIPercentNo")), 1);
}

// A focused box shows its own frame in bold: "Print" for the amounts, the vs. Indexes frame for its boxes.
TEST_F(ReturnWindows, AFocusedBoxBoldsItsOwnFrame) {
    GLOBAL.FocusCueOn = true;
    auto d = openOptions(0);
    d->activateWindow();
    d->chk[10]->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(d->fraGrowth->font().bold());
    EXPECT_FALSE(d->fraPrint->font().bold());
    d->chk[14]->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(d->fraPrint->font().bold());
    EXPECT_FALSE(d->fraGrowth->font().bold());
    GLOBAL.FocusCueOn = false;
    d->reject();
}

// F1 anywhere in Blended Indexes opens its help page.
TEST_F(ReturnWindows, F1InBlendedIndexesOpensItsHelpPage) {
    auto w = openBlends();
    HelpPageCatcher help;
    EXPECT_EQ(help.pressF1(w.get()), QStringLiteral("blendedindexes.htm"));
}

TEST_F(ReturnWindows, LettersToggleBoxesAndRunCommandsAndADeniedUserSavesNothing) {
    int downloads = 0;
    returns::SetIndexFileDownload([&](const QString&, const QString& target, const QString& caption) {
        ++downloads;
        EXPECT_EQ(caption, QStringLiteral("Checking for newer update to qxroi.ini..."));
        QFile f(target);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(kIndexFile).replace("2026/11/15", "2026/12/01"));
        return true;
    });
    auto d = openOptions(0);
    EXPECT_TRUE(d->chk[11]->isChecked());
    PressKey(d->chk[1], Qt::Key_E, QStringLiteral("e"));
    EXPECT_FALSE(d->chk[11]->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), d->chk[11]);
    PressKey(d->chk[1], Qt::Key_X, QStringLiteral("x"));
    EXPECT_EQ(downloads, 1);
    EXPECT_EQ(returns::IndexesLastUpdated(), QDate(2026, 12, 1));
    PressKey(d->chk[1], Qt::Key_End);
    EXPECT_EQ(QApplication::focusWidget(), d->chk[11]);
    d->reject();

    users::SetCurrentUser(QStringLiteral("ann"), 1);
    users::SetFunctionDenied(users::CurrentUserChangeColumn(), 313, true);
    auto denied = openOptions(0);
    for (int i : {1, 2, 5, 6}) EXPECT_FALSE(denied->cmd[size_t(i)]->isEnabled()) << i;
    EXPECT_TRUE(denied->cmd[3]->isEnabled());
    for (const auto& [index, box] : denied->chk) EXPECT_FALSE(box->isEnabled()) << index;
    PressKey(denied->cmd[3], Qt::Key_F3);
    denied->SaveOptions();
    EXPECT_EQ(stored(QStringLiteral("Rpt_Opt_ROI")), 0);
    EXPECT_TRUE(denied->isVisible());
}

TEST_F(ReturnWindows, ARetrievedFileReplacesTheIndexFileOnlyWhenWhole) {
    const QByteArray newer = QByteArray(kIndexFile).replace("2026/11/15", "2026/12/01");
    QByteArray served;
    returns::SetIndexFileDownload([&](const QString&, const QString& target, const QString&) {
        QFile f(target);
        f.open(QIODevice::WriteOnly);
        f.write(served);
        return true;
    });
    served = newer.left(newer.indexOf("[Updated]"));  // cut short before its end
    EXPECT_FALSE(returns::RetrieveIndexes());
    EXPECT_EQ(read(QStringLiteral("qxroi.ini")), kIndexFile);
    served = newer;
    EXPECT_TRUE(returns::RetrieveIndexes());
    EXPECT_EQ(read(QStringLiteral("qxroi.ini")), newer);
    EXPECT_FALSE(QFile::exists(books.path(QStringLiteral("qxroi.ini.download"))));
}

TEST_F(ReturnWindows, BlendsTotalExactlyOneHundredInHundredths) {
    auto w = openBlends();
    ASSERT_EQ(w->flexIndex->rowCount(), 3);
    EXPECT_FALSE(w->cmdIndex[1]->isEnabled());  // nothing to save yet
    w->txtName->setText(QStringLiteral("Thirds"));
    setPercents(*w, {"33.33", "33.33", "33.33"});
    EXPECT_EQ(w->lblPercent[1]->text(), QStringLiteral("99.99"));
    EXPECT_TRUE(w->cmdIndex[5]->isEnabled());  // Remaining
    EXPECT_FALSE(w->cmdIndex[6]->isEnabled());  // Test
    EXPECT_FALSE(w->SaveIndex());
    ASSERT_FALSE(books.ui().shown().isEmpty());
    EXPECT_EQ(books.ui().shown().last().text,
              QStringLiteral("Total percent:\r\n99.99\r\ndoes not equal 100%.\r\n\r\nEnter percentage to add up to 100%."));
    setPercents(*w, {"33.33", "33.33", "33.34"});
    EXPECT_TRUE(w->cmdIndex[6]->isEnabled());
    EXPECT_TRUE(w->SaveIndex());
    EXPECT_EQ(books.ui().shown().last().title, QStringLiteral("Save Blended Index"));
    EXPECT_EQ(books.ui().shown().last().text,
              QStringLiteral("Saved Index:\r\nThirds\r\n = 33.33 % of Market 500\r\n + 33.33 % of Aggregate Bonds\r\n"
                             " + 33.34 % of US TBill"));
    EXPECT_EQ(w->cboName->count(), 1);
    EXPECT_TRUE(w->optAddChg[1]->isEnabled());
    EXPECT_FALSE(w->bDirty);

    // A second blend takes its alphabetical place in the list, without regard to case.
    w->txtName->setText(QStringLiteral("halves"));
    setPercents(*w, {"50", "50"});
    EXPECT_TRUE(w->SaveIndex());
    ASSERT_EQ(w->cboName->count(), 2);
    EXPECT_EQ(w->cboName->itemText(0), QStringLiteral("halves"));
    EXPECT_EQ(w->cboName->itemText(1), QStringLiteral("Thirds"));
    EXPECT_EQ(w->cboName->currentIndex(), -1);  // Add mode chooses none
}

// The window shows its grid whole: every index row, each column as wide as its caption and its widest text; the
// percent panel shows its figures as numbers with two decimals ("0.00", "100.00", never "100.").
TEST_F(ReturnWindows, BlendsWindowShowsItsRowsAndTextsWhole) {
    auto w = openBlends();
    QTableWidget* grid = w->flexIndex;
    ASSERT_EQ(grid->rowCount(), 3);
    for (int col = 0; col < grid->columnCount(); ++col) {
        if (grid->isColumnHidden(col)) continue;
        EXPECT_GE(grid->columnWidth(col), app::ColumnTextWidth(grid, col)) << col;
        EXPECT_GE(grid->columnWidth(col), grid->horizontalHeader()->sectionSizeHint(col)) << col;
    }
    EXPECT_GE(grid->viewport()->height(), 3 * grid->rowHeight(0));
    EXPECT_GE(grid->viewport()->width(), grid->horizontalHeader()->length());
    EXPECT_EQ(w->lblPercent[1]->text(), QStringLiteral("0"));
    EXPECT_EQ(w->lblPercent[2]->text(), QStringLiteral("100"));
    EXPECT_EQ(w->lblPercent[3]->text(), QStringLiteral("100"));
    setPercents(*w, {"60", "40"});
    EXPECT_EQ(w->lblPercent[1]->text(), QStringLiteral("100"));
    EXPECT_EQ(w->lblPercent[2]->text(), QStringLiteral("0"));
}

TEST_F(ReturnWindows, ASavedBlendEqualsTheReviewedFile) {
    auto w = openBlends();
    w->txtName->setText(QStringLiteral("Balanced 60/40"));
    setPercents(*w, {"60", "40"});
    w->flexIndex->item(1, BlendedIndexWindow::colFactor)->setText(QStringLiteral("1.5"));
    w->flexIndex->item(0, BlendedIndexWindow::colAdditive)->setText(QStringLiteral("-0.25"));
    ASSERT_TRUE(w->SaveIndex());
    QFile golden(QStringLiteral(ORBISK_SOURCE_DIR "/tests/engines/returns/data/userroi-after-save.ini"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(read(QStringLiteral("userroi.ini"))).toStdString(),
              QString::fromUtf8(golden.readAll()).replace(QLatin1String("\n"), QLatin1String("\r\n")).toStdString());

    // Changed: a reload shows the saved values; Test reads the month before last through the grid's values.
    w->close();
    auto again = openBlends();
    again->optAddChg[1]->click();
    again->cboName->setCurrentIndex(0);
    again->LoadIndex(QStringLiteral("Balanced 60/40"));
    EXPECT_EQ(again->flexIndex->item(0, BlendedIndexWindow::colPercent)->text(), QStringLiteral("60"));
    EXPECT_EQ(again->flexIndex->item(1, BlendedIndexWindow::colFactor)->text(), QStringLiteral("1.5"));
    EXPECT_EQ(BlendedIndexWindow::PrevMonth(QDate(2026, 12, 13)), QDate(2026, 11, 29));
    // Twice from the first of a month after February still lands in January.
    EXPECT_EQ(BlendedIndexWindow::PrevMonth(BlendedIndexWindow::PrevMonth(QDate(2027, 3, 1))), QDate(2027, 1, 30));
}

// A percent above 100 typed into a cell is refused: the cell keeps its percent and the editor opens again on the
// typed text; a percent in range is taken.
TEST_F(ReturnWindows, AnOutOfRangePercentKeepsTheCellAndTheEditOpen) {
    auto w = openBlends();
    setPercents(*w, {"50"});
    w->activateWindow();
    QTableWidget* grid = w->flexIndex;
    grid->setFocus();
    grid->setCurrentCell(0, BlendedIndexWindow::colPercent);
    grid->editItem(grid->item(0, BlendedIndexWindow::colPercent));
    // The refused edit opens again from the event loop: wait for it a moment.
    auto openEditor = [grid]() -> QLineEdit* {
        for (int i = 0; i < 50; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the editor closed before
            for (QLineEdit* e : grid->findChildren<QLineEdit*>())
                if (e->isVisible()) return e;
            QTest::qWait(20);
        }
        return nullptr;
    };
    auto* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("150"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(books.ui().shown().last().text, QStringLiteral("Percent cannot be greater than 100."));
    EXPECT_EQ(grid->item(0, BlendedIndexWindow::colPercent)->text(), QStringLiteral("50"));
    EXPECT_EQ(w->lblPercent[1]->text(), QStringLiteral("50"));
    editor = openEditor();  // open again
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("150"));
    editor->setText(QStringLiteral("100"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(grid->item(0, BlendedIndexWindow::colPercent)->text(), QStringLiteral("100"));
    EXPECT_EQ(w->lblPercent[1]->text(), QStringLiteral("100"));
}

TEST_F(ReturnWindows, BracketsAreRefusedAndCloseWithEditsAsks) {
    auto w = openBlends();
    w->txtName->setFocus();
    QTest::keyClicks(w->txtName, QStringLiteral("A[b"));
    EXPECT_EQ(w->txtName->text(), QStringLiteral("Ab"));
    EXPECT_EQ(books.ui().shown().last().text, QStringLiteral("The character [ is not allowed in an index name."));
    EXPECT_TRUE(w->bDirty);
    books.ui().addAnswers({"Cancel"});
    w->cmdIndex[2]->click();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(books.ui().shown().last().text, QStringLiteral("Save changes?"));
    books.ui().addAnswers({"No"});
    w->cmdIndex[2]->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(QFile::exists(books.path(QStringLiteral("userroi.ini"))));
}

// A factor without a percent asks to use the remaining percent; Yes fills it in and the blend saves. Deleting the only
// blend goes back to Add with Change disabled. Esc asks about unsaved edits as the close box does.
TEST_F(ReturnWindows, AFactorWithoutPercentTakesTheRemainderAndTheLastDeleteGoesBackToAdd) {
    auto w = openBlends();
    w->txtName->setText(QStringLiteral("Mix"));
    setPercents(*w, {"60"});
    w->flexIndex->item(1, BlendedIndexWindow::colFactor)->setText(QStringLiteral("2"));
    books.ui().addAnswers({"Yes"});
    ASSERT_TRUE(w->SaveIndex());
    const auto& shown = books.ui().shown();
    ASSERT_GE(shown.size(), 2);
    EXPECT_EQ(shown[shown.size() - 2].text, QStringLiteral("No percent entered for index Aggregate Bonds\r\nUse 40%?"));
    EXPECT_EQ(shown.last().text,
              QStringLiteral("Saved Index:\r\nMix\r\n = 60 % of Market 500\r\n + 40 % of Aggregate Bonds x 2"));

    w->optAddChg[1]->click();
    w->cboName->setCurrentIndex(0);
    books.ui().addAnswers({"Yes"});
    w->cmdIndex[4]->click();
    EXPECT_EQ(books.ui().shown().last().title, QStringLiteral("Delete Blended Index"));
    EXPECT_EQ(w->cboName->count(), 0);
    EXPECT_TRUE(w->optAddChg[0]->isChecked());
    EXPECT_FALSE(w->optAddChg[1]->isEnabled());
    EXPECT_TRUE(w->txtName->isEnabled());

    w->txtName->setFocus();
    QTest::keyClicks(w->txtName, QStringLiteral("Kept"));
    books.ui().addAnswers({"Cancel"});
    QTest::keyClick(w->txtName, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(books.ui().shown().last().text, QStringLiteral("Save changes?"));
    EXPECT_EQ(w->txtName->text(), QStringLiteral("Kept"));
    books.ui().addAnswers({"No"});
    QTest::keyClick(w->txtName, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

// The grid's tips: the header asks for a click; a cell says what its column takes, or shows its own text when that
// is wider than the column. Up in the name box goes to "&Help"; on the options End chooses "Chan&ge" once a blend
// exists and Home "&Add" again.
TEST_F(ReturnWindows, BlendsGridTipsAndKeys) {
    write(QStringLiteral("userroi.ini"),
          "[Blended Indexes]\r\nMaxIndex=1\r\nBlendedIndex1=Mix\r\n[Mix]\r\nIndex1=M500\r\nPercent1=100\r\n");
    auto w = openBlends();
    EXPECT_EQ(w->flexIndex->horizontalHeader()->toolTip(), QStringLiteral("Click headers to sort columns"));
    EXPECT_EQ(w->CellTip(0, BlendedIndexWindow::colPercent),
              QStringLiteral("Enter amount for weighted percent to use for index on this row"));
    EXPECT_EQ(w->CellTip(0, BlendedIndexWindow::colIndex), QStringLiteral("Select index to use"));
    EXPECT_EQ(w->CellTip(0, BlendedIndexWindow::colFactor), QStringLiteral("Enter optional amount to multiply return by"));
    EXPECT_EQ(w->CellTip(1, BlendedIndexWindow::colAdditive), QStringLiteral("Enter optional amount to add to return"));
    const QString wide(80, QLatin1Char('9'));
    w->flexIndex->item(0, BlendedIndexWindow::colFactor)->setText(wide);
    w->flexIndex->setColumnWidth(BlendedIndexWindow::colFactor, 40);
    EXPECT_EQ(w->CellTip(0, BlendedIndexWindow::colFactor), wide);

    w->activateWindow();
    w->txtName->setFocus();
    QTest::keyClick(w->txtName, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), w->cmdIndex[3]);
    w->optAddChg[0]->setFocus();
    QTest::keyClick(w->optAddChg[0], Qt::Key_End);
    EXPECT_TRUE(w->optAddChg[1]->isChecked());
    EXPECT_TRUE(w->cboName->isEnabled());
    EXPECT_FALSE(w->txtName->isEnabled());
    QTest::keyClick(w->optAddChg[1], Qt::Key_Home);
    EXPECT_TRUE(w->optAddChg[0]->isChecked());
    EXPECT_TRUE(w->txtName->isEnabled());

    // Ctrl+Alt+P prints the window, from its controls too.
    const QString pdf = books.path(QStringLiteral("window.pdf"));
    books.ui().setPrintFile(pdf);
    PressKey(w->txtName, Qt::Key_P, QString(), Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(QFile::exists(pdf));
}

TEST_F(ReturnWindows, BothWindowsDrivenByTheScriptedActions) {
    books.ui().addAnswers({"default", "default", "default", "Cancel", "No"});
    platform::StartScriptedActions(QStringLiteral(
        "waitfor frmRptROIOptions\nclick cmdRptROIOpt5\nwaitfor frmBlendIndex\ntype txtName Th[irds\n"
        "cell flexIndex 0 0 33.33\ncell flexIndex 1 0 33.33\ncell flexIndex 2 0 33.33\nclick cmdIndex1\n"
        "cell flexIndex 2 0 33.34\nclick cmdIndex1\ntype txtName Unsaved\nclick cmdIndex2\nclick cmdIndex2\n"
        "waitfor frmRptROIOptions\nclick cmdRptROIOpt3"));
    ReportOptionsDialog::ShowReportOptions(10);
    QStringList texts;
    for (const auto& box : books.ui().shown()) texts << (box.kind == QLatin1String("window") ? "window " + box.title : box.text);
    ASSERT_EQ(texts.size(), 6) << texts.join(QLatin1String(" | ")).toStdString();
    EXPECT_EQ(texts[0], QStringLiteral("window Blended Indexes"));
    EXPECT_EQ(texts[1], QStringLiteral("The character [ is not allowed in an index name."));
    EXPECT_TRUE(texts[2].startsWith(QStringLiteral("Total percent:\r\n99.99\r\n")));
    EXPECT_TRUE(texts[3].startsWith(QStringLiteral("Saved Index:\r\nThirds\r\n")));
    EXPECT_EQ(texts[4], QStringLiteral("Save changes?"));
    EXPECT_EQ(texts[5], QStringLiteral("Save changes?"));
    QStringList blends;
    int count = 0;
    returns::BlendedIndexList(blends, count);
    EXPECT_EQ(blends, QStringList({"Thirds"}));
}

// Change Indexes with neither a family nor an entity chosen closes the options for one to be chosen first, and
// writes no settings file; with an entity chosen the list of indexes opens.
TEST_F(ReturnWindows, ChangeIndexesWithNeitherFamilyNorEntityChosenClosesTheOptionsToAskForOne) {
    GLOBAL.Rpt.optFamily = false;
    GLOBAL.Rpt.EntityBoxText.clear();
    GLOBAL.Rpt.FamilyBoxText.clear();
    platform::StartScriptedActions(QStringLiteral("waitfor frmRptROIOptions\nclick cmdRptROIOpt1"));
    EXPECT_FALSE(ReportOptionsDialog::ShowReportOptions(10));
    EXPECT_TRUE(books.ui().shown().empty());
    EXPECT_TRUE(QDir(books.folder()).entryList({QStringLiteral("*.opt")}, QDir::Files | QDir::Hidden).isEmpty());

    GLOBAL.Rpt.optEntity = true;
    GLOBAL.Rpt.EntityBoxText = QStringLiteral("New Books");
    books.ui().addAnswers({"cancel"});
    platform::StartScriptedActions(
        QStringLiteral("waitfor frmRptROIOptions\nclick cmdRptROIOpt1\nwaitfor frmRptROIOptions\nclick cmdRptROIOpt3"));
    EXPECT_TRUE(ReportOptionsDialog::ShowReportOptions(10));
    ASSERT_EQ(books.ui().shown().size(), 1);
    EXPECT_EQ(books.ui().shown()[0].title, QStringLiteral("Change Indexes"));
}
