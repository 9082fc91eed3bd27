#include "platform/Clock.h"

#include <QtGlobal>

namespace platform {

QDateTime CurrentDateTime() {
    // Read on every call: tests set and clear the variable while the program runs.
    const QString fixed = qEnvironmentVariable(kFixedNowVariable).trimmed();
    if (!fixed.isEmpty()) {
        const QDateTime at = QDateTime::fromString(fixed, Qt::ISODate);
        if (at.isValid()) return at;
    }
    return QDateTime::currentDateTime();
}

QDate CurrentDate() { return CurrentDateTime().date(); }

QTime CurrentTime() { return CurrentDateTime().time(); }

}  // namespace platform
