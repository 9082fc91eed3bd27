// Every report of groups 5, 6, 7 and 12, run through the report runner program on the sample books for the
// household and for the family over 2008 with a fixed clock, compared with the reviewed CSV files in
// tests/engines/account_transactions/golden/ (written by tools/golden/update-golden.sh; golden/README.md says what
// was checked in them by hand). Reports that are not built yet must be refused.
#include <gtest/gtest.h>
#include "support/Csv.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <map>
#include <vector>

#include "../GoldenRuns.h"

using namespace goldentest;

namespace {

struct Case {
    int group = 0;
    int report = 0;
    bool family = false;
    QStringList extra;  // account, payee or journal arguments
    QString tag;        // distinguishes runs of one report
    bool built = true;
    QString box{};  // a box the run shows: an empty report ("No activity", no file) or a question (the file is kept)
    QString fileName() const {
        return QStringLiteral("%1-%2-%3%4.csv")
            .arg(group)
            .arg(report)
            .arg(family ? QStringLiteral("family") : QStringLiteral("entity"))
            .arg(tag.isEmpty() ? QString() : QLatin1Char('-') + tag);
    }
};

QString GoldenDir() { return QDir::cleanPath(QStringLiteral(ORBISK_GOLDEN_DIR "/../../account_transactions/golden")); }

QStringList Arguments(const Case& c) {
    QStringList a{c.family ? QStringLiteral("--family") : QStringLiteral("--entity"), c.family ? kFamily : kEntity,
                  QStringLiteral("--group"), QString::number(c.group), QStringLiteral("--report"),
                  QString::number(c.report), QStringLiteral("--heading")};
    if (c.group == 12)
        a << QStringLiteral("--year-range") << QStringLiteral("2008,2008");
    else
        a << QStringLiteral("--period") << QStringLiteral("1,2008,12,2008");
    return a + c.extra;
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    auto both = [&](int group, int report, const QStringList& extra = {}, const QString& tag = {}, bool built = true) {
        cases.push_back({group, report, false, extra, tag, built});
        cases.push_back({group, report, true, extra, tag, built});
    };
    const QStringList checking = {QStringLiteral("--journal-kind"), QStringLiteral("1"),
                                  QStringLiteral("--journal-account"), QStringLiteral("2")};
    for (int n : {1, 2, 8, 10, 12}) both(5, n, checking);
    both(5, 1, {QStringLiteral("--journal-kind"), QStringLiteral("1")}, QStringLiteral("journal"));
    both(5, 13, {QStringLiteral("--journal-kind"), QStringLiteral("13")});
    // The trade blotter on the broker cash account (journal kind 11, asset accounts).
    both(5, 11, {QStringLiteral("--journal-kind"), QStringLiteral("11"), QStringLiteral("--journal-account"),
                 QStringLiteral("4")});
    both(6, 8, {QStringLiteral("--account"), QStringLiteral("First Harbor Checking")});
    // Account 2 by its number: every member of the family lists its own account 2.
    cases.push_back({6, 8, true, {QStringLiteral("--account"), QStringLiteral("2")}, QStringLiteral("account-2"), true,
                     QString()});
    for (int n : {9, 11, 12, 10, 27, 50, 51, 52, 53, 54, 55, 56, 40, 41, 42, 43, 44, 45, 46}) both(6, n);
    both(7, 3, {QStringLiteral("--payee"), QStringLiteral("Meadowlark Grocers")});
    both(7, 4, {QStringLiteral("--payee"), QStringLiteral("Crane & Hollow Engineering")});
    both(7, 5, {QStringLiteral("--payee"), QStringLiteral("Brenner Securities")});
    for (int n : {19, 20, 21, 27, 16, 17, 18, 24}) both(7, n);
    for (int n = 1; n <= 40; ++n) both(12, n);
    for (Case& c : cases) {
        // Report 10 asks for the status (the option box takes its default, Cleared); the books have no liability
        // account with a tax code, so report 41 has nothing to list.
        if (c.group == 5 && c.report == 10) c.box = QStringLiteral("[box] Select Status");
        if (c.group == 6 && c.report == 41) c.box = QStringLiteral("No activity for:");
        // The trade blotter of asset account 4: the household's brokerage cash and the woodworks' shop equipment; the
        // trust holds no account 4, and is named.
        if (c.group == 5 && c.report == 11 && c.family)
            c.box = QStringLiteral("[box] \"Tarrow Family Trust\" holds no account 4 of the journal kind \"Asset "
                                   "Accounts\": the family's entries leave it out.");
        // The household's First Harbor Checking by name: the trust and the woodworks hold none, and are named.
        if (c.group == 6 && c.report == 8 && c.family && c.tag.isEmpty())
            c.box = QStringLiteral("[box] \"Tarrow Family Trust\" holds no account \"First Harbor Checking\": the "
                                   "family's transactions leave it out. | \"Tarrow Woodworks LLC\" holds no account "
                                   "\"First Harbor Checking\": the family's transactions leave it out.");
    }
    return cases;
}

}  // namespace

