// The Open Entity dialog offscreen on SQLite and MariaDB: the list with deleted entities hidden, Delete refusing an
// entity another session holds until that session is killed, and Cancel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QTableWidget>
#include <memory>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/MainSettingsFile.h"
#include "pickers/ui/OpenEntityDialog.h"
#include "support/BooksOnBackend.h"
#include "support/SecondSession.h"
#include "support/SqlRows.h"

using platform::Backend;
using testsupport::ExecOk;

namespace {

class OpenEntityDialogTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        books = std::make_unique<testsupport::BooksOnBackend>(GetParam(), [](QSqlDatabase) {});
        if (GetParam() == Backend::MySql) ORBISK_REQUIRE_MARIADB(*books->maria());
        ASSERT_TRUE(books->ok()) << books->error().toStdString();
        ExecOk("INSERT INTO Entity (Entity_No, Entity_Name, Year_List, Deleted, Logon) VALUES "
               "(1, 'Alder Trust', '2008|2007', 0, 129), (2, 'Birch Holdings', '2007', 0, 129), "
               "(3, 'Cedar Old', '2007', 1, 129)");
    }
    std::unique_ptr<testsupport::BooksOnBackend> books;
};

TEST_P(OpenEntityDialogTest, DeleteRefusesAnEntityHeldElsewhereUntilItsSessionIsKilled) {
    OpenEntityDialog dialog("Delete");
    ASSERT_EQ(dialog.grid()->rowCount(), 3);
    EXPECT_EQ(dialog.grid()->item(0, OpenEntityDialog::ColYear)->text(), "2008");
    EXPECT_FALSE(dialog.SelectEntity(3));  // deleted: hidden until Show Deleted
    dialog.showDeletedBox()->setChecked(true);
    EXPECT_TRUE(dialog.SelectEntity(3));
    dialog.showDeletedBox()->setChecked(false);

    familytest::SecondSession other({"2"});
    ASSERT_TRUE(other.waitFor("held")) << other.output().toStdString();
    ASSERT_TRUE(dialog.SelectEntity(2));
    EXPECT_FALSE(dialog.OpenCurrent());
    EXPECT_EQ(books->boxes(), QStringList({"Entity:\r\nBirch Holdings\r\ncurrently in use.\r\n\r\nSelect another "
                                           "Entity to delete."}));
    other.kill();
    ASSERT_TRUE(familytest::WaitUntilEntityFree(2));
    EXPECT_TRUE(dialog.OpenCurrent());
    EXPECT_EQ(dialog.result_, OpenEntityDialog::Chosen);
    EXPECT_EQ(dialog.chosenEntity, 2);
    EXPECT_EQ(testsupport::QueryRows("SELECT Entity_No, Logon FROM EntityLock WHERE Entity_No = 2"),
              QStringList({"2|129"}));
}

TEST_P(OpenEntityDialogTest, SearchNarrowsTheListAndNoRowAsksBeforeLeaving) {
    OpenEntityDialog dialog("Open");
    dialog.findChild<QLineEdit*>("txtSearch")->setText("bi");
    ASSERT_EQ(dialog.grid()->rowCount(), 1);
    EXPECT_EQ(dialog.grid()->item(0, OpenEntityDialog::ColEntity)->text(), "Birch Holdings");
    dialog.grid()->setCurrentCell(-1, -1);
    books->ui().addAnswers({"No"});
    EXPECT_FALSE(dialog.OpenCurrent());
    EXPECT_EQ(dialog.result_, OpenEntityDialog::Cancelled);
    EXPECT_EQ(books->boxes(), QStringList({"Select an entity?\r\n\r\nSelect No to exit."}));
    // Show Deleted is remembered for the next showing.
    {
        OpenEntityDialog first("Open");
        first.showDeletedBox()->setChecked(true);
        first.reject();
    }
    OpenEntityDialog again("Open");
    EXPECT_TRUE(again.showDeletedBox()->isChecked());
    EXPECT_TRUE(again.SelectEntity(3));
}

