#include "pickers/PayeeLookup.h"

#include <cmath>
#include <map>

#include "app/CommonArea.h"
#include "app/MessageBoxes.h"
#include "app/StringHelpers.h"
#include "chart/PayeeIndexTable.h"
#include "chart/PayeeTable.h"
#include "ledger/LegacyPayees.h"
#include "pickers/LookupCommon.h"
#include "platform/NumberFormat.h"
#include "platform/UiService.h"

namespace pickers {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

struct PayeeListState {
    std::map<long, PayeeListRow> rows;
    bool built = false;
    int entity = 0;  // the entity the rows belong to
    int ambiguity = -32767;
    bool checkAmbiguity = false;
    PayeeSetBox setBox;
    PayeeListShow window;
    bool lastListEmpty = false;  // the last list had no rows: the next one reads the table again
};

PayeeListState& S() {
    static PayeeListState state;
    return state;
}

long IndexCount() { return GLOBAL.lPayIdx.empty() ? 0 : std::min<long>(GLOBAL.lPayIdx[0], long(GLOBAL.lPayIdx.size()) - 1); }
long PayeeAt(long position) { return std::labs(GLOBAL.lPayIdx[size_t(position)]); }

void FillPayeeListCache() {
    PayeeListState& s = S();
    s.rows.clear();
    platform::RecordSetPtr rs;
    bool found = false;
    chart::payees::PAYSQLRangeExist(rs, found);
    while (found) {
        int32_t payNo = 0;
        QString name, forText;
        int16_t type = 0, md = 0, often = 0, oftenNo = 0, due = 0, setNo = 0;
        chart::payees::PAYSQLReadNext(rs, payNo, name, forText, type, md, often, oftenNo, due, setNo, found);
        if (!found) break;
        PayeeListRow r;
        r.name = RTrim(name);
        r.forText = RTrim(forText);
        r.nameAndFor = app::PayNameAndFor(name, forText);
        r.number = payNo;
        r.type = type;
        r.setNo = setNo;
        s.rows[payNo] = r;
    }
    chart::payees::PAYSQLCloseRS(rs);
}

// One payee's row read again from the table (with Ipaymd kept as it was).
void ReadPayeeRow(long payNo) {
    ledger::legacy::payees::PayeeFields f;
    f.payNo = int32_t(payNo);
    ledger::legacy::payees::ReadPayee(f);
    PayeeListRow r;
    r.name = RTrim(f.name);
    r.forText = RTrim(f.forText);
    r.nameAndFor = app::PayNameAndFor(f.name, f.forText);
    r.number = int(payNo);
    r.type = f.payeePayor;
    r.setNo = f.setNo;
    S().rows[payNo] = r;
}

void MakeCurrent(long payNo) {
    const int16_t md = GLOBAL.Ipaymd;
    GLOBAL.Ipaymd = 0;
    GLOBAL.lPayNo = int32_t(payNo);
    ledger::legacy::payees::ReadCurrentPayee();
    GLOBAL.Ipaymd = md;
}

long DisplayPosition(long payNo) {
    const int32_t saved = GLOBAL.lPayNo;
    GLOBAL.lPayNo = int32_t(payNo);
    long position = 0;
    ledger::legacy::FindPayIndexPos(position);
    GLOBAL.lPayNo = saved;
    return position;
}

struct PayeeSearch {
    QString T;  // name part followed directly by the For part, upper case
    int K = 0;  // key length
    int F = 0;  // For part length
    int avoided = -1;
};

const PayeeListRow& RowAt(long position) {
    static const PayeeListRow none;
    const long payNo = PayeeAt(position);
    if (const PayeeListRow* r = CachedPayeeRow(payNo)) return *r;
    if (payNo < 0) return none;
    // A payee the cache has no row for (the index was read again since the cache was built, with a payee another
    // session added) is read from the table: an empty row would send the name search the wrong way.
    ReadPayeeRow(payNo);
    return S().rows[payNo];
}

QString KeyOf(const PayeeListRow& r, int K) { return r.name.toUpper().leftJustified(K, QLatin1Char(' '), true); }
QString ForOf(const PayeeListRow& r, int F) { return r.forText.toUpper().leftJustified(F, QLatin1Char(' '), true); }

// The neighbours of m whose key still equals T's; a match has a For beginning with T's For part and is not of
// the avoided type. known: the match found before (0 none). Returns the match that stands as the result.
long NeighbourScan(const PayeeSearch& t, long m, long known, bool laterWins) {
    const long count = IndexCount();
    const QString key = t.T.left(t.K), forPart = t.T.mid(t.K);
    long result = known;
    for (int dir : {1, -1}) {
        for (long p = m + dir; p >= 1 && p <= count; p += dir) {
            const PayeeListRow& r = RowAt(p);
            if (KeyOf(r, t.K) != key) break;
            // Without a For part typed every For matches, an empty one included.
            if (!forPart.isEmpty() && !r.forText.toUpper().leftJustified(t.F, QLatin1Char(' ')).startsWith(forPart))
                continue;
            if (t.avoided >= 0 && r.type == t.avoided) continue;
            if (result > 0) {
                S().ambiguity = -1;
                return laterWins ? p : result;
            }
            result = p;
        }
    }
    return result;
}

}  // namespace

