#pragma once
// Qualifier tables: named lists of account qualifiers of a family or entity, kept in "<name>.aqt" in the program
// folder. One table a row, cells separated by ";" (cell 0 the name, then its qualifiers, an emptied one may leave an
// empty cell), rows ended by CR; every row has as many cells as the longest. The reader takes CR, CR LF or LF and
// passes over empty trailing rows. The base name is the family or entity chosen in the selection dialog, made a
// safe file name (no folder separators), so a name like "../x" keeps its file in the program folder. A save writes
// a temporary file and renames it over the old one, so a failed save keeps the old file. Names and qualifiers may
// not hold ";" or a line break: the layout cannot carry them.
#include <QString>
#include <QStringList>
#include <vector>

namespace pickers {

struct QualifierTable {
    QString name;
    QStringList cells;  // the qualifier cells in order, empty ones included
};

// The selection dialog's family or entity name: the Family box's text when "&Family" is chosen, else the Entity box's.
QString ChosenFamilyOrEntityName();
void QualTableFilePath(QString& path, QString& baseName);

// The tables of the file sorted by name; a missing file gives none without a message. A read error shows the
// Abort/Retry/Ignore box (Ignore the default).
std::vector<QualifierTable> ReadQualifierTables(const QString& path);
// The tables of a file's text (no sorting).
std::vector<QualifierTable> ParseQualifierTables(const QString& text);
// The file's text: one row a table, each with the same number of cells, each ended by CR.
QString QualifierTablesText(const std::vector<QualifierTable>& tables);
// Writes the tables through a temporary file; false when the save failed (its box was shown).
bool WriteQualifierTables(const QString& path, const std::vector<QualifierTable>& tables);
// The non-empty qualifiers joined with ";".
QString TableQualifiersText(const QualifierTable& table);
// A table by name without regard to case; -1 when none.
int FindQualifierTable(const std::vector<QualifierTable>& tables, const QString& name);
// True when a name or qualifier can be kept in the file (no ";", CR or LF).
bool IsStorableQualifierText(const QString& text);

}  // namespace pickers
