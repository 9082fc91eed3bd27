// The data outputs (reports 1, 2, 29 and 30): every column of a holding, in chart order with the group and category
// name lines, symbol runs with their combined line, category and group totals and the grand total.
#include <QMap>
#include <cmath>

#include "app/DateTexts.h"
#include "app/FiscalCalendar.h"
#include "app/FormatTypes.h"
#include "app/SecurityTypes.h"
#include "app/StringHelpers.h"
#include "app/TaxCodes.h"
#include "engines/allocation/AllocationRun.h"
#include "engines/investments/InvestmentRun.h"
#include "engines/investments/Valuation.h"
#include "ledger/LegacyGroups.h"
#include "platform/NumberFormat.h"
#include "report/ReportGridInterface.h"
#include "securities/ReferenceFiles.h"

namespace allocation {

using namespace report;

namespace {

// part / whole as "###,###.00000%" for the data outputs' percent texts; ".0%" when the whole shows as zero.
QString AllocPercentText(double part, double whole) {
    if (std::fabs(whole) < 0.5) return QStringLiteral(".0%");
    return platform::Format(part / whole * 100.0, QStringLiteral("###,###.00000")) + QStringLiteral("%");
}

struct DataSums {
    double base = 0, value = 0, income = 0, quantity = 0;
    void add(const DataSums& o) {
        base += o.base;
        value += o.value;
        income += o.income;
        quantity += o.quantity;
    }
};

class DataOutputWriter {
public:
    DataOutputWriter(const Step& s, const investments::Run& r, double total, double faceSum)
        : r_(r), m_(s.m), J_(s.J), o_(s.o), total_(total), faceSum_(faceSum) {
        app::FillFmtTypeNames(fmtNames_);
        app::FillTaxCodeTable(taxCodes_);
    }

