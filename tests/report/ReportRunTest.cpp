// The report run over a family or an entity, with a recording engine registered for the group under test.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "RunBooks.h"
#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/FiscalCalendar.h"
#include "app/RunScope.h"
#include "platform/ReportGrid.h"
#include "pickers/ChartSelection.h"
#include "report/RunContext.h"
#include "report/QualifierPasses.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/ReportRun.h"
#include "report/RunEntitySettings.h"
#include "report/ui/ReportWindow.h"
#include "platform/ErrorBox.h"

using ledgertest::LedgerBook;
// The boxes of the runs without the lines that name ownership not set: the fixture's families set a few months of
// 2002 only, so every run over them names the others (they count at 100 %); the tests here look at the other boxes.
static QStringList TakeBoxes(platform::ScriptedUiService& ui) {
    QStringList out;
    for (const QString& box : ledgertest::TakeBoxes(ui)) {
        QStringList others;
        for (const QString& line : box.split(QRegularExpression(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts)) {
            const QString t = line.trimmed();
            if (!t.isEmpty() && t != QLatin1String("The books are damaged where this report read them:") &&
                t != QLatin1String("The family's members and ownership as this report counts them:") &&
                !t.contains(QLatin1String("holds no ownership of")))
                others << t;
        }
        if (others.isEmpty()) continue;
        out << (others.size() == 1 && box.contains(QLatin1String("holds no ownership of")) ? others.first() : box);
    }
    return out;
}
using platform::Backend;

namespace {

struct Call {
    int entity = 0;
    int year = 0;
    int step = 0;
    int yearIdx = 0;
    QString qualifier;
    bool lastPass = false;
    report::EngineArgs args;
    int jpgm = 0;
    bool chartSelection = false;
    QString familyOrEntity;
    long account = 0;
};

// "entity/year/step" of every call, in call order.
QStringList Walk(const std::vector<Call>& calls) {
    QStringList out;
    for (const Call& c : calls) out << QString("%1/%2/%3").arg(c.entity).arg(c.year).arg(c.step);
    return out;
}

class ReportRunTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        LEDGER_REQUIRE_BOOK(book);
        InitCommonArea();
        app::SetPeriodNames(GLOBAL.sMonthNames);
        book.exec(runtest::RunBookRows());
        // Month & Year: December 2001 to 2003; period range January 2001 to December 2003; years 2001 to 2003.
        setCells({{107, 12}, {108, 2001}, {109, 2003}, {99, 1}, {100, 2001}, {101, 12}, {102, 2003},
                  {105, 2001}, {106, 2003}});
        report::run::SetLastLoadedEntity(0);
        // A test run before this one in the same process may have left the built-in engines' hook that clears the
        // chart selection as an entity loads, and the built-in reports' names: these runs keep the selection they
        // store and name no report.
        report::SetChartSelectionReset({});
        for (int g = 1; g <= 12; ++g) report::RegisterReportNames(g, {});
        book.statements();
    }
    void TearDown() override {
        for (int g = 1; g <= 12; ++g) report::RegisterEngine(g, {});
        report::run::Services() = report::run::RunServices{};
    }
    void setCells(std::initializer_list<std::pair<int, int>> cells) {
        for (const auto& [cell, value] : cells) GLOBAL.ICommon[static_cast<size_t>(cell)] = static_cast<int16_t>(value);
    }
    // Registers the recording engine: one grid row per call (entity number, year, qualifier, all as the run
    // context hands them over); the call with number stopAt (1-based) sets the status after writing its row.
    void record(int group, int stopAt = 0) {
        report::RegisterEngine(group, [this, stopAt, group](report::RunContext& run) {
            int& status = run.status;
            report::EngineArgs& args = run.args;
            EXPECT_EQ(run.group, group);
            EXPECT_EQ(run.entityNo, GLOBAL.IEntityNo);
            EXPECT_EQ(run.familyRun, GLOBAL.Rpt.optFamily);
            EXPECT_EQ(run.chart.count(), GLOBAL.lCOAIdxCode.empty() ? 0 : GLOBAL.lCOAIdxCode[0]);
            Call c;
            c.entity = run.entityNo;
            c.year = run.year;
            c.step = app::GetRunStepIdx();
            c.yearIdx = app::GetEntityYearIdx();
            c.qualifier = run.accountQualifier;
            c.lastPass = report::IsLastQualifierPass();
            c.args = args;
            c.jpgm = run.JPGM;
            c.chartSelection = run.UseCOASelection;
            c.familyOrEntity = run.entityOrFamilyName;
            c.account = GLOBAL.lActNo;
            calls.push_back(c);
            using namespace report;
            if (IsGridEmpty()) {
                SetFixedRowAndColumn();
                SetColumnCount(4);
                SetColumnHeader(1, "Entity");
                SetColumnHeader(2, "Year");
                SetColumnHeader(3, "Qualifier");
                SetReportCaption("Test Report");
            }
            const long row = AddRowText(1, QString::number(GLOBAL.IEntityNo));
            SetCellText(2, row, QString::number(GLOBAL.IYear));
            SetCellText(3, row, GLOBAL.sAcctQual);
            if (static_cast<int>(calls.size()) == stopAt) status = -1;
        });
    }
    report::run::RunChoice family(int group, int reportNo = 1) {
        report::run::RunChoice c;
        c.group = group;
        c.listPosition = 2;
        c.reportNo = reportNo;
        c.familyChosen = true;
        c.chosenName = "Two Members";
        return c;
    }
    report::run::RunChoice entity(int group, const QString& name, int reportNo = 1) {
        report::run::RunChoice c = family(group, reportNo);
        c.familyChosen = false;
        c.entityChosen = true;
        c.chosenName = name;
        return c;
    }
    // The grid's texts of columns 1..3 from row 1 on, one "a|b|c" per row.
    QStringList gridRows() {
        QStringList out;
        const platform::ReportGrid& g = report::Grid();
        for (int r = 1; r < g.rows(); ++r) out << g.text(r, 1) + "|" + g.text(r, 2) + "|" + g.text(r, 3);
        return out;
    }
    bool run(const report::run::RunChoice& choice, const report::run::RunHooks& hooks = {}) {
        return report::run::RunSelectedReport(report::run::kModeScreen, choice, hooks);
    }

    LedgerBook book{GetParam()};
    std::vector<Call> calls;
};

