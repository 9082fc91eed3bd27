#pragma once
// The packed-number conversions of the legacy records: numbers to and from their byte strings. Integers are
// little-endian two's complement; MKS/MKD are IEEE; the *MBF forms use the Microsoft Binary Format layouts;
// MKC/CVC carry a currency value (64-bit integer of ten-thousandths). A wrong-length string or a value outside the
// target's range raises run-time error 5 or 6.
#include <QByteArray>
#include <cstdint>

namespace platform {

QByteArray MKI(int16_t value);             // 2 bytes, low byte first
int16_t CVI(const QByteArray& bytes);       // first 2 bytes
QByteArray MKL(int32_t value);             // 4 bytes
int32_t CVL(const QByteArray& bytes);
QByteArray MKS(float value);               // 4 bytes IEEE single
float CVS(const QByteArray& bytes);
QByteArray MKD(double value);              // 8 bytes IEEE double
double CVD(const QByteArray& bytes);
QByteArray MKC(double value);              // 8 bytes currency, rounded to 4 decimals
double CVC(const QByteArray& bytes);
QByteArray MKSMBF(float value);            // 4 bytes MBF single
float CVSMBF(const QByteArray& bytes);
QByteArray MKDMBF(double value);           // 8 bytes MBF double
double CVDMBF(const QByteArray& bytes);

}  // namespace platform
