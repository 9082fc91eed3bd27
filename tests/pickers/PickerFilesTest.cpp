// The pickers' files: qualifier tables (.aqt), the symbol list (SYM2.PRN) and the payees' automatic-entry texts.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <csignal>
#include <sys/resource.h>

#include "app/CommonArea.h"
#include "pickers/PayeeAutoEntryText.h"
#include "pickers/QualifierTables.h"
#include "pickers/SymbolList.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"

using namespace pickers;

namespace {

QStringList Listed(const std::vector<QualifierTable>& tables) {
    QStringList out;
    for (const QualifierTable& t : tables) out << t.name + QLatin1Char('=') + TableQualifiersText(t);
    return out;
}

}  // namespace

TEST(QualifierTableFile, ReaderTakesEveryLineEndAndSortsByName) {
    TempFolders folders;
    struct Case {
        QByteArray bytes;
        QStringList listed;
    };
    const Case cases[] = {
        {"OTHER;C;;\rMAIN;A;B;\r", {"MAIN=A;B", "OTHER=C"}},
        {"OTHER;C;;\r\nMAIN;A;B;\r\n\r\n", {"MAIN=A;B", "OTHER=C"}},
        {"OTHER;C;;\nMAIN;A;B;", {"MAIN=A;B", "OTHER=C"}},
        {"T;;B\r", {"T=B"}},
        {";A\r", {}},  // the first cell of the first row empty: no tables
        {"", {}},
    };
    const QString path = folders.inHome(QStringLiteral("x.aqt"));
    for (const Case& c : cases) {
        TempFolders::write(path, c.bytes);
        EXPECT_EQ(Listed(ReadQualifierTables(path)), c.listed) << c.bytes.toStdString();
    }
    EXPECT_TRUE(ReadQualifierTables(folders.inHome(QStringLiteral("none.aqt"))).empty());
}

TEST(QualifierTableFile, SavedRowsHaveEqualCellCounts) {
    TempFolders folders;
    const QString path = folders.inHome(QStringLiteral("x.aqt"));
    std::vector<QualifierTable> tables = {{"MAIN", {"A", "B"}}, {"X", {"A"}}, {"E", {}}};
    ASSERT_TRUE(WriteQualifierTables(path, tables));
    EXPECT_EQ(TempFolders::read(path), QByteArray("MAIN;A;B\rX;A;\rE;;\r"));
    ASSERT_TRUE(WriteQualifierTables(path, {}));
    EXPECT_EQ(TempFolders::read(path), QByteArray());
    EXPECT_TRUE(IsStorableQualifierText(QStringLiteral("R&D")));
    for (const char* bad : {"A;B", "A\rB", "A\nB"}) EXPECT_FALSE(IsStorableQualifierText(QString::fromLatin1(bad)));
}

// The base name comes from the chosen family or entity, made a safe file name: it cannot leave the program folder.
TEST(QualifierTableFile, FileStaysInTheProgramFolder) {
    TempFolders folders;
    GLOBAL.Rpt.optFamily = true;
    GLOBAL.Rpt.FamilyBoxText = QStringLiteral("../x");
    QString path, base;
    QualTableFilePath(path, base);
    EXPECT_EQ(base, QStringLiteral("../x"));
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(folders.home()).absoluteFilePath());
    GLOBAL.Rpt.optFamily = false;
    GLOBAL.Rpt.optEntity = true;
    GLOBAL.Rpt.EntityBoxText = QStringLiteral("Alder Books");
    QualTableFilePath(path, base);
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("Alder Books.aqt"));
}

// A save that cannot finish (the file size limit stops the write) shows its box and leaves the old file whole.
TEST(QualifierTableFile, FailedSaveKeepsTheOldFile) {
    TempFolders folders;
    ScopedScriptedUi ui;
    const QString path = folders.inHome(QStringLiteral("x.aqt"));
    TempFolders::write(path, "MAIN;A;B\r");
    std::vector<QualifierTable> big = {{"BIG", QStringList(2000, QStringLiteral("QUALIFIER"))}};
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = WriteQualifierTables(path, big);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved);
    EXPECT_EQ(TempFolders::read(path), QByteArray("MAIN;A;B\r"));
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_TRUE(ui->shown()[0].text.startsWith(QStringLiteral("Error Saving Data from Qualifier Table file:\r\n") + path));
    EXPECT_EQ(QDir(folders.home()).entryList(QDir::Files), QStringList{"x.aqt"});
}

TEST(SymbolList, SymbolOfALine) {
    const std::pair<const char*, const char*> cases[] = {
        {"ibm", "IBM"}, {"\"MSFT\",Microsoft", "MSFT"}, {"", ""}, {"  spy  ", "  SPY"}, {"\"\"qqq\"\"", "QQQ"},
        {"ab,c", "AB"},
    };
    for (const auto& [line, symbol] : cases) EXPECT_EQ(SymbolFromLine(QString::fromLatin1(line)), QString::fromLatin1(symbol)) << line;
    EXPECT_EQ(SymbolFromLine(QStringLiteral("AB") + QChar(0) + QStringLiteral("CD")), QStringLiteral("AB"));
}

