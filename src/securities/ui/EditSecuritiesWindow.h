#pragma once
// "Edit Securities": the user's own securities in a grid, one row per security, each change written at once through
// the editor rules (securities/SecuritiesEditor). Columns carry their key (1..16) as the header's logical index, so
// they keep their meaning when the user moves them; order, widths, hidden state and sort are kept in QXWIN.INI's
// "Edit Securities" section. The pop-up menu adds, copies, pastes, deletes, sorts, hides, filters by kind of
// symbol, finds, counts rows, exports to Excel, prints, picks dates on the calendar, imports a comma-separated file
// and looks a symbol up in the browser. Find, export and print go through the list windows' table copy
// (pickers/ui/TableGridCopy), so they work as everywhere else in the program.
#include <QDialog>
#include <QString>
#include <QStringList>

#include "output/GridFind.h"
#include "securities/SecuritiesEditor.h"

class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QTableWidgetItem;

class EditSecuritiesWindow : public QDialog {
    Q_OBJECT
public:
    explicit EditSecuritiesWindow(QWidget* parent = nullptr);
    ~EditSecuritiesWindow() override;

    // Opens the window modally when both reference files exist; otherwise shows which file is missing.
    static void ShowEditSecurities(QWidget* parent = nullptr);

    QTableWidget* grid() const { return flexUserSec_; }
    securities::SecuritiesEditor& editor() { return editor_; }
    // The grid column (logical index) of a key; keys are logical indexes.
    static int ColumnOfKey(int key) { return key; }
    QString statusText() const;

    bool LoadUserSecuritiesGrid();  // false when the securities could not be read
    // Shows the rows whose symbol matches the filter (a pattern list); a filter that matches none shows every row
    // and adds " not found" to the caption. The first shown row becomes current. True when the filter matched.
    bool ShowUserSecWindow(const QString& filter);
    // The scroll tip of a row: its text in the sorted column (the Symbol column when none is sorted).
    QString ScrollTip(int row) const;
    // The pop-up menu at the current cell, or at the control that has the focus (the context-menu key).
    void PopupMenu();
    void AddUserSecRow();
    void DeleteUserSecRow();
    void ImportSecurities(const QString& file = QString());
    // Show Only: 0 all symbols, 1 CUSIPs (bonds), 2 tickers (stocks).
    void ShowOnly(int item);
    void FilterSymbols(const QString& text);
    void SortByKey(int key);
    // The look-up addresses of the current row's symbol ("" without one): Google's finance page and our quote page.
    QString GoogleLookupUrl() const;
    QString MakerLookupUrl() const;

    // Find (the Find dialog) or Find Next over the shown cells; true when a cell was found and made current.
    bool FindInGrid(bool next);
    void CountRows();
    void ExportToExcel();
    // "Print List...": landscape, no side margins; the number of pages printed.
    int PrintList();
    // The calendar on the current cell when it is a First Payment or Maturity Date cell of a data row; the date
    // chosen goes into the cell and is written. False elsewhere and when cancelled.
    bool PickCellDate();
    // "+" or "-" in a First Payment or Maturity Date cell that holds a date: the next or the previous day, written
    // at once. False (the key goes on as typed) in other cells and in a cell without a date.
    bool StepCellDate(int days);
    bool cellHoldsDate() const;  // the current cell is a date cell of a data row holding a date
    // The Symbol column's drop-down: the symbol list while "Symbol &List" is checked, else none.
    QStringList symbolDropDown() const;
    // Every column but the id and Type Code, and none without the change right.
    bool isUpdateSecCOLEditable(int row, int key) const;
    // The current row is painted yellow; the one before goes back to white with the read-only shading.
    void HighlightUserSecRow(int row);
    int highlightedRow() const { return highlightRow_; }
    QCheckBox* symbolListBox() const { return chkSymbolList_; }
    // "&Copy": the selected cells, or the current cell, as text on the clipboard.
    void CopyCells();
    bool CanPasteUserSecCell() const;
    bool IsSymbolOfAnotherRow(const QString& symbol, int row) const { return editor_.FindSymbolRow(symbol, row) >= 0; }

protected:
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void buildMenu();
    void applyRights();
    void restoreColumns();
    void saveColumns();
    void showRow(int row);
    void paintRow(int row);
    void currentCellMoved(int row, int column, int previousRow, int previousColumn);
    int applySymbolFilter(const QString& text);  // the rows shown; -1 for an unfinished "[" pattern
    void cellChanged(QTableWidgetItem* item);
    void setStatus(const QString& text);
    void pasteCell();
    void pickType(int row);
    QString symbolHeading() const;
    QString lookupUrl(const QString& address) const;
    void refreshMenu();
    bool windowKey(QKeyEvent* event);

    securities::SecuritiesEditor editor_;
    QString lastImported_;  // the file last imported: the next import's dialog starts in its folder
    QTableWidget* flexUserSec_ = nullptr;
    QLineEdit* txtShowSymbols_ = nullptr;
    QCheckBox* chkSymbolList_ = nullptr;
    QPushButton* cmdListBox_[7] = {};
    QStatusBar* sbrStatusBar_ = nullptr;
    QMenu* mnuPopup_ = nullptr;
    QAction* mnuAdd_ = nullptr;
    QAction* mnuPaste_ = nullptr;
    QAction* mnuDelete_ = nullptr;
    QAction* mnuImport_ = nullptr;
    QAction* mnuShowOnly_[3] = {};
    QAction* mnuCopy_ = nullptr;
    QAction* mnuCalendar_ = nullptr;
    QList<QAction*> rowCommands_;  // enabled only while the grid has data rows
    QList<QAction*> mnuSortItems_, mnuHideItems_;  // by key 1 to 16
    output::FindState findState_;
    QStringList symbols_;  // the symbol list, read at load
    bool ready_ = false;  // changes are written only while this is on
    int showOnly_ = 0;
    int highlightRow_ = -1;
    int sortKey_ = 1;  // the Symbol column sorts the list at first display, unless a saved sort says otherwise
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};
