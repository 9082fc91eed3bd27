#pragma once
// A small book whose return figures are worked out by hand, for the return-on-investment reports of group 10.
//
// Entity 1 "Fenwick Trust", calendar years 2006 and 2007 (January start). Chart in report order:
//   ASSETS (0): Cash (group 100): 2 Checking (102, bank 2; opening 50,000.00)
//               Brokerage (group 200): 3 Broker Cash (206, broker cash 44; opening 10,000.00),
//                                      4 Growth Lot (211, stocks 7)
//               Retirement (group 300): 20 Growth Fund/IRA (301, long-term investment 12; opening 20,000.00)
//   EQUITY (13000): 1 Unrealized Gains (13100)
//   INCOME (20000): 10 Dividends (20110, tax code 95), 21 Interest/IRA (20120)
// The investment of the security reports is Broker Cash and Growth Lot. Transactions of 2007, all cleared:
//   1 Feb  charge of 6,000.00 on Broker Cash to Growth Lot (the lot bought: a transfer inside the investment)
//   1 Mar  deposit of 5,000.00 on Broker Cash from Checking (a contribution)
//  30 Jun  deposit of 200.00 on Broker Cash from Dividends (a dividend)
//  15 Sep  charge of 3,000.00 on Broker Cash to Checking (a withdrawal)
//  31 Dec  deposit of 1,000.00 on Growth Lot from Unrealized Gains (the year-end gain)
// The investment of qualifier "IRA" is Growth Fund/IRA (the only investment account with that qualifier):
//   1 Apr 2006  deposit of 2,000.00 on Growth Fund/IRA from Checking (a contribution)
//  30 Jun 2007  deposit of 100.00 on Growth Fund/IRA from Interest/IRA (reinvested income)
//  30 Sep 2007  deposit of 50.00 on Checking from Interest/IRA (earned income: cash the investment produced)
//  31 Dec 2007  deposit of 500.00 on Growth Fund/IRA from Unrealized Gains
// Report 11 for January 2006 to December 2007 (730 days from 31 Dec 2005): Beginning Value 20,000.00 +
//   Contributions 2,000.00 + Reinvested Income 100.00 + Unrealized Gains 500.00 = Ending Value 22,600.00; All
//   Earned Income (earned 50.00 and reinvested 100.00) and Net Cash Flow 150.00. Net flow 2,000.00 - 50.00 = 1,950.00; weighted 2,000 x 639 / 730 -
//   50 x 92 / 730 = 1,744.38; Money Weighted Return 650 / 21,744.38 = 2.9893 %.
// Report 1 for January to December 2007, cents on, 4 decimals:
//   Beginning Value 10,000.00 + Contributions 5,000.00 + Dividends 200.00 + Unrealized Gains 1,000.00 +
//   Withdrawals(-) -3,000.00 = Ending Value 13,200.00 (Broker Cash 6,200.00 + Growth Lot 7,000.00).
//   Month and Qtr-to-Date: beginning 12,200.00, no outside flow: 1,000 / 12,200 = 8.1967 %.
//   Cumulative (365 days from 31 Dec 2006): the contribution weighs (365 - 60) / 365, the withdrawal
//   (365 - 258) / 365: weighted 4,178.08 - 879.45 = 3,298.63; net flow 2,000.00;
//   (13,200 - 10,000 - 2,000) / 13,298.63 = 9.0235 %.
//   Annualized: the rate of -10,000 (31 Dec 2006), -5,000 (1 Mar), +3,000 (15 Sep), +13,200 (31 Dec 2007):
//   9.0257 % (a spreadsheet's XIRR of the same list).
//
// FillMonthEndBooks: the same entity "Fenwick Trust" with 2007 only and flows on the last day of a month. The
// investment is Broker Cash (opening 10,000.00) and Growth Lot:
//  28 Feb  deposit of 2,000.00 on Broker Cash from Checking (a contribution on February's last day)
//  31 Mar  deposit of 240.00 on Growth Lot from Unrealized Gains
//  31 May  charge of 1,000.00 on Broker Cash to Checking (a withdrawal on May's last day)
//  30 Jun  deposit of 180.00 on Growth Lot from Unrealized Gains
// Month by month: February 10,000 -> 12,000 with the contribution on its last day (weight 0): 0 %; March begins at
// 12,000.00 with the contribution in it and gains 240: 2.0000 %; May 12,240 -> 11,240 with the withdrawal on its
// last day: 0 %; June begins at 11,240.00 and gains 180: 1.6014 %. The other months 0 %.
//
// FillFamilyReturnBooks: family "Moss Family" of "Moss Household" (MOSS, owned 100 %) and "Moss Trust" (MTR, 50 %
// in 2007 and in January to June 2008, 75 % from July 2008), both with 2007 and 2008.
//   Household: Checking (2, opening 20,000.00), Growth Fund/IRA (20, long-term investment 12, opening 5,000.00),
//   Interest/IRA (21): 15 Apr 2008 deposit of 1,000.00 on Growth Fund/IRA from Checking, 31 Dec 2008 deposit of
//   100.00 on Growth Fund/IRA from Interest/IRA. No securities.
//   Trust: Trust Checking (2, opening 1,000.00), Trust Broker Cash (3, broker cash 44, opening 10,000.00), Trust
//   Dividends (10, tax code 95): dividends of 500.00 on 30 Jun 2008 and 400.00 on 31 Dec 2008 into Trust Broker
//   Cash. No account of qualifier IRA.
//
// FillThreeYearBooks: "Fenwick Trust" with the years 2005 to 2007 and no transactions; the investment is Broker Cash
// (206, broker cash 44), 10,000.00 from start to end. Every year's components are Beginning Value 10,000.00 =
// Ending Value 10,000.00.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "report/ReportRun.h"
#include "support/BooksOnBackend.h"

