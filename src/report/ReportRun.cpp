#include "report/ReportRun.h"
#include "report/RunContext.h"

#include <QLocale>
#include <QScopeGuard>
#include <QStringList>
#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "app/AccountClasses.h"
#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/FiscalCalendar.h"
#include "app/PeriodRanges.h"
#include "app/Progress.h"
#include "app/RunNotices.h"
#include "app/RunScope.h"
#include "app/Startup.h"
#include "app/StringHelpers.h"
#include "chart/ChartIndexTable.h"
#include "chart/EntityBooksCheck.h"
#include "chart/PayeeTable.h"
#include "db/SqlConnection.h"
#include "db/BooksPagesCheck.h"
#include "db/EntityTable.h"
#include "db/StoredOptionWords.h"
#include "db/YearList.h"
#include "families/EntityFamilyTable.h"
#include "families/FamilyRunSteps.h"
#include "families/RunCounts.h"
#include "families/FamilyTable.h"
#include "ledger/AccountsTable.h"
#include "ledger/TransactionYearCheck.h"
#include "pickers/AccountLookup.h"
#include "pickers/ChartSelection.h"
#include "pickers/JournalAccounts.h"
#include "pickers/PayeeLookup.h"
#include "report/SelectionChoices.h"
#include "platform/ErrorBox.h"
#include "platform/RecordSet.h"
#include "platform/SqlDialect.h"
#include "platform/ReportGrid.h"
#include "output/ReportOptionWords.h"
#include "output/ReportSetup.h"
#include "platform/UiService.h"
#include "report/CustomReports.h"
#include "report/DrillDown.h"
#include "report/GridPreparation.h"
#include "report/QualifierPasses.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/ReportLists.h"
#include "app/MainSettingsFile.h"
#include "report/ReportSettingsFile.h"
#include "report/ReportTotals.h"
#include "report/RunEntitySettings.h"
#include "report/RunNotices.h"
#include "report/SetAsideRows.h"
#include "report/SavedReportFiles.h"
#include "report/YearBlocks.h"
#include "users/UserProfiles.h"

namespace report::run {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kCustomReportsLine = QStringLiteral("-------------------- Custom Reports --------------------");

bool g_running = false;
bool g_refusedByRights = false;  // the last run: the user may open no member of the family
std::set<int16_t> g_shownEntities;  // the entities whose steps made the report on the window

const int kOptionGroups[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 11};

// The option columns that every write storing `column` stores at once: an options dialog's OK stores its words and
// its decimal places, the entity row's write every option column of the first set (not the five the 8.9301 upgrade
// added). A row where one of them holds a value was written by such a write, so `column` held a value as well.
std::set<int> ColumnsWrittenWith(int column) {
    std::optional<std::set<int>> together;
    const auto meet = [&](const std::set<int>& written) {
        if (!written.count(column)) return;
        if (!together) {
            together = written;
            return;
        }
        std::set<int> both;
        for (int c : *together)
            if (written.count(c)) both.insert(c);
        together = both;
    };
    for (int group : kOptionGroups) {
        const output::OptionDialogSpec* d = output::OptionDialogOf(group);
        if (d == nullptr) continue;
        std::set<int> written;
        for (const auto& w : d->words) written.insert(w.column);
        if (d->percentCell > 0) written.insert(d->percentColumn);
        meet(written);
    }
    if (db::entity::EntityWriteStoresOptionColumn(column)) {
        std::set<int> written;
        for (const auto& w : db::entity::LastStoredOptionWords())
            if (db::entity::EntityWriteStoresOptionColumn(w.column)) written.insert(w.column);
        meet(written);
    }
    return together.value_or(std::set<int>{column});
}

// The report option words of the run's group as the entity stores them: a word with bits that no option of any
// dialog keeping it defines, a decimal-places value outside 0 to 9, or NULL where a column written with it at once
// holds a value (ColumnsWrittenWith: the value was there and is gone), is damage. Each is named in the run's notice
// and read as its default: a word of 0 (every option as a new entity has it; the investment word's 0 reads as 1, as
// ever), 1 decimal place. A column NULL with every column written with it was never written (a row made by its
// number and name, the program's own insert before its update or another program's; the columns an upgrade added):
// it reads as the options dialog shows it for such an entity (0, and OK stores that), without a word, so that the
// report and the dialog agree.
void NameDamagedOptionWords(int group, const QString& entityName,
                            const std::vector<db::entity::StoredOptionWord>& words, db::entity::CommonCells& cells) {
    std::map<int, int> defined;  // option word cell -> the bits its options use
    std::set<int> decimals;      // decimal-places cells
    for (int group : kOptionGroups) {
        const output::OptionDialogSpec* d = output::OptionDialogOf(group);
        if (d == nullptr) continue;
        for (const auto& w : d->words) defined[w.cell] |= 0;
        for (const auto& c : d->checks) defined[c.cell] |= c.bit;
        for (const auto& g : d->groups)
            for (const auto& [cell, mask] : output::OptionGroupBits(g)) defined[cell] |= mask;
        for (const auto& n : d->namedBits) defined[n.cell] |= n.bit;
        if (d->percentCell > 0) decimals.insert(d->percentCell);
    }
    // The words the run's own group keeps are named (another group's damage is named by its own reports).
    std::set<int> own;
    if (const output::OptionDialogSpec* d = output::OptionDialogOf(group)) {
        for (const auto& w : d->words) own.insert(w.cell);
        if (d->percentCell > 0) own.insert(d->percentCell);
    }
    const QString who = QLatin1Char('"') + entityName.trimmed() + QLatin1Char('"');
    for (const auto& w : words) {
        const bool isDecimals = decimals.count(w.cell) > 0;
        const auto bits = defined.find(w.cell);
        if ((!isDecimals && bits == defined.end()) || own.count(w.cell) == 0) continue;
        const QString column = db::entity::USRFieldName(w.column);
        const QString head = QStringLiteral("The report options of %1 in %2 hold ").arg(who, column);
        auto& cell = cells[size_t(w.cell)];
        if (w.null) {
            const std::set<int> together = ColumnsWrittenWith(w.column);
            QStringList written;
            for (const auto& other : words)
                if (other.column != w.column && !other.null && together.count(other.column))
                    written << db::entity::USRFieldName(other.column);
            if (written.isEmpty()) continue;  // never written: read as the dialog shows it
            cell = isDecimals ? 1 : w.cell == 37 ? 1 : 0;
            written.removeDuplicates();
            const QString names = app::JoinedList(written);
            app::AddRunNotice(QStringLiteral("The report options of %1 in %2 hold no value (%6), though %3, "
                                             "stored with it at once, %4: %5.")
                                  .arg(who, column, names,
                                       written.size() == 1 ? QStringLiteral("holds one") : QStringLiteral("hold values"),
                                       isDecimals ? QStringLiteral("1 decimal place is used")
                                                  : QStringLiteral("the options' defaults are used"))
                                  .arg(w.emptyText ? QStringLiteral("an empty text") : QStringLiteral("NULL")));
            continue;
        }
        if (!w.notWhole.isEmpty()) {
            // Its reading would round it to a number no one chose.
            cell = isDecimals ? 1 : w.cell == 37 ? 1 : 0;
            app::AddRunNotice(head + w.notWhole +
                              (isDecimals ? QStringLiteral(", which is no number of decimal places (0 to 9): 1 is used.")
                                          : QStringLiteral(", which is no whole number: the options' defaults are used.")));
            continue;
        }
        if (isDecimals) {
            if (w.value < 0 || w.value > 9) {
                cell = 1;
                app::AddRunNotice(head + QString::number(w.value) +
                                  QStringLiteral(", which is no number of decimal places (0 to 9): 1 is used."));
            }
        } else if (w.value < -32768 || w.value > 65535 ||
                   ((uint32_t(w.value) & 0xFFFFu) & ~uint32_t(bits->second)) != 0) {
            // A word of 16 bits: a value beyond them, or a bit no option uses.
            cell = w.cell == 37 ? 1 : 0;
            app::AddRunNotice(head + QString::number(w.value) +
                              QStringLiteral(", which holds bits that no option defines: the options' defaults are "
                                             "used."));
        }
    }
}

void plainBox(const QString& text) {
    platform::MessageBoxRequest box;
    box.text = text;
    box.title = GLOBAL.sTitle;
    platform::ui().messageBox(box);
}

// Yes, No, Cancel with a question mark; the answer code (IDYES, IDNO, IDCANCEL).
int yesNoCancel(const QString& text) {
    platform::MessageBoxRequest box;
    box.text = text;
    box.title = GLOBAL.sTitle;
    box.buttons = platform::MB_YESNOCANCEL;
    box.icon = platform::MB_ICONQUESTION;
    return platform::ui().messageBox(box);
}

QString signedText(long n) { return platform::SignedNumberText(n); }

bool inGroups(int group, std::initializer_list<int> groups) {
    for (int g : groups)
        if (g == group) return true;
    return false;
}

// ---- fall-backs of the selection services: the account or payee of that name among the entity's display order

int findAccountWhole(const QString& text) {
    const QString wanted = text.trimmed();
    if (wanted.isEmpty() || GLOBAL.lActIdx.empty()) return 0;
    const int count = GLOBAL.lActIdx[0];
    bool number = false;
    const long wantedNo = wanted.size() <= 5 ? wanted.toLong(&number) : 0;
    for (int i = 1; i <= count && i < static_cast<int>(GLOBAL.lActIdx.size()); ++i) {
        QString name;
        ledger::accounts::ACTSQLReadName(GLOBAL.lActIdx[static_cast<size_t>(i)], name);
        if ((number && GLOBAL.lActIdx[static_cast<size_t>(i)] == wantedNo) ||
            name.trimmed().compare(wanted, Qt::CaseInsensitive) == 0) {
            GLOBAL.lActNo = GLOBAL.lActIdx[static_cast<size_t>(i)];
            GLOBAL.sActName = name.trimmed().leftJustified(255, QLatin1Char(' '), true);
            return i;
        }
    }
    return 0;
}

int findPayeeWhole(const QString& name, const QString& forText, int payeeType) {
    const QString wanted = name.trimmed();
    if (wanted.isEmpty() || GLOBAL.lPayIdx.empty()) return 0;
    const int count = GLOBAL.lPayIdx[0];
    const int32_t keepNo = GLOBAL.lPayNo;
    const QString keepName = GLOBAL.sPayName, keepFor = GLOBAL.sPayFor;
    for (int i = 1; i <= count && i < static_cast<int>(GLOBAL.lPayIdx.size()); ++i) {
        GLOBAL.lPayNo = GLOBAL.lPayIdx[static_cast<size_t>(i)];
        GLOBAL.IPayReadAE = 0;
        chart::payees::PAYSQLRead();
        const bool kindFits = payeeType == 0 || GLOBAL.Ipayee == payeeType || GLOBAL.Ipayee == 3;
        const bool forFits = forText.trimmed().isEmpty() ||
                             GLOBAL.sPayFor.trimmed().compare(forText.trimmed(), Qt::CaseInsensitive) == 0;
        if (kindFits && forFits && GLOBAL.sPayName.trimmed().compare(wanted, Qt::CaseInsensitive) == 0) return i;
    }
    GLOBAL.lPayNo = keepNo;
    GLOBAL.sPayName = keepName;
    GLOBAL.sPayFor = keepFor;
    return 0;
}

}  // namespace

