// The account qualifier rule, its state and its texts.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "app/CommonArea.h"
#include "pickers/AccountQualifiers.h"
#include "report/QualifierPasses.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

using namespace pickers;

namespace {

// One row of the rule table: the expression, the Exclude setting, the account name, the flag
// handed in, and the flag expected back through the same reference parameter.
struct MatchCase {
    const char* expr;
    int exclude;
    const char* name;
    int flagIn;
    int flagOut;
};

// The rule takes only the flag as an argument and reads the rest from GLOBAL, so all three fields
// are set before each call. They keep their values afterwards.
int Match(const QString& expr, int exclude, const QString& name, int flag) {
    GLOBAL.sAcctQual = expr;
    GLOBAL.ICommon[45] = int16_t(exclude);
    // The name is padded with blanks to 255 characters, so the rule has to ignore trailing blanks:
    // "CASH/" arrives with a qualifier made of blanks only and must fail the pattern "A".
    GLOBAL.sActName = name.leftJustified(255, QLatin1Char(' '));
    MatchCurrentAccountQualifier(flag);
    return flag;
}

}  // namespace

TEST(AccountQualifiers, EveryRuleOfTheExpressionLanguage) {
    TempFolders folders;
    ScopedScriptedUi ui;
    // The flag results fit two steps. A match keeps the caller's flag and a miss makes it 0;
    // Exclude then turns nonzero into 0 and 0 into 1. Flag 3 with a match gives 3, or 0 under
    // Exclude; flag 3 with a miss gives 0, or 1 under Exclude. A flag of 0 therefore comes back as
    // 1 under Exclude, whether or not the name matches.
    const MatchCase cases[] = {
        // no expression: everything passes, Exclude not applied
        {"", 0, "CASH", 1, 1},
        {"", 1, "CASH/A", 1, 1},
        // a part without "/" is a prefix pattern on the qualifier
        {"A", 0, "CASH/A", 1, 1},
        {"A", 0, "CASH/ABC", 1, 1},
        {"A", 0, "CASH/A/X", 1, 1},
        {"A", 0, "CASH", 1, 0},
        {"A", 0, "CASH/BA", 1, 0},
        {"A", 0, "CASH/", 1, 0},
        {"a", 0, "cash/ab", 1, 1},
        // "+/" and ";" separate parts
        {"A+/B", 0, "CASH/B2", 1, 1},
        {"A+/B", 0, "CASH/AX", 1, 1},
        {"A+/B", 0, "CASH/C", 1, 0},
        {"A;B", 0, "CASH/B", 1, 1},
        // brackets
        {"[A-C]", 0, "CASH/B", 1, 1},
        {"[A-C]", 0, "CASH/D", 1, 0},
        {"[!A-C]", 0, "CASH/D", 1, 1},
        {"[!A-C]", 0, "CASH/A", 1, 0},
        {"#", 0, "CASH/7Q", 1, 1},
        {"?B", 0, "CASH/AB", 1, 1},
        // a part ending in "/" is the whole name of an account without qualifier
        {"CASH/", 0, "CASH", 1, 1},
        {"CASH/", 0, "CASH/A", 1, 0},
        {"CASH/", 0, "CASHBOX", 1, 0},
        {"*/", 0, "BANK", 1, 1},
        {"*/", 0, "BANK/A", 1, 0},
        // a part with "/" is a prefix pattern on the whole name
        {"CASH/A", 0, "CASH/AB", 1, 1},
        {"CASH/A", 0, "BANK/A", 1, 0},
        // an empty part (trailing "+/") passes every account with a non-blank qualifier
        {"Z+/", 0, "CASH/A", 1, 1},
        {"Z+/", 0, "CASH", 1, 0},
        // Exclude
        {"A", 1, "CASH", 1, 1},
        {"A", 1, "CASH/B", 1, 1},
        {"A", 1, "CASH/A", 1, 0},
        // the caller's flag
        {"A", 0, "CASH/A", 3, 3},
        {"A", 0, "CASH/B", 3, 0},
        {"A", 1, "CASH/A", 3, 0},
        {"A", 1, "CASH/B", 3, 1},
        {"A", 0, "CASH/A", 0, 0},
        {"A", 1, "CASH/A", 0, 1},
        {"A", 1, "CASH/B", 0, 1},
    };
    for (const MatchCase& c : cases)
        EXPECT_EQ(Match(QString::fromLatin1(c.expr), c.exclude, QString::fromLatin1(c.name), c.flagIn), c.flagOut)
            << c.expr << " exclude " << c.exclude << " " << c.name << " flag " << c.flagIn;
    // None of the patterns in the table is malformed, so no message may appear.
    EXPECT_TRUE(ui->shown().isEmpty());
}

