#include "platform/TextWidths.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>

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

struct UnitKern {
    int16_t first, second, kern;
};

#include "platform/BuiltInFontMetrics.inc"

// One face of the built-in metrics: advances by unit and kerning by pair, in 1/64 pixel.
struct BuiltInFace {
    std::array<int32_t, kUnitCount> advances{};
    QHash<uint32_t, int32_t> kerns;
    int32_t unknown = 0;  // a character outside the table counts as a digit
    bool complete = false;
};

template <size_t A, size_t K>
BuiltInFace MakeFace(const int16_t (&advances)[A], const UnitKern (&kerns)[K]) {
    BuiltInFace face;
    if (A != static_cast<size_t>(kUnitCount)) return face;  // a table of other units: measured by count below
    face.complete = true;
    std::copy(std::begin(advances), std::end(advances), face.advances.begin());
    for (const UnitKern& k : kerns) face.kerns.insert(uint32_t(k.first) << 16 | uint32_t(k.second), k.kern);
    face.unknown = face.advances[static_cast<size_t>('0' - 0x20)];
    return face;
}

const BuiltInFace& Face(bool bold) {
    static const BuiltInFace normal = MakeFace(kNormalAdvances, kNormalKerns);
    static const BuiltInFace boldFace = MakeFace(kBoldAdvances, kBoldKerns);
    return bold ? boldFace : normal;
}

// ---- measuring

// Widths measured once, by text, for one font.
struct FontWidths {
    std::optional<QFontMetricsF> metrics;  // with a screen
    QHash<QString, double> widths;
};

constexpr qsizetype kMaxCachedWidths = 200000;  // a cache that grows beyond this starts afresh

bool OnScreen() {
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!gui) return false;
    static const bool screenless = [] {
        const QString name = QGuiApplication::platformName();
        return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
    }();
    return !screenless;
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
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const char16_t c = text[i].unicode();
        if (c == kSoftHyphen || (QChar::isLowSurrogate(c) && i > 0 && text[i - 1].isHighSurrogate())) {
            ++i;  // nothing shown, or the second half of a character already counted
            continue;
        }
        if (c == u'f' && i + 1 < n) {
            int found = -1;
            for (int l = 0; l < static_cast<int>(std::size(kLigatures)) && found < 0; ++l) {
                const QLatin1String lig(kLigatures[l]);
                if (text.mid(i, lig.size()) == lig) found = l;
            }
            if (found >= 0) {
                out.push_back(kFirstLigature + found);
                i += QLatin1String(kLigatures[found]).size();
                continue;
            }
        }
        out.push_back(CharacterUnit(c));
        ++i;
    }
    return out;
}

}  // namespace text_widths

double BuiltInTextTwips(const QString& text, bool bold) {
    const BuiltInFace& face = Face(bold);
    if (!face.complete) return text.size() * (bold ? 132.0 : 120.0);
    int64_t sum = 0;
    int previous = -1;
    for (int unit : text_widths::Units(text)) {
        if (unit < 0) {
            sum += face.unknown;
            previous = -1;
            continue;
        }
        if (unit == kTabUnit) {
            // To the next tab stop, 80 pixels apart; the font engine passes a stop closer than 0.625 pixel.
            int64_t stop = (sum / kTabStop + 1) * kTabStop;
            if (stop - sum <= 40) stop += kTabStop;
            sum = stop;
            previous = -1;
            continue;
        }
        sum += face.advances[static_cast<size_t>(unit)];
        if (previous >= 0) {
            const auto k = face.kerns.constFind(uint32_t(previous) << 16 | uint32_t(unit));
            if (k != face.kerns.constEnd()) sum += *k;
        }
        previous = unit;
    }
    return double(sum) / 64.0 * 15.0;  // pixels as the font engine gives them, then 15 twips a pixel
}

bool MeasuresWithBuiltInMetrics() { return !OnScreen(); }

double TextTwips(const QString& text, bool bold) {
    if (text.isEmpty()) return 0;
    thread_local FontWidths builtIn[2];
    // Never destroyed: metrics left at the end of the program would outlive the application's fonts.
    struct Screen {
        QFont appFont;  // the application font the metrics were made for
        FontWidths faces[2];
    };
    thread_local Screen* screen = nullptr;
    const bool onScreen = OnScreen();
    if (onScreen) {
        const QFont appFont = QGuiApplication::font();
        if (!screen || appFont != screen->appFont) {
            if (!screen) screen = new Screen;
            screen->appFont = appFont;
            for (int b = 0; b < 2; ++b) {
                QFont font;
                font.setBold(b == 1);
                screen->faces[b].metrics.emplace(font);
                screen->faces[b].widths.clear();
            }
        }
    }
    FontWidths& f = onScreen ? screen->faces[bold ? 1 : 0] : builtIn[bold ? 1 : 0];
    const auto cached = f.widths.constFind(text);
    if (cached != f.widths.constEnd()) return *cached;
    const double width = onScreen ? f.metrics->horizontalAdvance(text) * 15.0 : BuiltInTextTwips(text, bold);
    if (f.widths.size() >= kMaxCachedWidths) f.widths.clear();
    f.widths.insert(text, width);
    return width;
}

}  // namespace platform
