/*
 * These tests fix the rules for file names and folders: which names are accepted, how paths are
 * joined and taken apart, and how folders are made and checked. The name helpers are checked on
 * text alone and take both the slash and the backslash as separators. The folder services work on
 * real scratch folders, with a recording user interface that supplies answers and shows whether a
 * box appeared. Several tests end by requiring that no box was shown, because an ordinary result
 * must come back silently.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "RecordingUi.h"
#include "ScratchFolders.h"
#include "app/FileNames.h"

using namespace app;

TEST(IsValidFileName, Table) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"C:\\ABCDEFGH.TXT", true},     // drive, backslash, eight letters, dot, three letters
        {"C:\\DATA\\REPORTS\\Q1.CSV", true},
        {"/home/ann/report.txt", true},  // this system's own separator
        {"a", true},
        {"VeryLongNameBeforeTheDot.ab", true},
        {"C:\\ABC.TEXT", false},         // four-letter extension
        {"C:\\ABC.D.TXT", false},        // second dot in one name part
        {"C:\\MY FILE.TXT", false},      // blank
        {"C:\\\\ABC.TXT", false},        // double backslash
        {"AB:\\ABC.TXT", false},         // colon at position 3
        {".ABC", false},                 // name starting with "."
        {"C:\\.ABC", false},             // separator followed by "."
        {"1:\\ABC.TXT", false},          // drive colon after a digit
        {"C:.TXT", false},               // drive colon followed by "."
        {"", false},
        {"A*B.TXT", false},
        {"A+B.TXT", false},
        {"A;B.TXT", false},
        {"A\"B.TXT", false},
        {"report.xlsx", false},          // extensions keep their three-letter limit
    };
    // The loop goes on after a failed row, so the text is printed with each failure to tell which
    // row it was.
    for (const Case& c : cases) EXPECT_EQ(IsValidFileName(QString::fromUtf8(c.text)), c.valid) << c.text;
}

TEST(PathHelpers, JoinFolderAndName) {
    // A separator is added only when the folder does not already end in one, and a final backslash
    // counts as one, so no slash is mixed into the third path.
    EXPECT_EQ(JoinPath(QStringLiteral("/data"), QStringLiteral("qxsql.ini")), QStringLiteral("/data/qxsql.ini"));
    EXPECT_EQ(JoinPath(QStringLiteral("/data/"), QStringLiteral("qxsql.ini")), QStringLiteral("/data/qxsql.ini"));
    EXPECT_EQ(JoinPath(QStringLiteral("C:\\QX\\"), QStringLiteral("QX.INI")), QStringLiteral("C:\\QX\\QX.INI"));
    // An empty folder still gets its separator, so the result lies in the root and not in the
    // current folder.
    EXPECT_EQ(JoinPathFile(QString(), QStringLiteral("QX.INI")), QStringLiteral("/QX.INI"));
}

TEST(PathHelpers, FolderAndNameParts) {
    EXPECT_EQ(FolderOfPath(QStringLiteral("report.txt")), QString());
    EXPECT_EQ(FileNameOnly(QStringLiteral("report.txt")), QStringLiteral("report.txt"));
    // The folder part keeps its last separator, so folder and name put together give the path
    // back: "/data/q1/" and "report.txt".
    EXPECT_EQ(FolderOfPath(QStringLiteral("/data/q1/report.txt")), QStringLiteral("/data/q1/"));
    EXPECT_EQ(FileNameOnly(QStringLiteral("C:\\Q1\\REPORT.TXT")), QStringLiteral("REPORT.TXT"));
    // The last dot decides and stays in the result, so "a.b.txt" gives ".txt" and not ".b.txt".
    EXPECT_EQ(FileExtensionText(QStringLiteral("a.b.txt")), QStringLiteral(".txt"));
    EXPECT_EQ(FileExtensionText(QString()), QString());
    EXPECT_EQ(TextAfterLast(QStringLiteral("a-b-c"), QLatin1Char('-')), QStringLiteral("c"));
    // Without the separator the result is empty, whereas FileNameOnly gives the whole text back
    // when it finds none.
    EXPECT_EQ(TextAfterLast(QStringLiteral("abc"), QLatin1Char('-')), QString());
    // The cut is made at the first dash with blanks around it; a dash without blanks belongs to
    // the name.
    EXPECT_EQ(TextBeforeSpacedDash(QStringLiteral("Cash - Checking - 2")), QStringLiteral("Cash"));
    EXPECT_EQ(TextBeforeSpacedDash(QStringLiteral("Cash-Checking")), QStringLiteral("Cash-Checking"));
}

TEST(PathHelpers, DriveRelativeNamesAreInTheCurrentFolder) {
    // The drive is dropped only when a letter and colon are followed directly by a name. A
    // separator after the colon makes the path absolute, "C:" has no name to keep, and in "1:x"
    // the digit is no drive letter, so these stay unchanged.
    const struct { const char* name; const char* expected; } cases[] = {
        {"C:qxdata.log", "qxdata.log"}, {"c:ACT2.DAT", "ACT2.DAT"}, {"C:\\DATA\\x.log", "C:\\DATA\\x.log"},
        {"C:/data/x.log", "C:/data/x.log"}, {"/var/log/x.log", "/var/log/x.log"}, {"C:", "C:"}, {"1:x", "1:x"},
        {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(CurrentFolderName(QString::fromLatin1(c.name)), QString::fromLatin1(c.expected)) << c.name;
}

TEST(PathHelpers, ParentFolder) {
    // A closing separator is ignored before the last part is removed, so both spellings of Q1 have
    // the same parent.
    EXPECT_EQ(ParentFolder(QStringLiteral("C:\\DATA\\Q1\\")), QStringLiteral("C:\\DATA\\"));
    EXPECT_EQ(ParentFolder(QStringLiteral("C:\\DATA\\Q1")), QStringLiteral("C:\\DATA\\"));
    // A drive root comes back without its separator, unlike the other parents here, which end in
    // one.
    EXPECT_EQ(ParentFolder(QStringLiteral("C:\\")), QStringLiteral("C:"));
    EXPECT_EQ(ParentFolder(QStringLiteral("/home/ann/data/")), QStringLiteral("/home/ann/"));
    EXPECT_EQ(ParentFolder(QStringLiteral("/home")), QStringLiteral("/"));
}

TEST(PathHelpers, SafeFileNameReplacesOnlyForbiddenCharacters) {
    // Each of the nine forbidden characters becomes one underscore, so the length stays the same.
    // Blanks and "&" are kept, even though IsValidFileName refuses a blank.
    EXPECT_EQ(SafeFileName(QStringLiteral("a\\b:c*d?e/f|g<h>i\"j")), QStringLiteral("a_b_c_d_e_f_g_h_i_j"));
    EXPECT_EQ(SafeFileName(QStringLiteral("Hollis & Mae 2024.txt")), QStringLiteral("Hollis & Mae 2024.txt"));
}

TEST(FolderServices, MakeFolderTreeCreatesMissingParents) {
    ScratchFolders folders;
    ScopedRecordingUi ui;
    // Three levels are missing here, one of them with a blank in its name.
    const QString deep = folders.file(QStringLiteral("a/b c/d"));
    bool failed = false;
    app::MakeFolderTree(deep, failed);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(QFileInfo(deep).isDir());
    app::MakeFolderTree(deep + QLatin1Char('/'), failed);  // already there
    EXPECT_FALSE(failed);
    EXPECT_TRUE(ui->shown.isEmpty());
}

TEST(FolderServices, MakeFolderTreeOverAFileAsksAndFails) {
    ScratchFolders folders;
    ScopedRecordingUi ui;
    const QString file = folders.write(QStringLiteral("plain"), "x");
    bool failed = false;
    // Cancel ends the asking; the call then reports the failure through its second argument, after
    // a single box.
    ui->answers = {platform::IDCANCEL};
    app::MakeFolderTree(file + QStringLiteral("/sub"), failed);
    EXPECT_TRUE(failed);
    ASSERT_EQ(ui->shown.size(), 1);
    // The parent cannot be made where a file stands.
    EXPECT_EQ(ui->shown[0].text,
              QStringLiteral("Folder \r\n") + file + QStringLiteral("/\r\ncould not be created.\r\nFile already exists"));
    EXPECT_EQ(ui->shown[0].buttons, platform::MB_RETRYCANCEL);
}

TEST(FolderServices, CheckFolderExistsAndPathAccess) {
    ScratchFolders folders;
    ScopedRecordingUi ui;
    EXPECT_EQ(app::CheckFolderExists(folders.path()), 0);
    EXPECT_EQ(app::CheckFolderExists(folders.file(QStringLiteral("none"))), 76);
    // A bare drive counts as existing with or without its backslash, although the scratch folders
    // hold nothing of that name.
    EXPECT_EQ(app::CheckFolderExists(QStringLiteral("C:")), 0);
    EXPECT_EQ(app::CheckFolderExists(QStringLiteral("C:\\")), 0);
    // Only the folder part of the pattern is tested: no text file exists in the scratch folder,
    // yet the result is 0. A missing folder gives 76.
    EXPECT_EQ(app::CheckPathAccess(folders.file(QStringLiteral("*.txt"))), 0);
    EXPECT_EQ(app::CheckPathAccess(folders.file(QStringLiteral("none/*.txt"))), 76);
    EXPECT_TRUE(ui->shown.isEmpty());
}

TEST(FolderServices, FullFolderPathIsAbsoluteWithSeparator) {
    EXPECT_EQ(app::FullFolderPath(QStringLiteral("/data/q1")), QStringLiteral("/data/q1/"));
    // A relative folder is completed from the current folder of the process, so the expected text
    // is built at run time.
    EXPECT_EQ(app::FullFolderPath(QStringLiteral("q1")), QDir::currentPath() + QStringLiteral("/q1/"));
}
