// Register captions: the caption line of each kind of account under both Terms settings, the split captions with
// their plural headings, the check-number field and the charge/deposit words.
#include <gtest/gtest.h>

#include "app/CommonArea.h"
#include "app/RegisterCaptions.h"
#include "support/TempFolders.h"

using namespace app;

namespace {
// %1 is the number title, seven characters with its blanks, so the filled line keeps 79
// characters. A six-character title would pull the columns behind it one place to the left.
const QString kCreditDebit =
    QStringLiteral(" ENTRY #  CREDIT    DEBIT   MEMO      Cr  DrCDM%1   Credit   Debitdr  cr  ");

// RegisterCaptionLine takes only the code and the output string, so the Terms value goes in
// through the common area before the call. It stays changed afterwards, which is why the tests
// using this helper reset that area at both ends.
QString Line(long code, int terms) {
    GLOBAL.ITerms = terms;
    QString line;
    RegisterCaptionLine(code, line);
    return line;
}
}  // namespace

TEST(RegisterCaptions, LineOfEachKindOfAccount) {
    ResetCommonArea();
    const struct { long code; const char* charge; const char* numberTitle; } cases[] = {
        // Checking: the check number, charge and deposit.
        {103, " CHECK    CHARGE   DEPOSIT  MEMO     Chg DepCDM Chk #   Charge Deposit  chg dep", " Chk # "},
        {2504, " CHECK    CHARGE   DEPOSIT  MEMO     Chg DepCDM Chk #   Charge Deposit  chg dep", " Chk # "},
        // Receivables: invoice number, decrease before increase.
        {180, " DECREASE DECREASE INCREASE MEMO    DecrIncrDIM Inv #  DecreaseIncreasedecrincr", " Inv # "},
        // Payables: reference number, increase before decrease.
        {10110, " INCREASE INCREASE DECREASE MEMO    IncrDecrIDM Ref #  IncreaseDecreaseincrdecr", " Ref # "},
        // Savings (a bank code): an ID, charge and deposit.
        {120, " CHECK    CHARGE   DEPOSIT  MEMO     Chg DepCDM  ID     Charge Deposit  chg dep", "  ID   "},
        // Credit cards are cards, not liabilities: charge and payment.
        {10101, " CHECK    CHARGE   PAYMENT  MEMO     ChgPymtCPM  ID      ChargePayment  chgpymt", "  ID   "},
        {12501, " CHECK    CHARGE   PAYMENT  MEMO     ChgPymtCPM  ID      ChargePayment  chgpymt", "  ID   "},
        // Liabilities and equity: increase before decrease.
        {13000, " CHECK    INCREASE DECREASE MEMO    IncrDecrIDM Change IncreaseDecreaseincrdecr", " Change"},
        {10500, " CHECK    INCREASE DECREASE MEMO    IncrDecrIDM Change IncreaseDecreaseincrdecr", " Change"},
        // Other assets, income and expenses: decrease before increase.
        {2701, " CHECK    DECREASE INCREASE MEMO    DecrIncrDIM Change DecreaseIncreasedecrincr", " Change"},
        {30000, " CHECK    DECREASE INCREASE MEMO    DecrIncrDIM Change DecreaseIncreasedecrincr", " Change"},
        // The general journal always takes credit and debit.
        {195, " ENTRY #  CREDIT    DEBIT   MEMO      Cr  DrCDM  JE #    Credit   Debitdr  cr  ", "  JE # "},
    };
    for (const auto& k : cases) {
        const QString line = Line(k.code, 1);
        EXPECT_EQ(line, QString::fromLatin1(k.charge)) << k.code;
        // 47 characters before the number title, 7 for the title and 25 behind it make 79; a
        // caption one letter longer would move what follows.
        EXPECT_EQ(line.size(), 79) << k.code;
        // Under Terms 2 every account gets the credit and debit captions with its own number title.
        EXPECT_EQ(Line(k.code, 2), kCreditDebit.arg(QString::fromLatin1(k.numberTitle))) << k.code;
    }
    ResetCommonArea();
}

// Slots 1 to 3 take the second amount column (capital abbreviation, lower-case abbreviation,
// plural heading), slots 4 to 6 the first column in the same order, 7 and 8 the full words of the
// second and first column, and 9 the number title.
TEST(RegisterCaptions, SplitCaptionsOfChargeDeposit) {
    ResetCommonArea();
    RegisterCaptions c;
    SplitRegisterCaptions(Line(103, 1), c);
    EXPECT_EQ(c[1], QStringLiteral(" Dep"));
    EXPECT_EQ(c[2], QStringLiteral(" dep"));
    // Plural headings gain an S and stand at the right of nine characters: DEPOSITS has eight
    // letters and gets one blank in front, CHARGES has seven and gets two, INCREASES has nine and
    // gets none.
    EXPECT_EQ(c[3], QStringLiteral(" DEPOSITS"));
    EXPECT_EQ(c[4], QStringLiteral(" Chg"));
    EXPECT_EQ(c[5], QStringLiteral(" chg"));
    EXPECT_EQ(c[6], QStringLiteral("  CHARGES"));
    EXPECT_EQ(c[7], QStringLiteral("Deposit "));
    EXPECT_EQ(c[8], QStringLiteral(" Charge "));
    EXPECT_EQ(c[9], QStringLiteral("Chk # "));

    SplitRegisterCaptions(Line(180, 1), c);
    EXPECT_EQ(c[3], QStringLiteral("INCREASES"));
    EXPECT_EQ(c[6], QStringLiteral("DECREASES"));
    SplitRegisterCaptions(Line(10101, 1), c);
    EXPECT_EQ(c[3], QStringLiteral(" PAYMENTS"));
    ResetCommonArea();
}

