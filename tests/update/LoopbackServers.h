#pragma once
// Real peers on loopback for the update tests: the Python HTTP(S) server and the pyftpdlib FTP server of this
// folder, started for one test and stopped with it, and a self-signed certificate for 127.0.0.1 made with openssl.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

namespace updatetest {

// The python that has pyftpdlib (the system's), else the first python3 on the path.
inline QString Python() {
    if (QFile::exists(QStringLiteral("/usr/bin/python3"))) return QStringLiteral("/usr/bin/python3");
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

inline QString Script(const char* name) {
    return QDir(QStringLiteral(ORBISK_SOURCE_DIR "/tests/update")).filePath(QLatin1String(name));
}

// A port on which nothing listens (bound once, then released).
inline int ClosedPort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const int port = s.serverPort();
    s.close();
    return port;
}

class LoopbackServer {
public:
    LoopbackServer(const char* script, QStringList arguments) {
        portFile_ = dir_.filePath(QStringLiteral("port"));
        log_ = dir_.filePath(QStringLiteral("requests.log"));
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(Python(), QStringList{Script(script), QStringLiteral("--port-file"), portFile_,
                                             QStringLiteral("--log"), log_}
                                     << arguments);
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(portFile_) && t.elapsed() < 15000 && process_.state() != QProcess::NotRunning)
            QThread::msleep(20);
        QFile f(portFile_);
        if (f.open(QIODevice::ReadOnly)) port_ = f.readAll().trimmed().toInt();
    }
    ~LoopbackServer() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    int port() const { return port_; }
    QByteArray log() const {
        QFile f(log_);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The HTTP server's requests, one JSON object each.
    QList<QJsonObject> requests() const {
        QList<QJsonObject> out;
        for (const QByteArray& line : log().split('\n'))
            if (!line.trimmed().isEmpty()) out << QJsonDocument::fromJson(line).object();
        return out;
    }
    QStringList commands() const { return QString::fromUtf8(log()).split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

private:
    QTemporaryDir dir_;
    QProcess process_;
    QString portFile_, log_;
    int port_ = 0;
};

// A self-signed certificate for 127.0.0.1 and localhost: cert.pem (also the CA file) and key.pem in the folder.
inline bool MakeCertificate(const QString& folder) {
    QProcess p;
    p.start(QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
             QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
             QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
             QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost"), QStringLiteral("-keyout"),
             QDir(folder).filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
             QDir(folder).filePath(QStringLiteral("cert.pem"))});
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

}  // namespace updatetest
