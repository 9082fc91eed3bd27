// orbisk-books: builds the sample books, large books for benchmarks, program folders and the schema's DDL files.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QUuid>
#include <cstdio>

#include "db/SchemaDdl.h"
#include "generator/BookCheck.h"
#include "generator/BookDatabase.h"
#include "generator/LargeBooks.h"
#include "generator/ProgramFolder.h"
#include "generator/SampleBooks.h"
#include "platform/Folders.h"

using namespace books;

namespace {

// HelpText prints this through DescribeOptions. The exit codes listed at its end come from two
// places: Run returns 0 or 1, and main turns an exception into 2.
const char* const kDescription =
    "Builds the sample books, large books for benchmarks, program folders and the schema's DDL files.\n"
    "\n"
    "Commands:\n"
    "  sample <file.mdb> | --mysql host[:port]/db [--user U] [--password P]\n"
    "      the sample books, in an SQLite file (keeping the .mdb name) or in a MariaDB database\n"
    "  large --entities N --transactions M [--accounts K] [--lots K] <file.mdb> | --mysql host[:port]/db\n"
    "      generated books for benchmarks: N entities of M transactions each\n"
    "  setup [program-folder] [--windir folder] [--force]\n"
    "      writes the sample books (qx001.mdb), qxsql.ini, the securities files, qxroi.ini and the starting\n"
    "      settings into a program folder that has no qxsql.ini (default: the program folder, ORBISK_HOME);\n"
    "      without a program folder QXWIN.INI goes into the Windows folder (ORBISK_WINDIR) when it has none\n"
    "  check <file.mdb> | --mysql host[:port]/db     consistency check of the books (exit code 1: problems)\n"
    "  figures <file.mdb>                           worked figures as Markdown\n"
    "  ddl ACCESS|MYSQL|MSSQL [books|master_securities|user_securities]\n"
    "  write-ddl <folder>                           regenerates data/schema/*.sql\n"
    "\n"
    "Exit codes: 0 done, 1 the check found problems, 2 bad arguments or a failure.";

// Parse rejects a command that is missing from this list before Run sees it. A new command
// therefore needs an entry here and a branch in Run.
const QStringList kCommands = {QStringLiteral("sample"), QStringLiteral("large"),   QStringLiteral("setup"),
                               QStringLiteral("check"),  QStringLiteral("figures"), QStringLiteral("ddl"),
                               QStringLiteral("write-ddl")};

// What Parse hands to Run. The initial values double as the defaults for options that are not
// given, and they stay untouched when help is set.
struct Args {
    QString command;
    // The arguments after the command, which Parse has already taken out: "ddl MYSQL books" leaves
    // MYSQL at 0 and books at 1.
    QStringList positional;
    QString mysql, user = QStringLiteral("root"), password, windir;
    int entities = 1;
    qint64 transactions = 1000;
    int accounts = 0;
    int lots = 0;
    bool force = false;
    bool help = false;
};

// Shared by Parse and HelpText, so the help lists exactly the options that are accepted. All
// options are registered for all commands; a command ignores those it does not read.
void DescribeOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(QString::fromLatin1(kDescription));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("One of the commands above."),
                                 QStringLiteral("<command> [arguments]"));
    // An empty `value` marks a plain switch such as --force; any other text makes the option take
    // a value and names that value in the help.
    const struct {
        const char* name;
        const char* value;
        const char* meaning;
    } options[] = {
        {"mysql", "host[:port]/db", "The books in a MariaDB database instead of an SQLite file."},
        {"user", "U", "MariaDB user (default: root)."},
        {"password", "P", "MariaDB password."},
        {"windir", "folder", "setup: the Windows folder that gets QXWIN.INI."},
        {"force", "", "setup: rebuild a program folder that has qxsql.ini (an existing QXWIN.INI stays)."},
        {"entities", "N", "large: the number of entities (default 1)."},
        {"transactions", "M", "large: the transactions per entity (default 1000)."},
        {"accounts", "K", "large: K more accounts for every entity (0 to 5000), with their share of the transactions."},
        {"lots", "K", "large: K security lots for every entity (0 to 5000) with prices, purchases, sales and dividends."},
    };
    for (const auto& o : options)
        parser.addOption(*o.value ? QCommandLineOption(QString::fromLatin1(o.name), QString::fromLatin1(o.meaning),
                                                       QString::fromLatin1(o.value))
                                  : QCommandLineOption(QString::fromLatin1(o.name), QString::fromLatin1(o.meaning)));
}

