// Format types: names, captions, asset classes, account codes, field labels and layouts, sold/unsold mappings and
// the membership of every predicate over all 60 types.
#include <gtest/gtest.h>

#include <QStringList>
#include <set>

#include "app/FormatTypes.h"
#include "RecordingUi.h"
#include "support/TempFolders.h"

using namespace app;

namespace {

// One expected row per format type. A row's place in kRows must equal its type, because LayoutOf
// finds rows by index; a row out of order would compare a type with another type's layout.
struct TypeRow {
    int type;
    const char* name;
    const char* assetClass;
    long accountCode;
    const char* layout;  // label indexes of positions 1..13, or "as type n"
};

// The format-type table as the books' documentation gives it.
const TypeRow kRows[] = {
    {0, "", "Other", 2701, "127 64 137 129 130 130 131 129 129 132 130 128 130"},
    {1, "Miscellaneous", "Other", 2701, "0 64 1 9 21 26 32 38 43 53 55 136 135"},
    {2, "Bank Accounts", "Cash", 102, "0 64 2 10 18 26 7 39 44 62 55 58 135"},
    {3, "Cert of Deposit/T-Bills", "Cash", 130, "0 64 3 8 17 30 73 39 45 53 55 58 135"},
    {4, "Life Insurance", "Cash", 160, "0 64 4 14 57 26 125 39 46 53 56 58 13"},
    {5, "Company Savings Plan", "Other", 199, "0 64 2 14 21 26 33 39 49 53 56 61 13"},
    {6, "Other Current Assets", "Other", 199, "0 64 1 14 17 27 35 39 47 53 56 59 13"},
    {7, "Common/Preferred Stocks", "Equity", 210, "0 64 5 14 17 27 33 87 47 53 56 61 13"},
    {8, "Bonds", "Fixed Income", 220, "0 64 5 14 17 27 34 68 118 53 56 60 13"},
    {9, "Traded Options/Warrants", "Equity", 250, "0 64 5 14 17 27 33 40 47 53 56 61 13"},
    {10, "Futures", "Equity", 260, "0 64 5 14 17 28 72 40 47 53 56 59 13"},
    {11, "Marketable Investments", "Equity", 299, "0 64 5 14 17 27 35 40 47 117 56 59 13"},
    {12, "Long-Term Investments", "Other", 306, "0 64 1 14 17 27 35 40 47 53 56 59 13"},
    {13, "Sold Asset-Security", "Equity", 299, "0 64 5 14 17 27 35 40 47 53 56 59 13"},
    {14, "Annuities", "Fixed Income", 344, "0 64 2 14 17 30 74 39 46 53 56 58 13"},
    {15, "Security Deposits", "Other", 348, "0 64 2 16 75 76 77 41 119 53 56 58 135"},
    {16, "Investment Receivables", "Other", 180, "0 64 1 14 25 30 37 39 52 53 55 58 13"},
    {17, "Interest-Free Loans", "Other", 354, "0 64 2 9 24 30 37 39 52 53 55 103 135"},
    {18, "Stock Purchase Plans", "Equity", 358, "0 64 2 14 17 27 33 40 47 53 56 61 13"},
    {19, "Employee Stock Options", "Equity", 364, "0 64 5 14 20 28 33 48 42 53 56 61 13"},
    {20, "Collectibles", "Collectables", 370, "0 64 1 14 17 27 32 40 47 53 56 121 13"},
    {21, "Precious Metals", "Natural Resources", 380, "0 64 1 14 17 27 32 40 47 53 56 120 13"},
    {22, "Mineral Royalty", "Natural Resources", 384, "0 64 1 14 17 27 35 40 47 53 56 121 13"},
    {23, "IRA/Keogh/Retire Plans", "Other", 402, "0 64 2 14 21 81 35 40 83 53 56 59 13"},
    {24, "IRA/Keogh-Securities", "Equity", 408, "0 64 5 14 21 27 33 87 83 53 56 61 13"},
    {25, "Deferred Compensation", "Deferred Compensation", 450, "0 64 2 14 21 29 91 39 51 53 56 58 13"},
    {26, "Trust/Estates Assets", "Other", 502, "0 64 2 14 92 93 35 40 47 117 56 59 13"},
    {27, "Personal Property", "Other", 740, "0 64 1 14 17 27 32 96 47 53 56 97 13"},
    {28, "Depreciable Property", "Real Estate", 2599, "0 64 1 14 17 27 32 66 47 53 56 67 13"},
    {29, "Accounts Receivable", "Other", 180, "0 64 1 126 22 76 88 39 111 53 55 58 135"},
    {30, "Other Investments", "Other", 306, "as type 12"},
    {31, "Business Inventory", "Other", 2530, "0 64 1 112 113 114 32 115 49 53 55 116 135"},
    {32, "Land", "Real Estate", 312, "0 64 1 14 17 27 100 40 47 53 56 121 13"},
    {33, "Long-Term Loans", "Other", 10299, "0 64 2 9 24 29 37 39 52 53 55 58 135"},
    {34, "Investment w/Carryover", "Other", 395, "0 64 1 14 17 27 35 134 47 53 56 59 13"},
    {35, "Credit Cards", "Other", 10101, "0 64 2 15 22 28 32 31 52 53 55 58 135"},
    {36, "Accounts Payable", "Other", 10110, "0 64 2 9 23 30 88 39 52 53 55 58 135"},
    {37, "Bank Credit Line", "Other", 10140, "0 64 2 9 24 122 36 39 52 53 55 58 135"},
    {38, "Margin Acct Liability", "Other", 10150, "0 64 2 15 24 110 36 31 49 53 55 58 135"},
    {39, "Life Insurance Loan", "Other", 10245, "0 64 2 9 24 101 102 39 46 53 55 58 135"},
    {40, "Taxes Payable", "Other", 10132, "0 64 2 108 109 110 133 39 111 53 55 58 135"},
    {41, "Pre-Paid Orders", "Other", 12520, "0 64 2 9 23 104 89 39 52 53 55 105 135"},
    {42, "Employment Taxes", "Other", 12530, "0 64 2 9 23 104 106 39 52 53 55 107 135"},
    {43, "Sold Asset-Other Invst", "Other", 306, "as type 12"},
    {44, "Broker Cash Accounts", "Cash", 125, "0 64 2 10 21 26 7 39 44 62 55 58 135"},
    {45, "Sold Bonds", "Fixed Income", 220, "as type 8"},
    {46, "Mutual Funds-Equity", "Equity", 240, "as type 7"},
    {47, "Mutual Funds-Fixed Inc", "Fixed Income", 242, "as type 7"},
    {48, "Sold Stocks", "Equity", 210, "as type 7"},
    {49, "Sold Options/Warrants", "Equity", 250, "as type 9"},
    {50, "Sold Futures", "Equity", 260, "as type 10"},
    {51, "Sold Equity Funds", "Equity", 240, "as type 7"},
    {52, "Sold Fixed Income Funds", "Fixed Income", 242, "as type 7"},
    {53, "Sold IRA Securities", "Equity", 408, "as type 24"},
    {54, "Private Equity-Commitment", "Private Equity", 399, "as type 12"},
    {55, "Private Equity-Unfunded", "Private Equity", 399, "as type 12"},
    {56, "Private Equity-Distribution", "Private Equity", 399, "as type 12"},
    {57, "Private Equity-FMV", "Private Equity", 399, "as type 12"},
    {58, "Private Equity-K1 Income", "Private Equity", 399, "as type 12"},
    {59, "Private Equity-Recallable Capital", "Private Equity", 399, "as type 12"},
};

// Gives the thirteen expected label indexes of a type, following a shared layout by calling
// itself. Type 30 holds "as type 12", whose third word is 12, so LayoutOf(12) parses the numbers.
// A row must not lead back to itself, or the calls would not end.
std::vector<int> LayoutOf(int type) {
    const QString text = QString::fromLatin1(kRows[type].layout);
    if (text.startsWith(QStringLiteral("as type"))) return LayoutOf(text.section(QLatin1Char(' '), 2).toInt());
    std::vector<int> indexes;
    // Position k ends up at index k - 1. A double blank in a row would add an empty part that
    // parses as 0 and shifts the rest.
    for (const QString& part : text.split(QLatin1Char(' '))) indexes.push_back(part.toInt());
    return indexes;
}

// "7-11,46" -> {7, 8, 9, 10, 11, 46}
std::set<int> Types(const char* list) {
    std::set<int> types;
    // Splitting an empty string still yields one empty part, which toInt turns into 0, so without
    // this return the empty list of FmtTypeFalse would claim type 0 as a member.
    if (!*list) return types;
    for (const QString& part : QString::fromLatin1(list).split(QLatin1Char(','))) {
        // A part without a dash gives a list of one, so first and last are the same element: "46"
        // adds 46, "54-59" adds six types. Negative types can't be written in a list, since the
        // dash separates.
        const QStringList ends = part.split(QLatin1Char('-'));
        for (int t = ends[0].toInt(); t <= ends.back().toInt(); ++t) types.insert(t);
    }
    return types;
}

// Fills the three tables afresh for each test from a WIN.INI in a temporary folder, so the
// expected labels are tied to a known currency symbol.
struct FmtFixture {
    TempFolders folders;
    std::vector<QString> labels, layouts, names;
    FmtFixture() {
        // The setting has to be on disk before the tables are filled, because the symbol is built
        // into the label texts at that moment. Three letters also show that a longer symbol is
        // inserted whole.
        TempFolders::write(folders.inWindows(QStringLiteral("WIN.INI")), "[Intl]\r\nsCurrency=EUR\r\n");
        FillFmtFieldTables(labels, layouts, names);
    }
};

}  // namespace