TEST(SymbolList, FileReadAndAdd) {
    TempFolders folders;
    TempFolders::write(SymbolFilePath(), "ibm\r\n\"MSFT\",Microsoft\r\n\r\n");
    std::vector<QString> symbols;
    long count = 0;
    ReadSymbolFile(symbols, count);
    ASSERT_EQ(count, 4);
    EXPECT_EQ(symbols[1], QStringLiteral("IBM"));
    EXPECT_EQ(symbols[2], QStringLiteral("MSFT"));
    EXPECT_EQ(symbols[3], QString());
    // Adding a listed symbol leaves the file's bytes as they were; a new one becomes the last line.
    const QByteArray before = TempFolders::read(SymbolFilePath());
    AddSymbolToFile(QStringLiteral(" ibm "));
    EXPECT_EQ(TempFolders::read(SymbolFilePath()), before);
    AddSymbolToFile(QStringLiteral("spy"));
    EXPECT_EQ(TempFolders::read(SymbolFilePath()), before + "SPY\r\n");

    QByteArray many;
    for (int i = 1; i <= 250; ++i) many += "S" + QByteArray::number(i) + "\r\n";
    TempFolders::write(SymbolFilePath(), many);
    ReadSymbolFile(symbols, count);
    EXPECT_EQ(count, 251);
    EXPECT_EQ(symbols[250], QStringLiteral("S250"));
    TempFolders::write(SymbolFilePath(), "");
    ReadSymbolFile(symbols, count);
    EXPECT_EQ(count, 1);
}

// A read that fails after the list file opened shows the file-error box, and Retry reads the whole file again from its
// start: the list is never left short. The failing read is the system's own: the list file stands for this process's
// memory file, whose first page no read can reach.
TEST(SymbolList, AReadErrorAsksAndRetryReadsTheFileAgain) {
    TempFolders folders;
    ScopedScriptedUi ui({"Retry", "Retry"});
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), SymbolFilePath()));
    int boxes = 0;
    ui->setShownHook([&boxes](const platform::ShownBox&) {
        if (++boxes < 2) return;  // the first Retry meets the same failure and asks again
        QFile::remove(SymbolFilePath());
        TempFolders::write(SymbolFilePath(), "ibm\r\nspy\r\n");
    });
    std::vector<QString> symbols;
    long count = 0;
    ReadSymbolFile(symbols, count);
    ASSERT_EQ(ui->shown().size(), 2);
    EXPECT_EQ(ui->shown()[0].buttons, QStringList({"Retry", "Cancel"}));
    EXPECT_EQ(ui->shown()[1].text, ui->shown()[0].text);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(symbols[1], QStringLiteral("IBM"));
    EXPECT_EQ(symbols[2], QStringLiteral("SPY"));
}

TEST(SymbolList, SymbolRules) {
    EXPECT_EQ(DotXToFundSymbol(QStringLiteral("ABCD.X")), QStringLiteral("ABCDX"));
    EXPECT_EQ(DotXToFundSymbol(QStringLiteral("ABC.X")), QStringLiteral("ABC.X"));
    EXPECT_EQ(FundSymbolToDotX(QStringLiteral("ABCDX")), QStringLiteral("ABCD.X"));
    EXPECT_TRUE(SameSymbol(QStringLiteral("abcd.x"), QStringLiteral("ABCDX")));
    EXPECT_TRUE(IsCusipSymbol(QStringLiteral("912828XY1")));
    EXPECT_FALSE(IsCusipSymbol(QStringLiteral("IBM")));
    EXPECT_TRUE(IsFundSymbol(QStringLiteral("vfiax")));
}

TEST(PayeeAutoEntryText, HexCodingAndTheFile) {
    EXPECT_EQ(TextToHex(QStringLiteral("AB")), QStringLiteral("4142"));
    EXPECT_EQ(TextToHex(QStringLiteral("\r")), QStringLiteral("0D"));
    EXPECT_EQ(TextToHex(QStringLiteral("\u20AC")), QStringLiteral("80"));
    EXPECT_EQ(HexToText(QStringLiteral("4a")), QStringLiteral("@"));
    EXPECT_EQ(HexToText(QStringLiteral("414")), QStringLiteral("A@"));
    EXPECT_EQ(HexToText(QStringLiteral("80")), QStringLiteral("\u20AC"));

    TempFolders folders;
    int written = -1;
    SavePayeeAutoEntryText(7, QString(), written);
    EXPECT_EQ(written, 0);
    EXPECT_FALSE(QFile::exists(PayeeAutoEntryFile()));
    SavePayeeAutoEntryText(7, QStringLiteral("Rent;\r\nmonthly"), written);
    EXPECT_EQ(written, 1);
    EXPECT_TRUE(TempFolders::read(PayeeAutoEntryFile()).contains("[7]"));
    QString text;
    ReadPayeeAutoEntryText(7, text);
    EXPECT_EQ(text, QStringLiteral("Rent;\r\nmonthly"));
    ClearPayeeAutoEntryText(7);
    ReadPayeeAutoEntryText(7, text);
    EXPECT_EQ(text, QString());

    // A file that cannot be written is reported once, whether the text was saved or cleared.
    ASSERT_TRUE(QFile::remove(PayeeAutoEntryFile()));
    ASSERT_TRUE(QDir().mkdir(PayeeAutoEntryFile()));
    ScopedScriptedUi ui({QStringLiteral("OK"), QStringLiteral("OK")});
    SavePayeeAutoEntryText(8, QStringLiteral("Gas"), written);
    ClearPayeeAutoEntryText(8);
    SavePayeeAutoEntryText(9, QStringLiteral("Gas"), written);
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_TRUE(ui->shown().front().text.contains(QStringLiteral("Payee Automatic Entries")));
    QDir().rmdir(PayeeAutoEntryFile());
}
