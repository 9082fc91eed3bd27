// The families window on the sample books (SQLite and MariaDB), offscreen: the Tarrow family and its ownership, edits
// with their checks, Save, a year list with a gap, closing with changes, and a family another process adds.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QCheckBox>
#include <QClipboard>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
#include <QComboBox>
#include <QGroupBox>
#include <QDialog>
#include <QLayout>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QToolTip>
#include <QToolBar>
#include <QTreeWidget>
#include <memory>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/MainSettingsFile.h"
#include "app/Help.h"
#include "app/ui/ScreenGeometry.h"
#include "app/ui/ToolbarButtons.h"
#include "app/ui/ToolbarOwner.h"
#include "db/EntityTable.h"
#include "families/ui/AddFamilyDialog.h"
#include "families/ui/FamilyWindow.h"
#include "generator/SampleBooks.h"
#include "output/GridFind.h"
#include "output/TreeFind.h"
#include "output/ui/ReplaceDialog.h"
#include "platform/ui/ReportGridView.h"
#include "output/ui/TreeSpreadFind.h"
#include "pickers/ui/OpenEntityDialog.h"
#include "platform/ReportGrid.h"
#include "support/BooksOnBackend.h"
#include "support/SecondSession.h"
#include "platform/ConnectionLoss.h"
#include "support/SqlRows.h"
#include "support/HelpKeys.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"
#include "users/UserProfiles.h"

using platform::Backend;
using testsupport::ExecOk;
using testsupport::QueryRows;

namespace {

class FamilyWindowTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        books = std::make_unique<testsupport::BooksOnBackend>(GetParam(), [](QSqlDatabase db) {
            books::WriteSampleBooks(db);
        });
        if (GetParam() == Backend::MySql) ORBISK_REQUIRE_MARIADB(*books->maria());
        ASSERT_TRUE(books->ok()) << books->error().toStdString();
    }
    void TearDown() override {
        if (window) {
            window->close();
            books->boxes();
        }
        window.reset();
        books.reset();
    }
    void open() {
        window = std::make_unique<FamilyWindow>();
        window->LoadFamilyTree();
        ASSERT_TRUE(books->boxes().isEmpty());
    }
    // The grid row of an entity (by name) and year.
    int row(const QString& name, int year) {
        const platform::ReportGrid& g = window->grid();
        for (int r = 1; r < g.rows(); ++r)
            if (g.text(r, FamilyWindow::kColName) == name && g.text(r, FamilyWindow::kColYear) == QString::number(year))
                return r;
        return 0;
    }
    QStringList values(int r) {
        QStringList out;
        for (int c = FamilyWindow::kColBegin; c <= FamilyWindow::kColLast; ++c) out << window->grid().text(r, c);
        return out;
    }
    QStringList families() {
        QStringList out;
        QTreeWidgetItem* root = window->tree()->topLevelItem(0);
        for (int i = 0; i < root->childCount(); ++i) out << root->child(i)->text(0);
        return out;
    }
    std::unique_ptr<testsupport::BooksOnBackend> books;
    std::unique_ptr<FamilyWindow> window;
};

TEST_P(FamilyWindowTest, TheTarrowFamilyAndItsOwnership) {
    open();
    EXPECT_EQ(families(), QStringList({"(All Entities)", "Tarrow Family"}));
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    EXPECT_EQ(window->statusText(), "Family: Tarrow Family      3 Entities");
    EXPECT_EQ(window->contentsCaption(), "Contents of Family: Tarrow Family");
    {
        // In test mode the node's number follows the count, the root's too (it has none).
        SetTestMode(true);
        const auto normal = qScopeGuard([] { SetTestMode(false); });
        window->tree()->setCurrentItem(window->tree()->topLevelItem(0));
        EXPECT_EQ(window->statusText(), "Edit Families      2 Families, No.= ");
        ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
        EXPECT_EQ(window->statusText(), "Family: Tarrow Family      3 Entities, No.= 2");
    }
    const int r = row("Tarrow Woodworks LLC", 2007);
    ASSERT_GT(r, 0);
    EXPECT_FALSE(window->grid().rowHidden(r));
    QStringList expected = QStringList(4, "60") + QStringList(9, "40");
    EXPECT_EQ(values(r), expected);
    EXPECT_EQ(window->PrintTitle(), "Properties for Family: Tarrow Family");
    // No stored toolbar: the 11 default buttons with their captions and large icons.
    EXPECT_EQ(app::TBKeys(window->toolbarOwner()->toolbar()),
              QStringList({"Print Screen", "&Add", "Rename", "Delete", "&Up", "&Down", "Expand", "Collapse", "Update %",
                           "Help", "&Close"}));
    EXPECT_TRUE(window->toolbarOwner()->showText());
    EXPECT_FALSE(window->toolbarOwner()->smallIcons());
    // The grid as a file: the shown rows with their values.
    const QString csv = books->path("tarrow.csv");
    ASSERT_TRUE(window->SaveGridAs(csv));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains("Tarrow Woodworks LLC")) << text.toStdString();
    EXPECT_TRUE(text.contains("60")) << text.toStdString();
    // A file that cannot be written: what failed, then which file.
    const int before = int(books->ui().shown().size());
    const QString nowhere = books->path("no-such-folder/tarrow.csv");
    EXPECT_FALSE(window->SaveGridAs(nowhere));
    ASSERT_EQ(books->ui().shown().size(), before + 1);
    EXPECT_TRUE(books->ui().shown().back().text.endsWith("Writing file:\r\n     " + nowhere))
        << books->ui().shown().back().text.toStdString();

    // "(All Entities)" holds no ownership: its percentage columns are hidden, nothing is editable.
    ASSERT_TRUE(window->SelectNodeByText("(All Entities)"));
    EXPECT_TRUE(window->grid().column(FamilyWindow::kColBegin).hidden);
    EXPECT_FALSE(window->SetOwnershipCell(r, FamilyWindow::kColBegin, "10"));

    // Find Next in the grid goes to the next shown cell holding the text.
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    window->grid().setCurrentCell(1, 0);
    output::FindFlexRange(window->grid(), window->propertiesFind());
    window->propertiesFind().text = "40";
    ASSERT_TRUE(window->FindInProperties(true));
    const int foundRow = window->grid().currentRow();
    EXPECT_FALSE(window->grid().rowHidden(foundRow));
    EXPECT_EQ(window->grid().text(foundRow, window->grid().currentCol()), "40");
    // Find... again with the same text goes on from the cell found, as Find Next does: to the next cell after it.
    const int foundCol = window->grid().currentCol();
    WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<FindDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->cboFind->setEditText("40");
        dialog->cmdFindNext->click();
    });
    ASSERT_TRUE(window->FindInProperties(false));
    const int againRow = window->grid().currentRow(), againCol = window->grid().currentCol();
    EXPECT_TRUE(againRow > foundRow || (againRow == foundRow && againCol > foundCol))
        << foundRow << "," << foundCol << " then " << againRow << "," << againCol;
    EXPECT_EQ(window->grid().text(againRow, againCol), "40");

    // Find in the tree goes to the node.
    output::TreeFindState find;
    find.text = "WOOD";
    EXPECT_TRUE(output::FindTreeNext(window->tree(), find, "Edit Families & Entities"));
    EXPECT_EQ(window->tree()->currentItem()->text(0), "WOOD");
}

// With no node chosen the grid shows none of its rows and says why, with one box; choosing a node again shows its
// rows and says nothing.
TEST_P(FamilyWindowTest, NoNodeChosenHidesEveryRowAndSaysTheLevel) {
    open();
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    const int r = row("Tarrow Woodworks LLC", 2007);
    ASSERT_GT(r, 0);
    ASSERT_FALSE(window->grid().rowHidden(r));
    window->tree()->setCurrentItem(nullptr);
    const auto shown = books->boxes();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].toStdString(), "Invalid level selected 0");
    for (int i = 1; i < window->grid().rows(); ++i) EXPECT_TRUE(window->grid().rowHidden(i)) << i;
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    EXPECT_FALSE(window->grid().rowHidden(r));
    EXPECT_TRUE(books->boxes().isEmpty());
}

// F1 anywhere in the window opens its help page.
TEST_P(FamilyWindowTest, F1OpensTheWindowsHelpPage) {
    open();
    HelpPageCatcher help;
    EXPECT_EQ(help.pressF1(window.get()), QStringLiteral("editfamilies&entities.htm"));
}

TEST_P(FamilyWindowTest, TypedPercentagesAreCheckedFilledForwardAndSaved) {
    open();
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    const int r = row("Tarrow Woodworks LLC", 2008);
    ASSERT_GT(r, 0);
    // Empty the year, then type 40 into Begin%: all 13 months take it.
    window->grid().select(r, FamilyWindow::kColBegin, r, FamilyWindow::kColLast);
    window->ClearSelectedCells();
    EXPECT_EQ(values(r), QStringList(13, ""));
    struct Refused {
        const char* text;
        const char* message;
    };
    for (const Refused& c : {Refused{"100.5", "Ownership % must not be greater than 100%."},
                             Refused{"1.2.3", "Ownership % must be numeric."},
                             Refused{"-3", "Ownership % must not be less than 0%."}}) {
        EXPECT_FALSE(window->SetOwnershipCell(r, FamilyWindow::kColBegin, c.text)) << c.text;
        EXPECT_EQ(books->boxes(), QStringList({c.message})) << c.text;
    }
    EXPECT_EQ(values(r), QStringList(13, ""));
    window->grid().setCurrentCell(r, FamilyWindow::kColBegin);
    books->ui().addAnswers({"text:abc"});  // no character of it reaches the cell
    window->EditOwnership();
    EXPECT_EQ(values(r), QStringList(13, ""));
    books->ui().addAnswers({"text:40"});
    window->EditOwnership();
    EXPECT_EQ(values(r), QStringList(13, "40"));
    // Nothing is written before Save: the emptied year is still stored as it was.
    EXPECT_EQ(QueryRows("SELECT COUNT(*) FROM EntityAllocation WHERE Family_No = 2 AND Entity_No = 3 AND Yr = '2008' "
                        "AND Allocation = 40"),
              QStringList({"13"}));
    // A tiny share keeps a plain decimal text in the cell (what Save writes), never an exponent.
    ASSERT_TRUE(window->SetOwnershipCell(r, FamilyWindow::kColBegin + 4, "0.00001", false));
    EXPECT_EQ(window->grid().text(r, FamilyWindow::kColBegin + 4), "0.00001");
    // 60 in April changes April only; Repeat from March overwrites April to December.
    ASSERT_TRUE(window->SetOwnershipCell(r, FamilyWindow::kColBegin + 4, "60"));
    EXPECT_EQ(values(r), QStringList(4, "40") + QStringList{"60"} + QStringList(8, "40"));
    window->grid().setCurrentCell(r, FamilyWindow::kColBegin + 3);
    window->RepeatPercent();
    EXPECT_EQ(values(r), QStringList(13, "40"));
    EXPECT_TRUE(window->changed());

    ASSERT_TRUE(window->ConfirmSaveFamilies()) << books->boxes().join('\n').toStdString();
    EXPECT_FALSE(window->changed());
    EXPECT_EQ(QueryRows("SELECT COUNT(*), MIN(Allocation), MAX(Allocation) FROM EntityAllocation WHERE Family_No = 2 "
                        "AND Entity_No = 3 AND Yr = '2008'")
                  .first()
                  .split('|')
                  .first(),
              "13");
    EXPECT_EQ(QueryRows("SELECT COUNT(*) FROM EntityAllocation WHERE Family_No = 2 AND Entity_No = 3 AND Yr = '2008' "
                        "AND Allocation = 40"),
              QStringList({"13"}));
    EXPECT_EQ(books->boxes(), QStringList({"Begin%", "Begin%"}));  // the Edit Ownership % prompts, nothing else
}

// A member whose fiscal year begins in July (the trust, its ownership rows named as such a member's are, "2008-2009"):
// its rows are named by its own years and Save writes its shares under the years it read them from. The household's
// rows keep "2008". Every row reads by its own months whichever row is current: the family's captions name both
// calendars' months ("Jan/Jul%") and each row its own after the name ("(Jul-Jun)"); the trust alone shows its own.
TEST_P(FamilyWindowTest, AMemberOnAJulyYearShowsItsOwnYearsAndMonths) {
    ExecOk("UPDATE Entity SET Calendar = 'JulAugSepOctNovDecJanFebMarAprMayJun2008' WHERE Entity_No = 2");
    for (const char* year : {"2006", "2007", "2008"})
        ExecOk(QStringLiteral("UPDATE EntityAllocation SET Yr = '%1-%2' WHERE Entity_No = 2 AND Yr = '%1'")
                   .arg(year)
                   .arg(QString(year).toInt() + 1));
    open();
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    platform::ReportGrid& g = window->grid();
    auto rowOf = [&g](const QString& name, const QString& year) {
        for (int r = 1; r < g.rows(); ++r)
            if (g.text(r, FamilyWindow::kColName) == name && g.text(r, FamilyWindow::kColYear) == year) return r;
        return 0;
    };
    auto months = [&g] {
        QStringList out;
        for (int c = FamilyWindow::kColBegin; c <= FamilyWindow::kColLast; ++c) out << g.text(0, c);
        return out;
    };
    const int trust = rowOf("Tarrow Family Trust (Jul-Jun)", "2008-2009");
    const int household = rowOf("Hollis & Mae Tarrow (Jan-Dec)", "2008");
    ASSERT_GT(trust, 0);
    ASSERT_GT(household, 0);
    EXPECT_EQ(rowOf("Tarrow Family Trust (Jul-Jun)", "2008"), 0);
    EXPECT_GE(platform::ReportGridView::TwipsToPixels(g.colWidth(FamilyWindow::kColYear)),
              window->findChild<platform::ReportGridView*>("grdYear")->fontMetrics().horizontalAdvance("2008-2009"));
    // The trust's 2008 year: 50 % to June 2008 (its Begin to December), 75 % from July (January to June of 2009).
    EXPECT_EQ(values(trust), QStringList(7, "50") + QStringList(6, "75"));
    // "2008" and "2008-2009" stand alike in the Year column.
    auto* view = window->findChild<platform::ReportGridView*>("grdYear");
    auto alignment = [view](int row) {
        const auto* model = view->gridModel();
        return model->data(model->index(model->modelRow(row), FamilyWindow::kColYear), Qt::TextAlignmentRole)
            .value<Qt::Alignment>();
    };
    EXPECT_EQ(alignment(trust), alignment(household));
    EXPECT_TRUE(alignment(household) & Qt::AlignLeft);
    const QStringList both{"Begin%",   "Jan/Jul%", "Feb/Aug%", "Mar/Sep%", "Apr/Oct%", "May/Nov%", "Jun/Dec%",
                           "Jul/Jan%", "Aug/Feb%", "Sep/Mar%", "Oct/Apr%", "Nov/May%", "Dec/Jun%"};
    for (const int row : {trust, household, trust}) {
        g.setCurrentCell(row, FamilyWindow::kColBegin + 1);
        EXPECT_EQ(months(), both) << row;
    }
    // The trust alone: its own months, its name as it is.
    ASSERT_TRUE(window->SelectNodeByText("TFT", "Tarrow Family"));
    EXPECT_EQ(months(), QStringList({"Begin%", "Jul%", "Aug%", "Sep%", "Oct%", "Nov%", "Dec%", "Jan%", "Feb%", "Mar%",
                                     "Apr%", "May%", "Jun%"}));
    EXPECT_EQ(g.text(trust, FamilyWindow::kColName), "Tarrow Family Trust");
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    // An edit of the trust's year and Save: its rows stay under its own years, none under "2008".
    ASSERT_TRUE(window->SetOwnershipCell(trust, FamilyWindow::kColLast, "80", false));
    ASSERT_TRUE(window->ConfirmSaveFamilies()) << books->boxes().join('\n').toStdString();
    EXPECT_EQ(QueryRows("SELECT Yr, COUNT(*) FROM EntityAllocation WHERE Family_No = 2 AND Entity_No = 2 GROUP BY Yr "
                        "ORDER BY Yr"),
              QStringList({"2006-2007|13", "2007-2008|13", "2008-2009|13"}));
    EXPECT_EQ(QueryRows("SELECT COUNT(*) FROM EntityAllocation WHERE Family_No = 2 AND Entity_No = 2 AND Yr = "
                        "'2008-2009' AND Mth = 12 AND Allocation = 80"),
              QStringList({"1"}));
    EXPECT_EQ(QueryRows("SELECT COUNT(*) FROM EntityAllocation WHERE Family_No = 2 AND Entity_No = 1 AND Yr = '2008'"),
              QStringList({"13"}));
}

