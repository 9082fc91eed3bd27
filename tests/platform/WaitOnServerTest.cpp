// Waiting on the server while the windows are drawn, on real widgets offscreen: a click that comes during a wait is
// dropped, never delivered in the middle of the command that waits (a second Screen inside the run); a box that
// an event opens meanwhile still takes its own clicks; a click after the wait acts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "platform/WaitOnServer.h"

namespace {

TEST(WaitOnServer, AClickDuringAWaitIsDroppedAndABoxOpenedMeanwhileTakesItsOwn) {
    QPushButton screen(QStringLiteral("Screen"));
    int runs = 0;
    QObject::connect(&screen, &QPushButton::clicked, [&] { ++runs; });
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));

    bool boxAnswered = false;
    // 1.3 s into the wait (beyond the second in which no events run): the second click, then a box an event opens,
    // answered by its own click.
    QTimer::singleShot(1300, &screen, [&] { QTest::mouseClick(&screen, Qt::LeftButton); });
    QTimer::singleShot(1400, &screen, [&] {
        QDialog box;
        QPushButton ok(QStringLiteral("OK"), &box);
        QObject::connect(&ok, &QPushButton::clicked, &box, &QDialog::accept);
        QTimer::singleShot(100, &ok, [&] { QTest::mouseClick(&ok, Qt::LeftButton); });
        boxAnswered = box.exec() == QDialog::Accepted;
    });
    platform::RunWhileScreenDrawn([] { QThread::msleep(2000); });
    QApplication::processEvents();
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(boxAnswered);

    QTest::mouseClick(&screen, Qt::LeftButton);  // after the command
    EXPECT_EQ(runs, 1);
}

// A wait that met a silent server notes it as it ends, before the input held back meanwhile is taken: that input is
// dropped and is no command of the user, so the silence stays for the command that met it. A click after it ends it.
TEST(WaitOnServer, InputHeldBackDuringAWaitDoesNotEndASilenceTheWaitNoted) {
    QPushButton screen(QStringLiteral("Screen"));
    int runs = 0;
    QObject::connect(&screen, &QPushButton::clicked, [&] { ++runs; });
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    platform::ServerAnswers();

    platform::RunWhileScreenDrawn([] { QThread::msleep(1300); },
                                  [&] {
                                      platform::NoteServerSilent();
                                      QTest::mouseClick(&screen, Qt::LeftButton);  // held back by the wait
                                  });
    QApplication::processEvents();
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(platform::ServerSilent());

    QTest::mouseClick(&screen, Qt::LeftButton);  // the user's next command
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(platform::ServerSilent());
}

}  // namespace
