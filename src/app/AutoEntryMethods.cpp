/*
 * Holds the automatic-entry methods as a sparse list of number, formula code and name, and expands
 * it into arrays that a method number indexes directly. GetAEMethod rebuilds those arrays at each
 * call, copies them into the shared AEMethodTable and answers from there. AEMemoText works apart
 * from the table: it composes a memo from the method number and the payee and calendar values in
 * GLOBAL.
 */
#include "app/AutoEntryMethods.h"

#include "app/CommonArea.h"

namespace app {

AEMethodTableState AEMethodTable;

namespace {

struct AEMethod {
    int number;
    const char* code;
    const char* name;
};

// Numbers missing here, such as 3 to 15, keep the filler entry from FillAEMethodNumbers. A number
// must not exceed kAEMethodCount, because the build loop stores by it without a bounds check.
const AEMethod kMethods[] = {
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

// The month abbreviation of a fiscal period 1..12 (three blanks for 0), counted from the fiscal start of sCalendar.
QString FiscalMonthAbbr(int period) {
    // The three leading blanks shift the calendar text so that period 1 starts at offset 3. With a
    // calendar beginning "JanFebMar", period 3 reads from offset 9 and gives "Mar".
    return (QStringLiteral("   ") + GLOBAL.sCalendar).mid(3 * period, 3);
}

}  // namespace

// Both ends are included, and the vectors must already reach last: at() throws std::out_of_range
// otherwise.
void FillAEMethodNumbers(std::vector<QString>& codes, std::vector<QString>& names, int first, int last) {
    for (int i = first; i <= last; ++i) {
        codes.at(static_cast<std::size_t>(i)).clear();
        names.at(static_cast<std::size_t>(i)) = QString::number(i);
    }
}

void BuildAEMethodTable(std::vector<QString>& codes, std::vector<QString>& names, int& count) {
    // One element more than the highest number, since method 0 has an entry too. Whatever the
    // caller's vectors held is discarded.
    codes.assign(kAEMethodCount + 1, QString());
    names.assign(kAEMethodCount + 1, QString());
    // The filler has to come before the definitions, or it would wipe them. Afterwards method 5
    // has the name "5" and an empty code, while 38 has "Rate" and "S".
    FillAEMethodNumbers(codes, names, 0, kAEMethodCount);
    for (const AEMethod& m : kMethods) {
        codes[m.number] = QString::fromLatin1(m.code);
        names[m.number] = QString::fromLatin1(m.name);
    }
    count = kAEMethodCount;
}

void GetAEMethod(int method, QString& name, QString& code) {
    std::vector<QString> codes;
    std::vector<QString> names;
    int count = 0;
    BuildAEMethodTable(codes, names, count);
    AEMethodTable.count = count;
    for (int i = 0; i <= kAEMethodCount; ++i) {
        AEMethodTable.code[i] = codes[i];
        AEMethodTable.name[i] = names[i];
    }
    // at() throws std::out_of_range for a method outside 0 to 127; a negative one becomes a huge
    // index through the cast. By then the shared table is rebuilt, but name and code are still
    // unchanged.
    name = AEMethodTable.name.at(static_cast<std::size_t>(method));
    code = AEMethodTable.code.at(static_cast<std::size_t>(method));
}

// The parts are joined in a fixed order: month, For text, line memo. Method 121 with "Mar", "Rent"
// and "Unit 2" gives "Mar Rent Unit 2". Month and For text each bring a blank after them, which
// stays at the end when nothing follows, and a method outside these ranges gives an empty text.
QString AEMemoText(int method, int line) {
    QString memo;
    // The month is read as a fiscal period: it is today's month when the fiscal year starts in January.
    if (method == 114 || method == 115 || method == 118 || method == 119 || method == 121 || method == 122)
        memo += FiscalMonthAbbr(GLOBAL.ITodayMonth) + QLatin1Char(' ');
    // The remainder wraps the year: month 11 gives 12, and month 12 gives 1.
    if (method == 124) memo += FiscalMonthAbbr(GLOBAL.ITodayMonth % 12 + 1) + QLatin1Char(' ');
    if (method >= 116 && method <= 121) {
        // Trailing blanks are cut from a copy, so the payee's own text stays as it was and exactly
        // one blank separates it from what follows.
        QString forText = GLOBAL.sPayFor;
        while (forText.endsWith(QLatin1Char(' '))) forText.chop(1);
        memo += forText + QLatin1Char(' ');
    }
    // The line number matters only for these methods; method 123 takes the line's memo alone.
    if (method >= 120 && method <= 124) memo += GLOBAL.sPayAEMemo.at(static_cast<std::size_t>(line));
    return memo;
}

}  // namespace app
