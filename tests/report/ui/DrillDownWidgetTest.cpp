// Drill-down from a report line to its transactions: the months each clicked column stands for (a table of the
// statement layouts), the key of a line's text, and a real drill from a 12-month income statement of the sample
// books into the transactions-by-account report, whose engine is a recorder registered for the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/Startup.h"
#include "generator/ProgramFolder.h"
#include "platform/ReportGrid.h"
#include "report/CustomReports.h"
#include "report/RunContext.h"
#include "report/DrillDown.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/ui/ReportSelectionDialog.h"
#include "report/ui/ReportWindow.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

TEST(DrillDownPeriod, TheClickedColumnGivesItsMonths) {
    struct Case {
        const char* what;
        int group, report, c, a, cols, p;
        int from, to;
        bool narrowed;
    };
    const Case cases[] = {
        {"12-month income, a month column", 1, 8, 4, 1, 15, 6, 3, 3, true},
        {"12-month income, the total column", 1, 8, 8, 1, 15, 6, 1, 6, false},
        {"12-month income, the account column", 1, 8, 1, 1, 15, 6, 1, 6, true},
        {"4-quarter cash flow, first column", 1, 27, 2, 1, 7, 6, 1, 1, true},
        {"12-month net worth changes", 2, 7, 3, 1, 15, 12, 2, 2, true},
        {"12-month balance sheet, column 5", 2, 8, 5, 1, 15, 12, 1, 3, true},
        {"12-month balance sheet, column 2", 2, 8, 2, 1, 15, 12, 1, 12, false},
        {"12-month balance sheet, past the as-of month", 2, 45, 9, 1, 15, 6, 1, 6, false},
        {"12-month cash accounts, the account column", 2, 45, 1, 1, 15, 6, 1, 6, true},
        {"income statement, the period column", 1, 4, 2, 1, 6, 5, 5, 5, true},
        {"income statement with four columns, column 3", 1, 4, 3, 1, 6, 5, 1, 5, false},
        {"income statement with four columns, column 4", 1, 26, 4, 1, 6, 5, 1, 5, true},
        {"income statement with two columns, column 3", 1, 4, 3, 1, 4, 5, 1, 5, true},
        {"income analysis", 1, 6, 5, 1, 9, 7, 7, 7, true},
        {"any other report", 2, 1, 2, 1, 4, 9, 1, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int from = -1, to = -1;
        EXPECT_EQ(report::DrillDownPeriodFor(c.group, c.report, c.c, c.a, c.cols, c.p, from, to), c.narrowed);
        EXPECT_EQ(from, c.from);
        EXPECT_EQ(to, c.to);
    }
}

TEST(DrillDownKey, LeadingBlanksAndATrailingNumberGo) {
    EXPECT_EQ(report::DrillDownKey("    Checking (1204)"), "Checking");
    EXPECT_EQ(report::DrillDownKey("  Grocer"), "Grocer");  // a payee without a number stays as it is
    EXPECT_EQ(report::DrillDownKey("Smith (12a)"), "Smith (12a)");
}

namespace {

struct EngineCall {
    int group = 0, report = 0, entity = 0, year = 0;
    int16_t first = 0, last = 0, rangeFirst = 0, rangeLast = 0;
    long account = 0;
    QString accountName;
    int16_t rangeFirstYear = 0, rangeLastYear = 0;
};

class DrillDown : public testing::Test {
protected:
    void SetUp() override {
        books::SetUpProgramFolder(folders.home(), folders.windows(), true);
        InitCommonArea();
        report::run::SetLastLoadedEntity(0);
        GLOBAL.sTitle = QStringLiteral("Orbisk");
        app::startup::LoadDateRangeSettings();
        report::RegisterBuiltInEngines();
        report::RegisterEngine(6, [this](report::RunContext& run) {
            int& jtitle = run.JTITLE;
            int& status = run.status;
            const auto& w = GLOBAL.ICommon;
            calls.push_back({GLOBAL.IReportMenu, jtitle, GLOBAL.IEntityNo, GLOBAL.IYear, w[0], w[15], w[99], w[101],
                             GLOBAL.lActNo, GLOBAL.sActName.trimmed(), w[100], w[102]});
            // A line, as the account's transactions give one: a report that ran and is not empty.
            if (report::Grid().cols() < 2) report::SetColumnCount(2);
            report::AddRowText(1, GLOBAL.sActName.trimmed());
            status = 0;
        });
        window = ReportWindow::create();
        dialog = ReportSelectionDialog::load();
        dialog->optEntityFamily[2]->setFocus();
        dialog->optEntityFamily[2]->setChecked(true);
        dialog->cboEntityFamily[2]->setCurrentIndex(dialog->cboEntityFamily[2]->findText("Hollis & Mae Tarrow"));
        dialog->EntityFamilyItemClicked(2);
    }
    void TearDown() override {
        ReportSelectionDialog::unload();
        delete window;
        for (int g = 1; g <= 12; ++g) {
            report::RegisterEngine(g, {});
            report::RegisterReportNames(g, {});
        }
    }
    // The 12-month income statement of 2008 as of June, with the user's own period range for transactions.
    void runTwelveMonthIncomeStatement() {
        auto& w = GLOBAL.ICommon;
        w[107] = 6;
        w[108] = w[109] = 2008;
        w[0] = 1;
        w[15] = 12;
        w[99] = 2;
        w[100] = 2008;
        w[101] = 11;
        w[102] = 2008;
        dialog->SetGroup(1);
        const auto found = dialog->lstRepSel->findItems("12 Month Income Statement", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        dialog->lstRepSel->setCurrentItem(found.first());
        dialog->cmdRptSel_Click(12);
        ASSERT_TRUE(ui->shown().isEmpty()) << ui->shown().first().text.toStdString();
        ASSERT_EQ(GLOBAL.IReportMenu, 1);
        ASSERT_EQ(GLOBAL.JTITLE, 8);
        ASSERT_EQ(GLOBAL.IPeriod, 6);
    }
    // The line of an account in the report on screen (its account column holds the indented name).
    long accountRow(QString& text, const QString& name = QStringLiteral("Groceries")) {
        const long a = report::GetAccountColumn();
        for (long r = 1; r < report::Grid().rows(); ++r) {
            text = report::GetCellText(r, a);
            if (text.trimmed() == name) return r;
        }
        return -1;
    }

    TempFolders folders;
    ScopedScriptedUi ui;
    ReportWindow* window = nullptr;
    ReportSelectionDialog* dialog = nullptr;
    std::vector<EngineCall> calls;
};

}  // namespace

TEST_F(DrillDown, AMonthOfATwelveMonthStatementRunsThatAccountsTransactionsForThatMonth) {
    runTwelveMonthIncomeStatement();
    QString text;
    const long row = accountRow(text);
    ASSERT_GT(row, 0) << "no Groceries line in the statement";
    EXPECT_EQ(report::GetCellText(row, report::GetAccountColumn() + 3), "581");  // its March
    const long a = report::GetAccountColumn();
    report::Grid().setCurrentCell(static_cast<int>(row), static_cast<int>(a + 3));  // March
    const QString dateBefore = dialog->txtDate[1]->text();
    const QString lineBefore = dialog->lstRepSel->currentItem()->text();

    ui->addAnswers({"No"});  // a "No data ... Change years?" would mean the run missed the month: no dialog
    window->PopUpTransDrillDown(text, 1);

    ASSERT_EQ(calls.size(), 1u) << ui->shown().size();
    const EngineCall& c = calls[0];
    EXPECT_EQ(c.group, 6);
    EXPECT_EQ(c.report, 8);  // the first line of the transactions-by-account list
    EXPECT_EQ(c.entity, 1);
    EXPECT_EQ(c.year, 2008);
    EXPECT_EQ(c.first, 3);
    EXPECT_EQ(c.last, 3);
    EXPECT_EQ(c.rangeFirst, 3);
    EXPECT_EQ(c.rangeLast, 3);
    EXPECT_EQ(c.accountName, "Groceries");
    EXPECT_GT(c.account, 0);
    EXPECT_EQ(report::GetCurrentReportGroup(), 6);  // a custom report added now belongs to the transactions

    // The dialog as the user had it.
    EXPECT_EQ(dialog->selectedGroup(), 1);
    EXPECT_EQ(dialog->lstRepSel->currentItem()->text(), lineBefore);
    EXPECT_EQ(dialog->txtDate[1]->text(), dateBefore);
    const auto& w = GLOBAL.ICommon;
    EXPECT_EQ(w[0], 1);
    EXPECT_EQ(w[15], 12);
    EXPECT_EQ(w[99], 2);
    EXPECT_EQ(w[101], 11);
}

TEST_F(DrillDown, TheCommandAddsItsOwnRecentEntryAndTheNextActivationNone) {
    runTwelveMonthIncomeStatement();
    QString text;
    const long row = accountRow(text);
    ASSERT_GT(row, 0);
    report::Grid().setCurrentCell(static_cast<int>(row), static_cast<int>(report::GetAccountColumn()));
    window->ActivatedBefore = true;
    ui->addAnswers({"No"});
    window->TransDrillDownCommand(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, 1);  // the account column: the year to the as-of month
    EXPECT_EQ(calls[0].last, 6);
    ASSERT_FALSE(window->RecentMenu.visibleEntries().isEmpty());
    EXPECT_TRUE(window->RecentMenu.visibleEntries().first().startsWith("Trans by Account: "));
    EXPECT_TRUE(window->SkipNextRecentEntry);
    const QStringList before = window->RecentMenu.visibleEntries();
    window->Form_Activate();
    EXPECT_EQ(window->RecentMenu.visibleEntries(), before);
}

// The drilled report enters the recent list once it ran, with its entity, account and months: after a restart
// (QXWIN.INI written, the common area fresh, window and dialog loaded again, the dialog showing the family) its
// Ctrl+1 runs Groceries of Hollis & Mae Tarrow for March again, and asks for nothing.
TEST_F(DrillDown, TheDrilledReportRunsAgainWithItsEntityAccountAndMonthsAfterARestart) {
    runTwelveMonthIncomeStatement();
    QString text;
    const long row = accountRow(text);
    ASSERT_GT(row, 0);
    report::Grid().setCurrentCell(static_cast<int>(row), static_cast<int>(report::GetAccountColumn() + 3));  // March
    window->TransDrillDownCommand(1);
    ASSERT_EQ(calls.size(), 1u);
    const QStringList entries = window->RecentMenu.visibleEntries();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0], "Trans by Account: Transactions by Account");
    EXPECT_EQ(entries[1], "Income & Cash Flow: 12 Month Income Statement");
    const report::RecentRun& drilled = window->RecentMenu.items[1].run;
    EXPECT_EQ(drilled.group, 6);
    EXPECT_EQ(drilled.reportNo, 8);
    EXPECT_EQ(drilled.choice, 2);
    EXPECT_EQ(drilled.name, "Hollis & Mae Tarrow");
    EXPECT_EQ(drilled.account, "Groceries");
    window->SaveRecentReports();

    // The restart.
    ReportSelectionDialog::unload();
    delete window;
    InitCommonArea();
    report::run::SetLastLoadedEntity(0);
    GLOBAL.sTitle = QStringLiteral("Orbisk");
    app::startup::LoadDateRangeSettings();
    window = ReportWindow::create();
    dialog = ReportSelectionDialog::load();
    ASSERT_TRUE(dialog->ChooseFamilyOrEntity(1, "Tarrow Family"));
    dialog->SetGroup(1);
    ui->clearShown();
    window->RunRecentReport(1);
    ASSERT_EQ(calls.size(), 2u) << (ui->shown().isEmpty() ? std::string() : ui->shown().first().text.toStdString());
    const EngineCall& again = calls[1];
    EXPECT_EQ(again.group, 6);
    EXPECT_EQ(again.report, 8);
    EXPECT_EQ(again.entity, calls[0].entity);
    EXPECT_EQ(again.accountName, "Groceries");
    EXPECT_EQ(again.account, calls[0].account);
    EXPECT_EQ(again.rangeFirst, 3);
    EXPECT_EQ(again.rangeLast, 3);
    EXPECT_TRUE(ui->shown().isEmpty()) << ui->shown().first().text.toStdString();
    EXPECT_TRUE(dialog->optEntityFamily[2]->isChecked());
    EXPECT_EQ(dialog->cboEntityFamily[2]->currentText(), "Hollis & Mae Tarrow");
}

