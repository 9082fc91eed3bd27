// Tax codes: the table of 129 codes, class rules and groups, sign rule and period amounts, capital-gain holding
// terms, the transaction-status choice, payee names of transactions and the memo-pointer check.
#include <gtest/gtest.h>

#include <set>

#include "RecordingUi.h"
#include "app/CommonArea.h"
#include "app/TaxCodes.h"
#include "platform/ErrorBox.h"

using namespace app;

namespace {

std::vector<QString> Table() {
    std::vector<QString> table;
    FillTaxCodeTable(table);
    return table;
}

// The packed date word of a date 1945..2043: year code x 512 + month x 32 + day, with year codes 0..19 for
// 1980..1999, 20..63 for 2000..2043 and 44 - yy for 1945..1979.
int16_t Word(int day, int month, int year) {
    // Years 1945 to 1979 get codes -1 to -35, so their words are negative and a later year has a
    // smaller word; raw words can't be compared to order such dates. The word 0 matches no date
    // and stands for "no date" in the tests.
    const int yy = year % 100;
    const int code = year >= 1980 && year <= 1999 ? yy - 80 : year >= 2000 ? yy + 20 : 44 - yy;
    // 31 December 2043 gives 63 * 512 + 384 + 31 = 32671, which still fits 16 bits; year code 64
    // would start at 32768, one past the maximum.
    return static_cast<int16_t>(code * 512 + month * 32 + day);
}

// No test expects -9, so an output that CapGainHoldingTerm leaves unwritten shows up as a wrong
// value.
struct Term {
    int term = -9;
    long bought = -9, sold = -9;
    QString boughtText, soldText;
};

// Collects the five output arguments in one value. The default code 15 leaves the term to the
// dates, while code 128 is passed where the term must be long whatever the dates say.
Term HoldingTerm(int16_t purchase, int16_t sale, int taxCode = 15) {
    Term t;
    CapGainHoldingTerm(purchase, sale, t.term, t.bought, t.sold, t.boughtText, t.soldText, taxCode);
    return t;
}

}  // namespace

TEST(TaxCodes, TableEntriesNamesAndForms) {
    const auto table = Table();
    ASSERT_EQ(table.size(), 129u);
    const std::set<int> empty{3, 4, 6, 39, 58, 65, 70, 72, 79, 80, 87, 98, 99, 100, 108, 109, 114, 119};
    // Codes run from 0 to 128, and the 18 in the set above have no text, which leaves 111 filled
    // ones. Filling or emptying a code means changing that set, this count and kTaxTable together.
    int filled = 0;
    for (int c = 0; c < 129; ++c) {
        if (empty.count(c)) {
            EXPECT_TRUE(table[c].isEmpty()) << c;
            EXPECT_EQ(TaxCodeName(c, table), QString()) << c;
            EXPECT_EQ(TaxCodeForm(c, table), QString()) << c;
            EXPECT_EQ(TaxCodeNameAndForm(c, table), QString()) << c;
            continue;
        }
        ++filled;
        // An entry starts with its class digit, then come four characters of form and the line
        // name. The digit decides which account classes offer the line.
        EXPECT_TRUE(QStringLiteral("01234").contains(table[c].at(0))) << c;
        const QString form = TaxCodeForm(c, table);
        EXPECT_TRUE((QStringList{"1040", "SchA", "SchB", "SchC", "SchD", "SchE", "SchF", "Pass", "Work", "    "})
                        .contains(form))
            << c;
        EXPECT_LE(TaxCodeName(c, table).size(), 25) << c;
        // The 30 characters are the name padded to 25, one blank and four for the form, so the
        // columns line up even with a short name or a blank form.
        EXPECT_EQ(TaxCodeNameAndForm(c, table).size(), 30) << c;
    }
    EXPECT_EQ(filled, 111);

    // Some names end mid-word because TaxCodeName keeps 25 characters: "Moving Exp-Meals
    // Househunt" has 26 and loses its last letter.
    const struct { int code; const char* form; const char* name; } cases[] = {
        {0, "    ", "No Tax Effect"},
        {1, "1040", "Wages, Salaries, Tips"},
        {10, "    ", "Capital Gains-Non Taxable"},
        {14, "1040", "Capital Gains-Mid-term"},
        {26, "SchA", "Moving Exp-Meals Househun"},
        {44, "1040", "Gen Business Exp-Tax Cred"},
        {59, "SchA", "Deductible Mortgage Point"},
        {60, "SchA", "Other Mortgage Interest E"},
        {67, "SchA", "Contributions-Non Cash 30"},
        {69, "SchA", "Contributions-Non Cash 50"},
        {83, "Pass", "Susp Ded-Active R/E Rentl"},
        {91, "SchB", "Interest Inc-Fully Taxabl"},
        {102, "Work", "Income-Working Interest"},
        {113, "SchC", "Business Deductions-SchC"},
        {126, "    ", "Roth IRA Plan"},
        {128, "SchD", "Asset-Long Term Cap Gain"},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(TaxCodeForm(k.code, table), QString::fromLatin1(k.form)) << k.code;
        EXPECT_EQ(TaxCodeName(k.code, table), QString::fromLatin1(k.name)) << k.code;
    }
    EXPECT_EQ(TaxCodeNameAndForm(0, table), QStringLiteral("No Tax Effect") + QString(13, QLatin1Char(' ')) +
                                                QStringLiteral("    "));
    EXPECT_EQ(TaxCodeNameAndForm(95, table), QStringLiteral("Dividend Income           SchB"));
    EXPECT_EQ(TaxCodeOfName(QStringLiteral("Dividend Income"), table), 95);
    EXPECT_EQ(TaxCodeOfName(QStringLiteral("Gen Business Exp-Tax Cred"), table), 44);
    // The search is case-sensitive, and a miss returns 0, which is also the code of "No Tax
    // Effect"; the result alone doesn't tell the two apart.
    EXPECT_EQ(TaxCodeOfName(QStringLiteral("dividend income"), table), 0);
    EXPECT_EQ(TaxCodeOfName(QString(), table), 3);  // the first empty entry's name is the empty text
    // Class digits of a few entries.
    const struct { int code; QChar digit; } digits[] = {{0, '0'}, {8, '4'}, {20, '2'}, {34, '3'}, {95, '1'},
                                                        {118, '4'}, {127, '3'}};
    for (const auto& d : digits) EXPECT_EQ(table[d.code].at(0), d.digit) << d.code;
}

