// orbisk-report-runner: runs one report without windows and writes the grid's texts as CSV (see README.md).
// A core application: the run shows nothing and measures texts with the grid font's built-in metrics
// (platform/TextWidths.h), so it loads no platform plugin and no system font.
#include <QCoreApplication>
#include <QTextStream>

#include "ReportRunner.h"
#include "report/ReportEngines.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    runner::Options options;
    QString error;
    if (!runner::ParseArguments(app.arguments().mid(1), options, &error)) {
        err << "orbisk-report-runner: " << error << " (--help lists the options)\n";
        return runner::kExitBadArguments;
    }
    if (options.help) {
        QTextStream(stdout) << runner::Usage();
        return 0;
    }
    report::RegisterBuiltInEngines();
    return runner::RunReport(options, err);
}
