#pragma once
// The two alert dialogs: the alert with a check box ("don't show in the future") and the alert with a third,
// caller-named button. Shown through platform::ui(), so headless code and scripted runs can call them.
#include <QString>

namespace app {

// Shows heading and message with the check box (checkCaption, checked when checkValue is True) and Yes, No,
// Cancel, Help under the caption boxCaption. answer: 6 Yes, 7 No, 2 Cancel, 0 closed from the title bar.
// checkValue becomes the check box's state (False when closed from the title bar).
void AlertChkBox(const QString& heading, const QString& message, const QString& checkCaption, bool& checkValue,
                 const QString& boxCaption, int& answer);

// Shows the message under the program title with the buttons firstCaption ("O&K" unless the caller names it
// for this call), Cancel and thirdCaption. Returns 1 first button, 2 Cancel, 3 third button, 0 closed from the
// title bar.
int AlertB3Box(const QString& message, const QString& thirdCaption, const QString& firstCaption = QStringLiteral("O&K"));

}  // namespace app
