// The program's help: every topic the source opens has its page in help/ (from the one table of topics,
// app/HelpTopics.h, and from the source itself), every link of every page resolves, the dispatch opens each
// topic's own page (not the index), and the help window shows, searches and walks back and forth through them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSet>
#include <QTextBrowser>
#include <QUrl>

#include "DialogTestHelpers.h"
#include "app/Help.h"
#include "app/HelpTopics.h"
#include "app/ui/HelpKey.h"
#include "app/ui/HelpWindow.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

namespace {

QString SourceHelp() { return QStringLiteral(ORBISK_SOURCE_DIR "/help"); }

QString ReadText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The topics the source passes to the help: the texts given by name, and the captions of the windows whose help
// is their caption (files that call the help with windowTitle(), kCaption or kTitle).
QSet<QString> TopicsInTheSource() {
    const QList<QRegularExpression> named = {
        QRegularExpression(R"re(Show(?:Form|Html)?Help(?:Topic)?\(\s*QStringLiteral\("([^"]+)"\))re"),
        QRegularExpression(R"re(helpTopic\(\) const override \{ return QStringLiteral\("([^"]+)"\))re"),
        QRegularExpression(R"re(ShowReportSetup\(QStringLiteral\("([^"]+)"\))re"),
        QRegularExpression(R"re(caption == QLatin1String\("([^"]+)"\)\) output::ShowReportSetup)re"),
        QRegularExpression(R"re(LoginDialog::Ask\(QStringLiteral\("([^"]+)"\))re"),
        QRegularExpression(R"re(kEditTableSection = QStringLiteral\("([^"]+)"\))re"),
        // the report options dialogs: object name, caption
        QRegularExpression(R"re("frmRpt\w+Options", "([^"]+)")re"),
    };
    const QList<QRegularExpression> captions = {
        QRegularExpression(R"re(setWindowTitle\(QStringLiteral\("([^"]+)"\)\))re"),
        QRegularExpression(R"re(const QString (?:kCaption|kTitle) = QStringLiteral\("([^"]+)"\))re"),
        QRegularExpression(R"re((?:RangeDialog|MonthListsDialog|ColumnPickerDialog)\(QStringLiteral\("([^"]+)"\))re"),
    };
    static const QRegularExpression byCaption(
        R"re(Show(?:Form)?Help\((?:windowTitle\(\)|kCaption|kTitle)\)|InstallHelpKey\(this\))re");
    static const QRegularExpression dialogBase(R"re(: (?:RangeDialog|MonthListsDialog|ColumnPickerDialog)\()re");
    QSet<QString> topics;
    QDirIterator it(QStringLiteral(ORBISK_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString text = ReadText(it.next());
        for (const QRegularExpression& re : named)
            for (auto m = re.globalMatch(text); m.hasNext();) topics << m.next().captured(1);
        if (!text.contains(byCaption) && !text.contains(dialogBase)) continue;
        for (const QRegularExpression& re : captions)
            for (auto m = re.globalMatch(text); m.hasNext();) topics << m.next().captured(1);
    }
    return topics;
}

// The Help menu's items and the fixed pages of the dispatch.
bool IsDispatchWord(const QString& topic) {
    return topic == "Index" || topic == "Contents" || topic == "Search for Help on" || topic == "How to Use Help";
}

}  // namespace

TEST(HelpPages, EveryTopicOfTheTableAndOfTheSourceHasItsPage) {
    // A page is named by its topic: lower case, no blanks, and no "/" (which a file name cannot hold).
    EXPECT_EQ(app::TopicPageName(" Customizing a Toolbar "), "customizingatoolbar.htm");
    EXPECT_EQ(app::TopicPageName("Show/Hide Columns"), "showhidecolumns.htm");
    QStringList missing;
    for (const QString& topic : app::HelpTopics()) {
        const QFileInfo page(QDir(SourceHelp()).filePath(app::TopicPageName(topic)));
        if (!page.isFile() || page.size() == 0) missing << topic + " (" + page.fileName() + ")";
    }
    for (const char* fixed : {"index.htm", "contents.htm", "search.htm", "help.css"})
        if (!QFileInfo(QDir(SourceHelp()).filePath(fixed)).isFile()) missing << fixed;
    EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();

    const QSet<QString> passed = TopicsInTheSource();
    EXPECT_GE(passed.size(), 40);  // the scan found the callers
    QStringList notInTable;
    for (const QString& topic : passed)
        if (!IsDispatchWord(topic) && !app::IsHelpTopic(topic)) notInTable << topic;
    notInTable.sort();
    EXPECT_TRUE(notInTable.isEmpty()) << "topics without a page: " << notInTable.join(", ").toStdString();
    // The caption of the selection window is the program title's.
    EXPECT_TRUE(app::IsHelpTopic("Orbisk Selection"));
}

TEST(HelpPages, EveryLinkOfEveryPageResolvesAndEveryPageHasATitleAndTheStyle) {
    static const QRegularExpression link(R"re((?:href|src)="([^"]*)")re");
    static const QRegularExpression anchor(R"re((?:id|name)="([^"]+)")re");
    const QDir dir(SourceHelp());
    const QStringList pages = dir.entryList({"*.htm"}, QDir::Files);
    ASSERT_GE(pages.size(), 40);
    QStringList broken;
    for (const QString& page : pages) {
        const QString html = ReadText(dir.filePath(page));
        if (!html.contains("<title>") || !html.contains(R"(href="help.css")")) broken << page + ": no title or style";
        for (auto m = link.globalMatch(html); m.hasNext();) {
            const QString target = m.next().captured(1);
            if (target.startsWith("http://") || target.startsWith("https://") || target.startsWith("mailto:")) continue;
            const int hash = target.indexOf('#');
            const QString file = QUrl::fromPercentEncoding((hash < 0 ? target : target.left(hash)).toUtf8());
            const QString fragment = hash < 0 ? QString() : target.mid(hash + 1);
            const QString path = file.isEmpty() ? dir.filePath(page) : dir.filePath(file);
            if (file.isEmpty() && fragment.isEmpty()) {
                broken << page + ": empty link";
                continue;
            }
            if (!QFileInfo(path).isFile()) {
                broken << page + " -> " + target;
                continue;
            }
            if (fragment.isEmpty()) continue;
            bool found = false;
            for (auto a = anchor.globalMatch(ReadText(path)); a.hasNext() && !found;)
                found = a.next().captured(1) == fragment;
            if (!found) broken << page + " -> " + target + " (no such part)";
        }
    }
    EXPECT_TRUE(broken.isEmpty()) << broken.join("\n").toStdString();
}

// Every topic through the dispatch opens its own page of the real help, never the index in its place.
TEST(HelpPages, TheDispatchOpensEachTopicsOwnPage) {
    TempFolders folders;
    ScopedScriptedUi ui;
    ASSERT_TRUE(QDir().mkpath(folders.inHome("help")));
    for (const QString& file : QDir(SourceHelp()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(SourceHelp()).filePath(file), folders.inHome("help/" + file)));
    QStringList opened;
    auto old = app::SetBrowseHandler([&](const QString& url) { opened << QFileInfo(QUrl(url).toLocalFile()).fileName(); });
    for (const QString& topic : app::HelpTopics()) {
        opened.clear();
        app::ShowHelp(topic);
        ASSERT_EQ(opened.size(), 1) << topic.toStdString();
        if (topic != "Index") { EXPECT_NE(opened.first(), "index.htm") << topic.toStdString(); }
    }
    app::SetBrowseHandler(old);
    EXPECT_TRUE(ui->shown().isEmpty());
}

TEST(HelpWindow, ShowsPagesGoesBackAndForwardAndSearchesTheirWords) {
    TempFolders folders;
    ScopedScriptedUi ui;
    ASSERT_TRUE(QDir().mkpath(folders.inHome("help")));
    for (const QString& file : QDir(SourceHelp()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(SourceHelp()).filePath(file), folders.inHome("help/" + file)));
    auto oldViewer = app::SetHelpViewer([](const QString& page) { HelpWindow::instance()->ShowPage(page); });
    app::ShowHelp("Report Grid");
    HelpWindow* w = HelpWindow::instance();
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(w->currentPage(), "reportgrid.htm");
    EXPECT_TRUE(w->windowTitle().startsWith("Orbisk Help - ")) << w->windowTitle().toStdString();
    app::ShowHelpContents();
    EXPECT_EQ(w->currentPage(), "contents.htm");
    EXPECT_TRUE(w->backAction()->isEnabled());
    w->backAction()->trigger();
    EXPECT_EQ(w->currentPage(), "reportgrid.htm");
    ASSERT_TRUE(w->forwardAction()->isEnabled());
    w->forwardAction()->trigger();
    EXPECT_EQ(w->currentPage(), "contents.htm");

    // Search: every word must be on a page; the families page is where ownership is edited.
    const QStringList hits = w->Search("ownership percent");
    EXPECT_TRUE(hits.contains(app::TopicPageName("Edit Families & Entities"))) << hits.join(", ").toStdString();
    EXPECT_TRUE(w->Search("nosuchwordanywhere").isEmpty());
    EXPECT_EQ(w->results()->count(), 1);  // the "No page holds these words." line

    // The browser preference is kept in QXWIN.INI.
    w->inBrowserAction()->trigger();
    EXPECT_TRUE(app::HelpInBrowser());
    w->inBrowserAction()->trigger();
    EXPECT_FALSE(app::HelpInBrowser());
    w->close();
    app::SetHelpViewer(oldViewer);
    EXPECT_TRUE(ui->shown().isEmpty());
}

// Help asked for in a modal dialog (F1 or its Help button) opens where the user can read and use it while the
// dialog waits: the help window belongs to the dialog, stands above it and takes the keyboard (keys go through the
// window system's queue, which holds them back from a window a modal dialog blocks). Once the dialog closes, the
// help window is the program's own again and stays open.
TEST(HelpWindow, FromAModalDialogItOpensAboveTheDialogAndTakesInput) {
    TempFolders folders;
    ScopedScriptedUi ui;
    ASSERT_TRUE(QDir().mkpath(folders.inHome("help")));
    for (const QString& file : QDir(SourceHelp()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(SourceHelp()).filePath(file), folders.inHome("help/" + file)));
    auto oldViewer = app::SetHelpViewer([](const QString& page) { HelpWindow::instance()->ShowPage(page); });
    QDialog dialog;
    dialog.setWindowTitle("Format Cells");
    auto* box = new QLineEdit(&dialog);
    box->setFocus();
    app::InstallHelpKey(&dialog);
    bool checked = false;
    QTimer::singleShot(0, &dialog, [&] {
        QApplication::setActiveWindow(&dialog);
        QTest::keyClick(box, Qt::Key_F1);
        HelpWindow* w = HelpWindow::instance();
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->currentPage(), "formatcells.htm");
        EXPECT_EQ(w->owningDialog(), &dialog);
        EXPECT_TRUE(w->isWindow());
        ASSERT_NE(w->windowHandle(), nullptr);
        EXPECT_EQ(w->windowHandle()->transientParent(), dialog.windowHandle());  // kept above the dialog
        EXPECT_TRUE(w->isEnabled());
        w->searchBox()->setFocus();
        QApplication::setActiveWindow(w);
        QTest::keyClick(w->windowHandle(), Qt::Key_A, Qt::NoModifier);
        QTest::keyClick(w->windowHandle(), Qt::Key_B, Qt::NoModifier);
        EXPECT_EQ(w->searchBox()->text(), "ab");
        checked = true;
        dialog.accept();
    });
    dialog.exec();
    ASSERT_TRUE(checked);
    HelpWindow* w = HelpWindow::instance();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->owningDialog(), nullptr);
    EXPECT_EQ(w->parentWidget(), nullptr);
    EXPECT_EQ(w->currentPage(), "formatcells.htm");
    w->close();
    app::SetHelpViewer(oldViewer);
    EXPECT_TRUE(ui->shown().isEmpty());
}
