// The securities reference files: versions and the user file's upgrade, the lists and weights of the master, the
// writes of the user file, and the replacement of the master by a downloaded file.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>

#include "app/CommonArea.h"
#include "securities/ReferenceFiles.h"
#include "securities/ReferenceFixture.h"
#include "securities/SecurityCodes.h"
#include "support/ScriptedUi.h"
#include "update/UpdateCheck.h"

using namespace securities;
using fixture::ReferenceFolder;
using fixture::Scalar;

TEST(ReferenceFiles, MissingOrEmptyFilesGiveTheDefaultVersionsAndNoLists) {
    TempFolders folders;
    ReloadReferenceLists();
    EXPECT_EQ(MasterSecuritiesVersion(), QStringLiteral("0"));
    EXPECT_EQ(UserSecuritiesVersion(), QStringLiteral("1.0.1"));
    TempFolders::write(folders.inHome(QStringLiteral("master_securities.mdb")), QByteArray());
    EXPECT_FALSE(MasterSecuritiesExists());
    EXPECT_TRUE(SectorList().isEmpty());
    EXPECT_TRUE(ReadSecuritiesForTickers({}).isEmpty());
    ReloadReferenceLists();
}

TEST(ReferenceFiles, AnOldUserFileBesideANewMasterIsUpgradedOnce) {
    ReferenceFolder f(/*oldUser=*/true);
    EXPECT_EQ(UserSecuritiesVersion(), QStringLiteral("1.0.1"));
    ScopedScriptedUi ui;
    EXPECT_TRUE(CheckMasterSecuritiesVersion());
    EXPECT_TRUE(CheckMasterSecuritiesVersion());
    EXPECT_TRUE(ui->shown().isEmpty());
    EXPECT_EQ(UserSecuritiesVersion(), QStringLiteral("1.0.2"));
    EXPECT_EQ(Scalar(f.user(), QStringLiteral("SELECT COUNT(*) FROM DBVersion")).toInt(), 1);
    EXPECT_EQ(Scalar(f.user(), QStringLiteral("SELECT COUNT(State) + COUNT(FirstPayment) FROM Securities")).toInt(), 0);
    EXPECT_EQ(Scalar(f.user(), QStringLiteral("SELECT Ticker FROM Securities")).toString(), QStringLiteral("OLD1"));
}

TEST(ReferenceFiles, VersionChecksByWhichFileIsNewer) {
    {   // a master at 1.0.1 leaves the old user file alone
        ReferenceFolder f(/*oldUser=*/true, QStringLiteral("1.0.1"));
        ScopedScriptedUi ui;
        EXPECT_TRUE(CheckMasterSecuritiesVersion());
        EXPECT_EQ(UserSecuritiesVersion(), QStringLiteral("1.0.1"));
        EXPECT_FALSE(Scalar(f.user(), QStringLiteral("SELECT State FROM Securities")).isValid());
    }
    {   // an older master offers a retrieval and stops
        ReferenceFolder f(false, QStringLiteral("1.0.1"));
        ScopedScriptedUi ui({QStringLiteral("No")});
        EXPECT_FALSE(CheckMasterSecuritiesVersion());
        ASSERT_EQ(ui->shown().size(), 1);
        EXPECT_EQ(ui->shown()[0].text, QStringLiteral("Securities Reference data base (1.0.1) is older than User Securities data "
                                                      "base (1.0.2).\r\n\r\nRetrieve a newer Securities Reference data base?"));
    }
    {   // "1.0.10" is newer than "1.0.2": no retrieval offer, but the software-update question
        ReferenceFolder f(false, QStringLiteral("1.0.10"));
        ScopedScriptedUi ui({QStringLiteral("No")});
        EXPECT_FALSE(CheckMasterSecuritiesVersion());
        ASSERT_EQ(ui->shown().size(), 1);
        EXPECT_TRUE(ui->shown()[0].text.startsWith(QStringLiteral("Securities Reference data base (1.0.10) is designed for a newer")));
    }
}

