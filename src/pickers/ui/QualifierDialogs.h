#pragma once
// The Account Qualifier dialog (frmAcctQual, the selection dialog's command 7), the Add Qualifier dialog
// (frmAddQual), the Select Qualifier Table window (frmSelQualTable), the Edit Qualifier Table window
// (frmEditQualTable) and Enter Symbol (frmEnterSym). Their logic is in pickers/QualifierEntry.h,
// QualifierTables.h and SymbolList.h.
#include <QComboBox>
#include <QDialog>
#include <array>
#include <functional>
#include <vector>

#include "pickers/QualifierEntry.h"
#include "pickers/ui/PickListWindows.h"
#include "pickers/ui/PickerKeys.h"

class QAction;
class QCheckBox;
class QMenu;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTableWidget;

namespace output {
struct FindState;
}
namespace platform {
class ReportGrid;
}

namespace pickers {

// A combo box whose drop-down runs an action instead of its list (the table box).
class ActionComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    std::function<void()> onPopup;
    void showPopup() override {
        if (onPopup) onPopup();
        else QComboBox::showPopup();
    }
};

class AccountQualifierDialog : public PickerDialog {
    Q_OBJECT
public:
    explicit AccountQualifierDialog(QWidget* parent = nullptr);
    void setTableMode(bool on);
    void ok();
    void clear();
    void chooseTable();
    void accountList();
    void editTables();
    QString tag() const;

    std::array<QRadioButton*, 3> optAcctQual{};  // 1 qualifier, 2 table
    QComboBox* cboQualifier = nullptr;           // cboAcctQual(1)
    ActionComboBox* cboTable = nullptr;          // cboAcctQual(2)
    QCheckBox* chkAcctQual = nullptr;
    std::array<QPushButton*, 6> cmdAcctQual{};   // 0 OK, 1 Cancel, 2 Help, 3 Clear, 4 Account List, 5 Edit
    QString pendingTableQualifiers;

protected:
    bool letterKey(int letter, QWidget* control) override;
    void helpKey() override;
    void acceptKey() override { ok(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class AddQualifierDialog : public PickerDialog {
    Q_OBJECT
public:
    explicit AddQualifierDialog(QWidget* parent = nullptr);
    QComboBox* cboAcctQual = nullptr;
    QCheckBox* chkAcctQual = nullptr;
    std::array<QPushButton*, 5> cmdAcctQual{};  // 0 OK, 1 Cancel, 2 Help, 3 Clear, 4 Account List
    QString tag() const;
    // The box's text as it is applied: leading blanks and every leading "/" dropped, cased as account names.
    QString entry() const;

protected:
    bool letterKey(int letter, QWidget* control) override;
    void helpKey() override;
    void acceptKey() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class SelectQualifierTableWindow : public PickListWindow {
    Q_OBJECT
public:
    explicit SelectQualifierTableWindow(QWidget* parent = nullptr);
    void loadTableList();
    void ok();
    void editTables();
    // Placement, widths and sorts into "Select Qualifier Table".
    void saveSettings();
    QTableWidget* flexTableList = nullptr;
    QString baseName;
    QString path;

protected:
    QString helpTopic() const override { return QStringLiteral("Select Qualifier Table"); }
    bool ctrlKey(int key, bool keypad) override;
    // A short list of tables: a letter typed in it presses its button (E Edit, M Menu, K OK, H Help).
    bool lettersInListPressButtons() const override { return true; }
};

class EditQualifierTableWindow : public QDialog {
    Q_OBJECT
public:
    explicit EditQualifierTableWindow(QWidget* parent = nullptr);
    void showTables();
    void command(int index);
    // The all-tables view (a click on "&Qualifiers in Table:"): every table's column and every row shown.
    void setAllTablesView(bool on);
    bool allTablesView() const { return allTablesView_; }
    void findQualifier(bool next);
    void replaceQualifiers();
    // The print items; each answers the pages printed.
    int printTables();
    int printCurrentTable();
    int printAllTables();
    QualifierTableEditor editor;
    QTableWidget* grdTables = nullptr;
    QTableWidget* grdQualifiers = nullptr;  // one column a table, its name in the header
    QLabel* lblQualifiers = nullptr;
    QLabel* lblTables = nullptr;  // both labels are bold while their grid has the focus
    std::array<QPushButton*, 17> cmdEditQualTable{};
    QMenu* mnuTables = nullptr;
    QMenu* mnuQualifiers = nullptr;
    QMenu* mnuPrint = nullptr;
    QAction* mnuFindNext = nullptr;
    QAction* mnuPrintTables = nullptr;
    QAction* mnuPrintCurrent = nullptr;
    QAction* mnuPrintAll = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString askTableName(const QString& prompt, const QString& title);
    void updateButtons();
    void startSearchAtCurrentCell(const platform::ReportGrid& grid, output::FindState& state);
    void moveToGridCell(const platform::ReportGrid& grid);
    void pasteIntoQualifier();
    std::array<std::vector<QAction*>, 17> commandItems_;  // the menu items of each command
    QString baseName_;
    bool filling_ = false;
    bool allTablesView_ = false;
};

class EnterSymbolDialog : public PickerDialog {
    Q_OBJECT
public:
    explicit EnterSymbolDialog(QWidget* parent = nullptr);
    void loadList();
    // "&List": the focus into the box, and its drop-down opened, or closed when it is open (as Shift+F4 does).
    void toggleList();
    QComboBox* cboSym = nullptr;
    QScrollBar* vsbSym = nullptr;
    std::array<QPushButton*, 4> cmdSym{};  // 0 List, 1 OK, 2 Cancel, 3 Help
    QString tag() const;

protected:
    bool letterKey(int letter, QWidget* control) override;
    void helpKey() override;
    void acceptKey() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool loaded_ = false;
};

// The dialogs as the program opens them.
void RunAccountQualifierDialog();
void ShowAddQualifierDialog(QString& qualifier);
void SelectQualifierTable(QString& name, QString& qualifiers);
void ShowEditQualifierTable();
bool EnterSymbol(QString& symbol);
// Installs the qualifier dialog and Enter Symbol behind the hooks of the look-up.
void InstallQualifierDialogs();

}  // namespace pickers
