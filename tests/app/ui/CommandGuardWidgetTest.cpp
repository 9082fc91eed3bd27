// The guard where the event loop runs commands (the program's application object, which every test program runs
// under): an error a menu command raises and none of its routines trapped ends in a box that names it, and the
// program goes on, the window still there and the next command running.
#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <stdexcept>

#include "app/CommonArea.h"
#include "app/ui/GuardedApplication.h"
#include "platform/ErrorBox.h"
#include "support/ScriptedUi.h"

namespace {

TEST(CommandGuard, AnErrorAMenuCommandRaisesEndsInABoxNamingItAndTheProgramGoesOn) {
    ASSERT_NE(dynamic_cast<app::GuardedApplication*>(QCoreApplication::instance()), nullptr);
    ScopedScriptedUi ui;
    GLOBAL.sTitle = QStringLiteral("Orbisk");
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    QAction* print = file->addAction(QStringLiteral("&Print..."));
    QAction* other = file->addAction(QStringLiteral("&Other"));
    int printed = 0, others = 0;
    QObject::connect(print, &QAction::triggered, [&] {
        ++printed;
        throw platform::RuntimeError(482, QStringLiteral("Printer error: cannot print to /nowhere/report.pdf"));
    });
    QObject::connect(other, &QAction::triggered, [&] {
        ++others;
        throw std::runtime_error("out of range");
    });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Each command chosen from the menu with the keyboard, as a user does.
    auto choose = [&](QAction* action) {
        file->popup(window.mapToGlobal(QPoint(0, 0)));
        file->setActiveAction(action);
        QTest::keyClick(file, Qt::Key_Return);
        file->hide();
    };
    choose(print);
    ASSERT_EQ(printed, 1);
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text,
              "Error: 482\r\nPrinter error: cannot print to /nowhere/report.pdf\r\n\r\nThe command was not finished.");
    EXPECT_EQ(ui->shown()[0].title, "Orbisk");
    EXPECT_TRUE(window.isVisible());

    // The program goes on: the next command runs, and an error of another kind is named by its words.
    choose(other);
    EXPECT_EQ(others, 1);
    ASSERT_EQ(ui->shown().size(), 2);
    EXPECT_EQ(ui->shown()[1].text, "Error: 5\r\nout of range\r\n\r\nThe command was not finished.");
    choose(print);
    EXPECT_EQ(printed, 2);
    EXPECT_EQ(ui->shown().size(), 3);
}

}  // namespace
