#pragma once
// The report engines as the run loop sees them: one entry per report group (1..12), registered by the engine's own
// module, and the name function that gives the selection dialog the names of a group's built-in reports. A group
// without a registered engine is still offered in the lists; the run refuses it with a message.
//
// The entry receives the step's run context (report/RunContext.h): the report number (it may change it), the
// status (0 on entry; the entry leaves it 0 when the step is finished and sets it to -1 when the run must stop),
// the arguments below, the entity, year, period, options and chart index of the step.
#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace report {

// Where a month of the run's year lies in the books of a family member whose fiscal year begins in another month:
// the member's year file (its first period's calendar year) and its period there.
struct MemberMonth {
    int year = 0;
    int period = 0;
};

struct EngineArgs {
    QString title;                         // custom report's name, or the engine's own name (groups 1, 2)
    bool custom = false;                   // a custom report
    std::array<QString, 13> ownership{};   // groups 1, 2, 4 and 10: percent texts, element 0 = start of the year
    QString ownershipText;                 // groups 4 and 11: the as-of month's percent text
    long accountSelector = 0;              // groups 5 and 7
    int journalKind = 0;                   // groups 5 and 7
    QString accountChosen;                 // group 6, report 8: the account as chosen, a whole name or a number
    // Groups 1 and 2 and the 12 month asset and liability information of group 4, the reports whose columns name
    // the run's months or the first day of its year, a family member whose year begins in another month than the
    // run's: element i (1..12) is where month i of the run's year lies in the member's books, element 0
    // the month before the run's first (the starting balances). The step's calendar, year and period are then the
    // run's; the engine reads the member's figures from those years and periods. Empty otherwise.
    std::vector<MemberMonth> memberMonths;
    // With memberMonths: the member's own calendar (its 36 letters of months), by which its year files are kept and
    // their transactions read.
    QString memberCalendar;
};

// True when an account as chosen is a number (at most 5 digits): a family then lists each member's account of that
// number, otherwise each member's account of that name.
bool IsAccountNumberText(const QString& text);

struct RunContext;
using EngineEntry = std::function<void(RunContext& run)>;
using ReportNameFunction = std::function<QString(int reportNo)>;

// An empty function removes the registration.
void RegisterEngine(int group, EngineEntry entry);
bool HasEngine(int group);
// The entry of the group; an empty function when none is registered.
EngineEntry Engine(int group);

void RegisterReportNames(int group, ReportNameFunction names);
bool HasReportNames(int group);
// The engine's name of a built-in report; empty when the group has no name function.
QString ReportName(int group, int reportNo);

// Registers the engines built into the program (called once by start-up and by the report runner). Each engine
// module adds its own registration call here.
void RegisterBuiltInEngines();

}  // namespace report
