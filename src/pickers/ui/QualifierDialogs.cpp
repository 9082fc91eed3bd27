/*
 * Runs the windows in which an account qualifier is entered, saved qualifier tables are picked or
 * edited, and a symbol is entered. They nest: the account qualifier dialog opens the table list or
 * the table editor, the list opens the editor, and the editor opens the dialog that adds one
 * qualifier. They share GLOBAL.sAcctQual, so the editor saves and restores it around that last
 * dialog. The entry dialogs leave "OK" or "Cancel" in a button's tag, which the calling function
 * reads after exec. The editor changes its tables in memory, refills its grids from them, and
 * writes them on Save.
 */
#include "pickers/ui/QualifierDialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QCloseEvent>
#include <QFrame>
#include <QHelpEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/Help.h"
#include "app/MainSettingsFile.h"
#include "app/KeyHelpers.h"
#include "app/MessageBoxes.h"
#include "app/ProgramStarter.h"
#include "app/StringHelpers.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"
#include "app/ui/WindowHelpers.h"
#include "output/GridFind.h"
#include "output/ui/FindDialog.h"
#include "output/ui/GridPrinting.h"
#include "output/ui/ReplaceDialog.h"
#include "pickers/AccountLookup.h"
#include "pickers/AccountQualifiers.h"
#include "pickers/SymbolList.h"
#include "pickers/ui/CheckedCellDelegate.h"
#include "pickers/ui/TableGridCopy.h"
#include "platform/ReportGrid.h"
#include "platform/UiService.h"

namespace pickers {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Auto-default is switched off because QDialog would otherwise let Enter press whichever button
// has the focus. With it off, Enter goes to the one button that the dialog marks with setDefault.
QPushButton* Button(QWidget* parent, const QString& caption, const QString& name) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// The static local keeps this history for the program's run, so entries from one showing of the
// dialog are there at the next. AddQualifierHistory returns a separate object for the other
// dialog.
QualifierHistory& AccountQualifierHistory() {
    static QualifierHistory history;
    return history;
}

QualifierHistory& AddQualifierHistory() {
    static QualifierHistory history;
    return history;
}

// Empty and repeated entries are dropped before sorting. The comparison is case-sensitive, so
// "RENT" and "Rent" would both stay. Adding items to an empty combo box makes the first one
// current and shows its text, so a caller that wants another text in the box sets it after this
// call.
void FillHistory(QComboBox* box, const QualifierHistory& history) {
    QStringList items;
    for (const QString& item : history.items)
        if (!item.isEmpty() && !items.contains(item)) items << item;
    items.sort();
    box->addItems(items);
}

QStringList ListEntries(const QComboBox* box) {
    QStringList entries;
    for (int i = 0; i < box->count(); ++i) entries << box->itemText(i);
    return entries;
}

}  // namespace

// ---- Account Qualifier

AccountQualifierDialog::AccountQualifierDialog(QWidget* parent) : PickerDialog(parent) {
    setObjectName(QStringLiteral("frmAcctQual"));
    setWindowTitle(QStringLiteral("Account Qualifier"));
    // The flags are listed outright, which leaves the title bar with its caption and close box and
    // without a maximize or context-help button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The options use places 1 and 2 of the array. setTableMode and eventFilter depend on this: 1
    // goes with cboQualifier and 2 with cboTable.
    optAcctQual[1] = new QRadioButton(QStringLiteral("&Qualifier:"), this);
    optAcctQual[2] = new QRadioButton(QStringLiteral("Qualifier &Table:"), this);
    optAcctQual[1]->setObjectName(QStringLiteral("optAcctQual1"));
    optAcctQual[2]->setObjectName(QStringLiteral("optAcctQual2"));
    optAcctQual[1]->setToolTip(QStringLiteral("Select Account Qualifier"));
    optAcctQual[2]->setToolTip(QStringLiteral("Select Account Qualifier Table"));
    cboQualifier = new QComboBox(this);
    cboQualifier->setObjectName(QStringLiteral("cboAcctQual1"));
    cboQualifier->setEditable(true);
    cboQualifier->setInsertPolicy(QComboBox::NoInsert);
    app::SetComboDropHeight(cboQualifier, 300);  // the history drops down tall
    cboTable = new ActionComboBox(this);
    cboTable->setObjectName(QStringLiteral("cboAcctQual2"));
    // Opening the table box runs chooseTable, which picks from the table list window. The box
    // itself holds just the names that were current at the start or chosen since.
    cboTable->onPopup = [this] { chooseTable(); };
    chkAcctQual = new QCheckBox(QStringLiteral("E&xclude"), this);
    chkAcctQual->setObjectName(QStringLiteral("chkAcctQual"));
    static const char* kCaptions[] = {"O&K", "Cancel", "&Help", "&Clear", "&Account List...", "&Edit..."};
    // A caption's place is its button's index, and the connections, letterKey and setTableMode use
    // these numbers, so a new caption belongs at the end. The order on screen is set separately
    // below.
    for (int i = 0; i < 6; ++i)
        cmdAcctQual[size_t(i)] = Button(this, QString::fromLatin1(kCaptions[i]), QStringLiteral("cmdAcctQual%1").arg(i));
    cmdAcctQual[0]->setDefault(true);
    cmdAcctQual[3]->setToolTip(QStringLiteral("Clear Current Qualifier and Current Qualifier Table"));
    cmdAcctQual[4]->setToolTip(QStringLiteral("Display List of Accounts for Qualifier"));
    cmdAcctQual[5]->setToolTip(QStringLiteral("Edit List of Tables for Qualifiers"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(optAcctQual[1], 0, 0);
    grid->addWidget(cboQualifier, 0, 1, 1, 3);
    grid->addWidget(optAcctQual[2], 1, 0);
    grid->addWidget(cboTable, 1, 1, 1, 2);
    grid->addWidget(cmdAcctQual[5], 1, 3);
    grid->addWidget(chkAcctQual, 2, 0);
    grid->addWidget(cmdAcctQual[4], 2, 1);
    auto* row = new QHBoxLayout;
    // From left to right this gives Clear, O&K, Cancel and Help. Buttons 4 and 5 are placed in the
    // grid above, beside the controls they serve.
    for (int i : {3, 0, 1, 2}) row->addWidget(cmdAcctQual[size_t(i)]);
    grid->addLayout(row, 3, 0, 1, 4);
    connect(optAcctQual[1], &QRadioButton::clicked, this, [this] { setTableMode(false); });
    connect(optAcctQual[2], &QRadioButton::clicked, this, [this] { setTableMode(true); });
    connect(cmdAcctQual[0], &QPushButton::clicked, this, &AccountQualifierDialog::ok);
    connect(cmdAcctQual[1], &QPushButton::clicked, this, [this] {
        // The tag is kept on button 0 whichever button was pressed, because tag() reads it from
        // there.
        cmdAcctQual[0]->setProperty("tag", QStringLiteral("Cancel"));
        reject();
    });
    connect(cmdAcctQual[2], &QPushButton::clicked, this, &AccountQualifierDialog::helpKey);
    connect(cmdAcctQual[3], &QPushButton::clicked, this, &AccountQualifierDialog::clear);
    connect(cmdAcctQual[4], &QPushButton::clicked, this, &AccountQualifierDialog::accountList);
    connect(cmdAcctQual[5], &QPushButton::clicked, this, &AccountQualifierDialog::editTables);
    // textEdited comes from the user's typing and not from setText, so recasing the text here does
    // not call the handler again. setText moves the cursor to the end, so its place is noted first
    // and put back; otherwise a letter typed in the middle of the text would send the next one to
    // the end.
    connect(cboQualifier->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString cased = app::ActNameCase(text);
        if (cased == text) return;
        const int at = cboQualifier->lineEdit()->cursorPosition();
        cboQualifier->lineEdit()->setText(cased);
        cboQualifier->lineEdit()->setCursorPosition(at);
    });
    // The empty test must come first, since element 0 is read right after it. Without an index, or
    // with 0 in its first element, there is no account list to show.
    cmdAcctQual[4]->setEnabled(!GLOBAL.lActIdx.empty() && GLOBAL.lActIdx[0] > 0);
    // Gives the table box its matching qualifiers from the start: if O&K is pressed without
    // choosing a table again, the current qualifiers go along with the table name already shown.
    pendingTableQualifiers = GLOBAL.sAcctQual;
    // The tag starts as "Cancel" so that closing the window by Escape or its close box, which runs
    // neither button's handler, counts as a cancel.
    cmdAcctQual[0]->setProperty("tag", QStringLiteral("Cancel"));
    KeepTextAtFocus(cboQualifier);
    KeepTextAtFocus(cboTable);
    // Qt calls the filter installed last first, so the dialog sees the keys in the two boxes
    // before the Escape filters that KeepTextAtFocus has just added. Keys it does not take still
    // reach those filters.
    for (QWidget* w : {static_cast<QWidget*>(cboQualifier), static_cast<QWidget*>(cboTable), static_cast<QWidget*>(optAcctQual[1]),
                       static_cast<QWidget*>(optAcctQual[2]), static_cast<QWidget*>(chkAcctQual)})
        w->installEventFilter(this);
    for (QPushButton* b : cmdAcctQual) watchLetters({b});
    watchLetters({chkAcctQual, optAcctQual[1], optAcctQual[2]});
    // Bold while focused: the buttons, options and Exclude, and the option beside a focused box (eventFilter).
    app::cmd_FontBold(this);
    app::InstallFocusCues(this);
    // The height stays the one that shows the button row; the width grows (the boxes with it) but never below the
    // buttons'.
    setFixedHeight(sizeHint().height());
}

void AccountQualifierDialog::helpKey() {
    app::ShowHelp(QStringLiteral("Account Qualifier"));
    cmdAcctQual[0]->setFocus();
}

// Buttons, options and Exclude: C Clear, E Edit, H Help, K OK, Q and T the options, X Exclude (focused and toggled).
bool AccountQualifierDialog::letterKey(int letter, QWidget*) {
    switch (letter) {
    case 'C': clear(); return true;
    case 'E':
        // E is taken even while the Edit button is disabled, so in qualifier mode the letter does
        // nothing and goes no further.
        if (cmdAcctQual[5]->isEnabled()) editTables();
        return true;
    case 'H': helpKey(); return true;
    case 'K': ok(); return true;
    case 'Q': setTableMode(false); return true;  // as the option taking the focus: its mode, focus in its box
    case 'T': setTableMode(true); return true;
    case 'X':
        chkAcctQual->setFocus();
        chkAcctQual->toggle();
        return true;
    default: return false;
    }
}

// Home and End: the qualifier box and Exclude (on an option: the two options). Arrows in the boxes, unmodified and
// with the list closed: qualifier box Up to O&K, Down to the Table option (Exclude when it is disabled); table box
// Up to the Qualifier option, Down to Exclude, Right to "&Edit...".
bool AccountQualifierDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && (watched == optAcctQual[1] || watched == optAcctQual[2])) {
        ok();  // a double-click on an option accepts with that option
        return true;
    }
    // An option that takes the focus (by Tab or an arrow) is chosen: its mode, and the focus goes on to its box.
    for (int i : {1, 2})
        if (watched == optAcctQual[i] && event->type() == QEvent::FocusIn && optAcctQual[i]->isEnabled() &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
            QMetaObject::invokeMethod(this, [this, i] { setTableMode(i == 2); }, Qt::QueuedConnection);
    if ((watched == cboQualifier || watched == cboTable) &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        QRadioButton* beside = optAcctQual[watched == cboQualifier ? 1 : 2];
        if (event->type() == QEvent::FocusIn) app::GotFocusOpt(beside);
        else app::LostFocusOpt(beside);
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int k = key->key();
        // Keypad arrows carry the keypad modifier; masking it out lets them act as the ordinary
        // arrows do.
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        const bool box = watched == cboQualifier || watched == cboTable;
        if ((k == Qt::Key_Home || k == Qt::Key_End) && app::NavKeyAllowed(app::ShiftState(key->modifiers()), box)) {
            if (watched == optAcctQual[1] || watched == optAcctQual[2]) {
                // click() emits clicked, so the connection made in the constructor runs
                // setTableMode as it would for the mouse. Checking the option by setChecked alone
                // would leave the boxes enabled for the other mode.
                optAcctQual[k == Qt::Key_Home ? 1 : 2]->click();
            } else {
                (k == Qt::Key_Home ? static_cast<QWidget*>(cboQualifier) : chkAcctQual)->setFocus();
            }
            return true;
        }
        auto* combo = qobject_cast<QComboBox*>(watched);
        // combo is read only when box is true, and then the watched object is one of the two combo
        // boxes, so the cast has succeeded. With the list open, the arrows stay with the list.
        if (box && plain && !(combo->view() && combo->view()->isVisible())) {
            QWidget* to = nullptr;
            if (watched == cboQualifier) {
                if (k == Qt::Key_Up) to = cmdAcctQual[0];
                // Down here ends in the table box, not on the option: setFocus gives a reason
                // other than the mouse, so the FocusIn step above queues setTableMode(true), which
                // enables cboTable and passes the focus on. Up from the table box comes back the
                // same way through option 1 and setTableMode(false).
                if (k == Qt::Key_Down) to = optAcctQual[2]->isEnabled() ? static_cast<QWidget*>(optAcctQual[2]) : chkAcctQual;
            } else {
                if (k == Qt::Key_Up) to = optAcctQual[1];
                if (k == Qt::Key_Down) to = chkAcctQual;
                if (k == Qt::Key_Right) to = cmdAcctQual[5];
            }
            if (to) {
                to->setFocus();
                return true;
            }
        }
    }
    // What was not taken goes on to the base class, which handles F1, F3 and the letters of the
    // watched controls.
    return PickerDialog::eventFilter(watched, event);
}

