#include <gtest/gtest.h>

#include "platform/ProfileStrings.h"
#include "platform/Folders.h"
#include "support/ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <ctime>
#include <functional>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace platform;

namespace {

class ProfileStrings : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        QDir(dir_.path()).mkpath(QStringLiteral("home"));
        QDir(dir_.path()).mkpath(QStringLiteral("windows"));
        qputenv("ORBISK_HOME", dir_.filePath(QStringLiteral("home")).toLocal8Bit());
        qputenv("ORBISK_WINDIR", dir_.filePath(QStringLiteral("windows")).toLocal8Bit());
        path_ = dir_.filePath(QStringLiteral("test.ini"));
    }

    void put(const QByteArray& bytes, const QString& path = QString()) {
        QFile file(path.isEmpty() ? path_ : path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray bytes(const QString& path = QString()) const {
        QFile file(path.isEmpty() ? path_ : path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QString get(const QString& section, const QString& key, const QString& def = QStringLiteral("<def>"),
                int size = 255) const {
        return GetPrivateProfileString(section, key, def, path_, size);
    }

    QTemporaryDir dir_;
    QString path_;
};

// While one lives, this thread reads files as any user does: an administrator's power to read any file (which the
// tests may run with) is out of effect, so that a file without read permission cannot be read.
class FilePermissionsHold {
public:
    FilePermissionsHold() {
        if (::syscall(SYS_capget, &header_, kept_) != 0) return;
        __user_cap_data_struct lowered[2] = {kept_[0], kept_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~FilePermissionsHold() {
        if (lowered_) ::syscall(SYS_capset, &header_, kept_);
    }
    FilePermissionsHold(const FilePermissionsHold&) = delete;
    FilePermissionsHold& operator=(const FilePermissionsHold&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct kept_[2]{};
    bool lowered_ = false;
};

// A settings file as other programs of the suite write it: CR LF, keys in other cases, comments, a duplicate key,
// blank lines, a value holding "=", a heading with blanks inside the brackets.
const QByteArray kWindowsFile =
    "; Settings of the suite\r\n"
    "[Quexal]\r\n"
    "Calc.Exe=calc.exe\r\n"
    "TERMS = 1 \r\n"
    "\r\n"
    "[ Page Setup ]\r\n"
    "; margins in twips\r\n"
    "Margin=5\r\n"
    "margin=9\r\n"
    "Formula=a=b+c\r\n"
    "\r\n"
    "[Report]\r\n"
    "StatusBar=1\r\n";

TEST_F(ProfileStrings, ReadsAWindowsFileWithoutRegardToCase) {
    put(kWindowsFile);
    struct Case { const char* section; const char* key; const char* expected; };
    const Case cases[] = {
        {"quexal", "terms", "1"},             // blanks around key and value trimmed
        {"QUEXAL", "calc.exe", "calc.exe"},
        {"page setup", "MARGIN", "5"},         // the first of two equal keys
        {"Page Setup", "formula", "a=b+c"},    // only the first "=" separates
        {"Report", "StatusBar", "1"},
        {"Report", "Missing", "<def>"},        // missing key: the default
        {"Missing", "StatusBar", "<def>"},     // missing section: the default
        {"Quexal", "; Settings of the suite", "<def>"},  // a comment is no key
    };
    for (const Case& c : cases)
        EXPECT_EQ(get(QString::fromUtf8(c.section), QString::fromUtf8(c.key)), QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("Report"), QStringLiteral("StatusBar"), QStringLiteral("x"),
                                      dir_.filePath(QStringLiteral("none.ini"))),
              QStringLiteral("x"));
}

TEST_F(ProfileStrings, WritingAKeyChangesOnlyItsLine) {
    struct Case { const char* section; const char* key; const char* value; QByteArray expected; };
    const Case cases[] = {
        {"PAGE SETUP", "MARGIN", "7", QByteArray(kWindowsFile).replace("Margin=5\r\n", "Margin=7\r\n")},
        // the key's line is rewritten as key=value, the key spelt as the line had it
        {"quexal", "Terms", "2", QByteArray(kWindowsFile).replace("TERMS = 1 \r\n", "TERMS=2\r\n")},
        {"Page Setup", "Formula", "", QByteArray(kWindowsFile).replace("Formula=a=b+c\r\n", "Formula=\r\n")},
        // a new key goes after the section's last key, before the blank line
        {"Page Setup", "Top", "3",
         QByteArray(kWindowsFile).replace("Formula=a=b+c\r\n", "Formula=a=b+c\r\nTop=3\r\n")},
        // a new section goes at the end, after a blank line
        {"New One", "Key", "v", kWindowsFile + "\r\n[New One]\r\nKey=v\r\n"},
        // the value is one line: it ends at the first line break
        {"Report", "StatusBar", "0\r\n[Evil]\r\nx=1", QByteArray(kWindowsFile).replace("StatusBar=1", "StatusBar=0")},
    };
    for (const Case& c : cases) {
        put(kWindowsFile);
        EXPECT_TRUE(WritePrivateProfileString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                              QString::fromUtf8(c.value), path_));
        EXPECT_EQ(bytes(), c.expected) << c.section << "/" << c.key;
    }
    EXPECT_EQ(get(QStringLiteral("Report"), QStringLiteral("StatusBar")), QStringLiteral("0"));
}

// Settings written together change nothing on disk until the batch ends, and then each file once with all of them;
// reads meanwhile see them. A file that may not be written fails at once, as without a batch, and the others go on.
TEST_F(ProfileStrings, ABatchReplacesEachFileOnceWithAllItsWrites) {
    put(kWindowsFile);
    const QString other = dir_.filePath(QStringLiteral("other.ini"));
    const QString folder = dir_.filePath(QStringLiteral("home"));  // a folder: never written
    {
        SettingsWriteBatch batch;
        const auto write = [](const char* section, const char* key, const QString& value, const QString& file) {
            return WritePrivateProfileString(QString::fromUtf8(section), QString::fromUtf8(key), value, file);
        };
        EXPECT_TRUE(write("Report", "StatusBar", QStringLiteral("0"), path_));
        EXPECT_TRUE(write("New One", "Key", QStringLiteral("v"), path_));
        EXPECT_TRUE(write("Quexal", "Calc.Exe", QString(), path_));
        EXPECT_TRUE(write("S", "K", QStringLiteral("1"), other));
        EXPECT_FALSE(write("S", "K", QStringLiteral("1"), folder));
        EXPECT_EQ(bytes(), kWindowsFile);
        EXPECT_EQ(bytes(other), QByteArray("<missing>"));
        EXPECT_EQ(get(QStringLiteral("Report"), QStringLiteral("StatusBar")), QStringLiteral("0"));
        EXPECT_EQ(get(QStringLiteral("Quexal"), QStringLiteral("Calc.Exe")), QStringLiteral("<def>"));
    }
    EXPECT_EQ(bytes(), QByteArray(kWindowsFile)
                           .replace("Calc.Exe=calc.exe\r\n", "")
                           .replace("StatusBar=1\r\n", "StatusBar=0\r\n\r\n[New One]\r\nKey=v\r\n"));
    EXPECT_EQ(bytes(other), QByteArray("[S]\r\nK=1\r\n"));
}

// The report setup writes its numbers with a leading blank (" 0"), and saves them again on every OK: the line must
// stay as the first save made it, not gain a blank each time.
TEST_F(ProfileStrings, WritingTheSameValueAgainLeavesTheLineAsItWas) {
    put("[Page Setup]\r\nTime=  0\r\n  Date =1\r\nBare\r\n");
    for (int save = 0; save < 3; ++save) {
        EXPECT_TRUE(WritePrivateProfileString(QStringLiteral("Page Setup"), QStringLiteral("Time"), QStringLiteral(" 0"),
                                              path_));
        EXPECT_TRUE(WritePrivateProfileString(QStringLiteral("page setup"), QStringLiteral("DATE"), QStringLiteral(" 1"),
                                              path_));
        EXPECT_TRUE(WritePrivateProfileString(QStringLiteral("Page Setup"), QStringLiteral("bare"), QStringLiteral("x"),
                                              path_));
        EXPECT_EQ(bytes(), QByteArray("[Page Setup]\r\nTime= 0\r\nDate= 1\r\nBare=x\r\n")) << "save " << save;
    }
    EXPECT_EQ(get(QStringLiteral("Page Setup"), QStringLiteral("Time")), QStringLiteral("0"));
}

TEST_F(ProfileStrings, NullValueDeletesTheKeyAndNullKeyTheSection) {
    put(kWindowsFile);
    EXPECT_TRUE(WritePrivateProfileString(QStringLiteral("page setup"), QStringLiteral("margin"), QString(), path_));
    EXPECT_EQ(bytes(), QByteArray(kWindowsFile).replace("Margin=5\r\nmargin=9\r\n", ""));
    EXPECT_EQ(get(QStringLiteral("Page Setup"), QStringLiteral("Margin")), QStringLiteral("<def>"));

    put(kWindowsFile);
    EXPECT_TRUE(WritePrivateProfileString(QStringLiteral("PAGE SETUP"), QString(), QString(), path_));
    EXPECT_EQ(bytes(), QByteArray(kWindowsFile)
                           .replace("[ Page Setup ]\r\n; margins in twips\r\nMargin=5\r\nmargin=9\r\n"
                                    "Formula=a=b+c\r\n\r\n",
                                    ""));
    EXPECT_FALSE(GetPrivateProfileSectionNames(path_).contains(QStringLiteral("Page Setup")));

    // deleting what is not there leaves the file alone and creates none
    EXPECT_TRUE(WritePrivateProfileString(QStringLiteral("Nothing"), QStringLiteral("k"), QString(), path_));
    const QString none = dir_.filePath(QStringLiteral("none.ini"));
    EXPECT_TRUE(WritePrivateProfileString(QStringLiteral("Nothing"), QStringLiteral("k"), QString(), none));
    EXPECT_FALSE(QFile::exists(none));
}

TEST_F(ProfileStrings, LineEndingsOfTheFileAreKept) {
    put("[S]\na=1\n");
    EXPECT_TRUE(WritePrivateProfileString(QStringLiteral("S"), QStringLiteral("b"), QStringLiteral("2"), path_));
    EXPECT_TRUE(WritePrivateProfileString(QStringLiteral("T"), QStringLiteral("c"), QStringLiteral("3"), path_));
    EXPECT_EQ(bytes(), QByteArray("[S]\na=1\nb=2\n\n[T]\nc=3\n"));

    // a file without an ending on its last line keeps it so
    put("[S]\r\na=1");
    EXPECT_TRUE(WritePrivateProfileString(QStringLiteral("S"), QStringLiteral("b"), QStringLiteral("2"), path_));
    EXPECT_EQ(bytes(), QByteArray("[S]\r\na=1\r\nb=2"));

    // a new file is written with CR LF
    const QString fresh = dir_.filePath(QStringLiteral("fresh.ini"));
    EXPECT_TRUE(WritePrivateProfileString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"), fresh));
    EXPECT_EQ(bytes(fresh), QByteArray("[S]\r\nk=v\r\n"));
}

TEST_F(ProfileStrings, ValuesAreTrimmedCutAtNulAndAtTheBuffer) {
    const QByteArray longValue(300, 'x');
    put("[S]\r\n  spaced  =   a value \t \r\nnul=ab" + QByteArray(1, '\0') + "cd\r\nlong=" + longValue +
        "\r\nempty=\r\n");
    EXPECT_EQ(get(QStringLiteral("S"), QStringLiteral("spaced")), QStringLiteral("a value"));
    EXPECT_EQ(get(QStringLiteral("S"), QStringLiteral("nul")), QStringLiteral("ab"));
    EXPECT_EQ(get(QStringLiteral("S"), QStringLiteral("long"), QString(), 256), QString(255, u'x'));
    EXPECT_EQ(get(QStringLiteral("S"), QStringLiteral("long"), QString(), 4), QStringLiteral("xxx"));
    EXPECT_EQ(get(QStringLiteral("S"), QStringLiteral("empty")), QString());  // present but empty: not the default
    EXPECT_EQ(get(QStringLiteral("S"), QStringLiteral("missing"), QStringLiteral("dflt  ")), QStringLiteral("dflt"));
}

TEST_F(ProfileStrings, Utf8WithByteOrderMarkAndWindowsAnsiBytes) {
    put("\xEF\xBB\xBF[Intl]\r\nsCurrency=\xE2\x82\xAC\r\n");
    EXPECT_EQ(get(QStringLiteral("Intl"), QStringLiteral("sCurrency")), QString(QChar(0x20AC)));
    EXPECT_TRUE(WritePrivateProfileString(QStringLiteral("Intl"), QStringLiteral("sName"), QStringLiteral("Zoë"), path_));
    EXPECT_EQ(bytes(), QByteArray("\xEF\xBB\xBF[Intl]\r\nsCurrency=\xE2\x82\xAC\r\nsName=Zo\xC3\xAB\r\n"));

    // code page 1252: 0x80 is the euro sign, 0xE9 "é"; untouched lines keep their bytes
    const QByteArray ansi("[Intl]\r\nsCurrency=\x80\r\nsCountry=Caf\xE9\r\n");
    put(ansi);
    EXPECT_EQ(get(QStringLiteral("Intl"), QStringLiteral("sCurrency")), QString(QChar(0x20AC)));
    EXPECT_EQ(get(QStringLiteral("Intl"), QStringLiteral("sCountry")), QStringLiteral("Café"));
    EXPECT_TRUE(WritePrivateProfileString(QStringLiteral("Intl"), QStringLiteral("sName"), QStringLiteral("Zoë"), path_));
    EXPECT_EQ(bytes(), ansi + "sName=Zo\xEB\r\n");

    // a value that code page 1252 cannot hold turns the file into UTF-8 with the same text
    EXPECT_TRUE(WritePrivateProfileString(QStringLiteral("Intl"), QStringLiteral("sName"), QStringLiteral("Ω"), path_));
    EXPECT_EQ(bytes(), QByteArray("[Intl]\r\nsCurrency=\xE2\x82\xAC\r\nsCountry=Caf\xC3\xA9\r\nsName=\xCE\xA9\r\n"));
    EXPECT_EQ(get(QStringLiteral("Intl"), QStringLiteral("sCountry")), QStringLiteral("Café"));
}

TEST_F(ProfileStrings, NewKeyGoesAfterTheLastKeyNotAfterTheNextSectionsComment) {
    put("[A]\r\nk=1\r\n; about B\r\n[B]\r\nx=1\r\n");
    EXPECT_TRUE(WritePrivateProfileString(QStringLiteral("a"), QStringLiteral("n"), QStringLiteral("2"), path_));
    EXPECT_EQ(bytes(), QByteArray("[A]\r\nk=1\r\nn=2\r\n; about B\r\n[B]\r\nx=1\r\n"));
    put("[A]\r\n; only a comment\r\n\r\n[B]\r\n");
    EXPECT_TRUE(WritePrivateProfileString(QStringLiteral("A"), QStringLiteral("n"), QStringLiteral("2"), path_));
    EXPECT_EQ(bytes(), QByteArray("[A]\r\nn=2\r\n; only a comment\r\n\r\n[B]\r\n"));
}

TEST_F(ProfileStrings, TheFirstOfTwoEqualSectionsWins) {
    put("[S]\r\na=1\r\n[s]\r\na=2\r\nb=3\r\n");
    EXPECT_EQ(get(QStringLiteral("S"), QStringLiteral("a")), QStringLiteral("1"));
    EXPECT_EQ(get(QStringLiteral("S"), QStringLiteral("b")), QStringLiteral("<def>"));
    EXPECT_TRUE(WritePrivateProfileString(QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("9"), path_));
    EXPECT_EQ(bytes(), QByteArray("[S]\r\na=9\r\n[s]\r\na=2\r\nb=3\r\n"));
    EXPECT_EQ(GetPrivateProfileSectionNames(path_), QStringList{QStringLiteral("S")});
}

TEST_F(ProfileStrings, IntegersReadTheLeadingNumber) {
    put("[S]\r\nplain=42\r\nmixed=12abc\r\nneg=-5\r\nword=abc\r\nempty=\r\n");
    EXPECT_EQ(GetPrivateProfileInt(QStringLiteral("S"), QStringLiteral("plain"), 7, path_), 42);
    EXPECT_EQ(GetPrivateProfileInt(QStringLiteral("S"), QStringLiteral("mixed"), 7, path_), 12);
    EXPECT_EQ(GetPrivateProfileInt(QStringLiteral("S"), QStringLiteral("neg"), 7, path_), -5);
    EXPECT_EQ(GetPrivateProfileInt(QStringLiteral("S"), QStringLiteral("word"), 7, path_), 0);
    EXPECT_EQ(GetPrivateProfileInt(QStringLiteral("S"), QStringLiteral("empty"), 7, path_), 7);
    EXPECT_EQ(GetPrivateProfileInt(QStringLiteral("S"), QStringLiteral("missing"), 7, path_), 7);
}

TEST_F(ProfileStrings, SectionsAsLists) {
    put(kWindowsFile);
    EXPECT_EQ(GetPrivateProfileSectionNames(path_),
              (QStringList{QStringLiteral("Quexal"), QStringLiteral("Page Setup"), QStringLiteral("Report")}));
    EXPECT_EQ(GetPrivateProfileSection(QStringLiteral("page setup"), path_),
              (QStringList{QStringLiteral("Margin=5"), QStringLiteral("margin=9"), QStringLiteral("Formula=a=b+c")}));
    EXPECT_EQ(GetPrivateProfileSection(QStringLiteral("Quexal"), path_),
              (QStringList{QStringLiteral("Calc.Exe=calc.exe"), QStringLiteral("TERMS=1")}));
    EXPECT_TRUE(GetPrivateProfileSection(QStringLiteral("Missing"), path_).isEmpty());

    // replacing the entries keeps the section's comment and the blank line before the next section
    EXPECT_TRUE(WritePrivateProfileSection(QStringLiteral("PAGE SETUP"),
                                           {QStringLiteral("Top=1"), QStringLiteral("Left=2")}, path_));
    EXPECT_EQ(bytes(), QByteArray(kWindowsFile)
                           .replace("Margin=5\r\nmargin=9\r\nFormula=a=b+c\r\n", "Top=1\r\nLeft=2\r\n"));
    EXPECT_TRUE(WritePrivateProfileSection(QStringLiteral("Added"), {QStringLiteral("k=v")}, path_));
    EXPECT_TRUE(bytes().endsWith("StatusBar=1\r\n\r\n[Added]\r\nk=v\r\n"));
}

TEST_F(ProfileStrings, ABareNameLiesInTheWindowsFolder) {
    const QString inWindows = dir_.filePath(QStringLiteral("windows/QxWin.ini"));
    put("[Report]\r\nStatusBar=1\r\n", inWindows);
    EXPECT_EQ(ProfileFilePath(QStringLiteral("QXWIN.INI")), inWindows);
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("Report"), QStringLiteral("StatusBar"), QString(),
                                      QStringLiteral("QXWIN.INI")),
              QStringLiteral("1"));
    EXPECT_TRUE(WritePrivateProfileString(QStringLiteral("Report"), QStringLiteral("StatusBar"), QStringLiteral("0"),
                                          QStringLiteral("QXWIN.INI")));
    EXPECT_EQ(bytes(inWindows), QByteArray("[Report]\r\nStatusBar=0\r\n"));
}

TEST_F(ProfileStrings, FailedWritesAnswerFalseAndLeaveNothingBehind) {
    QDir(dir_.path()).mkpath(QStringLiteral("adir.ini"));
    const QString directory = dir_.filePath(QStringLiteral("adir.ini"));
    EXPECT_FALSE(WritePrivateProfileString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"), directory));
    EXPECT_FALSE(WritePrivateProfileSection(QStringLiteral("S"), {QStringLiteral("k=v")}, directory));
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("d"), directory),
              QStringLiteral("d"));
    const QString noFolder = dir_.filePath(QStringLiteral("missing/x.ini"));
    EXPECT_FALSE(WritePrivateProfileString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"), noFolder));
    // an empty section or key is refused
    put(kWindowsFile);
    EXPECT_FALSE(WritePrivateProfileString(QString(), QStringLiteral("k"), QStringLiteral("v"), path_));
    EXPECT_FALSE(WritePrivateProfileString(QStringLiteral("S"), QStringLiteral(""), QStringLiteral("v"), path_));
    EXPECT_EQ(bytes(), kWindowsFile);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{QStringLiteral("test.ini")});  // no temporaries
}

// A settings file that is no plain file or is far larger than any settings file reads as a missing one, is never
// written, and is named in one box: a pipe would hang the program, a device or a huge file fill its memory.
TEST_F(ProfileStrings, NoPlainFileOrAHugeOneReadsAsMissingWithOneBox) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        const char* says;
    };
    const Case cases[] = {
        {"pipe.ini", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
         "is not a plain file"},
        {"zero.ini", [](const QString& p) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), p)); },
         "is not a plain file"},
        // A folder and a loop of links read as defaults without a word before.
        {"folder.ini", [](const QString& p) { ASSERT_TRUE(QDir().mkdir(p)); }, "is a folder, not a plain file"},
        {"loop.ini",
         [](const QString& p) {
             ASSERT_TRUE(QFile::link(p + QStringLiteral(".other"), p));
             ASSERT_TRUE(QFile::link(p, p + QStringLiteral(".other")));
         },
         "is a link that leads around in a loop, to no file"},
        {"huge.ini",
         [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("[S]\nk=v\n");
             f.write(QByteArray(2 * 1024 * 1024, ';'));
         },
         "is larger than 1 MB (2097160 bytes)"},
        // A file without read permission read as defaults without a word before.
        {"unreadable.ini",
         [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("[S]\nk=v\n");
             f.close();
             ASSERT_TRUE(QFile::setPermissions(p, QFileDevice::WriteOwner));
         },
         "cannot be read: Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir_.filePath(QString::fromLatin1(c.name));
        c.make(path);
        const FileStamp before = StatFile(path);
        ScopedScriptedUi boxes;
        const FilePermissionsHold permissions;
        EXPECT_EQ(GetPrivateProfileString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("d"), path),
                  QStringLiteral("d"));
        EXPECT_EQ(GetPrivateProfileSectionNames(path), QStringList());
        EXPECT_FALSE(WritePrivateProfileString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("w"), path));
        EXPECT_FALSE(WritePrivateProfileSection(QStringLiteral("S"), {QStringLiteral("k=w")}, path));
        EXPECT_EQ(StatFile(path), before);  // never written over
        ASSERT_EQ(boxes->shown().size(), 1);
        EXPECT_TRUE(boxes->shown().front().text.contains(path));
        EXPECT_TRUE(boxes->shown().front().text.contains(QString::fromLatin1(c.says)));
        EXPECT_TRUE(boxes->shown().front().text.contains(QStringLiteral("the defaults apply")));
    }
    // A settings file of a size real ones have is read as always.
    const QString plain = dir_.filePath(QStringLiteral("plain.ini"));
    put("[S]\r\nk=v\r\n" + QByteArray(900 * 1024, ';'), plain);
    ScopedScriptedUi boxes;
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("d"), plain),
              QStringLiteral("v"));
    EXPECT_TRUE(boxes->shown().isEmpty());
}

