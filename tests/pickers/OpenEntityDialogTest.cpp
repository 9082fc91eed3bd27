// The Open Entity dialog offscreen on SQLite and MariaDB: the list with deleted entities hidden, Delete refusing an
// entity another session holds until that session is killed, and Cancel.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTableWidget>
#include <memory>

#include "app/CommonArea.h"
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

INSTANTIATE_TEST_SUITE_P(Backends, OpenEntityDialogTest, testing::Values(Backend::Access, Backend::MySql),
                         [](const testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::MySql ? "MariaDb" : "Sqlite";
                         });

}  // namespace
