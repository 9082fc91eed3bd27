#include "report/TotalsCheck.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/GridToolkit.h"
#include "platform/NumberFormat.h"
#include "platform/ReportGrid.h"

namespace report {

namespace {

using platform::ReportGrid;

enum Kind : int { Detail = 0, Heading = 1, Subtotal = 2, Total = 3, Caption = 4, PartOfBelow = 5, BlockCaption = 6,
                  NotTotalled = 7, BlockHeading = 10 };

// The grid's own subtotal rows carry no row kind; an engine marks its total rows with one.
int KindOf(const ReportGrid& g, int r) { return g.rowData(r).toInt(); }
bool GridSubtotal(const ReportGrid& g, int r) { return g.isSubtotal(r) && KindOf(g, r) == Detail; }
bool EngineSubtotal(const ReportGrid& g, int r) { return g.isSubtotal(r) && KindOf(g, r) == Subtotal; }

// A shown text as a number ("1,234.50", "-450", "(450)", "62.0%"), with half a unit of its last shown decimal: the
// most the shown text can differ from the amount it rounds.
struct Shown {
    double value = 0, halfUnit = 0.5;
    bool percent = false;
};

std::optional<Shown> ShownNumber(const ReportGrid& g, int r, int c) {
    QString t = g.displayText(r, c).trimmed();
    if (t.isEmpty()) return std::nullopt;
    Shown s;
    if (t.endsWith(QLatin1Char('%'))) {
        s.percent = true;
        t.chop(1);
        t = t.trimmed();
    }
    bool negative = false;
    if (t.size() > 2 && t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        negative = true;
        t = t.mid(1, t.size() - 2);
    }
    const std::optional<double> v = platform::ParseRegionalNumber(t);
    if (!v) return std::nullopt;
    s.value = negative ? -*v : *v;
    const qsizetype at = t.lastIndexOf(platform::numberSettings().decimal);
    s.halfUnit = 0.5 * std::pow(10.0, at < 0 ? 0.0 : -double(t.size() - at - 1));
    return s;
}

// The row's texts that are no numbers (its label, names, codes).
QStringList Texts(const ReportGrid& g, int r, const std::vector<int>& shown) {
    QStringList texts;
    for (int c : shown) {
        const QString t = g.text(r, c).trimmed();
        if (!t.isEmpty() && !ShownNumber(g, r, c)) texts << t;
    }
    return texts;
}

QString Label(const ReportGrid& g, int r, const std::vector<int>& shown) {
    const QStringList texts = Texts(g, r, shown);
    return texts.isEmpty() ? QStringLiteral("row %1").arg(r) : texts.join(QLatin1Char(' '));
}

// "Total Sales" closes the caption "Sales".
bool Closes(const QStringList& subtotal, const QStringList& caption) {
    for (const QString& t : subtotal)
        for (const QString& c : caption)
            if (t.compare(QStringLiteral("Total ") + c, Qt::CaseInsensitive) == 0) return true;
    return false;
}

class Checker {
public:
    explicit Checker(const ReportGrid& g) : g_(g) {
        for (int c = 1; c < g.cols(); ++c) {
            if (platform::FlexIsColumnHidden(g, c)) continue;
            shown_.push_back(c);
            const long long role = g.column(c).data.toLongLong();
            if (role == 1 || role == 3) totals_.push_back(c);
        }
    }

    // The total row r against the lines it adds. Where some of them are shown, those are the lines: a report that
    // shows one line in place of several (a symbol's line over its hidden holdings) is read as shown; where all
    // are hidden (only the total lines shown), the hidden ones.
    void check(int r, std::vector<int> lines) {
        std::vector<int> visible;
        for (int k : lines)
            if (!platform::FlexIsRowHidden(g_, k)) visible.push_back(k);
        if (!visible.empty()) lines = visible;
        for (int c : shown_) {
            const std::optional<Shown> total = ShownNumber(g_, r, c);
            if (!total) continue;
            if (total->percent) {
                checkShare(r, c, *total, lines);
                continue;
            }
            if (std::find(totals_.begin(), totals_.end(), c) == totals_.end()) continue;
            double sum = 0, slack = total->halfUnit;
            for (int k : lines) {
                const std::optional<Shown> v = ShownNumber(g_, k, c);
                if (!v || v->percent) continue;
                sum += v->value;
                slack += v->halfUnit;
            }
            if (std::fabs(total->value - sum) > slack + 1e-9)
                fault(r, c, QStringLiteral("shows %1, its %2 lines add up to %3")
                                .arg(g_.displayText(r, c).trimmed()).arg(lines.size()).arg(sum, 0, 'f', 2));
        }
    }

