#pragma once
// Dated cash flows of the return reports and their money-weighted rate. One calculation per report period holds
// the period's beginning value, its outside flows and its ending value as events: type 14 "invest" (money into the
// investment) or 15 "return" (money out of it), a calendar day and an amount in ten-thousandths of a currency unit
// (cents x 100, exact). The rate is the annual rate over a 365-day year that makes the flows' value zero
// (platform/DatedFlowRate.h: the rate a spreadsheet's XIRR gives for the same list, and the value the workbooks
// store with the list's XIRR formula); a list without such a rate gives 0, never an unconverged value.
#include <QDate>
#include <QString>
#include <vector>

namespace returns {

constexpr int kInvestEvent = 14;
constexpr int kReturnEvent = 15;

struct CashFlowEvent {
    int type = kInvestEvent;
    QDate date;
    qint64 amount = 0;  // ten-thousandths of a currency unit
    double currency() const { return double(amount) / 10000.0; }
};

// "invest" for 14, "return" for 15, "" otherwise.
QString EventTypeName(int type);
// 14 or 15 for the name (without regard to case), 0 otherwise.
int EventTypeOf(const QString& name);

// The annual money-weighted rate of the events as a fraction (0.1 for 10 %); false when the flows have no rate
// (all flows one way, fewer than two days, or no sign change between -100 % and 10,000,000 %).
bool MoneyWeightedRate(const std::vector<CashFlowEvent>& events, double& rate);

// One period's events, in the order they were added.
class CashFlowCalculation {
public:
    explicit CashFlowCalculation(QString name = QString()) : name_(std::move(name)) {}
    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    const std::vector<CashFlowEvent>& events() const { return events_; }
    // A zero amount adds nothing; a flow of the same type and day as the last event is added to it. The events of a
    // period have no upper count: a flow dropped past a limit would leave the period's rate wrong.
    void addCashFlow(int type, const QDate& date, qint64 cents);
    // An event as read from a file: appended as it is.
    void appendEvent(const CashFlowEvent& event) { events_.push_back(event); }

private:
    QString name_;
    std::vector<CashFlowEvent> events_;
};

// The calculations of one report run, periods 1 to n. The report that creates them owns them; the report window
// keeps the last run's set so that Save As can write a period's file.
class CashFlowCalculations {
public:
    // Replaces the calculations by n new ones named after the entity or family of the run.
    void TvCreateCalculations(int n, const QString& entityOrFamilyName);
    int periodCount() const { return int(periods_.size()); }
    // A period outside 1..n adds nothing, counts no events and has the rate 0.
    void TvAddCashFlow(int eventType, const QDate& date, qint64 cents, int period);
    // The period's annual money-weighted rate in percent; 0 with no events or no rate.
    double TvComputeRate(int period) const;
    int TvEventCount(int period) const;
    // The event at position 0..count - 1: its type name, date and amount in currency units. A position at or
    // beyond the count gives the name "Event# <position> greater than count<count>" and the amount 0.
    void TvGetEvent(int period, int position, QString& typeName, QDate& date, double& amount) const;
    const CashFlowCalculation* period(int period) const;

private:
    std::vector<CashFlowCalculation> periods_;
};

}  // namespace returns