// Members in stored order, each member's years latest first with step indexes 1..5; groups 5 to 7 take each
// member's years oldest first and count the steps down from 5. The dialog's "Use Chart of Accounts Selection"
// reaches every step's context.
TEST_P(ReportRunTest, WalksMembersAndYearsInGroupOrder) {
    struct Case {
        int group;
        QStringList walk;
    };
    const Case cases[] = {
        {1, {"1/2003/1", "1/2002/2", "1/2001/3", "2/2003/4", "2/2002/5"}},
        {6, {"1/2001/5", "1/2002/4", "1/2003/3", "2/2002/2", "2/2003/1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        calls.clear();
        record(c.group);
        GLOBAL.Rpt.UseCOASelection = c.group == 6;
        if (c.group == 6) {
            // A run that keeps to the chart selection needs a marked account: every position of the chart is.
            std::vector<long> tags;
            std::vector<QString> texts;
            for (long position = 1; position <= 200; ++position) {
                tags.push_back(-position);
                texts.push_back(QString());
            }
            pickers::StoreChartSelection(tags, texts);
        }
        EXPECT_TRUE(run(family(c.group)));
        pickers::ResetChartSelection();
        EXPECT_EQ(Walk(calls), c.walk);
        ASSERT_EQ(calls.size(), 5u);
        for (const Call& call : calls) EXPECT_EQ(call.chartSelection, c.group == 6);
        EXPECT_EQ(calls[0].familyOrEntity, "Two Members");
        EXPECT_EQ(GLOBAL.Rpt.ReportCaption, "Test Report - Two Members");
        EXPECT_EQ(report::GetUsedRowCount(), 5);
        EXPECT_EQ(report::Grid().rows(), 6);
        EXPECT_FALSE(report::run::RunInProgress());
    }
    GLOBAL.Rpt.UseCOASelection = false;
    EXPECT_EQ(TakeBoxes(book.ui()), QStringList());
}

// An unrealized-gain account number beyond the 16-bit word of the run (the second member's 40000) ends the run with
// "Overflow" when that member is reached, instead of wrapping into another account number.
TEST_P(ReportRunTest, AnUnrealizedGainAccountBeyondItsWordEndsTheRun) {
    book.exec({"UPDATE Entity SET Unreal_Gain_ActNo = 40000 WHERE Entity_No = 2"});
    calls.clear();
    record(1);
    EXPECT_FALSE(run(family(1)));
    EXPECT_EQ(Walk(calls), QStringList({"1/2003/1", "1/2002/2", "1/2001/3"}));
    const QStringList boxes = TakeBoxes(book.ui());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains("Overflow")) << boxes[0].toStdString();
    EXPECT_TRUE(GLOBAL.Rpt.ReportCaption.endsWith("(incomplete)")) << GLOBAL.Rpt.ReportCaption.toStdString();
    EXPECT_FALSE(report::run::RunInProgress());

    // The first member's account fails too: a run that ends before the engine sets its caption marks the one it
    // finds, once.
    book.exec({"UPDATE Entity SET Unreal_Gain_ActNo = 40000 WHERE Entity_No = 1"});
    for (int again = 0; again < 2; ++again) {
        EXPECT_FALSE(run(family(1)));
        TakeBoxes(book.ui());
        EXPECT_TRUE(GLOBAL.Rpt.ReportCaption.endsWith("(incomplete)")) << GLOBAL.Rpt.ReportCaption.toStdString();
        EXPECT_EQ(GLOBAL.Rpt.ReportCaption.count("(incomplete)"), 1) << GLOBAL.Rpt.ReportCaption.toStdString();
    }
}

// A member without years is skipped, and the steps are counted without it: the last call is the last step, and
// oldest-first runs count down to 1.
TEST_P(ReportRunTest, MemberWithoutYearsIsSkippedAndNotCounted) {
    for (int group : {1, 6}) {
        SCOPED_TRACE(group);
        calls.clear();
        std::vector<bool> last;
        record(group);
        report::EngineEntry recorder = report::Engine(group);
        report::RegisterEngine(group, [&](report::RunContext& run) {
            recorder(run);
            last.push_back(app::IsLastRunStep());
        });
        report::run::RunChoice choice = family(group);
        choice.chosenName = "With Yearless";
        EXPECT_TRUE(run(choice));
        EXPECT_EQ(app::GetRunStepCount(), 5);
        EXPECT_EQ(Walk(calls), group == 1 ? QStringList({"1/2003/1", "1/2002/2", "1/2001/3", "2/2003/4", "2/2002/5"})
                                          : QStringList({"1/2001/5", "1/2002/4", "1/2003/3", "2/2002/2", "2/2003/1"}));
        // Step index N is the last step: the final call of group 1, the first of group 6, which counts down.
        EXPECT_EQ(last, group == 1 ? std::vector<bool>({false, false, false, false, true})
                                   : std::vector<bool>({true, false, false, false, false}));
    }
}

// Group 1 in a family run hands the engine the member's thirteen ownership texts of the step's year; the
// as-of month (December) text goes to groups 4 and 11. An entity run gets none.
TEST_P(ReportRunTest, FamilyRunPassesTheMembersOwnership) {
    record(1);
    ASSERT_TRUE(run(family(1)));
    ASSERT_EQ(calls.size(), 5u);
    // Alder Farm 2002: Begin 40 %, March 60 %; Birch Shop 2002: December 25 %; no value for 2003.
    const Call& alder2002 = calls[1];
    EXPECT_TRUE(alder2002.args.ownership[0].startsWith("40")) << alder2002.args.ownership[0].toStdString();
    EXPECT_TRUE(alder2002.args.ownership[3].startsWith("60"));
    for (int m : {1, 2, 4, 12}) EXPECT_EQ(alder2002.args.ownership[m], "") << m;
    EXPECT_TRUE(calls[4].args.ownership[12].startsWith("25"));
    EXPECT_EQ(calls[0].args.ownership[0], "");
    EXPECT_EQ(calls[0].jpgm, 60);

    calls.clear();
    record(4);
    ASSERT_TRUE(run(family(4)));
    EXPECT_EQ(calls[1].args.ownershipText, "");  // Alder Farm has nothing for December 2002
    EXPECT_TRUE(calls[4].args.ownershipText.startsWith("25"));

    calls.clear();
    record(1);
    ASSERT_TRUE(run(entity(1, "Alder Farm")));
    ASSERT_EQ(Walk(calls), QStringList({"1/2003/1", "1/2002/2", "1/2001/3"}));
    EXPECT_EQ(calls[1].args.ownership[0], "");
}

// The chosen account (group 6 report 1) and payee (group 7 reports 1 to 3) are found again in every step through
// the selection services, by their whole names: never an account or payee whose name begins with the chosen one or
// sorts beside it in the index. (A search for the trimmed name met two such names, gave up silently on both and
// skipped the step, so "Bank Account 1" beside "Bank Account 11" ran nothing.) Alder Farm and Birch Shop hold names
// that begin one another, in index order; an account number is that number in every member, a payee number the
// payee whose name the later members look for.
TEST_P(ReportRunTest, ChosenAccountsAndPayeesAreFoundByTheirWholeNames) {
    report::InstallQualifierServices();
    struct Named {
        int entity;
        long number;
        const char* name;
        const char* forText;  // payees only
    };
    const std::vector<Named> accounts = {
        {1, 100, "Bank Account 1", ""},     {1, 110, "Bank Account 11", ""}, {1, 111, "Bank Account 12", ""},
        {1, 112, "Bank Account 13", ""},    {1, 160, "Card 1", ""},          {1, 161, "Card 11", ""},
        {1, 200, "Smith Bank/Chk", ""},     {1, 201, "Smith Bank/Chk2", ""}, {1, 202, "Smith Banking/Chk", ""},
        {1, 400, "2nd Mortgage", ""},       {1, 1010, "Checking", ""},       {2, 2, "Bank Account 1", ""},
        {2, 3, "Bank Account 10", ""},      {2, 161, "Card 11", ""},         {2, 4, "Smith Bank/Chk", ""},
        {2, 100, "Brokerage", ""},          {2, 6, "2nd Mortgage", ""},      {2, 7, "Checking Reserve", ""}};
    const std::vector<Named> payees = {
        {1, 5, "Grocer", ""},        {1, 6, "Grocer Outlet", ""}, {1, 7, "Acme", "Tools"}, {1, 8, "Acme", "Toolshed"},
        {1, 9, "Acme Supply", ""},   {2, 9, "Grocer", ""},        {2, 3, "Grocers Guild", ""}, {2, 4, "Acme", "Tools"},
        {2, 11, "Acme Supply", "Outlet"}};
    // Each entity's display order: by the upper-cased name, then the For, in character-code order. The chart holds
    // each account in the same order, so that the books agree with their indexes.
    QStringList rows = {"DELETE FROM Accounts", "DELETE FROM AccountIdx", "DELETE FROM COAIdx"};
    for (int entity : {1, 2}) {
        for (const bool payee : {false, true}) {
            std::vector<Named> own;
            for (const Named& n : payee ? payees : accounts)
                if (n.entity == entity) own.push_back(n);
            std::sort(own.begin(), own.end(), [](const Named& a, const Named& b) {
                const QString ka = QString(a.name).toUpper(), kb = QString(b.name).toUpper();
                return ka != kb ? ka < kb : QString(a.forText).toUpper() < QString(b.forText).toUpper();
            });
            const QString table = payee ? "PayeeIdx" : "AccountIdx", column = payee ? "Pay_No" : "Account_No";
            rows << QString("INSERT INTO %1 (Entity_No, %2, Index_No) VALUES (%3, %4, 0)")
                        .arg(table, column).arg(entity).arg(own.size());
            if (!payee)
                rows << QString("INSERT INTO COAIdx (Entity_No, Index_No, Account_Code, Group_Type, Group_No) VALUES "
                                "(%1, 0, %2, 0, 0)")
                            .arg(entity).arg(own.size());
            for (size_t i = 0; i < own.size(); ++i) {
                rows << QString("INSERT INTO %1 (Entity_No, %2, Index_No) VALUES (%3, %4, %5)")
                            .arg(table, column).arg(entity).arg(own[i].number).arg(i + 1);
                rows << (payee ? QString("INSERT INTO Payee (Entity_No, Pay_No, Pay_Name, Pay_For, PayeePayor) "
                                         "VALUES (%1, %2, '%3', '%4', 1)")
                                     .arg(entity).arg(own[i].number).arg(own[i].name, own[i].forText)
                               : QString("INSERT INTO Accounts (Entity_No, Account_No, Account_Name, Account_Code) "
                                         "VALUES (%1, %2, '%3', 1000)")
                                     .arg(entity).arg(own[i].number).arg(own[i].name));
                if (!payee)
                    rows << QString("INSERT INTO COAIdx (Entity_No, Index_No, Account_Code, Group_Type, Group_No) "
                                    "VALUES (%1, %2, 1000, 4, %3)")
                                .arg(entity).arg(i + 1).arg(own[i].number);
            }
        }
    }
    book.exec(rows);
    // "entity:number" of every step that ran, in run order (members in stored order, each member's years oldest
    // first).
    QStringList taken;
    for (int group : {6, 7})
        report::RegisterEngine(group, [&taken, group](report::RunContext& run) {
            taken << QString("%1:%2").arg(run.entityNo).arg(group == 6 ? GLOBAL.lActNo : GLOBAL.lPayNo);
        });
    const struct {
        int group;
        const char* chosen;
        const char* forText;
        QStringList family;  // Alder Farm's three years, then Birch Shop's two
    } cases[] = {
        {6, "Bank Account 1", "", {"1:100", "1:100", "1:100", "2:2", "2:2"}},
        {6, "bank account 1", "", {"1:100", "1:100", "1:100", "2:2", "2:2"}},
        {6, "Card 1", "", {"1:160", "1:160", "1:160"}},  // Birch Shop has only Card 11
        {6, "Smith Bank/Chk", "", {"1:200", "1:200", "1:200", "2:4", "2:4"}},
        {6, "Checking", "", {"1:1010", "1:1010", "1:1010"}},  // Birch Shop has Checking Reserve
        {6, "100", "", {"1:100", "1:100", "1:100", "2:100", "2:100"}},
        {6, "2", "", {"2:2", "2:2"}},  // not Alder Farm's 2nd Mortgage
        {7, "Grocer", "", {"1:5", "1:5", "1:5", "2:9", "2:9"}},
        {7, "Acme/Tools", "", {"1:7", "1:7", "1:7", "2:4", "2:4"}},
        {7, "Acme", "Tools", {"1:7", "1:7", "1:7", "2:4", "2:4"}},
        {7, "Acme Supply", "", {"1:9", "1:9", "1:9", "2:11", "2:11"}},  // Birch Shop's has a For of its own
        {7, "5", "", {"1:5", "1:5", "1:5", "2:9", "2:9"}},  // Alder Farm's payee 5, then Grocer by its name
    };
    for (const auto& c : cases) {
        for (const bool familyRun : {true, false}) {
            SCOPED_TRACE(QString("%1 %2 %3").arg(c.group).arg(c.chosen, familyRun ? "family" : "entity").toStdString());
            GLOBAL.lActNo = 77;  // the number the dialog's entity gave the account or payee
            GLOBAL.lPayNo = 77;
            GLOBAL.sActName = QString(c.chosen).leftJustified(255);
            GLOBAL.sPayName = c.chosen;
            GLOBAL.sPayFor = QString(c.forText).leftJustified(255);
            report::run::RunChoice choice = familyRun ? family(c.group) : entity(c.group, "Alder Farm");
            choice.listPosition = 1;
            taken.clear();
            run(choice);
            QStringList expected = c.family;
            if (!familyRun) expected = expected.filter(QRegularExpression("^1:"));
            EXPECT_EQ(taken, expected);
            // Alder Farm alone without the account runs no step: the run asks, as for any empty report, to
            // change the years. A member of the family without it is named after the run.
            const QStringList boxes = TakeBoxes(book.ui());
            if (expected.isEmpty()) {
                ASSERT_EQ(boxes.size(), 1);
                EXPECT_TRUE(boxes[0].startsWith("No data for ")) << boxes[0].toStdString();
            } else if (familyRun && c.group == 6 && (expected.filter(QRegularExpression("^1:")).isEmpty() ||
                                                     expected.filter(QRegularExpression("^2:")).isEmpty())) {
                const QString chosen = QString(c.chosen);
                const bool number = chosen.toInt() > 0;
                EXPECT_EQ(boxes, QStringList({QString("\"%1\" holds no account %2: the family's transactions leave "
                                                      "it out.")
                                                  .arg(expected.filter(QRegularExpression("^1:")).isEmpty()
                                                           ? "Alder Farm"
                                                           : "Birch Shop",
                                                       number ? chosen : '"' + chosen + '"')}));
            } else {
                EXPECT_EQ(boxes, QStringList());
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Books, ReportRunTest, testing::Values(Backend::Access, Backend::MySql),
                         ledgertest::BackendName);

class ReportRunSqlite : public ReportRunTest {};

// Years outside the report's range are skipped but keep their step numbers; the consolidated reports run only
// for the last year of the Month & Year range whatever its first year.
TEST_P(ReportRunSqlite, YearRangeAndSingleYearReports) {
    struct Case {
        int group, reportNo, fromYear, toYear;
        QStringList walk;
    };
    const Case cases[] = {
        {1, 1, 2002, 2003, {"1/2003/1", "1/2002/2", "2/2003/4", "2/2002/5"}},
        {1, 35, 2001, 2003, {"1/2003/1", "2/2003/4"}},
        {2, 47, 2001, 2002, {"1/2002/2", "2/2002/5"}},
        {4, 20, 2001, 2003, {"1/2003/1", "2/2003/4"}},
        {1, 37, 2001, 2002, {"1/2002/2", "1/2001/3", "2/2002/5"}},  // multi-year summary: every year in range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("group %1 report %2").arg(c.group).arg(c.reportNo).toStdString());
        calls.clear();
        setCells({{108, c.fromYear}, {109, c.toYear}});
        record(c.group);
        EXPECT_TRUE(run(family(c.group, c.reportNo)));
        EXPECT_EQ(Walk(calls), c.walk);
    }
}

// A report of holdings over several year-ends (groups 2, 4 and 11) gathers each year's rows under a caption, the
// latest year first, though the run walks each member through its years; the captions carry the year's as-of date.
// A range of one year, the reports that run for the last year only and the other groups get no caption.
TEST_P(ReportRunSqlite, YearsOfAHoldingsReportStandInBlocksOfTheirOwn) {
    GLOBAL.sToday = "Jan 31 09";
    const QString dec03 = "As of: 31 December 2003||", dec02 = "As of: 31 December 2002||";
    const QString dec01 = "As of: 31 December 2001||";
    struct Case {
        int group, reportNo, fromYear;
        QStringList rows;
    };
    const Case cases[] = {
        {4, 4, 2001, {dec03, "1|2003|", "2|2003|", dec02, "1|2002|", "2|2002|", dec01, "1|2001|"}},
        {2, 13, 2002, {dec03, "1|2003|", "2|2003|", dec02, "1|2002|", "2|2002|"}},
        {11, 3, 2002, {dec03, "1|2003|", "2|2003|", dec02, "1|2002|", "2|2002|"}},
        {4, 4, 2003, {"1|2003|", "2|2003|"}},
        {4, 23, 2001, {"1|2003|", "2|2003|"}},
        {2, 33, 2001, {"1|2003|", "1|2002|", "1|2001|", "2|2003|", "2|2002|"}},
        {1, 4, 2001, {"1|2003|", "1|2002|", "1|2001|", "2|2003|", "2|2002|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1-%2 from %3").arg(c.group).arg(c.reportNo).arg(c.fromYear).toStdString());
        calls.clear();
        setCells({{108, c.fromYear}, {109, 2003}});
        record(c.group);
        EXPECT_TRUE(run(family(c.group, c.reportNo)));
        EXPECT_EQ(gridRows(), c.rows);
        const platform::ReportGrid& g = report::Grid();
        for (int r = 1; r < g.rows(); ++r)
            EXPECT_EQ(g.isBlockCaption(r), g.text(r, 1).startsWith("As of:")) << r;
        EXPECT_EQ(report::GetUsedRowCount(), g.rows() - 1);
    }
    // Only the combined report, which shows the range's last year alone, says so.
    EXPECT_EQ(TakeBoxes(book.ui()),
              QStringList({"This report shows the last year of the range only: 2003 of the chosen 2001 - 2003."}));
}

// Group 10 walks only the years of its period range: the steps are counted without the others, so that the
// engine's first and last step of the run and of each member are years it reads. A member without a year in the
// range keeps one step, its latest year, and with it its place among the members.
TEST_P(ReportRunSqlite, ReturnOnInvestmentWalksTheYearsOfItsRange) {
    struct Case {
        bool family;
        int fromYear, toYear;
        QStringList walk;
        QStringList ends;  // per call: first and last of the run ("F", "L") and of the member's years ("f", "l")
    };
    const Case cases[] = {
        {false, 2003, 2003, {"1/2003/1"}, {"FLfl"}},
        {false, 2002, 2002, {"1/2002/1"}, {"FLfl"}},
        {false, 2001, 2002, {"1/2002/1", "1/2001/2"}, {"Ff", "Ll"}},
        {false, 2005, 2006, {"1/2003/1"}, {"FLfl"}},
        {true, 2002, 2003, {"1/2003/1", "1/2002/2", "2/2003/3", "2/2002/4"}, {"Ff", "l", "f", "Ll"}},
        {true, 2001, 2001, {"1/2001/1", "2/2003/2"}, {"Ffl", "Lfl"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QString("%1 %2-%3").arg(c.family ? "family" : "entity").arg(c.fromYear).arg(c.toYear).toStdString());
        calls.clear();
        setCells({{100, c.fromYear}, {102, c.toYear}});
        record(10);
        QStringList ends;
        const report::EngineEntry recorder = report::Engine(10);
        report::RegisterEngine(10, [&](report::RunContext& run) {
            recorder(run);
            ends << QString(app::IsFirstRunStep() ? "F" : "") + (app::IsLastRunStep() ? "L" : "") +
                        (app::IsFirstEntityYear() ? "f" : "") + (app::IsLastEntityYear() ? "l" : "");
        });
        EXPECT_TRUE(run(c.family ? family(10) : entity(10, "Alder Farm")));
        EXPECT_EQ(Walk(calls), c.walk);
        EXPECT_EQ(ends, c.ends);
        EXPECT_EQ(app::GetRunStepCount(), c.walk.size());
    }
    EXPECT_EQ(TakeBoxes(book.ui()), QStringList());
}

// A qualifier list makes one pass per qualifier into the same grid; the engines learn which pass is the last;
// afterwards sAcctQual holds the whole list again. With the Qualifier button disabled the list is one pass.
TEST_P(ReportRunSqlite, QualifierListRunsOnePassPerQualifier) {
    record(3);
    GLOBAL.sAcctQual = "Farm;Shop";
    report::run::RunChoice choice = entity(3, "Birch Shop");
    choice.qualifierButtonEnabled = true;
    EXPECT_TRUE(run(choice));
    QStringList passes;
    for (const Call& c : calls) passes << QString("%1 %2 %3").arg(c.year).arg(c.qualifier).arg(c.lastPass);
    EXPECT_EQ(passes, QStringList({"2003 Farm 0", "2002 Farm 0", "2003 Shop 1", "2002 Shop 1"}));
    // Each year of the entity's range stands under its caption, both passes within it.
    EXPECT_EQ(gridRows(), QStringList({"As of: 31 December 2003||", "2|2003|Farm", "2|2003|Shop",
                                       "As of: 31 December 2002||", "2|2002|Farm", "2|2002|Shop"}));
    EXPECT_EQ(GLOBAL.sAcctQual, "Farm;Shop");
    EXPECT_EQ(calls[0].jpgm, 35);

    calls.clear();
    choice.qualifierButtonEnabled = false;
    EXPECT_TRUE(run(choice));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].qualifier, "Farm;Shop");
    EXPECT_TRUE(calls[0].lastPass);
}

// A trailing ";" makes no third pass with an empty qualifier over all accounts: empty items are passed over.
TEST_P(ReportRunSqlite, TrailingSemicolonMakesNoEmptyPass) {
    record(3);
    GLOBAL.sAcctQual = "Farm;Shop;";
    report::run::RunChoice choice = entity(3, "Birch Shop");
    choice.qualifierButtonEnabled = true;
    EXPECT_TRUE(run(choice));
    QStringList passes;
    for (const Call& c : calls) passes << QString("%1 %2 %3").arg(c.year).arg(c.qualifier).arg(c.lastPass);
    EXPECT_EQ(passes, QStringList({"2003 Farm 0", "2002 Farm 0", "2003 Shop 1", "2002 Shop 1"}));
    EXPECT_EQ(GLOBAL.sAcctQual, "Farm;Shop;");
}

// A stop in the second pass gives the whole list back, as the Qualifier button still shows it: the next run makes
// both passes again, not only the one that was stopped.
TEST_P(ReportRunSqlite, StopInSecondPassGivesTheWholeListBack) {
    record(3, 3);
    GLOBAL.sAcctQual = "Farm;Shop";
    report::run::RunChoice choice = entity(3, "Birch Shop");
    choice.qualifierButtonEnabled = true;
    EXPECT_FALSE(run(choice));
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls.back().qualifier, "Shop");
    EXPECT_EQ(GLOBAL.sAcctQual, "Farm;Shop");
}

// No step's year in the range: the question names the plain caption of the group's date button; Yes presses it.
TEST_P(ReportRunSqlite, NoDataAsksToChangeYears) {
    record(1);
    setCells({{108, 2010}, {109, 2012}});
    int pressed = 0;
    report::run::RunHooks hooks;
    hooks.dateButtonCaption = [](int button) {
        return button == 15 ? QString("&Month && Year (Dec 01-03)...") : QString("wrong button");
    };
    hooks.pressDateButton = [&](int button) { pressed = button; };
    book.ui().addAnswers({"Yes"});
    EXPECT_FALSE(run(family(1), hooks));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(TakeBoxes(book.ui()), QStringList({"No data for Month & Year (Dec 01-03)\r\n\r\nChange years?"}));
    EXPECT_EQ(pressed, 15);
    EXPECT_TRUE(GLOBAL.Rpt.ReportCaption.endsWith(" - Two Members"));

    // Without the dialog the caption is built from the range: the period range button of group 6.
    record(6);
    setCells({{100, 2010}, {102, 2011}});
    book.ui().addAnswers({"No"});
    EXPECT_FALSE(run(family(6)));
    const QStringList boxes = TakeBoxes(book.ui());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("No data for Period Range (")) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].endsWith(")\r\n\r\nChange years?"));
}

