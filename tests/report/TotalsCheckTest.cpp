// The check that a report's total rows add up, on small grids: the grid's own totals of a family's allocation by
// sector as the old build made them (percentages and index weights summed: a Grand Total of 200.0 % and of an index
// weight of 140.0 % where the index gives 70.0 %), and an engine's statement group with a line of another group
// inside it.
#include <gtest/gtest.h>

#include "platform/GridToolkit.h"
#include "platform/ReportGrid.h"
#include "report/TotalsCheck.h"

using namespace platform;

namespace {

QString Faults(const std::vector<report::TotalsFault>& faults) {
    QString out;
    for (const auto& f : faults) out += f.text + QLatin1Char('\n');
    return out;
}

// Entity, Sector, Sym/Acct#, Market Value, Total%, Meridian 500. Two members, each with its shares of its own total
// (TARROW: Financials 4,500 of 4,800 = 93.75 %, Information Technology 300 = 6.25 %; TFT: Municipal 1,000 = 100 %)
// and the index rows of both sectors (40 % and 30 %: 70 % of the index for each member, 140 % when added).
void FamilyBySector(ReportGrid& g, bool percentagesSummed) {
    struct Line { const char* entity; const char* sector; const char* desc; const char* value; const char* share; const char* index; };
    const Line lines[] = {{"TARROW", "Financials", "ACME", "4500", "0.9375", ""},
                          {"TARROW", "Financials", "Indexes", "", "", "0.4"},
                          {"TARROW", "Information Technology", "LTR", "300", "0.0625", ""},
                          {"TARROW", "Information Technology", "Indexes", "", "", "0.3"},
                          {"TFT", "Financials", "Indexes", "", "", "0.4"},
                          {"TFT", "Information Technology", "Indexes", "", "", "0.3"},
                          {"TFT", "Municipal", "CTY", "1000", "1", ""}};
    g.clear(int(std::size(lines)) + 1, 7);
    const char* headings[] = {"", "Entity", "Sector", "Sym/Acct#", "Market Value", "Total%", "Meridian 500"};
    for (int c = 1; c < 7; ++c) g.setText(0, c, QString::fromLatin1(headings[c]));
    for (int i = 0; i < int(std::size(lines)); ++i) {
        const Line& l = lines[i];
        for (auto [c, t] : {std::pair{1, l.entity}, {2, l.sector}, {3, l.desc}, {4, l.value}, {5, l.share}, {6, l.index}})
            g.setText(i + 1, c, QString::fromLatin1(t));
    }
    g.setColData(1, 2);
    g.setColData(2, 2);
    g.setColData(4, 1);
    g.setColDataType(4, TypeDouble);
    g.setColFormat(4, QStringLiteral("#,##0"));
    for (int c : {5, 6}) {
        g.setColDataType(c, TypeSingle);
        g.setColFormat(c, QStringLiteral("0.0%"));
        if (percentagesSummed) g.setColData(c, 1);
    }
    for (int c = 1; c < 7; ++c) {
        const long role = g.column(c).data.toLongLong();
        if (role != 1) continue;
        g.subtotal(SubtotalSum, -1, c);
        for (int b : {1, 2}) g.subtotal(SubtotalSum, b, c, QString(), -1, -1, false, QStringLiteral("Total %s"));
    }
}

}  // namespace

