/*
 * Lists the users of the profile store and runs the commands on them, with a second dialog for
 * picking the user whose permissions are copied. The table is only a copy of the store: column 0
 * of each row carries the user's first store column, and that number, not the row, identifies the
 * user. New, edit, delete and update therefore change the store, refill the table in store order,
 * select a row and sort again, finding the user by name. Editing goes through openEditor, where a
 * hook can stand in for the modal run. ShowWindow drops the store once the window has closed.
 */
#include "users/ui/ManageUsersWindow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <functional>

#include "app/CommonArea.h"
#include "app/Help.h"
#include "app/MainSettingsFile.h"
#include "app/MessageBoxes.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"
#include "app/ui/HelpKey.h"
#include "app/ui/ScrollTips.h"
#include "platform/ProfileStrings.h"
#include "platform/UiService.h"
#include "users/LoginUserTable.h"
#include "users/PermissionTemplate.h"
#include "users/UserProfileEditing.h"
#include "users/UserProfiles.h"
#include "users/ui/ProfilePrinting.h"
#include "users/ui/UserEditorWindow.h"

using namespace users;

namespace {
// Also the section name of the saved settings and the help topic: with another text the stored
// widths, sort orders and placement would no longer be found.
const QString kCaption = QStringLiteral("Manage User Profiles");
const QString kCrLf = QStringLiteral("\r\n");

// The hook is a static inside a function, so it exists from the first call on, whatever the order
// in which other static objects are set up. The reference lets SetEditorHook and openEditor share
// the same one.
std::function<void(UserEditorWindow&)>& editorHook() {
    static std::function<void(UserEditorWindow&)> hook;
    return hook;
}
// The same arrangement for the dialog that picks a source user; while it is set, Choose opens no
// window.
std::function<int()>& chooseHook() {
    static std::function<int()> hook;
    return hook;
}

// The list's rows: name, description, disabled box; the row's data is the user's first column.
void fillTable(QTableWidget* table) {
    const ProfileGrid& g = ProfileStore();
    // Dropping the rows also drops the current row, so callers have to select one again
    // afterwards.
    table->setRowCount(0);
    table->setColumnCount(4);
    table->setHorizontalHeaderLabels({QString(), QStringLiteral("User Name"), QStringLiteral("Description"),
                                      QStringLiteral("Disabled")});
    // Each user takes a block of kBlockWidth columns in the store, with the name in row 1, the
    // description in row 2 and the disabled mark in row 3. The block's first column is what the
    // table row remembers.
    for (int c = kFirstUserColumn; c < g.cols(); c += kBlockWidth) {
        const int row = table->rowCount();
        table->insertRow(row);
        auto* first = new QTableWidgetItem;
        first->setData(Qt::UserRole, c);
        table->setItem(row, 0, first);
        table->setItem(row, 1, new QTableWidgetItem(g.text(1, c)));
        table->setItem(row, 2, new QTableWidgetItem(g.text(2, c)));
        auto* disabled = new QTableWidgetItem;
        // The flag for user checking is left out: the box shows the state, and a click cannot
        // change it.
        disabled->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        disabled->setCheckState(g.check(3, c) == Checked ? Qt::Checked : Qt::Unchecked);
        table->setItem(row, 3, disabled);
    }
}
// A cell whose text its column cuts off shows the whole text as its tip; elsewhere the list's own tip, which tells a
// new user what the list is for rather than showing nothing.
bool ShowCutOffTip(QTableWidget* table, QEvent* event) {
    if (event->type() != QEvent::ToolTip) return false;
    auto* help = static_cast<QHelpEvent*>(event);
    // The event comes from the viewport, so its position is already in the coordinates indexAt
    // expects.
    const QModelIndex index = table->indexAt(help->pos());
    // False lets the event go on to the table, which then shows its own tip.
    if (!index.isValid()) return false;
    const QString text = index.data().toString();
    // In a column of 120 pixels a text 130 pixels wide gets the tip, and one of 120 does not.
    if (table->fontMetrics().horizontalAdvance(text) <= table->columnWidth(index.column())) return false;
    QToolTip::showText(help->globalPos(), text, table->viewport());
    return true;
}
}  // namespace

