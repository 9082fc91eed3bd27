#pragma once
// Where a report run stands in its loop over the entities of a family (or one entity) and over a range of
// fiscal years, so that each engine can tell the first and the last entity, year or step. The selection dialog sets
// the position as it loops; the engines only read it. The counts of a family's or entity's members and years come
// from the books (families/RunCounts.h).
#include <QString>

namespace app {

// Run mode of the selection dialog.
inline constexpr int kRunFamily = 1;
inline constexpr int kRunEntity = 2;

void SetRunStepCount(int count);  // the sum of the year counts of the run's entities
int GetRunStepCount();
void SetRunStepIdx(int index);
int GetRunStepIdx();
bool IsFirstRunStep();
bool IsLastRunStep();

void SetRunEntityCount(int count);  // family: its entities; entity: 1
int GetRunEntityCount();
void SetRunEntityIdx(int index);
int GetRunEntityIdx();

// The year count of the step's entity as the run counted it by number (a family member's label may be its
// abbreviation, which names no entity).
void SetEntityYearCount(int count);
int GetEntityYearCount();
void SetEntityYearIdx(int index);
int GetEntityYearIdx();
bool IsFirstEntityYear();
bool IsLastEntityYear();

// Position of the calendar's fiscal year within the range from (fromMonth, fromYear) to (toMonth, toYear), months
// being fiscal months 1..12: index 1 for the fiscal year that reaches the range's last year; 0 and 0 outside.
void SetYearRangePosition(int fromMonth, int fromYear, int toMonth, int toYear, const QString& calendar);
// The same positions without setting them, for any fiscal year of the calendar (its months are the calendar's
// first 36 characters; its own year is not read).
struct YearRangePlace {
    int index = 0;
    int count = 0;
};
class YearRange {
public:
    YearRange(int fromMonth, int fromYear, int toMonth, int toYear, const QString& calendar);
    YearRangePlace placeOf(int year) const;

private:
    int fromYear_ = 0, toYear_ = 0;
    int fromShift_ = 0, toShift_ = 0;
};
int GetYearInRangeIdx();
bool IsFirstYearInRange();
bool IsLastYearInRange();

void SetRunEntityName(const QString& name);
QString GetRunEntityName();
void SetRunFamilyName(const QString& name);
QString GetRunFamilyName();
// The entity name, followed by the short fiscal-year text when the run covers more than one year.
QString RunEntityTitle();

void SetFamiliesChanged(bool changed);
bool FamiliesChanged();

}  // namespace app
