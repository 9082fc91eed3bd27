/*
 * Packs numbers into fixed-length byte strings and unpacks them again. All the formats pass
 * through one pair of helpers that lay out an unsigned 64-bit value low byte first, so the result
 * does not depend on the machine's byte order. Integers and currency go through as two's
 * complement, IEEE values as their raw bit pattern, and MBF values are taken apart into sign,
 * exponent and mantissa.
 */
#include "platform/BinaryNumbers.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/RuntimeErrors.h"

namespace platform {
namespace {

// Only a string that is too short raises; extra bytes are ignored. It must run before any
// indexing.
void needBytes(const QByteArray& bytes, int count) {
    if (bytes.size() < count) platform::RaiseRuntimeError(platform::kErrInvalidCall);
}

QByteArray littleEndian(uint64_t bits, int count) {
    QByteArray out(count, '\0');
    for (int i = 0; i < count; ++i) out[i] = char((bits >> (8 * i)) & 0xFF);
    return out;
}

uint64_t fromLittleEndian(const QByteArray& bytes, int count) {
    needBytes(bytes, count);
    uint64_t bits = 0;
    // The uint8_t step keeps a byte of 0x80 or more from being sign-extended into the higher bits
    // where char is signed.
    for (int i = 0; i < count; ++i) bits |= uint64_t(uint8_t(bytes[i])) << (8 * i);
    return bits;
}

// MBF: value = 0.1mmm (binary, leading 1 hidden) * 2^(exponent - 128); exponent byte 0 means zero. The sign sits
// in the top bit of the byte below the exponent. mantissaBits counts the stored bits (23 single, 55 double).
QByteArray toMbf(double value, int mantissaBits, int count) {
    if (!std::isfinite(value)) platform::RaiseRuntimeError(platform::kErrOverflow);
    // Zero has no leading 1 bit to hide, so it is written directly as all zero bytes.
    if (value == 0.0) return QByteArray(count, '\0');
    int exponent2 = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent2);  // fraction in [0.5, 1)
    // For 1.0 frexp gives 0.5 and 1, so the exponent byte is 129 (0x81); the mantissa is only the
    // hidden bit, and the single is 00 00 00 81. For -1.0 it is 00 00 80 81.
    int exponent = exponent2 + 128;
    uint64_t mantissa = uint64_t(std::ldexp(fraction, mantissaBits + 1));  // exact: the source has fewer bits
    if (mantissa >> (mantissaBits + 1)) {  // cannot happen for finite input, kept for safety
        mantissa >>= 1;
        ++exponent;
    }
    if (exponent <= 0) return QByteArray(count, '\0');  // below the smallest MBF value
    // Magnitudes from 2^127 up do not fit, so even a finite float near its maximum raises
    // overflow.
    if (exponent > 255) platform::RaiseRuntimeError(platform::kErrOverflow);
    mantissa &= (uint64_t(1) << mantissaBits) - 1;  // drop the hidden leading bit
    if (value < 0) mantissa |= uint64_t(1) << mantissaBits;
    QByteArray out = littleEndian(mantissa, count - 1);
    out.append(char(exponent));
    return out;
}

double fromMbf(const QByteArray& bytes, int mantissaBits, int count) {
    needBytes(bytes, count);
    const int exponent = uint8_t(bytes[count - 1]);
    // Exponent 0 means zero whatever the sign and mantissa bits hold.
    if (exponent == 0) return 0.0;
    const uint64_t bits = fromLittleEndian(bytes, count - 1);
    const bool negative = (bits >> mantissaBits) & 1;
    const uint64_t mantissa = (bits & ((uint64_t(1) << mantissaBits) - 1)) | (uint64_t(1) << mantissaBits);
    // Undoes toMbf: 00 00 00 81 gives mantissa 2^23 and a power of 129 - 128 - 24 = -23, hence
    // 1.0. A 56-bit mantissa can be rounded on its way into a double.
    const double magnitude = std::ldexp(double(mantissa), exponent - 128 - (mantissaBits + 1));
    return negative ? -magnitude : magnitude;
}

}  // namespace

// -2 becomes 0xFFFE and is stored as FE FF.
QByteArray MKI(int16_t value) { return littleEndian(uint16_t(value), 2); }
int16_t CVI(const QByteArray& bytes) { return int16_t(uint16_t(fromLittleEndian(bytes, 2))); }
QByteArray MKL(int32_t value) { return littleEndian(uint32_t(value), 4); }
int32_t CVL(const QByteArray& bytes) { return int32_t(uint32_t(fromLittleEndian(bytes, 4))); }

QByteArray MKS(float value) {
    uint32_t bits = 0;
    // Copies the bit pattern, not the numeric value, so infinities and NaNs pass through here,
    // while the MBF forms raise on them.
    std::memcpy(&bits, &value, sizeof bits);
    return littleEndian(bits, 4);
}

float CVS(const QByteArray& bytes) {
    const uint32_t bits = uint32_t(fromLittleEndian(bytes, 4));
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QByteArray MKD(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return littleEndian(bits, 8);
}

double CVD(const QByteArray& bytes) {
    const uint64_t bits = fromLittleEndian(bytes, 8);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QByteArray MKC(double value) {
    const double scaled = std::round(value * 10000.0);
    // The limit is 2^63. The test must precede the cast, since converting an out-of-range double
    // to int64_t is undefined. 1.5 scales to 15000 (0x3A98) and is stored as 98 3A and six zero
    // bytes.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2233720368547758e18)
        platform::RaiseRuntimeError(platform::kErrOverflow);
    return littleEndian(uint64_t(int64_t(scaled)), 8);
}

double CVC(const QByteArray& bytes) { return double(int64_t(fromLittleEndian(bytes, 8))) / 10000.0; }

QByteArray MKSMBF(float value) { return toMbf(value, 23, 4); }
float CVSMBF(const QByteArray& bytes) { return float(fromMbf(bytes, 23, 4)); }
QByteArray MKDMBF(double value) { return toMbf(value, 55, 8); }
double CVDMBF(const QByteArray& bytes) { return fromMbf(bytes, 55, 8); }

}  // namespace platform
