/*
 * Drives an event-based FTP control as if its commands were blocking calls: log in, send or fetch
 * a file, list a directory, log out. These operations open with BeginOperation, send commands
 * through bExecCmd and close with EndOperation, so that one runs at a time. While a command waits,
 * Pump lets events run; the control's callbacks queue replies, set connection and file flags or
 * record an error, and the wait loops watch those fields. bInit must come first, and transfers,
 * listings and logout also need the control channel that bLogin opens.
 */
#include "update/net/FtpClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocale>
#include <QRegularExpression>
#include <QTimer>
#include <vector>

#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/NetworkErrorTexts.h"
#include "platform/UiService.h"

namespace update {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Logs are kept to this many characters; the oldest text goes first.
constexpr qsizetype kLogLimit = 1 << 20;

// The reply codes that settle a command. A code in neither list is judged by WaitFtpReply: 400 and
// above fails, anything lower, such as 150 before a transfer, means waiting for more.
struct ReplyCodes {
    std::vector<int> affirmative, negative;
};

// Index 1..13 by command number.
const ReplyCodes& Codes(int command) {
    // Slot 0 is empty because command numbers start at 1, and the order must match kCommandNames.
    // The index is not checked here; bExecCmd refuses numbers outside 1 to 13 first. USER succeeds
    // with 230 as well as 331, and bLogin tells the two apart afterwards.
    static const ReplyCodes table[14] = {
        {},
        {{230, 331}, {332, 530, 500, 501, 421}},
        {{230, 202}, {332, 530, 500, 501, 503, 421}},
        {{250}, {530, 500, 501, 502, 421, 550}},
        {{200}, {530, 500, 501, 502, 421, 550}},
        {{221}, {500}},
        {{227}, {530, 500, 501, 502, 421}},
        {{200}, {530, 500, 501, 504, 421}},
        {{226, 250}, {425, 426, 450, 451, 551, 552, 532, 553, 452, 500, 501, 421, 530}},
        {{226, 250}, {425, 426, 450, 451, 500, 501, 421, 530}},
        {{226, 250}, {425, 426, 450, 451, 500, 501, 502, 421, 530}},
        {{226, 250}, {425, 426, 450, 451, 551, 552, 532, 553, 452, 500, 501, 421, 530, 550, 502}},
        {{257}, {500, 501, 502, 421, 550}},
        {{215}, {500, 501, 502, 421}},
    };
    return table[command];
}

bool Has(const std::vector<int>& codes, int code) {
    if (code == 0) return false;  // empty slots never match
    for (int c : codes)
        if (c == code) return true;
    return false;
}

const char* kCommandNames[14] = {"",     "USER", "PASS", "CWD",  "CDUP", "QUIT", "PASV",
                                 "TYPE", "STOR", "RETR", "LIST", "APPE", "PWD",  "SYST"};

// The log's date and time in the user's own format (the short date, the time with its seconds), from the program's
// clock.
QString DateTimeText(const QDateTime& when) {
    const QLocale locale;
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // The long time format carries the seconds but also a zone, written as a run of t; it is cut
    // out with the blanks around it.
    timeFormat.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b\\s*")));  // no time zone
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(when.time(), timeFormat.trimmed());
}

QString Now() { return DateTimeText(platform::CurrentDateTime()); }

}  // namespace

// Four parts of one to three digits, none above 255. A text with three parts, or with a part of
// 256, is no address, and bLogin then treats it as a host name.
bool IsDottedAddress(const QString& host) {
    const QStringList parts = host.split(QLatin1Char('.'));
    if (parts.size() != 4) return false;
    for (const QString& p : parts) {
        if (p.isEmpty() || p.size() > 3) return false;
        for (const QChar c : p)
            if (!c.isDigit()) return false;
        if (p.toInt() > 255) return false;
    }
    return true;
}

FtpClient::FtpClient() = default;

