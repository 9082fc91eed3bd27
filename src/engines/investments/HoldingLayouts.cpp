// The column tables of the holdings reports, set up on the first step of a run: one table row per column of the
// grid, left to right, with the roles the column serves for the writers (SecuritiesWalk.cpp and the other walks
// write a line's values by role), its caption, how its cells are formatted, its width and its switches. Adding a
// column to a report means adding a row to its table and, when its role is one no writer fills yet, the value it
// shows. The roles' column numbers are kept in the report memory for the later steps and the after-show steps.
#include <algorithm>
#include <vector>

#include "app/CommonArea.h"
#include "app/MessageBoxes.h"
#include "engines/investments/InvestmentRun.h"
#include "platform/NumberFormat.h"
#include "report/ReportGridInterface.h"

namespace investments {

namespace {

using namespace report;

// ---- the vocabulary of the tables

using C = ColumnRoles;
using Role = long ColumnRoles::*;  // which member of the roles receives the column's number

// How the cells of a column are formatted.
enum class Kind {
    Text,      // as the grid has it
    Left,      // text on the left
    Right,     // text on the right
    Date,      // dates
    Quantity,  // numbers; only the subtotal rows add them, in the column's format
    Number,    // numbers
    Amount,    // money in whole dollars or with cents ("Cents"), added into the totals
    Balance,   // money in whole dollars or with cents ("Cents"), not added into the totals
    Price,     // money always with cents, not added into the totals
    Shares,    // whole numbers with separators, not added into the totals
    Percent,   // a percent with one decimal
};

// The switches of a column.
enum : unsigned {
    kMerge = 1,        // repeated texts run together
    kSort = 2,         // sorted ascending
    kBreak = 4,        // the subtotals break on it
    kTotal = 8,        // added into the total rows
    kHidden = 16,      // hidden, its width kept
    kHide = 32,        // hidden with no width
    kDetail = 64,      // hidden unless the report writes account lines ("Symbol Subtotals", "Accounts-Same Symbol")
    kAccountNo = 128,  // the account number: without "Account Numbers" hidden with no width and left unformatted
    kNoHidden = 256,   // the account number: without "Account Numbers" hidden with no width, formatted all the same
    kTypeSlot = 512,   // a format-type column of reports 6, 21 and 12 (shown once it receives an amount)
    kEntity = 1024,    // the Entity column: there in a family run only (first when a table does not place it)
};

// Every member after the caption has its default, so that a table row names only what its column needs.
struct Column {
    std::vector<Role> roles;  // the roles the column serves (the upper row of a two-row layout)
    QString caption{};
    Kind kind = Kind::Text;
    float width = 0;  // 0: as the grid has it
    unsigned flags = 0;
    QString format{};           // Kind::Quantity: the number format of its subtotals
    std::vector<Role> lower{};  // the roles on the second row of a two-row layout
};

struct Layout {
    std::vector<Column> columns;
    bool twoRows = false;         // every line in two rows (captions in two lines, upper "\n" lower)
    bool doubleHeader = false;    // a heading row of double height
    bool doubleUnderline = true;  // the double underline of totals works
};

Column Entity(unsigned flags = 0) { return {{&C::entity}, QStringLiteral("Entity"), Kind::Text, 12, kEntity | flags}; }

struct Headings {
    QString unit, basis, shortBasis, gain;
};

// The headings that follow "Percent From".
Headings PercentFromHeadings(const Run& r) {
    switch (r.o.percentFrom) {
    case 4: return {QStringLiteral("Prev Price"), QStringLiteral("Prev Quarter"), QStringLiteral("Prev Qtr "), QStringLiteral("Change")};
    case 3: return {QStringLiteral("Prev Price"), QStringLiteral("Prev Month"), QStringLiteral("Prev Mth "), QStringLiteral("Change")};
    case 2: return {QStringLiteral("Prev Price"), QStringLiteral("Begin of Year"), QStringLiteral("Begin Yr "), QStringLiteral("Change")};
    case 5: return {QStringLiteral("Unit Tax"), QStringLiteral("Tax Basis"), QStringLiteral("Tax"), QStringLiteral("Gain/Loss")};
    default: return {QStringLiteral("Unit Cost"), QStringLiteral("Cost Basis"), QStringLiteral("Cost"), QStringLiteral("Gain/Loss")};
    }
}

QString PercentColumnHeading(const Run& r) { return r.o.bPercentChange ? QStringLiteral("Change%") : QStringLiteral("Apprec%"); }

// The category of each line, in a hidden column of its own, for the reports whose category and group lines the
// grid's totals replace (the lines' names take the name column, or the category column carries the names on every
// line): where the report closes each category with its total under its account lines, the grid's totals break on
// it, and the step after the show puts the names and totals where the report writes them (CategoryLinesAfterShow).
Column CategoryKey(const Run& r) {
    const InvestmentOptions& o = r.o;
    const bool categoryTotals = o.bCategorySubtotals && (o.bSymbolSubtotals || o.bSameSymbol);
    return {{&C::catKey}, "Category", Kind::Text, 0, kHide | (categoryTotals ? unsigned(kBreak) : 0u)};
}

// The group of each line, in a hidden column of its own before the category's (a group holds its categories): with
// "Group Totals", where the report closes each group with its total under lines of a lower level (account lines or
// category lines), the grid's totals break on it. Alone, "Group Totals" makes the group lines the report's lines,
// each named by its group, and the grid totals them in the Grand Total.
Column GroupKey(const Run& r) {
    const InvestmentOptions& o = r.o;
    const bool groupTotals = o.bGroupTotals && (o.bSymbolSubtotals || o.bSameSymbol || o.bCategorySubtotals);
    return {{&C::grpKey}, "Group", Kind::Text, 0, kHide | (groupTotals ? unsigned(kBreak) : 0u)};
}

// ---- the tables, one function a kind of report

Layout HoldingsLayout(const Run& r) {  // reports 4 and 7
    const Headings h = PercentFromHeadings(r);
    return {{
        {{&C::category, &C::group}, "Category", Kind::Text, 26, kMerge},
        {{&C::symAcct}, "Sym/Acct#", Kind::Left, 0, kDetail},
        {{&C::quantity}, "Quantity", Kind::Quantity, 0, kDetail},
        {{&C::security}, "Security", Kind::Left, 255, kDetail},
        {{&C::no}, "No", Kind::Right, 0, kAccountNo | kDetail},
        {{&C::qualifier}, "Qualifier", Kind::Text, 0, kDetail},
        {{&C::dateAcquired}, "Date Acquired", Kind::Date, 0, kDetail},
        {{&C::basis}, h.basis, Kind::Amount},
        {{&C::price}, "Market Price", Kind::Price, 0, kDetail},
        {{&C::value}, "Market Value", Kind::Amount},
        {{&C::gain}, h.gain, Kind::Amount},
        {{&C::income}, "Div/Int", Kind::Amount},
        {{&C::unit}, h.unit, Kind::Price, 0, kHide},
        GroupKey(r),
        CategoryKey(r),
    }};
}

Layout GainLossLayout(const Run& r) {  // report 16
    const Headings h = PercentFromHeadings(r);
    return {{
        {{&C::quantity}, "Quantity", Kind::Quantity, 0, kDetail},
        {{&C::category, &C::group, &C::security}, "Security", Kind::Left, 255},
        {{&C::no}, "No", Kind::Right, 0, kAccountNo | kDetail},
        {{&C::dateAcquired}, "Date Acquired", Kind::Date, 0, kDetail},
        {{&C::basis}, h.basis, Kind::Amount},
        {{&C::value}, "Market Value", Kind::Amount},
        {{&C::mark}, " "},
        {{&C::gain}, h.gain, Kind::Amount},
        GroupKey(r),
        CategoryKey(r),
    }};
}

Layout EvaluationLayout(const Run& r) {  // report 15
    const Headings h = PercentFromHeadings(r);
    return {{
        {{&C::quantity}, "Quantity", Kind::Quantity, 0, kDetail},
        {{&C::category, &C::group, &C::security}, "Security", Kind::Left, 255},
        {{&C::no}, "No", Kind::Right, 0, kAccountNo | kDetail},
        {{&C::unit}, h.unit, Kind::Price, 0, kDetail},
        {{&C::price}, "Market Price", Kind::Price, 0, kDetail},
        {{&C::priceChange}, "Price Change", Kind::Price, 0, kDetail},
        {{&C::value}, "Market Value", Kind::Amount},
        {{&C::mark}, " "},
        {{&C::gain}, h.gain, Kind::Amount},
        GroupKey(r),
        CategoryKey(r),
    }};
}

Layout AnalysisLayout(const Run& r) {  // reports 2 and 10: every line in two rows, the captions upper "\n" lower
    const Headings h = PercentFromHeadings(r);
    const bool other = r.ctx.JTITLE == 10;
    auto two = [](const QString& upper, const QString& lower) { return upper + u'\n' + lower; };
    Layout l{{
        {{&C::quantity}, two("Quantity", "Price"), Kind::Number, 0, 0, {}, {&C::price}},
        {{&C::category, &C::group, &C::security},
         other ? two("Investment Name", "Description") : two("Security", "Sym/Acct#"), Kind::Left, 255, kMerge, {},
         {&C::symAcct}},
        // The account number above the holding term: shown, "No" in its caption, only with "Account Numbers".
        {{&C::no}, r.o.bAccountNumbers ? two("No", "St/Lt") : QStringLiteral("St/Lt"), Kind::Right, 0, 0, {},
         {&C::term}},
        {{&C::dateAcquired}, two("Date Acquired", "Date Valued"), Kind::Date, 0, 0, {}, {&C::dateValued}},
        {{&C::basis}, two(h.shortBasis, other ? "Income" : "Div/Int"), Kind::Balance, 0, 0, {}, {&C::income}},
        {{&C::value}, two("Balance", h.gain), Kind::Balance, 0, 0, {}, {&C::gain}},
        {{&C::mark}, " "},
        {{&C::catPct}, two("Cat%", other ? "Ret%" : "Yield%"), Kind::Text, 0, 0, {}, {&C::yield}},
        {{&C::totalPct}, two("Total%", PercentColumnHeading(r)), Kind::Percent, 0, 0, {}, {&C::pct}},
    }};
    l.twoRows = l.doubleHeader = true;
    return l;
}

Layout CombinedPortfolioLayout(const Run& r) {  // reports 23 to 26
    const Headings h = PercentFromHeadings(r);
    const InvestmentOptions& o = r.o;
    const int J = r.ctx.JTITLE;
    const bool summary = J == 23 || J == 25;
    const bool securities = J == 23 || J == 24;
    // Groups and categories: hidden sort keys (by chart sequence, or by name with "Alphabetical") and breaks.
    const bool groups = o.bGroupNames || o.bGroupTotals, categories = o.bCategoryNames || o.bCategorySubtotals;
    const bool byName = o.bSortByName;
    auto when = [](bool on, unsigned flags) { return on ? flags : 0u; };
    auto role = [](bool on, Role role) { return on ? std::vector<Role>{role} : std::vector<Role>{}; };
    Layout l{{
        {role(!byName, &C::grpNo), "Grp#", Kind::Text, 0, kMerge | kHidden | when(groups && !byName, kSort)},
        {{&C::group}, "Group", Kind::Text, 26, kMerge | kHidden | when(groups && byName, kSort) | when(groups, kBreak)},
        {role(!byName, &C::coa), "COA", Kind::Text, 0, kMerge | kHidden | when(categories && !byName, kSort)},
        {{&C::category}, "Category", Kind::Text, 26,
         kMerge | kHidden | when(categories && byName, kSort) | when(categories, kBreak)},
        {{&C::symAcct}, "Symbol", Kind::Left, 0, kSort | kBreak},
        Entity(kSort | when(summary, kHidden)),
        {{&C::quantity}, "Quantity", Kind::Quantity, 0, kTotal | kDetail, QStringLiteral("#,##0")},
        {{&C::security}, securities ? "Security" : "Investment", Kind::Left, 255},
        {{&C::no}, "No", Kind::Right, 0, kAccountNo | kDetail},
        {{&C::dateAcquired}, "Date Acquired", Kind::Date, 0, kDetail | when(summary, kHidden)},
        {{&C::unit}, h.unit, Kind::Price, 0, kDetail},
        {{&C::basis}, h.basis, Kind::Amount},
        {{&C::price}, "Market Price", Kind::Price, 0, kDetail},
        {{&C::value}, "Market Value", Kind::Amount},
        {{&C::mark}, " "},
        {{&C::totalPct}, "Total%", Kind::Percent, 0, kTotal},
        {{&C::gain}, h.gain, Kind::Amount},
        {{&C::pct}, PercentColumnHeading(r)},
        {{&C::income}, securities ? "Div/Int" : "Income", Kind::Amount},
        {{&C::yield}, "Yield%"},
    }};
    l.doubleUnderline = false;
    return l;
}

Layout LongTermLayout(const Run&) {  // report 1
    return {{
        {{&C::category, &C::group, &C::security}, "Investment Name", Kind::Left, 255, kMerge},
        {{&C::no}, "No", Kind::Right, 0, kAccountNo},
        {{&C::dateAcquired}, "Date Acquired", Kind::Date},
        {{&C::basis}, "Cost Basis", Kind::Amount},
        {{&C::value}, "Current Value", Kind::Amount},
        {{&C::income}, "Income", Kind::Amount},
        {{&C::pct}, "Income % of Cur Val"},
    }};
}

// Report 18 closes with its own totals: a total line, a summary of the grants by their state at the valuation date
// (expired, exercisable, not yet exercisable, each with or without a value) and a final total. No column is offered
// as a totals column: a grid total over the grant lines would take the summary's place and add what the lines show
// as "--" or "Expired" as nothing, so Show Totals keeps the report's own.
Layout StockOptionLayout(const Run&) {  // report 18
    Layout l{{
        {{&C::category, &C::group, &C::security}, "Security Name", Kind::Left, 255, kMerge},
        {{&C::no}, "No", Kind::Right, 0, kAccountNo},
        {{&C::quantity}, "# Shares", Kind::Shares},
        {{&C::exercisePrice}, "Exer Price", Kind::Price},
        {{&C::fundsRequired}, "Funds Required", Kind::Balance},
        {{&C::exerciseDate}, "Exer Date", Kind::Date},
        {{&C::expireDate}, "Expire Date", Kind::Date},
        {{&C::price}, "Price/ Share", Kind::Price},
        {{&C::valuePerShare}, "Value/ Share", Kind::Price},
        {{&C::valueExercised}, "Value Exer", Kind::Balance},
        {{&C::valueNotExercised}, "Value Not", Kind::Balance},
    }};
    l.doubleHeader = true;
    return l;
}

Layout ActivityLayout(const Run&) {  // report 19
    return {{
        {{&C::category, &C::group, &C::security}, "Security", Kind::Left, 255, kMerge},
        {{&C::no}, "No", Kind::Right, 0, kAccountNo},
        {{&C::begQty}, "Beg Qty", Kind::Number},
        {{&C::begBal}, "Beg Bal", Kind::Amount},
        {{&C::dateAcquired}, "Date Acquired", Kind::Date},
        {{&C::purchQty}, "Purch Qty", Kind::Number},
        {{&C::purchCost}, "Cost Basis", Kind::Amount},
        {{&C::dateSold}, "Date Sold", Kind::Date},
        {{&C::soldQty}, "Sold Qty", Kind::Number},
        {{&C::soldCost}, "Cost Basis", Kind::Amount},
        {{&C::proceeds}, "Proceeds", Kind::Amount},
        {{&C::gain}, "Gain", Kind::Amount},
        {{&C::quantity}, "End Qty", Kind::Number},
        {{&C::value}, "End Bal", Kind::Amount},
    }};
}

Layout TwelveMonthLayout(const Run& r) {  // report 28: the begin balance and one column a month to the as-of month
    Layout l{{
        {{&C::category, &C::group, &C::security}, "", Kind::Left, 255, kMerge},
        {{&C::no}, "", Kind::Right, 0, kNoHidden},
    }};
    // Each account has three rows of different measures (cost, tax basis, quantity) in the same columns: no grid
    // total adds them together; the report's own total lines add each measure apart.
    const int P = std::clamp(r.period, 0, 12);
    for (int i = 0; i <= P; ++i)
        l.columns.push_back({i == 0 ? std::vector<Role>{&C::begBal} : std::vector<Role>{},
                             i == 0 ? QStringLiteral("Begin") : GLOBAL.sMonthNames.mid(12 * (i - 1), 3), Kind::Balance,
                             255});
    return l;
}

// Report 3: two caption and amount sides. The name column is headed "Category", the one heading besides "Entity":
// it carries the class, group and category names over the account blocks, and the other columns stay unheaded.
// The value columns show each field as the walk writes it, on the right: its amounts already as money ("1,678.74",
// ".00"), and its number texts as they are, never read as money by a column format (a check number "1207", a
// quantity "500 ", a price with every decimal it has "26.125  ", a description of digits " 12345").
Layout AssetLiabilityLayout(const Run&) {
    return {{
        {{&C::category, &C::group, &C::security}, "Category", Kind::Left, 255, kMerge},
        {{&C::no}, "", Kind::Right, 0, kNoHidden},
        {{}, "", Kind::Right},
        {{&C::sideB}, "", Kind::Text, 255},
        {{}, "", Kind::Right},
        {{}, ""},  // the third caption keeps the grid's own width
        {{}, "", Kind::Right},
    }};
}

Layout SymbolLayout(const Run& r) {  // reports 14 and 20: the symbol first, the Entity column after it
    const Headings h = PercentFromHeadings(r);
    Layout l{{
        {{&C::symAcct}, "Symbol", Kind::Left, 0, kMerge | kSort | kBreak},
        Entity(kSort),
        {{&C::quantity}, "Quantity", Kind::Quantity, 0, 0, QStringLiteral("#,##0")},
        {{&C::security}, "Security", Kind::Left, 255},
        {{&C::no}, "No", Kind::Right, 0, kAccountNo},
        {{&C::qualifier}, "Qualifier", Kind::Text, 0, kHide},
        {{&C::dateAcquired}, "Date Acquired", Kind::Date, 0, kSort},
        {{&C::basis}, h.basis, Kind::Amount},
        {{&C::price}, "Market Price", Kind::Price},
        {{&C::value}, "Market Value", Kind::Amount},
        {{&C::mark}, " "},
        {{&C::totalPct}, "Total%", Kind::Percent, 0, kTotal},
        {{&C::gain}, h.gain, Kind::Amount},
        {{&C::pct}, PercentColumnHeading(r)},
    }};
    l.doubleUnderline = false;
    return l;
}

Layout PortfolioLayout(const Run& r) {  // reports 8, 9, 11 and 17
    const Headings h = PercentFromHeadings(r);
    const int J = r.ctx.JTITLE;
    auto pick = [J](const char* bonds, const char* investments, const char* securities) {
        return QString::fromLatin1(J == 8 ? bonds : (J == 9 || J == 11) ? investments : securities);
    };
    return {{
        {{&C::quantity}, pick("Face Value", "Quantity", "Quantity"), Kind::Quantity, 0, kDetail},
        {{&C::category, &C::group, &C::security}, pick("Bond", "Investment", "Security"), Kind::Left, 255},
        {{&C::no}, "No", Kind::Right, 0, kAccountNo | kDetail},
        {{&C::dateAcquired}, "Date Acquired", Kind::Date, 0, kDetail},
        {{&C::unit}, h.unit, Kind::Price, 0, kDetail},
        {{&C::basis}, h.basis, Kind::Amount},
        {{&C::price}, "Market Price", Kind::Price, 0, kDetail},
        {{&C::value}, "Market Value", Kind::Amount},
        {{&C::mark}, " "},
        {{&C::totalPct}, "Total%", Kind::Percent},
        {{&C::gain}, h.gain, Kind::Amount},
        {{&C::pct}, PercentColumnHeading(r)},
        {{&C::income}, pick("Interest", "Income", "Div/Int"), Kind::Amount},
        {{&C::yield}, "Yield%"},
        {{&C::symAcct}, pick("CUSIP", "Symbol", "Symbol"), Kind::Left, 0, kHidden},
        GroupKey(r),
        CategoryKey(r),
    }};
}

Layout DataOutputLayout(const Run& r) {  // reports 5, 22 and 27
    const Headings h = PercentFromHeadings(r);
    const int J = r.ctx.JTITLE;
    return {{
        {{&C::category}, "Category", Kind::Text, 26, kMerge},
        {{&C::symAcct}, "Sym/Acct#", Kind::Left, 0, kDetail},
        {{&C::quantity}, "Quantity", Kind::Quantity, 0, kDetail},
        {{&C::security}, J == 5 ? "Security" : J == 22 ? "Investment" : "Account", Kind::Left, 255, kDetail},
        {{&C::no}, "No", Kind::Right, 0, kAccountNo | kDetail},
        {{&C::qualifier}, "Qualifier", Kind::Text, 0, kDetail},
        {{&C::fmtType}, "Format Type", Kind::Text, 0, kDetail},
        {{&C::taxCode}, "Tax Code", Kind::Text, 0, kDetail},
        {{&C::dateAcquired}, "Date Acquired", Kind::Date, 0, kDetail},
        {{&C::unit}, h.unit, Kind::Price, 0, kDetail},
        {{&C::basis}, h.basis, Kind::Amount, 0, kDetail},
        {{&C::price}, "Market Price", Kind::Price, 0, kDetail},
        {{&C::value}, "Market Value", Kind::Amount},
        {{&C::mark}, " "},
        {{&C::totalPct}, "Total%", Kind::Percent},
        {{&C::priceChange}, "Price Change", Kind::Price, 0, kDetail},
        {{&C::gain}, h.gain, Kind::Amount},
        {{&C::term}, "St/Lt", Kind::Text, 0, kDetail},
        {{&C::pct}, PercentColumnHeading(r)},
        {{&C::income}, "Div/Int", Kind::Amount},
        {{&C::yield}, "Yield%"},
        {{&C::dateSold}, "Date Sold", Kind::Date, 0, kDetail},
        {{&C::group}, "Group", Kind::Text, 26, kMerge},
        {{&C::coa}, "COA", Kind::Text, 0, kMerge},
        {{&C::grpNo}, "Grp#", Kind::Text, 0, kMerge},
        {{&C::symbol}, "Symbol", Kind::Left, 0, kDetail},
        {{&C::fmtCat}, "Format Cat"},
    }};
}

Layout FormatTypeLayout(const Run& r) {  // reports 6 and 21: one amount column a kind of format type, and the total
    const InvestmentOptions& o = r.o;
    const bool lines = o.bSymbolSubtotals || o.bSameSymbol;
    const bool categories = lines || o.bCategoryNames || o.bCategorySubtotals;
    Layout l{{
        {{&C::category, &C::group}, "Category", Kind::Text, 26, kMerge | (categories ? 0u : kHidden)},
        {{&C::symAcct}, "Sym/Acct#", Kind::Left, 0, kMerge | kDetail},
        {{&C::quantity}, "Quantity", Kind::Quantity, 0, kDetail},
        {{&C::security}, "Security", Kind::Left, 255, kDetail},
        {{&C::no}, "No", Kind::Right, 0, kAccountNo | kDetail},
        {{&C::dateAcquired}, "Date Acquired", Kind::Date, 0, kDetail},
    }};
    for (const char* slot : {"Stocks", "Mutual Funds Equity", "Traded Options Warrants", "Futures",
                             "Marketable Investments", "IRA Keogh", "Bonds", "Mutual Funds Fixed Inc", "Broker Cash Accts"})
        l.columns.push_back({{}, slot, Kind::Amount, 0, kHidden | kTypeSlot});
    l.columns.push_back({{&C::value}, "Total", Kind::Amount});
    return l;
}

Layout PrivateEquityLayout(const Run& r) {  // report 12: one amount column a kind of commitment
    const InvestmentOptions& o = r.o;
    const bool categories = o.bSymbolSubtotals || o.bSameSymbol || o.bCategoryNames || o.bCategorySubtotals;
    Layout l{{
        {{&C::category, &C::group}, "Category", Kind::Text, 26, kMerge | (categories ? 0u : kHidden)},
        {{&C::symAcct}, "Sym/Acct#", Kind::Left, 0, kSort | kMerge | kHidden},
        {{&C::security}, "Description", Kind::Left, 255, kSort},
        {{&C::dateAcquired}, "Date Acquired", Kind::Date, 0, kSort},
    }};
    for (const char* slot : {"Commitment", "Unfunded", "Funded", "K-1 Income/Loss", "Distributions",
                             "Recallable Capital", "FMV Adjustment", "Total FMV"})
        l.columns.push_back({{}, slot, Kind::Amount, 0, kHidden | kTypeSlot});
    return l;
}

// ---- setting up the grid from a table

void FormatColumn(const Run& r, long col, Kind kind, const QString& format) {
    switch (kind) {
    case Kind::Text: break;
    case Kind::Left: SetColumnLeft(col); break;
    case Kind::Right: SetTextColumnRight(col); break;
    case Kind::Date: SetDateColumn(col); break;
    case Kind::Quantity: SetNumericColumn(col, true, format); break;
    case Kind::Number: SetNumericColumn(col, false, QString()); break;
    case Kind::Amount: FormatAmountColumn(col, true, r.o.bCents, true); break;
    case Kind::Balance: FormatAmountColumn(col, true, r.o.bCents, false); break;
    case Kind::Price: FormatAmountColumn(col, true, true, false); break;
    case Kind::Shares: FormatAmountColumn(col, true, false, false); break;
    case Kind::Percent: FormatPercentColumn(col, false, 1); break;
    }
}

// Gives the roles their columns and sets the grid's columns up. Column numbers run from 1; the Entity column takes
// its place only in a family run.
void SetUpColumns(const Run& r, const Layout& l, RunMemory& m) {
    long entityCol = 0, offset = 0;
    GetEntityColumn(entityCol, offset);
    const bool family = entityCol > 0;
    std::vector<Column> columns = l.columns;
    const bool placed = std::any_of(columns.begin(), columns.end(), [](const Column& k) { return k.flags & kEntity; });
    if (!placed) columns.insert(columns.begin(), Entity());
    if (!family)
        columns.erase(std::remove_if(columns.begin(), columns.end(), [](const Column& k) { return k.flags & kEntity; }),
                      columns.end());
    SetColumnCount(long(columns.size()));
    const bool numbers = r.o.bAccountNumbers;
    const bool accountLines = r.o.bSymbolSubtotals || r.o.bSameSymbol;
    m.twoRows = l.twoRows;
    m.doubleUnderline = l.doubleUnderline;
    if (l.doubleHeader) DoubleHeaderRowHeight();
    for (size_t i = 0; i < columns.size(); ++i) {
        const Column& k = columns[i];
        const long col = long(i) + 1;
        if ((k.flags & kAccountNo) && !numbers) {
            HideColumn(col);
            continue;
        }
        for (Role role : k.roles) m.c.*role = col;
        for (Role role : k.lower) m.lower.*role = col;
        FormatColumn(r, col, k.kind, k.format);
        if (k.width > 0) SetColumnWidth(col, k.width);
        if (k.flags & kMerge) SetColumnMerge(col);
        SetColumnHeader(col, k.caption);
        if (k.flags & kSort) SetColumnSortAscending(col);
        if (k.flags & kTotal) SetTotalColumn(col);
        if (k.flags & kBreak) SetBreakColumn(col);
        if (k.flags & kHidden) SetColumnHidden(col, true);
        if ((k.flags & kHide) || ((k.flags & kNoHidden) && !numbers)) HideColumn(col);
        if ((k.flags & kDetail) && !accountLines) SetColumnHidden(col, true);
        if (k.flags & kTypeSlot) m.typeColumns.push_back(col);
    }
    // Without "Account Numbers" no writer fills the number column.
    if (!numbers) m.c.no = 0;
    if (l.twoRows) m.lower.entity = m.c.entity;
}

Layout LayoutOf(const Run& r) {
    switch (r.ctx.JTITLE) {
    case 4: case 7: return HoldingsLayout(r);
    case 14: case 20: return SymbolLayout(r);
    case 2: case 10: return AnalysisLayout(r);
    case 1: return LongTermLayout(r);
    case 18: return StockOptionLayout(r);
    case 19: return ActivityLayout(r);
    case 28: return TwelveMonthLayout(r);
    case 3: return AssetLiabilityLayout(r);
    case 23: case 24: case 25: case 26: return CombinedPortfolioLayout(r);
    case 6: case 21: return FormatTypeLayout(r);
    case 12: return PrivateEquityLayout(r);
    case 15: return EvaluationLayout(r);
    case 16: return GainLossLayout(r);
    case 8: case 9: case 11: case 17: return PortfolioLayout(r);
    case 5: case 22: case 27: return DataOutputLayout(r);
    default: return {};
    }
}

}  // namespace

std::vector<int> SlotsOfFormat(int J, int fmt) {
    if (J == 12) {
        static const std::vector<std::vector<int>> kinds = {{54}, {55}, {54, 55}, {58}, {56}, {59}, {57},
                                                            {54, 55, 56, 57, 58, 59}};
        std::vector<int> slots;
        for (size_t i = 0; i < kinds.size(); ++i)
            if (std::find(kinds[i].begin(), kinds[i].end(), fmt) != kinds[i].end()) slots.push_back(int(i) + 1);
        return slots;
    }
    static const std::vector<std::vector<int>> groups = {{7, 48},  {46, 51}, {9, 49},  {10, 50}, {11, 13},
                                                         {24, 53}, {8, 45},  {47, 52}, {44}};
    for (size_t i = 0; i < groups.size(); ++i)
        if (std::find(groups[i].begin(), groups[i].end(), fmt) != groups[i].end()) return {int(i) + 1};
    return {};
}

bool HasHoldingLayout(int J) {
    switch (J) {
    case 1: case 2: case 3: case 10: case 18: case 19: case 4: case 5: case 6: case 7: case 8: case 9: case 11: case 12: case 14: case 15: case 16: case 17: case 20:
    case 21: case 22: case 23: case 24: case 25: case 26: case 27: case 28:
        return true;
    default: return false;
    }
}

bool MMT2SetReportProp(Run& r) {
    RunMemory& m = Memory();  // started afresh by the run's first step
    const int J = r.ctx.JTITLE;
    m.symbolSummary = J == 23 || J == 25;
    SetFixedRowAndColumn();
    const Layout layout = LayoutOf(r);
    if (layout.columns.empty()) {
        app::PlainBox(QStringLiteral("invalid JTITLE") + platform::StrNum(J));
        return false;
    }
    SetUpColumns(r, layout, m);
    const ColumnRoles& c = m.c;
    if (!(J == 14 || J == 20 || (J >= 23 && J <= 26)) &&
        (r.o.bCategorySubtotals || r.o.bSameSymbol || r.o.bSymbolSubtotals))
        SetBreakColumn(c.entity);
    FinishColumnSetup(c.entity);
    return true;
}

}  // namespace investments
