// The import of securities from a comma-separated file: headings, adds and changes, the log, and the rights.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "securities/ReferenceFixture.h"
#include "securities/SecuritiesEditor.h"
#include "securities/SecuritiesImport.h"
#include "support/FixedNow.h"
#include "support/ScriptedUi.h"
#include "users/UserProfiles.h"

using namespace securities;
using fixture::ReferenceFolder;
using fixture::Scalar;

namespace {

QString WriteCsv(const ReferenceFolder& f, const QByteArray& text) {
    const QString path = f.folders.inHome(QStringLiteral("import.csv"));
    TempFolders::write(path, text);
    return path;
}

QString Log(const QString& csv) { return QString::fromUtf8(TempFolders::read(csv + QStringLiteral(".log"))); }

// IBM stored with the sector "TEC" and nothing else.
void StoreIbm() {
    SecuritiesEditor e;
    e.Load();
    const int r = e.AppendRow();
    e.CellChanged(r, kKeySymbol, QString(), QStringLiteral("IBM"));
    e.CellChanged(r, kKeySector, QString(), QStringLiteral("TEC"));
}

}  // namespace

TEST(SecuritiesImport, CsvFieldsMayBeQuoted) {
    const auto rows = ParseCsv(QStringLiteral("a,\"b, c\",\"say \"\"hi\"\"\"\r\n\r\nx,,\ny"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], QStringList({QStringLiteral("a"), QStringLiteral("b, c"), QStringLiteral("say \"hi\"")}));
    EXPECT_EQ(rows[1], QStringList({QStringLiteral("x"), QString(), QString()}));
    EXPECT_EQ(rows[2], QStringList({QStringLiteral("y")}));
}

TEST(SecuritiesImport, AddsNewSymbolsOnceChangesWhatDiffersAndLogs) {
    ReferenceFolder f;
    ScopedFixedNow now("2026-12-13T10:00:00");
    ScopedScriptedUi ui;
    StoreIbm();
    // IBM: the sector given as its code (unchanged), a name and a frequency (changed). NEW1 comes twice, apart.
    const QString csv = WriteCsv(f, "ticker,Security,sector,Frequency,CouponRate\r\n"
                                    "IBM,International Business Machines,TEC,Quarterly,\r\n"
                                    "NEW1,New One,Financials,Q,\r\n"
                                    ",,,,\r\n"
                                    "NEW2,New Two,,,5.25\r\n"
                                    "new1,,,Monthly,\r\n"
                                    "NEW3,\"Third, Inc.\",,,\r\n");
    SecuritiesEditor e;
    e.Load();
    QStringList statuses;
    const ImportSummary s = ImportSecuritiesFile(e, csv, [&](const QString& t) { statuses << t; });
    EXPECT_EQ(s.summary, QStringLiteral("Import added 3 symbols, changed 1 symbols and 0 symbols with errors."));
    EXPECT_EQ(statuses.last(), s.summary);
    EXPECT_EQ(statuses.first(), QStringLiteral("Importing securites... 1 of 6      13% ") + QString(13, QChar(0x2588)));
    EXPECT_TRUE(ui->shown().isEmpty());
    EXPECT_EQ(Log(csv), QStringLiteral("12/13/2026 10:00:00 AM Import for Edit Securities from file:") + csv + QStringLiteral("\r\n") +
                            QStringLiteral("Warning: symbol new1 exists twice in import file. Values could be updated from both!\r\n"
                                           "12/13/2026 10:00:00 AM Import for Edit Securities completed. Import added 3 symbols, "
                                           "changed 1 symbols and 0 symbols with errors.\r\n\r\n"));
    EXPECT_EQ(Scalar(f.user(), QStringLiteral("SELECT COUNT(*) FROM Securities")).toInt(), 4);
    EXPECT_EQ(Scalar(f.user(), QStringLiteral("SELECT Frequency FROM Securities WHERE Ticker='NEW1'")).toString(), QStringLiteral("12"));
    EXPECT_EQ(Scalar(f.user(), QStringLiteral("SELECT Frequency FROM Securities WHERE Ticker='IBM'")).toString(), QStringLiteral("4"));
    EXPECT_EQ(Scalar(f.user(), QStringLiteral("SELECT Name FROM Securities WHERE Ticker='NEW3'")).toString(), QStringLiteral("Third, Inc."));
    EXPECT_DOUBLE_EQ(Scalar(f.user(), QStringLiteral("SELECT CouponRate FROM Securities WHERE Ticker='NEW2'")).toDouble(), 5.25);
    EXPECT_EQ(e.rowCount(), 4);  // the editor was loaded again
}

