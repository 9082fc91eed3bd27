/*
 * Packs the callers' texts into a request, hands it to platform::ui() and passes the user's choice
 * back, either through reference parameters or as the return value.
 */
#include "app/AlertDialogs.h"

#include "app/CommonArea.h"
#include "platform/UiService.h"

namespace app {

void AlertChkBox(const QString& heading, const QString& message, const QString& checkCaption, bool& checkValue,
                 const QString& boxCaption, int& answer) {
    platform::AlertCheckRequest request;
    request.heading = heading;
    request.message = message;
    request.checkCaption = checkCaption;
    // checkValue is both input and output: it sets the box here and is overwritten after the
    // dialog returns.
    request.checked = checkValue;
    request.boxCaption = boxCaption;
    const platform::AlertCheckResult result = platform::ui().alertCheckBox(request);
    answer = result.answer;
    checkValue = result.checked;
}

int AlertB3Box(const QString& message, const QString& thirdCaption, const QString& firstCaption) {
    platform::AlertThreeRequest request;
    request.message = message;
    request.thirdCaption = thirdCaption;
    // An explicitly empty caption also falls back to the default.
    request.firstCaption = firstCaption.isEmpty() ? QStringLiteral("O&K") : firstCaption;
    request.title = GLOBAL.sTitle;
    return platform::ui().alertThreeButtons(request);
}

}  // namespace app