namespace {
// Every filled entry as the tax documentation tabulates it: code, class digit, form, full line name.
const struct {
    int code;
    char digit;
    const char* form;
    const char* name;
} kTaxTable[] = {
    {0, '0', "    ", "No Tax Effect"},
    {1, '1', "1040", "Wages, Salaries, Tips"},
    {2, '1', "1040", "401(k)-Wages & Salaries"},
    {5, '1', "1040", "Refund-State Inc Taxes"},
    {7, '1', "1040", "Alimony Received"},
    {8, '4', "1040", "Sec 1231 Ord Gain/Loss"},
    {9, '4', "1040", "Sec 1231 Capital Gain"},
    {10, '1', "    ", "Capital Gains-Non Taxable"},
    {11, '1', "1040", "IRA Non-Taxable Distrib"},
    {12, '1', "1040", "Pensions Non-Tax Distrib"},
    {13, '1', "1040", "Capital Gains-Short-term"},
    {14, '1', "1040", "Capital Gains-Mid-term"},
    {15, '1', "1040", "Capital Gains-Long-term"},
    {16, '1', "1040", "Roth IRA Conversion Inc"},
    {17, '1', "1040", "IRA Taxable Distribution"},
    {18, '1', "1040", "Pensions & Annuities-Tax"},
    {19, '1', "1040", "Rent Royalty Partnership"},
    {20, '2', "SchA", "Moving Exp-Selling"},
    {21, '1', "1040", "Unemployment Compensat'n"},
    {22, '1', "1040", "Other Taxable Income"},
    {23, '1', "1040", "Social Security Income"},
    {24, '1', "1040", "Gambling Winnings&Losses"},
    {25, '2', "SchA", "Moving Exp-Buying"},
    {26, '2', "SchA", "Moving Exp-Meals Househunt"},
    {27, '2', "SchA", "Moving Exp-Transportation"},
    {28, '2', "SchA", "Moving Exp-Travel&Lodging"},
    {29, '2', "SchA", "Moving Exp-Premove Travel"},
    {30, '2', "SchA", "Moving Exp-Temp Living"},
    {31, '2', "SchA", "Moving Exp-Meals dur Move"},
    {32, '4', "1040", "Emp Bus Exp 100%-Adj Inc"},
    {33, '4', "1040", "Emp Bus Exp 50%-Adj Inc"},
    {34, '3', "1040", "IRA Account"},
    {35, '3', "1040", "Keogh Account"},
    {36, '2', "1040", "Penalty-Early Withdrawal"},
    {37, '2', "1040", "Alimony Paid"},
    {38, '2', "1040", "Other Adj to Income"},
    {40, '2', "1040", "Medicare Tax-Withheld"},
    {41, '2', "1040", "Political Contrb-Cred '86"},
    {42, '2', "1040", "Child Care Exp-Credit"},
    {43, '2', "1040", "Foreign Tax Pd-Tax Credit"},
    {44, '2', "1040", "Gen Business Exp-Tax Credit"},
    {45, '2', "1040", "Residentl Energy-Cred '85"},
    {46, '2', "1040", "FIT-Estimated Payments"},
    {47, '2', "1040", "FIT-Withheld"},
    {48, '2', "1040", "Self Emp Tax-Est Payments"},
    {49, '2', "1040", "FICA-Withheld"},
    {50, '2', "SchA", "Doctors & Dentists Exp"},
    {51, '2', "SchA", "Medicine & Drugs Exp"},
    {52, '2', "SchA", "Other Medical Expenses"},
    {53, '2', "SchA", "Medical Transportation"},
    {54, '2', "SchA", "State & Local Income Tax"},
    {55, '2', "SchA", "Real Estate Taxes"},
    {56, '2', "SchA", "General Sales Taxes '86"},
    {57, '2', "SchA", "Other Taxes-SchA"},
    {59, '2', "SchA", "Deductible Mortgage Points"},
    {60, '2', "SchA", "Other Mortgage Interest Exp"},
    {61, '2', "SchA", "Qualif Residence Interest"},
    {62, '2', "SchA", "Investment Interest Exp"},
    {63, '2', "SchA", "Personal Interest Exp '90"},
    {64, '2', "SchA", "Other Interest Exp '86"},
    {66, '2', "SchA", "Contributions-Cash 30%"},
    {67, '2', "SchA", "Contributions-Non Cash 30%"},
    {68, '2', "SchA", "Contributions-Cash 50%"},
    {69, '2', "SchA", "Contributions-Non Cash 50%"},
    {71, '2', "SchA", "Casualty Losses"},
    {73, '2', "SchA", "Union & Prof'l Dues"},
    {74, '2', "SchA", "Tax Preparation Fees"},
    {75, '2', "SchA", "Misc Deductions-Subject2%"},
    {76, '4', "SchA", "Employee Bus Exp 50%-SchA"},
    {77, '4', "SchA", "Employee Bus Exp100%-SchA"},
    {78, '2', "SchA", "Misc Deduct-Not Subject2%"},
    {81, '4', "Pass", "Active R/E Rental-Pre86"},
    {82, '4', "Pass", "Active R/E Rental-Post86"},
    {83, '3', "Pass", "Susp Ded-Active R/E Rentl"},
    {84, '4', "Pass", "Passive Activity-Pre86"},
    {85, '4', "Pass", "Passive Activity-Post86"},
    {86, '3', "Pass", "Suspended Deductions-Othr"},
    {88, '1', "SchB", "Interest Income-OID"},
    {89, '1', "SchB", "Excludable EE Bond Int"},
    {90, '2', "SchB", "Qual Higher Education Exp"},
    {91, '1', "SchB", "Interest Inc-Fully Taxable"},
    {92, '1', "SchB", "Interest Inc-Exempt Fed"},
    {93, '1', "SchB", "Interest Inc-Exmpt Fed&St"},
    {94, '1', "SchB", "Interest Inc-Exempt State"},
    {95, '1', "SchB", "Dividend Income"},
    {96, '1', "SchB", "Dividend-Capitl Gain Dist"},
    {97, '1', "SchB", "Dividend-Non-Taxable Dist"},
    {101, '1', "SchC", "Gross Receipts or Sales"},
    {102, '1', "Work", "Income-Working Interest"},
    {103, '2', "Work", "Taxes-Working Interest"},
    {104, '2', "Work", "Lease Operating Expenses"},
    {105, '2', "Work", "Intangible Drilling Costs"},
    {106, '2', "Work", "Depreciation-Working Int"},
    {107, '2', "Work", "Overhead-Working Interest"},
    {110, '2', "SchC", "Bus Deduction-Home Office"},
    {111, '2', "SchC", "Bus Deduction-T&E 50%"},
    {112, '2', "SchC", "Bus Deduction-T&E 100%"},
    {113, '2', "SchC", "Business Deductions-SchC"},
    {115, '1', "SchE", "Rent & Royalty Income"},
    {116, '2', "SchE", "Rent & Royalty Expenses"},
    {117, '2', "SchE", "Rent & Royalty Exp 50%"},
    {118, '4', "SchE", "Partnership Net Income"},
    {120, '4', "SchE", "Estates or Trusts Net Inc"},
    {121, '1', "SchE", "REMIC Income"},
    {122, '4', "SchE", "S Corp Net Income"},
    {123, '1', "SchF", "Farm Income-Resale"},
    {124, '1', "SchF", "Farm Income-Raised"},
    {125, '2', "SchF", "Farm Deductions"},
    {126, '3', "    ", "Roth IRA Plan"},
    {127, '3', "SchD", "Asset-Capital Gain/Loss"},
    {128, '3', "SchD", "Asset-Long Term Cap Gain"},
};
}  // namespace

