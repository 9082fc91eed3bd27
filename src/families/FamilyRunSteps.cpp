#include "families/FamilyRunSteps.h"

#include <QDate>
#include <QLocale>
#include <QSet>
#include <QStringList>
#include <cmath>
#include <optional>
#include <vector>

#include "app/CommonArea.h"
#include "app/RunNotices.h"
#include "db/EntityDeletedMark.h"
#include "db/EntityTable.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "db/YearList.h"
#include "families/EntityAllocationTable.h"
#include "families/EntityFamilyTable.h"
#include "families/FamilyTable.h"
#include "platform/ErrorBox.h"
#include "platform/ReadCacheScope.h"
#include "platform/NumberFormat.h"
#include "platform/UiService.h"

namespace families {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The box names the position as it stands when the statement fails (the walk moves the member position on).
platform::StepRunner stepRunner(const QString& context, const int& position, const QString& name) {
    return platform::StepRunner([context, &position, name](const platform::RuntimeError& e) {
        return QStringLiteral("Error:") + platform::SignedNumberText(e.number()) + QLatin1Char(' ') + e.description() +
               kCrLf + context + platform::SignedNumberText(position) +
               QStringLiteral(" data from entity family file for family") + kCrLf + name;
    });
}

// The year of a Year_List element: its first four characters.
int elementYear(const QString& element) { return element.left(4).trimmed().toInt(); }

// The year element at 1-based position `pos` of the entity's year list as the run walks it (no years, no repeated
// year); empty when there is none.
QString yearElement(int16_t entityNo, int pos) {
    if (pos < 1) return QString();
    return db::entity::RunYearList(entityNo).years.value(pos - 1);
}

// A member marked deleted is left out of the run as the user asked; named once in the run's notice all the same,
// since the family's figures then lack its share. "(All Entities)" holds every entity that is not deleted: a
// deleted entity's old row there is no member of it, and goes unnamed.
void noteDeletedMembers(const QString& familyName, int16_t familyNo) {
    if (familyName.trimmed() == families::family::kAllEntitiesFamily) return;
    for (const int16_t entityNo : families::entity_family::EntityFamilyDeletedMembers(familyNo))
        app::AddFamilyRunNotice(QStringLiteral("The family \"") + familyName.trimmed() + QStringLiteral("\" holds \"") +
                                db::entity::GetEntityName(entityNo).trimmed() +
                                QStringLiteral("\", which is marked deleted: it is left out."));
}

// A member whose order is no place in the family stands after the members that have one (the member lists' order):
// named once, since the first member sets the report's layout and titles. "(All Entities)" gets its new members
// without an order (they are numbered when the families editor opens), which is no damage there.
void noteMembersWithoutOrder(const QString& familyName, int16_t familyNo) {
    const bool allEntities = familyName.trimmed() == families::family::kAllEntitiesFamily;
    for (const auto& [entityNo, order] : families::entity_family::EntityFamilyMembersWithoutOrder(familyNo)) {
        if (allEntities && order.isEmpty()) continue;
        app::AddRunNotice(QStringLiteral("The family \"") + familyName.trimmed() + QStringLiteral("\" holds \"") +
                          db::entity::GetEntityName(entityNo).trimmed() +
                          (order.isEmpty() ? QStringLiteral("\" without an order (Entity_Order is empty)")
                                           : QStringLiteral("\" at the order \"") + order.left(40) +
                                                 QStringLiteral("\" (Entity_Order), which is no place in the family")) +
                          QStringLiteral(": it is reported after the members in their stored order."));
    }
}

// A member the walk leaves out for damage is named once in the run's notice.
void noteLeftOutMember(const QString& familyName, int16_t entityNo) {
    if (!app::InReportRun()) return;
    const QString family = QStringLiteral("The family \"") + familyName.trimmed() + QStringLiteral("\" holds ");
    if (entityNo < 1) {
        app::AddRunNotice(family + QStringLiteral("a member without an entity number (") + QString::number(entityNo) +
                          QStringLiteral("): it is left out."));
    } else if (!db::entity::USRSQLRecordExist(entityNo)) {
        app::AddRunNotice(family + QStringLiteral("entity ") + QString::number(entityNo) +
                          QStringLiteral(", which has no row in the Entity table: it is left out."));
    } else {
        app::AddRunNotice(family + QStringLiteral("\"") + db::entity::GetEntityName(entityNo).trimmed() +
                          QStringLiteral("\", whose year list holds no year: it is left out."));
    }
}

// A stored entity number as a notice shows it: NULL, a number in its shortest form, a text in quotes.
QString storedNumberText(const QVariant& stored) {
    if (stored.isNull()) return QStringLiteral("NULL");
    if (const std::optional<double> n = platform::NumberOfValue(stored); n && stored.typeId() != QMetaType::QString)
        return QString::number(*n, 'g', QLocale::FloatingPointShortest);
    return QLatin1Char('"') + stored.toString().left(40) + QLatin1Char('"');
}

// A whole number from 1 to 32767: a number an entity can have.
std::optional<int16_t> entityNumberOf(const QVariant& stored) {
    if (stored.isNull()) return std::nullopt;
    const std::optional<double> n = platform::NumberOfValue(stored);
    if (!n || *n < 1 || *n > 32767 || *n != std::floor(*n)) return std::nullopt;
    return static_cast<int16_t>(*n);
}

// A membership row that names no row of the Entity table: an entity whose row is gone, or a number that is no entity
// number (NULL, 0.5, 2.5, a text), named as stored: a reader would round a fraction to another entity's number.
void noteMemberWithoutEntityRow(const QString& familyName, const QVariant& stored) {
    if (const std::optional<int16_t> entityNo = entityNumberOf(stored)) {
        noteLeftOutMember(familyName, *entityNo);
        return;
    }
    app::AddRunNotice(QStringLiteral("The family \"") + familyName.trimmed() +
                      QStringLiteral("\" holds a member under the number %1 (Entity_No of its EntityFamily row), "
                                     "which is no entity number: it is left out.")
                          .arg(storedNumberText(stored)));
}

// Shares the EntityAllocation table gives under an entity number that is no entity number (a fraction, NULL, a text,
// below 1): no member is read by it, so the share counts for no one. Named once in the run's notice; the member the
// share was meant for reads as holding none (named on its own).
void noteSharesOfNoEntity(const QString& familyName, int16_t familyNo) {
    QStringList numbers;
    db::ForEachRow(QStringLiteral("SELECT DISTINCT Entity_No FROM EntityAllocation WHERE Family_No = ") +
                       QString::number(familyNo) +
                       QStringLiteral(" AND (Entity_No IS NULL OR NOT (Entity_No >= 1 AND Entity_No <= 32767 AND "
                                      "Entity_No = ROUND(Entity_No, 0))) ORDER BY Entity_No"),
                   [&](const platform::RecordSetPtr& rs) { numbers << storedNumberText(rs->Field(0)); });
    for (const QString& number : numbers)
        app::AddRunNotice(QStringLiteral("The family \"") + familyName.trimmed() +
                          QStringLiteral("\" holds shares in the EntityAllocation table under the number %1 "
                                         "(Entity_No), which is no entity number: they count for no member.")
                              .arg(number));
}

// A deleted mark that is no flag is read as not deleted, as the member lists read it: named once, since the user
// may have meant the entity gone.
void noteDamagedDeletedMark(const QString& familyName, const QString& entityName, const QString& mark) {
    if (!app::InReportRun()) return;
    app::AddRunNotice(QStringLiteral("The family \"") + familyName.trimmed() + QStringLiteral("\" holds \"") +
                      entityName.trimmed() + QStringLiteral("\", whose Deleted mark holds ") +
                      (mark.isEmpty() ? QStringLiteral("nothing") : QLatin1Char('"') + mark.left(40) + QLatin1Char('"')) +
                      QStringLiteral(", which is neither 0 nor 1: it is read as not deleted, and the member's "
                                     "figures count."));
}

// Entities the EntityAllocation table gives a share of the family, but that no membership row of the family holds (a
// membership row whose Family_No was damaged, 77, NULL or a text, names no family): the walk passes them by, and the
// family's figures lose their share without a word. Named once in the run's notice; the editor writes a family's
// shares only for its members, so sound books hold none.
void noteOwnersWithoutMembership(const QString& familyName, int16_t familyNo) {
    std::vector<int16_t> owners;
    db::ForEachRow(QStringLiteral("SELECT DISTINCT a.Entity_No FROM EntityAllocation a WHERE a.Family_No = ") +
                       QString::number(familyNo) +
                       QStringLiteral(" AND a.Allocation <> 0 AND NOT EXISTS (SELECT 1 FROM EntityFamily m WHERE "
                                      "m.Family_No = a.Family_No AND m.Entity_No = a.Entity_No) AND EXISTS (SELECT 1 "
                                      "FROM Entity e WHERE e.Entity_No = a.Entity_No) ORDER BY a.Entity_No"),
                   [&](const platform::RecordSetPtr& rs) {
                       owners.push_back(static_cast<int16_t>(rs->Field(0).toInt()));
                   });
    for (const int16_t entityNo : owners)
        app::AddRunNotice(QStringLiteral("The family \"") + familyName.trimmed() +
                          QStringLiteral("\" gives \"") + db::entity::GetEntityName(entityNo).trimmed() +
                          QStringLiteral("\" a share in the EntityAllocation table, but no membership row of the "
                                         "family holds it: it is left out."));
}

// Books whose EntityAllocation table lost its key: a member's month held by two rows with other shares (the readers
// would take one or the other) is thrown as the error of the run's first step, once a run for each family.
void checkRepeatedShares(int16_t familyNo) {
    static quint64 run = 0;
    static QSet<int16_t> checked;
    if (run != platform::ReadCacheScope::run()) {
        run = platform::ReadCacheScope::run();
        checked.clear();
    }
    if (checked.contains(familyNo)) return;
    platform::RecordSetPtr rs;
    db::ExecuteSQLTrapped(QStringLiteral("SELECT Entity_No, Yr, Mth, MIN(Allocation), MAX(Allocation) FROM "
                                         "EntityAllocation WHERE Family_No = ") +
                              QString::number(familyNo) +
                              QStringLiteral(" GROUP BY Entity_No, Yr, Mth HAVING COUNT(DISTINCT Allocation) > 1 OR "
                                             "(COUNT(*) > 1 AND COUNT(Allocation) < COUNT(*)) ORDER BY Entity_No, Yr, "
                                             "Mth"),
                          rs);
    if (!rs || !rs->isOpen() || rs->eof()) {
        db::CloseRecordset(rs);
        checked.insert(familyNo);
        return;
    }
    const int16_t entityNo = static_cast<int16_t>(rs->Field(0).toInt());
    const QString year = rs->Field(1).toString().trimmed(), month = rs->Field(2).toString();
    const QString low = rs->Field(3).toString(), high = rs->Field(4).toString();
    db::CloseRecordset(rs);
    throw platform::RuntimeError(
        457, QStringLiteral("The ownership of entity %1 \"%2\" in family %3 for %4, month %5, is held by two rows of "
                            "the EntityAllocation table (%6% and %7%), where a month has one: the reports would weigh "
                            "the member's figures by either.")
                 .arg(entityNo)
                 .arg(db::entity::GetEntityName(entityNo).trimmed())
                 .arg(familyNo)
                 .arg(year, month, high, low));
}

}  // namespace

