/*
 * Gives a test its own temporary folder and points two environment variables at paths inside it
 * for as long as the object lives. The constructor sets the home and windir paths without creating
 * the folders.
 */
#pragma once
// A fresh temporary folder for a test, with the program and Windows folders pointed into it.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

class ScratchFolders {
public:
    ScratchFolders() {
        home_ = path() + "/home";
        windir_ = path() + "/windir";
        qputenv("ORBISK_HOME", home_.toUtf8());
        qputenv("ORBISK_WINDIR", windir_.toUtf8());
    }
    // Removes the variables instead of restoring earlier values, so two of these objects should
    // not overlap.
    ~ScratchFolders() {
        qunsetenv("ORBISK_HOME");
        qunsetenv("ORBISK_WINDIR");
    }
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    QString write(const QString& name, const QByteArray& bytes) const {
        QFile out(file(name));
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return out.fileName();
    }

private:
    QTemporaryDir dir_;
    QString home_;
    QString windir_;
};
