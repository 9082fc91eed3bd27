#include "securities/ReferenceFiles.h"

#include <QAtomicInt>
#include <QSet>
#include <cmath>
#include <cstdio>
#include <QFile>
#include <QLocale>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/MessageBoxes.h"
#include "app/RunNotices.h"
#include "app/SystemServices.h"
#include "db/BooksPagesCheck.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "platform/DateValues.h"
#include "platform/ErrorBox.h"
#include "platform/Folders.h"
#include "platform/NumberFormat.h"
#include "platform/ProgramEnd.h"
#include "platform/UiService.h"
#include "securities/SecurityCodes.h"
#include "update/UpdateCheck.h"

namespace securities {

namespace {

const QString kMasterFile = QStringLiteral("master_securities.mdb");
const QString kUserFile = QStringLiteral("user_securities.mdb");
const QString kFirstLayout = QStringLiteral("1.0.1");
const QString kStateLayout = QStringLiteral("1.0.2");
// The securities reference database (master_securities.mdb) as the boxes, the update window and the editor's
// version message name it: by what it holds, the one name a user meets for it everywhere in the program.
const QString kProductName = QStringLiteral("Securities Reference");
const QString kReportsName = QStringLiteral("Strandel");
const QString CRLF = QStringLiteral("\r\n");

bool FileWithData(const QString& path) {
    const QFileInfo fi(path);
    return fi.exists() && fi.isFile() && fi.size() > 0;
}

// The connection string a box names for a reference file (the books' settings use the same form).
QString SecConnectString(const QString& path) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path + QStringLiteral(";Persist Security Info=False;");
}

// A connection of its own to one reference file, closed and removed when it goes out of scope. A failed open asks
// Abort, Retry, Ignore: Retry tries again, Ignore leaves the connection closed and the caller goes on without the
// file, Abort ends the program (as a failed open of the books' own connection does).
class RefConnection {
public:
    RefConnection(const QString& path, bool readOnly) {
        open(path, readOnly);
        // A write opens the user file's Securities table for update: the SQL trace records the connection and the
        // table as every opened table of the books (server-side cursor, pessimistic lock).
        if (open_ && !readOnly && GLOBAL.SQL.bSQLLog) {
            db::WriteSqlLog(0, QStringLiteral("OpenConnection: ") + SecConnectString(path));
            db::WriteSqlLog(kLockPessimistic, QStringLiteral("OpenTable: Securities CursorLocation=") +
                                                  platform::SignedNumberText(kUseServer));
        }
    }

    ~RefConnection() {
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            if (db.isOpen()) db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
    RefConnection(const RefConnection&) = delete;
    RefConnection& operator=(const RefConnection&) = delete;
    bool isOpen() const { return open_; }
    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }

private:
    static constexpr int kLockPessimistic = 2, kUseServer = 2;

    void open(const QString& path, bool readOnly) {
        static QAtomicInt counter;
        name_ = QStringLiteral("orbisk_securities_%1").arg(counter.fetchAndAddRelaxed(1));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        if (readOnly) db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        for (;;) {
            if (db.open()) {
                open_ = true;
                break;
            }
            // As the books' own connection: Retry tries again, Ignore goes on without the file, Abort ends the
            // program.
            const QString text = QStringLiteral("Cannot connect to the database server using connection string: ") + CRLF +
                                 SecConnectString(path) + CRLF + CRLF +
                                 QStringLiteral("Please start SQL server or correct connection string such as database "
                                                "name or folder for database.");
            const platform::BoxAnswer answer = platform::AskAbortRetryIgnore(
                text, platform::StepRunner::Default::Retry, QStringLiteral("Connection Error"), platform::MB_ICONHAND);
            if (answer == platform::BoxAnswer::Retry) continue;
            if (answer == platform::BoxAnswer::Abort) {
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(name_);
                platform::EndProgram(platform::kFailureExitCode);
            }
            break;
        }
    }

    QString name_;
    bool open_ = false;
};

[[noreturn]] void Throw(const QSqlError& e) {
    bool ok = false;
    long n = e.nativeErrorCode().toLong(&ok);
    if (!ok || n == 0) n = 3001;
    throw platform::RuntimeError(n, e.text().trimmed());
}

// The statement of a reference file as the SQL trace records it: the file (its path without ".mdb", in brackets, as
// a statement of the books names a reference file) before the statement, each "?" replaced by its value as a
// literal. Nothing of a reference file is secret: its rows are tickers, names and codes.
QString TraceText(const QSqlDatabase& db, const QString& sql, const QVariantList& binds) {
    QString file = db.databaseName();
    if (file.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive)) file.chop(4);
    QString text;
    qsizetype next = 0;
    for (const QChar ch : sql) {
        if (ch != u'?' || next >= binds.size()) {
            text += ch;
            continue;
        }
        const QVariant& v = binds[next++];
        if (v.isNull()) text += QStringLiteral("NULL");
        else if (v.metaType().id() == QMetaType::QString) text += db::QuoteSqlText(v.toString());
        else text += v.toString();
    }
    return QLatin1Char('[') + file + QStringLiteral("] ") + text;
}

// Runs one statement on a reference file. Every statement goes into the SQL trace as the books' statements do: a
// read with the read-only lock, a write (on the connection opened for update) with the pessimistic lock.
QSqlQuery Run(const QSqlDatabase& db, const QString& sql, const QVariantList& binds = {}) {
    if (GLOBAL.SQL.bSQLLog) {
        const bool readOnly = db.connectOptions().contains(QLatin1String("QSQLITE_OPEN_READONLY"));
        db::WriteSqlLog(readOnly ? platform::adLockReadOnly : platform::adLockPessimistic, TraceText(db, sql, binds));
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) Throw(q.lastError());
    for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
    if (!q.exec()) Throw(q.lastError());
    return q;
}

