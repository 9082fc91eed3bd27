#pragma once
// The option box (pick one of up to 21 captions) and the layout steps it shares with the list window, all on the
// 80 x 25 character-cell screen: 120 twips a column, 240 twips a row.
#include <QString>
#include <cstdint>
#include <vector>

namespace app {
// Rows of a box of `rows` lines: top and bottom are placed (0 centres) and kept on the screen; height out.
void BoxRows(int16_t& rows, int16_t& minimumRows, int16_t& extraRows, int16_t& top, int16_t& bottom,
             int16_t& height);

inline constexpr int kMaxOptions = 21;

// The width clamped to 30..76 cells and the left column (0 centres) kept on the screen; right out.
void OptionBoxColumns(int16_t& width, int16_t& left, int16_t& right);
// A caption with "&" before the character at keyPosition (from 1); below 1 or past the end: unchanged.
QString CaptionWithKey(const QString& caption, int keyPosition);

// Shows the option box: captions[0] is its caption, captions[1..count] the options; keyPositions[i] the access key
// of option i. Returns the chosen option 1..count, 0 when cancelled, or when more than 21 options were asked for
// (after the box "Max Opt Buttons Exceeded"). selected below 1 becomes 1; width, top and left come back as laid
// out (cells).
int16_t ShowOptionBox(const std::vector<QString>& captions, const std::vector<int16_t>& keyPositions, int count,
                      int& selected, int& width, int& top, int& left, bool enabled);

// A key typed into a masked field whose true text lives in tag while the field shows stars. keyCode 8 drops the
// last character, 46 the one just after the caret; codes below 33 do nothing; any other keeps the tag left of the
// caret, appends the key's character upper-cased and becomes "*".
void MaskedKey(int& keyCode, QString& tag, int caret);

float TwipsToInches(int32_t twips);
float TwipsToPoints(int32_t twips);
int32_t InchesToTwips(float inches);  // to the nearest, halves to even
}  // namespace app
