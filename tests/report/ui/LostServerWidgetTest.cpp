// The books' MariaDB server (the test's own) stopped and started again under the windows, offscreen, on the sample
// books: the lost connection is told in one box, whatever reads after it, and the command after the server is back
// works. The selection window that reads its lists at each activation (the families marked changed), a family report
// run from the window, the families window's Save, whose edit is kept and saved once the server is back, its refresh
// tick, which leaves the loss to the user's next command, and its Update Ownership %.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/FiscalCalendar.h"
#include "app/ProgramChain.h"
#include "app/RunScope.h"
#include "app/Startup.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/WriteTransactions.h"
#include "families/ui/FamilyWindow.h"
#include "generator/SampleBooks.h"
#include "output/ReportOptionWords.h"
#include "platform/WaitOnServer.h"
#include "platform/ProfileStrings.h"
#include "platform/ReportGrid.h"
#include "report/ReportEngines.h"
#include "report/ReportRun.h"
#include "report/RunEntitySettings.h"
#include "report/ui/ReportSelectionDialog.h"
#include "support/BooksOnBackend.h"
#include "support/MariaDb.h"
#include "support/SqlRows.h"

namespace {

const QString kLost = QStringLiteral("Lost connection to the books' server (");

class LostServerWindows : public testing::Test {
protected:
    void SetUp() override {
        if (!server.ok()) {
            if (testsupport::MariaDbRequired()) FAIL() << server.error().toStdString();
            GTEST_SKIP() << server.error().toStdString();
        }
        books = std::make_unique<testsupport::BooksOnBackend>(platform::Backend::MySql,
                                                              [](QSqlDatabase db) { books::WriteSampleBooks(db); });
        ASSERT_TRUE(books->ok()) << books->error().toStdString();
        GLOBAL.sTitle = QStringLiteral("Orbisk");
        app::startup::LoadDateRangeSettings();
        report::RegisterBuiltInEngines();
    }
    void TearDown() override {
        ReportSelectionDialog::unload();
        // What the built-in engines installed goes with them: a run of a later test in this process that loads an
        // entity would otherwise clear the chart selection it stored through the selection services' hook.
        for (int g = 1; g <= 12; ++g) {
            report::RegisterEngine(g, {});
            report::RegisterReportNames(g, {});
        }
        report::run::Services() = report::run::RunServices{};
        report::SetChartSelectionReset({});
        for (int programCode : {29, 34, 36, 38}) app::RegisterChainedProgram(programCode, {});
        if (server.ok()) server.start();  // the database is dropped on it
        books.reset();
    }
    // The server's wait of the settings file, taken by a connection opened anew.
    void useServerTimeout(int seconds) {
        ASSERT_TRUE(platform::WritePrivateProfileString("SQL", "ServerTimeout", QString::number(seconds),
                                                        books->path(QStringLiteral("qxsql.ini"))));
        GLOBAL.SQL.bDBConnected = false;  // the wait is set when the connection opens
        db::EnsureConnected();
    }
    QString joined() { return books->boxes().join(QStringLiteral("\n---\n")); }
    // The families window's grid row of Tarrow Woodworks LLC in 2008 (0 when there is none).
    static int woodworksRow(FamilyWindow& window) {
        for (int r = 1; r < window.grid().rows(); ++r)
            if (window.grid().text(r, FamilyWindow::kColName) == QLatin1String("Tarrow Woodworks LLC") &&
                window.grid().text(r, FamilyWindow::kColYear) == QLatin1String("2008"))
                return r;
        return 0;
    }
    // The family statement 1-4 of December 2008, run from the selection window.
    static bool runFamilyReport(const report::run::RunHooks& hooks) {
        InitCommonArea();  // as a run from the desktop finds it
        GLOBAL.sTitle = QStringLiteral("Orbisk");
        app::SetPeriodNames(GLOBAL.sMonthNames);
        report::run::SetLastLoadedEntity(0);
        GLOBAL.ICommon[107] = 12;
        GLOBAL.ICommon[108] = 2008;
        GLOBAL.ICommon[109] = 2008;
        report::run::RunChoice choice;
        choice.group = 1;
        choice.listPosition = 1;
        choice.reportNo = 4;
        choice.familyChosen = true;
        choice.chosenName = QStringLiteral("Tarrow Family");
        return report::run::RunSelectedReport(report::run::kModeScreen, choice, hooks);
    }