int ChoicePayeeType(const RunChoice& choice) {
    if (choice.group != 7) return 0;
    return choice.listPosition == 1 || choice.listPosition == 2 ? choice.listPosition : 0;
}

namespace {

void callIf(const std::function<void()>& f) {
    if (f) f();
}

// ---- one run

struct Run {
    int mode = kModeScreen;
    const RunChoice& choice;
    const RunHooks& hooks;
    int group = 0;
    int kind = 0;  // families kind: 1 family, 2 entity, 0 neither
    bool oldestFirst = false;

    // steps
    QString numberText, entityName, previousNumber;
    int stepIdx = 1, yearIdx = 1, entityIdx = 1;

    // run-local state
    QString ownershipText;
    families::OwnershipTexts ownershipTexts{};
    int status = 0;
    bool yearSeen = false;
    bool showTotals = false, showOnlyTotals = false, reSort = false;
    int32_t savedPayNo = 0;
    long savedActNo = 0;
    QString savedActName, savedPayName, savedPayFor;
    bool stopped = false;
    bool chartSelectionChecked = false;  // the run's first step looked for a marked account
    bool runStarted = false;             // the run's first step has set the run's month and words
    // A report of holdings over several year-ends: each year's rows become a block of their own.
    report::YearBlocks yearBlocks;

    Run(int m, const RunChoice& c, const RunHooks& h) : mode(m), choice(c), hooks(h), group(c.group) {}

    // Counted by the member's number, since its label may be an abbreviation that names no entity. A member
    // without years counts 0 here: the walk passes over it, so no step of the run enters it.
    int yearCountOf(const QString& number) {
        if (walksRangeYearsOnly()) return static_cast<int>(walkedYears(number).size());
        return static_cast<int>(db::entity::RunYearList(static_cast<int16_t>(number.toInt())).years.size());
    }

    // The return reports read only the year files their period range holds; the engine opens and closes its
    // sections on the first and last step of the run and of each member. Their walk takes a member's years of the
    // range alone, so that a year list of thousands of years costs no step for each year outside it; a member
    // without a year in the range keeps its first year, and with it its place among the members (its column and
    // its count). Every other group walks every year and passes over those outside its range at their step.
    bool walksRangeYearsOnly() const { return group == 10; }

    // The positions (from 1) in the member's year list of the years its walk takes, by entity number: found once a
    // run. The years passed over are checked for balances together, as their steps would each have checked theirs.
    std::map<int16_t, std::vector<int>> walkedPositions;

    const std::vector<int>& walkedYears(const QString& number) {
        const auto entityNo = static_cast<int16_t>(number.toInt());
        if (const auto found = walkedPositions.find(entityNo); found != walkedPositions.end()) return found->second;
        std::vector<int>& walk = walkedPositions[entityNo];
        const QStringList& years = db::entity::RunYearList(entityNo).years;
        const QString calendar = db::entity::GetEntityCalendar(entityNo);
        if (!report::IsCalendarString(calendar)) {
            // The member's first step stops the run at its calendar.
            for (int i = 1; i <= years.size(); ++i) walk.push_back(i);
            return walk;
        }
        // The chosen months are periods of the dialog's calendar; a member that keeps another has them under its own
        // periods, as its steps place them (placeMonthCellsInStepCalendar).
        const auto& c = GLOBAL.ICommon;
        int from = c[99], to = c[101];
        if (!cellsCalendar.isEmpty() && cellsCalendar.left(36) != calendar.left(36)) {
            from = app::SameMonthInCalendar(from, cellsCalendar, calendar);
            to = app::SameMonthInCalendar(to, cellsCalendar, calendar);
        }
        const app::YearRange range(from, c[100], to, c[102], calendar);
        QList<int> passed;
        for (int i = 0; i < years.size(); ++i) {
            const int year = db::entity::ListedYear(years[i]);
            if (range.placeOf(year).index != 0)
                walk.push_back(i + 1);
            else
                passed << year;
        }
        if (walk.empty() && !years.isEmpty()) {
            walk.push_back(1);
            passed.removeFirst();
        }
        report::NoteYearsWithoutBalances(entityNo, passed);
        return walk;
    }

    // The step at the member position and year index. Where the walk takes only some of a member's years, the year
    // index counts those, and the walk is asked for the position in the list it stands for.
    int walkMember = 0;  // the member position of the step looked up last, and its entity number
    QString walkNumber;
    void lookUpStep() {
        if (!walksRangeYearsOnly()) {
            families::NextReportEntityYear(choice.chosenName, entityIdx, yearIdx, kind, entityName, numberText);
            return;
        }
        const bool sameMember = entityIdx == walkMember && !walkNumber.isEmpty();
        int position = 1;
        if (sameMember) {
            const std::vector<int>& walk = walkedYears(walkNumber);
            const auto listed = db::entity::RunYearList(static_cast<int16_t>(walkNumber.toInt())).years.size();
            // Past the member's last year of the walk: past its list, so that the walk goes on to the next member.
            position = yearIdx >= 1 && yearIdx <= static_cast<int>(walk.size())
                           ? walk[static_cast<size_t>(yearIdx - 1)]
                           : static_cast<int>(listed) + 1;
        }
        const int member = entityIdx;
        families::NextReportEntityYear(choice.chosenName, entityIdx, position, kind, entityName, numberText);
        // Another member: its first year of the walk (a member the user may not open is passed over as it stands).
        if (!numberText.isEmpty() && (!sameMember || entityIdx != member) &&
            report::EntityAccessAllowed(static_cast<int16_t>(numberText.toInt()))) {
            yearIdx = 1;
            int first = walkedYears(numberText).front();
            if (first != position)
                families::NextReportEntityYear(choice.chosenName, entityIdx, first, kind, entityName, numberText);
        }
        walkMember = numberText.isEmpty() ? 0 : entityIdx;
        walkNumber = numberText;
    }

    // The members the user may not open, by their positions in the family's walk (read by the run's first step).
    // The walk passes over them as over a member without years, so that every count and position the engines see
    // (the run's first and last step, its members and a member's place among them) is that of a family of the
    // members the user may open: the run's set-up and finish come on steps the user sees.
    std::vector<int> closedPositions;

