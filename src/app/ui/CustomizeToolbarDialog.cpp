/*
 * Lets the user edit a toolbar in a modal dialog while the toolbar itself changes along with the
 * edits. RunCustomizeToolbar loads the defined, current and default lists and the pictures, runs
 * the dialog and reads the result back. The ordered list current_ is the shared state: after an
 * edit the toolbar is redrawn, both list boxes are refilled, and then the button states are set.
 * If a current entry has no picture, or the icon size cannot be set, the default list replaces the
 * current one.
 */
#include "app/ui/CustomizeToolbarDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/Help.h"
#include "app/ui/FocusCues.h"
#include "app/ui/HelpKey.h"
#include "app/ui/WindowHelpers.h"

namespace {

// Serves both as the visible label and as the key prefix. Entries get a number appended, so a
// separator is recognised by how its entry starts.
const QString kSeparator = QStringLiteral("Separator");
const QString kIcons = QStringLiteral(" Icons");
const QString kIconsText = QStringLiteral(" Icons & Text");

struct ButtonText {
    const char* caption;
    const char* tip;
};
// A row's position is the button's number in cmdTb. The layout, the connections and handleLetter
// use these numbers, so reordering rows means changing them too.
const ButtonText kButtons[] = {
    {"&Close", "Close Customize Toolbar"},
    {"R&eset", "Reset Toolbar to Default"},
    {"&Help", "Help"},
    {"Move &Up", "Move Current Toolbar Button Up One Level"},
    {"Move &Down", "Move Current Toolbar Button Down One Level"},
    {"&Add ->", "Add Highlighted Available Button to Current Toolbar"},
    {"<- &Remove", "Remove Highlighted Toolbar Button from Current Toolbar"},
    {"Add A&ll Buttons", "Add All Toolbar Buttons"},
    {"Re&move All Buttons", "Remove All Toolbar Buttons"},
};

// Works on its own copy because remove edits the string in place. Only the label loses its
// ampersands; the item data keeps the full key for lookups.
QString plain(QString key) { return key.remove(QLatin1Char('&')); }

}  // namespace

CustomizeToolbarDialog::CustomizeToolbarDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Customize Toolbar"));
    setObjectName(QStringLiteral("FrmCustomizeToolbar"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setProperty("BorderStyle", 1);
    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);  // a fixed border: the user does not resize it
    fraAvail = new QGroupBox(QStringLiteral("A&vailable Buttons:"), this);
    ListView1 = new QListWidget(fraAvail);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setToolTip(QStringLiteral("List of Available Toolbar Buttons to Add"));
    (new QVBoxLayout(fraAvail))->addWidget(ListView1);
    fraCurrent = new QGroupBox(QStringLiteral("&Toolbar Buttons:"), this);
    ListView2 = new QListWidget(fraCurrent);
    ListView2->setObjectName(QStringLiteral("ListView2"));
    ListView2->setToolTip(QStringLiteral("List of Current Toolbar Buttons"));
    (new QVBoxLayout(fraCurrent))->addWidget(ListView2);
    for (int i = 0; i < 9; ++i) {
        cmdTb[size_t(i)] = new QPushButton(QString::fromLatin1(kButtons[i].caption), this);
        cmdTb[size_t(i)]->setObjectName(QStringLiteral("cmdTb_%1").arg(i));
        cmdTb[size_t(i)]->setToolTip(QString::fromLatin1(kButtons[i].tip));
        // Push buttons in a dialog are auto-default in Qt, so without this Enter could press one
        // of them.
        cmdTb[size_t(i)]->setAutoDefault(false);
        cmdTb[size_t(i)]->installEventFilter(this);
    }
    auto* middle = new QVBoxLayout;
    // The column reads Add, Remove, Move Up, Move Down, Add All, Remove All.
    for (int i : {5, 6, 3, 4, 7, 8}) middle->addWidget(cmdTb[size_t(i)]);
    middle->addStretch(1);
    auto* right = new QVBoxLayout;
    for (int i : {0, 1, 2}) right->addWidget(cmdTb[size_t(i)]);
    right->addStretch(1);
    grid->addWidget(fraAvail, 0, 0);
    grid->addLayout(middle, 0, 1);
    grid->addWidget(fraCurrent, 0, 2);
    grid->addLayout(right, 0, 3);
    auto* bottom = new QHBoxLayout;
    auto* show = new QLabel(QStringLiteral("Sho&w: "), this);
    cboDisplay = new QComboBox(this);
    cboDisplay->setObjectName(QStringLiteral("cboDisplay"));
    cboDisplay->setToolTip(QStringLiteral("Show Icons Only Or Icons With Text"));
    cboDisplay->addItems({kIcons, kIconsText});
    cboDisplay->installEventFilter(this);
    show->setBuddy(cboDisplay);
    chkSize = new QCheckBox(QStringLiteral("Small &Icons"), this);
    chkSize->setObjectName(QStringLiteral("chkSize"));
    chkSize->setToolTip(QStringLiteral("Show Small Icons on the Toolbar"));
    bottom->addWidget(show);
    bottom->addWidget(cboDisplay);
    bottom->addWidget(chkSize);
    bottom->addStretch(1);
    grid->addLayout(bottom, 1, 0, 1, 4);
    // A list view searches its rows by typed letters, so the filter must see the keys first for
    // the letter commands to work there.
    ListView1->installEventFilter(this);
    ListView2->installEventFilter(this);

    // Connected only after the combo box is filled: adding its first items changes the current
    // index, which would otherwise call ShowText before Init has set the toolbar.
    connect(cmdTb[0], &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdTb[1], &QPushButton::clicked, this, [this] { ResetButtons(); });
    connect(cmdTb[2], &QPushButton::clicked, this,
            [] { app::ShowHtmlHelpTopic(QStringLiteral("Customizing a Toolbar")); });
    app::InstallHelpKey(this, QStringLiteral("Customizing a Toolbar"));  // F1: the page of the Help button
    connect(cmdTb[3], &QPushButton::clicked, this, [this] { MoveButton(-1); });
    connect(cmdTb[4], &QPushButton::clicked, this, [this] { MoveButton(1); });
    connect(cmdTb[5], &QPushButton::clicked, this, [this] { AddButton(); });
    connect(cmdTb[6], &QPushButton::clicked, this, [this] { RemoveButton(); });
    connect(cmdTb[7], &QPushButton::clicked, this, [this] { AddAllButtons(); });
    connect(cmdTb[8], &QPushButton::clicked, this, [this] { RemoveAllButtons(); });
    connect(ListView1, &QListWidget::itemDoubleClicked, this, [this] { AddButton(); });
    connect(ListView2, &QListWidget::itemDoubleClicked, this, [this] { RemoveButton(); });
    connect(ListView2, &QListWidget::currentRowChanged, this, [this] { UpdateCustomizeButtons(); });
    connect(cboDisplay, &QComboBox::currentIndexChanged, this, [this](int i) { ShowText(i != 0); });
    connect(chkSize, &QCheckBox::toggled, this, [this](bool on) { SmallIcon(on); });
    app::InstallFocusCues(this);
}