    testsupport::OwnMariaDbServer server;
    std::unique_ptr<testsupport::BooksOnBackend> books;
};

TEST_F(LostServerWindows, TheSelectionWindowTellsTheLossOnceAndReadsItsListsWhenTheServerIsBack) {
    ReportSelectionDialog* dialog = ReportSelectionDialog::load();
    dialog->show();
    QApplication::processEvents();
    ASSERT_TRUE(books->boxes().isEmpty());
    app::SetFamiliesChanged(true);  // a save in the families window: the lists are read at each activation

    server.stop();
    // Each box closed activates the window again: its lists are read again each time.
    for (int activation = 0; activation < 6; ++activation) dialog->Form_Activate();
    const QStringList boxes = books->boxes();
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n---\n").toStdString();
    EXPECT_TRUE(boxes.first().startsWith(kLost)) << boxes.first().toStdString();

    ASSERT_TRUE(server.start()) << server.error().toStdString();
    dialog->cboEntityFamily[1]->clear();
    dialog->Form_Activate();
    EXPECT_TRUE(books->boxes().isEmpty());
    EXPECT_GE(dialog->cboEntityFamily[1]->findText(QStringLiteral("Tarrow Family")), 0);
}

// The server stopped under the selection window: its reads at an activation tell the loss, and Screen in the same
// command runs the report without a second box (before: the run told it again in the driver's words). The user's
// next command, the server still stopped, is told once again.
TEST_F(LostServerWindows, ACommandTellsTheLossOnceAndTheNextCommandTellsItAgain) {
    ReportSelectionDialog* dialog = ReportSelectionDialog::load();
    dialog->show();
    QApplication::processEvents();
    ASSERT_TRUE(books->boxes().isEmpty());
    app::SetFamiliesChanged(true);  // the lists are read at each activation

    server.stop();
    dialog->Form_Activate();
    EXPECT_FALSE(runFamilyReport({}));
    QStringList boxes = books->boxes();
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n---\n").toStdString();
    EXPECT_TRUE(boxes.first().startsWith(kLost)) << boxes.first().toStdString();

    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(2, 2));  // the user's next command
    EXPECT_FALSE(runFamilyReport({}));
    boxes = books->boxes();
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n---\n").toStdString();
    EXPECT_TRUE(boxes.first().startsWith(kLost)) << boxes.first().toStdString();
}

// The server stopped under the selection window whose lists are read at an activation: the failed reading keeps the
// names the boxes held (before, the Family box was emptied), and Screen with an empty Family box never says the books
// hold none ("No entity or families setup ..."): it reads the lists again, and once the server is back it goes on.
TEST_F(LostServerWindows, AFailedReadingOfTheListsIsNoStatementThatTheBooksHoldNone) {
    ReportSelectionDialog* dialog = ReportSelectionDialog::load();
    dialog->show();
    dialog->optEntityFamily[1]->setChecked(true);
    QApplication::processEvents();
    ASSERT_TRUE(books->boxes().isEmpty());
    app::SetFamiliesChanged(true);  // the lists are read at each activation

    server.stop();
    dialog->Form_Activate();
    QStringList boxes = books->boxes();
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n---\n").toStdString();
    EXPECT_TRUE(boxes.first().startsWith(kLost)) << boxes.first().toStdString();
    EXPECT_GE(dialog->cboEntityFamily[1]->findText(QStringLiteral("Tarrow Family")), 0);

    dialog->cboEntityFamily[1]->clear();  // as after a start with the server away
    app::SetFamiliesChanged(false);
    EXPECT_FALSE(dialog->EnsureFamilyOrEntityChosen());
    boxes = books->boxes();
    EXPECT_FALSE(boxes.join("\n").contains(QStringLiteral("No entity or families setup"))) << boxes.join("\n---\n").toStdString();

    ASSERT_TRUE(server.start()) << server.error().toStdString();
    dialog->EnsureFamilyOrEntityChosen();  // Screen again
    boxes = books->boxes();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n---\n").toStdString();
    EXPECT_GE(dialog->cboEntityFamily[1]->findText(QStringLiteral("Tarrow Family")), 0);
}

