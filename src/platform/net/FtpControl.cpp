/*
 * Drives an FTP session over two sockets, turning their signals into callbacks to the owner.
 * Opening the control channel starts a small state machine: replies are cut into lines, joined
 * into whole replies and passed through the greeting and TLS phases until commands are accepted. A
 * transfer then needs a passive reply for the port, a data channel opened to it, and a command
 * that opens the local file before it is sent. Data events stream between that file and the
 * socket, and the closing of the data channel ends a download. Nothing here blocks, so progress
 * depends on a running event loop, and callbacks may re-enter the object or close its channels.
 */
#include "platform/net/FtpControl.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTextStream>

namespace platform {
namespace {

// The unit in which an upload is read from disk. pumpUpload stops adding once four of these are
// waiting in the socket, 4 * 16384 = 65536 bytes, so a large file is not queued in memory whole.
constexpr qint64 kChunk = 16 * 1024;

// Errors without a number of their own become 53. onSocketError sorts out TLS failures and a close
// by the peer before it asks for a number here.
int SocketErrorNumber(QAbstractSocket::SocketError e) {
    switch (e) {
    case QAbstractSocket::ConnectionRefusedError: return 61;
    case QAbstractSocket::HostNotFoundError: return 1001;
    case QAbstractSocket::SocketTimeoutError: return 60;
    case QAbstractSocket::RemoteHostClosedError: return 54;
    case QAbstractSocket::NetworkError: return 51;
    case QAbstractSocket::SocketAccessError: return 13;
    case QAbstractSocket::SocketResourceError: return 55;
    case QAbstractSocket::AddressInUseError: return 48;
    case QAbstractSocket::SocketAddressNotAvailableError: return 49;
    case QAbstractSocket::UnsupportedSocketOperationError: return 45;
    default: return 53;
    }
}

// Both customary names of a public login count, in upper or lower case. SendCommand lets PASS
// through on a plain channel for these.
bool IsAnonymous(const QString& login) {
    return login.compare(QLatin1String("anonymous"), Qt::CaseInsensitive) == 0 ||
           login.compare(QLatin1String("ftp"), Qt::CaseInsensitive) == 0;
}

}  // namespace

FtpControl::FtpControl() = default;

// The callbacks are dropped before the channels close, so that the teardown cannot call into an
// owner that may itself be half destroyed.
FtpControl::~FtpControl() {
    onServerResponse = nullptr;
    onStateChanged = nullptr;
    onAccessPacket = nullptr;
    onDataReceived = nullptr;
    onDataSent = nullptr;
    onInternetError = nullptr;
    onWsaError = nullptr;
    CloseAll();
}

void FtpControl::state(int s) {
    if (onStateChanged) onStateChanged(s);
}

// Used for both channels, and must run before the TLS handshake starts. Certificates from CaFile
// are added to the default ones and do not replace them.
void FtpControl::configureTls(QSslSocket& socket) {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!CaFile.isEmpty()) {
        QList<QSslCertificate> cas = config.caCertificates();
        cas << QSslCertificate::fromPath(CaFile);
        config.setCaCertificates(cas);
    }
    socket.setSslConfiguration(config);
    // The sockets may connect to a bare address, so the name that the certificate must match is
    // set explicitly. HostName comes first here, whereas the connection itself prefers
    // HostAddress.
    socket.setPeerVerifyName(HostName.isEmpty() ? HostAddress : HostName);
}

