/*
 * Edits one user's block of columns, or all users' blocks side by side, directly in the shared
 * grid that ProfileStore returns; the table widget is only a picture of it. Table row r stands for
 * store row r + 1, because store row 0 becomes the headings, while columns match one to one. A
 * clicked box goes through itemChanged to ToggleBox, which changes the store and redraws, and
 * filling_ keeps the window's own writes from counting as edits. Names, passwords and descriptions
 * wait in their boxes until ValidateUser has passed and StoreUser writes and saves them. Cancel
 * discards the store instead, so several handlers first ask ProfileStoreLoaded.
 */
#include "users/ui/UserEditorWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <QHelpEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/Help.h"
#include "app/MessageBoxes.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"
#include "app/ui/ScrollTips.h"
#include "platform/UiService.h"
#include "users/PasswordHash.h"
#include "users/PermissionRules.h"
#include "users/UserProfileEditing.h"
#include "users/UserProfiles.h"
#include "users/ui/ManageUsersWindow.h"
#include "users/ui/ProfilePrinting.h"

using namespace users;

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// The editor's help is the page of its caption; a new user is edited as any other, on the Edit User page.
void ShowEditorHelp(const QString& caption) {
    app::ShowHelp(caption == QLatin1String("New User") ? QStringLiteral("Edit User") : caption);
}

// Draws the all-users view's rules over the cells (the table's own grid is off in that view).
class RuleDelegate : public QStyledItemDelegate {
public:
    RuleDelegate(const UserEditorWindow* editor, QObject* parent) : QStyledItemDelegate(parent), editor_(editor) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        // A repaint can still come after Cancel has let the store go. Without this test,
        // ProfileStore would be asked for a grid again just to draw a window that is closing.
        if (!editor_->allUsersView() || !ProfileStoreLoaded()) return;
        // The frozen view shares the grid's model, so its rows translate to store rows in the same
        // way and one delegate class serves both.
        const auto rules = UserEditorWindow::AllUsersCellRules(ProfileStore(), index.row() + 1, index.column());
        const QRect r = option.rect;
        painter->save();
        const QColor thin = option.palette.color(QPalette::Mid), rule = option.palette.color(QPalette::WindowText);
        // Draws a rule as single-pixel lines stepping from the cell's edge inward, so that it
        // stays within the cell. A right rule of width 3 covers the pixels at right, right - 1 and
        // right - 2. Width 1 uses the pale colour, a wider rule the text colour, and width 0 draws
        // nothing.
        auto line = [&](int width, QPoint from, QPoint to, QPoint inward) {
            if (width <= 0) return;
            painter->setPen(QPen(width > 1 ? rule : thin, 1));
            for (int i = 0; i < width; ++i) painter->drawLine(from + inward * i, to + inward * i);
        };
        line(rules.top, r.topLeft(), r.topRight(), QPoint(0, 1));
        line(rules.bottom, r.bottomLeft(), r.bottomRight(), QPoint(0, -1));
        line(rules.right, r.topRight(), r.bottomRight(), QPoint(-1, 0));
        painter->restore();
    }

private:
    const UserEditorWindow* editor_;
};

// The rights grid. In the all-users view its first rows (the users' names, descriptions and disabled boxes) stay in
// view: a second view of the same model and selection lies over the top of the viewport, shows only those rows, and
// follows the grid's columns, row heights and horizontal scrolling. The grid scrolls by pixels under it, and a cell
// brought into view is brought out below it.
class PermissionTable : public QTableWidget {
public:
    explicit PermissionTable(QWidget* parent) : QTableWidget(parent) {
        setVerticalScrollMode(ScrollPerPixel);
        frozen_ = new QTableView(this);
        frozen_->setObjectName(QStringLiteral("flexPermissionsFrozen"));
        // The overlay never takes the keyboard focus, so keys and focus cues stay with the grid
        // itself.
        frozen_->setFocusPolicy(Qt::NoFocus);
        frozen_->horizontalHeader()->hide();
        frozen_->verticalHeader()->hide();
        frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen_->setFrameShape(QFrame::NoFrame);
        frozen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        frozen_->setContextMenuPolicy(Qt::CustomContextMenu);
        frozen_->hide();
        connect(horizontalHeader(), &QHeaderView::sectionResized, this,
                [this](int column, int, int width) { frozen_->setColumnWidth(column, width); });
        // Only the frozen rows matter to the overlay. A change in one of their heights also
        // changes the height of the whole overlay, so it is placed again.
        connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int row, int, int height) {
            if (row < rows_) {
                frozen_->setRowHeight(row, height);
                placeFrozen();
            }
        });
        connect(horizontalScrollBar(), &QScrollBar::valueChanged, frozen_->horizontalScrollBar(), &QScrollBar::setValue);
        // The position is converted from the overlay's coordinates to the grid viewport's, because
        // whoever handles the grid's signal maps it from there. Passed on unchanged, it would open
        // the pop-up in the wrong place whenever the two differ.
        connect(frozen_, &QTableView::customContextMenuRequested, this, [this](const QPoint& at) {
            Q_EMIT customContextMenuRequested(viewport()->mapFromGlobal(frozen_->viewport()->mapToGlobal(at)));
        });
    }
    QTableView* frozenView() const { return frozen_; }

    // Keeps rows 0 to n - 1 in view (0: none). Call again after the rows or columns changed.
    void setFrozenRows(int n) {
        rows_ = n;
        // The model is set once, on the first call. The selection model has to follow it, since
        // setModel gives the view a new one of its own; sharing the grid's makes the current cell
        // and the selection the same in both views.
        if (frozen_->model() != model()) {
            frozen_->setModel(model());
            frozen_->setSelectionModel(selectionModel());
        }
        frozen_->setShowGrid(showGrid());
        frozen_->setAlternatingRowColors(alternatingRowColors());
        for (int c = 0; c < columnCount(); ++c) {
            frozen_->setColumnHidden(c, isColumnHidden(c));
            frozen_->setColumnWidth(c, columnWidth(c));
        }
        for (int r = 0; r < rowCount(); ++r) {
            frozen_->setRowHidden(r, r >= n || isRowHidden(r));
            if (r < n) frozen_->setRowHeight(r, rowHeight(r));
        }
        frozen_->setVisible(n > 0);
        placeFrozen();
        // Copied last, because a scroll bar limits its value to its range, and that range depends
        // on the column widths and the geometry set above.
        frozen_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    }
    // Hidden rows add nothing. After Print has hidden rows 1 to 3 in the all-users view, rows_ is
    // still 3 but the height is 0, so the overlay covers none of the rights.
    int frozenHeight() const {
        int height = 0;
        for (int r = 0; r < rows_ && r < rowCount(); ++r)
            if (!isRowHidden(r)) height += rowHeight(r);
        return height;
    }

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override {
        if (rows_ == 0 || !index.isValid()) {
            QTableWidget::scrollTo(index, hint);
            return;
        }
        // A frozen row is always in view: only the columns scroll.
        const int keep = verticalScrollBar()->value();
        QTableWidget::scrollTo(index, hint);
        if (index.row() < rows_) {
            verticalScrollBar()->setValue(keep);
            return;
        }
        // The base class takes a row under the overlay for visible. With the row at 20 and an
        // overlay 90 high, the scroll value drops by 90 - 20 = 70, which moves the row down to 90,
        // just below the overlay.
        const int top = rowViewportPosition(index.row());
        if (top >= 0 && top < frozenHeight())
            verticalScrollBar()->setValue(verticalScrollBar()->value() - (frozenHeight() - top));
    }

