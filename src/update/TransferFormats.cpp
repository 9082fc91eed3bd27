/*
 * Turns byte counts and seconds into display texts and keeps no state between calls.
 * TransferRateText works out the rate and the time left, then leaves the wording to
 * FormatTransferRate and FormatDuration; TransferBytesText takes its percentage from
 * TransferPercent.
 */
#include "update/TransferFormats.h"

#include <algorithm>
#include <cmath>

#include "platform/NumberFormat.h"

namespace update {
namespace {

qint64 RoundHalfEven(double v) { return qint64(std::nearbyint(v)); }

QString Number(double v, const char* pattern) { return platform::Format(v, QLatin1String(pattern)); }

QString Unit(qint64 n, const char* unit) {
    // The leading blank belongs to the unit, so FormatDuration can join units with a bare comma.
    return QLatin1Char(' ') + QString::number(n) + QLatin1Char(' ') + QLatin1String(unit) +
           (n > 1 ? QStringLiteral("s") : QString());
}

}  // namespace

QString FormatTransferRate(double r) {
    // The limits are exclusive: exactly 1,000 still reads "1,000 Bytes/sec".
    if (r > 1e9) return Number(r / 1e9, "#,##0.0#") + QStringLiteral(" G/sec");
    if (r > 1e6) return Number(r / 1e6, "#,##0.0#") + QStringLiteral(" M/sec");
    if (r > 1e3) return Number(r / 1e3, "#,##0.0#") + QStringLiteral(" KB/sec");
    return Number(r, "#,##0") + QStringLiteral(" Bytes/sec");
}

QString FormatDuration(double seconds) {
    const qint64 s = RoundHalfEven(seconds);
    const qint64 hours = s / 3600, minutes = (s % 3600) / 60, secs = s % 60;
    QString text;
    if (hours >= 1) text = Unit(hours, "hr");
    if (minutes > 0) text += (text.isEmpty() ? QString() : QStringLiteral(",")) + Unit(minutes, "min");
    if (secs > 0) text += (text.isEmpty() ? QString() : QStringLiteral(",")) + Unit(secs, "sec");
    return text;
}

int TransferPercent(qint64 bytes, qint64 size) {
    if (size <= 0) return 0;
    const qint64 p = RoundHalfEven(double(bytes) / double(size) * 100.0);
    return int(std::clamp<qint64>(p, 0, 100));
}

QString TransferBytesText(qint64 bytes, qint64 size) {
    return Number(double(bytes), "#,###") + QStringLiteral(" of ") + Number(double(size), "#,###") +
           QStringLiteral("  bytes (") + QString::number(TransferPercent(bytes, size)) + QStringLiteral("%)");
}

QString TransferRateText(qint64 bytes, qint64 size, double elapsedSeconds) {
    QString text = QStringLiteral("Estimated completion: ");
    // Returning here keeps both divisions below away from a zero divisor.
    if (elapsedSeconds <= 0 || bytes <= 0) return text;
    const double rate = double(bytes) / elapsedSeconds;
    // 15,000 of 60,000 bytes in 10 seconds make a rate of 1,500, so 45,000 / 1,500 = 30 seconds
    // are left.
    return text + FormatDuration(double(size - bytes) / rate) + QStringLiteral(" (") + FormatTransferRate(rate) +
           QLatin1Char(')');
}

QString LocalDownloadPath(const QString& folder, const QString& fileName) {
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) return folder + fileName;
    return folder + QLatin1Char('/') + fileName;
}

}  // namespace update
