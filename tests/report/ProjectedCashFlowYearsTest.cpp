// The projected cash flow (group 11, report 31) over December 2007 - 2008 through the report runner on the sample
// books: each year projects from its own month into its own buckets, and a year whose bucket titles are not those
// of the grid's heading row (the range's last year) carries a heading line of its own titles right under its
// "As of:" line, so that every figure stands under a title of its own year.
//
// Brandt Rail 5% 2015 (Hollis & Mae Tarrow): face 10,000, 5 % a year paid twice, from 31 December 2005 (so on
// 30 June and 30 December) up to its maturity on 30 June 2015, which pays the last coupon of 250 with the principal.
// As of 31 December 2007 still to come: 2008 to 2014 two coupons each (500 a year), 2015 one coupon and the
// principal (10,250); in all 15 x 250 + 10,000 = 13,750. As of 31 December 2008: 13,250.
// Hadley County 4.5% 2018 (Tarrow Family Trust, held half): face 30,000, 4.5 % paid on 1 February and 1 August (675
// each).
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "generator/ProgramFolder.h"
#include "support/Csv.h"

namespace {

// The cash-flow period mode (the options dialog's "Cash Flow Periods": 1 month/quarter/year, 2 months, 3 quarters,
// 4 years) in every entity's allocation option word.
void SetCashFlowMode(const QString& home, int mode) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("cashflow-mode"));
        db.setDatabaseName(home + QStringLiteral("/qx001.mdb"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE Entity SET Rpt_Opt_Alloc2 = %1").arg(64 << (mode - 1))));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("cashflow-mode"));
}

QStringList RunReport(const QString& home, const QString& win, const QStringList& who, QString& errors) {
    QProcess runner;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORBISK_WINDIR"), win);
    env.insert(QStringLiteral("ORBISK_HOME"), home);
    env.insert(QStringLiteral("ORBISK_FIXED_NOW"), QStringLiteral("2009-01-31T09:00:00"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    runner.setProcessEnvironment(env);
    runner.start(ORBISK_REPORT_RUNNER, QStringList{"--home", home} + who +
                                           QStringList{"--group", "11", "--report", "31", "--month-year", "12,2007,2008",
                                                       "--check-totals"});
    EXPECT_TRUE(runner.waitForFinished(120000));
    errors = QString::fromUtf8(runner.readAllStandardError());
    EXPECT_EQ(runner.exitCode(), 0) << errors.toStdString();
    QStringList lines = QString::fromUtf8(runner.readAllStandardOutput()).split(u'\n');
    while (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

TEST(ProjectedCashFlowYears, EachYearsFiguresStandUnderItsOwnTitles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString home = dir.filePath(QStringLiteral("home")), win = dir.filePath(QStringLiteral("win"));
    ASSERT_FALSE(books::SetUpProgramFolder(home, win).isEmpty());
    const QStringList entity = {"--entity", "Hollis & Mae Tarrow"};
    const QStringList family = {"--family", "Tarrow Family"};
    struct Case {
        int mode;
        QStringList who;
        QString heading;        // the grid's heading row: December 2008's titles
        QString heading2007;    // the heading line under "As of: 31 December 2007"
        QString brandt2008, brandt2007;
    };
    const QString months2009 = "Jan 2009,Feb 2009,Mar 2009,Apr 2009,May 2009,Jun 2009,Jul 2009,Aug 2009,Sep 2009,"
                               "Oct 2009,Nov 2009,Dec 2009";
    const QString months2008 = "Jan 2008,Feb 2008,Mar 2008,Apr 2008,May 2008,Jun 2008,Jul 2008,Aug 2008,Sep 2008,"
                               "Oct 2008,Nov 2008,Dec 2008";
    const Case cases[] = {
        {1, entity,
         "Fixed Income,Dec,Jan-Mar 2009,Apr-Jun 2009,Jul-Sep 2009,Oct-Dec 2009,2010,2011,2012,After 2012,Total",
         "Fixed Income,Dec,Jan-Mar 2008,Apr-Jun 2008,Jul-Sep 2008,Oct-Dec 2008,2009,2010,2011,After 2011,Total",
         "Brandt Rail 5% 2015,,,250,,250,500,500,500,\"11,250\",\"13,250\"",
         "Brandt Rail 5% 2015,,,250,,250,500,500,500,\"11,750\",\"13,750\""},
        {2, entity, "Fixed Income,Dec," + months2009 + ",After Dec 2009,Total",
         "Fixed Income,Dec," + months2008 + ",After Dec 2008,Total",
         "Brandt Rail 5% 2015,,,,,,,250,,,,,,250,\"12,750\",\"13,250\"",
         "Brandt Rail 5% 2015,,,,,,,250,,,,,,250,\"13,250\",\"13,750\""},
        {3, entity,
         "Fixed Income,Dec,Jan-Mar 2009,Apr-Jun 2009,Jul-Sep 2009,Oct-Dec 2009,Jan-Mar 2010,Apr-Jun 2010,"
         "Jul-Sep 2010,Oct-Dec 2010,Jan-Mar 2011,Apr-Jun 2011,Jul-Sep 2011,Oct-Dec 2011,After Dec 2011,Total",
         "Fixed Income,Dec,Jan-Mar 2008,Apr-Jun 2008,Jul-Sep 2008,Oct-Dec 2008,Jan-Mar 2009,Apr-Jun 2009,"
         "Jul-Sep 2009,Oct-Dec 2009,Jan-Mar 2010,Apr-Jun 2010,Jul-Sep 2010,Oct-Dec 2010,After Dec 2010,Total",
         "Brandt Rail 5% 2015,,,250,,250,,250,,250,,250,,250,\"11,750\",\"13,250\"",
         "Brandt Rail 5% 2015,,,250,,250,,250,,250,,250,,250,\"12,250\",\"13,750\""},
        {4, entity,
         "Fixed Income,2008,2009,2010,2011,2012,2013,2014,2015,2016,2017,2018,2019,2020,After 2020,Total",
         "Fixed Income,2007,2008,2009,2010,2011,2012,2013,2014,2015,2016,2017,2018,2019,After 2019,Total",
         "Brandt Rail 5% 2015,,500,500,500,500,500,500,\"10,250\",,,,,,,\"13,250\"",
         "Brandt Rail 5% 2015,,500,500,500,500,500,500,500,\"10,250\",,,,,,\"13,750\""},
        {1, family,
         "Entity,Fixed Income,Dec,Jan-Mar 2009,Apr-Jun 2009,Jul-Sep 2009,Oct-Dec 2009,2010,2011,2012,After 2012,Total",
         "Entity,Fixed Income,Dec,Jan-Mar 2008,Apr-Jun 2008,Jul-Sep 2008,Oct-Dec 2008,2009,2010,2011,After 2011,Total",
         "TARROW 2008,Brandt Rail 5% 2015,,,250,,250,500,500,500,\"11,250\",\"13,250\"",
         "TARROW 2007,Brandt Rail 5% 2015,,,250,,250,500,500,500,\"11,750\",\"13,750\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("mode %1 %2").arg(c.mode).arg(c.who.join(u' ')).toStdString());
        SetCashFlowMode(home, c.mode);
        QString errors;
        const QStringList lines = RunReport(home, win, c.who, errors);
        EXPECT_FALSE(errors.contains(QStringLiteral("[box]"))) << errors.toStdString();
        EXPECT_FALSE(errors.contains(QStringLiteral("[totals]"))) << errors.toStdString();
        ASSERT_FALSE(lines.isEmpty());
        const QString all = lines.join(u'\n');
        EXPECT_EQ(lines[0], c.heading) << all.toStdString();
        const qsizetype at2008 = lines.indexOf(QRegularExpression(QStringLiteral("^,?As of: 31 December 2008,*$")));
        const qsizetype at2007 = lines.indexOf(QRegularExpression(QStringLiteral("^,?As of: 31 December 2007,*$")));
        ASSERT_GT(at2008, 0) << all.toStdString();
        ASSERT_GT(at2007, at2008) << all.toStdString();
        // The range's last year stands under the grid's heading row; the earlier one under a line of its own.
        EXPECT_NE(lines[at2008 + 1], c.heading);
        EXPECT_EQ(lines.value(at2007 + 1), c.heading2007) << all.toStdString();
        EXPECT_EQ(lines.count(c.heading2007), 1) << all.toStdString();
        qsizetype brandt2008 = -1, brandt2007 = -1;
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].contains(QStringLiteral("Brandt Rail 5% 2015,"))) (i < at2007 ? brandt2008 : brandt2007) = i;
        ASSERT_GT(brandt2008, at2008) << all.toStdString();
        ASSERT_GT(brandt2007, at2007) << all.toStdString();
        EXPECT_EQ(lines[brandt2008], c.brandt2008);
        EXPECT_EQ(lines[brandt2007], c.brandt2007);
    }
}

}  // namespace
