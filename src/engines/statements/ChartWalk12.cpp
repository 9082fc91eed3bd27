// The 12-column walk (12 months or 4 quarters) of income statements and balance sheets: per account the activity
// or balance of each period and a year total, with category, group and class totals by period.
#include <QScopeGuard>

#include "app/AccountClasses.h"
#include "app/CommonArea.h"
#include "app/FormatTypes.h"
#include "app/NumberHelpers.h"
#include "app/Progress.h"
#include "app/StringHelpers.h"
#include "report/ReportGridInterface.h"
#include "engines/statements/StatementState.h"
#include "engines/statements/Statements.h"

namespace statements {

using namespace report;
using namespace app;

namespace {

// Splits the walk in two: true means columns hold each month's activity, taken as differences of
// cumulative figures; false means they hold balances. It also decides whether the second class is
// printed with the reverse flag.
bool IncomeLike(EngineState& s) { return s.IStmtKind == 1 || s.JTITLE == 7; }

QString GroupCaption12(EngineState& s, long pos) {
    const long rec = s.chart().lCOAIdxRec[size_t(pos)];
    QString name = s.groupName(rec);
    while (!name.isEmpty() && name.back().isSpace()) name.chop(1);
    return name;
}

// Index 0 is the opening column, 1 to 12 are the periods and 13 is the year total. With zeroAsText
// a zero amount becomes "0" whatever AmountText returned for it, so total rows have a figure in
// every column.
std::array<QString, 14> Texts(EngineState& s, const Series14& v, bool zeroAsText) {
    std::array<QString, 14> t;
    for (size_t i = 0; i < 14; ++i) {
        t[i] = AmountText(s, v[i]);
        if (zeroAsText && app::IsZeroAmt(v[i])) t[i] = QStringLiteral("0");
    }
    return t;
}

void Add(Series14& to, const Series14& from) {
    for (size_t i = 0; i < 14; ++i) to[i] += from[i];
}

// The label moves to the separate category column when the layout has one.
void RouteToCategoryColumn(EngineState& s, QString& target, QString& label) {
    if (s.c.colCategory2 > 0) {
        target = label;
        label.clear();
    }
}

// The raw series go along with their texts, so both must come from the same a and c.
void WriteTotal12(EngineState& s, const QString& caption, const Series14& a, const Series14& c, int reverse) {
    QString label = caption, category2;
    RouteToCategoryColumn(s, category2, label);
    long row = 0;
    ISBS12PrintLine(s, row, category2, QString(), label, Texts(s, a, true), Texts(s, c, true), reverse, 0, &a, &c);
}

bool ShowsDetail(EngineState& s) {
    const ReportFlags& f = s.f;
    return f.bAccounts || f.bSymbolSubtotals;
}

// Safe to call repeatedly: the pending flag is cleared first, so a second call returns at once.
// The sums are reset even when subtotals are switched off and no row is written; otherwise one
// category's amounts would run into the next.
void CloseCategory12(EngineState& s, StmtWalkState& w) {
    if (!w.categoryPending) return;
    w.categoryPending = false;
    if (s.f.bCategorySubtotals) {
        // The last symbol's subtotal belongs to this category, so it has to be written before the
        // category total.
        FlushSymbolSubtotal(s, w, true);
        // With account or symbol rows above it the row is captioned as a total. Without them it is
        // the category's one line and carries the plain caption, minus its trailing colon.
        const QString label = ShowsDetail(s) ? IndentCatName(s, TotalCaption(w.categoryCaption), true)
                                            : IndentCatName(s, app::StripTrailingColon(w.categoryCaption), true);
        WriteTotal12(s, label, s.catA, s.catC, w.classCounter == 1 && IncomeLike(s) ? 1 : 0);
        if (ShowsDetail(s)) {
            // Marks the last used row, so it must directly follow the write of the total.
            MarkSubtotalRow(GetUsedRowCount());
            w.separatorDue = true;
        }
    }
    s.catA = {};
    s.catC = {};
}

// Callers close the category first, so that its subtotal lands above the group total.
void CloseGroup12(EngineState& s, StmtWalkState& w) {
    const ReportFlags& f = s.f;
    if (!w.groupPending) return;
    w.groupPending = false;
    if (f.bGroupTotals) {
        FlushSymbolSubtotal(s, w, true);
        // Category names alone are enough to call the row a total, but they do not make it a
        // marked subtotal row below.
        const bool detail = f.bSymbolSubtotals || f.bAccounts || f.bCategorySubtotals || f.bCategoryNames;
        WriteTotal12(s, detail ? TotalCaption(w.groupCaption) : w.groupCaption, s.grpA, s.grpC,
                     w.classCounter == 1 && IncomeLike(s) ? 1 : 0);
        if (f.bSymbolSubtotals || f.bAccounts || f.bCategorySubtotals) MarkSubtotalRow(GetUsedRowCount());
        // The next group of the class stands apart from this total by a separator row.
        w.separatorDue = true;
    }
    s.grpA = {};
    s.grpC = {};
}

// The class heading alone: a class whose total is due without a printed line shows its caption and its total, not
// the captions and zero totals of the last group and category its walk passed.
void ClassHeading12(EngineState& s, StmtWalkState& w) {
    // The flag lets the heading print once per class. It is set even when the layout has no class
    // column, because PrintClassTotal12 reads it to decide whether a total line is due.
    if (w.classHeading) return;
    if (s.c.colClass > 0) {
        const long row = AddRowText(s.c.colEntity, s.sEntityCell);
        SetCellTextCenteredUnderlined(s.c.colClass, row, w.classCaption);
        MarkGroupCaptionRow(row);
    }
    w.classHeading = true;
    w.separatorDue = false;
    w.somethingPrinted = true;
}

// The pending headings before an account line, as the one-period statements print them: the class caption; the
// group caption (or, with group names shown only on the group totals, a separator row); the category caption (or,
// with category names shown only on the category totals, a separator row). A due separator comes first.
void Headings12(EngineState& s, StmtWalkState& w) {
    ClassHeading12(s, w);
    PrintGroupHeading(s, w);
    PrintCategoryHeading(s, w, true);
}

}  // namespace

// Ends the current class: closes what is still open in it, stores its sums by class number, prints
// the total if the class has a heading, then moves classCounter on. With netWorth the counter
// stays where it is.
void PrintClassTotal12(EngineState& s, StmtWalkState& w, bool sections, bool netWorth) {
    const ReportFlags& f = s.f;
    const int J = s.JTITLE;
    const bool incomeLike = IncomeLike(s);
    const int counter = std::clamp(w.classCounter, 0, 2);
    if (!w.classHeading && !sections && (incomeLike || counter == 0)) ClassHeading12(s, w);
    CloseCategory12(s, w);
    CloseGroup12(s, w);
    // Stored before the reset at the end, and stored even if no total row is printed.
    // PrintIncomeStatement takes classA[1] from classA[0] to get the net line.
    s.classA[size_t(counter)] = s.clsA;
    s.classC[size_t(counter)] = s.clsC;
    if (counter == 1 && !incomeLike) s.sLiabilitiesLabel = w.classCaption;
    if (w.classHeading) {
        FlushSymbolSubtotal(s, w, true);
        UnderlineStmtTotal(s);
        QString caption = netWorth ? s.sNetWorthLabel : TotalCaption(w.classCaption);
        if (J == 45 && !netWorth) caption = TotalCaption(s.sReportTitle.toUpper());
        WriteTotal12(s, caption, s.clsA, s.clsC, incomeLike ? counter : 0);
        if (f.bAccounts || f.bSymbolSubtotals || f.bCategorySubtotals || f.bGroupTotals) MarkSubtotalRow(GetUsedRowCount());
        if (!incomeLike && counter == 0) {
            if (!sections)
                DoubleUnderlineFinal(s);
            else
                UnderlineStmtTotal(s);
        }
    }
    // The counter goes 0, 1, 2 and then stays at 2, so it keeps within the three class slots.
    if (!netWorth) {
        if (counter == 0) {
            if (w.classHeading && !IsCashAccountsReport(J)) AddSpacerRow(s.c.colEntity, s.sEntityCell);
            w.classCounter = 1;
        } else {
            w.classCounter = 2;
        }
    }
    s.clsA = {};
    s.clsC = {};
}

// Walks chart positions first to last. Entry types 1, 2 and 3 open a class, group or category and
// close the ones before; other nonzero types are accounts. The last class is left open on return,
// so the caller must follow with PrintClassTotal12, as PrintIncomeStatement does.
void WalkStmtSection12(EngineState& s, int section, bool sectionsFlag, long first, long last, StmtWalkState& w) {
    const ReportFlags& f = s.f;
    const int J = s.JTITLE;
    const bool incomeLike = IncomeLike(s);
    GLOBAL.IActFirstMth = 0;
    // The last month with figures: the current period, or 12 where budgets fill the rest of the
    // year. It is stored in both s and GLOBAL, and the net-worth lines printed after the walk read
    // it from s.
    int lastMonth = GLOBAL.IPeriod;
    if (J == 9) lastMonth = 12;
    if (J == 8 && s.IStmtKind == 1 && (f.bCompareColumn || s.ILastActualPeriod == 0)) lastMonth = 12;
    if (((J == 8 && s.IStmtKind == 2) || J == 45) && f.bBudgets) lastMonth = 12;
    s.IActLastMth = lastMonth;
    GLOBAL.IActLastMth = lastMonth;
    s.b12MonthState = true;
    const bool sections = sectionsFlag && s.tot.highestSection > 0;
    const int p = std::clamp(GLOBAL.IPeriod, 0, 12);
    for (long i = first; i <= last && s.IRunStatus == 0; ++i) {
        // The guard runs on every way out of the iteration, so entries skipped by continue still
        // count towards progress.
        const auto afterEntry = qScopeGuard([&] { WalkProgress(s, i, first, last); });
        const auto I = size_t(i);
        if (I >= s.chart().ICOAIdxType.size()) break;
        const int type = s.chart().ICOAIdxType[I];
        if (type == 0) continue;
        if (type >= 1 && type <= 3) {
            QString caption = GroupCaption12(s, i);
            if (type == 1) {
                // A class caption ends at its first double space: "INCOME  detail" becomes
                // "INCOME".
                const int dbl = int(caption.indexOf(QStringLiteral("  ")));
                if (dbl >= 0) caption = caption.left(dbl);
                CloseCategory12(s, w);
                CloseGroup12(s, w);
                // The first entry of a section has no earlier class to total. Callers therefore
                // set firstEntry before each walk.
                if (!w.firstEntry) PrintClassTotal12(s, w, sections);
                w.classHeading = w.groupHeading = w.categoryHeading = false;
                w.groupCaption.clear();
                w.categoryCaption.clear();
                if (J == 7) {
                    const bool decrease = s.tot.expenseClassPos > 0 && i >= s.tot.expenseClassPos;
                    caption = JoinCaption(decrease ? QStringLiteral("Realized Decr-") : QStringLiteral("Realized Incr-"),
                                          s.sNetWorthLabel, QString());
                }
                if (sectionsFlag && section >= 1)
                    caption = JoinCaption(caption + QStringLiteral(" for: "), SectionCaption(section), QString());
                w.classCaption = caption;
            } else if (type == 2) {
                CloseCategory12(s, w);
                CloseGroup12(s, w);
                w.groupCaption = caption;
                w.groupHeading = false;
                w.categoryCaption.clear();
                w.categoryHeading = false;
            } else {
                CloseCategory12(s, w);
                w.categoryCaption = caption;
                w.categoryHeading = false;
            }
            w.firstEntry = false;
            continue;
        }
        w.firstEntry = false;
        if (!TakeWalkAccount(s, i, section, sectionsFlag)) continue;
        const Series& bal = s.cur.bal;
        const Series& bud = s.cur.bud;
        Series14 a{}, c{};
        std::array<bool, 14> shown{};
        if (incomeLike) {
            const bool actual = (J == 7 || J == 8 || J == 19 || J == 20) && (s.ILastActualPeriod > 0 || J == 7);
            const int actualMonths = actual ? p : 0;
            // Budgets are cumulative, so a month is the difference from the month before: with
            // bud[0] = 0, bud[1] = 100 and bud[2] = 250, month 2 gets 150.
            for (int m = 1; m <= 12; ++m) c[size_t(m)] = bud[size_t(m)] - bud[size_t(m - 1)];
            for (int m = 1; m <= actualMonths; ++m) {
                a[size_t(m)] = bal[size_t(m)] - bal[size_t(m - 1)];
                shown[size_t(m)] = true;
            }
            const bool budgetFill = J != 19 && J != 20 &&
                                    (J == 9 || (J == 8 && f.bCompareColumn && p < 12) || (J == 8 && s.ILastActualPeriod == 0));
            if (budgetFill) {
                // Budget follows the actual months. For report 8 with a comparison, actuals and
                // period 4, months 1 to 4 stay actual and 5 to 12 take the budget. Report 9, or a
                // year without actuals, is budget from month 1.
                const int from = (s.ILastActualPeriod > 0 && J != 9) ? p + 1 : 1;
                for (int m = from; m <= 12; ++m) {
                    a[size_t(m)] = c[size_t(m)];
                    shown[size_t(m)] = true;
                }
            }
            // The comparison's year total covers the months the report runs through.
            for (int m = 1; m <= 12; ++m) {
                if (shown[size_t(m)]) a[13] += a[size_t(m)];
                // With lastMonth 4, c[13] adds months 1 to 4, although c[5] to c[12] still hold
                // their own budgets.
                if (m <= lastMonth) c[13] += c[size_t(m)];
            }
            shown[13] = true;
        } else {
            for (int m = 0; m <= p; ++m) {
                a[size_t(m)] = bal[size_t(m)];
                shown[size_t(m)] = true;
            }
            if (f.bBudgets)
                for (int m = p + 1; m <= 12; ++m) {
                    // Projects the balance by the budgeted change since the current period:
                    // balance 1000, budget 300 at p and 450 at month m give 1150.
                    a[size_t(m)] = bal[size_t(p)] + bud[size_t(m)] - bud[size_t(p)];
                    shown[size_t(m)] = true;
                }
        }
        // Absolute values keep offsetting months from hiding an account: 50 and -50 add up to 100,
        // though their year total is zero.
        double sum = 0;
        for (size_t m = 0; m < 14; ++m)
            if (shown[m]) sum += std::abs(a[m]);
        // Where the comparison prints under each account (reports 19 and 20), it is shown too: an account with a
        // budget and no activity yet keeps its line, as its budget is in the totals below it.
        if (incomeLike && f.bCompareColumn && (J == 19 || J == 20))
            for (size_t m = 1; m < 14; ++m)
                if (m <= size_t(lastMonth) || m == 13) sum += std::abs(c[m]);
        // Added before the small-amount test below, so an account too small for a line of its own
        // is still in the totals.
        Add(s.catA, a);
        Add(s.catC, c);
        Add(s.grpA, a);
        Add(s.grpC, c);
        Add(s.clsA, a);
        Add(s.clsC, c);
        if (sum < 0.5) continue;
        if (!incomeLike && f.bSymbolSubtotals) {
            // The symbol is the description up to its first comma, in capitals: "abc, class A"
            // gives "ABC". Only neighbouring accounts with the same symbol are summed together,
            // and one without a symbol starts a new subtotal each time.
            const QString symbol = s.cur.desc.section(u',', 0, 0).trimmed().toUpper();
            SymbolSubtotal& y = w.sym;
            if (symbol.isEmpty() || symbol != y.symbol) {
                // The previous symbol's row must be written before its fields are overwritten
                // here. y.per is not cleared in this block, so the code relies on the flush for
                // that.
                FlushSymbolSubtotal(s, w, true);
                y.symbol = symbol;
                y.prefix = s.cur.name.trimmed();
                y.fmt = s.cur.fmt;
                y.count = 1;
            } else {
                ++y.count;
                y.prefix = app::CommonPrefix(y.prefix, s.cur.name.trimmed());
            }
            for (size_t m = 0; m < 14; ++m) y.per[m] += a[m];
        }
        // Headings wait until an account has passed the amount test, so groups and categories
        // without such an account get none from this walk.
        Headings12(s, w);
        w.somethingPrinted = true;
        if (f.bAccounts) {
            std::array<QString, 14> at, ct;
            for (size_t m = 0; m < 14; ++m) {
                // A column outside the report's range stays blank, while a shown column goes
                // through AmountText even when its amount is zero.
                at[m] = shown[m] ? AmountText(s, a[m]) : QString();
                ct[m] = incomeLike ? AmountText(s, c[m]) : QString();
            }
            long row = 0;
            ISBS12PrintLine(s, row, w.categoryCaption, s.cur.desc, IndentAcctName(s, AcctCaption(s), true), at, ct,
                            incomeLike ? w.classCounter : 0, 0, &a, incomeLike ? &c : nullptr);
        }
    }
    // A stopped run leaves without closing totals, which would cover only part of the accounts.
    if (s.IRunStatus != 0) return;
    CloseCategory12(s, w);
    CloseGroup12(s, w);
}

// ---- the 12-column entry handlers for a builder with a walk of its own

void StmtGroupEntry12(EngineState& s, StmtWalkState& w, const QString& caption) {
    // The same steps as a group entry in WalkStmtSection12: totals of the old group are written
    // before its caption is replaced.
    CloseCategory12(s, w);
    CloseGroup12(s, w);
    w.groupCaption = caption;
    w.groupHeading = false;
    w.categoryCaption.clear();
    w.categoryHeading = false;
}

void StmtCategoryEntry12(EngineState& s, StmtWalkState& w, const QString& caption) {
    CloseCategory12(s, w);
    w.categoryCaption = caption;
    w.categoryHeading = false;
}

// Also drops both captions, so that later lines do not fall under the group just closed.
void StmtCloseGroup12(EngineState& s, StmtWalkState& w) {
    CloseCategory12(s, w);
    CloseGroup12(s, w);
    w.groupCaption.clear();
    w.categoryCaption.clear();
    w.groupHeading = w.categoryHeading = false;
}

// Prints from s.cur and ready-made texts, and adds nothing to the category, group or class sums; a
// caller that wants totals must add the amounts itself. With accounts switched off the headings
// still print and the section still counts as printed.
void StmtAcctLine12(EngineState& s, StmtWalkState& w, const std::array<QString, 14>& amounts) {
    Headings12(s, w);
    w.somethingPrinted = true;
    if (!s.f.bAccounts) return;
    long row = 0;
    ISBS12PrintLine(s, row, w.categoryCaption, s.cur.desc, IndentAcctName(s, AcctCaption(s), true), amounts, {},
                    w.classCounter, 0);
}

}  // namespace statements