// Puts the file's modification time at the given second (an old time: a read of it may be kept).
void setModified(const QString& path, time_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Files read before are kept while unchanged; every way another writer or this program changes the file must show
// in the next read.
TEST_F(ProfileStrings, ReadsFollowChangesAfterAnEarlierRead) {
    const QString key = QStringLiteral("k");
    // A file written again at once, with the same size and within the same second.
    put("[S]\r\nk=1\r\n");
    EXPECT_EQ(get(QStringLiteral("S"), key), QStringLiteral("1"));
    put("[S]\r\nk=2\r\n");
    EXPECT_EQ(get(QStringLiteral("S"), key), QStringLiteral("2"));

    const time_t old = time(nullptr) - 10;
    const struct {
        const char* change;
        std::function<void(const QString& path)> apply;
        const char* expected;
    } cases[] = {
        {"rewritten in place, same size, another old time",
         [&](const QString& path) {
             put("[S]\r\nk=B\r\n", path);
             setModified(path, old - 10);
         },
         "B"},
        {"rewritten in place, same size, the time put back as it was",
         [&](const QString& path) {
             put("[S]\r\nk=E\r\n", path);
             setModified(path, old);
         },
         "E"},
        {"rewritten longer, the time put back",
         [&](const QString& path) {
             put("[S]\r\nk=BB\r\n", path);
             setModified(path, old);
         },
         "BB"},
        {"replaced by another file of the same size and time",
         [&](const QString& path) {
             const QString other = path + QStringLiteral(".tmp");
             put("[S]\r\nk=C\r\n", other);
             setModified(other, old);
             ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
         },
         "C"},
        {"written through the profile calls",
         [&](const QString& path) {
             EXPECT_TRUE(WritePrivateProfileString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("D"), path));
         },
         "D"},
        {"removed", [&](const QString& path) { ASSERT_TRUE(QFile::remove(path)); }, "<def>"},
    };
    // One old file per case, left alone past the clock's tick so that its first read is one the program keeps.
    QStringList paths;
    for (size_t i = 0; i < std::size(cases); ++i) {
        paths << dir_.filePath(QStringLiteral("case%1.ini").arg(i));
        put("[S]\r\nk=A\r\n", paths.last());
        setModified(paths.last(), old);
    }
    QThread::msleep(2200);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const QString& path = paths[qsizetype(i)];
        SCOPED_TRACE(c.change);
        ASSERT_TRUE(StampSettled(StatFile(path)));
        EXPECT_EQ(GetPrivateProfileString(QStringLiteral("S"), key, QStringLiteral("<def>"), path), QStringLiteral("A"));
        EXPECT_EQ(GetPrivateProfileString(QStringLiteral("S"), key, QStringLiteral("<def>"), path), QStringLiteral("A"));
        c.apply(path);
        EXPECT_EQ(GetPrivateProfileString(QStringLiteral("S"), key, QStringLiteral("<def>"), path),
                  QString::fromUtf8(c.expected));
    }
}

}  // namespace