// The trust moved to a July year with its 2006 shares still stored under "2006", a form its years no longer take
// (they are "2006-2007"): no run reads them, so 2006-2007 counts at 100 %. The editor shows what the runs read: the
// row of 2006-2007 empty, and the rows as stored, marked "(not read)". Their values may only be cleared; Save keeps
// them as stored until they are, and then writes none.
TEST_P(FamilyWindowTest, SharesStoredUnderAYearFormTheMembersCalendarDoesNotUseShowAsStoredAndMarked) {
    ExecOk("UPDATE Entity SET Calendar = 'JulAugSepOctNovDecJanFebMarAprMayJun2008' WHERE Entity_No = 2");
    for (const char* year : {"2007", "2008"})
        ExecOk(QStringLiteral("UPDATE EntityAllocation SET Yr = '%1-%2' WHERE Entity_No = 2 AND Yr = '%1'")
                   .arg(year)
                   .arg(QString(year).toInt() + 1));
    const QStringList stored = QueryRows("SELECT Mth, Allocation FROM EntityAllocation WHERE Family_No = 2 AND "
                                         "Entity_No = 2 AND Yr = '2006' ORDER BY Mth");
    ASSERT_EQ(stored.size(), 13);
    open();
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    platform::ReportGrid& g = window->grid();
    auto rowOf = [&g](const QString& year) {
        for (int r = 1; r < g.rows(); ++r)
            if (g.text(r, FamilyWindow::kColNo) == "2" && g.text(r, FamilyWindow::kColYear) == year && !g.rowHidden(r))
                return r;
        return 0;
    };
    const int own = rowOf("2006-2007"), stray = rowOf("2006 (not read)");
    ASSERT_GT(own, 0);
    ASSERT_GT(stray, 0);
    EXPECT_EQ(rowOf("2006"), 0);
    EXPECT_EQ(values(own), QStringList(13, ""));  // as the runs read it: nothing set
    QStringList asStored;
    for (const QString& line : stored) asStored << line.section('|', 1);
    EXPECT_EQ(values(stray), asStored);
    EXPECT_TRUE(g.look(stray, FamilyWindow::kColYear).italic());
    // A value typed there is refused, with where it belongs.
    books->boxes();  // forgets those of the opening
    EXPECT_FALSE(window->SetOwnershipCell(stray, FamilyWindow::kColBegin, "60", false));
    EXPECT_EQ(books->boxes(), QStringList({"The percentages of Tarrow Family Trust stored under \"2006\" are read by no "
                                           "report: its years are named as \"2006-2007\". Type them in the row of "
                                           "2006-2007 and clear these."}));
    EXPECT_EQ(values(stray), asStored);
    // Saved untouched: the rows stay as stored, and no 2006-2007 row is made of them.
    ASSERT_TRUE(window->SetOwnershipCell(own, FamilyWindow::kColBegin, "60"));
    ASSERT_TRUE(window->ConfirmSaveFamilies()) << books->boxes().join('\n').toStdString();
    EXPECT_EQ(QueryRows("SELECT Mth, Allocation FROM EntityAllocation WHERE Family_No = 2 AND Entity_No = 2 AND "
                        "Yr = '2006' ORDER BY Mth"),
              stored);
    EXPECT_EQ(QueryRows("SELECT COUNT(*), MIN(Allocation), MAX(Allocation) FROM EntityAllocation WHERE Family_No = 2 "
                        "AND Entity_No = 2 AND Yr = '2006-2007'"),
              QStringList({"13|60|60"}));
    // Cleared, they are gone at the next Save.
    g.select(stray, FamilyWindow::kColBegin, stray, FamilyWindow::kColLast);
    window->ClearSelectedCells();
    EXPECT_EQ(values(stray), QStringList(13, ""));
    ASSERT_TRUE(window->ConfirmSaveFamilies()) << books->boxes().join('\n').toStdString();
    EXPECT_EQ(QueryRows("SELECT COUNT(*) FROM EntityAllocation WHERE Entity_No = 2 AND Yr = '2006'"),
              QStringList({"0"}));
}

// Save counts itself off in the status bar after "Saving ...": a point for each member taken and one for each family
// written. The sample's two families, "(All Entities)" and "Tarrow Family", have three members each: eight points.
// The bar is empty when the save is done.
TEST_P(FamilyWindowTest, SaveCountsOffItsMembersAndFamiliesInTheStatusBar) {
    open();
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    QStringList shown;
    QObject::connect(window->statusBar(), &QStatusBar::messageChanged, window.get(),
                     [&shown](const QString& text) { shown << text; });
    ASSERT_TRUE(window->ConfirmSaveFamilies()) << books->boxes().join('\n').toStdString();
    QStringList counted;
    for (int points = 3; points <= 11; ++points) counted << QStringLiteral("Saving ") + QString(points, u'.');
    EXPECT_EQ(shown.mid(0, counted.size()), counted) << shown.join('\n').toStdString();
    EXPECT_EQ(window->statusText(), QString());
}

// Books that turned read-only: the first save they refuse says so once (what is not kept named), a later one fails
// without a box of its own and the window says it; the status bar never reads as after a save, and the changes stay.
TEST_P(FamilyWindowTest, ASaveTheBooksRefuseIsToldAndTheWindowKeepsItsChanges) {
    platform::ForgetBooksReadOnly();
    open();
    ASSERT_TRUE(window->AddFamily("Pair Family"));
    const bool maria = GetParam() == Backend::MySql;
    ExecOk(maria ? "SET SESSION TRANSACTION READ ONLY" : "PRAGMA query_only = ON");
    const QStringList before = QueryRows("SELECT Family_Name FROM Family ORDER BY Family_No");
    EXPECT_FALSE(window->ConfirmSaveFamilies());
    QStringList boxes = books->boxes();
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n---\n").toStdString();
    EXPECT_TRUE(boxes[0].startsWith("The books can be read but not written")) << boxes[0].toStdString();
    EXPECT_EQ(window->statusText(), "The families were not saved.");
    EXPECT_FALSE(window->ConfirmSaveFamilies());
    boxes = books->boxes();
    EXPECT_EQ(boxes, QStringList({"The families were not saved. The books could not be written; your changes stay "
                                  "here."}));
    EXPECT_EQ(window->statusText(), "The families were not saved.");
    EXPECT_TRUE(families().contains("Pair Family"));
    EXPECT_EQ(QueryRows("SELECT Family_Name FROM Family ORDER BY Family_No"), before);
    ExecOk(maria ? "SET SESSION TRANSACTION READ WRITE" : "PRAGMA query_only = OFF");
    platform::ForgetBooksReadOnly();
    EXPECT_TRUE(window->ConfirmSaveFamilies()) << books->boxes().join('\n').toStdString();
    EXPECT_EQ(window->statusText(), QString());
}

TEST_P(FamilyWindowTest, PercentagesTypedIntoTheGridCellsAreCheckedAndWritten) {
    open();
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    const int r = row("Tarrow Woodworks LLC", 2008);
    ASSERT_GT(r, 0);
    window->grid().select(r, FamilyWindow::kColBegin, r, FamilyWindow::kColLast);
    window->ClearSelectedCells();
    window->grid().setCurrentCell(r, FamilyWindow::kColBegin);
    QWidget* view = window->gridView();
    // Typing a digit on the grid opens the cell's editor with it; signs, commas and letters never reach it.
    PressKey(view, Qt::Key_4, "4");
    QLineEdit* editor = window->cellEditor();
    ASSERT_NE(editor, nullptr);
    for (const char* key : {"-", ",", "%", "x", "0"}) PressKey(editor, Qt::Key_A, key);
    EXPECT_EQ(editor->text(), "40");
    PressKey(editor, Qt::Key_Return);
    EXPECT_EQ(window->cellEditor(), nullptr);
    EXPECT_EQ(values(r), QStringList(13, "40"));
    // 100.5 in April: the message, the editor stays open; Esc drops it and nothing changed.
    ASSERT_TRUE(window->BeginCellEdit(r, FamilyWindow::kColBegin + 4));
    editor = window->cellEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "40");
    editor->setText("100.5");
    PressKey(editor, Qt::Key_Return);
    EXPECT_EQ(books->boxes(), QStringList({"Ownership % must not be greater than 100%."}));
    ASSERT_EQ(window->cellEditor(), editor);
    PressKey(editor, Qt::Key_Escape);
    EXPECT_EQ(window->cellEditor(), nullptr);
    EXPECT_EQ(values(r), QStringList(13, "40"));
    // 60 in April through F2 changes April only: later months hold values.
    window->grid().setCurrentCell(r, FamilyWindow::kColBegin + 4);
    PressKey(view, Qt::Key_F2);
    ASSERT_NE(window->cellEditor(), nullptr);
    window->cellEditor()->setText("60");
    PressKey(window->cellEditor(), Qt::Key_Return);
    EXPECT_EQ(values(r), QStringList(4, "40") + QStringList{"60"} + QStringList(8, "40"));
    // Refused: the name and year columns, and everything in "(All Entities)".
    EXPECT_FALSE(window->BeginCellEdit(r, FamilyWindow::kColYear));
    ASSERT_TRUE(window->SelectNodeByText("(All Entities)"));
    EXPECT_FALSE(window->BeginCellEdit(r, FamilyWindow::kColBegin));
    EXPECT_EQ(window->cellEditor(), nullptr);
    EXPECT_TRUE(books->boxes().isEmpty());
}

// A cell's own value committed again is still stored and fills the later empty months of its row. Edit Ownership %
// edits the row the selection ends on: with none, or on a row of another node (hidden), it says "Select row to
// edit." and asks nothing.
TEST_P(FamilyWindowTest, AReenteredValueFillsForwardAndEditOwnershipNeedsAShownRow) {
    open();
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    const int r = row("Tarrow Woodworks LLC", 2008);
    ASSERT_GT(r, 0);
    window->grid().select(r, FamilyWindow::kColBegin + 4, r, FamilyWindow::kColLast);
    window->ClearSelectedCells();
    ASSERT_EQ(values(r), QStringList(4, "40") + QStringList(9, ""));
    ASSERT_TRUE(window->BeginCellEdit(r, FamilyWindow::kColBegin + 3));  // March, holding 40
    ASSERT_EQ(window->cellEditor()->text(), "40");
    PressKey(window->cellEditor(), Qt::Key_Return);
    EXPECT_EQ(window->cellEditor(), nullptr);
    EXPECT_EQ(values(r), QStringList(13, "40"));

    ASSERT_TRUE(window->SelectNodeByText("WOOD", "Tarrow Family"));
    const int hidden = row("Tarrow Family Trust", 2008);
    ASSERT_TRUE(window->grid().rowHidden(hidden));
    const QStringList trustBefore = values(hidden);
    for (const int selected : {-1, hidden}) {
        SCOPED_TRACE(selected < 0 ? "no row" : "a hidden row");
        window->grid().select(selected, FamilyWindow::kColBegin, selected, FamilyWindow::kColBegin);
        window->EditOwnership();
        EXPECT_EQ(books->boxes(), QStringList({"Select row to edit."}));
    }
    EXPECT_EQ(values(hidden), trustBefore);
    EXPECT_EQ(values(r), QStringList(13, "40"));
}

TEST_P(FamilyWindowTest, ReplacePercentChecksEachChangedCellAndTheTipsFollowTheSelection) {
    open();
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    const int r = row("Tarrow Woodworks LLC", 2007);
    ASSERT_GT(r, 0);
    ASSERT_EQ(values(r), QStringList(4, "60") + QStringList(9, "40"));
    QAction* replaceItem = nullptr;
    for (QAction* a : window->findChildren<QAction*>())
        if (a->objectName() == "mnuPUgrdYearReplaceAllocation") replaceItem = a;
    ASSERT_NE(replaceItem, nullptr);
    EXPECT_TRUE(replaceItem->isEnabled());
    auto replaceAll = [](const QString& find, const QString& with) {
        WhenModal([find, with](QWidget* modal) {
            auto* dialog = qobject_cast<ReplaceDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->cboFind->setEditText(find);
            dialog->cboReplace->setEditText(with);
            dialog->chkWholeWord->setChecked(true);
            dialog->cmdReplaceAll->click();
        });
    };
    // 60 becomes 55 in Woodworks' percentage cells (the whole-word rule leaves other texts alone); Save writes it.
    window->grid().setCurrentCell(r, FamilyWindow::kColBegin);
    books->ui().addAnswers({"Yes"});
    replaceAll("60", "55");
    EXPECT_TRUE(window->ReplaceInProperties());
    EXPECT_EQ(values(r), QStringList(4, "55") + QStringList(9, "40"));
    books->boxes();
    ASSERT_TRUE(window->ConfirmSaveFamilies());
    EXPECT_EQ(QueryRows("SELECT COUNT(*) FROM EntityAllocation WHERE Family_No = 2 AND Entity_No = 3 AND Yr = '2007' "
                        "AND Allocation = 55"),
              QStringList({"4"}));
    // 40 to 140: refused cell by cell, and the cells show the stored 40 again.
    books->ui().addAnswers({"Yes"});
    replaceAll("40", "140");
    window->grid().setCurrentCell(r, FamilyWindow::kColBegin);
    EXPECT_FALSE(window->ReplaceInProperties());
    EXPECT_EQ(values(r), QStringList(4, "55") + QStringList(9, "40"));
    EXPECT_TRUE(books->boxes().contains("Ownership % must not be greater than 100%."));
    EXPECT_FALSE(window->changed());  // every cell refused: nothing changed since the Save
    ASSERT_TRUE(window->ConfirmSaveFamilies());
    EXPECT_EQ(QueryRows("SELECT COUNT(*) FROM EntityAllocation WHERE Family_No = 2 AND Entity_No = 3 AND Yr = '2007' "
                        "AND Allocation = 40"),
              QStringList({"9"}));

    // Tips: the header, a percentage cell, a text wider than its column; "(All Entities)" has its own.
    EXPECT_EQ(window->GridToolTip(0, FamilyWindow::kColName), "Click headers to sort columns.");
    EXPECT_EQ(window->GridToolTip(r, FamilyWindow::kColBegin), "Press Ctrl+E to edit Ownership %");
    EXPECT_EQ(window->GridToolTip(r, FamilyWindow::kColName), "");
    window->grid().setColWidth(FamilyWindow::kColName, 300);
    EXPECT_EQ(window->GridToolTip(r, FamilyWindow::kColName), "Tarrow Woodworks LLC");
    ASSERT_TRUE(window->SelectNodeByText("(All Entities)"));
    EXPECT_EQ(window->GridToolTip(r, FamilyWindow::kColBegin),
              "Ownership % only allowed on a specific family, not on the (All Entities) family");
    EXPECT_FALSE(replaceItem->isEnabled());
    EXPECT_FALSE(window->ReplaceInProperties());
    books->boxes();
}

// Replace in Ownership % opens beside the families window (not over it, not in a corner of the screen), and the
// dialog that shows a found cell never stands over that cell, even where the dialog was left before.
TEST_P(FamilyWindowTest, ReplaceOpensBesideTheWindowAndNeverOverTheFoundCell) {
    open();
    window->setGeometry(QRect(0, 30, 330, 420));  // room for the dialog at its right on the 800-pixel screen
    window->show();
    QApplication::processEvents();
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    const int r = row("Tarrow Woodworks LLC", 2007);
    ASSERT_GT(r, 0);
    window->grid().setCurrentCell(r, FamilyWindow::kColBegin);
    const QRect families = window->frameGeometry();
    const auto cellOnScreen = [this](int gridRow, int col) {
        platform::ReportGridView* view = window->gridView();
        const QModelIndex index = view->gridModel()->index(view->gridModel()->modelRow(gridRow), col);
        const QRect cell = view->visualRect(index);
        return QRect(view->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    };
    QRect first, found, shown;
    QPoint foundCell(-1, -1);
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<ReplaceDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        first = dialog->frameGeometry();
        dialog->cboFind->setEditText("40");
        dialog->chkWholeWord->setChecked(true);
        // The user moves the dialog over the grid's percentage cells and finds the next "40".
        dialog->move(cellOnScreen(r, FamilyWindow::kColBegin + 4).topLeft() - QPoint(40, 10));
        dialog->cmdFindNext->click();
        WhenModal([&](QWidget* again) {
            auto* next = qobject_cast<ReplaceDialog*>(again);
            ASSERT_NE(next, nullptr);
            foundCell = QPoint(window->grid().currentCol(), window->grid().currentRow());
            found = cellOnScreen(foundCell.y(), foundCell.x());
            shown = next->frameGeometry();
            next->cmdCancel->click();
        });
    });
    window->ReplaceInProperties();
    // Beside the window: to its right, its top at the window's top, none of it over the window.
    EXPECT_FALSE(first.intersects(families)) << first.x() << "," << first.y() << " over " << families.x() << ","
                                             << families.y() << " " << families.width() << "x" << families.height();
    EXPECT_GE(first.left(), families.right());
    EXPECT_EQ(first.top(), families.top());
    ASSERT_GE(foundCell.y(), 1);
    EXPECT_EQ(window->grid().text(foundCell.y(), foundCell.x()), "40");
    EXPECT_TRUE(found.isValid());
    EXPECT_FALSE(shown.intersects(found)) << "dialog " << shown.x() << "," << shown.y() << " " << shown.width() << "x"
                                          << shown.height() << ", cell " << found.x() << "," << found.y();
    books->boxes();
}

// A families window as wide as the screen: Replace opens above it, or below it, where the screen has the room, rather
// than over the window's toolbar and the headings of its percentage columns.
TEST_P(FamilyWindowTest, ReplaceOpensAboveOrBelowAWindowWithNoRoomAtItsSides) {
    open();
    for (const QRect& place : {QRect(10, 300, 780, 280), QRect(10, 20, 780, 280)}) {
        SCOPED_TRACE(testing::Message() << "window at " << place.y());
        window->setGeometry(place);
        window->show();
        QApplication::processEvents();
        ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
        const QRect families = window->frameGeometry();
        QRect first;
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<ReplaceDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            first = dialog->frameGeometry();
            dialog->cmdCancel->click();
        });
        window->ReplaceInProperties();
        ASSERT_TRUE(first.isValid());
        EXPECT_FALSE(first.intersects(families)) << first.x() << "," << first.y() << " " << first.width() << "x"
                                                 << first.height() << " over " << families.y() << "-"
                                                 << families.bottom();
        EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(first));
        EXPECT_GT(first.center().x(), families.center().x());  // towards its right, over the percentage columns
        // Kept from here on: the next one opens where this one was left.
        app::settings::WriteSuiteIni(QStringLiteral("Replace"), QStringLiteral("Top"), QString());
    }
    books->boxes();
}

