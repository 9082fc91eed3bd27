/*
 * Searches the report grid by trimmed cell text, prints it for failure messages, and injects a
 * single write error by acting as the grid's observer.
 */
#include "GridRows.h"

#include <QStringList>
#include <utility>

#include "platform/ErrorBox.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"

namespace enginetest {

long FindRow(long col, const QString& text) {
    const long last = report::GetUsedRowCount();
    for (long r = 1; r <= last; ++r)
        if (report::GetCellText(r, col).trimmed() == text) return r;
    return 0;
}

long FindLastRow(long col, const QString& text) {
    for (long r = report::GetUsedRowCount(); r >= 1; --r)
        if (report::GetCellText(r, col).trimmed() == text) return r;
    return 0;
}

QString DumpGrid() {
    QString out;
    // Starts at row 0, the column headings, which the searches above skip.
    for (long r = 0; r <= report::GetUsedRowCount(); ++r) {
        QStringList cells;
        for (int c = 1; c < report::Grid().cols(); ++c) cells << report::GetCellText(r, c);
        out += QString::number(r) + ": " + cells.join(" | ") + "\n";
    }
    return out;
}

// The earlier observer is saved before being replaced; no events are forwarded to it meanwhile.
FailOnceOnText::FailOnceOnText(QString text) : text_(std::move(text)), previous_(report::Grid().observer()) {
    report::GridRedrawOn();
    report::Grid().setObserver(this);
}

FailOnceOnText::~FailOnceOnText() { report::Grid().setObserver(previous_); }

void FailOnceOnText::gridCellsChanged(int firstRow, int firstCol, int lastRow, int lastCol) {
    // Changes spanning several cells are ignored, even if one holds the text.
    if (failed_ || firstRow != lastRow || firstCol != lastCol) return;
    if (report::Grid().text(firstRow, firstCol).trimmed() != text_) return;
    // Set before the throw, so a retried step can write the same text without failing again.
    failed_ = true;
    throw platform::RuntimeError(7, QStringLiteral("Out of memory"));
}

}  // namespace enginetest