    std::vector<TotalsFault> run() {
        const int rows = g_.rows();
        // The grid's own totals: the detail rows of the outline group.
        for (int r = 1; r < rows; ++r) {
            if (!GridSubtotal(g_, r)) continue;
            std::vector<int> lines;
            for (int k = g_.outlineGroupStart(r); k < r; ++k)
                if (!g_.isSubtotal(k) && KindOf(g_, k) != PartOfBelow && KindOf(g_, k) != NotTotalled &&
                    KindOf(g_, k) != BlockHeading)
                    lines.push_back(k);
            check(r, lines);
        }
        // An engine's combined line with an outline level: the detail lines just above it.
        for (int r = 1; r < rows; ++r) {
            if (!EngineSubtotal(g_, r) || g_.rowOutlineLevel(r) < 1) continue;
            std::vector<int> lines;
            for (int k = r - 1; k >= 1 && KindOf(g_, k) == Detail && !g_.isSubtotal(k) && hasAmount(k); --k) lines.push_back(k);
            check(r, lines);
        }
        checkCaptionGroups();
        checkGroupPlaces();
        return faults_;
    }

private:
    bool hasAmount(int k) const {
        for (int c : totals_)
            if (ShownNumber(g_, k, c)) return true;
        return false;
    }

    void checkShare(int r, int c, const Shown& total, const std::vector<int>& lines) {
        int shares = 0;
        for (int k : lines) {
            const std::optional<Shown> v = ShownNumber(g_, k, c);
            if (!v) continue;
            if (!v->percent || v->value < -v->halfUnit || v->value > 100 + v->halfUnit) return;
            ++shares;
        }
        if (shares > 0 && total.value > 100 + total.halfUnit)
            fault(r, c, QStringLiteral("shows %1, above 100 % of what its shares are of").arg(g_.displayText(r, c).trimmed()));
    }

    // The engines' groups: a caption row opens a group, the subtotal row that names it ("Total " and the caption)
    // closes it; its lines are the detail rows in between, an inner group counting by its subtotal row. A caption
    // that no subtotal closes gives its lines to the group around it; a subtotal that closes no open caption (left
    // unchecked) takes the place of the detail lines right above it there; a total row closes everything unchecked.
    void checkCaptionGroups() {
        struct Open {
            int caption;
            QStringList names;
            std::vector<int> lines;
        };
        std::vector<Open> open;
        for (int r = 1; r < g_.rows(); ++r) {
            const int kind = KindOf(g_, r);
            if (GridSubtotal(g_, r)) continue;
            if (kind == Caption) {
                open.push_back({r, Texts(g_, r, shown_), {}});
            } else if (kind == Subtotal && g_.isSubtotal(r) && g_.rowOutlineLevel(r) == 0) {
                const QStringList names = Texts(g_, r, shown_);
                size_t at = open.size();
                while (at > 0 && !Closes(names, open[at - 1].names)) --at;
                if (at == 0) {
                    // A subtotal without a caption of its own (group totals with the group names off) stands for the
                    // detail lines right above it: the group around it counts it in their place, not beside them.
                    if (!open.empty()) {
                        std::vector<int>& lines = open.back().lines;
                        while (!lines.empty() && KindOf(g_, lines.back()) == Detail && !g_.isSubtotal(lines.back()))
                            lines.pop_back();
                        lines.push_back(r);
                    }
                    continue;
                }
                Open group = open[at - 1];
                for (size_t i = at; i < open.size(); ++i)
                    group.lines.insert(group.lines.end(), open[i].lines.begin(), open[i].lines.end());
                open.resize(at - 1);
                check(r, group.lines);
                if (!open.empty()) open.back().lines.push_back(r);
            } else if (kind == Total || kind == BlockCaption) {
                open.clear();
            } else if (kind == Detail && !g_.isSubtotal(r) && !open.empty()) {
                open.back().lines.push_back(r);
            }
        }
    }