// The order of the shown names, deleted ones included.
QStringList Names(const OpenEntityDialog& dialog) {
    QStringList out;
    for (int r = 0; r < dialog.grid()->rowCount(); ++r)
        out << dialog.grid()->item(r, OpenEntityDialog::ColEntity)->text();
    return out;
}

TEST_P(OpenEntityDialogTest, SortByColumnIsRememberedAndTheListPrints) {
    ExecOk("INSERT INTO Entity (Entity_No, Entity_Name, Year_List, Deleted, Logon) VALUES "
           "(10, 'aspen Fund', '2006', 0, 129)");
    {
        OpenEntityDialog dialog("Open");
        ASSERT_EQ(dialog.sortBox()->count(), OpenEntityDialog::UserColumns());
        EXPECT_EQ(dialog.sortBox()->itemText(OpenEntityDialog::ColLastAccessed), "Last Accessed");
        // "No" is numeric: 10 after 3 ascending (not as text), then descending; the current entity stays current.
        ASSERT_TRUE(dialog.SelectEntity(2));
        dialog.SortBy(OpenEntityDialog::ColNo);
        EXPECT_EQ(dialog.sortSetting(OpenEntityDialog::ColNo), 3);
        EXPECT_EQ(Names(dialog), QStringList({"Alder Trust", "Birch Holdings", "Cedar Old", "aspen Fund"}));
        dialog.SortBy(OpenEntityDialog::ColNo);
        EXPECT_EQ(dialog.sortSetting(OpenEntityDialog::ColNo), 4);
        EXPECT_EQ(Names(dialog), QStringList({"aspen Fund", "Cedar Old", "Birch Holdings", "Alder Trust"}));
        EXPECT_EQ(dialog.grid()->item(dialog.grid()->currentRow(), OpenEntityDialog::ColNo)->text(), "2");
        // A heading click sorts by that column (names without regard to case) and clears the other.
        dialog.grid()->horizontalHeader()->sectionClicked(OpenEntityDialog::ColEntity);
        EXPECT_EQ(dialog.sortSetting(OpenEntityDialog::ColNo), 0);
        EXPECT_EQ(dialog.sortSetting(OpenEntityDialog::ColEntity), 1);
        EXPECT_EQ(dialog.sortBox()->currentIndex(), OpenEntityDialog::ColEntity);
        EXPECT_EQ(Names(dialog), QStringList({"Alder Trust", "aspen Fund", "Birch Holdings", "Cedar Old"}));
        // The scroll tip names a row by the sorted column.
        EXPECT_EQ(dialog.ScrollTip(1), "aspen Fund");
        dialog.SortBy(OpenEntityDialog::ColEntity);
        // Year: the year each row shows, by value; a new search keeps the order.
        dialog.SortBy(OpenEntityDialog::ColYear);
        EXPECT_EQ(Names(dialog), QStringList({"aspen Fund", "Birch Holdings", "Cedar Old", "Alder Trust"}));
        dialog.findChild<QLineEdit*>("txtSearch")->setText("a");
        EXPECT_EQ(Names(dialog), QStringList({"aspen Fund", "Alder Trust"}));
        dialog.findChild<QLineEdit*>("txtSearch")->setText("");
        // Print List: the shown rows on a page of the print file.
        QTemporaryDir dir;
        books->ui().setPrintFile(dir.filePath("entities.pdf"));
        EXPECT_EQ(dialog.PrintList(), 1);
        EXPECT_GT(QFileInfo(dir.filePath("entities.pdf")).size(), 0);
        dialog.reject();
    }
    // The sort column and its order come back with the next showing.
    OpenEntityDialog again("Open");
    EXPECT_EQ(again.sortSetting(OpenEntityDialog::ColYear), 3);
    EXPECT_EQ(again.sortBox()->currentIndex(), OpenEntityDialog::ColYear);
    EXPECT_EQ(Names(again), QStringList({"aspen Fund", "Birch Holdings", "Cedar Old", "Alder Trust"}));
    EXPECT_TRUE(books->boxes().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Backends, OpenEntityDialogTest, testing::Values(Backend::Access, Backend::MySql),
                         [](const testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::MySql ? "MariaDb" : "Sqlite";
                         });

}  // namespace

