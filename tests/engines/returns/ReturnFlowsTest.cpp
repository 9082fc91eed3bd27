// Group 10 on small hand-worked books (ReturnBooks.h), on SQLite and MariaDB: which flows a period holds and how
// they weigh (a flow on the period's start day, month-end flows month by month), a deleted account's flows, the
// risk-free series of the Sharpe ratio, and the family runs (ownership changes, the consolidating headings, members
// without an account of the qualifier).
#include <gtest/gtest.h>

#include <QFile>

#include "../GridRows.h"
#include "../account_transactions/HandBooks.h"
#include "ReturnBooks.h"
#include "app/CommonArea.h"
#include "app/SettingsWords.h"
#include "pickers/AccountLookup.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"
#include "report/ReportLists.h"
#include "report/ReportRun.h"

using enginetest::DumpGrid;
using enginetest::FindRow;
using returntest::ReturnBook;
using returntest::RunReturnReport;
using returntest::RunReturnReportOn;

namespace {

class ReturnFlows : public testing::TestWithParam<platform::Backend> {};

INSTANTIATE_TEST_SUITE_P(Backends, ReturnFlows, testing::Values(platform::Backend::Access, platform::Backend::MySql),
                         [](const testing::TestParamInfo<platform::Backend>& info) {
                             return info.param == platform::Backend::MySql ? "MariaDb" : "Sqlite";
                         });

#define REQUIRE_BOOK(book)                                                                         \
    do {                                                                                           \
        if ((book).backend() == platform::Backend::MySql) ORBISK_REQUIRE_MARIADB(*(book).maria()); \
        ASSERT_TRUE((book).ok()) << (book).error().toStdString();                                  \
    } while (0)

QString Text(long row, long col) { return report::GetCellText(row, col).trimmed(); }

long CountRows(long col, const QString& text) {
    long count = 0;
    for (long row = 1; row <= report::GetUsedRowCount(); ++row)
        if (Text(row, col) == text) ++count;
    return count;
}

QStringList Headings() {
    QStringList out;
    for (int col = 0; col < report::Grid().cols(); ++col) out << report::GetCellText(0, col).trimmed();
    return out;
}

class MonthEndBook : public testsupport::BooksOnBackend {
public:
    explicit MonthEndBook(platform::Backend backend) : BooksOnBackend(backend, returntest::FillMonthEndBooks) {}
};

class FamilyBook : public testsupport::BooksOnBackend {
public:
    explicit FamilyBook(platform::Backend backend) : BooksOnBackend(backend, returntest::FillFamilyReturnBooks) {}
};

// A flow dated on a period's start day (the last day of the month before) is in the beginning value and weighs
// nothing in the period.
// Report 1 for March 2007 on the month-end book: Month begins at 12,000.00 (the 2,000.00 of 28 February in it)
// and gains 240.00: 240 / 12,000 = 2.0000 % (weighing the contribution in again gave 240 / 14,000 = 1.7143 %).
// Report 11 (IRA) for 2006-2007 on the return book: the Qtr-to-Date period starts on 30 September 2007, the day of
// the 50.00 of earned income; it begins at 22,100.00 and gains 500.00: 500 / 22,100 = 2.2624 % (not 500 / 22,050).
TEST_P(ReturnFlows, FlowOnThePeriodsStartDayIsNotWeightedIn) {
    {
        MonthEndBook book(GetParam());
        REQUIRE_BOOK(book);
        ASSERT_TRUE(RunReturnReport(1, 3, 2007, 3, 2007)) << book.boxes().join('\n').toStdString();
        const long mwr = FindRow(1, QStringLiteral("Money Weighted Return"));
        ASSERT_GT(mwr, 0) << DumpGrid().toStdString();
        EXPECT_EQ(Text(FindRow(1, QStringLiteral("Beginning Value")), 2), QStringLiteral("12,000.00"));
        EXPECT_EQ(Text(FindRow(1, QStringLiteral("Contributions")), 2), QStringLiteral(".00"));
        EXPECT_EQ(Text(mwr, 2), QStringLiteral("2.0000%")) << DumpGrid().toStdString();
        EXPECT_EQ(Text(mwr, 4), QStringLiteral("2.0000%"));
    }
    ReturnBook book(GetParam());
    REQUIRE_BOOK(book);
    ASSERT_TRUE(RunReturnReport(11, 1, 2006, 12, 2007, QStringLiteral("IRA"))) << book.boxes().join('\n').toStdString();
    const long mwr = FindRow(2, QStringLiteral("Money Weighted Return"));
    ASSERT_GT(mwr, 0) << DumpGrid().toStdString();
    EXPECT_EQ(Text(FindRow(2, QStringLiteral("Beginning Value")), 4), QStringLiteral("22,100.00"));
    EXPECT_EQ(Text(mwr, 4), QStringLiteral("2.2624%")) << DumpGrid().toStdString();
    EXPECT_EQ(Text(mwr, 5), QStringLiteral("2.9893%"));
}

// Reports 3 and 4 measure each month with its own flows: the contribution of 28 February and the withdrawal of 31
// May stay in their months (0 %), March gains 240 on 12,000.00 (2.0000 %, not 240 / 14,000 = 1.7143 %) and June
// 180 on 11,240.00 (1.6014 %, not 180 / 10,240 = 1.7578 %). Growth of 1,000: 1,000 x 1.02 x 1.016014 = 1,036.33;
// compounded 3.6335 %.
TEST_P(ReturnFlows, MonthEndFlowsStayInTheirMonthVsIndexes) {
    MonthEndBook book(GetParam());
    REQUIRE_BOOK(book);
    ASSERT_TRUE(RunReturnReport(4, 1, 2007, 12, 2007)) << book.boxes().join('\n').toStdString();
    const std::string grid = DumpGrid().toStdString();
    const struct {
        const char* month;
        const char* percent;
    } months[] = {{"February 2007", ".0000%"}, {"March 2007", "2.0000%"}, {"May 2007", ".0000%"},
                  {"June 2007", "1.6014%"}, {"July 2007", ".0000%"}};
    for (const auto& m : months) {
        const long row = FindRow(1, QString::fromLatin1(m.month));
        ASSERT_GT(row, 0) << m.month << "\n" << grid;
        EXPECT_EQ(Text(row, 2), QString::fromLatin1(m.percent)) << m.month << "\n" << grid;
    }
    EXPECT_EQ(Text(FindRow(1, QStringLiteral("Compounded Time Weighted Return")), 2), QStringLiteral("3.6335%"));

    ASSERT_TRUE(RunReturnReport(3, 1, 2007, 12, 2007)) << book.boxes().join('\n').toStdString();
    EXPECT_EQ(Text(FindRow(1, QStringLiteral("March 2007")), 3), QStringLiteral("1,020.00")) << DumpGrid().toStdString();
    EXPECT_EQ(Text(FindRow(1, QStringLiteral("December 2007")), 3), QStringLiteral("1,036.33"));
}

// Checking renamed "~Del Checking": it leaves the books' lists but its flows with the investment stay. Report 1
// for 2007 keeps the contribution of 5,000.00 and the withdrawal of -3,000.00 and the return of 9.0235 %
// (ReturnBooks.h).
TEST_P(ReturnFlows, DeletedAccountsFlowsWithTheInvestmentCount) {
    ReturnBook book(GetParam());
    REQUIRE_BOOK(book);
    handbooks::ExecOnBook(book, QStringLiteral("UPDATE Accounts SET Account_Name = '~Del Checking' "
                                               "WHERE Entity_No = 1 AND Account_No = 2"));
    ASSERT_TRUE(RunReturnReport(1, 1, 2007, 12, 2007)) << book.boxes().join('\n').toStdString();
    const std::string grid = DumpGrid().toStdString();
    EXPECT_EQ(Text(FindRow(1, QStringLiteral("Contributions")), 4), QStringLiteral("5,000.00")) << grid;
    EXPECT_EQ(Text(FindRow(1, QStringLiteral("Withdrawals(-)")), 4), QStringLiteral("-3,000.00")) << grid;
    EXPECT_EQ(FindRow(1, QStringLiteral("Change in Account Balance")), 0) << grid;
    EXPECT_EQ(Text(FindRow(1, QStringLiteral("Money Weighted Return")), 4), QStringLiteral("9.0235%"));
}

// The dividend posted to account 777, which the books do not have: the report tells it once ("not in index"),
// leaves the flow out (no Dividends of 200.00) and goes on; before, it was dropped without a word.
TEST_P(ReturnFlows, AFlowToAnAccountTheBooksLackIsToldOnce) {
    ReturnBook book(GetParam());
    REQUIRE_BOOK(book);
    handbooks::ExecOnBook(book, QStringLiteral("UPDATE Transactions SET Account_No = 777 WHERE Entity_No = 1 AND "
                                               "Account_No = 10"));
    ASSERT_TRUE(RunReturnReport(1, 1, 2007, 12, 2007)) << book.boxes().join('\n').toStdString();
    const QStringList boxes = book.boxes();
    ASSERT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
    EXPECT_EQ(boxes.first(), QStringLiteral("Account ( 777) not in index.\r\n\r\nRun Rebuild Account Index."));
    const std::string grid = DumpGrid().toStdString();
    EXPECT_EQ(Text(FindRow(1, QStringLiteral("Contributions")), 4), QStringLiteral("5,000.00")) << grid;
    const long dividends = FindRow(1, QStringLiteral("Dividends"));
    if (dividends > 0) {
        EXPECT_NE(Text(dividends, 4), QStringLiteral("200.00")) << grid;
    }
}

// The benchmark index file: one stock index gaining 1 % every month of 2007, and the T-bill 0.25 % a month under
// the section `tbillSection` described `tbillDesc` (none when the section is empty).
void WriteIndexFile(const testsupport::BooksOnBackend& book, const QByteArray& tbillSection, const QByteArray& tbillDesc) {
    QByteArray text = "[Index]\r\nIndex1=SPX\r\n";
    if (!tbillSection.isEmpty()) text += "Index2=" + tbillSection + "\r\n";
    text += "[Default]\r\nIndex1=SPX\r\n[SPX]\r\nDesc=Stock Index\r\n";
    for (int m = 1; m <= 12; ++m) text += "2007." + QByteArray::number(m) + "=1\r\n";
    if (!tbillSection.isEmpty()) {
        text += "[" + tbillSection + "]\r\nDesc=" + tbillDesc + "\r\n";
        for (int m = 1; m <= 12; ++m) text += "2007." + QByteArray::number(m) + "=0.25\r\n";
    }
    text += "[Updated]\r\nLast Updated=2008/01/15\r\n";
    QFile file(book.path(QStringLiteral("qxroi.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// The risk-free series is found by its section "US TBill" or by the index described "US TBill" (the sample's
// TBILL): report 3 of 2007 shows the Sharpe ratio against 3 % a year, (9.5301 - 3) / 7.8355 = .8334
// (ReturnReportTest's hand working). Without such a series the Sharpe row is left out and the report says so
// once, for both sections of a run and never again on the same run; nothing is figured on 0 %.
TEST_P(ReturnFlows, RiskFreeSeriesFoundOrItsAbsenceSaid) {
    ReturnBook book(GetParam());
    REQUIRE_BOOK(book);
    const struct {
        QByteArray section, desc;
    } found[] = {{"US TBill", "Treasury Bills"}, {"TBILL", "US TBill"}};
    for (const auto& f : found) {
        SCOPED_TRACE(f.section.toStdString());
        WriteIndexFile(book, f.section, f.desc);
        ASSERT_TRUE(RunReturnReport(3, 1, 2007, 12, 2007)) << book.boxes().join('\n').toStdString();
        EXPECT_TRUE(book.boxes().isEmpty());
        const long sharpe = FindRow(1, QStringLiteral("Sharpe Ratio (3.0000% risk-free rate)"));
        ASSERT_GT(sharpe, 0) << DumpGrid().toStdString();
        EXPECT_EQ(Text(sharpe, 2), QStringLiteral(".8334"));
    }
    WriteIndexFile(book, QByteArray(), QByteArray());
    ASSERT_TRUE(RunReturnReport(3, 1, 2007, 12, 2007)) << book.boxes().join('\n').toStdString();
    const QStringList boxes = book.boxes();
    ASSERT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
    EXPECT_EQ(boxes[0], QStringLiteral("No risk-free rate: the benchmark index file has no \"US TBill\" series.\r\n"
                                       "The Sharpe Ratio is left out."));
    const std::string grid = DumpGrid().toStdString();
    EXPECT_GT(FindRow(1, QStringLiteral("Standard Deviation (Annual Return)")), 0) << grid;
    for (long row = 1; row <= report::GetUsedRowCount(); ++row)
        EXPECT_FALSE(Text(row, 1).startsWith(QStringLiteral("Sharpe Ratio"))) << grid;
}

// A change of a member's share is money into the family's investment at the month's beginning value. The trust in
// report 1 of the family for 2008 (50 % to 75 % from July): Beginning Value 10,000.00 x 50 % = 5,000.00;
// Contributions: the quarter share bought at June's end, 10,500.00 x 25 % = 2,625.00; Dividends 500 x 50 % + 400 x
// 75 % = 550.00; Ending Value 10,900.00 x 75 % = 8,175.00, so the components balance. Cumulative: the share weighs
// from 30 June, (366 - 182) / 366: weighted 1,319.67, (8,175 - 5,000 - 2,625) / 6,319.67 = 8.7030 %. December and
// the quarter begin at 10,500 x 75 % = 7,875.00 and earn 300.00: 3.8095 %. The household holds no securities: it
// has no section.
TEST_P(ReturnFlows, OwnershipChangeIsAFlowAndTheComponentsBalance) {
    FamilyBook book(GetParam());
    REQUIRE_BOOK(book);
    ASSERT_TRUE(RunReturnReportOn(true, QStringLiteral("Moss Family"), 1, 1, 2008, 12, 2008))
        << book.boxes().join('\n').toStdString();
    const std::string grid = DumpGrid().toStdString();
    // Entity, captions, Month, Qtr-to-Date, Cumulative.
    constexpr long kEntity = 1, kCaption = 2, kMonth = 3, kQtd = 4, kTotal = 5;
    EXPECT_EQ(CountRows(kCaption, QStringLiteral("Components of Return")), 1) << grid;
    EXPECT_EQ(CountRows(kEntity, QStringLiteral("MOSS")), 0) << grid;
    const struct {
        const char* caption;
        const char* month;
        const char* total;
    } rows[] = {{"Beginning Value", "7,875.00", "5,000.00"},
                {"Contributions", ".00", "2,625.00"},
                {"Dividends", "300.00", "550.00"},
                {"Ending Value", "8,175.00", "8,175.00"}};
    for (const auto& r : rows) {
        const long row = FindRow(kCaption, QString::fromLatin1(r.caption));
        ASSERT_GT(row, 0) << r.caption << "\n" << grid;
        EXPECT_EQ(Text(row, kEntity), QStringLiteral("MTR"));
        EXPECT_EQ(Text(row, kMonth), QString::fromLatin1(r.month)) << r.caption << "\n" << grid;
        EXPECT_EQ(Text(row, kTotal), QString::fromLatin1(r.total)) << r.caption << "\n" << grid;
    }
    EXPECT_EQ(FindRow(kCaption, QStringLiteral("Change in Account Balance")), 0) << grid;
    const long mwr = FindRow(kCaption, QStringLiteral("Money Weighted Return"));
    ASSERT_GT(mwr, 0) << grid;
    EXPECT_EQ(Text(mwr, kMonth), QStringLiteral("3.8095%"));
    EXPECT_EQ(Text(mwr, kQtd), QStringLiteral("3.8095%"));
    EXPECT_EQ(Text(mwr, kTotal), QStringLiteral("8.7030%")) << grid;

    // The detail report lists the change of share beside the dividends, and its total balances the same way.
    ASSERT_TRUE(RunReturnReportOn(true, QStringLiteral("Moss Family"), 2, 1, 2008, 12, 2008))
        << book.boxes().join('\n').toStdString();
    const std::string detail = DumpGrid().toStdString();
    // Entity, Journal, #, mm, ID, Date, Payee, #, Account, #, then Contributions (11).
    const long share = FindRow(7, QStringLiteral("Change of ownership share"));
    ASSERT_GT(share, 0) << detail;
    EXPECT_EQ(Text(share, 1), QStringLiteral("MTR"));
    EXPECT_EQ(report::GetCellValue(share, 11), 2625) << detail;
    const long total = FindRow(7, QStringLiteral("Total"));
    ASSERT_GT(total, share) << detail;
    EXPECT_EQ(report::GetCellValue(total, 11), 2625) << detail;
    EXPECT_EQ(report::GetCellValue(total, 13), 550) << detail;  // Dividends
}

// Report 6 of the family for December 2008 heads each member's column with its ownership of December 2008 (the
// trust's 75 %, not the 50 % of its 2007 year file, which lies outside the range).
TEST_P(ReturnFlows, ConsolidatingHeadingsShowTheLastMonthsOwnership) {
    FamilyBook book(GetParam());
    REQUIRE_BOOK(book);
    ASSERT_TRUE(RunReturnReportOn(true, QStringLiteral("Moss Family"), 6, 12, 2008, 12, 2008))
        << book.boxes().join('\n').toStdString();
    const QStringList headings = Headings();
    EXPECT_TRUE(headings.contains(QStringLiteral("MOSS (100%)"))) << headings.join('|').toStdString();
    EXPECT_TRUE(headings.contains(QStringLiteral("MTR (75%)"))) << headings.join('|').toStdString();
}

// A benchmark index file that is there but holds nothing a report can read (random bytes, nothing, keys without a
// section, a text in UTF-16) gives the family's growth report no index column: the box after the run names the file
// and says so, where a readable file gives the "Stock Index" column beside the family's growth.
TEST_P(ReturnFlows, AnUnreadableIndexFileIsNamedWhereItsColumnsWouldStand) {
    FamilyBook book(GetParam());
    REQUIRE_BOOK(book);
    const QString family = QStringLiteral("Moss Family");
    WriteIndexFile(book, "US TBill", "Treasury Bills");
    ASSERT_TRUE(RunReturnReportOn(true, family, 8, 1, 2007, 12, 2007)) << book.boxes().join('\n').toStdString();
    EXPECT_EQ(book.boxes(), QStringList());
    const QStringList sound = Headings();
    ASSERT_TRUE(sound.contains(QStringLiteral("Stock Index"))) << sound.join('|').toStdString();

    QFile readable(book.path(QStringLiteral("qxroi.ini")));
    ASSERT_TRUE(readable.open(QIODevice::ReadOnly));
    const QByteArray text = readable.readAll();
    readable.close();
    QByteArray noise(4096, '\0');
    quint32 seed = 96;
    for (char& b : noise) b = char((seed = seed * 1103515245u + 12345u) >> 24);
    QByteArray utf16("\xff\xfe", 2);
    for (const QChar c : QString::fromLatin1(text)) utf16 += QByteArray(reinterpret_cast<const char*>(&c), 2);
    QByteArray keysOnly = text;
    keysOnly.replace('[', "").replace(']', "");
    const QString notice =
        QStringLiteral("The benchmark index file qxroi.ini is damaged where this report read it:\r\nThe benchmark index "
                       "file qxroi.ini holds no list of indexes and no date of its last update that can be read: the "
                       "report shows no index beside the returns.");
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"random bytes", noise}, {"empty", QByteArray()}, {"no sections", keysOnly}, {"UTF-16", utf16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(book.path(QStringLiteral("qxroi.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        ASSERT_TRUE(RunReturnReportOn(true, family, 8, 1, 2007, 12, 2007)) << book.boxes().join('\n').toStdString();
        const QStringList headings = Headings();
        EXPECT_FALSE(headings.contains(QStringLiteral("Stock Index"))) << headings.join('|').toStdString();
        const QStringList boxes = book.boxes();
        EXPECT_EQ(boxes.count(notice), 1) << boxes.join("\n--\n").toStdString();
        // The index file's damage is the run's only notice; the risk-free rate's own box may stand beside it.
        for (const QString& box : boxes)
            EXPECT_TRUE(box == notice || box.startsWith(QStringLiteral("No risk-free rate:"))) << box.toStdString();
    }
}

// The qualifier reports of the family with IRA: the household's Growth Fund/IRA (5,000.00 + 1,000.00 + 100.00 =
// 6,100.00) has its section; the trust has no account of IRA, so it has neither a section nor a total row.
TEST_P(ReturnFlows, FamilyMemberWithoutTheQualifierReportsNothing) {
    FamilyBook book(GetParam());
    REQUIRE_BOOK(book);
    const QString family = QStringLiteral("Moss Family");
    ASSERT_TRUE(RunReturnReportOn(true, family, 11, 1, 2008, 12, 2008, QStringLiteral("IRA")))
        << book.boxes().join('\n').toStdString();
    std::string grid = DumpGrid().toStdString();
    // Investment, captions, Month, Qtr-to-Date, Cumulative (no entity column).
    EXPECT_EQ(CountRows(2, QStringLiteral("Changes in Net Asset Value")), 1) << grid;
    EXPECT_EQ(CountRows(1, QStringLiteral("Growth Fund/IRA")), 1) << grid;
    EXPECT_EQ(Text(FindRow(2, QStringLiteral("Ending Value")), 5), QStringLiteral("6,100.00")) << grid;

    // Reports 13 and 18 head the investment's rows with its name, once; report 20 lists the household's events.
    for (int reportNo : {13, 18}) {
        ASSERT_TRUE(RunReturnReportOn(true, family, reportNo, 1, 2008, 12, 2008, QStringLiteral("IRA")))
            << reportNo << book.boxes().join('\n').toStdString();
        grid = DumpGrid().toStdString();
        EXPECT_EQ(CountRows(1, QStringLiteral("Growth Fund/IRA")), 1) << reportNo << "\n" << grid;
    }
    ASSERT_TRUE(RunReturnReportOn(true, family, 20, 1, 2008, 12, 2008, QStringLiteral("IRA")))
        << book.boxes().join('\n').toStdString();
    grid = DumpGrid().toStdString();
    EXPECT_EQ(CountRows(1, QStringLiteral("MTR")), 0) << grid;
    EXPECT_GT(CountRows(1, QStringLiteral("MOSS")), 0) << grid;

    ASSERT_TRUE(RunReturnReportOn(true, family, 12, 1, 2008, 12, 2008, QStringLiteral("IRA")))
        << book.boxes().join('\n').toStdString();
    grid = DumpGrid().toStdString();
    EXPECT_EQ(CountRows(1, QStringLiteral("MTR")), 0) << grid;
    // Entity, Journal, #, mm, ID, Date, Payee (7), #, Account, #, then Contributions (11).
    const long total = FindRow(7, QStringLiteral("Total"));
    ASSERT_GT(total, 0) << grid;
    EXPECT_EQ(Text(total, 1), QStringLiteral("MOSS"));
    EXPECT_EQ(report::GetCellValue(total, 11), 1000) << grid;
    EXPECT_EQ(CountRows(7, QStringLiteral("Total")), 1) << grid;
}

// Screen on a qualifier report without a qualifier asks for one before anything else: without an answer nothing
// runs and the report shown before stays as it was (its rows and caption); with one the report runs.
TEST_P(ReturnFlows, QualifierReportWithoutQualifierAsksFirst) {
    ReturnBook book(GetParam());
    REQUIRE_BOOK(book);
    ASSERT_TRUE(RunReturnReport(1, 1, 2007, 12, 2007)) << book.boxes().join('\n').toStdString();
    const long rows = report::GetUsedRowCount();
    const QString caption = GLOBAL.Rpt.ReportCaption;
    const QString shown = Text(FindRow(1, QStringLiteral("Ending Value")), 4);
    ASSERT_EQ(shown, QStringLiteral("13,200.00"));
    int asked = 0;
    QString answer;
    pickers::SetAccountQualifierDialog([&] {
        ++asked;
        GLOBAL.sAcctQual = answer;
    });
    report::run::RunChoice c;
    c.group = 10;
    c.reportNo = 11;
    const std::vector<int>& list = report::ReportList(10);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == 11) c.listPosition = int(i) + 1;
    c.entityChosen = true;
    c.chosenName = QStringLiteral("Fenwick Trust");
    GLOBAL.sAcctQual.clear();
    EXPECT_FALSE(report::run::RunSelectedReport(report::run::kModeScreen, c, {}));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(report::GetUsedRowCount(), rows);
    EXPECT_EQ(GLOBAL.Rpt.ReportCaption, caption);
    EXPECT_EQ(Text(FindRow(1, QStringLiteral("Ending Value")), 4), shown);
    GLOBAL.ICommon[app::kWordPeriodStartMonth] = 1;
    GLOBAL.ICommon[app::kWordPeriodStartYear] = 2006;
    answer = QStringLiteral("IRA");
    EXPECT_TRUE(report::run::RunSelectedReport(report::run::kModeScreen, c, {})) << book.boxes().join('\n').toStdString();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Text(FindRow(2, QStringLiteral("Ending Value")), 5), QStringLiteral("22,600.00")) << DumpGrid().toStdString();
    pickers::SetAccountQualifierDialog({});
    GLOBAL.sAcctQual.clear();
}

}  // namespace
