/*
 * Checks reading and writing of the settings files against real files in a temporary folder, with
 * a recording user interface in place of message boxes. The fixture points the home and Windows
 * folders into that folder, so path lookups, value conversions and write results can be compared
 * byte by byte. Two threads run through the tests: what a reader answers for missing, empty or odd
 * values, and when a failed write shows a box. The second depends on a flag that the caller keeps
 * from one write to the next.
 */
#include <gtest/gtest.h>

#include "app/CommonArea.h"
#include "app/IniFiles.h"
#include "app/MainSettingsFile.h"
#include "app/NamedIniFile.h"
#include "platform/UiService.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <functional>

using namespace app::settings;

namespace {

// Records every box and answers it from a callback (OK by default).
class RecordingUi : public platform::UiService {
public:
    // Kept in the order shown; tests compare its size to prove that a step showed no further box.
    std::vector<platform::MessageBoxRequest> boxes;
    std::function<int(const platform::MessageBoxRequest&)> answer;

    // The request is stored before the callback runs, so it is on record even when the callback
    // changes files and asks for a retry.
    int messageBox(const platform::MessageBoxRequest& request) override {
        boxes.push_back(request);
        return answer ? answer(request) : platform::IDOK;
    }
    void setWaitCursor(bool) override {}
    QString chooseOpenFile(const QString&, const QString&, const QString&) override { return QString(); }
    QString chooseSaveFile(const QString&, const QString&, const QString&) override { return QString(); }
    void processEvents() override {}
    platform::AlertCheckResult alertCheckBox(const platform::AlertCheckRequest&) override { return {}; }
    int alertThreeButtons(const platform::AlertThreeRequest&) override { return 0; }
};

class SettingsFiles : public ::testing::Test {
protected:
    // The folders must exist before a test writes into them, and the variables must point there
    // before the first path lookup.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ResetCommonArea();
        QDir(dir_.path()).mkpath(QStringLiteral("home"));
        QDir(dir_.path()).mkpath(QStringLiteral("windows"));
        home_ = dir_.filePath(QStringLiteral("home"));
        windows_ = dir_.filePath(QStringLiteral("windows"));
        qputenv("ORBISK_HOME", home_.toLocal8Bit());
        qputenv("ORBISK_WINDIR", windows_.toLocal8Bit());
        auto ui = std::make_unique<RecordingUi>();
        // Ownership moves to the platform layer on the next line, so the plain pointer is taken
        // first. It is good until TearDown puts the previous service back.
        ui_ = ui.get();
        previousUi_ = platform::setUi(std::move(ui));
    }
    void TearDown() override {
        platform::setUi(std::move(previousUi_));
        // One test changes the default locale; undoing it here also works when that test stops
        // early at a failed assertion.
        QLocale::setDefault(QLocale::system());
    }