QString AccountQualifierDialog::tag() const { return cmdAcctQual[0]->property("tag").toString(); }

// Switches between typing a qualifier and using a table. The box is enabled before it gets the
// focus, because a disabled widget cannot take it. setChecked does not emit clicked, so this does
// not call itself through the option's connection. When an option gains the focus, eventFilter
// queues this call, so that one focus change is finished before the next begins.
void AccountQualifierDialog::setTableMode(bool on) {
    optAcctQual[on ? 2 : 1]->setChecked(true);
    cboQualifier->setEnabled(!on);
    cboTable->setEnabled(on);
    cmdAcctQual[5]->setEnabled(on);
    (on ? static_cast<QWidget*>(cboTable) : cboQualifier)->setFocus();
}

// The button, the letter K and a double-click on an option all end here. The window is hidden
// before the entry is applied, so it is off the screen during that work. Both box texts are
// passed, and the first argument says which mode is chosen. RunAccountQualifierDialog goes by the
// tag, which must therefore be set here and not just the dialog's result.
void AccountQualifierDialog::ok() {
    hide();
    cmdAcctQual[0]->setProperty("tag", QStringLiteral("OK"));
    ApplyQualifierEntry(optAcctQual[2]->isChecked(), cboQualifier->currentText(), cboTable->currentText(),
                        pendingTableQualifiers, chkAcctQual->isChecked());
    accept();
}

// pendingTableQualifiers is emptied together with the table box, or O&K would pass the old table's
// qualifiers with an empty name. This changes the dialog only; the shared qualifier stays as it is
// until the entry is applied.
void AccountQualifierDialog::clear() {
    cboQualifier->setEditText(QString());
    cboTable->setCurrentIndex(-1);
    pendingTableQualifiers.clear();
    chkAcctQual->setChecked(false);
    cmdAcctQual[0]->setFocus();
}

// An empty name means that nothing was chosen, and then the box and its qualifiers both stay. A
// name already in the box is selected and not added twice. The name and pendingTableQualifiers
// must change together, since O&K passes them as a pair.
void AccountQualifierDialog::chooseTable() {
    QString name, qualifiers;
    SelectQualifierTable(name, qualifiers);
    if (name.isEmpty()) return;
    if (cboTable->findText(name) < 0) cboTable->addItem(name);
    cboTable->setCurrentIndex(cboTable->findText(name));
    pendingTableQualifiers = qualifiers;
}

// Applies the entry with the same arguments as ok() before the list opens, so the list works from
// what the dialog shows at that moment.
void AccountQualifierDialog::accountList() {
    ApplyQualifierEntry(optAcctQual[2]->isChecked(), cboQualifier->currentText(), cboTable->currentText(),
                        pendingTableQualifiers, chkAcctQual->isChecked());
    long position = 0;
    const long chosen = SelectAccountList(position, QString());
    // In table mode the qualifier box is disabled and a chosen account changes nothing. Otherwise
    // the new text is made from the name in GLOBAL.sActName; the returned number is used only to
    // tell that an account was chosen.
    if (chosen > 0 && cboQualifier->isEnabled()) {
        cboQualifier->setEditText(AccountNameQualifier(GLOBAL.sActName));
        cboQualifier->setFocus();
    }
}

void AccountQualifierDialog::editTables() {
    ShowEditQualifierTable();
    // The table chosen in the box is read again from the file: it need not be the current qualifier table, whose
    // qualifiers the editor's Save leaves in sAcctQual, and OK must not pair its name with another table's
    // qualifiers. A chosen table that is gone (deleted or renamed) leaves the box empty.
    const QString chosen = cboTable->currentText().trimmed();
    // With no table in the box there is no name to look up, so the pending qualifiers simply
    // follow the shared ones, which the editor may have changed.
    if (chosen.isEmpty()) {
        pendingTableQualifiers = GLOBAL.sAcctQual;
        return;
    }
    QString path, base;
    QualTableFilePath(path, base);
    const std::vector<QualifierTable> tables = ReadQualifierTables(path);
    const int found = FindQualifierTable(tables, chosen);
    if (found >= 0) {
        pendingTableQualifiers = TableQualifiersText(tables[size_t(found)]);
    } else {
        // Removing the current item can make a neighbouring one current when several tables have
        // been chosen in turn. The index is therefore set to -1 afterwards, so that the box does
        // not show a table the user did not pick.
        cboTable->removeItem(cboTable->currentIndex());
        cboTable->setCurrentIndex(-1);
        pendingTableQualifiers.clear();
    }
}

// Shows the dialog at most once at a time: a call made while it is open returns at once. The shown
// flag has to be cleared on the way out, so a new early return below must clear it too, or the
// dialog could not be opened again.
void RunAccountQualifierDialog() {
    if (IsQualifierDialogShown()) return;
    SetQualifierDialogShown(true);
    QualifierHistory& history = AccountQualifierHistory();
    PrepareQualifierHistory(history);
    AccountQualifierDialog dialog(QApplication::activeWindow());
    FillHistory(dialog.cboQualifier, history);
    dialog.chkAcctQual->setChecked(GLOBAL.ICommon[45] != 0);
    // A current table name decides the starting mode. Without one, the shared qualifier is put in
    // the box after FillHistory, so that it replaces the first history entry that adding the items
    // made current.
    if (GetQualifierTableName().isEmpty()) {
        dialog.cboQualifier->setEditText(GLOBAL.sAcctQual);
        dialog.setTableMode(false);
    } else {
        dialog.cboTable->addItem(GetQualifierTableName());
        // Just the current table is put in the box, so its index is 0. Other tables come in
        // through chooseTable.
        dialog.cboTable->setCurrentIndex(0);
        dialog.setTableMode(true);
    }
    LoadFormSize(QStringLiteral("Account Qualifier"), &dialog, false, true);
    dialog.exec();
    SaveFormPlacement(QStringLiteral("Account Qualifier"), &dialog);
    // The placement is saved after a cancel as well, but the history only after O&K. By then ok()
    // has applied the entry, and the box still exists to give its list, as the dialog is a local
    // of this function.
    if (dialog.tag() == QStringLiteral("OK")) SaveQualifierHistory(history, GLOBAL.sAcctQual, ListEntries(dialog.cboQualifier));
    SetQualifierDialogShown(false);
}