void NextReportEntityYear(const QString& name, int& memberPos, int& yearPos, int kind, QString& label,
                          QString& numberText) {
    if (kind == kFamilyKind) {
        NextFamilyMemberYear(name, memberPos, yearPos, label, numberText);
    } else if (kind == kEntityKind) {
        numberText = NextEntityYear(name, yearPos);
        label = name;
    } else {
        platform::MessageBoxRequest box;
        box.text = QStringLiteral("Invalid optFamilyor Entity") + platform::SignedNumberText(kind) + kCrLf +
                   QStringLiteral("Name:") + name;
        box.title = GLOBAL.sTitle;
        platform::ui().messageBox(box);
        label.clear();
        numberText.clear();
    }
}

void NextFamilyMemberYear(const QString& familyName, int& memberPos, int& yearPos, QString& label,
                          QString& numberText) {
    auto run = stepRunner(QStringLiteral("while getting folder#"), memberPos, familyName);
    int16_t familyNo = 0;
    platform::RecordSetPtr rs;
    bool found = false;
    run.step([&] { familyNo = families::family::FamilyNoByName(familyName); });
    run.step([&] { families::entity_family::EntityFamilySQLRangeExist(familyNo, rs, found, false); });
    // Members whose Entity row is gone are not in the range at all: named here, as the walk names those it passes.
    if (app::InReportRun())
        for (const QVariant& stored : families::entity_family::EntityFamilyMembersWithoutEntityRow(familyNo))
            noteMemberWithoutEntityRow(familyName, stored);
    if (app::InReportRun() && familyNo > 0) {
        noteDeletedMembers(familyName, familyNo);
        noteMembersWithoutOrder(familyName, familyNo);
        noteOwnersWithoutMembership(familyName, familyNo);
        noteSharesOfNoEntity(familyName, familyNo);
        // Before the first step's rows: a month of a member's ownership held by two rows with other shares stops the
        // run with one box (Abort ends the walk).
        run.step([&] { checkRepeatedShares(familyNo); });
        if (run.aborted()) {
            families::entity_family::EntityFamilySQLClose(rs);
            numberText.clear();
            return;
        }
    }
    int counter = 0;
    numberText.clear();
    while (found && !run.aborted()) {
        int16_t entityNo = 0;
        // Abort in any statement ends the walk with no step (the run ends): what the aborted statement left is never
        // read as a member without years or a deleted one, nor run with the year of an earlier step.
        run.step([&] { families::entity_family::EntityFamilySQLRangeRead(rs, entityNo, found); });
        if (run.aborted() || !found) break;
        ++counter;
        if (counter != memberPos) continue;
        if (entityNo < 1) {
            // No entity to run: the next member's first year (the walk must not end here and leave out the rest).
            noteLeftOutMember(familyName, entityNo);
            ++memberPos;
            yearPos = 1;
            continue;
        }
        numberText = QString::number(entityNo);
        bool deleted = false;
        QDate deletedDate;
        QString name, abbr;
        run.step([&] { db::entity::GetEntityDeletedInfo(entityNo, deleted, deletedDate, name, abbr); });
        if (run.aborted()) break;
        if (app::InReportRun())
            if (const QString mark = db::entity::GetEntityDeletedMark(entityNo); !db::entity::IsDeletedMarkValue(mark))
                noteDamagedDeletedMark(familyName, name, mark);
        if (deleted) {
            ++memberPos;
            yearPos = 1;
            continue;
        }
        QString element;
        run.step([&] { element = yearElement(entityNo, yearPos); });
        if (run.aborted()) break;
        if (element.isEmpty()) {
            // No years, or the list ended before the position: the next member's first year.
            if (yearPos == 1) noteLeftOutMember(familyName, entityNo);
            ++memberPos;
            yearPos = 1;
            continue;
        }
        GLOBAL.IYear = elementYear(element);
        label = db::entity::EntityAbbrOrName(abbr.trimmed(), name);
        families::entity_family::EntityFamilySQLClose(rs);
        return;
    }
    families::entity_family::EntityFamilySQLClose(rs);
    numberText.clear();
}

