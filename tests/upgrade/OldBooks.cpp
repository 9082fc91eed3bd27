/*
 * Builds a small set of books at an older schema version and gives tests their own SQL access to
 * it. The constructor swaps in a scripted UI, writes the settings file and registers a Qt
 * connection; build() then derives the old tables by taking columns, types and keys away from the
 * schema catalog, and fills them with fixed rows. A failure on that path returns early with its
 * message in error_, and ok_ turns true only at the end of build(). exec(), value() and rows() use
 * the test's connection, while trace() reads the log file that the settings name.
 */
#include "OldBooks.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "app/CommonArea.h"
#include "db/SchemaCatalog.h"
#include "db/SchemaDdl.h"

namespace upgradetest {
namespace {

// Numbers the connections, since Qt keeps them in one table by name and adding a name twice would
// replace the first.
int counter = 0;

db::SchemaColumn text(const QString& name, int length) {
    db::SchemaColumn c;
    c.name = name;
    c.kind = db::ColumnKind::Text;
    c.length = length;
    return c;
}
db::SchemaColumn whole(const QString& name) {
    db::SchemaColumn c;
    c.name = name;
    c.kind = db::ColumnKind::Long;
    return c;
}

// Rebuilds the list without the matching names, so the remaining columns keep their order.
void dropColumns(db::SchemaTable& t, const std::function<bool(const QString&)>& drop) {
    QList<db::SchemaColumn> kept;
    for (const auto& c : t.columns)
        if (!drop(c.name)) kept << c;
    t.columns = kept;
}

// Replaces the whole definition, name included, so the new column must carry the name again.
// Whatever it leaves unset falls back to the SchemaColumn defaults, and an unmatched name changes
// nothing.
void retype(db::SchemaTable& t, const QString& column, const db::SchemaColumn& as) {
    for (auto& c : t.columns)
        if (c.name == column) c = as;
}

// True for a base name followed directly by a digit. Cost12 leaves 12 and matches; Cost_Basis
// leaves _Basis, which toInt() turns into 0, so only the digit test rejects it. The emptiness test
// has to come before the [0] access, as plain Cost leaves nothing to index.
bool isTwelveMonthColumn(const QString& name) {
    for (const char* base : {"Cost", "Tax", "Qty", "Price", "Eval_Date"})
        if (name.startsWith(QLatin1String(base)) && name.mid(static_cast<int>(strlen(base))).toInt() >= 0 &&
            !name.mid(static_cast<int>(strlen(base))).isEmpty() && name.mid(static_cast<int>(strlen(base)))[0].isDigit())
            return true;
    return false;
}

}  // namespace

OldBooks::OldBooks(platform::Backend backend, Layout layout) : backend_(backend) {
    auto ui = std::make_unique<platform::ScriptedUiService>(QStringList{});
    // Kept before the move, because platform::setUi takes ownership; the pointer is good until the
    // destructor puts the previous UI back.
    ui_ = ui.get();
    previousUi_ = platform::setUi(std::move(ui));
    connectionName_ = QStringLiteral("oldbooks-%1").arg(++counter);
    const QString trace = QStringLiteral("SQLLogON=1\r\nSQLLogFile=") + folders_.inHome(QStringLiteral("trace.log")) +
                          QStringLiteral("\r\n");
    QString connect;
    if (backend == platform::Backend::MySql) {
        maria_ = std::make_unique<testsupport::MariaDbDatabase>();
        // Returns before a connection is registered; direct() then yields an invalid database,
        // which the destructor checks for.
        if (!maria_->ok()) {
            error_ = maria_->error();
            return;
        }
        connect = maria_->connectString();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connectionName_);
        db.setHostName(maria_->server().host);
        db.setPort(maria_->server().port);
        db.setDatabaseName(maria_->name());
        db.setUserName(QStringLiteral("root"));
    } else {
        // The settings name a Jet provider, yet the test's connection opens the same file name in
        // the program folder through SQLite.
        connect = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=books.mdb;Persist Security Info=False");
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
        db.setDatabaseName(folders_.inHome(QStringLiteral("books.mdb")));
    }
    TempFolders::write(folders_.inHome(QStringLiteral("qxsql.ini")),
                       (QStringLiteral("[SQL]\r\nConnect=") + connect + QStringLiteral("\r\nDBType=") + dbType() +
                        QStringLiteral("\r\n") + trace)
                           .toUtf8());
    // direct() returns a handle to the shared named connection, so opening it through this
    // temporary leaves it open for later calls.
    if (!direct().open()) {
        error_ = direct().lastError().text();
        return;
    }
    build(layout);
}

