#include "db/BooksPagesCheck.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <optional>

#include <sys/stat.h>

#include <cerrno>

#include "app/CommonArea.h"
#include "db/SqlExecutor.h"
#include "platform/ErrorBox.h"
#include "platform/FileReplacement.h"
#include "platform/Folders.h"
#include "platform/ProfileStrings.h"
#include "platform/UiService.h"
#include "platform/WaitOnServer.h"

namespace db {

namespace {

// The record keeps the facts of the latest other books files (a user works with a few books files at most).
constexpr int kRememberedBooks = 16;
// SQLite's findings shown in the box.
constexpr int kFindingsShown = 3;

QString StampPart(const platform::FileStamp& s) {
    if (!s.exists) return QStringLiteral("-");
    return QStringLiteral("%1 %2 %3 %4").arg(s.size).arg(s.modifiedNs).arg(s.inode).arg(s.changedNs);
}

// The file as it is: its path (percent-encoded, so that no name breaks the record's lines), its stamp and that of
// its write-ahead file, whose committed pages are part of the books until they are copied back.
QString StampLine(const QString& path, const platform::FileStamp& books, const platform::FileStamp& wal) {
    return QString::fromLatin1(QUrl::toPercentEncoding(path)) + QLatin1Char('\t') + StampPart(books) +
           QLatin1Char('\t') + StampPart(wal);
}

QString FactsPath() { return platform::ProgramFile(QLatin1String(kBooksFactsFileName)); }

// The record is read and written only as a regular file of its own. A symbolic link under its name (even one whose
// target is missing) would take the write through it into the file it names, the books or a settings file; and a
// file that is one of the program's own (the books named so, or linked there by a hard link) would be replaced by the
// write. Such a record is neither read nor written: the runs on it read the books again, and nothing else changes.
// A missing record may be made.
bool RecordOfOurOwn(const QString& path) {
    struct stat record {};
    if (::lstat(QFile::encodeName(path).constData(), &record) != 0) return errno == ENOENT;
    if (!S_ISREG(record.st_mode)) return false;
    const auto& sql = GLOBAL.SQL;
    QStringList theirs = platform::SettingsFilesInUse();
    // The connection settings file, as the connection finds it (a bare name in the program folder).
    const QString settings = sql.sSqlIniPath.isEmpty() ? QStringLiteral("qxsql.ini") : sql.sSqlIniPath;
    theirs << (settings.contains(QLatin1Char('/')) || settings.contains(QLatin1Char('\\'))
                   ? settings
                   : platform::ProgramFile(settings));
    if (sql.DBConnection.exists() && sql.DBConnection.dialect().backend() == platform::Backend::Access) {
        const QString books = sql.DBConnection.defaultDatabase();
        for (const char* tail : {"", "-journal", "-wal", "-shm", ".locks"}) theirs << books + QLatin1String(tail);
    }
    for (const QString& file : theirs) {
        struct stat other {};
        if (!file.isEmpty() && ::stat(QFile::encodeName(file).constData(), &other) == 0 &&
            other.st_dev == record.st_dev && other.st_ino == record.st_ino)
            return false;
    }
    return true;
}

// A facts record larger than this is no record of ours (a record of every member of a few families' books stays far
// below it): it is read as empty (and written anew).
constexpr qint64 kMaxFactsBytes = 16 * 1024 * 1024;

QStringList ReadLines(const QString& path, qint64 maxBytes) {
    const platform::FileStamp stamp = platform::StatFile(path);
    // Only a plain file of a sensible size is read: a pipe would hang the run, a device or a huge file fill memory.
    if (!stamp.exists || !stamp.isRegular || stamp.size > maxBytes) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // What the file holds, within the bound: a read of the bound itself would take a buffer of the bound's size.
    return QString::fromUtf8(file.read(std::min(maxBytes, file.size()))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The tables this process has seen pass, each as the stamp of its file and its name (a process checks a table of a
// file as it is once, settled or not).
QSet<QString>& CheckedHere() {
    static QSet<QString> checked;
    return checked;
}

// A fact's line in the record is "stamp<TAB>key<TAB>value<TAB>seal", the seal a digest of what comes before it, so
// that a line cut short or changed by anything but this program (an editor, a damaged disk) is told from a fact: it
// is no fact, and what it would say is read again from the books.
QString Seal(const QString& head, const QString& value) {
    quint64 hash = 14695981039346656037ULL;  // 64-bit FNV-1a over the UTF-8 bytes
    const auto add = [&hash](const QByteArray& bytes) {
        for (const char c : bytes) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ULL;
        }
    };
    add(head.toUtf8());
    add(value.toUtf8());
    return QStringLiteral("%1").arg(hash, 16, 16, QLatin1Char('0'));
}

QString FactLine(const QString& head, const QString& value) {
    return head + value + QLatin1Char('\t') + Seal(head, value);
}

// The facts this process has read or remembered, by their head (stamp and key): the record is read once a process
// (its lines unsealed until asked for), and what this process remembers is added.
struct Facts {
    QString read;                   // the record read (the program folder's), or empty
    QHash<QString, QString> lines;  // head -> "value<TAB>seal" as the record holds it, not yet checked
    QHash<QString, QString> sound;  // head -> value, sealed or remembered here
};

Facts& FactsHere() {
    static Facts facts;
    return facts;
}

// The head of a fact's line ("stamp<TAB>key<TAB>": the stamp holds two tabs of its own), or empty.
QString HeadOf(const QString& line) {
    qsizetype at = -1;
    for (int tab = 0; tab < 4; ++tab) {
        at = line.indexOf(QLatin1Char('\t'), at + 1);
        if (at < 0) return {};
    }
    return line.left(at + 1);
}

void ReadFacts() {
    Facts& facts = FactsHere();
    const QString path = FactsPath();
    if (facts.read == path) return;
    facts = Facts{};
    facts.read = path;
    if (!RecordOfOurOwn(path)) return;
    for (const QString& line : ReadLines(path, kMaxFactsBytes)) {
        const QString head = HeadOf(line);
        if (!head.isEmpty()) facts.lines.insert(head, line.mid(head.size()));
    }
}

// The program's own writes to tables no report reads (its session row): the file's stamp after such a write, with
// the stamp before it and the keys whose facts the write may have changed. What was remembered of the file before
// the write holds for it after, but for those keys: asked for under the new stamp, it is taken from the old one
// (in this process), and written into the record under the new stamp once that is settled.
struct OwnWrite {
    QString before;
    QSet<QString> keysChanged;
    QString connection;  // the connection it was made through, and SQLite's count of other connections' commits
    qint64 version = 0;  // after it: while both stay, nobody else wrote since
};

QHash<QString, OwnWrite>& OwnWrites() {
    static QHash<QString, OwnWrite> writes;
    return writes;
}

// SQLite's count of the commits other connections made to the file (it does not move for the connection's own).
std::optional<qint64> DataVersion(const QSqlDatabase& db) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("PRAGMA data_version")) || !q.next()) return std::nullopt;
    bool ok = false;
    const qint64 version = q.value(0).toLongLong(&ok);
    return ok ? std::optional<qint64>(version) : std::nullopt;
}

// True when the books as stamped are as a write of the program's own left them, and no other connection has
// committed since (a commit within the file system's clock tick could keep the stamp). A write found overtaken is
// forgotten.
bool OwnWriteHolds(const QString& stamp) {
    const auto write = OwnWrites().constFind(stamp);
    if (write == OwnWrites().constEnd()) return false;
    const auto& sql = GLOBAL.SQL;
    if (sql.DBConnection.exists() && sql.DBConnection.isOpen()) {
        const QSqlDatabase db = sql.DBConnection.database();
        if (db.connectionName() == write->connection && DataVersion(db) == write->version) return true;
    }
    OwnWrites().remove(stamp);
    return false;
}

// The program's SQLite books as they are now, with whether their times are settled, or empty.
QString BooksStampLine(bool& settled) {
    settled = false;
    auto& sql = GLOBAL.SQL;
    if (!sql.DBConnection.exists() || !sql.DBConnection.isOpen()) return {};
    if (sql.DBConnection.dialect().backend() != platform::Backend::Access) return {};
    const QString path = QFileInfo(sql.DBConnection.defaultDatabase()).canonicalFilePath();
    if (path.isEmpty()) return {};
    const platform::FileStamp books = platform::StatFile(path);
    const platform::FileStamp wal = platform::StatFile(path + QStringLiteral("-wal"));
    settled = platform::StampSettled(books) && (!wal.exists || platform::StampSettled(wal));
    return StampLine(path, books, wal);
}

// Books on a MariaDB server are no file with times: what the server tells of their tables stands for the stamp.
// InnoDB sets a table's UPDATE_TIME when a transaction that wrote it commits, to the second the transaction started:
// a table whose time is before the server's present second, with no transaction still open that started in that
// same second (it could commit later with the same time), changes its time with any later commit. The time is kept
// in memory only (none after the server starts, or once the table's definition left the server's cache): a small
// table without one stands by a checksum of its rows instead; a large one makes the books unknown (a first run).
// A table of another engine or kind, a connection inside a transaction or reading uncommitted rows, a server that
// does not let the connection see the open transactions, or one that is not MariaDB: unknown too. The session's own
// table (its heartbeat, every minute) is left out: nothing remembered reads it.
constexpr const char* kServerStampPrefix = "mariadb:";
constexpr const char* kOwnSessionTable = "UserActivity";
// A table without a time is summed (CHECKSUM TABLE, a pass over its rows) only when it is this small.
constexpr qint64 kChecksummedBytes = 1024 * 1024;

QString ReadServerStamp(const QSqlDatabase& db) {
    // In UTC: a local time repeats when the clocks go back.
    const QString inUtc = QStringLiteral("SET STATEMENT time_zone = '+00:00' FOR ");
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(inUtc + QStringLiteral(
                    "SELECT TABLE_NAME, TABLE_TYPE, ENGINE, UNIX_TIMESTAMP(CREATE_TIME), UNIX_TIMESTAMP(UPDATE_TIME), "
                    "DATA_LENGTH, "
                    "UPDATE_TIME < NOW(), @@in_transaction, @@tx_isolation, @@hostname, @@port, @@version, DATABASE() "
                    "FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() ORDER BY TABLE_NAME")))
        return {};
    QString fingerprint;
    QStringList summed;   // tables without a time, each stood for by its checksum
    QSet<QString> times;  // the tables' times
    bool first = true;
    while (q.next()) {
        if (first) {
            first = false;
            if (q.value(7).toInt() != 0 || q.value(8).toString() == QLatin1String("READ-UNCOMMITTED") ||
                !q.value(11).toString().contains(QLatin1String("MariaDB"), Qt::CaseInsensitive))
                return {};
            fingerprint = QStringList{q.value(9).toString(), q.value(10).toString(), q.value(11).toString(),
                                      q.value(12).toString()}
                              .join(QLatin1Char('\n'));
        }
        const QString table = q.value(0).toString();
        if (table.compare(QLatin1String(kOwnSessionTable), Qt::CaseInsensitive) == 0) continue;
        if (q.value(1).toString() != QLatin1String("BASE TABLE") || q.value(2).toString() != QLatin1String("InnoDB"))
            return {};
        const QString created = q.value(3).toString(), updated = q.value(4).toString();
        if (q.value(3).isNull()) return {};
        if (q.value(4).isNull()) {
            if (q.value(5).toLongLong() > kChecksummedBytes) return {};
            summed << table;
        } else {
            if (q.value(6).toInt() != 1) return {};  // written in this second: a later commit could keep the time
            times.insert(updated);
        }
        fingerprint += QLatin1Char('\n') + table + QLatin1Char('\t') + created + QLatin1Char('\t') + updated;
    }
    if (first) return {};  // no tables, or no database
    if (!times.isEmpty()) {
        // A transaction open now that started in the second of a table's time would leave that time as it is when
        // it commits.
        QSqlQuery open(db);
        open.setForwardOnly(true);
        if (!open.exec(inUtc + QStringLiteral("SELECT DISTINCT UNIX_TIMESTAMP(trx_started) FROM information_schema.INNODB_TRX "
                                              "WHERE trx_mysql_thread_id <> CONNECTION_ID()")))
            return {};
        while (open.next())
            if (open.value(0).isNull() || times.contains(open.value(0).toString())) return {};
    }
    if (!summed.isEmpty()) {
        QStringList names;
        for (QString name : summed) names << QLatin1Char('`') + name.replace(QLatin1Char('`'), QStringLiteral("``")) + QLatin1Char('`');
        QSqlQuery sums(db);
        sums.setForwardOnly(true);
        if (!sums.exec(QStringLiteral("CHECKSUM TABLE ") + names.join(QStringLiteral(", ")))) return {};
        int rows = 0;
        while (sums.next()) {
            if (sums.value(1).isNull()) return {};
            fingerprint += QLatin1Char('\n') + sums.value(0).toString() + QLatin1Char('\t') + sums.value(1).toString();
            ++rows;
        }
        if (rows != summed.size()) return {};
    }
    const QString server = QStringLiteral("%1:%2/%3").arg(db.hostName()).arg(db.port()).arg(db.databaseName());
    return QLatin1String(kServerStampPrefix) + QString::fromLatin1(QUrl::toPercentEncoding(server)) +
           QLatin1Char('\t') +
           QString::fromLatin1(QCryptographicHash::hash(fingerprint.toUtf8(), QCryptographicHash::Sha256).toHex()) +
           QStringLiteral("\t-");
}