namespace {

// A large file read many times (sections and keys found through the index kept with the file): every look-up
// agrees with the file's lines, names compare without regard to case, a key of a repeated section's second copy
// stays hidden, a key before any section is no key of a section, and a write is seen by the next read.
TEST_F(ProfileStrings, LookupsInALargeFileAgreeWithItsLines) {
    QByteArray text = "orphan=1\r\n";
    for (int s = 0; s < 3000; ++s) {
        text += "[Section" + QByteArray::number(s) + "]\r\n; a comment\r\n";
        for (int k = 0; k < 20; ++k)
            text += "Key" + QByteArray::number(k) + " = " + QByteArray::number(s * 100 + k) + "\r\n";
    }
    text += "[section7]\r\nKey1=hidden\r\nExtra=hidden too\r\n";
    put(text);
    for (int s = 0; s < 3000; s += 37)
        for (int k = 0; k < 20; k += 3)
            ASSERT_EQ(GetPrivateProfileString(QStringLiteral("SECTION%1").arg(s), QStringLiteral("key%1").arg(k),
                                              "-", path_),
                      QString::number(s * 100 + k));
    EXPECT_EQ(GetPrivateProfileString("Section7", "Key1", "-", path_), "701");
    EXPECT_EQ(GetPrivateProfileString("Section7", "Extra", "-", path_), "-");
    EXPECT_EQ(GetPrivateProfileString("Section7", "orphan", "-", path_), "-");
    EXPECT_EQ(GetPrivateProfileString("Section2999", "Key20", "-", path_), "-");
    const QStringList names = GetPrivateProfileSectionNames(path_);
    ASSERT_EQ(names.size(), 3000);
    EXPECT_EQ(names.first(), "Section0");
    EXPECT_EQ(names.last(), "Section2999");
    EXPECT_EQ(GetPrivateProfileSection("Section12", path_).size(), 20);

    ASSERT_TRUE(WritePrivateProfileString("Section12", "Key3", "changed", path_));
    ASSERT_TRUE(WritePrivateProfileString("Section12", "New", "added", path_));
    EXPECT_EQ(GetPrivateProfileString("Section12", "Key3", "-", path_), "changed");
    EXPECT_EQ(GetPrivateProfileString("Section12", "New", "-", path_), "added");
    EXPECT_EQ(GetPrivateProfileString("Section13", "Key0", "-", path_), "1300");
    ASSERT_TRUE(WritePrivateProfileString("Section12", QString(), QString(), path_));
    EXPECT_EQ(GetPrivateProfileString("Section12", "Key3", "-", path_), "-");
    EXPECT_EQ(GetPrivateProfileString("Section13", "Key0", "-", path_), "1300");
}

}  // namespace
