// The writers and maintenance members of tables Payee, PayeeAE, MemoPayees and Address.
#include <QSqlQuery>
#include <QSqlRecord>

#include "app/CommonArea.h"
#include "chart/AddressTable.h"
#include "chart/ChartTableSupport.h"
#include "chart/IndexTransaction.h"
#include "chart/IndexWriterSteps.h"
#include "chart/MemoPayeeTable.h"
#include "chart/PayeeAutoEntryTable.h"
#include "chart/PayeeTable.h"
#include "db/DBConnection.h"
#include "db/EntityBackup.h"
#include "db/EntityRowsCopy.h"
#include "db/EntityTable.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"

namespace {

QString n(long value) { return QString::number(value); }
// Read from the common area at each call, so a statement built with it belongs to the entity that
// is current at that moment. Members that receive an entity number of their own put that number
// into the SQL instead.
QString e() { return n(GLOBAL.IEntityNo); }
QString q(const QString& text) { return db::QuoteSqlText(text); }
// Texts typed into the suite's editors may carry character code 0, which ends a text early in several drivers.
QString noNul(QString text) { return text.replace(QChar(0), QLatin1Char(' ')); }

// A connection to the backup on the back-end of the program's connection; throws when it cannot be opened.
QSqlDatabase openBackup(db::DBConnectionHandle& handle, const QString& backupFile) {
    // The handle owns the connection and the returned QSqlDatabase merely refers to it, so the
    // caller's handle must outlive every query on the result. Callers let the database and query
    // objects go out of scope first and then close the handle.
    db::OpenBackupDatabase(handle, backupFile);
    return handle.database();
}

// QSqlQuery::exec reports a failure by returning false and does not throw. The failure is turned
// into a platform::RuntimeError here, with the number and text of the current dialect, so that the
// step runner around the call handles it like the failures of the program's own connection.
QSqlQuery runOn(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery query(db);
    // Qt wants this set before exec. The callers walk the rows once with next(), so the driver
    // need not keep rows already passed.
    query.setForwardOnly(true);
    if (!query.exec(sql)) {
        const auto failure = db::CurrentDialect().statementFailure(query.lastError());
        throw platform::RuntimeError(failure.number, failure.description);
    }
    return query;
}

}  // namespace

// ======================================================================== Payee

namespace chart::payees {


namespace {

// The members stand in the order of the writers' parameters, because PAYSQLInsert and PAYSQLUpdate
// fill the struct by position. The six int16_t values convert into each other silently: a member
// moved here without the same move in both calls would store, say, the set number as the due date.
// The column order of the SQL is independent of this and comes from items().
struct PayeeValues {
    int32_t payNo;
    QString name, payFor;
    int16_t payeePayor, md, howOften, howOftenNo, dueDate, setNo;