QString PayeeTypeName(int type) {
    switch (type) {
    case 1: return QStringLiteral("Payee");
    case 2: return QStringLiteral("Payor");
    default: return QStringLiteral("Payee/Payor");
    }
}

QString PayeeTypeLabel(int type) {
    switch (type) {
    case 0: return QStringLiteral("Memo:");
    case 1: return QStringLiteral("Payee");
    case 2: return QStringLiteral("Payor");
    default: return QStringLiteral("Payee/Payor");
    }
}

QString PayForLabel(int type) { return type == 2 ? QStringLiteral("From") : QStringLiteral("For"); }

long MaxPayeeNo() {
    const int size = GLOBAL.ICommon[58];
    if (size >= 0 && size <= 2) return 9000;
    if (size == 3) return 32000;
    return 9999;
}

QString PayeeSetText() {
    const int from = GLOBAL.ICommon[47], to = GLOBAL.ICommon[48];
    if (from == 0) return QString();
    QString t = QStringLiteral("Set#") + SignedText(from);
    if (to != from) t += QStringLiteral(" thru") + SignedText(to);
    return t;
}

QString PayeeSetButtonCaption() {
    return QStringLiteral("&Use Payee/Payor") +
           (GLOBAL.ICommon[47] != 0 ? QLatin1Char(' ') + PayeeSetText() : QStringLiteral(" Set Number")) +
           QStringLiteral("...");
}

bool PassesPayeeSetFilter(int setNo) {
    const int from = GLOBAL.ICommon[47], to = GLOBAL.ICommon[48];
    return from == 0 || (setNo >= from && setNo <= to);
}

bool PassesPayeeTypeFilter(int payeeType, int wanted) { return wanted == 0 || payeeType == wanted || payeeType == 3; }

void SetPayeeSetBox(PayeeSetBox box) { S().setBox = std::move(box); }

void AskPayeeSetRange(int& from, int& to) {
    QString fromText = QString::number(from), toText = QString::number(to);
    for (;;) {
        if (!S().setBox || !S().setBox(fromText, toText)) return;
        const double f = platform::Val(fromText);
        double t = platform::Val(toText);
        if (f == 0) t = 0;
        if (t == 0 || t < f) t = f;
        if (f < 0 || f > 9999) {
            app::WarnBox(QStringLiteral("From Set Number:") + kCrLf + QStringLiteral("     ") + fromText + kCrLf +
                         QStringLiteral("must be between 0 and 9999!"));
            continue;
        }
        if (t > 9999) {
            app::WarnBox(QStringLiteral("To Set Number:") + kCrLf + QStringLiteral("     ") + toText + kCrLf +
                         QStringLiteral("must be between ") + fromText + QStringLiteral(" and 9999!"));
            continue;
        }
        from = int(f);
        to = int(t);
        return;
    }
}