// Needs the QCoreApplication that main creates, because Qt takes the program name for its usage
// line from it.
QString HelpText() {
    QCommandLineParser parser;
    DescribeOptions(parser);
    QString text = parser.helpText();
    // Drops Qt's own usage line together with its line break, so that the one below replaces it.
    // Without a line break indexOf gives -1, the count becomes 0 and nothing is removed.
    text.remove(0, text.indexOf(QLatin1Char('\n')) + 1);
    return QStringLiteral("Usage: orbisk-books [options] <command> [arguments]\n") + text;
}

// A whole number from `low` to `high`, else a BookError naming the option.
qint64 NumberOption(const QCommandLineParser& parser, const char* name, qint64 low, qint64 high) {
    const QString text = parser.value(QString::fromLatin1(name));
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    // Empty text, "1e6" and numbers too big for 64 bits all leave ok false. "--entities 0" parses
    // but is below 1, so the message reads "--entities 0: give a whole number from 1 to 32000".
    if (!ok || n < low || n > high)
        throw BookError(QStringLiteral("--%1 %2: give a whole number from %3 to %4")
                            .arg(QLatin1String(name), text, QString::number(low), QString::number(high))
                            .toStdString());
    return n;
}

Args Parse(const QStringList& arguments) {
    QCommandLineParser parser;
    DescribeOptions(parser);
    // Qt skips the first entry as the program name, and main has cut the real one off, so a fixed
    // name goes in front. parse() reports errors by returning false, where process() would end the
    // program itself.
    if (!parser.parse(QStringList{QStringLiteral("orbisk-books")} + arguments)) {
        QString text = parser.errorText();
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
        throw BookError(text.toStdString());
    }
    Args a;
    // Comes before the command checks so that --help works without a command.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        a.help = true;
        return a;
    }
    a.positional = parser.positionalArguments();
    if (a.positional.isEmpty())
        throw BookError("give a command: " + kCommands.join(QStringLiteral(", ")).toStdString());
    a.command = a.positional.takeFirst();
    if (!kCommands.contains(a.command)) throw BookError(("unknown command " + a.command).toStdString());
    a.mysql = parser.value(QStringLiteral("mysql"));
    // Read only when given, since an unset option yields an empty string that would overwrite the
    // default "root".
    if (parser.isSet(QStringLiteral("user"))) a.user = parser.value(QStringLiteral("user"));
    a.password = parser.value(QStringLiteral("password"));
    a.windir = parser.value(QStringLiteral("windir"));
    a.force = parser.isSet(QStringLiteral("force"));
    // The isSet tests keep the defaults in Args; without them NumberOption would get empty text
    // and throw. The upper limit of 32000 makes the cast to int lossless.
    if (parser.isSet(QStringLiteral("entities"))) a.entities = int(NumberOption(parser, "entities", 1, 32000));
    if (parser.isSet(QStringLiteral("transactions")))
        a.transactions = NumberOption(parser, "transactions", 0, 1000000000);
    if (parser.isSet(QStringLiteral("accounts"))) a.accounts = int(NumberOption(parser, "accounts", 0, kMaxExtraAccounts));
    if (parser.isSet(QStringLiteral("lots"))) a.lots = int(NumberOption(parser, "lots", 0, kMaxLots));
    return a;
}

// Turns the arguments into the database to work on. With --mysql any file argument is ignored;
// otherwise the file at `position`, counted after the command, is required.
BookTarget TargetOf(const Args& a, int position) {
    BookTarget t;
    if (!a.mysql.isEmpty()) {
        t = BookTarget::parseMariaDb(a.mysql);
        t.user = a.user;
        t.password = a.password;
    } else {
        if (a.positional.size() <= position) throw BookError("missing the books file");
        // A relative name is resolved against the current directory; an absolute one stays as it
        // is.
        t.sqliteFile = QDir::current().absoluteFilePath(a.positional[position]);
    }
    return t;
}

// For results on stdout, which can be redirected to a file; progress and errors go to stderr
// instead. The stream flushes when it is destroyed on return.
void Print(const QString& s) {
    QTextStream out(stdout);
    out << s;
}

