// The asset-allocation engine: catalogue and options, the holdings of one entity valued and classified, the column
// layouts, the holding lines, the style boxes, the projected cash flow and the after-show step of the combined
// reports.
#include "engines/allocation/Allocation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <QMap>
#include <map>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/FormatTypes.h"
#include "app/Hourglass.h"
#include "app/MessageBoxes.h"
#include "app/NumberHelpers.h"
#include "app/Progress.h"
#include "app/RunScope.h"
#include "app/SecurityTypes.h"
#include "app/StringHelpers.h"
#include "app/TaxCodes.h"
#include "app/DateTexts.h"
#include "chart/AccountIndexTable.h"
#include "chart/ChartIndexTable.h"
#include "engines/allocation/CashFlowProjection.h"
#include "engines/investments/InvestmentRun.h"
#include "engines/investments/Valuation.h"
#include "ledger/LegacyGroups.h"
#include "output/ReportHeadingTexts.h"
#include "output/ReportOptionWords.h"
#include "platform/ErrorBox.h"
#include "platform/NumberFormat.h"
#include "platform/ReportGrid.h"
#include "report/RunContext.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/ReportHeading.h"
#include "report/ReportRun.h"
#include "report/ReportServices.h"
#include "securities/ReferenceFiles.h"
#include "securities/SecurityCodes.h"

namespace allocation {

namespace {

using namespace report;
using securities::kUndefined;

const char* const kNames[] = {
    nullptr,
    "Marketable Security Allocation Data Output",
    "Investment Allocation Data Output",
    "Investment Asset Allocation",
    "Equity Allocation by Sector",
    "Equity Allocation by Industry",
    "Equity Allocation by Style",
    "Combined Investment Asset Allocation",
    "Combined Equity Allocation by Sector",
    "Combined Equity Allocation by Industry",
    "Combined Equity Allocation by Style",
    "Equity Style Box",
    "Combined Equity Style Box",
    "Fixed Income Style Box",
    "Combined Fixed Income Style Box",
    "Fixed Income by Type",
    "Fixed Income by Maturity Date",
    "Fixed Income by Bond Rating",
    "Combined Fixed Income by Type",
    "Combined Fixed Income by Maturity Date",
    "Combined Fixed Income by Bond Rating",
    "Equity Allocation by Country",
    "Combined Equity Allocation by Country",
    "Fixed Income by Country",
    "Combined Fixed Income by Country",
    "Equity Allocation by Region",
    "Combined Equity Allocation by Region",
    "Fixed Income by Region",
    "Combined Fixed Income by Region",
    "Equity Allocation Data Output",
    "Fixed Income Data Output",
    "Fixed Income Projected Cash Flow",
};

const std::vector<int> kBuilt = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};

bool In(int J, std::initializer_list<int> list) { return std::find(list.begin(), list.end(), J) != list.end(); }
bool IsAllInvestment(int J) { return In(J, {2, 3, 7}); }
bool IsEquityReport(int J) { return In(J, {4, 5, 6, 8, 9, 10, 11, 12, 21, 22, 25, 26, 29}); }
bool IsFixedIncomeReport(int J) { return In(J, {13, 14, 15, 16, 17, 18, 19, 20, 23, 24, 27, 28, 30, 31}); }
bool IsCombined(int J) { return In(J, {7, 8, 9, 10, 12, 14, 18, 19, 20, 22, 24, 26, 28}); }
bool UsesReference(int J) { return !IsAllInvestment(J); }
bool IsStyleBox(int J) { return J >= 11 && J <= 14; }
bool IsBond(int fmt) { return fmt == 8 || fmt == 45; }

// The switches of the three option words.
struct Options {
    bool symbolSubtotals = true, sameSymbol = true, indexes = true, bars = true, cents = false, change = false;
    bool alwaysBalance = false, qualifier = true;
    bool categoryNames = true, categorySubtotals = true, groupNames = false, groupTotals = false, accountNumbers = false;
    int percentFrom = 1, cashFlowMode = 1, decimals = 0;
};

Options DecodeOptions(const report::RunContext& ctx) {
    auto on = [&](const char* key) { return ctx.option(key); };
    Options o;
    o.symbolSubtotals = on("SymbolSubtotals");
    o.sameSymbol = on("AccountsSameSymbol");
    o.indexes = on("Indexes");
    o.bars = on("PercentageBars");
    o.cents = on("Cents");
    o.change = on("PercentChange");
    o.alwaysBalance = on("AlwaysBalance");
    o.qualifier = on("AccountQualifier");
    o.categoryNames = on("CategoryNames");
    o.categorySubtotals = on("CategorySubtotals");
    o.groupNames = on("GroupNames");
    o.groupTotals = on("GroupTotals");
    o.accountNumbers = on("AccountNumbers");
    o.percentFrom = std::clamp(ctx.optionChoice("PercentFrom"), 1, 5);
    o.cashFlowMode = std::clamp(ctx.optionChoice("CashFlowPeriods"), 1, 4);
    o.decimals = ctx.percentDecimals();
    return o;
}

// What the reference files say of a holding's security, first informative text and last non-zero number winning
// among its rows (the user's rows first).
struct Security {
    QString name, typeCode, sector = kUndefined, industry = kUndefined, capitalization = kUndefined;
    QString style = kUndefined, country = kUndefined, state, bondRating = kUndefined, frequency;
    QDate maturity, firstPayment;
    double coupon = 0, yield = 0;
};

bool Uninformative(const QString& t) { return t.trimmed().isEmpty() || t == kUndefined; }

void Merge(Security& s, const securities::SecurityRecord& r) {
    auto text = [](QString& into, const QString& value) {
        if (Uninformative(into) && !Uninformative(value)) into = value;
    };
    text(s.name, r.name.trimmed());
    text(s.typeCode, r.typeCode);
    text(s.sector, r.sectorName);
    text(s.industry, r.industryName);
    text(s.capitalization, securities::CapitalizationName(r.capitalization));
    text(s.style, securities::StyleName(r.benchmark));
    text(s.country, r.countryName);
    text(s.state, r.state);
    text(s.bondRating, r.bondRating);
    text(s.frequency, securities::FrequencyName(r.frequency));
    if (r.maturityDate.isValid()) s.maturity = r.maturityDate;
    if (r.firstPayment.isValid()) s.firstPayment = r.firstPayment;
    if (r.couponRate != 0) s.coupon = r.couponRate;
    if (r.yieldToMaturity != 0) s.yield = r.yieldToMaturity;
}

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
    bool sort = true, brk = true, hidden = false, date = false;
    std::function<QString(const Holding&)> text;
};

QString Issuer(const Holding& h) {
    const QString t = app::SecTypeCategoryName(h.sec.typeCode);
    return t.trimmed().isEmpty() ? kUndefined : t;
}
QString MaturityLength(const Holding& h, const QDate& valued) {
    return h.sec.maturity.isValid() ? securities::MaturityName(securities::MaturityClass(h.sec.maturity, valued)) : kUndefined;
}
QString CountryPart(const Holding& h, int part) {
    QString market, region, sub;
    securities::CountryMarketRegion(Uninformative(h.sec.country) ? QString() : h.sec.country, market, region, sub);
    return part == 0 ? market : part == 1 ? region : sub;
}

