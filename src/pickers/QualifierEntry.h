#pragma once
// What the qualifier dialogs do with the state of AccountQualifiers: the drop-down history of qualifiers (seeded
// from the qualifiers of the entity's account names, rebuilt when the family or entity changes), the apply step of
// OK, and the qualifier-table editor's model (tables, their qualifiers, save).
#include <QString>
#include <QStringList>
#include <vector>

#include "pickers/QualifierTables.h"

namespace platform {
class ReportGrid;
}

namespace pickers {

// ---- history and apply
struct QualifierHistory {
    std::vector<QString> items{QString()};
    QString owner;
    bool busy = false;
};
// The text before the first "_sld#" (without regard to case), else before the first "_s#", else all of it.
QString CutSoldSuffix(const QString& qualifier);
// Exact comparison; firstEmpty: the index of the first empty item, -1 when none.
bool FindHistoryItem(const QString& text, const std::vector<QString>& items, int& firstEmpty);
// Adds every qualifier of the current entity's account names (sold suffixes cut) that the history lacks.
void SeedQualifierHistory(QualifierHistory& history);
// Starts the history again, seeded, when it was built for another family or entity.
void PrepareQualifierHistory(QualifierHistory& history);
// OK's store: item 0 the entry, then the list's other entries in order.
void SaveQualifierHistory(QualifierHistory& history, const QString& entry, const QStringList& listEntries);
// OK of the Account Qualifier dialog: in qualifier mode the typed entry (leading blanks cut, ActNameCase) and no
// table; in table mode the table's qualifiers and its name. Leading "/" are removed; Exclude (word 45) is kept
// only for a non-empty entry.
void ApplyQualifierEntry(bool tableMode, const QString& typed, const QString& tableName, const QString& tableQualifiers,
                         bool exclude);

// ---- the qualifier-table editor
class QualifierTableEditor {
public:
    // Reads the family's or entity's file; the current table is the current qualifier table (else the first).
    void load();
    void load(const QString& path);
    const QString& path() const { return path_; }
    std::vector<QualifierTable> tables;
    int current = -1;     // index into tables
    int currentRow = 0;   // 1-based row of the current table's qualifiers; 0 none
    bool changed = false;
    // A table's qualifier count: filled cells from row 1 down to the first empty one.
    int QualifierCount(int table) const;
    // Each returns false, with a message, when it refuses (a duplicate name, ";" or a line break, nothing current).
    // title: the asking box's, which the duplicate-name message takes over.
    bool AddTable(const QString& name, const QString& title = QStringLiteral("New Qualifier Table"));
    bool CopyTable(const QString& name);
    bool RenameTable(int table, const QString& name);
    bool DeleteTable();
    bool AddQualifier(const QString& qualifier);
    bool RemoveQualifier();
    bool EditQualifier(const QString& text);
    bool MoveUp();
    bool MoveDown();
    void Sort();
    // The tables as a grid for finding, replacing and printing: a heading row of the names over one column a table
    // (byColumns), or one row a table with its name first.
    void ToGrid(platform::ReportGrid& grid, bool byColumns) const;
    // Takes the qualifier texts of a grid made by ToGrid(byColumns) back, after a replace; a text that cannot be
    // stored is refused (with its message) and the old one kept. The number of qualifiers changed.
    int TakeQualifiersFrom(const platform::ReportGrid& grid);
    // Writes the file and refreshes the current qualifier: the current table's qualifiers, or "" and no table name
    // when the table is gone.
    bool Save();

private:
    bool Refused(const QString& text, const QString& title);
    QString path_;
};

}  // namespace pickers