    // The steps of the members the user may open, and the positions of those the user may not; each of those
    // named once after the run as left out.
    int familyStepCount() {
        int count = 0;
        closedPositions.clear();
        platform::RecordSetPtr rs;
        bool found = false;
        const int16_t familyNo = families::family::FamilyNoByName(choice.chosenName);
        families::entity_family::EntityFamilySQLRangeExist(familyNo, rs, found, false);
        for (int position = 1; found; ++position) {
            int16_t entityNo = 0;
            families::entity_family::EntityFamilySQLRangeRead(rs, entityNo, found);
            if (!found || entityNo < 1) continue;
            if (!report::EntityAccessAllowed(entityNo)) {
                closedPositions.push_back(position);
                noteClosedMember(entityNo);
                continue;
            }
            count += yearCountOf(QString::number(entityNo));
        }
        families::entity_family::EntityFamilySQLClose(rs);
        return count;
    }

    void noteClosedMember(int16_t entityNo) const {
        report::AddShownChoiceNotice(
            QStringLiteral("The family \"%1\" holds \"%2\", which user \"%3\" may not open: it is left out, and the "
                           "family's figures are those of the members shown.")
                .arg(choice.chosenName.trimmed(), db::entity::GetEntityName(entityNo).trimmed(),
                     users::CurrentUserName()));
    }

    // The member's place among the members the user may open.
    int shownEntityIdx() const {
        return entityIdx - static_cast<int>(std::count_if(closedPositions.begin(), closedPositions.end(),
                                                          [this](int p) { return p < entityIdx; }));
    }

    // The one place that decides the steps the user sees: the walk's next step, past the members the user may
    // not open (an entity the user may not open has no step).
    void findChoiceEntityYear() {
        if (kind == 0) {
            plainBox(QStringLiteral("Invalid selection, not Family or Entity"));
            numberText.clear();
            return;
        }
        lookUpStep();
        while (!numberText.isEmpty() && !report::EntityAccessAllowed(static_cast<int16_t>(numberText.toInt()))) {
            if (kind != families::kFamilyKind) {
                numberText.clear();
                return;
            }
            if (std::find(closedPositions.begin(), closedPositions.end(), entityIdx) == closedPositions.end())
                closedPositions.push_back(entityIdx);
            ++entityIdx;
            yearIdx = 1;
            lookUpStep();
        }
    }

    // The new entity's year count; for oldest-first groups its last year is looked up.
    void enterEntity() {
        g_shownEntities.insert(static_cast<int16_t>(numberText.toInt()));
        app::SetRunEntityName(entityName);
        app::SetRunFamilyName(choice.chosenName);
        const int count = yearCountOf(numberText);
        app::SetEntityYearCount(count);
        if (oldestFirst && count > 1) {
            yearIdx = count;
            findChoiceEntityYear();
        }
        app::SetRunEntityIdx(shownEntityIdx());
        previousNumber = numberText;
    }

    void firstRunStep() {
        entityIdx = stepIdx = yearIdx = 1;
        walkMember = 0;
        walkNumber.clear();
        runStarted = false;
        families::SetRunEntityCount(choice.chosenName, kind == families::kEntityKind ? app::kRunEntity
                                                                                          : app::kRunFamily);
        families::SetRunStepCount(choice.chosenName, kind == families::kEntityKind ? app::kRunEntity
                                                                                        : app::kRunFamily);
        // The scope counts a member without years as one year, but the walk skips it: count the steps the walk
        // takes, so that the engines see their last step (and oldest-first runs count down to 1). The members the
        // user may not open count neither as steps nor as members.
        closedPositions.clear();
        if (kind == families::kFamilyKind) {
            GLOBAL.RunScope.runStepCount = familyStepCount();
            app::SetRunEntityCount(std::max(0, app::GetRunEntityCount() - static_cast<int>(closedPositions.size())));
        }
        findChoiceEntityYear();
        if (kind == families::kEntityKind && walksRangeYearsOnly() && !numberText.isEmpty())
            app::SetRunStepCount(yearCountOf(numberText));
        if (!numberText.isEmpty()) enterEntity();
        if (oldestFirst) stepIdx = app::GetRunStepCount();
        app::SetRunStepIdx(stepIdx);
        app::SetEntityYearIdx(yearIdx);
    }

    void nextRunStep() {
        const int delta = oldestFirst ? -1 : 1;
        stepIdx += delta;
        yearIdx += delta;
        findChoiceEntityYear();
        // A new member is told by its number: two members may show the same abbreviation.
        if (!numberText.isEmpty() && numberText != previousNumber) {
            yearIdx = 1;
            enterEntity();
        }
        if (!numberText.isEmpty()) {
            app::SetRunStepIdx(stepIdx);
            app::SetEntityYearIdx(yearIdx);
        }
    }

    // The entity's unrealized-gain account into its 16-bit word. A number the word cannot hold ends the run with
    // "Overflow" rather than wrapping into another account, which would move the revaluation between accounts.
    static void SetUnrealGainAccountWord() {
        int32_t account = 0;
        db::entity::GetUnrealGainActNo(static_cast<int16_t>(GLOBAL.IEntityNo), account);
        if (account < std::numeric_limits<int16_t>::min() || account > std::numeric_limits<int16_t>::max())
            throw platform::RuntimeError(6, QStringLiteral("Overflow"));
        GLOBAL.ICommon[44] = static_cast<int16_t>(account);
    }

    static QString NoChartAccountText() {
        return QStringLiteral("No account is selected in Chart of Accounts Selection.") + kCrLf + kCrLf +
               QStringLiteral("Mark the accounts to report in Chart of Accounts Selection..., or clear Use Chart of "
                              "Accounts Selection.");
    }

    // A run kept to the chart selection with nothing marked there is refused before anything of the report on the
    // window is cleared: the report and its title stay as they were. Known before the run only when the run starts
    // with the entity loaded already (a run that loads another entity starts from the selection as that load leaves
    // it); marks on no account of the entity are found by the first step, which reads the chart index.
    bool chartSelectionRefused() {
        if (!GLOBAL.Rpt.UseCOASelection) return false;
        int firstNo = 0, firstYear = 0;
        if (!report::selection::FirstChoiceEntity(choice.chosenName, choice.familyChosen, firstNo, firstYear))
            return false;  // the run names the choice without entities itself
        if (firstNo != GLOBAL.IIndexEntityNo || pickers::AnyChartEntrySelected()) return false;
        platform::MessageBoxRequest box;
        box.text = NoChartAccountText();
        box.title = GLOBAL.sTitle;
        box.icon = platform::MB_ICONEXCLAMATION;
        platform::ui().messageBox(box);
        return true;
    }

    // Damage no reading can take a figure from: one box that names it, no report, the run stopped.
    void stopWithBox(const QString& text) {
        platform::MessageBoxRequest box;
        box.text = text;
        box.title = GLOBAL.sTitle;
        box.icon = platform::MB_ICONEXCLAMATION;
        platform::ui().messageBox(box);
        report::ClearReportGrid();
        stopped = true;
    }

    // The run's months are periods of the calendar they were chosen in. A member that keeps another calendar (a
    // trust whose year begins in July) has the same months under other periods: for its steps the month cells
    // name its periods (December: 12 becomes 6), so that the step places the member's year holding that month in
    // the range, and its engine, ownership and headings read the same month the run's other members do. The cells
    // are put back after the step.
    QString cellsCalendar;  // the calendar the dialog's month cells are periods of
    static constexpr int kMonthCells[] = {99, 101, 107};
    std::array<int16_t, 3> chosenMonthCells{};
    bool monthCellsPlaced = false;

    // The statements and the 12 month asset and liability information (report::ReadsMembersByRunMonths): their
    // engines read a member whose year begins in another month month by month from the member's years (MemberMonth),
    // so that each figure, a year to date too, covers the run's months.
    bool readsMembersByRunMonths() const { return report::ReadsMembersByRunMonths(group, choice.reportNo); }

    void placeMonthCellsInStepCalendar() {
        if (cellsCalendar.isEmpty() || cellsCalendar.left(36) == GLOBAL.sCalendar.left(36)) return;
        for (size_t i = 0; i < chosenMonthCells.size(); ++i) {
            int16_t& cell = GLOBAL.ICommon[static_cast<size_t>(kMonthCells[i])];
            chosenMonthCells[i] = cell;
            cell = static_cast<int16_t>(app::SameMonthInCalendar(cell, cellsCalendar, GLOBAL.sCalendar));
        }
        monthCellsPlaced = true;
    }

    // A member whose year begins in another month, in a report whose engine reads it month by month: the run's
    // year is the one of the run's calendar that holds the step's month, and each of its months (and the month
    // before its first, for the starting balances) lies in one of the member's years. The step then runs in the
    // run's calendar, year and period (enterRunCalendar), so that every figure stands under its own month and the
    // months after the run's as-of month are the run's budget months.
    std::vector<report::MemberMonth> memberMonths;
    std::set<int> memberYearsHeld;  // the member's years, by their first period's calendar year
    int runYear = 0;
    QString memberCalendar;  // the member's calendar while the step runs in the run's