    // Opens without text mode, so the line ends given in the tests reach the disk unchanged, and
    // replaces earlier content. It returns void because ASSERT_TRUE needs that.
    static void put(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The marker tells a file that can't be opened from one that is empty.
    static QByteArray bytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QString inWindows(const QString& name) const { return QDir(windows_).filePath(name); }
    // A folder standing where a settings file is expected makes opening fail whatever the user's
    // rights, which a read-only file would not do for an administrator.
    QString aDirectory() const {
        const QString path = dir_.filePath(QStringLiteral("locked.ini"));
        QDir().mkpath(path);
        return path;
    }

    QTemporaryDir dir_;
    QString home_;
    QString windows_;
    RecordingUi* ui_ = nullptr;
    std::unique_ptr<platform::UiService> previousUi_;
};

TEST_F(SettingsFiles, WhereTheFilesLie) {
    EXPECT_EQ(SuiteIniName(), QStringLiteral("QXWIN.INI"));
    EXPECT_EQ(SuiteIniPath(), inWindows(QStringLiteral("QXWIN.INI")));
    EXPECT_EQ(QxIniPath(), QDir(home_).filePath(QStringLiteral("QX.INI")));
    // a file made on Windows may differ in case
    put(inWindows(QStringLiteral("qxwin.ini")), "[Quexal]\r\nTerms=1\r\n");
    // The file on disk wins over the standard spelling, and the key is found in another case as
    // well.
    EXPECT_EQ(SuiteIniPath(), inWindows(QStringLiteral("qxwin.ini")));
    EXPECT_EQ(ReadQuexalValue(QStringLiteral("terms")), QStringLiteral("1"));
}

TEST_F(SettingsFiles, ReaderTable) {
    // The two long values probe the 255-character limit. BlankAt255 has 254 letters and then
    // blanks, so the cut leaves one blank at the end, which has to go too.
    put(inWindows(QStringLiteral("QXWIN.INI")),
        "[Quexal]\r\n"
        "Zero=0\r\nTwelve=12abc\r\nHalf=2.5\r\nOdd=3.5\r\nTrueWord=TRUE\r\nTwo=2\r\nLower=on\r\nMinus=-1\r\n"
        "Letters=abc\r\nEmpty=\r\nLong=" + QByteArray(300, 'x') + "\r\nBlankAt255=" + QByteArray(254, 'y') +
        "  zz\r\n");
    const QString q = QStringLiteral("Quexal");
    struct LongCase { const char* key; int32_t expected; };
    // Missing and empty values give the default 77, but text without a number gives 0. Halves
    // round to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    for (const LongCase& c : {LongCase{"Missing", 77}, LongCase{"Empty", 77}, LongCase{"Zero", 0},
                              LongCase{"Twelve", 12}, LongCase{"Half", 2}, LongCase{"Odd", 4}, LongCase{"Minus", -1},
                              LongCase{"Letters", 0}})
        EXPECT_EQ(ReadSuiteIniLong(q, QString::fromUtf8(c.key), 77), c.expected) << c.key;

    // Two readings of yes and no: the common one wants a positive leading number, so 12abc is true
    // and TRUE is false. The lenient one takes TRUE, on, 2 and -1, but not 12abc.
    struct BoolCase { const char* key; bool common; bool lenient; };
    for (const BoolCase& c : {BoolCase{"TrueWord", false, true}, BoolCase{"Two", true, true},
                              BoolCase{"Lower", false, true}, BoolCase{"Minus", false, true},
                              BoolCase{"Zero", false, false}, BoolCase{"Twelve", true, false},
                              BoolCase{"Letters", false, false}}) {
        // The default passed in is the opposite of the expected answer, so falling back to it
        // would fail.
        EXPECT_EQ(ReadSuiteIniBool(q, QString::fromUtf8(c.key), !c.common), c.common) << c.key;
        EXPECT_EQ(ReadQuexalBool(QString::fromUtf8(c.key), !c.common), c.common) << c.key;
        EXPECT_EQ(ReadIniBool(QString::fromUtf8(c.key), !c.lenient), c.lenient) << c.key;
    }
    for (bool dflt : {true, false}) {
        EXPECT_EQ(ReadSuiteIniBool(q, QStringLiteral("Missing"), dflt), dflt);
        EXPECT_EQ(ReadIniBool(QStringLiteral("Empty"), dflt), dflt);
    }

    EXPECT_EQ(ReadSuiteIni(q, QStringLiteral("Long")), QString(255, u'x'));
    EXPECT_EQ(ReadSuiteIni(q, QStringLiteral("BlankAt255")), QString(254, u'y'));  // cut, then trailing blank gone
    EXPECT_EQ(ReadSuiteIni(q, QStringLiteral("Missing")), QString());
    EXPECT_EQ(ReadSuiteIniDefault(q, QStringLiteral("Empty"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ReadSuiteIniDefault(q, QStringLiteral("Zero"), QStringLiteral("d")), QStringLiteral("0"));
    EXPECT_EQ(ReadIniDefault(q, QStringLiteral("Empty"), QStringLiteral("d"), SuiteIniPath()), QStringLiteral("d"));
    // These two readers do not stop at 255 characters; the 300 come back whole.
    EXPECT_EQ(ReadIniDefault(q, QStringLiteral("Long"), QStringLiteral("d"), SuiteIniPath()), QString(300, u'x'));
    EXPECT_EQ(ReadIniValue(QStringLiteral("QXWIN.INI"), q, QStringLiteral("Long")), QString(300, u'x'));
    EXPECT_EQ(ReadIniFileLong(SuiteIniPath(), q, QStringLiteral("Twelve"), 5), 12);
    QString buffer;
    // The result is the number of characters copied: 1 for the text 2, and 0 for a missing key.
    EXPECT_EQ(GetIniString(q, QStringLiteral("Two"), buffer, 256, SuiteIniPath()), 1);
    EXPECT_EQ(buffer, QStringLiteral("2"));
    EXPECT_EQ(GetIniString(q, QStringLiteral("Missing"), buffer, 256, SuiteIniPath()), 0);
}

TEST_F(SettingsFiles, LeadingNumbersAndIniBooleans) {
    // Reading stops at the first character that does not fit. An exponent without digits is
    // dropped, so 1e is 1; D works like E, so 2D1 is 20; and 0x1F stops at the x and gives 0.
    struct Case { const char* text; double number; };
    for (const Case& c : {Case{"12abc", 12}, Case{"abc", 0}, Case{"", 0}, Case{"  -3.5e2x", -350}, Case{".5", 0.5},
                          Case{"+7", 7}, Case{"1e", 1}, Case{"2D1", 20}, Case{"-", 0}, Case{"0x1F", 0}})
        EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromUtf8(c.text)), c.number) << c.text;
    EXPECT_EQ(BoolToIniText(true), QStringLiteral("1"));
    EXPECT_EQ(BoolToIniText(false), QStringLiteral("0"));
    // The number is tested for being above zero, not cut to an integer first, so 0.5 is true and
    // -1 is false.
    EXPECT_TRUE(IniTextToBool(QStringLiteral("0.5")));
    EXPECT_FALSE(IniTextToBool(QStringLiteral("TRUE")));
    EXPECT_FALSE(IniTextToBool(QStringLiteral("-1")));
}