std::vector<ClassColumn> ClassColumnsOf(int J, const QDate& valued) {
    using C = ClassColumn;
    switch (J) {
    case 3: case 7: return {C{QStringLiteral("Asset Class"), true, true, false, false, [](const Holding& h) { return h.assetClass; }}};
    case 4: case 8: return {C{QStringLiteral("Sector"), true, true, false, false, [](const Holding& h) { return h.sec.sector; }}};
    case 5: case 9:
        return {C{QStringLiteral("Sector"), true, true, false, false, [](const Holding& h) { return h.sec.sector; }},
                C{QStringLiteral("Industry"), true, true, false, false, [](const Holding& h) { return h.sec.industry; }}};
    case 6: case 10:
        return {C{QStringLiteral("Style"), true, true, false, false,
                  [](const Holding& h) { return securities::StyleBoxName(h.sec.capitalization, h.sec.style); }}};
    case 15: case 18: return {C{QStringLiteral("Issuer"), true, true, false, false, Issuer}};
    case 16: case 19:
        return {C{QStringLiteral("Maturity Length"), false, true, false, false, [valued](const Holding& h) { return MaturityLength(h, valued); }},
                C{QStringLiteral("Maturity Year"), false, true, false, false,
                  [](const Holding& h) { return h.sec.maturity.isValid() ? QString::number(h.sec.maturity.year()) : QString(); }},
                C{QStringLiteral("Maturity Date"), true, false, false, true,
                  [](const Holding& h) { return h.sec.maturity.isValid() ? h.sec.maturity.toString(Qt::ISODate) : QString(); }}};
    case 17: case 20:
        return {C{QStringLiteral("Grade"), true, true, false, false,
                  [](const Holding& h) { return securities::GradeName(securities::RatingGrade(Uninformative(h.sec.bondRating) ? QString() : h.sec.bondRating)); }},
                C{QStringLiteral("Bond Rating"), true, true, false, false, [](const Holding& h) { return h.sec.bondRating; }}};
    case 21: case 22: case 23: case 24: case 25: case 26: case 27: case 28: {
        const bool regions = J >= 25;
        return {C{QStringLiteral("Market"), true, true, false, false, [](const Holding& h) { return CountryPart(h, 0); }},
                C{QStringLiteral("Region"), true, true, false, false, [](const Holding& h) { return CountryPart(h, 1); }},
                C{QStringLiteral("Sub Region"), true, !regions, regions, false, [](const Holding& h) { return CountryPart(h, 2); }},
                C{QStringLiteral("Country"), true, !regions, regions, false, [](const Holding& h) { return h.sec.country; }}};
    }
    default: return {};
    }
}

