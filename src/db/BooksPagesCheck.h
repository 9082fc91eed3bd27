#pragma once
// The check of an SQLite books file's pages before a report shows figures from it. A damaged page that SQLite reads
// without an error (an index page whose keys no longer match its table: the reads that go by the index stop early)
// changes figures silently; SQLite's own full check of the file (PRAGMA integrity_check) finds it. The check reads
// the whole file, so its passing result is remembered for the file as it is (its path, size, times and inode, and
// those of its write-ahead file) in a small file of the program's own in the program folder (kCheckedBooksFileName):
// the next run on the unchanged file pays only a look at that file. The books are only read, never written.
#include <QString>
#include <QStringList>
#include <optional>

namespace db {

// The program's own record of books files that passed the check, in the program folder.
inline constexpr const char* kCheckedBooksFileName = "books_checked.txt";

// True when the books may be read for figures: books on a server, books whose check passed (now or remembered for
// the file as it is), or a check that could not run (the file locked by a writer: the run's own reads then wait for
// it as usual). False when SQLite's check finds the file damaged: a box (stop) has named the file and what the check
// found, and the run counts it as damaged books (DamagedBooksMet). A failed check is not remembered: every run on
// the damaged file says so again.
bool BooksPagesSound();

// The text of the box for a damaged file (the first of SQLite's findings, and how many there were).
QString DamagedPagesText(const QString& file, const QStringList& findings);

// Counts damaged books found otherwise than by a failing statement (SQLite's check of the file's pages): a run
// compares DamagedBooksMet (db/SqlExecutor.h) before and after.
void NoteDamagedBooks();

// Forgets what this process has checked (tests that damage a file between runs in one process).
void ForgetCheckedBooks();

// What a read of the whole books found (the years an entity's rows are stored for, a year's transactions that passed
// their check), remembered as the check's result is: for the SQLite books file as it is, once its times are settled,
// in this process and in a small record of the program folder (kBooksFactsFileName), so that a later run on the
// unchanged file reads nothing for it. The record keeps every fact of the books file as it is (however many members
// its books hold) and those of the latest other books files still there; each line is sealed, and a line that is not
// as this program wrote it is no fact (the caller reads the books again). Books on a server or in memory remember
// nothing.
inline constexpr const char* kBooksFactsFileName = "books_facts.txt";
// The books file as it is (its path, size, times and inode, and those of its write-ahead file), or empty: books on a
// server or in memory, or a file changed too lately for a later change to be sure to move its times.
QString SettledBooksStamp();
// The value remembered under key (a text without tabs or line ends) for the books of that stamp, or nothing. The
// caller takes it only where it is a value its own read of the books could give.
std::optional<QString> RememberedBooksFact(const QString& stamp, const QString& key);
// Remembers value (without line ends) under key for the books of that stamp, when the file still is as stamped.
void RememberBooksFact(const QString& stamp, const QString& key, const QString& value);

}  // namespace db
