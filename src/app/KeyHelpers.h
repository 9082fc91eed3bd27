#pragma once
// Keyboard helpers of the dialogs: case of typed characters, and when Home/End may move the focus.

namespace app {

// The character code of a key press in upper / lower case (codes whose case form is not a single character
// stay as they are).
int KeyAsciiUpper(int code);
int KeyAsciiLower(int code);

// Shift state bits of a key event.
inline constexpr int kShiftMask = 1, kCtrlMask = 2, kAltMask = 4;

// True when Home/End may move the focus to the first/last control: the shift state is exactly Alt, or the
// active control is neither a text box nor a combo box (where Home and End keep their editing meaning).
bool NavKeyAllowed(int shift, bool activeIsTextOrCombo);

}  // namespace app