// What one report run keeps beyond its steps. The first step (the grid is empty) sets up the columns, and every
// later member of a family run writes under the same column roles; the combined style boxes sum every member's
// holdings and each step rewrites the box of the sums so far; and the after-show step, which the run loop calls
// once the last step is done and the grid sorted and totalled, reads the column roles and the last step's report
// and switches. So these live from the first step of a report run to the next report run's first step, which
// starts them afresh; nothing else of a step survives it.
struct ReportMemory {
    int J = 0;  // the report and switches of the last step, for the after-show step
    Options o;
    long entity = 0, first = 0;  // the entity column and the first classification column
    std::vector<ClassColumn> classes;
    long symAcct = 0, name = 0, faceValue = 0, facePct = 0, basis = 0, value = 0, totalPct = 0, firstIndex = 0, gain = 0;
    int indexCount = 0;
    long bucket1 = 0;
    CashFlowBuckets buckets{};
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
ReportMemory& Memory() {
    static ReportMemory memory;
    return memory;
}

// One step of the run (one entity or family member): its context, the report and the switches decoded from its
// options, made by the entry and handed to every part; the report memory it writes its columns into.
struct Step {
    report::RunContext& ctx;
    ReportMemory& m;
    int J = 0;
    Options o;
    bool firstEntity = false;  // the grid was empty when this step began
};

// A percent column of shares (fractions) with the decimals of the options, zeros kept: "62.0%".
void PercentColumn(long col, int decimals) {
    FormatPercentColumn(col, false, decimals);
    if (col > 0)
        Grid().setColFormat(int(col), decimals < 1 ? QStringLiteral("0%") : QStringLiteral("0.") + QString(decimals, QLatin1Char('0')) + QStringLiteral("%"));
}

QString PercentFromBasisHeading(int from) {
    switch (from) {
    case 4: return QStringLiteral("Prev Quarter");
    case 3: return QStringLiteral("Prev Month");
    case 2: return QStringLiteral("Begin of Year");
    case 5: return QStringLiteral("Tax Basis");
    default: return QStringLiteral("Cost Basis");
    }
}

QStringList ShownIndexNames() {
    QStringList names;
    for (const auto& ix : securities::IndexList())
        if (ix.shown && names.size() < 10) names << ix.name;
    return names;
}

void SetUpLineColumns(Step& s, const QDate& valued) {
    ReportMemory& m = s.m;
    long entityCol = 0, off = 0;
    GetEntityColumn(entityCol, off);
    const int J = s.J;
    const bool combined = IsCombined(J);
    m.entity = combined ? 0 : entityCol;  // a combined report keeps the entity column hidden
    m.classes = ClassColumnsOf(J, valued);
    long n = off;
    m.first = n + 1;
    n += long(m.classes.size());
    m.symAcct = ++n;
    m.name = ++n;
    const bool fixedIncome = IsFixedIncomeReport(J);
    if (fixedIncome) {
        m.faceValue = ++n;
        m.facePct = ++n;
    } else {
        m.faceValue = m.facePct = 0;
    }
    m.basis = ++n;
    m.value = ++n;
    m.totalPct = ++n;
    const QStringList indexNames = (In(J, {4, 5, 6, 8, 9, 10}) && s.o.indexes) ? ShownIndexNames() : QStringList();
    m.indexCount = int(indexNames.size());
    m.firstIndex = m.indexCount > 0 ? n + 1 : 0;
    n += m.indexCount;
    m.gain = ++n;
    SetColumnCount(n);
    SetFixedRowAndColumn();
    if (entityCol > 0) {
        SetColumnHeader(entityCol, QStringLiteral("Entity"));
        SetColumnWidth(entityCol, 12);
        if (combined) {
            HideColumn(entityCol);
        } else {
            SetColumnSortAscending(entityCol);
            SetBreakColumn(entityCol);
        }
    }
    for (size_t i = 0; i < m.classes.size(); ++i) {
        const long col = m.first + long(i);
        const ClassColumn& c = m.classes[i];
        SetColumnHeader(col, c.heading);
        SetColumnLeft(col);
        SetColumnMerge(col);
        if (c.sort) SetColumnSortAscending(col);
        if (c.brk) SetBreakColumn(col);
        if (c.hidden) HideColumn(col);
    }
    SetColumnHeader(m.symAcct, QStringLiteral("Sym/Acct#"));
    SetColumnLeft(m.symAcct);
    SetColumnSortAscending(m.symAcct);
    HideColumn(m.symAcct);
    SetColumnHeader(m.name, J == 1 ? QStringLiteral("Security")
                            : IsAllInvestment(J) ? QStringLiteral("Investment")
                            : IsEquityReport(J) ? QStringLiteral("Equity")
                            : QStringLiteral("Fixed Income"));
    SetColumnLeft(m.name);
    HideColumn(m.name);
    if (fixedIncome) {
        SetColumnHeader(m.faceValue, QStringLiteral("Face Value"));
        FormatAmountColumn(m.faceValue, true, false, true);
        SetColumnHeader(m.facePct, QStringLiteral("Face Value%"));
        PercentColumn(m.facePct, s.o.decimals);
    }
    SetColumnHeader(m.basis, PercentFromBasisHeading(s.o.percentFrom));
    FormatAmountColumn(m.basis, true, s.o.cents, true);
    SetColumnHeader(m.value, QStringLiteral("Market Value"));
    FormatAmountColumn(m.value, true, s.o.cents, true);
    SetColumnHeader(m.totalPct, QStringLiteral("Total%"));
    PercentColumn(m.totalPct, s.o.decimals);
    // Total%, Face Value% and the index weights are no totals columns: a sum of shares or weights means nothing
    // (two members at 100 % each are not 200 %). The after-show step writes each total row's share.
    for (int i = 0; i < m.indexCount; ++i) {
        SetColumnHeader(m.firstIndex + i, indexNames[i]);
        PercentColumn(m.firstIndex + i, s.o.decimals);
    }
    SetColumnHeader(m.gain, s.o.percentFrom >= 2 && s.o.percentFrom <= 4 ? QStringLiteral("Change") : QStringLiteral("Gain/Loss"));
    FormatAmountColumn(m.gain, true, s.o.cents, true);
    FinishColumnSetup(m.entity);
}

void SetUpCashFlowColumns(Step& s) {
    ReportMemory& m = s.m;
    long entityCol = 0, off = 0;
    GetEntityColumn(entityCol, off);
    m.entity = entityCol;
    m.name = off + 1;
    m.bucket1 = off + 2;
    m.buckets = CashFlowBucketTitles(s.o.cashFlowMode, s.ctx.period);
    SetColumnCount(m.bucket1 + kCashFlowBuckets - 1);
    SetFixedRowAndColumn();
    if (entityCol > 0) {
        SetColumnHeader(entityCol, QStringLiteral("Entity"));
        SetColumnWidth(entityCol, 12);
        SetColumnSortAscending(entityCol);
        SetBreakColumn(entityCol);
    }
    SetColumnHeader(m.name, QStringLiteral("Fixed Income"));
    SetColumnLeft(m.name);
    SetColumnSortAscending(m.name);
    for (int b = 1; b <= kCashFlowBuckets; ++b) {
        const long col = m.bucket1 + b - 1;
        FormatAmountColumn(col, true, s.o.cents, true);
        SetColumnHeader(col, m.buckets[b].title);
        if (m.buckets[b].title.isEmpty()) HideColumn(col);
    }
    FinishColumnSetup(m.entity);
}

void SetUpStyleBoxColumns(Step& s) {
    ReportMemory& m = s.m;
    long entityCol = 0, off = 0;
    GetEntityColumn(entityCol, off);
    const bool combined = s.J == 12 || s.J == 14;
    m.entity = combined ? 0 : entityCol;
    m.boxName = off + 1;
    SetColumnCount(m.boxName + 8);
    SetFixedRowAndColumn();
    if (combined && entityCol > 0) HideColumn(entityCol);
    if (m.entity > 0) {
        SetColumnHeader(entityCol, QStringLiteral("Entity"));
        SetColumnWidth(entityCol, 12);
    }
    const bool equity = s.J <= 12;
    SetColumnHeader(m.boxName, equity ? QStringLiteral("Capitalization") : QStringLiteral("Issuer"));
    SetColumnLeft(m.boxName);
    const QStringList axis = equity ? securities::StyleNames()
                                    : QStringList{securities::MaturityName(QStringLiteral("S")), securities::MaturityName(QStringLiteral("I")),
                                                  securities::MaturityName(QStringLiteral("L"))};
    for (int i = 1; i <= 4; ++i) {
        const QString name = i <= 3 ? axis[i - 1] : QStringLiteral("Total");
        FormatAmountColumn(m.boxName + 2 * i - 1, true, s.o.cents, true);  // the amounts are totals columns
        SetColumnHeader(m.boxName + 2 * i - 1, name + QStringLiteral(" Amt"));
        PercentColumn(m.boxName + 2 * i, s.o.decimals);
        SetColumnHeader(m.boxName + 2 * i, name + QStringLiteral(" %"));
    }
    FinishColumnSetup(m.entity);
}

double Share(double part, double whole) { return std::fabs(whole) < 0.5 ? 0 : part / whole; }

// A percentage bar in a percent cell: percent of the cell's width (a loss shows its size), rounded half to even,
// in the colour of the shaded total rows; nothing when the user turned the bars off.
void PercentBar(const Options& o, long col, long row, double percent) {
    if (!o.bars || col <= 0 || row <= 0) return;
    SetCellFlood(col, row, int(std::nearbyint(std::fabs(percent))), GetShadeTotalColor());
}
void ShareBar(const Options& o, long col, long row, double share) { PercentBar(o, col, row, share * 100.0); }

// Writes one row of a style box: amounts per axis 1..3 and their sum, each with its share of the grand total.
void WriteBoxRow(const Step& s, const QString& entity, const QString& name, const std::array<double, 4>& cents, double total,
                 bool subtotal) {
    const ReportMemory& m = s.m;
    const long row = AddRowText(m.boxName, name);
    if (m.entity > 0) SetCellText(m.entity, row, entity);
    double sum = 0;
    for (int i = 1; i <= 3; ++i) {
        SetCellNumber(m.boxName + 2 * i - 1, row, cents[size_t(i)] / 100.0);
        SetCellNumber(m.boxName + 2 * i, row, Share(cents[size_t(i)], total));
        if (!subtotal) ShareBar(s.o, m.boxName + 2 * i, row, Share(cents[size_t(i)], total));
        sum += cents[size_t(i)];
    }
    SetCellNumber(m.boxName + 7, row, sum / 100.0);
    SetCellNumber(m.boxName + 8, row, Share(sum, total));
    if (subtotal) MarkSubtotalRow(row);
    else ShareBar(s.o, m.boxName + 8, row, Share(sum, total));
}

void WriteIndexBoxRow(const Step& s, const QString& entity, const QString& name, const std::array<double, 4>& weights,
                      bool always) {
    const ReportMemory& m = s.m;
    const long row = AddRowText(m.boxName, name + QStringLiteral("     "));
    if (m.entity > 0) SetCellText(m.entity, row, entity);
    double sum = 0;
    for (int i = 1; i <= 3; ++i) {
        if (always || weights[size_t(i)] > 0) SetCellNumber(m.boxName + 2 * i, row, weights[size_t(i)] / 100.0);
        // The weights are percents; the rows of one capitalization show them as bars, the sums below the box not.
        if (!always && weights[size_t(i)] > 0) PercentBar(s.o, m.boxName + 2 * i, row, weights[size_t(i)]);
        sum += weights[size_t(i)];
    }
    SetCellNumber(m.boxName + 8, row, sum / 100.0);
}

void WriteEquityStyleBox(Step& step, const QString& entity) {
    ReportMemory& m = step.m;
    double total = 0;
    for (int s = 1; s <= 4; ++s)
        for (int c = 1; c <= 4; ++c) total += m.box[size_t(s)][size_t(c)];
    const securities::StyleWeights w = step.o.indexes ? securities::LoadIndexStyleWeights() : securities::StyleWeights{};
    std::vector<std::array<double, 4>> indexSums(size_t(w.names.size()));
    const QString caps[3] = {QStringLiteral("L"), QStringLiteral("M"), QStringLiteral("S")};
    std::array<double, 4> totals{};
    for (int c = 1; c <= 3; ++c) {
        std::array<double, 4> row{};
        for (int s = 1; s <= 3; ++s) {
            row[size_t(s)] = m.box[size_t(s)][size_t(c)];
            totals[size_t(s)] += row[size_t(s)];
        }
        WriteBoxRow(step, entity, securities::CapitalizationName(caps[c - 1]), row, total, false);
        for (int i = 0; i < w.names.size(); ++i) {
            std::array<double, 4> weights{};
            for (int s = 1; s <= 3; ++s) {
                weights[size_t(s)] = w.weights[size_t(i)][size_t(c)][size_t(s)];
                indexSums[size_t(i)][size_t(s)] += weights[size_t(s)];
            }
            WriteIndexBoxRow(step, entity, w.names[i], weights, false);
        }
    }
    WriteBoxRow(step, entity, QStringLiteral("Total"), totals, total, true);
    for (int i = 0; i < w.names.size(); ++i) WriteIndexBoxRow(step, entity, w.names[i], indexSums[size_t(i)], true);
    double remainder = 0;
    for (int c = 1; c <= 4; ++c) remainder += m.box[4][size_t(c)];
    for (int s = 1; s <= 3; ++s) remainder += m.box[size_t(s)][4];
    if (std::fabs(remainder) >= 0.5) {
        const long row = AddRowText(m.boxName, kUndefined);
        if (m.entity > 0) SetCellText(m.entity, row, entity);
        SetCellNumber(m.boxName + 7, row, remainder / 100.0);
        SetCellNumber(m.boxName + 8, row, Share(remainder, total));
        const long grand = AddRowText(m.boxName, QStringLiteral("Grand Total"));
        if (m.entity > 0) SetCellText(m.entity, grand, entity);
        SetCellNumber(m.boxName + 7, grand, total / 100.0);
        SetCellNumber(m.boxName + 8, grand, Share(total, total));
        MarkSubtotalRow(grand);
    }
    AddSpacerRow(m.entity, entity);
    m.box = {};
}

void WriteFixedIncomeStyleBox(Step& step, const QString& entity) {
    ReportMemory& m = step.m;
    double total = 0;
    for (int s = 1; s <= 4; ++s)
        for (int c = 1; c <= 7; ++c) total += m.box[size_t(s)][size_t(c)];
    const QString letters = QStringLiteral("GMAHFO");
    std::array<double, 4> totals{};
    for (int c = 1; c <= 6; ++c) {
        std::array<double, 4> row{};
        for (int s = 1; s <= 3; ++s) {
            row[size_t(s)] = m.box[size_t(s)][size_t(c)];
            totals[size_t(s)] += row[size_t(s)];
        }
        WriteBoxRow(step, entity, app::SecTypeCategoryName(letters.mid(c - 1, 1)), row, total, false);
    }
    WriteBoxRow(step, entity, QStringLiteral("Total"), totals, total, true);
    double remainder = 0;
    for (int c = 1; c <= 7; ++c) remainder += m.box[4][size_t(c)];
    for (int s = 1; s <= 3; ++s) remainder += m.box[size_t(s)][7];
    if (std::fabs(remainder) >= 0.5) {
        const long row = AddRowText(m.boxName, kUndefined);
        if (m.entity > 0) SetCellText(m.entity, row, entity);
        SetCellNumber(m.boxName + 7, row, remainder / 100.0);
        SetCellNumber(m.boxName + 8, row, Share(remainder, total));
        const long grand = AddRowText(m.boxName, QStringLiteral("Grand Total"));
        if (m.entity > 0) SetCellText(m.entity, grand, entity);
        SetCellNumber(m.boxName + 7, grand, total / 100.0);
        SetCellNumber(m.boxName + 8, grand, Share(total, total));
        MarkSubtotalRow(grand);
    }
    AddSpacerRow(m.entity, entity);
    m.box = {};
}

void AddToStyleBox(Step& step, const Holding& h, const QDate& valued) {
    ReportMemory& m = step.m;
    if (step.J <= 12) {
        const int s = securities::StyleIndex(h.sec.style), c = securities::CapitalizationIndex(h.sec.capitalization);
        m.box[size_t(s)][size_t(c)] += h.value;
        return;
    }
    const QString cls = h.sec.maturity.isValid() ? securities::MaturityClass(h.sec.maturity, valued) : QString();
    const int s = cls == QLatin1String("S") ? 1 : cls == QLatin1String("I") ? 2 : cls == QLatin1String("L") ? 3 : 4;
    const qsizetype at = h.sec.typeCode.isEmpty() ? -1 : QStringLiteral("GMAHFO").indexOf(h.sec.typeCode.left(1).toUpper());
    const int c = at < 0 ? 7 : int(at) + 1;
    m.box[size_t(s)][size_t(c)] += h.value;
}

// Benchmark index rows of the sector, industry and style reports: one row per class with "Indexes" in the name
// column and each shown index's weight.
void WriteIndexRows(const Step& step, const QString& entity) {
    const ReportMemory& m = step.m;
    if (m.indexCount == 0) return;
    QList<int> shown;
    const auto& list = securities::IndexList();
    for (int i = 0; i < list.size() && shown.size() < m.indexCount; ++i)
        if (list[i].shown) shown << i;
    auto row = [&](const QStringList& classes, const std::vector<double>& weights) {
        const long r = AddRowText(m.name, QStringLiteral("Indexes"));
        if (m.entity > 0) SetCellText(m.entity, r, entity);
        for (int i = 0; i < classes.size(); ++i) SetCellText(m.first + i, r, classes[i]);
        SetCellText(m.symAcct, r, QStringLiteral("Indexes"));
        for (size_t i = 0; i < weights.size(); ++i)
            if (weights[i] > 0) {
                SetCellNumber(m.firstIndex + long(i), r, weights[i] / 100.0);
                PercentBar(step.o, m.firstIndex + long(i), r, weights[i]);
            }
    };
    auto pick = [&](const std::vector<double>& all) {
        std::vector<double> out;
        for (int i : shown) out.push_back(size_t(i) < all.size() ? all[size_t(i)] : 0);
        return out;
    };
    if (step.J == 4 || step.J == 8) {
        for (const auto& s : securities::SectorList()) row({s.name}, pick(s.weights));
    } else if (step.J == 5 || step.J == 9) {
        for (const auto& s : securities::IndustryList()) row({securities::SectorNameOfCode(s.sectorCode), s.name}, pick(s.weights));
    } else {
        const securities::StyleWeights w = securities::LoadIndexStyleWeights();
        for (int c = 1; c <= 3; ++c)
            for (int s = 1; s <= 3; ++s) {
                std::vector<double> weights;
                for (int i = 0; i < w.names.size() && i < m.indexCount; ++i) weights.push_back(w.weights[size_t(i)][size_t(c)][size_t(s)]);
                row({securities::StyleBoxName(securities::CapitalizationNames()[c - 1], securities::StyleNames()[s - 1])}, weights);
            }
    }
}


int32_t DayOf(int16_t word) { return word != 0 ? app::DayNumberOfDateWord(word) : 0; }

bool IsDataOutput(int J) { return In(J, {1, 2, 29, 30}); }

// The data outputs show every column of a holding; the entity, the unused columns and the classes a report does
// not need stay hidden.
void SetUpDataOutputColumns(Step& s) {
    ReportMemory& m = s.m;
    long entityCol = 0, off = 0;
    GetEntityColumn(entityCol, off);
    m.entity = entityCol;
    const int J = s.J;
    const bool security = J != 2;
    const QString percentHeading = s.o.change ? QStringLiteral("Change%") : QStringLiteral("Apprec%");
    const bool fromBasis = s.o.percentFrom == 1 || s.o.percentFrom == 5;
    QStringList headings = {QStringLiteral("Group"), QStringLiteral("COA"), QStringLiteral("Grp#"), QStringLiteral("Category"),
                            QStringLiteral("Sym/Acct#"), QStringLiteral("Quantity"), QStringLiteral("Name"), QStringLiteral("No"),
                            QStringLiteral("Qualifier"), QStringLiteral("Format Type"), QStringLiteral("Tax Code"),
                            QStringLiteral("Date Acquired"), QStringLiteral("Face Value"), QStringLiteral("Face Value%"),
                            QStringLiteral("Unit"), QStringLiteral("Basis"), QStringLiteral("Market Price"),
                            QStringLiteral("Market Value"), QStringLiteral("Mark"), QStringLiteral("Total%"),
                            QStringLiteral("Price Change"), QStringLiteral("Gain"), QStringLiteral("St/Lt"), QStringLiteral("Pct"),
                            QStringLiteral("Div/Int"), QStringLiteral("Yield%"), QStringLiteral("Date Sold"),
                            QStringLiteral("Symbol"), QStringLiteral("Format Cat"), QStringLiteral("Asset Class")};
    if (security)
        headings << QStringLiteral("Security Name") << QStringLiteral("Type Code") << QStringLiteral("Issuer") << QStringLiteral("Issue")
                 << QStringLiteral("Optional") << QStringLiteral("Sector") << QStringLiteral("Industry")
                 << QStringLiteral("Capitalization") << QStringLiteral("Benchmark") << QStringLiteral("Style")
                 << QStringLiteral("Market") << QStringLiteral("Region") << QStringLiteral("Sub Region") << QStringLiteral("Country")
                 << QStringLiteral("State") << QStringLiteral("Maturity Date") << QStringLiteral("Maturity Year")
                 << QStringLiteral("Maturity Length") << QStringLiteral("Bond Rating") << QStringLiteral("Grade")
                 << QStringLiteral("Coupon Rate") << QStringLiteral("First Payment") << QStringLiteral("Frequency")
                 << QStringLiteral("Yield to Maturity");
    m.data.clear();
    for (int i = 0; i < headings.size(); ++i) m.data[headings[i]] = off + 1 + i;
    SetColumnCount(off + headings.size());
    SetFixedRowAndColumn();
    if (entityCol > 0) {
        SetColumnHeader(entityCol, QStringLiteral("Entity"));
        HideColumn(entityCol);
    }
    QMap<QString, QString> shown = {{QStringLiteral("Name"), J == 1 ? QStringLiteral("Security")
                                                             : J == 2 ? QStringLiteral("Investment")
                                                             : J == 29 ? QStringLiteral("Equity")
                                                                       : QStringLiteral("Fixed Income")},
                                    {QStringLiteral("Unit"), fromBasis ? (s.o.percentFrom == 5 ? QStringLiteral("Unit Tax") : QStringLiteral("Unit Cost"))
                                                                       : QStringLiteral("Prev Price")},
                                    {QStringLiteral("Basis"), PercentFromBasisHeading(s.o.percentFrom)},
                                    {QStringLiteral("Mark"), QStringLiteral(" ")},
                                    {QStringLiteral("Gain"), fromBasis ? QStringLiteral("Gain/Loss") : QStringLiteral("Change")},
                                    {QStringLiteral("Pct"), percentHeading}};
    for (const auto& [heading, col] : m.data) {
        SetColumnHeader(col, shown.value(heading, heading));
        SetColumnLeft(col);
    }
    for (const char* merged : {"Group", "COA", "Grp#", "Category", "Asset Class", "Issuer", "Issue", "Optional", "Sector", "Industry",
                               "Capitalization", "Benchmark", "Style", "Market", "Region", "Sub Region", "Country", "State",
                               "Maturity Date", "Maturity Year", "Maturity Length", "Bond Rating", "Grade", "First Payment", "Frequency"})
        SetColumnMerge(m.col(QString::fromLatin1(merged)));
    SetColumnWidth(m.col(QStringLiteral("Group")), 26);
    SetColumnWidth(m.col(QStringLiteral("Category")), 26);
    SetTextColumnRight(m.col(QStringLiteral("No")));
    for (const char* amount : {"Basis", "Market Value", "Gain", "Div/Int"}) FormatAmountColumn(m.col(QString::fromLatin1(amount)), true, s.o.cents, true);
    FormatAmountColumn(m.col(QStringLiteral("Face Value")), true, false, false);
    for (const char* date : {"Date Acquired", "Date Sold"}) SetDateColumn(m.col(QString::fromLatin1(date)));
    PercentColumn(m.col(QStringLiteral("Total%")), s.o.decimals);
    PercentColumn(m.col(QStringLiteral("Face Value%")), s.o.decimals);
    auto hide = [&](const char* heading) { HideColumn(m.col(QString::fromLatin1(heading))); };
    if (!s.o.accountNumbers) hide("No");
    if (J == 30) {
        hide("Quantity");
    } else {
        hide("Face Value");
        hide("Face Value%");
    }
    if (J == 29)
        for (const char* h : {"State", "Maturity Date", "Maturity Year", "Maturity Length", "Bond Rating", "Grade", "Coupon Rate",
                              "First Payment", "Frequency", "Yield to Maturity"})
            hide(h);
    if (J == 30)
        for (const char* h : {"Sector", "Industry", "Capitalization", "Benchmark", "Style"}) hide(h);
    if (!s.o.symbolSubtotals && !s.o.sameSymbol)
        for (const char* h : {"Sym/Acct#", "Symbol", "Quantity", "Name", "No", "Qualifier", "Format Type", "Tax Code", "Date Acquired",
                              "Unit", "Market Price", "Price Change", "St/Lt", "Date Sold"})
            hide(h);
    FinishColumnSetup(m.entity);
}

// part / whole as "###,###.00000%" for the data outputs' percent texts; ".0%" when the whole shows as zero.
QString AllocPercentText(double part, double whole) {
    if (std::fabs(whole) < 0.5) return QStringLiteral(".0%");
    return platform::Format(part / whole * 100.0, QStringLiteral("###,###.00000")) + QStringLiteral("%");
}

struct DataSums {
    double base = 0, value = 0, income = 0, quantity = 0;
    void add(const DataSums& o) {
        base += o.base;
        value += o.value;
        income += o.income;
        quantity += o.quantity;
    }
};

class DataOutputWriter {
public:
    DataOutputWriter(const Step& s, const investments::Run& r, double total, double faceSum)
        : r_(r), m_(s.m), J_(s.J), o_(s.o), total_(total), faceSum_(faceSum) {
        app::FillFmtTypeNames(fmtNames_);
        app::FillTaxCodeTable(taxCodes_);
    }

