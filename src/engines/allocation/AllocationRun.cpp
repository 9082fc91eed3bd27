// The asset-allocation engine: catalogue and options, the holdings of one entity valued and classified, the column
// layouts, the holding lines, the style boxes, the projected cash flow and the after-show step of the combined
// reports.
#include "engines/allocation/Allocation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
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

// The data outputs (1, 2, 29, 30), with their group and category lines, are not built yet.
const std::vector<int> kBuilt = {3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 31};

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
    int percentFrom = 1, cashFlowMode = 1, decimals = 0;
};

Options DecodeOptions() {
    auto on = [](const char* key) { return output::IsReportOptionOn(11, key); };
    Options o;
    o.symbolSubtotals = on("SymbolSubtotals");
    o.sameSymbol = on("AccountsSameSymbol");
    o.indexes = on("Indexes");
    o.bars = on("PercentageBars");
    o.cents = on("Cents");
    o.change = on("PercentChange");
    o.alwaysBalance = on("AlwaysBalance");
    o.qualifier = on("AccountQualifier");
    o.percentFrom = std::clamp(output::ReportOptionChoice(11, "PercentFrom"), 1, 5);
    o.cashFlowMode = std::clamp(output::ReportOptionChoice(11, "CashFlowPeriods"), 1, 4);
    const int d = GLOBAL.ICommon[120];
    o.decimals = d < 0 || d > 9 ? 1 : d;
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

// What lives from the column set-up on the first step to the end of the run.
struct Memory {
    int J = 0;
    Options o;
    long entity = 0, first = 0;  // the entity column and the first classification column
    std::vector<ClassColumn> classes;
    long symAcct = 0, name = 0, faceValue = 0, facePct = 0, basis = 0, value = 0, totalPct = 0, firstIndex = 0, gain = 0;
    int indexCount = 0;
    long bucket1 = 0;
    CashFlowBuckets buckets{};
    // Style boxes: [style or maturity 1..4][capitalization 1..4 or issuer 1..7], cents.
    std::array<std::array<double, 8>, 5> box{};
    QString boxFamily;
    long boxName = 0;
    bool firstEntity = false;  // the grid was empty when this step began
    long boxStart = 0;         // the first row of the combined box written so far
};
Memory& M() {
    static Memory memory;
    return memory;
}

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

void SetUpLineColumns(Memory& m, const QDate& valued) {
    long entityCol = 0, off = 0;
    GetEntityColumn(entityCol, off);
    const int J = m.J;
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
    const QStringList indexNames = (In(J, {4, 5, 6, 8, 9, 10}) && m.o.indexes) ? ShownIndexNames() : QStringList();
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
        PercentColumn(m.facePct, m.o.decimals);
        SetTotalColumn(m.facePct);
    }
    SetColumnHeader(m.basis, PercentFromBasisHeading(m.o.percentFrom));
    FormatAmountColumn(m.basis, true, m.o.cents, true);
    SetColumnHeader(m.value, QStringLiteral("Market Value"));
    FormatAmountColumn(m.value, true, m.o.cents, true);
    SetColumnHeader(m.totalPct, QStringLiteral("Total%"));
    PercentColumn(m.totalPct, m.o.decimals);
    SetTotalColumn(m.totalPct);
    for (int i = 0; i < m.indexCount; ++i) {
        SetColumnHeader(m.firstIndex + i, indexNames[i]);
        PercentColumn(m.firstIndex + i, m.o.decimals);
    }
    if (m.firstIndex > 0) SetTotalColumn(m.firstIndex);
    SetColumnHeader(m.gain, m.o.percentFrom >= 2 && m.o.percentFrom <= 4 ? QStringLiteral("Change") : QStringLiteral("Gain/Loss"));
    FormatAmountColumn(m.gain, true, m.o.cents, true);
    FinishColumnSetup(m.entity);
}

void SetUpCashFlowColumns(Memory& m) {
    long entityCol = 0, off = 0;
    GetEntityColumn(entityCol, off);
    m.entity = entityCol;
    m.name = off + 1;
    m.bucket1 = off + 2;
    m.buckets = CashFlowBucketTitles(m.o.cashFlowMode);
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
        FormatAmountColumn(col, true, m.o.cents, true);
        SetColumnHeader(col, m.buckets[b].title);
        if (m.buckets[b].title.isEmpty()) HideColumn(col);
    }
    FinishColumnSetup(m.entity);
}

