#pragma once
// The user editor (frmEditUser): one user's name, password, description, disabled flag and rights, or the rights
// of all users side by side. It edits the profile store itself: OK saves it, Cancel without saving forgets every
// change since the last save (the store is read again from the file).
#include <QDialog>
#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace users {
class ProfileGrid;
}

class UserEditorWindow : public QDialog {
    Q_OBJECT
public:
    // caption: "New User", "Edit User" or "Edit All Users". users: the first columns of the management list's rows
    // in list order (Prev and Next move through them); current: the index of the user shown (-1 for a new user).
    UserEditorWindow(const QString& caption, std::vector<int> users, int current, QWidget* parent = nullptr);

    std::array<QLineEdit*, 4> txtEditUser{};      // 1 name, 2 password, 3 its repetition
    std::array<QLabel*, 5> lblEditUser{};
    QComboBox* cboDescription = nullptr;
    QCheckBox* chkDisabled = nullptr;
    QGroupBox* fraPermissions = nullptr;
    QTableWidget* flexPermissions = nullptr;
    std::array<QPushButton*, 10> cmdEditUser{};   // 1 Copy, 2 Print, 3 OK, 4 Cancel, 5 Help, 6 Prev, 7 Next, 8 All, 9 Single

    int editColumn() const { return editColumn_; }
    bool changed() const { return changed_; }
    // Marks the editor as changed (after an update of the profiles, so that leaving asks to save).
    void setChanged() { changed_ = true; }
    // The checks before saving; the first failing one shows its message(s).
    bool ValidateUser();
    // Writes the enabled fields into the store and saves the file.
    void StoreUser();
    void OK();
    void Cancel();
    void ShowAllUsers();
    void ShowSingleUser();
    void Step(int delta);
    void CopyPermissions();
    // Toggles the box at the store's row and column as a click does (refused for ADMIN and cells without a box).
    bool ToggleBox(int row, int column);
    // Prints the editing user's rights (every user's in the all-users view); the pages printed.
    int Print();
    // The outline opens and closes by whole levels: showing it to level L leaves every node below level L open and
    // every other node closed (level 0: the root alone; 1: what the root holds; 2: what the sections hold too; 3:
    // what the groups hold too). Expand All shows every row, Collapse All shows level 1.
    void ExpandAll();
    void CollapseAll();
    void ShowOutline(int level);
    // "Expand (&+)" and the plus keys show the level below the row's own (from the root, level 1; from a function
    // row, every function) and bring the row's last child into view. "Collapse(&-)" and the minus keys show the
    // row's own level (the root: level 0); on a function row, the level of the node that holds it, or 2 when the
    // root holds it directly.
    void ExpandNode(int row);
    void CollapseNode(int row);
    // A double click on the name: a closed node opens as by Expand, any other row closes as by Collapse.
    void ToggleNode(int row);
    bool rowShown(int row) const;
    void scrollRowIntoView(int row);  // a store row
    void fitColumns();
    // The table item of a store cell.
    QTableWidgetItem* cellItem(int row, int column) const;
    bool allUsersView() const { return allUsers_; }
    // The rules drawn round a store cell in the all-users view, as widths in pixels (0 none): a rule under the
    // disabled row, one above every node row, a heavy one after every All column, none between one user's columns in
    // rows 1 to 3, and the thin grid elsewhere.
    struct CellRules {
        int top = 0, bottom = 1, right = 1;
    };
    static CellRules AllUsersCellRules(const users::ProfileGrid& grid, int row, int column);

    // Up, Down and Enter in the text boxes and the description move between the boxes (true: the key was taken).
    bool MoveByKey(QObject* watched, QKeyEvent* key);
    // Scrolls the columns so that the editing user's All column is in view.
    void ScrollAllColumnIntoView();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showUser(int firstColumn);
    void refreshGrid();
    void applyView();
    void itemChanged(QTableWidgetItem* item);
    // The current cell moved: the function name and column heading of the new cell turn bold, those of the old one
    // plain, and a cell in another user's block makes that user the editing user.
    void currentCellMoved(int row, int column, int oldRow, int oldColumn);
    bool isAdminEdit() const;
    void installCues();
    // The label (or frame) that shows bold while the box (or grid) has the focus.
    QWidget* cueOf(QObject* control) const;
    QString textOnEntry_;  // the focused text box's or description's text when it got the focus, for Esc
    std::vector<int> collapsed_;  // node rows whose range is hidden
    class QMenu* popup_ = nullptr;
    class QAction* copyItem_ = nullptr;  // the pop-up's "Copy Permissions...", enabled with its button
    std::vector<int> users_;
    int current_ = -1;
    int editColumn_ = 0;
    bool allUsers_ = false;
    bool infoRowsHidden_ = false;  // rows 1 to 3 hidden in the all-users view too, after a print, until a user is shown
    bool changed_ = false;
    bool filling_ = false;
    bool newUser_ = false;
};