protected:
    void updateGeometries() override {
        QTableWidget::updateGeometries();
        placeFrozen();
    }

private:
    void placeFrozen() {
        // The geometry can be updated while the constructor is still running, before the overlay
        // exists; with no frozen rows the overlay is hidden and needs no place.
        if (!frozen_ || rows_ == 0) return;
        const QRect area = viewport()->geometry();
        // The height is limited to the viewport's, so in a very low window the overlay does not
        // reach over the scroll bar or beyond the table.
        frozen_->setGeometry(area.left(), area.top(), area.width(), std::min(frozenHeight(), area.height()));
    }
    QTableView* frozen_ = nullptr;
    int rows_ = 0;
};
}  // namespace

UserEditorWindow::CellRules UserEditorWindow::AllUsersCellRules(const ProfileGrid& g, int row, int column) {
    CellRules rules;
    const bool userColumn = column >= kFirstUserColumn;
    // The last column of each block is its All column: the first one is kFirstUserColumn +
    // kBlockWidth - 1, and the next lies kBlockWidth further right.
    const bool allColumn = userColumn && (column - kFirstUserColumn) % kBlockWidth == kBlockWidth - 1;
    if (row == 3) rules.bottom = 2;
    if (row >= kFirstOutlineRow && g.isNode(row)) rules.top = 2;
    // The All column is tested first, so the thick edge between two users also runs through rows 1
    // to 3. The other cells of those rows lose their right rule, which makes a user's name and
    // description read as one field across the block.
    if (allColumn) rules.right = 3;
    else if (userColumn && row >= 1 && row <= 3) rules.right = 0;
    return rules;
}