TEST(AccountQualifiers, MalformedPatternIsReportedOncePerExpression) {
    TempFolders folders;
    ScopedScriptedUi ui;
    EXPECT_EQ(Match(QStringLiteral("[A"), 0, QStringLiteral("CASH/A"), 1), 0);
    // The name holds the very text "[A" and still fails: an unclosed bracket is not taken as a
    // literal character.
    EXPECT_EQ(Match(QStringLiteral("[A"), 0, QStringLiteral("CASH/[A"), 1), 0);
    EXPECT_EQ(Match(QStringLiteral("[A"), 0, QStringLiteral("BANK/B"), 1), 0);
    // Three calls, one message: the rule remembers the reported expression from call to call, even
    // when the account changes.
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, QStringLiteral("Invalid Account qualifier:\r\n     [A\r\nInvalid pattern string\r\n\r\n"
                                                  "Reenter qualifier such as /[A-C] for /A thru /C."));
    // The scan goes on with the next part; another malformed text is reported again.
    EXPECT_EQ(Match(QStringLiteral("[A;B"), 0, QStringLiteral("CASH/B"), 1), 1);
    EXPECT_EQ(ui->shown().size(), 2);
    // The part "B" does not match C, and this expression was already reported, so the count stays
    // at 2.
    EXPECT_EQ(Match(QStringLiteral("[A;B"), 0, QStringLiteral("CASH/C"), 1), 0);
    EXPECT_EQ(ui->shown().size(), 2);
}

// The name has no B, so the pattern can only fail, and a backtracking matcher would try every way
// of sharing the A's among the stars first.
TEST(AccountQualifiers, ManyStarsAgainstALongNameFinishQuickly) {
    TempFolders folders;
    QElapsedTimer timer;
    timer.start();
    const QString name = QStringLiteral("CASH/") + QString(35, QLatin1Char('A'));
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(Match(QStringLiteral("*A*A*A*A*A*A*A*A*A*A*A*A*B"), 0, name, 1), 0);
    // A backtracking matcher needs minutes here; a linear one a few milliseconds.
    EXPECT_LT(timer.elapsed(), 5000);
}

// Both functions take what follows the first slash, so "CASH/A/X" gives "A/X". They differ in
// blanks: AccountNameQualifier trims both ends, GetQualifierOfName only the trailing end.
TEST(AccountQualifiers, NamesAndQualifierParts) {
    EXPECT_EQ(AccountNameQualifier(QStringLiteral("CASH/ A1  ")), QStringLiteral("A1"));
    EXPECT_EQ(AccountNameQualifier(QStringLiteral("CASH/A/X")), QStringLiteral("A/X"));
    EXPECT_EQ(AccountNameQualifier(QStringLiteral("CASH")), QString());
    QString q;
    GetQualifierOfName(QStringLiteral("CASH/ A1  "), q);
    EXPECT_EQ(q, QStringLiteral(" A1"));
}

