/*
 * Builds the request bodies and window texts of a software update check, reads the server's reply
 * and decides how two versions compare. An UpdateRequest supplies the product's code, versions and
 * mode; ParseUpdateReply turns the reply text into an UpdateReply, which IsValidReply tests and
 * UpdateInformationText displays. The window itself is reached through one handler shared by the
 * whole process: ShowUpdateInfo calls it when set and otherwise shows a message. UpdateReminder
 * uses that same path once 90 days have passed.
 */
#include "update/UpdateCheck.h"

#include <QStringList>
#include <array>
#include <optional>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/MessageBoxes.h"
#include "app/ProductUtilities.h"

namespace update {

namespace {

// Form encoding of one value (application/x-www-form-urlencoded: letters, digits and -._~ as they are, a blank as
// "+", everything else %XX).
QByteArray FormEncode(const QString& value) {
    QByteArray out;
    // Encoding works on UTF-8 bytes, not characters, so one accented letter becomes two escapes:
    // "é" gives %C3%A9.
    for (const char c : value.toUtf8()) {
        // The unsigned copy keeps bytes above 127 positive, so they give two hex digits in the
        // escape below.
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '.' ||
            u == '_' || u == '~')
            out.append(c);
        else if (u == ' ')
            out.append('+');
        else
            out.append('%').append(QByteArray::number(u, 16).toUpper().rightJustified(2, '0'));
    }
    return out;
}

const QString kCrLf = QStringLiteral("\r\n");

// Splits a version into three numbers, or gives nothing unless there are exactly three
// dot-separated parts, each made of ASCII digits once outer blanks are trimmed. "1.0.000" gives 1,
// 0, 0.
std::optional<std::array<qlonglong, 3>> VersionParts(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 3) return std::nullopt;
    std::array<qlonglong, 3> out{};
    for (int i = 0; i < 3; ++i) {
        const QString p = parts[i].trimmed();
        bool ok = !p.isEmpty();
        // isDigit also accepts digits of other scripts, hence the extra limit to ASCII.
        for (const QChar c : p) ok = ok && c.isDigit() && c.unicode() < 128;
        if (!ok) return std::nullopt;
        // The digits are already checked, so a failure here means the number is too large for 64
        // bits.
        out[size_t(i)] = p.toLongLong(&ok);
        if (!ok) return std::nullopt;
    }
    return out;
}

// A function-local static is built on first use, so a handler can be set even while other static
// objects are being initialised.
UpdateWindowHandler& Handler() {
    static UpdateWindowHandler handler;
    return handler;
}

}  // namespace

QByteArray UpdateRequestBody(const UpdateRequest& r) {
    return "ai=" + FormEncode(r.ProdCode) + "&av=" + FormEncode(r.UpdateVersion) +
           "&am=" + FormEncode(r.ProdMode);
}

QByteArray ChoiceNoticeBody(const QDateTime& now, const QString& currentVersion, const QString& latestVersion,
                            bool testMode, bool downloaded) {
    // The blank and colons of the time are escaped by FormEncode: "2024-01-02 03:04:05" is sent as
    // 2024-01-02+03%3A04%3A05.
    return "updatetime=" + FormEncode(now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) +
           "&currentver=" + FormEncode(currentVersion) + "&updatever=" +
           FormEncode(latestVersion) + "&testmode=" + (testMode ? "True" : "False") +
           "&release=Normal&downloaded=" + (downloaded ? "True" : "False");
}

QString PackageName(const UpdateRequest& r) {
    // The "x" is always written, and a mode of "x" adds nothing more: code "AB" with version "90"
    // gives AB90x.exe, and mode "b" gives AB90xb.exe.
    return r.ProdCode + r.UpdateVersion + QLatin1Char('x') +
           (r.ProdMode == QLatin1String("x") ? QString() : r.ProdMode) + QStringLiteral(".exe");
}

// The first line that does not start with ";" is the version and the later ones are the
// information; ";" lines are dropped wherever they stand. previousLatest survives only when no
// version line is found or the reply is an error.
UpdateReply ParseUpdateReply(const QString& reply, const QString& previousLatest) {
    UpdateReply out;
    out.latestVersion = previousLatest;
    if (reply.left(5) == QLatin1String("error")) {
        // The whole error reply is kept as the information, so its wording can still be shown.
        out.information = reply;
        out.usable = false;
        return out;
    }
    QStringList information;
    bool haveVersion = false;
    // An empty reply still splits into one empty line, which becomes the version; IsValidReply
    // then rejects it for its length.
    for (const QString& line : reply.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char(';'))) continue;
        if (!haveVersion) {
            out.latestVersion = QString(line).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
            haveVersion = true;
        } else {
            information << line;
        }
    }
    out.information = information.join(kCrLf);
    return out;
}

bool IsValidReply(const UpdateReply& reply) {
    // Only the characters besides the dots are counted: "1.0.000" has 5 and passes, "1.0" has 2
    // and does not.
    const qsizetype n = QString(reply.latestVersion).remove(QLatin1Char('.')).size();
    return reply.usable && n >= 3 && n <= 7;
}

// Parts compare as numbers, not text: 1.0.10 is above 1.0.9, and 1.0.5 equals 1.0.005.
int CompareVersionTexts(const QString& a, const QString& b) {
    const auto pa = VersionParts(a);
    const auto pb = VersionParts(b);
    // A text that is no version ranks below one that is, and two such texts count as equal.
    if (!pa || !pb) return pa ? 1 : (pb ? -1 : 0);
    for (size_t i = 0; i < 3; ++i)
        if ((*pa)[i] != (*pb)[i]) return (*pa)[i] < (*pb)[i] ? -1 : 1;
    return 0;
}