namespace returntest {

void FillReturnBooks(QSqlDatabase db);
void FillMonthEndBooks(QSqlDatabase db);
void FillFamilyReturnBooks(QSqlDatabase db);
void FillThreeYearBooks(QSqlDatabase db);

class ReturnBook : public testsupport::BooksOnBackend {
public:
    explicit ReturnBook(platform::Backend backend) : BooksOnBackend(backend, FillReturnBooks) {}
};

// The entity's return options are cents on and everything else at its default (on), and its percentages have 4
// decimals (kReturnOptionsUpdate); tests change them on the book (handbooks::ExecOnBook).

// The stored return option word (Entity column Rpt_Opt_ROI) with the named options of the options dialog as given
// and every other at its default.
int ReturnOptionWord(std::initializer_list<std::pair<std::string_view, bool>> options);
// The update that gives every entity of a book the test options: cents, 4 decimals.
QString ReturnOptionsUpdate();

// Runs report `report` of group 10 for the entity over the range (fiscal periods and years) the way the selection
// dialog runs it. True when a report came out.
bool RunReturnReport(int report, int fromPeriod, int fromYear, int toPeriod, int toYear,
                     const QString& qualifier = QString());
// The same for the entity of that name (the sample books' household, say).
bool RunReturnReportFor(const QString& entity, int report, int fromPeriod, int fromYear, int toPeriod, int toYear,
                        const QString& qualifier = QString());
// The same for the family (family true) or the entity of that name.
bool RunReturnReportOn(bool family, const QString& name, int report, int fromPeriod, int fromYear, int toPeriod,
                       int toYear, const QString& qualifier = QString());
// What RunReturnReportOn runs: the choice of the selection dialog, with the range set and the grid cleared (the
// built-in engines are registered by the caller).
report::run::RunChoice ReturnReportChoice(bool family, const QString& name, int report, int fromPeriod, int fromYear,
                                          int toPeriod, int toYear, const QString& qualifier = QString());

// The spreadsheet program (soffice) that reads saved reports back; "" when it is not installed (the caller skips
// the test, or fails it where ORBISK_TEST_SOFFICE_REQUIRED=1 says it must be there: REQUIRE_SPREADSHEET_PROGRAM).
QString SpreadsheetProgram();
#define REQUIRE_SPREADSHEET_PROGRAM(office)                                                             \
    do {                                                                                                \
        if ((office).isEmpty()) {                                                                       \
            if (qEnvironmentVariable("ORBISK_TEST_SOFFICE_REQUIRED") == QLatin1String("1"))             \
                FAIL() << "the spreadsheet program (soffice) is not installed";                         \
            GTEST_SKIP() << "no spreadsheet program (soffice) on this machine";                         \
        }                                                                                               \
    } while (0)

// How the spreadsheet program opened a file: the rows of the CSV it turned the first sheet into, and the figure the
// XIRR row shows (its last cell that is not empty, the last word of it: a text file whose lines are not split into
// cells keeps the row in one cell); both empty when the file could not be opened.
struct OpenedXirr {
    QStringList rows;
    QString figure;
};

// A file the spreadsheet program opens: its name in the folder, how it is written, and how the program takes it.
struct SavedFile {
    QString name;
    // The import filter and its options ("name:options"); "" for the one the program picks for the file's kind.
    QString inFilter = QString();
    // Writes the file at the path; none: the report on screen saved by Save As (the kind by the end of the name).
    std::function<void(const QString& path)> write = {};
};
// Writes the files into `folder` and opens them with the spreadsheet program `office`: one run for the files of one
// import filter, the runs side by side, each under a profile of its own as the program installs it (nothing set: a
// workbook's stored values are shown as a user who opens it sees them). Per name, how the program shows the file; a
// file it could not open is a test failure that names what the program said.
std::map<QString, OpenedXirr> SavedXirrAsOpened(const QString& office, const QString& folder,
                                                const std::vector<SavedFile>& files);

}  // namespace returntest