// The buttons and the pop-up items are made before the list is filled, because filling it ends in
// currentRowChanged, which switches the Delete button and its menu item. Saved sort orders are
// only read here; the sorting itself waits for showEvent.
ManageUsersWindow::ManageUsersWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmManageUser"));
    setWindowTitle(kCaption);
    resize(640, 420);
    auto* outer = new QVBoxLayout(this);
    auto* layout = new QHBoxLayout;
    outer->addLayout(layout, 1);
    flexManageUser = new QTableWidget(this);
    flexManageUser->setObjectName(QStringLiteral("flexManageUser"));
    flexManageUser->setToolTip(QStringLiteral("Select User to Edit"));
    flexManageUser->setEditTriggers(QAbstractItemView::NoEditTriggers);
    flexManageUser->setSelectionBehavior(QAbstractItemView::SelectRows);
    flexManageUser->setSelectionMode(QAbstractItemView::SingleSelection);
    flexManageUser->verticalHeader()->hide();
    flexManageUser->horizontalHeader()->setToolTip(QStringLiteral("Click headers to sort columns."));
    // The table receives the keys and its viewport the tool tip events, so the filter has to sit
    // on both.
    flexManageUser->installEventFilter(this);
    flexManageUser->viewport()->installEventFilter(this);
    layout->addWidget(flexManageUser, 1);
    auto* buttons = new QVBoxLayout;
    struct Button {
        // The fixed number by which the rest of the class finds the button. The order of the table
        // below is only the order on screen, which is why 9 can stand between 2 and 3.
        int index;
        const char* caption;
        const char* tip;
    };
    static const Button kButtons[] = {
        {1, "&New User...", "Add New User and Set Profile"},
        {2, "&Edit User...", "Edit Selected User's Profile"},
        {9, "Edit &All Users...", "Edit All Users Profiles"},
        {3, "&Delete User...", "Delete Selected User"},
        {7, "&Remove All...", "Remove the capability to manage user profiles"},
        {8, "Upda&te...", "Update to New Permissions to Manage User Profiles"},
        {4, "&Print...", "Print List of Current Users With Their Names, Description and Disabled Indication"},
        {5, "&Close", "Exit Window"},
        {6, "&Help", "Get Help on Managing User Profiles"},
    };
    // The commands on a user stand beside the list; Print, Close and Help form a row at the bottom right.
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    for (const Button& b : kButtons) {
        auto* button = new QPushButton(QString::fromLatin1(b.caption), this);
        button->setObjectName(QStringLiteral("cmdManageUser_%1").arg(b.index));
        button->setToolTip(QString::fromLatin1(b.tip));
        button->setAutoDefault(false);
        (b.index == 4 || b.index == 5 || b.index == 6 ? static_cast<QBoxLayout*>(bottom) : buttons)->addWidget(button);
        cmdManageUser[b.index] = button;
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    outer->addLayout(bottom);
    // Enter edits the selected user, and as the buttons have auto default off, moving the focus
    // does not change that.
    cmdManageUser[2]->setDefault(true);
    printMenu_ = new QMenu(QStringLiteral("&Print..."), this);
    QAction* printList = printMenu_->addAction(QStringLiteral("Print User &List..."));
    printList->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    printMenu_->setDefaultAction(printList);
    QAction* printAll = printMenu_->addAction(QStringLiteral("Print User List with &Permissions..."));
    connect(printList, &QAction::triggered, this, [this] { PrintUserList(); });
    connect(printAll, &QAction::triggered, this, [this] { PrintWithPermissions(); });
    connect(cmdManageUser[4], &QPushButton::clicked, this, [this] {
        printMenu_->popup(cmdManageUser[4]->mapToGlobal(QPoint(cmdManageUser[4]->width(), cmdManageUser[4]->height())));
    });
    popup_ = new QMenu(this);
    // The pop-up items show the keys the window answers (its key handler runs them, the menu only shows them).
    auto popupItem = [this](const QString& caption, const char* keys) {
        QAction* item = popup_->addAction(caption);
        item->setShortcut(QKeySequence(QString::fromLatin1(keys)));
        item->setShortcutVisibleInContextMenu(true);
        return item;
    };
    connect(popupItem(QStringLiteral("&New User..."), "Ctrl+N"), &QAction::triggered, this, &ManageUsersWindow::NewUser);
    connect(popupItem(QStringLiteral("&Edit User..."), "Ctrl+E"), &QAction::triggered, this, [this] { EditUser(false); });
    deleteItem_ = popupItem(QStringLiteral("&Delete User..."), "Ctrl+D");
    connect(deleteItem_, &QAction::triggered, this, &ManageUsersWindow::DeleteUser);
    QMenu* sort = popup_->addMenu(QStringLiteral("&Sort"));
    int column = 1;
    for (const char* caption : {"&Name", "&Description", "Di&sabled"}) {
        // Each action needs its own copy, since column has moved on by the time the action runs.
        const int c = column++;
        connect(sort->addAction(QString::fromLatin1(caption)), &QAction::triggered, this, [this, c] { SortBy(c); });
    }
    popup_->addMenu(printMenu_);
    connect(popupItem(QStringLiteral("Close"), "Ctrl+W"), &QAction::triggered, this, &QDialog::accept);
    flexManageUser->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(flexManageUser, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popup_->popup(flexManageUser->viewport()->mapToGlobal(at)); });
    connect(cmdManageUser[1], &QPushButton::clicked, this, &ManageUsersWindow::NewUser);
    connect(cmdManageUser[2], &QPushButton::clicked, this, [this] { EditUser(false); });
    connect(cmdManageUser[9], &QPushButton::clicked, this, [this] { EditUser(true); });
    connect(cmdManageUser[3], &QPushButton::clicked, this, &ManageUsersWindow::DeleteUser);
    connect(cmdManageUser[5], &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdManageUser[6], &QPushButton::clicked, this, [] { app::ShowHelp(kCaption); });
    connect(cmdManageUser[7], &QPushButton::clicked, this, &ManageUsersWindow::RemoveAll);
    connect(cmdManageUser[8], &QPushButton::clicked, this, &ManageUsersWindow::Update);
    // Keeps the Delete commands in step with the selected user, also when the selection moves by
    // mouse or arrow keys.
    connect(flexManageUser, &QTableWidget::currentCellChanged, this, [this] { currentRowChanged(); });
    connect(flexManageUser, &QTableWidget::cellDoubleClicked, this, [this] { EditUser(false); });
    // A click on a heading sorts by that column as the Sort menu does: descending after ascending.
    connect(flexManageUser->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Column 0 has no text to sort by; it only holds the store column.
        if (column >= 1 && column <= 3) SortBy(column);
    });
    app::InstallFocusCues(this);
    setMouseTracking(true);
    // The scroll tip names the row by the first sorted column, else by the name.
    app::InstallScrollTip(flexManageUser, [this](int row) {
        int column = 1;
        // Counting down lets the lowest sorted column win: with orders on 2 and 3 the tip comes
        // from column 2.
        for (int c = 3; c >= 1; --c)
            if (sorts_[c] != 0) column = c;
        const QTableWidgetItem* item = flexManageUser->item(row, column);
        return item ? item->text() : QString();
    });

    chkManageEntAccess = new QCheckBox(QStringLiteral("Manage Entity Access"), this);
    chkManageEntAccess->setObjectName(QStringLiteral("chkManageEntAccess"));
    chkManageEntAccess->hide();
    // The clicked signal does not fire for setChecked, so loading the state at the end of the
    // constructor does not write it back.
    connect(chkManageEntAccess, &QCheckBox::clicked, this,
            [](bool on) { access_family_settings::SetEntityAccessEnabled(on); });

    LoadFormSize(kCaption, this, false, true);
    FillUserList();
    // This is the first user in store order. A restored sort keeps that user current, wherever the
    // row ends up.
    SelectRow(0);
    // The list's column widths (twips; applied only when one is above 100) and sort orders as the last close left
    // them.
    QList<int> widths;
    for (int c = 1; c <= 3; ++c) {
        // The keys count from column 0 as 1, so the name's width is stored as "2ColWidth" and the
        // disabled box's order as "4ColSort".
        const QString key = QString::number(c + 1);
        // A missing or unreadable entry gives 0, which counts as not saved in the test for the
        // widths below.
        widths << app::settings::ReadSuiteIni(kCaption, key + QStringLiteral("ColWidth")).trimmed().toInt();
        const int order = app::settings::ReadSuiteIni(kCaption, key + QStringLiteral("ColSort")).trimmed().toInt();
        // An order outside 1 to 7 leaves the column unsorted.
        if (order >= 1 && order <= 7) {
            sorts_[c] = order;
            needsSort_ = true;
        }
    }
    static const int kDefaultWidths[] = {2500, 1800, 800};
    // One width above 100 is enough to take all three from the settings. Saved values of 3000,
    // 1500 and 900 twips give 200, 100 and 60 pixels; the defaults give 166, 120 and 53.
    const bool restore = *std::max_element(widths.begin(), widths.end()) > 100;
    flexManageUser->setColumnWidth(0, 200 / 15);
    for (int c = 1; c <= 3; ++c) flexManageUser->setColumnWidth(c, (restore ? widths[c - 1] : kDefaultWidths[c - 1]) / 15);
    // Update can be pressed only while the permission template is newer than the version in the
    // profiles.
    cmdManageUser[8]->setEnabled(TemplateIsNewer(PermissionTemplateVersion(), ProfileVersion(ProfileStore())));
    chkManageEntAccess->setChecked(access_family_settings::IsEntityAccessEnabled());
}