// A reference file that cannot be read is named with its path and why, in one box, and the check fails: a folder in
// the user file's place was a stop without a word, a master that is no database was "older than" the user's file.
TEST(ReferenceFiles, AFileThatCannotBeReadIsNamedNotVersioned) {
    {
        ReferenceFolder f(false);
        QFile::remove(f.user());
        ASSERT_TRUE(QDir().mkdir(f.user()));
        ScopedScriptedUi ui({QStringLiteral("OK")});
        EXPECT_FALSE(CheckMasterSecuritiesVersion());
        ASSERT_EQ(ui->shown().size(), 1);
        EXPECT_EQ(ui->shown()[0].text, QStringLiteral("User Securities data base:\r\n") + f.user() +
                                           QStringLiteral("\r\nis no file (a folder or another thing stands in its place)."));
    }
    {
        ReferenceFolder f(false);
        TempFolders::write(f.master(), QByteArray(4096, 'x'));
        ScopedScriptedUi ui({QStringLiteral("OK")});
        EXPECT_FALSE(CheckMasterSecuritiesVersion());
        ASSERT_EQ(ui->shown().size(), 1);
        EXPECT_TRUE(ui->shown()[0].text.startsWith(QStringLiteral("Securities Reference data base:\r\n") + f.master() +
                                                   QStringLiteral("\r\ncannot be read: ")))
            << ui->shown()[0].text.toStdString();
    }
}

// Yes to "designed for a newer version" opens the program's own software update; a missing master is offered once
// in a run of the program.
TEST(ReferenceFiles, UpdateOffersOpenTheWindowsTheyName) {
    QStringList opened;
    update::SetUpdateWindowHandler([&](const update::UpdateRequest& request, bool&) { opened << request.ProdCode; });
    {
        ReferenceFolder f(false, QStringLiteral("1.0.10"));
        ScopedScriptedUi ui({QStringLiteral("Yes")});
        CheckMasterSecuritiesVersion();
        EXPECT_EQ(opened, QStringList{update::ProgramUpdateRequest().ProdCode});
        EXPECT_NE(opened.value(0), QStringLiteral("ms"));
    }
    opened.clear();
    {
        TempFolders folders;
        ScopedScriptedUi ui;
        EXPECT_TRUE(OfferMasterSecuritiesDownload());
        EXPECT_FALSE(OfferMasterSecuritiesDownload());
        EXPECT_EQ(opened, QStringList{QStringLiteral("ms")});
    }
    update::SetUpdateWindowHandler({});
}

// A list whose read is left by Abort stays unloaded: its next use reads the file again (here after the table is
// back), rather than keeping the empty list until the program ends.
TEST(ReferenceFiles, AnAbortedListReadIsTriedAgainOnItsNextUse) {
    ReferenceFolder f;
    ScopedScriptedUi ui({QStringLiteral("Abort")});
    ReloadReferenceLists();
    fixture::RunSql(MasterSecuritiesPath(), {QStringLiteral("ALTER TABLE Sector RENAME TO SectorAway")});
    EXPECT_TRUE(SectorList().isEmpty());
    ASSERT_EQ(ui->shown().size(), 1);  // the read's error box, answered Abort
    fixture::RunSql(MasterSecuritiesPath(), {QStringLiteral("ALTER TABLE SectorAway RENAME TO Sector")});
    EXPECT_FALSE(SectorList().isEmpty());
    ReloadReferenceLists();
}

TEST(ReferenceFiles, ListsAndWeightsReadPercentsAndTakeEmptyCellsAsZero) {
    ReferenceFolder f;
    ASSERT_EQ(IndexList().size(), 3);
    ASSERT_EQ(IndustryList().size(), 2);
    EXPECT_EQ(IndustryList()[0].name, QStringLiteral("Banks"));  // name order
    EXPECT_DOUBLE_EQ(IndustryList()[0].weights[0], 3.0);
    EXPECT_DOUBLE_EQ(IndustryList()[0].weights[1], 0.0);          // NULL cell
    EXPECT_DOUBLE_EQ(SectorList()[1].weights[2], 0.0);            // NULL cell of Information Technology
    EXPECT_EQ(LoadCountryList(QStringLiteral("|")), QStringLiteral("Brazil|United States"));
    EXPECT_EQ(SectorCodeOf(QStringLiteral("financials")), QStringLiteral("FIN"));
    EXPECT_EQ(SectorCodeOf(QStringLiteral("tec")), QStringLiteral("TEC"));
    EXPECT_EQ(CountryCodeOf(QStringLiteral("Narnia")), kUndefined);
    QString market, region, sub;
    CountryMarketRegion(QStringLiteral("Brazil"), market, region, sub);
    EXPECT_EQ(market + region + sub, QStringLiteral("EmergingAmericasSouth America"));
    const StyleWeights w = LoadIndexStyleWeights();
    ASSERT_EQ(w.names, QStringList({QStringLiteral("Meridian 500"), QStringLiteral("Meridian Small Cap 2000")}));
    EXPECT_NEAR(w.weights[0][1][1], 1.0, 1e-9);  // Large-Cap Value of the first index: 0.01
    EXPECT_NEAR(w.weights[1][3][3], 18.0, 1e-9); // Small-Cap Growth of the second: 0.18
}

