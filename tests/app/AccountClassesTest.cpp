// Account classes, journals, report sections and their QX.INI captions, the chart-index look-up and the nibble
// readers of the legacy records.
#include <gtest/gtest.h>

#include <vector>

#include "app/AccountClasses.h"
#include "platform/ErrorBox.h"
#include "support/TempFolders.h"

using namespace app;

// The cases sit on both sides of each change of class, because the ranges are not equal in width:
// liabilities stop at 12999 and equity takes the rest of the ten thousand.
TEST(AccountClasses, ClassOfCodeAtEveryBoundary) {
    // A class without a name still yields a text, so 40000 is expected to read as class 5 and not
    // to be folded into expenses. The negative code -9999 counts as class 0 like the small
    // positive ones.
    const struct { long code; int cls; const char* name; } cases[] = {
        {0, 0, "Asset"},         {9999, 0, "Asset"},       {10000, 1, "Liability"}, {12999, 1, "Liability"},
        {13000, 2, "Equity"},    {19999, 2, "Equity"},     {20000, 3, "Income"},    {29999, 3, "Income"},
        {30000, 4, "Expense"},   {39999, 4, "Expense"},    {40000, 5, "Invalid Class 5"}, {-9999, 0, "Asset"},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(AcctClassOf(k.code), k.cls) << k.code;
        EXPECT_EQ(AccountClassName(AcctClassOf(k.code)), QString::fromLatin1(k.name)) << k.code;
    }
    // The number in the fallback text keeps a place for its sign: 5 gives "Invalid Class 5" with a
    // blank, while -1 puts its minus sign there and has no blank.
    EXPECT_EQ(AccountClassName(-1), QStringLiteral("Invalid Class-1"));
    // The range is coarser than the class: 19999 is range 1 but class 2, since liabilities and
    // equity share the codes from 10000 to 19999.
    EXPECT_EQ(AcctCodeRange(9999), 0);
    EXPECT_EQ(AcctCodeRange(19999), 1);
    EXPECT_EQ(AcctCodeRange(30000), 3);
}

// Every predicate is checked on every code, so a row shows which of them overlap. Code 13000, for
// example, is credit-normal, liability/equity, equity and balance sheet at once. The row for -1
// fails them all, although AcctClassOf puts negative codes such as -9999 into the asset class.
TEST(AccountClasses, CreditNormalAndClassPredicates) {
    // code: credit-normal, asset, liability/equity, equity, income, expense, balance sheet, income statement
    const struct { long code; bool credit, asset, liabEq, equity, income, expense, bs, is; } cases[] = {
        {-1, false, false, false, false, false, false, false, false},
        {0, false, true, false, false, false, false, true, false},
        {9999, false, true, false, false, false, false, true, false},
        {10000, true, false, true, false, false, false, true, false},
        {13000, true, false, true, true, false, false, true, false},
        {13999, true, false, true, true, false, false, true, false},
        {14000, true, false, true, false, false, false, true, false},
        {19999, true, false, true, false, false, false, true, false},
        {20000, true, false, false, false, true, false, false, true},
        {29999, true, false, false, false, true, false, false, true},
        {30000, false, false, false, false, false, true, false, true},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(IsCreditNormalAcct(k.code), k.credit) << k.code;
        EXPECT_EQ(IsAssetAcct(k.code), k.asset) << k.code;
        EXPECT_EQ(IsLiabEquityAcct(k.code), k.liabEq) << k.code;
        EXPECT_EQ(IsEquityAcct(k.code), k.equity) << k.code;
        EXPECT_EQ(IsIncomeAcct(k.code), k.income) << k.code;
        EXPECT_EQ(IsExpenseAcct(k.code), k.expense) << k.code;
        EXPECT_EQ(IsBalanceSheetAcct(k.code), k.bs) << k.code;
        EXPECT_EQ(IsIncomeStmtAcct(k.code), k.is) << k.code;
    }
    EXPECT_EQ(AcctClassOf(14000), 2);  // equity by class, yet not an equity account
    // Unlike IsAssetAcct, which refuses -1, this test has no lower limit at zero; its upper limit
    // lies between 599 and 600.
    EXPECT_TRUE(IsWorkingAssetAcct(-1));
    EXPECT_TRUE(IsWorkingAssetAcct(599));
    EXPECT_FALSE(IsWorkingAssetAcct(600));
    // The accepted codes are not one unbroken range: 10000 and 13999 match, while 10001 between
    // them does not.
    EXPECT_TRUE(IsUnrealGainAcctCode(10000));
    EXPECT_FALSE(IsUnrealGainAcctCode(10001));
    EXPECT_TRUE(IsUnrealGainAcctCode(13999));
    EXPECT_TRUE(IsCode20250To20259(20250));
    EXPECT_FALSE(IsCode20250To20259(20260));
}