// The handlers installed by bInit capture this object, so they are emptied before it goes;
// otherwise a later event of the control would call into a destroyed client. The control itself is
// not deleted here.
FtpClient::~FtpClient() {
    if (objFTP_) {
        objFTP_->onServerResponse = nullptr;
        objFTP_->onStateChanged = nullptr;
        objFTP_->onAccessPacket = nullptr;
        objFTP_->onDataReceived = nullptr;
        objFTP_->onDataSent = nullptr;
        objFTP_->onInternetError = nullptr;
        objFTP_->onWsaError = nullptr;
    }
}

// Milliseconds since the first call, so only differences between two readings mean anything. The
// timeouts use this rather than the date and time, which may be set while an operation waits.
qint64 FtpClient::NowMs() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

// One turn of waiting: the user interface and the Qt event loop get about 5 ms, in which the
// control's callbacks can run. User actions can run here too, which is why BeginOperation has to
// refuse a second operation. Without an application object no event loop can run, so only the
// first call is made.
void FtpClient::Pump() {
    platform::ui().processEvents();
    if (!QCoreApplication::instance()) return;
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
}

void FtpClient::NoteActivity() { lastActivityMs_ = NowMs(); }

// The stored log loses its oldest characters beyond the limit, while the txtOutput listener is
// handed the new text in full.
void FtpClient::OutputText(const QString& sText) {
    log_ += sText;
    if (log_.size() > kLogLimit) log_.remove(0, log_.size() - kLogLimit);
    if (txtOutput) txtOutput(sText);
}

void FtpClient::WriteLogLine(const QString& text) { OutputText(text + kCrLf); }

// The type selects how sGetLastError reads the number: 1 a socket error, 2 an Internet error, 3
// one of this class's own. A later error replaces an earlier one. A type other than 0 also ends
// the wait loops, so recording an error from a callback is how a wait is broken off.
void FtpClient::RecordError(int type, long number) {
    iErrorType_ = type;
    lLastError_ = number;
}

// Keeps the description apart, because class error 1 has no fixed text: sGetLastError answers it
// with the text stored here.
void FtpClient::RecordRuntimeError(long number, const QString& description) {
    WriteLogLine(QStringLiteral("ERROR (") + QString::number(number) + QStringLiteral(") - ") + description);
    iRuntimeError_ = number;
    sRuntimeErrorText_ = description;
    RecordError(3, 1);
}

// Texts for errors of type 3. Numbers 1 and 6 are missing because sGetLastError answers them
// itself, from the stored description and from the server's replies.
QString FtpClient::ClassErrorText(long number) {
    switch (number) {
    case 2: return QStringLiteral("Bad or Missing Parameter");
    case 3: return QStringLiteral("User Error");
    case 4: return QStringLiteral("Class not initialized.  bInit must be called before using any class module functions.");
    case 7:
        return QStringLiteral("Access control channel dropped unexpectedly") + kCrLf +
               QStringLiteral("You may have issued a command without successfully logging in");
    case 8: return QStringLiteral("Timeout expired waiting for operation to complete");
    case 10: return QStringLiteral("Function was aborted (via bAbort) before completing");
    case 11: return QStringLiteral("User called bAbort, but no function was executing");
    case 12: return QStringLiteral("Not connected to ftp server");
    default: return QStringLiteral("Unknown error (") + QString::number(number) + QLatin1Char(')');
    }
}

QString FtpClient::sGetLastError() const {
    switch (iErrorType_) {
    case 0: return QStringLiteral("No Error");
    case 1: return QStringLiteral("WSAError - ") + platform::WsaErrorText(lLastError_);
    case 2: return QStringLiteral("InternetError - ") + platform::InternetErrorText(lLastError_);
    case 3:
        // Error 6 is a refusal by the server, so its own replies are the message, one per line.
        // They last only until the next command empties the queue.
        if (lLastError_ == 6) {
            QString text;
            for (int i = 0; i < iReplyCount_; ++i) text += replies_[i].Text + kCrLf;
            return text;
        }
        if (lLastError_ == 1) return sRuntimeErrorText_;
        return ClassErrorText(lLastError_);
    default: return QStringLiteral("Unknown Error Type!");
    }
}

bool FtpClient::CheckInitialized() {
    if (bInitialized_) return true;
    RecordError(3, 4);
    return false;
}

