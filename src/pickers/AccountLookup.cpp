#include "pickers/AccountLookup.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <map>

#include "app/AccountClasses.h"
#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/FiscalCalendar.h"
#include "app/FormatTypes.h"
#include "app/MainSettingsFile.h"
#include "app/MessageBoxes.h"
#include "app/StringHelpers.h"
#include "chart/AccountIndexTable.h"
#include "ledger/AccountsTable.h"
#include "ledger/BalancesTable.h"
#include "ledger/LegacyAccounts.h"
#include "pickers/AccountQualifiers.h"
#include "pickers/LookupCommon.h"
#include "platform/NumberFormat.h"
#include "platform/ReadCacheScope.h"
#include "platform/UiService.h"

namespace pickers {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

struct AccountListState {
    std::map<long, AccountListRow> rows;  // by account number; a missing row is empty
    bool built = false;
    int entity = 0;  // the entity the rows belong to
    int holdingMonth = 0;  // ITodayMonth when the holdings were last read (0: a build outside the list)
    std::vector<long> filtered;
    bool filterKeySet = false;
    QString filterQualifier;
    int filterExclude = 0;
    int ambiguity = kNotDecided;
    bool checkAmbiguity = false;
    int view = 0;  // 0: not read yet
    AccountListShow window;
    std::function<void()> qualifierDialog;
    std::function<bool(QString&)> symbolDialog;
};

AccountListState& S() {
    static AccountListState state;
    return state;
}

QString ShortDateText(int16_t word) {
    if (word == 0) return QString();
    const QDate d = app::DateWordToDate(word);
    return d.isValid() ? QLocale().toString(d, QLocale::ShortFormat) : QString();
}

// "#,###.####" with one trailing "." removed.
QString QuantityText(double qty) {
    if (qty == 0) return QString();
    QString t = platform::Format(qty, QStringLiteral("#,###.####"));
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    return t;
}

AccountListRow MakeRow(long number, const QString& name, long code, const ledger::DateWords& dates,
                       const ledger::AccountAmounts& amounts, const QString& desc, int fmt, const QString& from,
                       const QString& to) {
    AccountListRow r;
    r[0] = RTrim(name);
    r[1] = SignedText(number);
    r[2] = app::AccountClassName(app::AcctClassOf(code));
    r[3] = AccountNameQualifier(name);
    r[4] = desc;
    r[5] = app::FmtTypeCaption(fmt);
    r[6] = QString::number(fmt);
    r[7] = QString::number(code);
    if (app::IsBalanceSheetAcct(code)) {
        const double tax = amounts[0], qty = amounts[3], cost = amounts[5];
        r[8] = ShortDateText(dates[2]);
        r[9] = QuantityText(qty);
        r[10] = platform::Format(tax / 100.0, QStringLiteral("#,###.00"));
        r[11] = qty == 0 ? QString() : platform::Format(tax / (100.0 * qty), QStringLiteral("#,###.00"));
        r[14] = platform::Format(cost / 100.0, QStringLiteral("#,###.00"));
        r[15] = ShortDateText(dates[3]);
    }
    r[12] = from;
    r[13] = to;
    return r;
}

void FillAccountListCache() {
    AccountListState& s = S();
    s.rows.clear();
    for (AccountListRow& row : CurrentEntityAccountRows()) s.rows[row[1].trimmed().toLong()] = std::move(row);
}

// The row of one account read again. Its active years are read with it, so that the row is shown in italics and
// filtered by the View as the rows of a whole build are.
void RefreshAccountCacheRow(long number) {
    QString name, desc;
    long code = 0;
    ledger::CheckNumbers checks{};
    ledger::DateWords dates{};
    ledger::AccountAmounts amounts{};
    int fmt = 0, cashFlow = 0;
    QDate start, del;
    ledger::accounts::ACTSQLReadWithDates(number, name, code, checks, dates, amounts, desc, fmt, cashFlow, start, del);
    S().rows[number] = MakeRow(number, name, code, dates, amounts, desc, fmt, ledger::accounts::ActStartYear(start),
                               ledger::accounts::ActDeleteYear(del));
}

// Qty, Tax Basis, Avg Cost and Cost Basis of the rows again, from the year's Balances for the month ITodayMonth.
void RefreshCacheHoldings() {
    AccountListState& s = S();
    const size_t month = size_t(std::clamp(GLOBAL.ITodayMonth, 0, 12));
    ledger::balances::RecordSetPtr rs;
    int found = 0;
    ledger::balances::BALSQLRangeExist(rs, GLOBAL.IYear, found);
    while (found) {
        long account = 0;
        double payment = 0;
        ledger::Periods balances{}, budgets{}, cost{}, tax{}, qty{}, price{};
        ledger::PeriodDates evalDates{};
        ledger::balances::BALSQLReadNext(rs, account, 4, 0, 12, balances, budgets, payment, cost, tax, qty, price,
                                         evalDates, found);
        if (!found) break;
        auto it = s.rows.find(account);
        if (it == s.rows.end() || it->second[1].isEmpty()) continue;
        AccountListRow& r = it->second;
        if (!app::IsBalanceSheetAcct(r[7].toLong())) {
            r[9] = r[10] = r[11] = r[14] = QString();
            continue;
        }
        r[9] = QuantityText(qty[month]);
        r[10] = platform::Format(tax[month] / 100.0, QStringLiteral("#,###.00"));
        r[11] = qty[month] == 0 ? QString() : platform::Format(tax[month] / (100.0 * qty[month]), QStringLiteral("#,###.00"));
        r[14] = platform::Format(cost[month] / 100.0, QStringLiteral("#,###.00"));
    }
    ledger::balances::BALSQLCloseRS(rs);
    s.holdingMonth = GLOBAL.ITodayMonth;
}

long IndexCount() { return GLOBAL.lActIdx.empty() ? 0 : std::min<long>(GLOBAL.lActIdx[0], long(GLOBAL.lActIdx.size()) - 1); }
long AccountAt(long position) { return std::labs(GLOBAL.lActIdx[size_t(position)]); }

// Names compare blank-padded to 255 characters, as the current account's name is kept.
QString UpperNameAt(long position) {
    return CachedAccountName(AccountAt(position)).toUpper().leftJustified(255, QLatin1Char(' '));
}

void MakeCurrent(long accountNo) {
    const int savedMode = GLOBAL.IActMode;
    GLOBAL.IActMode = 1;
    GLOBAL.lActNo = accountNo;
    ledger::legacy::accounts::ReadCurrentAccount();
    GLOBAL.IActMode = savedMode;
}

struct SearchText {
    QString T;
    int L = 0;  // length of the name part
    int Q = 0;  // length of the qualifier part with its "/"
};

bool FullMatch(const SearchText& t, const QString& N) {
    if (t.Q == 0) return true;
    const qsizetype S = N.indexOf(QLatin1Char('/'));
    return S >= 0 && N.mid(S, t.Q) == t.T.mid(t.L);
}

// Scans the neighbours of m while the name part matches; `known` is a full match found before (0 none). Returns
// the first full match of the scan (or known); sets the ambiguity when a second one turns up.
long NeighbourScan(const SearchText& t, long m, long known, bool secondWins) {
    const long count = IndexCount();
    long first = known;
    const QString part = t.T.left(t.L);
    for (int dir : {1, -1}) {
        for (long p = m + dir; p >= 1 && p <= count; p += dir) {
            const QString N = UpperNameAt(p);
            if (N.left(t.L) != part) break;
            if (!FullMatch(t, N)) continue;
            if (first > 0) {
                S().ambiguity = kAmbiguous;
                return secondWins ? p : first;
            }
            first = p;
        }
    }
    return first;
}

int ReadViewChoice() {
    const QString v = app::settings::ReadSuiteIni(QStringLiteral("Select Account"), QStringLiteral("ViewActive")).trimmed();
    const int n = v.toInt();
    return n >= 1 && n <= 3 ? n : 1;
}

// Shows the account list until the user chooses an account, cancels (0) or asks for a Refresh (-3); a Symbol or the
// Qualifier asked for shows the list again, by the qualifier when one is set. fill puts the rows in, by the
// qualifier when asked, and says where the list starts; shown is the request of the last showing.
int ShowListUntilChosen(const QString& caption, QString& symbol, int& holdingOrder,
                        const std::function<void(AccountListRequest&, bool qualified)>& fill,
                        AccountListRequest& shown) {
    AccountListState& s = S();
    bool useQualifier = true;
    for (;;) {
        AccountListRequest request;
        request.section = caption;
        request.caption = caption;
        if (!GLOBAL.sAcctQual.isEmpty())
            request.caption += QStringLiteral(" - Qualifier ") + QualifierOrTableHeading();
        if (!symbol.isEmpty()) request.caption += QStringLiteral(" - Symbol ") + symbol;
        request.symbol = symbol;
        request.holdingOrder = holdingOrder;
        const bool qualified = useQualifier && !GLOBAL.sAcctQual.isEmpty();
        fill(request, qualified);
        int result = 0;
        if (qualified && request.accounts.empty() && request.rows.empty()) {
            app::InfoBox(QStringLiteral("No accounts for qualifier:") + kCrLf + QStringLiteral("     ") +
                         QualifierOrTableHeading());
            result = -1;
        } else if (s.window) {
            s.window(request);
            result = request.result;
            holdingOrder = request.holdingOrder;
        }
        if (result == -2) {
            // With the symbol asked for, the list starts again as at first: by the qualifier when one is set.
            if (s.symbolDialog) s.symbolDialog(symbol);
            useQualifier = true;
            continue;
        }
        if (result == -1) {
            const QString before = GLOBAL.sAcctQual;
            const int exclude = GLOBAL.ICommon[45];
            ShowAccountQualifierDialog();
            useQualifier = before != GLOBAL.sAcctQual || exclude != GLOBAL.ICommon[45];
            continue;
        }
        shown = std::move(request);
        return result;
    }
}

}  // namespace

