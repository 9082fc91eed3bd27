#pragma once
// A fresh program folder and Windows folder for one test: ORBISK_HOME and ORBISK_WINDIR point into a temporary
// folder for the life of the object, and the common area starts from its pre-start-up state.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/CommonArea.h"

class TempFolders {
public:
    TempFolders() {
        QDir(dir_.path()).mkpath(QStringLiteral("home"));
        QDir(dir_.path()).mkpath(QStringLiteral("windows"));
        oldHome_ = qgetenv("ORBISK_HOME");
        oldWin_ = qgetenv("ORBISK_WINDIR");
        qputenv("ORBISK_HOME", home().toLocal8Bit());
        qputenv("ORBISK_WINDIR", windows().toLocal8Bit());
        ResetCommonArea();
    }
    ~TempFolders() {
        qputenv("ORBISK_HOME", oldHome_);
        qputenv("ORBISK_WINDIR", oldWin_);
        ResetCommonArea();
    }
    QString root() const { return dir_.path(); }
    QString home() const { return dir_.filePath(QStringLiteral("home")); }
    QString windows() const { return dir_.filePath(QStringLiteral("windows")); }
    QString inHome(const QString& name) const { return QDir(home()).filePath(name); }
    QString inWindows(const QString& name) const { return QDir(windows()).filePath(name); }

    static void write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    }
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir dir_;
    QByteArray oldHome_;
    QByteArray oldWin_;
};