TEST(ReferenceFiles, UserWritesBindTheirValues) {
    ReferenceFolder f;
    ScopedScriptedUi ui;
    const long id = InsertUserSecurity(QStringLiteral("Ticker"), QStringLiteral("O'Brien's; DROP TABLE Securities"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(Scalar(f.user(), QStringLiteral("SELECT Ticker FROM Securities")).toString(),
              QStringLiteral("O'Brien's; DROP TABLE Securities"));
    ui->clearShown();
    EXPECT_EQ(InsertUserSecurity(QStringLiteral("TypeCode"), QStringLiteral("AC")), 0);  // not a column a row starts with
    ASSERT_EQ(ui->shown().size(), 1);  // a plain OK box
    EXPECT_EQ(ui->shown()[0].text, QStringLiteral("Invalid SECField:TypeCode for Rec#: 0\r\nNOT updated text to:AC"));
    EXPECT_EQ(ui->shown()[0].icon, platform::MB_ICONNONE);
    EXPECT_EQ(Scalar(f.user(), QStringLiteral("SELECT COUNT(*) FROM Securities")).toInt(), 1);
    EXPECT_TRUE(UpdateUserSecurityField(id, QStringLiteral("SectorCode"), kUndefined));
    EXPECT_EQ(Scalar(f.user(), QStringLiteral("SELECT SectorCode FROM Securities")).toString(), QStringLiteral(" "));
    EXPECT_TRUE(UpdateUserSecurityField(id, QStringLiteral("SectorCode"), QString()));
    EXPECT_TRUE(Scalar(f.user(), QStringLiteral("SELECT SectorCode FROM Securities")).isNull());
    EXPECT_TRUE(UpdateUserSecurityField(id, QStringLiteral("MaturityDate"), QStringLiteral("6/30/2015")));
    EXPECT_TRUE(UpdateUserSecurityField(id, QStringLiteral("MaturityDate"), QStringLiteral("soon")));  // no date: nothing
    EXPECT_EQ(Scalar(f.user(), QStringLiteral("SELECT MaturityDate FROM Securities")).toString(), QStringLiteral("2015-06-30"));
    EXPECT_TRUE(UpdateUserSecurityField(id, QStringLiteral("Name"), QStringLiteral("x'); DELETE FROM Securities; --")));
    EXPECT_EQ(Scalar(f.user(), QStringLiteral("SELECT COUNT(*) FROM Securities")).toInt(), 1);
    ui->clearShown();
    EXPECT_TRUE(UpdateUserSecurityField(id, QStringLiteral("Ticker=NULL, Name"), QStringLiteral("x")));  // not a column
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_TRUE(ui->shown()[0].text.startsWith(QStringLiteral("Invalid SECField:Ticker=NULL, Name for Rec#:")));
    EXPECT_TRUE(DeleteUserSecurity(id));
    EXPECT_EQ(Scalar(f.user(), QStringLiteral("SELECT COUNT(*) FROM Securities")).toInt(), 0);
    // A row started with an empty value holds an empty text, not NULL.
    EXPECT_GT(InsertUserSecurity(QStringLiteral("Name"), QString()), 0);
    EXPECT_EQ(Scalar(f.user(), QStringLiteral("SELECT COUNT(*) FROM Securities WHERE Name = ''")).toInt(), 1);
}

// With the SQL trace on, every statement on a reference file is recorded as the books' statements are, after the
// file in brackets (its path without ".mdb") and with its values written in: a read with the read-only lock; a
// write after the connection to the user file and its Securities table opened for update (server-side cursor,
// pessimistic lock), with that lock.
TEST(ReferenceFiles, UserWritesAreTracedWithTheirConnectionAndTable) {
    ReferenceFolder f;
    ScopedScriptedUi ui;
    const QString log = QDir(QFileInfo(f.user()).absolutePath()).filePath(QStringLiteral("trace.log"));
    const bool keptLog = GLOBAL.SQL.bSQLLog;
    const QString keptFile = GLOBAL.SQL.sSQLLogFile;
    GLOBAL.SQL.bSQLLog = true;
    GLOBAL.SQL.sSQLLogFile = log;
    (void)UserSecuritiesVersion();
    const long id = InsertUserSecurity(QStringLiteral("Ticker"), QStringLiteral("TR'C"));
    GLOBAL.SQL.bSQLLog = keptLog;
    GLOBAL.SQL.sSQLLogFile = keptFile;
    ASSERT_GT(id, 0);
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << lines.join(QStringLiteral("\n")).toStdString();
    QString userFile = f.user();
    userFile.chop(4);  // ".mdb"
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(", Locktype= 1, [") + userFile + QStringLiteral("] SELECT VerNo FROM DBVersion")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral(", Locktype= 0, OpenConnection: Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                                  f.user()))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(", Locktype= 2, OpenTable: Securities CursorLocation= 2"))) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral(", Locktype= 2, [") + userFile +
                                  QStringLiteral("] INSERT INTO Securities (Ticker) VALUES ('TR''C')")))
        << lines[3].toStdString();
}

// The index list counts as loaded only once the master gave an index: a master without one is read again on the
// next use. A Style row with another letter keeps its weights outside the nine boxes.
TEST(ReferenceFiles, IndexListWithoutRowsIsReadAgainAndOddStyleRowsStayOutsideTheBoxes) {
    ReferenceFolder f;
    fixture::RunSql(f.master(), {QStringLiteral("DELETE FROM Indexes"),
                                 QStringLiteral("INSERT INTO Style VALUES ('X','G',0.5,0.25,0)")});
    ReloadReferenceLists();
    EXPECT_TRUE(IndexList().isEmpty());
    fixture::RunSql(f.master(), {QStringLiteral("INSERT INTO Indexes VALUES ('Meridian 500','M500Wt','Y')")});
    ASSERT_EQ(IndexList().size(), 1);
    const StyleWeights w = LoadIndexStyleWeights();
    ASSERT_EQ(w.names.size(), 1);
    EXPECT_NEAR(w.weights[0][4][3], 50.0, 1e-9);  // capitalization X, style Growth
    EXPECT_NEAR(w.weights[0][3][3], 9.0, 1e-9);   // Small-Cap Growth as stored
}

// A failed upgrade names the change and the statement that failed; the file keeps its old version.
TEST(ReferenceFiles, AFailedUpgradeNamesTheChangeAndItsStatement) {
    ReferenceFolder f(/*oldUser=*/true);
    fixture::RunSql(f.user(), {QStringLiteral("ALTER TABLE Securities RENAME TO Holdings")});
    ScopedScriptedUi ui({QStringLiteral("Abort")});
    EXPECT_FALSE(UpgradeUserSecurities(QStringLiteral("1.0.1"), QStringLiteral("1.0.2")));
    ASSERT_EQ(ui->shown().size(), 1);
    const QString text = ui->shown()[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("SQL User Security Add State & First Payment Date Field "))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\nfor User Securities\r\nALTER TABLE Securities ADD COLUMN State varchar(2)")))
        << text.toStdString();
    EXPECT_EQ(UserSecuritiesVersion(), QStringLiteral("1.0.1"));
}

TEST(ReferenceFiles, StateOfAnOldUserFileIsNotWritten) {
    ReferenceFolder f(/*oldUser=*/true);
    EXPECT_FALSE(UpdateUserSecurityField(1, QStringLiteral("State"), QStringLiteral("OR")));
    EXPECT_EQ(UserSecuritiesVersion(), QStringLiteral("1.0.1"));
}

TEST(ReferenceFiles, UserRowsComeBeforeTheMastersForTheJoin) {
    ReferenceFolder f;
    InsertUserSecurity(QStringLiteral("Ticker"), QStringLiteral("CRVX"));
    const auto rows = ReadSecuritiesForTickers({QStringLiteral("CRVX"), QStringLiteral("NONE")});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].name, QString());  // the user's row, first
    EXPECT_EQ(rows[1].sectorName, QStringLiteral("Information Technology"));
    EXPECT_EQ(rows[1].countryName, QStringLiteral("United States"));
}

