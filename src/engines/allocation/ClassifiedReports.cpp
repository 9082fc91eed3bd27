// The classified reports (asset class, sector, industry, style, issuer, maturity, rating, country and region, alone
// and combined for a family): their classification columns first, the holding's symbol, name, amounts and shares,
// sorted and broken for subtotals by the grid; the benchmark index rows; and the projected cash flow of bonds
// (report 31), a line per bond with its payments in date buckets.
#include <QFileInfo>

#include <cmath>

#include "app/FormatTypes.h"
#include "app/RunNotices.h"
#include "app/RunScope.h"
#include "app/SecurityTypes.h"
#include "engines/allocation/AllocationRun.h"
#include "engines/investments/InvestmentRun.h"
#include "engines/investments/Valuation.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"
#include "report/RunNotices.h"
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

// The classification columns of each classified report, left of the holding's columns: sorted on and broken for
// subtotals unless said otherwise.
std::vector<ClassColumn> ClassColumnsOf(int J, const QDate& valued) {
    switch (J) {
    case 3: case 7: return {{.heading = QStringLiteral("Asset Class"), .text = [](const Holding& h) { return h.assetClass; }}};
    case 4: case 8: return {{.heading = QStringLiteral("Sector"), .text = [](const Holding& h) { return h.sec.sector; }}};
    case 5: case 9:
        return {{.heading = QStringLiteral("Sector"), .text = [](const Holding& h) { return h.sec.sector; }},
                {.heading = QStringLiteral("Industry"), .text = [](const Holding& h) { return h.sec.industry; }}};
    case 6: case 10:
        return {{.heading = QStringLiteral("Style"),
                 .text = [](const Holding& h) { return securities::StyleBoxName(h.sec.capitalization, h.sec.style); }}};
    case 15: case 18: return {{.heading = QStringLiteral("Issuer"), .text = Issuer}};
    case 16: case 19:
        // By maturity: broken by length and year, sorted by the date within them. The date is written year first
        // (2012-06-15): the column sorts by its text, and only that form sorts as the dates do.
        return {{.heading = QStringLiteral("Maturity Length"), .sort = false,
                 .text = [valued](const Holding& h) { return MaturityLength(h, valued); }},
                {.heading = QStringLiteral("Maturity Year"), .sort = false,
                 .text = [](const Holding& h) { return h.sec.maturity.isValid() ? QString::number(h.sec.maturity.year()) : QString(); }},
                {.heading = QStringLiteral("Maturity Date"), .brk = false,
                 .text = [](const Holding& h) { return h.sec.maturity.isValid() ? h.sec.maturity.toString(Qt::ISODate) : QString(); }}};
    case 17: case 20:
        return {{.heading = QStringLiteral("Grade"),
                 .text = [](const Holding& h) {
                     return securities::GradeName(securities::RatingGrade(Uninformative(h.sec.bondRating) ? QString() : h.sec.bondRating));
                 }},
                {.heading = QStringLiteral("Bond Rating"), .text = [](const Holding& h) { return h.sec.bondRating; }}};
    case 21: case 22: case 23: case 24: case 25: case 26: case 27: case 28: {
        // By region: the sub region and country hidden, and no subtotals of them.
        const bool regions = J >= 25;
        return {{.heading = QStringLiteral("Market"), .text = [](const Holding& h) { return CountryPart(h, 0); }},
                {.heading = QStringLiteral("Region"), .text = [](const Holding& h) { return CountryPart(h, 1); }},
                {.heading = QStringLiteral("Sub Region"), .brk = !regions, .hidden = regions,
                 .text = [](const Holding& h) { return CountryPart(h, 2); }},
                {.heading = QStringLiteral("Country"), .brk = !regions, .hidden = regions,
                 .text = [](const Holding& h) { return h.sec.country; }}};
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

// The columns of a classified report after its classification columns (ClassColumnsOf), left to right: the role
// each fills in the report memory, its caption and format. A new column is a row here, a role in ReportMemory and
// its value written in WriteHoldingLines.
//
// Total%, Face Value% and the index weights are no totals columns: a sum of shares or weights means nothing (two
// members at 100 % each are not 200 %). The after-show step writes each total row's share.
enum class LineFormat {
    SortKey,       // hidden, sorted on: the symbol keeps a class's holdings in order
    HiddenText,    // the holding's name, shown by the grid's account column
    FaceAmount,    // dollars without cents
    Amount,        // dollars, with cents when the options ask
    Percent,       // a share or weight in the options' decimal places
    IndexWeights,  // a column per benchmark index shown (none when the options turn indexes off)
};
enum class LineCaptionKind { Fixed, Holding, Basis, Gain };
struct LineColumn {
    long ReportMemory::*role;
    const char* caption;  // Fixed: the caption
    LineCaptionKind captionKind;
    LineFormat format;
    bool fixedIncomeOnly = false;
};
const LineColumn kLineColumns[] = {
    {&ReportMemory::symAcct, "Sym/Acct#", LineCaptionKind::Fixed, LineFormat::SortKey},
    {&ReportMemory::name, nullptr, LineCaptionKind::Holding, LineFormat::HiddenText},
    {&ReportMemory::faceValue, "Face Value", LineCaptionKind::Fixed, LineFormat::FaceAmount, true},
    {&ReportMemory::facePct, "Face Value%", LineCaptionKind::Fixed, LineFormat::Percent, true},
    {&ReportMemory::basis, nullptr, LineCaptionKind::Basis, LineFormat::Amount},
    {&ReportMemory::value, "Market Value", LineCaptionKind::Fixed, LineFormat::Amount},
    {&ReportMemory::totalPct, "Total%", LineCaptionKind::Fixed, LineFormat::Percent},
    {&ReportMemory::firstIndex, nullptr, LineCaptionKind::Fixed, LineFormat::IndexWeights},
    {&ReportMemory::gain, nullptr, LineCaptionKind::Gain, LineFormat::Amount},
};

QString LineCaption(const LineColumn& c, const Step& s) {
    const int J = s.J;
    switch (c.captionKind) {
    case LineCaptionKind::Holding:
        return J == 1 ? QStringLiteral("Security") : IsAllInvestment(J) ? QStringLiteral("Investment")
               : IsEquityReport(J) ? QStringLiteral("Equity") : QStringLiteral("Fixed Income");
    case LineCaptionKind::Basis: return PercentFromBasisHeading(s.o.percentFrom);
    case LineCaptionKind::Gain:
        return s.o.percentFrom >= 2 && s.o.percentFrom <= 4 ? QStringLiteral("Change") : QStringLiteral("Gain/Loss");
    case LineCaptionKind::Fixed: break;
    }
    return QString::fromLatin1(c.caption);
}

}  // namespace

// The grid gets only the columns a report shows, in the order shown: the classification columns first (sorted and
// broken as the report asks), then the holding's columns; no hidden placeholder or unused column is laid out.
void SetUpLineColumns(Step& s, const QDate& valued) {
    ReportMemory& m = s.m;
    long entityCol = 0, off = 0;
    GetEntityColumn(entityCol, off);
    const int J = s.J;
    const bool combined = IsCombined(J);
    m.entity = combined ? 0 : entityCol;  // a combined report keeps the entity column hidden
    m.classes = ClassColumnsOf(J, valued);
    m.first = off + 1;
    const QStringList indexNames = (In(J, {4, 5, 6, 8, 9, 10}) && s.o.indexes) ? ShownIndexNames() : QStringList();
    m.indexCount = int(indexNames.size());
    // The roles after the classes, left to right.
    long n = off + long(m.classes.size());
    m.faceValue = m.facePct = m.firstIndex = 0;
    for (const LineColumn& c : kLineColumns) {
        if (c.fixedIncomeOnly && !IsFixedIncomeReport(J)) continue;
        if (c.format == LineFormat::IndexWeights) {
            if (m.indexCount > 0) m.firstIndex = n + 1;
            n += m.indexCount;
            continue;
        }
        m.*c.role = ++n;
    }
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
    for (const LineColumn& c : kLineColumns) {
        if (c.format == LineFormat::IndexWeights) {
            for (int i = 0; i < m.indexCount; ++i) {
                SetColumnHeader(m.firstIndex + i, indexNames[i]);
                PercentColumn(m.firstIndex + i, s.o.decimals);
            }
            continue;
        }
        const long col = m.*c.role;
        if (col == 0) continue;
        SetColumnHeader(col, LineCaption(c, s));
        switch (c.format) {
        case LineFormat::SortKey:
            SetColumnLeft(col);
            SetColumnSortAscending(col);
            HideColumn(col);
            break;
        case LineFormat::HiddenText:
            SetColumnLeft(col);
            HideColumn(col);
            break;
        case LineFormat::FaceAmount: FormatAmountColumn(col, true, false, true); break;
        case LineFormat::Amount: FormatAmountColumn(col, true, s.o.cents, true); break;
        case LineFormat::Percent: PercentColumn(col, s.o.decimals); break;
        case LineFormat::IndexWeights: break;
        }
    }
    FinishColumnSetup(m.entity);
}

void SetUpCashFlowColumns(Step& s) {
    ReportMemory& m = s.m;
    long entityCol = 0, off = 0;
    GetEntityColumn(entityCol, off);
    m.entity = entityCol;
    m.name = off + 1;
    m.bucket1 = off + 2;
    m.cashFlowMode = s.o.cashFlowMode;
    m.buckets = CashFlowBucketTitles(m.cashFlowMode, s.ctx.period);
    SetColumnCount(m.bucket1 + kCashFlowBuckets - 1);
    SetFixedRowAndColumn();
    if (entityCol > 0) {
        SetColumnHeader(entityCol, QStringLiteral("Entity"));
        SetColumnWidth(entityCol, 12);
        SetColumnSortAscending(entityCol);
        SetBreakColumn(entityCol);
    }
    // The bonds keep the order of the chart (within each entity of a family run).
    SetColumnHeader(m.name, QStringLiteral("Fixed Income"));
    SetColumnLeft(m.name);
    for (int b = 1; b <= kCashFlowBuckets; ++b) {
        const long col = m.bucket1 + b - 1;
        FormatAmountColumn(col, true, s.o.cents, true);
        SetColumnHeader(col, m.buckets[b].title);
        if (m.buckets[b].title.isEmpty()) HideColumn(col);
    }
    FinishColumnSetup(m.entity);
}

namespace {

QString CashFlowModeName(int mode) {
    switch (mode) {
    case 2: return QStringLiteral("2 - Months");
    case 3: return QStringLiteral("3 - Quarters");
    case 4: return QStringLiteral("4 - Years");
    default: return QStringLiteral("1 - Month/Qtr/Year");
    }
}

bool SameBuckets(const CashFlowBuckets& a, const CashFlowBuckets& b) {
    for (int i = 1; i <= kCashFlowBuckets; ++i)
        if (a[size_t(i)].title != b[size_t(i)].title || a[size_t(i)].end != b[size_t(i)].end) return false;
    return true;
}

}  // namespace

void CashFlowStepBuckets(Step& s, const QDate& valued) {
    ReportMemory& m = s.m;
    const QString entity = app::GetRunEntityName();
    const auto [at, fresh] = m.cashFlowByDate.try_emplace(valued);
    if (fresh) at->second = {CashFlowBucketTitles(m.cashFlowMode, s.ctx.period), entity};
    m.buckets = at->second.buckets;
    // A member whose own Cash Flow Periods or fiscal year would count other periods has its payments placed by their
    // dates in the run's columns: a second set of columns under the first's titles would put them under wrong ones.
    if (!SameBuckets(CashFlowBucketTitles(s.o.cashFlowMode, s.ctx.period), m.buckets)) {
        const QString text =
            s.o.cashFlowMode != m.cashFlowMode
                ? entity + QStringLiteral("'s Cash Flow Periods \"") + CashFlowModeName(s.o.cashFlowMode) +
                      QStringLiteral("\" are not the run's: its payments stand by their dates in the run's columns, the "
                                     "Cash Flow Periods \"") +
                      CashFlowModeName(m.cashFlowMode) + QStringLiteral("\" of ") + m.firstEntity + u'.'
                : entity + QStringLiteral("'s fiscal year counts other periods than the run's: its payments stand by their "
                                          "dates in the run's columns, the periods of ") +
                      at->second.owner + QStringLiteral("'s fiscal year.");
        s.notices << QStringLiteral("Fixed Income Projected Cash Flow: ") + text;
    }
    QStringList titles;
    for (long c = 0; c <= m.bucket1 + kCashFlowBuckets - 1; ++c) titles << QString();
    if (m.entity > 0) titles[m.entity] = QStringLiteral("Entity");
    titles[m.name] = QStringLiteral("Fixed Income");
    for (int b = 1; b <= kCashFlowBuckets; ++b) {
        const long col = m.bucket1 + b - 1;
        titles[col] = m.buckets[b].title;
        // A bucket the first step had no use for (its month lay in the quarter's past) that this step fills (its
        // fiscal year shifted the month) is shown: its figures are this step's, titled on its heading line.
        if (!m.buckets[b].title.isEmpty() && Grid().column(int(col)).hidden) {
            SetColumnHidden(col, false);
            Grid().setColWidth(int(col), -1);
        }
    }
    s.ctx.yearBlockHeading = titles;
}

// A bond of the projected cash flow whose payments the securities files do not let it place: no row in either
// file, no maturity date (none stored, or one that reads as none), or a coupon without the first payment date or
// the frequency that place its payments. Its line shows what can be placed (the principal, or nothing); the run's
// notice says why, under the file's heading (the user's file, where a row of one's own bond belongs, when neither
// has one).
void NoteUnplacedBondPayments(const Holding& h) {
    if (!IsBond(h.fmt) || h.face <= 0) return;
    const QString file = !h.sec.file.isEmpty()                   ? h.sec.file
                         : securities::UserSecuritiesExists() ? QFileInfo(securities::UserSecuritiesPath()).fileName()
                                                               : QFileInfo(securities::MasterSecuritiesPath()).fileName();
    const QString bond = QStringLiteral("The bond \"%1\" (%2)").arg(h.desc, h.name.trimmed());
    QString text;
    if (h.sec.file.isEmpty())
        text = bond + QStringLiteral(" has no row in the securities files: the projected cash flow shows no payments "
                                     "for it.");
    else if (!h.sec.maturity.isValid())
        text = bond + QStringLiteral(" has no maturity date: the projected cash flow shows no payments for it.");
    else if (h.sec.coupon > 0 && !h.sec.firstPayment.isValid())
        text = bond + QStringLiteral(" has no first payment date: the projected cash flow shows its principal and "
                                     "none of its coupons.");
    else if (h.sec.coupon > 0 && securities::FrequencyCode(h.sec.frequency).isEmpty())
        text = bond + QStringLiteral(" has no frequency of payments: the projected cash flow shows its principal and "
                                     "none of its coupons.");
    if (!text.isEmpty()) app::AddFileRunNotice(securities::SecuritiesFileHeading(file), text);
}

// Every holding is a row here, whatever the symbol switches say, and the walk writes neither symbol subtotal lines
// nor a grand total line of its own: the grid sorts these rows by their classification columns and totals them at
// each break and at the end ("Grand Total"), so the class totals are made from the holdings' rows, and a total line
// written among them would be sorted in with the holdings and counted again. (The data outputs, which keep chart
// order, write their symbol runs and total lines themselves: DataOutputs.cpp.)
bool WriteHoldingLines(Step& s, const QDate& valued, const Holdings& held) {
    const ReportMemory& m = s.m;
    const int J = s.J;
    auto writeLine = [&](const Holding& h) {
        const long row = AddRowText(m.name, h.name);
        if (m.entity > 0) SetCellText(m.entity, row, h.entity);
        if (J == 31) {
            const auto flow = ProjectCouponPayments(m.buckets, valued, h.face, h.sec.maturity, h.sec.coupon,
                                                    securities::FrequencyCode(h.sec.frequency), h.sec.firstPayment, h.sold);
            for (int bkt = 1; bkt <= kCashFlowBuckets; ++bkt)
                if (flow[size_t(bkt)] > 0) SetCellNumber(m.bucket1 + bkt - 1, row, flow[size_t(bkt)]);
            NoteUnplacedBondPayments(h);
            return;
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
        // Each amount goes in unrounded and the column's format shows it rounded (halves away from zero), so that
        // the grid's class and grand totals are the rounded sums of the holdings' amounts, never sums of rounded
        // lines. The gain is rounded from its own cents, as every report of holdings rounds it: a loss of 462.50
        // reads -463 here as in the investment reports, though the rounded value and basis beside it differ by 462.
        // An amount that shows as nothing holds 0 (never a "-0").
        const auto amount = [&](long col, double cents) {
            const double shown = s.o.cents ? std::round(cents) : investments::RoundedAmount(cents, false);
            SetCellNumber(col, row, shown == 0 ? 0.0 : cents / 100.0);
        };
        amount(m.basis, h.base);
        amount(m.value, h.value);
        SetCellNumber(m.totalPct, row, Share(h.value, held.total));
        ShareBar(s.o, m.totalPct, row, Share(h.value, held.total));
        amount(m.gain, h.value - h.base);
    };
    for (size_t i = 0; i < held.picked.size(); ++i) {
        writeLine(held.picked[i]);
        if (HoldingWritten(i, held.picked.size())) return false;
    }
    return true;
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
    // A weight the master file holds out of range reads as none, named where a shown index reads it.
    auto noteDamage = [&](const securities::WeightedItem& item) {
        QStringList damage;
        for (int i : shown) damage << item.damage.value(i);
        damage << item.nameDamage;
        securities::NoteWeightDamage(damage);
    };
    if (step.J == 4 || step.J == 8) {
        for (const auto& s : securities::SectorList()) {
            row({s.name}, pick(s.weights));
            noteDamage(s);
        }
    } else if (step.J == 5 || step.J == 9) {
        for (const auto& s : securities::IndustryList()) {
            row({securities::SectorNameOfCode(s.sectorCode), s.name}, pick(s.weights));
            noteDamage(s);
        }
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
