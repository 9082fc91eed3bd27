/*
 * Keeps the fixed table of tax codes and everything worked out from a code: its form and name, the
 * codes offered to an account class, the signs and period amounts for tax reports, and the holding
 * term of a capital gain. The lookups work on a vector that FillTaxCodeTable must fill first, and
 * cut their text from it by character position. The transaction routines at the end call other
 * modules through the shared links() object, and some of their results are left in GLOBAL.
 */
#include "app/TaxCodes.h"

#include <QDate>
#include <QStringList>
#include <array>

#include "app/AccountClasses.h"
#include "app/CommonArea.h"
#include "app/OptionBox.h"
#include "platform/NumberFormat.h"
#include "platform/RuntimeErrors.h"
#include "platform/UiService.h"

namespace app {

namespace {

// The place in the array is the tax code, so inserting or removing a line would move every code
// after it. Unused codes stay as empty strings. Inside an entry the places are fixed too: a short
// form is padded with blanks, as in "0    No Tax Effect", so that the name starts at character 6.
const std::array<const char*, kTaxCodeCount> kTaxCodes = {
    "0    No Tax Effect",  // 0
    "11040Wages, Salaries, Tips",  // 1
    "11040401(k)-Wages & Salaries",  // 2
    "",  // 3
    "",  // 4
    "11040Refund-State Inc Taxes",  // 5
    "",  // 6
    "11040Alimony Received",  // 7
    "41040Sec 1231 Ord Gain/Loss",  // 8
    "41040Sec 1231 Capital Gain",  // 9
    "1    Capital Gains-Non Taxable",  // 10
    "11040IRA Non-Taxable Distrib",  // 11
    "11040Pensions Non-Tax Distrib",  // 12
    "11040Capital Gains-Short-term",  // 13
    "11040Capital Gains-Mid-term",  // 14
    "11040Capital Gains-Long-term",  // 15
    "11040Roth IRA Conversion Inc",  // 16
    "11040IRA Taxable Distribution",  // 17
    "11040Pensions & Annuities-Tax",  // 18
    "11040Rent Royalty Partnership",  // 19
    "2SchAMoving Exp-Selling",  // 20
    "11040Unemployment Compensat'n",  // 21
    "11040Other Taxable Income",  // 22
    "11040Social Security Income",  // 23
    "11040Gambling Winnings&Losses",  // 24
    "2SchAMoving Exp-Buying",  // 25
    "2SchAMoving Exp-Meals Househunt",  // 26
    "2SchAMoving Exp-Transportation",  // 27
    "2SchAMoving Exp-Travel&Lodging",  // 28
    "2SchAMoving Exp-Premove Travel",  // 29
    "2SchAMoving Exp-Temp Living",  // 30
    "2SchAMoving Exp-Meals dur Move",  // 31
    "41040Emp Bus Exp 100%-Adj Inc",  // 32
    "41040Emp Bus Exp 50%-Adj Inc",  // 33
    "31040IRA Account",  // 34
    "31040Keogh Account",  // 35
    "21040Penalty-Early Withdrawal",  // 36
    "21040Alimony Paid",  // 37
    "21040Other Adj to Income",  // 38
    "",  // 39
    "21040Medicare Tax-Withheld",  // 40
    "21040Political Contrb-Cred '86",  // 41
    "21040Child Care Exp-Credit",  // 42
    "21040Foreign Tax Pd-Tax Credit",  // 43
    "21040Gen Business Exp-Tax Credit",  // 44
    "21040Residentl Energy-Cred '85",  // 45
    "21040FIT-Estimated Payments",  // 46
    "21040FIT-Withheld",  // 47
    "21040Self Emp Tax-Est Payments",  // 48
    "21040FICA-Withheld",  // 49
    "2SchADoctors & Dentists Exp",  // 50
    "2SchAMedicine & Drugs Exp",  // 51
    "2SchAOther Medical Expenses",  // 52
    "2SchAMedical Transportation",  // 53
    "2SchAState & Local Income Tax",  // 54
    "2SchAReal Estate Taxes",  // 55
    "2SchAGeneral Sales Taxes '86",  // 56
    "2SchAOther Taxes-SchA",  // 57
    "",  // 58
    "2SchADeductible Mortgage Points",  // 59
    "2SchAOther Mortgage Interest Exp",  // 60
    "2SchAQualif Residence Interest",  // 61
    "2SchAInvestment Interest Exp",  // 62
    "2SchAPersonal Interest Exp '90",  // 63
    "2SchAOther Interest Exp '86",  // 64
    "",  // 65
    "2SchAContributions-Cash 30%",  // 66
    "2SchAContributions-Non Cash 30%",  // 67
    "2SchAContributions-Cash 50%",  // 68
    "2SchAContributions-Non Cash 50%",  // 69
    "",  // 70
    "2SchACasualty Losses",  // 71
    "",  // 72
    "2SchAUnion & Prof'l Dues",  // 73
    "2SchATax Preparation Fees",  // 74
    "2SchAMisc Deductions-Subject2%",  // 75
    "4SchAEmployee Bus Exp 50%-SchA",  // 76
    "4SchAEmployee Bus Exp100%-SchA",  // 77
    "2SchAMisc Deduct-Not Subject2%",  // 78
    "",  // 79
    "",  // 80
    "4PassActive R/E Rental-Pre86",  // 81
    "4PassActive R/E Rental-Post86",  // 82
    "3PassSusp Ded-Active R/E Rentl",  // 83
    "4PassPassive Activity-Pre86",  // 84
    "4PassPassive Activity-Post86",  // 85
    "3PassSuspended Deductions-Othr",  // 86
    "",  // 87
    "1SchBInterest Income-OID",  // 88
    "1SchBExcludable EE Bond Int",  // 89
    "2SchBQual Higher Education Exp",  // 90
    "1SchBInterest Inc-Fully Taxable",  // 91
    "1SchBInterest Inc-Exempt Fed",  // 92
    "1SchBInterest Inc-Exmpt Fed&St",  // 93
    "1SchBInterest Inc-Exempt State",  // 94
    "1SchBDividend Income",  // 95
    "1SchBDividend-Capitl Gain Dist",  // 96
    "1SchBDividend-Non-Taxable Dist",  // 97
    "",  // 98
    "",  // 99
    "",  // 100
    "1SchCGross Receipts or Sales",  // 101
    "1WorkIncome-Working Interest",  // 102
    "2WorkTaxes-Working Interest",  // 103
    "2WorkLease Operating Expenses",  // 104
    "2WorkIntangible Drilling Costs",  // 105
    "2WorkDepreciation-Working Int",  // 106
    "2WorkOverhead-Working Interest",  // 107
    "",  // 108
    "",  // 109
    "2SchCBus Deduction-Home Office",  // 110
    "2SchCBus Deduction-T&E 50%",  // 111
    "2SchCBus Deduction-T&E 100%",  // 112
    "2SchCBusiness Deductions-SchC",  // 113
    "",  // 114
    "1SchERent & Royalty Income",  // 115
    "2SchERent & Royalty Expenses",  // 116
    "2SchERent & Royalty Exp 50%",  // 117
    "4SchEPartnership Net Income",  // 118
    "",  // 119
    "4SchEEstates or Trusts Net Inc",  // 120
    "1SchEREMIC Income",  // 121
    "4SchES Corp Net Income",  // 122
    "1SchFFarm Income-Resale",  // 123
    "1SchFFarm Income-Raised",  // 124
    "2SchFFarm Deductions",  // 125
    "3    Roth IRA Plan",  // 126
    "3SchDAsset-Capital Gain/Loss",  // 127
    "3SchDAsset-Long Term Cap Gain",  // 128
};

// Item 0 is the title, 1 to 8 are the choices. SelectTransStatus links a choice to kStatusLetters
// by its first letter, so these eight letters must differ and each must occur there.
const std::array<const char*, 9> kStatusCaptions = {"Select Status", "Cleared",      "Outstanding",
                                                    "Transmitted",   "Released",     "Print Checks",
                                                    "Electronic Banking", "Future",  "Void"};

// These codes and those of IsExpenseTypeClass4 together are the entries with digit 4 in kTaxCodes.
// A new entry with that digit belongs in one of the two lists, or NormalizeTaxSign leaves its
// amounts unchanged.
bool IsIncomeTypeClass4(int code) {
    switch (code) {
    case 8: case 9: case 81: case 82: case 84: case 85: case 118: case 120: case 122: return true;
    default: return false;
    }
}

bool IsExpenseTypeClass4(int code) { return code == 32 || code == 33 || code == 76 || code == 77; }

QString Entry(int code, const std::vector<QString>& table) {
    // A negative code is caught before the cast, which would make it a huge index. The size test
    // also covers a table not yet filled: the lookups then give empty text.
    if (code < 0 || static_cast<std::size_t>(code) >= table.size()) return QString();
    return table[code];
}

[[noreturn]] void NotConnected() { platform::RaiseRuntimeError(platform::kErrObjectNotSet); }

// A packed date word as the holding-term rule reads it: day, month, the full year and the short date text.
// The year code is the word shifted right by 9 with its sign: 0..63 are 1980..2043, -1..-35 are 1945..1979.
struct WordDate {
    int day = 0;
    int month = 0;
    int year = 0;
    QString text;
};

// Bits 0 to 4 hold the day, 5 to 8 the month, the upper seven the signed year code. Word 8879 is
// 17 * 512 + 5 * 32 + 15, which gives code 17, month 5, day 15 and the text "May 15 97".
WordDate UnpackWord(int16_t word) {
    WordDate d;
    d.day = word & 31;
    d.month = (word >> 5) & 15;
    const int code = word >> 9;  // arithmetic shift keeps the sign
    // Code -20 gives 1900 + 44 + 20 = 1964. Years before 1980 rise as the code falls, so raw words
    // do not sort by date; compare day numbers instead.
    d.year = code >= 0 ? 1980 + code : 1900 + 44 - code;
    if (d.day == 0 || d.month == 0) {
        d.text = QString(9, QLatin1Char(' '));
    } else {
        const int yy = d.year % 100;
        d.text = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec").mid(3 * d.month - 3, 3) +
                 QStringLiteral("%1").arg(d.day, 3, 10, QLatin1Char(' ')) + QLatin1Char(' ') +
                 QStringLiteral("%1").arg(yy, 2, 10, QLatin1Char('0'));
    }
    return d;
}

// Day count with 1 January 1980 as day 1, on plain QDate arithmetic; a day or month beyond its range counts on
// into the following days, as the legacy day count does.
long DayNumberOf(int day, int month, int year) {
    // Adding to 1 January keeps each step a valid QDate, which QDate(1997, 2, 29) would not be:
    // that day, a year after 29 February 1996, comes out as 1 March 1997. Zeros count backwards:
    // day 0 is the last day of the month before, month 0 the December before.
    const QDate date = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
    return static_cast<long>(date.toJulianDay() - QDate(1979, 12, 31).toJulianDay());
}

}  // namespace

// ---- the tax code table

void FillTaxCodeTable(std::vector<QString>& sTaxCodes) {
    // A larger vector keeps its size and whatever it holds past code 128.
    if (sTaxCodes.size() < static_cast<std::size_t>(kTaxCodeCount)) sTaxCodes.resize(kTaxCodeCount);
    for (int c = 0; c < kTaxCodeCount; ++c) sTaxCodes[c] = QString::fromLatin1(kTaxCodes[c]);
}

QString TaxCodeForm(int code, const std::vector<QString>& table) { return Entry(code, table).mid(1, 4); }

// The cut at 25 characters does shorten some entries: code 26 comes out as "Moving Exp-Meals
// Househun".
QString TaxCodeName(int code, const std::vector<QString>& table) { return Entry(code, table).mid(5, 25); }

QString TaxCodeNameAndForm(int code, const std::vector<QString>& table) {
    if (Entry(code, table).isEmpty()) return QString();
    // With names of at most 25 characters, padding to 26 leaves at least one blank and starts the
    // form in the same column on each line.
    return TaxCodeName(code, table).leftJustified(26, QLatin1Char(' ')) + TaxCodeForm(code, table);
}

// Compares with the name as TaxCodeName cuts it, so the uncut text of code 26 would not be found.
// Of equal names the lowest code wins. Since 0 is also the code of "No Tax Effect", the result
// alone does not tell a miss from that code.
int TaxCodeOfName(const QString& name, const std::vector<QString>& table) {
    for (int c = 0; c < kTaxCodeCount; ++c)
        if (TaxCodeName(c, table) == name) return c;
    return 0;
}

QString TaxNamesForClass(int accountClass, const std::vector<QString>& table) {
    if (accountClass < 0 || accountClass > 4) return QString();
    QString accepted;
    // Digit 0 is open to each class. Digit 4 is offered to both class 3 and class 4, so code 118,
    // for example, is on both lists.
    if (accountClass <= 2) accepted = QStringLiteral("03");
    else if (accountClass == 3) accepted = QStringLiteral("014");
    else accepted = QStringLiteral("024");
    QStringList names;
    for (int c = 0; c < kTaxCodeCount; ++c) {
        const QString entry = Entry(c, table);
        if (entry.isEmpty()) continue;
        const QChar digit = entry.at(0);
        // The digit is checked before the class is considered, so a bad entry is reported on each
        // call, whichever class was asked for. The built-in entries all pass.
        if (digit < QLatin1Char('0') || digit > QLatin1Char('4')) {
            platform::MessageBoxRequest box;
            box.text = QStringLiteral("Not valid tax class for ") + digit;
            box.title = GLOBAL.sTitle;
            box.buttons = platform::MB_OK;
            platform::ui().messageBox(box);
            continue;
        }
        if (accepted.contains(digit)) names << TaxCodeName(c, table);
    }
    return names.join(QLatin1Char('\t'));
}

// 127 and 128 also name capital gains, but they are balance sheet entries (digit 3) and do not
// count here.
bool IsCapGainTax(int code) { return code == 10 || (code >= 13 && code <= 15); }
bool IsDividendTax(int code) { return code >= 95 && code <= 97; }
// 90 lies inside the range but is an expense entry (digit 2).
bool IsInterestTax(int code) { return code == 88 || code == 89 || (code >= 91 && code <= 94); }
bool IsMgmtExpTax(int code) { return code == 75; }

// ---- tax report helpers

void NormalizeTaxSign(int code, long accountCode, std::vector<double>& a, std::vector<double>& b) {
    // Code 118 on an expense account turns 500 into -500; on an income account nothing changes.
    // The caller's own vectors are altered, so a second call would bring the old signs back.
    const bool negate = (IsIncomeTypeClass4(code) && app::IsExpenseAcct(accountCode)) ||
                        (IsExpenseTypeClass4(code) && app::IsIncomeAcct(accountCode));
    if (!negate) return;
    // Element 0 is not a period and is left alone. Each series has its own bounds test, so either
    // may be short or empty.
    for (std::size_t p = 1; p <= 12; ++p) {
        if (p < a.size()) a[p] = -a[p];
        if (p < b.size()) b[p] = -b[p];
    }
}

void TaxPeriodAmounts(int code, int formatType, const std::vector<double>& a, const std::vector<double>& b,
                      int period, double& amount, double& rest) {
    // These two codes have no remainder, and their amount comes from b[1] whatever the period is.
    if (code == 34 || code == 35) {
        rest = 0;
        amount = (formatType == 23 || formatType == 24) ? b.at(1) : 0.0;
    } else if (code == 83 || code == 86) {
        rest = 0;
        // Neither series is read here, so GLOBAL.dActPayment must already hold the amount when
        // this is called.
        amount = formatType == 34 ? GLOBAL.dActPayment : 0.0;
    } else {
        amount = a.at(static_cast<std::size_t>(period));
        // The remainder is what b gains after the period: with b[9] = 900 and b[12] = 1200, period
        // 9 leaves 300. at() throws when an element is absent, so b needs 13 elements and a must
        // reach the period.
        rest = b.at(12) - b.at(static_cast<std::size_t>(period));
    }
}

// ---- capital gains

void CapGainHoldingTerm(int16_t purchaseWord, int16_t saleWord, int& term, long& purchaseDay, long& saleDay,
                        QString& purchaseText, QString& saleText, int taxCode) {
    term = kTermNone;
    WordDate bought;
    if (purchaseWord == 0) {
        purchaseDay = 0;
        purchaseText = QString(7, QLatin1Char(' '));
    } else {
        bought = UnpackWord(purchaseWord);
        purchaseText = bought.text;
        purchaseDay = DayNumberOf(bought.day, bought.month, bought.year);
    }
    if (saleWord == 0) {
        saleDay = 0;
        saleText = QString(7, QLatin1Char(' '));
        return;
    }
    const WordDate sold = UnpackWord(saleWord);
    saleText = sold.text;
    saleDay = DayNumberOf(sold.day, sold.month, sold.year);
    // Tested after the sale date is filled but before the rules by date, so the purchase date has
    // no effect on the term of code 128.
    if (taxCode == 128) {
        term = kTermLong;
        return;
    }
    const long held = saleDay - purchaseDay;
    // Earlier sales go by days held, with the shorter limit for purchases from 23 June 1984 to 31
    // December 1987. Bought 1 July 1986 and sold 1 February 1987 is 215 days: long term under the
    // limit of 182, short under 365.
    if (saleDay < DayNumberOf(7, 5, 1997)) {
        const bool window = purchaseDay > DayNumberOf(22, 6, 1984) && purchaseDay < DayNumberOf(1, 1, 1988);
        const long limit = window ? 182 : 365;
        term = held > limit ? kTermLong : kTermShort;
        return;
    }
    // Without a purchase date the holding counts from the start of the day count (1980): the anniversaries
    // fall in 1980 and a later sale is long term.
    const int pDay = purchaseWord == 0 ? 0 : bought.day;
    const int pMonth = purchaseWord == 0 ? 0 : bought.month;
    const int pYear = purchaseWord == 0 ? 1980 : bought.year;
    // A sale on the anniversary itself is still short term, as the comparisons below use <=.
    const long oneYear = DayNumberOf(pDay, pMonth, pYear + 1);
    // Only sales from 7 May to 31 December 1997 can be mid term.
    if (saleDay < DayNumberOf(1, 1, 1998)) {
        // Eighteen months are a year and six months, carried over the year end when needed. Bought
        // 10 September 1996: month 15 of 1997 becomes March 1998, so a sale on 1 December 1997 is
        // past the year but not past 10 March 1998, and is mid term.
        int month = pMonth + 6;
        int year = pYear + 1;
        if (month > 12) {
            month -= 12;
            ++year;
        }
        const long eighteenMonths = DayNumberOf(pDay, month, year);
        term = saleDay <= oneYear ? kTermShort : saleDay <= eighteenMonths ? kTermMid : kTermLong;
        return;
    }
    term = saleDay <= oneYear ? kTermShort : kTermLong;
}

QString HoldingTermName(int term) {
    switch (term) {
    case kTermShort: return QStringLiteral("Short");
    case kTermLong: return QStringLiteral("Long");
    case kTermMid: return QStringLiteral("Mid");
    default: return platform::StrNum(term);
    }
}

// The term numbers do not follow length (long is 2, mid is 3), so sorting needs this mapping. No
// term stays 0 and comes first.
int HoldingTermSortOrder(int term) {
    switch (term) {
    case kTermShort: return 1;
    case kTermMid: return 2;
    case kTermLong: return 3;
    default: return term;
    }
}

// ---- transactions

int SelectTransStatus(int& choice, int& position, int top, int left) {
    std::vector<QString> captions;
    std::vector<int16_t> keys;
    for (const char* caption : kStatusCaptions) {
        captions.push_back(QString::fromLatin1(caption));
        keys.push_back(1);
    }
    const int count = 8;
    int selected = choice;
    // Without a choice the current status picks the item: position 13 is "P", which is item 5,
    // "Print Checks". "X" and "*" match no caption, and the range test below then selects item 1.
    if (selected == 0 && position >= 1 && position <= kStatusLetters.size()) {
        const QChar letter = kStatusLetters.at(position - 1);
        for (int i = 1; i <= count; ++i)
            if (captions[i].at(0) == letter) {
                selected = i;
                break;
            }
    }
    if (selected < 1 || selected > count) selected = 1;

    auto& box = links().showOptionBox;
    if (!box) NotConnected();
    int width = 25;
    int boxTop = top;
    int boxLeft = left;
    const int answer = box(captions, keys, count, selected, width, boxTop, boxLeft, true);
    // A cancelled box leaves choice and position as they were and saves nothing.
    if (answer <= 0) return 0;

    choice = answer;
    // The way back from item to position: "Outstanding" starts with "O", at index 4, so the
    // position is 5. The fallback 3 is the place of "C", Cleared.
    const int place = static_cast<int>(kStatusLetters.indexOf(captions[answer].at(0))) + 1;
    position = place > 0 ? place : 3;
    if (!links().setEntityOption) NotConnected();
    links().setEntityOption(GLOBAL.IEntityNo, 64, position);
    return 1;
}

void GetTrnPayName(long payeeNo, int year, platform::RecordSet* recordSet, int flag) {
    GLOBAL.lPayNo = payeeNo;
    // Payee 0 counts as an ordinary payee; only negative numbers go to the memo reader.
    if (payeeNo >= 0) {
        if (!links().readPayee) NotConnected();
        links().readPayee(payeeNo, recordSet, flag);
        return;
    }
    if (!links().memoPayeeName) NotConnected();
    // The memo reader's result is a name only, so this text is emptied first and cannot linger
    // from an earlier payee.
    GLOBAL.sPayFor.clear();
    GLOBAL.sPayName = links().memoPayeeName(payeeNo, year, recordSet, flag);
    if (GLOBAL.sPayName.trimmed().isEmpty())
        GLOBAL.sPayName = QStringLiteral("Memo:") + platform::StrNum(static_cast<double>(payeeNo));
}

// The sign picks the array, the size is the index. With 51 elements, pointer 50 is at the upper
// bound: the array grows to 101, -1 comes back, and the next call reads the element. Each call
// adds only 50, so pointer 200 gets -1 four times (101, 151, 201, 251) before it is read.
long IDisMemPtrUsed(long pointer, std::vector<long>& positive, std::vector<long>& negative) {
    if (pointer == 0) return 0;
    std::vector<long>& array = pointer > 0 ? positive : negative;
    const auto p = static_cast<std::size_t>(pointer > 0 ? pointer : -pointer);
    // The upper bound is the last index; an empty array has none, so any pointer grows it.
    if (array.empty() || p >= array.size() - 1) {
        array.resize(array.size() + 50, 0);
        return -1;
    }
    return array[p] >= 1 ? array[p] : 0;
}

// Lets the header name a starting value for the showOptionBox link without including OptionBox.h.
int ProgramOptionBox(const std::vector<QString>& captions, const std::vector<int16_t>& keyPositions, int count,
                     int& selected, int& width, int& top, int& left, bool enabled) {
    return app::ShowOptionBox(captions, keyPositions, count, selected, width, top, left, enabled);
}

Links DefaultLinks() { return Links{}; }

Links& links() {
    // Built on the first call, so start-up code can connect links whatever the order of static
    // objects. The one instance is shared: a link changed by a test stays changed for later calls.
    static Links instance = DefaultLinks();
    return instance;
}

}  // namespace app
