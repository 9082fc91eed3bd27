/*
 * Asks for a user name and a password and hands back the name that passed the check. Ask runs the
 * dialog to its end and then reads the name OK stored, which stays empty after any other ending.
 * The caption steers the flow: with "Login" leaving means ending the program, after a question,
 * and with another caption it is a plain cancel. Keys take two paths: the event filter sees those
 * for the buttons and the two boxes first, and the dialog's own key handlers get what is left. The
 * user names are read once, when first needed.
 */
#include "users/ui/LoginDialog.h"

#include <QCloseEvent>
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <functional>

#include "app/ui/HelpKey.h"
#include "app/CommonArea.h"
#include "app/Help.h"
#include "app/MainSettingsFile.h"
#include "app/MessageBoxes.h"
#include "app/Startup.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"
#include "platform/UiService.h"
#include "users/UserProfiles.h"

namespace {
// Fifteen twips make one pixel and the division drops the rest: Px(4800) is 320 and Px(315) is 21.
constexpr int Px(int twips) { return twips / 15; }
const QString kLogin = QStringLiteral("Login");

// The name box fills its list of users the first time it drops down, however it is dropped (its arrow, Alt+Down,
// F4 or the List button).
class UserNameBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    // May stay empty; the list then drops with the items it has.
    std::function<void()> beforePopup;
    void showPopup() override {
        if (beforePopup) beforePopup();
        QComboBox::showPopup();
    }
};
}  // namespace

// There is no layout, so every place is computed: the two rows stand 480 twips (32 pixels) apart
// and the buttons 1140 twips (76 pixels), which puts the left edge of button 4 at 120 + 3 * 1140 =
// 3540 twips, pixel 236.
LoginDialog::LoginDialog(const QString& caption, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(caption);
    app::InstallHelpKey(this);  // F1: the help on the caption
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    resize(Px(4800), Px(2200));

    lblLogin[0] = new QLabel(QStringLiteral(" &User Name:"), this);
    lblLogin[1] = new QLabel(QStringLiteral(" &Password:"), this);
    auto* nameBox = new UserNameBox(this);
    nameBox->beforePopup = [this] { FillUserList(); };
    cboUserName = nameBox;
    cboUserName->setObjectName(QStringLiteral("cboUserName"));
    cboUserName->setEditable(true);
    // Without this, Enter in the box would add the typed text to the list as if it were a user.
    cboUserName->setInsertPolicy(QComboBox::NoInsert);
    // The dropped list is about 300 pixels high.
    cboUserName->setMaxVisibleItems(std::max(1, 300 / std::max(1, cboUserName->fontMetrics().height() + 4)));
    // Entry 0 of the array stays null, because the name is held by the combo box.
    txtLogin[1] = new QLineEdit(this);
    txtLogin[1]->setObjectName(QStringLiteral("txtLogin_1"));
    txtLogin[1]->setEchoMode(QLineEdit::Password);
    lblLogin[0]->setBuddy(cboUserName);
    lblLogin[1]->setBuddy(txtLogin[1]);
    for (int i = 0; i < 2; ++i) {
        lblLogin[i]->setObjectName(QStringLiteral("lblLogin_%1").arg(i));
        lblLogin[i]->setGeometry(Px(120), Px(240 + i * 480), Px(1300), Px(300));
    }
    // A double click on this label fills in a name, see eventFilter.
    lblLogin[0]->installEventFilter(this);
    cboUserName->setGeometry(Px(1500), Px(240), Px(3000), Px(315));
    txtLogin[1]->setGeometry(Px(1500), Px(720), Px(3000), Px(315));

    static const char* const kCaptions[] = {"", "O&K ", "Cancel", "&Help", "&List"};
    for (int i = 1; i <= 4; ++i) {
        cmdLogin[i] = new QPushButton(QString::fromLatin1(kCaptions[i]), this);
        cmdLogin[i]->setObjectName(QStringLiteral("cmdLogin_%1").arg(i));
        // Keeps OK the default button while another one has the focus.
        cmdLogin[i]->setAutoDefault(false);
        cmdLogin[i]->setGeometry(Px(120 + (i - 1) * 1140), Px(1440), Px(1050), Px(375));
    }
    cmdLogin[1]->setDefault(true);
    cmdLogin[4]->setToolTip(QStringLiteral("Drop Down List of User Names"));
    connect(cmdLogin[1], &QPushButton::clicked, this, &LoginDialog::OK);
    connect(cmdLogin[2], &QPushButton::clicked, this, &LoginDialog::Cancel);
    connect(cmdLogin[3], &QPushButton::clicked, this, [this] {
        app::ShowHelp(windowTitle());
        cmdLogin[1]->setFocus();
    });
    connect(cmdLogin[4], &QPushButton::clicked, this, [this] {
        if (!cboUserName->isEnabled()) return;
        // showPopup asks for the list again below; the second call returns at once.
        FillUserList();
        cboUserName->setFocus();
        cboUserName->showPopup();
    });

    for (int i = 1; i <= 4; ++i) cmdLogin[i]->installEventFilter(this);
    cboUserName->installEventFilter(this);
    txtLogin[1]->installEventFilter(this);
    LoadFormSize(kLogin, this, false, true);
    app::cmd_FontBold(this);
    app::InstallFocusCues(this);          // the focused or hovered button shows a bold caption
    app::InstallLabelAndFrameCues(this);  // so does the label of the focused box
    // The list is still empty here, so the remembered name is set as plain text and not as a
    // chosen item.
    cboUserName->setEditText(app::settings::ReadSuiteIni(kLogin, QStringLiteral("LastUserName")));
}

