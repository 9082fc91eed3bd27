/*
 * Turns a report choice into the entity numbers its run covers and tests the names the choice
 * carries against the books, handing back message texts and showing no box itself. The qualifier
 * check collects the account names of those entities with one query and puts each pass of the
 * qualifier to the pickers' matching function, which works from the common area, so two global
 * fields are borrowed for the check and put back after it. The damaged-number checks read the
 * Entity and Family tables directly and share one rule for a usable number, IsChoiceNumber.
 */
#include "report/ChoiceNames.h"

#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <map>

#include "app/CommonArea.h"
#include "db/EntityTable.h"
#include "db/SqlExecutor.h"
#include "db/SqlLiterals.h"
#include "families/EntityFamilyTable.h"
#include "families/FamilyTable.h"
#include "pickers/AccountQualifiers.h"
#include "platform/NumberFormat.h"
#include "report/RunEntitySettings.h"

namespace report::run {
namespace {

QString quotedName(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// The stored value as a message shows it: NULL as the bare word, a numeric value in its shortest
// exact form (0.5 stays 0.5), and all else in quotes. Text made of digits is quoted too, so the
// reader can tell the column holds a text and not a number.
QString storedNumberText(const QVariant& n) {
    if (n.isNull()) return QStringLiteral("NULL");
    if (const std::optional<double> value = platform::NumberOfValue(n); value && n.typeId() != QMetaType::QString)
        return QString::number(*value, 'g', QLocale::FloatingPointShortest);
    return quotedName(n.toString());
}

QString damagedNumberText(bool family, const QString& name, const QString& number) {
    const QString kind = family ? QStringLiteral("family") : QStringLiteral("entity");
    return QStringLiteral("The %1 %2 is held in the books under the number %3, which is no %1 number (1 and up): its "
                          "%4 row is damaged.")
        .arg(kind, quotedName(name.trimmed()), number,
             family ? QStringLiteral("Family") : QStringLiteral("Entity"));
}

// "the entity "A"" or "the members of the family "F"".
QString whoseText(const RunChoice& choice) {
    return (choice.familyChosen ? QStringLiteral("the members of the family ") : QStringLiteral("the entity ")) +
           quotedName(choice.chosenName.trimmed());
}

// The passes of a qualifier text as the run takes them: one per item of a list "A;B", else the whole expression.
QStringList qualifierPasses(const QString& text) {
    if (!pickers::HasQualifierList(text)) return {text};
    // Items that are blank between separators are dropped, so a list of nothing but separators
    // gives no pass at all and the check that walks the passes then finds nothing to report.
    QStringList passes;
    QString rest = text, first;
    bool more = true;
    while (more) {
        pickers::TakeFirstQualifier(rest, first, more);
        if (!first.trimmed().isEmpty()) passes << first;
    }
    return passes;
}

QStringList accountNamesOf(const std::vector<int16_t>& entities) {
    QStringList names;
    // Without this return the IN list would be empty, which is not valid SQL.
    if (entities.empty()) return names;
    QStringList numbers;
    for (const int16_t e : entities) numbers << QString::number(e);
    platform::RecordSetPtr rs;
    long error = 0;
    db::ExecuteSQL(QStringLiteral("SELECT Account_Name FROM Accounts WHERE Entity_No IN (") +
                       numbers.join(QLatin1Char(',')) + QStringLiteral(")"),
                   rs, error, false);
    // A failed query leaves the list empty, the same answer as entities that hold no accounts; the
    // caller gets no sign of the error.
    if (error == 0 && rs && rs->isOpen())
        for (; !rs->eof(); rs->MoveNext()) names << rs->Field(0).toString().trimmed();
    db::CloseRecordset(rs);
    return names;
}

}  // namespace

std::vector<int16_t> ChoiceEntities(const RunChoice& choice) {
    std::vector<int16_t> entities;
    if (!choice.familyChosen) {
        const int32_t entityNo = db::entity::GetEntityNo(choice.chosenName);
        // The range is tested on the 32-bit number before it is narrowed, since a larger one would
        // wrap round to another entity's number. A name that gives no such number leaves the list
        // empty.
        if (entityNo >= 1 && entityNo <= 32767) entities.push_back(static_cast<int16_t>(entityNo));
        return entities;
    }
    const int16_t familyNo = families::family::FamilyNoByName(choice.chosenName);
    platform::RecordSetPtr rs;
    bool found = false;
    families::entity_family::EntityFamilySQLRangeExist(familyNo, rs, found, false);
    while (found) {
        int16_t entityNo = 0;
        families::entity_family::EntityFamilySQLRangeRead(rs, entityNo, found);
        // The read clears found when the rows run out, and entityNo then holds no member, so found
        // is tested again before the number is used.
        if (found && entityNo >= 1 && report::EntityAccessAllowed(entityNo)) entities.push_back(entityNo);
    }
    families::entity_family::EntityFamilySQLClose(rs);
    return entities;
}

QString ShownNames(const QStringList& names) {
    QStringList shown;
    // Ten names are shown in full; with eleven, the first ten are followed by "...".
    for (const QString& name : names.mid(0, 10)) shown << quotedName(name);
    if (names.size() > 10) shown << QStringLiteral("...");
    return shown.join(QStringLiteral(", "));
}

QString NearestNames(QStringList held, const QString& wanted) {
    held.removeDuplicates();
    held.removeAll(QString());
    if (held.isEmpty()) return QStringLiteral("nothing");
    const QString w = wanted.trimmed().toUpper();
    // Counts the leading characters two names share, case ignored. For the wanted "CASHX", "Cash"
    // scores 4 and "Car" scores 2, so "Cash" is listed first.
    const auto common = [&](const QString& name) {
        const QString n = name.toUpper();
        qsizetype i = 0;
        while (i < n.size() && i < w.size() && n.at(i) == w.at(i)) ++i;
        return i;
    };
    std::stable_sort(held.begin(), held.end(), [&](const QString& a, const QString& b) {
        // Equal scores fall back to the alphabet, which also orders the whole list when no name
        // shares a beginning with the wanted one.
        const qsizetype ca = common(a), cb = common(b);
        if (ca != cb) return ca > cb;
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return ShownNames(held);
}

QString UnknownNameText(const QString& kind, const QString& wanted, const RunChoice& choice, const QString& heldNames) {
    return QStringLiteral("Unknown %1 %2 (%3 %4: %5)")
        .arg(kind, quotedName(wanted), whoseText(choice),
             choice.familyChosen ? QStringLiteral("have") : QStringLiteral("has"), heldNames);
}

bool GroupTakesQualifier(int group) { return group >= 1 && group <= 11 && group != 9; }

std::optional<QString> UnknownQualifierText(const QString& chosenQualifier, const RunChoice& choice) {
    // A copy: the caller may pass the common area's own qualifier, which reading the entities' accounts can load
    // anew (an entity's remembered qualifier).
    const QString qualifier = chosenQualifier;
    // Both fields are saved before the entities are read, because that reading can itself replace
    // the common area's qualifier; saving later would put back the wrong one.
    const QString savedQualifier = GLOBAL.sAcctQual;
    const int16_t savedExclude = GLOBAL.ICommon[45];
    if (qualifier.trimmed().isEmpty() || !GroupTakesQualifier(choice.group)) return std::nullopt;
    const QStringList accounts = accountNamesOf(ChoiceEntities(choice));
    GLOBAL.ICommon[45] = 0;  // the qualifier as it is, whether the run then takes or leaves what it passes
    std::optional<QString> unknown;
    for (const QString& pass : qualifierPasses(qualifier)) {
        // The matching function takes only the account name, so the pass under test has to stand
        // in the common area while it is called. One account that passes is enough for the pass to
        // be good.
        GLOBAL.sAcctQual = pass;
        if (std::any_of(accounts.begin(), accounts.end(),
                        [](const QString& name) { return pickers::AccountNamePassesQualifier(name); }))
            continue;
        QStringList held;
        for (const QString& name : accounts) held << pickers::AccountNameQualifier(name);
        // Only the first pass without an account is named. When the entities hold no accounts the
        // first pass fails as well, and the list of held qualifiers reads "nothing".
        unknown = UnknownNameText(QStringLiteral("qualifier"), pass.trimmed(), choice, NearestNames(held, pass));
        // Leaves the loop instead of returning, so that the two restoring lines below still run.
        break;
    }
    GLOBAL.sAcctQual = savedQualifier;
    GLOBAL.ICommon[45] = savedExclude;
    return unknown;
}

bool IsChoiceNumber(const QVariant& stored) {
    if (stored.isNull()) return false;
    const std::optional<double> n = platform::NumberOfValue(stored);
    // 2 passes, while 0.5, 2.5 and 32768 fail. The upper limit is that of the int16_t in which
    // entity and family numbers are carried.
    return n && *n >= 1 && *n <= 32767 && *n == std::floor(*n);
}

std::optional<QString> DamagedChoiceNumberText(bool family, const QString& name) {
    const QString table = family ? QStringLiteral("Family") : QStringLiteral("Entity");
    const QString column = family ? QStringLiteral("Family_No") : QStringLiteral("Entity_No");
    const QString stored = family ? name : name.trimmed();  // as FamilyNoByName and GetEntityNo look them up
    QStringList numbers;
    bool sound = false;
    db::ForEachRow(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ").arg(column, table, table + QStringLiteral("_Name")) +
                       db::QuoteSqlText(stored),
                   [&](const platform::RecordSetPtr& rs) {
                       const QVariant n = rs->Field(0);
                       if (IsChoiceNumber(n)) sound = true;
                       else numbers << storedNumberText(n);
                   });
    // One usable row is enough, even when other rows of the same name are damaged. A name with no
    // row at all also gives no text, as that is not damage.
    if (sound || numbers.isEmpty()) return std::nullopt;
    return damagedNumberText(family, name, numbers.first());
}

QStringList DamagedEntityNumberTexts() {
    // Every row read (the Entity table is small): a fraction lies between the whole numbers a range would pass.
    std::map<QString, QString> byName;  // the name's first damaged number, for the names with no sound row
    QSet<QString> sound;
    db::ForEachRow(QStringLiteral("SELECT Entity_No, Entity_Name FROM Entity"), [&](const platform::RecordSetPtr& rs) {
        const QVariant n = rs->Field(0);
        const QString name = rs->Field(1).toString().trimmed();
        if (name.isEmpty()) return;
        // Both collections are filled before any text is made, because a usable row may come after
        // a damaged one of the same name. The emplace keeps the number met first and ignores later
        // ones.
        if (IsChoiceNumber(n)) sound.insert(name);
        else byName.emplace(name, storedNumberText(n));
    });
    QStringList texts;
    for (const auto& [name, number] : byName)
        if (!sound.contains(name)) texts << damagedNumberText(false, name, number);
    return texts;
}

}  // namespace report::run
