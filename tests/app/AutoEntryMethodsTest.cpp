// Automatic-entry methods: the method table with its formula codes and the memo texts of the memo methods.
#include <gtest/gtest.h>

#include <map>

#include "app/AutoEntryMethods.h"
#include "app/CommonArea.h"

using namespace app;

namespace {
// One expected row of the method table. The name and code are plain literals and are turned into
// QString only when compared.
struct Method {
    // The index of the method in the table; the numbers have gaps, for example from 3 to 15.
    int number;
    // Either a single letter or four letters; a method that is not defined has no code at all.
    const char* code;
    const char* name;
};
// The defined methods as the payee documentation lists them.
const Method kDefined[] = {
    {0, "Z", "End Entries"},
    {1, "Z", "Skip Entry"},
    {2, "Z", "Net Distribution Amount"},
    {16, "Z", "Enter Amount"},
    {17, "Z", "Amt from Next Account"},
    {18, "BECL", "Balance x (Rate/Cycle)"},
    {19, "FCDE", "(Rate x Qty) - Balance"},
    {20, "EIHE", "Payment w/YTD Budget Limit"},
    {21, "Z", "Enter Amt & Save Entries"},
    {22, "Z", "Remainder x Discount %"},
    {23, "Z", "FICA Rate w/Bal Limit"},
    {24, "Z", "Tax Rate #1 w/Bal Limit"},
    {25, "Z", "Tax Rate #2 w/Bal Limit"},
    {26, "Z", "Tax Rate #3 w/Bal Limit"},
    {27, "Z", "Tax Rate #4 w/Bal Limit"},
    {28, "Z", "Tax Rate #1 w/Amt Limit"},
    {29, "Z", "Tax Rate #2 w/Amt Limit"},
    {30, "Z", "Tax Rate #3 w/Amt Limit"},
    {31, "Z", "Tax Rate #4 w/Amt Limit"},
    {32, "Z", "Remaining Amount"},
    {33, "N", "Account Balance"},
    {34, "O", "Monthly Budget"},
    {35, "P", "Payment Amount"},
    {36, "Q", "Tax Basis"},
    {37, "R", "Proceeds"},
    {38, "S", "Rate"},
    {39, "T", "Qty"},
    {40, "ACDK", "Rate x Qty"},
    {41, "AIDK", "Payment x Qty"},
    {42, "CEAK", "Acct Balance - Tax Basis"},
    {43, "CBAK", "Proceeds - Tax Basis"},
    {44, "W", "Cost Basis"},
    {45, "CEOK", "Acct Balance - Cost Basis"},
    {46, "CBOK", "Proceeds - Cost Basis"},
    {47, "GIDL", "Payment x Qty/Cycle"},
    {48, "Z", "Net Income - YTD Balance"},
    {64, "V", "Remaining Amount x Factor"},
    {65, "AEJK", "Account Balance x Factor"},
    {66, "AGJK", "Monthly Budget x Factor"},
    {67, "AIJK", "Payment Amount x Factor"},
    {68, "AAJK", "Tax Basis x Factor"},
    {69, "ABJK", "Proceeds x Factor"},
    {70, "ACJK", "Rate x Factor"},
    {71, "ADJK", "Qty x Factor"},
    {72, "ACDJ", "Rate x Qty x Factor"},
    {73, "AIDJ", "Payment x Qty x Factor"},
    {74, "CEAJ", "(Bal-Tax Basis) x Factor"},
    {75, "V", "1st Amount x Factor"},
    {76, "V", "2nd Amount x Factor"},
    {77, "V", "3rd Amount x Factor"},
    {78, "V", "Previous Amount x Factor"},
    {79, "V", "Previous ID w/Amt x Factor"},
    {80, "V", "Enter Amount x Factor"},
    {81, "CBAJ", "(Proceeds-TaxBasis)xFactor"},
    {82, "AOJK", "Cost Basis x Factor"},
    {83, "CEOJ", "(Bal-Cost Basis) x Factor"},
    {84, "CBOJ", "(Proceeds-CostBasis)xFactor"},
    {96, "U", "Sales Tax"},
    {104, "M", "Constant Amount"},
    {105, "M", "Confirm Amount & Save"},
    {106, "M", "Confirm Amount"},
    {113, "Z", "Enter Memo"},
    {114, "Z", "Memo=Month"},
    {115, "Z", "Memo=Month & Enter"},
    {116, "Z", "Memo=For"},
    {117, "Z", "Memo=For & Enter"},
    {118, "Z", "Memo=Month & For"},
    {119, "Z", "Memo=Month, For & Enter"},
    {120, "Z", "Memo=For & Constant"},
    {121, "Z", "Memo=Month,For & Constant"},
    {122, "Z", "Memo=Month & Constant"},
    {123, "Z", "Memo=Constant Memo"},
    {124, "Z", "Memo=Next Month & Constant"},
};
}  // namespace

