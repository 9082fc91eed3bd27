#pragma once
// The chart of accounts of a test entity: the COA group rows, the COAIdx index in chart order (with its count in
// row 0) and the AccountIdx positions of the accounts (with their count in position 0).
#include <QSqlDatabase>
#include <vector>

namespace testsupport {

// One line of the chart: a group (type 1 to 3, with its name) or an account (type 4, with its number); the entry's
// tax code.
struct ChartEntry {
    int type;
    long code;
    const char* name;
    long account;
    int tax = 0;
};

void WriteChart(QSqlDatabase db, int entity, const std::vector<ChartEntry>& chart);

}  // namespace testsupport
