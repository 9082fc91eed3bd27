// The after-show step of the classified reports, which the run loop calls once the last step is done and the grid
// sorted and totalled: it reads the column roles the report memory kept.
#include <cmath>
#include <map>

#include "engines/allocation/AllocationRun.h"
#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"

namespace allocation {

using namespace report;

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
    // The row whose value a row's share is of: its member's total (per-member reports) or the grand total below it,
    // which closes its year's block when the report shows several year-ends.
    const auto wholeOf = [&](long row) {
        for (long s = row; s <= last; ++s)
            if (isTotal(s) && (group(s) == -1 || (perMember && group(s) == m.entity))) return s;
        return last;
    };
    const auto grandOf = [&](long row) {
        for (long s = row; s <= last; ++s)
            if (isTotal(s) && group(s) == -1) return s;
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
            const long whole = grandOf(row);
            const auto shareOfWhole = [&](long col) {
                return Share(GetCellValue(row, col) * 100, GetCellValue(whole, col) * 100);
            };
            if (filled(row, m.value)) SetCellNumber(m.totalPct, row, shareOfWhole(m.value));
            if (filled(row, m.faceValue) && filled(row, m.facePct)) SetCellNumber(m.facePct, row, shareOfWhole(m.faceValue));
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
        // Bars: every total row but the grand total (a bar of the whole says nothing), and every line of a combined
        // report: a holding's line got its bar when it was written, from its share of its member, and the share it
        // shows now is of the family's total, so the bar is drawn again to match. An index weight of 0 leaves its
        // cell empty.
        if (grand || !(combined || total)) continue;
        if (filled(row, m.totalPct)) ShareBar(m.o, m.totalPct, row, GetCellValue(row, m.totalPct));
        if (filled(row, m.facePct)) ShareBar(m.o, m.facePct, row, GetCellValue(row, m.facePct));
        if (total)
            for (int i = 0; i < m.indexCount; ++i)
                if (filled(row, m.firstIndex + i)) ShareBar(m.o, m.firstIndex + i, row, GetCellValue(row, m.firstIndex + i));
    }
    // The grid writes "Grand Total" into its first column, which a combined report keeps hidden (it holds the
    // entity): the label goes to the first column a user sees (in every year's block).
    if (!g.column(1).hidden) return;
    for (long row = 1; row <= last; ++row) {
        if (!isTotal(row) || group(row) != -1) continue;
        const QString label = GetCellText(row, 1);
        for (long c = 2; c < g.cols(); ++c) {
            if (g.column(int(c)).hidden) continue;
            if (GetCellText(row, c).trimmed().isEmpty()) {
                SetCellText(c, row, label);
                SetCellText(1, row, QString());
            }
            break;
        }
    }
}

}  // namespace allocation
