/*
 * Checks the Base64 encoder and decoder against known texts and against Qt's own encoding.
 * Encoding is strict and padded, while decoding skips foreign characters and drops an incomplete
 * last group. Text passes through the ANSI code page on its way to bytes, and the look-up tables
 * and shift helpers are also tested alone.
 */
#include <gtest/gtest.h>

#include "app/Base64.h"

using namespace app;

namespace {
#define Q(s) QString::fromUtf8(s)
}

TEST(Base64, EncodesWithPadding) {
    EXPECT_EQ(Base64EncodeBytes(QByteArray("Man")), Q("TWFu"));
    EXPECT_EQ(Base64EncodeBytes(QByteArray("Ma")), Q("TWE="));
    EXPECT_EQ(Base64EncodeBytes(QByteArray("M")), Q("TQ=="));
    EXPECT_EQ(Base64EncodeBytes(QByteArray()), QString());
}

TEST(Base64, RoundTripMatchesTheStandard) {
    QByteArray all;
    for (int i = 0; i < 256; ++i) all.append(static_cast<char>(i));
    // Lengths 0 to 8 one by one, then 45, 82 and so on, which covers every remainder by 3 and thus
    // each kind of padding.
    for (int len = 0; len <= all.size(); len += (len < 8 ? 1 : 37)) {
        const QByteArray bytes = all.left(len);
        const QString text = Base64EncodeBytes(bytes);
        EXPECT_EQ(text, QString::fromLatin1(bytes.toBase64())) << len;
        // Leaves out only the empty text, as any other encoding has at least four characters.
        if (text.size() > 3) {
            EXPECT_EQ(Base64DecodeBytes(text), bytes) << len;
        }
    }
}

TEST(Base64, DecodingIsLenient) {
    // Only full groups of four count: "TWFuTQ" gives "Man" and its last two characters are lost.
    const std::pair<const char*, const char*> cases[] = {
        {"TWFu", "Man"},        {"TWE=", "Ma"},        {"TQ==", "M"},
        {"TQ=", ""},            {"TWF", ""},           {"", ""},           // three characters or fewer
        {"TW\r\nFu", "Man"},    {"T W F u", "Man"},    {"TW*Fu!", "Man"},  // bad characters skipped
        {"TWFuTQ", "Man"},      {"c2VjcmV0", "secret"}, {"TWFu\r\nTWFu\r\n", "ManMan"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Base64Decode(Q(in)), Q(out)) << in;
}

TEST(Base64, TextUsesTheAnsiCodePage) {
    const QString text = QString::fromUtf8("\u20ac caf\u00e9");  // euro sign is byte 0x80
    const QByteArray bytes = TextToAnsiBytes(text);
    EXPECT_EQ(bytes, QByteArray("\x80 caf\xe9"));
    EXPECT_EQ(Base64Decode(Base64EncodeBytes(bytes)), text);
    EXPECT_EQ(AnsiBytesToText(bytes), text);
}

TEST(Base64, TablesAndShifts) {
    BuildBase64EncodeTable();
    BuildBase64DecodeTable();
    EXPECT_EQ(Base64EncodeTable[0], 'A');
    EXPECT_EQ(Base64EncodeTable[63], '/');
    EXPECT_EQ(Base64DecodeTable['A'], 0);
    EXPECT_EQ(Base64DecodeTable['/'], 63);
    // Padding has a value of its own just above the digits 0 to 63, apart from -1 for characters
    // to skip.
    EXPECT_EQ(Base64DecodeTable['='], 64);
    EXPECT_EQ(Base64DecodeTable['\n'], -1);
    // Three input bytes and a spare one; the four output letters replace them in place.
    std::array<uint8_t, 4> buf{'M', 'a', 'n', 0};
    EncodeTriple(buf);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(buf.data()), 4), QByteArray("TWFu"));
    EXPECT_EQ(ShiftRight2(0xFF), 63);
    EXPECT_EQ(ShiftRight4(0xFF), 15);
    EXPECT_EQ(ShiftRight6(0xFF), 3);
    // Left shifts stay within a byte: 0xFF shifted by 2 is 0x3FC, cut to 0xFC.
    EXPECT_EQ(ShiftLeft2(0xFF), 0xFC);
    EXPECT_EQ(ShiftLeft4(0xFF), 0xF0);
    EXPECT_EQ(ShiftLeft6(0xFF), 0xC0);
}