// The "Custom Reports" line runs nothing and asks nothing: groups 1, 2, 4, 10, 11 stop at the first step, the
// others walk every step without a call (their years were seen, so no question either).
TEST_P(ReportRunSqlite, CustomReportsLineRunsNothing) {
    for (int group : {1, 3}) {
        SCOPED_TRACE(group);
        calls.clear();
        record(group);
        report::run::RunChoice choice = family(group);
        choice.customHeading = true;
        choice.reportNo = 0;
        EXPECT_FALSE(run(choice));
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(TakeBoxes(book.ui()), QStringList());
    }
}

// Group 10's heading lines ("Time Weighted Returns", "Money Weighted Returns") are no reports: Screen on one leaves
// the report on the window as it was, caption and all.
TEST_P(ReportRunSqlite, AHeadingLineLeavesTheReportOnTheWindow) {
    record(10);
    ASSERT_TRUE(run(family(10, 1)));
    const QString grid = report::Grid().dump();
    const QString caption = GLOBAL.Rpt.ReportCaption;
    calls.clear();
    for (int heading : {-1, -2}) {
        EXPECT_FALSE(run(family(10, heading)));
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(report::Grid().dump(), grid);
        EXPECT_EQ(GLOBAL.Rpt.ReportCaption, caption);
        EXPECT_EQ(TakeBoxes(book.ui()), QStringList());
    }
}