// The vector holds the first columns of the users to step through, and current is an index into
// it, not a column. The caption selects the mode: "New User", "Edit User" or "Edit All Users".
// Other captions bring a message and leave the table empty.
UserEditorWindow::UserEditorWindow(const QString& caption, std::vector<int> users, int current, QWidget* parent)
    : QDialog(parent), users_(std::move(users)), current_(current) {
    setObjectName(QStringLiteral("frmEditUser"));
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    resize(900, 600);
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QHBoxLayout;
    static const char* const kLabels[] = {"", "&User Name:", "Pass&word:", "&Verify Password:", "&Description:"};
    for (int i = 1; i <= 4; ++i) {
        lblEditUser[i] = new QLabel(QString::fromLatin1(kLabels[i]), this);
        lblEditUser[i]->setObjectName(QStringLiteral("lblEditUser_%1").arg(i));
        fields->addWidget(lblEditUser[i]);
        if (i <= 3) {
            txtEditUser[i] = new QLineEdit(this);
            txtEditUser[i]->setObjectName(QStringLiteral("txtEditUser_%1").arg(i));
            if (i > 1) txtEditUser[i]->setEchoMode(QLineEdit::Password);
            lblEditUser[i]->setBuddy(txtEditUser[i]);
            fields->addWidget(txtEditUser[i]);
            // textEdited comes only from typing, not from setText, so filling these boxes in code
            // leaves the changed flag alone. The description's signal below comes from both, which
            // is why that one has to test filling_.
            connect(txtEditUser[i], &QLineEdit::textEdited, this, [this] { changed_ = true; });
        }
    }
    txtEditUser[1]->setToolTip(QStringLiteral("Enter or Change User Name"));
    cboDescription = new QComboBox(this);
    cboDescription->setObjectName(QStringLiteral("cboDescription"));
    cboDescription->setEditable(true);
    lblEditUser[4]->setBuddy(cboDescription);
    fields->addWidget(cboDescription);
    connect(cboDescription, &QComboBox::editTextChanged, this, [this] {
        if (!filling_) changed_ = true;
    });
    chkDisabled = new QCheckBox(QStringLiteral("Di&sable User"), this);
    chkDisabled->setObjectName(QStringLiteral("chkDisabled"));
    connect(chkDisabled, &QCheckBox::clicked, this, [this] { changed_ = true; });
    fields->addWidget(chkDisabled);
    layout->addLayout(fields);

    fraPermissions = new QGroupBox(QStringLiteral("Per&missions"), this);
    fraPermissions->setObjectName(QStringLiteral("fraPermissions"));
    auto* frame = new QVBoxLayout(fraPermissions);
    auto* table = new PermissionTable(fraPermissions);
    flexPermissions = table;
    flexPermissions->setObjectName(QStringLiteral("flexPermissions"));
    flexPermissions->verticalHeader()->hide();
    flexPermissions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    flexPermissions->setItemDelegate(new RuleDelegate(this, flexPermissions));
    table->frozenView()->setItemDelegate(new RuleDelegate(this, table->frozenView()));
    frame->addWidget(flexPermissions);
    layout->addWidget(fraPermissions, 1);
    connect(flexPermissions, &QTableWidget::itemChanged, this, &UserEditorWindow::itemChanged);
    connect(flexPermissions, &QTableWidget::currentCellChanged, this, &UserEditorWindow::currentCellMoved);
    flexPermissions->viewport()->installEventFilter(this);
    app::InstallScrollTip(flexPermissions, [this](int row) {
        const QTableWidgetItem* name = flexPermissions->item(row, 1);
        return name ? name->text().trimmed() : QString();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    static const char* const kButtons[] = {"", "Cop&y Permissions...", "P&rint...", "O&K", "&Cancel", "&Help",
                                           "&Prev", "&Next", "&All Users", "&Single User"};
    // The indexes are the fixed command numbers used throughout the class; the order of this list
    // is only the order on screen, from Copy Permissions, Single User and All Users to OK, Cancel
    // and Help.
    for (int i : {1, 9, 8, 6, 7, 2, 3, 4, 5}) {
        cmdEditUser[i] = new QPushButton(QString::fromLatin1(kButtons[i]), this);
        cmdEditUser[i]->setObjectName(QStringLiteral("cmdEditUser_%1").arg(i));
        // In a dialog, push buttons are auto-default unless told otherwise, and a focused one
        // would then take Enter for itself. With that off, Enter goes to OK, the one default
        // button.
        cmdEditUser[i]->setAutoDefault(false);
        buttons->addWidget(cmdEditUser[i]);
    }
    cmdEditUser[3]->setDefault(true);
    connect(cmdEditUser[2], &QPushButton::clicked, this, [this] { Print(); });
    popup_ = new QMenu(this);
    // The current table row plus 1 is the store row. With no current row this is -1 + 1 = 0, which
    // CollapseNode and ExpandNode refuse.
    connect(popup_->addAction(QStringLiteral("Collapse(&-)")), &QAction::triggered, this,
            [this] { CollapseNode(flexPermissions->currentRow() + 1); });
    connect(popup_->addAction(QStringLiteral("Collapse All")), &QAction::triggered, this, &UserEditorWindow::CollapseAll);
    connect(popup_->addAction(QStringLiteral("Expand (&+)")), &QAction::triggered, this,
            [this] { ExpandNode(flexPermissions->currentRow() + 1); });
    connect(popup_->addAction(QStringLiteral("&Expand All")), &QAction::triggered, this, &UserEditorWindow::ExpandAll);
    QAction* alternate = popup_->addAction(QStringLiteral("&Alternate Back Color"));
    alternate->setCheckable(true);
    // applyView is needed although no row or column changes: through setFrozenRows it passes the
    // new setting on to the overlay.
    connect(alternate, &QAction::toggled, this, [this](bool on) {
        flexPermissions->setAlternatingRowColors(on);
        applyView();
    });
    copyItem_ = popup_->addAction(QStringLiteral("Copy Permissions..."));
    connect(copyItem_, &QAction::triggered, this, &UserEditorWindow::CopyPermissions);
    QAction* printItem = popup_->addAction(QStringLiteral("&Print..."));
    printItem->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));  // shown; the window's key handler answers it
    printItem->setShortcutVisibleInContextMenu(true);
    connect(printItem, &QAction::triggered, this, [this] { Print(); });
    connect(popup_->addAction(QStringLiteral("Save")), &QAction::triggered, this, &UserEditorWindow::OK);
    connect(popup_->addAction(QStringLiteral("Cancel")), &QAction::triggered, this, &UserEditorWindow::Cancel);
    QAction* helpItem = popup_->addAction(QStringLiteral("&Help"));
    helpItem->setShortcut(QKeySequence(Qt::Key_F1));
    helpItem->setShortcutVisibleInContextMenu(true);
    connect(helpItem, &QAction::triggered, this, [this] { ShowEditorHelp(windowTitle()); });
    flexPermissions->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(flexPermissions, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popup_->popup(flexPermissions->viewport()->mapToGlobal(at)); });
    // Only the number and name columns open and close nodes; a double click among the boxes must
    // not move the outline.
    connect(flexPermissions, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (column <= 1) ToggleNode(row + 1);
    });
    layout->addLayout(buttons);
    connect(cmdEditUser[1], &QPushButton::clicked, this, &UserEditorWindow::CopyPermissions);
    connect(cmdEditUser[3], &QPushButton::clicked, this, &UserEditorWindow::OK);
    connect(cmdEditUser[4], &QPushButton::clicked, this, &UserEditorWindow::Cancel);
    connect(cmdEditUser[5], &QPushButton::clicked, this, [this] { ShowEditorHelp(windowTitle()); });
    connect(cmdEditUser[6], &QPushButton::clicked, this, [this] { Step(-1); });
    connect(cmdEditUser[7], &QPushButton::clicked, this, [this] { Step(1); });
    connect(cmdEditUser[8], &QPushButton::clicked, this, &UserEditorWindow::ShowAllUsers);
    connect(cmdEditUser[9], &QPushButton::clicked, this, &UserEditorWindow::ShowSingleUser);

    installCues();
    LoadFormSize(caption, this, false, true);
    ProfileGrid& store = ProfileStore();
    // The sections and everything deeper start closed, so the window opens on the root and its
    // sections. The list has to be ready before showUser, whose redraw reads it to decide which
    // rows to hide.
    for (int r = kFirstOutlineRow + 1; r < store.rows(); ++r)
        if (store.isNode(r) && store.level(r) >= 1) collapsed_.push_back(r);
    filling_ = true;
    QStringList descriptions = DescriptionList(store);
    descriptions.sort(Qt::CaseInsensitive);  // the list reads in order
    cboDescription->addItems(descriptions);
    filling_ = false;
    if (caption == QLatin1String("New User")) {
        // Set before showUser, which leaves the Prev, Next, All Users and Single User buttons
        // alone for a new user; they are disabled below. AddUserBlock already changes the store,
        // so leaving without saving must discard it, even when nothing was typed.
        newUser_ = true;
        showUser(AddUserBlock(store));
        for (int i = 1; i <= 3; ++i) txtEditUser[i]->clear();
        cboDescription->setEditText(QString());
        chkDisabled->setChecked(false);
        for (int i : {6, 7, 8, 9}) cmdEditUser[i]->setEnabled(false);
    } else if (caption != QLatin1String("Edit User") && caption != QLatin1String("Edit All Users")) {
        app::InfoBoxPlain(QStringLiteral("Invalid Edit User"));
    } else if (current_ >= 0 && current_ < static_cast<int>(users_.size())) {
        showUser(users_[current_]);
        // showUser has run first because ShowAllUsers keeps the editing column it finds.
        if (caption == QLatin1String("Edit All Users")) ShowAllUsers();
    }
    fitColumns();
    // The changed flag starts clear once, when the window opens, not each time it is activated again: the Copy
    // Permissions dialog (or any other window) closing over this one must not forget the changes made before it,
    // or the window could be left without the question to save them.
    changed_ = false;
}

