// One path: every report of every group, for an entity and for the family, run from the selection window's Screen
// button (offscreen, the scripted UI answering its boxes) and from the report runner on the same choices, gives the
// same report: the same heading and cells, the same boxes, complete or not alike. Both run in this process: the
// window's runs of the group first, then the runner's (a runner run starts the program's state afresh). The clock is
// fixed in May, so that the window's period (today's month) is no default of either side.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextStream>

#include <algorithm>
#include <tuple>
#include <vector>

#include "ReportRunner.h"
#include "RunnerNames.h"
#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "engines/investments/Investments.h"
#include "generator/BookDatabase.h"
#include "generator/ProgramFolder.h"
#include "report/ReportEngines.h"
#include "report/ReportLists.h"
#include "report/ReportRun.h"
#include "report/ui/ReportSelectionDialog.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

namespace {

struct Owner {
    bool family;
    const char* name;
};
const Owner kOwners[] = {{false, "Hollis & Mae Tarrow"}, {true, "Tarrow Family"}};

// The choices both sides are given: December 2008 (groups 1 to 4, 11), the year 2008 by months (5 to 7, 10), the
// year 2008 (8, 9, 12); the household's checking account, a payee, a payor and a payee who is both; the IRA's
// qualifier for the return reports; every symbol for the symbol report.
constexpr int kMonth = 12, kYear = 2008;
const QString kAccount = QStringLiteral("First Harbor Checking");
const QString kPayees[] = {QStringLiteral("Harbor Visa"), QStringLiteral("Crane & Hollow Engineering"),
                           QStringLiteral("Brenner Securities")};
const QString kQualifier = QStringLiteral("IRA");
const QString kSymbols = QStringLiteral("*");

// What a run showed: complete or not, the heading and the grid as the runner writes them, the boxes as its log
// names them.
struct Shown {
    bool complete = false;
    QString csv;
    QStringList boxes;
};

// The first line where the runner's text and the window's differ, both shown; empty when they are the same.
std::string FirstDifference(const QString& runner, const QString& screen) {
    const QStringList a = runner.split(QLatin1Char('\n')), b = screen.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i))
            return QStringLiteral("line %1\n  runner: %2\n  screen: %3").arg(i + 1).arg(a.value(i), b.value(i)).toStdString();
    return {};
}

QString BoxLine(const platform::ShownBox& b) { return runner::OneLogLine(b.text.isEmpty() ? b.title : b.text); }

// The program state of both sides over a fresh program folder with the sample books.
class Sides {
protected:
    virtual ~Sides() = default;
    virtual const Owner& owner() const = 0;
    virtual int group() const = 0;

    void SetUpSides() {
        qputenv("ORBISK_FIXED_NOW", "2026-05-31T09:00:00");
        books::SetUpProgramFolder(folders.home(), folders.windows(), true);
        // The card's payment as an automatic entry of the account's balance: an amount of the run's month.
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("parity_books"));
            db.setDatabaseName(QDir(folders.home()).filePath(books::kSampleBooksFile));
            EXPECT_TRUE(db.open());
            books::Exec(db, QStringLiteral("INSERT INTO PayeeAE (Entity_No, Pay_No, Line_No, Account_No, Pay_Action, "
                                           "Pay_Memo, Amount) VALUES (1, 3, 0, 6, 33, '', 0)"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("parity_books"));
        // The program's start: today from the clock, the settings files' flags and ranges, the report layout.
        report::run::PrepareRunWithoutWindows();
        report::run::SetLastLoadedEntity(0);
        GLOBAL.sTitle = QStringLiteral("Orbisk");
        SetTestMode(true);  // the data files' group is offered in test mode
        report::RegisterBuiltInEngines();
    }
    void TearDownSides() {
        ReportSelectionDialog::unload();
        investments::SetSymbolPrompt({});
        qunsetenv("ORBISK_FIXED_NOW");
    }

