/*
 * Turns recurrence codes into texts and back, reads and checks the frequency controls of a window,
 * and filters keys for its number boxes. The reading and checking routines share
 * HowOftenTakesCount, which decides whether a count box matters at all. CheckHowOftenBox converts
 * the box text and leaves the range test and warning to CheckHowOftenCount. For stepping,
 * NumericBoxKeyDown turns Alt with an arrow into a plus or minus key, which the caller passes to a
 * key filter. The filters change the box themselves and set the key to 0 when it must not reach
 * the box.
 */
#include "app/Recurrence.h"

#include <QObject>
#include <QVariant>
#include <cmath>

#include "app/DateTexts.h"
#include "app/MessageBoxes.h"
#include "app/NumberHelpers.h"
#include "platform/ErrorBox.h"
#include "platform/NumberFormat.h"
#include "platform/UiService.h"

namespace app {
namespace {
// Eight slots of 11 characters, one per code in order, each with a leading blank. Both lookups
// compute with this width, so a changed text must be padded to keep it: code 4 starts at 44.
const QString kTable =
    QStringLiteral(" irreg      day(s)     week(s)    1st/15th   15th/EOM   month(s)   EOM        year(s)     ");
const QString kCrLf = QStringLiteral("\r\n");

QString boxText(QObject* box) { return box != nullptr ? box->property("text").toString() : QString(); }

// An empty box counts as fully selected, since both texts are empty; a box without the property
// never does.
bool allSelected(QObject* box) {
    if (box == nullptr) return false;
    const QVariant selected = box->property("selectedText");
    return selected.isValid() && selected.toString() == boxText(box);
}

// Writes a stepped value into the box and selects all of it.
void putStepped(QObject* box, const QString& text) {
    if (box == nullptr) return;
    box->setProperty("text", text);
    QMetaObject::invokeMethod(box, "selectAll");
}

bool isDigit(int key) { return key >= '0' && key <= '9'; }

// A digit is refused once the box is full, unless typing replaces all of its text.
void digitKey(int& key, QObject* box, int maxLength) {
    // With a maximum of 3 and "255" in the box, another digit is refused with a beep; when "255"
    // is all selected the digit passes, because it replaces the text.
    if (boxText(box).size() >= maxLength && !allSelected(box)) {
        key = 0;
        platform::ui().beep();
    }
}
}  // namespace

QString HowOftenText(int code) {
    if (code < 0) return QString();
    return kTable.mid(11 * code, 11);
}

int HowOftenCode(const QString& text) {
    // The slot in which the text is first found (0 when it is nowhere): a text found inside a slot belongs to that
    // slot, so "EOM" is code 4, where it first occurs.
    const int at = static_cast<int>(kTable.indexOf(text));
    // "EOM" is found at 50, and 50 / 11 gives 4. The whole slot text with its leading blank is
    // found at 66 and gives 6, so texts from HowOftenText come back as their own code. The search
    // is case-sensitive.
    return at < 0 ? 0 : at / 11;
}

bool HowOftenTakesCount(int code) {
    return code == kDays || code == kWeeks || code == kMonths || code == kEndOfMonths || code == kYears;
}

void ReadHowOften(const HowOftenControls& window, int& code, int& count) {
    code = 0;
    // The first checked button wins; with none checked the code stays 0, irregular.
    for (int i = 0; i < 8; ++i) {
        QObject* option = window.optHowOften[i];
        if (option != nullptr && option->property("checked").toBool()) {
            code = i;
            break;
        }
    }
    if (!HowOftenTakesCount(code)) {
        count = 1;
        return;
    }
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. No range is enforced here;
    // that is left to the check routines.
    count = static_cast<int>(platform::RoundHalfEven(app::ParseTypedNumber(boxText(window.txtHowOften[code]))));
}

bool CheckHowOftenBox(int code, const HowOftenControls& window) {
    if (!HowOftenTakesCount(code)) return true;
    QObject* box = (code >= 0 && code < 8) ? window.txtHowOften[code] : nullptr;
    // The rounded count is what gets tested, so 255.5 becomes 256 and is refused. It stays local:
    // the caller gets only the verdict and the box text is not altered.
    int count = static_cast<int>(platform::RoundHalfEven(platform::Val(boxText(box))));
    if (CheckHowOftenCount(code, count)) return true;
    if (box != nullptr) QMetaObject::invokeMethod(box, "setFocus");
    return false;
}

bool CheckHowOftenCount(int code, int& count) {
    if (!HowOftenTakesCount(code)) {
        count = 1;
        return true;
    }
    const QString head = QStringLiteral("How Often:") + kCrLf + QStringLiteral("     ") +
                         platform::SignedNumberText(count) + kCrLf + QStringLiteral("must be between 1 and");
    // Years are tested first for their tighter limit: 200 is refused here for years but passes for
    // days. A refused count is left unchanged.
    if (code == kYears && (count < 1 || count > 127)) {
        app::WarnBox(head + QStringLiteral(" 127") + QStringLiteral(" years!"));
        return false;
    }
    if (count < 1 || count > 255) {
        app::WarnBox(head + QStringLiteral(" 255") + QStringLiteral("!"));
        return false;
    }
    return true;
}

bool CheckNextDueDate(const QString& shortDate, int code) {
    int16_t day = 0, month = 0, year = 0, word = 0;
    app::ParseDateText(shortDate, day, month, year, word);
    // The length depends on the date's own month, so for an end-of-month code 30 April is accepted
    // and 30 May is refused.
    const int length = DaysInMonth(month, year);
    const QString head = QStringLiteral("Next Due Date:") + kCrLf + QStringLiteral("     ") + shortDate + kCrLf;
    const QString lengthText = platform::SignedNumberText(length) + QStringLiteral(")!");
    switch (code) {
    case kFirstFifteenth:
        if (day == 1 || day == 15) return true;
        app::WarnBox(head + QStringLiteral("is not 1st or 15th!"));
        return false;
    case kFifteenthEom:
        if (day == 15 || day == length) return true;
        app::WarnBox(head + QStringLiteral("is not 15th or end of month(") + lengthText);
        return false;
    case kEndOfMonths:
        if (day == length) return true;
        app::WarnBox(head + QStringLiteral("is not end of month(") + lengthText);
        return false;
    default: return true;
    }
}

int DaysInMonth(int month, int year) {
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    case 2: return year % 4 == 0 ? 29 : 28;
    // Any month number outside 1 to 12 also lands here and gives 31.
    default: return 31;
    }
}

