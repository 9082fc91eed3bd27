/*
 * Keeps the list of account qualifiers offered for entry, puts the chosen qualifier into the
 * common area, and edits named qualifier tables in memory until they are written to a file. The
 * history is rebuilt from the ledger's account names when the entity or family changes, and
 * reordered after an entry. An applied entry is either typed text or the content of a named table,
 * and the stored table name records which. The editor must load before it saves, since loading
 * sets the path; its edits raise the changed flag, and a successful save refreshes the applied
 * qualifier from the named table.
 */
#include "pickers/QualifierEntry.h"

#include <algorithm>

#include "app/CommonArea.h"
#include "app/MessageBoxes.h"
#include "app/StringHelpers.h"
#include "ledger/AccountsTable.h"
#include "pickers/AccountQualifiers.h"
#include "platform/ReportGrid.h"
#include "platform/UiService.h"

namespace pickers {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Takes off leading spaces only; tabs and trailing spaces stay.
QString LTrim(QString t) {
    while (!t.isEmpty() && t.front() == QLatin1Char(' ')) t.remove(0, 1);
    return t;
}

}  // namespace

// Looks for "_sld#" first and for "_s#" only when that is absent, in capitals or small letters.
// "IRA_SLD#2" gives "IRA"; a text with neither mark comes back whole.
QString CutSoldSuffix(const QString& qualifier) {
    qsizetype at = qualifier.indexOf(QStringLiteral("_sld#"), 0, Qt::CaseInsensitive);
    if (at < 0) at = qualifier.indexOf(QStringLiteral("_s#"), 0, Qt::CaseInsensitive);
    return at < 0 ? qualifier : qualifier.left(at);
}

// The scan goes on after a match, so firstEmpty is right whatever the result; it is -1 when no
// slot is empty. The comparison is exact, capitals included, and an empty text matches an empty
// slot.
bool FindHistoryItem(const QString& text, const std::vector<QString>& items, int& firstEmpty) {
    firstEmpty = -1;
    bool found = false;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i] == text) found = true;
        if (firstEmpty < 0 && items[i].isEmpty()) firstEmpty = int(i);
    }
    return found;
}

void SeedQualifierHistory(QualifierHistory& history) {
    platform::ui().setWaitCursor(true);
    ledger::accounts::RecordSetPtr rs;
    int found = 0;
    // This first answer only opens the loop; from then on each read sets found anew, so a skipped
    // account simply leads to the next read.
    ledger::accounts::ACTSQLRangeExist(rs, found, 0, 0);
    while (found) {
        long number = 0, code = 0;
        QString name, desc;
        ledger::CheckNumbers checks{};
        ledger::DateWords dates{};
        ledger::AccountAmounts amounts{};
        int fmt = 0, cashFlow = 0;
        ledger::accounts::ACTSQLReadNext(rs, number, name, code, checks, dates, amounts, desc, fmt, cashFlow, found);
        if (!found) break;
        if (number <= 0) continue;
        const QString q = CutSoldSuffix(AccountNameQualifier(name));
        int empty = -1;
        // Accounts that differ only in their sold suffix give the same text here and so yield one
        // entry.
        if (FindHistoryItem(q, history.items, empty)) continue;
        if (empty >= 0) history.items[size_t(empty)] = q;
        else history.items.push_back(q);
    }
    ledger::accounts::ACTSQLCloseRS(rs);
    platform::ui().setWaitCursor(false);
}

// Does nothing while the owner is unchanged, so entries saved during the session survive. A null
// owner means not yet prepared. Qt treats null and empty strings as equal, hence the separate
// isNull test, and a null entity name is stored as "" so that the next call finds the history
// prepared.
void PrepareQualifierHistory(QualifierHistory& history) {
    if (history.owner == GLOBAL.sEntityOrFamilyName && !history.owner.isNull()) return;
    history.owner = GLOBAL.sEntityOrFamilyName.isNull() ? QStringLiteral("") : GLOBAL.sEntityOrFamilyName;
    history.items.assign(1, QString());
    SeedQualifierHistory(history);
}