// Resets the common area first, so that the program's side is done with the books before the
// test's connection closes. The MariaDB database and the folders are members and go only after
// this body, maria_ ahead of folders_.
OldBooks::~OldBooks() {
    ResetCommonArea();
    {
        // The handle lives in its own block because Qt wants no QSqlDatabase copy left when
        // removeDatabase() runs.
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        if (db.isValid()) db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
    platform::setUi(std::move(previousUi_));
}

// The false stops Qt from opening the connection as a side effect.
QSqlDatabase OldBooks::direct() const { return QSqlDatabase::database(connectionName_, false); }

// A failure overwrites error_ with the statement and the driver's text, hence the const_cast in a
// const method. Success leaves an older message standing, and ok_ is not touched.
bool OldBooks::exec(const QString& sql) const {
    QSqlQuery q(direct());
    if (q.exec(sql)) return true;
    const_cast<OldBooks*>(this)->error_ = sql + QStringLiteral(": ") + q.lastError().text();
    return false;
}

// A failed query and an empty result both give an invalid QVariant, which converts to 0, so
// version() is 0 when DBVersion cannot be read.
QVariant OldBooks::value(const QString& sql) const {
    QSqlQuery q(direct());
    if (!q.exec(sql) || !q.next()) return {};
    return q.value(0);
}

// A failed query comes back as one row starting with "error: ", so a failing comparison in a test
// prints the driver's message. NULL is spelled out to tell it from an empty string, as in 4|NULL.
QStringList OldBooks::rows(const QString& sql) const {
    QStringList out;
    QSqlQuery q(direct());
    if (!q.exec(sql)) return {QStringLiteral("error: ") + q.lastError().text()};
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < q.record().count(); ++i)
            values << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

// Leaves the test's own connection open and drops the UI messages recorded so far.
void OldBooks::restart() {
    ResetCommonArea();
    ui_->clearShown();
}

QStringList OldBooks::trace() const {
    QStringList lines = QString::fromUtf8(TempFolders::read(folders_.inHome(QStringLiteral("trace.log"))))
                            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // "date,seq, entity, Locktype=n, text": keep the text.
    for (QString& line : lines) {
        // The comma is sought from the marker on, so commas in the fields before it are passed
        // over and those in the SQL stay: "Locktype=1, SELECT a, b" becomes "SELECT a, b". A line
        // without the marker is kept whole.
        const int at = line.indexOf(QStringLiteral("Locktype="));
        const int comma = at < 0 ? -1 : line.indexOf(QStringLiteral(", "), at);
        if (comma >= 0) line = line.mid(comma + 2);
    }
    return lines;
}

// A log that does not exist yet is no error, as the result of remove() is ignored.
void OldBooks::clearTrace() const { QFile::remove(folders_.inHome(QStringLiteral("trace.log"))); }

void OldBooks::build(Layout layout) {
    const bool oldest = layout == Layout::Oldest;
    // Left out of both layouts, so that a test can create them itself, as TCALinkSQLCreateTable
    // does with TCALink.
    const QStringList absent = {QStringLiteral("TCALink"),           QStringLiteral("EntityMonth"),
                                QStringLiteral("UserActivity"),      QStringLiteral("LoginUser"),
                                QStringLiteral("AccessFamilySettings"), QStringLiteral("AccessFamily"),
                                QStringLiteral("AccessFamilyEntity"), QStringLiteral("AccessFamilyUser")};
    // Taken by value: the edits below change a copy and never the shared catalog.
    for (db::SchemaTable t : db::SchemaCatalog::instance().tables()) {
        if (absent.contains(t.name)) continue;
        if (t.name == QLatin1String("Entity")) {
            dropColumns(t, [](const QString& c) {
                return c == QLatin1String("Logon_User") || c.startsWith(QLatin1String("Rpt_Opt_Alloc")) ||
                       c.startsWith(QLatin1String("Rpt_Opt_ROI"));
            });
            retype(t, QStringLiteral("Entity_Abbr"), text(QStringLiteral("Entity_Abbr"), 50));
            if (oldest) {
                dropColumns(t, [](const QString& c) { return c == QLatin1String("Opt_Closed_Year"); });
                retype(t, QStringLiteral("Opt_Closed_Months"), text(QStringLiteral("Opt_Closed_Months"), 10));
            }
        } else if (t.name == QLatin1String("Family")) {
            t.columns = {whole(QStringLiteral("Family_No")), text(QStringLiteral("Family_Name"), 50)};
            t.key.clear();
        } else if (t.name == QLatin1String("EntityFamily")) {
            t.columns = {whole(QStringLiteral("Family_No")), whole(QStringLiteral("Entity_No"))};
            t.key.clear();
        } else if (oldest && t.name == QLatin1String("EntityAllocation")) {
            // In the oldest layout a share belongs to a family and an entity only. Middle keeps
            // the catalog's table, whose Yr and Mth the last INSERT of this method fills.
            db::SchemaColumn share;
            share.name = QStringLiteral("Allocation");
            share.kind = db::ColumnKind::Double;
            t.columns = {whole(QStringLiteral("Family_No")), whole(QStringLiteral("Entity_No")), share};
            t.key.clear();
        } else if (oldest && t.name != QLatin1String("DBVersion") && t.name != QLatin1String("EntityLock") &&
                   t.name != QLatin1String("MCA") && t.name != QLatin1String("Address")) {
            // Reached in the oldest layout by the tables that no earlier branch took, apart from
            // the four named in the condition, which keep their keys as Entity does.
            t.key.clear();
            if (t.name == QLatin1String("Memos")) retype(t, QStringLiteral("Memo_Type"), text(QStringLiteral("Memo_Type"), 10));
            if (t.name == QLatin1String("Balances")) dropColumns(t, isTwelveMonthColumn);
        }
        if (!exec(db::ddl::CreateTableSql(t, dbType()))) return;
    }
    const QString v = oldest ? QStringLiteral("8.8") : QStringLiteral("8.9152");
    // One list serves both layouts, as it names only columns that both have. Some values carry
    // outer spaces (' HMT ', '  Smiths '), and family 7 lists entity 9, which has no Entity row.
    const QStringList data = {
        QStringLiteral("INSERT INTO DBVersion (VerNo) VALUES (") + v + QLatin1Char(')'),
        QStringLiteral("INSERT INTO Entity (Entity_No, Entity_Name, Year_List, Active_Month, Entity_Abbr, "
                       "Opt_Closed_Months, Deleted) VALUES (1, 'Hollis & Mae Tarrow', '2009|2008', 5, ' HMT ', '3', 0)"),
        QStringLiteral("INSERT INTO Entity (Entity_No, Entity_Name, Year_List, Active_Month, Entity_Abbr, "
                       "Opt_Closed_Months, Deleted) VALUES (2, 'Second Books', '2009', 3, 'SB', '0', 0)"),
        QStringLiteral("INSERT INTO Accounts (Entity_No, Account_No, Account_Name, Account_Code, Cost_Basis, Tax_Basis, "
                       "Qty, Price) VALUES (1, 100, 'Brokerage', 100, 250, 200, 10, 25)"),
        QStringLiteral("INSERT INTO Accounts (Entity_No, Account_No, Account_Name, Account_Code, Cost_Basis, Tax_Basis, "
                       "Qty, Price) VALUES (1, 500, 'Salary', 30000, 9, 9, 9, 9)"),
        QStringLiteral("INSERT INTO Balances (Entity_No, Account_No, Yr, Balance0) VALUES (1, 100, 2009, 250)"),
        QStringLiteral("INSERT INTO Balances (Entity_No, Account_No, Yr, Balance0) VALUES (1, 500, 2009, 0)"),
        QStringLiteral("INSERT INTO Transactions (Entity_No, Trans_No, Yr, Mth, Amount) VALUES (1, 1, 2009, 1, 250)"),
        QStringLiteral("INSERT INTO Memos (Entity_No, Memo_No, Yr, Memo_Type) VALUES (1, 1, 2009, '7')"),
        QStringLiteral("INSERT INTO Family (Family_No, Family_Name) VALUES (3, '  Smiths ')"),
        QStringLiteral("INSERT INTO Family (Family_No, Family_Name) VALUES (7, 'Jones')"),
        QStringLiteral("INSERT INTO EntityFamily (Family_No, Entity_No) VALUES (3, 1)"),
        QStringLiteral("INSERT INTO EntityFamily (Family_No, Entity_No) VALUES (3, 2)"),
        QStringLiteral("INSERT INTO EntityFamily (Family_No, Entity_No) VALUES (7, 2)"),
        QStringLiteral("INSERT INTO EntityFamily (Family_No, Entity_No) VALUES (7, 9)"),
    };
    for (const QString& sql : data)
        if (!exec(sql)) return;
    // The suite set the closed year of every entity when it added the column.
    if (!oldest && !exec(QStringLiteral("UPDATE Entity SET Opt_Closed_Year = 0"))) return;
    if (!oldest &&
        !exec(QStringLiteral("INSERT INTO EntityAllocation (Family_No, Entity_No, Yr, Mth, Allocation) VALUES (7, 2, "
                             "'2009', 1, 0.5)")))
        return;
    ok_ = true;
}

}  // namespace upgradetest
