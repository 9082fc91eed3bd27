#pragma once
// The valuation rules of a holding and the texts of the investment report lines: market value with its mark, the
// base of the percent columns, years held and the annualised return, the holding term, and the amount, unit price
// and percent texts. Amounts are in cents.
#include <QString>
#include <cstdint>

#include "engines/investments/InvestmentRun.h"

namespace investments {

// The symbol of a description: the text before the first "," or NUL, right-trimmed, in capitals.
QString SymbolBeforeComma(const QString& text);
// A format type of a security or of a broker's cash: the accounts whose symbol (SymbolBeforeComma of the
// description) the symbol reports match.
bool IsSecurityOrBrokerCash(int formatType);
// The account name as the reports show it: without its qualifier (from the first "/") unless it is shown, trimmed.
QString AccountNameForReport(const QString& name, bool showQualifier);
// The right-trimmed text with a final ":" replaced by a blank.
QString BlankTrailingColon(const QString& text);

struct HoldingValue {
    double value = 0;  // cents
    int mark = kMarkNone;
    int32_t saleDay = 0;
};
// The market value of the account at the valuation date of the run, and its mark.
HoldingValue ValueHolding(const Run& r, const CachedAccount& a);

// A holding acquired after the valuation day is not held yet, and the reports of holdings leave it out. One that
// holds a balance in the valuation month all the same contradicts its acquisition date: the run's notice names it.
void NameLaterAcquisition(const Run& r, const CachedAccount& a, int32_t acquiredDay);
// A holding whose line shows its holding period (the date acquired, the holding term, the annualised return) and
// whose acquisition date reads as none (NULL, an empty text, the books' empty date on or before 1900, a date outside
// the years a date of the books can hold) shows them blank: the run's notice names it. Broker cash has no period.
void NameMissingAcquisition(const Run& r, const CachedAccount& a);

struct HoldingBase {
    double base = 0;  // cents
    double quantity = 0, price = 0, income = 0;
};
// The base of the percent column, and the quantity, price (dollars) and income (cents) of the holding.
HoldingBase HoldingBasis(const Run& r, const CachedAccount& a, double value);

// An amount text: with cents "##,###,###,###.00" and the amount kept; without, whole dollars (halves away from
// zero, under 50 cents 0), and the rounded amount kept, so that sums add what the lines show.
QString AmountText(double cents, bool withCents, double& kept);
// The amount AmountText keeps, without its text.
double RoundedAmount(double cents, bool withCents);
// A unit price: two decimals; an amount of eight or more characters with all its decimals and thousands
// separators; ".00" for nothing.
QString UnitPriceText(double cents);
// A market price as the two-row reports show it under the quantity: every decimal it has, and at least two, as the
// one-row reports show prices ("26.90", "11.8125", "1,234.00").
QString MarketPriceText(double price);
// part / whole as "###,###.0%"; ".0%" when the whole shows as zero.
QString PercentOfText(double part, double whole);
QString MarkText(int mark);
QString TermText(int term);
// Years from the start of the percent column's period to the end day.
double YearsHeld(const Run& r, int32_t acquiredDay, int32_t endDay);
// The annualised return of value against base over the years: "#,###.0" and "%", "    .0%" for a ratio of 0 or
// less, " ***.*%" beyond 999.99 %, six blanks when value, base or years shows as zero. The weights are the value
// and value x kept rate / 10,000 (0 when nothing is shown).
QString AnnualisedReturnText(double value, double base, double years, bool withCents, double& weight1,
                             double& weight2);
// The quantity text of a holding: bonds (types 8 and 45) in whole units of 1,000, others up to four decimals.
QString HoldingQuantityText(double quantity, int fmt);

}  // namespace investments
