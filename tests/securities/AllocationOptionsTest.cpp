// "Strandel Report Options" on real books (SQLite and MariaDB), offscreen and driven by the scripted actions: what a
// new entity shows and what OK writes into Entity columns 79 to 81, the bit round trip of the option words, and the
// rights of the options and of the securities editor behind the dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QFile>
#include <QSqlQuery>

#include "app/CommonArea.h"
#include "db/SqlExecutor.h"
#include "output/ReportOptionWords.h"
#include "output/ui/ReportOptionsDialog.h"
#include "platform/Folders.h"
#include "platform/ui/ScriptedActions.h"
#include "securities/ReferenceFixture.h"
#include "support/BooksOnBackend.h"
#include "support/MariaDb.h"
#include "support/ScriptedUi.h"
#include "users/UserProfiles.h"

namespace {

class AllocationOptions : public testing::TestWithParam<platform::Backend> {
protected:
    void SetUp() override {
        if (books.backend() == platform::Backend::MySql) ORBISK_REQUIRE_MARIADB(*books.maria());
        ASSERT_TRUE(books.ok()) << books.error().toStdString();
        GLOBAL.IEntityNo = 1;
    }
    void TearDown() override {
        GLOBAL.FocusCueOn = false;
        users::ClearFunctionRights();
        users::SetCurrentUser(QString(), 0);
    }
    int stored(const QString& column) {
        platform::RecordSetPtr rs;
        long error = 0;
        db::ExecuteSQL(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM Entity WHERE Entity_No = 1"), rs, error, true);
        EXPECT_EQ(error, 0);
        if (!rs || rs->eof()) return -99999;
        return rs->Field(column).toInt();
    }
    void store(const QString& column, int value) {
        platform::RecordSetPtr rs;
        long error = 0;
        db::ExecuteSQL(QStringLiteral("UPDATE Entity SET %1 = %2 WHERE Entity_No = 1").arg(column).arg(value), rs, error, false);
        ASSERT_EQ(error, 0);
    }
    std::unique_ptr<ReportOptionsDialog> open() {
        auto d = std::make_unique<ReportOptionsDialog>(11);
        d->Form_Load();
        d->show();
        QApplication::processEvents();
        return d;
    }
    testsupport::BooksOnBackend books{GetParam(), [](QSqlDatabase db) {
                                          QSqlQuery q(db);
                                          q.exec("INSERT INTO Entity (Entity_No, Entity_Name) VALUES (1, 'New Books')");
                                      }};
};

QStringList shown(const ReportOptionsDialog& d) {
    QStringList out;
    for (const auto& [index, box] : d.chk)
        if (box->isChecked()) out << box->text();
    for (const auto& group : d.opt)
        for (const auto& [index, button] : group)
            if (button->isChecked()) out << button->text();
    out << d.cboPercent->currentText();
    return out;
}

}  // namespace

TEST_P(AllocationOptions, NewEntityShowsTheDefaultsAndOkStoresZeroSixtyFourZero) {
    {
        auto d = open();
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Strandel Report Options"));
        EXPECT_EQ(shown(*d), QStringList({"&Percentage Bars", "Category &Names", "Category &Subtotals", "S&ymbol Subtotals",
                                          "&Accounts-Same Symbol", "Account Qualifier (&/)", "&Indexes",
                                          "&1 - Month/Qtr/Year", "App&reciation", "Cost &Basis", "From Valuation &Date",
                                          "0 (x%)"}));
        d->reject();
    }
    platform::StartScriptedActions(QStringLiteral("waitfor frmRptAllocOptions\nclick cmdRptAllocOpt1"));
    ReportOptionsDialog::ShowReportOptions(11);
    EXPECT_EQ(stored(QStringLiteral("Rpt_Opt_Alloc")), 0);
    EXPECT_EQ(stored(QStringLiteral("Rpt_Opt_Alloc2")), 64);
    EXPECT_EQ(stored(QStringLiteral("Rpt_Opt_AllocPercentNo")), 0);
}

TEST_P(AllocationOptions, StoredWordsShowAndComeBack) {
    // Previous quarter with the tax-basis bit: the quarter wins and OK drops bit 16; 12 decimals show 1.
    store(QStringLiteral("Rpt_Opt_Alloc"), 768 | 8 | 2048);
    store(QStringLiteral("Rpt_Opt_Alloc2"), 16 | 256 | 1 | 2);
    store(QStringLiteral("Rpt_Opt_AllocPercentNo"), 12);
    {
        auto d = open();
        EXPECT_TRUE(d->opt[2].at(4)->isChecked());  // Previous Quarter
        EXPECT_TRUE(d->opt[0].at(3)->isChecked());  // 3 - Quarters
        EXPECT_TRUE(d->opt[1].at(2)->isChecked());  // Change
        EXPECT_TRUE(d->opt[3].at(2)->isChecked());  // Always use Balance
        EXPECT_FALSE(d->chk[3]->isChecked());       // Percentage Bars off
        EXPECT_TRUE(d->chk[1]->isChecked());        // Group Names
        EXPECT_EQ(d->cboPercent->currentIndex(), 1);
        d->SaveOptions();
    }
    EXPECT_EQ(stored(QStringLiteral("Rpt_Opt_Alloc")), 768 | 8 | 2048);
    EXPECT_EQ(stored(QStringLiteral("Rpt_Opt_Alloc2")), 256 | 1 | 2);
    EXPECT_EQ(stored(QStringLiteral("Rpt_Opt_AllocPercentNo")), 1);
    // The engine's names read the same bits.
    EXPECT_TRUE(output::IsReportOptionOn(11, "FromPreviousQuarter"));
    EXPECT_FALSE(output::IsReportOptionOn(11, "PercentageBars"));
    EXPECT_EQ(output::ReportOptionChoice(11, "CashFlowPeriods"), 3);
}

TEST_P(AllocationOptions, ADeniedUserCannotSaveOrRetrieveAndEditSecuritiesFollowsItsOwnRight) {
    // The books' own program folder gets the user's securities file.
    fixture::WriteUser(platform::ProgramFile(QStringLiteral("user_securities.mdb")));
    users::SetCurrentUser(QStringLiteral("ann"), 1);
    users::SetFunctionDenied(users::CurrentUserChangeColumn(), 313, true);
    users::SetFunctionDenied(users::CurrentUserViewColumn(), 315, false);  // Edit Securities granted on its own
    store(QStringLiteral("Rpt_Opt_Alloc"), 16);
    {
        auto d = open();
        EXPECT_FALSE(d->okButton()->isEnabled());
        EXPECT_FALSE(d->cmd[5]->isEnabled());  // Retrieve replaces data every user shares
        EXPECT_TRUE(d->cmd[4]->isEnabled());   // Edit Securities: right 315 and the user file
        for (const auto& [index, box] : d->chk) EXPECT_FALSE(box->isEnabled()) << index;
        d->SaveOptions();
        d->cmd_Click(5);
        EXPECT_TRUE(d->isVisible());
        d->reject();
    }
    EXPECT_EQ(stored(QStringLiteral("Rpt_Opt_Alloc")), 16);
    users::SetFunctionDenied(users::CurrentUserViewColumn(), 315, true);
    {
        auto d = open();
        EXPECT_FALSE(d->cmd[4]->isEnabled());
        d->reject();
    }
    users::ClearFunctionRights();
    QFile::remove(platform::ProgramFile(QStringLiteral("user_securities.mdb")));
    auto d = open();
    EXPECT_FALSE(d->cmd[4]->isEnabled());  // no user file
    d->reject();
}

TEST_P(AllocationOptions, ButtonsTipsAndTheCashFlowPeriodsKeys) {
    auto d = open();
    d->activateWindow();
    QApplication::processEvents();
    // The securities buttons lead the row, left to right and in tab order.
    QStringList row;
    for (QWidget* w = d->cmd[5]; row.size() < 5; w = w->nextInFocusChain())
        if (auto* b = qobject_cast<QPushButton*>(w)) row << b->objectName();
    EXPECT_EQ(row, QStringList({"cmdRptAllocOpt5", "cmdRptAllocOpt4", "cmdRptAllocOpt1", "cmdRptAllocOpt2",
                                "cmdRptAllocOpt3"}));
    EXPECT_LT(d->cmd[4]->x(), d->cmd[1]->x());
    EXPECT_LT(d->cmd[5]->x(), d->cmd[4]->x());
    EXPECT_EQ(d->cboPercent->toolTip(), QStringLiteral("Set number of digits after the decimal point for percentages"));
    EXPECT_EQ(d->opt[3].at(1)->toolTip(),
              QStringLiteral("Use price X qty if valuation date is the current month otherwise use balance "));

    // Cash Flow Periods: Home and End reach its first and last option, its frame shows the focus, a typed letter
    // there changes nothing and F3 is OK.
    GLOBAL.FocusCueOn = true;
    d->opt[0].at(2)->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(d->fraOpt[0]->font().bold());
    PressKey(d->opt[0].at(2), Qt::Key_End);
    EXPECT_EQ(QApplication::focusWidget(), d->opt[0].at(4));
    PressKey(d->opt[0].at(4), Qt::Key_Home);
    EXPECT_EQ(QApplication::focusWidget(), d->opt[0].at(1));
    PressKey(d->opt[0].at(1), Qt::Key_Y, QStringLiteral("y"));
    EXPECT_TRUE(d->chk[6]->isChecked());  // Symbol Subtotals untouched
    d->opt[0].at(4)->setChecked(true);
    PressKey(d->opt[0].at(4), Qt::Key_F3);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(stored(QStringLiteral("Rpt_Opt_Alloc2")), 512);
}

INSTANTIATE_TEST_SUITE_P(Backends, AllocationOptions, testing::Values(platform::Backend::Access, platform::Backend::MySql),
                         [](const testing::TestParamInfo<platform::Backend>& info) {
                             return info.param == platform::Backend::MySql ? std::string("MariaDb") : std::string("Sqlite");
                         });