void SetUpStyleBoxColumns(Memory& m) {
    long entityCol = 0, off = 0;
    GetEntityColumn(entityCol, off);
    const bool combined = m.J == 12 || m.J == 14;
    m.entity = combined ? 0 : entityCol;
    m.boxName = off + 1;
    SetColumnCount(m.boxName + 8);
    SetFixedRowAndColumn();
    if (combined && entityCol > 0) HideColumn(entityCol);
    if (m.entity > 0) {
        SetColumnHeader(entityCol, QStringLiteral("Entity"));
        SetColumnWidth(entityCol, 12);
    }
    const bool equity = m.J <= 12;
    SetColumnHeader(m.boxName, equity ? QStringLiteral("Capitalization") : QStringLiteral("Issuer"));
    SetColumnLeft(m.boxName);
    const QStringList axis = equity ? securities::StyleNames()
                                    : QStringList{securities::MaturityName(QStringLiteral("S")), securities::MaturityName(QStringLiteral("I")),
                                                  securities::MaturityName(QStringLiteral("L"))};
    for (int i = 1; i <= 4; ++i) {
        const QString name = i <= 3 ? axis[i - 1] : QStringLiteral("Total");
        FormatAmountColumn(m.boxName + 2 * i - 1, true, m.o.cents, false);
        SetColumnHeader(m.boxName + 2 * i - 1, name + QStringLiteral(" Amt"));
        PercentColumn(m.boxName + 2 * i, m.o.decimals);
        SetColumnHeader(m.boxName + 2 * i, name + QStringLiteral(" %"));
    }
    FinishColumnSetup(m.entity);
}

double Share(double part, double whole) { return std::fabs(whole) < 0.5 ? 0 : part / whole; }

// Writes one row of a style box: amounts per axis 1..3 and their sum, each with its share of the grand total.
void WriteBoxRow(const Memory& m, const QString& entity, const QString& name, const std::array<double, 4>& cents, double total,
                 bool subtotal) {
    const long row = AddRowText(m.boxName, name);
    if (m.entity > 0) SetCellText(m.entity, row, entity);
    double sum = 0;
    for (int i = 1; i <= 3; ++i) {
        SetCellNumber(m.boxName + 2 * i - 1, row, cents[size_t(i)] / 100.0);
        SetCellNumber(m.boxName + 2 * i, row, Share(cents[size_t(i)], total));
        sum += cents[size_t(i)];
    }
    SetCellNumber(m.boxName + 7, row, sum / 100.0);
    SetCellNumber(m.boxName + 8, row, Share(sum, total));
    if (subtotal) MarkSubtotalRow(row);
}

void WriteIndexBoxRow(const Memory& m, const QString& entity, const QString& name, const std::array<double, 4>& weights,
                      bool always) {
    const long row = AddRowText(m.boxName, name + QStringLiteral("     "));
    if (m.entity > 0) SetCellText(m.entity, row, entity);
    double sum = 0;
    for (int i = 1; i <= 3; ++i) {
        if (always || weights[size_t(i)] > 0) SetCellNumber(m.boxName + 2 * i, row, weights[size_t(i)] / 100.0);
        sum += weights[size_t(i)];
    }
    SetCellNumber(m.boxName + 8, row, sum / 100.0);
}

