// Transactions by Account for a family on the sample books, with the real engines: the drill-down from each member's
// line of the family's 12 Month Balance Sheet lists that member's own account, and its ending balance weighed by the
// member's share is the figure clicked; from a month of the 12 Month Cash-Flow Report, a member on a July year lists
// its lines of that calendar month; a register chosen by name or by number gives the same members and heading from
// the window's Screen as from the report runner; the journal-account box of the transaction entries lists every
// member's journal accounts, and the one chosen runs in the members holding it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QProcess>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTimer>

#include <cmath>

#include "app/AccountClasses.h"
#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/Startup.h"
#include "generator/ProgramFolder.h"
#include "pickers/AccountLookup.h"
#include "pickers/ui/PickListWindows.h"
#include "platform/ReportGrid.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/ReportRun.h"
#include "report/ui/ReportSelectionDialog.h"
#include "report/ui/ReportWindow.h"
#include "support/ScriptedUi.h"
#include "support/SecondFamily.h"
#include "support/TempFolders.h"

namespace {

const QString kFamily = QStringLiteral("Tarrow Family");

class FamilyAccounts : public testing::Test {
protected:
    void SetUp() override {
        books::SetUpProgramFolder(folders.home(), folders.windows(), true);
        InitCommonArea();
        report::run::SetLastLoadedEntity(0);
        GLOBAL.sTitle = QStringLiteral("Orbisk");
        app::startup::LoadDateRangeSettings();
        report::RegisterBuiltInEngines();
        window = ReportWindow::create();
        dialog = ReportSelectionDialog::load();
        ASSERT_TRUE(dialog->ChooseFamilyOrEntity(1, kFamily));
    }
    void TearDown() override {
        ReportSelectionDialog::unload();
        delete window;
        for (int g = 1; g <= 12; ++g) {
            report::RegisterEngine(g, {});
            report::RegisterReportNames(g, {});
        }
    }
    void chooseLine(int group, const QString& line) {
        dialog->SetGroup(group);
        const auto found = dialog->lstRepSel->findItems(line, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << line.toStdString();
        dialog->lstRepSel->setCurrentItem(found.first());
        dialog->SetBoxesForReport();
    }
    // The transaction reports' period, January to December 2008, without a date range of days.
    static void TransactionsOf2008() {
        auto& w = GLOBAL.ICommon;
        w[99] = 1;
        w[100] = 2008;
        w[101] = 12;
        w[102] = 2008;
        w[80] = w[81] = 0;
    }
    // Texts of the boxes shown since the last call.
    QStringList boxes() {
        QStringList out;
        for (const auto& box : ui->shown()) out << box.text;
        ui->clearShown();
        return out;
    }
    // The member labels the grid's entity column holds, each once.
    static QStringList members() {
        QStringList out;
        for (int r = 1; r < report::Grid().rows(); ++r) {
            const QString label = report::Grid().text(r, 1).trimmed();
            if (!label.isEmpty() && !out.contains(label)) out << label;
        }
        return out;
    }

    TempFolders folders;
    ScopedScriptedUi ui;
    ReportWindow* window = nullptr;
    ReportSelectionDialog* dialog = nullptr;
};

double Amount(const QString& text) {
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    return t.toDouble();
}

// The register on the grid as its user reads it: the last amount of the Beginning Balance and Ending Balance rows and
// the dates of the lines between them (dateColumn stays -1 where the grid has no Date column).
struct RegisterShown {
    int dateColumn = -1;
    double beginning = NAN, ending = NAN;
    QStringList dates;
};
RegisterShown ReadRegister() {
    RegisterShown shown;
    const long payee = report::GetPayeeColumn();
    for (int col = 1; col < report::Grid().cols(); ++col)
        if (report::Grid().text(0, col).trimmed() == QLatin1String("Date")) shown.dateColumn = col;
    if (shown.dateColumn < 0) return shown;
    for (long r = 1; r < report::Grid().rows(); ++r) {
        const QString text = report::GetCellText(r, payee).trimmed();
        const QString date = report::GetCellText(r, shown.dateColumn).trimmed();
        double last = NAN;
        for (int col = int(payee) + 1; col < report::Grid().cols(); ++col)
            if (!report::GetCellText(r, col).trimmed().isEmpty()) last = Amount(report::GetCellText(r, col));
        if (text == QLatin1String("Beginning Balance"))
            shown.beginning = last;
        else if (text == QLatin1String("Ending Balance"))
            shown.ending = last;
        else if (!date.isEmpty())
            shown.dates << date;
    }
    return shown;
}


}  // namespace

// The family's 12 Month Balance Sheet as of December 2008, and a drill-down from December of each member's checking
// account. The member's own register of January to December 2008 comes up (no other member's line), and its ending
// balance at the member's December share is the figure clicked. Worked by hand from the sample books (the
// transactions of account 2 of each member, tests/engines/account_transactions/golden/6-8-family-account-2.csv):
//   household First Harbor Checking: ending 64,193.65 at 100 %          = 64,193.65 -> "64,194";
//   trust Trust Checking - Ledgeport Bank: 12,775.00 + 3,000.00 - 2,650.00 = 13,125.00 at 75 % (July 2008 on)
//                                                                       =  9,843.75 -> "9,844";
//   woodworks Business Checking - Ledgeport Bank: ending E at 40 % (April 2007 on) -> the figure clicked.
// Before, the trust's and the woodworks' names were looked up in the household and "not found".
TEST_F(FamilyAccounts, ADrillDownFromEachMembersLineListsThatMembersOwnAccount) {
    struct Case {
        const char* label;
        const char* member;
        const char* account;
        double share;
    };
    const Case cases[] = {{"TARROW", "Hollis & Mae Tarrow", "First Harbor Checking", 1.0},
                          {"TFT", "Tarrow Family Trust", "Trust Checking - Ledgeport Bank", 0.75},
                          {"WOOD", "Tarrow Woodworks LLC", "Business Checking - Ledgeport Bank", 0.40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto& w = GLOBAL.ICommon;
        w[107] = 12;
        w[108] = w[109] = 2008;
        chooseLine(2, QStringLiteral("12 Month Balance Sheet"));
        dialog->cmdRptSel_Click(12);
        boxes();
        ASSERT_EQ(GLOBAL.JTITLE, 8);
        const long a = report::GetAccountColumn();
        long row = -1;
        for (long r = 1; r < report::Grid().rows() && row < 0; ++r)
            if (report::GetCellText(r, 1).trimmed() == c.label && report::GetCellText(r, a).trimmed() == c.account)
                row = r;
        ASSERT_GT(row, 0) << "no line of " << c.account;
        const int december = int(a + 13);  // the beginning column, then January to December
        const QString figure = report::GetCellText(row, december).trimmed();
        ASSERT_FALSE(figure.isEmpty());
        report::Grid().setCurrentCell(int(row), december);

        window->TransDrillDownCommand(1);
        const QStringList shown = boxes();
        ASSERT_EQ(GLOBAL.IReportMenu, 6) << shown.join("\n").toStdString();
        ASSERT_EQ(GLOBAL.JTITLE, 8);
        // The member's own register: its account, and no line of another member's.
        double ending = NAN;
        QStringList accounts;
        const long payee = report::GetPayeeColumn();
        for (long r = 1; r < report::Grid().rows(); ++r) {
            const QString text = report::GetCellText(r, payee).trimmed();
            for (const Case& any : cases)
                if (text == QString::fromUtf8(any.account) + QStringLiteral(" (2)") && !accounts.contains(text))
                    accounts << text;
            if (text == QStringLiteral("Ending Balance"))
                for (int col = int(payee) + 1; col < report::Grid().cols(); ++col)
                    if (!report::GetCellText(r, col).trimmed().isEmpty()) ending = Amount(report::GetCellText(r, col));
        }
        EXPECT_EQ(accounts, QStringList({QString::fromUtf8(c.account) + QStringLiteral(" (2)")}));
        ASSERT_FALSE(std::isnan(ending));
        EXPECT_EQ(std::round(ending * c.share), Amount(figure)) << ending;
        // A member counted at less than its whole says so: its lines are its own.
        if (c.share < 1.0) {
            ASSERT_EQ(shown.size(), 1) << shown.join("\n").toStdString();
            EXPECT_TRUE(shown[0].startsWith(QStringLiteral("\"%1\" counts in the figures of the family \"Tarrow "
                                                           "Family\" at its ownership share (%2 % in December 2008)")
                                                .arg(c.member)
                                                .arg(c.share * 100)))
                << shown[0].toStdString();
        } else {
            EXPECT_TRUE(shown.isEmpty()) << shown.join("\n").toStdString();
        }
        // The dialog shows the family again.
        EXPECT_TRUE(dialog->optEntityFamily[1]->isChecked());
        EXPECT_EQ(dialog->cboEntityFamily[1]->currentText(), kFamily);
        EXPECT_EQ(dialog->selectedGroup(), 2);
        EXPECT_EQ(w[107], 12);
    }
}

// One rule from the window's Screen and from the runner: a name lists every member holding an account of that name,
// a number each member's account of that number; the page heading says which, and a member left out is named after
// the run. Dividend Income is the household's account 12 and the trust's 11; the woodworks hold none. Every member
// holds an account 2. Before, the window listed the household's Dividend Income alone under "Account 11 of Each
// Member", and took the number 2 for the name of the household's account 2.
TEST_F(FamilyAccounts, ANameOrANumberGivesTheSameMembersAndHeadingOnScreenAsFromTheRunner) {
    struct Case {
        const char* account;
        QString heading;
        QStringList members;
        QString leftOut;  // the notice's text, or empty
    };
    const Case cases[] = {
        {"Dividend Income", "Dividend Income of Each Member", {"TARROW", "TFT"},
         "\"Tarrow Woodworks LLC\" holds no account \"Dividend Income\": the family's transactions leave it out."},
        {"2", "Account 2 of Each Member", {"TARROW", "TFT", "WOOD"}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        // The window.
        chooseLine(6, QStringLiteral("Transactions by Account"));
        TransactionsOf2008();
        dialog->cboRptSel[2]->setEditText(QString::fromUtf8(c.account));
        dialog->cmdRptSel_Click(12);
        const QStringList shown = boxes();
        ASSERT_EQ(GLOBAL.IReportMenu, 6) << shown.join("\n").toStdString();
        EXPECT_EQ(GLOBAL.Rpt.HeadingParts.value(20).trimmed(), c.heading);
        EXPECT_EQ(members(), c.members);
        EXPECT_EQ(shown.join("\n").contains(c.leftOut), true) << shown.join("\n").toStdString();
        if (c.leftOut.isEmpty()) {
            EXPECT_TRUE(shown.isEmpty()) << shown.join("\n").toStdString();
        }

        // The runner.
        QProcess runner;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ORBISK_WINDIR", folders.windows());
        runner.setProcessEnvironment(env);
        runner.start(ORBISK_REPORT_RUNNER, {"--home", folders.home(), "--family", kFamily, "--group", "6", "--report",
                                            "8", "--period", "1,2008,12,2008", "--heading", "--account",
                                            QString::fromUtf8(c.account)});
        ASSERT_TRUE(runner.waitForFinished(60000));
        const QString log = QString::fromUtf8(runner.readAllStandardError());
        EXPECT_EQ(runner.exitCode(), 0) << log.toStdString();
        const QStringList lines = QString::fromUtf8(runner.readAllStandardOutput()).split('\n');
        EXPECT_EQ(lines.value(3), c.heading);
        QStringList listed;
        for (const QString& line : lines.mid(lines.indexOf(QString()) + 2)) {
            const QString label = line.section(',', 0, 0);
            if (!label.isEmpty() && !listed.contains(label)) listed << label;
        }
        EXPECT_EQ(listed, c.members);
        EXPECT_EQ(log.contains(c.leftOut), true) << log.toStdString();
    }
}

// The trust's books moved onto a fiscal year that begins in July (tests/support/SecondFamily.h), its share 50 % in
// 2007-2008 and 75 % in 2008-2009, in the family's 12 Month Cash-Flow Report as of December 2008: a drill-down from a
// month column of a trust's line lists the trust's own transactions of that calendar month (from its year holding
// it), and they add, at the month's share, to the figure clicked. By hand, from the trust's sample books:
//   "Mar", Dividend Income: 20 Mar 2008 (its period 9 of 2007-2008), 300.00 x 50 % = 150;
//   "Sep", Dividend Income: 20 Sep 2008 (its period 3 of 2008-2009), 250.00 x 75 % = 187.50 -> 188;
//   "Oct", Tax Preparation: October 2008 (its period 4 of 2008-2009), 450.00 x 75 % = 337.50 -> 338.
// Before, the cash flow put the trust's own periods under the run's months ("Mar" held its September, 188), while the
// drill-down listed the calendar month.
TEST_F(FamilyAccounts, ADrillDownFromACashFlowMonthOfAMemberOnAJulyYearListsThatMonthsLines) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("drill_cash_flow"));
        db.setDatabaseName(QDir(folders.home()).filePath(books::kSampleBooksFile));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        QStringList sql = test_support::MoveToJulyYearSql(QStringLiteral("Tarrow Family Trust"));
        sql << QStringLiteral("UPDATE EntityAllocation SET Allocation = 75 WHERE Yr = '2008-2009' AND Entity_No = "
                              "(SELECT Entity_No FROM Entity WHERE Entity_Name = 'Tarrow Family Trust')");
        for (const QString& statement : sql) ASSERT_TRUE(q.exec(statement)) << q.lastError().text().toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("drill_cash_flow"));
    struct Case {
        const char* month;
        const char* account;
        const char* figure;
        double share;
        const char* shareText;
    };
    const Case cases[] = {{"Mar", "Dividend Income", "150", 0.5, "50 % in March 2008"},
                          {"Sep", "Dividend Income", "188", 0.75, "75 % in September 2008"},
                          {"Oct", "Tax Preparation", "338", 0.75, "75 % in October 2008"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.month, c.account).toStdString());
        auto& w = GLOBAL.ICommon;
        w[107] = 12;
        w[108] = w[109] = 2008;
        chooseLine(1, QStringLiteral("12 Month Cash-Flow Report"));
        dialog->cmdRptSel_Click(12);
        EXPECT_TRUE(boxes().isEmpty());
        ASSERT_EQ(GLOBAL.JTITLE, 27);
        const long a = report::GetAccountColumn();
        long row = -1;
        QString member;
        for (long r = 1; r < report::Grid().rows() && row < 0; ++r) {
            if (!report::GetCellText(r, 1).trimmed().isEmpty()) member = report::GetCellText(r, 1).trimmed();
            if (member == QLatin1String("TFT") && report::GetCellText(r, a).trimmed() == c.account) row = r;
        }
        ASSERT_GT(row, 0) << "no line of the trust's " << c.account;
        int column = -1;
        for (int col = int(a) + 1; col < report::Grid().cols() && column < 0; ++col)
            if (report::Grid().text(0, col).trimmed() == c.month) column = col;
        ASSERT_GT(column, 0);
        EXPECT_EQ(report::GetCellText(row, column).trimmed().toStdString(), c.figure);
        report::Grid().setCurrentCell(int(row), column);

