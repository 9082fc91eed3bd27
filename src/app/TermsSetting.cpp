#include "app/TermsSetting.h"

#include "app/CommonArea.h"
#include "app/MainSettingsFile.h"

namespace app {

void ReadTermsSetting() {
    const auto value = static_cast<long>(app::settings::LeadingNumber(app::settings::ReadQuexalValue(QStringLiteral("Terms"))));
    GLOBAL.ITerms = (value == 1 || value == 2) ? static_cast<int>(value) : 2;
}

void WriteTermsSetting() {
    // Number text with the leading blank of a non-negative number, as the suite writes it.
    app::settings::WriteQuexalKey(QStringLiteral("Terms"), QLatin1Char(' ') + QString::number(GLOBAL.ITerms));
}

}  // namespace app
