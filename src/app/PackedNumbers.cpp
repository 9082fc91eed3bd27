/*
 * Converts numbers to and from the byte fields of records; PackS4 and UnpackS4 undo each other for
 * whole numbers in range.
 */
#include "app/PackedNumbers.h"

#include <cmath>

#include "platform/RuntimeErrors.h"
#include "platform/BinaryNumbers.h"

namespace app {

double UnpackS4(const QByteArray& packed) {
    if (packed.size() < 4) platform::RaiseRuntimeError(platform::kErrInvalidCall);
    const double high = platform::CVI(packed.left(2));
    double low = platform::CVI(packed.mid(2, 2));
    // The low word was stored signed: words 1 and -1 give 65,536 + 65,535 = 131,071.
    if (low < 0) low += 65536.0;
    return high * 65536.0 + low;
}

QByteArray PackS4(double value) {
    // Rounded first, so a fraction just below a multiple of 65,536 carries into the high word.
    const double whole = std::floor(value + 0.5);
    const double high = std::floor(whole / 65536.0);
    double low = whole - high * 65536.0;
    if (low > 32767.0) low -= 65536.0;
    // The negated tests also catch NaN, which fails both comparisons.
    if (!(high >= -32768.0 && high <= 32767.0) || !(low >= -32768.0 && low <= 32767.0))
        platform::RaiseRuntimeError(platform::kErrOverflow);
    return platform::MKI(int16_t(high)) + platform::MKI(int16_t(low));
}

QByteArray PackSingleMBF(float value) { return platform::MKSMBF(value); }
void FlushKeys() {}
// Empty text means no key, on which AbandonChain keeps the chain.
QString ReadKey() { return QString(); }
QString ReadKeyAlt() { return QString(); }
int PlaceholderZero() { return 0; }
long PlaceholderLimit(long) { return 9999999; }

}  // namespace app