TEST_P(FamilyWindowTest, TheOwnershipLabelAndRepeatButtonFollowTheColumnsAndTheScrollTipNamesTheTopRow) {
    open();
    window->resize(900, 260);
    window->show();
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    QApplication::processEvents();
    QLabel* label = window->ownershipLabel();
    QPushButton* repeat = window->repeatButton();
    QHeaderView* header = window->gridView()->horizontalHeader();
    auto labelOffset = [&] {
        const int columnStart =
            header->viewport()->mapToGlobal(QPoint(header->sectionViewportPosition(FamilyWindow::kColBegin), 0)).x();
        return label->mapToGlobal(QPoint(0, 0)).x() - columnStart;
    };
    // Above the first percentage column, the button right after the label; both follow a widened column.
    EXPECT_EQ(labelOffset(), 0);
    EXPECT_GE(repeat->x(), label->x() + label->width());
    const int before = label->x();
    header->resizeSection(FamilyWindow::kColName, header->sectionSize(FamilyWindow::kColName) + 20);
    EXPECT_EQ(label->x(), before + 20);
    EXPECT_EQ(labelOffset(), 0);
    EXPECT_GE(repeat->x(), label->x() + label->width());
    // A column widened so far that the button would leave the pane: both keep in sight, the button at its edge.
    header->resizeSection(FamilyWindow::kColName, header->sectionSize(FamilyWindow::kColName) + 400);
    EXPECT_EQ(repeat->geometry().right(), repeat->parentWidget()->width() - 1);
    EXPECT_GE(repeat->x(), label->x() + label->width());
    header->resizeSection(FamilyWindow::kColName, header->sectionSize(FamilyWindow::kColName) - 400);
    EXPECT_EQ(labelOffset(), 0);

    // The button repeats the current month into the rest of the year, as the menu item does.
    const int r = row("Tarrow Woodworks LLC", 2007);
    ASSERT_GT(r, 0);
    EXPECT_EQ(repeat->toolTip(), "Repeat Ownership% thru end of year");
    ASSERT_TRUE(repeat->isEnabled());
    window->grid().setCurrentCell(r, FamilyWindow::kColBegin + 1);
    repeat->click();
    EXPECT_EQ(values(r), QStringList(13, "60"));
    EXPECT_EQ(window->OwnershipLabelTip(), "Enter Ownership % by month for each entity in family.");

    // At the last month nothing follows to repeat into: the button is off and its tip says why. The label and the
    // button stay where they stand while the grid scrolls across to that month, and on again at the month before.
    const QRect labelAt = label->geometry(), repeatAt = repeat->geometry();
    QScrollBar* across = window->gridView()->horizontalScrollBar();
    window->grid().setCurrentCell(r, FamilyWindow::kColLast);
    across->setValue(across->maximum());
    QApplication::processEvents();
    ASSERT_GT(across->value(), 0) << "the window must be narrow enough to scroll across";
    EXPECT_EQ(label->geometry(), labelAt);
    EXPECT_EQ(repeat->geometry(), repeatAt);
    EXPECT_FALSE(repeat->isEnabled());
    EXPECT_EQ(repeat->toolTip(), "Repeat Ownership% thru end of year: nothing follows Dec%");
    window->grid().setCurrentCell(r, FamilyWindow::kColLast - 1);
    EXPECT_TRUE(repeat->isEnabled());
    EXPECT_EQ(repeat->toolTip(), "Repeat Ownership% thru end of year");
    across->setValue(0);

    // Bold under the mouse, plain again over the grid.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(repeat, &enter);
    EXPECT_TRUE(repeat->font().bold());
    QApplication::sendEvent(window->gridView()->viewport(), &enter);
    EXPECT_FALSE(repeat->font().bold());

    // (All Entities): no repeating, and the label says why.
    ASSERT_TRUE(window->SelectNodeByText("(All Entities)"));
    EXPECT_FALSE(repeat->isEnabled());
    EXPECT_EQ(window->OwnershipLabelTip(), "Ownership % not allowed in (All Entities) family");

    // Dragging the scroll box names the row brought to the top: its entity, or its year once sorted by year.
    QScrollBar* bar = window->gridView()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the window must be small enough to scroll";
    auto dragTo = [&](int value) {
        bar->setSliderDown(true);
        bar->setValue(value);
        const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
        bar->setSliderDown(false);
        return tip;
    };
    const platform::ReportGrid& g = window->grid();
    auto topRow = [&] {
        return window->gridView()->gridModel()->gridRow(window->gridView()->indexAt(QPoint(1, 1)).row());
    };
    bar->setValue(0);
    const QString atEnd = dragTo(bar->maximum());
    EXPECT_EQ(atEnd, g.text(topRow(), FamilyWindow::kColName));
    EXPECT_FALSE(atEnd.isEmpty());
    window->grid().setColSort(FamilyWindow::kColYear, platform::SortNumericAscending);
    const QString year = dragTo(1);
    EXPECT_EQ(year, g.text(topRow(), FamilyWindow::kColYear));
    EXPECT_EQ(year.toInt() / 1000, 2) << year.toStdString();
    books->boxes();
}

TEST_P(FamilyWindowTest, AnEmptyYearListIsToldForEveryFamilyOfTheEntityInAnUntitledBox) {
    ExecOk("UPDATE Entity SET Year_List = '' WHERE Entity_No = 2");
    window = std::make_unique<FamilyWindow>();
    window->LoadFamilyTree();
    const QList<platform::ShownBox> shown = books->ui().shown();
    ASSERT_EQ(shown.size(), 2);  // "(All Entities)" and "Tarrow Family"
    for (const platform::ShownBox& b : shown) {
        EXPECT_EQ(b.text, "Entity Year List not exist for Entity No: 2\r\nTarrow Family Trust");
        EXPECT_EQ(b.title, "");
    }
    books->boxes();
    EXPECT_EQ(row("Tarrow Family Trust", 2008), 0);
}

TEST_P(FamilyWindowTest, AYearListWithAGapKeepsItsValuesThroughSaveAndReload) {
    ExecOk("UPDATE Entity SET Year_List = '2008|2006' WHERE Entity_No = 3");
    open();
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    ASSERT_TRUE(window->SetOwnershipCell(row("Tarrow Woodworks LLC", 2008), FamilyWindow::kColBegin, "30"));
    const QStringList before = QueryRows("SELECT Yr, COUNT(*) FROM EntityAllocation WHERE Family_No = 2 AND "
                                         "Entity_No = 3 GROUP BY Yr ORDER BY Yr");
    ASSERT_TRUE(window->ConfirmSaveFamilies());
    EXPECT_EQ(QueryRows("SELECT Yr, COUNT(*) FROM EntityAllocation WHERE Family_No = 2 AND Entity_No = 3 GROUP BY Yr "
                        "ORDER BY Yr"),
              before);
    window->LoadFamilyTree();
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    EXPECT_EQ(values(row("Tarrow Woodworks LLC", 2006)), QStringList(13, "60"));
    EXPECT_EQ(values(row("Tarrow Woodworks LLC", 2008)), QStringList{"30"} + QStringList(12, "40"));
    EXPECT_EQ(row("Tarrow Woodworks LLC", 2007), 0);  // not in the year list: no row, but its values stay stored
    EXPECT_EQ(QueryRows("SELECT COUNT(*) FROM EntityAllocation WHERE Family_No = 2 AND Entity_No = 3 AND Yr = '2007'"),
              QStringList({"13"}));
}

TEST_P(FamilyWindowTest, ClosingWithChangesAsksAndANewFamilyElsewhereComesInSorted) {
    open();
    // A family named as the root is still a family: levels come from the depth.
    ASSERT_TRUE(window->AddFamily("Edit Families"));
    EXPECT_EQ(window->SelectedNodeLevel(), 2);
    EXPECT_EQ(window->statusText(), "Family: Edit Families");
    books->boxes();
    EXPECT_FALSE(window->AddFamily("Bad/Name"));
    EXPECT_EQ(books->boxes().size(), 1);
    ASSERT_TRUE(window->AddFamily("Zephyr Family"));
    books->ui().addAnswers({"Cancel"});
    EXPECT_FALSE(window->close());
    EXPECT_EQ(books->boxes(), QStringList({"Save changes to the families?"}));

    // Another process saves a family meanwhile; the next tick brings it in, in its alphabetical place, and keeps
    // the family added here.
    {
        familytest::SecondSession other({"--save", "Aspen Family"});
        other.goOn();
        ASSERT_TRUE(other.waitFor("saved")) << other.output().toStdString();
    }
    window->RefreshTick();
    EXPECT_EQ(families(),
              QStringList({"(All Entities)", "Aspen Family", "Edit Families", "Tarrow Family", "Zephyr Family"}));
    ASSERT_TRUE(window->ConfirmSaveFamilies()) << books->boxes().join('\n').toStdString();
    EXPECT_EQ(QueryRows("SELECT Family_Name FROM Family ORDER BY Family_Name"),
              QStringList({"(All Entities)", "Aspen Family", "Edit Families", "Tarrow Family", "Zephyr Family"}));
    EXPECT_TRUE(window->close());
}

TEST_P(FamilyWindowTest, EscapeClosesTheWindowAskingToSaveChangesAsCloseDoes) {
    open();
    window->show();
    ASSERT_TRUE(window->AddFamily("Escape Family"));
    books->boxes();
    books->ui().addAnswers({"Cancel"});
    PressKey(window->tree(), Qt::Key_Escape);
    EXPECT_EQ(books->boxes(), QStringList({"Save changes to the families?"}));
    EXPECT_TRUE(window->isVisible());
    books->ui().addAnswers({"No"});
    PressKey(window->tree(), Qt::Key_Escape);
    EXPECT_EQ(books->boxes(), QStringList({"Save changes to the families?"}));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(QueryRows("SELECT COUNT(*) FROM Family WHERE Family_Name = 'Escape Family'"), QStringList({"0"}));
}

// A percentage typed into the grid (Woodworks' December of 2008, 40 to 60) and Enter, then Ctrl+W: No leaves every
// stored ownership value as it was, and the window opened again shows 40; Yes stores the 60.
TEST_P(FamilyWindowTest, ATypedPercentageIsStoredOnlyWhenClosingSavesIt) {
    const QString everyValue = QStringLiteral(
        "SELECT Family_No, Entity_No, Yr, Mth, Allocation FROM EntityAllocation ORDER BY Family_No, Entity_No, Yr, Mth");
    const QStringList stored = QueryRows(everyValue);
    for (const char* answer : {"No", "Yes"}) {
        SCOPED_TRACE(answer);
        open();
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(window->SelectNodeByText("WOOD", "Tarrow Family"));
        const int r = row("Tarrow Woodworks LLC", 2008);
        ASSERT_GT(r, 0);
        ASSERT_EQ(values(r).last(), "40");
        window->grid().setCurrentCell(r, FamilyWindow::kColLast);
        QWidget* view = window->gridView();
        view->setFocus();
        QTest::keyClick(view, Qt::Key_6);  // opens the cell's editor with the digit
        ASSERT_NE(window->cellEditor(), nullptr);
        QTest::keyClicks(window->cellEditor(), "0");
        QTest::keyClick(window->cellEditor(), Qt::Key_Return);
        ASSERT_EQ(window->cellEditor(), nullptr);
        ASSERT_EQ(values(r).last(), "60");
        EXPECT_EQ(QueryRows(everyValue), stored);  // nothing written before the answer
        books->ui().addAnswers({answer});
        QTest::keyClick(window.get(), Qt::Key_W, Qt::ControlModifier);
        EXPECT_EQ(books->boxes(), QStringList({"Save changes to the families?"}));
        EXPECT_FALSE(window->isVisible());
        window.reset();
        const bool saved = QLatin1String(answer) == QLatin1String("Yes");
        if (!saved) {
            EXPECT_EQ(QueryRows(everyValue), stored);
        }
        EXPECT_EQ(QueryRows("SELECT COUNT(*) FROM EntityAllocation WHERE Family_No = 2 AND Entity_No = 3 AND "
                            "Yr = '2008' AND Mth = 12 AND Allocation = 60"),
                  QStringList({saved ? "1" : "0"}));
        open();
        ASSERT_TRUE(window->SelectNodeByText("WOOD", "Tarrow Family"));
        EXPECT_EQ(values(row("Tarrow Woodworks LLC", 2008)).last(), saved ? "60" : "40");
        window.reset();
    }
}

// The node of a family (entityText empty) or of an entity in a family.
QTreeWidgetItem* Node(QTreeWidget* tree, const QString& familyText, const QString& entityText = QString()) {
    QTreeWidgetItem* root = tree->topLevelItem(0);
    for (int i = 0; root && i < root->childCount(); ++i) {
        QTreeWidgetItem* family = root->child(i);
        if (family->text(0) != familyText) continue;
        if (entityText.isEmpty()) return family;
        for (int k = 0; k < family->childCount(); ++k)
            if (family->child(k)->text(0) == entityText) return family->child(k);
    }
    return nullptr;
}

// Lets the queued events run: a label edit is applied once its editor has closed.
void LetEventsThrough() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// Another connection saves "Aspen Family" with WOOD and TARROW (entities 3 and 1) while the window shows TFT of
// "Tarrow Family" with nodes expanded. Aspen's entity nodes come before Tarrow's in the tree, so every running
// node number after them moves: the tick keeps the same entity selected, the same nodes expanded, whether the
// window holds changes of its own (the merge) or not (the reload).
TEST_P(FamilyWindowTest, TheRefreshTickKeepsTheSelectedEntityAndTheExpandedNodes) {
    for (const bool changedHere : {false, true}) {
        SCOPED_TRACE(changedHere ? "with changes of its own" : "unchanged");
        open();
        if (changedHere) { ASSERT_TRUE(window->AddFamily("Zephyr Family")); }
        QTreeWidget* tree = window->tree();
        Node(tree, "(All Entities)")->setExpanded(true);
        Node(tree, "Tarrow Family")->setExpanded(true);
        Node(tree, "Tarrow Family", "WOOD")->setExpanded(true);  // its "Ownership Allocations"
        tree->setCurrentItem(Node(tree, "Tarrow Family", "TFT"));
        ASSERT_EQ(window->statusText(), "Entity: TFT");
        {
            familytest::SecondSession other({"--save", changedHere ? "Aspen Two" : "Aspen Family", "3", "1"});
            other.goOn();
            ASSERT_TRUE(other.waitFor("saved")) << other.output().toStdString();
        }
        window->RefreshTick();
        const QStringList expected = changedHere
                                         ? QStringList({"(All Entities)", "Aspen Family", "Aspen Two", "Tarrow Family",
                                                        "Zephyr Family"})
                                         : QStringList({"(All Entities)", "Aspen Family", "Tarrow Family"});
        EXPECT_EQ(families(), expected);
        QTreeWidgetItem* current = tree->currentItem();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->text(0), "TFT");
        ASSERT_NE(current->parent(), nullptr);
        EXPECT_EQ(current->parent()->text(0), "Tarrow Family");
        EXPECT_EQ(window->statusText(), "Entity: TFT");
        EXPECT_TRUE(Node(tree, "(All Entities)")->isExpanded());
        EXPECT_TRUE(Node(tree, "Tarrow Family")->isExpanded());
        EXPECT_TRUE(Node(tree, "Tarrow Family", "WOOD")->isExpanded());
        EXPECT_FALSE(Node(tree, "Tarrow Family", "TARROW")->isExpanded());
        EXPECT_FALSE(Node(tree, changedHere ? "Aspen Two" : "Aspen Family")->isExpanded());
        EXPECT_TRUE(books->boxes().isEmpty());
        if (changedHere) {
            books->ui().addAnswers({"No"});  // closing: do not save
            window->close();
            books->boxes();
        }
        window.reset();
    }
}

// Another session renames "Tarrow Family" while the window shows TFT in it with nodes expanded: the tick follows
// the family by its number, so the renamed family keeps the selected entity and its expanded nodes.
TEST_P(FamilyWindowTest, TheRefreshTickFollowsAFamilyRenamedElsewhere) {
    open();
    QTreeWidget* tree = window->tree();
    Node(tree, "Tarrow Family")->setExpanded(true);
    Node(tree, "Tarrow Family", "WOOD")->setExpanded(true);
    tree->setCurrentItem(Node(tree, "Tarrow Family", "TFT"));
    {
        familytest::SecondSession other({"--change", "Tarrow Family", "=Tarrow Heirs"});
        other.goOn();
        ASSERT_TRUE(other.waitFor("saved")) << other.output().toStdString();
    }
    window->RefreshTick();
    EXPECT_EQ(families(), QStringList({"(All Entities)", "Tarrow Heirs"}));
    QTreeWidgetItem* current = tree->currentItem();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->text(0), "TFT");
    ASSERT_NE(current->parent(), nullptr);
    EXPECT_EQ(current->parent()->text(0), "Tarrow Heirs");
    EXPECT_TRUE(Node(tree, "Tarrow Heirs")->isExpanded());
    EXPECT_TRUE(Node(tree, "Tarrow Heirs", "WOOD")->isExpanded());
    EXPECT_TRUE(books->boxes().isEmpty());
}

// A tick while the ownership cell editor is open rebuilds nothing: the grid (sorted by entity name, descending)
// would come back in the books' order and Enter would write into whatever row then had the editor's index. The
// tick runs as soon as the editor closes, and the value stands where it was typed.
TEST_P(FamilyWindowTest, TheRefreshTickWaitsForAnOpenCellEditor) {
    open();
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    platform::ReportGrid& g = window->grid();
    for (int c = 0; c <= FamilyWindow::kColLast; ++c)
        g.setColSort(c, c == FamilyWindow::kColName ? platform::SortGenericDescending : platform::SortNone);
    g.sortByColSort(1, 0, g.rows() - 1, FamilyWindow::kColLast);
    const int r = row("Tarrow Woodworks LLC", 2008);
    ASSERT_GT(r, 0);
    ASSERT_EQ(g.text(1, FamilyWindow::kColName), "Tarrow Woodworks LLC");  // first by name, descending
    const QString hollisBefore = values(row("Hollis & Mae Tarrow", 2008)).join(' ');
    ASSERT_TRUE(window->BeginCellEdit(r, FamilyWindow::kColBegin));
    ASSERT_NE(window->cellEditor(), nullptr);
    {
        familytest::SecondSession other({"--save", "Aspen Family", "3", "1"});
        other.goOn();
        ASSERT_TRUE(other.waitFor("saved")) << other.output().toStdString();
    }
    window->RefreshTick();
    EXPECT_TRUE(window->refreshPending());
    EXPECT_EQ(families(), QStringList({"(All Entities)", "Tarrow Family"}));  // not yet
    EXPECT_EQ(row("Tarrow Woodworks LLC", 2008), r);
    window->cellEditor()->setText("55");
    PressKey(window->cellEditor(), Qt::Key_Return);
    EXPECT_EQ(window->cellEditor(), nullptr);
    EXPECT_TRUE(books->boxes().isEmpty());
    // The waiting tick runs once the editor has closed; the grid keeps its sort and the value its row.
    QApplication::processEvents();
    EXPECT_FALSE(window->refreshPending());
    EXPECT_EQ(families(), QStringList({"(All Entities)", "Aspen Family", "Tarrow Family"}));
    EXPECT_EQ(row("Tarrow Woodworks LLC", 2008), r);
    EXPECT_EQ(values(r).first(), "55");
    EXPECT_EQ(values(row("Hollis & Mae Tarrow", 2008)).join(' '), hollisBefore);
    EXPECT_EQ(window->tree()->currentItem()->text(0), "Tarrow Family");
    ASSERT_TRUE(window->ConfirmSaveFamilies()) << books->boxes().join('\n').toStdString();
    EXPECT_EQ(QueryRows("SELECT COUNT(*) FROM EntityAllocation WHERE Family_No = 2 AND Entity_No = 3 AND "
                        "Yr = '2008' AND Mth = 0 AND Allocation = 55"),
              QStringList({"1"}));
    EXPECT_EQ(QueryRows("SELECT COUNT(*) FROM EntityAllocation WHERE Family_No = 2 AND Entity_No = 1 AND "
                        "Allocation = 55"),
              QStringList({"0"}));
}

