#include "app/TermsSetting.h"

#include "app/CommonArea.h"
#include "app/MainSettingsFile.h"

namespace app {

void ReadTermsSetting() {
    // Only a stored 1 or 2 is a choice; a fraction or any other number is the default, as is a missing key.
    const double value = app::settings::LeadingNumber(app::settings::ReadQuexalValue(QStringLiteral("Terms")));
    GLOBAL.ITerms = value == 1 ? 1 : 2;
}

void WriteTermsSetting() {
    // Number text with the leading blank of a non-negative number, as the suite writes it.
    app::settings::WriteQuexalKey(QStringLiteral("Terms"), QLatin1Char(' ') + QString::number(GLOBAL.ITerms));
}

}  // namespace app