void NoPayeesFoundBox(int payeeType) {
    QString text = QStringLiteral("No ") + PayeeTypeName(payeeType) + QStringLiteral(" found");
    if (GLOBAL.ICommon[47] > 0) text += QStringLiteral(" in ") + PayeeSetText();
    app::InfoBox(text);
}

void EnsurePayeeListCache() {
    if (S().built && GLOBAL.ICommon[68] != 1 && S().entity == GLOBAL.IEntityNo) return;
    FillPayeeListCache();
    S().built = true;
    S().entity = GLOBAL.IEntityNo;
    GLOBAL.ICommon[68] = 0;
    GLOBAL.ICommon[84] = -1;
}

const PayeeListRow* CachedPayeeRow(long payNo) {
    EnsurePayeeListCache();
    auto it = S().rows.find(payNo);
    return it == S().rows.end() ? nullptr : &it->second;
}

void ReloadPayeeIndex() {
    chart::payee_index::LoadPayeeIndex();
    GLOBAL.ICommon[68] = 1;
}

void MarkPayeeListStale() { GLOBAL.ICommon[68] = 1; }
void MarkPayeeListGrown() { GLOBAL.ICommon[68] = GLOBAL.ICommon[68] == 0 || GLOBAL.ICommon[68] == 3 ? 3 : 1; }
int LastPayeeSearchAmbiguity() { return S().ambiguity; }

void FindPayeeByName(const QString& text, long& position, int payeeType) {
    PayeeListState& s = S();
    PayeeSearch t;
    t.T = text.toUpper();
    int L = int(t.T.size());
    const qsizetype slash = t.T.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        L = int(slash);
        t.T.remove(slash, 1);
    }
    t.K = L == 0 ? int(t.T.size()) : L;
    t.F = int(t.T.size()) - t.K;
    s.ambiguity = -32767;
    if (payeeType < 0 || payeeType > 2) throw std::invalid_argument("payee type");
    t.avoided = payeeType == 1 ? 2 : payeeType == 2 ? 1 : -1;
    const long count = IndexCount();
    if (count < 1) {
        position = -1;
        return;
    }
    // The current payee typed again whole is taken as it is, read afresh, without a search (which could find a
    // second payee whose name begins the same); a payee of the type the search avoids is left to the search.
    auto currentMatches = [&] {
        const QString name = RTrim(GLOBAL.sPayName).toUpper();
        return GLOBAL.lPayNo >= 0 && !name.isEmpty() && name == t.T.left(L) && GLOBAL.sPayFor.trimmed().toUpper() == t.T.mid(L).trimmed();
    };
    if (currentMatches()) {
        MakeCurrent(GLOBAL.lPayNo);
        const long at = DisplayPosition(GLOBAL.lPayNo);
        if (currentMatches() && at > 0 && (t.avoided < 0 || GLOBAL.Ipayee != t.avoided)) {
            position = at;
            return;
        }
    }
    long P = 2;
    while (P - 1 < count && P < (1L << 22)) P *= 2;
    long p = P / 2, step = P / 2, lastNameMatch = 0;
    bool down = false;
    const QString key = t.T.left(t.K), forPart = t.T.mid(t.K);
    for (;;) {
        bool hit = false;
        if (p > count) {
            down = true;
        } else {
            const PayeeListRow& r = RowAt(p);
            const QString nKey = KeyOf(r, t.K);
            if (nKey != key) {
                down = key < nKey;
            } else {
                lastNameMatch = p;
                const QString nFor = ForOf(r, t.F);
                if (nFor != forPart) down = forPart < nFor;
                else hit = true;
            }
        }
        if (hit) {
            position = p;
            s.ambiguity = 0;
            if (t.avoided >= 0 && RowAt(p).type == t.avoided) {
                const long other = NeighbourScan(t, p, 0, true);
                if (other > 0) position = other;
            } else if (s.checkAmbiguity) {
                NeighbourScan(t, p, p, false);
            }
            MakeCurrent(PayeeAt(position));
            return;
        }
        step /= 2;
        if (step < 1) break;
        p += down ? -step : step;
    }
    position = down ? -p : -(p + 1);
    if (lastNameMatch > 0) {
        const long found = NeighbourScan(t, lastNameMatch, 0, true);
        if (found > 0) {
            if (s.ambiguity != -1) s.ambiguity = 0;
            position = found;
            MakeCurrent(PayeeAt(found));
        }
    }
}

