#pragma once
// The chart selection: one mark per position of the current entity's chart index, set in the chart-of-accounts
// selection window and asked by the report engines when the selection dialog's "Use Chart of Accounts Selection"
// box is checked. Positions are only meaningful for the entity whose chart was shown, so the report framework
// resets the store when it loads another entity.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace pickers {

// True when position i is marked; positions beyond the store (and below 0) are not marked. Never grows the store.
bool IsChartEntrySelected(long i);
// An empty selection of positions 0 and 1; category-pick mode off.
void ResetChartSelection();
// Stores the marks of the selection window's tree: tags holds each node's Tag in the order the nodes were added
// (the chart position, negated when the node is marked), texts the node texts. Positions without a node (hidden
// accounts) keep their marks: the store grows as needed and never drops what it holds.
void StoreChartSelection(const std::vector<long>& tags, const std::vector<QString>& texts);
// The store's upper bound (-1 while it is empty, as at program start).
long ChartSelectionBound();
// True when any entry of the store is marked (an account, or a class, group or category).
bool AnyChartEntrySelected();
// True when an account of the chart index (codes: the count in element 0, types: 4 and above an account) is marked;
// the marks of classes, groups and categories select no account of a report.
bool AnyChartAccountSelected(const std::vector<int32_t>& codes, const std::vector<int16_t>& types);

// ---- the selection window, as the report selection dialog opens it
void SetChartSelectionWindow(std::function<void()> window);
// Opens the installed window modally; false when none is installed. With fiscalYear above 0 the window shows
// that year of the books at that period (the selection's as-of month) instead of the loaded year GLOBAL.IYear at
// the current month GLOBAL.ITodayMonth; calendarYear is the calendar year of the period, for its texts.
bool ShowChartSelectionWindow(int fiscalYear = 0, int period = 0, int calendarYear = 0);
// What the window shows while it is open: the year of the books, the period 1..12, and "Dec 2008" (the period's
// month with its calendar year).
int ChartSelectionYear();
int ChartSelectionPeriod();
QString ChartSelectionMonthText();

// ---- category-pick mode
void SetCategoryPickMode(int flag);
int IsCategoryPickMode();
void SizeChartSelection(long n);  // bounds 0..n, nothing marked
void SetPickedCategoryCode(long code);
long GetPickedCategoryCode();
QString GetPickedCategoryName();
// Marks the first chart position whose code is the picked category's code (chart index: GLOBAL.lCOAIdxCode).
void SelectPickedCategory();

}  // namespace pickers
