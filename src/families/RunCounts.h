#pragma once
// The counts of a report run's scope from the books (tables Entity, Family and EntityFamily): the entities and
// years of a family or an entity, and the run's step and entity counts set from them into the run's position
// (app/RunScope.h).
#include <QString>

namespace families {

// The run's step count (the sum of the year counts of its entities) and entity count (a family's members; 1 for an
// entity) for the name chosen in run mode app::kRunFamily or app::kRunEntity (another mode is reported and taken
// as a family). CountEntityYears sets the entity year count of the named entity.
void SetRunStepCount(const QString& name, int runMode);
void SetRunEntityCount(const QString& name, int runMode);
void CountEntityYears(const QString& entityName);

int CountFamilyEntities(const QString& familyName);
int EntityYearCount(const QString& entityName);  // the years of Year_List, each once (an empty list counts 1)
int CountFamilyYears(const QString& familyName);

}  // namespace families
