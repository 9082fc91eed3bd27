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
#include "report/ReportTotals.h"
#include "securities/ReferenceFiles.h"

namespace allocation {

using namespace report;

namespace {

// part / whole as "###,###.00000%" for the data outputs' percent texts; ".0%" when the whole shows as zero.
QString AllocPercentText(double part, double whole) {
    if (std::fabs(whole) < 0.5) return QStringLiteral(".0%");
    return platform::Format(part / whole * 100.0, QStringLiteral("###,###.00000")) + QStringLiteral("%");
}

// The unrounded amounts of lines, added up for the total lines below them: a total is the rounded sum of its lines'
// amounts, never a sum of rounded lines. The gain is a line's own gain rounded once, not its rounded value less its
// rounded basis (a loss of 462.50 reads -463 beside 5,400 and 4,938, as in the investment reports).
struct DataSums {
    double base = 0, value = 0, income = 0, quantity = 0, gain = 0;
    void add(const DataSums& o) {
        base += o.base;
        value += o.value;
        income += o.income;
        gain += o.gain;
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

    // One holding's line, or (label set) a symbol run's combined line with the sums of its holdings and of their
    // gains (runGain), all unrounded; returns the unrounded amounts it stands for.
    DataSums line(const Holding& h, const QString& category, const QString& group, bool write, const QString& label = QString(),
                  double runGain = 0) {
        DataSums exact;
        exact.base = h.base;
        exact.value = h.value;
        exact.income = h.income;
        exact.gain = label.isEmpty() ? h.value - h.base : runGain;
        exact.quantity = h.quantity;
        DataSums shown = Rounded(exact);
        if (!write) return exact;
        // The combined line of a symbol's accounts closes the accounts' lines above it: their amounts are underlined.
        if (!label.isEmpty() && o_.sameSymbol) underlineBeforeTotal(true);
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
        } else if (const long c = m_.col(QStringLiteral("Quantity")); c > 0) {
            SetCellText(c, row, investments::HoldingQuantityText(h.quantity, h.fmt));
            // The grid's subtotals of the column keep only a quantity of one security: shares, cash and another
            // security's units never add up.
            SetQuantitySecurity(c, row, investments::SymbolBeforeComma(h.desc));
        }
        if (!label.isEmpty()) {
            number("Basis", shown.base / 100.0);
            number("Market Value", shown.value / 100.0);
            number("Total%", Share(h.value, total_));
            ShareBar(o_, m_.col(QStringLiteral("Total%")), row, Share(h.value, total_));
            number("Gain", shown.gain / 100.0);
            number("Div/Int", shown.income / 100.0);
            text("Yield%", AllocPercentText(h.income, h.value));
            // Without the accounts' own lines the combined line is the symbol's one line, not a subtotal: it
            // carries the earliest purchase and the latest sale of its holdings.
            if (o_.sameSymbol) {
                MarkSubtotalRow(row);
                SetRowOutlineLevel(row, 1);
            } else {
                text("Date Acquired", h.acquiredWord != 0 ? app::DateWordText(h.acquiredWord) : QString(9, u' '));
                text("Date Sold", h.soldWord != 0 ? app::DateWordText(h.soldWord) : QString(9, u' '));
            }
            return exact;
        }
        text("No", QString::number(h.account));
        const qsizetype slash = h.fullName.indexOf(u'/');
        text("Qualifier", slash < 0 ? QString() : h.fullName.mid(slash + 1).trimmed());
        text("Date Acquired", h.acquiredWord != 0 ? app::DateWordText(h.acquiredWord) : QString(9, u' '));
        text("Date Sold", h.soldWord != 0 ? app::DateWordText(h.soldWord) : QString(9, u' '));
        double unit = 0;
        if (h.fmt == 44) unit = 100;
        else if (std::fabs(h.quantity * 100) >= 0.5) unit = h.base / h.quantity / (bond ? 10 : 1);
        // Unit prices are finished texts in amount columns: right-aligned in the middle of the row, as the amounts
        // beside them are, not at the top where the column's own alignment puts a text.
        auto price = [&](const char* heading, const QString& t) {
            if (const long c = m_.col(QString::fromLatin1(heading)); c > 0) PutCellTextRight(c, row, t);
        };
        price("Unit", h.fmt == 44 ? QStringLiteral("1.00") : std::fabs(h.quantity * 100) < 0.5 ? QStringLiteral(" ")
                                                                                               : investments::UnitPriceText(unit));
        price("Market Price", investments::UnitPriceText(h.price * 100));
        price("Price Change", investments::UnitPriceText(h.price * 100 - unit));
        number("Basis", shown.base / 100.0);
        number("Market Value", shown.value / 100.0);
        text("Mark", investments::MarkText(h.mark));
        number("Total%", Share(h.value, total_));
        ShareBar(o_, m_.col(QStringLiteral("Total%")), row, Share(h.value, total_));
        number("Gain", shown.gain / 100.0);
        number("Div/Int", shown.income / 100.0);
        // The holding's end: its sale when valued at the proceeds, else its evaluation in the valuation month.
        // Why the valuation date stands for an evaluation outside that month, for the term as for the percent: the
        // account keeps one evaluation date, its latest, whatever month the report is for; a report of an earlier
        // year would otherwise take its holding term from a later evaluation, and a stale one would leave a lot that
        // is long-term by the valuation date short-term. The investment reports count the term the same way.
        // Why a sale counts to its own day even in an earlier month: the holding ended there, so its term is the
        // one its tax return has and its annualised return is figured over the time the money was in it.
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
        // Why a holding without an acquisition date has no term: counted from no date, the term would read
        // long-term for any lot, a guess the column would show as a fact.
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
            // Dates as year-month-day, the form the maturity reports sort by and that reads alike in every locale.
            if (s.maturity.isValid()) {
                text("Maturity Date", s.maturity.toString(Qt::ISODate));  // year first: sorts as a date
                text("Maturity Year", QString::number(s.maturity.year()));
                // A maturity already past has no length class: the cell stays empty (the classified reports
                // group such bonds under "(undefined)", where every bond without a class stands).
                if (const QString length = securities::MaturityClass(s.maturity, r_.valDate); !length.isEmpty())
                    text("Maturity Length", securities::MaturityName(length));
            }
            text("Bond Rating", s.bondRating);
            text("Grade", securities::GradeName(securities::RatingGrade(Uninformative(s.bondRating) ? QString() : s.bondRating)));
            if (s.coupon > 0) text("Coupon Rate", AllocPercentText(s.coupon, 100));
            // The first payment is a date of the holding's own, as the acquisition and sale dates are: it reads in
            // their form ("Dec 31 05"). (The maturity date above keeps the year first: its reports sort by it.)
            if (s.firstPayment.isValid()) {
                const int16_t word = app::DateToDateWord(s.firstPayment);
                text("First Payment", word != 0 ? app::DateWordText(word) : s.firstPayment.toString(Qt::ISODate));
            }
            text("Frequency", s.frequency);
            if (s.yield > 0) text("Yield to Maturity", AllocPercentText(s.yield, 100));
        }
        return exact;
    }

