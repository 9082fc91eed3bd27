/*
 * Deletes, copies, stamps and exports rows of the Entity table, and reads names, numbers and years
 * out of a backup. Those reads share queryBackup, which hides whether the backup is a file with
 * its own connection or a database on the current server, and which throws on failure. Members
 * with a memberRunner report such an error and return the value they started with,
 * IsSingleEntityBackup catches it itself, and RunBackupYearUpdate lets its own failure through to
 * the caller. CompareYearsWithBackup builds on these reads to sort a backup's years into those
 * already present and those that are new.
 */
#include "db/EntityBackup.h"

#include <QDir>
#include <QSqlError>
#include <algorithm>
#include <functional>
#include <memory>
#include <QStringList>

#include "app/CommonArea.h"
#include "app/FileTests.h"
#include "app/MessageBoxes.h"
#include "db/DBConnection.h"
#include "db/DatabaseNames.h"
#include "db/EntityRowsCopy.h"
#include "db/EntityTable.h"
#include "db/YearList.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "platform/ConnectString.h"
#include "platform/ErrorBox.h"
#include "platform/FileReplacement.h"
#include "platform/Folders.h"

namespace db::entity {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool onAccess() { return db::CurrentDialect().backend() == platform::Backend::Access; }

// Title and key line are captured by value, because the handler is called after this function has
// returned and its parameters are gone. An empty key line adds no line to the message.
platform::StepRunner memberRunner(const QString& title, const QString& keyLine) {
    return platform::StepRunner([=](const platform::RuntimeError& e) {
        QString text = title + platform::SignedNumberText(e.number()) + kCrLf + e.description();
        if (!keyLine.isEmpty()) text += kCrLf + keyLine;
        return text;
    });
}

// One statement on the backup, built for the name of its Entity table. On the SQLite books a connection of its
// own to the file (a missing file is an error, not a new database); on the servers the program's connection.
platform::RecordSetPtr queryBackup(const QString& backup, const std::function<QString(const QString&)>& sql) {
    // On a server the backup is a database name that becomes part of the statement, so it is
    // tested before the SQL is built.
    if (!onAccess()) {
        if (!db::IsValidDBName(backup))
            throw platform::RuntimeError(5, QStringLiteral("Invalid database name: ") + backup);
        platform::RecordSetPtr rs;
        db::ExecuteSQLTrapped(sql(db::SqlQualifiedName(backup, QStringLiteral("Entity"))), rs);
        return rs;
    }
    // A relative path is taken in the program folder, not in the current directory, which can
    // change while the program runs.
    const QString path =
        QDir::isAbsolutePath(backup) ? backup : platform::FileInFolder(platform::ProgramFolder(), backup);
    if (!app::FileExistsWithData(path))
        throw platform::RuntimeError(3024, QStringLiteral("Could not find file '") + path + QStringLiteral("'."));
    db::DBConnectionHandle connection = db::OpenBackupConnection(path);
    if (!connection.isOpen())
        throw platform::RuntimeError(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    auto rs = std::make_shared<platform::RecordSet>();
    // Open gives back a failure instead of throwing it. It is turned into a runtime error here, so
    // that callers meet one kind of failure on both routes.
    if (auto f = rs->Open(sql(QStringLiteral("Entity")), connection.database(), connection.dialect()))
        throw platform::RuntimeError(f->number, f->description);
    // The connection is closed before the callers read a field, so the record set must hold its
    // rows by itself and not fetch them later.
    connection.close();
    return rs;
}

QStringList yearsOf(const QString& list) { return YearListElements(list); }

}  // namespace

// The statement names the Entity table alone, in the given database. A number without a row
// deletes nothing and is not an error.
void USRSQLDeleteEntity(int16_t entityNo, const QString& database) {
    platform::StepRunner r =
        memberRunner(QStringLiteral("SQL Delete Error"), QStringLiteral("for Entity No:") + platform::SignedNumberText(entityNo));
    platform::RecordSetPtr rs;
    long error = 0;
    r.step([&] {
        db::ExecuteSQL(QStringLiteral("DELETE FROM ") + db::SqlQualifiedName(database, QStringLiteral("Entity")) +
                                  QStringLiteral(" WHERE Entity_No = ") + QString::number(entityNo),
                              rs, error, false);
    });
}

// An empty database name means the unqualified table, which is the Entity table of the program's
// own connection. A caller that means a backup must therefore not pass an empty name.
void USRSQLDropTable(const QString& database) {
    platform::StepRunner r = memberRunner(QStringLiteral("SQL Delete Error"), QStringLiteral("for Droping Table:Entity"));
    platform::RecordSetPtr rs;
    long error = 0;
    r.step([&] {
        db::ExecuteSQL(QStringLiteral("DROP TABLE ") +
                                  (database.isEmpty() ? QStringLiteral("Entity")
                                                      : db::SqlQualifiedName(database, QStringLiteral("Entity"))),
                              rs, error, false);
    });
}

void USRSQLCopyEntity(int16_t sourceNo, int16_t targetNo, const QString& newName) {
    platform::StepRunner r = memberRunner(QStringLiteral("SQL COPY"), QStringLiteral("for USR"));
    r.step([&] {
        // The replacement for Entity_Name goes in as SQL text, so the new name has to be quoted
        // here. Unquoted, a name such as Ann's Farm would break the statement.
        db::RunStep(db::CopyEntityRowsSql(
            Module(), QString(), QString(), sourceNo, targetNo, -1,
            {{QStringLiteral("Entity_Name"), db::QuoteSqlText(newName)}}));
    });
}

// Narrows the copied row to the one year that was backed up: for 2008, Last_Year_Accessed becomes
// 2008 and Year_List the text '2008', which is what GetEntityYearListFromBackup later finds. There
// is no runner here, so a failure reaches the caller.
void RunBackupYearUpdate(int16_t entityNo, const QString& targetDatabase, int16_t year) {
    // Only the backed-up entity's row: a target that holds other entities keeps theirs.
    db::RunStep(QStringLiteral("UPDATE ") + db::SqlQualifiedName(targetDatabase, QStringLiteral("Entity")) +
                            QStringLiteral(" SET Last_Year_Accessed = ") + QString::number(year) +
                            QStringLiteral(", Year_List = '") + QString::number(year) +
                            QStringLiteral("' WHERE Entity_No = ") + QString::number(entityNo));
}

namespace {
// Turns one value into a field of the export. Numbers and dates are written bare and text goes
// between quotes, so NULL, which gives nothing, stays distinct from an empty text, which gives a
// pair of quotes.
QString csvField(const QVariant& value) {
    if (value.isNull()) return QString();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    // Truth values share the integer route and come out as 1 or 0.
    case QMetaType::Bool: return QString::number(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return db::GeneralNumberText(value.toDouble());
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default: break;
    }
    QString text = value.toString();
    // Quotes inside a text are doubled, so that a reader does not take them for the end of the
    // field: 5" pipe is written as "5"" pipe".
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}
}  // namespace

void USRSQLExport(const QString& target) {
    if (db::GetDBType() == QLatin1String("MSSQL")) {
        db::ExportTableSql(QStringLiteral("Entity"), target);  // its box: the server's own tools export there
        return;
    }
    platform::StepRunner r = memberRunner(QStringLiteral("SQL Export"), QStringLiteral("for USR"));
    // Opened before the step and closed after it, so a failure reported inside the step does not
    // skip the close.
    USRSQLOpenRead();
    r.step([&] {
        db::RecordSetPtr& rs = Module().rs;
        db::ExecuteSQLTrapped(QStringLiteral("SELECT * FROM Entity"), rs);
        if (!rs || !rs->isOpen())
            throw platform::RuntimeError(3704, QStringLiteral("Operation is not allowed when the object is closed."));
        QByteArray text;
        QStringList header;
        // Column names take the text route of csvField and so appear between quotes.
        for (const QString& name : rs->fieldNames()) header << csvField(name);
        text += header.join(QLatin1Char(',')).toUtf8() + "\r\n";
        // An empty table skips the move and the loop, and the export then consists of the header
        // line.
        if (rs->RecordCount() > 0) rs->MoveFirst();
        for (; !rs->eof(); rs->MoveNext()) {
            QStringList fields;
            for (int i = 0; i < rs->fieldCount(); ++i) fields << csvField(rs->Field(i));
            text += fields.join(QLatin1Char(',')).toUtf8() + "\r\n";
        }
        // The target is first touched when the last row has been read and the whole text is in
        // memory, so a failed query leaves an existing file as it was.
        platform::FileReplacement file(target);
        // Set before the file is opened, so that the restriction is in place before the first row
        // is written.
        file.setOwnerOnly();
        // The chain stops at the first call that fails, so a text that was not fully written is
        // not committed.
        if (!file.open() || !file.write(text) || !file.commit()) file.raise();
    });
    USRSQLCloseRead();
}

// Uses its own try block instead of a runner, because any failure to read the table has one
// meaning here: the file is not a backup. The user then gets a plain box without an error number.
bool IsSingleEntityBackup(const QString& backup) {
    long count = 0;
    try {
        platform::RecordSetPtr rs = queryBackup(backup, [](const QString& t) { return QStringLiteral("SELECT COUNT(Entity_Name) FROM ") + t; });
        count = rs && !rs->eof() ? rs->Field(0).toLongLong() : 0;
    } catch (const platform::RuntimeError&) {
        app::PlainBox(QStringLiteral("File ") + backup + QStringLiteral(" is not a vaild QX backup file."));
        return false;
    }
    // Counts of 0 and 1 both pass. COUNT(Entity_Name) leaves out rows whose name is NULL, while
    // entities marked deleted are counted, as the query has no condition on that flag.
    if (count < 2) return true;
    app::PlainBox(
        QStringLiteral("The Backup file contains more than one entity.  Please use a backup file with only one entity."));
    return false;
}

// The same count as in IsSingleEntityBackup, but a failure is shown with its number. The answer 0
// can therefore mean no named entity or a backup that could not be read.
int16_t GetEntityCountFromBackup(const QString& backup) {
    int16_t count = 0;
    platform::StepRunner r = memberRunner(QStringLiteral("SQL Backup Record Get Entity Count From Backup Error"), QString());
    r.step([&] {
        platform::RecordSetPtr rs = queryBackup(backup, [](const QString& t) { return QStringLiteral("SELECT COUNT(Entity_Name) FROM ") + t; });
        count = static_cast<int16_t>(rs && !rs->eof() ? rs->Field(0).toInt() : 0);
    });
    return count;
}

// Reads the first row of a query without condition or order, so the answer is definite just for a
// backup with one entity; IsSingleEntityBackup is the test for that. An empty text means no row or
// a failed read.
QString GetEntityNameFromBackup(const QString& backup) {
    QString name;
    platform::StepRunner r = memberRunner(QStringLiteral("SQL Backup Record Get Entity Name From Backup Error"), QString());
    r.step([&] {
        platform::RecordSetPtr rs = queryBackup(backup, [](const QString& t) { return QStringLiteral("SELECT Entity_Name FROM ") + t; });
        name = rs && !rs->eof() ? rs->Field(0).toString() : QString();
    });
    return name;
}

// Looks the entity up by its trimmed name, since its number in the backup may differ from the one
// in the live books. 0 stands for both not found and failed.
int32_t GetEntityNoFromBackup(const QString& entityName, const QString& backup) {
    int32_t number = 0;
    platform::StepRunner r = memberRunner(QStringLiteral("SQL Record Get Entity No From Backup Error"),
                                          QStringLiteral("for Entity Name:") + entityName);
    r.step([&] {
        platform::RecordSetPtr rs = queryBackup(
            backup, [&](const QString& t) {
                return QStringLiteral("SELECT Entity_No FROM ") + t + QStringLiteral(" WHERE Entity_Name = ") +
                       db::QuoteSqlText(entityName.trimmed());
            });
        number = rs && !rs->eof() ? rs->Field(0).toInt() : 0;
    });
    return number;
}

// A name without a row empties yearList, but a failed read leaves it as passed, so a caller should
// hand in an empty text.
void GetEntityYearListFromBackup(const QString& entityName, QString& yearList, const QString& backup) {
    platform::StepRunner r =
        memberRunner(QStringLiteral("SQL Read Error"), QStringLiteral("for Entity Name: ") + entityName);
    r.step([&] {
        platform::RecordSetPtr rs = queryBackup(
            backup, [&](const QString& t) {
                return QStringLiteral("SELECT * FROM ") + t + QStringLiteral(" WHERE Entity_Name = ") +
                       db::QuoteSqlText(entityName);
            });
        yearList = rs && !rs->eof() ? rs->Field(QStringLiteral("Year_List")).toString() : QString();
    });
}

// Splits the backup's years by walking two lists side by side. The entity whose current years are
// read is GLOBAL.IEntityNo; entityNo appears just in the error message, so a caller has to see
// that both are the same.
void CompareYearsWithBackup(int16_t entityNo, const QString& entityName, const QString& backup,
                            std::vector<int16_t>& inBoth, int16_t& countBoth, std::vector<int16_t>& newYears,
                            int16_t& countNew) {
    platform::StepRunner r = memberRunner(QStringLiteral("SQL Record Get Entity Calendar Error"),
                                          QStringLiteral("for Entity No:") + platform::SignedNumberText(entityNo));
    QString current, saved;
    // This step may not be ignored: with no current years, each year of the backup would look new.
    // After an abort the arrays and both counts stay as the caller passed them.
    r.step([&] { GetEntityYearList(static_cast<int16_t>(GLOBAL.IEntityNo), current); }, platform::StepRunner::NoIgnore);
    if (r.aborted()) return;
    GetEntityYearListFromBackup(entityName, saved, backup);
    const QStringList c = yearsOf(current);
    QStringList b;
    // A backup year past the 16-bit width is reported and left out: wrapped, it would restore over another year.
    for (const QString& element : yearsOf(saved))
        if (YearOfElement(element.toInt(), element)) b << element;
    std::vector<bool> both(static_cast<size_t>(b.size()), false);
    qsizetype i = 0, j = 0;
    // Both lists must run from the latest year to the earliest; four-digit years compare as text
    // just as they do as numbers. With backup years 2009, 2008, 2006 and current years 2010, 2008,
    // 2007, the walk passes 2010, finds 2009 missing, matches 2008, passes 2007 and finds 2006
    // missing. So 2008 is in both, and 2009 and 2006 are new.
    while (i < b.size()) {
        if (j >= c.size() || c[j] < b[i]) {
            ++i;
        } else if (c[j] == b[i]) {
            both[static_cast<size_t>(i)] = true;
            ++i;
            ++j;
        } else {
            while (j < c.size() && c[j] > b[i]) ++j;
        }
    }
    // The totals are taken first so that each array gets its exact size before it is filled by
    // index.
    const auto nBoth = static_cast<int16_t>(std::count(both.begin(), both.end(), true));
    const auto nNew = static_cast<int16_t>(b.size() - nBoth);
    if (nBoth > 0) inBoth.assign(static_cast<size_t>(nBoth), 0);
    if (nNew > 0) newYears.assign(static_cast<size_t>(nNew), 0);
    // The counts restart at zero and serve as write positions below. Callers must go by them,
    // since an array that received no years can still hold earlier content.
    countBoth = countNew = 0;
    for (qsizetype k = 0; k < b.size(); ++k) {
        // The cast loses nothing, because elements beyond 16 bits were left out when b was built.
        // Both outputs keep the order of the backup's list.
        const auto year = static_cast<int16_t>(b[k].toInt());
        if (both[static_cast<size_t>(k)])
            inBoth[static_cast<size_t>(countBoth++)] = year;
        else
            newYears[static_cast<size_t>(countNew++)] = year;
    }
}

}  // namespace db::entity
