#include "db/YearList.h"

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

}  // namespace db::entity
