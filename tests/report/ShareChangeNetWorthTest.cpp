// The net worth of a family member whose share changes within the year, and its changes over the year, as each
// report that shows them reads them: the beginning and the prior years describe the first day of the year and stand
// at the year's opening share in every column of every report; the current year adds each month's income at that
// month's share; a line of changes (the statements of changes in net worth, the cash flow) is the month's activity
// at the month's share, and what a change of share moves stands in CHANGES IN ACCT BALANCES. The reports run
// in-process as the report runner runs them, on the sample books (every member on a January year) with two families
// of the shapes that show it:
//   "Shift Family" (added here): WOOD 100 % to March 2008, 70 % April-September, 50 % from October; TARROW 0 % in
//     2006, 2007 and January-May 2008 (the beginning of 2008 too), 60 % from June 2008; TFT 50 % to March 2008, 25 %
//     April-September, 75 % from October. WOOD first, whose options the runs take.
//   "Tarrow Holdings" (tests/support/SecondFamily.h): WOOD 100 % to June 2008 (no share stored), 80 % from July.
//
// The books' rows of 2008 (the sample books; amounts at 100 %, net worth = assets less liabilities, account 1 in it):
//   WOOD "Tarrow Woodworks LLC": net worth 31 Dec 2007 36,603.60, 31 Mar 35,080.30, 30 Jun 38,219.05, 30 Sep
//     40,789.45, 31 Dec 46,142.05. Account -1: prior years 61,103.60; current year to date Mar 4,476.70, Jun
//     13,615.45, Sep 22,185.85, Dec 33,538.45. Account 1 "Owner's Draws" (a debit): 48,000.00 at the start, 2,000.00
//     drawn each month (54,000.00 in March ... 72,000.00 in December). So the beginning ("Owner's Equity-BEGINNING",
//     the capital) is 36,603.60 + 48,000.00 - 61,103.60 = 23,500.00; the books balance, so that the member alone has
//     no changes in account balances: each month its net worth moves by its income less its draws.
//   TARROW "Hollis & Mae Tarrow": net worth 31 May 474,477.77, 31 Dec 516,417.50. Account -1: prior years
//     135,242.64; current year to date May 31,010.13, Dec 75,877.86. Account 1 "Unrealized Gains" (a credit) 2,265.00
//     to November, -663.00 in December (a change of -2,928.00).
#include <gtest/gtest.h>

#include <QString>

#include <vector>

#include "ShareChangeBooks.h"
#include "platform/NumberFormat.h"
#include "support/SecondFamily.h"

