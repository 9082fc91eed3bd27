#include "output/ReportSetup.h"

#include <cmath>
#include <limits>

#include "app/CommonArea.h"
#include "app/Hourglass.h"
#include "app/MainSettingsFile.h"
#include "app/MessageBoxes.h"
#include "app/Progress.h"
#include "platform/ErrorBox.h"
#include "platform/GuiHooks.h"
#include "platform/ProfileStrings.h"
#include "platform/RichText.h"

namespace output {

int16_t ReportSetupWord = 0;
std::array<QString, 11> SetupKeyNames;

namespace {
// Bit of flag n (1..10). Flags 1 and 2 are on when their bit is set, flags 3 to 10 when it is clear.
uint16_t FlagBit(int n) {
    switch (n) {
    case 1: return 16;
    case 2: return 1;
    case 3: return 64;
    case 4: return 256;
    default: return static_cast<uint16_t>(256u << (n - 4));  // 512 .. 16384
    }
}
}  // namespace

void FillSetupKeyNames() {
    SetupKeyNames = {QString(),
                     QStringLiteral("FormFeed"), QStringLiteral("Time"),     QStringLiteral("Pause"),
                     QStringLiteral("PageBreaks"), QStringLiteral("Date"),   QStringLiteral("Entity"),
                     QStringLiteral("FootNote"), QStringLiteral("PreparedBy"), QStringLiteral("PageNo"),
                     QStringLiteral("Qualifier")};
}

void ReportSetupFlags(int16_t word, std::array<int, 11>& flags) {
    const auto w = static_cast<uint16_t>(word);
    flags.fill(0);
    for (int n = 1; n <= 10; ++n) {
        const bool set = (w & FlagBit(n)) != 0;
        flags[n] = (n <= 2 ? set : !set) ? 1 : 0;
    }
}

void SetReportSetupFlag(int n, const std::array<int, 11>& flags) {
    if (n < 1 || n > 10) return;
    auto w = static_cast<uint16_t>(ReportSetupWord);
    const uint16_t bit = FlagBit(n);
    const bool setBit = n <= 2 ? flags[n] != 0 : flags[n] != 1;
    w = setBit ? (w | bit) : (w & ~bit);
    ReportSetupWord = static_cast<int16_t>(w);
}

void ComposeSetupWord() {
    constexpr uint16_t kOwned = 1 | 4 | 16 | 64 | 256 | 512 | 1024 | 2048 | 4096 | 8192 | 16384;
    const auto cell = static_cast<uint16_t>(GLOBAL.ICommon[36]);
    const auto word = static_cast<uint16_t>(ReportSetupWord);
    GLOBAL.ICommon[36] = static_cast<int16_t>((cell & ~kOwned) | (word & kOwned));
}

void ReadPageSetupIni() {
    FillSetupKeyNames();
    for (int n = 1; n <= 10; ++n) {
        if (SetupKeyNames[n].isEmpty()) continue;
        const QString value = app::settings::ReadSuiteIni(QStringLiteral("Page Setup"), SetupKeyNames[n]);
        if (value.isEmpty()) continue;  // a missing key leaves the bit as it is
        // A number beyond the range of a flag (a hand-edited "1e20") is taken at the end of the range it lies
        // towards: like any other number but 0 and 1, it is not 0 and not 1.
        const double number = std::nearbyint(app::settings::LeadingNumber(value));
        std::array<int, 11> scratch{};
        scratch[n] = std::isnan(number) ? 0
                     : number >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                     : number <= double(std::numeric_limits<int>::min()) ? std::numeric_limits<int>::min()
                                                                         : static_cast<int>(number);
        SetReportSetupFlag(n, scratch);
    }
    ComposeSetupWord();
}

ReportFont DefaultReportFont(int part) {
    ReportFont font;
    if (part == 1) {
        font.bold = true;
        font.size = 11;
    } else if (part != 0 && part != 2) {
        app::PlainBox(QStringLiteral("Invalid Index for Font for Body, Header, Footer ") + QString::number(part));
    }
    return font;
}

QString ReportFontSection(int part) {
    switch (part) {
    case 0: return QStringLiteral("Report Setup");
    case 1: return QStringLiteral("Header");
    case 2: return QStringLiteral("Footer");
    default:
        app::PlainBox(QStringLiteral("Invalid Index for Font section ") + QString::number(part));
        return QStringLiteral("Report Setup");
    }
}

ReportFont ReadReportFont(int part) {
    ReportFont font = DefaultReportFont(part);
    const QString section = ReportFontSection(part);
    auto read = [&](const char* key) { return app::settings::ReadSuiteIni(section, QString::fromLatin1(key)); };
    auto number = [](const QString& v) { return app::settings::LeadingNumber(v); };
    // "1"/"True" and "0"/"False"; any other text counts by its number (non-zero is true).
    auto flag = [&](const QString& v) {
        const QString t = v.trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
        return number(t) != 0;
    };
    if (const QString v = read("FontName"); !v.isEmpty()) font.name = v;
    if (const QString v = read("FontSize"); !v.isEmpty()) font.size = int(std::lround(number(v)));
    if (const QString v = read("FontBold"); !v.isEmpty()) font.bold = flag(v);
    if (const QString v = read("FontItalic"); !v.isEmpty()) font.italic = flag(v);
    if (const QString v = read("ForeColor"); !v.isEmpty()) font.foreColor = std::lround(number(v));
    if (const QString v = read("BackColor"); !v.isEmpty()) font.backColor = std::lround(number(v));
    return font;
}

void WriteReportFont(int part, const ReportFont& font) {
    const QString section = ReportFontSection(part);
    auto write = [&](const char* key, const QString& value) {
        app::settings::WriteSuiteIni(section, QString::fromLatin1(key), value);
    };
    write("FontName", font.name);
    write("FontSize", QString::number(font.size));
    write("FontBold", app::settings::BoolToIniText(font.bold));
    write("FontItalic", app::settings::BoolToIniText(font.italic));
    write("ForeColor", QString::number(font.foreColor));
    write("BackColor", QString::number(font.backColor));
}

QString ReportFontCaption(const ReportFont& font) {
    QString style;
    if (font.bold) style = font.italic ? QStringLiteral(" Bold Italic") : QStringLiteral(" Bold");
    else style = font.italic ? QStringLiteral(" Italic") : QStringLiteral(" Regular");
    return font.name + QStringLiteral(", ") + QString::number(font.size) + QStringLiteral(" pt,") + style;
}

void SaveReportSetup(const std::array<int, 11>& flags, const std::array<ReportFont, 3>& fonts) {
    FillSetupKeyNames();
    platform::SettingsWriteBatch together;  // the page setup and its fonts go to the file in one replacement
    for (int n = 1; n <= 10; ++n) {
        // Numbers are written as the suite writes them: a leading blank for 0 and above.
        app::settings::WriteSuiteIni(QStringLiteral("Page Setup"), SetupKeyNames[n],
                                     QLatin1Char(' ') + QString::number(flags[n]));
        SetReportSetupFlag(n, flags);
    }
    ComposeSetupWord();
    for (int part = 0; part <= 2; ++part) WriteReportFont(part, fonts[size_t(part)]);
}

QString RtfPreamble() {
    return QStringLiteral(
        "{\\rtf1\\ansi\\deff2\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f1\\froman\\fcharset2 Symbol;}"
        "{\\f2\\froman Times New Roman;}}\\deflang1033\\pard\\plain");
}

QString FormatTextAsRtf(const QString& text, const QString& fontName, bool bold, bool italic, int size, long colour) {
    const QString preamble = RtfPreamble();
    if (text.isEmpty()) return preamble + QLatin1Char('}');
    // The font and the colour join the preamble's tables as font 3 and colour 1; the text is escaped, so that a
    // brace or a backslash in a name cannot break the document.
    const auto split = preamble.indexOf(QStringLiteral("}}")) + 1;  // before the font table's closing brace
    const auto rgb = static_cast<unsigned long>(colour);
    QString rtf = preamble.left(split) + QStringLiteral("{\\f3\\fnil ") + platform::RtfEscape(fontName) +
                  QStringLiteral(";}}") +
                  QStringLiteral("{\\colortbl;\\red%1\\green%2\\blue%3;}")
                      .arg(rgb & 0xFF)
                      .arg((rgb >> 8) & 0xFF)
                      .arg((rgb >> 16) & 0xFF) +
                  preamble.mid(split + 1);
    rtf += QStringLiteral("\\f3\\fs") + QString::number(size * 2) + QStringLiteral("\\cf1");
    if (italic) rtf += QStringLiteral("\\i");
    if (bold) rtf += QStringLiteral("\\b");
    rtf += QLatin1Char(' ') + platform::RtfEscape(text) + QLatin1Char('}');
    return rtf;
}

QStringList PrinterFontNames;
int PrinterFontCount = 0;

namespace {
std::function<QStringList()>& fontSource() {
    static std::function<QStringList()> source;
    return source;
}
}  // namespace

void SetPrinterFontSource(std::function<QStringList()> source) { fontSource() = std::move(source); }

void LoadPrinterFonts(int mode, const std::function<void(const QString&)>& label) {
    const auto systemFonts = platform::guiHooks().fontFamilies;
    const QStringList names = fontSource() ? fontSource()() : systemFonts ? systemFonts() : QStringList();
    const int count = int(names.size());
    if (count == PrinterFontCount) return;  // loaded already (a list cut short by Cancel loads again)
    app::PleaseWaitOn();
    if (mode == 0) app::ShowProgress(QStringLiteral("Loading Fonts"), QStringLiteral("Loading Fonts"), QString());
    PrinterFontNames.clear();
    PrinterFontCount = 0;
    // Taking a name from the font list has no failure of its own here, so there is no Abort/Retry/Ignore step.
    for (int i = 0; i < count; ++i) {
        PrinterFontNames.append(names[i]);
        PrinterFontCount = i + 1;
        // The numbers are written as the suite writes them, with their leading blank: "Font  1 of  5".
        const QString step = platform::SignedNumberText(i + 1) + QStringLiteral(" of ") +
                             platform::SignedNumberText(count);
        if (mode == 0) {
            int16_t percent = static_cast<int16_t>(std::lround((i + 1) * 100.0 / count));
            bool abort = false;
            app::UpdateProgress(QStringLiteral("Font ") + step, percent, abort);
            if (abort) {  // the window is closed already; the names so far stay
                app::PleaseWaitOff();
                return;
            }
        } else if (mode == 1 && label) {
            label(QStringLiteral("Loading Fonts ") + step);
        }
    }
    if (mode == 0) app::CloseProgress();
    app::PleaseWaitOff();
}

}  // namespace output
