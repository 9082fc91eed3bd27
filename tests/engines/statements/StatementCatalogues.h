#pragma once
// The statements of groups 1 and 2 in the order the selection lists offer them, with the runs each needs: the
// golden-file test and the Balances column test run every one of them.
#include <set>
#include <utility>
#include <vector>

namespace stmttest {

// The first numbers of each list only for a family (F) or only for an entity (E).
inline const std::vector<int> kIncomeFamilyOnly = {35, 36, 37};
inline const std::vector<int> kIncomeEntityOnly = {38};
inline const std::vector<int> kIncomeBoth = {10, 4, 6, 15, 8, 19, 20, 9, 26, 25, 27, 28};
inline const std::vector<int> kBalanceFamilyOnly = {31, 32, 33, 47, 48, 49};
inline const std::vector<int> kBalanceEntityOnly = {34, 50};
inline const std::vector<int> kBalanceBoth = {11, 13, 8, 17, 52, 16, 14, 18, 40, 41, 51, 5, 7, 42, 43, 44, 45, 46};

// Twelve-month layouts run at December and once more at June, where budget and actual months meet.
inline const std::set<std::pair<int, int>> kTwelveMonth = {{1, 8}, {1, 9}, {1, 19}, {1, 20}, {1, 27}, {1, 28},
                                                           {2, 7}, {2, 8}, {2, 45}};
// Multi-year reports run over the sample's three years; every other report over 2008 alone.
inline const std::set<std::pair<int, int>> kMultiYear = {{1, 37}, {1, 38}, {2, 33}, {2, 34}, {2, 49}, {2, 50}};

// Every statement once: group, report, for a family.
inline std::vector<std::pair<std::pair<int, int>, bool>> EveryStatement() {
    std::vector<std::pair<std::pair<int, int>, bool>> all;
    auto add = [&](int group, const std::vector<int>& reports, bool family) {
        for (int r : reports) all.push_back({{group, r}, family});
    };
    add(1, kIncomeEntityOnly, false);
    add(1, kIncomeBoth, false);
    add(1, kIncomeFamilyOnly, true);
    add(1, kIncomeBoth, true);
    add(2, kBalanceEntityOnly, false);
    add(2, kBalanceBoth, false);
    add(2, kBalanceFamilyOnly, true);
    add(2, kBalanceBoth, true);
    return all;
}

}  // namespace stmttest
