#pragma once
// Numeric helpers shared by the report engines, option dialogs and start-up: rounding of amounts (whole cents,
// halves away from zero), the bit words of the report options, growth and risk arithmetic, reading typed numbers,
// the texts of amounts, quantities and rates in report lines, and two index sorts.
//
// Arrays follow the suite's convention: element i of a std::vector is array element i (1-based arrays leave
// element 0 unused).
#include <QString>
#include <cstdint>
#include <vector>

namespace app {

// ---- rounding and comparing
// x rounded to a multiple of 10^n, halves away from zero, on the decimal text of x (see platform/NumberFormat.h):
// n = -2 rounds to cents of a dollar amount, n = 2 to hundreds.
double RoundTo(double x, int16_t n);
// Whole number by the first decimal only: 2.45 gives 2, 2.5 gives 3, -2.5 gives -3.
double RoundToWhole(double x);
bool IsZeroAmt(double x);  // |x| < 0.5: an amount in cents that shows as zero
int32_t StepToward(int32_t from, int32_t to);
int16_t MinInt(int16_t a, int16_t b);
int16_t MaxInt(int16_t a, int16_t b);
int32_t MaxLong(int32_t a, int32_t b);

// ---- bit words (16-bit option words; masks are non-zero)
int16_t BitTest(int16_t word, int16_t mask);  // 1 when every bit of the mask is set
int16_t BitSet(int16_t word, int16_t mask);
int16_t BitClear(int16_t word, int16_t mask);  // clears the mask only when all its bits are set
int16_t ToggleZeroOne(int16_t value);
bool FlagToBool(int16_t value);
int16_t FlagToOne(int16_t value);
int16_t BitNone(int16_t value);

// ---- growth and statistics
double CompoundPct(double percent, double periods);
double AnnualizePct(double percent, double periods);
// Exp(Log(x) / n); 0 when x is not above 0 or n is 0. An overflow shows the Abort/Retry/Ignore box; Retry computes
// again, Abort and Ignore give 0.
double NthRoot(double x, double n);
double MeanOf(const std::vector<double>& values, int16_t count);     // elements 1..count
double StdDevPop(const std::vector<double>& values, int16_t count);  // population standard deviation

// ---- reading typed values
// A typed amount or rate: one "%" and one "$" dropped, "(x)" read as -x, thousands separators accepted. A text
// that does not read as a number shows "Invalid number" and gives 0; one whose leading number is 0 gives 0 quietly.
double ParseTypedNumber(const QString& text);
bool ParseTrueFalse(const QString& text, bool defaultValue);

// ---- number texts (regional separators)
QString CentsToMoneyText(double cents);                 // "##,###,###,###.00": 50 cents gives ".50"
QString RJustMoney(double cents, int16_t width);        // right-justified in width + 3
QString RJustCents(double cents, int16_t width);        // "###############.00", right-justified in width + 3
QString RJustInt(int16_t n, int16_t width);             // Str$ of n, right-justified in width
QString RJustLong(int32_t n, int32_t width);
QString RJustLongCommas(int32_t n, int32_t width);      // "#,###", right-justified in width
QString PercentText(int16_t a, int16_t b);              // a / b as "##0%" ("50%", "0%"); "" when b is 0
void FormatAllDecimals(double x, QString& text);        // "#,###.#########" without a final "."; "0" for nothing
QString FormatAllDecimals(double x);
QString QuantityText(double quantity, int16_t formatType);  // bonds (types 8, 45) in units of 1,000
void FixedWidthNumber(double value, QString& text, int16_t decimals);
void InsertThousandsCommas(QString& text);

// ---- index sorts: reorder index(1..count) so that keys(index(i)) ascend; the keys never move
void SortStrIndex(const std::vector<QString>& keys, std::vector<int32_t>& index, int32_t count);
void SortNumIndex(const std::vector<int32_t>& keys, std::vector<int16_t>& index, int32_t count);

}  // namespace app
