// Amount and percent texts, captions, the catalogue and the title texts of the statements.
#include <gtest/gtest.h>

#include <cmath>

#include "app/CommonArea.h"
#include "platform/ScriptedUiService.h"
#include "platform/UiService.h"
#include "report/RunContext.h"
#include "engines/statements/StatementState.h"
#include "engines/statements/Statements.h"
#include "support/TempFolders.h"

using namespace statements;

namespace {

// Checks the statement text helpers against small tables of inputs and expected strings: amounts,
// percents, captions, report names and titles. The amount helpers work through an EngineState
// built on a RunContext: flags and a raw amount in cents go in, a text and the rounded value come
// out. The percent, report name and comparison heading tests instead steer their helpers through
// cells of the shared GLOBAL.ICommon, which must be set before each call. Amount texts are also
// read back with ParseAmountText and compared with a slower reference reading.
struct AmountCase {
    double cents;
    bool cents1;
    bool commas;
    const char* text;
    double shown;
};

// The text and the shown value must agree. Without cents, the amount is rounded to whole dollars
// with halves going away from zero, and the shown value is that result back in cents: -150 gives
// "-2" and -200, while -49 gives "0" and 0. With cents, nothing is rounded and a zero dollar part
// is left out, so 25 gives ".25".
TEST(StatementFormat, AmountTexts) {
    const AmountCase cases[] = {
        {49, false, true, "0", 0},
        {50, false, true, "1", 100},
        {-150, false, true, "-2", -200},
        {-49, false, true, "0", 0},
        {12345678, false, true, "123,457", 12345700},
        {12345678, false, false, "123457", 12345700},
        {25, true, true, ".25", 25},
        {0, true, true, ".00", 0},
        {123456789, true, true, "1,234,567.89", 123456789},
        {-123456, true, false, "-1234.56", -123456},
    };
    report::RunContext ctx = report::RunContext::FromCommonArea(1, 4);
    EngineState s(ctx);
    for (const AmountCase& c : cases) {
        s.f.bCents1 = c.cents1;
        s.f.bCommas = c.commas;
        s.dAmtRaw = c.cents;
        // Input and result both travel in the state: the call takes dAmtRaw and the flags, and
        // leaves its answer in sAmtText and dAmtShown. One state serves all the cases, so both
        // flags are set anew for each.
        FormatStmtAmount(s);
        EXPECT_EQ(s.sAmtText, QString::fromLatin1(c.text)) << c.cents;
        EXPECT_DOUBLE_EQ(s.dAmtShown, c.shown) << c.cents;
    }
    // The 12-month state switches to the 12-month cents option.
    s.f.bCents1 = false;
    // With bCents1 off, 25 cents would round to "0", so ".25" can only come from bCents12.
    s.f.bCents12 = true;
    s.b12MonthState = true;
    EXPECT_EQ(AmountText(s, 25), QStringLiteral(".25"));
}

// A percent is part / base with halves rounded up in size: 1 / 8 gives "12.50%" with two decimals
// and "13%" with none. A zero base gives "-" instead of a division, and a value below one percent
// has no leading zero (".5%").
TEST(StatementFormat, PercentTexts) {
    TempFolders folders;
    struct Case {
        double part, base;
        int decimals;
        const char* text;
    } cases[] = {
        {1, 8, 2, "12.50%"}, {1, 8, 0, "13%"}, {5, 0, 2, "-"}, {-1, 8, 2, "-12.50%"}, {1, 200, 1, ".5%"},
        {3, 2, 1, "150.0%"}, {1, 3, 12, "33.3%"},  // outside 0..9 counts as 1 decimal
    };
    // The percent decimals are the step's: read through the context of the kind.
    report::RunContext income = report::RunContext::FromCommonArea(1, 4);
    report::RunContext balance = report::RunContext::FromCommonArea(2, 13);
    EngineState incomeStep(income), balanceStep(balance);
    for (const Case& c : cases) {
        incomeStep.IStmtKind = 1;
        // The context and the state were built before this cell is set, yet each case expects its
        // own decimals, so the cell has to be read at the time of the call.
        GLOBAL.ICommon[111] = int16_t(c.decimals);
        EXPECT_EQ(FormatStmtPercent(incomeStep, c.part, c.base), QString::fromLatin1(c.text)) << c.part << "/" << c.base;
    }
    // Balance sheets read their own cell.
    balanceStep.IStmtKind = 2;
    // The two cells differ on purpose: reading the income cell here would give "12.50%" instead of
    // "13%".
    GLOBAL.ICommon[110] = 0;
    GLOBAL.ICommon[111] = 2;
    EXPECT_EQ(FormatStmtPercent(balanceStep, 1, 8), QStringLiteral("13%"));
}

// Amount texts read back: the plain whole-number texts the lines are made of take a short way, which must give what
// the general reading (blanks trimmed, commas dropped, the C number reading) gives, for every form around it.
TEST(StatementFormat, AmountTextsReadBackAsTheGeneralReading) {
    // The reference reading. A percent text is divided by 100, so "-12.5%" gives -0.125, and it
    // leaves numeric false; a blank text gives 0 and is not numeric either.
    auto general = [](const QString& text, bool& numeric) {
        QString t = text.trimmed();
        t.remove(u',');
        numeric = false;
        if (t.isEmpty()) return 0.0;
        if (t.endsWith(u'%')) {
            t.chop(1);
            return t.toDouble() / 100;
        }
        return t.toDouble(&numeric);
    };
    // The forms sit around the edges of a whole-number shortcut: misplaced commas, doubled signs,
    // and long digit runs. 9999999999999999 is beyond the whole numbers a double holds exactly,
    // and 12345678901234567890 does not fit a signed 64-bit integer.
    const char* texts[] = {"0", "-0", "1", "-2", "123,457", " 1,234,567 ", "\t-45\n", "007", ",5", "-,5", ",-5", "5,",
                           "1,2,3", "999,999,999,999,999", "9999999999999999", "12345678901234567890", "-", "--5",
                           "+5", "", "  ", ",", "1.5", "-1,234.56", ".25", "5.", "1e3", "5%", "-12.5%", "12a",
                           "1 2", "\u0661", "inf", "nan"};
    for (const char* text : texts) {
        const QString t = QString::fromUtf8(text);
        bool numeric = false;
        const double value = general(t, numeric);
        SCOPED_TRACE(text);
        // Percent texts are left out because the reference reports them as not numeric whatever
        // their digits are.
        if (!t.endsWith(u'%')) { EXPECT_EQ(IsNumericText(t), numeric); }
        const double parsed = ParseAmountText(t);
        // NaN is unequal even to itself, so it needs its own branch.
        if (std::isnan(value)) {
            EXPECT_TRUE(std::isnan(parsed));
        } else {
            EXPECT_EQ(parsed, value);
            // 0 and -0 compare equal, so only the sign bit shows whether "-0" is read the same way
            // by both.
            EXPECT_EQ(std::signbit(parsed), std::signbit(value));
        }
    }
}

TEST(StatementFormat, CaptionsFollowTheCaseOfTheName) {
    EXPECT_EQ(TotalCaption(QStringLiteral("Net Worth")), QStringLiteral("Total Net Worth"));
    EXPECT_EQ(TotalCaption(QStringLiteral("NET WORTH")), QStringLiteral("TOTAL NET WORTH"));
    // A name in capitals turns the whole joined caption to capitals, including the text before and
    // after it.
    EXPECT_EQ(JoinCaption(QStringLiteral("Net Income for: "), QStringLiteral("TRUST"), QStringLiteral(" x")),
              QStringLiteral("NET INCOME FOR: TRUST X"));
    // Both the argument and the result are cents: 150 is a dollar and a half and becomes 200,
    // while 149 becomes 100.
    EXPECT_DOUBLE_EQ(RoundToDollarCents(150), 200);
    EXPECT_DOUBLE_EQ(RoundToDollarCents(-150), -200);
    EXPECT_DOUBLE_EQ(RoundToDollarCents(149), 100);
}

TEST(StatementCatalogue, NamesByKindAndTimePeriod) {
    TempFolders folders;
    // The scripted service has to be in place before the first name lookup, because the messages
    // checked below are read from it. The cast on the next line relies on this being the service
    // just set.
    platform::setUi(std::make_unique<platform::ScriptedUiService>());
    auto& ui = static_cast<platform::ScriptedUiService&>(platform::ui());
    struct Case {
        int kind, report;
        bool quarterly;
        const char* name;
    } cases[] = {
        {2, 8, false, "12 Month Balance Sheet"},
        {1, 8, false, "12 Month Income Statement"},
        {2, 8, true, "4 Quarter Balance Sheet"},
        {1, 8, true, "4 Quarter Income Statement"},
        {1, 6, true, "Quarter-to-Date Income Analysis"},
        {1, 6, false, "Month-to-Date Income Analysis"},
        {1, 4, true, "Income Statement"},
        {2, 45, false, "12 Month Cash Accounts"},
        {2, 52, false, "Basis Balance Sheet-Starting Balances"},
        {1, 38, false, "Multi-Year Summary Income Statement"},
        {2, 50, true, "Multi-Year Summary Balance Sheet-Starting Balances"},
    };
    for (const Case& c : cases) {
        // Each kind has its own quarterly bit: 512 in cell 51 for income statements, 16384 in cell
        // 71 for balance sheets. The other kind's cell is cleared so that it cannot affect the
        // name.
        GLOBAL.ICommon[51] = c.kind == 1 && c.quarterly ? 512 : 0;
        GLOBAL.ICommon[71] = c.kind == 2 && c.quarterly ? 16384 : 0;
        const QString name = c.kind == 1 ? IncomeReportName(c.report) : BalanceReportName(c.report);
        EXPECT_EQ(name, QString::fromLatin1(c.name)) << c.kind << "/" << c.report;
    }
    EXPECT_TRUE(ui.shown().empty());
    // An unknown number still yields a text, a blank and the number, and shows one message.
    // Numbers belong to a kind: 4 is known as an income statement but not as a balance sheet.
    EXPECT_EQ(IncomeReportName(99), QStringLiteral(" 99"));
    EXPECT_EQ(BalanceReportName(4), QStringLiteral(" 4"));
    // This must stop the test on failure, since the next lines index both messages.
    ASSERT_EQ(ui.shown().size(), 2u);
    EXPECT_EQ(ui.shown()[0].text, QStringLiteral("No Report Name for Income Statement for Jtitle 99"));
    EXPECT_EQ(ui.shown()[1].text, QStringLiteral("No Report Name for Balance Sheet for Jtitle 4"));
    for (int n : {31, 32, 33, 35, 36, 37, 47, 48, 49}) EXPECT_TRUE(IsMultiEntityReport(n)) << n;
    for (int n : {4, 13, 34, 38, 50}) EXPECT_FALSE(IsMultiEntityReport(n)) << n;
}

// The heading of the comparison column: "Last Year" only when the stored comparison is last year and a column is
// printed at all; the short and long forms of the column headings.
TEST(StatementCatalogue, CompareCaptions) {
    const struct {
        int16_t cell27, cell51;
        const char* caption;
    } cases[] = {{0, 0, "Budget"}, {0, 64, "Last Year"}, {64, 64, "Budget"}, {64, 0, "Budget"}};
    // GLOBAL outlives this test, so both cells are put back after the loop.
    const int16_t kept27 = GLOBAL.ICommon[27], kept51 = GLOBAL.ICommon[51];
    for (const auto& c : cases) {
        GLOBAL.ICommon[27] = c.cell27;
        GLOBAL.ICommon[51] = c.cell51;
        EXPECT_EQ(CompareColumnCaption(), QString::fromLatin1(c.caption)) << c.cell27 << "/" << c.cell51;
    }
    GLOBAL.ICommon[27] = kept27;
    GLOBAL.ICommon[51] = kept51;
    EXPECT_EQ(CompareCaption(false, 1), QStringLiteral("Budget"));
    EXPECT_EQ(CompareCaption(true, 1), QStringLiteral("Last Yr"));
    EXPECT_EQ(CompareCaption(true, 0), QStringLiteral("Last Year"));
}

TEST(StatementCatalogue, TitleTablesAndDeferredTaxLine) {
    std::array<QString, 15> titles;
    int count = 0;
    LoadReportTitles(1, titles, count);
    EXPECT_EQ(count, 8);
    EXPECT_EQ(titles[0], QStringLiteral("Change Report Titles - Income Statements"));
    EXPECT_EQ(titles[7].trimmed(), QStringLiteral("PROFIT AND LOSS STATEMENT"));
    EXPECT_EQ(titles[7].size(), 59);
    LoadReportTitles(2, titles, count);
    EXPECT_EQ(count, 11);
    // The slots past the count are filled too: the count is 11, yet slot 14 holds a placeholder
    // naming the kind and the slot.
    EXPECT_EQ(titles[14].trimmed(), QStringLiteral("Undefined Titles for Balance Sheets #14"));

    // A stored 0 falls back to 31 %, and a rate may be stored as a percent (25) or as a fraction
    // (0.25) with the same result. The line is 26 characters wide: 19 of caption leave 7 for the
    // rate, so "12.5%" gets two blanks and "12.3456" leaves no room for the percent sign.
    struct Case {
        double stored;
        const char* line;
    } cases[] = {{0, "Deferred Tax Rate: 31%    "}, {25, "Deferred Tax Rate: 25%    "}, {0.25, "Deferred Tax Rate: 25%    "},
                 {0.125, "Deferred Tax Rate: 12.5%  "}, {0.123456, "Deferred Tax Rate: 12.3456"}};
    for (const Case& c : cases) {
        const QString line = DeferredTaxLine(DeferredTaxRateOf(c.stored));
        EXPECT_EQ(line, QString::fromLatin1(c.line)) << c.stored;
        EXPECT_EQ(line.size(), 26);
    }
}

}  // namespace
