// The holdings of one entity: its investment accounts in chart order (the asset and liability part), valued as the
// investment reports value them as of the report's month, weighted by the member's ownership, and joined to what the
// securities reference files say of them.
#include <cmath>

#include "app/DateTexts.h"
#include "app/FiscalCalendar.h"
#include "app/FormatTypes.h"
#include "app/NumberHelpers.h"
#include "engines/allocation/AllocationRun.h"
#include "engines/investments/InvestmentRun.h"
#include "engines/investments/Valuation.h"
#include "securities/ReferenceFiles.h"

namespace allocation {

using securities::kUndefined;

namespace {

void Merge(Security& s, const securities::SecurityRecord& r) {
    auto text = [](QString& into, const QString& value) {
        if (Uninformative(into) && !Uninformative(value)) into = value;
    };
    if (s.file.isEmpty()) s.file = r.file;
    text(s.name, r.name.trimmed());
    text(s.typeCode, r.typeCode);
    text(s.sector, r.sectorName);
    text(s.industry, r.industryName);
    text(s.capitalization, securities::CapitalizationName(r.capitalization));
    text(s.style, securities::StyleName(r.benchmark));
    text(s.country, r.countryName);
    text(s.state, r.state);
    text(s.bondRating, r.bondRating);
    text(s.frequency, securities::FrequencyName(r.frequency));
    if (r.maturityDate.isValid()) s.maturity = r.maturityDate;
    if (r.firstPayment.isValid()) s.firstPayment = r.firstPayment;
    if (r.couponRate != 0) s.coupon = r.couponRate;
    if (r.yieldToMaturity != 0) s.yield = r.yieldToMaturity;
}

bool Listed(int J, int fmt) {
    const bool invest = app::IsSecOrBrokerCashFmt(fmt) || app::IsOtherInvFmt(fmt);
    if (J == 1) return app::IsSecOrBrokerCashFmt(fmt);
    if (IsAllInvestment(J)) return invest;
    if (IsEquityReport(J)) return invest && app::IsEquityFmt(fmt);
    if (IsFixedIncomeReport(J)) return invest && app::IsFixedIncomeFmt(fmt);
    return false;
}

}  // namespace

bool Uninformative(const QString& t) { return t.trimmed().isEmpty() || t == kUndefined; }

QString CountryPart(const Holding& h, int part) {
    QString market, region, sub;
    securities::CountryMarketRegion(Uninformative(h.sec.country) ? QString() : h.sec.country, market, region, sub);
    return part == 0 ? market : part == 1 ? region : sub;
}

Holdings ValueHoldings(const Step& s, const investments::Run& r, const QString& entity) {
    const int J = s.J;
    // The accounts are joined to the securities by their whole description, without regard to case.
    std::map<QString, Security> bySymbol;
    if (UsesReference(J)) {
        QStringList tickers;
        for (const auto& a : r.cache)
            if (a.present && !a.desc.trimmed().isEmpty()) tickers << a.desc;
        for (const auto& rec : securities::ReadSecuritiesForTickers(tickers)) Merge(bySymbol[rec.ticker.toUpper()], rec);
    }
    const auto& types = s.ctx.chart.ICOAIdxType;
    const auto& recs = s.ctx.chart.lCOAIdxRec;
    const auto& taxes = s.ctx.chart.ICOAIdxTax;
    const long end = std::min<long>(r.assetLiabEnd, long(types.size()) - 1);
    Holdings held;
    long group = 0, category = 0;
    for (long i = 1; i <= end; ++i) {
        if (types[size_t(i)] == 1) group = category = 0;
        if (types[size_t(i)] == 2) group = category = i;
        if (types[size_t(i)] == 3) category = i;
        if (types[size_t(i)] != 4) continue;
        const long account = recs[size_t(i)];
        const investments::CachedAccount* cached = r.cached(account);
        if (cached == nullptr) continue;
        // The holdings are the accounts up to code 13,999: the equity accounts after them hold none.
        if (cached->code > 13999) continue;
        investments::CachedAccount a = *cached;
        investments::WeightCurrentAccount(a, r.weight);
        if (!Listed(J, a.fmt)) continue;
        if (!investments::PassesAccountSelection(r, a.name, i)) continue;
        const int32_t sold = DayOf(a.dates[3]), acquired = DayOf(a.dates[2]);
        const int32_t saleDay = sold != 0 ? std::max(sold, acquired) : 0;
        if (saleDay != 0 && saleDay <= r.IValDay) continue;
        if (acquired != 0 && acquired > r.IValDay) {
            investments::NameLaterAcquisition(r, a, acquired);
            continue;
        }
        // The data outputs show each holding's date acquired, term and annualised return.
        if (IsDataOutput(s.J)) investments::NameMissingAcquisition(r, a);
        if (a.code >= 10000 && a.code <= 19999) a.amounts[2] = -a.amounts[2];
        const investments::HoldingValue v = investments::ValueHolding(r, a);
        const investments::HoldingBase b = investments::HoldingBasis(r, a, v.value);
        // A sold holding with no value, base or quantity left never gets a line nor adds to a sum; it is left out
        // here already, so a category of nothing but such holdings writes no name line and no total line of zeros,
        // and the progress counts only the holdings written.
        if (sold != 0 && app::IsZeroAmt(v.value) && app::IsZeroAmt(b.base) && std::fabs(b.quantity) < 0.00005) continue;
        Holding h;
        h.entity = entity;
        h.name = investments::AccountNameForReport(a.name, s.o.qualifier);
        h.desc = QString(a.desc).replace(QChar(0), u' ').trimmed();  // a fixed-width field may hold NULs
        h.fmt = a.fmt;
        h.assetClass = app::FmtAssetClass(a.fmt);
        h.value = v.value;
        h.base = b.base;
        h.quantity = b.quantity;
        h.face = IsBond(a.fmt) ? std::round(b.quantity * 1000.0) : 0;
        if (sold != 0) h.sold = app::DateWordToDate(a.dates[3]);
        h.group = group;
        h.category = category != 0 ? category : i;
        h.account = account;
        h.code = a.code;
        h.fullName = a.name;
        h.price = b.price;
        h.income = b.income;
        h.mark = v.mark;
        h.taxCode = size_t(i) < taxes.size() ? taxes[size_t(i)] : 0;
        h.acquiredWord = a.dates[2];
        h.soldWord = a.dates[3];
        h.evalWord = a.dates[1];
        if (UsesReference(J)) {
            if (auto it = bySymbol.find(h.desc.toUpper()); it != bySymbol.end()) h.sec = it->second;
        } else {
            h.sec.sector = h.sec.industry = h.sec.capitalization = h.sec.style = h.sec.country = QStringLiteral("(Other)");
        }
        held.total += h.value;
        held.faceSum += h.face;
        held.picked.push_back(h);
    }
    return held;
}

}  // namespace allocation