void ManageUsersWindow::ShowWindow() {
    ManageUsersWindow window;
    // Reported before exec, which blocks until the window closes.
    platform::ui().windowShown(window.windowTitle());
    window.exec();
    // Closing lets the store go with the editor: the next use reads qxu2.dat again.
    DiscardUserProfiles();
}

void ManageUsersWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The restored order is applied at the first showing only; a later one leaves the rows as they
    // are.
    if (needsSort_) {
        SortAndReselect(QString());
        needsSort_ = false;
    }
}

// Accepting and rejecting both end here, so the settings are saved whichever way the window is
// closed. The inner block ends the batch before the dialog itself finishes.
void ManageUsersWindow::done(int result) {
    {
        // The list's settings and the placement go into QXWIN.INI in one write of the file.
        platform::SettingsWriteBatch together;
        saveListSettings();
        SaveFormPlacement(kCaption, this);
    }
    QDialog::done(result);
}

// Writes the keys the constructor reads. Widths go back to twips: the default of 2500 shows as 166
// pixels and is stored as 2490, which again gives 166, so repeated openings do not shrink the
// column. The leading blank is trimmed when read.
void ManageUsersWindow::saveListSettings() {
    for (int c = 1; c <= 3; ++c) {
        const QString key = QString::number(c + 1);
        app::settings::WriteSuiteIni(kCaption, key + QStringLiteral("ColWidth"),
                                     QLatin1Char(' ') + QString::number(flexManageUser->columnWidth(c) * 15));
        app::settings::WriteSuiteIni(kCaption, key + QStringLiteral("ColSort"), QLatin1Char(' ') + QString::number(sorts_[c]));
    }
}