    // A category (level 3) or group (level 2) total line. Where account or symbol lines stand above it (and, for a
    // group, category totals) it closes them: their amounts are underlined, its name column reads "Total " and the
    // name and it is a subtotal line. Otherwise it is the one line of its category or group and reads the name
    // itself. Its Category cell holds the plain name, as the holdings' lines above it do, so the merged column
    // runs on through the total line.
    void subtotalLine(const QString& entity, int level, const QString& name, const DataSums& sums) {
        const bool lines = o_.symbolSubtotals || o_.sameSymbol;
        const bool closes = level == 3 ? lines : lines || o_.categorySubtotals;
        if (closes) underlineBeforeTotal(false);
        const long row = sumsLine(entity, name.trimmed(), sums);
        SetCellText(m_.col(QStringLiteral("Name")), row,
                    closes ? QStringLiteral("Total ") + name.trimmed() : investments::BlankTrailingColon(name));
        if (closes) MarkSubtotalRow(row);
        ShareBar(o_, m_.col(QStringLiteral("Total%")), row, Share(sums.value, total_));
    }

    // The report's total line: underlined above where lines or totals stand above it, and always closed by its
    // double underline: it is the report's total line, whatever stands above it (also where only the group
    // totals do, or nothing but the name lines).
    void grandTotalLine(const QString& entity, const QString& label, const DataSums& sums) {
        if (o_.symbolSubtotals || o_.sameSymbol || o_.categorySubtotals || o_.groupTotals) underlineBeforeTotal(false);
        const long row = sumsLine(entity, label, sums);
        const long below = AddRowText(m_.entity, entity);
        MarkHeadingRow(below);
        MarkTotalRow(row);
        for (long col : totalColumns(false)) DoubleUnderlineCellAbove(below, col);
    }

private:
    DataSums Rounded(const DataSums& exact) const {
        DataSums shown = exact;
        shown.base = investments::RoundedAmount(exact.base, o_.cents);
        shown.value = investments::RoundedAmount(exact.value, o_.cents);
        shown.income = investments::RoundedAmount(exact.income, o_.cents);
        shown.gain = investments::RoundedAmount(exact.gain, o_.cents);
        return shown;
    }