TEST(AutoEntryMethods, EveryMethodOfTheTable) {
    // Keyed by number so that the loop below can tell a defined method from a gap.
    std::map<int, Method> defined;
    for (const Method& m : kDefined) defined[m.number] = m;
    // Two rows with the same number would collapse into one map entry, so this count also catches
    // a duplicate or a lost row in the list above.
    ASSERT_EQ(defined.size(), 73u);
    // Runs over the whole table, gaps included, so a method defined by mistake in a gap is noticed
    // too.
    for (int m = 0; m <= 127; ++m) {
        QString name, code;
        GetAEMethod(m, name, code);
        const auto found = defined.find(m);
        if (found == defined.end()) {
            // A gap is not an error: the method number itself serves as the name and the code
            // stays empty.
            EXPECT_EQ(name, QString::number(m)) << m;
            EXPECT_EQ(code, QString()) << m;
        } else {
            EXPECT_EQ(name, QString::fromLatin1(found->second.name)) << m;
            EXPECT_EQ(code, QString::fromLatin1(found->second.code)) << m;
        }
    }
    // The count is the highest method number, not the number of slots, which is one more because
    // method 0 exists.
    EXPECT_EQ(AEMethodTable.count, 127);
}

TEST(AutoEntryMethods, LookUpsAndTableBuilding) {
    QString name, code;
    GetAEMethod(40, name, code);
    EXPECT_EQ(name, QStringLiteral("Rate x Qty"));
    EXPECT_EQ(code, QStringLiteral("ACDK"));
    // Number 50 lies in a gap. The variables still hold the texts of method 40, so this also shows
    // that both are overwritten, the code with an empty text.
    GetAEMethod(50, name, code);
    EXPECT_EQ(name, QStringLiteral("50"));
    EXPECT_EQ(code, QString());
    GetAEMethod(0, name, code);
    EXPECT_EQ(name, QStringLiteral("End Entries"));
    EXPECT_EQ(code, QStringLiteral("Z"));
    GetAEMethod(124, name, code);
    EXPECT_EQ(name, QStringLiteral("Memo=Next Month & Constant"));

    std::vector<QString> codes, names;
    int count = 0;
    // Builds into the caller's own vectors, so the entries can be altered below without touching
    // the shared AEMethodTable.
    BuildAEMethodTable(codes, names, count);
    EXPECT_EQ(count, 127);
    // Slots 0 to 127, so a method number is used directly as the index.
    EXPECT_EQ(codes.size(), 128u);
    // Memo methods (112 and up that are defined) all have code Z; single-letter codes are operands.
    for (int m = 113; m <= 124; ++m) EXPECT_EQ(codes[m], QStringLiteral("Z")) << m;
    for (int m : {33, 34, 35, 36, 37, 38, 39, 44, 64, 96, 104}) EXPECT_EQ(codes[m].size(), 1) << m;
    for (int m : {18, 19, 20, 40, 47, 65, 84}) EXPECT_EQ(codes[m].size(), 4) << m;

    // Puts the entries back to their undefined state, number as name and no code, for an inclusive
    // range: 40 and 41 change and 42 keeps its text.
    FillAEMethodNumbers(codes, names, 40, 41);
    EXPECT_EQ(names[40], QStringLiteral("40"));
    EXPECT_EQ(codes[41], QString());
    EXPECT_EQ(names[42], QStringLiteral("Acct Balance - Tax Basis"));
}

TEST(AutoEntryMethods, MemoTexts) {
    // The memo texts are put together from the shared GLOBAL area, so it starts from known values
    // and the settings of other tests play no part.
    ResetCommonArea();
    // Twelve month names of three letters each, then the year. Month 3 therefore takes the third
    // group of three letters, "Mar".
    GLOBAL.sCalendar = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec2024");
    GLOBAL.ITodayMonth = 3;
    // Padded with blanks to 255 characters. The memo must drop the padding, or "Rent Unit 4" would
    // have the constant far out of sight.
    GLOBAL.sPayFor = QStringLiteral("Rent") + QString(251, QLatin1Char(' '));
    // The constant memo belongs to one entry; the index 4 is the second argument of the AEMemoText
    // calls below.
    GLOBAL.sPayAEMemo[4] = QStringLiteral("Unit 4");

    // Month and payee parts each bring their own trailing blank, which stays even when nothing
    // follows, as in "Mar ". The variants with "& Enter" give the same text as those without.
    // Methods that are not memo methods, such as 40 and 0, give an empty text.
    const struct { int method; const char* memo; } cases[] = {
        {113, ""},
        {114, "Mar "},
        {115, "Mar "},
        {116, "Rent "},
        {117, "Rent "},
        {118, "Mar Rent "},
        {119, "Mar Rent "},
        {120, "Rent Unit 4"},
        {121, "Mar Rent Unit 4"},
        {122, "Mar Unit 4"},
        {123, "Unit 4"},
        {124, "Apr Unit 4"},
        {40, ""},
        {0, ""},
    };
    for (const auto& k : cases) EXPECT_EQ(AEMemoText(k.method, 4), QString::fromLatin1(k.memo)) << k.method;

    GLOBAL.ITodayMonth = 12;
    // The month after the twelfth wraps round to the first group of the calendar text instead of
    // reading into the year behind it.
    EXPECT_EQ(AEMemoText(124, 4), QStringLiteral("Jan Unit 4"));
    EXPECT_EQ(AEMemoText(114, 4), QStringLiteral("Dec "));
    // The month counts from the fiscal start: with an April year, month 3 reads the third fiscal month.
    GLOBAL.sCalendar = QStringLiteral("AprMayJunJulAugSepOctNovDecJanFebMar2023");
    GLOBAL.ITodayMonth = 3;
    EXPECT_EQ(AEMemoText(114, 4), QStringLiteral("Jun "));
    // Leaves no calendar, payee or memo behind for the tests that run later in the same process.
    ResetCommonArea();
}