void ManageUsersWindow::keyPressEvent(QKeyEvent* event) {
    // Ctrl must be the only modifier; Ctrl+Shift+D, for one, is not taken.
    if (event->modifiers() == Qt::ControlModifier) {
        const std::pair<int, int> keys[] = {{Qt::Key_D, 3}, {Qt::Key_E, 2}, {Qt::Key_N, 1}, {Qt::Key_W, 5}};
        for (auto [key, button] : keys)
            if (event->key() == key) {
                // Going through the button keeps its rule: on ADMIN the Delete button is disabled,
                // so Ctrl+D does nothing, yet the key is still used up.
                if (cmdManageUser[button]->isEnabled()) cmdManageUser[button]->click();
                return;
            }
        if (event->key() == Qt::Key_P) {
            // Prints the plain list directly, where the Print button first opens its menu.
            PrintUserList();
            return;
        }
    }
    if (event->key() == Qt::Key_F1) {
        app::ShowHelp(kCaption);
        return;
    }
    QDialog::keyPressEvent(event);
}

// Returning true keeps the key from the table, where Home and End would only move within the row.
bool ManageUsersWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == flexManageUser && event->type() == QEvent::KeyPress) {
        // End and Home go to the last and the first user; Left and Right leave the list for "&New User...".
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_End: SelectRow(flexManageUser->rowCount() - 1); return true;
        case Qt::Key_Home: SelectRow(0); return true;
        case Qt::Key_Left:
        case Qt::Key_Right: cmdManageUser[1]->setFocus(); return true;
        default: break;
        }
    }
    if (watched == flexManageUser->viewport() && ShowCutOffTip(flexManageUser, event)) return true;
    return QDialog::eventFilter(watched, event);
}