// ---- cache

void EnsureAccountListCache() {
    AccountListState& s = S();
    if (s.built && GLOBAL.ICommon[67] != 1 && s.entity == GLOBAL.IEntityNo) return;
    FillAccountListCache();
    s.holdingMonth = 0;
    s.built = true;
    s.entity = GLOBAL.IEntityNo;
    s.filterKeySet = false;
    GLOBAL.ICommon[67] = 0;
}

const AccountListRow& CachedAccountRow(long accountNo) {
    EnsureAccountListCache();
    auto it = S().rows.find(accountNo);
    if (it == S().rows.end() || it->second[1].isEmpty()) {
        RefreshAccountCacheRow(accountNo);
        it = S().rows.find(accountNo);
    }
    return it->second;
}

QString CachedAccountName(long accountNo) {
    const AccountListState& s = S();
    if (s.built && GLOBAL.ICommon[67] != 1 && s.entity == GLOBAL.IEntityNo) return CachedAccountRow(accountNo)[0];
    // A stale list is not built for a name: a search by name reads a dozen names, not the list's thousands of rows
    // with their formatted columns (the list builds them when it is shown). Within a report run, which writes no
    // account, a name read is kept for the run: the run looks its account up again at each step.
    static quint64 keptRun = 0;
    static std::map<std::pair<long, long>, QString> kept;
    const quint64 run = platform::ReadCacheScope::run();
    if (run != keptRun) {
        keptRun = run;
        kept.clear();
    }
    const std::pair<long, long> key(GLOBAL.IEntityNo, accountNo);
    if (run != 0)
        if (const auto held = kept.find(key); held != kept.end()) return held->second;
    QString name;
    ledger::accounts::ACTSQLReadName(accountNo, name);
    name = RTrim(name);
    if (run != 0) kept.emplace(key, name);
    return name;
}

