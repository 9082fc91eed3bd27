/*
 * Runs two modal boxes in which the user types, lists or steps to an account or a payee.
 * ShowAccountBox and ShowPayeeBox fill a box from the caller's texts, run it and hand the texts
 * back on OK alone. Typed text is cleaned and resolved by ok(), which closes the box on success; a
 * row chosen in a list goes through the same ok(), while stepping only puts another name in the
 * box. Names found by lists and steps arrive in GLOBAL, and the outcome is the "tag" property of
 * each box's first button.
 */
#include "pickers/ui/PickerBoxes.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/CommonArea.h"
#include "app/Help.h"
#include "app/MessageBoxes.h"
#include "app/StringHelpers.h"
#include "app/KeyHelpers.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"
#include "ledger/LegacyAccounts.h"
#include "pickers/AccountLookup.h"
#include "pickers/AccountQualifiers.h"
#include "pickers/PayeeLookup.h"
#include "pickers/ui/ChartSelectionWindow.h"
#include "pickers/ui/PickListWindows.h"
#include "pickers/ui/QualifierDialogs.h"
#include "platform/UiService.h"
#include "users/UserProfiles.h"

namespace pickers {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Strips leading spaces only; tabs stay, unlike with QString::trimmed(). Both boxes read typed
// text through it, so a box holding nothing but spaces counts as empty.
QString LTrim(QString t) {
    while (!t.isEmpty() && t.front() == QLatin1Char(' ')) t.remove(0, 1);
    return t;
}
// Takes trailing spaces off names from GLOBAL or the caller before they are shown or compared.
QString RTrim(QString t) {
    while (!t.isEmpty() && t.back() == QLatin1Char(' ')) t.chop(1);
    return t;
}

QPushButton* Button(QWidget* parent, const QString& caption, const QString& name) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // With auto-default off, a button does not become the default by getting the focus, so Enter
    // stays with O&K, the one button given setDefault(true).
    b->setAutoDefault(false);
    return b;
}

// The name box: its drop-down opens the account or payee list (onPopup) in place of a list of its own.
ActionComboBox* NameCombo(QWidget* parent, const QString& name) {
    auto* box = new ActionComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    // Enter on a typed name must not add it as an item of the combo: names come from the list
    // windows and the lookups.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->lineEdit()->setMaxLength(255);
    return box;
}

}  // namespace

// ---- account box

