// The per-file record layer the report engines call: current account reads and sign rules, payees, transactions,
// groups, the entity header and the small index and display helpers, on the small book (SmallBook.h) on SQLite and
// MariaDB, and the pure helpers on their own.
#include <gtest/gtest.h>

#include <limits>

#include "LedgerFixture.h"
#include "SmallBook.h"
#include "chart/AddressTable.h"
#include "db/SqlExecutor.h"
#include "ledger/AccountDisplayNames.h"
#include "ledger/AccountsTable.h"
#include "ledger/LegacyAccounts.h"
#include "ledger/LegacyAddresses.h"
#include "ledger/LegacyEntityHeader.h"
#include "ledger/LegacyGroups.h"
#include "ledger/LegacyPayees.h"
#include "ledger/LegacyTransactions.h"
#include "platform/ScriptedUiService.h"

using ledgertest::LedgerBook;
using platform::Backend;

namespace {

// ---- helpers without books

class LegacyHelpers : public testing::Test {
protected:
    void SetUp() override {
        ResetCommonArea();
        auto ui = std::make_unique<platform::ScriptedUiService>();
        // The unique_ptr is empty after the move below, so the plain pointer has to be taken
        // first.
        ui_ = ui.get();
        platform::setUi(std::move(ui));
    }
    // Puts in a new UI as well as a reset common area, so boxes and queued answers of this test do
    // not reach the next one.
    void TearDown() override {
        ResetCommonArea();
        platform::setUi(std::make_unique<platform::ScriptedUiService>());
    }
    // Owns nothing; usable from SetUp until TearDown puts another service in place.
    platform::ScriptedUiService* ui_ = nullptr;
};

// A month-length string holds one character per month whose code is the day count: 31 days is the
// character with code 31, not the digits "31". As ints the values can be compared and printed by
// gtest.
std::vector<int> dayCounts(const QString& mnt) {
    std::vector<int> out;
    for (QChar c : mnt) out.push_back(c.unicode());
    return out;
}

TEST_F(LegacyHelpers, MonthLengthsFollowTheFiscalOrderAndTheCalendarsOwnLeapYear) {
    // days is in fiscal order, so days[0] belongs to the first month of the calendar text, and the
    // four digits at its end are the year that decides February. 1900 gives 28 and 2000 gives 29,
    // because a century year is a leap year only when 400 divides it. In the last row January
    // lands third, so the list opens with November's 30 and December's 31, and February's 29
    // stands fourth.
    struct Case {
        QString calendar;
        std::vector<int> days;
    } cases[] = {
        {"JanFebMarAprMayJunJulAugSepOctNovDec2008", {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
        {"JanFebMarAprMayJunJulAugSepOctNovDec1900", {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
        {"JanFebMarAprMayJunJulAugSepOctNovDec2000", {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
        // July start: January at position 7, February at 8 (2007 is no leap year), July first with 31.
        {"JulAugSepOctNovDecJanFebMarAprMayJun2007", {31, 31, 30, 31, 30, 31, 31, 28, 31, 30, 31, 30}},
        // A fiscal year from March of 2008: the calendar's own year decides February, which comes last.
        {"MarAprMayJunJulAugSepOctNovDecJanFeb2008", {31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 31, 29}},
        // Damaged calendars that place "Jan" past the twelfth month: the places wrap round (13 is the first month,
        // 15 the third), no month falls outside the twelve.
        {"FebMarAprMayJunJulAugSepOctNovDecXJan2007", {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
        {"FebMarAprMayJunJulAugSepOctNovDecXXXXXXXJan2008", {30, 31, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31}},
    };
    for (const Case& c : cases) {
        const QString mnt = ledger::legacy::entity_header::MonthLengthString(c.calendar);
        EXPECT_EQ(mnt.size(), 12);
        EXPECT_EQ(dayCounts(mnt), c.days) << c.calendar.toStdString();
    }
}

TEST_F(LegacyHelpers, AccountNamesWithNumbersRoundTrip) {
    using namespace ledger;
    EXPECT_EQ(ActNoInParens(1234), "(1234)");
    EXPECT_EQ(ActNoInParens(-5), "(5)");
    EXPECT_EQ(ActNoInParens(0), "(0)");
    // The expected text needs a 64-bit long. The lowest long has no positive counterpart in that
    // type, so the sign has to be dropped without a plain negation, which would overflow.
    EXPECT_EQ(ActNoInParens(std::numeric_limits<long>::min()), "(9223372036854775808)");
    // Names arrive padded with blanks. They are trimmed at the end before the number is added, and
    // with the last argument false the trimmed name comes back alone. shown is used again as the
    // first case of the table below, which closes the round trip.
    const QString shown = ActNameWithNo(QStringLiteral("Cash      "), 1234, true);
    EXPECT_EQ(shown, "Cash (1234)");
    EXPECT_EQ(ActNameWithNo(QStringLiteral("Cash   "), 1234, false), "Cash");
    // The suffix goes only when the text, apart from blanks at its end, closes with a number in
    // parentheses. Blanks inside the parentheses are allowed, so " Savings ( 77 ) " gives
    // "Savings", while the letter in "(12a)" keeps that name whole. A text that is nothing but a
    // suffix, "(5)", becomes empty.
    struct Case {
        QString in, out;
    } cases[] = {
        {shown, "Cash"},
        {"(5)", ""},
        {"Cash (12a)", "Cash (12a)"},
        {"  Cash  ", "  Cash  "},          // no ")" at the end: unchanged, untrimmed
        {"Rent 2004)", "Rent 2004)"},      // digits but no "(": the whole text, trimmed
        {" Savings ( 77 ) ", "Savings"},
        {"12)", "12)"},                    // digits without "(": a name, not an empty one
    };
    for (const Case& c : cases) EXPECT_EQ(StripActNoSuffix(c.in), c.out) << c.in.toStdString();
    // The slash and what follows it are cut only when the flag is true; a name without a slash
    // comes back whole.
    EXPECT_EQ(StripActQualifier(QStringLiteral("Savings/IRA"), true), "Savings");
    EXPECT_EQ(StripActQualifier(QStringLiteral("Savings/IRA"), false), "Savings/IRA");
    EXPECT_EQ(StripActQualifier(QStringLiteral("Savings"), true), "Savings");
}

TEST_F(LegacyHelpers, AddressFieldsMapToColumnsAndAnUnknownFieldIsReported) {
    // Fields 9 and 10 trade places, and from 11 on the column is two above the field, so columns
    // 11 and 12 belong to none of the listed fields. Code that uses a field number directly as a
    // column goes wrong from 9 upward.
    const std::pair<int, int> cases[] = {{0, 0}, {8, 8}, {9, 10}, {10, 9}, {11, 13}, {12, 14}, {13, 15}, {14, 16}};
    for (auto [field, column] : cases) EXPECT_EQ(ledger::legacy::addresses::AddressFieldColumn(field), column) << field;
    EXPECT_TRUE(ui_->shown().isEmpty());
    // An unknown field answers 0, the same as field 0, so the box is what tells the two apart.
    EXPECT_EQ(ledger::legacy::addresses::AddressFieldColumn(15), 0);
    ASSERT_EQ(ui_->shown().size(), 1);
    EXPECT_EQ(ui_->shown().front().text, "Undefined ADRtxttoCol 15");
}

TEST_F(LegacyHelpers, StatusLettersAndTransactionNumberTexts) {
    // A row holds the letter passed in, the index returned and the letter after the call. A text
    // that is not recognised, be it empty or the two-letter "TT", counts as "C" with index 2, and
    // the argument itself is rewritten to "C".
    const std::tuple<QString, int, QString> cases[] = {
        {"X", 0, "X"}, {"T", 6, "T"}, {"*", 3, "*"}, {"F", 14, "F"}, {"Z", 2, "C"}, {"", 2, "C"}, {"TT", 2, "C"}};
    for (const auto& [in, index, after] : cases) {
        // A copy, because the call may change its argument and the table is const.
        QString letter = in;
        EXPECT_EQ(ledger::legacy::transactions::TransStatusIndex(letter), index) << in.toStdString();
        EXPECT_EQ(letter, after);
    }
    // The same correction on the shared record: "q" is replaced in CurrentTransactionRecord
    // itself, so a later write of the record would carry "C".
    ledger::legacy::transactions::CurrentTransactionRecord.statusLetter = QStringLiteral("q");
    EXPECT_EQ(ledger::legacy::transactions::CurrentStatusIndex(), 2);
    EXPECT_EQ(ledger::legacy::transactions::CurrentTransactionRecord.statusLetter, "C");
    // The text is nine characters wide and right-aligned: 42 gets seven blanks and -42 six. A
    // number too long loses digits at the front, so 1234567890 comes out as "234567890".
    EXPECT_EQ(ledger::legacy::transactions::TransNoText(42), "       42");
    EXPECT_EQ(ledger::legacy::transactions::TransNoText(-42), "      -42");
    EXPECT_EQ(ledger::legacy::transactions::TransNoText(1234567890), "234567890");
}

TEST_F(LegacyHelpers, FlipCreditSignsChangesOnlyTheRangeAndUndoesItself) {
    // Balances and budgets differ from period to period, so a sign turned in the wrong place shows
    // up by its number. The range is 3..5; the account code is left to the caller, because it
    // decides what gets turned.
    auto preset = [] {
        for (int i = 0; i <= 12; ++i) {
            GLOBAL.dActBal[i] = 100 * (i + 1);
            GLOBAL.dActBud[i] = 10 * (i + 1);
        }
        GLOBAL.dActPayment = 500;
        GLOBAL.IActFirstMth = 3;
        GLOBAL.IActLastMth = 5;
    };
    // Liability: balances of periods 3..5, the payment and the six amount fields.
    preset();
    GLOBAL.lActCode = 11000;
    ledger::legacy::accounts::FlipCreditSigns();
    // Under a liability code dActBud does not hold budgets: elements 0..5 are amount fields, so
    // all six turn whatever the range is. At i = 0 the balance stays 100 while dActBud goes from
    // 10 to -10; at i = 6 both stay.
    for (int i = 0; i <= 12; ++i) {
        EXPECT_EQ(GLOBAL.dActBal[i], (i >= 3 && i <= 5 ? -1 : 1) * 100 * (i + 1)) << i;
        EXPECT_EQ(GLOBAL.dActBud[i], (i <= 5 ? -1 : 1) * 10 * (i + 1)) << i;
    }
    EXPECT_EQ(GLOBAL.dActPayment, -500);
    // The flip does not remember that it has run. A second call turns the same elements back, so
    // code that flips for a report and then writes has to keep its calls balanced.
    ledger::legacy::accounts::FlipCreditSigns();
    for (int i = 0; i <= 12; ++i) {
        EXPECT_EQ(GLOBAL.dActBal[i], 100 * (i + 1));
        EXPECT_EQ(GLOBAL.dActBud[i], 10 * (i + 1));
    }
    EXPECT_EQ(GLOBAL.dActPayment, 500);
    // Income: balances and budgets of the range and the payment.
    preset();
    GLOBAL.lActCode = 25000;
    ledger::legacy::accounts::FlipCreditSigns();
    // Under an income code dActBud holds real budgets and follows the range like the balances.
    // Element 0, which turned for the liability, now keeps its 10.
    for (int i = 0; i <= 12; ++i) {
        const int sign = i >= 3 && i <= 5 ? -1 : 1;
        EXPECT_EQ(GLOBAL.dActBal[i], sign * 100 * (i + 1)) << i;
        EXPECT_EQ(GLOBAL.dActBud[i], sign * 10 * (i + 1)) << i;
    }
    EXPECT_EQ(GLOBAL.dActPayment, -500);
    // Expense and asset codes, and an empty range: nothing.
    for (long code : {30000L, 500L, 11000L}) {
        preset();
        GLOBAL.lActCode = code;
        // 11000 is turned further up; here the first month 6 lies past the last month 5, which
        // makes the range empty, and then even the payment, which belongs to no period, stays at
        // 500. Period 4 lies inside 3..5 and holds 100 * 5 = 500, so a flip under one of the other
        // two codes would show there.
        if (code == 11000) GLOBAL.IActFirstMth = 6;
        ledger::legacy::accounts::FlipCreditSigns();
        EXPECT_EQ(GLOBAL.dActBal[4], 500) << code;
        EXPECT_EQ(GLOBAL.dActPayment, 500) << code;
    }
    // The wider credit-normal range of the caller-held helpers.
    std::array<double, 13> series{};
    series.fill(2);
    // 29999 turns the series and 30000 does not: the second check still finds -2 because the call
    // left the array as the first one made it. ActSignedValue pins the lower end in the same way,
    // with 10000 turned and 9999 not.
    ledger::legacy::accounts::NegateCreditSeries(29999, series);
    EXPECT_EQ(series[12], -2);
    ledger::legacy::accounts::NegateCreditSeries(30000, series);
    EXPECT_EQ(series[12], -2);
    EXPECT_EQ(ledger::legacy::accounts::ActSignedValue(10000, 7), -7);
    EXPECT_EQ(ledger::legacy::accounts::ActSignedValue(9999, 7), 7);
    // Liability budgets only through their own rule, periods 1..12.
    GLOBAL.lActCode = 13500;
    GLOBAL.dActBud.fill(3);
    ledger::legacy::budgets::NegateLiabBudgets();
    EXPECT_EQ(GLOBAL.dActBud[0], 3);
    EXPECT_EQ(GLOBAL.dActBud[12], -3);
}

// Element 0 of lActIdx and lPayIdx holds the number of entries, and the entries start at element
// 1. A position is therefore the element number itself, which leaves 0 free to mean "not found".
TEST_F(LegacyHelpers, IndexScans) {
    // Empty indexes.
    GLOBAL.lActIdx = {0};
    GLOBAL.lPayIdx = {0};
    // -9 is none of the expected results, so an output left untouched would fail. On an empty
    // index the highest account number is 1 but the highest payee number is 0.
    long n = -9;
    ledger::legacy::GetHighestActNo(n);
    EXPECT_EQ(n, 1);
    ledger::legacy::GetHighestPayNo(n);
    EXPECT_EQ(n, 0);
    // Payees: negative entries compare by their absolute value; a negative lPayNo is never found.
    GLOBAL.lPayIdx = {3, 26, -25, 99, 400};  // element 4 lies beyond the count
    GLOBAL.lPayNo = 25;
    // Element 2 holds -25 and matches the wanted 25. The sign is ignored on the side of the index
    // only, which is why the search for -25 further down gives 0.
    ledger::legacy::FindPayIndexPos(n);
    EXPECT_EQ(n, 2);
    GLOBAL.lPayNo = -25;
    ledger::legacy::FindPayIndexPos(n);
    EXPECT_EQ(n, 0);
    ledger::legacy::GetHighestPayNo(n);
    EXPECT_EQ(n, 99);
    EXPECT_EQ(ledger::legacy::payees::PayRecordNo(-25), 25);
    // Accounts.
    GLOBAL.lActIdx = {3, 1204, 305, 400, 9999};
    GLOBAL.lActNo = 400;
    ledger::legacy::FindActIndexPos(n);
    EXPECT_EQ(n, 3);
    // 9999 stands in element 4, past the count of 3, so it is neither found nor taken as the
    // highest. The entries are not in ascending order, so the highest number, 1204, cannot be read
    // off the last entry.
    EXPECT_EQ(ledger::legacy::ActIndexPos(9999), 0);
    EXPECT_EQ(ledger::legacy::HighestActNo(), 1204);
    // 1205 is one above the highest number in the index. 0 counts as in range although it names no
    // entry; negative numbers do not.
    EXPECT_TRUE(ledger::legacy::accounts::ActNoOutOfRange(1205));
    EXPECT_TRUE(ledger::legacy::accounts::ActNoOutOfRange(-1));
    EXPECT_FALSE(ledger::legacy::accounts::ActNoOutOfRange(0));
    // The "not in index" box once per flag.
    int16_t shown = 0;
    // The caller owns the flag. The first call shows its box and sets the flag to -1; the second
    // finds it set and stays silent, so the one box names 77 and not 78.
    ledger::legacy::account_index::ActNotInIndexMsg(77, shown);
    ledger::legacy::account_index::ActNotInIndexMsg(78, shown);
    EXPECT_EQ(shown, -1);
    ASSERT_EQ(ui_->shown().size(), 1);
    EXPECT_EQ(ui_->shown().front().text, "Account ( 77) not in index.\r\n\r\nRun Rebuild Account Index.");
}

TEST_F(LegacyHelpers, ChartIndexSearches) {
    // Positions: 1 Assets (class), 2 Cash (group 100), 3 account 1204, 4 Liabilities (class 10000), 5 account 305,
    // 6 Equity (class 13000), 7 Income (class 20000), 8 account 400, 9 Expenses (class 30000), 10 account 402.
    GLOBAL.lCOAIdxCode = {10, 0, 100, 500, 10000, 11000, 13000, 20000, 25000, 30000, 31000};
    // The four arrays run in parallel, and lCOAIdxCode[0] holds the count, 10. Type 1 is a class
    // heading, 2 a group and 4 an account. lCOAIdxRec holds the heading's number for types 1 and 2
    // and the account number for type 4, so a record number means an account only together with
    // its type.
    GLOBAL.ICOAIdxType = {0, 1, 2, 4, 1, 4, 1, 1, 4, 1, 4};
    GLOBAL.lCOAIdxRec = {0, 1, 2, 1204, 3, 305, 4, 5, 400, 6, 402};
    GLOBAL.ICOAIdxTax = {0, 0, 0, 11, 0, 22, 0, 0, 33, 0, 44};
    const auto& c = GLOBAL.lCOAIdxCode;
    const auto& t = GLOBAL.ICOAIdxType;
    const auto& r = GLOBAL.lCOAIdxRec;
    EXPECT_EQ(ledger::legacy::group_index::FindActInCOAIndex(400, c, t, r), 8);
    EXPECT_EQ(ledger::legacy::group_index::FindActInCOAIndex(4, c, t, r), 0) << "a heading's record number is no account";
    // 305 stands in element 5, whose tax code is 22. 7 is no account in the index and gives 0.
    EXPECT_EQ(ledger::legacy::group_index::GetActTaxCode(305, c, t, r), 22);
    EXPECT_EQ(ledger::legacy::group_index::GetActTaxCode(7, c, t, r), 0);
    long pos = -1;
    int16_t done = 0;
    // The class headings stand at 1, 4, 6, 7 and 9; the third is at 6, so the end is 5. The call
    // also sets done to 1, and while done is set a further call leaves pos alone, as the next
    // lines show.
    ledger::legacy::group_index::FindAssetLiabEnd(pos, done);
    EXPECT_EQ(pos, 5);  // just before the third class heading (Equity)
    EXPECT_EQ(done, 1);
    pos = -1;
    ledger::legacy::group_index::FindAssetLiabEnd(pos, done);
    EXPECT_EQ(pos, -1) << "done: nothing more";
    ledger::legacy::group_index::FindBalanceSheetEnd(pos);
    EXPECT_EQ(pos, 6);  // just before Income, the second class heading from the end
    EXPECT_EQ(ledger::legacy::group_index::FindCOAHeadingPos(10000, c, t), 4);
    // A code without a heading of its own gives the negative position of the next heading: 12000
    // lies between 10000 at position 4 and 13000 at position 6, hence -6. No heading follows
    // 40000, so it gives 0. Callers have to tell these three outcomes apart by sign.
    EXPECT_EQ(ledger::legacy::group_index::FindCOAHeadingPos(12000, c, t), -6);
    EXPECT_EQ(ledger::legacy::group_index::FindCOAHeadingPos(40000, c, t), 0);
    GLOBAL.lCOAIdxCode = {2, 0, 100};
    GLOBAL.ICOAIdxType = {0, 1, 2};
    // The index now has two entries and one class heading. This search then sets its output to 0,
    // while FindAssetLiabEnd below leaves the output as it was, so there the caller has to give
    // pos a starting value.
    ledger::legacy::group_index::FindBalanceSheetEnd(pos);
    EXPECT_EQ(pos, 0);
    pos = 77;
    // Still 1 from the first search; unless it is cleared the call would do nothing and the check
    // below would prove nothing.
    done = 0;
    ledger::legacy::group_index::FindAssetLiabEnd(pos, done);
    EXPECT_EQ(pos, 77) << "fewer than three class headings leave the position";
}

TEST_F(LegacyHelpers, ClearedPayeeRecord) {
    // Clearing is not the same as zeroing. payNo survives, since it names the row ReadPayee
    // fetches, and payeePayor, md and legacyFlag2 become 3, 1 and -1. The values set beforehand
    // make a member that clearing missed show up.
    ledger::legacy::payees::PayeeFields f;
    f.payNo = 9;
    f.name = "x";
    f.howOften = 4;
    f.actions[99] = 3;
    f.memos[0] = "m";
    ledger::legacy::payees::ClearPayeeRecord(f);
    EXPECT_EQ(f.payNo, 9);
    EXPECT_EQ(f.name, "");
    EXPECT_EQ(f.payeePayor, 3);
    EXPECT_EQ(f.md, 1);
    EXPECT_EQ(f.howOften, 0);
    EXPECT_EQ(f.legacyFlag2, -1);
    EXPECT_EQ(f.actions[99], 0);
    EXPECT_EQ(f.memos[0], "");
}

// ---- on the small book

class LegacyLayer : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        // The ASSERT_TRUE in this macro returns from SetUp when the book did not open, and gtest
        // then skips the test body, so no statement runs without a connection.
        LEDGER_REQUIRE_BOOK(book);
        book.exec(ledgertest::SmallBookStatements());
        // Entity 3 gets headings 1, 2 and 5. The gap at 3 and 4 serves the look-up of a heading
        // without a row, and the blanks after 'Assets' serve the right-trim check. Entity 4 has
        // one heading, to show what a change of entity does. The header row holds a July calendar,
        // which the entity header test compares letter for letter.
        book.exec({
            "INSERT INTO COA (Entity_No, Group_No, Group_Name, Account_Code, Format_Type, Tax_Code, Group_Type) "
            "VALUES (3, 1, 'Assets   ', 0, 1, 0, 1)",
            "INSERT INTO COA (Entity_No, Group_No, Group_Name, Account_Code, Format_Type, Tax_Code, Group_Type) "
            "VALUES (3, 2, 'Cash', 100, 2, 7, 2)",
            "INSERT INTO COA (Entity_No, Group_No, Group_Name, Account_Code, Format_Type, Tax_Code, Group_Type) "
            "VALUES (3, 5, 'Income', 20000, 1, 0, 1)",
            "INSERT INTO COA (Entity_No, Group_No, Group_Name, Account_Code, Format_Type, Tax_Code, Group_Type) "
            "VALUES (4, 1, 'Other Assets', 0, 1, 0, 1)",
            "INSERT INTO Entity (Entity_No, Entity_Name, Entity_Type, Calendar, MNT, Active_Month, First_Name, "
            "Last_Name, Start_Month, End_Month, Status, Operator) VALUES (3, 'Small Books', 2, "
            "'JulAugSepOctNovDecJanFebMarAprMayJun2003', 'xxxxxxxxxxxx', 4, 'Ann', 'Lee', 1, 12, 5, 'op')",
        });
        // Calls such as ReadAccountAllMonths take neither entity nor year; they work on the ones
        // set here.
        GLOBAL.IEntityNo = 3;
        GLOBAL.IYear = 2004;
        // The cache is kept by entity number and lives outside the book. Without the reset,
        // headings cached for entity 3 by an earlier test could answer for this book.
        ledger::legacy::groups::ResetGroupCache();
        // The tests end by checking for an empty box list, so boxes from the setup must not count.
        book.ui().clearShown();
    }
    // gtest builds a new fixture object for each test, so each one has its own book and may drop
    // tables or add triggers.
    LedgerBook book{GetParam()};
};

TEST_P(LegacyLayer, ReadAccountAllMonthsGivesReportSigns) {
    // Income 400: Balance5 -12.345 -> -1234 cents, budgets -7,500 -> -750000 cents; report signs positive.
    ledger::legacy::accounts::ReadAccountAllMonths(400);
    EXPECT_EQ(GLOBAL.lActCode, 25000);
    // The name is kept at a fixed length of 255, filled with blanks, which is why the comparisons
    // trim it.
    EXPECT_EQ(GLOBAL.sActName.size(), 255);
    EXPECT_EQ(GLOBAL.sActName.trimmed(), "Salary");
    EXPECT_EQ(GLOBAL.dActBal[5], 1234);
    EXPECT_EQ(GLOBAL.dActBal[4], 0);
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(GLOBAL.dActBud[i], 750000) << i;
    // Asset 1204: every value as stored; the amount fields of the account row stay in dActBud.
    ledger::legacy::accounts::ReadAccountAllMonths(1204);
    // Amounts are held in cents: period 3 has 103 in the table and reads as 10300.
    for (int i = 0; i <= 12; ++i) EXPECT_EQ(GLOBAL.dActBal[i], (100 + i) * 100) << i;
    EXPECT_EQ(GLOBAL.dActBud[0], 123456);
    EXPECT_EQ(GLOBAL.dActBud[5], 12);
    EXPECT_EQ(GLOBAL.dActPayment, 123456);
    // Liability 305: Balance0 -280,000 and the amount fields turn sign (tax basis 12.345 -> 1234 cents).
    ledger::legacy::accounts::ReadAccountAllMonths(305);
    // Balance0 turns sign too, so the range of an all-months read starts at period 0 and not at 1.
    EXPECT_EQ(GLOBAL.dActBal[0], 28000000);
    EXPECT_EQ(GLOBAL.dActBud[0], -1234);
    EXPECT_EQ(GLOBAL.dActBud[5], -62);
    // The reads above are not asked for a status; the empty box list is what shows that no error
    // was reported on the way.
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
}

TEST_P(LegacyLayer, ReadModesChooseWhatIsFetched) {
    // -1 marks what a read has not touched: an element still at -1 afterwards was not fetched.
    GLOBAL.dActBal.fill(-1);
    GLOBAL.dActBud.fill(-1);
    GLOBAL.dActPayment = -1;
    GLOBAL.lActNo = 1204;
    // ReadCurrentAccount has no arguments: lActNo names the account and IActMode what to fetch.
    // Mode 1 is the account row alone, mode 3 adds the balances but not the payment, and mode 2
    // brings budgets and payment. Later tests use mode 4, which covers balances and budgets
    // together.
    GLOBAL.IActMode = 1;
    ledger::legacy::accounts::ReadCurrentAccount();
    EXPECT_EQ(GLOBAL.dActBal[3], -1) << "mode 1 reads the account row only";
    EXPECT_EQ(GLOBAL.dActPayment, -1);
    EXPECT_EQ(GLOBAL.dActBud[3], 100);  // quantity from the account row
    GLOBAL.IActMode = 3;
    ledger::legacy::accounts::ReadCurrentAccount();
    EXPECT_EQ(GLOBAL.dActBal[3], 10300);
    EXPECT_EQ(GLOBAL.dActPayment, -1);
    // Account -1 in mode 2: its budgets (none stored) replace dActBud; the payment is read.
    GLOBAL.lActNo = -1;
    GLOBAL.IActMode = 2;
    // Filled again so that the 0 expected in period 7 can come from nothing but this read.
    GLOBAL.dActBud.fill(-1);
    ledger::legacy::accounts::ReadCurrentAccount();
    EXPECT_EQ(GLOBAL.dActBud[7], 0);
    EXPECT_EQ(GLOBAL.dActPayment, 0);
    EXPECT_EQ(ledger::legacy::accounts::GetActName(402), "O'Brien Fees");
    // For 0 and -1 the number itself comes back as text. Its first place is kept for the sign: a
    // blank before 0, the minus before 1.
    EXPECT_EQ(ledger::legacy::accounts::GetActName(0), " 0");
    EXPECT_EQ(ledger::legacy::accounts::GetActName(-1), "-1");
    // Budgets: read only when both rows exist; 402 has no Balances row.
    GLOBAL.lActNo = 400;
    // This read keeps the stored sign, -750000, where ReadAccountAllMonths gives 750000 for the
    // same account. Values meant to be written back have to come from a read that does not flip.
    ledger::legacy::budgets::ReadBudgets();
    EXPECT_EQ(GLOBAL.dActBud[12], -750000);
    GLOBAL.lActNo = 402;
    // 5 is still there after the read: with a row missing dActBud is left alone, not zeroed, so a
    // caller sees the budgets of the account read before unless it clears them first.
    GLOBAL.dActBud.fill(5);
    ledger::legacy::budgets::ReadBudgets();
    EXPECT_EQ(GLOBAL.dActBud[12], 5);
}

TEST_P(LegacyLayer, JoinedRecordSetReadTakesTheAccountsOwnRow) {
    platform::RecordSetPtr join;
    ledger::accounts::ACTBALSQLJoinYear(join);
    ASSERT_TRUE(join);
    GLOBAL.lActNo = 400;
    GLOBAL.IActMode = 4;
    // The join was made without naming an account, so the reader has to find the row of lActNo in
    // it. The signs stay as stored, -1234 and -750000.
    ledger::legacy::accounts::ReadCurrentAccountFromRS(join);
    EXPECT_EQ(GLOBAL.sActName.trimmed(), "Salary");
    EXPECT_EQ(GLOBAL.dActBal[5], -1234);
    EXPECT_EQ(GLOBAL.dActBud[1], -750000);
}

TEST_P(LegacyLayer, GroupsComeFromTheCacheOfTheEntity) {
    int32_t code = -1;
    QString name;
    int16_t fmt = -1, type = -1, tax = -1;
    // fmt stands before type here and after it in the LookupGroup call below. Both are int16_t, so
    // the compiler does not notice a swap.
    ledger::legacy::groups::ReadGroupFull(2, code, name, fmt, type, tax);
    EXPECT_EQ(code, 100);
    EXPECT_EQ(name, "Cash");
    EXPECT_EQ(type, 2);
    EXPECT_EQ(tax, 7);
    EXPECT_EQ(ledger::legacy::groups::GetGroupName(1), "Assets") << "right-trimmed";
    // Inside the cache without a row.
    ledger::legacy::groups::LookupGroup(4, code, name, type, fmt, tax);
    // The highest heading when the cache was filled is 5, so 4 is answered from the cache, with
    // code 0 and an empty name.
    EXPECT_EQ(code, 0);
    EXPECT_EQ(name, "");
    // Changes under the same entity are not seen until the cache is reset; rows above it are read directly.
    book.exec({"UPDATE COA SET Group_Name = 'Money' WHERE Entity_No = 3 AND Group_No = 2",
               "INSERT INTO COA (Entity_No, Group_No, Group_Name, Account_Code, Format_Type, Tax_Code, Group_Type) "
               "VALUES (3, 9, 'Late', 30000, 1, 0, 1)"});
    // 2 lies within the cached 1..5 and still gives the old name. 9 lies above it and is read from
    // the table, where the new row already stands. Code that changes COA has to call
    // ResetGroupCache for the change to be seen.
    EXPECT_EQ(ledger::legacy::groups::GetGroupName(2), "Cash");
    EXPECT_EQ(ledger::legacy::groups::GetGroupName(9), "Late");
    ledger::legacy::groups::ResetGroupCache();
    EXPECT_EQ(ledger::legacy::groups::GetGroupName(2), "Money");
    // A change of entity needs no reset: the next look-up notices that CachedEntity differs and
    // loads the headings of entity 4.
    GLOBAL.IEntityNo = 4;
    EXPECT_EQ(ledger::legacy::groups::GetGroupName(1), "Other Assets");
    EXPECT_EQ(ledger::legacy::groups::Cache.CachedEntity, 4);
    // An entity without headings: every look-up goes to the table.
    GLOBAL.IEntityNo = 5;
    EXPECT_EQ(ledger::legacy::groups::GetGroupName(1), "");
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
}

TEST_P(LegacyLayer, PayeesTransactionsLinesAndMemos) {
    ledger::legacy::payees::PayeeFields f;
    f.payNo = 25;
    // The preset 7 must be gone after the read, which puts in the same -1 as ClearPayeeRecord.
    f.legacyFlag2 = 7;
    ledger::legacy::payees::ReadPayee(f);
    EXPECT_EQ(f.name, "Harbor Power");
    EXPECT_EQ(f.forText, "Electric");
    EXPECT_EQ(f.howOftenNo, 3);
    EXPECT_EQ(f.legacyFlag2, -1);
    EXPECT_EQ(ledger::legacy::payees::PayeeNameForYear(25, 2004), "Harbor Power");  // the name alone, no For text
    EXPECT_EQ(ledger::legacy::payees::PayeeNameForYear(26, 2004), "Quiet Payee");
    EXPECT_EQ(ledger::legacy::payees::PayeeNameForYear(-7, 2004), "Corner Farm Stand");
    ledger::legacy::payee_index::LoadPayeeIndexChecked();
    EXPECT_EQ(GLOBAL.lPayIdx[0], 3);
    EXPECT_EQ(GLOBAL.lPayIdx[2], 25);
    EXPECT_EQ(ledger::legacy::payee_index::PayeeIndexCount(), 3);

    // ReadCurrentTransaction has no arguments: transNo in the shared record says which transaction
    // to fetch, and the other fields are filled in around it. The stored amount 20 arrives as 2000
    // cents.
    ledger::legacy::transactions::CurrentTransactionRecord.transNo = 3;
    ledger::legacy::transactions::ReadCurrentTransaction();
    const ledger::transactions::TransactionFields& t = ledger::legacy::transactions::CurrentTransactionRecord;
    EXPECT_EQ(t.journalNo, 305);
    EXPECT_EQ(t.payNo, 25);
    EXPECT_EQ(t.mth, 4);
    EXPECT_EQ(t.statusLetter, "O");
    EXPECT_EQ(t.disNo, 0);
    EXPECT_EQ(t.amount, 2000);
    EXPECT_EQ(t.invMemoNo, 31);

    long account = -1, disPtr = -9;
    QString memo = "unset";
    double amount = -1;
    ledger::legacy::distributions::ReadDisLine(0, account, memo, amount, disPtr, 2, 1);
    EXPECT_EQ(account, 400);
    EXPECT_EQ(amount, 6000);
    EXPECT_EQ(disPtr, -1);
    ledger::legacy::distributions::ReadDisMemo(0, memo, disPtr, 2, 2);
    EXPECT_EQ(memo.trimmed(), "a memo line");
    EXPECT_EQ(disPtr, 1);

    int16_t invDate = 0;
    long memoPtr = 0;
    int memoType = 0;
    QString text;
    ledger::legacy::memos::ReadMemo(31, invDate, memoPtr, memoType, text, amount);
    EXPECT_EQ(memoType, 14);
    EXPECT_EQ(memoPtr, 5);
    EXPECT_EQ(ledger::legacy::memos::StripQtySuffix(QStringLiteral("Shares qty")), "Shares");
    EXPECT_EQ(ledger::legacy::memos::StripQtySuffix(QStringLiteral("SharesQTY")), "SharesQTY");
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
}

TEST_P(LegacyLayer, EntityHeaderReadsAndWritesBack) {
    ledger::legacy::entity_header::EntityHeaderRecord r;
    r.field13 = "keep?";
    // ICommon[50] is filled beside the record, not in it. It goes from 0 to 2, the value SetUp put
    // in Entity_Type.
    GLOBAL.ICommon[50] = 0;
    ledger::legacy::entity_header::ReadEntityHeader(r);
    EXPECT_EQ(r.name, "Small Books");
    EXPECT_EQ(r.calendar, "JulAugSepOctNovDecJanFebMarAprMayJun2003");
    EXPECT_EQ(r.firstName, "Ann");
    EXPECT_EQ(r.operatorName, "op");
    EXPECT_EQ(r.status, 5);
    // The old text is replaced by 11 blanks, so nothing a caller left in field13 outlives a read.
    EXPECT_EQ(r.field13, QString(11, ' '));
    EXPECT_EQ(GLOBAL.ICommon[50], 2);
    EXPECT_EQ(ledger::legacy::entity_header::Status.fileCode, 11);

    // The apostrophe would end an SQL string literal early if the writer pasted the name in as it
    // is.
    r.name = "Renamed O'Books";
    r.calendar = "JanFebMarAprMayJunJulAugSepOctNovDec2004";
    // mnt belongs to calendar and is worked out again when that text changes. 2004 is a leap year,
    // hence the 29 checked for the second month below.
    r.mnt = ledger::legacy::entity_header::MonthLengthString(r.calendar);
    // Not part of r, so it is set separately before the write. Reading back must give 6 and not
    // the 2 from before.
    GLOBAL.ICommon[50] = 6;
    ledger::legacy::entity_header::WriteEntityRecord(r);
    ledger::legacy::entity_header::EntityHeaderRecord back;
    ledger::legacy::entity_header::ReadEntityWithOptions(back);
    EXPECT_EQ(back.name, "Renamed O'Books");
    EXPECT_EQ(back.calendar, r.calendar);
    EXPECT_EQ(dayCounts(back.mnt)[1], 29);
    EXPECT_EQ(GLOBAL.ICommon[50], 6);
    platform::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL("SELECT Last_Year_Accessed FROM Entity WHERE Entity_No = 3", rs, error, true);
    ASSERT_TRUE(rs && !rs->eof());
    // The row from SetUp leaves this column out, so 2004 was put there by the calls above.
    EXPECT_EQ(rs->Field("Last_Year_Accessed").toInt(), 2004);
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
}

TEST_P(LegacyLayer, AddressesOfPayees) {
    book.exec({"UPDATE Payee SET Address_No = 70 WHERE Entity_No = 3 AND Pay_No = 25",
               "INSERT INTO Address (Address_No, Name, City, Phone, Contact) VALUES (70, 'Harbor Power', 'Dover', "
               "'555', 'Desk')"});
    ledger::legacy::addresses::LoadAddressIndex();
    EXPECT_EQ(GLOBAL.lAdrAddressNo[0], 1);
    EXPECT_EQ(ledger::legacy::addresses::PayeeAddressNo(25), 70);
    EXPECT_EQ(ledger::legacy::addresses::PayeeAddressNo(26), 0);
    // The texts are used from element 1 to 14, which takes a vector of 15; "old" shows which of
    // them a read replaced.
    std::vector<QString> texts(15, QStringLiteral("old"));
    ledger::legacy::addresses::ReadAddress(70, texts);
    EXPECT_EQ(texts[1], "Harbor Power");
    // There is no address 71. The texts are emptied, so nothing of the address read just before
    // stays behind to be shown under the wrong number.
    ledger::legacy::addresses::ReadAddress(71, texts);
    for (int i = 1; i <= 14; ++i) EXPECT_EQ(texts[static_cast<size_t>(i)], "") << i;
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
    // A failing address query shows no box of its own: the error goes to the caller, whose file-error box it is.
    book.exec({"DROP TABLE Address", "CREATE TABLE Address (Name VARCHAR(40))"});
    // The new Address table has no Address_No column, so the query by number fails. count starts
    // at -1 and must be 0 when the exception arrives, so a caller that catches it does not take
    // rows for read.
    long count = -1;
    EXPECT_THROW(chart::addresses::ADRSQLRead(70, texts, count), platform::RuntimeError);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
}

// One value of the program connection's answer to a query ("" when no row).
QString sqlValue(const QString& sql) {
    platform::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL(sql, rs, error, true);
    // A missing record set and a result without rows both give the empty text, and sqlNumber makes
    // 0 of that. Where it matters that a row exists, compare with a value other than "" or 0.
    if (!rs || rs->eof()) return {};
    return rs->Field(0).toString();
}
double sqlNumber(const QString& sql) { return sqlValue(sql).toDouble(); }

TEST_P(LegacyLayer, CurrentAccountWritesTheRowAndTheBalancesOfItsMode) {
    // Read mode -> the Balances columns a write-back changes. Income 400 carries budgets; 1204 (an asset) carries
    // its amount fields in dActBud, so its budgets are never written from the record. Mode 3 writes no payment,
    // mode 2 no balances.
    struct Case {
        long account;
        int mode;
    } cases[] = {{400, 4}, {400, 3}, {1204, 2}, {1204, 4}};
    for (const Case& c : cases) {
        GLOBAL.lActNo = c.account;
        GLOBAL.IActMode = c.mode;
        // The range takes in period 3, the one changed below.
        GLOBAL.IActFirstMth = 0;
        GLOBAL.IActLastMth = 12;
        ledger::legacy::accounts::ReadCurrentAccount();
        const QString where = QStringLiteral(" FROM Balances WHERE Entity_No = 3 AND Yr = 2004 AND Account_No = %1")
                                  .arg(c.account);
        // Taken inside the loop because the cases build on one another in the same book. The
        // second case for 400 finds Budget3 at the 8.88 the first one wrote, and mode 3 has to
        // leave exactly that.
        const double storedBudget3 = sqlNumber("SELECT Budget3" + where);
        const double storedBalance3 = sqlNumber("SELECT Balance3" + where);
        const double storedPayment = sqlNumber("SELECT Payment" + where);
        GLOBAL.sActName = QStringLiteral("Renamed %1").arg(c.mode);
        // A null character inside the text and a blank at its end must not make the write fail.
        GLOBAL.sActDesc = QString("two") + QChar(0) + QString("words ");
        GLOBAL.dActBal[3] = 777;
        GLOBAL.dActBud[3] = 888;
        GLOBAL.dActPayment = 999;
        ASSERT_TRUE(ledger::legacy::accounts::WriteCurrentAccount()) << c.account << "/" << c.mode;
        const QString acc = QStringLiteral(" FROM Accounts WHERE Entity_No = 3 AND Account_No = %1").arg(c.account);
        EXPECT_EQ(sqlValue("SELECT Account_Name" + acc).trimmed(), QStringLiteral("Renamed %1").arg(c.mode));
        // These flags restate the rule of the writer: mode 2 leaves the balances out, and mode 3
        // leaves out budgets and payment. A column that is not written is compared with the value
        // stored before.
        const bool balances = c.mode != 2;
        const bool budgets = c.mode != 3 && c.account == 400;
        // Income accounts in mode 4 write balances and budgets only.
        const bool payment = c.mode == 2 || (c.mode == 4 && c.account != 400);
        // The record holds cents and the table whole units, so 777 arrives as 7.77.
        EXPECT_DOUBLE_EQ(sqlNumber("SELECT Balance3" + where), balances ? 7.77 : storedBalance3)
            << c.account << "/" << c.mode;
        EXPECT_DOUBLE_EQ(sqlNumber("SELECT Budget3" + where), budgets ? 8.88 : storedBudget3);
        EXPECT_DOUBLE_EQ(sqlNumber("SELECT Payment" + where), payment ? 9.99 : storedPayment);
    }
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
}

TEST_P(LegacyLayer, NewAccountAndBudgetsGoThroughTheTableWriters) {
    GLOBAL.IActMode = 4;
    GLOBAL.lActNo = 500;
    GLOBAL.sActName = QStringLiteral("  Bonus  ");
    // An income code, so dActBud holds budgets that go to the Budget columns: 5000 cents become
    // 50. Under an asset code they would be amount fields.
    GLOBAL.lActCode = 26000;
    GLOBAL.sActDesc.clear();
    // Clears what the reads or writes of another account may have left, so the new row is built
    // from the two values set here.
    GLOBAL.dActBal = {};
    GLOBAL.dActBal[1] = 1250;
    GLOBAL.dActBud = {};
    GLOBAL.dActBud[2] = 5000;
    ASSERT_TRUE(ledger::legacy::accounts::InsertCurrentAccount(500));
    EXPECT_EQ(sqlValue("SELECT Account_Name FROM Accounts WHERE Entity_No = 3 AND Account_No = 500").trimmed(), "Bonus");
    EXPECT_EQ(sqlNumber("SELECT Account_Code FROM Accounts WHERE Entity_No = 3 AND Account_No = 500"), 26000);
    const QString where = " FROM Balances WHERE Entity_No = 3 AND Yr = 2004 AND Account_No = 500";
    EXPECT_DOUBLE_EQ(sqlNumber("SELECT Balance1" + where), 12.5);
    EXPECT_DOUBLE_EQ(sqlNumber("SELECT Budget2" + where), 50);

    // Budgets alone: month 2 changes, the balances stay.
    GLOBAL.dActBud[2] = 6000;
    // Changed in memory only, as a tell-tale: if WriteBudgets wrote balances as well, Balance1
    // would be 0 and not 12.5.
    GLOBAL.dActBal[1] = 0;
    ASSERT_TRUE(ledger::legacy::budgets::WriteBudgets());
    EXPECT_DOUBLE_EQ(sqlNumber("SELECT Budget2" + where), 60);
    EXPECT_DOUBLE_EQ(sqlNumber("SELECT Balance1" + where), 12.5);
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
}

TEST_P(LegacyLayer, TransactionsLinesAndMemosWriteBack) {
    ledger::legacy::transactions::CurrentTransactionRecord.transNo = 3;
    // Read before the changes, so that fields not touched here, such as journalNo, hold the row's
    // own values when the record is written back.
    ledger::legacy::transactions::ReadCurrentTransaction();
    ledger::legacy::transactions::CurrentTransactionRecord.amount = 2550;
    ledger::legacy::transactions::CurrentTransactionRecord.payNo = 26;
    ASSERT_TRUE(ledger::legacy::transactions::WriteCurrentTransaction());
    const QString trn = " FROM Transactions WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 3";
    EXPECT_DOUBLE_EQ(sqlNumber("SELECT Amount" + trn), 25.5);
    EXPECT_EQ(sqlNumber("SELECT Pay_No" + trn), 26);
    EXPECT_EQ(sqlNumber("SELECT Journal_No" + trn), 305);
    EXPECT_EQ(ledger::legacy::transactions::Status.operation, 3);

    // The -1 stands in the pointer's place, the value ReadDisLine gives for an amount line;
    // WriteDisMemo below passes 1, as read from a memo line. The closing arguments are again
    // transaction and line.
    ASSERT_TRUE(ledger::legacy::distributions::WriteDisLine(0, 402, "", 4500, -1, 2, 3));
    const QString dis = " FROM Distributions WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 2 AND Line_No = ";
    EXPECT_DOUBLE_EQ(sqlNumber("SELECT Amount" + dis + "3"), 45);
    EXPECT_EQ(sqlNumber("SELECT Account_No" + dis + "3"), 402);
    ASSERT_TRUE(ledger::legacy::distributions::WriteDisMemo(0, "new memo", 1, 2, 2));
    EXPECT_EQ(sqlValue("SELECT Memos" + dis + "2").trimmed(), "new memo");
    EXPECT_EQ(sqlNumber("SELECT Amount" + dis + "2"), 0);

    ASSERT_TRUE(ledger::legacy::memos::WriteMemo(32, 0, 5, 7, "changed", 1234));
    int16_t date = 0;
    long ptr = 0;
    int type = 0;
    QString text;
    double amount = 0;
    ledger::legacy::memos::ReadMemo(32, date, ptr, type, text, amount);
    EXPECT_EQ(text.trimmed(), "changed");
    EXPECT_EQ(ptr, 5);
    EXPECT_EQ(ledgertest::TakeBoxes(book.ui()), QStringList{});
}

TEST_P(LegacyLayer, PayeesIndexesAndAddressesWriteBack) {
    ledger::legacy::payees::PayeeFields f;
    f.payNo = 25;
    ledger::legacy::payees::ReadPayee(f);
    f.name = "Harbour Power";
    ASSERT_TRUE(ledger::legacy::payees::WritePayee(f));
    EXPECT_EQ(sqlValue("SELECT Pay_Name FROM Payee WHERE Entity_No = 3 AND Pay_No = 25").trimmed(), "Harbour Power");

    int32_t payNo = 30;
    // The blanks around the name are dropped: PayeeNameForYear answers "Corner Shop", and that
    // check does no trimming of its own.
    ASSERT_TRUE(ledger::legacy::payees::InsertPayeeName(payNo, "  Corner Shop ", " Food "));
    EXPECT_EQ(payNo, 30);
    EXPECT_EQ(ledger::legacy::payees::PayeeNameForYear(30, 2004), "Corner Shop");
    EXPECT_EQ(sqlValue("SELECT Pay_For FROM Payee WHERE Entity_No = 3 AND Pay_No = 30").trimmed(), "Food");

    GLOBAL.lPayIdx = {2, 25, 26};
    ASSERT_TRUE(ledger::legacy::payee_index::WritePayeeIndex());
    // Wiped between writing and loading, so that 25 and 26 can come only from the stored index.
    GLOBAL.lPayIdx.assign(5, 0);
    ledger::legacy::payee_index::LoadPayeeIndexChecked();
    EXPECT_EQ(GLOBAL.lPayIdx[1], 25);
    EXPECT_EQ(GLOBAL.lPayIdx[2], 26);

    std::vector<QString> texts(15);
    texts[1] = "Harbour Power";
    texts[5] = "Dover";
    // Taken first, so the check holds however many addresses the book starts with.
    const long before = ledger::legacy::addresses::AddressCount();
    // One call does two things: it stores address 80 and enters that number in the row of payee
    // 25.
    ASSERT_TRUE(ledger::legacy::addresses::WriteAddress(80, texts, 25));
    EXPECT_EQ(ledger::legacy::addresses::AddressCount(), before + 1);
    EXPECT_EQ(sqlNumber("SELECT Address_No FROM Payee WHERE Entity_No = 3 AND Pay_No = 25"), 80);
    // Passed in empty; ReadAddress has to size it, or the element accesses below would run out of
    // bounds.
    std::vector<QString> back;
    ledger::legacy::addresses::ReadAddress(80, back);
    EXPECT_EQ(back[1], "Harbour Power");
    EXPECT_EQ(back[5], "Dover");
    EXPECT_TRUE(ledgertest::TakeBoxes(book.ui()).isEmpty());
}

TEST_P(LegacyLayer, FailedWritesAreReportedNotTakenAsSuccess) {
    // A line number outside 1..100 is refused with a box.
    EXPECT_FALSE(ledger::legacy::distributions::WriteDisLine(0, 402, "", 4500, -1, 2, 0));
    EXPECT_EQ(ledgertest::TakeBoxes(book.ui()).size(), 1);

    // No Address table: the box, nothing written to the payee.
    book.exec({"DROP TABLE Address"});
    std::vector<QString> texts(15, QStringLiteral("x"));
    EXPECT_FALSE(ledger::legacy::addresses::WriteAddress(81, texts, 25));
    EXPECT_EQ(ledgertest::TakeBoxes(book.ui()), QStringList{"Address Table does not exist."});
    // The payee must not point to an address that was never stored, so its number stays 0 when the
    // address write fails.
    EXPECT_EQ(sqlNumber("SELECT Address_No FROM Payee WHERE Entity_No = 3 AND Pay_No = 25"), 0);

    // The database refuses the update of a transaction: the writer's box, left with Abort, and false.
    if (book.backend() == Backend::MySql)
        book.exec({"CREATE TRIGGER NoTrnUpdate BEFORE UPDATE ON Transactions FOR EACH ROW SIGNAL SQLSTATE '45000' "
                   "SET MESSAGE_TEXT = 'locked'"});
    else
        book.exec({"CREATE TRIGGER NoTrnUpdate BEFORE UPDATE ON Transactions BEGIN SELECT RAISE(ABORT, 'locked'); END"});
    // The answer is queued before the write because the box is answered while
    // WriteCurrentTransaction is still running. The trigger stops updates only, so the read of
    // transaction 3 in between works as usual.
    book.ui().addAnswers({"Abort"});
    ledger::legacy::transactions::CurrentTransactionRecord.transNo = 3;
    ledger::legacy::transactions::ReadCurrentTransaction();
    ledger::legacy::transactions::CurrentTransactionRecord.amount = 1;
    EXPECT_FALSE(ledger::legacy::transactions::WriteCurrentTransaction());
    EXPECT_FALSE(ledgertest::TakeBoxes(book.ui()).isEmpty());
    // The new amount of 1 cent stays in the record in memory; the table keeps its 20.
    EXPECT_DOUBLE_EQ(sqlNumber("SELECT Amount FROM Transactions WHERE Entity_No = 3 AND Yr = 2004 AND Trans_No = 3"),
                     20);
}

// Runs the LegacyLayer tests once per backend. Backend::Access is the SQLite book: BackendName
// calls whatever is not MySql "Sqlite", and that is the name seen in the test output.
INSTANTIATE_TEST_SUITE_P(Backends, LegacyLayer, testing::Values(Backend::Access, Backend::MySql),
                         ledgertest::BackendName);

}  // namespace