void NumericBoxKeyFilter(int& key, QObject* box, int maxLength) {
    switch (key) {
    // Copy (3), backspace (8), paste (22) and the space pass untouched, without the length test
    // that digits get.
    case 3:
    case 8:
    case 22:
    case 32: return;
    case 27: key = 0; return;
    case '+':
    case '.':
    case '=':
    case '>':
    case ',':
    case '-':
    case '<':
    case '_': {
        const bool up = key == '+' || key == '.' || key == '=' || key == '>';
        // The box's leading number, decimals and all, steps by one.
        const double value = platform::Val(boxText(box)) + (up ? 1 : -1);
        putStepped(box, platform::CStrNum(value));
        // The new text is already in the box; a key left standing would be typed into it as well.
        key = 0;
        return;
    }
    default: break;
    }
    if (isDigit(key)) digitKey(key, box, maxLength);
    else DigitKeyOnly(key);
}

void DecimalBoxKeyFilter(int& key, QObject* box, int maxLength, float step) {
    switch (key) {
    case 3:
    case 8:
    case 22:
    case 32:
    // The point must be typeable here, so it does not step the value as it does in the
    // whole-number filter.
    case '.': return;
    case 27: key = 0; return;
    case '+':
    case '=':
    case '-':
    case '_': {
        const bool up = key == '+' || key == '=';
        const float value = static_cast<float>(platform::Val(boxText(box))) + (up ? step : -step);
        // The single-precision value in the general format: the seven digits a single holds, not the binary
        // tail a double would show (1 + 0.1 is "1.1", never "1.10000002384186").
        putStepped(box, platform::CStrNum(QString::number(value, 'g', 7).toDouble()));
        key = 0;
        return;
    }
    default: break;
    }
    if (isDigit(key)) digitKey(key, box, maxLength);
    else DigitKeyOnly(key);
}

void DigitKeyOnly(int& key) {
    if (key == '0') return;
    if (key < '1' || key > '9') {
        key = 0;
        platform::ui().beep();
    }
}

int NumericBoxKeyDown(int& keyCode, int shift) {
    // Equality, not a bit test: Alt together with another modifier is not taken as a step.
    if (shift != 4) return 0;
    if (keyCode == 38) {
        // Clearing the code keeps the arrow from being handled a second time, besides the step the
        // caller makes with the returned key.
        keyCode = 0;
        return '+';
    }
    if (keyCode == 40) {
        keyCode = 0;
        return '-';
    }
    return 0;
}

}  // namespace app