// A cancel in the second of three steps stops the run: the rows written stay and get the finishing steps.
TEST_P(ReportRunSqlite, CancelInSecondStepKeepsTheRows) {
    record(1, 2);
    EXPECT_FALSE(run(entity(1, "Alder Farm")));
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(gridRows(),
              QStringList({"As of: 31 December 2003||", "1|2003|", "As of: 31 December 2002||", "1|2002|"}));
    EXPECT_EQ(GLOBAL.Rpt.ReportCaption, "Test Report - Alder Farm");
    EXPECT_EQ(report::Grid().text(0, 0), "   ");  // the grid was finished
    EXPECT_FALSE(GLOBAL.Rpt.ReportMenusEnabled);
    EXPECT_EQ(TakeBoxes(book.ui()), QStringList());
}

// While a run is going (engines let window events run), a second request runs nothing.
TEST_P(ReportRunSqlite, SecondRequestDuringARunDoesNothing) {
    std::vector<bool> inner;
    const report::run::RunChoice choice = entity(3, "Birch Shop");
    report::RegisterEngine(3, [&](report::RunContext&) {
        EXPECT_TRUE(report::run::RunInProgress());
        if (inner.empty()) inner.push_back(run(choice));
        report::AddRowText(1, QString::number(GLOBAL.IYear));
    });
    report::Grid().setCols(2);
    EXPECT_TRUE(run(choice));
    EXPECT_EQ(inner, std::vector<bool>({false}));
    EXPECT_EQ(report::GetUsedRowCount(), 4);  // each year's row under its caption
    EXPECT_FALSE(report::run::RunInProgress());
}