// ---- Add Qualifier

AddQualifierDialog::AddQualifierDialog(QWidget* parent) : PickerDialog(parent) {
    setObjectName(QStringLiteral("frmAddQual"));
    setWindowTitle(QStringLiteral("Add Qualifier"));
    auto* label = new QLabel(QStringLiteral(" &Qualifier:"), this);
    label->setObjectName(QStringLiteral("lblAcctQual"));
    cboAcctQual = new QComboBox(this);
    cboAcctQual->setObjectName(QStringLiteral("cboAcctQual"));
    cboAcctQual->setEditable(true);
    cboAcctQual->setInsertPolicy(QComboBox::NoInsert);
    app::SetComboDropHeight(cboAcctQual, 300);
    label->setBuddy(cboAcctQual);
    // Tables keep no Exclude: the box stays hidden.
    chkAcctQual = new QCheckBox(QStringLiteral("&Exclude"), this);
    chkAcctQual->setObjectName(QStringLiteral("chkAcctQual"));
    chkAcctQual->hide();
    static const char* kCaptions[] = {"O&K", "Cancel", "&Help", "&Clear", "&Account List..."};
    for (int i = 0; i < 5; ++i)
        cmdAcctQual[size_t(i)] = Button(this, QString::fromLatin1(kCaptions[i]), QStringLiteral("cmdAcctQual%1").arg(i));
    cmdAcctQual[0]->setDefault(true);
    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(cboAcctQual, 0, 1, 1, 4);
    grid->addWidget(cmdAcctQual[4], 1, 1);
    // The column follows from the button's index: Clear (3) goes to column 0, O&K (0) to 1, Cancel
    // (1) to 2 and Help (2) to 3, which is the order used in the account qualifier dialog.
    for (int i : {3, 0, 1, 2}) grid->addWidget(cmdAcctQual[size_t(i)], 2, i == 3 ? 0 : i + 1);
    grid->setSizeConstraint(QLayout::SetFixedSize);  // a fixed border
    // Unlike the account qualifier dialog, O&K here applies nothing. ShowAddQualifierDialog reads
    // entry() after exec and sets the shared qualifier itself.
    connect(cmdAcctQual[0], &QPushButton::clicked, this, [this] {
        cmdAcctQual[0]->setProperty("tag", QStringLiteral("OK"));
        accept();
    });
    connect(cmdAcctQual[1], &QPushButton::clicked, this, [this] {
        cmdAcctQual[0]->setProperty("tag", QStringLiteral("Cancel"));
        reject();
    });
    connect(cmdAcctQual[2], &QPushButton::clicked, this, [] { app::ShowHelp(QStringLiteral("Add Qualifier")); });
    connect(cmdAcctQual[3], &QPushButton::clicked, this, [this] { cboAcctQual->setEditText(QString()); });
    connect(cmdAcctQual[4], &QPushButton::clicked, this, [this] {
        // The entry applies first, so the list shows the accounts it lets through.
        GLOBAL.sAcctQual = entry();
        long position = 0;
        // If no account is chosen, the typed text stays. The shared qualifier has already been
        // overwritten at this point, even if the dialog is then cancelled; the table editor puts
        // its own saved copy back after the call.
        if (SelectAccountList(position, QString()) > 0) cboAcctQual->setEditText(AccountNameQualifier(GLOBAL.sActName));
        cboAcctQual->setFocus();
    });
    cmdAcctQual[3]->setToolTip(QStringLiteral("Clear Current Qualifier"));
    cmdAcctQual[4]->setToolTip(QStringLiteral("Display List of Accounts for Qualifier"));
    cmdAcctQual[4]->setEnabled(!GLOBAL.lActIdx.empty() && GLOBAL.lActIdx[0] > 0);
    cmdAcctQual[0]->setProperty("tag", QStringLiteral("Cancel"));
    KeepTextAtFocus(cboAcctQual);
    cboAcctQual->installEventFilter(this);
    for (QPushButton* b : cmdAcctQual) watchLetters({b});
    watchLetters({chkAcctQual});
    app::cmd_FontBold(this);
    app::InstallFocusCues(this);
    app::InstallLabelAndFrameCues(this);  // " &Qualifier:" while the box has the focus
}

void AddQualifierDialog::helpKey() { app::ShowHelp(QStringLiteral("Add Qualifier")); }
// Goes through the button, so that F3 and the letter K set the tag and close the dialog just as a
// click does.
void AddQualifierDialog::acceptKey() { cmdAcctQual[0]->click(); }

// C Clear, E Exclude (while it is shown), H Help, K OK, Q the box.
bool AddQualifierDialog::letterKey(int letter, QWidget*) {
    switch (letter) {
    case 'C': cmdAcctQual[3]->click(); return true;
    case 'E':
    case 'X':
        // While Exclude is hidden, E and X are still taken and do nothing. isVisible is also false
        // until the dialog itself is on screen.
        if (chkAcctQual->isVisible()) {
            chkAcctQual->setFocus();
            chkAcctQual->toggle();
        }
        return true;
    case 'H': helpKey(); return true;
    case 'K': acceptKey(); return true;
    case 'Q': cboAcctQual->setFocus(); return true;
    default: return false;
    }
}

// In the box, with the list closed: Up to O&K, Down to Exclude (while shown). The box's text is selected when it
// gets the focus.
bool AddQualifierDialog::eventFilter(QObject* watched, QEvent* event) {
    // The selection is queued so that it runs after the box has dealt with the focus event itself.
    // Made at once, it would come before that handling, which could change it.
    if (watched == cboAcctQual && event->type() == QEvent::FocusIn && cboAcctQual->lineEdit())
        QMetaObject::invokeMethod(cboAcctQual->lineEdit(), &QLineEdit::selectAll, Qt::QueuedConnection);
    if (watched == cboAcctQual && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && !cboAcctQual->view()->isVisible()) {
            if (key->key() == Qt::Key_Up) {
                cmdAcctQual[0]->setFocus();
                return true;
            }
            if (key->key() == Qt::Key_Down && chkAcctQual->isVisible()) {
                chkAcctQual->setFocus();
                return true;
            }
        }
    }
    return PickerDialog::eventFilter(watched, event);
}

QString AddQualifierDialog::tag() const { return cmdAcctQual[0]->property("tag").toString(); }

// Works from the front of the text only: leading spaces go, then the case is set, then leading
// slashes go. " //RENT" loses its space, then both slashes, and comes back as "RENT". The spaces
// must go first, because a slash behind a space is not at the start and would stay. Trailing
// spaces are kept.
QString AddQualifierDialog::entry() const {
    QString text = cboAcctQual->currentText();
    while (text.startsWith(QLatin1Char(' '))) text.remove(0, 1);
    text = app::ActNameCase(text);
    while (text.startsWith(QLatin1Char('/'))) text.remove(0, 1);
    return text;
}

// Gives back the entered qualifier, or an empty text after a cancel; O&K with an empty box also
// gives an empty text, and the table editor treats both as nothing to add. A call made while the
// dialog is already open returns without touching the argument.
void ShowAddQualifierDialog(QString& qualifier) {
    QualifierHistory& history = AddQualifierHistory();
    if (history.busy) return;
    history.busy = true;
    PrepareQualifierHistory(history);
    AddQualifierDialog dialog(QApplication::activeWindow());
    FillHistory(dialog.cboAcctQual, history);
    // Set after FillHistory, because adding the history makes its first entry the box's text.
    dialog.cboAcctQual->setEditText(GLOBAL.sAcctQual);
    LoadFormSize(QStringLiteral("Add Qualifier"), &dialog, false, true);
    dialog.exec();
    SaveFormPlacement(QStringLiteral("Add Qualifier"), &dialog);
    if (dialog.tag() != QStringLiteral("OK")) {
        qualifier.clear();
    } else {
        // Settings word 45 (Exclude) is left as it is: the box is hidden, as a table keeps no Exclude, and the
        // table editor that asks here puts the qualifier back afterwards but would not put word 45 back.
        const QString entry = dialog.entry();
        // The shared qualifier is left changed here. A caller that needs the earlier value must
        // save it before the call, as command 5 of the table editor does.
        GLOBAL.sAcctQual = entry;
        SaveQualifierHistory(history, entry, ListEntries(dialog.cboAcctQual));
        qualifier = entry;
    }
    // Must be reached on both the OK and the cancel path; while busy stays true, later calls
    // return at once.
    history.busy = false;
}

// ---- Select Qualifier Table

namespace {
const QString kSelectTableSection = QStringLiteral("Select Qualifier Table");
}