// When this answers true the caller must reach EndOperation on every path, or the name stays set
// and later operations are refused. When it answers false there is nothing left to close.
bool FtpClient::BeginOperation(const QString& name) {
    // A call made from an event during Pump lands here. It is only logged: the running operation's
    // name and error stay untouched, since an error recorded now would end that operation's wait.
    if (!sCurrentFunction_.isEmpty()) {
        WriteLogLine(QStringLiteral("Error user attempted to invoke '") + name +
                     QStringLiteral("' while another function ('") + sCurrentFunction_ +
                     QStringLiteral("') was in progress"));
        return false;
    }
    sCurrentFunction_ = name;
    WriteLogLine(kCrLf + QStringLiteral("============ ") + name + QStringLiteral(" Started at ") + Now() +
                 QStringLiteral(" ============") + kCrLf);
    // Cleared before the check below, so that the "not initialized" error it may record is still
    // there for the caller.
    ClearError();
    dtLastRequest_ = platform::CurrentDateTime();
    if (!CheckInitialized()) {
        WriteLogLine(sGetLastError());
        EndOperation();
        return false;
    }
    if (setBusyPointer) setBusyPointer(true);
    return true;
}

// The name is cleared only after the log line that uses it. The busy pointer is reset only for an
// initialized client, as BeginOperation sets it only past that check.
void FtpClient::EndOperation() {
    WriteLogLine(kCrLf + QStringLiteral("=========== ") + sCurrentFunction_ + QStringLiteral(" Completed at ") + Now() +
                 QStringLiteral(" ===========") + kCrLf);
    sCurrentFunction_.clear();
    if (bInitialized_ && setBusyPointer) setBusyPointer(false);
}

void FtpClient::ReportNotConnected() {
    WriteLogLine(QStringLiteral("ERROR: Not connected to ftp server"));
    RecordError(3, 12);
}

// Needs a control, so it is called after BeginOperation has succeeded.
void FtpClient::LogControlSettings(int kind) {
    // kind: 0 login, 1 directory listing, 2 file transfer
    const platform::FtpControl& c = *objFTP_;
    WriteLogLine(QStringLiteral("HostName = ") + c.HostName);
    WriteLogLine(QStringLiteral("HostAddress = ") + c.HostAddress);
    WriteLogLine(QStringLiteral("AccessPort = ") + QString::number(c.AccessPort));
    if (kind == 0) {
        WriteLogLine(QStringLiteral("LoginName = ") + c.LoginName);
        // A fixed row of eight asterisks hides the password and its length; an empty one is shown
        // as empty, which still tells that none was set.
        WriteLogLine(QStringLiteral("Password = ") + (c.Password.isEmpty() ? QString() : QStringLiteral("********")));
    }
    WriteLogLine(QStringLiteral("WorkingDirectory = ") + c.WorkingDirectory);
    if (kind == 2) {
        WriteLogLine(QStringLiteral("LocalFileName = ") + c.LocalFileName);
        WriteLogLine(QStringLiteral("RemoteFileName = ") + c.RemoteFileName);
    }
    WriteLogLine(QString());
}

void FtpClient::ClearReplyQueue() {
    for (ServerReply& r : replies_) r = ServerReply{};
    iReplyCount_ = 0;
}

// The queue has ten slots. An eleventh reply goes into the first slot and sets the count back to
// 1, so readers then see that reply alone.
void FtpClient::QueueServerReply(int code, const QString& text) {
    ++iReplyCount_;
    if (iReplyCount_ > 10) iReplyCount_ = 1;
    replies_[iReplyCount_ - 1] = {code, text};
}

bool FtpClient::ReplyQueueHas(int code) const {
    for (int i = 0; i < iReplyCount_; ++i)
        if (replies_[i].Code == code) return true;
    return false;
}

