#pragma once
// Product names and version texts of the suite, the update-check mode letters and the advice texts of errors.
#include <QString>

namespace app {

inline const QString kProdCode = QStringLiteral("ob");

// "qx" the suite, "ob" this program, "su" Software Update, and the suite's other products; "" for any other code
// or a code that is not two characters long.
QString ProductNameFromCode(const QString& code);
// major + sep + minor + sep + revision as three digits ("9.0.004"), from the program's version.
QString VersionText(const QString& separator);
QString VersionTextPlain(const QString& separator);
QString MajorMinorText(const QString& separator);
QString ProductIniStem();      // "ob090" for version 9.0
QString ProductVersionCode();  // "ob90004"
// "90004" -> "9.0.004", "100004" -> "10.0.004"; "" for any other length.
QString DottedVersion(const QString& digits);
QString UpdateModeLetter();    // "t" in test mode, else "x"
QString ModeName(const QString& letter);
QString ErrorAdviceText(long errorNumber);
QString NotInstalledHint(long errorNumber);  // "Program may not be installed." for 53

}  // namespace app