QString ServerBooksStamp() {
    auto& sql = GLOBAL.SQL;
    if (!sql.DBConnection.exists() || !sql.DBConnection.isOpen()) return {};
    if (sql.DBConnection.dialect().backend() != platform::Backend::MySql) return {};
    // A server that stopped answering in this command, or a connection lost, is not asked: the run's own statements
    // meet it, with their box.
    if (platform::ServerSilent() || ConnectionLost()) return {};
    const QSqlDatabase db = sql.DBConnection.database();
    QString stamp;
    // As the executor's statements: on the thread of the server's work, while the windows are drawn.
    platform::RunWhileScreenDrawn([&] { stamp = ReadServerStamp(db); });
    return stamp;
}

// The schema: the table of the books' tables. Its check also goes over the file's free pages.
constexpr const char* kSchemaTable = "sqlite_master";
// The fact of a table whose pages passed: this key and the table's name, the value "ok".
constexpr const char* kSoundPagesKey = "sound pages of ";

long g_pagesDamaged = 0;
int g_uncheckedReads = 0;  // UncheckedBooksReads scopes alive

// SQLite's check of one table of the books with its indexes (of the schema with the free pages), unless a passing
// check is remembered for the file as it is. A check that finds damage shows its box and is counted; one that cannot
// run (the file locked by a writer, a failure that is no damage) passes without being remembered.
bool TablePagesSound(const QSqlDatabase& db, const QString& file, const QString& path, const QString& table) {
    const platform::FileStamp before = platform::StatFile(path);
    const platform::FileStamp wal = platform::StatFile(path + QStringLiteral("-wal"));
    const QString line = StampLine(path, before, wal);
    const QString here = line + QLatin1Char('\t') + table;
    const QString key = QLatin1String(kSoundPagesKey) + table;
    if (CheckedHere().contains(here)) return true;
    if (RememberedBooksFact(line, key) == QStringLiteral("ok")) {
        CheckedHere().insert(here);
        return true;
    }

    QStringList findings;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        QString name = table;
        name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        if (!q.exec(QStringLiteral("PRAGMA integrity_check(\"%1\")").arg(name))) {
            const platform::DbFailure failure = GLOBAL.SQL.DBConnection.dialect().statementFailure(q.lastError());
            // Locked by a writer, or a failure that is no damage: not checked; the run's reads go as usual.
            if (!failure.damaged) return true;
            findings << failure.description;
        } else {
            while (q.next()) findings << q.value(0).toString();
        }
    }
    if (findings == QStringList{QStringLiteral("ok")}) {
        CheckedHere().insert(here);
        // Remembered only for a file that stayed the same while it was checked, and whose times a later change
        // must move (a change within the file system's clock tick could keep them).
        const platform::FileStamp after = platform::StatFile(path);
        if (after == before && platform::StatFile(path + QStringLiteral("-wal")) == wal &&
            platform::StampSettled(before) && (!wal.exists || platform::StampSettled(wal)))
            RememberBooksFact(line, key, QStringLiteral("ok"));
        return true;
    }
    if (findings.isEmpty()) findings << QStringLiteral("no answer");
    NoteDamagedBooks();
    ++g_pagesDamaged;
    platform::MessageBoxRequest box;
    box.text = DamagedPagesText(file, findings);
    box.title = GLOBAL.sTitle.isEmpty() ? QStringLiteral("Orbisk") : GLOBAL.sTitle;
    box.icon = platform::MB_ICONHAND;
    platform::ui().messageBox(box);
    return false;
}

}  // namespace