// The Income Statement as of June of the years chosen, drilled from the account column of "Salary - Hollis" in the
// line of one year: the transactions of January to June of that year, whatever years the dialog's period range holds
// (2008, its latest), in every step, and the recent list's entry with them; the dialog's years put back after. An
// entity's range shows each year as a block under its caption, a family's lines name member and year.
TEST_F(DrillDown, TheDrillReadsTheMonthsOfTheYearOfTheClickedLine) {
    struct Case {
        const char* what;
        bool family;
        int firstYear, lastYear, year;
    };
    const Case cases[] = {
        {"entity, June 2007", false, 2007, 2007, 2007},
        {"family, June 2007", true, 2007, 2007, 2007},
        {"entity, 2006 - 2008, the 2007 block", false, 2006, 2008, 2007},
        {"entity, 2007 - 2008, the 2008 block", false, 2007, 2008, 2008},
        {"family, 2006 - 2008, a line of 2007", true, 2006, 2008, 2007},
    };
    const QString salary = QStringLiteral("Salary - Hollis");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.family) {
            ASSERT_TRUE(dialog->ChooseFamilyOrEntity(1, "Tarrow Family"));
        } else {
            ASSERT_TRUE(dialog->ChooseFamilyOrEntity(2, "Hollis & Mae Tarrow"));
        }
        auto& w = GLOBAL.ICommon;
        w[107] = 6;
        w[108] = int16_t(c.firstYear);
        w[109] = int16_t(c.lastYear);
        w[99] = 2;
        w[100] = 2008;
        w[101] = 11;
        w[102] = 2008;
        dialog->SetGroup(1);
        const auto found = dialog->lstRepSel->findItems("Income Statement", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        dialog->lstRepSel->setCurrentItem(found.first());
        ui->clearShown();
        dialog->cmdRptSel_Click(12);
        ASSERT_TRUE(ui->shown().isEmpty()) << ui->shown().first().text.toStdString();
        ASSERT_EQ(GLOBAL.JTITLE, 4);
        // The salary's line of the year: under the caption that names it, or naming it beside the member.
        const long a = report::GetAccountColumn();
        const QString yearText = QString::number(c.year);
        QString caption;
        long row = -1;
        for (long r = 1; r < report::Grid().rows() && row < 0; ++r) {
            if (report::Grid().isBlockCaption(int(r))) {
                caption.clear();
                for (int col = 1; col < report::Grid().cols(); ++col) caption += report::GetCellText(r, col);
            }
            if (report::GetCellText(r, a).trimmed() != salary) continue;
            const bool ofYear = c.firstYear == c.lastYear ||
                                (c.family ? report::GetCellText(r, 1).trimmed().endsWith(yearText)
                                          : caption.contains(yearText));
            if (ofYear) row = r;
        }
        ASSERT_GT(row, 0) << "no salary line of " << c.year;
        report::Grid().setCurrentCell(int(row), int(a));
        calls.clear();
        ui->addAnswers({"No"});  // a "No data ... Change years?" would mean the drill ran for years without data
        window->TransDrillDownCommand(1);
        ASSERT_FALSE(calls.empty()) << (ui->shown().isEmpty() ? std::string() : ui->shown().first().text.toStdString());
        for (const EngineCall& call : calls) {
            EXPECT_EQ(call.group, 6);
            EXPECT_EQ(call.year, c.year);
            EXPECT_EQ(call.rangeFirst, 1);
            EXPECT_EQ(call.rangeLast, 6);
            EXPECT_EQ(call.rangeFirstYear, c.year);
            EXPECT_EQ(call.rangeLastYear, c.year);
            EXPECT_EQ(call.accountName, salary);
        }
        const report::RecentRun& drilled = window->RecentMenu.items[1].run;
        EXPECT_EQ(drilled.group, 6);
        EXPECT_EQ(drilled.words[2], 1);  // settings words 99 to 102, as a Ctrl+1 runs it again
        EXPECT_EQ(drilled.words[3], c.year);
        EXPECT_EQ(drilled.words[4], 6);
        EXPECT_EQ(drilled.words[5], c.year);
        EXPECT_EQ(w[100], 2008);
        EXPECT_EQ(w[102], 2008);
        EXPECT_EQ(w[99], 2);
    }
}

