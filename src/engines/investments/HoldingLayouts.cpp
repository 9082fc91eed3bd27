// Column layouts of the holdings reports, set up on the first step of a run. Column numbers are offsets from the
// entity column, which only a family run has; each role's column is kept in the run memory for the writers.
#include <algorithm>
#include <initializer_list>

#include "app/CommonArea.h"
#include "app/MessageBoxes.h"
#include "engines/investments/InvestmentRun.h"
#include "platform/NumberFormat.h"
#include "report/ReportGridInterface.h"

namespace investments {

namespace {

using namespace report;

struct Headings {
    QString unit, basis, shortBasis, gain;
};

// The headings that follow "Percent From".
Headings PercentFromHeadings(const Run& r) {
    switch (r.o.percentFrom) {
    case 4: return {QStringLiteral("Prev Price"), QStringLiteral("Prev Quarter"), QStringLiteral("Prev Qtr "), QStringLiteral("Change")};
    case 3: return {QStringLiteral("Prev Price"), QStringLiteral("Prev Month"), QStringLiteral("Prev Mth "), QStringLiteral("Change")};
    case 2: return {QStringLiteral("Prev Price"), QStringLiteral("Begin of Year"), QStringLiteral("Begin Yr "), QStringLiteral("Change")};
    case 5: return {QStringLiteral("Unit Tax"), QStringLiteral("Tax Basis"), QStringLiteral("Tax"), QStringLiteral("Gain/Loss")};
    default: return {QStringLiteral("Unit Cost"), QStringLiteral("Cost Basis"), QStringLiteral("Cost"), QStringLiteral("Gain/Loss")};
    }
}

QString PercentColumnHeading(const Run& r) { return r.o.bPercentChange ? QStringLiteral("Change%") : QStringLiteral("Apprec%"); }

// The column setters of one layout: positions are offsets from the entity column.
class Layout {
public:
    explicit Layout(const Run& r) : r_(r) {
        GetEntityColumn(c().entity, off_);
    }
    long at(long n) const { return off_ + n; }
    void columns(long highest) { SetColumnCount(off_ + highest); }
    void columnsAt(long offset, long highest) { SetColumnCount(offset + highest); }
    void head(long col, const QString& text) { SetColumnHeader(col, text); }
    void amount(long col) { FormatAmountColumn(col, true, r_.o.bCents, true); }
    void amountCents(long col) { FormatAmountColumn(col, true, true, false); }
    void amount(long col, const QString& heading) {
        amount(col);
        head(col, heading);
    }
    void amountCents(long col, const QString& heading) {
        amountCents(col);
        head(col, heading);
    }
    void date(long col, const QString& heading) {
        SetDateColumn(col);
        head(col, heading);
    }
    void no() {
        SetTextColumnRight(c().no);
        head(c().no, QStringLiteral("No"));
    }
    void quantity() {
        SetNumericColumn(c().quantity, true, QString());
        head(c().quantity, QStringLiteral("Quantity"));
    }
    // The security name column: wide, left-aligned, merged where repeated names run together.
    void security(const QString& heading) {
        SetColumnWidth(c().security, 255);
        SetColumnLeft(c().security);
        head(c().security, heading);
    }
    void mergedSecurity(const QString& heading) {
        SetColumnWidth(c().security, 255);
        SetColumnLeft(c().security);
        SetColumnMerge(c().security);
        head(c().security, heading);
    }
    void hide(long col) { SetColumnHidden(col, true); }
    // Gives the roles their columns: the roles of the first list the first column, and so on.
    void place(std::initializer_list<std::initializer_list<long*>> columns) {
        long n = 0;
        for (const auto& roles : columns) {
            ++n;
            for (long* role : roles) *role = at(n);
        }
    }
    // The No column only with account numbers; otherwise hidden and no role.
    void dropAccountNo() {
        if (r_.o.bAccountNumbers) return;
        HideColumn(c().no);
        c().no = 0;
    }
    bool accountLines() const { return r_.o.bSymbolSubtotals || r_.o.bSameSymbol; }
    ColumnRoles& c() { return Memory().c; }

private:
    const Run& r_;
    long off_ = 0;
};

// The columns from No to the percent change that the portfolio layouts have in common.
void PortfolioValueColumns(Layout& l, const Run& r, const Headings& h) {
    const ColumnRoles& c = l.c();
    l.no();
    l.date(c.dateAcquired, QStringLiteral("Date Acquired"));
    l.amountCents(c.unit, h.unit);
    l.amount(c.basis, h.basis);
    l.amountCents(c.price, QStringLiteral("Market Price"));
    l.amount(c.value, QStringLiteral("Market Value"));
    l.head(c.mark, QStringLiteral(" "));
    FormatPercentColumn(c.totalPct, false, 1);
    l.head(c.totalPct, QStringLiteral("Total%"));
    l.amount(c.gain, h.gain);
    l.head(c.pct, PercentColumnHeading(r));
}

void SetHoldingsColumns(const Run& r) {  // reports 4 and 7
    Layout l(r);
    ColumnRoles& c = l.c();
    const Headings h = PercentFromHeadings(r);
    l.columns(13);
    l.place({{&c.category, &c.group}, {&c.symAcct}, {&c.quantity}, {&c.security}, {&c.no}, {&c.qualifier},
             {&c.dateAcquired}, {&c.basis}, {&c.price}, {&c.value}, {&c.gain}, {&c.income}, {&c.unit}});
    l.dropAccountNo();
    SetColumnWidth(c.category, 26);
    SetColumnMerge(c.category);
    l.head(c.category, QStringLiteral("Category"));
    SetColumnLeft(c.symAcct);
    l.head(c.symAcct, QStringLiteral("Sym/Acct#"));
    l.quantity();
    l.security(QStringLiteral("Security"));
    l.no();
    l.head(c.qualifier, QStringLiteral("Qualifier"));
    l.date(c.dateAcquired, QStringLiteral("Date Acquired"));
    l.amount(c.basis, h.basis);
    l.amountCents(c.price, QStringLiteral("Market Price"));
    l.amount(c.value, QStringLiteral("Market Value"));
    l.amount(c.gain, h.gain);
    l.amount(c.income, QStringLiteral("Div/Int"));
    HideColumn(c.unit);
    l.amountCents(c.unit, h.unit);
    if (!l.accountLines())
        for (long n : {2, 3, 4, 5, 6, 7, 9}) l.hide(l.at(n));
}

void SetGainLossColumns(const Run& r) {  // report 16
    Layout l(r);
    ColumnRoles& c = l.c();
    const Headings h = PercentFromHeadings(r);
    l.columns(8);
    l.place({{&c.quantity}, {&c.category, &c.group, &c.security}, {&c.no}, {&c.dateAcquired}, {&c.basis}, {&c.value},
             {&c.mark}, {&c.gain}});
    l.dropAccountNo();
    l.quantity();
    l.security(QStringLiteral("Security"));
    l.no();
    l.date(c.dateAcquired, QStringLiteral("Date Acquired"));
    l.amount(c.basis, h.basis);
    l.amount(c.value, QStringLiteral("Market Value"));
    l.head(c.mark, QStringLiteral(" "));
    l.amount(c.gain, h.gain);
    if (!l.accountLines())
        for (long n : {1, 3, 4}) l.hide(l.at(n));
}

void SetEvaluationColumns(const Run& r) {  // report 15
    Layout l(r);
    ColumnRoles& c = l.c();
    const Headings h = PercentFromHeadings(r);
    l.columns(9);
    l.place({{&c.quantity}, {&c.category, &c.group, &c.security}, {&c.no}, {&c.unit}, {&c.price}, {&c.priceChange},
             {&c.value}, {&c.mark}, {&c.gain}});
    l.dropAccountNo();
    l.quantity();
    l.security(QStringLiteral("Security"));
    l.no();
    l.amountCents(c.unit, h.unit);
    l.amountCents(c.price, QStringLiteral("Market Price"));
    l.amountCents(c.priceChange, QStringLiteral("Price Change"));
    l.amount(c.value, QStringLiteral("Market Value"));
    l.head(c.mark, QStringLiteral(" "));
    l.amount(c.gain, h.gain);
    if (!l.accountLines())
        for (long n : {1, 3, 4, 5, 6}) l.hide(l.at(n));
}

void SetAnalysisColumns(const Run& r) {  // reports 2 and 10: every line in two rows
    Layout l(r);
    RunMemory& m = Memory();
    ColumnRoles& c = m.c;
    ColumnRoles& d = m.lower;
    const Headings h = PercentFromHeadings(r);
    const bool other = r.JTITLE == 10;
    m.twoRows = true;
    l.columns(9);
    c.quantity = l.at(1);
    d.price = l.at(1);
    c.category = c.group = c.security = l.at(2);
    d.symAcct = l.at(2);
    c.no = l.at(3);
    d.term = l.at(3);
    c.dateAcquired = l.at(4);
    d.dateValued = l.at(4);
    c.basis = l.at(5);
    d.income = l.at(5);
    c.value = l.at(6);
    d.gain = l.at(6);
    c.mark = l.at(7);
    c.catPct = l.at(8);
    d.yield = l.at(8);
    c.totalPct = l.at(9);
    d.pct = l.at(9);
    d.entity = c.entity;
    l.dropAccountNo();
    DoubleHeaderRowHeight();
    auto head2 = [&](long col, const QString& upper, const QString& lower) {
        l.head(col, lower.isEmpty() ? upper : upper + u'\n' + lower);
    };
    SetNumericColumn(c.quantity, false, QString());
    head2(c.quantity, QStringLiteral("Quantity"), QStringLiteral("Price"));
    SetColumnWidth(c.category, 26);
    SetColumnWidth(c.security, 255);
    SetColumnLeft(c.security);
    SetColumnMerge(c.category);
    head2(c.security, other ? QStringLiteral("Investment Name") : QStringLiteral("Security"),
          other ? QStringLiteral("Description") : QStringLiteral("Sym/Acct#"));
    SetTextColumnRight(l.at(3));
    if (r.o.bAccountNumbers)
        head2(l.at(3), QStringLiteral("No"), QStringLiteral("St/Lt"));
    else
        l.head(l.at(3), QStringLiteral("St/Lt"));
    SetColumnHidden(l.at(3), false);
    SetColumnWidth(l.at(3), 5);
    head2(c.dateAcquired, QStringLiteral("Date Acquired"), QStringLiteral("Date Valued"));
    FormatAmountColumn(c.basis, true, r.o.bCents, false);
    head2(c.basis, h.shortBasis, other ? QStringLiteral("Income") : QStringLiteral("Div/Int"));
    FormatAmountColumn(c.value, true, r.o.bCents, false);
    head2(c.value, QStringLiteral("Balance"), h.gain);
    l.head(c.mark, QStringLiteral(" "));
    head2(c.catPct, QStringLiteral("Cat%"), other ? QStringLiteral("Ret%") : QStringLiteral("Yield%"));
    head2(c.totalPct, QStringLiteral("Total%"), PercentColumnHeading(r));
}

void SetCombinedPortfolioColumns(const Run& r) {  // reports 23 to 26
    Layout l(r);
    ColumnRoles& c = l.c();
    const Headings h = PercentFromHeadings(r);
    const int J = r.JTITLE;
    const bool summary = J == 23 || J == 25;
    const bool securities = J == 23 || J == 24;
    const long off = c.entity;
    l.columnsAt(off, 19);
    c.grpNo = 1;
    c.group = 2;
    c.coa = 3;
    c.category = 4;
    c.symAcct = 5;
    c.entity = off > 0 ? off + 5 : 0;
    c.quantity = off + 6;
    c.security = off + 7;
    c.no = off + 8;
    c.dateAcquired = off + 9;
    c.unit = off + 10;
    c.basis = off + 11;
    c.price = off + 12;
    c.value = off + 13;
    c.mark = off + 14;
    c.totalPct = off + 15;
    c.gain = off + 16;
    c.pct = off + 17;
    c.income = off + 18;
    c.yield = off + 19;
    l.dropAccountNo();
    l.head(1, QStringLiteral("Grp#"));
    l.head(2, QStringLiteral("Group"));
    l.head(3, QStringLiteral("COA"));
    l.head(4, QStringLiteral("Category"));
    for (long col = 1; col <= 4; ++col) {
        SetColumnMerge(col);
        l.hide(col);
    }
    if (r.o.bSortByName) c.grpNo = c.coa = 0;
    SetColumnLeft(c.symAcct);
    l.head(c.symAcct, QStringLiteral("Symbol"));
    SetNumericColumn(c.quantity, true, QStringLiteral("#,##0"));
    l.head(c.quantity, QStringLiteral("Quantity"));
    l.security(securities ? QStringLiteral("Security") : QStringLiteral("Investment"));
    PortfolioValueColumns(l, r, h);
    l.amount(c.income, securities ? QStringLiteral("Div/Int") : QStringLiteral("Income"));
    l.head(c.yield, QStringLiteral("Yield%"));
    if (summary) {
        l.hide(c.entity);
        l.hide(c.dateAcquired);
    }
    if (!l.accountLines())
        for (long col : {c.quantity, c.no, c.dateAcquired, c.unit, c.price}) l.hide(col);
    // Sorting and breaks: groups, categories, symbols and members.
    const InvestmentOptions& o = r.o;
    if (o.bGroupNames || o.bGroupTotals) {
        SetColumnSortAscending(o.bSortByName ? 2 : 1);
        SetBreakColumn(2);
    }
    const long categoryKey = o.bSortByName ? 4 : 3;
    if (o.bCategoryNames || o.bCategorySubtotals) {
        SetColumnSortAscending(categoryKey);
        SetBreakColumn(4);
    }
    SetColumnSortAscending(c.symAcct);
    SetBreakColumn(c.symAcct);
    SetColumnSortAscending(c.entity);
    SetTotalColumn(c.quantity);
    SetTotalColumn(c.totalPct);
    Memory().doubleUnderline = false;
}

void SetLongTermColumns(const Run& r) {  // report 1
    Layout l(r);
    ColumnRoles& c = l.c();
    l.columns(7);
    l.place({{&c.category, &c.group, &c.security}, {&c.no}, {&c.dateAcquired}, {&c.basis}, {&c.value}, {&c.income},
             {&c.pct}});
    l.dropAccountNo();
    SetColumnWidth(c.security, 26);
    l.mergedSecurity(QStringLiteral("Investment Name"));
    l.no();
    l.date(c.dateAcquired, QStringLiteral("Date Acquired"));
    l.amount(c.basis, QStringLiteral("Cost Basis"));
    l.amount(c.value, QStringLiteral("Current Value"));
    l.amount(c.income, QStringLiteral("Income"));
    l.head(c.pct, QStringLiteral("Income % of Cur Val"));
}

void SetStockOptionColumns(const Run& r) {  // report 18
    Layout l(r);
    ColumnRoles& c = l.c();
    l.columns(11);
    l.place({{&c.category, &c.group, &c.security}, {&c.no}, {&c.quantity}, {&c.exercisePrice}, {&c.fundsRequired},
             {&c.exerciseDate}, {&c.expireDate}, {&c.price}, {&c.valuePerShare}, {&c.valueExercised},
             {&c.valueNotExercised}});
    l.dropAccountNo();
    DoubleHeaderRowHeight();
    SetColumnWidth(c.security, 26);
    l.mergedSecurity(QStringLiteral("Security Name"));
    l.no();
    FormatAmountColumn(c.quantity, true, false, false);
    l.head(c.quantity, QStringLiteral("# Shares"));
    l.amountCents(c.exercisePrice, QStringLiteral("Exer Price"));
    l.amount(c.fundsRequired, QStringLiteral("Funds Required"));
    l.date(c.exerciseDate, QStringLiteral("Exer Date"));
    l.date(c.expireDate, QStringLiteral("Expire Date"));
    l.amountCents(c.price, QStringLiteral("Price/ Share"));
    l.amountCents(c.valuePerShare, QStringLiteral("Value/ Share"));
    l.amount(c.valueExercised, QStringLiteral("Value Exer"));
    l.amount(c.valueNotExercised, QStringLiteral("Value Not"));
}

void SetActivityColumns(const Run& r) {  // report 19
    Layout l(r);
    ColumnRoles& c = l.c();
    l.columns(14);
    l.place({{&c.category, &c.group, &c.security}, {&c.no}, {&c.begQty}, {&c.begBal}, {&c.dateAcquired}, {&c.purchQty},
             {&c.purchCost}, {&c.dateSold}, {&c.soldQty}, {&c.soldCost}, {&c.proceeds}, {&c.gain}, {&c.quantity},
             {&c.value}});
    l.dropAccountNo();
    SetColumnWidth(c.security, 26);
    l.mergedSecurity(QStringLiteral("Security"));
    l.no();
    const struct {
        long col;
        const char* heading;
        bool amount;
    } cols[] = {{c.begQty, "Beg Qty", false},    {c.begBal, "Beg Bal", true},     {c.purchQty, "Purch Qty", false},
                {c.purchCost, "Cost Basis", true}, {c.soldQty, "Sold Qty", false},  {c.soldCost, "Cost Basis", true},
                {c.proceeds, "Proceeds", true},    {c.gain, "Gain", true},          {c.quantity, "End Qty", false},
                {c.value, "End Bal", true}};
    for (const auto& k : cols) {
        if (k.amount)
            l.amount(k.col);
        else
            SetNumericColumn(k.col, false, QString());
        l.head(k.col, QString::fromLatin1(k.heading));
    }
    l.date(c.dateAcquired, QStringLiteral("Date Acquired"));
    l.date(c.dateSold, QStringLiteral("Date Sold"));
}

void SetTwelveMonthColumns(const Run& r) {  // report 28
    Layout l(r);
    ColumnRoles& c = l.c();
    const int P = std::clamp(GLOBAL.IPeriod, 0, 12);
    l.columns(P + 3);
    l.place({{&c.category, &c.group, &c.security}, {&c.no}, {&c.begBal}});
    l.dropAccountNo();
    SetColumnWidth(c.security, 26);
    l.mergedSecurity(QString());
    SetTextColumnRight(l.at(2));
    l.head(l.at(2), QString());
    for (int i = 0; i <= P; ++i) {
        const long col = l.at(3 + i);
        SetColumnWidth(col, 255);
        // Each account has three rows of different measures (cost, tax basis, quantity) in the same columns: no
        // grid total adds them together; the report's own total lines add each measure apart.
        FormatAmountColumn(col, true, r.o.bCents, false);
        l.head(col, i == 0 ? QStringLiteral("Begin") : GLOBAL.sMonthNames.mid(12 * (i - 1), 3));
    }
}

void SetAssetLiabilityColumns(const Run& r) {  // report 3: only the Entity column has a heading
    Layout l(r);
    ColumnRoles& c = l.c();
    l.columns(7);
    c.category = c.group = c.security = l.at(1);
    c.no = l.at(2);
    c.sideB = l.at(4);
    l.dropAccountNo();
    SetColumnWidth(c.security, 26);
    SetColumnWidth(c.security, 255);
    SetColumnLeft(c.security);
    SetColumnMerge(c.security);
    SetTextColumnRight(l.at(2));
    SetColumnWidth(c.sideB, 255);
    SetColumnWidth(l.at(6), 255);
    for (long n : {3, 5, 7}) FormatAmountColumn(l.at(n), true, true, false);
    for (long n = 1; n <= 7; ++n) l.head(l.at(n), QString());
}

void SetSymbolColumns(const Run& r) {  // reports 14 and 20
    Layout l(r);
    ColumnRoles& c = l.c();
    const Headings h = PercentFromHeadings(r);
    long off = c.entity;  // 1 in a family run
    // The symbol comes first; the entity follows it in a family run. A run on one entity has no Entity column.
    c.entity = off > 0 ? 2 : 0;
    l.columnsAt(off, 13);
    c.symAcct = 1;
    c.quantity = off + 2;
    c.security = off + 3;
    c.no = off + 4;
    c.qualifier = off + 5;
    c.dateAcquired = off + 6;
    c.basis = off + 7;
    c.price = off + 8;
    c.value = off + 9;
    c.mark = off + 10;
    c.totalPct = off + 11;
    c.gain = off + 12;
    c.pct = off + 13;
    l.dropAccountNo();
    SetColumnLeft(c.symAcct);
    SetColumnMerge(c.symAcct);
    SetColumnSortAscending(c.symAcct);
    SetBreakColumn(c.symAcct);
    l.head(c.symAcct, QStringLiteral("Symbol"));
    SetColumnSortAscending(c.entity);
    SetNumericColumn(c.quantity, true, QStringLiteral("#,##0"));
    l.head(c.quantity, QStringLiteral("Quantity"));
    l.security(QStringLiteral("Security"));
    l.no();
    l.head(c.qualifier, QStringLiteral("Qualifier"));
    HideColumn(c.qualifier);
    SetDateColumn(c.dateAcquired);
    SetColumnSortAscending(c.dateAcquired);
    l.head(c.dateAcquired, QStringLiteral("Date Acquired"));
    l.amount(c.basis, h.basis);
    l.amountCents(c.price, QStringLiteral("Market Price"));
    l.amount(c.value, QStringLiteral("Market Value"));
    l.head(c.mark, QStringLiteral(" "));
    FormatPercentColumn(c.totalPct, false, 1);
    SetTotalColumn(c.totalPct);
    l.head(c.totalPct, QStringLiteral("Total%"));
    l.amount(c.gain, h.gain);
    l.head(c.pct, PercentColumnHeading(r));
    Memory().doubleUnderline = false;
}

void SetPortfolioColumns(const Run& r) {  // reports 8, 9, 11 and 17
    Layout l(r);
    ColumnRoles& c = l.c();
    const Headings h = PercentFromHeadings(r);
    const int J = r.JTITLE;
    auto pick = [J](const char* bonds, const char* investments, const char* securities) {
        return QString::fromLatin1(J == 8 ? bonds : (J == 9 || J == 11) ? investments : securities);
    };
    l.columns(15);
    l.place({{&c.quantity}, {&c.category, &c.group, &c.security}, {&c.no}, {&c.dateAcquired}, {&c.unit}, {&c.basis},
             {&c.price}, {&c.value}, {&c.mark}, {&c.totalPct}, {&c.gain}, {&c.pct}, {&c.income}, {&c.yield},
             {&c.symAcct}});
    l.dropAccountNo();
    SetNumericColumn(c.quantity, true, QString());
    l.head(c.quantity, pick("Face Value", "Quantity", "Quantity"));
    SetColumnWidth(c.security, 26);
    l.security(pick("Bond", "Investment", "Security"));
    PortfolioValueColumns(l, r, h);
    l.amount(c.income, pick("Interest", "Income", "Div/Int"));
    l.head(c.yield, QStringLiteral("Yield%"));
    SetColumnLeft(c.symAcct);
    l.head(c.symAcct, pick("CUSIP", "Symbol", "Symbol"));
    l.hide(c.symAcct);
    if (!l.accountLines())
        for (long n : {1, 3, 4, 5, 7}) l.hide(l.at(n));
}

void SetDataOutputColumns(const Run& r) {  // reports 5, 22 and 27
    Layout l(r);
    ColumnRoles& c = l.c();
    const Headings h = PercentFromHeadings(r);
    const int J = r.JTITLE;
    l.columns(27);
    l.place({{&c.category}, {&c.symAcct}, {&c.quantity}, {&c.security}, {&c.no}, {&c.qualifier}, {&c.fmtType},
             {&c.taxCode}, {&c.dateAcquired}, {&c.unit}, {&c.basis}, {&c.price}, {&c.value}, {&c.mark}, {&c.totalPct},
             {&c.priceChange}, {&c.gain}, {&c.term}, {&c.pct}, {&c.income}, {&c.yield}, {&c.dateSold}, {&c.group},
             {&c.coa}, {&c.grpNo}, {&c.symbol}, {&c.fmtCat}});
    l.dropAccountNo();
    SetColumnWidth(c.category, 26);
    l.head(c.category, QStringLiteral("Category"));
    SetColumnLeft(c.symAcct);
    l.head(c.symAcct, QStringLiteral("Sym/Acct#"));
    l.quantity();
    l.security(J == 5 ? QStringLiteral("Security") : J == 22 ? QStringLiteral("Investment") : QStringLiteral("Account"));
    l.no();
    l.head(c.qualifier, QStringLiteral("Qualifier"));
    l.head(c.fmtType, QStringLiteral("Format Type"));
    l.head(c.taxCode, QStringLiteral("Tax Code"));
    l.date(c.dateAcquired, QStringLiteral("Date Acquired"));
    l.amountCents(c.unit, h.unit);
    l.amount(c.basis, h.basis);
    l.amountCents(c.price, QStringLiteral("Market Price"));
    l.amount(c.value, QStringLiteral("Market Value"));
    l.head(c.mark, QStringLiteral(" "));
    FormatPercentColumn(c.totalPct, false, 1);
    l.head(c.totalPct, QStringLiteral("Total%"));
    l.amountCents(c.priceChange, QStringLiteral("Price Change"));
    l.amount(c.gain, h.gain);
    l.head(c.term, QStringLiteral("St/Lt"));
    l.head(c.pct, PercentColumnHeading(r));
    l.amount(c.income, QStringLiteral("Div/Int"));
    l.head(c.yield, QStringLiteral("Yield%"));
    l.date(c.dateSold, QStringLiteral("Date Sold"));
    SetColumnWidth(c.group, 26);
    l.head(c.group, QStringLiteral("Group"));
    l.head(c.coa, QStringLiteral("COA"));
    l.head(c.grpNo, QStringLiteral("Grp#"));
    SetColumnLeft(c.symbol);
    l.head(c.symbol, QStringLiteral("Symbol"));
    l.head(c.fmtCat, QStringLiteral("Format Cat"));
    for (long col : {c.category, c.group, c.coa, c.grpNo}) SetColumnMerge(col);
    if (!l.accountLines())
        for (long n : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 18, 22, 26}) l.hide(l.at(n));
}

void SetFormatTypeColumns(const Run& r) {  // reports 6 and 21
    Layout l(r);
    ColumnRoles& c = l.c();
    l.columns(16);
    l.place({{&c.category, &c.group}, {&c.symAcct}, {&c.quantity}, {&c.security}, {&c.no}, {&c.dateAcquired}});
    c.value = l.at(16);
    l.dropAccountNo();
    SetColumnWidth(c.category, 26);
    l.head(c.category, QStringLiteral("Category"));
    SetColumnLeft(c.symAcct);
    l.head(c.symAcct, QStringLiteral("Sym/Acct#"));
    l.quantity();
    l.security(QStringLiteral("Security"));
    l.no();
    l.date(c.dateAcquired, QStringLiteral("Date Acquired"));
    const char* const slots[] = {"Stocks",           "Mutual Funds Equity", "Traded Options Warrants",
                                 "Futures",          "Marketable Investments", "IRA Keogh",
                                 "Bonds",            "Mutual Funds Fixed Inc", "Broker Cash Accts"};
    for (int i = 0; i < 9; ++i) {
        const long col = l.at(7 + i);
        Memory().typeColumns.push_back(col);
        l.amount(col);
        l.head(col, QString::fromLatin1(slots[i]));
        l.hide(col);
    }
    l.amount(c.value, QStringLiteral("Total"));
    SetColumnMerge(c.category);
    SetColumnMerge(c.symAcct);
    if (!l.accountLines()) {
        for (long n : {2, 3, 4, 5, 6}) l.hide(l.at(n));
        if (!r.o.bCategoryNames && !r.o.bCategorySubtotals) l.hide(c.category);
    }
}

void SetPrivateEquityColumns(const Run& r) {  // report 12
    Layout l(r);
    ColumnRoles& c = l.c();
    l.columns(12);
    l.place({{&c.category, &c.group}, {&c.symAcct}, {&c.security}, {&c.dateAcquired}});
    SetColumnWidth(c.category, 26);
    SetColumnMerge(c.category);
    l.head(c.category, QStringLiteral("Category"));
    if (!r.o.bSymbolSubtotals && !r.o.bSameSymbol && !r.o.bCategoryNames && !r.o.bCategorySubtotals)
        l.hide(c.category);
    SetColumnLeft(c.symAcct);
    SetColumnSortAscending(c.symAcct);
    SetColumnMerge(c.symAcct);
    l.head(c.symAcct, QStringLiteral("Sym/Acct#"));
    l.hide(c.symAcct);
    SetColumnWidth(c.security, 255);
    SetColumnLeft(c.security);
    SetColumnSortAscending(c.security);
    l.head(c.security, QStringLiteral("Description"));
    SetDateColumn(c.dateAcquired);
    SetColumnSortAscending(c.dateAcquired);
    l.head(c.dateAcquired, QStringLiteral("Date Acquired"));
    const char* const slots[] = {"Commitment",         "Unfunded",       "Funded",   "K-1 Income/Loss", "Distributions",
                                 "Recallable Capital", "FMV Adjustment", "Total FMV"};
    for (int i = 0; i < 8; ++i) {
        const long col = l.at(5 + i);
        Memory().typeColumns.push_back(col);
        l.amount(col);
        l.head(col, QString::fromLatin1(slots[i]));
        l.hide(col);
    }
}

}  // namespace