// For each journal the "in" list holds codes that belong to it and the "out" list their close
// neighbours, so a limit that moves by one fails here. Most journals accept codes from two
// separate blocks, such as 102 to 105 and 2504 for checking.
TEST(AccountClasses, JournalMembershipAtItsEdges) {
    using Test = bool (*)(long);
    // The bank journal runs over the checking and savings codes and the gap between them: 115
    // belongs to it but to neither of the two. Retirement accepts single codes as well as runs, so
    // 410 and 412 are in while 411 is out.
    const struct { Test test; std::vector<long> in; std::vector<long> out; } cases[] = {
        {IsCheckingJnlCode, {102, 105, 2504}, {101, 106, 2503, 2505}},
        {IsSavingsJnlCode, {120, 130, 2506, 2510}, {119, 131, 2505, 2511}},
        {IsCreditCardJnlCode, {10101, 10105, 10140, 12501}, {10100, 10106, 10139, 12500}},
        {IsCashOnHandJnlCode, {101, 2502}, {100, 102, 2501}},
        {IsGeneralJnlCode, {195, 197, 2595, 2597}, {194, 198, 2594, 2598}},
        {IsReceivableJnlCode, {180, 2515}, {181, 2514}},
        {IsPayableJnlCode, {10110, 12502, 12510}, {10111, 12503, 12509}},
        {IsEscrowJnlCode, {170}, {169, 171}},
        {IsRetirementJnlCode, {400, 406, 410, 412, 414, 416, 424, 490, 495}, {399, 407, 411, 413, 415, 425, 489, 496}},
        {IsBankJnlCode, {102, 115, 130, 2504, 2507, 2510}, {101, 131, 2503, 2511}},
        {IsTransferClrCode, {190, 199, 2590, 2599}, {191, 2591}},
    };
    for (const auto& k : cases) {
        for (long code : k.in) EXPECT_TRUE(k.test(code)) << code;
        for (long code : k.out) EXPECT_FALSE(k.test(code)) << code;
    }
}

// The level follows from the trailing zeros: in these cases a code ending in 000 is level 1, one
// ending in 00 is level 2 and the rest are level 3. The sign plays no part, so -200 is level 2
// just as 200 would be.
TEST(AccountClasses, ChartCodeLevels) {
    const struct { long code; int level; } cases[] = {
        {0, 1}, {10000, 1}, {13000, 1}, {-10000, 1}, {13100, 2}, {20500, 2}, {-200, 2}, {20510, 3}, {-5, 3}, {13001, 3},
    };
    for (const auto& k : cases) EXPECT_EQ(ChartCodeLevel(k.code), k.level) << k.code;
}

