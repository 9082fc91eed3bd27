#include "db/BooksPagesCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUrl>

#include "app/CommonArea.h"
#include "db/SqlExecutor.h"
#include "platform/FileReplacement.h"
#include "platform/Folders.h"
#include "platform/UiService.h"

namespace db {

namespace {

// The record keeps the last books checked (a user works with a few books files at most).
constexpr int kRememberedBooks = 16;
// A record larger than this is no record of ours: it is read as empty (and written anew).
constexpr qint64 kMaxRecordBytes = 64 * 1024;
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

QString RecordPath() { return platform::ProgramFile(QLatin1String(kCheckedBooksFileName)); }
QString FactsPath() { return platform::ProgramFile(QLatin1String(kBooksFactsFileName)); }

// The facts record keeps a few entities' facts for each of a few books files.
constexpr int kRememberedFacts = 64;

QStringList ReadLines(const QString& path) {
    const platform::FileStamp stamp = platform::StatFile(path);
    // Only a plain file of a sensible size is read: a pipe would hang the run, a device or a huge file fill memory.
    if (!stamp.exists || !stamp.isRegular || stamp.size > kMaxRecordBytes) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.read(kMaxRecordBytes)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList ReadRecord() { return ReadLines(RecordPath()); }

// The line of a file that passed, first, before the other files' lines; its own older lines dropped. A record that
// cannot be written costs the next run a check again, nothing more.
void Remember(const QString& path, const QString& line) {
    const QString prefix = QString::fromLatin1(QUrl::toPercentEncoding(path)) + QLatin1Char('\t');
    QStringList lines{line};
    for (const QString& l : ReadRecord())
        if (!l.startsWith(prefix) && lines.size() < kRememberedBooks) lines << l;
    platform::WriteWholeFile(RecordPath(), (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

// The stamps this process has seen pass (a process checks a file once, settled or not).
QSet<QString>& CheckedHere() {
    static QSet<QString> checked;
    return checked;
}

// The facts this process has read or remembered, by their stamp and key.
QHash<QString, QString>& FactsHere() {
    static QHash<QString, QString> facts;
    return facts;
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
    const platform::FileStamp before = platform::StatFile(path);
    const platform::FileStamp wal = platform::StatFile(path + QStringLiteral("-wal"));
    const QString line = StampLine(path, before, wal);
    if (CheckedHere().contains(line) || ReadRecord().contains(line)) return true;

    QStringList findings;
    {
        QSqlQuery q(sql.DBConnection.database());
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("PRAGMA integrity_check"))) {
            const platform::DbFailure failure = sql.DBConnection.dialect().statementFailure(q.lastError());
            // Locked by a writer, or a failure that is no damage: not checked; the run's reads go as usual.
            if (!failure.damaged) return true;
            findings << failure.description;
        } else {
            while (q.next()) findings << q.value(0).toString();
        }
    }
    if (findings == QStringList{QStringLiteral("ok")}) {
        CheckedHere().insert(line);
        // Remembered only for a file that stayed the same while it was checked, and whose times a later change
        // must move (a change within the file system's clock tick could keep them).
        const platform::FileStamp after = platform::StatFile(path);
        if (after == before && platform::StatFile(path + QStringLiteral("-wal")) == wal &&
            platform::StampSettled(before) && (!wal.exists || platform::StampSettled(wal)))
            Remember(path, line);
        return true;
    }
    if (findings.isEmpty()) findings << QStringLiteral("no answer");
    NoteDamagedBooks();
    platform::MessageBoxRequest box;
    box.text = DamagedPagesText(file, findings);
    box.title = GLOBAL.sTitle.isEmpty() ? QStringLiteral("Orbisk") : GLOBAL.sTitle;
    box.icon = platform::MB_ICONHAND;
    platform::ui().messageBox(box);
    return false;
}

void ForgetCheckedBooks() {
    CheckedHere().clear();
    FactsHere().clear();
}

QString SettledBooksStamp() {
    auto& sql = GLOBAL.SQL;
    if (!sql.DBConnection.exists() || !sql.DBConnection.isOpen()) return {};
    if (sql.DBConnection.dialect().backend() != platform::Backend::Access) return {};
    const QString path = QFileInfo(sql.DBConnection.defaultDatabase()).canonicalFilePath();
    if (path.isEmpty()) return {};
    const platform::FileStamp books = platform::StatFile(path);
    const platform::FileStamp wal = platform::StatFile(path + QStringLiteral("-wal"));
    if (!platform::StampSettled(books) || (wal.exists && !platform::StampSettled(wal))) return {};
    return StampLine(path, books, wal);
}

std::optional<QString> RememberedBooksFact(const QString& stamp, const QString& key) {
    if (stamp.isEmpty()) return std::nullopt;
    const QString head = stamp + QLatin1Char('\t') + key + QLatin1Char('\t');
    if (const auto here = FactsHere().constFind(head); here != FactsHere().constEnd()) return *here;
    for (const QString& line : ReadLines(FactsPath()))
        if (line.startsWith(head)) {
            const QString value = line.mid(head.size());
            FactsHere().insert(head, value);
            return value;
        }
    return std::nullopt;
}

void RememberBooksFact(const QString& stamp, const QString& key, const QString& value) {
    if (stamp.isEmpty() || SettledBooksStamp() != stamp) return;  // changed while it was read
    const QString head = stamp + QLatin1Char('\t') + key + QLatin1Char('\t');
    FactsHere().insert(head, value);
    // The facts of the file as it was before (another stamp) are dropped; those of other files kept, a few.
    const QString path = stamp.section(QLatin1Char('\t'), 0, 0) + QLatin1Char('\t');
    QStringList lines{head + value};
    for (const QString& l : ReadLines(FactsPath()))
        if (!l.startsWith(head) && (!l.startsWith(path) || l.startsWith(stamp + QLatin1Char('\t'))) &&
            lines.size() < kRememberedFacts)
            lines << l;
    platform::WriteWholeFile(FactsPath(), (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

}  // namespace db