// Sends one command and waits for its outcome. The file flag and the reply queue are reset before
// sending, because a reply left from the previous command would otherwise be taken as the answer
// to this one. The replies stay queued afterwards, for bLogin and sGetLastError to read.
bool FtpClient::bExecCmd(int command) {
    bFileClosed_ = false;
    ClearReplyQueue();
    if (command < 1 || command > 13) {
        const QString what = QStringLiteral("Unknown Command (") + QString::number(command) + QLatin1Char(')');
        WriteLogLine(QStringLiteral("bExecCmd: ERROR - ") + what);
        RecordRuntimeError(5, QStringLiteral("Invalid procedure call or argument: ") + what);
        return false;
    }
    WriteLogLine(QStringLiteral("Calling ") + QLatin1String(kCommandNames[command]) + QStringLiteral("..."));
    // Our control refuses a command while its control channel is not up (and reports a local file it cannot open
    // as an Internet error): without an error of its own, the refusal reads as "Not connected to ftp server".
    if (!objFTP_->SendCommand(command)) {
        if (iErrorType_ == 0) RecordError(3, 12);
        return false;
    }
    return WaitFtpReply(command);
}

// Looks through the queued replies, and if none settles the command, waits until the count changes
// and looks again. For RETR, a 150 is in neither list and below 400, so the loop waits; the 226
// that follows is affirmative and leads on to WaitFileClosed.
bool FtpClient::WaitFtpReply(int command) {
    const ReplyCodes& codes = Codes(command);
    for (;;) {
        const int n = iReplyCount_;
        for (int i = 0; i < n; ++i) {
            const int k = replies_[i].Code;
            if (Has(codes.affirmative, k)) {
                WriteLogLine(QStringLiteral("Server responded Affirmatively - ") + QString::number(k));
                // The server's final reply may arrive before the last data has been written, so a
                // download or a listing is complete only when the control also reports the local
                // file closed.
                if (command == platform::FtpControl::RETR || command == platform::FtpControl::LIST) {
                    WriteLogLine(QStringLiteral("Waiting on FileClosed event to complete the command..."));
                    return WaitFileClosed();
                }
                return true;
            }
            if (Has(codes.negative, k)) {
                WriteLogLine(QStringLiteral("Server Responded Negatively! - ") + QString::number(k));
                RecordError(3, 6);
                // A data channel already opened for the refused command would otherwise stay open.
                CloseDataChannel();
                return false;
            }
            // A failure code the table does not list for this command, such as 450 after PWD,
            // still ends the wait instead of running into the timeout.
            if (k >= 400) {
                WriteLogLine(QStringLiteral("Server responded with non-standard negative response code - ") +
                             QString::number(k));
                WriteLogLine(QStringLiteral("Requested command did not succeed."));
                RecordError(3, 6);
                CloseDataChannel();
                return false;
            }
        }
        if (n > 0)
            WriteLogLine(QStringLiteral("Server did not respond conclusively, waiting for more server responses..."));
        NoteActivity();
        bool timedOut = false;
        while (iReplyCount_ == n && iErrorType_ == 0) {
            // The limit counts from the last activity, not from the start: each reply, packet or
            // state change moves lastActivityMs_ on, so a long transfer is not cut off while data
            // flows. A timeout value below 1 waits without limit.
            if (iTimeoutValue >= 1 && NowMs() - lastActivityMs_ > qint64(iTimeoutValue) * 1000) {
                timedOut = true;
                break;
            }
            Pump();
        }
        if (timedOut) {
            WriteLogLine(QStringLiteral("Timed out waiting for server response!"));
            RecordError(3, 8);
            return false;
        }
        // The wait was broken off by an error from a callback or by bAbort; the recorded error is
        // kept as the reason.
        if (iErrorType_ != 0) return false;
        WriteLogLine(QStringLiteral("Checking Response queue for new input..."));
    }
}

// After a download stopped for its size, the server's closing reply may still be on its way. It is
// awaited and thrown away here, so that the next command does not read it as its own answer. Codes
// below 200 are only preliminary and do not end the wait.
void FtpClient::DropStoppedTransferReply() {
    const auto finalReplyIn = [this] {
        for (int i = 0; i < iReplyCount_; ++i)
            if (replies_[i].Code >= 200) return true;
        return false;
    };
    const qint64 start = NowMs();
    // Between 1 and 5 seconds whatever the timeout: a value of 30 waits at most 5, and 0, which
    // elsewhere means no limit, waits 1.
    const qint64 waitMs = qint64(qBound(1, iTimeoutValue, 5)) * 1000;
    while (!finalReplyIn() && bAccessConnected_ && NowMs() - start < waitMs) Pump();
    ClearReplyQueue();
}

