/*
 * Changes the case of key codes by Unicode's one-to-one mappings and decides when Home and End may
 * move the focus.
 */
#include "app/KeyHelpers.h"

#include <QChar>

namespace app {

namespace {
// Zero, negative codes, surrogate halves and codes above 0xFFFF fail here, and both case functions
// return them unchanged.
bool IsCharCode(int code) { return code > 0 && code <= 0xFFFF && !QChar::isSurrogate(char16_t(code)); }
}  // namespace

int KeyAsciiUpper(int code) { return IsCharCode(code) ? int(QChar::toUpper(char32_t(code))) : code; }

int KeyAsciiLower(int code) { return IsCharCode(code) ? int(QChar::toLower(char32_t(code))) : code; }

bool NavKeyAllowed(int shift, bool activeIsTextOrCombo) { return shift == kAltMask || !activeIsTextOrCombo; }

}  // namespace app
