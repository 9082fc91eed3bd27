// The update check: versions compared part by part, the server's reply read, the reminder's dates, the request
// and notice against a real HTTP(S) server on loopback, and the transfer texts and network error texts.
#include <gtest/gtest.h>

#include <QUrlQuery>

#include "LoopbackServers.h"
#include "platform/NetworkErrorTexts.h"
#include "support/FixedNow.h"
#include "support/TempFolders.h"
#include "update/TransferFormats.h"
#include "update/UpdateCheck.h"
#include "update/UpdateReminder.h"
#include "update/net/UpdateServerConnection.h"

using namespace updatetest;

// The result is seen from the current version: -1 when it is older than the latest, 0 when equal,
// 1 when newer.
TEST(UpdateVersions, CompareThreePartsAsNumbers) {
    // 10.0.1 against 9.10.1 gives 1, where a comparison as text would put "1" before "9". Texts
    // without three parts are not ranked by their numbers: "9.1" counts as older than "9.0.0", yet
    // equal to "8.1". "Error 500" ranks below a real version, and "9.x.1" below "9.0.1".
    const struct { const char* current; const char* latest; int expected; } cases[] = {
        {"9.0.12", "9.1.0", -1},  {"9.0.12", "9.0.12", 0}, {"10.0.1", "9.10.1", 1},  {"9.10.1", "10.0.1", -1},
        {"9.1", "9.0.0", -1},     {"9.1", "8.1", 0},       {"9.0.12", "Error 500", 1}, {"9.x.1", "9.0.1", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(update::CompareVersionTexts(c.current, c.latest), c.expected) << c.current << " " << c.latest;
    // The verdict turns the comparison into what the user sees: red with the focus on Yes for an
    // older version, blue for the same one, dark green for a newer one.
    const update::VersionVerdict older = update::CompareUpdateVersion("9.0.12", "9.1.0");
    EXPECT_EQ(older.text, "You have an older version. Do you want to continue with the software update?");
    EXPECT_EQ(older.colour, platform::RgbColour(255, 0, 0));
    EXPECT_TRUE(older.focusYes);
    EXPECT_EQ(update::CompareUpdateVersion("9.0.12", "9.0.12").colour, platform::RgbColour(0, 0, 255));
    EXPECT_EQ(update::CompareUpdateVersion("10.0.1", "9.10.1").colour, platform::RgbColour(0, 64, 0));
}

// Usable and valid are separate answers. A reply starting with "error:" is unusable and is kept
// whole as information, while "Error" without the colon is read as an ordinary version line. A
// reply of comments alone is usable but has no version, so it is not valid; neither is the one
// with a fourteen-character version.
TEST(UpdateReply, ErrorPrefixCommentsAndLineEnds) {
    // In the third case both comment lines are dropped and the version loses its carriage return.
    // The line feed within the information gains a carriage return even though one already stood
    // there, so "first\r\n" becomes "first\r\r\n".
    const struct { const char* reply; const char* version; const char* info; bool usable; bool valid; } cases[] = {
        {"error: Unable to contact server 7", "", "error: Unable to contact server 7", false, false},
        {"Error\nsorry", "Error", "sorry", true, true},
        {";c\n;d\n9.1.0\r\nfirst\r\nsecond", "9.1.0", "first\r\r\nsecond", true, true},
        {";only comments", "", "", true, false},
        {"1234.5678.9999\nx", "1234.5678.9999", "x", true, false},
    };
    for (const auto& c : cases) {
        const update::UpdateReply r = update::ParseUpdateReply(c.reply);
        EXPECT_EQ(r.latestVersion, c.version) << c.reply;
        EXPECT_EQ(r.information, c.info) << c.reply;
        EXPECT_EQ(r.usable, c.usable) << c.reply;
        EXPECT_EQ(update::IsValidReply(r), c.valid) << c.reply;
    }
    // The name starts with the product code and "90" or "10", followed by "x"; "t" as the third
    // field gives "xt" instead of replacing the "x".
    EXPECT_EQ(update::PackageName({"ob", "9.0.12", "x", "", "90"}), "ob90x.exe");
    EXPECT_EQ(update::PackageName({"ob", "9.0.12", "t", "", "90"}), "ob90xt.exe");
    EXPECT_EQ(update::PackageName({"ms", "1.0.0", "x", "", "10"}), "ms10x.exe");
}

// The program's update request names its version with the revision in three digits, as the update window shows it
// ("1.0.000", not "1.0.0").
TEST(UpdateRequest, TheProgramsVersionHasItsRevisionInThreeDigits) {
    const QString version = update::ProgramUpdateRequest().ProdVersion;
    const QStringList parts = version.split('.');
    // This has to stop the test on a wrong count, because the next check indexes the third part.
    ASSERT_EQ(parts.size(), 3) << version.toStdString();
    EXPECT_EQ(parts[2].size(), 3) << version.toStdString();
}

// The reminder is due on the day the interval is reached, not the day after: 2009-01-15 plus 30
// days is 2009-02-14, and the day before is still too early. An unreadable interval counts as 90
// days, which moves the due day to 2009-04-15. A missing LastUpdate is due at once, so the last
// case also shows that a date written with dashes is read.
TEST(UpdateReminder, MissingOrSampleLastUpdateAndDaysBetween) {
    TempFolders folders;
    const QString ini = folders.inHome("ob090.ini");
    const struct { const char* content; const char* today; bool due; } cases[] = {
        {"", "2026-12-13", true},
        {"[Software Update]\r\nDaysBetween=30\r\n", "2026-12-13", true},
        {"[Software Update]\r\nLastUpdate=2009/01/15\r\nDaysBetween=30\r\n", "2009-02-13", false},
        {"[Software Update]\r\nLastUpdate=2009/01/15\r\nDaysBetween=30\r\n", "2009-02-14", true},
        {"[Software Update]\r\nLastUpdate=2009/01/15\r\nDaysBetween=abc\r\n", "2009-04-14", false},
        {"[Software Update]\r\nLastUpdate=2009/01/15\r\nDaysBetween=abc\r\n", "2009-04-15", true},
        {"[Software Update]\r\nLastUpdate=2026-12-13\r\n", "2026-12-13", false},
    };
    for (const auto& c : cases) {
        // The file is written afresh for each case, so no key is carried over from the one before.
        TempFolders::write(ini, c.content);
        EXPECT_EQ(update::IsUpdateReminderDue(ini, QDate::fromString(c.today, Qt::ISODate)), c.due)
            << c.content << " " << c.today;
    }
    TempFolders::write(ini, "[Software Update]\r\nDaysBetween=abc\r\n");
    EXPECT_EQ(update::ReadDaysBetween(ini), 90);

    // The reminder by a kept date: the window after 90 days while the switch is on, and today's date back.
    int shown = 0;
    // The handler stands in for the update window and counts how often it would open.
    update::SetUpdateWindowHandler([&shown](const update::UpdateRequest& r, bool&) {
        EXPECT_EQ(r.ProdCode, "ob");
        ++shown;
    });
    const QDate kept(2026, 1, 1), today(2026, 4, 1);  // 90 days later
    bool on = true, off = false;
    // This is day 89, so the kept date comes back unchanged. The next call is on day 90 but with
    // the switch off, and the count of 0 covers both.
    EXPECT_EQ(update::UpdateReminder(kept, on, today.addDays(-1)), kept);
    EXPECT_EQ(update::UpdateReminder(kept, off, today), kept);
    EXPECT_EQ(shown, 0);
    // Today's date comes back as the new kept date, so the next interval is counted from here.
    EXPECT_EQ(update::UpdateReminder(kept, on, today), today);
    EXPECT_EQ(shown, 1);
    // The handler holds a reference to the local counter and must not stay installed after the
    // test ends.
    update::SetUpdateWindowHandler({});
}

// Rates go up in steps of 1,000: 2,500,000 gives 2.5, where steps of 1,024 squared would give 2.4.
// Durations leave out parts that are zero, use the singular for 1 and begin with a space unless
// the text is empty; 3725 is 3600 + 2 * 60 + 5.
TEST(TransferTexts, RateDurationAndBytes) {
    EXPECT_EQ(update::FormatTransferRate(1500), "1.5 KB/sec");
    EXPECT_EQ(update::FormatTransferRate(999), "999 Bytes/sec");
    EXPECT_EQ(update::FormatTransferRate(2500000), "2.5 M/sec");
    EXPECT_EQ(update::FormatDuration(3725), " 1 hr, 2 mins, 5 secs");
    EXPECT_EQ(update::FormatDuration(61), " 1 min, 1 sec");
    EXPECT_EQ(update::FormatDuration(5400), " 1 hr, 30 mins");
    EXPECT_EQ(update::FormatDuration(0), "");
    EXPECT_EQ(update::TransferBytesText(1500, 3000), "1,500 of 3,000  bytes (50%)");
    EXPECT_EQ(update::TransferRateText(1500, 3000, 0), "Estimated completion: ");  // no time yet: no division
    // The separator is added only when the folder lacks one, so both spellings give the same path.
    EXPECT_EQ(update::LocalDownloadPath("/tmp/", "qxroi.ini"), "/tmp/qxroi.ini");
    EXPECT_EQ(update::LocalDownloadPath("/tmp", "qxroi.ini"), "/tmp/qxroi.ini");
}

// The Winsock table is keyed by the code less 10000: 60 stands for 10060 and 1001 for 11001, while
// -10000 is what code 0 becomes. A caller that passes the full 10060 gets "Unknown Error".
TEST(NetworkErrorTexts, TablesGapsAndConstantNames) {
    QString name;
    EXPECT_EQ(platform::WsaErrorText(60, &name), "Connection timed out");
    EXPECT_EQ(name, "WSAETIMEDOUT");
    EXPECT_EQ(platform::WsaErrorText(61), "Connection refused");
    EXPECT_EQ(platform::WsaErrorText(1001), "Host not found");
    EXPECT_EQ(platform::WsaErrorText(-10000), "No Error");
    EXPECT_EQ(platform::WsaErrorText(10060, &name), "Unknown Error");
    // The name still held WSAETIMEDOUT from the first call, so an unknown code has to clear it.
    EXPECT_EQ(name, "");
    // 12035 and 12100 are gaps in the table and must not pick up a neighbour's text. For 12037 the
    // text is the constant's own name.
    EXPECT_EQ(platform::InternetErrorText(12035), "Unknown Error");
    EXPECT_EQ(platform::InternetErrorText(12100), "Unknown Error");
    EXPECT_EQ(platform::InternetErrorText(12037), "ERROR_INTERNET_SEC_CERT_DATE_INVALID");
    EXPECT_EQ(platform::InternetErrorText(80), "File Exists");
}

// One connection object is used for all the requests, so a failure or an unsupported method must
// not depend on a fresh object.
TEST(UpdateServerConnection, MethodsLongRepliesAndUnreachableHosts) {
    QString longReply;
    // The padding to four digits makes each line ten characters long, line feed included, and
    // numbered lines would show a lost or repeated piece.
    for (int i = 0; i < 300; ++i) longReply += QStringLiteral("line %1\n").arg(i, 4, 10, QLatin1Char('0'));
    LoopbackServer server("http_server.py", {"--reply", longReply});
    ASSERT_GT(server.port(), 0);
    const QString url = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
    update::UpdateServerConnection http;
    EXPECT_TRUE(http.TestNetwork(url));
    EXPECT_EQ(http.GetData(url, "/web/product/updates2.pl", "a=1", "Post"), longReply);  // 2,700 characters, whole
    EXPECT_EQ(http.GetData(url, "/web/product/updates2.pl", "a=2", "POST"), longReply);
    EXPECT_EQ(http.GetData(url, "/web/product/updates2.pl", "a=3", "get"), longReply);
    // An unsupported method gives an empty text, not an error reply, and sends nothing: the
    // server's log below holds three requests for the four calls.
    EXPECT_EQ(http.GetData(url, "/web/product/updates2.pl", "a=4", "PUT"), "");
    const QList<QJsonObject> requests = server.requests();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0]["method"].toString(), "POST");
    EXPECT_EQ(requests[1]["body"].toString(), "a=2");
    EXPECT_EQ(requests[2]["method"].toString(), "GET");
    // For GET the data travels in the query after the path; for POST it is the body.
    EXPECT_EQ(requests[2]["path"].toString(), "/web/product/updates2.pl?a=3");

    const QString closed = QStringLiteral("http://127.0.0.1:%1").arg(ClosedPort());
    EXPECT_FALSE(http.TestNetwork(closed));
    // The failure comes back as reply text with the "error:" prefix, which ParseUpdateReply marks
    // as unusable, so callers need no separate error path.
    EXPECT_EQ(http.GetData(closed, "/x", "", "POST"), "error: Unable to contact server 7");
    // Plain http goes only to this machine; a host off it must be https.
    EXPECT_EQ(http.GetData("http://update.orbisk.invalid", "/x", "", "POST"), "error: Unable to contact server 1000");
}

