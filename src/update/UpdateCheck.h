#pragma once
// The update check without its window: the request and notice bodies, reading the server's reply, comparing
// versions, the texts the window shows, the installer's package name, and the way the program opens the window.
#include <QDateTime>
#include <QString>
#include <functional>

#include "platform/Colour.h"

namespace update {

inline const QString kUpdateScript = QStringLiteral("/web/product/updates2.pl");
inline const QString kNoticeScript = QStringLiteral("/web/product/su.pl");

// What ShowUpdateInfo is asked for.
struct UpdateRequest {
    QString ProdCode;             // "ob" this program, "ms" the securities reference database
    QString ProdVersion;          // the installed version, three dotted parts
    QString ProdMode;             // "x" normal, "t" test
    QString OverrideProductName;  // "" the name of the code
    QString UpdateVersion;        // the version code the server is asked with ("90", or "10" for "ms")
};

// "ai=<code>&av=<version code>&am=<mode>", each value form-encoded.
QByteArray UpdateRequestBody(const UpdateRequest& request);
// The choice notice: updatetime (yyyy-mm-dd hh:nn:ss), currentver, updatever, testmode, release=Normal and
// downloaded, each value form-encoded (the time's blank and colons included).
QByteArray ChoiceNoticeBody(const QDateTime& now, const QString& currentVersion, const QString& latestVersion,
                            bool testMode, bool downloaded);
// The installer's package name: code, version code, "x", the mode unless it is "x", ".exe" (ob90x.exe).
QString PackageName(const UpdateRequest& request);

struct UpdateReply {
    QString information;    // the update information (the whole reply for an error reply)
    QString latestVersion;  // the first line that is not a comment, without CR and LF
    bool usable = true;     // False for an error reply (its first five characters "error")
};
// Reads a reply; a reply without any line but comments leaves latestVersion as given.
UpdateReply ParseUpdateReply(const QString& reply, const QString& previousLatest = QString());
// Usable and the latest version without its dots 3 to 7 characters long.
bool IsValidReply(const UpdateReply& reply);

// A dotted version as three numbers compared part by part (run together into one number, 10.0.1 would rank below
// 9.10.1); a text that is not three numeric parts ranks below every real version (and equal to any other such
// text). Answers -1, 0 or 1 as a is lower, equal or higher.
int CompareVersionTexts(const QString& a, const QString& b);

struct VersionVerdict {
    QString text;
    platform::RgbColour colour;
    bool focusYes = false;  // else the focus goes to No
};
VersionVerdict CompareUpdateVersion(const QString& currentVersion, const QString& latestVersion);

QString ProductNameOf(const UpdateRequest& request);
// " Software Update for <product> <version> - <mode name>"
QString UpdateTitleText(const UpdateRequest& request);
QString UpdateIntroText(const UpdateRequest& request);
// The information box of a valid reply.
QString UpdateInformationText(const UpdateRequest& request, const UpdateReply& reply);
QString ConnectionFailedText();
QString RetrievalErrorText(const QString& productName, const QString& information);
QString InstallerMissingText(const QString& updaterPath, const QString& makerName);
// Yes with no installer set at all: names the setting and the file that lacks it.
QString UpdaterNotSetText(const QString& settingsFile, const QString& makerName);

// The window: the ui installs how it is shown (ShowUpdateInfo); reminder is the update reminder switch, which the
// window's check box may change. Without an installed window the check says it is not available.
using UpdateWindowHandler = std::function<void(const UpdateRequest& request, bool& reminder)>;
void SetUpdateWindowHandler(UpdateWindowHandler handler);
void ShowUpdateInfo(const UpdateRequest& request, bool& reminder);
// The request for this program: "ob", the program's version, its mode, version code "90".
UpdateRequest ProgramUpdateRequest();
// The reminder by a date the caller keeps: when the switch is on and 90 days or more have passed since reminderDate,
// the update window for this program, and today is the answer; otherwise reminderDate.
QDate UpdateReminder(const QDate& reminderDate, bool& reminder, const QDate& today);

}  // namespace update
