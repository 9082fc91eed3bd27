#pragma once
// The Account Qualifier dialog (frmAcctQual, the selection dialog's command 7), the Add Qualifier dialog
// (frmAddQual), the Select Qualifier Table window (frmSelQualTable), the Edit Qualifier Table window
// (frmEditQualTable) and Enter Symbol (frmEnterSym). Their logic is in pickers/QualifierEntry.h,
// QualifierTables.h and SymbolList.h.
#include <QComboBox>
#include <QDialog>
#include <array>
#include <functional>

#include "pickers/QualifierEntry.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTableWidget;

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

class AccountQualifierDialog : public QDialog {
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
};

class AddQualifierDialog : public QDialog {
    Q_OBJECT
public:
    explicit AddQualifierDialog(QWidget* parent = nullptr);
    QComboBox* cboAcctQual = nullptr;
    QCheckBox* chkAcctQual = nullptr;
    std::array<QPushButton*, 5> cmdAcctQual{};  // 0 OK, 1 Cancel, 2 Help, 3 Clear, 4 Account List
    QString tag() const;
};

class SelectQualifierTableWindow : public QDialog {
    Q_OBJECT
public:
    explicit SelectQualifierTableWindow(QWidget* parent = nullptr);
    void loadTableList();
    void ok();
    QTableWidget* flexTableList = nullptr;
    std::array<QPushButton*, 6> cmdListBox{};  // 1 OK, 2 Cancel, 3 Help, 4 Menu, 5 Edit
    QString baseName;
    QString path;
};

class EditQualifierTableWindow : public QDialog {
    Q_OBJECT
public:
    explicit EditQualifierTableWindow(QWidget* parent = nullptr);
    void showTables();
    void command(int index);
    QualifierTableEditor editor;
    QTableWidget* grdTables = nullptr;
    QTableWidget* grdQualifiers = nullptr;
    std::array<QPushButton*, 17> cmdEditQualTable{};

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString askTableName(const QString& prompt, const QString& title);
    bool filling_ = false;
};

class EnterSymbolDialog : public QDialog {
    Q_OBJECT
public:
    explicit EnterSymbolDialog(QWidget* parent = nullptr);
    void loadList();
    QComboBox* cboSym = nullptr;
    QScrollBar* vsbSym = nullptr;
    std::array<QPushButton*, 4> cmdSym{};  // 0 List, 1 OK, 2 Cancel, 3 Help
    QString tag() const;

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