    void findMemberMonths() {
        memberMonths.clear();
        if (kind != families::kFamilyKind || !readsMembersByRunMonths() || !monthCellsPlaced) return;
        int period = 0;
        app::SameMonthInYear(GLOBAL.ICommon[107], GLOBAL.sCalendar, app::FiscalYearNumber(), cellsCalendar, runYear,
                             period);
        memberMonths.resize(13);
        for (int i = 0; i <= 12; ++i) {
            report::MemberMonth& m = memberMonths[static_cast<size_t>(i)];
            app::SameMonthInYear(i == 0 ? 12 : i, cellsCalendar, i == 0 ? runYear - 1 : runYear, GLOBAL.sCalendar,
                                 m.year, m.period);
        }
        // The run's months that lie in a year the member does not keep (its books begin or end within the run's
        // year) show nothing: said, as the months stand empty. A report without a column for each month shows the
        // months to the "as of" month alone.
        std::set<int>& held = memberYearsHeld;
        held.clear();
        for (const QString& element : db::entity::RunYearList(static_cast<int16_t>(GLOBAL.IEntityNo)).years)
            held.insert(element.left(4).toInt());
        std::map<int, QStringList> emptyMonths;
        const int lastShown =
            report::HasMonthColumns(group, choice.reportNo) ? 12 : std::clamp<int>(chosenMonthCells[2], 1, 12);
        for (int i = 1; i <= lastShown; ++i) {
            const report::MemberMonth& m = memberMonths[static_cast<size_t>(i)];
            if (held.count(m.year)) continue;
            const int month = app::SameMonthInCalendar(i, cellsCalendar, app::kCalendarMonths);
            const int year = runYear + (month < app::SameMonthInCalendar(1, cellsCalendar, app::kCalendarMonths) ? 1 : 0);
            emptyMonths[m.year] << QLocale::c().monthName(month) + QLatin1Char(' ') + QString::number(year);
        }
        for (const auto& [year, months] : emptyMonths)
            report::AddShownChoiceNotice(
                QStringLiteral("\"%1\" keeps no year %2: the months of it in this report (%3) show nothing of it.")
                    .arg(db::entity::GetEntityName(static_cast<int16_t>(GLOBAL.IEntityNo)).trimmed(),
                         memberYearText(year), app::JoinedList(months)));
    }

    // The member's fiscal-year text of one of its years ("2007-2008").
    QString memberYearText(int year) const {
        return app::FiscalYearText(GLOBAL.sCalendar.left(36) + QString::number(year));
    }

    // The ownership of each of the run's months from the member's years that hold them; false when a year holds an
    // ownership no report can weigh by (the run then stops with its box).
    bool readMemberMonthsOwnership() {
        std::map<int, families::OwnershipTexts> byYear;
        for (const report::MemberMonth& m : memberMonths) {
            if (byYear.count(m.year)) continue;
            families::OwnershipTexts texts{};
            QString monthText;
            const QString yearText = memberYearText(m.year);
            families::GetRunOwnershipPercents(choice.chosenName, entityIdx, yearText, families::TwoDigitMonth(0),
                                              monthText, texts);
            const QString name = db::entity::GetEntityName(static_cast<int16_t>(GLOBAL.IEntityNo)).trimmed();
            if (const int bad = families::DamagedOwnershipIndex(texts); bad >= 0) {
                stopWithBox(families::DamagedOwnershipMessage(choice.chosenName, name, yearText, bad,
                                                              texts[static_cast<size_t>(bad)], GLOBAL.sMonthNames));
                return false;
            }
            // A year the member does not keep has nothing to weigh (its months were named as empty).
            if (memberYearsHeld.count(m.year)) noteOwnershipNotSet(yearText, texts);
            byYear[m.year] = texts;
        }
        for (size_t i = 0; i < memberMonths.size() && i < ownershipTexts.size(); ++i) {
            const report::MemberMonth& m = memberMonths[i];
            // The starting balances of a run's year that begins with the member's: the member's Begin.
            const bool begin = i == 0 && memberMonths[1].period == 1;
            ownershipTexts[i] = byYear[begin ? memberMonths[1].year : m.year][begin ? 0 : size_t(m.period)];
        }
        ownershipText = ownershipTexts[static_cast<size_t>(std::clamp<int>(chosenMonthCells[2], 0, 12))];
        return true;
    }

    void enterRunCalendar() {
        if (memberMonths.empty()) return;
        memberCalendar = GLOBAL.sCalendar;
        for (size_t i = 0; i < chosenMonthCells.size(); ++i)
            GLOBAL.ICommon[static_cast<size_t>(kMonthCells[i])] = chosenMonthCells[i];
        GLOBAL.IYear = runYear;
        app::SwitchFiscalCalendar(cellsCalendar);
    }

    void leaveRunCalendar() {
        memberMonths.clear();
        if (memberCalendar.isEmpty()) return;
        GLOBAL.IYear = app::YearFromFiscalYearText(memberCalendar.mid(36, 4));
        app::SwitchFiscalCalendar(memberCalendar);
        memberCalendar.clear();
    }

    void restoreMonthCells() {
        if (!monthCellsPlaced) return;
        for (size_t i = 0; i < chosenMonthCells.size(); ++i)
            GLOBAL.ICommon[static_cast<size_t>(kMonthCells[i])] = chosenMonthCells[i];
        monthCellsPlaced = false;
    }