// Group 6 report 1 looks the chosen account up again in every member: a member without it is skipped, and named
// after the run, and the member that has it runs with its own account number.
TEST_P(ReportRunSqlite, TransactionsByAccountSkipsMembersWithoutTheAccount) {
    record(6);
    GLOBAL.lActNo = 77;  // the number the dialog's entity gave the account
    GLOBAL.sActName = QString("Checking").leftJustified(255);
    std::vector<QString> shown;
    report::run::RunHooks hooks;
    hooks.showAccountText = [&](const QString& text) { shown.push_back(text); };
    report::run::RunChoice choice = family(6);
    choice.listPosition = 1;
    EXPECT_TRUE(run(choice, hooks));
    EXPECT_EQ(Walk(calls), QStringList({"1/2001/5", "1/2002/4", "1/2003/3"}));
    for (const Call& c : calls) EXPECT_EQ(c.account, 1010);
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_EQ(TakeBoxes(book.ui()),
              QStringList({"\"Birch Shop\" holds no account \"Checking\": the family's transactions leave it out."}));
}

// Group 7 reports 1 to 3 look the chosen payee up again in every member, by name: each member runs with its
// own payee number. A blank payee name stops the run before any engine call.
TEST_P(ReportRunSqlite, TransactionsByPayeeFindThePayeeInEveryMember) {
    book.exec({"INSERT INTO Payee (Entity_No, Pay_No, Pay_Name, Pay_For, PayeePayor) VALUES (1, 5, 'Grocer', '', 1)",
               "INSERT INTO Payee (Entity_No, Pay_No, Pay_Name, Pay_For, PayeePayor) VALUES (2, 9, 'Grocer', '', 1)",
               "INSERT INTO PayeeIdx (Entity_No, Pay_No, Index_No) VALUES (1, 1, 0)",
               "INSERT INTO PayeeIdx (Entity_No, Pay_No, Index_No) VALUES (1, 5, 1)",
               "INSERT INTO PayeeIdx (Entity_No, Pay_No, Index_No) VALUES (2, 1, 0)",
               "INSERT INTO PayeeIdx (Entity_No, Pay_No, Index_No) VALUES (2, 9, 1)"});
    std::vector<long> payees;
    report::RegisterEngine(7, [&](report::RunContext& run) {
        report::EngineArgs& args = run.args;
        payees.push_back(GLOBAL.lPayNo);
        EXPECT_EQ(args.accountSelector, 1);
        EXPECT_EQ(run.JPGM, 58);
    });
    GLOBAL.lPayNo = 77;
    GLOBAL.sPayName = "Grocer";
    GLOBAL.sPayFor.clear();
    report::run::RunChoice choice = family(7);
    choice.listPosition = 1;
    run(choice);
    EXPECT_EQ(payees, std::vector<long>({5, 5, 5, 9, 9}));

    payees.clear();
    GLOBAL.sPayName = QString(255, ' ');
    EXPECT_FALSE(run(choice));
    EXPECT_TRUE(payees.empty());
    EXPECT_EQ(TakeBoxes(book.ui()), QStringList());
}

