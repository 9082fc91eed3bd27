/*
 * Builds the About window and brings mouse clicks and plain letter keys together in ClickButton,
 * which acts only on an enabled button. The mail and update buttons depend on the user's rights,
 * the system information button on a program being found in the settings. Switching on test mode
 * reads the rights again. Closing the window leads through done(), where its placement is saved
 * once.
 */
#include "app/ui/AboutDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/Help.h"
#include "app/MainSettingsFile.h"
#include "app/MessageBoxes.h"
#include "app/ProgramStarter.h"
#include "app/Startup.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"
#include "app/ui/ProgramPicture.h"
#include "app/ui/StartupWindows.h"
#include "app/ui/WindowCaptions.h"
#include "platform/DesktopShell.h"
#include "users/UserProfiles.h"

namespace {

AboutDialog::RightsCheck& rightsCheck() {
    static AboutDialog::RightsCheck check = [](long column, int functionNo) {
        return users::IsFunctionDenied(column, functionNo);
    };
    return check;
}

// Index 0 is a filler, so that captions, cmdAbout and ClickButton share the numbers 1 to 7.
// LetterKey keeps its own list of the access letters; change both together.
const char* const kCaptions[] = {"", "O&K", "&System Info...", "&Print", "&Help", "QXI on the &Web...",
                                 "&Email to QXI...", "Software &Update..."};

}  // namespace

// Returns the previous check so that the caller can put it back. An empty function denies nothing.
// A box already open keeps its button states until AboutRefreshButtons runs.
AboutDialog::RightsCheck AboutDialog::SetRightsCheck(RightsCheck check) {
    RightsCheck old = std::move(rightsCheck());
    rightsCheck() = std::move(check);
    return old;
}

AboutDialog::AboutDialog(const QString& caption, const QString& text, QWidget* parent) : QDialog(parent) {
    setWindowTitle(caption);
    setObjectName(QStringLiteral("frmAbout"));
    setProperty("BorderStyle", app::kBorderFixedDialog);
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    imaAbout = new QLabel(this);
    imaAbout->setObjectName(QStringLiteral("imaAbout"));
    imaAbout->setPixmap(app::ProgramIcon().pixmap(QSize(64, 64), devicePixelRatioF()));
    imaAbout->setFixedSize(64, 64);
    // A QLabel has no click signal, so eventFilter watches for the mouse release.
    imaAbout->installEventFilter(this);
    left->addWidget(imaAbout);
    fraAbout = new QGroupBox(this);
    fraAbout->setObjectName(QStringLiteral("fraAbout"));
    auto* fraLayout = new QVBoxLayout(fraAbout);
    lblAbout = new QLabel(fraAbout);
    lblAbout->setObjectName(QStringLiteral("lblAbout"));
    lblAbout->setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    lblAbout->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fraLayout->addWidget(lblAbout);
    left->addWidget(fraAbout);
    layout->addLayout(left, 1);
    auto* buttons = new QVBoxLayout;
    for (int i = 1; i <= 7; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(kCaptions[i]), this);
        b->setObjectName(QStringLiteral("cmdAbout_%1").arg(i));
        // Keeps the default with OK when another button takes the focus.
        b->setAutoDefault(false);
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, i] { ClickButton(i); });
        cmdAbout[size_t(i)] = b;
        buttons->addWidget(b);
    }
    cmdAbout[1]->setDefault(true);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    adjustSize();
    // Taken after the text and the buttons are in the layout, since the size no longer follows
    // them afterwards.
    setFixedSize(sizeHint());

    LoadFormSize(caption, this, false, true);
    app::cmd_FontBold(this);
    app::InstallFocusCues(this);
    // Read once and kept for button 2. AboutRefreshButtons does not touch that button, so its
    // state is settled here.
    systemInfoProgram_ = app::settings::SystemInfoProgram();
    if (systemInfoProgram_.isEmpty()) app::DisableCmd(cmdAbout[2]);
    else app::EnableCmd(cmdAbout[2]);
    AboutRefreshButtons();
    cmdAbout[1]->setFocus();
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::AboutRefreshButtons() {
    const bool noUpdate = rightsCheck() && rightsCheck()(users::CurrentUserChangeColumn(), 801);
    const bool noMail = rightsCheck() && rightsCheck()(users::CurrentUserViewColumn(), 802);
    if (noUpdate) app::DisableCmd(cmdAbout[7]);
    else app::EnableCmd(cmdAbout[7]);
    if (noMail) app::DisableCmd(cmdAbout[6]);
    else app::EnableCmd(cmdAbout[6]);
}

