// The holdings reports whose category and group lines the grid's totals replace (Show Totals, on in every new
// report): "Group Names" and "Group Totals" of the investment options show the chart's groups there as they do
// without the grid's totals. Each report runs in-process as the report runner runs it, on the sample books, for the
// household at December 2008 (unrealized holdings, every other display box as the books hold it).
//
// The household's securities by group and category of its chart, cost basis / market value as the reports show them
// (whole dollars, each line rounded before it is added):
//   Current Assets    Broker Cash          75,398 / 75,398
//   Investments       Stocks                8,520 /  8,070
//                     Bonds                 9,850 / 10,025
//                     Mutual Funds          5,400 /  4,938  (4,937.50)
//                     Bond Funds           12,000 / 11,800
//                     group: 8,520 + 9,850 + 5,400 + 12,000 = 35,770; 8,070 + 10,025 + 4,938 + 11,800 = 34,833
//   Retirement        IRA                  13,060 / 13,334
//   Grand Total: 75,398 + 35,770 + 13,060 = 124,228; 75,398 + 34,833 + 13,334 = 123,565.
// Report 9 lists the other investments too:
//   Long-Term Investments  Partnerships    45,000 / 48,000
//   Private Equity    Harbor Ventures II   25,000 + 10,000 + 3,000 + 0 + 1,200 + 500 = 39,700;
//                                          25,000 + 10,000 + 3,000 + 18,000 + 1,200 + 500 = 57,700
//   Grand Total: 124,228 + 45,000 + 39,700 = 208,928; 123,565 + 48,000 + 57,700 = 229,265.
#include <gtest/gtest.h>

#include <vector>

#include "platform/GridToolkit.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"
#include "support/InProcessRun.h"
#include "support/SampleBooksCopy.h"

namespace {

const QString kEntity = QStringLiteral("Hollis & Mae Tarrow");

class SampleBooks : public testsupport::SampleBooksCopy {
public:
    SampleBooks() : SampleBooksCopy(QStringLiteral("holding_groups")) {}

    // The second investment option word as the options dialog stores it: 2 "Group Names", 4 "Group Totals".
    void setGroupBoxes(bool names, bool totals) {
        exec(QStringLiteral("UPDATE Entity SET Rpt_Opt_Inv2 = %1 WHERE Entity_Name = 'Hollis & Mae Tarrow'")
                 .arg((names ? 2 : 0) | (totals ? 4 : 0)));
    }

    // Runs report `report` of group 4; its exit code (the finished grid is report::Grid()).
    int run(int report) const {
        return testsupport::RunInProcess(*this, {"--entity", kEntity, "--group", "4", "--report", QString::number(report),
                                                 "--month-year", "12,2008,2008"});
    }
};

// The finished grid as a reader sees it: its shown columns, and a row found by a text of one of them.
class Shown {
public:
    explicit Shown(const platform::ReportGrid& g) : g_(g) {
        for (int c = 1; c < g.cols(); ++c)
            if (!platform::FlexIsColumnHidden(g, c)) columns_.push_back(c);
    }
    int column(const QString& heading) const {
        for (int c : columns_)
            if (g_.text(0, c).trimmed() == heading) return c;
        return -1;
    }
    // The first shown row at or after `from` with `text` in a shown column; 0 when there is none.
    int row(const QString& text, int from = 1) const {
        for (int r = from; r < g_.rows(); ++r) {
            if (platform::FlexIsRowHidden(g_, r)) continue;
            for (int c : columns_)
                if (g_.displayText(r, c).trimmed() == text) return r;
        }
        return 0;
    }
    // A name line: the name and no amount.
    bool nameLine(int r, int basis, int value) const {
        return r > 0 && g_.displayText(r, basis).trimmed().isEmpty() && g_.displayText(r, value).trimmed().isEmpty();
    }
    QString at(int r, int c) const { return r > 0 && c > 0 ? g_.displayText(r, c).trimmed() : QString(); }
    QString dump() const {
        QString out;
        for (int r = 0; r < g_.rows(); ++r) {
            if (platform::FlexIsRowHidden(g_, r)) continue;
            QStringList cells;
            for (int c : columns_) cells << g_.displayText(r, c).trimmed();
            out += cells.join(u'|') + u'\n';
        }
        return out;
    }

private:
    const platform::ReportGrid& g_;
    std::vector<int> columns_;
};

struct Group {
    const char* name;
    const char* lastCategory;  // the category its lines end with
    const char* basis;
    const char* value;
};

const Group kSecurities[] = {{"Current Assets", "Broker Cash", "75,398", "75,398"},
                             {"Investments", "Bond Funds", "35,770", "34,833"},
                             {"Retirement", "IRA", "13,060", "13,334"}};
const Group kOtherInvestments[] = {{"Long-Term Investments", "Partnerships", "45,000", "48,000"},
                                   {"Private Equity", "Harbor Ventures II", "39,700", "57,700"}};

}  // namespace

