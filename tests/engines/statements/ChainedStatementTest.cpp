// A statement handed over by the program chain: while another engine runs, the chain's front entry names the
// financial statements; the decoder gives their program code and report family, and the dispatcher runs the current
// report number of that family for the household of the sample books (data/sample/README.md) into the report grid.
#include <gtest/gtest.h>

#include "StatementBooks.h"
#include "app/AccountClasses.h"
#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/FiscalCalendar.h"
#include "app/ProgramChain.h"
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

// The entry names engine 1 (the statements) with family index 2, the balance sheets (JPGM 61), while the investment
// engine (4) runs; the report number the dispatcher hands over is the current one, 13 (Statement of Financial
// Condition). The household's TOTAL ASSETS at December 2008: 680,599.77 of its accounts + 48,000 land + 57,700
// fund = 786,299.77, shown 786,300, as its 2-13 run from the selection dialog shows. Before, code 29 had no engine:
// the dispatcher asked "Missing Program" and the grid stayed empty.
TEST(ChainedStatement, AnEntryForTheStatementsRunsTheirReportIntoTheGrid) {
    StatementBook book(platform::Backend::Access, Books::Sample);
    STMT_REQUIRE_BOOK(book);
    InitCommonArea();
    app::SetPeriodNames(GLOBAL.sMonthNames);
    report::RegisterBuiltInEngines();
    report::run::SetLastLoadedEntity(0);
    GLOBAL.ICommon[107] = 12;
    GLOBAL.ICommon[108] = GLOBAL.ICommon[109] = 2008;
    GLOBAL.Rpt.optEntity = true;
    GLOBAL.Rpt.EntityBoxText = QStringLiteral("Hollis & Mae Tarrow");
    report::ClearReportGrid();

    GLOBAL.IProgramNo = 4;
    GLOBAL.JPGM = 35;
    GLOBAL.JTITLE = 13;
    GLOBAL.sChain = ChainEntry(1, 2, 13) + QString(23, QChar(0)) + app::AnsiChar(0);
    int16_t code = 0;
    app::ReadChainRecord(code);
    ASSERT_EQ(code, 29);
    EXPECT_EQ(GLOBAL.IChainMatch, 0);
    EXPECT_EQ(GLOBAL.JPGM, 61);

    book.ui().addAnswers({QStringLiteral("cancel")});  // a "Missing Program" question, should one come
    EXPECT_TRUE(app::IsChainedProgramRegistered(29));
    app::RunChainedProgram(code);
    for (const QString& box : book.boxes()) EXPECT_FALSE(box.startsWith(QStringLiteral("Missing Program"))) << box.toStdString();
    long row = 0, nameCol = 0;
    for (long c = 0; c < report::Grid().cols() && row == 0; ++c)
        if ((row = FindRow(c, QStringLiteral("TOTAL ASSETS"))) > 0) nameCol = c;
    ASSERT_GT(row, 0) << DumpGrid().toStdString();
    EXPECT_EQ(report::Grid().displayText(int(row), int(nameCol + 1)).trimmed(), QStringLiteral("786,300"))
        << DumpGrid().toStdString();
    EXPECT_EQ(GLOBAL.JTITLE, 13);
}
