#pragma once
// Our FTP client control: one control channel and one passive data channel over Qt sockets, driven one command at
// a time, reporting what happens through events (server replies, state changes, packets, errors) that arrive
// while the program lets window events run. The FTP client class (update/FtpClient) drives it.
//
// Safe forms: AUTH TLS is asked for whenever the server offers it (then PBSZ 0 and PROT P protect the data
// channel too), with the peer's certificate verified (the system's store, or CaFile); PASS over a channel without
// TLS is sent only for an anonymous login or when AllowPlainPassword is set; the passive data channel always goes
// to the control channel's peer, whatever address the PASV reply names.
//
// States: 100 file closed, 101 socket closed, 102 control channel closed, 103 data channel closed, 104 control
// channel connected (greeting and TLS done), 105 data channel established, 106 data port set.
// Socket errors are reported as their number less 10000 (61 refused, 60 timed out, 1001 host not found); a TLS
// failure as transfer error 12045, a password held back from a plain channel as 12015.
//
// Sizes: nothing a server sends is held whole in memory beyond its limit. A reply line longer than
// kMaxReplyLineBytes, or a multi-line reply longer than kMaxReplyBytes, is transfer error kFtpReplyTooLong and
// closes both channels; a download (RETR) streams to its local file and stops with transfer error
// kFtpFileTooLarge once it passes MaxDownloadBytes (a listing once it passes kMaxListingBytes), its data channel
// closed and the part written left for the caller to remove.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QSslSocket;

namespace platform {

inline constexpr qint64 kMaxReplyLineBytes = 16 * 1024;
inline constexpr qint64 kMaxReplyBytes = 256 * 1024;
inline constexpr qint64 kMaxListingBytes = 4 * 1024 * 1024;
inline constexpr long kFtpFileTooLarge = 12120;
inline constexpr long kFtpReplyTooLong = 12121;

class FtpControl : public QObject {
public:
    enum Command { USER = 1, PASS, CWD, CDUP, QUIT, PASV, TYPE, STOR, RETR, LIST, APPE, PWD, SYST };

    FtpControl();
    ~FtpControl() override;

    // Settings.
    QString HostName, HostAddress;
    int AccessPort = 21;
    QString LoginName, Password, WorkingDirectory, LocalFileName, RemoteFileName;
    QString TransferType = QStringLiteral("I");
    QString CaFile;
    bool AllowPlainPassword = false;
    int ConnectTimeoutMs = 30000;
    // The most a download may bring (RETR); the caller sets what fits the file it fetches.
    qint64 MaxDownloadBytes = 64 * 1024 * 1024;

    // Operations.
    void ConnectToAccessControlChannel();
    // Sends one of the thirteen commands with its argument from the settings; False when it could not be sent.
    bool SendCommand(int command);
    // After a PASV reply: opens the data channel to the port it named.
    void ConnectDataChannel();
    void CleanupDataConnection();
    // Closes both channels at once.
    void CloseAll();
    bool IsTlsActive() const { return tls_; }
    // The size of a file in the last listing, -1 when it is not there.
    qint64 FileSize(const QString& name) const;

    // Events.
    std::function<void(int code, const QString& text)> onServerResponse;
    std::function<void(int state)> onStateChanged;
    std::function<void(const QString& packet)> onAccessPacket;
    std::function<void(const QByteArray& packet, int bytes)> onDataReceived;
    std::function<void(int bytes)> onDataSent;
    std::function<void(long number, const QString& message)> onInternetError;
    std::function<void(int number)> onWsaError;

private:
    enum class Phase { Idle, Greeting, Auth, Pbsz, Prot, Ready };
    enum class Transfer { None, Download, Upload };
    std::unique_ptr<QSslSocket> control_;
    std::unique_ptr<QSslSocket> data_;
    QFile file_;
    Phase phase_ = Phase::Idle;
    Transfer transfer_ = Transfer::None;
    bool tls_ = false;
    bool dataReady_ = false;
    bool uploadStarted_ = false;
    bool pumping_ = false;
    bool listing_ = false;
    bool closingOnPurpose_ = false;
    QByteArray lineBuffer_;
    QString multiLineCode_;
    QString multiLineText_;
    quint16 pasvPort_ = 0;
    qint64 received_ = 0;  // bytes of the running download
    QList<QPair<QString, qint64>> listing_entries_;

    void state(int s);
    void sendLine(const QByteArray& line);
    void onControlData();
    void onReply(int code, const QString& text);
    void onSocketError(int socketError, bool isData);
    void onDataConnected();
    void onDataReadable();
    void onDataClosed();
    void pumpUpload();
    void finishFile();
    void configureTls(QSslSocket& socket);
    void parseListing();
    void refuseReply();
};

}  // namespace platform
