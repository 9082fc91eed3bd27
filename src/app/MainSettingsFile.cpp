/*
 * Reads and writes settings in QXWIN.INI and other profile files, and turns their text into
 * numbers, switches and defaults. The QXWIN.INI calls take their path from SuiteIniPath and end in
 * readKey or WriteIniFileKey; the Windows values come through winIniValue or, for the network
 * name, from SYSTEM.INI. Numbers are parsed by scanNumber: LeadingNumber accepts text after the
 * number, wholeNumber refuses it. No value is kept here between calls, so each read asks the
 * profile functions again.
 */
#include "app/MainSettingsFile.h"

#include "app/IniFiles.h"
#include "app/OSInfo.h"
#include "platform/Folders.h"
#include "platform/ProfileStrings.h"

#include <QLocale>

#include <cmath>

namespace app::settings {
namespace {

const QString kQuexal = QStringLiteral("Quexal");

QString trimRightBlanks(QString text) {
    while (!text.isEmpty() && text.back() == u' ') text.chop(1);
    return text;
}

// The 256-character buffer of the key readers: at most 255 characters, trailing blanks removed.
QString readKey(const QString& file, const QString& section, const QString& key) {
    return trimRightBlanks(platform::GetPrivateProfileString(section, key, QString(), file, 256));
}

// For example 2.5 gives 2, 3.5 gives 4 and 3000000000 gives 2147483647.
int32_t toLong(double number) {
    // Halves go to the even neighbour, as the suite's conversion to a whole number does; beyond the 32-bit range
    // the nearest end of the range.
    const double rounded = std::nearbyint(number);
    if (std::isnan(rounded)) return 0;
    // The range is tested before the cast, because casting a double that does not fit into int32_t
    // is undefined behaviour in C++.
    if (rounded <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    if (rounded >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    return static_cast<int32_t>(rounded);
}

// Reads the number at the start of text from position i; answers the position after it, or -1 when no digit.
qsizetype scanNumber(const QString& text, qsizetype i, double* value) {
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    auto digit = [&](qsizetype at) { return at < text.size() && text[at] >= u'0' && text[at] <= u'9'; };
    bool digits = false;
    while (digit(i)) ++i, digits = true;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (digit(i)) ++i, digits = true;
    }
    // A sign or a point alone, as in "-.", is no number; value is left untouched then, so callers
    // set it beforehand or test the answer.
    if (!digits) return -1;
    qsizetype end = i;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
        qsizetype e = i + 1;
        if (e < text.size() && (text[e] == u'+' || text[e] == u'-')) ++e;
        // The exponent counts only when a digit follows it: "12e" ends after "12", while "1D3" is
        // read to its end as 1000.
        if (digit(e)) {
            while (digit(e)) ++e;
            end = e;
        }
    }
    QString number = text.mid(start, end - start);
    for (QChar& c : number)
        if (c == u'd' || c == u'D') c = u'e';
    bool ok = false;
    *value = number.toDouble(&ok);
    // Digits too large for a double, such as "1e999", read as 0, yet the position after them is
    // still answered, so the text counts as a number.
    if (!ok) *value = 0;
    return end;
}

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// True when the whole text (blanks around it aside) is one decimal number.
bool wholeNumber(const QString& text, double* value) {
    // The scan must end exactly at the end of the text: "12 %" stops at 2 of 4 characters and
    // fails. The answer -1 never equals a size, so text without digits fails too.
    const QString t = text.trimmed();
    return !t.isEmpty() && scanNumber(t, 0, value) == t.size();
}

QString winIniValue(const QString& section, const QString& key, int bufferSize) {
    QString buffer;
    app::settings::GetWinIniString(section, key, buffer, bufferSize);
    return buffer.trimmed();
}

QString deviceValue() { return winIniValue(QStringLiteral("windows"), QStringLiteral("device"), 81); }

}  // namespace

QString SuiteIniName() { return QStringLiteral("QXWIN.INI"); }

QString SuiteIniPath() { return platform::WindowsFile(SuiteIniName()); }

QString QxIniPath() { return platform::ProgramFile(QStringLiteral("QX.INI")); }

QString ReadSuiteIni(const QString& section, const QString& key) { return readKey(SuiteIniPath(), section, key); }

QString ReadSuiteIniDefault(const QString& section, const QString& key, const QString& defaultValue) {
    const QString value = ReadSuiteIni(section, key);
    // A missing key, an empty value and one of blanks alone all give the default.
    return value.isEmpty() ? defaultValue : value;
}

int32_t ReadSuiteIniLong(const QString& section, const QString& key, int32_t defaultValue) {
    return ReadIniFileLong(SuiteIniPath(), section, key, defaultValue);
}

bool ReadSuiteIniBool(const QString& section, const QString& key, bool defaultValue) {
    const QString value = ReadSuiteIni(section, key);
    return value.isEmpty() ? defaultValue : IniTextToBool(value);
}

int16_t WriteSuiteIni(const QString& section, const QString& key, const QString& value) {
    return WriteIniFileKey(SuiteIniPath(), section, key, value);
}

void WriteMenuCheckIni(const QString& section, const QString& key, bool checked) {
    WriteSuiteIni(section, key, BoolToIniText(checked));
}

QString ReadQuexalValue(const QString& key) { return ReadSuiteIni(kQuexal, key); }

bool ReadQuexalBool(const QString& key, bool defaultValue) { return ReadSuiteIniBool(kQuexal, key, defaultValue); }

// Looser and stricter than ReadSuiteIniBool: "TRUE", "ON" and "-1" are true here and false there,
// while "1 x" is false here and true there. Changing a caller from one to the other can change how
// stored settings are read.
bool ReadIniBool(const QString& key, bool defaultValue) {
    const QString value = ReadQuexalValue(key);
    if (value.isEmpty()) return defaultValue;
    const QString upper = value.trimmed().toUpper();
    if (upper == u"TRUE" || upper == u"ON") return true;
    double number = 0;
    return wholeNumber(value, &number) && number != 0;
}

int16_t WriteQuexalKey(const QString& key, const QString& value) { return WriteSuiteIni(kQuexal, key, value); }

void WriteQuexalMenuCheck(const QString& key, bool checked) { WriteQuexalKey(key, BoolToIniText(checked)); }

QString CalculatorProgram() {
    const QString value = ReadQuexalValue(QStringLiteral("Calc.Exe")).trimmed();
    return value.isEmpty() ? QStringLiteral("Calc.Exe") : value;
}

QString CalculatorTitle() {
    const QString value = ReadQuexalValue(QStringLiteral("Calculator")).trimmed();
    return value.isEmpty() ? QStringLiteral("Calculator") : value;
}

QString ReadIniFileKey(const QString& file, const QString& section, const QString& key) {
    return readKey(file, section, key);
}

int32_t ReadIniFileLong(const QString& file, const QString& section, const QString& key, int32_t defaultValue) {
    const QString value = ReadIniFileKey(file, section, key);
    // The default stands in for an empty value only: "12 items" gives 12, but "abc" gives 0.
    return value.isEmpty() ? defaultValue : toLong(LeadingNumber(value));
}

// Shows no box on failure; the caller has to look at the answer. A null value deletes the key, as
// with WriteIniKey.
int16_t WriteIniFileKey(const QString& file, const QString& section, const QString& key, const QString& value) {
    return platform::WritePrivateProfileString(section, key, value, file) ? 1 : 0;
}

QString BoolToIniText(bool flag) { return flag ? QStringLiteral("1") : QStringLiteral("0"); }

// Any leading number above 0 is true, so "1" and "0.5" are true and "0" is false.
bool IniTextToBool(const QString& text) { return LeadingNumber(text) > 0; }

// Skips blanks, tabs and line ends, then takes the number that follows: " 12.5 kg" gives 12.5, and
// text that starts otherwise gives 0.
double LeadingNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    double value = 0;
    return scanNumber(text, i, &value) < 0 ? 0.0 : value;
}