// Group 5 takes its engine's arguments from the journal boxes; without a kind it focuses the kind box and runs
// nothing. Group 10 stops at a heading line of its list; group 12 refuses a report number it does not list.
TEST_P(ReportRunSqlite, GroupSpecificSelections) {
    std::vector<QString> seen;
    auto engine = [&](report::RunContext& run) {
        int& jtitle = run.JTITLE;
        report::EngineArgs& args = run.args;
        seen.push_back(QString("%1 %2 %3 %4").arg(jtitle).arg(run.JPGM).arg(args.accountSelector).arg(args.journalKind));
    };
    for (int g : {5, 10, 12}) report::RegisterEngine(g, engine);
    int kindFocus = 0;
    report::run::RunHooks hooks;
    hooks.focusJournalKindBox = [&] { ++kindFocus; };
    struct Case {
        int kindIndex, line, count;
        QString seen;
    };
    const Case cases[] = {
        {12, -1, 0, "1 53 1 0"},  // the thirteenth kind takes no account
        {2, 0, 1, "1 53 1 3"},    // the last line: every account of the kind
        {-1, -1, 0, ""},          // no kind chosen
    };
    for (const Case& c : cases) {
        seen.clear();
        report::run::RunChoice choice = entity(5, "Birch Shop");
        choice.journalKindIndex = c.kindIndex;
        choice.journalAccountLine = c.line;
        choice.journalAccountCount = c.count;
        run(choice, hooks);
        EXPECT_EQ(seen.empty() ? QString() : seen.front(), c.seen);
        EXPECT_EQ(seen.size(), c.seen.isEmpty() ? 0u : 2u);
    }
    EXPECT_EQ(kindFocus, 2);

    seen.clear();
    EXPECT_FALSE(run(entity(10, "Birch Shop", -3)));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(TakeBoxes(book.ui()), QStringList());
    EXPECT_FALSE(run(entity(12, "Birch Shop", 41)));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(TakeBoxes(book.ui()),
              QStringList({"invalid report for Data Files 41", "invalid report for Data Files 41"}));
}

