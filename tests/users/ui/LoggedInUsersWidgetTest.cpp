// The Logged In Users window offscreen over SQLite books: the idle purge when it opens, the listing, the pop-up that
// only ADMIN gets and the deletion of a listed user's rows.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>

#include "db/SqlLiterals.h"
#include "platform/Clock.h"
#include "platform/DateValues.h"
#include "support/BooksOnBackend.h"
#include "support/FixedNow.h"
#include "support/SqlRows.h"
#include "users/UserActivityTable.h"
#include "users/UserProfiles.h"
#include "users/ui/LoggedInUsersWindow.h"

using testsupport::ExecOk;
using testsupport::QueryRows;

namespace {

class LoggedInUsers : public testing::Test {
protected:
    void SetUp() override {
        books = std::make_unique<testsupport::BooksOnBackend>(platform::Backend::Access, [](QSqlDatabase) {});
        ASSERT_TRUE(books->ok()) << books->error().toStdString();
    }
    void TearDown() override {
        if (LoggedInUsersWindow* w = LoggedInUsersWindow::instance()) delete w;
        users::SetCurrentUser(QString(), 0);
        books.reset();
    }
    void session(const QString& name, int app, int hoursAgo) {
        const QDateTime at = platform::CurrentDateTime().addSecs(-hoursAgo * 3600);
        ExecOk(QStringLiteral("INSERT INTO UserActivity (UserName, App, LastHeartBeat) VALUES (%1, %2, %3)")
                   .arg(db::QuoteSqlText(name)).arg(app).arg(db::SqlDateTimeLiteral(at)));
    }
    static QStringList names(const LoggedInUsersWindow* w) {
        QStringList out;
        for (int r = 0; r < w->SessionGrid->rowCount(); ++r)
            out << (w->SessionGrid->item(r, 0) ? w->SessionGrid->item(r, 0)->text() : QString());
        return out;
    }
    std::unique_ptr<testsupport::BooksOnBackend> books;
};

TEST_F(LoggedInUsers, OpeningPurgesIdleSessionsAndListsThisProgramsOwn) {
    ScopedFixedNow now("2026-03-10T12:00:00");
    session(QStringLiteral("OLD"), 2, 97);
    session(QStringLiteral("STAYS"), 2, 96);  // exactly at the cut-off
    session(QStringLiteral("OTHER PROGRAM"), 5, 97);
    session(QStringLiteral("OTHER RECENT"), 5, 1);
    session(QString(), 2, 0);
    LoggedInUsersWindow* w = LoggedInUsersWindow::ShowWindow();
    EXPECT_EQ(names(w), (QStringList{QStringLiteral("User Name"), QStringLiteral("STAYS"),
                                     QStringLiteral("<Username Unassigned>")}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT UserName FROM UserActivity ORDER BY UserName")),
              (QStringList{QString(), QStringLiteral("OTHER RECENT"), QStringLiteral("STAYS")}));

    // The last heartbeat as the desktop writes a date and time: the short date and the long time.
    const QDateTime stays = QDateTime::fromString(QStringLiteral("2026-03-06T12:00:00"), Qt::ISODate);
    EXPECT_EQ(w->SessionGrid->item(1, 1)->text(), platform::FormatDate(stays.date(), QStringLiteral("Short Date")) +
                                                      QLatin1Char(' ') + platform::LongTimeText(stays.time()));

    // Over a button its caption turns bold and the other's plain; over the window both are plain.
    auto move = [](QWidget* target) {
        QMouseEvent e(QEvent::MouseMove, QPointF(2, 2), target->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    };
    move(w->OKButton);
    EXPECT_TRUE(w->OKButton->font().bold());
    move(w->HelpButton);
    EXPECT_FALSE(w->OKButton->font().bold());
    EXPECT_TRUE(w->HelpButton->font().bold());
    move(w);
    EXPECT_FALSE(w->HelpButton->font().bold());

    // Only "ADMIN", exactly so, gets the pop-up.
    for (const char* user : {"admin", "Admin", "BOB"}) {
        users::SetCurrentUser(QLatin1String(user), 3);
        EXPECT_FALSE(w->OfferPopup(QPoint(10, 10))) << user;
    }
    users::SetCurrentUser(QStringLiteral("ADMIN"), 3);
    EXPECT_TRUE(w->OfferPopup(QPoint(10, 10)));
    w->Popup->hide();

    // A right-click moves the current line to the clicked one only for ADMIN, whose menu then deletes that line;
    // anyone else's right-click changes nothing.
    auto rightClick = [w](int row) {
        const QPoint at = w->SessionGrid->visualRect(w->SessionGrid->model()->index(row, 0)).center();
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(at), w->SessionGrid->viewport()->mapToGlobal(QPointF(at)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(w->SessionGrid->viewport(), &e);
    };
    w->SessionGrid->setCurrentCell(1, 0);
    users::SetCurrentUser(QStringLiteral("Admin"), 3);
    rightClick(2);
    EXPECT_EQ(w->SessionGrid->currentRow(), 1);
    EXPECT_FALSE(w->Popup->isVisible());
    users::SetCurrentUser(QStringLiteral("ADMIN"), 3);
    rightClick(2);
    EXPECT_EQ(w->SessionGrid->currentRow(), 2);
    EXPECT_TRUE(w->Popup->isVisible());
    w->Popup->hide();

    // The names and the heading show whole: column 0 takes the grid's width less the times' column.
    QFont bold = w->SessionGrid->font();
    bold.setBold(true);
    EXPECT_GE(w->SessionGrid->columnWidth(0), QFontMetrics(bold).horizontalAdvance(QStringLiteral("User Name")) + 8);
    EXPECT_EQ(w->SessionGrid->columnWidth(0) + w->SessionGrid->columnWidth(1), w->SessionGrid->viewport()->width());
    // A window narrower than the times' column still leaves the names' column a width to find and widen.
    const QSize full = w->size();
    w->resize(40, full.height());
    EXPECT_GE(w->SessionGrid->columnWidth(0), 20);
    w->resize(full);

    w->SessionGrid->setCurrentCell(1, 0);
    w->DeleteCurrentLoginRecord->trigger();
    EXPECT_EQ(names(w), (QStringList{QStringLiteral("User Name"), QStringLiteral("<Username Unassigned>")}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT UserName FROM UserActivity ORDER BY UserName")),
              (QStringList{QString(), QStringLiteral("OTHER RECENT")}));
    // "<Username Unassigned>" is a program killed before a user logged in: its line removes that session.
    w->SessionGrid->setCurrentCell(1, 0);
    w->DeleteCurrentLoginRecord->trigger();
    EXPECT_EQ(names(w), (QStringList{QStringLiteral("User Name")}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT UserName FROM UserActivity")), QStringList{QStringLiteral("OTHER RECENT")});
}

// A line is one session: of two sessions of one user only the chosen one goes, and an empty line (no session of this
// program listed) removes nothing, not even another program's rows without a name.
TEST_F(LoggedInUsers, DeleteLoginRecordRemovesTheLinesSessionOnly) {
    session(QStringLiteral("CLERK"), 2, 2);
    session(QStringLiteral("CLERK"), 2, 0);
    LoggedInUsersWindow* w = LoggedInUsersWindow::ShowWindow();
    users::SetCurrentUser(QStringLiteral("ADMIN"), 3);
    ASSERT_EQ(names(w), (QStringList{QStringLiteral("User Name"), QStringLiteral("CLERK"), QStringLiteral("CLERK")}));
    const QString kept = w->SessionGrid->item(2, 1)->text();
    w->SessionGrid->setCurrentCell(1, 0);
    w->DeleteLoginRecord();
    EXPECT_EQ(names(w), (QStringList{QStringLiteral("User Name"), QStringLiteral("CLERK")}));
    EXPECT_EQ(w->SessionGrid->item(1, 1)->text(), kept);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM UserActivity")), QStringList{QStringLiteral("1")});
    delete w;

    ExecOk(QStringLiteral("DELETE FROM UserActivity"));
    session(QString(), 5, 1);  // another program's row without a name
    session(QStringLiteral("NAMED"), 5, 1);
    w = LoggedInUsersWindow::ShowWindow();
    EXPECT_EQ(w->SessionGrid->rowCount(), 3);
    w->SessionGrid->setCurrentCell(2, 0);
    w->DeleteLoginRecord();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM UserActivity")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(w->SessionGrid->rowCount(), 3);
}

// A pinned clock is the "now" of every heading: a session registered and stamped under it shows that moment, not the
// system's clock, and a heartbeat moves it with the pinned clock.
TEST_F(LoggedInUsers, APinnedClockStampsTheSessionsItShows) {
    auto shown = [](const QDateTime& at) {
        return platform::FormatDate(at.date(), QStringLiteral("Short Date")) + QLatin1Char(' ') +
               platform::LongTimeText(at.time());
    };
    qint64 id = 0;
    {
        ScopedFixedNow now("2009-01-31T09:00:00");
        id = users::user_activity::UserActivitySQLAddSession(QStringLiteral("CLERK"), 2);
        ASSERT_GT(id, 0);
        LoggedInUsersWindow* w = LoggedInUsersWindow::ShowWindow();
        ASSERT_EQ(names(w), (QStringList{QStringLiteral("User Name"), QStringLiteral("CLERK")}));
        EXPECT_EQ(w->SessionGrid->item(1, 1)->text(),
                  shown(QDateTime::fromString(QStringLiteral("2009-01-31T09:00:00"), Qt::ISODate)));
        delete w;
    }
    ScopedFixedNow later("2009-01-31T10:30:15");
    users::user_activity::UserActivitySQLHeartbeat(id, 0);
    LoggedInUsersWindow* w = LoggedInUsersWindow::ShowWindow();
    EXPECT_EQ(w->SessionGrid->item(1, 1)->text(),
              shown(QDateTime::fromString(QStringLiteral("2009-01-31T10:30:15"), Qt::ISODate)));
}

}  // namespace