bool TableExists(const QSqlDatabase& db, const QString& table) {
    return db.tables().contains(table, Qt::CaseInsensitive);
}

bool ColumnExists(const QSqlDatabase& db, const QString& table, const QString& column) {
    return db.record(table).indexOf(column) >= 0;
}

// The box of a reference routine: its context, the signed error number, a line break and the description.
platform::StepRunner Runner(const QString& context) {
    return platform::StepRunner(
        [context](const platform::RuntimeError& e) {
            return context + platform::SignedNumberText(e.number()) + CRLF + e.description();
        },
        platform::StepRunner::Default::Ignore);
}

// The box of a write to the user file: "SQL Update Error", the error, and the record it was for.
platform::StepRunner UpdateRunner(long id) {
    return platform::StepRunner(
        [id](const platform::RuntimeError& e) {
            return QStringLiteral("SQL Update Error") + platform::SignedNumberText(e.number()) + CRLF + e.description() +
                   CRLF + QStringLiteral("for User Security data base for record#:") + platform::SignedNumberText(id);
        },
        platform::StepRunner::Default::Ignore);
}

QString Text(const QSqlRecord& r, const QString& column) {
    const int i = r.indexOf(column);
    return i < 0 ? QString() : r.value(i).toString();
}

double Number(const QSqlRecord& r, const QString& column) {
    const int i = r.indexOf(column);
    if (i < 0 || r.isNull(i)) return 0;
    return platform::NumberOfValue(r.value(i)).value_or(0);
}

// The heading under which a report run's notice names damage in a reference file.
QString FileHeading(const QString& file) { return QStringLiteral("The securities file ") + file; }

// A stored value as a notice quotes it: a number as it reads, a text in quotes (at most 40 characters of it).
QString StoredText(const QVariant& v) {
    if (platform::IsNumberValueType(v)) {
        if (const std::optional<double> n = platform::NumberOfValue(v))
            return QString::number(*n, 'g', QLocale::FloatingPointShortest);
    }
    return QLatin1Char('"') + v.toString().left(40) + QLatin1Char('"');
}

// The weight of a benchmark index (its share of the index, 0 to 1, read as a percent): an empty cell or a missing
// column is 0. A text that is no number, a number below 0, above the whole index or beyond what a figure can hold
// reads as none, as an empty cell does, rather than as "-100.0%" or a percent of 300 digits; `damage` gets the
// notice naming it ("The Sector row "IND" holds ...").
double Weight(const QSqlRecord& r, const QString& column, const QString& row, QStringList& damage) {
    const int i = r.indexOf(column);
    if (i < 0 || r.isNull(i)) return 0;
    const QVariant v = r.value(i);
    if (!platform::IsNumberValueType(v) && v.toString().trimmed().isEmpty()) return 0;
    const std::optional<double> n = platform::NumberOfValue(v);
    if (n && std::isfinite(*n) && *n >= 0 && *n <= 1) return *n * 100.0;
    damage << row + QStringLiteral(" holds %1 in %2, which is no weight of an index (0 to 1): it reads as none.")
                        .arg(StoredText(v), column);
    return 0;
}

QDate DateOf(const QSqlRecord& r, const QString& column) {
    const int i = r.indexOf(column);
    if (i < 0 || r.isNull(i)) return {};
    const QVariant v = r.value(i);
    if (v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime) return v.toDate();
    const QString t = v.toString().trimmed();
    if (t.isEmpty()) return {};
    QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    return d.isValid() ? d : platform::DateFromText(t);
}

struct Lists {
    bool indexesLoaded = false, sectorsLoaded = false, industriesLoaded = false, countriesLoaded = false;
    QList<IndexInfo> indexes;
    QList<WeightedItem> sectors, industries;
    QList<CountryInfo> countries;
};
Lists& L() {
    static Lists lists;
    return lists;
}

MasterDownload& Download() {
    static MasterDownload download;
    return download;
}

// The list counts as loaded only once the master gave at least one index, so that the next use tries again.
void LoadIndexes() {
    Lists& l = L();
    l.indexes.clear();
    l.indexesLoaded = false;
    if (!MasterSecuritiesExists()) return;
    RefConnection c(MasterSecuritiesPath(), true);
    if (!c.isOpen()) return;
    auto run = Runner(QStringLiteral("SQL Indexes Table Error"));
    run.step([&] {
        l.indexes.clear();
        if (!TableExists(c.db(), QStringLiteral("Indexes"))) return;
        QSqlQuery q = Run(c.db(), QStringLiteral("SELECT * FROM Indexes"));
        while (q.next()) {
            const QSqlRecord r = q.record();
            l.indexes.append({Text(r, QStringLiteral("IndexName")), Text(r, QStringLiteral("FieldName")),
                              Text(r, QStringLiteral("Default")).trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0});
        }
        l.indexesLoaded = !l.indexes.isEmpty();
    });
}