TEST(TaxCodes, EveryEntryOfTheTable) {
    const auto table = Table();
    for (const auto& row : kTaxTable) {
        const QString name = QString::fromLatin1(row.name);
        EXPECT_EQ(table[row.code].at(0), QLatin1Char(row.digit)) << row.code;
        EXPECT_EQ(TaxCodeForm(row.code, table), QString::fromLatin1(row.form)) << row.code;
        EXPECT_EQ(TaxCodeName(row.code, table), name.left(25)) << row.code;
        // Looking up the shortened name must lead back to the same code, so the first 25
        // characters of each filled name have to be unique. "Contributions-Non Cash 30%" and its
        // 50% twin lose only the percent sign and stay distinct.
        EXPECT_EQ(TaxCodeOfName(name.left(25), table), row.code) << row.code;
    }
    EXPECT_EQ(std::size(kTaxTable), 111u);
}

TEST(TaxCodes, NamesForEachAccountClass) {
    // Account classes 0, 1 and 2 share one list, made of the lines with digits 0 and 3. Names are
    // joined by tabs in code order, so code 0 leads and code 34 follows.
    const auto table = Table();
    const QStringList asset = TaxNamesForClass(0, table).split(QLatin1Char('\t'));
    ASSERT_GE(asset.size(), 3);
    EXPECT_EQ(asset[0], QStringLiteral("No Tax Effect"));
    EXPECT_EQ(asset[1], QStringLiteral("IRA Account"));
    EXPECT_TRUE(asset.contains(QStringLiteral("Roth IRA Plan")));
    EXPECT_TRUE(asset.contains(QStringLiteral("Asset-Capital Gain/Loss")));
    EXPECT_TRUE(asset.contains(QStringLiteral("Asset-Long Term Cap Gain")));
    EXPECT_FALSE(asset.contains(QStringLiteral("Wages, Salaries, Tips")));
    EXPECT_EQ(TaxNamesForClass(1, table), TaxNamesForClass(0, table));
    EXPECT_EQ(TaxNamesForClass(2, table), TaxNamesForClass(0, table));
    EXPECT_EQ(asset.size(), 8);  // 0, 34, 35, 83, 86, 126, 127, 128

    const QStringList income = TaxNamesForClass(3, table).split(QLatin1Char('\t'));
    EXPECT_TRUE(income.contains(QStringLiteral("Wages, Salaries, Tips")));
    // Code 8 has class digit 4 and is offered for income, while code 32 with the same digit is
    // offered for expenses below. Lines with digits 1 and 2 stay on their own side.
    EXPECT_TRUE(income.contains(QStringLiteral("Sec 1231 Ord Gain/Loss")));
    EXPECT_FALSE(income.contains(QStringLiteral("Alimony Paid")));
    EXPECT_FALSE(income.contains(QStringLiteral("IRA Account")));

    const QStringList expense = TaxNamesForClass(4, table).split(QLatin1Char('\t'));
    EXPECT_TRUE(expense.contains(QStringLiteral("Alimony Paid")));
    EXPECT_TRUE(expense.contains(QStringLiteral("Emp Bus Exp 100%-Adj Inc")));
    EXPECT_FALSE(expense.contains(QStringLiteral("Wages, Salaries, Tips")));
    EXPECT_EQ(TaxNamesForClass(5, table), QString());
    EXPECT_EQ(TaxNamesForClass(-1, table), QString());
}

