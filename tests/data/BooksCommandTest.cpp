// The orbisk-books command: --help lists its commands and options, a bad command line ends with exit code 2 and
// one line naming what was wrong.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

namespace {

// Starts the command-line program as a child process and holds its exit code, standard output and
// standard error against fixed text. Each test passes an argument list to RunBooks and reads the
// Result it hands back. The exit code begins at -1, which matches neither the 0 nor the 2 the
// tests expect, so a run without a normal end fails them.
struct Result {
    int exitCode = -1;
    QString out, err;
};

// The folder is declared before the process, so it is deleted after the process object is gone. A
// program that fails to start, or runs past 60 seconds, gives the default Result: -1 and two empty
// texts.
Result RunBooks(const QStringList& arguments) {
    QTemporaryDir dir;
    QProcess books;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORBISK_HOME"), dir.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("ORBISK_WINDIR"), dir.filePath(QStringLiteral("windows")));
    books.setProcessEnvironment(env);
    books.setWorkingDirectory(dir.path());
    books.start(QStringLiteral(ORBISK_BOOKS), arguments);
    if (!books.waitForFinished(60000)) return {};
    // After a crash the exit code of QProcess means nothing, so -1 takes its place.
    return {books.exitStatus() == QProcess::NormalExit ? books.exitCode() : -1,
            QString::fromUtf8(books.readAllStandardOutput()), QString::fromUtf8(books.readAllStandardError())};
}

}  // namespace

TEST(BooksCommand, HelpListsTheCommandsAndOptions) {
    const Result r = RunBooks({QStringLiteral("--help")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Usage: orbisk-books [options] <command> [arguments]\n")))
        << r.out.toStdString();
    // Only presence is tested, not order. The two leading spaces of the command entries are part
    // of the match.
    for (const char* text : {"--mysql <host[:port]/db>", "--user <U>", "--password <P>", "--windir <folder>",
                             "--force", "--entities <N>", "--transactions <M>", "--accounts <K>", "--help",
                             "  sample <file.mdb>", "  large --entities N", "  setup [program-folder]",
                             "  check <file.mdb>", "  figures <file.mdb>", "  ddl ACCESS|MYSQL|MSSQL",
                             "  write-ddl <folder>", "Exit codes: 0 done"})
        EXPECT_TRUE(r.out.contains(QLatin1String(text))) << text;
}

TEST(BooksCommand, BadCommandLinesEndWithExitCodeTwoAndOneLine) {
    struct Case {
        QStringList arguments;
        const char* line;
    };
    // The numbers sit just outside their ranges: 0 below a minimum of 1, 5001 above a maximum of
    // 5000.
    const Case cases[] = {
        {{}, "orbisk-books: give a command: sample, large, setup, check, figures, ddl, write-ddl\n"},
        {{"build"}, "orbisk-books: unknown command build\n"},
        {{"setup", "--colour", "red"}, "orbisk-books: Unknown option 'colour'\n"},
        {{"setup", "--windir"}, "orbisk-books: Missing value after '--windir'\n"},
        {{"large", "--entities", "0", "big.mdb"}, "orbisk-books: --entities 0: give a whole number from 1 to 32000\n"},
        {{"large", "--transactions", "many", "big.mdb"},
         "orbisk-books: --transactions many: give a whole number from 0 to 1000000000\n"},
        {{"large", "--accounts", "5001", "big.mdb"}, "orbisk-books: --accounts 5001: give a whole number from 0 to 5000\n"},
        {{"sample"}, "orbisk-books: missing the books file\n"},
        {{"ddl"}, "orbisk-books: ddl: give the database type, ACCESS, MYSQL or MSSQL\n"},
    };
    for (const Case& c : cases) {
        const Result r = RunBooks(c.arguments);
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(r.exitCode, 2);
        // The whole text is compared, line end included, so a second line on standard error fails
        // too.
        EXPECT_EQ(r.err.toStdString(), c.line);
        EXPECT_EQ(r.out, QString());
    }
}