TEST_F(SettingsFiles, WritesKeepTheRestOfAWindowsFile) {
    const QByteArray original =
        "; Quexal suite settings\r\n[Report]\r\nstatusbar=1\r\nSoftwareUpdateReminder = 1\r\n\r\n"
        "[Quexal]\r\nTerms=2\r\n";
    put(inWindows(QStringLiteral("QXWIN.INI")), original);
    // Section and key are given in another case than in the file, and must change the existing
    // line instead of adding a second one.
    WriteMenuCheckIni(QStringLiteral("report"), QStringLiteral("SOFTWAREUPDATEREMINDER"), false);
    // The written key's line becomes key=value (the key as the file spells it); every other line stays.
    EXPECT_EQ(bytes(SuiteIniPath()),
              QByteArray(original).replace("SoftwareUpdateReminder = 1", "SoftwareUpdateReminder=0"));
    WriteQuexalMenuCheck(QStringLiteral("Notepad"), true);
    EXPECT_EQ(WriteQuexalKey(QStringLiteral("terms"), QStringLiteral("1")), 1);
    EXPECT_EQ(WriteSuiteIni(QStringLiteral("Orbisk"), QStringLiteral("SMOB"), QStringLiteral("4")), 1);
    // A new key goes to the end of its section; a new section goes to the end of the file with an
    // empty line before it.
    EXPECT_EQ(bytes(SuiteIniPath()),
              QByteArray(original)
                      .replace("SoftwareUpdateReminder = 1", "SoftwareUpdateReminder=0")
                      .replace("Terms=2\r\n", "Terms=1\r\nNotepad=1\r\n") +
                  "\r\n[Orbisk]\r\nSMOB=4\r\n");
    // A bare file name lands in the Windows folder, not in the working folder.
    EXPECT_EQ(WriteIniFileKey(QStringLiteral("other.ini"), QStringLiteral("S"), QStringLiteral("k"),
                              QStringLiteral("v")),
              1);
    EXPECT_EQ(bytes(inWindows(QStringLiteral("other.ini"))), QByteArray("[S]\r\nk=v\r\n"));
    EXPECT_TRUE(ui_->boxes.empty());
}