// Counts the paint events of the object it watches.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// The server freezes (its process stopped: it takes connections and answers nothing) under the selection window that
// reads its lists at an activation. With ServerTimeout=3 the activation waits one wait, not a new connection's
// wait after it and each later list's again (before: 3 s for the read, 3 s for the handshake of the new connection,
// and so on for every list); the window is drawn meanwhile (a screen that asks for it every 50 ms); one box names the
// loss; a box closed and the window activated again, or a report run, in the same command waits no more and shows
// no box more. The user's next command after the server goes on (SIGCONT) reads the lists on a new connection.
TEST_F(LostServerWindows, AServerThatStopsAnsweringIsWaitedForOnceWhileTheWindowIsDrawn) {
    constexpr int kTimeout = 3;
    useServerTimeout(kTimeout);
    if (HasFatalFailure()) return;
    ReportSelectionDialog* dialog = ReportSelectionDialog::load();
    dialog->show();
    QApplication::processEvents();
    ASSERT_TRUE(books->boxes().isEmpty());
    app::SetFamiliesChanged(true);

    PaintCounter counter;
    dialog->installEventFilter(&counter);
    QTimer redraw;  // what the screen asks of a window that is uncovered or resized
    QObject::connect(&redraw, &QTimer::timeout, dialog, [dialog] { dialog->update(); });
    redraw.start(50);
    QApplication::processEvents();
    counter.paints = 0;

    ASSERT_TRUE(server.pause());
    QElapsedTimer waited;
    waited.start();
    dialog->Form_Activate();
    dialog->Form_Activate();  // the box closed: the window is activated again
    EXPECT_FALSE(runFamilyReport({}));  // a run the same command starts (Screen) tells it no more
    const qint64 seconds = waited.elapsed() / 1000;
    server.resume();
    redraw.stop();
    dialog->removeEventFilter(&counter);

    EXPECT_LT(seconds, kTimeout * 5 / 2) << "waited " << seconds << " s";
    EXPECT_GT(counter.paints, 0);
    const QStringList boxes = books->boxes();
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n---\n").toStdString();
    EXPECT_TRUE(boxes.first().startsWith(kLost)) << boxes.first().toStdString();

    // The user's next command (a click on the window) with the server answering again.
    dialog->cboEntityFamily[1]->clear();
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(2, 2));
    dialog->Form_Activate();
    EXPECT_TRUE(books->boxes().isEmpty());
    EXPECT_GE(dialog->cboEntityFamily[1]->findText(QStringLiteral("Tarrow Family")), 0);
}

// The server freezes and stays frozen over two commands (ServerTimeout=2). The first Screen tells the loss. The second
// Screen's own look-up of the family, before its run, waits for the server again and fails without a box (the loss
// was told, in the first command); the run it starts then tells it once, as a command of its own (before: the run took
// the server's silence for a loss told in this command and gave up without a word, the report window left empty).
TEST_F(LostServerWindows, EachScreenOnAFrozenServerTellsTheLossOnceEvenWhenAnEarlierCommandToldItFirst) {
    constexpr int kTimeout = 2;
    useServerTimeout(kTimeout);
    if (HasFatalFailure()) return;
    ReportSelectionDialog* dialog = ReportSelectionDialog::load();
    dialog->show();
    QApplication::processEvents();
    ASSERT_TRUE(books->boxes().isEmpty());

    ASSERT_TRUE(server.pause());
    for (int command = 1; command <= 2; ++command) {
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(2, 2));  // the user's command
        QElapsedTimer waited;
        waited.start();
        db::RecordSetPtr rs;
        long error = 0;
        db::ExecuteSQL(QStringLiteral("SELECT * FROM Family WHERE Family_Name = 'Tarrow Family'"), rs, error);
        EXPECT_NE(error, 0) << "command " << command;
        EXPECT_FALSE(runFamilyReport({})) << "command " << command;
        EXPECT_LT(waited.elapsed(), kTimeout * 1500) << "command " << command;
        const QStringList boxes = books->boxes();
        ASSERT_EQ(boxes.size(), 1) << "command " << command << ": " << boxes.join("\n---\n").toStdString();
        EXPECT_TRUE(boxes.first().startsWith(kLost)) << boxes.first().toStdString();
        EXPECT_TRUE(GLOBAL.Rpt.ReportCaption.endsWith(QStringLiteral(" (incomplete)")))
            << GLOBAL.Rpt.ReportCaption.toStdString();
    }
    server.resume();
}

