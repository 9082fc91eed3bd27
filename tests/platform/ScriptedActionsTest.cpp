// Scripted actions: a click that opens a modal dialog does not stop the script; the lines after it are played in
// the dialog, and the script goes on after the dialog closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <QVBoxLayout>

#include "platform/ui/ScriptedActions.h"

TEST(ScriptedActions, PlayOnWhileAModalDialogIsOpen) {
    QWidget window;
    window.setObjectName("frmOuter");
    auto* layout = new QVBoxLayout(&window);
    auto* open = new QPushButton("Open", &window);
    open->setObjectName("cmdOpen");
    auto* after = new QCheckBox("After", &window);
    after->setObjectName("chkAfter");
    layout->addWidget(open);
    layout->addWidget(after);
    bool innerChecked = false;
    int closedWith = -1;
    QObject::connect(open, &QPushButton::clicked, [&] {
        QDialog dialog(&window);
        dialog.setObjectName("frmInner");
        auto* l = new QVBoxLayout(&dialog);
        auto* box = new QCheckBox("Inner", &dialog);
        box->setObjectName("chkInner");
        auto* ok = new QPushButton("OK", &dialog);
        ok->setObjectName("cmdInnerOK");
        l->addWidget(box);
        l->addWidget(ok);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        closedWith = dialog.exec();
        innerChecked = box->isChecked();
    });
    window.show();
    platform::StartScriptedActions("click cmdOpen\nwaitfor frmInner\nclick chkInner\nclick cmdInnerOK\nclick chkAfter");
    EXPECT_TRUE(QTest::qWaitFor([&] { return after->isChecked(); }, 5000));
    EXPECT_EQ(closedWith, QDialog::Accepted);
    EXPECT_TRUE(innerChecked);
}

// A tree: "items" lists the nodes that show, indented by level; "choose" clicks the showing node of that text, and
// one that never shows is skipped once its wait (10 s, as a list may still be filling) has run out.
TEST(ScriptedActions, TreeNodesListedAndClicked) {
    QTemporaryDir dir;
    QTreeWidget tree;
    tree.setObjectName("tvwTest");
    auto* root = new QTreeWidgetItem(&tree, {"Root"});
    auto* open = new QTreeWidgetItem(root, {"Open"});
    new QTreeWidgetItem(open, {"Leaf"});
    auto* closed = new QTreeWidgetItem(root, {"Closed"});
    new QTreeWidgetItem(closed, {"Hidden"});
    root->setExpanded(true);
    open->setExpanded(true);
    QString clicked;
    QObject::connect(&tree, &QTreeWidget::itemClicked, [&](QTreeWidgetItem* n, int) { clicked = n->text(0); });
    tree.show();
    const QString file = dir.filePath("nodes.txt");
    platform::StartScriptedActions("choose tvwTest Hidden\nchoose tvwTest Leaf\nitems tvwTest " + file);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(file); }, 45000));  // the hidden node is waited for first
    EXPECT_EQ(clicked, QStringLiteral("Leaf"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("Root\n  Open\n    Leaf\n  Closed\n"));
}

// A run that lets window events run holds the script: the line after the click that started it plays only when the
// run is over (it reads what the run left, not what it found half done), while a modal dialog the run opens takes
// the lines meant for it.
TEST(ScriptedActions, LinesWaitForARunThatLetsEventsRun) {
    QWidget window;
    window.setObjectName("frmOuter");
    auto* layout = new QVBoxLayout(&window);
    auto* start = new QPushButton("Run", &window);
    start->setObjectName("cmdRun");
    auto* after = new QCheckBox("After", &window);
    after->setObjectName("chkAfter");
    layout->addWidget(start);
    layout->addWidget(after);
    bool running = false, checkedDuringRun = false, askedDuringRun = false;
    QObject::connect(start, &QPushButton::clicked, [&] {
        const platform::ScriptedActionsPause pause;
        running = true;
        QTest::qWait(400);  // the run's first half: window events run
        QDialog question(&window);
        question.setObjectName("frmQuestion");
        auto* l = new QVBoxLayout(&question);
        auto* yes = new QPushButton("Yes", &question);
        yes->setObjectName("cmdYes");
        l->addWidget(yes);
        QObject::connect(yes, &QPushButton::clicked, &question, &QDialog::accept);
        askedDuringRun = question.exec() == QDialog::Accepted;
        QTest::qWait(400);  // the second half
        running = false;
    });
    QObject::connect(after, &QCheckBox::toggled, [&] { checkedDuringRun = running; });
    window.show();
    platform::StartScriptedActions("click cmdRun\nwaitfor frmQuestion\nclick cmdYes\nclick chkAfter");
    EXPECT_TRUE(QTest::qWaitFor([&] { return after->isChecked(); }, 10000));
    EXPECT_TRUE(askedDuringRun);
    EXPECT_FALSE(checkedDuringRun);
}

// "menu" acts as a user's click: an item of a greyed menu, or a greyed item, does nothing; the script goes on.
TEST(ScriptedActions, AGreyedMenuOrItemIsNotTriggered) {
    QMainWindow window;
    window.setObjectName("frmMenus");
    QMenu* data = window.menuBar()->addMenu("&Data");
    QAction* totals = data->addAction("Show T&otals");
    QAction* greyed = data->addAction("&Totals...");
    greyed->setEnabled(false);
    QMenu* format = window.menuBar()->addMenu("F&ormat");
    QAction* cells = format->addAction("&Cells...");
    format->menuAction()->setEnabled(false);
    QAction* last = data->addAction("&Last");
    int shown = 0, totalled = 0, formatted = 0;
    bool lastRun = false;
    QObject::connect(totals, &QAction::triggered, [&] { ++shown; });
    QObject::connect(greyed, &QAction::triggered, [&] { ++totalled; });
    QObject::connect(cells, &QAction::triggered, [&] { ++formatted; });
    QObject::connect(last, &QAction::triggered, [&] { lastRun = true; });
    window.show();
    platform::StartScriptedActions(
        "menu frmMenus Data|Show Totals\nmenu frmMenus Data|Totals\nmenu frmMenus Format|Cells\nmenu frmMenus Data|Last");
    EXPECT_TRUE(QTest::qWaitFor([&] { return lastRun; }, 5000));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(totalled, 0);
    EXPECT_EQ(formatted, 0);
}