void AboutDialog::AboutSetTestMode() {
    if (IsTestMode()) return;
    app::InfoBoxPlain(QStringLiteral("Set to test mode."));
    // Set before the refresh, so that the rights are checked with the new value in place.
    GLOBAL.ICommon[16] = 9;
    AboutRefreshButtons();
}

void AboutDialog::AboutHelp() { app::ShowHelp(windowTitle()); }

void AboutDialog::ClickButton(int index) {
    // LetterKey calls this directly, without a Qt click that a disabled button would ignore, so
    // the state is tested here.
    if (index < 1 || index > 7 || !cmdAbout[size_t(index)]->isEnabled()) return;
    switch (index) {
    case 1: accept(); return;
    case 2:
        app::RunProgram(platform::SplitCommandText(systemInfoProgram_), 1, QStringLiteral("System Info"));
        break;
    case 3: app::PrintFormImage(this); break;
    case 4: AboutHelp(); break;
    case 5: app::startup::OpenSupportWebPage(); break;
    case 6: app::startup::SendSupportEmail(); break;
    case 7:
        // The box closes, saving its placement, before the update window opens. The return skips
        // the focus change below, which is for a box that stays open.
        accept();
        app::startup::ShowSoftwareUpdateFromReport();
        return;
    }
    cmdAbout[1]->setFocus();
}

bool AboutDialog::LetterKey(QChar letter) {
    // A letter's place is its button number less one: "W" is at 4 and means button 5. The order
    // must follow kCaptions.
    static const QString letters = QStringLiteral("KSPHWEU");
    const QChar up = letter.toUpper();
    const int at = int(letters.indexOf(up));
    if (at >= 0) {
        ClickButton(at + 1);
        // Also true when the button is disabled: the key is used up and goes no further.
        return true;
    }
    if (up == QLatin1Char('F')) {
        app::ShowOpenWindowsList();
        return true;
    }
    if (up == QLatin1Char('T')) {
        AboutSetTestMode();
        return true;
    }
    return false;
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == imaAbout && event->type() == QEvent::MouseButtonRelease) {
        AboutSetTestMode();
        return true;
    }
    // The focused button gets a key first, so letters are caught there. With Ctrl or Alt they are
    // left to Qt and its access keys; Shift makes no difference.
    if (event->type() == QEvent::KeyPress && qobject_cast<QPushButton*>(watched)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString t = key->text();
        if (t.size() == 1 && t.at(0).isLetter() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return LetterKey(t.at(0));
    }
    return QDialog::eventFilter(watched, event);
}

void AboutDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && !(event->modifiers() & Qt::ShiftModifier)) {
        // Help opens on the release, and only if the press was seen here, so letting go of an F1
        // pressed in another window does nothing.
        f1Marked_ = true;
        return;
    }
    if (app::KeyDownPrintForm(event, this)) return;
    QDialog::keyPressEvent(event);
}

void AboutDialog::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && f1Marked_) {
        f1Marked_ = false;
        AboutHelp();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

void AboutDialog::done(int result) {
    if (!saved_) {
        saved_ = true;
        // The title is the name the placement is stored under, the same text the constructor gives
        // to LoadFormSize.
        SaveFormPlacement(windowTitle(), this);
    }
    QDialog::done(result);
}

// QDialog answers the closing of a visible dialog with reject(), which reaches done(), so the
// title bar's close button saves the placement too.
void AboutDialog::closeEvent(QCloseEvent* event) { QDialog::closeEvent(event); }