QString NextEntityYear(const QString& entityName, int yearPos) {
    auto run = stepRunner(QStringLiteral("while geting folder#"), yearPos, entityName);
    int32_t entityNo = 0;
    QString element;
    run.step([&] { entityNo = db::entity::GetEntityNo(entityName); });
    run.step([&] { element = yearElement(static_cast<int16_t>(entityNo), yearPos); });
    if (run.aborted() || element.isEmpty()) return QString();
    GLOBAL.IYear = elementYear(element);
    return QString::number(entityNo);
}

void GetMemberOwnership(const QString& familyName, int memberPos, const QString& yearText, const QString& monthText,
                        QString& monthPercent, OwnershipTexts& texts) {
    const int16_t familyNo = families::family::FamilyNoByName(familyName);
    int16_t entityNo = 0;
    if (familyNo > 0) {
        platform::RecordSetPtr rs;
        bool found = false;
        families::entity_family::EntityFamilySQLRangeExist(familyNo, rs, found, false);
        for (int read = 0; read < memberPos && found;) {
            int16_t next = 0;
            families::entity_family::EntityFamilySQLRangeRead(rs, next, found);
            if (found) {
                entityNo = next;
                ++read;
            } else {
                entityNo = 0;  // the range ran out before the position
            }
        }
        families::entity_family::EntityFamilySQLClose(rs);
    }
    texts.fill(QString());
    monthPercent.clear();
    if (entityNo < 1 || memberPos < 1) return;
    families::entity_allocation::EntityAllocSQLReadYear(familyNo, entityNo, yearText, texts);
    const int month = monthText.trimmed().toInt();
    if (month >= 1 && month <= 12) monthPercent = texts[static_cast<size_t>(month)];
}