// Another session saves "Tarrow Family" while this window holds unsaved edits there: it takes TARROW out, puts ASP
// (a fourth entity) first and sets TFT's Begin of 2008 to 25 (from 50). This window moved TFT below WOOD and set
// WOOD's April of 2008 to 35 (from 40). Whether a tick or the Save finds their changes first, theirs and the
// window's both reach the tree, the grid and the tables: ASP, WOOD, TFT in that order. A family deleted elsewhere
// goes, even one this window touched.
TEST_P(FamilyWindowTest, ChangesSavedElsewhereAreMergedWithTheWindowsOwnEdits) {
    auto members = [this](const QString& family) {
        QStringList out;
        QTreeWidgetItem* node = Node(window->tree(), family);
        for (int i = 0; node && i < node->childCount(); ++i) out << node->child(i)->text(0);
        return out;
    };
    for (const bool tickFirst : {true, false}) {
        SCOPED_TRACE(tickFirst ? "a tick first" : "Save first");
        if (!tickFirst) {  // fresh books for the second round
            window.reset();
            TearDown();
            SetUp();
        }
        ExecOk("INSERT INTO Entity (Entity_No, Entity_Name, Entity_Abbr, Year_List) VALUES "
               "(4, 'Aspen Holdings', 'ASP', '2008|2007')");
        open();
        ASSERT_TRUE(window->SelectNodeByText("TFT", "Tarrow Family"));
        ASSERT_TRUE(window->MoveSelectedEntity(1));
        ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
        ASSERT_TRUE(window->SetOwnershipCell(row("Tarrow Woodworks LLC", 2008), FamilyWindow::kColBegin + 4, "35"));
        EXPECT_EQ(members("Tarrow Family"), QStringList({"TARROW", "WOOD", "TFT"}));
        {
            familytest::SecondSession other({"--change", "Tarrow Family", "-1", "+4", "2:2008:0:25"});
            ASSERT_TRUE(other.waitFor("saved")) << other.output().toStdString();
        }
        if (tickFirst) {
            window->RefreshTick();
            EXPECT_TRUE(books->boxes().isEmpty());
            EXPECT_TRUE(window->changed());
        } else {
            books->ui().addAnswers({"Yes"});
            ASSERT_TRUE(window->ConfirmSaveFamilies());
            const QStringList shown = books->boxes();
            ASSERT_EQ(shown.size(), 1);
            EXPECT_TRUE(shown.first().contains("Their changes are shown now, with yours")) << shown.first().toStdString();
        }
        EXPECT_EQ(members("Tarrow Family"), QStringList({"ASP", "WOOD", "TFT"}));
        ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
        EXPECT_EQ(values(row("Tarrow Family Trust", 2008)), QStringList({"25"}) + QStringList(6, "50") +
                                                                 QStringList(6, "75"));
        EXPECT_EQ(values(row("Tarrow Woodworks LLC", 2008)), QStringList(4, "40") + QStringList{"35"} +
                                                                  QStringList(8, "40"));
        if (tickFirst) {
            ASSERT_TRUE(window->ConfirmSaveFamilies()) << books->boxes().join('\n').toStdString();
        }
        EXPECT_TRUE(books->boxes().isEmpty());
        EXPECT_EQ(QueryRows("SELECT Entity_No FROM EntityFamily WHERE Family_No = 2 ORDER BY Entity_Order"),
                  QStringList({"4", "3", "2"}));
        EXPECT_EQ(QueryRows("SELECT Entity_No, Mth FROM EntityAllocation WHERE Family_No = 2 AND Yr = '2008' AND "
                            "((Entity_No = 2 AND Mth = 0 AND Allocation = 25) OR "
                            "(Entity_No = 3 AND Mth = 4 AND Allocation = 35)) ORDER BY Entity_No"),
                  QStringList({"2|0", "3|4"}));
    }
    // Deleted elsewhere after this window changed a percentage of it: the family goes, and Save leaves it out.
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    ASSERT_TRUE(window->SetOwnershipCell(row("Tarrow Woodworks LLC", 2008), FamilyWindow::kColBegin, "30"));
    {
        familytest::SecondSession other({"--delete", "Tarrow Family"});
        ASSERT_TRUE(other.waitFor("saved")) << other.output().toStdString();
    }
    window->RefreshTick();
    EXPECT_EQ(families(), QStringList({"(All Entities)"}));
    ASSERT_TRUE(window->ConfirmSaveFamilies()) << books->boxes().join('\n').toStdString();
    EXPECT_EQ(QueryRows("SELECT Family_Name FROM Family"), QStringList({"(All Entities)"}));
    EXPECT_EQ(QueryRows("SELECT COUNT(*) FROM EntityAllocation"), QStringList({"0"}));
    EXPECT_TRUE(books->boxes().isEmpty());
}

// Two editors on one database change the same month of one member: whether this window's refresh tick merged the
// other's save first (silently, as a tick does) or its own Save meets it, the month is named with both values before
// anything is stored. Yes stores this window's value, No the other's; Cancel stores nothing and asks again.
TEST_P(FamilyWindowTest, AMonthBothSessionsChangedIsNamedWithBothValuesBeforeEitherIsStored) {
    struct Round {
        bool tickFirst;
        const char* answer;
        const char* stored;  // Woodworks' June 2008 afterwards (40 before either change)
    };
    const Round rounds[] = {{true, "Yes", "95"}, {false, "No", "85"}, {true, "Cancel", "85"}, {false, "Yes", "95"}};
    bool first = true;
    for (const Round& round : rounds) {
        SCOPED_TRACE(std::string(round.tickFirst ? "a tick first, " : "Save first, ") + round.answer);
        if (!std::exchange(first, false)) {  // fresh books for each round
            window.reset();
            TearDown();
            SetUp();
        }
        open();
        ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
        const int june = FamilyWindow::kColBegin + 6;
        ASSERT_EQ(window->grid().text(row("Tarrow Woodworks LLC", 2008), june), "40");
        ASSERT_TRUE(window->SetOwnershipCell(row("Tarrow Woodworks LLC", 2008), june, "95"));
        {
            familytest::SecondSession other({"--change", "Tarrow Family", "3:2008:6:85"});
            ASSERT_TRUE(other.waitFor("saved")) << other.output().toStdString();
        }
        if (round.tickFirst) {
            window->RefreshTick();
            EXPECT_TRUE(books->boxes().isEmpty());
        }
        books->ui().addAnswers({round.answer});
        EXPECT_EQ(window->ConfirmSaveFamilies(), QLatin1String(round.answer) != QLatin1String("Cancel"));
        const QStringList shown = books->boxes();
        ASSERT_EQ(shown.size(), 1) << shown.join("\n---\n").toStdString();
        const QString month = window->grid().text(0, june).chopped(1);
        EXPECT_TRUE(shown.first().contains("Tarrow Family, Tarrow Woodworks LLC, 2008 " + month +
                                           ": yours 95%, theirs 85%"))
            << shown.first().toStdString();
        EXPECT_FALSE(shown.first().contains("Their changes are shown now")) << shown.first().toStdString();
        EXPECT_EQ(QueryRows("SELECT Allocation FROM EntityAllocation WHERE Family_No = 2 AND Entity_No = 3 AND "
                            "Yr = '2008' AND Mth = 6"),
                  QStringList({round.stored}));
        if (QLatin1String(round.answer) == QLatin1String("No")) {
            EXPECT_EQ(window->grid().text(row("Tarrow Woodworks LLC", 2008), june), "85");
        }
        if (QLatin1String(round.answer) == QLatin1String("Cancel")) {
            // Asked again at the next Save; Yes then stores this window's value.
            books->ui().addAnswers({"Yes"});
            EXPECT_TRUE(window->ConfirmSaveFamilies());
            EXPECT_EQ(books->boxes().size(), 1);
            EXPECT_EQ(QueryRows("SELECT Allocation FROM EntityAllocation WHERE Family_No = 2 AND Entity_No = 3 AND "
                                "Yr = '2008' AND Mth = 6"),
                      QStringList({"95"}));
        }
    }
}

// Books whose Family table lacks "(All Entities)" get its node all the same (without members, not yet stored),
// at the load and after a tick; the next Save stores it with the next free number. Delete All keeps it.
TEST_P(FamilyWindowTest, BooksWithoutTheAllEntitiesFamilyGetItsNodeAndSaveStoresIt) {
    ExecOk("DELETE FROM EntityFamily WHERE Family_No = 1");
    ExecOk("DELETE FROM Family WHERE Family_No = 1");
    open();
    EXPECT_EQ(families(), QStringList({"(All Entities)", "Tarrow Family"}));
    EXPECT_EQ(Node(window->tree(), "(All Entities)")->childCount(), 0);
    EXPECT_FALSE(window->changed());
    {
        familytest::SecondSession other({"--save", "Aspen Family", "3"});
        other.goOn();
        ASSERT_TRUE(other.waitFor("saved")) << other.output().toStdString();
    }
    window->RefreshTick();
    EXPECT_EQ(families(), QStringList({"(All Entities)", "Aspen Family", "Tarrow Family"}));
    EXPECT_TRUE(books->boxes().isEmpty());
    // Delete All leaves the root and an empty "(All Entities)"; Save writes that family alone, with a new number.
    const QStringList before = QueryRows("SELECT MAX(Family_No) FROM Family");
    books->ui().addAnswers({"Yes", "Yes"});
    ASSERT_TRUE(window->DeleteAllFamilies());
    EXPECT_EQ(families(), QStringList({"(All Entities)"}));
    books->boxes();
    ASSERT_TRUE(window->ConfirmSaveFamilies()) << books->boxes().join('\n').toStdString();
    EXPECT_TRUE(books->boxes().isEmpty());
    EXPECT_EQ(QueryRows("SELECT Family_Name FROM Family"), QStringList({"(All Entities)"}));
    EXPECT_GT(QueryRows("SELECT Family_No FROM Family").value(0).toInt(), before.value(0).toInt());
    EXPECT_EQ(QueryRows("SELECT COUNT(*) FROM EntityFamily"), QStringList({"0"}));
}

TEST_P(FamilyWindowTest, EntitiesAreAddedAndFamiliesDeletedAndSaved) {
    open();
    ASSERT_TRUE(window->AddFamily("Woods Only"));
    ASSERT_TRUE(window->AddEntityToFamily(3));
    EXPECT_FALSE(window->AddEntityToFamily(3));
    // The box names the entity by its name, not by the abbreviation its node shows: the name chosen in the Add
    // dialog (List... gives the entity's name), else the entity's own.
    EXPECT_EQ(books->boxes(),
              QStringList({"Entity:\r\nTarrow Woodworks LLC\r\nalready exists in family:\r\nWoods Only"}));
    EXPECT_EQ(window->statusText(), "Entity: WOOD");  // the new member's node is selected
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    EXPECT_FALSE(window->AddEntityByName("Tarrow Woodworks LLC"));
    EXPECT_EQ(books->boxes(),
              QStringList({"Entity:\r\nTarrow Woodworks LLC\r\nalready exists in family:\r\nTarrow Family"}));
    ASSERT_TRUE(window->SelectNodeByText("Woods Only"));
    EXPECT_EQ(window->statusText(), "Family: Woods Only      1 Entity");
    // Deleting a family needs the Yes; the deletion is kept only by Save, and closing asks first.
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    books->ui().addAnswers({"No"});
    EXPECT_FALSE(window->DeleteSelectedNode());
    books->ui().addAnswers({"Yes"});
    EXPECT_TRUE(window->DeleteSelectedNode());
    EXPECT_EQ(families(), QStringList({"(All Entities)", "Woods Only"}));
    books->boxes();
    books->ui().addAnswers({"Yes"});  // save on closing
    EXPECT_TRUE(window->close());
    EXPECT_EQ(QueryRows("SELECT Family_No, Family_Name FROM Family ORDER BY Family_No"),
              QStringList({"1|(All Entities)", "3|Woods Only"}));
    EXPECT_EQ(QueryRows("SELECT Entity_No, Entity_Order FROM EntityFamily WHERE Family_No = 3"), QStringList({"3|1"}));
    EXPECT_EQ(QueryRows("SELECT COUNT(*) FROM EntityAllocation"), QStringList({"0"}));
    window.reset();
}

TEST_P(FamilyWindowTest, UpdateOwnershipRollsDecemberIntoTheYear) {
    // The trust's 2008 values emptied in the books; its December 2007 is 50.
    ExecOk("DELETE FROM EntityAllocation WHERE Family_No = 2 AND Entity_No = 2 AND Yr = '2008' AND Mth > 0");
    ExecOk("UPDATE EntityAllocation SET Allocation = 10 WHERE Family_No = 2 AND Entity_No = 2 AND Yr = '2008'");
    open();
    struct Refused {
        const char* year;
        const char* message;
    };
    for (const Refused& c : {Refused{"205", "Please enter at least 4 digits for the year."},
                             Refused{"20x5", "Given year is not a number."}}) {
        EXPECT_FALSE(window->UpdateOwnership(0, c.year, false));
        EXPECT_EQ(books->boxes(), QStringList({c.message}));
    }
    EXPECT_FALSE(window->UpdateOwnership(0, "", false));
    EXPECT_TRUE(books->boxes().isEmpty());
    ASSERT_TRUE(window->UpdateOwnership(2, "2008", false));
    // The household and the business hold every month of 2008 already: only the trust's empty months are filled.
    EXPECT_EQ(books->boxes(),
              QStringList({"2008 updated for 1 member only.\r\n"
                           "\r\nTarrow Family, Hollis & Mae Tarrow: skipped: every month of 2008 has its Ownership % "
                           "(Overwrite Existing Ownership % replaces them)."
                           "\r\nTarrow Family, Tarrow Family Trust: updated."
                           "\r\nTarrow Family, Tarrow Woodworks LLC: skipped: every month of 2008 has its Ownership % "
                           "(Overwrite Existing Ownership % replaces them)."}));
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    EXPECT_EQ(values(row("Tarrow Family Trust", 2008)), QStringList{"10"} + QStringList(12, "50"));
    ASSERT_TRUE(window->UpdateOwnership(0, "2008", true));
    EXPECT_EQ(books->boxes(), QStringList({"2008 updated."}));
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    EXPECT_EQ(values(row("Tarrow Family Trust", 2008)), QStringList(13, "50"));
}

// A year none of the members keeps books for writes nothing, and the box says so member by member rather than
// reporting the year updated.
TEST_P(FamilyWindowTest, UpdateOwnershipIntoAYearWithoutBooksSaysWhatWasSkipped) {
    open();
    ASSERT_TRUE(window->AddFamily("Pair Family"));
    ASSERT_TRUE(window->AddEntityToFamily(2));
    ASSERT_TRUE(window->AddEntityToFamily(3));
    ASSERT_TRUE(window->ConfirmSaveFamilies());
    books->boxes();
    const QStringList family = QueryRows("SELECT Family_No FROM Family WHERE Family_Name = 'Pair Family'");
    ASSERT_EQ(family.size(), 1);
    ASSERT_TRUE(window->UpdateOwnership(int16_t(family[0].toInt()), "2009", false));
    EXPECT_EQ(books->boxes(), QStringList({"2009 not updated: no member's Ownership % was written.\r\n"
                                           "\r\nPair Family, Tarrow Family Trust: skipped: it has no books for 2009."
                                           "\r\nPair Family, Tarrow Woodworks LLC: skipped: it has no books for 2009."}));
    EXPECT_EQ(QueryRows("SELECT COUNT(*) FROM EntityAllocation WHERE Yr = '2009'"), QStringList({"0"}));
}

