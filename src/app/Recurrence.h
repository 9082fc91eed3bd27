#pragma once
// HowOften: the recurrence frequencies of a payee's automatic entries (code 0..7 and count), the checks of a window
// that edits them, and the key-press filters of whole-number and decimal entry boxes.
//
// Controls are QObjects with the properties the widgets have: a count or entry box "text" (and "selectedText" plus
// the selectAll() and setFocus() slots of a QLineEdit), an option button "checked". Logic needs no widgets.
#include <QString>
#include <array>

class QObject;

namespace app {

// Frequency codes.
enum : int { kIrregular = 0, kDays = 1, kWeeks = 2, kFirstFifteenth = 3, kFifteenthEom = 4, kMonths = 5,
             kEndOfMonths = 6, kYears = 7 };

// The window's option buttons optHowOften(0..7) and count boxes txtHowOften(0..7); null entries are passed over.
struct HowOftenControls {
    std::array<QObject*, 8> optHowOften{};
    std::array<QObject*, 8> txtHowOften{};
};

QString HowOftenText(int code);  // the 11-character slot: " EOM       "
int HowOftenCode(const QString& text);  // the slot where the text is first found ("EOM" is 4)
bool HowOftenTakesCount(int code);
// The code of the first set option and the rounded value of its count box (1 for a code without a count).
void ReadHowOften(const HowOftenControls& window, int& code, int& count);
// The count box of the code holds a valid count; when not, the box gets the focus.
bool CheckHowOftenBox(int code, const HowOftenControls& window);
// Counts 1..255 (years 1..127); a code without a count gets 1. A bad count shows a warning and gives False.
bool CheckHowOftenCount(int code, int& count);
// The next due date suits codes 3 (1st or 15th), 4 (15th or end of month) and 6 (end of month).
bool CheckNextDueDate(const QString& shortDate, int code);
int DaysInMonth(int month, int year);

// Key-press filters (key becomes 0 when the key is dropped).
// Whole numbers: "+" "." "=" ">" add 1, "," "-" "<" "_" subtract 1; digits up to the maximum length.
void NumericBoxKeyFilter(int& key, QObject* box, int maxLength);
// Decimals: "+" "=" add the step, "-" "_" subtract it; "." passes.
void DecimalBoxKeyFilter(int& key, QObject* box, int maxLength, float step);
// Digits pass; other keys are dropped with a beep.
void DigitKeyOnly(int& key);
// Alt+Up / Alt+Down (shift exactly Alt): keyCode becomes 0 and the result is the key "+" / "-" to pass to the
// box's key-press filter, which steps the value; 0 for any other key.
int NumericBoxKeyDown(int& keyCode, int shift);

}  // namespace app
