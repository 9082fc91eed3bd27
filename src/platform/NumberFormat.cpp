#include "platform/NumberFormat.h"

#include <QHash>
#include <QVariant>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

namespace {

NumberSettings& settingsSlot() {
    static NumberSettings settings;
    return settings;
}

// A non-negative decimal number as a digit string: value = 0.digits x 10^point, so `point` digits stand before the
// decimal point (point may be 0 or negative for values below 0.1, or beyond the digits for large whole numbers).
// Zero has no digits.
struct Digits {
    std::string d;
    int point = 0;
};

void stripTrailingZeros(Digits& x) {
    while (!x.d.empty() && x.d.back() == '0') x.d.pop_back();
    if (x.d.empty()) x.point = 0;
}

// The 15 significant digits the runtime shows for |value|.
Digits decimalDigits(double value) {
    Digits x;
    double a = std::fabs(value);
    if (a == 0 || !std::isfinite(a)) return x;
    // Amounts in cents below 10^13: the value is the double nearest to cents / 100, a number of at most 15
    // significant digits, and its 15 digits are those of the cents (it lies far closer to them than half a unit of
    // the 15th digit). Read from the whole number of cents without the general conversion.
    if (a < 1e13) {
        const double cents = std::round(a * 100);
        if (cents / 100 == a) {
            char buf[24];
            const auto res = std::to_chars(buf, buf + sizeof buf, static_cast<int64_t>(cents));
            x.d.assign(buf, res.ptr);
            x.point = static_cast<int>(x.d.size()) - 2;
            stripTrailingZeros(x);
            return x;
        }
    }
    char buf[64];
    // "d.dddddddddddddde[+-]xx": the first digit, the point, 14 digits, the exponent.
    const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 14);
    const char* e = std::find(buf, res.ptr, 'e');
    x.d.push_back(buf[0]);
    x.d.append(buf + 2, static_cast<size_t>(e - (buf + 2)));
    int exponent = 0;
    std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), res.ptr, exponent);
    x.point = exponent + 1;
    stripTrailingZeros(x);
    return x;
}

enum class Tie { AwayFromZero, ToEven };

// Rounds to `decimals` places after the point (negative: before it), on the digit text.
Digits roundDigits(Digits x, int decimals, Tie tie) {
    const int keep = x.point + decimals;  // digits that stay
    if (keep >= static_cast<int>(x.d.size())) return x;
    if (keep < 0) return Digits{};
    const char r = x.d[keep];
    bool up;
    if (tie == Tie::AwayFromZero) {
        up = r >= '5';
    } else {
        bool restZero = x.d.find_first_not_of('0', keep + 1) == std::string::npos;
        if (r > '5' || (r == '5' && !restZero)) up = true;
        else if (r == '5') up = keep > 0 && ((x.d[keep - 1] - '0') % 2 == 1);
        else up = false;
    }
    x.d.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && x.d[i] == '9') x.d[i--] = '0';
        if (i >= 0) {
            ++x.d[i];
        } else {
            x.d.insert(x.d.begin(), '1');
            ++x.point;
        }
    }
    stripTrailingZeros(x);
    return x;
}

std::string wholePart(const Digits& x) {
    if (x.point <= 0) return {};
    std::string s = x.d.substr(0, std::min<size_t>(x.point, x.d.size()));
    s.append(x.point - s.size(), '0');
    return s;
}

char fractionDigit(const Digits& x, int i) {
    const int idx = x.point + i;
    if (idx < 0 || idx >= static_cast<int>(x.d.size())) return '0';
    return x.d[idx];
}

double toDouble(const Digits& x, bool negative) {
    if (x.d.empty()) return 0.0;
    std::string s = "0." + x.d + "e" + std::to_string(x.point);
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return negative ? -v : v;
}

double roundValue(double value, int decimals, Tie tie) {
    if (!std::isfinite(value)) return value;
    return toDouble(roundDigits(decimalDigits(value), decimals, tie), value < 0);
}

// ---- pattern formatting

enum class Tok { Literal, Zero, Hash, Point, Percent };

struct Token {
    Tok type;
    QString text;  // Literal
};

struct Section {
    std::vector<Token> tokens;
    bool grouping = false;
    int scale = 0;          // divisions by 1,000
    int percents = 0;
    int intPlaceholders = 0;
    int fracPlaceholders = 0;
    int minInt = 0;         // from the leftmost "0" of the whole part to the point
    int minFrac = 0;        // up to the last "0" of the fraction
    bool hasPoint = false;
    bool empty = true;
};