TEST(GoldenReports, EveryTransactionReportMatchesItsGoldenFile) {
    const std::vector<Case> cases = Cases();
    std::vector<QStringList> lists;
    for (const Case& c : cases) lists.push_back(Arguments(c));
    const std::vector<RunResult> results = SampleProgramFolder().run(lists);
    if (UpdateMode()) QDir().mkpath(GoldenDir());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const RunResult& r = results[i];
        SCOPED_TRACE(c.fileName().toStdString());
        const QString path = QDir(GoldenDir()).filePath(c.fileName());
        if (c.box.startsWith(QStringLiteral("No "))) {
            // Nothing to list: the run says so and the runner reports an empty report.
            EXPECT_EQ(r.exitCode, 1) << r.log.constData();
            EXPECT_TRUE(r.log.contains(c.box.toUtf8())) << r.log.constData();
            EXPECT_FALSE(QFile::exists(path));
            continue;
        }
        if (!c.box.isEmpty()) {
            EXPECT_TRUE(r.log.contains(c.box.toUtf8())) << r.log.constData();
            RunResult quiet = r;  // the expected box aside; the totals check's lines stay
            quiet.log.clear();
            for (const QByteArray& line : r.log.split('\n'))
                if (line.startsWith("[totals] ")) quiet.log += line + '\n';
            ExpectGolden(path, quiet);
            continue;
        }
        if (!c.built) {
            EXPECT_NE(r.exitCode, 0) << "report " << c.group << "-" << c.report << " runs now: give it a golden file";
            EXPECT_FALSE(QFile::exists(path));
            continue;
        }
        ExpectGolden(path, r);
    }
}

// The "All Years" table listings of group 12, and those of the tables that hold no year (accounts, payees, chart,
// check forms), list every stored row of the entity's tables once, whatever range of years the run walks: over
// 2006 to 2008 (three year files of the household, and of each member of the family that has them) the grid is the
// one of 2008 alone, row for row. Each row once: no two rows of a listing are the same (every table row has its own
// key), so a row read once per year of the range would show up as a repeat.
TEST(GoldenReports, AllYearsListingsListEachStoredRowOnceOverAYearRange) {
    struct Run {
        int report;
        bool family;
        QString range;
    };
    std::vector<Run> runs;
    for (int report : {3, 6, 9, 12, 20, 27, 15, 23, 30, 34})
        for (bool family : {false, true})
            for (const char* range : {"2008,2008", "2006,2008"}) runs.push_back({report, family, QLatin1String(range)});
    std::vector<QStringList> lists;
    for (const Run& r : runs)
        lists.push_back({r.family ? QStringLiteral("--family") : QStringLiteral("--entity"), r.family ? kFamily : kEntity,
                         QStringLiteral("--group"), QStringLiteral("12"), QStringLiteral("--report"),
                         QString::number(r.report), QStringLiteral("--year-range"), r.range});
    const std::vector<RunResult> results = SampleProgramFolder().run(lists);
    for (size_t i = 0; i < runs.size(); i += 2) {
        SCOPED_TRACE(QStringLiteral("12-%1 %2").arg(runs[i].report).arg(runs[i].family ? "family" : "entity").toStdString());
        const RunResult& one = results[i];
        const RunResult& range = results[i + 1];
        ASSERT_EQ(one.exitCode, 0) << one.log.constData();
        ASSERT_EQ(range.exitCode, 0) << range.log.constData();
        const QStringList rows = QString::fromUtf8(range.csv).split(u'\n', Qt::SkipEmptyParts);
        EXPECT_GT(rows.size(), runs[i].report == 34 ? 1 : 2) << range.csv.constData();  // one check form
        EXPECT_EQ(QSet<QString>(rows.begin(), rows.end()).size(), rows.size()) << "a row listed twice";
        EXPECT_EQ(range.csv.count('\n'), one.csv.count('\n'));
        EXPECT_EQ(range.csv, one.csv);
    }
}