AccountBox::AccountBox(QWidget* parent) : PickerDialog(parent) {
    setObjectName(QStringLiteral("frmActBox"));
    lblActBox = new QLabel(QStringLiteral(" &Account:"), this);
    lblActBox->setObjectName(QStringLiteral("lblActBox"));
    auto* actCombo = NameCombo(this, QStringLiteral("cboActBox"));
    // The argument marks a call from the drop-down, so that list() returns the focus to the combo
    // when nothing is chosen.
    actCombo->onPopup = [this] { list(true); };
    cboActBox = actCombo;
    lblActBox->setBuddy(cboActBox);
    lblAcctQual = new QLabel(this);
    lblAcctQual->setObjectName(QStringLiteral("lblAcctQual"));
    static const char* kCaptions[] = {"&List...", "&Prev", "&Qualifier...", "&Next", "O&K ", "&Close", "&Help",
                                      "&Initial Caps"};
    auto* grid = new QGridLayout(this);
    grid->addWidget(lblActBox, 0, 0);
    grid->addWidget(cboActBox, 0, 1, 1, 6);
    grid->addWidget(lblAcctQual, 1, 0, 1, 7);
    for (int i = 0; i < 8; ++i) {
        cmdActBox[size_t(i)] = Button(this, QString::fromLatin1(kCaptions[i]), QStringLiteral("cmdActBox%1").arg(i));
        grid->addWidget(cmdActBox[size_t(i)], 2, i);
    }
    // Stays hidden unless ShowAccountBox opens the box with the caption "Add New Account".
    cmdActBox[7]->hide();
    cmdActBox[7]->setToolTip(QStringLiteral("Convert New Name so that the First Letter of Each Word is Capitalized"));
    cmdActBox[4]->setDefault(true);
    connect(cmdActBox[0], &QPushButton::clicked, this, [this] { list(); });
    connect(cmdActBox[1], &QPushButton::clicked, this, [this] { step(-1); });
    connect(cmdActBox[3], &QPushButton::clicked, this, [this] { step(1); });
    connect(cmdActBox[2], &QPushButton::clicked, this, [this] {
        ShowAccountQualifierDialog();
        // The dialog may have changed the qualifier, so the label is built afresh from GLOBAL.
        showQualifierLabel();
        cmdActBox[4]->setFocus();
    });
    connect(cmdActBox[4], &QPushButton::clicked, this, &AccountBox::ok);
    connect(cmdActBox[5], &QPushButton::clicked, this, [this] {
        cmdActBox[0]->setProperty("tag", QStringLiteral("Cancel"));
        reject();
    });
    connect(cmdActBox[6], &QPushButton::clicked, this, &AccountBox::helpKey);
    connect(cmdActBox[7], &QPushButton::clicked, this, &AccountBox::initialCaps);
    // textEdited is sent for the user's own edits and not for setText, so the correction below
    // does not call this handler again. setText moves the cursor to the end, hence the saved
    // position: without it a letter typed in the middle of a name would throw the cursor out of
    // place.
    connect(cboActBox->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString cased = app::ActNameCase(text);
        if (cased != text) {
            const int at = cboActBox->lineEdit()->cursorPosition();
            cboActBox->lineEdit()->setText(cased);
            cboActBox->lineEdit()->setCursorPosition(at);
        }
    });
    // letterKey tests this same enabled state, so for a user denied the function the letter Q is
    // taken but opens nothing.
    if (users::IsFunctionDenied(users::CurrentUserViewColumn(), 407)) cmdActBox[2]->setEnabled(false);
    // The outcome until ok() succeeds: closing the box in a way that sets no tag reads as Cancel.
    cmdActBox[0]->setProperty("tag", QStringLiteral("Cancel"));
    // Keeps the text the combo had when it got the focus; step() compares with it to tell whether
    // the user has typed since.
    KeepTextAtFocus(cboActBox);
    cboActBox->installEventFilter(this);
    for (QPushButton* b : cmdActBox) watchLetters({b});
    // Sizes come from the layout: the box is never lower than its rows nor narrower than its buttons, and a wider box
    // widens the combo (the payee box: the name and For boxes). A resize leaves the focus where it was rather than
    // moving it to the combo, so that a user who resizes the box stays in the control they were in.
    app::cmd_FontBold(this);
    app::InstallFocusCues(this);
    app::InstallLabelAndFrameCues(this);
}

void AccountBox::helpKey() {
    app::ShowHelp(QStringLiteral("Select Account"));
    cmdActBox[4]->setFocus();
}

// Buttons: A the box, H help, L list, N next, P to "&Prev", Q qualifier.
bool AccountBox::letterKey(int letter, QWidget*) {
    switch (letter) {
    case 'A': cboActBox->setFocus(); return true;
    case 'H': helpKey(); return true;
    case 'L': list(); return true;
    case 'N': step(1); return true;
    case 'P': cmdActBox[1]->setFocus(); return true;
    case 'Q':
        if (cmdActBox[2]->isEnabled()) cmdActBox[2]->click();
        return true;
    default: return false;
    }
}

// In the box: Up to O&K, Down to "&List..." (Alt+Down drops the list), Page Up / Page Down and Ctrl+Up / Ctrl+Down
// step; Home and End elsewhere come back to the box.
bool AccountBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is dropped so that arrows, Page Up and Home on the numeric keypad pass
        // the modifier tests below like the separate keys.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        // A full box (255 characters) takes no character, not even over a part of its text: only typing over the
        // whole text or Backspace changes it (the length limit alone would let a key replace a selection).
        if (watched == cboActBox && key->key() != Qt::Key_Backspace && !key->text().isEmpty() &&
            key->text().at(0).isPrint()) {
            // Control combinations give no printable text and so pass the test above. With 255
            // characters and 10 of them selected the key is swallowed; with all 255 selected it
            // goes through and replaces the name.
            const QLineEdit* line = cboActBox->lineEdit();
            if (line && line->text().size() >= 255 && line->selectedText().size() < 255) return true;
        }
        if (watched == cboActBox) {
            const bool ctrl = mods == Qt::ControlModifier;
            if (key->key() == Qt::Key_PageUp || (ctrl && key->key() == Qt::Key_Up)) {
                step(-1);
                return true;
            }
            if (key->key() == Qt::Key_PageDown || (ctrl && key->key() == Qt::Key_Down)) {
                step(1);
                return true;
            }
            if (mods == Qt::NoModifier && key->key() == Qt::Key_Up) {
                cmdActBox[4]->setFocus();
                return true;
            }
            if (mods == Qt::NoModifier && key->key() == Qt::Key_Down) {
                cmdActBox[0]->setFocus();
                return true;
            }
        } else if (mods == Qt::NoModifier && (key->key() == Qt::Key_Home || key->key() == Qt::Key_End)) {
            cboActBox->setFocus();
            return true;
        }
    }
    return PickerDialog::eventFilter(watched, event);
}