// Later calls return at once, so the list is not read again while this dialog lives. The typed
// text is kept aside and put back at the end, since the first item added to an empty combo box
// becomes current and overwrites it.
void LoginDialog::FillUserList() {
    if (listLoaded_) return;
    listLoaded_ = true;
    const QString typed = cboUserName->currentText();
    QStringList names;
    QString name;
    // Carries the place reached from one call to the next; an empty name ends the walk.
    long position = 0;
    for (;;) {
        users::NextEnabledUser(name, position);
        if (name.isEmpty()) break;
        names << name;
    }
    names.sort(Qt::CaseInsensitive);  // a sorted list, as the eye reads it
    cboUserName->addItems(names);
    // The match is exact in case: a typed "admin" does not select "ADMIN", but stays in the box as
    // typed.
    const int at = static_cast<int>(names.indexOf(typed));
    if (at >= 0) cboUserName->setCurrentIndex(at);
    cboUserName->setEditText(typed);
}

// At start-up the password box gets the focus, as the name of the last login is already filled in.
void LoginDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (windowTitle() == kLogin && txtLogin[1]->isEnabled()) {
        txtLogin[1]->setFocus();
        return;
    }
    // Switch User starts in the name box with the name selected: a name typed takes its place.
    cboUserName->setFocus();
    if (QLineEdit* edit = cboUserName->lineEdit()) edit->selectAll();
}

// Blanks around both entries are dropped before the check. A failed check leaves the dialog open
// with the name kept and the password emptied.
void LoginDialog::OK() {
    const QString name = cboUserName->currentText().trimmed();
    const QString password = txtLogin[1]->text().trimmed();
    if (users::CheckLogin(name, password)) {
        app::settings::WriteSuiteIni(kLogin, QStringLiteral("LastUserName"), name);
        name_ = name;
        // Lets closeEvent pass without the question about ending the program.
        validExit_ = true;
        SaveFormPlacement(kLogin, this);
        hide();
        accept();
        return;
    }
    txtLogin[1]->clear();
}

void LoginDialog::Cancel() {
    if (windowTitle() != kLogin) {
        validExit_ = true;
        SaveFormPlacement(kLogin, this);
        reject();
        return;
    }
    const QString text = QStringLiteral("Requires valid user to login.\r\n\r\nExit ") + GLOBAL.sTitle + QLatin1Char('?');
    // No and Cancel simply return, and the dialog stays open.
    if (app::YesNoCancelBoxDefNo(text) == platform::IDYES) app::startup::EndProgram(0);
}

