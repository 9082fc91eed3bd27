#pragma once
// The annual rate of dated flows, as a spreadsheet's XIRR gives it: the rate r at which the flows, each carried by
// (1 + r) to the power of its days / 365, add up to zero. The return reports' money-weighted rate
// (engines/returns/CashFlowCalculations) and the value stored with a workbook's XIRR formula (output/SheetFormulas)
// are both this one rate, so the printed rate and the sheet's figure never differ.
//
// The flows of one day are taken together. Of several rates the one nearest the guess is taken, as a spreadsheet's
// search that starts at the guess finds it; rates are looked for from just above -100 % (-99.9999999999 %) to
// 10,000,000 %. No rate (empty) when:
// - the flows and days differ in count, a flow or day is not finite, or the guess is not above -100 %;
// - the days' totals are not both money in (negative) and money out (positive): no flow at all, one flow, only one
//   day's flows, or all flows one way;
// - no rate in that range gives zero.
// What a rate that is none becomes is the caller's: the return reports print 0, a sheet shows "#NUM!".
#include <optional>
#include <vector>

namespace platform {

// values: the flows, money in negative; days: each flow's day as a day number (a day count from any fixed day).
std::optional<double> DatedFlowRate(const std::vector<double>& values, const std::vector<double>& days,
                                    double guess = 0.1);

}  // namespace platform