QString DamagedPagesText(const QString& file, const QStringList& findings) {
    QStringList shown = findings.mid(0, kFindingsShown);
    QString text = QStringLiteral("The books\r\n%1\r\nare damaged: SQLite's check of the file finds \"%2\"")
                       .arg(file, shown.join(QStringLiteral("\", \"")));
    if (findings.size() > kFindingsShown)
        text += QStringLiteral(" and %1 more").arg(findings.size() - kFindingsShown);
    return text + QStringLiteral(".\r\n\r\nA damaged file can be read without an error and still give wrong figures: "
                                 "no report is run on it. Restore the books from a backup, then run the report "
                                 "again.");
}

bool BooksPagesSound() {
    auto& sql = GLOBAL.SQL;
    if (!sql.DBConnection.exists() || !sql.DBConnection.isOpen()) return true;
    if (sql.DBConnection.dialect().backend() != platform::Backend::Access) return true;
    const QString file = sql.DBConnection.defaultDatabase();
    const QString path = QFileInfo(file).canonicalFilePath();
    if (path.isEmpty()) return true;  // an in-memory database, or a file gone: the reads say so
    return TablePagesSound(sql.DBConnection.database(), file, path, QLatin1String(kSchemaTable));
}

BooksTablesCheck::BooksTablesCheck()
    : outer_(platform::WatchSqliteTablesRead(
          [this](const QSqlDatabase& db, const QStringList& tables) { read(db, tables); })) {}

