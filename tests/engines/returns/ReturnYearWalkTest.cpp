// The return reports on books whose year list names thousands of years: the run takes the years of the report's
// period range alone, so each report is the one the sound list gives, its engine is called once for each year of the
// range and member, and the books are asked about as often as for the sound list; the years of the list without
// books are named in one line of the notice, as before.
#include <gtest/gtest.h>

#include "../GridRows.h"
#include "../account_transactions/HandBooks.h"
#include "ReturnBooks.h"
#include "db/WriteTransactions.h"
#include "platform/ReportGrid.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/ReportRun.h"
#include "report/RunContext.h"

namespace {

// 9999 down to 1000, latest first as the lists are kept: 9,000 years.
const QString kLongList = QStringLiteral(
    "(WITH RECURSIVE y(n) AS (SELECT 9999 UNION ALL SELECT n - 1 FROM y WHERE n > 1000) SELECT group_concat(n, '|') "
    "FROM y)");

struct Outcome {
    QString grid;       // headings and rows
    QStringList boxes;  // every box the run showed
    int engineCalls = 0;
    int statements = 0;  // sent to the books
};

QString Headings() {
    QStringList out;
    for (int col = 0; col < report::Grid().cols(); ++col) out << report::GetCellText(0, col).trimmed();
    return out.join(QLatin1Char('|'));
}

// Runs the report as the selection dialog does, counting the calls of the group's engine and the statements sent.
Outcome Run(testsupport::BooksOnBackend& book, bool family, const QString& name, int reportNo, int fromPeriod,
            int fromYear, int toPeriod, int toYear) {
    report::RegisterBuiltInEngines();
    Outcome o;
    const report::EngineEntry engine = report::Engine(10);
    report::RegisterEngine(10, [&o, engine](report::RunContext& run) {
        ++o.engineCalls;
        engine(run);
    });
    db::SetStatementWatch([&o](const QString&) { ++o.statements; });
    const report::run::RunChoice choice =
        returntest::ReturnReportChoice(family, name, reportNo, fromPeriod, fromYear, toPeriod, toYear);
    const bool ran = report::run::RunSelectedReport(report::run::kModeScreen, choice, {});
    db::SetStatementWatch({});
    report::RegisterEngine(10, engine);
    o.boxes = book.boxes();
    EXPECT_TRUE(ran) << o.boxes.join('\n').toStdString();
    o.grid = Headings() + QLatin1Char('\n') + enginetest::DumpGrid();
    return o;
}

struct Case {
    bool family;
    const char* name;
    int reportNo, fromYear, toYear;
    int calls;  // one for each year of the range and member
};

// The hand-worked books hold Fenwick Trust's 2006 and 2007 (ReturnBooks.h), and the Moss Family's two members 2007
// and 2008; the long list is given to Fenwick Trust and to the Moss Trust, so that 8,998 of its years hold no books.
void CheckLongListGivesTheSoundReport(testsupport::BooksOnBackend& book, int entityNo, const QString& entityName,
                                      const std::vector<Case>& cases) {
    std::vector<Outcome> sound;
    for (const Case& c : cases) sound.push_back(Run(book, c.family, c.name, c.reportNo, 1, c.fromYear, 12, c.toYear));
    handbooks::ExecOnBook(book, QStringLiteral("UPDATE Entity SET Year_List = %1 WHERE Entity_No = %2")
                                    .arg(kLongList)
                                    .arg(entityNo));
    const QString notice =
        QStringLiteral("No balances are stored for 8,998 years in \"%1\", from 1000 to 9999 (its year list names 9,000 "
                       "years): those years' balances open at .00.")
            .arg(entityName);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(QStringLiteral("%1 10-%2 of %3 to %4")
                         .arg(c.name)
                         .arg(c.reportNo)
                         .arg(c.fromYear)
                         .arg(c.toYear)
                         .toStdString());
        const Outcome o = Run(book, c.family, c.name, c.reportNo, 1, c.fromYear, 12, c.toYear);
        EXPECT_EQ(o.grid.toStdString(), sound[i].grid.toStdString());
        EXPECT_EQ(o.engineCalls, c.calls);
        EXPECT_EQ(sound[i].engineCalls, c.calls);
        // The long list is read once and its years without books are asked about together; a member whose walk
        // begins past the first year of its list is looked up once more. Nothing grows with the list.
        EXPECT_LE(o.statements, sound[i].statements + 20) << sound[i].statements;
        // The sound run's boxes, and the notice of the years without books.
        ASSERT_EQ(o.boxes.size(), 1) << o.boxes.join('\n').toStdString();
        EXPECT_EQ(o.boxes[0].count(notice), 1) << o.boxes[0].toStdString();
        QString without = o.boxes[0];
        without.remove(QStringLiteral("\r\n") + notice).remove(notice);
        const QString soundBoxes = sound[i].boxes.join(QStringLiteral("\r\n\r\n"));
        if (soundBoxes.isEmpty())
            EXPECT_EQ(without.trimmed(), QStringLiteral("The books are damaged where this report read them:"));
        else
            EXPECT_EQ(without.toStdString(), soundBoxes.toStdString());
    }
}

TEST(ReturnYearWalk, AnEntitysListOfThousandsOfYearsWalksTheRangesYearsAlone) {
    returntest::ReturnBook book(platform::Backend::Access);  // a list of 9,000 years fits the servers' column nowhere
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    CheckLongListGivesTheSoundReport(book, 1, QStringLiteral("Fenwick Trust"),
                                     {{false, "Fenwick Trust", 1, 2007, 2007, 1},
                                      {false, "Fenwick Trust", 2, 2007, 2007, 1},
                                      {false, "Fenwick Trust", 7, 2006, 2007, 2},
                                      {false, "Fenwick Trust", 19, 2006, 2007, 2}});
}

TEST(ReturnYearWalk, AMembersListOfThousandsOfYearsWalksTheRangesYearsAlone) {
    testsupport::BooksOnBackend book(platform::Backend::Access, returntest::FillFamilyReturnBooks);
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    CheckLongListGivesTheSoundReport(book, 2, QStringLiteral("Moss Trust"),
                                     {{true, "Moss Family", 1, 2008, 2008, 2},
                                      {true, "Moss Family", 5, 2008, 2008, 2},
                                      {true, "Moss Family", 6, 2007, 2008, 4}});
}

}  // namespace