// Checks each row of kRows against the filled tables and the lookup functions. The sizes are
// asserted first, since the loop indexes the vectors directly; with 138 labels the last valid
// index is 137, which layout 0 uses.
TEST(FormatTypes, EveryTypeNameClassCodeAndLayout) {
    FmtFixture f;
    ASSERT_EQ(f.names.size(), 60u);
    ASSERT_EQ(f.layouts.size(), 60u);
    ASSERT_EQ(f.labels.size(), 138u);
    for (const TypeRow& row : kRows) {
        const int t = row.type;
        EXPECT_EQ(f.names[t], QString::fromLatin1(row.name)) << t;
        EXPECT_EQ(FmtAssetClass(t), QString::fromLatin1(row.assetClass)) << t;
        EXPECT_EQ(FmtTypeAccountCode(t), row.accountCode) << t;
        // A layout is a packed string of thirteen characters, one for each field position, and
        // FmtLayoutLabelIndex turns a position into its label index. A wrong length stops the test
        // before the positions are read.
        ASSERT_EQ(f.layouts[t].size(), 13) << t;
        const std::vector<int> expected = LayoutOf(t);
        for (int k = 1; k <= 13; ++k) {
            // Positions count from 1 and the vector from 0: for type 2, position 4 is expected[3],
            // label 10.
            EXPECT_EQ(FmtLayoutLabelIndex(f.layouts[t], k), expected[k - 1]) << t << " position " << k;
            EXPECT_EQ(FmtLayoutIndexes(t)[k - 1], expected[k - 1]) << t << " position " << k;
        }
    }
    EXPECT_EQ(FmtAssetClass(60), QStringLiteral("Undefined"));
    EXPECT_EQ(FmtAssetClass(-1), QStringLiteral("Undefined"));
}

