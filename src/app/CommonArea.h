#pragma once
// The common area: every program-wide variable of Orbisk, in one place, under the names the suite's code uses.
// One thread uses it and nothing locks it. Tests reset it with ResetCommonArea().
#include <QString>
#include <array>
#include <cstdint>

#include "app/RunScopeState.h"
#include "db/DBConnection.h"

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
    QString sAcctQual;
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
    long lActNo = 0;                // current account number
    long lPayNo = 0;                // current payee number (negative: a memo payee)
    long lTransActNo = 0;           // account or payee the transaction reports start from
    double dActPayment = 0;         // the current account's payment amount (cents)
    std::array<QString, 100> sPayAEMemo{};  // memo of each automatic-entry line of the current payee

    // --- report engines and the legacy program chain
    int IProgramNo = 0;             // number of the running report engine (1..5)
    int16_t IChainState = 0;        // 1 run from a chain entry, 0 interactive, -1 chain to be offered for abandoning
    int16_t IChainMatch = 0;        // 1 when the last chain entry belonged to the running engine
    int16_t IChainSwitch = 0;       // -1 when the last chain entry changed JPGM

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

    // --- the database connection and the module state of SubSQLbas
    SubSQLbas::SubSQLbasState SQL;

    // --- programs started by the program, and the stopwatch
    std::array<int64_t, 2> ToolProcessId{};  // process ids: 0 the calculator, 1 the text editor; 0 = not started
    int64_t StopwatchStartMs = 0;            // monotonic clock at StartStopwatch (milliseconds)
};

extern CommonArea GLOBAL;

// Everything back to the state before start-up (tests).
void ResetCommonArea();
