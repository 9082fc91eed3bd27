#pragma once
// Small window, control and keyboard helpers shared by the program's windows.
#include <QList>
#include <QString>
#include <cstdint>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QWidget;

namespace app {

// Fixes the height of the combo box's drop-down list from a window height in pixels (edit part included).
// Nothing for a combo box inside a group box, as before.
void SetComboDropHeight(QComboBox* combo, int heightPixels);
// Centres the window on its screen; a window as high as the screen (less 240 twips) goes to the top.
void CenterForm(QWidget* form);
// Flag -1 (True): the window stays on top of the others; another non-zero flag: it comes to the top of the normal
// windows; 0: it no longer stays on top. Its position and size stay.
void SetWindowTopmost(QWidget* window, int flag);
void SetTextMaxLength(QLineEdit* textBox, int length);
// The typed number of the text box, read as ParseTypedNumber reads it.
double TextBoxNumber(const QLineEdit* textBox);
// Some text selected: the selection goes and the caret moves to the end; else all the text is selected.
void ToggleTextSelection(QLineEdit* textBox);
void ToggleComboSelection(QComboBox* combo);
void SetAllVisible(const QList<QWidget*>& controls, bool visible);
// A button of a short caption ("|<", "&50%") as wide as its caption in bold (the focus cue's weight) with the
// style's margins, rather than the style's least button width: a row of such buttons fits a small screen.
void NarrowButtonToCaption(QAbstractButton* button);
// The property such a button carries.
inline constexpr const char* kFitsBoldCaption = "FitsBoldCaption";
// True when the window's caption equals the active window's caption.
bool IsActiveForm(const QWidget* form);
// Focuses the first enabled control from first to last whose access key ("&" letter of its text; "&&" is a plain
// ampersand) is the key code's letter. True and its index, or False and 0.
bool FocusByAccessKey(const QList<QWidget*>& controls, int first, int last, int keyCode, int& index);

// Sends a keystroke string to the focused control: "^" Ctrl, "+" Shift, "%" Alt for the key that follows, keys in
// braces ("^{v}", "+{F4}", "%{DOWN}") or plain characters.
void SendKeys(const QString& keys);
void SendPasteKeys();
void SendCopyKeys();
void SendCutKeys();
void SendUndoKeys();
// Opens or closes the list of the focused combo box.
void ToggleComboDropDown();
void SendAltDownKeys();
void CloseDropDownWin9x();
// Alt+L (key code 76, shift 4): the list opens or closes and both arguments become 0.
void AltLDropDown(int& keyCode, int& shift);
void AltLDropDownAlt(int& keyCode, int& shift);

}  // namespace app