VersionVerdict CompareUpdateVersion(const QString& currentVersion, const QString& latestVersion) {
    // The current version is the left operand, so a negative result means the user's version is
    // older; only that verdict carries true as its last value.
    const int c = CompareVersionTexts(currentVersion, latestVersion);
    if (c < 0)
        return {QStringLiteral("You have an older version. Do you want to continue with the software update?"),
                platform::RgbColour(255, 0, 0), true};
    if (c > 0)
        return {QStringLiteral("You have a newer version. Would you like to download the latest update anyway?"),
                platform::RgbColour(0, 64, 0), false};
    return {QStringLiteral("You have the same version. Would you like to download the latest update anyway?"),
            platform::RgbColour(0, 0, 255), false};
}

QString ProductNameOf(const UpdateRequest& r) {
    return r.OverrideProductName.isEmpty() ? app::ProductNameFromCode(r.ProdCode) : r.OverrideProductName;
}

QString UpdateTitleText(const UpdateRequest& r) {
    return QStringLiteral(" Software Update for ") + ProductNameOf(r) + QLatin1Char(' ') + r.ProdVersion +
           QStringLiteral(" - ") + app::ModeName(r.ProdMode);
}

QString UpdateIntroText(const UpdateRequest& r) {
    const QString name = ProductNameOf(r);
    return QStringLiteral("Stay current with the latest ") + name +
           QStringLiteral(" program features and enhancements!") + kCrLf +
           QStringLiteral("Software Update enables you to update your currently licensed copy of ") + name +
           QLatin1Char(' ') + r.ProdVersion;
}

QString UpdateInformationText(const UpdateRequest& r, const UpdateReply& reply) {
    return QStringLiteral("You are using version:        ") + r.ProdVersion + kCrLf +
           QStringLiteral("Latest available version :    ") + reply.latestVersion + kCrLf + kCrLf +
           QStringLiteral("---------- ") + ProductNameOf(r) + QLatin1Char(' ') + reply.latestVersion +
           QStringLiteral(" Update Information ----------") + kCrLf + reply.information;
}

// The wording is mended ("may be"), as everywhere the program shows this text.
QString ConnectionFailedText() {
    return QStringLiteral("Connection to update server failed.") + kCrLf +
           QStringLiteral("Check your network settings and try again.") + kCrLf +
           QStringLiteral("update server may be offline for maintenance.");
}

QString RetrievalErrorText(const QString& productName, const QString& information) {
    return QStringLiteral("Error retrieving update information for ") + productName + kCrLf +
           QStringLiteral("Contact QX for more information on updates for this product.") + kCrLf + kCrLf +
           information;
}

QString InstallerMissingText(const QString& updaterPath, const QString& makerName) {
    return QStringLiteral("ERROR: File Not Found.") + kCrLf + kCrLf + QStringLiteral("     File: ") + updaterPath +
           kCrLf + kCrLf + QStringLiteral("Reinstall application or contact ") + makerName +
           QStringLiteral(" for support");
}

QString UpdaterNotSetText(const QString& settingsFile, const QString& makerName) {
    return QStringLiteral("No update installer is set: the setting Updater in the section [Software Update] of ") +
           settingsFile + QStringLiteral(" is empty.") + kCrLf + kCrLf +
           QStringLiteral("Set it to the installer's command, or contact ") + makerName + QStringLiteral(" for support.");
}

// Replaces the earlier handler; setting an empty one brings back the message in ShowUpdateInfo.
void SetUpdateWindowHandler(UpdateWindowHandler handler) { Handler() = std::move(handler); }

void ShowUpdateInfo(const UpdateRequest& request, bool& reminder) {
    if (Handler()) {
        // The reminder flag goes on by reference, so the handler can change the caller's value;
        // the message path below leaves it as it was.
        Handler()(request, reminder);
        return;
    }
    app::InfoBoxOwnTitle(QStringLiteral("The software update check is not available in this version."),
                         GLOBAL.sTitle + QStringLiteral(" Software Update (") + request.ProdMode + QLatin1Char(')'));
}

UpdateRequest ProgramUpdateRequest() {
    UpdateRequest r;
    r.ProdCode = app::kProdCode;
    // The version as the update window shows it and the notice sends it: the revision in three digits ("1.0.000").
    r.ProdVersion = app::VersionText(QStringLiteral("."));
    r.ProdMode = app::UpdateModeLetter();
    // This value goes into the request body and the package name, separately from the ProdVersion
    // shown to the user.
    r.UpdateVersion = QStringLiteral("90");
    // One update carries the program and its return and allocation reports: the window names all three.
    r.OverrideProductName = QStringLiteral("Orbisk, ZIV and Strandel");
    return r;
}

QDate UpdateReminder(const QDate& reminderDate, bool& reminder, const QDate& today) {
    // Day 89 still returns the old date and day 90 shows the window. A reminder date in the future
    // counts as negative days, so it also waits.
    if (!reminder || !reminderDate.isValid() || reminderDate.daysTo(today) < 90) return reminderDate;
    ShowUpdateInfo(ProgramUpdateRequest(), reminder);
    // Today starts the next 90 days whatever was done in the window. Nothing is stored here, so
    // the caller must keep the returned date.
    return today;
}

}  // namespace update