void ReloadAccountIndex() {
    chart::account_index::LoadAccountIndex();
    GLOBAL.ICommon[67] = 1;
}

void MarkAccountListStale() { GLOBAL.ICommon[67] = 1; }
void MarkAccountListGrown() { GLOBAL.ICommon[67] = GLOBAL.ICommon[67] == 0 || GLOBAL.ICommon[67] == 3 ? 3 : 1; }

// ---- look-up

int LastSearchAmbiguity() { return S().ambiguity; }
void SetAmbiguityCheck(bool on) { S().checkAmbiguity = on; }

void FindAccountByName(const QString& text, long& position) {
    AccountListState& s = S();
    SearchText t;
    t.T = text.toUpper();
    const qsizetype slash = t.T.indexOf(QLatin1Char('/'));
    t.L = int(slash < 0 ? t.T.size() : slash);
    t.Q = int(t.T.size()) - t.L;
    s.ambiguity = kNotDecided;
    const long count = IndexCount();
    if (count < 1) {
        position = -1;
        return;
    }
    long P = 2;
    while (P - 1 < count && P < (1L << 22)) P *= 2;
    long p = P / 2, step = P / 2;
    long lastNameMatch = 0;
    bool down = false;
    const QString part = t.T.left(t.L);
    for (;;) {
        bool hit = false;
        if (p > count) {
            down = true;  // beyond the last position
        } else {
            const QString N = UpperNameAt(p);
            const QString nPart = N.left(t.L);
            if (nPart != part) {
                down = part < nPart;
            } else {
                lastNameMatch = p;
                if (t.Q == 0) {
                    hit = true;
                } else {
                    const qsizetype S = N.indexOf(QLatin1Char('/'));
                    const QString tq = t.T.mid(t.L);
                    const QString nq = S >= 0 ? N.mid(S, t.Q) : N.mid(t.L);
                    if (S >= 0 && nq == tq) hit = true;
                    else down = tq < nq;
                }
            }
        }
        if (hit) {
            position = p;
            s.ambiguity = kUnique;
            if (s.checkAmbiguity) NeighbourScan(t, p, p, false);
            MakeCurrent(AccountAt(p));
            return;
        }
        step /= 2;
        if (step < 1) break;
        p += down ? -step : step;
    }
    position = down ? -p : -(p + 1);
    if (lastNameMatch > 0 && t.Q > 0) {
        const long found = NeighbourScan(t, lastNameMatch, 0, true);
        if (found > 0) {
            if (s.ambiguity != kAmbiguous) s.ambiguity = kUnique;
            position = found;
            MakeCurrent(AccountAt(found));
            return;
        }
    }
}