void LoginDialog::closeEvent(QCloseEvent* event) {
    SaveFormPlacement(kLogin, this);
    if (validExit_ || windowTitle() != kLogin) {
        event->accept();
        return;
    }
    // The close is refused first, so the window is still there when the question is not answered
    // with Yes.
    event->ignore();
    Cancel();
}

void LoginDialog::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is masked out, so it does not count as a held modifier.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (event->key() == Qt::Key_Escape) {
        Cancel();
        return;
    }
    if (app::KeyDownPrintForm(event, this)) return;  // Ctrl+Alt+P prints the dialog
    // F3 logs in from the password box as well: the password is what is typed last.
    if (plain && (event->key() == Qt::Key_F1 || event->key() == Qt::Key_F3)) {
        // The key going down is only noted; keyReleaseEvent runs the command.
        remembered_ = event->key() == Qt::Key_F1 ? QStringLiteral("F1") : QStringLiteral("F3");
        return;
    }
    QDialog::keyPressEvent(event);
}

void LoginDialog::keyReleaseEvent(QKeyEvent* event) {
    // A release counts only after a press seen here, so a key pressed in another window and let go
    // in this one does nothing.
    if (!remembered_.isEmpty() && (event->key() == Qt::Key_F1 || event->key() == Qt::Key_F3)) {
        remembered_.clear();
        if (event->key() == Qt::Key_F1) cmdLogin[3]->click();
        else OK();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

// Returning true means the key was used up here and the widget never sees it.
bool LoginDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblLogin[0] && event->type() == QEvent::MouseButtonDblClick) {
        cboUserName->setEditText(QStringLiteral("ADMIN"));
        return true;
    }
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool alt = key->modifiers() & Qt::AltModifier;
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    const bool onButton = qobject_cast<QPushButton*>(watched) != nullptr;
    if (onButton) {
        // Letters on a button: L the list (with any shift state), and typed P the password, U the name, H help.
        // In the name box every letter is typed into the name.
        if (key->key() == Qt::Key_L) {
            cmdLogin[4]->click();
            return true;
        }
        // Leaves Ctrl and Alt combinations to Qt, so Alt+P and Alt+U still work through the
        // labels.
        if (ctrl || alt) return QDialog::eventFilter(watched, event);
        switch (key->key()) {
        case Qt::Key_P: txtLogin[1]->setFocus(); return true;
        case Qt::Key_U: cboUserName->setFocus(); return true;
        case Qt::Key_H: cmdLogin[3]->click(); return true;
        default: break;
        }
    } else if (watched == cboUserName) {
        // Jumps to the first or last user, which needs the list loaded even if it was never
        // dropped.
        if (ctrl && (key->key() == Qt::Key_Home || key->key() == Qt::Key_End)) {
            FillUserList();
            if (cboUserName->count() > 0)
                cboUserName->setCurrentIndex(key->key() == Qt::Key_Home ? 0 : cboUserName->count() - 1);
            return true;
        }
        // The arrows leave the box only while its list is closed; in the open list they move the
        // choice, and Alt+Down still drops it.
        if (!alt && !cboUserName->view()->isVisible()) {
            if (key->key() == Qt::Key_Up) {
                cmdLogin[3]->setFocus();
                return true;
            }
            if (key->key() == Qt::Key_Down) {
                txtLogin[1]->setFocus();
                return true;
            }
        }
    } else if (watched == txtLogin[1]) {
        if (key->key() == Qt::Key_Up) {
            cboUserName->setFocus();
            return true;
        }
        if (key->key() == Qt::Key_Down) {
            cmdLogin[4]->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString LoginDialog::Ask(const QString& caption) {
    LoginDialog dialog(caption);
    // Reported before exec, which does not return until the dialog ends.
    platform::ui().windowShown(caption);
    dialog.exec();
    return dialog.loggedInName();
}
