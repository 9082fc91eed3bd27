#include "engines/allocation/CashFlowProjection.h"

#include <algorithm>

#include "app/FiscalCalendar.h"

namespace allocation {

namespace {

// The last day of fiscal month m (above 12: into the following fiscal years) of fiscal year `year`. The day is the
// month's real last day, so a fiscal year that starts after January puts its later months into the next calendar
// year as the calendar does.
QDate FiscalMonthEnd(int year, int m) {
    while (m > 12) {
        m -= 12;
        ++year;
    }
    const int calMonth = app::CalMonthFromFiscalMonth(m);
    const int firstCalMonth = app::CalMonthFromFiscalMonth(1);
    const int calYear = calMonth < firstCalMonth ? year + 1 : year;
    const QDate first(calYear, calMonth, 1);
    return first.addDays(first.daysInMonth() - 1);
}

QString Abbrev(int m) { return app::FiscalMonthAbbrev((m - 1) % 12 + 1); }

const QDate kLastEnd(2999, 12, 31);

}  // namespace

CashFlowBuckets CashFlowBucketTitles(int mode, int period) {
    CashFlowBuckets b{};
    const int Y = app::FiscalYearNumber();
    const int P = std::clamp(period, 1, 12);
    // A month or quarter is titled with the calendar year of its last month once that year is past the valuation
    // month's: in a year that begins in July, January to June of the fiscal year lie in the next calendar year.
    auto calendarYearOf = [&](int m) { return FiscalMonthEnd(Y, m).year(); };
    auto withYear = [&](const QString& title, int m) {
        return calendarYearOf(m) > calendarYearOf(P) ? title + QLatin1Char(' ') + QString::number(calendarYearOf(m))
                                                     : title;
    };
    b[kCashFlowBuckets].title = QStringLiteral("Total");
    switch (mode) {
    case 2:
        for (int i = 1; i <= 13; ++i) {
            const int m = P + i - 1;
            b[i] = {withYear(Abbrev(m), m), FiscalMonthEnd(Y, m)};
        }
        b[14].title = QStringLiteral("After ") + Abbrev(P + 12) + QLatin1Char(' ') + QString::number(calendarYearOf(P + 12));
        break;
    case 3: {
        const int quarterEnd = 3 * ((P + 2) / 3);
        // The rest of the quarter: one month (the quarter's last) is named alone, as in the other modes ("Dec",
        // never "Dec-Dec").
        b[1] = {P == quarterEnd ? Abbrev(P) : Abbrev(P) + QLatin1Char('-') + Abbrev(quarterEnd),
                FiscalMonthEnd(Y, quarterEnd)};
        int last = quarterEnd;
        for (int i = 2; i <= 13; ++i) {
            const int first = last + 1;
            last = first + 2;
            b[i] = {withYear(Abbrev(first) + QLatin1Char('-') + Abbrev(last), last), FiscalMonthEnd(Y, last)};
        }
        b[14].title = QStringLiteral("After ") + Abbrev(last) + QLatin1Char(' ') + QString::number(calendarYearOf(last));
        break;
    }
    case 4:
        // A year is titled with its number alone: a blank after it would reach the sheet and the text files.
        for (int i = 1; i <= 13; ++i) b[i] = {QString::number(Y + i - 1), FiscalMonthEnd(Y + i - 1, 12)};
        b[14].title = QStringLiteral("After ") + QString::number(Y + 12);
        break;
    default:
        b[1] = {Abbrev(P), FiscalMonthEnd(Y, P)};
        if (P % 3 != 0) b[2] = {withYear(Abbrev(P + 1), P + 1), FiscalMonthEnd(Y, P + 1)};
        if (P % 3 == 1) b[3] = {withYear(Abbrev(P + 2), P + 2), FiscalMonthEnd(Y, P + 2)};
        if (P <= 3) b[4] = {withYear(Abbrev(4) + QLatin1Char('-') + Abbrev(6), 6), FiscalMonthEnd(Y, 6)};
        if (P <= 6) b[5] = {withYear(Abbrev(7) + QLatin1Char('-') + Abbrev(9), 9), FiscalMonthEnd(Y, 9)};
        if (P <= 9) b[6] = {withYear(Abbrev(10) + QLatin1Char('-') + Abbrev(12), 12), FiscalMonthEnd(Y, 12)};
        for (int i = 7; i <= 10; ++i) {
            const int k = i - 6;
            b[i] = {withYear(Abbrev(3 * k - 2) + QLatin1Char('-') + Abbrev(3 * k), 12 + 3 * k),
                    FiscalMonthEnd(Y + 1, 3 * k)};
        }
        for (int i = 11; i <= 13; ++i) b[i] = {QString::number(Y + i - 9), FiscalMonthEnd(Y + i - 9, 12)};
        b[14].title = QStringLiteral("After ") + QString::number(Y + 4);
        break;
    }
    b[14].end = kLastEnd;
    return b;
}

int CashFlowBucketOf(const CashFlowBuckets& buckets, const QDate& date) {
    if (!date.isValid()) return 0;
    for (int i = 1; i <= kCashFlowBuckets; ++i)
        if (buckets[i].end.isValid() && buckets[i].end >= date) return i;
    return 0;
}

std::array<double, kCashFlowBuckets + 1> ProjectCouponPayments(const CashFlowBuckets& buckets, const QDate& valued,
                                                               double face, const QDate& maturity, double couponPercent,
                                                               const QString& frequencyCode, const QDate& firstPayment,
                                                               const QDate& sold) {
    std::array<double, kCashFlowBuckets + 1> out{};
    if (!maturity.isValid()) return out;
    // Paid already: what fell due on or before the valuation date is in the books, not in the projection.
    const auto toCome = [&](const QDate& d) { return !valued.isValid() || d > valued; };
    QDate end = maturity;
    // A bond held to maturity pays its last coupon on the maturity day together with its principal; a bond sold
    // first pays the coupons due before the sale and no principal.
    bool endPays = true;
    if (sold.isValid() && sold < maturity) {
        end = sold;
        endPays = false;
    } else if (const int b = toCome(maturity) ? CashFlowBucketOf(buckets, maturity) : 0; b > 0) {
        out[b] += face;
        out[kCashFlowBuckets] += face;
    }
    int perYear = 0, stepMonths = 0;
    const QString f = frequencyCode.trimmed();
    if (f == QLatin1String("12")) perYear = 12, stepMonths = 1;
    else if (f == QLatin1String("6")) perYear = 6, stepMonths = 2;
    else if (f == QLatin1String("4")) perYear = 4, stepMonths = 3;
    else if (f == QLatin1String("3")) perYear = 3, stepMonths = 4;
    else if (f == QLatin1String("2")) perYear = 2, stepMonths = 6;
    else if (f == QLatin1String("1")) perYear = 1, stepMonths = 12;
    if (perYear == 0 || couponPercent <= 0 || face <= 0 || !firstPayment.isValid()) return out;
    const double payment = couponPercent * face / 100.0 / perYear;
    // Each step starts from the date reached, so a series from the 31st goes on the 28th after February.
    for (QDate d = firstPayment; d < end || (endPays && d == end); d = d.addMonths(stepMonths)) {
        const int b = toCome(d) ? CashFlowBucketOf(buckets, d) : 0;
        if (b == 0) continue;
        out[b] += payment;
        out[kCashFlowBuckets] += payment;
    }
    return out;
}

}  // namespace allocation