void UserEditorWindow::fitColumns() {
    // After an invalid caption the table was never filled, and there is nothing to measure.
    if (!ProfileStoreLoaded() || flexPermissions->rowCount() == 0) return;
    // The names and numbers are measured bold, as the current row shows them, in every row, a collapsed node's
    // included, so that opening a node never shows a name cut off. A user's columns fit their headings and boxes;
    // the names in rows 1 to 3 have their own tips where they are cut off.
    QFont boldFont = flexPermissions->font();
    boldFont.setBold(true);
    const QFontMetrics bold(boldFont);
    // Room for the item's margins on both sides and 6 pixels more: with a style margin of 2 this
    // is 2 * (2 + 1) + 6 = 12.
    const int pad = 2 * (flexPermissions->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, flexPermissions) + 1) + 6;
    QHeaderView* headings = flexPermissions->horizontalHeader();
    for (int c = 0; c < flexPermissions->columnCount(); ++c) {
        const QTableWidgetItem* heading = flexPermissions->horizontalHeaderItem(c);
        int width = std::max(headings->sectionSizeHint(c), (heading ? bold.horizontalAdvance(heading->text()) : 0) + pad);
        if (c < kFirstUserColumn) {
            for (int r = 0; r < flexPermissions->rowCount(); ++r)
                if (const QTableWidgetItem* item = flexPermissions->item(r, c))
                    width = std::max(width, bold.horizontalAdvance(item->text()) + pad);
        } else {
            width = std::max(width, flexPermissions->style()->pixelMetric(QStyle::PM_IndicatorWidth) + pad);
        }
        flexPermissions->setColumnWidth(c, width);
    }
    for (int c = kFirstUserColumn; c + 1 < flexPermissions->columnCount(); c += kBlockWidth)
        flexPermissions->setColumnWidth(c, flexPermissions->columnWidth(c + 1));  // View as wide as Add
}

void UserEditorWindow::installCues() {
    // Buttons and the disabled box bold while focused, a button also under the mouse; the boxes' labels and the
    // grid's frame follow below. The mouse over the window or the frame clears the buttons' cue.
    app::InstallFocusCues(this);
    for (int i = 1; i <= 3; ++i) txtEditUser[i]->installEventFilter(this);
    cboDescription->installEventFilter(this);
    if (cboDescription->lineEdit()) cboDescription->lineEdit()->installEventFilter(this);
    flexPermissions->installEventFilter(this);
    fraPermissions->installEventFilter(this);
    fraPermissions->setMouseTracking(true);
    setMouseTracking(true);
}

// Finds the widget that shows a control's focus: the label of a box or the frame of the grid. The
// combo box and its inner line edit are both watched, so both lead to the same label. Null means
// there is no such cue here.
QWidget* UserEditorWindow::cueOf(QObject* control) const {
    for (int i = 1; i <= 3; ++i)
        if (control == txtEditUser[i]) return lblEditUser[i];
    if (control == cboDescription || (cboDescription->lineEdit() && control == cboDescription->lineEdit()))
        return lblEditUser[4];
    if (control == flexPermissions) return fraPermissions;
    return nullptr;
}

void UserEditorWindow::mouseMoveEvent(QMouseEvent* event) {
    app::UnboldAllButtons({this});
    QDialog::mouseMoveEvent(event);
}

bool UserEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (flexPermissions && watched == flexPermissions->viewport()) {
        // A cell whose text its column cuts off shows the whole text as its tip.
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            const QModelIndex index = flexPermissions->indexAt(help->pos());
            const QString text = index.isValid() ? index.data().toString().trimmed() : QString();
            // The width is measured with the leading blanks of the outline, since they take up
            // room in the cell, but the tip shows the trimmed text. Returning true keeps the view
            // from handling the tip event as well.
            if (!text.isEmpty() &&
                flexPermissions->fontMetrics().horizontalAdvance(index.data().toString()) >
                    flexPermissions->columnWidth(index.column()))
                QToolTip::showText(help->globalPos(), text, flexPermissions->viewport());
            else
                QToolTip::hideText();
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    if (watched == fraPermissions) {
        if (event->type() == QEvent::MouseMove) app::UnboldAllButtons({this});
        return QDialog::eventFilter(watched, event);
    }
    QLineEdit* text = nullptr;
    for (int i = 1; i <= 3; ++i)
        if (watched == txtEditUser[i]) text = txtEditUser[i];
    if (watched == cboDescription || watched == cboDescription->lineEdit()) text = cboDescription->lineEdit();
    if (watched == flexPermissions && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) &&
        GLOBAL.FocusCueOn && ProfileStoreLoaded()) {
        // The current function's name shows the grid's focus too (a node's name is bold anyway).
        if (QTableWidgetItem* name = flexPermissions->item(flexPermissions->currentRow(), 1)) {
            QFont f = name->font();
            f.setBold(event->type() == QEvent::FocusIn || ProfileStore().isNode(name->row() + 1));
            name->setFont(f);
        }
    }
    if (watched == flexPermissions && event->type() == QEvent::FocusOut) {
        // Leaving the grid leaves no column heading bold.
        if (QTableWidgetItem* heading = flexPermissions->horizontalHeaderItem(flexPermissions->currentColumn())) {
            QFont f = heading->font();
            f.setBold(false);
            heading->setFont(f);
        }
    }
    switch (event->type()) {
    case QEvent::FocusIn:
        if (QWidget* cue = cueOf(watched)) app::GotFocusLbl(cue);
        // The text at the moment of entry is what Esc restores, so each new focus starts a new
        // point of return.
        if (text) textOnEntry_ = text->text();
        break;
    case QEvent::FocusOut:
        if (QWidget* cue = cueOf(watched)) app::LostFocusLbl(cue);
        break;
    case QEvent::KeyPress:
        // Esc in a box whose text changed since it got the focus puts the text back and goes no further; in an
        // unchanged box it is the window's Esc.
        if (text && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && text->text() != textOnEntry_) {
            if (text == cboDescription->lineEdit()) cboDescription->setEditText(textOnEntry_);
            else text->setText(textOnEntry_);
            text->selectAll();
            return true;
        }
        // Comes after the Esc test and before the blank test; it returns false for keys it does
        // not use, so ordinary typing goes on to the tests below.
        if (MoveByKey(watched, static_cast<QKeyEvent*>(event))) return true;
        // A name or password never starts with a blank: one typed into an empty box is dropped.
        if (text && text != cboDescription->lineEdit() && text->text().isEmpty() &&
            static_cast<QKeyEvent*>(event)->text() == QLatin1String(" "))
            return true;
        if (watched == flexPermissions) {
            // The plus, equals and minus keys open and close nodes; the grid would take them as a search.
            const int k = static_cast<QKeyEvent*>(event)->key();
            if (k == Qt::Key_Plus || k == Qt::Key_Equal || k == Qt::Key_Minus) {
                // Handed straight to the window's own handler, which also sorts out the Ctrl forms
                // that open or close everything.
                keyPressEvent(static_cast<QKeyEvent*>(event));
                return true;
            }
        }
        break;
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

// Moves the focus between the boxes with Up and Down, and takes Enter in the description. True
// means the key is used up and the box must not see it. Keys with Alt are passed on, since
// Alt+Down is the usual key to drop a combo box's list.
bool UserEditorWindow::MoveByKey(QObject* watched, QKeyEvent* key) {
    const bool description = watched == cboDescription || watched == cboDescription->lineEdit();
    int box = 0;
    for (int i = 1; i <= 3; ++i)
        if (watched == txtEditUser[i]) box = i;
    if ((!description && box == 0) || (key->modifiers() & Qt::AltModifier)) return false;
    QWidget* to = nullptr;
    if (description) {
        // With the list dropped the keys belong to the list.
        if (cboDescription->view()->isVisible()) return false;
        switch (key->key()) {
        case Qt::Key_Up: to = txtEditUser[3]; break;
        case Qt::Key_Down: to = flexPermissions; break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The description is taken as typed (not added to the list) and the key goes on to OK.
            if (cmdEditUser[3]->isEnabled()) cmdEditUser[3]->click();
            return true;
        default: return false;
        }
    } else if (key->key() == Qt::Key_Down) {
        if (box < 3) to = txtEditUser[box + 1];
        else if (cboDescription->isEnabled()) to = cboDescription;
        else
            for (int i : {9, 8, 3})
                if (!to && cmdEditUser[i]->isEnabled()) to = cmdEditUser[i];
    } else if (key->key() == Qt::Key_Up) {
        // Goes up to the nearest enabled box, else to Help. From Password, a normal user gets to
        // User Name; for ADMIN, whose name box is disabled, the same key gets to Help.
        for (int i = box - 1; i >= 1 && !to; --i)
            if (txtEditUser[i]->isEnabled()) to = txtEditUser[i];
        if (!to) to = cmdEditUser[5];
    } else {
        return false;
    }
    if (to && to->isEnabled()) to->setFocus(Qt::OtherFocusReason);
    return true;
}

void UserEditorWindow::ScrollAllColumnIntoView() {
    // Only the columns scroll: the rows stay where they are.
    const int column = editColumn_ + kBlockWidth - 1;
    if (column >= flexPermissions->columnCount() || flexPermissions->isColumnHidden(column)) return;
    // Any row would do for a sideways scroll, but scrollTo ignores a hidden cell, so the first
    // visible row is used. The vertical value is put back afterwards.
    for (int r = 0; r < flexPermissions->rowCount(); ++r) {
        if (flexPermissions->isRowHidden(r)) continue;
        QScrollBar* rows = flexPermissions->verticalScrollBar();
        const int keep = rows->value();
        flexPermissions->scrollTo(flexPermissions->model()->index(r, column));
        rows->setValue(keep);
        return;
    }
}

void UserEditorWindow::done(int result) {
    // accept and reject both end here. The title may have changed since the window opened, so the
    // placement is saved under the mode shown at closing, not the one it was opened with.
    SaveFormPlacement(windowTitle(), this);
    QDialog::done(result);
}

void UserEditorWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The timer below runs after the pending events, by which time the window may already have
    // been left; hence its test of the store.
    if (newUser_ && txtEditUser[1]->isEnabled()) txtEditUser[1]->setFocus();
    // Once the window has its size, the editing user's All column is brought into view.
    QTimer::singleShot(0, this, [this] {
        if (ProfileStoreLoaded()) ScrollAllColumnIntoView();
    });
}

