#pragma once
// The program folder a whole-process benchmark runs the report runner in (table_listing, later_runs): --folder DIR,
// else a temporary folder; generated books of one entity written into it when it has none; ORBISK_HOME,
// ORBISK_WINDIR and the fixed clock pointed at it for the processes the benchmark starts.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <memory>

#include "BenchBooks.h"
#include "WholeProcess.h"
#include "generator/ProgramFolder.h"

namespace bench_process {

struct BenchFolder {
    std::unique_ptr<QTemporaryDir> temporary;  // the folder when none was named
    QString folder, home, windows, books;
};

inline BenchFolder PrepareBenchFolder(int argc, char** argv, int transactions) {
    BenchFolder f;
    f.folder = Argument(argc, argv, "--folder");
    if (f.folder.isEmpty()) {
        f.temporary = std::make_unique<QTemporaryDir>();
        f.folder = f.temporary->path();
    }
    f.home = f.folder + QStringLiteral("/program");
    f.windows = f.folder + QStringLiteral("/windows");
    f.books = f.home + QStringLiteral("/books.mdb");
    if (!QFile::exists(f.books)) {
        std::printf("writing books of %d transactions into %s\n", transactions, qPrintable(f.books));
        QDir().mkpath(f.home);
        QDir().mkpath(f.windows);
        books::SetUpProgramFolder(f.home, f.windows);
        QFile::remove(f.books);
        bench::WriteBenchBooks(f.home, {.entities = 1, .transactionsPerEntity = transactions});
        // What the program remembers of a file (folder listings, settings files, what it found in the books) is
        // trusted only once the file's times are two seconds old.
        QThread::msleep(2100);
    }
    qputenv("ORBISK_HOME", f.home.toUtf8());
    qputenv("ORBISK_WINDIR", f.windows.toUtf8());
    qputenv("ORBISK_FIXED_NOW", "2026-01-31T09:00:00");
    return f;
}

}  // namespace bench_process
