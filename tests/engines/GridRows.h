#pragma once
// Finding rows of the report grid by a cell's text, and the grid as text for a failing test's message.
#include <QString>

#include "platform/ReportGrid.h"

namespace enginetest {

// The first and last data row whose cell of the column (trimmed) equals the text; 0 when none.
long FindRow(long col, const QString& text);
long FindLastRow(long col, const QString& text);
// Every used row, "row: cell | cell | ...", one line each.
QString DumpGrid();

// A step that fails in its middle, as when the grid cannot take a cell: while armed, the first time the text is
// written into a cell of the report grid (trimmed, any column), the write raises error 7 "Out of memory" after the
// cell took the text; once only. Watches the report grid for its life (redraw on, so that every write is heard).
class FailOnceOnText : public platform::GridObserver {
public:
    explicit FailOnceOnText(QString text);
    ~FailOnceOnText() override;
    FailOnceOnText(const FailOnceOnText&) = delete;
    FailOnceOnText& operator=(const FailOnceOnText&) = delete;
    bool failed() const { return failed_; }

    void gridCellsChanged(int firstRow, int firstCol, int lastRow, int lastCol) override;
    void gridRowsInserted(int, int) override {}
    void gridRowsRemoved(int, int) override {}
    void gridRowFormatChanged(int) override {}
    void gridColumnsChanged() override {}
    void gridReset() override {}

private:
    QString text_;
    bool failed_ = false;
    platform::GridObserver* previous_;
};

}  // namespace enginetest
