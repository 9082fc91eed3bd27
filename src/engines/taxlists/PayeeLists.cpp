// The payee and payor lists: by name or number, by due date or set number, with their automatic entries, or with
// their name and address data; and the order of the mailing labels, which share the walk (PayeeLabels.cpp).
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "app/AutoEntryMethods.h"
#include "app/CommonArea.h"
#include "app/DateTexts.h"
#include "app/FiscalCalendar.h"
#include "app/Hourglass.h"
#include "app/MessageBoxes.h"
#include "app/NumberHelpers.h"
#include "app/Recurrence.h"
#include "app/RegisterCaptions.h"
#include "app/RunNotices.h"
#include "chart/PayeeTable.h"
#include "db/EntityTable.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "engines/taxlists/LayoutColumns.h"
#include "engines/taxlists/TaxListRun.h"
#include "engines/taxlists/TaxLists.h"
#include "ledger/AccountDisplayNames.h"
#include "ledger/LedgerValues.h"
#include "ledger/LegacyAddresses.h"
#include "ledger/LegacyPayees.h"
#include "pickers/PayeeLookup.h"
#include "platform/NumberFormat.h"
#include "report/ReportGridInterface.h"

namespace taxlists {

using namespace report;

namespace {


// Strips white space and NUL characters from the end only, one at a time, so a mixed tail such as
// a blank, a NUL and a blank goes completely; leading blanks stay.
QString RTrim(QString t) {
    while (!t.isEmpty() && (t.back().isSpace() || t.back() == QChar(0))) t.chop(1);
    return t;
}

// These number sets steer the whole run: which columns are set up, which walk is taken and which
// payees pass. A new report number has to be entered in each set it belongs to; 21 to 23 are in
// none of them and are refused as invalid.
bool IsLabelReport(int J) { return J >= 24 && J <= 29; }
bool IsValidPayeeReport(int J) { return (J >= 1 && J <= 20) || IsLabelReport(J); }
// These reports are collected from the address arrays, so a payee without an address entry does
// not appear in them. A number that is neither here, nor 5 or 8, nor in number order walks the
// payee index directly.
bool IsAddressOrder(int J) { return J == 10 || (J >= 13 && J <= 17) || (J >= 27 && J <= 29); }
bool IsNumberOrder(int J) { return J == 2 || J == 4 || J == 12; }
bool HasAutoEntries(int J) { return J == 6 || J == 7 || J == 9; }
// Payee reports leave out payors-only records, payor reports payees-only ones.
bool PayeesOnly(int J) { return J == 1 || J == 2 || J == 6 || J == 13 || J == 15 || J == 18 || J == 25 || J == 28; }
// A report in neither set, such as 5 or 9, takes payees and payors alike. A record of type 3
// (both) passes either test, and so does the 0 that ReadPayee puts in for a damaged type.
bool PayorsOnly(int J) { return J == 3 || J == 4 || J == 7 || J == 14 || J == 16 || J == 19 || J == 26 || J == 29; }

// The two-line headings belong to the reports of HasAutoEntries, whose entry rows put the account
// under the payee's name; SetPropPayeeReport doubles the heading height for the same reports, so
// the two must agree.
QString NameHeading(int J) {
    switch (J) {
    case 1: case 2: case 13: return QStringLiteral("Payee Name");
    case 3: case 4: case 14: return QStringLiteral("Payor Name");
    case 6: return QStringLiteral("Payee Name\r\nAccount");
    case 7: return QStringLiteral("Payor Name\r\nAccount");
    case 9: return QStringLiteral("Payee/Payor Name\r\nAccount");
    default: return J >= 15 ? QStringLiteral("Name") : QStringLiteral("Payee/Payor Name");
    }
}

bool WithTypeColumn(int J) { return J == 5 || (J >= 8 && J <= 12) || J == 17 || J == 20; }

// The periodic fields of the entity's payees that hold what no reading can take, by payee: a due date that is no
// date, a how-often code or count or a payee type that is no whole number of its range, or that holds nothing (NULL,
// an empty text: a payee without a schedule holds the empty date 1801-01-01 and the numbers 0). Each reads as none
// (no due date, no schedule, neither payee nor payor), named once in the run's notice.
struct PeriodicDamage {
    bool dueDate = false, howOften = false, howOftenNo = false, payeePayor = false;
};
using PeriodicDamages = std::map<long, PeriodicDamage>;

// Reads the Payee rows straight from the table, since the fields in GLOBAL can no longer tell a
// damaged value from a real one once converted. The map holds damaged payees alone, so a payee
// missing from it needs no correction. If the query fails the loop is skipped and the map comes
// back empty.
PeriodicDamages CheckPeriodicFields() {
    PeriodicDamages damage;
    const QString entity = db::entity::GetEntityName(int16_t(GLOBAL.IEntityNo)).trimmed();
    platform::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL(QStringLiteral("SELECT Pay_No, Pay_Name, Due_Date, How_Often, How_OftenNo, PayeePayor FROM Payee "
                                  "WHERE Entity_No = ") +
                       QString::number(GLOBAL.IEntityNo) + QStringLiteral(" ORDER BY Pay_No"),
                   rs, error, false);
    // Puts the stored value into the notice as it was found: a word for no value, a number in its
    // shortest exact form, or else the text in quotes, cut to 40 characters.
    const auto stored = [](const QVariant& v) {
        return ledger::HoldsNoValue(v) ? ledger::NoValueWord(v)
               : platform::IsNumberValueType(v)
                   ? QString::number(platform::NumberOfValue(v).value_or(0), 'g', QLocale::FloatingPointShortest)
                   : QString(QLatin1Char('"') + v.toString().left(40) + QLatin1Char('"'));
    };
    // The optional is tested before it is read, and infinity and NaN fail before the range test. A
    // fraction fails on the floor comparison: 2.5 is not equal to 2, so it is no code even within
    // 0 to 7.
    const auto whole = [](const QVariant& v, double low, double high) {
        const std::optional<double> n = platform::NumberOfValue(v);
        return n && std::isfinite(*n) && *n == std::floor(*n) && *n >= low && *n <= high;
    };
    // A payee held by two rows (a table that lost its key): the transaction reports stop on it; the lists name it.
    std::map<long, QStringList> rowsOf;
    for (; error == 0 && rs && rs->isOpen() && !rs->eof(); rs->MoveNext()) {
        const long payNo = long(platform::NumberOfValue(rs->Field(0)).value_or(0));
        // Counted before the skip for undamaged rows below, so a payee held twice is named even if
        // both its rows are in order.
        rowsOf[payNo] << QString(QLatin1Char('"') + RTrim(rs->Field(1).toString()) + QLatin1Char('"'));
        const QString who = QStringLiteral("Payee %1 \"%2\" of \"%3\"")
                                .arg(payNo)
                                .arg(RTrim(rs->Field(1).toString()), entity);
        PeriodicDamage d;
        QStringList texts;
        const QVariant due = rs->Field(2), often = rs->Field(3), count = rs->Field(4), type = rs->Field(5);
        // A date on or before 1 January 1900 is the books' empty date (no due date), as the payees without one hold it.
        const QDate date = db::DateOfValue(due);
        // For example 1801-01-01 passes as the empty date, while 1930-05-01 and 2044-01-01 are
        // flagged. Validity is tested before the year and range tests, so those work on a real
        // date.
        if (ledger::HoldsNoValue(due) || !date.isValid() || (date > QDate(1900, 1, 1) && date.year() < 1945) ||
            date.year() > 2043) {
            d.dueDate = true;
            texts << who + QStringLiteral(" holds %1 in Due_Date, which is %2: it reads as none.")
                               .arg(stored(due), date.isValid() ? QStringLiteral("outside the years a date of the books "
                                                                                 "can hold (1945 to 2043)")
                                                                : QStringLiteral("no date"));
        }
        if (!whole(often, 0, 7)) {
            d.howOften = true;
            texts << who + QStringLiteral(" holds %1 in How_Often, which is no how-often code (0 to 7): it reads as "
                                          "none.")
                               .arg(stored(often));
        }
        // The upper bound is the largest signed 16-bit value; 0 is accepted, as a payee without a
        // schedule holds it.
        if (!whole(count, 0, 32767)) {
            d.howOftenNo = true;
            texts << who + QStringLiteral(" holds %1 in How_OftenNo, which is no count of cycles: it reads as none.")
                               .arg(stored(count));
        }
        // Unlike the two fields above, 0 counts as damage here: a sound record is a payee, a payor
        // or both.
        if (!whole(type, 1, 3)) {
            d.payeePayor = true;
            texts << who + QStringLiteral(" holds %1 in PayeePayor, which is no payee type (1 payee, 2 payor, 3 "
                                          "both): it is listed with the payees and with the payors.")
                               .arg(stored(type));
        }
        if (texts.isEmpty()) continue;
        damage[payNo] = d;
        for (const QString& text : texts) app::AddRunNotice(text);
    }
    db::CloseRecordset(rs);
    for (const auto& [payNo, names] : rowsOf)
        if (names.size() > 1)
            app::AddRunNotice(QStringLiteral("Payee %1 of \"%2\" is held by %3 rows of the Payee table (%4), where a "
                                             "payee has one: the payee lists may show it once for each row, under "
                                             "either name.")
                                  .arg(payNo)
                                  .arg(entity)
                                  .arg(names.size())
                                  .arg(app::JoinedList(names)));
    return damage;
}

// Reads one payee into GLOBAL, where the filters and print methods pick it up, so whatever they
// need must be used before the next call. withEntries asks the reader for the automatic entries
// too. The result is false for a payee that no list may show: an empty name, one starting with
// "~", or one made of NUL characters alone.
bool ReadPayee(long payNo, bool withEntries, const PeriodicDamages& damage) {
    GLOBAL.lPayNo = int32_t(payNo);
    GLOBAL.IPayReadAE = withEntries ? 1 : 0;
    ledger::legacy::payees::ReadCurrentPayee();
    // The corrections must follow ReadCurrentPayee, which fills these fields. A due date set to 0
    // here also keeps the payee out of report 5, which skips a key of 0.
    if (const auto found = damage.find(payNo); found != damage.end()) {
        const PeriodicDamage& d = found->second;
        if (d.dueDate) GLOBAL.IPayDueDate = 0;
        if (d.howOften) GLOBAL.Ipayfreq = 0;
        if (d.howOftenNo) GLOBAL.Ipaycyl = 0;
        if (d.payeePayor) GLOBAL.Ipayee = 0;
    }
    const QString& name = GLOBAL.sPayName;
    return !name.isEmpty() && !name.startsWith(u'~') &&
           !std::all_of(name.begin(), name.end(), [](QChar c) { return c == QChar(0); });
}

// Prints the payee that ReadPayee last put into GLOBAL. It writes to the entity and type columns
// in every report: where the layout lacks the column its role is 0, and nothing is written.
void PrintPayeeLine(const Step& s) {
    const ColumnRoles& c = s.col;
    const CommonArea& g = GLOBAL;
    const long row = NextGridRow();
    SetCellText(c.entity, row, s.entityTitle);
    SetCellText(c.type, row, pickers::PayeeTypeLabel(g.Ipayee));
    PutCellTextRight(c.payNo, row, QString::number(g.lPayNo));
    SetCellText(c.name, row, RTrim(g.sPayName));
    SetCellText(c.forText, row, RTrim(g.sPayFor));
    if (g.IPaySetNo != 0) PutCellTextRight(c.setNo, row, QString::number(g.IPaySetNo));
    SetCellText(c.dueDate, row, RTrim(app::DateWordText(g.IPayDueDate)));
    // The count of cycles stays blank for how-often codes 0, 3 and 4; with the other codes it is
    // printed even when it is 0.
    if (g.Ipayfreq != 0 && g.Ipayfreq != 3 && g.Ipayfreq != 4) PutCellTextRight(c.cycles, row, QString::number(g.Ipaycyl));
    SetCellText(c.often, row, RTrim(app::HowOftenText(g.Ipayfreq)));
    SetCellText(c.year, row, app::FiscalYearText(g.sCalendar));
}

// Fetches the address of the payee in GLOBAL. The resize guarantees indexes 0 to 14 however many
// lines were read, so the callers can index without checks; they use 1 to 14.
std::vector<QString> ReadPayeeAddress() {
    std::vector<QString> texts;
    const int32_t addressNo = ledger::legacy::addresses::PayeeAddressNo(GLOBAL.lPayNo);
    ledger::legacy::addresses::ReadAddress(addressNo, texts);
    texts.resize(15);
    for (QString& t : texts) t = RTrim(t);
    return texts;
}

// Adds one row for each address line that holds text, with the label under the name and the value
// under For. City, state and zip (5 to 7) share one row, for example "Dayton, OH  45402", which
// appears as soon as one of the three is filled.
void PrintNameAddressBlock(const Step& s) {
    const std::vector<QString> a = ReadPayeeAddress();
    auto row = [&](const QString& label, const QString& value) {
        const long r = NextGridRow();
        MarkPartOfAboveRow(r);  // an address line of the payee above
        SetCellText(s.col.entity, r, s.entityTitle);
        SetCellText(s.col.name, r, label);
        SetCellText(s.col.forText, r, value);
    };
    const char* const first[] = {"Name:", "Company:", "Street (1st line):", "Street (2nd line):"};
    for (int i = 1; i <= 4; ++i)
        if (!a[size_t(i)].isEmpty()) row(QString::fromLatin1(first[i - 1]), a[size_t(i)]);
    if (!a[5].isEmpty() || !a[6].isEmpty() || !a[7].isEmpty())
        row(QStringLiteral("City, State  Zip:"), a[5] + QStringLiteral(", ") + a[6] + QStringLiteral("  ") + a[7]);
    const char* const rest[] = {"Optional Address line:", "Phone number:",     "Contact:",         "Miscellaneous # 1:",
                                "Miscellaneous # 2:",     "Miscellaneous # 3:", "Miscellaneous # 4:"};
    for (int i = 8; i <= 14; ++i)
        if (!a[size_t(i)].isEmpty()) row(QString::fromLatin1(rest[i - 8]), a[size_t(i)]);
    AddSpacerRow(s.col.entity, s.entityTitle);
}

// Writes into the last used row, which PrintPayeeLine has just added, so it must be called right
// after it. The 14 texts go side by side from the address column on.
void PrintAddressDataRow(const Step& s) {
    const std::vector<QString> a = ReadPayeeAddress();
    const long row = GetUsedRowCount();
    for (int i = 1; i <= 14; ++i) SetCellText(s.col.address + i - 1, row, a[size_t(i)]);
}

// ---- automatic entries

double Operand(const Step& s, QChar letter, const CachedAccount& a, int line, int action, bool& invalid) {
    // The clamp keeps the period a valid index into the balances and budgets. At period 0 the
    // prior period is 0 as well, so operand G, this period's budget less the prior one's, comes to
    // 0.
    const int P = std::clamp(s.ctx.period, 0, 12);
    const int prior = std::max(P - 1, 0);
    // The line's amount is held in cents (the reader turns the stored amount into cents, as every amount field);
    // as an operand it is taken back in the units it was typed in, as the other amount operands (A, B, E to I, O)
    // are, so a factor typed as 2.5 multiplies by 2.5.
    const double amount = GLOBAL.dPayAEAmt[size_t(line)] / 100.0;
    switch (letter.unicode()) {
    case 'A': return a.amounts[0] / 100.0;
    case 'B': return a.amounts[1] / 100.0;
    case 'C': {
        // For account formats 8 and 45 under actions 19, 40 and 72 the value is taken ten times:
        // 98.5 enters the formula as 985. The action must arrive without its sign, as
        // PrintAutomaticEntries passes it.
        const bool bond = (a.fmt == 8 || a.fmt == 45) && (action == 19 || action == 40 || action == 72);
        return bond ? a.amounts[2] * 10 : a.amounts[2];
    }
    case 'D': return a.amounts[3];
    case 'E': return a.bal[size_t(P)] / 100.0;
    case 'F': return a.bal[size_t(prior)] / 100.0;
    case 'G': return (a.bud[size_t(P)] - a.bud[size_t(prior)]) / 100.0;
    case 'H': return a.bud[size_t(P)] / 100.0;
    case 'I': return a.payment / 100.0;
    case 'J': return amount;
    case 'K': return 1;
    case 'L': {
        // Payments per year: the text holds seven groups of three digits, one for each how-often
        // code. Code 2 takes "052", so with 2 cycles the result is 52 / 2 = 26. A code outside 1
        // to 7 or a cycle count of 0 gives 0, which also avoids the division by zero.
        const int freq = GLOBAL.Ipayfreq, cycles = GLOBAL.Ipaycyl;
        if (freq < 1 || freq > 7 || cycles == 0) return 0;
        const int perYear = QStringLiteral("365052024024012012001").mid((freq - 1) * 3, 3).toInt();
        return double(perYear) / double(cycles);
    }
    case 'M': return 100;
    case 'N': return 0;
    case 'O': return a.amounts[5] / 100.0;
    default:
        (void)s;
        // A letter outside A to O is reported in a box and counts as 0 in the formula.
        invalid = true;
        app::PlainBox(QStringLiteral("Invalid jAmt") + platform::StrNum(letter.unicode() - 'A' + 1));
        return 0;
    }
}

// The first letter of the method picks the calculation and the next three pick x, y and z. With
// "CEAK", a balance of 100000 cents and a first amount of 25000 cents, it computes (1000 - 250) *
// 1 = 750 and shows that as 75000 cents.
QString FormulaAmountText(const Step& s, const QString& method, const CachedAccount& a, int line, int action) {
    bool invalid = false;
    // Padding to four characters makes the three operand positions exist for a shorter method; a
    // padded blank is no operand letter and ends in Operand's box.
    const QString m = method.leftJustified(4, u' ');
    const double x = Operand(s, m[1], a, line, action, invalid);
    const double y = Operand(s, m[2], a, line, action, invalid);
    const double z = Operand(s, m[3], a, line, action, invalid);
    double result = 0;
    switch (m[0].unicode()) {
    case 'A': result = x * y * z; break;
    case 'B':
        // A divisor closer to zero than 0.5 prints asterisks in place of a quotient. Otherwise
        // this is a percentage calculation: x = 1200, y = 5 and z = 12 give 1200 * 5 / 12 / 100 =
        // 5.
        if (std::fabs(z) < 0.5) return QStringLiteral("**********.**");
        result = x * y / z / 100;
        break;
    case 'C': result = (x - y) * z; break;
    case 'D': result = x - y - z; break;
    // Limits x to what remains of y after z, with the remainder not below 0. For x = 200, y = 1000
    // and z = 900 the result is 100; with z = 1100 it is 0.
    case 'E': result = x < y - z ? x : std::max(y - z, 0.0); break;
    case 'F': result = x * y - z; break;
    case 'G':
        if (std::fabs(z) < 0.5) return QStringLiteral("**********.**");
        result = x * y / z;
        break;
    default:
        app::PlainBox(QStringLiteral("Invalid jAct") + platform::StrNum(m[0].unicode() - 'A' + 1));
        return QString();
    }
    // The operands are in whole currency units while the formatter takes cents, so the result is
    // scaled first and then rounded to a whole cent.
    return app::CentsToMoneyText(app::RoundToWhole(result * 100));
}

// Turns a line's method into its amount text. M to W show one value directly, A to L go on to
// FormulaAmountText, which knows A to G and reports the others in a box, and Z or an empty method
// has no amount.
QString AutoEntryAmountText(const Step& s, const QString& method, int line, int action) {
    const QChar letter = method.isEmpty() ? QChar(u'Z') : method[0];
    if (letter == u'Z') return QStringLiteral(" ");
    const int P = std::clamp(s.ctx.period, 0, 12);
    const int prior = std::max(P - 1, 0);
    // Works on a copy with credit signs flipped, so the cached account that other rows share keeps
    // its own signs. Without an account an empty one stands in, and the method can still be
    // evaluated.
    const CachedAccount a = s.lastAccount ? FlipCreditSigns(*s.lastAccount) : CachedAccount();
    const double amount = GLOBAL.dPayAEAmt[size_t(line)];
    switch (letter.unicode()) {
    case 'M': return app::CentsToMoneyText(amount);
    case 'N': return app::CentsToMoneyText(a.bal[size_t(P)]);
    case 'O': return app::CentsToMoneyText(a.bud[size_t(P)] - a.bud[size_t(prior)]);
    case 'P': return app::CentsToMoneyText(a.payment);
    case 'Q': return app::CentsToMoneyText(a.amounts[0]);
    case 'R': return app::CentsToMoneyText(a.amounts[1]);
    // The rate is multiplied by 100 because the formatter divides by it: 7.25 goes in as 725.
    // Cutting the text to its last 16 characters makes room for the percent sign.
    case 'S': return app::CentsToMoneyText(a.amounts[2] * 100).right(16) + u'%';
    case 'T': return app::CentsToMoneyText(a.amounts[3] * 100);
    // U and V show a rate or a count kept in the line's amount: it is held in cents, so a rate typed as 7.25 is
    // shown back as 7.25 with every decimal it has.
    case 'U': return app::FormatAllDecimals(amount / 100.0) + u'%';
    case 'V': return app::FormatAllDecimals(amount / 100.0);
    case 'W': return app::CentsToMoneyText(a.amounts[5]);
    default:
        if (letter >= u'A' && letter <= u'L') return FormulaAmountText(s, method, a, line, action);
        app::PlainBox(QStringLiteral("Invalid jAct") + platform::StrNum(letter.unicode() - 'A' + 1 - 12));
        return QString();
    }
}

// Prints the entries that ReadPayee loaded with withEntries set, one row each, and stops at the
// first action of 0 or after 100 lines. Account, amount and memo share the name and how-often
// columns of the payee line above.
void PrintAutomaticEntries(Step& s) {
    const ColumnRoles& c = s.col;
    QString debit, credit;
    app::ChargeDepositAbbrevs(debit, credit);
    for (int line = 0; line < 100; ++line) {
        const int action = GLOBAL.IPayAEAction[size_t(line)];
        if (action == 0) break;
        // The sign of an action carries the direction and its magnitude the code: 19 is marked
        // with the debit abbreviation and -19 with the credit one. From 112 on the row is marked
        // Memo whatever the sign.
        const int absolute = std::abs(action);
        const long row = NextGridRow();
        MarkPartOfAboveRow(row);  // an automatic entry of the payee above
        SetCellText(c.entity, row, s.entityTitle);
        if (line == 0 && GLOBAL.Ipaymd == 1) {
            SetCellText(c.name, row, QStringLiteral("  *** Multiple Distribution"));
        } else if (absolute >= 16 && absolute <= 111) {
            const long account = GLOBAL.lPayAEAct[size_t(line)];
            // Must come before the amount is worked out below, since AutoEntryAmountText takes its
            // balances from lastAccount. An account that is not cached leaves the name blank but
            // still shows its number.
            s.lastAccount = s.cached(account);
            const QString name = s.lastAccount ? RTrim(s.lastAccount->name) : QString();
            SetCellText(c.name, row, QStringLiteral("  ") + name + u' ' + ledger::ActNoInParens(account));
        }
        QString name, method;
        app::GetAEMethod(absolute, name, method);
        // An action without a method is shown by its number, and the Z sends it down the memo
        // branch, so no amount is attempted.
        if (method.isEmpty()) {
            method = QStringLiteral("Z");
            name = platform::StrNum(action);
        }
        SetCellText(c.forText, row, name.trimmed());
        SetCellText(c.dueDate, row, absolute >= 112 ? QStringLiteral("Memo") : action < 1 ? credit : debit);
        if (!method.startsWith(u'Z')) {
            PutCellTextRight(c.often, row, AutoEntryAmountText(s, method, line, absolute).trimmed());
        } else {
            const QString memo = app::AEMemoText(absolute, line);
            // A memo replaces whatever the name cell of this row got above; an empty memo leaves
            // it as it is.
            if (!memo.trimmed().isEmpty()) SetCellText(c.name, row, QStringLiteral("  ") + memo.trimmed());
        }
    }
    AddSpacerRow(c.entity, s.entityTitle);
}

// Reports progress and passes on the answer, on which the callers end the run. For payee 25 of 200
// it reports 12.5 percent; the lower bound of 1 keeps an empty count from dividing by zero.
bool StopAt(Step& s, long i, long count) {
    return Progress(s, platform::StrNum(i) + QStringLiteral(" of") + platform::StrNum(count) + QStringLiteral(" Payees"),
                    double(i) * 100.0 / double(std::max<long>(count, 1)));
}

}  // namespace

namespace {

// The payee lists' columns after the entity column: the type (reports of payees and payors together), the payee's
// own columns, the year (the name and address data) and the 14 address columns (the address data). The name, For,
// due date and how-often columns are captioned by the report (SetPropPayeeReport).
const std::vector<LayoutColumn> kPayeeTypeColumn = {{&ColumnRoles::type, "Type"}};
const std::vector<LayoutColumn> kPayeeColumns = {
    {&ColumnRoles::payNo, "No"},
    {&ColumnRoles::name, nullptr, 255, ColumnFormat::Left},
    {&ColumnRoles::forText, nullptr, 255, ColumnFormat::Left},
    {&ColumnRoles::setNo, "Set#"},
    {&ColumnRoles::dueDate, nullptr, 0, ColumnFormat::Date},
    {&ColumnRoles::cycles, "#"},
    {&ColumnRoles::often, nullptr},
};
const std::vector<LayoutColumn> kPayeeYearColumn = {{&ColumnRoles::year, "Year"}};
const std::vector<LayoutColumn> kPayeeAddressColumns = {
    {&ColumnRoles::address, "Address Name"}, {nullptr, "Company"}, {nullptr, "Street"},   {nullptr, "Street2"},
    {nullptr, "City"},                      {nullptr, "State"},   {nullptr, "Zip"},      {nullptr, "Optional"},
    {nullptr, "Phone"},                     {nullptr, "Contact"}, {nullptr, "Misc1"},    {nullptr, "Misc2"},
    {nullptr, "Misc3"},                     {nullptr, "Misc4"},
};
// The labels stand three abreast.
const LayoutColumn kLabelColumn = {nullptr, nullptr, 255, ColumnFormat::Left};

}  // namespace

// Builds the columns and fills the roles through which the print methods write, so it has to run
// before PrintPayeeReport. Every way out calls FinishColumnSetup, also for labels and for an
// invalid number.
void SetPropPayeeReport(Step& s) {
    ColumnRoles& c = s.col;
    SetFixedRowAndColumn();
    const int J = s.JTITLE;
    if (IsLabelReport(J)) {
        // Nothing else sets the grid's columns for the labels.
        SetColumnCount(kLabelColumns);
        SetUpLayoutColumns(s, 1, std::vector<LayoutColumn>(size_t(kLabelColumns), kLabelColumn), WhenHidden::DropRole);
        FinishColumnSetup(0);
        return;
    }
    if (!IsValidPayeeReport(J)) {
        app::PlainBox(QStringLiteral("Invalid JTITLE") + platform::StrNum(J));
        FinishColumnSetup(0);
        return;
    }
    long entityCol = 0, k = 0;
    GetEntityColumn(entityCol, k);
    std::vector<LayoutColumn> columns = {kEntityColumn};
    auto add = [&](const std::vector<LayoutColumn>& part) { columns.insert(columns.end(), part.begin(), part.end()); };
    if (WithTypeColumn(J)) add(kPayeeTypeColumn);
    add(kPayeeColumns);
    if (J >= 15 && J <= 20) add(kPayeeYearColumn);
    if (J >= 15 && J <= 17) add(kPayeeAddressColumns);
    // The list starts with the entity column, which has number k, so the last column is k + size -
    // 1. Report 5 has 1 + 1 + 7 entries: with k = 1 that makes 9 columns, and with k = 0 (a single
    // entity) 8.
    SetColumnCount(k + long(columns.size()) - 1);
    SetUpLayoutColumns(s, k, columns, WhenHidden::DropRole);
    const bool entries = HasAutoEntries(J);
    // Payee and account have no column of their own: both roles point to the name column, the
    // account role just where entry rows print accounts there. This and the headings below need
    // the column numbers that SetUpLayoutColumns has assigned.
    c.payee = c.name;
    if (entries) c.account = c.name;
    QString debit, credit;
    app::ChargeDepositAbbrevs(debit, credit);
    SetColumnHeader(c.name, NameHeading(J));
    SetColumnHeader(c.forText, entries ? QStringLiteral("For\r\nAction") : QStringLiteral("For"));
    SetColumnHeader(c.dueDate, entries ? QStringLiteral("Due Date\r\n") + debit + u'/' + credit : QStringLiteral("Due Date"));
    SetColumnHeader(c.often, entries ? QStringLiteral("How Often\r\nAmount") : QStringLiteral("How Often"));
    if (entries) DoubleHeaderRowHeight();
    FinishColumnSetup(entityCol);
}

// Works in two stages: reports by due date, set number or address first collect and sort payee
// numbers, and the others go straight to the print loop, by number or by index. Each payee is then
// read, filtered and printed as a label, with its entries, or as a plain line.
void PrintPayeeReport(Step& s) {
    const int J = s.JTITLE;
    if (!IsValidPayeeReport(J)) {
        // One box at the column set-up is said; the run stops without rows.
        s.status = -1;
        return;
    }
    s.lastAccount = nullptr;
    // The payees the year's transactions name that the list cannot show.
    chart::payees::NoteMissingPayeesOfYear(s.ctx.year);
    // Must be done before the first ReadPayee, which needs the damage map to blank out the fields.
    const PeriodicDamages damage = CheckPeriodicFields();
    long highest = 0;
    ledger::legacy::GetHighestPayNo(highest);
    if (IsAddressOrder(J)) ledger::legacy::addresses::LoadAddressIndex();
    const bool entries = HasAutoEntries(J);
    if (entries && !MMS2LoadBalances(s)) return;
    const auto& idx = GLOBAL.lPayIdx;
    // Element 0 of the index holds the number of entries and the payees start at 1; the address
    // array is laid out the same way.
    const long payees = idx.empty() ? 0 : idx[0];
    std::vector<long> order;  // payee numbers in report order
    const bool ordered = J == 5 || J == 8 || IsAddressOrder(J);
    if (ordered) {
        struct Item {
            long key;
            long payNo;
        };
        std::vector<Item> items;
        if (J == 5 || J == 8) {
            for (long i = 1; i <= payees; ++i) {
                const long payNo = std::abs(idx[size_t(i)]);
                // A deleted payee (named "~") is in no list.
                const bool exists = ReadPayee(payNo, false, damage);
                // The key is taken from GLOBAL right after the read, while it still holds this
                // payee. A key of 0 means no due date or no set, and such a payee is left out of
                // the report.
                const long key = J == 5 ? GLOBAL.IPayDueDate : GLOBAL.IPaySetNo;
                if (exists && key != 0) items.push_back({key, payNo});
                if (StopAt(s, i, payees)) return;
            }
        } else {
            const auto& adr = GLOBAL.lAdrAddressNo;
            const long n = std::min<long>(adr.empty() ? 0 : adr[0], payees);
            for (long i = 1; i <= n; ++i) {
                if (adr[size_t(i)] <= 0) continue;
                // FindPayIndexPos looks up the payee set in GLOBAL, so the number must be stored
                // first. Its position in the payee index becomes the sort key, which puts the
                // address reports in index order; a payee without a position is skipped.
                GLOBAL.lPayNo = GLOBAL.lAdrPayNo[size_t(i)];
                long position = 0;
                ledger::legacy::FindPayIndexPos(position);
                // A deleted payee keeps its address row; it is in no list and gets no label.
                if (position > 0 && ReadPayee(GLOBAL.lAdrPayNo[size_t(i)], false, damage))
                    items.push_back({position, GLOBAL.lAdrPayNo[size_t(i)]});
                if (StopAt(s, i, n)) return;
            }
        }
        if (items.empty()) {
            if (IsLabelReport(J)) {
                // Address labels without a payee address still get their closing label with a count of 0, as
                // the name labels do, so the run shows it had nothing to print.
                PrintLabelTrailer(s, 0);
            } else {
                const long row = NextGridRow();
                SetCellText(s.col.entity, row, s.entityTitle);
                SetCellText(s.col.name, row, QStringLiteral("No ") + s.reportName);
            }
            return;
        }
        // The stable sort keeps payees with equal keys in the order they were collected, so those
        // due on the same day stay in index order.
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
        for (const Item& item : items) order.push_back(item.payNo);
    }
    const long count = ordered ? long(order.size()) : payees;
    long nextNumber = 0;
    int labels = 0;
    for (long l = 1; l <= count; ++l) {
        long payNo = 0;
        bool exists = true;
        if (ordered) {
            payNo = order[size_t(l - 1)];
            // Reads the payee again, since GLOBAL still holds the last one collected, and this
            // time with the entries if the report prints them.
            exists = ReadPayee(payNo, entries, damage);
        } else if (IsNumberOrder(J)) {
            // nextNumber carries over from one turn to the next, so gaps are stepped over: with
            // payees 1, 2 and 5 the third turn tries 3 and 4 and stops at 5. Once the highest
            // number is passed without a find, the loop ends.
            exists = false;
            while (!exists && nextNumber < highest) exists = ReadPayee(++nextNumber, entries, damage);
            if (!exists) break;
            payNo = nextNumber;
        } else {
            payNo = std::abs(idx[size_t(l)]);
            exists = ReadPayee(payNo, entries, damage);
        }
        // An entry whose payee is gone (deleted, or named "~") lists nothing in any order: an empty name block is
        // no payee.
        bool passes = exists;
        if (!pickers::PassesPayeeSetFilter(GLOBAL.IPaySetNo)) passes = false;
        if (PayeesOnly(J) && GLOBAL.Ipayee == 2) passes = false;
        if (PayorsOnly(J) && GLOBAL.Ipayee == 1) passes = false;
        if (passes) {
            if (IsLabelReport(J)) {
                PrintLabel(s, labels);
            } else if (entries) {
                // A payee without automatic entries is left out altogether, its own line included.
                if (GLOBAL.IPayAEAction[0] != 0) {
                    PrintPayeeLine(s);
                    PrintAutomaticEntries(s);
                }
            } else {
                PrintPayeeLine(s);
                if (J == 10 || J == 13 || J == 14) PrintNameAddressBlock(s);
                if (J >= 15 && J <= 17) PrintAddressDataRow(s);
            }
        }
        app::PleaseWaitRefresh();
        if (StopAt(s, l, count)) return;
    }
    // Reached after a complete walk alone: a stopped run returns from the loop without a closing
    // label. The count is the one PrintLabel raised for each label.
    if (IsLabelReport(J)) PrintLabelTrailer(s, labels);
}

}  // namespace taxlists
