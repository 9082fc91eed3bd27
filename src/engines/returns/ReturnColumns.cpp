// The column layouts of the return reports: each layout's fixed columns are a table (one row per column, left to
// right: the role that takes its number, its caption, width and format, the option that shows it), set up by the
// run's first step. Adding a column is a row in the layout's table, a role in RoiColumns (ReturnEngine.h) and the
// value the report body writes under that role.
#include <algorithm>
#include <initializer_list>

#include "app/MessageBoxes.h"
#include "app/RunScope.h"
#include "engines/returns/BenchmarkIndexFile.h"
#include "engines/returns/IndexRetrieval.h"
#include "engines/returns/ReturnEngine.h"
#include "platform/NumberFormat.h"
#include "report/ReportGridInterface.h"

namespace returns {

namespace {

using namespace report;

bool In(int J, std::initializer_list<int> list) { return std::find(list.begin(), list.end(), J) != list.end(); }

enum class ColumnFormat {
    Text,    // the grid's own alignment
    Right,   // right-aligned text (percentages, amounts written as text)
    Left,    // left-aligned text
    Date,    // dates (sorted as dates)
    Amount,  // amounts with thousands separators and cents, totalled
};

struct LayoutColumn {
    long RoiColumns::*role = nullptr;     // nullptr: a column without a role
    const char* caption = nullptr;        // nullptr: no caption
    int width = 0;                        // 0 keeps the grid's width
    ColumnFormat format = ColumnFormat::Text;
    bool RoiOptions::*shownBy = nullptr;  // the option that shows it (off: hidden, its role 0); nullptr: shown
    bool hidden = false;                  // always hidden; its role stays (the window reads its cells)
};

// Sets up the table's columns from column number first on, one after another, and gives each role its column.
void SetUpColumns(RoiRun& r, long first, std::initializer_list<LayoutColumn> columns) {
    long col = first;
    for (const LayoutColumn& k : columns) {
        const bool shown = k.shownBy == nullptr || r.o.*k.shownBy;
        if (k.role != nullptr) r.c.*k.role = shown ? col : 0;
        if (k.caption != nullptr) SetColumnHeader(col, QString::fromLatin1(k.caption));
        if (k.width > 0) SetColumnWidth(col, float(k.width));
        switch (k.format) {
        case ColumnFormat::Text: break;
        case ColumnFormat::Right: SetTextColumnRight(col); break;
        case ColumnFormat::Left: SetColumnLeft(col); break;
        case ColumnFormat::Date: SetDateColumn(col); break;
        case ColumnFormat::Amount: FormatAmountColumn(col, true, true, true); break;
        }
        if (!shown || k.hidden) HideColumn(col);
        ++col;
    }
}

// ---- the tables

// The entity column of a family run (none in a single entity's report).
constexpr LayoutColumn kEntityColumn = {&RoiColumns::entity, "Entity", 12};
// The investment's name before the label column (the qualifier summaries and multi-year reports).
constexpr LayoutColumn kInvestmentColumn = {&RoiColumns::investment, "Investment", 26};

// The three periods of the summaries, after the label column.
constexpr std::initializer_list<LayoutColumn> kThreePeriodColumns = {
    {&RoiColumns::month, "Month", 0, ColumnFormat::Right, &RoiOptions::monthAmounts},
    {&RoiColumns::qtd, "Qtr-to-Date", 0, ColumnFormat::Right, &RoiOptions::qtdAmounts},
    {&RoiColumns::total, "Cumulative", 0, ColumnFormat::Right, &RoiOptions::cumulativeAmounts},
};

// The total period of the multi-period reports, after the entity or year columns.
constexpr LayoutColumn kCumulativeColumn = {&RoiColumns::total, "Cumulative", 0, ColumnFormat::Right,
                                            &RoiOptions::cumulativeAmounts};

// The detail listing's columns before its components.
constexpr std::initializer_list<LayoutColumn> kDetailColumns = {
    {&RoiColumns::journal, "Journal", 255},
    {&RoiColumns::journalNo, "#", 0, ColumnFormat::Right, nullptr, true},
    {&RoiColumns::monthNo, "mm", 0, ColumnFormat::Right, nullptr, true},
    {&RoiColumns::id, "ID"},
    {&RoiColumns::date, "Date", 0, ColumnFormat::Date},
    {&RoiColumns::payee, "Payee", 255},
    {&RoiColumns::payeeNo, "#", 0, ColumnFormat::Text, nullptr, true},
    {&RoiColumns::account, "Account", 255},
    {&RoiColumns::accountNo, "#", 0, ColumnFormat::Text, nullptr, true},
};

// The month and the investment's return of the reports against the indexes (the index columns follow).
constexpr std::initializer_list<LayoutColumn> kIndexReportColumns = {
    {&RoiColumns::month, "Month Ending", 255},
    {&RoiColumns::ret, "Investment Return %", 0, ColumnFormat::Right},
};
constexpr LayoutColumn kGrowthColumn = {&RoiColumns::growth, "Investment Growth", 0, ColumnFormat::Right};

// The analysis row: the investment's name (its label column too), then its components, then its returns.
constexpr LayoutColumn kAnalysisInvestmentColumn = {&RoiColumns::investment, "Investment", 255};
constexpr std::initializer_list<LayoutColumn> kAnalysisReturnColumns = {
    {&RoiColumns::month, "Month MWR", 0, ColumnFormat::Right, &RoiOptions::monthAmounts},
    {&RoiColumns::qtd, "Qtr-to-Date MWR", 0, ColumnFormat::Right, &RoiOptions::qtdAmounts},
    {&RoiColumns::total, "Cumulative MWR", 0, ColumnFormat::Right, &RoiOptions::cumulativeAmounts},
    {&RoiColumns::annualIrr, "Annualized IRR", 0, ColumnFormat::Right},
};

// The cash-flow list.
constexpr std::initializer_list<LayoutColumn> kCashFlowColumns = {
    {&RoiColumns::cashDate, "Date", 0, ColumnFormat::Date},
    {&RoiColumns::cashEvent, "Cash Flow", 0, ColumnFormat::Left},
    {&RoiColumns::cashAmount, "Amount", 0, ColumnFormat::Amount},
    {&RoiColumns::cashPercent, "%", 0, ColumnFormat::Right},
};

// ---- the layouts

// The entity column of a family run: its number (0 without one) goes to the role, and the offset of the layout's
// own columns comes back.
long EntityOffset(RoiRun& r) {
    long entityCol = 0, offset = 0;
    GetEntityColumn(entityCol, offset);
    r.c.entity = entityCol;
    return offset;
}

void SetUpEntityColumn(RoiRun& r) {
    if (r.c.entity > 0) SetUpColumns(r, r.c.entity, {kEntityColumn});
}

// The label column; headed "Investment" when it holds the investment's name itself.
void SetUpLabelColumn(RoiRun& r, long col) {
    r.c.label = col;
    SetColumnHeader(col, r.c.investment == col ? QStringLiteral("Investment") : QString());
    SetColumnWidth(col, 255);
}

void SummaryColumns(RoiRun& r) {
    RoiColumns& c = r.c;
    const long o = In(r.J, {1, 19, 20}) ? EntityOffset(r) : 0;
    int i = 0;
    if (r.J == 11 || r.J == 13) {
        c.investment = 1;
        r.mem.namePrefix.clear();
        i = r.J == 11 ? 1 : 0;
    }
    SetColumnCount(o + i + 4);
    SetFixedRowAndColumn();
    SetUpEntityColumn(r);
    if (i > 0) SetUpColumns(r, c.investment, {kInvestmentColumn});
    SetUpLabelColumn(r, o + i + 1);
    SetUpColumns(r, o + i + 2, kThreePeriodColumns);
}

void MultiPeriodColumns(RoiRun& r, int periods, int investmentShift) {
    RoiColumns& c = r.c;
    const int i = investmentShift;
    SetColumnCount(periods + i + 2);
    SetFixedRowAndColumn();
    if (c.investment > 0 && i > 0) SetUpColumns(r, c.investment, {kInvestmentColumn});
    SetUpLabelColumn(r, i + 1);
    c.firstPeriod = i + 2;
    const long last = periods + i + 2;
    for (long col = c.firstPeriod; col < last; ++col) SetTextColumnRight(col);
    SetUpColumns(r, last, {kCumulativeColumn});
}

void ConsolidatingColumns(RoiRun& r) {
    const int entities = std::max(app::GetRunEntityCount(), 1);
    MultiPeriodColumns(r, entities, 0);
}

void MultiYearColumns(RoiRun& r) {
    RoiColumns& c = r.c;
    int i = 0;
    if (r.J == 17) {
        c.investment = 1;
        i = 1;
    } else if (r.J == 14) {
        c.investment = 1;
        r.mem.namePrefix.clear();
    }
    const int years = std::max(YearFilesInRange(r), 1);
    MultiPeriodColumns(r, years, i);
    // Year y (1 = the latest) in column firstPeriod + y - 1, headed by its year until a step names it.
    for (int y = 1; y <= years; ++y)
        SetColumnHeader(c.firstPeriod + y - 1, platform::Format(r.toYear - y + 1, QStringLiteral("####")));
}

void DetailColumns(RoiRun& r) {
    RoiColumns& c = r.c;
    const long o = EntityOffset(r);
    SetColumnCount(r.m + o + 8);
    SetFixedRowAndColumn();
    SetUpEntityColumn(r);
    SetUpColumns(r, o + 1, kDetailColumns);
    // The components from Contributions on, each under its caption (the ending value's column hidden).
    c.firstComponent = o + 10;
    const int endC = r.kind == 1 ? sec::kEnd : inv::kEnd;
    for (int comp = 2; comp <= r.m; ++comp) {
        const long col = c.firstComponent + comp - 2;
        SetColumnHeader(col, r.captions[size_t(comp)]);
        FormatAmountColumn(col, true, true, true);
        if (comp == endC) HideColumn(col);
    }
}

void IndexColumns(RoiRun& r) {
    RoiColumns& c = r.c;
    const long o = In(r.J, {3, 4, 15, 16}) ? EntityOffset(r) : 0;
    const bool growth = In(r.J, {3, 8, 15});
    const int n = int(r.indexes.size()) - 1;
    SetColumnCount(o + n + (growth ? 3 : 2));
    SetFixedRowAndColumn();
    SetUpEntityColumn(r);
    SetUpColumns(r, o + 1, kIndexReportColumns);
    c.label = c.month;
    if (growth) SetUpColumns(r, o + 3, {kGrowthColumn});
    // The index columns: the investment's return first, then one per current index with a description.
    c.index.assign(size_t(n) + 1, 0);
    c.index[0] = c.ret;
    if (n > 0 && !RoiIndexFileExists() && !ToldOnce().indexFileAsked) {
        ToldOnce().indexFileAsked = true;
        if (app::YesNoCancelBox(RoiIndexFileTitle() + QStringLiteral("\r\n") + RoiIndexFilePath() +
                                QStringLiteral("\r\ndoes not exist.\r\nNo indexes will be shown.\r\n\r\n"
                                               "Retrieve latest indexes?")) == 1 &&
            RetrieveIndexes())
            r.mem.indexValues.Clear();
    }
    for (int i = 1; i <= n; ++i) {
        const long col = c.ret + i + (growth ? 1 : 0);
        const QString desc = IndexDescription(r.indexes[size_t(i - 1)]);
        if (desc.trimmed().isEmpty()) {
            NoteCurrentIndexNotHeld(r.indexes[size_t(i - 1)]);
            HideColumn(col);
            continue;
        }
        c.index[size_t(i)] = col;
        SetColumnHeader(col, desc);
        SetTextColumnRight(col);
    }
}

void AnalysisColumns(RoiRun& r) {
    RoiColumns& c = r.c;
    r.mem.namePrefix.clear();
    SetColumnCount(r.m + 6);
    SetFixedRowAndColumn();
    SetUpColumns(r, 1, {kAnalysisInvestmentColumn});
    c.label = c.investment;
    // The components in columns 2 to 9 and 11 to 15 (the All amounts of the cash-flow four), the check of the
    // account balance between them, hidden until a row does not balance.
    c.firstComponent = 2;
    c.balanceCheck = 10;
    for (int comp = 1; comp <= r.m; ++comp) {
        const long col = comp < inv::kEnd ? comp + 1 : comp + 2;
        QString heading = r.captions[size_t(comp)];
        if (comp > inv::kEnd) heading = QStringLiteral("All ") + heading;
        SetColumnHeader(col, heading);
    }
    SetColumnHeader(c.balanceCheck, QStringLiteral("Chg in Act Bal"));
    for (long col = 2; col <= 15; ++col) FormatAmountColumn(col, true, r.o.cents, true);
    HideColumn(c.balanceCheck);
    SetUpColumns(r, 16, kAnalysisReturnColumns);
    r.mem.componentsSection = false;
}

void CashFlowColumns(RoiRun& r) {
    const long o = EntityOffset(r);
    SetColumnCount(o + 4);
    SetFixedRowAndColumn();
    SetUpEntityColumn(r);
    SetUpColumns(r, o + 1, kCashFlowColumns);
    // The caption column of the shared rows (spacers) is the event column.
    r.c.label = r.c.cashEvent;
    r.mem.componentsSection = false;
}

}  // namespace

void SetupRoiColumns(RoiRun& r) {
    r.c = RoiColumns();
    r.mem.namePrefix.clear();
    r.mem.componentsSection = !In(r.J, {13, 14});
    switch (r.J) {
    case 1: case 5: case 11: case 13: SummaryColumns(r); break;
    case 2: case 12: DetailColumns(r); break;
    case 3: case 4: case 8: case 9: case 15: case 16: IndexColumns(r); break;
    case 6: ConsolidatingColumns(r); break;
    case 7: case 14: case 17: MultiYearColumns(r); break;
    case 18: AnalysisColumns(r); break;
    case 19: case 20: CashFlowColumns(r); break;
    default: app::PlainBox(QStringLiteral("invalid JTITLE") + platform::StrNum(r.J)); break;
    }
    FinishColumnSetup(r.c.entity);
}

}  // namespace returns