// Options... OK with the server stopped, after an earlier command told the lost connection: the write gives up
// without a box of its own, and OK says that none of the options was saved (before: nothing at all, as if saved). With
// the server back, OK saves them without a box.
TEST_F(LostServerWindows, OptionsOkAfterTheLossWasToldSaysThatNoneWasSaved) {
    GLOBAL.IEntityNo = 1;
    output::ReadReportOptionWords(1);
    const output::OptionDialogSpec& dialog = *output::OptionDialogOf(1);
    output::OptionValues values = output::DecodeOptionWords(dialog, GLOBAL.ICommon);
    values.checks[1] = !values.checks[1];
    const auto stored = [] {
        return testsupport::QueryRows(QStringLiteral("SELECT Rpt_Opt_ISBS FROM Entity WHERE Entity_No = 1"));
    };
    const QStringList before = stored();

    server.stop();
    db::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL(QStringLiteral("SELECT * FROM Entity WHERE Entity_No = 1"), rs, error);  // an earlier command
    QStringList boxes = books->boxes();
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n---\n").toStdString();
    EXPECT_TRUE(boxes.first().startsWith(kLost)) << boxes.first().toStdString();

    platform::UserCommandBegins();  // Options... and its OK
    EXPECT_TRUE(output::SaveReportOptionWords(1, values));
    boxes = books->boxes();
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n---\n").toStdString();
    EXPECT_TRUE(boxes.first().startsWith(QStringLiteral("None of these options was saved"))) << boxes.first().toStdString();

    ASSERT_TRUE(server.start()) << server.error().toStdString();
    platform::UserCommandBegins();
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(output::SaveReportOptionWords(1, values));
    const QString after = joined();
    EXPECT_TRUE(after.isEmpty()) << after.toStdString();
    EXPECT_NE(stored(), before);
}

// A family report run with the server gone: one box names the lost connection, the report is incomplete, and no
// advice ("No entities in the family ... Edit family to add entities?") is built on the members never read. Run
// again with the server back, it is complete without a box.
TEST_F(LostServerWindows, AReportRunTellsTheLossOnceAndRunsAgainWhenTheServerIsBack) {
    const auto run = &LostServerWindows::runFamilyReport;
    report::run::RunHooks hooks;
    bool stopped = false;
    hooks.suspendGridDrawing = [&](bool suspended) {
        if (suspended && !std::exchange(stopped, true)) server.stop();  // as the run begins
    };
    EXPECT_FALSE(run(hooks));
    ASSERT_TRUE(stopped);
    const QStringList boxes = books->boxes();
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n---\n").toStdString();
    EXPECT_TRUE(boxes.first().startsWith(kLost)) << boxes.first().toStdString();
    EXPECT_TRUE(GLOBAL.Rpt.ReportCaption.endsWith(QStringLiteral(" (incomplete)")))
        << GLOBAL.Rpt.ReportCaption.toStdString();

    ASSERT_TRUE(server.start()) << server.error().toStdString();
    EXPECT_TRUE(run({}));
    const QString after = joined();
    EXPECT_TRUE(after.isEmpty()) << after.toStdString();
    EXPECT_FALSE(GLOBAL.Rpt.ReportCaption.endsWith(QStringLiteral(" (incomplete)")));
}

