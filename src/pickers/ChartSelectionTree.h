#pragma once
// What the chart-of-accounts selection window shows, without widgets: the chart data it loads (the chart index of
// the current entity, group names, and per account number its name, code and format), the Custom chart mask and
// the list of tree nodes for a view, each with its key, text, level, chart position and mark from the chart
// selection store.
//
// Classes, groups and categories are keyed by group number ("F_", "G_", "C_"), accounts by account number ("A_"),
// so two accounts named alike are two nodes; the per-account data is keyed by account number without an upper
// bound.
#include <QDate>
#include <QString>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace pickers {

struct ChartAccountData {
    QString name;
    int32_t code = 0;
    int formatType = 0;
    QString activeFrom, activeTo;  // years, "" when none
    QString description;
    double lastCheckNo = 0, proceeds = 0;
    QDate acquired, sold;
    // From the Balances row of the current year (period 0 and the current month) where the account has one;
    // price, evaluation date, cost, tax and quantity of the current month replace those of the account then.
    bool hasBalances = false;
    double startBalance = 0, monthBalance = 0, payment = 0;
    double price = 0, cost = 0, tax = 0, qty = 0;
    QDate evalDate;
};

struct ChartData {
    std::vector<QString> groupNames;  // by group number; grows to the highest number met
    std::vector<int> groupFormats;
    std::unordered_map<long, ChartAccountData> accounts;  // by account number

    QString groupName(long groupNo) const;
    const ChartAccountData* account(long accountNo) const;
};

// Empties the chart-index arrays, loads the current entity's chart index and account index into the common area
// and reads the group names and the accounts of the entity (GLOBAL.IEntityNo) with their balances of GLOBAL.IYear
// at period GLOBAL.ITodayMonth. Amounts are as stored (dollars; credit-normal accounts negative).
void LoadChartData(ChartData& data);

// One Boolean per chart position 0..n of the chart index in the common area: every class, each group holding a
// kept category or a kept account of its own, each category holding a kept account, and the accounts passing the
// current qualifier.
std::vector<bool> BuildCustomChartMask(const ChartData& data);

struct ChartTreeNode {
    int level = 0;      // 0 root, 1 class, 2 group, 3 category, 4 account
    long position = 0;  // chart position; 0 for the root
    int parent = -1;    // index of the parent node in the list; -1 for the root
    QString key;
    QString text;
    bool marked = false;
    int accountClass = 0;  // 0 asset .. 4 expense, by the entry's code
};

// The nodes of the tree in chart order (the root first). master: every class, group and category; otherwise the
// Custom mask (in category-pick mode an entry marked in the store shows as well). Accounts must pass the
// qualifier, unless includeSold the sold filter, and the active view: 1 accounts active in GLOBAL.IYear, 2 those
// inactive then, 3 all, anything else none.
std::vector<ChartTreeNode> ChartTreeNodes(const ChartData& data, bool master, bool includeSold, int viewActive = 3);
// The active view's test for one account.
bool PassesActiveView(const ChartAccountData& account, int viewActive);

// A mark set or cleared on a node of the window spreads to every chart entry below it, also to those without a node
// (accounts hidden by the active view, the sold filter or the qualifier): a report using the selection then takes a
// marked category whole. toggled: each node's position (0 the root) with its new mark, in the order of the clicks;
// shown: the positions that have a node, whose marks the tree itself stores. Writes the hidden entries' marks into
// the chart selection.
void StoreMarksOfHiddenEntries(const std::vector<std::pair<long, bool>>& toggled, const std::vector<long>& shown);

// Level of a node by the first two characters of its key; -1 for an unknown prefix.
int ChartNodeLevel(const QString& key);
// The chart position behind a node's tag (a marked node's tag is the position negated).
inline long ChartTagPosition(long tag) { return tag < 0 ? -tag : tag; }

}  // namespace pickers
