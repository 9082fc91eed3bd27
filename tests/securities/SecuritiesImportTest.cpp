// The import of securities from a comma-separated file: headings, adds and changes, the log, and the rights.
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
    EXPECT_TRUE(Log(csv).endsWith(QStringLiteral("12/13/2026 10:00:00 AM No Symbols were imported from file.\r\n\r\n")));
    // Only the first heading wrong: the valid names are listed all the same.
    bool valid = true;
    QString message;
    MapImportColumns({QStringLiteral("Sym"), QStringLiteral("Security")}, QStringLiteral("Symbol"), valid, &message);
    EXPECT_FALSE(valid);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Column: 1 Sym not equal Symbol\r\n\r\nValid column names are:\r\n")))
        << message.toStdString();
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
