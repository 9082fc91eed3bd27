#pragma once
// What the golden-file tests of the engines share: report runner processes over the sample program folder, run
// several at a time with a fixed clock and language, and the check of one run against its golden CSV file
// (ORBISK_UPDATE_GOLDEN=1 writes the files instead).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

namespace goldentest {

inline const QString kEntity = QStringLiteral("Hollis & Mae Tarrow");
inline const QString kFamily = QStringLiteral("Tarrow Family");

struct RunResult {
    int exitCode = -1;
    QByteArray csv;
    QByteArray log;
};

// One program folder with the sample books and its starting settings (QXWIN.INI shows date, time and entity).
class SampleProgramFolder {
public:
    SampleProgramFolder();
    QString home() const { return home_; }
    QString windows() const { return windows_; }  // the Windows folder (QXWIN.INI)

    // Runs the report runner once per argument list (each without --home, which this adds), several processes at
    // a time; results in the order of the lists.
    std::vector<RunResult> run(const std::vector<QStringList>& argumentLists) const;

private:
    QTemporaryDir dir_;
    QString home_, windows_;
};

// Runs the report runner once per argument list over the program folder `home` (with `windows` as its Windows
// folder), with the fixed clock and language of the golden runs and the totals check, several processes at a time;
// results in the order of the lists.
std::vector<RunResult> RunRunner(const QString& home, const QString& windows,
                                 const std::vector<QStringList>& argumentLists);

QByteArray ReadFile(const QString& path);
bool UpdateMode();

// The run succeeded without a box, its total rows add up (the runner's --check-totals, which every run of
// SampleProgramFolder passes; a few known faults are listed in GoldenRuns.cpp), and its CSV is the golden file's
// text (in update mode: is written there). A missing golden file is a fatal failure.
void ExpectGolden(const QString& path, const RunResult& r);

}  // namespace goldentest