// Callers must read this rather than the return value of exec(): ok() sets "OK" just before
// accept().
QString AccountBox::result() const { return cmdActBox[0]->property("tag").toString(); }

// Call after anything that can change GLOBAL.sAcctQual; with no qualifier set the label is hidden
// rather than left blank.
void AccountBox::showQualifierLabel() {
    lblAcctQual->setText(QStringLiteral("Qualifier ") + app::EscapeAmpersands(QualifierOrTableHeading()));
    lblAcctQual->setVisible(!GLOBAL.sAcctQual.isEmpty());
}

// Closes the box only when the text resolves to an account, or when the mode lets an unknown name
// through. In other cases the box stays open with its text as typed.
void AccountBox::ok() {
    QString text = app::ActNameCase(LTrim(cboActBox->currentText()));
    // Text equal to the current account apart from trailing spaces is replaced by the name exactly
    // as GLOBAL holds it, so the lookup gets the stored form.
    if (text == RTrim(GLOBAL.sActName)) text = GLOBAL.sActName;
    // Trailing spaces do not count towards the limit: 255 characters pass, 256 bring the warning.
    if (RTrim(text).size() >= 256) {
        app::WarnBox(QStringLiteral("Account:") + kCrLf + QStringLiteral("     ") + text + kCrLf +
                     QStringLiteral("Name cannot be longer than 255."));
        return;
    }
    // The lookup works on a copy, so a failed attempt leaves the box's mode as it was for the next
    // one.
    int m = mode;
    const long position = ResolveAccountText(text, m);
    // A position of 1 or more is an account found. Without one, a non-zero mode still accepts the
    // name, provided it is not blank.
    if (position >= 1 || (m != 0 && !text.trimmed().isEmpty())) {
        mode = m;
        cboActBox->setEditText(RTrim(text));
        cmdActBox[0]->setProperty("tag", QStringLiteral("OK"));
        accept();
    }
}

void AccountBox::list(bool fromDropDown) {
    long position = 0;
    const long chosen = SelectAccountList(position, cboActBox->currentText());
    // Refreshed even when nothing was chosen, since the qualifier can be changed from within the
    // list.
    showQualifierLabel();
    if (chosen > 0) {
        // The chosen name is placed in the box first because ok() reads the box, not GLOBAL. A
        // choice therefore closes the box without a second press of O&K.
        cboActBox->setEditText(RTrim(GLOBAL.sActName));
        ok();
    } else if (fromDropDown) {
        cboActBox->setFocus();
    }
}

// Prev (-1) and Next (1). On text unchanged since focus, Next passes s = 1 with the position found
// for that text. After typing it passes s = 0 with the position found for the new text, and on an
// empty box s = 0 with position 0. The direction is passed separately in each case.
void AccountBox::step(int direction) {
    const QString text = app::ActNameCase(LTrim(cboActBox->currentText()));
    long position = 0;
    int s = direction;
    if (text.isEmpty()) {
        s = 0;
    } else {
        FindAccountByName(text, position);
        if (text != TextAtFocus(cboActBox)) s = 0;
        // The lookup can give a negative position; only its size matters for stepping.
        position = std::labs(position);
    }
    StepAccount(s, direction, position);
    cboActBox->setEditText(RTrim(GLOBAL.sActName));
    // Remembers the new name as the text at focus, so that the next press counts as unchanged text
    // and steps on instead of starting from a search.
    SetTextAtFocus(cboActBox, cboActBox->currentText());
    cboActBox->lineEdit()->selectAll();
}

