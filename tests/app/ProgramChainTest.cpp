// The legacy program chain: decoding chain entries, handing over to another engine, abandoning the chain, and the
// dispatcher with its registry of engines.
#include <gtest/gtest.h>

#include "RecordingUi.h"
#include "app/AccountClasses.h"
#include "app/CommonArea.h"
#include "app/ProgramChain.h"
#include "platform/ErrorBox.h"

using namespace app;
using app::AnsiChar;
using app::AnsiCode;

namespace {

struct EntrySpec {
    int engine = 1, family = 3, title = 4, status = 2, period = 5, fromMonth = 1, toMonth = 12;
    int account = 0, payee = 0;
    QString qualifier;
    int device = 2;
};

QString Entry(const EntrySpec& e) {
    QString s;
    s += AnsiChar(e.engine * 16 + e.family);
    s += AnsiChar(e.title);
    s += AnsiChar(e.status * 16 + e.period);
    s += AnsiChar(e.fromMonth * 16 + e.toMonth);
    s += AnsiChar(e.account & 0xFF);  // 2-byte integers, low byte first
    s += AnsiChar((e.account >> 8) & 0xFF);
    s += AnsiChar(e.payee & 0xFF);
    s += AnsiChar((e.payee >> 8) & 0xFF);
    s += e.qualifier.leftJustified(12, QLatin1Char(' '), true);
    s += AnsiChar(e.device);
    s += QStringLiteral("  ");
    return s;
}

QString EndEntry() { return QString(23, QChar(0)); }

// Entries one after another, then the index of the front entry (0).
QString Chain(const std::vector<QString>& entries) {
    QString chain;
    for (const QString& e : entries) chain += e;
    return chain + QChar(0);
}

struct ChainFixture {
    ChainFixture() {
        ResetCommonArea();
        GLOBAL.sEsc = QString(QChar(27));
        for (int cell : {45, 47, 48, 80, 81}) GLOBAL.ICommon[cell] = 9;
    }
    ~ChainFixture() {
        SetChainKeySource(nullptr);
        ResetCommonArea();
    }
};

}  // namespace

TEST(ProgramChain, FamilyMapAndEngineCodes) {
    const int families[] = {60, 61, 35, 54, 55, 57, 59, 58, 34, 53, 17, 18};
    ASSERT_EQ(ChainFamilyMap().size(), 12);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(AnsiCode(ChainFamilyMap().at(i)), families[i]) << i + 1;
    const int codes[] = {37, 29, 20, 34, 36, 38};
    for (int engine = 0; engine <= 5; ++engine) EXPECT_EQ(ProgramCodeOfEngine(engine), codes[engine]);
    EXPECT_EQ(ProgramCodeOfEngine(6), 0);
    EXPECT_EQ(ProgramCodeOfEngine(-1), 0);
}

TEST(ProgramChain, EntryOfTheRunningEngineIsDecodedAndTheChainMovesOn) {
    ChainFixture fixture;
    EntrySpec first;
    first.account = 1234;
    first.qualifier = QStringLiteral("SAVINGS");
    EntrySpec second;
    second.engine = 4;
    second.family = 10;
    GLOBAL.sChain = Chain({Entry(first), Entry(second), EndEntry()});
    GLOBAL.IProgramNo = 1;
    GLOBAL.JPGM = 35;

    int16_t code = -7;
    ReadChainRecord(code);
    EXPECT_EQ(code, -7);  // not set for the running engine
    EXPECT_EQ(GLOBAL.IChainMatch, 1);
    EXPECT_EQ(GLOBAL.IChainSwitch, 0);
    EXPECT_EQ(GLOBAL.IChainState, 1);
    EXPECT_EQ(GLOBAL.JTITLE, 4);
    EXPECT_EQ(GLOBAL.ITransEntryStatus, 2);
    EXPECT_EQ(GLOBAL.IPeriod, 5);
    EXPECT_EQ(GLOBAL.IFromMonth, 1);
    EXPECT_EQ(GLOBAL.IToMonth, 12);
    EXPECT_EQ(GLOBAL.IOutputDevice, 2);
    EXPECT_EQ(GLOBAL.lActNo, 1234);
    EXPECT_EQ(GLOBAL.lPayNo, 0);
    EXPECT_EQ(GLOBAL.lTransActNo, 1234);  // no payee: the account
    EXPECT_EQ(GLOBAL.sAcctQual, QStringLiteral("SAVINGS"));
    for (int cell : {45, 47, 48, 80, 81}) EXPECT_EQ(GLOBAL.ICommon[cell], 0) << cell;
    EXPECT_EQ(GLOBAL.sChain.left(23), Entry(second));
    EXPECT_EQ(AnsiCode(GLOBAL.sChain.back()), 1);

    // The next entry belongs to engine 4: hand over with its program code and family.
    ReadChainRecord(code);
    EXPECT_EQ(code, 36);
    EXPECT_EQ(GLOBAL.IChainMatch, 0);
    EXPECT_EQ(GLOBAL.JPGM, 53);
    EXPECT_EQ(GLOBAL.sChain.left(23), Entry(second));  // the entry stays for its engine
}

