/*
 * Carries one download from opening to closing without needing the user: a timer clicks Login,
 * Login runs on into Download, and Download ends in CloseWindow. The FTP calls let window events
 * run while they wait, so Cancel can close the window in the middle of one; closed_ records this
 * and keeps later steps from starting again. size_, taken from the server, drives the progress
 * display and is also what the finished file is checked against. result_ is filled only after the
 * file has reached its destination, so an empty result means that nothing was installed.
 */
#include "update/ui/FtpDownloadWindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

#include "app/Help.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"
#include "app/ui/Gauge.h"
#include "app/ui/HelpKey.h"
#include "platform/UiService.h"
#include "update/TransferFormats.h"

namespace update {
namespace {

const QString kTitle = QStringLiteral("Software Update");
const QString kCrLf = QStringLiteral("\r\n");

// The clock starts on the first call and is shared by later ones, so only the difference between
// two readings has a meaning.
qint64 MonotonicMs() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

// The window's boxes are plain notices with OK under the window's title.
void Box(const QString& text) { platform::ui().messageBox({text, kTitle, platform::MB_OK, platform::MB_ICONNONE}); }

}  // namespace

void DownloadFileByFtp(const QString& fileName, const QString& folder, int& flag, QString& result,
                       const QString& message, qint64 maxBytes) {
    result.clear();
    {
        FtpDownloadWindow window(fileName, folder, message, nullptr, maxBytes);
        // Without a bound control the start timer never runs, so exec() would show a window that
        // does nothing by itself.
        if (window.initialised()) {
            platform::ui().windowShown(window.windowTitle());
            window.exec();
        }
        // Copied while the window still exists. It is the caller's only sign of success, since
        // flag becomes 0 in either case.
        result = window.result();
    }
    flag = 0;
}

FtpDownloadWindow::FtpDownloadWindow(const QString& fileName, const QString& folder, const QString& message,
                                     QWidget* parent, qint64 maxBytes)
    : QDialog(parent), fileName_(fileName), folder_(folder), maxBytes_(maxBytes) {
    setObjectName(QStringLiteral("frmFTPSwUpd"));
    setWindowTitle(kTitle);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    QPalette back = palette();
    back.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(back);
    setAutoFillBackground(true);

    auto* outer = new QHBoxLayout(this);
    auto* buttons = new QVBoxLayout;
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QLatin1String(name));
        // Buttons in a dialog are auto-default unless told otherwise; with this off, Enter does
        // not click one of them as the dialog's default.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    cmdLogin = button("cmdLogin", "&Login");
    cmdClose = button("cmdClose", "&Close");
    cmdDetails = button("cmdDetails", "Show &Details...");
    cmdHelp = button("cmdHelp", "&Help");
    buttons->addStretch(1);
    outer->addLayout(buttons);
    auto* right = new QVBoxLayout;
    lblMessage = new QLabel(message, this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    right->addWidget(lblMessage);
    txtStatus = new QLineEdit(QStringLiteral("Ready"), this);
    txtStatus->setObjectName(QStringLiteral("txtStatus"));
    txtStatus->setReadOnly(true);
    {
        QPalette grey = txtStatus->palette();  // a grey line the user cannot type into
        grey.setColor(QPalette::Base, QColor(192, 192, 192));
        txtStatus->setPalette(grey);
    }
    right->addWidget(txtStatus);
    picGauge = new QLabel(this);
    picGauge->setObjectName(QStringLiteral("picGauge"));
    picGauge->setFixedHeight(20);
    picGauge->setMinimumWidth(300);
    right->addWidget(picGauge);
    picGaugeTwin = new QLabel(this);
    picGaugeTwin->setObjectName(QStringLiteral("picGaugeTwin"));
    picGaugeTwin->hide();
    lblPercent = new QLabel(QStringLiteral("Percent Completed:"), this);
    lblPercent->setObjectName(QStringLiteral("lblPercent"));
    right->addWidget(lblPercent);
    lblRate = new QLabel(QStringLiteral("Estimated completion:"), this);
    lblRate->setObjectName(QStringLiteral("lblRate"));
    right->addWidget(lblRate);
    txtLog = new QPlainTextEdit(this);
    txtLog->setObjectName(QStringLiteral("txtLog"));
    txtLog->setReadOnly(true);
    txtLog->setMaximumBlockCount(5000);  // the log of a long transfer keeps its last lines
    right->addWidget(txtLog, 1);
    outer->addLayout(right, 1);

    connect(cmdLogin, &QPushButton::clicked, this, [this] { Login(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { CloseWindow(); });
    connect(cmdDetails, &QPushButton::clicked, this, [this] { ToggleDetails(); });
    connect(cmdHelp, &QPushButton::clicked, this, [] { app::ShowHelp(kTitle); });
    app::InstallHelpKey(this, kTitle);  // F1: the page of the Help button
    // The buttons' focus and hover cues. Hovering a button does not move the focus to it, so that the mouse passing
    // over the window never takes the focus from the button the user is about to press with the keyboard.
    app::cmd_FontBold(this);
    app::InstallFocusCues(this);
    setMouseTracking(true);  // the mouse over the background clears the buttons' bold

    // Loading.
    txtLog->hide();
    // The layout has not run yet, so the twin takes the gauge's minimum width of 300 and not its
    // current width.
    picGaugeTwin->setFixedSize(picGauge->minimumWidth(), picGauge->height());
    settings_ = ReadUpdateSettings();
    control_.HostName = settings_.ftpHost;
    control_.AccessPort = settings_.ftpPort;
    control_.LoginName = QStringLiteral("anonymous");
    control_.Password = settings_.ftpAnonymousPassword;
    control_.WorkingDirectory = settings_.ftpDirectory;
    control_.CaFile = settings_.caFile;
    // The size in the listing is only what the server announces, so the control gets the limit too
    // and can stop a file that turns out longer.
    control_.MaxDownloadBytes = maxBytes_;
    // The client works on this control by pointer. control_ is declared before ftp_ and is
    // therefore destroyed after it; keep that order.
    if (!ftp_.bInit(&control_)) {
        Status(ftp_.sGetLastError(), true);
        Box(QStringLiteral("ERROR: Unable to initialize FTP class module!"));
        hide();
        return;
    }
    initialised_ = true;
    ftp_.txtOutput = [this](const QString& text) {
        // insertPlainText writes at the cursor, which a click in the log may have moved, so it is
        // put back at the end first.
        txtLog->moveCursor(QTextCursor::End);
        txtLog->insertPlainText(QString(text).remove(QLatin1Char('\r')));
    };
    ftp_.afterDataReceived = [this] {
        // size_ stays 0 until Download asks for it, so the bytes of the directory listing do not
        // move the gauge.
        if (size_ > 0) ShowProgress(ftp_.lTotalDataBytesIn());
    };
    ftp_.afterDataSent = [this] {
        if (size_ > 0) ShowProgress(ftp_.lTotalDataBytesOut());
    };
    ftp_.setBusyPointer = [](bool busy) { platform::ui().setWaitCursor(busy); };
    lblPercent->clear();
    lblRate->clear();
    // Login waits and may open boxes, so it is started from the event loop, after the constructor
    // has returned, and not called here.
    tmrStart.setSingleShot(true);
    tmrStart.setInterval(1);
    connect(&tmrStart, &QTimer::timeout, this, [this] { cmdLogin->click(); });
    tmrStart.start();
}

// ftp_ is destroyed after this body has run; with the hook cleared, a log text written during that
// time no longer calls into the window.
FtpDownloadWindow::~FtpDownloadWindow() { ftp_.txtOutput = nullptr; }

void FtpDownloadWindow::mouseMoveEvent(QMouseEvent* event) {
    app::UnboldAllButtons({this});
    QDialog::mouseMoveEvent(event);
}

void FtpDownloadWindow::Status(const QString& text, bool red) {
    txtStatus->setText(text);
    QPalette p = txtStatus->palette();
    p.setColor(QPalette::Text, red ? QColor(255, 0, 0) : QColor(Qt::black));
    txtStatus->setPalette(p);
    // Paints at once, because the next step may start before the event loop gets round to a normal
    // update.
    txtStatus->repaint();
}

void FtpDownloadWindow::Login() {
    if (closed_ || !initialised_) return;
    cmdLogin->setEnabled(false);
    cmdClose->setText(QStringLiteral("&Cancel"));
    const QString host = settings_.ftpHost;
    Status(QStringLiteral("Connecting to: ") + host);
    if (!ftp_.bLogin(host, QStringLiteral("anonymous"), settings_.ftpAnonymousPassword)) {
        // Cancel during the wait also makes bLogin fail; the window is then closed already and
        // must not show the retry box.
        if (closed_) return;
        Status(ftp_.sGetLastError(), true);
        cmdLogin->setEnabled(true);
        cmdClose->setText(QStringLiteral("&Close"));
        Box(QStringLiteral("Unable to login.") + kCrLf + kCrLf +
            QStringLiteral("Verify internet connection or connect to internet thru dial-up connection and then "
                           "select Login to retry."));
        return;
    }
    Status(QStringLiteral("Connected to: ") + host);
    Status(QStringLiteral("Updating directory listing..."));
    // A QTemporaryFile has no name until it is opened. Opening and closing it creates the file and
    // fixes the name, and the file stays on disk until listing_ is destroyed. An empty name would
    // send the listing to the program folder instead.
    listing_.open();
    listing_.close();
    // A failed listing only shows its error; Download still runs and decides by the size it gets.
    if (ftp_.bGetDirectory(QString(), listing_.fileName()))
        Status(QStringLiteral("Ready"));
    else
        Status(ftp_.sGetLastError(), true);
    if (closed_) return;
    Download();
}

void FtpDownloadWindow::Download() {
    const QString destination = LocalDownloadPath(folder_, fileName_);
    // A negative size becomes 0, so a file the control has no size for and an empty file take the
    // same branch below.
    size_ = std::max<qint64>(0, control_.FileSize(fileName_));
    startMs_ = MonotonicMs();
    if (size_ == 0) {
        Status(fileName_ + QStringLiteral(" is a zero length file.  Aborting operation"), true);
        Box(QStringLiteral("File:") + kCrLf + fileName_ + kCrLf + QStringLiteral("not found on internet server.") +
            kCrLf + kCrLf + QStringLiteral("Contact ") + settings_.makerName +
            QStringLiteral(" Technical Support Services at ") + settings_.supportPhone);
    } else if (size_ > maxBytes_) {
        // Only a size above the limit comes here: with the default of 64 MB, 67108864 bytes are
        // still fetched and 67108865 are refused.
        Status(fileName_ + QStringLiteral(" is too large.  Aborting operation"), true);
        TooLargeBox();
    } else {
        lblPercent->clear();
        lblRate->clear();
        Status(QStringLiteral("Transferring ") + fileName_ + QStringLiteral("..."));
        // The temporary file lies in the destination's own folder, so the later rename stays
        // within one file system and can replace the old file in one step. A part left by an
        // earlier run is removed first.
        const QString temporary = destination + QStringLiteral(".part");
        QFile::remove(temporary);
        const bool ok = ftp_.bGetFile(temporary, fileName_, true);
        if (ok && InstallDownload(temporary, destination)) {
            Status(fileName_ + QStringLiteral(" transfered ") + QLatin1Char(' ') +
                   QString::number(ftp_.lTotalDataBytesIn()) + QStringLiteral(" bytes"));
            ShowProgress(ftp_.lTotalDataBytesIn());
            // The transfer was made under the ".part" name; FtpPathFileName() should give the
            // place where the file now is.
            control_.LocalFileName = destination;
            result_ = destination;
        } else {
            QFile::remove(temporary);
            if (!closed_ || !ok)
                Status(QStringLiteral("File transfer failed - ") +
                           (ok ? QStringLiteral("the file did not pass its check") : ftp_.sGetLastError()),
                       true);
            // The announced size was within the limit, but the control stopped the transfer
            // because more arrived.
            if (!ok && ftp_.lastErrorType() == 2 && ftp_.lastErrorNumber() == platform::kFtpFileTooLarge)
                TooLargeBox();
        }
    }
    // Success and failure both end here. If Cancel has closed the window during the transfer, the
    // call returns at once.
    CloseWindow();
}

void FtpDownloadWindow::TooLargeBox() {
    Box(QStringLiteral("File:") + kCrLf + fileName_ + kCrLf + QStringLiteral("on the internet server is larger than ") +
        QString::number(maxBytes_ / 1024) + QStringLiteral(" KB and was not taken.") + kCrLf + kCrLf +
        QStringLiteral("Contact ") + settings_.makerName + QStringLiteral(" Technical Support Services at ") +
        settings_.supportPhone);
}

bool FtpDownloadWindow::InstallDownload(const QString& temporary, const QString& destination) {
    QFile file(temporary);
    // The size must equal the announced one exactly, so a transfer that ended early is refused
    // even when the client reported success.
    if (file.size() != size_ || !file.open(QIODevice::ReadOnly)) return false;
    // Read in pieces: the check never holds the whole file.
    while (!file.atEnd()) {
        const QByteArray piece = file.read(64 * 1024);
        // An empty piece before the end means a read error, and leaving here keeps the loop from
        // running on without progress. The NUL test limits this window to text files: a binary
        // file would normally be refused.
        if (piece.isEmpty() || piece.contains('\0')) return false;
    }
    file.close();
    // rename(2) replaces the destination in one step: readers see the old file or the new one, never a part.
    return std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(destination).constData()) == 0;
}

// Needs size_ above 0, which its callers make sure of. The percentage becomes a fraction for the
// gauge, so 50 gives 0.5, and the elapsed time becomes seconds, so 2500 ms gives 2.5.
void FtpDownloadWindow::ShowProgress(qint64 bytes) {
    app::PaintGauge(float(TransferPercent(bytes, size_)) / 100.0f, picGauge, picGaugeTwin);
    lblPercent->setText(TransferBytesText(bytes, size_));
    lblPercent->repaint();
    lblRate->setText(TransferRateText(bytes, size_, double(MonotonicMs() - startMs_) / 1000.0));
    lblRate->repaint();
}

void FtpDownloadWindow::CloseWindow() {
    if (closed_) return;
    // Set before the calls below, because bAbort and bLogout let window events run and a second
    // click on Close would otherwise enter here again.
    closed_ = true;
    if (ftp_.bAbort())
        Status(QStringLiteral("Ready"));
    else
        Status(ftp_.sGetLastError(), true);
    if (ftp_.bLoggedIn() && !ftp_.bLogout()) Status(ftp_.sGetLastError(), true);
    hide();
    // Ends exec() with Rejected even after a successful download; callers go by result() and not
    // by the dialog code.
    done(QDialog::Rejected);
}

void FtpDownloadWindow::ToggleDetails() {
    if (txtLog->isVisible()) {
        txtLog->hide();
        cmdDetails->setText(QStringLiteral("Show &Details..."));
    } else {
        txtLog->show();
        cmdDetails->setText(QStringLiteral("No &Details"));
    }
    // Showing or hiding the log changes the height the layout wants, so the window is resized to
    // match before it is fitted to the screen.
    adjustSize();
    // The log makes the window taller: on a small screen or at a large scale it grows up as far as the screen
    // allows, and no further than the screen's height.
    app::FitWindowToScreen(this);
}

}  // namespace update
