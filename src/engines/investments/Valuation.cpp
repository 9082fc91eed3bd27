// Valuation of one holding and the texts of the investment lines.
#include "engines/investments/Valuation.h"

#include <QLocale>
#include <cmath>

#include "app/CommonArea.h"
#include "app/DateTexts.h"
#include "app/FiscalCalendar.h"
#include "app/FormatTypes.h"
#include "app/NumberHelpers.h"
#include "app/RunNotices.h"
#include "db/EntityTable.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "ledger/LedgerValues.h"
#include "platform/NumberFormat.h"

namespace investments {

namespace {

bool IsBond(int fmt) { return fmt == 8 || fmt == 45; }

QString RTrim(QString t) {
    while (!t.isEmpty() && t.back().isSpace()) t.chop(1);
    return t;
}

// Half away from zero to a whole number.
double RoundHalfAwayWhole(double x) { return platform::Fix(x + (x < 0 ? -0.5 : 0.5)); }

bool IsLiabilityCode(long code) { return code >= 10000 && code <= 19999; }

// "Account 12 "Brenner Growth Fund" of "Hollis & Mae Tarrow"", the start of a notice about one holding.
QString HoldingLabel(const Run& r, const CachedAccount& a) {
    // The name and the entity name go in through one two-argument arg() call, so a percent sign
    // followed by a digit inside either name is not taken for a place marker.
    return QStringLiteral("Account %1 \"%2\" of \"%3\"")
        .arg(a.number)
        .arg(a.name.trimmed(), db::entity::GetEntityName(static_cast<int16_t>(r.ctx.entityNo)).trimmed());
}

// The fewest digits that still read back as the same double, so a notice shows the stored number
// without rounding it.
QString NumberText(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

}  // namespace

bool IsSecurityOrBrokerCash(int formatType) {
    const int f = formatType;
    return (f >= 7 && f <= 11) || f == 13 || f == 24 || (f >= 44 && f <= 53);
}

// Cuts at the first comma or null character, whichever comes first, then drops trailing blanks and
// upper-cases: "abc , x" gives "ABC". Leading blanks stay.
QString SymbolBeforeComma(const QString& text) {
    qsizetype end = text.size();
    const qsizetype comma = text.indexOf(u','), nul = text.indexOf(QChar(0));
    if (comma >= 0) end = comma;
    if (nul >= 0 && nul < end) end = nul;
    return RTrim(text.left(end)).toUpper();
}

QString AccountNameForReport(const QString& name, bool showQualifier) {
    QString t = name;
    if (!showQualifier) {
        const qsizetype slash = t.indexOf(u'/');
        if (slash >= 0) t = t.left(slash);
    }
    return t.trimmed();
}

// The colon becomes a blank instead of being removed, so the text keeps its length after trimming:
// "Total:" gives "Total ".
QString BlankTrailingColon(const QString& text) {
    QString t = RTrim(text);
    if (t.endsWith(u':')) t[t.size() - 1] = u' ';
    return t;
}

// Values one holding in cents and marks where the value came from. A sale on or before the
// valuation day settles it first; otherwise price times quantity is weighed against the period's
// balance, and the balance wins whenever the two agree or the price cannot be relied on.
HoldingValue ValueHolding(const Run& r, const CachedAccount& a) {
    HoldingValue h;
    const int p = std::clamp(r.period, 0, 12);
    const double balance = a.bal[size_t(p)];
    // 0 stands for no sale date. A sale after the valuation day still leaves its day in the
    // result, though the holding is valued as unsold.
    h.saleDay = a.dates[3] != 0 ? app::DayNumberOfDateWord(a.dates[3]) : 0;
    if (h.saleDay != 0 && h.saleDay <= r.IValDay) {
        h.mark = kMarkSold;
        h.value = a.amounts[1];
    } else {
        const double price = a.amounts[2], quantity = a.amounts[3];
        // The price is fixed to seven decimals before it is multiplied, and the factor 100 below
        // turns the product into cents: 100 units at 12.5 give 125000.
        const double p7 = app::RoundToWhole(price * 10000000.0);
        double value = quantity * p7 / 10000000.0 * 100.0;
        if (IsBond(a.fmt)) value *= 10;
        // Whole cents from here on. The limit tested next is 2 to the 53rd power, above which a
        // double can no longer hold every whole number.
        value = app::RoundToWhole(value);
        // A price and a quantity each within reason can still multiply to a value no amount can be.
        if (!std::isfinite(value) || std::fabs(value) > 9007199254740992.0)
            throw platform::RuntimeError(6, QStringLiteral("Overflow: the value of ") + HoldingLabel(r, a) +
                                                QStringLiteral(", a quantity of ") + NumberText(quantity) +
                                                QStringLiteral(" at a price of ") + NumberText(price));
        // The books disagree with themselves where the price is below 0 (the liabilities' prices are stored as the
        // assets' are; the callers turn them), where a quantity below 0, which a short position holds, values the
        // holding on the other side of 0 than its balance (a short position's balance is below 0 as well), or where
        // a priced holding with a balance holds no quantity. None can be valued at price times quantity: the holding
        // is valued at its balance, as a holding without a usable price or quantity is, and the run's notice names
        // it.
        if (a.fmt != 44) {
            // Turns a liability's price back to its stored sign, so that the test for a price
            // below 0 and the notices work on what the books hold.
            const double storedPrice = IsLiabilityCode(a.code) ? -price : price;
            const QString asOf = r.valDate.toString(QStringLiteral("MM/dd/yyyy"));
            QString damage;
            // The first match decides the notice. A quantity of -50 at 20 gives -100000 cents: a
            // balance of -90000 passes the second test, while one of 90000 is named.
            if (storedPrice < 0)
                damage = QStringLiteral(" holds a price of %1 as of %2, where no price is below 0")
                             .arg(NumberText(storedPrice), asOf);
            else if (quantity < 0 && value != 0 && balance != 0 && (value < 0) != (balance < 0))
                damage = QStringLiteral(" holds a quantity of %1 as of %2 against a balance of %3, where a short "
                                        "position's balance is below 0 as well")
                             .arg(NumberText(quantity), asOf, app::CentsToMoneyText(balance).trimmed());
            else if (quantity == 0 && price != 0 && !app::IsZeroAmt(balance / 100))
                damage = QStringLiteral(" holds no quantity as of %1 against a balance of %2 at a price of %3")
                             .arg(asOf, app::CentsToMoneyText(balance).trimmed(), NumberText(storedPrice));
            if (!damage.isEmpty()) {
                app::AddRunNotice(HoldingLabel(r, a) + damage + QStringLiteral(": it is valued at its balance."));
                h.mark = kMarkBalance;
                h.value = balance;
                // Returning here keeps the price comparison below from replacing the balance just
                // chosen.
                return h;
            }
        }
        if (app::IsZeroAmt((value - balance) / 100)) {  // within 50 cents
            h.mark = kMarkNone;
            h.value = balance;
        } else {
            // The evaluation date against the valuation date, by full year and month.
            const QDate eval = a.dates[1] != 0 ? app::DateWordToDate(a.dates[1]) : QDate();
            const bool hasEval = eval.isValid();
            if (hasEval || !app::IsZeroAmt(price)) {
                // Counting months makes neighbours differ by 1 across a year's end: December 2023
                // is 24288 and January 2024 is 24289. The day is ignored, so an evaluation later
                // in the valuation month still counts.
                const int evalKey = hasEval ? eval.year() * 12 + eval.month() : 0;
                const int valKey = r.valDate.year() * 12 + r.valDate.month();
                // The price is used only with an evaluation date no later than the valuation
                // month, and with a quantity and a price that are each at least 0.00005 in size.
                // The option for balances overrides all of that.
                const bool useBalance = !hasEval || evalKey > valKey || std::fabs(quantity * 10000) < 0.5 ||
                                        std::fabs(price * 10000) < 0.5 || r.o.bAlwaysBalance;
                h.mark = useBalance ? kMarkBalance : kMarkPrice;
                h.value = useBalance ? balance : value;
            } else {
                // With neither an evaluation date nor a price there was nothing to choose between,
                // so the balance goes unmarked.
                h.mark = kMarkNone;
                h.value = balance;
            }
        }
    }
    // Format 44 shows no mark whichever branch ran; its value stays as computed.
    if (a.fmt == 44) h.mark = kMarkNone;
    return h;
}

// The test uses acquiredDay but the notice prints a.dates[2], so the caller must pass the day
// number of that same date. A holding acquired on the valuation day itself is not named.
void NameLaterAcquisition(const Run& r, const CachedAccount& a, int32_t acquiredDay) {
    if (acquiredDay <= r.IValDay) return;
    const double balance = a.bal[size_t(std::clamp(r.period, 0, 12))];
    if (app::IsZeroAmt(balance / 100)) return;
    app::AddRunNotice(HoldingLabel(r, a) +
                      QStringLiteral(" was acquired on %1, after the report's date %2, yet holds a balance of %3 then: "
                                     "the reports of holdings leave it out as not acquired yet.")
                          .arg(app::DateWordToDate(a.dates[2]).toString(QStringLiteral("MM/dd/yyyy")),
                               r.valDate.toString(QStringLiteral("MM/dd/yyyy")),
                               app::CentsToMoneyText(balance).trimmed()));
}

// The cached date word is 0 for several reasons, so the stored field is read again to say which
// one applies. Outside a report run nothing is queried.
void NameMissingAcquisition(const Run& r, const CachedAccount& a) {
    if (a.dates[2] != 0 || a.fmt == 44 || !app::InReportRun()) return;
    if (!app::IsSecOrBrokerCashFmt(a.fmt) && !app::IsOtherInvFmt(a.fmt)) return;  // no holding of a security
    // The stored value, to tell how it reads as none.
    QVariant stored;
    platform::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL(QStringLiteral("SELECT Date_Acquired FROM Accounts WHERE Entity_No = ") +
                       QString::number(r.ctx.entityNo) + QStringLiteral(" AND Account_No = ") +
                       QString::number(a.number),
                   rs, error, false);
    // A failed query or an absent row ends without a notice, after the recordset is closed.
    const bool read = error == 0 && rs && rs->isOpen() && !rs->eof();
    if (read) stored = rs->Field(0);
    db::CloseRecordset(rs);
    if (!read) return;
    QString held, reading;
    if (ledger::HoldsNoValue(stored)) {
        held = ledger::NoValueWord(stored);
        reading = QStringLiteral("no value");
    } else {
        const QDate date = db::DateOfValue(stored);
        if (!date.isValid()) return;  // a text that is no date: the account's read names it
        held = date.toString(QStringLiteral("MM/dd/yyyy"));
        // A valid date gets here only because its cached word is 0, so it is either the empty
        // date, up to and including January 1, 1900, or one the date word cannot hold.
        reading = date <= QDate(1900, 1, 1)
                      ? QStringLiteral("the books' empty date")
                      : QStringLiteral("a date outside the years a date of the books can hold (1945 to 2043)");
    }
    app::AddRunNotice(HoldingLabel(r, a) + QStringLiteral(" holds %1 in Date_Acquired, %2, so it has no acquisition "
                                                          "date: the reports show its holding period, holding term "
                                                          "and annualized return blank.")
                                               .arg(held, reading));
}

// Picks the amount that percentages are measured from, and the quantity, price and income to show.
// Balances and bases are in cents, the income in whole currency units.
HoldingBase HoldingBasis(const Run& r, const CachedAccount& a, double value) {
    HoldingBase b;
    switch (r.o.percentFrom) {
    // The balance at the end of the month before the quarter: period 5 gives 3 * 2 - 3 = 3, and
    // period 3 gives 0. Period 0 would give -3 and is held at 0.
    case 4: b.base = a.bal[size_t(std::max(3 * ((r.period + 2) / 3) - 3, 0))]; break;
    case 3: b.base = a.bal[size_t(std::max(r.period - 1, 0))]; break;
    case 2: b.base = a.bal[0]; break;
    default:
        // The value itself is the base, making no gain, unless the format carries a cost basis.
        b.base = value;
        if (a.fmt != 44 && app::HasCostBasisFmt(a.fmt)) b.base = r.o.percentFrom == 5 ? a.amounts[0] : a.amounts[5];
        break;
    }
    // Format 44 is counted as units of 1: 250000 cents are 2500 units at price 1, and amounts[2]
    // is the income per unit, so 0.04 yields 100.
    if (a.fmt == 44) {
        b.quantity = value / 100;
        b.price = 1;
        b.income = b.quantity * a.amounts[2];
    } else {
        b.quantity = a.amounts[3];
        b.price = a.amounts[2];
        b.income = b.quantity * a.payment;
    }
    return b;
}

// kept returns, in cents, the amount the text stands for: without cents, 12345 prints as 123 and
// keeps 12300.
QString AmountText(double cents, bool withCents, double& kept) {
    if (withCents) {
        kept = cents;
        return app::CentsToMoneyText(cents).trimmed();
    }
    kept = RoundedAmount(cents, false);
    return platform::Format(kept / 100, QStringLiteral("##,###,###,##0")).trimmed();
}

double RoundedAmount(double cents, bool withCents) {
    if (withCents) return cents;
    double rounded = 0;
    app::RoundCentsToDollars(cents, rounded);
    return rounded;
}

QString UnitPriceText(double cents) {
    if (std::fabs(cents) < 0.5) return QStringLiteral(".00");
    const double rounded = RoundHalfAwayWhole(cents);
    QString text = platform::Format(rounded / 100, QStringLiteral("###############.00")).trimmed();
    // From eight characters on, sign and point included, the fixed two decimals give way to the
    // general format: 12345.67 is the shortest positive case.
    if (text.size() >= 8) text = app::FormatAllDecimals(rounded / 100);
    return text;
}

QString MarketPriceText(double price) {
    QString text = app::FormatAllDecimals(price);
    if (text == QLatin1String("0")) return QStringLiteral(".00");
    qsizetype dot = text.indexOf(u'.');
    if (dot < 0) {
        // Taken before the point is appended, so it is the index of that point and the padding
        // count below holds: 12 becomes 12.00, 12.5 becomes 12.50, and longer decimals stay.
        dot = text.size();
        text += u'.';
    }
    while (text.size() - dot - 1 < 2) text += u'0';
    return text;
}

QString PercentOfText(double part, double whole) {
    if (app::IsZeroAmt(whole)) return QStringLiteral(".0%");
    return platform::Format(part / whole, QStringLiteral("###,###.0%")).trimmed();
}

// No mark prints as one blank, whereas an unknown mark gives an empty text.
QString MarkText(int mark) {
    switch (mark) {
    case kMarkNone: return QStringLiteral(" ");
    case kMarkBalance: return QStringLiteral("B");
    case kMarkPrice: return QStringLiteral("P");
    case kMarkSold: return QStringLiteral("S");
    default: return QString();
    }
}

QString TermText(int term) {
    switch (term) {
    case 1: return QStringLiteral("*St");
    case 2: return QStringLiteral("*Lt");
    case 3: return QStringLiteral("*Mt");
    default: return platform::StrNum(term);
    }
}

double YearsHeld(const Run& r, int32_t acquiredDay, int32_t endDay) {
    int32_t start = acquiredDay;
    switch (r.o.percentFrom) {
    // Counting starts on the day before the period's first day, so that the first day is itself
    // counted.
    case 2: start = r.IFYStartDay - 1; break;
    case 3:
    case 4: start = r.IFYStartDay + r.IPctFromDays - 1; break;
    default: break;
    }
    // A missing acquisition date gives 0 years, which AnnualisedReturnText turns into blanks.
    if (start == 0) return 0;
    return double(endDay - start) / 365.25;
}

// Compounds yearly: 121 against a base of 100 over 2 years is exp(ln(1.21) / 2) - 1, or 10.0%. The
// weights stay 0 whenever no rate is computed, so such a holding adds nothing to sums of them.
QString AnnualisedReturnText(double value, double base, double years, bool withCents, double& weight1,
                             double& weight2) {
    weight1 = weight2 = 0;
    if (app::IsZeroAmt(value) || app::IsZeroAmt(base) || app::IsZeroAmt(years * 100)) return QString(6, u' ');
    const double ratio = value / base;
    // A value and a base on opposite sides of 0 have no logarithm.
    if (ratio <= 0) return QStringLiteral("    .0%");
    const double e = std::log(ratio) / years;
    const QString overflow = QStringLiteral(" ***.*%");
    if (std::fabs(e) > 88) return overflow;
    double x = 0;
    // AmountText serves only for its rounding here. The rate is scaled so that 10% is 10000, and
    // rounding to hundreds without cents leaves tenths of a percent; f is then in hundredths of a
    // percent, 1000.
    AmountText((std::exp(e) - 1) * 100000, withCents, x);
    const double f = x / 10;
    if (std::fabs(f) >= 99999) return overflow;
    weight1 = value;
    // The value times its rate, 12.1 in the example of 121 at 10%, so the sum of weight2 over the
    // sum of weight1 is the average rate weighted by value.
    weight2 = value * f / 10000;
    return platform::Format(f / 100, QStringLiteral("#,###.0")) + u'%';
}

QString HoldingQuantityText(double quantity, int fmt) { return app::QuantityText(quantity, int16_t(fmt)); }

}  // namespace investments
