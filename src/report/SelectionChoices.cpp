/*
 * Resolves a family or entity name into entity numbers, years, account lists and report dates,
 * reading the books through the database, ledger and picker modules. The functions that take a
 * family's accounts start from readMembers, so they agree with FirstChoiceEntity on which members
 * count and in which order. Much passes through GLOBAL: LoadChoiceEntitySettings changes the
 * current entity for good, while FamilyAccountRows and LoadFamilyJournalAccounts switch it member
 * by member and put it back by a scope guard. FirstChoiceEntity supplies the entity and year that
 * LoadChoiceEntitySettings takes. The one state kept here between calls is the set of texts
 * already told.
 */
#include "report/SelectionChoices.h"

#include "report/ChoiceNames.h"
#include "report/CustomReports.h"
#include "report/ReportRun.h"
#include "report/RunEntitySettings.h"

#include <QFile>
#include <QScopeGuard>
#include <QSet>
#include <algorithm>
#include <map>

#include "app/AccountClasses.h"
#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/SettingsWords.h"
#include "db/EntityTable.h"
#include "db/SqlExecutor.h"
#include "db/YearList.h"
#include "ledger/AccountsTable.h"
#include "pickers/AccountLookup.h"
#include "pickers/JournalAccounts.h"
#include "platform/Folders.h"
#include "report/ReportEngines.h"

