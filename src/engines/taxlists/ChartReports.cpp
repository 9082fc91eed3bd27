// The chart-of-accounts reports: the chart walk (report 1 the used levels, report 4 every class, group and
// category), the account lists in index and in number order, and the consolidating master chart that sets every
// entity of the run beside the master chart and counts the differences.
#include <algorithm>
#include <map>

#include "app/AccountClasses.h"
#include "app/FormatTypes.h"
#include "app/Hourglass.h"
#include "app/MessageBoxes.h"
#include "app/RunNotices.h"
#include "app/RunScope.h"
#include "chart/ChartGroupsTable.h"
#include "chart/MasterChartTable.h"
#include "engines/taxlists/LayoutColumns.h"
#include "engines/taxlists/TaxListRun.h"
#include "ledger/AccountDisplayNames.h"
#include "ledger/LegacyGroups.h"
#include "platform/NumberFormat.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"

namespace taxlists {

using namespace report;

namespace {


// Writes the chart listings into the shared report grid, one entity's step at a time.
// SetPropChartReport lays out the columns and stores their numbers in s.col, and the print
// functions find their cells through those numbers, so it has to run before RunChartReport.
// RunChartReport then chooses the print function by JTITLE. The chart walk follows the chart index
// and its marks, while the account lists draw on the cached accounts. The consolidating report
// carries its place from entity to entity in s.memory. A true result from Progress ends a listing,
// with the rows written so far left in place.
QString RTrim(QString t) {
    while (!t.isEmpty() && t.back().isSpace()) t.chop(1);
    return t;
}

// Numbers below 1 get the fixed text without a table read. ReadGroup also fills a code and a
// format, which are dropped here, so a caller that needs the format reads the group again.
QString GroupName(int32_t groupNo) {
    if (groupNo < 1) return QStringLiteral("Invalid Group Name");
    int32_t code = 0;
    int16_t fmt = 0;
    QString name;
    ledger::legacy::groups::ReadGroup(groupNo, code, name, fmt);
    return RTrim(name);
}

// The slot comes from TaxCodeFormInfo, which divides the form's offset in its list by 4, so these
// names must keep the order of that list: "SchA" stands at offset 8, gives slot 2 and prints
// "Schedule A". A slot outside 0 to 9 prints as its number.
QString TaxScheduleName(int slot) {
    static const char* const names[] = {" ",          "Form 1040",  "Schedule A", "Schedule B",     "Schedule C",
                                        "Schedule D", "Schedule E", "Schedule F", "Passive Report", "Working Interst"};
    return slot >= 0 && slot <= 9 ? QString::fromLatin1(names[slot]) : platform::StrNum(slot);
}

// The tax code, schedule, section and format cells of a category or account row of report 4 (accounts: also 1).
void WriteEntryColumns(const Step& s, long row, long entry, bool withFormat, int fmt) {
    const auto at = size_t(entry);
    const int tax = s.ctx.chart.ICOAIdxTax[at];
    // A code of 0 or below leaves both tax cells unwritten; the section and format below do not
    // depend on it.
    if (tax > 0) {
        QString name;
        int slot = 0;
        TaxCodeFormInfo(s, tax, name, slot);
        if (s.c.taxCodes) SetCellText(s.col.taxCode, row, name.trimmed());
        if (s.c.taxSchedules) SetCellText(s.col.taxSchedule, row, TaxScheduleName(slot));
    }
    if (s.c.sections) SetCellText(s.col.section, row, app::SectionCaption(s.ctx.chart.ICOAIdxPass[at]));
    if (s.c.format && withFormat) SetCellText(s.col.format, row, app::FmtTypeCaption(fmt));
}

// Needs s.marks and s.walkLimit from MarkUsedCoaLevels. Entries are taken in index order, so a
// caption is written before the entries that stand under it.
void PrintChartOfAccounts(Step& s) {
    const long limit = s.walkLimit;
    bool lastWasClass = false;
    for (long i = 1; i <= limit; ++i) {
        const auto at = size_t(i);
        // marks has one slot more than the chart has entries, because entries count from 1. An
        // entry beyond its end counts as unused.
        const int mark = at < s.marks.size() ? s.marks[at] : 0;
        const int type = s.ctx.chart.ICOAIdxType[at];
        // Only report 1 drops unmarked entries. Progress is still called for them, so that a long
        // unused stretch can be cancelled too.
        if (s.JTITLE == 1 && mark == 0) {
            if (Progress(s, QString(), double(i) * 100.0 / double(std::max<long>(limit, 1)))) return;
            continue;
        }
        if (type == 4) {
            // Report 4 also reaches unmarked accounts, but they get no lookup and therefore no
            // row, even though their category is listed. Inactivity is tested here and not in the
            // marks, so an inactive account loses its own row while the captions above it stay.
            const CachedAccount* a = mark != 0 ? s.cached(s.ctx.chart.lCOAIdxRec[at]) : nullptr;
            if (a && !IsAccountInactive(*a)) {
                lastWasClass = false;
                const long row = NextGridRow();
                SetCellText(s.col.entity, row, s.entityTitle);
                // The indent shows the depth: a group starts at the margin, a category after 4
                // spaces and an account after 8.
                SetCellText(s.col.text, row,
                            QString(8, u' ') + ledger::ActNameWithNo(a->name, a->no, s.c.accountNumbers));
                // Only accounts with codes 0 to 19999 show a format: 15000 gets one, 25000 leaves
                // the cell empty.
                WriteEntryColumns(s, row, i, a->code >= 0 && a->code <= 19999, a->fmt);
            }
        } else {
            const QString name = GroupName(s.ctx.chart.lCOAIdxRec[at]);
            if (type == 1) {
                AddSpacerRow(s.col.entity, s.entityTitle);
                const long row = NextGridRow();
                MarkNotTotalledRow(row);  // the class's caption: no line of the listing
                SetCellText(s.col.entity, row, s.entityTitle);
                SetCellTextCenteredUnderlined(s.col.text, row, name);
                lastWasClass = true;
            } else if (type == 2 && s.c.groups) {
                if (!lastWasClass) AddSpacerRow(s.col.entity, s.entityTitle);
                const long row = NextGridRow();
                MarkNotTotalledRow(row);
                SetCellText(s.col.entity, row, s.entityTitle);
                SetCellText(s.col.text, row, name);
                // A group row clears the flag too: only the group right under its class goes without a spacer;
                // a group after a group with nothing shown under it still gets its own.
                lastWasClass = false;
            } else if (type == 3 && s.c.categories) {
                lastWasClass = false;
                const long row = NextGridRow();
                // A category's caption over its accounts, except where the category's own entries are listed.
                if (s.JTITLE != 4) MarkNotTotalledRow(row);
                SetCellText(s.col.entity, row, s.entityTitle);
                SetCellText(s.col.text, row, QString(4, u' ') + name);
                // Report 4 treats a category as a line with its own tax code, section and format.
                // The second read is needed because GroupName returns the name alone.
                if (s.JTITLE == 4) {
                    int32_t code = 0;
                    int16_t fmt = 0;
                    QString groupName;
                    ledger::legacy::groups::ReadGroup(s.ctx.chart.lCOAIdxRec[at], code, groupName, fmt);
                    WriteEntryColumns(s, row, i, true, fmt);
                }
            }
        }
        app::PleaseWaitRefresh();
        if (Progress(s, QString(), double(i) * 100.0 / double(std::max<long>(limit, 1)))) return;
    }
}

// The group numbers of an account's class, group and category (0 when not found).
struct Levels {
    int32_t cls = 0, group = 0, category = 0;
};

// Finds all three levels in one pass, relying on the index order of class, then group, then
// category. Code 20150, if it is no equity account, looks for class 20000, group 20100 and
// category 20150. A level that is not found stops the search from moving on, so the levels below
// it stay 0 as well, and the caller prints its invalid texts for them.
Levels FindAccountLevels(const Step& s, long code) {
    Levels l;
    // Equity has a class of its own at 13000, which rounding down to a multiple of 10000 could
    // never give.
    const long classCode = app::IsEquityAcct(code) ? 13000 : code / 10000 * 10000;
    const long groupCode = code / 100 * 100;
    const long count = s.chartCount();
    // Stage 1 looks for the class, 2 for the group and 3 for the category; 4 ends the loop early.
    int stage = 1;
    for (long i = 1; i <= count && stage <= 3; ++i) {
        const auto at = size_t(i);
        const int type = s.ctx.chart.ICOAIdxType[at];
        const long entryCode = s.ctx.chart.lCOAIdxCode[at];
        if (stage == 1 && type == 1 && entryCode == classCode) {
            l.cls = s.ctx.chart.lCOAIdxRec[at];
            stage = 2;
        } else if (stage == 2 && type == 2 && entryCode == groupCode) {
            l.group = s.ctx.chart.lCOAIdxRec[at];
            stage = 3;
        } else if (stage == 3 && type == 3 && entryCode == code) {
            l.category = s.ctx.chart.lCOAIdxRec[at];
            stage = 4;
        }
    }
    return l;
}

// The names map belongs to the calling list and lives for the whole of it, so a group shared by
// many accounts is read from the table once. Numbers below 1 return the invalid text and are not
// stored.
void PrintAccountListLine(Step& s, const CachedAccount& a, std::map<int32_t, QString>& names) {
    auto nameOf = [&](int32_t group, const char* invalid) {
        if (group < 1) return QString::fromLatin1(invalid);
        auto it = names.find(group);
        if (it == names.end()) it = names.emplace(group, GroupName(group).trimmed()).first;
        return it->second;
    };
    const long row = NextGridRow();
    SetCellText(s.col.entity, row, s.entityTitle);
    SetCellText(s.col.no, row, QString::number(a.no));
    SetCellText(s.col.name, row, RTrim(a.name));
    // Account 1 shows only entity, number and name; its class, group and category are not looked
    // up.
    if (a.no == 1) return;
    const Levels l = FindAccountLevels(s, a.code);
    SetCellText(s.col.cls, row, nameOf(l.cls, "*** Invalid Class ***"));
    if (s.c.groups) SetCellText(s.col.group, row, nameOf(l.group, "*** Invalid Group ***"));
    if (s.c.categories) SetCellText(s.col.category, row, nameOf(l.category, "*** Invalid Category ***"));
}

void PrintAccountsAlphabetical(Step& s) {
    if (!s.cacheLoaded && !MMS2LoadBalances(s)) return;
    std::map<int32_t, QString> names;
    // Element 0 of lActIdx holds the count and the account numbers follow from element 1. An empty
    // index gives 0 and the loop does not run.
    const long n = s.ctx.chart.lActIdx.empty() ? 0 : s.ctx.chart.lActIdx[0];
    for (long i = 1; i <= n; ++i) {
        // An index entry may carry a minus sign, so the account is looked up by the absolute
        // number. An account that is not in the cache comes back null and is passed over.
        const CachedAccount* a = s.cached(std::abs(s.ctx.chart.lActIdx[size_t(i)]));
        if (a && !IsAccountInactive(*a) && MatchesQualifier(s, a->name)) PrintAccountListLine(s, *a, names);
        if (Progress(s, platform::StrNum(i) + QStringLiteral(" of") + platform::StrNum(n) + QStringLiteral(" Accounts"),
                     double(i) * 100.0 / double(std::max<long>(n, 1))))
            return;
    }
}

void PrintAccountsNumerical(Step& s) {
    if (!s.cacheLoaded && !MMS2LoadBalances(s)) return;
    std::map<int32_t, QString> names;
    const long n = s.ctx.chart.lActIdx.empty() ? 0 : s.ctx.chart.lActIdx[0];
    // The accounts from 1 up in number order (the cache holds them so), gaps in the numbering passed over.
    long passed = 0;
    // The loop ends at the end of the cache or once n accounts have been passed, whichever comes
    // first. Without the second test the progress text could count beyond n.
    for (size_t k = 0; k < s.cache.size() && passed < n; ++k) {
        const CachedAccount* a = &s.cache[k];
        // The loader skips only negative numbers, so account 0 can be in the cache and has to be
        // dropped here.
        if (a->no < 1 || !a->present || IsAccountInactive(*a)) continue;
        const QString name = a->name;
        // Names that start with a tilde, blank names and names made up of NUL characters do not
        // count as accounts. The NUL test stands apart because trimmed() removes white space only.
        if (name.startsWith(u'~') || name.trimmed().isEmpty() ||
            std::all_of(name.begin(), name.end(), [](QChar ch) { return ch == QChar(0); }))
            continue;
        // Counted before the qualifier test, so accounts the qualifier rejects still move the
        // progress on and use up part of n.
        ++passed;
        if (MatchesQualifier(s, name)) PrintAccountListLine(s, *a, names);
        if (Progress(s, platform::StrNum(passed) + QStringLiteral(" of") + platform::StrNum(n) + QStringLiteral(" Accounts"),
                     double(passed) * 100.0 / double(std::max<long>(n, 1))))
            return;
    }
}

// Runs once per entity. The first call lists the master lines and adds the count row; each call
// then fills one entity's column by matching group codes against the code column. Only the
// entity's own groups are compared, so a master line the entity lacks adds nothing to its count.
void PrintConsolidatingMaster(Step& s) {
    ReportMemory& m = s.memory;
    auto& grid = s.ctx.grid;
    // A row number of 0 means the master lines are not in the grid yet. Later entities find it set
    // and go straight to their column.
    if (m.differencesRow == 0) {
        platform::RecordSetPtr rs;
        bool found = false;
        chart::master_chart::MCASQLRangeExist(rs, found);
        const long first = GetUsedRowCount() + 1;
        // A line held by two rows (a table that lost its key) is listed for each, and named.
        std::map<int32_t, QStringList> rowsOfLine;
        while (found && rs) {
            int32_t lineNo = 0, code = 0;
            QString name;
            int16_t groupType = 0, fmt = 0, tax = 0;
            chart::master_chart::MCASQLReadNext(rs, lineNo, code, name, groupType, fmt, tax, found);
            if (!found) break;
            rowsOfLine[lineNo] << QString(QLatin1Char('"') + name.trimmed() + QLatin1Char('"'));
            // A line whose name holds nothing (NULL, an empty text) is no name to compare with: named, and no
            // entity's name counts as a difference from it.
            if (name.trimmed().isEmpty())
                app::AddRunNotice(QStringLiteral("The master chart of accounts holds no name for line %1 (code %2) of "
                                                 "its MCA table: the report shows the line without one and counts "
                                                 "no difference on it.")
                                      .arg(lineNo)
                                      .arg(code));
            const long row = NextGridRow();
            SetCellText(s.col.code, row, QString::number(code));
            SetCellText(s.col.master, row, name.trimmed());
        }
        chart::master_chart::MCASQLCloseRS(rs);
        for (const auto& [lineNo, names] : rowsOfLine)
            if (names.size() > 1)
                app::AddRunNotice(QStringLiteral("The master chart of accounts holds line %1 in %2 rows of its MCA "
                                                 "table (%3), where a line has one: the report lists each row.")
                                      .arg(lineNo)
                                      .arg(names.size())
                                      .arg(app::JoinedList(names)));
        const long last = GetUsedRowCount();
        // The lines start hidden when only differences are wanted or the master column is off, and
        // the entity pass below brings back those that qualify. With an empty master chart last is
        // below first, and nothing is hidden.
        if ((s.c.onlyDifferences || !s.c.master) && last >= first) SetRowsHidden(first, last, true);
        // Added after the master lines, so the code search below can use this row as its upper
        // bound.
        m.differencesRow = AddRowText(3, QStringLiteral("Number of differences"));
    }
    const int index = app::GetRunEntityIdx();
    if (index < 1) return;
    // Code and master take columns 1 and 2, so entity 1 writes to column 3 and entity 2 to column
    // 4, as SetPropChartReport laid them out.
    const long col = index + 2;
    if (col >= grid.cols()) return;
    SetColumnHeader(col, s.entityTitle);
    // The first entity is compared with the master names, and its marks and count go into the
    // master column. Every later entity is compared with column 3, the first entity's names, and
    // marked in its own column. The first entity must therefore run before the others, or they
    // would be compared with empty cells.
    const long markCol = index == 1 ? s.col.master : col;
    const long compareCol = index == 1 ? s.col.master : 3;
    long differences = 0;
    platform::RecordSetPtr rs;
    bool found = false;
    chart::chart_groups::GRPSQLRangeExist(rs, found);
    while (found && rs) {
        int32_t groupNo = 0, code = 0;
        QString name;
        int16_t groupType = 0, fmt = 0, tax = 0;
        chart::chart_groups::GRPSQLReadNext(rs, groupNo, code, name, groupType, fmt, tax, found);
        if (!found) break;
        name = name.trimmed();
        long row = 0;
        const QString codeText = QString::number(code);
        // Codes are compared as text and the first match wins, so when two master lines share a
        // code only the upper one receives the entity's name.
        for (long r = 1; r < m.differencesRow; ++r)
            if (GetCellText(r, s.col.code) == codeText) {
                row = r;
                break;
            }
        if (row > 0) {
            SetCellText(col, row, name);
            // With the master column off and all lines wanted, a line appears once some entity has
            // its code.
            if (!s.c.onlyDifferences && !s.c.master) grid.setRowHidden(int(row), false);
        }
        const QString compare = row > 0 ? GetCellText(row, compareCol) : QString();
        // The exemption holds only against the master column. When a later entity finds column 3
        // empty, because the first entity lacks the code, that counts as a difference.
        const bool namelessLine = row > 0 && compareCol == s.col.master && compare.trimmed().isEmpty();
        // A code missing from the master chart counts as a difference too, but has no row to
        // highlight.
        if (row == 0 || (compare != name && !namelessLine)) {
            ++differences;
            if (row > 0) {
                HighlightCell(row, markCol);
                // With the master column off, the first entity's highlight falls in a hidden
                // column, so its differences do not bring the row back; those of later entities
                // do.
                if (s.c.master || markCol != s.col.master) grid.setRowHidden(int(row), false);
            }
        }
    }
    chart::chart_groups::GRPSQLCloseRS(rs);
    SetCellText(markCol, m.differencesRow, QString::number(differences));
}

// ---- the column tables, left to right (the entity column first, number 0 in a single entity's report)

// Reports 1 and 4: the chart walk.
const std::vector<LayoutColumn> kChartWalkColumns = {
    {&ColumnRoles::entity, "Entity", 12},
    {&ColumnRoles::text, "Account", 4140, ColumnFormat::Left},
    {&ColumnRoles::taxCode, "Tax Code", 0, ColumnFormat::Text, [](const Step& s) { return s.c.taxCodes; }},
    {&ColumnRoles::taxSchedule, "Tax Schedule", 0, ColumnFormat::Text, [](const Step& s) { return s.c.taxSchedules; }},
    {&ColumnRoles::section, "Section", 0, ColumnFormat::Text, [](const Step& s) { return s.c.sections; }},
    {&ColumnRoles::format, "Format", 0, ColumnFormat::Text, [](const Step& s) { return s.c.format; }},
};

// Reports 2 and 3: the account lists (the numerical list always shows the number).
const std::vector<LayoutColumn> kAccountListColumns = {
    {&ColumnRoles::entity, "Entity", 12},
    {&ColumnRoles::no, "No", 0, ColumnFormat::Text, [](const Step& s) { return s.c.accountNumbers || s.JTITLE == 3; }},
    {&ColumnRoles::name, "Account", 255, ColumnFormat::Left},
    {&ColumnRoles::cls, "Class"},
    {&ColumnRoles::group, "Group", 0, ColumnFormat::Text, [](const Step& s) { return s.c.groups; }},
    {&ColumnRoles::category, "Category", 0, ColumnFormat::Text, [](const Step& s) { return s.c.categories; }},
};

// Report 5: the master chart's code and names from column 1 on, then one column per entity of the run (each
// captioned "Entity n" until its step writes its title). A hidden code or master column is still written: the
// entities' names are matched by its codes and compared with its names.
const std::vector<LayoutColumn> kConsolidatingColumns = {
    {&ColumnRoles::code, "Code", 4, ColumnFormat::Text, [](const Step& s) { return s.c.actCode; }},
    {&ColumnRoles::master, "Master COA", 4140, ColumnFormat::Left, [](const Step& s) { return s.c.master; }},
};
// Has no role, because the number of entities varies and the cells are found by position, and no
// caption, because SetPropChartReport writes a numbered one.
const LayoutColumn kConsolidatingEntityColumn = {nullptr, nullptr, 4140, ColumnFormat::Left};

}  // namespace

void SetPropChartReport(Step& s) {
    ColumnRoles& c = s.col;
    SetFixedRowAndColumn();
    long entityCol = 0, k = 0;
    GetEntityColumn(entityCol, k);
    switch (s.JTITLE) {
    case 1: case 4:
        // k is the column of the table's first entry: six entries from column 1 need a count of 6,
        // and from column 0 a count of 5.
        SetColumnCount(k + long(kChartWalkColumns.size()) - 1);
        SetUpLayoutColumns(s, k, kChartWalkColumns, WhenHidden::DropRole);
        // Copied only after the setup, which is what gives the text role its column number.
        c.account = c.text;
        break;
    case 2: case 3:
        SetColumnCount(k + long(kAccountListColumns.size()) - 1);
        SetUpLayoutColumns(s, k, kAccountListColumns, WhenHidden::DropRole);
        c.account = c.name;
        break;
    case 5: {
        // At least one entity column is laid out, even when the run reports no entities.
        const long n = std::max<long>(app::GetRunEntityCount(), 1);
        SetColumnCount(long(kConsolidatingColumns.size()) + n);
        SetUpLayoutColumns(s, 1, kConsolidatingColumns, WhenHidden::KeepRole);
        std::vector<LayoutColumn> entities(size_t(n), kConsolidatingEntityColumn);
        SetUpLayoutColumns(s, long(kConsolidatingColumns.size()) + 1, entities, WhenHidden::KeepRole);
        for (long i = 1; i <= n; ++i)
            SetColumnHeader(long(kConsolidatingColumns.size()) + i, QStringLiteral("Entity") + platform::StrNum(i));
        // Entities stand side by side here, so there is no entity column, and the number from
        // GetEntityColumn is replaced by 0 before the final setup.
        c.entity = 0;
        c.text = long(kConsolidatingColumns.size()) + 1;
        entityCol = 0;
        break;
    }
    default: app::PlainBox(QStringLiteral("Invalid JTITLE") + platform::StrNum(s.JTITLE)); break;
    }
    FinishColumnSetup(entityCol);
}

void RunChartReport(Step& s) {
    switch (s.JTITLE) {
    case 1: case 4:
        MarkUsedCoaLevels(s);
        // MarkUsedCoaLevels returns nothing. A cancel while it loads the balances shows only in
        // the status, and the marks are then not set for this walk.
        if (s.status == 0) PrintChartOfAccounts(s);
        break;
    case 2: PrintAccountsAlphabetical(s); break;
    case 3: PrintAccountsNumerical(s); break;
    case 5: PrintConsolidatingMaster(s); break;
    default:
        app::PlainBox(QStringLiteral("Undefined COA report#") + platform::StrNum(s.JTITLE) + QStringLiteral("\r\n") +
                      s.reportName);
        break;
    }
}

}  // namespace taxlists
