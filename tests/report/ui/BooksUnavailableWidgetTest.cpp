// Books that cannot be had in the middle of a session, met by the selection window's Screen over the sample books:
// a MariaDB database dropped while the program has it open, and an SQLite file that another program holds locked.
// Each command says so in one box and stops there: no box repeated for each look-up the command makes, and none for
// the record sets the failed statements left closed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>

#include "app/CommonArea.h"
#include "app/Startup.h"
#include "generator/SampleBooks.h"
#include "platform/WaitOnServer.h"
#include "report/ReportEngines.h"
#include "report/ReportRun.h"
#include "report/ui/ReportSelectionDialog.h"
#include "support/BooksOnBackend.h"
#include "support/MariaDb.h"

namespace {

class BooksUnavailable : public testing::Test {
protected:
    void open(platform::Backend backend) {
        books = std::make_unique<testsupport::BooksOnBackend>(backend,
                                                              [](QSqlDatabase db) { books::WriteSampleBooks(db); });
        if (!books->ok()) return;  // no books to open a window on (no MariaDB test server): the test says why
        GLOBAL.sTitle = QStringLiteral("Orbisk");
        app::startup::LoadDateRangeSettings();
        report::RegisterBuiltInEngines();
        dialog = ReportSelectionDialog::load();
        dialog->show();
        QApplication::processEvents();
        dialog->Form_Activate();
        dialog->optEntityFamily[2]->setFocus();
        QApplication::processEvents();
        dialog->cboEntityFamily[2]->setCurrentIndex(
            dialog->cboEntityFamily[2]->findText(QStringLiteral("Hollis & Mae Tarrow")));
        dialog->EntityFamilyItemClicked(2);
        dialog->SetGroup(1);
        dialog->lstRepSel->setCurrentRow(3);
        GLOBAL.ICommon[107] = 12;
        GLOBAL.ICommon[108] = 2008;
        GLOBAL.ICommon[109] = 2008;
    }
    void TearDown() override {
        ReportSelectionDialog::unload();
        for (int g = 1; g <= 12; ++g) {
            report::RegisterEngine(g, {});
            report::RegisterReportNames(g, {});
        }
        report::run::Services() = report::run::RunServices{};
        books.reset();
    }
    // Screen, as a command of its own; the boxes it showed.
    QStringList screen() {
        platform::UserCommandBegins();
        dialog->cmdRptSel_Click(12);
        return books->boxes();
    }

    std::unique_ptr<testsupport::BooksOnBackend> books;
    ReportSelectionDialog* dialog = nullptr;
};

// The books' database dropped on the server while the window is open: Screen shows one box that says the database
// is gone (before: the same "Table ... doesn't exist" box once for each look-up of the entity). The next Screen says
// it once again, whatever the box was answered.
TEST_F(BooksUnavailable, ADroppedDatabaseIsToldOnceAsGone) {
    open(platform::Backend::MySql);
    ORBISK_REQUIRE_MARIADB(*books->maria());
    ASSERT_TRUE(books->ok()) << books->error().toStdString();
    ASSERT_TRUE(books->boxes().isEmpty());
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("books-dropper"));
        admin.setHostName(books->maria()->server().host);
        admin.setPort(books->maria()->server().port);
        admin.setUserName(QStringLiteral("root"));
        ASSERT_TRUE(admin.open()) << admin.lastError().text().toStdString();
        QSqlQuery drop(admin);
        ASSERT_TRUE(drop.exec(QStringLiteral("DROP DATABASE `%1`").arg(books->maria()->name())))
            << drop.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("books-dropper"));

    for (const char* answer : {"Abort", "Ignore"}) {
        SCOPED_TRACE(answer);
        books->ui().addAnswers(QStringList(10, QString::fromLatin1(answer)));
        const QStringList boxes = screen();
        ASSERT_EQ(boxes.size(), 1) << boxes.join("\n---\n").toStdString();
        EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("The books' database is gone from the server (") +
                                        books->maria()->name() + QStringLiteral("):\r\nThe database ")))
            << boxes[0].toStdString();
        EXPECT_TRUE(boxes[0].contains(QStringLiteral("dropped or renamed"))) << boxes[0].toStdString();
        EXPECT_TRUE(dialog->isVisible());  // no report was made
    }
}

