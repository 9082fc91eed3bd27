#pragma once
// Help: the program's help is a folder of HTML pages ("index.htm", "contents.htm", "search.htm" and one page per
// topic, app/HelpTopics.h), shown in the program's help window (app/ui/HelpWindow.h) or, when the user prefers, in
// the desktop's browser. The folder is "help" in the program folder when it holds the pages (a folder of one's own),
// else the one installed with the program: "help" beside the program's binary (the build tree) or
// "../share/orbisk/help" from it (an installed program). A topic's page is the topic in lower case with every blank
// (and any "/") removed, plus ".htm". A help folder without an index page counts as a missing help file.
#include <QString>
#include <QStringList>
#include <functional>

namespace app {

// The help folder the pages are opened from (the program folder's "help" when no folder holds the pages).
QString HelpFolder();
QString ProgramHelpFolder();
QStringList InstalledHelpFolders();
bool IsChmFile(const QString& fileName);
// The page name of a topic: lower case, trimmed, blanks removed, ".htm" appended.
QString TopicPageName(const QString& topic);

// Opens the help at a topic: "" and "Index" the index, "Contents" the contents, "Search for Help on" the search
// page, "How to Use Help" the contents, any other text its page (the index when there is no such page).
void ShowHelp(const QString& topic);
void ShowFormHelp(const QString& caption);
void ShowHtmlHelpTopic(const QString& topic);
void ShowHelpContents();
void ShowHelpIndex();
void ShowHelpSearch();
void ShowHelpContext(long contextNumber);
// Close the program's help window (browser windows are the desktop's and stay). CloseAllHelpWindows first tests
// the help folder as the other help calls do and shows the "Missing help file" box when it holds no pages.
void CloseHelp();
void CloseAllHelpWindows();

// Where pages go: the help viewer (the help window the program installs at start-up) unless QXWIN.INI [Orbisk]
// "HelpInBrowser" is on or there is no viewer: then the desktop's browser. A test installs its own receiver, which
// takes every page. Each setter returns what it replaces.
using HelpViewer = std::function<void(const QString& pageFile)>;
HelpViewer SetHelpViewer(HelpViewer viewer);
bool HelpInBrowser();
void SetHelpInBrowser(bool inBrowser);

// What closes the help viewer: the help window installs it with itself.
using HelpCloser = std::function<void()>;
HelpCloser SetHelpCloser(HelpCloser closer);

using BrowseHandler = std::function<void(const QString& url)>;
BrowseHandler SetBrowseHandler(BrowseHandler handler);

// The vendor named in the "Missing help file" boxes.
QString VendorName();

}  // namespace app
