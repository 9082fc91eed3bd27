// The damage sweep of three more kinds, beside the other sweeps and with their helpers (support/DamageSweepBooks.h):
// copies of the sample books, each with one value damaged, run through the report runner on reports that read it,
// and judged against the sound books' run: the sound figures, or figures with the run's notice naming the damage, or
// a box naming it and an exit code that is not 0; never other figures without a word, never a hang.
//
// - An empty text ('') in the columns the reports read: every reader takes it as it takes NULL, so it is named as
//   NULL is (or read as the sound books are).
// - The Memos table, the investment memos the trades point to: a quantity, tax basis or date of no value, below 0,
//   a text, beyond what a figure can hold, far in the future or the past.
// - The numbers of the securities files (a bond's coupon rate and yield to maturity): named under the file's own
//   heading when no report can hold them; an empty text reads as NULL does (no rate).
// - The periodic fields of a payee (due date, how often, count of cycles, payee type) the payee lists read.
// - Every column of the securities files: a bond's row in the user's file (a date, frequency or symbol that places
//   no payment named on the projected cash flow) and the index weights of the master's.
#include <gtest/gtest.h>

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <map>
#include <memory>
#include <set>

#include "generator/ProgramFolder.h"
#include "support/DamageSweepBooks.h"

namespace {

using testsupport::damage_sweep::BooksCopy;
using testsupport::damage_sweep::Judge;
using testsupport::damage_sweep::RunOutcome;
using testsupport::damage_sweep::RunSweep;
using testsupport::damage_sweep::SweepRun;
using testsupport::damage_sweep::Verdict;
using testsupport::damage_sweep::VerdictName;

const QStringList kEntity = {"--entity", "Hollis & Mae Tarrow"};
const QStringList kFamily = {"--family", "Tarrow Family"};

const QStringList kBudgetIncome = {"--group", "1", "--report", "6", "--month-year", "12,2008,2008"};
const QStringList kBalanceSheet = {"--group", "2", "--report", "11", "--month-year", "12,2008,2008"};
const QStringList kHoldingPeriods = {"--group", "4", "--report", "4", "--month-year", "12,2008,2008"};
const QStringList kHoldings = {"--group", "4", "--report", "16", "--month-year", "12,2008,2008"};
const QStringList kJournal = {"--group", "5", "--report", "1", "--journal-kind", "1", "--period", "1,2008,12,2008"};
const QStringList kTradeBlotter = {"--group", "5", "--report", "11", "--journal-kind", "11", "--period",
                                   "1,2008,12,2008"};
const QStringList kTrialBalance = {"--group", "6", "--report", "9", "--period", "1,2008,12,2008"};
const QStringList kRegister = {"--group", "6", "--report", "50", "--period", "1,2008,12,2008"};
const QStringList kReturn = {"--group", "10", "--report", "1", "--period", "1,2008,12,2008"};
const QStringList kSecuritiesData = {"--group", "11", "--report", "1", "--month-year", "12,2008,2008"};
const QStringList kInvestmentsData = {"--group", "11", "--report", "2", "--month-year", "12,2008,2008"};
const QStringList kAllocation = {"--group", "11", "--report", "7", "--month-year", "12,2008,2008"};
const QStringList kSectors = {"--group", "11", "--report", "4", "--month-year", "12,2008,2008"};
const QStringList kStyleBox = {"--group", "11", "--report", "11", "--month-year", "12,2008,2008"};
const QStringList kCashFlow = {"--group", "11", "--report", "31", "--month-year", "12,2008,2008"};
const QStringList kPayees = {"--group", "9", "--report", "1", "--year-range", "2008,2008"};
const QStringList kPayeesByDueDate = {"--group", "9", "--report", "5", "--year-range", "2008,2008"};
const QStringList kPayeesAndPayors = {"--group", "9", "--report", "11", "--year-range", "2008,2008"};

// The rows the damages address.
const QString kHousehold = "Entity_No = 1";
const QString kChecking = kHousehold + " AND Account_No = 2 AND Yr = 2008";  // First Harbor Checking
const QString kSalary = kHousehold + " AND Account_No = 10 AND Yr = 2008";   // a budgeted income account
const QString kPalmer = kHousehold + " AND Account_No = 42";                  // Palmer Foods, a stock held
const QString kSplit = kHousehold + " AND Yr = 2008 AND Trans_No = 200";     // a split of the household
// The sale of 150 CRVX of February 2008 (transaction 21), a basis of 7,200.00: its memo.
const QString kSale = kHousehold + " AND Yr = 2008 AND Memo_No = 1";
// A purchase of 320 MINCX (transaction 71): its memo, a plain memo with a symbol.
const QString kPurchase = kHousehold + " AND Yr = 2008 AND Memo_No = 2";
const QString kBond = "Ticker = '105112AC7'";  // Brandt Rail 5% 2015, in the user's securities file

// One damage: its statement (on the books, or on a securities file of the program folder), the runs that read it,
// the verdicts it may have, and what the notice or the box must hold.
struct Damage {
    QString name, sql;
    std::vector<QStringList> runs;
    std::set<Verdict> allowed;
    QString mention;
    QString securitiesFile = QString();  // "user_securities.mdb" or "master_securities.mdb"; "" for the books
    // A text of a securities file that a report shows as it stands (a name, a code it shows as "(undefined)"): a run
    // with other texts and no word that shows it counts as the sound figures.
    QString shows = QString();
};

const std::set<Verdict> kNamedOrSound = {Verdict::SoundFigures, Verdict::Notice, Verdict::Stopped};
const std::set<Verdict> kNamed = {Verdict::Notice, Verdict::Stopped};

std::vector<QStringList> Of(const QStringList& who, std::initializer_list<QStringList> reports) {
    std::vector<QStringList> runs;
    for (const QStringList& r : reports) runs.push_back(who + r);
    return runs;
}

std::vector<QStringList> operator+(std::vector<QStringList> a, const std::vector<QStringList>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// '' in every column the reports read that a sound or named reading has (the links of a split's chain, a payee or
// check number and the memo's number are read by other checks and swept with them).
std::vector<Damage> EmptyTexts() {
    std::vector<Damage> list;
    const auto add = [&](const QString& table, const QString& column, const QString& where,
                         std::vector<QStringList> runs, const std::set<Verdict>& allowed, const QString& mention) {
        list.push_back({table + "." + column + " ''",
                        QString("UPDATE %1 SET %2 = '' WHERE %3").arg(table, column, where), std::move(runs), allowed,
                        mention});
    };
    add("Balances", "Balance12", kChecking, Of(kEntity, {kBalanceSheet, kJournal}) + Of(kFamily, {kBalanceSheet}),
        kNamed, "Balance12");
    add("Balances", "Balance0", kChecking, Of(kEntity, {kBalanceSheet, kTrialBalance}), kNamed, "Balance0");
    add("Balances", "Budget11", kSalary, Of(kEntity, {kBudgetIncome}), kNamed, "Budget11");
    add("Balances", "Budget12", kSalary, Of(kEntity, {kBudgetIncome}), kNamed, "Budget12");
    add("Balances", "Payment", kPalmer + " AND Yr = 2008", Of(kEntity, {kHoldings}), kNamedOrSound, "Payment");
    for (const char* column : {"Cost12", "Tax12", "Qty12", "Price12"})
        add("Balances", column, kPalmer + " AND Yr = 2008", Of(kEntity, {kHoldingPeriods, kHoldings}) +
            Of(kFamily, {kAllocation}), kNamed, column);
    add("Transactions", "Amount", kSplit, Of(kEntity, {kJournal, kTrialBalance}), kNamed, "holds no amount");
    add("Transactions", "Trans_Date", kSplit, Of(kEntity, {kJournal}), kNamedOrSound, "holds no date");
    add("Transactions", "Mth", kSplit, Of(kEntity, {kJournal, kTrialBalance}), kNamed, "is posted in month");
    add("Transactions", "Status", kSplit, Of(kEntity, {kJournal}), kNamed, "the status");
    add("Transactions", "Account_No", kSplit, Of(kEntity, {kTrialBalance}), kNamed, "no account of the entity");
    add("Transactions", "Journal_No", kSplit, Of(kEntity, {kJournal}), kNamed, "no account of the entity");
    add("Distributions", "Amount", kSplit + " AND Line_No = 1", Of(kEntity, {kJournal, kTrialBalance}), kNamed,
        "holds no amount");
    add("Distributions", "Account_No", kSplit + " AND Line_No = 1", Of(kEntity, {kTrialBalance}), kNamed,
        "no account of the entity");
    // The lot's own row: its acquisition date gives its holding period; its amounts are replaced by those of its
    // Balances row, so an empty one leaves the figures as they are.
    add("Accounts", "Date_Acquired", kPalmer, Of(kEntity, {kHoldingPeriods}) + Of(kFamily, {kInvestmentsData}), kNamed,
        "Date_Acquired");
    // The same date gone another way: NULL, the books' empty date, a date beyond those the books' dates hold.
    for (const char* value : {"NULL", "'1801-01-01'", "'9999-12-31'"})
        list.push_back({QString("Accounts.Date_Acquired %1").arg(value),
                        QString("UPDATE Accounts SET Date_Acquired = %1 WHERE %2").arg(value, kPalmer),
                        Of(kEntity, {kHoldingPeriods}) + Of(kFamily, {kInvestmentsData}), kNamed, "Date_Acquired"});
    add("Accounts", "Date_Sold", kPalmer, Of(kEntity, {kHoldingPeriods}), kNamedOrSound, "Date_Sold");
    for (const char* column : {"Price", "Qty", "Cost_Basis", "Tax_Basis", "Proceeds", "Evaluation_Date"})
        add("Accounts", column, kPalmer, Of(kEntity, {kHoldings}), kNamedOrSound, column);
    add("Accounts", "Format_Type", kPalmer, Of(kEntity, {kHoldings}), kNamed, "format type");
    add("Entity", "Rpt_Opt_ROIPercentNo", kHousehold, Of(kEntity, {kReturn}), kNamed, "Rpt_Opt_ROIPercentNo");
    return list;
}

// The investment memos of a sale and a purchase: each column in each way, on the trade blotter (quantities, bases and
// gains) and on the asset accounts' transactions (each memo's line with its date and quantity). A stop of a family
// run leaves the members' lines written before it on standard output (exit code 1).
std::vector<Damage> MemoColumns() {
    std::vector<Damage> list;
    const std::vector<QStringList> runs = Of(kFamily, {kTradeBlotter}) + Of(kEntity, {kRegister});
    const auto add = [&](const QString& column, const QString& value, const QString& where, const QString& mention) {
        list.push_back({QString("Memos.%1 %2 (%3)").arg(column, value, where == kSale ? "sale" : "purchase"),
                        QString("UPDATE Memos SET %1 = %2 WHERE %3").arg(column, value, where), runs, kNamedOrSound,
                        mention});
    };
    for (const QString& where : {kSale, kPurchase}) {
        for (const char* value : {"NULL", "''", "-1"}) add("Qty", value, where, "quantity");
        for (const char* value : {"'abc'", "1e300"}) add("Qty", value, where, "Qty");
        for (const char* value : {"NULL", "''", "'abc'", "'9999-12-31'", "'1801-01-01'"})
            add("Inv_Date", value, where, "as its date");
    }
    for (const char* value : {"NULL", "''", "-1"}) add("Tax_Basis", value, kSale, "tax basis");
    for (const char* value : {"'abc'", "1e300"}) add("Tax_Basis", value, kSale, "Tax_Basis");
    return list;
}

// A bond's rates in the user's securities file.
std::vector<Damage> SecurityNumbers() {
    std::vector<Damage> list;
    for (const char* column : {"CouponRate", "YieldtoMaturity"})
        for (const char* value : {"'abc'", "1e300", "-1"})
            list.push_back({QString("Securities.%1 %2").arg(column, value),
                            QString("UPDATE Securities SET %1 = %2 WHERE %3").arg(column, value, kBond),
                            Of(kFamily, {kSecuritiesData}), kNamed, column, "user_securities.mdb"});
    return list;
}

// Every column of the bond's row in the user's file, each in every way a damaged file holds it; and the index weights
// of the master's. The projected cash flow places the bond's payments by its symbol, dates, rate and frequency: what
// places none is named there. The reports of classes show a text as it stands and a code they do not know as
// "(undefined)".
std::vector<Damage> SecurityColumns() {
    std::vector<Damage> list;
    const QStringList values = {"NULL", "''", "'abc'", "-1", "0.5", "1e300", "'9999-12-31'", "'1801-01-01'"};
    const auto add = [&](const QString& column, const QString& value, std::vector<QStringList> runs,
                         const std::set<Verdict>& allowed, const QString& mention, const QString& shows = {}) {
        list.push_back({QString("Securities.%1 %2").arg(column, value),
                        QString("UPDATE Securities SET %1 = %2 WHERE %3").arg(column, value, kBond), std::move(runs),
                        allowed, mention, "user_securities.mdb", shows});
    };
    for (const QString& value : values) {
        for (const char* column : {"MaturityDate", "FirstPayment"})
            add(column, value, Of(kFamily, {kCashFlow}), kNamed, "105112AC7");
        for (const char* column : {"Frequency", "Ticker"})
            if (value != "0.5" || QLatin1String(column) != QLatin1String("Frequency"))
                add(column, value, Of(kFamily, {kCashFlow}), kNamed, "105112AC7");
        for (const char* column : {"Name", "TypeCode", "SectorCode", "IndustryCode", "Benchmark", "Capitalization",
                                   "CountryCode", "State", "BondRating"})
            add(column, value, Of(kFamily, {kSecuritiesData, kCashFlow}), kNamedOrSound, "105112AC7",
                // A code of a list the master holds (sector, industry, country) that the list lacks is "(undefined)".
                value == "NULL" || value == "''" || value == "'abc'" || value == "1e300" ||
                        (QString::fromLatin1(column).endsWith(QLatin1String("Code")) &&
                         QLatin1String(column) != QLatin1String("TypeCode"))
                    ? QStringLiteral("(undefined)")
                    : QString(value).remove(QLatin1Char('\'')));
    }
    // A frequency of 0.5 is none of the codes, a text: named as 'abc' is.
    add("Frequency", "0.5", Of(kFamily, {kCashFlow}), kNamed, "Frequency");
    // The master's index weights: a share of 0 to 1 of each index.
    for (const char* value : {"1e300", "-1", "'abc'"}) {
        for (const auto& [table, where] : {std::pair<QString, QString>{"Sector", "SectorCode = 'IND'"},
                                           {"Industry", "IndustryCode = 'RAIL'"},
                                           {"Style", "Capitalization = 'L' AND Benchmark = 'V'"}})
            list.push_back({QString("%1.M500Wt %2").arg(table, value),
                            QString("UPDATE %1 SET M500Wt = %2, MS2000Wt = %2 WHERE %3").arg(table, value, where),
                            Of(kFamily, {kSectors, kStyleBox}), kNamedOrSound, "which is no weight of an index",
                            "master_securities.mdb"});
    }
    return list;
}

// The periodic fields of payee 1 (the mortgage: monthly, one cycle, due 1 January 2009), each in every way a damaged
// table holds it, nothing (NULL, an empty text) included: a payee without a schedule holds the empty date and 0s, so
// a field that holds nothing is damage the list names; every payee is a payee, a payor or both.
std::vector<Damage> PayeePeriodicFields() {
    std::vector<Damage> list;
    const std::vector<QStringList> runs = Of(kEntity, {kPayees, kPayeesByDueDate, kPayeesAndPayors});
    for (const char* column : {"Due_Date", "How_Often", "How_OftenNo", "PayeePayor"})
        for (const char* value : {"NULL", "''", "'abc'", "-1", "0.5", "1e300", "'9999-12-31'"}) {
            list.push_back({QString("Payee.%1 %2").arg(column, value),
                            QString("UPDATE Payee SET %1 = %2 WHERE %3 AND Pay_No = 1").arg(column, value, kHousehold),
                            runs, kNamed,
                            QString("in %1, which is").arg(column)});
        }
    return list;
}

// The names of reference rows that hold nothing: a sector of the master securities file (its holdings and its index
// weights would stand under no name) and a line of the master chart of accounts (no name to compare the entity's
// groups with). Named; the chart's comparison counts no difference on the nameless line.
std::vector<Damage> ReferenceNames() {
    std::vector<Damage> list;
    const QStringList industries = {"--group", "11", "--report", "5", "--month-year", "12,2008,2008"};
    const QStringList masterChart = {"--group", "8", "--report", "5", "--year-range", "2008,2008"};
    for (const char* value : {"NULL", "''"}) {
        list.push_back({QString("Sector.Sector %1").arg(value),
                        QString("UPDATE Sector SET Sector = %1 WHERE SectorCode = 'FIN'").arg(value),
                        Of(kFamily, {kSectors, industries}), kNamed, "The Sector row \"FIN\" holds",
                        "master_securities.mdb"});
        list.push_back({QString("MCA.Group_Name %1").arg(value),
                        QString("UPDATE MCA SET Group_Name = %1 WHERE MCA_No = 3").arg(value), Of(kEntity, {masterChart}),
                        kNamed, "holds no name for line 3 (code 102)"});
    }
    return list;
}

// Statements on a SQLite file of the copy; "" when they went in and each changed a row.
QString DamageFile(const QString& file, const QString& sql) {
    const QString name = "sweep_" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(file);
        if (!db.open()) error = db.lastError().text();
        QSqlQuery q(db);
        if (error.isEmpty() && !q.exec(sql)) error = q.lastError().text();
        else if (error.isEmpty() && q.numRowsAffected() < 1) error = "no row changed by " + sql;
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

// A run judged as the other sweeps judge it; a notice on one of the program's own files (the securities files) stands
// under that file's heading instead of the books'.
Verdict JudgeRun(const RunOutcome& o, const RunOutcome& sound, const Damage& d) {
    if (!d.securitiesFile.isEmpty() && o.finished && o.exitCode == 0) {
        const QStringList boxes = o.boxes();
        if (boxes.size() == 1 &&
            boxes[0].startsWith("The securities file " + d.securitiesFile + " is damaged where this report read it:"))
            return boxes[0].contains(d.mention) ? Verdict::Notice : Verdict::Unnamed;
    }
    const Verdict v = Judge(o, sound, d.mention);
    return v == Verdict::Silent && !d.shows.isEmpty() && o.out.contains(d.shows) ? Verdict::SoundFigures : v;
}

class DamageSweepEmptyTexts : public testing::Test {
protected:
    static void SetUpTestSuite() {
        pristine_ = new QTemporaryDir;
        books::SetUpProgramFolder(home(), windows());
    }
    static void TearDownTestSuite() {
        delete pristine_;
        pristine_ = nullptr;
    }
    static QString home() { return QDir(pristine_->path()).filePath("home"); }
    static QString windows() { return QDir(pristine_->path()).filePath("windows"); }

    // Every damage on a copy of its own, all runs at once; each judged against the sound run of its report. Returns
    // the damaged runs' outcomes by damage name and run, for the checks that compare two damages.
    std::map<QString, RunOutcome> Sweep(const std::vector<Damage>& damages) {
        std::vector<QStringList> reports;
        for (const Damage& d : damages)
            for (const QStringList& r : d.runs)
                if (std::find(reports.begin(), reports.end(), r) == reports.end()) reports.push_back(r);
        std::vector<SweepRun> runs;
        for (const QStringList& r : reports) runs.push_back({home(), windows(), r});
        const std::vector<RunOutcome> soundOutcomes = RunSweep(ORBISK_REPORT_RUNNER, runs);
        std::map<QString, RunOutcome> sound;
        for (size_t i = 0; i < reports.size(); ++i) {
            const RunOutcome& o = soundOutcomes[i];
            EXPECT_TRUE(o.finished && o.exitCode == 0 && o.boxes().isEmpty() && o.hasFigures())
                << reports[i].join(' ').toStdString() << "\n" << o.err.toStdString();
            sound[reports[i].join(' ')] = o;
        }
        std::vector<std::unique_ptr<BooksCopy>> copies;
        std::vector<std::pair<const Damage*, QStringList>> jobs;
        runs.clear();
        for (const Damage& d : damages) {
            copies.push_back(std::make_unique<BooksCopy>(home(), windows(), books::kSampleBooksFile));
            const QString error =
                !d.securitiesFile.isEmpty() ? DamageFile(QDir(copies.back()->home()).filePath(d.securitiesFile), d.sql)
                                            : copies.back()->damage(d.sql);
            EXPECT_EQ(error.toStdString(), "") << d.name.toStdString();
            for (const QStringList& r : d.runs) {
                runs.push_back({copies.back()->home(), copies.back()->windows(), r});
                jobs.push_back({&d, r});
            }
        }
        const std::vector<RunOutcome> outcomes = RunSweep(ORBISK_REPORT_RUNNER, runs);
        std::map<QString, RunOutcome> byName;
        for (size_t i = 0; i < jobs.size(); ++i) {
            const Damage& d = *jobs[i].first;
            const QString report = jobs[i].second.join(' ');
            const RunOutcome& o = outcomes[i];
            SCOPED_TRACE((d.name + " / " + report).toStdString());
            const Verdict v = JudgeRun(o, sound.at(report), d);
            EXPECT_TRUE(d.allowed.count(v)) << VerdictName(v) << "\nexit " << o.exitCode << "\n"
                                            << o.err.toStdString() << o.out.left(1500).toStdString();
            byName[d.name + " / " + report] = o;
        }
        return byName;
    }
    static QTemporaryDir* pristine_;
};

QTemporaryDir* DamageSweepEmptyTexts::pristine_ = nullptr;

TEST_F(DamageSweepEmptyTexts, AnEmptyTextInAColumnAReportReadsIsNamedAsNullIs) { Sweep(EmptyTexts()); }

TEST_F(DamageSweepEmptyTexts, EveryDamagedInvestmentMemoIsNamed) { Sweep(MemoColumns()); }

// The rates no report can hold are named; an empty rate reads as no rate, the same report as NULL gives.
TEST_F(DamageSweepEmptyTexts, TheSecuritiesFilesNumbersAreNamedOrReadAsNone) {
    Sweep(SecurityNumbers());
    std::vector<Damage> none;
    for (const char* value : {"NULL", "''"})
        none.push_back({QString("no rate %1").arg(value),
                        QString("UPDATE Securities SET CouponRate = %1, YieldtoMaturity = %1 WHERE %2").arg(value, kBond),
                        Of(kFamily, {kSecuritiesData}), {Verdict::SoundFigures, Verdict::Silent}, "",
                        "user_securities.mdb"});
    const std::map<QString, RunOutcome> outcomes = Sweep(none);
    const QString report = (kFamily + kSecuritiesData).join(' ');
    const RunOutcome& null = outcomes.at("no rate NULL / " + report);
    const RunOutcome& empty = outcomes.at("no rate '' / " + report);
    EXPECT_EQ(null.exitCode, 0);
    EXPECT_TRUE(null.boxes().isEmpty()) << null.err.toStdString();
    EXPECT_EQ(empty.out.toStdString(), null.out.toStdString());
    EXPECT_EQ(empty.boxes(), null.boxes());
}

TEST_F(DamageSweepEmptyTexts, APayeesPeriodicFieldThatNoReadingTakesIsNamed) { Sweep(PayeePeriodicFields()); }

// The household's chart matches the master chart line for line (0 differences): a nameless master line is no
// difference of the household's "Checking" from it.
TEST_F(DamageSweepEmptyTexts, AReferenceRowWithoutANameIsNamed) {
    for (const auto& [name, outcome] : Sweep(ReferenceNames()))
        if (name.startsWith("MCA.")) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_TRUE(outcome.out.contains(",0,Number of differences")) << outcome.out.toStdString();
        }
}

TEST_F(DamageSweepEmptyTexts, EveryColumnOfTheSecuritiesFilesIsNamedOrReadAsTheReportsShowIt) { Sweep(SecurityColumns()); }

}  // namespace
