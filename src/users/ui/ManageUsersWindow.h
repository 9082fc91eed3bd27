#pragma once
// Manage User Profiles (frmManageUser): the list of users, with New, Edit, Edit All, Delete (never ADMIN), Remove
// All and Update to a newer permission template; and the Copy Permissions dialog (frmCopyPermissions) that picks the
// user whose rights the editor copies. Opening the window installs the profiles when there are none.
#include <QDialog>
#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QPushButton;
class QTableWidget;

class ManageUsersWindow : public QDialog {
    Q_OBJECT
public:
    explicit ManageUsersWindow(QWidget* parent = nullptr);
    // Shows the window modally (File | Manage User Profiles...).
    static void ShowWindow();

    QTableWidget* flexManageUser = nullptr;
    std::array<QPushButton*, 10> cmdManageUser{};  // 1 New, 2 Edit, 3 Delete, 4 Print, 5 Close, 6 Help, 7 Remove
                                                   // All, 8 Update, 9 Edit All
    QCheckBox* chkManageEntAccess = nullptr;       // hidden: mirrors the entity access switch

    void FillUserList();
    // The first columns of the listed users, in list order.
    std::vector<int> listedUsers() const;
    void NewUser();
    void EditUser(bool allUsers);
    void DeleteUser();
    void RemoveAll();
    void Update();
    void SelectRow(int row);
    // Sorts the list by the columns' sort orders and makes the row with the name (the current one when empty)
    // current.
    void SortAndReselect(QString name);
    // "&Name", "&Description", "Di&sabled" of the Sort menu (columns 1 to 3): descending after ascending.
    void SortBy(int column);
    int sortOrder(int column) const { return sorts_[column]; }
    // "Print User &List..." and "Print User List with &Permissions...": the pages printed.
    int PrintUserList();
    int PrintWithPermissions();

    // Tests: runs on the editor before it is shown modally (instead of a person at the keyboard).
    static void SetEditorHook(std::function<void(class UserEditorWindow&)> hook);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void currentRowChanged();
    void saveListSettings();
    std::array<int, 4> sorts_{};  // 0 none, 1 ascending, 2 descending (columns 1 to 3)
    bool needsSort_ = false;
    class QMenu* popup_ = nullptr;
    class QMenu* printMenu_ = nullptr;
    class QAction* deleteItem_ = nullptr;  // the pop-up's "&Delete User...", disabled with its button
    int openEditor(const QString& caption, int current, bool markChanged = false);
};

class CopyPermissionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit CopyPermissionsDialog(QWidget* parent = nullptr);
    // The first column of the chosen source user, 0 after Cancel.
    static int Choose(QWidget* parent);
    static void SetChooseHook(std::function<int()> hook);  // tests: answers in place of the dialog
    QTableWidget* flexCopyPermissions = nullptr;
    int result_ = 0;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
