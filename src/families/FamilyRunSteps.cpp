#include "families/FamilyRunSteps.h"

#include <QDate>
#include <QStringList>
#include <cmath>
#include <optional>

#include "app/CommonArea.h"
#include "db/EntityTable.h"
#include "db/YearList.h"
#include "families/EntityAllocationTable.h"
#include "families/EntityFamilyTable.h"
#include "families/FamilyTable.h"
#include "platform/ErrorBox.h"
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

// The element at 1-based position `pos` of a year list; empty when there is none.
QString yearElement(const QString& yearList, int pos) {
    if (pos < 1) return QString();
    return db::entity::YearListElements(yearList).value(pos - 1);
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
    int counter = 0;
    numberText.clear();
    while (found && !run.aborted()) {
        int16_t entityNo = 0;
        run.step([&] { families::entity_family::EntityFamilySQLRangeRead(rs, entityNo, found); });
        if (!found) break;
        ++counter;
        if (counter != memberPos) continue;
        if (entityNo < 1) {
            numberText.clear();
            continue;
        }
        numberText = QString::number(entityNo);
        bool deleted = false;
        QDate deletedDate;
        QString name, abbr;
        run.step([&] { db::entity::GetEntityDeletedInfo(entityNo, deleted, deletedDate, name, abbr); });
        if (deleted) {
            ++memberPos;
            yearPos = 1;
            continue;
        }
        QString yearList;
        run.step([&] { db::entity::GetEntityYearList(entityNo, yearList); });
        const QString element = yearElement(yearList.trimmed(), yearPos);
        if (element.isEmpty()) {
            // No years, or the list ended before the position: the next member's first year.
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
    QString yearList;
    run.step([&] { entityNo = db::entity::GetEntityNo(entityName); });
    run.step([&] { db::entity::GetEntityYearList(static_cast<int16_t>(entityNo), yearList); });
    const QString element = yearElement(yearList.trimmed(), yearPos);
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
    return QStringLiteral("The family \"") + familyName + QStringLiteral("\" holds an ownership of ") +
           text.trimmed() + QStringLiteral(" for its member \"") + memberName + QStringLiteral("\" in ") + yearText +
           QStringLiteral(", ") + month + QStringLiteral(".") + kCrLf +
           QStringLiteral("An ownership must be a number from 0 to 100%: correct it in Edit Families & Entities.") +
           kCrLf + QStringLiteral("The report was not run.");
}

QString TwoDigitMonth(int month) { return QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')); }

QString EntityKeyPrefix() { return QStringLiteral("Entity"); }

}  // namespace families