QStringList splitSections(const QString& pattern) {
    QStringList out;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (quoted) {
            cur += c;
            if (c == QLatin1Char('"')) quoted = false;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            cur += c;
        } else if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            cur += c;
            cur += pattern[++i];
        } else if (c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

Section parseSection(const QString& s) {
    Section sec;
    sec.empty = s.isEmpty();
    bool afterPoint = false;
    std::vector<size_t> commaAt;  // token positions where a "," of the whole part stood
    auto literal = [&](const QString& t) {
        if (!sec.tokens.empty() && sec.tokens.back().type == Tok::Literal) sec.tokens.back().text += t;
        else sec.tokens.push_back({Tok::Literal, t});
    };
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('"')) {
            int j = s.indexOf(QLatin1Char('"'), i + 1);
            if (j < 0) j = s.size();
            literal(s.mid(i + 1, j - i - 1));
            i = j;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < s.size()) literal(QString(s[++i]));
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            const bool zero = c == QLatin1Char('0');
            sec.tokens.push_back({zero ? Tok::Zero : Tok::Hash, {}});
            if (afterPoint) {
                ++sec.fracPlaceholders;
                if (zero) sec.minFrac = sec.fracPlaceholders;
            } else {
                ++sec.intPlaceholders;
                if (zero && sec.minInt == 0) sec.minInt = -sec.intPlaceholders;  // fixed up below
            }
        } else if (c == QLatin1Char('.') && !afterPoint) {
            afterPoint = true;
            sec.hasPoint = true;
            sec.tokens.push_back({Tok::Point, {}});
        } else if (c == QLatin1Char(',')) {
            if (!afterPoint) commaAt.push_back(sec.tokens.size());
        } else if (c == QLatin1Char('%')) {
            ++sec.percents;
            sec.tokens.push_back({Tok::Percent, {}});
        } else {
            literal(QString(c));
        }
    }
    // minInt was stored as minus the 1-based index of the first "0" of the whole part.
    if (sec.minInt < 0) sec.minInt = sec.intPlaceholders + sec.minInt + 1;
    // A "," after the last digit of the whole part scales; one between digits asks for separators.
    size_t lastIntDigit = 0, firstIntDigit = SIZE_MAX;
    for (size_t t = 0; t < sec.tokens.size(); ++t) {
        if (sec.tokens[t].type == Tok::Point) break;
        if (sec.tokens[t].type == Tok::Zero || sec.tokens[t].type == Tok::Hash) {
            lastIntDigit = t + 1;
            if (firstIntDigit == SIZE_MAX) firstIntDigit = t;
        }
    }
    for (size_t at : commaAt) {
        if (firstIntDigit != SIZE_MAX && at >= lastIntDigit) ++sec.scale;
        else sec.grouping = true;
    }
    return sec;
}

QString formatSection(const Section& sec, double absValue, const NumberSettings& ns) {
    double a = absValue;
    for (int i = 0; i < sec.percents; ++i) a *= 100;
    for (int i = 0; i < sec.scale; ++i) a /= 1000;
    const Digits x = roundDigits(decimalDigits(a), sec.fracPlaceholders, Tie::AwayFromZero);

    std::string whole = wholePart(x);
    if (static_cast<int>(whole.size()) < sec.minInt) whole.insert(0, sec.minInt - whole.size(), '0');
    std::string frac;
    for (int i = 0; i < sec.fracPlaceholders; ++i) frac.push_back(fractionDigit(x, i));
    while (static_cast<int>(frac.size()) > sec.minFrac && frac.back() == '0') frac.pop_back();

    // The text is put together in place and made a string once.
    QVarLengthArray<QChar, 64> out;
    const int len = static_cast<int>(whole.size());
    auto emitWhole = [&](int from, int to) {  // digits [from, to) of the whole part
        for (int i = from; i < to; ++i) {
            out.append(QLatin1Char(whole[i]));
            const int fromRight = len - 1 - i;
            if (sec.grouping && fromRight > 0 && fromRight % 3 == 0) out.append(ns.thousands);
        }
    };
    int intSeen = 0, fracSeen = 0;
    bool wholeDone = false;
    for (const Token& t : sec.tokens) {
        switch (t.type) {
        case Tok::Literal:
            out.append(t.text.constData(), t.text.size());
            break;
        case Tok::Percent:
            out.append(QLatin1Char('%'));
            break;
        case Tok::Point:
            if (sec.intPlaceholders == 0 && !wholeDone) emitWhole(0, len);
            wholeDone = true;
            out.append(ns.decimal);
            break;
        case Tok::Zero:
        case Tok::Hash:
            if (!wholeDone) {
                // Placeholder k of P stands for the digit (P - 1 - k) places from the right; the first one also
                // takes every digit beyond the placeholders.
                const int fromRight = sec.intPlaceholders - 1 - intSeen;
                const int idx = len - 1 - fromRight;
                if (intSeen == 0) emitWhole(0, std::max(0, idx + 1));
                else if (idx >= 0) emitWhole(idx, idx + 1);
                if (++intSeen == sec.intPlaceholders) wholeDone = true;
            } else {
                if (fracSeen < static_cast<int>(frac.size())) out.append(QLatin1Char(frac[fracSeen]));
                ++fracSeen;
            }
            break;
        }
    }
    return QString(out.constData(), out.size());
}

