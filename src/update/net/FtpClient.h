#pragma once
// The FTP client class: drives one FTP control for one window, one command at a time. Each public operation looks
// blocking to its caller and returns True or False; while it waits, window events run (so a Cancel button can
// call bAbort), and the control's events reach the entry points below. Replies are classified against a table of
// the affirmative and negative codes of each command; the last error is kept as (type, number) and read as text
// with sGetLastError. A running log is written through OutputText.
//
// Where the class is stricter than the control's conventions: a reply code of 0 is never affirmative (empty slots
// of the table are ignored), a time-out while connecting the control channel or opening the data channel records
// error 8, and the login settings are logged with the password masked.
#include <QDateTime>
#include <QString>
#include <functional>

#include "platform/net/FtpControl.h"

namespace update {

class FtpClient {
public:
    FtpClient();
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // Public settings.
    int iTimeoutValue = 60;  // seconds a wait may last; below 1 never times out
    bool bDumpAccessPackets = false;
    bool bDumpDataPackets = false;
    // The log box: every log text goes here (appended). Unset: the log is only kept in log().
    std::function<void(const QString& text)> txtOutput;
    // Called with the busy pointer on (True) and off around each operation.
    std::function<void(bool busy)> setBusyPointer;

    bool bInit(platform::FtpControl* FTP);
    bool bLogin(const QString& vntHostName = QString(), const QString& vntLoginName = QString(),
                const QString& vntPassword = QString(), const QString& vntWorkingDirectory = QString());
    bool bGetFile(const QString& vntLocalFileName, const QString& vntRemoteFileName, bool vntBinaryFile = true);
    bool bPutFile(const QString& vntLocalFileName, const QString& vntRemoteFileName, bool vntBinaryFile = true,
                  bool vntAppend = false);
    // The listing goes into listingFile ("" the program folder's $$FtpDir.tmp).
    bool bGetDirectory(const QString& vntWorkingDirectory = QString(), const QString& listingFile = QString());
    bool bLogout();
    bool bAbort();
    QString sGetLastError() const;
    bool bLoggedIn() const { return bAccessConnected_; }
    long lTotalDataBytesIn() const { return lDataBytesIn_; }
    long lTotalDataBytesOut() const { return lDataBytesOut_; }
    void OutputText(const QString& sText);

    // Event entry points (the control's events are wired to them by bInit).
    void ServerResponse(int iCode, const QString& sMsg);
    void EventStateChanged(int iState);
    void AccessControlPacketReceived(const QString& Packet);
    void DataControlPacketReceived(const QString& Packet, int bytes_in);
    void DataControlPacketSent(int bytes_out);
    void InternetError(long lErrorNumber, const QString& sErrorMsg);
    void WSAError(int iErrorNumber);

    // What the window needs besides: extra hooks after the entry points, and the whole log.
    std::function<void()> afterDataReceived;
    std::function<void()> afterDataSent;
    const QString& log() const { return log_; }
    platform::FtpControl* control() const { return objFTP_; }
    int lastErrorType() const { return iErrorType_; }
    long lastErrorNumber() const { return lLastError_; }

    // The class error texts (2-12); class error 1 reads as the description its failure was recorded with.
    static QString ClassErrorText(long number);
    // An unexpected failure inside an operation or an event entry point: logged as "ERROR (n) - description" and
    // kept as class error 1, whose text is then that description.
    void RecordRuntimeError(long number, const QString& description);
    long iRuntimeError() const { return iRuntimeError_; }

private:
    struct ServerReply {
        int Code = 0;
        QString Text;
    };
    platform::FtpControl* objFTP_ = nullptr;
    bool bInitialized_ = false;
    bool bLogoutRequested_ = false;
    bool bAccessConnected_ = false;
    bool bDataConnected_ = false;
    bool bFileClosed_ = false;
    QDateTime dtLastRequest_;
    qint64 lastActivityMs_ = 0;
    QString sCurrentFunction_;
    long lDataBytesIn_ = 0, lDataBytesOut_ = 0;
    int iErrorType_ = 0;
    long lLastError_ = 0;
    long iRuntimeError_ = 0;
    QString sRuntimeErrorText_;
    ServerReply replies_[10];
    int iReplyCount_ = 0;
    QString log_;

    void WriteLogLine(const QString& text);
    void RecordError(int type, long number);
    void ClearError() { RecordError(0, 0); }
    bool BeginOperation(const QString& name);
    void EndOperation();
    bool CheckInitialized();
    void ReportNotConnected();
    void LogControlSettings(int kind);
    bool bExecCmd(int command);
    bool WaitFtpReply(int command);
    bool WaitFileClosed();
    // After a download this side stopped (past its size limit): the server's last word on that transfer (226, 426,
    // 451...) arrives later; it is waited for a moment and dropped, so that the next command does not take it for
    // its own reply.
    void DropStoppedTransferReply();
    bool ConnectAccessChannel();
    bool OpenPassiveDataChannel();
    // Get and Put: the file names checked, the transfer type set, a passive data channel, then RETR, STOR or APPE.
    bool TransferFile(const QString& operation, const QString& localFileName, const QString& remoteFileName,
                      bool binary, int command);
    void CloseDataChannel();
    void ClearReplyQueue();
    void QueueServerReply(int code, const QString& text);
    bool ReplyQueueHas(int code) const;
    void NoteActivity();
    // Lets window events run for a moment.
    static void Pump();
    static qint64 NowMs();
};

// A dotted IPv4 address: four numeric parts of at most three characters, each 0 to 255.
bool IsDottedAddress(const QString& host);

}  // namespace update
