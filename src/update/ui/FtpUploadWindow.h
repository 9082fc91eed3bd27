#pragma once
// The upload window: appends one file of the program folder to the same name on the maker's FTP server, logged in
// with the upload account of the settings (update/UpdateSettings.h; its password never goes into the log or a box,
// and never over a channel without TLS unless the settings allow it). The first Upload binds the FTP control; a
// later one in the same window neither binds again nor, while still connected, logs in again.
#include <QDialog>

#include "platform/net/FtpControl.h"
#include "update/net/FtpClient.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace update {

class FtpUploadWindow : public QDialog {
public:
    explicit FtpUploadWindow(QWidget* parent = nullptr);
    ~FtpUploadWindow() override;

    void Upload();
    FtpClient& ftp() { return ftp_; }

    QPushButton* cmdUpload = nullptr;
    QLabel* lblFileName = nullptr;  // the file to upload; set by the opener
    QLineEdit* txtStatus = nullptr;
    QPlainTextEdit* txtLog = nullptr;
    QLabel* picGauge = nullptr;
    QLabel* picGaugeTwin = nullptr;

private:
    platform::FtpControl control_;
    FtpClient ftp_;
    bool bound_ = false;
    qint64 size_ = 0;
    void Status(const QString& text, bool red = false);
    void Gauge(qint64 bytes);
};

}  // namespace update
