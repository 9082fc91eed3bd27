// The sample books read true: every balance equals its postings, the balance sheet balances, the income statement
// holds the expected kinds of income and expense, lots show realised gains, and the worked figures of
// data/sample/README.md are those of the books.
#include <gtest/gtest.h>

#include <QFile>
#include <cmath>

#include "BookFixture.h"
#include "generator/BookCheck.h"
#include "generator/SampleBooks.h"

namespace {

// Built on the first call and then shared by the tests in this process, so tests may only read
// from it. A test that changes rows must make its own TempBooks, as the tampering test does.
TempBooks& Sample() {
    static TempBooks books([](QSqlDatabase db) { books::WriteSampleBooks(db); });
    return books;
}

// Amounts come back as doubles, so they are rounded to whole cents before an exact comparison.
// 0.29 * 100 is slightly below 29 in binary; truncating would give 28, llround gives 29. A null or
// invalid value becomes 0.
qint64 Cents(const QVariant& v) { return std::llround(v.toDouble() * 100.0); }

// The year's closing balance of an account as stored.
qint64 Closing(int entity, int account, int year) {
    // Balance0 holds the opening of the year and Balance12 the balance after December. The result
    // is in cents and keeps the stored sign, negative for a credit.
    return Cents(Sample().value(QStringLiteral("SELECT Balance12 FROM Balances WHERE Entity_No=%1 AND Account_No=%2 AND Yr=%3")
                                    .arg(entity).arg(account).arg(year)));
}

}  // namespace