void CustomizeToolbarDialog::SetAll(const QString& definitions) { app::SplitTBDefs(definitions, keys_, tips_); }

// Keeps plain pointers to the toolbar and both image lists, so they must outlive the dialog. The
// default list must be set beforehand, since SmallIcon may fall back to it.
void CustomizeToolbarDialog::Init(QToolBar* toolbar, ImageList* small, ImageList* large) {
    toolbar_ = toolbar;
    ownerSmall_ = small;
    ownerLarge_ = large;
    if (small && large) app::SetTBImageKeys(toolbar, *small, *large, keys_, tips_);
    SmallIcon(true);
}

// Replaces current_ and redraws the toolbar, but leaves the list boxes alone; callers refill those
// afterwards.
void CustomizeToolbarDialog::ShowTB(const QString& list) {
    current_ = app::SplitTBList(list);
    if (toolbar_ && ownerLarge_) app::LoadTBButtons(toolbar_, *ownerLarge_, list, showText_, true);
}

void CustomizeToolbarDialog::ShowAll() { ShowTB(app::JoinTBList(keys_)); }
void CustomizeToolbarDialog::RefreshTB() { ShowTB(GetCurrent()); }
void CustomizeToolbarDialog::ShowDefault() { ShowTB(GetDefault()); }

void CustomizeToolbarDialog::ShowText(bool flag) {
    showText_ = flag;
    app::ShowTBText(toolbar_, flag);
    // Setting the index would emit currentIndexChanged, which is connected back to this method.
    const QSignalBlocker block(cboDisplay);
    cboDisplay->setCurrentIndex(flag ? 1 : 0);
}

void CustomizeToolbarDialog::SmallIcon(bool flag) {
    smallIcons_ = flag;
    {
        const QSignalBlocker block(chkSize);
        chkSize->setChecked(flag);
    }
    // A failed size change discards the current arrangement and goes back to the default list.
    if (ownerSmall_ && ownerLarge_ && !app::SetTBIconSize(toolbar_, *ownerSmall_, *ownerLarge_, flag))
        RebuildFromDefault();
}