    // Opens the selection window on the owner and the group.
    ReportSelectionDialog* Open() {
        ReportSelectionDialog* d = ReportSelectionDialog::load();
        d->show();
        QApplication::processEvents();
        d->Form_Activate();
        const int box = owner().family ? 1 : 2;
        d->optEntityFamily[box]->setFocus();
        QApplication::processEvents();
        d->cboEntityFamily[box]->setCurrentIndex(d->cboEntityFamily[box]->findText(QString::fromUtf8(owner().name)));
        d->EntityFamilyItemClicked(box);
        d->SetGroup(group());
        return d;
    }

    // The extra choice a line of the group needs (beside the dates): the option and its value for the runner.
    static QStringList Extra(int group, int position, int reportNo) {
        if (group == 5) return {QStringLiteral("--journal-kind"), QStringLiteral("1")};
        if (group == 6 && position == 1) return {QStringLiteral("--account"), kAccount};
        if (group == 7 && position >= 1 && position <= 3)
            return {QStringLiteral("--payee"), kPayees[position - 1]};
        // The return reports run on the IRA's qualifier alike (those by qualifier need one).
        if (group == 10) return {QStringLiteral("--qualifier"), kQualifier};
        if (group == 4 && reportNo == 7) return {QStringLiteral("--symbol"), kSymbols};
        return {};
    }

    static void SetDates() {
        auto& c = GLOBAL.ICommon;
        c[107] = kMonth, c[108] = kYear, c[109] = kYear;
        c[99] = 1, c[100] = kYear, c[101] = 12, c[102] = kYear;
        c[105] = kYear, c[106] = kYear;
    }

    // The line's report from the window's Screen button.
    Shown ScreenRun(ReportSelectionDialog* d, int row, const QStringList& extra) {
        d->show();
        QApplication::processEvents();
        d->Form_Activate();
        d->SetGroup(group());
        d->lstRepSel->setCurrentRow(row);
        GLOBAL.sAcctQual.clear();
        if (extra.value(0) == QLatin1String("--journal-kind")) {
            d->cboRptSel[1]->setCurrentIndex(extra.value(1).toInt() - 1);
            d->FillJournalAccountBox();
            d->cboRptSel[4]->setCurrentIndex(d->cboRptSel[4]->count() - 1);  // all accounts of the kind
        } else if (extra.value(0) == QLatin1String("--account")) {
            d->cboRptSel[2]->setEditText(extra.value(1));
        } else if (extra.value(0) == QLatin1String("--payee")) {
            d->cboRptSel[3]->setEditText(extra.value(1));
        } else if (extra.value(0) == QLatin1String("--qualifier")) {
            GLOBAL.sAcctQual = extra.value(1);
        }
        SetDates();
        ui->clearShown();
        d->cmdRptSel_Click(12);
        Shown s;
        s.complete = !d->isVisible();  // Screen hides the window once the report is made
        if (s.complete) s.csv = runner::HeadingCsv() + runner::GridCsv();
        for (const platform::ShownBox& b : ui->shown()) s.boxes << BoxLine(b);
        return s;
    }

    // The same line's report from the runner.
    Shown RunnerRun(int position, const QStringList& extra) {
        const QString out = folders.root() + QStringLiteral("/runner.csv");
        QFile::remove(out);
        const QStringList arguments =
            QStringList{owner().family ? QStringLiteral("--family") : QStringLiteral("--entity"),
                        QString::fromUtf8(owner().name),
                        QStringLiteral("--group"),
                        QString::number(group()),
                        QStringLiteral("--position"),
                        QString::number(position),
                        QStringLiteral("--month-year"),
                        QStringLiteral("%1,%2,%2").arg(kMonth).arg(kYear),
                        QStringLiteral("--period"),
                        QStringLiteral("1,%1,12,%1").arg(kYear),
                        QStringLiteral("--year-range"),
                        QStringLiteral("%1,%1").arg(kYear),
                        QStringLiteral("--heading"),
                        QStringLiteral("--output"),
                        out} +
            extra;
        // A runner process starts with no entity loaded.
        report::run::SetLastLoadedEntity(0);
        runner::Options o;
        QString error;
        EXPECT_TRUE(runner::ParseArguments(arguments, o, &error)) << error.toStdString();
        QString log;
        QTextStream stream(&log);
        const int code = runner::RunReport(o, stream);
        stream.flush();
        Shown s;
        s.complete = code == 0;
        QFile file(out);
        if (s.complete && file.open(QIODevice::ReadOnly)) s.csv = QString::fromUtf8(file.readAll());
        for (const QString& line : log.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.startsWith(QLatin1String("[box] "))) s.boxes << line.mid(6);
            else if (code == runner::kExitBadArguments) s.boxes << line;  // a refusal: the window's box says it
        }
        return s;
    }

    TempFolders folders;
    ScopedScriptedUi ui;
};