// The program's tables dropped under the open window while other tables stay (Entity alone; or the entities' and
// families', leaving a database of other tables): each Screen shows one box, naming the books without the program's
// tables and which are missing (before: the same "Table ... doesn't exist" or "no such table" box once for each
// look-up of the entity). The next Screen says it once again.
TEST_F(BooksUnavailable, BooksWithoutSomeOfTheProgramsTablesAreToldOnceACommand) {
    struct Case {
        platform::Backend backend;
        QStringList dropped;
        QString heading;
        QString says;
    };
    const Case cases[] = {
        {platform::Backend::Access,
         {QStringLiteral("Entity"), QStringLiteral("Family"), QStringLiteral("EntityFamily")},
         QStringLiteral("The books' database holds none of the program's tables ("),
         QStringLiteral(" holds other tables, but none of the program's (Entity, Family and EntityFamily)")},
        {platform::Backend::MySql, {QStringLiteral("Entity")},
         QStringLiteral("The books' database lacks some of the program's tables ("),
         QStringLiteral(" has no table Entity: it was dropped while the program had the books open")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dropped.join(' ').toStdString());
        ReportSelectionDialog::unload();
        books.reset();
        open(c.backend);
        if (c.backend == platform::Backend::MySql) ORBISK_REQUIRE_MARIADB(*books->maria());
        ASSERT_TRUE(books->ok()) << books->error().toStdString();
        ASSERT_TRUE(books->boxes().isEmpty());
        {
            QSqlDatabase other;
            if (c.backend == platform::Backend::MySql) {
                other = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("tables-dropper"));
                other.setHostName(books->maria()->server().host);
                other.setPort(books->maria()->server().port);
                other.setUserName(QStringLiteral("root"));
                other.setDatabaseName(books->maria()->name());
            } else {
                other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tables-dropper"));
                other.setDatabaseName(books->path(QStringLiteral("books.mdb")));
            }
            ASSERT_TRUE(other.open()) << other.lastError().text().toStdString();
            QSqlQuery drop(other);
            for (const QString& table : c.dropped)
                ASSERT_TRUE(drop.exec(QStringLiteral("DROP TABLE ") + table)) << drop.lastError().text().toStdString();
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("tables-dropper"));
        for (int command = 1; command <= 2; ++command) {
            SCOPED_TRACE(command);
            books->ui().addAnswers(QStringList(10, QStringLiteral("Abort")));
            const QStringList boxes = screen();
            ASSERT_EQ(boxes.size(), 1) << boxes.join("\n---\n").toStdString();
            EXPECT_TRUE(boxes[0].startsWith(c.heading)) << boxes[0].toStdString();
            EXPECT_TRUE(boxes[0].contains(c.says)) << boxes[0].toStdString();
            EXPECT_TRUE(dialog->isVisible());  // no report was made
        }
    }
}

// Another program holds the SQLite books locked (its exclusive transaction): Screen waits 1, 2 and 3 s and asks
// "Retry?" once; No stops the command without a box more (before: the question once for each look-up of the entity,
// three in all). The next Screen asks once again.
TEST_F(BooksUnavailable, BusyBooksAreAskedAboutOnceACommand) {
    open(platform::Backend::Access);
    ASSERT_TRUE(books->ok()) << books->error().toStdString();
    ASSERT_TRUE(books->boxes().isEmpty());
    {
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lock-holder"));
        holder.setDatabaseName(books->path(QStringLiteral("books.mdb")));
        ASSERT_TRUE(holder.open());
        QSqlQuery hold(holder);
        ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN EXCLUSIVE"))) << hold.lastError().text().toStdString();
        for (int command = 1; command <= 2; ++command) {
            SCOPED_TRACE(command);
            books->ui().addAnswers({QStringLiteral("No")});
            const QStringList boxes = screen();
            ASSERT_EQ(boxes.size(), 1) << boxes.join("\n---\n").toStdString();
            EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Database is currently busy."))) << boxes[0].toStdString();
            EXPECT_TRUE(dialog->isVisible());
        }
        hold.exec(QStringLiteral("ROLLBACK"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("lock-holder"));
}

}  // namespace
