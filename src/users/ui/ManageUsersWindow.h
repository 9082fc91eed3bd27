#pragma once
// Manage User Profiles (frmManageUser): the list of users, with New, Edit, Edit All, Delete (never ADMIN), Remove
// All and Update to a newer permission template; and the Copy Permissions dialog (frmCopyPermissions) that picks the
// user whose rights the editor copies. Opening the window installs the profiles when there are none.
#include <QDialog>
#include <array>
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

    // Tests: runs on the editor before it is shown modally (instead of a person at the keyboard).
    static void SetEditorHook(std::function<void(class UserEditorWindow&)> hook);

private:
    void currentRowChanged();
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
};
