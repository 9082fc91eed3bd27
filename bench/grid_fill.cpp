// Filling a report of 100,000 lines through the report grid interface, and the first paint of the report grid
// view over it, beside a plain SQLite pass that inserts the same lines (the ratio is what counts).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "app/CommonArea.h"
#include "output/gui/GuiServices.h"
#include "platform/ReportGrid.h"
#include "platform/ui/ReportGridView.h"
#include "report/ReportGridInterface.h"

namespace {

constexpr int kLines = 100000;

// Every call starts from a reset common area, so repeated passes don't pile lines onto one
// another. Redrawing stays off from before the column setup until the row count is final.
void FillReport() {
    ResetCommonArea();
    GLOBAL.Rpt.optEntity = true;
    report::GridRedrawOff();
    report::SetUsedRowCount(0);
    if (report::IsGridEmpty()) {
        report::SetFixedRowAndColumn();
        report::SetColumnCount(6);
        for (long c = 1; c <= 6; ++c) report::SetColumnHeader(c, QStringLiteral("Column %1").arg(c));
        report::FormatAmountColumns(4, 6, true, true, true);
        report::FinishColumnSetup(1);
    }
    for (int i = 0; i < kLines; ++i) {
        const long row = report::AddRowText(1, QStringLiteral("Payee %1").arg(i % 977));
        report::SetCellText(2, row, QStringLiteral("Account %1").arg(i % 61));
        // The remainder plus one keeps the day within 1 to 28: i = 27 gives 12/28/2026 and i = 28
        // starts over at 12/1/2026.
        report::SetCellText(3, row, QStringLiteral("12/%1/2026").arg(i % 28 + 1));
        report::SetCellNumber(4, row, i * 1.25);
        report::SetCellNumber(5, row, -i * 0.5);
        report::SetCellNumber(6, row, i);
    }
    // The grid gets one row more than the used count, so 100,000 used rows would make 100,001.
    report::Grid().setRows(static_cast<int>(report::GetUsedRowCount() + 1));
    report::GridRedrawOn();
}

void BM_GridFill(benchmark::State& state) {
    for (auto _ : state) {
        FillReport();
        benchmark::DoNotOptimize(report::Grid().rows());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_GridFill)->Unit(benchmark::kMillisecond);

// The fill is timed here too, so the cost of painting is the difference from BM_GridFill. The view
// is local to the pass and is gone before the next fill resets the common area.
void BM_GridFillAndFirstPaint(benchmark::State& state) {
    for (auto _ : state) {
        FillReport();
        platform::ReportGridView view(GLOBAL.Rpt.faReport);
        view.resize(1024, 768);
        view.show();
        QImage image(view.size(), QImage::Format_ARGB32);
        // render draws straight into the image, so no event loop has to run. The second call,
        // after scrolling, paints the end of the report.
        view.render(&image);
        view.scrollToBottom();
        view.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_GridFillAndFirstPaint)->Unit(benchmark::kMillisecond);

void BM_PlainSqlitePass(benchmark::State& state) {
    for (auto _ : state) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
            db.setDatabaseName(QStringLiteral(":memory:"));
            db.open();
            QSqlQuery q(db);
            q.exec(QStringLiteral("CREATE TABLE t (a TEXT, b TEXT, c TEXT, d REAL, e REAL, f REAL)"));
            // One transaction spans all inserts; otherwise SQLite would commit each row
            // separately.
            db.transaction();
            q.prepare(QStringLiteral("INSERT INTO t VALUES (?, ?, ?, ?, ?, ?)"));
            for (int i = 0; i < kLines; ++i) {
                q.bindValue(0, QStringLiteral("Payee %1").arg(i % 977));
                q.bindValue(1, QStringLiteral("Account %1").arg(i % 61));
                q.bindValue(2, QStringLiteral("12/%1/2026").arg(i % 28 + 1));
                q.bindValue(3, i * 1.25);
                q.bindValue(4, -i * 0.5);
                q.bindValue(5, i);
                q.exec();
            }
            db.commit();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_PlainSqlitePass)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin when QApplication is constructed, so the variable must be set
    // before that. A value already present wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    output::InstallGuiServices();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
