// orbisk-font-metrics: writes src/platform/BuiltInFontMetrics.inc, the metrics of the grid font that a run without a
// screen measures texts with (platform/TextWidths.cpp). Run it on the offscreen platform of a machine whose default
// sans-serif font is the reference font (DejaVu Sans), and check the table with --check.
//
//   QT_QPA_PLATFORM=offscreen build/tools/orbisk-font-metrics > src/platform/BuiltInFontMetrics.inc
//   QT_QPA_PLATFORM=offscreen build/tools/orbisk-font-metrics --check
//
// The table holds, for the grid font and its bold face, the advance of every glyph unit (a character of the table or
// a ligature the font's shaping makes: ffi, ffl, ff, fi, fl) and every kerning between two adjacent units, in 1/64
// pixel at 96 dots per inch, the fixed-point units the font engine adds up. --check compares the sum for random
// texts with the font engine's width.
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "platform/TextWidths.h"

namespace {

long Fixed(double px) { return std::lround(px * 64); }

struct FontTable {
    std::vector<long> advances;
    std::map<std::pair<int, int>, long> kerns;
};

FontTable Measure(const QFont& font) {
    const QFontMetricsF m(font);
    const int units = platform::text_widths::UnitCount();
    FontTable t;
    for (int u = 0; u < units; ++u) t.advances.push_back(Fixed(m.horizontalAdvance(platform::text_widths::UnitText(u))));
    for (int a = 0; a < units; ++a) {
        for (int b = 0; b < units; ++b) {
            const QString text = platform::text_widths::UnitText(a) + platform::text_widths::UnitText(b);
            // A pair whose text shapes into other units is never adjacent (f + i is the ligature fi).
            if (platform::text_widths::Units(text) != std::vector<int>{a, b}) continue;
            const long d = Fixed(m.horizontalAdvance(text)) - t.advances[a] - t.advances[b];
            if (d != 0) t.kerns[{a, b}] = d;
        }
    }
    return t;
}

void Write(const char* name, const QFont& font, const FontTable& t) {
    const QFontInfo info(font);
    std::printf("// %s: %s, %d px%s\n", name, qPrintable(info.family()), info.pixelSize(), font.bold() ? ", bold" : "");
    std::printf("const int16_t k%sAdvances[] = {", name);
    for (size_t i = 0; i < t.advances.size(); ++i) std::printf("%s%ld,", i % 16 ? " " : "\n    ", t.advances[i]);
    std::printf("\n};\nconst UnitKern k%sKerns[] = {", name);
    int n = 0;
    for (const auto& [pair, d] : t.kerns)
        std::printf("%s{%d, %d, %ld},", n++ % 8 ? " " : "\n    ", pair.first, pair.second, d);
    std::printf("\n};\n");
}

int Check(const QFont& font) {
    const QFontMetricsF m(font);
    auto* random = QRandomGenerator::global();
    const char* pieces[] = {"ffi", "ffl", "ff", "fi", "fl", "f", "i", "l", "1,234.56", "(0.00)", "Total ", "\t"};
    int bad = 0;
    for (int n = 0; n < 200000; ++n) {
        QString text;
        const int length = 1 + random->bounded(25);
        for (int k = 0; k < length; ++k) {
            const int r = random->bounded(12);
            if (r == 0) text += QChar(char16_t(0xA0 + random->bounded(96)));
            else if (r == 1) text += QLatin1String(pieces[random->bounded(12)]);
            else if (r == 2) text += platform::text_widths::UnitText(random->bounded(platform::text_widths::UnitCount()));
            else text += QChar(char16_t(0x20 + random->bounded(95)));
        }
        if (text.contains(QChar(0xAD))) continue;  // a soft hyphen inside a ligature is not modelled
        const double expected = m.horizontalAdvance(text) * 15.0;
        const double got = platform::BuiltInTextTwips(text, font.bold());
        if (expected != got) {
            if (bad < 10) std::fprintf(stderr, "'%s': %g twips, the table gives %g\n", qPrintable(text), expected, got);
            ++bad;
        }
    }
    std::fprintf(stderr, "%s: %d of 200000 texts differ\n", font.bold() ? "bold" : "normal", bad);
    return bad;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QFont normal, bold;
    bold.setBold(true);
    if (argc > 1 && QByteArray(argv[1]) == "--check") return Check(normal) + Check(bold) == 0 ? 0 : 1;
    std::printf("// Written by tools/font-metrics (orbisk-font-metrics); do not edit.\n");
    Write("Normal", normal, Measure(normal));
    Write("Bold", bold, Measure(bold));
    return 0;
}