// Returns at once, before the connection is up. The caller waits for state 104 before its first
// SendCommand, as the greeting and the TLS exchange run from the events connected below.
void FtpControl::ConnectToAccessControlChannel() {
    CloseAll();
    control_ = std::make_unique<QSslSocket>();
    configureTls(*control_);
    phase_ = Phase::Greeting;
    tls_ = false;
    lineBuffer_.clear();
    multiLineCode_.clear();
    QSslSocket* s = control_.get();
    // These connections name this object as receiver, which is what lets CloseAll cut them
    // together with disconnect(this).
    QObject::connect(s, &QSslSocket::readyRead, this, [this] { onControlData(); });
    QObject::connect(s, &QAbstractSocket::errorOccurred, this,
                     [this](QAbstractSocket::SocketError e) { onSocketError(int(e), false); });
    // TLS is up from here on: tls_ permits the password and makes later data channels encrypt too.
    // PBSZ has to come before PROT, even though its size is 0 over TLS.
    QObject::connect(s, &QSslSocket::encrypted, this, [this] {
        tls_ = true;
        phase_ = Phase::Pbsz;
        sendLine("PBSZ 0");
    });
    QObject::connect(s, &QAbstractSocket::disconnected, this, [this] {
        // The phase goes to Idle before the events are raised, so a handler that sends a command
        // from them is refused.
        const bool wasUp = phase_ != Phase::Idle;
        phase_ = Phase::Idle;
        if (wasUp) {
            state(101);
            state(102);
        }
    });
    const QString host = HostAddress.isEmpty() ? HostName : HostAddress;
    s->connectToHost(host, quint16(AccessPort));
}

// A line is dropped silently when the channel is not connected. The flush starts the sending now
// and does not leave it to the next turn of the event loop.
void FtpControl::sendLine(const QByteArray& line) {
    if (!control_ || control_->state() != QAbstractSocket::ConnectedState) return;
    control_->write(line + "\r\n");
    control_->flush();
}

// True means that the command was passed on for sending, not that the server accepted it; the
// verdict comes later through onServerResponse. Requiring Ready keeps the caller's commands out of
// the greeting and TLS exchange, whose replies onReply interprets by phase.
bool FtpControl::SendCommand(int command) {
    if (!control_ || phase_ != Phase::Ready) return false;
    auto arg = [](const QString& v) { return v.toUtf8(); };
    switch (command) {
    case USER: sendLine("USER " + arg(LoginName)); return true;
    case PASS:
        if (!tls_ && !AllowPlainPassword && !IsAnonymous(LoginName)) {
            if (onInternetError)
                onInternetError(12015, QStringLiteral("The password is not sent over a channel without TLS."));
            return false;
        }
        sendLine("PASS " + arg(Password));
        return true;
    case CWD: sendLine("CWD " + arg(WorkingDirectory)); return true;
    case CDUP: sendLine("CDUP"); return true;
    case QUIT: closingOnPurpose_ = true; sendLine("QUIT"); return true;
    case PASV: sendLine("PASV"); return true;
    case TYPE: sendLine("TYPE " + arg(TransferType)); return true;
    case RETR:
    case LIST: {
        // The local file is opened before the command goes out, so a bad path fails here without
        // starting a transfer on the server. Whatever the file held before is truncated.
        file_.setFileName(LocalFileName);
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            if (onInternetError) onInternetError(80, file_.errorString());
            return false;
        }
        transfer_ = Transfer::Download;
        // Selects the size limit in onDataReadable and makes finishFile parse the file once it is
        // complete.
        listing_ = command == LIST;
        received_ = 0;
        sendLine(command == LIST ? QByteArray("LIST") : "RETR " + arg(RemoteFileName));
        return true;
    }
    case STOR:
    case APPE: {
        file_.setFileName(LocalFileName);
        if (!file_.open(QIODevice::ReadOnly)) {
            if (onInternetError) onInternetError(87, file_.errorString());
            return false;
        }
        transfer_ = Transfer::Upload;
        // Holds pumpUpload back until the server answers 150 or 125; no file data is written
        // before it has agreed to the transfer.
        uploadStarted_ = false;
        sendLine((command == STOR ? "STOR " : "APPE ") + arg(RemoteFileName));
        return true;
    }
    case PWD: sendLine("PWD"); return true;
    case SYST: sendLine("SYST"); return true;
    default: return false;
    }
}