bool hasDigitPlaceholder(const QString& pattern) {
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (quoted) {
            if (c == QLatin1Char('"')) quoted = false;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('\\')) {
            ++i;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') ||
                   c == QLatin1Char('%')) {
            return true;
        }
    }
    return false;
}

QString namedPattern(const QString& pattern, const NumberSettings& ns) {
    const QString p = pattern.toLower();
    if (p == QLatin1String("fixed")) return QStringLiteral("0.00");
    if (p == QLatin1String("standard")) return QStringLiteral("#,##0.00");
    if (p == QLatin1String("percent")) return QStringLiteral("0.00%");
    if (p == QLatin1String("currency")) {
        QString cur = ns.currency;
        cur.replace(QLatin1Char('"'), QString());
        const QString q = QLatin1Char('"') + cur + QLatin1Char('"');
        return q + QStringLiteral("#,##0.00;(") + q + QStringLiteral("#,##0.00)");
    }
    return pattern;
}

QString generalRegional(double value, const NumberSettings& ns) {
    QString s = CStrNum(value);
    if (ns.decimal != QLatin1Char('.')) s.replace(QLatin1Char('.'), ns.decimal);
    return s;
}

bool isBlankForVal(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

double radixValue(const QString& digits, int radix) {
    // &H / &O: up to 16 bits reads as a signed 16-bit number, up to 32 bits as signed 32-bit.
    uint64_t v = 0;
    for (QChar c : digits) {
        v = v * radix + static_cast<uint64_t>(QString(c).toInt(nullptr, radix));
        if (v > 0xFFFFFFFFull) return static_cast<double>(v);
    }
    if (v <= 0xFFFF) return static_cast<int16_t>(static_cast<uint16_t>(v));
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

double parseCDouble(const std::string& s) {
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// A pattern parsed once: what Format does with it, and its sections. Named formats resolve to their pattern; only
// "Currency" depends on the settings (the currency symbol), which the entry keeps to tell when it no longer holds.
struct CompiledPattern {
    enum Kind { General, Text, Sections } kind = Sections;
    QString text;                     // Text: the resolved pattern
    Section positive;                 // Sections: the first section
    std::optional<Section> negative;  // the second section when it is not empty
    std::optional<Section> zero;      // the third section when it is not empty
    bool dependsOnCurrency = false;
    QString currency;
    // Texts already made, by the bits of the value, for the separators in `memoSettings`: a report formats the
    // same amounts again for the cell, its width and its export.
    QHash<quint64, QString> memo;
    NumberSettings memoSettings;
    // Whether each section holds digit placeholders and a point, then percent signs, alone (no literal, no
    // scaling): such a section shows most values without the digit text (plainSectionText).
    bool plainPositive = false, plainNegative = false, plainZero = false;
};

constexpr qsizetype kMaxMemo = 1 << 16;  // texts kept a pattern; beyond this the memo starts afresh

bool sameSettings(const NumberSettings& a, const NumberSettings& b) {
    return a.thousands == b.thousands && a.decimal == b.decimal && a.currency == b.currency;
}

CompiledPattern compilePattern(const QString& pattern, const NumberSettings& ns) {
    CompiledPattern p;
    if (pattern.isEmpty() || pattern.compare(QLatin1String("General Number"), Qt::CaseInsensitive) == 0) {
        p.kind = CompiledPattern::General;
        return p;
    }
    if (pattern.compare(QLatin1String("Currency"), Qt::CaseInsensitive) == 0) {
        p.dependsOnCurrency = true;
        p.currency = ns.currency;
    }
    const QString pat = namedPattern(pattern, ns);
    if (!hasDigitPlaceholder(pat) && (pat.contains(QLatin1Char('@')) || pat.contains(QLatin1Char('&')))) {
        p.kind = CompiledPattern::Text;
        p.text = pat;
        return p;
    }
    const QStringList parts = splitSections(pat);
    p.positive = parseSection(parts[0]);
    if (parts.size() >= 2 && !parts[1].isEmpty()) p.negative = parseSection(parts[1]);
    if (parts.size() >= 3 && !parts[2].isEmpty()) p.zero = parseSection(parts[2]);
    const auto plain = [](const Section& sec) {
        if (sec.scale != 0 || sec.percents > 3 || sec.intPlaceholders + sec.fracPlaceholders == 0) return false;
        if (sec.minInt > 24 || sec.fracPlaceholders > 24) return false;
        // Digit placeholders and the point, then the percent signs.
        const auto percents = std::find_if(sec.tokens.begin(), sec.tokens.end(),
                                           [](const Token& t) { return t.type == Tok::Percent; });
        return std::all_of(sec.tokens.begin(), percents,
                           [](const Token& t) {
                               return t.type == Tok::Zero || t.type == Tok::Hash || t.type == Tok::Point;
                           }) &&
               std::all_of(percents, sec.tokens.end(), [](const Token& t) { return t.type == Tok::Percent; });
    };
    p.plainPositive = plain(p.positive);
    p.plainNegative = p.negative && plain(*p.negative);
    p.plainZero = p.zero && plain(*p.zero);
    return p;
}

// The patterns in use, each parsed on its first use (per thread, so that formatting needs no lock). A program uses
// a few dozen patterns; should a caller make up patterns without end, the cache starts afresh.
CompiledPattern& compiledPattern(const QString& pattern, const NumberSettings& ns) {
    thread_local QHash<QString, CompiledPattern> cache;
    // The pattern of the last call, kept at hand: a report formats a column's amounts one after another, and
    // comparing the pattern costs less than hashing it. Forgotten whenever the cache changes (which moves entries).
    thread_local QString lastPattern;
    thread_local CompiledPattern* last = nullptr;
    if (last && lastPattern == pattern && (!last->dependsOnCurrency || last->currency == ns.currency)) return *last;
    auto it = cache.find(pattern);
    if (it == cache.end() || (it->dependsOnCurrency && it->currency != ns.currency)) {
        if (it == cache.end() && cache.size() >= 512) cache.clear();
        it = cache.insert(pattern, compilePattern(pattern, ns));
    }
    lastPattern = pattern;
    last = &*it;
    return *last;
}

}  // namespace

const NumberSettings& numberSettings() { return settingsSlot(); }
void setNumberSettings(const NumberSettings& settings) { settingsSlot() = settings; }

QString Format(double value, const QString& pattern) { return Format(value, pattern, numberSettings()); }

namespace {

QString formatCompiled(const CompiledPattern& p, double value, const NumberSettings& ns) {
    switch (p.kind) {
    case CompiledPattern::General:
        return generalRegional(value, ns);
    case CompiledPattern::Text:
        if (!std::isfinite(value)) return CStrNum(value);
        return FormatText(generalRegional(value, ns), p.text);
    case CompiledPattern::Sections:
        break;
    }
    if (!std::isfinite(value)) return CStrNum(value);
    if (value == 0) return formatSection(p.zero ? *p.zero : p.positive, 0, ns);
    if (value < 0) {
        if (p.negative) return formatSection(*p.negative, -value, ns);
        return QLatin1Char('-') + formatSection(p.positive, -value, ns);
    }
    return formatSection(p.positive, value, ns);
}

// What formatSection gives for a plain section (digit placeholders and a point, then percent signs alone) without the
// digit text: the whole part grouped and padded to the section's least digits, the point and the decimals down to
// the section's least, the percent signs. For a whole number of at most 15 digits, an amount of whole cents with two
// or more decimals, and any other value below 10^9 at the section's decimals that stands clear of the half between
// two last digits (where the rounding of the 15 digits first could tip it). Empty for any other value.
std::optional<QString> plainSectionText(const Section& sec, double absValue, bool minus, const NumberSettings& ns) {
    static constexpr qint64 kTens[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
    double a = absValue;
    for (int i = 0; i < sec.percents; ++i) a *= 100;
    if (!(a < 1e15)) return std::nullopt;
    qint64 whole = 0;
    qint64 decimals = 0;  // the first `shown` decimals, as a whole number
    int shown = 0;
    if (a == std::trunc(a)) {
        whole = qint64(a);
    } else if (const double c = std::round(a * 100); sec.fracPlaceholders >= 2 && a < 1e11 && c / 100 == a) {
        whole = qint64(c) / 100;
        decimals = qint64(c) % 100;
        shown = 2;
    } else {
        shown = sec.fracPlaceholders;
        if (shown > 9) return std::nullopt;
        const double r = a * double(kTens[shown]);
        if (!(r < 1e9)) return std::nullopt;
        double units = std::floor(r);
        const double rest = r - units;
        if (std::fabs(rest - 0.5) < 1e-5) return std::nullopt;
        if (rest > 0.5) units += 1;
        whole = qint64(units) / kTens[shown];
        decimals = qint64(units) % kTens[shown];
    }
    char digits[24];
    int n = 0;
    for (qint64 v = whole; v > 0; v /= 10) digits[n++] = char('0' + v % 10);  // from the right
    while (n < sec.minInt) digits[n++] = '0';
    char16_t out[96];
    int o = 0;
    if (minus) out[o++] = u'-';
    for (int i = n - 1; i >= 0; --i) {
        out[o++] = char16_t(digits[i]);
        if (sec.grouping && i > 0 && i % 3 == 0) out[o++] = ns.thousands.unicode();
    }
    if (sec.hasPoint) {
        out[o++] = ns.decimal.unicode();
        char frac[24];
        int f = 0;
        for (; f < sec.fracPlaceholders; ++f) frac[f] = '0';
        for (int i = shown - 1; i >= 0; --i, decimals /= 10) frac[i] = char('0' + decimals % 10);
        while (f > sec.minFrac && frac[f - 1] == '0') --f;
        for (int i = 0; i < f; ++i) out[o++] = char16_t(frac[i]);
    }
    for (int i = 0; i < sec.percents; ++i) out[o++] = u'%';
    return QString(reinterpret_cast<const QChar*>(out), o);
}

// Format's answer for a plain section, without the digit text; empty where formatCompiled must answer.
std::optional<QString> plainText(const CompiledPattern& p, double value, const NumberSettings& ns) {
    if (p.kind != CompiledPattern::Sections || !std::isfinite(value)) return std::nullopt;
    if (value == 0) {
        if (p.zero ? !p.plainZero : !p.plainPositive) return std::nullopt;
        return plainSectionText(p.zero ? *p.zero : p.positive, 0, false, ns);
    }
    if (value < 0) {
        if (p.negative) return p.plainNegative ? plainSectionText(*p.negative, -value, false, ns) : std::nullopt;
        return p.plainPositive ? plainSectionText(p.positive, -value, true, ns) : std::nullopt;
    }
    return p.plainPositive ? plainSectionText(p.positive, value, false, ns) : std::nullopt;
}

}  // namespace

QString Format(double value, const QString& pattern, const NumberSettings& ns) {
    CompiledPattern& p = compiledPattern(pattern, ns);
    if (!std::isfinite(value)) return formatCompiled(p, value, ns);
    if (!sameSettings(p.memoSettings, ns)) {
        p.memo.clear();
        p.memoSettings = ns;
    }
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    if (const auto kept = p.memo.constFind(bits); kept != p.memo.cend()) return *kept;
    if (p.memo.size() >= kMaxMemo) p.memo.clear();
    std::optional<QString> plain = plainText(p, value, ns);
    return *p.memo.insert(bits, plain ? *std::move(plain) : formatCompiled(p, value, ns));
}

QString FormatText(const QString& text, const QString& pattern) {
    if (pattern.isEmpty()) return text;
    bool leftToRight = false;
    int caseMode = 0;  // 1 lower, 2 upper
    QString pat;
    for (QChar c : pattern) {
        if (c == QLatin1Char('!')) leftToRight = true;
        else if (c == QLatin1Char('<')) caseMode = 1;
        else if (c == QLatin1Char('>')) caseMode = 2;
        else pat += c;
    }
    QString src = caseMode == 1 ? text.toLower() : caseMode == 2 ? text.toUpper() : text;
    std::vector<int> slots;
    for (int i = 0; i < pat.size(); ++i)
        if (pat[i] == QLatin1Char('@') || pat[i] == QLatin1Char('&')) slots.push_back(i);
    if (slots.empty()) return pat;
    const int n = static_cast<int>(slots.size());
    std::vector<QString> fill(n);
    const int len = src.size();
    for (int k = 0; k < n; ++k) {
        // Character index of slot k in the text, counted from the side the fill starts at.
        const int idx = leftToRight ? k : len - n + k;
        if (idx >= 0 && idx < len) fill[k] = src[idx];
        else fill[k] = pat[slots[k]] == QLatin1Char('@') ? QStringLiteral(" ") : QString();
    }
    if (len > n) {
        if (leftToRight) fill[n - 1] += src.mid(n);
        else fill[0] = src.left(len - n) + fill[0];
    }
    QString out;
    int k = 0;
    for (int i = 0; i < pat.size(); ++i) {
        if (k < n && slots[k] == i) out += fill[k++];
        else out += pat[i];
    }
    return out;
}

QString CStrNum(double value) {
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
    // A whole number of at most 15 digits is its digits (the common amount of a report), without the digits'
    // decimal expansion.
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
        if (value == 0) return QStringLiteral("0");
        char out[24];
        int n = int(sizeof out);
        for (qint64 v = qint64(std::fabs(value)); v > 0; v /= 10) out[--n] = char('0' + v % 10);
        if (value < 0) out[--n] = '-';
        return QString::fromLatin1(out + n, qsizetype(sizeof out) - n);
    }
    const Digits x = decimalDigits(value);
    if (x.d.empty()) return QStringLiteral("0");
    // At most 15 digits, a sign, a point and either 4 leading zeros or an exponent: put together in place.
    char out[48];
    int n = 0;
    if (value < 0) out[n++] = '-';
    const int digits = static_cast<int>(x.d.size());
    const int exp = x.point - 1;
    if (exp < -4 || exp >= 15) {
        out[n++] = x.d[0];
        if (digits > 1) {
            out[n++] = '.';
            for (int i = 1; i < digits; ++i) out[n++] = x.d[static_cast<size_t>(i)];
        }
        out[n++] = 'E';
        out[n++] = exp < 0 ? '-' : '+';
        const int e = std::abs(exp);
        if (e >= 100) out[n++] = static_cast<char>('0' + e / 100);
        out[n++] = static_cast<char>('0' + e / 10 % 10);
        out[n++] = static_cast<char>('0' + e % 10);
    } else if (x.point <= 0) {
        out[n++] = '0';
        out[n++] = '.';
        for (int i = 0; i < -x.point; ++i) out[n++] = '0';
        for (int i = 0; i < digits; ++i) out[n++] = x.d[static_cast<size_t>(i)];
    } else {
        for (int i = 0; i < std::max(digits, x.point); ++i) {
            if (i == x.point) out[n++] = '.';
            out[n++] = i < digits ? x.d[static_cast<size_t>(i)] : '0';
        }
    }
    return QString::fromLatin1(out, n);
}

QString StrNum(double value) {
    QString s = CStrNum(value);
    if (s.startsWith(QLatin1String("0."))) s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0."))) s.remove(1, 1);
    if (!(value < 0)) s.prepend(QLatin1Char(' '));
    return s;
}

QString RoundTripText(double value) {
    if (!std::isfinite(value)) return CStrNum(value);
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return QString::fromLatin1(buf, static_cast<int>(res.ptr - buf));
}

QString FixedText(double value, int decimals) {
    if (!std::isfinite(value)) return CStrNum(value);
    decimals = std::max(0, decimals);
    const Digits x = roundDigits(decimalDigits(value), decimals, Tie::AwayFromZero);
    std::string whole = wholePart(x);
    if (whole.empty()) whole = "0";
    std::string s = (value < 0 && !x.d.empty()) ? "-" : "";
    s += whole;
    if (decimals > 0) {
        s += '.';
        for (int i = 0; i < decimals; ++i) s += fractionDigit(x, i);
    }
    return QString::fromStdString(s);
}

double Val(const QString& text) {
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!isBlankForVal(c)) s += c;
    if (s.startsWith(QLatin1Char('&'))) {
        int radix = 0;
        if (s.size() > 1 && (s[1] == QLatin1Char('H') || s[1] == QLatin1Char('h'))) radix = 16;
        else if (s.size() > 1 && (s[1] == QLatin1Char('O') || s[1] == QLatin1Char('o'))) radix = 8;
        if (radix == 0) return 0;
        QString digits;
        for (int i = 2; i < s.size(); ++i) {
            bool ok = false;
            QString(s[i]).toInt(&ok, radix);
            if (!ok) break;
            digits += s[i];
        }
        return digits.isEmpty() ? 0 : radixValue(digits, radix);
    }
    std::string num;
    int i = 0;
    const int n = s.size();
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        if (s[i] == QLatin1Char('-')) num += '-';
        ++i;
    }
    bool digits = false, point = false;
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            num += static_cast<char>(c.unicode());
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            num += '.';
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0;
    if (i < n && QStringLiteral("eEdD").contains(s[i])) {
        std::string e = "e";
        int j = i + 1;
        if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-'))) e += static_cast<char>(s[j++].unicode());
        bool expDigits = false;
        for (; j < n && s[j].unicode() >= '0' && s[j].unicode() <= '9'; ++j) {
            e += static_cast<char>(s[j].unicode());
            expDigits = true;
        }
        if (expDigits) num += e;
    }
    return parseCDouble(num);
}