// The file may be closed before the server's reply is seen; the flag is then already set and this
// returns at once. Unlike the reply wait, the limit here is a total that activity does not extend.
bool FtpClient::WaitFileClosed() {
    const qint64 start = NowMs();
    while (!bFileClosed_ && iErrorType_ == 0) {
        if (iTimeoutValue >= 1 && NowMs() - start > qint64(iTimeoutValue) * 1000) {
            WriteLogLine(QStringLiteral("Timed out waiting for FileClosed event.  Request MAY NOT have completed"));
            RecordError(3, 8);
            break;
        }
        Pump();
    }
    return bFileClosed_;
}

// Reuses a channel that is already up. Otherwise the connect call only starts the attempt, and
// state event 104 sets the flag that ends the loop. On a timeout the attempt is closed down as
// well, so it does not linger behind the reported failure.
bool FtpClient::ConnectAccessChannel() {
    if (bAccessConnected_) return true;
    const qint64 start = NowMs();
    WriteLogLine(QStringLiteral("Calling ConnectToAccessControlChannel..."));
    objFTP_->ConnectToAccessControlChannel();
    while (!bAccessConnected_ && iErrorType_ == 0) {
        if (iTimeoutValue >= 1 && NowMs() - start > qint64(iTimeoutValue) * 1000) {
            WriteLogLine(QStringLiteral("Timed out waiting for the control channel."));
            RecordError(3, 8);
            objFTP_->CloseAll();
            return false;
        }
        Pump();
    }
    return iErrorType_ == 0;
}

bool FtpClient::OpenPassiveDataChannel() {
    // An error left from an earlier step would end the waits below at once.
    ClearError();
    if (!bExecCmd(platform::FtpControl::PASV)) return false;
    // Reset before connecting, so that the event for the new channel, even one raised inside the
    // call, is what sets the flag.
    bDataConnected_ = false;
    const qint64 start = NowMs();
    objFTP_->ConnectDataChannel();
    // An upload goes straight on to STOR or APPE; a connection error then shows up in the wait for
    // that command's reply. The test is by operation name, so it must stay the same text that
    // bPutFile passes.
    if (sCurrentFunction_ == QLatin1String("bPutFile")) return true;
    while (!bDataConnected_ && iErrorType_ == 0) {
        if (iTimeoutValue >= 1 && NowMs() - start > qint64(iTimeoutValue) * 1000) {
            WriteLogLine(QStringLiteral("Timed out waiting for the data channel."));
            RecordError(3, 8);
            return false;
        }
        Pump();
    }
    return iErrorType_ == 0;
}

// Does nothing without an open channel, so the failure paths and bAbort may call it freely. The
// flag is cleared here and does not depend on the control's closing event.
void FtpClient::CloseDataChannel() {
    if (!bDataConnected_) return;
    WriteLogLine(QStringLiteral("Closing data channel via CleanupDataConnection..."));
    objFTP_->CleanupDataConnection();
    bDataConnected_ = false;
}

// Ties the client to one control and may succeed once only: a second call records error 3 and
// keeps the first control. A null control records error 2 and leaves the client uninitialized, so
// bInit can be tried again.
bool FtpClient::bInit(platform::FtpControl* FTP) {
    ClearError();
    dtLastRequest_ = platform::CurrentDateTime();
    if (bInitialized_) {
        RecordError(3, 3);
        WriteLogLine(QStringLiteral("ERROR - bInit already called!"));
        return false;
    }
    if (!FTP) {
        RecordError(3, 2);
        return false;
    }
    objFTP_ = FTP;
    WriteLogLine(QStringLiteral("Initializing state machine..."));
    FTP->onServerResponse = [this](int code, const QString& text) { ServerResponse(code, text); };
    FTP->onStateChanged = [this](int s) { EventStateChanged(s); };
    FTP->onAccessPacket = [this](const QString& p) { AccessControlPacketReceived(p); };
    FTP->onDataReceived = [this](const QByteArray& p, int n) {
        // Latin-1 turns each byte into one character, so binary data passes into the log text
        // without decoding errors. The client counts the packet first, and the caller's hook then
        // runs with the total up to date.
        DataControlPacketReceived(QString::fromLatin1(p), n);
        if (afterDataReceived) afterDataReceived();
    };
    FTP->onDataSent = [this](int n) {
        DataControlPacketSent(n);
        if (afterDataSent) afterDataSent();
    };
    FTP->onInternetError = [this](long n, const QString& m) { InternetError(n, m); };
    FTP->onWsaError = [this](int n) { WSAError(n); };
    bInitialized_ = true;
    return true;
}