TEST_P(OpenEntityDialogTest, HomeEndRefreshAndTheButtonLetters) {
    OpenEntityDialog dialog("Open");
    dialog.show();
    QTableWidget* grid = dialog.grid();
    ASSERT_EQ(grid->rowCount(), 3);  // Cedar Old is there but hidden (deleted)
    grid->setFocus();
    grid->setCurrentCell(0, OpenEntityDialog::ColNo);
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QApplication::sendEvent(grid, &end);
    EXPECT_EQ(grid->item(grid->currentRow(), OpenEntityDialog::ColEntity)->text(), "Birch Holdings");  // last shown
    EXPECT_EQ(grid->currentColumn(), int(OpenEntityDialog::ColYear));  // the cursor keeps to the Year column
    QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
    QApplication::sendEvent(grid, &home);
    EXPECT_EQ(grid->item(grid->currentRow(), OpenEntityDialog::ColEntity)->text(), "Alder Trust");

    // F5 lists again: an entity added meanwhile appears.
    ExecOk("INSERT INTO Entity (Entity_No, Entity_Name, Year_List, Deleted, Logon) VALUES "
           "(4, 'Dogwood Farm', '2008', 0, 129)");
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(grid, &f5);
    EXPECT_TRUE(Names(dialog).contains("Dogwood Farm"));

    // "O" on a button opens the current entity.
    grid->setCurrentCell(0, OpenEntityDialog::ColEntity);
    QKeyEvent o(QEvent::KeyPress, Qt::Key_O, Qt::NoModifier, QStringLiteral("o"));
    QApplication::sendEvent(dialog.findChild<QPushButton*>("cmdOpenEntity1"), &o);
    EXPECT_EQ(dialog.result_, OpenEntityDialog::Chosen);
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
}

