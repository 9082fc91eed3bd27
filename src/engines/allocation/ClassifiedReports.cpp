// The classified reports (asset class, sector, industry, style, issuer, maturity, rating, country and region, alone
// and combined for a family): their classification columns first, the holding's symbol, name, amounts and shares,
// sorted and broken for subtotals by the grid; the benchmark index rows; and the projected cash flow of bonds
// (report 31), a line per bond with its payments in date buckets.
#include "app/FormatTypes.h"
#include "app/SecurityTypes.h"
#include "engines/allocation/AllocationRun.h"
#include "engines/investments/InvestmentRun.h"
#include "engines/investments/Valuation.h"
#include "report/ReportGridInterface.h"
#include "securities/ReferenceFiles.h"

namespace allocation {

using namespace report;
using securities::kUndefined;

namespace {

QString Issuer(const Holding& h) {
    const QString t = app::SecTypeCategoryName(h.sec.typeCode);
    return t.trimmed().isEmpty() ? kUndefined : t;
}
QString MaturityLength(const Holding& h, const QDate& valued) {
    return h.sec.maturity.isValid() ? securities::MaturityName(securities::MaturityClass(h.sec.maturity, valued)) : kUndefined;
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

QStringList ShownIndexNames() {
    QStringList names;
    for (const auto& ix : securities::IndexList())
        if (ix.shown && names.size() < 10) names << ix.name;
    return names;
}

}  // namespace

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

void WriteHoldingLines(Step& s, const QDate& valued, const Holdings& held) {
    const ReportMemory& m = s.m;
    const int J = s.J;
    for (const Holding& h : held.picked) {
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
                SetCellNumber(m.facePct, row, Share(h.face, held.faceSum));
                ShareBar(s.o, m.facePct, row, Share(h.face, held.faceSum));
            }
        }
        const double basis = investments::RoundedAmount(h.base, s.o.cents), value = investments::RoundedAmount(h.value, s.o.cents);
        SetCellNumber(m.basis, row, basis / 100.0);
        SetCellNumber(m.value, row, value / 100.0);
        SetCellNumber(m.totalPct, row, Share(h.value, held.total));
        ShareBar(s.o, m.totalPct, row, Share(h.value, held.total));
        SetCellNumber(m.gain, row, (value - basis) / 100.0);
    }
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

}  // namespace allocation