BooksTablesCheck::~BooksTablesCheck() { platform::WatchSqliteTablesRead(std::move(outer_)); }

void BooksTablesCheck::read(const QSqlDatabase& db, const QStringList& tables) {
    // After a damaged table the run is left: what it still reads while it ends shows nothing.
    if (damaged_ || g_uncheckedReads > 0) return;
    if (db.connectionName() != connection_) {
        // Only the program's own books are checked (a connection opened anew for them keeps what passed).
        connection_ = db.connectionName();
        const auto& sql = GLOBAL.SQL;
        QString file, path;
        if (sql.DBConnection.exists() && sql.DBConnection.isOpen() &&
            sql.DBConnection.database().connectionName() == connection_) {
            file = sql.DBConnection.defaultDatabase();
            path = QFileInfo(file).canonicalFilePath();
        }
        if (path != path_) sound_.clear();
        file_ = file;
        path_ = path;
    }
    if (path_.isEmpty()) return;
    for (const QString& table : tables) {
        if (sound_.contains(table)) continue;
        if (!TablePagesSound(db, file_, path_, table)) {
            damaged_ = true;
            platform::FailureScope::GiveUpRun();  // a run: marked failed and left, as by Abort
            throw platform::RunAborted();          // outside one: the scope's owner ends what it does
        }
        sound_.insert(table);
    }
}