// Reads the name box, not the store, so showUser has to fill the box before it asks.
bool UserEditorWindow::isAdminEdit() const { return txtEditUser[1]->text() == QLatin1String("ADMIN"); }

// Makes the block starting at column c the one being edited and brings the boxes, buttons and grid
// into line with it. It reads allUsers_ and newUser_, so callers set those first. Texts typed but
// not yet stored are overwritten, which is why Step stores them beforehand.
void UserEditorWindow::showUser(int c) {
    editColumn_ = c;
    infoRowsHidden_ = false;
    const ProfileGrid& g = ProfileStore();
    filling_ = true;
    txtEditUser[1]->setText(g.text(1, c));
    // The password is never shown (only its hash is kept): empty boxes keep it.
    txtEditUser[2]->clear();
    txtEditUser[3]->clear();
    cboDescription->setEditText(g.text(2, c));
    chkDisabled->setChecked(g.check(3, c) == Checked);
    filling_ = false;
    const bool admin = isAdminEdit();
    // Enabling does more than guide the eye: ValidateUser and StoreUser skip a disabled box. ADMIN
    // therefore keeps its name, description and state but can get a new password, and in the
    // all-users view none of the boxes is written.
    for (QWidget* w : std::initializer_list<QWidget*>{txtEditUser[1], chkDisabled, cboDescription, cmdEditUser[1]})
        w->setEnabled(!admin && !allUsers_);
    copyItem_->setEnabled(cmdEditUser[1]->isEnabled());
    for (int i : {2, 3}) txtEditUser[i]->setEnabled(!allUsers_);
    if (!newUser_) {
        cmdEditUser[8]->setEnabled(!allUsers_ && users_.size() > 1);
        cmdEditUser[9]->setEnabled(allUsers_);
        cmdEditUser[6]->setEnabled(allUsers_ || users_.size() > 1);
        cmdEditUser[7]->setEnabled(allUsers_ || users_.size() > 1);
    }
    // ADMIN's rights are shown read-only on the button face.
    QPalette face = flexPermissions->palette();
    face.setColor(QPalette::Base, admin && !allUsers_ ? palette().color(QPalette::Button) : palette().color(QPalette::Base));
    flexPermissions->setPalette(face);
    // The grid must have its rows and columns before a current cell can be set. editColumn_ is
    // already the new block, so currentCellMoved finds nothing to switch.
    refreshGrid();
    // The current cell stays in the editing user's block, at the same place within the block, from row 4 down.
    const int current = flexPermissions->currentColumn();
    // With the current cell at kFirstUserColumn + kBlockWidth + 2, the offset is 2 and the cell
    // moves to editColumn_ + 2. Outside the user columns, or with no current cell, the offset is
    // 0.
    const int offset = current >= kFirstUserColumn ? (current - kFirstUserColumn) % kBlockWidth : 0;
    const int row = std::max(flexPermissions->currentRow(), kFirstOutlineRow - 1);
    if (row < flexPermissions->rowCount() && editColumn_ + offset < flexPermissions->columnCount())
        flexPermissions->setCurrentCell(row, editColumn_ + offset);
    ScrollAllColumnIntoView();
}

// Takes a store row and returns the table's item for it, or null when the table has none there.
QTableWidgetItem* UserEditorWindow::cellItem(int row, int column) const {
    return flexPermissions->item(row - 1, column);
}

