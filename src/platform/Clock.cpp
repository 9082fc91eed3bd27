#include "platform/Clock.h"

#include <QtGlobal>

namespace platform {

namespace {
// Read on every call: tests set and clear the variable while the program runs.
QDateTime FixedMoment() {
    const QString fixed = qEnvironmentVariable(kFixedNowVariable).trimmed();
    if (fixed.isEmpty()) return QDateTime();
    return QDateTime::fromString(fixed, Qt::ISODate);
}
}  // namespace

QDateTime CurrentDateTime() {
    const QDateTime at = FixedMoment();
    return at.isValid() ? at : QDateTime::currentDateTime();
}

bool ClockIsFixed() { return FixedMoment().isValid(); }

QDate CurrentDate() { return CurrentDateTime().date(); }

QTime CurrentTime() { return CurrentDateTime().time(); }

}  // namespace platform
