/*
 * Brings an existing books database up to the current layout at program start. UpgradeDatabase
 * makes the family tables, reads the stored version and walks a ladder of rungs; a rung applies
 * its steps, is checked against the tables themselves, and only then has its version recorded. A
 * failure throws out of the walk, so the next start takes up again at the rung that failed. Tables
 * outside the ladder are made afterwards by a plain test for existence. The flag from
 * EnsureFamilyTables is shared with the rungs, which treat freshly made family tables differently
 * from old ones.
 */
#include "db/SchemaUpgrade.h"

#include "ledger/BalancesTable.h"

#include <functional>

#include "app/CommonArea.h"
#include "app/MessageBoxes.h"
#include "app/Startup.h"
#include "app/SystemServices.h"
#include "db/AutoRptTables.h"
#include "db/CheckFormTable.h"
#include "db/EntityAbbreviation.h"
#include "db/SchemaAlter.h"
#include "db/SchemaVersion.h"
#include "db/SqlConnection.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "db/TCALinkTable.h"
#include "db/TableModule.h"
#include "db/UpgradeFamilySteps.h"
#include "platform/ConnectString.h"
#include "platform/ErrorBox.h"
#include "platform/SqlDialect.h"
#include "users/UserTablesSchema.h"

namespace db {
namespace {

using db::TableExists;

const QString kCrLf = QStringLiteral("\r\n");

// One version step. apply and done must agree on what they pass over: where apply skips an absent
// table, done has to count it as finished, or the upgrade would stop at this rung on every start.
struct Rung {
    int units;                         // version in ten-thousandths
    std::function<bool()> due;         // extra condition besides the version (8.9229)
    std::function<void()> apply;       // the steps; each skips what is already there
    std::function<bool()> done;        // the change stands
};

// ---- primary keys of the ledger and chart tables (their table modules own the members of the same build)

struct KeyStep {
    const char* table;
    const char* shortName;
    // The key columns alone, in key order; the table's other columns are not listed.
    QStringList columns;
};

// Passes over an absent table and one that already has a primary key, so a rung that is run again
// after a stop does not try to add a second key.
void addKey(const KeyStep& k) {
    const QString table = QLatin1String(k.table);
    if (!TableExists(table) || alter::HasPrimaryKey(table)) return;
    db::TableSpec spec;
    spec.table = table;
    spec.shortName = QLatin1String(k.shortName);
    spec.columns = k.columns;
    // Positions count from 1 within spec.columns, which holds nothing but the key: kAccounts gives
    // Entity_No, Account_No and the positions 1, 2.
    for (int i = 1; i <= k.columns.size(); ++i) spec.keyColumns << i;
    db::TableModule(spec).AddPrimaryKey();
}

// The done test that goes with addKey. An absent table counts as keyed because addKey leaves it
// alone; books without a Memos table can still pass 88361.
bool keyed(const char* table) { return !TableExists(QLatin1String(table)) || alter::HasPrimaryKey(QLatin1String(table)); }

// The order of the columns is the order within the key, and it differs between tables: here Yr
// comes last, in Memos and Distributions it comes second.
const KeyStep kTransactions{"Transactions", "TRN", {"Entity_No", "Trans_No", "Yr"}};
const KeyStep kAccounts{"Accounts", "ACT", {"Entity_No", "Account_No"}};
const KeyStep kPayee{"Payee", "PAY", {"Entity_No", "Pay_No"}};
const KeyStep kBalances{"Balances", "BAL", {"Entity_No", "Account_No", "Yr"}};
const KeyStep kCOAIdx{"COAIdx", "GRPIDX", {"Entity_No", "Index_No"}};
const KeyStep kAccountIdx{"AccountIdx", "ACTIDX", {"Entity_No", "Index_No"}};
const KeyStep kPayeeIdx{"PayeeIdx", "PAYIDX", {"Entity_No", "Index_No"}};
const KeyStep kMemoPayees{"MemoPayees", "MemoPayee", {"Entity_No", "Yr", "Memo_Pay_No"}};
const KeyStep kMemos{"Memos", "Mem", {"Entity_No", "Yr", "Memo_No"}};
const KeyStep kDistributions{"Distributions", "DIS", {"Entity_No", "Yr", "Trans_No", "Line_No"}};
const KeyStep kCOA{"COA", "GRP", {"Entity_No", "Group_No"}};
const KeyStep kPayeeAE{"PayeeAE", "PAYAE", {"Entity_No", "Pay_No", "Line_No"}};

// ---- Memos and Balances steps (the ledger modules' members of the same build)

void runStep(const QString& table, const QString& title, const QString& forText, const QStringList& statements) {
    // The one record set is opened for the table, handed to each statement and closed at the end,
    // also when the loop breaks off early.
    db::RecordSetPtr rs;
    // Builds the text for an error raised inside a step: the title with the signed error number,
    // the description, then what the step was for, each on its own line.
    platform::StepRunner runner([&](const platform::RuntimeError& e) {
        return title + platform::SignedNumberText(e.number()) + kCrLf + e.description() + kCrLf + forText;
    });
    runner.step([&] { db::OpenTableUpdate(table, rs); });
    for (const QString& sql : statements) {
        long error = 0;
        runner.step([&] { db::ExecuteSQL(sql, rs, error, false); });
        // A statement can fail in two ways, by its error number or by the runner giving up; either
        // one keeps the later statements from running. Nothing is returned, so the caller has to
        // look at the table to learn whether the change took.
        if (error != 0 || runner.aborted()) break;
    }
    db::CloseTableUpdate(table, rs);
}

// Asks for the column's type first, so a Memos table that already has an integer Memo_Type is not
// altered again.
void MemoTypeToInteger() {
    const QString table = QStringLiteral("Memos");
    if (!TableExists(table) || alter::HasColumnType(table, QStringLiteral("Memo_Type"), QStringLiteral("integer"))) return;
    db::RecordSetPtr rs;
    db::OpenTableUpdate(table, rs);
    alter::RunAlterColumn(table, QStringLiteral("Memo_Type"), QStringLiteral("integer"), rs);
    db::CloseTableUpdate(table, rs);
}

// Name and type of each monthly column of Balances. The numbers run from 0 to 12, so a base name
// gives 13 columns: four bases make 52 DOUBLE columns, Cost0 to Price12, and Eval_Date0 to
// Eval_Date12 add 13 DATE columns, 65 in all. Adding and checking both use this list and so cannot
// drift apart.
std::vector<std::pair<QString, QString>> twelveMonthColumns() {
    std::vector<std::pair<QString, QString>> out;
    for (const char* base : {"Cost", "Tax", "Qty", "Price"})
        for (int i = 0; i <= 12; ++i) out.emplace_back(QLatin1String(base) + QString::number(i), QStringLiteral("DOUBLE"));
    for (int i = 0; i <= 12; ++i) out.emplace_back(QStringLiteral("Eval_Date") + QString::number(i), QStringLiteral("DATE"));
    return out;
}

// Compares names only; a column that exists with another type still counts as present.
bool hasTwelveMonthColumns() {
    for (const auto& [name, type] : twelveMonthColumns())
        if (!alter::ColumnExists(QStringLiteral("Balances"), name)) return false;
    return true;
}

// Adds just the columns that are absent, so a run that broke off can be completed. If Cost, Tax
// and Qty are there in full, 26 columns are left: 13 for Price and 13 for Eval_Date.
void AddTwelveMonthColumns() {
    std::vector<std::pair<QString, QString>> missing;
    for (const auto& column : twelveMonthColumns())
        if (!alter::ColumnExists(QStringLiteral("Balances"), column.first)) missing.push_back(column);
    if (missing.empty()) return;
    runStep(QStringLiteral("Balances"), QStringLiteral("SQL BAL Add 12 Month A/L Info Error"), QStringLiteral("for tableBalances"),
            alter::AddColumnsSql(QStringLiteral("Balances"), missing));
}

// The one-time filling of the new columns: every month of each of an entity's years takes the account's current
// single values (balance-sheet accounts; others 0). The Balances module owns it.
bool InitTwelveMonthValues() {
    // Without an Accounts table the filling is left out and the rung can still complete.
    if (!TableExists(QStringLiteral("Accounts"))) return true;
    ledger::balances::Init12MonthALInfo();
    return true;
}

// ---- access control switch

void SetAccessControlOn() {
    // This is an UPDATE and inserts nothing, so the 'Enabled' row has to be in the table before
    // the call.
    db::RecordSetPtr rs;
    long error = 0;
    db::OpenTableUpdate(QStringLiteral("AccessFamilySettings"), rs);
    db::ExecuteSQL(QStringLiteral("UPDATE AccessFamilySettings SET SettingValue = 'true' WHERE SettingName = "
                                         "'Enabled'"),
                          rs, error, false);
    db::CloseTableUpdate(QStringLiteral("AccessFamilySettings"), rs);
}

// Absent tables pass, as in keyed, so that a rung is not held up by a table the books do not have.
bool isType(const char* table, const char* column, const char* type) {
    return !TableExists(QLatin1String(table)) || alter::HasColumnType(QLatin1String(table), QLatin1String(column), QLatin1String(type));
}
// Has no allowance for an absent table, unlike isType. Rungs on tables that may be absent
// therefore test for the table first; Entity needs no such test because UpgradeDatabase checks it
// at the start.
bool hasColumn(const char* table, const char* column) {
    return alter::ColumnExists(QLatin1String(table), QLatin1String(column));
}

// Decides whether rung 88068 keeps the table or drops it, and is that rung's done test as well. An
// absent table gives false. If the layout that EntityAllocSQLCreateTable makes is changed, this
// test must change with it, or the rung would drop the table and then stop the upgrade.
bool currentEntityAllocation() {
    const QString t = QStringLiteral("EntityAllocation");
    return TableExists(t) && alter::HasColumnType(t, QStringLiteral("Allocation"), QStringLiteral("decimal(14,10)")) &&
           alter::HasColumnType(t, QStringLiteral("Yr"), QStringLiteral("char(9)")) &&
           alter::ColumnExists(t, QStringLiteral("Family_No")) && alter::ColumnExists(t, QStringLiteral("Mth"));
}

// Rungs must stand in ascending order of version, since the walk raises its version after each
// one: a rung 88300 placed behind 88318 would be skipped. The lambdas hold familiesNew by
// reference, so the caller's variable has to outlive the returned vector; a temporary would not
// do.
std::vector<Rung> ladder(const bool& familiesNew) {
    auto always = [] { return true; };
    return {
        {88047, always, [] { db::entity::USRSQLWidenEntityAbbr(); },
         [] { return isType("Entity", "Entity_Abbr", "varchar(255)"); }},
        {88068, always,
         [] {
             // A table already in its current layout keeps its rows.
             if (currentEntityAllocation()) return;
             // The old rows go with the table. This line is reached only when one of the layout
             // tests failed, for instance an Allocation that is not decimal(14,10).
             if (EntityAllocTableExists()) EntityAllocSQLDropTable();
             EntityAllocSQLCreateTable();
         },
         [] { return currentEntityAllocation(); }},
        {88218, always,
         [] {
             db::entity::USRSQLAddClosedYearColumn();
             db::entity::USRSQLClosedMonthsToInteger();
         },
         [] { return hasColumn("Entity", "Opt_Closed_Year") && isType("Entity", "Opt_Closed_Months", "integer"); }},
        {88318, always, [] { addKey(kTransactions); }, [] { return keyed("Transactions"); }},
        {88323, always,
         [] {
             addKey(kAccounts);
             addKey(kPayee);
         },
         [] { return keyed("Accounts") && keyed("Payee"); }},
        {88331, always, [] { addKey(kBalances); }, [] { return keyed("Balances"); }},
        {88341, always, [] { addKey(kCOAIdx); }, [] { return keyed("COAIdx"); }},
        {88348, always, [] { addKey(kAccountIdx); }, [] { return keyed("AccountIdx"); }},
        {88351, always, [] { addKey(kPayeeIdx); }, [] { return keyed("PayeeIdx"); }},
        {88361, always,
         [] {
             addKey(kMemoPayees);
             addKey(kMemos);
             addKey(kDistributions);
         },
         [] { return keyed("MemoPayees") && keyed("Memos") && keyed("Distributions"); }},
        {88362, always,
         [&familiesNew] {
             // These tables have key steps of their own instead of a KeyStep, so the tests that
             // addKey makes inside are written out here.
             if (TableExists(QStringLiteral("AutoRpt")) && !alter::HasPrimaryKey(QStringLiteral("AutoRpt")))
                 db::auto_rpt::AutoRptSQLAddPrimaryKey();
             if (TableExists(QStringLiteral("AutoRptSet")) && !alter::HasPrimaryKey(QStringLiteral("AutoRptSet")))
                 db::auto_rpt_set::AutoRptSetSQLAddPrimaryKey();
             if (TableExists(QStringLiteral("Check_Form")) && !alter::HasPrimaryKey(QStringLiteral("Check_Form")))
                 db::check_form::CHKSQLAddPrimaryKey();
             // A table made by this upgrade has its layout already: EntityAllocation its key, EntityFamily none (the
             // start-up drops its key after the upgrade).
             if (!keyed("EntityAllocation")) EntityAllocSQLAddPrimaryKey();
             if (!familiesNew && !keyed("EntityFamily")) EntityFamilySQLAddPrimaryKey();
             addKey(kCOA);
             addKey(kPayeeAE);
         },
         [&familiesNew] {
             return keyed("AutoRpt") && keyed("AutoRptSet") && keyed("Check_Form") && keyed("EntityAllocation") &&
                    (familiesNew || keyed("EntityFamily")) && keyed("COA") && keyed("PayeeAE");
         }},
        {88363, always, [] { MemoTypeToInteger(); }, [] { return isType("Memos", "Memo_Type", "integer"); }},
        {88405, always, [] { EntityAllocSQLAlterAllocation(); },
         [] { return isType("EntityAllocation", "Allocation", "decimal(14,10)"); }},
        // The database password is a setting here; there is nothing to set in the books (recorded as done).
        {89151, always, [] {}, always},
        {89152, always,
         [] {
             if (!TableExists(QStringLiteral("Balances"))) return;
             AddTwelveMonthColumns();
             // The filling does not depend on whether columns were just added: an earlier start
             // may have added them all and stopped before the amounts were set. If columns are
             // still absent it is left out, and the done test then stops the upgrade.
             if (hasTwelveMonthColumns() && !InitTwelveMonthValues())
                 throw platform::RuntimeError(platform::kErrCommand,
                                              QStringLiteral("The 12 month A/L Info amounts could not be initialized."));
         },
         [] { return !TableExists(QStringLiteral("Balances")) || hasTwelveMonthColumns(); }},
        {89226, always,
         [] {
             // The widening of rung 88047 is repeated because this rung's done test asks for the
             // same type again. The trims change data only, and that test does not see them.
             db::entity::USRSQLWidenEntityAbbr();
             db::entity::USRSQLTrimEntityAbbr();
             FamilySQLWidenFamilyName();
             FamilySQLTrimFamilyName();
         },
         [] { return isType("Entity", "Entity_Abbr", "varchar(255)") && isType("Family", "Family_Name", "varchar(255)"); }},
        {89227, always,
         [&familiesNew] {
             if (!familiesNew) EntityFamilySQLAddEntityOrder();
         },
         [&familiesNew] { return familiesNew || !EntityFamilyTableExists() || hasColumn("EntityFamily", "Entity_Order"); }},
        {89228, always, [] { EntityAllocSQLAlterAllocation(); },
         [] { return isType("EntityAllocation", "Allocation", "decimal(14,10)"); }},
        // Asked at every start: a database that already has the column skips the rung without recording it.
        {89229, [] { return !EntityFamilyHasLastUpdated(); },
         [&familiesNew] {
             if (familiesNew) return;
             // Renumbering and the key rebuild come before the new column, since due looks for
             // that column: a stop in either of them leaves it absent, and the rung is taken up
             // again at the next start.
             FamilySQLRenumber();
             EntityFamilySQLRebuildKey();
             EntityFamilySQLAddLastUpdated();
             FamilySQLAddLastModified();
         },
         [&familiesNew] {
             return familiesNew || ((!EntityFamilyTableExists() || (hasColumn("EntityFamily", "EntityFamily_Last_Updated") &&
                                                                         isType("EntityFamily", "Entity_Order", "integer"))) &&
                                    (!FamilyTableExists() || hasColumn("Family", "Family_Last_Modified")));
         }},
        {89230, always,
         [] {
             if (!TableExists(QStringLiteral("TCALink"))) db::tca_link::TCALinkSQLCreateTable();
             db::entity::USRSQLAddLogonUserColumn();
         },
         [] { return TableExists(QStringLiteral("TCALink")) && hasColumn("Entity", "Logon_User"); }},
        {89301, always, [] { db::entity::USRSQLAddReportOptionColumns(); },
         [] {
             for (const char* c : {"Rpt_Opt_Alloc", "Rpt_Opt_Alloc2", "Rpt_Opt_AllocPercentNo", "Rpt_Opt_ROI", "Rpt_Opt_ROIPercentNo"})
                 if (!hasColumn("Entity", c)) return false;
             return true;
         }},
    };
}

// Dividing by 10000.0 keeps the fraction, so 89301 becomes 8.9301; a whole-number division would
// leave 8.
QString versionText(int units) { return db::GeneralNumberText(units / 10000.0); }

// The versions of earlier rungs are already recorded when this throws and stay so. The exception
// leaves UpgradeDatabase, so the tables made after the ladder wait for a later start too.
[[noreturn]] void stopAt(int units, const QString& why) {
    throw platform::RuntimeError(platform::kErrCommand,
                                 QStringLiteral("The database could not be upgraded to version ") + versionText(units) +
                                     QStringLiteral(": ") + why + kCrLf +
                                     QStringLiteral("The upgrade stops here and is tried again at the next start."));
}

// The session, user and access-group tables that earlier builds made on SQLite numbered their rows by a plain
// INTEGER key, which hands the highest number out again once its row is deleted: a second copy of the program then
// took the number of a session that had ended, and that session's late heartbeat or end reached the running copy's
// row. Such a table is built anew with an AUTOINCREMENT key, its rows and their numbers kept (the numbers that other
// tables hold stay right). A table that cannot be rebuilt now (another copy holding the books) is tried again at the
// next start; the servers' counters never hand a number out twice.
void keepCounterNumbers() {
    // Backend::Access is the SQLite file; the other back-ends need no rebuild.
    if (db::CurrentDialect().backend() != platform::Backend::Access) return;
    static const char* const counters[][2] = {
        {"UserActivity", "Id"}, {"LoginUser", "User_Id"}, {"AccessFamily", "Id"}, {"AccessFamilySettings", "Id"}};
    for (const auto& [table, column] : counters) {
        const QString name = QLatin1String(table);
        if (!TableExists(name) || alter::KeepsCounterNumbers(name, QLatin1String(column))) continue;
        db::RecordSetPtr rs;
        db::OpenTableUpdate(name, rs);
        alter::RunMakeCounter(name, QLatin1String(column), rs);
        db::CloseTableUpdate(name, rs);
    }
}

// These tables have no rung and no version: each start looks for them by name and makes what is
// absent. It runs only after the whole ladder has passed.
void createMissingTables() {
    if (!TableExists(QStringLiteral("UserActivity"))) users::UserActivitySQLCreateTable();
    if (!TableExists(QStringLiteral("AccessFamily"))) users::AccessFamilySQLCreateTable();
    if (!TableExists(QStringLiteral("AccessFamilyEntity"))) users::AccessFamilyEntitySQLCreateTable();
    if (!TableExists(QStringLiteral("AccessFamilyUser"))) users::AccessFamilyUserSQLCreateTable();
    if (!TableExists(QStringLiteral("LoginUser"))) users::LoginUserSQLCreateTable();
    if (!EntityMonthTableExists()) {
        EntityMonthSQLCreateTable();
        // The migration belongs to the start that makes the table; a table found in place is not
        // migrated again. The second test keeps it from running when the creation failed.
        if (EntityMonthTableExists()) EntityMonthSQLMigrateAll();
    }
    // Comes after AccessFamily has been made, because the switch depends on its rows. An
    // AccessFamily table made just now without rows leaves the setting as created.
    if (!TableExists(QStringLiteral("AccessFamilySettings"))) {
        users::AccessFamilySettingsSQLCreateTable();
        // Books that already have access families keep their access control switched on.
        if (TableExists(QStringLiteral("AccessFamilySettings")) && AccessFamiliesExist()) SetAccessControlOn();
    }
}

}  // namespace

// Lists the versions without running a step: building the ladder only stores the lambdas. The
// flag's value does not matter here, but it must live until the loop ends. The last entry is
// 89301.
std::vector<int> UpgradeLadderVersions() {
    bool familiesNew = false;
    std::vector<int> out;
    for (const Rung& r : ladder(familiesNew)) out.push_back(r.units);
    return out;
}

// True only when the Family table was absent and has been made and filled in this call. Making
// EntityFamily or EntityAllocation alone gives false, and so does a Family table that could not be
// created.
bool EnsureFamilyTables() {
    if (!EntityFamilyTableExists()) EntityFamilySQLCreateTable();
    if (!EntityAllocTableExists()) EntityAllocSQLCreateTable();
    if (FamilyTableExists()) return false;
    FamilySQLCreateTable();
    if (!FamilyTableExists()) return false;
    FamilyAddAllEntities();
    return true;
}

bool AccessFamiliesExist() {
    if (!TableExists(QStringLiteral("AccessFamily"))) return false;
    db::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL(QStringLiteral("SELECT Id, FamilyName, LastModified FROM AccessFamily ORDER BY Id DESC"), rs,
                          error, false);
    // The count is taken before the record set is closed. A failed query counts as no families,
    // which leaves access control as it was.
    const bool any = error == 0 && rs && rs->isOpen() && rs->RecordCount() > 0;
    db::CloseRecordset(rs);
    return any;
}

void UpgradeDatabase() {
    // Many rungs alter Entity without looking for it first, so its absence is dealt with before
    // anything is changed.
    if (!db::entity::USRSQLTableExists()) {
        app::startup::FatalMessageAndEnd(
            QStringLiteral("Cannot locate Quexal entity database.") + kCrLf + kCrLf +
            QStringLiteral("Ensure Quexal database exists in program data directory.") + kCrLf +
            QStringLiteral("Verify connection string:") + kCrLf +
            platform::MaskConnectSecrets(db::GetConnectString(false)));
    }
    // Runs at every start whatever the stored version, and before the ladder, which needs the
    // answer.
    const bool familiesNew = EnsureFamilyTables();

    float stored = 0;
    db::ReadDBVersion(stored);
    // From here on versions are compared as whole ten-thousandths, which avoids comparing floats
    // for equality.
    int units = db::VersionUnits(stored);
    if (GLOBAL.SQL.bSQLLog)
        db::WriteSqlLog(0, QStringLiteral("using DBVersion=") + versionText(units) +
                                      QStringLiteral(" and running App Version=") + app::AppVersionText());

    for (const Rung& rung : ladder(familiesNew)) {
        if (!rung.due()) continue;
        // With 8.8361 stored, units is 88361: that rung and those before it are passed over, and
        // 88362 is the first to run.
        if (rung.units <= units) continue;
        // The steps test for their own change first; data steps (trims, fillings) are safe to repeat.
        try {
            rung.apply();
        } catch (const platform::RuntimeError& e) {
            stopAt(rung.units, e.description());
        }
        // A step may fail without throwing, so the tables are asked. Recording comes last: a
        // program ended between apply and the write repeats the rung, which is why steps have to
        // bear being run twice.
        if (!rung.done()) stopAt(rung.units, QStringLiteral("its change did not take."));
        if (!db::WriteDBVersion(static_cast<float>(rung.units / 10000.0)))
            stopAt(rung.units, QStringLiteral("the version could not be recorded."));
        units = rung.units;
    }

    createMissingTables();
    // Follows createMissingTables, so tables made a moment ago are checked for their counters as
    // well.
    keepCounterNumbers();
    EntityFamilySQLDeleteOrphans();
}

}  // namespace db