    // The groups whose rows carry their place (platform::FlexAddRowGroupPlace: a statement's class and group). A
    // total closes the group of its path; the group runs from its own heading (when one stands above the total
    // before an earlier total of the group or a row of an enclosing group), else from after the nearest total of its
    // level or above or row of an enclosing group. Each line there must belong to the group or to a group within
    // it; each line of the group must stand in the range of one of the group's totals; the total must be the sum of
    // its own lines and of the totals of the groups right within it, as shown. A line's amount may stand in a
    // column left of the total's (the summary statements' detail column): a line that shows no amount in any
    // column where the total shows one counts by its amount in the nearest column to the left.
    void checkGroupPlaces() {
        const int rows = g_.rows();
        std::vector<std::vector<platform::GridGroupPlace>> places(size_t(std::max(rows, 0)));
        bool any = false;
        for (int r = 1; r < rows; ++r) {
            places[size_t(r)] = platform::FlexRowGroupPlaces(g_, r);
            for (auto& p : places[size_t(r)])
                for (QString& name : p.path) name = name.trimmed();
            any = any || !places[size_t(r)].empty();
        }
        if (!any) return;
        auto has = [&](int r, auto&& test) {
            for (const auto& p : places[size_t(r)])
                if (test(p)) return true;
            return false;
        };
        // Captions compare without regard to case, as the family's rows are found by them.
        auto within = [](const QStringList& path, const QStringList& group) {
            if (path.size() < group.size()) return false;
            for (qsizetype i = 0; i < group.size(); ++i)
                if (path[i].compare(group[i], Qt::CaseInsensitive) != 0) return false;
            return true;
        };
        auto same = [&](const QStringList& a, const QStringList& b) { return a.size() == b.size() && within(a, b); };
        auto named = [](const QStringList& path) { return path.join(QStringLiteral(" > ")); };
        // A row placed in two different groups stands under at most one of their totals.
        for (int r = 1; r < rows; ++r) {
            QStringList groups;
            for (const auto& p : places[size_t(r)])
                if (p.role == platform::GroupLine && !groups.contains(named(p.path), Qt::CaseInsensitive))
                    groups << named(p.path);
            if (groups.size() > 1)
                fault(r, 0, QStringLiteral("one line of the groups %1").arg(groups.join(QStringLiteral(" and "))));
        }
        struct Range {
            QStringList path;
            int first, last;
        };
        std::vector<Range> ranges;
        for (int t = 1; t < rows; ++t) {
            const platform::GridGroupPlace* total = nullptr;
            for (const auto& p : places[size_t(t)])
                if (p.role == platform::GroupTotal) total = &p;
            if (!total) continue;
            const QStringList P = total->path;
            const qsizetype depth = P.size();
            // The group's own heading above it, unless an earlier total of the group or a row of an enclosing
            // group comes first: the group runs from there, whatever stands in between.
            // A block's caption (a year of a report over several year-ends) ends every group above it.
            int blockStart = 1;
            for (int k = t - 1; k >= 1 && blockStart == 1; --k)
                if (KindOf(g_, k) == BlockCaption) blockStart = k + 1;
            int first = 0;
            for (int k = t - 1; k >= blockStart && first == 0; --k) {
                if (has(k, [&](const platform::GridGroupPlace& p) {
                        return (p.role == platform::GroupTotal && same(p.path, P)) ||
                               (p.path.size() < depth && within(P, p.path));
                    }))
                    break;
                if (has(k, [&](const platform::GridGroupPlace& p) {
                        return p.role == platform::GroupHeading && same(p.path, P);
                    }))
                    first = k + 1;
            }
            // Without a heading, the group starts after the nearest total of its level or above, or the nearest row of
            // an enclosing group.
            for (int k = t - 1; k >= blockStart && first == 0; --k)
                if (has(k, [&](const platform::GridGroupPlace& p) {
                        if (p.role == platform::GroupTotal) return p.path.size() <= depth;
                        return p.path.size() < depth && within(P, p.path);
                    }))
                    first = k + 1;
            if (first == 0) first = blockStart;
            ranges.push_back({P, first, t - 1});
            std::vector<int> lines;
            for (int k = first; k < t; ++k) {
                if (places[size_t(k)].empty()) continue;
                if (!has(k, [&](const platform::GridGroupPlace& p) { return within(p.path, P); })) {
                    // Another group's lines (its heading and total follow from them).
                    for (const auto& p : places[size_t(k)])
                        if (p.role == platform::GroupLine) {
                            fault(k, 0, QStringLiteral("a line of %1 stands under %2").arg(named(p.path), Label(g_, t, shown_)));
                            break;
                        }
                    continue;
                }
                if (has(k, [&](const platform::GridGroupPlace& p) {
                        return (p.role == platform::GroupLine && same(p.path, P)) ||
                               (p.role == platform::GroupTotal && p.path.size() == depth + 1 && within(p.path, P));
                    }))
                    lines.push_back(k);
            }
            checkStaircase(t, lines);
        }
        for (int r = 1; r < rows; ++r)
            for (const auto& p : places[size_t(r)]) {
                if (p.role != platform::GroupLine) continue;
                bool closed = false, inside = false;
                for (const Range& range : ranges) {
                    if (!same(range.path, p.path)) continue;
                    closed = true;
                    inside = inside || (r >= range.first && r <= range.last);
                }
                if (closed && !inside) fault(r, 0, QStringLiteral("a line of %1 stands outside its total").arg(named(p.path)));
            }
    }