// A reply longer than the update check reads (256 KB) is an error reply, never held whole: refused by its announced
// length, or stopped once that much has arrived when the server announces none (1 GB of "x" either way).
TEST(UpdateServerConnection, OversizedRepliesAreErrorReplies) {
    const QString expected = "error: The update server's reply is larger than 256 KB and was not read.";
    // The first round announces the length and the second does not, so each way of refusing the
    // reply is exercised by a server of its own.
    for (const QStringList& extra : {QStringList{}, QStringList{"--no-length"}}) {
        LoopbackServer server("http_server.py", QStringList{"--reply-size", "1073741824"} << extra);
        ASSERT_GT(server.port(), 0);
        const QString url = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
        update::UpdateServerConnection http;
        EXPECT_EQ(http.GetData(url, "/web/product/updates2.pl", "a=1", "POST"), expected) << extra.join(' ').toStdString();
        // The code lets a caller tell an oversized reply from a failed connection without
        // comparing texts.
        EXPECT_EQ(http.lastError(), platform::kHttpReplyTooLarge);
    }
    // Just within the limit: read whole.
    LoopbackServer server("http_server.py", {"--reply-size", QString::number(256 * 1024), "--no-length"});
    update::UpdateServerConnection http;
    EXPECT_EQ(http.GetData(QStringLiteral("http://127.0.0.1:%1").arg(server.port()), "/web/product/updates2.pl", "",
                           "POST"),
              QString(256 * 1024, QLatin1Char('x')));
}

