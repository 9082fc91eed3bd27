/*
 * Turns product codes, the program's version and error numbers into the texts shown to the user or
 * used in names. The version functions share programVersion, which splits the version text again
 * on each call, and differ in how they pad and join its parts. The error texts are built to be
 * joined with further lines by the caller.
 */
#include "app/ProductUtilities.h"

#include <QStringList>

#include "app/CommonDefaults.h"
#include "app/SystemServices.h"
#include "platform/RuntimeErrors.h"

namespace app {
namespace {

struct Version {
    int major = 0, minor = 0, revision = 0;
};

Version programVersion() {
    // Parts that are absent or not numeric become 0, so "9.0" reads as 9, 0, 0.
    const QStringList parts = app::AppVersionText().split(QLatin1Char('.'));
    return {parts.value(0).toInt(), parts.value(1).toInt(), parts.value(2).toInt()};
}

}  // namespace

QString ProductNameFromCode(const QString& code) {
    // Codes are matched with case, so "OB" finds no name.
    if (code.size() != 2) return QString();
    static const QList<QPair<QString, QString>> table = {
        {QStringLiteral("qx"), QStringLiteral("Quexal")},        {QStringLiteral("ob"), QStringLiteral("Orbisk")},
        {QStringLiteral("su"), QStringLiteral("Software Update")}, {QStringLiteral("zv"), QStringLiteral("ZIV")},
        {QStringLiteral("st"), QStringLiteral("Strandel")},
    };
    for (const auto& [c, name] : table)
        if (c == code) return name;
    return QString();
}

QString VersionText(const QString& sep) {
    const Version v = programVersion();
    // The three-digit revision gives the text without separators a fixed tail, which DottedVersion
    // relies on when it splits such a text again.
    return QString::number(v.major) + sep + QString::number(v.minor) + sep +
           QStringLiteral("%1").arg(v.revision, 3, 10, QLatin1Char('0'));
}

QString VersionTextPlain(const QString& sep) {
    const Version v = programVersion();
    return QString::number(v.major) + sep + QString::number(v.minor) + sep + QString::number(v.revision);
}

QString MajorMinorText(const QString& sep) {
    const Version v = programVersion();
    return QString::number(v.major) + sep + QString::number(v.minor);
}

QString ProductIniStem() {
    // Padding to three places keeps the stem's length the same for one-digit and two-digit major
    // versions: "90" becomes "090" and "100" stays as it is.
    return kProdCode + QStringLiteral("%1").arg(MajorMinorText(QString()), 3, QLatin1Char('0'));
}

QString ProductVersionCode() { return kProdCode + VersionText(QString()); }

QString DottedVersion(const QString& d) {
    if (d.size() != 5 && d.size() != 6) return QString();
    // The last four digits are one for the minor version and three for the revision; what is left,
    // one or two digits, is the major version.
    const int lead = int(d.size()) - 4;
    return d.left(lead) + QLatin1Char('.') + d.mid(lead, 1) + QLatin1Char('.') + d.right(3);
}

// The letters are the two that ModeName can name.
QString UpdateModeLetter() { return IsTestMode() ? QStringLiteral("t") : QStringLiteral("x"); }

QString ModeName(const QString& letter) {
    if (letter.size() != 1) return QString();
    if (letter == QLatin1String("x")) return QStringLiteral("Normal Mode");
    if (letter == QLatin1String("t")) return QStringLiteral("Test Mode");
    return QStringLiteral("No Such Mode");
}

QString ErrorAdviceText(long n) {
    // The bare description: the run-time error text already carries its own number and advice.
    QString text = platform::RuntimeErrorDescription(n) + QStringLiteral(" (Error #") + QString::number(n) +
                   QLatin1Char(')');
    QStringList advice;
    // A number without a case gets its description alone. Error 53 has no advice here; its hint
    // comes from NotInstalledHint, which RunAndWait appends.
    switch (n) {
    case 7: advice << QStringLiteral("Reduce the number of programs running."); break;
    case 14: advice << QStringLiteral("Not enough memory."); break;
    case 57: advice << QStringLiteral("Device error - check drive."); break;
    case 61: advice << QStringLiteral("Move some files to another disk, or delete some files."); break;
    case 64:
    case 76: advice << QStringLiteral("Check file name."); break;
    case 67: advice << QStringLiteral("Disk folder full - try another disk."); break;
    case 68:
        advice << QStringLiteral("Disk error - check drive and disk.")
               << QStringLiteral("If new diskette, it may need to be formatted.");
        break;
    case 70:
        advice << QStringLiteral("File is read-only - change file attributes.")
               << QStringLiteral("Diskette is write protected - remove tab.");
        break;
    case 71:
        advice << QStringLiteral("Check drive door and disk.")
               << QStringLiteral("If new diskette, it may need to be formatted.");
        break;
    case 75:
        advice << QStringLiteral("Check file name.") << QStringLiteral("File is read-only.")
               << QStringLiteral("Change file attributes or user's rights to write file.");
        break;
    case 482: advice << QStringLiteral("Check print setup."); break;
    default: break;
    }
    if (!advice.isEmpty()) text += QStringLiteral("\r\n\r\n") + advice.join(QStringLiteral("\r\n"));
    // The text ends with a blank line with or without advice, so a hint appended by the caller
    // stands in a paragraph of its own.
    return text + QStringLiteral("\r\n\r\n");
}

QString NotInstalledHint(long n) { return n == 53 ? QStringLiteral("Program may not be installed.") : QString(); }

}  // namespace app