QString GetCurrencySymbol() {
    const QString fromFile = winIniValue(QStringLiteral("Intl"), QStringLiteral("sCurrency"), 81);
    if (!fromFile.isEmpty()) return fromFile;
    const QLocale locale;
    // The C locale belongs to no country, so its symbol is not asked for and "$" is used.
    const QString symbol = locale.language() == QLocale::C ? QString() : locale.currencySymbol().trimmed();
    // Cut to 80 characters, the most the 81-character buffer lets through from WIN.INI.
    return symbol.isEmpty() ? QStringLiteral("$") : symbol.left(80);
}

QString ThousandSeparator() {
    const QString fromFile = winIniValue(QStringLiteral("Intl"), QStringLiteral("sThousand"), 81);
    if (!fromFile.isEmpty()) return fromFile;
    const QString separator = QLocale().groupSeparator();
    return separator.isEmpty() ? QStringLiteral(",") : separator;
}

QString SystemInfoProgram() {
    return winIniValue(QStringLiteral("Microsoft System Info"), QStringLiteral("MSINFO"), 255);
}

QString DefaultPrinterName() {
    const QString device = deviceValue();
    // With two commas or more, the text before the first is the name: "Laser,drv,LPT1:" gives
    // "Laser". With fewer, the whole value is taken as the name, unless it is shorter than two
    // characters, which counts as no printer.
    if (device.count(u',') >= 2) return device.section(u',', 0, 0);
    return device.size() < 2 ? QString() : device;
}

QString DefaultPrinterText() {
    const QString device = deviceValue();
    // Takes everything from the third field on, so further commas stay in the text:
    // "Laser,drv,LPT1:" gives "Laser on LPT1:".
    if (device.count(u',') >= 2) return device.section(u',', 0, 0) + QStringLiteral(" on ") + device.section(u',', 2);
    return device.size() < 2 ? QStringLiteral("No Default Printer") : device;
}

// A terminal server answers before SYSTEM.INI is read; otherwise a missing entry gives an empty
// name, with no default.
QString NetworkName() {
    if (app::IsTerminalServer()) return QStringLiteral("Windows Terminal Server");
    return platform::GetPrivateProfileString(QStringLiteral("boot.description"), QStringLiteral("Network.drv"),
                                             QString(), platform::WindowsFile(QStringLiteral("SYSTEM.INI")), 256)
        .trimmed();
}

}  // namespace app::settings