TEST_F(SettingsFiles, CalculatorKeys) {
    EXPECT_EQ(CalculatorProgram(), QStringLiteral("Calc.Exe"));
    EXPECT_EQ(CalculatorTitle(), QStringLiteral("Calculator"));
    // A value of blanks counts as not set, so the title keeps its default while the program
    // changes.
    put(SuiteIniPath(), "[Quexal]\r\nCalc.Exe=gnome-calculator\r\nCalculator=   \r\n");
    EXPECT_EQ(CalculatorProgram(), QStringLiteral("gnome-calculator"));
    EXPECT_EQ(CalculatorTitle(), QStringLiteral("Calculator"));
}

TEST_F(SettingsFiles, WindowsProfileValuesFromWinIniElseTheLocale) {
    // The locale is fixed step by step, since the machine's own would make the results differ from
    // place to place.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(GetCurrencySymbol(), QStringLiteral("$"));
    EXPECT_EQ(ThousandSeparator(), QStringLiteral(","));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(GetCurrencySymbol(), QStringLiteral("$"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(GetCurrencySymbol(), QStringLiteral("€"));
    EXPECT_EQ(ThousandSeparator(), QStringLiteral("."));
    EXPECT_EQ(SystemInfoProgram(), QString());
    EXPECT_EQ(DefaultPrinterText(), QStringLiteral("No Default Printer"));
    EXPECT_EQ(NetworkName(), QString());

    // The pound sign is stored as UTF-8 and the blanks around it are trimmed. The thousands
    // separator is left blank on purpose to test the fallback.
    put(inWindows(QStringLiteral("win.ini")),
        "[intl]\r\nsCurrency= \xC2\xA3 \r\nsThousand= \r\n[Microsoft System Info]\r\nMSINFO= /usr/bin/sysinfo \r\n");
    EXPECT_EQ(GetCurrencySymbol(), QStringLiteral("£"));
    EXPECT_EQ(ThousandSeparator(), QStringLiteral("."));  // blank in the file: the locale's
    EXPECT_EQ(SystemInfoProgram(), QStringLiteral("/usr/bin/sysinfo"));
    put(inWindows(QStringLiteral("SYSTEM.INI")), "[boot.description]\r\nNetwork.drv=Samba Network\r\n");
    EXPECT_EQ(NetworkName(), QStringLiteral("Samba Network"));
}

TEST_F(SettingsFiles, DefaultPrinterFromTheDeviceValue) {
    struct Case { const char* device; const char* name; const char* text; };
    // The value reads as name, driver, port. The port keeps later commas, as in the Office case;
    // with fewer than two commas the whole text is the name; and a single character counts as no
    // printer.
    const Case cases[] = {
        {"HP LaserJet 4,winspool,LPT1:", "HP LaserJet 4", "HP LaserJet 4 on LPT1:"},
        {"  Office,drv,\\\\server\\port,extra  ", "Office", "Office on \\\\server\\port,extra"},
        {"", "", "No Default Printer"},
        {"X", "", "No Default Printer"},
        {"Just A Name", "Just A Name", "Just A Name"},
        {"Name,driver", "Name,driver", "Name,driver"},
    };
    for (const Case& c : cases) {
        put(inWindows(QStringLiteral("WIN.INI")), QByteArray("[windows]\r\ndevice=") + c.device + "\r\n");
        EXPECT_EQ(DefaultPrinterName(), QString::fromUtf8(c.name)) << c.device;
        EXPECT_EQ(DefaultPrinterText(), QString::fromUtf8(c.text)) << c.device;
    }
}

// A settings file named after a family or entity whose name holds a NUL (books made elsewhere): no file can be so
// named, whatever the permissions, and the box says so, the NUL shown; nothing is written under the part before it.
TEST_F(SettingsFiles, AWriteToANameHoldingANulSaysNoFileNameCanHoldIt) {
    // The NUL is added as a QChar because a plain literal would end there. Cut at that point, the
    // path would name a file called Hollis, which the last check looks for.
    const QString named = dir_.filePath(QStringLiteral("Hollis")) + QChar(u'\0') + QStringLiteral("Tarrow.opt");
    int flag = 0;
    EXPECT_EQ(WriteIniChecked(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"), named, QString(), flag), 0);
    ASSERT_EQ(ui_->boxes.size(), 1u);
    EXPECT_EQ(ui_->boxes[0].text, QStringLiteral("Error writing to file:\r\n") + dir_.filePath(QStringLiteral("Hollis")) +
                                      QStringLiteral("\\x00Tarrow.opt\r\nChanges were not saved.\r\n\r\nThe name "
                                                     "holds a NUL character, which no file name can hold."));
    EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("Hollis"))));
}

TEST_F(SettingsFiles, WriteErrorBoxOncePerSeries) {
    const QString locked = aDirectory();
    const QString good = dir_.filePath(QStringLiteral("good.ini"));
    // The flag carries the state of a series: a failure shows the box and sets it to -1, later
    // failures stay silent while it is set, and a success puts it back to 0.
    int flag = 0;
    // The description is trimmed before it heads the box; without one, the general heading about a
    // writing error stands there.
    EXPECT_EQ(WriteIniChecked(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"), locked,
                              QStringLiteral("  ZIV Blended Index "), flag),
              0);
    EXPECT_EQ(flag, -1);
    EXPECT_EQ(WriteIniChecked(QStringLiteral("S"), QStringLiteral("k2"), QStringLiteral("v"), locked,
                              QStringLiteral("ZIV Blended Index"), flag),
              0);
    ASSERT_EQ(ui_->boxes.size(), 1u);
    const platform::MessageBoxRequest& box = ui_->boxes[0];
    EXPECT_EQ(box.text, QStringLiteral("ZIV Blended Index file:\r\n") + locked +
                            QStringLiteral("\r\nChanges were not saved.\r\n\r\nVerify file is not read only or\r\n"
                                           "you have permission to write to this file and folder."));
    EXPECT_EQ(box.title, GLOBAL.sTitle);
    EXPECT_EQ(box.buttons, platform::MB_OK);
    EXPECT_EQ(box.icon, platform::MB_ICONNONE);

    // a success clears the flag, so the next failure shows the box again
    EXPECT_EQ(WriteIniChecked(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"), good, QString(), flag), 1);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(WriteIniSectionChecked(QStringLiteral("S"), QStringLiteral("a=1"), locked, QString(), flag), 0);
    ASSERT_EQ(ui_->boxes.size(), 2u);
    EXPECT_TRUE(ui_->boxes[1].text.startsWith(QStringLiteral("Error writing to file:\r\n") + locked + "\r\n"));
    EXPECT_EQ(DeleteIniSection(QStringLiteral("S"), locked, QString(), flag), 0);
    EXPECT_EQ(ui_->boxes.size(), 2u);  // same series

    // A flag of its own starts a new series, so this failure shows a box although the other series
    // is still silent.
    int other = 0;
    EXPECT_EQ(WriteIniSection(QStringLiteral("S"), QStringLiteral("a=1"), locked, QStringLiteral("Options"), other), 0);
    EXPECT_EQ(ui_->boxes.size(), 3u);
    // the plain writes answer 0 without a box
    EXPECT_EQ(WriteIniKey(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"), locked), 0);
    EXPECT_EQ(WriteSuiteIni(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")), 1);
    EXPECT_EQ(WriteIniValue(locked, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")), 0);
    EXPECT_EQ(ui_->boxes.size(), 3u);
}

TEST_F(SettingsFiles, SectionsReadWrittenCopiedAndDeleted) {
    const QString file = dir_.filePath(QStringLiteral("user.ini"));
    put(file, "[Blended Indexes]\r\nMaxIndex=2\r\n\r\n[Mix]\r\n; components\r\nIndex1=SPX\r\nPercent1=60.\r\n");
    QString buffer;
    // 24 is 10 characters and a NUL for the first entry plus 12 and a NUL for the second; the
    // comment line is left out.
    EXPECT_EQ(ReadIniSection(QStringLiteral("mix"), buffer, 1024, file), 24);
    EXPECT_EQ(buffer, QStringLiteral("Index1=SPX") + QChar(0) + QStringLiteral("Percent1=60.") + QChar(0));
    // Two of the ten places are kept for the closing NULs, so eight characters of the first entry
    // remain.
    EXPECT_EQ(ReadIniSection(QStringLiteral("Mix"), buffer, 10, file), 8);  // does not fit: cut
    EXPECT_EQ(buffer, QStringLiteral("Index1=S"));
    EXPECT_EQ(ReadIniSection(QStringLiteral("None"), buffer, 1024, file), 0);

    // The copy is built from the entries, so the comment line stays behind in the old section.
    EXPECT_EQ(CopyIniSection(QStringLiteral("Mix"), QStringLiteral("Mix 2"), file), 1);
    EXPECT_EQ(bytes(file), QByteArray("[Blended Indexes]\r\nMaxIndex=2\r\n\r\n[Mix]\r\n; components\r\nIndex1=SPX\r\n"
                                      "Percent1=60.\r\n\r\n[Mix 2]\r\nIndex1=SPX\r\nPercent1=60.\r\n"));
    // An empty entry, meaning two NULs in a row, ends the list; what follows it must not reach the
    // file.
    const QString entries = QStringLiteral("Index1=AGG") + QChar(0) + QStringLiteral("Percent1=40.") + QChar(0) +
                            QChar(0) + QStringLiteral("After=ignored");
    EXPECT_EQ(WriteIniSection(QStringLiteral("MIX"), entries, file), 1);
    // Clearing empties the section but keeps its heading, unlike the write of an empty text
    // further down, which removes the heading too.
    EXPECT_EQ(ClearIniSection(QStringLiteral("Mix 2"), file), 1);
    EXPECT_EQ(bytes(file), QByteArray("[Blended Indexes]\r\nMaxIndex=2\r\n\r\n[Mix]\r\n; components\r\nIndex1=AGG\r\n"
                                      "Percent1=40.\r\n\r\n[Mix 2]\r\n"));
    // Starts at a value that is neither 0 nor -1, so the 0 below proves that a success sets the
    // flag.
    int flag = 5;
    EXPECT_EQ(DeleteIniSection(QStringLiteral("mix"), file, QStringLiteral("ZIV Blended Index"), flag), 1);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(WriteIniSection(QStringLiteral("Mix 2"), QString(), file), 1);
    EXPECT_EQ(bytes(file), QByteArray("[Blended Indexes]\r\nMaxIndex=2\r\n\r\n"));
    EXPECT_TRUE(ui_->boxes.empty());
}

TEST_F(SettingsFiles, SectionAsText) {
    const QString file = dir_.filePath(QStringLiteral("QX.INI"));
    // The heading of the next section is indented and the last line has no line end; both have to
    // be recognised.
    put(file, "[Section]\r\nSection0=Assets\r\n\r\n  ; note\r\n  [Other]\r\nk=v\r\n[Last]\r\nA=1\r\n\r\nB = 2");
    const QChar nul(0);
    QString text = QStringLiteral("old");
    ReadIniSectionText(QStringLiteral("Section"), text, 0, file);
    // Unlike ReadIniSection, this reader keeps empty lines and comments as they stand, each closed
    // by a NUL.
    EXPECT_EQ(text, QStringLiteral("Section0=Assets") + nul + nul + QStringLiteral("  ; note") + nul);
    ReadIniSectionText(QStringLiteral("last"), text, 0, file);  // the last section: every line to the end
    EXPECT_EQ(text, QStringLiteral("A=1") + nul + nul + QStringLiteral("B = 2") + nul);
    ReadIniSectionText(QStringLiteral("Missing"), text, 0, file);
    EXPECT_EQ(text, QString());
    // A file that does not exist counts as an empty section and shows no box, unlike one that
    // can't be read.
    ReadIniSectionText(QStringLiteral("Last"), text, 0, dir_.filePath(QStringLiteral("none.ini")));
    EXPECT_EQ(text, QString());
    EXPECT_TRUE(ui_->boxes.empty());
}

TEST_F(SettingsFiles, SectionAsTextReadErrorAsksAbortRetryIgnore) {
    const QString path = aDirectory();
    QString text;
    // OK is none of the three choices offered, and the reader must still leave its loop instead of
    // asking again.
    ReadIniSectionText(QStringLiteral("S"), text, 0, path);  // the recording service answers OK: leaves
    ASSERT_EQ(ui_->boxes.size(), 1u);
    EXPECT_EQ(ui_->boxes[0].text, QStringLiteral("Error: 75 Path/File access error\r\nreading Ini file: ") + path +
                                      QStringLiteral(" for section: S"));
    EXPECT_EQ(ui_->boxes[0].buttons, platform::MB_ABORTRETRYIGNORE);
    EXPECT_EQ(text, QString());

    // Retry after the file was put right reads it
    ui_->answer = [&](const platform::MessageBoxRequest&) {
        QDir().rmdir(path);
        put(path, "[S]\r\nk=v\r\n");
        return int(platform::IDRETRY);
    };
    QDir().mkpath(path);
    ReadIniSectionText(QStringLiteral("S"), text, 0, path);
    EXPECT_EQ(ui_->boxes.size(), 2u);
    EXPECT_EQ(text, QStringLiteral("k=v") + QChar(0));
}

TEST_F(SettingsFiles, NamedFileValues) {
    struct Case { const char* section; QString key; QString value; int check; };
    // A check result of 1 means refused: an empty section or key, or a key or value above 1,024
    // characters. Exactly 1,024 still passes.
    const Case cases[] = {
        {"Report", QStringLiteral("ToolBar"), QStringLiteral("1"), 0},
        {"", QStringLiteral("ToolBar"), QStringLiteral("1"), 1},
        {"Report", QString(), QStringLiteral("1"), 1},
        {"Report", QString(1025, u'k'), QStringLiteral("1"), 1},
        {"Report", QStringLiteral("ToolBar"), QString(1025, u'v'), 1},
        {"Report", QStringLiteral("ToolBar"), QString(1024, u'v'), 0},
    };
    for (const Case& c : cases) {
        // Removing the file first makes its existence afterwards show whether this case wrote
        // anything.
        QFile::remove(SuiteIniPath());
        const QString section = QString::fromUtf8(c.section);
        EXPECT_EQ(CheckIniArguments(section, c.key, c.value), c.check) << c.section;
        // failing arguments are refused: nothing written, 0 answered
        EXPECT_EQ(WriteIniValue(QStringLiteral("QXWIN.INI"), section, c.key, c.value), 1 - c.check) << c.section;
        EXPECT_EQ(QFile::exists(SuiteIniPath()), c.check == 0) << c.section;
    }
    // the last case wrote 1,024 characters; the 1,024-character buffer gives 1,023 back
    EXPECT_EQ(ReadIniValue(QStringLiteral("QXWIN.INI"), QStringLiteral("report"), QStringLiteral("toolbar")),
              QString(1023, u'v'));
    EXPECT_EQ(ReadIniValue(QStringLiteral("QXWIN.INI"), QStringLiteral("Report"), QStringLiteral("Missing")), QString());
    EXPECT_FALSE(RegistryKeyExists(QStringLiteral("Software\\Quexal")));
}

}  // namespace
