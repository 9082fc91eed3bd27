#pragma once
// The one table of help topics: every topic the program opens, whether a window passes it by name or it is a
// window's caption (a window's help is the page of its caption). Each has its page in the help folder, named by
// TopicPageName; tests/app/HelpPagesTest.cpp checks that every topic here has its page and that every topic the
// source passes is here. A caption not in the table (a box whose caption its caller chooses) opens the index.
#include <QString>
#include <QStringList>

namespace app {

const QStringList& HelpTopics();
// True when the topic is in the table (compared by page name: case and blanks do not count).
bool IsHelpTopic(const QString& topic);

}  // namespace app