long ResolveAccountText(QString& text, int& mode) {
    text = app::ActNameCase(LTrim(text));
    SetAmbiguityCheck(true);
    if (text.size() >= 1 && text.size() <= 5) {
        bool digits = true;
        for (QChar c : text) digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const long n = digits ? text.toLong() : 0;
        if (n >= 1 && n <= MaxAccountNo()) {
            const long position = ledger::legacy::ActIndexPos(n);
            if (position > 0) {
                GLOBAL.lActNo = n;
                ledger::legacy::accounts::ReadCurrentAccount();
                text = GLOBAL.sActName;
                return position;
            }
        }
    }
    if (text.isEmpty()) {
        long position = 1;
        const long chosen = SelectAccountList(position, QString());
        if (chosen < 1) return 0;
        text = GLOBAL.sActName;
        return position;
    }
    long position = 0;
    FindAccountByName(text, position);
    if (position < 0) {
        if (mode == -1) return position;
        if (mode == 1 || mode == 3) {
            GLOBAL.sActName = text.leftJustified(255, QLatin1Char(' '), true);
            GLOBAL.lActNo = position;
            mode = int(position);
            return position;
        }
        app::InfoBox(QStringLiteral("Account:") + kCrLf + QStringLiteral("     ") + text.trimmed() + kCrLf +
                     QStringLiteral("not found."));
        GLOBAL.sActName = QString(255, QLatin1Char(' '));
        return position;
    }
    if (S().ambiguity != kAmbiguous || mode == 3) {
        MakeCurrent(AccountAt(position));
        ledger::legacy::accounts::ReadCurrentAccount();
        return position;
    }
    const long chosen = SelectAccountList(position, text);
    if (chosen < 1) {
        text.clear();
        return 0;
    }
    text = GLOBAL.sActName;
    return position;
}

