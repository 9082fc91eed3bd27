#pragma once
// Finding rows of the report grid by a cell's text, and the grid as text for a failing test's message.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"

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

// Retry of a step that failed in its middle restarts the step: a family's report is run twice, the second time with
// the first write of `failText` failing once and the error box answered Retry; the retried run must leave the grid
// exactly as the clean run did, after that one box. `runFirst` and `runSecond` run the two members' steps.
template <class Book, class First, class Second>
void ExpectRetryRestartsTheStep(Book& book, const QString& failText, First runFirst, Second runSecond) {
    auto runFamily = [&](bool failSecond) {
        report::GridRedrawOn();
        runFirst();
        std::optional<FailOnceOnText> failure;
        if (failSecond) {
            book.ui().addAnswers({QStringLiteral("Retry")});
            failure.emplace(failText);
        }
        runSecond();
        if (failure) {
            EXPECT_TRUE(failure->failed());
        }
        return report::Grid().dump();
    };
    const QString clean = runFamily(false);
    EXPECT_TRUE(book.boxes().isEmpty());
    const QString retried = runFamily(true);
    const QStringList boxes = book.boxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Error: 7 Out of memory"))) << boxes[0].toStdString();
    EXPECT_EQ(retried, clean);
}

}  // namespace enginetest