// Two clients call the same server, and only the one given the certificate as its CA file may get
// the reply.
TEST(UpdateServerConnection, HttpsIsVerifiedAndNeverFallsBack) {
    QTemporaryDir certs;
    ASSERT_TRUE(MakeCertificate(certs.path()));
    const QString cert = QDir(certs.path()).filePath("cert.pem");
    LoopbackServer server("http_server.py",
                          {"--reply", ";c\n9.1.0\ninfo", "--cert", cert, "--key", QDir(certs.path()).filePath("key.pem")});
    ASSERT_GT(server.port(), 0);
    const QString url = QStringLiteral("https://127.0.0.1:%1").arg(server.port());
    update::UpdateServerConnection trusting(cert);
    // GetData returns the reply as sent, comment line included; taking it apart is left to
    // ParseUpdateReply.
    EXPECT_EQ(trusting.GetData(url, "/web/product/updates2.pl", "ai=ob", "POST"), ";c\n9.1.0\ninfo");
    update::UpdateServerConnection untrusting;  // the system's store does not know the certificate
    EXPECT_TRUE(untrusting.GetData(url, "/web/product/updates2.pl", "ai=ob", "POST").startsWith("error: Unable to contact server "));
    // The single logged request is the first client's. The second gave up on the certificate
    // before its request was sent, so its data never reached the server.
    EXPECT_EQ(server.requests().size(), 1);
    // A bare host name means https.
    EXPECT_EQ(platform::NormalizedHostUrl("update.example.com"), "https://update.example.com");
}