    // Everything a step sets before its engine call; false when the step is skipped.
    bool prepareStep() {
        GLOBAL.lPayNo = savedPayNo;
        GLOBAL.lActNo = savedActNo;
        GLOBAL.sActName = savedActName;
        GLOBAL.sPayName = savedPayName;
        GLOBAL.IEntityNo = numberText.toInt();
        GLOBAL.ICommon[67] = 1;
        GLOBAL.ICommon[68] = 1;
        const bool reload = GLOBAL.IEntityNo != GLOBAL.IIndexEntityNo;
        if (!report::LoadEntitySettings(true, reload)) {
            // A calendar that is no calendar would put another year's figures under the chosen heading.
            GLOBAL.IIndexEntityNo = 0;
            stopWithBox(report::DamagedCalendarMessage(
                db::entity::GetEntityName(static_cast<int16_t>(GLOBAL.IEntityNo)),
                db::entity::GetEntityCalendar(static_cast<int16_t>(GLOBAL.IEntityNo))));
            return false;
        }
        NameDamagedOptionWords(group, GLOBAL.sEntityOrFamilyName, db::entity::LastStoredOptionWords(), GLOBAL.ICommon);
        if (reload) {
            GLOBAL.IIndexEntityNo = GLOBAL.IEntityNo;
            SetUnrealGainAccountWord();
        }
        if (const QString refusal = chart::EntityBooksRefusal(); !refusal.isEmpty()) {
            stopWithBox(refusal);
            return false;
        }
        // A run kept to the chart selection reports only the accounts marked there: with none marked it would show
        // an empty report and say nothing. (The marks belong to the chart of the entity they were made in, and are
        // dropped when another entity is loaded.)
        if (GLOBAL.Rpt.UseCOASelection && !chartSelectionChecked) {
            chartSelectionChecked = true;
            chart::chart_index::LoadCOAIndex();
            if (!pickers::AnyChartAccountSelected(GLOBAL.lCOAIdxCode, GLOBAL.ICOAIdxType)) {
                stopWithBox(NoChartAccountText());
                return false;
            }
        }
        placeMonthCellsInStepCalendar();
        // The run's own set-up, on its first step whichever member that is.
        if (!std::exchange(runStarted, true)) {
            if (inGroups(group, {1, 2, 3, 4, 11})) GLOBAL.IPeriod = GLOBAL.ICommon[107];
            if (group == 10) SetUnrealGainAccountWord();
        }
        // The chosen account and payee are looked up again in every step's entity: the dialog resolved them in
        // its own entity, and another member may number them differently or not have them. Both by the whole
        // name: accounts and payees whose names begin with the chosen one, or sort beside it, are never taken for
        // it. An account chosen by its number is that number in every member. A member without it is left out of
        // a family's register, and named after the run.
        if (group == 6 && choice.listPosition == 1) {
            const int pos = Services().findAccountWhole ? Services().findAccountWhole(savedActName)
                                                        : findAccountWhole(savedActName);
            if (pos > 0) {
                GLOBAL.lActNo = GLOBAL.lActIdx[static_cast<size_t>(pos)];
                if (hooks.showAccountText) hooks.showAccountText(GLOBAL.sActName.trimmed());
            } else {
                GLOBAL.sActName = savedActName;
                if (kind == families::kFamilyKind) noteMemberWithoutAccount();
                return false;
            }
        }
        // A family's journal account is the account of that number in each member that holds it among the journal
        // kind's accounts, as the family's list of them offers it: a member whose account of that number is of
        // another kind, or that has none, is left out and named after the run.
        if (group == 5 && kind == families::kFamilyKind) {
            if (const long account = chosenJournalAccount();
                account > 0 && !pickers::HoldsJournalAccount(choice.journalKindIndex + 1, account)) {
                noteMemberWithoutJournalAccount(account);
                return false;
            }
        }
        if (group == 7 && choice.listPosition >= 1 && choice.listPosition <= 3) {
            // The report's kind of payee: a payee and a payor of one name are told apart by the report run.
            const int payeeType = ChoicePayeeType(choice);
            const int pos = Services().findPayeeWhole
                                ? Services().findPayeeWhole(savedPayName, savedPayFor, payeeType)
                                : findPayeeWhole(savedPayName, savedPayFor, payeeType);
            if (pos == pickers::kPayeeNotChosen) {
                stopped = true;
                return false;
            }
            if (pos > 0) {
                GLOBAL.lPayNo = GLOBAL.lPayIdx[static_cast<size_t>(pos)];
                if (hooks.showPayeeText) hooks.showPayeeText(app::PayNameAndFor(GLOBAL.sPayName, GLOBAL.sPayFor));
                savedPayName = GLOBAL.sPayName;
                savedPayFor = GLOBAL.sPayFor;
            } else if (!savedPayName.trimmed().isEmpty()) {
                // Not among the index's payees: the Payee table may hold it all the same (its index row gone or
                // damaged), and then its transactions are found by its number; a row of that name whose number
                // is no payee number stops the run with a box naming it.
                const chart::payees::PayeeRowOfName held =
                    chart::payees::FindPayeeRowByName(GLOBAL.IEntityNo, savedPayName, savedPayFor);
                GLOBAL.sPayName = savedPayName;
                GLOBAL.sPayFor = savedPayFor;
                if (!held.damage.isEmpty()) {
                    stopWithBox(held.damage);
                    return false;
                }
                if (held.number < 1) return false;
                GLOBAL.lPayNo = held.number;
                GLOBAL.IPayReadAE = 0;
                chart::payees::PAYSQLRead();
                if (hooks.showPayeeText) hooks.showPayeeText(app::PayNameAndFor(GLOBAL.sPayName, GLOBAL.sPayFor));
            } else {
                savedPayName = QString(255, QLatin1Char(' '));
                savedPayFor = QString(255, QLatin1Char(' '));
                GLOBAL.sPayName = savedPayName;
                GLOBAL.sPayFor = savedPayFor;
                stopped = true;
                return false;
            }
        }
        // The year range of the group.
        const auto& c = GLOBAL.ICommon;
        const QString& cal = GLOBAL.sCalendar;
        if (inGroups(group, {1, 2, 3, 4, 11})) {
            app::SetYearRangePosition(c[107], IsSingleYearReport(group, choice.reportNo) ? c[109] : c[108],
                                          c[107], c[109], cal);
        } else if (inGroups(group, {5, 6, 7, 10})) {
            app::SetYearRangePosition(c[99], c[100], c[101], c[102], cal);
        } else if (inGroups(group, {8, 9, 12})) {
            app::SetYearRangePosition(1, c[105], 1, c[106], cal);
        } else {
            plainBox(QStringLiteral("invalid report group for Orbisk") + signedText(group));
        }
        const bool inRange = app::GetYearInRangeIdx() != 0;
        if (inRange) yearSeen = true;
        // The return reports' one step of a member without a year in the range runs: its engine opens and closes
        // the member's section there (walkedYears).
        if (!inRange && !walksRangeYearsOnly()) return false;
        // Ownership of the member for the step's fiscal year.
        const bool familyRun = kind == families::kFamilyKind;
        findMemberMonths();
        if (!memberMonths.empty()) {
            if (!readMemberMonthsOwnership()) return false;
        } else if ((familyRun && inGroups(group, {1, 2, 3, 4, 11})) || group == 10) {
            const int month = group == 10 ? c[101] : c[107];
            families::GetRunOwnershipPercents(choice.chosenName, entityIdx, app::FiscalYearText(cal),
                                                 families::TwoDigitMonth(month), ownershipText, ownershipTexts);
            // An ownership the families editor refuses (250 %, -40 %, a text) would weigh the member's figures by
            // whatever it reads as: the run stops with one box that names it, and shows no report.
            if (const int bad = families::DamagedOwnershipIndex(ownershipTexts); bad >= 0) {
                stopWithBox(families::DamagedOwnershipMessage(
                    choice.chosenName, db::entity::GetEntityName(static_cast<int16_t>(GLOBAL.IEntityNo)).trimmed(),
                    app::FiscalYearText(cal), bad, ownershipTexts[static_cast<size_t>(bad)], GLOBAL.sMonthNames));
                return false;
            }
            if (familyRun) noteOwnershipNotSet(app::FiscalYearText(cal), ownershipTexts);
        }
        // A year that lost its balances would open every account at .00: named once, in every group that reads them.
        if (report::GroupReadsBalances(group)) report::NoteYearWithoutBalances(GLOBAL.IEntityNo, GLOBAL.IYear);
        // A calendar that is not the one the books were kept by would show every balance under another month.
        ledger::NoteTransactionsOutsideCalendar(GLOBAL.IEntityNo, GLOBAL.IYear);
        GLOBAL.sEntityOrFamilyName = choice.chosenName;
        enterRunCalendar();
        return true;
    }

    // A family member that holds no account of the chosen name or number: named once after the run (no damage: what
    // the report shows in place of what was chosen).
    void noteMemberWithoutAccount() const {
        const QString chosen = savedActName.trimmed();
        const bool number = report::IsAccountNumberText(chosen);
        report::AddShownChoiceNotice(QStringLiteral("\"") +
                             db::entity::GetEntityName(static_cast<int16_t>(GLOBAL.IEntityNo)).trimmed() +
                             QStringLiteral("\" holds no account ") +
                             (number ? chosen : QLatin1Char('"') + chosen + QLatin1Char('"')) +
                             QStringLiteral(": the family's transactions leave it out."));
    }

    // Group 5: the one journal account the run lists (0 for every account of the kind, or none chosen).
    long chosenJournalAccount() const {
        const int journalKind = choice.journalKindIndex + 1;
        if (journalKind < 1 || journalKind >= 13 || choice.reportNo == 13) return 0;
        const int line = choice.journalAccountLine;
        if (line < 0 || line == choice.journalAccountCount - 1 ||
            static_cast<size_t>(line) >= choice.journalAccountNumbers.size())
            return 0;
        return choice.journalAccountNumbers[static_cast<size_t>(line)];
    }

    // Named once after the run, with the journal kind as the kind's box names it.
    void noteMemberWithoutJournalAccount(long account) const {
        report::AddShownChoiceNotice(QStringLiteral("\"%1\" holds no account %2 of the journal kind \"%3\": the "
                                                    "family's entries leave it out.")
                                         .arg(db::entity::GetEntityName(static_cast<int16_t>(GLOBAL.IEntityNo)).trimmed(),
                                              QString::number(account), app::JournalName(choice.journalKindIndex + 1)));
    }

    // A month without an ownership counts at 100 %: named.
    void noteOwnershipNotSet(const QString& yearText, const families::OwnershipTexts& texts) {
        const QString member = db::entity::GetEntityName(static_cast<int16_t>(GLOBAL.IEntityNo)).trimmed();
        const QString text = families::MissingOwnershipNotice(choice.chosenName, static_cast<int16_t>(GLOBAL.IEntityNo),
                                                              member, yearText, texts, GLOBAL.sMonthNames);
        // Whole years without ownership: beyond a few (a year list of thousands of years) one notice tells them.
        const QString wholeYear = QStringLiteral(": it counts at 100 % in every month.");
        if (!text.endsWith(wholeYear)) return app::AddFamilyRunNotice(text);
        const QString head = QStringLiteral("The family \"%1\" holds no ownership of \"%2\"")
                                 .arg(choice.chosenName.trimmed(), member);
        app::AddFamilyYearRunNotice(head, yearText.left(4).toInt(), text, [head](int count, int first, int last) {
            return head + QStringLiteral(" for %1 years, from %2 to %3: it counts at 100 % in every month of them.")
                              .arg(QLocale(QLocale::English).toString(count))
                              .arg(first)
                              .arg(last);
        });
    }

    void defaultShowTotals() {
        if (report::ReadShowTotalsSetting().isEmpty()) showTotals = true;
    }