    // Column name and value text, in the order of the INSERT.
    std::vector<std::pair<QString, QString>> items() const {
        // INSERT and UPDATE are both built from this list, so a column added here reaches both.
        // Address_No is left out on purpose of the split between the writers: saving a payee does
        // not touch its address, which PAYSQLUpdateAddressNo sets.
        return {{QStringLiteral("Entity_No"), e()},
                {QStringLiteral("Pay_No"), n(payNo)},
                {QStringLiteral("Pay_Name"), noNul(name)},
                {QStringLiteral("Pay_For"), noNul(payFor)},
                {QStringLiteral("PayeePayor"), n(payeePayor)},
                {QStringLiteral("How_Often"), n(howOften)},
                {QStringLiteral("How_OftenNo"), n(howOftenNo)},
                {QStringLiteral("Due_Date"), db::SqlPackedDate(dueDate)},
                {QStringLiteral("Set_No"), n(setNo)},
                {QStringLiteral("MD"), n(md)}};
    }
};

// The entity is a parameter because PAYSQLReadNameFor may look into an entity other than the
// current one; the other callers pass GLOBAL.IEntityNo.
QString payeeKey(int entity, int32_t payNo) { return Module().WhereKey(entity, {payNo}); }

// Common body of PAYSQLInsert and PAYSQLUpdate. It builds one statement for the Payee row, runs it
// inside a ScopedWrite and then has the automatic-entry lines written within the same write. Any
// false on the way leaves without Commit, so a payee is not stored with half of its lines.
bool writePayee(bool insert, const PayeeValues& v, const chart::payee_auto_entries::ActionLines& actions,
                const chart::payee_auto_entries::AccountLines& accounts, const chart::payee_auto_entries::AmountLines& amounts,
                const chart::payee_auto_entries::MemoLines& memos) {
    QStringList names, values, assignments;
    // One pass collects the pieces for both statement forms. In the UPDATE form the key columns
    // Entity_No and Pay_No are assigned too, but with the very values the WHERE clause selects by,
    // so the row keeps its key.
    for (const auto& [column, value] : v.items()) {
        names << column;
        values << q(value);
        assignments << db::SqlAssign(column, value);
    }
    const QString sql = insert ? QStringLiteral("INSERT INTO Payee(") + names.join(QLatin1Char(',')) +
                                     QStringLiteral(") VALUES(") + values.join(QStringLiteral(", ")) + QLatin1Char(')')
                               : QStringLiteral("UPDATE Payee SET ") + assignments.join(QStringLiteral(", ")) +
                                     QStringLiteral(" WHERE ") + payeeKey(GLOBAL.IEntityNo, v.payNo);
    // Opened before the first statement and committed after the last one. PAYAESQLWriteLines opens
    // a ScopedWrite of its own inside this one, so ScopedWrite has to allow nesting, and the payee
    // row must not be committed before the lines have succeeded.
    ScopedWrite write;
    if (!write.Begun()) return false;
    if (!RunWriteMember(Module(), {sql})) return false;
    if (!chart::payee_auto_entries::PAYAESQLWriteLines(v.payNo, actions, accounts, amounts, memos)) return false;
    return write.Commit();
}

}  // namespace

bool PAYSQLWrite(int32_t payNo, const QString& name, const QString& payFor, int16_t payeePayor, int16_t md,
                 int16_t howOften, int16_t howOftenNo, int16_t dueDate, int16_t setNo,
                 const chart::payee_auto_entries::ActionLines& actions, const chart::payee_auto_entries::AccountLines& accounts,
                 const chart::payee_auto_entries::AmountLines& amounts, const chart::payee_auto_entries::MemoLines& memos) {
    // Set before anything is tried, so it is 1 even when the look-up or the write then fails.
    GLOBAL.bDataChanged = 1;
    bool exists = false;
    try {
        // The existence check decides between UPDATE and INSERT and must not guess: a failed
        // look-up taken as "no such payee" would lead to an INSERT for a number that may be in
        // use. The write is therefore given up with false when the look-up throws.
        exists = PAYSQLExist(payNo);
    } catch (const platform::RuntimeError& e) {
        platform::StepRunner runner(TitledBoxText(QStringLiteral("SQL Record Exist Error"),
                                                  QStringLiteral("for payee:") + platform::SignedNumberText(payNo)));
        // Throwing the caught error again inside a step hands it to the runner, which reports it
        // with the title and payee number given above. Whatever comes of that, the member returns
        // false.
        runner.step([&] { throw e; });
        return false;
    }
    if (exists)
        return PAYSQLUpdate(payNo, name, payFor, payeePayor, md, howOften, howOftenNo, dueDate, setNo, actions, accounts,
                            amounts, memos);
    return PAYSQLInsert(payNo, name, payFor, payeePayor, md, howOften, howOftenNo, dueDate, setNo, actions, accounts,
                        amounts, memos);
}

bool PAYSQLWrite() {
    // The arguments go by position and many share the type int16_t. Ipayfreq is passed as howOften
    // and Ipaycyl as howOftenNo; Ipaystd and Ipayuse of the record are not passed, as no column is
    // written from them here.
    return PAYSQLWrite(GLOBAL.lPayNo, GLOBAL.sPayName, GLOBAL.sPayFor, GLOBAL.Ipayee, GLOBAL.Ipaymd, GLOBAL.Ipayfreq,
                       GLOBAL.Ipaycyl, GLOBAL.IPayDueDate, GLOBAL.IPaySetNo, GLOBAL.IPayAEAction, GLOBAL.lPayAEAct,
                       GLOBAL.dPayAEAmt, GLOBAL.sPayAEMemo);
}

bool PAYSQLExist(int32_t payNo) {
    // No step runner surrounds this, so a failing statement is not turned into false. False has to
    // mean that the payee is absent, because PAYSQLWrite answers it with an INSERT.
    const RecordSetPtr rs = RunStatement(QStringLiteral("SELECT Pay_No FROM Payee WHERE ") + payeeKey(GLOBAL.IEntityNo, payNo));
    return rs->isOpen() && rs->RecordCount() > 0;
}

bool PAYSQLInsert(int32_t payNo, const QString& name, const QString& payFor, int16_t payeePayor, int16_t md,
                  int16_t howOften, int16_t howOftenNo, int16_t dueDate, int16_t setNo,
                  const chart::payee_auto_entries::ActionLines& actions, const chart::payee_auto_entries::AccountLines& accounts,
                  const chart::payee_auto_entries::AmountLines& amounts, const chart::payee_auto_entries::MemoLines& memos) {
    return writePayee(true, {payNo, name, payFor, payeePayor, md, howOften, howOftenNo, dueDate, setNo}, actions,
                      accounts, amounts, memos);
}

// The payee must exist. An UPDATE whose WHERE clause matches no row is no error in SQL, so the
// result true says that the statements ran, not that a row was changed. PAYSQLWrite makes the
// check first.
bool PAYSQLUpdate(int32_t payNo, const QString& name, const QString& payFor, int16_t payeePayor, int16_t md,
                  int16_t howOften, int16_t howOftenNo, int16_t dueDate, int16_t setNo,
                  const chart::payee_auto_entries::ActionLines& actions, const chart::payee_auto_entries::AccountLines& accounts,
                  const chart::payee_auto_entries::AmountLines& amounts, const chart::payee_auto_entries::MemoLines& memos) {
    return writePayee(false, {payNo, name, payFor, payeePayor, md, howOften, howOftenNo, dueDate, setNo}, actions,
                      accounts, amounts, memos);
}

// The payee row and its lines go in one write: if the lines cannot be deleted, the return without
// Commit keeps the payee row as well. The address the payee names is left in table Address, since
// other payees may share it.
bool PAYSQLDelete(int32_t payNo) {
    ScopedWrite write;
    if (!write.Begun()) return false;
    if (!RunWriteMember(Module(), {QStringLiteral("DELETE FROM Payee WHERE ") + payeeKey(GLOBAL.IEntityNo, payNo)}))
        return false;
    if (!chart::payee_auto_entries::PAYAESQLDeleteLines(payNo)) return false;
    return write.Commit();
}

void PAYSQLReadNameFor(int32_t payNo, int entity, QString& name, QString& payFor) {
    RunMember(Module(), true, TitledBoxText(QStringLiteral("SQL Read Error"),
                                            QStringLiteral("for payee:") + platform::SignedNumberText(payNo)),
              [&](platform::StepRunner& runner) {
                  long error = 0;
                  runner.step([&] {
                      // Reads into the module's shared record set, so whatever an earlier member
                      // left open in Module().rs is replaced. The values are copied into name and
                      // payFor before the member ends.
                      db::ExecuteSQL(QStringLiteral("SELECT *  FROM Payee WHERE ") + payeeKey(entity, payNo),
                                            Module().rs, error, false);
                  });
                  runner.step([&] {
                      name = db::GetFieldText(QStringLiteral("Pay_Name"), Module().rs);
                      payFor = db::GetFieldText(QStringLiteral("Pay_For"), Module().rs);
                  });
              });
}

void PAYSQLReadAddressNo(int32_t payNo, int32_t& addressNo) {
    // The box names the payee and the address number as it stands when the read fails.
    RunMember(Module(), true,
              [&](const platform::RuntimeError& e) {
                  // TitledBoxText gives back a function that makes the text from an error, and it
                  // is called at once with e. Wrapping this in a lambda delays the building of the
                  // text until a failure occurs; passed directly, it would hold the address number
                  // from the start of the member.
                  return TitledBoxText(QStringLiteral("SQL Read Error"),
                                       QStringLiteral("for payee:") + platform::SignedNumberText(payNo) +
                                           QStringLiteral(" for Address:") + platform::SignedNumberText(addressNo))(e);
              },
              [&](platform::StepRunner& runner) {
                  long error = 0;
                  runner.step([&] {
                      db::ExecuteSQL(QStringLiteral("SELECT Address_No FROM Payee WHERE ") +
                                                payeeKey(GLOBAL.IEntityNo, payNo),
                                            Module().rs, error, false);
                  });
                  runner.step([&] { addressNo = db::GetFieldLong(QStringLiteral("Address_No"), Module().rs); });
              });
}

bool PAYSQLUpdateAddressNo(int32_t payNo, int32_t addressNo) {
    // Changes this one column and leaves the rest of the row as it is. The counterpart for all the
    // other columns is PAYSQLUpdate.
    return RunWriteMember(Module(), {QStringLiteral("UPDATE Payee SET Address_No=") + q(n(addressNo)) +
                                     QStringLiteral(" WHERE ") + payeeKey(GLOBAL.IEntityNo, payNo)});
}

long PAYSQLAddressUseCount(int32_t addressNo) {
    long count = 0;
    RunMember(Module(), true, TitledBoxText(QStringLiteral("SQL Read Error"),
                                            QStringLiteral("for all payees used for Address:") +
                                                platform::SignedNumberText(addressNo)),
              [&](platform::StepRunner& runner) {
                  long error = 0;
                  runner.step([&] {
                      // There is no Entity_No condition because address numbers are common to all
                      // entities; with one, an address still used by another entity would seem
                      // unused.
                      db::ExecuteSQL(QStringLiteral("SELECT Address_No FROM Payee WHERE Address_No = ") +
                                                n(addressNo),
                                            Module().rs, error, false);
                  });
                  runner.step([&] {
                      RequireRecordSet(Module().rs);
                      count = Module().rs->isOpen() ? Module().rs->RecordCount() : 0;
                  });
              });
    return count;
}

void PAYSQLReadPayeesOfAddress(int32_t addressNo, std::vector<int16_t>& entities, std::vector<int32_t>& payNos) {
    RunMember(Module(), true, TitledBoxText(QStringLiteral("SQL Read Error"),
                                            QStringLiteral("for all payees for Address No") +
                                                platform::SignedNumberText(addressNo)),
              [&](platform::StepRunner& runner) {
                  long error = 0;
                  runner.step([&] {
                      db::ExecuteSQL(QStringLiteral("SELECT *  FROM Payee WHERE Address_No = ") + n(addressNo),
                                            Module().rs, error, false);
                  });
                  runner.step([&] {
                      RecordSetPtr& rs = Module().rs;
                      RequireRecordSet(rs);
                      const long count = rs->isOpen() ? rs->RecordCount() : 0;
                      // The vectors are enlarged when too short but never shrunk. With 3 payees
                      // found, an entities vector of 4 elements is kept; one of 3 is replaced by 4
                      // zeros. In a vector of 10 the elements 4 to 9 keep their old contents, so a
                      // reader must go by the count in element 0. An empty vector gives -1 here,
                      // below any count, and so gets its element 0.
                      if (static_cast<long>(entities.size()) - 1 < count) {
                          entities.assign(static_cast<size_t>(count) + 1, 0);
                          payNos.assign(static_cast<size_t>(count) + 1, 0);
                      }
                      // The test above looks at entities alone. If that vector was long enough but
                      // payNos was shorter, payNos is brought to the same length here, since both
                      // are written with the same index below.
                      if (payNos.size() < entities.size()) payNos.resize(entities.size(), 0);
                      entities[0] = ToInteger(static_cast<int32_t>(count));
                      // Element 0 already holds 0 at this point. Leaving here keeps MoveFirst from
                      // being called on a record set without rows.
                      if (count < 1) return;
                      rs->MoveFirst();
                      for (long i = 1; i <= count; ++i) {
                          entities[i] = ToInteger(db::GetFieldLong(QStringLiteral("Entity_No"), rs));
                          payNos[i] = db::GetFieldLong(QStringLiteral("Pay_No"), rs);
                          // The loop stays on the last row instead of stepping past it. An end
                          // reached inside this branch thus means that the record set holds fewer
                          // rows than its count promised, which is what the box reports with the
                          // row reached and the count.
                          if (i < count) {
                              rs->MoveNext();
                              if (rs->eof()) {
                                  PlainBox(QStringLiteral("EOF before # of Pay address records") +
                                           platform::SignedNumberText(i) + platform::SignedNumberText(count));
                                  return;
                              }
                          }
                      }
                  });
              });
}

int PAYAELinesTest(const chart::payee_auto_entries::ActionLines& actions) {
    if (actions[0] == 0) return 1;
    if (actions[0] == 17) return actions[2] != 0 ? 1 : 0;  // "Amt from Next Account"
    if (actions[1] == 0 || (actions[1] >= 113 && actions[1] <= 127)) return 0;
    return 1;
}

// This and the maintenance members below work through the module of table Payee. The
// automatic-entry lines have their own members of the same kind in chart::payee_auto_entries, so
// work on a whole entity needs both.
void PAYSQLDeleteEntity(int entity, const QString& database) { Module().DeleteEntity(entity, database); }
void PAYSQLDropTable(const QString& database) { Module().DropTable(database); }
void PAYSQLBackup(int entity, const QString& targetDatabase, const QString& sourceDatabase, bool append) {
    db::BackupEntity(Module(), entity, targetDatabase, sourceDatabase, append);
}
void PAYSQLCopy(int fromEntity, int toEntity) { db::CopyEntity(Module(), fromEntity, toEntity); }
bool PAYSQLRestore(int toEntity, const QString& backupFile, int fromEntity) {
    return db::RestoreEntity(Module(), toEntity, backupFile, fromEntity);
}

int PAYSQLBackupMissingPayees(int entity, const QString& backupFile) {
    int missing = 0;
    platform::StepRunner runner(
        TitledBoxText(QStringLiteral("SQL Payee Get Missing Backup Payees Error"), QString()));
    runner.step([&] {
        // The same statement text serves the current books and the backup, with the entity number
        // as the one difference. Both lists therefore come in Pay_No order, which lets them be
        // walked side by side.
        auto listSql = [](long ent) {
            return QStringLiteral("SELECT Pay_Name,Pay_No FROM Payee WHERE Entity_No = ") + n(ent) +
                   QStringLiteral(" ORDER BY Pay_No");
        };
        const RecordSetPtr current = RunStatement(listSql(entity));
        const QString entityName = db::entity::GetEntityName(static_cast<int16_t>(entity));
        // The backup's entity as the restore itself finds it (by the trimmed name); one that cannot be found, or a
        // look-up that failed after its own box, counts as entity 0.
        const long backupEntity = db::entity::GetEntityNoFromBackup(entityName, backupFile);
        db::DBConnectionHandle backup;
        // The names are copied out so that the backup can be closed before the comparison starts.
        // The inner block ends the lives of the query and the database object first; Qt expects no
        // object to use a connection any more when it is taken down.
        QStringList backupNames;
        {
            QSqlDatabase db = openBackup(backup, backupFile);
            QSqlQuery old = runOn(db, listSql(backupEntity));
            while (old.next()) backupNames << old.value(0).toString();
        }
        backup.close();
        const QString nameColumn = QStringLiteral("Pay_Name");
        for (const QString& name : backupNames) {
            if (!current->isOpen() || current->eof() || db::GetFieldText(nameColumn, current) != name) {
                missing = -1;
                break;
            }
            current->MoveNext();
        }
    });
    return missing;
}

}  // namespace chart::payees

