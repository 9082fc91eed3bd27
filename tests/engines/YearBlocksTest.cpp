// Reports of holdings at a year-end run over a Month & Year range of two years, the way the selection dialog runs
// them (the run loop with the registered engines), on the books of YearEndBooks.h, whose figures are worked out by
// hand there: each year stands in a block of its own under a caption with its as-of date, with its own totals, and
// nothing adds one year's holdings to another's; the reports that merge the run's lines show the range's last year.
#include <gtest/gtest.h>

#include <QStringList>
#include <map>

#include "GridRows.h"
#include "YearEndBooks.h"
#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/FiscalCalendar.h"
#include "platform/GridToolkit.h"
#include "platform/ReportGrid.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/ReportRun.h"
#include "report/ReportSettingsFile.h"
#include "report/ReportTotals.h"
#include "report/TotalsCheck.h"
#include "support/BooksOnBackend.h"

namespace {

const QString kFamily = QStringLiteral("Alder Family");
const QString kAlder = QStringLiteral("Alder Books");
const QString k2008 = QStringLiteral("As of: 31 December 2008");
const QString k2007 = QStringLiteral("As of: 31 December 2007");

class YearEndBook : public testsupport::BooksOnBackend {
public:
    YearEndBook() : BooksOnBackend(platform::Backend::Access, yearend::FillYearEndBooks) {}
};

// One run of the selection dialog as of December of the years fromYear to 2008.
bool RunReport(bool family, int group, int report, int fromYear = 2007) {
    InitCommonArea();
    app::SetPeriodNames(GLOBAL.sMonthNames);
    report::RegisterBuiltInEngines();
    report::run::SetLastLoadedEntity(0);
    GLOBAL.sToday = QStringLiteral("Jan 31 09");
    GLOBAL.ICommon[107] = 12;
    GLOBAL.ICommon[108] = int16_t(fromYear);
    GLOBAL.ICommon[109] = 2008;
    report::run::RunChoice c;
    c.group = group;
    c.listPosition = 1;
    c.reportNo = report;
    c.familyChosen = family;
    c.entityChosen = !family;
    c.chosenName = family ? kFamily : kAlder;
    return report::run::RunSelectedReport(report::run::kModeScreen, c, {});
}

// The rows of one year's block: its caption and, by each row's texts joined with "|", its rows.
struct Block {
    QString caption;
    std::vector<long> rows;
};

std::vector<Block> Blocks() {
    std::vector<Block> blocks;
    const platform::ReportGrid& g = report::Grid();
    for (long r = 1; r <= report::GetUsedRowCount(); ++r) {
        if (g.isBlockCaption(int(r))) {
            QString caption;
            for (int c = 1; c < g.cols(); ++c) caption += g.text(int(r), c);
            blocks.push_back({caption, {}});
        } else {
            if (blocks.empty()) blocks.push_back({QStringLiteral("(none)"), {}});
            blocks.back().rows.push_back(r);
        }
    }
    return blocks;
}

QStringList Captions(const std::vector<Block>& blocks) {
    QStringList out;
    for (const Block& b : blocks) out << b.caption;
    return out;
}

long Column(const QString& heading) {
    const platform::ReportGrid& g = report::Grid();
    for (int c = 1; c < g.cols(); ++c)
        if (g.text(0, c).trimmed() == heading) return c;
    ADD_FAILURE() << "no column " << heading.toStdString() << "\n" << enginetest::DumpGrid().toStdString();
    return 0;
}

// The row of the block that holds the label in some column (trimmed), 0 when none.
long RowOf(const Block& b, const QString& label) {
    const platform::ReportGrid& g = report::Grid();
    for (long r : b.rows)
        for (int c = 1; c < g.cols(); ++c)
            if (g.text(int(r), c).trimmed() == label) return r;
    return 0;
}

// The text of the labelled row of the block in the column of that heading.
QString At(const Block& b, const QString& label, const QString& heading) {
    const long row = RowOf(b, label);
    EXPECT_GT(row, 0) << "no row " << label.toStdString() << " under " << b.caption.toStdString() << "\n"
                      << enginetest::DumpGrid().toStdString();
    const long col = Column(heading);
    return row > 0 && col > 0 ? report::GetCellText(row, col).trimmed() : QString();
}

// Every total row of the grid adds up to the lines of its own block.
void ExpectTotalsAddUp() {
    for (const report::TotalsFault& f : report::CheckReportTotals(report::Grid()))
        ADD_FAILURE() << f.text.toStdString() << "\n" << enginetest::DumpGrid().toStdString();
}

// The grid's texts, every row (hidden ones too) and column: what a run shows and exports.
QString Texts() {
    const platform::ReportGrid& g = report::Grid();
    QString out;
    for (int r = 0; r < g.rows(); ++r) {
        out += g.rowHidden(r) ? QStringLiteral("(hidden) ") : QString();
        for (int c = 1; c < g.cols(); ++c)
            out += g.text(r, c) + (g.column(c).hidden ? QStringLiteral("(h)|") : QStringLiteral("|"));
        out += QLatin1Char('\n');
    }
    return out;
}

// The heading's as-of line.
QString AsOfLine() {
    for (const QString& part : GLOBAL.Rpt.HeadingParts)
        if (part.trimmed().startsWith(QStringLiteral("As of:"))) return part.trimmed();
    return QString();
}

}  // namespace

