// orbisk-report-runner: runs one report without windows and writes the grid's texts as CSV (see README.md).
// A core application: the run shows nothing and measures texts with the grid font's built-in metrics
// (platform/TextWidths.h), so it loads no platform plugin and no system font. The program links only the core
// library, without Qt Gui, libxlsxwriter, libcurl or Qt Network. A save to a PDF file, an HTML page or a workbook
// is handed whole to orbisk-report-runner-full beside it: the same program linked with the Gui library and the
// workbook writer.
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <memory>
#include <unistd.h>
#include <vector>

#include "ReportRunner.h"
#include "app/CommonArea.h"
#include "platform/ReportGrid.h"
#include "report/ReportEngines.h"
#include "report/SavedReportFiles.h"
#ifdef ORBISK_RUNNER_FULL
#include <QGuiApplication>

#include "output/gui/GuiServices.h"
#include "output/xlsx/GridXlsxExport.h"
#endif

namespace {

// A PDF file and an HTML page need Qt Gui.
bool SaveNeedsGui(const runner::Options& options) {
    if (options.save.isEmpty()) return false;
    const report::ReportFileFormat format = report::ReportFileFormatOf(options.save);
    return format == report::FormatPdf || format == report::FormatHtml;
}

#ifndef ORBISK_RUNNER_FULL
// The exit code when the program for such a save cannot be started.
constexpr int kExitNoFullRunner = 1;

bool SaveNeedsFullRunner(const runner::Options& options) {
    return SaveNeedsGui(options) ||
           (!options.save.isEmpty() && report::ReportFileFormatOf(options.save) == report::FormatXlsx);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    const std::vector<char*> arguments(argv, argv + argc + 1);  // as given, with the closing null
    QStringList given;
    for (int i = 1; i < argc; ++i) given << QString::fromLocal8Bit(argv[i]);
    QTextStream err(stderr);
    runner::Options options;
    QString error;
    if (!runner::ParseArguments(given, options, &error)) {
        err << "orbisk-report-runner: " << error << " (--help lists the options)\n";
        return runner::kExitBadArguments;
    }
    if (options.help) {
        QTextStream(stdout) << runner::Usage();
        return 0;
    }
#ifdef ORBISK_RUNNER_FULL
    // A PDF file is drawn with the system's fonts and an HTML page takes the colours of the application's palette,
    // which only a GUI application has: one on the offscreen platform (no window is ever shown). Everything else
    // runs in a core application, as in the runner without Qt Gui.
    std::unique_ptr<QCoreApplication> app;
    if (SaveNeedsGui(options)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    output::InstallGuiServices();
    output::InstallWorkbookWriter();
#else
    QCoreApplication app(argc, argv);
    if (SaveNeedsFullRunner(options)) {
        const QString full = QCoreApplication::applicationDirPath() + QStringLiteral("/orbisk-report-runner-full");
        const QByteArray path = QFile::encodeName(full);
        ::execv(path.constData(), arguments.data());
        err << "orbisk-report-runner: cannot start " << full << " for the file " << options.save << "\n";
        return kExitNoFullRunner;
    }
#endif
    report::RegisterBuiltInEngines();
    const int code = runner::RunReport(options, err);
    // The report's grid is written out: it is left to the end of the process, which gives its memory back at once,
    // not freed cell by cell as the program's state is taken down (a report of thousands of lines pays for that).
    static const auto* const grid = new std::shared_ptr<platform::ReportGrid>(GLOBAL.Rpt.faReport);
    (void)grid;
    return code;
}