    // One holding's line, or (label set) a symbol run's combined line; returns the rounded amounts it shows.
    DataSums line(const Holding& h, const QString& category, const QString& group, bool write, const QString& label = QString()) {
        DataSums shown;
        shown.base = investments::RoundedAmount(h.base, o_.cents);
        shown.value = investments::RoundedAmount(h.value, o_.cents);
        shown.income = investments::RoundedAmount(h.income, o_.cents);
        shown.quantity = h.quantity;
        if (!write) return shown;
        const long row = AddRowText(m_.col(QStringLiteral("Name")), label.isEmpty() ? h.name : label);
        if (m_.entity > 0) SetCellText(m_.entity, row, h.entity);
        auto text = [&](const char* heading, const QString& t) {
            if (const long c = m_.col(QString::fromLatin1(heading)); c > 0) SetCellText(c, row, t);
        };
        auto number = [&](const char* heading, double v) {
            if (const long c = m_.col(QString::fromLatin1(heading)); c > 0) SetCellNumber(c, row, v);
        };
        const bool bond = IsBond(h.fmt);
        text("Group", group.trimmed());
        text("Category", category.trimmed());
        text("Sym/Acct#", h.desc.toUpper());
        text("Symbol", investments::SymbolBeforeComma(h.desc));
        if (J_ == 30) {
            if (bond) {
                number("Face Value", h.face);
                number("Face Value%", Share(h.face, faceSum_));
                ShareBar(o_, m_.col(QStringLiteral("Face Value%")), row, Share(h.face, faceSum_));
            }
        } else {
            text("Quantity", investments::HoldingQuantityText(h.quantity, h.fmt));
        }
        if (!label.isEmpty()) {
            number("Basis", shown.base / 100.0);
            number("Market Value", shown.value / 100.0);
            number("Total%", Share(h.value, total_));
            ShareBar(o_, m_.col(QStringLiteral("Total%")), row, Share(h.value, total_));
            number("Gain", (shown.value - shown.base) / 100.0);
            number("Div/Int", shown.income / 100.0);
            text("Yield%", AllocPercentText(h.income, h.value));
            MarkSubtotalRow(row);
            if (o_.sameSymbol) SetRowOutlineLevel(row, 1);
            return shown;
        }
        text("No", QString::number(h.account));
        const qsizetype slash = h.fullName.indexOf(u'/');
        text("Qualifier", slash < 0 ? QString() : h.fullName.mid(slash + 1).trimmed());
        text("Date Acquired", h.acquiredWord != 0 ? app::DateWordText(h.acquiredWord) : QString(9, u' '));
        text("Date Sold", h.soldWord != 0 ? app::DateWordText(h.soldWord) : QString(9, u' '));
        double unit = 0;
        if (h.fmt == 44) unit = 100;
        else if (std::fabs(h.quantity * 100) >= 0.5) unit = h.base / h.quantity / (bond ? 10 : 1);
        text("Unit", h.fmt == 44 ? QStringLiteral("1.00") : std::fabs(h.quantity * 100) < 0.5 ? QStringLiteral(" ")
                                                                                              : investments::UnitPriceText(unit));
        text("Market Price", investments::UnitPriceText(h.price * 100));
        text("Price Change", investments::UnitPriceText(h.price * 100 - unit));
        number("Basis", shown.base / 100.0);
        number("Market Value", shown.value / 100.0);
        text("Mark", investments::MarkText(h.mark));
        number("Total%", Share(h.value, total_));
        ShareBar(o_, m_.col(QStringLiteral("Total%")), row, Share(h.value, total_));
        number("Gain", (shown.value - shown.base) / 100.0);
        number("Div/Int", shown.income / 100.0);
        // The holding's end: its sale when valued at the proceeds, else its evaluation in the valuation month.
        int16_t endWord = h.mark == investments::kMarkSold ? h.soldWord : h.evalWord;
        int32_t endDay = DayOf(endWord);
        const QDate endDate = endWord != 0 ? app::DateWordToDate(endWord) : QDate();
        if (!(h.mark == investments::kMarkSold && endDay != 0) &&
            !(endDate.isValid() && endDate.year() == r_.valDate.year() && endDate.month() == r_.valDate.month())) {
            endDay = r_.IValDay;
            endWord = r_.IValDateWord;
        }
        if (o_.change) {
            text("Pct", AllocPercentText(h.value - h.base, h.base));
        } else {
            double w1 = 0, w2 = 0;
            text("Pct", investments::AnnualisedReturnText(h.value, h.base, investments::YearsHeld(r_, DayOf(h.acquiredWord), endDay),
                                                          o_.cents, w1, w2));
        }
        text("Yield%", AllocPercentText(h.income, h.value));
        text("Format Type", h.fmt >= 60 ? QString::number(h.fmt) + QStringLiteral("Fmt")
                                        : h.fmt >= 0 && size_t(h.fmt) < fmtNames_.size() ? fmtNames_[size_t(h.fmt)] : QString());
        text("Tax Code", app::TaxCodeName(h.taxCode, taxCodes_));
        if (h.acquiredWord != 0) {
            int term = 0;
            long purchaseDay = 0, saleDay = 0;
            QString purchaseText, saleText;
            app::CapGainHoldingTerm(h.acquiredWord, endWord, term, purchaseDay, saleDay, purchaseText, saleText, h.taxCode);
            text("St/Lt", investments::TermText(term));
        }
        text("COA", QString::number(h.code));
        text("Grp#", QString::number(h.code / 100));
        text("Format Cat", app::InvestmentTypeName(h.fmt));
        text("Asset Class", h.assetClass);
        if (J_ != 2) {
            const Security& s = h.sec;
            text("Security Name", s.name);
            text("Type Code", s.typeCode);
            text("Issuer", app::SecTypeCategoryName(s.typeCode));
            text("Issue", app::SecTypeTypeName(s.typeCode));
            text("Optional", s.typeCode.size() >= 3 ? app::SecTypeAttributeName(s.typeCode) : QString());
            text("Sector", s.sector);
            text("Industry", s.industry);
            text("Capitalization", s.capitalization);
            text("Benchmark", s.style);
            text("Style", securities::StyleBoxName(s.capitalization, s.style));
            text("Market", CountryPart(h, 0));
            text("Region", CountryPart(h, 1));
            text("Sub Region", CountryPart(h, 2));
            text("Country", s.country);
            text("State", s.state);
            if (s.maturity.isValid()) {
                text("Maturity Date", s.maturity.toString(Qt::ISODate));
                text("Maturity Year", QString::number(s.maturity.year()));
                text("Maturity Length", securities::MaturityName(securities::MaturityClass(s.maturity, r_.valDate)));
            }
            text("Bond Rating", s.bondRating);
            text("Grade", securities::GradeName(securities::RatingGrade(Uninformative(s.bondRating) ? QString() : s.bondRating)));
            if (s.coupon > 0) text("Coupon Rate", AllocPercentText(s.coupon, 100));
            if (s.firstPayment.isValid()) text("First Payment", s.firstPayment.toString(Qt::ISODate));
            text("Frequency", s.frequency);
            if (s.yield > 0) text("Yield to Maturity", AllocPercentText(s.yield, 100));
        }
        return shown;
    }

