#include "db/YearList.h"

#include <cmath>

#include "app/MessageBoxes.h"

namespace db::entity {

QStringList YearListElements(const QString& yearList) {
    QStringList elements;
    QStringList years;
    for (const QString& part : yearList.split(QLatin1Char('|'))) {
        const QString element = part.trimmed();
        if (element.isEmpty()) continue;
        const QString year = element.left(4);
        if (years.contains(year)) continue;
        years << year;
        elements << element;
    }
    return elements;
}

std::optional<int16_t> YearOfElement(double value, const QString& element) {
    const double year = std::nearbyint(value);
    if (std::isfinite(year) && year >= -32768 && year <= 32767) return static_cast<int16_t>(year);
    app::PlainBox(QStringLiteral("Year invalid in the year list:") + QLatin1Char(' ') + element);
    return std::nullopt;
}

}  // namespace db::entity
