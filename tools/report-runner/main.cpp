// orbisk-report-runner: runs one report without windows and writes the grid's texts as CSV (see README.md).
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>

#include "ReportRunner.h"
#include "report/ReportEngines.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application is never destroyed: on the offscreen platform its teardown loads the system's whole font
    // configuration only to free it again, which costs more than a small report. The runner's output is complete
    // when RunReport returns (the CSV file is closed, standard output and the log are flushed below).
    auto* app = new QGuiApplication(argc, argv);
    int code = 0;
    {
        QTextStream err(stderr);
        runner::Options options;
        QString error;
        if (!runner::ParseArguments(app->arguments().mid(1), options, &error)) {
            err << error << "\n\n" << runner::Usage();
            code = 2;
        } else {
            report::RegisterBuiltInEngines();
            code = runner::RunReport(options, err);
        }
    }
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}