TEST(SecuritiesImport, InvalidValuesAreLoggedWithTheValidCodesOnce) {
    ReferenceFolder f;
    ScopedFixedNow now("2026-12-13T10:00:00");
    ScopedScriptedUi ui({QStringLiteral("No")});
    const QString csv = WriteCsv(f, "Symbol,Frequency\nAAA1,Weekly\nAAA2,Fortnightly\n");
    SecuritiesEditor e;
    e.Load();
    const ImportSummary s = ImportSecuritiesFile(e, csv);
    EXPECT_EQ(s.summary, QStringLiteral("Import added 2 symbols, changed 0 symbols and 2 symbols with errors."));
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, QStringLiteral("Some symbols had errors during import.\r\nSee list of errors?"));
    const QStringList lines = Log(csv).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[1], QStringLiteral("Invalid Frequency value:Weekly for symbol:AAA1"));
    EXPECT_EQ(lines[2], QStringLiteral("Valid Frequency code:None(N,0), Monthly(M,12), Bi-Monthly(B,6), Quarterly(Q,4), "
                                       "Tri-Annual(T,3), Semi-Annual(S,2), Annual(A,1) "));
    EXPECT_EQ(lines[3], QStringLiteral("Invalid Frequency value:Fortnightly for symbol:AAA2"));
}

