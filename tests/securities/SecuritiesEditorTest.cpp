// The editing rules of Edit Securities, without the window: adding, refusing duplicates, writing codes, deleting
// by emptying a symbol, and the rights of function 315.
#include <gtest/gtest.h>

#include "securities/ReferenceFixture.h"
#include "securities/SecuritiesEditor.h"
#include "support/ScriptedUi.h"
#include "users/UserProfiles.h"

using namespace securities;
using fixture::ReferenceFolder;
using fixture::Scalar;

namespace {

// Logs a user in with the rights of one column and denies the listed rights of function 315.
struct RightsScope {
    RightsScope(bool change, bool add, bool del) {
        // The user comes first because the columns asked for below are those of the current user.
        // The function is then allowed as a whole, and single rights are taken away after that:
        // (true, true, false) denies the delete column alone.
        users::SetCurrentUser(QStringLiteral("clerk"), 2);
        users::SetFunctionDenied(2, kEditSecuritiesFunction, false);
        // The change, add and delete columns of a user are separate columns of the profile file.
        if (!change) users::SetFunctionDenied(users::CurrentUserChangeColumn(), kEditSecuritiesFunction, true);
        if (!add) users::SetFunctionDenied(users::CurrentUserAddColumn(), kEditSecuritiesFunction, true);
        if (!del) users::SetFunctionDenied(users::CurrentUserDeleteColumn(), kEditSecuritiesFunction, true);
    }
    // The user and the rights are shared by the whole process, so they are reset here for whatever
    // runs next, including a later block of the same test.
    ~RightsScope() {
        users::ClearFunctionRights();
        users::SetCurrentUser(QString(), 0);
    }
};

}  // namespace

// AppendRow adds a row to the editor only; the first accepted symbol inserts it into the file and
// gives it an id above 0. A refused symbol leaves the row empty and without a record, so the same
// row can take another symbol afterwards.
TEST(SecuritiesEditor, ASymbolInTheNewRowAddsTheSecurityAndDuplicatesAreRefusedInAnyCase) {
    ReferenceFolder f;
    ScopedScriptedUi ui;
    SecuritiesEditor e;
    ASSERT_TRUE(e.Load());
    EXPECT_EQ(e.rowCount(), 0);
    int r = e.AppendRow();
    EXPECT_TRUE(e.CellChanged(r, kKeySymbol, QString(), QStringLiteral("IBM")));
    EXPECT_GT(e.row(r).id, 0);
    r = e.AppendRow();
    EXPECT_FALSE(e.CellChanged(r, kKeySymbol, QString(), QStringLiteral("ibm")));
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, QStringLiteral("Duplicate symbol\r\nibm\r\n\r\nEnter unique symbol."));
    EXPECT_EQ(e.row(r).cell[kKeySymbol], QString());
    EXPECT_EQ(Scalar(f.user(), QStringLiteral("SELECT COUNT(*) FROM Securities")).toInt(), 1);
    EXPECT_TRUE(e.CellChanged(r, kKeySymbol, QString(), QStringLiteral("O'Brien's; DROP TABLE Securities")));
    // The id 2 fits a refused duplicate that used up no record: IBM is 1 and this symbol the next.
    EXPECT_EQ(Scalar(f.user(), QStringLiteral("SELECT Ticker FROM Securities WHERE SecuritiesId = 2")).toString(),
              QStringLiteral("O'Brien's; DROP TABLE Securities"));
}

// A row without a symbol has id 0 and so no record to update. The typed sector is therefore
// dropped from the cell as well, and the box says what to enter first.
TEST(SecuritiesEditor, OtherCellsOfANewRowWaitForTheSymbol) {
    ReferenceFolder f;
    ScopedScriptedUi ui;
    SecuritiesEditor e;
    e.Load();
    const int r = e.AppendRow();
    e.CellChanged(r, kKeySector, QString(), QStringLiteral("Financials"));
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, QStringLiteral("Enter symbol first to add a new security."));
    EXPECT_EQ(e.row(r).cell[kKeySector], QString());
    EXPECT_EQ(e.row(r).id, 0);
}

