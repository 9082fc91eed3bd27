/*
 * Writes small account books into a database, runs return reports over them and reads saved copies
 * of a report back through an outside spreadsheet program. Each fill function sends entities,
 * accounts, chart and transactions through one sink, finishes it, and then stores the report
 * options with an SQL update. The run functions hand down to one another until a choice is built
 * and passed to the report runner. Range, qualifier, grid and chosen name travel in global state,
 * so a choice has to be run before the next one is built. The read-back half saves files, converts
 * them to CSV and picks out the XIRR figure.
 */
#include "ReturnBooks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "app/CommonArea.h"
#include "app/SettingsWords.h"
#include "generator/BookDatabase.h"
#include "generator/BookSink.h"
#include "generator/EntityRows.h"
#include "generator/Ledger.h"
#include "output/ReportOptionWords.h"
#include "platform/ReportGrid.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/ReportLists.h"
#include "report/ReportRun.h"
#include "report/SavedReportFiles.h"
#include "support/Csv.h"

namespace returntest {

using namespace books;

// Decodes all-zero cells to get the dialog's defaults, overrides the named checks and encodes the
// result again. An empty list therefore gives the default word.
int ReturnOptionWord(std::initializer_list<std::pair<std::string_view, bool>> options) {
    const output::OptionDialogSpec* dialog = output::OptionDialogOf(10);
    output::OptionCells cells{};
    output::OptionValues values = output::DecodeOptionWords(*dialog, cells);
    for (const auto& [key, on] : options) {
        // An unknown key fails the test here but does not stop it: the word is still returned,
        // with that option left out.
        bool found = false;
        for (const output::OptionCheckSpec& c : dialog->checks)
            if (std::string_view(c.key) == key) {
                values.checks[size_t(c.index)] = on;
                found = true;
            }
        EXPECT_TRUE(found) << "no return option " << key;
    }
    // The values go back into the cells they were decoded from, and the result is the cell that
    // the dialog's first word names, not simply cell 0.
    output::EncodeOptionWords(*dialog, values, cells);
    return cells[size_t(dialog->words[0].cell)];
}

// The statement has no WHERE clause, so it changes every entity row present when it runs. The fill
// functions run it last for that reason; in the family book it reaches both entities.
QString ReturnOptionsUpdate() {
    return QStringLiteral("UPDATE Entity SET Rpt_Opt_ROI = %1, Rpt_Opt_ROIPercentNo = 4")
        .arg(ReturnOptionWord({{"Cents", true}}));
}

namespace {

// Opening balances are in cents, so 5000000 is 50,000.00. Format, opening and tax default to 0,
// which lets plain income and equity accounts be written with three arguments.
AccountSpec Account(long no, const QString& name, long code, int format = 0, Cents opening = 0, int tax = 0) {
    AccountSpec a;
    a.no = no;
    a.name = name;
    a.code = code;
    a.format = format;
    a.opening = opening;
    a.tax = tax;
    return a;
}

ChartEntry Heading(ChartLevel level, long code, const QString& name) {
    ChartEntry e;
    e.level = level;
    e.code = code;
    e.name = name;
    return e;
}

// The entry refers to its account by number alone. Its place under a heading comes from the order
// of the addChart calls, so moving a call moves the account to another group or class.
ChartEntry AccountEntry(long no) {
    ChartEntry e;
    e.level = ChartLevel::Account;
    e.accountNo = no;
    return e;
}

// The amount is in cents and positive in all the books here; the check value carries the
// direction. Seen from the journal account, -2 is a deposit and 0 a charge: journal 3, account 2,
// check -2, 500000 moves 5,000.00 from account 2 into account 3.
Txn Entry(const QDate& date, long journal, long account, long check, Cents amount) {
    Txn t;
    t.date = date;
    t.journal = journal;
    t.account = account;
    t.check = check;
    t.amount = amount;
    return t;
}

}  // namespace

// The opening balances and posts produce the worked figures in the header, so a changed amount or
// date here means working those out again.
void FillReturnBooks(QSqlDatabase db) {
    auto sink = MakeSink(db);
    BookSet set(*sink);
    EntitySpec entity;
    entity.no = 1;
    entity.name = QStringLiteral("Fenwick Trust");
    entity.abbr = QStringLiteral("FENW");
    entity.type = 'I';
    entity.firstYear = 2006;
    entity.lastYear = 2007;
    entity.journal = 3;
    entity.unrealGain = 1;
    WriteEntity(set, entity);

    EntityBooks b(set, 1, 2006, 2007);
    // Accounts -1 and 0 are added for each entity in these books but get no chart entry.
    b.addAccount(Account(-1, QStringLiteral("Net Income"), 0));
    b.addAccount(Account(0, QStringLiteral("Net Worth"), 0));
    b.addAccount(Account(1, QStringLiteral("Unrealized Gains"), 13100));
    b.addAccount(Account(2, QStringLiteral("Checking"), 102, 2, 5000000));
    b.addAccount(Account(3, QStringLiteral("Broker Cash"), 206, 44, 1000000));
    b.addAccount(Account(4, QStringLiteral("Growth Lot"), 211, 7));
    b.addAccount(Account(10, QStringLiteral("Dividends"), 20110, 0, 0, 95));
    // The part of the name after the slash is the qualifier, which is how a report run with "IRA"
    // finds this account and account 21.
    b.addAccount(Account(20, QStringLiteral("Growth Fund/IRA"), 301, 12, 2000000));
    b.addAccount(Account(21, QStringLiteral("Interest/IRA"), 20120));
    b.addChart(Heading(ChartLevel::Class, 0, QStringLiteral("ASSETS")));
    b.addChart(Heading(ChartLevel::Group, 100, QStringLiteral("Cash")));
    b.addChart(AccountEntry(2));
    b.addChart(Heading(ChartLevel::Group, 200, QStringLiteral("Brokerage")));
    b.addChart(AccountEntry(3));
    b.addChart(AccountEntry(4));
    b.addChart(Heading(ChartLevel::Group, 300, QStringLiteral("Retirement")));
    b.addChart(AccountEntry(20));
    // This class heading has no accounts beneath it, so the chart also contains an empty class.
    b.addChart(Heading(ChartLevel::Class, 10000, QStringLiteral("LIABILITIES")));
    b.addChart(Heading(ChartLevel::Class, 13000, QStringLiteral("EQUITY")));
    b.addChart(AccountEntry(1));
    b.addChart(Heading(ChartLevel::Class, 20000, QStringLiteral("INCOME")));
    b.addChart(AccountEntry(10));
    b.addChart(AccountEntry(21));
    // The lot has no opening balance, so this purchase of 6,000.00 and the later gain of 1,000.00
    // make up its whole ending value of 7,000.00. Broker Cash ends at 10,000 - 6,000 + 5,000 + 200
    // - 3,000 = 6,200.00.
    b.post(Entry(QDate(2007, 2, 1), 3, 4, 0, 600000));
    b.post(Entry(QDate(2007, 3, 1), 3, 2, -2, 500000));
    b.post(Entry(QDate(2007, 6, 30), 3, 10, -2, 20000));
    b.post(Entry(QDate(2007, 9, 15), 3, 2, 0, 300000));
    b.post(Entry(QDate(2007, 12, 31), 4, 1, -2, 100000));
    // The posts from here on belong to the IRA investment. They are grouped by investment and not
    // by date, so a 2006 entry follows those of 2007.
    b.post(Entry(QDate(2006, 4, 1), 20, 2, -2, 200000));
    b.post(Entry(QDate(2007, 6, 30), 20, 21, -2, 10000));
    // This interest is booked on Checking and not on account 20, so it counts as earned income
    // without raising the investment's ending value.
    b.post(Entry(QDate(2007, 9, 30), 2, 21, -2, 5000));
    b.post(Entry(QDate(2007, 12, 31), 20, 1, -2, 50000));
    b.finish();
    sink->finish();
    // The update can only change rows that already exist, so it comes after the sink has finished.
    Exec(db, ReturnOptionsUpdate());
}

// Puts each outside flow on the last day of a month, where a mistake of one day would move it into
// the next month.
void FillMonthEndBooks(QSqlDatabase db) {
    auto sink = MakeSink(db);
    BookSet set(*sink);
    EntitySpec entity;
    entity.no = 1;
    entity.name = QStringLiteral("Fenwick Trust");
    entity.abbr = QStringLiteral("FENW");
    entity.type = 'I';
    entity.firstYear = 2007;
    entity.lastYear = 2007;
    entity.journal = 3;
    entity.unrealGain = 1;
    WriteEntity(set, entity);
    EntityBooks b(set, 1, 2007, 2007);
    b.addAccount(Account(-1, QStringLiteral("Net Income"), 0));
    b.addAccount(Account(0, QStringLiteral("Net Worth"), 0));
    b.addAccount(Account(1, QStringLiteral("Unrealized Gains"), 13100));
    b.addAccount(Account(2, QStringLiteral("Checking"), 102, 2, 5000000));
    b.addAccount(Account(3, QStringLiteral("Broker Cash"), 206, 44, 1000000));
    b.addAccount(Account(4, QStringLiteral("Growth Lot"), 211, 7));
    b.addChart(Heading(ChartLevel::Class, 0, QStringLiteral("ASSETS")));
    b.addChart(Heading(ChartLevel::Group, 100, QStringLiteral("Cash")));
    b.addChart(AccountEntry(2));
    b.addChart(Heading(ChartLevel::Group, 200, QStringLiteral("Brokerage")));
    b.addChart(AccountEntry(3));
    b.addChart(AccountEntry(4));
    b.addChart(Heading(ChartLevel::Class, 13000, QStringLiteral("EQUITY")));
    b.addChart(AccountEntry(1));
    b.post(Entry(QDate(2007, 2, 28), 3, 2, -2, 200000));
    // The gain is 240.00 on a base of 12,000.00. If February's deposit were missing from that
    // base, March would show 240 / 10,000 = 2.4 % and not 2.0 %.
    b.post(Entry(QDate(2007, 3, 31), 4, 1, -2, 24000));
    b.post(Entry(QDate(2007, 5, 31), 3, 2, 0, 100000));
    b.post(Entry(QDate(2007, 6, 30), 4, 1, -2, 18000));
    b.finish();
    sink->finish();
    Exec(db, ReturnOptionsUpdate());
}

// Leaves out posts altogether, so the opening balance has to carry unchanged across both year
// ends.
void FillThreeYearBooks(QSqlDatabase db) {
    auto sink = MakeSink(db);
    BookSet set(*sink);
    EntitySpec entity;
    entity.no = 1;
    entity.name = QStringLiteral("Fenwick Trust");
    entity.abbr = QStringLiteral("FENW");
    entity.type = 'I';
    entity.firstYear = 2005;
    entity.lastYear = 2007;
    entity.journal = 3;
    entity.unrealGain = 1;
    WriteEntity(set, entity);
    EntityBooks b(set, 1, 2005, 2007);
    b.addAccount(Account(-1, QStringLiteral("Net Income"), 0));
    b.addAccount(Account(0, QStringLiteral("Net Worth"), 0));
    b.addAccount(Account(1, QStringLiteral("Unrealized Gains"), 13100));
    b.addAccount(Account(3, QStringLiteral("Broker Cash"), 206, 44, 1000000));
    b.addChart(Heading(ChartLevel::Class, 0, QStringLiteral("ASSETS")));
    b.addChart(Heading(ChartLevel::Group, 200, QStringLiteral("Brokerage")));
    b.addChart(AccountEntry(3));
    b.addChart(Heading(ChartLevel::Class, 13000, QStringLiteral("EQUITY")));
    b.addChart(AccountEntry(1));
    b.finish();
    sink->finish();
    Exec(db, ReturnOptionsUpdate());
}

// Writes both entities, the family and the ownership shares before either entity's books. The two
// sets of books share one sink, which is finished once, after both.
void FillFamilyReturnBooks(QSqlDatabase db) {
    auto sink = MakeSink(db);
    BookSet set(*sink);
    EntitySpec household;
    household.no = 1;
    household.name = QStringLiteral("Moss Household");
    household.abbr = QStringLiteral("MOSS");
    household.type = 'I';
    household.firstYear = 2007;
    household.lastYear = 2008;
    household.journal = 2;
    household.unrealGain = 1;
    WriteEntity(set, household);
    // The copy takes over type, years and the unrealized gain account, so it must come after those
    // are set on the household. Number, name, abbreviation and journal are then replaced.
    EntitySpec trust = household;
    trust.no = 2;
    trust.name = QStringLiteral("Moss Trust");
    trust.abbr = QStringLiteral("MTR");
    trust.journal = 3;
    WriteEntity(set, trust);
    WriteFamily(set, 1, QStringLiteral("Moss Family"), {1, 2});
    // The lists have 13 slots so that months 1 to 12 can be used directly as indexes. Slot 0 keeps
    // 50 in both.
    std::vector<double> half(13, 50.0), changed(13, 50.0);
    // The share changes between the trust's two dividends of 2008: June's 500.00 falls under 50 %,
    // a share of 250.00, and December's 400.00 under 75 %, a share of 300.00.
    for (int m = 7; m <= 12; ++m) changed[size_t(m)] = 75.0;
    for (int y : {2007, 2008}) WriteOwnership(set, 1, 1, y, std::vector<double>(13, 100.0));
    WriteOwnership(set, 1, 2, 2007, half);
    WriteOwnership(set, 1, 2, 2008, changed);

    EntityBooks h(set, 1, 2007, 2008);
    h.addAccount(Account(-1, QStringLiteral("Net Income"), 0));
    h.addAccount(Account(0, QStringLiteral("Net Worth"), 0));
    h.addAccount(Account(1, QStringLiteral("Unrealized Gains"), 13100));
    h.addAccount(Account(2, QStringLiteral("Checking"), 102, 2, 2000000));
    h.addAccount(Account(20, QStringLiteral("Growth Fund/IRA"), 301, 12, 500000));
    h.addAccount(Account(21, QStringLiteral("Interest/IRA"), 20120));
    h.addChart(Heading(ChartLevel::Class, 0, QStringLiteral("ASSETS")));
    h.addChart(Heading(ChartLevel::Group, 100, QStringLiteral("Cash")));
    h.addChart(AccountEntry(2));
    h.addChart(Heading(ChartLevel::Group, 300, QStringLiteral("Retirement")));
    h.addChart(AccountEntry(20));
    h.addChart(Heading(ChartLevel::Class, 13000, QStringLiteral("EQUITY")));
    h.addChart(AccountEntry(1));
    h.addChart(Heading(ChartLevel::Class, 20000, QStringLiteral("INCOME")));
    h.addChart(AccountEntry(21));
    h.post(Entry(QDate(2008, 4, 15), 20, 2, -2, 100000));
    h.post(Entry(QDate(2008, 12, 31), 20, 21, -2, 10000));
    h.finish();

    EntityBooks t(set, 2, 2007, 2008);
    t.addAccount(Account(-1, QStringLiteral("Net Income"), 0));
    t.addAccount(Account(0, QStringLiteral("Net Worth"), 0));
    t.addAccount(Account(1, QStringLiteral("Unrealized Gains"), 13100));
    // Account numbers belong to their entity: number 2 is a different account here than in the
    // household's books.
    t.addAccount(Account(2, QStringLiteral("Trust Checking"), 102, 2, 100000));
    t.addAccount(Account(3, QStringLiteral("Trust Broker Cash"), 206, 44, 1000000));
    t.addAccount(Account(10, QStringLiteral("Trust Dividends"), 20110, 0, 0, 95));
    t.addChart(Heading(ChartLevel::Class, 0, QStringLiteral("ASSETS")));
    t.addChart(Heading(ChartLevel::Group, 100, QStringLiteral("Cash")));
    t.addChart(AccountEntry(2));
    t.addChart(Heading(ChartLevel::Group, 200, QStringLiteral("Brokerage")));
    t.addChart(AccountEntry(3));
    t.addChart(Heading(ChartLevel::Class, 13000, QStringLiteral("EQUITY")));
    t.addChart(AccountEntry(1));
    t.addChart(Heading(ChartLevel::Class, 20000, QStringLiteral("INCOME")));
    t.addChart(AccountEntry(10));
    t.post(Entry(QDate(2008, 6, 30), 3, 10, -2, 50000));
    t.post(Entry(QDate(2008, 12, 31), 3, 10, -2, 40000));
    t.finish();
    sink->finish();
    Exec(db, ReturnOptionsUpdate());
}

// Fixes the entity name used by the three single-entity books; the family book needs one of the
// longer forms.
bool RunReturnReport(int report, int fromPeriod, int fromYear, int toPeriod, int toYear, const QString& qualifier) {
    return RunReturnReportFor(QStringLiteral("Fenwick Trust"), report, fromPeriod, fromYear, toPeriod, toYear, qualifier);
}

bool RunReturnReportFor(const QString& entity, int report, int fromPeriod, int fromYear, int toPeriod, int toYear,
                        const QString& qualifier) {
    return RunReturnReportOn(false, entity, report, fromPeriod, fromYear, toPeriod, toYear, qualifier);
}

// Registers the engines before running, since ReturnReportChoice leaves that to its caller, and
// then runs the choice in screen mode.
bool RunReturnReportOn(bool family, const QString& name, int report, int fromPeriod, int fromYear, int toPeriod,
                       int toYear, const QString& qualifier) {
    report::RegisterBuiltInEngines();
    const report::run::RunChoice c =
        ReturnReportChoice(family, name, report, fromPeriod, fromYear, toPeriod, toYear, qualifier);
    return report::run::RunSelectedReport(report::run::kModeScreen, c, {});
}

// Sets the global state a run reads and returns the matching choice. Both have to agree on entity
// or family and on the name, so they are filled from the same arguments.
report::run::RunChoice ReturnReportChoice(bool family, const QString& name, int report, int fromPeriod, int fromYear,
                                          int toPeriod, int toYear, const QString& qualifier) {
    // The lists are built before ReportList is read below, because the position is looked up in
    // them.
    report::BuildReportLists(false, false);
    // Several books use entity number 1. Setting 0, a number none of them uses, keeps an entity
    // remembered from an earlier book from matching this one.
    report::run::SetLastLoadedEntity(0);
    GLOBAL.ICommon[app::kWordPeriodStartMonth] = int16_t(fromPeriod);
    GLOBAL.ICommon[app::kWordPeriodStartYear] = int16_t(fromYear);
    GLOBAL.ICommon[app::kWordPeriodEndMonth] = int16_t(toPeriod);
    GLOBAL.ICommon[app::kWordPeriodEndYear] = int16_t(toYear);
    report::run::RunChoice c;
    c.group = 10;
    c.reportNo = report;
    // The position counts from 1: a report at index 0 gets position 1. A report that is not in the
    // list leaves the field at its initial value.
    const std::vector<int>& list = report::ReportList(10);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == report) c.listPosition = int(i) + 1;
    c.entityChosen = !family;
    c.familyChosen = family;
    c.chosenName = name;
    GLOBAL.Rpt.optEntity = !family;
    GLOBAL.Rpt.optFamily = family;
    (family ? GLOBAL.Rpt.FamilyBoxText : GLOBAL.Rpt.EntityBoxText) = c.chosenName;
    GLOBAL.sAcctQual = qualifier;
    // A fixed date keeps the output the same on whatever day the tests run.
    GLOBAL.sToday = QStringLiteral("Jan  1 09");
    // Rows left by an earlier report would otherwise still be there if this run produced none.
    report::Grid().clear();
    report::SetUsedRowCount(0);
    return c;
}

