// The families window on the sample books (SQLite and MariaDB), offscreen: one order of a family's members in the
// tree, in the ownership grid and in what Save writes; and Enter in a percentage cell keeps the current cell, so
// that Repeat % repeats the month just typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "families/ui/FamilyWindow.h"
#include "generator/SampleBooks.h"
#include "platform/ReportGrid.h"
#include "platform/ui/ReportGridView.h"
#include "support/BooksOnBackend.h"
#include "support/ScriptedUi.h"
#include "support/SqlRows.h"

using platform::Backend;
using testsupport::QueryRows;

namespace {

class FamilyOrder : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        books = std::make_unique<testsupport::BooksOnBackend>(GetParam(), [](QSqlDatabase db) {
            books::WriteSampleBooks(db);
        });
        if (GetParam() == Backend::MySql) ORBISK_REQUIRE_MARIADB(*books->maria());
        ASSERT_TRUE(books->ok()) << books->error().toStdString();
        window = std::make_unique<FamilyWindow>();
        window->LoadFamilyTree();
        ASSERT_TRUE(books->boxes().isEmpty());
    }
    void TearDown() override {
        if (window) window->hide();  // none when the set-up was skipped or failed
        window.reset();
        books.reset();
    }
    // The members under a family node, as the tree shows them.
    QStringList treeMembers(const QString& family) {
        QTreeWidgetItem* root = window->tree()->topLevelItem(0);
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->text(0) == family) {
                QStringList out;
                for (int m = 0; m < root->child(i)->childCount(); ++m) out << root->child(i)->child(m)->text(0);
                return out;
            }
        return {};
    }
    // The entity keys of the grid's shown rows, top to bottom, each entity once.
    QStringList gridMembers() {
        const platform::ReportGrid& g = window->grid();
        QStringList out;
        for (int r = 1; r < g.rows(); ++r)
            if (!g.rowHidden(r) && !out.contains(g.text(r, FamilyWindow::kColKey)))
                out << g.text(r, FamilyWindow::kColKey);
        return out;
    }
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
    std::unique_ptr<testsupport::BooksOnBackend> books;
    std::unique_ptr<FamilyWindow> window;
};

}  // namespace

// A new family: the Trust added with the family selected, then Woodworks the same way (each goes to the top), and
// Hollis & Mae after the Trust. The tree, the grid of the family, Save and a new window all read WOOD, TFT, TARROW.
TEST_P(FamilyOrder, TheTreeTheGridAndSaveKeepOneOrder) {
    ASSERT_TRUE(window->AddFamily("Pair Family"));
    ASSERT_TRUE(window->SelectNodeByText("Pair Family"));
    ASSERT_TRUE(window->AddEntityToFamily(2));  // TFT, the only member
    ASSERT_TRUE(window->SelectNodeByText("Pair Family"));
    ASSERT_TRUE(window->AddEntityToFamily(3));  // WOOD, at the top
    ASSERT_TRUE(window->SelectNodeByText("TFT", "Pair Family"));
    ASSERT_TRUE(window->AddEntityToFamily(1));  // TARROW, after the Trust
    const QStringList expected{"WOOD", "TFT", "TARROW"};
    EXPECT_EQ(treeMembers("Pair Family"), expected);
    ASSERT_TRUE(window->SelectNodeByText("Pair Family"));
    EXPECT_EQ(gridMembers(), expected);
    // The sample's own family keeps its order in the grid too, and each family shows its own order over the rows
    // the two share.
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    EXPECT_EQ(gridMembers(), treeMembers("Tarrow Family"));
    ASSERT_TRUE(window->SelectNodeByText("Pair Family"));
    EXPECT_EQ(gridMembers(), expected);
    // A member's rows keep their years' order, and the current cell stays on the entity and year it was on.
    const int wood2008 = row("Tarrow Woodworks LLC", 2008);
    ASSERT_GT(wood2008, 0);
    window->grid().setCurrentCell(wood2008, FamilyWindow::kColBegin + 2);
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    ASSERT_TRUE(window->SelectNodeByText("Pair Family"));
    EXPECT_EQ(window->grid().text(window->grid().currentRow(), FamilyWindow::kColName), "Tarrow Woodworks LLC");
    EXPECT_EQ(window->grid().text(window->grid().currentRow(), FamilyWindow::kColYear), "2008");
    EXPECT_EQ(window->grid().currentCol(), FamilyWindow::kColBegin + 2);

    ASSERT_TRUE(window->ConfirmSaveFamilies()) << books->boxes().join('\n').toStdString();
    EXPECT_EQ(QueryRows("SELECT ef.Entity_No FROM EntityFamily ef INNER JOIN Family f ON f.Family_No = ef.Family_No "
                        "WHERE f.Family_Name = 'Pair Family' ORDER BY ef.Entity_Order"),
              QStringList({"3", "2", "1"}));
    window = std::make_unique<FamilyWindow>();
    window->LoadFamilyTree();
    EXPECT_EQ(treeMembers("Pair Family"), expected);
    ASSERT_TRUE(window->SelectNodeByText("Pair Family"));
    EXPECT_EQ(gridMembers(), expected);
}

// A value typed into July and committed with Enter (Return or the keypad's Enter, typed on the grid and its editor as
// the keyboard sends them): the current cell stays on July, so that Repeat % then repeats July into August to
// December. August to December held 50 before: the typed 40 does not fill them, Repeat % does.
TEST_P(FamilyOrder, EnterInAPercentageCellKeepsTheCurrentCell) {
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_TRUE(window->SelectNodeByText("Tarrow Family"));
    const int r = row("Tarrow Woodworks LLC", 2008);
    ASSERT_GT(r, 0);
    const int jul = FamilyWindow::kColBegin + 7;
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Enter");
        for (int c = FamilyWindow::kColBegin; c <= FamilyWindow::kColLast; ++c)
            ASSERT_TRUE(window->SetOwnershipCell(r, c, c < jul ? "60" : "50", false));
        window->grid().setCurrentCell(r, jul);
        window->gridView()->setFocus();
        QApplication::processEvents();
        for (const char key : {'4', '0'}) QTest::keyClick(QApplication::focusWidget(), key);  // each to the focus
        ASSERT_NE(window->cellEditor(), nullptr);
        ASSERT_EQ(QApplication::focusWidget(), window->cellEditor());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QApplication::processEvents();
        EXPECT_EQ(window->cellEditor(), nullptr);
        EXPECT_EQ(window->grid().currentRow(), r);
        EXPECT_EQ(window->grid().currentCol(), jul);
        EXPECT_EQ(values(r), QStringList(7, "60") + QStringList{"40"} + QStringList(5, "50"));
        window->RepeatPercent();
        EXPECT_EQ(values(r), QStringList(7, "60") + QStringList(6, "40"));
    }
    EXPECT_TRUE(books->boxes().isEmpty()) << books->boxes().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, FamilyOrder, testing::Values(Backend::Access, Backend::MySql),
                         [](const testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::MySql ? std::string("MariaDB") : std::string("SQLite");
                         });