    std::optional<Shown> Amount(int r, int c) const {
        std::optional<Shown> v = ShownNumber(g_, r, c);
        if (v && v->percent) return std::nullopt;
        return v;
    }

    void checkStaircase(int t, const std::vector<int>& lines) {
        for (int c : shown_) {
            const std::optional<Shown> total = ShownNumber(g_, t, c);
            if (!total) continue;
            if (total->percent) {
                checkShare(t, c, *total, lines);
                continue;
            }
            if (std::find(totals_.begin(), totals_.end(), c) == totals_.end()) continue;
            double sum = 0, slack = total->halfUnit;
            for (int k : lines) {
                std::optional<Shown> v = Amount(k, c);
                if (!v) {
                    bool besideTotals = false;
                    for (int d : totals_) besideTotals = besideTotals || (Amount(k, d) && Amount(t, d));
                    for (auto d = totals_.rbegin(); !besideTotals && !v && d != totals_.rend(); ++d)
                        if (*d < c) v = Amount(k, *d);
                }
                if (!v) continue;
                sum += v->value;
                slack += v->halfUnit;
            }
            if (std::fabs(total->value - sum) > slack + 1e-9)
                fault(t, c, QStringLiteral("shows %1, its %2 lines add up to %3")
                                .arg(g_.displayText(t, c).trimmed()).arg(lines.size()).arg(sum, 0, 'f', 2));
        }
    }

    void fault(int r, int c, const QString& what) {
        if (c < 1) {
            faults_.push_back({r, c, QStringLiteral("%1: %2").arg(Label(g_, r, shown_), what)});
            return;
        }
        faults_.push_back({r, c, QStringLiteral("%1, %2: %3").arg(Label(g_, r, shown_), g_.text(0, c).trimmed(), what)});
    }

    const ReportGrid& g_;
    std::vector<int> shown_, totals_;
    std::vector<TotalsFault> faults_;
};

}  // namespace

std::vector<TotalsFault> CheckReportTotals(const ReportGrid& grid) {
    if (grid.rows() < 2 || grid.cols() < 2) return {};
    return Checker(grid).run();
}

}  // namespace report