// Boxes before the first step: an empty family, an entity without years, a group without an engine.
TEST_P(ReportRunSqlite, RunsThatCannotStart) {
    record(1);
    int edits = 0;
    report::run::RunHooks hooks;
    hooks.editFamilies = [&] { ++edits; };
    report::run::RunChoice empty = family(1);
    empty.chosenName = "Empty";
    book.ui().addAnswers({"Yes"});
    EXPECT_FALSE(run(empty, hooks));
    EXPECT_EQ(TakeBoxes(book.ui()), QStringList({"No entities in the family:\r\nEmpty\r\n\r\nEdit family to add entities?"}));
    EXPECT_EQ(edits, 1);

    book.ui().addAnswers({"No"});
    EXPECT_FALSE(run(entity(1, "Cedar Trust"), hooks));
    EXPECT_EQ(TakeBoxes(book.ui()), QStringList({"No years in the entity:\r\nCedar Trust\r\n\r\nEdit family to add entities?"}));
    EXPECT_EQ(edits, 1);
    EXPECT_TRUE(calls.empty());

    // A group without an engine refuses before anything is cleared.
    ASSERT_TRUE(run(entity(1, "Alder Farm")));
    EXPECT_FALSE(run(entity(9, "Alder Farm")));
    EXPECT_EQ(TakeBoxes(book.ui()),
              QStringList({"The Payee or Payor Names reports are not available in this version."}));
    EXPECT_EQ(report::GetUsedRowCount(), 6);  // the three years' rows, each under its caption
}

