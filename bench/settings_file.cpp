// Start and exit of the program read and write dozens of keys of QXWIN.INI. With a settings file of 10 MB (a
// user's file grown by years of saved column layouts) each read must cost a look-up, not a walk over the file:
// the reads are set beside one plain read of the file's bytes (the ratio is what counts).
#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "platform/ProfileStrings.h"

namespace {

struct LargeFile {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("QXWIN.INI"));
    LargeFile() {
        QByteArray text;
        for (int s = 0; text.size() < 10 * 1024 * 1024; ++s) {
            text += "[Report Layout " + QByteArray::number(s) + "]\r\n";
            for (int k = 0; k < 40; ++k)
                text += "ColWidth" + QByteArray::number(k) + "=" + QByteArray::number(s * 7 + k) + "\r\n";
        }
        text += "[Orbisk]\r\nLastReport=12\r\n";
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        file.close();
        settle();
        QThread::sleep(3);  // its times settle: the reads of a start find a file of an earlier session
    }
    // Dates the file back, as a file written at an earlier session is.
    void settle() const {
        QFile file(path);
        file.open(QIODevice::ReadWrite);
        const QDateTime before = QDateTime::currentDateTime().addSecs(-60);
        file.setFileTime(before, QFileDevice::FileModificationTime);
        file.setFileTime(before, QFileDevice::FileAccessTime);
    }
};

LargeFile& File() {
    static LargeFile file;
    return file;
}

// What a start does: 200 reads of keys spread over the file.
void BM_TwoHundredReads(benchmark::State& state) {
    const QString path = File().path;
    for (auto _ : state)
        for (int i = 0; i < 200; ++i)
            benchmark::DoNotOptimize(platform::GetPrivateProfileString(
                QStringLiteral("Report Layout %1").arg(i * 97 % 3000), QStringLiteral("ColWidth%1").arg(i % 40),
                QString(), path));
}
BENCHMARK(BM_TwoHundredReads)->Unit(benchmark::kMillisecond);

// What an exit does: 20 keys written, each followed by 5 reads, while the file is fresh from the writes.
void BM_ExitWritesAndReads(benchmark::State& state) {
    const QString path = File().path;
    int round = 0;
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) {
            platform::WritePrivateProfileString(QStringLiteral("Orbisk"), QStringLiteral("Key%1").arg(i),
                                                QString::number(round), path);
            for (int k = 0; k < 5; ++k)
                benchmark::DoNotOptimize(platform::GetPrivateProfileString(
                    QStringLiteral("Report Layout %1").arg((i * 5 + k) * 31 % 3000), QStringLiteral("ColWidth1"),
                    QString(), path));
        }
        ++round;
    }
    File().settle();
}
BENCHMARK(BM_ExitWritesAndReads)->Unit(benchmark::kMillisecond);

// The baseline: reading the file's bytes once and splitting them into lines.
void BM_PlainReadOfTheFile(benchmark::State& state) {
    const QString path = File().path;
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll().split('\n').size());
    }
}
BENCHMARK(BM_PlainReadOfTheFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