// Lowers the whole name, then capitalizes the first letter and each letter that directly follows
// one of the listed separators. "SMITH & O'NEIL/JOINT" becomes "Smith & O'neil/Joint": the
// apostrophe is not a separator.
void AccountBox::initialCaps() {
    QString t = cboActBox->currentText().toLower();
    bool up = true;
    for (QChar& c : t) {
        if (up && c.isLetter()) c = c.toUpper();
        // Set from the character just handled, so a digit or hyphen also ends the chance of a
        // capital: "3m" stays "3m".
        up = QStringLiteral("/? .,&").contains(c);
    }
    cboActBox->setEditText(t);
}

// Returns true with accountText replaced on OK; otherwise false, with accountText untouched. The
// mode is taken by value, so a change made while resolving does not reach the caller.
bool ShowAccountBox(QString& accountText, const QString& caption, int mode) {
    AccountBox box;
    box.setWindowTitle(caption);
    box.cboActBox->setEditText(RTrim(accountText));
    box.mode = mode;
    // Switched on at each opening, before the user can start a lookup from the box.
    SetAmbiguityCheck(true);
    box.showQualifierLabel();
    if (caption == QStringLiteral("Add New Account")) {
        box.cmdActBox[7]->show();
        box.cmdActBox[7]->setEnabled(GLOBAL.ICommon[96] != 0);
    }
    LoadFormSize(QStringLiteral("ActBox"), &box, false, true);
    box.exec();
    // The size is kept after Cancel too, as this comes before the outcome is tested.
    SaveFormPlacement(QStringLiteral("ActBox"), &box);
    if (box.result() != QStringLiteral("OK")) return false;
    accountText = box.cboActBox->currentText();
    return true;
}

// ---- payee box

PayeeBox::PayeeBox(QWidget* parent) : PickerDialog(parent) {
    setObjectName(QStringLiteral("frmPayBox"));
    lblPayBox = new QLabel(QStringLiteral("Pa&yee/Payor:"), this);
    lblPayBox->setObjectName(QStringLiteral("lblPayBox"));
    auto* payCombo = NameCombo(this, QStringLiteral("cboPayBox"));
    payCombo->onPopup = [this] { list(true); };
    cboPayBox = payCombo;
    lblPayBox->setBuddy(cboPayBox);
    lblPayFor = new QLabel(QStringLiteral(" &For:"), this);
    lblPayFor->setObjectName(QStringLiteral("lblPayFor"));
    txtPayFor = new QLineEdit(this);
    txtPayFor->setObjectName(QStringLiteral("txtPayFor"));
    txtPayFor->setMaxLength(255);
    lblPayFor->setBuddy(txtPayFor);
    lblPaySetNo = new QLabel(this);
    lblPaySetNo->setObjectName(QStringLiteral("lblPaySetNo"));
    static const char* kCaptions[] = {"&List...", "&Prev", "&Use Set #...", "&Next", "O&K ", "&Close", "&Help"};
    auto* grid = new QGridLayout(this);
    grid->addWidget(lblPayBox, 0, 0);
    grid->addWidget(cboPayBox, 0, 1, 1, 6);
    grid->addWidget(lblPayFor, 1, 0);
    grid->addWidget(txtPayFor, 1, 1, 1, 6);
    grid->addWidget(lblPaySetNo, 2, 0, 1, 7);
    for (int i = 0; i < 7; ++i) {
        cmdPayBox[size_t(i)] = Button(this, QString::fromLatin1(kCaptions[i]), QStringLiteral("cmdPayBox%1").arg(i));
        grid->addWidget(cmdPayBox[size_t(i)], 3, i);
    }
    cmdPayBox[4]->setDefault(true);
    connect(cmdPayBox[0], &QPushButton::clicked, this, [this] { list(); });
    connect(cmdPayBox[1], &QPushButton::clicked, this, [this] { step(-1); });
    connect(cmdPayBox[3], &QPushButton::clicked, this, [this] { step(1); });
    connect(cmdPayBox[2], &QPushButton::clicked, this, [this] {
        // The range is edited in int copies and written back as the 16-bit values GLOBAL holds;
        // the label is then rebuilt from them.
        int from = GLOBAL.ICommon[47], to = GLOBAL.ICommon[48];
        AskPayeeSetRange(from, to);
        GLOBAL.ICommon[47] = int16_t(from);
        GLOBAL.ICommon[48] = int16_t(to);
        lblPaySetNo->setText(PayeeSetText());
        cmdPayBox[4]->setFocus();
    });
    connect(cmdPayBox[4], &QPushButton::clicked, this, &PayeeBox::ok);
    connect(cmdPayBox[5], &QPushButton::clicked, this, [this] {
        cmdPayBox[0]->setProperty("tag", QStringLiteral("Cancel"));
        reject();
    });
    connect(cmdPayBox[6], &QPushButton::clicked, this, &PayeeBox::helpKey);
    cmdPayBox[0]->setProperty("tag", QStringLiteral("Cancel"));
    KeepTextAtFocus(cboPayBox);
    cboPayBox->installEventFilter(this);
    txtPayFor->installEventFilter(this);
    for (QPushButton* b : cmdPayBox) watchLetters({b});
    app::cmd_FontBold(this);
    app::InstallFocusCues(this);
    app::InstallLabelAndFrameCues(this);
}

