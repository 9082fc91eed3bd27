#pragma once
// The reads of one report run come from memory where they repeat (see ReadCacheScope below).
#include <QtGlobal>

namespace platform {

// While one of these lives, a SELECT whose exact text was read before on the same connection gives the rows read
// then, without going to the database again; any other statement (or a SELECT that may lock or write) empties the
// remembered rows first, as does the end of the outermost scope. A report run holds one: its table modules read the
// entity row, the chart index and the special accounts many times over, and the books do not change under a report.
// Only small results are kept (a few hundred rows each, a bounded total), so a run over large transaction tables
// holds no copy of them. Settings files are treated the same way: a file checked once in the run is taken from
// memory for the rest of it (a file the program writes is dropped at once).
class ReadCacheScope {
public:
    ReadCacheScope();
    ~ReadCacheScope();
    ReadCacheScope(const ReadCacheScope&) = delete;
    ReadCacheScope& operator=(const ReadCacheScope&) = delete;
    // The run a read belongs to: a new number for each outermost scope, 0 when none lives. Settings files and
    // folder look-ups checked once in a run are not checked again in it.
    static quint64 run();
    // Drops the remembered rows: for statements that change the books without a record set (transaction control).
    static void forget();
    // Statements answered from the remembered rows since the process started (for tests and the benchmark).
    static long hits();
};

}  // namespace platform