// The reports of holdings as the run leaves them: each year a block under its caption, latest first, with its own
// totals. Alder Books alone: 2008 basis 6,500, value 8,000; 2007 basis 2,500, value 3,000. The family: 2008 7,400 and
// 9,050 (Alder Books 8,000, Birch Shop 1,050); 2007 3,000 and 3,600 (3,000 and 600). Added over the years they would
// read 11,000 and 12,650.
TEST(YearBlocks, EachYearOfAHoldingsReportHasItsOwnTotals) {
    YearEndBook book;
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    struct Case {
        bool family;
        int group, report;
        QString total, valueColumn;
        QStringList values2008, values2007;  // the total rows' values in the value column
        QStringList members;                 // family: each member's total row in 2008, with its value
    };
    const Case cases[] = {
        {false, 4, 4, "Grand Total", "Market Value", {"8,000"}, {"3,000"}, {}},
        {true, 4, 4, "Grand Total", "Market Value", {"9,050"}, {"3,600"},
         {"Total Alder Books 2008", "8,000", "Total Birch Shop 2008", "1,050"}},
        {false, 2, 13, "TOTAL ASSETS", "Balance", {"8000"}, {"3000"}, {}},
        {true, 2, 43, "Grand Total", "Balance", {"3,300"}, {"1,200"},
         {"Total Alder Books 2008", "3,000", "Total Birch Shop 2008", "300"}},
        {false, 11, 3, "Total All Investments", "Market Value", {"8,000"}, {"3,000"}, {}},
        {true, 11, 3, "Total All Investments", "Market Value", {"9,050"}, {"3,600"},
         {"Total Alder Books 2008", "8,000", "Total Birch Shop 2008", "1,050"}},
        {true, 4, 21, "Grand Total", "Total", {"9,050"}, {"3,600"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1-%2 %3").arg(c.group).arg(c.report).arg(c.family ? "family" : "entity").toStdString());
        ASSERT_TRUE(RunReport(c.family, c.group, c.report));
        EXPECT_TRUE(book.boxes().isEmpty());
        EXPECT_EQ(AsOfLine(), QStringLiteral("As of: 31 December 2007 - 2008"));
        const std::vector<Block> blocks = Blocks();
        ASSERT_EQ(Captions(blocks), QStringList({k2008, k2007})) << enginetest::DumpGrid().toStdString();
        EXPECT_EQ(At(blocks[0], c.total, c.valueColumn), c.values2008.value(0));
        EXPECT_EQ(At(blocks[1], c.total, c.valueColumn), c.values2007.value(0));
        for (qsizetype i = 0; i + 1 < c.members.size(); i += 2)
            EXPECT_EQ(At(blocks[0], c.members[i], c.valueColumn), c.members[i + 1]);
        // No row adds the two years.
        const long col = Column(c.valueColumn);
        for (long r = 1; r <= report::GetUsedRowCount(); ++r)
            for (const char* sum : {"11,000", "11000", "12,650", "12650"})
                EXPECT_NE(report::GetCellText(r, col).trimmed(), QString::fromLatin1(sum)) << r;
        ExpectTotalsAddUp();
    }
}

// The shares of an allocation are of their own year's (and member's) total: Alder Books' cash is 3,000 of 8,000 =
// 37.5 % in 2008 and 1,000 of 3,000 = 33.3 % in 2007; Birch Shop's 2008 cash 300 of 1,050 = 28.6 %.
TEST(YearBlocks, AllocationSharesAreOfTheirOwnYear) {
    YearEndBook book;
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    for (bool family : {false, true}) {
        SCOPED_TRACE(family);
        ASSERT_TRUE(RunReport(family, 11, 3));
        const std::vector<Block> blocks = Blocks();
        ASSERT_EQ(Captions(blocks), QStringList({k2008, k2007}));
        const long share = Column(QStringLiteral("Total%"));
        const long assetClass = Column(QStringLiteral("Asset Class"));
        // The share on the block's nth "Total Cash" row (a family's members each have one).
        const auto shareOf = [&](const Block& b, int nth) {
            int seen = 0;
            for (long r : b.rows)
                if (report::GetCellText(r, assetClass).trimmed() == QStringLiteral("Total Cash") && ++seen == nth)
                    return report::GetCellValue(r, share);
            return -1.0;
        };
        EXPECT_NEAR(shareOf(blocks[0], 1), 0.375, 1e-9);
        EXPECT_NEAR(shareOf(blocks[1], 1), 1.0 / 3, 1e-9);
        if (family) {
            EXPECT_NEAR(shareOf(blocks[0], 2), 300.0 / 1050, 1e-9);
        }
        EXPECT_NEAR(report::GetCellValue(RowOf(blocks[0], QStringLiteral("Total All Investments")), share), 1.0, 1e-9);
        EXPECT_NEAR(report::GetCellValue(RowOf(blocks[1], QStringLiteral("Total All Investments")), share), 1.0, 1e-9);
        // Only the total lines show, and the captions with them.
        for (long r = 1; r <= report::GetUsedRowCount(); ++r)
            if (report::Grid().isBlockCaption(int(r))) {
                EXPECT_FALSE(report::Grid().rowHidden(int(r)));
            }
    }
}

// The reports that merge the run's lines by symbol or by class show the range's last year alone, exactly as a run
// of that year: the combined portfolio reports (Palmer Foods 200 + 30 = 230 shares, basis 4,100, value 5,750; grand
// total 9,050, not 12,650) and the combined asset allocation (cash 3,300 of 9,050 = 36.5 %). Their heading names 2008,
// and the box after the run tells the user, who chose 2007 - 2008, that the report shows 2008 only (a run of 2008
// alone tells nothing).
TEST(YearBlocks, CombinedReportsShowTheRangesLastYear) {
    YearEndBook book;
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    const QStringList lastYearOnly = {
        QStringLiteral("This report shows the last year of the range only: 2008 of the chosen 2007 - 2008.")};
    const std::pair<int, int> reports[] = {{4, 23}, {4, 24}, {4, 25}, {4, 26}, {11, 7}, {2, 46}, {2, 31}, {1, 35}};
    for (const auto& [group, reportNo] : reports) {
        SCOPED_TRACE(QStringLiteral("%1-%2").arg(group).arg(reportNo).toStdString());
        ASSERT_TRUE(RunReport(true, group, reportNo, 2008));
        EXPECT_TRUE(book.boxes().isEmpty());
        const QString lastYear = Texts();
        const QString heading = AsOfLine();
        ASSERT_TRUE(RunReport(true, group, reportNo, 2007));
        EXPECT_EQ(book.boxes(), lastYearOnly);
        EXPECT_EQ(Texts().toStdString(), lastYear.toStdString());
        EXPECT_EQ(AsOfLine(), heading);
        if (group == 4 || group == 11) {
            EXPECT_EQ(heading, k2008);
        }
        EXPECT_TRUE(Blocks().size() == 1 && Blocks()[0].caption == QStringLiteral("(none)"));
        ExpectTotalsAddUp();
    }
    book.boxes();
    ASSERT_TRUE(RunReport(true, 4, 23));
    const Block all = Blocks()[0];
    EXPECT_EQ(At(all, QStringLiteral("Grand Total"), QStringLiteral("Market Value")), QStringLiteral("9,050"));
    EXPECT_EQ(At(all, QStringLiteral("Grand Total"), QStringLiteral("Cost Basis")), QStringLiteral("7,400"));
    const long plmr = RowOf(all, QStringLiteral("PLMR"));
    long line = 0;  // the symbol's own line: the one without an entity
    for (long r = plmr; r > 0 && r <= report::GetUsedRowCount() && line == 0; ++r)
        if (report::GetCellText(r, Column(QStringLiteral("Symbol"))).trimmed() == QStringLiteral("PLMR") &&
            report::GetCellText(r, Column(QStringLiteral("Entity"))).trimmed().isEmpty())
            line = r;
    ASSERT_GT(line, 0) << enginetest::DumpGrid().toStdString();
    EXPECT_EQ(report::GetCellText(line, Column(QStringLiteral("Quantity"))).trimmed(), QStringLiteral("230"));
    EXPECT_EQ(report::GetCellText(line, Column(QStringLiteral("Cost Basis"))).trimmed(), QStringLiteral("4,100"));
    EXPECT_EQ(report::GetCellText(line, Column(QStringLiteral("Market Value"))).trimmed(), QStringLiteral("5,750"));
    ASSERT_TRUE(RunReport(true, 11, 7));
    const long total = RowOf(Blocks()[0], QStringLiteral("Total Cash"));
    EXPECT_NEAR(report::GetCellValue(total, Column(QStringLiteral("Total%"))), 3300.0 / 9050, 1e-9);
    EXPECT_EQ(book.boxes(), QStringList({lastYearOnly[0], lastYearOnly[0]}));
}

// A layout saved for the report (Market Value sorted descending, Show Totals on) sorts each year's lines among
// themselves and totals each year: Palmer Foods (5,000; 2,000) before the cash (3,000; 1,000), grand totals 8,000 and
// 3,000 under their own captions.
TEST(YearBlocks, ASavedSortAndTotalsKeepTheYearsApart) {
    YearEndBook book;
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    ASSERT_TRUE(RunReport(false, 4, 4));
    const long value = Column(QStringLiteral("Market Value"));
    QString sort(int(report::Grid().cols()) - 1, QLatin1Char(' '));
    sort[int(value) - 1] = QLatin1Char('D');
    int errorShown = 0;
    report::WriteColSortSetting(sort, errorShown);
    report::WriteShowTotalsSetting(1, errorShown);
    ASSERT_EQ(errorShown, 0);
    ASSERT_TRUE(RunReport(false, 4, 4));
    const std::vector<Block> blocks = Blocks();
    ASSERT_EQ(Captions(blocks), QStringList({k2008, k2007})) << enginetest::DumpGrid().toStdString();
    const long security = Column(QStringLiteral("Security"));
    for (const auto& [b, first, grand] : {std::tuple{0, "5000", "8,000"}, {1, "2000", "3,000"}}) {
        QStringList lines;
        for (long r : blocks[size_t(b)].rows)
            if (!report::Grid().isSubtotal(int(r)) && !report::GetCellText(r, security).trimmed().isEmpty())
                lines << report::GetCellText(r, security).trimmed();
        EXPECT_EQ(lines, QStringList({QStringLiteral("Palmer Foods"), QStringLiteral("Broker Cash")}));
        const Block& block = blocks[size_t(b)];
        EXPECT_EQ(At(block, QStringLiteral("Palmer Foods"), QStringLiteral("Market Value")), QString::fromLatin1(first));
        EXPECT_EQ(At(block, QStringLiteral("Grand Total"), QStringLiteral("Market Value")), QString::fromLatin1(grand));
    }
    ExpectTotalsAddUp();
}

// The report window's Data ticks follow what the run leaves on the grid: a holdings report shows its totals, and the
// window is told so once the run has made them (Show Totals ticked, so that one click takes them away).
TEST(YearBlocks, TheWindowIsToldOfTheTotalsTheRunShows) {
    YearEndBook book;
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    bool ticked = false;
    int told = 0;
    GLOBAL.Rpt.MenusChanged = [&] {
        ticked = GLOBAL.Rpt.ShowTotals;
        ++told;
    };
    const bool ran = RunReport(false, 4, 4);
    GLOBAL.Rpt.MenusChanged = nullptr;
    ASSERT_TRUE(ran);
    EXPECT_GT(told, 0);
    EXPECT_TRUE(GLOBAL.Rpt.ShowTotals);
    EXPECT_TRUE(ticked);
}