std::vector<int> SlotsOfFormat(int J, int fmt) {
    if (J == 12) {
        static const std::vector<std::vector<int>> kinds = {{54}, {55}, {54, 55}, {58}, {56}, {59}, {57},
                                                            {54, 55, 56, 57, 58, 59}};
        std::vector<int> slots;
        for (size_t i = 0; i < kinds.size(); ++i)
            if (std::find(kinds[i].begin(), kinds[i].end(), fmt) != kinds[i].end()) slots.push_back(int(i) + 1);
        return slots;
    }
    static const std::vector<std::vector<int>> groups = {{7, 48},  {46, 51}, {9, 49},  {10, 50}, {11, 13},
                                                         {24, 53}, {8, 45},  {47, 52}, {44}};
    for (size_t i = 0; i < groups.size(); ++i)
        if (std::find(groups[i].begin(), groups[i].end(), fmt) != groups[i].end()) return {int(i) + 1};
    return {};
}

bool HasHoldingLayout(int J) {
    switch (J) {
    case 1: case 2: case 3: case 10: case 18: case 19: case 4: case 5: case 6: case 7: case 8: case 9: case 11: case 12: case 14: case 15: case 16: case 17: case 20:
    case 21: case 22: case 23: case 24: case 25: case 26: case 27: case 28:
        return true;
    default: return false;
    }
}

