/*
 * Collects dated cash flows by period and works out a money-weighted return for each.
 * TvCreateCalculations has to run first, since it makes the periods; flows for a period outside
 * their count are dropped. TvAddCashFlow then fills the lists that TvComputeRate and TvGetEvent
 * read. Periods count from 1, events within a period from 0.
 */
#include "engines/returns/CashFlowCalculations.h"

#include <algorithm>
#include <optional>

#include "platform/DatedFlowRate.h"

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

bool MoneyWeightedRate(const std::vector<CashFlowEvent>& events, double& rate) {
    rate = 0;
    std::vector<double> values, days;
    values.reserve(events.size());
    days.reserve(events.size());
    for (const CashFlowEvent& e : events) {
        if (!e.date.isValid()) return false;
        // Money put in counts as negative: 1,000 invested and 1,100 returned 365 days later give a
        // rate of 0.1.
        values.push_back((e.type == kReturnEvent ? 1.0 : -1.0) * e.currency());
        days.push_back(double(e.date.toJulianDay()));
    }
    // The rate a spreadsheet's XIRR gives for the list, from its search's start of 10 %: the same solver as the
    // value written with the list's XIRR formula.
    const std::optional<double> found = platform::DatedFlowRate(values, days, 0.1);
    if (!found) return false;
    rate = *found;
    return true;
}

void CashFlowCalculation::addCashFlow(int type, const QDate& date, qint64 cents) {
    if (cents == 0) return;
    // Only the last event is compared, so flows of one day merge just when they follow each other:
    // invest, return, invest stays three events.
    if (!events_.empty() && events_.back().type == type && events_.back().date == date) {
        // Amounts are kept in hundredths of a cent: 1,234 cents become 123,400.
        events_.back().amount += cents * 100;
        return;
    }
    events_.push_back({type, date, cents * 100});
}

// The rate is worked out here rather than by an outside engine, so no calculation can find an engine missing.
void CashFlowCalculations::TvCreateCalculations(int n, const QString& entityOrFamilyName) {
    // Replaces all earlier periods and their flows; a negative n leaves none.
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
    // An unknown period and a failed search both give 0, which a caller cannot tell from a true
    // return of 0 %.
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
    // An unknown period has a count of 0 and so ends here too, which keeps the pointer below from
    // being null.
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