        window->TransDrillDownCommand(1);
        const QStringList shown = boxes();
        ASSERT_EQ(GLOBAL.IReportMenu, 6) << shown.join("\n").toStdString();
        ASSERT_EQ(shown.size(), 1) << shown.join("\n").toStdString();
        EXPECT_TRUE(shown[0].contains(QStringLiteral("at its ownership share (%1)").arg(c.shareText)))
            << shown[0].toStdString();
        // The register of the month: its lines dated in it, its ending less its beginning the month's amount.
        const RegisterShown reg = ReadRegister();
        ASSERT_GT(reg.dateColumn, 0);
        for (const QString& date : reg.dates)
            EXPECT_TRUE(date.startsWith(QLatin1String(c.month)) && date.endsWith(QLatin1String(" 08")))
                << date.toStdString();
        EXPECT_EQ(reg.dates.size(), 1);
        ASSERT_FALSE(std::isnan(reg.beginning) || std::isnan(reg.ending));
        EXPECT_EQ(std::round(std::fabs(reg.ending - reg.beginning) * c.share), Amount(c.figure))
            << reg.ending - reg.beginning;
        EXPECT_EQ(w[107], 12);
    }
}

// The trust on its July year (tests/support/SecondFamily.h), 50 % in its year 2007-2008, in the family's Income
// Statement as of June 2008: its year to date is the run's, January to June 2008 (the second half of its own year
// 2007-2008), and a drill-down from its Dividend Income to date lists those months, adding to the figure at the share.
// By hand (the sample's dates six months on): 20 March 2008 300 + 20 June 2008 250 = 550 x 50 % = 275. Before, the
// figure was the trust's own year to date from July 2007 (1,100 x 50 % = 550) and the drill listed its four dates.
TEST_F(FamilyAccounts, ADrillDownFromTheYearToDateOfAMemberOnAJulyYearListsTheRunsMonths) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("drill_year_to_date"));
        db.setDatabaseName(QDir(folders.home()).filePath(books::kSampleBooksFile));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString& statement : test_support::MoveToJulyYearSql(QStringLiteral("Tarrow Family Trust")))
            ASSERT_TRUE(q.exec(statement)) << q.lastError().text().toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("drill_year_to_date"));
    auto& w = GLOBAL.ICommon;
    w[107] = 6;
    w[108] = w[109] = 2008;
    chooseLine(1, QStringLiteral("Income Statement"));
    dialog->cmdRptSel_Click(12);
    boxes();
    ASSERT_EQ(GLOBAL.JTITLE, 4);
    const long a = report::GetAccountColumn();
    long row = -1;
    QString member;
    for (long r = 1; r < report::Grid().rows() && row < 0; ++r) {
        if (!report::GetCellText(r, 1).trimmed().isEmpty()) member = report::GetCellText(r, 1).trimmed();
        if (member == QLatin1String("TFT") && report::GetCellText(r, a).trimmed() == QLatin1String("Dividend Income"))
            row = r;
    }
    ASSERT_GT(row, 0) << "no line of the trust's Dividend Income";
    // The year to date.
    int column = -1;
    for (int col = int(a) + 1; col < report::Grid().cols() && column < 0; ++col)
        if (report::GetCellText(row, col).trimmed() == QLatin1String("275")) column = col;
    ASSERT_GT(column, 0) << "no figure 275 on the trust's line";
    report::Grid().setCurrentCell(int(row), column);

    window->TransDrillDownCommand(1);
    const QStringList shown = boxes();
    ASSERT_EQ(GLOBAL.IReportMenu, 6) << shown.join("\n").toStdString();
    EXPECT_EQ(shown.join("\n").contains(QStringLiteral("at its ownership share (50 %")), true)
        << shown.join("\n").toStdString();
    const RegisterShown reg = ReadRegister();
    ASSERT_GT(reg.dateColumn, 0);
    EXPECT_EQ(reg.dates.join(u',').toStdString(), "Mar 20 08,Jun 20 08");
    ASSERT_FALSE(std::isnan(reg.beginning) || std::isnan(reg.ending));
    EXPECT_EQ(std::round(std::fabs(reg.ending - reg.beginning) * 0.5), 275) << reg.ending - reg.beginning;
}

