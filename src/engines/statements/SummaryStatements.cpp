// Summary statements and their family and multi-year forms: class headings, group captions, category totals,
// group and class totals and the closing section, without account lines. In a consolidated, consolidating or
// multi-year run every call writes into the same grid: the first call adds the rows, later calls find their rows
// again by caption and key (the hidden spare column), insert the rows they lack in key order and add their amounts
// to the numbers already in the cells. The grid is the accumulator.
#include "app/AccountClasses.h"
#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/NumberHelpers.h"
#include "app/Progress.h"
#include "app/RunScope.h"
#include "app/StringHelpers.h"
#include "app/SystemServices.h"
#include "platform/NumberFormat.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"
#include "engines/statements/StatementState.h"
#include "engines/statements/Statements.h"

namespace statements {

using namespace report;

namespace {

// The rows of the summary statements across the steps of a run: the report memory's (the column set-up of the
// first step starts them afresh).
SummaryRows& R(EngineState& s) { return s.memory.summary; }

// The walk of one call.
struct SummaryWalk {
    bool classOpen = false, groupHeadingPrinted = false, catHasAmt = false, groupHasAmt = false;
    bool firstGroupDone = false;
    bool catCurrencyUsed = false, groupCurrencyUsed = false;
    int classCounter = 0;
    // Unrounded: a category line and every total is the rounded sum of its accounts' amounts, never a sum of
    // rounded lines.
    double classTotal = 0, catTotal = 0, groupTotal = 0;
    QString groupCaption, classCaption, pendingName;
    long pendingKey = 0, groupKey = 0;
    // An account outside any category (directly under a class or group) is a line of its own, under its name and
    // code.
    QString looseName;
    long looseKey = 0;
    double liabTotal = 0, incomeTotal = 0, expenseTotal = 0;
};

bool IsConsolidated(int J) { return J == 31 || J == 35 || J == 47; }
bool IsConsolidating(int J) { return J == 32 || J == 36 || J == 48; }
bool IsMultiYear(int J) { return J == 33 || J == 34 || J == 37 || J == 38 || J == 49 || J == 50; }
bool IsFamilyOrMultiYear(int J) { return (J >= 31 && J <= 38) || (J >= 47 && J <= 50); }

// The number of year files of a Month & Year range: one for each year asked for, the year holding the "as of" month
// in that calendar year (the run's steps place the years so, in a fiscal calendar too).
int ChosenYearCount(const EngineState& s) {
    const report::RunContext& ctx = s.ctx;
    const int first = ctx.word(app::kWordOverYearsFirstYear), last = ctx.word(app::kWordOverYearsLastYear);
    return last < first ? 0 : last - first + 1;
}

// The fiscal year of the run's calendar (its first period's calendar year) that holds the "as of" month of the
// calendar year `year`: in a July year, December 2008 lies in 2008-2009 and June 2008 in 2007-2008.
int FiscalYearHoldingAsOf(const EngineState& s, int year) {
    const QString months = QString::fromLatin1(app::kCalendarMonths);
    const int asOf = app::SameMonthInCalendar(s.ctx.word(app::kWordOverYearsMonth), GLOBAL.sCalendar, months);
    return year - (asOf < app::SameMonthInCalendar(1, GLOBAL.sCalendar, months) ? 1 : 0);
}

// The "% Total" cells are finished texts of FormatStmtPercent and show as written.
void PutPercent(long col, long row, const QString& text) {
    if (col > 0) SetCellPercentText(col, row, text);
}

void AddToCell(long row, long col, double dollars) {
    if (col <= 0) return;
    SetCellNumber(col, row, CellValuePlus(row, col, dollars));
}

bool CellBlank(long row, long col) { return col <= 0 || row < 1 || GetCellText(row, col).trimmed().isEmpty(); }

long RowKey(EngineState& s, long row) {
    const long col = s.c.colSumSpare;
    if (col <= 0 || row < 1 || row > GetUsedRowCount()) return 0;
    const QString t = GetCellText(row, col).trimmed();
    return t.isEmpty() ? 0 : long(std::lround(GetCellValue(row, col)));
}

void PutKey(EngineState& s, long row, long key) {
    if (s.c.colSumSpare > 0) SetCellNumber(s.c.colSumSpare, row, double(key));
}

// ---- row helpers

// A row inserted for a later member. One that comes to stand right above a total takes over the rule drawn under
// the row above it for that total (a line of a group another member has already totalled), so that the rule stays
// right above the total.
void InsertSummaryRow(long row) {
    InsertGridRow(row);
    if (row <= 1 || row + 1 > GetUsedRowCount() || !IsSubtotalRow(row + 1)) return;
    platform::ReportGrid& g = Grid();
    for (int col = 1; col < g.cols(); ++col) {
        if (g.cell(int(row - 1), col).border != platform::BorderSingle) continue;
        g.setBorder(int(row - 1), col, platform::BorderNone);
        g.setBorder(int(row), col, platform::BorderSingle);
    }
}

bool SummaryUseNextRow(EngineState& s) {
    const int J = s.JTITLE;
    if (J == 10 || J == 11) return true;
    if (IsFamilyOrMultiYear(J)) return s.bFirstEntity;
    EngineBox(QStringLiteral("Invalid report in SummaryUseNextRow") + platform::StrNum(J));
    return true;
}

long SummaryNextRow(EngineState& s, long col, const QString& text) {
    SummaryRows& r = R(s);
    if (SummaryUseNextRow(s)) {
        ++r.ISummaryRow;
        return AddRowText(col, text);
    }
    // A later call runs past the rows of the first: the grid grows by the rows it needs.
    while (GetUsedRowCount() < r.ISummaryRow) AddRowText(col, text);
    return r.ISummaryRow++;
}

long SummaryCurrentRow(EngineState& s) { return SummaryUseNextRow(s) ? GetUsedRowCount() : R(s).ISummaryRow - 1; }

void SummarySpacerRow(EngineState& s, long col, const QString& text) {
    SummaryRows& r = R(s);
    if (SummaryUseNextRow(s)) {
        AddSpacerRow(col, text);
    } else if (r.ISummaryRow > GetUsedRowCount()) {
        while (GetUsedRowCount() < r.ISummaryRow) AddSpacerRow(col, text);
    } else if (!IsRowBlankExcept(r.ISummaryRow, col)) {
        InsertSummaryRow(r.ISummaryRow);
        PutCellText(1, r.ISummaryRow, QStringLiteral(" "));
    }
    ++r.ISummaryRow;
}

long FindRowByText(long start, const QString& text, long col, bool stopAtSubtotal) {
    const long used = GetUsedRowCount();
    const QString wanted = text.trimmed();
    const bool totalText = wanted.startsWith(QStringLiteral("Total "), Qt::CaseInsensitive);
    for (long row = std::max(start, 1L); row <= used; ++row) {
        if (GetCellText(row, col).trimmed().compare(wanted, Qt::CaseInsensitive) == 0) return row;
        if (stopAtSubtotal && !totalText && IsSubtotalRow(row)) return 0;
    }
    return 0;
}

long FindSummaryRow(EngineState& s, long start, long key) {
    if (key <= 0) return start;
    const long used = GetUsedRowCount();
    long answer = start;
    for (long row = std::max(start, 1L); row <= used; ++row) {
        const long k = RowKey(s, row);
        const long next = row < used ? RowKey(s, row + 1) : k;
        if (k >= key || (k == 0 && next >= key)) return row;
        if (k > 0 && k < key) answer = row + 1;
    }
    return answer;
}

// A line of the group below (its place in the grid's groups, SetRowGroupPlace).
bool LineOfGroup(long row, const QStringList& group) {
    if (row < 1 || row > GetUsedRowCount()) return false;
    for (const platform::GridGroupPlace& p : platform::FlexRowGroupPlaces(Grid(), row)) {
        if (p.role != platform::GroupLine || p.path.size() != group.size()) continue;
        bool same = true;
        for (qsizetype i = 0; i < group.size() && same; ++i)
            same = p.path[i].compare(group[i], Qt::CaseInsensitive) == 0;
        if (same) return true;
    }
    return false;
}

// group: the class and group of the row when known; an inserted row then takes the currency symbol only from a line
// of its own group below it.
long SummaryRowFor(EngineState& s, const QString& text, long col, bool stopAtSubtotal, long key, const QStringList& group = {}) {
    SummaryRows& r = R(s);
    if (SummaryUseNextRow(s)) return SummaryNextRow(s, s.c.colEntity, s.sEntityCell);
    const long expected = r.ISummaryRow++;
    if (expected > GetUsedRowCount()) {
        while (GetUsedRowCount() < expected) AddRowText(s.c.colEntity, s.sEntityCell);
        return expected;
    }
    const long found = FindRowByText(expected, text, col, stopAtSubtotal);
    if (found > 0) {
        if (found >= r.ISummaryRow) r.ISummaryRow = found + 1;
        return found;
    }
    const long row = FindSummaryRow(s, expected, key);
    // The line may stand further down, where its key puts it (a member whose class starts with another group than
    // the first member's looks for it behind that group's total): found there, it is not written twice.
    const long atKey = FindRowByText(row, text, col, stopAtSubtotal);
    if (atKey > 0) {
        r.ISummaryRow = atKey + 1;
        return atKey;
    }
    // A member whose chart orders its lines otherwise may have passed the line already: the same caption under the
    // same key anywhere is the line.
    if (key > 0) {
        const QString wanted = text.trimmed();
        for (long k = 1; k <= GetUsedRowCount(); ++k)
            if (RowKey(s, k) == key && GetCellText(k, col).trimmed().compare(wanted, Qt::CaseInsensitive) == 0) {
                r.ISummaryRow = std::max(r.ISummaryRow, k + 1);
                return k;
            }
    }
    InsertSummaryRow(row);
    r.ISummaryRow = row + 1;
    // The currency symbol moves up to the new first line of the block (not from the first line of another group
    // that the new row comes to stand above).
    if (!group.isEmpty() && !LineOfGroup(row + 1, group)) return row;
    for (long cur : {s.c.colConsCur1, s.c.colSumCur1})
        if (cur > 0 && !CellBlank(row + 1, cur)) SetCellText(cur, row + 1, QStringLiteral(" "));
    return row;
}

void AddYearsTotal(EngineState& s, long row, double amount, const QString& text, bool underline) {
    const ColumnRoles& c = s.c;
    if (c.colYearsTotal < 1) return;
    AddToCell(row, c.colYearsTotal, amount / 100);
    if (underline) UnderlineCell(row - 1, c.colYearsTotal);
    if (c.colYearsTotalCur > 0) SetCellText(c.colYearsTotalCur, row, text);
}

void FillPercentTotal(EngineState& s, long baseRow, long fromRow, long toRow) {
    const ColumnRoles& c = s.c;
    if (!s.f.bPctSummary || c.colPctTotal <= 0 || baseRow < 1) return;
    const long amtCol = c.colPctTotal - 1;
    const double base = GetCellValue(baseRow, amtCol);
    const bool perEntity = s.JTITLE == 10 || s.JTITLE == 11;
    const QString entity = c.colEntity > 0 ? GetCellText(baseRow, c.colEntity) : QString();
    for (long row = std::max(fromRow, 1L); row <= toRow; ++row) {
        if (perEntity && c.colEntity > 0 && GetCellText(row, c.colEntity) != entity) continue;
        long from = 0;
        if (!CellBlank(row, amtCol))
            from = amtCol;
        else if (!CellBlank(row, c.colSumAmt1))
            from = c.colSumAmt1;
        else if (!CellBlank(row, c.colConsAmt1))
            from = c.colConsAmt1;
        if (from == 0) continue;
        PutPercent(c.colPctTotal, row, FormatStmtPercent(s, GetCellValue(row, from), base));
    }
}

QString EntityOwnershipCaption(const QString& title, const QString& pct) {
    return pct.isEmpty() ? title : title + QStringLiteral(" (") + pct + u')';
}

QString NextCurrencyCell(bool& used) {
    if (used) return QStringLiteral(" ");
    used = true;
    return GLOBAL.sCurrencySymbol;
}

QString OwnTextOfPeriod(EngineState& s) { return s.ownTexts[size_t(std::clamp(GLOBAL.IPeriod, 0, 12))]; }

// ---- line writers

void SummaryClassHeading(EngineState& s, SummaryWalk& w, const QString& caption) {
    if (s.c.colClass > 0) {
        const long row = SummaryNextRow(s, s.c.colEntity, s.sEntityCell);
        if (SummaryUseNextRow(s)) {
            SetCellTextCentered(s.c.colClass, row, caption);
            UnderlineCellText(row, s.c.colClass);
            SetRowGroupPlace(row, platform::GroupHeading, {caption});
        }
    }
    w.classOpen = true;
}

void SummaryGroupHeading(EngineState& s, SummaryWalk& w) {
    SummaryRows& r = R(s);
    const long key = w.groupKey;
    if (w.firstGroupDone) {
        if (!SummaryUseNextRow(s) && key > 0) {
            const long at = FindSummaryRow(s, r.ISummaryRow, key);
            if (std::abs(at - r.ISummaryRow) > 1) r.ISummaryRow = at;
        }
        SummarySpacerRow(s, s.c.colEntity, s.sEntityCell);
    } else if (!SummaryUseNextRow(s) && key > 0) {
        // A later member's first group of the class may land below a group of another member: like every group
        // but the first, it stands apart from the total above it by a spacer row.
        const long at = FindSummaryRow(s, r.ISummaryRow, key);
        if (at > 1 && at - 1 <= GetUsedRowCount() && IsSubtotalRow(at - 1)) {
            r.ISummaryRow = at;
            SummarySpacerRow(s, s.c.colEntity, s.sEntityCell);
        }
    }
    w.firstGroupDone = true;
    if (s.f.bGroupNames && !w.groupCaption.isEmpty()) {
        const long row = SummaryRowFor(s, w.groupCaption, s.c.colGroup, false, key, {w.classCaption, w.groupCaption});
        SetCellText(s.c.colGroup, row, w.groupCaption);
        PutKey(s, row, key);
        SetRowGroupPlace(row, platform::GroupHeading, {w.classCaption, w.groupCaption});
    }
    w.groupHeadingPrinted = true;
}

// group: the line's class and group captions (its class alone for a line outside any group; none for the lines of
// the net-worth section, which no group total adds).
void SummaryCategoryLine(EngineState& s, const QString& caption, double amount, bool& currencyUsed, int spacerAfter, long key,
                         const QStringList& group = {}) {
    const ColumnRoles& c = s.c;
    if (!IsSummaryStatement(s.JTITLE))
        EngineBox(QStringLiteral("Invalid report for Summary Print Cat Total") + platform::StrNum(s.JTITLE));
    const bool stop = key < 14000 || key > 14099;
    const long row = SummaryRowFor(s, caption, c.colCategory, stop, key, group);
    SetCellText(c.colCategory, row, IndentCatName(s, caption, false));
    PutKey(s, row, key);
    SetRowGroupPlace(row, platform::GroupLine, group);
    const QString currency = NextCurrencyCell(currencyUsed);
    AddYearsTotal(s, row, amount, currency, false);
    // A member's line holds what it shows (its amount rounded once); the years' total adds the unrounded years.
    const double shown = ShownStmtAmount(s, amount);
    AddToCell(row, c.colSumAmt1, shown / 100);
    if (c.colConsAmt1 > 0) {
        AddToCell(row, c.colConsAmt1, shown / 100);
        if (CellBlank(row - 1, c.colConsAmt1)) SetCellText(c.colConsCur1, row, currency);
    }
    if (c.colSumAmt1 > 0 && CellBlank(row - 1, c.colSumAmt1)) SetCellText(c.colSumCur1, row, currency);
    if (spacerAfter == 1) SummarySpacerRow(s, c.colEntity, s.sEntityCell);
}

// In a member's own statement the currency symbol stands on the first group total of a class and on no later one
// (the group's flag is reset only by a class). Each member of a merged statement brings its own first group, so
// after a later member's total the class's group totals are set again by that rule: the first of the class in the
// grid carries the symbol, the others a blank.
void FollowClassCurrency(EngineState& s, const QString& classCaption) {
    const ColumnRoles& c = s.c;
    bool first = true;
    for (long row = 1; row <= GetUsedRowCount(); ++row) {
        for (const platform::GridGroupPlace& p : platform::FlexRowGroupPlaces(Grid(), row)) {
            if (p.role != platform::GroupTotal || p.path.size() != 2 ||
                p.path[0].compare(classCaption, Qt::CaseInsensitive) != 0)
                continue;
            const QString currency = first ? GLOBAL.sCurrencySymbol : QStringLiteral(" ");
            for (long col : {c.colSumCur2, c.colConsCur2, c.colYearsTotalCur})
                if (col > 0) SetCellText(col, row, currency);
            first = false;
            break;
        }
    }
}

void SummaryGroupTotal(EngineState& s, const QString& classCaption, const QString& caption, double& amount, bool& currencyUsed,
                       long key) {
    const ColumnRoles& c = s.c;
    if (!IsSummaryStatement(s.JTITLE))
        EngineBox(QStringLiteral("Invalid report for Summary Print Group Total") + platform::StrNum(s.JTITLE));
    key += 99;
    const QString text = TotalCaption(caption);
    const long row = SummaryRowFor(s, text, c.colSumName, true, key, {classCaption, caption});
    UnderlineCell(row - 1, c.colSumAmt1);
    UnderlineCell(row - 1, c.colConsAmt1);
    const QString currency = NextCurrencyCell(currencyUsed);
    SetCellText(c.colSumName, row, text);
    SetCellText(c.colSumCur2, row, currency);
    AddYearsTotal(s, row, amount, currency, true);
    PutKey(s, row, key);
    // A member's group total holds what it shows (the rounded sum of its accounts' amounts).
    const double shown = ShownStmtAmount(s, amount);
    AddToCell(row, c.colSumAmt2, shown / 100);
    if (c.colConsAmt2 > 0) {
        AddToCell(row, c.colConsAmt2, shown / 100);
        SetCellText(c.colConsCur2, row, currency);
    }
    MarkSubtotalRow(row);
    SetRowGroupPlace(row, platform::GroupTotal, {classCaption, caption});
    if (!SummaryUseNextRow(s)) FollowClassCurrency(s, classCaption);
    amount = 0;
    const long next = row + 1;
    if (next <= GetUsedRowCount() && !CellBlank(next, c.colSumName) && !IsSubtotalRow(next) && !IsTotalRow(next)) {
        InsertGridRow(next);
        PutCellText(1, next, QStringLiteral(" "));
    }
}

long SummaryTotalLine(EngineState& s, const QString& caption, double amount, bool noSpacer, long key) {
    const ColumnRoles& c = s.c;
    const long row = SummaryRowFor(s, caption, c.colGroup, false, key);
    SetCellText(c.colGroup, row, caption);
    SetCellText(c.colSumCur2, row, GLOBAL.sCurrencySymbol);
    AddYearsTotal(s, row, amount, GLOBAL.sCurrencySymbol, true);
    if (!IsSummaryStatement(s.JTITLE))
        EngineBox(QStringLiteral("Invalid report for Summary Print Class Total") + platform::StrNum(s.JTITLE));
    PutKey(s, row, key);
    AddToCell(row, c.colSumAmt2, amount / 100);
    if (c.colConsAmt2 > 0) {
        AddToCell(row, c.colConsAmt2, amount / 100);
        SetCellText(c.colConsCur2, row, GLOBAL.sCurrencySymbol);
    }
    MarkSubtotalRow(row);
    if (s.IStmtKind == 1 && !noSpacer) SummarySpacerRow(s, c.colEntity, s.sEntityCell);
    return row;
}

void UnderlineTotals(EngineState& s, long row) {
    const ColumnRoles& c = s.c;
    if (row < 1) return;
    UnderlineCell(row, c.colSumAmt2);
    UnderlineCell(row, c.colConsAmt2);
}

// A new row closes the block: the row before it is a total line with a double underline.
void CloseWithDoubleUnderline(EngineState& s) {
    const long row = SummaryNextRow(s, s.c.colEntity, s.sEntityCell);
    MarkTotalRow(row - 1);
    DoubleUnderlineCellAbove(row, s.c.colSumAmt2);
    DoubleUnderlineCellAbove(row, s.c.colConsAmt2);
}

void SummaryClassTotal(EngineState& s, SummaryWalk& w, const QString& caption, double& rawTotal, long key) {
    SummaryRows& r = R(s);
    if (s.IStmtKind == 2) {
        if (w.classCounter == 0) {
            w.classCounter = 1;
        } else if (w.classCounter == 1) {
            w.liabTotal = rawTotal;
            w.classCounter = 2;
            s.sLiabilitiesLabel = caption;
        }
        SetRowGroupPlace(SummaryTotalLine(s, TotalCaption(caption), rawTotal, true, key), platform::GroupTotal, {caption});
        UnderlineTotals(s, SummaryCurrentRow(s) - 1);
        if (w.classCounter == 1) CloseWithDoubleUnderline(s);
    } else if (s.IStmtKind == 1) {
        if (w.classCounter == 0) {
            const long row = SummaryTotalLine(s, TotalCaption(caption), rawTotal, true, key);
            SetRowGroupPlace(row, platform::GroupTotal, {caption});
            r.IIncomeTotalRow = row;
            FillPercentTotal(s, r.IIncomeTotalRow, 1, r.IIncomeTotalRow);
            UnderlineTotals(s, row - 1);
            w.incomeTotal = rawTotal;
            w.classCounter = 1;
        } else {
            const long row = SummaryTotalLine(s, TotalCaption(caption), rawTotal, true, key);
            SetRowGroupPlace(row, platform::GroupTotal, {caption});
            const long base = s.f.bExpPctOfIncome ? r.IIncomeTotalRow : row;
            FillPercentTotal(s, base, r.IIncomeTotalRow + 1, row);
            UnderlineTotals(s, row - 1);
            UnderlineTotals(s, row);
            w.expenseTotal = rawTotal;
            w.classCounter = 2;
            rawTotal = 0;
            return;
        }
    } else {
        EngineBox(QStringLiteral("Not Balance Sheet or Income Statement"));
    }
    SummarySpacerRow(s, s.c.colEntity, s.sEntityCell);
    rawTotal = 0;
}

// ---- the walk

void ClosePendingCategory(EngineState& s, SummaryWalk& w) {
    if (w.catHasAmt) {
        // A category whose amount rounds to nothing has no line.
        if (!app::IsZeroAmt(ShownStmtAmount(s, w.catTotal))) {
            if (!w.groupHeadingPrinted) SummaryGroupHeading(s, w);
            const bool named = !w.pendingName.isEmpty();
            QStringList group{w.classCaption};
            if (!w.groupCaption.isEmpty()) group << w.groupCaption;
            SummaryCategoryLine(s, named ? w.pendingName : w.looseName, w.catTotal, w.catCurrencyUsed, 0,
                                named ? w.pendingKey : w.looseKey, group);
        }
        w.catTotal = 0;
    }
    w.catHasAmt = false;
    w.looseName.clear();
    w.looseKey = 0;
}

void CloseGroup(EngineState& s, SummaryWalk& w) {
    if (w.groupHasAmt) {
        ClosePendingCategory(s, w);
        if (w.groupHeadingPrinted && !w.groupCaption.isEmpty())
            SummaryGroupTotal(s, w.classCaption, w.groupCaption, w.groupTotal, w.groupCurrencyUsed, w.groupKey);
        w.groupHasAmt = false;
        w.catCurrencyUsed = false;
    }
    w.groupTotal = 0;
}

QString EntryCaption(EngineState& s, long pos) {
    const long rec = s.chart().lCOAIdxRec[size_t(pos)];
    QString name = s.groupName(rec);
    while (!name.isEmpty() && name.back().isSpace()) name.chop(1);
    return app::StripTrailingColon(name);
}

void SummaryNetIncome(EngineState& s, SummaryWalk& w) {
    SummaryClassTotal(s, w, w.classCaption, w.classTotal, 0);
    const double net = w.incomeTotal - w.expenseTotal;
    const QString caption = AppendOwnership(s, QStringLiteral("NET INCOME") + QualifierHeading(), OwnTextOfPeriod(s));
    const long row = SummaryTotalLine(s, caption, net, true, 0);
    FillPercentTotal(s, R(s).IIncomeTotalRow, row, row);
    CloseWithDoubleUnderline(s);
}

void SummaryNetWorth(EngineState& s, SummaryWalk& w) {
    const LoadTotals& t = s.tot;
    const int p = std::clamp(GLOBAL.IPeriod, 0, 12);
    const auto P = size_t(p);
    double v = 0;
    if (!QualifierInUse()) {
        auto nw = [&](size_t i) { return t.assets[i] - t.liabEquity[i]; };
        v = nw(P);
        bool used = false;
        if (s.f.bNWSummaryDetail) {
            const SpecialAccount minus1 = ReadSpecialAccount(s, -1, false);
            // The prior years (and so the beginning) describe the first day of the year, at the year's opening
            // share. The current year's income weights each month's part by its own month, as the income statement
            // and the balance sheet's net-worth lines do; what the share's change in the year moved into or out of
            // the member's net worth is then the line of changes, so that the lines add up to the total.
            const double prior = minus1.bal[0] * s.own[0];
            double current = 0;
            for (size_t i = 1; i <= P; ++i)
                current += (minus1.bal[i] - (i == 1 ? 0 : minus1.bal[i - 1])) * s.own[i];
            const double changes = nw(P) - nw(0) - current;
            const double beginning = nw(0) - prior;
            if (!app::IsZeroAmt(beginning))
                SummaryCategoryLine(s, s.sNetWorthLabel + app::ActNameCase(QStringLiteral("-Beginning")), beginning,
                                    used, 0, 14000);
            if (!app::IsZeroAmt(prior))
                SummaryCategoryLine(s, s.sNetIncomeLabel + app::ActNameCase(QStringLiteral("-Prior Years")), prior,
                                    used, 0, 14001);
            if (!app::IsZeroAmt(current))
                SummaryCategoryLine(s, s.sNetIncomeLabel + app::ActNameCase(QStringLiteral("-Current Year")),
                                    current, used, 0, 14002);
            if (!app::IsZeroAmt(changes))
                SummaryCategoryLine(s, QStringLiteral("CHANGES IN ACCT BALANCES"), changes, used, 0, 14003);
        }
        const SpecialAccount one = AccountOne(s, false);
        const double a1 = one.bal[P] * s.own[P];
        if (s.f.bNWSummaryDetail && !app::IsZeroAmt(a1))
            SummaryCategoryLine(s, one.name.trimmed(), a1, used, 0, 14004);
        v += a1;
    } else {
        v = t.assets[P] - w.liabTotal - t.equity[P];
    }
    if (!app::IsZeroAmt(t.equity[P])) {
        const long row = SummaryTotalLine(s, s.sNetIncomeLabel + QualifierHeading(), v, true, 14005);
        UnderlineTotals(s, row);
    }
    v += t.equity[P];
    {
        const QString caption = AppendOwnership(s, TotalCaption(s.sNetWorthLabel) + QualifierHeading(), OwnTextOfPeriod(s));
        const long row = SummaryTotalLine(s, caption, v, true, 14006);
        UnderlineTotals(s, row);
    }
    const QString label = JoinCaption(QStringLiteral("Total "),
                                      s.sLiabilitiesLabel + JoinCaption(QStringLiteral(" and "), s.sNetWorthLabel, QString()),
                                      QString());
    const long row = SummaryTotalLine(s, label, w.liabTotal + v, true, 14007);
    SummaryRows& r = R(s);
    long start = r.blockStart;
    if (start < 1 || start > row) start = 1;
    FillPercentTotal(s, row, start, row);
    r.blockStart = IsFamilyOrMultiYear(s.JTITLE) ? 1 : row + 1;
    CloseWithDoubleUnderline(s);
}

}  // namespace

bool IsSummaryStatement(int J) { return J == 10 || J == 11 || IsFamilyOrMultiYear(J); }

// Columns of the summary statements.
void SetPropSummary(EngineState& s, long off) {
    ColumnRoles& c = s.c;
    ReportFlags& f = s.f;
    const int J = s.JTITLE;
    R(s) = SummaryRows();
    s.sNetWorthLabel.clear();
    // The years-total column belongs to the multi-year income statements of this run only.
    c.colYearsTotal = c.colYearsTotalCur = 0;
    const bool consolidated = IsConsolidated(J), consolidating = IsConsolidating(J), multiYear = IsMultiYear(J);
    if (consolidating || multiYear) f.bCurrencySymbols = false;
    const int pct = f.bPctSummary ? 1 : 0;
    const int e = std::max(app::GetRunEntityCount(), 1);
    const int y = ChosenYearCount(s);
    const bool yearsTotal = (J == 37 || J == 38) && y > 1;
    long n = 0;
    if (J == 10 || J == 11)
        n = 5 + pct;
    else if (consolidated)
        n = 6 + pct;
    else if (consolidating)
        n = e + 3 + pct;
    else if (multiYear)
        n = y + 2 + (yearsTotal ? 1 : 0);
    else
        EngineBox(platform::StrNum(J) + QStringLiteral(" invalid JTITLE"));
    SetColumnCount(off + n);
    c.colClass = c.colGroup = c.colCategory = c.colSumName = off + 1;
    c.colAccount = 0;
    SetColumnHeader(c.colSumName, QStringLiteral(" "));
    SetColumnWidth(c.colSumName, 255);
    SetColumnLeft(c.colSumName);
    auto currencyColumn = [&](long col) {
        if (col <= 0) return;
        SetColumnHeader(col, QStringLiteral(" "));
        SetColumnWidth(col, 10);
        SetTextColumnRight(col);
        SetColumnHidden(col, !f.bCurrencySymbols);
    };
    auto amountColumn = [&](long col, const QString& heading) {
        if (col <= 0) return;
        SetColumnHeader(col, heading);
        FormatAmountColumn(col, f.bCommas, f.bCents1, true);
    };
    if (consolidating) {
        c.colSumAmt1 = off + 2;
        c.colSumAmt2 = off + 3;
    } else if (multiYear) {
        c.colSumAmt1 = c.colSumAmt2 = off + 2;
    } else {
        c.colSumCur1 = off + 2;
        c.colSumAmt1 = off + 3;
        c.colSumCur2 = off + 4;
        c.colSumAmt2 = off + 5;
    }
    c.colSumSpare = IsFamilyOrMultiYear(J) ? n : 0;
    if (consolidated) {
        c.colConsCur1 = off + 2;
        c.colConsAmt1 = off + 3;
        c.colConsAmt2 = off + 5;
        c.colSumAmt1 = c.colSumAmt2 = c.colConsCur2 = 0;
    } else if (consolidating) {
        c.colConsAmt1 = c.colConsAmt2 = off + e + 2;
    }
    if (f.bPctSummary && (J == 10 || J == 11 || J == 31 || J == 32 || J == 35 || J == 36 || J == 48))
        c.colPctTotal = c.colSumSpare > 0 ? off + n - 1 : off + n;
    currencyColumn(c.colSumCur1);
    currencyColumn(c.colSumCur2);
    if (!consolidating && !multiYear) {
        amountColumn(c.colSumAmt1, QStringLiteral(" "));
        amountColumn(c.colSumAmt2, QStringLiteral(" "));
        amountColumn(c.colConsAmt1, QStringLiteral(" "));
        amountColumn(c.colConsAmt2, QStringLiteral(" "));
    }
    if (consolidating) {
        for (int i = 1; i <= e + 1; ++i) {
            const long col = off + 1 + i;
            amountColumn(col, i == e + 1 ? QStringLiteral("Total") : QString());
            SetColumnHidden(col, i <= e);
        }
    }
    if (multiYear) {
        const bool fiscal = app::IsFiscalCalendar(GLOBAL.sCalendar);
        for (int i = 1; i <= y; ++i) {
            const int year = s.ctx.word(app::kWordOverYearsLastYear) - i + 1;
            // The column of a fiscal year names it as the step's year caption does ("2008-2009").
            const int fiscalYear = FiscalYearHoldingAsOf(s, year);
            const QString heading = fiscal ? u' ' + QString::number(fiscalYear) + u'-' + QString::number(fiscalYear + 1) + u' '
                                           : u' ' + platform::Format(year, QStringLiteral("####")) + u' ';
            amountColumn(off + 1 + i, heading);
        }
        if (yearsTotal) {
            c.colYearsTotal = off + n - 1;
            amountColumn(c.colYearsTotal, QStringLiteral("Total"));
        }
    }
    if (c.colPctTotal > 0) {
        SetColumnHeader(c.colPctTotal, QStringLiteral("% Total"));
        FormatPercentColumn(c.colPctTotal, f.bCommas, PercentDecimals(s));
    }
    if (c.colSumSpare > 0) HideColumn(c.colSumSpare);
}

void PrintSummary(EngineState& s) {
    ColumnRoles& c = s.c;
    const int J = s.JTITLE;
    R(s).ISummaryRow = 1;
    // 1. The amount columns of this call.
    if (IsMultiYear(J)) {
        s.f.bCurrencySymbols = false;
        const QString yearText = app::FiscalYearCaption(GLOBAL.sCalendar).mid(6).trimmed();
        long col = 0;
        for (int i = 1; i <= ChosenYearCount(s); ++i)
            if (GetCellText(0, c.colSumName + i).trimmed() == yearText) col = c.colSumName + i;
        if (col == 0) {
            // A year file without a column would add into another year's figures: it is left out.
            EngineBox(QStringLiteral("No column for the year ") + yearText + QStringLiteral(" in ") + s.sReportTitle);
            return;
        }
        c.colSumAmt1 = c.colSumAmt2 = col;
        c.colSumCur1 = c.colSumCur2 = 0;
    } else if (IsConsolidating(J)) {
        s.f.bCurrencySymbols = false;
        c.colSumAmt1 = c.colSumAmt2 = c.colSumName + app::GetRunEntityIdx();
        c.colSumCur1 = c.colSumCur2 = 0;
        SetColumnHeader(c.colSumAmt1, EntityOwnershipCaption(s.sEntityCell, OwnTextOfPeriod(s)));
        SetColumnHidden(c.colSumAmt1, false);
    } else if (!(J == 10 || J == 11 || IsConsolidated(J))) {
        EngineBox(QStringLiteral("Invalid report in Summary Reports") + platform::StrNum(J));
    }
    // 2. The range of the chart index.
    const bool income = s.IStmtKind == 1;
    const long count = s.chart().lCOAIdxCode.empty() ? 0 : s.chart().lCOAIdxCode[0];
    long first = 1, last = s.walkEnd;
    if (income) {
        first = s.tot.incomeClassPos > 0 ? s.tot.incomeClassPos : count + 1;
        last = count;
    }
    GLOBAL.IActFirstMth = 0;
    GLOBAL.IActLastMth = GLOBAL.IPeriod;
    GLOBAL.IActMode = 3;
    s.IActLastMth = std::clamp(GLOBAL.IPeriod, 0, 12);
    const auto P = size_t(s.IActLastMth);
    const bool multi = IsMultiEntityReport(J);
    SummaryWalk w;
    SummaryRows& r = R(s);
    // 3. The entries in order.
    for (long i = first; i <= last && s.IRunStatus == 0; ++i) {
        const auto I = size_t(i);
        if (I >= s.chart().ICOAIdxType.size()) break;
        const int type = s.chart().ICOAIdxType[I];
        const long code = s.chart().lCOAIdxCode[I];
        if (type >= 4) {
            const long account = s.chart().lCOAIdxRec[I];
            LoadAcctFromRun(s, account);
            // Account 1 stands in the net worth below (SummaryNetWorth), not also in its class.
            const bool closingLine = account == 1 && AccountOneInClosingLines(s);
            if (!closingLine && s.run.has(account) && MatchQualifier(s.cur.name) && ChartSelectionPasses(s, i)) {
                FlipLoadedSigns(s.cur, 0, 12);
                ApplyOwnership(s, s.cur);
                const double amount = income ? s.cur.bal[P] - s.cur.bal[0] : s.cur.bal[P];
                if (!app::IsZeroAmt(amount)) {
                    // Accounts outside a category each get a line of their own.
                    if (w.pendingName.isEmpty() && w.catHasAmt) ClosePendingCategory(s, w);
                    if (w.looseName.isEmpty()) {
                        w.looseName = AcctCaption(s);
                        w.looseKey = code;
                    }
                    w.catTotal += amount;
                    w.groupTotal += amount;
                    w.classTotal += amount;
                    w.catHasAmt = w.groupHasAmt = true;
                }
            }
        } else if (type == 3) {
            ClosePendingCategory(s, w);
            w.pendingName = EntryCaption(s, i);
            w.pendingKey = code;
        } else if (type == 2) {
            CloseGroup(s, w);
            w.groupCaption = EntryCaption(s, i);
            w.pendingName.clear();
            w.pendingKey = 0;
            w.catHasAmt = false;
            w.groupHeadingPrinted = false;
            w.groupKey = code;
        } else if (type == 1) {
            if (w.classOpen) {
                ClosePendingCategory(s, w);
                if (w.groupHeadingPrinted && !w.groupCaption.isEmpty())
                    SummaryGroupTotal(s, w.classCaption, w.groupCaption, w.groupTotal, w.groupCurrencyUsed, w.groupKey);
                w.groupHasAmt = false;
                w.groupHeadingPrinted = false;
                w.groupTotal = 0;
                SummaryClassTotal(s, w, w.classCaption, w.classTotal, code);
                w.catCurrencyUsed = w.groupCurrencyUsed = false;
            }
            // A new class starts without a group or category of the last one.
            w.groupCaption.clear();
            w.pendingName.clear();
            w.groupKey = w.pendingKey = 0;
            const QString caption = EntryCaption(s, i);
            const size_t k = size_t(std::clamp(w.classCounter, 0, 5));
            if (multi && !r.sSummaryClassCaptions[k].isEmpty()) {
                w.classCaption = r.sSummaryClassCaptions[k];
            } else {
                w.classCaption = caption;
                r.sSummaryClassCaptions[k] = caption;
            }
            SummaryClassHeading(s, w, w.classCaption);
            w.firstGroupDone = false;
        }
        if (last > first) {
            if (multi) {
                app::DoEventsIfInput();
            } else {
                int16_t pct = int16_t(std::lround(double(i - first) / double(last - first) * 100));
                bool abort = false;
                app::UpdateProgress(QString(), pct, abort);
                if (abort) s.IRunStatus = -1;
            }
        }
    }
    if (s.IRunStatus != 0) return;
    // 4. The last group.
    CloseGroup(s, w);
    // A chart without an equity class ends inside the liabilities: their total is due before the net worth, or
    // the sheet would not balance.
    if (!income && w.classOpen && w.classCounter == 1) SummaryClassTotal(s, w, w.classCaption, w.classTotal, 13999);
    // 5. The closing section.
    if (income)
        SummaryNetIncome(s, w);
    else
        SummaryNetWorth(s, w);
}

}  // namespace statements