long ResolvePayeeText(QString& name, QString& forText, int payeeType, int& mode) {
    name = app::PayNameCase(LTrim(name));
    forText = app::PayNameCase(LTrim(forText));
    S().checkAmbiguity = true;
    if (name.size() >= 1 && name.size() <= 5) {
        bool digits = true;
        for (QChar c : name) digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const long n = digits ? name.toLong() : -1;
        if (n >= 0 && n <= MaxPayeeNo()) {
            const long position = DisplayPosition(n);
            if (position > 0) {
                MakeCurrent(n);
                name = RTrim(GLOBAL.sPayName);
                forText = RTrim(GLOBAL.sPayFor);
                return position;
            }
        }
    }
    if (name.isEmpty()) {
        long position = 1;
        const long chosen = SelectPayeeList(position, payeeType, QString(), QString());
        if (chosen < 1) return 0;
        name = RTrim(GLOBAL.sPayName);
        forText = RTrim(GLOBAL.sPayFor);
        return position;
    }
    const QString text = forText.isEmpty() ? name : name + QLatin1Char('/') + forText;
    long position = 0;
    FindPayeeByName(text, position, payeeType);
    if (position < 0) {
        if (mode == -1) return position;
        if (mode == 1) {
            GLOBAL.sPayName = name.leftJustified(255, QLatin1Char(' '), true);
            GLOBAL.sPayFor = forText.leftJustified(255, QLatin1Char(' '), true);
            GLOBAL.lPayNo = int32_t(position);
            mode = int(position);
            return position;
        }
        app::InfoBox(PayeeTypeName(payeeType) + QStringLiteral(":") + kCrLf + QStringLiteral("     ") + text + kCrLf +
                     QStringLiteral(" not found."));
        GLOBAL.ICommon[68] = 1;
        GLOBAL.sPayName = QString(255, QLatin1Char(' '));
        GLOBAL.sPayFor = QString(255, QLatin1Char(' '));
        return position;
    }
    if (S().ambiguity != -1) {
        MakeCurrent(PayeeAt(position));
        return position;
    }
    const long chosen = SelectPayeeList(position, payeeType, name, forText);
    if (chosen < 1) {
        name.clear();
        forText.clear();
        return 0;
    }
    name = RTrim(GLOBAL.sPayName);
    forText = RTrim(GLOBAL.sPayFor);
    return position;
}