// Here the lower-case slots run opposite to the capital ones: slot 4 holds Cr but slot 5 holds dr,
// slot 1 holds Dr but slot 2 holds cr. Neither can be made from the other by changing case.
TEST(RegisterCaptions, SplitCaptionsOfCreditDebit) {
    ResetCommonArea();
    RegisterCaptions c;
    SplitRegisterCaptions(Line(103, 2), c);
    EXPECT_EQ(c[6], QStringLiteral("  CREDITS"));
    EXPECT_EQ(c[4], QStringLiteral("  Cr"));
    EXPECT_EQ(c[1], QStringLiteral("  Dr"));
    EXPECT_EQ(c[5], QStringLiteral("dr  "));
    EXPECT_EQ(c[2], QStringLiteral("cr  "));
    EXPECT_EQ(c[3], QStringLiteral("   DEBITS"));  // the word starts after a blank
    EXPECT_EQ(c[7], QStringLiteral("   Debit"));
    EXPECT_EQ(c[8], QStringLiteral("  Credit"));
    ResetCommonArea();
}

// A positive number prints as it is, 0 gives slot 4, -1 gives nothing and -2 gives slot 1. From -3
// down the sign is dropped and 2 taken off, so -3 gives 1 and -102 gives 100.
TEST(RegisterCaptions, CheckNumberField) {
    RegisterCaptions c;
    c[1] = QStringLiteral(" Dep");
    c[4] = QStringLiteral(" Chg");
    const struct { long number; const char* text; } cases[] = {
        {1234, "1234"}, {1, "1"}, {0, " Chg"}, {-1, ""}, {-2, " Dep"}, {-3, "1"}, {-5, "3"}, {-102, "100"}};
    for (const auto& k : cases) EXPECT_EQ(CheckNumberText(k.number, c), QString::fromLatin1(k.text)) << k.number;
}

// Joining both outputs with a slash makes a swapped pair fail. Under Terms 2 the orders differ:
// the words come as Credit, Debit, the abbreviations as Dr., Cr.
TEST(RegisterCaptions, ChargeDepositWordsFollowTerms) {
    ResetCommonArea();
    QString a, b;
    GLOBAL.ITerms = 2;
    ChargeDepositWords(a, b);
    EXPECT_EQ(a + QLatin1Char('/') + b, QStringLiteral("Credit/Debit"));
    ChargeDepositAbbrevs(a, b);
    EXPECT_EQ(a + QLatin1Char('/') + b, QStringLiteral("Dr./Cr."));
    GLOBAL.ITerms = 1;
    ChargeDepositWords(a, b);
    EXPECT_EQ(a + QLatin1Char('/') + b, QStringLiteral("Charge/Deposit"));
    ChargeDepositAbbrevs(a, b);
    EXPECT_EQ(a + QLatin1Char('/') + b, QStringLiteral("Chg/Dep"));
    ResetCommonArea();
}

TEST(RegisterCaptions, StoredLineWords) {
    ResetCommonArea();
    EXPECT_EQ(StoredNumberTitle(), QString());
    EXPECT_EQ(StoredDepositWord(), QString());
    EXPECT_EQ(StoredChargeWord(), QString());
    GLOBAL.ITerms = 1;
    // Fills the stored line itself, which the three functions read. The number title comes back
    // with its blanks, the two words come back trimmed.
    RegisterCaptionLine(103, GLOBAL.sRegisterCaptionLine);
    EXPECT_EQ(StoredNumberTitle(), QStringLiteral(" Chk # "));
    EXPECT_EQ(StoredDepositWord(), QStringLiteral("Dep"));
    EXPECT_EQ(StoredChargeWord(), QStringLiteral("Chg"));
    ResetCommonArea();
}

// Text that equals 1 as a number gives 1, the other cases give 2. So 1.5 is not cut to 1, and
// 1e300 has to be handled although no integer can hold it.
TEST(RegisterCaptions, TermsSettingReadAndWritten) {
    const struct { const char* stored; int terms; } cases[] = {{"1", 1},   {"3", 2},   {"x", 2},   {"", 2},
                                                               {"2.0", 2}, {"1.5", 2}, {"1.0", 1}, {"1e300", 2}};
    for (const auto& k : cases) {
        TempFolders folders;
        TempFolders::write(folders.inWindows(QStringLiteral("QXWIN.INI")),
                           QByteArray("[Quexal]\r\nTerms=") + k.stored + "\r\n");
        // 0 is neither expected result, so a read that left the setting untouched would show.
        GLOBAL.ITerms = 0;
        ReadTermsSetting();
        EXPECT_EQ(GLOBAL.ITerms, k.terms) << k.stored;
    }
    TempFolders folders;
    GLOBAL.ITerms = 1;
    WriteTermsSetting();
    EXPECT_TRUE(TempFolders::read(folders.inWindows(QStringLiteral("QXWIN.INI"))).contains("Terms= 1"));
    GLOBAL.ITerms = 2;
    ReadTermsSetting();
    EXPECT_EQ(GLOBAL.ITerms, 1);
}