class ScreenRunnerParity : public testing::TestWithParam<std::tuple<int, int>>, protected Sides {
protected:
    void SetUp() override { SetUpSides(); }
    void TearDown() override { TearDownSides(); }
    const Owner& owner() const override { return kOwners[std::get<0>(GetParam())]; }
    int group() const override { return std::get<1>(GetParam()); }
};

TEST_P(ScreenRunnerParity, TheWindowAndTheRunnerGiveTheSameReport) {
    ReportSelectionDialog* d = Open();
    ASSERT_TRUE(d->optRptSel[group()]->isChecked());
    investments::SetSymbolPrompt([](QString& typed) {
        typed = kSymbols;
        return true;
    });

    // The window's runs, every report line of the group (heading lines run nothing).
    struct Line {
        int row, position, reportNo;
        QString text;
        QStringList extra;
        Shown screen;
    };
    std::vector<Line> lines;
    const int count = d->lstRepSel->count();
    for (int row = 0; row < count; ++row) {
        d->SetGroup(group());
        d->lstRepSel->setCurrentRow(row);
        const QString text = d->lstRepSel->item(row)->text();
        if (text.trimmed().startsWith(QLatin1String("----"))) continue;
        const int position = d->SelectedReportPosition();
        const std::vector<int>& list = report::ReportList(group());
        const int reportNo = position >= 1 && position <= int(list.size()) ? list[size_t(position - 1)] : 0;
        const QStringList extra = Extra(group(), position, reportNo);
        lines.push_back({row, position, reportNo, text, extra, ScreenRun(d, row, extra)});
    }
    ASSERT_FALSE(lines.empty());
    investments::SetSymbolPrompt({});
    ReportSelectionDialog::unload();

    // The sweep compares reports: most of the group's lines make one on these books.
    const auto complete = std::count_if(lines.begin(), lines.end(), [](const Line& l) { return l.screen.complete; });
    EXPECT_GE(complete * 2, static_cast<long>(lines.size()));

    // The runner's, on the same choices. The scripted UI of the window is the runner's own from here on.
    for (Line& line : lines) {
        SCOPED_TRACE(QStringLiteral("%1 %2: %3-%4 (position %5) \"%6\"")
                         .arg(owner().family ? QStringLiteral("family") : QStringLiteral("entity"),
                              QString::fromUtf8(owner().name))
                         .arg(group())
                         .arg(line.reportNo)
                         .arg(line.position)
                         .arg(line.text)
                         .toStdString());
        const Shown fromRunner = RunnerRun(line.position, line.extra);
        EXPECT_EQ(fromRunner.complete, line.screen.complete);
        EXPECT_EQ(fromRunner.boxes.join(QLatin1Char('\n')).toStdString(),
                  line.screen.boxes.join(QLatin1Char('\n')).toStdString());
        EXPECT_EQ(FirstDifference(fromRunner.csv, line.screen.csv), std::string());
    }
}

std::string CaseName(const testing::TestParamInfo<std::tuple<int, int>>& info) {
    return (std::get<0>(info.param) == 0 ? std::string("Entity") : std::string("Family")) + "Group" +
           std::to_string(std::get<1>(info.param));
}