TEST(SecuritiesEditor, ShownTextsAreStoredAsCodes) {
    ReferenceFolder f;
    ScopedScriptedUi ui;
    SecuritiesEditor e;
    e.Load();
    const int r = e.AppendRow();
    e.CellChanged(r, kKeySymbol, QString(), QStringLiteral("105112AC7"));
    // The cases run in order on one row and build on each other: the empty date mask must find the
    // date written just before it, and "6.5%" replaces the 6 of the case above it.
    const struct { int key; const char* shown; const char* column; const char* stored; } cases[] = {
        {kKeySector, "Financials", "SectorCode", "FIN"},
        {kKeyIndustry, "Software", "IndustryCode", "SOFT"},
        {kKeyCapitalization, "Mid-Cap", "Capitalization", "M"},
        {kKeyBenchmark, "Growth", "Benchmark", "G"},
        {kKeyCountry, "Brazil", "CountryCode", "BR"},
        {kKeyState, "or", "State", "OR"},
        {kKeyBondRating, "baa1", "BondRating", "Baa1/BBB+"},
        {kKeyFrequency, "Semi-Annual", "Frequency", "2"},
        {kKeyCouponRate, "6", "CouponRate", "6"},
        {kKeyCouponRate, "6.5%", "CouponRate", "6.5"},  // a shown rate's "%" is not written
        {kKeySecurity, "Treasury 4.5%", "Name", "Treasury 4.5%"},  // a name keeps its "%"
        {kKeyMaturityDate, "06/30/2015", "MaturityDate", "2015-06-30"},
        {kKeyMaturityDate, "/  /", "MaturityDate", "2015-06-30"},  // the empty mask writes nothing
        {kKeyTypeCode, "cb", "TypeCode", "CB"},
    };
    for (const auto& c : cases) {
        // The old value is the cell as the editor shows it, not the stored code; for the second
        // coupon case that is "6%".
        const QString old = e.row(r).cell[c.key];
        e.CellChanged(r, c.key, old, QString::fromLatin1(c.shown));
        // No WHERE is needed while the file holds one security. Comparing as text lets codes,
        // dates and numbers share one check, a stored 6.5 reading as "6.5".
        EXPECT_EQ(Scalar(f.user(), QStringLiteral("SELECT %1 FROM Securities").arg(QLatin1String(c.column))).toString(),
                  QString::fromLatin1(c.stored))
            << c.column;
    }
    EXPECT_TRUE(ui->shown().isEmpty());
    // A rate that is no number is refused through the return value, and the reason goes to
    // status() with the typed text and the name of the column.
    EXPECT_FALSE(e.CellChanged(r, kKeyYieldToMaturity, QString(), QStringLiteral("abc")));
    EXPECT_EQ(e.status(), QStringLiteral("abc not numeric for Yield to Maturity"));
    // Loading again builds the cells from the file alone, so this checks the way back from code to
    // text: FIN to Financials, 2 to Semi-Annual.
    e.Load();
    ASSERT_EQ(e.rowCount(), 1);
    EXPECT_EQ(e.row(0).cell[kKeySector], QStringLiteral("Financials"));
    EXPECT_EQ(e.row(0).cell[kKeyFrequency], QStringLiteral("Semi-Annual"));
    EXPECT_EQ(e.row(0).cell[kKeyBondRating], QStringLiteral("Baa1/BBB+"));

    // Read back, only 0 is an empty cell: a negative rate shows as it is stored.
    e.CellChanged(0, kKeyCouponRate, e.row(0).cell[kKeyCouponRate], QStringLiteral("-1.5"));
    e.CellChanged(0, kKeyYieldToMaturity, e.row(0).cell[kKeyYieldToMaturity], QStringLiteral("0"));
    e.Load();
    EXPECT_EQ(e.row(0).cell[kKeyCouponRate], QStringLiteral("-1.5%"));
    EXPECT_EQ(e.row(0).cell[kKeyYieldToMaturity], QString());
}