std::optional<double> ParseNumberText(const QString& text) {
    const auto isDigit = [](QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; };
    qsizetype i = 0, end = text.size();
    while (i < end && text[i].isSpace()) ++i;
    while (end > i && text[end - 1].isSpace()) --end;
    QVarLengthArray<char, 64> num;
    const auto put = [&num](char c) { num.append(c); };
    if (i < end && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-') put('-');
        ++i;
    }
    // The whole part: digits, or groups of three after a first group of one to three when "," is used.
    int digits = 0, group = 0;
    bool grouped = false;
    for (; i < end; ++i) {
        const QChar c = text[i];
        if (isDigit(c)) {
            put(char(c.unicode()));
            ++digits;
            ++group;
        } else if (c == u',') {
            if (group == 0 || (grouped ? group != 3 : group > 3)) return std::nullopt;
            grouped = true;
            group = 0;
        } else {
            break;
        }
    }
    if (grouped && group != 3) return std::nullopt;
    if (i < end && text[i] == u'.') {
        put('.');
        for (++i; i < end && isDigit(text[i]); ++i) {
            put(char(text[i].unicode()));
            ++digits;
        }
    }
    if (digits == 0) return std::nullopt;
    if (i < end && (text[i] == u'e' || text[i] == u'E')) {
        put('e');
        ++i;
        if (i < end && (text[i] == u'+' || text[i] == u'-')) put(char(text[i++].unicode()));
        int exponentDigits = 0;
        for (; i < end && isDigit(text[i]); ++i, ++exponentDigits) put(char(text[i].unicode()));
        if (exponentDigits == 0) return std::nullopt;
    }
    if (i != end) return std::nullopt;
    double v = 0;
    const auto res = std::from_chars(num.data(), num.data() + num.size(), v);
    if (res.ec != std::errc() || res.ptr != num.data() + num.size()) return std::nullopt;  // also beyond a double's range
    return v;
}