// The suite's programs write these files in the Windows code page: bytes that are not UTF-8 are read as code page
// 1252, never turned into replacement marks; UTF-8 is read as UTF-8, its byte-order mark included (the heading
// "Symbol" is still found after it).
TEST(SecuritiesImport, SingleByteFilesAreReadInTheirCodePage) {
    const struct {
        const char* name;
        QByteArray bytes;
        QString security;
    } cases[] = {
        {"Latin-1", "Symbol,Security\r\nMUL1,M\xFCller AG\r\n", QStringLiteral(u"Müller AG")},
        {"code page 1252", "Symbol,Security\r\nMUL1,Caf\xE9 \x80 \x93" "Fund\x94\r\n", QStringLiteral(u"Café € “Fund”")},
        {"UTF-8", "Symbol,Security\r\nMUL1,M\xC3\xBCller AG\r\n", QStringLiteral(u"Müller AG")},
        {"UTF-8 with its mark", "\xEF\xBB\xBFSymbol,Security\r\nMUL1,M\xC3\xBCller \xE2\x82\xAC\r\n", QStringLiteral(u"Müller €")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReferenceFolder f;
        ScopedFixedNow now("2026-12-13T10:00:00");
        ScopedScriptedUi ui;
        const QString csv = WriteCsv(f, c.bytes);
        SecuritiesEditor e;
        e.Load();
        const ImportSummary s = ImportSecuritiesFile(e, csv);
        EXPECT_EQ(s.added, 1);
        EXPECT_EQ(s.errors, 0);
        EXPECT_EQ(Scalar(f.user(), QStringLiteral("SELECT Name FROM Securities WHERE Ticker='MUL1'")).toString(), c.security);
        EXPECT_TRUE(ui->shown().isEmpty());
    }
}

// A value longer than its column of the user file is refused, each with its line in the log, and never stored cut
// or whole: State holds 2 characters, the name 255, the symbol 50 (a symbol too long refuses its row). The other
// fields of the row are imported.
TEST(SecuritiesImport, ValuesLongerThanTheirColumnsAreRefusedLineByLine) {
    ReferenceFolder f;
    ScopedFixedNow now("2026-12-13T10:00:00");
    ScopedScriptedUi ui({QStringLiteral("No")});
    const QByteArray longSymbol(51, 'S');
    const QByteArray longName(256, 'n');
    const QByteArray megabyte(1 << 20, 'x');
    const QString csv = WriteCsv(f, "Symbol,Security,State\r\n"
                                    "ST1,State Too Long,California\r\n"
                                    "ST2,Fine,ca\r\n" +
                                        longSymbol + ",Refused,NY\r\n"
                                        "ST3," + longName + ",NY\r\n"
                                        "ST4,Huge," + megabyte + "\r\n");
    SecuritiesEditor e;
    e.Load();
    const ImportSummary s = ImportSecuritiesFile(e, csv);
    EXPECT_EQ(s.summary, QStringLiteral("Import added 4 symbols, changed 0 symbols and 4 symbols with errors."));
    const QStringList lines = Log(csv).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines.mid(1, 4),
              QStringList({QStringLiteral("State value of 10 characters is longer than 2 characters, not imported for symbol:ST1"),
                           QStringLiteral("Symbol value of 51 characters is longer than 50 characters, not imported for symbol:") +
                               QString(50, QLatin1Char('S')) + QStringLiteral("..."),
                           QStringLiteral("Security value of 256 characters is longer than 255 characters, not imported for symbol:ST3"),
                           QStringLiteral("State value of 1048576 characters is longer than 2 characters, not imported for symbol:ST4")}));
    EXPECT_LT(Log(csv).size(), 2000);
    auto field = [&](const char* column, const char* ticker) {
        return Scalar(f.user(), QStringLiteral("SELECT %1 FROM Securities WHERE Ticker='%2'").arg(QLatin1String(column), QLatin1String(ticker)));
    };
    EXPECT_TRUE(field("State", "ST1").isNull());
    EXPECT_EQ(field("Name", "ST1").toString(), QStringLiteral("State Too Long"));
    EXPECT_EQ(field("State", "ST2").toString(), QStringLiteral("CA"));
    EXPECT_TRUE(field("Name", "ST3").isNull());
    EXPECT_EQ(field("State", "ST3").toString(), QStringLiteral("NY"));
    EXPECT_TRUE(field("State", "ST4").isNull());
    EXPECT_EQ(Scalar(f.user(), QStringLiteral("SELECT COUNT(*) FROM Securities WHERE length(Ticker) > 50")).toInt(), 0);
    EXPECT_EQ(Scalar(f.user(), QStringLiteral("SELECT MAX(length(State)) FROM Securities")).toInt(), 2);
}

TEST(SecuritiesImport, AnUnknownHeadingImportsNothing) {
    ReferenceFolder f;
    ScopedFixedNow now("2026-12-13T10:00:00");
    ScopedScriptedUi ui({QStringLiteral("No")});
    const QString csv = WriteCsv(f, "Sym,Coupon,bond rating\nIBM,5,AAA\n");
    SecuritiesEditor e;
    e.Load();
    ImportSecuritiesFile(e, csv);
    EXPECT_EQ(Scalar(f.user(), QStringLiteral("SELECT COUNT(*) FROM Securities")).toInt(), 0);
    ASSERT_EQ(ui->shown().size(), 1);
    const QString text = ui->shown()[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Column: 1 Sym not equal Symbol\r\nColumn: 2 Coupon is not valid column name.\r\n"
                                               "\r\nValid column names are:\r\nSymbol\r\nSecurity\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Yield to Maturity\r\n\r\nNo Symbols were imported from file:\r\n") + csv +
                              QStringLiteral("\r\n\r\nEdit import securities file?")));
    // The message ends its own line in the log, so a blank line follows it.
    EXPECT_TRUE(Log(csv).endsWith(QStringLiteral("Yield to Maturity\r\n\r\n12/13/2026 10:00:00 AM No Symbols were imported "
                                                 "from file.\r\n\r\n")))
        << Log(csv).toStdString();
    // Only the first heading wrong: the valid names are listed all the same.
    bool valid = true;
    QString message;
    MapImportColumns({QStringLiteral("Sym"), QStringLiteral("Security")}, QStringLiteral("Symbol"), valid, &message);
    EXPECT_FALSE(valid);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Column: 1 Sym not equal Symbol\r\n\r\nValid column names are:\r\n")))
        << message.toStdString();
}