TEST_P(FamilyWindowTest, UpdateOwnershipAsksToSaveBeforeTheDialogAndOffersTheStoredFamilies) {
    open();
    ASSERT_TRUE(window->AddFamily("Zeta Family"));
    ASSERT_TRUE(window->changed());
    books->boxes();
    // Unsaved changes: the question comes before the dialog; No opens nothing and saves nothing.
    bool shown = false;
    QStringList items;
    QList<int> numbers;
    QString title;
    bool fixed = false;
    // The boxes shown, without the record of the dialog itself being shown.
    auto boxes = [&] {
        QStringList texts = books->boxes();
        texts.removeAll(QString());
        return texts;
    };
    auto watch = [&](const char* typed) {
        QTimer::singleShot(0, [&, typed] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (d == nullptr || d->objectName() != "frmUpdateOwnership") return;
            shown = true;
            title = d->windowTitle();
            fixed = d->layout()->sizeConstraint() == QLayout::SetFixedSize;
            auto* combo = d->findChild<QComboBox*>("FamilySelector");
            for (int i = 0; i < combo->count(); ++i) {
                items << combo->itemText(i);
                numbers << combo->itemData(i).toInt();
            }
            EXPECT_EQ(combo->currentIndex(), 0);
            EXPECT_FALSE(d->findChild<QCheckBox*>("OverwriteExisting")->isChecked());
            // The labels lead to their boxes; the buttons stand and tab in the order O&K, &Cancel, &Help.
            auto* label2 = d->findChild<QLabel*>("Label2");
            auto* label3 = d->findChild<QLabel*>("Label3");
            ASSERT_TRUE(label2 != nullptr && label3 != nullptr);
            EXPECT_EQ(label2->text(), "&Family:");
            EXPECT_EQ(label2->buddy(), combo);
            EXPECT_EQ(label3->text(), "&Year:");
            EXPECT_EQ(label3->buddy(), d->findChild<QLineEdit*>("YearText"));
            auto* ok = d->findChild<QPushButton*>("OK");
            auto* cancel = d->findChild<QPushButton*>("Cancel");
            auto* help = d->findChild<QPushButton*>("Help");
            ASSERT_TRUE(ok != nullptr && cancel != nullptr && help != nullptr);
            EXPECT_EQ(QStringList({ok->text(), cancel->text(), help->text()}), QStringList({"O&K", "&Cancel", "&Help"}));
            EXPECT_TRUE(ok->isDefault());
            EXPECT_LT(ok->x(), cancel->x());
            EXPECT_LT(cancel->x(), help->x());
            EXPECT_EQ(d->findChild<QCheckBox*>("OverwriteExisting")->nextInFocusChain(), ok);
            EXPECT_EQ(ok->nextInFocusChain(), cancel);
            EXPECT_EQ(cancel->nextInFocusChain(), help);
            d->findChild<QLineEdit*>("YearText")->setText(typed);
            d->findChild<QPushButton*>("OK")->click();
        });
    };
    books->ui().addAnswers({"No"});
    watch("");
    window->RunToolbarButton(QStringLiteral("Update %"));
    QApplication::processEvents();
    EXPECT_FALSE(shown);
    EXPECT_EQ(boxes(), QStringList({"There are unsaved changes.  Save Changes?"}));
    EXPECT_EQ(QueryRows("SELECT COUNT(*) FROM Family WHERE Family_Name = 'Zeta Family'"), QStringList({"0"}));
    // Yes saves first; the dialog then lists the stored families in table order, never "(All Entities)", and an
    // empty year closes it without a word.
    books->ui().addAnswers({"Yes"});
    watch("");
    window->RunToolbarButton(QStringLiteral("Update %"));
    EXPECT_TRUE(shown);
    EXPECT_EQ(title, "Update Ownership %");
    EXPECT_TRUE(fixed);
    EXPECT_EQ(items, QStringList({"(All Families)", "Tarrow Family", "Zeta Family"}));
    ASSERT_EQ(numbers.size(), 3);
    EXPECT_EQ(numbers[0], 0);
    EXPECT_EQ(numbers[1], 2);
    EXPECT_GT(numbers[2], 2);
    EXPECT_EQ(boxes(), QStringList({"There are unsaved changes.  Save Changes?"}));
    EXPECT_FALSE(window->changed());
    // Nothing unsaved: no question; a short year gives its box and closes the dialog.
    shown = false;
    items.clear();
    watch("205");
    window->RunToolbarButton(QStringLiteral("Update %"));
    EXPECT_TRUE(shown);
    EXPECT_EQ(boxes(), QStringList({"Please enter at least 4 digits for the year."}));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_P(FamilyWindowTest, WithoutTheChangeRightNothingIsEditedAndUpdateIsOff) {
    users::SetCurrentUser(QStringLiteral("ann"), 1);
    users::SetFunctionDenied(users::CurrentUserAddColumn(), 315, false);
    users::SetFunctionDenied(users::CurrentUserChangeColumn(), 315, true);
    users::SetFunctionDenied(users::CurrentUserDeleteColumn(), 315, true);
    open();
    EXPECT_FALSE(window->mayChange());
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    const int r = row("Tarrow Woodworks LLC", 2007);
    EXPECT_NE(window->grid().cell(r, FamilyWindow::kColBegin).backColor, -1);  // shaded
    EXPECT_FALSE(window->SetOwnershipCell(r, FamilyWindow::kColBegin, "10"));
    // A digit typed into an ownership cell opens no editor, and the tip at the cell says why.
    QToolTip::hideText();
    EXPECT_FALSE(window->BeginCellEdit(r, FamilyWindow::kColBegin, "5"));
    EXPECT_EQ(window->findChild<QLineEdit*>("txtCellEdit"), nullptr);
    EXPECT_EQ(QToolTip::text(),
              "Ownership % is read-only: your user profile does not have the Change right for families.");
    window->grid().select(r, FamilyWindow::kColBegin, r, FamilyWindow::kColLast);
    window->ClearSelectedCells();
    EXPECT_EQ(values(r), QStringList(4, "60") + QStringList(9, "40"));
    EXPECT_FALSE(window->UpdateOwnership(0, "2008", true));
    QAction* update = app::TBButton(window->toolbarOwner()->toolbar(), QStringLiteral("Update %"));
    ASSERT_NE(update, nullptr);
    EXPECT_FALSE(update->isEnabled());
    EXPECT_FALSE(window->findChild<QAction*>("mnuToolBarCustomize")->isEnabled());
    EXPECT_FALSE(window->findChild<QAction*>("mnuFamilyUpdateOwnership")->isEnabled());
    EXPECT_FALSE(window->changed());
    users::SetCurrentUser(QString(), 0);
}

// The "Contents of" caption cuts the node's text, not itself, at 40 characters: the text "Family: " and a name of
// 32 stands whole, one of 33 shows its first 37 characters and "..."; the tip holds the whole text.
TEST_P(FamilyWindowTest, TheContentsCaptionCutsTheTextAtFortyCharacters) {
    open();
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    ASSERT_TRUE(window->RenameSelectedFamily("Tarrow Family Holdings and Trust"));
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family Holdings and Trust"));
    EXPECT_EQ(window->contentsCaption(), "Contents of Family: Tarrow Family Holdings and Trust");
    ASSERT_TRUE(window->RenameSelectedFamily("Tarrow Family Holdings and Trusts"));
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family Holdings and Trusts"));
    EXPECT_EQ(window->contentsCaption(), "Contents of Family: Tarrow Family Holdings and Tr...");
    EXPECT_EQ(window->findChild<QLabel*>("lblYear")->toolTip(), "Contents of Family: Tarrow Family Holdings and Trusts");
    // An "&" of the name shows once: the label has no access key to mark.
    ASSERT_TRUE(window->RenameSelectedFamily("Tarrow & Heirs"));
    ASSERT_TRUE(window->SelectNodeByText("Tarrow & Heirs"));
    EXPECT_EQ(window->contentsCaption(), "Contents of Family: Tarrow & Heirs");
    EXPECT_EQ(window->findChild<QLabel*>("lblYear")->toolTip(), "Contents of Family: Tarrow & Heirs");
}

// A right click on another node opens the pop-up of the selected node and leaves the selection where it is.
TEST_P(FamilyWindowTest, ARightClickKeepsTheSelectedNode) {
    open();
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    QTreeWidgetItem* selected = window->tree()->currentItem();
    QTreeWidgetItem* other = window->tree()->topLevelItem(0);
    ASSERT_NE(selected, other);
    bool popupShown = false;
    QTimer::singleShot(300, [&] {
        if (QWidget* menu = QApplication::activePopupWidget()) {
            popupShown = true;
            menu->close();
        }
    });
    const QPoint at = window->tree()->visualItemRect(other).center();
    QTest::mouseClick(window->tree()->viewport(), Qt::RightButton, {}, at);
    // The context menu event the window system sends after the right button.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, window->tree()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(window->tree()->viewport(), &menuEvent);
    QTest::qWait(400);
    EXPECT_EQ(window->tree()->currentItem(), selected);
    EXPECT_EQ(window->contentsCaption(), "Contents of Family: Tarrow Family");
    EXPECT_TRUE(popupShown);
}

// Find starts at the selected node: "WOOD" from the Tarrow Family finds its member, not the one of
// "(All Entities)" above it; Find again from that member goes on after it, round to "(All Entities)".
TEST_P(FamilyWindowTest, FindStartsAtTheSelectedNode) {
    open();
    window->tree()->expandAll();
    auto find = [&](const QString& text) {
        WhenModal([=](QWidget* modal) {
            auto* dialog = qobject_cast<FindDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->cboFind->setEditText(text);
            dialog->cmdFindNext->click();
        });
        window->FindInFamilyTree(false);
    };
    auto familyOfCurrent = [&] {
        QTreeWidgetItem* node = window->tree()->currentItem();
        return node && node->parent() ? node->parent()->text(0) : QString();
    };
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    find("WOOD");
    EXPECT_EQ(window->tree()->currentItem()->text(0), "WOOD");
    EXPECT_EQ(familyOfCurrent(), "Tarrow Family");
    find("WOOD");
    EXPECT_EQ(window->tree()->currentItem()->text(0), "WOOD");
    EXPECT_EQ(familyOfCurrent(), "(All Entities)");
}

TEST_P(FamilyWindowTest, RenameChecksTheNameFirstAndMovesKeepTheOrder) {
    open();
    ASSERT_TRUE(window->AddFamily("Second Family"));
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    struct Refused {
        const char* name;
        const char* message;
    };
    for (const Refused& c : {Refused{"second family", "Family name:\r\nsecond family\r\nalready exists.\r\n\r\nEnter a "
                                                      "different name."},
                             Refused{"Tarrow\tFamily", "Family name cannot contain any of the following characters: \r\n"
                                                       "*?/|\\<>[]+:\"\r\n\r\nPlease reenter the family name for\r\n"
                                                       "Tarrow\tFamily"}}) {
        EXPECT_FALSE(window->RenameSelectedFamily(c.name));
        EXPECT_EQ(books->boxes(), QStringList({c.message}));
    }
    EXPECT_EQ(families(), QStringList({"(All Entities)", "Second Family", "Tarrow Family"}));
    ASSERT_TRUE(window->SelectNodeByText("(All Entities)"));
    EXPECT_FALSE(window->RenameSelectedFamily("Everyone"));
    EXPECT_EQ(books->boxes(), QStringList({"Cannot rename family named: (All Entities)"}));

    // An entity's new name is its abbreviation, written at once and checked against the other entities.
    ASSERT_TRUE(window->SelectNodeByText("WOOD", "Tarrow Family"));
    EXPECT_FALSE(window->RenameSelectedEntity("tft"));
    EXPECT_EQ(books->boxes(), QStringList({"New entity name:\r\ntft\r\nalready exist. Use another name."}));
    ASSERT_TRUE(window->RenameSelectedEntity("O'Wood"));
    EXPECT_EQ(QueryRows("SELECT Entity_Abbr FROM Entity WHERE Entity_No = 3"), QStringList({"O'Wood"}));
    EXPECT_EQ(window->grid().text(row("Tarrow Woodworks LLC", 2007), FamilyWindow::kColKey), "O'Wood");
    ASSERT_TRUE(window->SelectNodeByText("O'Wood", "(All Entities)"));
    ASSERT_TRUE(window->RenameSelectedEntity("WOOD"));

    // Copy Family: the members in order, without percentages.
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    ASSERT_TRUE(window->CopySelectedFamily("Tarrow Family(2)"));
    QTreeWidgetItem* copy = window->tree()->currentItem();
    ASSERT_EQ(copy->text(0), "Tarrow Family(2)");
    ASSERT_EQ(copy->childCount(), 3);
    EXPECT_EQ(copy->child(0)->childCount(), 0);  // no "Ownership Allocations"

    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    ASSERT_TRUE(window->RenameSelectedFamily("Tarrow Clan"));
    ASSERT_TRUE(window->SelectNodeByText("WOOD", "Tarrow Clan"));
    ASSERT_TRUE(window->MoveSelectedEntity(-1));
    EXPECT_EQ(window->tree()->currentItem()->text(0), "WOOD");
    EXPECT_FALSE(window->MoveSelectedEntity(5));
    ASSERT_TRUE(window->ConfirmSaveFamilies());
    EXPECT_EQ(QueryRows("SELECT Family_Name FROM Family WHERE Family_No = 2"), QStringList({"Tarrow Clan"}));
    EXPECT_EQ(QueryRows("SELECT Entity_No FROM EntityFamily WHERE Family_No = 2 ORDER BY Entity_Order"),
              QStringList({"1", "3", "2"}));
    EXPECT_EQ(QueryRows("SELECT COUNT(*) FROM EntityAllocation WHERE Family_No = 2"), QStringList({"117"}));
    EXPECT_EQ(QueryRows("SELECT ef.Entity_No FROM EntityFamily ef INNER JOIN Family f ON f.Family_No = ef.Family_No "
                        "WHERE f.Family_Name = 'Tarrow Family(2)' ORDER BY ef.Entity_Order"),
              QStringList({"1", "2", "3"}));
}

TEST_P(FamilyWindowTest, PasteSortAndDeleteAllAreKeptOnlyBySave) {
    open();
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    QGuiApplication::clipboard()->setText("Pasted/Name");
    EXPECT_FALSE(window->PasteName());  // checked whole: the "/" would name another folder
    EXPECT_EQ(books->boxes().size(), 1);
    // A paste longer than 254 characters does nothing; an edit of 255 (what the edit box holds) is a name.
    QGuiApplication::clipboard()->setText(QString(255, 'P'));
    EXPECT_FALSE(window->PasteName());
    EXPECT_FALSE(window->AfterLabelEdit(QString(256, 'P')));
    EXPECT_TRUE(books->boxes().isEmpty());
    ASSERT_TRUE(window->AfterLabelEdit(QString(255, 'P')));
    ASSERT_TRUE(window->SelectNodeByText(QString(255, 'P')));
    QGuiApplication::clipboard()->setText("Pasted Name");
    ASSERT_TRUE(window->PasteName());
    books->ui().addAnswers({"Yes"});
    ASSERT_TRUE(window->SortSelectedFamily());
    QTreeWidgetItem* pasted = window->tree()->currentItem();
    ASSERT_EQ(pasted->text(0), "Pasted Name");
    EXPECT_EQ(pasted->child(0)->text(0), "TARROW");
    EXPECT_EQ(pasted->child(2)->text(0), "WOOD");

    books->ui().addAnswers({"Yes", "No"});
    EXPECT_FALSE(window->DeleteAllFamilies());
    books->ui().addAnswers({"Yes", "Yes"});
    ASSERT_TRUE(window->DeleteAllFamilies());
    EXPECT_EQ(families(), QStringList({"(All Entities)"}));
    EXPECT_EQ(QueryRows("SELECT COUNT(*) FROM Family"), QStringList({"2"}));  // nothing written yet
    books->boxes();
    books->ui().addAnswers({"No"});  // closing asks; No leaves the books as they were
    EXPECT_TRUE(window->close());
    EXPECT_EQ(QueryRows("SELECT COUNT(*) FROM Family"), QStringList({"2"}));
    EXPECT_EQ(books->boxes(), QStringList({"Save changes to the families?"}));
    window.reset();
}