namespace {

double Amount(const QString& text) {
    QString t = text;
    t.remove(u',');
    return t.isEmpty() ? 0 : t.toDouble();
}

}  // namespace

// The detail trial balances (6-10, and 6-27 of the tax accounts) of every entity of the sample family foot: the
// closing TOTAL row is .00 in all four columns, and the IRA's account adds up to its ending balance.
//
// The IRA (account 49, "Meridian Income Fund - IRA/IRA") in 2008, by hand:
//   beginning   770 shares x 12.25 (the price of 31 December 2007)                    =  9,432.50
//   15 April    the contribution from checking, 320 shares x 12.50                   debit  4,000.00
//   31 December the fund's dividend reinvested, 40 shares x 11.80, a deposit on the
//               IRA's own register from Dividends/IRA (account 16 credited 472.00)  debit    472.00
//   31 December to market: 1,130 shares x 11.80 = 13,334.00 against 9,432.50 + 4,000.00
//               + 472.00 = 13,904.50, an unrealized loss (account 1 debited)         credit   570.50
//   activity 4,000.00 + 472.00 - 570.50 = 3,901.50; ending 9,432.50 + 3,901.50             = 13,334.00
// The reinvestment's two sides are 472.00 to the IRA and -472.00 to Dividends/IRA, so the activity column adds to
// .00. Had the reinvestment been a split of amount 0 on the IRA's register with a line to the IRA itself, the
// IRA's listed activity would be 3,429.50 and the TOTAL row -472.00.
TEST(SampleFamilyBooks, EveryDetailTrialBalanceFootsAndTheIraAddsToItsEndingBalance) {
    struct Run {
        int report;
        bool family;
    };
    const Run runs[] = {{10, false}, {10, true}, {27, false}, {27, true}};
    std::vector<QStringList> lists;
    for (const Run& r : runs)
        lists.push_back({r.family ? QStringLiteral("--family") : QStringLiteral("--entity"), r.family ? kFamily : kEntity,
                         QStringLiteral("--group"), QStringLiteral("6"), QStringLiteral("--report"),
                         QString::number(r.report), QStringLiteral("--period"), QStringLiteral("1,2008,12,2008")});
    const std::vector<RunResult> results = SampleProgramFolder().run(lists);
    for (size_t i = 0; i < std::size(runs); ++i) {
        const RunResult& r = results[i];
        SCOPED_TRACE(QStringLiteral("6-%1 %2").arg(runs[i].report).arg(runs[i].family ? "family" : "entity").toStdString());
        ASSERT_EQ(r.exitCode, 0) << r.log.constData();
        const QStringList lines = QString::fromUtf8(r.csv).split(u'\n', Qt::SkipEmptyParts);
        int totals = 0;
        bool iraSeen = false;
        double iraBegin = 0;
        qsizetype iraColumn = -1;
        for (const QString& line : lines) {
            const QStringList f = CsvFields(line);
            const qsizetype total = f.indexOf(QStringLiteral("TOTAL"));
            if (total >= 0) {
                ++totals;
                for (qsizetype k = total + 2; k <= total + 5; ++k)
                    EXPECT_EQ(f.value(k), QStringLiteral(".00")) << line.toStdString();
            }
            const qsizetype ira = f.indexOf(QStringLiteral("Meridian Income Fund - IRA/IRA (49)"));
            if (ira >= 0) {
                iraColumn = ira;
                iraBegin = Amount(f.value(ira + 2));
            } else if (iraColumn >= 0 && f.value(iraColumn) == QStringLiteral("Total")) {
                // Beginning + listed activity = ending balance, with no change unexplained by the activity.
                EXPECT_NEAR(iraBegin + Amount(f.value(iraColumn + 4)), Amount(f.value(iraColumn + 5)), 0.005)
                    << line.toStdString();
                EXPECT_EQ(f.value(iraColumn + 5), QStringLiteral("13,334.00")) << line.toStdString();
                iraSeen = true;
                iraColumn = -1;
            }
        }
        // One closing TOTAL row per entity: the household alone, or its three members.
        EXPECT_EQ(totals, runs[i].family ? 3 : 1) << r.csv.constData();
        if (runs[i].report == 10) { EXPECT_TRUE(iraSeen) << r.csv.constData(); }
    }
}

