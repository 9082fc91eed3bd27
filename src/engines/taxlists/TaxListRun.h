#pragma once
// The state of one step of a tax, chart-of-accounts or payee report (one entity and year): the run context the
// report run hands over, the switches of the option words, the title lines, the account balance cache and the
// used-entry marks of the chart index. The entry makes it on its stack and passes it to every part. What must
// outlive a step is kept in the report memory (ReportMemory), which the entry owns.
#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "ledger/AccountSlots.h"
#include "report/RunContext.h"

namespace taxlists {

enum class Family { Tax, Chart, Payee };

// Settings word 30.
struct TaxSwitches {
    int basis = 0;  // 0 actuals only, 1 actuals and budgets, 2 actuals and projected, 3 budgets only
    bool headings = true, totals = true, accounts = true, scheduleDChart = false, cents = true;
    bool accountNumbers = false, keepQualifier = true;
};

// Settings word 52.
struct ChartSwitches {
    bool groups = true, categories = true, accountNumbers = true, taxCodes = true, taxSchedules = true;
    bool sections = false, actCode = true, master = true, onlyDifferences = false, format = false;
};

// Column numbers of the roles of the layout; 0 = not shown.
struct ColumnRoles {
    long entity = 0;
    // tax reports
    long formLine = 0, text = 0, actual = 0, budget = 0, total = 0;
    long quantity = 0, acquired = 0, sold = 0, proceeds = 0, basis = 0, gain = 0, amtCode = 0;
    // chart reports
    long no = 0, cls = 0, group = 0, category = 0, taxCode = 0, taxSchedule = 0, section = 0, format = 0;
    long code = 0, master = 0;
    // payee lists
    long type = 0, payNo = 0, name = 0, forText = 0, setNo = 0, dueDate = 0, cycles = 0, often = 0, year = 0;
    long address = 0;  // the first of the 14 address columns
    // drill-down
    long account = 0, payee = 0;
};

// What a report run keeps from one step to the next. The first step (the one that finds the grid empty) sets up
// the columns, and every later step (the next member of a family, the next year) writes into those same columns:
// the roles outlive the step, and the report window reads the account and payee columns after the run. The labels
// of every member run on across the label columns, and the consolidating master chart counts every member's
// differences into the row its first step wrote. Reset whenever a step sets up the columns.
struct ReportMemory {
    ColumnRoles c;
    int labelColumn = 1;      // the label column the next label goes into
    long differencesRow = 0;  // the "Number of differences" row of the consolidating master chart
};

// One account of the balance cache, amounts in cents with their stored sign until FlipCreditSigns.
struct CachedAccount {
    bool present = false;
    long no = 0;
    QString name, desc;
    long code = 0;
    int fmt = 0;
    long checkNo = 0;
    std::array<int16_t, 4> dates{};   // 1 evaluation, 2 acquired, 3 sold
    std::array<double, 6> amounts{};  // 0 tax basis, 1 proceeds, 2 price, 3 quantity, 4 check form, 5 cost basis
    QDate start, del;
    std::array<double, 13> bal{}, bud{};
    double payment = 0;
};

struct Step {
    Step(report::RunContext& context, ReportMemory& kept) : ctx(context), memory(kept), col(kept.c) {}
    report::RunContext& ctx;  // the step as the report run hands it over (options, chart index, period)
    ReportMemory& memory;
    ColumnRoles& col;         // the column roles of the run (memory.c)
    Family family = Family::Tax;
    int JTITLE = 0;     // the form running (the all-forms reports set each form's number in turn)
    int runJTITLE = 0;  // the report of the run
    QString reportName;
    QString entityTitle;
    TaxSwitches t;
    ChartSwitches c;
    std::array<QString, 38> titleLines;
    int asOfMonth = 0;       // calendar month of the as-of date
    int asOfYear = 0;        // and its year
    int status = 0;          // IReportStatus
    std::vector<QString> taxCodes;  // the tax-code table, 0..128
    std::vector<int> counts;        // chart entries per tax code
    // The balance cache: every account of the entity from 0 up, in number order, found by number through its slot.
    std::vector<CachedAccount> cache;
    ledger::AccountSlots cacheSlots;
    bool cacheLoaded = false;
    std::vector<int> marks;  // UsedEntryMark, 1..chart count
    long walkLimit = 0;      // ChartWalkLimit
    bool levelsMarked = false;
    // The months whose balances a tax line's sign rules turn over (the account readers get them as well).
    int actFirstMonth = 0, actLastMonth = 12;
    const CachedAccount* lastAccount = nullptr;  // the account of the automatic entry line before (payee lists)
    long chartCount() const { return ctx.chart.count(); }
    const CachedAccount* cached(long no) const {
        const long k = no >= 0 ? cacheSlots.find(no) : -1;
        return k >= 0 && cache[size_t(k)].present ? &cache[size_t(k)] : nullptr;
    }
};

// The name of report J of the running family: the run's own name for the report of the run, else the catalogue's.
QString ReportNameOf(const Step& s, int J);

// ---- services shared by the families (BalanceCache.cpp)
// False when the user stopped the run.
bool MMS2LoadBalances(Step& s);
// The account in report signs: credit-normal accounts (codes 10,000 to 29,999) reversed.
CachedAccount FlipCreditSigns(const CachedAccount& a);
bool IsAccountInactive(const CachedAccount& a);
bool MatchesQualifier(const Step& s, const QString& name);
void MarkUsedCoaLevels(Step& s);
void CountTaxCodeEntries(Step& s);
void TaxCodeFormInfo(const Step& s, int code, QString& name, int& slot);
QString TaxCodeLabel(const Step& s, int code);  // the code's name
// A progress update; true when the user stopped the run (the status is set).
bool Progress(Step& s, const QString& text, double percent);

// ---- tax reports (TaxForms.cpp, TaxSchedules.cpp, ScheduleD.cpp)
// The balance mode and months of the accounts read from here on (kept for the account readers too).
void SetAmountMonths(Step& s, int mode, int first, int last);
void MMS2SetTaxProp(Step& s);
void PrintTaxReport(Step& s);
void PrintScheduleD(Step& s);
void SetPropTaxSchD(Step& s, long k);
void SetPropTaxSchD_CCH(Step& s, long k);
void ScheduleDColumnTitles(const Step& s, long row);
void SetPropWorkingInterestSummary(Step& s, long k);

// ---- chart reports (ChartReports.cpp)
void SetPropChartReport(Step& s);
void RunChartReport(Step& s);

// ---- payee lists and labels (PayeeLists.cpp, PayeeLabels.cpp)
void SetPropPayeeReport(Step& s);
void PrintPayeeReport(Step& s);
// Labels: one label per payee that passed, then the closing label.
void PrintLabel(Step& s, int& labels);
void PrintLabelTrailer(Step& s, int labels);

}  // namespace taxlists
