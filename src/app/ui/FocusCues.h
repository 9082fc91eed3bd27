#pragma once
// The focus cue (the control with the focus shows a bold caption), the hover cue on buttons, and the small control
// helpers the windows share: enabling and disabling, focus, selection, list and combo helpers, numeric keys.
#include <QList>
#include <QtCore/qnamespace.h>
#include <QString>
#include <QStringList>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;
class QWidget;

namespace app {

// Caption bold on focus, plain on leaving, when GLOBAL.FocusCueOn. One pair serves buttons, option buttons, check
// boxes, labels and frames: they differ only in the control kind.
void GotFocusCmd(QWidget* control);
void LostFocusCmd(QWidget* control);
inline void GotFocusOpt(QWidget* c) { GotFocusCmd(c); }
inline void GotFocusChk(QWidget* c) { GotFocusCmd(c); }
inline void GotFocusLbl(QWidget* c) { GotFocusCmd(c); }
inline void GotFocusFra(QWidget* c) { GotFocusCmd(c); }
inline void LostFocusOpt(QWidget* c) { LostFocusCmd(c); }
inline void LostFocusChk(QWidget* c) { LostFocusCmd(c); }
inline void LostFocusLbl(QWidget* c) { LostFocusCmd(c); }
inline void LostFocusFra(QWidget* c) { LostFocusCmd(c); }
// The button's caption becomes bold whatever FocusCueOn is (the hover cue).
void MouseMoveCmd(QWidget* button);
// Every push button among the controls (and their children) becomes non-bold.
void UnboldAllButtons(const QList<QWidget*>& controls);
inline void UnboldButtons(const QList<QWidget*>& controls) { UnboldAllButtons(controls); }
// The buttons and check boxes keep the width of their bold caption (a cue's) while plain too, so that a cue moving
// between them never moves them. (A window with InstallFocusCues has it already.)
void KeepBoldCaptionWidths(const QList<QWidget*>& controls);
// With the focus cue off: the window and its buttons, check boxes, option buttons, frames, labels and combo boxes
// become non-bold. With it on: nothing.
void cmd_FontBold(QWidget* window);

// Input controls: enabled on the window background, disabled on the button face.
void EnableTxt(QWidget* control);
void DisableTxt(QWidget* control);
inline void EnableLst(QWidget* c) { EnableTxt(c); }
inline void EnableCbo(QWidget* c) { EnableTxt(c); }
inline void DisableLst(QWidget* c) { DisableTxt(c); }
inline void DisableCbo(QWidget* c) { DisableTxt(c); }
void EnableCmd(QWidget* button);   // not bold (with the cue), then enabled
void DisableCmd(QWidget* button);  // disabled, then bold (with the cue)
// Gives the control the focus only when it is enabled.
void SetFocusTxt(QWidget* control);
inline void SetFocusOpt(QWidget* c) { SetFocusTxt(c); }
inline void SetFocusCmd(QWidget* c) { SetFocusTxt(c); }
inline void SetFocusChk(QWidget* c) { SetFocusTxt(c); }
inline void SetFocusCbo(QWidget* c) { SetFocusTxt(c); }
void SelectAllTxt(QLineEdit* text);
void SelectAllCbo(QComboBox* combo);
bool IsCheckedChk(const QCheckBox* check);
bool IsActiveControl(const QWidget* window, const QWidget* control);
bool IsBitSet(long word, int bit);

// Watches the window's buttons, check boxes, option buttons, labels and frames and applies the focus and hover
// cues to them (focus in/out, mouse over).
void InstallFocusCues(QWidget* window);
// The cues that belong to another control than the focused one: a label shows the cue while its buddy has the focus,
// a frame while one of the controls inside it has the focus.
void InstallLabelAndFrameCues(QWidget* window);

// Moves the button so that its right edge lies 120 twips left of x (twips), at top (twips).
void MoveCmdLeftOf(QWidget* button, int x, int top);
// Selects the first item starting with the text (any case); none, or an empty text, selects nothing.
void FindLstPrefix(const QString& text, QListWidget* list);
void CopyCboList(const QComboBox* source, QComboBox* target);
void AddCboItemOnce(QComboBox* combo, const QString& text);
void LoadComboHistory(QComboBox* combo, const QStringList& history);
// history[0] := text, then the combo's other items in order while the index stays within the history.
void SaveComboHistory(const QComboBox* combo, const QString& text, QStringList& history);
void JoinComboItems(const QComboBox* combo, QString& text, const QString& separator);
int ComboIndexOfText(const QComboBox* combo);
void FillPercentDecimals(QComboBox* combo, int limit);
// Key filter of a numeric combo (the key code as a character code; 0 swallows the key).
void NumericComboKeyPress(int& key, QComboBox* combo, int maxLength);
void DigitKeyFilter(int& key);
int VsbValuefromTxt(const QLineEdit* text, double factor);
void SetVsbfromTxt(QScrollBar* bar, QLineEdit* text, double factor);
// Ctrl+Alt+P (key 80, shift 6) prints the active window.
void KeyDownPrintForm(int keyCode, int shift);
// The same for a window's own key handler: prints that window; True when the key was Ctrl+Alt+P.
bool KeyDownPrintForm(const QKeyEvent* event, QWidget* window);
// The shift state of a key: 1 Shift, 2 Ctrl, 4 Alt, added together.
int ShiftState(Qt::KeyboardModifiers modifiers);
// Prints the window's image on the default printer (platform::PrintJob); a failure asks Abort, Retry, Ignore.
void PrintFormImage(QWidget* window);

}  // namespace app
