#pragma once
// Tax codes (Tax_Code of every chart entry: the form and line of the tax reports), the rule of which codes an
// account of each class may take, the code groups other reports single out, the sign rule and period amounts of
// the tax reports, the holding term of capital gains, and, about transactions, the status choice, the payee name
// of a transaction and the memo-pointer check.
//
// A tax-code entry is "" or: class digit ("0" no tax effect, "1" income, "2" expense, "3" balance sheet, "4" income
// or expense), the four-character form, then the line's name (the name functions give at most 25 characters).
// Arrays follow the suite's convention: element i of a std::vector is array element i.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {
class RecordSet;
}

namespace app {

inline constexpr int kTaxCodeCount = 129;  // codes 0..128

// ---- the tax code table
void FillTaxCodeTable(std::vector<QString>& sTaxCodes);  // sized 0..128
QString TaxCodeForm(int code, const std::vector<QString>& table);         // characters 2-5; "" for an empty entry
QString TaxCodeName(int code, const std::vector<QString>& table);         // characters 6-30; "" for an empty entry
QString TaxCodeNameAndForm(int code, const std::vector<QString>& table);  // name padded to 26, then the form
int TaxCodeOfName(const QString& name, const std::vector<QString>& table);  // exact match; 0 when none
// The names of the codes an account of that class (0..4) may take, in code order, joined by TAB; "" when none
// or for another class. An entry with a class digit other than 0..4 is reported in a box and left out.
QString TaxNamesForClass(int accountClass, const std::vector<QString>& table);

bool IsCapGainTax(int code);    // 10, 13, 14, 15
bool IsDividendTax(int code);   // 95, 96, 97
bool IsInterestTax(int code);   // 88, 89, 91..94
bool IsMgmtExpTax(int code);    // 75

// ---- tax report helpers
// Negates periods 1..12 of both series when an income-type class-4 code sits on an expense account, or an
// expense-type class-4 code on an income account.
void NormalizeTaxSign(int code, long accountCode, std::vector<double>& a, std::vector<double>& b);
void TaxPeriodAmounts(int code, int formatType, const std::vector<double>& a, const std::vector<double>& b,
                      int period, double& amount, double& rest);

// ---- capital gains
// Holding term: 0 no sale, 1 short, 2 long, 3 mid.
inline constexpr int kTermNone = 0, kTermShort = 1, kTermLong = 2, kTermMid = 3;
// The term of a gain from the purchase and sale date words, with both dates as day numbers (1 January 1980 = 1)
// and short date texts ("Jan  1 99"; seven blanks for no date). Tax code 128 is always long term; its sale date
// is filled all the same.
void CapGainHoldingTerm(int16_t purchaseWord, int16_t saleWord, int& term, long& purchaseDay, long& saleDay,
                        QString& purchaseText, QString& saleText, int taxCode);
QString HoldingTermName(int term);   // "Short", "Long", "Mid"; other numbers their Str$ text
int HoldingTermSortOrder(int term);  // short 1, mid 2, long 3

// ---- transactions
// Status letters: a status n (0..15) has the letter at position n + 1.
inline const QString kStatusLetters = QStringLiteral("XVC*O*T*R*E*P*F*");
// Lets the user choose a transaction status. choice 1..8 is the item; position is the place of its letter in the
// status letters. Returns 1 when chosen (both updated and the position saved for the entity), 0 when cancelled.
int SelectTransStatus(int& choice, int& position, int top, int left);
// Fills the current payee for a transaction's payee number (negative: a memo payee of that year).
void GetTrnPayName(long payeeNo, int year, platform::RecordSet* recordSet, int flag);
// 0 for pointer 0; for p > 0 (p < 0) array P (N) at |p|: -1 (the array grows by 50) when |p| is at or past its
// upper bound, else the element when 1 or more, else 0.
long IDisMemPtrUsed(long pointer, std::vector<long>& positive, std::vector<long>& negative);

// ---- services of other modules these routines call
// The program's option box (app::ShowOptionBox), the link's starting value.
int ProgramOptionBox(const std::vector<QString>& captions, const std::vector<int16_t>& keyPositions, int count,
                     int& selected, int& width, int& top, int& left, bool enabled);
// Connected by the program at start-up and by tests; a call through a link that is not connected raises run-time
// error 91. The option box starts connected to the program's own.
struct Links {
    // The option box: captions 0 (title) .. count, access-key positions, count, selected (in/out), width, top and
    // left (in/out), enabled. Returns the chosen item 1..count, 0 when cancelled.
    std::function<int(const std::vector<QString>& captions, const std::vector<int16_t>& keyPositions, int count,
                      int& selected, int& width, int& top, int& left, bool enabled)>
        showOptionBox = ProgramOptionBox;
    // Saves one numeric column of an entity's row.
    std::function<void(int entityNo, int column, long value)> setEntityOption;
    // Reads a payee into the current payee globals.
    std::function<void(long payeeNo, platform::RecordSet* recordSet, int flag)> readPayee;
    // The name of a memo payee for a year.
    std::function<QString(long payeeNo, int year, platform::RecordSet* recordSet, int flag)> memoPayeeName;
};
Links& links();
// The starting links: the program's option box only. The books' connections (the Entity module, the payee and
// memo-payee readers) are made by chart/TaxCodeLinks.h, which start-up installs.
Links DefaultLinks();

}  // namespace app