// Runs USER, PASS if asked for, CWD if a directory is set, then PWD, and stops at the first that
// fails. The result is true only when the final PWD succeeds.
bool FtpClient::bLogin(const QString& vntHostName, const QString& vntLoginName, const QString& vntPassword,
                       const QString& vntWorkingDirectory) {
    if (!BeginOperation(QStringLiteral("bLogin"))) return false;
    bool result = false;
    platform::FtpControl& c = *objFTP_;
    if (!vntHostName.isEmpty()) {
        // Only one of the two host fields is set; the other keeps what the control already had.
        if (IsDottedAddress(vntHostName))
            c.HostAddress = vntHostName;
        else
            c.HostName = vntHostName;
    }
    // An empty argument counts as one not given: the control keeps the value it was set up with.
    if (!vntLoginName.isEmpty()) c.LoginName = vntLoginName;
    if (!vntPassword.isEmpty()) c.Password = vntPassword;
    if (!vntWorkingDirectory.isEmpty()) c.WorkingDirectory = vntWorkingDirectory;
    LogControlSettings(0);
    if (c.HostName.isEmpty() && c.HostAddress.isEmpty()) {
        RecordError(3, 2);
        WriteLogLine(QStringLiteral("ERROR: HostName or HostAddress must be set"));
    } else if (ConnectAccessChannel() && bExecCmd(platform::FtpControl::USER)) {
        bool passOk = true;
        // The replies to USER are still queued, as only the next command clears them. A 331 asks
        // for the password; after a 230 the user is already logged in and PASS is skipped.
        if (ReplyQueueHas(331)) {
            WriteLogLine(QStringLiteral("Server needs PASS, sending..."));
            passOk = bExecCmd(platform::FtpControl::PASS);
        }
        if (passOk && (c.WorkingDirectory.isEmpty() || bExecCmd(platform::FtpControl::CWD)))
            result = bExecCmd(platform::FtpControl::PWD);
    }
    EndOperation();
    return result;
}

bool FtpClient::bGetFile(const QString& vntLocalFileName, const QString& vntRemoteFileName, bool vntBinaryFile) {
    return TransferFile(QStringLiteral("bGetFile"), vntLocalFileName, vntRemoteFileName, vntBinaryFile,
                        platform::FtpControl::RETR);
}

bool FtpClient::bPutFile(const QString& vntLocalFileName, const QString& vntRemoteFileName, bool vntBinaryFile,
                         bool vntAppend) {
    return TransferFile(QStringLiteral("bPutFile"), vntLocalFileName, vntRemoteFileName, vntBinaryFile,
                        vntAppend ? platform::FtpControl::APPE : platform::FtpControl::STOR);
}

