#pragma once
// Help: the program's help is a folder of HTML pages opened in the desktop's browser. The folder lies beside the
// help file name of the program folder ("Orbisk.chm" gives the folder "help" with "index.htm", "contents.htm",
// "search.htm" and one page per topic). A topic's page is the topic in lower case with every blank removed, plus
// ".htm". A help folder without an index page counts as a missing help file.
#include <QString>
#include <functional>

namespace app {

QString HelpFolder();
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
// Browser windows are the desktop's: nothing to close.
void CloseHelp();
void CloseAllHelpWindows();

// Where pages go: the browser unless a test installs its own receiver. Returns the receiver it replaces.
using BrowseHandler = std::function<void(const QString& url)>;
BrowseHandler SetBrowseHandler(BrowseHandler handler);

// The vendor named in the "Missing help file" boxes.
QString VendorName();

}  // namespace app