// A list of sectors or industries with the weights of every index (field × 100; an empty cell or missing column 0).
// aborted: the read was left by Abort in its error box (the caller's list then stays unloaded, to be read again on
// its next use).
QList<WeightedItem> LoadWeighted(const QString& table, const QString& codeColumn, const QString& nameColumn,
                                 const QString& context, bool* aborted = nullptr) {
    QList<WeightedItem> out;
    if (aborted) *aborted = false;
    if (!MasterSecuritiesExists()) return out;
    const auto& indexes = IndexList();
    RefConnection c(MasterSecuritiesPath(), true);
    if (!c.isOpen()) return out;
    auto run = Runner(context);
    run.step([&] {
        out.clear();
        QSqlQuery q = Run(c.db(), QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, nameColumn));
        while (q.next()) {
            const QSqlRecord r = q.record();
            WeightedItem item{Text(r, codeColumn), Text(r, nameColumn), Text(r, QStringLiteral("SectorCode")), {}, {}, {}};
            const QString row = QStringLiteral("The %1 row \"%2\"").arg(table, item.code.trimmed());
            if (item.name.trimmed().isEmpty())
                item.nameDamage = row + QStringLiteral(" holds %1 in %2, which is no name: the reports show its "
                                                       "holdings and its index weights without one.")
                                            .arg(r.value(nameColumn).isNull() ? QStringLiteral("NULL")
                                                                                  : StoredText(r.value(nameColumn)),
                                                 nameColumn);
            for (const auto& ix : indexes) {
                QStringList damage;
                item.weights.push_back(Weight(r, ix.fieldName, row, damage));
                item.damage << damage.value(0);
            }
            out.append(item);
        }
    });
    if (aborted) *aborted = run.aborted();
    return out;
}

QString Joined(const QStringList& names, const QString& separator) { return names.join(separator); }

template <typename List>
QString CodeOfList(const List& list, const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    for (const auto& e : list)
        if (t.compare(e.name, Qt::CaseInsensitive) == 0 || t.compare(e.code, Qt::CaseInsensitive) == 0) return e.code;
    return {};
}

template <typename List>
QString NameOfList(const List& list, const QString& code) {
    const QString t = code.trimmed();
    if (t.isEmpty()) return kUndefined;
    for (const auto& e : list)
        if (t.compare(e.code, Qt::CaseInsensitive) == 0) return e.name;
    return kUndefined;
}

SecurityRecord ReadRecord(const QSqlRecord& r) {
    SecurityRecord s;
    s.id = static_cast<long>(r.value(QStringLiteral("SecuritiesId")).toLongLong());
    s.ticker = Text(r, QStringLiteral("Ticker"));
    s.name = Text(r, QStringLiteral("Name"));
    s.typeCode = Text(r, QStringLiteral("TypeCode")).trimmed();
    s.sectorCode = Text(r, QStringLiteral("SectorCode")).trimmed();
    s.industryCode = Text(r, QStringLiteral("IndustryCode")).trimmed();
    s.benchmark = Text(r, QStringLiteral("Benchmark")).trimmed();
    s.capitalization = Text(r, QStringLiteral("Capitalization")).trimmed();
    s.countryCode = Text(r, QStringLiteral("CountryCode")).trimmed();
    s.state = Text(r, QStringLiteral("State")).trimmed();
    // An empty rating stays empty here: the editor and the export show and write back what is stored, and the
    // reports that group by rating turn the empty one into "(undefined)" themselves (RatingGrade).
    s.bondRating = Text(r, QStringLiteral("BondRating")).trimmed();
    s.frequency = Text(r, QStringLiteral("Frequency")).trimmed();
    s.couponRate = Number(r, QStringLiteral("CouponRate"));
    s.yieldToMaturity = Number(r, QStringLiteral("YieldtoMaturity"));
    s.maturityDate = DateOf(r, QStringLiteral("MaturityDate"));
    s.firstPayment = DateOf(r, QStringLiteral("FirstPayment"));
    s.sectorName = SectorNameOfCode(s.sectorCode);
    s.industryName = IndustryNameOfCode(s.industryCode);
    s.countryName = CountryNameOfCode(s.countryCode);
    return s;
}

// The columns a new security may start with, and every column the editor writes.
const QStringList kInsertColumns = {QStringLiteral("Ticker"), QStringLiteral("Name"), QStringLiteral("SectorCode"),
                                    QStringLiteral("IndustryCode"), QStringLiteral("Benchmark"),
                                    QStringLiteral("Capitalization")};
const QStringList kTextColumns = {QStringLiteral("Ticker"),       QStringLiteral("Name"),
                                  QStringLiteral("TypeCode"),     QStringLiteral("SectorCode"),
                                  QStringLiteral("IndustryCode"), QStringLiteral("Benchmark"),
                                  QStringLiteral("Capitalization"), QStringLiteral("CountryCode"),
                                  QStringLiteral("State"),        QStringLiteral("BondRating"),
                                  QStringLiteral("Frequency")};
const QStringList kNumberColumns = {QStringLiteral("CouponRate"), QStringLiteral("YieldtoMaturity")};
const QStringList kDateColumns = {QStringLiteral("FirstPayment"), QStringLiteral("MaturityDate")};

QString Canonical(const QStringList& list, const QString& column) {
    for (const auto& c : list)
        if (c.compare(column, Qt::CaseInsensitive) == 0) return c;
    return {};
}

}  // namespace

QString MasterSecuritiesPath() { return platform::ProgramFile(kMasterFile); }
QString UserSecuritiesPath() { return platform::ProgramFile(kUserFile); }
bool MasterSecuritiesExists() { return FileWithData(MasterSecuritiesPath()); }
bool UserSecuritiesExists() { return FileWithData(UserSecuritiesPath()); }

