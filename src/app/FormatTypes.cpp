/*
 * Keeps two fixed tables, one row for each format type and one for each field label, and answers
 * questions about a type from them or from tests on its number. A layout row lists label indexes,
 * which lead from a type to its 13 labels. FillFmtFieldTables turns both tables into the caller's
 * strings, adding the currency symbol and packing each index into one character;
 * FmtLayoutLabelIndex and FmtLabelCaption read those strings back. The sold and active switches
 * and the predicates use bare type numbers, so a new type has to be worked into them by hand as
 * well as into the tables.
 */
#include "app/FormatTypes.h"

#include <initializer_list>

#include "app/AccountClasses.h"
#include "app/CommonArea.h"
#include "app/MainSettingsFile.h"
#include "platform/NumberFormat.h"
#include "platform/UiService.h"

namespace app {

namespace {

// The row does not store its own number: its place in kFmtTypes is the format type. A row inserted
// in the middle would shift the later types, and the predicates below would then test the wrong
// ones.
struct FmtTypeRow {
    // Becomes part of the captions that FmtTypeOfCaption compares exactly, so a caption made with
    // an old name no longer matches once the name is changed.
    const char* name;
    // Compared letter for letter by IsEquityFmt and IsFixedIncomeFmt, so another spelling of
    // Equity or Fixed Income takes the row out of their answers.
    const char* assetClass;
    // Not unique: types 5 and 6 both give 199, so a code cannot be turned back into a type.
    long accountCode;
    // Each index must lie in 0..137 to name a row of kFmtLabels. For Bank Accounts (type 2)
    // position 3 holds 2, the label CFAcct#:, which is shown as Acct#:.
    std::array<int, kFmtLayoutPositions> layout;  // label indexes of positions 1..13
};

// Layouts of types that repeat another type's layout are written out in full.
const std::array<FmtTypeRow, kFmtTypeCount> kFmtTypes = {{
    {"", "Other", 2701, {127, 64, 137, 129, 130, 130, 131, 129, 129, 132, 130, 128, 130}},
    {"Miscellaneous", "Other", 2701, {0, 64, 1, 9, 21, 26, 32, 38, 43, 53, 55, 136, 135}},
    {"Bank Accounts", "Cash", 102, {0, 64, 2, 10, 18, 26, 7, 39, 44, 62, 55, 58, 135}},
    {"Cert of Deposit/T-Bills", "Cash", 130, {0, 64, 3, 8, 17, 30, 73, 39, 45, 53, 55, 58, 135}},
    {"Life Insurance", "Cash", 160, {0, 64, 4, 14, 57, 26, 125, 39, 46, 53, 56, 58, 13}},
    {"Company Savings Plan", "Other", 199, {0, 64, 2, 14, 21, 26, 33, 39, 49, 53, 56, 61, 13}},
    {"Other Current Assets", "Other", 199, {0, 64, 1, 14, 17, 27, 35, 39, 47, 53, 56, 59, 13}},
    {"Common/Preferred Stocks", "Equity", 210, {0, 64, 5, 14, 17, 27, 33, 87, 47, 53, 56, 61, 13}},
    {"Bonds", "Fixed Income", 220, {0, 64, 5, 14, 17, 27, 34, 68, 118, 53, 56, 60, 13}},
    {"Traded Options/Warrants", "Equity", 250, {0, 64, 5, 14, 17, 27, 33, 40, 47, 53, 56, 61, 13}},
    {"Futures", "Equity", 260, {0, 64, 5, 14, 17, 28, 72, 40, 47, 53, 56, 59, 13}},
    {"Marketable Investments", "Equity", 299, {0, 64, 5, 14, 17, 27, 35, 40, 47, 117, 56, 59, 13}},
    {"Long-Term Investments", "Other", 306, {0, 64, 1, 14, 17, 27, 35, 40, 47, 53, 56, 59, 13}},
    {"Sold Asset-Security", "Equity", 299, {0, 64, 5, 14, 17, 27, 35, 40, 47, 53, 56, 59, 13}},
    {"Annuities", "Fixed Income", 344, {0, 64, 2, 14, 17, 30, 74, 39, 46, 53, 56, 58, 13}},
    {"Security Deposits", "Other", 348, {0, 64, 2, 16, 75, 76, 77, 41, 119, 53, 56, 58, 135}},
    {"Investment Receivables", "Other", 180, {0, 64, 1, 14, 25, 30, 37, 39, 52, 53, 55, 58, 13}},
    {"Interest-Free Loans", "Other", 354, {0, 64, 2, 9, 24, 30, 37, 39, 52, 53, 55, 103, 135}},
    {"Stock Purchase Plans", "Equity", 358, {0, 64, 2, 14, 17, 27, 33, 40, 47, 53, 56, 61, 13}},
    {"Employee Stock Options", "Equity", 364, {0, 64, 5, 14, 20, 28, 33, 48, 42, 53, 56, 61, 13}},
    {"Collectibles", "Collectables", 370, {0, 64, 1, 14, 17, 27, 32, 40, 47, 53, 56, 121, 13}},
    {"Precious Metals", "Natural Resources", 380, {0, 64, 1, 14, 17, 27, 32, 40, 47, 53, 56, 120, 13}},
    {"Mineral Royalty", "Natural Resources", 384, {0, 64, 1, 14, 17, 27, 35, 40, 47, 53, 56, 121, 13}},
    {"IRA/Keogh/Retire Plans", "Other", 402, {0, 64, 2, 14, 21, 81, 35, 40, 83, 53, 56, 59, 13}},
    {"IRA/Keogh-Securities", "Equity", 408, {0, 64, 5, 14, 21, 27, 33, 87, 83, 53, 56, 61, 13}},
    {"Deferred Compensation", "Deferred Compensation", 450, {0, 64, 2, 14, 21, 29, 91, 39, 51, 53, 56, 58, 13}},
    {"Trust/Estates Assets", "Other", 502, {0, 64, 2, 14, 92, 93, 35, 40, 47, 117, 56, 59, 13}},
    {"Personal Property", "Other", 740, {0, 64, 1, 14, 17, 27, 32, 96, 47, 53, 56, 97, 13}},
    {"Depreciable Property", "Real Estate", 2599, {0, 64, 1, 14, 17, 27, 32, 66, 47, 53, 56, 67, 13}},
    {"Accounts Receivable", "Other", 180, {0, 64, 1, 126, 22, 76, 88, 39, 111, 53, 55, 58, 135}},
    {"Other Investments", "Other", 306, {0, 64, 1, 14, 17, 27, 35, 40, 47, 53, 56, 59, 13}},
    {"Business Inventory", "Other", 2530, {0, 64, 1, 112, 113, 114, 32, 115, 49, 53, 55, 116, 135}},
    {"Land", "Real Estate", 312, {0, 64, 1, 14, 17, 27, 100, 40, 47, 53, 56, 121, 13}},
    {"Long-Term Loans", "Other", 10299, {0, 64, 2, 9, 24, 29, 37, 39, 52, 53, 55, 58, 135}},
    {"Investment w/Carryover", "Other", 395, {0, 64, 1, 14, 17, 27, 35, 134, 47, 53, 56, 59, 13}},
    {"Credit Cards", "Other", 10101, {0, 64, 2, 15, 22, 28, 32, 31, 52, 53, 55, 58, 135}},
    {"Accounts Payable", "Other", 10110, {0, 64, 2, 9, 23, 30, 88, 39, 52, 53, 55, 58, 135}},
    {"Bank Credit Line", "Other", 10140, {0, 64, 2, 9, 24, 122, 36, 39, 52, 53, 55, 58, 135}},
    {"Margin Acct Liability", "Other", 10150, {0, 64, 2, 15, 24, 110, 36, 31, 49, 53, 55, 58, 135}},
    {"Life Insurance Loan", "Other", 10245, {0, 64, 2, 9, 24, 101, 102, 39, 46, 53, 55, 58, 135}},
    {"Taxes Payable", "Other", 10132, {0, 64, 2, 108, 109, 110, 133, 39, 111, 53, 55, 58, 135}},
    {"Pre-Paid Orders", "Other", 12520, {0, 64, 2, 9, 23, 104, 89, 39, 52, 53, 55, 105, 135}},
    {"Employment Taxes", "Other", 12530, {0, 64, 2, 9, 23, 104, 106, 39, 52, 53, 55, 107, 135}},
    {"Sold Asset-Other Invst", "Other", 306, {0, 64, 1, 14, 17, 27, 35, 40, 47, 53, 56, 59, 13}},
    {"Broker Cash Accounts", "Cash", 125, {0, 64, 2, 10, 21, 26, 7, 39, 44, 62, 55, 58, 135}},
    {"Sold Bonds", "Fixed Income", 220, {0, 64, 5, 14, 17, 27, 34, 68, 118, 53, 56, 60, 13}},
    {"Mutual Funds-Equity", "Equity", 240, {0, 64, 5, 14, 17, 27, 33, 87, 47, 53, 56, 61, 13}},
    {"Mutual Funds-Fixed Inc", "Fixed Income", 242, {0, 64, 5, 14, 17, 27, 33, 87, 47, 53, 56, 61, 13}},
    {"Sold Stocks", "Equity", 210, {0, 64, 5, 14, 17, 27, 33, 87, 47, 53, 56, 61, 13}},
    {"Sold Options/Warrants", "Equity", 250, {0, 64, 5, 14, 17, 27, 33, 40, 47, 53, 56, 61, 13}},
    {"Sold Futures", "Equity", 260, {0, 64, 5, 14, 17, 28, 72, 40, 47, 53, 56, 59, 13}},
    {"Sold Equity Funds", "Equity", 240, {0, 64, 5, 14, 17, 27, 33, 87, 47, 53, 56, 61, 13}},
    {"Sold Fixed Income Funds", "Fixed Income", 242, {0, 64, 5, 14, 17, 27, 33, 87, 47, 53, 56, 61, 13}},
    {"Sold IRA Securities", "Equity", 408, {0, 64, 5, 14, 21, 27, 33, 87, 83, 53, 56, 61, 13}},
    {"Private Equity-Commitment", "Private Equity", 399, {0, 64, 1, 14, 17, 27, 35, 40, 47, 53, 56, 59, 13}},
    {"Private Equity-Unfunded", "Private Equity", 399, {0, 64, 1, 14, 17, 27, 35, 40, 47, 53, 56, 59, 13}},
    {"Private Equity-Distribution", "Private Equity", 399, {0, 64, 1, 14, 17, 27, 35, 40, 47, 53, 56, 59, 13}},
    {"Private Equity-FMV", "Private Equity", 399, {0, 64, 1, 14, 17, 27, 35, 40, 47, 53, 56, 59, 13}},
    {"Private Equity-K1 Income", "Private Equity", 399, {0, 64, 1, 14, 17, 27, 35, 40, 47, 53, 56, 59, 13}},
    {"Private Equity-Recallable Capital", "Private Equity", 399, {0, 64, 1, 14, 17, 27, 35, 40, 47, 53, 56, 59, 13}},
}};

// A label's place in kFmtLabels is the index the layouts use. Rows with equal text, such as 47 and
// 118, therefore cannot be merged without renumbering the layouts.
struct FmtLabel {
    // Starts with the two-letter code that FmtLabelCaption cuts off. Blanks at the end are part of
    // the caption and are kept.
    const char* text;
    // Also false for label 34, where the symbol stands inside the caption and FillFmtFieldTables
    // builds the text separately.
    bool currency;  // the caption ends in the currency symbol
};

// An index is stored in a layout text as one character with code index + 35. The last label, 137,
// gives 172, and the highest code, 255, would cap the table at index 220.
const std::array<FmtLabel, kFmtLabelCount> kFmtLabels = {{
    {"AZ", false},  // 0
    {"CFDesc:", false},  // 1
    {"CFAcct#:", false},  // 2
    {"CFCert#:", false},  // 3
    {"CFPlcy#:", false},  // 4
    {"CFSym,#:", false},  // 5
    {"CA      ", false},  // 6
    {"LRATM Code", false},  // 7
    {"GLInit Dep", true},  // 8
    {"GLOrig Amount", true},  // 9
    {"GLStmt Balance", false},  // 10
    {"GLOrig Invst", true},  // 11
    {"GLCum Prem", true},  // 12
    {"QLCost Basis", true},  // 13
    {"GLTax Basis", true},  // 14
    {"GLBalance Due", true},  // 15
    {"GLAmount", true},  // 16
    {"JPDate Acquired", false},  // 17
    {"JPStmt Bal Date", false},  // 18
    {"JPPurchase Date", false},  // 19
    {"JPExercisabl Date", false},  // 20
    {"JPStart Date", false},  // 21
    {"JPBilling Date", false},  // 22
    {"JPPayment Date", false},  // 23
    {"JPOrig Loan Date", false},  // 24
    {"JPOrigination Date", false},  // 25
    {"KPEnd Date", false},  // 26
    {"KPDate Sold", false},  // 27
    {"KPExpiration Date", false},  // 28
    {"KPEnd Date", false},  // 29
    {"KPMaturity Date", false},  // 30
    {"MLCredit Limit", false},  // 31
    {"LRQuantity", false},  // 32
    {"LRNumber of Shares", false},  // 33
    {"LRNo. of ", false},  // 34
    {"LRNumber of Units", false},  // 35
    {"LRMiscellaneous", false},  // 36
    {"LROrig Term(Months)", false},  // 37
    {"MLPayment #1", true},  // 38
    {"MLPayment", true},  // 39
    {"MLIncome/Unit", true},  // 40
    {"MLInterest", true},  // 41
    {"HLTarget Pric", true},  // 42
    {"HLPayment #2", true},  // 43
    {"HLMinimum Bal", true},  // 44
    {"HLAmount", true},  // 45
    {"HLFace Value", true},  // 46
    {"HLProceeds", true},  // 47
    {"MLExer Price", true},  // 48
    {"HLTarget Amt", true},  // 49
    {"HLOrig Cost", true},  // 50
    {"HLContrib", true},  // 51
    {"HLMinimum Pay", true},  // 52
    {"BUCheck Number", false},  // 53
    {"IPDate Last Chg", false},  // 54
    {"IPLast Entry Date", false},  // 55
    {"IPValuation Date", false},  // 56
    {"JPRenewal Date", false},  // 57
    {"NQInterest Rate", false},  // 58
    {"OQPrice Per Unit", false},  // 59
    {"PQBond Price 100.00", false},  // 60
    {"OQPrice Per Share", false},  // 61
    {"BULast Check Number", false},  // 62
    {"PQMiscellaneous", false},  // 63
    {"EW                       ", false},  // 64
    {"LRDeprec Period", false},  // 65
    {"MLDeprec Amt ", true},  // 66
    {"NQDeprec Annual %", false},  // 67
    {"MLInterest/Bd", true},  // 68
    {"HLInc/Loss(-)", true},  // 69
    {"PUNumber Last Pmnt", false},  // 70
    {"NQDiv/Int Rate", false},  // 71
    {"LRNo. of Contracts", false},  // 72
    {"LRMonths to Maturity", false},  // 73
    {"LRNo. of Premiums", false},  // 74
    {"JPDeposit Date", false},  // 75
    {"KPDate Collected", false},  // 76
    {"LRRequired Period", false},  // 77
    {"LRNumber of Ounces", false},  // 78
    {"LRRoyalty PerCent", false},  // 79
    {"GLContribution", false},  // 80
    {"KPRetirement Date", false},  // 81
    {"LRNo. of Shrs/Units", false},  // 82
    {"HLYrly Contrib", false},  // 83
    {"OQPrice Per Sh/Unit", false},  // 84
    {"GLCost", true},  // 85
    {"LRID Number", false},  // 86
    {"MLDividend/Sh", true},  // 87
    {"LRVendor Number", false},  // 88
    {"LRCustomer Number", false},  // 89
    {"GLAmt Deferred", false},  // 90
    {"DRPer Cent Deferred", false},  // 91
    {"JPTrust Date", false},  // 92
    {"KPDistrib Date", false},  // 93
    {"LRYrs to Distribute", false},  // 94
    {"GLMaximum Amt", true},  // 95
    {"MLApprais Val", true},  // 96
    {"OQInsured Amount", false},  // 97
    {"LRCatalog Number", false},  // 98
    {"MLCatalog Pric", false},  // 99
    {"LRNumber of Acres", false},  // 100
    {"KPCash Value As Of", false},  // 101
    {"FRCash Value", false},  // 102
    {"PQMonths Remaining", false},  // 103
    {"KPDue Date", false},  // 104
    {"OQDiscount", false},  // 105
    {"LRNo. of Employees", false},  // 106
    {"OQPenalty", false},  // 107
    {"GLEst Amount ", true},  // 108
    {"JPReturn Date", false},  // 109
    {"KPDate Paid", false},  // 110
    {"HLTotal Paid", true},  // 111
    {"GLStart Inv", true},  // 112
    {"JPInventory Date", false},  // 113
    {"KPNext Inv Date", false},  // 114
    {"MLValue", true},  // 115
    {"NQInv Carry Cost %", false},  // 116
    {"BUMiscellaneous", false},  // 117
    {"HLProceeds", true},  // 118
    {"HLRefund", true},  // 119
    {"OQPrice Per Ounce", false},  // 120
    {"OQAppraisal Value", false},  // 121
    {"KPRenewal Date", false},  // 122
    {"MLTarget Amt", true},  // 123
    {"MLOrig Cost", true},  // 124
    {"FRDividend", false},  // 125
    {"GLCredit Limit", false},  // 126
    {"EZ                          ", false},  // 127
    {"EQ                 ", false},  // 128
    {"EL            ", false},  // 129
    {"EP                ", false},  // 130
    {"ER                  ", false},  // 131
    {"EU                     ", false},  // 132
    {"FRPenalty", false},  // 133
    {"MLCarryover", true},  // 134
    {"QLMisc Amount", true},  // 135
    {"NQRate", false},  // 136
    {"CF      ", false},  // 137
}};

// Serves the predicates whose types do not form an unbroken run; an empty list gives false.
bool OneOf(int type, std::initializer_list<int> types) {
    for (int t : types)
        if (t == type) return true;
    return false;
}

// Both ends belong to the range: In(type, 7, 11) accepts 7 and 11 as well as the numbers between
// them.
bool In(int type, int low, int high) { return type >= low && type <= high; }

// Guards the plain [] lookups in kFmtTypes, which do not check their index. Type 0 passes because
// it has a row of its own.
bool ValidType(int type) { return type >= 0 && type < kFmtTypeCount; }

}  // namespace

// ---- names and captions

void FillFmtTypeNames(std::vector<QString>& names) {
    // The vector only grows. A longer one keeps its extra elements, while a shorter one must be
    // enlarged before the loop writes up to element 59.
    if (names.size() < static_cast<std::size_t>(kFmtTypeCount)) names.resize(kFmtTypeCount);
    for (int t = 0; t < kFmtTypeCount; ++t) names[t] = QString::fromLatin1(kFmtTypes[t].name);
}

// The number in brackets keeps two captions apart even when their names are equal, which is what
// lets FmtTypeOfCaption find the type again.
QString FmtTypeCaptionFrom(const std::vector<QString>& names, int type) {
    // Without this test type 0 would fall through to the last line and read Format # (0).
    if (type == 0) return QStringLiteral("(none)");
    // The size test allows a vector that is not completely filled: with only 3 names, type 5 gives
    // Format # (5) instead of reading past the end.
    if (type >= 1 && type < kFmtTypeCount && static_cast<std::size_t>(type) < names.size())
        return names[type] + QStringLiteral(" (") + QString::number(type) + QLatin1Char(')');
    return QStringLiteral("Format # (") + QString::number(type) + QLatin1Char(')');
}

QString FmtTypeCaption(int type) {
    // The names are the program's own and never change: the captions are made once.
    static const std::vector<QString> captions = [] {
        std::vector<QString> names, made;
        FillFmtTypeNames(names);
        // Types are added in ascending order from 0, so the position in the list equals the type
        // and can serve as the index below.
        for (int t = 0; t < kFmtTypeCount; ++t) made.push_back(FmtTypeCaptionFrom(names, t));
        return made;
    }();
    // Negative numbers have to be stopped before the cast, which would turn -1 into a huge index.
    if (type >= 0 && type < kFmtTypeCount) return captions[static_cast<std::size_t>(type)];
    return QStringLiteral("Format # (") + QString::number(type) + QLatin1Char(')');
}

// Rebuilds each caption and compares, so names must hold the same texts the caption was made from.
// Upper and lower case count. A result of 0 can mean either the caption (none) or no match at all.
int FmtTypeOfCaption(const QString& caption, const std::vector<QString>& names) {
    for (int t = 0; t < kFmtTypeCount; ++t)
        if (FmtTypeCaptionFrom(names, t) == caption) return t;
    return 0;
}

// The entries come in type order with (none) first, so the position of an entry in the list,
// counted from 0, is its type.
QString FmtTypeCaptionList(const std::vector<QString>& names, const QString& separator) {
    QString list;
    for (int t = 0; t < kFmtTypeCount; ++t) {
        // The separator goes between entries only, so the list does not end in one and splitting
        // it gives 60 parts, provided no name contains the separator.
        if (t > 0) list += separator;
        list += FmtTypeCaptionFrom(names, t);
    }
    return list;
}

// The labels take the currency symbol as it is at the time of the call. After the symbol changes,
// vectors filled earlier keep the old one until this runs again.
void FillFmtFieldTables(std::vector<QString>& sFmtFieldLabels, std::vector<QString>& sFmtLayouts,
                        std::vector<QString>& names) {
    const QString symbol = app::settings::GetCurrencySymbol();
    if (sFmtFieldLabels.size() < static_cast<std::size_t>(kFmtLabelCount)) sFmtFieldLabels.resize(kFmtLabelCount);
    for (int i = 0; i < kFmtLabelCount; ++i) {
        QString label = QString::fromLatin1(kFmtLabels[i].text);
        // With $ as the symbol, label 13 becomes QLCost Basis$, which FmtLabelCaption then shows
        // as Cost Basis$.
        if (kFmtLabels[i].currency) label += symbol;
        sFmtFieldLabels[i] = label;
    }
    // Has to follow the loop, which writes the bare table text to element 34. With $ the result is
    // LRNo. of $1000 Bonds, the label that types 8 and 45 use at position 7.
    sFmtFieldLabels[34] = QStringLiteral("LRNo. of ") + symbol + QStringLiteral("1000 Bonds");

    if (sFmtLayouts.size() < static_cast<std::size_t>(kFmtTypeCount)) sFmtLayouts.resize(kFmtTypeCount);
    for (int t = 0; t < kFmtTypeCount; ++t) {
        QString layout;
        // Label 2 becomes code 37, the percent sign. From label 93 on the codes reach 128, where
        // Windows-1252 and Unicode part ways (128 is the euro sign), so the index cannot simply be
        // used as a Unicode character.
        for (int index : kFmtTypes[t].layout) layout += app::AnsiChar(index + 35);
        sFmtLayouts[t] = layout;
    }
    FillFmtTypeNames(names);
}

// The position counts from 1 and must not exceed the length of the layout, because at() requires a
// valid index. A percent sign, code 37, gives label 2.
int FmtLayoutLabelIndex(const QString& layout, int position) {
    return app::AnsiCode(layout.at(position - 1)) - 35;
}

// Reads the table directly, without the detour through layout text. at() throws std::out_of_range
// for a type outside 0..59; a negative one becomes a huge index and throws as well.
std::array<int, kFmtLayoutPositions> FmtLayoutIndexes(int type) { return kFmtTypes.at(type).layout; }

// Skips the two code letters; a label of two letters or fewer gives an empty caption.
QString FmtLabelCaption(const QString& label) { return label.mid(2); }

// The order of the tests matters, since the special names must win over the table names. Types 7
// and 48 both give Stocks here, although the table calls them Common/Preferred Stocks and Sold
// Stocks.
QString InvestmentTypeName(int type) {
    if (IsStocksFmt(type)) return QStringLiteral("Stocks");
    if (type == 12) return QStringLiteral("Long-Term Investments");
    // Puts the six types 54..59 into one group instead of listing each under its own name.
    if (IsPrivEquityFmt(type)) return QStringLiteral("Private Equity");
    // IsSoldSecurityFmt does not include 43, so without this line the table name Sold Asset-Other
    // Invst would be returned.
    if (type == 43) return QStringLiteral("Other Investments");
    // Puts a sold holding in the group of its active type: 45 maps to 8 and gives Bonds, 13 maps
    // to 11 and gives Marketable Investments.
    if (IsSoldSecurityFmt(type)) return QString::fromLatin1(kFmtTypes[SoldToActiveFmt(type)].name);
    if (ValidType(type)) return QString::fromLatin1(kFmtTypes[type].name);
    return QString();
}

// ---- asset class and account code

QString FmtAssetClass(int type) {
    // Type 0 does not end up here: it has a row and gives Other.
    if (!ValidType(type)) return QStringLiteral("Undefined");
    return QString::fromLatin1(kFmtTypes[type].assetClass);
}

// Follows the asset class column rather than a list of numbers, so it is wider than the security
// predicates: Stock Purchase Plans (18) and Employee Stock Options (19) count as equity too.
bool IsEquityFmt(int type) { return FmtAssetClass(type) == QLatin1String("Equity"); }
// Annuities (14) are included along with the bond and fixed income fund types.
bool IsFixedIncomeFmt(int type) { return FmtAssetClass(type) == QLatin1String("Fixed Income"); }

// A valid type returns at once. For any other number the user is shown a message box before the
// fallback code comes back, so calling this in a loop over unchecked types can show many boxes.
long FmtTypeAccountCode(int type) {
    if (ValidType(type)) return kFmtTypes[type].accountCode;
    platform::MessageBoxRequest box;
    box.text = QStringLiteral("Undefined format") + platform::StrNum(type);
    box.title = GLOBAL.sTitle;
    box.buttons = platform::MB_OK;
    platform::ui().messageBox(box);
    // The same code that types 0 and 1 have in the table.
    return 2701;
}

// ---- sold and unsold

int SoldToActiveFmt(int type) {
    // The nine cases are exactly the types IsSoldFmt accepts. Any other number, even one outside
    // 0..59, comes back unchanged, so callers need not test first.
    switch (type) {
    case 13: return 11;
    case 43: return 30;
    case 45: return 8;
    case 48: return 7;
    case 49: return 9;
    case 50: return 10;
    case 51: return 46;
    case 52: return 47;
    case 53: return 24;
    default: return type;
    }
}

// Not a full inverse of SoldToActiveFmt, because many active types share the sold type 43. Land
// (32) gives 43, and SoldToActiveFmt(43) gives 30, so the original type cannot be recovered from
// the sold one.
int ActiveToSoldFmt(int type) {
    switch (type) {
    case 8:
    case 45: return 45;
    case 7: return 48;
    case 9: return 49;
    case 10: return 50;
    case 46: return 51;
    case 47: return 52;
    case 24: return 53;
    case 11:
    case 13: return 13;
    // Investment w/Carryover keeps its number when sold, so IsSoldFmt does not recognise it as
    // sold.
    case 34: return 34;
    default: return 43;
    }
}

// A value of 985.0 becomes 98.5 for a bond and stays 985.0 for other types. The scaling is not
// remembered anywhere, so it must be applied just once to a value.
double BondScaledValue(double value, int type) { return IsBondsFmt(type) ? value / 10.0 : value; }

// Adds up 5 types in 7..11, then 13 and 24, then 10 types in 44..53, which makes 17. Counting
// through the predicate keeps the result in step when its set changes.
int CountSecOrBrokerCashFmts() {
    int count = 0;
    for (int t = 1; t < kFmtTypeCount; ++t)
        if (IsSecOrBrokerCashFmt(t)) ++count;
    return count;
}

// ---- predicates

bool IsCashAccountFmt(int type) { return type == 2 || type == 44; }
// Narrower than the asset class Cash, which also covers types 3 and 4.
bool IsCashFmt(int type) { return type == 2 || type == 44; }
bool IsBrokerCashFmt(int type) { return type == 44; }
bool IsLifeInsOrPersPropFmt(int type) { return type == 4 || type == 27; }
// This and the next three tests pair an active type with its sold counterpart from the switches
// above, so a holding keeps its kind after the sale.
bool IsStocksFmt(int type) { return type == 7 || type == 48; }
bool IsBondsFmt(int type) { return type == 8 || type == 45; }
bool IsOptionsFmt(int type) { return type == 9 || type == 49; }
bool IsFuturesFmt(int type) { return type == 10 || type == 50; }
bool IsMarketableInvFmt(int type) { return type == 11 || type == 13; }
bool IsLongTermInvFmt(int type) { return type == 12; }
bool IsEmpStockOptionFmt(int type) { return type == 19; }
bool IsIraSecFmt(int type) { return type == 24 || type == 53; }
// Adds the plan itself, type 23, to the two types for securities held in such a plan.
bool IsIraFmt(int type) { return OneOf(type, {23, 24, 53}); }
bool IsEquityFundFmt(int type) { return type == 46 || type == 51; }
bool IsFixedIncFundFmt(int type) { return type == 47 || type == 52; }
bool IsUnsoldFundFmt(int type) { return type == 46 || type == 47; }
bool IsMutualFundsFmt(int type) { return OneOf(type, {46, 47, 51, 52}); }
bool IsPrivEquityFmvFmt(int type) { return type == 57; }
bool IsPrivEquityFmt(int type) { return In(type, 54, 59); }
// Active types only: 13, 45 and 48..52 are left out, and so is 24, which IsSecurityFmt adds.
bool IsNonIraSecurityFmt(int type) { return In(type, 7, 11) || type == 46 || type == 47; }
bool IsSecurityFmt(int type) { return In(type, 7, 11) || OneOf(type, {24, 46, 47}); }
bool IsSecurityOrEsoFmt(int type) { return In(type, 7, 11) || OneOf(type, {19, 24, 46, 47}); }
// The sold counterparts of the types in IsNonIraSecurityFmt. IsSoldSecurityFmt adds 53, and
// IsSoldFmt then adds 43, which is sold but not a security.
bool IsSoldSecNonIraFmt(int type) { return type == 13 || type == 45 || In(type, 48, 52); }
bool IsSoldSecurityFmt(int type) { return type == 13 || type == 45 || In(type, 48, 53); }
bool IsSoldFmt(int type) { return OneOf(type, {13, 43, 45}) || In(type, 48, 53); }
// The union of IsNonIraSecurityFmt and IsSoldSecNonIraFmt; a type added to either of them must be
// added here too.
bool IsNonIraSecurityAnyFmt(int type) { return In(type, 7, 11) || type == 13 || In(type, 45, 52); }
// The union of IsSecurityOrEsoFmt and IsSoldSecurityFmt.
bool IsSecurityOrEsoAnyFmt(int type) { return In(type, 7, 11) || OneOf(type, {13, 19, 24}) || In(type, 45, 53); }
// The union of IsSecurityFmt and IsSoldSecurityFmt plus broker cash (44). Employee options (19)
// are not in it.
bool IsSecOrBrokerCashFmt(int type) { return In(type, 7, 11) || type == 13 || type == 24 || In(type, 44, 53); }
bool IsOtherInvUnsoldFmt(int type) {
    return OneOf(type, {12, 18, 26, 30, 32, 34}) || In(type, 20, 22) || In(type, 54, 59);
}
bool IsOtherInvFmt(int type) { return IsOtherInvUnsoldFmt(type) || type == 43; }
// Equals IsSecOrBrokerCashFmt and IsOtherInvFmt taken together, so the three must change in step.
// Types 19 and 23 are in neither and do not count as investments here.
bool IsInvestmentFmt(int type) {
    return In(type, 7, 13) || OneOf(type, {18, 24, 26, 30, 32, 34}) || In(type, 20, 22) || In(type, 43, 59);
}
// Not a subset of IsInvestmentFmt: it also takes 6, 27 and 28, but leaves out broker cash (44) and
// private equity (54..59).
bool IsMarketValuedNonIraFmt(int type) {
    return In(type, 6, 13) || OneOf(type, {18, 30, 32, 34, 43}) || In(type, 20, 22) || In(type, 26, 28) ||
           In(type, 45, 52);
}
bool IsMarketValuedFmt(int type) { return IsMarketValuedNonIraFmt(type) || type == 24 || type == 53; }
// Matches the types whose layout has label 13, Cost Basis, at position 13, except that of the
// private equity types only 57 is accepted. Type 14 ends in 13 and qualifies; type 15 ends in 135,
// Misc Amount, and does not.
bool HasCostBasisFmt(int type) {
    return In(type, 4, 14) || OneOf(type, {16, 30, 32, 34, 43, 57}) || In(type, 18, 28) || In(type, 45, 53);
}
bool FmtTypeFalse(int) { return false; }

}  // namespace app