// Only one column stays sorted. A first click on Name gives 1 (ascending), a second 2
// (descending), a third 1 again; a click on Description then clears Name and starts at 1. A
// restored 3 also counts as ascending and turns to 2.
void ManageUsersWindow::SortBy(int column) {
    const int order = sorts_[column];
    sorts_ = {};
    sorts_[column] = (order == 1 || order == 3) ? 2 : 1;
    SortAndReselect(QString());
}

// Sorts by the first column that has an order, then makes the user with the given name current; an
// empty name stands for the user selected now. The name is taken before sorting, because row
// numbers mean nothing afterwards. A name not found selects row 0, and a list of fewer than two
// rows is left alone.
void ManageUsersWindow::SortAndReselect(QString name) {
    if (flexManageUser->rowCount() < 2) return;
    const int row = flexManageUser->currentRow();
    if (name.isEmpty() && row >= 0) name = flexManageUser->item(row, 1)->text();
    for (int c = 1; c <= 3; ++c) {
        if (sorts_[c] == 0) continue;
        // Orders 2 and 4 run downwards, the other accepted ones upwards.
        const bool descending = sorts_[c] == 2 || sorts_[c] == 4;
        // Items are compared by their display value, and a check state is not part of that. A 1 or
        // 0 is therefore put into the cells for the sort, so ascending order puts the enabled
        // users first.
        if (c == 3) {
            // The disabled box sorts by its state.
            for (int r = 0; r < flexManageUser->rowCount(); ++r)
                flexManageUser->item(r, 3)->setData(Qt::DisplayRole,
                                                     flexManageUser->item(r, 3)->checkState() == Qt::Checked ? 1 : 0);
        }
        flexManageUser->sortItems(c, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        // Takes the helper digits out again, or they would show beside the boxes.
        if (c == 3)
            for (int r = 0; r < flexManageUser->rowCount(); ++r) flexManageUser->item(r, 3)->setData(Qt::DisplayRole, QVariant());
        // Any further column with an order is ignored.
        break;
    }
    int target = 0;
    for (int r = 0; r < flexManageUser->rowCount(); ++r)
        if (flexManageUser->item(r, 1)->text() == name) {
            target = r;
            break;
        }
    SelectRow(target);
    flexManageUser->scrollToItem(flexManageUser->item(target, 1));
}

// Prints what the table shows, in its present order, below a heading row; the boxes become "[X]"
// and "[ ]".
int ManageUsersWindow::PrintUserList() {
    QList<QStringList> rows{{QStringLiteral("User Name"), QStringLiteral("Description"), QStringLiteral("Disabled")}};
    for (int r = 0; r < flexManageUser->rowCount(); ++r)
        rows << QStringList{flexManageUser->item(r, 1)->text(), flexManageUser->item(r, 2)->text(),
                            flexManageUser->item(r, 3)->checkState() == Qt::Checked ? QStringLiteral("[X]")
                                                                                    : QStringLiteral("[ ]")};
    return PrintRows(PrintTitle(windowTitle()), rows, 770, 770, this);
}

// Takes the rows from the store and not from the table, so the sort on screen has no effect. The
// range runs from the first user's column to the last column of the store.
int ManageUsersWindow::PrintWithPermissions() {
    const ProfileGrid& g = ProfileStore();
    return PrintRows(PrintTitle(windowTitle() + QStringLiteral(" - with Permissions")),
                     ProfileRows(g, kFirstUserColumn, g.cols() - 1, true), 770, 770, this);
}

// An empty function removes the hook, and openEditor runs the window modally again.
void ManageUsersWindow::SetEditorHook(std::function<void(UserEditorWindow&)> hook) { editorHook() = std::move(hook); }

// The refill leaves no current row, so the Delete commands are brought up to date here and again
// when a row is selected.
void ManageUsersWindow::FillUserList() {
    fillTable(flexManageUser);
    currentRowChanged();
}

// Gives the store columns in the order on screen, so that a row number can serve as an index into
// the result; openEditor relies on this.
std::vector<int> ManageUsersWindow::listedUsers() const {
    std::vector<int> out;
    for (int r = 0; r < flexManageUser->rowCount(); ++r)
        out.push_back(flexManageUser->item(r, 0)->data(Qt::UserRole).toInt());
    return out;
}

void ManageUsersWindow::SelectRow(int row) {
    if (flexManageUser->rowCount() == 0) return;
    // With five rows, 7 becomes 4 and -1 becomes 0, so callers may pass a row that has just
    // disappeared.
    row = std::clamp(row, 0, flexManageUser->rowCount() - 1);
    flexManageUser->setCurrentCell(row, 1);
    // Called directly as well, because selecting the cell that is already current sends no signal.
    currentRowChanged();
}

// Delete is open for a selected user other than ADMIN, written exactly so. The check on the item
// covers a row whose name cell is not set yet.
void ManageUsersWindow::currentRowChanged() {
    const int row = flexManageUser->currentRow();
    const bool admin = row >= 0 && flexManageUser->item(row, 1) &&
                       flexManageUser->item(row, 1)->text() == QLatin1String("ADMIN");
    cmdManageUser[3]->setEnabled(row >= 0 && !admin);
    if (deleteItem_) deleteItem_->setEnabled(row >= 0 && !admin);
}

// Moves over the window itself mean the pointer has left the buttons, so their bold captions are
// undone. Mouse tracking, set in the constructor, delivers these moves without a pressed button.
void ManageUsersWindow::mouseMoveEvent(QMouseEvent* event) {
    app::UnboldAllButtons({this});
    QDialog::mouseMoveEvent(event);
}

bool CopyPermissionsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == flexCopyPermissions->viewport() && ShowCutOffTip(flexCopyPermissions, event)) return true;
    return QDialog::eventFilter(watched, event);
}