// A read may end in the middle of a line, so the unfinished tail stays in lineBuffer_ for the next
// call. A reply that opens with "230-" is collected until a line "230 " or a bare "230" arrives.
// Lines between them are taken as text even if they begin with another code, and the whole goes to
// onReply once, as 230.
void FtpControl::onControlData() {
    const QByteArray chunk = control_->readAll();
    if (onAccessPacket) onAccessPacket(QString::fromUtf8(chunk));
    lineBuffer_ += chunk;
    qsizetype end;
    while ((end = lineBuffer_.indexOf('\n')) >= 0) {
        if (end > kMaxReplyLineBytes) return refuseReply();
        QString line = QString::fromUtf8(lineBuffer_.left(end));
        lineBuffer_.remove(0, end + 1);
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const bool hasCode = line.size() >= 3 && line[0].isDigit() && line[1].isDigit() && line[2].isDigit();
        if (!multiLineCode_.isEmpty()) {
            multiLineText_ += QStringLiteral("\r\n") + line;
            if (multiLineText_.size() > kMaxReplyBytes) return refuseReply();
            if (hasCode && line.left(3) == multiLineCode_ && (line.size() == 3 || line[3] == QLatin1Char(' '))) {
                const int code = multiLineCode_.toInt();
                const QString text = multiLineText_;
                // Multi-line mode ends before the reply is handed on, so the next line is read as
                // the start of a new reply.
                multiLineCode_.clear();
                onReply(code, text);
            }
            continue;
        }
        // Outside a multi-line reply, a line without a three-digit code is skipped.
        if (!hasCode) continue;
        if (line.size() > 3 && line[3] == QLatin1Char('-')) {
            multiLineCode_ = line.left(3);
            multiLineText_ = line;
            continue;
        }
        onReply(line.left(3).toInt(), line);
        if (!control_) return;  // the reply's handler closed the channels
    }
    // What is left has no line end yet. Without this check, a server that never ends its line
    // would make the buffer grow without bound.
    if (lineBuffer_.size() > kMaxReplyLineBytes) refuseReply();
}

// The channels are closed before the error is raised, so a handler finds the object idle and a
// connection it opens from there is not closed again by this routine.
void FtpControl::refuseReply() {
    lineBuffer_.clear();
    multiLineCode_.clear();
    multiLineText_.clear();
    CloseAll();
    if (onInternetError)
        onInternetError(kFtpReplyTooLong, QStringLiteral("The server sent a reply longer than ") +
                                              QString::number(kMaxReplyBytes / 1024) + QStringLiteral(" KB."));
}

// The owner sees each reply first, including those of the greeting and TLS exchange; then the
// phase decides what the reply means.
void FtpControl::onReply(int code, const QString& text) {
    if (onServerResponse) onServerResponse(code, text);
    switch (phase_) {
    case Phase::Greeting:
        // A reply outside 200 to 299 leaves the phase as it is. After a 120 ("ready in a while"),
        // the later 220 still moves the session on.
        if (code >= 200 && code < 300) {
            phase_ = Phase::Auth;
            sendLine("AUTH TLS");
        }
        return;
    case Phase::Auth:
        // After 234 the phase stays at Auth until the encrypted event moves it to Pbsz. Another
        // answer makes the channel Ready without TLS, and SendCommand then applies its rule for
        // PASS.
        if (code == 234) {
            control_->startClientEncryption();
        } else {
            phase_ = Phase::Ready;
            state(104);
        }
        return;
    case Phase::Pbsz:
        // The code of the PBSZ reply is not looked at; the answer to PROT decides whether the
        // session goes on.
        phase_ = Phase::Prot;
        sendLine("PROT P");
        return;
    case Phase::Prot:
        if (code >= 300) {
            // A server that will not protect the data channel is not used for transfers.
            if (onInternetError) onInternetError(12041, text);
            CloseAll();
            return;
        }
        phase_ = Phase::Ready;
        state(104);
        return;
    default: break;
    }
    if (code == 227) {
        static const QRegularExpression re(QStringLiteral("(\\d+),(\\d+),(\\d+),(\\d+),(\\d+),(\\d+)"));
        const QRegularExpressionMatch m = re.match(text);
        if (m.hasMatch()) {
            // The last two of the six numbers are the high and low byte of the port: 195,80 gives
            // 195 * 256 + 80 = 50000. State 106 tells the caller that ConnectDataChannel can now
            // be called.
            pasvPort_ = quint16(m.captured(5).toInt() * 256 + m.captured(6).toInt());
            state(106);
        }
    }
    if ((code == 150 || code == 125) && transfer_ == Transfer::Upload) {
        // The server's go-ahead and the opening of the data channel can come in either order. Each
        // calls pumpUpload, and the pump starts with whichever is second.
        uploadStarted_ = true;
        pumpUpload();
    }
}