TEST(ProgramChain, OtherFamilySwitchesFirst) {
    ChainFixture fixture;
    EntrySpec e;  // engine 1, family 3 (35)
    GLOBAL.sChain = Chain({Entry(e), EndEntry()});
    const QString before = GLOBAL.sChain;
    GLOBAL.IProgramNo = 1;
    GLOBAL.JPGM = 60;
    GLOBAL.JTITLE = 99;
    int16_t code = 0;
    ReadChainRecord(code);
    EXPECT_EQ(GLOBAL.IChainMatch, 1);
    EXPECT_EQ(GLOBAL.JPGM, 35);
    EXPECT_EQ(GLOBAL.IChainSwitch, -1);
    EXPECT_EQ(GLOBAL.JTITLE, 99);
    EXPECT_EQ(GLOBAL.sChain, before);
    // Read again under the new family: decoded.
    ReadChainRecord(code);
    EXPECT_EQ(GLOBAL.IChainSwitch, 0);
    EXPECT_EQ(GLOBAL.JTITLE, 4);
}

TEST(ProgramChain, PayeeQualifierAndPackedNumbers) {
    ChainFixture fixture;
    GLOBAL.IProgramNo = 2;
    GLOBAL.JPGM = 61;
    const struct { int account, payee; const char* qualifier; long transAct; const char* acctQual; } cases[] = {
        {500, 12, "SAVINGS     ", 12, "SAVINGS"},
        {500, 0, "", 500, ""},
        {-2, 0, " LEADING", -2, ""},        // a qualifier starting with a blank is none
        {300, -5, "A", -5, "A"},
        {32767, 258, "TWELVE CHARS", 258, "TWELVE CHARS"},
    };
    for (const auto& k : cases) {
        EntrySpec e;
        e.engine = 2;
        e.family = 2;
        e.account = k.account;
        e.payee = k.payee;
        e.qualifier = QString::fromLatin1(k.qualifier);
        GLOBAL.sChain = Chain({Entry(e), EndEntry()});
        GLOBAL.ICommon[45] = 9;
        int16_t code = 0;
        ReadChainRecord(code);
        EXPECT_EQ(GLOBAL.lActNo, k.account) << k.account;
        EXPECT_EQ(GLOBAL.lPayNo, k.payee) << k.payee;
        EXPECT_EQ(GLOBAL.lTransActNo, k.transAct) << k.payee;
        EXPECT_EQ(GLOBAL.sAcctQual, QString::fromLatin1(k.acctQual)) << k.qualifier;
        EXPECT_EQ(GLOBAL.ICommon[45], *k.acctQual ? 0 : 9) << k.qualifier;
    }
}

TEST(ProgramChain, EndOfChainAndMalformedEntries) {
    ChainFixture fixture;
    GLOBAL.IProgramNo = 1;
    GLOBAL.JPGM = 35;
    GLOBAL.sChain = Chain({EndEntry()});
    int16_t code = 0;
    ReadChainRecord(code);
    EXPECT_EQ(code, 37);
    EXPECT_EQ(GLOBAL.JPGM, 35);

    // A family index of 0 fails in the text operations.
    EntrySpec bad;
    bad.family = 0;
    GLOBAL.sChain = Chain({Entry(bad), EndEntry()});
    EXPECT_THROW(ReadChainRecord(code), platform::RuntimeError);
    bad.family = 13;
    GLOBAL.sChain = Chain({Entry(bad), EndEntry()});
    EXPECT_THROW(ReadChainRecord(code), platform::RuntimeError);

    // A chain without an end entry still ends: moving past its last entry leaves an end marker at the front.
    EntrySpec only;
    GLOBAL.sChain = Chain({Entry(only)});
    ReadChainRecord(code);
    EXPECT_EQ(GLOBAL.JTITLE, 4);
    EXPECT_EQ(AnsiCode(GLOBAL.sChain.at(0)), 0);
    ReadChainRecord(code);
    EXPECT_EQ(code, 37);
}

