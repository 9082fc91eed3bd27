#pragma once
// The import of securities from a comma-separated file into "user_securities.mdb": the first column holds the
// symbol (headed "Symbol", "Ticker" or "CUSIP"), every further column is headed with one of the editor's column
// headings. New symbols are added, fields that differ from what the editor shows are changed, and every line of
// what happened goes to a log beside the file (the file's name with ".log" appended). The file is read as UTF-8 when
// it is valid UTF-8 (a byte-order mark allowed), else as the Windows code page 1252 the suite's programs write (so
// a Latin-1 "Müller" stays "Müller"). A value longer than its column of the user file (the symbol 50, State 2, ...)
// is refused with a line in the log, never cut; a symbol too long refuses its row.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace securities {

class SecuritiesEditor;

// The fields of a comma-separated text, line by line (quoted fields may hold commas, quotes and line breaks).
QList<QStringList> ParseCsv(const QString& text);

// The editor key of each import column (element 0 for the symbol column); 0 where a heading matched nothing.
// valid false and *message the lines to show when a heading was not accepted.
QList<int> MapImportColumns(const QStringList& headings, const QString& symbolHeading, bool& valid, QString* message);

// The text of the Abort/Retry/Ignore box of a row that failed: the error, the file, and the cell in work by the
// row and the column index of the parsed rows (row 0 the headings, column 0 the symbol), with the cell's text. The
// box counts the columns from 1, the symbol's being 1, as the heading check's "Column:" names the same column.
QString ImportRowErrorText(long errorNumber, const QString& description, const QString& file, int row, int column,
                           const QString& value);

struct ImportSummary {
    bool imported = false;
    int added = 0, changed = 0, errors = 0, blankRows = 0;
    QString summary;
};

// Imports the rows of a parsed file (row 0 the headings) through the editor; log lines are appended to logPath.
// status (when set) receives the progress texts.
ImportSummary ImportSecurityRows(SecuritiesEditor& editor, const QList<QStringList>& rows, const QList<int>& keys,
                                 const QString& logPath, const std::function<void(const QString&)>& status = {});

// The whole import of a file as the window runs it: reads and maps the file, imports, reloads the editor, lets the
// window show the books again (reloaded), gives the summary to status, then asks to show the log when rows had
// errors. status receives the status-bar texts. Returns the summary.
ImportSummary ImportSecuritiesFile(SecuritiesEditor& editor, const QString& file,
                                   const std::function<void(const QString&)>& status = {},
                                   const QString& symbolHeading = QStringLiteral("Symbol"),
                                   const std::function<void(const ImportSummary&)>& reloaded = {});

}  // namespace securities