TEST_P(OpenEntityDialogTest, CurrentEntityYearListMarkersAndRememberedWidths) {
    ExecOk("UPDATE Entity SET Last_Year_Accessed = 2007 WHERE Entity_No = 1");
    ExecOk("INSERT INTO Entity (Entity_No, Entity_Name, Year_List, Last_Year_Accessed, Deleted, Logon) VALUES "
           "(4, 'Dogwood Farm', '', 2005, 0, 129)");
    const int keepEntity = GLOBAL.IEntityNo;
    GLOBAL.IEntityNo = 2;
    {
        OpenEntityDialog dialog("Open");
        QTableWidget* grid = dialog.grid();
        // The current entity is preselected, the cursor in the Year column.
        ASSERT_GE(grid->currentRow(), 0);
        EXPECT_EQ(grid->item(grid->currentRow(), OpenEntityDialog::ColEntity)->text(), "Birch Holdings");
        EXPECT_EQ(grid->currentColumn(), int(OpenEntityDialog::ColYear));
        EXPECT_TRUE(dialog.findChild<QPushButton*>("cmdOpenEntity0")->isEnabled());
        // The number column is for test mode only; the text markers for type and password.
        EXPECT_TRUE(grid->isColumnHidden(OpenEntityDialog::ColNo));
        EXPECT_EQ(grid->item(0, OpenEntityDialog::ColType)->text(), "I");
        // The year offered: the last year accessed when listed, else the first; a blank list offers that year.
        auto yearOf = [&](const QString& name) {
            for (int r = 0; r < grid->rowCount(); ++r)
                if (grid->item(r, OpenEntityDialog::ColEntity)->text() == name)
                    return grid->item(r, OpenEntityDialog::ColYear)->text();
            return QString();
        };
        EXPECT_EQ(yearOf("Alder Trust"), "2007");
        EXPECT_EQ(yearOf("Birch Holdings"), "2007");
        EXPECT_EQ(yearOf("Dogwood Farm"), "2005");
        // Only the Year cell is editable, through a drop-down of the entity's years; the choice is the year opened.
        ASSERT_TRUE(dialog.SelectEntity(1));
        const int r = grid->currentRow();
        EXPECT_FALSE(grid->item(r, OpenEntityDialog::ColEntity)->flags() & Qt::ItemIsEditable);
        grid->editItem(grid->item(r, OpenEntityDialog::ColYear));
        auto* years = grid->findChild<QComboBox*>("cboYear");
        ASSERT_NE(years, nullptr);
        ASSERT_EQ(years->count(), 2);
        EXPECT_EQ(years->itemText(0), "2008");
        EXPECT_EQ(years->currentText(), "2007");
        years->setCurrentIndex(0);
        QMetaObject::invokeMethod(grid, "commitData", Q_ARG(QWidget*, years));
        EXPECT_EQ(grid->item(r, OpenEntityDialog::ColYear)->text(), "2008");
        // A name wider than its column shows as the tip; a short one shows none.
        grid->setColumnWidth(OpenEntityDialog::ColEntity, 20);
        EXPECT_EQ(dialog.CellTip(r, OpenEntityDialog::ColEntity), "Alder Trust");
        grid->setColumnWidth(OpenEntityDialog::ColEntity, 400);
        EXPECT_EQ(dialog.CellTip(r, OpenEntityDialog::ColEntity), "");
        // No current row: Open is off.
        grid->setCurrentCell(-1, -1);
        EXPECT_FALSE(dialog.findChild<QPushButton*>("cmdOpenEntity0")->isEnabled());
        // The Year column never gets narrower than its minimum.
        grid->setColumnWidth(OpenEntityDialog::ColYear, 10);
        EXPECT_EQ(grid->columnWidth(OpenEntityDialog::ColYear), 795 / 15);
        grid->setColumnWidth(OpenEntityDialog::ColEntity, 300);
        dialog.reject();
    }
    // Widths are remembered in twips for the user columns.
    using app::settings::ReadSuiteIni;
    using app::settings::WriteSuiteIni;
    EXPECT_EQ(ReadSuiteIni("Open Entity", "ColWidth3"), "4500");
    EXPECT_EQ(ReadSuiteIni("Open Entity", "ColWidth1"), "540");
    EXPECT_EQ(ReadSuiteIni("Open Entity", "ColWidth9"), "");  // the deleted date is a user column in test mode only
    {
        OpenEntityDialog again("Open");
        EXPECT_EQ(again.grid()->columnWidth(OpenEntityDialog::ColEntity), 300);
    }
    // Remembered widths of 100 or less, or without a width for the last user column, leave the built-in widths.
    struct Stored {
        const char* entity;
        const char* last;
    };
    for (const Stored& c : {Stored{"100", "90"}, Stored{"3000", "0"}}) {
        for (int i = 1; i <= 8; ++i) WriteSuiteIni("Open Entity", "ColWidth" + QString::number(i), "50");
        WriteSuiteIni("Open Entity", "ColWidth3", c.entity);
        WriteSuiteIni("Open Entity", "ColWidth8", c.last);
        OpenEntityDialog dialog("Open");
        EXPECT_EQ(dialog.grid()->columnWidth(OpenEntityDialog::ColEntity), 4000 / 15) << c.entity;
        EXPECT_EQ(dialog.grid()->columnWidth(OpenEntityDialog::ColYear), 800 / 15) << c.entity;
    }
    GLOBAL.IEntityNo = keepEntity;
    EXPECT_TRUE(books->boxes().isEmpty());
}