// Carries out one command and returns the exit code. Failures leave as exceptions, which main
// reports.
int Run(const QStringList& argv) {
    const Args a = Parse(argv);
    if (a.help) {
        Print(HelpText());
        return 0;
    }
    const QString& cmd = a.command;
    // Qt keeps connections in a registry by name; the UUID keeps this name from clashing with
    // another connection.
    const QString conn = QStringLiteral("orbisk_books_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (cmd == QLatin1String("sample") || cmd == QLatin1String("large")) {
        const BookTarget t = TargetOf(a, 0);
        QElapsedTimer timer;
        timer.start();
        // Stays 0 for the sample books, which leaves the count out of the closing message.
        qint64 transactions = 0;
        {
            // The inner block destroys this handle before removeDatabase runs. Qt warns that the
            // connection is still in use if a QSqlDatabase copy is alive at that point.
            QSqlDatabase db = CreateFreshDatabase(t, conn);
            BeginFastWrites(db);
            if (cmd == QLatin1String("sample")) {
                WriteSampleBooks(db);
            } else {
                LargeBooksOptions o;
                o.entities = a.entities;
                o.transactionsPerEntity = a.transactions;
                o.extraAccounts = a.accounts;
                o.lots = a.lots;
                transactions = WriteLargeBooks(db, o);
            }
            // Pairs with BeginFastWrites and must run while the connection is open, so it comes
            // before close.
            EndFastWrites(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(conn);
        std::fprintf(stderr, "%s books written to %s", qPrintable(cmd),
                     qPrintable(t.isMariaDb() ? t.host + QStringLiteral("/") + t.database : t.sqliteFile));
        if (transactions) std::fprintf(stderr, ": %lld transactions", static_cast<long long>(transactions));
        std::fprintf(stderr, " in %.2f s\n", double(timer.elapsed()) / 1000.0);
        return 0;
    }
    if (cmd == QLatin1String("setup")) {
        const QString folder = a.positional.isEmpty() ? platform::ProgramFolder() : a.positional[0];
        // --windir wins. Without it the platform's Windows folder is used only when no program
        // folder was named, so "setup books" passes an empty string.
        const QString windir = !a.windir.isEmpty() ? a.windir
                               : a.positional.isEmpty() ? platform::WindowsFolder() : QString();
        const QStringList written = SetUpProgramFolder(folder, windir, a.force);
        // An empty list means the folder was already set up, which counts as success.
        if (written.isEmpty()) std::fprintf(stderr, "%s already has qxsql.ini; nothing written\n", qPrintable(folder));
        for (const auto& f : written) std::fprintf(stderr, "wrote %s\n", qPrintable(f));
        return 0;
    }
    if (cmd == QLatin1String("check") || cmd == QLatin1String("figures")) {
        const BookTarget t = TargetOf(a, 0);
        // SQLite creates a missing file when it opens one, so a mistyped name would otherwise be
        // checked as an empty database.
        if (!t.isMariaDb() && !QFile::exists(t.sqliteFile)) throw BookError(("no such file " + t.sqliteFile).toStdString());
        int rc = 0;
        {
            QSqlDatabase db = OpenDatabase(t, conn);
            if (cmd == QLatin1String("figures")) {
                Print(FiguresMarkdown(db));
            } else {
                const QStringList problems = CheckBooks(db);
                for (const auto& p : problems) Print(p + u'\n');
                if (problems.isEmpty()) Print(QStringLiteral("the books are consistent\n"));
                // 1 is kept for problems in the books, so a script can tell them from a failure to
                // run the check, which gives 2.
                rc = problems.isEmpty() ? 0 : 1;
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(conn);
        return rc;
    }
    if (cmd == QLatin1String("ddl")) {
        if (a.positional.isEmpty()) throw BookError("ddl: give the database type, ACCESS, MYSQL or MSSQL");
        // ScriptText takes the schema first and the database type second, the reverse of the
        // command line: "ddl MSSQL" calls it with "books" and "MSSQL".
        Print(db::ddl::ScriptText(a.positional.value(1, QStringLiteral("books")), a.positional[0]));
        return 0;
    }
    if (cmd == QLatin1String("write-ddl")) {
        if (a.positional.isEmpty()) throw BookError("write-ddl: give the folder");
        const QDir dir(a.positional[0]);
        // The script for SQLite is the ACCESS one, and the two securities schemas are written in
        // that type only.
        const struct { const char* file; const char* db; const char* type; } files[] = {
            {"sqlite.sql", "books", "ACCESS"}, {"mariadb.sql", "books", "MYSQL"}, {"mssql.sql", "books", "MSSQL"},
            {"master_securities.sql", "master_securities", "ACCESS"},
            {"user_securities.sql", "user_securities", "ACCESS"}};
        for (const auto& f : files) {
            QFile out(dir.filePath(QLatin1String(f.file)));
            // QFile does not create folders, so the folder must exist. A failure stops the loop
            // and leaves the files before it written. Without the Text flag line ends are written
            // unchanged on every platform.
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw BookError(std::string("cannot write ") + f.file);
            out.write(db::ddl::ScriptText(QLatin1String(f.db), QLatin1String(f.type)).toUtf8());
        }
        return 0;
    }
    // Reached only when a name in kCommands has no branch above.
    throw BookError(("unknown command " + cmd).toStdString());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        // Run works inside the lifetime of app, which Qt needs for loading its SQL driver plugins.
        return Run(app.arguments().mid(1));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orbisk-books: %s\n", e.what());
        return 2;
    }
}