TEST(TotalsCheck, SummedSharesAndIndexWeightsOfAFamilyFail) {
    ReportGrid old;
    FamilyBySector(old, true);
    const auto faults = report::CheckReportTotals(old);
    const QString text = Faults(faults);
    EXPECT_TRUE(text.contains(QStringLiteral("Grand Total, Total%: shows 200.0%"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Grand Total, Meridian 500: shows 140.0%"))) << text.toStdString();
    // Each member's own total of 100 % and its 70 % of the index are no faults.
    EXPECT_FALSE(text.contains(QStringLiteral("Total TARROW"))) << text.toStdString();
    // Without the sums the amounts add up and nothing is reported.
    ReportGrid now;
    FamilyBySector(now, false);
    EXPECT_TRUE(report::CheckReportTotals(now).empty()) << Faults(report::CheckReportTotals(now)).toStdString();
}

// A statement's group: the caption "Sales", its lines and the subtotal "Total Sales" of 300. A line of another
// group standing inside it (the salary of 50) makes the lines between caption and subtotal add up to 350.
TEST(TotalsCheck, AStatementLineUnderAnotherGroupsSubtotalFails) {
    for (bool interleaved : {false, true}) {
        ReportGrid g;
        g.clear(interleaved ? 6 : 5, 3);
        g.setText(0, 1, QStringLiteral("Account"));
        g.setText(0, 2, QStringLiteral("Amount"));
        g.setColData(2, 1);
        int r = 1;
        g.setText(r, 1, QStringLiteral("Sales"));
        FlexMarkGroupCaptionRow(g, r++);
        g.setText(r, 1, QStringLiteral("Sales - Hardware"));
        g.setText(r++, 2, QStringLiteral("100.00"));
        if (interleaved) {
            g.setText(r, 1, QStringLiteral("Salary - Hollis"));
            g.setText(r++, 2, QStringLiteral("50.00"));
        }
        g.setText(r, 1, QStringLiteral("Sales - Service"));
        g.setText(r++, 2, QStringLiteral("200.00"));
        g.setText(r, 1, QStringLiteral("Total Sales"));
        g.setText(r, 2, QStringLiteral("300.00"));
        FlexMarkSubtotalRow(g, r);
        const auto faults = report::CheckReportTotals(g);
        EXPECT_EQ(faults.size(), interleaved ? 1u : 0u) << Faults(faults).toStdString();
        if (interleaved && !faults.empty()) {
            EXPECT_EQ(faults[0].text.toStdString(), "Total Sales, Amount: shows 300.00, its 3 lines add up to 350.00");
        }
    }
}

// A statement's class with its group totals shown and its group names off: the caption INCOME, the lines of
// Earned (100 + 200 = 300, "Total Earned") and of Investment (20 + 5 = 25, "Total Investment", no caption of their
// own) and TOTAL INCOME 325 = 300 + 25. The class's total adds each group once, by its total in place of its lines
// (lines and group totals both would make 650). A class total that leaves a group out (300) still fails.
TEST(TotalsCheck, GroupTotalsWithoutGroupCaptionsCountOnce) {
    for (const char* shown : {"325.00", "300.00"}) {
        ReportGrid g;
        g.clear(10, 3);
        g.setText(0, 1, QStringLiteral("Account"));
        g.setText(0, 2, QStringLiteral("Amount"));
        g.setColData(2, 1);
        int r = 1;
        g.setText(r, 1, QStringLiteral("INCOME"));
        FlexMarkGroupCaptionRow(g, r++);
        const std::pair<const char*, const char*> rows[] = {{"Salary - Hollis", "100.00"}, {"Salary - Mae", "200.00"},
                                                            {"Total Earned", "300.00"},    {" ", ""},
                                                            {"Interest Income", "20.00"},  {"Dividend Income", "5.00"},
                                                            {"Total Investment", "25.00"}};
        for (const auto& [name, amount] : rows) {
            g.setText(r, 1, QString::fromLatin1(name));
            g.setText(r, 2, QString::fromLatin1(amount));
            if (QString::fromLatin1(name).startsWith(QLatin1String("Total"))) FlexMarkSubtotalRow(g, r);
            ++r;
        }
        g.setText(r, 1, QStringLiteral("TOTAL INCOME"));
        g.setText(r, 2, QString::fromLatin1(shown));
        FlexMarkSubtotalRow(g, r);
        const auto faults = report::CheckReportTotals(g);
        const bool right = QLatin1String(shown) == QLatin1String("325.00");
        EXPECT_EQ(faults.size(), right ? 0u : 1u) << shown << "\n" << Faults(faults).toStdString();
        if (!right && !faults.empty()) {
            EXPECT_EQ(faults[0].text.toStdString(), "TOTAL INCOME, Amount: shows 300.00, its 2 lines add up to 325.00");
        }
    }
}

// Rows that carry their place in the engine's groups, laid out as a consolidated summary statement: lines in the
// detail column, totals in the total column. INCOME: Wages 100 and Interest 20 (Earned, 120), a line right under
// the class (Other 5) and TOTAL INCOME 125 (the group's total and the class's own line). A line that one member
// puts in "Earned" and another in "Sales" stands under one total only; a class total that leaves a line out fails.
TEST(TotalsCheck, GroupPlacesOfASummaryStatement) {
    struct Case {
        bool interestInTwoGroups;
        const char* totalIncome;
        const char* fault;  // the one fault expected, or none
    };
    const Case cases[] = {{false, "125", nullptr},
                          {true, "125", "Interest: one line of the groups INCOME > earned and INCOME > Sales"},
                          {false, "120", "TOTAL INCOME, Total: shows 120, its 2 lines add up to 125.00"}};
    for (const Case& c : cases) {
        ReportGrid g;
        g.clear(7, 4);
        g.setText(0, 1, QStringLiteral("Name"));
        g.setText(0, 2, QStringLiteral("Detail"));
        g.setText(0, 3, QStringLiteral("Total"));
        for (int col : {2, 3}) {
            g.setColData(col, 1);
            g.setColDataType(col, TypeDouble);
            g.setColFormat(col, QStringLiteral("#,##0"));
        }
        const QStringList income{QStringLiteral("INCOME")}, earned{QStringLiteral("INCOME"), QStringLiteral("earned")};
        auto line = [&](int r, const char* name, int col, const char* amount, char role, const QStringList& path) {
            g.setText(r, 1, QString::fromLatin1(name));
            if (col > 0) g.setText(r, col, QString::fromLatin1(amount));
            FlexAddRowGroupPlace(g, r, role, path);
        };
        line(1, "INCOME", 0, "", GroupHeading, income);
        line(2, "Wages", 2, "100", GroupLine, {QStringLiteral("INCOME"), QStringLiteral("Earned")});
        line(3, "Interest", 2, "20", GroupLine, earned);  // the caption's case as another member writes it
        if (c.interestInTwoGroups) FlexAddRowGroupPlace(g, 3, GroupLine, {QStringLiteral("INCOME"), QStringLiteral("Sales")});
        line(4, "Total Earned", 3, "120", GroupTotal, {QStringLiteral("INCOME"), QStringLiteral("Earned")});
        line(5, "Other", 2, "5", GroupLine, income);
        line(6, "TOTAL INCOME", 3, c.totalIncome, GroupTotal, income);
        for (int r : {4, 6}) FlexMarkSubtotalRow(g, r);
        // The places survive a save and load of the grid.
        ReportGrid loaded;
        loaded.deserialize(g.serialize());
        const auto faults = report::CheckReportTotals(loaded);
        if (!c.fault) {
            EXPECT_TRUE(faults.empty()) << Faults(faults).toStdString();
            continue;
        }
        ASSERT_EQ(faults.size(), 1u) << Faults(faults).toStdString();
        EXPECT_EQ(faults[0].text.toStdString(), c.fault);
    }
}

// Two year-ends of a report, each a block under its caption: each block's grand total adds its own lines (300 and
// 50); a grand total that adds both years (350) fails, however the blocks stand.
TEST(TotalsCheck, AGrandTotalAddsOnlyTheLinesOfItsBlock) {
    ReportGrid g;
    g.clear(1, 3);
    g.setText(0, 1, QStringLiteral("Security"));
    g.setText(0, 2, QStringLiteral("Market Value"));
    g.setColData(2, 1);
    const char* rows[][2] = {{"As of: 31 December 2008", ""}, {"ACME", "100"}, {"PLMR", "200"},
                             {"As of: 31 December 2007", ""}, {"ACME", "50"}};
    for (auto& r : rows)
        g.addItem(QStringLiteral("\t%1\t%2").arg(QString::fromLatin1(r[0]), QString::fromLatin1(r[1])));
    FlexMarkBlockCaptionRow(g, 1);
    FlexMarkBlockCaptionRow(g, 4);
    g.subtotal(SubtotalSum, -1, 2);
    ASSERT_EQ(g.text(4, 2), QStringLiteral("300"));
    ASSERT_EQ(g.text(7, 2), QStringLiteral("50"));
    EXPECT_TRUE(report::CheckReportTotals(g).empty()) << Faults(report::CheckReportTotals(g)).toStdString();
    g.setText(7, 2, QStringLiteral("350"));
    const QString text = Faults(report::CheckReportTotals(g));
    EXPECT_TRUE(text.contains(QStringLiteral("Grand Total, Market Value: shows 350, its 1 lines add up to 50.00")))
        << text.toStdString();
}