// Copies the whole store into the table and then applies the view. Existing items are reused and
// only missing ones are created, so a redraw after each click does not rebuild the table. filling_
// is set throughout, because every item written here emits itemChanged.
void UserEditorWindow::refreshGrid() {
    const ProfileGrid& g = ProfileStore();
    filling_ = true;
    flexPermissions->setColumnCount(g.cols());
    flexPermissions->setRowCount(std::max(g.rows() - 1, 0));
    QStringList heads;
    for (int c = 0; c < g.cols(); ++c) heads << g.text(0, c);
    flexPermissions->setHorizontalHeaderLabels(heads);
    for (int r = 1; r < g.rows(); ++r)
        for (int c = 0; c < g.cols(); ++c) {
            QTableWidgetItem* item = flexPermissions->item(r - 1, c);
            if (!item) {
                item = new QTableWidgetItem;
                flexPermissions->setItem(r - 1, c, item);
            }
            QString text = g.text(r, c);
            // A function name gets 6 blanks and a node two per level, so a level 2 node gets 4.
            // ProfileRows indents the printed names in the same way.
            if (c == 1 && r >= kFirstOutlineRow) text = QString(g.isNode(r) ? g.level(r) * 2 : 6, QLatin1Char(' ')) + text;
            item->setText(text);
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            const int k = g.check(r, c);
            if (k != NoBox && c >= kFirstUserColumn) {
                flags |= Qt::ItemIsUserCheckable;
                item->setCheckState(k == Checked ? Qt::Checked : Qt::Unchecked);
                item->setTextAlignment(Qt::AlignCenter);
            } else {
                // An empty value removes the check state altogether. An unchecked state would
                // still draw a box in cells that have none in the store.
                item->setData(Qt::CheckStateRole, QVariant());
            }
            item->setFlags(flags);
            QFont f = item->font();
            f.setBold(g.isNode(r) || (r == 1 && c == editColumn_ && allUsers_));
            item->setFont(f);
            // In the all-users view ADMIN's cells, which nobody edits, are shaded.
            const bool adminCell = c >= kFirstUserColumn && c < kFirstUserColumn + kBlockWidth;
            item->setBackground(allUsers_ && adminCell ? palette().button() : QBrush());
        }
    filling_ = false;
    applyView();
}

// Decides which rows and columns show, from allUsers_, infoRowsHidden_, collapsed_ and
// editColumn_, without touching any cell's content. Call it after changing one of these; when the
// store's content changed, refreshGrid is needed, which ends here.
void UserEditorWindow::applyView() {
    const ProfileGrid& g = ProfileStore();
    const bool infoHidden = !allUsers_ || infoRowsHidden_;
    // The single view hides rows 1 to 3, since the boxes above the grid show the same name,
    // description and disabled state. Other rows depend on the collapsed nodes.
    for (int r = 1; r < g.rows(); ++r) flexPermissions->setRowHidden(r - 1, (r <= 3 && infoHidden) || !rowShown(r));
    for (int c = 0; c < g.cols(); ++c) {
        // The function numbers are shown in test mode only.
        bool hidden = c == 2 && !IsTestMode();
        if (c >= kFirstUserColumn && !allUsers_) hidden = c < editColumn_ || c >= editColumn_ + kBlockWidth;
        flexPermissions->setColumnHidden(c, hidden);
    }
    // RuleDelegate draws the lines in the all-users view instead. This flag, the hidden rows and
    // columns and the widths must all be settled before setFrozenRows, which copies them to the
    // overlay.
    flexPermissions->setShowGrid(!allUsers_);
    // A header reports the width of a hidden column as 0, so these widths can be copied only now
    // that the loop above has shown every block.
    if (allUsers_)
        for (int c = kFirstUserColumn; c + 1 < g.cols(); c += kBlockWidth)
            flexPermissions->setColumnWidth(c, flexPermissions->columnWidth(c + 1));
    // The all-users view keeps the names, descriptions and disabled boxes in view while the rights scroll.
    static_cast<PermissionTable*>(flexPermissions)->setFrozenRows(allUsers_ ? 3 : 0);
    flexPermissions->viewport()->update();
}

void UserEditorWindow::currentCellMoved(int row, int column, int oldRow, int oldColumn) {
    if (filling_ || !ProfileStoreLoaded()) return;
    const ProfileGrid& g = ProfileStore();
    auto bold = [&](QTableWidgetItem* item, bool on) {
        if (!item) return;
        QFont f = item->font();
        f.setBold(on);
        item->setFont(f);
    };
    // A node's name is bold anyway.
    if (oldRow >= 0 && oldRow != row) bold(flexPermissions->item(oldRow, 1), g.isNode(oldRow + 1));
    if (oldColumn >= 0 && oldColumn != column) bold(flexPermissions->horizontalHeaderItem(oldColumn), false);
    if (row >= 0) bold(flexPermissions->item(row, 1), true);
    if (column >= 0) bold(flexPermissions->horizontalHeaderItem(column), true);
    if (column < kFirstUserColumn) return;
    // Integer division rounds down to the start of a block: column kFirstUserColumn + kBlockWidth
    // + 1 gives block 1, which starts at kFirstUserColumn + kBlockWidth.
    const int first = kFirstUserColumn + (column - kFirstUserColumn) / kBlockWidth * kBlockWidth;
    // Only the all-users view shows other users' blocks.
    if (first == editColumn_ || !allUsers_) return;
    bold(flexPermissions->item(0, editColumn_), false);
    // From here on, Copy Permissions and the rights check apply to this user. The boxes above keep
    // the earlier user's texts, but they are disabled in this view, so StoreUser writes none of
    // them to the new column.
    editColumn_ = first;
    bold(flexPermissions->item(0, editColumn_), true);
}

// Flips one box in the store and lets the rules adjust the cells that depend on it. Takes a store
// row, not a table row. False means nothing was changed: the cell has no box or belongs to ADMIN,
// whose rights stay fixed in both views.
bool UserEditorWindow::ToggleBox(int row, int column) {
    ProfileGrid& g = ProfileStore();
    if (row < 1 || column < kFirstUserColumn || g.check(row, column) == NoBox) return false;
    const int first = kFirstUserColumn + (column - kFirstUserColumn) / kBlockWidth * kBlockWidth;
    if (g.text(1, first) == QLatin1String("ADMIN")) return false;
    // A partly granted box is stored as unchecked with the text "*". A click therefore makes it
    // checked, and the star is removed below.
    const int state = g.check(row, column) == Checked ? Unchecked : Checked;
    g.setCheck(row, column, state);
    if (g.text(row, column) == QLatin1String("*")) g.setText(row, column, QString());
    editColumn_ = first;
    // The rules concern the rights only; the disabled box in row 3 is just flipped. They run after
    // setCheck and may change other cells, so the whole grid is redrawn.
    if (row >= kFirstOutlineRow) {
        ApplyRowRule(g, row, column, state, first);
        ApplyOutlineRule(g, row, column, state, first);
    }
    changed_ = true;
    refreshGrid();
    return true;
}