// As in the management window, this relies on the mouse tracking set in the constructor.
void CopyPermissionsDialog::mouseMoveEvent(QMouseEvent* event) {
    app::UnboldAllButtons({this});
    QDialog::mouseMoveEvent(event);
}

// Opens the editor on the listed users. The current value is a row of the list, or -1 for a new
// user, and markChanged makes the editor start as if something had been edited.
int ManageUsersWindow::openEditor(const QString& caption, int current, bool markChanged) {
    UserEditorWindow editor(caption, listedUsers(), current, this);
    if (markChanged) editor.setChanged();
    platform::ui().windowShown(caption);
    if (editorHook()) {
        // The hook gets the finished editor in place of exec, and the result is whatever it left
        // in the editor.
        editorHook()(editor);
        return editor.result();
    }
    return editor.exec();
}

void ManageUsersWindow::NewUser() {
    ProfileStore();
    openEditor(QStringLiteral("New User"), -1);
    FillUserList();
    // A user added at the end of the store is the last row here, before the sort; SortAndReselect
    // then follows that user by name.
    SelectRow(flexManageUser->rowCount() - 1);
    SortAndReselect(QString());
}

// One user and all users take the same path; only the caption handed to the editor differs.
// Without a current row nothing opens.
void ManageUsersWindow::EditUser(bool allUsers) {
    ProfileStore();
    const int row = flexManageUser->currentRow();
    if (row < 0) return;
    const QString name = flexManageUser->item(row, 1)->text();
    openEditor(allUsers ? QStringLiteral("Edit All Users") : QStringLiteral("Edit User"), row);
    // The refill puts the rows back in store order, so the same row number may now be another
    // user. The name kept from before brings the selection back after the sort.
    FillUserList();
    SelectRow(row);
    SortAndReselect(name);
}

void ManageUsersWindow::DeleteUser() {
    const int row = flexManageUser->currentRow();
    if (row < 0) return;
    const QString name = flexManageUser->item(row, 1)->text();
    // The button is disabled for ADMIN, but the method can also be called directly, so the rule is
    // checked here too.
    if (name == QLatin1String("ADMIN")) {
        app::InfoBoxPlain(QStringLiteral("Cannot delete user: ") + name);
        return;
    }
    platform::MessageBoxRequest box{QStringLiteral("Delete user: ") + name + QLatin1Char('?'), QStringLiteral("Delete User"),
                                    platform::MB_YESNOCANCEL, platform::MB_ICONINFORMATION, platform::MB_DEFBUTTON2};
    // No is the default button, and any answer but Yes leaves the user in place.
    if (platform::ui().messageBox(box) != platform::IDYES) return;
    // The row after it becomes current; for the last row the one before it.
    const int next = row + 1 < flexManageUser->rowCount() ? row + 1 : row - 1;
    // Must be read before the refill, which replaces the items. Of five rows, deleting row 1
    // continues with the user of row 2, deleting row 4 with that of row 3; deleting a single user
    // leaves the name empty.
    const QString nextName = next >= 0 ? flexManageUser->item(next, 1)->text() : QString();
    // The column comes from the row's own data, because a sorted list does not follow the store.
    DeleteUserBlock(flexManageUser->item(row, 0)->data(Qt::UserRole).toInt());
    FillUserList();
    SelectRow(std::min(row, flexManageUser->rowCount() - 1));
    SortAndReselect(nextName);
}

