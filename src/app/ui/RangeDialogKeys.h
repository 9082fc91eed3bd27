#pragma once
// Key helpers the period and date-range dialogs share.
#include <QChar>
#include <QString>
#include <array>

class QKeyEvent;
class QRadioButton;

namespace app {

// The upper-cased character a key types, or a null character for keys that type none (and Ctrl/Alt chords).
QChar TypedLetter(const QKeyEvent* event);
// The upper-cased access key of a caption (the character after a single "&"), a null character when none.
QChar AccessKey(const QString& caption);
// The visible month option 1..13 whose access key is the letter; 0 when none.
int MonthOfLetter(const std::array<QRadioButton*, 14>& options, QChar letter);
// The last visible month option (12, or 13 with a thirteenth name field).
int LastVisibleMonth(const std::array<QRadioButton*, 14>& options);
// The checked month option 1..13; 0 when none.
int CheckedMonth(const std::array<QRadioButton*, 14>& options);
// Gives the option the focus and selects it ("focusing an option selects it").
void FocusMonth(const std::array<QRadioButton*, 14>& options, int month);

}  // namespace app
