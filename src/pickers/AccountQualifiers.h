#pragma once
// Account qualifiers: the text after the first "/" of an account name (CASH/A has the qualifier A). The current
// qualifier expression (GLOBAL.sAcctQual, Exclude in settings word 45) limits reports, lists and look-ups; a list
// "A;B" makes a report run once per qualifier. This module holds the one matching rule, the qualifier state and
// the texts that show it.
//
// Expression: parts separated by ";" or "+/", tried left to right; any part may pass. A part without "/" is a
// prefix pattern on the qualifier, a part with "/" a prefix pattern on the whole name, a part ending in "/" a
// pattern on the whole name of an account without qualifier. Wildcards ? * # [list] [!list] [a-c], compared in
// upper case.
#include <QString>

namespace pickers {

// Tests GLOBAL.sActName against GLOBAL.sAcctQual. A passing account leaves flag as the caller set it, a failing
// one sets it to 0; with Exclude the outcome is inverted (0 becomes 1, anything else 0). An empty expression
// leaves the flag alone. A malformed pattern fails its part and is reported once per expression text.
void MatchCurrentAccountQualifier(int& flag);
// MatchCurrentAccountQualifier with flag 1 for this name; GLOBAL.sActName is restored.
bool AccountNamePassesQualifier(const QString& name);
// The text after the first "/", trimmed; "" without "/".
QString AccountNameQualifier(const QString& name);
// The same with trailing blanks cut only.
void GetQualifierOfName(const QString& name, QString& qualifier);

// ---- state
void SetQualifierTableName(const QString& name);  // "" also clears the saved list
QString GetQualifierTableName();
void SaveQualifierList(const QString& text);
QString GetQualifierList();
bool HasQualifierList(const QString& text);
// Takes the next qualifier of a list: first gets the item before the first ";", rest the text after it, more
// whether another item follows. Empty (or blank) items are passed over, so "A;B;" gives A, then B and no third
// pass: an empty qualifier takes every account, and a list ending in ";" would add the whole chart to a report
// asked for two qualifiers. A leading "/" of an item is dropped, as the dialogs drop it from a typed entry.
void TakeFirstQualifier(QString& rest, QString& first, bool& more);
void SetLastQualifierPass(bool last);
bool IsLastQualifierPass();

// True while the Account Qualifier dialog is shown (the account list then offers no qualifier command).
bool IsQualifierDialogShown();
void SetQualifierDialogShown(bool shown);

// ---- texts
// "/A", " CASH/A", "MAIN" (the table's name), "/" prefixes as the heading shows them, with " (Exclude)".
QString QualifierHeadingText(const QString& text);
QString CurrentQualifierHeading();
QString QualifierOrTableText();
QString QualifierOrTableHeading();
// "Account &Qualifier...", or "Account &Qualifier /A (Exclude)..." with "&" of the heading doubled.
QString QualifierButtonCaption();

}  // namespace pickers
