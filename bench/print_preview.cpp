// The print preview of a long register: from the report's hand-over to the printer (fitting and rendering, as the
// report window's Print Preview does it) to the first page painted in the preview, and on to the page count shown
// in full ("of n"). The grid is filled in memory through the report grid interface, as a register fills it: a
// heading row, then lines of a date, a number, a payee, a memo, an account and three amounts. Floor: the same
// lines written as the text of a CSV file in memory (the cheapest pass over every cell).
//
//   build/bench/print_preview --benchmark_filter=Preview/200000
//
// Counters: first_page_ms (the first page painted), count_ms (the label shows the page count), each also as the
// process's CPU time (first_page_cpu_ms, count_cpu_ms: steadier on a shared machine), pages, and first_change_ms
// (the report's first change after the hand-over, which copies the rows the print document shared until then).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <ctime>

#include "app/CommonArea.h"
#include "output/gui/GuiReportWriters.h"
#include "output/gui/GuiServices.h"
#include "output/gui/RenderedDocument.h"
#include "output/ReportOutput.h"
#include "output/ui/PrintPreviewWindow.h"
#include "platform/ReportGrid.h"
#include "platform/RichText.h"
#include "report/ReportGridInterface.h"

namespace {

void FillRegister(int lines) {
    ResetCommonArea();
    GLOBAL.Rpt.optEntity = true;
    report::GridRedrawOff();
    report::SetUsedRowCount(0);
    report::SetFixedRowAndColumn();
    report::SetColumnCount(8);
    const char* captions[] = {"Date", "Num", "Payee", "Memo", "Account", "Debit", "Credit", "Balance"};
    for (long c = 1; c <= 8; ++c) report::SetColumnHeader(c, QString::fromLatin1(captions[c - 1]));
    report::FormatAmountColumns(6, 8, true, true, true);
    report::FinishColumnSetup(1);
    double balance = 0;
    for (int i = 0; i < lines; ++i) {
        const long row = report::AddRowText(1, QStringLiteral("%1/%2/2026").arg(i % 12 + 1).arg(i % 28 + 1));
        report::SetCellText(2, row, QString::number(1000 + i % 9000));
        report::SetCellText(3, row, QStringLiteral("Payee %1").arg(i % 977));
        report::SetCellText(4, row, QStringLiteral("Memo of line %1").arg(i % 131));
        report::SetCellText(5, row, QStringLiteral("Account %1").arg(i % 61));
        const double amount = (i % 17) * 12.25;
        if (i % 3 == 0) {
            report::SetCellNumber(7, row, amount);
            balance -= amount;
        } else {
            report::SetCellNumber(6, row, amount);
            balance += amount;
        }
        report::SetCellNumber(8, row, balance);
    }
    report::Grid().setRows(static_cast<int>(report::GetUsedRowCount() + 1));
    report::GridRedrawOn();
    GLOBAL.Rpt.HeaderRtf = platform::BuildRtfText("\\qc Benchmark Books\\par \\qc Checking Register\\par ", {});
    GLOBAL.Rpt.FooterRtf = platform::BuildRtfText("\\qc  Page %d \\par ", {});
}

void BM_Preview(benchmark::State& state) {
    const int lines = int(state.range(0));
    double firstPage = 0, count = 0, firstPageCpu = 0, countCpu = 0, firstChange = 0;
    const auto cpuMs = [] { return double(std::clock()) * 1000.0 / CLOCKS_PER_SEC; };
    int pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FillRegister(lines);
        output::InstallReportWriters();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        const double cpu = cpuMs();
        if (GLOBAL.Rpt.PrepareReportForPrinter) GLOBAL.Rpt.PrepareReportForPrinter();
        output::PrintPreviewWindow preview(output::ReportDocument(), report::Grid(), {});
        preview.resize(1024, 768);
        preview.show();
        QImage image(preview.size(), QImage::Format_ARGB32);
        preview.render(&image);
        firstPage = double(timer.nsecsElapsed()) / 1e6;
        firstPageCpu = cpuMs() - cpu;
        // The count is shown once it is known ("of ..." until then).
        while (preview.lblPage->text().endsWith(QLatin1String("..."))) QApplication::processEvents();
        count = double(timer.nsecsElapsed()) / 1e6;
        countCpu = cpuMs() - cpu;
        pages = output::ReportDocument().PageCount();
        // The report's first change after the hand-over: its rows, shared with the document until then, are copied.
        QElapsedTimer change;
        change.start();
        report::Grid().setText(1, 1, QStringLiteral("12/31/2026"));
        firstChange = double(change.nsecsElapsed()) / 1e6;
        preview.cmdPage[3]->click();  // the last page
        preview.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
    state.counters["first_page_ms"] = firstPage;
    state.counters["count_ms"] = count;
    state.counters["first_page_cpu_ms"] = firstPageCpu;
    state.counters["count_cpu_ms"] = countCpu;
    state.counters["pages"] = pages;
    state.counters["first_change_ms"] = firstChange;
}
BENCHMARK(BM_Preview)->Arg(10000)->Arg(100000)->Arg(200000)->Arg(1000000)->Arg(3000000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The floor: every line's cells written once as CSV text.
void BM_PlainCsvText(benchmark::State& state) {
    const int lines = int(state.range(0));
    FillRegister(lines);
    const platform::ReportGrid& grid = report::Grid();
    for (auto _ : state) {
        QString out;
        for (int r = 0; r < grid.rows(); ++r) {
            for (int c = 1; c < grid.cols(); ++c) {
                out += grid.text(r, c);
                out += QLatin1Char(',');
            }
            out += QLatin1Char('\n');
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PlainCsvText)->Arg(10000)->Arg(100000)->Arg(200000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    output::InstallGuiServices();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
