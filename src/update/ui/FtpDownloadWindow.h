#pragma once
// The FTP download window: fetches one named file from the maker's FTP server by anonymous login and shows the
// transfer (status line, percent gauge, bytes, rate and time left, and on request the full transfer log). The file
// arrives in a temporary file beside its destination, is checked (the size the listing gave, a text without NUL
// bytes) and only then takes the destination's place: a cancelled or failed transfer leaves the old file as it was.
#include <QDialog>
#include <QTemporaryFile>
#include <QTimer>
#include <memory>

#include "platform/net/FtpControl.h"
#include "update/net/FtpClient.h"
#include "update/UpdateSettings.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace update {

// The most a download brings unless its caller says what fits the file.
inline constexpr qint64 kDefaultMaxDownloadBytes = 64 * 1024 * 1024;

// Opens the window modally for one file and returns, in result, the full local path of the downloaded file ("" when
// the download did not complete). flag is set to False on return. A file larger than maxBytes (by the server's
// listing, or by what arrives) is not taken: a box says so.
void DownloadFileByFtp(const QString& fileName, const QString& folder, int& flag, QString& result,
                       const QString& message, qint64 maxBytes = kDefaultMaxDownloadBytes);

class FtpDownloadWindow : public QDialog {
public:
    FtpDownloadWindow(const QString& fileName, const QString& folder, const QString& message,
                      QWidget* parent = nullptr, qint64 maxBytes = kDefaultMaxDownloadBytes);
    ~FtpDownloadWindow() override;

    const QString& result() const { return result_; }
    // False when the FTP class could not be bound to the control: the window hid itself and is not shown.
    bool initialised() const { return initialised_; }
    FtpClient& ftp() { return ftp_; }
    // The FTP control's LocalFileName: the full local path of the last transfer.
    QString FtpPathFileName() const { return control_.LocalFileName; }
    void ShutDown() { hide(); }

    QPushButton* cmdLogin = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdDetails = nullptr;
    QPushButton* cmdHelp = nullptr;
    QLabel* lblMessage = nullptr;
    QLineEdit* txtStatus = nullptr;
    QLabel* picGauge = nullptr;
    QLabel* picGaugeTwin = nullptr;
    QLabel* lblPercent = nullptr;
    QLabel* lblRate = nullptr;
    QPlainTextEdit* txtLog = nullptr;
    QTimer tmrStart;

    void Login();
    void CloseWindow();
    // (An upload of a local file by the same window has no caller in this program: it is left out; the upload
    // window does that work.)

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QString fileName_, folder_;
    QString result_;
    UpdateSettings settings_;
    platform::FtpControl control_;
    FtpClient ftp_;
    QTemporaryFile listing_;
    qint64 size_ = 0;
    qint64 maxBytes_ = kDefaultMaxDownloadBytes;
    qint64 startMs_ = 0;
    bool initialised_ = false;
    bool closed_ = false;

    void Status(const QString& text, bool red = false);
    void Download();
    void ShowProgress(qint64 bytes);
    void ToggleDetails();
    bool InstallDownload(const QString& temporary, const QString& destination);
    void TooLargeBox();
};

}  // namespace update
