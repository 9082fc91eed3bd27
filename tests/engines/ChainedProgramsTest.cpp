// Reports handed over by the program chain: while another engine runs, the chain's front entry names an engine; the
// decoder gives its program code and report family, and the dispatcher runs the current report number of the
// program's group for the household of the sample books (data/sample/README.md) into the report grid.
#include <gtest/gtest.h>

#include "statements/StatementBooks.h"
#include "app/AccountClasses.h"
#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/FiscalCalendar.h"
#include "app/ProgramChain.h"
#include "platform/NumberFormat.h"
#include "platform/ReportGrid.h"
#include "report/GridPreparation.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/ReportRun.h"

using namespace stmttest;

namespace {

// One chain entry (23 characters): engine and family index, report number, status and period, months, account and
// payee (none), no qualifier, the screen.
QString ChainEntry(int engine, int familyIndex, int report) {
    QString s;
    s += app::AnsiChar(engine * 16 + familyIndex);
    s += app::AnsiChar(report);
    s += app::AnsiChar(0 * 16 + 12);
    s += app::AnsiChar(1 * 16 + 12);
    s += QString(4, QChar(0));
    s += QString(12, QLatin1Char(' '));
    s += app::AnsiChar(0);
    s += QStringLiteral("  ");
    return s;
}

}  // namespace

// The running engine is the transaction entries' (2); each entry names another engine with a report family, and the
// current report number is the one the dispatcher hands over. Before, no program was registered: every code asked
// "Missing Program" and the grid stayed empty. Figures of the household, 2008 (as of December where a month counts):
// - 2-13 TOTAL ASSETS: 680,599.77 of its accounts + 48,000 land + 57,700 fund = 786,299.77, shown 786,300;
// - 4-2 TOTAL ALL SECURITIES, cost: 75,398 + 8,520 + 9,850 + 5,400 + 12,000 + 13,060 = 124,228;
// - 6-11 First Harbor Checking, ending balance: 41,426.45 at the start of the year + 22,767.20 of activity
//   = 64,193.65;
// - 9-11 (payees and payors by name): the 13 rows of the Payee table, 10 payees, 2 payors and 1 both, the last by
//   name Vessa Systems Inc.
TEST(ChainedPrograms, AnEntryForAnotherEngineRunsItsReportIntoTheGrid) {
    StatementBook book(platform::Backend::Access, Books::Sample);
    STMT_REQUIRE_BOOK(book);
    const struct Case {
        const char* what;
        int engine, familyIndex, report;
        int16_t code;
        int jpgm;
        const char* label;
        int figure;    // which figure of the label's row (1 the first); 0: no figure, the label's row is the last row
        double value;
    } cases[] = {
        {"balance sheet 2-13", 1, 2, 13, 29, 61, "TOTAL ASSETS", 1, 786300},
        {"investments 4-2", 4, 1, 2, 36, 60, "TOTAL ALL SECURITIES", 1, 124228},
        // Beginning Balance, Chg in Acct Bal, Activity, Ending Balance.
        {"trial balance 6-11", 5, 7, 11, 38, 59, "First Harbor Checking (2)", 4, 64193.65},
        {"payee list 9-11", 3, 5, 11, 34, 55, "Vessa Systems Inc.", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InitCommonArea();
        app::SetPeriodNames(GLOBAL.sMonthNames);
        report::RegisterBuiltInEngines();
        report::run::SetLastLoadedEntity(0);
        GLOBAL.ICommon[107] = 12;  // month over years: December 2008
        GLOBAL.ICommon[108] = GLOBAL.ICommon[109] = 2008;
        GLOBAL.ICommon[99] = 1;  // period range: January to December 2008
        GLOBAL.ICommon[100] = 2008;
        GLOBAL.ICommon[101] = 12;
        GLOBAL.ICommon[102] = 2008;
        GLOBAL.ICommon[105] = GLOBAL.ICommon[106] = 2008;  // year range
        GLOBAL.Rpt.optEntity = true;
        GLOBAL.Rpt.EntityBoxText = QStringLiteral("Hollis & Mae Tarrow");
        report::ClearReportGrid();

        GLOBAL.IProgramNo = 2;
        GLOBAL.JTITLE = c.report;
        GLOBAL.sChain = ChainEntry(c.engine, c.familyIndex, c.report) + QString(23, QChar(0)) + app::AnsiChar(0);
        int16_t code = 0;
        app::ReadChainRecord(code);
        ASSERT_EQ(code, c.code);
        EXPECT_EQ(GLOBAL.IChainMatch, 0);
        EXPECT_EQ(GLOBAL.JPGM, c.jpgm);

        book.ui().addAnswers({QStringLiteral("cancel")});  // a "Missing Program" question, should one come
        EXPECT_TRUE(app::IsChainedProgramRegistered(code));
        app::RunChainedProgram(code);
        for (const QString& box : book.boxes())
            EXPECT_FALSE(box.startsWith(QStringLiteral("Missing Program"))) << box.toStdString();
        book.ui().clearShown();
        long row = 0, nameCol = 0;
        for (long col = 0; col < report::Grid().cols() && row == 0; ++col)
            if ((row = FindRow(col, QString::fromLatin1(c.label))) > 0) nameCol = col;
        ASSERT_GT(row, 0) << DumpGrid().toStdString();
        if (c.figure == 0) {
            EXPECT_EQ(row, report::GetUsedRowCount()) << DumpGrid().toStdString();
            EXPECT_EQ(row, 13);
            continue;
        }
        long valueCol = nameCol;
        for (int n = 0; n < c.figure && valueCol < report::Grid().cols(); ++n)
            do ++valueCol;
            while (valueCol < report::Grid().cols() && report::Grid().text(int(row), int(valueCol)).trimmed().isEmpty());
        EXPECT_NEAR(platform::ParseRegionalNumber(report::Grid().displayText(int(row), int(valueCol)).trimmed()).value_or(0), c.value, 0.005) << DumpGrid().toStdString();
    }
}
