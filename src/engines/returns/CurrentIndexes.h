#pragma once
// The current indexes of the "vs. Indexes" return reports: up to ten benchmark or blended indexes per family or
// entity, kept in section "ZIV:Current Indexes" of its report settings file ("Selection" = "Y" once the user has
// chosen, "Index1".."Index10" the symbols); until then the benchmark file's default list applies.
#include <QString>
#include <QStringList>

namespace returns {

constexpr int nMaxCurrentIndexes = 10;

// The user's choice (positions 1..limit, empty ones closed up), or the default list cut to ten.
void LoadCurrentIndexes(QStringList& list, int& count, int limit);
// "Selection" = "Y" and positions 1..count, empty ones written empty.
void SaveCurrentIndexes(const QStringList& list, int count);
// The "Change Indexes" command: the two-list chooser over the descriptions of the benchmark and blended indexes;
// OK saves the ten positions. The indexes are the chosen family's or entity's: with neither chosen nothing is
// offered or saved, and false asks the caller to have one chosen first.
bool ChangeRoiIndexes();
// "Start" (yyyy.m) as the last day of that month in the format; "" for an empty start.
QString IndexStartMonthText(const QString& start, const QString& format);
// The symbol at the position of the first description equal to description, or "".
QString FindSymbolOfDescription(const QStringList& descriptions, const QStringList& symbols, int count,
                                const QString& description);

}  // namespace returns
