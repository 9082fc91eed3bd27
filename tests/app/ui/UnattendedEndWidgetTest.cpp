// A termination signal (a logout, a service stop) while a box is open, with nobody there to answer it: the box takes
// its escape answer, or else its default (never Retry, which would only ask again), the close goes on once the
// command that showed it has returned, and a box shown after the signal is answered at once, without a window.
// (Before, the close waited for a person to answer the box, indefinitely.)
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include "app/ui/GuardedApplication.h"
#include "platform/TerminationSignal.h"
#include "platform/ui/QtUiService.h"
#include "support/ScriptedUi.h"

using namespace platform;

TEST(UnattendedEnd, ABoxOpenAtATerminationSignalTakesItsUnattendedAnswerAndTheCloseGoesOn) {
    ScopedUi qt(std::make_unique<QtUiService>());
    app::NoteMainLoopRuns();
    const auto startOver = qScopeGuard([] { ForgetEndingUnattended(); });
    struct Case {
        const char* what;
        int buttons;
        int defaultButton;
        int answer;
    };
    const Case cases[] = {
        {"OK alone (\"Please enter at least 4 digits for the year.\")", MB_OK, MB_DEFBUTTON1, IDOK},
        {"Yes, No, Cancel: its Cancel", MB_YESNOCANCEL, MB_DEFBUTTON1, IDCANCEL},
        {"Abort, Retry, Ignore with Retry the default: Abort", MB_ABORTRETRYIGNORE, MB_DEFBUTTON2, IDABORT},
        {"Abort, Retry, Ignore with Ignore the default", MB_ABORTRETRYIGNORE, MB_DEFBUTTON3, IDIGNORE},
        {"Yes, No with No the default", MB_YESNO, MB_DEFBUTTON2, IDNO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ForgetEndingUnattended();
        MessageBoxRequest box;
        box.text = QStringLiteral("The books' server did not answer.");
        box.title = QStringLiteral("Orbisk");
        box.buttons = c.buttons;
        box.defaultButton = c.defaultButton;
        bool closed = false;
        QTimer signal;
        signal.setSingleShot(true);
        QObject::connect(&signal, &QTimer::timeout, [&] { app::CloseOnceCommandsEnd([&] { closed = true; }); });
        signal.start(200);
        // A person answers after 8 s at the latest (so that the test ends without the change): Return.
        QTimer person;
        person.setSingleShot(true);
        QObject::connect(&person, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) PressKey(modal, Qt::Key_Return);
        });
        person.start(8000);
        QElapsedTimer waited;
        waited.start();
        EXPECT_EQ(ui().messageBox(box), c.answer);
        EXPECT_LT(waited.elapsed(), 4000);
        for (int i = 0; i < 100 && !closed; ++i) QTest::qWait(20);
        EXPECT_TRUE(closed);

        // Shown after the signal: answered at once.
        person.start(8000);
        waited.restart();
        EXPECT_EQ(ui().messageBox(box), c.answer);
        EXPECT_LT(waited.elapsed(), 1000);
        QTest::qWait(50);
    }
}
