#pragma once
// The files of a program folder that the suite's other programs and its installer provide: the sample books,
// the connection settings file pointing at them, the securities reference files, the benchmark index file and
// the settings files a new install starts with.
#include <QString>
#include <QStringList>

namespace books {

inline const QString kSampleBooksFile = QStringLiteral("qx001.mdb");

// Writes the securities reference files (SQLite files keeping the .mdb names) holding the sample's securities.
void WriteMasterSecurities(const QString& path);
void WriteUserSecurities(const QString& path);
// Writes qxroi.ini: monthly returns of the benchmark indexes from January 2006 to December 2008.
void WriteBenchmarkIndexFile(const QString& path);
// Writes qxsql.ini for an SQLite books file.
void WriteConnectionFile(const QString& path, const QString& booksFile);
// The settings files of a new install: QX.INI, ob090.ini and userroi.ini in the program folder, QXWIN.INI in the
// Windows folder (its remembered date ranges at December of the sample's latest year). Files that exist are left
// alone: a user's own remembered ranges are never overwritten.
QStringList WriteStartingSettings(const QString& programFolder, const QString& windowsFolder);

// Sets up a program folder that has no connection settings file: the sample books, qxsql.ini pointing at them,
// the securities files, qxroi.ini and the starting settings. A folder that has qxsql.ini is left as it is
// (unless `force`). Returns the files written; an empty list means the folder was already set up.
QStringList SetUpProgramFolder(const QString& programFolder, const QString& windowsFolder, bool force = false);

}  // namespace books
