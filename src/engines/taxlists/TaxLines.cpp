// Tax lines and the rows of the tax layouts: the accounts of one tax code with their amounts by the amount basis,
// the code's heading and total, section totals, the 50 % reduction and the summary rows.
#include "engines/taxlists/TaxLines.h"

#include <cmath>

#include "app/CommonArea.h"
#include "app/NumberHelpers.h"
#include "ledger/AccountDisplayNames.h"
#include "ledger/LegacyGroups.h"
#include "report/ReportGridInterface.h"

namespace taxlists {

using namespace report;

namespace {


// Turns the accounts of one tax code into report rows and running sums. PrintTaxLine walks the
// chart index, asks TaxAccountAmounts for the figures of an account, writes its row and closes
// with the code's total, which adds the line to the Section's sums. The Section passes through all
// of this: it holds the caption still to be written, whether something stands above, and the sums
// that PrintLess50Reduction and PrintSectionTotal work on afterwards. Amounts stay in cents
// throughout and become dollars as they are written to a cell.
double Dollars(double cents) { return cents / 100.0; }

bool InCodes(int code, std::initializer_list<int> codes) {
    for (int c : codes)
        if (c == code) return true;
    return false;
}

// The amounts of a row by the basis: budgets only the projected column; a basis with projections before December
// the actual, projected and total columns; otherwise the actual column.
void WriteBasisAmounts(const Step& s, long row, double actual, double projected) {
    const int B = s.t.basis;
    const int P = s.ctx.period;
    // The cases match the end of TaxAccountAmounts, which returns a projection of 0 where just the
    // actual column is written here. Change the two together, or a column appears without figures
    // or figures go unseen.
    if (B == 3) {
        SetCellNumber(s.col.budget, row, Dollars(projected));
    } else if (B != 0 && P != 12) {
        SetCellNumber(s.col.actual, row, Dollars(actual));
        SetCellNumber(s.col.budget, row, Dollars(projected));
        SetCellNumber(s.col.total, row, Dollars(actual + projected));
    } else {
        SetCellNumber(s.col.actual, row, Dollars(actual));
    }
}

// The label of a heading: lower case, with the abbreviations and names the forms spell in capitals.
void HeadingCase(QString& label) {
    label = label.toLower();
    // Replaces the first occurrence and no later one. The search is case-sensitive, so it depends
    // on the lower-casing above.
    auto once = [&](const QString& from, const QString& to) {
        const qsizetype at = label.indexOf(from);
        if (at >= 0) label.replace(at, from.size(), to);
    };
    // The blanks on both sides keep the match to a word standing alone inside the label.
    once(QStringLiteral(" ee "), QStringLiteral(" EE "));
    once(QStringLiteral("fica"), QStringLiteral("FICA"));
    once(QStringLiteral("fit"), QStringLiteral("FIT"));
    once(QStringLiteral("ira"), QStringLiteral("IRA"));
    once(QStringLiteral("oid"), QStringLiteral("OID"));
    once(QStringLiteral("remic"), QStringLiteral("REMIC"));
    once(QStringLiteral("keogh"), QStringLiteral("Keogh"));
    once(QStringLiteral("roth"), QStringLiteral("Roth"));
    const qsizetype at = label.indexOf(QStringLiteral("schedule"));
    if (at >= 0) {
        label[at] = label[at].toUpper();
        // "schedule" has eight letters and a blank follows, so the schedule's own letter sits nine
        // places on: "schedule c" becomes "Schedule C". The size test covers a label that ends
        // with the word.
        if (at + 9 < label.size()) label[at + 9] = label[at + 9].toUpper();
    }
}

QString FirstUpper(QString text) {
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

// Leaves joined as it is once cap1 is used up, so a caption joined earlier survives until the
// section total needs it.
void MakeJoined(Section& sec) {
    if (sec.cap1.isEmpty()) return;
    sec.joined = sec.cap1.trimmed() + u' ' + sec.cap2.trimmed();
}

}  // namespace

// The month window is kept twice, in the common area and in the step. TaxAccountAmounts reads the
// step's copy when it turns signs, so set both through here.
void SetAmountMonths(Step& s, int mode, int first, int last) {
    GLOBAL.IActMode = mode;
    GLOBAL.IActFirstMth = first;
    GLOBAL.IActLastMth = last;
    s.actFirstMonth = first;
    s.actLastMonth = last;
}

long NewTaxRow(const Step& s) {
    const long row = NextGridRow();
    SetCellText(s.col.entity, row, s.entityTitle);
    return row;
}

int TaxAmountDecimals(const Step& s) { return s.t.cents ? 2 : 0; }

// Rounds to whole dollars but stays in cents, halves going away from zero: 1250 gives 1300 and
// -1249 gives -1200. Amounts under 50 cents return a plain 0, which also avoids a negative zero
// from copysign.
double TaxAmountRounded(const Step& s, double cents) {
    if (s.t.cents) return cents;
    if (std::fabs(cents) < 50) return 0;
    return std::copysign(std::floor(std::fabs(cents) / 100.0 + 0.5) * 100.0, cents);
}

QString TaxAccountText(const Step& s, const CachedAccount& a) {
    return ledger::ActNameWithNo(ledger::StripActQualifier(a.name, !s.t.keepQualifier), a.no, s.t.accountNumbers);
}

// Hands out one caption line per call: the first row gets cap1, the second cap2, later rows
// nothing. The joined text has to be made before cap1 is cleared, because MakeJoined does nothing
// without it.
void TakeSectionCaption(const Step& s, Section& sec, long row) {
    if (!sec.cap1.isEmpty()) {
        SetCellText(s.col.formLine, row, sec.cap1);
        MakeJoined(sec);
        sec.cap1.clear();
    } else if (!sec.cap2.isEmpty()) {
        SetCellText(s.col.formLine, row, sec.cap2);
        sec.cap2.clear();
    }
}

void TaxAccountAmounts(const Step& s, const CachedAccount& account, int code, double& actual, double& projected,
                       Sums& line) {
    // The sign changes below work on this copy, so the account passed in keeps its own figures.
    CachedAccount a = FlipCreditSigns(account);
    const int P = std::clamp(s.ctx.period, 0, 12);
    const int B = s.t.basis;
    const bool expense = a.code >= 30000;
    const bool income = a.code >= 20000 && a.code <= 29999;
    // On these codes the accounts of the other kind count against the line: expense accounts
    // (30000 and up) on the first list, income accounts (20000 to 29999) on the second.
    if ((InCodes(code, {8, 9, 81, 82, 84, 85, 118, 120, 122}) && expense) ||
        (InCodes(code, {32, 33, 76, 77}) && income)) {
        // The balance read below is that of period P, so it turns when P lies within the step's
        // month window. The limits 0 and 12 keep the index inside the months used here.
        for (int m = std::max(s.actFirstMonth, 0); m <= std::min(s.actLastMonth, 12); ++m)
            a.bal[size_t(m)] = -a.bal[size_t(m)];
        // Both budgets read below, month P and month 12, must carry the same sign or their
        // difference would be wrong.
        for (int m = P; m <= 12; ++m) a.bud[size_t(m)] = -a.bud[size_t(m)];
    }
    // These codes take a stored amount of the account instead of its balance, and just for formats
    // 23 and 24. They return before the basis is looked at, so there is no projection.
    if (code == 34 || code == 35) {
        projected = 0;
        actual = (a.fmt == 23 || a.fmt == 24) ? a.amounts[1] : 0;
        line.actual += actual;
        return;
    }
    // The same pattern with the payment of a format 34 account; other formats give 0 on these
    // codes.
    if (code == 83 || code == 86) {
        projected = 0;
        actual = a.fmt == 34 ? a.payment : 0;
        line.actual += actual;
        return;
    }
    const double balance = a.bal[size_t(P)];
    // The line's sum takes the balance under basis 3 too, although the account's own actual is
    // returned as 0 there.
    line.actual += balance;
    actual = B == 3 ? 0 : balance;
    projected = 0;
    if (P < 12) {
        // Basis 1 projects the budget still to come: at period 9 with budgets of 90000 at month 9
        // and 120000 at month 12, it is 30000 cents. Basis 2 extends the balance instead: 90000 at
        // period 9 gives 3 * 90000 / 9 = 30000.
        if (B == 1) projected = a.bud[12] - a.bud[size_t(P)];
        // The projection spreads the year to date over the months left; before the first month there is nothing
        // to spread, so it is 0.
        else if (B == 2) projected = P == 0 ? 0 : app::RoundToWhole(double(12 - P) * balance / double(P));
    }
    // Budgets only means the month 12 budget in full, whatever the period.
    if (B == 3) projected = a.bud[12];
    if (B == 3 || (P < 12 && B != 0)) line.projected += projected;
    else projected = 0;
}

QString ExpiredTaxCodeNote(const QString& codeName, int year) {
    // The name ends in an apostrophe and the two digits of the last year the provision held.
    const QString name = codeName.trimmed();
    const qsizetype n = name.size();
    // The length test comes first because the others index from the end. For a name ending in '86,
    // year 1986 gives no note and 1987 does; a year of 0, from a date that could not be read,
    // gives none either.
    if (n < 3 || name[n - 3] != u'\'' || !name[n - 2].isDigit() || !name[n - 1].isDigit()) return {};
    const QString digits = name.right(2);
    if (year <= 1900 + digits.toInt()) return {};
    return QStringLiteral("Note: Not valid after 19") + digits;
}

void UnderlineTaxAmounts(const Step& s, long row) {
    UnderlineCell(row, s.col.actual);
    UnderlineCell(row, s.col.budget);
    UnderlineCell(row, s.col.total);
}

// Rewrites the caller's label in heading case, and PrintTaxLine goes on to use it for the total:
// "Wages" prints as the heading "Wages" and then as "Total wages". The capital goes on a copy.
// Both caption lines are consumed here, so the rows below start without one.
void PrintTaxHeading(Step& s, Section& sec, QString& label) {
    if (sec.started) AddSpacerRow(s.col.entity, s.entityTitle);
    // The heading's rows are no lines of the report: Show Totals' breaks pass over them.
    long row = NewTaxRow(s);
    MarkNotTotalledRow(row);
    SetCellText(s.col.formLine, row, sec.cap1);
    HeadingCase(label);
    SetCellTextUnderlined(s.col.text, row, FirstUpper(label));
    if (!sec.cap2.isEmpty()) {
        row = NewTaxRow(s);
        MarkNotTotalledRow(row);
        SetCellText(s.col.formLine, row, sec.cap2);
    }
    MakeJoined(sec);
    sec.cap1.clear();
    sec.cap2.clear();
    sec.started = true;
}

void PrintHeadingOnly(Step& s, Section& sec, const QString& text) {
    if (!s.t.headings) return;
    // A copy, since PrintTaxHeading changes the label it is given.
    QString label = text;
    PrintTaxHeading(s, sec, label);
}

namespace {

// Called before whatever a tax line shows first, and does its work once. A line that shows no
// group or account therefore leaves no heading behind.
void OpenTaxLine(Step& s, Section& sec, QString& label, bool& lineStarted, bool byCategory) {
    if (lineStarted) return;
    if (s.t.headings) {
        PrintTaxHeading(s, sec, label);
    } else if (s.t.totals && s.t.accounts && sec.started) {
        // Without headings, a gap separates one code's total from the next code's accounts: a
        // spacer before a category row, a row holding a single blank before an account.
        if (byCategory) AddSpacerRow(s.col.entity, s.entityTitle);
        else {
            const long row = NewTaxRow(s);
            MarkNotTotalledRow(row);
            SetCellText(s.col.formLine, row, QStringLiteral(" "));
        }
    }
    lineStarted = true;
    sec.started = true;
}

void PrintTaxLineTotal(Step& s, Section& sec, int code, const QString& label, Sums& line) {
    if (s.t.totals) {
        // The underline belongs to the last account row, so it must be drawn before the total's
        // row is added.
        if (s.t.accounts) UnderlineTaxAmounts(s, GetUsedRowCount());
        const long row = NewTaxRow(s);
        TakeSectionCaption(s, sec, row);
        // "Total" makes sense just where accounts or a heading stand above; otherwise the row is
        // the code's only one and carries the bare label.
        SetCellText(s.col.text, row, (s.t.accounts || s.t.headings) ? QStringLiteral("Total ") + label : label);
        if (s.t.accounts) MarkSubtotalRow(row);
        WriteBasisAmounts(s, row, line.actual, line.projected);
        // A code of a provision that has run out says so under a total that holds anything.
        const QString note = ExpiredTaxCodeNote(TaxCodeLabel(s, code), s.asOfYear);
        if (!note.isEmpty() && (line.actual != 0 || line.projected != 0)) {
            const long noteRow = NewTaxRow(s);
            MarkNotTotalledRow(noteRow);
            SetCellText(s.col.text, noteRow, note);
        }
    }
    // The section takes the line's sums even when total rows are switched off, since the section
    // total depends on them.
    sec.sums += line;
    line = {};
}

}  // namespace

// Scans the chart index for entries of the code, types 3 (group) and 4 (account). The count for
// the code must equal the number of such entries: the total is printed, and the line added to the
// section, at the moment the countdown reaches 0.
bool PrintTaxLine(Step& s, Section& sec, int code, const QString& labelText, bool noHeading) {
    if (code < 0 || size_t(code) >= s.counts.size() || s.counts[size_t(code)] == 0) return false;
    QString label = labelText.isEmpty() ? TaxCodeLabel(s, code) : labelText;
    // Starting as already opened suppresses both the heading and the gap.
    bool lineStarted = noHeading;
    bool shown = false;
    bool used = false;
    Sums line;
    int remaining = s.counts[size_t(code)];
    const long count = s.chartCount();
    for (long i = 1; i <= count; ++i) {
        const auto at = size_t(i);
        const int type = s.ctx.chart.ICOAIdxType[at];
        if ((type != 3 && type != 4) || s.ctx.chart.ICOAIdxTax[at] != code) continue;
        // Counts down before the checks on marks and cache, so skipped entries do not hold back
        // the total.
        --remaining;
        if (type == 3) {
            if (sec.mode == 0) {
                OpenTaxLine(s, sec, label, lineStarted, true);
                shown = true;
                int32_t groupCode = 0;
                int16_t fmt = 0;
                QString name;
                ledger::legacy::groups::ReadGroup(s.ctx.chart.lCOAIdxRec[at], groupCode, name, fmt);
                const long row = NewTaxRow(s);
                MarkNotTotalledRow(row);  // the group's name over its accounts
                SetCellText(s.col.text, row, name.trimmed());
            }
        } else if (at < s.marks.size() && s.marks[at] != 0) {
            const CachedAccount* a = s.cached(s.ctx.chart.lCOAIdxRec[at]);
            if (a) {
                used = true;
                double actual = 0, projected = 0;
                TaxAccountAmounts(s, *a, code, actual, projected, line);
                // An inactive account with nothing to show gets no row. Its amounts have already
                // gone into the line by now.
                if (actual + projected != 0 || !IsAccountInactive(*a)) {
                    OpenTaxLine(s, sec, label, lineStarted, false);
                    shown = true;
                    if (s.t.accounts) {
                        const long row = NewTaxRow(s);
                        TakeSectionCaption(s, sec, row);
                        SetCellText(s.col.text, row, TaxAccountText(s, *a));
                        WriteBasisAmounts(s, row, actual, projected);
                    }
                }
            }
        }
        if (remaining <= 0) {
            // One account found is enough for a total, even if none of them earned a row.
            if (used) {
                PrintTaxLineTotal(s, sec, code, label, line);
                shown = shown || s.t.totals;
                // A line shown by its total alone is a line of the section: the next line's heading is set apart.
                sec.started = sec.started || s.t.totals;
            }
            break;
        }
        // A true result from Progress leaves at once: no total row is written and the section's
        // sums do not receive this line.
        if (Progress(s, QString(), double(i) / double(std::max<long>(count, 1)) * 100.0)) return shown;
    }
    return shown;
}

// Fills all three amount columns whatever the basis, unlike WriteBasisAmounts.
long PrintTaxAmountLine(Step& s, const QString& formLine, const QString& text, const Sums& sums) {
    const long row = NewTaxRow(s);
    SetCellText(s.col.formLine, row, formLine);
    SetCellText(s.col.text, row, text);
    SetCellNumber(s.col.actual, row, Dollars(sums.actual));
    SetCellNumber(s.col.budget, row, Dollars(sums.projected));
    SetCellNumber(s.col.total, row, Dollars(sums.actual + sums.projected));
    return row;
}

long PrintTaxSubtotal(Step& s, const QString& formLine, const QString& text, const Sums& sums) {
    const long row = PrintTaxAmountLine(s, formLine, text, sums);
    if (s.t.accounts) MarkSubtotalRow(row);
    return row;
}

// Marks the row as a subtotal even when account rows are off, where PrintTaxSubtotal would not.
long PrintTaxSubtotalMarked(Step& s, const QString& formLine, const QString& text, const Sums& sums) {
    const long row = PrintTaxAmountLine(s, formLine, text, sums);
    MarkSubtotalRow(row);
    return row;
}

void PrintSectionTotal(Step& s, Section& sec) {
    if (s.t.totals || s.t.accounts) UnderlineTaxAmounts(s, GetUsedRowCount());
    // Covers a section whose caption no row has taken yet; otherwise the text joined earlier is
    // used.
    MakeJoined(sec);
    const long row = PrintTaxAmountLine(s, sec.cap1, QStringLiteral("TOTAL ") + sec.joined, sec.sums);
    sec.cap1.clear();
    sec.cap2.clear();
    if (s.t.accounts || s.t.totals) MarkSubtotalRow(row);
    AddSpacerRow(s.col.entity, s.entityTitle);
}

void PrintLess50Reduction(Step& s, Section& sec) {
    // Half of each sum with the sign turned, in whole cents: 10000 gives -5000 and leaves 5000.
    // The sums change even when the row is not printed, so call this before PrintSectionTotal.
    const Sums reduction{app::RoundToWhole(-0.5 * sec.sums.actual), app::RoundToWhole(-0.5 * sec.sums.projected)};
    if (s.t.accounts || s.t.totals) PrintTaxSubtotal(s, QString(), QStringLiteral("Less: 50% reduction"), reduction);
    sec.sums += reduction;
}

long PrintDescriptionRow(Step& s, const QString& text) {
    const long row = NewTaxRow(s);
    MarkNotTotalledRow(row);
    SetCellText(s.col.text, row, text);
    return row;
}

void PrintSummaryRow(Step& s, const QString& text, const Sums& sums) {
    PrintTaxSubtotalMarked(s, QStringLiteral("  SUMMARY"), text, sums);
    AddSpacerRow(s.col.entity, s.entityTitle);
}

}  // namespace taxlists