    // A total line: the label in the Category column, the sums, marked as a subtotal or the total.
    void totalLine(const QString& entity, const QString& label, const DataSums& sums, bool grand) {
        const long row = AddRowText(m_.col(QStringLiteral("Category")), label);
        if (m_.entity > 0) SetCellText(m_.entity, row, entity);
        SetCellNumber(m_.col(QStringLiteral("Basis")), row, sums.base / 100.0);
        SetCellNumber(m_.col(QStringLiteral("Market Value")), row, sums.value / 100.0);
        SetCellNumber(m_.col(QStringLiteral("Total%")), row, Share(sums.value, total_));
        SetCellNumber(m_.col(QStringLiteral("Gain")), row, (sums.value - sums.base) / 100.0);
        SetCellNumber(m_.col(QStringLiteral("Div/Int")), row, sums.income / 100.0);
        SetCellText(m_.col(QStringLiteral("Yield%")), row, AllocPercentText(sums.income, sums.value));
        if (grand) {
            MarkTotalRow(row);
        } else {
            MarkSubtotalRow(row);
            ShareBar(o_, m_.col(QStringLiteral("Total%")), row, Share(sums.value, total_));
        }
    }

private:
    const investments::Run& r_;
    const ReportMemory& m_;
    const int J_;
    const Options o_;
    double total_, faceSum_;
    std::vector<QString> fmtNames_, taxCodes_;
};

QString ChartName(const report::ChartIndex& chart, long entry) {
    if (entry <= 0 || size_t(entry) >= chart.lCOAIdxRec.size()) return {};
    int32_t code = 0;
    QString name;
    int16_t fmt = 0;
    ledger::legacy::groups::ReadGroup(chart.lCOAIdxRec[size_t(entry)], code, name, fmt);
    return name.trimmed();
}


}  // namespace

// The data outputs show every column of a holding; the entity, the unused columns and the classes a report does
// not need stay hidden.
void SetUpDataOutputColumns(Step& s) {
    ReportMemory& m = s.m;
    long entityCol = 0, off = 0;
    GetEntityColumn(entityCol, off);
    m.entity = entityCol;
    const int J = s.J;
    const bool security = J != 2;
    const QString percentHeading = s.o.change ? QStringLiteral("Change%") : QStringLiteral("Apprec%");
    const bool fromBasis = s.o.percentFrom == 1 || s.o.percentFrom == 5;
    QStringList headings = {QStringLiteral("Group"), QStringLiteral("COA"), QStringLiteral("Grp#"), QStringLiteral("Category"),
                            QStringLiteral("Sym/Acct#"), QStringLiteral("Quantity"), QStringLiteral("Name"), QStringLiteral("No"),
                            QStringLiteral("Qualifier"), QStringLiteral("Format Type"), QStringLiteral("Tax Code"),
                            QStringLiteral("Date Acquired"), QStringLiteral("Face Value"), QStringLiteral("Face Value%"),
                            QStringLiteral("Unit"), QStringLiteral("Basis"), QStringLiteral("Market Price"),
                            QStringLiteral("Market Value"), QStringLiteral("Mark"), QStringLiteral("Total%"),
                            QStringLiteral("Price Change"), QStringLiteral("Gain"), QStringLiteral("St/Lt"), QStringLiteral("Pct"),
                            QStringLiteral("Div/Int"), QStringLiteral("Yield%"), QStringLiteral("Date Sold"),
                            QStringLiteral("Symbol"), QStringLiteral("Format Cat"), QStringLiteral("Asset Class")};
    if (security)
        headings << QStringLiteral("Security Name") << QStringLiteral("Type Code") << QStringLiteral("Issuer") << QStringLiteral("Issue")
                 << QStringLiteral("Optional") << QStringLiteral("Sector") << QStringLiteral("Industry")
                 << QStringLiteral("Capitalization") << QStringLiteral("Benchmark") << QStringLiteral("Style")
                 << QStringLiteral("Market") << QStringLiteral("Region") << QStringLiteral("Sub Region") << QStringLiteral("Country")
                 << QStringLiteral("State") << QStringLiteral("Maturity Date") << QStringLiteral("Maturity Year")
                 << QStringLiteral("Maturity Length") << QStringLiteral("Bond Rating") << QStringLiteral("Grade")
                 << QStringLiteral("Coupon Rate") << QStringLiteral("First Payment") << QStringLiteral("Frequency")
                 << QStringLiteral("Yield to Maturity");
    m.data.clear();
    for (int i = 0; i < headings.size(); ++i) m.data[headings[i]] = off + 1 + i;
    SetColumnCount(off + headings.size());
    SetFixedRowAndColumn();
    if (entityCol > 0) {
        SetColumnHeader(entityCol, QStringLiteral("Entity"));
        HideColumn(entityCol);
    }
    QMap<QString, QString> shown = {{QStringLiteral("Name"), J == 1 ? QStringLiteral("Security")
                                                             : J == 2 ? QStringLiteral("Investment")
                                                             : J == 29 ? QStringLiteral("Equity")
                                                                       : QStringLiteral("Fixed Income")},
                                    {QStringLiteral("Unit"), fromBasis ? (s.o.percentFrom == 5 ? QStringLiteral("Unit Tax") : QStringLiteral("Unit Cost"))
                                                                       : QStringLiteral("Prev Price")},
                                    {QStringLiteral("Basis"), PercentFromBasisHeading(s.o.percentFrom)},
                                    {QStringLiteral("Mark"), QStringLiteral(" ")},
                                    {QStringLiteral("Gain"), fromBasis ? QStringLiteral("Gain/Loss") : QStringLiteral("Change")},
                                    {QStringLiteral("Pct"), percentHeading}};
    for (const auto& [heading, col] : m.data) {
        SetColumnHeader(col, shown.value(heading, heading));
        SetColumnLeft(col);
    }
    for (const char* merged : {"Group", "COA", "Grp#", "Category", "Asset Class", "Issuer", "Issue", "Optional", "Sector", "Industry",
                               "Capitalization", "Benchmark", "Style", "Market", "Region", "Sub Region", "Country", "State",
                               "Maturity Date", "Maturity Year", "Maturity Length", "Bond Rating", "Grade", "First Payment", "Frequency"})
        SetColumnMerge(m.col(QString::fromLatin1(merged)));
    SetColumnWidth(m.col(QStringLiteral("Group")), 26);
    SetColumnWidth(m.col(QStringLiteral("Category")), 26);
    SetTextColumnRight(m.col(QStringLiteral("No")));
    for (const char* amount : {"Basis", "Market Value", "Gain", "Div/Int"}) FormatAmountColumn(m.col(QString::fromLatin1(amount)), true, s.o.cents, true);
    FormatAmountColumn(m.col(QStringLiteral("Face Value")), true, false, false);
    for (const char* date : {"Date Acquired", "Date Sold"}) SetDateColumn(m.col(QString::fromLatin1(date)));
    PercentColumn(m.col(QStringLiteral("Total%")), s.o.decimals);
    PercentColumn(m.col(QStringLiteral("Face Value%")), s.o.decimals);
    auto hide = [&](const char* heading) { HideColumn(m.col(QString::fromLatin1(heading))); };
    if (!s.o.accountNumbers) hide("No");
    if (J == 30) {
        hide("Quantity");
    } else {
        hide("Face Value");
        hide("Face Value%");
    }
    if (J == 29)
        for (const char* h : {"State", "Maturity Date", "Maturity Year", "Maturity Length", "Bond Rating", "Grade", "Coupon Rate",
                              "First Payment", "Frequency", "Yield to Maturity"})
            hide(h);
    if (J == 30)
        for (const char* h : {"Sector", "Industry", "Capitalization", "Benchmark", "Style"}) hide(h);
    if (!s.o.symbolSubtotals && !s.o.sameSymbol)
        for (const char* h : {"Sym/Acct#", "Symbol", "Quantity", "Name", "No", "Qualifier", "Format Type", "Tax Code", "Date Acquired",
                              "Unit", "Market Price", "Price Change", "St/Lt", "Date Sold"})
            hide(h);
    FinishColumnSetup(m.entity);
}

// The data outputs in chart order: group and category name lines, each holding's line, symbol runs with their
// combined line, category and group total lines, and the grand total.
void WriteDataOutput(const Step& s, const investments::Run& r, const Holdings& held) {
    const std::vector<Holding>& picked = held.picked;
    const ReportMemory& m = s.m;
    const Options& o = s.o;
    DataOutputWriter w(s, r, held.total, held.faceSum);
    const QString entity = r.entityTitle;
    DataSums grand, groupSums, catSums;
    long openGroup = -1, openCategory = -1;
    QString groupName, catName;
    // The pending symbol run: its holdings' sums as one holding.
    Holding run;
    int runCount = 0;
    QString runSymbol, runName;
    auto closeRun = [&] {
        if (o.symbolSubtotals && runCount > 1) {
            QString label = runName.size() < runSymbol.size() ? QStringLiteral("Subtotal for ") + runSymbol : runName;
            if (const qsizetype tag = label.indexOf(QStringLiteral("_#")); tag >= 0) label = label.left(tag);
            while (label.endsWith(u'/')) label.chop(1);
            w.line(run, catName, groupName, true, label.trimmed());
        }
        runCount = 0;
        runSymbol.clear();
    };
    auto closeCategory = [&] {
        closeRun();
        if (openCategory >= 0 && o.categorySubtotals) w.totalLine(entity, QStringLiteral("Total ") + catName, catSums, false);
        groupSums.add(catSums);
        catSums = DataSums();
    };
    auto closeGroup = [&] {
        if (openGroup >= 0 && o.groupTotals) w.totalLine(entity, QStringLiteral("Total ") + groupName, groupSums, false);
        grand.add(groupSums);
        groupSums = DataSums();
    };
    for (size_t i = 0; i < picked.size(); ++i) {
        const Holding& h = picked[i];
        const bool newCategory = h.category != openCategory;
        if (newCategory) {
            if (openCategory >= 0) closeCategory();
            if (h.group != openGroup) {
                if (openGroup >= 0) closeGroup();
                openGroup = h.group;
                groupName = ChartName(s.ctx.chart, h.group);
                if (o.groupNames) {
                    const long row = AddRowText(m.col(QStringLiteral("Group")), groupName);
                    MarkGroupCaptionRow(row);
                }
            }
            openCategory = h.category;
            catName = ChartName(s.ctx.chart, h.category);
            if (o.categoryNames) {
                const long row = AddRowText(m.col(QStringLiteral("Category")), catName);
                MarkGroupCaptionRow(row);
            }
        }
        // Symbol runs: neighbouring holdings of one category with the same symbol.
        const QString symbol = investments::SymbolBeforeComma(h.desc);
        const bool continues = !symbol.isEmpty() && symbol == runSymbol;
        if (!continues) closeRun();
        bool inRunOfSeveral = false;
        if (!symbol.isEmpty()) {
            const bool nextSame = i + 1 < picked.size() && picked[i + 1].category == h.category &&
                                  investments::SymbolBeforeComma(picked[i + 1].desc) == symbol;
            inRunOfSeveral = continues || nextSame;
            if (!continues) {
                run = h;
                run.base = run.value = run.income = run.quantity = run.face = 0;
                runSymbol = symbol;
                runName = h.name;
            } else {
                runName = app::CommonPrefix(runName, h.name);
            }
            run.base += h.base;
            run.value += h.value;
            run.income += h.income;
            run.quantity += h.quantity;
            run.face += h.face;
            ++runCount;
            if (o.sameSymbol && o.symbolSubtotals && !continues && nextSame &&
                !(newCategory && (o.categoryNames || o.categorySubtotals))) {
                AddSpacerRow(m.entity, entity);
                const long caption = AddRowText(m.col(QStringLiteral("Category")), catName);
                MarkGroupCaptionRow(caption);
            }
        }
        const bool write = o.sameSymbol || (o.symbolSubtotals && !inRunOfSeveral);
        catSums.add(w.line(h, catName, groupName, write));
    }
    if (openCategory >= 0) closeCategory();
    if (openGroup >= 0) closeGroup();
    const int J = s.J;
    w.totalLine(entity,
                J == 1 ? QStringLiteral("Total All Securities")
                : J == 2 ? QStringLiteral("Total All Investments")
                : J == 29 ? QStringLiteral("Total Equity")
                          : QStringLiteral("Total Fixed Income"),
                grand, true);
}

}  // namespace allocation
