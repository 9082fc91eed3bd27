#pragma once
// The projected cash flow of bonds (asset-allocation report 31): fifteen date buckets whose titles and end dates
// follow the cash-flow period mode (1 month/quarter/year, 2 months, 3 quarters, 4 years) from the report's month,
// and the spreading of a bond's coupons and principal over them. Bucket 15 is the total.
#include <QDate>
#include <QString>
#include <array>

namespace allocation {

inline constexpr int kCashFlowBuckets = 15;

struct CashFlowBucket {
    QString title;  // empty: the bucket is not shown
    QDate end;      // the bucket's last day: a date on or before it falls into it; null for an empty bucket and the total
};
using CashFlowBuckets = std::array<CashFlowBucket, kCashFlowBuckets + 1>;  // element 0 unused

// The buckets of a mode for the fiscal calendar of the common area (sCalendar) and the report's "as of" month
// (period, 1..12). End dates are the last days of the buckets' last months; bucket 14 ends on 12/31/2999.
CashFlowBuckets CashFlowBucketTitles(int mode, int period);
// The bucket of a date: the first of 1 to 15 whose end date is set and not before the date (a payment on a bucket's
// last day belongs to that bucket: a coupon due on June 30 is June's money, and a projection that showed it in the
// next bucket would move every month-end coupon, the usual kind, a period late); 0 when none.
int CashFlowBucketOf(const CashFlowBuckets& buckets, const QDate& date);

// The amounts (in dollars) a bond is still to pay after the valuation date, by bucket: its principal (face amount)
// into the bucket of its maturity unless it was sold before, and its coupons (coupon percent × face / payments a
// year) from the first payment date on, stepping calendar months by the frequency code ("12", "6", "4", "3", "2",
// "1"; "0" or empty: none), up to the maturity day, whose coupon is paid with the principal; a bond sold before
// its maturity has the coupons due before the sale day and no principal. A payment on or before the valuation date has been made and is not projected: a projection holds only
// what is still to come. A bond without a maturity date adds nothing. Element 15 is the total.
std::array<double, kCashFlowBuckets + 1> ProjectCouponPayments(const CashFlowBuckets& buckets, const QDate& valued,
                                                               double face, const QDate& maturity, double couponPercent,
                                                               const QString& frequencyCode, const QDate& firstPayment,
                                                               const QDate& sold);

}  // namespace allocation
