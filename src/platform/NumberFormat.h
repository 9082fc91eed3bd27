#pragma once
// Number texts as the suite's code has always produced them: pattern formatting ("#,##0.00", "0%", sections for
// negatives and zero), the standard number-to-text conversions (Str$ with its leading blank, CStr), Val, the regional
// conversion of typed numbers, and the two rounding rules.
//
// Rounding rule for doubles: a double is first written with 15 significant digits (the digits the suite has always
// shown for it), and that decimal text is rounded; the binary value is never rounded directly. So 2.675, which is
// stored as 2.67499999999999982..., rounds to 2.68 at two decimals, as a user reading "2.675" expects. Every
// rounding here (Format, RoundHalfAway, RoundHalfEven, FixedText) follows this rule.
//
// Separators: Format and the regional conversion take the thousands separator, decimal point and currency symbol
// from NumberSettings (the regional settings; "," "." "$" unless set). Every other text here (Str$, CStr, Val,
// FixedText, RoundTripText) is in the C locale, for SQL statements and files.
#include <QString>
#include <cstdint>
#include <optional>

class QVariant;

namespace platform {

struct NumberSettings {
    QChar thousands = QLatin1Char(',');
    QChar decimal = QLatin1Char('.');
    QString currency = QStringLiteral("$");
};

// The regional settings in effect (start-up may set them from the locale or WIN.INI).
const NumberSettings& numberSettings();
void setNumberSettings(const NumberSettings& settings);

// Format(value, pattern): "0" required digit, "#" optional digit, "." decimal point (kept even with no decimals
// after it: Format(5, "#.##") is "5."), "," between digits groups thousands, "," just before the point or the end of
// the digits divides by 1,000, "%" multiplies by 100, "\x" and "..." are literal, any other character is shown as is.
// Up to three sections "positive;negative;zero": the negative section shows no minus sign of its own, an empty or
// missing section falls back to the first (with a minus sign for negatives). The section is chosen by the sign of
// the value itself, so -0.004 with "0.00" gives "-0.00", as the suite's runtime did. An empty pattern gives the
// general number format (CStr with the regional decimal point). A pattern with "@" or "&" and no digit placeholder
// formats the value's general text as text (FormatText). Named formats: "General Number", "Currency", "Fixed",
// "Standard", "Percent".
QString Format(double value, const QString& pattern);
QString Format(double value, const QString& pattern, const NumberSettings& settings);
// Text patterns: "@" a character or a blank, "&" a character or nothing, filled from the right ("!" fills from the
// left); "<" lower case, ">" upper case; other characters are literal.
QString FormatText(const QString& text, const QString& pattern);

// CStr of a double: up to 15 significant digits, no trailing zeros, exponent form ("1E+15", "1E-05") outside
// 1E-04 .. 1E+15. C locale. CStr(0.5) = "0.5", CStr(-2) = "-2".
QString CStrNum(double value);
// Str$: CStr with a blank in front of a value that is not negative and no zero before the point:
// Str(7) = " 7", Str(0.5) = " .5", Str(-0.5) = "-.5".
QString StrNum(double value);
// Shortest text that reads back as exactly the same double (C locale), for files that must round-trip.
QString RoundTripText(double value);
// |value| rounded half away from zero to the given decimals, written in full in the C locale with exactly that
// many decimals ("1234.57", "-0.50"); no thousands separators.
QString FixedText(double value, int decimals);

// Val: the leading number of a text. Blanks, TABs and LFs are skipped wherever they stand; "&H" hexadecimal and
// "&O" octal (up to 4 digits' worth reads as a signed 16-bit number, up to 8 as signed 32-bit); otherwise an
// optional sign, digits, one ".", an exponent E/D; the first character that cannot continue the number ends it.
// Always "." as decimal point. "abc" gives 0, "12abc" 12, "1,234" 1, " 1 2" 12, "&HFFFF" -1.
double Val(const QString& text);

// The one reading of a number text as the books, the files and SQL statements hold it (C locale), used wherever a
// stored value is asked whether it is a number: blanks around it are ignored; one optional sign in front; digits
// with at most one "." (".5" and "5." read); thousands separators "," only between groups of three digits before
// the point ("1,234.5", not "1,23" nor "12,3456"); an optional exponent E or e with its own sign and digits
// ("1E-05"). Empty (not a number) for an empty or blank text, a lone sign or point, "inf" and "nan", hexadecimal,
// a currency symbol, "%", parentheses, a sign after the digits, an inner blank, any other character, and a value
// too large for a double. Typed entries with regional separators go through ParseRegionalNumber instead.
std::optional<double> ParseNumberText(const QString& text);
bool IsNumberText(const QString& text);  // ParseNumberText gives a number
// A field's value as a number: a number, a Boolean (true is 1) or a character type as it is; a text (or any other
// value, by its text) through ParseNumberText; empty for NULL and for a text that is not a number.
std::optional<double> NumberOfValue(const QVariant& value);
// Whether the value is held as a number (or a bool), not as a text.
bool IsNumberValueType(const QVariant& value);

// The regional conversion of a typed number (CDbl of a text): blanks around, a sign before or after, the currency
// symbol, parentheses for a negative amount, thousands separators in the whole part, the regional decimal point,
// an exponent, "&H"/"&O". Empty when the text is not a number.
std::optional<double> ParseRegionalNumber(const QString& text);
std::optional<double> ParseRegionalNumber(const QString& text, const NumberSettings& settings);

// Fix: drop the fraction (toward zero). Sgn: -1, 0 or 1.
double Fix(double value);
int Sgn(double value);
// Rounded to a multiple of 10^-decimals (decimals may be negative: -2 rounds to hundreds), halves away from zero:
// the rule for amounts.
double RoundHalfAway(double value, int decimals);
// The same with halves to the even digit: the runtime's Round, CInt and CLng.
double RoundHalfEven(double value, int decimals = 0);
// The whole-number division "a \ b": both operands rounded to whole numbers (halves to even), then divided with
// the fraction dropped. b must not round to 0.
int64_t IntDivide(double a, double b);

}  // namespace platform
