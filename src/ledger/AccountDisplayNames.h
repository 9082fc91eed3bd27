#pragma once
// ledger: account names as the lists and reports show them, with the account number in parentheses, and the
// reverse: the name without its number or its qualifier.
#include <QString>

namespace ledger {

// "(1234)"; the sign of a negative number is dropped with the leading blank ("(5)" for -5).
QString ActNoInParens(long accountNo);
// With the flag set: the right-trimmed name, a blank and ActNoInParens; else the right-trimmed name.
QString ActNameWithNo(const QString& name, long accountNo, bool withNumber);
// The payee text of a transfer, a transaction without payee between two balance-sheet accounts, on the lines of one
// of them: "Transfer from " (money came in: the listed account's debit) or "Transfer to " (it went out) and
// ActNameWithNo of the other account.
QString TransferText(bool intoListed, const QString& otherName, long otherNo, bool withNumber);
// With the flag set and a "/" in the name: the part before the first "/"; else the name.
QString StripActQualifier(const QString& name, bool strip);
// The text without a trailing "(digits)": "Cash (1234)" -> "Cash", "(5)" -> "", "Cash (12a)" unchanged, "12)" too.
QString StripActNoSuffix(const QString& text);

}  // namespace ledger