void PayeeBox::helpKey() {
    app::ShowHelp(QStringLiteral("Select Payee"));
    cmdPayBox[4]->setFocus();
}

// Buttons: F the For box, H help, K O&K, L list, N next, P previous, U set range.
bool PayeeBox::letterKey(int letter, QWidget*) {
    switch (letter) {
    case 'F': txtPayFor->setFocus(); return true;
    case 'H': helpKey(); return true;
    case 'K': ok(); return true;
    case 'L': list(); return true;
    case 'N': step(1); return true;
    case 'P': step(-1); return true;
    case 'U': cmdPayBox[2]->click(); return true;
    default: return false;
    }
}

// Name box: Up to O&K, Down to the For box, Page Up / Page Down and Ctrl+Up / Ctrl+Down step. For box: Up to the
// name box, Down to "&List...". Home and End go to the name and the For box where NavKeyAllowed lets them.
bool PayeeBox::eventFilter(QObject* watched, QEvent* event) {
    // Records name and For together, joined as "name/For", whenever the name box gets the focus.
    // step() builds the same form from the fields, so both must be cased, trimmed and joined alike
    // or unchanged text would look edited.
    if (event->type() == QEvent::FocusIn && watched == cboPayBox) {
        const QString name = app::PayNameCase(LTrim(cboPayBox->currentText()));
        const QString forText = app::PayNameCase(LTrim(txtPayFor->text()));
        focusText_ = forText.isEmpty() ? name : name + QLatin1Char('/') + forText;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        const bool plain = mods == Qt::NoModifier;
        // A full box (255 characters) takes no more characters, unless the whole text is selected to be typed over.
        if ((watched == cboPayBox || watched == txtPayFor) && key->key() != Qt::Key_Backspace &&
            !key->text().isEmpty() && key->text().at(0).isPrint()) {
            // Each box is tested against its own length and selection: a full name box does not
            // stop typing in the For box.
            const QLineEdit* line = watched == cboPayBox ? cboPayBox->lineEdit() : txtPayFor;
            if (line->text().size() >= 255 && line->selectedText().size() < 255) {
                platform::ui().beep();
                return true;
            }
        }
        if (watched == cboPayBox) {
            const bool ctrl = mods == Qt::ControlModifier;
            if (key->key() == Qt::Key_PageUp || (ctrl && key->key() == Qt::Key_Up)) {
                step(-1);
                return true;
            }
            if (key->key() == Qt::Key_PageDown || (ctrl && key->key() == Qt::Key_Down)) {
                step(1);
                return true;
            }
            if (plain && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
                (key->key() == Qt::Key_Up ? static_cast<QWidget*>(cmdPayBox[4]) : txtPayFor)->setFocus();
                return true;
            }
        } else if (watched == txtPayFor && plain && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            (key->key() == Qt::Key_Up ? static_cast<QWidget*>(cboPayBox) : cmdPayBox[0])->setFocus();
            return true;
        }
        if ((key->key() == Qt::Key_Home || key->key() == Qt::Key_End) &&
            app::NavKeyAllowed(app::ShiftState(key->modifiers()), watched == cboPayBox || watched == txtPayFor)) {
            (key->key() == Qt::Key_Home ? static_cast<QWidget*>(cboPayBox) : txtPayFor)->setFocus();
            return true;
        }
    }
    return PickerDialog::eventFilter(watched, event);
}