// Common path of bGetFile and bPutFile. It needs the control channel from an earlier bLogin and
// does not connect by itself.
bool FtpClient::TransferFile(const QString& operation, const QString& localFileName, const QString& remoteFileName,
                             bool binary, int command) {
    if (!BeginOperation(operation)) return false;
    bool result = false;
    platform::FtpControl& c = *objFTP_;
    c.LocalFileName = localFileName;
    c.RemoteFileName = remoteFileName;
    LogControlSettings(2);
    if (!bAccessConnected_) {
        ReportNotConnected();
    } else if (c.LocalFileName.isEmpty() || c.RemoteFileName.isEmpty()) {
        WriteLogLine(QStringLiteral("ERROR: Local and/or Remote File Name Not Specified"));
        RecordError(3, 2);
    } else {
        c.TransferType = binary ? QStringLiteral("I") : QStringLiteral("A");
        // The order matters: the type is agreed first, PASV then supplies the data channel, and
        // the transfer command uses it. The first failure skips the rest.
        result = bExecCmd(platform::FtpControl::TYPE) && OpenPassiveDataChannel() && bExecCmd(command);
        if (!result && command == platform::FtpControl::RETR && lLastError_ == platform::kFtpFileTooLarge)
            DropStoppedTransferReply();
        if (result && command == platform::FtpControl::RETR)
            WriteLogLine(QStringLiteral("Total bytes received: ") + QString::number(lDataBytesIn_));
        else if (result)
            WriteLogLine(QStringLiteral("Total bytes sent: ") + QString::number(lDataBytesOut_));
    }
    EndOperation();
    return result;
}

// Writes the listing into a local file rather than returning it. The closing PWD must succeed too,
// or the whole call answers false even though the file was written.
bool FtpClient::bGetDirectory(const QString& vntWorkingDirectory, const QString& listingFile) {
    if (!BeginOperation(QStringLiteral("bGetDirectory"))) return false;
    bool result = false;
    if (!bAccessConnected_) {
        ReportNotConnected();
    } else {
        platform::FtpControl& c = *objFTP_;
        // Without an argument the control's directory, for instance the one set at login, is used
        // again. CWD is sent from wherever the session now stands, so a relative path would be
        // applied a second time.
        if (!vntWorkingDirectory.isEmpty()) c.WorkingDirectory = vntWorkingDirectory;
        c.LocalFileName =
            listingFile.isEmpty() ? platform::ProgramFile(QStringLiteral("$$FtpDir.tmp")) : listingFile;
        LogControlSettings(1);
        c.TransferType = QStringLiteral("A");
        // CWD only with a directory to go to: a CWD without one is refused by servers (501), which would fail the
        // listing of the directory the login left us in.
        result = bExecCmd(platform::FtpControl::TYPE) && OpenPassiveDataChannel() &&
                 (c.WorkingDirectory.isEmpty() || bExecCmd(platform::FtpControl::CWD)) &&
                 bExecCmd(platform::FtpControl::LIST) && bExecCmd(platform::FtpControl::PWD);
    }
    EndOperation();
    return result;
}

bool FtpClient::bLogout() {
    if (!BeginOperation(QStringLiteral("bLogout"))) return false;
    bool result = false;
    if (bAccessConnected_) {
        // Set before QUIT, because the server closes the channel in answer to it and
        // EventStateChanged would otherwise record that as a dropped connection.
        bLogoutRequested_ = true;
        result = bExecCmd(platform::FtpControl::QUIT);
    } else {
        ReportNotConnected();
    }
    EndOperation();
    return result;
}

// Meant to be called from an event while an operation is waiting in Pump. It does not end the
// operation itself: the recorded error 10 makes the wait loop give up, and the operation then
// returns false through its own EndOperation. With nothing running it records error 11 and answers
// false.
bool FtpClient::bAbort() {
    if (!sCurrentFunction_.isEmpty()) {
        RecordError(3, 10);
        if (bDataConnected_) {
            WriteLogLine(QStringLiteral("Operation terminated via bAbort, closing data channel..."));
            CloseDataChannel();
        }
        return true;
    }
    RecordError(3, 11);
    return false;
}

void FtpClient::ServerResponse(int iCode, const QString& sMsg) {
    QueueServerReply(iCode, sMsg);
    NoteActivity();
}