TEST(SampleBooks, ConsistencyCheckPasses) {
    // CheckBooks returns one text per problem, so an empty list means consistent books, and the
    // joined texts explain a failure.
    const QStringList problems = books::CheckBooks(Sample().db());
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

TEST(SampleBooks, EntitiesFamiliesAndOwnership) {
    auto& s = Sample();
    EXPECT_EQ(s.value(QStringLiteral("SELECT Entity_Name FROM Entity WHERE Entity_No=1")).toString(), QStringLiteral("Hollis & Mae Tarrow"));
    // The years are listed newest first with a bar between them.
    EXPECT_EQ(s.value(QStringLiteral("SELECT Year_List FROM Entity WHERE Entity_No=1")).toString(), QStringLiteral("2008|2007|2006"));
    // The type is stored as the number of a character code, so 'B' is compared as 66.
    EXPECT_EQ(s.value(QStringLiteral("SELECT Entity_Type FROM Entity WHERE Entity_No=3")).toInt(), int('B'));
    EXPECT_EQ(s.value(QStringLiteral("SELECT COUNT(*) FROM Entity")).toInt(), 3);
    EXPECT_EQ(s.value(QStringLiteral("SELECT Family_Name FROM Family WHERE Family_No=1")).toString(), QStringLiteral("(All Entities)"));
    EXPECT_EQ(s.value(QStringLiteral("SELECT COUNT(*) FROM EntityFamily WHERE Family_No=2")).toInt(), 3);
    // The trust's share changes within 2008: 50 % to June, 75 % from July.
    EXPECT_DOUBLE_EQ(s.value(QStringLiteral("SELECT Allocation FROM EntityAllocation WHERE Family_No=2 AND Entity_No=2 AND Yr='2008' AND Mth=6")).toDouble(), 50.0);
    // Yr is a character column in this table, hence the quotes, while Balances is queried with a
    // bare number.
    EXPECT_DOUBLE_EQ(s.value(QStringLiteral("SELECT Allocation FROM EntityAllocation WHERE Family_No=2 AND Entity_No=2 AND Yr='2008' AND Mth=7")).toDouble(), 75.0);
    EXPECT_DOUBLE_EQ(s.value(QStringLiteral("SELECT Allocation FROM EntityAllocation WHERE Family_No=2 AND Entity_No=3 AND Yr='2007' AND Mth=3")).toDouble(), 60.0);
    EXPECT_DOUBLE_EQ(s.value(QStringLiteral("SELECT Allocation FROM EntityAllocation WHERE Family_No=2 AND Entity_No=3 AND Yr='2007' AND Mth=4")).toDouble(), 40.0);
    // Three entities over the three years 2006 to 2008, with thirteen rows for each entity and
    // year, make 117.
    EXPECT_EQ(s.value(QStringLiteral("SELECT COUNT(*) FROM EntityAllocation")).toInt(), 3 * 3 * 13);
}

TEST(SampleBooks, IncomeStatementHoldsSalaryDividendsInterestTaxesAndMortgageInterest) {
    // Income accounts close the year negative (credit), expense accounts positive.
    for (int y = 2006; y <= 2008; ++y) {
        // For the three years only the sign is tested; exact amounts follow for 2006 alone.
        EXPECT_LT(Closing(1, 10, y), 0) << "salary " << y;
        EXPECT_LT(Closing(1, 12, y), 0) << "dividends " << y;
        EXPECT_LT(Closing(1, 13, y), 0) << "interest " << y;
        EXPECT_GT(Closing(1, 27, y), 0) << "mortgage interest " << y;
        EXPECT_GT(Closing(1, 28, y), 0) << "real estate taxes " << y;
        EXPECT_GT(Closing(1, 29, y), 0) << "federal tax " << y;
    }
    // Salary: Hollis 7,500.00 a month in 2006, Mae 4,000.00.
    EXPECT_EQ(Closing(1, 10, 2006), -9000000);
    // 4,000.00 times 12 is 48,000.00, or 4800000 cents, negative as a credit.
    EXPECT_EQ(Closing(1, 11, 2006), -4800000);
    // Withholding 15 %, 7.65 % and 5 % of 11,500.00 a month.
    EXPECT_EQ(Closing(1, 29, 2006), 2070000);
    // 7.65 % of 11,500.00 is 879.75 a month, and twelve of those are 10,557.00. The 15 % above
    // gives 1,725.00 a month and 20,700.00 a year.
    EXPECT_EQ(Closing(1, 30, 2006), 1055700);
    // 5 % of 11,500.00 is 575.00 a month, so 6,900.00 for the year.
    EXPECT_EQ(Closing(1, 31, 2006), 690000);
}

TEST(SampleBooks, LotsShowRealisedGainsAndLosses) {
    auto& s = Sample();
    // Proceeds and basis are in cents to match Cents(), and sold is an ISO date without a time.
    struct Lot { int entity, account; qint64 proceeds, basis; const char* sold; };
    // Proceeds less basis is the gain. The first lot brings 5,430.00 against a basis of 6,100.00,
    // a loss of 670.00. The four lots of entity 1 must agree with the gain accounts tested further
    // down, so a changed amount here needs the matching change there.
    const Lot lots[] = {{1, 41, 543000, 610000, "2006-11-20"}, {1, 40, 1105000, 850000, "2007-04-16"},
                        {1, 43, 864000, 720000, "2008-02-11"}, {1, 45, 1155000, 1000000, "2008-06-16"},
                        {2, 42, 702000, 670000, "2007-11-12"}, {2, 41, 3480000, 3000000, "2008-09-15"}};
    for (const auto& l : lots) {
        // The common end of the three queries below; each puts its own SELECT in front, so all
        // three read the same account.
        const QString where = QStringLiteral(" FROM Accounts WHERE Entity_No=%1 AND Account_No=%2").arg(l.entity).arg(l.account);
        EXPECT_EQ(Cents(s.value(QStringLiteral("SELECT Proceeds") + where)), l.proceeds);
        EXPECT_EQ(Cents(s.value(QStringLiteral("SELECT Tax_Basis") + where)), l.basis);
        // Only the first ten characters are compared, so a time of day after the date does not
        // matter.
        EXPECT_EQ(s.value(QStringLiteral("SELECT Date_Sold") + where).toString().left(10), QLatin1String(l.sold));
    }
    // The gains reach the gain accounts: 2006 a short-term loss, 2007 and 2008 gains.
    EXPECT_EQ(Closing(1, 14, 2006), 67000);
    // The lot in account 40 gains 11,050.00 - 8,500.00 = 2,550.00, and a gain is a credit, so it
    // is negative. The loss of 2006 above is a debit and therefore positive.
    EXPECT_EQ(Closing(1, 15, 2007), -255000);
    // From the lot in account 43: 8,640.00 - 7,200.00 = 1,440.00.
    EXPECT_EQ(Closing(1, 14, 2008), -144000);
    // From the lot in account 45: 11,550.00 - 10,000.00 = 1,550.00. The two sales of 2008 post to
    // different gain accounts, so neither figure hides the other.
    EXPECT_EQ(Closing(1, 15, 2008), -155000);
    // A sale's investment memo carries the lot's tax basis; a purchase memo is a plain memo with the quantity.
    EXPECT_EQ(s.value(QStringLiteral("SELECT COUNT(*) FROM Memos WHERE Entity_No=1 AND Memo_Type=14")).toInt(), 4);
    // Entity 1 sold one lot in 2007, so the query meets a single memo, and its basis is the
    // 8,500.00 of account 40. The count of 4 above matches the four lots of entity 1.
    EXPECT_EQ(Cents(s.value(QStringLiteral("SELECT Tax_Basis FROM Memos WHERE Entity_No=1 AND Yr=2007 AND Memo_Type=14"))), 850000);
    EXPECT_DOUBLE_EQ(s.value(QStringLiteral("SELECT Qty FROM Memos WHERE Entity_No=1 AND Yr=2006 AND Memo_Type=7 AND Symbol='NWLD'")).toDouble(), 200.0);
}

TEST(SampleBooks, RealBooksShape) {
    auto& s = Sample();
    // Split transactions, memo lines, memo payees, payees with addresses and automatic entries, budgets.
    EXPECT_GT(s.value(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Journal_No = Account_No AND Dis_No > 0")).toInt(), 100);
    // Most checks in this test are lower bounds, so the sample can gain rows without breaking
    // them. Here a negative Dis_No together with a text marks the memo lines.
    EXPECT_GT(s.value(QStringLiteral("SELECT COUNT(*) FROM Distributions WHERE Dis_No < 0 AND Memos IS NOT NULL")).toInt(), 0);
    EXPECT_GT(s.value(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Pay_No < 0")).toInt(), 0);
    // The inner join drops payees whose Address_No has no address row, so only payees with a real
    // address are counted.
    EXPECT_GT(s.value(QStringLiteral("SELECT COUNT(*) FROM Payee p JOIN Address a ON a.Address_No = p.Address_No")).toInt(), 10);
    EXPECT_GT(s.value(QStringLiteral("SELECT COUNT(*) FROM PayeeAE")).toInt(), 5);
    // Income and expense budgets are year to date (utilities 230.00 a month); account -1 carries their net.
    EXPECT_EQ(Cents(s.value(QStringLiteral("SELECT Budget3 FROM Balances WHERE Entity_No=1 AND Account_No=21 AND Yr=2007"))), 69000);
    // Twelve months of 230.00 are 2,760.00, and the third month above stands at 690.00. A budget
    // stored month by month would give 23000 cents in both places.
    EXPECT_EQ(Cents(s.value(QStringLiteral("SELECT Budget12 FROM Balances WHERE Entity_No=1 AND Account_No=21 AND Yr=2007"))), 276000);
    EXPECT_EQ(Cents(s.value(QStringLiteral("SELECT Budget12 FROM Balances WHERE Entity_No=1 AND Account_No=-1 AND Yr=2006"))), 6372300);
    // Bank, broker cash, credit card, mortgage, stocks, bonds, funds, sold stocks and sold funds.
    for (int fmt : {2, 44, 35, 33, 7, 8, 46, 48, 51})
        EXPECT_GT(s.value(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE Entity_No=1 AND Format_Type=%1").arg(fmt)).toInt(), 0)
            << "format type " << fmt;
    // The chart index counts its entries.
    EXPECT_EQ(s.value(QStringLiteral("SELECT Account_Code FROM COAIdx WHERE Entity_No=1 AND Index_No=0")).toInt(),
              s.value(QStringLiteral("SELECT COUNT(*) FROM COAIdx WHERE Entity_No=1 AND Index_No>0")).toInt());
    EXPECT_DOUBLE_EQ(s.value(QStringLiteral("SELECT VerNo FROM DBVersion")).toDouble(), 8.9301);
}

TEST(SampleBooks, CheckFindsTamperedBooks) {
    // what names the case in a failure message, sql makes one change to good books, and expect is
    // a part of the message CheckBooks must then give.
    struct Case { const char* what; const char* sql; const char* expect; };
    // Each statement breaks one rule of the books. The first moves a balance by 0.01, so the check
    // may not allow a tolerance of a whole cent.
    const Case cases[] = {
        {"a balance off by a cent", "UPDATE Balances SET Balance7 = Balance7 + 0.01 WHERE Entity_No=1 AND Account_No=2 AND Yr=2007",
         "entity 1 account 2 year 2007: month 7"},
        {"an opening that does not carry", "UPDATE Balances SET Balance0 = Balance0 + 1 WHERE Entity_No=1 AND Account_No=3 AND Yr=2008",
         "entity 1 account 3 year 2008: opens at"},
        {"a split line changed", "UPDATE Distributions SET Amount = Amount + 1 WHERE Entity_No=1 AND Yr=2006 AND Trans_No=1 AND Line_No=1",
         "entity 1 year 2006 transaction 1 split lines do not add up"},
        {"net income not kept", "UPDATE Balances SET Balance5 = 0 WHERE Entity_No=2 AND Account_No=-1 AND Yr=2007",
         "entity 2 year 2007: net income of month 5"},
        {"a gap in the chart index", "DELETE FROM COAIdx WHERE Entity_No=3 AND Index_No=2", "COAIdx of entity 3"},
        // Transaction 1 of 2006 is the mortgage payment split on the checking register (account 2).
        {"a split line to its own register", "UPDATE Distributions SET Account_No = 2 WHERE Entity_No=1 AND Yr=2006 AND Trans_No=1 AND Line_No=1",
         "entity 1 year 2006 transaction 1 line 1 names its own register"},
    };
    for (const auto& c : cases) {
        // Each case gets new books, so that one change cannot cause the message another case waits
        // for, and the shared Sample() stays intact.
        TempBooks t([](QSqlDatabase db) { books::WriteSampleBooks(db); });
        t.exec(QString::fromUtf8(c.sql));
        const QStringList problems = books::CheckBooks(t.db());
        // filter keeps the messages that contain the expected text. Further messages are allowed,
        // since one change can break several rules. A statement that matched no row would leave
        // the books consistent, and the case would fail here.
        EXPECT_TRUE(!problems.filter(QString::fromUtf8(c.expect)).isEmpty())
            << c.what << ":\n" << problems.join(QLatin1Char('\n')).toStdString();
    }
}

TEST(SampleBooks, WorkedFiguresInTheReadmeAreTheBooks) {
    // ORBISK_SOURCE_DIR must be a string literal, because it is joined with the path at compile
    // time.
    QFile readme(QStringLiteral(ORBISK_SOURCE_DIR "/data/sample/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const QString begin = QStringLiteral("<!-- figures:begin -->"), end = QStringLiteral("<!-- figures:end -->");
    // indexOf gives -1 for a missing marker; the assertion below stops the test then, before the
    // positions are used.
    const qsizetype from = text.indexOf(begin), to = text.indexOf(end);
    ASSERT_TRUE(from >= 0 && to > from);
    // Takes the text strictly between the markers. The begin marker is 22 characters long, so with
    // from = 100 and to = 500 the text starts at 122 and is 378 long. Trimming lets blank lines
    // next to the markers vary.
    const QString stored = text.mid(from + begin.size(), to - from - begin.size()).trimmed();
    // Whitespace inside the figures still counts, so the block has to be pasted exactly as
    // generated.
    EXPECT_EQ(stored, books::FiguresMarkdown(Sample().db()).trimmed())
        << "data/sample/README.md is stale: run orbisk-books figures on fresh sample books";
}