void UserEditorWindow::itemChanged(QTableWidgetItem* item) {
    // Nothing to follow once the store was let go (the window is leaving without saving).
    if (filling_ || !item || !ProfileStoreLoaded()) return;
    const int row = item->row() + 1, column = item->column();
    const ProfileGrid& g = ProfileStore();
    const bool wanted = item->checkState() == Qt::Checked;
    const bool now = g.check(row, column) == Checked;
    // Setting an item's font emits this signal too, as the focus and current-cell code does. The
    // box then still agrees with the store, and the call ends here instead of flipping a right.
    if (wanted == now) return;
    if (!ToggleBox(row, column)) refreshGrid();  // refused: the box shows the store again
}

// Checks the boxes and the rights of the block being edited, and writes nothing to the store. The
// first wrong box ends the check with a message and the focus in a box to correct; the rights
// messages are all shown. Callers must not go on to StoreUser after false.
bool UserEditorWindow::ValidateUser() {
    ProfileGrid& g = ProfileStore();
    if (txtEditUser[1]->isEnabled()) {
        const QString name = txtEditUser[1]->text().trimmed();
        txtEditUser[1]->setText(name);
        if (name.isEmpty()) {
            app::InfoBoxPlain(QStringLiteral("User name cannot be blank.") + kCrLf + QStringLiteral("Enter name for user."));
            txtEditUser[1]->setFocus();
            return false;
        }
        // The user's own stored name is excepted without regard to case, so "Smith" can become
        // "SMITH" without being reported as already there.
        if (name.compare(g.text(1, editColumn_), Qt::CaseInsensitive) != 0 && UserExists(name)) {
            app::InfoBoxPlain(QStringLiteral("User name:") + kCrLf + name + kCrLf + QStringLiteral("already exist.") +
                              kCrLf + kCrLf + QStringLiteral("Enter different name for new user."));
            txtEditUser[1]->setFocus();
            return false;
        }
    }
    if (txtEditUser[2]->isEnabled()) {
        const QString password = txtEditUser[2]->text().trimmed(), verify = txtEditUser[3]->text().trimmed();
        // Both boxes left empty keep the stored password (it is kept only as a hash, so the boxes cannot show it);
        // a new user, and a user whose stored password is empty (ADMIN when the profiles are first built), need one.
        const QString stored = g.colData(editColumn_);
        const bool storedEmpty = stored.isEmpty() || users::PasswordMatches(stored, QString());
        // An empty password with a filled verify box is refused too: it looks like an unfinished
        // change, not like a wish to keep the old password.
        if (password.isEmpty() && (newUser_ || storedEmpty || !verify.isEmpty())) {
            app::InfoBoxPlain(QStringLiteral("No Password entered") + kCrLf + kCrLf + QStringLiteral("Enter a password."));
            txtEditUser[2]->setFocus();
            return false;
        }
        if (!password.isEmpty() && verify.isEmpty()) {
            app::InfoBoxPlain(QStringLiteral("Verify Password not entered.") + kCrLf + kCrLf +
                              QStringLiteral("Enter the password again to verify."));
            txtEditUser[3]->setFocus();
            return false;
        }
        // Case is ignored, so "Abc" and "aBC" count as the same; StoreUser takes the text of the
        // first box.
        if (password.toUpper() != verify.toUpper()) {
            app::InfoBoxPlain(QStringLiteral("Passwords entered are not the same.") + kCrLf + kCrLf +
                              QStringLiteral("Enter the same password again to verify."));
            txtEditUser[2]->setFocus();
            return false;
        }
    }
    // Runs even when all the boxes are disabled, so rights changed in the all-users view are
    // checked as well, for the block that is current.
    const QStringList problems = RightsCheckMessages(g, editColumn_);
    for (const QString& message : problems) app::InfoBoxPlain(message);
    return problems.isEmpty();
}

// Writes the enabled boxes into the store and saves the profiles. ValidateUser must have returned
// true just before, because nothing is tested again here. The rights need no copying, since
// ToggleBox put them in the store at each click.
void UserEditorWindow::StoreUser() {
    ProfileGrid& g = ProfileStore();
    if (txtEditUser[1]->isEnabled()) {
        // The old name has to be read before SetUserName replaces it, as FollowRenamedUser needs
        // both.
        const QString oldName = g.text(1, editColumn_), newName = txtEditUser[1]->text().trimmed();
        SetUserName(g, editColumn_, newName);
        FollowRenamedUser(editColumn_, oldName, newName);
    }
    if (txtEditUser[2]->isEnabled() && !txtEditUser[2]->text().trimmed().isEmpty())
        SetUserPassword(g, editColumn_, txtEditUser[2]->text().trimmed());
    if (cboDescription->isEnabled()) SetUserDescription(g, editColumn_, cboDescription->currentText());
    if (chkDisabled->isEnabled()) SetUserDisabled(g, editColumn_, chkDisabled->isChecked() ? 1 : 0);
    SaveUserProfiles();
    // Comes after the save and the renaming, so the current user's column is looked up in the
    // finished store.
    ResolveCurrentUserColumn();
    changed_ = false;
    // After the first save the user is an existing one: empty password boxes now mean that the
    // stored password is kept.
    newUser_ = false;
    txtEditUser[2]->clear();
    txtEditUser[3]->clear();
}

void UserEditorWindow::OK() {
    if (!ValidateUser()) return;
    StoreUser();
    accept();
}

void UserEditorWindow::Cancel() {
    if (changed_) {
        const int answer = app::YesNoCancelBox(QStringLiteral("Save changes before exiting?"));  // 1 Yes, 2 No
        if (answer == 1) {
            OK();
            // OK may refuse because of ValidateUser. The window then stays open with the changes
            // still in it.
            return;
        }
        // Every answer other than Yes and No leaves the window open and the store untouched.
        if (answer != 2) return;
        changed_ = false;
    }
    // Leaving without saving: the store is read again from the file at its next use.
    DiscardUserProfiles();
    reject();
}

void UserEditorWindow::closeEvent(QCloseEvent* event) {
    SaveFormPlacement(windowTitle(), this);
    // Once accepted or hidden, the window may simply close. Otherwise closing it from the title
    // bar is refused here and handed to Cancel, which asks about changes and closes the window
    // itself through reject.
    if (result() == QDialog::Accepted || !isVisible()) {
        event->accept();
        return;
    }
    event->ignore();
    Cancel();
}

