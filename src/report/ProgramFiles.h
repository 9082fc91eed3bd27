#pragma once
// The program's own files, which a report is never written over: the books (an SQLite file, with its journal, its
// write-ahead log and its lock file beside it), the connection settings, every settings file (those of the program
// folder and the Windows folder by name, the .opt and .aqt files of the program folder, and every file read or
// written through the profile strings), the user profiles and the securities reference databases. A report saved
// over one of them would leave the next start without its books or settings.
#include <QString>
#include <QStringList>

namespace report {

// What the file at path is to the program ("the books", "a settings file", ...), or empty when it is none of the
// program's files. alsoRead names further files the caller reads (the runner's answers and password files: "a file
// this run reads"). A path is one of them when it reaches the same file by any way (a symbolic or a hard link: the
// same device and inode), or, where either file does not exist yet, when it names the same file in the same folder:
// the name as the file system spells it, except the files the program looks up without regard to case (the settings,
// profiles and reference files by their names), which match in any case.
QString ProgramFileRole(const QString& path, const QStringList& alsoRead = {});

// The box of File | Save As when the chosen file is one of the program's own: it names the file and what it is, and
// the report is not saved. True when path is such a file (the box was shown).
bool RefuseReportOverProgramFile(const QString& path);

}  // namespace report