// The box of a row that failed names its cell as the heading check names the same column: the file's columns
// counted from 1, the symbol's being 1, for the column the parsed rows hold at index 0, 2 and 3.
TEST(SecuritiesImport, TheRowErrorBoxCountsColumnsAsTheHeadingCheckDoes) {
    const QList<QStringList> rows = ParseCsv(QStringLiteral("Symbol,Security,Coupon,Sector\nIBM,Intl Business,5,TEC\n"));
    bool valid = true;
    QString message;
    MapImportColumns(rows[0], QStringLiteral("Symbol"), valid, &message);
    ASSERT_TRUE(message.startsWith(QStringLiteral("Column: 3 Coupon is not valid column name.\r\n"))) << message.toStdString();
    const struct {
        int column;
        const char* text;
    } cases[] = {{0, "Row: 1Col: 1For value:IBM"}, {2, "Row: 1Col: 3For value:5"}, {3, "Row: 1Col: 4For value:TEC"}};
    for (const auto& c : cases)
        EXPECT_EQ(ImportRowErrorText(3021, QStringLiteral("No current record."), QStringLiteral("/tmp/import.csv"), 1,
                                     c.column, rows[1][c.column]),
                  QStringLiteral("Error: 3021 No current record.\r\nImporting File\r\n/tmp/import.csv\r\n") +
                      QString::fromLatin1(c.text));
}

TEST(SecuritiesImport, ChangingAStoredSecurityNeedsTheChangeRight) {
    ReferenceFolder f;
    ScopedScriptedUi ui({QStringLiteral("No")});
    StoreIbm();
    users::SetCurrentUser(QStringLiteral("clerk"), 2);
    users::SetFunctionDenied(users::CurrentUserChangeColumn(), kEditSecuritiesFunction, true);
    const QString csv = WriteCsv(f, "Ticker,Security\nIBM,Changed Name\nNEW1,New One\n");
    SecuritiesEditor e;
    e.Load();
    const ImportSummary s = ImportSecuritiesFile(e, csv);
    users::ClearFunctionRights();
    users::SetCurrentUser(QString(), 0);
    EXPECT_EQ(s.summary, QStringLiteral("Import added 1 symbols, changed 0 symbols and 1 symbols with errors."));
    EXPECT_TRUE(Scalar(f.user(), QStringLiteral("SELECT Name FROM Securities WHERE Ticker='IBM'")).isNull());
    EXPECT_EQ(Scalar(f.user(), QStringLiteral("SELECT Name FROM Securities WHERE Ticker='NEW1'")).toString(), QStringLiteral("New One"));
    EXPECT_TRUE(Log(csv).contains(QStringLiteral("Not allowed to change symbol:IBM")));
}