// Ignores the result of SetTBIconSize, because the default list is already the last resort. The
// flag also stops FillCurrentButtons from calling back in here when a default key has no picture.
void CustomizeToolbarDialog::RebuildFromDefault() {
    if (rebuilding_) return;  // a default list with a key without a picture is shown as it is
    rebuilding_ = true;
    ShowDefault();
    if (ownerSmall_ && ownerLarge_) app::SetTBIconSize(toolbar_, *ownerSmall_, *ownerLarge_, smallIcons_);
    FillCurrentButtons();
    FillAvailableButtons();
    rebuilding_ = false;
}

bool CustomizeToolbarDialog::CheckVisible(const QString& key) const {
    for (const QString& e : current_)
        if (e.trimmed() == key) return true;
    return false;
}

int CustomizeToolbarDialog::currentRow() const { return ListView2->currentRow(); }

void CustomizeToolbarDialog::FillCurrentButtons() {
    // Clearing and refilling would otherwise report row changes to UpdateCustomizeButtons halfway
    // through. Callers therefore update the buttons themselves once the row is set.
    const QSignalBlocker block(ListView2);
    ListView2->clear();
    current_.removeAll(QString());  // empty entries are no buttons; rows and entries stay in step
    for (int i = 0; i < current_.size(); ++i) {
        QString& entry = current_[i];
        // Testing the prefix also catches separators numbered by an earlier fill: one stored as
        // Separator2 and moved up to index 1 becomes Separator1 here.
        if (entry.startsWith(kSeparator)) {
            entry = kSeparator + QString::number(i);  // each separator keyed by its position
            auto* item = new QListWidgetItem(kSeparator, ListView2);
            item->setData(Qt::UserRole, entry);
        } else if (!entry.isEmpty()) {
            const ImageList::Picture* p = imlToolbarSmall.find(entry);
            if (p == nullptr && !rebuilding_) {
                RebuildFromDefault();
                // The rebuild has already replaced current_ and filled both lists. Going on would
                // use a reference into the old list and add rows twice.
                return;
            }
            auto* item = new QListWidgetItem(p ? p->icon : QIcon(), plain(entry), ListView2);
            item->setData(Qt::UserRole, entry);
        }
    }
}

// Must run after current_ is final, since keys in use are left out. The separator row is added
// unconditionally, so separators can be used more than once.
void CustomizeToolbarDialog::FillAvailableButtons() {
    ListView1->clear();
    (new QListWidgetItem(kSeparator, ListView1))->setData(Qt::UserRole, kSeparator);
    for (const QString& key : keys_) {
        if (key.isEmpty() || current_.contains(key)) continue;
        const ImageList::Picture* p = imlToolbarSmall.find(key);
        auto* item = new QListWidgetItem(p ? p->icon : QIcon(), plain(key), ListView1);
        item->setData(Qt::UserRole, key);
    }
}

// The available list comes last because filling the current one may swap in the default list.
void CustomizeToolbarDialog::refill() {
    RefreshTB();
    FillCurrentButtons();
    FillAvailableButtons();
}

void CustomizeToolbarDialog::AddButton() {
    QListWidgetItem* avail = ListView1->currentItem();
    if (avail == nullptr) return;
    // Row and key are read before refill, which deletes the item.
    const int availRow = ListView1->currentRow();
    const QString key = avail->data(Qt::UserRole).toString();
    int selected = currentRow();
    if (current_.isEmpty() || ListView2->count() == 0) {
        current_ = {key};
        selected = 0;
    } else {
        if (selected < 0) selected = 0;
        // The new key goes above the selected row: with row 2 selected it lands at index 2 and the
        // old item moves to 3. With nothing selected it goes to the top.
        current_.insert(selected, key);
        ++selected;  // the item selected before moved one place down
    }
    refill();
    // An added key leaves this list, so the same row now holds the next key; the limit matters
    // when the last row was taken.
    ListView1->setCurrentRow(std::min(availRow, ListView1->count() - 1));
    ListView2->setCurrentRow(selected);
    UpdateCustomizeButtons();
}

void CustomizeToolbarDialog::RemoveButton() {
    const int row = currentRow();
    if (current_.isEmpty() || row < 0 || row >= current_.size()) return;
    current_.removeAt(row);
    refill();
    // Selects the entry above. Removing row 0 passes -1, which leaves no row selected.
    ListView2->setCurrentRow(row - 1);
    UpdateCustomizeButtons();
}

// The step is -1 for up and 1 for down. Moves past either end are ignored here, because a typed
// letter gets here even when the button is disabled.
void CustomizeToolbarDialog::MoveButton(int step) {
    const int row = currentRow();
    const int to = row + step;
    if (row < 0 || to < 0 || to >= current_.size()) return;
    current_.swapItemsAt(row, to);
    refill();
    ListView2->setCurrentRow(to);
    UpdateCustomizeButtons();
}