long FindAccountWhole(const QString& text) {
    QString typed = app::ActNameCase(text.trimmed());
    if (typed.isEmpty()) return -1;
    int mode = -1;
    // A number resolves as a number only when the entity has that account: otherwise the search would take it as the
    // beginning of a name ("2" would find "2nd Mortgage").
    bool digits = typed.size() <= 5;
    for (QChar c : typed) digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (digits) {
        const long n = typed.toLong();
        if (n >= 1 && n <= MaxAccountNo() && ledger::legacy::ActIndexPos(n) > 0) return ResolveAccountText(typed, mode);
    }
    // Blank-padded to the name's full width, the search compares whole names, as the current account's name is
    // kept: the trimmed text would match every name that begins with it ("Bank Account 1" and "Bank Account 11"),
    // and a silent search that meets two gives up on both.
    QString whole = typed.leftJustified(255, QLatin1Char(' '));
    const long position = ResolveAccountText(whole, mode);
    if (position > 0) return position;
    // The search by halves relies on the index being in the order of the names: an account renamed in the books
    // without its index sorted again is not where it looks. The whole index is read for it, and the damage named.
    const QString wanted = typed.toUpper();
    const long count = IndexCount();
    // Every name is read at once for this pass (one narrow read), unless the list holds them already.
    std::map<long, QString> names;
    const AccountListState& s = S();
    if (!(s.built && GLOBAL.ICommon[67] != 1 && s.entity == GLOBAL.IEntityNo))
        for (ledger::accounts::AccountNumberName& a : ledger::accounts::ACTSQLNumbersAndNames())
            names[a.number] = std::move(a.name);
    for (long p = 1; p <= count; ++p) {
        const auto held = names.find(AccountAt(p));
        const QString name = held != names.end() ? held->second : CachedAccountName(AccountAt(p));
        if (name.trimmed().toUpper() != wanted) continue;
        MakeCurrent(AccountAt(p));
        NoteIndexOutOfNameOrder(QStringLiteral("account"), name);
        return p;
    }
    return position;
}

void StepAccount(int& step, int keepStep, long& position) {
    platform::ui().setWaitCursor(true);
    const long count = IndexCount();
    if (position < 1) ledger::legacy::FindActIndexPos(position);
    const bool admitted = StepToAdmitted(step, keepStep, position, count, [](long at) {
        GLOBAL.lActNo = AccountAt(at);
        QDate start, del;
        ledger::legacy::accounts::ReadCurrentAccountWithDates(start, del);
        const QString from = ledger::accounts::ActStartYear(start), to = ledger::accounts::ActDeleteYear(del);
        int flag = 1;
        MatchCurrentAccountQualifier(flag);
        return PassesViewFilter(from, to) && flag == 1;
    });
    platform::ui().setWaitCursor(false);
    if (!admitted)
        app::InfoBox(QStringLiteral("No accounts for qualifier:") + kCrLf + QStringLiteral("     ") +
                     QualifierOrTableHeading());
}

// ---- rules

bool IsAccountInactive(const QString& activeFrom, const QString& activeTo) {
    return IsAccountInactiveIn(activeFrom, activeTo, GLOBAL.IYear);
}

bool IsAccountInactiveIn(const QString& activeFrom, const QString& activeTo, int fiscalYear) {
    const QString year = QString::number(fiscalYear);
    const QString from = activeFrom.trimmed(), to = activeTo.trimmed();
    return (!from.isEmpty() && from > year) || (!to.isEmpty() && to < year);
}

bool PassesSoldFilter(int formatType, bool includeSold) { return includeSold || !app::IsSoldFmt(formatType); }