QString MasterSecuritiesVersion() {
    QString version = QStringLiteral("0");
    if (!MasterSecuritiesExists()) return version;
    RefConnection c(MasterSecuritiesPath(), true);
    if (!c.isOpen()) return version;
    auto run = Runner(QStringLiteral("SQL Version Table Error"));
    run.step([&] {
        if (!TableExists(c.db(), QStringLiteral("DBVersion"))) return;
        QSqlQuery q = Run(c.db(), QStringLiteral("SELECT VerNo FROM DBVersion"));
        if (q.next() && !q.value(0).toString().trimmed().isEmpty()) version = q.value(0).toString().trimmed();
    });
    return version;
}

QString UserSecuritiesVersion() {
    QString version = kFirstLayout;
    if (!UserSecuritiesExists()) return version;
    RefConnection c(UserSecuritiesPath(), true);
    if (!c.isOpen()) return version;
    auto run = Runner(QStringLiteral("SQL Version Table Error"));
    run.step([&] {
        if (!TableExists(c.db(), QStringLiteral("DBVersion"))) return;
        QSqlQuery q = Run(c.db(), QStringLiteral("SELECT VerNo FROM DBVersion"));
        if (q.next() && !q.value(0).toString().trimmed().isEmpty()) version = q.value(0).toString().trimmed();
    });
    return version;
}

bool UpgradeUserSecurities(const QString& userVersion, const QString& masterVersion) {
    if (!(CompareVersions(userVersion, kStateLayout) < 0 && CompareVersions(masterVersion, kStateLayout) >= 0)) return true;
    if (!UserSecuritiesExists()) return false;
    RefConnection c(UserSecuritiesPath(), false);
    if (!c.isOpen()) return false;
    bool done = false;
    // The box names the change that failed and its statement.
    QString context, statement;
    auto run = [&](const QSqlDatabase& db, const QString& sql, const QVariantList& binds = {}) {
        statement = sql;
        Run(db, sql, binds);
    };
    for (;;) {
        QSqlDatabase db = c.db();
        try {
            context = QStringLiteral("SQL User Security Add State & First Payment Date Field");
            statement.clear();
            if (!db.transaction()) Throw(db.lastError());
            if (!ColumnExists(db, QStringLiteral("Securities"), QStringLiteral("State"))) {
                run(db, QStringLiteral("ALTER TABLE Securities ADD COLUMN State varchar(2)"));
                run(db, QStringLiteral("UPDATE Securities SET State=NULL"));
            }
            if (!ColumnExists(db, QStringLiteral("Securities"), QStringLiteral("FirstPayment")))
                run(db, QStringLiteral("ALTER TABLE Securities ADD COLUMN FirstPayment date"));
            context = QStringLiteral("SQL User Security Create Table DBVersion");
            if (!TableExists(db, QStringLiteral("DBVersion")))
                run(db, QStringLiteral("CREATE TABLE DBVersion (VerNo varchar(10))"));
            else if (!ColumnExists(db, QStringLiteral("DBVersion"), QStringLiteral("VerNo")))
                run(db, QStringLiteral("ALTER TABLE DBVersion ADD COLUMN VerNo varchar(10)"));
            // The version row last: a file whose change failed keeps its old version and is upgraded next time.
            run(db, QStringLiteral("DELETE FROM DBVersion"));
            run(db, QStringLiteral("INSERT INTO DBVersion(VerNo) VALUES ('%1')").arg(kStateLayout));
            statement.clear();
            if (!db.commit()) Throw(db.lastError());
            done = true;
            break;
        } catch (const platform::RuntimeError& e) {
            db.rollback();
            const QString text = context + platform::SignedNumberText(e.number()) + CRLF + e.description() + CRLF +
                                 QStringLiteral("for User Securities") + CRLF + statement;
            if (platform::AskAbortRetryIgnore(text, platform::StepRunner::Default::Ignore) != platform::BoxAnswer::Retry)
                break;
        }
    }
    return done;
}

namespace {

// SQLite's check of a reference file's pages, as the books' pages are checked: a damaged page that SQLite reads
// without an error (a leaf page that lost its last row) would move a holding to another class without a word. A
// passing check is remembered for the file as it is (its path, size, times and inode), in this process and beside the
// books' own facts, so that a later run on the unchanged file pays only a look at it; a failing one is found again by
// every run. Its findings, or none.
QStringList PagesFindings(const QSqlDatabase& db, const QString& path) {
    static QSet<QString> soundHere;
    const platform::FileStamp stamp = platform::StatFile(path);
    const QString key = QStringLiteral("sound reference file %1 %2 %3 %4 %5")
                            .arg(QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath())))
                            .arg(stamp.size)
                            .arg(stamp.modifiedNs)
                            .arg(stamp.inode)
                            .arg(stamp.changedNs);
    if (soundHere.contains(key)) return {};
    const QString books = platform::StampSettled(stamp) ? db::SettledBooksStamp() : QString();
    if (db::RememberedBooksFact(books, key) == QLatin1String("ok")) {
        soundHere.insert(key);
        return {};
    }
    QStringList findings;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA integrity_check"))) return {q.lastError().text().trimmed()};
    while (q.next())
        if (const QString finding = q.value(0).toString(); finding != QLatin1String("ok")) findings << finding;
    if (!findings.isEmpty()) return findings;
    soundHere.insert(key);
    db::RememberBooksFact(books, key, QStringLiteral("ok"));
    return {};
}

