#pragma once
// The second session (tests/SecondSession.cpp) as a process of the test; ORBISK_SECOND_SESSION names the program.
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <csignal>

#include "families/EntityServices.h"

namespace familytest {

class SecondSession {
public:
    explicit SecondSession(const QStringList& arguments) {
        process_.start(QStringLiteral(ORBISK_SECOND_SESSION), arguments);
    }
    ~SecondSession() { kill(); }
    // Waits until the session writes the word (true), or ends or times out first (false).
    bool waitFor(const QByteArray& word, int ms = 30000) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            output_ += process_.readAllStandardOutput();
            if (output_.contains(word)) return true;
            if (process_.state() == QProcess::NotRunning) return false;
            process_.waitForReadyRead(100);
        }
        return false;
    }
    void goOn() {
        process_.write("\n");
        process_.waitForBytesWritten(5000);
    }
    bool finish(int ms = 30000) { return process_.waitForFinished(ms); }
    // Ends it as a crash would: no clean-up of its own.
    void kill() { end(SIGKILL); }
    // Sends the signal and waits until it is gone.
    void end(int signal) {
        if (process_.state() == QProcess::NotRunning) return;
        ::kill(static_cast<pid_t>(process_.processId()), signal);
        process_.waitForFinished(10000);
    }
    QByteArray output() {
        output_ += process_.readAllStandardOutput();
        return output_ + process_.readAllStandardError();
    }

private:
    QProcess process_;
    QByteArray output_;
};

// After a session is killed its locks go with it; a server notices the lost connection a moment later. True once
// the entity is free (at most ms milliseconds).
inline bool WaitUntilEntityFree(int16_t entityNo, int ms = 10000) {
    QElapsedTimer t;
    t.start();
    while (families::ProbeEntityInUse(entityNo) == families::kEntityInUse) {
        if (t.elapsed() > ms) return false;
        QThread::msleep(50);
    }
    return true;
}

}  // namespace familytest