// Journal numbers run from 1 to 13, and a number just outside gives an empty name. The caption
// wraps the name in "All ... Accounts", except for journal 13, whose name already reads that way
// and is returned unchanged.
TEST(AccountClasses, JournalNamesAndAllAccountsCaptions) {
    EXPECT_EQ(JournalName(1), QStringLiteral("Checking"));
    EXPECT_EQ(JournalName(3), QStringLiteral("Credit Cards/Bank Credit Line"));
    EXPECT_EQ(JournalName(13), QStringLiteral("All Accounts"));
    EXPECT_EQ(JournalName(0), QString());
    EXPECT_EQ(JournalName(14), QString());
    EXPECT_EQ(AllJnlAccountsCaption(1), QStringLiteral("All Checking Accounts"));
    EXPECT_EQ(AllJnlAccountsCaption(9), QStringLiteral("All Escrow Accounts"));
    EXPECT_EQ(AllJnlAccountsCaption(13), QStringLiteral("All Accounts"));
    EXPECT_EQ(AllJnlAccountsCaption(2), QStringLiteral("All Savings/Money Market Accounts"));
}

namespace {
// A fresh program folder with the given QX.INI, and the captions read anew.
struct SectionFixture {
    TempFolders folders;
    // A null array means that no QX.INI is written at all, whereas an empty but non-null one would
    // create an empty file.
    explicit SectionFixture(const QByteArray& qxIni = QByteArray()) {
        if (!qxIni.isNull()) TempFolders::write(folders.inHome(QStringLiteral("QX.INI")), qxIni);
        // The captions are cached in globals behind this flag. Clearing it makes the next look-up
        // read the settings from this fixture's folder instead of keeping those of an earlier
        // test.
        bSectionCaptionsLoaded = false;
    }
    // Clears the flag again so that captions read from this temporary folder do not reach the
    // tests that follow.
    ~SectionFixture() { bSectionCaptionsLoaded = false; }
};
}  // namespace

TEST(ReportSections, BuiltInNamesWithoutSettings) {
    SectionFixture fixture;
    // Section 0 has a single blank as its name, not an empty text.
    EXPECT_EQ(SectionCaption(0), QStringLiteral(" "));
    EXPECT_EQ(SectionCaption(7), QStringLiteral("Taxes"));
    EXPECT_EQ(SectionLabel(13), QStringLiteral("Distributions from Principal"));
    // The look-ups above loaded the captions on demand; no explicit load call is needed.
    EXPECT_TRUE(bSectionCaptionsLoaded);
    // A section outside 0 to 13 is shown as its number, with a blank in the sign position when it
    // is not negative.
    EXPECT_EQ(SectionName(14), QStringLiteral(" 14"));
    EXPECT_EQ(SectionName(-1), QStringLiteral("-1"));
    EXPECT_EQ(SectionCodeOfCaption(QStringLiteral("Taxes")), 7);
    // The search is case-sensitive, and a caption that is not found gives 0. That is also the code
    // of the blank section, so callers cannot tell the two apart by the result.
    EXPECT_EQ(SectionCodeOfCaption(QStringLiteral("taxes")), 0);
    EXPECT_EQ(SectionCodeOfCaption(QStringLiteral(" ")), 0);
    const QString list = SectionCaptionList();
    // Fourteen captions joined by tabs need 13 separators.
    EXPECT_EQ(list.count(QLatin1Char('\t')), 13);
    EXPECT_TRUE(list.startsWith(QStringLiteral(" \tGross Margin\tOperating")));
    EXPECT_TRUE(IsValidSection(0));
    EXPECT_TRUE(IsValidSection(13));
    EXPECT_FALSE(IsValidSection(14));
    EXPECT_FALSE(IsValidSection(-1));
    // Income sections are not a continuous range: 10 and 12 count, 11 between them does not.
    EXPECT_TRUE(IsIncomeSection(10));
    EXPECT_TRUE(IsIncomeSection(12));
    EXPECT_FALSE(IsIncomeSection(11));
}

