#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/time.h>

#include "platform/Folders.h"

namespace {

void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// Puts the folder's modification time an hour back, so its listing is one the look-up keeps.
void ageFolder(const QString& folder) {
    const timeval old[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(folder).constData(), old), 0);
}

}  // namespace

// Files made elsewhere may differ in case; the look-up must follow files added, renamed and removed after it has
// listed the folder once.
TEST(Folders, FileInFolderFollowsTheFolderAfterAnEarlierListing) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    touch(folder + QStringLiteral("/other.txt"));
    ageFolder(folder);
    EXPECT_EQ(platform::FileInFolder(folder, QStringLiteral("QXWIN.INI")), folder + QStringLiteral("/QXWIN.INI"));

    touch(folder + QStringLiteral("/qxwin.ini"));  // added after the listing
    EXPECT_EQ(platform::FileInFolder(folder, QStringLiteral("QXWIN.INI")), folder + QStringLiteral("/qxwin.ini"));

    ageFolder(folder);
    EXPECT_EQ(platform::FileInFolder(folder, QStringLiteral("Qxwin.Ini")), folder + QStringLiteral("/qxwin.ini"));
    ASSERT_TRUE(QFile::rename(folder + QStringLiteral("/qxwin.ini"), folder + QStringLiteral("/QxWin.ini")));
    EXPECT_EQ(platform::FileInFolder(folder, QStringLiteral("QXWIN.INI")), folder + QStringLiteral("/QxWin.ini"));

    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/QxWin.ini")));
    EXPECT_EQ(platform::FileInFolder(folder, QStringLiteral("QXWIN.INI")), folder + QStringLiteral("/QXWIN.INI"));
}

// The program folder is made on first use, also when its parent is missing.
TEST(Folders, ProgramFolderIsCreatedWithItsParents) {
    QTemporaryDir dir;
    const QString home = dir.path() + QStringLiteral("/a/b/home");
    const QByteArray old = qgetenv("ORBISK_HOME");
    qputenv("ORBISK_HOME", home.toUtf8());
    EXPECT_EQ(platform::ProgramFolder(), home);
    EXPECT_TRUE(QDir(home).exists());
    qputenv("ORBISK_HOME", old);
}

// A missing folder has no listing: the name comes back joined as given, and a folder made later is listed then.
TEST(Folders, AMissingFolderGivesTheNameAsGivenUntilItIsMade) {
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/later");
    EXPECT_EQ(platform::FileInFolder(folder, QStringLiteral("QXWIN.INI")), folder + QStringLiteral("/QXWIN.INI"));
    ASSERT_TRUE(QDir().mkpath(folder));
    touch(folder + QStringLiteral("/QxWin.ini"));
    ageFolder(folder);
    EXPECT_EQ(platform::FileInFolder(folder, QStringLiteral("QXWIN.INI")), folder + QStringLiteral("/QxWin.ini"));
}

// What the caches compare: one stat() of the path. A file is settled only when both its modification time and its
// change time lie more than two seconds back, so putting the modification time back does not settle it.
TEST(Folders, FileStamps) {
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/a.ini");
    touch(file);
    const platform::FileStamp fresh = platform::StatFile(file);
    EXPECT_TRUE(fresh.exists);
    EXPECT_FALSE(fresh.isDir);
    EXPECT_EQ(fresh.size, 1);
    EXPECT_FALSE(platform::StampSettled(fresh));

    ageFolder(file);
    const platform::FileStamp aged = platform::StatFile(file);
    EXPECT_EQ(aged.inode, fresh.inode);
    EXPECT_LT(aged.modifiedNs, fresh.modifiedNs);
    EXPECT_FALSE(platform::StampSettled(aged));

    const platform::FileStamp folder = platform::StatFile(dir.path());
    EXPECT_TRUE(folder.exists && folder.isDir);

    for (const QString& missing : {dir.path() + QStringLiteral("/none"), QString()}) {
        EXPECT_FALSE(platform::StatFile(missing).exists);
        EXPECT_FALSE(platform::StampSettled(platform::StatFile(missing)));
    }
}