TEST(AccountQualifiers, ListPassesSkipEmptyItems) {
    struct ListCase {
        const char* list;
        QStringList passes;
    };
    const ListCase cases[] = {
        {"A;B", {"A", "B"}},
        {"A;B;", {"A", "B"}},
        {";A;;B; ;", {"A", "B"}},
        {"/A;/B", {"A", "B"}},
        {"A", {"A"}},
    };
    for (const ListCase& c : cases) {
        QString rest = QString::fromLatin1(c.list), first;
        QStringList got;
        bool more = true;
        do {
            // The flag must turn false together with the last item that is not blank. For "A;B;"
            // the second call returns B and ends the loop; otherwise the trailing ";" would add an
            // empty pass.
            TakeFirstQualifier(rest, first, more);
            got << first;
        } while (more);
        EXPECT_EQ(got, c.passes) << c.list;
    }
}

TEST(AccountQualifiers, TwoPassRunRestoresTheList) {
    TempFolders folders;
    GLOBAL.sAcctQual = QStringLiteral("A;B");
    // Saved before the loop, because each pass overwrites the global list with its single
    // qualifier.
    report::SaveQualifierList(GLOBAL.sAcctQual);
    QString rest = GLOBAL.sAcctQual;
    bool more = false;
    QStringList seen;
    std::vector<bool> last;
    do {
        QString current;
        report::NextQualifierPass(rest, current, more);
        GLOBAL.sAcctQual = current;
        // Set only after NextQualifierPass has told whether another qualifier follows.
        report::SetLastQualifierPass(!more);
        seen << GLOBAL.sAcctQual;
        last.push_back(report::IsLastQualifierPass());
    } while (more);
    // Without this the global would keep "B", the qualifier of the last pass.
    GLOBAL.sAcctQual = report::GetQualifierList();
    EXPECT_EQ(seen, (QStringList{"A", "B"}));
    EXPECT_EQ(last, (std::vector<bool>{false, true}));
    EXPECT_EQ(GLOBAL.sAcctQual, QStringLiteral("A;B"));
}

TEST(AccountQualifiers, HeadingAndCaptionTexts) {
    TempFolders folders;
    EXPECT_EQ(QualifierHeadingText(QString()), QString());
    EXPECT_EQ(QualifierHeadingText(QStringLiteral("A")), QStringLiteral("/A"));
    EXPECT_EQ(QualifierHeadingText(QStringLiteral("/A")), QStringLiteral("/A"));
    // A qualifier that includes an account name gets a leading blank instead of a slash.
    EXPECT_EQ(QualifierHeadingText(QStringLiteral("CASH/A")), QStringLiteral(" CASH/A"));
    EXPECT_EQ(QualifierButtonCaption(), QStringLiteral("Account &Qualifier..."));
    GLOBAL.sAcctQual = QStringLiteral("A");
    GLOBAL.ICommon[45] = 1;
    EXPECT_EQ(QualifierButtonCaption(), QStringLiteral("Account &Qualifier /A (Exclude)..."));
    GLOBAL.ICommon[45] = 0;
    GLOBAL.sAcctQual = QStringLiteral("R&D");
    // Qt reads a single "&" in a caption as the mark of an access key, so one in the data is
    // doubled to show as itself.
    EXPECT_EQ(QualifierButtonCaption(), QStringLiteral("Account &Qualifier /R&&D..."));
    // A table: its name shows without a slash.
    GLOBAL.sAcctQual = QStringLiteral("A;B");
    SetQualifierTableName(QStringLiteral("MAIN"));
    EXPECT_EQ(QualifierOrTableHeading(), QStringLiteral("MAIN"));
    GLOBAL.ICommon[45] = 1;
    EXPECT_EQ(QualifierOrTableHeading(), QStringLiteral("MAIN (Exclude)"));
    // Clearing the table name clears the saved list too.
    SaveQualifierList(QStringLiteral("A;B"));
    SetQualifierTableName(QString());
    EXPECT_EQ(GetQualifierList(), QString());
    // With no table name the text falls back to the global expression, which clearing the saved
    // list leaves alone. Exclude is still 1 here, but this text does not mention it, unlike the
    // heading above.
    EXPECT_EQ(QualifierOrTableText(), QStringLiteral("A;B"));
}
