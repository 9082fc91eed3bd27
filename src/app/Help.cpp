/*
 * Finds the folder that holds the help pages, turns a topic into a page file name and opens that
 * page. ShowHelp sorts a topic into index, contents, search, number or keyword; most of these end
 * in openPage, which checks that help is present and passes the page to browse. The handler,
 * viewer and closer are callbacks shared by the whole program; each setter returns the previous
 * one so that a caller can put it back.
 */
#include "app/Help.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/FileServices.h"
#include "app/MainSettingsFile.h"
#include "app/ProgramStarter.h"
#include "platform/Folders.h"
#include "platform/UiService.h"

namespace app {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
bool g_showHelpQuiet = false;   // the test-mode diagnostics of ShowHelp, once declined
bool g_topicQuiet = false;      // the same for ShowHtmlHelpTopic

// The static lives inside the function, so it exists on first use even if a setter runs while
// other globals are still being set up. It is handed out by reference so that the setter can
// replace it.
BrowseHandler& handler() {
    static BrowseHandler h;
    return h;
}

HelpViewer& viewer() {
    static HelpViewer v;
    return v;
}

HelpCloser& closer() {
    static HelpCloser c;
    return c;
}

// A browse handler wins over everything and gets a URL, whereas the viewer gets the plain path.
// The HelpInBrowser setting is read anew for each page and matters only when a viewer is set and
// no handler is.
void browse(const QString& path) {
    const QString url = QUrl::fromLocalFile(path).toString();
    if (handler()) handler()(url);
    else if (viewer() && !HelpInBrowser()) viewer()(path);
    else app::BrowseTo(url);
}

QString pagePath(const QString& page) { return QDir(HelpFolder()).filePath(page); }

// An empty file counts as missing, and so does a folder of that name.
bool hasData(const QString& path) {
    const QFileInfo fi(path);
    return fi.isFile() && fi.size() > 0;
}

bool holdsHelp(const QString& folder) { return hasData(QDir(folder).filePath(QStringLiteral("index.htm"))); }

// Still needed after HelpFolder has chosen, since that returns the program's own folder even when
// no help is there.
bool helpPresent() { return hasData(pagePath(QStringLiteral("index.htm"))); }

void missingBox(bool longForm) {
    const QString text =
        longForm ? QStringLiteral("Help file not found.") + kCrLf + kCrLf + QStringLiteral("   ") + HelpFolder() +
                       kCrLf + kCrLf + QStringLiteral("Reinstall application or contact ") + VendorName() +
                       QStringLiteral(" for support")
                 : QStringLiteral("Help file not found. Reinstall application or contact ") + VendorName() +
                       QStringLiteral(" for support") + kCrLf + kCrLf + QStringLiteral("   ") + HelpFolder();
    platform::ui().messageBox({text, QStringLiteral("Missing help file"), platform::MB_OK,
                               platform::MB_ICONEXCLAMATION});
}

// Test-mode diagnostics: any answer but Yes stops them for the rest of the run.
void diagnose(bool& quiet, const QString& topic) {
    // The flag comes in by reference, so declining the messages of ShowHelp leaves those of
    // ShowHtmlHelpTopic on.
    if (!IsTestMode() || quiet) return;
    const int answer = platform::ui().messageBox(
        {QStringLiteral("call Help for ") + kCrLf + topic + kCrLf + QString::number(topic.size()) + kCrLf + kCrLf +
             QStringLiteral("Continue to receive these messages?"),
         QStringLiteral("Help"), platform::MB_YESNOCANCEL, platform::MB_ICONQUESTION});
    if (answer != platform::IDYES) quiet = true;
}

// Looks for index.htm as the sign that help is installed, not for the requested page itself.
void openPage(const QString& page, bool longMissingForm) {
    if (!helpPresent()) {
        missingBox(longMissingForm);
        return;
    }
    browse(pagePath(page));
}

}  // namespace

QString ProgramHelpFolder() {
    const QFileInfo file(app::HelpFilePath());
    return QDir(file.absolutePath()).filePath(QStringLiteral("help"));
}

