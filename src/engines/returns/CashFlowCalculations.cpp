#include "engines/returns/CashFlowCalculations.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace returns {

QString EventTypeName(int type) {
    if (type == kInvestEvent) return QStringLiteral("invest");
    if (type == kReturnEvent) return QStringLiteral("return");
    return QString();
}

int EventTypeOf(const QString& name) {
    if (name.compare(QLatin1String("invest"), Qt::CaseInsensitive) == 0) return kInvestEvent;
    if (name.compare(QLatin1String("return"), Qt::CaseInsensitive) == 0) return kReturnEvent;
    return 0;
}

namespace {

// The flows carried to the last day at growth factor e^x a year (x = ln(1 + rate)): money in counts negative,
// money out positive. Carrying forward rather than discounting back keeps every power at or below 1 for rates
// near -100 %, so nothing overflows there. Flows of one day are summed first.
struct Flow {
    double years;  // from the flow's day to the last day
    double value;
};

double valueAt(const std::vector<Flow>& flows, double x, double* slope) {
    double value = 0, d = 0;
    for (const Flow& f : flows) {
        const double term = f.value * std::exp(f.years * x);
        value += term;
        d += term * f.years;
    }
    if (slope) *slope = d;
    return value;
}

}  // namespace

bool MoneyWeightedRate(const std::vector<CashFlowEvent>& events, double& rate) {
    rate = 0;
    if (events.empty()) return false;
    QDate first = events.front().date, last = first;
    for (const CashFlowEvent& e : events) {
        if (!e.date.isValid()) return false;
        first = std::min(first, e.date);
        last = std::max(last, e.date);
    }
    if (first == last) return false;
    std::map<qint64, double> byDay;  // days before the last day -> the day's net flow
    for (const CashFlowEvent& e : events)
        byDay[e.date.daysTo(last)] += (e.type == kReturnEvent ? 1.0 : -1.0) * e.currency();
    std::vector<Flow> flows;
    flows.reserve(byDay.size());
    bool in = false, out = false;
    for (const auto& [days, value] : byDay) {
        flows.push_back({double(days) / 365.0, value});
        if (value > 0) out = true;
        if (value < 0) in = true;
    }
    if (!in || !out) return false;

    // Look for sign changes of the value over x from ln(1e-12) (just above -100 %) to ln(100,001) (10,000,000 %),
    // and take the root nearest to 10 %, where a spreadsheet starts its search.
    const double lo = std::log(1e-12), hi = std::log(100001.0), start = std::log(1.1), step = 0.1;
    double bestA = 0, bestB = 0, bestDistance = std::numeric_limits<double>::infinity();
    double a = lo, fa = valueAt(flows, a, nullptr);
    for (double b = lo + step; a < hi; b += step) {
        if (b > hi) b = hi;
        const double fb = valueAt(flows, b, nullptr);
        if (fa == 0 || (fa < 0) != (fb < 0)) {
            const double distance = std::min(std::fabs(a - start), std::fabs(b - start));
            if (distance < bestDistance) bestDistance = distance, bestA = a, bestB = b;
        }
        a = b, fa = fb;
    }
    if (!std::isfinite(bestDistance)) return false;

    // Newton from the middle of the bracket; a step that would leave the bracket is replaced by a bisection, and
    // the bracket always keeps the sign change.
    double fLo = valueAt(flows, bestA, nullptr);
    if (fLo == 0) {
        rate = std::expm1(bestA);
        return true;
    }
    double x = 0.5 * (bestA + bestB);
    for (int i = 0; i < 200; ++i) {
        double slope = 0;
        const double fx = valueAt(flows, x, &slope);
        if (fx == 0) break;
        if ((fx < 0) == (fLo < 0))
            bestA = x, fLo = fx;
        else
            bestB = x;
        double next = slope != 0 ? x - fx / slope : x;
        if (!(next > bestA && next < bestB)) next = 0.5 * (bestA + bestB);
        const bool settled = std::fabs(next - x) <= 1e-14 * (1.0 + std::fabs(x));
        x = next;
        if (settled || bestB - bestA <= 1e-15 * (1.0 + std::fabs(x))) break;
    }
    rate = std::expm1(x);
    return std::isfinite(rate);
}

void CashFlowCalculation::addCashFlow(int type, const QDate& date, qint64 cents) {
    if (cents == 0) return;
    if (!events_.empty() && events_.back().type == type && events_.back().date == date) {
        events_.back().amount += cents * 100;
        return;
    }
    events_.push_back({type, date, cents * 100});
}

// The rate is worked out here rather than by an outside engine, so no calculation can find an engine missing.
void CashFlowCalculations::TvCreateCalculations(int n, const QString& entityOrFamilyName) {
    periods_.assign(size_t(std::max(0, n)), CashFlowCalculation(entityOrFamilyName));
}

const CashFlowCalculation* CashFlowCalculations::period(int period) const {
    if (period < 1 || period > periodCount()) return nullptr;
    return &periods_[size_t(period - 1)];
}

void CashFlowCalculations::TvAddCashFlow(int eventType, const QDate& date, qint64 cents, int period) {
    if (period < 1 || period > periodCount()) return;
    periods_[size_t(period - 1)].addCashFlow(eventType, date, cents);
}

double CashFlowCalculations::TvComputeRate(int period) const {
    const CashFlowCalculation* c = this->period(period);
    double rate = 0;
    if (!c || !MoneyWeightedRate(c->events(), rate)) return 0;
    return 100.0 * rate;
}

int CashFlowCalculations::TvEventCount(int period) const {
    const CashFlowCalculation* c = this->period(period);
    return c ? int(c->events().size()) : 0;
}

void CashFlowCalculations::TvGetEvent(int period, int position, QString& typeName, QDate& date,
                                      double& amount) const {
    const int count = TvEventCount(period);
    if (position < 0 || position >= count) {
        typeName = QStringLiteral("Event# ") + QString::number(position) + QStringLiteral(" greater than count") +
                   QString::number(count);
        date = QDate();
        amount = 0;
        return;
    }
    const CashFlowEvent& e = this->period(period)->events()[size_t(position)];
    typeName = EventTypeName(e.type);
    date = e.date;
    amount = e.currency();
}

}  // namespace returns