bool IsNumberText(const QString& text) { return ParseNumberText(text).has_value(); }

bool IsNumberValueType(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Bool: return true;
    default: return false;
    }
}

std::optional<double> NumberOfValue(const QVariant& value) {
    if (value.isNull()) return std::nullopt;
    return IsNumberValueType(value) ? std::optional<double>(value.toDouble()) : ParseNumberText(value.toString());
}

std::optional<double> ParseRegionalNumber(const QString& text) {
    return ParseRegionalNumber(text, numberSettings());
}

std::optional<double> ParseRegionalNumber(const QString& text, const NumberSettings& ns) {
    // The grid's own number texts, a whole number of at most 15 digits with or without a leading minus ("-12345"),
    // are read without copies; the value is exact, as below. (A currency symbol that begins or ends with a digit
    // leaves every text to the reading below.)
    const auto isDigit = [](QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; };
    const qsizetype size = text.size();
    const bool plainCurrency =
        ns.currency.isEmpty() || (!isDigit(ns.currency.front()) && !isDigit(ns.currency.back()) &&
                                  ns.currency.front() != ns.decimal && ns.currency.back() != ns.decimal);
    if (size > 0 && size <= 16 && plainCurrency) {
        const bool minus = text.front() == u'-';
        bool plain = size - (minus ? 1 : 0) >= 1 && size - (minus ? 1 : 0) <= 15;
        qint64 whole = 0;
        for (qsizetype i = minus ? 1 : 0; plain && i < size; ++i) {
            plain = isDigit(text[i]);
            whole = whole * 10 + (text[i].unicode() - u'0');
        }
        if (plain) return minus ? -double(whole) : double(whole);
    }
    // A number with decimals as the grid writes it ("-1234.5", the regional decimal sign, no thousands sign and no
    // blanks) is read the same way without copies: the digits go to the conversion below as they stand.
    if (size > 0 && size < 40 && plainCurrency && ns.decimal != ns.thousands && !isDigit(ns.decimal)) {
        char num[40];
        int length = 0;
        const bool minus = text.front() == u'-';
        bool before = false, after = false, point = false, plain = true;
        for (qsizetype i = minus ? 1 : 0; plain && i < size; ++i) {
            const QChar c = text[i];
            if (isDigit(c)) {
                num[length++] = static_cast<char>(c.unicode());
                (point ? after : before) = true;
            } else if (c == ns.decimal && !point) {
                num[length++] = '.';
                point = true;
            } else {
                plain = false;
            }
        }
        if (plain && point && before && after) {
            double v = 0;
            const auto res = std::from_chars(num, num + length, v);
            if (res.ec == std::errc() && res.ptr == num + length) return minus ? -v : v;
        }
    }
    QString s = text.trimmed();
    if (s.isEmpty()) return std::nullopt;
    bool negative = false;
    if (s.startsWith(QLatin1Char('(')) && s.endsWith(QLatin1Char(')'))) {
        negative = true;
        s = s.mid(1, s.size() - 2).trimmed();
    }
    auto takeSign = [&](bool atStart) {
        const QChar c = atStart ? s.front() : s.back();
        if (c != QLatin1Char('+') && c != QLatin1Char('-')) return false;
        if (c == QLatin1Char('-')) negative = !negative;
        s = atStart ? s.mid(1).trimmed() : s.chopped(1).trimmed();
        return true;
    };
    auto takeCurrency = [&]() {
        if (ns.currency.isEmpty()) return false;
        if (s.startsWith(ns.currency)) s = s.mid(ns.currency.size()).trimmed();
        else if (s.endsWith(ns.currency)) s = s.chopped(ns.currency.size()).trimmed();
        else return false;
        return true;
    };
    if (s.isEmpty()) return std::nullopt;
    bool signed_ = takeSign(true);
    if (!s.isEmpty() && takeCurrency() && !signed_ && !s.isEmpty()) signed_ = takeSign(true);
    if (!signed_ && !s.isEmpty()) takeSign(false);
    if (s.isEmpty()) return std::nullopt;

    if (s.startsWith(QLatin1Char('&'))) {
        // The whole rest must be the radix number.
        const QChar kind = s.size() > 1 ? s[1].toUpper() : QChar();
        if (s.size() < 3 || (kind != QLatin1Char('H') && kind != QLatin1Char('O'))) return std::nullopt;
        const int radix = kind == QLatin1Char('H') ? 16 : 8;
        for (int i = 2; i < s.size(); ++i) {
            bool ok = false;
            QString(s[i]).toInt(&ok, radix);
            if (!ok) return std::nullopt;
        }
        const double v = Val(s);
        return negative ? -v : v;
    }

    std::string num;
    int i = 0;
    const int n = s.size();
    bool digits = false;
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            num += static_cast<char>(c.unicode());
            digits = true;
        } else if (c == ns.thousands && ns.thousands != ns.decimal && digits) {
            continue;
        } else {
            break;
        }
    }
    if (i < n && s[i] == ns.decimal) {
        num += '.';
        for (++i; i < n && s[i].unicode() >= '0' && s[i].unicode() <= '9'; ++i) {
            num += static_cast<char>(s[i].unicode());
            digits = true;
        }
    }
    if (!digits) return std::nullopt;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        std::string e = "e";
        ++i;
        if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) e += static_cast<char>(s[i++].unicode());
        bool expDigits = false;
        for (; i < n && s[i].unicode() >= '0' && s[i].unicode() <= '9'; ++i) {
            e += static_cast<char>(s[i].unicode());
            expDigits = true;
        }
        if (!expDigits) return std::nullopt;
        num += e;
    }
    if (i != n) return std::nullopt;
    double v = 0;
    auto res = std::from_chars(num.data(), num.data() + num.size(), v);
    if (res.ec != std::errc()) return std::nullopt;  // out of range
    return negative ? -v : v;
}

double Fix(double value) { return std::trunc(value); }

int Sgn(double value) { return value > 0 ? 1 : value < 0 ? -1 : 0; }

double RoundHalfAway(double value, int decimals) { return roundValue(value, decimals, Tie::AwayFromZero); }

double RoundHalfEven(double value, int decimals) { return roundValue(value, decimals, Tie::ToEven); }

int64_t IntDivide(double a, double b) {
    const auto ia = static_cast<int64_t>(RoundHalfEven(a));
    const auto ib = static_cast<int64_t>(RoundHalfEven(b));
    if (ib == 0) throw std::domain_error("Division by zero");
    return ia / ib;
}

}  // namespace platform
