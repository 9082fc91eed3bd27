#pragma once
// Keys typed ahead are taken in order. Access keys take effect the moment they are pressed. A button's access key (Alt+letter, or the letter alone in a
// dialog) would otherwise press the button and let it go a tenth of a second later, and only then check the option,
// tick the box or run the command: keys typed ahead in that moment (Enter after Alt+U on a month) were taken before
// the click and the choice was lost. Installed once for the whole program (every window and dialog); a key shared by
// two controls still only moves the focus between them. Alt with a letter that no access key takes types nothing
// into the box with the focus: Alt+letters press what they name or nothing.
class QEvent;
class QLineEdit;

namespace app {

void TakeAccessKeysAtOnce();

// A box's whole text selected as the focus enters it (focusIn: its FocusIn event), so that what is typed replaces it.
// From the keyboard at once: keys typed ahead of a later selection would be selected with it and replaced by the next
// key. From a click also once the click has placed the cursor.
void SelectAllOnEntry(QLineEdit* field, const QEvent* focusIn);

}  // namespace app