// Puts the latest entry first and the others after it in list order, without repeating it. With
// entry B, list A, B, C and fewer than four slots before, the result is B, A, C and one empty
// slot. The entry must not refer into history.items, because the assign would overwrite it before
// it is copied.
void SaveQualifierHistory(QualifierHistory& history, const QString& entry, const QStringList& listEntries) {
    if (history.items.size() < size_t(listEntries.size()) + 1) history.items.assign(size_t(listEntries.size()) + 1, QString());
    history.items[0] = entry;
    size_t i = 1;
    for (const QString& e : listEntries) {
        if (e == entry) continue;
        if (i >= history.items.size()) break;
        history.items[i++] = e;
    }
}

void ApplyQualifierEntry(bool tableMode, const QString& typed, const QString& tableName, const QString& tableQualifiers,
                         bool exclude) {
    QString entry;
    if (!tableMode) {
        entry = app::ActNameCase(LTrim(typed));
        // Clearing the table name marks the entry as typed, so a later Save of the tables leaves
        // it alone.
        SetQualifierTableName(QString());
    } else {
        entry = tableQualifiers;
        SetQualifierTableName(LTrim(tableName));
    }
    while (entry.startsWith(QLatin1Char('/'))) entry.remove(0, 1);
    GLOBAL.sAcctQual = entry;
    // Exclusion is set only together with a qualifier; an empty entry always gives 0.
    GLOBAL.ICommon[45] = int16_t(!entry.isEmpty() && exclude ? 1 : 0);
}

// ---- editor

void QualifierTableEditor::load() {
    QString path, base;
    QualTableFilePath(path, base);
    load(path);
}

// Selects the table last applied, or the first one if that name is not found. Throughout the
// editor current counts from 0 with -1 for no table, while currentRow counts from 1 with 0 for no
// row, so the selected cell is cells[currentRow - 1].
void QualifierTableEditor::load(const QString& path) {
    path_ = path;
    tables = ReadQualifierTables(path);
    current = tables.empty() ? -1 : std::max(0, FindQualifierTable(tables, GetQualifierTableName()));
    currentRow = current >= 0 && QualifierCount(current) > 0 ? 1 : 0;
    changed = false;
}

// Counts up to the first blank cell, not all filled ones: A, B, blank, C gives 2. A table number
// out of range gives 0.
int QualifierTableEditor::QualifierCount(int table) const {
    if (table < 0 || size_t(table) >= tables.size()) return 0;
    int n = 0;
    for (const QString& c : tables[size_t(table)].cells) {
        if (c.isEmpty()) break;
        ++n;
    }
    return n;
}

// True means the text was turned down and the user has been told; callers then leave without
// changing anything.
bool QualifierTableEditor::Refused(const QString& text, const QString& title) {
    if (IsStorableQualifierText(text)) return false;
    app::WarnBoxOwnTitle(QStringLiteral("Names and qualifiers cannot hold \";\" or a line break:") + kCrLf +
                             QLatin1Char('\t') + text,
                         title);
    return true;
}

// By columns, each table is a column with its name in fixed row 0; otherwise each is a row with
// its name in column 0. Three tables of at most four qualifiers make 5 rows by 3 columns, or 3
// rows by 5 columns.
void QualifierTableEditor::ToGrid(platform::ReportGrid& grid, bool byColumns) const {
    int longest = 0;
    for (const QualifierTable& t : tables) longest = std::max(longest, int(t.cells.size()));
    const int n = int(tables.size());
    grid.clear(byColumns ? longest + 1 : n, byColumns ? n : longest + 1);
    grid.setFixedRows(byColumns ? 1 : 0);
    grid.setFixedCols(0);
    for (int i = 0; i < n; ++i) {
        const QualifierTable& t = tables[size_t(i)];
        grid.setText(byColumns ? 0 : i, byColumns ? i : 0, t.name);
        for (int j = 0; j < t.cells.size(); ++j) grid.setText(byColumns ? j + 1 : i, byColumns ? i : j + 1, t.cells[j]);
    }
}