void UserEditorWindow::ShowAllUsers() {
    // Flag and title come before showUser, which reads the flag. The title also decides the help
    // page, the printed heading and the name under which the placement is saved.
    allUsers_ = true;
    setWindowTitle(QStringLiteral("Edit All Users"));
    showUser(editColumn_);
}

void UserEditorWindow::ShowSingleUser() {
    allUsers_ = false;
    setWindowTitle(QStringLiteral("Edit User"));
    // The user of the management list's current row.
    showUser(current_ >= 0 && current_ < static_cast<int>(users_.size()) ? users_[current_] : editColumn_);
}

// Stores the user shown before moving on, so stepping saves without asking. When ValidateUser
// refuses, the window stays on the same user.
void UserEditorWindow::Step(int delta) {
    if (users_.empty()) return;
    if (!ValidateUser()) return;
    StoreUser();
    const int n = static_cast<int>(users_.size());
    // The remainder of a negative number is negative in C++, so n is added. With 3 users, Prev
    // from index 0 gives -1 % 3 = -1, then (-1 + 3) % 3 = 2, the last user; Next from 2 gives 0.
    current_ = ((current_ + delta) % n + n) % n;
    showUser(users_[current_]);
}

void UserEditorWindow::CopyPermissions() {
    const int source = CopyPermissionsDialog::Choose(this);
    // Choose returns 0 after Cancel, which lies below the first user column, so nothing is copied.
    if (source >= kFirstUserColumn) {
        CopyUserRights(ProfileStore(), source, editColumn_);
        refreshGrid();
    }
    if (flexPermissions->isEnabled()) flexPermissions->setFocus();
}

// A row is hidden when it lies under a collapsed node at whatever depth. The node's own row is not
// part of its range here, so it stays visible and can be opened again.
bool UserEditorWindow::rowShown(int row) const {
    const ProfileGrid& g = ProfileStore();
    for (int node : collapsed_)
        if (row > node && row <= g.nodeRangeEnd(node)) return false;
    return true;
}

void UserEditorWindow::ToggleNode(int row) {
    const bool closed = std::find(collapsed_.begin(), collapsed_.end(), row) != collapsed_.end();
    // Function rows are never in collapsed_, so they always go to CollapseNode, which closes the
    // node around them.
    if (closed && ProfileStore().isNode(row)) ExpandNode(row);
    else CollapseNode(row);
}

// Closes every node at the given level or deeper and opens all those above it, throughout the
// outline. Level 0 leaves only the root, 1 the sections, and 2 also what lies directly in each
// section. Earlier single states are forgotten, so opening one node opens its whole level.
void UserEditorWindow::ShowOutline(int level) {
    const ProfileGrid& g = ProfileStore();
    collapsed_.clear();
    for (int r = kFirstOutlineRow; r < g.rows(); ++r)
        if (g.isNode(r) && g.level(r) >= level) collapsed_.push_back(r);
    applyView();
}

void UserEditorWindow::ExpandNode(int row) {
    const ProfileGrid& g = ProfileStore();
    if (row < 1 || row >= g.rows()) return;
    // The root opens onto its sections; a function row opens every group, so that all the functions are in view.
    const int level = g.level(row);
    // A level 1 node gives ShowOutline(2): all sections open, and the groups in them stay closed.
    ShowOutline(level >= 1 ? level + 1 : row == kFirstOutlineRow ? 1 : 3);
    // The row's last child comes into view, so the whole of what opened under it can be seen.
    scrollRowIntoView(g.lastChild(row));
}

// Takes a store row and ignores one outside the table, so callers may pass a result that names no
// row. Row r is table row r - 1, which makes rowCount the last valid value.
void UserEditorWindow::scrollRowIntoView(int row) {
    if (row < 1 || row > flexPermissions->rowCount()) return;
    QScrollBar* across = flexPermissions->horizontalScrollBar();
    const int keep = across->value();  // only the rows scroll
    flexPermissions->doItemsLayout();   // the scroll range takes the rows just shown
    flexPermissions->scrollTo(flexPermissions->model()->index(row - 1, std::max(flexPermissions->currentColumn(), 0)));
    across->setValue(keep);
}

void UserEditorWindow::CollapseNode(int row) {
    const ProfileGrid& g = ProfileStore();
    if (row < 1 || row >= g.rows()) return;
    const int level = g.level(row);
    if (level >= 1) {
        // The node's own level is passed, so its neighbours at that level close with it.
        ShowOutline(level);
    } else if (row == kFirstOutlineRow) {
        ShowOutline(0);
    } else {
        // A function row closes the level of the node that holds it; one straight under the root closes the groups.
        const int parent = g.parentNode(row);
        if (parent < 0) return;
        // A function in a level 2 group closes all level 2 groups; the sections around them stay
        // open.
        ShowOutline(g.level(parent) >= 1 ? g.level(parent) : 2);
    }
}

void UserEditorWindow::ExpandAll() {
    collapsed_.clear();
    applyView();
    scrollRowIntoView(flexPermissions->currentRow() + 1);
}

void UserEditorWindow::CollapseAll() { ShowOutline(1); }

int UserEditorWindow::Print() {
    const ProfileGrid& g = ProfileStore();
    // The all-users view prints every block, the single view only the columns from editColumn_ to
    // its All column.
    const int first = allUsers_ ? kFirstUserColumn : editColumn_;
    const int last = allUsers_ ? g.cols() - 1 : editColumn_ + kBlockWidth - 1;
    const int pages = PrintRows(PrintTitle(windowTitle() + QStringLiteral(": ") + txtEditUser[1]->text()),
                                ProfileRows(g, first, last, true), 385, 770, this);
    // The names, descriptions and disabled boxes print with the rights; afterwards rows 1 to 3 are hidden again,
    // in the all-users view too, until a user is shown anew.
    infoRowsHidden_ = true;
    applyView();
    return pages;
}

void UserEditorWindow::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_F1: ShowEditorHelp(windowTitle()); return;
    case Qt::Key_P:
        if (ctrl) {
            Print();
            return;
        }
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        if (ctrl) ExpandAll();
        else ExpandNode(flexPermissions->currentRow() + 1);
        return;
    case Qt::Key_Minus:
        if (ctrl) CollapseAll();
        else CollapseNode(flexPermissions->currentRow() + 1);
        return;
    // The dialog's own handling of Esc would call reject directly, skipping both the question
    // about changes and the discarding of the store.
    case Qt::Key_Escape: Cancel(); return;
    case Qt::Key_Menu:
        // The context-menu key shows the pop-up at the current cell.
        popup_->popup(flexPermissions->viewport()->mapToGlobal(
            flexPermissions->visualRect(flexPermissions->currentIndex()).center()));
        return;
    default: break;
    }
    QDialog::keyPressEvent(event);
}