// Compares the packed strings themselves for groups of types that share a layout. The final
// inequality keeps the test from passing when all layouts are alike: 7 and 12 differ in position
// 3, label 5 against label 1.
TEST(FormatTypes, RepeatedLayoutsAreEqual) {
    FmtFixture f;
    for (int t : {30, 43, 54, 55, 56, 57, 58, 59}) EXPECT_EQ(f.layouts[t], f.layouts[12]) << t;
    for (int t : {46, 47, 48, 51, 52}) EXPECT_EQ(f.layouts[t], f.layouts[7]) << t;
    EXPECT_EQ(f.layouts[45], f.layouts[8]);
    EXPECT_EQ(f.layouts[53], f.layouts[24]);
    EXPECT_NE(f.layouts[7], f.layouts[12]);
}

// A label is a two-letter code followed by its caption. The symbol stands at the end or, as in
// label 34, in the middle.
TEST(FormatTypes, LabelsTakeTheCurrencySymbolOnce) {
    FmtFixture f;
    EXPECT_EQ(f.labels[0], QStringLiteral("AZ"));
    EXPECT_EQ(f.labels[8], QStringLiteral("GLInit DepEUR"));
    EXPECT_EQ(f.labels[34], QStringLiteral("LRNo. of EUR1000 Bonds"));
    EXPECT_EQ(f.labels[66], QStringLiteral("MLDeprec Amt EUR"));
    EXPECT_EQ(f.labels[108], QStringLiteral("GLEst Amount EUR"));
    EXPECT_EQ(f.labels[47], f.labels[118]);
    EXPECT_EQ(f.labels[26], f.labels[29]);
    EXPECT_EQ(f.labels[10], QStringLiteral("GLStmt Balance"));  // no symbol
    // Blank labels: the code and as many blanks as its second letter's place in the alphabet (CA and CF: 6).
    const struct { int index; const char* code; int blanks; } blanks[] = {
        {6, "CA", 6}, {64, "EW", 23}, {127, "EZ", 26}, {128, "EQ", 17}, {129, "EL", 12},
        {130, "EP", 16}, {131, "ER", 18}, {132, "EU", 21}, {137, "CF", 6}};
    // Index 64 is the letters EW and 23 blanks, 25 characters in all. The blanks are compared
    // exactly, so a trimmed label would fail here.
    for (const auto& b : blanks)
        EXPECT_EQ(f.labels[b.index], QString::fromLatin1(b.code) + QString(b.blanks, QLatin1Char(' '))) << b.index;
    // Layout 0 shows blank space only.
    for (int k = 1; k <= 13; ++k) {
        const QString label = f.labels[FmtLayoutLabelIndex(f.layouts[0], k)];
        // Position 3 uses label 137, which starts with C, so it has to pass by the second
        // condition: its caption is six blanks and trims to nothing.
        EXPECT_TRUE(label.startsWith(QLatin1Char('E')) || FmtLabelCaption(label).trimmed().isEmpty()) << k;
    }

    // A changed symbol shows only when the tables are filled again.
    TempFolders::write(f.folders.inWindows(QStringLiteral("WIN.INI")), "[Intl]\r\nsCurrency=$\r\n");
    EXPECT_EQ(f.labels[8], QStringLiteral("GLInit DepEUR"));
    // The refill goes into vectors that already hold 138 labels. Index 8 must then read the new
    // text, so the old entries have to be replaced, not added to.
    FillFmtFieldTables(f.labels, f.layouts, f.names);
    EXPECT_EQ(f.labels[8], QStringLiteral("GLInit Dep$"));
}

