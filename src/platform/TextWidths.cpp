#include "platform/TextWidths.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "platform/GuiHooks.h"

namespace platform {

namespace {

// ---- the glyph units of the built-in metrics

constexpr char16_t kSoftHyphen = 0xAD;
// Characters beyond Latin-1 that report texts use (tab, line ends, dashes, quotes, bullet, ellipsis, euro, trade mark).
constexpr char16_t kExtraCharacters[] = {0x09,   0x0A,   0x0D,   0x2013, 0x2014, 0x2018, 0x2019,
                                         0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2122};
constexpr const char* kLigatures[] = {"ffi", "ffl", "ff", "fi", "fl"};  // longest first
constexpr int kAscii = 0x7E - 0x20 + 1;                                   // 0x20..0x7E
constexpr int kLatin1 = 0xFF - 0xA0;                                      // 0xA0..0xFF without the soft hyphen
constexpr int kExtra = static_cast<int>(std::size(kExtraCharacters));
constexpr int kFirstLigature = kAscii + kLatin1 + kExtra;
constexpr int kUnitCount = kFirstLigature + static_cast<int>(std::size(kLigatures));
constexpr int kTabUnit = kAscii + kLatin1;  // the first of the extra characters
constexpr int64_t kTabStop = 80 * 64;

int CharacterUnit(char16_t c) {
    if (c >= 0x20 && c <= 0x7E) return c - 0x20;
    if (c >= 0xA0 && c <= 0xFF && c != kSoftHyphen) return kAscii + (c - 0xA0) - (c > kSoftHyphen ? 1 : 0);
    for (int i = 0; i < kExtra; ++i)
        if (kExtraCharacters[i] == c) return kAscii + kLatin1 + i;
    return -1;
}

// The units of the characters below 256 in one table (-1 outside the table; the soft hyphen is left out before).
const std::array<int16_t, 256>& Latin1Units() {
    static const std::array<int16_t, 256> units = [] {
        std::array<int16_t, 256> u{};
        for (int c = 0; c < 256; ++c) u[static_cast<size_t>(c)] = static_cast<int16_t>(CharacterUnit(char16_t(c)));
        return u;
    }();
    return units;
}

struct UnitKern {
    int16_t first, second, kern;
};

#include "platform/BuiltInFontMetrics.inc"

// One face of the built-in metrics: advances by unit and kerning by pair, in 1/64 pixel. The kerning is held as a
// full table of every pair of units (zero for a pair the font does not kern), so a measure is two look-ups a unit.
struct BuiltInFace {
    std::array<int32_t, kUnitCount> advances{};
    std::vector<int16_t> kerns;  // kUnitCount x kUnitCount, first unit by row
    int32_t unknown = 0;         // a character outside the table counts as a digit
    bool complete = false;
};

template <size_t A, size_t K>
BuiltInFace MakeFace(const int16_t (&advances)[A], const UnitKern (&kerns)[K]) {
    BuiltInFace face;
    if (A != static_cast<size_t>(kUnitCount)) return face;  // a table of other units: measured by count below
    face.complete = true;
    std::copy(std::begin(advances), std::end(advances), face.advances.begin());
    face.kerns.assign(static_cast<size_t>(kUnitCount) * kUnitCount, 0);
    for (const UnitKern& k : kerns)
        if (k.first >= 0 && k.first < kUnitCount && k.second >= 0 && k.second < kUnitCount)
            face.kerns[static_cast<size_t>(k.first) * kUnitCount + static_cast<size_t>(k.second)] = k.kern;
    face.unknown = face.advances[static_cast<size_t>('0' - 0x20)];
    return face;
}

const BuiltInFace& Face(bool bold) {
    static const BuiltInFace normal = MakeFace(kNormalAdvances, kNormalKerns);
    static const BuiltInFace boldFace = MakeFace(kBoldAdvances, kBoldKerns);
    return bold ? boldFace : normal;
}

// Calls unit(u) for the units of a text, left to right: the longest ligature that starts at a character, else the
// character (-1 for a character outside the table, one for a pair of surrogates); soft hyphens are left out.
template <typename F>
void ForEachUnit(const QString& text, F&& unit) {
    const QChar* p = text.constData();
    const qsizetype n = text.size();
    const std::array<int16_t, 256>& latin1 = Latin1Units();
    for (qsizetype i = 0; i < n;) {
        const char16_t c = p[i].unicode();
        if (c == kSoftHyphen || (QChar::isLowSurrogate(c) && i > 0 && p[i - 1].isHighSurrogate())) {
            ++i;  // nothing shown, or the second half of a character already counted
            continue;
        }
        if (c == u'f' && i + 1 < n) {
            // ffi, ffl, ff, fi, fl: the longest first
            const char16_t d = p[i + 1].unicode(), e = i + 2 < n ? p[i + 2].unicode() : char16_t(0);
            int found = -1, length = 0;
            if (d == u'f') {
                if (e == u'i') found = 0, length = 3;
                else if (e == u'l') found = 1, length = 3;
                else found = 2, length = 2;
            } else if (d == u'i') {
                found = 3, length = 2;
            } else if (d == u'l') {
                found = 4, length = 2;
            }
            if (found >= 0) {
                unit(kFirstLigature + found);
                i += length;
                continue;
            }
        }
        unit(c < 256 ? latin1[c] : CharacterUnit(c));
        ++i;
    }
}

// ---- measuring

// The screen's fonts measure only where the Gui library installed its measure and a screen is there.
bool OnScreen() {
    const auto onScreen = guiHooks().measuresOnScreen;
    return onScreen && onScreen();
}

}  // namespace

namespace text_widths {

int UnitCount() { return kUnitCount; }

QString UnitText(int unit) {
    if (unit < 0 || unit >= kUnitCount) return {};
    if (unit >= kFirstLigature) return QString::fromLatin1(kLigatures[unit - kFirstLigature]);
    if (unit < kAscii) return QString(QChar(char16_t(0x20 + unit)));
    if (unit < kAscii + kLatin1) {
        const int c = 0xA0 + unit - kAscii;
        return QString(QChar(char16_t(c >= kSoftHyphen ? c + 1 : c)));
    }
    return QString(QChar(kExtraCharacters[unit - kAscii - kLatin1]));
}

std::vector<int> Units(const QString& text) {
    std::vector<int> out;
    out.reserve(static_cast<size_t>(text.size()));
    ForEachUnit(text, [&](int unit) { out.push_back(unit); });
    return out;
}

}  // namespace text_widths

double BuiltInTextTwips(const QString& text, bool bold) {
    const BuiltInFace& face = Face(bold);
    if (!face.complete) return text.size() * (bold ? 132.0 : 120.0);
    int64_t sum = 0;
    int previous = -1;
    const int16_t* kerns = face.kerns.data();
    ForEachUnit(text, [&](int unit) {
        if (unit < 0) {
            sum += face.unknown;
            previous = -1;
            return;
        }
        if (unit == kTabUnit) {
            // To the next tab stop, 80 pixels apart; the font engine passes a stop closer than 0.625 pixel.
            int64_t stop = (sum / kTabStop + 1) * kTabStop;
            if (stop - sum <= 40) stop += kTabStop;
            sum = stop;
            previous = -1;
            return;
        }
        sum += face.advances[static_cast<size_t>(unit)];
        if (previous >= 0) sum += kerns[static_cast<size_t>(previous) * kUnitCount + static_cast<size_t>(unit)];
        previous = unit;
    });
    return double(sum) / 64.0 * 15.0;  // pixels as the font engine gives them, then 15 twips a pixel
}

bool MeasuresWithBuiltInMetrics() { return !OnScreen(); }

bool BuiltInDigitsMeasureAlike(const QString& others, bool bold) {
    const BuiltInFace& face = Face(bold);
    if (!face.complete) return false;
    std::vector<int> units;
    for (char16_t d = u'0'; d <= u'9'; ++d) units.push_back(CharacterUnit(d));
    for (QChar c : others) {
        const int u = CharacterUnit(c.unicode());
        if (u < 0 || u == kTabUnit || c == QLatin1Char('f')) return false;  // tabs and ligatures measure otherwise
        units.push_back(u);
    }
    const int32_t digit = face.advances[static_cast<size_t>(units[0])];
    for (size_t i = 0; i < 10; ++i)
        if (face.advances[static_cast<size_t>(units[i])] != digit) return false;
    for (int a : units)
        for (int b : units)
            if (face.kerns[static_cast<size_t>(a) * kUnitCount + static_cast<size_t>(b)] != 0) return false;
    return true;
}

double TextTwips(const QString& text, bool bold) {
    if (text.isEmpty()) return 0;
    // The built-in metrics measure faster than a cache finds a text: no cache for them.
    if (!OnScreen()) return BuiltInTextTwips(text, bold);
    return guiHooks().screenTextTwips(text, bold);
}

double TextTwipsInFont(const QString& family, bool bold, const QString& text) {
    if (text.isEmpty()) return 0;
    if (family.isEmpty() || !OnScreen() || !guiHooks().fontTextTwips) return TextTwips(text, bold);
    return guiHooks().fontTextTwips(family, bold, text);
}

}  // namespace platform