// The Account box of the family's register opens the list of every member's accounts (the household, the family's
// first member, is the entity the window has loaded): one line a name, whichever members hold it, so Dividend Income
// (the household's 12, the trust's 11) is one line, and the accounts only the trust or only the woodworks hold are
// there. One chosen from the list runs the register of the members holding it. By hand, from the sample books, 2008:
//   Trustee Fees, the trust's alone: 150.00 each quarter, 4 lines, 600.00;
//   Shop Rent, the woodworks' alone (the household's account 21 is another): 1,300.00 each month, 12 lines, 15,600.00.
// Before, the list held the household's accounts alone: neither could be chosen.
TEST_F(FamilyAccounts, TheAccountListOfTheFamilyHoldsEveryMembersAccountsAndRunsTheOneChosen) {
    pickers::InstallPickListWindows();
    const auto uninstall = qScopeGuard([] { pickers::SetAccountListWindow({}); });
    struct Case {
        const char* account;
        const char* member;
        int lines;
        double total;
    };
    const Case cases[] = {{"Trustee Fees", "TFT", 4, 600.0}, {"Shop Rent", "WOOD", 12, 15600.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        chooseLine(6, QStringLiteral("Transactions by Account"));
        TransactionsOf2008();
        dialog->cboRptSel[2]->setEditText(QString());
        QStringList names;
        bool shown = false;
        WhenWindow(QStringLiteral("frmActList"), [&](QWidget* list) {
            shown = true;
            auto* grid = list->findChild<QTableWidget*>(QStringLiteral("flexActList"));
            for (int r = 0; r < grid->rowCount(); ++r) {
                names << grid->item(r, 0)->text();
                if (grid->item(r, 0)->text() == QLatin1String(c.account)) grid->setCurrentCell(r, 0);
            }
            list->findChild<QAbstractButton*>(QStringLiteral("cmdListBox1"))->click();
        });
        dialog->OpenSelectionList(2);
        ASSERT_TRUE(shown);
        for (const char* name : {"Dividend Income", "First Harbor Checking", "Trust Checking - Ledgeport Bank",
                                 "Trustee Fees", "Business Checking - Ledgeport Bank", "Shop Rent"})
            EXPECT_EQ(names.count(QString::fromUtf8(name)), 1) << name;
        EXPECT_EQ(dialog->cboRptSel[2]->currentText().toStdString(), c.account);

        dialog->cmdRptSel_Click(12);
        const QStringList shownBoxes = boxes();
        ASSERT_EQ(GLOBAL.IReportMenu, 6) << shownBoxes.join("\n").toStdString();
        EXPECT_EQ(members(), QStringList({QString::fromUtf8(c.member)}));
        // The member's lines of the year, adding to the year's total.
        const RegisterShown reg = ReadRegister();
        ASSERT_GT(reg.dateColumn, 0);
        EXPECT_EQ(reg.dates.size(), c.lines);
        ASSERT_FALSE(std::isnan(reg.beginning) || std::isnan(reg.ending));
        EXPECT_EQ(std::round(std::fabs(reg.ending - reg.beginning) * 100), std::round(c.total * 100))
            << reg.ending - reg.beginning;
    }
}

// The beginning of a name typed into the family's Account box is completed from every member's accounts: the one
// name that begins with it is taken, and when several do the family's list opens at the first of them. "trustee f"
// is only the trust's Trustee Fees; "Shop" the woodworks' Shop Equipment and Shop Rent. Before, a beginning was
// looked for among the household's accounts alone: "not found".
TEST_F(FamilyAccounts, TheBeginningOfANameTypedIsCompletedFromEveryMembersAccounts) {
    pickers::InstallPickListWindows();
    const auto uninstall = qScopeGuard([] { pickers::SetAccountListWindow({}); });
    struct Case {
        const char* typed;
        const char* listStartsAt;  // "" when no list opens
        const char* account;
        const char* member;
    };
    const Case cases[] = {{"trustee f", "", "Trustee Fees", "TFT"},
                          {"Shop", "Shop Equipment", "Shop Rent", "WOOD"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        chooseLine(6, QStringLiteral("Transactions by Account"));
        TransactionsOf2008();
        dialog->cboRptSel[2]->setEditText(QString::fromUtf8(c.typed));
        QString startedAt;
        if (*c.listStartsAt)
            WhenWindow(QStringLiteral("frmActList"), [&](QWidget* list) {
                auto* grid = list->findChild<QTableWidget*>(QStringLiteral("flexActList"));
                startedAt = grid->item(grid->currentRow(), 0)->text();
                for (int r = 0; r < grid->rowCount(); ++r)
                    if (grid->item(r, 0)->text() == QLatin1String(c.account)) grid->setCurrentCell(r, 0);
                list->findChild<QAbstractButton*>(QStringLiteral("cmdListBox1"))->click();
            });
        dialog->cmdRptSel_Click(12);
        const QStringList shown = boxes();
        ASSERT_EQ(GLOBAL.IReportMenu, 6) << shown.join("\n").toStdString();
        EXPECT_EQ(startedAt.toStdString(), c.listStartsAt);
        EXPECT_EQ(dialog->cboRptSel[2]->currentText().toStdString(), c.account);
        EXPECT_EQ(members(), QStringList({QString::fromUtf8(c.member)}));
        EXPECT_EQ(GLOBAL.Rpt.HeadingParts.value(20).trimmed().startsWith(QLatin1String(c.account)), true)
            << GLOBAL.Rpt.HeadingParts.value(20).toStdString();
    }
}

// The journal-account box of the family's transaction entries lists the journal accounts of every member, one line a
// number, naming the member's account of that number in each member that holds it among the kind's accounts; the run
// of the one chosen lists the entries of those members alone and names the others after the run. By hand, from the
// sample books, 2008:
//   Accounts Receivable (3), the woodworks' alone: the invoices of the 8th, 2006's amounts + 10 %: 4,620 + 5,610 +
//     4,290 + 6,820 + 6,380 + 5,170 + 5,830 + 6,710 + 5,390 + 6,160 + 7,480 + 8,140 = 72,600.00 in 12 items, from
//     December 2007's 7,770.00 (paid on the 5th of each next month: 7,770 + 72,600 - 8,140 = 72,230.00 out) to
//     8,140.00. The household's account 3 is its Harbor Savings, the trust's its brokerage cash: neither is left in.
//   Account 3 of the savings kind: the household's Harbor Savings (120) and the trust's brokerage cash (125), not
//     the woodworks' receivable. The trust: 900.00 coupons on 1 February and 1 August, 250.00 dividends on 20 March
//     and 20 June, the fund lot sold on 15 September for 34,800.00: 37,100.00 in 5 items; 1,500.00 to checking on 3
//     January and 3 July: 3,000.00 in 2. The household: 12 month-end interest deposits, and 1,500.00 moved in from
//     checking on each 15th: 18,000.00.
// Before, the box listed the household's accounts alone (the receivable "No accounts in Accounts Receivable"), and a
// number ran in every member holding any account of that number.
TEST_F(FamilyAccounts, TheJournalAccountBoxOfTheFamilyListsEveryMembersJournalAccountsAndRunsTheOneChosen) {
    struct Case {
        int kind;
        QStringList lines;  // the box's lines before its "All ..." line
        int chosen;         // the line run, or -1
        QStringList members;
        QStringList rows;  // rows of the grid, its cells' texts (amounts unformatted) trimmed and joined by "|"
        QString leftOut;
    };
    const Case cases[] = {
        {1, {"First Harbor Checking / Trust Checking - Ledgeport Bank / Business Checking - Ledgeport Bank (2)"}, -1,
         {}, {}, {}},
        {3, {"Harbor Visa (6)", "Business Line of Credit (5)"}, -1, {}, {}, {}},
        {7, {"Accounts Receivable (3)"}, 0, {"WOOD"},
         {"WOOD|||Accounts Receivable (3)||||", "WOOD||Jan  1 08|Beginning Balance||||7770",
          "WOOD|Dr|Dec  8 08|Greywell Design Group/Furniture client  (3)|C|8140||80370",
          "WOOD|||Total Debits: 12 Items||72600||", "WOOD|||Changes in Account Balances/Transfers|||72230|",
          "WOOD||Dec 31 08|Ending Balance||||8140"},
         "\"Hollis & Mae Tarrow\" holds no account 3 of the journal kind \"Accounts Receivable\": the family's entries "
         "leave it out.\r\n\"Tarrow Family Trust\" holds no account 3 of the journal kind \"Accounts Receivable\": the "
         "family's entries leave it out."},
        {2, {"Harbor Savings / Trust Brokerage Cash (3)", "Brenner Brokerage Cash (4)"}, 0, {"TARROW", "TFT"},
         {"TARROW|||Harbor Savings (3)||||", "TARROW|||Changes in Account Balances/Transfers||18000||",
          "TFT|||Trust Brokerage Cash (3)||||", "TFT|||Total Debits: 5 Items||37100||",
          "TFT|||Total Credits: 2 Items|||3000|", "TFT||Dec 31 08|Ending Balance||||42740"},
         "\"Tarrow Woodworks LLC\" holds no account 3 of the journal kind \"Savings/Money Market\": the family's entries "
         "leave it out."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        chooseLine(5, QStringLiteral("Transactions Register"));
        dialog->cboRptSel[1]->setCurrentIndex(c.kind - 1);
        dialog->FillJournalAccountBox();
        QStringList lines;
        for (int i = 0; i < dialog->cboRptSel[4]->count(); ++i) lines << dialog->cboRptSel[4]->itemText(i);
        EXPECT_EQ(lines.join(u'\n').toStdString(),
                  (c.lines + QStringList{app::AllJnlAccountsCaption(c.kind)}).join(u'\n').toStdString());
        EXPECT_TRUE(boxes().isEmpty());
        if (c.chosen < 0) continue;
        dialog->cboRptSel[4]->setCurrentIndex(c.chosen);
        TransactionsOf2008();
        dialog->cmdRptSel_Click(12);
        const QStringList shown = boxes();
        ASSERT_EQ(GLOBAL.IReportMenu, 5) << shown.join("\n").toStdString();
        EXPECT_EQ(members().join(u',').toStdString(), c.members.join(u',').toStdString());
        QStringList rows;
        for (int r = 1; r < report::Grid().rows(); ++r) {
            QStringList cells;
            for (int col = 1; col < report::Grid().cols(); ++col) cells << report::Grid().text(r, col).trimmed();
            rows << cells.join(u'|');
        }
        for (const QString& row : c.rows) EXPECT_TRUE(rows.contains(row)) << row.toStdString() << "\n"
                                                                          << rows.join("\n").toStdString();
        EXPECT_EQ(shown.join("\n").toStdString(), c.leftOut.toStdString());
    }
}

// The box holds the accounts of the family or entity chosen: one chosen after the box was filled fills it again, the
// account chosen kept. Before, the household's list stayed in the box when the family was chosen.
TEST_F(FamilyAccounts, TheJournalAccountBoxFollowsTheFamilyOrEntityChosen) {
    ASSERT_TRUE(dialog->ChooseFamilyOrEntity(2, QStringLiteral("Hollis & Mae Tarrow")));
    chooseLine(5, QStringLiteral("Transactions Register"));
    dialog->cboRptSel[1]->setCurrentIndex(1);
    dialog->FillJournalAccountBox();
    dialog->cboRptSel[4]->setCurrentIndex(1);
    EXPECT_EQ(dialog->cboRptSel[4]->currentText(), QStringLiteral("Brenner Brokerage Cash (4)"));
    ASSERT_TRUE(dialog->ChooseFamilyOrEntity(1, kFamily));
    QStringList lines;
    for (int i = 0; i < dialog->cboRptSel[4]->count(); ++i) lines << dialog->cboRptSel[4]->itemText(i);
    EXPECT_EQ(lines.join(u'\n').toStdString(), "Harbor Savings / Trust Brokerage Cash (3)\nBrenner Brokerage Cash (4)\n"
                                               "All Savings/Money Market Accounts");
    EXPECT_EQ(dialog->cboRptSel[4]->currentText(), QStringLiteral("Brenner Brokerage Cash (4)"));
    EXPECT_EQ(dialog->JournalAccountNumbers, std::vector<long>({3, 4}));
    EXPECT_TRUE(boxes().isEmpty());
}

// The report runner takes a family's journal account as the box offers it: the woodworks' receivable (3) lists the
// woodworks alone and names the others, as from the window; a number that no member holds among the kind's accounts
// (every member's account 2 is a checking account) is refused with the accounts the members hold of the kind. Before,
// the receivable listed every member's account 3, and account 2 ran to an empty report.
TEST_F(FamilyAccounts, TheRunnerTakesAFamilysJournalAccountAsTheBoxOffersIt) {
    struct Case {
        const char* kind;
        const char* account;
        int exitCode;
        QStringList members;
        QString log;  // a line the log holds
    };
    const Case cases[] = {
        {"7", "3", 0, {"WOOD"},
         "[box] \"Hollis & Mae Tarrow\" holds no account 3 of the journal kind \"Accounts Receivable\": the family's "
         "entries leave it out. | \"Tarrow Family Trust\" holds no account 3 of the journal kind \"Accounts "
         "Receivable\": the family's entries leave it out."},
        {"3", "2", 2, {},
         "Unknown journal account \"2\" (the members of the family \"Tarrow Family\" have: \"Business Line of Credit "
         "(5)\", \"Harbor Visa (6)\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        QProcess runner;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ORBISK_WINDIR", folders.windows());
        runner.setProcessEnvironment(env);
        runner.start(ORBISK_REPORT_RUNNER, {"--home", folders.home(), "--family", kFamily, "--group", "5", "--report",
                                            "1", "--period", "1,2008,12,2008", "--journal-kind", c.kind,
                                            "--journal-account", c.account});
        ASSERT_TRUE(runner.waitForFinished(60000));
        const QString log = QString::fromUtf8(runner.readAllStandardError());
        EXPECT_EQ(runner.exitCode(), c.exitCode) << log.toStdString();
        EXPECT_TRUE(log.contains(c.log)) << log.toStdString();
        QStringList listed;
        for (const QString& line : QString::fromUtf8(runner.readAllStandardOutput()).split('\n').mid(1)) {
            const QString label = line.section(',', 0, 0);
            if (!label.isEmpty() && !listed.contains(label)) listed << label;
        }
        EXPECT_EQ(listed.join(u',').toStdString(), c.members.join(u',').toStdString());
    }
}