// isData only chooses the socket whose message is reported. TLS failures go to onInternetError and
// other errors to onWsaError, and neither path closes a channel here.
void FtpControl::onSocketError(int socketError, bool isData) {
    const auto e = QAbstractSocket::SocketError(socketError);
    if (e == QAbstractSocket::RemoteHostClosedError) return;  // the disconnected handlers report it
    if (e == QAbstractSocket::SslHandshakeFailedError || e == QAbstractSocket::SslInternalError ||
        e == QAbstractSocket::SslInvalidUserDataError) {
        if (onInternetError)
            onInternetError(12045, (isData ? data_.get() : control_.get())->errorString());
        return;
    }
    if (onWsaError) onWsaError(SocketErrorNumber(e));
}

// Does nothing until a 227 reply has given a port. A data channel still open is dropped first,
// which raises state 103 and abandons its transfer.
void FtpControl::ConnectDataChannel() {
    if (!control_ || pasvPort_ == 0) return;
    if (data_) CleanupDataConnection();
    dataReady_ = false;
    data_ = std::make_unique<QSslSocket>();
    configureTls(*data_);
    QSslSocket* d = data_.get();
    QObject::connect(d, &QSslSocket::connected, this, [this] {
        // With TLS on the control channel, a bare connection is not yet ready for data:
        // onDataConnected then waits for the encrypted event.
        if (tls_)
            data_->startClientEncryption();
        else
            onDataConnected();
    });
    QObject::connect(d, &QSslSocket::encrypted, this, [this] { onDataConnected(); });
    QObject::connect(d, &QSslSocket::readyRead, this, [this] { onDataReadable(); });
    QObject::connect(d, &QSslSocket::bytesWritten, this, [this](qint64) { pumpUpload(); });
    QObject::connect(d, &QAbstractSocket::disconnected, this, [this] { onDataClosed(); });
    QObject::connect(d, &QAbstractSocket::errorOccurred, this,
                     [this](QAbstractSocket::SocketError e) { onSocketError(int(e), true); });
    d->connectToHost(control_->peerAddress(), pasvPort_);
}

void FtpControl::onDataConnected() {
    dataReady_ = true;
    state(105);
    pumpUpload();
}

// Also called by onDataClosed to fetch the last bytes. It may release data_ when the limit is
// passed, so a caller must test data_ again afterwards.
void FtpControl::onDataReadable() {
    if (!data_) return;
    const QByteArray packet = data_->readAll();
    if (packet.isEmpty()) return;
    if (transfer_ == Transfer::Download) {
        received_ += packet.size();
        const qint64 limit = listing_ ? kMaxListingBytes : MaxDownloadBytes;
        // Tested before the write, so the packet that crosses the limit is not stored and the file
        // never exceeds it. A file of exactly the limit passes.
        if (received_ > limit) {
            // Stop the transfer: the part written stays for the caller, which removes it.
            CleanupDataConnection();
            if (onInternetError)
                onInternetError(kFtpFileTooLarge, QStringLiteral("The file is larger than ") +
                                                      QString::number(limit) + QStringLiteral(" bytes."));
            return;
        }
        if (file_.isOpen()) file_.write(packet);
    }
    if (onDataReceived) onDataReceived(packet, int(packet.size()));
}

void FtpControl::pumpUpload() {
    // The data-sent event may let window events run, and with them this routine again: one pass at a time, and the
    // socket looked at afresh after every event.
    if (pumping_) return;
    pumping_ = true;
    while (transfer_ == Transfer::Upload && uploadStarted_ && dataReady_ && data_ && file_.isOpen() &&
           data_->bytesToWrite() < 4 * kChunk) {
        const QByteArray chunk = file_.read(kChunk);
        if (chunk.isEmpty()) {
            // The file is read out, but the channel closes only when the socket's queue is empty;
            // until then bytesWritten calls this again. Closing the channel is what tells the
            // server that the file is complete.
            if (data_->bytesToWrite() == 0) {
                file_.close();
                transfer_ = Transfer::None;
                data_->disconnectFromHost();
            }
            break;
        }
        data_->write(chunk);
        if (onDataSent) onDataSent(int(chunk.size()));
    }
    pumping_ = false;
}