TEST(TaxCodes, ForeignClassDigitIsReportedAndLeftOut) {
    ScopedRecordingUi ui;
    auto table = Table();
    // Code 3 is normally empty, so the odd entry displaces no real line. It reads as digit 9, form
    // "1040" and name "Odd Line"; the unknown digit makes TaxNamesForClass skip the line and show
    // one message box.
    table[3] = QStringLiteral("91040Odd Line");
    const QString names = TaxNamesForClass(0, table);
    EXPECT_FALSE(names.contains(QStringLiteral("Odd Line")));
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, QStringLiteral("Not valid tax class for 9"));
    EXPECT_EQ(ui->boxes[0].buttons, platform::MB_OK);
}

TEST(TaxCodes, Groups) {
    const struct { bool (*test)(int); std::set<int> codes; } groups[] = {
        {IsCapGainTax, {10, 13, 14, 15}},
        {IsDividendTax, {95, 96, 97}},
        {IsInterestTax, {88, 89, 91, 92, 93, 94}},
        {IsMgmtExpTax, {75}},
    };
    // The range goes one code past each end of the table, so -1 and 129 must answer false too.
    // Code 90 is no interest code although it sits among them on the same form: its class digit is
    // 2, not 1.
    for (const auto& g : groups)
        for (int c = -1; c <= 129; ++c) EXPECT_EQ(g.test(c), g.codes.count(c) > 0) << c;
}

