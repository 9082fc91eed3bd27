#include "platform/DatedFlowRate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace platform {

namespace {

// A day's net flow and its years before the last day.
struct Flow {
    double years;
    double value;
};

// The flows carried to the last day at growth factor e^x a year (x = ln(1 + rate)), and the derivative by x.
// Carrying forward rather than discounting back keeps every power at or below 1 for rates near -100 %, so nothing
// overflows there, however many years the flows span.
double ValueAt(const std::vector<Flow>& flows, double x, double* slope) {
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

std::optional<double> DatedFlowRate(const std::vector<double>& values, const std::vector<double>& days,
                                    double guess) {
    if (values.empty() || values.size() != days.size() || !(guess > -1) || !std::isfinite(guess)) return std::nullopt;
    for (size_t i = 0; i < values.size(); ++i)
        if (!std::isfinite(values[i]) || !std::isfinite(days[i])) return std::nullopt;
    const double last = *std::max_element(days.begin(), days.end());
    std::map<double, double> byDay;  // days before the last day -> the day's net flow
    for (size_t i = 0; i < values.size(); ++i) byDay[last - days[i]] += values[i];
    std::vector<Flow> flows;
    flows.reserve(byDay.size());
    bool in = false, out = false;
    for (const auto& [before, value] : byDay) {
        flows.push_back({before / 365.0, value});
        in = in || value < 0;
        out = out || value > 0;
    }
    if (!in || !out) return std::nullopt;

    // Every sign change of the value over x from ln(1e-12) to ln(100,001), in steps of 0.1; the root nearest the
    // guess is taken.
    const double lo = std::log(1e-12), hi = std::log(100001.0), start = std::log1p(guess), step = 0.1;
    double bestA = 0, bestB = 0, bestDistance = std::numeric_limits<double>::infinity();
    double a = lo, fa = ValueAt(flows, a, nullptr);
    while (a < hi) {
        const double b = std::min(a + step, hi);
        const double fb = ValueAt(flows, b, nullptr);
        if (fa == 0 || (fa < 0) != (fb < 0)) {
            const double distance = std::min(std::fabs(a - start), std::fabs(b - start));
            if (distance < bestDistance) bestDistance = distance, bestA = a, bestB = b;
        }
        a = b, fa = fb;
    }
    if (!std::isfinite(bestDistance)) return std::nullopt;

    // Newton from the middle of the bracket; a step that would leave the bracket is a bisection instead, and the
    // bracket always keeps the sign change.
    double fLo = ValueAt(flows, bestA, nullptr);
    if (fLo == 0) return std::expm1(bestA);
    double x = 0.5 * (bestA + bestB);
    for (int i = 0; i < 200; ++i) {
        double slope = 0;
        const double fx = ValueAt(flows, x, &slope);
        if (fx == 0) break;
        if ((fx < 0) == (fLo < 0)) bestA = x, fLo = fx;
        else bestB = x;
        double next = slope != 0 ? x - fx / slope : x;
        if (!(next > bestA && next < bestB)) next = 0.5 * (bestA + bestB);
        const bool settled = std::fabs(next - x) <= 1e-14 * (1.0 + std::fabs(x));
        x = next;
        if (settled || bestB - bestA <= 1e-15 * (1.0 + std::fabs(x))) break;
    }
    const double rate = std::expm1(x);
    if (!std::isfinite(rate)) return std::nullopt;
    return rate;
}

}  // namespace platform