QStringList InstalledHelpFolders() {
    // applicationDirPath needs an application object; without one there are no installed folders
    // to offer.
    if (!QCoreApplication::instance()) return {};
    const QDir binary(QCoreApplication::applicationDirPath());
    // cleanPath folds the two dots away: a program in /usr/bin gets a second folder under
    // /usr/share.
    return {QDir::cleanPath(binary.filePath(QStringLiteral("help"))),
            QDir::cleanPath(binary.filePath(QStringLiteral("../share/orbisk/help")))};
}

// The folder beside the help file comes first, then the installed ones in order. If none holds an
// index.htm, the first is returned, so the missing-help message can still name a place.
QString HelpFolder() {
    const QString own = ProgramHelpFolder();
    if (holdsHelp(own)) return own;
    for (const QString& folder : InstalledHelpFolders())
        if (holdsHelp(folder)) return folder;
    return own;
}

bool HelpInBrowser() { return app::settings::ReadSuiteIniBool(QStringLiteral("Orbisk"), QStringLiteral("HelpInBrowser"), false); }

void SetHelpInBrowser(bool inBrowser) {
    app::settings::WriteSuiteIni(QStringLiteral("Orbisk"), QStringLiteral("HelpInBrowser"),
                                 app::settings::BoolToIniText(inBrowser));
}

// An empty viewer sends pages to the browser again, unless a browse handler is set.
HelpViewer SetHelpViewer(HelpViewer v) {
    HelpViewer old = std::move(viewer());
    viewer() = std::move(v);
    return old;
}

// A name shorter than four characters is compared whole and so does not match.
bool IsChmFile(const QString& fileName) { return fileName.right(4).compare(QLatin1String(".chm"), Qt::CaseInsensitive) == 0; }

// Show/Hide Columns becomes showhidecolumns.htm, so page files must be named in lower case without
// blanks.
QString TopicPageName(const QString& topic) {
    QString page = topic.toLower().trimmed();
    page.remove(QLatin1Char(' '));
    page.remove(QLatin1Char('/'));  // "Show/Hide Columns": a file name holds no folder separator
    return page + QStringLiteral(".htm");
}

// The fixed topics are tested before the number and the keyword, so no page can be reached by a
// keyword such as Index or Contents.
void ShowHelp(const QString& topic) {
    diagnose(g_showHelpQuiet, topic);
    if (topic.isEmpty() || topic == QLatin1String("Index")) return ShowHelpIndex();
    if (topic == QLatin1String("Contents") || topic == QLatin1String("How to Use Help")) return ShowHelpContents();
    if (topic == QLatin1String("Search for Help on")) return ShowHelpSearch();
    bool numeric = false;
    // The whole text must be a decimal number: 007 opens 7.htm, while 12a is treated as a keyword.
    const long context = topic.toLong(&numeric);
    if (numeric) return ShowHelpContext(context);
    // A keyword: its page, or the index when there is none. Opened here rather than through ShowHtmlHelpTopic, so
    // that test mode asks its question once.
    if (helpPresent() && !hasData(pagePath(TopicPageName(topic)))) return ShowHelpIndex();
    // Also reached when help is missing altogether, so that openPage shows the long message.
    openPage(TopicPageName(topic), true);
}

void ShowFormHelp(const QString& caption) { ShowHelp(caption); }

// Does not fall back to the index for an unknown topic, as ShowHelp does.
void ShowHtmlHelpTopic(const QString& topic) {
    diagnose(g_topicQuiet, topic);
    openPage(TopicPageName(topic), true);
}

void ShowHelpContents() { openPage(QStringLiteral("contents.htm"), true); }
void ShowHelpIndex() { openPage(QStringLiteral("index.htm"), false); }
void ShowHelpSearch() { browse(pagePath(QStringLiteral("search.htm"))); }
// Context numbers have pages named by the number.
void ShowHelpContext(long contextNumber) { openPage(QString::number(contextNumber) + QStringLiteral(".htm"), false); }

void CloseHelp() {
    if (closer()) closer()();
}

// When help is missing the user gets the message and the closer is not called.
void CloseAllHelpWindows() {
    if (!helpPresent()) {
        missingBox(false);
        return;
    }
    CloseHelp();
}

HelpCloser SetHelpCloser(HelpCloser c) {
    HelpCloser old = std::move(closer());
    closer() = std::move(c);
    return old;
}

BrowseHandler SetBrowseHandler(BrowseHandler h) {
    BrowseHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

QString VendorName() { return QStringLiteral("Quexal"); }

}  // namespace app