TEST(TaxCodes, SignRuleOfClassFourCodes) {
    // For codes with class digit 4 the account number decides the sign. Code 118 flips at 35000
    // but not at 25000, and code 8 already flips at 30000; the expense code 32 does the reverse,
    // flipping at 25000 but not at 35000. Code 15 has digit 1 and keeps its sign.
    const struct { int code; long account; bool negated; } cases[] = {
        {118, 35000, true},  {118, 25000, false}, {32, 25000, true},  {32, 35000, false},
        {8, 30000, true},    {122, 29999, false}, {77, 20000, true},  {15, 35000, false},
        {120, 13000, false}, {33, 10000, false},
    };
    for (const auto& k : cases) {
        std::vector<double> a(13), b(13);
        for (int p = 0; p <= 12; ++p) {
            a[p] = p + 1;
            b[p] = 100 + p;
        }
        NormalizeTaxSign(k.code, k.account, a, b);
        EXPECT_EQ(a[0], 1) << k.code;  // period 0 is never touched
        EXPECT_EQ(a[1], k.negated ? -2 : 2) << k.code << " " << k.account;
        EXPECT_EQ(a[12], k.negated ? -13 : 13) << k.code;
        EXPECT_EQ(b[12], k.negated ? -112 : 112) << k.code;
    }
}

