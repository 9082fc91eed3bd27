#pragma once
// Finding rows of the report grid by a cell's text, and the grid as text for a failing test's message.
#include <QString>

namespace enginetest {

// The first and last data row whose cell of the column (trimmed) equals the text; 0 when none.
long FindRow(long col, const QString& text);
long FindLastRow(long col, const QString& text);
// Every used row, "row: cell | cell | ...", one line each.
QString DumpGrid();

}  // namespace enginetest