// The file must be closed before parseListing, which opens it again by LocalFileName. That setting
// must therefore not change between LIST and the end of its transfer.
void FtpControl::finishFile() {
    if (file_.isOpen()) file_.close();
    if (listing_) parseListing();
    listing_ = false;
    transfer_ = Transfer::None;
}

void FtpControl::onDataClosed() {
    if (!data_) return;
    onDataReadable();
    if (!data_) return;  // the rest passed the limit: the transfer was stopped
    dataReady_ = false;
    // Noted before finishFile, which resets both things it looks at.
    const bool hadTransfer = transfer_ != Transfer::None || file_.isOpen();
    finishFile();
    // This runs inside a signal of that very socket, so it is deleted later and not on the spot.
    // data_ is already empty when the states are raised, so a handler may open a new channel.
    data_.release()->deleteLater();
    if (hadTransfer) state(100);
    state(103);
}

// Breaks off a transfer. The signals are cut before abort, or its disconnected event would run
// onDataClosed and treat the partial file as a finished one. The file is closed but not removed,
// and a partial listing is not parsed.
void FtpControl::CleanupDataConnection() {
    if (!data_) return;
    QSslSocket* d = data_.release();
    d->disconnect(this);
    d->abort();
    d->deleteLater();
    if (file_.isOpen()) file_.close();
    transfer_ = Transfer::None;
    listing_ = false;
    dataReady_ = false;
    state(103);
}

// Raises no state events, unlike CleanupDataConnection, so a caller must not wait for 101, 102 or
// 103 after it. It can be called from a socket's own event, hence deleteLater, and again when
// nothing is open.
void FtpControl::CloseAll() {
    if (data_) {
        QSslSocket* d = data_.release();
        d->disconnect(this);
        d->abort();
        d->deleteLater();
    }
    if (file_.isOpen()) file_.close();
    transfer_ = Transfer::None;
    if (control_) {
        QSslSocket* c = control_.release();
        c->disconnect(this);
        c->abort();
        c->deleteLater();
    }
    phase_ = Phase::Idle;
    tls_ = false;
    dataReady_ = false;
}

void FtpControl::parseListing() {
    // Emptied first, so a listing that cannot be opened leaves no entries of an earlier one
    // behind.
    listing_entries_.clear();
    QFile f(LocalFileName);
    if (!f.open(QIODevice::ReadOnly)) return;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const QStringList parts = line.split(blanks, Qt::SkipEmptyParts);
        // Expects the long Unix form: eight fields and then the name, with the size as the fifth.
        // Shorter lines, such as "total 12", and directories are passed over. With 1234 in the
        // fifth field and "my file.zip" after the eighth, the entry is "my file.zip" with 1234.
        if (parts.size() < 9 || line.startsWith(QLatin1Char('d'))) continue;
        bool ok = false;
        const qint64 size = parts[4].toLongLong(&ok);
        if (!ok) continue;
        // The name is everything after the eighth field, blanks included.
        qsizetype pos = 0;
        // Each search starts where the last field ended, so equal fields, such as an owner and a
        // group both called "ftp", are each found in their own place.
        for (int i = 0; i < 8; ++i) {
            pos = line.indexOf(parts[i], pos) + parts[i].size();
        }
        listing_entries_.append({line.mid(pos).trimmed(), size});
    }
}

// Needs a LIST whose data channel has closed, as the entries are filled then. The name must match
// exactly, including case; 0 is a listed empty file, unlike -1.
qint64 FtpControl::FileSize(const QString& name) const {
    for (const auto& [entry, size] : listing_entries_)
        if (entry == name) return size;
    return -1;
}

}  // namespace platform