// Reads the by-columns layout of ToGrid only. It replaces existing cells and neither adds cells
// nor reads the names in row 0. Texts that cannot be stored are skipped while the rest are still
// taken, and the box appears once per call. Returns the number of cells changed.
int QualifierTableEditor::TakeQualifiersFrom(const platform::ReportGrid& grid) {
    int taken = 0;
    bool refused = false;
    for (int i = 0; i < int(tables.size()) && i < grid.cols(); ++i) {
        QStringList& cells = tables[size_t(i)].cells;
        for (int j = 0; j < cells.size() && j + 1 < grid.rows(); ++j) {
            const QString& text = grid.text(j + 1, i);
            if (text == cells[j]) continue;
            if (!IsStorableQualifierText(text)) {
                if (!refused) Refused(text, QStringLiteral("Replace"));
                refused = true;
                continue;
            }
            cells[j] = text;
            ++taken;
        }
    }
    if (taken > 0) changed = true;
    return taken;
}

bool QualifierTableEditor::AddTable(const QString& name, const QString& title) {
    if (name.isEmpty() || Refused(name, title)) return false;
    if (FindQualifierTable(tables, name) >= 0) {
        app::InfoBoxOwnTitle(QStringLiteral("Duplicate table name:") + kCrLf + QLatin1Char('\t') + name + kCrLf +
                                 QStringLiteral("Enter unique name."),
                             title);
        return false;
    }
    tables.push_back({name, {}});
    current = int(tables.size()) - 1;
    currentRow = 0;
    changed = true;
    return true;
}

bool QualifierTableEditor::CopyTable(const QString& name) {
    if (current < 0) return false;
    // A copy, taken before AddTable, which makes the new table current and may move the vector's
    // elements.
    const QStringList cells = tables[size_t(current)].cells;
    if (!AddTable(name, QStringLiteral("Copy Qualifier Table"))) return false;
    tables.back().cells = cells;
    currentRow = QualifierCount(current) > 0 ? 1 : 0;
    return true;
}

bool QualifierTableEditor::RenameTable(int table, const QString& name) {
    if (table < 0 || size_t(table) >= tables.size() || name.isEmpty()) return false;
    if (Refused(name, QStringLiteral("Rename Qualifier Table"))) return false;
    const int other = FindQualifierTable(tables, name);
    // Finding the table itself is no clash; another table of that name makes the rename fail
    // without a box.
    if (other >= 0 && other != table) return false;
    if (tables[size_t(table)].name != name) {
        tables[size_t(table)].name = name;
        changed = true;
    }
    return true;
}

bool QualifierTableEditor::DeleteTable() {
    if (current < 0) return false;
    tables.erase(tables.begin() + current);
    // The index now points at the following table. Deleting the last of three moves current from 2
    // to 1; deleting the only one gives -1.
    if (current >= int(tables.size())) current = int(tables.size()) - 1;
    currentRow = current >= 0 && QualifierCount(current) > 0 ? 1 : 0;
    changed = true;
    return true;
}

bool QualifierTableEditor::AddQualifier(const QString& qualifier) {
    if (current < 0 || qualifier.isEmpty() || Refused(qualifier, QStringLiteral("Add Qualifier"))) return false;
    QStringList& cells = tables[size_t(current)].cells;
    for (const QString& c : cells)
        if (c.compare(qualifier, Qt::CaseInsensitive) == 0) {
            app::InfoBox(QStringLiteral("Account qualifier:") + kCrLf + QLatin1Char('\t') + qualifier + kCrLf +
                         QStringLiteral("already exists in qualifier table"));
            return false;
        }
    const int n = QualifierCount(current);
    // The new row goes below the selected one, but never beyond the first blank. In A, B, C with
    // row 1 selected it becomes row 2; in A, B and three blanks with row 5 selected it becomes row
    // 3. With no row selected it goes to the top.
    const int target = n < currentRow ? n + 1 : currentRow + 1;
    cells.insert(std::min<qsizetype>(target - 1, cells.size()), qualifier);
    currentRow = target;
    changed = true;
    return true;
}