TEST(FormatTypes, BankAccountFieldCaptions) {
    FmtFixture f;
    QStringList captions;
    // Positions 1 and 2 are left out because their labels, 0 and 64, have no visible caption.
    // Position 4 leads to label 10, "GLStmt Balance", and FmtLabelCaption drops the two code
    // letters.
    for (int k = 3; k <= 13; ++k) captions << FmtLabelCaption(f.labels[FmtLayoutLabelIndex(f.layouts[2], k)]);
    EXPECT_EQ(captions, (QStringList{"Acct#:", "Stmt Balance", "Stmt Bal Date", "End Date", "ATM Code", "PaymentEUR",
                                     "Minimum BalEUR", "Last Check Number", "Last Entry Date", "Interest Rate",
                                     "Misc AmountEUR"}));
    // The field code letters by position: 3 C, 4 G, 5 J, 6 K, 7 L/F/D, 8 M, 9 H, 10 B, 11 I, 12 N/O/P, 13 Q.
    const QString letters[] = {"A", "E", "C", "G", "J", "K", "LFD", "M", "H", "B", "I", "NOP", "Q"};
    // Type 0 is skipped because it doesn't follow this scheme: its position 1 holds label 127,
    // which starts with E where the table wants A.
    for (int t = 1; t < 60; ++t)
        for (int k = 1; k <= 13; ++k)
            EXPECT_TRUE(letters[k - 1].contains(f.labels[FmtLayoutLabelIndex(f.layouts[t], k)].at(0)))
                << "type " << t << " position " << k;
}

TEST(FormatTypes, Captions) {
    EXPECT_EQ(FmtTypeCaption(0), QStringLiteral("(none)"));
    EXPECT_EQ(FmtTypeCaption(2), QStringLiteral("Bank Accounts (2)"));
    EXPECT_EQ(FmtTypeCaption(59), QStringLiteral("Private Equity-Recallable Capital (59)"));
    // A type outside the table still gets a caption, with its number in it.
    EXPECT_EQ(FmtTypeCaption(60), QStringLiteral("Format # (60)"));
    EXPECT_EQ(FmtTypeCaption(-1), QStringLiteral("Format # (-1)"));
    std::vector<QString> names;
    FillFmtTypeNames(names);
    EXPECT_EQ(FmtTypeOfCaption(QStringLiteral("(none)"), names), 0);
    // The result 0 means both the "(none)" caption and no match, so a caller can't tell the two
    // apart.
    EXPECT_EQ(FmtTypeOfCaption(QStringLiteral("Nothing like it"), names), 0);
    EXPECT_EQ(FmtTypeOfCaption(QStringLiteral("Bonds (8)"), names), 8);
    // The whole caption has to match, number included; the bare name finds nothing.
    EXPECT_EQ(FmtTypeOfCaption(QStringLiteral("Bonds"), names), 0);
    const QString list = FmtTypeCaptionList(names, QStringLiteral("|"));
    // Sixty captions need 59 separators, so none follows the last one.
    EXPECT_EQ(list.count(QLatin1Char('|')), 59);
    EXPECT_TRUE(list.startsWith(QStringLiteral("(none)|Miscellaneous (1)|Bank Accounts (2)|")));
}

