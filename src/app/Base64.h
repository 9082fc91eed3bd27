#pragma once
// Base64 of RFC 4648 ("=" padding). Decoding is lenient: characters outside the alphabet (line breaks, blanks,
// anything else) are skipped and an incomplete final group is ignored; a text of three characters or fewer decodes
// to nothing. Text and bytes convert one to one through the Windows ANSI code page (1252), as the suite's other
// programs wrote them. Start-up decodes the command-line password with Base64Decode.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace app {

// Module tables, rebuilt by every encoding or decoding call: the 64 alphabet codes, and for each of the 256
// character codes its value 0..63, 64 for "=", -1 for anything else.
extern std::array<uint8_t, 64> Base64EncodeTable;
extern std::array<int16_t, 256> Base64DecodeTable;

void BuildBase64EncodeTable();
void BuildBase64DecodeTable();

QString Base64Decode(const QString& text);
QByteArray Base64DecodeBytes(const QString& text);
QString Base64EncodeBytes(const QByteArray& bytes);

// Replaces the 3 data bytes in buffer[0..2] by the 4 character codes that encode them (needs the encode table).
void EncodeTriple(std::array<uint8_t, 4>& buffer);

uint8_t ShiftRight2(uint8_t b);  // b / 4, 6 bits
uint8_t ShiftRight4(uint8_t b);  // b / 16, 4 bits
uint8_t ShiftRight6(uint8_t b);  // b / 64, 2 bits
uint8_t ShiftLeft2(uint8_t b);   // low 6 bits x 4
uint8_t ShiftLeft4(uint8_t b);   // low 4 bits x 16
uint8_t ShiftLeft6(uint8_t b);   // low 2 bits x 64

// The code page conversions used above.
QString AnsiBytesToText(const QByteArray& bytes);
QByteArray TextToAnsiBytes(const QString& text);

}  // namespace app