// A text differing only in its capitals is a change and is written; a coded value given by name or by code is not.
// The progress percent rounds half to even (3 of 7 rows: 36.5 shows 36).
TEST(SecuritiesImport, CapitalsAreAChangeAndTheProgressRoundsHalfToEven) {
    ReferenceFolder f;
    ScopedFixedNow now("2026-12-13T10:00:00");
    ScopedScriptedUi ui;
    StoreIbm();
    {
        SecuritiesEditor e;
        e.Load();
        ImportSecuritiesFile(e, WriteCsv(f, "Symbol,Security\nIBM,Intl Business Machines\n"));
    }
    const QString csv = WriteCsv(f, "Symbol,Security,Sector\nIBM,INTL BUSINESS MACHINES,TEC\n,,\n,,\n,,\n,,\n,,\n,,\n");
    SecuritiesEditor e;
    e.Load();
    QStringList statuses;
    const ImportSummary s = ImportSecuritiesFile(e, csv, [&](const QString& t) { statuses << t; });
    EXPECT_EQ(s.summary, QStringLiteral("Import added 0 symbols, changed 1 symbols and 0 symbols with errors."));
    EXPECT_EQ(Scalar(f.user(), QStringLiteral("SELECT Name FROM Securities WHERE Ticker='IBM'")).toString(),
              QStringLiteral("INTL BUSINESS MACHINES"));
    ASSERT_GE(statuses.size(), 3);
    EXPECT_EQ(statuses[2], QStringLiteral("Importing securites... 3 of 7      36% ") + QString(36, QChar(0x2588)));
}

// A rate shows in the editor with its "%": importing the same rate again is no change, another rate is one.
TEST(SecuritiesImport, TheSameRateAgainIsNoChange) {
    ReferenceFolder f;
    ScopedFixedNow now("2026-12-13T10:00:00");
    ScopedScriptedUi ui;
    StoreIbm();
    const auto import = [&](const QByteArray& csv) {
        SecuritiesEditor e;
        e.Load();
        return ImportSecuritiesFile(e, WriteCsv(f, csv)).summary;
    };
    EXPECT_EQ(import("Symbol,CouponRate\nIBM,5.25\n"),
              QStringLiteral("Import added 0 symbols, changed 1 symbols and 0 symbols with errors."));
    EXPECT_EQ(import("Symbol,CouponRate\nIBM,5.25\n"), QStringLiteral("No symbols imported nor changed and with no errors."));
    EXPECT_EQ(import("Symbol,CouponRate\nIBM,5.5\n"),
              QStringLiteral("Import added 0 symbols, changed 1 symbols and 0 symbols with errors."));
    EXPECT_DOUBLE_EQ(Scalar(f.user(), QStringLiteral("SELECT CouponRate FROM Securities WHERE Ticker='IBM'")).toDouble(), 5.5);
}

// A file that cannot be opened asks Abort, Retry or Ignore: Retry tries again, Abort ends the import; Ignore goes
// on with nothing read.
TEST(SecuritiesImport, AnUnreadableFileAsksAndRetries) {
    ReferenceFolder f;
    ScopedScriptedUi ui({QStringLiteral("Retry"), QStringLiteral("Abort")});
    const QString folder = f.folders.inHome(QStringLiteral("import.csv"));
    ASSERT_TRUE(QDir().mkpath(folder));  // a folder by the file's name: it exists but cannot be read as a file
    SecuritiesEditor e;
    e.Load();
    const ImportSummary s = ImportSecuritiesFile(e, folder);
    EXPECT_FALSE(s.imported);
    ASSERT_EQ(ui->shown().size(), 2);
    EXPECT_TRUE(ui->shown()[1].text.startsWith(QStringLiteral("Error Import Securities Data from file:\r\n") + folder +
                                               QStringLiteral("\r\nError:75\r\n")))
        << ui->shown()[1].text.toStdString();
    ScopedScriptedUi ignore({QStringLiteral("Ignore"), QStringLiteral("OK")});
    ImportSecuritiesFile(e, folder);
    ASSERT_EQ(ignore->shown().size(), 2);
    EXPECT_EQ(ignore->shown()[1].text, QStringLiteral("No data to import from file\r\n") + folder);
}