    // The report number, title and engine call of one step.
    void callEngine() {
        status = 0;
        if (choice.customHeading) {
            if (inGroups(group, {1, 2, 4, 10, 11})) status = -1;
            return;
        }
        GLOBAL.JTITLE = choice.reportNo;
        report::EngineArgs args;
        args.custom = choice.custom;
        if (choice.custom)
            args.title = choice.listText;
        else if (group == 1 || group == 2)
            args.title = report::ReportName(group, choice.reportNo);
        switch (group) {
            case 1: GLOBAL.JPGM = 60; break;
            case 2: GLOBAL.JPGM = 61; break;
            case 3: GLOBAL.JPGM = 35; break;
            case 7: GLOBAL.JPGM = 58; break;
            case 8: GLOBAL.JPGM = 54; break;
            case 9: GLOBAL.JPGM = 55; break;
            default: break;
        }
        if (group != 12) GLOBAL.sChain.clear();
        if (inGroups(group, {1, 2, 4, 10})) args.ownership = ownershipTexts;
        if (inGroups(group, {1, 2, 4}) && !memberMonths.empty()) {
            args.memberMonths = memberMonths;
            args.memberCalendar = memberCalendar;
        }
        if (inGroups(group, {4, 11})) args.ownershipText = ownershipText;
        if (group == 7) {
            args.accountSelector = 1;
            args.journalKind = 0;
        }
        if (group == 6 && choice.listPosition == 1) args.accountChosen = savedActName.trimmed();
        if (group == 5 && !selectTransactionEntryReport(args)) return;
        if (group == 10) {
            if (!choice.custom && choice.reportNo < 0) {
                status = -1;
                return;
            }
            if (MissesQualifier(group, GLOBAL.JTITLE)) {
                status = -1;
                return;
            }
        }
        if (group == 12 && (GLOBAL.JTITLE < 1 || GLOBAL.JTITLE > 40)) {
            plainBox(QStringLiteral("invalid report for Data Files") + signedText(GLOBAL.JTITLE));
            return;
        }
        const report::EngineEntry engine = report::Engine(group);
        if (engine) {
            report::RunContext run = report::RunContext::FromCommonArea(group, GLOBAL.JTITLE);
            run.args = args;
            engine(run);
            // The windows and the finishing steps read the report number the engine left.
            GLOBAL.JTITLE = run.JTITLE;
            status = run.status;
            if (yearBlocks.active())
                yearBlocks.noteStep(report::GetUsedRowCount(), app::GetYearInRangeIdx(),
                                    run.yearBlockCaption.isEmpty() ? stepAsOfCaption() : run.yearBlockCaption,
                                    run.yearBlockHeading);
        }
        finishingFlags();
    }

    // The as-of date of the step's year, as a report of that year alone has it in its heading.
    static QString stepAsOfCaption() {
        const int period = std::clamp<int>(GLOBAL.ICommon[107], 1, 12);
        int month = 0;
        QString yearText;
        return app::AsOfDateCaption(period, app::PeriodLastDay(period), month, yearText);
    }

    // Group 5: the journal kind and account of the dialog. False when nothing runs.
    bool selectTransactionEntryReport(report::EngineArgs& args) {
        bool runIt = false;
        platform::StepRunner run([](const platform::RuntimeError& e) {
            return QStringLiteral("Error:") + signedText(e.number()) + QLatin1Char(' ') + e.description() + kCrLf +
                   QStringLiteral("Selecting Transaction Entry report");
        });
        run.step([&] {
            if (choice.journalKindIndex < 0) {
                callIf(hooks.focusJournalKindBox);
                return;
            }
            const int journalKind = choice.journalKindIndex + 1;
            // Receipts and Disbursements always lists every account with transactions, whatever account is chosen.
            if (journalKind == 13 || choice.reportNo == 13) {
                GLOBAL.JPGM = 53;
                args.accountSelector = 1;
                args.journalKind = 0;
            } else if (choice.journalAccountLine < 0) {
                callIf(hooks.focusJournalAccountBox);
                return;
            } else if (choice.journalAccountLine == choice.journalAccountCount - 1) {
                GLOBAL.JPGM = 53;
                args.accountSelector = 1;
                args.journalKind = journalKind;
            } else {
                const auto line = static_cast<size_t>(choice.journalAccountLine);
                if (line >= choice.journalAccountNumbers.size())
                    throw platform::RuntimeError(9, QStringLiteral("Subscript out of range"));
                GLOBAL.JPGM = 57;
                args.accountSelector = choice.journalAccountNumbers[line];
                GLOBAL.lActNo = args.accountSelector;
                GLOBAL.IActMode = 1;
                ledger::accounts::ReadCurrentAccount();
                args.journalKind = 0;
            }
            runIt = args.accountSelector > 0;
        });
        return runIt && !run.aborted();
    }

    void finishingFlags() {
        const int n = GLOBAL.JTITLE;
        if (group == 2 && IsCashAccountsReport(n)) defaultShowTotals();
        if (group == 4) {
            defaultShowTotals();
            if (n == 14 || n == 20 || (n >= 23 && n <= 26)) reSort = true;
        }
        if (group == 5 && n == 11) {
            defaultShowTotals();
            reSort = true;
        }
        if (group == 11) {
            if ((n >= 3 && n <= 10) || (n >= 15 && n <= 28)) {
                defaultShowTotals();
                showOnlyTotals = true;
                reSort = true;
            } else if (n >= 11 && n <= 14) {
                reSort = false;
            } else if (n == 31) {
                defaultShowTotals();
            }
        }
    }

    void underlineTotalsAgain() {
        if (!GLOBAL.Rpt.UnderlineTotals) return;
        callIf(Services().removeTotalUnderlines);
        if (Services().flexUnderlineTotals) Services().flexUnderlineTotals(true);
    }

    void appendChosenNameToCaption() {
        report::SetReportCaption(GLOBAL.Rpt.ReportCaption + QStringLiteral(" - ") + choice.chosenName);
    }

    QString dateButtonCaption(int button) const {
        if (hooks.dateButtonCaption) return hooks.dateButtonCaption(button);
        const auto& c = GLOBAL.ICommon;
        if (button == 15) return app::MonthYearCaption(GLOBAL.sMonthNames, c[107], c[108], c[109]);
        if (button == 14)
            return app::PeriodRangeCaption(GLOBAL.sMonthNames, c[99], c[100], c[101], c[102]);
        auto yy = [](int y) { return QStringLiteral("%1").arg(((y % 100) + 100) % 100, 2, 10, QLatin1Char('0')); };
        return QStringLiteral("&Year Range (") + yy(c[105]) + QStringLiteral(" - ") + yy(c[106]) +
               QStringLiteral(")...");
    }

    // True when the finishing steps leave every data row as it stands and every column in its place: no sort, no
    // totals, no rows shown or hidden by kind, no amounts rewritten, no saved layout that does any of it.
    bool finishLeavesRows() const {
        if (reSort || showTotals || showOnlyTotals || yearBlocks.active() || inGroups(group, {4, 11})) return false;
        const auto& grid = report::Grid();
        for (int c = 0; c < grid.cols(); ++c)
            if (GLOBAL.Rpt.Print.MoveAmt == 1 && grid.column(c).dataType == platform::TypeDouble) return false;
        for (int r = 0; r < grid.rows(); ++r)
            if (grid.isSubtotal(r) || grid.isBlockCaption(r)) return false;
        for (const char* key : {"ColSort", "ColOrder", "ColTotalBrk", "ColTotalAmt", "ShowTotals", "ShowOnlyTotalLines"})
            if (!report::ReadReportSetting(QString::fromLatin1(key)).isEmpty()) return false;
        return true;
    }

    // After the last step: the grid's finishing steps, or the question when no step's year was in range.
    bool finish(bool result) {
        auto& grid = report::Grid();
        grid.setRows(static_cast<int>(report::GetUsedRowCount() + 1));
        // A step failed: rows were left unread, so there is nothing to total or finish.
        if (const platform::FailureScope* scope = platform::FailureScope::current(); scope && scope->failed())
            return false;
        // The rows a listing set aside (a run that writes its report only as text) come back before any finishing
        // step that could move, total, hide or reorder them.
        if (report::SetAsideRowCount() > 0 && !finishLeavesRows()) {
            report::TakeBackSetAsideRows();
            grid.setRows(static_cast<int>(report::GetUsedRowCount() + 1));
        }
        // Each year of a range of year-ends under its caption, before anything is sorted or totalled.
        if (grid.rows() >= 2) yearBlocks.arrange();
        if (grid.rows() < 2) {
            appendChosenNameToCaption();
            if (yearSeen || status != 0 || stopped) return false;
            const int button = FindcmdYearRange(group);
            const int answer = yesNoCancel(QStringLiteral("No data for ") +
                                                           app::PlainCaption(dateButtonCaption(button)) +
                                                           kCrLf + kCrLf + QStringLiteral("Change years?"));
            if (answer == platform::IDYES && hooks.pressDateButton) hooks.pressDateButton(button);
            return false;
        }
        if (reSort) {
            report::ClearTotalRows();
            report::SortReportByColumns();
        }
        if (showTotals) {
            GLOBAL.Rpt.ShowTotals = true;
            report::ApplyShowTotals();
            underlineTotalsAgain();
        }
        if (showOnlyTotals) {
            GLOBAL.Rpt.ShowOnlyTotalLines = true;
            if (Services().flexShowOnlyTotalLines) Services().flexShowOnlyTotalLines(true);
            else report::FlexShowOnlyTotalLines(report::Grid(), true);
        }
        report::SyncUsedRowCount();
        if (inGroups(group, {1, 2, 4})) GLOBAL.JTITLE = choice.reportNo;
        if (IsProgressClosingReport(group, GLOBAL.JTITLE)) {
            app::CloseProgress();
            underlineTotalsAgain();
        }
        CallReportAfterShow(group, GLOBAL.JTITLE);
        appendChosenNameToCaption();
        report::FinishReportGrid();
        // A saved layout may have sorted and totalled the report again (rows added and blank ones removed), and
        // hidden or moved columns.
        report::SyncUsedRowCount();
        if (yearBlocks.active()) report::PlaceBlockCaptions();
        if (showTotals) GLOBAL.Rpt.ShowTotals = true;
        if (showOnlyTotals && report::ReadShowOnlyTotalLinesSetting().isEmpty()) GLOBAL.Rpt.ShowOnlyTotalLines = true;
        // The Data ticks show what the finished report has: the menus were made ready before these last steps.
        if (GLOBAL.Rpt.MenusChanged) GLOBAL.Rpt.MenusChanged();
        if (Services().setFirstCellCurrent) Services().setFirstCellCurrent();
        else report::SetFirstCellCurrent();
        return result;
    }