TEST(FormatTypes, UndefinedTypeAccountCodeShowsABox) {
    ScopedRecordingUi ui;
    // The fallback is the code that types 0 and 1 have, so only the box tells an undefined type
    // from a real one.
    EXPECT_EQ(FmtTypeAccountCode(60), 2701);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, QStringLiteral("Undefined format 60"));
    EXPECT_EQ(ui->boxes[0].buttons, platform::MB_OK);
    EXPECT_EQ(FmtTypeAccountCode(44), 125);
    EXPECT_EQ(ui->boxes.size(), 1u);
}

TEST(FormatTypes, SoldAndUnsold) {
    const struct { int sold, active; } pairs[] = {{13, 11}, {43, 30}, {45, 8}, {48, 7}, {49, 9},
                                                  {50, 10}, {51, 46}, {52, 47}, {53, 24}};
    for (const auto& p : pairs) EXPECT_EQ(SoldToActiveFmt(p.sold), p.active) << p.sold;
    // Types that aren't sold types come back unchanged, even 60, which is outside the table.
    for (int t : {0, 2, 7, 30, 59, 60}) EXPECT_EQ(SoldToActiveFmt(t), t) << t;
    // The other direction isn't a plain inverse. Types such as 2 and 0, with no sold type of their
    // own, become 43, while 45, 13 and 34 stay as they are. Applying it twice can change the
    // result: 7 gives 48, but 48 gives 43.
    const struct { int type, sold; } toSold[] = {{8, 45}, {45, 45}, {7, 48}, {9, 49}, {10, 50}, {46, 51}, {47, 52},
                                                 {24, 53}, {11, 13}, {13, 13}, {34, 34}, {30, 43}, {48, 43},
                                                 {2, 43}, {0, 43}};
    for (const auto& p : toSold) EXPECT_EQ(ActiveToSoldFmt(p.type), p.sold) << p.type;
    // Bond values come out at a tenth, sold or not, while a stock type leaves the value as it is.
    EXPECT_DOUBLE_EQ(BondScaledValue(1000, 8), 100);
    EXPECT_DOUBLE_EQ(BondScaledValue(1000, 45), 100);
    EXPECT_DOUBLE_EQ(BondScaledValue(1000, 7), 1000);
    // Agrees with the IsSecOrBrokerCashFmt list further down: 7 to 11 are five types, 13 and 24
    // two, 44 to 53 ten, together 17. A change to that group changes this number too.
    EXPECT_EQ(CountSecOrBrokerCashFmts(), 17);
}

// A sold type shares the name of its active type, and 54 and 59 share one group name. Type 7 gives
// "Stocks" rather than its longer table name, while 2 keeps its table name.
TEST(FormatTypes, InvestmentTypeNames) {
    const struct { int type; const char* name; } cases[] = {
        {7, "Stocks"}, {48, "Stocks"}, {8, "Bonds"}, {45, "Bonds"}, {9, "Traded Options/Warrants"},
        {49, "Traded Options/Warrants"}, {10, "Futures"}, {50, "Futures"}, {11, "Marketable Investments"},
        {13, "Marketable Investments"}, {46, "Mutual Funds-Equity"}, {51, "Mutual Funds-Equity"},
        {47, "Mutual Funds-Fixed Inc"}, {52, "Mutual Funds-Fixed Inc"}, {24, "IRA/Keogh-Securities"},
        {53, "IRA/Keogh-Securities"}, {12, "Long-Term Investments"}, {54, "Private Equity"},
        {59, "Private Equity"}, {43, "Other Investments"}, {30, "Other Investments"}, {2, "Bank Accounts"},
        {0, ""}};
    for (const auto& k : cases) EXPECT_EQ(InvestmentTypeName(k.type), QString::fromLatin1(k.name)) << k.type;
}