// Update Ownership % with the server gone: the families could not be read, and the box says so, never that the family
// has no members; with the server back the members are read and named.
TEST_F(LostServerWindows, UpdateOwnershipOnALostServerSaysTheFamiliesCouldNotBeRead) {
    FamilyWindow window;
    window.LoadFamilyTree();
    ASSERT_TRUE(books->boxes().isEmpty());
    server.stop();
    window.UpdateOwnership(0, QStringLiteral("2008"), false);
    const QString boxes = joined();
    EXPECT_TRUE(boxes.startsWith(kLost)) << boxes.toStdString();
    EXPECT_FALSE(boxes.contains(QStringLiteral("has no members"))) << boxes.toStdString();
    EXPECT_TRUE(boxes.contains(QStringLiteral("2008 not updated: the families could not be read from the books.")))
        << boxes.toStdString();

    // The server back, the same command reads the members again and names each (every month of 2008 is set).
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    window.UpdateOwnership(0, QStringLiteral("2008"), false);
    const QString after = joined();
    EXPECT_TRUE(after.startsWith(QStringLiteral("2008 not updated: no member's Ownership % was written.")))
        << after.toStdString();
    EXPECT_TRUE(after.contains(QStringLiteral("Tarrow Family, Tarrow Family Trust: skipped"))) << after.toStdString();
    window.close();
}

// Update Ownership % with the server frozen at its COMMIT, then at its first write (ServerTimeout 2), then stopped
// before the command: one box, the loss's, which ends with what became of the update and how to see which (at the
// COMMIT: all of it or none, the members shown once the window is opened again; at a write before it, or with the
// families unread: none of it), and no box after it, neither the update's own nor the window's refresh (before: the
// loss, then the update's box, and before that the refresh repeating the loss; stopped before the command, the loss
// and then "the families could not be read").
TEST_F(LostServerWindows, UpdateOwnershipFrozenAtItsCommitTellsTheLossOnceAndHowToSeeWhich) {
    useServerTimeout(2);
    FamilyWindow window;
    window.LoadFamilyTree();
    ASSERT_TRUE(books->boxes().isEmpty());
    struct Freeze {
        const char* statement;  // null: the server stopped before the command
        QString says;
    };
    const Freeze freezes[] = {
        {"COMMIT", QStringLiteral("2008: the server did not answer the end of the update, so either all of it was "
                                  "written or none of it. Once the server answers again, close the families window "
                                  "and open it again: the members' Ownership % show which.")},
        {"UPDATE EntityAllocation",
         QStringLiteral("2008 not updated: the connection was lost before the end of the update, so none of it was "
                        "written. Once the server answers again, Update Ownership % can be run again.")},
        {nullptr, QStringLiteral("2008 not updated: the families could not be read from the books. Nothing was "
                                 "written; once the server answers again, Update Ownership % can be run again.")},
    };
    for (const Freeze& freeze : freezes) {
        SCOPED_TRACE(freeze.statement ? freeze.statement : "stopped");
        platform::UserCommandBegins();  // each update is a command of its own
        // A new connection first, the last loss over: on a loaded machine a connect just after the thaw may take
        // longer than the 2 s it may wait.
        for (int tries = 0; tries < 10 && db::ConnectionLost(); ++tries) db::RefreshConnection();
        ASSERT_FALSE(db::ConnectionLost());
        platform::UserCommandBegins();
        if (!freeze.statement) {
            // The last case: the server stopped before the command.
            server.stop();
            window.UpdateOwnership(0, QStringLiteral("2008"), true);
            const QStringList boxes = books->boxes();
            ASSERT_EQ(boxes.size(), 1) << boxes.join(QStringLiteral("\n---\n")).toStdString();
            EXPECT_TRUE(boxes[0].startsWith(kLost)) << boxes[0].toStdString();
            EXPECT_TRUE(boxes[0].endsWith(QStringLiteral("\r\n\r\n") + freeze.says)) << boxes[0].toStdString();
            continue;
        }
        bool paused = false;
        db::SetStatementWatch([&](const QString& statement) {
            if (!paused && statement.trimmed().startsWith(QLatin1String(freeze.statement), Qt::CaseInsensitive)) {
                paused = true;
                EXPECT_TRUE(server.pause());
            }
        });
        window.UpdateOwnership(0, QStringLiteral("2008"), true);
        db::SetStatementWatch({});
        server.resume();
        const QStringList boxes = books->boxes();
        ASSERT_TRUE(paused) << boxes.join(QStringLiteral("\n---\n")).toStdString();
        ASSERT_EQ(boxes.size(), 1) << boxes.join(QStringLiteral("\n---\n")).toStdString();
        EXPECT_TRUE(boxes[0].startsWith(kLost)) << boxes[0].toStdString();
        EXPECT_TRUE(boxes[0].contains(QStringLiteral("no answer within 2 seconds"))) << boxes[0].toStdString();
        EXPECT_TRUE(boxes[0].contains(QStringLiteral("\r\n\r\n") + freeze.says)) << boxes[0].toStdString();
        EXPECT_FALSE(boxes[0].contains(QStringLiteral("next command"))) << boxes[0].toStdString();
    }
    window.close();
}