    // One holding's line, or (label set) a symbol run's combined line; returns the rounded amounts it shows.
    DataSums line(const Holding& h, const QString& category, const QString& group, bool write, const QString& label = QString()) {
        DataSums shown;
        shown.base = investments::RoundedAmount(h.base, o_.cents);
        shown.value = investments::RoundedAmount(h.value, o_.cents);
        shown.income = investments::RoundedAmount(h.income, o_.cents);
        shown.quantity = h.quantity;
        if (!write) return shown;
        const long row = AddRowText(m_.col(QStringLiteral("Name")), label.isEmpty() ? h.name : label);
        if (m_.entity > 0) SetCellText(m_.entity, row, h.entity);
        auto text = [&](const char* heading, const QString& t) {
            if (const long c = m_.col(QString::fromLatin1(heading)); c > 0) SetCellText(c, row, t);
        };
        auto number = [&](const char* heading, double v) {
            if (const long c = m_.col(QString::fromLatin1(heading)); c > 0) SetCellNumber(c, row, v);
        };
        const bool bond = IsBond(h.fmt);
        text("Group", group.trimmed());
        text("Category", category.trimmed());
        text("Sym/Acct#", h.desc.toUpper());
        text("Symbol", investments::SymbolBeforeComma(h.desc));
        if (J_ == 30) {
            if (bond) {
                number("Face Value", h.face);
                number("Face Value%", Share(h.face, faceSum_));
                ShareBar(o_, m_.col(QStringLiteral("Face Value%")), row, Share(h.face, faceSum_));
            }
        } else {
            text("Quantity", investments::HoldingQuantityText(h.quantity, h.fmt));
        }
        if (!label.isEmpty()) {
            number("Basis", shown.base / 100.0);
            number("Market Value", shown.value / 100.0);
            number("Total%", Share(h.value, total_));
            ShareBar(o_, m_.col(QStringLiteral("Total%")), row, Share(h.value, total_));
            number("Gain", (shown.value - shown.base) / 100.0);
            number("Div/Int", shown.income / 100.0);
            text("Yield%", AllocPercentText(h.income, h.value));
            MarkSubtotalRow(row);
            if (o_.sameSymbol) SetRowOutlineLevel(row, 1);
            return shown;
        }
        text("No", QString::number(h.account));
        const qsizetype slash = h.fullName.indexOf(u'/');
        text("Qualifier", slash < 0 ? QString() : h.fullName.mid(slash + 1).trimmed());
        text("Date Acquired", h.acquiredWord != 0 ? app::DateWordText(h.acquiredWord) : QString(9, u' '));
        text("Date Sold", h.soldWord != 0 ? app::DateWordText(h.soldWord) : QString(9, u' '));
        double unit = 0;
        if (h.fmt == 44) unit = 100;
        else if (std::fabs(h.quantity * 100) >= 0.5) unit = h.base / h.quantity / (bond ? 10 : 1);
        text("Unit", h.fmt == 44 ? QStringLiteral("1.00") : std::fabs(h.quantity * 100) < 0.5 ? QStringLiteral(" ")
                                                                                              : investments::UnitPriceText(unit));
        text("Market Price", investments::UnitPriceText(h.price * 100));
        text("Price Change", investments::UnitPriceText(h.price * 100 - unit));
        number("Basis", shown.base / 100.0);
        number("Market Value", shown.value / 100.0);
        text("Mark", investments::MarkText(h.mark));
        number("Total%", Share(h.value, total_));
        ShareBar(o_, m_.col(QStringLiteral("Total%")), row, Share(h.value, total_));
        number("Gain", (shown.value - shown.base) / 100.0);
        number("Div/Int", shown.income / 100.0);
        // The holding's end: its sale when valued at the proceeds, else its evaluation in the valuation month.
        int16_t endWord = h.mark == investments::kMarkSold ? h.soldWord : h.evalWord;
        int32_t endDay = DayOf(endWord);
        const QDate endDate = endWord != 0 ? app::DateWordToDate(endWord) : QDate();
        if (!(h.mark == investments::kMarkSold && endDay != 0) &&
            !(endDate.isValid() && endDate.year() == r_.valDate.year() && endDate.month() == r_.valDate.month())) {
            endDay = r_.IValDay;
            endWord = r_.IValDateWord;
        }
        if (o_.change) {
            text("Pct", AllocPercentText(h.value - h.base, h.base));
        } else {
            double w1 = 0, w2 = 0;
            text("Pct", investments::AnnualisedReturnText(h.value, h.base, investments::YearsHeld(r_, DayOf(h.acquiredWord), endDay),
                                                          o_.cents, w1, w2));
        }
        text("Yield%", AllocPercentText(h.income, h.value));
        text("Format Type", h.fmt >= 60 ? QString::number(h.fmt) + QStringLiteral("Fmt")
                                        : h.fmt >= 0 && size_t(h.fmt) < fmtNames_.size() ? fmtNames_[size_t(h.fmt)] : QString());
        text("Tax Code", app::TaxCodeName(h.taxCode, taxCodes_));
        if (h.acquiredWord != 0) {
            int term = 0;
            long purchaseDay = 0, saleDay = 0;
            QString purchaseText, saleText;
            app::CapGainHoldingTerm(h.acquiredWord, endWord, term, purchaseDay, saleDay, purchaseText, saleText, h.taxCode);
            text("St/Lt", investments::TermText(term));
        }
        text("COA", QString::number(h.code));
        text("Grp#", QString::number(h.code / 100));
        text("Format Cat", app::InvestmentTypeName(h.fmt));
        text("Asset Class", h.assetClass);
        if (J_ != 2) {
            const Security& s = h.sec;
            text("Security Name", s.name);
            text("Type Code", s.typeCode);
            text("Issuer", app::SecTypeCategoryName(s.typeCode));
            text("Issue", app::SecTypeTypeName(s.typeCode));
            text("Optional", s.typeCode.size() >= 3 ? app::SecTypeAttributeName(s.typeCode) : QString());
            text("Sector", s.sector);
            text("Industry", s.industry);
            text("Capitalization", s.capitalization);
            text("Benchmark", s.style);
            text("Style", securities::StyleBoxName(s.capitalization, s.style));
            text("Market", CountryPart(h, 0));
            text("Region", CountryPart(h, 1));
            text("Sub Region", CountryPart(h, 2));
            text("Country", s.country);
            text("State", s.state);
            if (s.maturity.isValid()) {
                text("Maturity Date", s.maturity.toString(Qt::ISODate));
                text("Maturity Year", QString::number(s.maturity.year()));
                text("Maturity Length", securities::MaturityName(securities::MaturityClass(s.maturity, r_.valDate)));
            }
            text("Bond Rating", s.bondRating);
            text("Grade", securities::GradeName(securities::RatingGrade(Uninformative(s.bondRating) ? QString() : s.bondRating)));
            if (s.coupon > 0) text("Coupon Rate", AllocPercentText(s.coupon, 100));
            if (s.firstPayment.isValid()) text("First Payment", s.firstPayment.toString(Qt::ISODate));
            text("Frequency", s.frequency);
            if (s.yield > 0) text("Yield to Maturity", AllocPercentText(s.yield, 100));
        }
        return shown;
    }