TEST(TaxCodes, PeriodAmounts) {
    ResetCommonArea();
    GLOBAL.dActPayment = 4500;
    std::vector<double> a{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    std::vector<double> b{0, 5, 15, 25, 35, 45, 55, 65, 75, 85, 95, 105, 200};
    // For code 95 with format 7 the amount is a[period] and the rest is b[12] - b[period]: at
    // period 3 that gives 30 and 200 - 25 = 175, at period 12 it gives 120 and 0. The format
    // matters as well as the code, since code 34 yields 5 with format 23 but 0 with format 2. Code
    // 83 with format 34 takes its 4500 from GLOBAL.dActPayment.
    const struct { int code, fmt, period; double amount, rest; } cases[] = {
        {34, 23, 3, 5, 0},    {35, 24, 3, 5, 0},   {34, 2, 3, 0, 0},     {83, 34, 3, 4500, 0},
        {86, 12, 3, 0, 0},    {95, 7, 3, 30, 175}, {95, 7, 12, 120, 0},
    };
    for (const auto& k : cases) {
        // No case expects a negative result, so -1 exposes an output that was not written.
        double amount = -1, rest = -1;
        TaxPeriodAmounts(k.code, k.fmt, a, b, k.period, amount, rest);
        EXPECT_DOUBLE_EQ(amount, k.amount) << k.code << " " << k.fmt;
        EXPECT_DOUBLE_EQ(rest, k.rest) << k.code << " " << k.fmt;
    }
    ResetCommonArea();
}

// The purchase date picks the 1984-87 window, where more than 182 days make a long term; outside
// it, a sale before 7 May 1997 needs more than 365 days. Sales from that day through 1997 are
// mid-term past one year and long past eighteen months. The later sales in the table are only
// short or long, split at one year.
TEST(CapitalGains, HoldingTerms) {
    // Neighbouring rows sit on either side of a limit. From 10 February 2000 to 10 February 2001
    // is 366 days, yet the term is short, so that limit is the calendar anniversary and not a
    // count of 365 days. Eighteen months from 15 September 1996 reach month 27, which carries over
    // to 15 March 1998, so a sale on 31 December 1997 is still mid-term.
    const struct { int16_t bought, sold; int taxCode; int term; const char* why; } cases[] = {
        {Word(1, 3, 1985), Word(1, 10, 1985), 15, kTermLong, "more than 182 days in the 1984-87 window"},
        {Word(1, 3, 1983), static_cast<int16_t>(0), 15, kTermNone, "no sale"},
        {Word(1, 3, 1983), Word(17, 9, 1983), 15, kTermShort, "200 days before the window"},
        {Word(22, 6, 1984), Word(8, 1, 1985), 15, kTermShort, "200 days from the window's first day (not inside)"},
        {Word(23, 6, 1984), Word(9, 1, 1985), 15, kTermLong, "200 days from inside the window"},
        {Word(31, 12, 1987), Word(30, 6, 1988), 15, kTermShort, "182 days in the window"},
        {Word(31, 12, 1987), Word(1, 7, 1988), 15, kTermLong, "183 days in the window"},
        {Word(5, 5, 1996), Word(6, 5, 1997), 15, kTermLong, "366 days, sold before 7 May 1997"},
        {Word(6, 5, 1996), Word(6, 5, 1997), 15, kTermShort, "365 days, sold before 7 May 1997"},
        {Word(6, 5, 1996), Word(7, 5, 1997), 15, kTermMid, "a year and a day, sold on 7 May 1997"},
        {Word(15, 1, 1996), Word(15, 6, 1997), 15, kTermMid, "seventeen months in 1997"},
        {Word(15, 1, 1996), Word(15, 7, 1997), 15, kTermMid, "exactly eighteen months"},
        {Word(15, 1, 1996), Word(16, 7, 1997), 15, kTermLong, "eighteen months and a day"},
        {Word(15, 8, 1996), Word(15, 8, 1997), 15, kTermShort, "exactly one year"},
        {Word(15, 8, 1996), Word(16, 8, 1997), 15, kTermMid, "one year and a day in 1997"},
        {Word(15, 9, 1996), Word(31, 12, 1997), 15, kTermMid, "months wrap into the next year"},
        {Word(10, 2, 2000), Word(10, 2, 2001), 15, kTermShort, "one year after 1997"},
        {Word(10, 2, 2000), Word(11, 2, 2001), 15, kTermLong, "a year and a day after 1997"},
        {Word(10, 2, 2000), Word(11, 2, 2000), 128, kTermLong, "tax code 128 is always long"},
        {static_cast<int16_t>(0), Word(11, 2, 2000), 15, kTermLong, "no purchase date"},
    };
    for (const auto& k : cases) EXPECT_EQ(HoldingTerm(k.bought, k.sold, k.taxCode).term, k.term) << k.why;
}

TEST(CapitalGains, DayNumbersAndTexts) {
    // Day 1 is 1 January 1980. Twenty years of 365 days plus the leap days of 1980, 1984, 1988,
    // 1992 and 1996 make 7305 days, so 1 January 2000 is day 7306.
    const Term t = HoldingTerm(Word(1, 1, 1980), Word(1, 1, 2000));
    EXPECT_EQ(t.bought, 1);
    EXPECT_EQ(t.sold, 7306);
    EXPECT_EQ(t.boughtText, QStringLiteral("Jan  1 80"));
    EXPECT_EQ(t.soldText, QStringLiteral("Jan  1 00"));
    EXPECT_EQ(Word(5, 1, 1999), 9765);
    EXPECT_EQ(Word(1, 3, 1975), -15775);
    EXPECT_EQ(HoldingTerm(Word(5, 1, 1999), Word(31, 12, 2005)).boughtText, QStringLiteral("Jan  5 99"));
    EXPECT_EQ(HoldingTerm(Word(5, 1, 1999), Word(31, 12, 2005)).soldText, QStringLiteral("Dec 31 05"));
    // The leap day of 1980 counts: 31 + 29 + 1 = 61 for 1 March, and 1 January 1981 follows 366
    // days as day 367.
    EXPECT_EQ(HoldingTerm(Word(1, 3, 1980), Word(2, 3, 1980)).bought, 61);
    EXPECT_EQ(HoldingTerm(Word(1, 1, 1981), Word(2, 3, 1981)).bought, 367);
    // Adjacent days before 1980 keep distinct numbers.
    const Term before = HoldingTerm(Word(31, 12, 1976), Word(1, 1, 1977));
    // The packed words run backwards here, from -15969 for 31 December 1976 to -16863 for 1
    // January 1977, yet the day numbers must rise by one or the holding time would be wrong.
    EXPECT_EQ(before.sold - before.bought, 1);
    EXPECT_EQ(HoldingTerm(Word(1, 3, 1975), Word(2, 3, 1975)).boughtText, QStringLiteral("Mar  1 75"));

    const Term noSale = HoldingTerm(Word(1, 3, 1990), 0);
    // A missing date gives day number 0 and a text of seven blanks, two fewer than the nine
    // characters of a real date such as "Mar  2 90".
    EXPECT_EQ(noSale.sold, 0);
    EXPECT_EQ(noSale.soldText, QString(7, QLatin1Char(' ')));
    const Term noPurchase = HoldingTerm(0, Word(1, 3, 1990));
    EXPECT_EQ(noPurchase.bought, 0);
    EXPECT_EQ(noPurchase.boughtText, QString(7, QLatin1Char(' ')));
    // Tax code 128 fills the sale date all the same.
    const Term longCode = HoldingTerm(Word(1, 3, 1990), Word(2, 3, 1990), 128);
    EXPECT_EQ(longCode.soldText, QStringLiteral("Mar  2 90"));
    EXPECT_EQ(longCode.sold - longCode.bought, 1);
}

TEST(CapitalGains, TermNamesAndSortOrder) {
    // Codes 2 and 3 are named Long and Mid, but the sort order is Short, Mid, Long, so the code
    // itself can't serve as a sort key.
    EXPECT_EQ(HoldingTermName(1), QStringLiteral("Short"));
    EXPECT_EQ(HoldingTermName(2), QStringLiteral("Long"));
    EXPECT_EQ(HoldingTermName(3), QStringLiteral("Mid"));
    // An unknown code comes out as its number, with a blank in the place of the sign for 0.
    EXPECT_EQ(HoldingTermName(0), QStringLiteral(" 0"));
    EXPECT_EQ(HoldingTermName(-4), QStringLiteral("-4"));
    EXPECT_EQ(HoldingTermSortOrder(kTermShort), 1);
    EXPECT_EQ(HoldingTermSortOrder(kTermMid), 2);
    EXPECT_EQ(HoldingTermSortOrder(kTermLong), 3);
    EXPECT_EQ(HoldingTermSortOrder(7), 7);
}

namespace {
// Option box and entity option links that record their calls.
struct StatusLinks {
    int answer = 0;
    int shownSelected = -1, shownWidth = -1, shownCount = -1;
    bool shownEnabled = false;
    std::vector<QString> shownCaptions;
    std::vector<int16_t> shownKeys;
    std::vector<std::array<long, 3>> saved;
    // Both lambdas capture this and are stored in the global links(), so the object has to stay in
    // place, uncopied, until its destructor runs.
    StatusLinks() {
        links().showOptionBox = [this](const std::vector<QString>& captions, const std::vector<int16_t>& keys,
                                       int count, int& selected, int& width, int&, int&, bool enabled) {
            shownCaptions = captions;
            shownKeys = keys;
            shownCount = count;
            shownSelected = selected;
            shownWidth = width;
            shownEnabled = enabled;
            return answer;
        };
        links().setEntityOption = [this](int entity, int column, long value) {
            saved.push_back({entity, column, value});
        };
    }
    // Puts the default links back even when an ASSERT leaves the test early, so no later test
    // calls into a destroyed object.
    ~StatusLinks() { links() = DefaultLinks(); }
};
}  // namespace

TEST(TransactionStatus, ChoicesPreselectionAndSaving) {
    ResetCommonArea();
    // The entity number reaches the saved option through GLOBAL, not through an argument: it
    // returns as the 7 in {7, 64, 2}.
    GLOBAL.IEntityNo = 7;
    StatusLinks box;

    int choice = 0, position = 13;
    box.answer = 8;  // Void
    EXPECT_EQ(SelectTransStatus(choice, position, 3, 4), 1);
    EXPECT_EQ(box.shownSelected, 5);  // position 13 is P: "Print Checks"
    EXPECT_EQ(box.shownCount, 8);
    EXPECT_EQ(box.shownWidth, 25);
    EXPECT_TRUE(box.shownEnabled);
    // Entry 0 is the title and the choices start at 1, so nine captions go with a count of 8 and
    // the keys are checked from index 1.
    EXPECT_EQ(box.shownCaptions, (std::vector<QString>{"Select Status", "Cleared", "Outstanding", "Transmitted",
                                                       "Released", "Print Checks", "Electronic Banking", "Future",
                                                       "Void"}));
    EXPECT_EQ(box.shownKeys[1], 1);
    EXPECT_EQ(choice, 8);
    EXPECT_EQ(position, 2);
    ASSERT_EQ(box.saved.size(), 1u);
    EXPECT_EQ(box.saved[0], (std::array<long, 3>{7, 64, 2}));

    // Every choice saves the place of its letter.
    const int places[] = {0, 3, 5, 7, 9, 13, 11, 15, 2};
    for (int item = 1; item <= 8; ++item) {
        box.answer = item;
        choice = 1;
        SelectTransStatus(choice, position, 0, 0);
        EXPECT_EQ(position, places[item]) << item;
    }

    // A position holding "X" or "*" leaves no preselection: the first item.
    for (int p : {1, 4, 16, 0, 17}) {
        choice = 0;
        position = p;
        box.answer = 0;
        SelectTransStatus(choice, position, 0, 0);
        EXPECT_EQ(box.shownSelected, 1) << p;
    }
    // The position is still 17 from the last round, as a cancelled box doesn't change it, so
    // neither argument names an item and the first one is shown.
    choice = 12;  // outside 1..8
    SelectTransStatus(choice, position, 0, 0);
    EXPECT_EQ(box.shownSelected, 1);
    ResetCommonArea();
}

TEST(TransactionStatus, CancelChangesNothing) {
    ResetCommonArea();
    StatusLinks box;
    box.answer = 0;
    int choice = 3, position = 7;
    EXPECT_EQ(SelectTransStatus(choice, position, 0, 0), 0);
    EXPECT_EQ(choice, 3);
    EXPECT_EQ(position, 7);
    EXPECT_TRUE(box.saved.empty());
    // A negative answer counts as a cancel just like 0, so nothing is saved.
    box.answer = -1;
    EXPECT_EQ(SelectTransStatus(choice, position, 0, 0), 0);
    EXPECT_TRUE(box.saved.empty());
}

TEST(TransactionStatus, UnconnectedOptionBoxIsAnError) {
    links() = DefaultLinks();
    links().showOptionBox = nullptr;
    int choice = 1, position = 3;
    // A missing link has to surface as platform::RuntimeError with number 91; an exception of an
    // unrelated type would pass this handler and fail the test.
    try {
        SelectTransStatus(choice, position, 0, 0);
        FAIL() << "no error";
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.number(), 91);
    }
    links() = DefaultLinks();
}