// The families window's Save with the server gone: one box, the edit stays in the window (still to be saved), and
// the Save after the server is back stores it.
TEST_F(LostServerWindows, AFamiliesSaveTellsTheLossOnceKeepsTheEditAndSavesItWhenTheServerIsBack) {
    FamilyWindow window;
    window.LoadFamilyTree();
    ASSERT_TRUE(books->boxes().isEmpty());
    ASSERT_TRUE(window.SelectNodeByText(QStringLiteral("Tarrow Family")));
    const int woodworks = woodworksRow(window);
    ASSERT_GT(woodworks, 0);
    ASSERT_TRUE(window.SetOwnershipCell(woodworks, FamilyWindow::kColBegin + 6, QStringLiteral("95")));

    server.stop();
    EXPECT_FALSE(window.ConfirmSaveFamilies());
    // A second try while it is away: no second loss box, but the save that failed without one is told as not saved,
    // and the status bar never reads as after a save.
    EXPECT_FALSE(window.ConfirmSaveFamilies());
    const QStringList boxes = books->boxes();
    ASSERT_EQ(boxes.size(), 2) << boxes.join("\n---\n").toStdString();
    EXPECT_TRUE(boxes.first().startsWith(kLost)) << boxes.first().toStdString();
    EXPECT_TRUE(boxes.last().startsWith("The families were not saved.")) << boxes.last().toStdString();
    EXPECT_EQ(window.statusText(), QStringLiteral("The families were not saved."));
    EXPECT_TRUE(window.changed());
    EXPECT_EQ(window.grid().text(woodworks, FamilyWindow::kColBegin + 6), QStringLiteral("95"));

    ASSERT_TRUE(server.start()) << server.error().toStdString();
    EXPECT_TRUE(window.ConfirmSaveFamilies());
    const QString after = joined();
    EXPECT_TRUE(after.isEmpty()) << after.toStdString();
    EXPECT_EQ(testsupport::QueryRows(QStringLiteral("SELECT Allocation FROM EntityAllocation WHERE Family_No = 2 AND "
                                                    "Entity_No = 3 AND Yr = '2008' AND Mth = 6")),
              QStringList({QStringLiteral("95")}));
    window.close();
    books->boxes();
}

