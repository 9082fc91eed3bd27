#pragma once
// Payee look-up and payee sets: a typed payee (name, and the "For" text that tells two payees of one name apart)
// becomes a payee of the current entity, by number or by the beginning of name and For; the payee list with its
// set and type filters; the payee set range of settings words 47 and 48 (47 = 0: no set filter). The display order
// lPayIdx is ascending by upper-cased name, then For, in character-code order; the search compares the same way.
// Settings word 68 plays word 67's part for the payee list cache; word 84 names one payee to re-read.
#include <QString>
#include <functional>
#include <vector>

namespace pickers {

// Payee types (PayeePayor): 0 memo payee, 1 payee, 2 payor, 3 both.
QString PayeeTypeName(int type);   // "Payee/Payor", "Payee", "Payor"
QString PayeeTypeLabel(int type);  // "Memo:", "Payee", "Payor", "Payee/Payor"
QString PayForLabel(int type);     // "For", "From" for payors
long MaxPayeeNo();

// ---- sets
QString PayeeSetText();           // "Set# 5 thru 9", "" without a set filter
QString PayeeSetButtonCaption();  // "&Use Payee/Payor Set# 5 thru 9..." or "&Use Payee/Payor Set Number..."
bool PassesPayeeSetFilter(int setNo);
bool PassesPayeeTypeFilter(int payeeType, int wanted);
// The two-field box "Use Set Number": it fills the texts and gives false on Cancel.
using PayeeSetBox = std::function<bool(QString& fromText, QString& toText)>;
void SetPayeeSetBox(PayeeSetBox box);
// Asks for a set range until it is valid or cancelled: From 0 clears the filter, To below From becomes From.
// (The range box checks its own two numbers; no window has a set-number field of its own to check, so there is no
// separate check of one.)
void AskPayeeSetRange(int& from, int& to);
void NoPayeesFoundBox(int payeeType);

// ---- cache and look-up
struct PayeeListRow {
    QString nameAndFor;  // "NAME/FOR"
    QString name, forText;
    int number = 0;
    int type = 0;
    int setNo = 0;
};
void EnsurePayeeListCache();
const PayeeListRow* CachedPayeeRow(long payNo);
void ReloadPayeeIndex();
void MarkPayeeListStale();
// Word 68 := 3 when it is 0 or 3 (the next list reads only rows without a set number and the payee of word 84),
// else 1.
void MarkPayeeListGrown();
int LastPayeeSearchAmbiguity();
// The search text is the name, or the name, "/" and the For. Types: 0 any, 1 payees (payors avoided), 2 payors.
void FindPayeeByName(const QString& text, long& position, int payeeType);
// Modes as for accounts: -1 silent, 1 a new payee's name, 0 "not found". The payee's display position.
long ResolvePayeeText(QString& name, QString& forText, int payeeType, int& mode);
// The payee a report run takes in each step for the payee the user chose, in the current entity: the payee of that
// number when the name is a payee number of the index; else the payee whose whole name and whole For are the
// texts (capitals and small letters alike, blanks at either end aside; a name given as "NAME/FOR" with no For is
// split there), never one whose name only begins with the name. When the For is empty and no payee of that name has
// an empty For, the payee of that whole name with whatever For, as the search takes it. Silent; the display
// position (the payee made current), below 1 when the entity has none. A name that several payees of the kind share
// (no For given) is asked about: the payee list opens on them, and Cancel gives kPayeeNotChosen.
inline constexpr long kPayeeNotChosen = -32768;
long FindPayeeWhole(const QString& name, const QString& forText, int payeeType);
void StepPayee(int& step, int keepStep, long& position, int payeeType);

// ---- the payee list window: the chosen payee number, 0 Cancel, -1 Use Set #, -3 Refresh.
struct PayeeListRequest {
    QString caption;
    std::vector<PayeeListRow> rows;
    long startRow = 0;
    int result = 0;
};
using PayeeListShow = std::function<void(PayeeListRequest&)>;
void SetPayeeListWindow(PayeeListShow window);
QString PayeeListCaption(int payeeType);  // "Select Payee - Set# 5 thru 9"
long SelectPayeeList(long& position, int payeeType, const QString& typedName, const QString& typedFor);

}  // namespace pickers