int DamagedOwnershipIndex(const OwnershipTexts& texts) {
    for (size_t i = 0; i < texts.size(); ++i) {
        QString text = texts[i].trimmed();
        if (text.endsWith(QLatin1Char('%'))) text.chop(1);
        if (text.isEmpty()) continue;
        const std::optional<double> value = platform::ParseNumberText(text);
        if (!value || !std::isfinite(*value) || *value < 0 || *value > 100) return static_cast<int>(i);
    }
    return -1;
}

QString DamagedOwnershipMessage(const QString& familyName, const QString& memberName, const QString& yearText,
                                int index, const QString& text, const QString& monthNames) {
    QString month = QStringLiteral("the beginning of the year");
    if (index >= 1 && index <= 12) {
        month = monthNames.mid((index - 1) * 12, 12).trimmed();
        if (month.isEmpty()) month = QStringLiteral("month ") + QString::number(index);
    }
    // A number too long to read in a box (1e300 written out in full) is named in its short form, any other long
    // text by its beginning.
    QString shown = text.trimmed();
    // The reader writes a share with its "%": a share stored with a "%" of its own is named with one.
    while (shown.endsWith(QStringLiteral("%%"))) shown.chop(1);
    if (shown.size() > 24) {
        QString number = shown;
        const bool percent = number.endsWith(QLatin1Char('%'));
        if (percent) number.chop(1);
        const std::optional<double> value = platform::ParseNumberText(number);
        shown = value ? QString::number(*value, 'g', 6) + (percent ? QStringLiteral("%") : QString())
                      : shown.left(24) + QStringLiteral("...");
    }
    return QStringLiteral("The family \"") + familyName + QStringLiteral("\" holds an ownership of ") +
           shown + QStringLiteral(" for its member \"") + memberName + QStringLiteral("\" in ") + yearText +
           QStringLiteral(", ") + month + QStringLiteral(".") + kCrLf +
           QStringLiteral("An ownership must be a number from 0 to 100%: correct it in Edit Families & Entities.") +
           kCrLf + QStringLiteral("The report was not run.");
}