long FindPayeeWhole(const QString& nameIn, const QString& forIn, int payeeType) {
    QString name = nameIn.trimmed(), forText = forIn.trimmed();
    if (forText.isEmpty()) {
        const qsizetype slash = name.indexOf(QLatin1Char('/'));
        if (slash > 0) {
            forText = name.mid(slash + 1).trimmed();
            name = name.left(slash).trimmed();
        }
    }
    name = app::PayNameCase(name);
    forText = app::PayNameCase(forText);
    if (name.isEmpty()) return -1;
    int mode = -1;
    // A number resolves as a number only when the entity has that payee: otherwise the search would take it as the
    // beginning of a name.
    bool digits = name.size() <= 5;
    for (QChar c : name) digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (digits && name.toLong() <= MaxPayeeNo() && DisplayPosition(name.toLong()) > 0) {
        QString number = name, noFor;
        return ResolvePayeeText(number, noFor, payeeType, mode);
    }
    const QString wantedName = name.toUpper(), wantedFor = forText.toUpper();
    auto sameAsWanted = [&](const PayeeListRow& r) {
        return r.name.trimmed().toUpper() == wantedName && r.forText.trimmed().toUpper() == wantedFor &&
               PassesPayeeTypeFilter(r.type, payeeType);
    };
    // The current payee, when this entity's payee of that number is the one wanted: two payees alike in name and For
    // are told apart by the number the user chose.
    if (GLOBAL.lPayNo >= 0) {
        const long at = DisplayPosition(GLOBAL.lPayNo);
        if (at > 0 && sameAsWanted(RowAt(at))) {
            MakeCurrent(PayeeAt(at));
            return at;
        }
    }
    // Name and For blank-padded to their full widths, with the "/" between them even for an empty For: the search
    // compares whole names and whole For texts. The trimmed name would match every name that begins with it
    // ("Acme" and "Acme Hardware"), and a silent search that meets two gives up on both.
    long position = 0;
    S().checkAmbiguity = true;
    FindPayeeByName(name.leftJustified(255, QLatin1Char(' ')) + QLatin1Char('/') + forText.leftJustified(255, QLatin1Char(' ')),
                    position, payeeType);
    if (position > 0 && sameAsWanted(RowAt(position))) {
        MakeCurrent(PayeeAt(position));
        return position;
    }
    long found = position > 0 ? -position : position;
    const long count = IndexCount();
    if (forText.isEmpty()) {
        // No For asked for, and no payee of that name without one: the payees of that whole name and of the kind
        // looked for. One is taken with whatever For; of several, the user is asked which (the list opens on the
        // first of them), for a name that several payees share is no damage of the index.
        std::vector<long> named;
        for (long p = 1; p <= count; ++p) {
            const PayeeListRow& r = RowAt(p);
            if (r.name.trimmed().toUpper() == wantedName && PassesPayeeTypeFilter(r.type, payeeType)) named.push_back(p);
        }
        if (named.size() > 1) {
            long at = named.front();
            MakeCurrent(PayeeAt(at));
            const long chosen = SelectPayeeList(at, payeeType, QString(), QString());
            if (chosen < 1) return kPayeeNotChosen;
            return DisplayPosition(chosen);
        }
        QString whole = name.leftJustified(255, QLatin1Char(' ')), noFor;
        found = ResolvePayeeText(whole, noFor, payeeType, mode);
        if (found > 0) return found;
    }
    // The search by halves relies on the index being in the order of the names: a payee renamed in the books without
    // its index sorted again is not where it looks. The whole index is read for it, and the damage named.
    for (long p = 1; p <= count; ++p) {
        const PayeeListRow& r = RowAt(p);
        if (r.name.trimmed().toUpper() != wantedName || !PassesPayeeTypeFilter(r.type, payeeType) ||
            (!forText.isEmpty() && r.forText.trimmed().toUpper() != wantedFor))
            continue;
        const QString shown = r.forText.trimmed().isEmpty() ? r.name : r.name.trimmed() + QLatin1Char('/') + r.forText;
        MakeCurrent(PayeeAt(p));
        NoteIndexOutOfNameOrder(QStringLiteral("payee"), shown);
        return p;
    }
    return found;
}

void StepPayee(int& step, int keepStep, long& position, int payeeType) {
    platform::ui().setWaitCursor(true);
    const long count = IndexCount();
    if (position < 1) ledger::legacy::FindPayIndexPos(position);
    const bool admitted = StepToAdmitted(step, keepStep, position, count, [payeeType](long at) {
        MakeCurrent(PayeeAt(at));
        return PassesPayeeSetFilter(GLOBAL.IPaySetNo) && PassesPayeeTypeFilter(GLOBAL.Ipayee, payeeType);
    });
    platform::ui().setWaitCursor(false);
    if (!admitted) NoPayeesFoundBox(payeeType);
}

void SetPayeeListWindow(PayeeListShow window) { S().window = std::move(window); }

QString PayeeListCaption(int payeeType) {
    QString caption = QStringLiteral("Select ") + PayeeTypeName(payeeType);
    if (GLOBAL.ICommon[47] > 0) caption += QStringLiteral(" - ") + PayeeSetText();
    return caption;
}

