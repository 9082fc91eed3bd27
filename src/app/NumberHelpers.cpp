/*
 * Supplies the arithmetic and text formatting behind amounts, quantities and rates, plus two sorts
 * of index arrays. Money amounts arrive in cents and are divided by 100 just before formatting;
 * right-justified texts then pass through rightJustify. Statistics and sorts work on elements 1 to
 * count and leave element 0 alone. Unusable input often yields 0 or an empty text, and NthRoot and
 * ParseTypedNumber can also stop to show a box titled from GLOBAL.sTitle.
 */
#include "app/NumberHelpers.h"

#include <cmath>
#include <cstdlib>

#include "app/CommonArea.h"
#include "app/StringHelpers.h"
#include "platform/ErrorBox.h"
#include "platform/NumberFormat.h"
#include "platform/UiService.h"

namespace app {

using platform::Fix;
using platform::Format;
using platform::Sgn;

namespace {

// The bond formats carry quantities in thousands of face value.
bool isBondsFmt(int16_t formatType) { return formatType == 8 || formatType == 45; }

// Right(Space(width) & text, width): right-justified, cut on the left when longer.
QString rightJustify(const QString& text, int width) {
    if (width <= 0) return QString();
    if (text.size() >= width) return text.right(width);
    return QString(width - text.size(), QLatin1Char(' ')) + text;
}

// The runtime's CLng: nearest whole number, halves to even.
double roundEven(double x) { return std::nearbyint(x); }

// Comb sort over the index only: far-apart entries are swapped first, then a final insertion pass
// finishes the order. Both vectors are read from element 1, so index needs count + 1 elements and
// its entries must be valid positions in keys. Equal keys may change their relative order.
template <typename Key, typename Index>
void combSortIndex(const std::vector<Key>& keys, std::vector<Index>& index, int32_t count) {
    // A count of 1 would give a gap of 0 and compare an entry with itself.
    if (count < 2) return;
    auto outOfOrder = [&](int32_t i, int32_t j) { return keys[index[i]] > keys[index[j]]; };
    auto swapAt = [&](int32_t i, int32_t j) { std::swap(index[i], index[j]); };
    // For 100 entries the gaps run 33 upwards, 23 downwards, then 16 upwards, and so on. A gap
    // above 1 never shrinks to 0, because 0.69 rounds to 1.
    auto gap = static_cast<int32_t>(roundEven(count / 3.0));
    for (;;) {
        for (int32_t i = 1; i <= count - gap; ++i)
            if (outOfOrder(i, i + gap)) swapAt(i, i + gap);
        if (gap <= 1) break;
        const auto gap2 = static_cast<int32_t>(roundEven(gap * 0.69));
        for (int32_t n = count - gap2; n >= 1; --n)
            if (outOfOrder(n, n + gap2)) swapAt(n, n + gap2);
        gap = static_cast<int32_t>(roundEven(gap2 * 0.69));
        if (gap <= 1) break;
    }
    // Final pass: each pair out of order is swapped and the smaller key walks back to its place.
    for (int32_t i = 1; i <= count - 1; ++i) {
        if (!outOfOrder(i, i + 1)) continue;
        swapAt(i, i + 1);
        // Entries 1 to i are already in order before the swap, so the walk may stop at the first
        // pair that fits.
        for (int32_t j = i - 1; j >= 1 && outOfOrder(j, j + 1); --j) swapAt(j, j + 1);
    }
}

}  // namespace

// ---- rounding and comparing

double RoundTo(double x, int16_t n) { return platform::RoundHalfAway(x, -n); }

// The second decimal is cut before the half is added: 2.45 becomes 24, then 29, then 2. Sgn moves
// negative values away from zero in the same way.
double RoundToWhole(double x) { return Fix((Fix(x * 10) + Sgn(x) * 5) / 10); }

bool IsZeroAmt(double x) { return std::fabs(x) < 0.5; }

// Equal ends give 1, never 0.
int32_t StepToward(int32_t from, int32_t to) { return from > to ? -1 : 1; }

int16_t MinInt(int16_t a, int16_t b) { return a < b ? a : b; }

int16_t MaxInt(int16_t a, int16_t b) { return a > b ? a : b; }

int32_t MaxLong(int32_t a, int32_t b) { return a > b ? a : b; }

// ---- bit words

int16_t BitTest(int16_t word, int16_t mask) {
    if (mask == 0) return 0;
    // Integer division yields 1 for a full match: with mask 6, word 6 gives 1 and word 2 gives 0.
    return static_cast<int16_t>((word & mask) / mask);
}

int16_t BitSet(int16_t word, int16_t mask) { return static_cast<int16_t>(word | mask); }

int16_t BitClear(int16_t word, int16_t mask) {
    // The exclusive-or would switch on missing bits if the mask were only partly set, hence the
    // test: with mask 6, word 7 becomes 1 and word 5 stays 5.
    return (word & mask) == mask ? static_cast<int16_t>(word ^ mask) : word;
}

int16_t ToggleZeroOne(int16_t value) { return value == 0 ? 1 : 0; }

bool FlagToBool(int16_t value) { return value != 0; }

int16_t FlagToOne(int16_t value) { return value != 0 ? 1 : 0; }

int16_t BitNone(int16_t) { return 0; }

// ---- growth and statistics

double CompoundPct(double percent, double periods) { return (std::pow(1 + percent / 100, periods) - 1) * 100; }

// The reverse of CompoundPct: 21 percent over 2 periods gives 10 a period. At -100 percent or
// below NthRoot answers 0, so the result is -100.
double AnnualizePct(double percent, double periods) { return (NthRoot(1 + percent / 100, periods) - 1) * 100; }

double NthRoot(double x, double n) {
    // Written as a negation so that a NaN is turned away as well.
    if (!(x > 0) || n == 0) return 0;
    double result = 0;
    platform::StepRunner runner(
        [x](const platform::RuntimeError& e) {
            return QStringLiteral("Error:") + e.description() + platform::StrNum(e.number()) +
                   QStringLiteral(" calculating Nth root for ") + platform::StrNum(x);
        },
        platform::StepRunner::Default::Abort, GLOBAL.sTitle);
    const bool ok = runner.step([&] {
        const double r = std::exp(std::log(x) / n);
        // exp reports overflow as infinity without throwing, so the error is raised here for the
        // runner to catch and show. The result is assigned only after this check and stays 0 on
        // failure.
        if (!std::isfinite(r)) throw platform::RuntimeError(6, QStringLiteral("Overflow"));
        result = r;
    });
    return ok ? result : 0;
}

double MeanOf(const std::vector<double>& values, int16_t count) {
    // Element 0 is unused, so 12 values need a vector of at least 13 elements.
    if (count < 1 || static_cast<int>(values.size()) <= count) return 0;
    double sum = 0;
    for (int i = 1; i <= count; ++i) sum += values[i];
    return sum / count;
}

double StdDevPop(const std::vector<double>& values, int16_t count) {
    if (count < 1 || static_cast<int>(values.size()) <= count) return 0;
    const double mean = MeanOf(values, count);
    double sum = 0;
    for (int i = 1; i <= count; ++i) sum += (values[i] - mean) * (values[i] - mean);
    // Divides by count, not count - 1: the values 2 and 4 give 1.
    return std::sqrt(sum / count);
}

// ---- reading typed values

double ParseTypedNumber(const QString& text) {
    QString s = text;
    app::StripFirst(s, QStringLiteral("%"));
    app::StripFirst(s, QStringLiteral("$"));
    // The signs are stripped first so that "(12.50)%" still ends in a parenthesis here and becomes
    // "-12.50".
    if (s.size() >= 2 && s.startsWith(QLatin1Char('(')) && s.endsWith(QLatin1Char(')')))
        s = QLatin1Char('-') + s.mid(1, s.size() - 2);
    // Empty text and text such as "abc" leave here without a box.
    if (platform::Val(s) == 0) return 0;
    if (const auto v = platform::ParseRegionalNumber(s)) return *v;
    platform::MessageBoxRequest box;
    box.text = QStringLiteral("Invalid number") + QStringLiteral("\r\n") + s;
    box.title = GLOBAL.sTitle;
    box.buttons = platform::MB_OK;
    platform::ui().messageBox(box);
    return 0;
}

bool ParseTrueFalse(const QString& text, bool defaultValue) {
    const QString s = text.toLower();
    // The whole text must match; surrounding blanks lead to the default.
    if (s == QLatin1String("true") || s == QLatin1String("1")) return true;
    if (s == QLatin1String("false") || s == QLatin1String("0")) return false;
    return defaultValue;
}

// ---- number texts

QString CentsToMoneyText(double cents) { return Format(cents / 100, QStringLiteral("##,###,###,###.00")); }

QString RJustMoney(double cents, int16_t width) {
    const QString t = CentsToMoneyText(cents);
    // The 3 is room for the decimal point and two decimals. At width 7, "1,234,567.89" has 12
    // characters for 10 places, so it is shown without separators as "1234567.89".
    if (t.size() > width + 3) return RJustCents(cents, width);
    return rightJustify(t, width + 3);
}

QString RJustCents(double cents, int16_t width) {
    return rightJustify(Format(cents / 100, QStringLiteral("###############.00")), width + 3);
}

// Str$ puts a blank before a non-negative number, and the cut on the left takes that first: 12 in
// width 2 is "12".
QString RJustInt(int16_t n, int16_t width) { return rightJustify(platform::StrNum(n), width); }

QString RJustLong(int32_t n, int32_t width) { return rightJustify(platform::StrNum(n), width); }

QString RJustLongCommas(int32_t n, int32_t width) { return rightJustify(Format(n, QStringLiteral("#,###")), width); }

QString PercentText(int16_t a, int16_t b) {
    if (b == 0) return QString();
    // A digit is always shown: no share reads "%" alone.
    return Format(static_cast<double>(a) / b, QStringLiteral("##0%"));
}

void FormatAllDecimals(double x, QString& text) {
    text = app::StripTrailingDot(Format(x, QStringLiteral("#,###.#########")));
    // Zero has no digit to show in this format, so nothing is left once the separator is stripped.
    if (text.isEmpty()) text = QStringLiteral("0");
}

QString FormatAllDecimals(double x) {
    QString text;
    FormatAllDecimals(x, text);
    return text;
}

QString QuantityText(double quantity, int16_t formatType) {
    // Bonds count in thousands of face value, a half rounded away from zero: a short position of -2.5 is -2,500.
    if (isBondsFmt(formatType)) {
        // Rounding works on the absolute value and the sign returns afterwards: -0.0625 becomes
        // 62.5, then 63, shown as -63.
        const double faces = Fix(std::fabs(quantity) * 1000 + 0.5);
        return Format(quantity < 0 ? -faces : faces, QStringLiteral("#,##0"));
    }
    return app::StripTrailingDot(Format(quantity, QStringLiteral("#,##0.####")));
}

// The incoming text sets the field width by its length, and an empty one means 7.
void FixedWidthNumber(double value, QString& text, int16_t decimals) {
    if (text.isEmpty()) text = QString(7, QLatin1Char(' '));
    const int width = text.size();
    // RoundTo takes a power of ten, so 2 decimals are passed as -2.
    QString t = platform::StrNum(RoundTo(value, static_cast<int16_t>(-decimals)));
    if (t.startsWith(QLatin1Char(' '))) t.remove(0, 1);
    t = t.left(width);
    // Without a point the zeros are significant, as in 100. Each dropped character is replaced by
    // a blank in front: "10.00" ends as "   10".
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t = QLatin1Char(' ') + t.chopped(1);
        if (t.endsWith(QLatin1Char('.'))) t = QLatin1Char(' ') + t.chopped(1);
    }
    text = rightJustify(t, width);
}