// 4 "All Marketable Security Positions" (the name in its Category column), 9 "Investment Portfolio Analysis", 16
// "Gain and Loss Security Report" and 17 "Securities Portfolio Analysis" (the name in the name column), with each
// combination of the two boxes: a group's name line above its first category, its "Total <group>" under its last
// category's total, and the Grand Total the same whatever the boxes.
TEST(HoldingGroupLines, GroupNamesAndTotalsStandWhereTheGridTotalsTheReport) {
    SampleBooks books;
    ASSERT_TRUE(books.ok());
    const struct {
        int report;
        const char* basis;
        const char* value;
    } reports[] = {{4, "124,228", "123,565"}, {9, "208,928", "229,265"}, {16, "124,228", "123,565"},
                   {17, "124,228", "123,565"}};
    for (const bool names : {false, true}) {
        for (const bool totals : {false, true}) {
            books.setGroupBoxes(names, totals);
            for (const auto& k : reports) [&] {
                SCOPED_TRACE(testing::Message() << "report 4-" << k.report << (names ? " Group Names" : "")
                                                << (totals ? " Group Totals" : ""));
                ASSERT_EQ(books.run(k.report), 0);
                const Shown shown(report::Grid());
                SCOPED_TRACE(shown.dump().toStdString());
                const int basis = shown.column(QStringLiteral("Cost Basis"));
                const int value = shown.column(QStringLiteral("Market Value"));
                ASSERT_GT(basis, 0);
                ASSERT_GT(value, 0);
                std::vector<Group> groups(std::begin(kSecurities), std::end(kSecurities));
                if (k.report == 9) groups.insert(groups.end(), std::begin(kOtherInvestments), std::end(kOtherInvestments));
                int previous = 0;
                for (const Group& group : groups) {
                    SCOPED_TRACE(group.name);
                    const QString name = QString::fromLatin1(group.name);
                    const int nameRow = shown.row(name);
                    const int categoryTotal = shown.row(QStringLiteral("Total ") + QLatin1String(group.lastCategory));
                    const int groupTotal = shown.row(QStringLiteral("Total ") + name);
                    ASSERT_GT(categoryTotal, previous);
                    if (names) {
                        EXPECT_GT(nameRow, previous);
                        EXPECT_LT(nameRow, categoryTotal);
                        EXPECT_TRUE(shown.nameLine(nameRow, basis, value));
                    } else {
                        // Without the names a group's name shows only beside its total (report 4's Category column).
                        EXPECT_TRUE(nameRow == 0 || nameRow == groupTotal) << nameRow;
                    }
                    if (totals) {
                        ASSERT_GT(groupTotal, categoryTotal);
                        EXPECT_EQ(shown.at(groupTotal, basis), QLatin1String(group.basis));
                        EXPECT_EQ(shown.at(groupTotal, value), QLatin1String(group.value));
                        previous = groupTotal;
                    } else {
                        EXPECT_EQ(groupTotal, 0);
                        previous = categoryTotal;
                    }
                }
                const int grand = shown.row(QStringLiteral("Grand Total"), previous + 1);
                ASSERT_GT(grand, previous);
                EXPECT_EQ(shown.at(grand, basis), QLatin1String(k.basis));
                EXPECT_EQ(shown.at(grand, value), QLatin1String(k.value));
            }();  // a failed assertion ends its report's case only
        }
    }
}