int AccountViewChoice() {
    if (S().view == 0) S().view = ReadViewChoice();
    return S().view;
}
void SetAccountViewChoice(int view) { S().view = view; }

bool InFormatGroup(int group, int t) {
    auto in = [t](int low, int high) { return t >= low && t <= high; };
    const bool securities = in(7, 11) || t == 24 || t == 46 || t == 47 || t == 13 || t == 45 || in(48, 53);
    switch (group) {
    case 1: return t == 7 || t == 48;
    case 2: return t == 8 || t == 45;
    case 3: return t == 46 || t == 47 || t == 51 || t == 52;
    case 4: return securities;
    case 5: return securities || t == 44;
    case 6: return t == 12 || t == 18 || in(20, 22) || t == 26 || t == 30 || t == 32 || t == 34 || t == 43 || in(54, 59);
    case 7: return t == 12;
    case 8: return in(7, 13) || t == 18 || in(20, 22) || t == 24 || t == 26 || t == 30 || t == 32 || t == 34 || in(43, 59);
    case 9: return t == 57;
    case 10: return in(54, 59);
    default: return false;
    }
}

bool InClassGroup(int group, const QString& c) {
    using app::AccountClassName;
    const bool al = c == AccountClassName(0) || c == AccountClassName(1);
    switch (group) {
    case 1: return al;
    case 2: return al || c == AccountClassName(2);
    case 3: return c == AccountClassName(3) || c == AccountClassName(4);
    default: return false;
    }
}

bool PassesViewFilter(const QString& activeFrom, const QString& activeTo) {
    switch (AccountViewChoice()) {
    case 1: return !IsAccountInactive(activeFrom, activeTo);
    case 2: return IsAccountInactive(activeFrom, activeTo);
    case 3: return true;
    default: return false;
    }
}

// ---- the list

void SetAccountListWindow(AccountListShow window) { S().window = std::move(window); }
void SetAccountQualifierDialog(std::function<void()> dialog) { S().qualifierDialog = std::move(dialog); }
void SetEnterSymbolDialog(std::function<bool(QString&)> dialog) { S().symbolDialog = std::move(dialog); }
bool HasEnterSymbolDialog() { return bool(S().symbolDialog); }
bool AskSecuritySymbol(QString& symbol) { return S().symbolDialog && S().symbolDialog(symbol); }
void ShowAccountQualifierDialog() {
    if (S().qualifierDialog) S().qualifierDialog();
}

long SelectAccountList(long& position, const QString& typed, int) {
    return RunAccountList(position, typed, QStringLiteral("Select Account"), QString(), 0);
}