long DamagedPagesFound() { return g_pagesDamaged; }

UncheckedBooksReads::UncheckedBooksReads() { ++g_uncheckedReads; }
UncheckedBooksReads::~UncheckedBooksReads() { --g_uncheckedReads; }

void ForgetCheckedBooks() {
    CheckedHere().clear();
    OwnWrites().clear();
    FactsHere() = Facts{};
}

QString SettledBooksStamp() {
    if (GLOBAL.SQL.DBConnection.exists() && GLOBAL.SQL.DBConnection.isOpen() &&
        GLOBAL.SQL.DBConnection.dialect().backend() == platform::Backend::MySql)
        return ServerBooksStamp();
    bool settled = false;
    const QString line = BooksStampLine(settled);
    // Books just written by the program itself, by nobody else since, are known as they were before that write.
    if (line.isEmpty() || settled || OwnWriteHolds(line)) return line;
    return {};
}

namespace {

// Every fact known of the books of that stamp: sealed in the record or found in this process, and those that a write
// of the program's own carried over from the stamp before it.
QHash<QString, QString> FactsOfStamp(const QString& stamp, int depth = 0) {
    QHash<QString, QString> out;
    ReadFacts();
    const Facts& facts = FactsHere();
    const QString prefix = stamp + QLatin1Char('\t');
    const auto keyOf = [&prefix](const QString& head) { return head.mid(prefix.size()).chopped(1); };
    for (auto it = facts.lines.cbegin(); it != facts.lines.cend(); ++it) {
        if (!it.key().startsWith(prefix)) continue;
        const qsizetype tab = it->lastIndexOf(QLatin1Char('\t'));
        if (tab < 0) continue;
        const QString value = it->left(tab);
        if (it->mid(tab + 1) == Seal(it.key(), value)) out.insert(keyOf(it.key()), value);
    }
    for (auto it = facts.sound.cbegin(); it != facts.sound.cend(); ++it)
        if (it.key().startsWith(prefix)) out.insert(keyOf(it.key()), *it);
    for (const QString& checked : CheckedHere())
        if (checked.startsWith(prefix))
            out.insert(QLatin1String(kSoundPagesKey) + checked.mid(prefix.size()), QStringLiteral("ok"));
    const auto write = OwnWrites().constFind(stamp);
    if (write != OwnWrites().constEnd() && depth < 64) {
        const OwnWrite own = *write;
        const QHash<QString, QString> before = FactsOfStamp(own.before, depth + 1);
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            if (!own.keysChanged.contains(it.key()) && !out.contains(it.key())) out.insert(it.key(), *it);
    }
    return out;
}

// Remembers the values under their keys for the books of that stamp, in one write of the record, when the file still
// is as stamped.
void RememberBooksFacts(const QString& stamp, const QHash<QString, QString>& values) {
    if (stamp.isEmpty() || values.isEmpty() || SettledBooksStamp() != stamp) return;  // changed while it was read
    Facts& facts = FactsHere();
    bool settled = stamp.startsWith(QLatin1String(kServerStampPrefix));  // a server's stamp is settled as read
    if (!settled) BooksStampLine(settled);
    // What is kept: every fact of this file as it is (a few for each member of its books, however many members),
    // and those of the other books files that are still there, the latest kRememberedBooks of them. The facts of
    // this file as it was before (another stamp) are dropped, and so is any line that is no fact of ours.
    const QString path = stamp.section(QLatin1Char('\t'), 0, 0);
    QStringList lines;
    QSet<QString> heads;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString head = stamp + QLatin1Char('\t') + it.key() + QLatin1Char('\t');
        facts.sound.insert(head, *it);
        facts.lines.insert(head, *it + QLatin1Char('\t') + Seal(head, *it));
        lines << FactLine(head, *it);
        heads.insert(head);
    }
    // Books whose times a later change might not move (just written by the program itself) are remembered in this
    // process alone; the record takes them once their times are settled.
    if (!settled) return;
    const QString record = FactsPath();
    if (!RecordOfOurOwn(record)) return;  // kept in this process only
    QStringList otherFiles;
    QHash<QString, bool> present;
    for (const QString& line : ReadLines(record, kMaxFactsBytes)) {
        const QString lineHead = HeadOf(line);
        if (lineHead.isEmpty() || heads.contains(lineHead)) continue;
        const qsizetype tab = line.lastIndexOf(QLatin1Char('\t'));
        if (tab < lineHead.size() || line.mid(tab + 1) != Seal(lineHead, line.mid(lineHead.size(), tab - lineHead.size())))
            continue;
        const QString linePath = lineHead.section(QLatin1Char('\t'), 0, 0);
        if (linePath == path) {
            if (lineHead.startsWith(stamp + QLatin1Char('\t'))) lines << line;
            continue;
        }
        auto known = present.find(linePath);
        if (known == present.end()) {
            const QString file = QUrl::fromPercentEncoding(linePath.toLatin1());
            known = present.insert(linePath, otherFiles.size() < kRememberedBooks &&
                                                 (linePath.startsWith(QLatin1String(kServerStampPrefix)) ||
                                                  platform::StatFile(file).exists));
            if (*known) otherFiles << linePath;
        }
        if (*known) lines << line;
    }
    platform::WriteWholeFile(record, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

// A fact of the books as a write of the program's own left them, carried over from the books before it: once the
// file's times are settled, every such fact is written into the record under the new stamp (for later processes).
std::optional<QString> CarriedFact(const QString& stamp, const QString& key) {
    const auto write = OwnWrites().constFind(stamp);
    if (write == OwnWrites().constEnd() || write->keysChanged.contains(key) || !OwnWriteHolds(stamp))
        return std::nullopt;
    const QHash<QString, QString> known = FactsOfStamp(stamp);
    const auto value = known.constFind(key);
    if (value == known.constEnd()) return std::nullopt;
    const QString found = *value;
    bool settled = false;
    if (BooksStampLine(settled) == stamp && settled) {
        RememberBooksFacts(stamp, known);
        OwnWrites().remove(stamp);
    }
    return found;
}

}  // namespace

std::optional<QString> RememberedBooksFact(const QString& stamp, const QString& key) {
    if (stamp.isEmpty()) return std::nullopt;
    const QString head = stamp + QLatin1Char('\t') + key + QLatin1Char('\t');
    Facts& facts = FactsHere();
    if (const auto here = facts.sound.constFind(head); here != facts.sound.constEnd()) return *here;
    ReadFacts();
    const auto stored = facts.lines.constFind(head);
    if (stored == facts.lines.constEnd()) return CarriedFact(stamp, key);
    const qsizetype tab = stored->lastIndexOf(QLatin1Char('\t'));
    if (tab < 0) return CarriedFact(stamp, key);
    const QString value = stored->left(tab);
    if (stored->mid(tab + 1) != Seal(head, value)) return CarriedFact(stamp, key);  // not as this program wrote it
    facts.sound.insert(head, value);
    return value;
}

void RememberBooksFact(const QString& stamp, const QString& key, const QString& value) {
    RememberBooksFacts(stamp, QHash<QString, QString>{{key, value}});
}

OwnBooksWrite::OwnBooksWrite(const QStringList& tables) {
    bool settled = false;
    if (BooksStampLine(settled).isEmpty()) return;  // no books file of ours
    const QSqlDatabase db = GLOBAL.SQL.DBConnection.database();
    connection_ = db.connectionName();
    // The version first, then the stamp: a commit of another connection between them moves the version.
    version_ = DataVersion(db);
    before_ = BooksStampLine(settled);
    if (!version_ || before_.isEmpty()) {
        before_.clear();
        return;
    }
    keysChanged_ = QStringList{QLatin1String(kSoundPagesKey) + QLatin1String(kSchemaTable)};
    for (const QString& table : tables) keysChanged_ << QLatin1String(kSoundPagesKey) + table;
    // What an earlier write of ours carried to the books as they are now is written into the record while they are
    // settled (a minute after the last beat), for the processes that come later.
    if (settled && OwnWriteHolds(before_)) {
        RememberBooksFacts(before_, FactsOfStamp(before_));
        OwnWrites().remove(before_);
    }
}

OwnBooksWrite::~OwnBooksWrite() {
    if (before_.isEmpty()) return;
    auto& sql = GLOBAL.SQL;
    if (!sql.DBConnection.exists() || !sql.DBConnection.isOpen()) return;
    const QSqlDatabase db = sql.DBConnection.database();
    if (db.connectionName() != connection_) return;  // connected anew: what happened between is not known
    // The stamp first, then the version: a commit of another connection since ours moves the version.
    bool settled = false;
    const QString after = BooksStampLine(settled);
    if (after.isEmpty() || after == before_ || DataVersion(db) != version_) return;
    OwnWrites().insert(after, OwnWrite{before_, QSet<QString>(keysChanged_.cbegin(), keysChanged_.cend()),
                                       connection_, *version_});
}

}  // namespace db
