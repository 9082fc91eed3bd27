/*
 * Decides which report numbers each group's list offers and in what order, and caches the lists in
 * GLOBAL.Rpt.ReportLists. ReportNumberList computes one list from its arguments alone; the two
 * build functions pass it the current optFamily, which must therefore be set first, and ReportList
 * hands out the cached result.
 */
#include "report/ReportLists.h"

#include "app/CommonArea.h"
#include "report/ReportGridInterface.h"

namespace report {

std::vector<int> ReportNumberList(int group, bool familyRun, bool masterSecuritiesExist, bool userSecuritiesExist) {
    switch (group) {
    case 1: {
        // The opening entries shift the shared ones: report 10 is at position 4 in a family run
        // and position 2 in an entity run.
        std::vector<int> list = familyRun ? std::vector<int>{35, 36, 37} : std::vector<int>{38};
        list.insert(list.end(), {10, 4, 6, 15, 8, 19, 20, 9, 26, 25, 27, 28});
        return list;
    }
    case 2: {
        std::vector<int> list = familyRun ? std::vector<int>{31, 32, 33, 47, 48, 49} : std::vector<int>{34, 50};
        list.insert(list.end(), {11, 13, 8, 17, 52, 16, 14, 18, 40, 41, 51, 5, 7, 42, 43, 44, 45, 46});
        return list;
    }
    case 3: return {1, 2, 3, 4, 5, 7, 12, 13, 22, 33, 34, 8, 6};
    case 4:
        return {20, 21, 23, 24, 17, 8, 7, 4, 6, 5, 16, 15, 19, 25, 26, 9, 22, 11, 2, 10, 12, 1, 18, 27, 3, 28};
    case 5: return {1, 13, 10, 2, 8, 12, 11};
    // The run looks up the chosen account when list position 1 is picked, so report 8 must stay
    // first.
    case 6: return {8, 9, 11, 12, 10, 27, 50, 51, 52, 53, 54, 55, 56, 40, 41, 42, 43, 44, 45, 46};
    // Positions 1 to 3 make the run look up the chosen payee, and positions 1 and 2 also set the
    // payee type, so reports 3, 4 and 5 must keep their places.
    case 7: return {3, 4, 5, 19, 20, 21, 27, 16, 17, 18, 24};
    case 8: return {5, 1, 2, 3, 4};
    case 9: return {1, 2, 3, 4, 11, 12, 5, 8, 6, 7, 9, 13, 14, 10, 15, 16, 17, 18, 19, 20};
    case 10: {
        // Headings take up positions too: -2 is at position 8 in a family run and 6 in an entity
        // run.
        std::vector<int> list{-1};
        if (familyRun) list.insert(list.end(), {8, 9});
        list.insert(list.end(), {3, 4, 15, 16, -2});
        if (familyRun) list.push_back(6);
        list.push_back(7);
        if (familyRun) list.push_back(5);
        list.insert(list.end(), {1, 19, 2, 17, 11, 14, 13, 18, 20, 12});
        return list;
    }
    case 11: {
        std::vector<int> list;
        if (familyRun) {
            list.push_back(7);
            // User securities count only alongside master securities. Without the latter the list
            // is 7, 3, 2 for a family and 3, 2 for an entity.
            if (masterSecuritiesExist) {
                list.insert(list.end(), {12, 10, 8, 9, 26, 22});
                if (userSecuritiesExist) list.insert(list.end(), {14, 18, 19, 20, 28, 24});
            }
        }
        list.push_back(3);
        if (masterSecuritiesExist) {
            list.insert(list.end(), {11, 6, 4, 5, 25, 21, 29});
            if (userSecuritiesExist) list.insert(list.end(), {31, 13, 15, 16, 17, 27, 23, 30});
            list.push_back(1);
        }
        list.push_back(2);
        return list;
    }
    case 12:
        return {14, 15, 16, 17, 40, 18, 19, 20, 21, 29, 30, 31, 34, 35, 5, 6, 7, 36, 38, 39,
                37, 11, 12, 13, 32, 33, 8, 9, 10, 26, 27, 28, 22, 23, 24, 25, 1, 2, 3, 4};
    default: return {};
    }
}

void BuildReportLists(bool masterSecuritiesExist, bool userSecuritiesExist) {
    const bool family = GLOBAL.Rpt.optFamily;
    for (int g = 1; g <= 12; ++g)
        GLOBAL.Rpt.ReportLists[g] = ReportNumberList(g, family, masterSecuritiesExist, userSecuritiesExist);
}

void RebuildChoiceDependentLists(bool masterSecuritiesExist, bool userSecuritiesExist) {
    const bool family = GLOBAL.Rpt.optFamily;
    // These are the groups whose lists read familyRun; another list that starts to depend on it
    // must be added here.
    for (int g : {1, 2, 11, 10})
        GLOBAL.Rpt.ReportLists[g] = ReportNumberList(g, family, masterSecuritiesExist, userSecuritiesExist);
}

const std::vector<int>& ReportList(int group) {
    // Static, so that the reference returned for an invalid group stays valid.
    static const std::vector<int> none;
    return group >= 1 && group <= 12 ? GLOBAL.Rpt.ReportLists[group] : none;
}

}  // namespace report