    // A total line: the label in the Category column, the sums, marked as a subtotal or the total.
    void totalLine(const QString& entity, const QString& label, const DataSums& sums, bool grand) {
        const long row = AddRowText(m_.col(QStringLiteral("Category")), label);
        if (m_.entity > 0) SetCellText(m_.entity, row, entity);
        SetCellNumber(m_.col(QStringLiteral("Basis")), row, sums.base / 100.0);
        SetCellNumber(m_.col(QStringLiteral("Market Value")), row, sums.value / 100.0);
        SetCellNumber(m_.col(QStringLiteral("Total%")), row, Share(sums.value, total_));
        SetCellNumber(m_.col(QStringLiteral("Gain")), row, (sums.value - sums.base) / 100.0);
        SetCellNumber(m_.col(QStringLiteral("Div/Int")), row, sums.income / 100.0);
        SetCellText(m_.col(QStringLiteral("Yield%")), row, AllocPercentText(sums.income, sums.value));
        if (grand) {
            MarkTotalRow(row);
        } else {
            MarkSubtotalRow(row);
            ShareBar(o_, m_.col(QStringLiteral("Total%")), row, Share(sums.value, total_));
        }
    }

private:
    const investments::Run& r_;
    const ReportMemory& m_;
    const int J_;
    const Options o_;
    double total_, faceSum_;
    std::vector<QString> fmtNames_, taxCodes_;
};

QString ChartName(const report::ChartIndex& chart, long entry) {
    if (entry <= 0 || size_t(entry) >= chart.lCOAIdxRec.size()) return {};
    int32_t code = 0;
    QString name;
    int16_t fmt = 0;
    ledger::legacy::groups::ReadGroup(chart.lCOAIdxRec[size_t(entry)], code, name, fmt);
    return name.trimmed();
}

// The data outputs in chart order: group and category name lines, each holding's line, symbol runs with their
// combined line, category and group total lines, and the grand total.
void WriteDataOutput(const Step& s, const investments::Run& r, const std::vector<Holding>& picked, double total, double faceSum) {
    const ReportMemory& m = s.m;
    const Options& o = s.o;
    DataOutputWriter w(s, r, total, faceSum);
    const QString entity = r.entityTitle;
    DataSums grand, groupSums, catSums;
    long openGroup = -1, openCategory = -1;
    QString groupName, catName;
    // The pending symbol run: its holdings' sums as one holding.
    Holding run;
    int runCount = 0;
    QString runSymbol, runName;
    auto closeRun = [&] {
        if (o.symbolSubtotals && runCount > 1) {
            QString label = runName.size() < runSymbol.size() ? QStringLiteral("Subtotal for ") + runSymbol : runName;
            if (const qsizetype tag = label.indexOf(QStringLiteral("_#")); tag >= 0) label = label.left(tag);
            while (label.endsWith(u'/')) label.chop(1);
            w.line(run, catName, groupName, true, label.trimmed());
        }
        runCount = 0;
        runSymbol.clear();
    };
    auto closeCategory = [&] {
        closeRun();
        if (openCategory >= 0 && o.categorySubtotals) w.totalLine(entity, QStringLiteral("Total ") + catName, catSums, false);
        groupSums.add(catSums);
        catSums = DataSums();
    };
    auto closeGroup = [&] {
        if (openGroup >= 0 && o.groupTotals) w.totalLine(entity, QStringLiteral("Total ") + groupName, groupSums, false);
        grand.add(groupSums);
        groupSums = DataSums();
    };
    for (size_t i = 0; i < picked.size(); ++i) {
        const Holding& h = picked[i];
        const bool newCategory = h.category != openCategory;
        if (newCategory) {
            if (openCategory >= 0) closeCategory();
            if (h.group != openGroup) {
                if (openGroup >= 0) closeGroup();
                openGroup = h.group;
                groupName = ChartName(s.ctx.chart, h.group);
                if (o.groupNames) {
                    const long row = AddRowText(m.col(QStringLiteral("Group")), groupName);
                    MarkGroupCaptionRow(row);
                }
            }
            openCategory = h.category;
            catName = ChartName(s.ctx.chart, h.category);
            if (o.categoryNames) {
                const long row = AddRowText(m.col(QStringLiteral("Category")), catName);
                MarkGroupCaptionRow(row);
            }
        }
        // Symbol runs: neighbouring holdings of one category with the same symbol.
        const QString symbol = investments::SymbolBeforeComma(h.desc);
        const bool continues = !symbol.isEmpty() && symbol == runSymbol;
        if (!continues) closeRun();
        bool inRunOfSeveral = false;
        if (!symbol.isEmpty()) {
            const bool nextSame = i + 1 < picked.size() && picked[i + 1].category == h.category &&
                                  investments::SymbolBeforeComma(picked[i + 1].desc) == symbol;
            inRunOfSeveral = continues || nextSame;
            if (!continues) {
                run = h;
                run.base = run.value = run.income = run.quantity = run.face = 0;
                runSymbol = symbol;
                runName = h.name;
            } else {
                runName = app::CommonPrefix(runName, h.name);
            }
            run.base += h.base;
            run.value += h.value;
            run.income += h.income;
            run.quantity += h.quantity;
            run.face += h.face;
            ++runCount;
            if (o.sameSymbol && o.symbolSubtotals && !continues && nextSame &&
                !(newCategory && (o.categoryNames || o.categorySubtotals))) {
                AddSpacerRow(m.entity, entity);
                const long caption = AddRowText(m.col(QStringLiteral("Category")), catName);
                MarkGroupCaptionRow(caption);
            }
        }
        const bool write = o.sameSymbol || (o.symbolSubtotals && !inRunOfSeveral);
        catSums.add(w.line(h, catName, groupName, write));
    }
    if (openCategory >= 0) closeCategory();
    if (openGroup >= 0) closeGroup();
    const int J = s.J;
    w.totalLine(entity,
                J == 1 ? QStringLiteral("Total All Securities")
                : J == 2 ? QStringLiteral("Total All Investments")
                : J == 29 ? QStringLiteral("Total Equity")
                          : QStringLiteral("Total Fixed Income"),
                grand, true);
}

bool Listed(int J, int fmt) {
    const bool invest = app::IsSecOrBrokerCashFmt(fmt) || app::IsOtherInvFmt(fmt);
    if (J == 1) return app::IsSecOrBrokerCashFmt(fmt);
    if (IsAllInvestment(J)) return invest;
    if (IsEquityReport(J)) return invest && app::IsEquityFmt(fmt);
    if (IsFixedIncomeReport(J)) return invest && app::IsFixedIncomeFmt(fmt);
    return false;
}


// One step: the holdings of the entity, valued, classified and written.
void BuildAllocationReport(Step& s, investments::Run& r, const QString& entity) {
    ReportMemory& m = s.m;
    const int J = s.J;
    if (UsesReference(J) && !securities::CheckMasterSecuritiesVersion()) {
        r.status = -1;
        return;
    }
    if (!investments::LoadInvestmentAccountCache(r)) {
        r.cancelled = true;
        return;
    }
    // The accounts are joined to the securities by their whole description.
    std::map<QString, Security> bySymbol;
    if (UsesReference(J)) {
        QStringList tickers;
        for (const auto& a : r.cache)
            if (a.present && !a.desc.trimmed().isEmpty()) tickers << a.desc;
        for (const auto& rec : securities::ReadSecuritiesForTickers(tickers)) Merge(bySymbol[rec.ticker], rec);
    }
    const QDate valued = r.valDate;
    const auto& types = s.ctx.chart.ICOAIdxType;
    const auto& recs = s.ctx.chart.lCOAIdxRec;
    const auto& taxes = s.ctx.chart.ICOAIdxTax;
    const long end = std::min<long>(r.assetLiabEnd, long(types.size()) - 1);
    std::vector<Holding> picked;
    double total = 0, faceSum = 0;
    long group = 0, category = 0;
    for (long i = 1; i <= end; ++i) {
        if (types[size_t(i)] == 1) group = category = 0;
        if (types[size_t(i)] == 2) group = category = i;
        if (types[size_t(i)] == 3) category = i;
        if (types[size_t(i)] != 4) continue;
        const long account = recs[size_t(i)];
        const investments::CachedAccount* cached = r.cached(account);
        if (cached == nullptr) continue;
        investments::CachedAccount a = *cached;
        investments::WeightCurrentAccount(a, r.weight);
        if (!Listed(J, a.fmt)) continue;
        if (!investments::PassesAccountSelection(a.name, i)) continue;
        const int32_t sold = DayOf(a.dates[3]), acquired = DayOf(a.dates[2]);
        const int32_t saleDay = sold != 0 ? std::max(sold, acquired) : 0;
        if (saleDay != 0 && saleDay <= r.IValDay) continue;
        if (acquired != 0 && acquired > r.IValDay) continue;
        if (a.code >= 10000 && a.code <= 19999) a.amounts[2] = -a.amounts[2];
        const investments::HoldingValue v = investments::ValueHolding(r, a);
        const investments::HoldingBase b = investments::HoldingBasis(r, a, v.value);
        if (sold != 0 && app::IsZeroAmt(v.value) && app::IsZeroAmt(b.base) && std::fabs(b.quantity) < 0.00005) continue;
        Holding h;
        h.entity = entity;
        h.name = investments::AccountNameForReport(a.name, s.o.qualifier);
        h.desc = a.desc.trimmed();
        h.fmt = a.fmt;
        h.assetClass = app::FmtAssetClass(a.fmt);
        h.value = v.value;
        h.base = b.base;
        h.quantity = b.quantity;
        h.face = IsBond(a.fmt) ? std::round(b.quantity * 1000.0) : 0;
        if (sold != 0) h.sold = app::DateWordToDate(a.dates[3]);
        h.group = group;
        h.category = category != 0 ? category : i;
        h.account = account;
        h.code = a.code;
        h.fullName = a.name;
        h.price = b.price;
        h.income = b.income;
        h.mark = v.mark;
        h.taxCode = size_t(i) < taxes.size() ? taxes[size_t(i)] : 0;
        h.acquiredWord = a.dates[2];
        h.soldWord = a.dates[3];
        h.evalWord = a.dates[1];
        if (UsesReference(J)) {
            if (auto it = bySymbol.find(h.desc); it != bySymbol.end()) h.sec = it->second;
        } else {
            h.sec.sector = h.sec.industry = h.sec.capitalization = h.sec.style = h.sec.country = QStringLiteral("(Other)");
        }
        total += h.value;
        faceSum += h.face;
        picked.push_back(h);
    }
    if (IsDataOutput(J)) {
        WriteDataOutput(s, r, picked, total, faceSum);
        return;
    }
    for (const Holding& h : picked) {
        if (IsStyleBox(J)) {
            AddToStyleBox(s, h, valued);
            continue;
        }
        const long row = AddRowText(m.name, h.name);
        if (m.entity > 0) SetCellText(m.entity, row, h.entity);
        if (J == 31) {
            const auto flow = ProjectCouponPayments(m.buckets, valued, h.face, h.sec.maturity, h.sec.coupon,
                                                    securities::FrequencyCode(h.sec.frequency), h.sec.firstPayment, h.sold);
            for (int bkt = 1; bkt <= kCashFlowBuckets; ++bkt)
                if (flow[size_t(bkt)] > 0) SetCellNumber(m.bucket1 + bkt - 1, row, flow[size_t(bkt)]);
            continue;
        }
        for (size_t c = 0; c < m.classes.size(); ++c) SetCellText(m.first + long(c), row, m.classes[c].text(h));
        SetCellText(m.symAcct, row, h.desc.toUpper());
        if (m.faceValue > 0) {
            // Face Value is a bond's face amount; a fund's share count is no face value and stays out.
            if (IsBond(h.fmt)) {
                SetCellNumber(m.faceValue, row, h.face);
                SetCellNumber(m.facePct, row, Share(h.face, faceSum));
                ShareBar(s.o, m.facePct, row, Share(h.face, faceSum));
            }
        }
        const double basis = investments::RoundedAmount(h.base, s.o.cents), value = investments::RoundedAmount(h.value, s.o.cents);
        SetCellNumber(m.basis, row, basis / 100.0);
        SetCellNumber(m.value, row, value / 100.0);
        SetCellNumber(m.totalPct, row, Share(h.value, total));
        ShareBar(s.o, m.totalPct, row, Share(h.value, total));
        SetCellNumber(m.gain, row, (value - basis) / 100.0);
    }
    // Reports 11 and 13 write each entity's box. The combined 12 and 14 write the box of the sums so far at every
    // step, in place of the one the step before wrote, so that the last step leaves the family's box.
    if (J == 11) WriteEquityStyleBox(s, entity);
    if (J == 13) WriteFixedIncomeStyleBox(s, entity);
    if (J == 12 || J == 14) {
        if (m.boxStart > 0)
            while (GetUsedRowCount() >= m.boxStart) RemoveGridRow(GetUsedRowCount());
        m.boxStart = GetUsedRowCount() + 1;
        const auto sums = m.box;
        if (J == 12) WriteEquityStyleBox(s, QString());
        else WriteFixedIncomeStyleBox(s, QString());
        m.box = sums;
    }
    // The index rows: every entity of the sector, industry and style reports, the first only of the combined ones.
    if (In(J, {4, 5, 6}) || (In(J, {8, 9, 10}) && s.firstEntity)) WriteIndexRows(s, entity);
}

// The after-show step. Percentages and index weights are never added into a total: the grid totals only the amount
// columns, and this step writes each total row's share of the whole it belongs to (a member's own total in a
// family run of a per-entity report, whose lines are shares of that member; else the grand total) and, in the index
// columns, the weight of the classes the total stands for (each class once, however many members list it). The
// percent columns of the combined reports become shares of the family's grand total; percentage bars follow the
// shares; the grand total's label moves out of a hidden column.
//
// The shares stay numbers shown through the column's percent format (the user's decimal places for percentages),
// not the five-decimal "###,###.00000%" texts of the old combined step: a text would ignore that choice, would not
// sort by value, and a bar drawn from it would read the text's number as a fraction.
void AllocReportsAfterShow() {
    const ReportMemory& m = Memory();
    if (IsStyleBox(m.J) || m.value == 0) return;
    const long last = GetLastGridRow();
    if (last < 2) return;
    auto& g = Grid();
    const bool combined = IsCombined(m.J);
    const bool perMember = !combined && m.entity > 0;
    const auto group = [&](long row) { return g.row(int(row)).subtotalGroup; };
    const auto isTotal = [&](long row) { return g.isSubtotal(int(row)); };
    // The row whose value a row's share is of.
    const auto wholeOf = [&](long row) {
        for (long s = row; s <= last; ++s)
            if (isTotal(s) && (group(s) == -1 || (perMember && group(s) == m.entity))) return s;
        return last;
    };
    const auto shareOf = [&](long row, long amountCol) {
        return Share(GetCellValue(row, amountCol) * 100, GetCellValue(wholeOf(row), amountCol) * 100);
    };
    const auto filled = [&](long row, long col) { return col > 0 && !GetCellText(row, col).trimmed().isEmpty(); };
    for (long row = 1; row <= last; ++row) {
        const bool total = isTotal(row);
        const bool grand = total && group(row) == -1;
        if (combined && !total) {
            if (filled(row, m.value)) SetCellNumber(m.totalPct, row, Share(GetCellValue(row, m.value) * 100, GetCellValue(last, m.value) * 100));
            if (filled(row, m.faceValue) && filled(row, m.facePct))
                SetCellNumber(m.facePct, row, Share(GetCellValue(row, m.faceValue) * 100, GetCellValue(last, m.faceValue) * 100));
        }
        if (total) {
            SetCellText(m.totalPct, row, QString());
            if (filled(row, m.value)) SetCellNumber(m.totalPct, row, shareOf(row, m.value));
            if (m.facePct > 0) {
                SetCellText(m.facePct, row, QString());
                if (filled(row, m.faceValue) && std::fabs(GetCellValue(row, m.faceValue)) >= 0.005)
                    SetCellNumber(m.facePct, row, shareOf(row, m.faceValue));
            }
            // Index weights: the index rows of the total's group, each class counted once.
            if (m.firstIndex > 0) {
                std::map<QString, std::vector<double>> classes;
                for (long k = g.outlineGroupStart(int(row)); k < row; ++k) {
                    if (isTotal(k) || GetCellText(k, m.symAcct).trimmed() != QLatin1String("Indexes")) continue;
                    QString key;
                    for (size_t c = 0; c < m.classes.size(); ++c) key += GetCellText(k, m.first + long(c)) + QLatin1Char('\t');
                    auto& weights = classes[key];
                    weights.assign(size_t(m.indexCount), 0.0);
                    for (int i = 0; i < m.indexCount; ++i) weights[size_t(i)] = GetCellValue(k, m.firstIndex + i);
                }
                for (int i = 0; i < m.indexCount; ++i) {
                    double weight = 0;
                    for (const auto& [key, weights] : classes) weight += weights[size_t(i)];
                    SetCellText(m.firstIndex + i, row, QString());
                    if (weight > 0) SetCellNumber(m.firstIndex + i, row, weight);
                }
            }
        }
        // Bars: every line of a combined report, every total row but the grand total (a bar of the whole says
        // nothing); an index weight of 0 leaves its cell empty.
        if (grand || !(combined || total)) continue;
        if (filled(row, m.totalPct)) ShareBar(m.o, m.totalPct, row, GetCellValue(row, m.totalPct));
        if (filled(row, m.facePct)) ShareBar(m.o, m.facePct, row, GetCellValue(row, m.facePct));
        if (total)
            for (int i = 0; i < m.indexCount; ++i)
                if (filled(row, m.firstIndex + i)) ShareBar(m.o, m.firstIndex + i, row, GetCellValue(row, m.firstIndex + i));
    }
    // The grid writes "Grand Total" into its first column, which a combined report keeps hidden (it holds the
    // entity): the label goes to the first column a user sees.
    if (isTotal(last) && group(last) == -1 && g.column(1).hidden) {
        const QString label = GetCellText(last, 1);
        for (long c = 2; c < g.cols(); ++c) {
            if (g.column(int(c)).hidden) continue;
            if (GetCellText(last, c).trimmed().isEmpty()) {
                SetCellText(c, last, label);
                SetCellText(1, last, QString());
            }
            break;
        }
    }
}

void BuildStep(Step& s, investments::Run& r, const QString& ownershipText) {
    // The valuation date and percent base as the investment reports set them, then this group's switches.
    r.JTITLE = 4;
    investments::SetInvestmentRunPeriod(r);
    r.JTITLE = s.J;
    r.o = investments::InvestmentOptions();
    r.o.bCents = s.o.cents;
    r.o.bPercentChange = s.o.change;
    r.o.bAlwaysBalance = s.o.alwaysBalance;
    r.o.bShowQualifier = s.o.qualifier;
    r.o.percentFrom = s.o.percentFrom;
    const int period = std::clamp(s.ctx.period, 1, 12);
    r.IPctFromDays = s.o.percentFrom == 4 ? GLOBAL.IMonthDaysCum[size_t(std::max(3 * ((period + 2) / 3) - 3, 0))]
                     : s.o.percentFrom == 3 ? GLOBAL.IMonthDaysCum[size_t(period - 1)]
                                            : 0;
    app::PleaseWaitOn();
    ledger::legacy::groups::ResetGroupCache();
    chart::account_index::LoadAccountIndex();
    chart::chart_index::LoadCOAIndex();
    app::PleaseWaitOff();
    QStringList parts;
    for (const QString& line : r.titleLines) parts << line;
    QStringList layouts, footers;
    // The data outputs carry the mark column's key as their footnote (title line 33).
    for (int n = 0; n <= 31; ++n) {
        layouts << QStringLiteral("  4  1  2  3  4");
        footers << (IsDataOutput(n) ? QStringLiteral("  1 33") : QStringLiteral("  0"));
    }
    BuildReportHeading(r.reportName, parts, layouts);
    BuildReportFooter(1, parts, footers);
    long end = 0;
    int16_t done = 0;
    ledger::legacy::group_index::FindAssetLiabEnd(end, done);
    r.assetLiabEnd = end;
    s.firstEntity = IsGridEmpty();
    if (s.firstEntity) {
        if (IsStyleBox(s.J)) SetUpStyleBoxColumns(s);
        else if (s.J == 31) SetUpCashFlowColumns(s);
        else if (IsDataOutput(s.J)) SetUpDataOutputColumns(s);
        else SetUpLineColumns(s, r.valDate);
    }
    r.weight = PercentTextToFactor(ownershipText);
    BuildAllocationReport(s, r, r.entityTitle);
}

}  // namespace

