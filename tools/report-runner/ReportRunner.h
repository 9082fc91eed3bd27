#pragma once
// The report runner: runs one report the way the selection dialog's Screen button does, without windows, and
// writes the report grid's visible texts as CSV. Used by the orbisk-report-runner command and by tests.
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <vector>

namespace runner {

struct Options {
    QString home;                 // the program folder (qxsql.ini); empty = ORBISK_HOME as set
    QString family, entity;       // one of them
    int group = 0;
    int reportNo = 0;             // a built-in report number ...
    int position = 0;             // ... or a 1-based line of the group's report list (custom reports included)
    QList<int> monthYear;         // as-of month, first year, last year (settings words 107..109)
    QList<int> period;            // first month, its year, last month, its year (words 99..102)
    QList<int> yearRange;         // first year, last year (words 105, 106)
    QList<int> payeeSet;          // first and last payee set (words 47, 48; groups 7 and 9)
    QString qualifier;            // account qualifier; a list "A;B" makes one pass per qualifier
    int journalKind = 0;          // group 5: 1..13
    long journalAccount = 0;      // group 5: one journal account (0 = all accounts of the kind)
    QString account;              // group 6: the account's name
    QString payee;                // group 7: the payee's name
    QString symbol;               // group 4, report 7: the answer to its symbol question (empty = asked)
    QString answersFile;          // scripted answers for boxes (default buttons otherwise)
    QString output;               // CSV file; empty = standard output
    bool heading = false;         // write the page heading's lines before the grid
    bool checkTotals = false;     // check the total rows (report::CheckReportTotals), faults to the log
    bool list = false;            // write the group's report list instead of running a report
    bool help = false;            // --help: write the usage and stop
    bool noReport = false;        // start, connect to the books and end, running no report (start-up benchmark)
    QString save;                 // also save the report as File | Save As does (the kind by the end of the name)
    QString user;                 // with user profiles installed: the user the run is for
    QString passwordFile;         // the user's password, first line of this file (else asked on the terminal)
};

// Exit code of bad arguments: a malformed command line, or a name, report or position the books do not know.
inline constexpr int kExitBadArguments = 2;

// Parses the command line (without the program name) and checks what can be checked without the books. False and
// *error (one line naming the argument) on a bad one; true with options.help set for --help.
bool ParseArguments(const QStringList& arguments, Options& options, QString* error);
// The options with their meaning, the date ranges, the clock and the exit codes (the text of --help).
QString Usage();

// One line of a group's report list as the selection dialog shows it for the chosen family or entity: its
// position (from 1, the custom reports' heading line counted), the report number (a custom report's built-in
// report) and the text. Heading lines are left out: they are no reports.
struct ListLine {
    int position = 0;
    int reportNo = 0;
    QString name;
};
// The lines of the group's list; needs the lists built (report::BuildReportLists) for the chosen family or entity.
std::vector<ListLine> ReportListLines(int group);
// The lines as CSV: position,report,name.
QString ListCsv(const std::vector<ListLine>& lines);

// The visible cells of the report grid (hidden rows and columns and the fixed column left out) as CSV lines, the
// rows a listing set aside (report/SetAsideRows.h) in their place under the heading row.
QString GridCsv();
// The same lines in UTF-8, handed to write a block of lines at a time (a big report's CSV is never held whole);
// false from write stops and is returned.
bool WriteGridCsv(const std::function<bool(const QByteArray&)>& write);
// The lines the page heading shows (the title lines its layout lists, blanks trimmed, empty ones left out), one
// CSV field a line, followed by an empty line.
QString HeadingCsv();

// Sets up the program state from the program folder, runs the report and writes the CSV. The return value is the
// exit code: 0 a complete report, 1 a run that produced no complete report (the CSV goes to standard output all the
// same, but the files of --output and --save are left as they were), 2 a family, entity, report or list position
// the books do not know, a qualifier report of group 10 without --qualifier, or a run the user profiles refuse (one
// line to `log`; group 5 without --journal-kind is refused by ParseArguments), 3 no connection to the books, or
// books that cannot be read: no database, no tables of the program, or held by another program's lock past the
// busy retry (one line to `log`). Every box goes to `log` as it is answered, one line each. With options.list it
// writes the group's report list (ListCsv) instead and returns 0. Without --save and --check-totals (which need the
// whole grid) a long listing sets its finished rows aside while it runs, so that its memory does not grow with its
// rows; they are written into the CSV and dropped, and the grid keeps only the listing's last part afterwards.
int RunReport(const Options& options, QTextStream& log);

}  // namespace runner