// Does not use refill, because ShowDefault has already redrawn the toolbar.
void CustomizeToolbarDialog::ResetButtons() {
    ShowDefault();
    FillCurrentButtons();
    FillAvailableButtons();
    UpdateCustomizeButtons();
}

void CustomizeToolbarDialog::AddAllButtons() {
    ShowAll();
    FillCurrentButtons();
    FillAvailableButtons();
    UpdateCustomizeButtons();
}

void CustomizeToolbarDialog::RemoveAllButtons() {
    ShowTB(QString());
    FillCurrentButtons();
    FillAvailableButtons();
    // Must follow FillCurrentButtons, which drops empty entries; only then does the emptiness test
    // on current_ hold.
    UpdateCustomizeButtons();
}

void CustomizeToolbarDialog::UpdateCustomizeButtons() {
    if (!current_.isEmpty()) {
        cmdTb[3]->setEnabled(true);
        cmdTb[4]->setEnabled(true);
        cmdTb[6]->setEnabled(true);
        const int row = currentRow();
        // With a single entry row 0 is both first and last, so both move buttons end up disabled.
        if (row == 0) cmdTb[3]->setEnabled(false);
        if (row == current_.size() - 1) cmdTb[4]->setEnabled(false);
    } else {
        cmdTb[6]->setEnabled(false);
    }
}

void CustomizeToolbarDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FillCurrentButtons();
    FillAvailableButtons();
    ShowText(showText_);
    SmallIcon(smallIcons_);
    UpdateCustomizeButtons();
    // Subtracting half the dialog's size centres it: for a parent centre of (800, 500) and a 600
    // by 400 dialog, the position is (501, 301).
    if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
}

// Gives the underlined letters of the captions their effect without Alt. Most cases call the
// action directly and bypass a button's disabled state, so the actions check their own rows.
// Returns false for other letters so that the caller passes them on.
bool CustomizeToolbarDialog::handleLetter(QChar letter) {
    switch (letter.toUpper().unicode()) {
    case 'A': AddButton(); break;
    case 'C': accept(); break;
    case 'D': MoveButton(1); break;
    case 'E': ResetButtons(); break;
    case 'H': cmdTb[2]->click(); break;
    case 'L': AddAllButtons(); break;
    case 'M': RemoveAllButtons(); break;
    case 'R': RemoveButton(); break;
    case 'U': MoveButton(-1); break;
    case 'I': chkSize->setFocus(); break;
    case 'T': ListView2->setFocus(); break;
    case 'V': ListView1->setFocus(); break;
    case 'W': cboDisplay->setFocus(); break;
    default: return false;
    }
    return true;
}

bool CustomizeToolbarDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Left goes to the Remove button and Right to the Small Icons box. The cast gives both
        // branches of the choice a common pointer type.
        if (watched == cboDisplay && (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)) {
            (key->key() == Qt::Key_Left ? static_cast<QWidget*>(cmdTb[6]) : chkSize)->setFocus();
            return true;
        }
        const QString t = key->text();
        if (t.size() == 1 && t.at(0).isLetter() && !(key->modifiers() & Qt::ControlModifier))
            return handleLetter(t.at(0));
    }
    return QDialog::eventFilter(watched, event);
}

// Catches letters from widgets without the filter, such as the check box, which leave the key
// unhandled so that it reaches the dialog.
void CustomizeToolbarDialog::keyPressEvent(QKeyEvent* event) {
    const QString t = event->text();
    if (t.size() == 1 && t.at(0).isLetter() && handleLetter(t.at(0))) return;
    QDialog::keyPressEvent(event);  // Escape ends the dialog as Close does
}

namespace app {

void RunCustomizeToolbar(QToolBar* toolbar, const QString& definedKeys, const QString& currentList,
                         const QString& defaultList, ImageList& large, ImageList& small, bool& smallIcons,
                         bool& showText, QString& newList, QWidget* parent) {
    CustomizeToolbarDialog dialog(parent);
    dialog.SetAll(definedKeys + QLatin1Char(':'));
    dialog.SetCurrent(currentList);
    // Has to come before Init, as do the pictures, because the fallback to the default list reads
    // both.
    dialog.SetDefault(defaultList);
    dialog.SetimlToolbarLarge(large);
    dialog.SetimlToolbarSmall(small);
    dialog.Init(toolbar, &small, &large);
    dialog.SmallIcon(smallIcons);
    dialog.ShowText(showText);
    dialog.exec();
    // Read whatever exec returned, so closing with Escape keeps the edits too; there is no way to
    // cancel them.
    newList = dialog.GetCurrent();
    smallIcons = dialog.chkSize->isChecked();
    showText = dialog.cboDisplay->currentIndex() != 0;
}

}  // namespace app
