/*
 * Sends one file and reports its progress in a status line, a hidden log and a gauge. Upload()
 * drives everything: it binds the client to the control, logs in if there is no session, measures
 * the local file and then puts it on the server. The hooks set on the client call back into the
 * window with byte counts and output text. Gauge() weighs those counts against size_, which has to
 * be set before the transfer starts.
 */
#include "update/ui/FtpUploadWindow.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/Gauge.h"
#include "platform/Folders.h"
#include "platform/UiService.h"
#include "update/TransferFormats.h"
#include "update/UpdateSettings.h"

namespace update {
namespace {

const QString kTitle = QStringLiteral("Ftp Up File");

void Box(const QString& text) {
    platform::ui().messageBox({text, kTitle, platform::MB_OK, platform::MB_ICONNONE});
}

}  // namespace

FtpUploadWindow::FtpUploadWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFTPUpFile"));
    setWindowTitle(kTitle);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    cmdUpload = new QPushButton(QStringLiteral("Upload"), this);
    cmdUpload->setObjectName(QStringLiteral("cmdUpload"));
    row->addWidget(cmdUpload);
    lblFileName = new QLabel(this);
    lblFileName->setObjectName(QStringLiteral("lblFileName"));
    row->addWidget(lblFileName, 1);
    layout->addLayout(row);
    txtStatus = new QLineEdit(QStringLiteral("Ready"), this);
    txtStatus->setObjectName(QStringLiteral("txtStatus"));
    txtStatus->setReadOnly(true);
    // The field's base takes the palette's button colour, so the read-only line looks like part of
    // the window and not like an input.
    QPalette grey = txtStatus->palette();
    grey.setColor(QPalette::Base, grey.color(QPalette::Button));
    txtStatus->setPalette(grey);
    layout->addWidget(txtStatus);
    picGauge = new QLabel(this);
    picGauge->setObjectName(QStringLiteral("picGauge"));
    picGauge->setFixedSize(300, 20);
    layout->addWidget(picGauge);
    picGaugeTwin = new QLabel(this);
    picGaugeTwin->setObjectName(QStringLiteral("picGaugeTwin"));
    picGaugeTwin->setFixedSize(300, 20);
    picGaugeTwin->hide();
    txtLog = new QPlainTextEdit(this);
    txtLog->setObjectName(QStringLiteral("txtLog"));
    txtLog->setReadOnly(true);
    txtLog->hide();
    layout->addWidget(txtLog, 1);
    connect(cmdUpload, &QPushButton::clicked, this, [this] { Upload(); });
}

// The output hook captures this window and writes to txtLog, so it is cleared before the members
// and child widgets are destroyed.
FtpUploadWindow::~FtpUploadWindow() { ftp_.txtOutput = nullptr; }

// Each message replaces the status line but is added to the log, so the log keeps the whole
// sequence. The colour is set on every call, which turns the line black again after a red error.
void FtpUploadWindow::Status(const QString& text, bool red) {
    txtStatus->setText(text);
    QPalette p = txtStatus->palette();
    p.setColor(QPalette::Text, red ? QColor(255, 0, 0) : QColor(Qt::black));
    txtStatus->setPalette(p);
    // insertPlainText writes at the cursor, which a click in the log may have moved, so the cursor
    // goes to the end first.
    txtLog->moveCursor(QTextCursor::End);
    txtLog->insertPlainText(QStringLiteral("\n") + text);
    // Paints at once, because the caller may go straight into a long network call without
    // returning to the event loop.
    txtStatus->repaint();
}

void FtpUploadWindow::Gauge(qint64 bytes) {
    // An empty or missing file has size 0 and leaves the gauge as it was. PaintGauge gets a
    // fraction: 25 percent becomes 0.25.
    if (size_ >= 1) app::PaintGauge(float(TransferPercent(bytes, size_)) / 100.0f, picGauge, picGaugeTwin);
}

void FtpUploadWindow::Upload() {
    if (!bound_) {
        if (!ftp_.bInit(&control_)) {
            Status(ftp_.sGetLastError(), true);
            Box(QStringLiteral("ERROR: Unable to initialize FTP class module!"));
            reject();
            return;
        }
        // Set only after bInit succeeds, so a failed binding is tried again by the next Upload().
        bound_ = true;
        ftp_.afterDataReceived = [this] { Gauge(ftp_.lTotalDataBytesIn()); };
        ftp_.afterDataSent = [this] {
            Gauge(ftp_.lTotalDataBytesOut());
            platform::ui().processEvents();
        };
    }
    ftp_.txtOutput = [this](const QString& text) {
        txtLog->moveCursor(QTextCursor::End);
        txtLog->insertPlainText(QString(text).remove(QLatin1Char('\r')));
    };
    // Holds the gauge still during login, whose bytes would otherwise be measured against the
    // previous file's size.
    size_ = 0;
    if (!ftp_.bLoggedIn()) {
        const UpdateSettings settings = ReadUpdateSettings();
        control_.LoginName = settings.ftpUser;
        control_.Password = settings.ftpPassword;
        control_.HostName = settings.ftpHost;
        control_.AccessPort = settings.ftpPort;
        control_.WorkingDirectory.clear();
        control_.CaFile = settings.caFile;
        control_.AllowPlainPassword = settings.ftpAllowPlainPassword;
        Status(QStringLiteral("Connecting to: ") + settings.ftpHost);
        if (ftp_.bLogin(settings.ftpHost, settings.ftpUser, settings.ftpPassword)) {
            Status(QStringLiteral("Connected to: ") + settings.ftpHost);
        } else {
            Status(ftp_.sGetLastError(), true);
            Box(QStringLiteral("Unable to login.\r\n\r\nVerify internet connection or connect to internet thru "
                               "dial-up connection and then select Back to try again."));
        }
        // The session state decides, not bLogin's result: without a session nothing is sent.
        if (!ftp_.bLoggedIn()) return;
    }
    const QString name = lblFileName->text();
    const QString local = platform::ProgramFile(name);
    // The gauge follows the bytes sent against the local file's size.
    size_ = QFileInfo(local).size();
    Status(QStringLiteral("Transferring ") + local + QStringLiteral("..."));
    platform::ui().processEvents();
    if (ftp_.bPutFile(local, name, true, true)) {
        Status(QStringLiteral("Ready"));
        // Replaces "Ready" in the status line at once; the log keeps both.
        Status(QStringLiteral("Upload complete."));
    } else {
        Status(QStringLiteral("File transfer failed - ") + ftp_.sGetLastError(), true);
    }
}

}  // namespace update