// The families window's refresh tick meets the stopped server: no box; the user's Save is the command that tells the
// loss, once, and keeps the edit. The server back, a tick and the Save go on without a box. Stopped and started
// again between a tick and the Save, nothing is told at all.
TEST_F(LostServerWindows, ALossTheFamiliesTickMeetsIsToldByTheNextSaveOrNotAtAllWhenTheServerIsBack) {
    FamilyWindow window;
    window.LoadFamilyTree();
    ASSERT_TRUE(window.SelectNodeByText(QStringLiteral("Tarrow Family")));
    const int woodworks = woodworksRow(window);
    ASSERT_GT(woodworks, 0);
    ASSERT_TRUE(window.SetOwnershipCell(woodworks, FamilyWindow::kColBegin + 6, QStringLiteral("95")));
    ASSERT_TRUE(books->boxes().isEmpty());
    const auto june = [] {
        return testsupport::QueryRows(QStringLiteral("SELECT Allocation FROM EntityAllocation WHERE Family_No = 2 AND "
                                                     "Entity_No = 3 AND Yr = '2008' AND Mth = 6"));
    };

    server.stop();
    window.RefreshTick();
    window.RefreshTick();
    EXPECT_TRUE(books->boxes().isEmpty());
    EXPECT_FALSE(window.ConfirmSaveFamilies());
    QStringList boxes = books->boxes();
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n---\n").toStdString();
    EXPECT_TRUE(boxes.first().startsWith(kLost)) << boxes.first().toStdString();
    EXPECT_TRUE(window.changed());

    ASSERT_TRUE(server.start()) << server.error().toStdString();
    window.RefreshTick();
    EXPECT_TRUE(window.ConfirmSaveFamilies());
    EXPECT_EQ(june(), QStringList({QStringLiteral("95")}));
    boxes = books->boxes();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n---\n").toStdString();

    ASSERT_TRUE(window.SetOwnershipCell(woodworks, FamilyWindow::kColBegin + 6, QStringLiteral("90")));
    server.stop();
    window.RefreshTick();
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    EXPECT_TRUE(window.ConfirmSaveFamilies());
    EXPECT_EQ(june(), QStringList({QStringLiteral("90")}));
    boxes = books->boxes();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n---\n").toStdString();
    window.close();
}

// The families window opened with the server gone, after an earlier command told the loss (the opening's reading
// then fails without a box of its own): the user is told once that the families could not be read, the status bar
// keeps saying so and the tree is not offered as books without families (before: an empty tree and no word). Save
// writes nothing over the stored families, even with the server back; the window opened again reads them.
TEST_F(LostServerWindows, TheFamiliesWindowOpenedOnALostServerSaysTheFamiliesCouldNotBeReadAndSavesNothing) {
    const QString notRead =
        QStringLiteral("The families could not be read from the books: the connection to the books' server is lost.");
    const auto stored = [] {
        return testsupport::QueryRows(QStringLiteral("SELECT Family_No, Family_Name FROM Family ORDER BY Family_No")) +
               testsupport::QueryRows(QStringLiteral("SELECT COUNT(*) FROM EntityFamily"));
    };
    const QStringList before = stored();
    // The boxes shown (the window's showing is recorded among them, without text).
    const auto told = [this] {
        QStringList boxes = books->boxes();
        boxes.removeAll(QString());
        return boxes;
    };
    ASSERT_GT(before.size(), 2);
    server.stop();
    db::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL(QStringLiteral("SELECT * FROM Family"), rs, error);  // the earlier command
    QStringList boxes = told();
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n---\n").toStdString();
    ASSERT_TRUE(boxes.first().startsWith(kLost)) << boxes.first().toStdString();

    QPointer<FamilyWindow> window = FamilyWindow::ShowFamilyWindow(nullptr);
    boxes = told();
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n---\n").toStdString();
    EXPECT_EQ(boxes.first(), notRead);
    EXPECT_EQ(window->statusText(), notRead);
    EXPECT_FALSE(window->findChild<QTreeWidget*>(QStringLiteral("tvwFamily"))->isEnabled());

    // Save, even once the server is back, never writes the families not read over the stored ones.
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    platform::UserCommandBegins();
    EXPECT_FALSE(window->ConfirmSaveFamilies());
    boxes = told();
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n---\n").toStdString();
    EXPECT_TRUE(boxes.first().startsWith(QStringLiteral("The families were not saved."))) << boxes.first().toStdString();
    EXPECT_EQ(stored(), before);

    window->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(window.isNull());
    window = FamilyWindow::ShowFamilyWindow(nullptr);
    EXPECT_TRUE(told().isEmpty());
    EXPECT_TRUE(window->SelectNodeByText(QStringLiteral("Tarrow Family")));
    EXPECT_TRUE(window->findChild<QTreeWidget*>(QStringLiteral("tvwFamily"))->isEnabled());
    EXPECT_NE(window->statusText(), notRead);
    window->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
