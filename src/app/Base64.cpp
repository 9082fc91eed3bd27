/*
 * Converts between bytes, Base64 text and code page 1252 text. Encoding and decoding both fill the
 * two shared look-up tables first, then work in groups of three bytes and four characters through
 * the small shift helpers. Base64Decode chains the byte decoder with the code-page conversion, and
 * the decoder uses the same code-page mapping to turn each input character into a table index.
 */
#include "app/Base64.h"

namespace app {

std::array<uint8_t, 64> Base64EncodeTable{};
std::array<int16_t, 256> Base64DecodeTable{};

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Code page 1252 for bytes 0x80..0x9F; the five unassigned bytes keep their own code.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The byte of a character, or -1 when the code page has none.
int ansiByte(QChar c) {
    // These ranges have the same number in Unicode and in the code page; the rest needs a search
    // of the table.
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == u) return 0x80 + i;
    return -1;
}

}  // namespace

void BuildBase64EncodeTable() {
    for (int i = 0; i < 64; ++i) Base64EncodeTable[i] = static_cast<uint8_t>(kAlphabet[i]);
}

void BuildBase64DecodeTable() {
    // -1 marks characters outside the alphabet, which the decoder skips.
    Base64DecodeTable.fill(-1);
    for (int i = 0; i < 64; ++i) Base64DecodeTable[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int16_t>(i);
    // 64 lies just beyond the six-bit values, so padding stays distinct from "A", whose value is
    // 0.
    Base64DecodeTable['='] = 64;
}

uint8_t ShiftRight2(uint8_t b) { return static_cast<uint8_t>((b / 4) & 0x3F); }
uint8_t ShiftRight4(uint8_t b) { return static_cast<uint8_t>((b / 16) & 0x0F); }
uint8_t ShiftRight6(uint8_t b) { return static_cast<uint8_t>((b / 64) & 0x03); }
// The left shifts mask first, so the product fits in a byte and bits belonging to the neighbouring
// group are dropped.
uint8_t ShiftLeft2(uint8_t b) { return static_cast<uint8_t>((b & 0x3F) * 4); }
uint8_t ShiftLeft4(uint8_t b) { return static_cast<uint8_t>((b & 0x0F) * 16); }
uint8_t ShiftLeft6(uint8_t b) { return static_cast<uint8_t>((b & 0x03) * 64); }

void EncodeTriple(std::array<uint8_t, 4>& buffer) {
    // The buffer is input and output at once, so the three bytes are copied before the first is
    // overwritten. Bytes 77, 97, 110 give the values 19, 22, 5, 46 and so "TWFu". The encode table
    // must already be built.
    const uint8_t b0 = buffer[0], b1 = buffer[1], b2 = buffer[2];
    buffer[0] = Base64EncodeTable[ShiftRight2(b0)];
    buffer[1] = Base64EncodeTable[ShiftLeft4(b0 & 0x03) | ShiftRight4(b1)];
    buffer[2] = Base64EncodeTable[ShiftLeft2(b1 & 0x0F) | ShiftRight6(b2)];
    buffer[3] = Base64EncodeTable[b2 & 0x3F];
}

QByteArray Base64DecodeBytes(const QString& text) {
    QByteArray out;
    // Fewer than four characters cannot form a group. Likewise, an incomplete group at the end of
    // a longer text is dropped.
    if (text.size() <= 3) return out;
    BuildBase64EncodeTable();
    BuildBase64DecodeTable();
    int16_t group[4];
    int n = 0;
    for (QChar c : text) {
        const int code = ansiByte(c);
        if (code < 0) continue;
        const int16_t v = Base64DecodeTable[code];
        if (v < 0) continue;
        group[n++] = v;
        if (n < 4) continue;
        // Reset before the padding exits below, so that a group after a padded one starts afresh.
        n = 0;
        // The mask turns the padding value 64 into 0 for the shifts; group keeps the 64 for the
        // tests that follow.
        const auto s0 = static_cast<uint8_t>(group[0] & 0x3F), s1 = static_cast<uint8_t>(group[1] & 0x3F),
                   s2 = static_cast<uint8_t>(group[2] & 0x3F), s3 = static_cast<uint8_t>(group[3] & 0x3F);
        out.append(static_cast<char>(ShiftLeft2(s0) | ShiftRight4(s1)));
        // Two padding marks mean one byte: "TQ==" has 19 and 16, giving 76 + 1 = 77. One mark
        // means two bytes.
        if (group[3] == 64 && group[2] == 64) continue;
        out.append(static_cast<char>(ShiftLeft4(s1) | ShiftRight2(s2)));
        if (group[3] == 64) continue;
        out.append(static_cast<char>(ShiftLeft6(s2) | s3));
    }
    return out;
}

QString Base64Decode(const QString& text) { return AnsiBytesToText(Base64DecodeBytes(text)); }

QString Base64EncodeBytes(const QByteArray& bytes) {
    BuildBase64EncodeTable();
    BuildBase64DecodeTable();
    QString out;
    // Rounds up to whole groups: 4 bytes give 2 groups, thus 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (qsizetype i = 0; i < bytes.size(); i += 3) {
        const qsizetype left = bytes.size() - i;
        // Missing bytes of the last group count as zero, and the characters that would carry
        // nothing but those zeros are written as "=" below.
        std::array<uint8_t, 4> buf{static_cast<uint8_t>(bytes[i]),
                                   static_cast<uint8_t>(left > 1 ? bytes[i + 1] : 0),
                                   static_cast<uint8_t>(left > 2 ? bytes[i + 2] : 0), 0};
        EncodeTriple(buf);
        out += QLatin1Char(static_cast<char>(buf[0]));
        out += QLatin1Char(static_cast<char>(buf[1]));
        out += left > 1 ? QLatin1Char(static_cast<char>(buf[2])) : QLatin1Char('=');
        out += left > 2 ? QLatin1Char(static_cast<char>(buf[3])) : QLatin1Char('=');
    }
    return out;
}

QString AnsiBytesToText(const QByteArray& bytes) {
    QString s;
    s.reserve(bytes.size());
    for (char b : bytes) {
        const auto u = static_cast<uint8_t>(b);
        s += (u >= 0x80 && u < 0xA0) ? QChar(kCp1252High[u - 0x80]) : QChar(u);
    }
    return s;
}

QByteArray TextToAnsiBytes(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const int b = ansiByte(c);
        out.append(static_cast<char>(b < 0 ? '?' : b));
    }
    return out;
}

}  // namespace app