namespace {
// The year cell of an entity's row, and picking a year in its drop-down.
int RowOf(const OpenEntityDialog& dialog, const QString& name) {
    for (int r = 0; r < dialog.grid()->rowCount(); ++r)
        if (dialog.grid()->item(r, OpenEntityDialog::ColEntity)->text() == name) return r;
    return -1;
}
QString YearOf(const OpenEntityDialog& dialog, const QString& name) {
    const int r = RowOf(dialog, name);
    return r < 0 ? QString() : dialog.grid()->item(r, OpenEntityDialog::ColYear)->text();
}
}  // namespace

TEST_P(OpenEntityDialogTest, YearSortFollowsTheShownYearAndASortKeepsAPickedYear) {
    ExecOk("UPDATE Entity SET Last_Year_Accessed = 2007 WHERE Entity_No = 1");
    ExecOk("INSERT INTO Entity (Entity_No, Entity_Name, Year_List, Last_Year_Accessed, Deleted, Logon) VALUES "
           "(4, 'Dogwood Farm', '2009|2005', 2005, 0, 129)");
    OpenEntityDialog dialog("Open");
    QTableWidget* grid = dialog.grid();
    // Shown: Alder 2007 (first listed 2008), Birch 2007, Cedar 2007, Dogwood 2005 (first listed 2009).
    dialog.SortBy(OpenEntityDialog::ColYear);
    EXPECT_EQ(Names(dialog), QStringList({"Dogwood Farm", "Alder Trust", "Birch Holdings", "Cedar Old"}));
    // Pick 2009 for Dogwood in its drop-down; sorting by name and then by year keeps the pick and sorts by it.
    int r = RowOf(dialog, "Dogwood Farm");
    ASSERT_TRUE(dialog.SelectEntity(4));
    grid->editItem(grid->item(r, OpenEntityDialog::ColYear));
    auto* years = grid->findChild<QComboBox*>("cboYear");
    ASSERT_NE(years, nullptr);
    years->setCurrentIndex(years->findText("2009"));
    QMetaObject::invokeMethod(grid, "commitData", Q_ARG(QWidget*, years));
    ASSERT_EQ(YearOf(dialog, "Dogwood Farm"), "2009");
    dialog.SortBy(OpenEntityDialog::ColEntity);
    EXPECT_EQ(YearOf(dialog, "Dogwood Farm"), "2009");
    dialog.SortBy(OpenEntityDialog::ColYear);
    EXPECT_EQ(Names(dialog), QStringList({"Alder Trust", "Birch Holdings", "Cedar Old", "Dogwood Farm"}));
    EXPECT_EQ(YearOf(dialog, "Alder Trust"), "2007");
    // The entity stays current and opens in the year picked.
    EXPECT_EQ(grid->item(grid->currentRow(), OpenEntityDialog::ColEntity)->text(), "Dogwood Farm");
    EXPECT_TRUE(dialog.OpenCurrent());
    EXPECT_EQ(dialog.chosenYear, 2009);
    // A new list offers the years afresh.
    dialog.Reload();
    EXPECT_EQ(YearOf(dialog, "Dogwood Farm"), "2005");
    EXPECT_TRUE(books->boxes().isEmpty());
}

