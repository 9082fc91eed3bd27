#pragma once
// The settings words of the common area (ICommon) by name: the cells a report run and its engines read. A cell
// that holds an Entity column keeps the column's name in its comment; the option words themselves are read by
// name through the option-word table (output/ReportOptionWords.h), never by bit.
namespace app {

enum SettingsWord : int {
    kWordUnrealizedGainAccount = 44,  // the entity's unrealized gain account, set by the run
    kWordFirstPayeeSet = 47,          // first and last payee set number of the report (0 = no limit)
    kWordLastPayeeSet = 48,
    kWordTransEntrySort = 53,         // Rpt_Sort_Trans_Entry
    kWordIncomeTitles = 55,           // Rpt_Opt_IS_Titles: the chosen title list of the income statements
    kWordBalanceTitles = 56,          // Rpt_Opt_BS_Titles: that of the balance sheets
    kWordDateRangeStart = 80,         // packed date; non-zero: the transaction reports keep to the date range
    kWordDateRangeEnd = 81,
    kWordTrialBalanceOptions = 95,    // Rpt_Opt_Trial_Bal
    kWordPeriodStartMonth = 99,       // the remembered month-and-year range
    kWordPeriodStartYear = 100,
    kWordPeriodEndMonth = 101,
    kWordPeriodEndYear = 102,
    kWordReturnPercentDecimals = 104,  // Rpt_Opt_ROIPercentNo
    kWordFirstYear = 105,             // the remembered range of years
    kWordLastYear = 106,
    kWordOverYearsMonth = 107,        // the remembered month over years: month, first year, last year
    kWordOverYearsFirstYear = 108,
    kWordOverYearsLastYear = 109,
    kWordTransByAccountSort = 115,    // Rpt_Sort_Trans_Act
    kWordAllocationPercentDecimals = 120,  // Rpt_Opt_AllocPercentNo
};

}  // namespace app