TEST_F(DrillDown, WithoutTheTransactionsEngineTheRunIsRefusedAndTheDialogRestored) {
    runTwelveMonthIncomeStatement();
    report::RegisterEngine(6, {});
    QString text;
    ASSERT_GT(accountRow(text), 0);
    ui->clearShown();
    window->PopUpTransDrillDown(text, 1);
    EXPECT_TRUE(calls.empty());
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, "The Trans by Account reports are not available in this version.");
    EXPECT_EQ(dialog->selectedGroup(), 1);
    EXPECT_EQ(GLOBAL.ICommon[99], 2);
    EXPECT_EQ(report::GetCurrentReportGroup(), 1);  // the statement is still on the window
}

TEST_F(DrillDown, APayeeLineRunsThatPayeesTransactionsAndAnUnknownKindIsReported) {
    runTwelveMonthIncomeStatement();
    std::vector<QString> payees;
    std::vector<int> reports;
    report::RegisterEngine(7, [&](report::RunContext& run) {
        int& jtitle = run.JTITLE;
        int& status = run.status;
        payees.push_back(GLOBAL.sPayName.trimmed());
        reports.push_back(jtitle);
        status = 0;
    });
    report::Grid().setCurrentCell(1, static_cast<int>(report::GetAccountColumn()));
    ui->addAnswers({"No"});
    window->PopUpTransDrillDown("   Meadowlark Grocers", 2);
    ASSERT_FALSE(payees.empty()) << (ui->shown().isEmpty() ? std::string() : ui->shown().first().text.toStdString());
    EXPECT_EQ(payees.front(), "Meadowlark Grocers");
    EXPECT_EQ(GLOBAL.ICommon[0], 1);  // put back after the run
    EXPECT_EQ(dialog->selectedGroup(), 1);
    EXPECT_EQ(dialog->cboRptSel[3]->currentText(), "");

    ui->clearShown();
    calls.clear();
    window->PopUpTransDrillDown("Groceries", 3);
    ASSERT_FALSE(ui->shown().isEmpty());
    EXPECT_EQ(ui->shown()[0].text, "Invalid IAcctpay for Pop Up Trans by Acct or Payee 3");
    EXPECT_TRUE(calls.empty());
}