TEST(FormatTypes, PredicateMembershipOverAllTypes) {
    using Test = bool (*)(int);
    // Each list is the full membership, so a type left out must give false. Larger groups repeat
    // smaller ones: IsSecurityOrEsoFmt is IsSecurityFmt plus 19, and IsSoldFmt is
    // IsSoldSecurityFmt plus 43. Moving a type between groups can therefore mean changing several
    // rows.
    const struct { const char* name; Test test; const char* types; } cases[] = {
        {"IsCashAccountFmt", IsCashAccountFmt, "2,44"},
        {"IsCashFmt", IsCashFmt, "2,44"},
        {"IsBrokerCashFmt", IsBrokerCashFmt, "44"},
        {"IsLifeInsOrPersPropFmt", IsLifeInsOrPersPropFmt, "4,27"},
        {"IsStocksFmt", IsStocksFmt, "7,48"},
        {"IsBondsFmt", IsBondsFmt, "8,45"},
        {"IsOptionsFmt", IsOptionsFmt, "9,49"},
        {"IsFuturesFmt", IsFuturesFmt, "10,50"},
        {"IsMarketableInvFmt", IsMarketableInvFmt, "11,13"},
        {"IsLongTermInvFmt", IsLongTermInvFmt, "12"},
        {"IsEmpStockOptionFmt", IsEmpStockOptionFmt, "19"},
        {"IsIraSecFmt", IsIraSecFmt, "24,53"},
        {"IsIraFmt", IsIraFmt, "23,24,53"},
        {"IsEquityFundFmt", IsEquityFundFmt, "46,51"},
        {"IsFixedIncFundFmt", IsFixedIncFundFmt, "47,52"},
        {"IsUnsoldFundFmt", IsUnsoldFundFmt, "46,47"},
        {"IsMutualFundsFmt", IsMutualFundsFmt, "46,47,51,52"},
        {"IsPrivEquityFmvFmt", IsPrivEquityFmvFmt, "57"},
        {"IsPrivEquityFmt", IsPrivEquityFmt, "54-59"},
        {"IsNonIraSecurityFmt", IsNonIraSecurityFmt, "7-11,46,47"},
        {"IsSecurityFmt", IsSecurityFmt, "7-11,24,46,47"},
        {"IsSecurityOrEsoFmt", IsSecurityOrEsoFmt, "7-11,19,24,46,47"},
        {"IsSoldSecNonIraFmt", IsSoldSecNonIraFmt, "13,45,48-52"},
        {"IsSoldSecurityFmt", IsSoldSecurityFmt, "13,45,48-53"},
        {"IsSoldFmt", IsSoldFmt, "13,43,45,48-53"},
        {"IsNonIraSecurityAnyFmt", IsNonIraSecurityAnyFmt, "7-11,13,45-52"},
        {"IsSecurityOrEsoAnyFmt", IsSecurityOrEsoAnyFmt, "7-11,13,19,24,45-53"},
        {"IsSecOrBrokerCashFmt", IsSecOrBrokerCashFmt, "7-11,13,24,44-53"},
        {"IsOtherInvUnsoldFmt", IsOtherInvUnsoldFmt, "12,18,20-22,26,30,32,34,54-59"},
        {"IsOtherInvFmt", IsOtherInvFmt, "12,18,20-22,26,30,32,34,43,54-59"},
        {"IsInvestmentFmt", IsInvestmentFmt, "7-13,18,20-22,24,26,30,32,34,43-59"},
        {"IsMarketValuedNonIraFmt", IsMarketValuedNonIraFmt, "6-13,18,20-22,26-28,30,32,34,43,45-52"},
        {"IsMarketValuedFmt", IsMarketValuedFmt, "6-13,18,20-22,24,26-28,30,32,34,43,45-53"},
        {"HasCostBasisFmt", HasCostBasisFmt, "4-14,16,18-28,30,32,34,43,45-53,57"},
        {"IsEquityFmt", IsEquityFmt, "7,9-11,13,18,19,24,46,48-51,53"},
        {"IsFixedIncomeFmt", IsFixedIncomeFmt, "8,14,45,47,52"},
        {"FmtTypeFalse", FmtTypeFalse, ""},
    };
    for (const auto& k : cases) {
        const std::set<int> members = Types(k.types);
        // The range runs one past each end of the table. No list contains -1 or 60, so the
        // predicates have to answer false for them.
        for (int t = -1; t <= 60; ++t) EXPECT_EQ(k.test(t), members.count(t) > 0) << k.name << " " << t;
    }
}