// Rates show with at most four decimals, no leading zero and "%" after the stored percent number; the "%" of a
// shown rate is no part of what is written back.
TEST(SecuritiesEditor, RatesShowAsPercentsAndWriteTheirNumbers) {
    const struct { const char* typed; const char* shown; } cases[] = {
        {"5.25", "5.25%"}, {"0.125", ".125%"}, {"5", "5%"}, {"1.23456", "1.2346%"}, {"-0.5", "-.5%"},
        {"7.5%", "7.5%"},  {"0.00001", "0%"},  {"abc", "abc"}, {"", ""},
    };
    // Rounding is to four decimals, so 1.23456 gives "1.2346%" and 0.00001 gives "0%", not an
    // empty text. Text that is no number comes back unchanged, without a "%".
    for (const auto& c : cases) EXPECT_EQ(RateText(QString::fromLatin1(c.typed)), QString::fromLatin1(c.shown)) << c.typed;
    ReferenceFolder f;
    ScopedScriptedUi ui;
    SecuritiesEditor e;
    e.Load();
    const int r = e.AppendRow();
    e.CellChanged(r, kKeySymbol, QString(), QStringLiteral("BOND"));
    EXPECT_TRUE(e.CellChanged(r, kKeyCouponRate, QString(), QStringLiteral("4.375")));
    EXPECT_EQ(e.row(r).cell[kKeyCouponRate], QStringLiteral("4.375%"));
    // The cell goes from "4.375%" to "4.5%" and the file must hold 4.5, not 0.045: rates are
    // stored as percent numbers, unlike the master's weights, which are fractions.
    EXPECT_TRUE(e.CellChanged(r, kKeyCouponRate, e.row(r).cell[kKeyCouponRate], QStringLiteral("4.5%")));
    EXPECT_DOUBLE_EQ(Scalar(f.user(), QStringLiteral("SELECT CouponRate FROM Securities")).toDouble(), 4.5);
    e.Load();
    EXPECT_EQ(e.row(0).cell[kKeyCouponRate], QStringLiteral("4.5%"));
}

// UpdateUserSecurityField alone returns false for State on a 1.0.1 file, so the editor has to have
// the file upgraded before this write. The upgrade asks nothing, and the row stored under the old
// layout takes the new value.
TEST(SecuritiesEditor, StateOfAnOldUserFileIsWrittenAfterTheUpgrade) {
    ReferenceFolder f(/*oldUser=*/true);
    ScopedScriptedUi ui;
    SecuritiesEditor e;
    ASSERT_TRUE(e.Load());
    ASSERT_EQ(e.rowCount(), 1);
    EXPECT_TRUE(e.CellChanged(0, kKeyState, QString(), QStringLiteral("OR")));
    EXPECT_TRUE(ui->shown().isEmpty());
    EXPECT_EQ(Scalar(f.user(), QStringLiteral("SELECT State FROM Securities")).toString(), QStringLiteral("OR"));
    EXPECT_EQ(Scalar(f.user(), QStringLiteral("SELECT VerNo FROM DBVersion")).toString(), QStringLiteral("1.0.2"));
}