// The trust on a fiscal year that begins in July (its year 2008 runs from July 2008 to June 2009) and the family's
// last member, so that the run ends in the trust's calendar: a drill-down from the trust's Dividend Income under
// "Sep" of the family's 12 Month Income Statement as of December 2008 reads the months of that column, September
// 2008, which is the trust's period 3 of its year 2008 (2008-2009), not the trust's own third column nor months of
// the as-of month the trust's calendar gives (its period 6).
TEST_F(DrillDown, AMonthColumnOfAMemberOnAJulyYearReadsThatCalendarMonthOfTheMember) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("drill_july"));
        db.setDatabaseName(QDir(folders.home()).filePath(books::kSampleBooksFile));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const char* sql :
             {"UPDATE Entity SET Calendar = 'JulAugSepOctNovDecJanFebMarAprMayJun' || substr(Calendar, 37) WHERE "
              "Entity_Name = 'Tarrow Family Trust'",
              "UPDATE EntityAllocation SET Yr = Yr || '-' || (CAST(Yr AS INTEGER) + 1) WHERE Entity_No = (SELECT "
              "Entity_No FROM Entity WHERE Entity_Name = 'Tarrow Family Trust')",
              "UPDATE EntityFamily SET Entity_Order = 9 WHERE Entity_No = (SELECT Entity_No FROM Entity WHERE "
              "Entity_Name = 'Tarrow Family Trust') AND Family_No = (SELECT Family_No FROM Family WHERE Family_Name = "
              "'Tarrow Family')"})
            ASSERT_TRUE(q.exec(QString::fromLatin1(sql))) << q.lastError().text().toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("drill_july"));
    ASSERT_TRUE(dialog->ChooseFamilyOrEntity(1, "Tarrow Family"));
    auto& w = GLOBAL.ICommon;
    w[107] = 12;
    w[108] = w[109] = 2008;
    dialog->SetGroup(1);
    const auto found = dialog->lstRepSel->findItems("12 Month Income Statement", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    dialog->lstRepSel->setCurrentItem(found.first());
    ui->clearShown();
    dialog->cmdRptSel_Click(12);
    ASSERT_EQ(GLOBAL.JTITLE, 8);
    const long a = report::GetAccountColumn();
    long row = -1;
    QString member;
    for (long r = 1; r < report::Grid().rows() && row < 0; ++r) {
        if (!report::GetCellText(r, 1).trimmed().isEmpty()) member = report::GetCellText(r, 1).trimmed();
        if (member == QLatin1String("TFT") && report::GetCellText(r, a).trimmed() == QLatin1String("Dividend Income"))
            row = r;
    }
    ASSERT_GT(row, 0) << "no Dividend Income line of the trust";
    EXPECT_EQ(report::Grid().text(0, int(a + 9)).trimmed(), "Sep");
    report::Grid().setCurrentCell(int(row), int(a + 9));
    calls.clear();
    window->TransDrillDownCommand(1);
    const auto trust = std::find_if(calls.begin(), calls.end(), [](const EngineCall& c) { return c.entity == 2; });
    ASSERT_NE(trust, calls.end()) << (ui->shown().isEmpty() ? std::string() : ui->shown().first().text.toStdString());
    EXPECT_EQ(trust->year, 2008);  // its year 2008-2009
    EXPECT_EQ(trust->rangeFirst, 3);
    EXPECT_EQ(trust->rangeLast, 3);
    EXPECT_EQ(trust->rangeFirstYear, 2008);
    EXPECT_EQ(trust->rangeLastYear, 2008);
    EXPECT_EQ(trust->accountName, "Dividend Income");
    EXPECT_EQ(w[107], 12);
}

