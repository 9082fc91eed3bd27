#pragma once
// A test suite over one sound program folder with the sample books (books::SetUpProgramFolder), set up once for the
// suite and removed after it, and a program folder beside it for the same books on a server. Header only.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "generator/ProgramFolder.h"
#include "generator/SampleBooks.h"

namespace testsupport {

class SampleFolderSuite : public testing::Test {
protected:
    static void SetUpTestSuite() {
        pristine() = new QTemporaryDir;
        books::SetUpProgramFolder(home(), windows());
    }
    static void TearDownTestSuite() {
        delete pristine();
        pristine() = nullptr;
    }
    static QString home() { return QDir(pristine()->path()).filePath("home"); }
    static QString windows() { return QDir(pristine()->path()).filePath("windows"); }

    // The settings files of the sound folder copied into `folder`, beside a qxsql.ini that connects to the books
    // on a MariaDB server; false when the connection file could not be written.
    static bool WriteServerFolder(const QString& folder, const QByteArray& connectString) {
        QDir().mkpath(folder);
        for (const QFileInfo& f : QDir(home()).entryInfoList(QDir::Files))
            if (f.fileName() != "qxsql.ini" && f.fileName() != books::kSampleBooksFile)
                QFile::copy(f.filePath(), QDir(folder).filePath(f.fileName()));
        QFile ini(QDir(folder).filePath("qxsql.ini"));
        return ini.open(QIODevice::WriteOnly) &&
               ini.write("[SQL]\r\nConnect=" + connectString + "\r\nDBType=MYSQL\r\n") > 0;
    }

private:
    static QTemporaryDir*& pristine() {
        static QTemporaryDir* dir = nullptr;
        return dir;
    }
};

}  // namespace testsupport