// Transactions by Account (report 8) of the family for account 2, chosen by its number: each member lists its own
// account 2 (the household's First Harbor Checking, the trust's and the woodworks' checking accounts at Ledgeport
// Bank), and each member's section is headed with that member's account, above its beginning balance. The page
// heading, one for the whole report, names the number the members share, not one member's account.
TEST(SampleFamilyBooks, TransactionsByAccountHeadsEachMembersSectionWithItsOwnAccount) {
    const std::vector<RunResult> results = SampleProgramFolder().run(
        {{QStringLiteral("--family"), kFamily, QStringLiteral("--group"), QStringLiteral("6"), QStringLiteral("--report"),
          QStringLiteral("8"), QStringLiteral("--period"), QStringLiteral("1,2008,12,2008"), QStringLiteral("--heading"),
          QStringLiteral("--account"), QStringLiteral("2")}});
    const RunResult& r = results[0];
    ASSERT_EQ(r.exitCode, 0) << r.log.constData();
    const QStringList lines = QString::fromUtf8(r.csv).split(u'\n');
    const qsizetype gridStart = lines.indexOf(QString());
    ASSERT_GT(gridStart, 0);
    EXPECT_TRUE(lines.mid(0, gridStart).contains(QStringLiteral("Account 2 of Each Member"))) << r.csv.constData();
    EXPECT_FALSE(lines.mid(0, gridStart).contains(QStringLiteral("First Harbor Checking (2)")));
    EXPECT_FALSE(lines.mid(0, gridStart).contains(QStringLiteral("Business Checking - Ledgeport Bank (2)")));
    // Member by member: the first text of the Payee/Payor column, and the row of the beginning balance after it.
    std::map<QString, QString> titles;
    std::map<QString, bool> beginningAfterTitle;
    for (const QString& line : lines.mid(gridStart + 2)) {
        const QStringList f = CsvFields(line);
        if (f.size() < 4 || f[0].isEmpty()) continue;
        if (!titles.count(f[0])) {
            if (!f[3].trimmed().isEmpty()) titles[f[0]] = f[3].trimmed();
        } else if (f[3] == QStringLiteral("Beginning Balance")) {
            beginningAfterTitle[f[0]] = true;
        }
    }
    QStringList found;
    for (const auto& [member, title] : titles) found << member + u'=' + title;
    EXPECT_EQ(found.join(u'|').toStdString(), "TARROW=First Harbor Checking (2)|TFT=Trust Checking - Ledgeport Bank (2)|"
                                              "WOOD=Business Checking - Ledgeport Bank (2)")
        << r.csv.constData();
    EXPECT_EQ(beginningAfterTitle.size(), 3u) << r.csv.constData();
}