void InsertThousandsCommas(QString& text) {
    if (text.contains(QLatin1Char(','))) return;
    const int point = text.indexOf(QLatin1Char('.'));
    const int d = point < 0 ? 0 : text.size() - point;
    const double v = std::fabs(platform::Val(text));
    const int commas = v < 1e3 ? 0 : v < 1e6 ? 1 : v < 1e9 ? 2 : 3;
    if (commas == 0) return;
    // Each comma uses up one leading blank, so the length stays the same; with too few blanks the
    // text is left unchanged.
    for (int i = 0; i < commas; ++i)
        if (i >= text.size() || text[i] != QLatin1Char(' ')) return;
    // Positions count from the right end, past the decimals, so the leftmost comma can go in
    // first: "  1234567.89" becomes " 1,234567.89", then "1,234,567.89".
    for (int k = commas; k >= 1; --k) {
        text.remove(0, 1);
        text.insert(text.size() - (d + 3 * k), QLatin1Char(','));
    }
}

// ---- index sorts

void SortStrIndex(const std::vector<QString>& keys, std::vector<int32_t>& index, int32_t count) {
    // QString compares by character code, so "Z" sorts before "a".
    combSortIndex(keys, index, count);
}

void SortNumIndex(const std::vector<int32_t>& keys, std::vector<int16_t>& index, int32_t count) {
    combSortIndex(keys, index, count);
}

}  // namespace app
