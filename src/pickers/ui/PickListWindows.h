#pragma once
// The account list (frmActList) and the payee list (frmPayList): a grid of rows to pick one from, with the
// buttons cmdListBox(1) O&K, (2) Cancel, (3) &Help, (4) &Menu and, for accounts, (5) &Qualifier..., (6) S&ymbol...,
// for payees (5) &Use Set #.... The choice goes back through the OK button's tag: "1" OK, "True" Cancel, "-1"
// Qualifier / Use Set #, "-2" Symbol, "-3" Refresh or a View change. Column widths (twips), hidden columns and
// sorts are kept in QXWIN.INI: the account list in the section named by its caption, the payee list always in
// "Select Payee/Payor".
#include <QDialog>
#include <array>
#include <vector>

#include "pickers/AccountLookup.h"
#include "pickers/PayeeLookup.h"

class QAction;
class QMenu;
class QPushButton;
class QTableWidget;

namespace pickers {

class PickListWindow : public QDialog {
    Q_OBJECT
public:
    struct Column {
        QString heading;
        int defaultWidth;  // twips
        bool hiddenByDefault;
        bool numeric;
    };
    PickListWindow(const QString& objectName, const std::vector<Column>& columns, QWidget* parent);
    QTableWidget* grid() const { return grid_; }
    QString tag() const;
    // The number in the "No" column of the selected row (0 none).
    long chosenNumber() const;
    void selectRow(long row);  // 1-based data row
    void sortByColumn(int column);
    void toggleHidden(int column);

    std::array<QPushButton*, 7> cmdListBox{};
    QMenu* mnuPopup = nullptr;

protected:
    void loadColumnSettings(const QString& section, bool hiddenKeys);
    void saveColumnSettings(const QString& section, bool hiddenKeys);
    void finish(const QString& tag);
    void keyPressEvent(QKeyEvent* event) override;
    std::vector<Column> columns_;
    std::vector<int> widths_;   // twips, also of hidden columns
    std::vector<int> sorts_;    // 0 none, 1 ascending, 2 descending, 3 numeric ascending, 4 numeric descending
    QTableWidget* grid_ = nullptr;
};

class AccountListWindow : public PickListWindow {
    Q_OBJECT
public:
    explicit AccountListWindow(QWidget* parent = nullptr);
    // Fills the rows, shows the window modally and sets request.result.
    void run(AccountListRequest& request);
    bool includeSold() const;
    void setIncludeSold(bool on);
    void setView(int view);  // checks the View item; a change closes with -3
    QAction* mnuIncludeSold = nullptr;
    std::array<QAction*, 4> mnuView{};
    QAction* mnuUseQualifier = nullptr;
    // Row filters, at most one at a time: a class 1..5 (0 all classes), a class group 1..3, a format group 1..10.
    void showOnlyClass(int accountClass);
    void showOnlyClassGroup(int group);
    void showOnlyFormatGroup(int group);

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
};

// Installs the windows behind SetAccountListWindow and SetPayeeListWindow, and the set range box.
void InstallPickListWindows();

}  // namespace pickers