// Looks the program up in the directories of the PATH variable.
QString SpreadsheetProgram() { return QStandardPaths::findExecutable(QStringLiteral("soffice")); }

namespace {

// What the spreadsheet program shows of a file it turned into CSV.
OpenedXirr ReadOpened(const QString& csvPath) {
    OpenedXirr o;
    QFile csv(csvPath);
    if (!csv.open(QIODevice::ReadOnly)) return o;
    for (const QStringList& row : ParseCsv(QString::fromUtf8(csv.readAll()))) {
        o.rows << row.join(QLatin1Char('|'));
        // The cells are joined without a separator for this search, so the word is found wherever
        // it stands in the row.
        if (!row.join(QString()).contains(QStringLiteral("XIRR"))) continue;
        // Clearing first means that the last row containing XIRR decides the figure.
        o.figure.clear();
        // Each cell that is not blank overwrites the one before, which leaves the last. Of that
        // cell only the text after its final space is kept: "XIRR 9.0257%" gives "9.0257%".
        for (const QString& cell : row)
            if (!cell.trimmed().isEmpty()) o.figure = cell.trimmed().section(QLatin1Char(' '), -1);
    }
    return o;
}

}  // namespace

std::map<QString, OpenedXirr> SavedXirrAsOpened(const QString& office, const QString& folder,
                                                const std::vector<SavedFile>& files) {
    // The files as written, then one run of the spreadsheet program for each way of opening them.
    std::vector<std::pair<QString, QStringList>> runs;  // import filter, names
    for (const SavedFile& f : files) {
        const QString path = folder + QLatin1Char('/') + f.name;
        if (f.write) f.write(path);
        else EXPECT_TRUE(report::SaveReportAs(path)) << f.name.toStdString();
        // Groups keep the order in which their filters first appear, and that index later names
        // the run's folder. Files with filters "", F, "" become run 0 with the first and third
        // file and run 1 with the second.
        auto run = std::find_if(runs.begin(), runs.end(), [&](const auto& r) { return r.first == f.inFilter; });
        // The insertion may move the vector's storage, so the iterator is taken from its result.
        if (run == runs.end()) run = runs.insert(runs.end(), {f.inFilter, {}});
        run->second << f.name;
    }
    // The runs side by side, each with a profile of its own made as the program installs it and a folder of its
    // own for the CSV files, so that files of one name from two runs never meet.
    std::vector<std::unique_ptr<QProcess>> converts;
    for (size_t i = 0; i < runs.size(); ++i) {
        const QString work = folder + QStringLiteral("/opened/run-") + QString::number(i);
        QDir().mkpath(work + QStringLiteral("/office-profile"));
        QStringList args{QStringLiteral("-env:UserInstallation=file://") + work + QStringLiteral("/office-profile"),
                         QStringLiteral("--headless"), QStringLiteral("--norestore")};
        // Without this argument the program detects the file type itself.
        if (!runs[i].first.isEmpty()) args << QStringLiteral("--infilter=") + runs[i].first;
        // Comma-separated UTF-8, the cells as shown.
        args << QStringLiteral("--convert-to") << QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1")
             << QStringLiteral("--outdir") << work + QStringLiteral("/csv");
        for (const QString& name : runs[i].second) args << folder + QLatin1Char('/') + name;
        // QProcess can be neither copied nor moved, so the vector holds pointers.
        converts.push_back(std::make_unique<QProcess>());
        // Starting does not wait for the conversion, which is what lets the runs overlap; the
        // waiting is left to the loop below.
        converts.back()->start(office, args);
    }
    std::map<QString, OpenedXirr> opened;
    for (size_t i = 0; i < runs.size(); ++i) {
        QProcess& convert = *converts[i];
        // Allows two minutes from the moment this run's turn comes, while later runs carry on
        // meanwhile. The result is also false when the program could not be started.
        if (!convert.waitForFinished(120000)) {
            convert.kill();
            // Waits for the killed process to end before its object is destroyed. The names of
            // this run then stay out of the returned map.
            convert.waitForFinished();
            ADD_FAILURE() << "the spreadsheet program did not finish";
            continue;
        }
        // Collected only to explain a failure below; success is judged by the CSV file, not by the
        // exit code.
        const QString said = QString::fromUtf8(convert.readAllStandardOutput() + convert.readAllStandardError());
        for (const QString& name : runs[i].second) {
            // Only the last suffix is replaced: "roi.2007.xls" is read from "roi.2007.csv". Files
            // sharing a filter therefore need names that differ before the last suffix.
            const QString csv = folder + QStringLiteral("/opened/run-") + QString::number(i) + QStringLiteral("/csv/") +
                                QFileInfo(name).completeBaseName() + QStringLiteral(".csv");
            // A file that could not be opened still gets an entry, with empty rows and figure,
            // besides the test failure.
            opened[name] = ReadOpened(csv);
            if (opened[name].rows.isEmpty())
                ADD_FAILURE() << "the spreadsheet program did not open " << name.toStdString() << ": "
                              << said.toStdString();
        }
    }
    return opened;
}

}  // namespace returntest