SelectQualifierTableWindow::SelectQualifierTableWindow(QWidget* parent)
    : PickListWindow(QStringLiteral("frmSelQualTable"), QStringLiteral("flexTableList"),
                     {{"Table Name", 2700, false, Kind::Text, "&Table Name"},
                      {"Qualifier", 2000, false, Kind::Text, "&Qualifer"},
                      {"Family/Entity", 2600, false, Kind::Text, "&Family/Entity"}},
                     parent) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The path and base name come first, because the title, the third column and loadTableList use
    // them.
    QualTableFilePath(path, baseName);
    setWindowTitle(kSelectTableSection + QStringLiteral(" - ") + baseName);
    flexTableList = grid_;
    cmdListBox[5] = Button(this, QStringLiteral("&Edit"), QStringLiteral("cmdListBox5"));
    cmdListBox[5]->setToolTip(QStringLiteral("Edit Qualifier Table"));
    cmdListBox[3]->setToolTip(QStringLiteral("Help for Account Selection"));
    // The casts are unchecked and rest on the base window's layout: a vertical layout whose second
    // item is the horizontal row of buttons. A change to that layout has to be matched here.
    auto* row = static_cast<QHBoxLayout*>(static_cast<QVBoxLayout*>(layout())->itemAt(1)->layout());
    // Adding a button to a layout that already holds it moves it to the end, so the row comes out
    // in this order, with Edit first. The event filter is installed on the same five buttons.
    for (int i : {5, 4, 1, 2, 3}) {
        row->addWidget(cmdListBox[size_t(i)]);
        cmdListBox[size_t(i)]->installEventFilter(this);
    }
    // Existing handlers are taken off the button before ok() is connected. Otherwise a click would
    // run both, and the window could close on a table without qualifiers before ok() had asked
    // about it. The double-click below is replaced for the same reason.
    disconnect(cmdListBox[1], &QPushButton::clicked, nullptr, nullptr);
    connect(cmdListBox[1], &QPushButton::clicked, this, &SelectQualifierTableWindow::ok);
    connect(cmdListBox[5], &QPushButton::clicked, this, &SelectQualifierTableWindow::editTables);
    disconnect(grid_, &QTableWidget::cellDoubleClicked, nullptr, nullptr);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int r, int) {
        if (r >= 0) ok();
    });
    addSortAndHideMenus();
    addPrintItems();
    LoadFormSize(kSelectTableSection, this, false, true);
    loadColumnSettings(kSelectTableSection, false);
    loadTableList();
}

// The editor works on its own copy and may have saved, so the list is read from the file again.
// That also selects the current table anew.
void SelectQualifierTableWindow::editTables() {
    ShowEditQualifierTable();
    loadTableList();
}

bool SelectQualifierTableWindow::ctrlKey(int key, bool) {
    if (key == Qt::Key_M) openMenu();
    else if (key == Qt::Key_E) editTables();
    else return false;
    return true;
}

void SelectQualifierTableWindow::saveSettings() {
    SaveFormPlacement(kSelectTableSection, this);
    saveColumnSettings(kSelectTableSection, false);
}

void SelectQualifierTableWindow::loadTableList() {
    const std::vector<QualifierTable> tables = ReadQualifierTables(path);
    flexTableList->setRowCount(int(tables.size()));
    for (size_t i = 0; i < tables.size(); ++i) {
        flexTableList->setItem(int(i), 0, new QTableWidgetItem(tables[i].name));
        // This column is more than display: ok() tests it for being empty, and
        // SelectQualifierTable returns its text as the table's qualifiers.
        flexTableList->setItem(int(i), 1, new QTableWidgetItem(TableQualifiersText(tables[i])));
        flexTableList->setItem(int(i), 2, new QTableWidgetItem(baseName));
    }
    // FindQualifierTable gives a negative result when the current table is not in the file, and
    // max turns that into the first row. selectRow gets the index plus one, so index 2 is passed
    // as 3. An empty list selects nothing.
    const int current = std::max(0, FindQualifierTable(tables, GetQualifierTableName()));
    if (!tables.empty()) selectRow(current + 1);
}

// A table with qualifiers closes the window. One without them brings up a question instead, and
// the window stays open whatever the answer: after Yes the editor runs, the list is read again,
// and O&K has to be pressed once more.
void SelectQualifierTableWindow::ok() {
    const int r = flexTableList->currentRow();
    // Without a table chosen (an empty list) O&K closes the window, and no table comes back.
    if (r < 0 || !flexTableList->item(r, 1) || !flexTableList->item(r, 1)->text().isEmpty()) {
        finish(QStringLiteral("OK"));
        return;
    }
    if (app::YesNoCancelBox(QStringLiteral("No qualifiers in selected table:") + kCrLf + flexTableList->item(r, 0)->text() +
                            kCrLf + kCrLf + QStringLiteral("Edit Qualifier Table?")) == platform::IDYES)
        editTables();
}

// Both results are emptied first, so each way of leaving without a choice gives an empty name,
// which chooseTable takes as no change. The window's settings are saved in either case.
void SelectQualifierTable(QString& name, QString& qualifiers) {
    name.clear();
    qualifiers.clear();
    SelectQualifierTableWindow window(QApplication::activeWindow());
    window.exec();
    window.saveSettings();
    const QString tag = window.tag();
    const int r = window.flexTableList->currentRow();
    // An empty tag and "True" both count as no choice. The row is tested as well, because O&K on
    // an empty list finishes with "OK" although the current row is -1, and there would be no items
    // to read below.
    if (tag.isEmpty() || tag == QStringLiteral("True") || r < 0) return;
    name = window.flexTableList->item(r, 0)->text();
    qualifiers = window.flexTableList->item(r, 1)->text();
}

// ---- Edit Qualifier Table

namespace {
const QString kEditTableSection = QStringLiteral("Edit Qualifier Table");

// The editor's find text, options and replace texts last for the program's run.
output::FindState& EditorFindState() {
    static output::FindState state;
    return state;
}
QString& EditorReplaceText() {
    static QString text;
    return text;
}
QStringList& EditorReplaceHistory() {
    static QStringList history;
    return history;
}
}  // namespace

