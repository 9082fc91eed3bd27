#include "report/SelectionChoices.h"

#include "report/ChoiceNames.h"
#include "report/CustomReports.h"
#include "report/ReportRun.h"
#include "report/RunEntitySettings.h"

#include <QFile>
#include <QSet>
#include <algorithm>

#include "app/AccountClasses.h"
#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/SettingsWords.h"
#include "db/EntityTable.h"
#include "db/SqlExecutor.h"
#include "db/YearList.h"
#include "families/EntityFamilyTable.h"
#include "families/FamilyTable.h"
#include "ledger/AccountsTable.h"
#include "pickers/JournalAccounts.h"
#include "platform/Folders.h"
#include "report/ReportEngines.h"

namespace report::selection {
namespace {

// The list as the run walks it (read once a run).
int latestYear(int entityNo) {
    const QString first = db::entity::RunYearList(static_cast<int16_t>(entityNo)).years.value(0);
    bool ok = false;
    const int year = first.toInt(&ok);
    return ok ? year : 0;
}

}  // namespace

QString GroupCaption(int group) { return report::ReportGroupCaption(group); }

QString CustomReportSection(int group) { return report::CustomReportSection(group); }

QString GroupName(int group) {
    QString caption = GroupCaption(group).mid(3);
    return caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

void SelectionAsOf(int group, int& period, int& calendarYear) {
    const auto& c = GLOBAL.ICommon;
    if (group >= 5 && group <= 7) group = 10;
    switch (group) {
    case 8: case 9: case 12:
        period = 12;
        calendarYear = c[app::kWordLastYear];
        break;
    case 10:
        period = c[app::kWordPeriodEndMonth];
        calendarYear = c[app::kWordPeriodEndYear];
        break;
    default:
        period = c[app::kWordOverYearsMonth];
        calendarYear = c[app::kWordOverYearsLastYear];
        break;
    }
    period = std::clamp(period, 1, 12);
}

int FiscalYearOfPeriod(int period, int calendarYear) {
    // The periods after December fall in the calendar year after the fiscal year's number.
    return calendarYear - (app::YearOfFiscalMonth(period) - app::FiscalYearNumber());
}

QStringList ReadFamilyNames() {
    QStringList names;
    report::LoadFamilyList(names);
    for (QString& n : names) n = n.trimmed();
    names.removeAll(QString());
    return names;
}

QStringList ReadEntityNames(bool completeAllEntities) {
    QStringList names;
    report::LoadEntityList(names, completeAllEntities);
    for (QString& n : names) n = n.trimmed();
    names.removeAll(QString());
    return names;
}

QStringList UntoldDamagedEntityNumbers() {
    static QSet<QString> told;  // the books' database and the text
    const QString books = GLOBAL.SQL.DBConnection.defaultDatabase() + QLatin1Char('\n');
    QStringList texts;
    for (const QString& text : report::run::DamagedEntityNumberTexts())
        if (!told.contains(books + text)) {
            told.insert(books + text);
            texts << text;
        }
    return texts;
}

bool FirstChoiceEntity(const QString& name, bool family, int& entityNo, int& year) {
    entityNo = 0;
    year = 0;
    if (name.trimmed().isEmpty()) return false;
    if (!family) {
        const int32_t no = db::entity::GetEntityNo(name);
        if (no <= 0) return false;
        year = latestYear(no);
        if (year <= 0) return false;
        entityNo = no;
        return true;
    }
    const int16_t familyNo = families::family::FamilyNoByName(name);
    if (familyNo <= 0) return false;
    platform::RecordSetPtr rs;
    bool found = false;
    families::entity_family::EntityFamilySQLRangeExist(familyNo, rs, found, false);
    while (found) {
        int16_t member = 0;
        families::entity_family::EntityFamilySQLRangeRead(rs, member, found);
        if (!found) break;
        if (!report::EntityAccessAllowed(member)) continue;  // the run passes it over as well
        const int y = latestYear(member);
        if (y > 0) {
            entityNo = member;
            year = y;
            break;
        }
    }
    families::entity_family::EntityFamilySQLClose(rs);
    return entityNo > 0;
}

void LoadChoiceEntitySettings(int entityNo, int year) {
    GLOBAL.IEntityNo = entityNo;
    if (year > 0) GLOBAL.IYear = year;
    report::LoadEntitySettings(false, true);
    report::run::SetLastLoadedEntity(entityNo);
}

bool FamilyHoldsAccount(const QString& family, const QString& account) {
    const QString wanted = account.trimmed();
    const int16_t familyNo = families::family::FamilyNoByName(family);
    if (familyNo <= 0 || wanted.isEmpty()) return false;
    QStringList members;
    platform::RecordSetPtr rs;
    bool found = false;
    families::entity_family::EntityFamilySQLRangeExist(familyNo, rs, found, false);
    while (found) {
        int16_t member = 0;
        families::entity_family::EntityFamilySQLRangeRead(rs, member, found);
        if (found) members << QString::number(member);
    }
    families::entity_family::EntityFamilySQLClose(rs);
    if (members.isEmpty()) return false;
    const bool number = report::IsAccountNumberText(wanted);
    platform::RecordSetPtr accounts;
    long error = 0;
    db::ExecuteSQL(QStringLiteral("SELECT Account_No, Account_Name FROM Accounts WHERE Entity_No IN (") +
                       members.join(QLatin1Char(',')) + QLatin1Char(')'),
                   accounts, error, true);
    bool held = false;
    for (; error == 0 && accounts && accounts->isOpen() && !accounts->eof() && !held; accounts->MoveNext())
        held = number ? accounts->Field(0).toLongLong() == wanted.toLongLong()
                      : accounts->Field(1).toString().trimmed().compare(wanted, Qt::CaseInsensitive) == 0;
    db::CloseRecordset(accounts);
    return held;
}

QString ReportLineText(int group, int reportNo) {
    if (group == 10 && reportNo == -1)
        return QStringLiteral("-------------------- Time Weighted Returns --------------------");
    if (group == 10 && reportNo == -2)
        return QStringLiteral("-------------------- Money Weighted Returns --------------------");
    const QString name = report::ReportName(group, reportNo);
    if (!name.isEmpty()) return name;
    // Until the group's engine gives its names, the line says which report of which group it is.
    return GroupName(group) + QStringLiteral(" report ") + QString::number(reportNo);
}

bool IsJournalKindCode(int kind, long code) { return kind == 13 || pickers::IsJournalTypeCode(kind, code, 0); }

void LoadJournalAccounts(int kind, std::vector<long>& numbers, QStringList& texts, int& defaultLine) {
    if (kind != 13) {
        // A journal's accounts in chart order, without the accounts inactive this year.
        std::vector<QString> lines;
        int preselected = 0;
        pickers::BuildJournalAccountList(kind, numbers, preselected, lines, GLOBAL.lJournal);
        texts = QStringList(lines.begin(), lines.end());
        defaultLine = preselected > 0 ? preselected - 1 : 0;
        return;
    }
    numbers.clear();
    texts.clear();
    defaultLine = 0;
    ledger::accounts::ForEachAccount([&](const ledger::accounts::AccountRow& a) {
        if (a.number == GLOBAL.lJournal) defaultLine = static_cast<int>(numbers.size());
        numbers.push_back(a.number);
        texts.append(a.name.trimmed() + QStringLiteral(" (") + QString::number(a.number) + QLatin1Char(')'));
    });
}

bool MasterSecuritiesExists() { return QFile::exists(platform::ProgramFile(QStringLiteral("master_securities.mdb"))); }
bool UserSecuritiesExists() { return QFile::exists(platform::ProgramFile(QStringLiteral("user_securities.mdb"))); }

void TakeTodaysPeriod() { GLOBAL.IPeriod = GLOBAL.ITodayMonth; }

}  // namespace report::selection