// A run cut short (a step of the second year fails; its box's Abort leaves the run) keeps the first year's row, and
// the report window's caption says the report is not complete; the next run that completes says nothing of it.
TEST_P(ReportRunSqlite, ARunCutShortSaysSoInTheWindowCaption) {
    ReportWindow window;
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    int engineCalls = 0;
    bool failSecond = true;
    report::RegisterEngine(1, [&](report::RunContext&) {
        using namespace report;
        if (IsGridEmpty()) {
            SetFixedRowAndColumn();
            SetColumnCount(2);
            SetColumnHeader(1, "Year");
            SetReportCaption("Test Report");
        }
        AddRowText(1, QString::number(GLOBAL.IYear));
        if (++engineCalls == 2 && failSecond)
            platform::StepRunner::withContext("reading the year").step(
                [] { throw platform::RuntimeError(2006, "MySQL server has gone away"); });
    });
    EXPECT_FALSE(run(entity(1, "Alder Farm")));
    EXPECT_EQ(engineCalls, 2);
    EXPECT_EQ(TakeBoxes(book.ui()).size(), 1);
    EXPECT_EQ(window.windowTitle(), "Test Report (incomplete)");
    EXPECT_EQ(report::GetUsedRowCount(), 2);  // 2003 whole, and the row 2002 wrote before its step failed

    failSecond = false;
    engineCalls = 0;
    EXPECT_TRUE(run(entity(1, "Alder Farm")));
    EXPECT_EQ(window.windowTitle(), "Test Report - Alder Farm");
}

// Books replaced or deleted while the program has them open: SQLite goes on reading the file the program opened,
// which is no longer the books. The next run stops at its start with one box that names the books file and what
// became of it: no step runs, so no figure comes from the file that is gone, and the report is cleared.
TEST_P(ReportRunSqlite, BooksGoneDuringTheSessionStopTheNextRunAtItsStart) {
    record(1);
    ASSERT_TRUE(run(entity(1, "Alder Farm")));
    ASSERT_EQ(calls.size(), 3u);
    TakeBoxes(book.ui());
    const QString books = GLOBAL.SQL.DBConnection.database().databaseName();
    ASSERT_TRUE(QFile::exists(books));
    const struct {
        const char* name;
        std::function<void()> change;
        QString box;
    } cases[] = {
        {"replaced by a copy",
         [&] {
             ASSERT_TRUE(QFile::copy(books, books + ".copy"));
             ASSERT_EQ(
                 ::rename(QFile::encodeName(books + ".copy").constData(), QFile::encodeName(books).constData()), 0);
         },
         "The books file " + books + " was replaced by another file while the program had it open: the program still "
                                     "holds the file it opened, which is no longer there."},
        {"deleted", [&] { ASSERT_TRUE(QFile::remove(books)); },
         "The books file " + books + " is gone: it was deleted or moved while the program had it open."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        calls.clear();
        EXPECT_FALSE(run(entity(1, "Alder Farm")));
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(TakeBoxes(book.ui()), QStringList({c.box}));
        EXPECT_EQ(report::GetUsedRowCount(), 0);
        EXPECT_FALSE(report::run::RunInProgress());
    }
}

INSTANTIATE_TEST_SUITE_P(Books, ReportRunSqlite, testing::Values(Backend::Access), ledgertest::BackendName);

// The report-number sets and the group tables of the loop.
TEST(ReportRunSets, GroupTables) {
    EXPECT_EQ(report::run::FindcmdYearRange(1), 15);
    EXPECT_EQ(report::run::FindcmdYearRange(7), 14);
    EXPECT_EQ(report::run::FindcmdYearRange(10), 14);
    EXPECT_EQ(report::run::FindcmdYearRange(12), 16);
    EXPECT_TRUE(report::run::IsSingleYearReport(2, 48));
    EXPECT_FALSE(report::run::IsSingleYearReport(2, 33));
    EXPECT_TRUE(report::run::IsProgressClosingReport(2, 33));
    EXPECT_FALSE(report::run::IsProgressClosingReport(3, 35));
    EXPECT_EQ(report::run::CustomReportSection(1), "Report Group:Income && Cash Flow");
    EXPECT_EQ(report::run::CustomReportSection(7), "Report Group:Trans by Payee/Payor");
}

}  // namespace
