#include "output/ReportSetup.h"

#include <cmath>

#include "app/CommonArea.h"
#include "app/MainSettingsFile.h"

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

void CopySetupWordToCommon() {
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
        std::array<int, 11> scratch{};
        scratch[n] = static_cast<int>(std::nearbyint(app::settings::LeadingNumber(value)));
        SetReportSetupFlag(n, scratch);
    }
    CopySetupWordToCommon();
}

}  // namespace output