EditQualifierTableWindow::EditQualifierTableWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmEditQualTable"));
    // The tables are loaded before the grids exist, and from then on the window works on this
    // copy. showTables at the end of the constructor fills the grids from it.
    editor.load();
    QString path;
    QualTableFilePath(path, baseName_);
    setWindowTitle(kEditTableSection + QStringLiteral(" - ") + baseName_);
    grdTables = new QTableWidget(0, 1, this);
    grdTables->setObjectName(QStringLiteral("grdTables"));
    grdTables->horizontalHeader()->hide();
    grdQualifiers = new QTableWidget(0, 0, this);
    grdQualifiers->setObjectName(QStringLiteral("grdQualifiers"));
    for (QTableWidget* g : {grdTables, grdQualifiers}) {
        g->verticalHeader()->hide();
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        // With no edit triggers, a cell editor opens only through editItem in commands 2 and 16.
        // Letters typed in a grid therefore stay free for the access keys handled in eventFilter.
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        g->installEventFilter(this);
    }
    grdQualifiers->viewport()->installEventFilter(this);  // the tooltip of a cut-off qualifier
    lblQualifiers = new QLabel(QStringLiteral("&Qualifiers in Table:"), this);
    lblQualifiers->setObjectName(QStringLiteral("lblQualifiers"));
    lblQualifiers->setBuddy(grdQualifiers);
    lblQualifiers->installEventFilter(this);
    struct ButtonSpec {
        int index;
        const char* caption;
        const char* tip;
    };
    // The index is the button's place in the array, part of its object name and its command number
    // at once; the order of the rows is the order on screen. That is why 16 can stand between 6
    // and 7. A changed number also has to change in command(), updateButtons and the menus.
    const ButtonSpec buttons[] = {{0, "&New...", "Add New Table for Qualifiers"},
                                  {1, "&Delete...", "Delete Current Qualifier Table"},
                                  {2, "Rena&me", "Rename Table Name (F2)"},
                                  {3, "Cop&y...", "Copy Current Table with a New Name"},
                                  {5, "&Add...", "Add Qualifier to Current Table"},
                                  {6, "&Remove", "Remove Current Qualifier from Table"},
                                  {16, "&Edit", "Change Qualifier Name in Table (F2)"},
                                  {7, "Move &Up", "Move Current Qualifier up in the Table"},
                                  {8, "Move Do&wn", "Move Current Qualifier down in the Table"},
                                  {9, "S&ort", "Sort Qualifiers in the Table"},
                                  {15, "&Find...", "Find Text in all Qualifiers"},
                                  {10, "Rep&lace...", "Find and Replace Text in all Qualifiers"},
                                  {11, "&Print...", "Select Print Choices for Qualifier Table"},
                                  {12, "&Save", "Save all Qualifier Tables"},
                                  {13, "&Close", "Exit Window"},
                                  {14, "&Help...", "Display Online Help About this Screen"}};
    auto* side = new QVBoxLayout;
    auto* bottom = new QHBoxLayout;
    for (const ButtonSpec& b : buttons) {
        QPushButton* button = Button(this, QString::fromLatin1(b.caption), QStringLiteral("cmdEditQualTable%1").arg(b.index));
        button->setToolTip(QString::fromLatin1(b.tip));
        button->installEventFilter(this);
        cmdEditQualTable[size_t(b.index)] = button;
        // Indexes 11 to 14 (Print, Save, Close and Help) go in the bottom row and the others in
        // the side column. The stretch added after Print leaves it at the left and pushes the
        // other three to the right.
        if (b.index >= 11 && b.index <= 14) bottom->addWidget(button);
        else {
            if (b.index == 15) side->addStretch();  // Find and Replace stand at the foot of the column
            side->addWidget(button);
        }
        if (b.index == 11) bottom->addStretch();
        // Print is left out because it gets its own connection further down, which opens its menu.
        // Connected here too, one click would open the menu twice.
        if (b.index != 11) connect(button, &QPushButton::clicked, this, [this, i = b.index] { command(i); });
    }
    cmdEditQualTable[4] = Button(this, QStringLiteral("&Import..."), QStringLiteral("cmdEditQualTable4"));
    cmdEditQualTable[4]->setToolTip(QStringLiteral("Import Qualifier Tables from other Entity"));
    cmdEditQualTable[4]->hide();
    cmdEditQualTable[12]->setDefault(true);
    auto* qualifierColumn = new QVBoxLayout;
    qualifierColumn->addWidget(lblQualifiers);
    qualifierColumn->addWidget(grdQualifiers);
    auto* tableColumn = new QVBoxLayout;
    lblTables = new QLabel(QStringLiteral("&Tables:"), this);
    lblTables->setObjectName(QStringLiteral("lblTables"));
    lblTables->setBuddy(grdTables);
    tableColumn->addWidget(lblTables);
    tableColumn->addWidget(grdTables);
    // The two grids share the width left of the buttons equally; a line runs across above the bottom row. The
    // layout gives the window its least size (the buttons' column and the bottom row).
    auto* grids = new QHBoxLayout;
    grids->addLayout(tableColumn, 1);
    grids->addLayout(qualifierColumn, 1);
    grids->addLayout(side);
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grids);
    layout->addWidget(separator);
    layout->addLayout(bottom);

    // The pop-up menus: tables, qualifiers and printing.
    auto item = [this](QMenu* menu, const QString& caption, int command) {
        // The inner this-> is needed because the lambda's number is also called command and hides
        // the method. Each action is stored under its number, so that updateButtons can enable a
        // button and its menu items together.
        QAction* a = menu->addAction(caption, this, [this, command] { this->command(command); });
        commandItems_[size_t(command)].push_back(a);
        return a;
    };
    mnuTables = new QMenu(this);
    mnuTables->setObjectName(QStringLiteral("mnuTables"));
    item(mnuTables, QStringLiteral("&New..."), 0);
    item(mnuTables, QStringLiteral("&Delete..."), 1);
    item(mnuTables, QStringLiteral("Rena&me...\tF2"), 2);
    item(mnuTables, QStringLiteral("Cop&y..."), 3);
    mnuTables->addSeparator();
    mnuQualifiers = new QMenu(this);
    mnuQualifiers->setObjectName(QStringLiteral("mnuQualifiers"));
    item(mnuQualifiers, QStringLiteral("&Add..."), 5);
    item(mnuQualifiers, QStringLiteral("&Remove"), 6);
    item(mnuQualifiers, QStringLiteral("&Edit"), 16);
    item(mnuQualifiers, QStringLiteral("Move &Up"), 7);
    item(mnuQualifiers, QStringLiteral("Move Do&wn"), 8);
    item(mnuQualifiers, QStringLiteral("S&ort"), 9);
    mnuQualifiers->addSeparator();
    item(mnuQualifiers, QStringLiteral("&Find..."), 15);
    mnuFindNext = mnuQualifiers->addAction(QStringLiteral("Find &Next\tF3"), this, [this] { findQualifier(true); });
    mnuFindNext->setObjectName(QStringLiteral("mnuFindNext"));
    item(mnuQualifiers, QStringLiteral("Rep&lace..."), 10);
    if (::IsTestMode()) {  // the file itself, in the text editor, for whoever tests the program
        mnuQualifiers->addSeparator()->setObjectName(QStringLiteral("mnuQualifierslineTest"));
        // path is a local of the constructor, so the action keeps its own copy; a reference would
        // be dead by the time the menu is used.
        mnuQualifiers->addAction(QStringLiteral("&View Qualifier Table File..."), this, [path] { app::OpenInNotepad(path); })
            ->setObjectName(QStringLiteral("mnuViewQualifierFile"));
    }
    mnuQualifiers->addSeparator();
    mnuPrint = new QMenu(this);
    mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    mnuPrintTables = mnuPrint->addAction(QStringLiteral("Print Qualifier &Table..."), this, [this] { printTables(); });
    mnuPrintCurrent = mnuPrint->addAction(QStringLiteral("Print Qualifiers in &Current Table..."), this,
                                          [this] { printCurrentTable(); });
    mnuPrintAll = mnuPrint->addAction(QStringLiteral("Print &Qualifiers in All Tables..."), this,
                                      [this] { printAllTables(); });
    mnuPrint->addAction(QStringLiteral("Print &Screen"), this, [this] { app::PrintFormImage(this); });
    // The same action objects stand in two menus, so enabling or disabling one in updateButtons
    // shows in both places.
    mnuTables->addAction(mnuPrintTables);
    mnuQualifiers->addAction(mnuPrintCurrent);
    mnuQualifiers->addAction(mnuPrintAll);
    connect(cmdEditQualTable[11], &QPushButton::clicked, this, [this] {
        mnuPrint->popup(cmdEditQualTable[11]->mapToGlobal(cmdEditQualTable[11]->rect().topRight()));
    });
    connect(grdTables, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { mnuTables->popup(grdTables->viewport()->mapToGlobal(at)); });
    connect(grdQualifiers, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { mnuQualifiers->popup(grdQualifiers->viewport()->mapToGlobal(at)); });

    // showTables and the all-tables view also move the current cell, and filling_ keeps those
    // moves from being taken for a choice by the user. currentRow counts from 1: choosing a table
    // starts at its first qualifier, or at 0 when it has none.
    connect(grdTables, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (filling_ || row < 0) return;
        editor.current = row;
        editor.currentRow = editor.QualifierCount(row) > 0 ? 1 : 0;
        showTables();
    });
    connect(grdQualifiers, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
        if (filling_ || row < 0) return;
        // The editor counts qualifier rows from 1 and the grid from 0, so grid row 0 is currentRow
        // 1.
        editor.currentRow = row + 1;
        if (col >= 0 && col != editor.current) {
            // In the all-tables view a cell of another column makes its table current.
            editor.current = col;
            // Without the flag, moving the current cell in the tables grid would run its handler,
            // which sets currentRow back to 1 and loses the row just clicked.
            filling_ = true;
            grdTables->setCurrentCell(col, 0);
            filling_ = false;
        }
        updateButtons();
    });
    // Names and qualifiers are edited in place. A table name another table has (without regard to case), an empty
    // name, or a text that cannot be stored keeps the editor open; so does a qualifier the table already holds.
    grdTables->setItemDelegate(new CheckedCellDelegate(
        [this](const QModelIndex& index, const QString& text) {
            if (text.isEmpty() || !IsStorableQualifierText(text)) return false;
            const int other = FindQualifierTable(editor.tables, text);
            // A match on the row being edited is the table itself, so changing only the case of
            // its name, as from "West" to "WEST", is let through.
            return other < 0 || other == index.row();
        },
        grdTables));
    grdQualifiers->setItemDelegate(new CheckedCellDelegate(
        [this](const QModelIndex& index, const QString& text) {
            // Unlike a table name, a qualifier may be emptied here: empty text skips the
            // comparison in the loop below, and so does the cell's own row, so leaving a qualifier
            // as it was is not a duplicate.
            if (!IsStorableQualifierText(text)) return false;
            if (index.column() < 0 || size_t(index.column()) >= editor.tables.size()) return false;
            const QStringList& cells = editor.tables[size_t(index.column())].cells;
            for (int i = 0; i < cells.size(); ++i)
                if (i != index.row() && !text.isEmpty() && cells[i].compare(text, Qt::CaseInsensitive) == 0)
                    return false;
            return true;
        },
        grdQualifiers));
    // The grids are filled again after the edit has ended, never inside the model's change.
    connect(grdTables, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Filling a table widget also raises itemChanged, so without this test each refill would
        // count as a rename and queue yet another refill.
        if (filling_ || !item) return;
        editor.RenameTable(item->row(), item->text().trimmed());
        QMetaObject::invokeMethod(this, [this] { showTables(); }, Qt::QueuedConnection);
    });
    connect(grdQualifiers, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (filling_ || !item || item->column() != editor.current) return;
        // The grid has as many rows as the longest table, so a shorter table's list may not reach
        // the edited row. With two cells and an edit in grid row 4, three empty cells are added,
        // which makes five, and currentRow becomes 5. The place then exists when EditQualifier
        // runs.
        QStringList& cells = editor.tables[size_t(editor.current)].cells;
        while (cells.size() <= item->row()) cells << QString();
        editor.currentRow = item->row() + 1;
        editor.EditQualifier(item->text().trimmed());
        QMetaObject::invokeMethod(this, [this] { showTables(); }, Qt::QueuedConnection);
    });
    connect(grdTables, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        if (row >= 0) command(2);
    });
    connect(grdQualifiers, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        if (row >= 0) command(16);
    });
    LoadFormSize(kEditTableSection, this, false, true);
    showTables();
}

void EditQualifierTableWindow::setAllTablesView(bool on) {
    allTablesView_ = on;
    showTables();
}

