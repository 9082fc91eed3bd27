#pragma once
// The column titles of a transaction register for an account, chosen by the kind of account and by the "Terms"
// setting (GLOBAL.ITerms: 2 Credit/Debit, 1 Charge/Deposit). They travel as one caption line of 79 characters:
//   1-9 number column heading, 10-18 and 19-27 the two amount headings, 28-36 memo heading (capitals);
//   37-40 and 41-44 short words of the amounts; 45-46 their letters; 47 the memo letter; 48-54 number title;
//   55 blank; 56-63 and 64-71 titles of the amounts; 72-75 and 76-79 their lower-case words.
// The Terms setting itself is read and written by ReadTermsSetting / WriteTermsSetting.
#include <QString>
#include <array>

#include "app/TermsSetting.h"

namespace app {

inline constexpr int kRegisterCaptionLength = 79;
// Captions 1..9 cut from a caption line (element 0 unused).
using RegisterCaptions = std::array<QString, 10>;

// The caption line of an account code.
void RegisterCaptionLine(long accountCode, QString& line);
// 1 and 2 the short words, 3 and 6 the plural headings, 4 and 5, 7 and 8 the titles, 9 the number title.
void SplitRegisterCaptions(const QString& line, RegisterCaptions& captions);
// Overwrites the headings, short words, letters, titles and lower-case words with the credit and debit forms.
void ApplyCreditDebitCaptions(QString& line);
// The text of the number field: the number from 1 up, caption 4 for 0, caption 1 for -2, "" for -1, and -n - 2
// below -2.
QString CheckNumberText(long checkNumber, const RegisterCaptions& captions);
void ChargeDepositWords(QString& first, QString& second);    // "Credit"/"Debit" or "Charge"/"Deposit"
void ChargeDepositAbbrevs(QString& first, QString& second);  // "Dr."/"Cr." or "Chg"/"Dep"
// From GLOBAL.sRegisterCaptionLine.
QString StoredNumberTitle();
QString StoredDepositWord();
QString StoredChargeWord();

}  // namespace app