// An account qualifier that no account of the run passes: the window names it in a box and runs nothing (the
// report shown stays), the runner refuses it with the same words; a qualifier the books hold runs on both sides.
class ScreenRunnerQualifier : public testing::Test, protected Sides {
protected:
    void SetUp() override { SetUpSides(); }
    void TearDown() override { TearDownSides(); }
    const Owner& owner() const override { return kOwners[0]; }
    int group() const override { return 1; }
};

TEST_F(ScreenRunnerQualifier, AnUnknownQualifierIsNamedAlike) {
    ReportSelectionDialog* d = Open();
    int row = -1;
    for (int i = 0; i < d->lstRepSel->count(); ++i)
        if (d->lstRepSel->item(i)->text().trimmed() == QLatin1String("Income Statement")) row = i;
    ASSERT_GE(row, 0);
    const QString refusal =
        QStringLiteral("Unknown qualifier \"ROTH\" (the entity \"Hollis & Mae Tarrow\" has: \"IRA\")");
    d->lstRepSel->setCurrentRow(row);
    const int position = d->SelectedReportPosition();
    const Shown known = ScreenRun(d, row, {QStringLiteral("--qualifier"), kQualifier});
    EXPECT_TRUE(known.complete);
    EXPECT_TRUE(known.csv.contains(QLatin1String("Dividends/IRA"))) << known.csv.toStdString();
    const Shown unknown = ScreenRun(d, row, {QStringLiteral("--qualifier"), QStringLiteral("ROTH")});
    EXPECT_FALSE(unknown.complete);
    EXPECT_EQ(unknown.boxes, QStringList{refusal});
    EXPECT_TRUE(runner::GridCsv().contains(QLatin1String("Dividends/IRA")));  // the report before it stays
    ReportSelectionDialog::unload();
    const Shown fromRunner = RunnerRun(position, {QStringLiteral("--qualifier"), QStringLiteral("ROTH")});
    EXPECT_FALSE(fromRunner.complete);
    EXPECT_EQ(fromRunner.boxes, QStringList{QStringLiteral("orbisk-report-runner: ") + refusal});
    const Shown knownFromRunner = RunnerRun(position, {QStringLiteral("--qualifier"), kQualifier});
    EXPECT_EQ(knownFromRunner.csv.toStdString(), known.csv.toStdString());
}

// Payees With Automatic Entries shows the amounts of the window's month (today's, May) on both sides, and says so.
// Harbor Visa's balance: 824.81 at the start of 2008; each month the card is charged 846.81 (groceries 150.37 +
// 126.64 + 164.20 + 139.85, dining 64.50 + 88.20, fuel 54.75 + 58.30) and pays the last month's balance (824.81 in
// January, 846.81 after), so that it owes 846.81 at the end of every month of 2008: May's 846.81, never 824.81.
class ScreenRunnerAutomaticEntries : public testing::Test, protected Sides {
protected:
    void SetUp() override { SetUpSides(); }
    void TearDown() override { TearDownSides(); }
    const Owner& owner() const override { return kOwners[0]; }
    int group() const override { return 9; }
};

TEST_F(ScreenRunnerAutomaticEntries, AmountsOfTheWindowsMonth) {
    ReportSelectionDialog* d = Open();
    int row = -1;
    for (int i = 0; i < d->lstRepSel->count(); ++i)
        if (d->lstRepSel->item(i)->text().trimmed() == QLatin1String("Payees With Automatic Entries")) row = i;
    ASSERT_GE(row, 0);
    d->lstRepSel->setCurrentRow(row);
    const int position = d->SelectedReportPosition();
    const Shown screen = ScreenRun(d, row, {});
    ReportSelectionDialog::unload();
    const Shown fromRunner = RunnerRun(position, {});
    for (const Shown& s : {screen, fromRunner}) {
        EXPECT_TRUE(s.csv.contains(QLatin1String("\nAmounts for May 2008\n"))) << s.csv.toStdString();
        EXPECT_TRUE(s.csv.contains(QLatin1String("  Harbor Visa (6),Account Balance,,Dr.,,846.81\n")))
            << s.csv.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryGroup, ScreenRunnerParity,
                         testing::Combine(testing::Values(0, 1), testing::Range(1, 13)), CaseName);

}  // namespace
