#pragma once
// Where a report run stands in its loop over entities and years (kept in the common area).
#include <QString>

struct RunScopeState {
    int runStepCount = 0;
    int runStepIdx = 0;
    int runEntityCount = 0;
    int runEntityIdx = 0;
    int entityYearCount = 0;
    int entityYearIdx = 0;
    int yearInRangeIdx = 0;
    int yearInRangeCount = 0;
    QString runEntityName;
    QString runFamilyName;
    bool familiesChanged = false;
};