// The tree commands' refusals and questions, word for word, and where a new member goes.
TEST_P(FamilyWindowTest, TreeCommandsAskAndRefuseInTheSuitesWords) {
    open();
    const QString crLf = "\r\n";
    // Add: "(All Entities)", a name taken, and the characters of a family name (the suite's set on Add too).
    EXPECT_FALSE(window->AddFamily("(all entities)"));
    EXPECT_FALSE(window->AddFamily("Tarrow Family"));
    EXPECT_FALSE(window->AddFamily("Trust+Sons"));
    EXPECT_EQ(books->boxes(),
              QStringList({"Family Name (All Entities) is not allowed." + crLf + "Enter another name.",
                           "Family name:" + crLf + "Tarrow Family" + crLf + "already exists." + crLf + crLf +
                               "Enter a different name.",
                           "Family name cannot contain any of the following characters: " + crLf + "*?/|\\<>[]+:\"" +
                               crLf + crLf + "Please reenter the family name for" + crLf + "Trust+Sons"}));
    // Delete: "(All Entities)" is refused with its reason; an entity of "(All Entities)" says it goes everywhere.
    ASSERT_TRUE(window->SelectNodeByText("(All Entities)"));
    EXPECT_FALSE(window->DeleteSelectedNode());
    ASSERT_TRUE(window->SelectNodeByText("WOOD", "(All Entities)"));
    books->ui().addAnswers({"Cancel"});
    EXPECT_FALSE(window->DeleteSelectedNode());
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    books->ui().addAnswers({"No"});
    EXPECT_FALSE(window->DeleteSelectedNode());
    EXPECT_EQ(books->boxes(),
              QStringList({"Cannot delete family named: (All Entities)" + crLf + crLf +
                               "Delete each family or each entity or delete all families.",
                           "Delete entity:" + crLf + "     WOOD" + crLf + "from family:" + crLf +
                               "     (All Entities)" + crLf + "This will delete the entity from all entity families." +
                               crLf + crLf + "Delete?",
                           "Delete entity family:" + crLf + "     Tarrow Family" + crLf + crLf + "Delete?"}));
    // Sort asks under its own title; a family of one asks nothing.
    ASSERT_TRUE(window->SelectNodeByText("WOOD", "Tarrow Family"));
    books->ui().addAnswers({"No"});
    EXPECT_FALSE(window->SortSelectedFamily());
    ASSERT_EQ(books->ui().shown().size(), 1);
    EXPECT_EQ(books->ui().shown().front().title, "Sort Entity Family");
    EXPECT_EQ(books->boxes(), QStringList({"Sort all entities under the entity family:" + crLf +
                                           "     Tarrow Family?"}));
    ASSERT_TRUE(window->AddFamily("Woods Only"));
    ASSERT_TRUE(window->AddEntityToFamily(3));
    EXPECT_FALSE(window->SortSelectedFamily());
    EXPECT_TRUE(books->boxes().isEmpty());
    // A new member comes first in its family; a name that is no entity and a deleted entity are refused.
    ASSERT_TRUE(window->SelectNodeByText("Woods Only"));
    ASSERT_TRUE(window->AddEntityToFamily(1));
    QTreeWidgetItem* woods = window->tree()->currentItem();
    while (woods && woods->text(0) != "Woods Only") woods = woods->parent();
    ASSERT_TRUE(woods);
    ASSERT_EQ(woods->childCount(), 2);
    EXPECT_EQ(woods->child(0)->text(0), "TARROW");
    ASSERT_TRUE(window->SelectNodeByText("Woods Only"));
    EXPECT_FALSE(window->AddEntityByName("Nobody Such"));
    ExecOk("UPDATE Entity SET Deleted = 1 WHERE Entity_No = 2");
    EXPECT_FALSE(window->AddEntityToFamily(2));
    const QStringList refused = books->boxes();
    ASSERT_EQ(refused.size(), 2);
    EXPECT_EQ(refused.at(0), "Name" + crLf + "Nobody Such" + crLf + "is not an entity." + crLf + crLf +
                                 "Select an entity name that exists.");
    EXPECT_TRUE(refused.at(1).startsWith("Entity:" + crLf));
    EXPECT_TRUE(refused.at(1).endsWith(crLf + "is a deleted entity." + crLf +
                                       "Delete entities cannot be added to a family." + crLf + crLf +
                                       "Select an entity name that exists."));
    // Paste on an entity renames the entity.
    ASSERT_TRUE(window->SelectNodeByText("WOOD", "Tarrow Family"));
    QGuiApplication::clipboard()->setText("WOODSHOP");
    ASSERT_TRUE(window->PasteName());
    EXPECT_EQ(QueryRows("SELECT Entity_Abbr FROM Entity WHERE Entity_No = 3"), QStringList({"WOODSHOP"}));
    books->boxes();
    // Pasting onto "(All Entities)" is refused as a change of its label; a blank entity label is refused with the
    // one blank-name box; a taken one with its box, which has no title.
    ASSERT_TRUE(window->SelectNodeByText("(All Entities)"));
    QGuiApplication::clipboard()->setText("Everybody");
    EXPECT_FALSE(window->PasteName());
    ASSERT_TRUE(window->SelectNodeByText("WOODSHOP", "Tarrow Family"));
    EXPECT_FALSE(window->RenameSelectedEntity("   "));
    EXPECT_FALSE(window->RenameSelectedEntity("TFT"));
    const QList<platform::ShownBox> shown = books->ui().shown();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown.at(2).title, "");
    EXPECT_EQ(books->boxes(), QStringList({"Cannot change family named: (All Entities)", "Family name cannot be blank.",
                                           "New entity name:" + crLf + "TFT" + crLf +
                                               "already exist. Use another name."}));
    // Sort on an ownership node sorts the children of its entity: nothing to sort, nothing asked.
    QTreeWidgetItem* wood = window->tree()->currentItem();
    ASSERT_GT(wood->childCount(), 0);
    window->tree()->setCurrentItem(wood->child(0));
    ASSERT_EQ(window->SelectedNodeLevel(), 4);
    EXPECT_FALSE(window->SortSelectedFamily());
    EXPECT_TRUE(books->boxes().isEmpty());
    // The delete question has no icon; afterwards the entity before the deleted one is selected (the family when
    // the first goes).
    QTreeWidgetItem* tarrow = Node(window->tree(), "Tarrow Family");
    ASSERT_GE(tarrow->childCount(), 3);
    const QString before = tarrow->child(1)->text(0);
    window->tree()->setCurrentItem(tarrow->child(2));
    books->ui().addAnswers({"Yes"});
    ASSERT_TRUE(window->DeleteSelectedNode());
    ASSERT_EQ(books->ui().shown().size(), 1);
    EXPECT_EQ(books->ui().shown().front().icon, platform::MB_ICONNONE);
    EXPECT_EQ(window->tree()->currentItem()->text(0), before);
    EXPECT_EQ(window->tree()->currentItem()->parent()->text(0), "Tarrow Family");
    tarrow = Node(window->tree(), "Tarrow Family");
    window->tree()->setCurrentItem(tarrow->child(0));
    books->ui().addAnswers({"Yes"});
    ASSERT_TRUE(window->DeleteSelectedNode());
    EXPECT_EQ(window->tree()->currentItem()->text(0), "Tarrow Family");
    books->boxes();
    books->ui().addAnswers({"No"});  // closing: do not save
}

// The tree commands are on only where they can act on the selected node (its level, its family, the rights): their
// menu items, toolbar buttons and the tree's pop-up menu, whose items also show by level.
TEST_P(FamilyWindowTest, TreeCommandsAreOnOnlyWhereTheyCanAct) {
    open();
    auto on = [&](const char* name) { return window->findChild<QAction*>(name)->isEnabled(); };
    auto button = [&](const char* key) {
        QAction* a = app::TBButton(window->toolbarOwner()->toolbar(), QLatin1String(key));
        return a && a->isEnabled();
    };
    auto popup = [&] {  // the shown pop-up items, each with + when enabled and - when not
        QStringList out;
        for (QAction* a : window->PrepareTreePopup())
            if (a->isVisible() && !a->isSeparator()) out << a->text() + (a->isEnabled() ? "+" : "-");
        return out;
    };
    ASSERT_TRUE(window->SelectNodeByText("Edit Families"));
    EXPECT_FALSE(on("mnuFamilyRename"));
    EXPECT_FALSE(on("mnuFamilyDelete"));
    EXPECT_TRUE(on("mnuFamilyDeleteAll"));
    EXPECT_FALSE(on("mnuFamilyCopy"));
    EXPECT_FALSE(on("mnuEntitySort"));
    EXPECT_FALSE(button("Delete"));
    EXPECT_TRUE(button("Collapse"));  // the root is expanded
    EXPECT_FALSE(button("Expand"));
    EXPECT_EQ(popup(), QStringList({"&Add...+", "&Delete+", "&Expand-", "C&ollapse+", "&Find...+"}));

    ASSERT_TRUE(window->SelectNodeByText("(All Entities)"));
    EXPECT_FALSE(on("mnuFamilyRename"));
    EXPECT_FALSE(on("mnuFamilyDelete"));
    EXPECT_TRUE(on("mnuFamilyCopy"));
    EXPECT_FALSE(on("mnuEntitySort"));
    EXPECT_EQ(popup().mid(0, 4), QStringList({"&Add...+", "&Copy...+", "Rena&me-", "&Delete-"}));

    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    QTreeWidgetItem* family = window->tree()->currentItem();
    ASSERT_EQ(family->childCount(), 3);
    const QString first = family->child(0)->text(0), last = family->child(2)->text(0);
    EXPECT_TRUE(on("mnuFamilyRename"));
    EXPECT_TRUE(on("mnuFamilyDelete"));
    EXPECT_TRUE(on("mnuEntitySort"));
    EXPECT_FALSE(on("mnuEntityMoveUp"));
    EXPECT_TRUE(button("Rename"));
    EXPECT_EQ(popup().mid(0, 5), QStringList({"&Add...+", "&Copy...+", "Rena&me+", "&Delete+", "&Sort+"}));

    // An entity: Move Up is off for the first member, Move Down for the last; both off in "(All Entities)".
    ASSERT_TRUE(window->SelectNodeByText(first, "Tarrow Family"));
    EXPECT_FALSE(on("mnuEntityMoveUp"));
    EXPECT_TRUE(on("mnuEntityMoveDown"));
    EXPECT_FALSE(button("&Up"));
    EXPECT_TRUE(button("&Down"));
    EXPECT_EQ(popup().mid(0, 6),
              QStringList({"&Add...+", "Rena&me+", "&Delete+", "Move &Up-", "Move Do&wn+", "&Sort+"}));
    ASSERT_TRUE(window->SelectNodeByText(last, "Tarrow Family"));
    EXPECT_TRUE(on("mnuEntityMoveUp"));
    EXPECT_FALSE(on("mnuEntityMoveDown"));
    ASSERT_TRUE(window->SelectNodeByText(last, "(All Entities)"));
    EXPECT_FALSE(on("mnuEntityMoveUp"));
    EXPECT_FALSE(on("mnuEntitySort"));
    EXPECT_TRUE(on("mnuEntityRename"));  // an entity is renamed in any family, through the Entity item
    EXPECT_FALSE(on("mnuFamilyRename"));
    EXPECT_TRUE(button("Rename"));
    EXPECT_TRUE(on("mnuFamilyDelete"));
    // No pop-up on an ownership node.
    ASSERT_TRUE(window->SelectNodeByText("Ownership Allocations"));
    EXPECT_TRUE(window->PrepareTreePopup().isEmpty());
    EXPECT_FALSE(on("mnuFamilyDelete"));
}

// The Properties menu: its Sort items (fixed captions, the key column only in test mode) sort and check the column
// sorted last; Reset Column Widths gives the default widths back; with no shown row its commands are off.
TEST_P(FamilyWindowTest, ThePropertiesMenuSortsResetsWidthsAndFollowsTheShownRows) {
    open();
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    auto item = [&](const QString& name) { return window->findChild<QAction*>(name); };
    QStringList captions;
    for (int c = 0; c <= FamilyWindow::kColLast; ++c) {
        QAction* a = item("mnuPUgrdYearSortCols" + QString::number(c));
        ASSERT_NE(a, nullptr) << c;
        if (a->isVisible()) captions << a->text();
    }
    EXPECT_EQ(captions, QStringList({"Entity &Name", "&Entity No", "&Year", "&Begin %", "&Jan %", "&Feb %", "&Mar %",
                                     "&Apr %", "Ma&y %", "J&un %", "Ju&l %", "&Aug %", "&Sep %", "&Oct %", "&Nov %",
                                     "&Dec %"}));
    item("mnuPUgrdYearSortCols3")->trigger();  // Year, ascending
    EXPECT_TRUE(item("mnuPUgrdYearSortCols3")->isChecked());
    int previous = 0;
    for (int r = 1; r < window->grid().rows(); ++r) {
        const int year = window->grid().text(r, FamilyWindow::kColYear).toInt();
        EXPECT_GE(year, previous) << r;
        previous = year;
    }
    item("mnuPUgrdYearSortCols1")->trigger();
    EXPECT_FALSE(item("mnuPUgrdYearSortCols3")->isChecked());
    EXPECT_TRUE(item("mnuPUgrdYearSortCols1")->isChecked());
    // Either ascending order turns descending, a text order on a number column too (as settings may restore it).
    for (const int was : {platform::SortGenericAscending, platform::SortNumericAscending}) {
        window->grid().setColSort(FamilyWindow::kColNo, was);
        item("mnuPUgrdYearSortCols2")->trigger();
        EXPECT_EQ(window->grid().column(FamilyWindow::kColNo).sort, platform::SortNumericDescending) << was;
    }
    item("mnuPUgrdYearSortCols2")->trigger();
    EXPECT_EQ(window->grid().column(FamilyWindow::kColNo).sort, platform::SortNumericAscending);

    window->grid().setColWidth(FamilyWindow::kColName, 9000);
    window->grid().setColWidth(FamilyWindow::kColBegin + 3, 100);
    item("mnuPUgrdYearResetColWidths")->trigger();
    EXPECT_EQ(window->grid().colWidth(FamilyWindow::kColName), 3000);
    EXPECT_EQ(window->grid().colWidth(FamilyWindow::kColBegin + 3), 600);

    window->SetOwnershipMenuState();
    EXPECT_TRUE(item("mnuPUgrdYearPrintProp")->isEnabled());
    EXPECT_TRUE(item("mnuPUgrdYearEditAlloc")->isEnabled());
    ASSERT_TRUE(window->SelectNodeByText("Edit Families"));  // the root shows no row
    window->SetOwnershipMenuState();
    for (const char* name : {"mnuPUgrdYearEditAlloc", "mnuPUgrdYearRepeat", "mnuPUgrdYearFind", "mnuPUgrdYearFindNext",
                             "mnuPUgrdYearReplaceAllocation", "mnuPUgrdYearSort", "mnuPUgrdYearPrintProp"})
        EXPECT_FALSE(item(name)->isEnabled()) << name;
}

// The File, Edit, Options and Help menus hold their items in order; one icon size is checked and disabled, the other
// offered; Paste is on only with text on the clipboard.
TEST_P(FamilyWindowTest, TheWindowMenusHoldTheirItemsAndStates) {
    open();
    QMap<QString, QStringList> menus;
    for (QAction* m : window->menuBar()->actions())
        if (m->menu())
            for (QAction* a : m->menu()->actions())
                if (!a->isSeparator()) menus[m->text()] << a->text();
    EXPECT_EQ(menus["&File"], QStringList({"&Save", "&Print Screen", "Print Proper&ties Grid...", "P&rint Setup...",
                                           "&Close"}));
    EXPECT_EQ(menus["&Edit"], QStringList({"&Copy", "&Paste", "&Find in Entity Family...",
                                           "Find Ne&xt in Entity Family"}));
    EXPECT_EQ(menus["&Options"], QStringList({"Show Toolbar", "Show Toolbar Te&xt", "&Small Icons", "&Large Icons",
                                              "Customi&ze Toolbar...", "R&eset Toolbar", "Show &Status Bar"}));
    EXPECT_EQ(menus["&Help"], QStringList({"&Help"}));
    QAction* small = window->findChild<QAction*>("mnuToolBarSmallIcons");
    QAction* large = window->findChild<QAction*>("mnuToolBarLargeIcons");
    EXPECT_TRUE(large->isChecked());
    EXPECT_FALSE(large->isEnabled());
    EXPECT_TRUE(small->isEnabled());
    small->trigger();
    EXPECT_TRUE(window->toolbarOwner()->smallIcons());
    EXPECT_TRUE(small->isChecked());
    EXPECT_FALSE(small->isEnabled());
    EXPECT_FALSE(large->isChecked());
    EXPECT_TRUE(large->isEnabled());
    large->trigger();
    EXPECT_FALSE(window->toolbarOwner()->smallIcons());
    // Reset brings the default buttons back with their texts, and "Show Toolbar Text" is checked to say so.
    QAction* text = window->findChild<QAction*>("mnuToolBarText");
    QToolBar* bar = window->toolbarOwner()->toolbar();
    text->trigger();
    ASSERT_FALSE(text->isChecked());
    EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    window->findChild<QAction*>("mnuToolBarReset")->trigger();
    EXPECT_TRUE(window->toolbarOwner()->showText());
    EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_TRUE(text->isChecked());
    text->trigger();  // and the check still works the texts
    EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QGuiApplication::clipboard()->clear();
    window->SetEditMenuState();
    EXPECT_FALSE(window->findChild<QAction*>("mnuPaste")->isEnabled());
    QGuiApplication::clipboard()->setText("Some Name");
    window->SetEditMenuState();
    EXPECT_TRUE(window->findChild<QAction*>("mnuPaste")->isEnabled());
    // The look for changes made elsewhere comes every 15 seconds.
    EXPECT_EQ(window->findChild<QTimer*>("TreeRefreshTimer")->interval(), 15000);
}