bool MMT2SetReportProp(Run& r) {
    RunMemory& m = Memory();
    m.underline = m.doubleUnderline = true;
    m.c = ColumnRoles();
    m.lower = ColumnRoles();
    m.twoRows = false;
    m.typeColumns.clear();
    m.typeUsed.clear();
    SetFixedRowAndColumn();
    const int J = r.JTITLE;
    switch (J) {
    case 4: case 7: SetHoldingsColumns(r); break;
    case 14: case 20: SetSymbolColumns(r); break;
    case 2: case 10: SetAnalysisColumns(r); break;
    case 1: SetLongTermColumns(r); break;
    case 18: SetStockOptionColumns(r); break;
    case 19: SetActivityColumns(r); break;
    case 28: SetTwelveMonthColumns(r); break;
    case 3: SetAssetLiabilityColumns(r); break;
    case 23: case 24: case 25: case 26: SetCombinedPortfolioColumns(r); break;
    case 6: case 21: SetFormatTypeColumns(r); break;
    case 12: SetPrivateEquityColumns(r); break;
    case 15: SetEvaluationColumns(r); break;
    case 16: SetGainLossColumns(r); break;
    case 8: case 9: case 11: case 17: SetPortfolioColumns(r); break;
    case 5: case 22: case 27: SetDataOutputColumns(r); break;
    default:
        app::PlainBox(QStringLiteral("invalid JTITLE") + platform::StrNum(J));
        return false;
    }
    ColumnRoles& c = m.c;
    if (c.entity > 0) {
        SetColumnWidth(c.entity, 12);
        SetColumnHeader(c.entity, QStringLiteral("Entity"));
    }
    if (!(J == 14 || J == 20 || (J >= 23 && J <= 26)) &&
        (r.o.bCategorySubtotals || r.o.bSameSymbol || r.o.bSymbolSubtotals))
        SetBreakColumn(c.entity);
    FinishColumnSetup(c.entity);
    return true;
}

}  // namespace investments