TEST(TransactionPayee, MemoPayeesAndPayees) {
    ResetCommonArea();
    QString memoName;
    std::vector<std::pair<long, int>> memoCalls;
    std::vector<long> payeeReads;
    // The memo link returns the name for GetTrnPayName to store, while the payee link writes
    // GLOBAL.sPayName itself. Both lambdas refer to locals of this test, so the default links are
    // put back before it ends.
    links().memoPayeeName = [&](long payee, int year, platform::RecordSet*, int) {
        memoCalls.push_back({payee, year});
        return memoName;
    };
    links().readPayee = [&](long payee, platform::RecordSet*, int) {
        payeeReads.push_back(payee);
        GLOBAL.sPayName = QStringLiteral("Hollis & Mae Tarrow");
    };

    GLOBAL.sPayFor = QStringLiteral("groceries");
    // A memo name made of blanks counts as missing and is replaced by "Memo:" and the payee
    // number. The text put into sPayFor above must be gone after the call.
    memoName = QStringLiteral("   ");
    GetTrnPayName(-5, 2008, nullptr, 0);
    EXPECT_EQ(GLOBAL.lPayNo, -5);
    EXPECT_EQ(GLOBAL.sPayName, QStringLiteral("Memo:-5"));
    EXPECT_EQ(GLOBAL.sPayFor, QString());
    ASSERT_EQ(memoCalls.size(), 1u);
    EXPECT_EQ(memoCalls[0], (std::pair<long, int>{-5, 2008}));

    memoName = QStringLiteral("Corner Shop");
    GetTrnPayName(-6, 2008, nullptr, 0);
    EXPECT_EQ(GLOBAL.sPayName, QStringLiteral("Corner Shop"));

    GetTrnPayName(12, 2008, nullptr, 0);
    EXPECT_EQ(GLOBAL.lPayNo, 12);
    EXPECT_EQ(payeeReads, std::vector<long>{12});
    EXPECT_EQ(GLOBAL.sPayName, QStringLiteral("Hollis & Mae Tarrow"));
    // Payee 0 goes to the payee link as well, so the memo link serves negative numbers only.
    GetTrnPayName(0, 2008, nullptr, 0);
    EXPECT_EQ(payeeReads.size(), 2u);
    links() = DefaultLinks();
    ResetCommonArea();
}

