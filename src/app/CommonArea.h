#pragma once
// The common area: every program-wide variable of Orbisk, in one place, under the names the suite's code uses.
// One thread uses it and nothing locks it. Tests reset it with ResetCommonArea().
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "app/RunScopeState.h"
#include "db/DBConnection.h"
#include "report/ReportState.h"

inline constexpr int kCommonCells = 151;  // ICommon(0..150)
inline constexpr int kFileCodes = 76;     // sFileSpec(0..75)

struct CommonArea {
    // --- program identity (start-up step 1)
    QString sTitle = QStringLiteral("Orbisk");  // program title: window captions and box titles
    QString sVersion;                           // program version text
    QString sSuiteName = QStringLiteral("Quexal");

    // --- settings words and the file table
    std::array<int16_t, kCommonCells> ICommon{};
    std::array<QString, kFileCodes> sFileSpec{};
    std::array<int16_t, kFileCodes> IFileSpecDir{};

    // --- run scope and calendar
    int IEntityNo = 1;              // current entity; every table-module statement filters on it
    int IYear = 0;                  // current data year
    QString sCalendar;              // 12 month abbreviations in fiscal order + the 4-digit year of the first
    QString sMonthNames;            // 12 fields of 12 characters, full month names in fiscal order
    std::array<int, 13> IMonthDays{};     // days of fiscal months 1..12 (February always 28)
    std::array<int, 13> IMonthDaysCum{};  // running sums, element 0 = 0
    int IPeriod = 0;                // "as of" month 1..12; 0 = starting balances
    int IFromMonth = 0;
    int IToMonth = 0;
    QString sEntityOrFamilyName;
    QString sAcctQual;              // account qualifier expression, without leading "/"
    QString sQualTableName;         // the qualifier table sAcctQual came from ("" for a typed qualifier)
    QString sLastInvalidQualifier;  // the expression last reported as an invalid qualifier
    int IReportMenu = 0;
    int JPGM = 0;
    int JTITLE = 0;
    QString sToday;                 // today as the 9-character short date text
    int ITodayMonth = 1;
    RunScopeState RunScope;         // position of the report run (FamCurr)

    // --- current account and payee records (read by the table modules)
    QString sActName;
    QString sPayName;
    QString sPayFor;
    // CurrentAccountRecord: the caller sets lActNo, IActMode (1 record, 2 budgets and payment, 3 balances, 4 all)
    // and the period range; sActName holds the name blank-padded to 255 characters; amounts are cents.
    long lActNo = 0;
    long lActCode = 0;
    int IActFmt = 0;
    QString sActDesc;
    int bActCashFlow = 0;
    std::array<long, 4> lActCheckNo{};
    std::array<int16_t, 4> IActDate{};   // packed date words: 1 valuation, 2 acquired, 3 sold
    std::array<double, 13> dActBud{};    // balance-sheet accounts: 0..5 tax basis, proceeds, price, qty, form, cost
    std::array<double, 13> dActBal{};
    double dActPayment = 0;
    int IActMode = 1;
    int IActFirstMth = 0;
    int IActLastMth = 0;
    long lTransActNo = 0;           // account or payee the transaction reports start from

    // --- report engines and the legacy program chain
    int IProgramNo = 0;             // number of the running report engine (1..5)
    int16_t IChainState = 0;        // 1 run from a chain entry, 0 interactive, -1 chain to be offered for abandoning
    int16_t IChainMatch = 0;        // 1 when the last chain entry belonged to the running engine
    int16_t IChainSwitch = 0;       // -1 when the last chain entry changed JPGM
    // CurrentPayeeRecord (sPayName, sPayFor above): the payee read last; lPayNo is set by the caller, negative for
    // a memo payee. IPayReadAE is an input: non-zero asks the read for the automatic-entry lines 0..99 as well.
    int32_t lPayNo = 0;
    int16_t Ipayee = 0;       // PayeePayor: 1 payee, 2 payor, 3 both
    int16_t Ipaymd = 0;       // 1: the automatic entry is a multiple distribution (line 0 = lJournal)
    int16_t Ipayfreq = 0;     // How_Often
    int16_t Ipaycyl = 0;      // How_OftenNo
    int16_t IPayDueDate = 0;  // packed date word, 0 for none
    int16_t IPaySetNo = 0;
    int16_t Ipaystd = 0;      // a read sets 0
    int16_t Ipayuse = 0;      // a read sets -1
    int16_t ae1st = 0;
    int16_t IPayReadAE = 0;
    std::array<int16_t, 100> IPayAEAction{};
    std::array<int32_t, 100> lPayAEAct{};
    std::array<double, 100> dPayAEAmt{};  // cents, the stored dollars times 100 without rounding
    std::array<QString, 100> sPayAEMemo{};
    // Payees with an address: element 0 of lAdrAddressNo = the count, elements 1..n Address_No and Pay_No.
    std::vector<int32_t> lAdrAddressNo;
    std::vector<int32_t> lAdrPayNo;
    // ChartIndex: the chart-of-accounts index of the current entity by position (element 0 from the header row,
    // lCOAIdxCode(0) = the count). The arrays only grow: elements above the count may hold an earlier entity's.
    std::vector<int32_t> lCOAIdxCode;
    std::vector<int16_t> ICOAIdxType;
    std::vector<int32_t> lCOAIdxRec;
    std::vector<int16_t> ICOAIdxTax;
    std::vector<int16_t> ICOAIdxPass;
    // Display orders: element 0 = the count, 1..n the account / payee numbers.
    std::vector<int32_t> lActIdx;
    std::vector<int32_t> lPayIdx;
    // The entity whose indexes these are (loaded by a report run's step or the selection window), 0 for none: kept
    // beside them, so that a fresh common area, which holds no index, makes the next run load them.
    int IIndexEntityNo = 0;

    // --- miscellaneous globals
    QString sCurrencySymbol = QStringLiteral("$");
    QString sFootNote;
    QString sEsc;
    QString sChain;
    int ITerms = 2;                 // 2 "Credit"/"Debit", 1 "Charge"/"Deposit"
    QString sRegisterCaptionLine;   // a register caption line kept by the suite's register; empty here
    long lJournal = 1;
    int IOutputDevice = 1;
    int16_t bDataChanged = 0;
    bool bSQLMode = false;          // start-up sets True, nothing clears it
    bool FocusCueOn = false;        // start-up sets True, nothing clears it

    // --- the current entity's values that only the entity read fills (the option cells live in ICommon)
    int16_t ILastTransCat = 0;         // Last_Trans_Cat
    int16_t ILastEvalDate = 0;         // Last_Eval_Date as a packed date word
    int16_t ITransEntryStatus = 0;     // Rpt_Trans_Entry_Status
    std::array<double, 11> dUserAmt{};  // User_Amt0..10

    // --- start-up
    QString sQxSqlIni;              // connection settings file named by the qxsqlini switch ("" = default)
    QString sCmdUser;               // user name from the command line
    QString sCmdPassword;           // password from the command line (decoded; never logged or shown)
    bool bSoftwareUpdateReminder = true;
    int iExitCode = 0;

    // --- the database connection and the module state of db
    db::ConnectionState SQL;

    // --- programs started by the program, and the stopwatch
    std::array<int64_t, 2> ToolProcessId{};  // process ids: 0 the calculator, 1 the text editor; 0 = not started
    int64_t StopwatchStartMs = 0;            // monotonic clock at StartStopwatch (milliseconds)

    // --- the report framework: the report grid and its module state
    report::ReportModuleState Rpt;
};

extern CommonArea GLOBAL;

// Everything back to the state before start-up (tests).
void ResetCommonArea();
