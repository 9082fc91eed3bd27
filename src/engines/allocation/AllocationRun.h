#pragma once
// The parts of the asset-allocation engine and what they share: the switches of the options, a holding as its line
// shows it, the report memory of a run and the step object the entry makes for each entity or family member.
//
//   AllocationRun.cpp      the catalogue, the options by name, the entry and its step, the report memory
//   Holdings.cpp           the holdings of one entity valued as of the report's month and joined to their securities
//   ClassifiedReports.cpp  the classified reports' columns (a table per report), their lines, the index rows and
//                          the projected cash flow's columns and lines
//   StyleBoxes.cpp         the equity and fixed-income style boxes
//   DataOutputs.cpp        the data outputs' table of columns, their lines, symbol runs and totals
//   AfterShow.cpp          the after-show step: the total rows' shares and index weights, the combined reports' shares
#include <QDate>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

#include "engines/allocation/CashFlowProjection.h"
#include "report/RunContext.h"
#include "securities/SecurityCodes.h"

namespace investments {
struct Run;
}

namespace allocation {

// The kinds of report by number.
inline bool In(int J, std::initializer_list<int> list) { return std::find(list.begin(), list.end(), J) != list.end(); }
inline bool IsAllInvestment(int J) { return In(J, {2, 3, 7}); }
inline bool IsEquityReport(int J) { return In(J, {4, 5, 6, 8, 9, 10, 11, 12, 21, 22, 25, 26, 29}); }
inline bool IsFixedIncomeReport(int J) { return In(J, {13, 14, 15, 16, 17, 18, 19, 20, 23, 24, 27, 28, 30, 31}); }
inline bool IsCombined(int J) { return In(J, {7, 8, 9, 10, 12, 14, 18, 19, 20, 22, 24, 26, 28}); }
inline bool UsesReference(int J) { return !IsAllInvestment(J); }
inline bool IsStyleBox(int J) { return J >= 11 && J <= 14; }
inline bool IsBond(int fmt) { return fmt == 8 || fmt == 45; }
inline bool IsDataOutput(int J) { return In(J, {1, 2, 29, 30}); }
// The caption of the line that totals the whole report: its own line in a data output, the grid's grand total in
// a classified report.
inline QString WholeReportCaption(int J) {
    if (J == 1) return QStringLiteral("Total All Securities");
    if (IsAllInvestment(J)) return QStringLiteral("Total All Investments");
    return IsEquityReport(J) ? QStringLiteral("Total Equity") : QStringLiteral("Total Fixed Income");
}

// The switches of the three option words.
struct Options {
    bool symbolSubtotals = true, sameSymbol = true, indexes = true, bars = true, cents = false, change = false;
    bool alwaysBalance = false, qualifier = true;
    bool categoryNames = true, categorySubtotals = true, groupNames = false, groupTotals = false, accountNumbers = false;
    int percentFrom = 1, cashFlowMode = 1, decimals = 0;
};

// What the reference files say of a holding's security, first informative text and last non-zero number winning
// among its rows (the user's rows first).
struct Security {
    QString name, typeCode, sector = securities::kUndefined, industry = securities::kUndefined, capitalization = securities::kUndefined;
    QString style = securities::kUndefined, country = securities::kUndefined, state, bondRating = securities::kUndefined, frequency;
    QDate maturity, firstPayment;
    double coupon = 0, yield = 0;
    QString file;  // the reference file of its first row; "" when neither file has a row for it
};

// One holding as its line shows it.
struct Holding {
    QString entity, name, desc, assetClass;
    Security sec;
    int fmt = 0;
    double value = 0, base = 0, quantity = 0, face = 0;
    QDate sold;
    // For the data outputs: the chart entries of its group and category, and what its line shows besides.
    long group = 0, category = 0, account = 0, code = 0;
    QString fullName;
    double price = 0, income = 0;
    int mark = 0, taxCode = 0;
    int16_t acquiredWord = 0, soldWord = 0, evalWord = 0;
};

// The classification columns of a report, first in its layout.
struct ClassColumn {
    QString heading;
    bool sort = true;     // sorted on
    bool brk = true;      // broken for subtotals
    bool hidden = false;
    std::function<QString(const Holding&)> text;
};

// What one report run keeps beyond its steps. The first step (the grid is empty) sets up the columns, and every
// later member of a family run writes under the same column roles; the combined style boxes sum every member's
// holdings and each step rewrites the box of the sums so far; and the after-show step, which the run loop calls
// once the last step is done and the grid sorted and totalled, reads the column roles and the last step's report
// and switches. So these live from the first step of a report run to the next report run's first step, which
// starts them afresh; nothing else of a step survives it.
struct ReportMemory {
    int J = 0;  // the report and switches of the last step, for the after-show step
    Options o;
    QString firstEntity;  // the entity of the run's first step, whose options set up the columns
    int grid = 0;         // the run's grid: the count of grids cleared for a report when the run began
    long entity = 0, first = 0;  // the entity column and the first classification column
    std::vector<ClassColumn> classes;
    long symAcct = 0, name = 0, faceValue = 0, facePct = 0, basis = 0, value = 0, totalPct = 0, firstIndex = 0, gain = 0;
    int indexCount = 0;
    long bucket1 = 0;
    CashFlowBuckets buckets{};  // the buckets the step writes into
    // The projection's columns are the run's: the Cash Flow Periods of its first step, and for each valuation date
    // the buckets the first step as of that date made (with the entity it made them for), which every later step
    // as of that date (a family's other members) writes into, whatever its own periods or fiscal year.
    int cashFlowMode = 1;
    struct DatedBuckets {
        CashFlowBuckets buckets;
        QString owner;
    };
    std::map<QDate, DatedBuckets> cashFlowByDate;
    // Style boxes: [style or maturity 1..4][capitalization 1..4 or issuer 1..7], cents.
    std::array<std::array<double, 8>, 5> box{};
    long boxName = 0;
    long boxStart = 0;  // the first row of the combined box written so far
    std::map<QString, long> data;  // the data outputs' columns by heading
    long col(const QString& heading) const {
        const auto it = data.find(heading);
        return it == data.end() ? 0 : it->second;
    }
};
ReportMemory& Memory();

// One step of the run (one entity or family member): its context, the report and the switches decoded from its
// options, made by the entry and handed to every part; the report memory it writes its columns into.
struct Step {
    report::RunContext& ctx;
    ReportMemory& m;
    int J = 0;
    Options o;
    bool firstEntity = false;  // the grid was empty when this step began
    QStringList notices;       // where the step's figures stand otherwise than its own options ask: told once it
                               // has a holding to show
};

// ---- shared by the parts (AllocationRun.cpp)
// part / whole; 0 when the whole shows as zero cents.
double Share(double part, double whole);
// A percent column of shares (fractions) with the decimals of the options, zeros kept: "62.0%".
void PercentColumn(long col, int decimals);
// A percentage bar in a percent cell: percent of the cell's width (a loss shows its size), rounded half to even,
// in the colour of the shaded total rows; nothing when the user turned the bars off. ShareBar takes a fraction.
void PercentBar(const Options& o, long col, long row, double percent);
void ShareBar(const Options& o, long col, long row, double share);
// The heading of the basis column for the "Percent From" choice.
QString PercentFromBasisHeading(int from);
// The day number of a date word; 0 for none.
int32_t DayOf(int16_t word);
// The writing pass's progress after a holding: " 5 of 120 Accounts" (the holdings done before this one, of all the
// picked ones) and that share as a whole percentage. True when the user cancelled in the progress window: the
// writer then stops at once, leaving the lines already written.
bool HoldingWritten(size_t before, size_t picked);

// ---- Holdings.cpp
// Whether a reference text says nothing (empty or "(undefined)").
bool Uninformative(const QString& t);
// The market (0), region (1) or sub region (2) of the holding's country.
QString CountryPart(const Holding& h, int part);
struct Holdings {
    std::vector<Holding> picked;  // in chart order
    double total = 0;             // the market value of them all, in cents
    double faceSum = 0;           // the bonds' face amounts
};
// The holdings of the step's entity the report lists, valued as of the report's month (the account cache loaded).
Holdings ValueHoldings(const Step& s, const investments::Run& r, const QString& entity);

// ---- ClassifiedReports.cpp
void SetUpLineColumns(Step& s, const QDate& valued);
void SetUpCashFlowColumns(Step& s);
// The buckets of the step's valuation date into the report memory: those the run made for that date, else the run's
// Cash Flow Periods counted from the step's month and fiscal year (a year of a range). Their titles, with those of
// the entity and name columns, are the titles of the step's columns for a range of years shown as blocks. A step
// whose own periods or fiscal year would have made other buckets is named in the run's notice.
void CashFlowStepBuckets(Step& s, const QDate& valued);
// The holdings' lines of a classified report or of the projected cash flow; false when the user cancelled.
bool WriteHoldingLines(Step& s, const QDate& valued, const Holdings& held);
// The benchmark index rows of the sector, industry and style reports.
void WriteIndexRows(const Step& s, const QString& entity);

// ---- StyleBoxes.cpp
void SetUpStyleBoxColumns(Step& s);
// Sums the holdings into the box and writes it: the entity's own box, or the family's box of the sums so far; false
// (and no box written) when the user cancelled.
bool WriteStyleBoxes(Step& s, const Holdings& held, const QDate& valued, const QString& entity);

// ---- DataOutputs.cpp
void SetUpDataOutputColumns(Step& s);
// False when the user cancelled: the lines written stay, no total line follows.
bool WriteDataOutput(const Step& s, const investments::Run& r, const Holdings& held);

// ---- AfterShow.cpp
void AllocReportsAfterShow();

}  // namespace allocation