TEST(ReferenceFiles, OnlyAVerifiedSecuritiesFileReplacesTheMaster) {
    ReferenceFolder f;
    const QString bad = f.folders.inHome(QStringLiteral("download.bin"));
    TempFolders::write(bad, "MZ not a data base at all");
    QString error;
    EXPECT_FALSE(InstallMasterSecurities(bad, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(MasterSecuritiesVersion(), QStringLiteral("1.0.2"));
    const QString good = f.folders.inHome(QStringLiteral("download.mdb"));
    fixture::WriteMaster(good, QStringLiteral("1.0.3"));
    SetMasterSecuritiesDownload([good] { return good; });
    EXPECT_TRUE(RetrieveMasterSecurities());
    SetMasterSecuritiesDownload({});
    EXPECT_EQ(MasterSecuritiesVersion(), QStringLiteral("1.0.3"));
    EXPECT_TRUE(QFile::exists(good));
}

TEST(ReferenceFiles, RetrieveWithoutADownloadAsksTheUpdateServerForTheReferenceDatabase) {
    ReferenceFolder f;
    ScopedScriptedUi ui;
    update::UpdateRequest asked;
    update::SetUpdateWindowHandler([&asked](const update::UpdateRequest& request, bool&) { asked = request; });
    EXPECT_FALSE(RetrieveMasterSecurities());
    update::SetUpdateWindowHandler({});
    EXPECT_EQ(asked.ProdCode, QStringLiteral("ms"));
    EXPECT_EQ(asked.ProdVersion, QStringLiteral("1.0.2"));
    EXPECT_EQ(asked.ProdMode, QStringLiteral("x"));
    EXPECT_EQ(asked.OverrideProductName, QStringLiteral("Securities Reference"));
    EXPECT_EQ(asked.UpdateVersion, QStringLiteral("10"));
    EXPECT_EQ(update::UpdateRequestBody(asked), QByteArray("ai=ms&av=10&am=x"));
}

// The securities reference database is named for what it is in every box and button: no made-up product name is
// left in the program's texts.
TEST(ReferenceFiles, TheReferenceDatabaseIsNamedForWhatItIsEverywhere) {
    QStringList found;
    QDirIterator it(QStringLiteral(ORBISK_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        for (const char* word : {"Vavozu", "Verodaduri", "maybe be"})
            if (text.contains(QLatin1String(word), Qt::CaseInsensitive)) found << path + ": " + word;
    }
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}

// One column of one security: the user's row when the user file has the symbol (in any case), else the master's;
// nothing for an unknown symbol or a column the Securities table does not show.
TEST(ReferenceFiles, OneFieldOfASecurityComesFromTheUserFileFirst) {
    ReferenceFolder f;
    QString text;
    EXPECT_TRUE(SecSQLReadTextField(QStringLiteral("crvx"), QStringLiteral("Name"), text));
    EXPECT_EQ(text, QStringLiteral("Corvex Systems"));
    EXPECT_TRUE(SecSQLReadTextField(QStringLiteral("CRVX"), QStringLiteral("IndustryCode"), text));
    EXPECT_EQ(text, QStringLiteral("SOFT"));
    const long id = InsertUserSecurity(QStringLiteral("Ticker"), QStringLiteral("CRVX"));
    ASSERT_GT(id, 0);
    ASSERT_TRUE(UpdateUserSecurityField(id, QStringLiteral("Name"), QStringLiteral("My Corvex")));
    EXPECT_TRUE(SecSQLReadTextField(QStringLiteral("CRVX"), QStringLiteral("Name"), text));
    EXPECT_EQ(text, QStringLiteral("My Corvex"));
    EXPECT_FALSE(SecSQLReadTextField(QStringLiteral("CRVX"), QStringLiteral("SecuritiesId"), text));
    EXPECT_EQ(text, QString());
    EXPECT_FALSE(SecSQLReadTextField(QStringLiteral("NONE"), QStringLiteral("Name"), text));
}