TEST(MemoPointers, UsedPointersAndGrowth) {
    // A positive pointer indexes p and a negative one indexes n by its absolute value, so 3 finds
    // p[3] = 7 and -2 finds n[2] = 4. A result of 0 means the place is not in use, which includes
    // p[5] with its negative entry.
    std::vector<long> p(11, 0), n(6, 0);
    p[3] = 7;
    p[5] = -2;
    n[2] = 4;
    EXPECT_EQ(IDisMemPtrUsed(0, p, n), 0);
    EXPECT_EQ(IDisMemPtrUsed(3, p, n), 7);
    EXPECT_EQ(IDisMemPtrUsed(4, p, n), 0);
    EXPECT_EQ(IDisMemPtrUsed(5, p, n), 0);
    EXPECT_EQ(IDisMemPtrUsed(-2, p, n), 4);
    // Index 10 is still valid in a vector of 11, but reaching the last place already triggers
    // growth: the call returns -1 and adds 50 places, 11 + 50 = 61, keeping the old entries.
    // Repeating the call then returns 0.
    EXPECT_EQ(IDisMemPtrUsed(10, p, n), -1);  // at the upper bound
    EXPECT_EQ(p.size(), 61u);
    EXPECT_EQ(p[3], 7);
    EXPECT_EQ(IDisMemPtrUsed(10, p, n), 0);
    // The last index of n is 5, so 9 lies past the end; the same step of 50 gives 6 + 50 = 56
    // places, and p is not involved.
    EXPECT_EQ(IDisMemPtrUsed(-9, p, n), -1);  // beyond the bound of N
    EXPECT_EQ(n.size(), 56u);
    EXPECT_EQ(n[2], 4);
}