// ======================================================================== PayeeAE

namespace chart::payee_auto_entries {


namespace {
// The key values after the entity follow the order payee, line. Both are plain integers, so
// swapping them would compile and address a different row.
QString lineKey(int32_t payNo, int line) { return Module().WhereKey(GLOBAL.IEntityNo, {payNo, line}); }
// Stored dollars from whole cents, in the C locale whatever the user's.
QString amountText(double cents) { return db::GeneralNumberText(cents / 100.0); }
}  // namespace

// Brings the stored lines of a payee into agreement with the arrays. Each line is updated,
// inserted or deleted according to whether it is stored and whether it has an action. PAYSQLInsert
// and PAYSQLUpdate call this within their own write, but it also stands as a whole write when
// called alone.
bool PAYAESQLWriteLines(int32_t payNo, const ActionLines& actions, const AccountLines& accounts,
                        const AmountLines& amounts, const MemoLines& memos) {
    GLOBAL.bDataChanged = 1;
    ScopedWrite write;
    if (!write.Begun()) return false;
    for (int line = 0; line < kAutoEntryLines; ++line) {
        const bool stored = PAYAESQLExist(payNo, line);
        bool ok = true;
        if (actions[line] == 0) {
            if (!stored) break;
            ok = PAYAESQLDeleteLine(payNo, line);
        } else if (stored) {
            ok = PAYAESQLUpdate(payNo, actions, accounts, amounts, memos, line);
        } else {
            ok = PAYAESQLInsert(payNo, actions, accounts, amounts, memos, line);
        }
        if (!ok) return false;  // rolled back whole
    }
    return write.Commit();
}

bool PAYAESQLDeleteLines(int32_t payNo) {
    if (!PAYAESQLExist(payNo, 0)) return true;
    ScopedWrite write;
    if (!write.Begun()) return false;
    // The loop ends at the first line that is not stored, again relying on lines without gaps. The
    // existence test comes after the range test, so no line number beyond the table's last is
    // looked up.
    for (int line = 0; line < kAutoEntryLines && PAYAESQLExist(payNo, line); ++line)
        if (!PAYAESQLDeleteLine(payNo, line)) return false;
    return write.Commit();
}

bool PAYAESQLInsert(int32_t payNo, const ActionLines& actions, const AccountLines& accounts, const AmountLines& amounts,
                    const MemoLines& memos, int line) {
    // The values must follow the column list exactly. The amount goes in without quotes, which is
    // why amountText has to write a decimal point: 1250 cents become 12.5, while a decimal comma
    // would split the amount into two values and make the statement fail.
    return RunWriteMember(Module(), {QStringLiteral("INSERT INTO PayeeAE (Entity_No, Pay_No, Line_No, Account_No, "
                                                    "Pay_Action, Pay_Memo, Amount) VALUES (") +
                                     QStringList{e(), n(payNo), n(line), n(accounts[line]), n(actions[line]),
                                                 q(noNul(memos[line])), amountText(amounts[line])}
                                         .join(QStringLiteral(", ")) +
                                     QLatin1Char(')')});
}

bool PAYAESQLUpdate(int32_t payNo, const ActionLines& actions, const AccountLines& accounts, const AmountLines& amounts,
                    const MemoLines& memos, int line) {
    // The key columns are not assigned, so a line cannot move to another payee or line number by
    // this statement. The arrays are the whole set of lines; the parameter line picks the element
    // to store.
    return RunWriteMember(
        Module(), {QStringLiteral("UPDATE PayeeAE SET ") +
                   QStringList{db::SqlAssign(QStringLiteral("Account_No"), n(accounts[line])),
                               db::SqlAssign(QStringLiteral("Pay_Action"), n(actions[line])),
                               db::SqlAssign(QStringLiteral("Pay_Memo"), noNul(memos[line])),
                               db::SqlAssign(QStringLiteral("Amount"), amountText(amounts[line]))}
                       .join(QStringLiteral(", ")) +
                   QStringLiteral(" WHERE ") + lineKey(payNo, line)});
}

bool PAYAESQLDeleteLine(int32_t payNo, int line) {
    return RunWriteMember(Module(), {QStringLiteral("DELETE FROM PayeeAE WHERE ") + lineKey(payNo, line)});
}

// Covers the lines of all payees in the current entity, not those of other entities. If no line
// names the old account, nothing changes and the statement still counts as having run.
bool PAYAESQLReplaceAccount(int32_t oldAccount, int32_t newAccount) {
    return RunWriteMember(Module(), {QStringLiteral("UPDATE PayeeAE SET Account_No = ") + q(n(newAccount)) +
                                     QStringLiteral(" WHERE Entity_No = ") + e() +
                                     QStringLiteral(" AND Account_No = ") + n(oldAccount)});
}

void PAYAESQLDeleteEntity(int entity, const QString& database) { Module().DeleteEntity(entity, database); }
void PAYAESQLDropTable(const QString& database) { Module().DropTable(database); }
void PAYAESQLBackup(int entity, const QString& targetDatabase, const QString& sourceDatabase, bool append) {
    db::BackupEntity(Module(), entity, targetDatabase, sourceDatabase, append);
}
void PAYAESQLCopy(int fromEntity, int toEntity) { db::CopyEntity(Module(), fromEntity, toEntity); }
bool PAYAESQLRestore(int toEntity, const QString& backupFile, int fromEntity) {
    return db::RestoreEntity(Module(), toEntity, backupFile, fromEntity);
}

}  // namespace chart::payee_auto_entries