namespace {

// The year texts of the member's ownership rows that name the year in the other form (for "2008-2009" the rows
// of "2008", for "2008" those of "2008-2009"): the form of a fiscal year that begins in another month.
QStringList otherFormOwnershipYears(const QString& familyName, int16_t entityNo, const QString& yearText) {
    const int16_t familyNo = families::family::FamilyNoByName(familyName);
    const QString year = yearText.trimmed();
    if (familyNo < 1 || entityNo < 1 || year.size() < 4) return {};
    const QString first = year.left(4);
    const QString other = year.contains(QLatin1Char('-'))
                              ? QStringLiteral("LTRIM(RTRIM(Yr)) = ") + db::QuoteSqlText(first)
                              : QStringLiteral("LTRIM(RTRIM(Yr)) LIKE ") + db::QuoteSqlText(first + QStringLiteral("-%"));
    platform::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL(QStringLiteral("SELECT DISTINCT LTRIM(RTRIM(Yr)) FROM EntityAllocation WHERE Family_No = ") +
                       QString::number(familyNo) + QStringLiteral(" AND Entity_No = ") + QString::number(entityNo) +
                       QStringLiteral(" AND ") + other,
                   rs, error, false);
    QStringList years;
    if (error == 0 && rs && rs->isOpen())
        for (; !rs->eof(); rs->MoveNext()) years << rs->Field(0).toString().trimmed();
    db::CloseRecordset(rs);
    return years;
}

}  // namespace

QString MissingOwnershipNotice(const QString& familyName, int16_t entityNo, const QString& memberName,
                               const QString& yearText, const OwnershipTexts& texts, const QString& monthNames) {
    QStringList missing;
    int stored = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (!texts[i].trimmed().isEmpty()) {
            ++stored;
            continue;
        }
        QString month = i == 0 ? QStringLiteral("the beginning of the year")
                               : monthNames.mid(static_cast<qsizetype>(i - 1) * 12, 12).trimmed();
        if (month.isEmpty()) month = QStringLiteral("month ") + QString::number(i);
        missing << month;
    }
    if (missing.isEmpty()) return QString();
    const QString head = QStringLiteral("The family \"") + familyName.trimmed() +
                         QStringLiteral("\" holds no ownership of \"") + memberName.trimmed() +
                         QStringLiteral("\" for ") + yearText.trimmed();
    if (stored == 0) {
        QString text = head + QStringLiteral(": it counts at 100 % in every month.");
        const QStringList other = otherFormOwnershipYears(familyName, entityNo, yearText);
        if (!other.isEmpty())
            text += QStringLiteral(" Its ownership rows of ") + QLatin1Char('"') + other.join(QStringLiteral("\", \"")) +
                    QLatin1Char('"') + QStringLiteral(" name no year of its fiscal year, whose years read \"") +
                    yearText.trimmed() + QStringLiteral("\": key them so in Edit Families & Entities.");
        return text;
    }
    const bool one = missing.size() == 1;
    QString months = missing.join(QStringLiteral(", "));
    if (missing.size() > 1) {
        const QString last = missing.takeLast();
        months = missing.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    }
    return head + QStringLiteral(", ") + months + QStringLiteral(", where its other months hold one: ") +
           (one ? QStringLiteral("it counts") : QStringLiteral("they count")) + QStringLiteral(" at 100 %.");
}

QString TwoDigitMonth(int month) { return QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')); }

QString EntityKeyPrefix() { return QStringLiteral("Entity"); }

}  // namespace families
