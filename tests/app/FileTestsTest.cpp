/*
 * These tests run the file services against real files: tests for existence and size, the search
 * in the program folder, locks, text files, copying, deleting and time stamps. Most services
 * report through return values, with 0 for success and a run-time error number such as 53 or 70
 * for failure, while the text functions return texts and CountLines throws. For the lock tests a
 * helper object holds a lock on a second descriptor while the service tries to open the same file.
 * Answers to the boxes must be queued before the call that asks.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "RecordingUi.h"
#include "ScratchFolders.h"
#include "app/CommonArea.h"
#include "app/FileServices.h"
#include "app/FileTests.h"
#include "platform/ErrorBox.h"

using namespace app;

namespace {

// Holds a lock on a file as another program would, for the life of the object.
class HeldLock {
public:
    // Reading access is enough for flock, even for an exclusive lock. The lock belongs to this one
    // opening of the file, so another opening in the same process collides with it just as another
    // program's would.
    HeldLock(const QString& path, int kind) : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY)) {
        // LOCK_NB makes a lock that cannot be had fail at once; without it the test would hang.
        if (fd_ >= 0) locked_ = ::flock(fd_, kind | LOCK_NB) == 0;
    }
    // Closing the descriptor also releases the lock, so the end of the scope is the moment the
    // file becomes free.
    ~HeldLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    // False when either the open or the lock failed. Tests assert it first, because without a lock
    // the results that follow would mean nothing.
    bool locked() const { return locked_; }

private:
    int fd_;
    bool locked_ = false;
};

}  // namespace

TEST(FileExistsWithData, EmptyMissingAndFilledFiles) {
    ScratchFolders folders;
    ScopedRecordingUi ui;
    const QString empty = folders.write(QStringLiteral("empty.txt"), "");
    const QString filled = folders.write(QStringLiteral("filled.txt"), "x");
    EXPECT_FALSE(FileExistsWithData(empty));
    EXPECT_TRUE(FileExistsWithData(filled));
    EXPECT_FALSE(FileExistsWithData(folders.file(QStringLiteral("missing.txt"))));
    EXPECT_FALSE(FileExistsWithData(folders.file(QStringLiteral("nofolder/missing.txt"))));
    EXPECT_FALSE(FileExistsWithData(QString()));
    EXPECT_FALSE(FileExistsWithData(folders.path()));  // a folder is no file
    EXPECT_TRUE(ui->shown.isEmpty());

    // Three states are told apart here, while FileExistsWithData answers false for both the empty
    // and the missing file.
    EXPECT_EQ(FileState(filled), 1);
    EXPECT_EQ(FileState(empty), 0);
    EXPECT_EQ(FileState(folders.file(QStringLiteral("missing.txt"))), -1);
    EXPECT_EQ(FileSize(filled), 1);
    EXPECT_EQ(FileSize(QString()), 0);
}

TEST(FileExistsWithData, LocateFileFallsBackToTheProgramFolder) {
    ScratchFolders folders;
    QDir().mkpath(folders.path() + QStringLiteral("/home"));
    folders.write(QStringLiteral("home/QX.INI"), "[Quexal]\n");
    QString path;
    // 99 is neither of the two results, so the checks prove that the call set the value.
    int found = 99;
    // The name is asked for in small letters but stored in capitals; the path returned carries the
    // spelling on disk.
    LocateFile(QStringLiteral("qx.ini"), path, found);
    EXPECT_EQ(found, -1);
    EXPECT_EQ(path, folders.file(QStringLiteral("home/QX.INI")));
    LocateFile(QStringLiteral("none.ini"), path, found);
    EXPECT_EQ(found, 0);
}

TEST(FileInUse, LocksOfOtherProgramsAreSeen) {
    ScratchFolders folders;
    ScopedRecordingUi ui;
    const QString data = folders.write(QStringLiteral("books.mdb"), "data");
    EXPECT_EQ(app::TryExclusiveOpen(data), 0);
    EXPECT_EQ(app::TryOpenForInput(data), 0);
    EXPECT_EQ(app::TryOpenForInput(folders.file(QStringLiteral("none.mdb"))), 53);
    {
        HeldLock reader(data, LOCK_SH);
        ASSERT_TRUE(reader.locked());
        // A shared lock lets other readers in, so opening for input works while the exclusive open
        // fails with 70.
        EXPECT_EQ(app::TryOpenForInput(data), 0);
        EXPECT_EQ(app::TryExclusiveOpen(data), 70);
        EXPECT_EQ(app::DataFilesInUse(data), -1);
        ASSERT_EQ(ui->shown.size(), 1);
        EXPECT_EQ(ui->shown[0].text, QStringLiteral("Data files on:\r\n     ") + data.left(data.size() - 8) +
                                         QStringLiteral("\r\nin use by another user."));
    }
    // The reader went out of scope with the block above, so the same file is free again.
    EXPECT_EQ(app::DataFilesInUse(data), 0);
}

TEST(FileInUse, RetryWhileFileInUseAsksAndGivesTheError) {
    ScratchFolders folders;
    ScopedRecordingUi ui;
    const QString data = folders.write(QStringLiteral("books.mdb"), "data");
    HeldLock writer(data, LOCK_EX);
    ASSERT_TRUE(writer.locked());
    // The lock is held throughout, so Retry meets the same error and asks a second time; Ignore
    // then ends the loop. That makes two boxes and leaves the last answer in the out argument.
    ui->answers = {platform::IDRETRY, platform::IDIGNORE};
    int answer = 0;
    EXPECT_EQ(app::RetryWhileFileInUse(data, answer), 70);
    EXPECT_EQ(answer, platform::IDIGNORE);
    ASSERT_EQ(ui->shown.size(), 2);
    EXPECT_EQ(ui->shown[0].text, QStringLiteral("File in use \r\n") + data +
                                     QStringLiteral("\r\n\r\nSelect Abort to quit.\r\n"
                                                    "Select Retry after exiting the data files.\r\n"
                                                    "Select Ignore to skip this data and continue."));
    EXPECT_EQ(ui->shown[0].buttons, platform::MB_ABORTRETRYIGNORE);
    EXPECT_EQ(ui->shown[0].defaultButton, platform::MB_DEFBUTTON2);
    EXPECT_EQ(ui->shown[0].helpTopic, QStringLiteral("Contents"));  // a Help button on the program's help

    // Clears the two earlier boxes so that the count below covers only the missing file.
    ui->shown.clear();
    const QString missing = folders.file(QStringLiteral("none.mdb"));
    ui->answers = {platform::IDABORT};
    EXPECT_EQ(app::RetryWhileFileInUse(missing, answer), 53);
    // Abort is handed back like the other answers; acting on it is left to the caller.
    EXPECT_EQ(answer, platform::IDABORT);
    ASSERT_EQ(ui->shown.size(), 1);
    EXPECT_TRUE(ui->shown[0].text.startsWith(QStringLiteral("Error: 53 File not found\r\nFile:\r\n") + missing));
}

TEST(TextFiles, WriteReadCountAndCopy) {
    ScratchFolders folders;
    const QString path = folders.file(QStringLiteral("notes.txt"));
    EXPECT_EQ(app::WriteTextFile(path, QStringLiteral("one\r\ntwo – ü")), QString());
    // The closing line break was added by the writer: the reader adds none, as the text "café"
    // below shows.
    EXPECT_EQ(app::ReadTextFile(path), QStringLiteral("one\r\ntwo – ü\r\n"));
    EXPECT_EQ(app::CountLines(path), 2);
    // A line feed, a carriage return and the pair of both each end one line, and the unfinished
    // last line counts too: a, b, c and last make 4.
    folders.write(QStringLiteral("mixed.txt"), "a\nb\rc\r\nlast");
    EXPECT_EQ(app::CountLines(folders.file(QStringLiteral("mixed.txt"))), 4);
    // The single byte E9 is not valid UTF-8, so this file can only be read as "café" by falling
    // back to Latin-1.
    folders.write(QStringLiteral("latin1.txt"), "caf\xe9");
    EXPECT_EQ(app::ReadTextFile(folders.file(QStringLiteral("latin1.txt"))), QStringLiteral("café"));
    // A failed read or write is reported as the text "0", while success of a write is an empty
    // text.
    EXPECT_EQ(app::ReadTextFile(folders.file(QStringLiteral("none.txt"))), QStringLiteral("0"));
    EXPECT_EQ(app::WriteTextFile(folders.file(QStringLiteral("none/x.txt")), QStringLiteral("x")), QStringLiteral("0"));
    EXPECT_THROW(app::CountLines(folders.file(QStringLiteral("none.txt"))), platform::RuntimeError);

    long error = -1;
    const QString copy = folders.file(QStringLiteral("copy.txt"));
    // The old content is longer than the new, so any remainder left behind by the copy would show
    // in the comparison.
    folders.write(QStringLiteral("copy.txt"), "old content that is longer");
    EXPECT_EQ(app::CopyFileTrap(path, copy, error), 0);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(app::ReadTextFile(copy), app::ReadTextFile(path));
    EXPECT_EQ(app::CopyFileTrap(folders.file(QStringLiteral("none.txt")), copy, error), 53);
    EXPECT_EQ(error, 53);

    // Applied to a file that already has content, this empties it, as the state 0 confirms.
    EXPECT_EQ(app::CreateEmptyFile(copy), QString());
    EXPECT_EQ(FileState(copy), 0);
    EXPECT_TRUE(app::DeleteFile(copy));
    EXPECT_FALSE(app::DeleteFile(copy));
    EXPECT_FALSE(app::DeleteFile(folders.path()));
}

TEST(TextFiles, ProgramFileListAndDates) {
    ScratchFolders folders;
    QDir().mkpath(folders.path() + QStringLiteral("/home"));
    folders.write(QStringLiteral("home/a.opt"), "1");
    folders.write(QStringLiteral("home/B.OPT"), "1");
    folders.write(QStringLiteral("home/c.aqt"), "1");
    QStringList names = app::ListProgramFiles(QStringLiteral("*.opt")).split(QLatin1Char(','));
    // The order of the list is not promised, so it is sorted here; capitals sort before small
    // letters, which puts B.OPT first.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("B.OPT"), QStringLiteral("a.opt")}));

    const QString file = folders.file(QStringLiteral("home/a.opt"));
    QFile stamped(file);
    // Qt can set a file's time only while it is open, and the file is closed again before the
    // services look at it.
    ASSERT_TRUE(stamped.open(QIODevice::ReadWrite));
    ASSERT_TRUE(stamped.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7)), QFileDevice::FileModificationTime));
    stamped.close();
    QString date, time;
    app::FileDateTimeTexts(file, date, time);
    EXPECT_EQ(time, QStringLiteral("02:07 pm"));
    EXPECT_EQ(date, QLocale::system().toString(QDate(2024, 3, 5), QLocale::ShortFormat));
    EXPECT_EQ(app::FileModifiedTime(file), QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    // Both texts still hold the values from above, so finding them empty proves that a missing
    // file clears them.
    app::FileDateTimeTexts(folders.file(QStringLiteral("none")), date, time);
    EXPECT_TRUE(date.isEmpty() && time.isEmpty());
    EXPECT_FALSE(app::FileModifiedTime(folders.file(QStringLiteral("none"))).isValid());
}
