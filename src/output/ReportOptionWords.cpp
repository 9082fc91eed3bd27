/*
 * Keeps one table that ties the controls of the report option dialogs to bits of 16-bit settings
 * words, and reads and writes those words through it. ReadReportOptionWords loads an entity's
 * words from the database into GLOBAL.ICommon, where the query functions look options up by key.
 * DecodeOptionWords turns words into dialog values and EncodeOptionWords turns them back;
 * SaveReportOptionWords encodes into GLOBAL.ICommon and then writes the words to the entity.
 * Decoding and encoding must stay mirror images, and a bit changed in the table changes the
 * meaning of words already stored.
 */
#include "output/ReportOptionWords.h"

#include <algorithm>

#include "db/EntityTable.h"
#include "platform/ConnectionLoss.h"
#include "platform/UiService.h"
#include "users/UserProfiles.h"

namespace output {

namespace {

using K = OptionGroupKind;

// The position in this list is the digit stored in a sort word, and the button number is one
// higher: Date sits at 2, is stored as 2 and is button 3. Both key lists below must keep the same
// order, and a new entry would also need the limits in sortButtons, sortKey and encodeGroup
// raised.
const char* const kSortCaptions[] = {"None", "Chk#/ID", "Date", "Amount", "Status"};
// The two sort groups of a dialog have their own key names because IsReportOptionOn stops at the
// first button whose key matches; with shared names the second group could not be asked about.
const char* const kFirstSortKeys[] = {"FirstSortNone", "FirstSortCheckNumber", "FirstSortDate", "FirstSortAmount",
                                      "FirstSortStatus"};
const char* const kSecondSortKeys[] = {"SecondSortNone", "SecondSortCheckNumber", "SecondSortDate",
                                       "SecondSortAmount", "SecondSortStatus"};

// The five keys of a sort group: 1 None, 2 Chk#/ID, 3 Date, 4 Amount, 5 Status.
std::vector<OptionButtonSpec> sortButtons(bool second, const char* firstCaption) {
    std::vector<OptionButtonSpec> out;
    for (int i = 0; i < 5; ++i)
        out.push_back({i + 1, i == 0 && firstCaption ? firstCaption : kSortCaptions[i], "",
                       second ? kSecondSortKeys[i] : kFirstSortKeys[i]});
    return out;
}

// The nine check boxes the three transaction dialogs share (all inverted bits of the first word).
std::vector<OptionCheckSpec> transactionChecks(int cell, const std::array<const char*, 10>& captions) {
    // Entry i belongs to check box i, and entry 0 is a filler. The nine bits add up to 511, so the
    // first free bit of the word is 512, which dialog 5 uses for its running balance. As all nine
    // are inverted, a word of 0 means that all nine boxes are checked.
    static const int bits[] = {0, 2, 64, 16, 32, 128, 256, 4, 8, 1};
    static const char* const keys[] = {"", "TransactionDetail", "ForFrom", "PayeeNumbers", "AccountNumbers",
                                       "Status", "Memos", "ChargesDepositsTotal", "TransactionsTotal",
                                       "Summary"};
    std::vector<OptionCheckSpec> out;
    // The captions come from the caller because wording and shortcut letters differ between
    // dialogs, while box numbers, bits and keys stay the same, so one key such as Memos can be
    // asked of groups 5, 6 and 7.
    for (int i = 1; i <= 9; ++i) out.push_back({i, cell, bits[i], true, captions[size_t(i)], "", keys[i]});
    return out;
}

// Each entry gives a dialog's group number, its words as an ICommon cell with its database column,
// and then the boxes and groups with the cell and bit they use. In a box, true after the bit marks
// an inverted one: the box is checked while the bit is 0. The lists run in an order of their own,
// so a box is found by its number and not by its place.
std::vector<OptionDialogSpec> buildTable() {
    // Dialogs 1 and 2 share cells 27, 51 and 71 and use different bits of them. In each of the
    // three cells the bits of both dialogs together add up to 32767, for example 1493 and 31274 in
    // cell 27, so only bit 32768 is left there. Their words are therefore not marked as owned,
    // since clearing them on a save would wipe the other dialog's choices.
    std::vector<OptionDialogSpec> t;

    // ---- 1 income and cash flow
    t.push_back({1, "frmRptIncOptions", "Income & Cash-Flow Options", 301,
                 {{27, 52, "Rpt_Opt_ISBS"}, {51, 53, "Rpt_Opt_ISBS2"}, {71, 54, "Rpt_Opt_ISBS3"}},
                 false, 111, 55, true, "chkRptIncOpt", "cmdRptIncOpt",
                 {"Change &Report Titles...", "O&K", "Cancel", "&Help"},
                 {{1, 27, 4, false, "&Group Names", "", "GroupNames"},
                  {2, 27, 1, false, "Group &Totals", "", "GroupTotals"},
                  {3, 27, 16, false, "Category &Names", "", "CategoryNames"},
                  {4, 51, 1, false, "Category &Subtotals", "", "CategorySubtotals"},
                  {5, 51, 4, true, "&Accounts", "", "Accounts"},
                  {16, 71, 1024, true, "Account Qualifier (&/)", "Print Qualifier in Account Name", "AccountQualifier"},
                  {13, 71, 16, false, "Account Numbers (&#)", "Print Account Number After Account Name", "AccountNumbers"},
                  {6, 51, 2048, true, "Currenc&y Symbols", "Show Currency Symbol on Summary Income Statement", "CurrencySymbols"},
                  {7, 27, 256, false, "&Cents (.00) (1 month)", "", "Cents1"},
                  {8, 51, 8192, false, "Cents (.00) (1&2 month)", "", "Cents12"},
                  {12, 71, 2, true, "Indent Names (12 Month)", "", "IndentNames12"},
                  {9, 51, 16, true, "Commas (&,)", "", "Commas"},
                  {14, 71, 64, false, "Summary Reports", "Print Percentages on Summary Reports", "PercentSummary"},
                  {10, 27, 1024, true, "Analysis Re&ports", "Print Percentages on Analysis Reports", "PercentAnalysis"},
                  {11, 51, 128, true, "C&umulative Subtotals", "", "CumulativeSubtotals"},
                  {15, 71, 256, true, "Sections &from COA", "Print Using Sections from Chart of Accounts", "SectionsFromChart"},
                  {17, 71, 8192, true, "&Variance",
                   "Print Variance on Month-to-Date, Year-to-Date and 12 Month Analysis Reports", "Variance"}},
                 {{"optRptIncOpt", "fraRptIncOpt1", "Print Column", "", "PrintColumn", K::PrintColumn, 27, 64, 0, 0,
                   {{1, "&Budget", "", "CompareBudget"}, {2, "&Last Year", "", "CompareLastYear"},
                    {3, "N&one", "", "CompareNone"}},
                   1, 3, true},
                  {"optRptIncOpt", "fraRptIncOpt2", "Expense as % of", "Show Expense as % of Total Expense or Income",
                   "ExpensePercentOf", K::Bit, 27, 128, 5, 4,
                   {{4, "&Expense", "Show Expense as % of Total Expense", "ExpenseOfExpense"},
                    {5, "&Income", "Show Expense as % of Total Income", "ExpenseOfIncome"}},
                   4, 5, true},
                  {"optRptIncOpt", "fraRptIncOpt3", "Time Period", "", "TimePeriod", K::Bit, 51, 512, 7, 6,
                   {{6, "&Monthly", "", "Monthly"}, {7, "&Quarterly", "", "Quarterly"}}, 6, 7, true}},
                 1, 17, 13, {{"CompareWithLastYear", 51, 64}}});

    // ---- 2 balance sheets
    t.push_back({2, "frmRptBalOptions", "Balance Sheet Options", 302,
                 {{27, 52, "Rpt_Opt_ISBS"}, {51, 53, "Rpt_Opt_ISBS2"}, {71, 54, "Rpt_Opt_ISBS3"}},
                 false, 110, 56, true, "chkRptBalOpt", "cmdRptBalOpt",
                 {"Change &Report Titles...", "O&K", "Cancel", "&Help"},
                 {{1, 27, 8, false, "&Group Names", "", "GroupNames"},
                  {2, 27, 2, false, "Group &Totals", "", "GroupTotals"},
                  {3, 27, 32, false, "Category &Names", "", "CategoryNames"},
                  {4, 51, 2, false, "Category &Subtotals", "", "CategorySubtotals"},
                  {17, 71, 8, false, "S&ymbol Subtotals", "", "SymbolSubtotals"},
                  {5, 51, 8, true, "&Accounts-Same Symbol", "", "Accounts"},
                  {20, 71, 2048, true, "Account Qualifier (&/)", "Print Qualifier in Account Name", "AccountQualifier"},
                  {18, 71, 32, false, "Account Numbers (&#)", "Print Account Number after Account Name", "AccountNumbers"},
                  {6, 51, 4096, true, "Currency Symbols", "Show Currency Symbol on Summary Balance Sheet", "CurrencySymbols"},
                  {7, 27, 512, false, "&Cents (.00) (1 Month)", "", "Cents1"},
                  {8, 51, 16384, false, "Cents (.00) (1&2 Month)", "", "Cents12"},
                  {15, 71, 1, true, "Starting Ba&lance (12 Month)", "", "StartingBalance12"},
                  {16, 71, 4, true, "&Indent Names (12 Month)", "", "IndentNames12"},
                  {9, 51, 32, true, "Commas (&,)", "", "Commas"},
                  {19, 71, 128, false, "Summary Reports", "Print Percentages on Summary Reports", "PercentSummary"},
                  {10, 27, 2048, true, "Analysis Re&ports", "Print Percentages on Analysis Reports", "PercentAnalysis"},
                  {11, 27, 4096, true, "&Difference", "", "Difference"},
                  {12, 27, 8192, false, "N&umber of Shares", "", "NumberOfShares"},
                  {13, 27, 16384, true, "&Working Assets", "", "WorkingAssets"},
                  {21, 71, 512, false, "Sections &from COA", "Print Using Sections from Chart of Accounts", "SectionsFromChart"},
                  {14, 51, 256, false, "&Budgets", "", "Budgets"}},
                 {{"optNWSummary", "fraNW1", "Net Worth on Summary Reports", "", "NetWorthSummary", K::Bit, 71, 4096,
                   1, 2, {{1, "Print D&etail", "", "NetWorthSummaryDetail"}, {2, "Print T&otal", "", "NetWorthSummaryTotal"}},
                   1, 2, true},
                  {"optNWDetail", "fraNW2", "Net Worth on Detail Reports", "", "NetWorthDetail", K::Bit, 51, 1024, 2, 1,
                   {{1, "Print D&etail", "", "NetWorthDetailDetail"}, {2, "Print T&otal", "", "NetWorthDetailTotal"}},
                   1, 2, true},
                  {"optTimePeriod", "fraTimePeriod", "Time Period", "", "TimePeriod", K::Bit, 71, 16384, 2, 1,
                   {{1, "&Monthly", "", "Monthly"}, {2, "&Quarterly", "", "Quarterly"}}, 1, 2, false}},
                 1, 14, 18});

    // ---- 3 tax schedules
    t.push_back({3, "frmRptTaxOptions", "Tax Schedule Options", 303, {{30, 59, "Rpt_Opt_Tax"}}, true, 0, 0, false,
                 "chkRptTaxOpt", "cmdRptTaxOpt", {"O&K", "Cancel", "&Help"},
                 {{1, 30, 4, true, "Ta&x Code Headings", "", "TaxCodeHeadings"},
                  {2, 30, 16, true, "&Accounts", "", "Accounts"},
                  {6, 30, 512, true, "Account Qualifier (&/)", "Print Qualifier in Account Name", "AccountQualifier"},
                  {5, 30, 256, false, "Account Numbers (&#)", "Print Account Number After Account Name", "AccountNumbers"},
                  {3, 30, 8, true, "Tax &Totals", "", "TaxTotals"},
                  {4, 30, 128, true, "&Cents (.00)", "Print Amounts with Cents (.00)", "Cents"}},
                 {{"optRptTaxOpt", "fraRptTaxOpt", "Ca&lculate Using", "", "CalculateUsing", K::LowNumber, 30, 3, 0, 0,
                   {{1, "Actuals &Only", "", "ActualsOnly"}, {2, "Actual&s && Budgets", "", "ActualsAndBudgets"},
                    {3, "Actuals && &Projected", "", "ActualsAndProjected"}, {4, "Budgets O&nly", "", "BudgetsOnly"}},
                   1, 4, true},
                  {"optSchDSort", "fraSchDSort", "Schedule &D Order", "", "ScheduleDOrder", K::Bit, 30, 64, 2, 1,
                   {{1, "Alphab&etical", "", "ScheduleDAlphabetical"}, {2, "Chart o&f Accounts", "", "ScheduleDChart"}},
                   1, 2, true}},
                 1, 4, 5});

    // ---- 4 investments
    t.push_back({4, "frmRptInvOptions", "Investment Report Options", 304,
                 {{37, 60, "Rpt_Opt_Inv"}, {114, 61, "Rpt_Opt_Inv2"}}, true, 0, 0, false, "chkRptInvOpt",
                 "cmdRptInvOpt", {"O&K", "Cancel", "&Help"},
                 {{1, 37, 1, false, "&Unrealized", "", "Unrealized"},
                  {2, 37, 2, false, "Sold &This Year", "", "SoldThisYear"},
                  {3, 37, 4, false, "Sold &Prior Years", "", "SoldPriorYears"},
                  {13, 114, 2, false, "Group Names", "", "GroupNames"},
                  {14, 114, 4, false, "Group Totals", "", "GroupTotals"},
                  {4, 37, 64, true, "Category &Names", "", "CategoryNames"},
                  {5, 37, 128, true, "Category &Subtotals", "", "CategorySubtotals"},
                  {9, 37, 2048, true, "&Gain/Loss Subtotals", "", "GainLossSubtotals"},
                  {10, 37, 4096, true, "Gain/&Loss Totals", "", "GainLossTotals"},
                  {6, 37, 16, true, "S&ymbol Subtotals", "", "SymbolSubtotals"},
                  {7, 37, 32, true, "&Accounts-Same Symbol", "", "AccountsSameSymbol"},
                  {15, 114, 32, true, "Account Qualifier (&/)", "Print Qualifier in Account Name", "AccountQualifier"},
                  {11, 37, 8192, false, "Acc&ount Numbers", "", "AccountNumbers"},
                  {12, 37, 16384, false, "Cents (.&00)", "", "Cents"},
                  {8, 37, 1024, true, "Summary by Typ&e", "", "SummaryByType"},
                  {16, 114, 64, false, "Show Only D&ifferences",
                   "Only Show Accounts With Differences on the 12 Month A/L Info Activity Report", "OnlyDifferences"}},
                 {{"optRptInvOpt", "fraRptInvOpt", "Print Percent", "", "PrintPercent", K::Bit, 37, 8, 2, 1,
                   {{1, "App&reciation", "", "PercentAppreciation"}, {2, "&Change", "", "PercentChange"}}, 1, 2, true},
                  {"optPercentFrom", "fraPercentFrom", "Percent From", "", "PercentFrom", K::PercentFrom, 37, 768, 0, 0,
                   {{1, "Cost &Basis", "", "FromCostBasis"}, {5, "Ta&x Basis", "", "FromTaxBasis"},
                    {2, "Begin o&f Year", "", "FromBeginOfYear"}, {3, "Previous &Month", "", "FromPreviousMonth"},
                    {4, "Previous &Quarter", "", "FromPreviousQuarter"}},
                   1, 4, true},
                  {"optBalsw", "fraBalSw", "Calculate Market Value", "", "MarketValue", K::Bit, 114, 1, 2, 1,
                   {{1, "From Valuation &Date",
                     "Use Price X qty if Valuation Date is the Current Month Otherwise Use Balance ", "FromValuationDate"},
                    {2, "Al&ways use Balance", "Use Monthly Balance Always for Market Value", "AlwaysBalance"}},
                   1, 2, true},
                  {"optSortCombined", "fraSortCombined", "Sort for Combined Portfolio",
                   "Set to Sort for the Combined Portfolio Reports", "SortCombined", K::Bit, 114, 8, 2, 1,
                   {{1, "Chart of Account", "Sort by Chart of Account Sequence", "SortCombinedChart"},
                    {2, "Alphabet&ical", "Sort Group and/or Category Names Alphabetically, if Names or Totals Selected",
                     "SortCombinedAlphabetical"}},
                   0, 0, false}},
                 1, 16, 0});

    // ---- 5 transaction entries
    {
        OptionDialogSpec d{5, "frmRptTransEntryOptions", "Transaction Entry Report Options", 305,
                           {{38, 62, "Rpt_Opt_Trans_Entry"}, {53, 63, "Rpt_Sort_Trans_Entry"}}, true, 0, 0, false,
                           "chkRptTransEntryOpt", "cmdRptTEOpt", {"O&K", "Cancel", "&Help"},
                           transactionChecks(38, {"", "Transaction &Detail", "&For/From", "&Payee/Payor Numbers",
                                                  "&Account Numbers", "Stat&us", "&Memos", "&Charges/Deposits Total",
                                                  "Transactions &Total", "&Summary by Account"}),
                           {}, 1, 10, 0};
        d.checks.push_back({10, 38, 512, true, "&Running Balance", "", "RunningBalance"});
        // Both sort groups name cell 53: the first takes the remainder by 16 and the second the
        // quotient, so their bit fields stay 0 and are not used.
        d.groups.push_back({"optRptTEOpt", "fraRptTEOpt", "&1st Sort", "", "FirstSort", K::SortFirst, 53, 0, 0, 0,
                            sortButtons(false, "&None"), 1, 5, true});
        d.groups.push_back({"optRptTEOpt2", "fraRptTEOpt2", "&2nd Sort", "", "SecondSort", K::SortSecond, 53, 0, 0,
                            0, sortButtons(true, "N&one"), 1, 5, true});
        t.push_back(d);
    }

    // ---- 6 transactions by account (with the trial balances)
    {
        // The trial balance boxes 10 to 15 live in cell 95 and are listed before boxes 1 to 9 of
        // cell 54, so the list is not in number order. Their keys start with Trial, which keeps
        // them apart from the keys of the other boxes.
        OptionDialogSpec d{6, "frmRptTransByAcctOptions", "Trans by Account Report Options", 306,
                           {{54, 66, "Rpt_Opt_Trans_Act"}, {95, 68, "Rpt_Opt_Trial_Bal"}, {115, 67, "Rpt_Sort_Trans_Act"}},
                           true, 0, 0, false, "chkRptTransByActOpt", "cmdRptTBAOpt", {"O&K", "Cancel", "&Help"},
                           {{10, 95, 1, false, "&Group Names", "Group Name on Summary Trial Balance", "TrialGroupNames"},
                            {11, 95, 2, false, "Group &Totals", "Group Totals on Summary Trial Balance", "TrialGroupTotals"},
                            {12, 95, 4, false, "Category &Names", "Category Name on Summary Trial Balance",
                             "TrialCategoryNames"},
                            {13, 95, 8, false, "Category &Subtotals", "Category Subtotals on Summary Trial Balance",
                             "TrialCategorySubtotals"},
                            {14, 95, 16, true, "&Accounts", "Account Detail on Summary Trial Balance", "TrialAccounts"},
                            {15, 95, 32, true, "Accounts with &Zero Amounts",
                             "Accounts with Zero Amounts on Trial Balance Reports", "TrialZeroAccounts"}},
                           {}, 10, 9, 0};
        for (const auto& c : transactionChecks(54, {"", "Transaction &Detail", "&For/From", "&Payee/Payor Numbers",
                                                    "Acc&ount Numbers", "Stat&us", "&Memos",
                                                    "&Charges/Deposits Total", "T&ransactions Total",
                                                    "Summary &by Payee/Payor"}))
            d.checks.push_back(c);
        // The 2 and 1 after the bit are the buttons for a set and a clear bit: with bit 64 of cell
        // 95 clear, the choice is Centered.
        d.groups.push_back({"optClassName", "fraClassName", "Format Class Names", "", "ClassNames", K::Bit, 95, 64, 2,
                            1,
                            {{1, "C&entered", "Center Class Names on Report", "ClassNamesCentered"},
                             {2, "&Left Justified", "Left Justify Class Names on Report", "ClassNamesLeft"}},
                            1, 2, true});
        d.groups.push_back({"optSort1", "fraSort1", "&1st Sort", "", "FirstSort", K::SortFirst, 115, 0, 0, 0,
                            sortButtons(false, nullptr), 1, 5, false});
        d.groups.push_back({"optSort2", "fraSort2", "&2nd Sort", "", "SecondSort", K::SortSecond, 115, 0, 0, 0,
                            sortButtons(true, nullptr), 1, 5, false});
        t.push_back(d);
    }

    // ---- 7 transactions by payee or payor
    t.push_back({7, "frmRptTransByPayeeOptions", "Trans by Payee Report Options", 307, {{39, 65, "Rpt_Opt_Trans_Pay"}},
                 true, 0, 0, false, "chkRptTransByPayOpt", "cmdRptTBPOpt", {"O&K", "Cancel", "&Help"},
                 transactionChecks(39, {"", "Transaction &Detail", "&For/From", "&Payee/Payor Numbers",
                                        "&Account Numbers", "Stat&us", "&Memos", "&Charges/Deposits Total",
                                        "Transactions &Total", "&Summary by Account"}),
                 {}, 1, 9, 0});

    // ---- 8 chart of accounts
    t.push_back({8, "frmRptCOAOptions", "Chart of Accounts Report Options", 308, {{52, 69, "Rpt_Opt_COA"}}, true, 0, 0,
                 false, "chkRptCOAOpt", "cmdRptCoaOpt", {"O&K", "Cancel", "&Help"},
                 {{1, 52, 1, true, "&Group Names", "", "GroupNames"},
                  {2, 52, 2, true, "Category &Names", "", "CategoryNames"},
                  {3, 52, 4, true, "&Account Numbers", "", "AccountNumbers"},
                  {4, 52, 8, true, "&Tax Codes", "", "TaxCodes"},
                  {5, 52, 16, true, "Tax &Schedules", "", "TaxSchedules"},
                  {6, 52, 32, false, "S&ections", "", "Sections"},
                  {10, 52, 512, false, "&Format", "Print Format Type", "FormatType"},
                  {7, 52, 64, true, "Act &Code", "Print Column for Act Code", "MasterActCode"},
                  {8, 52, 128, true, "&Master ", "Print Column for Master COA", "MasterColumn"},
                  {9, 52, 256, false, "Show Only &Differences", "Print Only Lines with Differences", "OnlyDifferences"}},
                 {}, 1, 10, 0});

    // ---- 10 return on investment: bit 1 is direct, every other bit means "off"; each box sets or clears only its
    // own bit, so the bits no box stands for (16384, 32768) keep what the word held
    t.push_back({10, "frmRptROIOptions", "Return on Investment Report Options", 313,
                 {{103, 82, "Rpt_Opt_ROI"}}, false, 104, 83, true, "chkRptROIOpt", "cmdRptROIOpt",
                 {"Change &Indexes...", "O&K", "Cancel", "&Help", "&Blended Indexes...", "Retrieve Inde&xes"},
                 {{1, 103, 1, false, "&Cents (.00)", "Print Cents for Amounts on All Reports Except Detail Report",
                   "Cents"},
                  {5, 103, 16, true, "&Month Amounts", "Print Month Amounts on Performance Summary Reports",
                   "MonthAmounts"},
                  {6, 103, 32, true, "&Qtr-to-Date Amounts", "Print Qtr-to-Date Amounts on Performance Summary Reports",
                   "QuarterToDateAmounts"},
                  {7, 103, 64, true, "C&umulative Amounts", "Print Cumulative Amounts on Performance Summary Reports",
                   "CumulativeAmounts"},
                  {8, 103, 128, true, "&Time Period", "Print Time Period  on Performance Summary Reports", "TimePeriod"},
                  {9, 103, 256, true, "Return &on Investment",
                   "Print Return on Investment on Performance Summary Reports", "ReturnOnInvestment"},
                  {14, 103, 8192, true, "Returns with &Zero ($0) Amounts", "", "ZeroAmountReturns"},
                  {12, 103, 2048, true, "Mo&nthly %", "Print Monthly % on Growth & Return vs. Indexes Report",
                   "MonthlyPercent"},
                  {13, 103, 4096, true, "Quarter&ly %", "Print Quarterly % on Growth & Return vs. Indexes Report",
                   "QuarterlyPercent"},
                  {10, 103, 512, true, "Compounded Rate of &Return %",
                   "Print Compounded Rate of Return % on vs. Index Reports", "CompoundedReturn"},
                  {2, 103, 2, true, "Risk &Analysis", "Print Risk Analysis for More than 6 Months on vs. Index Reports",
                   "RiskAnalysis"},
                  {3, 103, 4, true, "Standard &Deviation", "Print Standard Deviation on vs. Index Reports",
                   "StandardDeviation"},
                  {4, 103, 8, true, "&Sharpe Ratio", "Print Sharpe Ratio  on vs. Index Reports", "SharpeRatio"},
                  {11, 103, 1024, true, "Distribution of Annual R&eturns",
                   "Print Distribution of Returns for More than 6 Months on vs. Index Reports", "AnnualReturns"}},
                 {}, 1, 11, 0});
    // Tips match the command captions of the entry just added by position, six for six here, so a
    // command moved or inserted needs its tip moved with it. This must follow the push_back
    // directly, as back() means the last entry.
    t.back().commandTips = {"Select Indexes on vs. Index Reports", "", "", "", "Setup Blended Indexes",
                            "Retrieve Latest ZIV Indexes"};
    // ---- 11 asset allocation
    // The Retrieve button and its tip name the securities reference database by what it holds, as every other box
    // and window of the program names it (securities/ReferenceFiles.cpp).
    t.push_back({11, "frmRptAllocOptions", "Strandel Report Options", 313,
                 {{118, 79, "Rpt_Opt_Alloc"}, {119, 80, "Rpt_Opt_Alloc2"}}, true, 120, 81, true, "chkRptAllocOpt",
                 "cmdRptAllocOpt", {"O&K", "Cancel", "&Help", "&Edit Securities...", "Retrie&ve Securities Reference..."},
                 {{1, 119, 2, false, "Group Names", "", "GroupNames"},
                  {2, 119, 4, false, "Group Totals", "", "GroupTotals"},
                  {4, 118, 64, true, "Category &Names", "", "CategoryNames"},
                  {5, 118, 128, true, "Category &Subtotals", "", "CategorySubtotals"},
                  {6, 118, 16, true, "S&ymbol Subtotals", "", "SymbolSubtotals"},
                  {7, 118, 32, true, "&Accounts-Same Symbol", "", "AccountsSameSymbol"},
                  {8, 119, 32, true, "Account Qualifier (&/)", "Print qualifier in account name", "AccountQualifier"},
                  {9, 118, 8192, false, "Acc&ount Numbers", "", "AccountNumbers"},
                  {10, 118, 16384, false, "Cents (.&00)", "Print amounts in cents.", "Cents"},
                  {3, 118, 2048, true, "&Percentage Bars", "Print bar for percentages", "PercentageBars"},
                  {11, 118, 1024, true, "&Indexes", "Print index on reports", "Indexes"}},
                 {{"optCashFlowPeriod", "fraCashFlowPeriod", "Cash Flow Periods", "", "CashFlowPeriods",
                   K::CashFlowPeriods, 119, 64, 0, 0,
                   {{1, "&1 - Month/Qtr/Year", "", "CashFlowMonthQtrYear"}, {2, "&2 - Months", "", "CashFlowMonths"},
                    {3, "&3 - Quarters", "", "CashFlowQuarters"}, {4, "&4 - Years", "", "CashFlowYears"}},
                   1, 4, false},
                  {"optPrintPercent", "fraPrintPercent", "Print Percent", "", "PrintPercent", K::Bit, 118, 8, 2, 1,
                   {{1, "App&reciation", "", "PercentAppreciation"}, {2, "&Change", "", "PercentChange"}}, 1, 2, true},
                  {"optPercentFrom", "fraPercentFrom", "Percent From", "", "PercentFrom", K::AllocPercentFrom, 118, 768, 0,
                   0,
                   {{1, "Cost &Basis", "", "FromCostBasis"}, {5, "Ta&x Basis", "", "FromTaxBasis"},
                    {2, "Begin o&f Year", "", "FromBeginOfYear"}, {3, "Previous &Month", "", "FromPreviousMonth"},
                    {4, "Previous &Quarter", "", "FromPreviousQuarter"}},
                   1, 4, true},
                  {"optBalsw", "fraBalSw", "Calculate Market Value", "", "MarketValue", K::Bit, 119, 1, 2, 1,
                   {{1, "From Valuation &Date",
                     "Use price X qty if valuation date is the current month otherwise use balance ", "FromValuationDate"},
                    {2, "Al&ways use Balance", "Use monthly balance always for market value", "AlwaysBalance"}},
                   1, 2, true}},
                 1, 11, 0});
    t.back().commandTips = {"", "", "", "Edit list of user securities with symbols and other industry data",
                            "Download latest version of the securities reference database"};

    return t;
}

const std::vector<OptionDialogSpec>& table() {
    // Built on the first call and unchanged afterwards. OptionDialogOf hands out pointers into
    // this vector, so adding or removing entries later could leave them dangling.
    static const std::vector<OptionDialogSpec> t = buildTable();
    return t;
}

// Both sides are taken as unsigned 16-bit, so that the top bit, 32768, which makes a stored word
// negative, can be tested like the rest.
bool bitOf(const OptionCells& cells, int cell, int bit) {
    return (static_cast<uint16_t>(cells[size_t(cell)]) & static_cast<uint16_t>(bit)) != 0;
}

// Sets or clears the given bit and leaves the other bits of the cell alone, which dialogs 1 and 2
// depend on. The work is done unsigned and cast back, so setting 32768 yields a negative stored
// word.
void putBit(OptionCells& cells, int cell, int bit, bool on) {
    auto w = static_cast<uint16_t>(cells[size_t(cell)]);
    w = on ? static_cast<uint16_t>(w | bit) : static_cast<uint16_t>(w & ~static_cast<uint16_t>(bit));
    cells[size_t(cell)] = static_cast<int16_t>(w);
}

// One key of a sort word, 1..5; a part outside 0..4 is None. Division as the stored word is signed.
int sortKey(int16_t word, bool second) {
    // Word 35 is 3 + 16 * 2: the remainder 3 gives key 4, Amount, and the quotient 2 gives key 3,
    // Date. A word of -1 has remainder -1 and quotient 0, so both keys come out as None.
    const int part = second ? word / 16 : word % 16;
    return part >= 0 && part <= 4 ? part + 1 : 1;
}

// Answers the number of the chosen button, which may differ from its place in the list. Bit,
// LowNumber and the sort kinds read the cell named in the table; the other kinds have their cells
// fixed here, so a changed cell in the table would not move them. Each test must match what
// encodeGroup writes.
int decodeGroup(const OptionGroupSpec& g, const OptionCells& cells) {
    switch (g.kind) {
    case K::Bit: return bitOf(cells, g.cell, g.bit) ? g.setIndex : g.clearIndex;
    case K::PrintColumn:
        // None wins: while bit 64 of cell 27 is set, the other bit does not matter.
        if (bitOf(cells, 27, 64)) return 3;
        return bitOf(cells, 51, 64) ? 2 : 1;
    // The two lowest bits hold 0 to 3, shown as buttons 1 to 4; a word of 6 gives 6 & 3 = 2 and so
    // button 3.
    case K::LowNumber: return (cells[size_t(g.cell)] & 3) + 1;
    case K::PercentFrom:
        // Both bits must be tested before either alone, or Previous Quarter would read as Previous
        // Month. The tax basis bit in cell 114 counts when neither of them is set, and with all
        // three clear the choice is Cost Basis.
        if (bitOf(cells, 37, 256) && bitOf(cells, 37, 512)) return 4;
        if (bitOf(cells, 37, 512)) return 3;
        if (bitOf(cells, 37, 256)) return 2;
        if (bitOf(cells, 114, 16)) return 5;
        return 1;
    case K::SortFirst: return sortKey(cells[size_t(g.cell)], false);
    case K::SortSecond: return sortKey(cells[size_t(g.cell)], true);
    case K::AllocPercentFrom:
        if (bitOf(cells, 118, 256) && bitOf(cells, 118, 512)) return 4;
        if (bitOf(cells, 118, 512)) return 3;
        if (bitOf(cells, 118, 256)) return 2;
        if (bitOf(cells, 119, 16)) return 5;
        return 1;
    case K::CashFlowPeriods:
        // Bit 64 is not looked at: without the other three the answer is 1 whether it is set or
        // not, so a word of 0 also reads as Month/Qtr/Year. With several of the three set, the
        // lowest wins.
        if (bitOf(cells, 119, 128)) return 2;
        if (bitOf(cells, 119, 256)) return 3;
        if (bitOf(cells, 119, 512)) return 4;
        return 1;
    }
    return g.buttons.empty() ? 0 : g.buttons.front().index;
}

// Writes one choice so that decodeGroup reads it back. EncodeOptionWords calls it for one group
// after another, and groups and boxes can share a cell, so a case must keep the choices the others
// hold there.
void encodeGroup(const OptionGroupSpec& g, int choice, OptionCells& cells) {
    switch (g.kind) {
    case K::Bit: putBit(cells, g.cell, g.bit, choice == g.setIndex); break;
    case K::PrintColumn:
        putBit(cells, 27, 64, choice == 3);
        // Choice 3 sets both bits and choice 2 just this one. The named bit CompareWithLastYear
        // reads this bit alone and is therefore on for None as well, unlike the button key
        // CompareLastYear.
        putBit(cells, 51, 64, choice != 1);
        break;
    case K::LowNumber:
        // Replaces the two lowest bits and keeps the rest, where the tax dialog's boxes live: a
        // word of 252 with choice 3 becomes 252 + 2 = 254.
        cells[size_t(g.cell)] = static_cast<int16_t>((cells[size_t(g.cell)] & ~3) | ((choice - 1) & 3));
        break;
    case K::PercentFrom:
        // Choices 2, 3 and 4 are stored as 256, 512 and 768. Choice 5 clears both bits and sets
        // the one in cell 114, since decodeGroup looks at that one last.
        putBit(cells, 37, 256, choice == 2 || choice == 4);
        putBit(cells, 37, 512, choice == 3 || choice == 4);
        putBit(cells, 114, 16, choice == 5);
        break;
    case K::SortFirst:
    case K::SortSecond: {
        // The two keys of one word are written together by the first group; the second only adds its part.
        const int key = std::clamp(choice, 1, 5) - 1;
        // The word is read before it is overwritten, so the group not being set keeps its key.
        // With 35 stored and Date, button 3, chosen as first sort, the result is 2 + 16 * 2 = 34.
        // A stored part outside 0 to 4 is written back as 0, and a choice below 1 or above 5 is
        // taken as 1 or 5.
        const int16_t w = cells[size_t(g.cell)];
        const int first = g.kind == K::SortFirst ? key : sortKey(w, false) - 1;
        const int second = g.kind == K::SortSecond ? key : sortKey(w, true) - 1;
        cells[size_t(g.cell)] = static_cast<int16_t>(first + 16 * second);
        break;
    }
    case K::AllocPercentFrom:
        putBit(cells, 118, 256, choice == 2 || choice == 4);
        putBit(cells, 118, 512, choice == 3 || choice == 4);
        putBit(cells, 119, 16, choice == 5);
        break;
    case K::CashFlowPeriods:
        putBit(cells, 119, 64, choice == 1);
        putBit(cells, 119, 128, choice == 2);
        putBit(cells, 119, 256, choice == 3);
        putBit(cells, 119, 512, choice == 4);
        break;
    }
}

int choiceIndexIn(const OptionDialogSpec& d, std::string_view groupKey) {
    for (size_t i = 0; i < d.groups.size(); ++i)
        if (groupKey == d.groups[i].key) return int(i);
    return -1;
}

}  // namespace

// Null for a number that is not in the table, such as 9, so callers must test the answer.
const OptionDialogSpec* OptionDialogOf(int group) {
    for (const auto& d : table())
        if (d.group == group) return &d;
    return nullptr;
}

const OptionCheckSpec* FindOptionCheck(const OptionDialogSpec& dialog, int index) {
    for (const auto& c : dialog.checks)
        if (c.index == index) return &c;
    return nullptr;
}

// Turns the words into what the dialog shows, without changing them. The choices follow the order
// of dialog.groups, and EncodeOptionWords relies on the same order.
OptionValues DecodeOptionWords(const OptionDialogSpec& dialog, const OptionCells& cells) {
    OptionValues v;
    int top = 0;
    // The checks are indexed by box number, so the vector has one entry more than the highest
    // number; dialog 1, with boxes up to 17, gets 18. Entry 0 and numbers without a box stay
    // false.
    for (const auto& c : dialog.checks) top = std::max(top, c.index);
    v.checks.assign(size_t(top) + 1, false);
    // Differing from inverted means checked: Accounts of dialog 1 is bit 4 of cell 51, inverted,
    // so a clear bit shows it checked and a set bit unchecked.
    for (const auto& c : dialog.checks) v.checks[size_t(c.index)] = bitOf(cells, c.cell, c.bit) != c.inverted;
    for (const auto& g : dialog.groups) v.choices.push_back(decodeGroup(g, cells));
    if (dialog.percentCell > 0) {
        const int p = cells[size_t(dialog.percentCell)];
        v.percent = p < 0 || p > 9 ? 1 : p;
    }
    return v;
}

void EncodeOptionWords(const OptionDialogSpec& dialog, const OptionValues& values, OptionCells& cells) {
    // Must come before the boxes and groups are written. Where a dialog owns its words, this drops
    // bits no control stands for; where it does not, as in dialogs 1, 2 and 10, those bits keep
    // their value.
    if (dialog.ownsWords)
        for (const auto& w : dialog.words) cells[size_t(w.cell)] = 0;
    for (const auto& c : dialog.checks) {
        // A box missing from the values counts as unchecked, which for an inverted box means that
        // its bit gets set.
        const bool checked = size_t(c.index) < values.checks.size() && values.checks[size_t(c.index)];
        putBit(cells, c.cell, c.bit, checked != c.inverted);
    }
    for (size_t i = 0; i < dialog.groups.size() && i < values.choices.size(); ++i)
        encodeGroup(dialog.groups[i], values.choices[i], cells);
    if (dialog.percentCell > 0) cells[size_t(dialog.percentCell)] = static_cast<int16_t>(values.percent);
}

// Gives each cell a group uses with the mask of its bits there, and must be kept in step with
// encodeGroup. The mask 768 is 256 + 512, and 0xFFF0 is everything above the four low bits that
// hold the first sort key.
std::vector<std::pair<int, int>> OptionGroupBits(const OptionGroupSpec& g) {
    switch (g.kind) {
    case K::Bit: return {{g.cell, g.bit}};
    case K::PrintColumn: return {{27, 64}, {51, 64}};
    case K::LowNumber: return {{g.cell, 3}};
    case K::PercentFrom: return {{37, 768}, {114, 16}};
    case K::SortFirst: return {{g.cell, 15}};
    case K::SortSecond: return {{g.cell, 0xFFF0}};
    case K::AllocPercentFrom: return {{118, 768}, {119, 16}};
    case K::CashFlowPeriods: return {{119, 64 | 128 | 256 | 512}};
    }
    return {};
}

// Looks the key up among boxes, then buttons, then named bits, and answers for the first match.
// For a box the answer is whether it is checked, so callers need not know which bits are inverted.
// An unknown group or key reads as off, so a misspelt key goes unnoticed; the key of a whole group
// is not searched here and belongs to ReportOptionChoice.
bool IsReportOptionOn(const OptionCells& cells, int group, std::string_view key) {
    const OptionDialogSpec* d = OptionDialogOf(group);
    if (d == nullptr) return false;
    for (const auto& c : d->checks)
        if (key == c.key) return bitOf(cells, c.cell, c.bit) != c.inverted;
    // A button may have no key; the null test must come first, because comparing a string_view
    // with a null character pointer is undefined.
    for (const auto& g : d->groups)
        for (const auto& b : g.buttons)
            if (b.key != nullptr && key == b.key) return decodeGroup(g, cells) == b.index;
    for (const auto& n : d->namedBits)
        if (key == n.key) return bitOf(cells, n.cell, n.bit);
    return false;
}

// Asks the words now in GLOBAL.ICommon, so ReadReportOptionWords must have loaded them for the
// current entity first.
bool IsReportOptionOn(int group, std::string_view key) { return IsReportOptionOn(GLOBAL.ICommon, group, key); }

// Button numbers start at 1, so 0 is free to mean an unknown group or key. For group 3 and
// CalculateUsing, low bits of 2 in cell 30 give 3, the choice of actuals and projected.
int ReportOptionChoice(const OptionCells& cells, int group, std::string_view groupKey) {
    const OptionDialogSpec* d = OptionDialogOf(group);
    if (d == nullptr) return 0;
    const int i = choiceIndexIn(*d, groupKey);
    return i < 0 ? 0 : decodeGroup(d->groups[size_t(i)], cells);
}

int ReportOptionChoice(int group, std::string_view groupKey) {
    return ReportOptionChoice(GLOBAL.ICommon, group, groupKey);
}

// 0 is a valid answer and means no decimals; -1 or 10 becomes 1.
int PercentDecimalPlaces(int n) { return n < 0 || n > 9 ? 1 : n; }

int ReportPercentDecimals(const OptionCells& cells, int group) {
    const OptionDialogSpec* d = OptionDialogOf(group);
    // A group without a percent setting gives 0, while a stored number out of range gives 1.
    if (d == nullptr || d->percentCell == 0) return 0;
    return PercentDecimalPlaces(cells[size_t(d->percentCell)]);
}

int ReportPercentDecimals(int group) { return ReportPercentDecimals(GLOBAL.ICommon, group); }

// Fills the cells in GLOBAL.ICommon from the current entity's columns, and does nothing for an
// unknown group. Dialogs 1 and 2 use the same columns 52 to 54, so loading either one brings in
// the bits of both.
void ReadReportOptionWords(int group) {
    const OptionDialogSpec* d = OptionDialogOf(group);
    if (d == nullptr) return;
    const auto entity = static_cast<int16_t>(GLOBAL.IEntityNo);
    for (const auto& w : d->words) db::entity::GetEntityOption(entity, w.column, GLOBAL.ICommon[size_t(w.cell)]);
    if (d->percentCell > 0) {
        // A reference into the common area, so the corrected number replaces the one read there;
        // the database column is not changed.
        int16_t& p = GLOBAL.ICommon[size_t(d->percentCell)];
        db::entity::GetEntityOption(entity, d->percentColumn, p);
        p = int16_t(PercentDecimalPlaces(p));
    }
}

bool MayChangeReportOptions(int group) {
    const OptionDialogSpec* d = OptionDialogOf(group);
    return d != nullptr && !users::IsFunctionDenied(users::CurrentUserChangeColumn(), d->right);
}

// False means that the group is unknown or the user may not change it, and then nothing has been
// touched. True does not promise that the database took the words, since a failed write also ends
// here with true.
bool SaveReportOptionWords(int group, const OptionValues& values) {
    if (!MayChangeReportOptions(group)) return false;
    const OptionDialogSpec& d = *OptionDialogOf(group);
    // The common area is changed before the write, so the query functions answer with the new
    // options even when saving fails. Words not owned by the dialog must already hold the entity's
    // values, as their other bits are kept and written back with them.
    EncodeOptionWords(d, values, GLOBAL.ICommon);
    // One statement: the dialog's words are written together or, when it fails, none of them.
    std::vector<std::pair<int, int16_t>> words;
    for (const auto& w : d.words) words.emplace_back(w.column, GLOBAL.ICommon[size_t(w.cell)]);
    if (d.percentCell > 0) words.emplace_back(d.percentColumn, GLOBAL.ICommon[size_t(d.percentCell)]);
    // A connection lost and told by an earlier command: the write gives up without its box, so OK says here that
    // nothing was kept (books that may only be read were told once for the whole program, and stay quiet).
    const bool lossToldBefore = platform::ConnectionLossTold();
    // The write stands first in the condition so that it runs in either case. The earlier loss was
    // noted before it, because a loss first met by this write would otherwise count as told before
    // and bring up this box too.
    if (!db::entity::SetEntityOptions(static_cast<int16_t>(GLOBAL.IEntityNo), words) && lossToldBefore) {
        platform::MessageBoxRequest box;
        box.text = QStringLiteral("None of these options was saved: the connection to the books' server is lost.");
        box.title = GLOBAL.sTitle;
        box.icon = platform::MB_ICONEXCLAMATION;
        platform::ui().messageBox(box);
    }
    return true;
}

}  // namespace output