bool QualifierTableEditor::RemoveQualifier() {
    if (current < 0 || currentRow < 1) return false;
    QStringList& cells = tables[size_t(current)].cells;
    if (currentRow > cells.size()) return false;
    int freed = int(cells.size());
    // Moves the following cells up until a blank has been moved or the end is reached, so cells
    // after that blank keep their order. Removing row 1 of A, B, C gives B, C, blank, with freed =
    // 3.
    for (int r = currentRow; r <= cells.size(); ++r) {
        cells[r - 1] = r < cells.size() ? cells[r] : QString();
        if (cells[r - 1].isEmpty()) {
            freed = r;
            break;
        }
    }
    // The freed row goes; the table keeps its name even with no qualifier left.
    cells.removeAt(freed - 1);
    if (currentRow > cells.size()) currentRow = int(cells.size());
    changed = true;
    return true;
}

bool QualifierTableEditor::EditQualifier(const QString& text) {
    if (current < 0 || currentRow < 1) return false;
    QStringList& cells = tables[size_t(current)].cells;
    if (currentRow > cells.size() || Refused(text, QStringLiteral("Edit Qualifier"))) return false;
    // The selected row is left out of the comparison, so its capitals can be changed. Blank texts
    // are not compared, as several rows may be blank. A clash returns false without a box.
    for (int i = 0; i < cells.size(); ++i)
        if (i != currentRow - 1 && !text.isEmpty() && cells[i].compare(text, Qt::CaseInsensitive) == 0) return false;
    if (cells[currentRow - 1] != text) {
        cells[currentRow - 1] = text;
        changed = true;
    }
    return true;
}

bool QualifierTableEditor::MoveUp() {
    if (current < 0 || currentRow <= 1) return false;
    tables[size_t(current)].cells.swapItemsAt(currentRow - 1, currentRow - 2);
    --currentRow;
    changed = true;
    return true;
}

bool QualifierTableEditor::MoveDown() {
    // The limit is the cell count, not QualifierCount, so a row can also be moved past blanks.
    if (current < 0 || currentRow < 1 || currentRow >= tables[size_t(current)].cells.size()) return false;
    tables[size_t(current)].cells.swapItemsAt(currentRow - 1, currentRow);
    ++currentRow;
    changed = true;
    return true;
}

// Sorts without regard to capitals and gathers blanks at the end, keeping the cell count. The
// selection follows its text: b, blank, A with row 1 selected becomes A, b, blank with row 2
// selected. From a blank row it goes to row 1. A table already in order does not raise the changed
// flag.
void QualifierTableEditor::Sort() {
    if (current < 0) return;
    QStringList& cells = tables[size_t(current)].cells;
    const QString remembered = currentRow >= 1 && currentRow <= cells.size() ? cells[currentRow - 1] : QString();
    QStringList filled;
    for (const QString& c : cells)
        if (!c.isEmpty()) filled << c;
    std::stable_sort(filled.begin(), filled.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QStringList sorted = filled;
    while (sorted.size() < cells.size()) sorted << QString();
    if (sorted != cells) {
        cells = sorted;
        changed = true;
    }
    const int at = int(cells.indexOf(remembered));
    currentRow = remembered.isEmpty() || at < 0 ? (cells.isEmpty() ? 0 : 1) : at + 1;
}

bool QualifierTableEditor::Save() {
    // A failed write leaves the changed flag and the applied qualifier as they were.
    if (!WriteQualifierTables(path_, tables)) return false;
    if (!GetQualifierTableName().isEmpty()) {
        const int found = FindQualifierTable(tables, GetQualifierTableName());
        if (found >= 0) {
            GLOBAL.sAcctQual = TableQualifiersText(tables[size_t(found)]);
        } else {
            // The applied table was deleted or renamed, so its qualifier and its name are dropped
            // together.
            GLOBAL.sAcctQual.clear();
            SetQualifierTableName(QString());
        }
    }
    changed = false;
    return true;
}

}  // namespace pickers
