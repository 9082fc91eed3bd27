#pragma once
// The report runner: runs one report the way the selection dialog's Screen button does, without windows, and
// writes the report grid's visible texts as CSV. Used by the orbisk-report-runner command and by tests.
#include <QString>
#include <QStringList>
#include <QTextStream>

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
    QString qualifier;            // account qualifier; a list "A;B" makes one pass per qualifier
    int journalKind = 0;          // group 5: 1..13
    long journalAccount = 0;      // group 5: one journal account (0 = all accounts of the kind)
    QString account;              // group 6: the account's name
    QString payee;                // group 7: the payee's name
    QString answersFile;          // scripted answers for boxes (default buttons otherwise)
    QString output;               // CSV file; empty = standard output
    bool heading = false;         // write the page heading's lines before the grid
    QString save;                 // also save the report as File | Save As does (the kind by the end of the name)
};

// Parses the command line (without the program name). False and *error on a bad argument.
bool ParseArguments(const QStringList& arguments, Options& options, QString* error);
QString Usage();

// The visible cells of the report grid (hidden rows and columns and the fixed column left out) as CSV lines.
QString GridCsv();
// The lines the page heading shows (the title lines its layout lists, blanks trimmed, empty ones left out), one
// CSV field a line, followed by an empty line.
QString HeadingCsv();

// Sets up the program state from the program folder, runs the report and writes the CSV. The return value is the
// exit code: 0 a complete report, 1 a run that produced no complete report (the CSV is written all the same),
// 3 no connection to the books. Every box the run showed goes to `log`, one line each.
int RunReport(const Options& options, QTextStream& log);

}  // namespace runner
