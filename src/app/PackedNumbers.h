#pragma once
// Packed numbers of the legacy records: 32-bit values as a signed high word and an unsigned low word, and
// single-precision values in the MBF layout; plus the legacy keyboard stand-ins and placeholders.
#include <QByteArray>
#include <QString>

namespace app {

// CVI(bytes 1-2) * 65,536 + CVI(bytes 3-4) taken as unsigned.
double UnpackS4(const QByteArray& packed);
// MKI(high word) & MKI(low word as signed 16-bit), the high word being the floor of value / 65,536.
// Raises RuntimeError 6 (overflow) outside the 32-bit range.
QByteArray PackS4(double value);

// The 4-byte MBF single of the value. A value beyond the MBF range raises RuntimeError 6 to the caller (trying
// again could never succeed).
QByteArray PackSingleMBF(float value);
void FlushKeys();
QString ReadKey();
QString ReadKeyAlt();
int PlaceholderZero();
long PlaceholderLimit(long ignored = 0);

}  // namespace app