    // The text in the Category column (a total line's label column) and the sums of a total line, each rounded once.
    long sumsLine(const QString& entity, const QString& label, const DataSums& exact) {
        const DataSums sums = Rounded(exact);
        const long row = AddRowText(m_.col(QStringLiteral("Category")), label);
        if (m_.entity > 0) SetCellText(m_.entity, row, entity);
        SetCellNumber(m_.col(QStringLiteral("Basis")), row, sums.base / 100.0);
        SetCellNumber(m_.col(QStringLiteral("Market Value")), row, sums.value / 100.0);
        SetCellNumber(m_.col(QStringLiteral("Total%")), row, Share(sums.value, total_));
        SetCellNumber(m_.col(QStringLiteral("Gain")), row, sums.gain / 100.0);
        if (o_.change) SetCellText(m_.col(QStringLiteral("Pct")), row, AllocPercentText(sums.value - sums.base, sums.base));
        SetCellNumber(m_.col(QStringLiteral("Div/Int")), row, sums.income / 100.0);
        SetCellText(m_.col(QStringLiteral("Yield%")), row, AllocPercentText(sums.income, sums.value));
        return row;
    }

    // The cells a total line's rules take: the amounts and the share, with the quantity where it adds up (a symbol's
    // accounts); the fixed-income output keeps its bonds' quantities as face amounts in Face Value.
    std::vector<long> totalColumns(bool withQuantity) const {
        std::vector<long> cols;
        for (const char* heading : {"Basis", "Market Value", "Total%", "Gain", "Div/Int"})
            if (const long c = m_.col(QString::fromLatin1(heading)); c > 0) cols.push_back(c);
        const long quantity = m_.col(J_ == 30 ? QStringLiteral("Face Value") : QStringLiteral("Quantity"));
        if (withQuantity && quantity > 0) cols.push_back(quantity);
        return cols;
    }