// Marketable Securities Analysis writes each holding in two lines, the second holding its price and symbol
// ("26.90 PLMR") under the first's name ("Palmer Foods 300"). The second line's figures drill down to the
// holding's account, as the first line's do, whether the figure or the symbol is clicked.
TEST_F(DrillDown, TheSecondLineOfAHoldingInTwoLinesDrillsToItsAccount) {
    auto& w = GLOBAL.ICommon;
    // The symbol (0) or the last figure (1) of the second line, each drilled from the report run afresh.
    for (const int clicked : {0, 1}) {
        SCOPED_TRACE(clicked);
        w[107] = 12;
        w[108] = w[109] = 2008;
        dialog->SetGroup(4);
        const auto found = dialog->lstRepSel->findItems("Marketable Securities Analysis", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        dialog->lstRepSel->setCurrentItem(found.first());
        dialog->cmdRptSel_Click(12);
        ASSERT_EQ(GLOBAL.IReportMenu, 4);
        ASSERT_EQ(GLOBAL.JTITLE, 2);
        QString text;
        const long row = accountRow(text, QStringLiteral("Palmer Foods"));
        ASSERT_GT(row, 0) << "no Palmer Foods line in the report";
        const long a = report::GetAccountColumn();
        EXPECT_EQ(report::GetCellText(row + 1, a).trimmed(), "PLMR");  // the symbol under the name
        calls.clear();
        ui->clearShown();
        report::Grid().setCurrentCell(static_cast<int>(row + 1), clicked == 0 ? int(a) : report::Grid().cols() - 1);
        window->TransDrillDownCommand(1);
        ASSERT_EQ(calls.size(), 1u) << (ui->shown().isEmpty() ? std::string() : ui->shown().first().text.toStdString());
        EXPECT_EQ(calls[0].accountName, "Palmer Foods");
        EXPECT_EQ(calls[0].account, 42);
    }
}