// Turns the control's state numbers into the flags the wait loops watch: 100 ends WaitFileClosed,
// 104 ends the connection wait and 105 the data channel wait. It runs inside Pump or inside a call
// to the control, so it must not wait for anything itself.
void FtpClient::EventStateChanged(int iState) {
    switch (iState) {
    case 100:
        WriteLogLine(QStringLiteral("File Closed"));
        bFileClosed_ = true;
        break;
    case 101: WriteLogLine(QStringLiteral("Socket Closed")); break;
    case 102:
        WriteLogLine(QStringLiteral("AccessControlChannelClosed"));
        // A close that was not asked for becomes error 7, which also ends a wait in progress;
        // after bLogout it is the expected end.
        if (!bLogoutRequested_) {
            WriteLogLine(QStringLiteral("Timeout may have occured.  Access channel lost at ") + Now());
            WriteLogLine(QStringLiteral("Last user request occured at ") + DateTimeText(dtLastRequest_));
            RecordError(3, 7);
        }
        bAccessConnected_ = false;
        break;
    case 103:
        WriteLogLine(QStringLiteral("Data control connection closed"));
        bDataConnected_ = false;
        break;
    case 104:
        WriteLogLine(QStringLiteral("AccessControlChannelConnection"));
        bAccessConnected_ = true;
        break;
    case 105:
        WriteLogLine(QStringLiteral("Data control connection established"));
        bDataConnected_ = true;
        // The counts start anew with each data channel, so the totals logged by TransferFile
        // belong to that transfer alone.
        lDataBytesIn_ = 0;
        lDataBytesOut_ = 0;
        break;
    case 106: WriteLogLine(QStringLiteral("DataPortSet")); break;
    case 107: WriteLogLine(QStringLiteral("List Boxes Populated")); break;
    default: WriteLogLine(QStringLiteral("Unknown event state (") + QString::number(iState) + QLatin1Char(')'));
    }
    NoteActivity();
}

// The packet's text goes into the log only with the dump switch on. The replies themselves arrive
// separately through ServerResponse, so this affects only the log and the activity time.
void FtpClient::AccessControlPacketReceived(const QString& Packet) {
    if (bDumpAccessPackets) {
        WriteLogLine(QStringLiteral("+++ Access Packet Start +++"));
        WriteLogLine(Packet);
        WriteLogLine(QStringLiteral("+++ Access Packet End +++") + kCrLf);
    } else {
        WriteLogLine(QStringLiteral("AccessControlPacketReceived"));
    }
    NoteActivity();
}

void FtpClient::DataControlPacketReceived(const QString& Packet, int bytes_in) {
    if (bDumpDataPackets) {
        WriteLogLine(QString());
        WriteLogLine(QStringLiteral("--- Data Packet Start ---"));
        WriteLogLine(Packet);
        WriteLogLine(QStringLiteral("--- Data Packet End [") + QString::number(bytes_in) +
                     QStringLiteral(" bytes] ---") + kCrLf);
    } else {
        WriteLogLine(QStringLiteral("DataControlPacketReceived (") + QString::number(bytes_in) + QLatin1Char(')'));
    }
    // Counts the size the control reports, not the length of the text, and does so whether or not
    // the packet is dumped.
    lDataBytesIn_ += bytes_in;
    NoteActivity();
}

void FtpClient::DataControlPacketSent(int bytes_out) {
    WriteLogLine(QStringLiteral("DataControlPacketSent (") + QString::number(bytes_out) + QLatin1Char(')'));
    lDataBytesOut_ += bytes_out;
    NoteActivity();
}

void FtpClient::InternetError(long lErrorNumber, const QString& sErrorMsg) {
    // The control's message is ignored in favour of the text looked up by number, so the log and
    // sGetLastError word the same error alike.
    Q_UNUSED(sErrorMsg);
    WriteLogLine(QStringLiteral("InternextError (") + QString::number(lErrorNumber) + QStringLiteral(") - ") +
                 platform::InternetErrorText(lErrorNumber));
    RecordError(2, lErrorNumber);
}

void FtpClient::WSAError(int iErrorNumber) {
    // This number is dropped before anything is logged or recorded, so it neither ends a wait nor
    // replaces an earlier error.
    if (iErrorNumber == -10000) return;
    WriteLogLine(QStringLiteral("WSAError (") + QString::number(iErrorNumber) + QStringLiteral(") - ") +
                 platform::WsaErrorText(iErrorNumber));
    RecordError(1, iErrorNumber);
}

}  // namespace update
