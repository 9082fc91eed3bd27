// The style boxes (reports 11 to 14): the equity holdings summed by capitalization and style, the fixed-income
// holdings by issuer and maturity, each amount with its share of the whole, and the benchmark indexes' weights
// under each capitalization. The combined boxes sum every member of a family run.
#include <cmath>

#include "app/SecurityTypes.h"
#include "engines/allocation/AllocationRun.h"
#include "report/ReportGridInterface.h"
#include "securities/ReferenceFiles.h"

namespace allocation {

using namespace report;
using securities::kUndefined;

namespace {

// Writes one row of a style box: amounts per axis 1..3 and their sum, each with its share of the grand total.
// Returns the row.
long WriteBoxRow(const Step& s, const QString& entity, const QString& name, const std::array<double, 4>& cents, double total,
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
    return row;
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

// The "(undefined)" row and the "Grand Total" under it come only when the unclassified holdings show an amount: a
// remainder under half a cent (a fraction left by an ownership share, say) shows as 0 in every amount column, and
// a row of nothing would tell the user of unclassified holdings where there are none.
bool ShowsRemainder(double cents) { return std::fabs(cents) >= 0.5; }

// The width of a box's frame and of the lines beside its middle pair, in pixels.
constexpr int kBoxFrame = 3;

// A box is framed by the grid's frame lines, which the screen, print, preview and the exports draw alike: a heavy
// frame round the rows first..last over the three amount and percent pairs, and heavy lines left and right of the
// middle pair, so that the middle of each axis stands out.
void FrameBoxRows(const ReportMemory& m, long first, long last) {
    BorderCells(first, m.boxName + 1, last, m.boxName + 6, kBoxFrame, kBoxFrame, kBoxFrame, kBoxFrame, -1, -1);
    BorderCells(first, m.boxName + 3, last, m.boxName + 4, kBoxFrame, -1, kBoxFrame, -1, -1, -1);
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
    std::array<long, 4> capRows{};  // the row of each capitalization
    for (int c = 1; c <= 3; ++c) {
        std::array<double, 4> row{};
        for (int s = 1; s <= 3; ++s) {
            row[size_t(s)] = m.box[size_t(s)][size_t(c)];
            totals[size_t(s)] += row[size_t(s)];
        }
        capRows[size_t(c)] = WriteBoxRow(step, entity, securities::CapitalizationName(caps[c - 1]), row, total, false);
        for (int i = 0; i < w.names.size(); ++i) {
            std::array<double, 4> weights{};
            for (int s = 1; s <= 3; ++s) {
                weights[size_t(s)] = w.weights[size_t(i)][size_t(c)][size_t(s)];
                indexSums[size_t(i)][size_t(s)] += weights[size_t(s)];
            }
            WriteIndexBoxRow(step, entity, w.names[i], weights, false);
        }
    }
    FrameBoxRows(m, capRows[1], GetUsedRowCount());
    // With index rows, the Mid-Cap row and its indexes stand between single lines of their own.
    if (!w.names.isEmpty()) BorderCells(capRows[2], m.boxName + 1, capRows[3] - 1, m.boxName + 6, -1, 1, -1, 1, -1, -1);
    WriteBoxRow(step, entity, QStringLiteral("Total"), totals, total, true);
    for (int i = 0; i < w.names.size(); ++i) WriteIndexBoxRow(step, entity, w.names[i], indexSums[size_t(i)], true);
    double remainder = 0;
    for (int c = 1; c <= 4; ++c) remainder += m.box[4][size_t(c)];
    for (int s = 1; s <= 3; ++s) remainder += m.box[size_t(s)][4];
    if (ShowsRemainder(remainder)) {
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
    long first = 0;
    for (int c = 1; c <= 6; ++c) {
        std::array<double, 4> row{};
        for (int s = 1; s <= 3; ++s) {
            row[size_t(s)] = m.box[size_t(s)][size_t(c)];
            totals[size_t(s)] += row[size_t(s)];
        }
        const long written = WriteBoxRow(step, entity, app::SecTypeCategoryName(letters.mid(c - 1, 1)), row, total, false);
        if (c == 1) first = written;
    }
    // Single lines between the issuers and between the columns inside the frame.
    BorderCells(first, m.boxName + 1, GetUsedRowCount(), m.boxName + 6, -1, -1, -1, -1, 1, 1);
    FrameBoxRows(m, first, GetUsedRowCount());
    WriteBoxRow(step, entity, QStringLiteral("Total"), totals, total, true);
    double remainder = 0;
    for (int c = 1; c <= 7; ++c) remainder += m.box[4][size_t(c)];
    for (int s = 1; s <= 3; ++s) remainder += m.box[size_t(s)][7];
    if (ShowsRemainder(remainder)) {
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
    // The issuer is the category the type code's first letter names, one of the six columns of the box in their
    // order; any other category (an index, an unknown letter, no code) stands under "(undefined)".
    const QString category = app::SecTypeCategoryName(h.sec.typeCode);
    int c = 7;
    for (int i = 0; i < 6 && c == 7; ++i)
        if (category == app::SecTypeCategoryName(QStringLiteral("GMAHFO").mid(i, 1))) c = i + 1;
    m.box[size_t(s)][size_t(c)] += h.value;
}

}  // namespace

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

bool WriteStyleBoxes(Step& s, const Holdings& held, const QDate& valued, const QString& entity) {
    ReportMemory& m = s.m;
    const int J = s.J;
    for (size_t i = 0; i < held.picked.size(); ++i) {
        AddToStyleBox(s, held.picked[i], valued);
        if (HoldingWritten(i, held.picked.size())) return false;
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
    return true;
}

}  // namespace allocation
