/*
 * Pins down the byte layouts of packed integers and Microsoft Binary Format floating-point values.
 * Expected bytes are written out by hand, and separate round trips show that packing and unpacking
 * agree. Values that do not fit must raise a RuntimeError instead of wrapping.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "app/PackedNumbers.h"
#include "platform/ErrorBox.h"
#include "platform/BinaryNumbers.h"

using namespace app;

namespace {
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) out.append(char(v));
    return out;
}
}  // namespace

TEST(PackedNumbers, MkiIsLowByteFirstTwosComplement) {
    EXPECT_EQ(platform::MKI(0), bytes({0, 0}));
    EXPECT_EQ(platform::MKI(-1), bytes({0xFF, 0xFF}));
    EXPECT_EQ(platform::MKI(258), bytes({0x02, 0x01}));
    EXPECT_EQ(platform::CVI(bytes({0x00, 0x80})), -32768);
}

TEST(PackedNumbers, PackS4Layout) {
    // The high word comes first, though each word is stored low byte first. 65535 has high word 0
    // and low word 0xFFFF, which is -1 as a signed 16-bit number.
    EXPECT_EQ(PackS4(65535), platform::MKI(0) + platform::MKI(-1));
    EXPECT_EQ(PackS4(-2147483648.0), platform::MKI(-32768) + platform::MKI(0));
    EXPECT_EQ(PackS4(2147483647.0), platform::MKI(32767) + platform::MKI(-1));
    // 65535.7 becomes 65536, which is 1 x 65536 + 0.
    EXPECT_EQ(PackS4(65535.7), platform::MKI(1) + platform::MKI(0));  // rounds before splitting
}

TEST(PackedNumbers, PackS4RoundTrip) {
    // The values sit around word borders, where a signed low word could upset the high one:
    // 2147418112 is 32767 x 65536 with a low word of 0.
    const double values[] = {0, 1, -1, 32767, 32768, 65535, 65536, -65536, -65537, 123456789, -123456789,
                             2147483647.0, -2147483648.0, 2147418112.0, -2147418113.0};
    for (double v : values) EXPECT_EQ(UnpackS4(PackS4(v)), v) << v;
}

TEST(PackedNumbers, PackS4OutsideTheRangeOverflows) {
    try {
        PackS4(2147483648.0);
        FAIL() << "no overflow";
    } catch (const platform::RuntimeError& error) {
        EXPECT_EQ(error.number(), 6);
    }
    EXPECT_THROW(PackS4(-2147483649.0), platform::RuntimeError);
}

TEST(PackedNumbers, MbfSingleBytes) {
    struct Case {
        float value;
        QByteArray expected;
    };
    // The last byte is the exponent plus 128 for a mantissa from 0.5 up to 1: 1.0 is 0.5 x 2,
    // hence 0x81. The sign is the top bit of the byte before it.
    const Case cases[] = {
        {0.0f, bytes({0x00, 0x00, 0x00, 0x00})},
        {1.0f, bytes({0x00, 0x00, 0x00, 0x81})},
        {-1.0f, bytes({0x00, 0x00, 0x80, 0x81})},
        {0.5f, bytes({0x00, 0x00, 0x00, 0x80})},
        {123.456f, bytes({0x79, 0xE9, 0x76, 0x87})},
        {10.0f, bytes({0x00, 0x00, 0x20, 0x84})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::PackSingleMBF(c.value).toHex(), c.expected.toHex()) << c.value;
        EXPECT_EQ(platform::CVSMBF(c.expected), c.value) << c.value;
    }
}

TEST(PackedNumbers, MbfDoubleAndOverflow) {
    for (double v : {0.0, 1.0, -1.0, 0.1, 123456.789, -1e30})
        EXPECT_EQ(platform::CVDMBF(platform::MKDMBF(v)), v) << v;
    EXPECT_EQ(platform::MKDMBF(1.0).toHex(), bytes({0, 0, 0, 0, 0, 0, 0, 0x81}).toHex());
    // 3.0e38 still fits an IEEE single, but this format ends near 1.7e38.
    EXPECT_THROW(platform::MKSMBF(3.0e38f), platform::RuntimeError);  // beyond the MBF exponent
}