long SelectPayeeList(long& position, int payeeType, const QString& typedName, const QString& typedFor) {
    PayeeListState& s = S();
    for (;;) {  // starts over after a Refresh
        const int word = GLOBAL.ICommon[68];
        const bool built = s.built && s.entity == GLOBAL.IEntityNo;
        if (word == 2 && built) {
            s.rows.clear();
            s.built = false;
            GLOBAL.ICommon[68] = 1;
            position = 0;
            return 0;
        }
        if (word == 3 && built) {
            // Payees were added or changed: rows without a set number (new ones among them) and the payee that
            // word 84 names are read again; the other rows stay.
            platform::ui().setWaitCursor(true);
            for (long p = 1; p <= IndexCount(); ++p) {
                const long payNo = PayeeAt(p);
                auto it = s.rows.find(payNo);
                if (it == s.rows.end() || it->second.setNo == 0 || payNo == GLOBAL.ICommon[84]) ReadPayeeRow(payNo);
            }
            platform::ui().setWaitCursor(false);
            GLOBAL.ICommon[68] = 0;
            GLOBAL.ICommon[84] = -1;
        } else if (word != 0 || !built || s.lastListEmpty) {
            GLOBAL.ICommon[68] = 1;
        }
        EnsurePayeeListCache();
        long start = position;
        QString name = app::PayNameCase(LTrim(typedName));
        QString forText = app::PayNameCase(LTrim(typedFor));
        if (start == 0) {
            const qsizetype slash = name.indexOf(QLatin1Char('/'));
            if (slash == 0) {
                // Searched as typed, after the warning.
                app::WarnBox(name + kCrLf + QStringLiteral("Name cannot start with a slash(/)!"));
            } else if (slash > 0) {
                forText = name.mid(slash + 1);
                name = name.left(slash);
            }
            const QString text = forText.isEmpty() ? name : name + QLatin1Char('/') + forText;
            if (text.isEmpty()) ledger::legacy::FindPayIndexPos(start);
            else FindPayeeByName(text, start, payeeType);
        }
        int result = 0;
        for (;;) {
            PayeeListRequest request;
            request.caption = PayeeListCaption(payeeType);
            const long count = IndexCount();
            const long startPayee = start < 0 ? GLOBAL.lPayNo : (start >= 1 && start <= count ? PayeeAt(start) : -1);
            for (long p = 1; p <= count; ++p) {
                const PayeeListRow* r = CachedPayeeRow(PayeeAt(p));
                if (!r || !PassesPayeeSetFilter(r->setNo) || !PassesPayeeTypeFilter(r->type, payeeType)) continue;
                request.rows.push_back(*r);
                if (r->number == startPayee) request.startRow = long(request.rows.size());
            }
            s.lastListEmpty = request.rows.empty();
            if (request.rows.empty()) {
                NoPayeesFoundBox(payeeType);
                result = -1;
            } else {
                if (request.startRow == 0) {
                    request.startRow = 1;
                    const QString typed = name.toUpper();
                    for (size_t i = 0; i < request.rows.size(); ++i)
                        if (request.rows[i].nameAndFor.toUpper() > typed) {
                            request.startRow = long(i) + 1;
                            break;
                        }
                }
                if (s.window) s.window(request);
                result = request.result;
            }
            if (result == -1) {
                int from = GLOBAL.ICommon[47], to = GLOBAL.ICommon[48];
                AskPayeeSetRange(from, to);
                const bool changed = from != GLOBAL.ICommon[47] || to != GLOBAL.ICommon[48];
                GLOBAL.ICommon[47] = int16_t(from);
                GLOBAL.ICommon[48] = int16_t(to);
                if (!changed && request.rows.empty()) {
                    if (s.window) s.window(request);
                    result = request.result;
                    if (result == -1) continue;
                    break;
                }
                continue;
            }
            break;
        }
        if (result == -3) {
            ReloadPayeeIndex();
            continue;
        }
        if (result < 1) {
            position = 0;
            return 0;
        }
        MakeCurrent(result);
        position = DisplayPosition(result);
        return result;
    }
}

}  // namespace pickers
