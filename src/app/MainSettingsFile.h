#pragma once
// The suite's main settings file QXWIN.INI (Windows folder), the program's QX.INI (program folder) and the values
// the Windows profile files WIN.INI and SYSTEM.INI gave. Every call opens, reads or writes and closes its file.
#include <QString>
#include <cstdint>

namespace app::settings {

QString SuiteIniName();  // "QXWIN.INI"
QString SuiteIniPath();  // the Windows folder's QXWIN.INI
QString QxIniPath();     // the program folder's QX.INI

// QXWIN.INI. Values are at most 255 characters with trailing blanks removed; "" when missing or empty.
QString ReadSuiteIni(const QString& section, const QString& key);
// The value, or the default when it is empty.
QString ReadSuiteIniDefault(const QString& section, const QString& key, const QString& defaultValue);
// The default when the value is empty, else its leading number rounded to a 32-bit integer ("0" gives 0).
int32_t ReadSuiteIniLong(const QString& section, const QString& key, int32_t defaultValue);
// The default when the value is empty, else True when its leading number is above 0 ("TRUE" is False).
bool ReadSuiteIniBool(const QString& section, const QString& key, bool defaultValue);
// 1 when written, 0 when the file could not be written.
int16_t WriteSuiteIni(const QString& section, const QString& key, const QString& value);
// Writes "1" for a checked menu item, else "0".
void WriteMenuCheckIni(const QString& section, const QString& key, bool checked);

// Section "Quexal" of QXWIN.INI.
QString ReadQuexalValue(const QString& key);
bool ReadQuexalBool(const QString& key, bool defaultValue);  // the common reading: leading number above 0
// The lenient reading: True for a non-zero number, "TRUE" or "ON" (any case); False for any other text; the
// default when empty. A number here is the whole text ("-1" is True, "12abc" is False).
bool ReadIniBool(const QString& key, bool defaultValue);
int16_t WriteQuexalKey(const QString& key, const QString& value);
void WriteQuexalMenuCheck(const QString& key, bool checked);
QString CalculatorProgram();  // "Calc.Exe" when the key is blank
QString CalculatorTitle();    // "Calculator" when the key is blank

// Any named settings file (a name without a folder lies in the Windows folder).
QString ReadIniFileKey(const QString& file, const QString& section, const QString& key);  // as ReadSuiteIni
int32_t ReadIniFileLong(const QString& file, const QString& section, const QString& key, int32_t defaultValue);
int16_t WriteIniFileKey(const QString& file, const QString& section, const QString& key, const QString& value);

QString BoolToIniText(bool flag);        // "1" or "0"
bool IniTextToBool(const QString& text);  // True when the leading number is above 0
// The leading decimal number of a text: blanks, sign, digits, decimal point and exponent; "12abc" is 12, a text
// without a number is 0.
double LeadingNumber(const QString& text);

// The Windows profile values. Each comes from the Windows folder's WIN.INI (or SYSTEM.INI) when that file gives
// it; the currency symbol and thousands separator otherwise come from the locale ("$" and "," in C and en_US).
QString GetCurrencySymbol();   // "Intl" "sCurrency", trimmed, at most 80 characters
QString ThousandSeparator();   // "Intl" "sThousand", trimmed
QString SystemInfoProgram();   // "Microsoft System Info" "MSINFO", trimmed, at most 254 characters; "" when none
// From "windows" "device" (printer,driver,port). Only the settings file is read here: the printing layer knows
// the printers themselves.
QString DefaultPrinterName();
QString DefaultPrinterText();  // "printer on port", or "No Default Printer"
QString NetworkName();         // SYSTEM.INI "boot.description" "Network.drv", or ""

}  // namespace app::settings
