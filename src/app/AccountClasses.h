#pragma once
// Account classes, journals and report sections: the fixed rules of the class-coded chart of accounts. An account's
// code says by its range whether it is an asset (0-9,999), a liability (10,000-12,999), equity (13,000-19,999),
// income (20,000-29,999) or an expense (30,000-39,999); finer ranges mark the accounts of each journal. Every report
// engine, account list and table reader decides class, sign and grouping through these functions.
//
// Everything here is pure except the section captions, which are read once per run from QX.INI.
#include <QString>
#include <array>
#include <cstddef>
#include <iterator>

namespace app {

// ---- account-code predicates
bool IsAssetAcct(long code);          // 0..9,999 (negative codes are not assets)
bool IsWorkingAssetAcct(long code);   // below 600, negative codes included
bool IsLiabEquityAcct(long code);     // 10,000..19,999
bool IsEquityAcct(long code);         // 13,000..13,999 only
bool IsBalanceSheetAcct(long code);   // 0..19,999
bool IsIncomeStmtAcct(long code);     // above 19,999
bool IsIncomeAcct(long code);         // 20,000..29,999
bool IsExpenseAcct(long code);        // above 29,999
bool IsCreditNormalAcct(long code);   // 10,000..29,999: balances stored with the opposite sign
bool IsUnrealGainAcctCode(long code); // 10,000, or 13,000..13,999

// Journal membership (journal numbers 1..10 of JournalName).
bool IsCheckingJnlCode(long code);    // 102..105; 2,504
bool IsSavingsJnlCode(long code);     // 120..130; 2,506..2,510
bool IsCreditCardJnlCode(long code);  // 10,101..10,105; 10,140; 12,501
bool IsCashOnHandJnlCode(long code);  // 101; 2,502
bool IsGeneralJnlCode(long code);     // 195..197; 2,595..2,597
bool IsReceivableJnlCode(long code);  // 180; 2,515
bool IsPayableJnlCode(long code);     // 10,110; 12,502; 12,510
bool IsEscrowJnlCode(long code);      // 170
bool IsRetirementJnlCode(long code);  // 400..406; 410; 412; 414; 416..424; 490..495
bool IsBankJnlCode(long code);        // 102..130 or 2,504..2,510
bool IsTransferClrCode(long code);    // 190, 199, 2,590, 2,599
bool IsCode20250To20259(long code);

// ---- classes and chart levels
int AcctClassOf(long code);     // 0 asset .. 4 expense; code \ 10,000, plus 1 above 12,999
int AcctCodeRange(long code);   // code \ 10,000
int ChartCodeLevel(long code);  // 1 class heading, 2 multiple of 100, 3 other
// "Asset" .. "Expense"; any other number "Invalid Class" and its Str$ text ("Invalid Class 5").
QString AccountClassName(int accountClass);

// ---- journals
inline constexpr int kJournalCount = 13;
QString JournalName(int journal);  // "" outside 1..13
// "All " + name, then " Accounts" unless the name already ends in " Accounts".
QString AllJnlAccountsCaption(int journal);

// ---- report sections of the income and cash-flow statements
inline constexpr int kSectionCount = 14;  // codes 0..13
// Module state: the captions in use and whether they were read; filled by the first SectionCaption call and kept
// until the program ends.
extern std::array<QString, kSectionCount> sSectionCaptions;
extern bool bSectionCaptionsLoaded;

QString SectionName(int code);     // the built-in name; other codes their Str$ text (" 14", "-1")
// The caption in use: QX.INI [Section] "Section<n>", else the built-in name. A code outside 0..13 gives its
// built-in form (the number text); the statement builders check codes with IsValidSection first.
QString SectionCaption(int code);
QString SectionLabel(int code);    // the same as SectionCaption
void LoadSectionCaptions();
bool IsValidSection(int code);     // 0..13
bool IsIncomeSection(int code);    // 10 "Income" and 12 "Distributions from Income"
int SectionCodeOfCaption(const QString& caption);  // exact match, first code; 0 when none
QString SectionCaptionList();      // captions 0..13 joined by TAB

// ---- chart index
// The first position 1..count (count = lCOAIdxCode[0]) whose type is 4 (account) and whose record number is the
// account; 0 when none. Works on the loaded chart-index arrays; positions beyond an array's end are not read.
template <class Codes, class Types, class Records>
long FindChartIndexAccount(long accountNo, const Codes& lCOAIdxCode, const Types& ICOAIdxType,
                           const Records& lCOAIdxRec) {
    if (std::size(lCOAIdxCode) == 0) return 0;
    const long count = static_cast<long>(lCOAIdxCode[0]);
    for (long i = 1; i <= count; ++i) {
        const auto pos = static_cast<std::size_t>(i);
        if (pos >= std::size(ICOAIdxType) || pos >= std::size(lCOAIdxRec)) break;
        if (ICOAIdxType[pos] == 4 && static_cast<long>(lCOAIdxRec[pos]) == accountNo) return i;
    }
    return 0;
}

// ---- packed legacy records
// The Windows-1252 code of the character at position (from 1) divided by 16 / modulo 16. A position outside the
// text raises run-time error 5.
int HighNibbleAt(const QString& text, int position);
int LowNibbleAt(const QString& text, int position);
// The Windows-1252 code of a character (the legacy records' "ANSI" code); '?' (63) for a character it lacks.
int AnsiCode(QChar character);
// The character of a Windows-1252 code 0..255.
QChar AnsiChar(int code);

}  // namespace app