long RunAccountList(long& position, const QString& typed, const QString& captionIn, const QString& symbolIn,
                    int holdingOrder) {
    AccountListState& s = S();
    const QString caption = captionIn.trimmed().isEmpty() ? QStringLiteral("Select Account") : captionIn;
    QString symbol = symbolIn;
    for (;;) {  // starts over after a Refresh
        const int word = GLOBAL.ICommon[67];
        const bool built = s.built && s.entity == GLOBAL.IEntityNo;
        if (word == 2 && built) {
            s.rows.clear();
            s.filtered.clear();
            s.built = false;
            GLOBAL.ICommon[67] = 1;
            position = 0;
            return 0;
        }
        if (word == 3 && built) {
            // The chart grew: the rows kept stay as they are, accounts without a row are read.
            platform::ui().setWaitCursor(true);
            for (long p = 1; p <= IndexCount(); ++p) {
                auto it = s.rows.find(AccountAt(p));
                if (it == s.rows.end() || it->second[1].isEmpty()) RefreshAccountCacheRow(AccountAt(p));
            }
            platform::ui().setWaitCursor(false);
            GLOBAL.ICommon[67] = 0;
            s.filterKeySet = false;
        } else if (word != 0 || !built) {
            GLOBAL.ICommon[67] = 1;
        }
        const bool rebuilt = GLOBAL.ICommon[67] != 0 || !built;
        EnsureAccountListCache();
        // A build here reads the holdings with the accounts; a cache built elsewhere (a name search), or in another
        // month, reads them from the month's balances.
        if (rebuilt) s.holdingMonth = GLOBAL.ITodayMonth;
        else if (s.holdingMonth != GLOBAL.ITodayMonth) RefreshCacheHoldings();
        const long count = IndexCount();
        long start = position;
        if (start == 0) {
            const QString text = app::ActNameCase(LTrim(typed));
            if (text.isEmpty()) ledger::legacy::FindActIndexPos(start);
            else FindAccountByName(text, start);
        }
        start = std::labs(start);
        if (start == 0) start = 1;
        if (start > count) start = count;
        const auto fill = [&](AccountListRequest& request, bool qualified) {
            if (qualified) {
                if (!s.filterKeySet || s.filterQualifier != GLOBAL.sAcctQual || s.filterExclude != GLOBAL.ICommon[45]) {
                    s.filtered.clear();
                    for (long p = 1; p <= count; ++p)
                        if (AccountNamePassesQualifier(CachedAccountName(AccountAt(p)))) s.filtered.push_back(AccountAt(p));
                    s.filterKeySet = true;
                    s.filterQualifier = GLOBAL.sAcctQual;
                    s.filterExclude = GLOBAL.ICommon[45];
                }
                request.accounts = s.filtered;
                const long startAccount = count > 0 ? AccountAt(start) : 0;
                auto it = std::find(s.filtered.begin(), s.filtered.end(), startAccount);
                request.startRow = it != s.filtered.end() ? long(it - s.filtered.begin()) + 1 : start;
                if (request.startRow > long(s.filtered.size())) request.startRow = 1;
            } else {
                for (long p = 1; p <= count; ++p) request.accounts.push_back(AccountAt(p));
                request.startRow = count > 0 ? start : 0;
            }
        };
        AccountListRequest shown;
        const int result = ShowListUntilChosen(caption, symbol, holdingOrder, fill, shown);
        if (result == -3) {
            ReloadAccountIndex();
            continue;
        }
        if (result < 1) {
            position = 0;
            return 0;
        }
        GLOBAL.lActNo = result;
        ledger::legacy::accounts::ReadCurrentAccount();
        position = ledger::legacy::ActIndexPos(result);
        return result;
    }
}

std::vector<AccountListRow> CurrentEntityAccountRows() {
    std::vector<AccountListRow> rows;
    ledger::accounts::ForEachAccount([&](const ledger::accounts::AccountRow& a) {
        rows.push_back(MakeRow(a.number, a.name, a.code, a.dates, a.amounts, a.desc, a.formatType, a.startYear,
                               a.deleteYear));
    });
    return rows;
}

QString SelectAccountAmongRows(const std::function<std::vector<AccountListRow>()>& readRows, const QString& typed) {
    const QString caption = QStringLiteral("Select Account");
    const QString text = app::ActNameCase(LTrim(typed)).trimmed().toUpper();
    QString symbol;
    int holdingOrder = 0;
    for (;;) {  // starts over after a Refresh
        const std::vector<AccountListRow> rows = readRows();
        const auto fill = [&](AccountListRequest& request, bool qualified) {
            for (const AccountListRow& row : rows)
                if (!qualified || AccountNamePassesQualifier(row[0])) request.rows.push_back(row);
            // The list starts at the typed name, or where it would stand.
            request.startRow = request.rows.empty() ? 0 : 1;
            for (size_t i = 0; !text.isEmpty() && i < request.rows.size(); ++i)
                if (request.rows[i][0].toUpper() >= text) {
                    request.startRow = long(i) + 1;
                    break;
                }
        };
        AccountListRequest shown;
        const int result = ShowListUntilChosen(caption, symbol, holdingOrder, fill, shown);
        if (result == -3) continue;
        if (result < 1 || shown.chosenRow < 1 || shown.chosenRow > long(shown.rows.size())) return QString();
        return shown.rows[size_t(shown.chosenRow - 1)][0];
    }
}

}  // namespace pickers