    // Underlines the amounts of the last line written, above the total line that follows.
    void underlineBeforeTotal(bool withQuantity) {
        const long row = GetUsedRowCount();
        if (row < 1) return;
        for (long col : totalColumns(withQuantity)) UnderlineCell(row, col);
    }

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



// The data outputs' columns, left to right after the entity column: a row per column with its heading, how its
// cells are formatted and when it is hidden. The lines are written by heading (ReportMemory::col), so a new column
// is a row here and a value written under its heading in DataOutputWriter::line.
enum class DataFormat { Text, RightText, Quantity, Amount, Price, FaceAmount, Date, Percent };
enum DataHide : unsigned {
    kAlwaysShown = 0,
    kUnlessAccountNumbers = 1,  // "Account Numbers" off
    kBondsOnly = 2,             // shown in the fixed-income output (30) only
    kNotBonds = 4,              // hidden in the fixed-income output
    kFixedIncomeClass = 8,      // a bond's class: hidden in the equity output (29)
    kEquityClass = 16,          // an equity's class: hidden in the fixed-income output
    kHoldingLine = 32,          // hidden when neither symbol subtotals nor every account of a symbol are shown
};
// The caption of a column whose heading names its role but whose caption follows the report or the options.
enum class DataCaption { Heading, Holding, Unit, Basis, Blank, Gain, Pct };
struct DataColumn {
    const char* heading;
    DataFormat format = DataFormat::Text;
    bool merge = false;
    int width = 0;  // 0: the grid's width
    unsigned hide = kAlwaysShown;
    DataCaption caption = DataCaption::Heading;
};

using F = DataFormat;
using C = DataCaption;
const DataColumn kHoldingColumns[] = {
    {"Group", F::Text, true, 26},
    {"COA", F::Text, true},
    {"Grp#", F::Text, true},
    {"Category", F::Text, true, 26},
    {"Sym/Acct#", F::Text, false, 0, kHoldingLine},
    {"Quantity", F::Quantity, false, 0, kHoldingLine | kNotBonds},
    {"Name", F::Text, false, 0, kHoldingLine, C::Holding},
    {"No", F::RightText, false, 0, kHoldingLine | kUnlessAccountNumbers},
    {"Qualifier", F::Text, false, 0, kHoldingLine},
    {"Format Type", F::Text, false, 0, kHoldingLine},
    {"Tax Code", F::Text, false, 0, kHoldingLine},
    {"Date Acquired", F::Date, false, 0, kHoldingLine},
    {"Face Value", F::FaceAmount, false, 0, kBondsOnly},
    {"Face Value%", F::Percent, false, 0, kBondsOnly},
    {"Unit", F::Price, false, 0, kHoldingLine, C::Unit},
    {"Basis", F::Amount, false, 0, kAlwaysShown, C::Basis},
    {"Market Price", F::Price, false, 0, kHoldingLine},
    {"Market Value", F::Amount},
    {"Mark", F::Text, false, 0, kAlwaysShown, C::Blank},
    {"Total%", F::Percent},
    {"Price Change", F::Price, false, 0, kHoldingLine},
    {"Gain", F::Amount, false, 0, kAlwaysShown, C::Gain},
    {"St/Lt", F::Text, false, 0, kHoldingLine},
    {"Pct", F::Text, false, 0, kAlwaysShown, C::Pct},
    {"Div/Int", F::Amount},
    {"Yield%"},
    {"Date Sold", F::Date, false, 0, kHoldingLine},
    {"Symbol", F::Text, false, 0, kHoldingLine},
    {"Format Cat"},
    {"Asset Class", F::Text, true},
};
// What the reference files say of the holding's security: every output but the one of all investments (2).
const DataColumn kSecurityColumns[] = {
    {"Security Name"},
    {"Type Code"},
    {"Issuer", F::Text, true},
    {"Issue", F::Text, true},
    {"Optional", F::Text, true},
    {"Sector", F::Text, true, 0, kEquityClass},
    {"Industry", F::Text, true, 0, kEquityClass},
    {"Capitalization", F::Text, true, 0, kEquityClass},
    {"Benchmark", F::Text, true, 0, kEquityClass},
    {"Style", F::Text, true, 0, kEquityClass},
    {"Market", F::Text, true},
    {"Region", F::Text, true},
    {"Sub Region", F::Text, true},
    {"Country", F::Text, true},
    {"State", F::Text, true, 0, kFixedIncomeClass},
    {"Maturity Date", F::Text, true, 0, kFixedIncomeClass},
    {"Maturity Year", F::Text, true, 0, kFixedIncomeClass},
    {"Maturity Length", F::Text, true, 0, kFixedIncomeClass},
    {"Bond Rating", F::Text, true, 0, kFixedIncomeClass},
    {"Grade", F::Text, true, 0, kFixedIncomeClass},
    {"Coupon Rate", F::Text, false, 0, kFixedIncomeClass},
    {"First Payment", F::Text, true, 0, kFixedIncomeClass},
    {"Frequency", F::Text, true, 0, kFixedIncomeClass},
    {"Yield to Maturity", F::Text, false, 0, kFixedIncomeClass},
};

QString CaptionOf(const DataColumn& c, const Step& s) {
    const bool fromBasis = s.o.percentFrom == 1 || s.o.percentFrom == 5;
    switch (c.caption) {
    case C::Holding:
        return s.J == 1 ? QStringLiteral("Security") : s.J == 2 ? QStringLiteral("Investment")
               : s.J == 29 ? QStringLiteral("Equity") : QStringLiteral("Fixed Income");
    case C::Unit:
        return fromBasis ? (s.o.percentFrom == 5 ? QStringLiteral("Unit Tax") : QStringLiteral("Unit Cost")) : QStringLiteral("Prev Price");
    case C::Basis: return PercentFromBasisHeading(s.o.percentFrom);
    case C::Blank: return QStringLiteral(" ");
    case C::Gain: return fromBasis ? QStringLiteral("Gain/Loss") : QStringLiteral("Change");
    case C::Pct: return s.o.change ? QStringLiteral("Change%") : QStringLiteral("Apprec%");
    case C::Heading: break;
    }
    return QString::fromLatin1(c.heading);
}

bool HiddenIn(const DataColumn& c, const Step& s) {
    const bool fixedIncome = s.J == 30;
    return ((c.hide & kUnlessAccountNumbers) && !s.o.accountNumbers) || ((c.hide & kBondsOnly) && !fixedIncome) ||
           ((c.hide & kNotBonds) && fixedIncome) || ((c.hide & kFixedIncomeClass) && s.J == 29) ||
           ((c.hide & kEquityClass) && fixedIncome) || ((c.hide & kHoldingLine) && !s.o.symbolSubtotals && !s.o.sameSymbol);
}

}  // namespace

// The data outputs show every column of a holding; the entity, the unused columns and the classes a report does
// not need stay hidden.
void SetUpDataOutputColumns(Step& s) {
    ReportMemory& m = s.m;
    long entityCol = 0, off = 0;
    GetEntityColumn(entityCol, off);
    m.entity = entityCol;
    std::vector<DataColumn> columns(std::begin(kHoldingColumns), std::end(kHoldingColumns));
    if (s.J != 2) columns.insert(columns.end(), std::begin(kSecurityColumns), std::end(kSecurityColumns));
    m.data.clear();
    for (size_t i = 0; i < columns.size(); ++i) m.data[QString::fromLatin1(columns[i].heading)] = off + 1 + long(i);
    SetColumnCount(off + long(columns.size()));
    SetFixedRowAndColumn();
    if (entityCol > 0) {
        SetColumnHeader(entityCol, QStringLiteral("Entity"));
        HideColumn(entityCol);
    }
    for (size_t i = 0; i < columns.size(); ++i) {
        const DataColumn& c = columns[i];
        const long col = off + 1 + long(i);
        SetColumnHeader(col, CaptionOf(c, s));
        SetColumnLeft(col);
        if (c.merge) SetColumnMerge(col);
        if (c.width > 0) SetColumnWidth(col, float(c.width));
        switch (c.format) {
        case F::Text: break;
        case F::RightText: SetTextColumnRight(col); break;
        // Subtotalled at the grid's breaks, never in its grand total: quantities of different securities add up to
        // nothing, and where a break holds more than one security the grid leaves its quantity empty (each line
        // names its security for that).
        case F::Quantity: SetNumericColumn(col, true, QString()); break;
        case F::Amount: FormatAmountColumn(col, true, s.o.cents, true); break;
        // A unit price: two decimals, no total (prices of different securities add up to nothing).
        case F::Price: FormatAmountColumn(col, true, true, false); break;
        // The fixed-income output's bonds' face amounts, in dollars, add up across bonds. Face Value% (a share) is
        // no total column: a sum of shares means nothing (two members at 100 % each are not 200 %).
        case F::FaceAmount: FormatAmountColumn(col, true, false, s.J == 30); break;
        case F::Date: SetDateColumn(col); break;
        case F::Percent: PercentColumn(col, s.o.decimals); break;
        }
        if (HiddenIn(c, s)) HideColumn(col);
    }
    // With lines or totals below the categories, the grid's own totals break at each member of a family run.
    if (s.o.categorySubtotals || s.o.sameSymbol || s.o.symbolSubtotals) SetBreakColumn(m.entity);
    FinishColumnSetup(m.entity);
}

// The data outputs in chart order: group and category name lines, each holding's line, symbol runs with their
// combined line, category and group total lines, and the grand total.
bool WriteDataOutput(const Step& s, const investments::Run& r, const Holdings& held) {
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
    double runGain = 0;
    QString runSymbol, runName;
    auto closeRun = [&] {
        if (o.symbolSubtotals && runCount > 1) {
            QString label = runName.size() < runSymbol.size() ? QStringLiteral("Subtotal for ") + runSymbol : runName;
            if (const qsizetype tag = label.indexOf(QStringLiteral("_#")); tag >= 0) label = label.left(tag);
            while (label.endsWith(u'/')) label.chop(1);
            w.line(run, catName, groupName, true, label.trimmed(), runGain);
        }
        runCount = 0;
        runSymbol.clear();
    };
    auto closeCategory = [&] {
        closeRun();
        if (openCategory >= 0 && o.categorySubtotals) w.subtotalLine(entity, 3, catName, catSums);
        groupSums.add(catSums);
        catSums = DataSums();
    };
    auto closeGroup = [&] {
        if (openGroup >= 0 && o.groupTotals) w.subtotalLine(entity, 2, groupName, groupSums);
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
                // With nothing but the group totals to show, the group's total line names it: a blank line stands
                // in for its name line.
                if (o.groupNames && !o.symbolSubtotals && !o.sameSymbol && !o.categorySubtotals && !o.categoryNames &&
                    o.groupTotals) {
                    AddSpacerRow(m.entity, entity);
                } else if (o.groupNames) {
                    const long row = AddRowText(m.col(QStringLiteral("Group")), groupName);
                    if (m.entity > 0) SetCellText(m.entity, row, entity);
                    MarkGroupCaptionRow(row);
                }
            }
            openCategory = h.category;
            catName = ChartName(s.ctx.chart, h.category);
            // Likewise a category with no holding lines but its total line.
            if (o.categoryNames && !o.sameSymbol && !o.symbolSubtotals && o.categorySubtotals) {
                AddSpacerRow(m.entity, entity);
            } else if (o.categoryNames) {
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
                runGain = 0;
                runSymbol = symbol;
                runName = h.name;
            } else {
                runName = app::CommonPrefix(runName, h.name);
                // The symbol's line carries its earliest purchase and its latest sale.
                auto dateOf = [](int16_t word) { return app::DateWordToDate(word); };
                if (h.acquiredWord != 0 && (run.acquiredWord == 0 || dateOf(h.acquiredWord) < dateOf(run.acquiredWord)))
                    run.acquiredWord = h.acquiredWord;
                if (h.soldWord != 0 && (run.soldWord == 0 || dateOf(h.soldWord) > dateOf(run.soldWord)))
                    run.soldWord = h.soldWord;
            }
            // The run's sums take its lines' unrounded amounts, as the category's do: the symbol line is rounded
            // once and agrees with the category total under it.
            run.base += h.base;
            run.value += h.value;
            run.income += h.income;
            runGain += h.value - h.base;
            run.quantity += h.quantity;
            run.face += h.face;
            ++runCount;
            if (o.sameSymbol && o.symbolSubtotals && !continues && nextSame &&
                !(newCategory && (o.categoryNames || o.categorySubtotals))) {
                // The blank line before a run of several holdings carries the category's name.
                AddSpacerRow(m.entity, entity);
                const long caption = GetUsedRowCount();
                SetCellText(m.col(QStringLiteral("Category")), caption, catName);
                MarkGroupCaptionRow(caption);
            }
        }
        const bool write = o.sameSymbol || (o.symbolSubtotals && !inRunOfSeveral);
        catSums.add(w.line(h, catName, groupName, write));
        if (HoldingWritten(i, picked.size())) return false;
    }
    if (openCategory >= 0) closeCategory();
    if (openGroup >= 0) closeGroup();
    const int J = s.J;
    w.grandTotalLine(entity, WholeReportCaption(J), grand);
    return true;
}

}  // namespace allocation