namespace {

using namespace sharetest;

// A line's amounts by column heading: each expected text against what the report shows.
struct Expected {
    const char* entity;
    const char* name;
    std::vector<std::pair<const char*, const char*>> cells;  // heading, text ("(no line)": the line is not shown)
};

void ExpectLines(const Shown& s, const std::vector<Expected>& lines) {
    for (const Expected& e : lines)
        for (const auto& [heading, text] : e.cells)
            EXPECT_EQ(s.cell(QString::fromUtf8(e.entity), QString::fromUtf8(e.name), QString::fromUtf8(heading)).toStdString(),
                      text)
                << s.what.toStdString() << ": " << e.entity << " \"" << e.name << "\" under \"" << heading << "\"";
}

const char* const kMonths12[] = {"Starting Balance", "January", "February", "March", "April", "May", "June",
                                 "July", "August", "September", "October", "November", "December"};

// Every column of the 12 Month Balance Sheet holds the same text.
void ExpectInEveryColumn(const Shown& s, const char* entity, const char* name, const char* text) {
    Expected e{entity, name, {}};
    for (const char* heading : kMonths12) e.cells.emplace_back(heading, text);
    ExpectLines(s, {e});
}

// The net-worth lines of a member whose share changes in the year: the beginning and prior years at the year's
// opening share in every column, and every report that shows the first day of the year gives the same figures.
//   Tarrow Holdings, WOOD (100 % to June, 80 % from July), as of December 2008: beginning 23,500.00 and prior years
//   61,103.60 at 100 %, in every column. Current year: 13,615.45 + (33,538.45 - 13,615.45) x 80 % = 29,553.85. Owner's
//   Draws -72,000.00 x 80 % = -57,600.00. Total net worth 46,142.05 x 80 % = 36,913.64. Changes in account balances,
//   the rest: 36,913.64 - 23,500.00 - 61,103.60 - 29,553.85 + 57,600.00 = -19,643.81 (the share's change moved -20 %
//   of June's 38,219.05, -7,643.81, and the draws' balance at the new share, +12,000.00).
TEST(ShareChangeNetWorth, BeginningAndPriorYearsStandAtTheYearsOpeningShareInEveryReportOfThatDay) {
    ShareBooks books;
    books.addSecondFamily();
    const QString family = test_support::kSecondFamily;
    const Shown sheet12 = RunFor(books, family, 2, 8, 12);
    ExpectInEveryColumn(sheet12, "WOOD", "Owner's Equity-BEGINNING", "23,500");
    ExpectInEveryColumn(sheet12, "WOOD", "Net Income-PRIOR YEARS", "61,104");
    ExpectLines(sheet12, {{"WOOD", "Net Income-CURRENT YEAR", {{"June", "13,615"}, {"December", "29,554"}}},
                          {"WOOD", "Owner's Draws", {{"June", "-60,000"}, {"July", "-49,600"}, {"December", "-57,600"}}},
                          {"WOOD", "CHGS IN ACCT BALANCES", {{"June", "0"}, {"December", "-19,644"}}}});
    // The one-column sheets: the balance as of December, and the first day of the year beside it.
    ExpectLines(RunFor(books, family, 2, 17, 12),
                {{"WOOD", "Owner's Equity-BEGINNING", {{"Balance", "23,500"}, {"Jan 1, 2008", "23,500"}}},
                 {"WOOD", "Net Income-PRIOR YEARS", {{"Balance", "61,104"}, {"Jan 1, 2008", "61,104"}}}});
    ExpectLines(RunFor(books, family, 2, 40, 12),
                {{"WOOD", "Owner's Equity-BEGINNING", {{"Dec 31, 2008", "23,500"}, {"Jan 1, 2008", "23,500"}}},
                 {"WOOD", "Net Income-PRIOR YEARS", {{"Dec 31, 2008", "61,104"}, {"Jan 1, 2008", "61,104"}}}});
    ExpectLines(RunFor(books, family, 2, 13, 12), {{"WOOD", "Owner's Equity-BEGINNING", {{"Balance", "23,500"}}},
                                                {"WOOD", "Net Income-PRIOR YEARS", {{"Balance", "61,104"}}},
                                                {"WOOD", "Net Income-CURRENT YEAR", {{"Balance", "29,554"}}},
                                                {"WOOD", "CHANGES IN ACCT BALANCES", {{"Balance", "-19,644"}}}});
    ExpectLines(RunFor(books, family, 2, 14, 12), {{"WOOD", "Owner's Equity-BEGINNING", {{"Balance", "23,500"}}},
                                                {"WOOD", "Net Income-PRIOR YEARS", {{"Balance", "61,104"}}}});
}

// A member held at 0 % on the first day of the year, joining in June, has no beginning and no prior years (0 and 0,
// so no line) in any column; its current year is the income of its months; the rest is the share it took over.
//   Shift Family as of December 2008, TARROW (0 % to May, 60 % from June): current year (75,877.86 - 31,010.13) x
//   60 % = 26,920.64; Unrealized Gains -663.00 x 60 % = -397.80; total net worth 516,417.50 x 60 % = 309,850.50;
//   changes in account balances 309,850.50 - 26,920.64 + 397.80 = 283,327.66.
//   WOOD (100 % to March, 70 % April-September, 50 % from October): beginning 23,500 and prior years 61,104 in every
//   column; current year 4,476.70 + (22,185.85 - 4,476.70) x 70 % + (33,538.45 - 22,185.85) x 50 % = 22,549.41;
//   draws -72,000.00 x 50 % = -36,000.00; total 46,142.05 x 50 % = 23,071.03 (23,071.025); changes 23,071.025 -
//   23,500.00 - 61,103.60 - 22,549.405 + 36,000.00 = -48,081.98.
// The Summary Balance Sheet with the net worth's detail prints the same lines as of December.
TEST(ShareChangeNetWorth, AMemberJoiningFromNothingHasNoBeginningAndNoPriorYears) {
    ShareBooks books;
    books.addShiftFamily();
    const Shown sheet12 = RunFor(books, kShift, 2, 8, 12);
    EXPECT_FALSE(sheet12.hasLineEnding(QStringLiteral("TARROW"), QStringLiteral("-BEGINNING")));
    EXPECT_FALSE(sheet12.hasLineEnding(QStringLiteral("TARROW"), QStringLiteral("-PRIOR YEARS")));
    ExpectInEveryColumn(sheet12, "WOOD", "Owner's Equity-BEGINNING", "23,500");
    ExpectInEveryColumn(sheet12, "WOOD", "Net Income-PRIOR YEARS", "61,104");
    ExpectLines(sheet12, {{"TARROW", "Net Income-CURRENT YEAR", {{"May", "0"}, {"December", "26,921"}}},
                          {"TARROW", "CHGS IN ACCT BALANCES", {{"May", "0"}, {"December", "283,328"}}},
                          {"WOOD", "Net Income-CURRENT YEAR", {{"December", "22,549"}}},
                          {"WOOD", "CHGS IN ACCT BALANCES", {{"December", "-48,082"}}}});
    books.setBalanceOption(4096, true);
    const Shown summary = RunFor(books, kShift, 2, 11, 12);
    const std::vector<std::pair<const char*, const char*>> lines = {
        {"Owner's Equity-BEGINNING", "23,500"}, {"Net Income-PRIOR YEARS", "61,104"}, {"Net Income-CURRENT YEAR", "22,549"},
        {"CHANGES IN ACCT BALANCES", "-48,082"}, {"Owner's Draws", "-36,000"}};
    for (const auto& [name, text] : lines)
        EXPECT_EQ(summary.first(QStringLiteral("WOOD"), QString::fromUtf8(name)).toStdString(), text) << name;
    EXPECT_FALSE(summary.hasLineEnding(QStringLiteral("TARROW"), QStringLiteral("-BEGINNING")));
    EXPECT_FALSE(summary.hasLineEnding(QStringLiteral("TARROW"), QStringLiteral("-PRIOR YEARS")));
    EXPECT_EQ(summary.first(QStringLiteral("TARROW"), QStringLiteral("CHANGES IN ACCT BALANCES")).toStdString(), "283,328");
}

// A member on a year that begins in April, read for the run's calendar months: its beginning is the first day of the
// run's year at the share of that day, in every column, also in the months that lie in its next year.
//   "Three Calendars" (added here): TARROW first, on a January year; WOOD moved three months on into a year that
//   begins in April (its year 2007-2008, April 2007 to March 2008, holds what the calendar year 2007 held, each date
//   three months later), held 40 % in that year, 60 % April-September 2008 and 30 % from October. Its capital
//   23,500.00 (no transaction moves it) at the 40 % of 1 January 2008: 9,400 in every column, where April-September
//   read -656 (the beginning less the prior years at 60 %) and October-December 14,428; the prior years the same in
//   every column.
TEST(ShareChangeNetWorth, AMemberOnAnAprilYearBeginsTheRunsYearAtTheShareOfItsFirstDay) {
    ShareBooks books;
    const QString wood = QStringLiteral("(SELECT Entity_No FROM Entity WHERE Entity_Name = 'Tarrow Woodworks LLC')");
    const QString later = QStringLiteral("CASE WHEN CAST(strftime('%d', %1) AS INTEGER) > 28 THEN date(%1, 'start of month', "
                                         "'+3 months', '+27 days') ELSE date(%1, '+3 months') END");
    books.exec(QStringLiteral("UPDATE Entity SET Calendar = 'AprMayJunJulAugSepOctNovDecJanFebMar' || substr(Calendar, 37) "
                              "WHERE Entity_No = %1")
                   .arg(wood));
    books.exec(QStringLiteral("UPDATE Transactions SET Trans_Date = %1 WHERE Entity_No = %2").arg(later.arg("Trans_Date"), wood));
    books.exec(QStringLiteral("UPDATE Memos SET Inv_Date = %1 WHERE Entity_No = %2 AND Inv_Date IS NOT NULL")
                   .arg(later.arg("Inv_Date"), wood));
    books.exec(QStringLiteral("INSERT INTO Family (Family_No, Family_Name, Family_Last_Modified) VALUES (5, 'Three "
                              "Calendars', '2009-01-02 09:00:00')"));
    int order = 0;
    for (int entity : {1, 3})
        books.exec(QStringLiteral("INSERT INTO EntityFamily (Family_No, Entity_No, Entity_Order, EntityFamily_Last_Updated) "
                                  "VALUES (5, %1, %2, '2009-01-02 09:00:00')")
                       .arg(entity)
                       .arg(++order));
    const auto share = [&](int entity, const QString& year, int m, int percent) {
        books.exec(QStringLiteral("INSERT INTO EntityAllocation (Family_No, Entity_No, Yr, Mth, Allocation) VALUES (5, %1, "
                                  "'%2', %3, %4)")
                       .arg(entity)
                       .arg(year)
                       .arg(m)
                       .arg(percent));
    };
    for (int m = 0; m <= 12; ++m) {
        for (int year : {2006, 2007, 2008}) share(1, QString::number(year), m, year == 2008 && m >= 10 ? 80 : 100);
        for (const char* year : {"2005-2006", "2006-2007", "2007-2008"}) share(3, QString::fromLatin1(year), m, 40);
        share(3, QStringLiteral("2008-2009"), m, m <= 6 ? 60 : 30);  // its months 1-6 are April-September
    }
    const Shown sheet12 = RunFor(books, QStringLiteral("Three Calendars"), 2, 8, 12);
    ExpectInEveryColumn(sheet12, "WOOD", "Owner's Equity-BEGINNING", "9,400");
    const QString prior = sheet12.cell(QStringLiteral("WOOD"), QStringLiteral("Net Income-PRIOR YEARS"), QStringLiteral("Starting Balance"));
    EXPECT_TRUE(platform::ParseRegionalNumber(prior)) << prior.toStdString();
    ExpectInEveryColumn(sheet12, "WOOD", "Net Income-PRIOR YEARS", prior.toUtf8().constData());
}

// A line of changes over a period is the month's activity at the month's share; what a change of share moves, of
// account 1's balance as of the others, stands in CHANGES IN ACCT BALANCES, in the statements of changes in net
// worth by month, by quarter and for one period, as in the 12 Month Cash-Flow Report.
//   Shift Family 2008, WOOD: 2,000.00 drawn each month, at 100 % in January-March (-2,000 a month), 70 % in April-
//   September (-1,400), 50 % in October-December (-1,000): -17,400 for the year; by quarter -6,000, -4,200, -4,200,
//   -3,000. The share's changes: April -30 % of March's net worth 35,080.30 = -10,524.09, October -20 % of
//   September's 40,789.45 = -8,157.89; for the year -18,681.98 (the member alone has none).
//   TARROW: Unrealized Gains moves only in December, -2,928.00 x 60 % = -1,756.80; in June, when it joins, the share
//   takes over 60 % of May's net worth 474,477.77 = 284,686.66 (its 2,265.00 of unrealized gains among them).
//   Tarrow Holdings 2008, WOOD: draws -2,000 a month to June, -1,600 from July, -21,600 for the year; July's change of
//   share -20 % of June's 38,219.05 = -7,643.81.
TEST(ShareChangeNetWorth, ALineOfChangesIsTheMonthsActivityAtTheMonthsShare) {
    {
        ShareBooks books;
        books.addSecondFamily();
        ExpectLines(RunFor(books, test_support::kSecondFamily, 2, 7, 12),
                    {{"WOOD", "Owner's Draws", {{"Jun", "-2,000"}, {"Jul", "-1,600"}, {"Total", "-21,600"}}},
                     {"WOOD", "CHANGES IN ACCT BALANCES", {{"Jun", "0"}, {"Jul", "-7,644"}, {"Total", "-7,644"}}}});
    }
    ShareBooks books;
    books.addShiftFamily();
    const std::vector<Expected> byMonth = {
        {"WOOD", "Owner's Draws",
         {{"Mar", "-2,000"}, {"Apr", "-1,400"}, {"Sep", "-1,400"}, {"Oct", "-1,000"}, {"Dec", "-1,000"}, {"Total", "-17,400"}}},
        {"WOOD", "CHANGES IN ACCT BALANCES",
         {{"Mar", "0"}, {"Apr", "-10,524"}, {"May", "0"}, {"Oct", "-8,158"}, {"Total", "-18,682"}}},
        {"TARROW", "Unrealized Gains", {{"Jun", "0"}, {"Dec", "-1,757"}, {"Total", "-1,757"}}},
        {"TARROW", "CHANGES IN ACCT BALANCES", {{"May", "0"}, {"Jun", "284,687"}, {"Jul", "0"}, {"Total", "284,687"}}}};
    ExpectLines(RunFor(books, kShift, 2, 7, 12), byMonth);
    ExpectLines(RunFor(books, kShift, 1, 27, 12),
                {{"WOOD", "Owner's Draws", {{"Mar", "-2,000"}, {"Apr", "-1,400"}, {"Oct", "-1,000"}, {"Total", "-17,400"}}}});
    ExpectLines(RunFor(books, kShift, 2, 5, 4), {{"WOOD", "Owner's Draws", {{"April", "-1,400"}, {"Ytd", "-7,400"}}},
                                              {"WOOD", "CHANGES IN ACCT BALANCES", {{"April", "-10,524"}, {"Ytd", "-10,524"}}}});
    ExpectLines(RunFor(books, kShift, 2, 5, 12),
                {{"WOOD", "Owner's Draws", {{"December", "-1,000"}, {"Ytd", "-17,400"}}},
                 {"WOOD", "CHANGES IN ACCT BALANCES", {{"Ytd", "-18,682"}}},
                 {"TARROW", "Unrealized Gains", {{"December", "-1,757"}, {"Ytd", "-1,757"}}},
                 {"TARROW", "CHANGES IN ACCT BALANCES", {{"Ytd", "284,687"}}}});
    books.setBalanceOption(16384, true);
    ExpectLines(RunFor(books, kShift, 2, 7, 12),
                {{"WOOD", "Owner's Draws",
                  {{"Jan-Mar", "-6,000"}, {"Apr-Jun", "-4,200"}, {"Jul-Sep", "-4,200"}, {"Oct-Dec", "-3,000"}, {"Total", "-17,400"}}},
                 {"WOOD", "CHANGES IN ACCT BALANCES",
                  {{"Jan-Mar", "0"}, {"Apr-Jun", "-10,524"}, {"Jul-Sep", "0"}, {"Oct-Dec", "-8,158"}, {"Total", "-18,682"}}}});
}

}  // namespace