    bool execute() {
        if (chartSelectionRefused()) return false;
        // Books deleted, moved or replaced while the program had them open would be read from the file it still
        // holds, which is no longer the books: the run stops with a box that says so.
        if (const QString gone = db::CurrentDialect().backend() == platform::Backend::Access
                                     ? platform::GoneBooksText()
                                     : QString();
            !gone.isEmpty()) {
            stopWithBox(gone);
            return false;
        }
        GLOBAL.IReportMenu = group;
        report::SetCurrentReportGroup(group);
        oldestFirst = isYearOrderOldesttoLastest();
        kind = choice.familyChosen ? families::kFamilyKind
                                   : (choice.entityChosen ? families::kEntityKind : 0);
        GLOBAL.Rpt.optFamily = choice.familyChosen;
        GLOBAL.Rpt.optEntity = !choice.familyChosen && choice.entityChosen;
        if (choice.familyChosen) GLOBAL.Rpt.FamilyBoxText = choice.chosenName;
        else if (choice.entityChosen) GLOBAL.Rpt.EntityBoxText = choice.chosenName;

        // A qualifier report without a qualifier asks for one before anything of the shown report is cleared;
        // without an answer nothing runs and the report on screen stays as it was.
        if (MissesQualifier(group, choice.reportNo)) {
            if (Services().showAccountQualifierDialog) Services().showAccountQualifierDialog();
            else pickers::ShowAccountQualifierDialog();
            if (MissesQualifier(group, choice.reportNo)) return false;
        }
        report::ClearReportGrid();
        g_shownEntities.clear();
        GLOBAL.Rpt.ShowOnlyTotalLines = false;
        // The heading names the range (YearRangeTitle) exactly when its years are blocks.
        yearBlocks.start(report::IsYearBlockReport(group, choice.reportNo, choice.familyChosen) &&
                             GLOBAL.ICommon[108] != GLOBAL.ICommon[109],
                         GLOBAL.ICommon[109]);
        // What the report on the window ran for, which a drill-down from it reads.
        report::NoteShownRun(GLOBAL.ICommon[107], GLOBAL.ICommon[108], GLOBAL.ICommon[109], choice.familyChosen);
        // A report that runs for the range's last year only says so after the run: the user chose more years.
        if (inGroups(group, {1, 2, 3, 4, 11}) && RunsLastYearOnly(group, choice.reportNo) &&
            GLOBAL.ICommon[108] < GLOBAL.ICommon[109])
            report::SetShownChoiceNotice(report::LastYearOnlyNotice(GLOBAL.ICommon[108], GLOBAL.ICommon[109]));
        ownershipText.clear();
        ownershipTexts.fill(QString());
        savedPayNo = GLOBAL.lPayNo;
        savedActNo = GLOBAL.lActNo;
        savedActName = GLOBAL.sActName;
        savedPayName = GLOBAL.sPayName;
        savedPayFor = GLOBAL.sPayFor;
        report::SaveQualifierList(GLOBAL.sAcctQual);
        const bool qualifierRun =
            choice.qualifierButtonEnabled && report::HasQualifierList(GLOBAL.sAcctQual);
        // However the run ends, stopped or cut short too, the whole list is the qualifier again: the Qualifier
        // button shows the list, and the next run must not run the one pass this run stopped in.
        const auto wholeList = qScopeGuard([qualifierRun] {
            if (qualifierRun) GLOBAL.sAcctQual = report::GetQualifierList();
        });

        // The dialog shows the month cells in the months of the choice's first entity: they are its periods.
        if (int firstNo = 0, firstYear = 0; report::selection::FirstChoiceEntity(
                choice.chosenName, kind == families::kFamilyKind, firstNo, firstYear))
            cellsCalendar = db::entity::GetEntityCalendar(static_cast<int16_t>(firstNo));
        if (!report::IsCalendarString(cellsCalendar)) cellsCalendar.clear();  // the first step stops at it
        report::NoteShownRunCalendar(cellsCalendar);
        QString passes = GLOBAL.sAcctQual;
        bool more = false;
        do {
            if (qualifierRun) {
                QString current;
                report::NextQualifierPass(passes, current, more);
                GLOBAL.sAcctQual = current;
            }
            report::SetLastQualifierPass(!more);
            firstRunStep();
            if (numberText.isEmpty()) {
                // A family or entity whose read failed is no empty one: its box said why, and no advice is built
                // on what was never read.
                if (const platform::FailureScope* scope = platform::FailureScope::current(); scope && scope->failed())
                    return false;
                callIf(hooks.focusChosenBox);
                // Members there are, but none the user may open: no advice to add entities, and no question of
                // other years.
                if (!closedPositions.empty()) {
                    // One box: the members left out are all the members, and no figures follow to be told of.
                    report::SetShownChoiceNotice(QString());
                    g_refusedByRights = true;
                    plainBox(QStringLiteral("User \"%1\" may open no member of the family \"%2\" that holds years: "
                                            "there is nothing to report.")
                                 .arg(users::CurrentUserName(), choice.chosenName.trimmed()));
                    return false;
                }
                const QString text =
                    (kind == families::kEntityKind ? QStringLiteral("No years in the entity:")
                                                       : QStringLiteral("No entities in the family:")) +
                    kCrLf + choice.chosenName + kCrLf + kCrLf + QStringLiteral("Edit family to add entities?");
                if (yesNoCancel(text) == platform::IDYES) callIf(hooks.editFamilies);
                return false;
            }
            while (!numberText.isEmpty()) {
                if (prepareStep()) callEngine();
                leaveRunCalendar();
                restoreMonthCells();
                if (status != 0 || stopped) {
                    stopped = true;
                    break;
                }
                nextRunStep();
            }
        } while (more && !stopped);

        bool result = false;
        if (!stopped) {
            if (qualifierRun) GLOBAL.sAcctQual = report::GetQualifierList();
            report::EnableReportMenus();
            result = true;
        }
        return finish(result);
    }
};

// Clears the run-in-progress flag and resumes drawing however the run ends.
struct RunGuard {
    const RunHooks& hooks;
    explicit RunGuard(const RunHooks& h) : hooks(h) {
        g_running = true;
        report::GridRedrawOff();
        if (hooks.suspendGridDrawing) hooks.suspendGridDrawing(true);
    }
    ~RunGuard() {
        g_running = false;
        report::GridRedrawOn();
        if (hooks.suspendGridDrawing) hooks.suspendGridDrawing(false);
    }
};

}  // namespace

RunServices& Services() {
    static RunServices services;
    return services;
}

bool IsHeadingLine(const RunChoice& choice) { return choice.customHeading || (!choice.custom && choice.reportNo < 0); }

