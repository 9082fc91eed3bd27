// The growth and return reports against the benchmark indexes: the investment's Modified Dietz return of every
// month of the range, compounded into quarterly, yearly and whole-range time-weighted returns beside the same
// figures of the user's current indexes, and the risk analysis of the monthly returns.
#include <QDate>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

#include "app/CommonArea.h"
#include "app/MessageBoxes.h"
#include "app/RunScope.h"
#include "engines/returns/BenchmarkIndexFile.h"
#include "engines/returns/IndexRetrieval.h"
#include "engines/returns/ReturnEngine.h"
#include "platform/Clock.h"
#include "platform/ErrorBox.h"
#include "platform/NumberFormat.h"
#include "report/ReportGridInterface.h"
#include "report/RestartableStep.h"

namespace returns {

namespace {

using namespace report;

bool In(int J, std::initializer_list<int> list) { return std::find(list.begin(), list.end(), J) != list.end(); }

long NewRow(const RoiRun& r, long col, const QString& text) {
    const long row = NextGridRow();
    SetCellText(r.c.entity, row, r.entityName);
    SetCellText(col, row, text);
    return row;
}

QString MonthYearText(int month) { return FirstDayOfMonthNumber(month).toString(QStringLiteral("MMMM yyyy")); }

// The index's return of a calendar month as a fraction; tells once when values are missing after the file's last
// update.
double IndexFraction(RoiRun& r, const QString& symbol, int month) {
    const QDate first = FirstDayOfMonthNumber(month);
    double v = platform::Val(r.mem.indexValues.Value(symbol, first.year(), first.month())) / 100.0;
    if (v == 0 && !ToldOnce().missingIndexTold) {
        const QDate updated = IndexesLastUpdated();
        const QDate end = LastDayOfMonthNumber(month);
        if (updated.isValid() && end > updated) {
            ToldOnce().missingIndexTold = true;
            const QString text = QStringLiteral("No Indexes available for:\r\n\t") +
                                 end.toString(QStringLiteral("MMMM yyyy")) +
                                 QStringLiteral("\r\nIndexes last updated:\r\n\t") +
                                 updated.toString(QStringLiteral("MMMM dd yyyy"));
            // A file updated this month may have a newer one waiting: offer to fetch it.
            const QDate updatedMonth(updated.year(), updated.month(), 1);
            if (updatedMonth.addMonths(1) > platform::CurrentDate()) {
                if (app::YesNoCancelBox(text + QStringLiteral("\r\n\r\nRetrieve latest indexes?")) == 1 &&
                    RetrieveIndexes()) {
                    r.mem.indexValues.Clear();
                    v = platform::Val(r.mem.indexValues.Value(symbol, first.year(), first.month())) / 100.0;
                }
            } else {
                app::PlainBox(text);
            }
        }
    }
    return v;
}

void TellRiskFreeMissing(RoiRun& r) {
    if (r.mem.riskFreeMissingTold) return;
    r.mem.riskFreeMissingTold = true;
    // A file that is there but cannot be read (named in its own box) may well hold the series: said so, not that
    // the series is missing.
    const QFileInfo file(RoiIndexFilePath());
    const QString why = file.exists() && !(file.isFile() && file.isReadable())
                            ? QStringLiteral("the benchmark index file ") + file.filePath() +
                                  QStringLiteral(" cannot be read")
                            : QStringLiteral("the benchmark index file has no \"") + kRiskFreeSeries +
                                  QStringLiteral("\" series");
    app::PlainBox(QStringLiteral("No risk-free rate: ") + why + QStringLiteral(".\r\nThe Sharpe Ratio is left out."));
}

double Mean(const std::vector<double>& v) {
    if (v.empty()) return 0;
    double s = 0;
    for (double x : v) s += x;
    return s / double(v.size());
}

double StdDevPop(const std::vector<double>& v) {
    if (v.empty()) return 0;
    const double m = Mean(v);
    double s = 0;
    for (double x : v) s += (x - m) * (x - m);
    return std::sqrt(s / double(v.size()));
}

struct Notes {
    std::vector<long> cols;
    void check(long col, double percent) {
        if (col > 0 && std::fabs(percent) > 1000 && std::find(cols.begin(), cols.end(), col) == cols.end())
            cols.push_back(col);
    }
};

// The risk analysis only figures and writes cells, like the rows above it: nothing in it can fail on its own (the
// means and deviations of an empty series are 0, a Sharpe ratio without spread is 0, an index column the layout
// lacks is passed over), so it has no error box of its own. A failing grid write reaches the run's box (" with ZIV
// Reports" or, for the rows of the comparative reports, " printing Comparitive Performance Report"), whose Retry
// repeats the whole step; a box here could only offer to write the same rows twice.
void RoiRiskAnalysis(RoiRun& r, int M) {
    if (M < 6) return;
    const int n = int(r.indexes.size()) - 1;  // the last series is the risk-free rate
    const auto& ret = r.mem.monthReturns;
    std::vector<double> a(size_t(n) + 2), sd(size_t(n) + 2);
    auto series = [&](int i) {
        std::vector<double> v;
        for (int j = 1; j <= M; ++j) v.push_back(ret[size_t(j)][size_t(i)]);
        return v;
    };
    for (int i = 0; i <= n + 1; ++i) {
        a[size_t(i)] = Mean(series(i)) * 12;
        sd[size_t(i)] = StdDevPop(series(i)) * std::sqrt(12.0);
    }
    const RoiColumns& c = r.c;
    auto indexCol = [&](int i) { return i < int(c.index.size()) ? c.index[size_t(i)] : 0L; };
    if (r.o.riskAnalysis) {
        const long caption = NewRow(r, 0, QString());
        SetCellTextUnderlined(c.label, caption, QStringLiteral("Risk Analysis"));
        if (r.o.stdDeviation) {
            const long row = NewRow(r, c.label, QStringLiteral("Standard Deviation (Annual Return)"));
            for (int i = 0; i <= n; ++i) SetCellPercentText(indexCol(i), row, PercentText(r, sd[size_t(i)]));
        }
        if (r.o.sharpeRatio && r.mem.riskFreeSymbol.isEmpty()) {
            // Without the risk-free series a Sharpe ratio would be figured on 0 %: it is left out, and said once.
            TellRiskFreeMissing(r);
        } else if (r.o.sharpeRatio) {
            const long row = NewRow(r, c.label, QStringLiteral("Sharpe Ratio (") + PercentText(r, a[size_t(n + 1)]) +
                                                 QStringLiteral(" risk-free rate)"));
            for (int i = 0; i <= n; ++i) {
                std::vector<double> diff;
                for (int j = 1; j <= M; ++j) diff.push_back(ret[size_t(j)][size_t(i)] - ret[size_t(j)][size_t(n + 1)]);
                const double s = StdDevPop(diff) * std::sqrt(12.0);
                const double sharpe = s == 0 ? 0 : (a[size_t(i)] - a[size_t(n + 1)]) / s;
                SetCellPercentText(indexCol(i), row, NumberText(r, sharpe));
            }
        }
        AddSpacerRow(c.entity, r.entityName);
    }
    if (r.o.distribution) {
        const long caption = NewRow(r, 0, QString());
        SetCellTextUnderlined(c.label, caption, QStringLiteral("Distribution of Annual Returns"));
        const struct {
            int k;
            const char* text;
            int flood;
        } bands[] = {{2, "+ 2 x Standard Deviation", 5},
                     {1, "+ 1 x Standard Deviation", 20},
                     {0, "Annualized Average Return", 50},
                     {-1, "- 1 x Standard Deviation", 20},
                     {-2, "- 2 x Standard Deviation", 5}};
        for (const auto& b : bands) {
            const long row = NewRow(r, c.label, QString::fromLatin1(b.text));
            SetCellFlood(c.label, row, b.flood, GetShadeTotalColor());
            for (int i = 0; i <= n; ++i)
                SetCellPercentText(indexCol(i), row, PercentText(r, a[size_t(i)] + b.k * sd[size_t(i)]));
        }
        AddSpacerRow(c.entity, r.entityName);
    }
}

void CompSecPerformReport(RoiRun& r, int M) {
    const RoiColumns& c = r.c;
    const bool growth = In(r.J, {3, 8, 15});
    const int n = int(r.indexes.size()) - 1;
    auto& ret = r.mem.monthReturns;
    Notes excess;
    bool monthly = r.o.monthlyPercent;
    if (!r.ctx.accountQualifier.trimmed().isEmpty()) {
        const long row = NewRow(r, c.month, InvestmentName(r));
        SetCellBold(row, c.month, true);
    }
    std::vector<double> P(size_t(n) + 2, 1.0), Q(size_t(n) + 2, 1.0), Y(size_t(n) + 2, 1.0), G(size_t(n) + 1, 1000.0);
    auto indexCol = [&](int i) { return i < int(c.index.size()) ? c.index[size_t(i)] : 0L; };
    if (growth) {
        const long row = NewRow(r, c.month, MonthYearText(r.fromMonth - 1));
        SetCellAmountText(c.growth, row, AmountText(r, 100000));
        for (int i = 1; i <= n; ++i) SetCellAmountText(indexCol(i), row, AmountText(r, 100000));
    }
    QString quarterName;
    for (int i = 1; i <= M; ++i) {
        if (r.o.quarterlyPercent && M % 3 != 0 && i > 3 * (M / 3)) monthly = true;
        const int month = r.fromMonth + i - 1;
        const QDate e = LastDayOfMonthNumber(month);
        long row = 0;
        if (monthly) row = NewRow(r, c.month, MonthYearText(month));
        const double rv = ret[size_t(i)][0];
        // Only a return the report prints is checked: the warning names a column of printed returns.
        if (monthly) {
            SetCellPercentText(c.ret, row, PercentText(r, rv));
            excess.check(c.ret, rv);
        }
        P[0] *= 1 + rv / 100;
        Q[0] *= 1 + rv / 100;
        Y[0] *= 1 + rv / 100;
        G[0] *= 1 + rv / 100;
        if (monthly) SetCellAmountText(c.growth, row, AmountText(r, G[0] * 100));
        for (int j = 1; j <= n + 1; ++j) {
            const QString& symbol = r.indexes[size_t(j - 1)];
            const double v = symbol.isEmpty() ? 0.0 : IndexFraction(r, symbol, month);
            ret[size_t(i)][size_t(j)] = v * 100;
            P[size_t(j)] *= 1 + v;
            Q[size_t(j)] *= 1 + v;
            Y[size_t(j)] *= 1 + v;
            if (j > n) continue;
            if (growth) {
                G[size_t(j)] *= 1 + v;
                if (monthly) SetCellAmountText(indexCol(j), row, AmountText(r, G[size_t(j)] * 100));
            } else if (monthly) {
                SetCellPercentText(indexCol(j), row, PercentText(r, v * 100));
            }
        }
        if (i % 3 == 1) quarterName = e.toString(QStringLiteral("MMMM"));
        if (i % 3 == 0) {
            if (r.o.quarterlyPercent) {
                const long q = NewRow(r, c.month, quarterName + QStringLiteral(" - ") + e.toString(QStringLiteral("MMMM yyyy")));
                for (int j = 0; j <= n; ++j) SetCellPercentText(indexCol(j), q, PercentText(r, (Q[size_t(j)] - 1) * 100));
                excess.check(c.ret, (Q[0] - 1) * 100);
                if (i < M && i % 12 != 0 && monthly) AddSpacerRow(c.entity, r.entityName);
            }
            std::fill(Q.begin(), Q.end(), 1.0);
        }
        if ((M > 12 && e.month() == 12) || (i == M && e.month() != 1)) {
            const QString head = e.month() < 12 ? QStringLiteral("Year-to-Date") : platform::Format(e.year(), QStringLiteral("####"));
            const long yr = NewRow(r, c.month, head + QStringLiteral(" ") + QStringLiteral("Time Weighted Return"));
            for (int j = 0; j <= n; ++j) SetCellPercentText(indexCol(j), yr, PercentText(r, (Y[size_t(j)] - 1) * 100));
            excess.check(c.ret, (Y[0] - 1) * 100);
            std::fill(Y.begin(), Y.end(), 1.0);
            if (i != M) AddSpacerRow(c.entity, r.entityName);
        }
    }
    if (r.o.compounded) {
        NewRow(r, 0, QString());
        const long comp = NewRow(r, c.month, QStringLiteral("Compounded ") + QStringLiteral("Time Weighted Return"));
        for (int j = 0; j <= n; ++j) SetCellPercentText(indexCol(j), comp, PercentText(r, (P[size_t(j)] - 1) * 100));
        excess.check(c.ret, (P[0] - 1) * 100);
        if (M >= 12) {
            const long annual = NewRow(r, c.month, QStringLiteral("Annualized ") + QStringLiteral("Time Weighted Return"));
            for (int j = 0; j <= n; ++j) {
                const double pct = (std::pow(P[size_t(j)], 12.0 / M) - 1) * 100;
                SetCellPercentText(indexCol(j), annual, PercentText(r, pct));
                if (j == 0) excess.check(c.ret, pct);
            }
        }
    }
    if (!excess.cols.empty()) {
        AddSpacerRow(c.entity, r.entityName);
        const long w = NewRow(r, c.label, QStringLiteral("The rate of return indicates the data"));
        for (long col : excess.cols) {
            SetCellText(col, w, QStringLiteral("***"));
            SetCellBold(w, col, true);
        }
        NewRow(r, c.label, QStringLiteral("may be incomplete or contain errors!"));
    }
    AddSpacerRow(c.entity, r.entityName);
    RoiRiskAnalysis(r, M);
}

}  // namespace

void RoiComparedToIndexes(RoiRun& r) {
    const bool entityScope = In(r.J, {3, 4, 15, 16});
    const bool scopeStart = entityScope ? app::IsFirstEntityYear() : app::IsFirstRunStep();
    const bool scopeEnd = entityScope ? app::IsLastEntityYear() : app::IsLastRunStep();
    const int M = std::max(r.toMonth - r.fromMonth + 1, 0);
    r.moneyWeighted = false;
    if (scopeStart) {
        r.acc.reset(M);
        for (int i = 1; i <= M; ++i) FillPeriod(r.acc.periods[size_t(i)], r.fromMonth + i - 1, r.fromMonth + i - 1);
        // One calculation, named for the entity or family of the run, as every return report names its own: these
        // reports weigh no money, so Save As of a ".tv5" name writes the name and no events.
        r.calcs.TvCreateCalculations(1, r.ctx.entityOrFamilyName);
        r.mem.monthReturns.assign(size_t(M) + 1, std::vector<double>(r.indexes.size() + 1, 0.0));
        r.mem.chosenAccounts = 0;
        r.mem.namePrefix.clear();
    }
    if (YearFilePlace(r) != 0) {
        if (!ReadAccountValues(r, {})) return;
        if (!WalkTransactions(r, {}, false)) return;
    }
    if (!scopeEnd || M == 0) return;
    // The figuring and the printing each have their box, named for the report (the reading above has its own).
    platform::StepRunner run([](const platform::RuntimeError& e) {
        return RoiErrorText(e, QStringLiteral(" on Comparitive Performance Report"));
    });
    run.step([&] {
        std::vector<double> rates, dietz;
        SecCalcROI(r, rates, dietz);
        for (int j = 1; j <= M; ++j) r.mem.monthReturns[size_t(j)][0] = dietz[size_t(j)];
    });
    // Whether there is anything to print is asked of the months' amounts, not of their returns: an investment held at
    // one value without flows still shows its months at 0 %, next to the indexes it is compared with.
    if (run.aborted() || MemberWithoutInvestment(r) || !HasReturnsToPrint(r, 1, M)) return;
    platform::StepRunner print([](const platform::RuntimeError& e) {
        return RoiErrorText(e, QStringLiteral(" printing Comparitive Performance Report"));
    });
    // A Retry prints the report again in place of the failed try's rows.
    report::RunRestartableStep(print, [&] { CompSecPerformReport(r, M); });
}

}  // namespace returns
