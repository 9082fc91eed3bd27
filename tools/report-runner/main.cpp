// orbisk-report-runner: runs one report without windows and writes the grid's texts as CSV (see README.md).
// A core application: the run shows nothing and measures texts with the grid font's built-in metrics
// (platform/TextWidths.h), so it loads no platform plugin and no system font. The program links only the core
// library, without Qt Gui, libcurl or Qt Network; a save to a PDF file or an HTML page, which need Qt Gui, is handed
// whole to orbisk-report-runner-gui beside it: the same program linked with the Gui library.
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <unistd.h>
#include <vector>

#include "ReportRunner.h"
#include "report/ReportEngines.h"
#include "report/SavedReportFiles.h"
#ifdef ORBISK_RUNNER_WITH_GUI
#include <QGuiApplication>
#include <memory>

#include "output/gui/GuiServices.h"
#endif

namespace {

#ifndef ORBISK_RUNNER_WITH_GUI
// The exit code when the program for a save that needs Qt Gui cannot be started.
constexpr int kExitNoGuiRunner = 1;
#endif

bool SaveNeedsGui(const runner::Options& options) {
    if (options.save.isEmpty()) return false;
    const report::ReportFileFormat format = report::ReportFileFormatOf(options.save);
    return format == report::FormatPdf || format == report::FormatHtml;
}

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
#ifdef ORBISK_RUNNER_WITH_GUI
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
#else
    QCoreApplication app(argc, argv);
    if (SaveNeedsGui(options)) {
        const QString gui = QCoreApplication::applicationDirPath() + QStringLiteral("/orbisk-report-runner-gui");
        const QByteArray path = QFile::encodeName(gui);
        ::execv(path.constData(), arguments.data());
        err << "orbisk-report-runner: cannot start " << gui << " for the file " << options.save << "\n";
        return kExitNoGuiRunner;
    }
#endif
    report::RegisterBuiltInEngines();
    return runner::RunReport(options, err);
}