void ManageUsersWindow::RemoveAll() {
    const QString text = QStringLiteral("Remove the capability to Manage User Profiles?") + kCrLf +
                         QStringLiteral("This will allow all users to use all functions.") + kCrLf +
                         QStringLiteral("This will allow any user to access the data without logging in.") + kCrLf +
                         kCrLf + QStringLiteral("Are you sure you want to uninstall the Manage User Profile capability?");
    platform::MessageBoxRequest box{text, QStringLiteral("Remove Manage User Profiles"), platform::MB_YESNOCANCEL,
                                    platform::MB_ICONEXCLAMATION, platform::MB_DEFBUTTON2};
    // No is the default here as well, so a quick Enter removes nothing.
    if (platform::ui().messageBox(box) != platform::IDYES) return;
    if (!RemoveUserProfiles()) return;  // the file stays: so do the window and its users
    // The window closes with them: its list would show users that no longer exist, and any command on it would
    // install the profiles again.
    accept();
}

void ManageUsersWindow::Update() {
    const QString text = QStringLiteral("Current version: ") + ProfileVersion(ProfileStore()) + kCrLf +
                         QStringLiteral("Update version: ") + PermissionTemplateVersion() + kCrLf + kCrLf +
                         QStringLiteral("This will add new permissions to allow users to use.") + kCrLf + kCrLf +
                         QStringLiteral("Update to add new permissions to User Profiles?");
    platform::MessageBoxRequest box{text, QStringLiteral("Update User Permissions"), platform::MB_YESNOCANCEL,
                                    platform::MB_ICONNONE, platform::MB_DEFBUTTON2};
    if (platform::ui().messageBox(box) != platform::IDYES) return;
    if (!UpdateUserProfiles()) return;
    // The merged profiles are saved from the editor (OK, or Yes to saving) and dropped otherwise.
    const int row = std::max(flexManageUser->currentRow(), 0);
    const QString name = flexManageUser->rowCount() > row ? flexManageUser->item(row, 1)->text() : QString();
    // The merge is already in the store, so the editor is marked as changed even before anything
    // is edited; otherwise the merged profiles would not count as unsaved.
    openEditor(QStringLiteral("Edit All Users"), row, true);
    FillUserList();
    SelectRow(row);
    SortAndReselect(name);
    // The versions are compared again, since the merge may have been saved or dropped in the
    // editor.
    cmdManageUser[8]->setEnabled(TemplateIsNewer(PermissionTemplateVersion(), ProfileVersion(ProfileStore())));
}

