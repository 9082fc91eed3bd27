#pragma once
// Format types of accounts and chart headings (Format_Type, 0..59; 0 = no format): what kind of holding or
// obligation an account is. The type decides which extra fields an account uses and under which captions, how the
// investment, allocation and return reports treat it, whether a holding is sold, and its asset class.
//
// Field layouts: each type has a layout of 13 positions; each position names one of 138 field labels. A label is a
// two-letter field code followed by the caption (from its third character on); the first code letter names the
// field of the current account shown at that position. In the stored layout text, the character at position k has
// the Windows-1252 code 35 + label index.
//
// Arrays follow the suite's convention: element i of a std::vector is array element i.
#include <QString>
#include <array>
#include <vector>

namespace app {

inline constexpr int kFmtTypeCount = 60;     // types 0..59
inline constexpr int kFmtLabelCount = 138;   // labels 0..137
inline constexpr int kFmtLayoutPositions = 13;

// ---- names and captions
void FillFmtTypeNames(std::vector<QString>& names);  // sized 0..59; name 0 is empty
// "(none)" for 0, "Bank Accounts (2)" for 1..59, "Format # (60)" for any other number.
QString FmtTypeCaptionFrom(const std::vector<QString>& names, int type);
QString FmtTypeCaption(int type);
int FmtTypeOfCaption(const QString& caption, const std::vector<QString>& names);  // exact match; 0 when none
QString FmtTypeCaptionList(const std::vector<QString>& names, const QString& separator);
// Reads the currency symbol once, writes the 138 labels and the 60 layouts, then the 60 names.
void FillFmtFieldTables(std::vector<QString>& sFmtFieldLabels, std::vector<QString>& sFmtLayouts,
                        std::vector<QString>& names);
// The label index at a position 1..13 of a stored layout text (its Windows-1252 code minus 35).
int FmtLayoutLabelIndex(const QString& layout, int position);
// The 13 label indexes of a type's layout (positions 1..13 in elements 0..12).
std::array<int, kFmtLayoutPositions> FmtLayoutIndexes(int type);
// The caption a label shows: the label from its third character on.
QString FmtLabelCaption(const QString& label);
// The name under which the investment reports group an account.
QString InvestmentTypeName(int type);

// ---- asset class and account code
QString FmtAssetClass(int type);  // "Undefined" outside 0..59
bool IsEquityFmt(int type);
bool IsFixedIncomeFmt(int type);
// The representative account code; any other number shows "Undefined format" and its Str$ text and gives 2,701.
long FmtTypeAccountCode(int type);

// ---- sold and unsold
int SoldToActiveFmt(int type);
int ActiveToSoldFmt(int type);
double BondScaledValue(double value, int type);  // value / 10 for the bond types 8 and 45
int CountSecOrBrokerCashFmts();                  // 17

// ---- predicates
bool IsCashAccountFmt(int type);
bool IsCashFmt(int type);
bool IsBrokerCashFmt(int type);
bool IsLifeInsOrPersPropFmt(int type);
bool IsStocksFmt(int type);
bool IsBondsFmt(int type);
bool IsOptionsFmt(int type);
bool IsFuturesFmt(int type);
bool IsMarketableInvFmt(int type);
bool IsLongTermInvFmt(int type);
bool IsEmpStockOptionFmt(int type);
bool IsIraSecFmt(int type);
bool IsIraFmt(int type);
bool IsEquityFundFmt(int type);
bool IsFixedIncFundFmt(int type);
bool IsUnsoldFundFmt(int type);
bool IsMutualFundsFmt(int type);
bool IsPrivEquityFmvFmt(int type);
bool IsPrivEquityFmt(int type);
bool IsNonIraSecurityFmt(int type);
bool IsSecurityFmt(int type);
bool IsSecurityOrEsoFmt(int type);
bool IsSoldSecNonIraFmt(int type);
bool IsSoldSecurityFmt(int type);
bool IsSoldFmt(int type);
bool IsNonIraSecurityAnyFmt(int type);
bool IsSecurityOrEsoAnyFmt(int type);
bool IsSecOrBrokerCashFmt(int type);
bool IsOtherInvUnsoldFmt(int type);
bool IsOtherInvFmt(int type);
bool IsInvestmentFmt(int type);
bool IsMarketValuedNonIraFmt(int type);
bool IsMarketValuedFmt(int type);
bool HasCostBasisFmt(int type);
bool FmtTypeFalse(int type);

}  // namespace app