QString PayeeBox::result() const { return cmdPayBox[0]->property("tag").toString(); }

// Must run after both texts are set and before the box is shown: readFields compares with these
// values to see what the user changed.
void PayeeBox::rememberOpening() {
    openName_ = app::PayNameCase(LTrim(cboPayBox->currentText()));
    openFor_ = app::PayNameCase(LTrim(txtPayFor->text()));
}

// Reads both boxes into a name and a For text, splitting a name typed as "name/For". Returns false
// after a warning, and ok(), list() and step() then stop without a lookup. The boxes themselves
// are not altered here.
bool PayeeBox::readFields(QString& name, QString& forText) {
    name = app::PayNameCase(LTrim(cboPayBox->currentText()));
    forText = app::PayNameCase(LTrim(txtPayFor->text()));
    const QWidget* focused = focusWidget();
    // The combo and its inner line edit are both tested, since either may be reported as the focus
    // widget.
    const bool inNameBox = focused && (focused == cboPayBox || focused == cboPayBox->lineEdit());
    // A For text left as it was at opening belongs to the old name. Opened with Smith and Rent,
    // typing Jones and pressing Enter in the name box gives Jones with no For; with the focus
    // elsewhere, Rent is kept.
    if (inNameBox && name != openName_ && forText == openFor_) forText.clear();
    const qsizetype slash = name.indexOf(QLatin1Char('/'));
    // After either warning the box stays open for the name to be mended, rather than searching the text as typed.
    if (slash == 0) {
        app::WarnBox(name + kCrLf + QStringLiteral("Name cannot start with a slash(/)!"));
        return false;
    }
    // The index of the slash is the length of the name before it, so a slash at 255 still leaves a
    // name of exactly 255 characters.
    if (slash > 255) {
        app::WarnBox(name + kCrLf + QStringLiteral("Name cannot be longer than 255 before the slash(/)!"));
        return false;
    }
    // What follows the first slash replaces the For box's text, even when it is empty.
    // "Smith/Rent/May" gives the name Smith and For "Rent/May"; "Smith/" gives Smith and an empty
    // For.
    if (slash > 0) {
        forText = app::PayNameCase(name.mid(slash + 1));
        name = name.left(slash);
    } else if (name.size() >= 256) {
        // Without a slash the excess moves to For: of 260 characters, 255 stay in the name and 5
        // become the For text. It is taken before the name is cut, or it would be lost.
        forText = app::PayNameCase(name.mid(255));
        name = name.left(255);
    }
    return true;
}

// Resolves the fields and closes the box when a payee is found, or when the mode is non-zero and
// the name is not empty.
void PayeeBox::ok() {
    QString name, forText;
    if (!readFields(name, forText)) return;
    if (name.size() >= 256) {
        app::WarnBox(QStringLiteral("Name:") + kCrLf + QStringLiteral("     ") + name + kCrLf +
                     QStringLiteral("Name cannot be longer than 255."));
        return;
    }
    if (forText.size() >= 256) {
        app::WarnBox(QStringLiteral("For:") + kCrLf + QStringLiteral("     ") + forText + kCrLf +
                     QStringLiteral("For cannot be longer than 255."));
        return;
    }
    int m = mode;
    const long position = ResolvePayeeText(name, forText, payeeType, m);
    // Stored before the outcome is known, unlike in the account box: if the box stays open, the
    // next attempt starts with the mode the lookup left.
    mode = m;
    if (position >= 1 || (m != 0 && !name.isEmpty())) {
        // Both boxes are written back because the name may have been split, and ShowPayeeBox reads
        // its results from them.
        cboPayBox->setEditText(name);
        txtPayFor->setText(forText);
        cmdPayBox[0]->setProperty("tag", QStringLiteral("OK"));
        accept();
    }
}