// Why a reference file a report reads cannot be read, or "" when it can (or is not there at all, which the callers
// take as before): another thing than a file in its place (a folder), a file that is no securities database, or one
// whose pages SQLite's check finds damaged. The version check would otherwise answer for a version it never read
// ("older than ..." or no word at all).
QString UnreadableFile(const QString& path) {
    const QFileInfo fi(path);
    if (!fi.exists()) return {};
    if (!fi.isFile()) return QStringLiteral("is no file (a folder or another thing stands in its place).");
    if (fi.size() == 0) return {};
    QString why;
    QStringList findings;
    {
        const QString name = QStringLiteral("orbisk_securities_probe");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (!db.open()) {
                why = db.lastError().text().trimmed();
            } else {
                QSqlQuery q(db);
                if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"))) why = q.lastError().text().trimmed();
                else findings = PagesFindings(db, path);
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    if (!findings.isEmpty()) {
        db::NoteDamagedBooks();
        QString text = QStringLiteral("is damaged: SQLite's check of the file finds \"") + findings.front() +
                       QLatin1Char('"');
        if (findings.size() > 1) text += QStringLiteral(" and %1 more").arg(findings.size() - 1);
        return text + QStringLiteral(". A damaged file can be read without an error and still give wrong figures: no "
                                     "report reads it. Restore the file from a backup, then run the report again.");
    }
    return why.isEmpty() ? QString() : QStringLiteral("cannot be read: ") + why;
}

}  // namespace

bool CheckMasterSecuritiesVersion() {
    for (const auto& [label, path] : {std::pair{kProductName, MasterSecuritiesPath()},
                                      std::pair{QStringLiteral("User Securities"), UserSecuritiesPath()}}) {
        if (const QString why = UnreadableFile(path); !why.isEmpty()) {
            app::StopBox(label + QStringLiteral(" data base:") + CRLF + path + CRLF + why);
            return false;
        }
    }
    const QString m = MasterSecuritiesVersion();
    QString u = UserSecuritiesVersion();
    const int cmp = CompareVersions(m, u);
    if (cmp == 0) return true;
    if (cmp < 0) {
        const QString text = kProductName + QStringLiteral(" data base (") + m + QStringLiteral(") is older than User Securities data base (") +
                             u + QStringLiteral(").") + CRLF + CRLF + QStringLiteral("Retrieve a newer ") + kProductName +
                             QStringLiteral(" data base?");
        if (app::YesNoCancelBox(text) == 1) RetrieveMasterSecurities();
        return false;
    }
    UpgradeUserSecurities(u, m);
    u = UserSecuritiesVersion();
    if (CompareVersions(m, kStateLayout) > 0) {
        const QString text = kProductName + QStringLiteral(" data base (") + m + QStringLiteral(") is designed for a newer version of ") +
                             kReportsName + QStringLiteral(".") + CRLF + QStringLiteral("Currently using version ") +
                             app::AppVersionText() + QStringLiteral(" of ") + kReportsName + QStringLiteral(".") + CRLF + CRLF +
                             QStringLiteral("Run Software Update to download newer version of ") + kReportsName + QStringLiteral("?");
        // The question offers the program's own update, not another reference database.
        if (app::YesNoCancelBox(text) == 1) {
            bool reminder = false;
            update::ShowUpdateInfo(update::ProgramUpdateRequest(), reminder);
        }
    }
    return CompareVersions(m, u) == 0;
}

void SetMasterSecuritiesDownload(MasterDownload download) { Download() = std::move(download); }

bool RetrieveMasterSecurities() {
    if (!Download()) {
        // The software update window for the reference database: it asks the maker's server for a newer version
        // and, when the user takes it, starts the configured installer, which replaces the file.
        update::UpdateRequest request;
        request.ProdCode = QStringLiteral("ms");
        request.ProdVersion = MasterSecuritiesVersion();
        request.ProdMode = ::IsTestMode() ? QStringLiteral("t") : QStringLiteral("x");
        request.OverrideProductName = kProductName;
        request.UpdateVersion = QStringLiteral("10");
        bool reminder = false;
        update::ShowUpdateInfo(request, reminder);
        return false;
    }
    const QString file = Download()();
    if (file.isEmpty()) return false;
    QString error;
    if (!InstallMasterSecurities(file, &error)) {
        app::StopBox(kProductName + QStringLiteral(" data base not installed:") + CRLF + error);
        return false;
    }
    return true;
}

bool OfferMasterSecuritiesDownload() {
    static bool offered = false;
    if (offered || MasterSecuritiesExists()) return false;
    offered = true;
    RetrieveMasterSecurities();
    return true;
}

bool InstallMasterSecurities(const QString& downloadedFile, QString* error) {
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (!FileWithData(downloadedFile)) return fail(downloadedFile + QStringLiteral(" is missing or empty."));
    {
        QFile f(downloadedFile);
        if (!f.open(QIODevice::ReadOnly) || !f.read(16).startsWith("SQLite format 3"))
            return fail(downloadedFile + QStringLiteral(" is no securities data base."));
    }
    {
        RefConnection c(downloadedFile, true);
        if (!c.isOpen()) return fail(downloadedFile + QStringLiteral(" cannot be opened."));
        QSqlDatabase db = c.db();
        if (!TableExists(db, QStringLiteral("Securities")) || !TableExists(db, QStringLiteral("DBVersion")))
            return fail(downloadedFile + QStringLiteral(" is no securities data base."));
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT VerNo FROM DBVersion")) || !q.next() || q.value(0).toString().trimmed().isEmpty())
            return fail(downloadedFile + QStringLiteral(" has no version."));
    }
    const QString target = platform::FileInFolder(platform::ProgramFolder(), kMasterFile);
    const QString staging = target + QStringLiteral(".new");
    QFile::remove(staging);
    if (!QFile::copy(downloadedFile, staging)) return fail(QStringLiteral("Cannot write ") + staging);
    if (std::rename(QFile::encodeName(staging).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(staging);
        return fail(QStringLiteral("Cannot replace ") + target);
    }
    ReloadReferenceLists();
    return true;
}

const QList<IndexInfo>& IndexList() {
    if (!L().indexesLoaded) LoadIndexes();
    return L().indexes;
}

// Sectors in name order, as the editor's drop-down lists them and every look-up scans them.
const QList<WeightedItem>& SectorList() {
    Lists& l = L();
    if (!l.sectorsLoaded) {
        bool aborted = false;
        l.sectors = LoadWeighted(QStringLiteral("Sector"), QStringLiteral("SectorCode"), QStringLiteral("Sector"),
                                 QStringLiteral("SQL Cbo Sector List Error"), &aborted);
        l.sectorsLoaded = !aborted;
    }
    return l.sectors;
}

const QList<WeightedItem>& IndustryList() {
    Lists& l = L();
    if (!l.industriesLoaded) {
        bool aborted = false;
        l.industries = LoadWeighted(QStringLiteral("Industry"), QStringLiteral("IndustryCode"), QStringLiteral("Industry"),
                                    QStringLiteral("SQL Cbo Industry List Error"), &aborted);
        l.industriesLoaded = !aborted;
    }
    return l.industries;
}

const QList<CountryInfo>& CountryList() {
    Lists& l = L();
    if (l.countriesLoaded) return l.countries;
    l.countriesLoaded = true;
    l.countries.clear();
    if (!MasterSecuritiesExists()) return l.countries;
    RefConnection c(MasterSecuritiesPath(), true);
    if (!c.isOpen()) return l.countries;
    auto run = Runner(QStringLiteral("SQL Cbo Country List Error"));
    run.step([&] {
        l.countries.clear();
        QSqlQuery q = Run(c.db(), QStringLiteral("SELECT * FROM Country ORDER BY Country"));
        while (q.next()) {
            const QSqlRecord r = q.record();
            l.countries.append({Text(r, QStringLiteral("CountryCode")), Text(r, QStringLiteral("Country")),
                                Text(r, QStringLiteral("Market")), Text(r, QStringLiteral("Region")),
                                Text(r, QStringLiteral("Subregion"))});
        }
    });
    if (run.aborted()) l.countriesLoaded = false;  // read again on the next use
    return l.countries;
}

void ReloadReferenceLists() { L() = Lists{}; }

QString LoadSectorNames(const QString& separator) {
    L().sectorsLoaded = false;
    QStringList names;
    for (const auto& s : SectorList()) names << s.name;
    return Joined(names, separator);
}

QString LoadIndustryList(const QString& separator) {
    L().indexesLoaded = false;
    L().industriesLoaded = false;
    QStringList names;
    for (const auto& s : IndustryList()) names << s.name;
    return Joined(names, separator);
}

QString LoadCountryList(const QString& separator) {
    L().countriesLoaded = false;
    QStringList names;
    for (const auto& s : CountryList()) names << s.name;
    return Joined(names, separator);
}

QString SectorCodeOf(const QString& text) { return CodeOfList(SectorList(), text); }
QString IndustryCodeOf(const QString& text) { return CodeOfList(IndustryList(), text); }
QString CountryCodeOf(const QString& text) {
    const QString code = CodeOfList(CountryList(), text);
    return code.isEmpty() ? kUndefined : code;
}
namespace {
// As NameOfList, naming in the run's notice a row whose name holds nothing.
QString NameOfWeightedList(const QList<WeightedItem>& list, const QString& code) {
    const QString t = code.trimmed();
    for (const auto& e : list)
        if (!t.isEmpty() && t.compare(e.code, Qt::CaseInsensitive) == 0) {
            NoteWeightDamage({e.nameDamage});
            return e.name;
        }
    return kUndefined;
}
}  // namespace

QString SectorNameOfCode(const QString& code) { return NameOfWeightedList(SectorList(), code); }
QString IndustryNameOfCode(const QString& code) { return NameOfWeightedList(IndustryList(), code); }
QString CountryNameOfCode(const QString& code) { return NameOfList(CountryList(), code); }

void CountryMarketRegion(const QString& countryName, QString& market, QString& region, QString& subRegion) {
    market = region = subRegion = kUndefined;
    if (countryName.trimmed().isEmpty()) return;
    for (const auto& c : CountryList())
        if (c.name.compare(countryName.trimmed(), Qt::CaseInsensitive) == 0) {
            market = MarketName(c.market);
            region = c.region;
            subRegion = c.subregion;
            return;
        }
}

StyleWeights LoadIndexStyleWeights() {
    StyleWeights out;
    if (!MasterSecuritiesExists()) return out;
    QList<IndexInfo> shown;
    for (const auto& ix : IndexList())
        if (ix.shown) shown << ix;
    RefConnection c(MasterSecuritiesPath(), true);
    if (!c.isOpen()) return out;
    auto run = Runner(QStringLiteral("SQL Style Table Error"));
    run.step([&] {
        out = StyleWeights{};
        for (const auto& ix : shown) out.names << ix.name;
        out.weights.assign(shown.size(), {});
        QSqlQuery q = Run(c.db(), QStringLiteral("SELECT * FROM Style"));
        while (q.next()) {
            const QSqlRecord r = q.record();
            const int cap = CapitalizationIndex(CapitalizationName(Text(r, QStringLiteral("Capitalization"))));
            const int style = StyleIndex(StyleName(Text(r, QStringLiteral("Benchmark"))));
            const QString row = QStringLiteral("The Style row \"%1\" \"%2\"")
                                    .arg(Text(r, QStringLiteral("Capitalization")).trimmed(),
                                         Text(r, QStringLiteral("Benchmark")).trimmed());
            // A row with another letter keeps its weights at position 4, outside the nine boxes.
            for (int i = 0; i < shown.size(); ++i)
                out.weights[i][cap][style] = Weight(r, shown[i].fieldName, row, out.damage);
        }
    });
    NoteWeightDamage(out.damage);
    return out;
}

QList<SecurityRecord> ReadUserSecurities(bool* ok) {
    QList<SecurityRecord> out;
    if (ok) *ok = false;
    if (!UserSecuritiesExists()) return out;
    RefConnection c(UserSecuritiesPath(), true);
    if (!c.isOpen()) return out;
    auto run = Runner(QStringLiteral("SQL User Security Range Exist Error"));
    const bool read = run.step([&] {
        out.clear();
        QSqlQuery q = Run(c.db(), QStringLiteral("SELECT * FROM Securities ORDER BY SecuritiesId"));
        while (q.next()) out.append(ReadRecord(q.record()));
    });
    if (ok) *ok = read;
    return out;
}

namespace {

// A rate of a security (CouponRate, YieldtoMaturity: a percent) that no report can hold, a text that is no number or
// a number beyond what a figure can hold (1e300), reads as none, as an empty one does, rather than as a percent of
// 300 digits or 0 without a word; so does one below 0, which the reports would leave out. In a report run the run's
// notice names it under the file's heading.
void CheckRates(const QSqlRecord& r, SecurityRecord& s, const QString& file) {
    for (const QString& column : {QStringLiteral("CouponRate"), QStringLiteral("YieldtoMaturity")}) {
        const int i = r.indexOf(column);
        if (i < 0 || r.isNull(i)) continue;
        const QVariant v = r.value(i);
        if (!platform::IsNumberValueType(v) && v.toString().trimmed().isEmpty()) continue;
        const std::optional<double> n = platform::NumberOfValue(v);
        const bool held = n && std::isfinite(*n) && std::fabs(*n) * 100.0 <= 9007199254740992.0;
        if (held && *n >= 0) continue;
        (column == QLatin1String("CouponRate") ? s.couponRate : s.yieldToMaturity) = 0;
        if (!app::InReportRun()) continue;
        const QString text = n ? QString::number(*n, 'g', QLocale::FloatingPointShortest)
                               : QLatin1Char('"') + v.toString().left(40) + QLatin1Char('"');
        // A rate below 0 the reports never show (they show a rate above 0): it reads as none, named all the same.
        app::AddFileRunNotice(QStringLiteral("The securities file ") + file,
                              QStringLiteral("The security \"%1\" holds %2 in %3, which is %4: it reads as none.")
                                  .arg(s.ticker.trimmed(), text, column,
                                       held ? QStringLiteral("below 0") : QStringLiteral("no percent a report can hold")));
    }
}

// A date of a security (MaturityDate, FirstPayment) that no date can be, a text or a number that is no date or a
// date outside the years a security's payments fall in (1901 to 2999: the projected cash flow places none after
// 12/31/2999, and 1900 and before is the empty date of the suite's files), reads as none, as an empty one does,
// rather than as a bond paying coupons for thousands of years or none at all without a word. In a report run the
// run's notice names it under the file's heading.
void CheckDates(const QSqlRecord& r, SecurityRecord& s, const QString& file) {
    for (const QString& column : {QStringLiteral("MaturityDate"), QStringLiteral("FirstPayment")}) {
        const int i = r.indexOf(column);
        if (i < 0 || r.isNull(i)) continue;
        const QVariant v = r.value(i);
        if (!platform::IsNumberValueType(v) && v.toString().trimmed().isEmpty()) continue;
        QDate& date = column == QLatin1String("MaturityDate") ? s.maturityDate : s.firstPayment;
        const bool isDate = date.isValid();
        if (isDate && date > QDate(1900, 12, 31) && date <= QDate(2999, 12, 31)) continue;
        date = QDate();
        if (!app::InReportRun()) continue;
        app::AddFileRunNotice(FileHeading(file),
                              QStringLiteral("The security \"%1\" holds %2 in %3, which is %4: it reads as none.")
                                  .arg(s.ticker.trimmed(), StoredText(v), column,
                                       isDate ? QStringLiteral("outside the years a security's dates can hold (1901 "
                                                               "to 2999)")
                                              : QStringLiteral("no date")));
    }
}

// A frequency of payments that is none of the codes (a text the editor never writes) reads as none, named.
void CheckFrequency(const QSqlRecord& r, SecurityRecord& s, const QString& file) {
    if (s.frequency.isEmpty() || !FrequencyName(s.frequency).isEmpty()) return;
    const QVariant v = r.value(QStringLiteral("Frequency"));
    s.frequency.clear();
    if (!app::InReportRun()) return;
    app::AddFileRunNotice(FileHeading(file),
                          QStringLiteral("The security \"%1\" holds %2 in Frequency, which is no frequency of "
                                         "payments (%3): it reads as none.")
                              .arg(s.ticker.trimmed(), StoredText(v), FrequencyCodeHelp().trimmed()));
}

}  // namespace

QString SecuritiesFileHeading(const QString& file) { return FileHeading(file); }

void NoteWeightDamage(const QStringList& damage) {
    if (!app::InReportRun()) return;
    for (const QString& text : damage)
        if (!text.isEmpty()) app::AddFileRunNotice(FileHeading(kMasterFile), text);
}

QList<SecurityRecord> ReadSecuritiesForTickers(const QStringList& tickers) {
    QList<SecurityRecord> out;
    if (!MasterSecuritiesExists()) return out;
    QSet<QString> wanted;
    // Symbols compare without regard to case, as everywhere in the securities files ("ibm" is IBM).
    for (const auto& t : tickers) wanted.insert(t.toUpper());
    auto readFile = [&](const QString& path) {
        RefConnection c(path, true);
        if (!c.isOpen()) return;
        auto run = Runner(QStringLiteral("SQL Account Range Exist Error"));
        run.step([&] {
            QSqlQuery q = Run(c.db(), QStringLiteral("SELECT * FROM Securities ORDER BY SecuritiesId"));
            while (q.next()) {
                const QSqlRecord r = q.record();
                if (!wanted.isEmpty() && !wanted.contains(Text(r, QStringLiteral("Ticker")).toUpper())) continue;
                out.append(ReadRecord(r));
                out.back().file = QFileInfo(path).fileName();
                CheckRates(r, out.back(), out.back().file);
                CheckDates(r, out.back(), out.back().file);
                CheckFrequency(r, out.back(), out.back().file);
            }
        });
    };
    if (UserSecuritiesExists()) readFile(UserSecuritiesPath());
    readFile(MasterSecuritiesPath());
    return out;
}

bool SecSQLReadTextField(const QString& ticker, const QString& column, QString& text) {
    text.clear();
    if (!MasterSecuritiesExists()) return false;
    bool found = false;
    QSqlRecord row;
    auto readFile = [&](const QString& path) {
        RefConnection c(path, true);
        if (!c.isOpen()) return;
        auto run = Runner(QStringLiteral("SQL SecSQLReadTextField Error"));
        run.step([&] {
            QSqlQuery q = Run(c.db(),
                              QStringLiteral("SELECT * FROM Securities WHERE Ticker = ? COLLATE NOCASE ORDER BY SecuritiesId"),
                              {ticker});
            if (q.next()) {
                row = q.record();
                found = true;
            }
        });
    };
    if (UserSecuritiesExists()) readFile(UserSecuritiesPath());
    if (!found) readFile(MasterSecuritiesPath());
    if (!found) return false;
    if (!IsSecurityColumn(column)) return false;
    text = Text(row, column);
    return true;
}

bool IsSecurityColumn(const QString& column) {
    return !Canonical(kTextColumns, column).isEmpty() || !Canonical(kNumberColumns, column).isEmpty() ||
           !Canonical(kDateColumns, column).isEmpty();
}

bool UpdateUserSecurityField(long id, const QString& column, const QString& value) {
    QString col;
    QVariant bound;
    QString v = value;
    if (v == kUndefined) v = QStringLiteral(" ");
    if (!(col = Canonical(kTextColumns, column)).isEmpty()) {
        bound = v.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(v);
    } else if (!(col = Canonical(kNumberColumns, column)).isEmpty()) {
        const std::optional<double> d = platform::ParseNumberText(v);
        bound = v.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::Double)) : d ? QVariant(*d) : QVariant(v);
    } else if (!(col = Canonical(kDateColumns, column)).isEmpty()) {
        if (v.trimmed().isEmpty()) {
            bound = QVariant(QMetaType(QMetaType::QString));
        } else {
            const QDate d = platform::DateFromText(v);
            if (!d.isValid()) return true;  // no date: nothing written, no message
            bound = d.toString(Qt::ISODate);
        }
    } else {
        app::PlainBox(QStringLiteral("Invalid SECField:") + column + QStringLiteral(" for Rec#:") +
                     platform::SignedNumberText(id) + CRLF + QStringLiteral("NOT updated text to:") + value);
        return true;
    }
    RefConnection c(UserSecuritiesPath(), false);
    if (!c.isOpen()) return true;
    if ((col == QLatin1String("State") || col == QLatin1String("FirstPayment") || col == QLatin1String("MaturityDate")) &&
        !ColumnExists(c.db(), QStringLiteral("Securities"), col))
        return false;
    auto run = UpdateRunner(id);
    run.step([&] {
        Run(c.db(), QStringLiteral("UPDATE Securities SET %1=? WHERE SecuritiesId = ?").arg(col), {bound, qlonglong(id)});
    });
    return true;
}

long InsertUserSecurity(const QString& column, const QString& value) {
    const QString col = Canonical(kInsertColumns, column);
    if (col.isEmpty()) {
        app::PlainBox(QStringLiteral("Invalid SECField:") + column + QStringLiteral(" for Rec#:") +
                     platform::SignedNumberText(0) + CRLF + QStringLiteral("NOT updated text to:") + value);
        return 0;
    }
    RefConnection c(UserSecuritiesPath(), false);
    if (!c.isOpen()) return 0;
    long id = 0;
    auto run = UpdateRunner(0);
    run.step([&] {
        // An empty value is written as an empty text, not NULL.
        const QVariant bound = value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
        QSqlQuery q = Run(c.db(), QStringLiteral("INSERT INTO Securities (%1) VALUES (?)").arg(col), {bound});
        id = static_cast<long>(q.lastInsertId().toLongLong());
    });
    return id;
}

bool DeleteUserSecurity(long id) {
    RefConnection c(UserSecuritiesPath(), false);
    if (!c.isOpen()) return false;
    auto run = UpdateRunner(id);
    return run.step([&] { Run(c.db(), QStringLiteral("DELETE FROM Securities WHERE SecuritiesId = ?"), {qlonglong(id)}); });
}

}  // namespace securities