// The window's keys: Ctrl with the numeric pad's minus collapses all but the root, with its plus expands all; Alt+U
// and Alt+D move the selected member; Ctrl+X closes the window.
TEST_P(FamilyWindowTest, TheWindowKeysExpandCollapseMoveAndClose) {
    open();
    QTreeWidgetItem* root = window->tree()->topLevelItem(0);
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    QTreeWidgetItem* family = window->tree()->currentItem();
    QTest::keyClick(window.get(), Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_TRUE(root->isExpanded());
    EXPECT_FALSE(family->isExpanded());
    QTest::keyClick(window.get(), Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_TRUE(family->isExpanded());
    const QString first = family->child(0)->text(0), second = family->child(1)->text(0);
    ASSERT_TRUE(window->SelectNodeByText(second, "Tarrow Family"));
    EXPECT_TRUE(window->HandleWindowKey(Qt::Key_U, Qt::AltModifier));
    QTreeWidgetItem* moved = window->tree()->currentItem();
    ASSERT_TRUE(moved && moved->parent());
    EXPECT_EQ(moved->parent()->child(0)->text(0), second);
    EXPECT_EQ(moved->parent()->child(1)->text(0), first);
    EXPECT_TRUE(window->HandleWindowKey(Qt::Key_D, Qt::AltModifier));
    EXPECT_EQ(window->tree()->currentItem()->parent()->child(0)->text(0), first);
    // A double click on a family renames it.
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    Q_EMIT window->tree()->itemDoubleClicked(window->tree()->currentItem(), 0);
    ASSERT_NE(window->labelEditor(), nullptr);
    QTest::keyClicks(window->labelEditor(), "Tarrow Trust");
    QTest::keyClick(window->labelEditor(), Qt::Key_Return);
    LetEventsThrough();
    EXPECT_EQ(families(), QStringList({"(All Entities)", "Tarrow Trust"}));
    books->ui().addAnswers({"No"});  // the changes are unsaved: No leaves the books as they were
    EXPECT_TRUE(window->HandleWindowKey(Qt::Key_X, Qt::ControlModifier));
    EXPECT_FALSE(window->isVisible());
    books->boxes();
    window.reset();
}

// Rename and Delete have a Family and an Entity item, each on for its own level; the toolbar button follows the
// item of the selected level. Expand and Collapse follow the node's state; Update Ownership % ends the Family menu.
TEST_P(FamilyWindowTest, TreeMenuItemsFollowTheSelectedLevel) {
    open();
    window->show();  // expanding and collapsing set the commands while the tree is visible
    QTreeWidget* tree = window->tree();
    struct Case {
        const char* at;
        QTreeWidgetItem* node;
        bool familyRename, entityRename, familyDelete, entityDelete;
    };
    QTreeWidgetItem* wood = Node(tree, "Tarrow Family", "WOOD");
    ASSERT_TRUE(wood != nullptr && wood->childCount() == 1);
    const Case cases[] = {{"root", tree->topLevelItem(0), false, false, false, false},
                          {"family", Node(tree, "Tarrow Family"), true, false, true, false},
                          {"entity", wood, false, true, true, true},
                          {"(All Entities)", Node(tree, "(All Entities)"), false, false, false, false},
                          {"ownership", wood->child(0), false, false, false, false}};
    auto on = [&](const char* name) { return window->findChild<QAction*>(name)->isEnabled(); };
    QToolBar* bar = window->toolbarOwner()->toolbar();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        tree->setCurrentItem(c.node);
        EXPECT_EQ(on("mnuFamilyRename"), c.familyRename);
        EXPECT_EQ(on("mnuEntityRename"), c.entityRename);
        EXPECT_EQ(on("mnuFamilyDelete"), c.familyDelete);
        EXPECT_EQ(on("mnuEntityDelete"), c.entityDelete);
        EXPECT_EQ(app::TBButton(bar, QStringLiteral("Rename"))->isEnabled(), c.familyRename || c.entityRename);
        EXPECT_EQ(app::TBButton(bar, QStringLiteral("Delete"))->isEnabled(), c.familyDelete);
    }
    // Every node has its picture; a family's shows an open folder while selected.
    for (const Case& c : cases) EXPECT_FALSE(c.node->icon(0).isNull()) << c.at;
    const QIcon folder = Node(tree, "Tarrow Family")->icon(0);
    EXPECT_NE(folder.pixmap(16, QIcon::Normal).toImage(), folder.pixmap(16, QIcon::Selected).toImage());
    QTreeWidgetItem* family = Node(tree, "Tarrow Family");
    tree->setCurrentItem(family);
    family->setExpanded(false);
    EXPECT_TRUE(on("mnuFamilyExpand"));
    EXPECT_FALSE(on("mnuFamilyCollapse"));
    window->findChild<QAction*>("mnuFamilyExpand")->trigger();
    EXPECT_TRUE(family->isExpanded());
    EXPECT_FALSE(on("mnuFamilyExpand"));
    EXPECT_TRUE(on("mnuFamilyCollapse"));
    tree->setCurrentItem(Node(tree, "(All Entities)", "TFT"));  // no children: both off
    EXPECT_FALSE(on("mnuFamilyExpand"));
    EXPECT_FALSE(on("mnuFamilyCollapse"));
    QMenu* familyMenu = nullptr;
    for (QAction* a : window->menuBar()->actions())
        if (a->text() == "Fa&mily") familyMenu = a->menu();
    ASSERT_NE(familyMenu, nullptr);
    EXPECT_EQ(familyMenu->actions().last()->objectName(), "mnuFamilyUpdateOwnership");
    // On the root the pop-up's Delete is Delete All, with its two questions.
    tree->setCurrentItem(tree->topLevelItem(0));
    QAction* popupDelete = nullptr;
    for (QAction* a : window->PrepareTreePopup())
        if (a->objectName() == "mnuPopUpDelete") popupDelete = a;
    ASSERT_TRUE(popupDelete != nullptr && popupDelete->isEnabled());
    books->boxes();
    books->ui().addAnswers({"Yes", "Yes"});
    popupDelete->trigger();
    EXPECT_EQ(families(), QStringList({"(All Entities)"}));
    EXPECT_EQ(books->boxes(), QStringList({"Delete All Edit Families?",
                                           "Are you sure you want to\r\nDelete All Edit Families?"}));
    books->ui().addAnswers({"No"});  // closing asks; No keeps the books
    window->close();
    books->boxes();
}

// The window's panes, as the scripted UI finds them: the two frames with their captions, the splitter bar and the
// status bar; the tree's frame is bold while the tree has the focus.
TEST_P(FamilyWindowTest, ThePanesAndTheirNames) {
    open();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* left = window->findChild<QGroupBox*>("fraFamily");
    auto* right = window->findChild<QGroupBox*>("fraYear");
    ASSERT_TRUE(left != nullptr && right != nullptr);
    EXPECT_EQ(left->title(), "Entit&y Family");
    EXPECT_EQ(right->title(), "&Properties");
    EXPECT_TRUE(left->isAncestorOf(window->tree()));
    QStringList labels;
    for (QLabel* l : left->findChildren<QLabel*>()) labels << l->text();
    EXPECT_EQ(labels, QStringList({"Family/Entity"}));
    auto* bar = window->findChild<QWidget*>("picSplit");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->toolTip(), "move to change size of viewing area");
    EXPECT_NE(window->findChild<QStatusBar*>("sbrStatusBar"), nullptr);
    GLOBAL.FocusCueOn = true;
    const auto cuesOff = qScopeGuard([] { GLOBAL.FocusCueOn = false; });
    window->gridView()->setFocus();
    window->tree()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return left->font().bold(); }));
    window->gridView()->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !left->font().bold(); }));
    EXPECT_TRUE(right->font().bold());  // the grid's frame
    window->tree()->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !right->font().bold(); }));
}

// A new member goes first when its family is selected, directly after the selected entity when one is; the tree shows
// the family's order and Save writes that order.
TEST_P(FamilyWindowTest, AddWithAnEntitySelectedGoesAfterItAndSaveKeepsTheTreeOrder) {
    open();
    ASSERT_TRUE(window->AddFamily("Pair Family"));
    ASSERT_TRUE(window->AddEntityToFamily(3));  // WOOD
    ASSERT_TRUE(window->SelectNodeByText("Pair Family"));
    ASSERT_TRUE(window->AddEntityToFamily(1));  // first: TARROW, WOOD
    ASSERT_TRUE(window->SelectNodeByText("TARROW", "Pair Family"));
    ASSERT_TRUE(window->AddEntityToFamily(2));  // after TARROW, not first
    QTreeWidgetItem* added = window->tree()->currentItem();
    ASSERT_TRUE(added && added->parent());
    EXPECT_EQ(added->text(0), "TFT");
    QStringList order;
    for (int i = 0; i < added->parent()->childCount(); ++i) order << added->parent()->child(i)->text(0);
    EXPECT_EQ(order, QStringList({"TARROW", "TFT", "WOOD"}));
    ASSERT_TRUE(window->ConfirmSaveFamilies());
    EXPECT_EQ(QueryRows("SELECT ef.Entity_No FROM EntityFamily ef INNER JOIN Family f ON f.Family_No = ef.Family_No "
                        "WHERE f.Family_Name = 'Pair Family' ORDER BY ef.Entity_Order"),
              QStringList({"1", "2", "3"}));
    // The saved order is the one a new window shows.
    window->LoadFamilyTree();
    ASSERT_TRUE(window->SelectNodeByText("TARROW", "Pair Family"));
    QTreeWidgetItem* pair = window->tree()->currentItem()->parent();
    ASSERT_EQ(pair->childCount(), 3);
    EXPECT_EQ(pair->child(1)->text(0), "TFT");
    EXPECT_EQ(pair->child(2)->text(0), "WOOD");
}

// Add from the Family menu offers both options with Family chosen; from the Entity menu, the toolbar and Enter on the
// newest node the Entity option is chosen; from the root only a family can be added. F2 renames from the tree only.
TEST_P(FamilyWindowTest, AddModesAndTheTreeKeys) {
    open();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTreeWidget* tree = window->tree();
    // The Add dialog's options as shown ("" when no dialog came): the chosen option and whether Entity is offered.
    auto addDialog = [&](const std::function<void()>& run) {
        QString seen;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (d == nullptr || d->objectName() != "frmAddFamily") return;
            auto* family = d->findChild<QRadioButton*>("optAdd1");
            auto* entity = d->findChild<QRadioButton*>("optAdd2");
            seen = QString(family->isChecked() ? "Family" : "Entity") + (entity->isEnabled() ? "+entity" : "") +
                   (d->findChild<QLineEdit*>("txtFamilyName")->isEnabled() ? "+name" : "");
            d->reject();
        });
        run();
        QApplication::processEvents();
        return seen;
    };
    auto trigger = [&](const char* name) { return [&, name] { window->findChild<QAction*>(name)->trigger(); }; };
    tree->setCurrentItem(Node(tree, "Tarrow Family"));
    EXPECT_EQ(addDialog(trigger("mnuFamilyAdd")), "Family+entity+name");
    EXPECT_EQ(addDialog(trigger("mnuEntityAdd")), "Entity+entity");
    EXPECT_EQ(addDialog([&] { window->RunToolbarButton(QStringLiteral("&Add")); }), "Entity+entity");
    tree->setCurrentItem(tree->topLevelItem(0));
    EXPECT_EQ(addDialog([&] { window->RunToolbarButton(QStringLiteral("&Add")); }), "Family+name");
    // Enter adds on the newest node only.
    tree->setFocus();
    tree->setCurrentItem(Node(tree, "Tarrow Family"));
    EXPECT_EQ(addDialog([&] { QTest::keyClick(tree, Qt::Key_Return); }), "");
    ASSERT_TRUE(window->AddFamily(QStringLiteral("Zeta Family")));
    ASSERT_EQ(tree->currentItem()->text(0), "Zeta Family");
    EXPECT_EQ(addDialog([&] { QTest::keyClick(tree, Qt::Key_Return); }), "Entity+entity");
    // F2 on the grid edits a cell, never the selected node's name; on the tree it opens the node's label editor
    // (the old name selected, at most 255 characters), and what is typed there renames families and entities.
    // The edit is applied once the editor has closed: the events are let through until it has.
    auto settle = LetEventsThrough;
    auto type = [&](const QString& text, Qt::Key end) {
        QLineEdit* editor = window->labelEditor();
        if (!editor) return false;
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, end);
        settle();
        return true;
    };
    tree->setCurrentItem(Node(tree, "Tarrow Family"));
    window->gridView()->setFocus();
    QTest::keyClick(window->gridView(), Qt::Key_F2);
    EXPECT_EQ(window->labelEditor(), nullptr);
    if (window->cellEditor()) QTest::keyClick(window->cellEditor(), Qt::Key_Escape);
    EXPECT_NE(Node(tree, "Tarrow Family"), nullptr);
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_F2);
    QLineEdit* editor = window->labelEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->maxLength(), 255);
    EXPECT_EQ(editor->selectedText(), "Tarrow Family");
    ASSERT_TRUE(type("Tarrow Trust", Qt::Key_Return));
    EXPECT_EQ(window->labelEditor(), nullptr);
    EXPECT_NE(Node(tree, "Tarrow Trust"), nullptr);
    EXPECT_TRUE(window->changed());
    // Esc drops the edit; a refused one keeps the old label (in the tree and in the books).
    tree->setCurrentItem(Node(tree, "Tarrow Trust", "TFT"));
    QTest::keyClick(tree, Qt::Key_F2);
    ASSERT_TRUE(type("Dropped", Qt::Key_Escape));
    EXPECT_EQ(window->labelEditor(), nullptr);
    books->boxes();
    QTest::keyClick(tree, Qt::Key_F2);
    ASSERT_TRUE(type("TARROW", Qt::Key_Return));
    EXPECT_EQ(books->boxes(), QStringList({"New entity name:\r\nTARROW\r\nalready exist. Use another name."}));
    ASSERT_NE(Node(tree, "Tarrow Trust", "TFT"), nullptr);
    EXPECT_EQ(Node(tree, "Tarrow Trust", "TFT")->text(0), "TFT");
    EXPECT_NE(Node(tree, "(All Entities)", "TFT"), nullptr);
    EXPECT_EQ(QueryRows("SELECT Entity_Abbr FROM Entity WHERE Entity_No = 2"), QStringList({"TFT"}));
    tree->setCurrentItem(Node(tree, "Tarrow Trust", "TFT"));
    QTest::keyClick(tree, Qt::Key_F2);
    ASSERT_TRUE(type("TFT2", Qt::Key_Return));
    EXPECT_NE(Node(tree, "Tarrow Trust", "TFT2"), nullptr);
    EXPECT_NE(Node(tree, "(All Entities)", "TFT2"), nullptr);
    EXPECT_EQ(QueryRows("SELECT Entity_Abbr FROM Entity WHERE Entity_No = 2"), QStringList({"TFT2"}));
    // Leaving the editor by selecting another node applies the edit to the node that was edited.
    tree->setCurrentItem(Node(tree, "Tarrow Trust"));
    QTest::keyClick(tree, Qt::Key_F2);
    ASSERT_NE(window->labelEditor(), nullptr);
    QTest::keyClicks(window->labelEditor(), "Tarrow Clan");
    tree->setCurrentItem(Node(tree, "Zeta Family"));
    settle();
    EXPECT_EQ(window->labelEditor(), nullptr);
    EXPECT_EQ(families(), QStringList({"(All Entities)", "Tarrow Clan", "Zeta Family"}));
    // "(All Entities)" opens no editor.
    tree->setCurrentItem(Node(tree, "(All Entities)"));
    QTest::keyClick(tree, Qt::Key_F2);
    EXPECT_EQ(window->labelEditor(), nullptr);
    EXPECT_EQ(books->boxes(), QStringList({"Cannot rename family named: (All Entities)"}));
    EXPECT_TRUE(books->ui().remainingAnswers().isEmpty());
}

// Without the Delete and Change rights the tree's changing commands are off everywhere.
TEST_P(FamilyWindowTest, TreeCommandsFollowTheRights) {
    users::SetCurrentUser(QStringLiteral("ann"), 1);
    users::SetFunctionDenied(users::CurrentUserAddColumn(), 315, true);
    users::SetFunctionDenied(users::CurrentUserChangeColumn(), 315, true);
    users::SetFunctionDenied(users::CurrentUserDeleteColumn(), 315, true);
    open();
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    for (const char* name : {"mnuFamilyAdd", "mnuFamilyCopy", "mnuFamilyRename", "mnuFamilyDelete",
                             "mnuFamilyDeleteAll", "mnuEntitySort"})
        EXPECT_FALSE(window->findChild<QAction*>(name)->isEnabled()) << name;
    QStringList shown;
    for (QAction* a : window->PrepareTreePopup())
        if (a->isVisible() && !a->isSeparator() && a->isEnabled()) shown << a->text();
    EXPECT_EQ(shown, QStringList({"&Expand", "&Find..."}));
    users::SetCurrentUser(QString(), 0);
}

// A family named elsewhere in the suite with a character no file name may hold still saves; its settings file gets
// a safe name.
TEST_P(FamilyWindowTest, AFamilyNamedElsewhereWithFileCharactersSaves) {
    ExecOk("UPDATE Family SET Family_Name = 'Tarrow/Family: \"A\"' WHERE Family_No = 2");
    open();
    ASSERT_TRUE(window->SelectNodeByText("WOOD", "Tarrow/Family: \"A\""));
    ASSERT_TRUE(window->MoveSelectedEntity(-1));
    ASSERT_TRUE(window->ConfirmSaveFamilies()) << books->boxes().join('\n').toStdString();
    EXPECT_EQ(QueryRows("SELECT Family_Name FROM Family WHERE Family_No = 2"),
              QStringList({"Tarrow/Family: \"A\""}));
}

TEST_P(FamilyWindowTest, StoredColumnWidthsAndSortApplyOnlyWhenOneIsWide) {
    QByteArray fifties = "[Edit Families]\r\n";
    for (int c = 0; c <= 16; ++c) fifties += QByteArray::number(c) + "ColWidth=50\r\n";
    TempFolders::write(books->path("QXWIN.INI"), fifties);
    open();
    EXPECT_EQ(window->grid().colWidth(FamilyWindow::kColName), 3000);  // all 50: ignored
    window->close();
    books->boxes();
    TempFolders::write(books->path("QXWIN.INI"),
                       "[Edit Families]\r\n1ColWidth=2500\r\n3ColWidth=900\r\n3ColSort=4\r\n5ColWidth=700\r\n"
                       "6ColWidth=600\r\n6ColSort=9\r\n");
    open();
    EXPECT_EQ(window->grid().colWidth(FamilyWindow::kColName), 2500);
    EXPECT_EQ(window->grid().colWidth(FamilyWindow::kColBegin + 1), 700);
    EXPECT_EQ(window->grid().colWidth(FamilyWindow::kColNo), 800);  // none stored: the default stays
    EXPECT_EQ(window->grid().column(FamilyWindow::kColBegin + 2).sort, 0);  // 9 is no sort
    // Sorted on opening by the stored setting: years descending.
    EXPECT_EQ(window->grid().column(FamilyWindow::kColYear).sort, 4);
    const int last = window->grid().rows() - 1;
    EXPECT_EQ(window->grid().text(1, FamilyWindow::kColYear), "2008");
    EXPECT_EQ(window->grid().text(last, FamilyWindow::kColYear), "2006");
    window->close();
    // Written as the other windows write numbers, with a blank for the sign.
    EXPECT_TRUE(TempFolders::read(books->path("QXWIN.INI")).contains("3ColSort= 4"));
    EXPECT_TRUE(TempFolders::read(books->path("QXWIN.INI")).contains("1ColWidth= 2500"));
}

// Every shown column shows its caption whole ("Entity No", "Begin%"), on a screen smaller than the window's designed
// size (800 x 500, as 1600 x 1000 at scale 2), where the window opens maximised, and on a large screen. The small
// screen comes first, while no widths are stored.
TEST_P(FamilyWindowTest, ColumnsShowTheirCaptionsWholeOnALargeAndASmallScreen) {
    struct Layout {
        ~Layout() { ScreenGeometry::SetMonitorLayout({}); }
    } restore;
    for (const QRect screen : {QRect(0, 0, 800, 500), QRect(0, 0, 1600, 1000)}) {
        SCOPED_TRACE(screen.width());
        ScreenGeometry::SetMonitorLayout({screen});
        open();
        window->show();
        ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
        QApplication::processEvents();
        QHeaderView* header = window->gridView()->horizontalHeader();
        for (int c = FamilyWindow::kColName; c < header->count(); ++c) {
            SCOPED_TRACE(window->grid().text(0, c).toStdString());
            EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c));
        }
        window->close();
        books->boxes();
        window.reset();
    }
}

