#include "update/ui/UpdateInfoWindow.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "app/CommonDefaults.h"
#include "app/Help.h"
#include "app/ui/FocusCues.h"
#include "app/ui/HelpKey.h"
#include "app/ui/ProgramPicture.h"
#include "app/ui/StartupWindows.h"
#include "output/ui/SimplePrintWindow.h"
#include "platform/Clock.h"
#include "platform/DateValues.h"
#include "platform/UiService.h"
#include "platform/gui/QtColours.h"

namespace update {
namespace {

void SetColour(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

QStringList SplitCommand(const QString& command) { return QProcess::splitCommand(command); }

// A date and time as the desktop writes one by default: the short date and the long time.
QString DefaultDateTimeText(const QDateTime& when) {
    return platform::FormatDate(when.date(), QStringLiteral("Short Date")) + QLatin1Char(' ') +
           platform::LongTimeText(when.time());
}

void SetBold(QWidget* w, bool bold) {
    QFont f = w->font();
    if (f.bold() == bold) return;
    f.setBold(bold);
    w->setFont(f);
}

}  // namespace

UpdateInfoWindow::UpdateInfoWindow(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FrmUpdateInfo"));
    setWindowTitle(QStringLiteral("Software Update"));
    setMinimumSize(7000 / 15, 5000 / 15);
    auto* layout = new QVBoxLayout(this);
    auto* banner = new QLabel(this);
    banner->setObjectName(QStringLiteral("picBanner"));
    banner->setAutoFillBackground(true);
    banner->setStyleSheet(QStringLiteral("background: white"));
    banner->setFixedHeight(36);
    banner->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    banner->setPixmap(app::ProgramIcon().pixmap(QSize(32, 32), devicePixelRatioF()));  // the product's picture
    layout->addWidget(banner);
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setStyleSheet(QStringLiteral("background: black; color: white; font-weight: bold; font-size: 12pt"));
    layout->addWidget(lblTitle);
    lblIntro = new QLabel(this);
    lblIntro->setObjectName(QStringLiteral("lblIntro"));
    lblIntro->setWordWrap(true);
    layout->addWidget(lblIntro);
    fraInfo = new QGroupBox(QStringLiteral("Update Information"), this);
    fraInfo->setObjectName(QStringLiteral("fraInfo"));
    QFont bold = fraInfo->font();
    bold.setBold(true);
    fraInfo->setFont(bold);
    auto* frameLayout = new QVBoxLayout(fraInfo);
    txtInfo = new QPlainTextEdit(fraInfo);
    txtInfo->setObjectName(QStringLiteral("txtInfo"));
    txtInfo->setReadOnly(true);
    txtInfo->setFont(font());
    QPalette p = txtInfo->palette();
    p.setColor(QPalette::Base, QColor(255, 255, 192));
    txtInfo->setPalette(p);
    frameLayout->addWidget(txtInfo);
    layout->addWidget(fraInfo, 1);
    lblStatus = new QLabel(QStringLiteral("Checking for latest update."), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblStatus->setWordWrap(true);
    QFont statusFont = lblStatus->font();
    statusFont.setBold(true);
    lblStatus->setFont(statusFont);
    layout->addWidget(lblStatus);
    auto* row = new QHBoxLayout;
    chkReminder = new QCheckBox(QStringLiteral("Software &Update Reminder"), this);
    chkReminder->setObjectName(QStringLiteral("chkReminder"));
    row->addWidget(chkReminder);
    row->addStretch(1);
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    cmdYes = button("cmdYes", "&Yes");
    cmdNo = button("cmdNo", "&No");
    cmdCancel = button("cmdCancel", "&Cancel");
    cmdPrint = button("cmdPrint", "&Print...");
    cmdHelp = button("cmdHelp", "&Help");
    layout->addLayout(row);
    // The hover cue's bold caption takes no room from the other buttons: each keeps its bold width throughout.
    app::KeepBoldCaptionWidths({cmdYes, cmdNo, cmdCancel, cmdPrint, cmdHelp, chkReminder});
    resize(7000 / 15 + 40, 5000 / 15 + 40);

    tmrCheck.setSingleShot(true);
    tmrCheck.setInterval(200);
    connect(&tmrCheck, &QTimer::timeout, this, [this] { RunCheck(); });
    connect(cmdYes, &QPushButton::clicked, this, [this] { Yes(); });
    connect(cmdNo, &QPushButton::clicked, this, [this] { NoOrCancel(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { NoOrCancel(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { PrintInformation(); });
    connect(cmdHelp, &QPushButton::clicked, this,
            [] { app::ShowHtmlHelpTopic(QStringLiteral("Receiving Software Updates")); });
    app::InstallHelpKey(this, QStringLiteral("Receiving Software Updates"));  // F1: the page of the Help button
    // The reminder follows the box as the user sets it, with the mouse or with the space bar: a setting that only a
    // mouse release changed would leave a keyboard user's tick shown but not kept. The box's setting by the program
    // (its load) emits no click and changes nothing.
    connect(chkReminder, &QCheckBox::clicked, this, [this](bool checked) { reminder_ = checked; });
    // The mouse cues: the caption under the pointer turns bold.
    setMouseTracking(true);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdYes, cmdNo, cmdPrint, cmdHelp, cmdCancel, chkReminder, lblStatus}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
}

void UpdateInfoWindow::mouseMoveEvent(QMouseEvent* event) {
    app::UnboldAllButtons({cmdYes, cmdNo, cmdPrint, cmdHelp, cmdCancel});
    QDialog::mouseMoveEvent(event);
}

bool UpdateInfoWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove && static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
        app::UnboldAllButtons({cmdYes, cmdNo, cmdPrint, cmdHelp, cmdCancel});
        if (watched == chkReminder) {
            SetBold(chkReminder, true);
        } else {
            SetBold(chkReminder, false);
            if (auto* button = qobject_cast<QPushButton*>(watched)) app::MouseMoveCmd(button);
        }
        return true;  // the window behind the control would take the cue away again
    }
    return QDialog::eventFilter(watched, event);
}

void UpdateInfoWindow::Prepare(QWidget* oForm, const UpdateRequest& request, bool reminder) {
    owner_ = oForm;
    request_ = request;
    settings_ = ReadUpdateSettings();
    connection_.setCaFile(settings_.caFile);
    reminder_ = reminder;
    latest_.clear();
    lblTitle->setText(UpdateTitleText(request));
    // At least 7000 twips wide, and wider where the title needs it: its bar shows the title on one line, whole (the
    // least width set by hand would otherwise hold the window narrower than the title).
    ensurePolished();
    lblTitle->ensurePolished();  // its own font, larger and bold, is its style sheet's
    setMinimumWidth(std::max(7000 / 15, layout()->contentsMargins().left() + layout()->contentsMargins().right() +
                                            lblTitle->minimumSizeHint().width()));
    lblIntro->setText(QString(UpdateIntroText(request)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    chkReminder->setChecked(reminder);
    txtInfo->setPlainText(QStringLiteral("Please wait while software update connects to the update server..."));
    lblStatus->setText(QStringLiteral("Checking for latest update."));
    SetColour(lblStatus, Qt::black);
    cmdYes->setVisible(false);
    cmdNo->setVisible(false);
    cmdCancel->setVisible(true);
}

void UpdateInfoWindow::ShowUpdateInfo(QWidget* oForm, const UpdateRequest& request, bool& reminder) {
    Prepare(oForm, request, reminder);
    tmrCheck.start();
    platform::ui().windowShown(windowTitle());
    exec();
    reminder = reminder_;
}

int UpdateInfoWindow::Box(const QString& text, const QString& title) {
    return platform::ui().messageBox({text, title, platform::MB_OK, platform::MB_ICONEXCLAMATION});
}

void UpdateInfoWindow::RunCheck() {
    tmrCheck.stop();
    if (!connection_.TestNetwork(settings_.updateServer)) {
        Box(ConnectionFailedText(), windowTitle());
        reject();
        return;
    }
    ShowUpdateResult(connection_.GetData(settings_.updateServer, kUpdateScript,
                                         QString::fromLatin1(UpdateRequestBody(request_)), QStringLiteral("POST")));
}

void UpdateInfoWindow::ShowUpdateResult(const QString& replyText) {
    const UpdateReply reply = ParseUpdateReply(replyText, latest_);
    latest_ = reply.latestVersion;
    if (reply.usable) {
        cmdCancel->setVisible(false);
        cmdYes->setVisible(true);
        cmdNo->setVisible(true);
        cmdYes->setFocus();
    }
    if (IsValidReply(reply)) {
        const VersionVerdict verdict = CompareUpdateVersion(request_.ProdVersion, latest_);
        lblStatus->setText(verdict.text);
        SetColour(lblStatus, platform::ToQColor(verdict.colour));
        (verdict.focusYes ? cmdYes : cmdNo)->setFocus();
        txtInfo->setPlainText(
            QString(UpdateInformationText(request_, reply)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        return;
    }
    txtInfo->setPlainText(QString(reply.information).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    lblStatus->setText(QStringLiteral("Software Update Error."));
    SetColour(lblStatus, QColor(255, 0, 0));
    Box(RetrievalErrorText(ProductNameOf(request_), reply.information), windowTitle());
    reject();
}

// The notice's test flag is the update service's own (a test of the service), not the program's diagnostic test
// mode, which the request's mode letter and the package name carry: nothing in the program sets it, so the notice
// always says False.
constexpr bool kNoticeTestMode = false;

void UpdateInfoWindow::SendNotice(bool downloaded) {
    UpdateServerConnection notice(settings_.caFile);
    notice.GetData(settings_.updateServer, kNoticeScript,
                   QString::fromLatin1(ChoiceNoticeBody(platform::CurrentDateTime(), request_.ProdVersion, latest_,
                                                        kNoticeTestMode, downloaded)),
                   QStringLiteral("POST"));
}

void UpdateInfoWindow::Yes() {
    // The installer is a program configured on this machine; nothing downloaded is ever run from here.
    const QStringList command = SplitCommand(settings_.updater);
    const QString program = command.isEmpty() ? QString() : command.first();
    const QString found = program.isEmpty() ? QString() : QStandardPaths::findExecutable(program);
    if (program.isEmpty()) {
        platform::ui().messageBox({UpdaterNotSetText(UpdateSettingsFile(), settings_.makerName), windowTitle(),
                                   platform::MB_OK, platform::MB_ICONEXCLAMATION});
        return;
    }
    if (found.isEmpty() || QFileInfo(found).size() == 0) {
        platform::ui().messageBox({InstallerMissingText(program, settings_.makerName), QStringLiteral("File Not Found"),
                                   platform::MB_OK, platform::MB_ICONEXCLAMATION});
        return;
    }
    SendNotice(true);
    QProcess::startDetached(found, command.mid(1) << PackageName(request_));
    if (request_.ProdCode == QLatin1String("ms")) {
        accept();
        return;
    }
    accept();
    if (owner_) {
        app::startup::UnloadAllForms(owner_);
        owner_->close();
    }
}

void UpdateInfoWindow::NoOrCancel() {
    SendNotice(false);
    reject();
}

void UpdateInfoWindow::PrintInformation() {
    // The program's one print window, so that a second print keeps the printer and page setup chosen before.
    output::SimplePrintWindow& printer = output::SimplePrintWindow::Shared();
    printer.SetHeader(QStringLiteral("Latest Software Update Information for ") + ProductNameOf(request_));
    // The footer carries the time as well as the date: two copies printed the same day tell which is the later.
    printer.SetFooter(QStringLiteral("Printed: ") +
                      DefaultDateTimeText(platform::CurrentDateTime()) +
                      QStringLiteral("||Page %d"));
    printer.PrintData(txtInfo->toPlainText(), QString());
}

void UpdateInfoWindow::keyPressEvent(QKeyEvent* event) {
    QWidget* focus = focusWidget();
    const bool onButton = focus == cmdYes || focus == cmdNo || focus == cmdPrint || focus == cmdHelp ||
                          focus == cmdCancel;
    // Esc closes the window from any of its controls, as every dialog of the desktop does, and tells the server
    // the choice like Cancel.
    if (event->key() == Qt::Key_Escape) {
        NoOrCancel();
        return;
    }
    if (onButton && event->modifiers() == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_C: NoOrCancel(); return;
        case Qt::Key_H: cmdHelp->click(); return;
        case Qt::Key_P: cmdPrint->click(); return;
        case Qt::Key_N:
            if (cmdNo->isVisible()) cmdNo->click();
            return;
        case Qt::Key_Y:
            if (cmdYes->isVisible()) cmdYes->click();
            return;
        default: break;
        }
    }
    QDialog::keyPressEvent(event);
}

void InstallUpdateWindow() {
    SetUpdateWindowHandler([](const UpdateRequest& request, bool& reminder) {
        // The window opens over whichever window is active when the check is asked for (the report window at
        // start-up, the securities editor or a report's options from a version message): every caller reaches the
        // update through one request, none of them holds a window of its own to pass.
        UpdateInfoWindow window(QApplication::activeWindow());
        window.ShowUpdateInfo(QApplication::activeWindow(), request, reminder);
    });
}

}  // namespace update