TEST(SecuritiesEditor, EmptyingASymbolDeletesOnlyWithTheDeleteRightAndAYes) {
    // The folder outlives the three blocks: the IBM stored in the first is what the editors of the
    // next two load.
    ReferenceFolder f;
    {
        ScopedScriptedUi ui;
        SecuritiesEditor e;
        e.Load();
        e.CellChanged(e.AppendRow(), kKeySymbol, QString(), QStringLiteral("IBM"));
    }
    {   // without the Delete right the symbol comes back and nothing is asked
        RightsScope rights(true, true, false);
        ScopedScriptedUi ui;
        SecuritiesEditor e;
        e.Load();
        e.CellChanged(0, kKeySymbol, QStringLiteral("IBM"), QString());
        EXPECT_TRUE(ui->shown().isEmpty());
        EXPECT_EQ(e.row(0).cell[kKeySymbol], QStringLiteral("IBM"));
        EXPECT_EQ(Scalar(f.user(), QStringLiteral("SELECT COUNT(*) FROM Securities")).toInt(), 1);
    }
    {   // with it, No keeps the security and Yes deletes it
        // The answers are used in order, No for the first emptying and Yes for the second. The
        // rights denied in the block above ended with its scope.
        ScopedScriptedUi ui({QStringLiteral("No"), QStringLiteral("Yes")});
        SecuritiesEditor e;
        e.Load();
        e.CellChanged(0, kKeySymbol, QStringLiteral("IBM"), QString());
        EXPECT_EQ(e.row(0).cell[kKeySymbol], QStringLiteral("IBM"));
        // After No the cell shows IBM again, so the same change can be sent once more; Yes then
        // takes the row out of both the editor and the file.
        e.CellChanged(0, kKeySymbol, QStringLiteral("IBM"), QString());
        EXPECT_EQ(e.rowCount(), 0);
        ASSERT_EQ(ui->shown().size(), 2);
        EXPECT_EQ(ui->shown()[0].title, QStringLiteral("Delete Symbol"));
        EXPECT_EQ(ui->shown()[0].text, QStringLiteral("Delete symbol?\r\nIBM"));
        EXPECT_EQ(ui->shown()[0].defaultButton, QStringLiteral("No"));
        EXPECT_EQ(Scalar(f.user(), QStringLiteral("SELECT COUNT(*) FROM Securities")).toInt(), 0);
    }
}

// Without the Change right no cell of a stored security is written, its symbol neither; a new row's symbol is the
// new security, which the Add right alone stores (and without it nothing is stored).
TEST(SecuritiesEditor, WithoutTheChangeRightNothingIsWritten) {
    ReferenceFolder f;
    // Both passes share one file, so the order matters: the pass without the Add right runs first
    // and must leave the file empty for the count of 1 in the second.
    for (const bool add : {false, true}) {
        SCOPED_TRACE(add);
        RightsScope rights(false, add, true);
        ScopedScriptedUi ui;
        SecuritiesEditor e;
        e.Load();
        EXPECT_FALSE(e.canChange());
        const int r = e.AppendRow();
        EXPECT_EQ(e.CellChanged(r, kKeySymbol, QString(), QStringLiteral("IBM")), add);
        EXPECT_EQ(Scalar(f.user(), QStringLiteral("SELECT COUNT(*) FROM Securities")).toInt(), add ? 1 : 0);
        // Without the Add right no security was stored, so there is nothing whose change could be
        // refused.
        if (!add) continue;
        EXPECT_FALSE(e.CellChanged(r, kKeySecurity, QString(), QStringLiteral("Intl Business")));
        // The row now has a record, so a new symbol counts as a change and no longer as an add. It
        // is refused, and the cell goes back to IBM.
        EXPECT_FALSE(e.CellChanged(r, kKeySymbol, QStringLiteral("IBM"), QStringLiteral("IBMX")));
        EXPECT_EQ(e.row(r).cell[kKeySymbol], QStringLiteral("IBM"));
        // A NULL name and an empty one both read as empty text here, so the check holds however
        // the insert left the column.
        EXPECT_TRUE(Scalar(f.user(), QStringLiteral("SELECT Name FROM Securities")).toString().isEmpty());
        EXPECT_EQ(Scalar(f.user(), QStringLiteral("SELECT Ticker FROM Securities")).toString(), QStringLiteral("IBM"));
        // Missing rights are refused without a box; only the return value and the restored cell
        // tell of it.
        EXPECT_TRUE(ui->shown().isEmpty());
    }
}
