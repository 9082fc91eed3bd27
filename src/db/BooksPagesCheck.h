#pragma once
// The check of an SQLite books file's pages before a report shows figures from them. A damaged page that SQLite
// reads without an error (an index page whose keys no longer match its table: the reads that go by the index stop
// early) changes figures silently; SQLite's own check finds it. A report run has SQLite check the schema (the table
// of the books' tables, with the file's free pages) before it starts, and each table it reads, with the table's
// indexes, before its first read of it (PRAGMA integrity_check(table)): the check costs what the report reads, not
// the whole file, and damage in a table the report does not read does not stop it. A passing check is remembered
// for the file as it is (its path, size, times and inode, and those of its write-ahead file), in this process and
// in the program folder's record of the books' facts (kBooksFactsFileName): the next run on the unchanged file pays
// only a look at that record. The books are only read, never written.
#include <QSqlDatabase>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/SqliteRows.h"

namespace db {

// True when the books' schema may be read: books on a server, books whose schema check passed (now or remembered
// for the file as it is), or a check that could not run (the file locked by a writer: the run's own reads then wait
// for it as usual). False when SQLite's check finds the schema or the free pages damaged: a box (stop) has named the
// file and what the check found, and the run counts it as damaged books (DamagedBooksMet). A failed check is not
// remembered: every run on the damaged file says so again.
bool BooksPagesSound();

// While it lives (a report run), each table of the program's SQLite books that a read takes rows from is checked,
// with its indexes, before the first read of it, as BooksPagesSound checks the schema (and with the same box): a
// table that passed, in this scope or remembered for the file as it is, is not checked again. A damaged table
// leaves the run as an Abort does, before any row of it is read (platform::RunAborted is thrown; outside a run the
// scope's owner catches it).
class BooksTablesCheck {
public:
    BooksTablesCheck();
    ~BooksTablesCheck();
    BooksTablesCheck(const BooksTablesCheck&) = delete;
    BooksTablesCheck& operator=(const BooksTablesCheck&) = delete;
    // True when a table read in the scope was found damaged (its box shown).
    bool damaged() const { return damaged_; }

private:
    void read(const QSqlDatabase& db, const QStringList& tables);
    platform::SqliteTablesReadWatch outer_;
    QString connection_;  // the connection whose reads were watched last
    QString file_, path_;  // its books file as named and as found, or empty: no books of ours to check
    QSet<QString> sound_;  // the tables that passed in this scope
    bool damaged_ = false;
};

// Reads made while it lives are not checked: the look for the years an entity's rows are stored for, which names
// years in a notice and gives no figure (it passes over the keys of the Transactions table, whose check would cost a
// report of the balances as much as a register; a report that reads the transactions checks their table).
class UncheckedBooksReads {
public:
    UncheckedBooksReads();
    ~UncheckedBooksReads();
    UncheckedBooksReads(const UncheckedBooksReads&) = delete;
    UncheckedBooksReads& operator=(const UncheckedBooksReads&) = delete;
};

// How many checks of the books' pages found damage since the program started: a run compares it before and after.
long DamagedPagesFound();

// The text of the box for a damaged file (the first of SQLite's findings, and how many there were).
QString DamagedPagesText(const QString& file, const QStringList& findings);

// Counts damaged books found otherwise than by a failing statement (SQLite's check of the file's pages): a run
// compares DamagedBooksMet (db/SqlExecutor.h) before and after.
void NoteDamagedBooks();

// Forgets what this process has checked (tests that damage a file between runs in one process).
void ForgetCheckedBooks();

// What a read of the whole books found (the years an entity's rows are stored for, a year's transactions that passed
// their check, a table whose pages passed SQLite's check), remembered for the SQLite books file as it is, once its
// times are settled, in this process and in a small record of the program folder (kBooksFactsFileName), so that a
// later run on the unchanged file reads nothing for it. The record keeps every fact of the books file as it is (however many members
// its books hold) and those of the latest other books files still there; each line is sealed, and a line that is not
// as this program wrote it is no fact (the caller reads the books again). Books on a MariaDB server are stamped by
// what the server tells of their tables (each table's time of its last commit, or a small table's checksum), and only
// where it can tell that a later change moves the stamp; books in memory remember nothing.
inline constexpr const char* kBooksFactsFileName = "books_facts.txt";
// The books file as it is (its path, size, times and inode, and those of its write-ahead file), or the books on a
// MariaDB server as their tables are, or empty: books in memory or on another server, a file changed too lately for
// a later change to be sure to move its times, or tables the server cannot tell unchanged.
QString SettledBooksStamp();
// The value remembered under key (a text without tabs or line ends) for the books of that stamp, or nothing. The
// caller takes it only where it is a value its own read of the books could give.
std::optional<QString> RememberedBooksFact(const QString& stamp, const QString& key);
// Remembers value (without line ends) under key for the books of that stamp, when the file still is as stamped.
void RememberBooksFact(const QString& stamp, const QString& key, const QString& value);

// A write the program makes itself, while it lives, to tables no report reads (its session row in UserActivity at
// start and every minute): it moves the file's times, yet what was remembered of the other tables still holds. When
// no other connection committed while it lived (SQLite's data_version did not move), what was remembered of the books
// before it is taken for the books after it, but for the pages of the tables it names and the schema; those are
// checked again when read. Books on a server or in memory: nothing.
class OwnBooksWrite {
public:
    explicit OwnBooksWrite(const QStringList& tables);
    ~OwnBooksWrite();
    OwnBooksWrite(const OwnBooksWrite&) = delete;
    OwnBooksWrite& operator=(const OwnBooksWrite&) = delete;

private:
    QString before_;      // the books file as it was before the write, or empty: nothing to carry
    QString connection_;  // the connection the write goes through
    std::optional<qint64> version_;
    QStringList keysChanged_;
};

}  // namespace db
