/*
 * Keeps the memberships in EntityFamily numbered by Entity_Order, finds what changed in them, and
 * loads or saves them for the editor. Removing, moving and renumbering read the present members
 * and rewrite their orders inside one RequiredTransaction, so a failure leaves no half-numbered
 * family. The searches turn the caller's arrays, used from element 1, into SQL lists and return
 * arrays of the same shape. Ownership is fetched as one sorted record set and then consumed member
 * by member. Operations share moduleRs, so one must be finished with it before it calls another.
 */
#include "families/EntityFamilyMembership.h"

#include <algorithm>

#include "db/EntityTable.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "families/FamilySqlSupport.h"
#include "families/FamilyTable.h"
#include "platform/NumberFormat.h"
#include "platform/SqlDialect.h"

namespace families::entity_family {

using families::Run;
using families::Runner;
using platform::StepRunner;

namespace {

const QString kTable = QStringLiteral("EntityFamily");
RecordSetPtr moduleRs;  // the module record set of these operations: empty between calls

QString num(long n) { return QString::number(n); }
QString forFamilyUpper(long n) { return QStringLiteral("for Family:") + platform::SignedNumberText(n); }

void openRead() { db::OpenTableRead(kTable, moduleRs); }
void closeRead() { db::CloseTableRead(kTable, moduleRs); }
void openUpdate() { db::OpenTableUpdate(kTable, moduleRs); }
void closeUpdate() { db::CloseTableUpdate(kTable, moduleRs); }

// Marks the family itself as changed. Removal and swap run it inside their transaction, so stamp
// and change stand or fall together; plain renumbering does not use it.
QString familyStamp(int16_t familyNo) {
    return QStringLiteral("UPDATE Family SET Family_Last_Modified=") + families::Now() +
           QStringLiteral(" WHERE Family_No=") + num(familyNo);
}

// Addresses rows by the pair of numbers, so a statement ending in it touches every row that holds
// the pair.
QString memberWhere(int16_t familyNo, int entityNo) {
    return QStringLiteral(" WHERE Family_No=") + num(familyNo) + QStringLiteral(" AND Entity_No=") + num(entityNo);
}

// A transaction that must be open for the operation to go on, so that a failure leaves the table as it was.
class RequiredTransaction {
public:
    // Throws before the operation has written anything; otherwise the statements would run one by
    // one with nothing to roll back.
    RequiredTransaction() {
        if (!transaction_.active())
            throw platform::RuntimeError(platform::kErrCommand, QStringLiteral("Cannot begin a transaction"));
    }
    void Commit() {
        if (!transaction_.Commit())
            throw platform::RuntimeError(platform::kErrCommand, QStringLiteral("Cannot commit the transaction"));
    }

private:
    // Leaving the scope without Commit, by return or by exception, undoes the work through this
    // member.
    families::Transaction transaction_;
};

// The members of a family in Entity_Order, those without an order first.
std::vector<int> membersInOrder(int16_t familyNo, bool& hasNull, bool& hasGap) {
    hasNull = hasGap = false;
    std::vector<int> members;
    const RecordSetPtr rs = Run(QStringLiteral("SELECT Entity_No,Entity_Order FROM EntityFamily WHERE Family_No=") +
                                num(familyNo) + QStringLiteral(" ORDER BY Entity_Order"));
    // Starting at 0 demands order 1 of the first member. Orders 1, 2, 4 show a gap at 4
    // (difference 2), orders 2, 3 at the first member, and 1, 1, 2 at the repeated 1 (difference
    // 0).
    long previous = 0;
    for (; rs && !rs->eof(); rs->MoveNext()) {
        members.push_back(rs->Field(0).toInt());
        const QVariant order = rs->Field(1);
        if (order.isNull()) hasNull = true;
        else if (!hasGap && order.toLongLong() - previous != 1) hasGap = true;
        if (!order.isNull()) previous = order.toLongLong();
    }
    // A member without an order has no place in 1..n, so NULL, 1, 2 counts as a gap although 1, 2
    // is consecutive.
    if (hasNull) hasGap = true;
    return members;
}

// Entity_Order 1, 2, 3 ... in the given order; EntityFamily_Last_Updated is left alone.
void writeOrder(int16_t familyNo, const std::vector<int>& members) {
    // Members 7, 4 get orders 1, 2. Between two statements the family can hold one order twice, so
    // callers open a transaction first. An entity listed twice ends with its later number; a
    // non-member matches no row.
    for (size_t i = 0; i < members.size(); ++i)
        Run(QStringLiteral("UPDATE EntityFamily SET Entity_Order=") + num(static_cast<long>(i + 1)) +
            memberWhere(familyNo, members[i]));
}

// Entity_Order of a member; false when it is not one. A NULL order reads as 0.
bool orderOf(int16_t familyNo, int entityNo, long& order) {
    const RecordSetPtr rs =
        Run(QStringLiteral("SELECT Entity_Order FROM EntityFamily") + memberWhere(familyNo, entityNo));
    if (!rs || rs->eof()) return false;
    order = rs->Field(0).toLongLong();
    return true;
}

// The caller's numbers of elements 1..count (element 0 unused), count clipped to the array.
std::vector<int> givenNumbers(const std::vector<int16_t>& entities, int count) {
    std::vector<int> out;
    // The size becomes an int before 1 is taken off, so an empty array gives -1 and no elements.
    // With {0, 5, 8} and count 5, last is min(5, 2) = 2 and the result is 5, 8.
    const int last = std::min<int>(count, static_cast<int>(entities.size()) - 1);
    for (int i = 1; i <= last; ++i) out.push_back(entities[static_cast<size_t>(i)]);
    return out;
}

void setResult(const std::vector<int16_t>& found, std::vector<int16_t>& result, int& resultCount) {
    // Element 0 is an unused 0, so the array is one longer than the count: {4, 9} becomes {0, 4,
    // 9} with resultCount 2.
    result.assign(1, 0);
    result.insert(result.end(), found.begin(), found.end());
    resultCount = static_cast<int>(found.size());
}

std::vector<int16_t> entityNumbers(const QString& statement) {
    std::vector<int16_t> out;
    moduleRs = Run(statement);
    for (; moduleRs && !moduleRs->eof(); moduleRs->MoveNext())
        out.push_back(static_cast<int16_t>(moduleRs->Field(0).toInt()));
    return out;
}

// A membership without an Entity row survives the LEFT JOIN with e.Deleted NULL, and the test
// e.Deleted=0 in the searches then drops it. It therefore counts as gone in the delete search and
// is not reported as new.
const QString kMembersJoin =
    QStringLiteral("SELECT ef.Entity_No FROM EntityFamily ef LEFT JOIN Entity e ON e.Entity_No = ef.Entity_No WHERE ");

}  // namespace

// ---- order

void EntityFamilySQLDeleteEntity(int16_t familyNo, int16_t entityNo) {
    auto run = Runner(QStringLiteral("SQL EntityFamily Delete Entity From Family"), QString());
    run.step([&] { openUpdate(); });
    // One transaction for the whole removal: a failure rolls it back before the box, and Retry starts afresh.
    run.step(
        [&] {
            RequiredTransaction transaction;
            long k = 0;
            if (!orderOf(familyNo, entityNo, k)) {
                transaction.Commit();
                return;
            }
            // Members without an order (written by a save or the all-entities sync) are numbered first, so the
            // gap can be closed.
            bool hasNull = false, hasGap = false;
            const std::vector<int> members = membersInOrder(familyNo, hasNull, hasGap);
            if (hasNull) {
                writeOrder(familyNo, members);
                // Read again because a member without an order gave k = 0 before. With that value
                // the query below would pick all remaining members and shift them.
                orderOf(familyNo, entityNo, k);
            }
            Run(QStringLiteral("DELETE FROM EntityFamily") + memberWhere(familyNo, entityNo));
            Run(familyStamp(familyNo));
            // Collected before any row is updated, so the updates cannot disturb the rows still
            // being read. With A, B, C at 1, 2, 3 and B removed, k is 2 and C alone moves, from 3
            // to 2.
            std::vector<std::pair<int, long>> behind;
            const RecordSetPtr rs =
                Run(QStringLiteral("SELECT Entity_No,Entity_Order FROM EntityFamily WHERE Family_No=") + num(familyNo) +
                    QStringLiteral(" AND Entity_Order>") + num(k));
            for (; rs && !rs->eof(); rs->MoveNext())
                behind.emplace_back(rs->Field(0).toInt(), static_cast<long>(rs->Field(1).toLongLong()));
            // The new EntityFamily_Last_Updated lets EntityFamilyModificationSearch report the
            // shifted members; the numbering done by writeOrder is not reported.
            for (const auto& [member, order] : behind)
                Run(QStringLiteral("UPDATE EntityFamily SET EntityFamily_Last_Updated=") + families::Now() +
                    QStringLiteral(",Entity_Order=") + num(order - 1) + memberWhere(familyNo, member));
            transaction.Commit();
        },
        StepRunner::NoIgnore);
    closeUpdate();
}

void EntityFamilySQLDeleteEntityFromAllFamilies(int16_t entityNo) {
    auto run = Runner(QStringLiteral("An error occured when deleting the entity from all familes."), QString());
    // Each removal has its own transaction, so a failure in one family leaves the earlier ones
    // done. When the step is repeated, those families take the non-member path and stay unchanged.
    run.step([&] {
        QStringList names;
        std::vector<int16_t> families;
        families::family::FamilyListRead(names, families);
        for (int16_t family : families) EntityFamilySQLDeleteEntity(family, entityNo);
    });
}

void EntityFamilyReorder(int16_t familyNo) {
    auto run = Runner(QStringLiteral("SQL EntityFamily Entity Reorder Error:"), QString());
    run.step([&] { openUpdate(); });
    run.step(
        [&] {
            RequiredTransaction transaction;
            // A member without an order (written by a save or the all-entities sync) is no error to stop at: it
            // counts as a gap and the family is numbered again, as removing a member does.
            bool hasNull = false, hasGap = false;
            const std::vector<int> members = membersInOrder(familyNo, hasNull, hasGap);
            if (!hasGap) return;  // nothing to change: the transaction rolls back
            writeOrder(familyNo, members);
            transaction.Commit();
        },
        StepRunner::NoIgnore);
    closeUpdate();
}

void EntityFamilySwapOrder(int16_t familyNo, int16_t entityNo, int16_t otherNo, bool up) {
    // Comes first so that the two orders differ and exchanging them really changes places. It has
    // its own transaction and must end before openUpdate, since both use moduleRs.
    EntityFamilyReorder(familyNo);
    auto run = Runner(QStringLiteral("SQL EntityFamily Delete Entity From Family"), QString());
    run.step([&] { openUpdate(); });
    run.step(
        [&] {
            RequiredTransaction transaction;
            long d = 0, g = 0;
            if (!orderOf(familyNo, entityNo, d) || !orderOf(familyNo, otherNo, g)) return;
            // Entity at 3, other at 2 and up: the other gets 3 and the entity 2. The same pair
            // with up false fails both tests, and the transaction ends with nothing written.
            if (!((up && g < d) || (!up && g >= d))) {
                transaction.Commit();
                return;
            }
            Run(QStringLiteral("UPDATE EntityFamily SET Entity_Order=") + num(d) +
                QStringLiteral(",EntityFamily_Last_Updated=") + families::Now() + memberWhere(familyNo, otherNo));
            Run(QStringLiteral("UPDATE EntityFamily SET Entity_Order=") + num(g) +
                QStringLiteral(",EntityFamily_Last_Updated=") + families::Now() + memberWhere(familyNo, entityNo));
            Run(familyStamp(familyNo));
            transaction.Commit();
        },
        StepRunner::NoIgnore);
    closeUpdate();
}

void EntityFamilySQLSetOrder(int16_t familyNo, const std::vector<int16_t>& entities) {
    auto run = Runner(QStringLiteral("SQL Alter Table Error"), QStringLiteral("for table: ") + kTable);
    run.step([&] { openUpdate(); });
    // All or nothing, so a failure never leaves two members with one order.
    run.step(
        [&] {
            RequiredTransaction transaction;
            // A member left out of the list keeps its old order, which may equal a new one, so the
            // list should name the whole family.
            writeOrder(familyNo, std::vector<int>(entities.begin(), entities.end()));
            transaction.Commit();
        },
        StepRunner::NoIgnore);
    closeUpdate();
}

void EntityFamilyNullOrderCheck() {
    StepRunner run([](const platform::RuntimeError&) {
        return QStringLiteral("EntityFamily Null Entity Order Check Error.");
    });
    run.step([&] { openUpdate(); });
    run.step(
        [&] {
            RequiredTransaction transaction;
            std::vector<int16_t> families;
            const RecordSetPtr rs =
                Run(QStringLiteral("SELECT Family_No FROM EntityFamily WHERE Entity_Order IS NULL GROUP BY Family_No"));
            for (; rs && !rs->eof(); rs->MoveNext()) families.push_back(static_cast<int16_t>(rs->Field(0).toInt()));
            if (families.empty()) return;
            for (int16_t family : families) {
                bool hasNull = false, hasGap = false;
                // The whole family is renumbered, so members read as NULL, 1, 2 become 1, 2, 3.
                // The flags go unused because the query has already chosen the families. One
                // transaction covers them all: a failure in one undoes the others too.
                writeOrder(family, membersInOrder(family, hasNull, hasGap));
            }
            transaction.Commit();
        },
        StepRunner::NoIgnore);
    closeUpdate();
}

// ---- changes made by other users

void EntityFamilyDeleteSearch(int16_t familyNo, const std::vector<int16_t>& entities, int count,
                              std::vector<int16_t>& result, int& resultCount) {
    // Done before anything can return or fail, so the caller then has a valid empty result.
    setResult({}, result, resultCount);
    const std::vector<int> given = givenNumbers(entities, count);
    if (given.empty()) return;
    auto run = Runner(QStringLiteral("Error in EntityFamily delete search: "), QString());
    run.step([&] {
        // The members still standing, in ascending order because the binary search below depends
        // on it.
        std::vector<int16_t> present = entityNumbers(
            kMembersJoin + QStringLiteral("ef.Entity_No IN (") + families::JoinNumbers(given) +
            QStringLiteral(") AND ef.Family_No=") + num(familyNo) +
            QStringLiteral(" AND e.Deleted=0 ORDER BY ef.Entity_No"));
        std::vector<int16_t> missing;
        for (int entity : given)
            if (present.empty() || !db::BinarySearchInt(present, static_cast<int16_t>(entity), 0,
                                                                static_cast<int>(present.size()) - 1))
                missing.push_back(static_cast<int16_t>(entity));
        setResult(missing, result, resultCount);
    });
    db::CloseRecordset(moduleRs);
}

void EntityFamilyNewEntitySearch(int16_t familyNo, const std::vector<int16_t>& entities, int count,
                                 std::vector<int16_t>& result, int& resultCount) {
    setResult({}, result, resultCount);
    const std::vector<int> given = givenNumbers(entities, count);
    auto run = Runner(QStringLiteral("Error in EntityFamily new entity search: "), QString());
    run.step([&] { openRead(); });
    run.step([&] {
        QString statement = kMembersJoin + QStringLiteral("ef.Family_No=") + num(familyNo) +
                            QStringLiteral(" AND e.Deleted=0");
        // Standard SQL has no empty NOT IN list. With nothing shown the clause is left out and all
        // members not deleted count as new.
        if (!given.empty())
            statement += QStringLiteral(" AND ef.Entity_No NOT IN (") + families::JoinNumbers(given) +
                         QStringLiteral(")");
        setResult(entityNumbers(statement), result, resultCount);
    });
    closeRead();
}

void EntityFamilyModificationSearch(int16_t familyNo, const QDateTime& since, const std::vector<int16_t>& entities,
                                    int count, std::vector<int16_t>& result, int& resultCount) {
    setResult({}, result, resultCount);
    const std::vector<int> given = givenNumbers(entities, count);
    if (given.empty()) return;
    auto run = Runner(QStringLiteral("Error in EntityFamily modification search: "), QString());
    run.step([&] { openRead(); });
    run.step([&] {
        // The comparison is strict: a change exactly at since is not reported, nor is a row whose
        // EntityFamily_Last_Updated is NULL.
        setResult(entityNumbers(kMembersJoin + QStringLiteral("ef.Entity_No IN (") + families::JoinNumbers(given) +
                                QStringLiteral(") AND ef.Family_No=") + num(familyNo) +
                                QStringLiteral(" AND e.Deleted=0 AND ef.EntityFamily_Last_Updated > ") +
                                db::SqlDateTimeLiteral(since)),
                  result, resultCount);
    });
    closeRead();
}

// ---- members with their ownership rows

void EntityFamilyFetchAllocations(int16_t familyNo, RecordSetPtr& rs, bool& found,
                                  const std::vector<int16_t>& onlyEntities) {
    auto run = Runner(QStringLiteral("SQL Entity Family Fetch Entities Under Family Error"),
                      QStringLiteral("for family:") + platform::SignedNumberText(familyNo));
    run.step([&] { db::OpenTableReadOnly(kTable, rs); });
    run.step([&] {
        // Ownership is narrowed to the family inside the subquery. Tested in the outer WHERE,
        // ea.Family_No would be NULL for a member without ownership and the member would vanish
        // from the result.
        QString statement =
            QStringLiteral("SELECT e.*,ea.Yr,ea.Mth,ea.Allocation FROM (EntityFamily ef LEFT JOIN Entity e ON "
                           "ef.Entity_No=e.Entity_No) LEFT JOIN (SELECT * FROM EntityAllocation WHERE Family_No = ") +
            num(familyNo) + QStringLiteral(") ea ON e.Entity_No=ea.Entity_No WHERE ef.Family_No = ") + num(familyNo) +
            QStringLiteral(" AND e.Deleted=False");
        if (!onlyEntities.empty())
            statement += QStringLiteral(" AND ef.Entity_No IN (") +
                         families::JoinNumbers(std::vector<int>(onlyEntities.begin(), onlyEntities.end())) +
                         QStringLiteral(")");
        // EntityFamilyReadAllocationBlock reads forward and takes a member's rows as one run. Two
        // members sharing an order would have their rows mixed by year, so orders must be distinct
        // here.
        statement += QStringLiteral(" ORDER BY Entity_Order,ea.Yr,ea.Mth");
        rs = Run(statement);
        found = rs && rs->RecordCount() > 0;
    });
}

void EntityFamilyReadAllocationBlock(RecordSetPtr& rs, std::vector<AllocationLine>& table,
                                     std::vector<int16_t>& years, int& count) {
    AllocationLine empty;
    empty.fill(-1);
    if (!rs || rs->eof()) {
        count = 0;
        return;
    }
    // Lines come from the year list, not from the rows, so a listed year without ownership still
    // gets a line of -1.
    years = db::entity::YearListToArrayReversed(db::GetFieldText(QStringLiteral("Year_List"), rs));
    count = static_cast<int>(years.size());
    table.assign(years.size(), empty);
    if (rs->Field(QStringLiteral("Mth")).isNull() || rs->Field(QStringLiteral("Yr")).isNull()) {
        rs->MoveNext();  // the member's single row without ownership
        return;
    }
    const auto entityOf = [&] { return rs->Field(QStringLiteral("Entity_No")).toInt(); };
    const auto yearOf = [&] { return platform::Val(rs->Field(QStringLiteral("Yr")).toString()); };
    const int m = entityOf();
    for (int i = 0; i < count; ++i) {
        if (rs->eof() || yearOf() != years[static_cast<size_t>(i)] || entityOf() != m) continue;
        for (int j = 0; j <= 12; ++j) {
            // Rows for months 0 and 3 fill those two columns and the rest keep -1. The tests are
            // repeated because MoveNext can reach another year, another member or the end.
            if (!rs->eof() && entityOf() == m && yearOf() == years[static_cast<size_t>(i)] &&
                rs->Field(QStringLiteral("Mth")).toInt() == j) {
                const QVariant value = rs->Field(QStringLiteral("Allocation"));
                table[static_cast<size_t>(i)][static_cast<size_t>(j)] = value.isNull() ? -1 : value.toDouble();
                rs->MoveNext();
            }
        }
    }
    while (!rs->eof() && entityOf() == m) rs->MoveNext();
}

// ---- save path

void EntityFamilySQLDeleteAll(const QString& database) {
    auto run = Runner(QStringLiteral("SQL Delete Error"), QStringLiteral("for Deleting All in table: ") + kTable);
    run.step([&] {
        Run(database.isEmpty() ? QStringLiteral("DELETE FROM EntityFamily")
                               : QStringLiteral("DELETE FROM ") + db::SqlQualifiedName(database, kTable));
    });
}

void EntityFamilySQLSave(int16_t familyNo, int16_t entityNo) {
    if (!EntityFamilySQLExist(familyNo, entityNo)) EntityFamilySQLAdd(familyNo, entityNo);
}

bool EntityFamilySQLExist(int16_t familyNo, int16_t entityNo) {
    bool exists = false;
    auto run = Runner(QStringLiteral("SQL Record Exist Error"), forFamilyUpper(familyNo));
    run.step([&] { openRead(); });
    run.step([&] {
        moduleRs = Run(QStringLiteral("SELECT *  FROM EntityFamily WHERE Family_No = ") + num(familyNo) +
                       QStringLiteral(" AND Entity_No = ") + num(entityNo));
        exists = moduleRs && moduleRs->RecordCount() > 0;
    });
    closeRead();
    return exists;
}

void EntityFamilySQLAdd(int16_t familyNo, int16_t entityNo) {
    auto run = Runner(QStringLiteral("SQL Add Error"), forFamilyUpper(familyNo));
    // One statement: the new member takes the next order of its family (a save writes the members in the
    // editor's order), so removing and moving work without a reload in between.
    run.step([&] {
        // MAX without GROUP BY gives one row even for a family without members; it is NULL there,
        // and COALESCE makes the order 0 + 1 = 1. With orders 1 and 2 present the new member gets
        // 3.
        Run(QStringLiteral("INSERT INTO EntityFamily (Family_No,Entity_No,Entity_Order) SELECT ") +
            db::QuoteSqlInt(familyNo) + QStringLiteral(", ") + db::QuoteSqlInt(entityNo) +
            QStringLiteral(", COALESCE(MAX(Entity_Order),0)+1 FROM EntityFamily WHERE Family_No=") + num(familyNo));
    });
}

}  // namespace families::entity_family