// The list is first filled from the store and then, where possible, overwritten with the rows of
// the management window, so both lists show the users in the same order.
CopyPermissionsDialog::CopyPermissionsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCopyPermissions"));
    setWindowTitle(QStringLiteral("Copy Permissions"));
    resize(420, 300);
    auto* layout = new QVBoxLayout(this);
    flexCopyPermissions = new QTableWidget(this);
    flexCopyPermissions->setObjectName(QStringLiteral("flexCopyPermissions"));
    flexCopyPermissions->setToolTip(QStringLiteral("Select user to copy permissions from"));
    flexCopyPermissions->horizontalHeader()->setToolTip(QStringLiteral("Click headers to sort columns."));
    flexCopyPermissions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    flexCopyPermissions->setSelectionBehavior(QAbstractItemView::SelectRows);
    flexCopyPermissions->verticalHeader()->hide();
    fillTable(flexCopyPermissions);
    // The rows stand in the management list's order, with its column widths.
    const ManageUsersWindow* list = nullptr;
    // Climbs from the parent to the nearest management window, as the dialog may be opened from an
    // editor that the window owns; without one the pointer stays null.
    for (QObject* o = parent; o && !list; o = o->parent()) list = qobject_cast<const ManageUsersWindow*>(o);
    // Equal row counts are needed because the cells are copied place by place.
    if (list && list->flexManageUser->rowCount() == flexCopyPermissions->rowCount()) {
        for (int r = 0; r < list->flexManageUser->rowCount(); ++r)
            for (int c = 0; c < 4; ++c) {
                const QTableWidgetItem* from = list->flexManageUser->item(r, c);
                // An item can belong to one table only, so a clone is handed over. It carries the
                // stored data too, including the user's column, which the choice below depends on.
                if (from) flexCopyPermissions->setItem(r, c, from->clone());
            }
        for (int c = 0; c < 4; ++c) flexCopyPermissions->setColumnWidth(c, list->flexManageUser->columnWidth(c));
    } else {
        static const int kWidths[] = {200, 2500, 1800, 800};  // twips
        for (int c = 0; c < 4; ++c) flexCopyPermissions->setColumnWidth(c, kWidths[c] / 15);
    }
    layout->addWidget(flexCopyPermissions, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("O&K"), this);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("cmdCopyPermissions_3"));
    cancel->setObjectName(QStringLiteral("cmdCopyPermissions_2"));
    ok->setObjectName(QStringLiteral("cmdCopyPermissions_1"));
    ok->setDefault(true);
    ok->setToolTip(QStringLiteral("Select User to Copy Permission From"));
    cancel->setToolTip(QStringLiteral("Cancel Copying Permission"));
    help->setToolTip(QStringLiteral("Get Help on Copying Permissions"));
    for (QPushButton* b : {ok, cancel, help}) buttons->addWidget(b);  // Help at the right edge
    layout->addLayout(buttons);
    // Shared by OK and a double click. The result is the store column of the selected user, or 0
    // when no row is current.
    auto choose = [this] {
        const int row = flexCopyPermissions->currentRow();
        result_ = row >= 0 ? flexCopyPermissions->item(row, 0)->data(Qt::UserRole).toInt() : 0;
        accept();
    };
    connect(ok, &QPushButton::clicked, this, choose);
    connect(flexCopyPermissions, &QTableWidget::cellDoubleClicked, this, choose);
    connect(cancel, &QPushButton::clicked, this, [this] {
        result_ = 0;
        reject();
    });
    connect(help, &QPushButton::clicked, this, [this] { app::ShowHelp(windowTitle()); });
    app::InstallHelpKey(this);  // F1: the help on the caption, as the Help button
    // The right button offers the three commands of the buttons.
    auto* popup = new QMenu(QStringLiteral("Popup"), this);
    popup->setObjectName(QStringLiteral("mnuCopyPermissions"));
    // The menu items press the buttons, so both ways run the same code.
    connect(popup->addAction(QStringLiteral("Select")), &QAction::triggered, ok, &QPushButton::click);
    connect(popup->addAction(QStringLiteral("Cancel")), &QAction::triggered, cancel, &QPushButton::click);
    connect(popup->addAction(QStringLiteral("Help")), &QAction::triggered, help, &QPushButton::click);
    flexCopyPermissions->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(flexCopyPermissions, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint& at) { popup->popup(flexCopyPermissions->viewport()->mapToGlobal(at)); });
    app::InstallFocusCues(this);
    setMouseTracking(true);
    flexCopyPermissions->viewport()->installEventFilter(this);
    app::InstallScrollTip(flexCopyPermissions, [this](int row) {
        const QTableWidgetItem* item = flexCopyPermissions->item(row, 1);
        return item ? item->text() : QString();
    });
    LoadFormSize(windowTitle(), this, false, true);
}

// An empty function brings the real dialog back.
void CopyPermissionsDialog::SetChooseHook(std::function<int()> hook) { chooseHook() = std::move(hook); }

// The chosen source user comes back as the result of the dialog's run rather than through a module-wide
// SelectedCopySource / SetSelectedCopySource pair: nothing else reads it, and a scripted run sets it with the hook.
int CopyPermissionsDialog::Choose(QWidget* parent) {
    if (chooseHook()) return chooseHook()();
    CopyPermissionsDialog dialog(parent);
    dialog.exec();
    // Saved after the run, so the placement is kept for a choice and for a cancel alike.
    SaveFormPlacement(dialog.windowTitle(), &dialog);
    return dialog.result_;
}
