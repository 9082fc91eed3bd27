#pragma once
// The pick lists: the account list (frmActList), the payee list (frmPayList) and the qualifier-table list
// (frmSelQualTable, QualifierDialogs.h), each a grid of rows to pick one from with the buttons cmdListBox(1) O&K,
// (2) Cancel, (3) &Help, (4) &Menu and their own (5), (6). The choice goes back through the OK button's tag: "1"
// OK, "True" Cancel, "-1" Qualifier / Use Set #, "-2" Symbol, "-3" Refresh or a View change. Column widths (twips),
// hidden columns and sorts are kept in QXWIN.INI: the account list in the section named by its caption, the payee
// list always in "Select Payee/Payor".
//
// What the lists share: the Sort and Hide menus (a column is hidden by its mark, or in the lists that hide by width
// when it is 100 twips wide or less), the re-sort that keeps the selected row, the saved sort applied when the window
// is first shown, Find and Find Next, Print List and Print Screen, and the keys: Esc cancels, F1 help, F3 Find
// Next, F5 Refresh, the context-menu key or a right click opens the menu, a cell too narrow for its text shows it as
// a tip, Home and End in the grid go to the first and last shown row, and a letter typed while a button has the
// focus presses the shown button of that access key.
#include <QDialog>
#include <array>
#include <vector>

#include "output/GridFind.h"
#include "pickers/AccountLookup.h"
#include "pickers/PayeeLookup.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;

namespace pickers {

class PickListWindow : public QDialog {
    Q_OBJECT
public:
    // Number: whole numbers, sorted with the numeric codes; Amount and Date sort by value under the generic codes.
    enum class Kind { Text, Number, Amount, Date };
    struct Column {
        QString heading;
        int defaultWidth;  // twips
        bool hiddenByDefault;
        Kind kind;
        QString menuCaption;  // the Sort and Hide items ("" the heading)
    };
    PickListWindow(const QString& objectName, const QString& gridName, const std::vector<Column>& columns,
                   QWidget* parent);
    QTableWidget* grid() const { return grid_; }
    QString tag() const;
    // The number in the "No" column of the selected row (0 none).
    long chosenNumber() const;
    void selectRow(long row);  // 1-based data row
    // The sort of a Sort item or a header click: ascending, or descending when it was ascending; the others none.
    void sortByColumn(int column);
    // Sorts the rows by the columns' sort codes, keeping the selected row selected and in view.
    void resort();
    void resortRows();
    void toggleHidden(int column);
    bool isHidden(int column) const;
    int sortCode(int column) const { return sorts_[size_t(column)]; }
    void setSortCode(int column, int code) { sorts_[size_t(column)] = code; }
    void openMenu();  // at the Menu button's lower right corner
    void findInList(bool next);
    int printList();  // the pages printed
    // The scroll tip for a scroll-bar position: the text, in the sorted column (column 0 when none is sorted), of
    // the first shown row at or after that position; "" past the rows.
    QString scrollTip(int position) const;

    std::array<QPushButton*, 7> cmdListBox{};
    QMenu* mnuPopup = nullptr;
    QMenu* mnuSort = nullptr;
    QMenu* mnuHide = nullptr;

protected:
    virtual QString helpTopic() const = 0;
    // A key with Ctrl held that the list handles itself (true: taken).
    virtual bool ctrlKey(int key, bool keypad);
    // Whether a letter typed in the list presses the button whose caption marks it (the lists of names search for
    // the letter instead; a letter typed on a button presses its button in every list).
    virtual bool lettersInListPressButtons() const { return false; }
    void addSortAndHideMenus();
    void addFindItems(bool withRefresh);
    void addPrintItems();
    void loadColumnSettings(const QString& section, bool hiddenKeys);
    void saveColumnSettings(const QString& section, bool hiddenKeys);
    // Aligns the numbers right, then widens every shown column that is narrower than its caption or its widest text
    // (after the rows are filled); the last shown column takes the room the window has beyond the columns.
    void fitColumnsToTexts();
    // "Click headers to sort columns." on the headings while the grid has rows, no tip without.
    void updateHeaderTip();
    void resetColumns();
    void finish(const QString& tag);
    // Errors while the rows are filled or sorted show the Abort/Retry/Ignore box, "Loading" or "Sorting" and the
    // caption on its second line.
    QString stepContext(const char* what) const;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The value a row has for sorting and holding order: numbers and dates as numbers, "" and others 0.
    double cellValue(int row, int column) const;
    void markMenuChecks();
    std::vector<Column> columns_;
    std::vector<int> widths_;   // twips, also of hidden columns
    std::vector<int> sorts_;    // 0 none, 1 ascending, 2 descending, 3 numeric ascending, 4 numeric descending, ...
    std::vector<QAction*> sortItems_, hideItems_;
    QTableWidget* grid_ = nullptr;
    // Columns hidden by their mark (the account list): a hidden column wider than 100 twips shows again at its width.
    bool hidesByMark_ = false;
    bool cuesInstalled_ = false;
    bool sortOnShow_ = false;   // a saved sort: the rows are sorted when the window is first shown
    bool findable_ = false;
    bool refreshable_ = false;
};

class AccountListWindow : public PickListWindow {
    Q_OBJECT
public:
    explicit AccountListWindow(QWidget* parent = nullptr);
    // Fills the rows, shows the window modally and sets request.result.
    void run(AccountListRequest& request);
    // The rows filled as run() fills them, without showing the window (run() calls it).
    void fill(AccountListRequest& request);
    bool includeSold() const;
    void setIncludeSold(bool on);
    void setView(int view);  // checks the View item; a change closes with -3
    QAction* mnuIncludeSold = nullptr;
    std::array<QAction*, 4> mnuView{};
    QAction* mnuUseQualifier = nullptr;
    QAction* mnuExporttoExcel = nullptr;
    QLabel* lblSymbol = nullptr;  // hidden: the symbol filter the driver set
    // Row filters, at most one at a time: a class 1..5 (0 all classes), a class group 1..3, a format group 1..10.
    void showOnlyClass(int accountClass);
    void showOnlyClassGroup(int group);
    void showOnlyFormatGroup(int group);
    // The symbol filter: whether some row that passes the sold rule has a symbol matching the pattern list, and
    // the rows shown by it (every row passing the sold and View rules when none matched).
    bool anySymbolMatch(const QString& symbol) const;
    void applySymbolFilter(const QString& symbol, bool anyMatch);
    // Holding order 1 Date Acq ascending, 2 descending, 3 Avg Cost descending, 4 ascending, 5 Qty ascending (0
    // nothing): the rows sorted by it; a start row that is hidden gives way to the first shown row.
    void applyHoldingOrder(int order, long& startRow);

protected:
    QString helpTopic() const override { return QStringLiteral("Select Account List"); }
    bool ctrlKey(int key, bool keypad) override;

private:
    void applyRowFilters();
    QString section_;
    int classFilter_ = 0;
    int classGroupFilter_ = 0;
    int formatGroupFilter_ = 0;
};

class PayeeListWindow : public PickListWindow {
    Q_OBJECT
public:
    explicit PayeeListWindow(QWidget* parent = nullptr);
    void run(PayeeListRequest& request);
    // 0 all types, else rows of that type label or "Payee/Payor".
    void showOnlyType(int type);

protected:
    QString helpTopic() const override { return QStringLiteral("Select Payee/Payor List"); }
    bool ctrlKey(int key, bool keypad) override;
};

// Installs the windows behind SetAccountListWindow and SetPayeeListWindow, and the set range box.
void InstallPickListWindows();

}  // namespace pickers