TEST(ReportSections, CaptionsFromQxIniReadOncePerRun) {
    // The group and one key are written in lower case on purpose: both must be found whatever
    // their case.
    SectionFixture fixture("[section]\r\nsection0=Unassigned\r\nSection7=Income Taxes\r\nSection3=\r\n");
    EXPECT_EQ(SectionCaption(0), QStringLiteral("Unassigned"));
    EXPECT_EQ(SectionCaption(7), QStringLiteral("Income Taxes"));
    EXPECT_EQ(SectionCaption(3), QStringLiteral("Investing"));  // present but empty: the built-in name
    EXPECT_EQ(SectionCodeOfCaption(QStringLiteral("Income Taxes")), 7);
    // A caption from the settings replaces the built-in name for searching too, so the old name
    // falls back to 0.
    EXPECT_EQ(SectionCodeOfCaption(QStringLiteral("Taxes")), 0);
    EXPECT_EQ(SectionCaptionList().count(QLatin1Char('\t')), 13);

    // A change of the file during the run is not seen.
    TempFolders::write(fixture.folders.inHome(QStringLiteral("QX.INI")), "[Section]\r\nSection7=Other\r\n");
    EXPECT_EQ(SectionCaption(7), QStringLiteral("Income Taxes"));
}

TEST(ChartIndex, FirstAccountEntryOfTheNumber) {
    // position:                 0  1  2  3  4  5  6
    const std::vector<int> codes{6, 0, 0, 0, 0, 0, 0};
    // Only entries of type 4 count as accounts. Number 500 also stands at positions 1 and 2 with
    // types 1 and 2, and those must be passed over.
    const std::vector<short> types{0, 1, 2, 3, 4, 4, 4};
    const std::vector<int> records{0, 500, 500, 17, 17, 500, 500};
    // Positions 5 and 6 both match, and the first wins. Element 0 of the codes is not an entry but
    // the number of entries, here 6.
    EXPECT_EQ(FindChartIndexAccount(500, codes, types, records), 5);
    EXPECT_EQ(FindChartIndexAccount(17, codes, types, records), 4);
    EXPECT_EQ(FindChartIndexAccount(999, codes, types, records), 0);
    // A count beyond the arrays stops at their end.
    const std::vector<int> tooMany{50};
    // Number 501 is not in the list, so the search has to run on until something stops it; with a
    // count of 50 and arrays of 7 that must be the array size.
    EXPECT_EQ(FindChartIndexAccount(501, tooMany, types, records), 0);
    // Without element 0 there is no count, which reads as an empty index.
    EXPECT_EQ(FindChartIndexAccount(500, std::vector<int>{}, types, records), 0);
}

TEST(PackedRecords, NibblesOfWindows1252Codes) {
    // Four characters, addressed from 1: code 0x13, the euro sign, code 0x9D and "A". The nibbles
    // come from the Windows-1252 code, not from the Unicode value, which for the euro sign would
    // be 0x20AC.
    const QString text = QStringLiteral("\x13") + QChar(0x20AC) + QChar(0x9D) + QStringLiteral("A");
    EXPECT_EQ(HighNibbleAt(text, 1), 1);
    EXPECT_EQ(LowNibbleAt(text, 1), 3);
    EXPECT_EQ(HighNibbleAt(text, 2), 8);  // the euro sign is code 128
    EXPECT_EQ(LowNibbleAt(text, 2), 0);
    EXPECT_EQ(HighNibbleAt(text, 3), 9);  // 157, unassigned, stays its own code
    EXPECT_EQ(LowNibbleAt(text, 3), 13);
    EXPECT_EQ(LowNibbleAt(text, 4), 1);
    // Every byte must survive the trip to a character and back, the unassigned codes included, or
    // packed records would lose data.
    for (int code = 0; code < 256; ++code) EXPECT_EQ(AnsiCode(AnsiChar(code)), code) << code;
    // Positions 0 and 5 lie just outside the four characters and raise a runtime error instead of
    // returning a nibble.
    EXPECT_THROW(HighNibbleAt(text, 5), platform::RuntimeError);
    EXPECT_THROW(LowNibbleAt(text, 0), platform::RuntimeError);
}
