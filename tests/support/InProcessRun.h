#pragma once
// One report run in-process as the report runner program runs it (the run of the selection window's Screen button),
// over a test's copy of the sample books: its program folder, and its output file for the report. Header only; the
// test program links the runner's library.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTextStream>

#include "ReportRunner.h"
#include "support/SampleBooksCopy.h"

namespace testsupport {

// The run's exit code (the finished grid is report::Grid()); the arguments are those after the program folder and
// the output file (who, group, report, dates). Arguments the runner refuses fail the test and give -1.
inline int RunInProcess(const SampleBooksCopy& books, const QStringList& arguments) {
    runner::Options options;
    QString error, log;
    if (!runner::ParseArguments(QStringList{"--home", books.home(), "--output", books.output()} + arguments, options,
                                &error)) {
        ADD_FAILURE() << error.toStdString();
        return -1;
    }
    QTextStream stream(&log);
    return runner::RunReport(options, stream);
}

}  // namespace testsupport