TEST_P(FamilyWindowTest, TheAddDialogChecksTheWholeNameAtOk) {
    {
        AddFamilyDialog dialog({"Beta", "Alpha"}, false);
        EXPECT_FALSE(dialog.entityBox()->isEnabled());
        dialog.nameBox()->setText("  ");
        books->ui().addAnswers({"Yes"});  // back to the name box
        EXPECT_FALSE(dialog.Ok());
        dialog.nameBox()->setText("Pasted\nName");
        EXPECT_FALSE(dialog.Ok());
        EXPECT_EQ(books->boxes().size(), 2);
        dialog.nameBox()->setText(" New Family ");
        ASSERT_TRUE(dialog.Ok());
        EXPECT_EQ(dialog.kind(), AddFamilyDialog::KindFamily);
        EXPECT_EQ(dialog.name(), "New Family");
    }
    const QString entity = "Tarrow Woodworks LLC";
    AddFamilyDialog dialog({entity, "Alpha", entity}, true);
    EXPECT_FALSE(dialog.nameBox()->isEnabled());
    ASSERT_EQ(dialog.entityBox()->count(), 2);
    EXPECT_EQ(dialog.entityBox()->itemText(0), "Alpha");
    // A blank entity asks whether to add one; a name no entity has offers the list (No keeps the dialog open).
    const QString crLf = "\r\n";
    dialog.entityBox()->setCurrentText(" ");
    books->ui().addAnswers({"Cancel"});
    EXPECT_FALSE(dialog.Ok());
    dialog.entityBox()->setCurrentText("Alpha");
    books->ui().addAnswers({"No"});
    EXPECT_FALSE(dialog.Ok());
    EXPECT_EQ(books->boxes(), QStringList({"Entity name cannot be blank." + crLf + crLf + "Add entity?",
                                           "Entity:" + crLf + "     Alpha" + crLf + " does not exist." + crLf + crLf +
                                               "See list to select an existing entity."}));
    dialog.entityBox()->setCurrentText(entity);
    ASSERT_TRUE(dialog.Ok());
    EXPECT_EQ(dialog.kind(), AddFamilyDialog::KindEntity);
    EXPECT_EQ(dialog.name(), entity);
    // No to a blank family name closes the dialog as Cancel.
    AddFamilyDialog blank({}, false);
    blank.show();
    books->ui().addAnswers({"No"});
    EXPECT_FALSE(blank.Ok());
    EXPECT_EQ(blank.result(), QDialog::Rejected);
    EXPECT_FALSE(blank.isVisible());
    EXPECT_EQ(books->boxes(), QStringList({"Family name cannot be blank." + crLf + crLf + "Add entity family?"}));
}

// The Add dialog opens with the chosen option's box holding the focus, whatever node is selected: a name typed at
// once arrives whole (left on the Family option, the blank clicked the option and only "Business" reached the box).
// Typed as a person types, into the widget that has the focus, and confirmed with Enter.
TEST_P(FamilyWindowTest, TheAddDialogTakesATypedNameWholeInTheChosenBox) {
    open();
    struct Case {
        const char* node;     // selected in the tree
        bool familyMenu;      // the Family menu's Add (else the toolbar's)
        const char* typed;
        const char* box;      // the box that has the focus
        const char* family;   // the family added by Enter, or none (the dialog is cancelled)
    };
    const Case cases[] = {
        {"Tarrow Family", true, "Hollis Business", "txtFamilyName", "Hollis Business"},
        {"(root)", true, "Mae Studio Works", "txtFamilyName", "Mae Studio Works"},
        {"WOOD", true, "Shop Partners", "txtFamilyName", "Shop Partners"},  // an entity node (its abbreviation)
        {"Tarrow Family", false, "Tarrow Family Trust", "cboEntity", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        if (QString(c.node) == "(root)")
            window->tree()->setCurrentItem(window->tree()->topLevelItem(0));
        else
            ASSERT_TRUE(window->SelectNodeByText(c.node));
        QString focused, arrived;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (d == nullptr || d->objectName() != "frmAddFamily") return;
            QWidget* focus = d->focusWidget();
            // An editable combo box hands its focus to its line edit.
            if (focus != nullptr && qobject_cast<QComboBox*>(focus->parentWidget()) != nullptr)
                focus = focus->parentWidget();
            focused = focus ? focus->objectName() : QString();
            // Keys go where the focus is; with none they reach the dialog and no box.
            QWidget* keys = d->focusWidget() ? d->focusWidget() : d;
            QTest::keyClicks(keys, c.typed);
            auto* name = d->findChild<QLineEdit*>("txtFamilyName");
            auto* entity = d->findChild<QComboBox*>("cboEntity");
            arrived = QString(c.box) == "cboEntity" ? entity->currentText() : name->text();
            if (c.family != nullptr && d->focusWidget() != nullptr) QTest::keyClick(d->focusWidget(), Qt::Key_Return);
            else d->reject();
        });
        if (c.familyMenu) window->findChild<QAction*>("mnuFamilyAdd")->trigger();
        else window->RunToolbarButton(QStringLiteral("&Add"));
        EXPECT_EQ(focused, c.box);
        EXPECT_EQ(arrived, c.typed);
        if (c.family != nullptr) {
            EXPECT_TRUE(families().contains(c.family)) << families().join("|").toStdString();
        }
    }
    EXPECT_FALSE(families().contains("Business"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Without the Change right the Delete key still empties percentages (the Delete right's), and a header click does
// not sort.
TEST_P(FamilyWindowTest, TheDeleteRightAloneClearsCellsAndHeadersSortOnlyWithTheChangeRight) {
    users::SetCurrentUser(QStringLiteral("ann"), 1);
    users::SetFunctionDenied(users::CurrentUserAddColumn(), 315, false);
    users::SetFunctionDenied(users::CurrentUserChangeColumn(), 315, true);
    users::SetFunctionDenied(users::CurrentUserDeleteColumn(), 315, false);
    open();
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    const int r = row("Tarrow Woodworks LLC", 2007);
    ASSERT_GT(r, 0);
    // Columns 2 to 6 selected: only Begin to February are emptied.
    window->grid().select(r, FamilyWindow::kColNo, r, FamilyWindow::kColBegin + 2);
    window->ClearSelectedCells();
    EXPECT_EQ(values(r), QStringList(3, "") + QStringList{"60"} + QStringList(9, "40"));
    EXPECT_TRUE(window->changed());
    ASSERT_TRUE(window->ConfirmSaveFamilies());
    EXPECT_EQ(QueryRows("SELECT COUNT(*) FROM EntityAllocation WHERE Family_No = 2 AND Entity_No = 3 AND Yr = '2007'"
                        " AND Allocation IS NOT NULL AND Allocation <> ''"),
              QStringList({"10"}));
    Q_EMIT window->gridView()->horizontalHeader()->sectionClicked(FamilyWindow::kColYear);
    EXPECT_EQ(window->grid().column(FamilyWindow::kColYear).sort, 0);
    users::SetCurrentUser(QString(), 0);
}

// The Repeat button follows the current column (Begin to November) and is off on a family without entities; the
// year column sorts as text and the number columns as numbers; Save As is titled with its item and offers its type
// first; the tree keeps the share of the width the splitter was dropped at; the status bar's setting is kept.
TEST_P(FamilyWindowTest, RepeatFollowsTheColumnSortsByTypeAndTheWindowKeepsItsSplitAndStatusBar) {
    // A member without a place in its family's order gets one when the window opens.
    ExecOk("UPDATE EntityFamily SET Entity_Order = NULL WHERE Family_No = 2 AND Entity_No = 3");
    open();
    EXPECT_EQ(QueryRows("SELECT COUNT(*) FROM EntityFamily WHERE Entity_Order IS NULL"), QStringList({"0"}));
    window->show();
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    const int r = row("Tarrow Woodworks LLC", 2007);
    ASSERT_GT(r, 0);
    for (const auto& [col, on] : {std::pair{FamilyWindow::kColBegin, true}, std::pair{FamilyWindow::kColLast - 1, true},
                                  std::pair{FamilyWindow::kColLast, false}, std::pair{FamilyWindow::kColYear, false}}) {
        window->grid().setCurrentCell(r, col);
        EXPECT_EQ(window->repeatButton()->isEnabled(), on) << col;
    }
    // Repeat from December leaves the row as it was and gives the grid the focus.
    window->grid().setCurrentCell(r, FamilyWindow::kColLast);
    window->RepeatPercent();
    EXPECT_EQ(values(r), QStringList(4, "60") + QStringList(9, "40"));
    window->grid().setCurrentCell(r, FamilyWindow::kColBegin);
    EXPECT_TRUE(window->repeatButton()->isEnabled());
    // The current row's name and the current column's header are bold, no other.
    EXPECT_TRUE(window->grid().look(r, FamilyWindow::kColName).bold());
    EXPECT_TRUE(window->grid().look(0, FamilyWindow::kColBegin).bold());
    EXPECT_FALSE(window->grid().look(0, FamilyWindow::kColLast).bold());
    for (int other = 1; other < window->grid().rows(); ++other) {
        if (other == r) continue;
        EXPECT_FALSE(window->grid().look(other, FamilyWindow::kColName).bold()) << other;
    }
    ASSERT_TRUE(window->AddFamily("Empty Family"));
    EXPECT_FALSE(window->repeatButton()->isEnabled());

    auto sortBy = [&](int col) { window->findChild<QAction*>("mnuPUgrdYearSortCols" + QString::number(col))->trigger(); };
    window->grid().setCurrentCell(row("Tarrow Woodworks LLC", 2007), FamilyWindow::kColBegin);
    sortBy(FamilyWindow::kColYear);
    EXPECT_EQ(window->grid().column(FamilyWindow::kColYear).sort, 1);
    // The row that was current is current again, in the name column.
    EXPECT_EQ(window->grid().currentRow(), row("Tarrow Woodworks LLC", 2007));
    EXPECT_EQ(window->grid().currentCol(), FamilyWindow::kColName);
    sortBy(FamilyWindow::kColYear);
    EXPECT_EQ(window->grid().column(FamilyWindow::kColYear).sort, 2);
    sortBy(FamilyWindow::kColNo);
    EXPECT_EQ(window->grid().column(FamilyWindow::kColNo).sort, 3);
    EXPECT_EQ(window->grid().column(FamilyWindow::kColYear).sort, 0);

    QTemporaryDir out;
    books->ui().addAnswers({"file:" + out.filePath("grid")});
    window->findChild<QAction*>("mnuPUgrdYearSaveAsCSV")->trigger();
    EXPECT_TRUE(QFileInfo::exists(out.filePath("grid.csv")));

    window->resize(1000, 600);
    QApplication::processEvents();
    QSplitter* splitter = window->splitter();
    const int total = splitter->sizes().value(0) + splitter->sizes().value(1);
    splitter->setSizes({total / 2, total - total / 2});
    Q_EMIT splitter->splitterMoved(total / 2, 1);
    EXPECT_EQ(window->split(), 50);
    window->resize(1400, 600);
    QApplication::processEvents();
    const QList<int> sizes = splitter->sizes();
    EXPECT_NEAR(100.0 * sizes.value(0) / (sizes.value(0) + sizes.value(1)), 50.0, 1.0);

    window->findChild<QAction*>("mnuShowStatusBar")->trigger();
    EXPECT_FALSE(window->statusBar()->isVisible());
    books->ui().addAnswers({"No"});  // the new family is not kept
    window->close();
    books->boxes();
    EXPECT_TRUE(TempFolders::read(books->path("QXWIN.INI")).contains("StatusBar=0"));
    open();
    EXPECT_FALSE(window->findChild<QAction*>("mnuShowStatusBar")->isChecked());
}

// List... opens the entity list with the box's name; the entity chosen there goes into the box, joins its items and
// OK takes the focus, ready to confirm it. A list closed without a choice changes nothing.
TEST_P(FamilyWindowTest, ListPutsTheChosenEntityIntoTheBoxAndHandsTheFocusToOk) {
    const QString entity = "Tarrow Woodworks LLC";
    const int16_t entityNo = static_cast<int16_t>(db::entity::GetEntityNo(entity));
    ASSERT_GE(entityNo, 1);
    AddFamilyDialog dialog({"Alpha"}, true);
    dialog.show();
    dialog.activateWindow();
    dialog.entityBox()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.entityBox()->hasFocus(); }, 2000));
    // Answers the list as soon as it is up.
    auto answerList = [&dialog, entityNo](bool choose) {
        auto* poll = new QTimer(&dialog);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, entityNo, choose] {
            auto* list = qobject_cast<OpenEntityDialog*>(QApplication::activeModalWidget());
            if (list == nullptr || !list->isVisible()) return;
            poll->stop();
            poll->deleteLater();
            if (!choose || !list->SelectEntity(entityNo)) list->reject();
            else list->OpenCurrent();
        });
        poll->start(10);
    };
    answerList(false);
    EXPECT_FALSE(dialog.ListEntities());
    EXPECT_EQ(dialog.entityBox()->count(), 1);
    answerList(true);
    ASSERT_TRUE(dialog.ListEntities());
    EXPECT_EQ(dialog.entityBox()->currentText(), entity);
    EXPECT_EQ(dialog.entityNames(), QStringList({"Alpha", entity}));
    // OK is the dialog's focus widget (the window itself may stay inactive after the list on the offscreen screen).
    EXPECT_EQ(dialog.focusWidget(), dialog.findChild<QPushButton*>("cmdAdd3"));
    ASSERT_TRUE(dialog.Ok());
    EXPECT_EQ(dialog.name(), entity);
}

// The name box refuses a leading blank and the characters a family's file name cannot hold as they are typed; the
// Family option opens the name box again, Home and End choose the options, a double click on an option is OK, and
// the dialog's place is kept in its own section.
TEST_P(FamilyWindowTest, TheAddDialogFiltersTypingAndFollowsItsOptions) {
    {
        AddFamilyDialog dialog({"Beta", "Alpha"}, false);
        dialog.show();
        QTest::keyClicks(dialog.nameBox(), " New*? Fam:ily|");
        EXPECT_EQ(dialog.nameBox()->text(), "New Family");
        dialog.nameBox()->setCursorPosition(0);
        QTest::keyClick(dialog.nameBox(), Qt::Key_Space);
        EXPECT_EQ(dialog.nameBox()->text(), "New Family");
        QTest::mouseDClick(dialog.findChild<QRadioButton*>("optAdd1"), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.name(), "New Family");
    }
    EXPECT_TRUE(TempFolders::read(books->path("QXWIN.INI")).contains("[Add Family]"));
    {
        // Esc in a changed box puts back the text it had on taking the focus; a second Esc cancels.
        AddFamilyDialog dialog({"Beta", "Alpha"}, false);
        dialog.nameBox()->setText("Kept");
        dialog.show();
        dialog.activateWindow();
        dialog.nameBox()->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.nameBox()->hasFocus(); }, 2000));
        EXPECT_EQ(dialog.nameBox()->selectedText(), "Kept");  // the name box takes the focus with its text selected
        dialog.nameBox()->setCursorPosition(4);
        QTest::keyClicks(dialog.nameBox(), " Typed");
        ASSERT_EQ(dialog.nameBox()->text(), "Kept Typed");
        QTest::keyClick(dialog.nameBox(), Qt::Key_Escape);
        EXPECT_EQ(dialog.nameBox()->text(), "Kept");
        EXPECT_TRUE(dialog.isVisible());
        QTest::keyClick(dialog.nameBox(), Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    AddFamilyDialog dialog({"Beta", "Alpha"}, true);
    dialog.show();
    auto* family = dialog.findChild<QRadioButton*>("optAdd1");
    auto* entity = dialog.findChild<QRadioButton*>("optAdd2");
    EXPECT_FALSE(dialog.nameBox()->isEnabled());
    QTest::keyClick(entity, Qt::Key_Home);
    EXPECT_TRUE(family->isChecked());
    EXPECT_TRUE(dialog.nameBox()->isEnabled());
    EXPECT_FALSE(dialog.entityBox()->isEnabled());
    QTest::keyClick(family, Qt::Key_End);
    EXPECT_TRUE(entity->isChecked());
    EXPECT_FALSE(dialog.nameBox()->isEnabled());
    EXPECT_TRUE(dialog.entityBox()->isEnabled());
    // An option reached by the keys is chosen and hands the focus to its box: Up out of the entity box chooses the
    // Family option and lands in the name box, Down out of the name box the Entity option and the entity box.
    dialog.activateWindow();
    dialog.entityBox()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.entityBox()->hasFocus(); }, 2000));
    QTest::keyClick(dialog.entityBox(), Qt::Key_Up);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.nameBox()->hasFocus(); }, 2000));
    EXPECT_TRUE(family->isChecked());
    QTest::keyClick(dialog.nameBox(), Qt::Key_Down);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.entityBox()->hasFocus(); }, 2000));
    EXPECT_TRUE(entity->isChecked());
    EXPECT_TRUE(books->boxes().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Backends, FamilyWindowTest, testing::Values(Backend::Access, Backend::MySql),
                         [](const testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::MySql ? "MariaDb" : "Sqlite";
                         });

}  // namespace

TEST_P(FamilyWindowTest, PrintScreenPrintSetupAndHelpFromTheToolbar) {
    open();
    window->show();
    QTemporaryDir home;
    books->ui().setPrintFile(home.filePath(QStringLiteral("screen.pdf")));
    window->RunToolbarButton(QStringLiteral("Print Screen"));
    EXPECT_GT(QFileInfo(home.filePath(QStringLiteral("screen.pdf"))).size(), 0);
    // The window's other Ctrl and Alt keys reach the print key: Ctrl+Alt+P prints the window's image too.
    QFile::remove(home.filePath(QStringLiteral("screen.pdf")));
    QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_GT(QFileInfo(home.filePath(QStringLiteral("screen.pdf"))).size(), 0);

    // Print Setup opens the page set-up; cancelled, the properties print as before.
    bool setupShown = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* d = QApplication::activeModalWidget()) {
            setupShown = true;
            d->close();
        }
    });
    window->RunToolbarButton(QStringLiteral("Print Setup"));
    EXPECT_TRUE(setupShown);
    QFile::remove(home.filePath(QStringLiteral("screen.pdf")));
    window->RunToolbarButton(QStringLiteral("Print Properties"));
    EXPECT_GT(QFileInfo(home.filePath(QStringLiteral("screen.pdf"))).size(), 0);

    QDir(books->folder()).mkpath(QStringLiteral("help"));
    for (const char* page : {"help/index.htm", "help/editfamiliesentities.htm"}) {
        QFile f(books->path(QString::fromLatin1(page)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html>page</html>");
    }
    QStringList opened;
    auto old = app::SetBrowseHandler([&](const QString& url) { opened << QFileInfo(QUrl(url).toLocalFile()).fileName(); });
    window->RunToolbarButton(QStringLiteral("Help"));
    app::SetBrowseHandler(old);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral(".htm")));
    EXPECT_TRUE(books->boxes().isEmpty());
}
