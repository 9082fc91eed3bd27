// Files replaced whole or not at all, on a full disk (a file-size limit stands in for it): the settings writer and
// the saved grid, whose files fit Qt's write buffer and so meet the full disk only when the buffer is flushed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include "platform/ErrorBox.h"
#include "platform/FileReplacement.h"
#include "platform/ProfileStrings.h"
#include "platform/ReportGrid.h"
#include "platform/RuntimeErrors.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolders.h"

using namespace platform;

namespace {

const QByteArray kOld = "[Report]\r\nTop=120\r\n";  // 20 bytes: room under the limit for the old file only

// Every file of the folder: a failed write leaves no new file behind.
QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

}  // namespace

TEST(FileReplacement, AFullDiskKeepsTheOldFileAndNamesTheError) {
    TempFolders folders;
    const QString path = folders.inHome(QStringLiteral("QXWIN.INI"));
    TempFolders::write(path, kOld);
    const QByteArray small(1000, 'x');     // inside Qt's buffer: fails at the flush
    const QByteArray large(100000, 'y');   // beyond it: fails at a write
    for (const QByteArray* bytes : {&small, &large}) {
        RuntimeError error(0, QString());
        {
            FileSizeLimit limit(64);
            EXPECT_FALSE(WriteWholeFile(path, *bytes, &error)) << bytes->size();
        }
        EXPECT_EQ(error.number(), kErrDiskFull) << bytes->size();
        EXPECT_EQ(error.description(), QStringLiteral("Disk full"));
        EXPECT_EQ(TempFolders::read(path), kOld) << bytes->size();
        EXPECT_EQ(filesIn(folders.home()), QStringList{QStringLiteral("QXWIN.INI")});
    }
    // The streaming form says the same, and the system's words go with it.
    {
        FileSizeLimit limit(64);
        FileReplacement file(path);
        ASSERT_TRUE(file.open());
        EXPECT_TRUE(file.write(small));
        EXPECT_FALSE(file.commit());
        EXPECT_EQ(file.errorNumber(), kErrDiskFull);
        EXPECT_FALSE(file.errorText().isEmpty());
    }
    EXPECT_EQ(TempFolders::read(path), kOld);
    // Without the limit the same write replaces the file.
    EXPECT_TRUE(WriteWholeFile(path, small));
    EXPECT_EQ(TempFolders::read(path), small);
    EXPECT_EQ(filesIn(folders.home()), QStringList{QStringLiteral("QXWIN.INI")});
}

TEST(FileReplacement, AFileThatCannotBeMadeIsRefusedWithItsNumber) {
    TempFolders folders;
    TempFolders::write(folders.inHome(QStringLiteral("plain")), "x");
    RuntimeError error(0, QString());
    EXPECT_FALSE(WriteWholeFile(folders.inHome(QStringLiteral("plain/a.ini")), "a", &error));
    EXPECT_NE(error.number(), 0);
    EXPECT_THROW(WriteWholeFileOrRaise(folders.inHome(QStringLiteral("plain/a.ini")), "a"), RuntimeError);
}

TEST(FileReplacement, TheSettingsWriterOnAFullDiskAnswersFalseAndKeepsTheFile) {
    TempFolders folders;
    const QString path = folders.inWindows(QStringLiteral("ob090.ini"));
    TempFolders::write(path, kOld);
    bool written = true;
    {
        FileSizeLimit limit(64);
        written = WritePrivateProfileString(QStringLiteral("Software Update"), QStringLiteral("LastUpdate"),
                                            QString(200, QLatin1Char('9')), path);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(TempFolders::read(path), kOld);
    EXPECT_EQ(filesIn(folders.windows()), QStringList{QStringLiteral("ob090.ini")});
    // What the failed write meant to change is not taken for written: the next read finds the file as it is.
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("Report"), QStringLiteral("Top"), QString(), path),
              QStringLiteral("120"));
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("Software Update"), QStringLiteral("LastUpdate"),
                                      QStringLiteral("none"), path),
              QStringLiteral("none"));
}

TEST(FileReplacement, TheGridFileOnAFullDiskRaisesDiskFullAndKeepsTheOldFile) {
    TempFolders folders;
    const QString path = folders.inHome(QStringLiteral("report.qor"));
    TempFolders::write(path, kOld);
    ReportGrid grid;
    grid.setRows(10);
    grid.setCols(4);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 4; ++c) grid.setText(r, c, QStringLiteral("cell %1 %2").arg(r).arg(c));
    long number = 0;
    {
        FileSizeLimit limit(64);
        try {
            grid.saveGrid(path);
        } catch (const RuntimeError& e) {
            number = e.number();
        }
    }
    EXPECT_EQ(number, kErrDiskFull);
    EXPECT_EQ(TempFolders::read(path), kOld);
    EXPECT_EQ(filesIn(folders.home()), QStringList{QStringLiteral("report.qor")});
}

// A target that is there and is no regular file is never replaced nor written into: a named pipe and a folder are
// refused before anything is made, with a sentence that names the file and what it is, and stay what they were.
TEST(FileReplacement, APipeOrAFolderInTheTargetsPlaceIsRefusedAndKept) {
    TempFolders folders;
    const QString pipe = folders.inHome(QStringLiteral("report.csv"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = folders.inHome(QStringLiteral("folder.qor"));
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Case {
        QString path;
        const char* kind;
    };
    for (const Case& c : {Case{pipe, "a named pipe"}, Case{folder, "a folder"}}) {
        SCOPED_TRACE(c.kind);
        RuntimeError error(0, QString());
        EXPECT_FALSE(WriteWholeFile(c.path, "a report", &error));
        EXPECT_EQ(error.number(), kErrPathFileAccess);
        EXPECT_TRUE(error.description().startsWith(c.path + " is " + c.kind + ", not a regular file"))
            << error.description().toStdString();
        EXPECT_THROW(WriteWholeFileOrRaise(c.path, "a report"), RuntimeError);
        FileReplacement file(c.path);
        EXPECT_FALSE(file.open());
        EXPECT_TRUE(file.errorText().contains(c.kind)) << file.errorText().toStdString();
    }
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // Nothing made beside them.
    EXPECT_EQ(QDir(folders.home()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("folder.qor"), QStringLiteral("report.csv")}));
    // A plain file there is replaced as before.
    const QString plain = folders.inHome(QStringLiteral("plain.csv"));
    TempFolders::write(plain, "old");
    EXPECT_TRUE(WriteWholeFile(plain, "new"));
    EXPECT_EQ(TempFolders::read(plain), QByteArray("new"));
}
