// orbisk-books: builds the sample books, large books for benchmarks, program folders and the schema's DDL files.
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

const char* kUsage =
    "usage:\n"
    "  orbisk-books sample <file.mdb> | --mysql host[:port]/db [--user U] [--password P]\n"
    "  orbisk-books large --entities N --transactions M (per entity) [--accounts K] [--lots K] <file.mdb> | --mysql host[:port]/db\n"
    "      --accounts K gives every entity K more accounts (0 to 5000), with their share of the transactions\n"
    "      --lots K gives every entity K security lots (0 to 5000) with prices, purchases, sales and dividends\n"
    "  orbisk-books setup [program-folder] [--windir folder] [--force]\n"
    "      writes the sample books (qx001.mdb), qxsql.ini, the securities files, qxroi.ini and the starting\n"
    "      settings into a program folder that has no qxsql.ini (default: the program folder, ORBISK_HOME)\n"
    "  orbisk-books check <file.mdb> | --mysql host[:port]/db     consistency check of the books\n"
    "  orbisk-books figures <file.mdb>                           worked figures as Markdown\n"
    "  orbisk-books ddl ACCESS|MYSQL|MSSQL [books|master_securities|user_securities]\n"
    "  orbisk-books write-ddl <folder>                           regenerates data/schema/*.sql\n";

struct Args {
    QStringList positional;
    QString mysql, user = QStringLiteral("root"), password, windir;
    int entities = 1;
    qint64 transactions = 1000;
    int accounts = 0;
    int lots = 0;
    bool force = false;
};

Args Parse(const QStringList& list) {
    Args a;
    for (int i = 0; i < list.size(); ++i) {
        const QString& s = list[i];
        auto value = [&]() {
            if (i + 1 >= list.size()) throw BookError(("missing value after " + s).toStdString());
            return list[++i];
        };
        if (s == QLatin1String("--mysql")) a.mysql = value();
        else if (s == QLatin1String("--user")) a.user = value();
        else if (s == QLatin1String("--password")) a.password = value();
        else if (s == QLatin1String("--windir")) a.windir = value();
        else if (s == QLatin1String("--entities")) a.entities = value().toInt();
        else if (s == QLatin1String("--transactions")) a.transactions = value().toLongLong();
        else if (s == QLatin1String("--accounts")) {
            bool ok = false;
            a.accounts = value().toInt(&ok);
            if (!ok || a.accounts < 0 || a.accounts > kMaxExtraAccounts)
                throw BookError(("--accounts takes 0 to " + std::to_string(kMaxExtraAccounts)));
        }
        else if (s == QLatin1String("--lots")) {
            bool ok = false;
            a.lots = value().toInt(&ok);
            if (!ok || a.lots < 0 || a.lots > kMaxLots)
                throw BookError(("--lots takes 0 to " + std::to_string(kMaxLots)));
        }
        else if (s == QLatin1String("--force")) a.force = true;
        else if (s.startsWith(QLatin1String("--"))) throw BookError(("unknown option " + s).toStdString());
        else a.positional << s;
    }
    return a;
}

BookTarget TargetOf(const Args& a, int position) {
    BookTarget t;
    if (!a.mysql.isEmpty()) {
        t = BookTarget::parseMariaDb(a.mysql);
        t.user = a.user;
        t.password = a.password;
    } else {
        if (a.positional.size() <= position) throw BookError("missing the books file");
        t.sqliteFile = QDir::current().absoluteFilePath(a.positional[position]);
    }
    return t;
}

void Print(const QString& s) {
    QTextStream out(stdout);
    out << s;
}

int Run(const QStringList& argv) {
    if (argv.isEmpty()) throw BookError(kUsage);
    const QString cmd = argv[0];
    const Args a = Parse(argv.mid(1));
    const QString conn = QStringLiteral("orbisk_books_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (cmd == QLatin1String("sample") || cmd == QLatin1String("large")) {
        const BookTarget t = TargetOf(a, 0);
        QElapsedTimer timer;
        timer.start();
        qint64 transactions = 0;
        {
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
        const QString windir = !a.windir.isEmpty() ? a.windir
                               : a.positional.isEmpty() ? platform::WindowsFolder() : QString();
        const QStringList written = SetUpProgramFolder(folder, windir, a.force);
        if (written.isEmpty()) std::fprintf(stderr, "%s already has qxsql.ini; nothing written\n", qPrintable(folder));
        for (const auto& f : written) std::fprintf(stderr, "wrote %s\n", qPrintable(f));
        return 0;
    }
    if (cmd == QLatin1String("check") || cmd == QLatin1String("figures")) {
        const BookTarget t = TargetOf(a, 0);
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
                rc = problems.isEmpty() ? 0 : 1;
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(conn);
        return rc;
    }
    if (cmd == QLatin1String("ddl")) {
        if (a.positional.isEmpty()) throw BookError(kUsage);
        Print(db::ddl::ScriptText(a.positional.value(1, QStringLiteral("books")), a.positional[0]));
        return 0;
    }
    if (cmd == QLatin1String("write-ddl")) {
        if (a.positional.isEmpty()) throw BookError(kUsage);
        const QDir dir(a.positional[0]);
        const struct { const char* file; const char* db; const char* type; } files[] = {
            {"sqlite.sql", "books", "ACCESS"}, {"mariadb.sql", "books", "MYSQL"}, {"mssql.sql", "books", "MSSQL"},
            {"master_securities.sql", "master_securities", "ACCESS"},
            {"user_securities.sql", "user_securities", "ACCESS"}};
        for (const auto& f : files) {
            QFile out(dir.filePath(QLatin1String(f.file)));
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw BookError(std::string("cannot write ") + f.file);
            out.write(db::ddl::ScriptText(QLatin1String(f.db), QLatin1String(f.type)).toUtf8());
        }
        return 0;
    }
    throw BookError(kUsage);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        return Run(app.arguments().mid(1));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orbisk-books: %s\n", e.what());
        return 2;
    }
}
