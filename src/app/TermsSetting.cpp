#include "app/TermsSetting.h"

#include "app/CommonArea.h"
#include "app/MainSettingsFile.h"

namespace Sub64820Bas {

void ReadTermsSetting() {
    const auto value = static_cast<long>(WinIniQXbas::LeadingNumber(WinIniQXbas::ReadQuexalValue(QStringLiteral("Terms"))));
    GLOBAL.ITerms = (value == 1 || value == 2) ? static_cast<int>(value) : 2;
}

void WriteTermsSetting() {
    // Number text with the leading blank of a non-negative number, as the suite writes it.
    WinIniQXbas::WriteQuexalKey(QStringLiteral("Terms"), QLatin1Char(' ') + QString::number(GLOBAL.ITerms));
}

}  // namespace Sub64820Bas
