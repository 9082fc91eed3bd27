#pragma once
// The download window's texts: the transfer rate (steps of 1,000), the time left in words, and the bytes line.
#include <QString>

namespace update {

// "1.5 KB/sec", "999 Bytes/sec", "2.5 M/sec", "1.2 G/sec".
QString FormatTransferRate(double bytesPerSecond);
// " 1 hr, 2 mins, 5 secs"; 0 seconds give "".
QString FormatDuration(double seconds);
// Percent done, rounded half to even, at most 100 (0 when the size is not known).
int TransferPercent(qint64 bytes, qint64 size);
// "1,500 of 3,000  bytes (50%)"
QString TransferBytesText(qint64 bytes, qint64 size);
// "Estimated completion: <time left> (<rate>)"; elapsed seconds of 0 or less show no time and no rate.
QString TransferRateText(qint64 bytes, qint64 size, double elapsedSeconds);
// folder + separator (unless it ends with one) + file name.
QString LocalDownloadPath(const QString& folder, const QString& fileName);

}  // namespace update