// ======================================================================== MemoPayees

namespace chart::memo_payees {

using db::SqlValue;

namespace {
enum Column { kEntity = 1, kMemoPayNo, kYear, kName };
// Makes a full row for the current entity, with the columns numbered by their position in the
// table. The entity must stay the first element: MemoPayeeSQLRestoreYear overwrites element 0 to
// direct a row to another entity.
db::Row memoRow(int32_t memoPayNo, const QString& name, int year) {
    return {{kEntity, SqlValue::Int(static_cast<int16_t>(GLOBAL.IEntityNo))},
            {kMemoPayNo, SqlValue::Long(memoPayNo)},
            {kYear, SqlValue::Int(static_cast<int16_t>(year))},
            {kName, SqlValue::Text(name)}};
}
}  // namespace

// A memo payee is identified by year and number together, so the same number in another year is a
// different record and is left alone.
bool MemoPayeeSQLWrite(int32_t memoPayNo, const QString& name, int year) {
    GLOBAL.bDataChanged = 1;
    if (MemoPayeeSQLExist(memoPayNo, year)) return MemoPayeeSQLUpdate(memoPayNo, name, year);
    return MemoPayeeSQLInsert(memoPayNo, name, year);
}

bool MemoPayeeSQLExist(int32_t memoPayNo, int year) {
    // Memo payees are kept under positive numbers, although a transaction refers to them by a
    // negative Pay_No; callers must change the sign first. The box just reports the mistake, and
    // the look-up still runs with the number as given.
    if (memoPayNo < 0) PlainBox(QStringLiteral("MemoPayeeNo < 0:") + platform::SignedNumberText(memoPayNo));
    return Module().RecordExist({year, memoPayNo});
}

bool MemoPayeeSQLInsert(int32_t memoPayNo, const QString& name, int year) {
    return RunWriteMember(Module(), {Module().InsertSql(memoRow(memoPayNo, name, year))});
}

bool MemoPayeeSQLUpdate(int32_t memoPayNo, const QString& name, int year) {
    // In the key the year comes before the number, whereas memoRow and the parameter list have the
    // number first. Both are integers, so an exchange would go unnoticed by the compiler and
    // select the wrong row.
    return RunWriteMember(Module(), {Module().UpdateSql({year, memoPayNo}, memoRow(memoPayNo, name, year))});
}

bool MemoPayeeSQLDelete(int32_t memoPayNo, int year) {
    return RunWriteMember(Module(), {QStringLiteral("DELETE FROM MemoPayees WHERE ") +
                                     Module().WhereKey(GLOBAL.IEntityNo, {year, memoPayNo})});
}

// Takes the entity as a parameter instead of using the current one, and removes all memo payees of
// that entity's year. An entity without any in that year is no failure.
bool MemoPayeeSQLDeleteEntityYear(int entity, int year) {
    return RunWriteMember(Module(), {QStringLiteral("DELETE FROM MemoPayees WHERE Entity_No = ") + n(entity) +
                                     QStringLiteral(" AND Yr = ") + n(year)});
}

int32_t MAXMemoPayeeNo(int year) {
    if (year < 1)
        PlainBox(QStringLiteral("Invalid ITrnYear=") + platform::SignedNumberText(year) +
                 QStringLiteral(" in MAXMemoPayeeNo"));
    int32_t result = 0;
    RunMember(Module(), true,
              TitledBoxText(QStringLiteral("SQL MAXMemoPayeeNo Error"),
                            QStringLiteral("for MemoPayee for Entity No:") + platform::SignedNumberText(GLOBAL.IEntityNo) +
                                QStringLiteral("\r\nfor Year:") + platform::SignedNumberText(year)),
              [&](platform::StepRunner& runner) {
                  long error = 0;
                  runner.step([&] {
                      db::ExecuteSQL(QStringLiteral("SELECT MAX(Memo_Pay_No)  FROM MemoPayees WHERE Entity_No = ") +
                                                e() + QStringLiteral(" AND Yr = ") + n(year),
                                            Module().rs, error, false);
                  });
                  runner.step([&] {
                      RecordSetPtr& rs = Module().rs;
                      // MAX over no rows still gives one row, whose value is NULL. The test for
                      // NULL is therefore what catches a year without memo payees; result then
                      // stays 0 and NextMemoPayeeNo starts the year at 1.
                      if (!rs || !rs->isOpen() || rs->RecordCount() == 0 || rs->Field(0).isNull()) return;
                      result = TextToLong(rs->Field(0).toString());
                  });
              });
    return result;
}

// Nothing is reserved by asking: with 7 as the highest number, each call gives 8 until a row with
// 8 has been inserted.
int32_t NextMemoPayeeNo(int year) { return MAXMemoPayeeNo(year) + 1; }

void MemoPayeeSQLRangeExist(int sortColumn, int year, RecordSetPtr& rs, bool& found) {
    platform::StepRunner runner(TitledBoxText(QStringLiteral("SQL Memo Payee Range Exist Error"), QString()));
    runner.step([&] { db::OpenTableReadOnly(Module().table(), rs); });
    QString sql = QStringLiteral("SELECT *  FROM MemoPayees WHERE Entity_No = ") + e() + QStringLiteral(" AND Yr = ") +
                  n(year);
    // A sort column of 0 or less adds no ORDER BY, and the rows then come in whatever order the
    // database delivers.
    if (sortColumn > 0) sql += QStringLiteral(" ORDER BY ") + MemoPayeeFieldName(sortColumn);
    long error = 0;
    runner.step([&] { db::ExecuteSQL(sql, rs, error, false); });
    bool result = false;
    // The answer is worked out in a local variable and handed over when the step has succeeded, so
    // found keeps the caller's value if the check fails.
    if (runner.step([&] {
            RequireRecordSet(rs);
            result = rs->isOpen() && rs->RecordCount() > 0;
        }))
        found = result;
}

// Hands out the current row and then moves on, so the record set always stands one row ahead of
// the values returned. Callers start with the record set from MemoPayeeSQLRangeExist and repeat
// the call until found is false; at the end memoPayNo and name keep the last values read.
void MemoPayeeSQLReadNext(RecordSetPtr& rs, int32_t& memoPayNo, QString& name, bool& found) {
    // The walk's box names the memo payee read so far in its own words ("for Memo Payee:"), not the module's
    // single-row label.
    platform::StepRunner runner([&](const platform::RuntimeError& err) {
        return QStringLiteral("SQL Read Error") + platform::SignedNumberText(err.number()) + QStringLiteral("\r\n") +
               err.description() + QStringLiteral("\r\n") + QStringLiteral("for Memo Payee:") +
               platform::SignedNumberText(memoPayNo);
    });
    bool atEnd = true;
    if (!runner.step([&] {
            RequireRecordSet(rs);
            atEnd = rs->eof();
        })) {
        found = false;
        return;
    }
    if (atEnd) {
        found = false;
        return;
    }
    found = true;
    runner.step([&] {
        memoPayNo = TextToLong(db::GetFieldText(QStringLiteral("Memo_Pay_No"), rs));
        name = db::GetFieldText(QStringLiteral("Memo_Pay_Name"), rs);
    });
    // Must follow the reading of the fields. Moving first would skip the first row and read past
    // the last one.
    runner.step([&] { rs->MoveNext(); });
}

void MemoPayeeSQLCloseRS(RecordSetPtr& rs) { Module().CloseRS(rs); }

void MemoPayeeSQLDeleteEntity(int entity, const QString& database) { Module().DeleteEntity(entity, database); }
void MemoPayeeSQLDropTable(const QString& database) { Module().DropTable(database); }

void MemoPayeeSQLBackup(int entity, int year, const QString& targetDatabase, const QString& sourceDatabase,
                        bool append) {
    RunMember(Module(), false, TitledBoxText(QStringLiteral("SQL BACKUP"), QStringLiteral("for MemoPayee")),
              [&](platform::StepRunner& runner) {
                  // The year is added as a further condition, so the text from BackupSql has to
                  // end inside its WHERE clause. Anything placed after that clause there, such as
                  // an ORDER BY, would break this statement.
                  const QString sql = db::BackupSql(Module(), entity, targetDatabase, sourceDatabase, append) +
                                      QStringLiteral(" AND Yr = ") + n(year);
                  long error = 0;
                  runner.step([&] { db::ExecuteSQL(sql, Module().rs, error, false); });
              });
}

void MemoPayeeSQLCopy(int fromEntity, int toEntity) { db::CopyEntity(Module(), fromEntity, toEntity); }
bool MemoPayeeSQLRestore(int toEntity, const QString& backupFile, int fromEntity) {
    return db::RestoreEntity(Module(), toEntity, backupFile, fromEntity);
}

// Restores one year in two stages: all rows are read from the backup into memory, then inserted
// under toEntity in one write. Nothing is deleted here, so memo payees the target entity already
// has for that year remain unless the caller removes them first, for which
// MemoPayeeSQLDeleteEntityYear exists.
void MemoPayeeSQLRestoreYear(int toEntity, const QString& backupFile, int fromEntity, int year) {
    RunMember(Module(), false, TitledBoxText(QStringLiteral("SQL RESTORE Year"), QStringLiteral("for MemoPayee")),
              [&](platform::StepRunner& runner) {
                  std::vector<QSqlRecord> rows;
                  db::DBConnectionHandle backup;
                  // The outcome of the read is kept because a failure halfway leaves some rows in
                  // the vector. Returning on false prevents such a partial list from being written
                  // as if it were the whole year.
                  const bool read = runner.step(
                      [&] {
                          QSqlDatabase db = openBackup(backup, backupFile);
                          QSqlQuery query = runOn(db, QStringLiteral("SELECT * FROM MemoPayees WHERE  Entity_No = ") +
                                                          n(fromEntity) + QStringLiteral(" AND Yr = ") + n(year));
                          while (query.next()) rows.push_back(query.record());
                      },
                      platform::StepRunner::NoIgnore);
                  // The rows are complete copies by now, so the backup can be closed before the
                  // write begins. It is closed on a failed read as well, because the test of read
                  // comes afterwards.
                  backup.close();
                  if (!read) return;
                  ScopedWrite write;
                  if (!write.Begun()) return;
                  for (const QSqlRecord& row : rows) {
                      const db::Row values = memoRow(row.value(QStringLiteral("Memo_Pay_No")).toInt(),
                                                            row.value(QStringLiteral("Memo_Pay_Name")).toString(),
                                                            row.value(QStringLiteral("Yr")).toInt());
                      db::Row target = values;
                      // memoRow has filled in the current entity, which need not be the one being
                      // restored. Without this replacement the rows would land in the current
                      // entity.
                      target[0] = {kEntity, SqlValue::Int(static_cast<int16_t>(toEntity))};
                      long error = 0;
                      runner.step([&] { db::ExecuteSQL(Module().InsertSql(target), Module().rs, error, false); });
                      // ExecuteSQL can report a failure through error without the runner being
                      // aborted, so both are tested after each row. Going on would commit a year
                      // with rows missing.
                      if (error != 0 || runner.aborted()) return;  // rolled back whole
                  }
                  write.Commit();
              });
}

}  // namespace chart::memo_payees