void WriteEquityStyleBox(Memory& m, const QString& entity) {
    double total = 0;
    for (int s = 1; s <= 4; ++s)
        for (int c = 1; c <= 4; ++c) total += m.box[size_t(s)][size_t(c)];
    const securities::StyleWeights w = m.o.indexes ? securities::LoadIndexStyleWeights() : securities::StyleWeights{};
    std::vector<std::array<double, 4>> indexSums(size_t(w.names.size()));
    const QString caps[3] = {QStringLiteral("L"), QStringLiteral("M"), QStringLiteral("S")};
    std::array<double, 4> totals{};
    for (int c = 1; c <= 3; ++c) {
        std::array<double, 4> row{};
        for (int s = 1; s <= 3; ++s) {
            row[size_t(s)] = m.box[size_t(s)][size_t(c)];
            totals[size_t(s)] += row[size_t(s)];
        }
        WriteBoxRow(m, entity, securities::CapitalizationName(caps[c - 1]), row, total, false);
        for (int i = 0; i < w.names.size(); ++i) {
            std::array<double, 4> weights{};
            for (int s = 1; s <= 3; ++s) {
                weights[size_t(s)] = w.weights[size_t(i)][size_t(c)][size_t(s)];
                indexSums[size_t(i)][size_t(s)] += weights[size_t(s)];
            }
            WriteIndexBoxRow(m, entity, w.names[i], weights, false);
        }
    }
    WriteBoxRow(m, entity, QStringLiteral("Total"), totals, total, true);
    for (int i = 0; i < w.names.size(); ++i) WriteIndexBoxRow(m, entity, w.names[i], indexSums[size_t(i)], true);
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

void WriteFixedIncomeStyleBox(Memory& m, const QString& entity) {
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
        WriteBoxRow(m, entity, app::SecTypeCategoryName(letters.mid(c - 1, 1)), row, total, false);
    }
    WriteBoxRow(m, entity, QStringLiteral("Total"), totals, total, true);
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

void AddToStyleBox(Memory& m, const Holding& h, const QDate& valued) {
    if (m.J <= 12) {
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
void WriteIndexRows(const Memory& m, const QString& entity) {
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
            if (weights[i] > 0) SetCellNumber(m.firstIndex + long(i), r, weights[i] / 100.0);
    };
    auto pick = [&](const std::vector<double>& all) {
        std::vector<double> out;
        for (int i : shown) out.push_back(size_t(i) < all.size() ? all[size_t(i)] : 0);
        return out;
    };
    if (m.J == 4 || m.J == 8) {
        for (const auto& s : securities::SectorList()) row({s.name}, pick(s.weights));
    } else if (m.J == 5 || m.J == 9) {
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

bool Listed(int J, int fmt) {
    const bool invest = app::IsSecOrBrokerCashFmt(fmt) || app::IsOtherInvFmt(fmt);
    if (J == 1) return app::IsSecOrBrokerCashFmt(fmt);
    if (IsAllInvestment(J)) return invest;
    if (IsEquityReport(J)) return invest && app::IsEquityFmt(fmt);
    if (IsFixedIncomeReport(J)) return invest && app::IsFixedIncomeFmt(fmt);
    return false;
}

int32_t DayOf(int16_t word) { return word != 0 ? app::DayNumberOfDateWord(word) : 0; }

// One step: the holdings of the entity, valued, classified and written.
void BuildAllocationReport(investments::Run& r, Memory& m, const QString& entity) {
    const int J = m.J;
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
    const auto& types = GLOBAL.ICOAIdxType;
    const auto& recs = GLOBAL.lCOAIdxRec;
    const long end = std::min<long>(r.assetLiabEnd, long(types.size()) - 1);
    std::vector<Holding> picked;
    double total = 0, faceSum = 0;
    for (long i = 1; i <= end; ++i) {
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
        h.name = investments::AccountNameForReport(a.name, m.o.qualifier);
        h.desc = a.desc.trimmed();
        h.fmt = a.fmt;
        h.assetClass = app::FmtAssetClass(a.fmt);
        h.value = v.value;
        h.base = b.base;
        h.quantity = b.quantity;
        h.face = IsBond(a.fmt) ? std::round(b.quantity * 1000.0) : 0;
        if (sold != 0) h.sold = app::DateWordToDate(a.dates[3]);
        if (UsesReference(J)) {
            if (auto it = bySymbol.find(h.desc); it != bySymbol.end()) h.sec = it->second;
        } else {
            h.sec.sector = h.sec.industry = h.sec.capitalization = h.sec.style = h.sec.country = QStringLiteral("(Other)");
        }
        total += h.value;
        faceSum += h.face;
        picked.push_back(h);
    }
    for (const Holding& h : picked) {
        if (IsStyleBox(J)) {
            AddToStyleBox(m, h, valued);
            continue;
        }
        const long row = AddRowText(m.name, h.name);
        if (m.entity > 0) SetCellText(m.entity, row, h.entity);
        if (J == 31) {
            const auto flow = ProjectCouponPayments(m.buckets, h.face, h.sec.maturity, h.sec.coupon,
                                                    securities::FrequencyCode(h.sec.frequency), h.sec.firstPayment, h.sold);
            for (int bkt = 1; bkt <= kCashFlowBuckets; ++bkt)
                if (flow[size_t(bkt)] > 0) SetCellNumber(m.bucket1 + bkt - 1, row, flow[size_t(bkt)]);
            continue;
        }
        for (size_t c = 0; c < m.classes.size(); ++c) SetCellText(m.first + long(c), row, m.classes[c].text(h));
        SetCellText(m.symAcct, row, h.desc.toUpper());
        if (m.faceValue > 0) {
            SetCellNumber(m.faceValue, row, IsBond(h.fmt) ? h.face : h.quantity);
            if (IsBond(h.fmt)) SetCellNumber(m.facePct, row, Share(h.face, faceSum));
        }
        const double basis = investments::RoundedAmount(h.base, m.o.cents), value = investments::RoundedAmount(h.value, m.o.cents);
        SetCellNumber(m.basis, row, basis / 100.0);
        SetCellNumber(m.value, row, value / 100.0);
        SetCellNumber(m.totalPct, row, Share(h.value, total));
        SetCellNumber(m.gain, row, (value - basis) / 100.0);
    }
    // Reports 11 and 13 write each entity's box. The combined 12 and 14 write the box of the sums so far at every
    // step, in place of the one the step before wrote, so that the last step leaves the family's box.
    if (J == 11) WriteEquityStyleBox(m, entity);
    if (J == 13) WriteFixedIncomeStyleBox(m, entity);
    if (J == 12 || J == 14) {
        if (m.boxStart > 0)
            while (GetUsedRowCount() >= m.boxStart) RemoveGridRow(GetUsedRowCount());
        m.boxStart = GetUsedRowCount() + 1;
        const auto sums = m.box;
        if (J == 12) WriteEquityStyleBox(m, QString());
        else WriteFixedIncomeStyleBox(m, QString());
        m.box = sums;
    }
    // The index rows: every entity of the sector, industry and style reports, the first only of the combined ones.
    if (In(J, {4, 5, 6}) || (In(J, {8, 9, 10}) && m.firstEntity)) WriteIndexRows(m, entity);
}

// The after-show step: the percent columns of the combined reports become shares of the family's grand total.
void AllocReportsAfterShow() {
    Memory& m = M();
    if (!IsCombined(m.J) || IsStyleBox(m.J) || m.value == 0) return;
    const long last = GetLastGridRow();
    if (last < 2) return;
    const double totalValue = GetCellValue(last, m.value);
    const double totalFace = m.faceValue > 0 ? GetCellValue(last, m.faceValue) : 0;
    for (long row = 1; row <= last; ++row) {
        if (!GetCellText(row, m.value).trimmed().isEmpty())
            SetCellNumber(m.totalPct, row, Share(GetCellValue(row, m.value) * 100, totalValue * 100));
        if (m.facePct > 0 && !GetCellText(row, m.facePct).trimmed().isEmpty())
            SetCellNumber(m.facePct, row, Share(GetCellValue(row, m.faceValue) * 100, totalFace * 100));
    }
}

void BuildStep(investments::Run& r, Memory& m, const QString& ownershipText) {
    // The valuation date and percent base as the investment reports set them, then this group's switches.
    r.JTITLE = 4;
    investments::SetInvestmentRunPeriod(r);
    r.JTITLE = m.J;
    r.o = investments::InvestmentOptions();
    r.o.bCents = m.o.cents;
    r.o.bPercentChange = m.o.change;
    r.o.bAlwaysBalance = m.o.alwaysBalance;
    r.o.bShowQualifier = m.o.qualifier;
    r.o.percentFrom = m.o.percentFrom;
    const int period = std::clamp(GLOBAL.IPeriod, 1, 12);
    r.IPctFromDays = m.o.percentFrom == 4 ? GLOBAL.IMonthDaysCum[size_t(std::max(3 * ((period + 2) / 3) - 3, 0))]
                     : m.o.percentFrom == 3 ? GLOBAL.IMonthDaysCum[size_t(period - 1)]
                                            : 0;
    app::PleaseWaitOn();
    ledger::legacy::groups::ResetGroupCache();
    chart::account_index::LoadAccountIndex();
    chart::chart_index::LoadCOAIndex();
    app::PleaseWaitOff();
    QStringList parts;
    for (const QString& line : r.titleLines) parts << line;
    QStringList layouts, footers;
    for (int n = 0; n <= 31; ++n) {
        layouts << QStringLiteral("  4  1  2  3  4");
        footers << QStringLiteral("  0");
    }
    BuildReportHeading(r.reportName, parts, layouts);
    BuildReportFooter(1, parts, footers);
    long end = 0;
    int16_t done = 0;
    ledger::legacy::group_index::FindAssetLiabEnd(end, done);
    r.assetLiabEnd = end;
    m.firstEntity = IsGridEmpty();
    if (m.firstEntity) {
        if (IsStyleBox(m.J)) SetUpStyleBoxColumns(m);
        else if (m.J == 31) SetUpCashFlowColumns(m);
        else SetUpLineColumns(m, r.valDate);
    }
    r.weight = PercentTextToFactor(ownershipText);
    BuildAllocationReport(r, m, r.entityTitle);
}

}  // namespace

QString StrandelReportName(int JTITLE) {
    if (JTITLE >= 1 && JTITLE <= 31) return QString::fromLatin1(kNames[JTITLE]);
    return platform::StrNum(JTITLE);
}

bool IsBuiltAllocationReport(int JTITLE) { return std::find(kBuilt.begin(), kBuilt.end(), JTITLE) != kBuilt.end(); }
std::vector<int> BuiltAllocationReports() { return kBuilt; }

void RunStrandelReport(int JTITLE, int& status, const QString& reportName, const QString& ownershipText) {
    status = 0;
    GLOBAL.IProgramNo = 4;
    GLOBAL.JTITLE = JTITLE;
    if (JTITLE < 1 || JTITLE > 31) {
        app::PlainBox(QStringLiteral("Invalid JTITLE") + platform::StrNum(JTITLE) + QStringLiteral(" in MMAlloc(140)"));
        return;
    }
    if (!IsBuiltAllocationReport(JTITLE)) {
        app::PlainBox(QStringLiteral("Report") + platform::StrNum(JTITLE) + QStringLiteral(" (") + StrandelReportName(JTITLE) +
                      QStringLiteral(") is not available yet."));
        status = -1;
        return;
    }
    Memory& m = M();
    if (IsGridEmpty()) {
        // A combined style box sums every entity of one family run; each run starts from zero.
        m = Memory();
        m.boxFamily = app::GetRunFamilyName();
    }
    m.J = JTITLE;
    m.o = DecodeOptions();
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
    r.reportName = reportName.isEmpty() ? StrandelReportName(JTITLE) : reportName;
    r.titleLines[3] = r.reportName;
    const int keptPeriod = GLOBAL.IPeriod;
    app::ShowReportProgress(r.entityTitle, r.reportName);
    platform::StepRunner run = platform::StepRunner::withContext(QStringLiteral("Creating ") + r.reportName);
    run.step([&] { BuildStep(r, m, ownershipText); });
    if (run.aborted()) r.status = -1;
    SetAccountColumn(m.name);
    SetPayeeColumn(0);
    app::CloseProgress();
    app::PleaseWaitOff();
    GLOBAL.IPeriod = keptPeriod;
    status = r.cancelled ? -1 : r.status;
}

void RegisterAllocationEngine() {
    report::RegisterEngine(11, [](int& jtitle, int& status, report::EngineArgs& args) {
        RunStrandelReport(jtitle, status, args.custom ? args.title : QString(), args.ownershipText);
    });
    report::RegisterReportNames(11, [](int n) { return StrandelReportName(n); });
    report::run::Services().allocReportsAfterShow = AllocReportsAfterShow;
}

}  // namespace allocation
