#pragma once
// The Entity row of a set of books and the rows that tie entities together: families, their members and
// monthly ownership, the entity's months and in-use locks.
#include <QDate>
#include <QString>
#include <vector>

#include "generator/Ledger.h"

namespace books {

struct EntitySpec {
    int no = 0;
    QString name, abbr, firstName, spouse, lastName, preparedBy;
    char type = 'I';  // 'I' individual, 'B' business; stored as the character code
    int firstYear = 0, lastYear = 0;
    long journal = 0;
    long capGainShort = 0, capGainMid = 0, capGainLong = 0, transferClearing = 0, unrealGain = 0;
    int statementOptions = 0;  // Rpt_Opt_ISBS, the statements' option word; 0 leaves the column empty
};

void WriteEntity(BookSet& set, const EntitySpec& e);
// A family (numbered from 1) and its members in order.
void WriteFamily(BookSet& set, int familyNo, const QString& name, const std::vector<int>& members);
// Ownership percent of an entity in a family for the months 0 (beginning) to 12 of a year.
void WriteOwnership(BookSet& set, int familyNo, int entityNo, int year, const std::vector<double>& percents);

}  // namespace books