// Rebuilds both grids from the editor and is the one place that fills them. filling_ is set
// throughout, so the handlers for cell changes and edits ignore what happens here. The buttons are
// updated last because they depend on the corrected current table and on the new row count.
void EditQualifierTableWindow::showTables() {
    filling_ = true;
    const int n = int(editor.tables.size());
    grdTables->setRowCount(n);
    int longest = 0;
    QStringList names;
    for (int i = 0; i < n; ++i) {
        grdTables->setItem(i, 0, new QTableWidgetItem(editor.tables[size_t(i)].name));
        names << editor.tables[size_t(i)].name;
        longest = std::max(longest, int(editor.tables[size_t(i)].cells.size()));
    }
    // Keeps the current table inside the list after a deletion: with current at 2 and two tables
    // left it becomes 1, and with none left it becomes -1, which the rest of the window reads as
    // no table.
    if (editor.current >= n) editor.current = n - 1;
    if (editor.current >= 0) grdTables->setCurrentCell(editor.current, 0);
    // One column a table, one row a qualifier place; outside the all-tables view only the current table's column
    // and its filled rows show.
    grdQualifiers->setColumnCount(n);
    grdQualifiers->setRowCount(longest);
    grdQualifiers->setHorizontalHeaderLabels(names);
    for (int i = 0; i < n; ++i) {
        const QStringList& cells = editor.tables[size_t(i)].cells;
        // Places beyond the end of a shorter table get empty items as well, so command 16 finds an
        // item to edit wherever the current row lies within the grid.
        for (int j = 0; j < longest; ++j) grdQualifiers->setItem(j, i, new QTableWidgetItem(j < cells.size() ? cells[j] : QString()));
        grdQualifiers->setColumnHidden(i, !allTablesView_ && i != editor.current);
    }
    const QStringList current = editor.current >= 0 ? editor.tables[size_t(editor.current)].cells : QStringList();
    // Empty rows are hidden and not removed, so grid row j still stands for cells[j] and
    // currentRow needs no conversion.
    for (int j = 0; j < longest; ++j)
        grdQualifiers->setRowHidden(j, !allTablesView_ && (j >= current.size() || current[j].isEmpty()));
    // A currentRow of 0 (no qualifier), or one past the longest table, leaves the grid's current
    // cell alone.
    if (editor.current >= 0 && editor.currentRow >= 1 && editor.currentRow <= longest)
        grdQualifiers->setCurrentCell(editor.currentRow - 1, editor.current);
    filling_ = false;
    updateButtons();
}

void EditQualifierTableWindow::updateButtons() {
    const bool tables = !editor.tables.empty();
    const int n = editor.QualifierCount(editor.current), r = editor.currentRow;
    const bool column = editor.current >= 0;
    // Sets the button and the menu items of one command alike, so the two cannot differ.
    auto enable = [this](int command, bool on) {
        if (cmdEditQualTable[size_t(command)]) cmdEditQualTable[size_t(command)]->setEnabled(on);
        for (QAction* a : commandItems_[size_t(command)]) a->setEnabled(on);
    };
    enable(0, true);
    for (int i : {1, 2, 3}) enable(i, tables);
    enable(5, tables);
    enable(6, n > 0 && r > 0 && column);
    enable(16, n > 0 && r > 0 && column);
    // The ends of the table limit the moves. With three qualifiers, row 1 enables only Move Down,
    // row 2 both, and row 3 only Move Up, as 3 > 2. With none, row 0 is greater than -1, and Move
    // Down is disabled.
    enable(7, r > 1);
    if (r > n - 1) enable(8, false);
    else if (r >= 1) enable(8, true);
    enable(9, n > 1);
    // The row count is that of the longest table, so Find and Replace stay enabled on an empty
    // table as long as some table has cells. It is read from the grid, so the grid must be filled
    // before this runs.
    const bool searchable = grdQualifiers->rowCount() >= 1 && column;
    enable(15, searchable);
    enable(10, searchable);
    // Find Next needs the text of an earlier search. That state lasts beyond this window, so the
    // item can be enabled as soon as the editor opens.
    mnuFindNext->setEnabled(searchable && !EditorFindState().text.isEmpty());
    mnuPrintTables->setEnabled(tables);
    mnuPrintCurrent->setEnabled(column);
    mnuPrintAll->setEnabled(column);
    // Save depends on unsaved changes alone and has no menu item, so it is set directly.
    cmdEditQualTable[12]->setEnabled(editor.changed);
}

// The input box has no Help button (the desktop's input dialog offers none); the window's F1 covers these names.
QString EditQualifierTableWindow::askTableName(const QString& prompt, const QString& title) {
    // Trimming makes an entry of blanks empty, and the callers take an empty name as a reason to
    // do nothing.
    return platform::ui().inputBox(prompt, title, QString()).trimmed();
}

// The search runs from the current cell over the columns from the current table's to the last, and the rows from the
// current one down; a match in another table shows that table.
void EditQualifierTableWindow::findQualifier(bool next) {
    output::FindState& state = EditorFindState();
    platform::ReportGrid grid;
    editor.ToGrid(grid, true);
    // The search runs on a grid copied from the editor. Qualifiers start in its row 1, so fewer
    // than two rows leaves nothing to search.
    if (grid.rows() < 2 || grid.cols() < 1) return;
    bool found = false;
    // Find Next goes on from the stored state and so does not set the start again. If no text has
    // been searched for yet, it falls through to the dialog, as Find does.
    if (next && !state.text.isEmpty()) {
        found = output::FindFlexNext(grid, state, QStringLiteral("Find"), false);
    } else {
        startSearchAtCurrentCell(grid, state);
        found = output::FindFlexDialog(grid, state, QStringLiteral("Find"), this);
    }
    if (found) moveToGridCell(grid);
}

void EditQualifierTableWindow::replaceQualifiers() {
    output::FindState& state = EditorFindState();
    platform::ReportGrid grid;
    editor.ToGrid(grid, true);
    if (grid.rows() < 2 || grid.cols() < 1) return;
    startSearchAtCurrentCell(grid, state);
    output::ReplaceFlexDialog(grid, state, EditorReplaceText(), EditorReplaceHistory(), QStringLiteral("Replace"), false,
                              this);
    // Replace works on the copied grid, so its changes reach the tables only by being taken back
    // here. moveToGridCell then refills the grids and shows them.
    editor.TakeQualifiersFrom(grid);
    moveToGridCell(grid);
}

// The search runs from the current cell: the qualifier grids select one cell at a time (a qualifier is edited cell
// by cell), so there is no block of cells to search over.
void EditQualifierTableWindow::startSearchAtCurrentCell(const platform::ReportGrid& grid, output::FindState& state) {
    // The start is set from the editor's position each time, because the find state is kept
    // between windows and may hold limits for other tables. max covers a current table of -1,
    // which starts at column 0.
    state.firstCol = std::max(0, editor.current);
    state.lastCol = grid.cols() - 1;
    state.lastRow = grid.rows() - 1;
    state.rangeStart = 1;
    // A current row of 0 becomes 1, the first qualifier row. std::clamp needs its upper limit to
    // be no lower than its lower one, which holds because both callers return early when the grid
    // has fewer than two rows.
    state.startRow = std::clamp(editor.currentRow, 1, grid.rows() - 1);
    // Set one column to the left of the starting one: table 2 gives 1, and table 0 gives -1.
    state.currentCol = std::max(0, editor.current) - 1;
}

// The copied grid has one column a table and its qualifiers from row 1, so its position carries
// over to the editor unchanged. Without a valid cell the old position stays, but the grids are
// still refilled, as Replace may have changed the texts.
void EditQualifierTableWindow::moveToGridCell(const platform::ReportGrid& grid) {
    if (grid.currentRow() >= 1 && grid.currentCol() >= 0) {
        editor.current = grid.currentCol();
        editor.currentRow = grid.currentRow();
    }
    showTables();
    grdQualifiers->setFocus();
}

int EditQualifierTableWindow::printTables() {
    if (editor.tables.empty()) {
        app::InfoBox(QStringLiteral("No qualifiers in Qualifier Table to print."));
        return 0;
    }
    platform::ReportGrid grid;
    // One row a table and a single column. The fixed rows and columns are set to 0, so that the
    // first name is printed as data and not as a heading.
    grid.clear(int(editor.tables.size()), 1);
    grid.setFixedRows(0);
    grid.setFixedCols(0);
    for (size_t i = 0; i < editor.tables.size(); ++i) grid.setText(int(i), 0, editor.tables[i].name);
    return output::FlexPrintGrid(grid, QStringLiteral("Qualifier Table for ") + baseName_, this);
}

int EditQualifierTableWindow::printCurrentTable() {
    if (editor.current < 0) {
        app::InfoBox(QStringLiteral("No qualifers in table to print."));
        return 0;
    }
    platform::ReportGrid grid;
    // Copied from the grid on screen, whereas printAllTables builds its grid from the editor's
    // tables.
    CopyTableToGrid(*grdQualifiers, grid);
    return output::FlexPrintGrid(grid, QStringLiteral("Qualifiers in Table ") + editor.tables[size_t(editor.current)].name +
                                           QStringLiteral(" for ") + baseName_,
                                 this);
}

int EditQualifierTableWindow::printAllTables() {
    if (editor.current < 0) {
        app::InfoBox(QStringLiteral("No qualifiers in All Qualifier Tables to print."));
        return 0;
    }
    platform::ReportGrid grid;
    editor.ToGrid(grid, false);
    return output::FlexPrintGrid(grid, QStringLiteral("All Qualifier Tables for ") + baseName_, this);
}

