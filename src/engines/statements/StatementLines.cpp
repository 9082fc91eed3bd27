// How statement lines look: amount and percent formatting, captions, the writers of one account or total line, the
// underline rules, and making a run-table account current (signs and ownership weighting).
#include <algorithm>
#include <cmath>
#include <array>
#include <set>

#include "app/AccountClasses.h"
#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/NumberHelpers.h"
#include "pickers/AccountQualifiers.h"
#include "pickers/ChartSelection.h"
#include "platform/NumberFormat.h"
#include "report/ReportGridInterface.h"
#include "engines/statements/StatementState.h"
#include "engines/statements/Statements.h"
#include <cstdint>
#include <vector>

#include <memory>
#include <optional>

namespace statements {

using namespace report;

// The one ReportMemory of the program: a function-local static, built at the first call and
// returned by reference, so whatever one caller stores in it the next caller sees. It lasts until
// the program ends; nothing here resets it between reports.
ReportMemory& Memory() {
    static ReportMemory memory;
    return memory;
}



// ---- formatters

double RoundToDollarCents(double v) {
    double rounded = 0;
    app::RoundCentsToDollars(v, rounded);
    return rounded;
}

// The result stays in cents under both settings, so callers divide by 100 either way. With cents
// off, 12,345 cents becomes 12,300 and prints as 123; with cents on it stays 12,345 and prints as
// 123.45.
double ShownStmtAmount(const EngineState& s, double cents) {
    // The 12-month layouts and the single-period ones each have their own cents setting.
    // FormatStmtAmount makes the same choice, and the two must agree, or the pattern would not fit
    // the rounding.
    const bool withCents = s.b12MonthState ? s.f.bCents12 : s.f.bCents1;
    // A member's weighted amount can hold parts of a cent; what is printed, and so what totals and percentage bases
    // add up, is the whole cent.
    if (withCents) return app::RoundToWhole(cents);
    return RoundToDollarCents(cents);
}

// Works through the state: it reads dAmtRaw and leaves the rounded amount in dAmtShown and the
// text in sAmtText. Set dAmtRaw first, or call AmountText, which does so.
void FormatStmtAmount(EngineState& s) {
    s.dAmtShown = ShownStmtAmount(s, s.dAmtRaw);
    const bool cents = s.b12MonthState ? s.f.bCents12 : s.f.bCents1;
    // Compares equal for a negative zero too, so a small credit that rounds away prints as a plain
    // 0 without a minus sign.
    if (!cents && s.dAmtShown == 0) {
        s.sAmtText = QStringLiteral("0");
        return;
    }
    QString format;
    if (cents) {
        // These patterns ask for no digit before the decimal point, so 7 cents prints as .07. The
        // whole-dollar patterns below end in 0.
        format = s.f.bCommas ? QStringLiteral("##,###,###,###.00") : QStringLiteral("#####.00");
    } else {
        format = s.f.bCommas ? QStringLiteral("##,###,###,##0") : QStringLiteral("####0");
    }
    s.sAmtText = platform::Format(s.dAmtShown / 100, format).trimmed();
}

// Overwrites dAmtRaw, dAmtShown and sAmtText on the way, so a caller that still needs an earlier
// amount from the state must copy it before calling.
QString AmountText(EngineState& s, double cents) {
    s.dAmtRaw = cents;
    FormatStmtAmount(s);
    return s.sAmtText;
}

// Gives the grid a number where it can, which saves formatting the amount and reading it back. The
// number is in dollars: with cents on, 123,456 cents gives 1234.56.
LineCell AmountCell(EngineState& s, double cents) {
    // The shown amount is whole cents (or whole dollars); below 10^13 cents its text, "-1,234" or "1,234.56" or
    // ".07", reads back as exactly the shown amount divided by 100.
    const double shown = ShownStmtAmount(s, cents);
    const platform::NumberSettings& ns = platform::numberSettings();
    // Falls back to text when the separators are not the point and comma that the readers of this
    // file expect, or when the amount is too large. The negated comparison also catches a NaN,
    // which fails every ordering test.
    if (ns.decimal != u'.' || ns.thousands != u',' || !(std::fabs(shown) < 1e13) || shown != std::trunc(shown))
        return LineCell(AmountText(s, cents));
    LineCell cell;
    // Replaces a possible negative zero by a plain one.
    cell.number = shown == 0 ? 0.0 : shown / 100;
    return cell;
}

// With cents off, 12,345 cents gives a cell of 123.45 where AmountCell gives 123, so a sum over
// such cells does not gather rounding differences. An amount shown as zero stays exactly zero, and
// a cell that came back as text is left as it is.
LineCell UnroundedAmountCell(EngineState& s, double cents) {
    LineCell cell = AmountCell(s, cents);
    if (cell.number && *cell.number != 0) cell.number = cents / 100;
    return cell;
}

// Part and base only have to be in the same unit, since only their ratio counts. A zero base gives
// a dash instead of a division by zero; with one decimal, 699 of 1,000 gives 69.9%.
QString FormatStmtPercent(EngineState& s, double part, double base) {
    if (base == 0) return QStringLiteral("-");
    const int n = PercentDecimals(s);
    auto pattern = [](int decimals) {
        return decimals == 0 ? QStringLiteral("#,##0%") : QStringLiteral("#,###.") + QString(decimals, u'0') + u'%';
    };
    // The patterns of 0 to 9 decimals made once; a balance sheet formats a percentage for every line and period.
    static const std::array<QString, 10> made = [&] {
        std::array<QString, 10> a;
        for (int d = 0; d < 10; ++d) a[size_t(d)] = pattern(d);
        return a;
    }();
    // A share that rounds to nothing at the shown decimals is shown as nothing, never as a negative zero ("-.0%").
    double share = part / base;
    // The 2 added to the decimals accounts for the percent scale. With one decimal the factor is
    // 1,000, so a share of 0.0004 (0.04%) gives 0.4 and becomes zero, while 0.0006 gives 0.6 and
    // is kept.
    if (std::fabs(share) * std::pow(10.0, std::max(0, n) + 2) < 0.5) share = 0;
    return platform::Format(share, n >= 0 && n < 10 ? made[size_t(n)] : pattern(n));
}

// Dividing by the size of the comparison keeps the sign of the variance: a variance of 50 against
// -200 shows as 25%, not -25%.
QString VariancePercent(EngineState& s, double variance, double compare) {
    return FormatStmtPercent(s, variance, std::abs(compare));
}

// Index of the balance a period's change is measured from. Monthly, month 5 looks back to 4;
// quarterly, months 4 to 6 all look back to 3, and months 1 to 3 to index 0, the slot before the
// first month.
int PriorPeriodOf(const EngineState& s, int m) { return s.f.bQuarterly ? ((m - 1) / 3) * 3 : m - 1; }

// The tax is rounded to whole cents first and then turned negative for liability and equity
// accounts. At a rate of 0.25, a difference of 10,000 cents gives 2,500, or -2,500 for a
// liability.
double DeferredTaxOf(EngineState& s, double difference, long code) {
    double tax = app::RoundToWhole(difference * s.dDeferredTaxRate);
    if (app::IsLiabEquityAcct(code)) tax = -tax;
    return tax;
}

namespace {

// The common amount text, a whole number of at most 15 digits with thousands commas and a minus sign ("-12,345"),
// read without copies; its value is exact, as toDouble gives it. Any other text is left to the general reading.
std::optional<double> PlainWholeAmount(const QString& text) {
    const QChar* p = text.constData();
    const QChar* end = p + text.size();
    while (p < end && p->isSpace()) ++p;
    while (end > p && end[-1].isSpace()) --end;
    bool negative = false;
    if (p < end && *p == u'-') {
        negative = true;
        ++p;
    }
    qint64 value = 0;
    int digits = 0;
    for (; p < end; ++p) {
        const char16_t c = p->unicode();
        // Commas are skipped wherever they stand, as the general reading does by removing them
        // all, so both readings accept the same grouping.
        if (c == u',') continue;
        // Fifteen digits stay below 2^53, so the conversion to double is exact. A decimal point, a
        // percent sign or a letter ends the quick reading here; leading zeros count towards the
        // limit.
        if (c < u'0' || c > u'9' || ++digits > 15) return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    if (digits == 0 || (negative && value == 0)) return std::nullopt;  // "-0" is left to the general reading
    return negative ? -double(value) : double(value);
}

}  // namespace

// Blank text, a lone dash and a text ending in a percent sign all count as not numeric; callers
// that want percentages cut the sign off before asking.
bool IsNumericText(const QString& text) {
    if (PlainWholeAmount(text)) return true;
    QString t = text.trimmed();
    t.remove(u',');
    if (t.isEmpty()) return false;
    bool ok = false;
    t.toDouble(&ok);
    return ok;
}

double ParseAmountText(const QString& text) {
    if (const auto plain = PlainWholeAmount(text)) return *plain;
    QString t = text.trimmed();
    t.remove(u',');
    // A percentage is returned as a fraction: 69.90% gives 0.699.
    if (t.endsWith(u'%')) {
        t.chop(1);
        return t.toDouble() / 100;
    }
    return t.toDouble();
}

// ---- captions

QString JoinCaption(const QString& prefix, const QString& name, const QString& suffix) {
    // A name equal to its own upper case pulls the added words up with it: CASH gives TOTAL CASH,
    // Cash gives Total Cash. A name without letters, such as 401, also passes this test.
    if (name == name.toUpper()) return prefix.toUpper() + name + suffix.toUpper();
    return prefix + name + suffix;
}

QString TotalCaption(const QString& name) { return JoinCaption(QStringLiteral("Total "), name, QString()); }

QString UpperIfUpper(const QString& model, const QString& text) {
    return model == model.toUpper() ? text.toUpper() : text;
}

namespace {

// Cuts the right end only; leading spaces stay, since they may be a caption's indent.
QString RTrim(QString t) {
    while (!t.isEmpty() && t.back().isSpace()) t.chop(1);
    return t;
}

}  // namespace

QString AcctCaption(EngineState& s) {
    QString name = RTrim(s.cur.name);
    // Cuts at the first slash, so Cash/Branch becomes Cash, and trims again for a space that stood
    // before the slash. This has to come before the account number is added, or the cut would take
    // the number away too.
    if (!s.f.bAcctQualifier && name.contains(u'/')) name = RTrim(name.left(name.indexOf(u'/')));
    if (s.f.bAcctNumbers) name += QStringLiteral(" (") + QString::number(s.cur.no) + u')';
    return name;
}

// Accounts are indented by eight spaces only where they share a column with the categories, so the
// level shows by position. In the 12-month layout bIndent12 must be on as well. In either case
// trailing spaces are removed.
QString IndentAcctName(EngineState& s, const QString& text, bool layout12) {
    if (s.c.colCategory == s.c.colAccount && (s.f.bIndent12 || !layout12)) {
        // Put together in one string: a chart of thousands of accounts indents every line.
        qsizetype length = text.size();
        while (length > 0 && text.at(length - 1).isSpace()) --length;
        QString indented;
        indented.reserve(8 + length);
        indented.append(QLatin1StringView("        "));
        indented.append(text.constData(), length);
        return indented;
    }
    return RTrim(text);
}

// The same rule one level up: four spaces where categories share the groups' column, half the
// accounts' indent, so the levels step inwards.
QString IndentCatName(EngineState& s, const QString& text, bool layout12) {
    if (s.c.colGroup == s.c.colCategory && (s.f.bIndent12 || !layout12)) return QString(4, u' ') + RTrim(text);
    return RTrim(text);
}

// A multi-entity report gets the caption unchanged, as does a call with an empty percentage text,
// so no empty parentheses appear.
QString AppendOwnership(EngineState& s, const QString& caption, const QString& pctText) {
    if (!IsMultiEntityReport(s.JTITLE) && !pctText.isEmpty()) return caption + QStringLiteral(" (") + pctText + u')';
    return caption;
}

QString QualifierHeading() {
    if (!QualifierInUse()) return QString();
    return pickers::CurrentQualifierHeading();  // the qualifier of the pass now running
}

// A qualifier of spaces alone counts as none; QualifierHeading and MatchQualifier both rely on
// this test before they turn to the pickers.
bool QualifierInUse() { return !GLOBAL.sAcctQual.trimmed().isEmpty(); }

// The account qualifier rule is the pickers' one; a list's current pass is in GLOBAL.sAcctQual.
bool MatchQualifier(const QString& accountName) {
    // Without a qualifier every account passes, and the pickers' rule is not asked.
    if (!QualifierInUse()) return true;
    return pickers::AccountNamePassesQualifier(accountName);
}

// With the selection dialog's "Use Chart of Accounts Selection" checked, only marked chart positions are reported.
bool ChartSelectionPasses(const EngineState& s, long position) { return s.ctx.chartSelectionPasses(position); }

// Collects the records of the marked chart entries whose type is 4 or higher. The result is a set,
// so a record that stands at several chart positions appears once.
std::set<long> ChartSelectedAccounts(EngineState& s) {
    std::set<long> accounts;
    const report::ChartIndex& chart = s.chart();
    if (chart.lCOAIdxCode.empty()) return accounts;
    // Element 0 of lCOAIdxCode holds the number of entries, which start at 1. The count is capped
    // by the record list, and the loop by the type list as well, so a count larger than either
    // cannot read past the end.
    const long count = std::min<long>(chart.lCOAIdxCode[0], long(chart.lCOAIdxRec.size()) - 1);
    for (long i = 1; i <= count && size_t(i) < chart.ICOAIdxType.size(); ++i)
        if (chart.ICOAIdxType[size_t(i)] >= 4 && pickers::IsChartEntrySelected(i))
            accounts.insert(chart.lCOAIdxRec[size_t(i)]);
    return accounts;
}

// ---- cells

namespace {

void PutAmount(long col, long row, const QString& text) {
    // A column number of 0 or less means the report does not have that column. The writers can
    // therefore pass every role without asking first, and the amount is dropped.
    if (col <= 0) return;
    // The common amount text is read once.
    if (const auto plain = PlainWholeAmount(text)) SetCellNumber(col, row, *plain);
    else if (IsNumericText(text))
        SetCellNumber(col, row, ParseAmountText(text));
    else
        SetCellAmountText(col, row, text);
}

void PutAmount(long col, long row, const LineCell& cell) {
    // A cell without a number carries text, which goes through the text version above and may
    // still end up as a number there.
    if (!cell.number) return PutAmount(col, row, cell.text);
    if (col > 0) SetCellNumber(col, row, *cell.number);
}

// A percentage of a statement line is a finished text: it shows as FormatStmtPercent wrote it ("100.0%", "69.90%",
// "-"), on screen and in every export.
void PutPercent(long col, long row, const QString& text) {
    if (col <= 0) return;
    SetCellPercentText(col, row, text);
}

// The budget percentages of report 18 are parsed back from their texts and go into the grid as numbers, which the
// percent column's format shows.
void PutParsedPercent(long col, long row, const QString& text) {
    if (col <= 0) return;
    // A text without a percent sign gets one added, so that ParseAmountText divides by 100 in both
    // cases: 12.5 and 12.5% both store 0.125. A dash is not numeric and stays text.
    if (IsNumericText(text) || (text.endsWith(u'%') && IsNumericText(text.left(text.size() - 1))))
        SetCellNumber(col, row, ParseAmountText(text.endsWith(u'%') ? text : text + u'%'));
    else
        SetCellPercentText(col, row, text);
}

}  // namespace

// Decides in PutBalanceLine whether the tax basis, market value, basis or budget, difference and
// deferred tax columns are filled.
bool IsBasisReport(int JTITLE) {
    switch (JTITLE) {
    case 16: case 17: case 18: case 40: case 41: case 52: return true;
    default: return false;
    }
}

// Adds one grid row and hands its number back in row; the report number then picks which of the
// given amounts go to which columns. Callers may pass all amounts, as those a report does not show
// are ignored.
void PutIncomeLine(EngineState& s, long& row, const QString& name, const LineCell& periodActual,
                   const LineCell& periodCompare, const LineCell& ytdActual, const LineCell& ytdCompare,
                   const LineCell& variance, const QString& pct1, const QString& pct2, const QString& pct3,
                   int spacerAfter, int section) {
    const ColumnRoles& c = s.c;
    const ReportFlags& f = s.f;
    row = AddRowText(c.colEntity, s.sEntityCell);
    SetCellText(c.colAccount, row, name);
    switch (s.JTITLE) {
    case 6:
        PutAmount(c.colActual, row, periodActual);
        if (f.bPctAnalysis) PutPercent(c.colPctActual, row, pct1);
        if (f.bCompareColumn) {
            PutAmount(c.colCompare, row, periodCompare);
            PutAmount(c.colVariance, row, variance);
            if (f.bPctAnalysis) {
                PutPercent(c.colPctCompare, row, pct2);
                PutPercent(c.colVariancePct, row, pct3);
            }
        }
        break;
    case 15:
    case 25:
        // These two reports work on year-to-date amounts throughout: the actual column takes
        // ytdActual, and the comparison goes to its own analysis column.
        if (f.bCompareColumn) {
            PutAmount(c.colCompareAnalysis, row, ytdCompare);
            PutAmount(c.colVariance, row, variance);
            if (f.bPctAnalysis) {
                PutPercent(c.colPctCompare, row, pct2);
                PutPercent(c.colVariancePct, row, pct3);
            }
        }
        PutAmount(c.colActual, row, ytdActual);
        if (f.bPctAnalysis) PutPercent(c.colPctActual, row, pct1);
        break;
    case 51:
        // One row serves both statements here. A line of an income section fills the year-to-date
        // column and puts zeros in the three balance columns; any other line does the reverse, so
        // each amount column holds a number.
        if (app::IsIncomeSection(section)) {
            PutAmount(c.colActualYtd, row, ytdActual);
            PutAmount(c.colBalance, row, QStringLiteral("0"));
            PutAmount(c.colBasisOrBudget, row, QStringLiteral("0"));
            PutAmount(c.colTaxBasis, row, QStringLiteral("0"));
        } else {
            PutAmount(c.colBalance, row, ytdActual);
            PutAmount(c.colBasisOrBudget, row, ytdActual);
            PutAmount(c.colTaxBasis, row, ytdActual);
            PutAmount(c.colActualYtd, row, QStringLiteral("0"));
        }
        break;
    default:
        // Report 5 shows the period and year-to-date actuals without a comparison, even when the
        // compare flag is on.
        if (f.bCompareColumn && s.JTITLE != 5) {
            PutAmount(c.colCompare, row, periodCompare);
            PutAmount(c.colCompareYtd, row, ytdCompare);
        }
        PutAmount(c.colActual, row, periodActual);
        PutAmount(c.colActualYtd, row, ytdActual);
        break;
    }
    // The spacer's row number is not taken over, so row still points at the line itself.
    if (spacerAfter == 1) AddSpacerRow(c.colEntity, s.sEntityCell);
}

// Adds one balance sheet row and returns its number in row. Report 46 prints no lines: it leaves
// before a row is added, and row keeps the value the caller gave it.
void PutBalanceLine(EngineState& s, long& row, const QString& shares, const QString& category2, const QString& acctId,
                    const QString& name, const LineCell& balance, const LineCell& marketValue,
                    const LineCell& basisOrBudget, const LineCell& taxBasis, const QString& difference,
                    const QString& deferredTax, const QString& pctTotal, const QString& pct2, int noWorkingPct,
                    int spacerAfter, bool workingOrLiab) {
    const ColumnRoles& c = s.c;
    const ReportFlags& f = s.f;
    if (s.JTITLE == 46) return;
    row = AddRowText(c.colEntity, s.sEntityCell);
    SetCellText(c.colCategory2, row, category2);
    SetCellText(c.colAcctId, row, acctId);
    SetCellAmountText(c.colShares, row, shares);
    SetCellText(c.colAccount, row, name);
    PutAmount(c.colBalance, row, balance);
    if (IsBasisReport(s.JTITLE)) {
        PutAmount(c.colTaxBasis, row, taxBasis);
        PutAmount(c.colMarketValue, row, marketValue);
        PutAmount(c.colBasisOrBudget, row, basisOrBudget);
        PutAmount(c.colDifference, row, difference);
        PutAmount(c.colDeferredTax, row, deferredTax);
    }
    if (f.bPctAnalysis) {
        PutPercent(c.colPctTotalAssets, row, pctTotal);
        if (s.JTITLE == 18) {
            PutParsedPercent(c.colPctBudget, row, pct2);
            // The variance percentage is worked out here from the difference and the budget, and
            // is a dash if either is not numeric. Since it is formatted first and then parsed
            // back, the grid number carries only the shown decimals.
            const QString pv = IsNumericText(difference) && basisOrBudget.isNumeric()
                                   ? VariancePercent(s, ParseAmountText(difference), basisOrBudget.value())
                                   : QStringLiteral("-");
            PutParsedPercent(c.colPctVariance, row, pv);
        }
    }
    if (noWorkingPct != 1 && workingOrLiab && f.bPctAnalysis && f.bWorkingAssets)
        PutPercent(c.colPctWorkingAssets, row, pct2);
    if (spacerAfter == 1) AddSpacerRow(c.colEntity, s.sEntityCell);
}

// Index 0 of the arrays is the opening amount, 1 to 12 are the months and 13 is the total. The
// text arrays are taken by value because blank months and quarter sums are written into them. The
// raw arrays are optional, hold unrounded cents and match the texts index by index.
void ISBS12PrintLine(EngineState& s, long& row, const QString& category2, const QString& acctId, const QString& name,
                     std::array<QString, 14> amounts, std::array<QString, 14> compares, int reverseSign,
                     int balanceLine, const Series14* rawAmounts, const Series14* rawCompares) {
    const ColumnRoles& c = s.c;
    const ReportFlags& f = s.f;
    const int J = s.JTITLE;
    switch (J) {
    case 7: case 8: case 9: case 19: case 20: case 27: case 28: case 45: break;
    default:
        EngineBox(QStringLiteral("Invalid report") + platform::StrNum(J) + QStringLiteral(" for ISBS12PrintLine"));
        return;
    }
    row = AddRowText(c.colEntity, s.sEntityCell);
    SetCellText(c.colCategory2, row, category2);
    SetCellText(c.colAcctId, row, acctId);
    SetCellText(c.colAccount, row, name);
    // The months after the last one the report runs through are blank; their comparison too (the 12-month analysis
    // shows its budget or last year beside the months with actual figures, which its year total adds).
    if (s.IActLastMth < 12)
        for (int i = s.IActLastMth + 1; i <= 12; ++i) {
            amounts[size_t(i)].clear();
            compares[size_t(i)].clear();
        }
    // Income-like lines start at month 1 and have a total; the others start with the opening
    // amount at index 0 and get no total column here.
    const bool incomeLike = s.IStmtKind == 1 || J == 7;
    const int first = incomeLike ? 1 : 0;
    auto colOf = [&](int i) -> long {
        // In report 20 each month takes four columns: month 1 of an income-like line falls on
        // colFirstMonth (4 - 1 - 3 = 0), month 2 four columns further. Elsewhere the columns
        // follow each other one by one.
        return J == 20 ? c.colFirstMonth + 4 * i - first - 3 : c.colFirstMonth + i - first;
    };
    auto write = [&](long col, const QString& text) {
        // A blank month becomes an empty cell rather than a zero, so it stays apart from a month
        // whose amount is 0.
        if (text.trimmed().isEmpty())
            SetCellText(col, row, QString());
        else
            PutAmount(col, row, text);
    };
    // The 12-month cash-account list's Grand Total is the grid's sum of its lines: each holds its unrounded amount.
    auto writeAmount = [&](long col, const QString& text, double cents) {
        if (J == 45 && rawAmounts && !text.trimmed().isEmpty())
            PutAmount(col, row, UnroundedAmountCell(s, cents));
        else
            write(col, text);
    };
    Series14 quarterRawA{}, quarterRawC{};
    if (!f.bQuarterly) {
        for (int i = first; i <= 12; ++i)
            writeAmount(colOf(i), amounts[size_t(i)], rawAmounts ? (*rawAmounts)[size_t(i)] : 0);
    } else {
        // The last month closes its quarter even when that is incomplete: with IPeriod 5, month 3
        // takes months 1 to 3 and month 5 takes months 4 and 5.
        const int last = (J == 9 || J == 28) ? 12 : GLOBAL.IPeriod;
        // Sums in dollars from the texts, or in cents from the unrounded amounts when the caller gave them.
        double sumA = 0, sumC = 0;
        bool anyA = false, anyC = false;
        auto quarterText = [&](double sum, const Series14* raw) {
            return raw ? AmountText(s, sum) : platform::CStrNum(sum);
        };
        // The quarters' unrounded sums take the place of their months' amounts, as their texts do.
        if (rawAmounts) quarterRawA = *rawAmounts;
        if (rawCompares) quarterRawC = *rawCompares;
        for (int i = first; i <= 12; ++i) {
            const auto I = size_t(i);
            if (!amounts[I].trimmed().isEmpty()) {
                const double v = rawAmounts ? (*rawAmounts)[I] : ParseAmountText(amounts[I]);
                // Activity is added up over the quarter, while a balance takes the latest month
                // that has one. Months of 100, 120 and 90 give 310 as activity and 90 as a
                // balance.
                if (incomeLike && balanceLine == 0)
                    sumA += v;
                else
                    sumA = v;
                anyA = true;
            }
            if (incomeLike && !compares[I].trimmed().isEmpty()) {
                sumC += rawCompares ? (*rawCompares)[I] : ParseAmountText(compares[I]);
                anyC = true;
            }
            // The opening amount is written by itself and then dropped, so it cannot stand in for
            // a first quarter whose months are all blank.
            if (i == 0) {
                writeAmount(colOf(0), amounts[0], rawAmounts ? (*rawAmounts)[0] : 0);
                sumA = 0;
                anyA = false;
            } else if (i % 3 == 0 || i == last) {
                // From here on the month that closes a quarter carries the quarter's text, which
                // the comparison part below reads. A quarter without any filled month stays blank
                // instead of showing 0.
                amounts[I] = anyA ? quarterText(sumA, rawAmounts) : QString();
                if (incomeLike) compares[I] = anyC ? quarterText(sumC, rawCompares) : QString();
                quarterRawA[I] = sumA;
                quarterRawC[I] = sumC;
                writeAmount(colOf(i), amounts[I], sumA);
                sumA = sumC = 0;
                anyA = anyC = false;
            } else {
                // Months inside a quarter get no amount in the grid; clearing their texts also
                // makes the comparison part treat them as blank.
                amounts[I].clear();
                compares[I].clear();
            }
        }
    }
    if (incomeLike) {
        // In report 20 the total has four columns as well, the last of them being colLastMonth, so
        // its amount stands three columns before.
        const long totalCol = J == 20 ? c.colLastMonth - 3 : c.colLastMonth;
        // A single space asks for a blank total, whereas an empty text means a total of zero; the
        // two must be kept apart by the caller.
        if (amounts[13] == QStringLiteral(" "))
            SetCellText(totalCol, row, QStringLiteral(" "));
        else if (amounts[13].isEmpty())
            SetCellNumber(totalCol, row, 0);
        else
            PutAmount(totalCol, row, amounts[13]);
    }
    // The comparison rows (12-month analysis) or columns (data output).
    if (!f.bCompareColumn || (J != 19 && J != 20)) return;
    const long accountRow = row;
    // A variance is the difference of the unrounded amounts, rounded once as an amount is (the line's amounts may
    // each have rounded the other way); from the texts only where the caller gave no amounts.
    const bool exact = rawAmounts && rawCompares;
    // Without both raw arrays these references are bound but not read, because variance then works
    // from the texts. In the quarterly case index 13 still holds the caller's total, since the
    // quarter loop stops at 12.
    const Series14& exactA = f.bQuarterly || !exact ? quarterRawA : *rawAmounts;
    const Series14& exactC = f.bQuarterly || !exact ? quarterRawC : *rawCompares;
    auto variance = [&](int i) {
        const auto I = size_t(i);
        // Example with cents off: 10,040 and 5,060 cents show as 100 and 51. Their exact
        // difference of 4,980 rounds to 5,000 and shows 50, where the texts would give 49.
        // Dividing by 100 brings it to dollars like the texts.
        const double v = exact ? ShownStmtAmount(s, exactA[I] - exactC[I]) / 100
                               : ParseAmountText(amounts[I]) - ParseAmountText(compares[I]);
        return reverseSign == 1 ? -v : v;
    };
    auto shown = [&](int i) { return !compares[size_t(i)].trimmed().isEmpty(); };
    auto colOfTotal = [&](int i) -> long { return i == 13 ? (J == 20 ? c.colLastMonth - 3 : c.colLastMonth) : colOf(i); };
    // Kind 0 writes the comparison, 1 the variance and 2 its percentage. The offset moves to the
    // right column inside a month's group of four and counts only for report 20; elsewhere each
    // kind has its own row.
    auto writeKind = [&](long r, int offset, int kind) {
        for (int i = first; i <= 13; ++i) {
            const long col = colOfTotal(i) + (J == 20 ? offset : 0);
            // No comparison, or (variance and percent) no amount of its own: an empty cell.
            if (!shown(i) || (kind > 0 && amounts[size_t(i)].trimmed().isEmpty())) {
                SetCellText(col, r, QString());
                continue;
            }
            if (kind == 0) {
                PutAmount(col, r, compares[size_t(i)]);
            } else if (kind == 1) {
                SetCellNumber(col, r, variance(i));
            } else {
                const double cmp = ParseAmountText(compares[size_t(i)]);
                // A zero comparison leaves the cell empty here, ahead of the dash that
                // FormatStmtPercent would give for it.
                if (cmp == 0)
                    SetCellText(col, r, QString());
                else
                    PutPercent(col, r, VariancePercent(s, variance(i), cmp));
            }
        }
    };
    // Report 20 keeps everything on the account's row: comparison, variance and percentage go one,
    // two and three columns right of the amount, whatever bVariance and bPctAnalysis say.
    if (J == 20) {
        writeKind(accountRow, 1, 0);
        writeKind(accountRow, 2, 1);
        writeKind(accountRow, 3, 2);
        return;
    }
    long r = AddRowText(c.colEntity, s.sEntityCell);
    SetCellText(c.colAccount, r,
                IndentAcctName(s, QStringLiteral("(") + CompareCaption(f.bLastYear, 1) + QStringLiteral(")"), true));
    writeKind(r, 0, 0);
    if (f.bVariance) {
        r = AddRowText(c.colEntity, s.sEntityCell);
        SetCellText(c.colAccount, r, IndentAcctName(s, QStringLiteral("(Variance)"), true));
        writeKind(r, 0, 1);
    }
    if (f.bPctAnalysis) {
        r = AddRowText(c.colEntity, s.sEntityCell);
        SetCellText(c.colAccount, r, IndentAcctName(s, QStringLiteral("(Variance%)"), true));
        writeKind(r, 0, 2);
    }
    // An empty row closes the group, so the next account stands apart from this one's comparison
    // rows.
    AddRowText(c.colEntity, s.sEntityCell);
    row = accountRow;
}

// ---- underline rules

namespace {

// Returns the columns to underline for the report. With range set, the two entries are the ends of
// a run of columns; otherwise each entry is one column. An empty list with known true means the
// report has no underlines, while known false means it is not listed here and callers show a
// message.
std::vector<long> UnderlineColumns(EngineState& s, bool& range, bool& known) {
    const ColumnRoles& c = s.c;
    range = false;
    known = true;
    const int J = s.JTITLE;
    const bool income = s.IStmtKind == 1;
    // These reports are settled before the statement kind is looked at, because their columns are
    // the same for both kinds.
    switch (J) {
    case 5: return {c.colActual, c.colActualYtd};
    case 51: return {c.colBalance, c.colBasisOrBudget, c.colTaxBasis, c.colActualYtd};
    case 7: case 9: case 19: case 20: case 27: case 28: case 45: case 8:
        range = true;
        return {c.colFirstMonth, c.colLastMonth};
    default: break;
    }
    if (income) {
        switch (J) {
        case 4: return {c.colActual, c.colCompare, c.colActualYtd, c.colCompareYtd};
        case 6: return {c.colActual, c.colCompare, c.colVariance};
        case 10: return {};
        case 15: case 25: return {c.colActual, c.colCompareAnalysis, c.colVariance};
        case 26: return {c.colCFActivity, c.colCFCompare, c.colCFActivityYtd, c.colCFCompareYtd};
        default: break;
        }
    } else {
        switch (J) {
        case 11: case 46: return {};
        case 13: case 14: case 42: case 43: case 44: return {c.colBalance};
        case 16: case 18: case 40: return {c.colBalance, c.colBasisOrBudget, c.colDifference};
        case 17: case 52: return {c.colBalance, c.colMarketValue, c.colBasisOrBudget, c.colTaxBasis};
        case 41: return {c.colBalance, c.colTaxBasis, c.colDifference, c.colDeferredTax};
        default: break;
        }
    }
    known = false;
    return {};
}

}  // namespace

void UnderlineStmtTotal(EngineState& s, bool withShares) {
    bool range = false, known = true;
    const std::vector<long> cols = UnderlineColumns(s, range, known);
    if (!known) {
        EngineBox((s.IStmtKind == 2 ? QStringLiteral("No uline for ") : QStringLiteral("No Uline for ")) +
                  platform::StrNum(s.JTITLE));
        return;
    }
    // The rule goes under the last used row, so call this right after the total line is written
    // and before any spacer or further row is added.
    const long row = GetUsedRowCount();
    if (row < 1) return;
    if (range)
        UnderlineCells(row, cols[0], cols[1]);
    else
        for (long col : cols) UnderlineCell(row, col);
    if (withShares && s.IStmtKind == 2) UnderlineCell(row, s.c.colShares);
}

// Adds a row below the final total, marks it as a heading row and the one above as the total row,
// then draws the double rule on the cells above the new row. The total must therefore be the last
// row when this is called.
void DoubleUnderlineFinal(EngineState& s) {
    bool range = false, known = true;
    std::vector<long> cols = UnderlineColumns(s, range, known);
    if (!known) {
        EngineBox((s.IStmtKind == 2 ? QStringLiteral("No Duline for ") : QStringLiteral("No DUline for ")) +
                  platform::StrNum(s.JTITLE));
        return;
    }
    const long row = AddRowText(s.c.colEntity, s.sEntityCell);
    MarkHeadingRow(row);
    MarkTotalRow(row - 1);
    // For report 5 the double rule runs through from the actual to the year-to-date column, while
    // UnderlineStmtTotal marks those two cells separately.
    if (s.JTITLE == 5) {
        range = true;
        cols = {s.c.colActual, s.c.colActualYtd};
    }
    if (range) {
        if (cols[0] > 0 && cols[1] > 0) DoubleUnderlineCellsAbove(row, cols[0], cols[1]);
    } else {
        for (long col : cols) DoubleUnderlineCellAbove(row, col);
    }
}

// ---- the current account

void LoadAcctFromRun(EngineState& s, long account) {
    CurrentAccount a;
    a.no = account;
    // An account that is not in the run still becomes current, with its number and otherwise the
    // defaults of CurrentAccount, so nothing of the previous account is left behind.
    if (s.run.has(account)) {
        const auto k = size_t(s.run.slot(account));
        a.name = s.run.name[k];
        a.code = s.run.code[k];
        a.fmt = s.run.fmt[k];
        a.desc = s.run.desc[k];
        a.payment = s.run.payment[k];
        a.bal = s.run.bal[k];
        a.bud = s.run.bud[k];
        // Only accounts with codes below 20000 take dates and basis figures from the run; for the
        // others these fields keep their defaults.
        if (a.code < 20000) {
            a.dates = s.run.dates[k];
            a.basis = s.run.info[k];
        }
    }
    s.cur = a;
    // The shared globals are set together with s.cur, so code that reads the current account from
    // either place sees the same one.
    GLOBAL.lActNo = a.no;
    GLOBAL.lActCode = a.code;
    GLOBAL.IActFmt = a.fmt;
    GLOBAL.sActName = a.name;
}

// Turns the signs of income, liability and equity accounts around, so a loaded -5,000 becomes
// 5,000; other accounts are left alone. Only the given months change, but payment and, for
// liabilities and equity, the basis figures flip at each call. A second call on the same account
// would turn them back.
void FlipLoadedSigns(CurrentAccount& a, int firstMonth, int lastMonth) {
    const bool income = app::IsIncomeAcct(a.code);
    const bool liab = app::IsLiabEquityAcct(a.code);
    if (!income && !liab) return;
    for (int i = firstMonth; i <= lastMonth; ++i) {
        a.bal[size_t(i)] = -a.bal[size_t(i)];
        a.bud[size_t(i)] = -a.bud[size_t(i)];
    }
    a.payment = -a.payment;
    // Element 4 of the basis figures is left out of the flip on purpose of the index list and
    // keeps its loaded sign.
    if (liab)
        for (int i : {0, 1, 2, 3, 5}) a.basis[size_t(i)] = -a.basis[size_t(i)];
}

// Weights an account by the ownership fractions in s.own, one for each index from 0 to 12, where 1
// means full ownership. It changes the amounts in place, so applying it twice would weight them
// twice.
void ApplyOwnership(EngineState& s, CurrentAccount& a) {
    const auto& p = s.own;
    if (a.code > 19999) {
        for (Series* series : {&a.bal, &a.bud}) {
            // Codes above 19999 hold running totals, so each month's change is weighted by that
            // month's share and added up again. Totals of 0, 100 and 300 with shares 0.5, 0.5 and
            // 1 become 0, 50 and 250. The copy is needed because the loop overwrites the values
            // whose differences it takes.
            Series old = *series;
            (*series)[0] = old[0] * p[0];
            for (int i = 1; i <= 12; ++i)
                (*series)[size_t(i)] = (*series)[size_t(i - 1)] + (old[size_t(i)] - old[size_t(i - 1)]) * p[size_t(i)];
        }
    } else {
        // Here each month's balance stands by itself and takes the share of its own month: 300 at
        // a share of 1 stays 300, whatever the earlier shares were.
        for (int i = 0; i <= 12; ++i) {
            a.bal[size_t(i)] *= p[size_t(i)];
            a.bud[size_t(i)] *= p[size_t(i)];
        }
        // The basis figures have no months, so they all take the share of the current period, held
        // within 0 to 12 to stay inside the array.
        const double w = p[size_t(std::clamp(GLOBAL.IPeriod, 0, 12))];
        for (auto& v : a.basis) v *= w;
    }
}

}  // namespace statements