QString StrandelReportName(int JTITLE) {
    if (JTITLE >= 1 && JTITLE <= 31) return QString::fromLatin1(kNames[JTITLE]);
    return platform::StrNum(JTITLE);
}

bool IsBuiltAllocationReport(int JTITLE) { return std::find(kBuilt.begin(), kBuilt.end(), JTITLE) != kBuilt.end(); }
std::vector<int> BuiltAllocationReports() { return kBuilt; }

void RunStrandelReport(report::RunContext& ctx) {
    ctx.status = 0;
    GLOBAL.IProgramNo = 4;
    const int JTITLE = ctx.JTITLE;
    if (JTITLE < 1 || JTITLE > 31) {
        app::PlainBox(QStringLiteral("Invalid JTITLE") + platform::StrNum(JTITLE) + QStringLiteral(" in MMAlloc(140)"));
        return;
    }
    if (!IsBuiltAllocationReport(JTITLE)) {
        app::PlainBox(QStringLiteral("Report") + platform::StrNum(JTITLE) + QStringLiteral(" (") + StrandelReportName(JTITLE) +
                      QStringLiteral(") is not available yet."));
        ctx.status = -1;
        return;
    }
    ReportMemory& m = Memory();
    // The first step of a report run (the grid is empty) starts the report memory afresh: a combined style box sums
    // every member of one family run from zero, and no column role of an earlier run is left.
    if (IsGridEmpty()) m = ReportMemory();
    Step s{ctx, m, JTITLE, DecodeOptions(ctx)};
    m.J = s.J;
    m.o = s.o;
    app::SetPeriodNames(GLOBAL.sMonthNames);
    app::SetCumPeriodDays();
    investments::Run r;
    r.entityTitle = app::RunEntityTitle();
    output::LoadReportSetupFlags();
    r.titleLines.fill(QString());
    r.titleLines[0] = QStringLiteral(" ");
    r.titleLines[1] = output::HeadingDateTimeText(79);
    r.titleLines[2] = output::HeadingEntityFamilyText(39);
    r.titleLines[19] = app::FiscalYearCaption(GLOBAL.sCalendar);
    r.titleLines[33] = QStringLiteral("Market Value: B=Balance, P=Price x Qty, S=Sold.");
    r.reportName = ctx.args.custom && !ctx.args.title.isEmpty() ? ctx.args.title : StrandelReportName(JTITLE);
    r.titleLines[3] = r.reportName;
    const int keptPeriod = GLOBAL.IPeriod;
    app::ShowReportProgress(r.entityTitle, r.reportName);
    platform::StepRunner run = platform::StepRunner::withContext(QStringLiteral("Creating ") + r.reportName);
    run.step([&] { BuildStep(s, r, ctx.args.ownershipText); });
    if (run.aborted()) r.status = -1;
    SetAccountColumn(m.name);
    SetPayeeColumn(0);
    app::CloseProgress();
    app::PleaseWaitOff();
    GLOBAL.IPeriod = keptPeriod;
    ctx.status = r.cancelled ? -1 : r.status;
}

void RegisterAllocationEngine() {
    report::RegisterEngine(11, RunStrandelReport);
    report::RegisterReportNames(11, [](int n) { return StrandelReportName(n); });
    report::run::Services().allocReportsAfterShow = AllocReportsAfterShow;
}

}  // namespace allocation