// ======================================================================== Address

namespace chart::addresses {


namespace {
constexpr int kLastWritten = 14;  // Name..Misc4
// Element i belongs to address field i; element 0 is not used. A shorter vector is allowed, and
// the fields it does not reach are written as empty text. Passing a partial list to an update
// therefore clears the remaining written fields.
QString textAt(const std::vector<QString>& texts, int i) {
    return i < static_cast<int>(texts.size()) ? noNul(texts[static_cast<size_t>(i)]) : QString();
}
}  // namespace

bool ADRSQLWrite(int32_t addressNo, const std::vector<QString>& texts) {
    GLOBAL.bDataChanged = 1;
    if (ADRSQLExist(addressNo)) return ADRSQLUpdate(addressNo, texts);
    return ADRSQLInsert(addressNo, texts);
}

// Addresses are looked up by number alone. They carry no entity, and a payee of any entity may
// refer to one.
bool ADRSQLExist(int32_t addressNo) {
    const RecordSetPtr rs = RunStatement(QStringLiteral("SELECT *  FROM Address WHERE Address_No = ") + n(addressNo));
    return rs->isOpen() && rs->RecordCount() > 0;
}

bool ADRSQLInsert(int32_t addressNo, const std::vector<QString>& texts) {
    // The values start with the address number to match the Address_No written literally at the
    // head of the column list. Each pass then adds one name and one value, which keeps both lists
    // at 15 entries.
    QStringList names, values{q(n(addressNo))};
    for (int i = 1; i <= kLastWritten; ++i) {
        names << ADRFieldName(i);
        values << q(textAt(texts, i));
    }
    return RunWriteMember(Module(), {QStringLiteral("INSERT INTO Address(Address_No,") + names.join(QLatin1Char(',')) +
                                     QStringLiteral(") VALUES(") + values.join(QLatin1Char(',')) + QLatin1Char(')')});
}

bool ADRSQLUpdate(int32_t addressNo, const std::vector<QString>& texts) {
    QStringList items;
    // Fields 15 to 21, which ADRColumnList also names, are not assigned and keep their stored
    // contents.
    for (int i = 1; i <= kLastWritten; ++i) items << db::SqlAssign(ADRFieldName(i), textAt(texts, i));
    return RunWriteMember(Module(), {QStringLiteral("UPDATE Address SET ") + items.join(QStringLiteral(", ")) +
                                     QStringLiteral(" WHERE Address_No = ") + n(addressNo)});
}

// The payees that name this address are not changed. PAYSQLAddressUseCount tells how many there
// are over all entities, and PAYSQLUpdateAddressNo gives a payee of the current entity another
// number.
bool ADRSQLDelete(int32_t addressNo) {
    return RunWriteMember(Module(), {QStringLiteral("DELETE FROM Address WHERE Address_No = ") + n(addressNo)});
}

int32_t MAXADRNo() {
    const RecordSetPtr rs = RunStatement(QStringLiteral("SELECT MAX(Address_No)  FROM Address"));
    // On an empty table MAX gives a row holding NULL, which becomes 0, so that NextADRNo begins
    // with 1. The highest number is taken over the whole table because addresses are numbered
    // across entities.
    if (!rs->isOpen() || rs->RecordCount() == 0 || rs->Field(0).isNull()) return 0;
    return TextToLong(rs->Field(0).toString());
}

int32_t NextADRNo() { return MAXADRNo() + 1; }

long ADRSQLCount() {
    // A database may lack the Address table. Asking first makes that case count as 0 addresses
    // instead of letting the SELECT fail.
    if (!ADRTableExists()) return 0;
    const RecordSetPtr rs = RunStatement(QStringLiteral("SELECT COUNT(*) FROM Address"));
    return rs->isOpen() && rs->RecordCount() > 0 ? rs->Field(0).toLongLong() : 0;
}

QString ADRColumnList() {
    QStringList names;
    for (int i = 1; i <= 21; ++i) names << ADRFieldName(i);
    return names.join(QStringLiteral(", "));
}

void ADRSQLDropTable(const QString& database) { Module().DropTable(database); }

// Copies the whole table with its numbers, whatever entity the addresses belong to.
// ADRSQLBackupEntity is the form for the addresses of a single entity.
void ADRSQLBackup(const QString& targetDatabase, const QString& sourceDatabase, bool append) {
    RunMember(Module(), false, TitledBoxText(QStringLiteral("SQL BACKUP"), QStringLiteral("for ADR")),
              [&](platform::StepRunner& runner) {
                  const QString sql = db::CopyTableSql(Module().table(), targetDatabase, sourceDatabase, append);
                  long error = 0;
                  runner.step([&] { db::ExecuteSQL(sql, Module().rs, error, false); });
              });
}

QString ADRSQLBackupEntitySql(int entity, const QString& targetDatabase, const QString& sourceDatabase, bool append) {
    const QString address = db::SqlQualifiedName(sourceDatabase, QStringLiteral("Address"));
    const QString payee = db::SqlQualifiedName(sourceDatabase, QStringLiteral("Payee"));
    // The second table is added with a comma, so the text from CopyTableSql must end with its FROM
    // clause. The join picks the addresses that a payee of the entity names; those used by no
    // payee, or by payees of other entities alone, are left out.
    QString sql = db::CopyTableSql(Module().table(), targetDatabase, sourceDatabase, append) +
                  QStringLiteral(", ") + payee + QStringLiteral(" WHERE ") + address + QStringLiteral(".Address_No = ") +
                  payee + QStringLiteral(".Address_No AND ") + payee + QStringLiteral(".Entity_No = ") + n(entity);
    // Every column but the number: the copy numbers its addresses anew. An append therefore goes into the Address
    // table that the first copy made (without the number column); the books' own layout, whose number may not be
    // empty, cannot take these rows at all.
    QStringList qualified;
    for (int i = 1; i <= 21; ++i) qualified << address + QLatin1Char('.') + ADRFieldName(i);
    // Puts the qualified columns in place of the select list. A bare * would also bring in the
    // columns of Payee, and Address_No exists in both tables, so each name needs its table in
    // front.
    sql.replace(QLatin1Char('*'), qualified.join(QStringLiteral(", ")));
    return sql;
}

void ADRSQLBackupEntity(int entity, const QString& targetDatabase, const QString& sourceDatabase, bool append) {
    RunMember(Module(), false, TitledBoxText(QStringLiteral("SQL BACKUP"), QStringLiteral("for ADR")),
              [&](platform::StepRunner& runner) {
                  const QString sql = ADRSQLBackupEntitySql(entity, targetDatabase, sourceDatabase, append);
                  long error = 0;
                  runner.step([&] { db::ExecuteSQL(sql, Module().rs, error, false); });
              });
}

}  // namespace chart::addresses