// The buttons, menus, double-clicks and F2 come here by number. A case that breaks ends in
// showTables, which shows the change and sets the buttons. Rename and Edit return instead once
// they have opened a cell editor, because refilling the grid would replace the very item being
// edited. The other returning cases do their own refresh or need none.
void EditQualifierTableWindow::command(int index) {
    switch (index) {
    case 0: {
        const QString name = askTableName(QStringLiteral("Enter name for New Qualifier Table:"), QStringLiteral("New Qualifier Table"));
        if (!name.isEmpty()) editor.AddTable(name);
        break;
    }
    case 1:
        if (editor.current >= 0) {
            platform::MessageBoxRequest request;
            request.text = QStringLiteral("Delete Qualifier Table:") + kCrLf + QLatin1Char('\t') +
                           editor.tables[size_t(editor.current)].name;
            request.title = QStringLiteral("Delete Qualifer Table");
            request.buttons = platform::MB_YESNOCANCEL;
            request.icon = platform::MB_ICONQUESTION;
            // The second button, No, is the default, so pressing Enter at once does not delete the
            // table.
            request.defaultButton = platform::MB_DEFBUTTON2;
            request.helpTopic = kEditTableSection;
            if (platform::ui().messageBox(request) == platform::IDYES) editor.DeleteTable();
        }
        break;
    case 2:  // Rename: the table's name is edited in place
        if (editor.current >= 0 && grdTables->item(editor.current, 0)) {
            grdTables->setCurrentCell(editor.current, 0);
            grdTables->editItem(grdTables->item(editor.current, 0));
        }
        return;
    case 3:
        if (editor.current >= 0) {
            const QString name = askTableName(QStringLiteral("Enter name to copy Qualifier Table:") + kCrLf + QLatin1Char('\t') +
                                                  editor.tables[size_t(editor.current)].name + kCrLf + QStringLiteral("to:"),
                                              QStringLiteral("Copy Qualifier Table"));
            if (!name.isEmpty()) editor.CopyTable(name);
        }
        break;
    case 4: app::InfoBox(QStringLiteral("Import")); break;
    case 5: {
        // The add dialog writes its entry to the shared qualifier, and its account list does so
        // even before a cancel. The copy keeps editing a table from changing the qualifier in
        // force outside.
        const QString saved = GLOBAL.sAcctQual;
        QString q;
        ShowAddQualifierDialog(q);
        GLOBAL.sAcctQual = saved;
        if (!q.isEmpty()) editor.AddQualifier(q);
        break;
    }
    case 6: editor.RemoveQualifier(); break;
    case 16: {  // Edit: the current qualifier is edited in place
        // currentRow counts from 1, so it may equal the row count, and 1 is taken off to find the
        // grid's item. With 0 there is no qualifier to edit.
        if (editor.current < 0 || editor.currentRow < 1 || editor.currentRow > grdQualifiers->rowCount()) break;
        if (QTableWidgetItem* item = grdQualifiers->item(editor.currentRow - 1, editor.current)) {
            grdQualifiers->setCurrentItem(item);
            grdQualifiers->editItem(item);
        }
        return;
    }
    case 7: editor.MoveUp(); break;
    case 8: editor.MoveDown(); break;
    case 9: editor.Sort(); break;
    case 10: replaceQualifiers(); return;
    case 11:
        mnuPrint->popup(cmdEditQualTable[11]->mapToGlobal(cmdEditQualTable[11]->rect().topRight()));
        return;
    case 12: editor.Save(); break;
    case 13: close(); return;
    case 14: app::ShowHelp(kEditTableSection); break;
    case 15: findQualifier(false); return;
    default: app::InfoBox(QStringLiteral("Invalid cmd button") + QString::number(index)); break;
    }
    showTables();
}

void EditQualifierTableWindow::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (key == Qt::Key_Escape) {
        // close() sends a close event, and closeEvent asks about unsaved changes. QDialog's own
        // answer to Escape is to reject the dialog without that event, so the question would be
        // skipped.
        close();
        return;
    }
    // This window is not a PickerDialog, so F1 and F3 act at key-down here, and F3 finds the next
    // match and does not accept.
    if (mods == Qt::NoModifier && (key == Qt::Key_F1 || key == Qt::Key_F3)) {
        if (key == Qt::Key_F1) app::ShowHelp(kEditTableSection);
        else findQualifier(true);
        return;
    }
    if (app::KeyDownPrintForm(event, this)) return;
    QDialog::keyPressEvent(event);
}

bool EditQualifierTableWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grdQualifiers->viewport() && event->type() == QEvent::ToolTip) {
        // A qualifier wider than its column shows whole in the tooltip; others show none.
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = grdQualifiers->indexAt(help->pos());
        const QString text = index.isValid() ? index.data().toString() : QString();
        const int margin = grdQualifiers->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grdQualifiers);
        // The width needed is the text plus a margin on both sides and 2 more. With a margin of 3
        // and a text 90 wide that is 98, so a column of 97 gets the tooltip and one of 98 does
        // not. Off the cells the text is empty, and the column width is not asked for.
        const int width = grdQualifiers->fontMetrics().horizontalAdvance(text) + 2 * margin + 2;
        if (!text.isEmpty() && width > grdQualifiers->columnWidth(index.column()))
            QToolTip::showText(help->globalPos(), text, grdQualifiers->viewport());
        else
            QToolTip::hideText();
        return true;
    }
    // Releasing the mouse on the label above the qualifiers switches between the current table and
    // all tables.
    if (watched == lblQualifiers && event->type() == QEvent::MouseButtonRelease) {
        setAllTablesView(!allTablesView_);
        return true;
    }
    if ((watched == grdTables || watched == grdQualifiers) &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        QLabel* label = watched == grdTables ? lblTables : lblQualifiers;
        if (event->type() == QEvent::FocusIn) app::GotFocusLbl(label);
        else app::LostFocusLbl(label);
    }
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const int key = keyEvent->key();
    const Qt::KeyboardModifiers mods = keyEvent->modifiers() & ~Qt::KeypadModifier;
    if (watched == grdTables || watched == grdQualifiers) {
        const bool tables = watched == grdTables;
        if (key == Qt::Key_Menu) {
            QTableWidget* g = tables ? grdTables : grdQualifiers;
            (tables ? mnuTables : mnuQualifiers)->popup(g->mapToGlobal(g->rect().center()));
            return true;
        }
        // Left and Right walk across the window: New button, tables, qualifiers, Add button. In
        // the all-tables view the qualifiers keep both arrows, since there they move between the
        // tables' columns.
        if (mods == Qt::NoModifier && key == Qt::Key_Left && (tables || !allTablesView_)) {
            (tables ? static_cast<QWidget*>(cmdEditQualTable[0]) : grdTables)->setFocus();
            return true;
        }
        if (mods == Qt::NoModifier && key == Qt::Key_Right && (tables || !allTablesView_)) {
            (tables ? static_cast<QWidget*>(grdQualifiers) : cmdEditQualTable[5])->setFocus();
            return true;
        }
        if (mods == Qt::NoModifier && key == Qt::Key_F2) {
            command(tables ? 2 : 16);
            return true;
        }
        if (!tables && mods == Qt::ControlModifier && key == Qt::Key_V) {
            pasteIntoQualifier();
            return true;
        }
    }
    // A letter typed in the window (on a button or in a grid; a cell being edited has an editor of its own, which
    // keeps its letters) presses the shown button of that access key; else Q and T go to the grids.
    const bool letterTarget = qobject_cast<QPushButton*>(watched) || watched == grdTables || watched == grdQualifiers;
    if (letterTarget && (mods & (Qt::ControlModifier | Qt::AltModifier)) == 0 &&
        keyEvent->text().size() == 1 && keyEvent->text()[0].isLetter()) {
        const int code = keyEvent->text()[0].toUpper().unicode();
        // Hidden buttons are passed over, and AccessKeyOf is told whether the button is enabled.
        // Buttons come before the two grids, so a button that used Q or T as its access key would
        // win over them.
        for (QPushButton* b : cmdEditQualTable)
            if (b && b->isVisible() && app::AccessKeyOf(b->text(), b->isEnabled()) == code) {
                if (b == cmdEditQualTable[11]) command(11);
                else b->click();
                return true;
            }
        if (code == 'Q' || code == 'T') {
            (code == 'Q' ? grdQualifiers : grdTables)->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Ctrl+V in the qualifiers: the clipboard's text into the current qualifier, checked as an edit is.
void EditQualifierTableWindow::pasteIntoQualifier() {
    // Pasting needs a current table and a current qualifier; a new place is made with Add and not
    // by pasting.
    if (editor.current < 0 || editor.currentRow < 1) return;
    // The list is lengthened to reach the current row: with currentRow 4 and two cells, two empty
    // ones are added, so that the fourth place exists for EditQualifier.
    QStringList& cells = editor.tables[size_t(editor.current)].cells;
    while (cells.size() < editor.currentRow) cells << QString();
    editor.EditQualifier(QApplication::clipboard()->text().trimmed());
    showTables();
}

// The placement is saved first, so it is kept even when the user then decides to stay in the
// window. Cancel ignores the event and leaves the changes unsaved on screen; No goes on and drops
// them.
void EditQualifierTableWindow::closeEvent(QCloseEvent* event) {
    SaveFormPlacement(QStringLiteral("Edit Qualifier Table"), this);
    if (editor.changed) {
        const int answer = app::YesNoCancelBox(QStringLiteral("Save changes?"));
        if (answer == platform::IDCANCEL) {
            event->ignore();
            return;
        }
        // A save that did not finish (Abort in its error box) keeps the window open, with the changes on screen.
        if (answer == platform::IDYES && !editor.Save()) {
            event->ignore();
            return;
        }
        // Cleared after No as well as after a finished save, so that a further close event does
        // not ask the same question again.
        editor.changed = false;
    }
    event->accept();
    QDialog::closeEvent(event);
}

// Each call makes a new window, which loads the tables afresh. Nothing is returned, so the callers
// read the file again afterwards to learn what was saved.
void ShowEditQualifierTable() {
    EditQualifierTableWindow window(QApplication::activeWindow());
    window.exec();
}

// ---- Enter Symbol

EnterSymbolDialog::EnterSymbolDialog(QWidget* parent) : PickerDialog(parent) {
    setObjectName(QStringLiteral("frmEnterSym"));
    setWindowTitle(QStringLiteral("Enter Symbol"));
    auto* label = new QLabel(QStringLiteral(" &Symbol:"), this);
    label->setObjectName(QStringLiteral("lblSym"));
    auto* symbolBox = new ActionComboBox(this);
    // The list is read when the drop-down first opens, as by "&List", Up and Down.
    symbolBox->onPopup = [this, symbolBox] {
        loadList();
        // The qualified name calls QComboBox's own showPopup directly, past an override in
        // ActionComboBox.
        symbolBox->QComboBox::showPopup();
    };
    cboSym = symbolBox;
    cboSym->setObjectName(QStringLiteral("cboSym"));
    cboSym->setEditable(true);
    cboSym->setInsertPolicy(QComboBox::NoInsert);
    label->setBuddy(cboSym);
    vsbSym = new QScrollBar(Qt::Vertical, this);
    vsbSym->setObjectName(QStringLiteral("vsbSym"));
    // The range is a single value until loadList knows how many symbols there are, so the bar
    // cannot move before that.
    vsbSym->setRange(0, 0);
    static const char* kCaptions[] = {"&List", "O&K ", "Cancel", "&Help"};
    for (int i = 0; i < 4; ++i) cmdSym[size_t(i)] = Button(this, QString::fromLatin1(kCaptions[i]), QStringLiteral("cmdSym%1").arg(i));
    cmdSym[1]->setDefault(true);
    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(cboSym, 0, 1);
    grid->addWidget(vsbSym, 0, 2);
    for (int i = 0; i < 4; ++i) grid->addWidget(cmdSym[size_t(i)], 1, i);
    grid->setSizeConstraint(QLayout::SetFixedSize);  // a fixed border
    connect(cmdSym[0], &QPushButton::clicked, this, &EnterSymbolDialog::toggleList);
    // While the drop-down is open it takes the keys and the mouse: Alt+L and a press on "&List" close it there
    // (the press is not passed on to the button, which would open it again).
    cboSym->view()->installEventFilter(this);
    if (QWidget* popup = cboSym->view()->parentWidget()) popup->installEventFilter(this);
    connect(cmdSym[1], &QPushButton::clicked, this, [this] {
        // Here the tag is on button 1, because O&K has that index in this dialog and List has 0.
        // tag() reads it from the same button.
        cmdSym[1]->setProperty("tag", QStringLiteral("OK"));
        accept();
    });
    connect(cmdSym[2], &QPushButton::clicked, this, [this] {
        cmdSym[1]->setProperty("tag", QStringLiteral("Cancel"));
        reject();
    });
    connect(cmdSym[3], &QPushButton::clicked, this, &EnterSymbolDialog::helpKey);
    connect(vsbSym, &QScrollBar::valueChanged, this, [this](int v) {
        // The bar and the box set each other. That comes to rest because neither signals when it
        // is given the value it already has: moving the bar to 3 selects item 3, which sets the
        // bar to 3, and nothing more follows.
        if (v >= 0 && v < cboSym->count()) cboSym->setCurrentIndex(v);
    });
    // The scroll bar follows a choice from the list. Typing leaves it where it is and never selects the whole text:
    // were typing to select it, the next key typed would replace what was typed before it.
    connect(cboSym, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0) vsbSym->setValue(i);
    });
    connect(cboSym->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        // Text already in capitals is left alone. Otherwise setText would move the cursor to the
        // end, so its place is put back, and typing in the middle of a symbol can go on.
        if (text == text.toUpper()) return;
        const int at = cboSym->lineEdit()->cursorPosition();
        cboSym->lineEdit()->setText(text.toUpper());
        cboSym->lineEdit()->setCursorPosition(at);
    });
    cmdSym[1]->setProperty("tag", QStringLiteral("Cancel"));
    KeepTextAtFocus(cboSym);
    cboSym->installEventFilter(this);
    for (QPushButton* b : cmdSym) watchLetters({b});
    app::cmd_FontBold(this);
    app::InstallFocusCues(this);
    app::InstallLabelAndFrameCues(this);  // " &Symbol:" while the box has the focus
}