TEST_P(OpenEntityDialogTest, InUseMarksShowWholeAndClearInUseIsForAMarkNoSessionHolds) {
    struct TestModeOn {
        TestModeOn() { SetTestMode(true); }
        ~TestModeOn() { SetTestMode(false); }
    } testMode;
    ExecOk("UPDATE Entity SET Logon = 130, Logon_User = NULL WHERE Entity_No = 1");
    ExecOk("UPDATE Entity SET Logon = 130, Logon_User = 'KIM' WHERE Entity_No = 2");
    ExecOk("INSERT INTO Entity (Entity_No, Entity_Name, Year_List, Deleted, Logon) VALUES "
           "(5, 'Elm Estate', '2007', 0, 7), (6, 'Fir Lane', '2007', 0, 0)");
    OpenEntityDialog dialog("Open");
    QTableWidget* grid = dialog.grid();
    EXPECT_EQ(dialog.findChild<QTableWidget*>("vsOpenEntity"), grid);
    // A mark that is neither free nor in use is named and shows as free; 0 (books made here) passes silently.
    EXPECT_EQ(books->boxes(), QStringList({"Invalid Logon value 7 for Entity: Elm Estate"}));
    auto inUse = [&](const QString& name) { return grid->item(RowOf(dialog, name), OpenEntityDialog::ColInUse)->text(); };
    EXPECT_EQ(inUse("Alder Trust"), "Y");
    EXPECT_EQ(inUse("Birch Holdings"), "KIM");
    EXPECT_EQ(inUse("Elm Estate"), "");
    EXPECT_EQ(inUse("Fir Lane"), "");
    // Deleted is a check mark the user cannot change; its text stays for Print List.
    dialog.showDeletedBox()->setChecked(true);
    const QTableWidgetItem* cedar = grid->item(RowOf(dialog, "Cedar Old"), OpenEntityDialog::ColDeleted);
    EXPECT_EQ(cedar->checkState(), Qt::Checked);
    EXPECT_EQ(cedar->text(), "True");
    EXPECT_FALSE(cedar->flags() & Qt::ItemIsUserCheckable);
    EXPECT_EQ(grid->item(RowOf(dialog, "Alder Trust"), OpenEntityDialog::ColDeleted)->checkState(), Qt::Unchecked);

    // A user's name in the In Use column shows whole.
    EXPECT_GE(grid->columnWidth(OpenEntityDialog::ColInUse), QFontMetrics(grid->font()).horizontalAdvance("KIM"));
    ExecOk("UPDATE Entity SET Logon_User = 'CLERKADMIN' WHERE Entity_No = 2");
    dialog.Reload();
    books->boxes();  // Elm Estate's mark named again
    EXPECT_EQ(inUse("Birch Holdings"), "CLERKADMIN");
    EXPECT_GT(grid->columnWidth(OpenEntityDialog::ColInUse),
              QFontMetrics(grid->font()).horizontalAdvance("CLERKADMIN"));

    // Clear In Use: on a mark no live session holds, the bare mark and a user's name alike (a session that ended
    // without closing its entity leaves either); not on an entity a session holds, nor on a free one.
    auto clearItem = [&](QMenu& menu) { return menu.findChild<QAction*>("mnuClearInUse"); };
    struct Case {
        int16_t entity;
        bool enabled;
    };
    auto clearOffered = [&](int16_t entity) {
        EXPECT_TRUE(dialog.SelectEntity(entity));
        QMenu menu;
        dialog.FillPopup(menu);
        EXPECT_EQ(menu.objectName(), "mnuPopup");
        return clearItem(menu) != nullptr && clearItem(menu)->isEnabled();
    };
    for (const Case& c : {Case{1, true}, Case{2, true}, Case{5, false}})
        EXPECT_EQ(clearOffered(c.entity), c.enabled) << c.entity;
    {
        familytest::SecondSession other({"2"});
        ASSERT_TRUE(other.waitFor("held")) << other.output().toStdString();
        EXPECT_FALSE(clearOffered(2));
        other.kill();
        ASSERT_TRUE(familytest::WaitUntilEntityFree(2));
    }
    EXPECT_TRUE(clearOffered(2));
    ASSERT_TRUE(dialog.SelectEntity(1));
    QMenu menu;
    dialog.FillPopup(menu);
    books->ui().addAnswers({"Yes"});
    clearItem(menu)->trigger();
    EXPECT_EQ(inUse("Alder Trust"), "");
    EXPECT_EQ(testsupport::QueryRows("SELECT Logon FROM Entity WHERE Entity_No = 1"), QStringList({"129"}));
    ASSERT_EQ(books->boxes().size(), 1);  // the question
    // Outside test mode the item is not offered.
    SetTestMode(false);
    QMenu plain;
    dialog.FillPopup(plain);
    EXPECT_EQ(clearItem(plain), nullptr);
}
