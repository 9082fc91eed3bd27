#pragma once
// The finished rows of a long listing set aside from the report grid into a file of their own while a run without
// windows writes its report only as text (the report runner's CSV): the grid then holds a part of the listing at a
// time, not millions of rows. A row is set aside only when it is plain (its texts and nothing else: no look, no
// data value, no mark, no height of its own), so that it can come back into the grid as it was. Everything that
// needs the whole report takes the rows back first: the finishing of a report whose saved layout sorts, totals or
// reorders it, and a Retry of a failed step (which puts the grid back to where the step began). Without a
// SetAsideScope (the program's windows, tests, the runner asked for a saved report or the totals check) nothing is
// ever set aside.
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

namespace report {

// While one lives, listings may set their finished rows aside. The rows set aside go with it.
class SetAsideScope {
public:
    SetAsideScope();
    ~SetAsideScope();
    SetAsideScope(const SetAsideScope&) = delete;
    SetAsideScope& operator=(const SetAsideScope&) = delete;
};

// Rows a listing leaves in the grid at its end (at least one part): a grid with rows stays one with rows.
inline constexpr long kRowsKeptInGrid = 4096;

// A listing has written a part of its rows: with a scope alive, the grid's used rows but the last kRowsKeptInGrid
// are set aside (in order, after those set aside before) when there are at least twice as many and every one of
// them is plain; otherwise nothing happens. The used-row count goes down by the rows set aside.
void SetAsideFinishedRows();
// Rows set aside since the grid was last cleared (they stand before the grid's first data row).
long SetAsideRowCount();
// Every row set aside back into the grid under its fixed rows, in order, and the used-row count up by as many.
void TakeBackSetAsideRows();
// The rows set aside are dropped (the grid is cleared).
void DropSetAsideRows();
// Each row set aside in order, as its texts column by column (column 0 first); stops early when each gives false.
// False when a row could not be read back.
bool ForEachSetAsideRow(const std::function<bool(const std::vector<QString>&)>& each);
// The same, each text as it is kept (UTF-8), without a QString made of it: the views hold until `each` returns.
bool ForEachSetAsideRowUtf8(const std::function<bool(const std::vector<QByteArrayView>&)>& each);

// Where the rows set aside stood when a step began.
struct SetAsideMark {
    long rows = 0;
    qint64 bytes = 0;
    quint64 drops = 0;
};
SetAsideMark MarkSetAsideRows();
// Back to the mark: of the rows set aside since, the first `back` (rows the step found in the grid) come back into
// the grid's first data rows, the others (the failed try's) are dropped.
void RestoreSetAsideRows(const SetAsideMark& mark, long back);

}  // namespace report