void EnterSymbolDialog::helpKey() {
    app::ShowHelp(QStringLiteral("Enter Symbol"));
    cmdSym[1]->setFocus();
}

void EnterSymbolDialog::acceptKey() { cmdSym[1]->click(); }

// S the box, H help, L the list.
bool EnterSymbolDialog::letterKey(int letter, QWidget*) {
    switch (letter) {
    case 'S': cboSym->setFocus(); return true;
    case 'H': helpKey(); return true;
    case 'L': cmdSym[0]->click(); return true;
    default: return false;
    }
}

// Serves the List button, Alt+L in the open list and a mouse press on List while the list is open.
// The symbols are loaded before the list shows; the box's own popup handler asks for them too, but
// loadList returns at once the second time.
void EnterSymbolDialog::toggleList() {
    cboSym->setFocus();
    if (cboSym->view()->isVisible()) {
        cboSym->hidePopup();
        return;
    }
    loadList();
    cboSym->showPopup();
}

// Up and Down (not Alt+Down) load the list first; Ctrl+Home and Ctrl+End select the first and the last symbol;
// Ctrl+V pastes lines and tabs as commas.
bool EnterSymbolDialog::eventFilter(QObject* watched, QEvent* event) {
    QWidget* popup = cboSym->view()->parentWidget();
    if (watched == cboSym->view() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Once open, the list has the keyboard, so the button's access key would not be heard; it
        // is caught here to close the list.
        if (key->key() == Qt::Key_L && (key->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier) {
            toggleList();
            return true;
        }
    }
    if (popup != nullptr && watched == popup) {
        // The attribute set below stays on the popup, so it is taken off at each showing. A press
        // elsewhere can then close the list and still be passed on to the control beneath it.
        if (event->type() == QEvent::Show) popup->setAttribute(Qt::WA_NoMouseReplay, false);
        if (event->type() == QEvent::MouseButtonPress) {
            // The press is reported to the popup, so its position is taken to screen coordinates
            // and then to the button's before it is compared with the button's area.
            const QPoint at = cmdSym[0]->mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            if (cmdSym[0]->isVisible() && cmdSym[0]->rect().contains(at)) {
                popup->setAttribute(Qt::WA_NoMouseReplay);
                toggleList();
                return true;
            }
        }
    }
    if (watched == cboSym && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        // Without the symbols an arrow would have nothing to step through. The event is not taken
        // here, so the box goes on to make the step itself. Alt+Down opens the drop-down, whose
        // own handler loads the list.
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && !(mods & Qt::AltModifier)) loadList();
        if (mods == Qt::ControlModifier && key->key() == Qt::Key_V) {
            // A pasted list of symbols becomes one comma-separated text; the list is read again when next needed.
            platform::ui().setWaitCursor(true);
            cboSym->clear();
            loaded_ = false;
            QString text = QApplication::clipboard()->text();
            // The line ends are first all made \n and then all \r\n, so that LinesToCommas gets a
            // single form. "A\nB\r\nC" becomes "A\r\nB\r\nC". Replacing \n directly would turn the
            // existing \r\n into \r\r\n.
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
            cboSym->setEditText(app::TabsToCommas(app::LinesToCommas(text.replace(QLatin1Char('\n'), QStringLiteral("\r\n")))));
            platform::ui().setWaitCursor(false);
            return true;
        }
        if (mods == Qt::ControlModifier && (key->key() == Qt::Key_Home || key->key() == Qt::Key_End)) {
            loadList();
            // The last symbol is at count - 1; with no symbols the key is taken and nothing is
            // selected.
            if (cboSym->count() > 0) cboSym->setCurrentIndex(key->key() == Qt::Key_Home ? 0 : cboSym->count() - 1);
            return true;
        }
    }
    return PickerDialog::eventFilter(watched, event);
}

QString EnterSymbolDialog::tag() const { return cmdSym[1]->property("tag").toString(); }

// Fills the box once. The flag is set before the symbols are fetched, so a second request does not
// start another load, and an empty result counts as loaded too. Only a paste, which clears the
// box, makes it load again.
void EnterSymbolDialog::loadList() {
    if (loaded_) return;
    loaded_ = true;
    const QString text = cboSym->currentText();
    platform::ui().setWaitCursor(true);
    const QStringList items = SortedSymbols();
    platform::ui().setWaitCursor(false);
    cboSym->clear();
    cboSym->addItems(items);
    // Clearing and filling the box change its text, so what the user had typed is put back
    // afterwards.
    cboSym->setEditText(text);
    // The bar's values are list positions: five symbols give 0 to 4, and max keeps an empty list
    // at 0 to 0.
    vsbSym->setRange(0, std::max(0, cboSym->count() - 1));
}

// On a cancel it returns false and leaves the caller's symbol as it was. On O&K the box's text is
// passed back as it stands, so a pasted list arrives as one comma-separated text.
bool EnterSymbol(QString& symbol) {
    EnterSymbolDialog dialog(QApplication::activeWindow());
    dialog.cboSym->setEditText(symbol);
    LoadFormSize(QStringLiteral("Enter Symbol"), &dialog, false, true);
    dialog.exec();
    SaveFormPlacement(QStringLiteral("Enter Symbol"), &dialog);
    if (dialog.tag() != QStringLiteral("OK")) return false;
    symbol = dialog.cboSym->currentText();
    return true;
}

// Registers the two functions that the rest of the pickers call through hooks, so this has to run
// before either dialog is asked for. The table list, the table editor and the add dialog are
// called directly and need no hook here.
void InstallQualifierDialogs() {
    SetAccountQualifierDialog(RunAccountQualifierDialog);
    SetEnterSymbolDialog(EnterSymbol);
}

}  // namespace pickers