bool RunSelectedReport(int mode, const RunChoice& choice, const RunHooks& hooks) {
    if (g_running) return false;
    g_refusedByRights = false;
    if (IsHeadingLine(choice)) return false;  // nothing cleared, no caption changed
    if (!report::HasEngine(choice.group)) {
        // The selection dialog's own refusal, so the window and the runner say the same.
        QString name = report::ReportGroupCaption(choice.group).mid(3);
        name.replace(QStringLiteral("&&"), QStringLiteral("&"));
        plainBox(QStringLiteral("The ") + name + QStringLiteral(" reports are not available in this version."));
        return false;
    }
    // Books whose schema fails SQLite's own check are named before any figure is read from them, and so is each table
    // the run reads, before its first read (a passing check is remembered for the file as it is: a run on unchanged
    // books checks nothing again).
    if (!db::BooksPagesSound()) return false;
    RunGuard guard(hooks);
    report::ClearRunNotices();
    bool complete = false;
    bool damagedTable = false;
    {
        platform::ReadCacheScope sameBooks;  // repeated reads of one run come from memory
        platform::FailureScope failures;     // a step that failed leaves the report incomplete; Abort ends the run
        db::BooksTablesCheck tablesRead;     // a damaged table leaves the run as Abort does
        Run run(mode, choice, hooks);
        bool faulted = false;
        try {
            complete = run.execute();
        } catch (const platform::RunAborted&) {
            complete = false;
        } catch (...) {
            // A fault outside every step (the grid's row limit, memory running out): the run ends with its box and
            // the report stays as far as it got, marked as such, instead of taking the program down.
            const std::exception_ptr error = std::current_exception();
            if (platform::IsUnwinding(error)) throw;
            const platform::RuntimeError e = platform::ToRuntimeError(error);
            app::CloseProgress();
            plainBox(platform::ShortErrorText(e.number(), e.description()));
            faulted = true;
            complete = false;
        }
        if (failures.failed() || faulted) {
            // Rows were left unread: the grid is what was read until then, never a finished report.
            app::CloseProgress();
            // Once: a run that failed before it set its own caption finds the mark of the run before.
            const QString mark = QStringLiteral(" (incomplete)");
            QString caption = GLOBAL.Rpt.ReportCaption;
            while (caption.endsWith(mark)) caption.chop(mark.size());
            report::SetReportCaption(caption + mark);
            complete = false;
        }
        damagedTable = tablesRead.damaged();
    }
    // Books with a damaged table show nothing read from them (the box named the damage), and no notice of the run.
    if (damagedTable) {
        report::ClearReportGrid();
        report::ClearRunNotices();
    }
    // What the run read in a stated way is told once, after the run, however it ended.
    if (const QString notices = report::RunNoticeText(); !notices.isEmpty()) {
        platform::MessageBoxRequest box;
        box.text = notices;
        box.title = GLOBAL.sTitle;
        box.icon = platform::MB_ICONINFORMATION;
        platform::ui().messageBox(box);
    }
    return complete;
}

bool RunChainedReport(int group, int reportNo) {
    RunChoice choice;
    choice.group = group;
    choice.reportNo = reportNo;
    const std::vector<int>& list = report::ReportList(group);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == reportNo) choice.listPosition = static_cast<int>(i) + 1;
    choice.familyChosen = GLOBAL.Rpt.optFamily;
    choice.entityChosen = !GLOBAL.Rpt.optFamily && GLOBAL.Rpt.optEntity;
    choice.chosenName = choice.familyChosen ? GLOBAL.Rpt.FamilyBoxText : GLOBAL.Rpt.EntityBoxText;
    return RunSelectedReport(kModeScreen, choice, RunHooks{});
}

bool MissesQualifier(int group, int reportNo) {
    if (group != 10 || !Services().isRoiQualifierReport || !Services().isRoiQualifierReport(reportNo)) return false;
    const QString text = GLOBAL.Rpt.QualifierOrTableText ? GLOBAL.Rpt.QualifierOrTableText() : GLOBAL.sAcctQual;
    return text.trimmed().isEmpty();
}

bool RunInProgress() { return g_running; }

bool LastRunRefusedByRights() { return g_refusedByRights; }

bool ShownReportOpenToUser() {
    return std::all_of(g_shownEntities.begin(), g_shownEntities.end(),
                       [](int16_t entityNo) { return report::EntityAccessAllowed(entityNo); });
}

QString CustomReportSection(int group) { return report::CustomReportSection(group); }

void ResolveListPosition(RunChoice& choice) {
    const std::vector<int>& list = report::ReportList(choice.group);
    const int c = static_cast<int>(list.size());
    const int p = choice.listPosition;
    choice.custom = false;
    choice.customHeading = false;
    if (p >= 1 && p <= c) {
        choice.reportNo = list[static_cast<size_t>(p - 1)];
        if (choice.group == 1 || choice.group == 2) choice.listText = report::ReportName(choice.group, choice.reportNo);
    } else if (p == c + 1) {
        choice.customHeading = true;
        choice.reportNo = 0;
        choice.listText = kCustomReportsLine;
    } else if (p > c + 1) {
        const QString section = CustomReportSection(choice.group);
        choice.custom = true;
        choice.reportNo = report::ReadCustomReportJtitle(section, p - c - 1);
        choice.listText = report::ReadCustomReportName(section, p - c - 1);
    }
}

int LastLoadedEntity() { return GLOBAL.IIndexEntityNo; }
void SetLastLoadedEntity(int entityNo) { GLOBAL.IIndexEntityNo = entityNo; }

bool isYearOrderOldesttoLastest() {
    const int group = GLOBAL.IReportMenu;
    if (group >= 5 && group <= 7) return true;
    if ((group >= 1 && group <= 4) || (group >= 8 && group <= 12)) return false;
    plainBox(QStringLiteral("Invalid report menu ") + signedText(group) + QStringLiteral(" in isYearOrderOldesttoLastest"));
    return false;
}

int FindcmdYearRange(int group) {
    if (inGroups(group, {1, 2, 3, 4, 11})) return 15;
    if (inGroups(group, {5, 6, 7, 10})) return 14;
    if (inGroups(group, {8, 9, 12})) return 16;
    plainBox(QStringLiteral("FindcmdYearRange not defined for IReportMenu:") + signedText(group) + kCrLf +
             QStringLiteral("assume Year range"));
    return 16;
}

void CallReportAfterShow(int group, int jtitle) {
    if (group == 4) {
        if (jtitle == 6 || jtitle == 21) callIf(Services().addPercentOfTotalRow);
        else if (jtitle >= 23 && jtitle <= 26) callIf(Services().combinedSecInvPortAfterShow);
        else if (jtitle == 20) callIf(Services().addPercentOfTotalColumn);
        else callIf(Services().categoryLinesAfterShow);
    } else if (group == 11) {
        if ((jtitle >= 3 && jtitle <= 10) || jtitle == 12 || (jtitle >= 14 && jtitle <= 28))
            callIf(Services().allocReportsAfterShow);
    } else if (group < 1 || group > 12) {
        plainBox(QStringLiteral("Invalid report menu ") + signedText(group) + QStringLiteral(" in CallReportAfterShow"));
    }
}

namespace {
bool checkReportGroup(int group) {
    if (group >= 1 && group <= 12) return true;
    plainBox(signedText(group) + QStringLiteral(" Invalid report group selected"));
    return false;
}
}  // namespace

bool IsSingleYearReport(int group, int reportNo) {
    if (!checkReportGroup(group)) return false;
    return RunsLastYearOnly(group, reportNo);
}

bool RunsLastYearOnly(int group, int reportNo) {
    switch (group) {
        case 1: return reportNo == 35 || reportNo == 36;
        // 46 adds each step's monthly values into the same month rows.
        case 2: return reportNo == 31 || reportNo == 32 || reportNo == 47 || reportNo == 48 || reportNo == 46;
        // 23 to 26 merge the lines of one symbol, whoever and whenever held it.
        case 4: return reportNo == 14 || reportNo == 20 || (reportNo >= 23 && reportNo <= 26);
        // The combined reports total the run's holdings by class (and write the index rows once, for the first
        // step); the combined style boxes add every step into one box.
        case 11:
            return reportNo == 7 || reportNo == 8 || reportNo == 9 || reportNo == 10 || reportNo == 12 ||
                   reportNo == 14 || reportNo == 18 || reportNo == 19 || reportNo == 20 || reportNo == 22 ||
                   reportNo == 24 || reportNo == 26 || reportNo == 28;
        default: return false;
    }
}

bool IsProgressClosingReport(int group, int reportNo) {
    if (!checkReportGroup(group)) return false;
    switch (group) {
        case 1: return reportNo >= 35 && reportNo <= 38;
        case 2: return (reportNo >= 31 && reportNo <= 34) || (reportNo >= 47 && reportNo <= 50);
        case 4: return reportNo == 20;
        default: return false;
    }
}

bool IsCashAccountsReport(int reportNo) { return reportNo >= 42 && reportNo <= 45; }

void PrepareRunWithoutWindows() {
    InitCommonArea();
    app::SetPeriodNames(GLOBAL.sMonthNames);
    GLOBAL.ICommon[0] = 1;
    GLOBAL.ICommon[15] = 12;
    GLOBAL.bSQLMode = true;
    app::startup::SetTodayFromClock();
    // The period the selection window starts with, so that a report that reads it gives the window's figures.
    report::selection::TakeTodaysPeriod();
    output::ReadPageSetupIni();
    // The layout of all reports ([PageSetup]: Move Amounts among them), as the report window reads it when it opens,
    // so that a run without the window finishes its grid as the window's run does.
    report::ApplyPageSetup(QStringLiteral("PageSetup"), app::settings::SuiteIniPath());
    app::startup::LoadDateRangeSettings();
}

}  // namespace report::run