// The same report of account 40, which no member posts to in 2008 (the trust's Hadley County bond, the others'
// accounts 40 of other names): the report lists nothing, and its heading still names the number every member
// lists, not the last member's account. Before, it named the woodworks' account 40.
TEST(SampleFamilyBooks, TransactionsByAccountOfANumberNoMemberPostsToStillNamesTheNumber) {
    const std::vector<RunResult> results = SampleProgramFolder().run(
        {{QStringLiteral("--family"), kFamily, QStringLiteral("--group"), QStringLiteral("6"), QStringLiteral("--report"),
          QStringLiteral("8"), QStringLiteral("--period"), QStringLiteral("1,2008,12,2008"), QStringLiteral("--heading"),
          QStringLiteral("--account"), QStringLiteral("40")}});
    const RunResult& r = results[0];
    const QStringList lines = QString::fromUtf8(r.csv).split(u'\n');
    EXPECT_EQ(lines.value(3), QStringLiteral("Account 40 of Each Member")) << r.csv.constData() << r.log.constData();
}

// The trade blotter (5-11) of account 2 of the family: the household's First Harbor Checking has the IRA's
// purchase of 15 April 2008, the trust's and the woodworks' checking accounts (their accounts 2) have no trade.
// The page heading names the number the members share (their accounts 2 have other names); each member without
// entries has its box, naming the member and its own account. The trust alone gets the same box.
TEST(SampleFamilyBooks, TradeBlotterOfOneAccountNamesEachMemberWithoutEntries) {
    const QStringList blotter = {QStringLiteral("--group"), QStringLiteral("5"), QStringLiteral("--report"),
                                 QStringLiteral("11"), QStringLiteral("--journal-kind"), QStringLiteral("1"),
                                 QStringLiteral("--journal-account"), QStringLiteral("2"), QStringLiteral("--period"),
                                 QStringLiteral("1,2008,12,2008"), QStringLiteral("--heading")};
    const std::vector<RunResult> results = SampleProgramFolder().run(
        {QStringList{QStringLiteral("--family"), kFamily} + blotter,
         QStringList{QStringLiteral("--entity"), QStringLiteral("Tarrow Family Trust")} + blotter});
    auto box = [](const char* account, const char* member) {
        return QStringLiteral("[box] No entries for: |      Security Trade Blotter | %1 (2)  | For Entity: |      %2 | "
                              "From: January 2008  To: December 2008")
            .arg(QLatin1String(account), QLatin1String(member));
    };
    auto boxes = [](const RunResult& r) {
        QStringList out;
        for (const QString& line : QString::fromUtf8(r.log).split(u'\n'))
            if (line.startsWith(QStringLiteral("[box] "))) out << line;
        return out;
    };
    const RunResult& family = results[0];
    ASSERT_EQ(family.exitCode, 0) << family.log.constData();
    EXPECT_EQ(boxes(family), QStringList({box("Trust Checking - Ledgeport Bank", "Tarrow Family Trust"),
                                          box("Business Checking - Ledgeport Bank", "Tarrow Woodworks LLC")}));
    const QStringList lines = QString::fromUtf8(family.csv).split(u'\n');
    EXPECT_EQ(lines.value(3), QStringLiteral("Account 2 of Each Member")) << family.csv.constData();
    EXPECT_TRUE(family.csv.contains("TARROW,Mutual Funds-Fixed Inc,Apr 15 08,First Harbor Checking (2),"))
        << family.csv.constData();
    const RunResult& trust = results[1];
    EXPECT_EQ(trust.exitCode, 1) << trust.log.constData();
    EXPECT_EQ(boxes(trust), QStringList({box("Trust Checking - Ledgeport Bank", "Tarrow Family Trust")}));
}