// Opens the list at the name and For now in the boxes; a name that readFields refuses keeps the
// list from opening.
void PayeeBox::list(bool fromDropDown) {
    QString name, forText;
    if (!readFields(name, forText)) return;
    long position = 0;
    const long chosen = SelectPayeeList(position, payeeType, name, forText);
    // The set range can be changed from the list, so its label is renewed even when no payee was
    // chosen.
    lblPaySetNo->setText(PayeeSetText());
    if (chosen > 0) {
        cboPayBox->setEditText(RTrim(GLOBAL.sPayName));
        txtPayFor->setText(RTrim(GLOBAL.sPayFor));
        ok();
    } else if (fromDropDown) {
        cboPayBox->setFocus();
    }
}

// Prev (-1) and Next (1). Text equal to focusText_ is not looked up again: the step goes out with
// position 0 and s = direction. Edited text is searched first and passed with its position and s =
// 0; an empty box passes 0 for both.
void PayeeBox::step(int direction) {
    QString name, forText;
    if (!readFields(name, forText)) return;
    const QString text = forText.isEmpty() ? name : name + QLatin1Char('/') + forText;
    long position = 0;
    int s = direction;
    if (text.isEmpty()) {
        s = 0;
    } else if (text != focusText_) {
        // A name without a For gets a closing slash, so the search text has the "name/For" form
        // either way: Smith is sought as "Smith/".
        FindPayeeByName(forText.isEmpty() ? text + QLatin1Char('/') : text, position, payeeType);
        position = std::labs(position);
        s = 0;
    }
    StepPayee(s, direction, position, payeeType);
    cboPayBox->setEditText(RTrim(GLOBAL.sPayName));
    txtPayFor->setText(RTrim(GLOBAL.sPayFor));
    // The name box as if newly focused: its text remembered (also for Esc) and selected.
    focusText_ = RTrim(GLOBAL.sPayFor).isEmpty() ? RTrim(GLOBAL.sPayName)
                                                 : RTrim(GLOBAL.sPayName) + QLatin1Char('/') + RTrim(GLOBAL.sPayFor);
    // This and focusText_ must follow the texts just set, or the next press would take the new
    // name for typed text and search for it.
    SetTextAtFocus(cboPayBox, cboPayBox->currentText());
    cboPayBox->lineEdit()->selectAll();
}

// Returns true with name, forText and mode replaced on OK; on Cancel all three stay as the caller
// passed them, though the box's own mode may have changed.
bool ShowPayeeBox(QString& name, QString& forText, const QString& caption, int payeeType, int& mode) {
    PayeeBox box;
    box.mode = mode;
    box.payeeType = payeeType;
    box.setWindowTitle(caption);
    box.cboPayBox->setEditText(RTrim(name));
    box.txtPayFor->setText(RTrim(forText));
    box.rememberOpening();
    QString label = PayeeTypeName(payeeType) + QLatin1Char(':');
    // Puts the access key on the third letter: "Payee/Payor:" becomes "Pa&yee/Payor:", reached
    // with Alt+Y through the label's buddy.
    label.insert(2, QLatin1Char('&'));
    box.lblPayBox->setText(label);
    box.lblPayFor->setText(QLatin1Char('&') + PayForLabel(payeeType) + QLatin1Char(':'));
    // With a range start of 0 or less the label is blank at opening.
    box.lblPaySetNo->setText(GLOBAL.ICommon[47] > 0 ? PayeeSetText() : QString());
    LoadFormSize(QStringLiteral("PayBox"), &box, false, true);
    box.exec();
    SaveFormPlacement(QStringLiteral("PayBox"), &box);
    if (box.result() != QStringLiteral("OK")) return false;
    mode = box.mode;
    name = box.cboPayBox->currentText();
    forText = box.txtPayFor->text();
    return true;
}

// Call before either box is used: the list windows and the set range box that their buttons open
// are installed here.
void InstallPickerWindows() {
    InstallPickListWindows();
    InstallQualifierDialogs();
    InstallChartSelectionWindow();
}

}  // namespace pickers