namespace report::selection {
namespace {

// The list as the run walks it (read once a run).
int latestYear(int entityNo) {
    // The first entry counts as the latest year. An empty list yields an empty string here, which
    // toInt rejects, so a list without years and an entry that is no number both end as 0.
    const QString first = db::entity::RunYearList(static_cast<int16_t>(entityNo)).years.value(0);
    bool ok = false;
    const int year = first.toInt(&ok);
    return ok ? year : 0;
}

// The members a family run reads, in their order: those not deleted that the user may open and that have years.
std::vector<int16_t> readMembers(const QString& family) {
    report::run::RunChoice choice;
    choice.familyChosen = true;
    choice.chosenName = family;
    std::vector<int16_t> members = report::run::ChoiceEntities(choice);
    // Erasing keeps the order of the members left, on which FirstChoiceEntity relies when it takes
    // the front one, and leaves only members whose latest year is above 0.
    std::erase_if(members, [](int16_t member) { return latestYear(member) <= 0; });
    return members;
}

}  // namespace

QString GroupCaption(int group) { return report::ReportGroupCaption(group); }

QString CustomReportSection(int group) { return report::CustomReportSection(group); }

QString GroupName(int group) {
    // The first three characters are the shortcut mark, the digit and a blank: "&1 Income && Cash
    // Flow" becomes "Income && Cash Flow", then "Income & Cash Flow". An empty caption stays
    // empty.
    QString caption = GroupCaption(group).mid(3);
    return caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

void SelectionAsOf(int group, int& period, int& calendarYear) {
    const auto& c = GLOBAL.ICommon;
    // Groups 5 to 7 take the dates of group 10, so they are folded into its case before the
    // switch.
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
    // A stored month outside the year, such as an unset 0, becomes the nearest valid period (0
    // gives 1, 13 gives 12); the calendar year is not adjusted with it.
    period = std::clamp(period, 1, 12);
}

// The distance between a period's calendar year and its fiscal year is measured on the current
// fiscal year and applied to the year given. If period 8 of fiscal 2023 falls in 2024, the
// distance is 1, and period 8 of calendar 2020 belongs to fiscal 2019. The answer therefore
// depends on the calendar loaded at the time of the call.
int FiscalYearOfPeriod(int period, int calendarYear) {
    // The periods after December fall in the calendar year after the fiscal year's number.
    return calendarYear - (app::YearOfFiscalMonth(period) - app::FiscalYearNumber());
}

QStringList ReadFamilyNames() {
    QStringList names;
    report::LoadFamilyList(names);
    // Trimming comes first so that names made of blanks turn empty and go with the empty ones;
    // QString() equals any empty string.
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
    // The database name is part of the key, so the same text is told again once another database
    // is connected. The line break keeps name and text apart.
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
    // Both results are cleared first, so a blank name or an unknown entity leaves 0 in them, not
    // the values of an earlier choice.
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
    const std::vector<int16_t> members = readMembers(name);
    if (members.empty()) return false;
    entityNo = members.front();
    year = latestYear(entityNo);
    return true;
}

void LoadChoiceEntitySettings(int entityNo, int year) {
    GLOBAL.IEntityNo = entityNo;
    // A year of 0 or less keeps the current year. Entity and year are set before the settings
    // load, and the entity is recorded as last loaded only after it.
    if (year > 0) GLOBAL.IYear = year;
    report::LoadEntitySettings(false, true);
    report::run::SetLastLoadedEntity(entityNo);
}

bool FamilyHoldsAccount(const QString& family, const QString& account) {
    const QString wanted = account.trimmed();
    if (wanted.isEmpty()) return false;
    QStringList members;
    for (const int16_t member : readMembers(family)) members << QString::number(member);
    // Without members the query would end in "IN ()", which is not valid SQL. The list needs no
    // quoting, as it is built from integers.
    if (members.isEmpty()) return false;
    // A text that counts as an account number is compared with the numbers only, never with the
    // names; any other text is compared with the names only.
    const bool number = report::IsAccountNumberText(wanted);
    platform::RecordSetPtr accounts;
    long error = 0;
    db::ExecuteSQL(QStringLiteral("SELECT Account_No, Account_Name FROM Accounts WHERE Entity_No IN (") +
                       members.join(QLatin1Char(',')) + QLatin1Char(')'),
                   accounts, error, true);
    bool held = false;
    // The loop stops at the first match. A failed query skips it and answers false, and the
    // recordset is closed either way.
    for (; error == 0 && accounts && accounts->isOpen() && !accounts->eof() && !held; accounts->MoveNext())
        held = number ? accounts->Field(0).toLongLong() == wanted.toLongLong()
                      : accounts->Field(1).toString().trimmed().compare(wanted, Qt::CaseInsensitive) == 0;
    db::CloseRecordset(accounts);
    return held;
}

std::vector<pickers::AccountListRow> FamilyAccountRows(const QString& family) {
    // One row a name, as the register takes a name chosen (the whole name, capitals and small letters alike), in
    // the order of the names; the row of the first member that holds it.
    std::map<QString, pickers::AccountListRow> byName;
    const int loaded = GLOBAL.IEntityNo;
    const auto restore = qScopeGuard([loaded] { GLOBAL.IEntityNo = loaded; });
    for (const int16_t member : readMembers(family)) {
        // CurrentEntityAccountRows takes no entity, so each member is made the current one before
        // the call; the guard above restores the loaded entity even if a read throws.
        GLOBAL.IEntityNo = member;
        // try_emplace leaves the row alone when the name is already there, so the first member's
        // row wins. The upper-case key serves for matching and order, while the row keeps its own
        // spelling.
        for (pickers::AccountListRow& row : pickers::CurrentEntityAccountRows())
            byName.try_emplace(row[0].trimmed().toUpper(), std::move(row));
    }
    std::vector<pickers::AccountListRow> rows;
    rows.reserve(byName.size());
    for (auto& [name, row] : byName) rows.push_back(std::move(row));
    return rows;
}

QStringList FamilyAccountNamesBeginningWith(const QString& family, const QString& text) {
    const QString wanted = text.trimmed().toUpper();
    QStringList names;
    if (wanted.isEmpty()) return names;
    for (const pickers::AccountListRow& row : FamilyAccountRows(family))
        if (row[0].trimmed().toUpper().startsWith(wanted)) names << row[0].trimmed();
    return names;
}

QString SelectFamilyAccount(const QString& family, const QString& typed) {
    // The family name is captured by value, so the function handed over does not depend on the
    // caller's string; each call of it reads the rows anew.
    return pickers::SelectAccountAmongRows([family] { return FamilyAccountRows(family); }, typed);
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
        // BuildJournalAccountList counts the preselected line from 1, with 0 for none, while
        // defaultLine counts from 0: 3 becomes 2, and 0 stays 0.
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

void LoadFamilyJournalAccounts(const QString& family, int kind, std::vector<long>& numbers, QStringList& texts,
                               int& defaultLine) {
    struct Line {
        long number = 0;
        long order = 0;
        QStringList names;
    };
    std::vector<Line> lines;
    // Account number to its index in lines. Indexes stay valid while the vector grows, but not
    // after the sort below, so the map serves only while members are read.
    std::map<long, size_t> lineOf;
    // The default is remembered by account number because the sort moves the lines; 0 means none
    // was found.
    long defaultNumber = 0;
    const int loaded = GLOBAL.IEntityNo;
    const int loadedYear = GLOBAL.IYear;
    // Each member's chart is read into the common area's chart index: the loaded entity's is put back after.
    const auto codes = GLOBAL.lCOAIdxCode;
    const auto passes = GLOBAL.ICOAIdxPass;
    const auto records = GLOBAL.lCOAIdxRec;
    const auto taxes = GLOBAL.ICOAIdxTax;
    const auto types = GLOBAL.ICOAIdxType;
    const auto restore = qScopeGuard([&] {
        GLOBAL.IEntityNo = loaded;
        GLOBAL.IYear = loadedYear;
        GLOBAL.lCOAIdxCode = codes;
        GLOBAL.ICOAIdxPass = passes;
        GLOBAL.lCOAIdxRec = records;
        GLOBAL.ICOAIdxTax = taxes;
        GLOBAL.ICOAIdxType = types;
    });
    const auto take = [&](long number, long order, const QString& name, bool loadedMember) {
        // Only the loaded entity may set the default: the same number in another member can be a
        // different account.
        if (loadedMember && number == GLOBAL.lJournal) defaultNumber = number;
        // A new number gets the index that the push below fills. A number seen before keeps the
        // order of the first member that gave it: with chart code 1100 in one member and 1300 in
        // the next, it stays at 1100 and only gains a name.
        auto [at, added] = lineOf.try_emplace(number, lines.size());
        if (added) lines.push_back({number, order, {}});
        QStringList& names = lines[at->second].names;
        const QString shown = name.trimmed();
        if (!names.contains(shown, Qt::CaseInsensitive)) names << shown;
    };
    for (const int16_t member : readMembers(family)) {
        GLOBAL.IEntityNo = member;
        // Each member is read in its own latest year, which can differ from the loaded entity's
        // year.
        GLOBAL.IYear = latestYear(member);
        const bool loadedMember = member == loaded;
        if (kind == 13) {
            ledger::accounts::ForEachAccount([&](const ledger::accounts::AccountRow& a) {
                take(a.number, a.number, a.name, loadedMember);
            });
        } else {
            for (const pickers::JournalAccountLine& a : pickers::ActiveJournalAccounts(kind))
                take(a.number, a.chartCode, a.name, loadedMember);
        }
    }
    // The members' orders merged: the lines of one chart code keep the order the members gave them.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.order < b.order; });
    numbers.clear();
    texts.clear();
    defaultLine = 0;
    for (const Line& line : lines) {
        // Looked up after the sort, when the count of numbers so far is the line's final index.
        if (line.number == defaultNumber && defaultNumber != 0) defaultLine = static_cast<int>(numbers.size());
        numbers.push_back(line.number);
        texts.append(line.names.join(QStringLiteral(" / ")) + QStringLiteral(" (") + QString::number(line.number) +
                     QLatin1Char(')'));
    }
}

bool MasterSecuritiesExists() { return QFile::exists(platform::ProgramFile(QStringLiteral("master_securities.mdb"))); }
bool UserSecuritiesExists() { return QFile::exists(platform::ProgramFile(QStringLiteral("user_securities.mdb"))); }

void TakeTodaysPeriod() { GLOBAL.IPeriod = GLOBAL.ITodayMonth; }

}  // namespace report::selection