TEST(ProgramChain, AbandoningTheChain) {
    ChainFixture fixture;
    EntrySpec a, b;
    b.title = 7;
    const QString chain = Chain({Entry(a), Entry(b), Entry(b), EndEntry()});

    // Without a key the chain is kept (the legacy key reader gives none here).
    GLOBAL.sChain = chain;
    AbandonChain();
    EXPECT_EQ(GLOBAL.sChain, chain);

    // A blank keeps it; other keys are read past.
    QStringList keys{QStringLiteral("q"), QStringLiteral(" ")};
    SetChainKeySource([&] { return keys.isEmpty() ? QString() : keys.takeFirst(); });
    AbandonChain();
    EXPECT_EQ(GLOBAL.sChain, chain);
    EXPECT_TRUE(keys.isEmpty());

    // Escape drops the rest: the front becomes the end entry.
    keys = QStringList{QStringLiteral("q"), QString(QChar(27))};
    AbandonChain();
    EXPECT_EQ(AnsiCode(GLOBAL.sChain.at(0)), 0);
    EXPECT_EQ(GLOBAL.sChain.size(), chain.size());

    // A chain marked for abandoning is offered before the next decode.
    GLOBAL.sChain = chain;
    GLOBAL.IChainState = -1;
    GLOBAL.IProgramNo = 1;
    GLOBAL.JPGM = 35;
    keys = QStringList{QString(QChar(27))};
    int16_t code = 0;
    ReadChainRecord(code);
    EXPECT_EQ(code, 37);

    // A chain without an end entry is dropped to its end all the same.
    GLOBAL.sChain = Chain({Entry(a), Entry(b)});
    keys = QStringList{QString(QChar(27))};
    AbandonChain();
    EXPECT_EQ(AnsiCode(GLOBAL.sChain.at(0)), 0);
}

TEST(ChainDispatcher, KnownAndUnknownCodes) {
    ChainFixture fixture;
    ScopedRecordingUi ui;
    GLOBAL.JTITLE = 14;
    GLOBAL.ICommon[19] = 1;  // beeps on
    GLOBAL.sFileSpec[21] = QStringLiteral("QXLINK.DAT");

    std::vector<int> runs;
    RegisterChainedProgram(29, [&](int jtitle, int& status, std::array<QString, 13>& titles) {
        runs.push_back(jtitle);
        for (const QString& t : titles) EXPECT_TRUE(t.isEmpty());
        status = 1;
    });
    EXPECT_TRUE(IsChainedProgramRegistered(29));
    RunChainedProgram(29);
    EXPECT_EQ(runs, std::vector<int>{14});
    EXPECT_TRUE(ui->boxes.empty());

    RunChainedProgram(37);  // the chain ends: nothing runs, nothing is asked
    EXPECT_TRUE(ui->boxes.empty());
    EXPECT_EQ(ui->beeps, 0);

    // An unknown code asks again for as long as the user answers OK.
    ui->answers = {platform::IDOK, platform::IDOK, platform::IDCANCEL};
    RunChainedProgram(21);
    ASSERT_EQ(ui->boxes.size(), 3u);
    for (const auto& box : ui->boxes) {
        EXPECT_EQ(box.text, QStringLiteral("Missing Program QXLINK.DAT"));
        EXPECT_EQ(box.buttons, platform::MB_OKCANCEL);
    }
    EXPECT_EQ(ui->beeps, 6);

    // An engine code with no engine registered is missing as well (the transaction entries never register).
    ui->boxes.clear();
    ui->answers = {platform::IDCANCEL};
    RunChainedProgram(20);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_TRUE(ui->boxes[0].text.startsWith(QStringLiteral("Missing Program ")));

    // Codes outside the file table name no file.
    ui->boxes.clear();
    ui->answers = {platform::IDCANCEL};
    RunChainedProgram(200);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, QStringLiteral("Missing Program "));

    RegisterChainedProgram(29, nullptr);
    EXPECT_FALSE(IsChainedProgramRegistered(29));
}
